/*
 * Drives the popup menus held by a FrmMenus window through scripted choices instead of real
 * clicks. A test queues an entry name and index in guion, MostrarEmergente pops the menu up and
 * plays that choice, and the entry's click behaviour may store a word in PRespuesta or hide the
 * window. PRespuesta outlives the popup, so several tests make choices in sequence and check what
 * the earlier one left behind. The first test instead walks the menu trees and pins their counts,
 * names and initial states.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSet>

#include "Emergentes.h"
#include "FrmMenus.h"
#include "UiPrueba.h"

namespace {

using Click = FrmMenus::Click;

// Every control below a menu, depth first, in the menu's order.
void Recorrer(const QMenu* menu, QList<QAction*>& controles) {
    // A submenu's own action is appended before its contents, so submenu headers and separators
    // land in the list along with the commands.
    for (QAction* a : menu->actions()) {
        controles.append(a);
        if (a->menu()) Recorrer(a->menu(), controles);
    }
}

// Members are built in declaration order and destroyed in reverse, so the ini and the popup script
// exist before the menu window and outlive it. A fresh fixture per test also means visibility,
// tags and answers changed on menus do not leak into the next test.
struct MenusPrueba : ::testing::Test {
    IniSuitePrueba ini;
    GuionEmergentes guion;
    FrmMenus menus;

    // Pops the menu up and makes the choice (an empty name closes it).
    void Elegir(const QString& menu, const QString& entrada, int indice = 0) {
        // The choice has to be queued before the popup opens. A choice that could not be made
        // shows up in errores, so this helper fits just the choices expected to succeed.
        guion->elecciones.append({entrada, indice});
        MostrarEmergente(menus.Menu(menu));
        EXPECT_TRUE(guion->errores.isEmpty()) << guion->errores.join('\n').toStdString();
    }
};

TEST_F(MenusPrueba, HoldsTheMenusWithTheirCountsAndUniqueNames) {
    ASSERT_EQ(menus.Menus().size(), 37);
    int submenus = 0, separadores = 0, comandos = 0, sinClick = 0;
    QSet<QString> nombres;
    for (const QString& nombre : menus.Menus()) {
        // Menu names and control names share one set, so a control named like a menu already
        // visited fails too.
        nombres.insert(nombre);
        QList<QAction*> controles;
        Recorrer(menus.Menu(nombre), controles);
        for (QAction* a : controles) {
            EXPECT_FALSE(nombres.contains(a->objectName())) << a->objectName().toStdString();
            nombres.insert(a->objectName());
            EXPECT_EQ(menus.Control(a->objectName()), a);
            EXPECT_TRUE(FrmMenus::Etiqueta(a).isEmpty());
            EXPECT_TRUE(a->shortcut().isEmpty());
            // Qt reports a hidden entry disabled; none is disabled at design.
            if (a->isVisible()) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
            if (a->menu()) ++submenus;
            else if (a->isSeparator()) ++separadores;
            else {
                ++comandos;
                // Counts commands with no click behaviour; submenus and separators are left out of
                // this figure, so 12 of the 152 commands do nothing of their own.
                if (FrmMenus::ClickDe(a) == Click::Ninguno) ++sinClick;
            }
        }
    }
    EXPECT_EQ(submenus, 6);
    EXPECT_EQ(separadores, 58);
    EXPECT_EQ(comandos, 152);
    EXPECT_EQ(sinClick, 12);
    // 37 menus plus 6 submenus, 58 separators and 152 commands make 253, which holds just when no
    // name repeats, including between two menus.
    EXPECT_EQ(nombres.size(), 253);
    // Two names that differ by one underscore must reach different menus.
    EXPECT_NE(menus.Menu("MNU_EmergenteXV"), menus.Menu("MNU_Emergente_XV"));
}

TEST_F(MenusPrueba, LoadEmptiesTheAnswerAndTheSharedInstanceStaysLoaded) {
    EXPECT_EQ(menus.PRespuesta, "");
    FrmMenus& compartido = FrmMenus::Compartido();
    EXPECT_EQ(&compartido, &FrmMenus::Compartido());
    EXPECT_EQ(compartido.PRespuesta, "");
    EXPECT_FALSE(compartido.isVisible());
}

TEST_F(MenusPrueba, EditorMenuShowsDesignStatesAndStoresTheChosenKeyword) {
    QMenu* xv = menus.Menu("MNU_Emergente_XV");
    EXPECT_EQ(EntradasMostradas(xv), QStringList({"Ver Detalle", "-", "Cancelar"}));

    // Closed without a choice right after load: the answer stays empty.
    Elegir("MNU_Emergente_XV", "");
    EXPECT_EQ(menus.PRespuesta, "");

    // A hidden entry cannot be chosen.
    guion->elecciones.append({"MNU_Emergente_XV_VerAsiento", 0});
    // Queued by hand, not through Elegir, because an error is expected here. The list is cleared
    // afterwards, or the next Elegir would fail on this old entry.
    MostrarEmergente(xv);
    EXPECT_EQ(guion->errores.size(), 1);
    guion->errores.clear();
    EXPECT_EQ(menus.PRespuesta, "");

    menus.Control("MNU_Emergente_XV_VerAsiento")->setVisible(true);
    EXPECT_EQ(EntradasMostradas(xv), QStringList({"Ver Detalle", "Ver Asiento", "-", "Cancelar"}));
    Elegir("MNU_Emergente_XV", "MNU_Emergente_XV_VerAsiento");
    EXPECT_EQ(menus.PRespuesta, "VerAsiento");
    // Closing without a choice does not reset the answer, so a caller cannot tell it from choosing
    // the same entry again.
    Elegir("MNU_Emergente_XV", "");
    EXPECT_EQ(menus.PRespuesta, "VerAsiento");

    // This is a separator: once visible it splits Ver Detalle from Ver Asiento.
    menus.Control("MNU_Emergente_XV_acasad")->setVisible(true);
    EXPECT_EQ(EntradasMostradas(xv), QStringList({"Ver Detalle", "-", "Ver Asiento", "-", "Cancelar"}));

    Elegir("MNU_Emergente_XV", "MNU_Emergente_XV_VerDetalle");
    EXPECT_EQ(menus.PRespuesta, "VerDetalle");
    Elegir("MNU_Emergente_XV", "MNU_Emergente_XV_Cancelar");
    EXPECT_EQ(menus.PRespuesta, "");
    // Five calls to Elegir and the one direct popup: the refused choice and the closed menus count
    // as shown too.
    ASSERT_EQ(guion->mostrados.size(), 6);
    EXPECT_EQ(guion->mostrados.first().menu, "MNU_Emergente_XV");
}

// Each choice after the one before it, on one loaded window: the answer
// carries over and only a storing entry changes it.
TEST_F(MenusPrueba, ClickBehavioursFollowTheirRules) {
    struct Caso {
        const char* menu;
        const char* entrada;
        int indice;
        const char* respuesta;
        bool oculta;  // Salir ran
    };
    // Order matters, since an expected answer may come from an earlier row. Row 1 stores
    // Consultar, rows 2 and 3 leave it alone, and row 4 empties it. Cancel entries differ as well:
    // one keeps the answer, others empty it, and one stores NP_Cancelar.
    const Caso casos[] = {
        {"MNU_EmergenteII", "MNU_EmergenteII_Consultar", 0, "Consultar", true},
        {"MNU_EmergenteII", "MNU_EmergenteII_Cancelar", 0, "Consultar", true},
        {"mnu_EmergenteXXXI", "MNU_EmergenteXXXIRechazar", 0, "Consultar", false},
        {"mnu_Emergente", "MNU_Emergente_Cancelar", 0, "", true},
        {"MNU_EmergenteIII", "MNU_EmergenteIII_Tecnicos", 0, "(Tecnico)", true},
        {"MNU_EmergenteXIII", "Mnu_Campo", 0, "", false},
        {"MNU_EmergenteXV", "MNU_View_Icono", 0, "Iconos", false},
        {"MNU_EmergenteXIV", "MNU_EmergenteXIV_Red", 0, "Red", false},
        {"mnu_emergenteXXXII", "mnu_emergenteXXXII_Cancelar", 0, "NP_Cancelar", false},
        {"MNU_EmergenteV", "MNU_EmergenteV_seleccionar_todas", 0, "seleccionar_todas", false},
        {"MNU_EmergenteV", "MNU_EmergenteV_Cancelar", 0, "", false},
        {"mnuEmergenteConcBancarias", "mnuEmergenteConcBancarias_VerAsiento", 0, "VerAsiento", false},
        {"MNU_EMERGENTE_COMANDA_RESERVAS", "Mnu_AsignarMesa", 0, "AsignarMesa", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        // Shown again for every row, so isHidden tells what this choice did and not an earlier
        // one.
        menus.show();
        Elegir(c.menu, c.entrada, c.indice);
        EXPECT_EQ(menus.PRespuesta, c.respuesta);
        EXPECT_EQ(menus.isHidden(), c.oculta);
    }
}

TEST_F(MenusPrueba, CheckedEntriesStayCheckedWhenChosen) {
    QAction* aprobar = menus.Control("MNU_EmergenteVIAprobar");
    EXPECT_TRUE(aprobar->isChecked());
    // Qt flips a checkable action when it is triggered, so the mark must survive a first and a
    // repeated choice.
    for (int i = 0; i < 2; ++i) {
        Elegir("MNU_EmergenteVI", "MNU_EmergenteVIAprobar");
        EXPECT_EQ(menus.PRespuesta, "Aprobar");
        EXPECT_TRUE(aprobar->isChecked());
    }
    // A check mark a caller sets is not changed by choosing the entry.
    QAction* citar = menus.Control("MNU_EmergenteVI_CitarEvaluar");
    FrmMenus::EstablecerMarca(citar, true);
    Elegir("MNU_EmergenteVI", "MNU_EmergenteVI_CitarEvaluar");
    EXPECT_EQ(menus.PRespuesta, "CitarEvaluar");
    EXPECT_TRUE(citar->isChecked());
}

TEST_F(MenusPrueba, ArrayElementsStoreTheirTagOrTrimmedCaption) {
    QAction* tecnico = menus.Control("MNU_EmergenteIII_Tecnicos", 0);
    // With no tag the caption is the answer: outer spaces go, the double space inside stays.
    tecnico->setText("  Juan  Perez ");
    Elegir("MNU_EmergenteIII", "MNU_EmergenteIII_Tecnicos");
    EXPECT_EQ(menus.PRespuesta, "Juan  Perez");

    ASSERT_NE(menus.CargarElemento("MNU_Operador", 1, "Igual", "="), nullptr);
    ASSERT_NE(menus.CargarElemento("MNU_Operador", 2, "Distinto", "<>"), nullptr);
    // Index 2 is already loaded, so the call returns null and the caption stays Distinto. The next
    // call is refused as well, for a name that takes no further element.
    EXPECT_EQ(menus.CargarElemento("MNU_Operador", 2, "Otro", "x"), nullptr);
    EXPECT_EQ(menus.CargarElemento("MNU_EmergenteXIV_Red", 1, "No", "x"), nullptr);
    EXPECT_EQ(EntradasMostradas(menus.Menu("MNU_Operadores")), QStringList({"...", "Igual", "Distinto"}));
    Elegir("MNU_EmergenteXIII", "MNU_Operador", 2);
    EXPECT_EQ(menus.PRespuesta, "<>");
    // A tag wins over the caption, so element 0 now answers LIKE instead of its "..." text.
    FrmMenus::EstablecerEtiqueta(menus.Control("MNU_Operador", 0), "LIKE");
    Elegir("MNU_EmergenteXIII", "MNU_Operador", 0);
    EXPECT_EQ(menus.PRespuesta, "LIKE");
}

}  // namespace
