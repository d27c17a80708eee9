#include <gtest/gtest.h>

#include "ImporteTecleado.h"
#include "ModFormato.h"
#include "clsFunciones.h"

namespace {

// What a person types into a money box: the plain text the amount reader
// takes, and the amount it then reads; nullptr for a text that is no amount.
TEST(ImporteTecleado, OneDecimalCommaAndThousandsPointsInGroupsOfThree) {
    struct Caso {
        const char* tecleado;
        const char* texto;  // nullptr: refused
        double importe;
    };
    const Caso casos[] = {
        // The program's own grouping, with its decimals or not.
        {"1.500", "1500", 1500},
        {"12.345", "12345", 12345},
        {"999.999", "999999", 999999},
        {"1.234.567", "1234567", 1234567},
        {"1.500,00", "1500,00", 1500},
        {"1.234,56", "1234,56", 1234.56},
        {"-1.500", "-1500", -1500},
        {"+2.000", "2000", 2000},
        {"99.999.999.999,99", "99999999999,99", 99999999999.99},
        // Digits and the decimal comma.
        {"1500", "1500", 1500},
        {"1500,5", "1500,5", 1500.5},
        {"15,3", "15,3", 15.3},
        {"1,500", "1,500", 1.5},
        {"0,125", "0,125", 0.125},
        {",5", "0,5", 0.5},
        {"12,", "12", 12},
        {"007", "7", 7},
        // The numeric keypad's decimal point, where no thousands mark goes.
        {"15.30", "15,30", 15.3},
        {"15.3", "15,3", 15.3},
        {"42161.13", "42161,13", 42161.13},
        {"0.500", "0,500", 0.5},
        {"1234.567", "1234,567", 1234.567},
        {".500", "0,500", 0.5},
        {"1.5000", "1,5000", 1.5},
        // Blanks around it; a zero has no sign.
        {" 12 ", "12", 12},
        {"\t1.500,00 ", "1500,00", 1500},
        {"-0", "0", 0},
        {"-0,00", "0,00", 0},
        {"-,5", "-0,5", -0.5},
        // An amount typed twice, commas grouping, groups not of three.
        {"605,18605,18", nullptr, 0},
        {"1,500,00", nullptr, 0},
        {"1,500,000", nullptr, 0},
        {"12,3,4", nullptr, 0},
        {"1.5.00", nullptr, 0},
        {"1.50.000", nullptr, 0},
        {"1.500.00", nullptr, 0},
        {"1.500,00,5", nullptr, 0},
        {"1,500.00", nullptr, 0},
        {"0.500,00", nullptr, 0},
        {"1.500.", nullptr, 0},
        // Not a number at all.
        {"", nullptr, 0},
        {" ", nullptr, 0},
        {"-", nullptr, 0},
        {",", nullptr, 0},
        {".", nullptr, 0},
        {"abc", nullptr, 0},
        {"1.500x", nullptr, 0},
        {"1 500", nullptr, 0},
        {"- 12", nullptr, 0},
        {"--12", nullptr, 0},
        {"1e3", nullptr, 0},
        {"12'; DELETE FROM MV_ASIENTOS; --", nullptr, 0},
    };
    // A pasted row of 400 digits is past any number the reader holds: no
    // amount, never the 0 the reader makes of it.
    EXPECT_FALSE(ImporteTecleado(QStringLiteral("1234567890").repeated(40)).has_value());
    EXPECT_TRUE(ImporteTecleado(QStringLiteral("99999999999999999999")).has_value());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const std::optional<QString> texto = ImporteTecleado(QString::fromLatin1(c.tecleado));
        if (!c.texto) {
            EXPECT_FALSE(texto.has_value()) << texto.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(texto.has_value());
        EXPECT_EQ(*texto, QLatin1String(c.texto));
        bool ok = false;
        EXPECT_DOUBLE_EQ(clsFunciones::TextoAMoneda(*texto, &ok), c.importe);
        EXPECT_TRUE(ok);
        // Typed again, the plain text and the box's own forms are the same amount.
        EXPECT_EQ(ImporteTecleado(*texto), texto);
        for (const bool agrupar : {true, false}) {
            const std::optional<QString> mostrado = ImporteTecleado(FmtMoneda(*texto, 4, agrupar));
            ASSERT_TRUE(mostrado.has_value()) << FmtMoneda(*texto, 4, agrupar).toStdString();
            EXPECT_DOUBLE_EQ(clsFunciones::TextoAMoneda(*mostrado), c.importe);
        }
    }
}

// Values read back from the database, files and settings keep the reader's
// rule: a lone point is the decimal mark there, and the reader takes what
// it always took.
TEST(ImporteTecleado, TheAmountReaderItselfKeepsItsReading) {
    EXPECT_DOUBLE_EQ(clsFunciones::TextoAMoneda(QStringLiteral("12.345")), 12.345);
    EXPECT_DOUBLE_EQ(clsFunciones::TextoAMoneda(QStringLiteral("1.500")), 1.5);
    EXPECT_DOUBLE_EQ(clsFunciones::TextoAMoneda(QStringLiteral("1.5e3")), 1500);
    EXPECT_TRUE(clsFunciones::EsNumerico(QStringLiteral("1,500,000")));
}

}  // namespace
