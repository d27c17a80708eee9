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

// The program's mark in the header of each of its files (PRAGMA
// application_id, beside the step in user_version): "user_version" alone is
// any program's to use. A file without any mark (0) is the program's when
// it holds every table of the first step: it was made before the mark was.
inline constexpr qint32 kMarcaPrograma = 0x4343414A;  // "CCAJ"

// Creates the tables in an open, empty SQLite connection, in one
// transaction, and records the last step and the program's mark. False
// with the reason in the connection's error list.
bool CrearTablas(clsConexionBD& conexion);

// Brings an open existing database (no transaction open on the connection)
// to the last of `pasos`: each step it lacks runs in a transaction of its
// own that takes the write lock first and also records the step and the
// program's mark, so a step never runs twice, not even when two programs
// upgrade the file at once, and a failed one leaves the file as the step
// before left it. A file at the last step without the mark gets it in a
// short write of its own (left for a later opening when the file cannot be
// written). Rows are never touched. A database that is not the program's is
// refused before anything is written (*ajena true). False with the reason
// in Spanish in *error.
bool Actualizar(clsConexionBD& conexion, const QList<Paso>& pasos, QString* error, bool* ajena = nullptr);
// The same on the file at ruta, with every step of sql/ (or `pasos`), on a
// connection of its own that waits for another program upgrading the file.
// Anything that is not one of the program's databases (another program's
// SQLite file, one with no objects, an empty file, a file that is not
// SQLite) is refused, *ajena true, and left byte for byte as it was.
bool ActualizarBaseDatos(const QString& ruta, QString* error, bool* ajena = nullptr);
bool ActualizarBaseDatos(const QString& ruta, const QList<Paso>& pasos, QString* error, bool* ajena = nullptr);
// The statistics database that goes with an embedded main database: the
// file CV_REGISTROSVAR.db beside it.
QString RutaEstadisticasDe(const QString& rutaPrincipal);
// Brings the main file at rutaPrincipal to the last step and then, when
// there is one and it is the program's, its statistics file (a statistics
// file of another program is left alone); a refused main file leaves the
// statistics file untouched. Wherever the program opens an embedded
// database, it goes through here first.
bool ActualizarConEstadisticas(const QString& rutaPrincipal, QString* error, bool* ajena = nullptr);
// Makes every opening of an existing SQLite file, on whatever road (the
// sign-on, the start-up window's list, a viewer, a search window ...), pass
// ActualizarConEstadisticas first: a file that is not the program's is
// refused with clsConexionBD::kErrorArchivoAjeno, a step that fails with
// kErrorPreparacion, each with its reason. The program installs it once at
// its start.
void ActualizarEnCadaApertura();

// Creates a new database file at ruta with the schema and, when
// conDatosDemo, the demo data (whose passwords need the installation's key:
// a data folder without a key file gets its first one here). Refuses to
// touch an existing file. On failure no file is left behind and *error says
// why in Spanish.
bool CrearBaseDatos(const QString& ruta, bool conDatosDemo, QString* error);

// The embedded database of this installation: cierrecaja.db in the data
// folder, created with the demo data the first time and brought to the last
// step of the schema at every start (never its rows: no demo row is added);
// then its statistics file, made or brought forward the same way (left
// alone when it is another program's).
QString RutaBaseEmbebida();
// The statistics database of the embedded installation (settings shared by
// the suite), created beside it without demo data.
QString RutaBaseEstadisticas();
bool AsegurarBaseEmbebida(QString* error);

}  // namespace Esquema
