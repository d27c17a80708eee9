#include <QFileInfo>

#include "DatosDemo.h"
#include "DatosDemoRecibos.h"
#include "ModConfiguracion.h"
#include "ReportePrueba.h"
#include "SeleccionReporte.h"
#include "StagingRecibos.h"
#include "clsFunciones.h"

using prueba::EntornoReporte;

namespace {

struct CasoPdf {
    const char* tc;
    const char* id;
    const char* nombre;  // the report name the voucher print looks up
    QStringList esperados;
};

// The demo's collection and payment order, staged with the demo settings and
// printed through their layouts to a real PDF.
TEST(RecibosPdf, DemoCollectionAndPaymentPrintWithTheirLayouts) {
    const QList<CasoPdf> casos = {
        {"CB", DatosDemoRecibos::kCobranza, "CB-X",
         {"RECIBO DE COBRANZA", "ORIGINAL", "DUPLICADO", "DISTRIBUIDORA DEL SUR S.A.", "-000100000801B", "-000100000802B", "150.000,00", "10.000,00", "CHEQUES EN CARTERA", "00123456 (30/71234567/9)",
          "BANCO DE LA NACION ARGENTINA", "EFECTIVO DOLARES", "Cotiz: 350 Cant: 200,00", "70.000,00", "NC",
          "TOTAL: 0,00", "Son: Doscientos Mil Pesos", "Concepto: Cobranza facturas de agosto"}},
        {"OPG", DatosDemoRecibos::kOrdenDePago, "LiqOPG",
         {"ORDEN DE PAGO", "PAPELERA DEL PLATA S.A.", "-000200004567A", "-000200004568A", "100.000,00",
          "BANCO NACION CTA CTE(Propio)", "17/09/2026", "00098765", "140.000,00", "Ret. IVA: 6.000,00", "Ret. Ganancias: 4.000,00",
          "Anticipo: 0", "Son: Ciento Cuarenta Mil Pesos"}},
    };
    for (const CasoPdf& c : casos) {
        SCOPED_TRACE(c.tc);
        EntornoReporte e;
        Estado().gCantidadDecimales = "2";
        Estado().gIdPuesto = "PC-CAJA1|CAJERO1";
        ASSERT_TRUE(DatosDemo::Cargar(e.estado.base.cn(), DatosDemo::Opciones()))
            << e.estado.base.cn().UltimoError().descripcion.toStdString();
        const QString id = QString::fromLatin1(c.id);
        QStringList formulas{QString()};
        QString motivo;
        ASSERT_TRUE(GeneraAuxiliarRecibo_PagoCobranza(
            c.tc, id.left(4), id.mid(4, 8), id.mid(12), {}, formulas,
            clsFunciones::TextoAEntero(Cfg("CobranzasCopiasPorPagina")), clsFunciones::TextoAEntero(Cfg("CobranzasItems")),
            &motivo))
            << motivo.toStdString();

        QStringList copias;
        const QString reporte = NombreReporte(c.nombre, {}, copias, id).value_or(QString());
        ASSERT_FALSE(clsReporte::PlantillaDe(reporte).isEmpty()) << reporte.toStdString();
        const QString archivo = e.archivo(QString(c.tc) + ".pdf");
        e.reporte.setDestinoReporte(e.reporte.DestinoArchivo());
        e.reporte.OpcionExportar("PrintFileName", archivo);
        e.reporte.OpcionExportar("PrintFileType", clsReporte::kFormatoPDF);
        e.reporte.CargarFormulas(formulas);
        const QString seleccion = QString("{AUX_MV_CPTE.TC} = '%1' AND {AUX_MV_CPTE.IDCOMPROBANTE} = '%2' AND "
                                          "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND {AUX_MV_CPTE.USUARIO} = '%3'")
                                      .arg(clsFunciones::CompletarCodigo(c.tc, 4), id, ClaveReciboPuesto());
        ASSERT_TRUE(e.reporte.ImprimirReporte(reporte, {""}, seleccion, {})) << e.reporte.UltimoError().toStdString();
        ASSERT_TRUE(QFileInfo(archivo).size() > 0);
        const QString texto = EntornoReporte::textoPdf(archivo);
        for (const QString& esperado : c.esperados)
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    }
}

// Every receipt type finds its layout through the report defaults.
TEST(RecibosPdf, EachReceiptTypeFindsItsLayout) {
    EntornoReporte e;
    for (const char* nombre : {"CB-X", "CBFP-X", "CBCT-X", "LiqOPG"}) {
        QStringList copias;
        const QString reporte = NombreReporte(nombre, {}, copias, {}).value_or(QString());
        const QString plantilla = clsReporte::PlantillaDe(reporte);
        EXPECT_FALSE(plantilla.isEmpty()) << nombre;
        EXPECT_TRUE(EntornoReporte::leer(plantilla).contains("Recibo_Copias")) << nombre;
    }
    EXPECT_TRUE(e.dialogos->mensajes.isEmpty()) << e.dialogos->textosMostrados().join("\n").toStdString();
}

}  // namespace
