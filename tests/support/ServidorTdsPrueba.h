#pragma once
#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A loopback SQL Server for the ODBC road: servidor_tds.py (beside this
// file), run by Debian's python3 on a free port of 127.0.0.1, with a driver
// set-up of its own (odbcinst.ini naming FreeTDS's ODBC driver by its path,
// and an empty freetds.conf) so the program's own connection text reaches it
// through unixODBC, FreeTDS and Qt's ODBC driver whatever the machine has
// configured. Every language batch, RPC and attention (a cancel) it receives
// is in Registro(), in order; Control() tells it which statements fail and
// what the tables hold.
class ServidorTdsPrueba {
public:
    struct Pedido {
        int conexion = 0;
        QString tipo;   // "login", "batch", "attention" or the procedure's name (sp_executesql, sp_cursoropen, ...)
        QString texto;  // the statement it carries
    };

    ServidorTdsPrueba() {
        escribir(QStringLiteral("odbcinst.ini"),
                 QStringLiteral("[FreeTDS]\nDescription = FreeTDS\nDriver = %1\n").arg(CIERRECAJA_DRIVER_TDS).toUtf8());
        escribir(QStringLiteral("odbc.ini"), {});
        escribir(QStringLiteral("freetds.conf"), "[global]\n");
        escribir(QStringLiteral("control.json"), "{}");
        const char* nombres[] = {"ODBCSYSINI", "ODBCINI", "FREETDSCONF"};
        for (int i = 0; i < 3; ++i) m_antes[i] = qgetenv(nombres[i]);
        qputenv("ODBCSYSINI", m_carpeta.path().toUtf8());
        qputenv("ODBCINI", m_carpeta.filePath(QStringLiteral("odbc.ini")).toUtf8());
        qputenv("FREETDSCONF", m_carpeta.filePath(QStringLiteral("freetds.conf")).toUtf8());
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proceso.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(CIERRECAJA_SERVIDOR_TDS), m_carpeta.filePath(QStringLiteral("registro.jsonl")),
                         m_carpeta.filePath(QStringLiteral("control.json"))});
        // The port is the first line it prints once it listens.
        while (m_puerto == 0 && m_proceso.waitForReadyRead(30000))
            if (m_proceso.canReadLine()) m_puerto = m_proceso.readLine().trimmed().toInt();
    }
    ~ServidorTdsPrueba() {
        m_proceso.kill();
        m_proceso.waitForFinished(5000);
        const char* nombres[] = {"ODBCSYSINI", "ODBCINI", "FREETDSCONF"};
        for (int i = 0; i < 3; ++i) {
            if (m_antes[i].isNull()) qunsetenv(nombres[i]);
            else qputenv(nombres[i], m_antes[i]);
        }
    }

    int Puerto() const { return m_puerto; }
    void Control(const QJsonObject& control) { escribir(QStringLiteral("control.json"), QJsonDocument(control).toJson()); }

    QList<Pedido> Registro() const {
        QList<Pedido> lista;
        QFile f(m_carpeta.filePath(QStringLiteral("registro.jsonl")));
        if (!f.open(QIODevice::ReadOnly)) return lista;
        for (const QByteArray& linea : f.readAll().split('\n')) {
            if (linea.trimmed().isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(linea).object();
            lista.append({o.value("conn").toInt(), o.value("kind").toString(), o.value("text").toString()});
        }
        return lista;
    }

private:
    void escribir(const QString& nombre, const QByteArray& datos) {
        QFile f(m_carpeta.filePath(nombre));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(datos);
    }

    QTemporaryDir m_carpeta;
    QProcess m_proceso;
    int m_puerto = 0;
    QByteArray m_antes[3];
};
