// The daily detail on a small fixture whose figures are worked out by hand.
#include <gtest/gtest.h>

#include "InformePrueba.h"
#include "SeccionDetalleDiario.h"

namespace {

using namespace prueba;

class DiarioFixture : public InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        ejecutar(QStringLiteral("INSERT INTO V_TA_RUBROS (IDRubro, DESCRIPCION) VALUES ('   1', 'ALMACEN')"));
        ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO) VALUES "
                                "('A1', 'YERBA', '   1'), ('A2', 'FIDEOS <&>', '   1')"));
        ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES "
                                "('1130101', 'CONSUMIDOR FINAL', NULL), ('1110101', 'CAJA', 'EF'), "
                                "('1120101', 'tarjeta d\u00e9bito', 'TJ')"));
    }
    void cpte(const char* tc, const char* numero, const char* fecha, double importe, const char* tcOrigen = "",
              const char* origen = "") {
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, "
                                "IMPORTE, NOMBRE, TcOrigen, ComprobanteOrigen) VALUES ('%1', '0001', '%2', 'B', "
                                "'0001%2B', '1130101', '%3 00:00:00', %4, 'PEREZ', '%5', '%6')")
                     .arg(QLatin1String(tc), QLatin1String(numero), QLatin1String(fecha))
                     .arg(importe)
                     .arg(QLatin1String(tcOrigen), QLatin1String(origen)));
    }
    void articulo(const char* tc, const char* numero, const char* art, double precio, double iva) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, FECHA, SECUENCIA, IDARTICULO, CANTIDAD, "
                                "CantidadUD, IMPORTE_S_IVA, DtoItem, IVARI, Anulado, CuentaProveedor) VALUES ('%1', "
                                "'0001%2B', '2024-03-14 00:00:00', 1, '%3', -1, -1, %4, 0, %5, 0, '1130101')")
                     .arg(QLatin1String(tc), QLatin1String(numero), QLatin1String(art))
                     .arg(precio)
                     .arg(iva));
    }
    void asiento(const char* tc, const char* numero, int secuencia, const char* cuenta, const char* lado, double importe) {
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, IdCajas, FECHA) VALUES ('%1', '0001', '%2', 'B', %3, '%4', '%5', %6, '   1', "
                                "'2024-03-14 00:00:00')")
                     .arg(QLatin1String(tc), QLatin1String(numero))
                     .arg(secuencia)
                     .arg(QLatin1String(cuenta), QLatin1String(lado))
                     .arg(importe));
    }
    void ventas() {
        // A ticket on account of 100 (two article lines), with a credit note of
        // 130 pointing at it on the next day: its balance 100 drops to 0.
        cpte("TK  ", "00000001", "2024-03-14", 100);
        articulo("TK  ", "00000001", "A1", 60, 0);
        articulo("TK  ", "00000001", "A2", 40, 0);
        asiento("TK  ", "00000001", 1, "1130101", "D", 100);
        cpte("NC  ", "00000002", "2024-03-15", 130, "TK  ", "000100000001B");
        // An invoice of 100 + 21% settled by a receipt: 50 cash, 71 debit card.
        cpte("FC  ", "00000003", "2024-03-14", 121);
        articulo("FC  ", "00000003", "A1", 100, 21);
        asiento("FC  ", "00000003", 1, "1130101", "D", 121);
        asiento("CB  ", "00000005", 1, "1130101", "H", 121);
        asiento("CB  ", "00000005", 2, "1110101", "D", 50);
        asiento("CB  ", "00000005", 3, "1120101", "D", 71);
        ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES ('1130101', 'CB  ', '0001', "
                                "'00000005', 'B', 'FC  ', '0001', '00000003', 'B', 121)"));
    }
};

TEST_F(DiarioFixture, BalancesPaymentsAndTotalsAreTheHandWorkedFigures) {
    ventas();
    abrirPrincipal();
    EntradaInforme e = entrada(QStringLiteral("14/03/2024"), QStringLiteral("1    CAJA 1"));
    e.Opciones.chkDetalleDiario = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QStringList t = tramo(leer(e.ArchTemp), QStringLiteral("Detalle Diario"), QStringLiteral(" </table>"));
    const QString texto = t.join(QStringLiteral("\n"));
    const int total = int(t.indexOf(QStringLiteral(" <TD align='right' class=TableRowTotal> TOTAL </TD>")));
    ASSERT_GE(total, 0) << texto.toStdString();
    // Sale values 60 + 40 + 121 (21% a real fraction); cash: the ticket's
    // first line (no payment, no balance left) and the receipt's 50.
    EXPECT_EQ(t[total + 1], QStringLiteral(" <TD align='right' class=TableRowTotal> $ 221,00</TD>"));
    EXPECT_EQ(t[total + 2], QStringLiteral(" <TD align='right' class=TableRowTotal> $ 110,00</TD>"));
    EXPECT_EQ(t[total + 3], QStringLiteral(" <TD align='right' class=TableRowTotal> $ 0,00 </TD>"));
    EXPECT_EQ(t[total + 4], QStringLiteral(" <TD align='right' class=TableRowTotal> $ 71,00 </TD>"));
    EXPECT_EQ(t[total + 5], QStringLiteral(" <TD align='right' class=TableRowTotal> $ 0,00</TD>"));
    EXPECT_TRUE(texto.contains(QStringLiteral(" <TD class=TableRowCpte > Varios</TD>")));
    EXPECT_TRUE(texto.contains(QStringLiteral(" <TD class=TableRowCpte > Efectivo</TD>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FIDEOS &lt;&amp;&gt;")));
    EXPECT_FALSE(texto.contains(QStringLiteral("FIDEOS <&>")));
    // Each article line once: three data rows.
    EXPECT_EQ(t.count(QStringLiteral("<TR>")), 4);
}

TEST_F(DiarioFixture, APeriodWithoutArticleLinesSaysSoWithoutTotals) {
    abrirPrincipal();
    EntradaInforme e = entrada(QStringLiteral("14/03/2024"), QStringLiteral("1    CAJA 1"));
    e.Opciones.chkDetalleDiario = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString texto =
        tramo(leer(e.ArchTemp), QStringLiteral("Detalle Diario"), QStringLiteral(" </table>")).join(QStringLiteral("\n"));
    EXPECT_TRUE(texto.contains(QStringLiteral("*** SIN DATOS ***")));
    EXPECT_FALSE(texto.contains(QStringLiteral("TOTAL")));
}

TEST_F(DiarioFixture, TheMonthlyDetailKeepsABalanceTheCreditNoteTakesBelowZero) {
    ventas();
    abrirPrincipal();
    EntradaInforme e = entrada(QStringLiteral("14/03/2024"), QStringLiteral("1    CAJA 1"));
    e.Opciones.ChkDetalleMensual = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QStringList t = tramo(leer(e.ArchTemp), QStringLiteral("Detalle Mensual"), QStringLiteral(" </table>"));
    const int total = int(t.indexOf(QStringLiteral(" <TD align='right' class=TableRowTotal> TOTAL </TD>")));
    ASSERT_GE(total, 0);
    // 100 - 130 stays -30, so the ticket is on account: no cash fallback.
    EXPECT_EQ(t[total + 1], QStringLiteral(" <TD align='right' class=TableRowTotal> $ 221,00</TD>"));
    EXPECT_EQ(t[total + 2], QStringLiteral(" <TD align='right' class=TableRowTotal> $ 50,00</TD>"));
    EXPECT_EQ(t[total + 4], QStringLiteral(" <TD align='right' class=TableRowTotal> $ 71,00 </TD>"));
    EXPECT_EQ(t[total + 5], QStringLiteral(" <TD align='right' class=TableRowTotal> $ -30,00 </TD>"));
}

TEST_F(DiarioFixture, ACreditNoteShowsItsOwnRefundNegatedNotThePaymentOfItsSale) {
    // Sale FC 3 settled by receipt CB 5 (50 cash, 71 debit); credit note
    // NC 6 of 121 applied to FC 3, 30 of it given back in cash. The note
    // shows the 30 it refunded, not the sale's payment; the sale keeps its own.
    ventas();
    cpte("NC  ", "00000006", "2024-03-14", 121);
    articulo("NC  ", "00000006", "A1", -100, 21);
    asiento("NC  ", "00000006", 1, "1130101", "H", 121);
    asiento("NC  ", "00000006", 2, "1130101", "D", 30);
    asiento("NC  ", "00000006", 3, "1110101", "H", 30);
    ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                            "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES ('1130101', 'NC  ', '0001', "
                            "'00000006', 'B', 'FC  ', '0001', '00000003', 'B', 121)"));
    abrirPrincipal();
    EntradaInforme e = entrada(QStringLiteral("14/03/2024"), QStringLiteral("1    CAJA 1"));
    e.Opciones.chkDetalleDiario = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QStringList t = tramo(leer(e.ArchTemp), QStringLiteral("Detalle Diario"), QStringLiteral(" </table>"));
    const int nota = int(t.indexOf(QStringLiteral(" <TD class=TableRowCpte > NC  -000100000006B</TD>")));
    ASSERT_GE(nota, 9) << t.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(t[nota - 1], QStringLiteral(" <TD class=TableRowCpte > Cta Cte</TD>"));
    EXPECT_EQ(t[nota - 6], QStringLiteral(" <TD align='right' class=TableRowCpte > $ -30,00</TD>"));
    EXPECT_EQ(t[nota - 4], QStringLiteral(" <TD align='right' class=TableRowCpte > $ 0,00</TD>"));
    const int venta = int(t.indexOf(QStringLiteral(" <TD class=TableRowCpte > FC  -000100000003B</TD>")));
    ASSERT_GE(venta, 9);
    EXPECT_EQ(t[venta - 6], QStringLiteral(" <TD align='right' class=TableRowCpte > $ 50,00</TD>"));
    EXPECT_EQ(t[venta - 4], QStringLiteral(" <TD align='right' class=TableRowCpte > $ 71,00</TD>"));
}

TEST(VentanaMensual, CoversTheWholeMonthsThePeriodTouches) {
    const struct {
        const char *desde, *hasta, *inicio, *fin;
    } casos[] = {{"15/02/2024", "15/02/2024", "01/02/2024", "29/02/2024"},
                 {"20/01/2024", "05/03/2024", "01/01/2024", "31/03/2024"},
                 {"10/12/2023", "10/12/2023", "01/12/2023", "31/12/2023"}};
    for (const auto& k : casos) {
        const auto v = SeccionDetalleDiario::VentanaMensual(QLatin1String(k.desde), QLatin1String(k.hasta));
        EXPECT_EQ(v.first, QLatin1String(k.inicio)) << k.desde;
        EXPECT_EQ(v.second, QLatin1String(k.fin)) << k.hasta;
    }
}

}  // namespace
