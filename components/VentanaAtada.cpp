#include "VentanaAtada.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Dialogos.h"

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// Marks a window tied here: only those are kept above their openers.
constexpr const char* kAtada = "_cierrecaja_atada";
// The order in which windows were tied as they opened: a window opened
// later is kept above one opened earlier.
constexpr const char* kApertura = "_cierrecaja_apertura";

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
// under its opener is raised again, and with it the tied windows opened
// after it that it would otherwise cover, in the order they were opened.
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
        if (p->window != m_raiz || p->atom != m_pila) return false;
        // The server's time of the change: the pace of the changes is the
        // window manager's, not this process's.
        m_hora = p->time;
        if (m_pendiente) return false;
        // Read once the burst of changes is over, outside Qt's event reading.
        m_pendiente = true;
        QMetaObject::invokeMethod(qGuiApp, [this] { revisar(); }, Qt::QueuedConnection);
        return false;
    }

private:
    // Corrections that follow one another closer than this (in the server's
    // milliseconds) are one burst: a window manager undoing them at once, not
    // a person raising a window again.
    static constexpr uint32_t kRafagaMs = 250;
    // Within one burst a window manager that keeps putting the order back is
    // let be after this many corrections, until its changes pause: a few
    // tenths of a second of flicker at the most.
    static constexpr int kCorreccionesPorRafaga = 40;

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

    // When the window was opened, never before its opener: an opener
    // shown again later keeps the windows tied to it above it.
    static quint64 apertura(const QWindow* w) {
        quint64 n = 0;
        int paso = 0;
        for (const QWindow* v = w; v && paso < 64; v = v->transientParent(), ++paso)
            n = std::max(n, v->property(kApertura).toULongLong());
        return n;
    }

    void revisar() {
        m_pendiente = false;
        const std::vector<xcb_window_t> orden = pila();
        QHash<xcb_window_t, int> lugar;
        for (int i = 0; i < int(orden.size()); ++i) lugar.insert(orden[size_t(i)], i);
        const auto lugarDe = [&lugar](const QWindow* w) { return lugar.value(xcb_window_t(w->winId()), -1); };
        std::vector<QWindow*> atadas, nuevas;
        // A modal window of another chain (a message) is not covered.
        const QWindow* modal = QGuiApplication::modalWindow();
        for (QWindow* w : QGuiApplication::allWindows()) {
            const QWindow* abridor = w->transientParent();
            if (!w->property(kAtada).toBool() || !enPantalla(w) || !enPantalla(abridor)) continue;
            if (modal && modal != w && !modal->isAncestorOf(w, QWindow::IncludeTransients)) continue;
            // Shown, and not listed yet by the window manager.
            (lugarDe(w) < 0 ? nuevas : atadas).push_back(w);
        }
        // In the order they were opened: raised so, a window opened later
        // ends above, and each window above the one it is tied to.
        std::stable_sort(atadas.begin(), atadas.end(),
                         [](const QWindow* a, const QWindow* b) { return apertura(a) < apertura(b); });
        std::vector<QWindow*> subir;
        for (QWindow* w : atadas) {
            const bool bajoSuAbridor = lugarDe(w) < lugarDe(w->transientParent());
            // One opened after a window raised here, and now above it, would
            // be covered by it: it goes up too (the send window, a viewer
            // the raised one opened).
            const bool tapada = std::any_of(subir.begin(), subir.end(), [&](const QWindow* s) {
                return apertura(s) < apertura(w) && lugarDe(s) < lugarDe(w);
            });
            if (bajoSuAbridor || tapada) subir.push_back(w);
        }
        if (subir.empty()) return;
        // A window shown since the stacking was read (the send window a
        // click on the raised window's opener opened) comes on screen before
        // these raises reach the window manager, which would put them over
        // it: one opened after a window raised here goes up too, after it.
        for (QWindow* w : nuevas)
            if (std::any_of(subir.begin(), subir.end(), [&](const QWindow* s) { return apertura(s) < apertura(w); }))
                subir.push_back(w);
        std::stable_sort(subir.begin(), subir.end(),
                         [](const QWindow* a, const QWindow* b) { return apertura(a) < apertura(b); });
        // A window manager that puts the order back at once, each time, is
        // not fought for ever: the corrections of one burst are counted, and
        // a raise a person asks for later starts a new burst.
        const bool mismaRafaga = m_correcciones > 0 && uint32_t(m_hora - m_horaCorreccion) < kRafagaMs;
        m_correcciones = mismaRafaga ? m_correcciones + 1 : 1;
        m_horaCorreccion = m_hora;
        if (m_correcciones > kCorreccionesPorRafaga) return;
        for (QWindow* w : subir) w->raise();
        xcb_flush(m_conexion);
    }

    xcb_connection_t* m_conexion;
    xcb_window_t m_raiz;
    xcb_atom_t m_pila;
    bool m_pendiente = false;
    xcb_timestamp_t m_hora = 0;             // of the last change of the stacking
    xcb_timestamp_t m_horaCorreccion = 0;   // of the change last corrected (or let be)
    int m_correcciones = 0;                 // in the burst that change belongs to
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

// A window's owner: its parent window, else the window it is tied to.
const QWindow* arriba(const QWindow* w) { return w->parent() ? w->parent() : w->transientParent(); }

// `modal` keeps input from `w`, by Qt's own rule: a window modal to the
// whole program blocks every window but its own; one modal to its opener
// blocks the chain it was opened from, and what those windows hold.
bool bloquea(const QWindow* modal, const QWindow* w) {
    if (modal == w || !modal->isVisible() || modal->modality() == Qt::NonModal) return false;
    if (modal->isAncestorOf(w, QWindow::IncludeTransients)) return false;
    if (modal->modality() == Qt::ApplicationModal) return true;
    int i = 0;
    for (const QWindow* a = w; a && i < 64; a = arriba(a), ++i) {
        int j = 0;
        for (const QWindow* m = arriba(modal); m && j < 64; m = arriba(m), ++j)
            if (a == m) return true;
    }
    return false;
}

// The modal window that keeps input from `w`, the last one shown first; none
// when `w` takes input.
QWindow* bloqueadora(const QWindow* w) {
    QWindow* ultima = QGuiApplication::modalWindow();
    if (ultima && bloquea(ultima, w)) return ultima;
    for (QWindow* m : QGuiApplication::allWindows())
        if (bloquea(m, w)) return m;
    return nullptr;
}

// A click on a window a modal one blocks makes it the active window for the
// window manager (and for Qt, which asks for it on the click), while the
// modal window stays on top of it: the keys typed then reach no window, Esc
// included. The keyboard goes back to the modal window at once, raised, as
// a click on a blocked window does on other systems: on the one that blocks
// the others, when a message asked from it blocks it in turn.
void vigilarTeclado() {
    static bool vigilado = false;
    if (vigilado || !qGuiApp) return;
    vigilado = true;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* activa) {
        QWindow* modal = activa ? bloqueadora(activa) : nullptr;
        for (int paso = 0; modal && paso < 16; ++paso) {
            QWindow* otra = bloqueadora(modal);
            if (!otra) break;
            modal = otra;
        }
        if (!modal) return;
        // After the window manager's own handling of the click.
        QMetaObject::invokeMethod(
            modal,
            [modal] {
                if (!modal->isVisible() || modal == QGuiApplication::focusWindow()) return;
                modal->raise();
                modal->requestActivate();
            },
            Qt::QueuedConnection);
    });
}

// A window a command opens: a dialog or a tool window that takes the
// keyboard and is not kept on top by itself.
bool esVentanaDeComando(const QWidget* w) {
    const Qt::WindowType tipo = w->windowType();
    if (tipo != Qt::Dialog && tipo != Qt::Tool) return false;
    return !(w->windowFlags() &
             (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus));
}

// Ties a window as it comes on screen, before it is mapped: Qt writes its
// transient parent as it maps it.
class AtadoAlAbrirse : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // A window shown again by the window manager (restored) keeps its place.
        if (evento->type() != QEvent::Show || evento->spontaneous() || !objeto->isWidgetType()) return false;
        auto* ventana = static_cast<QWidget*>(objeto);
        // A window with a parent widget belongs to its parent's window already.
        if (!ventana->isWindow() || ventana->parentWidget() || !esVentanaDeComando(ventana)) return false;
        const QWindow* nativa = ventana->windowHandle();
        const QWindow* abridor = nativa ? nativa->transientParent() : nullptr;
        // A shared window ties itself to the opener it chooses.
        if (abridor && abridor->isVisible()) return false;
        AtarVentanaA(ventana, VentanaQuePregunta(ventana));
        AlFrenteEnSeguida(ventana);
        return false;
    }
};

}  // namespace

void AtarVentanasAlAbrirse() {
    static QObject* atado = nullptr;
    if (atado || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    atado = new AtadoAlAbrirse(qApp);
    qApp->installEventFilter(atado);
    vigilarTeclado();
}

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
    // Re-tied later (its opener gone), it keeps this place in the order.
    static quint64 aperturas = 0;
    nativa->setProperty(kApertura, ++aperturas);
    atar(nativa, delAbridor);
    vigilarTeclado();
}
