#pragma once
#include "DatosDemo.h"

class clsConexionBD;

// The C.R.M. agenda of the demo day: its task and status lists and a few
// novelties on the day's customers. No voucher or ledger row: no closing
// figure changes. Runs inside the caller's transaction.
namespace DatosDemoAgenda {

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoAgenda
