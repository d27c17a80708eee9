#pragma once
// The run-time state of a desk of the demo shop: CAJERO1 on box 1 of unit 1,
// two decimals, the settings read afresh, and `usuarioPc` as the
// workstation's user; `cn` opened on the SQLite file `ruta`.
#include <QString>

#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace prueba {

inline void PrepararPuestoDemo(const QString& usuarioPc) {
    gCacheCfg() = CacheConfiguracion{};
    gCacheCfgCargada() = false;
    Estado().gUNegocio = QStringLiteral("   1");
    Estado().gCantidadDecimales = QStringLiteral("2");
    Estado().gCaja = QStringLiteral("1");
    Estado().gUsuario = QStringLiteral("CAJERO1");
    clsFunciones::EstablecerUsuario(usuarioPc);
}

inline bool AbrirSqlite(clsConexionBD& cn, const QString& ruta) {
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = ruta;
    return cn.OpenServerADODB(false, 1, {}, false);
}

}  // namespace prueba
