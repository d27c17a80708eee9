/*
 * Checks the vb functions that turn text into numbers, round them, and write numbers, dates and
 * trimmed text through masks. Each test but the last walks a table of inputs and expected results,
 * and prints the failing input next to the mismatch. The two Format tests run under an English
 * default locale held by a scope object, so a result that followed the default locale would show
 * up as swapped commas and points.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "FuncionesVB.h"

namespace {

// Sets another default locale for the scope: the results must not change.
class OtroLocale {
public:
    // The old default is copied in the initializer list, before the body replaces it; read any
    // later, it would be the new locale that gets put back.
    explicit OtroLocale(QLocale::Language idioma, QLocale::Territory pais) : m_antes(QLocale()) {
        QLocale::setDefault(QLocale(idioma, pais));
    }
    ~OtroLocale() { QLocale::setDefault(m_antes); }

private:
    QLocale m_antes;
};

TEST(FuncionesVB, Val) {
    struct Caso {
        const char* texto;
        double esperado;
    };
    // Blanks inside the number are skipped ("  12 34 " gives 1234), while the first character that
    // cannot continue it ends the reading: "1,5" gives 1 and "1e", an exponent without digits,
    // also gives 1. Text that starts with no number gives 0.
    const Caso casos[] = {
        {"2024", 2024},       {"  12 34 ", 1234},  {"1.5", 1.5},       {"1,5", 1},      {"-3.25abc", -3.25},
        {"+7", 7},            {"abc", 0},          {"", 0},            {".5", 0.5},     {"1e3", 1000},
        {"2D2", 200},         {"1e", 1},           {"12abc34", 12},    {"-", 0},        {"\t9\n", 9},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(FuncionesVB, RedondearParDecidesHalvesOnTheWrittenNumber) {
    struct Caso {
        double valor;
        int decimales;
        double esperado;
    };
    // A half goes to the even neighbour, judged on the decimal digits as written. The double
    // nearest 1.015 lies slightly below it, so rounding the binary value would give 1.01; the
    // expected result is 1.02. -0.4 may come back as minus zero, which compares equal to 0.
    const Caso casos[] = {
        {2.5, 0, 2},     {3.5, 0, 4},       {-2.5, 0, -2},    {-3.5, 0, -4},    {2.4999, 0, 2},
        {2.51, 0, 3},    {1.245, 2, 1.24},  {1.255, 2, 1.26}, {1.005, 2, 1.0},  {1.015, 2, 1.02},
        {125.5, 0, 126}, {0.0, 2, 0},       {99.95, 1, 100},  {-0.4, 0, 0},     {1234.5, 0, 1234},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(vb::RedondearPar(c.valor, c.decimales), c.esperado) << c.valor << " " << c.decimales;
}

TEST(FuncionesVB, FormatNumberMasksAreEsArWhateverTheLocale) {
    struct Caso {
        double valor;
        const char* mascara;
        const char* esperado;
    };
    // The mask is written with a comma for thousands and a point for decimals, and the output
    // swaps them. A mask that ends in its point keeps the mark (0.4 gives "0,"), "###" writes
    // nothing for zero, and a negative that rounds to zero loses its sign.
    const Caso casos[] = {
        {1234.5, "###,###,###,###0.00", "1.234,50"},
        {1234567.891, "###,###,###,###0.00", "1.234.567,89"},
        {1234, "###,###,###,###0.", "1.234,"},
        {1234.5, "############0.00", "1234,50"},
        {0.4, "############0.", "0,"},
        {-1234.567, "###,###,###,###0.00", "-1.234,57"},
        {-0.001, "0.00", "0,00"},
        {0.98333333, "#####.00", ",98"},
        {1.5, "#####.00", "1,50"},
        {5, "#####00", "05"},
        {125, "#####00", "125"},
        {0, "#####00", "00"},
        {0, "###", ""},
        {50, "###", "50"},
        {100, "###", "100"},
        {2.5, "0", "3"},      // halves away from zero, as Format does
        {1.005, "0.00", "1,01"},
        {9.995, "0.00", "10,00"},
        {1.5, "0.0#", "1,5"},
        {1.25, "0.0#", "1,25"},
        {7, "$ #,##0.00", "$ 7,00"},
        {7, "0 %", "7 %"},
    };
    OtroLocale ingles(QLocale::English, QLocale::UnitedStates);
    for (const auto& c : casos)
        EXPECT_EQ(vb::Format(c.valor, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado))
            << c.valor << " " << c.mascara;
    // The same masks again in a scattered order, with a mask of no digits
    // between them: each text is the one of its own mask.
    const int n = int(std::size(casos));
    // Steps of 7 over the 22 rows visit 0, 7, 14, 21, 6 and so on, reaching each row once per
    // round because 7 and 22 share no factor. If the table grows to a multiple of 7, this loop
    // covers only a seventh of it.
    for (int paso = 0; paso < 3 * n; ++paso) {
        const Caso& c = casos[(paso * 7) % n];
        EXPECT_EQ(vb::Format(c.valor, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado))
            << c.valor << " " << c.mascara << " step " << paso;
        if (paso % 5 == 0) {
            EXPECT_EQ(vb::Format(c.valor, QStringLiteral("sin cifras")), QStringLiteral("sin cifras"));
        }
    }
}

TEST(FuncionesVB, FormatDateMasks) {
    // Month 3 and minute 7 differ, so a mask that takes one for the other cannot pass.
    const QDateTime momento(QDate(2024, 3, 5), QTime(8, 7, 9));
    struct Caso {
        const char* mascara;
        const char* esperado;
    };
    // "mm" is the month except beside a time part: after "hh" or before "ss" it means minutes, so
    // "mm:ss" gives "07:09". "n" means minutes by itself.
    const Caso casos[] = {
        {"dd/mm/yy hh:mm", "05/03/24 08:07"},
        {"dd/mm/yy", "05/03/24"},
        {"hh:mm", "08:07"},
        {"dd/mm/yyyy", "05/03/2024"},
        {"DD/MM/YYYY", "05/03/2024"},
        {"mm-dd-yyyy hh:mm:ss", "03-05-2024 08:07:09"},
        {"d/m/yyyy h:n:s", "5/3/2024 8:7:9"},
        {"mm:ss", "07:09"},
        {"yyyymmdd", "20240305"},
        {"hh:nn", "08:07"},
    };
    OtroLocale ingles(QLocale::English, QLocale::UnitedStates);
    for (const auto& c : casos)
        EXPECT_EQ(vb::Format(momento, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado)) << c.mascara;
}

TEST(Trim, BlanksOnlyAtBothEnds) {
    EXPECT_EQ(vb::Trim(QStringLiteral("  CAJA 1  ")), QStringLiteral("CAJA 1"));
    // Tabs and line ends are not blanks here: the space before "\r\n" stays too, since it is not
    // at the very end.
    EXPECT_EQ(vb::Trim(QStringLiteral("\tA \r\n")), QStringLiteral("\tA \r\n"));
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
    EXPECT_EQ(vb::Trim(QString()), QString());
}

}  // namespace
