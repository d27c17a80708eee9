// The demo electronic invoice as the send window makes its file: staged,
// then printed by the voucher print to the file destination, on the layout
// its report name chooses, with the formulas the print builds.
#include <QDir>
#include <QTemporaryDir>

#include "../printing/PdfPrueba.h"
#include "../printing/ReportePrueba.h"
#include "ImprimirComprobante.h"
#include "clsEstacion.h"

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

// A shop's long computer name and login: the voucher's rows are staged under
// a key the suite's column holds, and the print finds them by that key.
TEST(PlantillasDespacho, ALongComputerNameAndLoginStageAndPrintUnderOneBoundedKey) {
    struct Puesto {
        QByteArray usuario = qgetenv("USER");
        ~Puesto() {
            clsEstacion::EstablecerNombrePC({});
            qputenv("USER", usuario);
        }
    } puesto;
    clsEstacion::EstablecerNombrePC("caja-mostrador-planta-baja-sucursal-centro-avenida-libertador2");
    qputenv("USER", "cajero.turno.noche.sucursal.centro.12345");
    ASSERT_EQ((clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion()).size(), 103);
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
    prueba::StageComprobante("FC", id);
    const QString claves = base.valor("SELECT group_concat(DISTINCT USUARIO) FROM AUX_MV_CPTE").toString();
    EXPECT_EQ(claves, clsEstacion::ClavePuesto());
    EXPECT_LE(claves.size(), 50) << claves.toStdString();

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
    EXPECT_TRUE(seleccion.contains(clsEstacion::ClavePuesto())) << seleccion.toStdString();
    const QString texto = prueba::TextoSimplePdf(pdf);
    for (const char* e : {"FIDEOS SPAGHETTI 500 G", "LAVANDINA 1 L", "31.486,88"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(e))) << e << "\n" << texto.toStdString();
    prueba::ReiniciarModulos();
}

}  // namespace
