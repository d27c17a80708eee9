#include "SalidaReporte.h"
#include "CartelReporte.h"
#include "VistaPrevia.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextDocument>

namespace {
ISalidaReporte* g_salida = nullptr;

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }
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
    QPrintPreviewDialog vista(&impresora);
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
    // Written beside the target and moved over it at the end, so a failure
    // never leaves half a file where the caller looks.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("No se pudo crear el archivo %1: %2").arg(nativa(ruta), archivo.errorString());
        return false;
    }
    {
        QPdfWriter pdf(&archivo);
        pdf.setPageLayout(pagina);
        pdf.setTitle(titulo);
        pdf.setCreator(QStringLiteral("cierrecaja"));
        documento.print(&pdf);
    }
    if (archivo.size() == 0 || !archivo.commit()) {
        if (error) *error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(nativa(ruta), archivo.errorString());
        return false;
    }
    return true;
}

bool EscribirHtml(const QString& html, const QString& ruta, QString* error) {
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(html.toUtf8()) < 0 || !archivo.commit()) {
        if (error) *error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(nativa(ruta), archivo.errorString());
        return false;
    }
    return true;
}
