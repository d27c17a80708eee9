#pragma once

#include "DatosDemo.h"

class clsConexionBD;

// What the demo shop's day sold, article by article, and the rest the
// closing report's movement and sales sections show: an article without a
// rubro, the article lines of every sale and credit note (their values
// without VAT add up to the voucher's net; groceries at 10.5 % VAT, the
// rest at 21 %), a cash transfer from the first box to the last one (when
// the options ask for it), two
// cancelled tickets (marked ANULADA, an "IN" action, their ledger lines
// kept) and ADMIN's display options with every section ticked.
//
// Reads the vouchers the day generator wrote, so it runs after it and after
// the lookup data (the articles). Deterministic for a seed.
namespace DatosDemoVentas {

// Inside the transaction the caller has open. False with the error in the
// connection's list.
bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

inline constexpr const char* kArticuloSinRubro = "2000000000017";

}  // namespace DatosDemoVentas
