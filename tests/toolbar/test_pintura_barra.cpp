/*
 * Checks how an item's state becomes the colours, caption size, badge and pixels that are painted.
 * The first tests set states on a bare model and ask EstiloDeItem for the resulting style, with no
 * widget involved. The others build a UtilVur and look at its effects: pixels of a grabbed image,
 * the tooltip text and the font name taken again from the ini file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "BarraPrueba.h"
#include "PinturaUtilVur.h"
#include "UtilVur.h"

namespace {

struct CasoEstado {
    const char* nombre;
    int estilo;
    bool activo, hover, deshabilitado, barraDeshabilitada, marcable, soloTitulo;
    // Expected back and text colours. In style 2 the base is 42: hover and active lift it to 59,
    // and disabled lowers it to 36.
    ColorVb fondo, texto;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CasoEstado& c, std::ostream* os) { *os << c.nombre; }

// Item 0 (NUEVO) of the default set in each state.
const CasoEstado kEstados[] = {
    {"normal", 2, false, false, false, false, false, false, RGBVb(42, 42, 42), RGBVb(255, 255, 255)},
    {"hover", 2, false, true, false, false, false, false, RGBVb(59, 59, 59), RGBVb(255, 255, 255)},
    {"activo", 2, true, false, false, false, false, false, RGBVb(59, 59, 59), RGBVb(250, 250, 250)},
    {"deshabilitado_y_activo", 2, true, false, true, false, false, false, RGBVb(36, 36, 36), RGBVb(138, 138, 138)},
    {"barra_deshabilitada", 3, false, false, false, true, false, false, RGBVb(154, 149, 129), RGBVb(138, 138, 138)},
    {"activo_estilo_5", 5, true, false, false, false, false, false, RGBVb(102, 102, 102), RGBVb(250, 250, 250)},
    {"hover_estilo_5", 5, false, true, false, false, false, false, RGBVb(122, 122, 122), RGBVb(255, 255, 255)},
    {"marcable_no_se_resalta", 2, true, true, false, false, true, false, RGBVb(42, 42, 42), RGBVb(255, 255, 255)},
    {"titulo_deshabilitado", 1, false, false, true, false, false, true, RGBVb(90, 132, 198), RGBVb(155, 155, 155)},
};

class EstadosDeItem : public ::testing::TestWithParam<CasoEstado> {};

TEST_P(EstadosDeItem, FondoYTexto) {
    const CasoEstado& c = GetParam();
    EntornoBarra entorno;
    ModeloUtilVur m;
    m.IniciarNuevo();
    // Must follow IniciarNuevo, which sets a style of its own that would replace the one under
    // test.
    m.ApplyColorStyle(c.estilo);
    m.setSoloTitulo(c.soloTitulo);
    if (c.marcable) m.SetItemCheckable(QStringLiteral("NUEVO"), true);
    if (c.activo) m.SetActive(QStringLiteral("NUEVO"));
    if (c.hover) m.SetHoverIndex(0);
    // Comes after SetActive, so the combined case covers an item that was already active when it
    // was disabled.
    if (c.deshabilitado) m.SetItemEnabled(QStringLiteral("NUEVO"), false);
    if (c.barraDeshabilitada) m.setEnabled(false);
    // The 9 is the base font size in points from which the caption size is derived.
    const EstiloItem e = EstiloDeItem(m, 0, 9);
    EXPECT_EQ(e.fondo, c.fondo);
    EXPECT_EQ(e.texto, c.texto);
}

INSTANTIATE_TEST_SUITE_P(Casos, EstadosDeItem, ::testing::ValuesIn(kEstados),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(PinturaBarra, TamanoDelCaptionYBorde) {
    EntornoBarra entorno;
    ModeloUtilVur m;
    m.IniciarNuevo();
    m.AddItem(QStringLiteral("OTRO"), QStringLiteral("Otro"), {});
    // A tag of the default set counts as an icon item even without its file.
    EstiloItem e = EstiloDeItem(m, 0, 9);
    EXPECT_TRUE(e.conIcono);
    EXPECT_FALSE(e.borde);
    EXPECT_EQ(e.puntos, 9.0f);
    // Index 19 is the added item, as the default set fills 0 to 18. Without an icon it gets a
    // border and a caption two points larger: 9 + 2 = 11.
    e = EstiloDeItem(m, 19, 9);
    EXPECT_FALSE(e.conIcono);
    EXPECT_TRUE(e.borde);
    EXPECT_EQ(e.puntos, 11.0f);
    m.SetItemBadge(QStringLiteral("OTRO"), 3);
    m.SetItemAttention(QStringLiteral("OTRO"), true, RGBVb(10, 20, 30));
    // The style is a copy, so it has to be asked for again after each change to the model. The
    // badge takes the attention colour as its background.
    e = EstiloDeItem(m, 19, 9);
    EXPECT_EQ(e.textoInsignia, QStringLiteral("3"));
    EXPECT_EQ(e.fondoInsignia, RGBVb(10, 20, 30));
    m.SetItemBadge(QStringLiteral("OTRO"), 0);
    // With a count of zero but attention still on, the badge shows a bullet instead of
    // disappearing.
    EXPECT_EQ(EstiloDeItem(m, 19, 9).textoInsignia, QStringLiteral("\u2022"));
    m.SetItemEnabled(QStringLiteral("OTRO"), false);
    EXPECT_EQ(EstiloDeItem(m, 19, 9).textoInsigniaColor, RGBVb(120, 120, 120));
}

TEST(PinturaBarra, ElTickSinMarcarEsClaroYSinBlanco) {
    EntornoBarra entorno;
    UtilVur w;
    w.resize(80, 700);
    w.ClearItems();
    // No caption: its white text would share the corner with the tick.
    w.AddItem(QStringLiteral("PDF"), QString(), {}, true);
    w.show();
    const QImage img = w.grab().toImage();
    const QRectF c = PixelesDe(w.DisposicionActual().items[0].caja);
    int blancos = 0, claros = 0;
    // The unchecked tick is drawn in the back colour moved by 34. Pixels are compared exactly, so
    // blended edge pixels count neither as this shade nor as white.
    const QColor claro = QColorVb(AdjustColor(w.Modelo().NormalBackColor(), 34));
    for (int x = int(c.left()); x < int(c.right()); ++x)
        for (int y = int(c.top()); y < int(c.top() + 17); ++y) {
            if (img.pixelColor(x, y) == QColor(Qt::white)) ++blancos;
            if (img.pixelColor(x, y) == claro) ++claros;
        }
    EXPECT_EQ(blancos, 0);
    EXPECT_GT(claros, 5);
}

TEST(PinturaBarra, AyudaDelItem) {
    EntornoBarra entorno;
    UtilVur w;
    w.resize(80, 700);
    w.show();
    const QRectF c = PixelesDe(w.DisposicionActual().items[1].caja);
    // Sent straight to the widget, so the test depends on neither the real pointer nor the tooltip
    // delay.
    QHelpEvent ayuda(QEvent::ToolTip, c.center().toPoint(), w.mapToGlobal(c.center().toPoint()));
    QApplication::sendEvent(&w, &ayuda);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Borrar actual"));
    // The tooltip is shared by the whole application, and its text would otherwise still be there
    // for the next test.
    QToolTip::hideText();
}

TEST(PinturaBarra, ActualizarBotonesReleeLaFuente) {
    EntornoBarra entorno;
    UtilVur w;
    // Written after the widget was built, so only a new read of the ini file can bring this font
    // in.
    entorno.ini(QStringLiteral("[JUAN_DEFAULTFont]\nFont=Verdana\n"));
    w.ActualizarBotones();
    EXPECT_EQ(w.Modelo().CaptionFontName(), QStringLiteral("Verdana"));
}

}  // namespace
