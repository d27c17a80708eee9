/*
 * Checks the rules that make SQLite compare text, match LIKE patterns and read dates in the manner
 * of SQL Server. The first tests call the functions of SqliteFunciones directly, each walking a
 * table of inputs and expected results. The last one opens a real SQLite connection, has
 * DialectoSqlite prepare it, and then runs SQL that reaches the same kind of rules through the vx_
 * functions and the LIKE operator. Preparation has to come before the queries, since they rely on
 * what it sets up on that connection.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "DialectoSQL.h"
#include "SqliteFunciones.h"

namespace {

// Reduces a comparison result to -1, 0 or 1, so the tables fix only its sign and not its size: 7
// gives 1 - 0 = 1, -7 gives 0 - 1 = -1.
int signo(int x) { return (x > 0) - (x < 0); }

}  // namespace

TEST(SqliteFunciones, LaColacionIgnoraMayusculasYBlancosFinales) {
    struct Par {
        const char* a;
        const char* b;
        int orden;
    };
    // The shorter text behaves as if padded with blanks: "abc" follows "ab" because c is above a
    // blank, while "a" follows "a" plus a tab because a tab is below one. Accented letters sort
    // just after their base letter and before the next one, so a < á < b and n < ñ < o.
    const Par pares[] = {
        {"FC", "fc  ", 0},     {"FC", "fc", 0},       {"", "   ", 0},      {"Ana Pérez", "ANA PÉREZ", 0},
        {"á", "Á", 0},         {"ÿ", "Ÿ", 0},         {"Ü", "ü", 0},      {"a", "b", -1},
        {"B", "a", 1},         {"Zeta", "alfa", 1},   {"abc", "abd", -1}, {"abc", "ab", 1},
        {"", "a", -1},         {"a", "á", -1},        {"á", "b", -1},     {"e", "é", -1},
        {"é", "F", -1},        {"n", "ñ", -1},        {"ñ", "o", -1},     {"_x", "ax", -1},
        {"a", "a\t", 1},       {"10", "9", -1},       {"a b", "ab", -1},  {"ΑΒΓ", "αβγ", 0},
    };
    for (const Par& p : pares) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        const QString a = QString::fromUtf8(p.a), b = QString::fromUtf8(p.b);
        EXPECT_EQ(signo(SqliteFunciones::Comparar(a, b)), p.orden);
        // Swapping the operands must flip the sign, as a sort needs a consistent order; pairs that
        // are equal stay 0 both ways.
        EXPECT_EQ(signo(SqliteFunciones::Comparar(b, a)), -p.orden);
    }
    // Bytes that are not UTF-8 compare as themselves, without reading past the end.
    EXPECT_NE(SqliteFunciones::Comparar("\xff\xc3", 2, "a", 1), 0);
    // 0xC3 opens a two-byte sequence that the length of 1 cuts short; it must still equal itself.
    EXPECT_EQ(SqliteFunciones::Comparar("\xc3", 1, "\xc3", 1), 0);
}

TEST(SqliteFunciones, LikeComoSqlServer) {
    struct Caso {
        const char* texto;
        const char* patron;
        char escape;
        bool coincide;
    };
    // Trailing blanks are forgiven in the text but count in the pattern: "abc  " matches "abc",
    // yet "abc" does not match "abc ". Inside brackets ^ negates, whereas ! is an ordinary member,
    // so "[!a]x" takes "!x" and "ax" but not "bx".
    const Caso casos[] = {
        {"Ana", "a%", 0, true},           {"bruno", "[a-c]%", 0, true},    {"Zeta", "[a-c]%", 0, false},
        {"Zeta", "[^a-c]%", 0, true},     {"!x", "[!a]x", 0, true},         {"ax", "[!a]x", 0, true},
        {"bx", "[!a]x", 0, false},        {"abc", "a_c", 0, true},          {"ac", "a_c", 0, false},
        {"abc  ", "abc", 0, true},        {"abc", "abc ", 0, false},        {"abc  ", "abc %", 0, true},
        {"50%", "50[%]", 0, true},        {"500", "50[%]", 0, false},       {"a_b", "a!_b", '!', true},
        {"axb", "a!_b", '!', false},      {"Ñandú", "ñandu", 0, false},     {"Ñandú", "ñandú", 0, true},
        {"áb", "[a-c]b", 0, true},        {"", "%", 0, true},               {"", "_", 0, false},
        {"abc", "%%c", 0, true},          {"aaa", "%a%a%a%", 0, true},      {"aa", "%a%a%a%", 0, false},
        {"4555-1234", "%[a-zA-Z]%", 0, false}, {"abc123", "%[a-zA-Z]%", 0, true}, {"[x]", "[[]x]", 0, true},
        {"a]", "a]", 0, true},            {"a[", "a[", 0, true},            {"x-y", "x[-]y", 0, true},
        {"TRANSF:9", "transf:%", 0, true}, {"misisipi", "%sip_", 0, true},   {"misisipi", "%sis", 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " LIKE " + c.patron);
        // An escape of 0 means the pattern has none; with '!', the pattern "a!_b" takes only a
        // literal underscore.
        EXPECT_EQ(SqliteFunciones::Like(QString::fromUtf8(c.texto), QString::fromUtf8(c.patron),
                                        static_cast<char32_t>(c.escape)),
                  c.coincide);
    }
}

TEST(SqliteFunciones, FechaIsoLeeLosEstilosDeConvert) {
    struct Caso {
        const char* texto;
        int estilo;
        const char* iso;   // "" when it is no date
    };
    // The style decides the order of day and month: 01/02/2024 is 2 January under 101, and 1/2/24
    // is 1 February under 103. Empty text and a time alone fall on 1900-01-01, while impossible
    // dates, hours or trailing text give an empty result.
    const Caso casos[] = {
        {"31/01/2024", 103, "2024-01-31 00:00:00"},     {"1/2/24", 103, "2024-02-01 00:00:00"},
        {"01/02/2024", 101, "2024-01-02 00:00:00"},     {"12/31/99", 101, "1999-12-31 00:00:00"},
        {"20240131", 112, "2024-01-31 00:00:00"},       {"2024-01-31 10:20", 0, "2024-01-31 10:20:00"},
        {"2024-01-31T10:20:30.123", 0, "2024-01-31 10:20:30"}, {"2024-01-31", 103, "2024-01-31 00:00:00"},
        {"31.01.2024", 104, "2024-01-31 00:00:00"},     {"31-01-2024", 105, "2024-01-31 00:00:00"},
        {" 31/01/2024 08:05 PM ", 103, "2024-01-31 20:05:00"}, {"", 0, "1900-01-01 00:00:00"},
        {"10:30", 0, "1900-01-01 10:30:00"},            {"31/02/2024", 103, ""},
        {"2024-13-01", 0, ""},                          {"hola", 0, ""},
        {"31/01/2024 25:00", 103, ""},                  {"31/01/2024 x", 103, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(SqliteFunciones::FechaIso(QString::fromUtf8(c.texto), c.estilo), QString::fromUtf8(c.iso));
    }
}

TEST(SqliteFunciones, FuncionesDeFechaEnLaConexion) {
    // Declared outside the block so the directory, deleted with this object, outlives the
    // connection to the file in it.
    QTemporaryDir carpeta;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dialecto-funciones"));
        db.setDatabaseName(carpeta.filePath(QStringLiteral("f.db")));
        ASSERT_TRUE(db.open());
        const DialectoSqlite dialecto;
        QString error;
        ASSERT_TRUE(dialecto.PrepararConexion(db, &error)) << error.toStdString();
        struct Caso {
            const char* sql;
            const char* valor;   // nullptr: NULL
        };
        // Numbers count days from 1900-01-01, so 1.5 is noon on the 2nd. A month step clamps to
        // the month's last day, 1.9 days truncates to 1, and a month difference ignores the days:
        // January minus March is -2.
        const Caso casos[] = {
            {"SELECT vx_fecha(NULL, 103)", nullptr},
            {"SELECT vx_fecha(0, 0)", "1900-01-01 00:00:00"},
            {"SELECT vx_fecha(1.5, 0)", "1900-01-02 12:00:00"},
            {"SELECT vx_fecha('2024-01-31 10:00', 0, 1)", "2024-01-31 00:00:00"},
            {"SELECT vx_dateadd('month', -1, '2024-03-31')", "2024-02-29 00:00:00"},
            {"SELECT vx_dateadd('day', 1.9, '2024-01-01')", "2024-01-02 00:00:00"},
            {"SELECT vx_dateadd('minute', -1, '2024-01-01')", "2023-12-31 23:59:00"},
            {"SELECT vx_dateadd('day', NULL, '2024-01-01')", nullptr},
            {"SELECT vx_dateadd('day', 1, NULL)", nullptr},
            {"SELECT vx_datediff('day', NULL, '2024-01-01')", nullptr},
            {"SELECT vx_datediff('month', '2024-03-31', '2024-01-01')", "-2"},
            {"SELECT 'abc' LIKE NULL", nullptr},
            {"SELECT 'ABC  ' LIKE 'a%c'", "1"},
            {"SELECT count(*) FROM (SELECT 'a%' AS P UNION ALL SELECT 'b%' UNION ALL SELECT '[ab]bc') WHERE 'Abc' LIKE P",
             "2"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.sql);
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QString::fromUtf8(c.sql)) && q.next()) << q.lastError().text().toStdString();
            // Values are compared as text, so numeric results such as -2 are written as strings in
            // the table.
            if (c.valor) EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(c.valor));
            else EXPECT_TRUE(q.value(0).isNull());
        }
        // Unlike NULL, which yields NULL, text that is no date makes the statement fail, as does
        // an escape longer than one character.
        const char* errores[] = {"SELECT vx_dateadd('day', 1, 'nada')", "SELECT vx_datediff('day', '2024-01-01', '32/01/2024')",
                                 "SELECT 'a' LIKE 'a' ESCAPE 'xy'"};
        for (const char* sql : errores) {
            SCOPED_TRACE(sql);
            QSqlQuery q(db);
            EXPECT_FALSE(q.exec(QString::fromUtf8(sql)) && q.next());
        }
        db.close();
    }
    // Runs after the block has destroyed the handle and its queries, because Qt expects none to be
    // in use when a connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("dialecto-funciones"));
}
