#pragma once
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ArchivoIniSuite.h"
#include "ProgramaSuitePrueba.h"
#include "ModLanzador.h"
#include "clsArchivoIni.h"

// The transfer program "Pendar" of the suite, stood in for by a program
// that records its argument (prueba::SuitePrueba).
class PendarSustituto {
public:
    PendarSustituto() { m_suite.Sustituir(QStringLiteral("Pendar")); }

    // The "@ParametroAdicional" the program received; nothing when it did not
    // run within the limit.
    std::optional<QString> parametro(int limiteMs = 20000) {
        const auto a = m_suite.Argumento(QStringLiteral("Pendar"), limiteMs);
        if (!a) return std::nullopt;
        m_argumento = *a;
        return prueba::ParametroAdicionalDe(*a);
    }
    // The whole parameter string of the start parametro() read.
    const QString& Argumento() const { return m_argumento; }

private:
    prueba::SuitePrueba m_suite;
    QString m_argumento;
};

// The transfer program "Pendar" stood in for by a python script that logs
// each of its starts: one line with its "@ParametroAdicional", a tab and
// what the database file `base` answers to `consulta` (first column of the
// first row) at that start. The script reads the file from its own process,
// so it sees only what was committed when it started.
//
// QProcess::startDetached leaves the started program an orphan; this
// process is made the subreaper of its orphans, so every program started so
// far is a child of it and Inicios() waits for each of them to end (by its
// process, not a clock) before reading the log.
class PendarConRegistro {
public:
    PendarConRegistro(const QString& base, const QString& consulta) {
        m_homeAntes = qgetenv("CIERRECAJA_HOME");
        qputenv("CIERRECAJA_HOME", m_carpeta.path().toUtf8());
        m_ini = m_carpeta.filePath(QStringLiteral("vxcfg00.ini"));
        const QString& ini = m_ini;
        EstablecerArchivoIniSuite(ini);
        m_registro = m_carpeta.filePath(QStringLiteral("inicios.log"));
        // The name is the process's name too: Inicios() knows its programs by it.
        const QString script = m_carpeta.filePath(QString::fromLatin1(kNombre));
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("script");
        const auto literal = [](const QString& t) {
            return "'" + t.toUtf8().replace('\\', "\\\\").replace('\'', "\\'") + "'";
        };
        f.write("#!/usr/bin/python3\n"
                "import re, sqlite3, sys\n"
                "def vxci(a, b):\n"
                "    a, b = a.rstrip(' ').upper(), b.rstrip(' ').upper()\n"
                "    return (a > b) - (a < b)\n"
                "arg = sys.argv[1] if len(sys.argv) > 1 else ''\n"
                "m = re.search(r'@ParametroAdicional=([^;]*);', arg)\n"
                "con = sqlite3.connect(" + literal(base) + ", timeout=60)\n"
                "con.create_collation('VXCI', vxci)\n"
                "fila = con.execute(" + literal(consulta) + ").fetchone()\n"
                "con.close()\n"
                "with open(" + literal(m_registro) + ", 'a') as log:\n"
                "    log.write((m.group(1) if m else arg) + '\\t' + str(fila[0] if fila else '') + '\\n')\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        clsArchivoIni::GrabarIni(ini, kSeccionProgramasSuite, QStringLiteral("Pendar"), script);
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    ~PendarConRegistro() {
        Inicios();
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        EstablecerArchivoIniSuite({});
        qputenv("CIERRECAJA_HOME", m_homeAntes);
    }

    // The suite INI file that names the stand-in: another process of the
    // test starts it through this file too.
    QString Ini() const { return m_ini; }

    // The starts logged since the last call, each "parameter\tanswer", once
    // every program started so far has ended.
    QStringList Inicios() {
        for (pid_t pid : programas()) {
            int estado = 0;
            while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
            }
        }
        QFile f(m_registro);
        QStringList lineas;
        if (f.open(QIODevice::ReadOnly)) {
            lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            f.close();
            f.remove();
        }
        return lineas;
    }

private:
    static constexpr const char* kNombre = "Pendar";

    // This process's children (the programs it adopted among them) whose
    // name is the stand-in's, ended or not: "pid (name) state ppid ..." of
    // /proc/<pid>/stat.
    static QList<pid_t> programas() {
        QList<pid_t> r;
        const QByteArray nombre = QByteArray(" (") + kNombre + ") ";
        const QByteArray padre = ' ' + QByteArray::number(::getpid()) + ' ';
        for (const QString& entrada : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool numero = false;
            const pid_t pid = entrada.toInt(&numero);
            if (!numero) continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray linea = stat.readAll();
            const int fin = linea.indexOf(nombre);
            // After the name: the state and the parent's id.
            if (fin > 0 && linea.mid(fin + nombre.size() + 1).startsWith(padre)) r << pid;
        }
        return r;
    }

    QTemporaryDir m_carpeta;
    QByteArray m_homeAntes;
    QString m_ini;
    QString m_registro;
};
