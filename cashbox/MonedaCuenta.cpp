#include "MonedaCuenta.h"

#include <QDateTime>

#include "ComunCaja.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace MonedaCuenta {

namespace {

QString fallaLectura(const clsConexionBD& cn, const QString& que) {
    return QStringLiteral("No se pudo leer %1: %2").arg(que, ComunCaja::PrimerError(cn, que).descripcion);
}

}  // namespace

bool Moneda::Extranjera() const { return clsFunciones::TextoAMoneda(codigo.trimmed()) > 1; }

Lectura SinCotizacion(clsConexionBD& cn, const QString& cuenta) {
    Lectura l;
    clsRecordset rs;
    // Pesos are written as "   1", "1" or left empty; any other code is the
    // account's foreign currency.
    if (!cn.AbrirRecordset(QStringLiteral("SELECT TOP 1 MONEDA FROM MV_ASIENTOS WITH(NOLOCK) WHERE CUENTA = ") +
                               ComunCaja::Texto(cn, cuenta) +
                               QStringLiteral(" AND MONEDA IS NOT NULL AND LTRIM(MONEDA) NOT IN ('', '0', '1') "
                                              "ORDER BY FECHA DESC"),
                           rs)) {
        l.motivo = fallaLectura(cn, QStringLiteral("la moneda de la cuenta ") + cuenta);
        return l;
    }
    Moneda m;
    if (rs.Eof()) {
        l.moneda = m;
        return l;
    }
    m.codigo = clsFunciones::NoNulo(rs.Campo(0));
    clsRecordset desc;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT Descripcion FROM TA_MONEDAS WITH(NOLOCK) WHERE Codigo = ") +
                               ComunCaja::Texto(cn, clsFunciones::CompletarCodigo(m.codigo.trimmed(), 4)),
                           desc)) {
        l.motivo = fallaLectura(cn, QStringLiteral("la moneda de la cuenta ") + cuenta);
        return l;
    }
    m.descripcion = desc.Eof() ? QString() : clsFunciones::NoNulo(desc.Campo(0)).trimmed();
    if (m.descripcion.isEmpty()) m.descripcion = QStringLiteral("moneda ") + m.codigo.trimmed();
    l.moneda = m;
    return l;
}

Lectura DeCuenta(clsConexionBD& cn, const QString& cuenta, const QDate& dia) {
    Lectura l = SinCotizacion(cn, cuenta);
    if (!l.moneda || !l.moneda->Extranjera()) return l;
    Moneda& m = *l.moneda;
    const QString fecha = dia.toString(QStringLiteral("dd/MM/yyyy"));
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE FECHA_HORA >= ") +
                               cn.LiteralFecha(QDateTime(dia, QTime(0, 0))) + QStringLiteral(" AND FECHA_HORA < ") +
                               cn.LiteralFecha(QDateTime(dia.addDays(1), QTime(0, 0))) +
                               QStringLiteral(" ORDER BY ID DESC"),
                           rs)) {
        l.moneda.reset();
        l.motivo = fallaLectura(cn, QStringLiteral("la cotización de ") + m.descripcion + QStringLiteral(" del ") + fecha);
        return l;
    }
    const QString columna = QStringLiteral("MONEDA") + m.codigo.trimmed();
    const QVariant valor = rs.Eof() || !rs.ExisteCampo(columna) ? QVariant() : rs.Campo(columna);
    const double cotizacion = valor.isNull() ? 0 : clsFunciones::NoNuloNumero(valor);
    if (cotizacion <= 0) {
        l.moneda.reset();
        l.motivo = QStringLiteral("La cuenta %1 es en %2 y no hay cotización de %2 para el %3: cárguela antes de "
                                  "registrar el movimiento.")
                       .arg(cuenta, m.descripcion, fecha);
        return l;
    }
    m.cotizacion = cotizacion;
    return l;
}

}  // namespace MonedaCuenta
