// Every window opens inside the screen it opens on: the frame within the
// screen's available area, a minimum wider than the room cut to the room.
#include <gtest/gtest.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "VentanaEnPantalla.h"

namespace {

constexpr int kAbierto = QWIDGETSIZE_MAX;

}  // namespace

TEST(VentanaEnPantalla, LaMedidaCabeEnLaPantalla) {
    struct Caso {
        const char* nombre;
        QRect geometria, disponible;
        QSize minimo, maximo;
        QRect esperada;
        QSize minimoEsperado, maximoEsperado;
    };
    const QMargins marco(1, 22, 1, 1);
    const QRect xga(0, 0, 1024, 768);
    const QRect hd(0, 0, 1280, 720);
    // A panel of 30 pixels along the top of the screen.
    const QRect conPanel(0, 30, 1280, 690);
    const QList<Caso> casos = {
        {"cabe y queda", {100, 100, 800, 500}, xga, {400, 300}, {kAbierto, kAbierto},
         {100, 100, 800, 500}, {400, 300}, {kAbierto, kAbierto}},
        // The entry editor's layout asked for 1 036 pixels on a 1024 screen.
        {"minimo mas ancho que la pantalla", {0, 0, 1036, 500}, xga, {1036, 400}, {kAbierto, kAbierto},
         {1, 22, 1022, 500}, {1022, 400}, {kAbierto, kAbierto}},
        {"tamano fijo mas alto que la pantalla", {10, 10, 700, 760}, hd, {700, 760}, {700, 760},
         {10, 22, 700, 697}, {700, 697}, {700, 697}},
        {"se sale por la derecha y abajo", {900, 600, 400, 200}, xga, {0, 0}, {kAbierto, kAbierto},
         {623, 567, 400, 200}, {0, 0}, {kAbierto, kAbierto}},
        {"bajo el panel de arriba", {50, 0, 600, 400}, conPanel, {0, 0}, {kAbierto, kAbierto},
         {50, 52, 600, 400}, {0, 0}, {kAbierto, kAbierto}},
        {"mas grande que todo", {0, 0, 2000, 1500}, hd, {0, 0}, {kAbierto, kAbierto},
         {1, 22, 1278, 697}, {0, 0}, {kAbierto, kAbierto}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const MedidaVentana m = MedidaEnPantalla(c.geometria, c.minimo, c.maximo, marco, c.disponible);
        EXPECT_EQ(m.geometria, c.esperada);
        EXPECT_EQ(m.minimo, c.minimoEsperado);
        EXPECT_EQ(m.maximo, c.maximoEsperado);
        EXPECT_TRUE(c.disponible.contains(m.geometria.marginsAdded(marco)));
    }
}

// The program's road: once the adjustment is on, a window whose layout is
// wider than the screen opens inside it, maximised or not.
TEST(VentanaEnPantalla, UnaVentanaMasAnchaQueLaPantallaAbreDentro) {
    AjustarVentanasAPantalla();
    for (const bool maximizada : {false, true}) {
        SCOPED_TRACE(maximizada ? "maximizada" : "normal");
        QDialog ventana;
        auto* fila = new QHBoxLayout(&ventana);
        const QRect area = ventana.screen()->availableGeometry();
        for (int i = 0; i < 4; ++i) {
            auto* caja = new QLabel(QStringLiteral("caja"), &ventana);
            caja->setMinimumWidth(area.width() / 3);
            fila->addWidget(caja);
        }
        ASSERT_GT(ventana.minimumSizeHint().width(), area.width());
        if (maximizada) ventana.setWindowState(Qt::WindowMaximized);
        ventana.show();
        EXPECT_TRUE(area.contains(ventana.frameGeometry())) << ventana.frameGeometry().width() << " > " << area.width();
        // The window manager gives a maximised window the room; the
        // window's minimum no longer exceeds it.
        EXPECT_LE(ventana.minimumWidth(), area.width());
    }
}
