// A foreign amount in pesos, in C++ and in the database: to the cent,
// halves away from zero, rounded once from the exact product, both sides the
// same double. Most products below end in exactly half a cent in decimal and
// sit just under it in binary (121,03 x 1.015,50 is 122905.96499999999650754...
// as a double); at a rate with three or four decimals some end a hair under
// half a cent, which a rounding to ten-thousandths first would carry up. The
// text is one function's for both engines: SQLite runs it as the dialect
// adapts it, and what SQL Server would receive is read as T-SQL.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

#include "BaseTemporal.h"
#include "TextosSqlServer.h"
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
    // Three and four decimals: a hair under half a cent stays down.
    {"651.78", "1004.2247", "654533.57"},
    {"-651.78", "1004.2247", "-654533.57"},
    {"1.26", "1015.123", "1279.05"},
    {"50", "1004.2247", "50211.24"},
    {"150", "1004.2247", "150633.71"},
    {"12.34", "1000.0625", "12340.77"},
    {"100.01", "1015.125", "101522.65"},
    {"12345678.91", "1234.5678", "15241577651.43"},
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
    // The same file on a connection that speaks as SQL Server's dialect and
    // records what the server would receive.
    prueba::RegistrandoSqlServer registrando;
    clsConexionBD sqlServer;
    sqlServer.ServidorConexion = QStringLiteral("sqlite");
    sqlServer.BaseConexion = base.ruta();
    ASSERT_TRUE(sqlServer.OpenServerADODB(false, 1, {}, false)) << sqlServer.UltimoError().descripcion.toStdString();
    const QString conversion = SqlEnPesos(QStringLiteral("IMPORTE"), SqlCotizacion(QStringLiteral("COTIZACION")));
    clsRecordset rs;
    ASSERT_TRUE(sqlServer.AbrirRecordset(
        QStringLiteral("SELECT ID, ") + conversion + QStringLiteral(" AS PESOS FROM PRUEBA_PESOS ORDER BY ID"), rs))
        << sqlServer.UltimoError().descripcion.toStdString();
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
    rs.Cerrar();
    sqlServer.Cerrar();
    prueba::ComprobarComoSqlServer(registrando.registro.Todos(), {conversion});
}

// A voucher settled in parts, each part the pesos it adds to the parts before
// it (ParteEnPesos in C++, SqlAplicadoEnPesos over the amount left): the
// parts of a payment in full add up to the voucher's own pesos, never to a
// sum of parts rounded alone. Expected in integer cents.
TEST(EnPesos, APartTakesWhatItAddsSoThePartsOfAWholeAddUpToItsPesos) {
    struct Parte {
        qint64 antes, parte;  // US cents
        qint64 cotizacion;    // ten-thousandths
    };
    const Parte partes[] = {
        {0, 48031, 10155000},     {48031, 42545, 10155000}, {90576, 12103, 10155000}, {0, 5000, 10042247},
        {5000, 15000, 10042247},  {20000, 65178, 10042247}, {0, 12103, 10000},        {100, -50, 10155000},
    };
    const auto centavos = [](qint64 c, qint64 r) {
        const qint64 p = c * r;
        return p < 0 ? -((-p + 5000) / 10000) : (p + 5000) / 10000;
    };
    BaseTemporal base(false);
    for (const Parte& p : partes) {
        SCOPED_TRACE(QString("%1 + %2 a %3").arg(p.antes).arg(p.parte).arg(p.cotizacion).toStdString());
        const qint64 esperado = centavos(p.antes + p.parte, p.cotizacion) - centavos(p.antes, p.cotizacion);
        const double cotizacion = p.cotizacion / 10000.0;
        EXPECT_EQ(qRound64(ParteEnPesos(p.antes / 100.0, p.parte / 100.0, cotizacion) * 100), esperado);
        // The same from the voucher's amount and what is applied of it.
        const QVariant sql = base.valor(QStringLiteral("SELECT ") +
                                        SqlAplicadoEnPesos(QString::number((p.antes + p.parte) / 100.0, 'f', 2),
                                                           QString::number(p.parte / 100.0, 'f', 2),
                                                           QString::number(cotizacion, 'f', 4)));
        EXPECT_EQ(qRound64(sql.toDouble() * 100), esperado);
    }
}

}  // namespace
