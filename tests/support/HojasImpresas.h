#pragma once
// What a page put on a printer looks like on paper: the sheets a print
// preview holds, drawn as pictures, set against the PDF they were drawn from
// (its sheets and its words with their boxes, as poppler's pdftotext reads
// them). The preview is drawn by the printer's own drawing road, so what it
// holds is what a printer gets.
#include <gtest/gtest.h>

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>

namespace prueba {

// One sheet at `dpi` dots per inch, with the printer's printable area on it.
struct HojaDibujada {
    QImage imagen;
    QRect imprimible;
};

// The sheets the preview shows, in order. The preview lays each sheet out as
// an item of its scene, the paper at the item's origin in the printer's
// pixels.
inline QList<HojaDibujada> HojasDeVistaPrevia(QPrintPreviewWidget& vista, const QPrinter& impresora, int dpi = 100) {
    QList<HojaDibujada> hojas;
    const auto* grafico = vista.findChild<QGraphicsView*>();
    if (!grafico || !grafico->scene()) return hojas;
    QList<QGraphicsItem*> items = grafico->scene()->items();
    std::sort(items.begin(), items.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y() : a->pos().x() < b->pos().x();
    });
    const int resolucion = impresora.resolution();
    const QRectF papel = impresora.pageLayout().fullRectPixels(resolucion);
    const QRectF imprimible = impresora.pageLayout().paintRectPixels(resolucion);
    const double escala = double(dpi) / resolucion;
    for (const QGraphicsItem* item : items) {
        HojaDibujada h;
        h.imagen = QImage((papel.size() * escala).toSize(), QImage::Format_RGB32);
        h.imagen.fill(Qt::white);
        QPainter pintor(&h.imagen);
        grafico->scene()->render(&pintor, QRectF(QPointF(), papel.size() * escala), QRectF(item->pos(), papel.size()),
                                 Qt::IgnoreAspectRatio);
        pintor.end();
        h.imprimible = QRectF(imprimible.topLeft() * escala, imprimible.size() * escala).toAlignedRect();
        hojas << h;
    }
    return hojas;
}

// A dot a printer puts ink on. The preview pales what lies in the margins,
// but it stays darker than this.
inline bool EsTinta(QRgb punto) { return qGray(punto) < 224; }

// The box around the ink inside an area of the sheet; empty without ink.
inline QRect CajaDeTinta(const QImage& imagen, const QRect& area) {
    QRect caja;
    const QRect r = area & imagen.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (EsTinta(imagen.pixel(x, y))) caja |= QRect(x, y, 1, 1);
    return caja;
}

struct PalabraPdf {
    int hoja = 0;
    QRectF caja;  // in points from the sheet's top left corner
    QString texto;
};

struct DocumentoPdf {
    QList<QSizeF> hojas;  // in points
    QList<PalabraPdf> palabras;
};

// The sheets and words of a PDF (pdftotext -bbox); a missing pdftotext is
// an error of the machine, not of the test. The words come in reading order,
// or in the order they were drawn: a table's row by row, each row's cells
// in turn, whatever their height.
inline DocumentoPdf LeerPdf(const QString& ruta, bool ordenDeDibujo = false) {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty()) throw std::runtime_error("falta pdftotext (poppler-utils, scripts/deps.sh)");
    QStringList argumentos{QStringLiteral("-bbox")};
    if (ordenDeDibujo) argumentos << QStringLiteral("-raw");
    argumentos << ruta << QStringLiteral("-");
    QProcess p;
    p.start(programa, argumentos);
    DocumentoPdf pdf;
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return pdf;
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression marca(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                       "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = marca.globalMatch(salida); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pdf.hojas << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const QPointF desde(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF hasta(m.captured(5).toDouble(), m.captured(6).toDouble());
        pdf.palabras << PalabraPdf{int(pdf.hojas.size()) - 1, QRectF(desde, hasta), m.captured(7)};
    }
    return pdf;
}

// The sheets drawn hold the PDF whole: one for each of its sheets, none
// blank, no ink outside the printable area, and each word asked for (its
// last appearance) inside that area, drawn where the PDF puts it.
inline ::testing::AssertionResult HojasEnteras(const DocumentoPdf& pdf, const QList<HojaDibujada>& hojas, int dpi,
                                               const QStringList& palabras) {
    if (pdf.hojas.isEmpty()) return ::testing::AssertionFailure() << "the PDF has no sheet";
    if (hojas.size() != pdf.hojas.size())
        return ::testing::AssertionFailure() << hojas.size() << " sheets drawn for the PDF's " << pdf.hojas.size();
    for (int i = 0; i < hojas.size(); ++i) {
        const HojaDibujada& h = hojas[i];
        // The paper's outermost dots take the preview's shadow.
        const QRect papel = h.imagen.rect().adjusted(2, 2, -2, -2);
        const QRect tinta = CajaDeTinta(h.imagen, papel);
        if (tinta.isEmpty()) return ::testing::AssertionFailure() << "sheet " << i + 1 << " is blank";
        if (!h.imprimible.contains(tinta))
            return ::testing::AssertionFailure()
                   << "sheet " << i + 1 << ": ink from (" << tinta.left() << ", " << tinta.top() << ") to ("
                   << tinta.right() << ", " << tinta.bottom() << ") outside the printable area (" << h.imprimible.left()
                   << ", " << h.imprimible.top() << ") to (" << h.imprimible.right() << ", " << h.imprimible.bottom()
                   << ")";
    }
    const double escala = dpi / 72.0;
    for (const QString& buscada : palabras) {
        auto it = std::find_if(pdf.palabras.rbegin(), pdf.palabras.rend(),
                               [&](const PalabraPdf& p) { return p.texto == buscada; });
        if (it == pdf.palabras.rend())
            return ::testing::AssertionFailure() << "\"" << buscada.toStdString() << "\" is not in the PDF";
        const HojaDibujada& h = hojas[it->hoja];
        const QRect caja = QRectF(it->caja.topLeft() * escala, it->caja.size() * escala).toAlignedRect();
        if (!h.imprimible.contains(caja))
            return ::testing::AssertionFailure() << "\"" << buscada.toStdString() << "\" lies past the printable area";
        if (CajaDeTinta(h.imagen, caja).isEmpty())
            return ::testing::AssertionFailure() << "\"" << buscada.toStdString() << "\" is not drawn on sheet "
                                                 << it->hoja + 1;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace prueba
