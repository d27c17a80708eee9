// The demo electronic invoice as the send window makes its file: staged,
// then printed by the voucher print to the file destination, on the layout
// its report name chooses, with the formulas the print builds.
#include <QDir>
#include <QTemporaryDir>

#include "../printing/PdfPrueba.h"
#include "../printing/ReportePrueba.h"
#include "ImprimirComprobante.h"

namespace {

TEST(PlantillasDespacho, TheDemoElectronicInvoiceToAFile) {
    prueba::TemporalPropio temporal;
    BaseTemporal base{true};
    prueba::ReiniciarModulos();
    prueba::AbrirSqlite(gConexion(), base.ruta());
    Estado().gCantidadDecimales = "2";
    clsReporte::EstablecerCarpetaPlantillas({});
    GuionDialogos dialogos;
    clsReporte reporte;
    QTemporaryDir salidas;

    const QString id = base.valor("SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS").toString();
    ASSERT_EQ(id.size(), 13);
    prueba::StageComprobante("FC", id);

    const QString pdf = salidas.filePath("efactura.pdf");
    reporte.OpcionExportar("PrintFileName", pdf);
    reporte.OpcionExportar("PrintFileType", clsReporte::kFormatoPDF);
    QString formulario = "FC";
    QStringList orden{QString()};
    QString seleccion;
    qint16 destino = reporte.DestinoArchivo();
    bool contable = false;
    EXPECT_EQ(ImprimirComprobante("FC", id, "0", formulario, orden, seleccion, {QString()}, destino, false, "", "",
                                  contable, true, &reporte),
              ResultadoImpresion::Impreso);
    EXPECT_EQ(QDir::fromNativeSeparators(formulario), "Reportes/CasaCentral/eFC-" + id.right(1) + ".RPT");
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();

    const QString texto = prueba::TextoSimplePdf(pdf);
    for (const QString& e : QStringList{"Almacén La Esquina", "CUIT:30-71234567-1", "ORIGINAL", "FIDEOS SPAGHETTI 500 G",
                                        "LAVANDINA 1 L", "Lote: LT-0711 - 02/11/2026 Orig.CHINA",
                                        "Lote: LT-0712 LT-0713", "31.486,88",
                                        "Son: treinta y un mil cuatrocientos ochenta y seis Pesos con 88/100",
                                        "Condiciones de pago: Contado: efectivo, tarjeta o transferencia",
                                        "CAE N°: 76493821005712"})
        EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();

    const QJsonObject qr = prueba::QrDePagina(pdf);
    ASSERT_FALSE(qr.isEmpty()) << "el código QR de la página no se pudo leer";
    EXPECT_EQ(qr["cuit"].toDouble(), 30712345671.0);
    EXPECT_EQ(qr["ptoVta"].toInt(), id.left(4).toInt());
    EXPECT_EQ(qr["nroCmp"].toInt(), id.mid(4, 8).toInt());
    EXPECT_DOUBLE_EQ(qr["importe"].toDouble(), 31486.88);
    EXPECT_EQ(qr["codAut"].toDouble(), 76493821005712.0);
    prueba::ReiniciarModulos();
}

}  // namespace
