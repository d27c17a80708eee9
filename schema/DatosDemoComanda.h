#pragma once
#include "DatosDemo.h"

class clsConexionBD;

// Two orders of the demo day's restaurant tables, as the kitchen and bar
// printers get them: the kitchen order (dishes, one already prepared, a cut
// sold by weight, and a drink the kitchen does not print) and the bar order
// (drinks, part of them served, and a dish the bar does not print). Orders
// are no sale: they book nothing and leave every closing figure as it was.
namespace DatosDemoComanda {

// Voucher type and ids of the two orders.
inline constexpr const char* kTipoPedido = "PE";
inline constexpr const char* kPedidoCocina = "000100000001X";
inline constexpr const char* kPedidoBarra = "000100000002X";

// Adds the orders, their articles and lines, inside the transaction the
// caller has open; the tables are those of the day's first two restaurant
// orders. False with the reason in the connection's error list.
bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoComanda
