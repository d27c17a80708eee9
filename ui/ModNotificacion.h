#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class FrmNotificacionRecepcioon;

// Placement and animation of the transfer notice beside the taskbar.

// Which screen edge the taskbar stands on.
enum class BordeBarraTareas { Ninguno, Abajo, Derecha, Izquierda, Arriba };

// A taskbar rectangle in pixels, right and bottom exclusive (right - left is
// the width).
struct RectBarraTareas {
    int izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
};

struct UbicacionBarraTareas {
    BordeBarraTareas borde = BordeBarraTareas::Abajo;
    int desplazamiento = 0;  // twips: the taskbar's thickness, or a left one's right edge
    bool encontrada = false;
};

// The taskbar is what the desktop keeps out of the screen's available area:
// the strip along the bottom, right, left or top edge (looked for in that
// order). None when the available area is the whole screen. Pixels.
std::optional<RectBarraTareas> RectanguloBarraTareas(const QRect& pantalla, const QRect& disponible);

// The edge and offset of a taskbar, by the classic rules on its rectangle.
// Without a taskbar: bottom, offset 0, not found (the notice keeps its size).
UbicacionBarraTareas DecidirBordeBarra(const std::optional<RectBarraTareas>& barra);

// Where the notice of size `ventana` goes on a screen of size `pantalla`
// (twips, from the screen's top left corner); `actual` when the edge is none.
QPoint PosicionNotificacion(const UbicacionBarraTareas& ubicacion, const QSize& pantalla, const QSize& ventana,
                            const QPoint& actual);

// Milliseconds between two steps of the grow and shrink animation.
inline constexpr int kMsPasoNotificacion = 3;
// The notice grows until it is taller than this, and shrinks until it is
// shorter than the other (twips), in at most 1001 steps.
inline constexpr int kAltoCrecido = 1515;
inline constexpr int kAltoCerrado = 520;

// Places and shows the notice (cerrar 0) on top of every window without
// taking the focus, growing it in steps of `paso` twips when it starts short;
// or (cerrar not 0) shrinks it away and closes it. `alpha` is the opacity of
// the whole window (0 to 255); `ancho` and `alto` its size in twips. The
// steps run on the timed-wait scheduler (ProgramadorEsperas), so this returns
// at once; a new call stops an animation under way.
void MostrarNotificacion(FrmNotificacionRecepcioon* ventana, int cerrar, int alpha, int paso, int ancho, int alto);
