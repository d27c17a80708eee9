#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class clsConexionBD;

// The currency an account holds and the rate an amount on it takes.
// The chart keeps no currency per account, so the account's lines state it:
// the suite's receipts write a foreign-currency account's lines in that
// currency (MONEDA above 1, its rate in COTIZACION, IMPORTE in pesos). Only
// an account whose every line is in one currency has it settled; one with no
// line yet, or with lines in more than one currency, says nothing, and the
// person who writes on it is asked — a currency is never taken from one line.
// Every road that writes a line onto an account (a cash movement, a line
// moved to another account) goes through here.
namespace MonedaCuenta {

struct Moneda {
    QString codigo = QStringLiteral("   1");  // as MONEDA stores it
    QString descripcion;                       // TA_MONEDAS; the code when it has none
    double cotizacion = 1;                     // pesos per unit; 1 for pesos
    bool Extranjera() const;
    int Numero() const;  // 1 for pesos, whatever way MONEDA wrote them
    bool Misma(const Moneda& otra) const { return Numero() == otra.Numero(); }
    static Moneda Pesos();
};

struct Lectura {
    std::optional<Moneda> moneda;  // empty: refused, `motivo` says why
    QString motivo;
};

// What the account's lines say of its currency.
struct Estado {
    std::optional<QString> falla;       // the read failed: the cashier's words
    std::optional<Moneda> establecida;  // every line in this currency (no rate read)
    // Not settled: the foreign currencies to offer (those of the account's
    // lines, or every foreign one the shop has when it has no line), and why.
    QList<Moneda> extranjeras;
    QString porQue;
    QList<int> enLineas;  // the currencies of its lines (Moneda::Numero), in order
};
Estado Leer(clsConexionBD& cn, const QString& cuenta);

// The rate of `moneda` on `dia`: the day's last entry of TA_COTIZACION (the
// highest ID of the day); 1 for pesos. A failed read or a day without a
// rate is refused with the cashier's words; `accion` ends them ("registrar
// el movimiento").
Lectura Cotizar(clsConexionBD& cn, Moneda moneda, const QString& cuenta, const QDate& dia, const QString& accion);

// The currency an amount written on `cuenta` on `dia` is in, with the day's
// rate: the settled one, or the person's answer. The question names each
// foreign currency with its rate (Yes: that one, No: the next, pesos last,
// Cancel: none); `pregunta` holds "%1" where the currency goes ("¿El importe
// 71,00 está en %1?"). `propia` is a currency that needs no rate (the line
// being moved is already in it): taken as it is. Run it before the save's
// transaction, never inside.
struct Eleccion {
    std::optional<Moneda> moneda;  // empty: refused (`motivo`) or cancelled (no `motivo`)
    QString motivo;
    bool preguntada = false;
};
Eleccion Elegir(clsConexionBD& cn, const QString& cuenta, const QDate& dia, const QString& pregunta,
                const QString& titulo, const QString& accion, const std::optional<Moneda>& propia = std::nullopt);

// Inside the save's transaction: the account's lines still allow what was
// chosen (the settled currency is the same; an answer was given where they
// settle none), and its rate read again under the lock. Refused otherwise.
Lectura Confirmar(clsConexionBD& cn, const QString& cuenta, const QDate& dia, const Eleccion& eleccion,
                  const QString& accion, const std::optional<Moneda>& propia = std::nullopt);

// The currencies of `numeros` by name ("PESOS y DOLARES"), as TA_MONEDAS
// names them; a failed read says so.
std::optional<QString> Nombres(clsConexionBD& cn, const QList<int>& numeros, QString& nombres);

// The words beside an amount typed on the account: "Importe en DOLARES
// (cotización 1.022,75)", empty for pesos, what will be asked where the
// lines settle nothing, or why nothing can be read. No date: no rate.
QString Rotulo(clsConexionBD& cn, const QString& cuenta, const std::optional<QDate>& dia);

}  // namespace MonedaCuenta
