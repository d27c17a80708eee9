#pragma once
// An X display of a test's own (Xvfb, at 1024x768) with a window manager on
// it (openbox, icewm or metacity); both go with the object. With
// `repiteTeclas` the server repeats a held key as a desktop does: after
// 660 ms, every 40 ms.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PantallaConGestor {
public:
    explicit PantallaConGestor(const QString& gestor = QStringLiteral("openbox"), bool repiteTeclas = false) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString programa = QStandardPaths::findExecutable(gestor);
        if (xvfb.isEmpty() || programa.isEmpty()) {
            error = QStringLiteral("Xvfb o %1 no están instalados: scripts/deps.sh los instala").arg(gestor);
            return;
        }
        // Xvfb picks a free display and writes its number once it takes clients.
        QStringList opciones = {QStringLiteral("-displayfd"), QStringLiteral("1"),           QStringLiteral("-screen"),
                                QStringLiteral("0"),          QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp")};
        if (repiteTeclas)
            opciones << QStringLiteral("-ardelay") << QStringLiteral("660") << QStringLiteral("-arinterval")
                     << QStringLiteral("40");
        m_xvfb.start(xvfb, opciones);
        while (!m_xvfb.canReadLine() && m_xvfb.waitForReadyRead(20000)) {
        }
        bool ok = false;
        const int numero = m_xvfb.readLine().trimmed().toInt(&ok);
        if (!ok) {
            error = QStringLiteral("Xvfb no dio su pantalla: ") + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
            return;
        }
        display = QStringLiteral(":%1").arg(numero);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), display);
        // The window manager's settings and session files stay out of the
        // user's home.
        entorno.insert(QStringLiteral("HOME"), m_casa.path());
        entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), m_casa.filePath(QStringLiteral(".config")));
        entorno.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_gestor.setProcessEnvironment(entorno);
        QStringList argumentos;
        if (gestor == QLatin1String("openbox")) argumentos = {QStringLiteral("--sm-disable")};
        // Xvfb has no GL for a compositor.
        else if (gestor == QLatin1String("metacity"))
            argumentos = {QStringLiteral("--sm-disable"), QStringLiteral("--no-composite")};
        m_gestor.start(programa, argumentos);
        if (!m_gestor.waitForStarted(20000)) error = gestor + QStringLiteral(" no arrancó");
    }
    ~PantallaConGestor() {
        for (QProcess* p : {&m_gestor, &m_xvfb}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(10000)) p->kill();
            p->waitForFinished(10000);
        }
    }
    PantallaConGestor(const PantallaConGestor&) = delete;
    PantallaConGestor& operator=(const PantallaConGestor&) = delete;

    // The environment of a program run on this display through Qt's X platform.
    QProcessEnvironment Entorno() const {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), display);
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return entorno;
    }

    QString display;
    QString error;

private:
    QTemporaryDir m_casa;
    QProcess m_xvfb;
    QProcess m_gestor;
};
