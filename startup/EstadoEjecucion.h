#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "clsConexionBD.h"

// The process-wide state every window reads: who is signed on, on which
// workstation and cash box, the three connections and the settings read once
// per start. Set by the start-up sequence; lives until the program ends.
struct EstadoEjecucion {
    QString gUsuario;
    QString gPassword;            // plain text, or "* *" to ask for the stored one
    QString gIdPuesto;            // at most 50 characters
    QString gCaja;
    QString gUNegocio;
    QString gParametroAdicional;
    QString gCadenaODBC;

    qint16 gTimeOut = 0;          // seconds
    double gFlatToolbars = 0;
    qint32 gCFondo = 0;
    qint32 gCLetra = 0;
    QString gTablaConfiguracion;
    bool gMostrarStockEnConsultas = false;
    QString gTituloClientes;
    QString gTituloProveedores;
    bool gExigeClaveConsultaLike = false;
    QString gCantidadDecimales;
    bool gMaderera = false;
    bool gUtilizarFechaDia = false;

    // The notices about BASES.TXT said since the sign-on began (each sign-on
    // starts it empty): the sign-on window and the start-up window read the
    // same file, and each notice is said once.
    QStringList avisosBases;

    // The connections, created on first use. The main one is exchanged with
    // the remote one while the console works on another registered database.
    clsConexionBD& gConexion();
    clsConexionBD& gConexionRemota();
    clsConexionBD& gConexionEstadisticas();
    void IntercambiarConexionPrincipalYRemota() { std::swap(m_conexion, m_conexionRemota); }

private:
    std::unique_ptr<clsConexionBD> m_conexion;
    std::unique_ptr<clsConexionBD> m_conexionRemota;
    std::unique_ptr<clsConexionBD> m_conexionEstadisticas;
};

// The one instance of the process.
EstadoEjecucion& Estado();
// Starts over with everything empty (tests, and nothing else).
void ReiniciarEstado();

// Short forms for the connections, as the routines name them.
inline clsConexionBD& gConexion() { return Estado().gConexion(); }
inline clsConexionBD& gConexionRemota() { return Estado().gConexionRemota(); }
inline clsConexionBD& gConexionEstadisticas() { return Estado().gConexionEstadisticas(); }
