#pragma once
// What a person sees of a print preview as it opens: the paper's whole width
// inside the page view (no column past the right edge), the dialog inside
// the screen's free area, and every toolbar button on show (none behind
// "»").
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace prueba {

inline ::testing::AssertionResult VistaPreviaEntera(QPrintPreviewDialog& d) {
    // A scroll bar the zoom brings shows on the next pass of the events.
    QApplication::processEvents();
    const auto* vista = d.findChild<QGraphicsView*>();
    const QPrinter* impresora = d.printer();
    if (!vista || !impresora) return ::testing::AssertionFailure() << "no page view";
    // The first sheet lies at the scene's origin, its paper in the printer's pixels.
    const QRectF papel(QPointF(0, 0), QSizeF(impresora->pageLayout().fullRectPixels(impresora->resolution()).size()));
    const QRect enVista = vista->mapFromScene(papel).boundingRect();
    const int ancho = vista->viewport()->width();
    if (enVista.left() < 0 || enVista.right() >= ancho)
        return ::testing::AssertionFailure() << "the paper spans x " << enVista.left() << " to " << enVista.right()
                                             << " of a view " << ancho << " wide";
    const QRect area = d.screen()->availableGeometry();
    if (!area.contains(d.frameGeometry()))
        return ::testing::AssertionFailure() << "the dialog (" << d.frameGeometry().x() << ", " << d.frameGeometry().y()
                                             << ", " << d.frameGeometry().width() << " x " << d.frameGeometry().height()
                                             << ") leaves the screen's " << area.width() << " x " << area.height();
    const auto* barra = d.findChild<QToolBar*>();
    if (!barra) return ::testing::AssertionFailure() << "no toolbar";
    if (const auto* mas = barra->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")); mas && mas->isVisible())
        return ::testing::AssertionFailure() << "toolbar buttons behind \"»\"";
    return ::testing::AssertionSuccess();
}

}  // namespace prueba
