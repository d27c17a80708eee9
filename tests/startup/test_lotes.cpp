/*
 * Runs batches of SQL statements as one transaction and checks what reaches the database, the
 * message box and the AUX_ERR table when they succeed or fail; two routines that log script errors
 * and user actions are covered as well. Each test starts with an EstadoConBase, later used to
 * count and read rows, while GuionDialogos collects the dialogs and CapturaSQL the statements
 * sent. Statements built by filaConfiguracion go through correr and come back as a Resultado to
 * compare. The global connection and the global field list are shared by these calls, so several
 * tests also check the state they are left in.
 */
#include <gtest/gtest.h>

#include "BaseEstado.h"
#include "Dialogos.h"
#include "ModFormato.h"
#include "ModLotes.h"
#include "ModSentencias.h"
#include "ObservadorSQL.h"
#include "Reloj.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

using prueba::EstadoConBase;

namespace {

// A bare carriage return ends the lines of a script, whereas the lines of an error message end in
// "\r\n".
const QChar CR(13);

// One INSERT of a settings row built with the statement builder.
QString filaConfiguracion(const QString& clave, const QString& valor) {
    // The fields gather in the global list gCamposSQL(), which ArmaSentenciaSQL turns into the
    // INSERT. The three AgregaCampo calls must therefore come first, and their order gives the
    // column order: CLAVE, GRUPO, VALOR.
    QStringList lote;
    QString c = clave, v = valor;
    AgregaCampo("CLAVE", c, "'", true);
    AgregaCampo("GRUPO", QVariant("DATOS"), "'");
    AgregaCampo("VALOR", v, "'");
    ArmaSentenciaSQL(gCamposSQL(), lote, "TA_CONFIGURACION");
    // first() needs a list that is not empty, so this counts on ArmaSentenciaSQL having appended
    // its statement to lote.
    return lote.first();
}

// The starting values are ones a successful run would not produce, so a test can tell a field that
// was written from one left alone. After a commit errorNativo is 0; after a batch of blanks it is
// still 99.
struct Resultado {
    bool huboError = true;
    long errorNativo = 99;
    QString script = "previo";
    QString mensaje = "previo";
};

// Each call starts from a fresh Resultado. By default no kind of error is ignored and failures are
// shown, so a test names only the flags it changes.
Resultado correr(const QStringList& lote, bool ignorarDuplicados = false, bool ignorarClaveForanea = false,
                 bool mostrar = true) {
    Resultado r;
    GActualizarDatoScript(lote, r.huboError, r.errorNativo, ignorarDuplicados, ignorarClaveForanea, &r.script,
                          &r.mensaje, mostrar);
    return r;
}

TEST(GActualizarDatoScript, FramesTwoStatementsAndCommits) {
    EstadoConBase e;
    GuionDialogos guion;
    const QString s1 = filaConfiguracion("A", "1");
    const QString s2 = filaConfiguracion("B", "2");
    EXPECT_EQ(s1, "INSERT INTO TA_CONFIGURACION (CLAVE,GRUPO,VALOR) VALUES ('A','DATOS','1')");

    CapturaSQL captura;
    // Blank entries may stand before, between and after the statements. The header is followed by
    // three CRs and each statement by one; the blank between s1 and s2 adds no line of its own.
    const Resultado r = correr({"", s1, "", s2, ""});
    const QString esperado = "BEGIN TRANSACTION " + QString(CR) + CR + CR + s1 + CR + s2 + CR;
    EXPECT_EQ(r.script, esperado);
    // The whole script travels as a single statement, and the COMMIT is sent apart once it has
    // succeeded.
    EXPECT_EQ(captura.sentencias, (QStringList{esperado, "COMMIT TRANSACTION"}));
    EXPECT_FALSE(r.huboError);
    EXPECT_EQ(r.errorNativo, 0);
    // Success resets the native error to 0 but does not touch the message, so a caller must not
    // read an old message as a new failure.
    EXPECT_EQ(r.mensaje, "previo");
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 2);
    EXPECT_EQ(e.base.contar("AUX_ERR"), 0);
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST(GActualizarDatoScript, AllBlankSendsNothing) {
    EstadoConBase e;
    CapturaSQL captura;
    // An empty text, one made of blanks and a null QString all count as blank. With nothing left
    // to run no transaction is opened.
    const Resultado r = correr({"", "   ", QString()});
    EXPECT_FALSE(r.huboError);
    // Only huboError is written on this path; the native error and the script keep what the caller
    // had in them.
    EXPECT_EQ(r.errorNativo, 99);
    EXPECT_EQ(r.script, "previo");
    EXPECT_TRUE(captura.sentencias.isEmpty());
}

TEST(GActualizarDatoScript, DuplicateKeyRollsBackTheWholeScript) {
    EstadoConBase e;
    Estado().gUsuario = "CAJERO1";
    // The clock is fixed so that the date written to AUX_ERR can be compared exactly.
    RelojFijo reloj(QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9)));
    GuionDialogos guion;
    // The third row repeats key A, so it fails after two good inserts. Its apostrophe also makes
    // the stored copy of the script a test of quoting: the text has to come back from AUX_ERR
    // unchanged.
    const QStringList lote{"", filaConfiguracion("A", "1"), "", filaConfiguracion("B", "2"), "",
                           filaConfiguracion("A", "O'Brien"), ""};
    CapturaSQL captura;
    const Resultado r = correr(lote);

    EXPECT_TRUE(r.huboError);
    // 2627 is SQL Server's number for a violated primary or unique key.
    EXPECT_EQ(r.errorNativo, 2627);
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 0);  // the first two are not written either
    // Guards the index below: entry 0 is the script and entry 1 the statement that closes the
    // transaction.
    ASSERT_GE(captura.sentencias.size(), 2);
    EXPECT_EQ(captura.sentencias[1], "ROLLBACK TRANSACTION");
    EXPECT_FALSE(captura.sentencias.contains("COMMIT TRANSACTION"));

    // The shown message is built as "number : description" plus "\r\n". One error gives one line,
    // hence exactly one line end.
    ASSERT_TRUE(r.mensaje.startsWith("2627 : Infracción de la restricción PRIMARY KEY"));
    EXPECT_TRUE(r.mensaje.endsWith("\r\n"));
    EXPECT_EQ(r.mensaje.count("\r\n"), 1);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto, r.mensaje);
    EXPECT_EQ(guion->mensajes[0].titulo, "Aviso al Operador!");
    EXPECT_EQ(guion->mensajes[0].estilo, vb::vbCritical + vb::vbOKOnly);

    // One AUX_ERR row with the whole script.
    ASSERT_EQ(e.base.contar("AUX_ERR"), 1);
    // Reads one column of AUX_ERR without a WHERE, which is sound only because the row count was
    // just asserted to be 1.
    auto aux = [&](const char* col) { return e.base.valor(QStringLiteral("SELECT %1 FROM AUX_ERR").arg(col)); };
    EXPECT_EQ(aux("Proceso").toString(), NombreEjecutable());
    // The stored date has a two-digit year and no seconds: 18:05:09 becomes "18:05".
    EXPECT_EQ(aux("fecha").toString(), "31/12/24 18:05");
    EXPECT_EQ(aux("Error").toInt(), 2627);
    // The description is compared after AlinearIzquierda with a width of 250, not with the raw
    // message, while the script below must match in full.
    EXPECT_EQ(aux("Descripcion").toString(), clsFunciones::AlinearIzquierda(r.mensaje, 250));
    EXPECT_EQ(aux("sql").toString(), r.script);
    EXPECT_EQ(aux("PC").toString(), clsEstacion::NombrePC());
    EXPECT_EQ(aux("Usuario").toString(), "CAJERO1");

    // The connection is usable and out of the transaction.
    EXPECT_FALSE(correr({filaConfiguracion("C", "3")}).huboError);
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 1);
}

TEST(GActualizarDatoScript, IgnoredDuplicateShowsNothingButIsRecorded) {
    EstadoConBase e;
    GuionDialogos guion;
    // Both rows have key A, so the second one fails with 2627, the error that the flag set below
    // tells the script to ignore.
    const QStringList lote{"", filaConfiguracion("A", "1"), "", filaConfiguracion("A", "2"), ""};
    const Resultado r = correr(lote, true);
    // Ignoring a duplicate silences the dialog and nothing else: the call still reports an error
    // and the script is still undone.
    EXPECT_TRUE(r.huboError);
    EXPECT_EQ(r.errorNativo, 2627);
    EXPECT_TRUE(r.mensaje.startsWith("Infracción de la restricción PRIMARY KEY"));  // the plain description
    EXPECT_FALSE(r.mensaje.contains("\r\n"));
    EXPECT_TRUE(guion->mensajes.isEmpty());
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 0);
    ASSERT_EQ(e.base.contar("AUX_ERR"), 1);
    // An ignored error is recorded with a blank description, so the number in the Error column is
    // what identifies it.
    EXPECT_TRUE(e.base.valor("SELECT Descripcion FROM AUX_ERR").toString().trimmed().isEmpty());
    EXPECT_EQ(e.base.valor("SELECT Error FROM AUX_ERR").toInt(), 2627);

    // Asked not to show: recorded all the same.
    const Resultado r2 = correr(lote, false, false, false);
    EXPECT_TRUE(r2.huboError);
    EXPECT_TRUE(guion->mensajes.isEmpty());
    EXPECT_EQ(e.base.contar("AUX_ERR"), 2);
}

TEST(GActualizarDatoScript, ForeignKeysAtTheStatementAndAtCommit) {
    EstadoConBase e;
    GuionDialogos guion;
    // The two child tables differ in when the key is checked: HIJO_PRUEBA refuses the row at its
    // INSERT, while HIJO_DIFERIDO accepts it and makes the COMMIT fail.
    e.sql("CREATE TABLE PADRE_PRUEBA (ID INTEGER PRIMARY KEY)");
    e.sql("CREATE TABLE HIJO_PRUEBA (ID INTEGER PRIMARY KEY, PADRE INTEGER REFERENCES PADRE_PRUEBA (ID))");
    e.sql("CREATE TABLE HIJO_DIFERIDO (ID INTEGER PRIMARY KEY, "
          "PADRE INTEGER REFERENCES PADRE_PRUEBA (ID) DEFERRABLE INITIALLY DEFERRED)");

    // Parent 99 does not exist, so the second insert fails after the first has written parent 1.
    // Parent 1 must be gone afterwards, even though the foreign key error is ignored.
    const QStringList inmediato{"INSERT INTO PADRE_PRUEBA (ID) VALUES (1)", "INSERT INTO HIJO_PRUEBA (ID, PADRE) VALUES (1, 99)"};
    Resultado r = correr(inmediato, false, true);
    EXPECT_TRUE(r.huboError);
    EXPECT_EQ(r.errorNativo, 547);
    EXPECT_TRUE(guion->mensajes.isEmpty());
    EXPECT_EQ(e.base.contar("PADRE_PRUEBA"), 0);

    // A commit the database refuses is a failure, not a success.
    r = correr({"INSERT INTO PADRE_PRUEBA (ID) VALUES (2)", "INSERT INTO HIJO_DIFERIDO (ID, PADRE) VALUES (1, 99)"});
    EXPECT_TRUE(r.huboError);
    EXPECT_EQ(r.errorNativo, 547);
    // No error is ignored in this second run, so the refused commit is shown like any other
    // failure.
    EXPECT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(e.base.contar("PADRE_PRUEBA"), 0);
    EXPECT_EQ(e.base.contar("HIJO_DIFERIDO"), 0);
    // One row for each of the two failed runs, the silent one included.
    EXPECT_EQ(e.base.contar("AUX_ERR"), 2);
}

TEST(GActualizarDatoScript, SeveralErrorsListAllButTheLast) {
    EstadoConBase e;
    // A procedure of the suite that fails with several errors, as SQL Server reports them.
    clsConexionBD::RegistrarProcedimiento("sp_prueba_errores", [](clsConexionBD& cn, const QStringList& args, clsRecordset*) {
        const int n = args.value(0).toInt();
        for (int i = 0; i < n; ++i) cn.AgregarError({long(547 + i), QStringLiteral("error %1").arg(i + 1), {}, {}});
        return false;
    });
    struct Caso {
        int errores;
        const char* mensaje;
    };
    // A single error is listed. With more than one the last is left out: two errors give one line,
    // three give two.
    const Caso casos[] = {
        {1, "547 : error 1\r\n"},
        {2, "547 : error 1\r\n"},
        {3, "547 : error 1\r\n548 : error 2\r\n"},
    };
    for (const auto& c : casos) {
        // A new dialog script for each round keeps the message count at 1 instead of adding up
        // over the cases.
        GuionDialogos guion;
        const Resultado r = correr({"", QStringLiteral("EXEC sp_prueba_errores %1").arg(c.errores), ""});
        EXPECT_TRUE(r.huboError);
        // The native error is that of the first entry in the list, however many follow.
        EXPECT_EQ(r.errorNativo, 547);
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje)) << c.errores;
        ASSERT_EQ(guion->mensajes.size(), 1);
        EXPECT_EQ(guion->mensajes[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_TRUE(gConexion().Errores().isEmpty());  // the list is cleared
    }
    GuionDialogos guion;
    // The first error is 547, the number an ignored foreign key is recognised by. The message is
    // then its plain description, with no number, no line end and none of the other errors.
    const Resultado r = correr({QStringLiteral("EXEC sp_prueba_errores 3")}, false, true);
    EXPECT_EQ(r.mensaje, "error 1");
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST(RegistraErrorScript, FillsTheProgramAndPassesFailuresOver) {
    EstadoConBase e;
    GuionDialogos guion;
    // The program name is passed by reference: an empty one is filled in with the executable's
    // name, while a name already there is left as it is.
    QString programa;
    RegistraErrorScript("UPDATE X SET A = 'it''s'", programa, 208, "208 : no existe\r\n");
    EXPECT_EQ(programa, NombreEjecutable());
    QString otro = "OTRO";
    RegistraErrorScript("s", otro, 1, "");
    EXPECT_EQ(otro, "OTRO");
    ASSERT_EQ(e.base.contar("AUX_ERR"), 2);
    // The doubled quotes must be stored exactly as given. A script is data here, so its own
    // quoting may not be collapsed.
    EXPECT_EQ(e.base.valor("SELECT sql FROM AUX_ERR WHERE Error = 208").toString(), "UPDATE X SET A = 'it''s'");
    // This is the row logged with "OTRO", yet Proceso holds the executable's name: the caller's
    // text does not reach the table.
    EXPECT_EQ(e.base.valor("SELECT Proceso FROM AUX_ERR WHERE Error = 1").toString(), NombreEjecutable());

    // Logging an error over a closed connection must neither ask the user anything nor raise a
    // second error.
    gConexion().Cerrar();
    RegistraErrorScript("s", otro, 1, "x");
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST(RegistraAccionComprobante, SqlServerTextOfTheFailedLogin) {
    EstadoConBase e(false);
    Estado().gUsuario = "ADMIN";
    RelojFijo reloj(QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9)));
    CapturaSQL captura;
    // Starts empty to show that the routine writes "0" back to the caller's variable and puts an
    // unquoted 0 in the statement.
    QString complemento;
    RegistraAccionComprobante("", "", complemento, true, false, "Intento de inicio de sesion fallido", "", false);
    EXPECT_EQ(complemento, "0");
    ASSERT_EQ(captura.sentencias.size(), 2);  // the server clock, then the row
    // The exact text shows the fixed widths: an empty TC becomes four blanks, and Proceso is the
    // executable's name plus a blank, filled up to 255 characters.
    EXPECT_EQ(captura.sentencias[1],
              " INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,FECHAHORA,Usuario,PC,"
              "SYSTEMUSER,Proceso,ProcesoLote,Cuenta) VALUES ('    ','',0,'A','31/12/2024 18:05:09','ADMIN','" +
                  clsEstacion::NombrePC() + "','Intento de inicio de sesion fallido','" +
                  (NombreEjecutable() + " ").leftJustified(255) + "','','')");
    // The shared field list must be empty afterwards, or the columns of this row could turn up in
    // the next statement built from it.
    EXPECT_TRUE(gCamposSQL().isEmpty());
}

TEST(RegistraAccionComprobante, ActionCodes) {
    EstadoConBase e(false);
    struct Caso {
        bool alta, modificacion, error;
        const char* codigo;
    };
    // The error flag wins over the other two, and alta wins over modificacion when both are set.
    // With no flag at all the code is 'B'.
    const Caso casos[] = {
        {true, false, false, "'A'"}, {false, true, false, "'M'"}, {false, false, false, "'B'"},
        {true, true, true, "'ER'"},  {true, true, false, "'A'"},
    };
    for (const auto& c : casos) {
        // A capture for each round keeps index 1 on this round's INSERT; index 0 is the query for
        // the server's clock.
        CapturaSQL captura;
        QString complemento = "3";
        RegistraAccionComprobante("FC", "0001-00000012A", complemento, c.alta, c.modificacion, "x", "", c.error);
        ASSERT_EQ(captura.sentencias.size(), 2);
        EXPECT_TRUE(captura.sentencias[1].contains(QStringLiteral("VALUES ('FC  ','0001-00000012A',3,%1,").arg(c.codigo)))
            << captura.sentencias[1].toStdString();
    }
}

TEST(RegistraAccionComprobante, WritesTheRowAndNoValueChangesTheStatement) {
    EstadoConBase e;
    Estado().gUsuario = "O'Brien";
    Estado().gParametroAdicional = "@Caja=1";
    GuionDialogos guion;
    QString complemento = "";
    // The description holds a quote, a closing parenthesis and a second statement. All of it must
    // end up inside SYSTEMUSER as plain text, and AUX_ERR must not be emptied by it.
    RegistraAccionComprobante("fc", "0001-00000012A", complemento, false, true, "x'); DELETE FROM AUX_ERR; --",
                              "  1.1.01  ", false);
    ASSERT_EQ(e.base.contar("V_MV_CPTEACCIONES"), 1);
    auto col = [&](const char* c) { return e.base.valor(QStringLiteral("SELECT %1 FROM V_MV_CPTEACCIONES").arg(c)); };
    // The type is filled up to four characters but keeps its case: "fc" is stored as "fc  ".
    EXPECT_EQ(col("TC").toString(), "fc  ");
    EXPECT_EQ(col("IdComplemento").toInt(), 0);
    EXPECT_EQ(col("Tipo_accion").toString(), "M");
    EXPECT_EQ(col("Usuario").toString(), "O'Brien");
    EXPECT_EQ(col("SYSTEMUSER").toString(), "x'); DELETE FROM AUX_ERR; --");
    // The additional parameter follows the executable's name after one blank, and the whole is
    // then filled up to 255 characters.
    EXPECT_EQ(col("Proceso").toString(), (NombreEjecutable() + " @Caja=1").leftJustified(255));
    EXPECT_EQ(col("ProcesoLote").toString(), "");
    EXPECT_EQ(col("Cuenta").toString(), "1.1.01");
    // No clock is fixed in this test, so the stored time is only required to lie within a minute
    // of now.
    const QDateTime fecha = QDateTime::fromString(col("FECHAHORA").toString(), "yyyy-MM-dd HH:mm:ss");
    EXPECT_TRUE(fecha.isValid());
    EXPECT_LE(qAbs(fecha.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_TRUE(gCamposSQL().isEmpty());
    EXPECT_TRUE(guion->mensajes.isEmpty());

    // Failures leave no trace and ask nothing.
    gConexion().Cerrar();
    // The connection is already closed here, so both the clock query and the INSERT have nothing
    // to run on; the caller must not be troubled with a dialog.
    RegistraAccionComprobante("FC", "1", complemento, true, false, "x", "", false);
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

// Inside a transaction the caller holds the script joins it: undone with the
// holder, and its own failure undoes the holder's work.
TEST(GActualizarDatoScript, JoinsTheTransactionTheCallerHolds) {
    EstadoConBase e;
    GuionDialogos guion;
    clsConexionBD& cn = gConexion();
    {
        clsConexionBD::Transaccion t(cn);
        EXPECT_FALSE(correr({filaConfiguracion("A", "1"), filaConfiguracion("B", "2")}).huboError);
        // The script reported success, but its commit was not final: undoing the outer transaction
        // takes both rows away again.
        t.Deshacer();
    }
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 0);
    {
        clsConexionBD::Transaccion t(cn);
        EXPECT_FALSE(correr({filaConfiguracion("A", "1")}).huboError);
        // The second B repeats the key. The failure undoes the whole outer transaction, row A of
        // the earlier successful script included.
        EXPECT_TRUE(correr({filaConfiguracion("B", "1"), filaConfiguracion("B", "2")}, false, false, false).huboError);
        // The holder learns of the loss here: there is nothing left to commit, so Confirmar has to
        // answer false.
        EXPECT_FALSE(t.Confirmar());
    }
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 0);
    // The level must be back at 0. Otherwise the next script would join a transaction that nobody
    // commits, and row C would be lost.
    EXPECT_EQ(cn.NivelTransaccion(), 0);
    EXPECT_FALSE(correr({filaConfiguracion("C", "3")}).huboError);
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 1);
}

}  // namespace
