#pragma once
// Shared set-up of the tests of the configuration store, the formatting
// routines, the statement builder and the batch runner.
#include <QByteArray>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "BaseTemporal.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "ModSentencias.h"

namespace prueba {

// Points "temp"/"tmp" (where CVERR.LOG goes) at a scratch folder, and puts
// the variables back afterwards.
class TemporalPropio {
public:
    TemporalPropio() {
        for (const char* n : {"temp", "TEMP", "tmp", "TMP"})
            m_antes.append({n, qgetenv(n), qEnvironmentVariableIsSet(n)});
        for (const char* n : {"temp", "TEMP", "tmp", "TMP"}) qunsetenv(n);
        qputenv("temp", m_carpeta.path().toUtf8());
        qputenv("tmp", m_carpeta.path().toUtf8());
    }
    ~TemporalPropio() {
        for (const auto& v : m_antes) {
            if (v.estaba) qputenv(v.nombre, v.valor);
            else qunsetenv(v.nombre);
        }
    }
    QString ruta(const QString& archivo) const { return m_carpeta.filePath(archivo); }

private:
    struct Var {
        const char* nombre;
        QByteArray valor;
        bool estaba;
    };
    QTemporaryDir m_carpeta;
    QList<Var> m_antes;
};

inline void AbrirSqlite(clsConexionBD& cn, const QString& ruta) {
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = ruta;
    if (!cn.OpenServerADODB(false, 1, {}, false))
        throw std::runtime_error(cn.UltimoError().descripcion.toStdString());
}

inline void ReiniciarModulos() {
    ReiniciarEstado();
    gCacheCfg() = CacheConfiguracion{};
    gCacheCfgCargada() = false;
    ProgramasConCacheCfg().clear();
    gCamposSQL().clear();
}

// A fresh run-time state whose main connection is open on a scratch
// database made from the embedded schema (without the demo data, so the
// tests own every row). With abrirPrincipal false the main connection stays
// closed and writes its literals in SQL Server's dialect.
class EstadoConBase {
public:
    explicit EstadoConBase(bool abrirPrincipal = true) : base(false) {
        ReiniciarModulos();
        if (abrirPrincipal) AbrirSqlite(gConexion(), base.ruta());
    }
    ~EstadoConBase() { ReiniciarModulos(); }
    EstadoConBase(const EstadoConBase&) = delete;
    EstadoConBase& operator=(const EstadoConBase&) = delete;

    // Runs SQLite text on the test's own connection; fails the test on error.
    void sql(const QString& texto) {
        QSqlQuery q(base.cn().BaseDatos());
        if (!q.exec(texto)) throw std::runtime_error((texto + " -> " + q.lastError().text()).toStdString());
    }

    TemporalPropio temporal;
    BaseTemporal base;
};

}  // namespace prueba
