#pragma once
#include <QSizeF>
#include <QString>

class QTextDocument;

// What a report shows while its document is laid out. Only a long report
// calls it: a short one is ready before anybody could read a window.
class ProgresoDocumento {
public:
    virtual ~ProgresoDocumento() = default;
    // The layout starts: the window goes up before the page is read.
    virtual void Empezar() {}
    // `paginas` pages are laid out. False stops the layout (the user pressed
    // "Cancelar"); the document is then left unfinished and not to be used.
    virtual bool Paso(int paginas) = 0;
};

// The report's HTML as a paged document: the default font, the page's
// printable area at the screen's resolution and no margin of its own. A
// table of many rows is laid out in parts, one after the other, so that the
// layout goes page by page and `progreso` is told between them: QTextDocument
// lays out a table whole, and one of thousands of rows took most of a minute
// with nothing on the screen. Only a table whose every column has its width
// is parted, and the parts join without a gap or a border: the document
// prints as the whole table would, the same rows on the same pages (parts
// whose columns came out apart, which a word wider than its column's share
// makes, are laid out again as the whole table). Without progreso, or for a
// short report, the document is laid out whole. False when progreso
// stopped it.
bool ArmarDocumentoReporte(QTextDocument& documento, const QString& html, const QSizeF& pagina,
                           ProgresoDocumento* progreso);

// The number of rows a parted table puts in each part.
constexpr int kFilasPorParte = 100;
