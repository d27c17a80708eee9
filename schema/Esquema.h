#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class clsConexionBD;

// The embedded database: the DDL of every table, view and procedure
// stand-in the system reads or writes, in the order it must run.
namespace Esquema {

// The DDL files, in order, as SQLite text.
QStringList ScriptsDDL();

// One numbered step of the schema: a script of sql/, its number the digits
// its name starts with. A database file records the number of the last step
// it has (PRAGMA user_version); a schema change is a new script numbered
// above the last.
struct Paso {
    int numero = 0;
    QString nombre;  // the script's file name
    QString texto;   // SQLite text
};
QList<Paso> Pasos();
int UltimoPaso();

// Files made before the steps were recorded in them carry every script up
// to this one (the seller column of 039 too when TA_USUARIOS has it).
inline constexpr int kPasoSinRegistro = 38;

// Creates the tables in an open, empty SQLite connection, in one
// transaction, and records the last step. False with the reason in the
// connection's error list.
bool CrearTablas(clsConexionBD& conexion);

// Brings an open existing database (no transaction open on the connection)
// to the last of `pasos`: each step it lacks runs in a transaction of its
// own that takes the write lock first and also records the step, so a step
// never runs twice, not even when two programs upgrade the file at once, and
// a failed one leaves the file as the step before left it. Rows are never
// touched. False with the reason in Spanish in *error.
bool Actualizar(clsConexionBD& conexion, const QList<Paso>& pasos, QString* error);
// The same on the file at ruta, with every step of sql/ (or `pasos`), on a
// connection of its own that waits for another program upgrading the file.
bool ActualizarBaseDatos(const QString& ruta, QString* error);
bool ActualizarBaseDatos(const QString& ruta, const QList<Paso>& pasos, QString* error);
// The statistics database that goes with an embedded main database: the
// file CV_REGISTROSVAR.db beside it.
QString RutaEstadisticasDe(const QString& rutaPrincipal);
// Brings the main file at rutaPrincipal and, when there is one, its
// statistics file to the last step; wherever the program opens an embedded
// database, it goes through here first.
bool ActualizarConEstadisticas(const QString& rutaPrincipal, QString* error);
// Makes every opening of an existing SQLite file, on whatever road (the
// sign-on, the start-up window's list, a viewer, a search window ...), pass
// ActualizarConEstadisticas first: a step that fails refuses the open with
// its reason. The program installs it once at its start.
void ActualizarEnCadaApertura();

// Creates a new database file at ruta with the schema and, when
// conDatosDemo, the demo data (whose passwords need the installation's key:
// a data folder without a key file gets its first one here). Refuses to
// touch an existing file. On failure no file is left behind and *error says
// why in Spanish.
bool CrearBaseDatos(const QString& ruta, bool conDatosDemo, QString* error);

// The embedded database of this installation: cierrecaja.db in the data
// folder, created with the demo data the first time and brought to the last
// step of the schema at every start (never its rows: no demo row is added).
QString RutaBaseEmbebida();
// The statistics database of the embedded installation (settings shared by
// the suite), created beside it without demo data.
QString RutaBaseEstadisticas();
bool AsegurarBaseEmbebida(QString* error);

}  // namespace Esquema
