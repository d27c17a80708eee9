#include <gtest/gtest.h>

#include <QImage>

#include "BarraPrueba.h"
#include "DisposicionUtilVur.h"

namespace {

// Every character 100 twips wide (150 in the larger font), "Ag" 200 high.
MedidorTexto medidorFijo() {
    MedidorTexto m;
    m.ancho = [](const QString& t, bool grande) { return float(t.size()) * (grande ? 150.0f : 100.0f); };
    m.altoAg = 200;
    return m;
}

struct Barra {
    EntornoBarra entorno;
    ModeloUtilVur m;
    Barra() { m.IniciarNuevo(); }
    // Only the five items asked for, in this order.
    void cinco() {
        m.ClearItems();
        for (const char* t : {"NUEVO", "GRABAR", "CERRAR", "X1", "X2"}) m.AddItem(QLatin1String(t), QLatin1String(t), {});
    }
    Disposicion calcular(float ancho, float alto, float caja0 = 840) {
        return DisposicionUtilVur::Calcular(m, ancho, alto, caja0, medidorFijo());
    }
};

struct CasoPaso {
    float alto;
    int visibles;
    float gap;
    float paso;
};

TEST(DisposicionBarra, PasoVertical) {
    const CasoPaso casos[] = {
        {6000, 5, 0, 940}, {4000, 5, 0, 920}, {6000, 5, 100, 1040}, {1000, 1, 0, 940}, {900, 5, 0, 920},
    };
    for (const CasoPaso& c : casos) {
        Barra b;
        b.cinco();
        for (int i = c.visibles; i < 5; ++i) b.m.SetItemVisible(b.m.Item(i).Tag, false);
        b.m.setItemGap(c.gap);
        const Disposicion d = b.calcular(800, c.alto);
        EXPECT_FALSE(d.horizontal);
        EXPECT_FLOAT_EQ(d.paso, c.paso) << c.alto << " " << c.visibles;
        EXPECT_EQ(d.items[0].caja, QRectF(120, 90, 840, 520));
        if (c.visibles > 1) EXPECT_FLOAT_EQ(float(d.items[1].caja.top()), 90 + c.paso);
    }
}

TEST(DisposicionBarra, SinCaptionsElPasoEsElAlto) {
    Barra b;
    b.cinco();
    b.m.setShowCaptions(false);
    EXPECT_FLOAT_EQ(b.calcular(1500, 6000).paso, 520);
}

TEST(DisposicionBarra, FilaYBanda) {
    Barra b;
    b.cinco();
    Disposicion d = b.calcular(6000, 900);
    EXPECT_TRUE(d.horizontal);
    EXPECT_EQ(d.items[0].caja, QRectF(120, -50, 840, 520));
    EXPECT_EQ(d.items[1].caja.left(), 120 + 960);
    EXPECT_FALSE(d.hayBanda);
    d = b.calcular(3000, 3000);  // square: a row
    EXPECT_TRUE(d.horizontal);
    EXPECT_TRUE(d.hayBanda);
    EXPECT_EQ(d.banda, QRectF(0, 975, 3000, 2025));
    d = b.calcular(1500, 6000);
    EXPECT_EQ(d.banda, QRectF(1020, 0, 480, 6000));
    d = b.calcular(1020, 6000);
    EXPECT_FALSE(d.hayBanda);
    // Orientation fixed by the host.
    b.m.setHorizontal(false);
    EXPECT_FALSE(b.calcular(6000, 900).horizontal);
}

TEST(DisposicionBarra, SeparacionDeGrupo) {
    Barra b;
    b.cinco();
    b.m.setGroupGap(200);
    b.m.setGroupBreakAfterTag(QStringLiteral("grabar "));
    const Disposicion d = b.calcular(1500, 6000);
    EXPECT_FLOAT_EQ(float(d.items[1].caja.top() - d.items[0].caja.top()), 940);
    EXPECT_FLOAT_EQ(float(d.items[2].caja.top() - d.items[1].caja.top()), 1140);
    EXPECT_FLOAT_EQ(float(d.items[3].caja.top() - d.items[2].caja.top()), 940);
    b.m.setGroupBreakAfterTag(QString());
    EXPECT_FLOAT_EQ(float(b.calcular(1500, 6000).items[2].caja.top()), 90 + 2 * 940);
}

TEST(DisposicionBarra, PartesDeUnItem) {
    Barra b;
    b.cinco();
    b.m.SetItemAttention(QStringLiteral("NUEVO"), true, -1);
    b.m.SetItemBadge(QStringLiteral("GRABAR"), 3);
    b.m.SetItemVisible(QStringLiteral("CERRAR"), false);
    const Disposicion d = b.calcular(1500, 6000);
    const PartesItem& nuevo = d.items[0];
    // Without icon the caption covers the box, wrapping.
    EXPECT_EQ(nuevo.texto, nuevo.caja);
    EXPECT_TRUE(nuevo.ajuste);
    EXPECT_TRUE(nuevo.textoVisible);
    EXPECT_EQ(nuevo.insignia, QRectF(120 + 840 - 210, 90 + 60, 180, 180));
    EXPECT_FALSE(nuevo.insigniaVisible);
    EXPECT_EQ(nuevo.barra, QRectF(40, 90, 60, 520));
    EXPECT_EQ(d.items[1].insignia, QRectF(120 + 840 - 315, 90 + 940 + 75, 240, 225));
    EXPECT_TRUE(d.items[1].insigniaVisible);
    EXPECT_FALSE(d.items[2].enUso);
    EXPECT_FALSE(d.items[18].enUso);
    EXPECT_FLOAT_EQ(float(d.items[3].caja.top()), 90 + 2 * 940);
}

TEST(DisposicionBarra, CaptionDebajoDelIcono) {
    Barra b;
    QImage png(8, 8, QImage::Format_ARGB32);
    png.fill(Qt::red);
    png.save(b.entorno.carpeta() + QStringLiteral("/modulo/GRABAR.png"));
    b.cinco();
    ASSERT_TRUE(b.m.Item(1).HasIcon);
    Disposicion d = b.calcular(1500, 6000);
    const PartesItem& g = d.items[1];
    EXPECT_EQ(g.texto, QRectF(120, 1030 + 520 + 10, 840, 400));
    EXPECT_FALSE(g.ajuste);
    EXPECT_TRUE(g.textoVisible);
    EXPECT_EQ(g.barra.height(), 520 + 10 + 400);
    b.m.setShowCaptions(false);
    EXPECT_FALSE(b.calcular(1500, 6000).items[1].textoVisible);
    EXPECT_TRUE(b.calcular(1500, 6000).items[0].textoVisible);
}

TEST(DisposicionBarra, CaptionsAjustados) {
    const MedidorTexto m = medidorFijo();
    EXPECT_EQ(DisposicionUtilVur::FitCaption(QStringLiteral(" Grabar "), 600, false, m), QStringLiteral("Grabar"));
    EXPECT_EQ(DisposicionUtilVur::FitCaption(QStringLiteral("Consultar"), 600, false, m), QStringLiteral("Con..."));
    EXPECT_EQ(DisposicionUtilVur::FitCaption(QStringLiteral("Consultar"), 600, true, m), QStringLiteral("C..."));
    EXPECT_EQ(DisposicionUtilVur::FitCaption(QStringLiteral("Consultar"), 100, false, m), QStringLiteral("..."));
    EXPECT_EQ(DisposicionUtilVur::FitCaption(QStringLiteral("a\r\nb"), 600, false, m), QStringLiteral("a  b"));
    EXPECT_EQ(DisposicionUtilVur::FitCaption(QStringLiteral("   "), 600, false, m), QString());
    // Blanks become non-breaking in the placed caption.
    Barra b;
    b.m.ClearItems();
    b.m.AddItem(QStringLiteral("A"), QStringLiteral("a b c"), {});
    EXPECT_EQ(b.calcular(1500, 6000).items[0].caption, QStringLiteral("a\u00A0b\u00A0c"));
}

TEST(DisposicionBarra, SoloTitulos) {
    Barra b;
    b.cinco();
    b.m.setSoloTitulo(true);
    Disposicion d = b.calcular(3000, 2000);
    ASSERT_TRUE(d.soloTitulo);
    // Rows of half the item height (260), tabs at least 780 wide.
    EXPECT_EQ(d.items[0].caja, QRectF(90, 45, 1170, 260));
    EXPECT_FALSE(d.items[0].cajaVisible);
    EXPECT_EQ(d.items[1].caja.left(), 90 + 1170 + 90);
    EXPECT_EQ(d.items[2].caja, QRectF(90, 45 + 260 + 30, 1320, 260));
    EXPECT_EQ(d.anchoCaja0, 1170);
    b.m.setItemHeight(1000);
    EXPECT_EQ(b.calcular(3000, 2000).items[2].caja.top(), 45 + 420 + 30);
    // A caption wider than the control is cut to fit.
    b.m.ClearItems();
    b.m.AddItem(QStringLiteral("L"), QString(40, QLatin1Char('x')), {});
    d = b.calcular(700, 2000);
    EXPECT_EQ(d.items[0].caja.width(), 690 - 90);
    EXPECT_TRUE(d.items[0].caption.endsWith(QStringLiteral("...")));
    // The next normal layout keeps the width box 0 got.
    b.m.setSoloTitulo(false);
    EXPECT_EQ(b.calcular(1500, 6000, d.anchoCaja0).items[0].caja.width(), 600);
}

}  // namespace

// Without icon files a row's captions sit inside their boxes: a long one
// widens its box (and pushes the next) instead of being cut, and a check box
// leaves it room.
TEST(DisposicionBarra, UnaFilaSinIconosMuestraLosCaptionsEnteros) {
    Barra b;
    b.m.ClearItems();
    b.m.AddItem(QStringLiteral("X1"), QStringLiteral("Consultar"), {});
    b.m.AddItem(QStringLiteral("X2"), QStringLiteral("Ok"), {});
    b.m.AddItem(QStringLiteral("X3"), QStringLiteral("Whatsapp"), {}, true);
    const Disposicion d = b.calcular(9000, 900);
    ASSERT_TRUE(d.horizontal);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(d.items[size_t(i)].caption.endsWith(QStringLiteral("...")))
            << d.items[size_t(i)].caption.toStdString();
        if (i > 0) EXPECT_GE(d.items[size_t(i)].caja.left(), d.items[size_t(i - 1)].caja.right() + 120);
    }
    EXPECT_EQ(d.items[1].caja.width(), 840);  // a short caption keeps the common width
    EXPECT_GE(d.items[2].caja.width(), 8 * 150 + 2 * 244);
}
