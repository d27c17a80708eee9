#pragma once
#include <QPageLayout>
#include <QString>

class QTextDocument;

// The two destinations of a report that need a person or a device: the
// preview window and the printer. Behind one interface so that tests, which
// show no windows and have no printers, put their own in its place.
class ISalidaReporte {
public:
    virtual ~ISalidaReporte() = default;
    // Shows the document in a preview window until the user closes it.
    virtual bool Mostrar(QTextDocument& documento, const QPageLayout& pagina, const QString& titulo, QString* error) = 0;
    // Prints the document on the named printer (blank: the default printer).
    virtual bool Imprimir(QTextDocument& documento, const QPageLayout& pagina, const QString& impresora,
                          const QString& titulo, QString* error) = 0;
};

// QPrintPreviewDialog and QPrinter.
class SalidaReporteQt : public ISalidaReporte {
public:
    bool Mostrar(QTextDocument& documento, const QPageLayout& pagina, const QString& titulo, QString* error) override;
    bool Imprimir(QTextDocument& documento, const QPageLayout& pagina, const QString& impresora, const QString& titulo,
                  QString* error) override;
};

// The interface in force; nullptr puts the Qt one back.
ISalidaReporte& SalidaReporte();
void EstablecerSalidaReporte(ISalidaReporte* salida);

// The file destinations, which need nobody.
bool EscribirPdf(QTextDocument& documento, const QPageLayout& pagina, const QString& ruta, const QString& titulo,
                 QString* error);
bool EscribirHtml(const QString& html, const QString& ruta, QString* error);
