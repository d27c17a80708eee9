#pragma once
#include "DatosDemo.h"

class clsConexionBD;

// What the unreconciled entry list shows of the demo: three NCPE entries on
// the collection receipts' customer, each a discount owed on one of its
// invoices, two still unreconciled (states 0 and 1) and one reconciled.
// Dated after the demo receipts, two months before the demo day, in no cash
// box, so no figure of the demo day moves. Runs inside the caller's
// transaction, after the demo receipts.
namespace DatosDemoConciliacion {

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

// The entries, as branch + number + letter: two unreconciled, one reconciled.
inline constexpr const char* kPendiente = "000300000001N";
inline constexpr const char* kEnRevision = "000300000002N";
inline constexpr const char* kConciliada = "000300000003N";

}  // namespace DatosDemoConciliacion
