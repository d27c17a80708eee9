// A foreign amount in pesos, in C++ and in the database: to the cent,
// halves away from zero, both sides the same double. Most products below
// end in exactly half a cent in decimal and sit just under it in binary
// (121,03 x 1.015,50 is 122905.96499999999650754... as a double).
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

#include "BaseTemporal.h"
#include "CotizacionComprobante.h"
#include "clsRecordset.h"

namespace {

struct Caso {
    const char* importe;
    const char* cotizacion;  // nullptr: a blank rate, read 1
    const char* pesos;       // the decimal product rounded by hand
};

const Caso kCasos[] = {
    // Exactly half a cent.
    {"121.03", "1015.5", "122905.97"},
    {"10.01", "1050.5", "10515.51"},
    {"250.01", "980.5", "245134.81"},
    {"12345.65", "1234.5", "15240704.93"},
    {"33.33", "1015.5", "33846.62"},
    {"0.07", "1015.5", "71.09"},
    {"1.15", "1000.3", "1150.35"},
    {"0.01", "0.5", "0.01"},
    {"-121.03", "1015.5", "-122905.97"},
    {"-10.01", "1050.5", "-10515.51"},
    {"1.005", "1", "1.01"},
    {"2.675", nullptr, "2.68"},
    // Not at a half.
    {"121", "1050", "127050.00"},
    {"99.99", "1015.25", "101514.85"},
    {"12.34", "1015.5", "12531.27"},
    {"3.33", "1015.1234", "3380.36"},
    {"121.03", nullptr, "121.03"},
    {"0", "1015.5", "0.00"},
};

double numero(const char* texto) { return QString::fromLatin1(texto).toDouble(); }

TEST(EnPesos, TheFunctionAndTheSqlExpressionRoundHalvesAwayFromZeroAlike) {
    // A bare file (no demo), the amounts stored in REAL columns as the
    // vouchers keep them, read back through the connection's own road.
    BaseTemporal base(false);
    clsConexionBD& cn = base.cn();
    ASSERT_TRUE(QSqlQuery(cn.BaseDatos())
                    .exec(QStringLiteral("CREATE TABLE PRUEBA_PESOS (ID INTEGER PRIMARY KEY, IMPORTE REAL, COTIZACION REAL)")));
    int id = 0;
    for (const Caso& c : kCasos) {
        QSqlQuery q(cn.BaseDatos());
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO PRUEBA_PESOS (ID, IMPORTE, COTIZACION) VALUES (?, ?, ?)")));
        q.addBindValue(++id);
        q.addBindValue(numero(c.importe));
        q.addBindValue(c.cotizacion ? QVariant(numero(c.cotizacion)) : QVariant(QMetaType(QMetaType::Double)));
        ASSERT_TRUE(q.exec());
    }
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset(QStringLiteral("SELECT ID, ") +
                                      SqlEnPesos(QStringLiteral("IMPORTE"), SqlCotizacion(QStringLiteral("COTIZACION"))) +
                                      QStringLiteral(" AS PESOS FROM PRUEBA_PESOS ORDER BY ID"),
                                  rs));
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(std::string(c.importe) + " x " + (c.cotizacion ? c.cotizacion : "(sin cotización)"));
        ASSERT_FALSE(rs.Eof());
        const double esperado = numero(c.pesos);
        const double cotizacion = c.cotizacion ? numero(c.cotizacion) : CotizacionComprobante(QVariant());
        const double programa = EnPesos(numero(c.importe), cotizacion);
        const double baseDatos = rs.Campo(QStringLiteral("PESOS")).toDouble();
        // The nearest double to the cent, on both sides: no tail to
        // disagree by when the figures are added or compared.
        EXPECT_EQ(programa, esperado);
        EXPECT_EQ(baseDatos, esperado);
        EXPECT_EQ(QString::number(programa, 'f', 2).toStdString(), c.pesos);
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
}

}  // namespace
