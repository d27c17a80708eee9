/*
 * Decides which currency a cash box account is in and which day's rate an amount on it takes. Leer
 * weighs the configured cash account, the stored setting, the account's lines and the shop's
 * currency table into an Estado. Elegir turns that into a choice before the save, asking the user
 * only when nothing settles it. Confirmar repeats the reading inside the save, checks that the
 * choice still holds and stores the currency if needed. Refusals travel as Spanish text in the
 * results, beside an empty currency.
 */
#include "MonedaCuenta.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "CierreAperturaCaja.h"
#include "ComunCaja.h"
#include "Dialogos.h"
#include "ModFormato.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace MonedaCuenta {

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

QString fallaLectura(const clsConexionBD& cn, const QString& que) {
    return QStringLiteral("No se pudo leer %1: %2").arg(que, ComunCaja::PrimerError(cn, que).descripcion);
}

// Pesos are written as "   1", "1", "0" or left empty; any other number is
// a foreign currency's code.
int numero(const QString& codigo) {
    // Empty text fails the conversion and gives 1, as do 0, negatives and text that is no number;
    // "   2" gives 2.
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok && n > 1 ? n : 1;
}

// The reverse of numero: the number becomes text completed to 4 places, the width of the "   1" a
// Moneda starts with.
QString codigoDe(int n) { return clsFunciones::CompletarCodigo(QString::number(n), 4); }

// Fixed notation with four decimals keeps large rates out of exponent form and stops the default
// six significant digits from cutting them: 12345.678 would otherwise become 12345.7.
QString textoCotizacion(double cotizacion) { return FmtMoneda(QString::number(cotizacion, 'f', 4)); }

}  // namespace

int Moneda::Numero() const { return numero(codigo); }
bool Moneda::Extranjera() const { return Numero() > 1; }

// Code and rate keep the struct's defaults, "   1" and 1, so pesos need no reading of
// TA_COTIZACION.
Moneda Moneda::Pesos() {
    Moneda m;
    m.descripcion = QStringLiteral("pesos");
    return m;
}

// The account is trimmed so that a padded code and a bare one reach the same setting, both when
// Leer looks it up and when Confirmar stores it.
QString ClaveMoneda(const QString& cuenta) { return QStringLiteral("MONEDA_CUENTA_") + cuenta.trimmed(); }

// The rules run in order and the first that applies returns. The result has either `falla`, or
// `establecida`, or a non-empty `extranjeras` with `porQue`; callers test them in that order.
// Nothing is written here, even when `guardar` is set.
Estado Leer(clsConexionBD& cn, const QString& cuenta) {
    Estado e;
    const QString que = QStringLiteral("la moneda de la cuenta ") + cuenta;
    // The configured cash account is the shop's pesos, whatever its lines.
    const std::optional<QString> efectivo = CierreAperturaCaja::LeerCuentaEfectivo();
    if (!efectivo) {
        e.falla = fallaLectura(cn, que);
        return e;
    }
    // A blank configured account is ruled out first, otherwise it would match a blank `cuenta`. On
    // a match the lines are not read, and `enLineas` is simply set to pesos.
    if (!efectivo->trimmed().isEmpty() && efectivo->trimmed().compare(cuenta.trimmed(), Qt::CaseInsensitive) == 0) {
        e.enLineas = {1};
        e.establecida = Moneda::Pesos();
        return e;
    }
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT DISTINCT MONEDA FROM MV_ASIENTOS WHERE CUENTA = ") +
                               ComunCaja::Texto(cn, cuenta),
                           rs)) {
        e.falla = fallaLectura(cn, que);
        return e;
    }
    // DISTINCT still returns "", "1" and "   1" as separate rows, so the set merges them by
    // number. Rows "", "1" and "   2" end as {1, 2}; the sort is needed because a QSet has no
    // order.
    QSet<int> enLineas;
    for (; !rs.Eof(); rs.MoveNext()) enLineas.insert(numero(clsFunciones::NoNulo(rs.Campo(0))));
    e.enLineas = QList<int>(enLineas.cbegin(), enLineas.cend());
    std::sort(e.enLineas.begin(), e.enLineas.end());
    // The currencies' names, and every foreign one the shop keeps.
    clsRecordset monedas;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT Codigo, Descripcion FROM TA_MONEDAS WITH(NOLOCK)"), monedas)) {
        e.falla = fallaLectura(cn, que);
        return e;
    }
    // Codes that are not numbers, or are below 1, are skipped instead of going through numero,
    // which would turn them into 1 and let them overwrite the name of pesos.
    QMap<int, QString> nombres;
    for (; !monedas.Eof(); monedas.MoveNext()) {
        const QString codigo = clsFunciones::NoNulo(monedas.Campo(0));
        bool ok = false;
        const int n = codigo.trimmed().toInt(&ok);
        if (ok && n >= 1) nombres.insert(n, clsFunciones::NoNulo(monedas.Campo(1)).trimmed());
    }
    // Builds the currency with its name only. A foreign one still carries the default rate of 1
    // here, so it must pass through cotizar before an amount uses it.
    auto moneda = [&](int n) {
        if (n == 1) {
            Moneda m = Moneda::Pesos();
            if (!nombres.value(1).isEmpty()) m.descripcion = nombres.value(1);
            return m;
        }
        Moneda m;
        m.codigo = codigoDe(n);
        m.descripcion = nombres.value(n);
        if (m.descripcion.isEmpty()) m.descripcion = QStringLiteral("moneda ") + QString::number(n);
        return m;
    };
    auto nombresDe = [&](const QList<int>& lista) {
        QStringList t;
        for (int n : lista) t << (n == 1 ? QStringLiteral("PESOS") : moneda(n).descripcion);
        return t.join(QStringLiteral(" y "));
    };
    // Only foreign lines count as evidence below; lines in pesos neither contradict a stated
    // currency nor settle one.
    QList<int> extranjerasEnLineas;
    for (int n : std::as_const(e.enLineas))
        if (n > 1) extranjerasEnLineas << n;
    // What the shop stated.
    clsRecordset declarada;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE GRUPO = ") +
                               ComunCaja::Texto(cn, kGrupoPrograma) + QStringLiteral(" AND CLAVE = ") +
                               ComunCaja::Texto(cn, ClaveMoneda(cuenta)),
                           declarada)) {
        e.falla = fallaLectura(cn, que);
        return e;
    }
    // A missing row and a blank value both mean that nothing is stated, and the rules further down
    // decide.
    const QString valor = declarada.Eof() ? QString() : clsFunciones::NoNulo(declarada.Campo(0)).trimmed();
    const QString donde = QStringLiteral("(configuración del grupo %1, clave %2)").arg(kGrupoPrograma, ClaveMoneda(cuenta));
    if (!valor.isEmpty()) {
        bool ok = false;
        const int n = valor.toInt(&ok);
        // The value is converted strictly, not with numero, so that "USD" or "2.5" is refused
        // instead of passing as pesos. 0 and 1 are pesos and need no row in TA_MONEDAS; a higher
        // code must have one.
        if (!ok || n < 0 || (n > 1 && !nombres.contains(n))) {
            e.falla = QStringLiteral("La moneda declarada para la cuenta %1 %2, \"%3\", no es un código de TA_MONEDAS: "
                                     "corríjala.")
                          .arg(cuenta, donde, valor);
            return e;
        }
        const int declaradaN = n > 1 ? n : 1;
        // With 2 declared and lines in 1, 2 and 3, only 3 contradicts. With pesos declared, every
        // foreign line does.
        QList<int> contrarias;
        for (int x : std::as_const(extranjerasEnLineas))
            if (x != declaradaN) contrarias << x;
        if (!contrarias.isEmpty()) {
            e.falla = QStringLiteral("La cuenta %1 está declarada en %2 %3 y tiene movimientos en %4: corrija la "
                                     "declaración o esos movimientos.")
                          .arg(cuenta, moneda(declaradaN).descripcion, donde, nombresDe(contrarias));
            return e;
        }
        e.establecida = moneda(declaradaN);
        return e;
    }
    // A shop without a foreign currency has every account in pesos.
    QList<int> delNegocio;
    for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
        if (it.key() > 1) delNegocio << it.key();
    if (delNegocio.isEmpty()) {
        e.establecida = Moneda::Pesos();
        return e;
    }
    // Foreign lines were chosen by whoever wrote them: in one currency they
    // leave no other; in two, nothing can be stated without the shop.
    if (extranjerasEnLineas.size() == 1) {
        e.establecida = moneda(extranjerasEnLineas.first());
        // Confirmar stores the deduced currency in the save's transaction, so later readings find
        // it stated.
        e.guardar = true;
        return e;
    }
    if (extranjerasEnLineas.size() > 1) {
        e.falla = QStringLiteral("La cuenta %1 tiene movimientos en %2 y no tiene declarada su moneda: declárela %3.")
                      .arg(cuenta, nombresDe(extranjerasEnLineas), donde);
        return e;
    }
    // Only a cash drawer is asked; any other account (a card, a bank, the
    // ledger's own accounts, all in pesos) is pesos until the shop states
    // otherwise.
    clsRecordset medio;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT MedioDePago FROM MA_CUENTAS WITH(NOLOCK) WHERE CODIGO = ") +
                               ComunCaja::Texto(cn, cuenta),
                           medio)) {
        e.falla = fallaLectura(cn, que);
        return e;
    }
    // compare gives 0 on equality, so this branch takes every means of payment other than "EF", in
    // upper or lower case, and also an account absent from MA_CUENTAS.
    if (medio.Eof() || clsFunciones::NoNulo(medio.Campo(0)).trimmed().compare(QLatin1String("EF"), Qt::CaseInsensitive)) {
        e.establecida = Moneda::Pesos();
        return e;
    }
    // The map's keys are sorted, so the currencies come in ascending code order, which is the
    // order Elegir asks them in.
    for (int n : std::as_const(delNegocio)) e.extranjeras << moneda(n);
    // Written as the rest of a sentence: Elegir puts "La cuenta" and the account before it and the
    // full stop after it.
    e.porQue = QStringLiteral("todavía no tiene declarada su moneda: se pregunta una sola vez y la respuesta queda "
                              "guardada. Monedas: ") +
               nombresDe(delNegocio) + QStringLiteral(" o PESOS");
    return e;
}

namespace {

// `establecida`: the account's currency is stated (the words say so).
Lectura cotizar(clsConexionBD& cn, Moneda m, const QString& cuenta, const QDate& dia, const QString& accion,
                bool establecida, bool* leida = nullptr) {
    Lectura l;
    if (leida) *leida = true;
    if (!m.Extranjera()) {
        m.cotizacion = 1;
        l.moneda = m;
        return l;
    }
    const QString fecha = dia.toString(kFormatoFecha);
    clsRecordset rs;
    // The range runs from midnight up to, but not including, the next midnight, so an entry at any
    // hour of the day counts. An invalid date ends the condition before any literal is built from
    // it.
    if (!dia.isValid() ||
        !cn.AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE FECHA_HORA >= ") +
                               cn.LiteralFecha(QDateTime(dia, QTime(0, 0))) + QStringLiteral(" AND FECHA_HORA < ") +
                               cn.LiteralFecha(QDateTime(dia.addDays(1), QTime(0, 0))) +
                               QStringLiteral(" ORDER BY ID DESC"),
                           rs)) {
        if (leida) *leida = false;
        l.motivo = fallaLectura(cn, QStringLiteral("la cotización de ") + m.descripcion + QStringLiteral(" del ") + fecha);
        return l;
    }
    // Each currency has its own column, MONEDA2 for code 2. The query selects every column and the
    // name is tested here, so a code without a column ends as a missing rate, not as an SQL error.
    const QString columna = QStringLiteral("MONEDA") + QString::number(m.Numero());
    const QVariant valor = rs.Eof() || !rs.ExisteCampo(columna) ? QVariant() : rs.Campo(columna);
    const double cotizacion = valor.isNull() ? 0 : clsFunciones::NoNuloNumero(valor);
    // No row, no column, a null, zero and a negative all end here, so a foreign currency returned
    // from this function has a rate above zero.
    if (cotizacion <= 0) {
        l.motivo = (establecida ? QStringLiteral("La cuenta %1 es en %2 y no hay") : QStringLiteral("No hay")) +
                   QStringLiteral(" cotización de %2 para el %3: cárguela antes de %4.");
        // Without the account's part, %2 is the lowest marker left, so the three arguments fill
        // %2, %3 and %4 in turn.
        l.motivo = establecida ? l.motivo.arg(cuenta, m.descripcion, fecha, accion)
                               : l.motivo.arg(m.descripcion, fecha, accion);
        return l;
    }
    m.cotizacion = cotizacion;
    l.moneda = m;
    return l;
}

}  // namespace

Lectura Cotizar(clsConexionBD& cn, Moneda moneda, const QString& cuenta, const QDate& dia, const QString& accion) {
    return cotizar(cn, std::move(moneda), cuenta, dia, accion, true);
}

Eleccion Elegir(clsConexionBD& cn, const QString& cuenta, const QDate& dia, const QString& pregunta,
                const QString& titulo, const QString& accion, const std::optional<Moneda>& propia) {
    Eleccion e;
    // Only reads and dialogs follow, no writes: the result must be handed to Confirmar for the
    // currency to be stored.
    const Estado estado = Leer(cn, cuenta);
    if (estado.falla) {
        e.motivo = *estado.falla;
        return e;
    }
    if (estado.establecida) {
        e.guardar = estado.guardar;
        // The line's own currency is returned with the rate it already carries, and TA_COTIZACION
        // is not read.
        if (propia && propia->Misma(*estado.establecida)) {
            e.moneda = propia;
            return e;
        }
        const Lectura l = cotizar(cn, *estado.establecida, cuenta, dia, accion, true);
        e.moneda = l.moneda;
        e.motivo = l.motivo;
        return e;
    }
    // Every rate is read before the first question: a failed read asks nothing.
    QList<Lectura> cotizadas;
    for (const Moneda& m : estado.extranjeras) {
        if (propia && propia->Misma(m)) {
            cotizadas << Lectura{propia, QString()};
            continue;
        }
        bool leida = true;
        cotizadas << cotizar(cn, m, cuenta, dia, accion, false, &leida);
        // A day without a rate does not stop here. That currency is still offered, its question
        // says there is no rate, and answering Yes returns the refusal text.
        if (!leida) {
            e.motivo = cotizadas.last().motivo;
            return e;
        }
    }
    e.preguntada = true;
    e.guardar = true;
    for (qsizetype i = 0; i < estado.extranjeras.size(); ++i) {
        const Moneda& m = estado.extranjeras[i];
        const Lectura& l = cotizadas[i];
        const QString nombre =
            m.descripcion +
            (propia && propia->Misma(m) ? QStringLiteral(" (la moneda en que ya está)")
             : l.moneda ? QStringLiteral(" (cotización ") + textoCotizacion(l.moneda->cotizacion) +
                              QStringLiteral(" del ") + dia.toString(kFormatoFecha) + QLatin1Char(')')
                        : QStringLiteral(" (no hay cotización del ") + dia.toString(kFormatoFecha) + QLatin1Char(')'));
        // With currencies 2 and 3, No on the first question leads to the second, and No on the
        // second means pesos.
        const bool ultima = i + 1 == estado.extranjeras.size();
        const QString texto = QStringLiteral("La cuenta ") + cuenta + QLatin1Char(' ') + estado.porQue +
                              QStringLiteral(".\n\n") + pregunta.arg(nombre) + QStringLiteral("\n\nSí: en ") +
                              m.descripcion + QStringLiteral(".\nNo: ") +
                              (ultima ? QStringLiteral("en PESOS.") : QStringLiteral("en otra moneda.")) +
                              QStringLiteral("\nCancelar: no se graba nada.");
        // The third button, Cancel, is the default, so pressing Enter by reflex chooses nothing.
        const int respuesta =
            Dialogos().MsgBox(texto, vb::vbYesNoCancel | vb::vbQuestion | vb::vbDefaultButton3, titulo);
        if (respuesta == vb::vbYes) {
            e.moneda = l.moneda;
            e.motivo = l.motivo;
            return e;
        }
        // Leaves `moneda` and `motivo` both empty, which is how the caller recognises a
        // cancellation.
        if (respuesta != vb::vbNo) return e;
    }
    e.moneda = Moneda::Pesos();
    return e;
}

Lectura Confirmar(clsConexionBD& cn, const QString& cuenta, const QDate& dia, const Eleccion& eleccion,
                  const QString& accion, const std::optional<Moneda>& propia) {
    Lectura l;
    // A refused or cancelled choice comes back empty and without words, before anything is read.
    if (!eleccion.moneda) return l;
    const Estado estado = Leer(cn, cuenta);
    if (estado.falla) {
        l.motivo = *estado.falla;
        return l;
    }
    // Stated meanwhile on another desk as something else, or no longer stated
    // as it was when nobody was asked.
    const bool sigue = estado.establecida ? estado.establecida->Misma(*eleccion.moneda) : eleccion.preguntada;
    // Chosen 2 and now stated 2 goes on, even if another desk stated it meanwhile; now stated 3 is
    // refused. With nothing stated, only an answered question goes on.
    if (!sigue) {
        l.motivo = QStringLiteral("Otra estación acaba de cambiar la moneda de la cuenta %1: vuelva a grabar.").arg(cuenta);
        return l;
    }
    // Taken from the fresh reading and not from `eleccion.guardar`: if another desk has stored the
    // currency since, a second row is not inserted.
    const bool guardar = estado.establecida ? estado.guardar : true;
    if (propia && propia->Misma(*eleccion.moneda)) {
        l.moneda = propia;
    } else {
        l = cotizar(cn, *eleccion.moneda, cuenta, dia, accion, !eleccion.preguntada);
        if (!l.moneda) return l;
        // The question named a rate: the save stores no other.
        if (eleccion.preguntada && std::abs(l.moneda->cotizacion - eleccion.moneda->cotizacion) > 1e-9) {
            // The comparison allows 1e-9 because the rates are doubles. When nobody was asked, a
            // changed rate is not refused: the one just read is used.
            l.motivo = QStringLiteral("La cotización de %1 del %2 cambió de %3 a %4 mientras se grababa.")
                           .arg(l.moneda->descripcion, dia.toString(kFormatoFecha),
                                textoCotizacion(eleccion.moneda->cotizacion), textoCotizacion(l.moneda->cotizacion));
            l.moneda.reset();
            l.otraCotizacion = true;
            return l;
        }
    }
    // Stored last, so the refusals above leave no setting behind. The value is the bare number,
    // "2" or "1" for pesos, a form Leer accepts when it reads the setting back.
    if (guardar &&
        !cn.EjecutarSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (") +
                        ComunCaja::Texto(cn, ClaveMoneda(cuenta)) + QStringLiteral(", ") +
                        ComunCaja::Texto(cn, kGrupoPrograma) + QStringLiteral(", ") +
                        ComunCaja::Texto(cn, QString::number(eleccion.moneda->Numero())) + QLatin1Char(')'))) {
        l.motivo = QStringLiteral("No se pudo guardar la moneda de la cuenta %1: %2")
                       .arg(cuenta, ComunCaja::PrimerError(cn, QStringLiteral("la configuración")).descripcion);
        // The currency is emptied because callers take a filled one as permission to write.
        l.moneda.reset();
        return l;
    }
    return l;
}

// The returned text is the error and nullopt means success; `nombres` is assigned only on success.
// TA_MONEDAS is read only when some number is above 1, so a list with pesos alone cannot fail.
std::optional<QString> Nombres(clsConexionBD& cn, const QList<int>& numeros, QString& nombres) {
    QStringList lista;
    clsRecordset rs;
    QMap<int, QString> tabla;
    if (std::any_of(numeros.cbegin(), numeros.cend(), [](int n) { return n > 1; })) {
        if (!cn.AbrirRecordset(QStringLiteral("SELECT Codigo, Descripcion FROM TA_MONEDAS WITH(NOLOCK)"), rs))
            return fallaLectura(cn, QStringLiteral("las monedas"));
        for (; !rs.Eof(); rs.MoveNext()) {
            bool ok = false;
            const int n = clsFunciones::NoNulo(rs.Campo(0)).trimmed().toInt(&ok);
            if (ok) tabla.insert(n, clsFunciones::NoNulo(rs.Campo(1)).trimmed());
        }
    }
    for (int n : numeros)
        lista << (n <= 1 ? QStringLiteral("PESOS")
                         : tabla.value(n).isEmpty() ? QStringLiteral("moneda ") + QString::number(n) : tabla.value(n));
    nombres = lista.join(QStringLiteral(" y "));
    return std::nullopt;
}

// Opens no dialog and stores nothing. When the state or the rate cannot be given, the refusal text
// itself is returned as the label.
QString Rotulo(clsConexionBD& cn, const QString& cuenta, const std::optional<QDate>& dia) {
    const Estado estado = Leer(cn, cuenta);
    if (estado.falla) return *estado.falla;
    if (estado.establecida) {
        const Moneda& m = *estado.establecida;
        if (!m.Extranjera()) return QStringLiteral("Importe en PESOS");
        QString texto = QStringLiteral("Importe en ") + m.descripcion;
        if (!dia) return texto;
        const Lectura l = Cotizar(cn, m, cuenta, *dia, QStringLiteral("registrar el movimiento"));
        if (!l.moneda) return l.motivo;
        return texto + QStringLiteral(" (cotización ") + textoCotizacion(l.moneda->cotizacion) + QLatin1Char(')');
    }
    // Two currencies read "en DOLARES, en EUROS o en PESOS". The list is never empty here, since
    // Leer leaves the currency open only when the shop keeps a foreign one.
    QStringList nombres;
    for (const Moneda& m : estado.extranjeras) nombres << m.descripcion;
    return QStringLiteral("La cuenta no tiene declarada su moneda: al grabar se pregunta, una sola vez, si está en ") +
           nombres.join(QStringLiteral(", en ")) + QStringLiteral(" o en PESOS.");
}

}  // namespace MonedaCuenta
