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
#include <xcb/xcb.h>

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

}  // namespace x11
