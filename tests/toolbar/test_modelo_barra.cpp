#include <gtest/gtest.h>

#include "BarraPrueba.h"

namespace {

// A toolbar started as a new control, with its view counting requests.
struct Barra {
    EntornoBarra entorno;
    VistaContadora vista;
    ModeloUtilVur m{&vista};
    Barra() { m.IniciarNuevo(); }
    QStringList visibles() const {
        QStringList t;
        for (int i = 0; i < m.ItemCount(); ++i)
            if (m.Item(i).Visible) t << m.Item(i).Tag;
        return t;
    }
};

TEST(ModeloBarra, ConjuntoPorDefecto) {
    Barra b;
    EXPECT_EQ(b.m.ItemCount(), 19);
    EXPECT_EQ(b.m.ItemCapacity(), 18);
    EXPECT_EQ(b.visibles(), QStringList({"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"}));
    EXPECT_EQ(b.m.FindItem(QStringLiteral(" cajero ")), 11);
    EXPECT_EQ(b.m.Item(11).Caption, QStringLiteral("Caja"));
    EXPECT_EQ(b.m.Item(14).ToolTip, QStringLiteral("Procesar con inteligencia artificial"));
    EXPECT_EQ(b.m.ActiveIndex(), -1);
    // CAJA has a default index but no item carries it.
    EXPECT_EQ(b.m.FindItem(QStringLiteral("CAJA")), -1);
    b.m.SetItemEnabled(QStringLiteral("CAJA"), false);
    EXPECT_FALSE(b.m.ItemEnabled(QStringLiteral("CAJA")));
}

TEST(ModeloBarra, ElVigesimoItemAgrandaElDeposito) {
    Barra b;
    b.m.SetItemBadge(QStringLiteral("AJUSTES"), 7);
    EXPECT_TRUE(b.m.AddItem(QStringLiteral("EXTRA"), QStringLiteral("Extra"), QString()));
    EXPECT_EQ(b.m.ItemCount(), 20);
    EXPECT_EQ(b.m.ItemCapacity() + 1, 38);
    EXPECT_EQ(b.m.Item(18).BadgeCount, 7);
    EXPECT_EQ(b.m.Item(18).Tag, QStringLiteral("AJUSTES"));
    for (int k = 0; k < 19; ++k) b.m.AddItem(QStringLiteral("X%1").arg(k), QStringLiteral("x"), QString());
    EXPECT_EQ(b.m.ItemCapacity(), 75);
}

TEST(ModeloBarra, AgregarPorEtiqueta) {
    Barra b;
    b.m.ClearItems();
    EXPECT_TRUE(b.m.AddItem(QStringLiteral("GRABAR"), QStringLiteral("Grabar"), QStringLiteral("  ")));
    EXPECT_EQ(b.m.Item(0).ToolTip, QStringLiteral("Grabar"));
    b.m.SetItemEnabled(QStringLiteral("grabar"), false);
    b.m.SetItemVisible(QStringLiteral("grabar"), false);
    EXPECT_TRUE(b.m.AddItem(QStringLiteral("  grabar "), QStringLiteral("Guardar"), QStringLiteral("Guardar todo")));
    EXPECT_EQ(b.m.ItemCount(), 1);
    EXPECT_EQ(b.m.Item(0).Tag, QStringLiteral("grabar"));
    EXPECT_EQ(b.m.FindItem(QStringLiteral("GRABAR")), 0);
    EXPECT_TRUE(b.m.ItemVisible(QStringLiteral("GRABAR")));
    EXPECT_FALSE(b.m.ItemEnabled(QStringLiteral("GRABAR")));
    // The separator the send window asks for is refused.
    EXPECT_FALSE(b.m.AddItem(QStringLiteral(" "), QStringLiteral("|"), QString()));
    EXPECT_EQ(b.m.ItemCount(), 1);
}

TEST(ModeloBarra, IndicadoresYMarcas) {
    Barra b;
    b.m.SetItemBadge(QStringLiteral("nuevo"), -4);
    EXPECT_EQ(b.m.Item(0).BadgeCount, 0);
    b.m.SetItemAttention(QStringLiteral("NUEVO"), true, -1);
    EXPECT_TRUE(b.m.ItemAviso(QStringLiteral("nuevo")));
    EXPECT_EQ(b.m.Item(0).AttentionColor, RGBVb(220, 64, 64));
    b.m.SetItemAviso(QStringLiteral("NUEVO"), true, RGBVb(1, 2, 3));
    EXPECT_EQ(b.m.Item(0).AttentionColor, RGBVb(1, 2, 3));
    EXPECT_FALSE(b.m.ItemAttention(QStringLiteral("NADA")));
    // A refresh is a request for the one item; a hidden one is not painted.
    b.vista.refrescados.clear();
    b.m.SetItemBadge(QStringLiteral("NUEVO"), 150);
    b.m.SetItemBadge(QStringLiteral("PLANILLA"), 1);
    EXPECT_EQ(b.vista.refrescados, QList<int>({0}));
}

TEST(ModeloBarra, ActivoYHoverSeLimpian) {
    Barra b;
    b.m.SetActive(QStringLiteral("GRABAR"));
    EXPECT_EQ(b.m.ActiveIndex(), 6);
    b.m.SetActive(QStringLiteral("PLANILLA"));  // hidden
    EXPECT_EQ(b.m.ActiveIndex(), 6);
    const int antes = b.vista.disposiciones;
    b.m.SetItemVisible(QStringLiteral("GRABAR"), false);
    EXPECT_EQ(b.m.ActiveIndex(), -1);
    EXPECT_EQ(b.vista.disposiciones, antes + 1);
    b.m.SetItemVisible(QStringLiteral("GRABAR"), false);
    EXPECT_EQ(b.vista.disposiciones, antes + 1);
    b.m.SetActive(QStringLiteral("CERRAR"));
    b.m.PerderFoco();
    EXPECT_EQ(b.m.ActiveIndex(), -1);
}

TEST(ModeloBarra, LasMarcasDeImpresoraYCompartirSonDelControl) {
    Barra b;
    EXPECT_TRUE(b.m.ImpresoraCheckable());
    b.m.SetItemChecked(QStringLiteral("IMPRESORA"), true);
    EXPECT_TRUE(b.m.ItemChecked(QStringLiteral("impresora")));
    b.m.ClearItems();
    EXPECT_TRUE(b.m.ImpresoraChecked());
    b.m.AddItem(QStringLiteral("impresora"), QStringLiteral("Imprimir"), QString(), false);
    EXPECT_FALSE(b.m.ImpresoraCheckable());
    EXPECT_FALSE(b.m.ImpresoraChecked());
    b.m.ClearItems();
    b.m.AddItem(QStringLiteral("IMPRESORA"), QStringLiteral("Imprimir"), QString());
    EXPECT_FALSE(b.m.ItemCheckable(QStringLiteral("IMPRESORA")));
    b.m.AddItem(QStringLiteral("PDF"), QStringLiteral("PDF"), QString(), true);
    b.m.SetItemChecked(QStringLiteral("PDF"), true);
    EXPECT_TRUE(b.m.ItemChecked(QStringLiteral("pdf")));
    b.m.SetItemCheckable(QStringLiteral("PDF"), false);
    EXPECT_FALSE(b.m.ItemChecked(QStringLiteral("pdf")));
    b.m.SetItemChecked(QStringLiteral("PDF"), true);
    EXPECT_FALSE(b.m.ItemChecked(QStringLiteral("pdf")));
}

TEST(ModeloBarra, TresBeginUpdateDanUnaDisposicion) {
    Barra b;
    b.vista.disposiciones = 0;
    b.m.BeginUpdate();
    b.m.BeginUpdate();
    b.m.BeginUpdate();
    b.m.LayoutItems();
    b.m.SetItemVisible(QStringLiteral("PLANILLA"), true);
    b.m.EndUpdate();
    b.m.LayoutItems();
    b.m.EndUpdate();
    EXPECT_EQ(b.vista.disposiciones, 0);
    b.m.EndUpdate();
    EXPECT_EQ(b.vista.disposiciones, 1);
    b.m.EndUpdate();  // without BeginUpdate and nothing pending
    EXPECT_EQ(b.vista.disposiciones, 1);
}

TEST(ModeloBarra, ConjuntoDeReportesYCaptionsRecordados) {
    Barra b;
    b.m.SetActive(QStringLiteral("NUEVO"));
    b.m.LoadDefaultItemsReportes();
    ASSERT_EQ(b.m.ItemCount(), 5);
    EXPECT_EQ(b.visibles(), QStringList({"PANTALLA", "IMPRESORA", "CONSULTAR", "COMPARTIR", "CERRAR"}));
    EXPECT_EQ(b.m.ActiveIndex(), -1);
    EXPECT_EQ(b.m.HoverIndex(), -1);
    EXPECT_TRUE(b.m.Item(0).IconFile.isEmpty());

    b.m.LoadDefaultItems();
    QStringList captions;
    for (int i = 0; i < 6; ++i) captions << b.m.Item(i).Caption;
    EXPECT_EQ(captions, QStringList({"Pantalla", "Impresora", "Consultar", "Compartir", "Cerrar", "Cancelar"}));
    EXPECT_EQ(b.m.Item(0).Tag, QStringLiteral("NUEVO"));
    b.m.LoadDefaultItems();
    captions.clear();
    for (int i = 0; i < 5; ++i) captions << b.m.Item(i).Caption;
    EXPECT_EQ(captions, QStringList({"Nuevo", "Borrar", "Reporte", "Consultar", "Planilla"}));
}

TEST(ModeloBarra, ConjuntoDeMuestra) {
    Barra b;
    b.m.LoadVSCodeSample();
    EXPECT_EQ(b.visibles(), QStringList({"FILES", "SEARCH", "GIT", "RUN", "EXT", "AI"}));
    EXPECT_EQ(b.m.Item(2).Caption, QStringLiteral("Source"));
}

TEST(ModeloBarra, IndiceDeEtiqueta) {
    const std::pair<const char*, int> casos[] = {
        {"NUEVO", 0}, {" procesar con i.a. ", 14}, {"caja", 11},  {"CAMBIAR", 12}, {"Change", 12},
        {"AJUSTES", 18}, {"CAUS", -1},            {"", -1},      {"UNIDAD DE NEGOCIO", 12}, {"remito", 10},
    };
    for (const auto& [tag, indice] : casos) EXPECT_EQ(ModeloUtilVur::DefaultTagIndex(QString::fromLatin1(tag)), indice) << tag;
    EXPECT_TRUE(ModeloUtilVur::IsInitiallyVisibleTag(QStringLiteral("cerrar")));
    EXPECT_FALSE(ModeloUtilVur::IsInitiallyVisibleTag(QStringLiteral("PLANILLA")));
}

TEST(ModeloBarra, FuenteDeLosCaptions) {
    EntornoBarra entorno;
    qputenv("ZKR_DBNAME", "prueba");
    entorno.ini(QStringLiteral("[JUAN_PRUEBAFont]\nFont= Tahoma \n"));
    ModeloUtilVur m;
    EXPECT_EQ(m.CaptionFontName(), QStringLiteral("Tahoma"));
    entorno.ini(QStringLiteral("[JUAN_PRUEBAFont]\nFont=\n"));
    m.LoadCaptionFont();
    EXPECT_EQ(m.CaptionFontName(), QStringLiteral("Segoe UI"));
}

}  // namespace
