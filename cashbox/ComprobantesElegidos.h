#pragma once
#include <QString>
#include <QStringList>

class clsConexionBD;

// The vouchers a hand-over covers, as every road reads them (the report, the
// hand-over print, the daily closing's balances and the transfer program's
// parameter): either no choice at all, which restricts nothing, or the
// chosen keys ("TC-SUCURSALNUMEROLETRA", the type trimmed), which may be
// none. A cashier who left nothing ticked chose nothing: that never reads
// as "every voucher".
struct ComprobantesElegidos {
    bool restringe = false;
    QString lista;  // the keys joined by "|", as the transfer program gets them

    // No choice: every voucher.
    static ComprobantesElegidos Todos() { return {}; }
    // The keys of the list; an empty list is a choice of none.
    static ComprobantesElegidos Solo(const QString& lista) { return {true, lista}; }
    // A list as the older roads hand it: empty means no choice.
    static ComprobantesElegidos DeLista(const QString& lista) { return {!lista.trimmed().isEmpty(), lista}; }

    // The keys, blanks trimmed, without empty entries.
    QStringList Claves() const;
    // A choice that holds no voucher.
    bool Ninguno() const { return restringe && Claves().isEmpty(); }
};

namespace CierreAperturaCaja {

// This workstation's key in the per-station staging tables: the computer
// name and the second identity joined by "|".
QString ClaveEstacion();

// Stages the chosen keys for this workstation in the dialect's table (the
// embedded file's AUX_CPTES_ELEGIDOS, a session table on SQL Server), where
// the condition below joins them; the station's earlier keys go. Nothing to
// stage without a choice. False (the connection holds the error) when the
// rows could not be written; inside a caller's transaction it joins it.
bool PrepararComprobantes(clsConexionBD& cn, const ComprobantesElegidos& elegidos);

// The test that a line's voucher is one of the chosen ("<TC trimmed>-'-'-
// <number> IN (the station's staged keys)"), for a caller that combines it
// with other terms; empty without a choice.
QString ComprobanteElegido(const ComprobantesElegidos& elegidos, const QString& columnaTC, const QString& columnaNumero,
                           const clsConexionBD& cn);

// The condition that keeps the chosen vouchers: empty without a choice,
// else " AND (<TC trimmed>-'-'-<number> IN (the station's staged keys)) ",
// which matches nothing when none was chosen. The engine joins the staged
// set once, whatever the number of vouchers.
QString FiltroComprobantes(const ComprobantesElegidos& elegidos, const QString& columnaTC, const QString& columnaNumero,
                           const clsConexionBD& cn);

}  // namespace CierreAperturaCaja
