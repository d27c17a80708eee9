#pragma once
#include <optional>
#include <QString>

// The statistics connection (suite-wide settings of the database
// "CV_REGISTROSVAR" on the main connection's server) and the remote
// connection (a registered database, a point of sale, or the central
// server named by the statistics settings).

inline const QString kBaseEstadisticas = QStringLiteral("CV_REGISTROSVAR");
inline constexpr qint16 kTimeOutPorDefecto = 45;     // seconds
inline constexpr int kTimeOutComandosRemotos = 360;  // seconds, once a remote database is open

// The wait the suite is configured for, in seconds: gTimeOut once the
// statistics settings were read, kTimeOutPorDefecto until then. A login
// waits this long for the server, and a start this long for a database file
// another program holds.
int EsperaConfigurada();

// The server, database, login and password the central server was last
// reached with through the statistics settings; empty until then.
QString& gServidorRemoto();
QString& gBaseRemota();
QString& gUsuarioRemoto();
QString& gPasswordRemoto();

// (Re)opens the statistics connection and sets gTimeOut from its "TimeOut"
// setting (45 when it is not a positive whole number of seconds; a missing
// or non-numeric one is stored as "0"). Shows nothing: a database that
// cannot be opened leaves the connection closed and gTimeOut at 45.
//
// On an embedded (SQLite) main database the statistics database is the file
// CV_REGISTROSVAR.db in the folder of the main database's file.
void VerificaConexionCV();

// The time-out a stored "TimeOut" text asks for: its numeric value rounded
// to a whole number (halves to even). 0 (also a missing, blank or
// non-numeric value) gives 45 and asks for "0" to be stored; a negative
// value or one too large for the time-out gives 45 and stores nothing.
struct TimeOutLeido {
    qint16 segundos = kTimeOutPorDefecto;
    bool grabarCero = false;
};
TimeOutLeido InterpretaTimeOut(const QString& valor);

// The wait configured in the statistics file beside the program's database
// `archivoPrincipal` (its TimeOut, as VerificaConexionCV reads it), read
// before anything of the start opens the program's database: a file another
// program holds is then waited for that long, not the default's. Read
// without waiting and without opening the file for writing; nothing when
// there is no such file or it cannot be read now (the default stands).
std::optional<int> EsperaDeEstadisticas(const QString& archivoPrincipal);
// The wait, in seconds, a start gives the program's database file
// `archivoPrincipal` before its settings are read: what its statistics file
// sets (EsperaDeEstadisticas), the default when that file is missing or
// cannot be read now. Every road of a start passes it before the file is
// opened: no parameters (the data folder's database made or brought
// forward), a parameter string, a database picked at sign-on.
int EsperaAntesDeAbrir(const QString& archivoPrincipal);

// Opens the remote connection and answers whether it is open.
//
// With a server: on that server (its host part, ObtieneIP) with the given
// database, login and password. For a point of sale (`codigoPDV` not empty)
// V_TA_TPV of the main database records whether it could be reached:
// CONECTADO = 1, or CONECTADO = 0 with the server's time in
// ULTIMA_DETECCION.
//
// Without a server: the central server, through the key sets "grServer",
// "grdbname", "gruser", "grpass" and then "grServer1" ... "grpass1" of the
// statistics database; blank keys get their defaults (AjustesInstalacion.h)
// written back. The values connected with go to gServidorRemoto and the rest.
//
// A `puerto` of "3306" answers false and leaves everything as it was.
// Otherwise the remote connection is closed first and is open afterwards
// only when the answer is true; after false its error list says why. The
// main connection is never touched but for the V_TA_TPV marks. `marca` is
// kept for the callers' sake and has no effect.
bool ConexionBaseRemota(const QString& servidor, const QString& base, const QString& usuario, const QString& password,
                        const QString& codigoPDV = {}, const QString& puerto = {}, bool marca = true);
