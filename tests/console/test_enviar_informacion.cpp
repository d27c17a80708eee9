// "Enviar Información" against a stand-in central server: the licence call,
// the upload account stored in the statistics database, the control record,
// the main connection and Timer.cmd.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "BaseTemporal.h"
#include "ComandosEnvioCentral.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "Esquema.h"
#include "InformePrueba.h"
#include "ModConexionesRemotas.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ServidorCentralPrueba.h"
#include "clsFunciones.h"

namespace {

using ComandosEnvio::kFaltaLicencia;

// The demo database as the main connection, the statistics database beside
// it, a data folder and a temporary folder of the test's own.
class EnviarInformacion : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        // The settings cache is global to the process: emptied and marked as not loaded, it cannot
        // serve values read by an earlier test.
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
        m_home = qgetenv("CIERRECAJA_HOME");
        // The installation's key goes with it, as on every desk of one shop.
        ASSERT_TRUE(QFile::copy(clsFunciones::ArchivoClave(), QDir(datos.path()).filePath("cierrecaja.key")));
        qputenv("CIERRECAJA_HOME", datos.path().toUtf8());
        QString error;
        ASSERT_TRUE(Esquema::CrearBaseDatos(QDir(base.carpeta()).filePath(QStringLiteral("CV_REGISTROSVAR.db")), false,
                                            &error))
            << error.toStdString();
        // The tests seed and read the statistics database through this connection of their own,
        // not through gConexionEstadisticas().
        cv = std::make_unique<clsConexionBD>();
        cv->ServidorConexion = QStringLiteral("SQLITE");
        cv->BaseConexion = QDir(base.carpeta()).filePath(QStringLiteral("CV_REGISTROSVAR.db"));
        ASSERT_TRUE(cv->OpenServerADODB(false, 1, {}, false));
        gConexion().ServidorConexion = QStringLiteral("SQLITE");
        gConexion().BaseConexion = base.ruta();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
        // 0007 becomes the first part of the control code: the first test expects "0007-" followed
        // by the main database's path.
        ejecutar(base.cn(), QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TPV_SUCURSAL', "
                                           "'DATOS', '0007')"));
        VerificaConexionCV();
        ASSERT_TRUE(gConexionEstadisticas().EstaConectado());
    }
    // Runs even when a fatal assertion stopped SetUp. The global connections outlive the fixture,
    // so they are closed here, before the members holding the databases' folder are destroyed.
    void TearDown() override {
        gConexion().Cerrar();
        gConexionEstadisticas().Cerrar();
        qputenv("CIERRECAJA_HOME", m_home);
        ReiniciarEstado();
    }
    // ASSERT_TRUE returns from this helper only: a refused statement marks the test as failed, but
    // the caller goes on to its next line.
    static void ejecutar(clsConexionBD& cn, const QString& sql) {
        QSqlQuery q(cn.BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
    }
    // The statistics database's FTP_* rows: "CLAVE=VALOR@GRUPO", by key.
    QStringList cuentaFTP() {
        QStringList r;
        QSqlQuery q(cv->BaseDatos());
        // The fixed order lets two snapshots be compared with ==. The rows seeded in the failure
        // test read FTP_CODIGOCTA=VIEJO@VPS, FTP_PASS=x@VPS, FTP_SERVER=ftp.viejo@VPS,
        // FTP_USER=u@VPS.
        q.exec(QStringLiteral("SELECT CLAVE, VALOR, GRUPO FROM TA_CONFIGURACION WHERE CLAVE LIKE 'FTP%' ORDER BY CLAVE"));
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString() + QLatin1Char('@') +
                     q.value(2).toString();
        return r;
    }
    QString valorCV(const QString& clave) {
        QSqlQuery q(cv->BaseDatos());
        q.exec(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        // A missing key gives a null string, which compares equal to an empty value; the two
        // cannot be told apart here.
        return q.next() ? q.value(0).toString() : QString();
    }
    // A Timer.cmd that leaves a mark when it runs.
    void timer() {
        const QString ruta = QDir(datos.path()).filePath(QStringLiteral("Timer.cmd"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho corrio > corrio\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The script writes its mark by a relative name, so true means that it ran with the data
    // folder as its working folder.
    bool timerCorrio() const { return QFile::exists(QDir(datos.path()).filePath(QStringLiteral("corrio"))); }
    // A log that does not exist reads as empty, so a check that some text is absent also passes
    // when nothing was logged.
    QByteArray registro() const {
        QFile f(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    prueba::TempPropio temp;
    QTemporaryDir datos;
    BaseTemporal base{true};
    // Members are destroyed in reverse order, so this connection goes before base, whose folder
    // holds the file it has open.
    std::unique_ptr<clsConexionBD> cv;
    GuionDialogos dialogos;

private:
    QByteArray m_home;
};

TEST_F(EnviarInformacion, SendsTheControlCodeAndStoresTheUploadAccount) {
    prueba::CentralPrueba central;
    timer();
    ComandosEnvio::Sincronizar();

    const auto& llamadas = central.servidor.llamadas;
    // Fatal, because both calls are indexed below.
    ASSERT_EQ(llamadas.size(), 2);
    // The licence goes in, the account comes out, each bound.
    EXPECT_EQ(llamadas[0].nombre, QStringLiteral("sp_ObtenerDatosLicencia"));
    // One string for each parameter, holding name, direction and size, so a single comparison
    // covers the count and the order as well.
    QStringList firma;
    for (const auto& p : llamadas[0].parametros)
        firma << QStringLiteral("%1 %2 %3").arg(p.nombre, p.salida ? QStringLiteral("out") : QStringLiteral("in")).arg(p.tamano);
    EXPECT_EQ(firma, QStringList({"@Licencia in 250", "@FTPServer out 250", "@FTPUsuario out 250", "@FTPClave out 150",
                                  "@IdCliente out 250"}));
    EXPECT_EQ(llamadas[0].parametros[0].valor.toString(), QStringLiteral("L-123"));

    // The control record: customer id, the control code TPV_SUCURSAL-database, two server times.
    EXPECT_EQ(llamadas[1].nombre, QStringLiteral("sp_ActualizaControl"));
    const auto& c = llamadas[1].parametros;
    ASSERT_EQ(c.size(), 10);
    QStringList valores;
    // Positions 5 and 6 are left out because they are times that change from run to run; they are
    // checked below for order instead. Position 3 is the control code, and position 7 lands at
    // index 5 of the list.
    for (int i : {0, 1, 2, 3, 4, 7, 8, 9}) valores << c[i].valor.toString();
    EXPECT_EQ(valores, QStringList({"C-0042", "", "0", "0007-" + base.ruta(), "1", "1", "A", "0"}));
    ASSERT_TRUE(c[5].valor.toDateTime().isValid());
    EXPECT_LE(c[5].valor.toDateTime(), c[6].valor.toDateTime());
    for (const auto& p : c) EXPECT_FALSE(p.salida);

    // The account, trimmed, under "VPS"; the password only enciphered.
    EXPECT_EQ(valorCV(QStringLiteral("FTP_CODIGOCTA")), QStringLiteral("C-0042"));
    EXPECT_EQ(valorCV(QStringLiteral("FTP_SERVER")), QStringLiteral("ftp.central.test"));
    EXPECT_EQ(valorCV(QStringLiteral("FTP_USER")), QStringLiteral("tienda"));
    const QString clave = valorCV(QStringLiteral("FTP_PASS"));
    EXPECT_NE(clave, QStringLiteral("s3creta"));
    // Compared with a filled optional, so the check fails both when deciphering gives nothing and
    // when it gives another text.
    EXPECT_EQ(clsFunciones::Desencriptar(clave), std::optional<QString>(QStringLiteral("s3creta")));
    for (const QString& fila : cuentaFTP()) EXPECT_TRUE(fila.endsWith(QStringLiteral("@VPS"))) << fila.toStdString();
    EXPECT_FALSE(registro().contains("s3creta"));

    EXPECT_TRUE(timerCorrio());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(EnviarInformacion, AFailedLicenceCallOrStoreLeavesTheAccountAsItWas) {
    // The rows must exist beforehand: the trigger below fires on UPDATE, not on INSERT, and the
    // old values are what a half-done store would overwrite.
    ejecutar(*cv, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('FTP_CODIGOCTA', 'VPS', "
                                 "'VIEJO'), ('FTP_SERVER', 'VPS', 'ftp.viejo'), ('FTP_USER', 'VPS', 'u'), ('FTP_PASS', "
                                 "'VPS', 'x')"));
    const QStringList antes = cuentaFTP();
    struct Caso {
        const char* nombre;
        bool licenciaFalla;
        bool pasaFalla;  // the last of the four writes is refused
        int llamadas;
        bool timer;
    };
    const Caso casos[] = {
        {"licence call fails", true, false, 1, false},
        // The account stays whole; the control record still goes out.
        {"storing FTP_PASS fails", false, true, 2, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The data folder is shared by the cases, so a mark left by one would count as a run in
        // the next.
        QFile::remove(QDir(datos.path()).filePath(QStringLiteral("corrio")));
        ejecutar(*cv, QStringLiteral("DROP TRIGGER IF EXISTS sin_clave"));
        // RAISE(ABORT) undoes only the refused statement and leaves earlier writes of an open
        // transaction in place. The account can therefore match antes only if the other writes are
        // undone too: FTP_SERVER must still read ftp.viejo.
        if (caso.pasaFalla)
            ejecutar(*cv, QStringLiteral("CREATE TRIGGER sin_clave BEFORE UPDATE ON TA_CONFIGURACION WHEN NEW.CLAVE = "
                                         "'FTP_PASS' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        prueba::CentralPrueba central;
        central.servidor.licenciaFalla = caso.licenciaFalla;
        timer();
        ComandosEnvio::Sincronizar();
        // The failed licence call is itself counted, which gives 1; with only the store refused,
        // the control record follows and gives 2.
        EXPECT_EQ(central.servidor.llamadas.size(), caso.llamadas);
        EXPECT_EQ(cuentaFTP(), antes);
        EXPECT_EQ(timerCorrio(), caso.timer);
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
    }
    // The log is not cleared between cases, so the first case's error can still be looked for
    // here.
    EXPECT_TRUE(registro().contains("Could not find stored procedure 'sp_ObtenerDatosLicencia'"));
}

// Without the key file the account is not stored (no key is made for it):
// the error log says where the key was looked for, the account stays as it
// was and the sending goes on, as when the store is refused.
TEST_F(EnviarInformacion, WithoutTheKeyFileTheAccountIsLeftAndTheLogSaysWhereItLooked) {
    // Only FTP_PASS is seeded, so antes is the single row FTP_PASS=x@VPS, and a partial store
    // would show as an added row as well as a changed one.
    ejecutar(*cv, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('FTP_PASS', 'VPS', 'x')"));
    const QStringList antes = cuentaFTP();
    const QString llave = clsFunciones::ArchivoClave();
    ASSERT_TRUE(QFile::remove(llave));
    prueba::CentralPrueba central;
    timer();
    ComandosEnvio::Sincronizar();
    EXPECT_EQ(cuentaFTP(), antes);
    // The sending must not have made a new key in place of the removed one.
    EXPECT_FALSE(QFile::exists(llave));
    const QString lineas = QString::fromLatin1(registro());
    EXPECT_TRUE(lineas.contains(llave)) << lineas.toStdString();
    EXPECT_FALSE(lineas.contains(QStringLiteral("s3creta")));
    EXPECT_TRUE(timerCorrio());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(EnviarInformacion, StopsBeforeTheServerWhenSendingIsOffOrNoLicenceIsSet) {
    struct Caso {
        const char* nombre;
        const char* sincro;  // UTILIZA_SINCRO_AUTO_ + database
        const char* licencia;
        int conexiones;
        bool lineaRegistro;  // one CVERR.LOG line names the missing licence
    };
    const Caso casos[] = {
        {"sending off in any case", "nO", "L-123", 0, false},
        {"blank licence", "SI", "  ", 0, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        dialogos->mensajes.clear();
        // Removed for each case so that the counts below cover this run alone.
        QFile::remove(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
        ejecutar(*cv, QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'UTILIZA_SINCRO_AUTO_%'"));
        QSqlQuery q(cv->BaseDatos());
        q.prepare(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (?, 'DATOS', ?)"));
        // The key ends in the main connection's BaseConexion, here the full path of the database
        // file. Binding it keeps any quote in the path out of the SQL text.
        q.addBindValue(QStringLiteral("UTILIZA_SINCRO_AUTO_") + gConexion().BaseConexion);
        q.addBindValue(QString::fromLatin1(caso.sincro));
        ASSERT_TRUE(q.exec());
        prueba::CentralPrueba central(QString::fromLatin1(caso.licencia));
        timer();
        ComandosEnvio::Sincronizar();
        // Stricter than finding no calls: the server must not even have been connected to.
        EXPECT_EQ(central.servidor.conexiones, caso.conexiones);
        EXPECT_TRUE(central.servidor.llamadas.isEmpty());
        EXPECT_FALSE(timerCorrio());
        // Nothing a cashier can act on is shown (it follows the daily closing's mail).
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
        const QString log = clsFunciones::DesdeWindows1252(registro());
        EXPECT_EQ(log.count(QString::fromUtf8(kFaltaLicencia)), caso.lineaRegistro ? 1 : 0) << log.toStdString();
        // Counting line ends as well shows that the missing licence is the only line written, not
        // just one among others.
        EXPECT_EQ(log.count(QStringLiteral("\r\n")), caso.lineaRegistro ? 1 : 0) << log.toStdString();
    }
}

TEST_F(EnviarInformacion, AnUnreachableServerOrARefusedControlRecordStopsSilently) {
    struct Caso {
        const char* nombre;
        bool conecta;
        bool controlFalla;
        int llamadas;
    };
    // A refused control record still counts as a call, after the licence one, hence 2. Unlike a
    // refused store of the account, either failure here keeps Timer.cmd from running.
    const Caso casos[] = {{"unreachable", false, false, 0}, {"control record refused", true, true, 2}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        prueba::CentralPrueba central;
        central.servidor.conecta = caso.conecta;
        central.servidor.controlFalla = caso.controlFalla;
        timer();
        ComandosEnvio::Sincronizar();
        EXPECT_EQ(central.servidor.llamadas.size(), caso.llamadas);
        EXPECT_FALSE(timerCorrio());
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
    }
}

TEST_F(EnviarInformacion, TheMainConnectionIsOpenedAgainOnlyWhenLost) {
    for (const bool perdida : {false, true}) {
        SCOPED_TRACE(perdida ? "lost" : "kept");
        // A temporary table lives as long as the connection that made it.
        ejecutar(gConexion(), QStringLiteral("CREATE TEMP TABLE marca (x INTEGER)"));
        prueba::CentralPrueba central;
        // Closes the main connection in the middle of the sending, during the control record call,
        // so a check made only at the start would not notice the loss.
        central.servidor.alLlamar = [&](const QString& nombre) {
            if (perdida && nombre == QLatin1String("sp_ActualizaControl")) gConexion().Cerrar();
        };
        ComandosEnvio::Sincronizar();
        ASSERT_TRUE(gConexion().EstaConectado());
        EXPECT_EQ(gConexion().BaseConexion, base.ruta());
        {
            // The inner block ends the query before the DROP below: SQLite refuses to drop a table
            // that an unfinished SELECT is still reading.
            QSqlQuery q(gConexion().BaseDatos());
            // In the kept pass marca is still there and the query works; in the lost pass a new
            // connection has no such table and it fails.
            EXPECT_EQ(q.exec(QStringLiteral("SELECT COUNT(*) FROM marca")), !perdida);
            // SQLite can open a new, empty file without an error, so a table of the demo database
            // is read to show that the right one is open.
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")));
        }
        // The kept connection goes on into the second pass, where creating marca again would fail
        // if it were still there.
        if (!perdida) ejecutar(gConexion(), QStringLiteral("DROP TABLE marca"));
    }
}

}  // namespace
