#include "MonedaCuenta.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <algorithm>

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
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok && n > 1 ? n : 1;
}

QString codigoDe(int n) { return clsFunciones::CompletarCodigo(QString::number(n), 4); }

QString textoCotizacion(double cotizacion) { return FmtMoneda(QString::number(cotizacion, 'f', 4)); }

}  // namespace

int Moneda::Numero() const { return numero(codigo); }
bool Moneda::Extranjera() const { return Numero() > 1; }

Moneda Moneda::Pesos() {
    Moneda m;
    m.descripcion = QStringLiteral("pesos");
    return m;
}

Estado Leer(clsConexionBD& cn, const QString& cuenta) {
    Estado e;
    const QString que = QStringLiteral("la moneda de la cuenta ") + cuenta;
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT DISTINCT MONEDA FROM MV_ASIENTOS WHERE CUENTA = ") +
                               ComunCaja::Texto(cn, cuenta),
                           rs)) {
        e.falla = fallaLectura(cn, que);
        return e;
    }
    QSet<int> enLineas;
    for (; !rs.Eof(); rs.MoveNext()) enLineas.insert(numero(clsFunciones::NoNulo(rs.Campo(0))));
    e.enLineas = QList<int>(enLineas.cbegin(), enLineas.cend());
    std::sort(e.enLineas.begin(), e.enLineas.end());
    if (enLineas.size() == 1 && *enLineas.cbegin() == 1) {
        e.establecida = Moneda::Pesos();
        return e;
    }
    // The currencies' names, and every foreign one the shop keeps.
    clsRecordset monedas;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT Codigo, Descripcion FROM TA_MONEDAS WITH(NOLOCK)"), monedas)) {
        e.falla = fallaLectura(cn, que);
        return e;
    }
    QMap<int, QString> nombres;
    for (; !monedas.Eof(); monedas.MoveNext()) {
        const QString codigo = clsFunciones::NoNulo(monedas.Campo(0));
        bool ok = false;
        const int n = codigo.trimmed().toInt(&ok);
        if (ok && n >= 1) nombres.insert(n, clsFunciones::NoNulo(monedas.Campo(1)).trimmed());
    }
    auto moneda = [&](int n) {
        if (n == 1) return Moneda::Pesos();
        Moneda m;
        m.codigo = codigoDe(n);
        m.descripcion = nombres.value(n);
        if (m.descripcion.isEmpty()) m.descripcion = QStringLiteral("moneda ") + QString::number(n);
        return m;
    };
    if (enLineas.size() == 1) {
        e.establecida = moneda(*enLineas.cbegin());
        return e;
    }
    QList<int> ofrecidas = enLineas.isEmpty() ? nombres.keys() : QList<int>(enLineas.cbegin(), enLineas.cend());
    std::sort(ofrecidas.begin(), ofrecidas.end());
    QStringList todas;
    for (int n : std::as_const(ofrecidas)) {
        todas << (n == 1 ? QStringLiteral("PESOS") : moneda(n).descripcion);
        if (n > 1) e.extranjeras << moneda(n);
    }
    e.porQue = enLineas.isEmpty() ? QStringLiteral("todavía no tiene movimientos que digan en qué moneda está")
                                  : QStringLiteral("tiene movimientos en ") + todas.join(QStringLiteral(" y en "));
    return e;
}

namespace {

// `establecida`: the account's lines state the currency (the words say so).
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
    const QString columna = QStringLiteral("MONEDA") + QString::number(m.Numero());
    const QVariant valor = rs.Eof() || !rs.ExisteCampo(columna) ? QVariant() : rs.Campo(columna);
    const double cotizacion = valor.isNull() ? 0 : clsFunciones::NoNuloNumero(valor);
    if (cotizacion <= 0) {
        l.motivo = (establecida ? QStringLiteral("La cuenta %1 es en %2 y no hay") : QStringLiteral("No hay")) +
                   QStringLiteral(" cotización de %2 para el %3: cárguela antes de %4.");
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
    const Estado estado = Leer(cn, cuenta);
    if (estado.falla) {
        e.motivo = *estado.falla;
        return e;
    }
    if (estado.establecida) {
        if (propia && propia->Misma(*estado.establecida)) {
            e.moneda = propia;
            return e;
        }
        const Lectura l = cotizar(cn, *estado.establecida, cuenta, dia, accion, true);
        e.moneda = l.moneda;
        e.motivo = l.motivo;
        return e;
    }
    // A shop without a foreign currency has nothing to ask.
    if (estado.extranjeras.isEmpty()) {
        e.moneda = Moneda::Pesos();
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
        if (!leida) {
            e.motivo = cotizadas.last().motivo;
            return e;
        }
    }
    e.preguntada = true;
    for (qsizetype i = 0; i < estado.extranjeras.size(); ++i) {
        const Moneda& m = estado.extranjeras[i];
        const Lectura& l = cotizadas[i];
        const QString nombre =
            m.descripcion +
            (propia && propia->Misma(m) ? QStringLiteral(" (la moneda en que ya está)")
             : l.moneda ? QStringLiteral(" (cotización ") + textoCotizacion(l.moneda->cotizacion) +
                              QStringLiteral(" del ") + dia.toString(kFormatoFecha) + QLatin1Char(')')
                        : QStringLiteral(" (no hay cotización del ") + dia.toString(kFormatoFecha) + QLatin1Char(')'));
        const bool ultima = i + 1 == estado.extranjeras.size();
        const QString texto = QStringLiteral("La cuenta ") + cuenta + QLatin1Char(' ') + estado.porQue +
                              QStringLiteral(".\n\n") + pregunta.arg(nombre) + QStringLiteral("\n\nSí: en ") +
                              m.descripcion + QStringLiteral(".\nNo: ") +
                              (ultima ? QStringLiteral("en pesos.") : QStringLiteral("en otra moneda.")) +
                              QStringLiteral("\nCancelar: no se graba nada.");
        const int respuesta =
            Dialogos().MsgBox(texto, vb::vbYesNoCancel | vb::vbQuestion | vb::vbDefaultButton3, titulo);
        if (respuesta == vb::vbYes) {
            e.moneda = l.moneda;
            e.motivo = l.motivo;
            return e;
        }
        if (respuesta != vb::vbNo) return e;
    }
    e.moneda = Moneda::Pesos();
    return e;
}

Lectura Confirmar(clsConexionBD& cn, const QString& cuenta, const QDate& dia, const Eleccion& eleccion,
                  const QString& accion, const std::optional<Moneda>& propia) {
    Lectura l;
    if (!eleccion.moneda) return l;
    const Estado estado = Leer(cn, cuenta);
    if (estado.falla) {
        l.motivo = *estado.falla;
        return l;
    }
    const bool sigue = estado.establecida ? estado.establecida->Misma(*eleccion.moneda) : eleccion.preguntada;
    if (!sigue) {
        l.motivo = QStringLiteral("Otra estación acaba de registrar en la cuenta %1 un movimiento que cambia su moneda: "
                                  "vuelva a grabar.")
                       .arg(cuenta);
        return l;
    }
    if (propia && propia->Misma(*eleccion.moneda)) {
        l.moneda = propia;
        return l;
    }
    return cotizar(cn, *eleccion.moneda, cuenta, dia, accion, !eleccion.preguntada);
}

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

QString Rotulo(clsConexionBD& cn, const QString& cuenta, const std::optional<QDate>& dia) {
    const Estado estado = Leer(cn, cuenta);
    if (estado.falla) return *estado.falla;
    if (estado.establecida) {
        const Moneda& m = *estado.establecida;
        if (!m.Extranjera()) return {};
        QString texto = QStringLiteral("Importe en ") + m.descripcion;
        if (!dia) return texto;
        const Lectura l = Cotizar(cn, m, cuenta, *dia, QStringLiteral("registrar el movimiento"));
        if (!l.moneda) return l.motivo;
        return texto + QStringLiteral(" (cotización ") + textoCotizacion(l.moneda->cotizacion) + QLatin1Char(')');
    }
    if (estado.extranjeras.isEmpty()) return {};
    QStringList nombres;
    for (const Moneda& m : estado.extranjeras) nombres << m.descripcion;
    return QStringLiteral("La cuenta ") + estado.porQue + QStringLiteral(": al grabar se pregunta si el importe está en "
                                                                         "pesos o en ") +
           nombres.join(QStringLiteral(" o en ")) + QLatin1Char('.');
}

}  // namespace MonedaCuenta
