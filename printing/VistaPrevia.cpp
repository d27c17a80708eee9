#include "VistaPrevia.h"

#include <QAction>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

namespace {

// The toolbar's icons where the style's own size leaves buttons out: at 24
// points its last ones ("Page setup", "Print") went behind "»" on an
// 800-point screen.
constexpr int kIconoBarraChico = 16;

// Whether the paper, at the zoom the view has now, reaches past the view's
// right edge. The scene holds the first sheet's paper at its origin, with a
// grey border around it; a scene wider than the view shows from its left,
// the border before the paper. A page taller than the view brings a
// vertical scroll bar that takes its width from the view; it may not be
// showing yet.
bool papelMasAnchoQueVista(QPrintPreviewWidget& pagina, const QPrinter& impresora) {
    auto* vista = pagina.findChild<QGraphicsView*>();
    if (!vista || !vista->scene() || vista->scene()->sceneRect().isEmpty()) return false;
    const QRectF escena = vista->scene()->sceneRect();
    const qreal escala = vista->transform().m11();
    const qreal papel = impresora.pageLayout().fullRectPixels(impresora.resolution()).width();
    int ancho = vista->viewport()->width();
    const QScrollBar* barra = vista->verticalScrollBar();
    if (!barra->isVisible() && vista->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        escena.height() * escala > vista->viewport()->height())
        ancho -= vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista);
    return escena.width() * escala > ancho && (papel - escena.left()) * escala > ancho;
}

// Chooses the zoom the moment the preview shows: its pages are drawn by
// then and its view has the size the dialog gives it.
class ZoomAlMostrarse : public QObject {
public:
    ZoomAlMostrarse(QPrintPreviewDialog& dialogo, QPrintPreviewWidget& pagina)
        : QObject(&pagina), m_dialogo(&dialogo), m_pagina(pagina) {
        m_pagina.installEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto != &m_pagina || evento->type() != QEvent::Show) return false;
        m_pagina.removeEventFilter(this);
        if (m_dialogo && m_dialogo->printer() && papelMasAnchoQueVista(m_pagina, *m_dialogo->printer())) {
            // Through the dialog's own button, so that it shows as chosen.
            if (auto* ajustar = m_dialogo->findChild<QAction*>(QStringLiteral("fitWidthAction"))) ajustar->trigger();
            else m_pagina.fitToWidth();
        }
        deleteLater();
        return false;
    }

private:
    QPointer<QPrintPreviewDialog> m_dialogo;
    QPrintPreviewWidget& m_pagina;
};

}  // namespace

void PrepararVistaPrevia(QPrintPreviewDialog& vista) {
    // The screen of the window it opens from, else its own.
    const QWidget* padre = vista.parentWidget() ? vista.parentWidget()->window() : nullptr;
    const QScreen* pantalla = padre ? padre->screen() : vista.screen();
    if (!pantalla) pantalla = QGuiApplication::primaryScreen();
    if (pantalla) {
        const QRect area = pantalla->availableGeometry();
        const QSize tamano(area.width() * 85 / 100, area.height() * 90 / 100);
        vista.resize(tamano);
        // Placed inside the free area, frame and title bar too: centred on a
        // window near the screen's edge it ran past that edge. The title
        // bar sits above the window, so more of the room is left above.
        vista.move(area.x() + (area.width() - tamano.width()) / 2,
                   area.y() + (area.height() - tamano.height()) * 3 / 4);
    }
    if (auto* barra = vista.findChild<QToolBar*>(); barra && barra->sizeHint().width() > vista.width())
        barra->setIconSize(QSize(kIconoBarraChico, kIconoBarraChico));
    if (auto* pagina = vista.findChild<QPrintPreviewWidget*>()) {
        pagina->setZoomFactor(1.0);
        new ZoomAlMostrarse(vista, *pagina);
    }
}

double ZoomVistaPrevia(const QPrintPreviewDialog& vista) {
    const auto* pagina = vista.findChild<QPrintPreviewWidget*>();
    return pagina ? pagina->zoomFactor() : 0;
}
