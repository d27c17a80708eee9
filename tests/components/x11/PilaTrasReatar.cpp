// Run by test_components on an X display of its own with a window manager:
// the console, a voucher window modal to it and two viewers opened one from
// the other, each tied to its opener as the program ties them. The middle
// viewer closes; the last one, re-tied to the voucher window, must stay
// above it however the window manager is asked to raise the voucher window.
// Exits 0 when it does, 1 when it does not, 2 when the display or its window
// manager is not ready in time; says why on the standard error.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include <xcb/xcb.h>

#include "VentanaAtada.h"

namespace {

xcb_connection_t* conexion() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }
xcb_window_t raiz() { return xcb_setup_roots_iterator(xcb_get_setup(conexion())).data->root; }

xcb_atom_t atomo(const char* nombre) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        conexion(), xcb_intern_atom(conexion(), 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

std::vector<xcb_window_t> propiedadVentanas(const char* nombre) {
    std::vector<xcb_window_t> v;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        conexion(), xcb_get_property(conexion(), 0, raiz(), atomo(nombre), XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (r && r->format == 32) {
        const auto* p = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        v.assign(p, p + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return v;
}

// The window manager's stacking, bottom to top.
std::vector<xcb_window_t> pila() { return propiedadVentanas("_NET_CLIENT_LIST_STACKING"); }

int lugar(const QWidget* w) {
    const std::vector<xcb_window_t> p = pila();
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i] == xcb_window_t(w->winId())) return int(i);
    return -1;
}

// Lets events run until `listo` holds, for `ms` milliseconds at the most.
bool esperar(const std::function<bool()>& listo, int ms = 5000) {
    QDeadlineTimer limite(ms);
    while (!listo()) {
        if (limite.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The window manager has handled every request sent before this call once
// it lists a window mapped after them.
bool sincronizar() {
    QWidget marca;
    marca.setWindowTitle(QStringLiteral("marca"));
    marca.setGeometry(0, 0, 8, 8);
    marca.show();
    return esperar([&] { return lugar(&marca) >= 0; });
}

// What a pager or a click on the title bar asks: the window manager's own
// activation and raise of `w`.
void pedirAlGestor(const QWidget* w, const char* mensaje, uint32_t dato1, uint32_t dato2) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(w->winId());
    e.type = atomo(mensaje);
    e.data.data32[0] = dato1;  // 2: a pager, as a person's action
    e.data.data32[1] = dato2;
    xcb_send_event(conexion(), 0, raiz(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(conexion());
}

QDialog* visor(const char* titulo, QWidget* abridor, QPoint lugarVentana) {
    auto* v = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                       Qt::WindowMinMaxButtonsHint);
    v->setWindowTitle(QString::fromLatin1(titulo));
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->setGeometry(QRect(lugarVentana, QSize(320, 220)));
    AtarVentanaA(v, abridor);
    return v;
}

}  // namespace

// The window manager manages the windows mapped from now on. One that is
// still starting may miss a window mapped meanwhile: a probe is mapped
// again until it is listed, ten times at the most.
bool gestorListo() {
    if (!esperar([] { return !propiedadVentanas("_NET_SUPPORTING_WM_CHECK").empty(); }, 20000)) return false;
    for (int intento = 0; intento < 10; ++intento) {
        QWidget sonda;
        sonda.setWindowTitle(QStringLiteral("sonda"));
        sonda.setGeometry(0, 0, 8, 8);
        sonda.show();
        if (esperar([&] { return lugar(&sonda) >= 0; }, 2000)) return true;
    }
    return false;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "no X display: %s\n", qPrintable(QGuiApplication::platformName()));
        return 2;
    }
    if (!gestorListo()) {
        std::fprintf(stderr, "no window manager on the display\n");
        return 2;
    }
    struct Pedido {
        const char* nombre;
        std::function<void(QWidget*)> pedir;
    };
    const std::vector<Pedido> pedidos = {
        {"activarla como un panel", [](QWidget* w) { pedirAlGestor(w, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME); }},
        {"subirla como un clic en su titulo",
         [](QWidget* w) { pedirAlGestor(w, "_NET_RESTACK_WINDOW", 2, XCB_NONE); }},
        {"subirla desde el programa", [](QWidget* w) {
             w->raise();
             w->activateWindow();
         }},
    };
    int fallas = 0;
    for (const Pedido& pedido : pedidos) {
        QWidget consola;
        consola.setWindowTitle(QStringLiteral("consola"));
        consola.setGeometry(0, 0, 900, 700);
        consola.show();
        // The voucher window the report's link opens, modal to the console.
        QPointer<QDialog> comprobante = visor("comprobante", &consola, {40, 40});
        comprobante->setWindowModality(Qt::WindowModal);
        comprobante->show();
        QPointer<QDialog> factura = visor("factura", comprobante, {200, 200});
        factura->show();
        QPointer<QDialog> recibo = visor("recibo", factura, {360, 360});
        recibo->show();
        if (!esperar([&] { return lugar(recibo) >= 0 && lugar(factura) >= 0 && lugar(comprobante) >= 0; })) {
            std::fprintf(stderr, "the window manager did not list the windows\n");
            return 2;
        }
        factura->close();
        if (!sincronizar()) return 2;
        pedido.pedir(comprobante);
        if (!sincronizar()) return 2;
        // The window manager has raised it; what the program does about it
        // follows within the wait.
        const bool arriba = esperar([&] { return lugar(recibo) > lugar(comprobante); });
        std::fprintf(stderr, "%s: comprobante %d, recibo %d: %s\n", pedido.nombre, lugar(comprobante), lugar(recibo),
                     arriba ? "recibo arriba" : "RECIBO TAPADO");
        if (!arriba) ++fallas;
        delete recibo.data();
        delete comprobante.data();
    }
    return fallas ? 1 : 0;
}
