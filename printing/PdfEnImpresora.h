#pragma once
#include <QByteArray>
#include <QString>

class QPrinter;
class QWebEnginePage;

// A page the browser made into a PDF on the printer's own page layout
// (paper, orientation and margins: the page is laid out to the width
// between the margins) put on that printer. A printer writing a PDF file
// gets the PDF as it is, text and all, written whole; a printer or a print
// preview gets each page drawn at its place on the paper, so what lies
// inside the margins lands inside the printable area, nothing cut and
// nothing scaled. False, with the reason in *error, when nothing could be
// put on it.
bool PonerPdfEnImpresora(const QByteArray& pdf, QPrinter& impresora, QString* error = nullptr);

// The page a browser shows, laid out on the printer's page layout into a PDF
// and put on the printer as above: the one road of a page to a PDF file, to
// paper and to the print preview. Whatever has the focus on screen, paper
// shows no focus frame; no table row is split by a page break. Waits until
// the browser has made the PDF.
bool PaginaEnImpresora(QWebEnginePage& pagina, QPrinter& impresora, QString* error = nullptr);
