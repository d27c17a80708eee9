#pragma once
#include <QHash>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <functional>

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
// A window cut below what its content needs (its layout's minimum, or the
// fixed size its controls were placed in) shows that content in a scroll
// area filling the window, so that nothing the cut hides is out of reach.
void AjustarAPantalla(QWidget* ventana);

// A window that can lay itself out again for less room (a row of its
// controls broken onto a second line) says how here: before a window is cut
// below what it needs it is given the room (its client size) to do so, and
// only what still does not fit then goes into a scroll area.
using AcomodarAlSitio = std::function<void(const QSize& sitio)>;
void EstablecerAcomodo(QWidget* ventana, AcomodarAlSitio acomodar);

// The scroll area AjustarAPantalla put a cut window's content in; none for
// a window that was never cut.
class QScrollArea;
QScrollArea* AreaDesplazable(const QWidget* ventana);

// Places a row of controls designed at fixed places (`diseno`, in their
// parent's pixels). While every shown piece ends at or left of `derecha` the
// row stays as designed; otherwise its shown pieces are packed left to right
// from the row's left and run onto further lines below. A piece (controls
// that belong together, as a caption and its box) stays whole. Everything
// is moved down by `bajada`; the result is how much lower the lines added
// put what lies under the row.
int UbicarFilaEnAncho(const QList<QList<QWidget*>>& piezas, const QHash<QWidget*, QRect>& diseno, int derecha,
                      int bajada);

// From now on every window is brought inside its screen as it is shown
// (before the window system maps it). Once per program; more calls do nothing.
void AjustarVentanasAPantalla();
