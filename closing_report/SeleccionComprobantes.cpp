#include "SeleccionComprobantes.h"

#include <QStringList>

#include "CierreAperturaCaja.h"
#include "EstadoEjecucion.h"
#include "clsConexionBD.h"

bool SeleccionComprobantes::Preparar(clsConexionBD& cn) const { return CierreAperturaCaja::PrepararComprobantes(cn, Elegidos()); }

QString SeleccionComprobantes::ArmaWhereCptesExcluidos(const QString& campoTC, const QString& campoIdCpte,
                                                       const clsConexionBD& conexion) const {
    return CierreAperturaCaja::FiltroComprobantes(Elegidos(), campoTC, campoIdCpte, conexion);
}

QString SeleccionComprobantes::ArmaWhereCptesExcluidos(const QString& campoTC, const QString& campoIdCpte) const {
    return ArmaWhereCptesExcluidos(campoTC, campoIdCpte, gConexion());
}

QString SeleccionComprobantes::AvisoSinElegidos() const {
    if (!Elegidos().Ninguno()) return {};
    return QStringLiteral("No quedó ningún comprobante tildado en \"Seleccionar comprobantes\": el cierre no rinde ni "
                          "transfiere ningún comprobante, y el saldo y el efectivo del informe no cuentan ninguna cobranza.");
}

bool SeleccionComprobantes::EstaElComprobanteSeleccionado(const QString& tc, const QString& idComprobante) const {
    return Seleccionado(ClavesExcluidas(), tc, idComprobante);
}

QSet<QString> SeleccionComprobantes::ClavesExcluidas() const {
    QSet<QString> claves;
    if (ComprobantesExcluidos.trimmed().isEmpty()) return claves;
    for (const QString& entrada : ComprobantesExcluidos.split(QLatin1Char('|'))) claves.insert(entrada.toUpper());
    return claves;
}

bool SeleccionComprobantes::Seleccionado(const QSet<QString>& excluidas, const QString& tc, const QString& idComprobante) {
    return excluidas.isEmpty() || !excluidas.contains((tc + QLatin1Char('-') + idComprobante).toUpper());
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
    Elegida = true;
    QString& sale = marcado ? ComprobantesExcluidos : ComprobantesIncluidos;
    QString& entra = marcado ? ComprobantesIncluidos : ComprobantesExcluidos;
    sale = QuitarClave(sale, clave);
    AgregarClave(entra, clave);
}

void SeleccionComprobantes::MarcarCandidatos(const QList<int>& filas, bool marcar) {
    for (int i : filas)
        if (i >= 0 && i < Candidatos.size()) Candidatos[i].marcado = marcar;
    AceptarMarcas();
}

void SeleccionComprobantes::AceptarMarcas() {
    Elegida = true;
    ComprobantesIncluidos.clear();
    ComprobantesExcluidos.clear();
    for (const Candidato& f : std::as_const(Candidatos))
        AgregarClave(f.marcado ? ComprobantesIncluidos : ComprobantesExcluidos, f.Clave());
}
