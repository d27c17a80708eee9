#pragma once
// Vouchers of the demo database printed by the voucher print to a PDF file
// on the installed layouts, read back as text.
#include <QTemporaryDir>

#include "../printing/PdfPrueba.h"
#include "../printing/ReportePrueba.h"
#include "ImprimirComprobante.h"

namespace prueba {

class ImpresionDemoPdf : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarModulos();
        AbrirSqlite(gConexion(), base.ruta());
        Estado().gCantidadDecimales = "2";
        clsReporte::EstablecerCarpetaPlantillas({});
    }
    void TearDown() override { ReiniciarModulos(); }

    // The voucher printed with the report key formulario to a PDF file: the
    // print's result and the file's text, blanks run together.
    QString imprimir(const QString& tc, const QString& id, const QString& formularioPedido, ResultadoImpresion* resultado) {
        clsReporte reporte;
        const QString pdf = salidas.filePath(QString("impreso%1.pdf").arg(++impresos));
        reporte.OpcionExportar("PrintFileName", pdf);
        reporte.OpcionExportar("PrintFileType", clsReporte::kFormatoPDF);
        QString formulario = formularioPedido;
        QStringList orden{QString()};
        QString seleccion;
        qint16 destino = reporte.DestinoArchivo();
        bool contable = false;
        *resultado = ImprimirComprobante(tc, id, "0", formulario, orden, seleccion, {QString()}, destino, false, "", "",
                                         contable, true, &reporte);
        return TextoSimplePdf(pdf);
    }

    TemporalPropio temporal;
    BaseTemporal base{true};
    GuionDialogos dialogos;
    QTemporaryDir salidas;
    int impresos = 0;
};

}  // namespace prueba
