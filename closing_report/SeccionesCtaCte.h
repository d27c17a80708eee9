#pragma once
#include <QString>
#include <QStringView>
#include <QVariant>

class ContextoInforme;

// The current-account tables of the closing report: "Cobranzas en Cuenta
// Corriente" (the receipts of the period that settle a voucher dated before
// them, or settle nothing and are settled by nothing) and "Ventas en Cuenta
// Corriente" (the sales of the period not settled on their own date).
//
// Each table reads a fixed set of queries over the period: the candidate
// rows, the applications that name them (with the ledger dates of the other
// voucher) and, for the receipts, their collected and discount sums; the
// rules are matched in memory, so a table costs the same on a small and a
// large day.
namespace SeccionesCtaCte {

// Voucher types are classified trimmed and without regard to case (the
// suite stores them padded: "CB  ").
bool EsVenta(const QString& tc);    // FP, TK, TKFC, FC
bool EsRecibo(const QString& tc);   // CBCT, CB, CBFP
bool EsCobranza(const QString& tc); // CB, CBFP: the receipts with collected and discount cells

// A voucher's key as the database compares it (trailing blanks and case
// ignored), for matching rows in memory.
QString Clave(QStringView tc, QStringView sucursal, QStringView numero, QStringView letra);

// The figures of a collection receipt: the debit lines on every account but
// the discount account (collected), those on the discount account
// (discount), and the voucher total its discount line carries.
struct CifrasRecibo {
    double cobrado = 0;
    double descuento = 0;
    double cabImporte = 0;
};

// The discount figure of the Descuento cell: the discount as a percentage of
// the receipt total when both are above 0, else the discount amount.
double FiguraDescuento(const CifrasRecibo& cifras);

// The cells of one listed row (without the row tags): date, type and number
// as links to the voucher, account, name and amount; a CB or CBFP receipt
// adds the collected and discount cells and adds its collected amount and
// its discount amount to the totals. Database text is escaped here.
QString ArmarCeldasCtaCte(const QString& tc, const QString& idComprobante, const QString& fecha,
                          const QString& cuenta, const QString& nombre, const QVariant& importe,
                          const QString& clase, const CifrasRecibo& cifras, double& totalCobrado,
                          double& totalDescuento);

inline constexpr const char* kCondicionCobranzas = " AND (TC = 'CB' OR TC = 'CBFP') ";
inline constexpr const char* kCondicionVentas = " AND (TC = 'TK' OR TC = 'TKFC' OR  TC = 'FP' or TC = 'FC' ) ";

// The applications that name a candidate voucher of the table as the settled
// one, with the last ledger date of the voucher applying it; and those a
// candidate receipt makes, with the first ledger date of the voucher it
// settles. Both are read from the period's candidates.
QString SqlAplicadasA(const ContextoInforme& ctx, const QString& whereAdic);
QString SqlAplicadasPor(const ContextoInforme& ctx, const QString& whereAdic);

// One table under the report's filter and the extra condition; the
// collections layout (eight columns) for kCondicionCobranzas.
void armarCtaCte(ContextoInforme& ctx, const QString& whereAdic);

// The two sections of the report: title bar, table and the blank line after.
void CobranzasCtaCte(ContextoInforme& ctx);
void VentasCtaCte(ContextoInforme& ctx);

}  // namespace SeccionesCtaCte
