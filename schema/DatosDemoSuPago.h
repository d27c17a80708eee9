#pragma once

#include "DatosDemo.h"

class clsConexionBD;

// An invoice paid with both cash and card, so that its printed payment
// footer shows both: an FC of two article lines to a customer of its own,
// settled by a CBCT receipt whose ledger lines carry a cash line and a Visa
// line. The demo payment order's header gets its supplier's CUIT, which the
// withholding certificates print.
//
// Dated two months before the demo day, in no cash box, so no figure of the
// demo day moves. Runs inside the caller's transaction, after the receipts'
// generator.
namespace DatosDemoSuPago {

inline constexpr const char* kFactura = "000100000901B";
inline constexpr const char* kRecibo = "000100000901X";
inline constexpr const char* kCliente = "1130108";
inline constexpr double kTotal = 45980.0;
inline constexpr double kPagoEfectivo = 10000.5;
inline constexpr double kPagoTarjeta = 35979.5;
// The CUIT of the demo payment order's supplier.
inline constexpr const char* kCuitProveedor = "30-70815432-6";

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoSuPago
