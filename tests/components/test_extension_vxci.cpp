#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "BaseTemporal.h"

namespace {

// Runs the sqlite3 shell on the database; the output, or the error text
// when it fails.
struct Shell {
    bool ok = false;
    QString salida;
};
Shell sqlite3(const QString& base, const QStringList& comandos, bool cargarExtension) {
    QStringList argumentos;
    if (cargarExtension) argumentos << "-cmd" << ".load " + QString::fromUtf8(CIERRECAJA_EXTENSION_VXCI);
    argumentos << base;
    argumentos += comandos;
    QProcess p;
    p.start("/usr/bin/sqlite3", argumentos);
    Shell r;
    if (!p.waitForFinished(30000)) return r;
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.salida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    return r;
}

TEST(ExtensionVxci, TheSqliteShellReadsTheDemoDatabaseWithIt) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the system's sqlite3 shell cannot load an extension built with AddressSanitizer";
#endif
    ASSERT_TRUE(QFileInfo::exists("/usr/bin/sqlite3"));
    BaseTemporal demo(true);
    const int usuarios = demo.contar("TA_USUARIOS");
    ASSERT_GT(usuarios, 0);
    demo.cn().Cerrar();

    // Without it the shell refuses the tables.
    const Shell sin = sqlite3(demo.ruta(), {"SELECT count(*) FROM TA_USUARIOS WHERE NOMBRE = 'admin'"}, false);
    EXPECT_FALSE(sin.ok);
    EXPECT_TRUE(sin.salida.contains("no such collation sequence: VXCI")) << sin.salida.toStdString();

    const Shell con = sqlite3(demo.ruta(),
                              {"SELECT count(*) FROM TA_USUARIOS",
                               // A padded code against an unpadded one, any case, as SQL Server compares.
                               "SELECT count(*) FROM TA_USUARIOS WHERE NOMBRE = 'admin   '",
                               "SELECT 'K1  ' = 'k1' COLLATE VXCI, 'K1' = 'K2' COLLATE VXCI",
                               "SELECT 'CAJERO1' LIKE 'c[a-c]jero_', 'MOZO1' LIKE '[^m]%'",
                               // Joins on padded codes find every row, as in the program.
                               "PRAGMA automatic_index"},
                              true);
    ASSERT_TRUE(con.ok) << con.salida.toStdString();
    EXPECT_EQ(con.salida.split('\n'), (QStringList{QString::number(usuarios), "1", "1|0", "1|0", "0"}));
}

}  // namespace
