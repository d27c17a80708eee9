/*
 * Pins down the two kinds of formula a report takes. Selection formulas become a WHERE text with a
 * ? for each value, the values in a list of their own, and the names of the tables used. Named
 * formulas are read into a name, a key and a text value. Both go through tables of accepted and
 * refused texts, and refusals are checked by wording, so a changed message needs a change here
 * too.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "FormulaSeleccion.h"
#include "FormulasReporte.h"

namespace {

// ---- Selection formulas ----

TEST(TraducirFormulaSeleccion, Table) {
    // tablas holds each table once, in order of first use. Names that differ only in case count as
    // one and keep the first spelling, as v_mv_cpte and V_MV_CPTE show.
    struct Caso {
        const char* formula;
        const char* where;
        QList<QVariant> valores;
        QStringList tablas;
    };
    // A blank formula is accepted and gives no condition. A whole number is bound as qlonglong and
    // -3.5 as a double, while the quoted '2024' stays text. Equality with a date takes two values:
    // Date(2024, 3, 1) runs from 2024-03-01 up to but not including 2024-03-02, so a column that
    // also holds a time of day still matches. The parentheses around that pair keep it one
    // condition when it stands next to others.
    const QList<Caso> casos = {
        {"", "", {}, {}},
        {"   ", "", {}, {}},
        // The X/Z ticket.
        {"{AUX_MV_CPTE.TC} = 'CZ' AND {AUX_MV_CPTE.USUARIO}='PC1|caja'",
         "[AUX_MV_CPTE].[TC] = ? AND [AUX_MV_CPTE].[USUARIO] = ?",
         {"CZ", "PC1|caja"},
         {"AUX_MV_CPTE"}},
        // The hand-over report, with its trailing blank.
        {"{AUX_MV_CPTE.USUARIO} = 'PC1|CAJA' AND {AUX_MV_CPTE.TIPO}='B' ",
         "[AUX_MV_CPTE].[USUARIO] = ? AND [AUX_MV_CPTE].[TIPO] = ?",
         {"PC1|CAJA", "B"},
         {"AUX_MV_CPTE"}},
        // The worked example of a sales invoice: two tables, a number, the
        // padded type kept as written.
        {" {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 "
         "AND {Aux_MV_CPte.USUARIO} = 'PC1|CAJA'",
         "[V_MV_CPTE].[TC] = ? AND [V_MV_CPTE].[IDCOMPROBANTE] = ? AND [V_MV_CPTE].[IDCOMPLEMENTO] = ? AND "
         "[Aux_MV_CPte].[USUARIO] = ?",
         {"FC  ", "000100001234A", qlonglong(0), "PC1|CAJA"},
         {"V_MV_CPTE", "Aux_MV_CPte"}},
        // Parentheses and lower-case keywords (type T3).
        {"({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100000007X' )",
         "([v_mv_cpte].[tc] = ?) AND ([V_MV_CPTE].[IDCOMPROBANTE] = ?)",
         {"OT", "000100000007X"},
         {"v_mv_cpte"}},
        // OR binds looser than AND; nesting is kept.
        {"{T.A} = 1 OR {T.B} = 2 AND ({T.C} = 'x' or {T.D} = -3.5)",
         "[T].[A] = ? OR [T].[B] = ? AND ([T].[C] = ? OR [T].[D] = ?)",
         {qlonglong(1), qlonglong(2), "x", -3.5},
         {"T"}},
        // Field names with blanks, unquoted numbers (accounting entry).
        {"{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.MES_OPERATIVO} = 3 AND {MV_ASIENTOS.NUMERO ASIENTO} = 12",
         "[MV_ASIENTOS].[PERIODO] = ? AND [MV_ASIENTOS].[MES_OPERATIVO] = ? AND [MV_ASIENTOS].[NUMERO ASIENTO] = ?",
         {"2024", qlonglong(3), qlonglong(12)},
         {"MV_ASIENTOS"}},
        {"{MV_ASIENTOS.DEBE-HABER} = \"D\"", "[MV_ASIENTOS].[DEBE-HABER] = ?", {"D"}, {"MV_ASIENTOS"}},
        // A doubled quote is one quote of the value: injection attempts stay
        // inside the bound value.
        {"{T.F} = 'x'' OR ''1''=''1'", "[T].[F] = ?", {"x' OR '1'='1"}, {"T"}},
        {"{T.F} = '''; DROP TABLE AUX_MV_CPTE; --'", "[T].[F] = ?", {"'; DROP TABLE AUX_MV_CPTE; --"}, {"T"}},
        {"{T.F} = \"a\"\"b\"", "[T].[F] = ?", {"a\"b"}, {"T"}},
        {"{T.F} = 'O''Brien' AND {T.G} = ') OR (1=1'", "[T].[F] = ? AND [T].[G] = ?", {"O'Brien", ") OR (1=1"}, {"T"}},
        // Dates: the day's range, as ISO text on SQLite.
        {" {V_MV_CPTE.FECHA}=Date(2024, 3, 1)", "([V_MV_CPTE].[FECHA] >= ? AND [V_MV_CPTE].[FECHA] < ?)",
         {"2024-03-01", "2024-03-02"}, {"V_MV_CPTE"}},
        {"{V.FECHA} = date(2024,12,31)", "([V].[FECHA] >= ? AND [V].[FECHA] < ?)", {"2024-12-31", "2025-01-01"}, {"V"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        // The second argument is true for SQLite, which gets dates as ISO text, and false for SQL
        // Server.
        const CondicionSQL r = TraducirFormulaSeleccion(QString::fromUtf8(c.formula), true);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.where, QString::fromUtf8(c.where));
        EXPECT_EQ(r.valores, c.valores);
        EXPECT_EQ(r.tablas, c.tablas);
        // Values are bound to the ? marks by position, so a differing count would leave a mark
        // without its value or a value without its mark.
        EXPECT_EQ(r.where.count(u'?'), r.valores.size());
    }
}

// The bounds are QDateTime values at midnight here. In the leap year 2024 the 29th of February
// exists, and the day after it is the 1st of March.
TEST(TraducirFormulaSeleccion, DatesAreDateTimesOnSqlServer) {
    const CondicionSQL r = TraducirFormulaSeleccion("{V.FECHA} = Date(2024,2,29)", false);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.valores, (QList<QVariant>{QDateTime(QDate(2024, 2, 29), QTime(0, 0)),
                                          QDateTime(QDate(2024, 3, 1), QTime(0, 0))}));
}

TEST(TraducirFormulaSeleccion, WhatItDoesNotKnowIsRefusedWithThePlace) {
    struct Caso {
        const char* formula;
        const char* parte;  // part of the message
    };
    // Only a field, an equals sign and a literal value make a comparison, so a field on the right
    // or a literal on the left is refused. Positions count characters from 1: after "{T.F} = " the
    // value starts at 9. A bad number is reported at its start, not at the offending digit, so 12٣
    // also says 9, and a negative one is reported at its minus sign.
    const QList<Caso> casos = {
        // A value pasted raw that closes its quote: the rest is no condition.
        {"{T.F} = 'x' OR '1'='1'", "se esperaba un campo"},
        {"{T.F} = 'a'; DROP TABLE AUX_MV_CPTE", "el signo «;» no se admite"},
        {"{T.F} = 'a' -- comentario", "el signo «-» no se admite"},
        {"{T.F} <> 'a'", "el signo «<» no se admite"},
        {"{T.F} in 'a'", "solo se admite la comparación por igual"},
        {"{T.F} in ['a','b']", "el signo «[» no se admite"},
        {"{T.F} = {T.G}", "se esperaba un valor"},
        {"{T.F} = 'abierto", "falta la comilla de cierre"},
        {"{T.F = 'a'", "falta la llave de cierre"},
        {"({T.F} = 'a'", "falta el paréntesis de cierre"},
        {"{T.F} = 'a')", "sobra texto"},
        {"{T.F} = 'a' AND", "la condición está incompleta"},
        {"{T.F} = 'a' {T.G} = 'b'", "sobra texto"},
        {"{T.F} = 'a' XOR {T.G} = 'b'", "sobra texto"},
        {"NOT {T.F} = 'a'", "se esperaba un campo"},
        {"{TF} = 'a'", "no indica tabla y campo"},
        {"{T.F]; DELETE FROM X; --} = 1", "caracteres no admitidos"},
        {"{T.F} = Date(2024,2,30)", "la fecha no existe"},
        {"{T.F} = Date(2024,2)", "separados por comas"},
        {"{T.F} = Date(2024,2,1.5)", "números enteros"},
        {"{T.F} = 12abc", "número mal formado"},
        {"{T.F} = True", "se esperaba un valor"},
        // Numbers it cannot read are refused at their place, never bound as 0.
        {"{T.F} = 99999999999999999999", "fuera de rango) (posición 9"},
        {"{T.F} = -99999999999999999999", "fuera de rango) (posición 9"},
        {"{T.F} = ١٢٣", "solo se admiten las cifras 0 a 9) (posición 9"},
        {"{T.F} = １２", "solo se admiten las cifras 0 a 9) (posición 9"},
        {"{T.F} = 12٣", "solo se admiten las cifras 0 a 9) (posición 9"},
        {"{T.F} = 1.２", "número mal formado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        const CondicionSQL r = TraducirFormulaSeleccion(QString::fromUtf8(c.formula), true);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error.startsWith("La fórmula de selección no se puede traducir:")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.parte))) << r.error.toStdString();
        // An empty where is also what a blank formula gives, so a caller must look at ok() to tell
        // a refusal from a selection without conditions.
        EXPECT_TRUE(r.where.isEmpty());
        EXPECT_TRUE(r.valores.isEmpty());
    }
}

TEST(TraducirFormulaSeleccion, ParenthesesNestedTooDeepAreRefusedNotACrash) {
    // Wraps one valid comparison in the given number of parenthesis pairs, so that depth is the
    // only thing that can be wrong with it.
    auto anidada = [](int niveles) {
        return QString(niveles, u'(') + "{T.F} = 1" + QString(niveles, u')');
    };
    const CondicionSQL bien = TraducirFormulaSeleccion(anidada(kProfundidadMaximaFormula), true);
    EXPECT_TRUE(bien.ok()) << bien.error.toStdString();
    // The expected 1 is an int and the bound value a qlonglong; QVariant compares numbers by
    // value, so the two are equal.
    EXPECT_EQ(bien.valores, QList<QVariant>{1});
    // One level past the limit marks the exact border. The 10000 levels stand for input deep
    // enough to exhaust the stack if it were followed by recursion without a limit.
    for (int niveles : {kProfundidadMaximaFormula + 1, 10000}) {
        const CondicionSQL r = TraducirFormulaSeleccion(anidada(niveles), true);
        ASSERT_FALSE(r.ok()) << niveles;
        // The parentheses open the text, so the 201st is character 201. Both depths report that
        // same place, which shows that reading stops there. The numbers are written out, so a new
        // kProfundidadMaximaFormula needs new ones here.
        EXPECT_TRUE(r.error.contains("hay más de 200 paréntesis anidados (posición 201")) << r.error.toStdString();
        EXPECT_TRUE(r.valores.isEmpty());
    }
}

TEST(TraducirFormulaSeleccion, TheMessageNamesThePosition) {
    const CondicionSQL r = TraducirFormulaSeleccion("{T.F} = 'a' AND {T.G} > 2", true);
    ASSERT_FALSE(r.ok());
    // The first comparison takes characters 1 to 11, AND ends at 15 and {T.G} at 21, so the sign
    // stands at 23. The message then quotes the text from that point on.
    EXPECT_TRUE(r.error.contains("posición 23: «> 2»")) << r.error.toStdString();
}

// ---- Named formulas ----

TEST(LeerFormula, Table) {
    // clave is the name in capitals with its blanks made underscores, so "Condicion IVA" becomes
    // CONDICION_IVA; nombre keeps the spelling as written.
    struct Caso {
        const char* texto;
        const char* nombre;
        const char* clave;
        const char* valor;
    };
    // An apostrophe inside the value needs no doubling here, unlike in a selection formula. Only
    // the first equals sign separates name and value, so 'a = b' stays whole. Blanks outside the
    // quotes are dropped and those inside are kept. The value is text in each case: Date(2024,3,1)
    // becomes 01/03/2024 and the unquoted 1 becomes "1".
    const QList<Caso> casos = {
        {"ENCABEZADO = 'CIERRE NRO: 12'", "ENCABEZADO", "ENCABEZADO", "CIERRE NRO: 12"},
        {"NOMBREEMPRESA= 'Kiosco'", "NOMBREEMPRESA", "NOMBREEMPRESA", "Kiosco"},
        {"Empresa='O'Brien S.A.'", "Empresa", "EMPRESA", "O'Brien S.A."},
        {"CUIT= 'CUIT:20-12345678-9'", "CUIT", "CUIT", "CUIT:20-12345678-9"},
        {" Localidad= 'Rosario'", "Localidad", "LOCALIDAD", "Rosario"},
        {"CodigoPostal='ORIGINAL' ", "CodigoPostal", "CODIGOPOSTAL", "ORIGINAL"},
        {"Condicion IVA= 'IVA:Responsable Inscripto'", "Condicion IVA", "CONDICION_IVA", "IVA:Responsable Inscripto"},
        {"TOTAL =  '1.234,50'", "TOTAL", "TOTAL", "1.234,50"},
        {"PieDePagina = '   '", "PieDePagina", "PIEDEPAGINA", "   "},
        {"Prm_Concepto = ''", "Prm_Concepto", "PRM_CONCEPTO", ""},
        {"fechaDesde =Date(2024,3,1)", "fechaDesde", "FECHADESDE", "01/03/2024"},
        {"fechaHasta = Date(2024, 12, 31)", "fechaHasta", "FECHAHASTA", "31/12/2024"},
        {"ENQUEMONEDA = 1", "ENQUEMONEDA", "ENQUEMONEDA", "1"},
        {"Texto = \"doble\"", "Texto", "TEXTO", "doble"},
        {"Formula = 'a = b'", "Formula", "FORMULA", "a = b"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        FormulaNombrada f;
        QString error;
        ASSERT_TRUE(LeerFormula(QString::fromUtf8(c.texto), &f, &error)) << error.toStdString();
        EXPECT_EQ(f.nombre, QString::fromUtf8(c.nombre));
        EXPECT_EQ(f.clave, QString::fromUtf8(c.clave));
        EXPECT_EQ(f.valor, QString::fromUtf8(c.valor));
    }
}

TEST(LeerFormula, BadTextsAreRefused) {
    // A name may not be missing, start with a digit or hold braces. A value may not be missing,
    // unquoted words, an unclosed text or a day that does not exist.
    for (const char* texto : {"sin igual", "= 'sin nombre'", "1ABC = 'x'", "NOMBRE = sin comillas", "NOMBRE = 'abierto",
                              "NOMBRE = Date(2024,2,30)", "NOM{BRE} = 'x'", "NOMBRE ="}) {
        SCOPED_TRACE(texto);
        FormulaNombrada f;
        QString error;
        EXPECT_FALSE(LeerFormula(texto, &f, &error));
        EXPECT_TRUE(error.startsWith("La fórmula «")) << error.toStdString();
    }
    // The error starts out filled so that the check below proves it was cleared. False with an
    // empty error is how a caller tells a blank text from a bad one.
    QString error = "previo";
    EXPECT_FALSE(LeerFormula("   ", nullptr, &error));
    EXPECT_TRUE(error.isEmpty());  // blank: no formula, no error
}

TEST(LeerFormulas, BlanksSkippedLaterNameWins) {
    QList<FormulaNombrada> formulas;
    QString error;
    ASSERT_TRUE(LeerFormulas({"", "Encabezado = 'A'", " ", "empresa='X'", "ENCABEZADO = 'ORIGINAL'"}, &formulas, &error));
    // Encabezado and ENCABEZADO share one key, so the later value replaces the earlier one in its
    // place: five texts, two of them blank, leave two formulas with ENCABEZADO still first.
    ASSERT_EQ(formulas.size(), 2);
    EXPECT_EQ(formulas[0].clave, "ENCABEZADO");
    EXPECT_EQ(formulas[0].valor, "ORIGINAL");
    EXPECT_EQ(formulas[1].clave, "EMPRESA");

    formulas.clear();
    // One bad text fails the whole call even though a good one precedes it, and the error quotes
    // the bad one.
    EXPECT_FALSE(LeerFormulas({"A = '1'", "roto"}, &formulas, &error));
    EXPECT_TRUE(error.contains("«roto»"));
}

}  // namespace
