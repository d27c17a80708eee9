#pragma once
#include <QString>

#include "DatosDemo.h"

class clsConexionBD;

// The demo shop's day of business: chart of accounts, cash boxes, the
// vouchers of the operating date (cash, card, transfer and current-account
// sales, a pro-forma, a credit note, receipts, a cash withdrawal and a cash
// income per box) with their ledger lines and applications, the previous day
// (closed) whose current-account sales the receipts collect, the day records
// and the cash settings the closing reads.
//
// Sales are booked as the suite books them: the sale on the customer's (or
// the counter's) account, and what it took at the counter on a receipt
// applied to it (CBFP for a pro-forma, CBCT for the rest) that carries the
// cash, card and transfer lines. So every means of payment is counted among
// the box's collections.
//
// Deterministic for a seed. Every cash box gets its vouchers in a fixed
// cycle of twelve kinds, so the default day (3 boxes, 36 entries of the
// cycle) holds one voucher of each kind per box, plus the receipts of its six
// sales paid at the counter; the seed decides amounts, payment cards and
// customers. The same code makes a large day for benchmarks (for example 20
// boxes and 22 000 entries: about 100 000 ledger lines in a few seconds).
namespace DatosDemoDia {

// Writes the rows with prepared statements reused across rows, inside the
// transaction the caller has open (DatosDemo::Cargar opens it). False with
// the reason in the connection's error list.
bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

// Account codes of the demo chart, for whoever needs to name them.
namespace Cuentas {
inline constexpr const char* kEfectivo = "1110101";        // CodigoOpcional "EF", means of payment EF
inline constexpr const char* kCajaCentral = "1110102";     // counter account of cash incomes
inline constexpr const char* kCheques = "1110201";         // CH
inline constexpr const char* kVisa = "1110301";            // TJ
inline constexpr const char* kMastercard = "1110302";      // TJ
inline constexpr const char* kDebito = "1110303";          // TJ
inline constexpr const char* kTransferencias = "1110401";  // DB: transfers and QR payments
inline constexpr const char* kConsumidorFinal = "1130101";
inline constexpr const char* kIvaDebito = "2130101";
inline constexpr const char* kVentasAlmacen = "4110101";
inline constexpr const char* kVentasBebidas = "4110102";
inline constexpr const char* kVentasLimpieza = "4110103";
inline constexpr const char* kGastosCaja = "511";          // expense account of cash withdrawals
inline constexpr const char* kDiferencias = "5190101";
}  // namespace Cuentas

// The cash-box code of box n (1-based) as the key column stores it: "   1".
QString CodigoCaja(int numero);

}  // namespace DatosDemoDia
