#include "clsBuscador.h"

namespace {
struct AjustesBuscador {
    QString cadenaConexion;
    bool activarConsultas = false;
    QString archivoConsultas;
};

AjustesBuscador& ajustes() {
    static AjustesBuscador a;
    return a;
}
}  // namespace

QString clsBuscador::CadenaConexionBuscador() { return ajustes().cadenaConexion; }
void clsBuscador::setCadenaConexionBuscador(const QString& cadena) { ajustes().cadenaConexion = cadena; }

bool clsBuscador::ActivarConsultas() { return ajustes().activarConsultas; }
void clsBuscador::setActivarConsultas(bool activar) { ajustes().activarConsultas = activar; }

QString clsBuscador::ArchivoConsultas() { return ajustes().archivoConsultas; }
void clsBuscador::setArchivoConsultas(const QString& ruta) { ajustes().archivoConsultas = ruta; }
