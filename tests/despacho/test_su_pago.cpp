// The demo invoice paid with cash and card, printed by the voucher print to
// a PDF file: its footer tells how it was paid.
#include "DatosDemoSuPago.h"
#include "ImpresionPdfPrueba.h"

namespace {

using SuPago = prueba::ImpresionDemoPdf;

TEST_F(SuPago, TheDemoInvoicePaidWithCashAndCardTellsBothInItsFooter) {
    const QString id = QString::fromLatin1(DatosDemoSuPago::kFactura);
    prueba::StageComprobante("FC", id);
    ResultadoImpresion resultado{};
    const QString texto = imprimir("FC", id, "FC", &resultado);
    EXPECT_EQ(resultado, ResultadoImpresion::Impreso);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();

    // The receipt's cash and card lines, each as the footer writes an
    // amount: decimal comma, no thousands separator, no trailing zeros.
    for (const QString& e : QStringList{"FERRETERIA LOS ANDES S.R.L.", "45.980,00",
                                        "Su pago: EFECTIVO 10000,5 TARJETA VISA 35979,5"})
        EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
}

// The same receipt paid in dollars: USD 150,01 in dollar cash and USD 100,01
// on the Visa at 1.022,50, each booked in pesos on its own (153.385,23 and
// 102.260,23). The footer tells each as the receipt prints it, the dollars
// converted once: 153.385,23 and 102.260,22, together USD 250,02.
TEST_F(SuPago, AFooterOfDollarMeansOfOneRateTellsTheirDollarsConvertedOnce) {
    const QString id = QString::fromLatin1(DatosDemoSuPago::kFactura);
    const QString recibo = QString::fromLatin1(DatosDemoSuPago::kRecibo);
    const QString donde = QString(" WHERE TC = 'CBCT' AND SUCURSAL = '%1' AND NUMERO = '%2' AND LETRA = '%3'")
                              .arg(recibo.left(4), recibo.mid(4, 8), recibo.mid(12));
    base.valor("UPDATE MV_ASIENTOS SET IMPORTE = CASE SECUENCIA WHEN 1 THEN 255645.46 WHEN 2 THEN 153385.23 ELSE "
               "102260.23 END, CUENTA = CASE SECUENCIA WHEN 2 THEN '1110104' ELSE CUENTA END, MONEDA = CASE SECUENCIA "
               "WHEN 1 THEN MONEDA ELSE '   2' END, COTIZACION = CASE SECUENCIA WHEN 1 THEN COTIZACION ELSE 1022.5 END" +
               donde);
    ASSERT_EQ(qRound64(base.valor("SELECT SUM(IMPORTE) FROM MV_ASIENTOS" + donde + " AND [DEBE-HABER] = 'D'").toDouble() *
                       100),
              25564546);
    prueba::StageComprobante("FC", id);
    ResultadoImpresion resultado{};
    const QString texto = imprimir("FC", id, "FC", &resultado);
    EXPECT_EQ(resultado, ResultadoImpresion::Impreso);
    EXPECT_TRUE(texto.contains("Su pago: ")) << texto.toStdString();
    for (const char* e : {"153385,23", "TARJETA VISA 102260,22"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(e))) << e << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("102260,23")) << texto.toStdString();
}

}  // namespace
