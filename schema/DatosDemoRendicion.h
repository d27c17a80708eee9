#pragma once

#include "DatosDemo.h"

class clsConexionBD;

// What the hand-over of collected vouchers finds in the demo shop, all on the
// day before the operating date: a cheque receipt with a retention line, a
// receipt paid by transfer (a debit line) and a cash receipt, both handed
// over with box 1's closing of that day, and a CJA voucher that moves cash
// from box 2 into box 1. Every entry balances; the banks the cheques name.
namespace DatosDemoRendicion {

// Inside the transaction the caller has open. False with the error in the
// connection's list.
bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoRendicion
