#include <gtest/gtest.h>

#include "ImporteTecleado.h"
#include "clsFunciones.h"

namespace {

// What a person types into a money box, the text handed to the amount
// reader, and the amount it then reads.
TEST(ImporteTecleado, APointWhereTheProgramGroupsThousandsIsAThousandsMark) {
    struct Caso {
        const char* tecleado;
        const char* texto;
        double importe;
    };
    const Caso casos[] = {
        // The program's own grouping.
        {"1.500", "1500", 1500},
        {"12.345", "12345", 12345},
        {"999.999", "999999", 999999},
        {"-1.500", "-1500", -1500},
        {"+2.000", "+2000", 2000},
        {" 1.500 ", " 1500 ", 1500},
        // Read right already: several groups, or a comma for the decimals.
        {"1.234.567", "1.234.567", 1234567},
        {"1.234,56", "1.234,56", 1234.56},
        {"1.500,00", "1.500,00", 1500},
        // The numeric keypad's decimal point and the decimal comma.
        {"15.30", "15.30", 15.3},
        {"15.3", "15.3", 15.3},
        {"42161.13", "42161.13", 42161.13},
        {"15,3", "15,3", 15.3},
        {"1,5", "1,5", 1.5},
        {"1,500", "1,500", 1.5},
        // Not where the program puts a thousands mark: the decimal point.
        {"0.500", "0.500", 0.5},
        {"1234.567", "1234.567", 1234.567},
        {".500", ".500", 0.5},
        {"1.5000", "1.5000", 1.5},
        // No amount, or no point: as it is.
        {"1500", "1500", 1500},
        {"", "", 0},
        {"abc", "abc", 0},
        {"1.500x", "1.500x", 0},
    };
    for (const Caso& c : casos) {
        const QString tecleado = QString::fromLatin1(c.tecleado);
        EXPECT_EQ(ImporteTecleado(tecleado), QLatin1String(c.texto)) << c.tecleado;
        EXPECT_DOUBLE_EQ(clsFunciones::TextoAMoneda(ImporteTecleado(tecleado)), c.importe) << c.tecleado;
    }
}

// Values read back from the database, files and settings keep the reader's
// rule: a lone point is the decimal mark there.
TEST(ImporteTecleado, TheAmountReaderItselfKeepsItsReading) {
    EXPECT_DOUBLE_EQ(clsFunciones::TextoAMoneda(QStringLiteral("12.345")), 12.345);
    EXPECT_DOUBLE_EQ(clsFunciones::TextoAMoneda(QStringLiteral("1.500")), 1.5);
}

}  // namespace
