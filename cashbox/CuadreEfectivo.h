#pragma once
#include <QString>

class clsConexionBD;

// The cash of a box set against the notes counted: what the box started
// with, what came in, what went out and what was counted. The closing
// report's cash detail, the closing record's totals and the X/Z tickets read
// their figures and their over/short from here, so the three never disagree.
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

// The four grouped statements of the cash movements over a period: each
// gives box, account, currency, rate and a sum, for every account of the box
// (of every box when `caja` is empty). `excluidos` is the condition that
// keeps the vouchers picked for a hand-over (empty for none).
struct Consultas {
    QString cobranzas, ingresos, egresos, transferencias;
};
Consultas SqlMovimientos(const clsConexionBD& cn, const QString& desde, const QString& hasta, const QString& caja,
                         bool incluirRendidos, const QString& excluidos);

// The keys the report and the closing read alike: the signed-on user's
// "include handed-over vouchers" key, and whether the cash starts from the
// previous balance.
bool IncluirRendidos();
bool ConSaldoAnterior();

// The cash of one box on one operating date as the console's report shows
// it, on the main connection. False when a statement failed (the error is in
// the connection's list).
bool CalcularDia(const QString& caja, const QString& fecha, Cuadre& cuadre);

}  // namespace CuadreEfectivo
