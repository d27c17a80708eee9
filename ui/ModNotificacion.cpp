/*
 * Turns the gap between a screen and its available area into a taskbar rectangle, that into an
 * edge and an offset, and those into a place for the notice, which is then resized step by step.
 * The first conversions work in pixels; from the offset on, everything is in twips. The window
 * itself carries the animation's state, the id of the pending wait and the count of steps, so a
 * new call can stop the run under way before starting its own.
 */
#include "ModNotificacion.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "FrmNotificacionRecepcioon.h"
#include "ProgramadorEsperas.h"
#include "Twips.h"

// Adds x and width because QRect::right() is one less than the exclusive edge needed here. A
// 1920x1080 screen with 1040 available rows gives {0, 1040, 1920, 1080}.
std::optional<RectBarraTareas> RectanguloBarraTareas(const QRect& p, const QRect& d) {
    const int pDerecha = p.x() + p.width(), pAbajo = p.y() + p.height();
    const int dDerecha = d.x() + d.width(), dAbajo = d.y() + d.height();
    if (dAbajo < pAbajo) return RectBarraTareas{p.x(), dAbajo, pDerecha, pAbajo};
    if (dDerecha < pDerecha) return RectBarraTareas{dDerecha, p.y(), pDerecha, pAbajo};
    if (d.x() > p.x()) return RectBarraTareas{p.x(), p.y(), d.x(), pAbajo};
    if (d.y() > p.y()) return RectBarraTareas{p.x(), p.y(), pDerecha, d.y()};
    return std::nullopt;
}

UbicacionBarraTareas DecidirBordeBarra(const std::optional<RectBarraTareas>& barra) {
    UbicacionBarraTareas u;
    if (!barra) return u;
    const RectBarraTareas& r = *barra;
    u.encontrada = true;
    // The height is the thickness of a bottom or top bar; the side bars replace it below.
    u.desplazamiento = (r.abajo - r.arriba) * twips::kPorPixel;
    if (r.izquierda <= 0 && r.arriba > 0) {
        u.borde = BordeBarraTareas::Abajo;
    } else if (r.izquierda > 0) {
        u.borde = r.arriba <= 0 ? BordeBarraTareas::Derecha : BordeBarraTareas::Ninguno;
        if (r.arriba <= 0) u.desplazamiento = (r.derecha - r.izquierda) * twips::kPorPixel;
    } else if (r.derecha < 600) {
        // A left and a top bar both start at the corner, so the right edge tells them apart: {0,
        // 0, 64, 1080} is a left bar with offset 64 * 15 = 960, {0, 0, 1920, 40} a top one with
        // offset 600.
        u.borde = BordeBarraTareas::Izquierda;
        u.desplazamiento = r.derecha * twips::kPorPixel;
    } else if (r.derecha > 600) {
        u.borde = BordeBarraTareas::Arriba;
    } else {
        u.borde = BordeBarraTareas::Ninguno;
    }
    return u;
}

// Puts the notice in the corner next to the bar: lower right for a bottom or right bar, lower left
// for a left one, upper right for a top one. On 28800x16200 twips, a 3000x600 notice over a 600
// bottom bar goes to (25800, 15000).
QPoint PosicionNotificacion(const UbicacionBarraTareas& u, const QSize& pantalla, const QSize& v, const QPoint& actual) {
    switch (u.borde) {
    case BordeBarraTareas::Abajo:
        return {pantalla.width() - v.width(), pantalla.height() - v.height() - u.desplazamiento};
    case BordeBarraTareas::Derecha:
        return {pantalla.width() - v.width() - u.desplazamiento, pantalla.height() - v.height()};
    case BordeBarraTareas::Izquierda:
        return {u.desplazamiento, pantalla.height() - v.height()};
    case BordeBarraTareas::Arriba:
        return {pantalla.width() - v.width(), u.desplazamiento};
    case BordeBarraTareas::Ninguno:
        break;
    }
    return actual;
}

namespace {

// Ends a run whose step never takes the height past its mark, such as a step of 0.
constexpr int kMaxPasos = 1001;

// One step of a grow (signo +1) or shrink (-1); the bottom edge stays put
// unless the taskbar is along the top. The next step is scheduled until the
// height passes its mark.
void Paso(QPointer<FrmNotificacionRecepcioon> v, int signo, int paso, bool arriba) {
    if (!v) return;
    // The wait that led here is over, so its id must not be cancelled later.
    v->esperaAnimacion = 0;
    QRect g = v->GeometriaTwips();
    // From 500 with steps of 100 the notice stops at 1600, since 1500 is not yet above 1515.
    const bool terminado = signo > 0 ? g.height() > kAltoCrecido : g.height() < kAltoCerrado;
    if (terminado || v->pasosAnimacion >= kMaxPasos) {
        // Reaching the step limit closes the notice too. The window is deleted here, so it must
        // live on the heap and the caller must not keep using it after a shrink.
        if (signo < 0) {
            v->close();
            v->deleteLater();
        }
        return;
    }
    ++v->pasosAnimacion;
    g.setHeight(g.height() + signo * paso);
    if (!arriba) g.moveTop(g.top() - signo * paso);
    v->FijarGeometriaTwips(g);
    v->esperaAnimacion =
        ProgramadorEsperas().Programar(kMsPasoNotificacion, [v, signo, paso, arriba] { Paso(v, signo, paso, arriba); });
}

}  // namespace

void MostrarNotificacion(FrmNotificacionRecepcioon* ventana, int cerrar, int alpha, int paso, int ancho, int alto) {
    if (!ventana) return;
    // Without this the old chain of steps would go on beside the new one, both resizing the same
    // window.
    if (ventana->esperaAnimacion) {
        ProgramadorEsperas().Cancelar(ventana->esperaAnimacion);
        ventana->esperaAnimacion = 0;
    }
    QScreen* pantalla = QGuiApplication::primaryScreen();
    std::optional<RectBarraTareas> barra;
    QRect geometriaPantalla(0, 0, 1024, 768);
    if (pantalla) {
        geometriaPantalla = pantalla->geometry();
        barra = RectanguloBarraTareas(geometriaPantalla, pantalla->availableGeometry());
    }
    const UbicacionBarraTareas ubicacion = DecidirBordeBarra(barra);
    QRect g = ventana->GeometriaTwips();
    if (ubicacion.encontrada) g.setSize(QSize(ancho, alto));
    ventana->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
    ventana->pasosAnimacion = 0;
    const bool arriba = ubicacion.borde == BordeBarraTareas::Arriba;

    if (cerrar != 0) {
        ventana->FijarGeometriaTwips(g);
        Paso(ventana, -1, paso, arriba);
        return;
    }
    // Screen coordinates in twips from the screen's own corner.
    const QPoint origen(twips::DesdePixeles(geometriaPantalla.x()), twips::DesdePixeles(geometriaPantalla.y()));
    const QSize pantallaTw(twips::DesdePixeles(geometriaPantalla.width()), twips::DesdePixeles(geometriaPantalla.height()));
    // The place is worked out from the screen's corner, so the origin is taken off the current
    // position and added back to the result; with no edge the notice stays where it was.
    const QPoint lugar = PosicionNotificacion(ubicacion, pantallaTw, g.size(), g.topLeft() - origen);
    g.moveTopLeft(lugar + origen);
    ventana->FijarGeometriaTwips(g);
    ventana->show();
    ventana->raise();
    Paso(ventana, +1, paso, arriba);
}
