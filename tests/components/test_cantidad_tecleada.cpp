#include <gtest/gtest.h>

#include "CantidadTecleada.h"

namespace {

// What a person types into a count box: the count's digits it reads as, or
// nothing for a text that is no whole number of pieces.
TEST(CantidadTecleada, DigitsOrTheProgramsThousandsPointsAndNothingElse) {
    const struct {
        const char* tecleado;
        const char* cifras;  // nullptr: refused
    } casos[] = {
        {"1500", "1500"}, {" 12 ", "12"}, {"007", "7"}, {"0", "0"}, {"000", "0"},
        {"1.500", "1500"}, {"1.234.567", "1234567"}, {"\t9.999.999 ", "9999999"},
        {"12345678", "12345678"},
        // Decimals, even none, signs, commas grouping, groups not of three.
        {"1.500,00", nullptr}, {"1500,5", nullptr}, {"1500,", nullptr}, {"1,500,00", nullptr},
        {"12,3,4", nullptr}, {"605,18605,18", nullptr}, {"1.5.00", nullptr}, {"15.30", nullptr},
        {"0.500", nullptr}, {"1.500.", nullptr}, {".500", nullptr}, {"-5", nullptr}, {"+5", nullptr},
        {"-0", nullptr}, {"1 500", nullptr}, {"1e3", nullptr}, {"5x", nullptr}, {"", nullptr}, {" ", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const std::optional<QString> cifras = CantidadTecleada(QString::fromLatin1(c.tecleado));
        if (!c.cifras) {
            EXPECT_FALSE(cifras.has_value()) << cifras.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(cifras.has_value());
        EXPECT_EQ(*cifras, QLatin1String(c.cifras));
    }
}

}  // namespace
