#pragma once
// The program in a process of its own (programa_hijo), on a data folder of
// the test's, with a temporary folder of its own.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace prueba {

struct Fin {
    QProcess::ExitStatus estado = QProcess::CrashExit;
    int codigo = -1;
    QString salida;
};

// The environment of the program on the data folder `datos`: offscreen,
// unless `pantalla` (an X display's environment) is given.
inline QProcessEnvironment EntornoPrograma(const QString& datos,
                                           const QProcessEnvironment& pantalla = QProcessEnvironment()) {
    QProcessEnvironment entorno = pantalla.isEmpty() ? QProcessEnvironment::systemEnvironment() : pantalla;
    entorno.insert("CIERRECAJA_HOME", datos);
    entorno.insert("TEMP", QDir(datos).filePath("temp"));
    if (pantalla.isEmpty()) entorno.insert("QT_QPA_PLATFORM", "offscreen");
    entorno.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QDir(datos).mkpath("temp");
    return entorno;
}

// Starts the program; the caller reads what it says as it goes.
inline void IniciarPrograma(QProcess& p, const QString& datos, const QString& comoTermina,
                            const QStringList& parametros = {},
                            const QProcessEnvironment& pantalla = QProcessEnvironment()) {
    p.setProcessEnvironment(EntornoPrograma(datos, pantalla));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(PROGRAMA_HIJO, QStringList{comoTermina} + parametros);
}

// Waits for the program's end: how it ended and what it said (`dicho`: what
// was read from it before).
inline Fin EsperarFin(QProcess& p, const QString& dicho = {}) {
    Fin fin;
    fin.salida = dicho;
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        fin.salida += "(no terminó) ";
    }
    fin.estado = p.exitStatus();
    fin.codigo = p.exitCode();
    fin.salida += QString::fromLocal8Bit(p.readAll());
    return fin;
}

// The program from start to end.
inline Fin Correr(const QString& datos, const QString& comoTermina, const QStringList& parametros = {},
                  const QProcessEnvironment& pantalla = QProcessEnvironment()) {
    QProcess p;
    IniciarPrograma(p, datos, comoTermina, parametros, pantalla);
    return EsperarFin(p);
}

}  // namespace prueba
