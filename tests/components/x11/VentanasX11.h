#pragma once
// What the X server and its window manager say of a program's windows, for
// the programs the tests run on a display of their own: atoms, 32-bit
// properties (windows, atoms) and a window's place in the stacking.
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace x11 {

inline xcb_connection_t* conexion() {
    auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
}
inline xcb_window_t raiz() { return xcb_setup_roots_iterator(xcb_get_setup(conexion())).data->root; }
inline xcb_atom_t atomo(const char* nombre) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        conexion(), xcb_intern_atom(conexion(), 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}
// A property of 32-bit values (windows, atoms); empty when there is none.
inline std::vector<uint32_t> propiedad(xcb_window_t ventana, xcb_atom_t nombre) {
    std::vector<uint32_t> v;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        conexion(), xcb_get_property(conexion(), 0, ventana, nombre, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    if (r && r->format == 32) {
        const auto* p = static_cast<const uint32_t*>(xcb_get_property_value(r));
        v.assign(p, p + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return v;
}
// A property of the root window, by name.
inline std::vector<uint32_t> propiedadRaiz(const char* nombre) { return propiedad(raiz(), atomo(nombre)); }
inline xcb_window_t de(const QWidget* w) { return xcb_window_t(w->winId()); }
// Its place in the window manager's stacking, bottom to top; -1: not there.
inline int lugar(const QWidget* w) {
    const std::vector<uint32_t> pila = propiedadRaiz("_NET_CLIENT_LIST_STACKING");
    for (size_t i = 0; i < pila.size(); ++i)
        if (pila[i] == de(w)) return int(i);
    return -1;
}

// Where the point `punto` of `w` is on the screen, as the X server has its
// window there: Qt's own record of a window's place can be stale (icewm
// moves a dialog's frame and never tells the window where it went), and a
// click meant for `w` must land on `w`. Null when the server does not answer.
inline QPoint enPantalla(const QWidget* w, QPoint punto) {
    const QWidget* ventana = w->window();
    const QPointF enVentana = QPointF(w->mapTo(ventana, punto)) * ventana->devicePixelRatioF();
    xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
        conexion(),
        xcb_translate_coordinates(conexion(), de(ventana), raiz(), int16_t(enVentana.x()), int16_t(enVentana.y())),
        nullptr);
    const QPoint p = r ? QPoint(r->dst_x, r->dst_y) : QPoint();
    std::free(r);
    return p;
}

// ---- A person's pointer and keyboard, through the server's XTEST ----------------
// The server takes them as a device's input: the window manager's grabs and
// focus rules meet them as they meet a person's click and key.

// XTEST's FakeInput request (no libxcb-xtest: the request is sent as is).
inline bool entradaFalsa(uint8_t tipo, uint8_t detalle, int16_t x = 0, int16_t y = 0) {
    static xcb_extension_t xtest = {"XTEST", 0};
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conexion(), &xtest);
    if (!ext || !ext->present) return false;
    struct {
        uint8_t mayor, menor;
        uint16_t largo;
        uint8_t tipo, detalle;
        uint16_t relleno0;
        uint32_t hora, raiz;
        uint32_t relleno1[2];
        int16_t x, y;
        uint8_t relleno2[7];
        uint8_t dispositivo;
    } pedido{};
    static_assert(sizeof(pedido) == 36);
    pedido.tipo = tipo;
    pedido.detalle = detalle;
    pedido.hora = XCB_CURRENT_TIME;
    pedido.raiz = tipo == XCB_MOTION_NOTIFY ? raiz() : XCB_NONE;
    pedido.x = x;
    pedido.y = y;
    iovec partes[4] = {};
    partes[2].iov_base = &pedido;
    partes[2].iov_len = sizeof(pedido);
    const xcb_protocol_request_t protocolo = {2, &xtest, 2, 1};  // FakeInput, no reply
    xcb_send_request(conexion(), 0, partes + 2, &protocolo);
    xcb_flush(conexion());
    return true;
}

// The X window a press of the pointer's button was given to, as this
// program's connection reads it; 0 for any other event. Qt takes the
// pointer through XInput 2, so the server hands a press to a Qt window as
// XInput's own event, never as the core protocol's ButtonPress: both are read.
inline xcb_window_t ventanaDePulsacion(const xcb_generic_event_t* e) {
    const uint8_t tipo = e->response_type & 0x7f;
    if (tipo == XCB_BUTTON_PRESS) return reinterpret_cast<const xcb_button_press_event_t*>(e)->event;
    if (tipo != XCB_GE_GENERIC) return 0;
    static const uint8_t xinput = [] {
        static const char nombre[] = "XInputExtension";
        xcb_query_extension_reply_t* r = xcb_query_extension_reply(
            conexion(), xcb_query_extension(conexion(), uint16_t(sizeof(nombre) - 1), nombre), nullptr);
        const uint8_t opcode = r && r->present ? r->major_opcode : 0;
        std::free(r);
        return opcode;
    }();
    const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
    // XI_ButtonPress; its event window is the device event's sixth word.
    constexpr uint16_t kPulsacionXI2 = 4;
    if (!xinput || g->extension != xinput || g->event_type != kPulsacionXI2) return 0;
    uint32_t ventana = 0;
    std::memcpy(&ventana, reinterpret_cast<const uint8_t*>(e) + 24, sizeof ventana);
    return ventana;
}

// A left click at (x, y) of the screen.
inline bool clic(int x, int y) {
    return entradaFalsa(XCB_MOTION_NOTIFY, 0, int16_t(x), int16_t(y)) && entradaFalsa(XCB_BUTTON_PRESS, 1) &&
           entradaFalsa(XCB_BUTTON_RELEASE, 1);
}

// The key that types `simbolo` (an X keysym, 0xff1b for Escape); 0: none.
inline uint8_t codigoDeTecla(uint32_t simbolo) {
    const xcb_setup_t* setup = xcb_get_setup(conexion());
    const uint8_t primero = setup->min_keycode;
    const uint8_t cuantos = uint8_t(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
        conexion(), xcb_get_keyboard_mapping(conexion(), primero, cuantos), nullptr);
    uint8_t codigo = 0;
    if (r) {
        const auto* simbolos = xcb_get_keyboard_mapping_keysyms(r);
        const int porTecla = r->keysyms_per_keycode;
        for (int i = 0; i < cuantos * porTecla && !codigo; ++i)
            if (simbolos[i] == simbolo) codigo = uint8_t(primero + i / porTecla);
    }
    std::free(r);
    return codigo;
}

// A key pressed and let go, to the window that has the keyboard.
inline bool tecla(uint32_t simbolo) {
    const uint8_t codigo = codigoDeTecla(simbolo);
    return codigo && entradaFalsa(XCB_KEY_PRESS, codigo) && entradaFalsa(XCB_KEY_RELEASE, codigo);
}

// A key pressed and held: the server repeats it as it repeats a person's
// held key (when its display repeats keys) until soltarTecla.
inline bool pulsarTecla(uint32_t simbolo) {
    const uint8_t codigo = codigoDeTecla(simbolo);
    return codigo && entradaFalsa(XCB_KEY_PRESS, codigo);
}
inline bool soltarTecla(uint32_t simbolo) {
    const uint8_t codigo = codigoDeTecla(simbolo);
    return codigo && entradaFalsa(XCB_KEY_RELEASE, codigo);
}

}  // namespace x11
