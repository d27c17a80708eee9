// Every window opens inside the screen it opens on: the frame within the
// screen's available area, a minimum wider than the room cut to the room.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGridLayout>
#include <QScrollArea>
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

// A window cut below what it needs keeps all of it in reach: controls placed
// by hand in a fixed size, or a layout, go whole into a scroll area filling
// the window, what was hidden stays hidden; a window that can lay itself out
// for the room does so first and needs no scroll area.
TEST(VentanaEnPantalla, LoQueElCorteDejaFueraQuedaAlAlcance) {
    AjustarVentanasAPantalla();
    struct Caso {
        const char* nombre;
        bool conDisposicion, acomoda;
        bool desplazable;
    };
    const Caso casos[] = {
        {"colocados a mano en un tamano fijo", false, false, true},
        {"con disposicion", true, false, true},
        {"con disposicion que se acomoda", true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDialog ventana;
        const QRect area = ventana.screen()->availableGeometry();
        QList<QLabel*> cajas;
        for (int i = 0; i < 4; ++i) cajas << new QLabel(QStringLiteral("caja %1").arg(i), &ventana);
        auto* oculta = new QLabel(QStringLiteral("oculta"), &ventana);
        oculta->hide();
        QHBoxLayout* fila = nullptr;
        if (c.conDisposicion) {
            fila = new QHBoxLayout(&ventana);
            for (QLabel* caja : cajas) {
                caja->setMinimumWidth(area.width() / 3);
                fila->addWidget(caja);
            }
        } else {
            ventana.setFixedSize(area.width() + 200, area.height() + 100);
            for (int i = 0; i < 4; ++i) cajas[i]->setGeometry(i * (area.width() / 3), area.height() + 40, 80, 20);
        }
        if (c.acomoda)
            EstablecerAcomodo(&ventana, [&](const QSize& sitio) {
                // Two lines of two.
                ASSERT_LT(sitio.width(), area.width());
                auto* rejilla = new QGridLayout;
                for (int i = 0; i < 4; ++i) {
                    fila->removeWidget(cajas[i]);
                    cajas[i]->setMinimumWidth(area.width() / 3);
                    rejilla->addWidget(cajas[i], i / 2, i % 2);
                }
                fila->addLayout(rejilla);
            });
        ventana.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(ventana.frameGeometry()));
        QScrollArea* desplazable = AreaDesplazable(&ventana);
        EXPECT_EQ(desplazable != nullptr, c.desplazable);
        EXPECT_TRUE(oculta->isHidden());
        for (QLabel* caja : cajas) {
            SCOPED_TRACE(caja->text().toStdString());
            EXPECT_TRUE(caja->isVisible());
            // In reach: inside the window, or inside the content the scroll bars reach.
            QWidget* hasta = desplazable ? desplazable->widget() : static_cast<QWidget*>(&ventana);
            ASSERT_TRUE(hasta->isAncestorOf(caja));
            EXPECT_TRUE(hasta->rect().contains(QRect(caja->mapTo(hasta, QPoint()), caja->size())));
        }
        if (desplazable) {
            // The content scrolls to its far corner.
            desplazable->ensureWidgetVisible(cajas.last());
            EXPECT_TRUE(desplazable->viewport()->rect().contains(
                QRect(cajas.last()->mapTo(desplazable->viewport(), QPoint()), cajas.last()->size())));
        }
    }
}

// A row of controls placed as designed stays so while it fits; a narrower
// one closes up what is hidden and runs onto further lines, each piece whole,
// and tells how much lower that puts what is under it.
TEST(VentanaEnPantalla, UnaFilaQueNoCabeSigueEnOtraLinea) {
    QWidget padre;
    QList<QWidget*> w;
    QHash<QWidget*, QRect> diseno;
    // Pieces: [0,1] a caption and its box, [2] hidden, [3], [4].
    const QList<QRect> lugares = {{10, 5, 50, 20}, {62, 3, 100, 24}, {170, 3, 100, 24}, {280, 3, 100, 24},
                                  {390, 3, 100, 24}};
    for (const QRect& r : lugares) {
        w << new QWidget(&padre);
        diseno.insert(w.last(), r);
    }
    w[2]->hide();
    const QList<QList<QWidget*>> piezas = {{w[0], w[1]}, {w[2]}, {w[3]}, {w[4]}};
    const int paso = 24 + 4;  // the row is 24 high, the lines 4 apart
    struct Caso {
        const char* nombre;
        int derecha, bajada;
        QList<QPoint> lugares;
        int resultado;
    };
    const Caso casos[] = {
        {"cabe como se diseno", 500, 0, {{10, 5}, {62, 3}, {170, 3}, {280, 3}, {390, 3}}, 0},
        {"cabe, mas abajo", 489, 40, {{10, 45}, {62, 43}, {170, 43}, {280, 43}, {390, 43}}, 0},
        // Closed up: 10..161, 166..265, 270..369; the last goes on.
        {"se cierra sin otra linea", 400, 0, {{10, 5}, {62, 3}, {170, 3}, {166, 3}, {270, 3}}, 0},
        {"una linea mas", 300, 10, {{10, 15}, {62, 13}, {170, 13}, {166, 13}, {10, 13 + paso}}, paso},
        {"una pieza por linea", 170, 0, {{10, 5}, {62, 3}, {170, 3}, {10, 3 + paso}, {10, 3 + 2 * paso}}, 2 * paso},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(UbicarFilaEnAncho(piezas, diseno, c.derecha, c.bajada), c.resultado);
        for (int i = 0; i < w.size(); ++i) {
            EXPECT_EQ(w[i]->pos(), c.lugares[i]) << i;
            EXPECT_EQ(w[i]->size(), lugares[i].size()) << i;
        }
    }
}
