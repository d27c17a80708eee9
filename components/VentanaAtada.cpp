#include "VentanaAtada.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// Qt writes WM_TRANSIENT_FOR only as it maps a window: one already on
// screen is told here, or the window manager would go on keeping it above
// the window it was first tied to.
void avisarAlGestorDeVentanas(QWindow* ventana) {
#if QT_CONFIG(xcb)
    // Only on X itself: offscreen may answer as X without a connection to it.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !ventana->handle() || !ventana->isVisible())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* conexion = x11 ? x11->connection() : nullptr;
    if (!conexion) return;
    const auto propia = static_cast<xcb_window_t>(ventana->winId());
    if (const QWindow* abridor = ventana->transientParent(); abridor && abridor->handle()) {
        const auto suya = static_cast<xcb_window_t>(abridor->winId());
        xcb_change_property(conexion, XCB_PROP_MODE_REPLACE, propia, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &suya);
    } else {
        xcb_delete_property(conexion, propia, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(conexion);
#else
    Q_UNUSED(ventana);
#endif
}

void atar(QWindow* ventana, QWindow* abridor);

// The nearest window up the chain of openers that is still on screen.
QWindow* abridorAbierto(QWindow* cerrada) {
    QWindow* abridor = cerrada->transientParent();
    for (int paso = 0; abridor && !abridor->isVisible() && paso < 64; ++paso) abridor = abridor->transientParent();
    return abridor && abridor->isVisible() && abridor != cerrada ? abridor : nullptr;
}

// The windows tied to one that goes are tied to its own opener, so that
// none is left tied to a window that is no longer there.
void reatarLasDe(QWindow* cerrada) {
    QWindow* abridor = abridorAbierto(cerrada);
    const QWindowList todas = QGuiApplication::allWindows();
    for (QWindow* w : todas)
        if (w != cerrada && w->transientParent() == cerrada) atar(w, abridor);
}

// An opener is watched once, however many windows are tied to it.
void vigilar(QWindow* abridor) {
    static const char* const kVigilada = "_cierrecaja_abridor_vigilado";
    if (abridor->property(kVigilada).toBool()) return;
    abridor->setProperty(kVigilada, true);
    QObject::connect(abridor, &QWindow::visibleChanged, abridor, [abridor](bool visible) {
        if (!visible) reatarLasDe(abridor);
    });
}

void atar(QWindow* ventana, QWindow* abridor) {
    ventana->setTransientParent(abridor);
    avisarAlGestorDeVentanas(ventana);
    if (abridor) vigilar(abridor);
}

}  // namespace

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
    atar(nativa, delAbridor);
}
