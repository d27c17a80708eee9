#include "VentanaAtada.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// Marks a window tied here: only those are kept above their openers.
constexpr const char* kAtada = "_cierrecaja_atada";

#if QT_CONFIG(xcb)
xcb_connection_t* conexionX() {
    // Only on X itself: offscreen may answer as X without a connection to it.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t raizX(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

xcb_atom_t atomoX(xcb_connection_t* c, const char* nombre) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// A tied window stays above its opener; some window managers break that
// when they raise the opener: openbox, raising a modal window, puts it
// above the windows tied to it and to what they opened, whether tied when
// they opened or re-tied since. After each change of the window manager's
// stacking (_NET_CLIENT_LIST_STACKING on the root), a tied window found
// under its opener is raised again, with what is tied to it above it.
class GuardiaPila : public QAbstractNativeEventFilter {
public:
    static void Instalar() {
        static GuardiaPila* guardia = nullptr;
        xcb_connection_t* c = conexionX();
        if (guardia || !c) return;
        guardia = new GuardiaPila(c);
        qGuiApp->installNativeEventFilter(guardia);
    }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override {
        if (tipo != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(mensaje);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->window != m_raiz || p->atom != m_pila || m_pendiente) return false;
        // Read once the burst of changes is over, outside Qt's event reading.
        m_pendiente = true;
        QMetaObject::invokeMethod(qGuiApp, [this] { revisar(); }, Qt::QueuedConnection);
        return false;
    }

private:
    explicit GuardiaPila(xcb_connection_t* c)
        : m_conexion(c), m_raiz(raizX(c)), m_pila(atomoX(c, "_NET_CLIENT_LIST_STACKING")) {
        // The root's property changes reach this client (Qt asks for them too).
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_raiz), nullptr);
        if (a && !(a->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            const uint32_t mascara = a->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, m_raiz, XCB_CW_EVENT_MASK, &mascara);
            xcb_flush(c);
        }
        std::free(a);
    }

    // Bottom to top, as the window manager stacks its windows.
    std::vector<xcb_window_t> pila() const {
        std::vector<xcb_window_t> orden;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_conexion, xcb_get_property(m_conexion, 0, m_raiz, m_pila, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (r && r->format == 32) {
            const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
            orden.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return orden;
    }

    static bool enPantalla(const QWindow* w) { return w && w->isVisible() && !(w->windowStates() & Qt::WindowMinimized); }

    static int profundidad(const QWindow* w) {
        int n = 0;
        for (const QWindow* p = w->transientParent(); p && n < 64; p = p->transientParent()) ++n;
        return n;
    }

    void revisar() {
        m_pendiente = false;
        const std::vector<xcb_window_t> orden = pila();
        QHash<xcb_window_t, int> lugar;
        for (int i = 0; i < int(orden.size()); ++i) lugar.insert(orden[size_t(i)], i);
        const auto lugarDe = [&lugar](const QWindow* w) { return lugar.value(xcb_window_t(w->winId()), -1); };
        std::vector<QWindow*> atadas;
        bool alguna = false;
        // A modal window of another chain (a message) is not covered.
        const QWindow* modal = QGuiApplication::modalWindow();
        for (QWindow* w : QGuiApplication::allWindows()) {
            const QWindow* abridor = w->transientParent();
            if (!w->property(kAtada).toBool() || !enPantalla(w) || !enPantalla(abridor) || lugarDe(w) < 0) continue;
            if (modal && modal != w && !modal->isAncestorOf(w, QWindow::IncludeTransients)) continue;
            atadas.push_back(w);
            if (lugarDe(w) < lugarDe(abridor)) alguna = true;
        }
        if (!alguna) return;
        // A window manager that puts them back as they were each time is not
        // fought for ever.
        m_vueltas = orden == m_corregida ? m_vueltas + 1 : 0;
        m_corregida = orden;
        if (m_vueltas > 2) return;
        // Openers first, so that each window ends above the one it is tied to.
        std::stable_sort(atadas.begin(), atadas.end(),
                         [](const QWindow* a, const QWindow* b) { return profundidad(a) < profundidad(b); });
        for (QWindow* w : atadas) w->raise();
        xcb_flush(m_conexion);
    }

    xcb_connection_t* m_conexion;
    xcb_window_t m_raiz;
    xcb_atom_t m_pila;
    bool m_pendiente = false;
    std::vector<xcb_window_t> m_corregida;  // the stacking last corrected
    int m_vueltas = 0;
};
#endif

// Qt writes WM_TRANSIENT_FOR only as it maps a window: one already on
// screen is told here, or the window manager would go on keeping it above
// the window it was first tied to.
void avisarAlGestorDeVentanas(QWindow* ventana) {
#if QT_CONFIG(xcb)
    xcb_connection_t* conexion = conexionX();
    if (!conexion || !ventana->handle() || !ventana->isVisible()) return;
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
#if QT_CONFIG(xcb)
    GuardiaPila::Instalar();
#endif
    ventana->setProperty(kAtada, abridor != nullptr);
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
