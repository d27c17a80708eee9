#include "PdfEnImpresora.h"

#include <QEventLoop>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryFile>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "ArchivoEntero.h"

namespace {
// Pages are drawn as pictures of this resolution at most: sharp on paper,
// and an A4 page stays a few tens of megabytes however fine the printer.
constexpr int kPuntosPorPulgadaMaximos = 300;

// What paper never shows, whatever the page's sheets say. The browser lays
// the page out for the paper as the screen has it: the element with the
// focus (after the find bar closes, the page's first link, whose anchor runs
// on over the rule at a voucher's foot) got its orange frame on paper too.
// And a row whose cells wrap ("$" over its figure, an article over two lines)
// was split by a page break, a total's figures a sheet below its label.
constexpr char kReglasPapel[] =
    "@media print {"
    " :focus, :focus-visible { outline: none !important; }"
    " tr { break-inside: avoid; page-break-inside: avoid; }"
    " }";
constexpr char kIdReglas[] = "cierrecaja-papel";

// Runs a script in the browser's own world, which runs whether or not the
// page may run scripts of its own, and waits until it has run.
void ejecutarEnPagina(QWebEnginePage& pagina, const QString& guion) {
    bool listo = false;
    QEventLoop espera;
    pagina.runJavaScript(guion, QWebEngineScript::ApplicationWorld, [&](const QVariant&) {
        listo = true;
        espera.quit();
    });
    if (!listo) espera.exec();
}
}  // namespace

bool PonerPdfEnImpresora(const QByteArray& pdf, QPrinter& impresora, QString* error) {
    auto fallar = [&](const QString& causa) {
        if (error) *error = causa;
        return false;
    };
    if (pdf.isEmpty()) return fallar(QStringLiteral("el navegador no generó la página"));
    if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty())
        return EscribirArchivoEntero(impresora.outputFileName(), pdf, error);

    // The document reads a file: the PDF goes to one of its own for the read.
    QTemporaryFile archivo;
    if (!archivo.open() || archivo.write(pdf) != pdf.size() || !archivo.flush()) return fallar(archivo.errorString());
    QPdfDocument documento;
    if (documento.load(archivo.fileName()) != QPdfDocument::Error::None || documento.pageCount() == 0)
        return fallar(QStringLiteral("no se pudo leer la página generada"));

    const int resolucion = impresora.resolution();
    const QPageLayout diseno = impresora.pageLayout();
    // The painter starts at the printable area's corner: the paper's own
    // corner lies the left and top margins before it.
    const QRectF papel = diseno.fullRectPixels(resolucion);
    const QRectF imprimible = diseno.paintRectPixels(resolucion);
    const QPointF esquina = papel.topLeft() - imprimible.topLeft();
    QPainter pintor;
    if (!pintor.begin(&impresora)) return fallar(QStringLiteral("la impresora no se pudo abrir"));
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    const int dpi = qMin(resolucion, kPuntosPorPulgadaMaximos);
    for (int i = 0; i < documento.pageCount(); ++i) {
        if (i > 0 && !impresora.newPage()) return fallar(QStringLiteral("la impresora no aceptó otra hoja"));
        const QSizeF puntos = documento.pagePointSize(i);
        const QImage imagen = documento.render(i, (puntos * dpi / 72.0).toSize());
        if (imagen.isNull()) return fallar(QStringLiteral("no se pudo dibujar la hoja %1").arg(i + 1));
        // The page at its own size on the paper (the layout it was made on).
        pintor.drawImage(QRectF(esquina, puntos * resolucion / 72.0), imagen);
    }
    return pintor.end();
}

bool PaginaEnImpresora(QWebEnginePage& pagina, QPrinter& impresora, QString* error) {
    // The paper's rules are in the page for the print only: the screen keeps
    // its page, and a page the program wrote never carries them.
    ejecutarEnPagina(pagina, QStringLiteral("(function () {"
                                            " var h = document.createElement('style');"
                                            " h.id = '%1'; h.textContent = '%2';"
                                            " (document.head || document.documentElement).appendChild(h);"
                                            " })()")
                                 .arg(QLatin1String(kIdReglas), QLatin1String(kReglasPapel)));
    // The browser lays the page out to the width between the printer's
    // margins; its own print to a printer laid it out on another width and
    // cut the right-hand column.
    QByteArray pdf;
    bool listo = false;
    QEventLoop espera;
    pagina.printToPdf(
        [&](const QByteArray& datos) {
            pdf = datos;
            listo = true;
            espera.quit();
        },
        impresora.pageLayout());
    if (!listo) espera.exec();
    ejecutarEnPagina(pagina, QStringLiteral("(function () { var h = document.getElementById('%1');"
                                            " if (h) h.remove(); })()")
                                 .arg(QLatin1String(kIdReglas)));
    return PonerPdfEnImpresora(pdf, impresora, error);
}
