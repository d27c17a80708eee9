#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class clsConexionBD;
class ContextoInforme;
class EscritorInforme;
class SeleccionComprobantes;

// The balance sections of the closing report: the consolidated balance of
// every account of the box, the cash detail with the over/short, the notes
// counted for other accounts and the detailed balance; and the statements and
// cells they are built from.
//
// Every section reads the database with a fixed number of queries whatever
// the number of rows: the amounts of all rows of a table come from grouped
// queries read once and matched to the rows in memory.
namespace SeccionesSaldo {

// What the balance statements depend on besides the period and the box.
struct FiltroSaldos {
    bool rango = false;            // the console works over a date range
    bool todasCajas = false;       // every box: no box condition
    bool incluirRendidos = false;  // keep the lines of vouchers already handed over
    const SeleccionComprobantes* seleccion = nullptr;  // the vouchers ticked for the hand-over
    // The report's closing (with every box, each box's closing of the
    // date): what it handed over stays in its balances.
    QList<qint32> cierres;
    // The page's operating date: what a closing of it or a later one
    // handed over stays in its balances too.
    QString fecha;
};
FiltroSaldos Filtro(const ContextoInforme& ctx);

// The closings whose handed-over lines are still the page's own: the
// report's closing; on a page over every box, each box's closing of the
// report's date (one query), so that every section of that page keeps what
// each box handed over, as each box's own page does. The report reads it
// once per run into ContextoInforme::CierresPropios.
QList<qint32> CierresPropios(ContextoInforme& ctx);

// The consolidated balance per box, account, currency and rate (CUENTA,
// IDCAJAS, DESCRIPCION, Saldo, MONEDA, COTIZACION), ordered by box and
// account: from the consolidated view over the period, or, in range mode with
// vouchers ticked, from the collection lines of those vouchers whatever their
// date. Dates are "dd/mm/yyyy" texts.
QString ObtenerSQLSaldoConsolidado(const clsConexionBD& cn, const FiltroSaldos& filtro, const QString& fhD,
                                   const QString& fhH, const QString& caja);

// The detailed balance: what came in per date, box, account and cheque
// (groups whose income is not above 0 are left out).
QString obtenerSqlDetalleSaldoCaja(const clsConexionBD& cn, const FiltroSaldos& filtro, const QString& fhDesde,
                                   const QString& fhHasta, const QString& caja);

// The balance the account had at the closing of the box on that operating
// date (V_MV_CIERRECAJA02); 0 when the box has no closing record for the date
// or the closing stored no balance for the account.
// The page does not start a day from it: what a closing stores runs to the
// end of its own day over the vouchers it chose, so a closed day's opening
// is read as the open day's is (CierreAperturaCaja::SqlSaldosAnteriores).
double SaldoAnteriorCajaCerrada(const QString& caja, const QString& fecha, const QString& cuenta);

// The two cells that end the cash summary row: the caption and the amount of
// the surplus (difference below 0), the shortage (above 0) or "No hay
// diferencia".
QString VerDetalleCajaSobranteFaltante(double tDiferencia, double billetesRendidos);

// The note under a closed box's cash detail whose terms, as the day holds
// them now, no longer add up to the difference its closing stored:
// `faltanteAhora` is what they give (above 0 short, below 0 over).
QString TextoCifrasCambiadas(double faltanteAhora);

// The line under "Detalle Efectivo otro" when a box the page states by its
// closing record is in it: such a closing kept neither its vouchers nor what
// its other drawers took, so their Cobrado is its whole day. `cajas` are
// the boxes (codes) on the page over every box; empty on the box's own page.
QString TextoOtrosDelDia(const QStringList& cajas);

// The note, on the page over every box on an open day, that the boxes in
// `cajas` (codes), which have not counted their notes yet, are in a
// section's terms but not in its difference: under the cash detail, and
// under "Detalle Efectivo otro" after the drawers they have not counted.
QString TextoCajasSinContar(const QStringList& cajas);

// The "DETALLE EFECTIVO" table up to the opening of its last row, which the
// caller fills with the over/short cells. `otros` is accepted and not shown.
void Encabezado1(EscritorInforme& archivo, int anchoTabla, double tIngresosEF, double tEgresosEF, double tAnterior,
                 double billetesRendidos, double tTransferenciaEF, double EFCobrado, double otros);

// The table "SALDO DETALLADO DE CAJA".
void EscribirDetalleSaldoCaja(ContextoInforme& ctx, const QString& fhDesde, const QString& fhHasta,
                              const QString& caja, bool todasCajas);

// The two steps of the report: "saldo consolidado" (consolidated balance,
// cash detail with over/short, notes of other accounts) and "saldo
// detallado".
void SaldoConsolidado(ContextoInforme& ctx);
void SaldoDetallado(ContextoInforme& ctx);

}  // namespace SeccionesSaldo
