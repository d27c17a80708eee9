#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class clsConexionBD;

// The currency an account holds and the rate an amount on it takes.
// The chart keeps no currency per account, and an account's lines cannot
// state it: the suite's older programs (and this one before it asked) wrote
// pesos on every account, a dollar drawer too. So a currency is stated: the
// configured cash account (MedioDePagoContado) is pesos; a shop that keeps
// no foreign currency has every account in pesos, and so has an account
// that is no cash drawer (means of payment "EF") unless stated; any other
// cash drawer's currency is asked once, at its first write in a shop that
// keeps a foreign currency, and kept in the program's own settings (TA_CONFIGURACION, group
// "CIERRECAJA", key "MONEDA_CUENTA_" + the account: the TA_MONEDAS code),
// where the shop sees it and may change it while no line contradicts it. A
// line in a foreign currency is one somebody chose: an account whose foreign
// lines are all in one currency is in that one (kept with the next write),
// and a stated currency those lines contradict is refused with words.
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
    // The rate the question named is no longer the day's: ask again.
    bool otraCotizacion = false;
};

// The setting that keeps the account's currency (group "CIERRECAJA").
QString ClaveMoneda(const QString& cuenta);
inline const QString kGrupoPrograma = QStringLiteral("CIERRECAJA");

// What is stated of the account's currency.
struct Estado {
    // The read failed, or the stated currency is contradicted: the words.
    std::optional<QString> falla;
    std::optional<Moneda> establecida;  // stated, or left by its foreign lines (no rate read)
    bool guardar = false;               // `establecida` is kept with the next write
    // Not stated: every foreign currency the shop keeps (pesos is the last
    // choice), and why the question is asked.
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
// rate: the stated one, or the person's answer. The question names the
// shop's currencies, then each foreign one with its rate (Yes: that one, No:
// the next, pesos last, Cancel: none); `pregunta` holds "%1" where the
// currency goes ("¿La cuenta está en %1? ..."). `propia` is a currency that
// needs no rate (the line being moved is already in it): taken as it is.
// Run it before the save's transaction, never inside.
struct Eleccion {
    std::optional<Moneda> moneda;  // empty: refused (`motivo`) or cancelled (no `motivo`)
    QString motivo;
    bool preguntada = false;
    bool guardar = false;  // the currency is kept for the account with the write
};
Eleccion Elegir(clsConexionBD& cn, const QString& cuenta, const QDate& dia, const QString& pregunta,
                const QString& titulo, const QString& accion, const std::optional<Moneda>& propia = std::nullopt);

// Inside the save's transaction: what is stated still allows what was
// chosen (the same currency; an answer was given where none is stated), its
// rate read again under the lock (a rate the question named that changed
// since is refused with `otraCotizacion`: ask again), and an answer kept for
// the account. Refused otherwise.
Lectura Confirmar(clsConexionBD& cn, const QString& cuenta, const QDate& dia, const Eleccion& eleccion,
                  const QString& accion, const std::optional<Moneda>& propia = std::nullopt);

// The currencies of `numeros` by name ("PESOS y DOLARES"), as TA_MONEDAS
// names them; a failed read says so.
std::optional<QString> Nombres(clsConexionBD& cn, const QList<int>& numeros, QString& nombres);

// The words beside an amount typed on the account: "Importe en DOLARES
// (cotización 1.022,75)", "Importe en PESOS", what will be asked where
// nothing is stated, or why nothing can be read. No date: no rate.
QString Rotulo(clsConexionBD& cn, const QString& cuenta, const std::optional<QDate>& dia);

}  // namespace MonedaCuenta
