// The loadable SQLite extension "vxci": the collation VXCI every text column
// of the embedded schema declares, SQL Server's LIKE and the vx_ date
// functions, registered by the same code the program uses, so the sqlite3
// shell or an SQLite browser can read and repair the database:
//   sqlite3 cierrecaja.db -cmd ".load /path/to/vxci"
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <QString>

#include "SqliteFunciones.h"

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** mensajeError,
                                                                            const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    QString error;
    if (!SqliteFunciones::Registrar(db, SqliteFunciones::kColacion, &error)) {
        if (mensajeError) *mensajeError = sqlite3_mprintf("%s", error.toUtf8().constData());
        return SQLITE_ERROR;
    }
    // As on the program's connections: automatic indexes on VXCI columns can
    // make a join miss rows whose code is padded on one side only.
    return sqlite3_exec(db, "PRAGMA automatic_index = OFF", nullptr, nullptr, mensajeError);
}
