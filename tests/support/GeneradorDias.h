#pragma once
// A shop's days made from a seed, for the tests that check the closing's
// figures against each other over many different days. Each seed gives
// another mix, the same at every run and on every machine (its own
// generator and its own draws, nothing from the standard library's
// distributions): two or three boxes over two or three days, floats and
// counts, card instalments with a surcharge, a cancelled ticket, invoices
// on account that a later receipt collects with retentions, pro-formas
// beside fiscal sales, credit notes refunded in cash and to a card, dollar
// and real vouchers with their own cash accounts, transfers between boxes
// both ways, withdrawals and incomes, a ledger line moved between the
// dollar and the peso cash (stored converted: its pesos kept, the new
// account's currency at the rate), a dollar receipt that pays a dollar
// invoice exactly, a pro-forma credit note refunded in cash and change
// brought into a second cash drawer (EFECTIVO CAJA CHICA). Some seeds'
// operating date is the 1st of a month; some have a box that sold nothing,
// the others one that sold only on card and got its cash by a transfer;
// every seed names a box to close, re-open and close again, and keeps the
// withdrawal booked between its two closings aside. Rows are written as the
// suite's programs write them.
#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QList>
#include <QPair>
#include <QSet>
#include <QVariantList>

namespace prueba {

// Accounts of the generated shop.
namespace CuentasGeneradas {
inline constexpr const char* kEfectivo = "1110101";
inline constexpr const char* kCajaCentral = "1110102";
inline constexpr const char* kDolares = "1110104";
inline constexpr const char* kReales = "1110105";
inline constexpr const char* kCajaChica = "1110106";
inline constexpr const char* kCheques = "1110201";
inline constexpr const char* kVisa = "1110301";
inline constexpr const char* kMaster = "1110302";
inline constexpr const char* kDebito = "1110303";
inline constexpr const char* kConsumidor = "1130101";
inline constexpr const char* kRetIva = "1140101";
inline constexpr const char* kRetIibb = "1140102";
inline constexpr const char* kIva = "2140101";
inline constexpr const char* kVentas = "4110101";
inline constexpr const char* kRecargos = "4210101";
inline constexpr const char* kGastos = "5110101";
}  // namespace CuentasGeneradas

// What a box holds on the operating date (the last day), worked out while
// its rows were written, never read back from them.
struct CajaGenerada {
    QString codigo;       // "   1"
    int idCierre = 0;     // its record of the operating date
    qint64 fondo = 0;     // the float, in cents (0: none)
    qint64 efectivo = 0;  // the peso cash account's movement of the day, cents
    qint64 contado = 0;   // the pesos counted, cents
    // The dollar and real cash's movement of the day in their currency and
    // what was counted of each, in cents of that currency.
    qint64 dolares = 0, dolaresContados = 0;
    qint64 reales = 0, realesContados = 0;
    // The second peso drawer's (EFECTIVO CAJA CHICA) movement and count, cents.
    qint64 cajaChica = 0, cajaChicaContada = 0;
    QStringList recibos;  // the day's receipts of the box ("CB-000100000003X")
};

struct DiaGenerado {
    quint32 semilla = 0;
    QList<QDate> fechas;  // ascending; the last is the operating date
    QList<CajaGenerada> cajas;
    // Kinds of rows the seed wrote (for the test's own coverage check).
    QMap<QString, int> clases;
    // The dollar invoice a dollar receipt pays exactly, its key
    // "FC-000100000004B", and that receipt's.
    QString facturaDolar, reciboDolar;
    // The rates of the operating date's afternoon.
    double dolar = 0, real = 0;
    // The receipt of FormasDia::empateDeCotizaciones ("CBCT-000100000012X"),
    // its dollars booked at the morning rate and the other dollars the
    // afternoon rate makes of the same pesos (cents).
    QString reciboEmpate;
    qint64 dolaresEmpate = 0, otrosDolaresEmpate = 0;
    // The box (an index into `cajas`) closed, re-opened and closed again,
    // and the rows of the withdrawal its cashier books between the two
    // closings, not written (EscribirDiferidas writes them). Its
    // CajaGenerada counts them.
    int reabierta = -1;
    QList<QPair<QString, QVariantList>> diferidas;
    // The box that sold nothing (an index into `cajas`), -1 when none.
    int sinVentas = -1;
    // The box that sold only on card, its cash another box's transfer (an
    // index into `cajas`), -1 when none: every seed has this one or the last.
    int soloTarjeta = -1;

    QDate Fecha() const { return fechas.isEmpty() ? QDate() : fechas.last(); }
    // "2026-12-14 00:00:00"
    QString FechaSql() const;
    // "14/12/2026"
    QString FechaTexto() const;
};

// Shapes a test asks for on top of a seed's day. None is made unless asked,
// so a seed's day without them is the day it always was.
struct FormasDia {
    // A peso ticket paid in dollars at the operating date's morning rate,
    // whose pesos the afternoon rate states too, as other dollars (a receipt
    // whose header and customer's line are in pesos). Its key is kept in
    // DiaGenerado::reciboEmpate (none on a day whose two rates are equal).
    bool empateDeCotizaciones = false;
};

// Writes the day of `semilla` into `db` (an empty scratch database with the
// schema) in one transaction; false with the reason in `error`.
bool GenerarDia(QSqlDatabase db, quint32 semilla, DiaGenerado& dia, QString* error = nullptr,
                const FormasDia& formas = {});

// Writes the rows `dia` kept aside (the withdrawal between the re-opened
// box's closings); false with the reason in `error`.
bool EscribirDiferidas(QSqlDatabase db, const DiaGenerado& dia, QString* error = nullptr);

// ---- A month of one shop ------------------------------------------------------
//
// Consecutive days of one shop made from a seed, every day's rows in the
// ledger from the start and every day open: three boxes that sell in pesos
// and in dollars into three drawers (EFECTIVO, a second peso drawer EFECTIVO
// CAJA CHICA, EFECTIVO DOLARES), a dollar rate that changes every day, with
// two decimals on some days and four on others and a second rate in the
// afternoon on most, card sales, withdrawals and incomes, transfers between
// boxes and one day in the middle when nothing at all was sold. Each box has
// its record of every day with its float and no count: the test counts and
// closes day by day, as the cashiers would.

// One line of a box on an account that is a means of payment, as it was
// written: its pesos and its amount in the account's currency, signed
// (debit above 0).
struct LineaMedio {
    QDate fecha;
    int caja = 0;  // an index into MesGenerado::cajas
    QString cuenta;
    qint64 pesos = 0;     // cents of a peso
    qint64 enMoneda = 0;  // cents of the line's currency (its pesos over its rate, as the ledger booked it)
    int cotizacion = 10000;  // ten-thousandths of a peso
    QString clave;           // its voucher, "CC-000100000003X"
};

struct MesGenerado {
    quint32 semilla = 0;
    QList<QDate> fechas;  // consecutive, ascending
    QStringList cajas;    // "   1", "   2", "   3"
    QList<qint64> fondos;  // each box's float, the same every day, cents
    QList<LineaMedio> lineas;  // every line of a means of payment, in the order written
    int sinVentas = -1;        // the day (an index into `fechas`) nothing was sold
    // Each day's dollar rates, morning and afternoon (equal on a day with one
    // rate), in ten-thousandths; the days whose rates have four decimals.
    QList<QPair<int, int>> dolar;
    QSet<int> cuatroDecimales;

    // The record of box `caja` on day `dia` (indexes).
    int IdCierre(int dia, int caja) const { return dia * int(cajas.size()) + caja + 1; }
    // "14/12/2026"
    QString Texto(int dia) const { return fechas[dia].toString(QStringLiteral("dd/MM/yyyy")); }
    // "2026-12-14 00:00:00"
    QString Sql(int dia) const { return fechas[dia].toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }
};

// Writes the month of `semilla` into `db` (an empty scratch database with
// the schema) in one transaction; false with the reason in `error`.
bool GenerarMes(QSqlDatabase db, quint32 semilla, MesGenerado& mes, QString* error = nullptr);

// The notes of `centavos` (of the account's currency) counted on `cuenta` at
// the closing `idCierre`, as the count window stores them, replacing an
// earlier count of that account; the peso cash's count is the record's
// counted cash too. False with the reason in `error`.
bool EscribirConteo(QSqlDatabase db, int idCierre, const QString& cuenta, qint64 centavos, QString* error = nullptr);

// Runs each statement with its bound values, in order; false at the first
// that fails, with the reason in `error`.
bool EjecutarSentencias(QSqlDatabase db, const QList<QPair<QString, QVariantList>>& sentencias, QString* error = nullptr);

}  // namespace prueba
