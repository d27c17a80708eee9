#include "SeleccionComprobantes.h"

#include <QStringList>

#include "EstadoEjecucion.h"
#include "clsConexionBD.h"

QString SeleccionComprobantes::ArmaWhereCptesExcluidos(const QString& campoTC, const QString& campoIdCpte,
                                                       const clsConexionBD& conexion) const {
    if (ComprobantesIncluidos.trimmed().isEmpty()) return {};
    const QString clave =
        conexion.Concatenar({QStringLiteral("RTRIM(") + campoTC + QLatin1Char(')'), QStringLiteral("'-'"), campoIdCpte});
    QString terminos;
    bool primero = true;
    for (const QString& entrada : ComprobantesIncluidos.split(QLatin1Char('|'))) {
        if (!primero) terminos += QStringLiteral(" OR ");
        primero = false;
        terminos += QStringLiteral(" (") + clave + QLatin1Char('=') + conexion.FormatoSQL(entrada, QStringLiteral("'")) +
                    QStringLiteral(") ");
    }
    return QStringLiteral(" AND (") + terminos + QStringLiteral(") ");
}

QString SeleccionComprobantes::ArmaWhereCptesExcluidos(const QString& campoTC, const QString& campoIdCpte) const {
    return ArmaWhereCptesExcluidos(campoTC, campoIdCpte, gConexion());
}

bool SeleccionComprobantes::EstaElComprobanteSeleccionado(const QString& tc, const QString& idComprobante) const {
    if (ComprobantesExcluidos.trimmed().isEmpty()) return true;
    const QString clave = tc + QLatin1Char('-') + idComprobante;
    for (const QString& entrada : ComprobantesExcluidos.split(QLatin1Char('|')))
        if (entrada.compare(clave, Qt::CaseInsensitive) == 0) return false;
    return true;
}
