#include "SalidaReporte.h"
#include "CartelReporte.h"
#include "VistaPrevia.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include "ArchivoEntero.h"
#include "Dialogos.h"

namespace {
ISalidaReporte* g_salida = nullptr;
}  // namespace

ISalidaReporte& SalidaReporte() {
    static SalidaReporteQt qt;
    return g_salida ? *g_salida : qt;
}

void EstablecerSalidaReporte(ISalidaReporte* salida) { g_salida = salida; }

bool SalidaReporteQt::Mostrar(QTextDocument& documento, const QPageLayout& pagina, const QString& titulo, QString*) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(pagina);
    impresora.setDocName(titulo);
    // Made for the window that asked, as a question is: a preview without
    // one is transient for no window on screen, and a window manager may
    // leave it under a maximised console.
    QPrintPreviewDialog vista(&impresora, VentanaQuePregunta());
    AlFrenteAlMostrarse(&vista);
    vista.setWindowTitle(QStringLiteral("Vista previa - %1").arg(titulo));
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                     [&documento](QPrinter* p) {
                         documento.print(p);
                         // The pages are drawn: the preview takes the wait's place.
                         CartelReporte::CerrarActivo();
                     });
    PrepararVistaPrevia(vista);
    vista.exec();
    return true;
}

bool SalidaReporteQt::Imprimir(QTextDocument& documento, const QPageLayout& pagina, const QString& impresora,
                               const QString& titulo, QString* error) {
    const QString nombre = impresora.trimmed();
    if (!nombre.isEmpty() && QPrinterInfo::printerInfo(nombre).isNull()) {
        if (error) *error = QStringLiteral("No se encuentra la impresora «%1».").arg(nombre);
        return false;
    }
    if (nombre.isEmpty() && QPrinterInfo::defaultPrinter().isNull()) {
        if (error) *error = QStringLiteral("No hay una impresora predeterminada en este equipo.");
        return false;
    }
    QPrinter p(QPrinter::HighResolution);
    if (!nombre.isEmpty()) p.setPrinterName(nombre);
    p.setPageLayout(pagina);  // the printer may keep its own paper
    p.setDocName(titulo);
    documento.print(&p);
    if (p.printerState() == QPrinter::Error) {
        if (error) *error = QStringLiteral("La impresora «%1» informó un error al imprimir.").arg(p.printerName());
        return false;
    }
    return true;
}

bool EscribirPdf(QTextDocument& documento, const QPageLayout& pagina, const QString& ruta, const QString& titulo,
                 QString* error) {
    // Made in memory and written whole (EscribirArchivoEntero), so a failure
    // never leaves half a file where the caller looks; its temporary has a
    // short name of its own, so a long file name the disk takes is written
    // over too.
    QBuffer archivo;
    archivo.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&archivo);
        pdf.setPageLayout(pagina);
        pdf.setTitle(titulo);
        pdf.setCreator(QStringLiteral("cierrecaja"));
        documento.print(&pdf);
    }
    if (archivo.data().isEmpty()) {
        if (error) *error = TextoArchivoNoGrabado(ruta, QStringLiteral("el documento quedó vacío"));
        return false;
    }
    return EscribirArchivoEntero(ruta, archivo.data(), error);
}

bool EscribirHtml(const QString& html, const QString& ruta, QString* error) {
    return EscribirArchivoEntero(ruta, html.toUtf8(), error);
}
