#pragma once
// Another program holding a SQLite file whole: Debian's python3 with its
// sqlite3 module in BEGIN EXCLUSIVE, until the test tells it to let go (a
// line on its input), never on a timer of its own.
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace prueba {

class BaseTomada {
public:
    explicit BaseTomada(const QString& ruta) {
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proceso.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"), QStringLiteral("import sqlite3, sys\n"
                                                              "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                                              "c.execute('BEGIN EXCLUSIVE')\n"
                                                              "print('tomada', flush=True)\n"
                                                              "sys.stdin.readline()\n"
                                                              "c.execute('ROLLBACK')\n"
                                                              "print('soltada', flush=True)\n"),
                         ruta});
        tomada = esperar("tomada");
    }
    ~BaseTomada() {
        Soltar();
        m_proceso.closeWriteChannel();
        if (!m_proceso.waitForFinished(30000)) m_proceso.kill();
    }
    BaseTomada(const BaseTomada&) = delete;
    BaseTomada& operator=(const BaseTomada&) = delete;

    // Lets go and returns once the file is free.
    bool Soltar() {
        if (!tomada) return true;
        tomada = false;
        m_proceso.write("\n");
        return esperar("soltada");
    }
    bool tomada = false;

private:
    bool esperar(const QByteArray& linea) {
        while (!m_leido.contains(linea)) {
            if (m_proceso.state() == QProcess::NotRunning || !m_proceso.waitForReadyRead(30000)) return false;
            m_leido += m_proceso.readAllStandardOutput();
        }
        return true;
    }

    QProcess m_proceso;
    QByteArray m_leido;
};

}  // namespace prueba
