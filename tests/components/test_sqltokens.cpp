/*
 * Splits SQL text into tokens and checks the result from four sides: the tokens cover the text
 * without gaps, each gets the right kind, parentheses know their partner, and words compare
 * without regard to case. Token indexes count blanks and comments as well, so the expected
 * positions in the last two tests include the spaces. A helper drops those tokens and writes the
 * rest as "kind:text" for the classification table.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "SqlTokens.h"

namespace {

const char* nombreTipo(TipoToken t) {
    switch (t) {
    case TipoToken::Espacio: return "Espacio";
    case TipoToken::Comentario: return "Comentario";
    case TipoToken::Palabra: return "Palabra";
    case TipoToken::Variable: return "Variable";
    case TipoToken::Corchete: return "Corchete";
    case TipoToken::Nombre: return "Nombre";
    case TipoToken::Literal: return "Literal";
    case TipoToken::Numero: return "Numero";
    case TipoToken::Operador: return "Operador";
    case TipoToken::AbreParen: return "AbreParen";
    case TipoToken::CierraParen: return "CierraParen";
    case TipoToken::Coma: return "Coma";
    case TipoToken::Punto: return "Punto";
    case TipoToken::PuntoComa: return "PuntoComa";
    }
    return "?";
}

// "Tipo:texto" of every meaningful token.
QStringList significativos(const QString& sql) {
    const TokensSQL t(sql);
    QStringList r;
    for (int i = 0; i < t.size(); ++i)
        if (t.Significativo(i)) r << QString::fromLatin1(nombreTipo(t[i].tipo)) + u':' + t.Texto(i).toString();
    return r;
}

}  // namespace

TEST(SqlTokens, LosTokensDevuelvenElTextoExacto) {
    // Unclosed comments, strings and brackets, an empty text and characters foreign to SQL are
    // included: whatever the input, no character may be lost.
    const char* textos[] = {
        "SELECT a FROM t WITH(NOLOCK) WHERE x = 'it''s' -- fin",
        "/* uno /* anidado */ sigue */ SELECT 1",
        "SELECT 'sin cerrar",
        "SELECT [sin cerrar",
        "/* sin cerrar",
        "N'ñandú' + n'x' || [a]]b] \"c\"\"d\" @@IDENTITY @Admin_T #tmp 1.5e3 .5 0x1F <> != >= <= !< ;",
        "\r\n\t ",
        "",
        "SELECT € ¿ ? `x` $ ~ ^ &",
    };
    for (const char* s : textos) {
        SCOPED_TRACE(s);
        const QString sql = QString::fromUtf8(s);
        const TokensSQL t(sql);
        QString junto;
        // Where the next token has to start. Together with the final comparison it rules out both
        // gaps and overlaps.
        int fin = 0;
        for (int i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].inicio, fin);
            // An empty token would pass the position check unnoticed, so its length is checked
            // apart.
            EXPECT_GT(t[i].largo, 0);
            fin = t[i].inicio + t[i].largo;
            junto += t.Texto(i);
        }
        EXPECT_EQ(junto, sql);
    }
}

TEST(SqlTokens, ClasificaCadaToken) {
    struct Caso {
        const char* sql;
        QStringList tokens;
    };
    // A prefix belongs to the literal only when it is exactly N: "Nx'y'" is a word followed by a
    // literal. Doubled quotes and "]]" stay inside their token, and a lone "@" is an operator, not
    // a variable.
    const Caso casos[] = {
        {"SELECT TOP (5) a.[debe-haber] FROM dbo.T",
         {"Palabra:SELECT", "Palabra:TOP", "AbreParen:(", "Numero:5", "CierraParen:)", "Palabra:a", "Punto:.",
          "Corchete:[debe-haber]", "Palabra:FROM", "Palabra:dbo", "Punto:.", "Palabra:T"}},
        {"x = N'a''b' + 'c' -- 'no'\n/* 'tampoco' */",
         {"Palabra:x", "Operador:=", "Literal:N'a''b'", "Operador:+", "Literal:'c'"}},
        {"@@IDENTITY,@Admin_V_TA_Cajas;@", {"Variable:@@IDENTITY", "Coma:,", "Variable:@Admin_V_TA_Cajas", "PuntoComa:;",
                                            "Operador:@"}},
        {"1.5e3 .5 12. 0x1Fa a<>b c!=d e>=f g||h", {"Numero:1.5e3", "Numero:.5", "Numero:12.", "Numero:0x1Fa",
                                                    "Palabra:a", "Operador:<>", "Palabra:b", "Palabra:c", "Operador:!=",
                                                    "Palabra:d", "Palabra:e", "Operador:>=", "Palabra:f", "Palabra:g",
                                                    "Operador:||", "Palabra:h"}},
        {"#tmp Año \"x y\" [a]]b]", {"Palabra:#tmp", "Palabra:Año", "Nombre:\"x y\"", "Corchete:[a]]b]"}},
        {"Nombre Nx'y'", {"Palabra:Nombre", "Palabra:Nx", "Literal:'y'"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(significativos(QString::fromUtf8(c.sql)), c.tokens);
    }
}

TEST(SqlTokens, EmparejaParentesis) {
    const QString sql = QStringLiteral("f(a, (b)) ) (");
    const TokensSQL t(sql);
    // f ( a , _ ( b ) ) _ ) _ (
    ASSERT_EQ(t.size(), 13);
    // Partners point at each other by token index: the outer pair is 1 and 8, the inner one 5 and
    // 7.
    EXPECT_EQ(t[1].par, 8);
    EXPECT_EQ(t[8].par, 1);
    EXPECT_EQ(t[5].par, 7);
    EXPECT_EQ(t[10].par, -1);   // unmatched ")"
    EXPECT_EQ(t[12].par, -1);   // unmatched "("
}

TEST(SqlTokens, PalabrasSinDistinguirMayusculas) {
    const QString sql = QStringLiteral("select Año 'select' TRAN");
    // Seven tokens: the words sit at 0, 2 and 6, the literal at 4, and blanks at the odd indexes.
    const TokensSQL t(sql);
    EXPECT_TRUE(t.Es(0, "SELECT"));
    // A word that merely begins with the given text does not match.
    EXPECT_FALSE(t.Es(0, "SELEC"));
    EXPECT_FALSE(t.Es(4, "SELECT"));   // a literal is no word
    char buf[32];
    EXPECT_EQ(t.Mayus(0, buf), "SELECT");
    EXPECT_EQ(t.Mayus(2, buf), "");     // not plain ASCII
    EXPECT_EQ(t.Mayus(6, buf), "TRAN");
    // Both steps pass over the blank at 1. Past the ends they answer size() going forward and -1
    // going back, so a caller must test for these before indexing.
    EXPECT_EQ(t.Siguiente(0), 2);
    EXPECT_EQ(t.Anterior(2), 0);
    EXPECT_EQ(t.Siguiente(6), t.size());
    EXPECT_EQ(t.Anterior(0), -1);
}
