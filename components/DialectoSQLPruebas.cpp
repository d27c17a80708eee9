#include "DialectoSQLPruebas.h"

#include <QRegularExpression>

namespace {

class DialectoSqlServerRegistrado : public DialectoSqlite {
public:
    explicit DialectoSqlServerRegistrado(std::shared_ptr<QStringList> registro) : m_registro(std::move(registro)) {}

    QString AdaptarSQL(const QString& sql) const override {
        const QString enviado = m_servidor.AdaptarSQL(sql);
        *m_registro << enviado;
        return DialectoSqlite::AdaptarSQL(enSqlite(enviado));
    }
    QString BloqueoLecturaHastaFin() const override { return m_servidor.BloqueoLecturaHastaFin(); }
    QString SqlTomarBloqueoEscritura(const QString& tabla, const QString& columna) const override {
        return m_servidor.SqlTomarBloqueoEscritura(tabla, columna);
    }
    QStringList SqlAbrirSesion(int esperaMs) const override { return m_servidor.SqlAbrirSesion(esperaMs); }
    QString SqlEsperaBloqueo(int milisegundos) const override {
        *m_registro << m_servidor.SqlEsperaBloqueo(milisegundos);
        return DialectoSqlite::SqlEsperaBloqueo(milisegundos);
    }
    QString SqlFilasAfectadas() const override { return m_servidor.SqlFilasAfectadas(); }
    QString SqlIniciarTransaccion(int nivel) const override {
        *m_registro << m_servidor.SqlIniciarTransaccion(nivel);
        return DialectoSqlite::SqlIniciarTransaccion(nivel);
    }
    QString SqlConfirmarTransaccion(int nivel) const override {
        *m_registro << m_servidor.SqlConfirmarTransaccion(nivel);
        return DialectoSqlite::SqlConfirmarTransaccion(nivel);
    }
    QString SqlDeshacerTransaccion() const override {
        *m_registro << m_servidor.SqlDeshacerTransaccion();
        return DialectoSqlite::SqlDeshacerTransaccion();
    }
    QStringList SqlMarca(const QString& nombre) const override {
        *m_registro << m_servidor.SqlMarca(nombre);
        return DialectoSqlite::SqlMarca(nombre);
    }
    QStringList SqlVolverAMarca(const QString& nombre) const override {
        *m_registro << m_servidor.SqlVolverAMarca(nombre);
        return DialectoSqlite::SqlVolverAMarca(nombre);
    }
    QStringList SqlSoltarMarca(const QString& nombre) const override {
        *m_registro << m_servidor.SqlSoltarMarca(nombre);
        return DialectoSqlite::SqlSoltarMarca(nombre);
    }

private:
    // What SQLite runs for a text only SQL Server knows.
    static QString enSqlite(QString sql) {
        static const QRegularExpression sesion(QStringLiteral(R"(^\s*SET\s+(NOCOUNT|XACT_ABORT|DATEFORMAT|LOCK_TIMEOUT)\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression disparadores(
            QStringLiteral(R"(^\s*ALTER\s+TABLE\s+\S+\s+(DISABLE|ENABLE)\s+TRIGGER\s+ALL\s*$)"),
            QRegularExpression::CaseInsensitiveOption);
        if (sesion.match(sql).hasMatch() || disparadores.match(sql).hasMatch()) return QStringLiteral("SELECT 1 WHERE 0");
        if (sql.trimmed().compare(QLatin1String("SELECT @@ROWCOUNT"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("SELECT changes()");
        return sql.replace(DialectoSqlServer().BloqueoLecturaHastaFin(), QStringLiteral(" "));
    }

    std::shared_ptr<QStringList> m_registro;
    DialectoSqlServer m_servidor;
};

}  // namespace

QStringList DialectoSQLPruebas::RegistroSqlServer::Todos() const {
    QStringList todos;
    for (const auto& c : conexiones) todos << *c;
    return todos;
}

void DialectoSQLPruebas::RegistrarSqlServer(RegistroSqlServer* registro) {
    if (!registro) {
        EstablecerFabrica({});
        return;
    }
    EstablecerFabrica([registro](DialectoSQL::Motor motor) -> std::unique_ptr<DialectoSQL> {
        if (motor != DialectoSQL::Motor::Sqlite) return nullptr;
        auto lista = std::make_shared<QStringList>();
        registro->conexiones << lista;
        return std::make_unique<DialectoSqlServerRegistrado>(lista);
    });
}
