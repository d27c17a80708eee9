#pragma once

class clsConexionBD;

// The automatic voucher e-mail of the demo shop: rules for purchase
// vouchers, collections and payment orders (none for sales invoices), the
// addresses of the demo receipts' customer and supplier, and the
// withholdings the payment order's supplier line carries (VAT and income
// tax, so it is mailed with two certificates). Runs inside the caller's
// transaction, after the demo receipts.
namespace DatosDemoReglasEmail {

bool Cargar(clsConexionBD& conexion);

}  // namespace DatosDemoReglasEmail
