#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// "Enviar Información": the database registered with the central server,
// whose licence call also hands over the file-upload account, then the data
// folder's Timer.cmd.
namespace ComandosEnvio {

// A parameter of a stored procedure, bound by its position.
struct ParametroProcedimiento {
    QString nombre;
    bool salida = false;
    int tamano = 0;  // characters of an output text
    QVariant valor;  // given for an input, read back for an output
};

// The central server as the remote connection reaches it. The program opens
// the remote connection on the server last reached and calls the procedures
// with bound values; tests put a stand-in in its place.
class IServidorCentral {
public:
    virtual ~IServidorCentral() = default;
    // True when the remote connection is open on the central server.
    virtual bool Conectar() = 0;
    // Runs the procedure; outputs are read back into their parameters.
    // False with *error (never a password) when it failed.
    virtual bool EjecutarProcedimiento(const QString& nombre, QList<ParametroProcedimiento>& parametros,
                                       QString* error) = 0;
};
IServidorCentral& ServidorCentral();
void EstablecerServidorCentral(IServidorCentral* servidor);  // nullptr puts the program's back

// The installation setting (section [CierreCaja] of the suite INI file) that
// holds this installation's licence number, the one the central server
// knows the customer by.
inline constexpr const char* kClaveLicencia = "LicenciaCliente";
// The CVERR.LOG line of an installation without it.
inline constexpr const char* kFaltaLicencia =
    "Falta el número de licencia de esta instalación (LicenciaCliente en la sección [CierreCaja] de vxcfg00.ini). "
    "Informe a el encargado de sistemas.";

// Fetches the upload account from the central server: opens the statistics
// and remote connections and calls "sp_ObtenerDatosLicencia" with the
// licence. Only after a good call are FTP_CODIGOCTA, FTP_SERVER, FTP_USER and
// FTP_PASS (enciphered) stored in the statistics database, together or not
// at all. `ConectadoRemoto` tells whether the remote connection opened;
// `IdCliente` receives the customer id of a good call. False when no account
// came back: no licence, no connection or a failed call (each without a
// message; the licence and the call leave a CVERR.LOG line).
bool FTP_TomarDatos(QString& IdCliente, bool& ConectadoRemoto);

// "Enviar Información": unless "UTILIZA_SINCRO_AUTO_" + database is "NO",
// registers the control code TPV_SUCURSAL + "-" + database through
// "sp_ActualizaControl", puts the main connection back if it was lost, and
// when the registration went through runs Timer.cmd (EnviarInformacion of
// EjecutarCmd.h). `comandos` turns the window's commands off and on around
// the wait.
void Sincronizar(const std::function<void(bool)>& comandos = {});

}  // namespace ComandosEnvio
