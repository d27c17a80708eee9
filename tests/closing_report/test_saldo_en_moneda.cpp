// "Saldo Cpte" of a dollar invoice that a dollar receipt settled: the ledger
// is in pesos, the application in the invoice's currency, so the balance
// takes the application at the invoice's rate, in the daily and the monthly
// detail, and the balance view agrees.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "CentavosEnPesos.h"
#include "PagosEnPartes.h"
#include "PagosGenerados.h"
#include "InformePrueba.h"
#include "SeccionDetalleDiario.h"
#include "VentasEnMonedas.h"

namespace {

using namespace prueba;

class SaldoEnMoneda : public VentasEnMonedas {
protected:
    explicit SaldoEnMoneda(const QString& otras = {})
        : VentasEnMonedas(QStringLiteral("('1130101', 'CLIENTE EN DOLARES', NULL), ('1110104', 'EFECTIVO DOLARES', 'EF')") +
                          otras) {}

    // A dollar invoice of USD 121 (one article of USD 100 + 21 %) at the
    // invoice's rate, paid by a dollar receipt of USD `pagado` at the
    // receipt's; the application is the USD paid, as the suite stores it.
    void venta(const QString& factura, const QString& recibo, double cotizacionFactura, double cotizacionRecibo,
               double pagado) {
        cabecera("FC  ", factura, 121, cotizacionFactura);
        articulo(factura, 100, 21);
        asiento("FC  ", factura, 1, "1130101", "D", 121 * cotizacionFactura, cotizacionFactura);
        cabecera("CB  ", recibo, pagado, cotizacionRecibo);
        asiento("CB  ", recibo, 1, "1130101", "H", pagado * cotizacionRecibo, cotizacionRecibo);
        asiento("CB  ", recibo, 2, "1110104", "D", pagado * cotizacionRecibo, cotizacionRecibo);
        aplicar(recibo, factura, pagado);
    }
    // One detail's page, its table's lines.
    QStringList detalle(bool mensual) {
        return tramo(pagina(!mensual, mensual), mensual ? QStringLiteral("Detalle Mensual") : QStringLiteral("Detalle Diario"),
                     QStringLiteral(" </table>"));
    }
    // An invoice row's cells: sale value, cash, "Saldo Cpte".
    static QStringList celdasFactura(const QStringList& t, const QString& factura) {
        const int venta = int(t.indexOf(QStringLiteral(" <TD class=TableRowCpte > FC  -0001%1B</TD>").arg(factura)));
        if (venta < 9) {
            ADD_FAILURE() << factura.toStdString() << "\n" << t.join(QStringLiteral("\n")).toStdString();
            return {};
        }
        return {t[venta - 7], t[venta - 6], t[venta - 3]};
    }
    double saldoVista(const QString& tc, const QString& numero) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT SUM(SALDO) FROM VE_CPTES_SALDOS WHERE TC = '%1' AND NUMERO = '%2' "
                                          "AND CUENTA = '1130101'")
                               .arg(tc, numero)));
        return q.next() ? q.value(0).toDouble() : -1;
    }
    double saldoAplicacion(const QString& factura) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = 'FC  ' AND "
                                          "NUMERO_ORIGEN = '%1'")
                               .arg(factura)));
        return q.next() ? q.value(0).toDouble() : -1;
    }
};

struct Caso {
    const char* que;
    const char* factura;  // the invoice's number and its receipt's
    const char* recibo;
    double cotizacionFactura, cotizacionRecibo, pagado;
    const char* venta;     // the invoice row's sale value
    const char* efectivo;  // its cash cell
    const char* saldo;     // its "Saldo Cpte"
    double saldoEnDolares, saldoRecibo;
};

TEST_F(SaldoEnMoneda, AnInvoicePaidInItsCurrencyReadsItsBalanceInPesosAtItsRate) {
    const QList<Caso> casos = {
        {"pagada entera a su cotización", "00000011", "00000021", 1050, 1050, 121, "127.050,00", "127.050,00", "0,00", 0,
         0},
        {"pagada en parte", "00000012", "00000022", 1050, 1050, 100, "127.050,00", "105.000,00", "22.050,00", 21, 0},
        // The dollars came in at 1.050 over an invoice booked at 1.000: the
        // invoice is settled, the receipt keeps the difference.
        {"pagada entera a otra cotización", "00000013", "00000023", 1000, 1050, 121, "121.000,00", "127.050,00", "0,00",
         0, -6050},
    };
    for (const Caso& c : casos) venta(c.factura, c.recibo, c.cotizacionFactura, c.cotizacionRecibo, c.pagado);
    for (const bool mensual : {false, true}) {
        const QStringList t = detalle(mensual);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.que) + (mensual ? " (mensual)" : " (diario)"));
            const QStringList celdas = celdasFactura(t, QString::fromLatin1(c.factura));
            ASSERT_EQ(celdas.size(), 3);
            const QString celda = QStringLiteral(" <TD align='right' class=TableRowCpte > $ %1</TD>");
            EXPECT_EQ(celdas[0].toStdString(), celda.arg(QLatin1String(c.venta)).toStdString());
            EXPECT_EQ(celdas[1].toStdString(), celda.arg(QLatin1String(c.efectivo)).toStdString());
            EXPECT_EQ(celdas[2].toStdString(), celda.arg(QLatin1String(c.saldo)).toStdString());
        }
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The balance view nets the same pesos; the open balance is in dollars.
        EXPECT_NEAR(saldoVista("FC  ", c.factura), c.saldoEnDolares * c.cotizacionFactura, 0.001);
        EXPECT_NEAR(saldoVista("CB  ", c.recibo), c.saldoRecibo, 0.001);
        EXPECT_NEAR(saldoAplicacion(c.factura), c.saldoEnDolares, 0.001);
    }
}

TEST_F(SaldoEnMoneda, AnApplicationEndingInHalfACentIsSetAgainstTheLedgerAsTheBalancesRoundIt) {
    struct Mitad {
        const char *factura, *recibo;
        qint64 dolares, pagado;  // US cents
        qint64 cotizacion;       // hundredths of a peso
    };
    // Exactly half a cent in pesos, paid whole or in part, then whole cents.
    const Mitad casos[] = {
        {"00000031", "00000041", 12103, 12103, 101550}, {"00000032", "00000042", 1001, 1001, 105050},
        {"00000033", "00000043", 25001, 25001, 98050},  {"00000034", "00000044", 12103, 10001, 101550},
        {"00000035", "00000045", 115, 115, 100030},     {"00000036", "00000046", 9999, 9999, 101525},
        {"00000037", "00000047", 1234, 1234, 101550},
    };
    for (const Mitad& c : casos) {
        const double cotizacion = c.cotizacion / 100.0;
        const QString factura = QString::fromLatin1(c.factura), recibo = QString::fromLatin1(c.recibo);
        cabecera("FC  ", factura, c.dolares / 100.0, cotizacion);
        articulo(factura, c.dolares / 100.0, 0);
        asiento("FC  ", factura, 1, "1130101", "D", CentavosEnPesos(c.dolares, c.cotizacion) / 100.0, cotizacion);
        const double pagado = CentavosEnPesos(c.pagado, c.cotizacion) / 100.0;
        cabecera("CB  ", recibo, c.pagado / 100.0, cotizacion);
        asiento("CB  ", recibo, 1, "1130101", "H", pagado, cotizacion);
        asiento("CB  ", recibo, 2, "1110104", "D", pagado, cotizacion);
        aplicar(recibo, factura, c.pagado / 100.0);
    }
    for (const bool mensual : {false, true}) {
        const QStringList t = detalle(mensual);
        for (const Mitad& c : casos) {
            SCOPED_TRACE(std::string(c.factura) + (mensual ? " (mensual)" : " (diario)"));
            const QStringList celdas = celdasFactura(t, QString::fromLatin1(c.factura));
            ASSERT_EQ(celdas.size(), 3);
            const QString celda = QStringLiteral(" <TD align='right' class=TableRowCpte > $ %1</TD>");
            const qint64 pagado = CentavosEnPesos(c.pagado, c.cotizacion);
            const qint64 saldo = CentavosEnPesos(c.dolares, c.cotizacion) - pagado;
            EXPECT_EQ(celdas[1].toStdString(), celda.arg(TextoCentavos(pagado)).toStdString());
            EXPECT_EQ(celdas[2].toStdString(), celda.arg(TextoCentavos(saldo)).toStdString());
        }
    }
    for (const Mitad& c : casos) {
        SCOPED_TRACE(c.factura);
        const qint64 saldo = CentavosEnPesos(c.dolares, c.cotizacion) - CentavosEnPesos(c.pagado, c.cotizacion);
        // The balance view to the cent: the invoice owes what "Saldo Cpte"
        // says, the receipt nothing.
        EXPECT_EQ(QString::number(saldoVista("FC  ", QString::fromLatin1(c.factura)), 'f', 2).toStdString(),
                  QString::number(saldo / 100.0, 'f', 2).toStdString());
        EXPECT_EQ(QString::number(saldoVista("CB  ", QString::fromLatin1(c.recibo)), 'f', 2).toStdString(), "0.00");
    }
}

// A dollar invoice settled in one, two or three parts (receipts, credit
// notes, cash and credit notes in one receipt), at a rate with two and with
// four decimals, each part's pesos ending in half a cent: "Saldo Cpte" in
// the daily and the monthly detail is the unpaid dollars converted once
// (0,00 when paid in full), as the balance view says for the invoice, and
// its receipts and credit notes owe nothing.
TEST_F(SaldoEnMoneda, AnInvoiceSettledInPartsOwesItsUnpaidDollarsConvertedOnce) {
    const LugarEnPartes lugar{QStringLiteral("1130101"), QStringLiteral("1110104"), QStringLiteral("2024-03-14 00:00:00"),
                              QStringLiteral("   1"), 50000000};
    const auto& casos = CasosEnPartes();
    for (int n = 0; n < casos.size(); ++n)
        EscribirEnPartes([&](const QString& sql) { ejecutar(sql); }, lugar, n, casos[n]);
    for (const bool mensual : {false, true}) {
        const QStringList t = detalle(mensual);
        for (int n = 0; n < casos.size(); ++n) {
            const CasoEnPartes& c = casos[n];
            SCOPED_TRACE(std::string(c.que) + (mensual ? " (mensual)" : " (diario)"));
            const QStringList celdas = celdasFactura(t, NumeroFactura(lugar, n));
            ASSERT_EQ(celdas.size(), 3);
            const QString celda = QStringLiteral(" <TD align='right' class=TableRowCpte > $ %1</TD>");
            EXPECT_EQ(celdas[0].toStdString(),
                      celda.arg(TextoCentavos(CentavosAlDiezmil(FacturaEnPartes(c), c.cotizacion))).toStdString());
            EXPECT_EQ(celdas[2].toStdString(),
                      celda.arg(TextoCentavos(CentavosAlDiezmil(c.pendiente, c.cotizacion))).toStdString());
        }
    }
    for (int n = 0; n < casos.size(); ++n) {
        SCOPED_TRACE(casos[n].que);
        for (const auto& [voucher, saldo] : SaldosEnPartes(lugar, n, casos[n]))
            EXPECT_EQ(QString::number(saldoVista(voucher.section(u'|', 0, 0), voucher.section(u'|', 1)), 'f', 2).toStdString(),
                      QString::number(saldo / 100.0, 'f', 2).toStdString())
                << voucher.toStdString();
    }
}

// Payments in every shape, generated from a seed (CIERRECAJA_SEMILLA_PAGOS
// runs another): each invoice's "Saldo Cpte", in the daily and the monthly
// detail, is its unpaid part converted once, as the oracle's integer cents
// say, and its sale value its amount converted once.
class SaldoPagosGenerados : public SaldoEnMoneda {
protected:
    SaldoPagosGenerados()
        : SaldoEnMoneda(QStringLiteral(", ('1110101', 'EFECTIVO', 'EF'), ('1110301', 'TARJETA VISA', 'TJ')")) {}
};

TEST_F(SaldoPagosGenerados, EveryInvoiceOwesItsUnpaidPartConvertedOnceInBothDetails) {
    const LugarGenerado lugar{QStringLiteral("1130101"), QStringLiteral("1110101"), QStringLiteral("1110104"),
                              QStringLiteral("1110301"), QStringLiteral("2024-03-14 00:00:00"), QStringLiteral("   1"),
                              70000000};
    const QList<PagoGenerado> pagos = PagosGenerados(130, 520);
    ejecutar(QStringLiteral("BEGIN"));
    for (int n = 0; n < pagos.size(); ++n) EscribirPago([&](const QString& sql) { ejecutar(sql); }, lugar, n, pagos[n]);
    ejecutar(QStringLiteral("COMMIT"));
    int facturas = 0;
    for (const bool mensual : {false, true}) {
        const QStringList t = detalle(mensual);
        for (int n = 0; n < pagos.size(); ++n) {
            const PagoGenerado& p = pagos[n];
            SCOPED_TRACE(p.que().toStdString() + (mensual ? " (mensual)" : " (diario)"));
            for (int f = 0; f < p.facturas.size(); ++f) {
                ++facturas;
                const QStringList celdas = celdasFactura(t, lugar.factura(n, f));
                ASSERT_EQ(celdas.size(), 3);
                const QString celda = QStringLiteral(" <TD align='right' class=TableRowCpte > $ %1</TD>");
                EXPECT_EQ(celdas[0].toStdString(),
                          celda.arg(TextoCentavos(CentavosAlDiezmil(p.facturas[f].centavos, p.cotizacionDe(f)))).toStdString());
                EXPECT_EQ(celdas[2].toStdString(),
                          celda.arg(TextoCentavos(CentavosAlDiezmil(PendienteGenerado(p, f), p.cotizacionDe(f)))).toStdString());
            }
        }
    }
    EXPECT_GT(facturas, 1000);
}

}  // namespace
