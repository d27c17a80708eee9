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

// Writes the day of `semilla` into `db` (an empty scratch database with the
// schema) in one transaction; false with the reason in `error`.
bool GenerarDia(QSqlDatabase db, quint32 semilla, DiaGenerado& dia, QString* error = nullptr);

// Writes the rows `dia` kept aside (the withdrawal between the re-opened
// box's closings); false with the reason in `error`.
bool EscribirDiferidas(QSqlDatabase db, const DiaGenerado& dia, QString* error = nullptr);

}  // namespace prueba
