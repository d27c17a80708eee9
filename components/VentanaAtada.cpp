#include "VentanaAtada.h"

#include <QWidget>
#include <QWindow>

void AtarVentanaA(QWidget* ventana, QWidget* abridor) {
    QWidget* propia = ventana ? ventana->window() : nullptr;
    QWidget* otra = abridor ? abridor->window() : nullptr;
    // An opener never shown has no window to be tied to.
    if (!propia || !otra || propia == otra || !otra->windowHandle()) return;
    propia->winId();
    QWindow* nativa = propia->windowHandle();
    QWindow* delAbridor = otra->windowHandle();
    // A window tied under this one (a shared window it opened) never becomes its owner.
    if (!nativa || nativa->isAncestorOf(delAbridor, QWindow::IncludeTransients)) return;
    nativa->setTransientParent(delAbridor);
}
