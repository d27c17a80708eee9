// Run by test_components on an X display of its own with a window manager:
// the console, a voucher window modal to it and two viewers opened one from
// the other, each tied to its opener as the program ties them. The middle
// viewer closes; the last one, re-tied to the voucher window, must stay
// above it however often and however the window manager is asked to raise
// the voucher window, and below the send window opened from it later.
// Exits 0 when it does, 1 when it does not, 2 when the display or its window
// manager is not ready in time; says why on the standard error.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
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
#include "VentanasX11.h"

namespace {

using x11::atomo;
using x11::conexion;
using x11::lugar;
using x11::raiz;

// Lets events run until `listo` holds, for `ms` milliseconds at the most:
// a wait for the window manager, not a bound on it, so a busy machine's
// window manager is given its time.
bool esperar(const std::function<bool()>& listo, int ms = 20000) {
    QDeadlineTimer limite(ms);
    while (!listo()) {
        if (limite.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The window manager has handled every request sent before this call once
// it has moved a window asked to move after them. The window stays mapped,
// low in the stacking, so the stacking reads the same from one raise to the
// next, as it does for a person clicking the same title bar again.
bool sincronizar() {
    static QWidget* marca = nullptr;
    static int16_t x = 0;
    if (!marca) {
        marca = new QWidget;
        marca->setWindowTitle(QStringLiteral("marca"));
        marca->setGeometry(0, 700, 8, 8);
        marca->show();
        if (!esperar([] { return lugar(marca) >= 0; })) return false;
        // Below everything else: it covers none of the windows watched.
        const uint32_t abajo = XCB_STACK_MODE_BELOW;
        xcb_configure_window(conexion(), xcb_window_t(marca->winId()), XCB_CONFIG_WINDOW_STACK_MODE, &abajo);
    }
    const auto dondeEsta = [] {
        xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
            conexion(), xcb_translate_coordinates(conexion(), xcb_window_t(marca->winId()), raiz(), 0, 0), nullptr);
        const int16_t donde = r ? r->dst_x : int16_t(-1);
        std::free(r);
        return donde;
    };
    const int16_t antes = dondeEsta();
    x = int16_t(x == 0 ? 16 : 0);
    const uint32_t lugarX = uint32_t(x);
    xcb_configure_window(conexion(), xcb_window_t(marca->winId()), XCB_CONFIG_WINDOW_X, &lugarX);
    xcb_flush(conexion());
    return esperar([&] { return dondeEsta() != antes; });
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
    if (!esperar([] { return !x11::propiedadRaiz("_NET_SUPPORTING_WM_CHECK").empty(); }, 20000)) return false;
    for (int intento = 0; intento < 10; ++intento) {
        QWidget sonda;
        sonda.setWindowTitle(QStringLiteral("sonda"));
        sonda.setGeometry(0, 0, 8, 8);
        sonda.show();
        if (esperar([&] { return lugar(&sonda) >= 0; }, 2000)) return true;
    }
    return false;
}

namespace {

// What the program does about a raise follows within the wait; `quien`
// must end above `bajo`.
bool quedaArriba(const QWidget* quien, const QWidget* bajo) {
    return esperar([&] { return lugar(quien) > lugar(bajo) && lugar(bajo) >= 0; });
}

// The window on top of the stacking of those given.
bool arribaDeTodas(const QWidget* quien, const std::vector<const QWidget*>& otras) {
    return esperar([&] {
        for (const QWidget* o : otras)
            if (lugar(quien) < lugar(o)) return false;
        return lugar(quien) >= 0;
    });
}

}  // namespace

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
    // The window manager's own raises, as a person asks for them, and the
    // program's.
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
    const auto anotar = [&fallas](const char* que, int vez, bool bien) {
        std::fprintf(stderr, "%s (%d): %s\n", que, vez, bien ? "bien" : "MAL");
        if (!bien) ++fallas;
    };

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

    // The voucher window raised again and again, one way after the other:
    // the receipt, re-tied to it, above it every time.
    for (int vez = 1; vez <= 9; ++vez) {
        const Pedido& pedido = pedidos[size_t(vez - 1) % pedidos.size()];
        pedido.pedir(comprobante);
        // The window manager has raised it once it lists a window mapped later.
        if (!sincronizar()) return 2;
        anotar(pedido.nombre, vez, quedaArriba(recibo, comprobante));
        if (!sincronizar()) return 2;
    }

    // The send window, opened from the voucher window (tied to it as its
    // command opens it), is on top as a window opened last, and stays there
    // whenever the voucher window is raised; the receipt stays above the
    // voucher window.
    pedidos[0].pedir(comprobante);
    if (!sincronizar()) return 2;
    auto* envio = new QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                                           Qt::WindowTitleHint);
    envio->setWindowTitle(QStringLiteral("envio"));
    envio->setGeometry(300, 300, 480, 360);
    AtarVentanaA(envio, comprobante);
    envio->show();
    if (!esperar([&] { return lugar(envio) >= 0; })) return 2;
    if (!sincronizar()) return 2;
    anotar("la ventana de envio arriba al abrirse", 1, arribaDeTodas(envio, {recibo, comprobante, &consola}));
    anotar("el recibo sobre el comprobante con el envio abierto", 1, quedaArriba(recibo, comprobante));
    for (int vez = 1; vez <= 4; ++vez) {
        const Pedido& pedido = pedidos[size_t(vez - 1) % 2];
        pedido.pedir(comprobante);
        if (!sincronizar()) return 2;
        anotar("el recibo sobre el comprobante subido con el envio abierto", vez, quedaArriba(recibo, comprobante));
        anotar("la ventana de envio sigue arriba", vez, arribaDeTodas(envio, {recibo, comprobante}));
        if (!sincronizar()) return 2;
    }
    // A message the voucher window asks is never covered either.
    auto* aviso = new QMessageBox(QMessageBox::Warning, QStringLiteral("aviso"), QStringLiteral("aviso"),
                                  QMessageBox::Ok, comprobante);
    aviso->open();
    if (!esperar([&] { return lugar(aviso) >= 0; })) return 2;
    if (!sincronizar()) return 2;
    anotar("el mensaje arriba al abrirse", 1, arribaDeTodas(aviso, {envio, recibo, comprobante}));
    for (int vez = 1; vez <= 2; ++vez) {
        pedidos[size_t(vez - 1) % 2].pedir(comprobante);
        if (!sincronizar()) return 2;
        anotar("el mensaje sigue arriba", vez, arribaDeTodas(aviso, {envio, recibo, comprobante}));
    }
    aviso->close();
    delete envio;
    delete recibo.data();
    delete comprobante.data();
    return fallas ? 1 : 0;
}
