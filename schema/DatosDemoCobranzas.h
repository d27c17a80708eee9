#pragma once

#include "DatosDemo.h"

class clsConexionBD;

// What the collections of the demo day carry besides their payments: the
// salespeople and the salesperson of every receipt, a discount granted on
// the receipts that collect a current-account sale of an earlier day (booked
// on the discount account, the customer credited with it), a cheque with its
// due date taken at the counter of the second box, and that box's discounted
// pro-forma collection cancelled.
//
// Runs after the day is written, inside the caller's transaction. Means of
// payment are left as they are, so no box balance changes.
namespace DatosDemoCobranzas {

inline constexpr const char* kCuentaDescuentos = "5190201";

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoCobranzas
