// A long report (the hand-over of a big day, hundreds of pages) laid out in
// steps under a wait window with "Cancelar", and printed as the whole table
// prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextDocument>
#include <QTimer>

#include "DocumentoReporte.h"
#include "HojasImpresas.h"
#include "Lbf_CtrlDisplay.h"
#include "PlantillaReporte.h"
#include "ReportePrueba.h"

using prueba::EntornoReporte;

namespace {

// The rows are staged under this value and the report's filter asks for the same one; if the two
// drifted apart, the report would find no rows.
const QString kEstacion = QStringLiteral("PC1|A");

// `cobranzas` collection rows of the station, as the hand-over stages them;
// every seventh customer's name takes two lines.
void recibido(EntornoReporte& e, int cobranzas) {
    QSqlDatabase base = gConexion().BaseDatos();
    // One transaction holds all the inserts, and a failed one throws before the commit, so a
    // partial set of rows is never committed.
    base.transaction();
    QSqlQuery q(base);
    // Four values are left open: USUARIO, SECCION, COLUMNA3 and COLUMNA17. They are bound by
    // position, so the addBindValue calls in the loop must keep this order; each exec starts the
    // positions again for the next row.
    q.prepare(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, IDCOMPROBANTE, USUARIO, TIPO, SECCION, COLUMNA2, COLUMNA3, "
                             "COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA17) VALUES ('A', '1', ?, 'B', ?, "
                             "'13/12/2026', ?, '20-11222333-4', 'CAJERO1', '0', 'CAJA UNO', ?)"));
    for (int i = 1; i <= cobranzas; ++i) {
        q.addBindValue(kEstacion);
        // For i = 7 the remainder is 0 and the long ending is added; for i = 8 the name stays
        // "CLIENTE 8". Rows of unequal height keep the page breaks from falling at a fixed number
        // of rows.
        q.addBindValue(QStringLiteral("CLIENTE %1%2").arg(i).arg(i % 7 ? QString() : QStringLiteral(" DE NOMBRE LARGO QUE OCUPA DOS RENGLONES")));
        // The number is padded to eight digits, so row 700 gives "CB   000100000700X". The first
        // test looks for it, with a single space, as proof that the last row was printed.
        q.addBindValue(QStringLiteral("CB   0001%1X").arg(i, 8, 10, QLatin1Char('0')));
        q.addBindValue(QString::number(100 + i));
        if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
    }
    base.commit();
    // The rows go in through gConexion(), not through the parameter; asking for it makes the
    // caller build its EntornoReporte first.
    Q_UNUSED(e);
}

// Prints to whatever destination the caller has set on the report beforehand. The filter takes the
// station and TIPO 'B', the two values recibido writes on its rows. A cancelled report comes back
// as false, with the reason in UltimoError().
bool imprimirRecibido(EntornoReporte& e) {
    return e.reporte.ImprimirReporte(
        QStringLiteral("RP_DOZDetalleVendedor.rpt"), {QString()},
        QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + kEstacion + QStringLiteral("' AND {AUX_MV_CPTE.TIPO}='B' "), {},
        QStringLiteral("empresa = 'KIOSCO EL SOL'"), QString(), QStringLiteral("fechaDesde =Date(2026,12,13)"),
        QStringLiteral("fechaHasta =Date(2026,12,13)"), QStringLiteral("usuario = '") + kEstacion + QLatin1Char('\''));
}

// Leaves the report's destination set to file, so a test that goes on to the screen or the printer
// has to set it again. A failed report throws, since without its file the comparisons have nothing
// to read.
QString aArchivo(EntornoReporte& e, const QString& nombre, int formato) {
    const QString ruta = e.archivo(nombre);
    e.reporte.setDestinoReporte(clsReporte::kArchivo);
    e.reporte.OpcionExportar(QStringLiteral("PrintFileName"), ruta);
    e.reporte.OpcionExportar(QStringLiteral("PrintFileType"), formato);
    if (!imprimirRecibido(e)) throw std::runtime_error(e.reporte.UltimoError().toStdString());
    return ruta;
}

// The page is read from the report's own template, so the whole table used for comparison is laid
// out on the same paper and margins as the report.
QPageLayout paginaRecibido() {
    PlantillaReporte p;
    if (!p.Cargar(clsReporte::PlantillaDe(QStringLiteral("RP_DOZDetalleVendedor")), nullptr))
        throw std::runtime_error("no se pudo leer la plantilla del recibido");
    return p.Pagina();
}

// Millimetres become screen pixels by dpi / 25.4: at 96 dpi a printable width of 190 mm gives
// about 718 pixels. The horizontal dpi serves for both width and height.
QSizeF areaEnPantalla(const QPageLayout& pagina) {
    return pagina.paintRect(QPageLayout::Millimeter).size() * QGuiApplication::primaryScreen()->logicalDotsPerInchX() /
           25.4;
}

// The same words on the same sheets at the same places: the parts of a
// table put their rows where the whole table does, to the 64th of a screen
// pixel each part's position is rounded to (well under a point).
::testing::AssertionResult MismasPalabras(const QString& antes, const QString& despues) {
    const auto ordenadas = [](const QString& ruta) {
        prueba::DocumentoPdf pdf = prueba::LeerPdf(ruta);
        // Parts and whole table may write their words to the PDF in a different order, so both
        // lists are sorted by place before being compared one by one. The top is rounded so that
        // words of one line, say at 100.1 and 100.3, still sort from left to right.
        std::sort(pdf.palabras.begin(), pdf.palabras.end(), [](const auto& a, const auto& b) {
            return std::tuple(a.hoja, std::round(a.caja.top()), a.caja.left(), a.texto) <
                   std::tuple(b.hoja, std::round(b.caja.top()), b.caja.left(), b.texto);
        });
        return pdf;
    };
    const prueba::DocumentoPdf a = ordenadas(antes), b = ordenadas(despues);
    // Both counts must match before the loop, which uses one index for the two lists.
    if (a.hojas.size() != b.hojas.size())
        return ::testing::AssertionFailure() << a.hojas.size() << " hojas antes, " << b.hojas.size() << " después";
    if (a.palabras.size() != b.palabras.size())
        return ::testing::AssertionFailure() << a.palabras.size() << " palabras antes, " << b.palabras.size() << " después";
    for (qsizetype i = 0; i < a.palabras.size(); ++i) {
        // Across, hardly any difference is let through (0.01), while down the page half a unit is:
        // a word 0.3 lower passes, a word 0.3 to the right fails. The first mismatch ends the
        // comparison and is reported with both places.
        const auto &x = a.palabras[i], &y = b.palabras[i];
        if (x.hoja != y.hoja || x.texto != y.texto || std::abs(x.caja.left() - y.caja.left()) > 0.01 ||
            std::abs(x.caja.top() - y.caja.top()) > 0.5)
            return ::testing::AssertionFailure() << "hoja " << x.hoja << ": «" << x.texto.toStdString() << "» en "
                                                 << x.caja.left() << "," << x.caja.top() << " antes, «"
                                                 << y.texto.toStdString() << "» en " << y.caja.left() << ","
                                                 << y.caja.top() << " (hoja " << y.hoja << ") después";
    }
    return ::testing::AssertionSuccess();
}

// Counts form feeds, taking each page of the extracted text to end with one.
int paginasPdf(const QString& texto) { return int(texto.count(QLatin1Char('\f'))); }

// A hidden window counts as none, so a null result means that no wait window is on screen, even if
// the object still exists.
Lbf_CtrlDisplay* ventanaDeEspera() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<Lbf_CtrlDisplay*>(w); v && v->isVisible()) return v;
    return nullptr;
}

QPrintPreviewDialog* vistaPrevia() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<QPrintPreviewDialog*>(w); v && v->isVisible()) return v;
    return nullptr;
}

// Records what the pages laid out so far were at each step.
class ProgresoAnotado : public ProgresoDocumento {
public:
    bool empezado = false;
    QList<int> pasos;
    // Steps count from 1, and -1 never equals the size of the list, so by default the layout is
    // never cancelled.
    int cancelarEn = -1;  // the step that answers "cancel"
    void Empezar() override { empezado = true; }
    bool Paso(int paginas) override {
        // The step is noted before the answer is worked out, so the cancelled one is in the list
        // too: with cancelarEn = 2, the first call returns true and the second returns false with
        // two entries noted.
        pasos << paginas;
        return pasos.size() != cancelarEn;
    }
};

TEST(ReporteLargo, TheHandOverOfABigDayPrintsAsTheWholeTableOnTheFileThePrinterAndThePreview) {
    EntornoReporte e;
    recibido(e, 700);
    // Before: the page laid out whole, as one table.
    const QString html = EntornoReporte::leer(aArchivo(e, QStringLiteral("recibido.html"), clsReporte::kFormatoHTML));
    const QPageLayout pagina = paginaRecibido();
    QTextDocument entero;
    // Font, page size and margin all decide where words fall. They have to match what the report
    // uses, or the comparison would fail for reasons unrelated to the parts; Qt's default margin,
    // for one, is not zero.
    entero.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 9));
    entero.setHtml(html);
    entero.setPageSize(areaEnPantalla(pagina));
    entero.setDocumentMargin(0);
    const QString antes = e.archivo(QStringLiteral("antes.pdf"));
    QString error;
    ASSERT_TRUE(EscribirPdf(entero, pagina, antes, QStringLiteral("RP_DOZDetalleVendedor"), &error));
    const QString textoAntes = EntornoReporte::textoPdf(antes);
    // Makes sure the report really is long; with only a few pages the comparisons below would
    // prove little.
    ASSERT_GT(paginasPdf(textoAntes), 15);
    EXPECT_TRUE(textoAntes.contains(QStringLiteral("CB 000100000700X")));

    // The report to a PDF file.
    const QString pdf = aArchivo(e, QStringLiteral("recibido.pdf"), clsReporte::kFormatoPDF);
    EXPECT_TRUE(MismasPalabras(antes, pdf));

    // The printer's road (a printer writing a PDF) on the document as laid out in parts.
    QTextDocument partes;
    ProgresoAnotado progreso;
    // Gets the same HTML and page area as the whole document, so any difference can only come from
    // laying it out in parts.
    ASSERT_TRUE(ArmarDocumentoReporte(partes, html, areaEnPantalla(pagina), &progreso));
    EXPECT_TRUE(progreso.empezado);
    EXPECT_GT(partes.blockCount(), entero.blockCount());  // kept in parts
    EXPECT_EQ(partes.pageCount(), entero.pageCount());
    const QString impreso = e.archivo(QStringLiteral("impresora.pdf"));
    {
        // The printer lives in its own block so that it is gone before its PDF is read back.
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(impreso);
        impresora.setPageLayout(pagina);
        partes.print(&impresora);
    }
    EXPECT_TRUE(MismasPalabras(antes, impreso));

    // The preview holds every page, and the wait window has gone once they are drawn.
    EstablecerSalidaReporte(nullptr);
    e.reporte.setDestinoReporte(clsReporte::kPantalla);
    // Both start at values that fail the checks below, so a preview that never appears cannot pass
    // for a good one.
    int paginasVistas = -1;
    bool esperaSobreLaVista = true;
    QTimer mirar;
    // The report call does not return while the preview is open, so the checks run from this timer
    // inside the dialog's event loop. Rejecting the dialog is what lets the call return.
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        if (QPrintPreviewDialog* v = vistaPrevia()) {
            paginasVistas = v->findChild<QPrintPreviewWidget*>()->pageCount();
            esperaSobreLaVista = ventanaDeEspera() != nullptr;
            v->reject();
        }
    });
    mirar.start(0);
    EXPECT_TRUE(imprimirRecibido(e)) << e.reporte.UltimoError().toStdString();
    mirar.stop();
    EXPECT_EQ(paginasVistas, paginasPdf(textoAntes));
    EXPECT_FALSE(esperaSobreLaVista);
    EXPECT_EQ(ventanaDeEspera(), nullptr);
}

TEST(ReporteLargo, TheLayoutGoesPageByPageAndOnlyALongTableWithItsWidthsIsParted) {
    const QString cabecera = QStringLiteral("<html><body><p>Detalle</p><table width=\"100%\" cellspacing=\"0\">");
    // The width text fills both header cells, and palabraLarga picks the row, counted from 0, that
    // gets a word of 60 letters; -1 picks none. The last case uses row 250, which must lie inside
    // the table and past its first part, so it depends on the size of kFilasPorParte.
    const auto tabla = [&](int filas, const QString& ancho, int palabraLarga = -1) {
        QString h = cabecera + QStringLiteral("<tr><th %1>Caja</th><th %1>Importe</th></tr>").arg(ancho);
        for (int i = 0; i < filas; ++i)
            h += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                     .arg(i == palabraLarga ? QString(60, QLatin1Char('W')) : QStringLiteral("CAJA UNO"))
                     .arg(i);
        return h + QStringLiteral("</table><p>Fin</p></body></html>");
    };
    const struct Caso {
        const char* nombre;
        QString html;
        bool enPartes;
    } casos[] = {
        {"long, with its widths", tabla(3 * kFilasPorParte, QStringLiteral("width=\"50%\"")), true},
        {"short", tabla(2 * kFilasPorParte - 1, QStringLiteral("width=\"50%\"")), false},
        {"long, a column without its width", tabla(3 * kFilasPorParte, QString()), false},
        // Wider than its column: that part's columns come apart from the others'.
        {"long, a word too wide in a later part", tabla(3 * kFilasPorParte, QStringLiteral("width=\"50%\""), 250), true},
    };
    // A low page makes even these tables run over several pages, so there are steps to observe.
    const QSizeF pagina(700, 400);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTextDocument documento;
        ProgresoAnotado progreso;
        ASSERT_TRUE(ArmarDocumentoReporte(documento, c.html, pagina, &progreso));
        // Empezar is called only when the table is parted, so a short report never announces a
        // wait.
        EXPECT_EQ(progreso.empezado, c.enPartes);
        QTextDocument entero;
        entero.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 9));
        entero.setHtml(c.html);
        entero.setPageSize(pagina);
        entero.setDocumentMargin(0);
        // The parts' joints are empty lines of no height.
        EXPECT_EQ(documento.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  entero.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        EXPECT_EQ(documento.pageCount(), entero.pageCount());
        EXPECT_DOUBLE_EQ(documento.size().height(), entero.size().height());
        if (!c.enPartes) {
            EXPECT_TRUE(progreso.pasos.isEmpty());
            continue;
        }
        // The first pages are told before the rest are laid out.
        ASSERT_GE(progreso.pasos.size(), 3);
        // A first step already equal to the final count would mean that everything had been laid
        // out before anyone was told.
        EXPECT_LT(progreso.pasos.first(), documento.pageCount());
        EXPECT_TRUE(std::is_sorted(progreso.pasos.cbegin(), progreso.pasos.cend()));
        EXPECT_EQ(progreso.pasos.last(), documento.pageCount());
    }
    // Stopped at its second step, the layout says so.
    QTextDocument documento;
    ProgresoAnotado progreso;
    progreso.cancelarEn = 2;
    EXPECT_FALSE(ArmarDocumentoReporte(documento, casos[0].html, pagina, &progreso));
    // Exactly two steps: the layout stops at the refusal and does not ask again.
    EXPECT_EQ(progreso.pasos.size(), 2);
}

TEST(ReporteLargo, CancelarOnTheWaitWindowStopsTheReportAndNothingIsShownOrPrinted) {
    for (const qint16 destino : {clsReporte::kPantalla, clsReporte::kImpresora}) {
        SCOPED_TRACE(destino);
        EntornoReporte e;
        recibido(e, 700);
        // For the printer the environment's own output stays in place, and its llamadas list shows
        // whether anything was sent.
        if (destino == clsReporte::kPantalla) EstablecerSalidaReporte(nullptr);  // the real preview
        e.reporte.setDestinoReporte(destino);
        QStringList pasosVistos;
        bool vistaMostrada = false;
        QTimer mirar;
        QObject::connect(&mirar, &QTimer::timeout, [&] {
            // Looked at first on every tick, even after the click: a preview opened in spite of
            // the cancel is noted and closed, instead of leaving the test waiting on it.
            if (QPrintPreviewDialog* v = vistaPrevia()) {
                vistaMostrada = true;
                v->reject();
            }
            Lbf_CtrlDisplay* espera = ventanaDeEspera();
            if (!pasosVistos.isEmpty() || !espera || !espera->LblCtrol[2]->text().startsWith(QStringLiteral("Página")))
                return;
            // The click comes only once the third label tells a page, so the cancel lands in the
            // middle of the layout. The text is kept before clicking, and the filled list stops
            // later ticks from clicking again.
            pasosVistos << espera->LblCtrol[2]->text();
            EXPECT_TRUE(espera->isModal());
            EXPECT_TRUE(espera->LblCtrol[0]->text().contains(QStringLiteral("RP_DOZDetalleVendedor")));
            espera->CmdDisplayCancelar->click();
        });
        mirar.start(0);
        EXPECT_FALSE(imprimirRecibido(e));
        mirar.stop();
        EXPECT_EQ(pasosVistos.size(), 1);
        EXPECT_FALSE(vistaMostrada);
        // A cancel leaves no output and no message box; the caller learns of it from the false
        // result and the text in UltimoError().
        EXPECT_TRUE(e.salida.llamadas.isEmpty());
        EXPECT_TRUE(e.dialogos->mensajes.isEmpty());
        EXPECT_EQ(e.reporte.UltimoError(), QStringLiteral("Se canceló el reporte RP_DOZDetalleVendedor."));
        EXPECT_EQ(ventanaDeEspera(), nullptr);
    }
}

}  // namespace
