#pragma once
// A scripted prompt form that, each time something is shown, tries to take
// the database's write lock from a connection of its own (another desk that
// waits only briefly) and records whether it could: a prompt shown while a
// transaction holds the database would keep every other desk waiting.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "Dialogos.h"

namespace prueba {

class DialogosConBloqueo : public DialogosGuion {
public:
    explicit DialogosConBloqueo(const QString& ruta) : m_nombre(QStringLiteral("otra_caja_%1").arg(quintptr(this))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
        db.setDatabaseName(ruta);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=50"));
        db.open();
    }
    ~DialogosConBloqueo() override {
        QSqlDatabase::database(m_nombre).close();
        QSqlDatabase::removeDatabase(m_nombre);
    }

    // One entry per prompt: true when the other desk could write meanwhile.
    QList<bool> libre;
    bool todosLibres() const { return !libre.contains(false); }

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        probar();
        return DialogosGuion::MsgBox(texto, estilo, titulo);
    }
    std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString& porDefecto) override {
        probar();
        return DialogosGuion::InputBox(texto, titulo, porDefecto);
    }
    QString ElegirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta,
                          bool paraGuardar) override {
        probar();
        return DialogosGuion::ElegirArchivo(titulo, filtro, carpeta, paraGuardar);
    }
    QString ElegirCarpeta(const QString& titulo) override {
        probar();
        return DialogosGuion::ElegirCarpeta(titulo);
    }

    void probar() {
        QSqlQuery q(QSqlDatabase::database(m_nombre));
        const bool ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (ok) q.exec(QStringLiteral("ROLLBACK"));
        libre << ok;
    }

private:
    QString m_nombre;
};

}  // namespace prueba
