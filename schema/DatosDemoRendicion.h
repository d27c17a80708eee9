#pragma once

#include "DatosDemo.h"

class clsConexionBD;

// What the hand-over of collected vouchers finds in the demo shop, all on the
// day before the operating date and still to be handed over: a cheque
// receipt with a retention line, a receipt paid by transfer (a debit line), a
// receipt paid by debit card, and a CJA voucher that hands a cheque from box
// 2 to box 1 (the cash of the demo day stays as it was).
// Every entry balances; the banks the cheques name. The demo keeps no closing
// record, so nothing in it is marked as handed over.
namespace DatosDemoRendicion {

// Inside the transaction the caller has open. False with the error in the
// connection's list.
bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoRendicion
