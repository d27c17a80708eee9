#pragma once
#include "DatosDemo.h"

class clsConexionBD;

// The restaurant orders of the demo day: one paid order (table let go) for
// each ticket of the operating date, for its amount, and one table opened
// with nothing ordered yet, which does not hold back the Z closing.
namespace DatosDemoComandas {

// Reads the day's tickets already written and adds their orders, inside the
// transaction the caller has open. False with the reason in the
// connection's error list.
bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoComandas
