#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Every window opens inside the screen it opens on: its frame within the
// screen's available area (the desktop's panels left out), and "maximised"
// meaning that area. A layout whose minimum is wider than a small screen
// would otherwise make the window wider than the screen (the window manager
// honours the minimum over the maximise), with its close box off screen.

// What a window's size and place become on a screen.
struct MedidaVentana {
    QRect geometria;  // the client area, frame left out
    QSize minimo;
    QSize maximo;
};

// The client geometry, minimum and maximum that keep a window whose client
// area is `geometria` (frame `marco` around it) inside `disponible`. A
// minimum or a fixed size larger than the room is cut to the room; a window
// that fits is left where it is; one that pokes out is moved in, and one
// larger than the room is made the room's size. A maximised window is then
// given the whole room by the window manager, which no longer finds a
// minimum wider than the room.
MedidaVentana MedidaEnPantalla(const QRect& geometria, const QSize& minimo, const QSize& maximo, const QMargins& marco,
                               const QRect& disponible);

// The frame the window manager puts around `ventana`: its own once it has
// been on screen, else the widest of the windows on screen, else a generous
// guess (a frame guessed too wide only leaves a few pixels free).
QMargins MarcoDeVentana(const QWidget* ventana);

// Brings `ventana` (a window) inside its screen now, by MedidaEnPantalla.
void AjustarAPantalla(QWidget* ventana);

// From now on every window is brought inside its screen as it is shown
// (before the window system maps it). Once per program; more calls do nothing.
void AjustarVentanasAPantalla();
