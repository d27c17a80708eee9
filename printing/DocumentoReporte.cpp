#include "DocumentoReporte.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// A table of the page's own level (not inside another) as the HTML has it.
struct TablaHtml {
    QString apertura;          // its <table ...> tag
    QList<qsizetype> filas;    // where each of its own <tr> starts
    qsizetype cierre = -1;     // where its </table> starts
    bool partible = true;
};

// Where a table's columns all have their width and nothing ties rows
// together: parts of it then get the same columns as the whole.
bool columnasFijas(const QString& html, const TablaHtml& t) {
    static const QRegularExpression ancho(QStringLiteral("\\bwidth\\s*="), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression borde(QStringLiteral("\\bborder\\s*=\\s*[\"']?\\s*[1-9]"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression celda(QStringLiteral("<t[dh]\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression une(QStringLiteral("\\b(col|row)span\\s*="), QRegularExpression::CaseInsensitiveOption);
    if (!t.apertura.contains(ancho) || t.apertura.contains(borde)) return false;
    const QString primera = html.mid(t.filas[0], t.filas[1] - t.filas[0]);
    int celdas = 0;
    for (auto it = celda.globalMatch(primera); it.hasNext();) {
        const QString c = it.next().captured(0);
        if (!c.contains(ancho) || c.contains(une)) return false;
        ++celdas;
    }
    return celdas > 0 && !html.mid(t.filas[0], t.cierre - t.filas[0]).contains(une);
}

// The HTML with each long table closed and opened again every
// kFilasPorParte rows; partes gets, per table of the page's level, how many
// tables it became.
QString partirTablas(const QString& html, QList<int>* partes) {
    static const QRegularExpression etiqueta(QStringLiteral("<(/?)(table|tr|thead|tbody|tfoot)\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<TablaHtml> tablas;
    TablaHtml actual;
    int nivel = 0;
    for (auto it = etiqueta.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool cierra = !m.captured(1).isEmpty();
        const QString nombre = m.captured(2).toLower();
        if (nombre == QLatin1String("table")) {
            if (!cierra) {
                if (nivel == 0) actual = TablaHtml{m.captured(0), {}, -1, true};
                else actual.partible = false;
                ++nivel;
            } else {
                if (--nivel < 0) return html;  // not ours to mend: left as it is
                if (nivel == 0) {
                    actual.cierre = m.capturedStart();
                    tablas << actual;
                }
            }
        } else if (nivel == 1) {
            if (nombre == QLatin1String("tr")) {
                if (!cierra) actual.filas << m.capturedStart();
            } else {
                actual.partible = false;  // a header repeated on every page is the table's own
            }
        }
    }
    if (nivel != 0) return html;

    QString salida;
    salida.reserve(html.size() + html.size() / 50);
    qsizetype desde = 0;
    partes->clear();
    for (const TablaHtml& t : std::as_const(tablas)) {
        int n = 1;
        if (t.partible && t.filas.size() > 2 * kFilasPorParte && columnasFijas(html, t)) {
            for (qsizetype f = kFilasPorParte; f < t.filas.size(); f += kFilasPorParte) {
                salida += QStringView(html).mid(desde, t.filas[f] - desde);
                salida += QStringLiteral("</table>") + t.apertura;
                desde = t.filas[f];
                ++n;
            }
        }
        *partes << n;
    }
    salida += QStringView(html).mid(desde);
    return salida;
}

// The parts of each parted table join as the whole table would: the later
// parts take the first's columns (its first row held the widths), there is
// no margin where two parts meet, and the block QTextDocument keeps between
// two tables takes no height. False, with nothing changed, when the
// document is not as the parting left it.
bool unirPartes(QTextDocument& documento, const QList<int>& partes, QList<QTextBlock>* juntas,
                QList<QList<QTextTable*>>* grupos) {
    struct Elemento {
        QTextTable* tabla = nullptr;
        QTextBlock bloque;
    };
    QList<Elemento> elementos;
    QList<qsizetype> indiceTablas;
    for (auto it = documento.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* f = it.currentFrame()) {
            auto* t = qobject_cast<QTextTable*>(f);
            if (!t) return false;
            indiceTablas << elementos.size();
            elementos << Elemento{t, {}};
        } else {
            elementos << Elemento{nullptr, it.currentBlock()};
        }
    }
    qsizetype esperadas = 0;
    for (int n : partes) esperadas += n;
    if (indiceTablas.size() != esperadas) return false;

    // Checked whole before anything changes.
    struct Union {
        QTextTable* primera;
        QList<QTextTable*> siguientes;
        QList<QTextBlock> juntas;
    };
    QList<Union> uniones;
    qsizetype t = 0;
    for (int n : partes) {
        const qsizetype i = indiceTablas[t];
        t += n;
        if (n == 1) continue;
        QTextTable* primera = elementos[i].tabla;
        const QTextTableFormat f = primera->format();
        const QList<QTextLength> columnas = f.columnWidthConstraints();
        if (f.border() != 0 || f.cellSpacing() != 0 || f.padding() != 0 || columnas.size() != primera->columns())
            return false;
        for (const QTextLength& c : columnas)
            if (c.type() == QTextLength::VariableLength) return false;
        Union u{primera, {}, {}};
        for (int p = 1; p < n; ++p) {
            const qsizetype k = i + 2 * p;
            if (k >= elementos.size() || !elementos[k].tabla || elementos[k - 1].tabla ||
                elementos[k - 1].bloque.length() > 1 || elementos[k].tabla->columns() != primera->columns())
                return false;
            u.siguientes << elementos[k].tabla;
            u.juntas << elementos[k - 1].bloque;
        }
        uniones << u;
    }

    for (const Union& u : std::as_const(uniones)) {
        const QList<QTextLength> columnas = u.primera->format().columnWidthConstraints();
        QList<QTextTable*> todas{u.primera};
        todas += u.siguientes;
        for (qsizetype p = 0; p < todas.size(); ++p) {
            QTextTableFormat f = todas[p]->format();
            f.setColumnWidthConstraints(columnas);
            if (p > 0) {
                f.setTopMargin(0);
                f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            }
            if (p + 1 < todas.size()) f.setBottomMargin(0);
            todas[p]->setFormat(f);
        }
        *grupos << todas;
        for (const QTextBlock& b : u.juntas) {
            QTextBlockFormat formato = b.blockFormat();
            formato.setLineHeight(0, QTextBlockFormat::FixedHeight);
            formato.setTopMargin(0);
            formato.setBottomMargin(0);
            QTextCursor(b).setBlockFormat(formato);
            *juntas << b;
        }
    }
    return true;
}

// Where the columns of a table's first row lie once laid out.
QList<QRectF> columnas(QAbstractTextDocumentLayout* disposicion, QTextTable* tabla) {
    QList<QRectF> r;
    for (int c = 0; c < tabla->columns(); ++c) {
        const QRectF b = disposicion->blockBoundingRect(tabla->cellAt(0, c).firstCursorPosition().block());
        r << QRectF(b.left(), 0, b.width(), 0);
    }
    return r;
}

// Every part got the columns of the first. A column is wider than its share
// of the page only when a word in it does not fit: a part without that word
// would then be narrower there than the whole table.
bool mismasColumnas(QAbstractTextDocumentLayout* disposicion, const QList<QList<QTextTable*>>& grupos) {
    for (const QList<QTextTable*>& g : grupos) {
        const QList<QRectF> primera = columnas(disposicion, g.first());
        for (qsizetype p = 1; p < g.size(); ++p)
            if (columnas(disposicion, g[p]) != primera) return false;
    }
    return true;
}

}  // namespace

bool ArmarDocumentoReporte(QTextDocument& documento, const QString& html, const QSizeF& pagina,
                           ProgresoDocumento* progreso) {
    const auto entero = [&] {
        documento.setHtml(html);
        documento.setPageSize(pagina);
        documento.setDocumentMargin(0);
    };
    documento.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 9));
    QList<int> partes;
    const QString partido = progreso ? partirTablas(html, &partes) : html;
    if (partido.size() == html.size()) {
        entero();
        return true;
    }
    progreso->Empezar();
    // Parts are joined before the document has a layout: each change would
    // otherwise lay out everything up to it.
    QList<QTextBlock> juntas;
    QList<QList<QTextTable*>> grupos;
    documento.setHtml(partido);
    if (!unirPartes(documento, partes, &juntas, &grupos)) {
        entero();
        return progreso->Paso(documento.pageCount());
    }
    documento.setPageSize(pagina);
    documento.setDocumentMargin(0);

    // Asking where a block lies lays the document out up to it, and no further.
    QAbstractTextDocumentLayout* disposicion = documento.documentLayout();
    const qreal alto = pagina.height() > 0 ? pagina.height() : 1;
    for (const QTextBlock& b : std::as_const(juntas)) {
        const int paginas = int(disposicion->blockBoundingRect(b).bottom() / alto) + 1;
        if (!progreso->Paso(paginas)) return false;
    }
    // Parts whose columns came out apart would not print as the whole table:
    // then the table is laid out whole after all.
    if (!mismasColumnas(disposicion, grupos)) entero();
    return progreso->Paso(documento.pageCount());
}
