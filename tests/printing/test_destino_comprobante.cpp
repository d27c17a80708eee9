/*
 * Checks how a voucher's output is settled: the configured word becomes a destination code, the
 * configured printer is looked up among the installed ones, and a copy number becomes its label.
 * The printer cases run on a given list of printers and scripted answers, then read back the
 * report's printer, port and destination and the prompts shown.
 */
#include "DestinoComprobante.h"
#include "ImpresoraComprobante.h"
#include "ReportePrueba.h"

using prueba::EntornoReporte;

namespace {

TEST(DestinoComprobante, DefaultDestinationWords) {
    clsReporte r;
    // NINGUNO goes to the screen just like Pantalla. Words without a code here, Archivo and the
    // empty text among them, give 0.
    const QList<QPair<QString, qint16>> casos = {
        {"Pantalla", r.DestinoPantalla()}, {"impresora", r.DestinoImpresora()}, {"E-M@ail", r.DestinoMail()},
        {"NINGUNO", r.DestinoPantalla()},  {"Selectivo", 0},                     {"Controlador Fiscal:", 0},
        {"Comandera", 0},                  {"", 0},                              {"Archivo", 0}};
    for (const auto& c : casos) EXPECT_EQ(CodigoDestinoDefault(r, c.first), c.second) << c.first.toStdString();
}

TEST(DestinoComprobante, PrinterCheckFindsOrAsks) {
    struct Caso {
        const char* nombre;
        QList<ImpresoraInstalada> lista;
        QList<int> respuestas;
        ImpresoraElegida resultado;
        QString impresora, puerto;
        qint16 destino;
        int mensajes;
    };
    // A redirected printer replaces name and port, so its empty port wins over USB001; a match on
    // the plain name keeps Caja as configured although the list says caja. Yes searches again, so
    // Yes then Cancel makes two prompts, and cancelling leaves printer and port empty with the
    // destination unchanged.
    const QList<Caso> casos = {
        {"redirected printer found", {{"Caja (redirigido 2)", ""}}, {}, ImpresoraElegida::Impresora,
         "Caja (redirigido 2)", "", clsReporte::kImpresora, 0},
        {"installed by its name keeps the port", {{"caja", ""}}, {}, ImpresoraElegida::Impresora, "Caja", "USB001",
         clsReporte::kImpresora, 0},
        {"none installed, No shows it on screen", {}, {vb::vbNo}, ImpresoraElegida::Pantalla, "Caja", "USB001",
         clsReporte::kPantalla, 1},
        {"retry then cancel", {}, {vb::vbYes, vb::vbCancel}, ImpresoraElegida::Cancelado, "", "",
         clsReporte::kImpresora, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoReporte e;
        EstablecerImpresorasInstaladas(&c.lista);
        e.dialogos->respuestas = c.respuestas;
        e.reporte.setDestinoReporte(e.reporte.DestinoImpresora());
        EXPECT_EQ(VerificaImpresoraComprobante(e.reporte, "Caja|USB001"), c.resultado);
        EXPECT_EQ(e.reporte.ImpresoraReporte(), c.impresora);
        EXPECT_EQ(e.reporte.PuertoImpresora(), c.puerto);
        EXPECT_EQ(e.reporte.DestinoReporte(), c.destino);
        // A wrong count must stop the test here, because the lines below read mensajes[0].
        ASSERT_EQ(e.dialogos->mensajes.size(), c.mensajes);
        if (c.mensajes > 0) {
            EXPECT_EQ(e.dialogos->mensajes[0].titulo, "No se pudo imprimir el comprobante");
            // The prompt shows only the name before the bar, not the port.
            EXPECT_EQ(e.dialogos->mensajes[0].texto,
                      "La impresora configurada para este comprobante no esta disponible:\r\nCaja\r\n\r\nDebe "
                      "reconfigurarse desde Utilidades > Configuracion de impresion de comprobantes (lo debe hacer un "
                      "administrador).\r\n\r\nSi = Reintentar\r\nNo = Ver el comprobante en pantalla\r\nCancelar = No "
                      "imprimir");
        }
        EstablecerImpresorasInstaladas(nullptr);
    }
}

TEST(DestinoComprobante, CopyLabels) {
    // Copy numbers start at 1; the fourth copy still reads TRIPLICADO.
    const QStringList esperadas = {"ORIGINAL", "DUPLICADO", "TRIPLICADO", "TRIPLICADO"};
    for (int i = 0; i < esperadas.size(); ++i) EXPECT_EQ(EtiquetaCopia(i + 1), esperadas[i]);
}

}  // namespace
