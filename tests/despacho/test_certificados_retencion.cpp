// The demo payment order's withholding certificates, printed by the voucher
// print with their key as the report to a PDF file, on the installed layouts.
#include "DatosDemoRecibos.h"
#include "DatosDemoSuPago.h"
#include "ImpresionPdfPrueba.h"

namespace {

using CertificadosRetencion = prueba::ImpresionDemoPdf;

struct Caso {
    const char* clave;
    const char* titulo;
    const char* numero;
    const char* retenido;
};

TEST_F(CertificadosRetencion, TheDemoPaymentOrdersCertificatesNameBothPartiesAndTheAmountWithheld) {
    // The demo order withholds income tax and VAT; here gross-income tax
    // too, and social security on an account of other withholdings marked
    // "SU" (its key in lower case, as a user may type it).
    base.valor("UPDATE MV_ASIENTOS SET LIVA_Ret_IBtos = 1500 WHERE TC = 'OPG' AND CUENTA = '2110101'");
    base.valor("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('2140109', 'RETENCION SUSS', 'RO')");
    base.valor("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('cta_ret_otra_2140109', 'DATOS', 'SU ')");
    base.valor("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, FECHA) "
               "VALUES ('OPG', '0001', '00000801', 'X', 5, '2140109', 'H', 2500, '2026-10-12 00:00:00')");
    ASSERT_EQ(base.contar("MV_ASIENTOS", "LIVA_Ret_IBtos = 1500"), 1);
    ASSERT_EQ(base.contar("MV_ASIENTOS", "CUENTA = '2140109'"), 1);
    const QString id = QString::fromLatin1(DatosDemoRecibos::kOrdenDePago);

    const Caso casos[] = {{"RETIGAN", "IMPUESTO A LAS GANANCIAS", "GAN-0001-00000801", "4.000,00"},
                          {"RETIVA", "IMPUESTO AL VALOR AGREGADO", "IVA-0001-00000801", "6.000,00"},
                          {"RETIBR", "IMPUESTO SOBRE LOS INGRESOS BRUTOS", "IIBB-0001-00000801", "1.500,00"},
                          {"RETSUSS", "SEGURIDAD SOCIAL (SUSS)", "SUSS-0001-00000801", "2.500,00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        dialogos->mensajes.clear();
        ResultadoImpresion resultado{};
        const QString texto = imprimir("OPG", id, c.clave, &resultado);
        EXPECT_EQ(resultado, ResultadoImpresion::Impreso);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();

        const QString esperados[] = {"CERTIFICADO DE RETENCIÓN - " + QString::fromUtf8(c.titulo),
                                     "Certificado N° " + QString::fromLatin1(c.numero),
                                     "Almacén La Esquina",
                                     "30-71234567-1",
                                     "PAPELERA DEL PLATA S.A.",
                                     QString::fromLatin1(DatosDemoSuPago::kCuitProveedor),
                                     "150.000,00",
                                     QString::fromLatin1(c.retenido),
                                     "Firma y aclaración del agente de retención"};
        for (const QString& e : esperados)
            EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
        // Only its own tax: the other amounts withheld are not on it.
        for (const Caso& otro : casos)
            if (&otro != &c) EXPECT_FALSE(texto.contains(QString::fromLatin1(otro.retenido))) << otro.retenido;
    }
}

}  // namespace
