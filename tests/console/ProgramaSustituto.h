#pragma once
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchivoIniSuite.h"
#include "ModLanzador.h"
#include "clsArchivoIni.h"

// The transfer program "Pendar" of the suite, stood in for by a shell script
// registered in [ProgramasSuite] of a suite INI file of the test's own. The
// script writes its argument into a named pipe; reading the pipe waits for
// the program itself, not for a clock.
class PendarSustituto {
public:
    PendarSustituto() {
        m_homeAntes = qgetenv("CIERRECAJA_HOME");
        qputenv("CIERRECAJA_HOME", m_carpeta.path().toUtf8());
        const QString ini = m_carpeta.filePath(QStringLiteral("vxcfg00.ini"));
        EstablecerArchivoIniSuite(ini);
        m_fifo = m_carpeta.filePath(QStringLiteral("pendar.fifo"));
        if (mkfifo(QFile::encodeName(m_fifo).constData(), 0600) != 0) throw std::runtime_error("mkfifo");
        m_fd = ::open(QFile::encodeName(m_fifo).constData(), O_RDONLY | O_NONBLOCK);
        const QString script = m_carpeta.filePath(QStringLiteral("pendar.sh"));
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("script");
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(m_fifo) + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        clsArchivoIni::GrabarIni(ini, kSeccionProgramasSuite, QStringLiteral("Pendar"), script);
    }
    ~PendarSustituto() {
        if (m_fd >= 0) ::close(m_fd);
        EstablecerArchivoIniSuite({});
        qputenv("CIERRECAJA_HOME", m_homeAntes);
    }

    // The "@ParametroAdicional" the program received; nothing when it did not
    // run within the limit.
    std::optional<QString> parametro(int limiteMs = 20000) {
        QByteArray leido;
        QDeadlineTimer limite(limiteMs);
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, int(limite.remainingTime())) <= 0) return std::nullopt;
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) leido.append(buf, n);
            else if (n == 0) break;
        }
        ::close(m_fd);
        m_fd = ::open(QFile::encodeName(m_fifo).constData(), O_RDONLY | O_NONBLOCK);
        const auto m = QRegularExpression(QStringLiteral("@ParametroAdicional=([^;]*);")).match(QString::fromLocal8Bit(leido));
        if (!m.hasMatch()) return QString::fromLocal8Bit(leido);
        return m.captured(1);
    }
private:
    QTemporaryDir m_carpeta;
    QByteArray m_homeAntes;
    QString m_fifo;
    int m_fd = -1;
};
