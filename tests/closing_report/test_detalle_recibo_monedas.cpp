// One receipt that settles vouchers of different currencies: its
// applications are each in the currency of the voucher they settle, so each
// sale's share of the receipt's cash and cards is what the receipt applied to
// it in pesos over all it applied in pesos, in the daily and the monthly
// detail read from the report's page.
#include <gtest/gtest.h>

#include "InformePrueba.h"
#include "ParesDiaVariado.h"

namespace {

using namespace prueba;

class ReciboEnMonedas : public InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        ejecutar(QStringLiteral("INSERT INTO V_TA_RUBROS (IDRubro, DESCRIPCION) VALUES ('   1', 'ALMACEN')"));
        ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO) VALUES "
                                "('A1', 'YERBA', '   1')"));
        ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES "
                                "('1130101', 'CLIENTE', NULL), ('1110101', 'EFECTIVO', 'EF'), "
                                "('1110301', 'TARJETA VISA', 'TJ'), ('1110303', 'TARJETA DE DEBITO', 'TJ')"));
    }
    // A voucher header of `importe` in its currency (`cotizacion` 1: pesos).
    void cabecera(const char* tc, const QString& numero, double importe, double cotizacion) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, "
                                "IMPORTE, MONEDA, COTIZACION, NOMBRE) VALUES ('%1', '0001', '%2', 'B', '0001%2B', "
                                "'1130101', '2024-03-14 00:00:00', %3, '%4', %5, 'PEREZ')")
                     .arg(QLatin1String(tc), numero)
                     .arg(importe, 0, 'f', 2)
                     .arg(cotizacion == 1 ? QStringLiteral("   1") : QStringLiteral("   2"))
                     .arg(cotizacion));
    }
    void asiento(const char* tc, const QString& numero, int secuencia, const char* cuenta, const char* lado,
                 double pesos) {
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('%1', '0001', '%2', 'B', %3, '%4', "
                                "'%5', %6, '   1', 1, '   1', '2024-03-14 00:00:00')")
                     .arg(QLatin1String(tc), numero)
                     .arg(secuencia)
                     .arg(QLatin1String(cuenta), QLatin1String(lado))
                     .arg(pesos, 0, 'f', 2));
    }
    // An invoice of one article of `importe` in its currency, VAT aside,
    // booked in pesos at its rate.
    void factura(const QString& numero, double importe, double cotizacion) {
        cabecera("FC  ", numero, importe, cotizacion);
        ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, FECHA, SECUENCIA, IDARTICULO, CANTIDAD, "
                                "CantidadUD, IMPORTE_S_IVA, DtoItem, IVARI, Anulado, CuentaProveedor) VALUES ('FC  ', "
                                "'0001%1B', '2024-03-14 00:00:00', 1, 'A1', -1, -1, %2, 0, 0, 0, '1130101')")
                     .arg(numero)
                     .arg(importe, 0, 'f', 2));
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
    // The receipt applies `importe` of the invoice, in the invoice's currency.
    void aplicar(const QString& recibo, const QString& factura, double importe) {
        ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES ('1130101', 'CB  ', '0001', "
                                "'%1', 'B', 'FC  ', '0001', '%2', 'B', %3)")
                     .arg(recibo, factura)
                     .arg(importe, 0, 'f', 2));
    }
    // Box 1's page with both details.
    QString pagina() {
        abrirPrincipal();
        EntradaInforme e = entrada(QStringLiteral("14/03/2024"), QStringLiteral("1    CAJA 1"));
        e.Opciones.chkDetalleDiario = 1;
        e.Opciones.ChkDetalleMensual = 1;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        gConexion().Cerrar();
        return leer(e.ArchTemp);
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
    const QString html = pagina();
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
