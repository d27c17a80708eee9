// A window's own folder under TEMP: made per process, gone with its owner,
// and a crashed run's cleared at the next start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <unistd.h>

#include "CarpetaProceso.h"

namespace {

void escribir(const QString& ruta) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A process id no process has: a program that ran and ended.
qint64 pidTerminado() {
    QProcess p;
    p.start(QStringLiteral("true"), {});
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

TEST(CarpetaProceso, IsNamedAfterTheProcessAndGoesWithItsOwner) {
    QTemporaryDir base;
    QString ruta;
    {
        CarpetaProceso carpeta(base.path(), QStringLiteral("FrmEnviar"));
        ruta = carpeta.Ruta();
        ASSERT_FALSE(ruta.isEmpty()) << carpeta.Error().toStdString();
        EXPECT_EQ(QFileInfo(ruta).absolutePath(), QFileInfo(base.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(ruta).fileName().startsWith(
            QStringLiteral("FrmEnviar_%1_").arg(QCoreApplication::applicationPid())));
        escribir(QDir(ruta).filePath(QStringLiteral("FrmConsCpteVtasDetalle.htm")));
    }
    EXPECT_FALSE(QFileInfo::exists(ruta));
}

TEST(CarpetaProceso, AFolderThatCannotBeMadeSaysWhy) {
    QTemporaryDir base;
    const QString noCarpeta = base.filePath(QStringLiteral("archivo"));
    escribir(noCarpeta);
    CarpetaProceso carpeta(noCarpeta, QStringLiteral("FrmEnviar"));
    EXPECT_TRUE(carpeta.Ruta().isEmpty());
    EXPECT_FALSE(carpeta.Error().isEmpty());
}

// Only the folders of the given windows' ended processes go; a running
// program's (this one, or another on the desk), another account's, the older
// unnumbered name, other names (another window's too), files and links stay,
// and so does what a link leads to.
TEST(CarpetaProceso, AtTheStartOnlyTheFoldersOfEndedProcessesGo) {
    QTemporaryDir base, ajena;
    const QString muerto = QString::number(pidTerminado());
    ASSERT_NE(::kill(pid_t(muerto.toLongLong()), 0), 0) << "the ended process is running again";
    const QString propio = QString::number(QCoreApplication::applicationPid());
    const QString otro = QString::number(::getppid());
    escribir(QDir(ajena.path()).filePath(QStringLiteral("ajeno.txt")));
    // The end of a name this program makes.
    const QString sufijo =
        QFileInfo(CarpetaProceso(ajena.path(), QStringLiteral("FrmEnviar")).Ruta()).fileName().section(QLatin1Char('_'), -1);
    ASSERT_EQ(sufijo.size(), 6);
    struct Caso {
        QString nombre;
        enum { Carpeta, Archivo, Enlace, DeOtraCuenta } tipo;
        bool queda;
    };
    QList<Caso> casos = {
        {QStringLiteral("FrmEnviar_%1_a1B2c3").arg(muerto), Caso::Carpeta, false},
        {QStringLiteral("FrmEnviar_%1_%2").arg(muerto, sufijo), Caso::Carpeta, false},
        {QStringLiteral("FrmConsCpteVtasDetalle_%1_a1B2c3").arg(muerto), Caso::Carpeta, false},
        {QStringLiteral("FrmEnviar_%1_x9Y8z7").arg(propio), Caso::Carpeta, true},
        {QStringLiteral("FrmConsCpteVtasDetalle_%1_x9Y8z7").arg(propio), Caso::Carpeta, true},
        {QStringLiteral("FrmEnviar_%1_Qw3rTy").arg(otro), Caso::Carpeta, true},
        {QStringLiteral("FrmEnviar_a1B2c3"), Caso::Carpeta, true},
        {QStringLiteral("FrmEnviar_%1_a1B2c3_copia").arg(muerto), Caso::Carpeta, true},
        {QStringLiteral("FrmControlDiferenciasTCSTOCK_%1_a1B2c3").arg(muerto), Caso::Carpeta, true},
        {QStringLiteral("FrmEnviar_%1_zzzzzz").arg(muerto), Caso::Archivo, true},
        {QStringLiteral("FrmEnviar_%1_enlace").arg(muerto), Caso::Enlace, true},
    };
    // Another account's folder can be made only by the administrator.
    if (::geteuid() == 0)
        casos.append({QStringLiteral("FrmConsCpteVtasDetalle_%1_Ajen0s").arg(muerto), Caso::DeOtraCuenta, true});
    const QDir carpeta(base.path());
    for (const Caso& c : casos) {
        const QString ruta = carpeta.filePath(c.nombre);
        if (c.tipo == Caso::Carpeta || c.tipo == Caso::DeOtraCuenta) {
            ASSERT_TRUE(carpeta.mkdir(c.nombre));
            escribir(QDir(ruta).filePath(QStringLiteral("FrmConsCpteVtasDetalle.htm")));
            if (c.tipo == Caso::DeOtraCuenta) ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), 65534, 65534), 0);
        } else if (c.tipo == Caso::Archivo) {
            escribir(ruta);
        } else {
            ASSERT_TRUE(QFile::link(ajena.path(), ruta));
        }
    }
    CarpetaProceso::LimpiarRestos(base.path(), {QStringLiteral("FrmEnviar"), QStringLiteral("FrmConsCpteVtasDetalle")});
    for (const Caso& c : casos)
        EXPECT_EQ(QFileInfo::exists(carpeta.filePath(c.nombre)) || QFileInfo(carpeta.filePath(c.nombre)).isSymLink(),
                  c.queda)
            << c.nombre.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(ajena.path()).filePath(QStringLiteral("ajeno.txt"))));
}

}  // namespace
