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

}  // namespace
