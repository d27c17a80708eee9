#pragma once
// Stand-ins for the suite's programs (the transfer program, the entry
// program, the article master), registered in [ProgramasSuite] of a suite
// INI file of the test's own, with a data folder of its own.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchivoIniSuite.h"
#include "ModLanzador.h"
#include "clsArchivoIni.h"

namespace prueba {

// A stand-in for one of the suite's programs: a shell script that writes the
// number of its arguments and each argument, separated by \x1f, into a named
// pipe the test reads. Reading the pipe waits for the program itself, not
// for a clock.
class Sustituto {
public:
    Sustituto(const QString& carpeta, const QString& nombre) : m_ruta(QDir(carpeta).filePath(nombre)) {
        m_fifo = m_ruta + QStringLiteral(".fifo");
        if (mkfifo(QFile::encodeName(m_fifo).constData(), 0600) != 0) throw std::runtime_error("mkfifo");
        m_fd = ::open(QFile::encodeName(m_fifo).constData(), O_RDONLY | O_NONBLOCK);
        QFile f(m_ruta);
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("script");
        f.write("#!/bin/sh\n{ printf '%s' \"$#\"; for a in \"$@\"; do printf '\\037%s' \"$a\"; done; } > '" +
                QFile::encodeName(m_fifo) + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~Sustituto() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Sustituto(const Sustituto&) = delete;
    Sustituto& operator=(const Sustituto&) = delete;
    QString ruta() const { return m_ruta; }

    // The program has written (or ended): argumentos() reads at once. A test
    // whose start needs the event loop waits on this while the loop runs.
    bool listo() const {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // The arguments of the program's next start; nothing when it did not
    // run within the limit.
    std::optional<QStringList> argumentos(int limiteMs = 20000) {
        QByteArray leido;
        QDeadlineTimer limite(limiteMs);
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, int(limite.remainingTime())) <= 0) return std::nullopt;
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) leido.append(buf, n);
            else if (n == 0) break;  // the program closed the pipe
        }
        // Open again, so that the next start is waited for rather than seen
        // as the end of this one.
        ::close(m_fd);
        m_fd = ::open(QFile::encodeName(m_fifo).constData(), O_RDONLY | O_NONBLOCK);
        return QString::fromLocal8Bit(leido).split(QChar(0x1f)).mid(1);
    }

private:
    QString m_ruta;
    QString m_fifo;
    int m_fd = -1;
};

// A data folder and a suite INI file of the test's own, where stand-ins of
// the suite's programs are registered under [ProgramasSuite]. The data
// folder and the suite INI file are put back when the suite goes.
class SuitePrueba {
public:
    SuitePrueba() {
        m_homeAntes = qgetenv("CIERRECAJA_HOME");
        qputenv("CIERRECAJA_HOME", m_carpeta.path().toUtf8());
        EstablecerArchivoIniSuite(Ini());
    }
    ~SuitePrueba() {
        m_programas.clear();
        EstablecerArchivoIniSuite({});
        qputenv("CIERRECAJA_HOME", m_homeAntes);
    }
    SuitePrueba(const SuitePrueba&) = delete;
    SuitePrueba& operator=(const SuitePrueba&) = delete;

    QString Ini() const { return m_carpeta.filePath(QStringLiteral("vxcfg00.ini")); }

    // Puts a stand-in where the suite INI file names the program `nombre`.
    Sustituto& Sustituir(const QString& nombre) {
        auto p = std::make_shared<Sustituto>(m_carpeta.path(), QStringLiteral("sustituto_") + nombre);
        clsArchivoIni::GrabarIni(Ini(), kSeccionProgramasSuite, nombre, p->ruta());
        m_programas.insert(nombre, p);
        return *p;
    }

    bool Listo(const QString& nombre) const {
        const auto p = m_programas.value(nombre);
        return p && p->listo();
    }

    // The one argument of the program's next start (its command's rest and
    // the parameter string); nothing when it did not run within the limit.
    std::optional<QString> Argumento(const QString& nombre, int limiteMs = 20000) {
        const auto p = m_programas.value(nombre);
        if (!p) return std::nullopt;
        const auto a = p->argumentos(limiteMs);
        if (!a) return std::nullopt;
        return a->join(QChar(0x1f));
    }

private:
    QTemporaryDir m_carpeta;
    QByteArray m_homeAntes;
    QHash<QString, std::shared_ptr<Sustituto>> m_programas;
};

// The "@ParametroAdicional" value of a parameter string; the whole text
// when it holds none.
inline QString ParametroAdicionalDe(const QString& argumento) {
    const auto m = QRegularExpression(QStringLiteral("@ParametroAdicional=([^;]*);")).match(argumento);
    return m.hasMatch() ? m.captured(1) : argumento;
}

// The value of `clave` ("@Caja", "@idarticulo") in a parameter string: the
// text after "=" up to the next ";", as it was sent; nothing when missing.
inline std::optional<QString> ValorDe(const QString& argumento, const QString& clave) {
    const auto m = QRegularExpression(QRegularExpression::escape(clave) + QStringLiteral(" *=([^;]*);"),
                                      QRegularExpression::CaseInsensitiveOption)
                       .match(argumento);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1);
}

}  // namespace prueba
