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

QString SeleccionComprobantes::QuitarClave(QString lista, const QString& clave) {
    if (!clave.isEmpty()) lista.remove(clave, Qt::CaseInsensitive);
    lista.replace(QStringLiteral("||"), QStringLiteral("|"));
    if (lista.size() == 1) lista.clear();
    return lista;
}

void SeleccionComprobantes::AgregarClave(QString& lista, const QString& clave) {
    if (!lista.isEmpty()) lista += QLatin1Char('|');
    lista += clave;
}

void SeleccionComprobantes::MarcarComprobante(const QString& clave, bool marcado) {
    QString& sale = marcado ? ComprobantesExcluidos : ComprobantesIncluidos;
    QString& entra = marcado ? ComprobantesIncluidos : ComprobantesExcluidos;
    sale = QuitarClave(sale, clave);
    AgregarClave(entra, clave);
}

void SeleccionComprobantes::AceptarMarcas() {
    ComprobantesIncluidos.clear();
    ComprobantesExcluidos.clear();
    for (const Candidato& f : std::as_const(Candidatos))
        AgregarClave(f.marcado ? ComprobantesIncluidos : ComprobantesExcluidos, f.Clave());
}
