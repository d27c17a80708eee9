#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "ArchivosAjenos.h"
#include "BaseTemporal.h"
#include "Dialogos.h"
#include "clsConexionBD.h"

namespace {

// A tiny database of our own, so these tests don't depend on the schema.
struct Fixture : ::testing::Test {
    QTemporaryDir carpeta;
    clsConexionBD cn;

    void SetUp() override {
        cn.CrearArchivoSiFalta = true;
        cn.ServidorConexion = "sqlite";
        cn.BaseConexion = carpeta.filePath("f.db");
        ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();
        ejecutar("CREATE TABLE CAB (ID INTEGER PRIMARY KEY, TC TEXT COLLATE VXCI NOT NULL UNIQUE, "
                 "FECHA DATETIME, IMPORTE REAL, NOTA TEXT COLLATE VXCI)");
        ejecutar("CREATE TABLE DET (CAB INTEGER NOT NULL REFERENCES CAB(ID), LINEA INTEGER, "
                 "PRIMARY KEY (CAB, LINEA))");
        ejecutar("INSERT INTO CAB VALUES (1, 'FC', '2024-12-31 00:00:00', 100.5, NULL)");
        ejecutar("INSERT INTO CAB VALUES (2, 'NC', '2024-12-30 18:05:09', -20.25, 'd''Angelo')");
    }
    void ejecutar(const QString& sql) {
        QSqlQuery q(cn.BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    int contar(const QString& tabla) {
        QSqlQuery q(cn.BaseDatos());
        q.exec("SELECT count(*) FROM " + tabla);
        q.next();
        return q.value(0).toInt();
    }
};

TEST_F(Fixture, ReadsRowsForwardWithTypedValues) {
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset("SELECT * FROM CAB with(nolock) ORDER BY ID", rs));
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Campo("tc").toString(), "FC");  // names without regard to case
    EXPECT_EQ(rs["FECHA"].toDateTime(), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    EXPECT_TRUE(clsConexionBD::EsCampoFecha(rs.TipoCampo(rs.IndiceCampo("FECHA"))));
    EXPECT_DOUBLE_EQ(rs.Campo("IMPORTE").toDouble(), 100.5);
    EXPECT_TRUE(rs.Campo("NOTA").isNull());
    EXPECT_TRUE(rs.Campo("NO_EXISTE").isNull());
    rs.MoveNext();
    EXPECT_EQ(rs.Campo("NOTA").toString(), "d'Angelo");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    cn.CerrarRecordset(rs);
    EXPECT_FALSE(rs.EstaAbierto());
}

// Date texts read back as Qt's own parser reads them, whatever order and
// repetition they come in: a date column, a computed column without a type,
// and a text that only looks like a date.
TEST_F(Fixture, DateTextsReadAsDatesInEveryOrder) {
    const QStringList textos = {"2026-12-12 00:00:00", "2026-12-12 00:00:00", "2026-12-12 13:45:07",
                                "2026-12-12 13:45:07.123", "2026-12-12 13:45:07", "2026-12-12",
                                "2026-02-30 10:00:00", "2026-12-12 24:00:00", "2026-12-12 23:59:60",
                                "no es fecha", "2026-12-12 13:45:07", "2027-01-01 09:08:07", "1999-12-31 23:59:59"};
    ejecutar("CREATE TABLE F (N INTEGER PRIMARY KEY, D DATETIME, T TEXT)");
    for (int i = 0; i < textos.size(); ++i)
        ejecutar(QStringLiteral("INSERT INTO F VALUES (%1, '%2', '%2')").arg(i).arg(textos[i]));
    auto esperado = [](const QString& s) -> QVariant {
        if (s.size() == 10) return QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
        if (s.size() != 19 && s.size() != 23) return s;
        return QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset("SELECT D, T || '' AS C, T FROM F ORDER BY N", rs));
    for (const QString& s : textos) {
        ASSERT_FALSE(rs.Eof());
        const QVariant e = esperado(s);
        for (int c : {0, 1}) {
            const QVariant v = rs.Campo(c);
            ASSERT_EQ(v.typeId(), e.typeId()) << s.toStdString() << " column " << c;
            if (e.typeId() == QMetaType::QDateTime) {
                EXPECT_EQ(v.toDateTime().isValid(), e.toDateTime().isValid()) << s.toStdString();
                EXPECT_EQ(v.toDateTime(), e.toDateTime()) << s.toStdString();
            } else {
                EXPECT_EQ(v, e) << s.toStdString();
            }
        }
        // A column declared as text keeps its text.
        EXPECT_EQ(rs.Campo(2), QVariant(s));
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
    // The valid ones are the dates written, to the second.
    ASSERT_TRUE(cn.AbrirRecordset("SELECT D FROM F WHERE N = 3", rs));
    EXPECT_EQ(rs.Campo(0).toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(13, 45, 7)));
}

// Every kind of value a row can hold reads as the driver itself gives it,
// whether it comes in the first row or a later one: integers, reals, NULL,
// texts (empty, plain, with accents and signs beyond Latin-1), blobs.
TEST_F(Fixture, EveryKindOfValueReadsAsTheDriverGivesIt) {
    const QStringList literales = {"7", "-2.5", "NULL", "''", "'texto'", "'Año ñandú €'", "'d''Angelo'",
                                   "X'00FF41'", "X''", "9007199254740993", "'emoji 😀'", "0.1"};
    ejecutar("CREATE TABLE V (N INTEGER PRIMARY KEY, K, T TEXT, R REAL)");
    // Each value once at the head and once further down.
    QStringList orden = literales;
    for (auto it = literales.crbegin(); it != literales.crend(); ++it) orden << *it;
    for (int i = 0; i < orden.size(); ++i)
        ejecutar(QStringLiteral("INSERT INTO V VALUES (%1, %2, %2, %2)").arg(i).arg(orden[i]));
    for (int desde = 0; desde < orden.size(); ++desde) {
        const QString sql = QStringLiteral("SELECT K, T, R, K || '' AS C FROM V WHERE N >= %1 ORDER BY N").arg(desde);
        QSqlQuery q(cn.BaseDatos());
        ASSERT_TRUE(q.exec(sql));
        clsRecordset rs;
        ASSERT_TRUE(cn.AbrirRecordset(sql, rs));
        ASSERT_EQ(rs.RecordCount(), orden.size() - desde);
        for (; q.next(); rs.MoveNext()) {
            ASSERT_FALSE(rs.Eof());
            for (int c = 0; c < 4; ++c) {
                const QVariant esperado = q.value(c), leido = rs.Campo(c);
                const std::string donde = QStringLiteral("%1 column %2 from row %3")
                                              .arg(orden[q.at() + desde], QString::number(c), QString::number(desde))
                                              .toStdString();
                EXPECT_EQ(leido.typeId(), esperado.typeId()) << donde;
                EXPECT_EQ(leido.isNull(), esperado.isNull()) << donde;
                EXPECT_EQ(leido, esperado) << donde;
                if (esperado.typeId() == QMetaType::QString) {
                    EXPECT_EQ(leido.toString().isNull(), esperado.toString().isNull()) << donde;
                }
                if (esperado.typeId() == QMetaType::QByteArray) {
                    EXPECT_EQ(leido.toByteArray().isNull(), esperado.toByteArray().isNull()) << donde;
                }
            }
        }
        EXPECT_TRUE(rs.Eof());
    }
}

// A row that fails to be read after the first fails the whole set, with the
// engine's message, and the connection goes on answering.
TEST_F(Fixture, ARowThatCannotBeReadFailsTheSet) {
    ejecutar("CREATE TABLE E (N INTEGER PRIMARY KEY, J TEXT)");
    ejecutar("INSERT INTO E VALUES (1, '[1]'), (2, '[2]'), (3, 'no es json')");
    clsRecordset rs;
    EXPECT_FALSE(cn.AbrirRecordset("SELECT N, json_array_length(J) FROM E ORDER BY N", rs));
    ASSERT_FALSE(cn.Errores().isEmpty());
    EXPECT_TRUE(cn.Errores().first().descripcion.contains("JSON", Qt::CaseInsensitive))
        << cn.Errores().first().descripcion.toStdString();
    ASSERT_TRUE(cn.AbrirRecordset("SELECT N, json_array_length(J) FROM E WHERE N < 3 ORDER BY N", rs));
    EXPECT_EQ(rs.RecordCount(), 2);
}

// A SELECT run without a record set is read to its end all the same (on
// SQL Server a result let go half read costs a cancel): a row that cannot
// be read fails the statement.
TEST_F(Fixture, ASelectWithoutARecordSetIsReadToItsEnd) {
    ejecutar("CREATE TABLE E (N INTEGER PRIMARY KEY, J TEXT)");
    ejecutar("INSERT INTO E VALUES (1, '[1]'), (2, '[2]'), (3, 'no es json')");
    EXPECT_FALSE(cn.EjecutarSQL("SELECT N, json_array_length(J) FROM E ORDER BY N"));
    EXPECT_TRUE(cn.UltimoError().descripcion.contains("JSON", Qt::CaseInsensitive))
        << cn.UltimoError().descripcion.toStdString();
    EXPECT_TRUE(cn.EjecutarSQL("SELECT N, json_array_length(J) FROM E WHERE N < 3 ORDER BY N"));
    EXPECT_TRUE(cn.Errores().isEmpty());
}

// A typed text holding the NUL character reaches the engine on no road a
// text takes there (a literal in a statement or a batch, a read's
// condition, an updatable set's change or new row): refused in Spanish
// before anything is sent, and nothing written.
TEST_F(Fixture, ATextHoldingANulIsRefusedAndNothingIsWritten) {
    const QString texto = QStringLiteral("antes") + QChar(u'\0') + QStringLiteral("después");
    struct Caso {
        const char* camino;
        const char* campo;  // the column the message names, if any
        std::function<bool()> escribir;
    } casos[] = {
        {"literal", nullptr,
         [&] { return cn.EjecutarSQL("UPDATE CAB SET NOTA = " + cn.FormatoSQL(texto) + " WHERE ID = 1"); }},
        {"lote", nullptr,
         [&] {
             return cn.EjecutarSQL("INSERT INTO CAB (ID, TC) VALUES (7, 'X7')\r\nUPDATE CAB SET NOTA = " +
                                   cn.FormatoSQL(texto) + " WHERE ID = 1");
         }},
        {"lectura", nullptr,
         [&] {
             clsRecordset rs;
             return cn.AbrirRecordset("SELECT ID FROM CAB WHERE NOTA = " + cn.FormatoSQL(texto), rs);
         }},
        {"cambio", "'NOTA'",
         [&] {
             clsRecordset rs;
             EXPECT_TRUE(cn.AbrirRecordset("SELECT * FROM CAB WHERE ID = 1", rs, 2, 3));
             rs.Fijar("NOTA", texto);
             return rs.Update();
         }},
        {"alta", "'NOTA'",
         [&] {
             clsRecordset rs;
             EXPECT_TRUE(cn.AbrirRecordset("SELECT * FROM CAB WHERE ID = 0", rs, 2, 3));
             rs.AddNew();
             rs.Fijar("ID", 8);
             rs.Fijar("TC", "X8");
             rs.Fijar("NOTA", texto);
             const bool ok = rs.Update();
             // The row the table did not take leaves the set.
             EXPECT_EQ(rs.RecordCount(), 0);
             return ok;
         }},
    };
    for (const Caso& c : casos) {
        EXPECT_FALSE(c.escribir()) << c.camino;
        const QString mensaje = cn.UltimoError().descripcion;
        EXPECT_TRUE(mensaje.contains("contiene un carácter que la base de datos no puede guardar (el carácter nulo"))
            << c.camino << ": " << mensaje.toStdString();
        if (c.campo) {
            EXPECT_TRUE(mensaje.contains(c.campo)) << c.camino << ": " << mensaje.toStdString();
        }
        EXPECT_EQ(contar("CAB"), 2) << c.camino;
        EXPECT_TRUE(cn.BuscarCampo("CAB", 1, "NOTA", "ID", 3).isNull()) << c.camino;
    }
}

// Field names are found without regard to case or surrounding blanks; of
// two columns with one name, the last one answers.
TEST_F(Fixture, FieldNamesFoundAsTyped) {
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset("SELECT TC, IMPORTE AS Monto, ID AS tc FROM CAB WHERE ID = 1", rs));
    const struct {
        const char* nombre;
        int indice;
    } casos[] = {{"Monto", 1}, {"MONTO", 1}, {"monto", 1}, {" Monto ", 1}, {"TC", 2}, {"tc", 2}, {"Tc ", 2},
                 {"IMPORTE", -1}, {"", -1}, {"Mont", -1}};
    for (const auto& c : casos) {
        EXPECT_EQ(rs.IndiceCampo(c.nombre), c.indice) << c.nombre;
        EXPECT_EQ(rs.ExisteCampo(c.nombre), c.indice >= 0) << c.nombre;
    }
    EXPECT_EQ(rs.Campo("monto").toDouble(), 100.5);
    EXPECT_EQ(rs.Campo("TC").toInt(), 1);
}

// Every SQLite connection keeps a page cache of 64 MiB and maps no file
// into memory (the database may be on a shared folder).
TEST_F(Fixture, ConnectionKeepsALargePageCacheWithoutMemoryMap) {
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset("PRAGMA cache_size", rs));
    EXPECT_EQ(rs.Campo(0).toInt(), -65536);
    ASSERT_TRUE(cn.AbrirRecordset("PRAGMA mmap_size", rs));
    EXPECT_EQ(rs.Campo(0).toInt(), 0);
}

TEST_F(Fixture, EmptyResultIsBofAndEofButKeepsColumns) {
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset("SELECT * FROM CAB WHERE TC = 'XX'", rs));
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.CantidadCampos(), 5);
}

TEST_F(Fixture, TextComparisonIgnoresCaseAndTrailingBlanks) {
    EXPECT_TRUE(cn.ExisteRegistro("CAB", "fc  ", "TC"));
    EXPECT_EQ(cn.BuscarCampo("CAB", "nc", "IMPORTE", "TC").toDouble(), -20.25);
    EXPECT_EQ(cn.BuscarCampo("CAB", 2, "TC", "ID", 3).toString(), "NC");
    EXPECT_TRUE(cn.BuscarCampo("CAB", "ZZ", "IMPORTE", "TC").isNull());
}

TEST_F(Fixture, LookupKeyWithApostropheCannotChangeTheStatement) {
    EXPECT_FALSE(cn.ExisteRegistro("CAB", "x' OR '1'='1", "TC"));
    EXPECT_TRUE(cn.Errores().isEmpty());
    EXPECT_TRUE(cn.ExisteRegistro("CAB", "d'Angelo", "NOTA"));
}

TEST_F(Fixture, AddNewAndUpdateWriteWithBoundValues) {
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset("SELECT * FROM CAB WHERE ID = 0", rs, 2, 3));
    rs.AddNew();
    rs.Fijar("ID", 3);
    rs.Fijar("TC", "O'K");
    rs.Fijar("FECHA", QDate(2025, 1, 2));
    rs.Fijar("IMPORTE", 1.25);
    ASSERT_TRUE(rs.Update()) << cn.UltimoError().descripcion.toStdString();
    cn.CerrarRecordset(rs);
    ASSERT_TRUE(cn.AbrirRecordset("SELECT * FROM CAB WHERE ID = 3", rs));
    EXPECT_EQ(rs.Campo("TC").toString(), "O'K");
    EXPECT_EQ(rs.Campo("FECHA").toDateTime(), QDateTime(QDate(2025, 1, 2), QTime(0, 0)));

    // Change the first matching row, found again by its key.
    ASSERT_TRUE(cn.AbrirRecordset("SELECT * FROM CAB WHERE TC = 'nc'", rs, 2, 3));
    rs.MoveFirst();
    rs.Fijar("NOTA", "cambiada");
    rs.Fijar("TC", "NCX");
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(cn.BuscarCampo("CAB", 2, "NOTA", "ID", 3).toString(), "cambiada");
    EXPECT_EQ(contar("CAB"), 3);

    ASSERT_TRUE(cn.AbrirRecordset("SELECT * FROM CAB WHERE ID = 3", rs, 2, 3));
    ASSERT_TRUE(rs.Delete());
    EXPECT_EQ(contar("CAB"), 2);
}

// Rows added, deleted and refused in the middle of a set leave every other
// row with its own values.
TEST_F(Fixture, RowsAddedAndDeletedKeepTheOtherRowsIntact) {
    ejecutar("INSERT INTO CAB VALUES (3, 'TK', '2025-01-01 10:00:00', 7.5, 'tercera')");
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset("SELECT * FROM CAB ORDER BY ID", rs, 2, 3));
    ASSERT_EQ(rs.RecordCount(), 3);
    rs.MoveNext();
    ASSERT_TRUE(rs.Delete());  // the middle row
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Campo("ID").toInt(), 3);
    EXPECT_EQ(rs.Campo("NOTA").toString(), "tercera");
    EXPECT_DOUBLE_EQ(rs.Campo("IMPORTE").toDouble(), 7.5);

    // An insert the table refuses takes its row out of the set again.
    rs.AddNew();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_TRUE(rs.Campo("TC").isNull());
    rs.Fijar("ID", 1);
    rs.Fijar("TC", "ZZ");
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_TRUE(rs.Eof());

    rs.AddNew();
    rs.Fijar("ID", 4);
    rs.Fijar("TC", "FP");
    ASSERT_TRUE(rs.Update()) << cn.UltimoError().descripcion.toStdString();
    EXPECT_EQ(rs.Campo("TC").toString(), "FP");
    EXPECT_TRUE(rs.Campo("NOTA").isNull());
    rs.MoveFirst();
    const QList<QPair<int, QString>> esperadas = {{1, "FC"}, {3, "TK"}, {4, "FP"}};
    for (const auto& [id, tc] : esperadas) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Campo("ID").toInt(), id);
        EXPECT_EQ(rs.Campo("TC").toString(), tc);
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(contar("CAB"), 3);
}

// A set of a few thousand rows keeps every row in its place as rows are
// taken out and added, also where the set passes a thousand rows and more.
TEST_F(Fixture, LargeSetsKeepEveryRowThroughDeletesAndAdds) {
    ejecutar("CREATE TABLE G (N INTEGER PRIMARY KEY, T TEXT)");
    ejecutar("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 2049) "
             "INSERT INTO G SELECT n, 'grupo ' || (n / 7) FROM s");
    QList<QPair<int, QString>> modelo;
    for (int n = 1; n <= 2049; ++n) modelo << qMakePair(n, QStringLiteral("grupo %1").arg(n / 7));
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset("SELECT N, T FROM G ORDER BY N", rs, 2, 3));
    auto comparar = [&](const char* paso) {
        ASSERT_EQ(rs.RecordCount(), modelo.size()) << paso;
        rs.MoveFirst();
        for (const auto& [n, t] : std::as_const(modelo)) {
            ASSERT_FALSE(rs.Eof()) << paso;
            ASSERT_EQ(rs.Campo(0).toInt(), n) << paso;
            ASSERT_EQ(rs.Campo(1).toString(), t) << paso;
            rs.MoveNext();
        }
        EXPECT_TRUE(rs.Eof()) << paso;
    };
    comparar("as read");
    // Positions at both sides of the first thousand and twenty-four rows,
    // the head and the tail.
    for (const int posicion : {2048, 1024, 1023, 0, 2044}) {
        rs.MoveFirst();
        for (int i = 0; i < posicion; ++i) rs.MoveNext();
        ASSERT_TRUE(rs.Delete()) << posicion;
        modelo.removeAt(posicion);
        comparar("after a delete");
    }
    // Back past two thousand and forty-eight rows.
    for (const int n : {5001, 5002, 5003, 5004, 5005}) {
        rs.AddNew();
        rs.Fijar("N", n);
        rs.Fijar("T", QStringLiteral("nueva %1").arg(n));
        ASSERT_TRUE(rs.Update()) << cn.UltimoError().descripcion.toStdString();
        modelo << qMakePair(n, QStringLiteral("nueva %1").arg(n));
        comparar("after an add");
    }
    EXPECT_EQ(contar("G"), modelo.size());
}

TEST_F(Fixture, ReadOnlySetsDoNotWrite) {
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset("SELECT * FROM CAB", rs));
    rs.Fijar("NOTA", "x");
    EXPECT_FALSE(rs.Update());
    EXPECT_TRUE(cn.BuscarCampo("CAB", 1, "NOTA", "ID", 3).isNull());
}

TEST_F(Fixture, NativeNumbersOfConstraintErrors) {
    struct Caso {
        const char* sql;
        long numero;
    } casos[] = {
        {"INSERT INTO CAB (ID, TC) VALUES (1, 'ZZ')", 2627},     // primary key
        {"INSERT INTO CAB (ID, TC) VALUES (9, 'fc ')", 2627},    // unique, as the collation compares
        {"INSERT INTO DET (CAB, LINEA) VALUES (77, 1)", 547},    // foreign key
        {"SELECT * FROM NO_EXISTE", 208},
    };
    for (const auto& c : casos) {
        EXPECT_FALSE(cn.EjecutarSQL(c.sql)) << c.sql;
        ASSERT_FALSE(cn.Errores().isEmpty()) << c.sql;
        EXPECT_EQ(cn.Errores().first().numero, c.numero) << c.sql;
        EXPECT_FALSE(cn.Errores().first().descripcion.isEmpty());
    }
}

TEST_F(Fixture, FailedBatchLeavesNoneOfItsRows) {
    const QString lote = "INSERT INTO CAB (ID, TC) VALUES (10, 'A1')\r"
                         "INSERT INTO CAB (ID, TC) VALUES (11, 'A2')\r"
                         "INSERT INTO CAB (ID, TC) VALUES (12, 'FC')\r";
    EXPECT_FALSE(cn.EjecutarSQL(lote));
    EXPECT_EQ(cn.Errores().first().numero, 2627);
    EXPECT_EQ(contar("CAB"), 2);

    long afectados = 0;
    EXPECT_TRUE(cn.EjecutarSQL("INSERT INTO CAB (ID, TC) VALUES (10, 'A1');INSERT INTO CAB (ID, TC) VALUES (11, 'A2')",
                               &afectados));
    EXPECT_EQ(afectados, 2);
    EXPECT_EQ(contar("CAB"), 4);
}

TEST_F(Fixture, BatchWithItsOwnTransactionIsEndedByTheCaller) {
    const QString lote = "BEGIN TRANSACTION \r\r\rINSERT INTO CAB (ID, TC) VALUES (10, 'A1')\r"
                         "INSERT INTO CAB (ID, TC) VALUES (11, 'FC')\r";
    EXPECT_FALSE(cn.EjecutarSQL(lote));
    EXPECT_EQ(cn.Errores().first().numero, 2627);
    EXPECT_TRUE(cn.EjecutarSQL("ROLLBACK TRANSACTION"));
    EXPECT_EQ(contar("CAB"), 2);

    EXPECT_TRUE(cn.EjecutarSQL("BEGIN TRANSACTION \r\r\rINSERT INTO CAB (ID, TC) VALUES (10, 'A1')\r"));
    EXPECT_TRUE(cn.EjecutarSQL("COMMIT TRANSACTION"));
    EXPECT_EQ(contar("CAB"), 3);
}

TEST_F(Fixture, FormatoSqlLiterals) {
    struct Caso {
        QVariant valor;
        const char* marca;
        const char* esperado;
    } casos[] = {
        {QString("d'Angelo"), "'", "'d''Angelo'"},
        {QString(), "'", "''"},
        {QVariant(), "'", "NULL"},
        {QDate(2024, 12, 31), "'", "'2024-12-31 00:00:00'"},
        {QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9)), "'", "'2024-12-31 18:05:09'"},
        {1234.5, "@", "1234.5"},
        {QString("1.234,56"), "@", "1234.56"},
        {QString("12,5"), "@", "12.5"},
        {QString("abc"), "@", "0"},
        {QVariant(), "@", "0"},
        {0.1 + 0.2, "@", "0.3"},
        {-0.00001, "@", "0"},
        {true, "@", "1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cn.FormatoSQL(c.valor, c.marca).toStdString(), std::string(c.esperado)) << c.esperado;
}

TEST(Conexion, SqlServerDialectBeforeAnySqliteOpen) {
    clsConexionBD cn;
    EXPECT_EQ(cn.FormatoSQL(QDate(2024, 12, 31)), "'31/12/2024'");
    EXPECT_EQ(cn.Concatenar({"A", "B"}), "A + B");
}

TEST(Conexion, UnreachableOrUnreadableDatabaseGivesSpanishMessage) {
    QTemporaryDir carpeta;
    QFile basura(carpeta.filePath("basura.db"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write(QByteArray(4096, 'x'));
    basura.close();

    struct Caso {
        QString servidor, base, cadena;
    } casos[] = {
        {"SQLITE", carpeta.filePath("no_existe.db"), {}},
        {"SQLITE", carpeta.filePath("basura.db"), {}},
        {"SQLITE", carpeta.path(), {}},  // a folder, not a file
        {{}, {}, "DRIVER={Controlador Inexistente};SERVER=127.0.0.1;DATABASE=x"},
    };
    for (const auto& c : casos) {
        GuionDialogos guion;
        guion->respuestas = {vb::vbRetry, vb::vbCancel};
        clsConexionBD cn;
        cn.ServidorConexion = c.servidor;
        cn.BaseConexion = c.base;
        EXPECT_FALSE(cn.OpenServerADODB(false, 3, c.cadena, true));
        EXPECT_FALSE(cn.EstaConectado());
        ASSERT_FALSE(cn.Errores().isEmpty());
        // Retry once, then give up: two boxes, each with the reason.
        ASSERT_EQ(guion->mensajes.size(), 2);
        EXPECT_TRUE(guion->mensajes[0].texto.contains("No se p")) << guion->mensajes[0].texto.toStdString();
        EXPECT_EQ(guion->mensajes[0].botones(), vb::vbRetryCancel);
        EXPECT_FALSE(QFile::exists(carpeta.filePath("no_existe.db")));
    }
}

// The installed preparation's refusal fails the open with its own number,
// is never retried, and is shown as it stands: a file picked by mistake as
// a warning, any other refusal as an error. Whoever opens without the
// preparation (or only to look) never meets it.
TEST(Conexion, APreparationsRefusalIsShownOnceAndNeverRetried) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("otra.db");
    prueba::EjecutarEnArchivoNuevo(ruta, {"CREATE TABLE T (X INTEGER)"});
    struct Caso {
        long numero;
        int icono;
    };
    for (const Caso c : {Caso{clsConexionBD::kErrorArchivoAjeno, vb::vbExclamation},
                         Caso{clsConexionBD::kErrorPreparacion, vb::vbCritical}}) {
        int veces = 0;
        clsConexionBD::EstablecerPreparacionArchivo([&](const QString& archivo, ErrorInfo* error) {
            ++veces;
            EXPECT_EQ(archivo, ruta);
            error->numero = c.numero;
            error->descripcion = "rechazado: " + archivo;
            return false;
        });
        GuionDialogos guion;
        guion->respuestas = {vb::vbRetry, vb::vbRetry};
        clsConexionBD cn;
        cn.ServidorConexion = "SQLITE";
        cn.BaseConexion = ruta;
        EXPECT_FALSE(cn.OpenServerADODB(false, 3, {}, true));
        EXPECT_EQ(veces, 1);
        EXPECT_EQ(cn.UltimoError().numero, c.numero);
        ASSERT_EQ(guion->mensajes.size(), 1);
        EXPECT_EQ(guion->mensajes[0].texto, "rechazado: " + ruta);
        EXPECT_EQ(guion->mensajes[0].icono(), c.icono);

        for (bool soloMirar : {false, true}) {
            clsConexionBD propia;
            propia.ServidorConexion = "SQLITE";
            propia.BaseConexion = ruta;
            propia.SinPreparacion = !soloMirar;
            propia.SoloLecturaTalCual = soloMirar;
            EXPECT_TRUE(propia.OpenServerADODB(false, 1, {}, false)) << propia.UltimoError().descripcion.toStdString();
            propia.Cerrar();
        }
        EXPECT_EQ(veces, 1);
    }
    clsConexionBD::EstablecerPreparacionArchivo(nullptr);
}

// A look at a file that may not be the program's: it reads the file as it
// lies, writes nothing and leaves no file beside it, a WAL file's -wal and
// -shm included.
TEST(Conexion, ALookOnlyReadsTheFileAndLeavesNothingBesideIt) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("wal.db");
    prueba::EjecutarEnArchivoNuevo(ruta, {"PRAGMA journal_mode = WAL", "CREATE TABLE T (X INTEGER)",
                                          "INSERT INTO T VALUES (7)"});
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    ASSERT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"wal.db"});

    clsConexionBD cn;
    cn.ServidorConexion = "SQLITE";
    cn.BaseConexion = ruta;
    cn.SoloLecturaTalCual = true;
    ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();
    EXPECT_EQ(cn.BuscarCampo("T", 7, "X", "X", 3).toInt(), 7);
    EXPECT_FALSE(cn.EjecutarSQL("INSERT INTO T VALUES (8)"));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"wal.db"});
    cn.Cerrar();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"wal.db"});
}

TEST(Conexion, StatementsOnAClosedConnectionFailCleanly) {
    clsConexionBD cn;
    clsRecordset rs;
    EXPECT_FALSE(cn.AbrirRecordset("SELECT 1", rs));
    EXPECT_FALSE(cn.EjecutarSQL("DELETE T"));
    EXPECT_EQ(cn.UltimoError().numero, 3704);
    EXPECT_TRUE(rs.Eof());
}

TEST(Conexion, StoredProceduresServedInCode) {
    BaseTemporal base(false);
    clsConexionBD::RegistrarProcedimiento("sp_Prueba", [](clsConexionBD& cn, const QStringList& args, clsRecordset* rs) {
        return cn.AbrirRecordset("SELECT " + args.value(0) + " AS A", *rs);
    });
    clsRecordset rs;
    ASSERT_TRUE(base.cn().AbrirRecordset("EXEC dbo.sp_Prueba 'x''y'", rs));
    EXPECT_EQ(rs.Campo("A").toString(), "x'y");
    EXPECT_FALSE(base.cn().EjecutarSQL("EXEC sp_NoExiste 1"));
    EXPECT_EQ(base.cn().UltimoError().numero, 2812);
}

}  // namespace

// The widths a table declares for its texts: a column without one (TEXT)
// is absent; SQLite keeps "VARCHAR(150)" as it was declared.
TEST_F(Fixture, TheWidthsATableDeclaresForItsTexts) {
    ejecutar("CREATE TABLE LOG (ID INTEGER PRIMARY KEY, Para VARCHAR(150) COLLATE VXCI, Asunto NVARCHAR (250), "
             "mensaje TEXT COLLATE VXCI, Tipo char(1))");
    const auto largos = cn.LargosColumnas("log");
    ASSERT_TRUE(largos.has_value()) << cn.UltimoError().descripcion.toStdString();
    EXPECT_EQ(*largos, (QHash<QString, int>{{"PARA", 150}, {"ASUNTO", 250}, {"TIPO", 1}}));
    EXPECT_TRUE(cn.LargosColumnas("CAB")->isEmpty());
    EXPECT_TRUE(cn.LargosColumnas("NO_EXISTE")->isEmpty());
}

// On SQL Server the widths come from INFORMATION_SCHEMA, varchar(max) (-1) left out.
TEST(Conexion, SqlServerReadsTheWidthsFromInformationSchema) {
    const DialectoSqlServer d;
    EXPECT_EQ(d.SqlLargosColumnas(),
              "SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? "
              "AND CHARACTER_MAXIMUM_LENGTH > 0");
}
