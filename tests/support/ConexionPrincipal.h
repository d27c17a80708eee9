#pragma once
// The main connection of a window or console test on a scratch file, with
// the program's state fresh before it opens and after it closes.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include "BaseTemporal.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "clsConexionBD.h"

namespace prueba {

// A desk of box 1 of business unit 1 that shows two decimals, its settings
// read afresh at their next use.
inline void PuestoDeCaja1() {
    gCacheCfg() = CacheConfiguracion{};
    gCacheCfgCargada() = false;
    Estado().gUNegocio = QStringLiteral("   1");
    Estado().gCantidadDecimales = QStringLiteral("2");
    Estado().gCaja = QStringLiteral("1");
}

// The main connection opened on the SQLite file `ruta`; when it cannot be,
// the manager's reason.
inline ::testing::AssertionResult AbrirPrincipal(const QString& ruta) {
    clsConexionBD& cn = gConexion();
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = ruta;
    if (cn.OpenServerADODB(false, 1, {}, false)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cn.UltimoError().descripcion.toStdString();
}

// Runs `sql` on the scratch database's own connection; a statement that
// fails fails the test, named with the engine's reason.
inline void Ejecutar(BaseTemporal& base, const QString& sql) {
    QSqlQuery q(base.cn().BaseDatos());
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
}

// The demo shop's scratch database (or, `conDemo` false, one made without
// the demo) as the main connection, prompts scripted.
class PrincipalDemo : public ::testing::Test {
protected:
    explicit PrincipalDemo(bool conDemo = true) : base(conDemo) {}
    void SetUp() override {
        ReiniciarEstado();
        ASSERT_TRUE(AbrirPrincipal(base.ruta()));
    }
    void TearDown() override {
        gConexion().Cerrar();
        ReiniciarEstado();
    }

    BaseTemporal base;
    GuionDialogos dialogos;
};

}  // namespace prueba
