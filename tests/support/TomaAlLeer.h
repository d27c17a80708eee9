#pragma once
// Another program that takes the database whole just as the main connection
// sends a given statement: a held database met in the middle of a command,
// at the one read a test is about.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>

#include "clsConexionBD.h"
#include "DialectoSQL.h"
#include "DialectoSQLPruebas.h"
#include "EsperaInicio.h"
#include "EstadoEjecucion.h"

namespace prueba {

// A dialect that tells of every statement before it is sent.
class DialectoQueAvisa : public DialectoSqlite {
public:
    explicit DialectoQueAvisa(std::function<void(const QString&)> alEnviar) : m_alEnviar(std::move(alEnviar)) {}
    QString AdaptarSQL(const QString& sql) const override {
        m_alEnviar(sql);
        return DialectoSqlite::AdaptarSQL(sql);
    }

private:
    std::function<void(const QString&)> m_alEnviar;
};

// Another program that takes the whole database (BEGIN EXCLUSIVE) the
// first time, once armed, a statement holding `lectura` (or one `cuando`
// picks) is sent on the main connection (reopened on `ruta` for it), and keeps it until Soltar. Lock
// waits run on the test's own clock, so a whole wait takes no time.
class TomaAlLeer {
public:
    TomaAlLeer(const QString& ruta, const QString& lectura)
        : TomaAlLeer(ruta, [lectura](const QString& sql) { return sql.contains(lectura); }) {}
    // Takes it at the first statement `cuando` answers true for, once armed
    // (`cuando` is asked of every statement sent while armed).
    TomaAlLeer(const QString& ruta, std::function<bool(const QString&)> cuando) : m_estado(std::make_shared<Estado>()) {
        m_estado->nombre = QStringLiteral("otro_programa_%1").arg(quintptr(this));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_estado->nombre);
        db.setDatabaseName(ruta);
        db.open();
        EsperaInicioPruebas::EstablecerReloj([this] { return m_ahora; });
        EsperaInicioPruebas::EstablecerPausa([this](int ms) { m_ahora += ms; });
        // The connection keeps its dialect after this goes: the dialect
        // shares only the state, which is then never armed again.
        std::shared_ptr<Estado> estado = m_estado;
        DialectoSQLPruebas::EstablecerFabrica([estado, cuando](DialectoSQL::Motor motor) -> std::unique_ptr<DialectoSQL> {
            if (motor != DialectoSQL::Motor::Sqlite) return nullptr;
            return std::make_unique<DialectoQueAvisa>([estado, cuando](const QString& sql) {
                if (!estado->armada || estado->tomada || !cuando(sql)) return;
                QSqlQuery q(QSqlDatabase::database(estado->nombre));
                estado->tomada = q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
                estado->tomo = estado->tomada;
                estado->armada = false;
            });
        });
        clsConexionBD& cn = gConexion();
        cn.Cerrar();
        cn.ServidorConexion = QStringLiteral("SQLITE");
        cn.BaseConexion = ruta;
        abierta = cn.OpenServerADODB(false, 1, {}, false);
        DialectoSQLPruebas::EstablecerFabrica({});
    }
    ~TomaAlLeer() {
        Soltar();
        m_estado->armada = false;
        QSqlDatabase::database(m_estado->nombre).close();
        QSqlDatabase::removeDatabase(m_estado->nombre);
        EsperaInicioPruebas::EstablecerReloj(nullptr);
        EsperaInicioPruebas::EstablecerPausa(nullptr);
    }
    TomaAlLeer(const TomaAlLeer&) = delete;
    TomaAlLeer& operator=(const TomaAlLeer&) = delete;

    void Armar() {
        m_estado->armada = true;
        m_estado->tomo = false;
    }
    // Whether it took the database since it was armed.
    bool Tomo() const { return m_estado->tomo; }
    void Soltar() {
        if (!m_estado->tomada) return;
        QSqlQuery q(QSqlDatabase::database(m_estado->nombre));
        q.exec(QStringLiteral("ROLLBACK"));
        m_estado->tomada = false;
    }
    bool abierta = false;  // the main connection reopened

private:
    struct Estado {
        QString nombre;
        bool armada = false;
        bool tomada = false;
        bool tomo = false;
    };
    std::shared_ptr<Estado> m_estado;
    qint64 m_ahora = 0;
};

}  // namespace prueba
