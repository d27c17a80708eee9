// One receipt that settles vouchers of different currencies: its
// applications are each in the currency of the voucher they settle, so each
// sale's share of the receipt's cash and cards is what the receipt applied to
// it in pesos over all it applied in pesos, in the daily and the monthly
// detail read from the report's page.
#include <gtest/gtest.h>

#include "InformePrueba.h"
#include "ParesDiaVariado.h"
#include "VentasEnMonedas.h"

namespace {

using namespace prueba;

class ReciboEnMonedas : public VentasEnMonedas {
protected:
    ReciboEnMonedas()
        : VentasEnMonedas(QStringLiteral("('1130101', 'CLIENTE', NULL), ('1110101', 'EFECTIVO', 'EF'), "
                                         "('1110301', 'TARJETA VISA', 'TJ'), ('1110303', 'TARJETA DE DEBITO', 'TJ')")) {}

    // An invoice of one article of `importe` in its currency, VAT aside,
    // booked in pesos at its rate.
    void factura(const QString& numero, double importe, double cotizacion) {
        cabecera("FC  ", numero, importe, cotizacion);
        articulo(numero, importe, 0);
        asiento("FC  ", numero, 1, "1130101", "D", importe * cotizacion);
    }
    // A peso receipt: the customer's line, then each means of payment.
    void recibo(const QString& numero, const QList<std::pair<const char*, double>>& medios) {
        double total = 0;
        for (const auto& m : medios) total += m.second;
        cabecera("CB  ", numero, total, 1);
        asiento("CB  ", numero, 1, "1130101", "H", total);
        int secuencia = 1;
        for (const auto& [cuenta, pesos] : medios) asiento("CB  ", numero, ++secuencia, cuenta, "D", pesos);
    }
};

// An invoice row as the page shows it.
struct Esperada {
    const char* numero;
    const char *venta, *efectivo, *tarjeta, *debito, *saldo, *forma;
};

TEST_F(ReciboEnMonedas, EachSalesShareOfOneReceiptIsTakenInPesosWhateverTheCurrencyItSettles) {
    // A peso invoice of 10.000 and a USD 20 invoice at 1.000 (20.000
    // pesos), both settled by one receipt of 18.000 cash and 12.000 card.
    factura(QStringLiteral("00000011"), 10000, 1);
    factura(QStringLiteral("00000012"), 20, 1000);
    recibo(QStringLiteral("00000051"), {{"1110101", 18000}, {"1110301", 12000}});
    aplicar(QStringLiteral("00000051"), QStringLiteral("00000011"), 10000);
    aplicar(QStringLiteral("00000051"), QStringLiteral("00000012"), 20);
    // Two dollar invoices of USD 10 at two rates (10.000 and 11.000 pesos)
    // settled by one receipt of 21.000 cash.
    factura(QStringLiteral("00000013"), 10, 1000);
    factura(QStringLiteral("00000014"), 10, 1100);
    recibo(QStringLiteral("00000052"), {{"1110101", 21000}});
    aplicar(QStringLiteral("00000052"), QStringLiteral("00000013"), 10);
    aplicar(QStringLiteral("00000052"), QStringLiteral("00000014"), 10);
    // A peso invoice of 10.000 paid whole and half a USD 20 invoice at
    // 1.000 (10.000 of its 20.000 pesos), by 12.000 cash and 8.000 debit.
    factura(QStringLiteral("00000015"), 10000, 1);
    factura(QStringLiteral("00000016"), 20, 1000);
    recibo(QStringLiteral("00000053"), {{"1110101", 12000}, {"1110303", 8000}});
    aplicar(QStringLiteral("00000053"), QStringLiteral("00000015"), 10000);
    aplicar(QStringLiteral("00000053"), QStringLiteral("00000016"), 10);

    const QList<Esperada> esperadas = {
        {"00000011", "10.000,00", "6.000,00", "4.000,00", "0,00", "0,00", "Varios"},
        {"00000012", "20.000,00", "12.000,00", "8.000,00", "0,00", "0,00", "Varios"},
        {"00000013", "10.000,00", "10.000,00", "0,00", "0,00", "0,00", "Efectivo"},
        {"00000014", "11.000,00", "11.000,00", "0,00", "0,00", "0,00", "Efectivo"},
        {"00000015", "10.000,00", "6.000,00", "0,00", "4.000,00", "0,00", "Varios"},
        {"00000016", "20.000,00", "6.000,00", "0,00", "4.000,00", "10.000,00", "Varios"},
    };
    const QString html = pagina(true, true);
    for (const char* titulo : {"Detalle Diario", "Detalle Mensual"}) {
        SCOPED_TRACE(titulo);
        const QList<QStringList> tabla = filas(html, QLatin1String(titulo));
        for (const Esperada& x : esperadas) {
            SCOPED_TRACE(x.numero);
            const QStringList fila = filaCon(tabla, QStringLiteral("FC -0001%1B").arg(QLatin1String(x.numero)));
            ASSERT_GE(fila.size(), 11) << fila.join('|').toStdString();
            const QStringList celdas = {fila[3], fila[4], fila[5], fila[6], fila[7], fila[9]};
            const QStringList esperado = {QStringLiteral("$ ") + QLatin1String(x.venta),
                                          QStringLiteral("$ ") + QLatin1String(x.efectivo),
                                          QStringLiteral("$ ") + QLatin1String(x.tarjeta),
                                          QStringLiteral("$ ") + QLatin1String(x.debito),
                                          QStringLiteral("$ ") + QLatin1String(x.saldo),
                                          QLatin1String(x.forma)};
            EXPECT_EQ(celdas.join('|').toStdString(), esperado.join('|').toStdString());
        }
        // The TOTAL row adds every row: the receipts' media once each.
        const QStringList total = filaCon(tabla, QStringLiteral("TOTAL"));
        ASSERT_GE(total.size(), 8);
        EXPECT_EQ(centavos(total[4]), 5100000);
        EXPECT_EQ(centavos(total[5]), 1200000);
        EXPECT_EQ(centavos(total[6]), 800000);
        EXPECT_EQ(centavos(total[7]), 1000000);
    }
}

}  // namespace
