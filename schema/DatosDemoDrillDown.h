#pragma once
#include "DatosDemo.h"

class clsConexionBD;

// What the drill-down viewers show of the demo day: the purchase order's
// receptions (IR) with their warehouse, article names, units and prices, a
// business unit and their action history; purchase lines with their
// supplier's account, two suppliers' invoices of one number, vehicle data on
// the day's serviced invoice and entry numbers on its action rows. Runs inside the caller's
// transaction, after the voucher viewer's rows.
namespace DatosDemoDrillDown {

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

// The reception the stock viewer's showcase opens (two lines).
inline constexpr const char* kRecepcion = "000100000101R";
// Two suppliers' purchase invoices (FCC) of this one number.
inline constexpr const char* kCompraDoble = "000100000458A";

}  // namespace DatosDemoDrillDown
