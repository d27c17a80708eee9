#pragma once
#include <QString>
#include <QStringList>

class clsConexionBD;

// The embedded database: the DDL of every table, view and procedure
// stand-in the system reads or writes, in the order it must run.
namespace Esquema {

// The DDL files, in order, as SQLite text.
QStringList ScriptsDDL();

// Creates the tables in an open, empty SQLite connection, in one
// transaction. False with the reason in the connection's error list.
bool CrearTablas(clsConexionBD& conexion);

// Creates a new database file at ruta with the schema and, when
// conDatosDemo, the demo data. Refuses to touch an existing file. On failure
// no file is left behind and *error says why in Spanish.
bool CrearBaseDatos(const QString& ruta, bool conDatosDemo, QString* error);

// The embedded database of this installation: cierrecaja.db in the data
// folder, created with the demo data the first time.
QString RutaBaseEmbebida();
// The statistics database of the embedded installation (settings shared by
// the suite), created beside it without demo data.
QString RutaBaseEstadisticas();
bool AsegurarBaseEmbebida(QString* error);

}  // namespace Esquema
