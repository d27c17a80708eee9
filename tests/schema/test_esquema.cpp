/*
 * Checks how the application's databases are created, filled with demo rows and protected from
 * being overwritten. The tests work in temporary databases and folders, except the one for the
 * embedded database, which uses the path Esquema itself gives. Failures are read back as text,
 * from the error argument of Esquema or from the connection's last error, and the tests then look
 * for files or rows left behind.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "BaseTemporal.h"
#include "CarpetaDatosPrueba.h"
#include "DatosDemo.h"
#include "Esquema.h"
#include "clsFunciones.h"

namespace {

TEST(Esquema, NewDatabaseHasEveryTableAndTheDemoUsers) {
    BaseTemporal base;
    for (const char* tabla : {"TA_CONFIGURACION", "TA_USUARIOS", "TA_TAREAS", "TA_MENU", "Control_Acceso", "AUX_ERR",
                              "V_MV_CPTEACCIONES"})
        EXPECT_EQ(base.valor(QString("SELECT count(*) FROM sqlite_master WHERE name = '%1'").arg(tabla)).toInt(), 1)
            << tabla;
    EXPECT_EQ(base.contar("TA_USUARIOS"), DatosDemo::Usuarios().size());
    // Passwords are stored enciphered and come back with the installation key.
    for (const auto& u : DatosDemo::Usuarios()) {
        // The second argument is the value sought in the last argument's column, NOMBRE; Password
        // is the column returned.
        const QString guardada = base.cn().BuscarCampo("TA_USUARIOS", u.nombre, "Password", "NOMBRE").toString();
        EXPECT_NE(guardada, u.password);
        EXPECT_EQ(clsFunciones::Desencriptar(guardada), QString(u.password));
    }
}

TEST(Esquema, RefusesToOverwriteAndLeavesNothingOnFailure) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("a.db");
    QString error;
    ASSERT_TRUE(Esquema::CrearBaseDatos(ruta, false, &error)) << error.toStdString();
    EXPECT_FALSE(Esquema::CrearBaseDatos(ruta, false, &error));
    EXPECT_TRUE(error.contains("Ya existe"));

    // Nothing can be created under /proc, even by root, so this fails on the path itself;
    // overwriting is allowed here to rule out the other refusal.
    const QString imposible = "/proc/no/se/puede/b.db";
    EXPECT_FALSE(Esquema::CrearBaseDatos(imposible, true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(imposible));
}

TEST(Esquema, EmbeddedDatabaseIsCreatedOnceInTheDataFolder) {
    // Without this, a database left by an earlier run would satisfy the checks with nothing
    // created.
    QFile::remove(Esquema::RutaBaseEmbebida());
    QString error;
    ASSERT_TRUE(Esquema::AsegurarBaseEmbebida(&error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(Esquema::RutaBaseEmbebida()));
    EXPECT_TRUE(QFile::exists(Esquema::RutaBaseEstadisticas()));
    EXPECT_TRUE(Esquema::RutaBaseEmbebida().startsWith(qEnvironmentVariable("CIERRECAJA_HOME")));
    // An unchanged modification time shows that the second call, which also succeeds, left the
    // existing file alone.
    const auto antes = QFileInfo(Esquema::RutaBaseEmbebida()).lastModified();
    ASSERT_TRUE(Esquema::AsegurarBaseEmbebida(&error));
    EXPECT_EQ(QFileInfo(Esquema::RutaBaseEmbebida()).lastModified(), antes);
}

// A database made bare and filled with the demo rows afterwards (as the
// benchmarks make their days) in a data folder without its key: the load
// stops, says which file it looked for, and makes no key of its own.
TEST(Esquema, DemoRowsWithoutTheKeyFileFailNamingIt) {
    BaseTemporal base(false);
    QTemporaryDir otra;
    // The folder is switched only after the bare database exists, and stays switched while
    // ArchivoClave() is asked below, so the path compared belongs to the folder without a key.
    prueba::OtraCarpetaDatos datos(otra.path());
    EXPECT_FALSE(DatosDemo::Cargar(base.cn(), DatosDemo::Opciones{}));
    const QString motivo = base.cn().UltimoError().descripcion;
    EXPECT_TRUE(motivo.contains(clsFunciones::ArchivoClave())) << motivo.toStdString();
    EXPECT_EQ(base.contar("TA_USUARIOS"), 0);
    EXPECT_FALSE(QFile::exists(clsFunciones::ArchivoClave()));
}

}  // namespace
