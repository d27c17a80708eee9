#include "VistaPrevia.h"

#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>

void PrepararVistaPrevia(QPrintPreviewDialog& vista) {
    if (const QScreen* pantalla = vista.screen() ? vista.screen() : QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->availableGeometry();
        vista.resize(area.width() * 85 / 100, area.height() * 90 / 100);
    }
    if (auto* pagina = vista.findChild<QPrintPreviewWidget*>()) pagina->setZoomFactor(1.0);
}

double ZoomVistaPrevia(const QPrintPreviewDialog& vista) {
    const auto* pagina = vista.findChild<QPrintPreviewWidget*>();
    return pagina ? pagina->zoomFactor() : 0;
}
