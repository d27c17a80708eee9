/*
 * Loads property bags into the toolbar model and checks what its getters then return, and saves
 * models back into bags to check what was stored. The load rules are a table: each row becomes one
 * run that fills a bag, reads it into a new model and compares six getters. The later tests cover
 * what is taken from the ini file instead of the bag, a full save and reload, and the bags of two
 * host windows. The last one exercises the bag's typed reads and writes with no model involved.
 */
#include <gtest/gtest.h>

#include "BarraPrueba.h"
#include "PersistenciaBarra.h"
#include "Rutas.h"

namespace {

using Entradas = std::vector<std::pair<const char*, BolsaPropiedades::Valor>>;

// Writes with no default argument. The three-argument form used in ValoresTipados drops a value
// equal to its default, so a test that needs an entry to be present should build its bag here.
BolsaPropiedades bolsa(const Entradas& entradas) {
    BolsaPropiedades b;
    for (const auto& [clave, valor] : entradas) b.Escribir(QString::fromLatin1(clave), valor);
    return b;
}

struct CasoCarga {
    const char* nombre;
    Entradas entradas;
    // Expected ItemGap, TopOffset, ItemHeight and IconSize after the load. These are model units,
    // 15 to a pixel: an IconSize of 480 goes with an IconPx of 32.
    float gap, arriba, alto, tamano;
    int px;
    const char* grupo;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CasoCarga& c, std::ostream* os) { *os << c.nombre; }

// The "vacia" row gives the load defaults, and every other row changes only what its entries
// touch. ButtonGap and SeparacionBotones win over ItemGap, TopOffset over TopBotones, IconPx over
// IconSize and groupbreakaftertag over GroupBreakTag. Icon size and pixels move together: 630 / 15
// = 42, and 20 pixels give 20 * 15 = 300. A zero TamanoIcono reads as 42 pixels, not as the 32 of
// an empty bag.
const CasoCarga kCasos[] = {
    {"vacia", {}, 0, 10, 520, 480, 32, ""},
    {"item_gap_45", {{"ItemGap", 45.0f}}, 45, 10, 520, 480, 32, ""},
    {"item_gap_30_es_cero", {{"ItemGap", 30.0f}}, 0, 10, 520, 480, 32, ""},
    {"button_gap_30", {{"ButtonGap", 30.0f}, {"ItemGap", 45.0f}}, 30, 10, 520, 480, 32, ""},
    {"button_gap_limite", {{"ButtonGap", -400.0f}}, -300, 10, 520, 480, 32, ""},
    {"separacion_botones", {{"SeparacionBotones", 60.0f}, {"ItemGap", 45.0f}}, 60, 10, 520, 480, 32, ""},
    {"top_botones", {{"TopBotones", 50.0f}}, 0, 50, 520, 480, 32, ""},
    {"top_offset_gana", {{"TopBotones", 50.0f}, {"TopOffset", 70.0f}}, 0, 70, 520, 480, 32, ""},
    {"alto_sin_limite", {{"ItemHeight", 300.0f}}, 0, 10, 300, 480, 32, ""},
    {"icon_size_630", {{"IconSize", 630.0f}}, 0, 10, 520, 630, 42, ""},
    {"tamano_icono_cero", {{"TamanoIcono", qint16(0)}}, 0, 10, 520, 630, 42, ""},
    {"icon_px_gana_al_tamano", {{"IconSize", 630.0f}, {"IconPx", qint16(20)}}, 0, 10, 520, 300, 20, ""},
    {"grupo", {{"GroupBreakTag", QString(" grabar ")}}, 0, 10, 520, 480, 32, "GRABAR"},
    {"grupo_despues_gana", {{"GroupBreakTag", QString("x")}, {"groupbreakaftertag", QString("cerrar")}},
     0, 10, 520, 480, 32, "CERRAR"},
    // An entry of a type that cannot be read as asked reads as its default.
    {"tipo_equivocado", {{"ItemHeight", QString("600")}, {"TopOffset", true}}, 0, 10, 520, 480, 32, ""},
};

class CargaBarra : public ::testing::TestWithParam<CasoCarga> {};

TEST_P(CargaBarra, ReglasDeLectura) {
    // Declared before the model, so it is still alive when the model is destroyed.
    EntornoBarra entorno;
    VistaContadora vista;
    ModeloUtilVur m(&vista);
    m.LeerPropiedades(bolsa(GetParam().entradas));
    EXPECT_EQ(m.ItemGap(), GetParam().gap);
    EXPECT_EQ(m.TopOffset(), GetParam().arriba);
    EXPECT_EQ(m.ItemHeight(), GetParam().alto);
    EXPECT_EQ(m.IconSize(), GetParam().tamano);
    EXPECT_EQ(m.IconPx(), GetParam().px);
    EXPECT_EQ(m.GroupBreakAfterTag(), QString::fromLatin1(GetParam().grupo));
    // A load changes properties without notifying the view, even where the values differ from the
    // defaults.
    EXPECT_TRUE(vista.avisos.isEmpty());
}

// The row's nombre becomes the test's suffix, and gtest needs those to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Casos, CargaBarra, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(PersistenciaBarra, BolsaVaciaDaElControlDeSiempre) {
    EntornoBarra entorno;
    entorno.ini(QStringLiteral("[JUANStyles]\nStyles=3\n"));
    VistaContadora vista;
    ModeloUtilVur m(&vista);
    // Building the model may already have laid it out, so the counter restarts here and the count
    // below belongs to the load alone.
    vista.disposiciones = 0;
    m.LeerPropiedades(BolsaPropiedades());
    EXPECT_EQ(m.ItemCount(), 19);
    // The configured number is one lower than the theme: Styles=3 selects theme 4.
    EXPECT_EQ(m.Estilo(), 4);
    EXPECT_TRUE(m.ShowCaptions());
    EXPECT_TRUE(m.AutoOrientacion());
    EXPECT_TRUE(m.ImpresoraCheckable());
    EXPECT_FALSE(m.CompartirCheckable());
    EXPECT_TRUE(m.ItemVisible(QStringLiteral("CERRAR")));
    EXPECT_FALSE(m.ItemVisible(QStringLiteral("PLANILLA")));
    // One layout at the end of the reading, one after the icons.
    EXPECT_EQ(vista.disposiciones, 2);
    // A depth of zero shows that each update block opened during the load was closed again; one
    // left open would show as a higher depth.
    EXPECT_EQ(m.UpdateDepth(), 0);
}

// The bag holds values that conflict with the ini file, and the ini file wins for all three:
// Styles=0 gives theme 1 with its own back colour, and the folder comes from PathSistema.
TEST(PersistenciaBarra, EstiloColoresYCarpetaNoSeLeen) {
    EntornoBarra entorno;
    entorno.ini(QStringLiteral("[JUANStyles]\nStyles=0\n[VexaGestion]\nPathSistema=/srv/vexa\\\n"));
    ModeloUtilVur m;
    m.LeerPropiedades(bolsa({{"Estilo", qint16(4)},
                             {"NormalBackColor", qint32(RGBVb(1, 2, 3))},
                             {"ImageFolder", QString("/otra/")}}));
    EXPECT_EQ(m.Estilo(), 1);
    EXPECT_EQ(m.NormalBackColor(), RGBVb(96, 138, 204));
    // The configured path already ends in a separator, a backslash, so it is kept and no slash is
    // added before img_menu.
    EXPECT_EQ(m.ImageFolder(), QStringLiteral("/srv/vexa\\img_menu/"));
}

TEST(PersistenciaBarra, CarpetaDeImagenesPorDefecto) {
    EntornoBarra entorno;
    // A path made only of blanks counts as not set, which leads to the data folder.
    entorno.ini(QStringLiteral("[VexaGestion]\nPathSistema=  \n"));
    ModeloUtilVur m;
    m.LeerPropiedades(BolsaPropiedades());
    EXPECT_EQ(m.ImageFolder(), CarpetaDatos() + QStringLiteral("/img_menu/"));
    // The same model loads again after the ini file has changed, so the path has to be looked up
    // on each load. This path has no final separator and gets a slash.
    entorno.ini(QStringLiteral("[VexaGestion]\nPathSistema=/srv/vexa\n"));
    m.LeerPropiedades(BolsaPropiedades());
    EXPECT_EQ(m.ImageFolder(), QStringLiteral("/srv/vexa/img_menu/"));
}

TEST(PersistenciaBarra, BarraLateralYMarcas) {
    EntornoBarra entorno;
    ModeloUtilVur m;
    m.LeerPropiedades(bolsa({{"EstiloVSCode", true},
                             {"ShowCaptions", false},
                             {"ImpresoraCheckable", false},
                             {"ImpresoraChecked", true},
                             {"ContextUserName", QString("ana")}}));
    EXPECT_TRUE(m.EstiloVSCode());
    EXPECT_EQ(m.NormalBackColor(), RGBVb(52, 52, 52));
    // The bag has no ItemHeight; the 600 comes with EstiloVSCode, as the back colour does.
    EXPECT_EQ(m.ItemHeight(), 600.0f);
    EXPECT_FALSE(m.ImpresoraCheckable());
    // Loading keeps the mark although the item is not checkable. Setting the same property through
    // setPropiedad in test_utilvur.cpp reads back false.
    EXPECT_TRUE(m.ImpresoraChecked());  // stored as read
    EXPECT_EQ(m.ContextUserName(), QStringLiteral("ana"));
}

TEST(PersistenciaBarra, GrabarYLeerDeVuelta) {
    EntornoBarra entorno;
    ModeloUtilVur m;
    m.IniciarNuevo();
    BolsaPropiedades nueva;
    m.GrabarPropiedades(nueva);
    // A new control (style 0 configured: theme 1) differs from the save
    // defaults in its icon size, its style and colours and the 46 per-tag
    // entries.
    EXPECT_FALSE(nueva.Contiene(QStringLiteral("ItemHeight")));
    // Values equal to their save default are left out of the bag, so a missing entry means
    // "default" and not "unknown".
    EXPECT_FALSE(nueva.Contiene(QStringLiteral("ItemGap")));
    EXPECT_TRUE(nueva.Contiene(QStringLiteral("IconSize")));
    EXPECT_EQ(nueva.LeerEntero16(QStringLiteral("TamanoIcono"), 0), 42);
    // That is 54 entries. A new saved property changes this sum if a new control's value for it
    // differs from the save default.
    EXPECT_EQ(nueva.Cantidad(), 3 + 2 + 3 + 46);

    m.setItemHeight(600);
    m.setItemGap(-20);
    m.setTopOffset(90);
    m.SetItemEnabled(QStringLiteral("GRABAR"), false);
    m.SetItemVisible(QStringLiteral("PLANILLA"), true);
    // A second, empty bag, so that nothing from the first save can satisfy the checks below.
    BolsaPropiedades b;
    m.GrabarPropiedades(b);
    EXPECT_EQ(b.LeerSimple(QStringLiteral("itemheight"), 0), 600.0f);
    // The gap set through setItemGap is also saved under this second name. Negative gaps are kept
    // as they are.
    EXPECT_EQ(b.LeerSimple(QStringLiteral("SeparacionBotones"), 0), -20.0f);
    // Passes only when the entry reads true. The default given is the opposite of the expected
    // value, here and in the next check, so a missing entry would fail.
    EXPECT_FALSE(b.LeerBool(QStringLiteral("consultarenabled"), false) == false);
    EXPECT_FALSE(b.LeerBool(QStringLiteral("CajaEnabled"), true));

    // A fresh model, so the bag is the only way the changed values can reach it.
    ModeloUtilVur otra;
    otra.LeerPropiedades(b);
    EXPECT_EQ(otra.ItemHeight(), 600.0f);
    EXPECT_EQ(otra.ItemGap(), -20.0f);
    EXPECT_EQ(otra.TopOffset(), 90.0f);
    EXPECT_FALSE(otra.ItemEnabled(QStringLiteral("GRABAR")));
    EXPECT_TRUE(otra.ItemVisible(QStringLiteral("PLANILLA")));
}

TEST(PersistenciaBarra, CajaEnabledNoTieneItem) {
    EntornoBarra entorno;
    ModeloUtilVur m;
    m.LeerPropiedades(bolsa({{"CajaEnabled", true}, {"NUEVOVISIBLE", false}}));
    EXPECT_FALSE(m.ItemVisible(QStringLiteral("NUEVO")));
    BolsaPropiedades b;
    m.GrabarPropiedades(b);
    // The true that was loaded does not survive: the entry is saved as false whatever was read,
    // because no item holds it. The default of true proves that the entry is really written.
    EXPECT_FALSE(b.LeerBool(QStringLiteral("CajaEnabled"), true));
}

TEST(PersistenciaBarra, BolsasDeLosAnfitriones) {
    // Both bags are built before the first EntornoBarra of the loop exists, while each pass gets
    // its own environment and model.
    for (const BolsaPropiedades& guardada : {BolsaBarraEnvio(), BolsaBarraEditorAsientos()}) {
        EntornoBarra entorno;
        ModeloUtilVur m;
        m.LeerPropiedades(guardada);
        EXPECT_EQ(m.ItemHeight(), 600.0f);
        EXPECT_EQ(m.IconPx(), 42);
        EXPECT_EQ(m.IconSize(), 630.0f);
        EXPECT_EQ(m.ItemCount(), 19);
        QStringList visibles;
        for (int i = 0; i < m.ItemCount(); ++i) {
            if (m.Item(i).Visible) visibles << m.Item(i).Tag;
            EXPECT_TRUE(m.Item(i).Enabled);
        }
        // Tags are collected by index, so this checks the order of the visible items as well as
        // which they are.
        EXPECT_EQ(visibles, QStringList({"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"}));
        BolsaPropiedades b;
        m.GrabarPropiedades(b);
        EXPECT_EQ(b.LeerSimple(QStringLiteral("ItemHeight"), 0), 600.0f);
        EXPECT_FALSE(b.LeerBool(QStringLiteral("CausEnabled"), true));
    }
}

TEST(BolsaPropiedades, ValoresTipados) {
    BolsaPropiedades b;
    // The third argument is the default. A value equal to it is not stored, and it also removes an
    // entry stored earlier under that name in any letter case.
    b.Escribir(QStringLiteral("Alto"), 520.0f, 520.0f);
    EXPECT_FALSE(b.Contiene(QStringLiteral("alto")));
    b.Escribir(QStringLiteral("Alto"), 600.0f, 520.0f);
    EXPECT_EQ(b.LeerSimple(QStringLiteral("ALTO"), 0), 600.0f);
    b.Escribir(QStringLiteral("alto"), 520.0f, 520.0f);  // back to the default: the entry goes
    EXPECT_FALSE(b.Contiene(QStringLiteral("Alto")));
    b.Escribir(QStringLiteral("Px"), qint32(70000));
    // 70000 does not fit in 16 bits, whose highest value is 32767, so the caller's default of 5
    // comes back and not a truncated number.
    EXPECT_EQ(b.LeerEntero16(QStringLiteral("Px"), 5), 5);
    EXPECT_EQ(b.LeerEntero32(QStringLiteral("Px"), 5), 70000);
    b.Escribir(QStringLiteral("Medio"), 42.5f);
    EXPECT_EQ(b.LeerEntero16(QStringLiteral("Medio"), 0), 42);
    EXPECT_EQ(b.LeerTexto(QStringLiteral("Medio"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(b.LeerBool(QStringLiteral("Medio"), true), true);
}

}  // namespace
