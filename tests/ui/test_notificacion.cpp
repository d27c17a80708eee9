/*
 * Checks where the notification window is placed, how it grows and closes step by step, and how
 * its shared instance is replaced once closed. Placement is tested as plain arithmetic: the screen
 * and its available area give a taskbar rectangle, that gives an edge, and the edge gives a
 * position in twips. The animation runs on a manual scheduler that the tests advance themselves,
 * so step counts are exact and no real time passes.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include "FrmNotificacionRecepcioon.h"
#include "ModNotificacion.h"
#include "ProgramadorEsperas.h"

namespace {

// The area left free by the taskbar is the input in pixels, while the expected corner is in twips,
// at 15 twips a pixel: 1920 x 1080 becomes 28800 x 16200.
struct CasoBarra {
    const char* nombre;
    QRect disponible;  // on a 1920 x 1080 screen
    BordeBarraTareas borde;
    QPoint esperado;  // twips, notice 6375 x 2190
};

// Advances the scheduler one step at a time until the animation stops.
int Animar(ProgramadorEsperasManual& reloj) {
    // The cap of 5000 rounds ends the loop if an animation keeps scheduling steps; the longest one
    // here takes 335.
    int vueltas = 0;
    while (reloj.pendientes() > 0 && vueltas < 5000) {
        reloj.Avanzar(kMsPasoNotificacion);
        ++vueltas;
    }
    return vueltas;
}

}  // namespace

TEST(Notificacion, LugarSegunLaBarraDeTareas) {
    const QRect pantalla(0, 0, 1920, 1080);
    const QSize pantallaTw(28800, 16200), ventana(6375, 2190);
    const QPoint actual(111, 222);
    // A 40 pixel bar at the bottom is 600 twips, so y is 16200 - 2190 - 600 = 13410 and x is 28800
    // - 6375 = 22425. A 62 pixel bar at a side shifts x by 930.
    const CasoBarra casos[] = {
        {"abajo, 40 px", QRect(0, 0, 1920, 1040), BordeBarraTareas::Abajo, QPoint(22425, 13410)},
        {"derecha, 62 px", QRect(0, 0, 1858, 1080), BordeBarraTareas::Derecha, QPoint(28800 - 6375 - 930, 16200 - 2190)},
        {"izquierda, 62 px", QRect(62, 0, 1858, 1080), BordeBarraTareas::Izquierda, QPoint(930, 16200 - 2190)},
        {"arriba, 40 px", QRect(0, 40, 1920, 1040), BordeBarraTareas::Arriba, QPoint(28800 - 6375, 600)},
    };
    for (const CasoBarra& c : casos) {
        SCOPED_TRACE(c.nombre);
        const UbicacionBarraTareas u = DecidirBordeBarra(RectanguloBarraTareas(pantalla, c.disponible));
        EXPECT_TRUE(u.encontrada);
        EXPECT_EQ(u.borde, c.borde);
        EXPECT_EQ(PosicionNotificacion(u, pantallaTw, ventana, actual), c.esperado);
    }
    // No taskbar: the bottom right corner.
    const UbicacionBarraTareas sin = DecidirBordeBarra(RectanguloBarraTareas(pantalla, pantalla));
    EXPECT_FALSE(sin.encontrada);
    EXPECT_EQ(PosicionNotificacion(sin, pantallaTw, ventana, actual), QPoint(22425, 16200 - 2190));
    // A taskbar on a second monitor, and the undecided width of 600 pixels: not moved.
    EXPECT_EQ(DecidirBordeBarra(RectBarraTareas{1920, 1040, 3840, 1080}).borde, BordeBarraTareas::Ninguno);
    // An undecided edge is not the same as no taskbar: here the current position comes back, not
    // the bottom right corner.
    const UbicacionBarraTareas seiscientos = DecidirBordeBarra(RectBarraTareas{0, 0, 600, 40});
    EXPECT_EQ(seiscientos.borde, BordeBarraTareas::Ninguno);
    EXPECT_EQ(PosicionNotificacion(seiscientos, pantallaTw, ventana, actual), actual);
}

TEST(Notificacion, CreceDesdeMilEn104PasosYSeCierraEn335) {
    ProgramadorEsperasManual reloj;
    QPointer<FrmNotificacionRecepcioon> v = new FrmNotificacionRecepcioon;
    // The machine running the test may have a taskbar or not, and the final width is checked just
    // when there is none.
    const bool hayBarra = RectanguloBarraTareas(QGuiApplication::primaryScreen()->geometry(),
                                                QGuiApplication::primaryScreen()->availableGeometry())
                              .has_value();
    v->FijarGeometriaTwips(QRect(0, 0, 6375, 1000));
    MostrarNotificacion(v, 0, 220, 5, 6375, 1000);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NEAR(v->windowOpacity(), 220 / 255.0, 0.01);
    // Read after the call, because showing the notice also places it on the screen.
    const int abajo = v->GeometriaTwips().bottom();
    Animar(reloj);
    // Steps of 5 twips: 1000 + 104 * 5 = 1520. Closing later goes from 2190 down to 515, which is
    // 1675 / 5 = 335 steps.
    EXPECT_EQ(v->pasosAnimacion, 104);
    EXPECT_EQ(v->GeometriaTwips().height(), 1520);
    EXPECT_EQ(v->GeometriaTwips().bottom(), abajo);  // grows upwards
    if (!hayBarra) {
        EXPECT_EQ(v->GeometriaTwips().width(), 6375);
    }

    // The runner's size is tall already: shown at once, closed in 335 steps.
    v->FijarGeometriaTwips(QRect(0, 0, 6375, 2190));
    MostrarNotificacion(v, 0, 220, 5, 6375, 2190);
    EXPECT_EQ(reloj.pendientes(), 0);
    EXPECT_EQ(v->pasosAnimacion, 0);
    MostrarNotificacion(v, 1, 220, 5, 6375, 2190);
    Animar(reloj);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->pasosAnimacion, 335);
    EXPECT_EQ(v->GeometriaTwips().height(), 515);
    EXPECT_FALSE(v->isVisible());
    // No event loop runs in the test, so the window's deferred deletion has to be delivered by
    // hand before the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(v);
}

TEST(Notificacion, UnaInstanciaCompartidaQueSeRehaceTrasCerrarse) {
    ProgramadorEsperasManual reloj;
    QPointer<FrmNotificacionRecepcioon> a = NotificacionRecepcion();
    EXPECT_EQ(NotificacionRecepcion(), a.data());
    EXPECT_EQ(a->LblTitulo->text(), QStringLiteral("Recepcionando información de Puntos de Venta"));
    // Both values exceed 32 bits while QProgressBar holds int, so the test checks the proportion,
    // 3 of 6, and not the raw numbers.
    a->FijarBarra(3LL << 32, 6LL << 32);
    EXPECT_EQ(a->pb->value() * 2, a->pb->maximum());
    MostrarNotificacion(a, 1, 220, 5, 6375, 2190);
    Animar(reloj);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(a);
    // This lookup does not create a window, unlike NotificacionRecepcion, which builds a new one
    // on the next line.
    EXPECT_EQ(NotificacionRecepcionAbierta(), nullptr);
    FrmNotificacionRecepcioon* b = NotificacionRecepcion();
    ASSERT_NE(b, nullptr);
    // This instance was never closed through the animation, so the test deletes it itself.
    delete b;
}
