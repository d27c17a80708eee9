#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

// A laid-out report as a rich-text (RTF) document that word processors
// open: its paragraphs with their alignment, bold, italic, underline and
// font sizes, and its tables as RTF tables (one row per table row, the
// columns of equal width across the page). Text outside ASCII goes as \uN
// with a "?" for readers that know no Unicode. Pictures are left out.
QByteArray RtfDeDocumento(const QTextDocument& documento);

// Writes it whole into ruta; false with a Spanish *error.
bool EscribirRtf(const QTextDocument& documento, const QString& ruta, QString* error);
