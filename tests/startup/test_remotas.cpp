/*
 * Tests the two connections opened beside the main one: the statistics database, a file in the
 * main database's folder, and a remote database reached with given values or with key sets kept in
 * the statistics settings. VerificaConexionCV opens the statistics connection and reads the
 * time-out; the key set tests call it before ConexionBaseRemota, which reads and completes those
 * keys through it. BaseEn creates SQLite files that a test can fill and inspect over a connection
 * of its own. The fixtures supply the main database, and clear the global values of the central
 * server around each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>

#include "EsperaInicio.h"
#include "BaseEstado.h"
#include "Dialogos.h"
#include "Esquema.h"
#include "IniTemporal.h"
#include "ModConexionesRemotas.h"
#include "ModConfiguracion.h"
#include "ObservadorSQL.h"

using prueba::EstadoConBase;
using prueba::IniTemporal;

namespace {

// A database made from the schema at a path of the test's choosing, with a
// connection of its own to look at it.
class BaseEn {
public:
    // The file is created from the schema before it is opened. A failure is thrown, because
    // gtest's ASSERT macros cannot be used in a constructor; gtest reports the exception as a
    // failed test.
    explicit BaseEn(const QString& ruta) : m_ruta(ruta) {
        QString error;
        if (!Esquema::CrearBaseDatos(ruta, false, &error)) throw std::runtime_error(error.toStdString());
        prueba::AbrirSqlite(m_cn, ruta);
    }
    QString ruta() const { return m_ruta; }
    void sql(const QString& texto) {
        QSqlQuery q(m_cn.BaseDatos());
        if (!q.exec(texto)) throw std::runtime_error((texto + " -> " + q.lastError().text()).toStdString());
    }
    // Gives a null QVariant when there is no row, and also when the query itself fails.
    QVariant valor(const QString& texto) {
        QSqlQuery q(m_cn.BaseDatos());
        if (!q.exec(texto) || !q.next()) return {};
        return q.value(0);
    }
    // The stored value of a statistics key; a null QVariant when there is no row.
    QVariant clave(const QString& clave) {
        return valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '" + clave + "'");
    }
    // Stores the key in capitals, so a test that sets "grServer" must look for "GRSERVER". It is a
    // plain INSERT of joined text: the key must not exist yet, and the value may not contain an
    // apostrophe.
    void fijar(const QString& clave, const QString& valor) {
        sql("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('" + clave.toUpper() + "', 'DATOS', '" + valor +
            "')");
    }

private:
    QString m_ruta;
    clsConexionBD m_cn;
};

// These globals outlive a test, so values kept by one successful connection would otherwise be
// seen by the next test.
void limpiarCentral() {
    gServidorRemoto().clear();
    gBaseRemota().clear();
    gUsuarioRemoto().clear();
    gPasswordRemoto().clear();
}

// The main database with its statistics database beside it.
class Estadisticas : public ::testing::Test {
protected:
    void SetUp() override { limpiarCentral(); }
    void TearDown() override { limpiarCentral(); }
    QString rutaEstadisticas() { return QDir(e.base.carpeta()).filePath("CV_REGISTROSVAR.db"); }

    // Declared first, so it is built before the other members and destroyed after them.
    EstadoConBase e;
    IniTemporal ini;
    GuionDialogos guion;
};

// ---- VerificaConexionCV ---------------------------------------------------------

TEST(InterpretaTimeOut, Rules) {
    struct Caso {
        const char* valor;
        qint16 segundos;
        bool grabarCero;
    };
    // The fraction is rounded first: 0.4 becomes 0 and counts as zero. Text that gives no number,
    // or zero, yields 45 and asks for "0" to be stored. Negative or too large numbers also yield
    // 45 but leave the stored value alone. 32767 is the largest value a qint16 holds.
    const Caso casos[] = {
        {"30", 30, false},     {" 30 ", 30, false},   {"30.5", 30, false},  // halves to the even number
        {"31.5", 32, false},   {"30.6", 31, false},   {"30abc", 30, false},
        {" ", 45, true},       {"", 45, true},        {"abc", 45, true},   {"0", 45, true},
        {"0.4", 45, true},     {"32767", 32767, false}, {"32768", 45, false},  // too large: passed over
        {"1e10", 45, false},   {"-5", 45, false},
    };
    for (const auto& c : casos) {
        const TimeOutLeido t = InterpretaTimeOut(c.valor);
        EXPECT_EQ(t.segundos, c.segundos) << c.valor;
        EXPECT_EQ(t.grabarCero, c.grabarCero) << c.valor;
    }
}

TEST_F(Estadisticas, OpensTheFileBesideTheMainDatabaseAndReadsTheTimeOut) {
    BaseEn cv(rutaEstadisticas());
    struct Caso {
        const char* guardado;  // nullptr: no row
        qint16 timeOut;
        const char* despues;
    };
    const Caso casos[] = {
        {"30", 30, "30"},
        {nullptr, 45, "0"},     // created as "0"
        {"abc", 45, "0"},       // overwritten with "0"
        {"70000", 45, "70000"}, // too large: left as it is
        {"0", 45, "0"},
    };
    for (const auto& c : casos) {
        // Emptied in every round, so that a nullptr case really finds no row and an INSERT does
        // not meet the row of the round before.
        cv.sql("DELETE FROM TA_CONFIGURACION");
        if (c.guardado) cv.sql(QString("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TIMEOUT', "
                                       "'BaseDeDatos', '%1')").arg(c.guardado));
        // No case expects 7, so a call that forgot to set the time-out would be noticed.
        Estado().gTimeOut = 7;
        VerificaConexionCV();
        ASSERT_TRUE(gConexionEstadisticas().EstaConectado()) << gConexionEstadisticas().UltimoError().descripcion.toStdString();
        EXPECT_EQ(Estado().gTimeOut, c.timeOut) << (c.guardado ? c.guardado : "-");
        EXPECT_EQ(cv.clave("TIMEOUT").toString(), QString(c.despues)) << (c.guardado ? c.guardado : "-");
        // Holds for the missing row as well: it is created in the same group that the other cases
        // insert by hand.
        EXPECT_EQ(cv.valor("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'").toString(), "BaseDeDatos");
    }
    // The logical name serves as both database and user, and the server is the main connection's;
    // the real path of the file appears only in the connection string below.
    EXPECT_EQ(gConexionEstadisticas().BaseConexion, "CV_REGISTROSVAR");
    EXPECT_EQ(gConexionEstadisticas().UsuarioConexion, "CV_REGISTROSVAR");
    EXPECT_EQ(gConexionEstadisticas().ServidorConexion, gConexion().ServidorConexion);
    EXPECT_EQ(gConexionEstadisticas().CadenaConexion(), "SQLITE:" + cv.ruta());
    EXPECT_TRUE(guion->mensajes.isEmpty());

    // The statistics store reads this database, not the main one.
    cv.fijar("SERVIDORCV", "central");
    EXPECT_EQ(CfgCV("ServidorCV"), "central");
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 0);
}

TEST_F(Estadisticas, MissingDatabaseLeavesItClosedSilently) {
    Estado().gTimeOut = 7;
    VerificaConexionCV();
    EXPECT_FALSE(gConexionEstadisticas().EstaConectado());
    // The default of 45 replaces the previous 7 even though there was no database to read a
    // setting from.
    EXPECT_EQ(Estado().gTimeOut, 45);
    EXPECT_TRUE(guion->mensajes.isEmpty());
    EXPECT_FALSE(QFile::exists(rutaEstadisticas()));  // never created by the open
    EXPECT_TRUE(gConexion().EstaConectado());

    // An open statistics connection is closed and opened again on every call.
    BaseEn cv(rutaEstadisticas());
    VerificaConexionCV();
    EXPECT_TRUE(gConexionEstadisticas().EstaConectado());
    // With the file deleted, a call that kept the old connection would still report it as open.
    // Finding it closed proves that it was opened anew.
    QFile::remove(cv.ruta());
    VerificaConexionCV();
    EXPECT_FALSE(gConexionEstadisticas().EstaConectado());
    EXPECT_EQ(Estado().gTimeOut, 45);
}

TEST_F(Estadisticas, PasswordSettingThatIsNotOursOpensNothing) {
    BaseEn cv(rutaEstadisticas());
    // The database file does exist in this test, so the connection stays closed because of this
    // setting and not for want of a file.
    ini.fijar("PasswordEstadisticas", "cx1.no-es-nuestro");
    VerificaConexionCV();
    EXPECT_FALSE(gConexionEstadisticas().EstaConectado());
    EXPECT_EQ(Estado().gTimeOut, 45);
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

// ---- ConexionBaseRemota: a given server ----------------------------------------------

class Remota : public Estadisticas {
protected:
    void SetUp() override {
        // The override replaces the base version, so the clearing of the globals has to be called
        // for explicitly.
        Estadisticas::SetUp();
        // Codes are stored right-aligned in four characters. Point 1 starts disconnected with a
        // known detection time and point 2 connected, so a wrong change to either row becomes
        // visible.
        e.sql("INSERT INTO V_TA_TPV (CODIGO, Descripcion, CONECTADO, ULTIMA_DETECCION) "
              "VALUES ('   1', 'Sucursal Centro', 0, '2024-01-02 03:04:05')");
        e.sql("INSERT INTO V_TA_TPV (CODIGO, Descripcion, CONECTADO) VALUES ('   2', 'Sucursal Norte', 1)");
    }
    QString rutaRemota() { return QDir(remotas.path()).filePath("pdv.db"); }
    // The code must be given with its blanks, as stored: "1" would find no row where "   1" does.
    QVariant tpv(const QString& columna, const QString& codigo) {
        return e.base.valor("SELECT " + columna + " FROM V_TA_TPV WHERE CODIGO = '" + codigo + "'");
    }

    // A folder apart from the main database's, so the remote file cannot be found merely by
    // standing beside it.
    QTemporaryDir remotas;
};

TEST_F(Remota, ReachablePointOfSaleIsMarkedConnected) {
    BaseEn pdv(rutaRemota());
    CapturaSQL captura;
    // Every text is given with blanks around it to show the trimming. From "tcp/SQLITE:1433" both
    // the prefix and the port are dropped, and code "1" is completed to "   1".
    EXPECT_TRUE(ConexionBaseRemota(" tcp/SQLITE:1433 ", " " + pdv.ruta() + " ", " sa ", " clave ", "1", "", true));
    clsConexionBD& remota = gConexionRemota();
    EXPECT_TRUE(remota.EstaConectado());
    EXPECT_EQ(remota.ServidorConexion, "SQLITE");  // the host part of the server text
    EXPECT_EQ(remota.BaseConexion, pdv.ruta());
    EXPECT_EQ(remota.UsuarioConexion, "sa");
    EXPECT_EQ(remota.PasswordConexion, "clave");
    EXPECT_EQ(remota.CommandTimeout, 360);
    // Its commands may run for minutes, but a held database is given up at
    // the configured wait, as on the main connection.
    EXPECT_EQ(EsperaSqliteMs(remota.BaseDatos()), EsperaConfigurada() * 1000);
    // Makes the check above mean something: with a configured wait of 360 it could not tell the
    // two limits apart.
    EXPECT_LT(EsperaConfigurada(), 360);
    // Success sends one UPDATE, which sets the flag and leaves the detection time out; only a
    // failure writes that time.
    EXPECT_EQ(captura.sentencias, QStringList{"UPDATE V_TA_TPV SET CONECTADO = 1 WHERE CODIGO = '   1'"});
    EXPECT_EQ(tpv("CONECTADO", "   1").toInt(), 1);
    EXPECT_EQ(tpv("ULTIMA_DETECCION", "   1").toString(), "2024-01-02 03:04:05");
    EXPECT_EQ(tpv("CONECTADO", "   2").toInt(), 1);
    // The remote database is a second connection: the main one still reads its own rows.
    EXPECT_NE(gConexion().CadenaConexion(), remota.CadenaConexion());
    EXPECT_EQ(gConexion().BuscarCampo("V_TA_TPV", "   2", "Descripcion", "CODIGO").toString(), "Sucursal Norte");
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST_F(Remota, UnreachableDatabaseIsMarkedAndTheMainConnectionIsUnharmed) {
    BaseEn pdv(rutaRemota());
    // A connection is opened first so that the failing call has one to drop; it must not go on
    // reporting the old database as connected.
    ASSERT_TRUE(ConexionBaseRemota("SQLITE", pdv.ruta(), "sa", "x", "1", "", true));  // open before

    const QString falta = QDir(remotas.path()).filePath("no-existe.db");
    // The stored time has whole seconds: a mark made at 10:00:00.7 reads back as 10:00:00, earlier
    // than a start taken at 10:00:00.5. One second of margin on each side absorbs this.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_FALSE(ConexionBaseRemota("SQLITE", falta, "sa", "x", " 1", "", true));
    const QDateTime despues = QDateTime::currentDateTime().addSecs(1);

    clsConexionBD& remota = gConexionRemota();
    EXPECT_FALSE(remota.EstaConectado());
    // The reason, for whoever tells the user.
    const QString motivo = remota.UltimoError().descripcion;
    EXPECT_TRUE(motivo.contains("no-existe.db") && motivo.contains("no existe")) << motivo.toStdString();
    EXPECT_TRUE(guion->mensajes.isEmpty());

    // "1" and " 1" are the same point of sale once completed to its key width.
    EXPECT_EQ(tpv("CONECTADO", "   1").toInt(), 0);
    const QDateTime detectada = QDateTime::fromString(tpv("ULTIMA_DETECCION", "   1").toString(), "yyyy-MM-dd HH:mm:ss");
    EXPECT_TRUE(detectada >= antes && detectada <= despues) << detectada.toString().toStdString();
    EXPECT_EQ(tpv("CONECTADO", "   2").toInt(), 1);

    EXPECT_TRUE(gConexion().EstaConectado());
    EXPECT_EQ(gConexion().BuscarCampo("V_TA_TPV", "   2", "Descripcion", "CODIGO").toString(), "Sucursal Norte");

    // Found again later: connected, the last detection left as it was.
    const QString detectadaTexto = tpv("ULTIMA_DETECCION", "   1").toString();
    // The same point of sale is found again under the code "1", after having been marked as " 1".
    EXPECT_TRUE(ConexionBaseRemota("SQLITE", pdv.ruta(), "sa", "x", "1", "", true));
    EXPECT_EQ(tpv("CONECTADO", "   1").toInt(), 1);
    EXPECT_EQ(tpv("ULTIMA_DETECCION", "   1").toString(), detectadaTexto);
}

TEST_F(Remota, WithoutACodeNothingIsMarked) {
    CapturaSQL captura;
    // The connection fails just as in the test before, but with an empty code there is no row to
    // mark, so no UPDATE is sent at all.
    EXPECT_FALSE(ConexionBaseRemota("SQLITE", QDir(remotas.path()).filePath("no-existe.db"), "sa", "x", "", "", true));
    EXPECT_TRUE(captura.sentencias.isEmpty());
    EXPECT_EQ(tpv("CONECTADO", "   1").toInt(), 0);
    EXPECT_EQ(tpv("ULTIMA_DETECCION", "   1").toString(), "2024-01-02 03:04:05");
}

TEST_F(Remota, CodeWithAnApostropheChangesNoOtherRow) {
    BaseEn pdv(rutaRemota());
    // Joined into the WHERE without quoting, this code would make the condition true for every row
    // and mark point 1 as connected. The call still answers true: a code that matches no row is
    // not a failure.
    EXPECT_TRUE(ConexionBaseRemota("SQLITE", pdv.ruta(), "sa", "x", "' OR ''='", "", true));
    EXPECT_EQ(tpv("CONECTADO", "   1").toInt(), 0);
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST_F(Remota, Port3306TouchesNothing) {
    BaseEn pdv(rutaRemota());
    // Opened without a code, so that point 1 still has its initial 0 when it is checked at the
    // end.
    ASSERT_TRUE(ConexionBaseRemota("SQLITE", pdv.ruta(), "sa", "x", "", "", true));
    for (const char* puerto : {"3306", " 3306 "}) {
        CapturaSQL captura;
        // The port, trimmed first, is decided on before anything else happens: the answer is
        // false, yet the earlier connection stays open on its own database and point 1 is not
        // marked.
        EXPECT_FALSE(ConexionBaseRemota("SQLITE", QDir(remotas.path()).filePath("otra.db"), "sa", "x", "1", puerto, true));
        EXPECT_TRUE(gConexionRemota().EstaConectado()) << puerto;
        EXPECT_EQ(gConexionRemota().BaseConexion, pdv.ruta());
        EXPECT_TRUE(captura.sentencias.isEmpty());
    }
    EXPECT_EQ(tpv("CONECTADO", "   1").toInt(), 0);
}

TEST_F(Remota, FailedMarkAsksRetryOrCancel) {
    BaseEn pdv(rutaRemota());
    // The remote database itself can be opened; without this table it is the UPDATE marking the
    // point of sale that fails.
    e.sql("DROP TABLE V_TA_TPV");
    // The answer has to be queued before the call, which asks while it is running. Cancel ends the
    // attempt instead of repeating the UPDATE.
    guion->respuestas = {vb::vbCancel};
    EXPECT_FALSE(ConexionBaseRemota("SQLITE", pdv.ruta(), "sa", "x", "1", "", true));
    EXPECT_FALSE(gConexionRemota().EstaConectado());  // open only when the answer is true
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].botones(), vb::vbRetryCancel);
    EXPECT_TRUE(guion->mensajes[0].titulo.contains("Conexion Base Remota"));
}

// ---- ConexionBaseRemota: the central server's key sets ------------------------------

TEST_F(Remota, EmptyKeySetsAreCreatedTriedAndStored) {
    BaseEn cv(rutaEstadisticas());
    VerificaConexionCV();
    ASSERT_TRUE(gConexionEstadisticas().EstaConectado());
    CapturaSQL captura;
    // With every value empty, the call turns to the key sets in the statistics settings instead of
    // a given server.
    EXPECT_FALSE(ConexionBaseRemota("", "", "", "", "", "", true));
    EXPECT_FALSE(gConexionRemota().EstaConectado());
    EXPECT_FALSE(gConexionRemota().UltimoError().descripcion.isEmpty());
    // The empty suffix stands for the first key set and "1" for the second, as in GRSERVER and
    // GRSERVER1.
    for (const char* sufijo : {"", "1"}) {
        // No address configured: the key is created, blank.
        EXPECT_EQ(cv.valor(QString("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE = 'GRSERVER%1'").arg(sufijo)).toInt(), 1);
        EXPECT_TRUE(cv.clave(QString("GRSERVER") + sufijo).toString().isEmpty()) << sufijo;
        EXPECT_EQ(cv.clave(QString("GRDBNAME") + sufijo).toString(), "REGISTROSVAR") << sufijo;
        EXPECT_EQ(cv.clave(QString("GRUSER") + sufijo).toString(), "REGISTROSVAR") << sufijo;
        EXPECT_EQ(cv.clave(QString("GRPASS") + sufijo).toString(), "REGISTROSVAR") << sufijo;
    }
    // Neither set led to a connection, so no values are kept for reconnecting.
    EXPECT_TRUE(gServidorRemoto().isEmpty());
    // Nothing of it reaches the main database.
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 0);
    EXPECT_EQ(tpv("CONECTADO", "   1").toInt(), 0);
    EXPECT_TRUE(gConexion().EstaConectado());
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST_F(Remota, SecondKeySetIsTriedWhenTheFirstFails) {
    BaseEn cv(rutaEstadisticas());
    BaseEn central(rutaRemota());
    cv.fijar("grServer", "SQLITE");
    // The first set names a file that does not exist, so its try fails at once and the second set
    // gets its turn.
    cv.fijar("grdbname", QDir(remotas.path()).filePath("no-existe.db"));
    cv.fijar("grServer1", "SQLITE");
    // The blanks show two treatments of one value: the connection uses the trimmed path, while
    // gBaseRemota() keeps it as it was read.
    cv.fijar("grdbname1", " " + central.ruta() + " ");
    cv.fijar("gruser1", "central");
    cv.fijar("grpass1", "clave1");
    VerificaConexionCV();
    EXPECT_TRUE(ConexionBaseRemota("", "", "", "", "", "", true));
    clsConexionBD& remota = gConexionRemota();
    EXPECT_TRUE(remota.EstaConectado());
    EXPECT_EQ(remota.BaseConexion, central.ruta());
    EXPECT_EQ(remota.CommandTimeout, 360);
    // As read, untrimmed, for the console to reconnect with.
    EXPECT_EQ(gServidorRemoto(), "SQLITE");
    EXPECT_EQ(gBaseRemota(), " " + central.ruta() + " ");
    EXPECT_EQ(gUsuarioRemoto(), "central");
    EXPECT_EQ(gPasswordRemoto(), "clave1");
    // The first set's blanks were stored with their defaults.
    EXPECT_EQ(cv.clave("GRUSER").toString(), "REGISTROSVAR");

    // The console reconnects with the values kept.
    EXPECT_TRUE(ConexionBaseRemota(gServidorRemoto(), gBaseRemota(), gUsuarioRemoto(), gPasswordRemoto(), "", "", true));
}

TEST_F(Remota, PublicNamesOfTheFirstSetBecomeThePrivateAddress) {
    BaseEn cv(rutaEstadisticas());
    BaseEn central(rutaRemota());
    // SQLITE stands for the private address here, so that the test reaches a database.
    ini.fijar("ServidorCentralPrivado", "SQLITE");
    ini.fijar("ServidorCentralPublico1", "central.example.com");
    ini.fijar("ServidorCentralPublico2", "central2.example.com");
    // Differs in case from the second public name, which shows that the comparison ignores case.
    cv.fijar("grServer", "CENTRAL2.example.com");
    cv.fijar("grdbname", central.ruta());
    VerificaConexionCV();
    EXPECT_TRUE(ConexionBaseRemota("", "", "", "", "", "", true));
    // The replacement is written back to the setting, so the stored address changes along with the
    // one used for this connection.
    EXPECT_EQ(cv.clave("GRSERVER").toString(), "SQLITE");
    EXPECT_EQ(gServidorRemoto(), "SQLITE");
    EXPECT_EQ(gPasswordRemoto(), "REGISTROSVAR");
    // Null means that the row does not exist: a set's blank keys are filled in only when that set
    // is tried.
    EXPECT_TRUE(cv.clave("GRSERVER1").isNull());  // the second set was not needed
}

TEST_F(Remota, ConfiguredDefaultsAreWrittenBack) {
    BaseEn cv(rutaEstadisticas());
    // Both name the embedded engine, so that the tries fail here at once
    // (there is no database "REGISTROSVAR") instead of reaching for a network.
    ini.fijar("ServidorCentralPrivado", "SQLITE");
    // Written in small letters so that the two addresses can be told apart once stored: GRSERVER
    // takes the private one and GRSERVER1 the alternative.
    ini.fijar("ServidorCentralAlternativo", "sqlite");
    ini.fijarSecreto("PasswordServidorCentral", "otra-clave");
    VerificaConexionCV();
    EXPECT_FALSE(ConexionBaseRemota("", "", "", "", "", "", true));
    EXPECT_EQ(cv.clave("GRSERVER").toString(), "SQLITE");
    EXPECT_EQ(cv.clave("GRSERVER1").toString(), "sqlite");
    // The configured password takes the place of the built-in default REGISTROSVAR, in both sets.
    EXPECT_EQ(cv.clave("GRPASS").toString(), "otra-clave");
    EXPECT_EQ(cv.clave("GRPASS1").toString(), "otra-clave");
    // The object still names the database it tried last, even though the connection failed.
    EXPECT_EQ(gConexionRemota().BaseConexion, "REGISTROSVAR");
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

}  // namespace
