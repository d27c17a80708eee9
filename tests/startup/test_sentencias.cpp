/*
 * Checks how SQL text is assembled from queued fields and how lookups use it to answer whether a
 * row, an account or a fiscal year exists. Builder tests run with the main connection closed,
 * which selects SQL Server literals; lookup tests run on an embedded database seeded at their
 * start. Fields go into one shared list through AgregaCampo, and ArmaSentenciaSQL then turns that
 * list into a statement in the caller's batch, so the queueing calls must come first. Where the
 * wording of a statement matters, CapturaSQL records what was sent to the connection.
 */
#include <gtest/gtest.h>

#include "BaseEstado.h"
#include "Dialogos.h"
#include "ModSentencias.h"
#include "ObservadorSQL.h"
#include "clsRecordset.h"

using prueba::EstadoConBase;

namespace {

// ---- Statement builder (SQL Server literals: the main connection is closed) ----

TEST(ArmaSentenciaSQL, InsertOfTheWorkedExample) {
    EstadoConBase e(false);
    // The batch enters with one blank entry. Each build fills in a statement and leaves a new
    // blank entry at the end, so one statement gives three entries and two give five.
    QStringList lote{QString()};
    QString id = "12", moneda = "1";
    // The mark decides how a value is written: "@" leaves it bare (12), an apostrophe wraps it
    // ('1'). The final true makes this the first field of a new statement, replacing whatever the
    // shared list held.
    AgregaCampo("IDCIERRE", id, "@", true);
    AgregaCampo("CUENTAMONEDA", moneda, "'");
    ArmaSentenciaSQL(gCamposSQL(), lote, "V_MV_CIERRECAJA00");
    EXPECT_EQ(lote, (QStringList{"", "INSERT INTO V_MV_CIERRECAJA00 (IDCIERRE,CUENTAMONEDA) VALUES (12,'1')", ""}));
    ASSERT_EQ(gCamposSQL().size(), 1);  // one blank field left
    EXPECT_TRUE(gCamposSQL()[0].nombre.isEmpty());
}

TEST(ArmaSentenciaSQL, Table) {
    EstadoConBase e(false);
    struct Campo {
        const char* nombre;
        QVariant valor;
        const char* marca;
    };
    struct Caso {
        QList<Campo> campos;
        bool actualizar;
        const char* condicion;
        const char* sentencia;
        // The condition is passed by reference, so the text the caller holds after the call is
        // checked as well as the statement.
        const char* condicionDespues;
    };
    // A condition without its own WHERE gets " WHERE " put in front, and the builder adds one more
    // space: "ID = 5" therefore ends up as "B = 2  WHERE ID = 5" with two spaces, while "where ID
    // = 5" is used unchanged after one. The word null, in either case and even inside apostrophes,
    // becomes a bare Null; a decimal comma becomes a point under "@"; a plain date has no time
    // part.
    const QList<Caso> casos = {
        {{{"A", "v", "'"}}, false, "", "INSERT INTO T (A) VALUES ('v')", ""},
        {{{"A", "1", "@"}, {"B", "2", "@"}}, true, "where ID = 5", "UPDATE T SET A = 1,B = 2 where ID = 5",
         "where ID = 5"},
        {{{"A", "1", "@"}, {"B", "2", "@"}}, true, "ID = 5", "UPDATE T SET A = 1,B = 2  WHERE ID = 5", " WHERE ID = 5"},
        {{{"NOMBRE", "O'Brien", "'"}}, false, "", "INSERT INTO T (NOMBRE) VALUES ('OBrien')", ""},
        {{{"A", "NULL", "'"}, {"B", "null", "@"}, {"C", "'null'", "'"}}, false, "",
         "INSERT INTO T (A,B,C) VALUES (Null,Null,Null)", ""},
        {{{"IMPORTE", "1234,5", "@"}, {"OBS", "", "'"}}, false, "", "INSERT INTO T (IMPORTE,OBS) VALUES (1234.5,'')", ""},
        {{{"FECHA", QDate(2024, 12, 31), "'"}, {"HORA", QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9)), "'"}},
         false, "", "INSERT INTO T (FECHA,HORA) VALUES ('31/12/2024','31/12/2024 18:05:09')", ""},
        {{{"[DEBE-HABER]", "D", "'"}}, true, "WHERE [NUMERO ASIENTO] = 7",
         "UPDATE T SET [DEBE-HABER] = 'D' WHERE [NUMERO ASIENTO] = 7", "WHERE [NUMERO ASIENTO] = 7"},
    };
    for (const auto& c : casos) {
        // Only the first field of each case may restart the list; passing true for a later one
        // would discard the fields queued before it.
        bool primero = true;
        for (const auto& campo : c.campos) {
            AgregaCampo(campo.nombre, campo.valor, campo.marca, primero);
            primero = false;
        }
        QStringList lote{QString()};
        QString condicion = QString::fromUtf8(c.condicion);
        ArmaSentenciaSQL(gCamposSQL(), lote, "T", c.actualizar, condicion);
        // Stops the test when the size is wrong, because the next check indexes entry 1.
        ASSERT_EQ(lote.size(), 3) << c.sentencia;
        EXPECT_EQ(lote[1], QString::fromUtf8(c.sentencia));
        EXPECT_EQ(condicion, QString::fromUtf8(c.condicionDespues));
    }
}

TEST(AgregaCampo, DropsApostrophesInTheCallersVariable) {
    EstadoConBase e(false);
    QString valor = "D'Angelo's";
    // The variable itself is changed, not just the queued copy: a caller that shows or reuses the
    // value afterwards sees "DAngelos". The list holds it with the surrounding apostrophes already
    // added.
    AgregaCampo("NOMBRE", valor, "'", true);
    EXPECT_EQ(valor, "DAngelos");
    EXPECT_EQ(gCamposSQL()[0].valor, "'DAngelos'");
    // A date is the engine's own literal.
    EstadoConBase sqlite;
    // With the embedded database open, the date is written year first and with a midnight time,
    // whereas the closed connection in the table above gives '31/12/2024'.
    AgregaCampo("FECHA", QDate(2024, 12, 31), "'", true);
    EXPECT_EQ(gCamposSQL()[0].valor, "'2024-12-31 00:00:00'");
}

TEST(ArmaSentenciaSQL, TwoRowsIntoAFreshBatchAndTheKeptList) {
    EstadoConBase e(false);
    QStringList lote{QString()};
    AgregaCampo("A", QVariant("1"), "@", true);
    ArmaSentenciaSQL(gCamposSQL(), lote, "T");
    AgregaCampo("B", QVariant("x"), "'", true);
    AgregaCampo("C", QVariant("y"), "'");
    // The last argument keeps the two fields after the build, so the same columns and values can
    // be used for a second statement. Without it the list would be reset to one blank field.
    ArmaSentenciaSQL(gCamposSQL(), lote, "U", false, QString(), true);
    EXPECT_EQ(lote, (QStringList{"", "INSERT INTO T (A) VALUES (1)", "", "INSERT INTO U (B,C) VALUES ('x','y')", ""}));
    EXPECT_EQ(gCamposSQL().size(), 2);  // kept

    QString texto = " INSERT INTO V_MV_CPTEACCIONES ";
    // The column and value lists are appended to the caller's text, whose trailing blank is what
    // separates the table name from the bracket. After this call the list is completely empty,
    // unlike the single blank field ArmaSentenciaSQL leaves.
    ArmaCamposValores(texto, gCamposSQL(), true);
    EXPECT_EQ(texto, " INSERT INTO V_MV_CPTEACCIONES (B,C) VALUES ('x','y')");
    EXPECT_TRUE(gCamposSQL().isEmpty());
}

TEST(ArmaCondicionOR, Table) {
    struct Caso {
        QStringList valores;
        const char* comillas;
        bool nulo;
        bool saltar;
        const char* esperado;
    };
    // With skipping on, later values that are empty or only blanks drop out: "A", " ", "B" gives
    // C=A OR C=B, and the null flag then adds its own term. With skipping off an empty value
    // leaves "C=" with nothing after it. Apostrophes are doubled here, not dropped as in
    // AgregaCampo, and an empty list yields 1=1, which matches every row.
    const QList<Caso> casos = {
        {{"A", "", "B"}, "", false, true, "C=A OR C=B"},
        {{"A", "", "B"}, "", false, false, "C=A OR C= OR C=B"},
        {{"", "B"}, "", false, true, "C= OR C=B"},  // the first value is always used
        {{"A", " ", "B"}, "", true, true, "C=A OR C=B OR C is null "},
        {{"1"}, "", false, false, "C=1"},
        {{"O'B", "x"}, "'", false, false, "C='O''B' OR C='x'"},
        {{}, "", false, false, "1=1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ArmaCondicionOR("C", "=", c.valores, " OR ", c.comillas, c.nulo, c.saltar),
                  QString::fromUtf8(c.esperado));
    // The caller's own form.
    EXPECT_EQ(" AND (" + ArmaCondicionOR(" mv_asientos.estado", "=", {"0", "", "2"}, " OR ", "", false, true) + ")",
              " AND ( mv_asientos.estado=0 OR  mv_asientos.estado=2)");
}

TEST(TraduceSQLOracle, Table) {
    const QString oracle = "Provider=OraOLEDB.Oracle;Data Source=XE";
    struct Caso {
        const char* sql;
        const char* enOracle;
    };
    // For Oracle, "top 10 *" loses its count, which returns as a ROWNUM condition at the end of
    // the text. A lone LEN is renamed whatever its case; SUM, empty text and a select without TOP
    // pass through.
    const Caso casos[] = {
        {"LEN", "LENGTH"},
        {"len", "LENGTH"},
        {"SUM", "SUM"},
        {"", ""},
        {"Select TOP 1 * from Control_Acceso  with(nolock) ",
         "Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 "},
        {"select top 10 * from T", "select  *  from T WHERE ROWNUM <=  10 "},
        {"select a from t", "select a from t"},
        {"select top 5 a from t", "select top 5 a from t"},  // no "*": left for the server to report
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TraduceSQLOracle(c.sql, oracle), QString::fromUtf8(c.enOracle)) << c.sql;
        // The connection string picks the dialect, so the same input must come back untouched for
        // the embedded database.
        EXPECT_EQ(TraduceSQLOracle(c.sql, "SQLITE:/tmp/x.db"), QString::fromUtf8(c.sql)) << c.sql;
    }
    EstadoConBase e;
    EXPECT_EQ(TraduceSQLOracle("LEN"), "LEN");  // the main connection is not Oracle
}

// ---- Lookups on the embedded database ------------------------------------------

TEST(ExisteRegistroEnTabla, FindsTheUserAndKeepsTheRow) {
    EstadoConBase e;
    e.sql("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, UNegocio) VALUES ('ADMIN', 'VEXA', '   1')");
    e.sql("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES "
          "(2024, 'Ejercicio 2024', '2024-01-01 00:00:00', '2024-12-31 00:00:00')");
    struct Caso {
        const char* tabla;
        QVariant valor;
        const char* columna;
        int tipo;
        const char* condicion;
        bool esperado;
        const char* sql;
    };
    // The type number changes how the value is compared. With 8 the column is trimmed and the
    // value quoted, its apostrophes doubled so it stays one literal. With 3, "2024abc" is searched
    // as 2024. With 7 a value already in apostrophes is used as it stands, and a QDate works too.
    // When the column is empty the condition does the whole search, gaining a WHERE only if it
    // lacks one.
    const QList<Caso> casos = {
        {"TA_Usuarios", "ADMIN", "Nombre", 8, "", true,
         "SELECT * FROM TA_Usuarios  with(nolock)  WHERE LTRIM(RTRIM(Nombre)) ='ADMIN'"},
        {"TA_Usuarios", "NADIE", "Nombre", 8, "", false, nullptr},
        {"TA_Usuarios", "x' OR '1'='1", "Nombre", 8, "", false,
         "SELECT * FROM TA_Usuarios  with(nolock)  WHERE LTRIM(RTRIM(Nombre)) ='x'' OR ''1''=''1'"},
        {"MV_EJERCICIOS", "2024abc", "PERIODO", 3, "", true,
         "SELECT * FROM MV_EJERCICIOS  with(nolock)  WHERE PERIODO = 2024"},
        {"MV_EJERCICIOS", "2023", "PERIODO", 5, "", false, nullptr},
        {"MV_EJERCICIOS", "'2024-01-01 00:00:00'", "[FECHA DESDE]", 7, "", true,
         "SELECT * FROM MV_EJERCICIOS  with(nolock)  WHERE [FECHA DESDE] = '2024-01-01 00:00:00' "},
        {"MV_EJERCICIOS", QDate(2024, 1, 1), "[FECHA DESDE]", 7, "", true, nullptr},
        {"MV_EJERCICIOS", "2024", "PERIODO", 0, "", true, "SELECT * FROM MV_EJERCICIOS  with(nolock)  WHERE PERIODO = 2024"},
        {"TA_Usuarios", {}, "", 8, "NOMBRE = 'ADMIN'", true,
         "SELECT * FROM TA_Usuarios with(nolock)   WHERE NOMBRE = 'ADMIN'"},
        {"TA_Usuarios", {}, "", 8, " where NOMBRE = 'ADMIN'", true,
         "SELECT * FROM TA_Usuarios with(nolock)    where NOMBRE = 'ADMIN'"},
    };
    for (const auto& c : casos) {
        // A new capture for each case, so entry 0 is that case's own statement.
        CapturaSQL captura;
        EXPECT_EQ(ExisteRegistroEnTabla(c.tabla, c.valor, c.columna, nullptr, c.tipo, c.condicion), c.esperado)
            << c.tabla << " " << c.valor.toString().toStdString() << " " << c.condicion;
        if (c.sql) {
            EXPECT_EQ(captura.sentencias.value(0), QString::fromUtf8(c.sql));
        }
    }

    // The caller's form: its own record set, left on the row.
    clsRecordset rs;
    ASSERT_TRUE(ExisteRegistroEnTabla("TA_Usuarios", "ADMIN", "Nombre", &rs, 8, "", true));
    // The field comes back with its leading blanks, which are part of the stored unit code.
    EXPECT_EQ(rs.Campo("UNegocio").toString(), "   1");
    // Not read-only: the row can be changed.
    ASSERT_TRUE(ExisteRegistroEnTabla("TA_Usuarios", "ADMIN", "Nombre", &rs, 8, "", false));
    rs.Fijar("eMail", "admin@ejemplo.com.ar");
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(e.base.valor("SELECT eMail FROM TA_USUARIOS").toString(), "admin@ejemplo.com.ar");
}

TEST(ExisteRegistroEnTabla, FailureAsksAbortRetryIgnore) {
    EstadoConBase e;
    GuionDialogos guion;
    // The answers are used in order: Retry runs the lookup again, which fails and asks a second
    // time, and Ignore then ends it with false.
    guion->respuestas = {vb::vbRetry, vb::vbIgnore};
    EXPECT_FALSE(ExisteRegistroEnTabla("NO_EXISTE", "x", "C"));
    ASSERT_EQ(guion->mensajes.size(), 2);  // asked again after Retry
    EXPECT_EQ(guion->mensajes[0].texto, "El nombre de objeto 'NO_EXISTE' no es válido.");
    EXPECT_EQ(guion->mensajes[0].titulo, "Aviso al Operador");
    EXPECT_EQ(guion->mensajes[0].estilo, vb::vbAbortRetryIgnore + vb::vbCritical);
}

TEST(ExisteCuenta, ByCodeThenByOptionalCode) {
    EstadoConBase e;
    e.sql("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION) VALUES ('1.1.01', 'EF', 'Caja')");
    e.sql("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION) VALUES ('1.1.02', 'BCO', 'Banco')");
    struct Caso {
        const char* codigo;
        bool porOpcional;
        bool esperado;
        const char* codigoDespues;
        bool porOpcionalDespues;
        const char* descripcion;
    };
    // Both the code and the flag are rewritten. "ef" misses as a code, matches optional code EF
    // regardless of case, and returns as 1.1.01 with the flag set to true, so a caller can begin
    // its next search with the optional code. A miss leaves both as they were.
    const Caso casos[] = {
        {"1.1.01", false, true, "1.1.01", false, "Caja"},
        {"ef", false, true, "1.1.01", true, "Caja"},     // found by the optional code: the account's own code
        {"9.9.99", false, false, "9.9.99", false, nullptr},
        {"BCO", true, true, "1.1.02", true, "Banco"},
        {"1.1.02", true, true, "1.1.02", true, "Banco"},  // optional first, then the code: unchanged
        {"1'1", false, false, "1'1", false, nullptr},
    };
    for (const auto& c : casos) {
        QString codigo = c.codigo;
        bool porOpcional = c.porOpcional;
        clsRecordset rs;
        EXPECT_EQ(ExisteCuenta(codigo, rs, true, porOpcional), c.esperado) << c.codigo;
        EXPECT_EQ(codigo, QString::fromUtf8(c.codigoDespues)) << c.codigo;
        EXPECT_EQ(porOpcional, c.porOpcionalDespues) << c.codigo;
        if (c.descripcion) {
            EXPECT_EQ(rs.Campo("DESCRIPCION").toString(), QString::fromUtf8(c.descripcion));
        }
        // An account that does not exist leaves no error, which is how a caller tells a plain miss
        // from a lookup that failed.
        EXPECT_TRUE(gConexion().Errores().isEmpty()) << c.codigo;
    }
    CapturaSQL captura;
    QString codigo = "EF";
    bool porOpcional = false;
    clsRecordset rs;
    ExisteCuenta(codigo, rs, true, porOpcional);
    EXPECT_EQ(captura.sentencias, (QStringList{"SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  'EF'",
                                               "SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  'EF'"}));
}

// A lookup that fails is not "no such account": the search ends there with
// its error on the connection (the next lookup would clear it, and wait
// again for a held database).
TEST(ExisteCuenta, ALookupThatFailsEndsTheSearchWithItsError) {
    EstadoConBase e;
    e.sql("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION) VALUES ('1.1.01', 'EF', 'Caja')");
    // Renaming the column breaks only the optional-code lookup. The search by code would still
    // work, so a single captured statement proves that the search stopped instead of moving on.
    e.sql("ALTER TABLE MA_CUENTAS RENAME COLUMN CodigoOpcional TO OtroCodigo");
    CapturaSQL captura;
    QString codigo = "9.9.99";
    // Starting with the optional code puts the failing lookup first.
    bool porOpcional = true;
    clsRecordset rs;
    EXPECT_FALSE(ExisteCuenta(codigo, rs, true, porOpcional));
    EXPECT_EQ(captura.sentencias.size(), 1) << captura.sentencias.join('\n').toStdString();
    ASSERT_FALSE(gConexion().Errores().isEmpty());
    EXPECT_TRUE(gConexion().Errores().first().descripcion.contains("CodigoOpcional"))
        << gConexion().Errores().first().descripcion.toStdString();
}

TEST(ObtienePeriodo, FiscalYearOfADate) {
    EstadoConBase e;
    e.sql("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES "
          "(2023, '2023', '2023-01-01 00:00:00', '2023-12-31 00:00:00'), "
          "(2024, '2024', '2024-01-01 00:00:00', '2024-12-31 00:00:00')");
    struct Caso {
        const char* fecha;
        qint16 periodo;
    };
    // Both ends of a year belong to it: 31/12/2023 gives 2023 and the next day gives 2024. Text is
    // accepted day first or in year-month-day form.
    const Caso casos[] = {
        {"15/06/2024", 2024}, {"01/01/2024", 2024}, {"31/12/2024", 2024}, {"31/12/2023", 2023},
        {"15/06/2030", 1},  // outside every fiscal year
        {"2023-03-01", 2023},
    };
    for (const auto& c : casos) EXPECT_EQ(ObtienePeriodo(QString(c.fecha)), c.periodo) << c.fecha;
    EXPECT_EQ(ObtienePeriodo(QDate(2023, 7, 9)), 2023);

    // Unreadable text returns the same 1 as a date outside every year, so only the error left on
    // the connection tells the two apart.
    EXPECT_EQ(ObtienePeriodo(QString("no es fecha")), 1);
    ASSERT_EQ(gConexion().Errores().size(), 1);
    EXPECT_EQ(gConexion().Errores()[0].numero, 13);
}

TEST(ObtienePeriodo, SqlServerText) {
    EstadoConBase e(false);
    CapturaSQL captura;
    // The closed connection can return no row, hence 1, but the statement is still captured and
    // shows the day-first literals.
    EXPECT_EQ(ObtienePeriodo(QString("15/06/2024")), 1);
    EXPECT_EQ(captura.sentencias,
              QStringList{"Select * from MV_EJERCICIOS  with(nolock)  where [FECHA DESDE] <= '15/06/2024' and "
                          "[FECHA HASTA] >= '15/06/2024'"});
}

}  // namespace
