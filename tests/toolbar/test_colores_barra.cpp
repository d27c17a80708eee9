#include <gtest/gtest.h>

#include "BarraPrueba.h"

namespace {

struct CasoAjuste {
    ColorVb color;
    int delta;
    ColorVb esperado;
};

TEST(ColoresBarra, AjusteDeColor) {
    const CasoAjuste casos[] = {
        {RGBVb(250, 10, 128), 28, RGBVb(255, 38, 156)},
        {RGBVb(10, 10, 10), -16, RGBVb(0, 0, 0)},
        {RGBVb(122, 122, 122), -20, RGBVb(102, 102, 102)},
        {RGBVb(42, 42, 42), 28, RGBVb(70, 70, 70)},
        {RGBVb(0, 255, 128), 0, RGBVb(0, 255, 128)},
    };
    for (const CasoAjuste& c : casos) EXPECT_EQ(AdjustColor(c.color, c.delta), c.esperado) << c.color << " " << c.delta;
    EXPECT_EQ(ClampChannel(256), 255);
    EXPECT_EQ(ClampChannel(-1), 0);
    // Red in the low byte.
    EXPECT_EQ(RGBVb(52, 52, 52), 3421236);
    EXPECT_EQ(RGBVb(255, 255, 255), 16777215);
}

struct CasoEstilo {
    int pedido;
    int estilo;
    ColorVb normal, activo, barra, banda;
};

TEST(ColoresBarra, EstilosNumerados) {
    const CasoEstilo casos[] = {
        {1, 1, RGBVb(96, 138, 204), RGBVb(20, 78, 170), RGBVb(170, 205, 245), RGBVb(124, 166, 232)},
        {2, 2, RGBVb(42, 42, 42), RGBVb(59, 59, 59), RGBVb(204, 204, 204), RGBVb(70, 70, 70)},
        {3, 3, RGBVb(160, 155, 135), RGBVb(130, 125, 105), RGBVb(70, 70, 70), RGBVb(188, 183, 163)},
        {4, 4, RGBVb(135, 133, 150), RGBVb(105, 103, 125), RGBVb(35, 75, 150), RGBVb(163, 161, 178)},
        {5, 5, RGBVb(122, 122, 122), RGBVb(88, 88, 88), RGBVb(212, 212, 212), RGBVb(150, 150, 150)},
        {0, 2, RGBVb(42, 42, 42), RGBVb(59, 59, 59), RGBVb(204, 204, 204), RGBVb(70, 70, 70)},
        {6, 2, RGBVb(42, 42, 42), RGBVb(59, 59, 59), RGBVb(204, 204, 204), RGBVb(70, 70, 70)},
        {-3, 2, RGBVb(42, 42, 42), RGBVb(59, 59, 59), RGBVb(204, 204, 204), RGBVb(70, 70, 70)},
    };
    EntornoBarra entorno;
    VistaContadora vista;
    ModeloUtilVur m(&vista);
    for (const CasoEstilo& c : casos) {
        const int antes = vista.disposiciones;
        m.ApplyColorStyle(c.pedido);
        EXPECT_EQ(m.Estilo(), c.estilo);
        EXPECT_EQ(m.NormalBackColor(), c.normal);
        EXPECT_EQ(m.ActiveBackColor(), c.activo);
        EXPECT_EQ(m.ActiveBarColor(), c.barra);
        EXPECT_EQ(m.BandColor(), c.banda);
        EXPECT_FALSE(IsLightColor(c.normal));
        EXPECT_EQ(vista.disposiciones, antes + 1);
    }
}

TEST(ColoresBarra, ColoresEfectivosEnModoTitulo) {
    EntornoBarra entorno;
    ModeloUtilVur m;
    m.ApplyColorStyle(4);
    m.setNormalBackColor(RGBVb(255, 255, 255));
    EXPECT_EQ(m.EffectiveBackColor(), RGBVb(255, 255, 255));  // light colour outside title-only mode
    m.setSoloTitulo(true);
    EXPECT_EQ(m.EffectiveBackColor(), RGBVb(135, 133, 150));
    EXPECT_EQ(m.EffectiveActiveBackColor(), RGBVb(105, 103, 125));
    EXPECT_TRUE(IsLightColor(RGBVb(205, 205, 205)));
    EXPECT_FALSE(IsLightColor(RGBVb(204, 204, 204)));
}

TEST(ColoresBarra, BarraLateralOscura) {
    for (bool titulos : {false, true}) {
        EntornoBarra entorno;
        ModeloUtilVur m;
        m.ApplyColorStyle(3);
        m.setItemGap(100);
        m.AplicarEstiloVSCode(titulos, 32);
        EXPECT_TRUE(m.EstiloVSCode());
        EXPECT_EQ(m.IconPx(), 42);
        EXPECT_EQ(m.IconSize(), 630.0f);
        EXPECT_EQ(m.ItemHeight(), titulos ? 520.0f : 600.0f);
        EXPECT_EQ(m.ItemGap(), 0.0f);
        EXPECT_EQ(m.NormalBackColor(), RGBVb(52, 52, 52));
        EXPECT_EQ(m.BandColor(), RGBVb(80, 80, 80));
        EXPECT_EQ(m.Estilo(), 3);
        // A numbered style brings its colours back and keeps the sizes.
        m.ApplyColorStyle(1);
        EXPECT_EQ(m.NormalBackColor(), RGBVb(96, 138, 204));
        EXPECT_TRUE(m.EstiloVSCode());
        EXPECT_EQ(m.IconPx(), 42);
    }
}

TEST(ColoresBarra, EstiloVSCodeEnFalsoNoDeshaceNada) {
    EntornoBarra entorno;
    VistaContadora vista;
    ModeloUtilVur m(&vista);
    m.setShowCaptions(false);
    m.setEstiloVSCode(true);
    EXPECT_EQ(m.ItemHeight(), 600.0f);
    EXPECT_EQ(m.NormalBackColor(), RGBVb(52, 52, 52));
    m.setEstiloVSCode(false);
    EXPECT_FALSE(m.EstiloVSCode());
    EXPECT_EQ(m.ItemHeight(), 600.0f);
    EXPECT_EQ(m.NormalBackColor(), RGBVb(52, 52, 52));
    EXPECT_EQ(vista.avisos.back(), QStringLiteral("EstiloVSCode"));
}

TEST(ColoresBarra, ThemeAplicaElEstiloConfigurado) {
    EntornoBarra entorno;
    entorno.ini(QStringLiteral("[JUANStyles]\nStyles=2\n"));
    VistaContadora vista;
    ModeloUtilVur m(&vista);
    m.IniciarNuevo();
    EXPECT_EQ(m.Estilo(), 3);
    m.ApplyColorStyle(5);
    m.setTheme(1);
    EXPECT_EQ(m.Theme(), 3);
    EXPECT_EQ(m.NormalBackColor(), RGBVb(160, 155, 135));
    // The last-resort section answers for a user without sections of his own.
    m.setContextUserName(QStringLiteral(" otro "));
    EXPECT_EQ(m.ContextUserName(), QStringLiteral("otro"));
    EXPECT_EQ(m.Estilo(), 3);
    entorno.ini(QStringLiteral("[JUANStyles]\nStyles=2\n[OTRO_SUCURSALStyles]\nStyles=4\n"));
    m.setContextDbName(QStringLiteral("sucursal"));
    EXPECT_EQ(m.Estilo(), 5);
    EXPECT_EQ(vista.avisos.mid(vista.avisos.size() - 2), QStringList({"ContextUserName", "ContextDbName"}));
}

}  // namespace
