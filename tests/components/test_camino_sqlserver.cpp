// What the connection sends on SQL Server, watched through the SQL Server
// dialect's answers over a SQLite file: the session's opening, one statement
// per execution, every failure read, row counts read on their own, waits
// bounded, and literals that arrive as typed.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <optional>

#include "DialectoSQLPruebas.h"
#include "EsperaBloqueo.h"
#include "TextosSqlServer.h"
#include "clsConexionBD.h"

namespace {

const QStringList kApertura = {QStringLiteral("SET NOCOUNT ON"), QStringLiteral("SET XACT_ABORT ON"),
                               QStringLiteral("SET DATEFORMAT dmy")};

struct CaminoSqlServer : ::testing::Test {
    QTemporaryDir carpeta;
    DialectoSQLPruebas::RegistroSqlServer registro;
    clsConexionBD cn;

    void SetUp() override {
        {
            clsConexionBD creadora;
            creadora.CrearArchivoSiFalta = true;
            creadora.ServidorConexion = QStringLiteral("sqlite");
            creadora.BaseConexion = carpeta.filePath(QStringLiteral("f.db"));
            ASSERT_TRUE(creadora.OpenServerADODB(false, 1, {}, false));
            QSqlQuery q(creadora.BaseDatos());
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOTA TEXT)")));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO T VALUES (1, 'uno'), (2, 'dos')")));
        }
        DialectoSQLPruebas::RegistrarSqlServer(&registro);
        cn.ServidorConexion = QStringLiteral("sqlite");
        cn.BaseConexion = carpeta.filePath(QStringLiteral("f.db"));
        cn.CommandTimeout = 12;
        ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();
    }
    void TearDown() override { DialectoSQLPruebas::RegistrarSqlServer(nullptr); }

    QStringList enviados() const { return registro.conexiones.isEmpty() ? QStringList() : *registro.conexiones.last(); }
    // What was sent from here on.
    qsizetype marca() const { return enviados().size(); }
    QStringList desde(qsizetype n) const { return enviados().mid(n); }
    QStringList filas() {
        QStringList r;
        clsRecordset rs;
        EXPECT_TRUE(cn.AbrirRecordset(QStringLiteral("SELECT ID, NOTA FROM T ORDER BY ID"), rs));
        for (; !rs.Eof(); rs.MoveNext()) r << rs.Campo(0).toString() + '=' + rs.Campo(1).toString();
        return r;
    }
};

TEST_F(CaminoSqlServer, EveryConnectionFirstPinsCountsAbortDatesAndTheCommandsWait) {
    ASSERT_EQ(registro.conexiones.size(), 1);
    EXPECT_EQ(enviados().mid(0, 4), kApertura + QStringList{QStringLiteral("SET LOCK_TIMEOUT 12000")});

    // A second connection pins its own session, with its own time-out.
    clsConexionBD otra;
    otra.ServidorConexion = QStringLiteral("sqlite");
    otra.BaseConexion = carpeta.filePath(QStringLiteral("f.db"));
    otra.CommandTimeout = 3;
    ASSERT_TRUE(otra.OpenServerADODB(false, 1, {}, false));
    ASSERT_EQ(registro.conexiones.size(), 2);
    EXPECT_EQ(registro.conexiones[1]->mid(0, 4), kApertura + QStringList{QStringLiteral("SET LOCK_TIMEOUT 3000")});
}

// A window's short wait ends back at the command time-out, never at "wait
// for ever" (-1).
TEST_F(CaminoSqlServer, AShortLockWaitGivesBackTheCommandTimeOut) {
    const auto n = marca();
    { EsperaBloqueo espera(cn, 500); }
    EXPECT_EQ(desde(n), (QStringList{QStringLiteral("SET LOCK_TIMEOUT 500"), QStringLiteral("SET LOCK_TIMEOUT 12000")}));
}

TEST(DialectoSqlServerEspera, TheLockTimeOutSaysWhatTheEmbeddedDatabaseSays) {
    const ErrorInfo servidor = DialectoSqlServer().TraducirError(
        QSqlError(QStringLiteral("[FreeTDS][SQL Server]Lock request time out period exceeded."),
                  QStringLiteral("Lock request time out period exceeded."), QSqlError::StatementError,
                  QStringLiteral("1222")));
    const ErrorInfo embebida = DialectoSqlite().TraducirError(
        QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("database is locked"), QSqlError::StatementError,
                  QStringLiteral("5")));
    EXPECT_EQ(servidor.numero, 1222);
    EXPECT_EQ(embebida.numero, 1222);
    EXPECT_EQ(servidor.descripcion, embebida.descripcion);
}

// A batch goes one statement per execution, inside the caller's
// transaction; the statement that fails is the last one sent, its error is
// in the list and the caller's rollback leaves nothing written.
TEST_F(CaminoSqlServer, ABatchGoesOneStatementAtATimeAndItsFailureStopsIt) {
    const QString lote = QStringLiteral("DELETE FROM T WHERE ID = 2\r\nINSERT INTO T (ID, NOTA) VALUES (3, 'tres')\r\n"
                                        "INSERT INTO T (ID, NOTA) VALUES (4, 'cuatro')");
    {
        const auto n = marca();
        clsConexionBD::Transaccion tx(cn);
        ASSERT_TRUE(cn.EjecutarSQL(lote));
        ASSERT_TRUE(tx.Confirmar());
        EXPECT_EQ(desde(n), (QStringList{QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SAVE TRANSACTION cc_lote_1"),
                                         QStringLiteral("DELETE FROM T WHERE ID = 2"),
                                         QStringLiteral("INSERT INTO T (ID, NOTA) VALUES (3, 'tres')"),
                                         QStringLiteral("INSERT INTO T (ID, NOTA) VALUES (4, 'cuatro')"),
                                         QStringLiteral("COMMIT TRANSACTION")}));
    }
    EXPECT_EQ(filas(), (QStringList{"1=uno", "3=tres", "4=cuatro"}));

    // The second statement collides with a row: the third is never sent.
    const QString choca = QStringLiteral("UPDATE T SET NOTA = 'x' WHERE ID = 1\r\nINSERT INTO T (ID, NOTA) VALUES (3, 'otra')\r\n"
                                         "INSERT INTO T (ID, NOTA) VALUES (5, 'cinco')");
    const auto n = marca();
    {
        clsConexionBD::Transaccion tx(cn);
        EXPECT_FALSE(cn.EjecutarSQL(choca));
        ASSERT_FALSE(cn.Errores().isEmpty());
        EXPECT_EQ(cn.Errores().first().numero, 2627);
        tx.Deshacer();
    }
    const QStringList enviado = desde(n);
    EXPECT_FALSE(enviado.join('\n').contains(QLatin1String("'cinco'"))) << enviado.join('\n').toStdString();
    EXPECT_TRUE(enviado.contains(QStringLiteral("ROLLBACK TRANSACTION"))) << enviado.join('\n').toStdString();
    EXPECT_EQ(filas(), (QStringList{"1=uno", "3=tres", "4=cuatro"}));
}

// The re-open's release of handed-over lines, which holds back the ledger's
// triggers, goes as three executions.
TEST_F(CaminoSqlServer, TheTriggersHeldBackAroundAnUpdateGoAsThreeStatements) {
    const QString sql = QStringLiteral("ALTER TABLE T DISABLE TRIGGER ALL\r\nUPDATE T SET NOTA=null WHERE ID=1\r\n"
                                       "ALTER TABLE T ENABLE TRIGGER ALL");
    const auto n = marca();
    clsConexionBD::Transaccion tx(cn);
    ASSERT_TRUE(cn.EjecutarSQL(sql)) << cn.UltimoError().descripcion.toStdString();
    ASSERT_TRUE(tx.Confirmar());
    const QStringList enviado = desde(n);
    EXPECT_EQ(enviado.mid(2, 3), (QStringList{QStringLiteral("ALTER TABLE T DISABLE TRIGGER ALL"),
                                              QStringLiteral("UPDATE T SET NOTA=null WHERE ID=1"),
                                              QStringLiteral("ALTER TABLE T ENABLE TRIGGER ALL")}))
        << enviado.join('\n').toStdString();
}

// SQL Server with NOCOUNT on sends no count with a write: a caller that asks
// for it has it read by a statement of its own, right after the write.
TEST_F(CaminoSqlServer, RowsChangedAreReadByAStatementOfTheirOwn) {
    struct Caso {
        const char* sql;
        long filas;
    } casos[] = {{"UPDATE T SET NOTA = 'x' WHERE ID > 0", 2}, {"UPDATE T SET NOTA = 'y' WHERE ID = 99", 0},
                 {"DELETE FROM T WHERE ID = 2", 1}};
    for (const Caso& c : casos) {
        const auto n = marca();
        long afectadas = -7;
        ASSERT_TRUE(cn.EjecutarSQL(QLatin1String(c.sql), &afectadas)) << c.sql;
        EXPECT_EQ(afectadas, c.filas) << c.sql;
        EXPECT_EQ(desde(n), (QStringList{QLatin1String(c.sql), QStringLiteral("SELECT @@ROWCOUNT")})) << c.sql;
    }
    // An updatable set's write finds its row the same way.
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset(QStringLiteral("SELECT * FROM T WHERE ID = 1"), rs, clsRecordset::adOpenDynamic,
                                  clsRecordset::adLockOptimistic));
    rs.Fijar(QStringLiteral("NOTA"), QStringLiteral("z"));
    const auto n = marca();
    EXPECT_TRUE(rs.Update()) << cn.UltimoError().descripcion.toStdString();
    EXPECT_EQ(desde(n), QStringList{QStringLiteral("SELECT @@ROWCOUNT")});
    EXPECT_EQ(filas().first(), QStringLiteral("1=z"));
}

// ---- Text literals -----------------------------------------------------------

// How SQL Server reads a text expression made of literals joined by "+":
// apostrophes doubled inside, a backslash right before a line break dropped
// with the break (its line continuation), and the types: a literal of up to
// 8 000 characters is varchar of its length, a longer one or a CAST to
// varchar(max) is max, and two that are not max join into at most 8 000.
std::optional<QString> leerComoSqlServer(const QString& expr) {
    QString r;
    bool rMax = false;
    qsizetype i = 0;
    const qsizetype n = expr.size();
    auto blancos = [&] {
        while (i < n && (expr[i] == u' ' || expr[i] == u'(' || expr[i] == u')')) ++i;
    };
    auto palabra = [&](QLatin1String p) {
        if (expr.mid(i, p.size()).compare(p, Qt::CaseInsensitive) != 0) return false;
        i += p.size();
        return true;
    };
    for (bool primera = true;; primera = false) {
        blancos();
        const bool conCast = palabra(QLatin1String("CAST("));
        if (i >= n || expr[i] != u'\'') return std::nullopt;
        QString pieza;
        for (++i;; ++i) {
            if (i >= n) return std::nullopt;
            const QChar c = expr[i];
            if (c == u'\'') {
                if (i + 1 < n && expr[i + 1] == u'\'') {
                    pieza += u'\'';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            if (c == u'\\' && i + 1 < n && (expr[i + 1] == u'\r' || expr[i + 1] == u'\n')) {
                i += (expr[i + 1] == u'\r' && i + 2 < n && expr[i + 2] == u'\n') ? 2 : 1;
                continue;
            }
            pieza += c;
        }
        if (conCast && !palabra(QLatin1String(" AS varchar(max))"))) return std::nullopt;
        const bool piezaMax = conCast || pieza.size() > 8000;
        if (primera) {
            r = pieza;
            rMax = piezaMax;
        } else {
            r += pieza;
            rMax = rMax || piezaMax;
            if (!rMax) r.truncate(8000);
        }
        blancos();
        if (i >= n) return r;
        if (expr[i] != u'+') return std::nullopt;
        ++i;
    }
}

// A text of 5 000 characters; two joined by a backslash and a line break
// make a typed text of 10 003.
QString largo5000() {
    QString r;
    for (int i = 0; i < 500; ++i) r += QStringLiteral("cobro %1 ").arg(i, 3, 10, QLatin1Char('0'));
    return r;
}

TEST(LiteralSqlServer, EveryTextArrivesAsTyped) {
    const QString largo = largo5000();
    ASSERT_EQ(largo.size(), 5000);
    struct Caso {
        QString texto;
        QString literal;
    } casos[] = {
        {QStringLiteral("Pago contado"), QStringLiteral("'Pago contado'")},
        {QStringLiteral("d'Angelo"), QStringLiteral("'d''Angelo'")},
        {QStringLiteral("Peña, ñandú, árbol"), QStringLiteral("'Peña, ñandú, árbol'")},
        {QStringLiteral("C:\\caja\\"), QStringLiteral("'C:\\caja\\'")},
        {QStringLiteral("a \\ b\r\nc"), QStringLiteral("'a \\ b\r\nc'")},
        {QStringLiteral("línea 1\\\r\nlínea 2"), QStringLiteral("(CAST('línea 1\\' AS varchar(max)) + '\r\nlínea 2')")},
        {QStringLiteral("uno\\\ndos\\\rtres"), QStringLiteral("(CAST('uno\\' AS varchar(max)) + '\ndos\\' + '\rtres')")},
        {QStringLiteral("\\\r\n"), QStringLiteral("(CAST('\\' AS varchar(max)) + '\r\n')")},
        {QStringLiteral("doble\\\\\nfin"), QStringLiteral("(CAST('doble\\\\' AS varchar(max)) + '\nfin')")},
        {QStringLiteral("O'Brien\\\r\n'cita'"), QStringLiteral("(CAST('O''Brien\\' AS varchar(max)) + '\r\n''cita''')")},
        {QStringLiteral("a' + 'b\\\nc"), QStringLiteral("(CAST('a'' + ''b\\' AS varchar(max)) + '\nc')")},
        // Joined as two plain literals it would stop at 8 000 characters.
        {largo + QStringLiteral("\\\r\n") + largo,
         QStringLiteral("(CAST('") + largo + QStringLiteral("\\' AS varchar(max)) + '\r\n") + largo + QStringLiteral("')")},
        {largo + largo, u'\'' + largo + largo + u'\''},
        {QString(), QStringLiteral("''")},
    };
    const DialectoSqlServer d;
    clsConexionBD sinAbrir;  // the SQL Server dialect until a file is opened
    for (const Caso& c : casos) {
        const QString literal = d.LiteralTexto(c.texto);
        EXPECT_EQ(literal, c.literal) << c.texto.toStdString();
        EXPECT_EQ(sinAbrir.FormatoSQL(c.texto), c.literal) << c.texto.toStdString();
        const auto leido = leerComoSqlServer(literal);
        ASSERT_TRUE(leido.has_value()) << literal.toStdString();
        EXPECT_EQ(*leido, c.texto) << literal.toStdString();
    }
}

// The long text as the connection writes it for SQL Server, run on the file:
// the server's literal is what is sent, and the text is stored whole.
TEST_F(CaminoSqlServer, ALongTextWithABackslashAtALineEndIsStoredWhole) {
    const QString texto = largo5000() + QStringLiteral("\\\r\n") + largo5000();
    const auto n = marca();
    ASSERT_TRUE(cn.EjecutarSQL(QStringLiteral("UPDATE T SET NOTA = ") + cn.FormatoSQL(texto) + QStringLiteral(" WHERE ID = 1")))
        << cn.UltimoError().descripcion.toStdString();
    EXPECT_EQ(desde(n), QStringList{QStringLiteral("UPDATE T SET NOTA = ") + DialectoSqlServer().LiteralTexto(texto) +
                                    QStringLiteral(" WHERE ID = 1")});
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset(QStringLiteral("SELECT NOTA FROM T WHERE ID = 1"), rs));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Campo(0).toString().size(), 10003);
    EXPECT_EQ(rs.Campo(0).toString(), texto);
}

// The embedded database has no line continuation: its literals stay whole.
TEST(LiteralSqlServer, TheEmbeddedDatabaseKeepsItsPlainLiteral) {
    EXPECT_EQ(DialectoSqlite().LiteralTexto(QStringLiteral("a\\\r\nb'c")), QStringLiteral("'a\\\r\nb''c'"));
}

// What the SQL Server road's tests refuse as SQLite's own, and what they let
// through as the server's.
TEST(FormasDeSqlite, SqlitesOwnFunctionsLimitAndTrimOfOtherCharactersAreRefused) {
    const struct {
        const char* texto;
        bool refusado;
    } casos[] = {
        {"SELECT IFNULL(X, 0) FROM T", true},
        {"SELECT group_concat(NOTA, ',') FROM T", true},
        {"SELECT substr(NOTA, 1, 2) FROM T", true},
        {"SELECT X FROM T ORDER BY ID DESC LIMIT 1", true},
        {"SELECT rtrim(NOTA, '0') FROM T", true},
        {"SELECT NOTA || 'x' FROM T", true},
        {"SELECT NOTA FROM T WHERE FECHA = '2026-12-13'", true},
        {"SELECT ISNULL(X, 0), SUBSTRING(NOTA, 1, 2), RTRIM(LTRIM(NOTA)) FROM T", false},
        {"SELECT TOP 1 X FROM T WHERE NOTA = 'LIMIT 1' ORDER BY ID DESC", false},
        {"SELECT RTRIM(CONVERT(varchar(10), X, 103)) FROM T WHERE FECHA = '13/12/2026'", false},
        {"SELECT LimiteCredito, Instrumento FROM T", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(prueba::FormasDeSqlite({QString::fromLatin1(c.texto)}).isEmpty(), !c.refusado) << c.texto;
}

}  // namespace
