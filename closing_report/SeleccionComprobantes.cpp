#include "SeleccionComprobantes.h"

#include <QStringList>

#include "CierreAperturaCaja.h"
#include "EstadoEjecucion.h"
#include "clsConexionBD.h"

QString SeleccionComprobantes::ArmaWhereCptesExcluidos(const QString& campoTC, const QString& campoIdCpte,
                                                       const clsConexionBD& conexion) const {
    return CierreAperturaCaja::FiltroComprobantes(ComprobantesIncluidos, campoTC, campoIdCpte, conexion);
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
