#pragma once

#include "DatosDemo.h"

class clsConexionBD;

// The receipts the printed collection and payment layouts show: a
// collection that settles two invoices with a credit note, a cheque with its
// drawer's tax id and a dollar cash line; a payment order that settles two
// purchase invoices with an own cheque and IVA and income-tax retentions;
// the receipt settings (two copies a page, ten item lines, the drawer's tax
// id printed) and the retention accounts of TA_CUENTASIVA.
//
// Everything is dated two months before the demo day, on accounts of its own
// and in no cash box, so no figure of the demo day moves. Runs inside the
// caller's transaction.
namespace DatosDemoRecibos {

// The two receipts, as branch + number + letter.
inline constexpr const char* kCobranza = "000100000801X";
inline constexpr const char* kOrdenDePago = "000100000801X";

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoRecibos
