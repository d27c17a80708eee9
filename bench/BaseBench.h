#pragma once
#include <QString>

#include "clsConexionBD.h"

// Opens a connection on the embedded database file a benchmark made.
inline bool AbrirSqlite(clsConexionBD& cn, const QString& ruta) {
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = ruta;
    return cn.OpenServerADODB(false, 1, {}, false);
}
