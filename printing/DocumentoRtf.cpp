/*
 * Walks a QTextDocument from its root frame and appends RTF to one byte array. The frame walk
 * hands tables to the table writer and paragraphs to the paragraph writer, and calls itself for
 * other frames. Cells reuse the same paragraph writer, and document text reaches the output
 * through one escaping step. The whole result is built in memory before it goes to the file.
 */
#include "DocumentoRtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "ArchivoEntero.h"

namespace {

// Width the tables share: an A4 page less 15 mm margins, in twips.
constexpr int kAnchoTabla = 9638;

QByteArray escapar(const QString& texto) {
    QByteArray r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == QChar::ObjectReplacementCharacter) continue;  // a picture
        if (u == '\\' || u == '{' || u == '}') {
            r += '\\';
            r += static_cast<char>(u);
        } else if (u == '\t') {
            // The blank ends the control word and is not printed; without it a following letter
            // would be read as part of the word.
            r += "\\tab ";
        } else if (u == '\n' || u == '\r' || u == QChar::LineSeparator) {
            r += "\\line ";
        } else if (u == QChar::Nbsp) {
            r += "\\~";
        } else if (u < 0x80) {
            r += static_cast<char>(u);
        } else {
            // \uN takes a signed 16-bit number; the "?" stands in for old readers.
            r += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return r;
}

QByteArray parrafo(const QTextBlock& bloque) {
    QByteArray r;
    switch (bloque.blockFormat().alignment() & Qt::AlignHorizontal_Mask) {
        case Qt::AlignHCenter: r += "\\qc"; break;
        case Qt::AlignRight: r += "\\qr"; break;
        case Qt::AlignJustify: r += "\\qj"; break;
        default: r += "\\ql"; break;
    }
    // This blank ends the alignment word. It also means the result is not empty even for a blank
    // paragraph, so contenidoCelda keeps blank lines.
    r += ' ';
    for (auto it = bloque.begin(); !it.atEnd(); ++it) {
        const QTextFragment trozo = it.fragment();
        if (!trozo.isValid()) continue;
        const QTextCharFormat f = trozo.charFormat();
        qreal puntos = f.fontPointSize();
        // A fragment that sets no size reports 0, and a font sized in pixels reports -1; 9 points
        // is the last resort.
        if (puntos <= 0) puntos = f.font().pointSizeF();
        if (puntos <= 0) puntos = 9;
        // \fs counts half points: 9 points give \fs18 and 10.5 give \fs21. The braces keep the
        // fragment's format from reaching the next one.
        r += "{\\fs" + QByteArray::number(qRound(puntos * 2));
        if (f.fontWeight() >= QFont::DemiBold) r += "\\b";
        if (f.fontItalic()) r += "\\i";
        if (f.fontUnderline()) r += "\\ul";
        r += ' ' + escapar(trozo.text()) + '}';
    }
    return r;
}

// A table inside a table cell goes as lines of its cells separated by tabs.
QByteArray tablaComoLineas(QTextTable* tabla) {
    QByteArray r;
    for (int f = 0; f < tabla->rows(); ++f) {
        QStringList celdas;
        for (int c = 0; c < tabla->columns(); ++c) {
            const QTextTableCell celda = tabla->cellAt(f, c);
            // cellAt returns the same cell for every position it spans; only its top left position
            // writes the text.
            if (celda.row() != f || celda.column() != c) continue;
            QTextCursor desde = celda.firstCursorPosition();
            desde.setPosition(celda.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            celdas << desde.selectedText();
        }
        if (!r.isEmpty()) r += "\\par ";
        r += escapar(celdas.join(QLatin1Char('\t')));
    }
    return r;
}

// A cell's paragraphs, "\par" between them.
QByteArray contenidoCelda(const QTextTableCell& celda) {
    QByteArray r;
    for (auto it = celda.begin(); !it.atEnd(); ++it) {
        QByteArray trozo;
        if (QTextFrame* hijo = it.currentFrame()) {
            if (auto* tabla = qobject_cast<QTextTable*>(hijo)) trozo = tablaComoLineas(tabla);
        } else if (it.currentBlock().isValid()) {
            trozo = parrafo(it.currentBlock());
        }
        // Only a child frame can come out empty here, and it must not leave a stray "\par".
        if (trozo.isEmpty()) continue;
        if (!r.isEmpty()) r += "\\par ";
        r += trozo;
    }
    return r;
}

void escribirTabla(QByteArray& out, QTextTable* tabla) {
    const int columnas = qMax(1, tabla->columns());
    const int ancho = kAnchoTabla / columnas;
    for (int f = 0; f < tabla->rows(); ++f) {
        QByteArray definicion = "\\trowd\\trgaph70";
        QByteArray celdas;
        for (int c = 0; c < tabla->columns(); ++c) {
            const QTextTableCell celda = tabla->cellAt(f, c);
            if (celda.column() != c) continue;  // inside a cell spanning columns
            // \cellx is the cell's right edge, not its width. With 3 columns ancho is 3212: a cell
            // over the first two gives one \cellx6424, and the next ends at 9636.
            definicion += "\\cellx" + QByteArray::number((c + celda.columnSpan()) * ancho);
            // A cell spanning rows shows its text in its first row only.
            celdas += "\\pard\\intbl " + (celda.row() == f ? contenidoCelda(celda) : QByteArray()) + "\\cell\n";
        }
        // RTF wants all the edges of a row before its contents, hence the two buffers; each \cellx
        // must have its \cell.
        out += definicion + '\n' + celdas + "\\row\n";
    }
    out += "\\pard\n";
}

void escribirMarco(QByteArray& out, QTextFrame* marco) {
    for (auto it = marco->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* hijo = it.currentFrame()) {
            if (auto* tabla = qobject_cast<QTextTable*>(hijo)) escribirTabla(out, tabla);
            else escribirMarco(out, hijo);
        } else if (it.currentBlock().isValid()) {
            out += "\\pard " + parrafo(it.currentBlock()) + "\\par\n";
        }
    }
}

}  // namespace

QByteArray RtfDeDocumento(const QTextDocument& documento) {
    QByteArray out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\n"
        "\\paperw11906\\paperh16838\\margl850\\margr850\\margt850\\margb850\\f0\\fs18\n";
    escribirMarco(out, documento.rootFrame());
    // Closes the group opened by "{\rtf1".
    out += "}\n";
    return out;
}

bool EscribirRtf(const QTextDocument& documento, const QString& ruta, QString* error) {
    return EscribirArchivoEntero(ruta, RtfDeDocumento(documento), error);
}
