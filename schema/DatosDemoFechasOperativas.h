#pragma once

class clsConexionBD;
namespace DatosDemo {
struct Opciones;
}

// The operating dates the demo shop allows for cash movements
// (FECHAOPERDESDE / FECHAOPERHASTA): from the first day of the month before
// the demo day to the last day of the year after it, so the cash movement
// window saves on the demo day out of the box. Runs inside the caller's
// transaction.
namespace DatosDemoFechasOperativas {

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoFechasOperativas
