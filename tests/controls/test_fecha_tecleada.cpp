// The one reading of a typed date that every date box shares: each form a
// person types gives one day as dd/mm/yyyy, or no date at all.
#include <gtest/gtest.h>

#include "FechaTecleada.h"

TEST(FechaTecleada, EachTypedFormIsOneDayOrNoDate) {
    const struct {
        const char* tecleado;
        const char* leido;  // nullptr: no date, the text comes back as typed
    } casos[] = {
        {"31/12/2026", "31/12/2026"},
        {"31/12/26", "31/12/2026"},
        {"3/1/27", "03/01/2027"},
        {"31122026", "31/12/2026"},
        {"311226", "31/12/2026"},
        {"31-12-2026", "31/12/2026"},
        {"31.12.26", "31/12/2026"},
        {" 12/12/2026 ", "12/12/2026"},
        {"5/1/2027", "05/01/2027"},
        // The century of two digits is the one stored dates are read with.
        {"1/1/29", "01/01/2029"},
        {"1/1/30", "01/01/1930"},
        {"29/02/2028", "29/02/2028"},
        {"29/02/2027", nullptr},
        {"31/11/2026", nullptr},
        {"00/12/2026", nullptr},
        {"12/00/2026", nullptr},
        {"32/12/2026", nullptr},
        {"310226", nullptr},
        {"13/12", nullptr},
        {"1312", nullptr},
        {"3112202", nullptr},
        {"31/12/202", nullptr},
        {"2026-12-31", nullptr},
        {"31/12/2026 10:00", nullptr},
        {"hoy", nullptr},
        {"", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const QString tecleado = QString::fromLatin1(c.tecleado);
        const auto fecha = LeerFechaTecleada(tecleado);
        if (c.leido) {
            ASSERT_TRUE(fecha.has_value());
            EXPECT_EQ(fecha->toString(QStringLiteral("dd/MM/yyyy")), QString::fromLatin1(c.leido));
            EXPECT_EQ(FechaTecleada(tecleado), QString::fromLatin1(c.leido));
        } else {
            EXPECT_FALSE(fecha.has_value());
            EXPECT_EQ(FechaTecleada(tecleado), tecleado);
        }
    }
}
