#pragma once

#include "DatosDemo.h"

class clsConexionBD;

// The rest the closing report's movement and sales sections show of the demo
// shop's day: the sellers, a cash transfer from the first box to the last
// one (when the options ask for it), two cancelled tickets (marked ANULADA,
// their stock lines too, an "IN" action, their ledger lines kept) and ADMIN's
// display options with every section ticked. The article lines of the sales
// are DatosDemoLineasVenta's.
//
// Reads the vouchers the day generator wrote and their stock lines, so it
// runs after both. Deterministic for a seed.
namespace DatosDemoVentas {

// Inside the transaction the caller has open. False with the error in the
// connection's list.
bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

// The ice bag: an article without a rubro.
inline constexpr const char* kArticuloSinRubro = "2000000000017";

}  // namespace DatosDemoVentas
