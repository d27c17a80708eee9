/*
 * Checks that naming the system zone in TZ changes no local time offset, and that a TZ already set
 * is kept; the process environment is shared, so a guard restores it.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <ctime>

#include "Reloj.h"

namespace {

// Puts TZ back as the test found it.
struct EntornoTz {
    // An unset TZ and an empty one both read as empty bytes, so whether it was set is kept apart.
    const bool habia = qEnvironmentVariableIsSet("TZ");
    const QByteArray valor = qgetenv("TZ");
    ~EntornoTz() {
        if (habia) qputenv("TZ", valor);
        else qunsetenv("TZ");
        tzset();
    }
};

// Winter, summer and an older year, so that a zone's changing offsets are compared too.
QList<int> desfasajes() {
    QList<int> r;
    for (const QDate& d : {QDate(2026, 1, 15), QDate(2026, 7, 15), QDate(1990, 12, 31)})
        r << QDateTime(d, QTime(12, 0)).offsetFromUtc();
    return r;
}

TEST(Reloj, TheSystemZoneNamedInTzKeepsEveryLocalTimeAndASetTzIsLeftAlone) {
    EntornoTz entorno;
    qunsetenv("TZ");
    tzset();
    // Measured with TZ unset, before the call under test.
    const QList<int> antes = desfasajes();
    FijarZonaHorariaDelSistema();
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    EXPECT_EQ(desfasajes(), antes);

    qputenv("TZ", "America/Argentina/Buenos_Aires");
    FijarZonaHorariaDelSistema();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("America/Argentina/Buenos_Aires"));
}

}  // namespace
