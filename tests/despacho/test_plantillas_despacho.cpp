// The demo electronic invoice as the send window makes its file: staged,
// then printed by the voucher print to the file destination, on the layout
// its report name chooses, with the formulas the print builds.
#include <QDir>
#include <QTemporaryDir>

#include "../printing/PdfPrueba.h"
#include "../printing/ReportePrueba.h"
#include "ImprimirComprobante.h"
#include "PuestoLargo.h"
#include "clsEstacion.h"

namespace {

// The demo, its electronic invoice staged and printed to a PDF file as the
// send window prints it.
class FacturaDemo {
public:
    FacturaDemo() {
        prueba::ReiniciarModulos();
        prueba::AbrirSqlite(gConexion(), base.ruta());
        Estado().gCantidadDecimales = "2";
        clsReporte::EstablecerCarpetaPlantillas({});
        id = base.valor("SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS").toString();
    }
    ~FacturaDemo() { prueba::ReiniciarModulos(); }

    void imprimir() {
        prueba::StageComprobante("FC", id);
        reporte.OpcionExportar("PrintFileName", pdf);
        reporte.OpcionExportar("PrintFileType", clsReporte::kFormatoPDF);
        QStringList orden{QString()};
        qint16 destino = reporte.DestinoArchivo();
        bool contable = false;
        EXPECT_EQ(ImprimirComprobante("FC", id, "0", formulario, orden, seleccion, {QString()}, destino, false, "", "",
                                      contable, true, &reporte),
                  ResultadoImpresion::Impreso);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    }

    prueba::TemporalPropio temporal;
    BaseTemporal base{true};
    GuionDialogos dialogos;
    clsReporte reporte;
    QTemporaryDir salidas;
    QString id;
    QString pdf = salidas.filePath("efactura.pdf");
    QString formulario = "FC";
    QString seleccion;
};

TEST(PlantillasDespacho, TheDemoElectronicInvoiceToAFile) {
    FacturaDemo f;
    ASSERT_EQ(f.id.size(), 13);
    f.imprimir();
    const QString& id = f.id;
    EXPECT_EQ(QDir::fromNativeSeparators(f.formulario), "Reportes/CasaCentral/eFC-" + id.right(1) + ".RPT");

    const QString texto = prueba::TextoSimplePdf(f.pdf);
    for (const QString& e : QStringList{"Almacén La Esquina", "CUIT:30-71234567-1", "ORIGINAL", "FIDEOS SPAGHETTI 500 G",
                                        "LAVANDINA 1 L", "Lote: LT-0711 - 02/11/2026 Orig.CHINA",
                                        "Lote: LT-0712 LT-0713", "31.486,88",
                                        "Son: treinta y un mil cuatrocientos ochenta y seis Pesos con 88/100",
                                        "Condiciones de pago: Contado: efectivo, tarjeta o transferencia",
                                        "CAE N°: 76493821005712"})
        EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();

    const QJsonObject qr = prueba::QrDePagina(f.pdf);
    ASSERT_FALSE(qr.isEmpty()) << "el código QR de la página no se pudo leer";
    EXPECT_EQ(qr["cuit"].toDouble(), 30712345671.0);
    EXPECT_EQ(qr["ptoVta"].toInt(), id.left(4).toInt());
    EXPECT_EQ(qr["nroCmp"].toInt(), id.mid(4, 8).toInt());
    EXPECT_DOUBLE_EQ(qr["importe"].toDouble(), 31486.88);
    EXPECT_EQ(qr["codAut"].toDouble(), 76493821005712.0);
}

// A shop's long computer name and login: the voucher's rows are staged under
// a key the suite's column holds, and the print finds them by that key.
TEST(PlantillasDespacho, ALongComputerNameAndLoginStageAndPrintUnderOneBoundedKey) {
    const prueba::PuestoLargo puesto;
    ASSERT_EQ((clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion()).size(), 103);
    FacturaDemo f;
    f.imprimir();
    const QString claves = f.base.valor("SELECT group_concat(DISTINCT USUARIO) FROM AUX_MV_CPTE").toString();
    EXPECT_EQ(claves, clsEstacion::ClavePuesto());
    EXPECT_LE(claves.size(), 50) << claves.toStdString();
    EXPECT_TRUE(f.seleccion.contains(clsEstacion::ClavePuesto())) << f.seleccion.toStdString();
    const QString texto = prueba::TextoSimplePdf(f.pdf);
    for (const char* e : {"FIDEOS SPAGHETTI 500 G", "LAVANDINA 1 L", "31.486,88"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(e))) << e << "\n" << texto.toStdString();
}

}  // namespace
