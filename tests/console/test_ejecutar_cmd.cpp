// "Enviar Información": the data folder's Timer.cmd run and awaited with
// the window's events running, and the reasons a run fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "Dialogos.h"
#include "EjecutarCmd.h"

namespace {

// The data folder of the test's own.
class EnviarInformacionPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        m_antes = qgetenv("CIERRECAJA_HOME");
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // whether it was set is kept apart for TearDown.
        m_estaba = qEnvironmentVariableIsSet("CIERRECAJA_HOME");
        qputenv("CIERRECAJA_HOME", datos.path().toUtf8());
    }
    void TearDown() override {
        if (m_estaba) qputenv("CIERRECAJA_HOME", m_antes);
        else qunsetenv("CIERRECAJA_HOME");
    }

    // The file is closed before it can be run because Linux refuses to execute one still open for
    // writing. setPermissions replaces the whole mode, so with ejecutable false the owner has no
    // execute bit.
    QString script(const QString& carpeta, const QString& nombre, const QByteArray& texto, bool ejecutable = true) {
        const QString ruta = QDir(carpeta).filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (ejecutable) p |= QFile::ExeOwner;
        f.setPermissions(p);
        return ruta;
    }

    QTemporaryDir datos;
    GuionDialogos dialogos;

private:
    QByteArray m_antes;
    bool m_estaba = false;
};

TEST_F(EnviarInformacionPrueba, ReturnsOnlyOnceTheScriptHasEndedWithTheCommandsOff) {
    // The script waits for a file that only the window's events make, so
    // the call returning proves both the wait and the events running in it.
    script(datos.path(), QStringLiteral("TIMER.CMD"),
           "#!/bin/sh\nwhile [ ! -e sigue ]; do sleep 0.02; done\necho fin > hecho\n");
    QPushButton comando;
    QList<bool> estados;
    // The timer can fire only if EnviarInformacion runs the event loop, since nothing else here
    // does. The lambda's references stay valid because the locals outlive that call.
    QTimer::singleShot(50, [&] {
        estados << comando.isEnabled();
        QFile f(QDir(datos.path()).filePath(QStringLiteral("sigue")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    });
    EnviarInformacion([&](bool activos) { comando.setEnabled(activos); });
    // The script writes hecho last and by a relative name, so finding it here also shows that its
    // working folder was the data folder.
    EXPECT_TRUE(QFile::exists(QDir(datos.path()).filePath(QStringLiteral("hecho"))));
    // Exactly one false: the timer fired once, while the callback had the button off.
    EXPECT_EQ(estados, QList<bool>{false});
    EXPECT_TRUE(comando.isEnabled());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(EnviarInformacionPrueba, EachFailureShowsItsReason) {
    const struct {
        const char* caso;
        const char* nombre;  // nullptr: no script
        // The last case splits its literal in two because E is a hexadecimal digit and would
        // otherwise be read as part of the \x7f escape.
        const char* texto;
        bool ejecutable;
        const char* mensaje;
        const char* titulo;
    } casos[] = {
        {"missing", nullptr, "", true, kFaltaTimer, "Aviso"},
        {"not executable", "Timer.cmd", "#!/bin/sh\nexit 0\n", false, "Acceso denegado", ""},
        {"exits with 3", "timer.cmd", "#!/bin/sh\nexit 3\n", true, "El proceso terminó con el código 3", ""},
        {"cannot start", "Timer.cmd", "\x7f" "ELF garbage", true, "Error desconocido", ""},
    };
    for (const auto& c : casos) {
        // Each case starts from an empty folder at the path CIERRECAJA_HOME names. Otherwise the
        // second case's Timer.cmd would still stand beside the third's timer.cmd on a
        // case-sensitive file system.
        QDir(datos.path()).removeRecursively();
        QDir().mkpath(datos.path());
        if (c.nombre) script(datos.path(), QString::fromLatin1(c.nombre), c.texto, c.ejecutable);
        dialogos->mensajes.clear();
        EnviarInformacion();
        // Fatal, because the next lines index the first message.
        ASSERT_EQ(dialogos->mensajes.size(), 1) << c.caso;
        EXPECT_EQ(dialogos->mensajes[0].texto, QString::fromUtf8(c.mensaje)) << c.caso;
        EXPECT_EQ(dialogos->mensajes[0].titulo, QString::fromUtf8(c.titulo)) << c.caso;
    }
}

TEST_F(EnviarInformacionPrueba, OnlyTheDataFoldersScriptRuns) {
    // One in the working folder is never taken.
    QTemporaryDir trabajo;
    script(trabajo.path(), QStringLiteral("Timer.cmd"), "#!/bin/sh\necho x > corrio\n");
    const QString antes = QDir::currentPath();
    // The working folder belongs to the whole process, so it is put back before the assertions,
    // which may leave the test early.
    QDir::setCurrent(trabajo.path());
    EnviarInformacion();
    QDir::setCurrent(antes);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, QString::fromUtf8(kFaltaTimer));
    EXPECT_FALSE(QFile::exists(QDir(trabajo.path()).filePath(QStringLiteral("corrio"))));
}

TEST(EjecutarCmd, LeavesTheErrorTextAloneOnSuccess) {
    QTemporaryDir d;
    const QString ruta = d.filePath(QStringLiteral("ok.sh"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A mark that shows any write on success; the second call below then replaces it in the same
    // variable.
    QString error = QStringLiteral("antes");
    EXPECT_TRUE(EjecutarCmd(ruta, error));
    EXPECT_EQ(error, QStringLiteral("antes"));
    EXPECT_FALSE(EjecutarCmd(d.filePath(QStringLiteral("no existe")), error));
    EXPECT_EQ(error, QStringLiteral("Archivo no encontrado"));
}

}  // namespace
