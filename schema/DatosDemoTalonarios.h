#pragma once

#include "DatosDemo.h"

class clsConexionBD;

// The demo shop's voucher numbering, made from the day already written: the
// voucher types with their system, the registration types they are booked
// in, one voucher book per type, branch (each cash box is its own point of
// sale) and letter whose next number follows the highest one used, the
// control rows of the cash movements saved and the fiscal year of the demo
// date.
namespace DatosDemoTalonarios {

// Runs inside the generator's transaction, after DatosDemoDia::Cargar. False
// with the reason in the connection's error list.
bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoTalonarios
