#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "ComprobantesElegidos.h"

class clsConexionBD;
class clsRecordset;

// The cash of a box set against the notes counted: what the box started
// with, what came in, what went out and what was counted. The closing
// report's cash detail, the closing record's over/short and the X/Z tickets
// read it from here, so the three never disagree.
namespace CuadreEfectivo {

struct Cuadre {
    double inicial = 0;         // float (plus the previous cash balance when the shop asks for it)
    double cobrado = 0;         // cash of receipts (CB, CBCT, CBFP)
    double ingresos = 0;        // other cash debits
    double egresos = 0;         // other cash credits, transfers out taken off
    double transferencias = 0;  // transfers out of the box
    double rendido = 0;         // notes counted

    // Adds one row of the grouped movements (box, account, currency, rate)
    // of the cash account; `egresosBrutos` still holds the transfers out.
    void SumarFila(double cob, double ing, double egresosBrutos, double tra);
    // The credits of a row less its transfers out, as the report shows them.
    static double EgresoNeto(double egresosBrutos, double tra);

    // What the books expect less what was counted: above 0 a shortage,
    // below 0 a surplus.
    double Faltante() const;
    // Over (positive) or short (negative), as the closing record stores it.
    double DifCaja() const;
    // Everything that went out of the box other than the counted notes.
    double Salidas() const;
};

// The condition that leaves out the lines an earlier closing handed over:
// a line marked by a closing of an operating date before `fecha` (the
// page's own date), or by a mark no closing carries. A line marked by one
// of `cierres` (the page's own closings) or by a closing of `fecha` or
// later still counts: the drawer held it on that date, so a later day's
// hand-over leaves a closed day's page as it was closed. With no date only
// `cierres` keep their lines. Empty when handed-over lines are kept.
QString CondicionRendidos(const clsConexionBD& cn, bool incluirRendidos, const QString& fecha,
                          const QList<qint32>& cierres, const QString& columna = QStringLiteral("ordendecompra"));

// The four grouped statements of the cash movements over a period: each
// gives box, account, currency, rate and a sum, for every account of the box
// (of every box when `caja` is empty). `excluidos` is the condition that
// keeps the vouchers picked for a hand-over (empty for none). The credits
// give, besides their sum, the part a closing's own delivery books
// (CPTE_ORIGEN "TRANSF:").
struct Consultas {
    QString cobranzas, ingresos, egresos, transferencias;
};
// Handed-over lines count as CondicionRendidos keeps them for the page of
// `fecha` and its closings `cierres`.
Consultas SqlMovimientos(const clsConexionBD& cn, const QString& desde, const QString& hasta, const QString& fecha,
                         const QString& caja, bool incluirRendidos, const QList<qint32>& cierres,
                         const QString& excluidos);

// The condition a ledger line of MV_ASIENTOS (its columns named after
// `tabla`, "dbo.MV_ASIENTOS." or "" for none) meets when it counts for a
// hand-over: a receipt (CB, CBCT, CBFP) only when it is one of the chosen
// vouchers, any other line always. Empty without a choice. The cash detail's
// receipts and a closing's totals take the same vouchers through it.
QString CondicionCobranzasElegidas(const clsConexionBD& cn, const ComprobantesElegidos& elegidos,
                                   const QString& tabla = QStringLiteral("MV_ASIENTOS."));

// The same for the vouchers a closing handed over: a receipt only when it
// carries the hand-over mark of the closing `idCierre` (`columnaRendido`,
// OrdenDeCompra or the views' cpteRendido), any other line always.
QString CondicionCobranzasRendidas(const clsConexionBD& cn, qint32 idCierre, const QString& columnaTC,
                                   const QString& columnaRendido);

// A box, account or currency code as the database compares it: case and
// trailing blanks aside.
QString CodigoNormal(const QString& codigo);

// The four sums of those statements, keyed by box, account, currency and
// rate. Codes compare as the database compares them (case and trailing
// blanks aside); a NULL currency or rate in a group matches no row, while a
// row's own NULL currency stands for '' and its NULL rate for 0.
class Movimientos {
public:
    struct Importes {
        double cob = 0, ing = 0, egr = 0, tra = 0;  // egr still holds the transfers out
        double ent = 0;                             // of egr, the delivery a closing booked
    };
    // Runs the statements through `leer` (which opens a record set on its
    // connection); false when one failed.
    using Lector = std::function<bool(const QString& sql, clsRecordset& rs)>;
    bool Cargar(const Consultas& q, const Lector& leer);

    // The amounts of one row of the consolidated table.
    Importes De(const QString& caja, const QString& cuenta, const QVariant& moneda, const QVariant& cotizacion) const;
    // The amounts of every group of the account, summed: the row the table
    // gives an account that has movements but no row of its own.
    Importes DeCuenta(const QString& cuenta) const;
    // The same, of one box only.
    Importes DeCuentaDeCaja(const QString& caja, const QString& cuenta) const;

    // The cash detail of an account: every group of it the statements gave,
    // whether or not the consolidated table lists its row. A closing's
    // delivery of the counted cash (CPTE_ORIGEN "TRANSF:") is that cash
    // itself, handed on after the count: it is no outgoing here, as the
    // egresos detail and the closing's cash movement read it, while the
    // table's balances keep it.
    void SumarCuenta(const QString& cuenta, Cuadre& cuadre) const;
    // The same, of one box only.
    void SumarCuentaDeCaja(const QString& caja, const QString& cuenta, Cuadre& cuadre) const;

private:
    // The groups of the account, in the statements' order.
    // With `caja`, that box's only.
    QList<const Importes*> gruposDe(const QString& cuenta, const QString& caja = QString()) const;
    Importes sumados(const QList<const Importes*>& grupos) const;

    QHash<QString, Importes> m_grupos;
    QList<QString> m_orden;
};

// The keys the report and the closing read alike: the signed-on user's
// "include handed-over vouchers" key, and whether the cash starts from the
// previous balance.
bool IncluirRendidos();
bool ConSaldoAnterior();

// The cash a box starts its operating date from, the first term of its
// over/short: its float `cambioInicial`, plus what its cash drawer held
// before the date (CierreAperturaCaja::SaldoAnteriorEfectivo) when the shop
// carries the previous balance (ConSaldoAnterior), the figure the page
// states as "Inicial+Ant" (from the same statement). The closing's
// over/short and the X/Z tickets read it here. Nullopt, with
// the error in the main connection's list, when the previous balance cannot
// be read.
std::optional<double> EfectivoInicial(const QString& caja, const QString& fecha, double cambioInicial);

// The cash of one box on one operating date as the console's report shows
// it, on the main connection, over the vouchers the hand-over chose (receipts
// left out of it count nowhere; every voucher without a choice). The chosen
// keys are staged here. False when a statement failed (the error is in the
// connection's list).
bool CalcularDia(const QString& caja, const QString& fecha, Cuadre& cuadre,
                 const ComprobantesElegidos& elegidos = ComprobantesElegidos::Todos());

}  // namespace CuadreEfectivo
