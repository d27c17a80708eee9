/*
 * Checks the styling pass by building real widgets, running AplicarEstiloLiviano on their window
 * and reading colours, fonts and frames back from the widgets themselves. The style number, font
 * and size reach the pass through the INI file of an IniSuitePrueba, so a test writes its entries
 * before it calls the pass. The current style number outlives a single pass; the fixture sets it
 * to 0 on construction and again on destruction, which keeps one test from feeding the next.
 * Further tests call the helpers under the pass directly: INI reading, colour blending, button
 * roles, the tab search and font substitution.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "EstiloLiviano.h"
#include "FuentesSustitutas.h"
#include "UiPrueba.h"

namespace {

// The nine colours of each palette, transcribed from the style table.
struct PaletaEsperada {
    // The number as it stands in the Styles entry. The table jumps from 4 to 7.
    int estilo;
    // Held in the order C1 to C9, so c[i] is colour C(i+1): window back, fixed cells, entry back,
    // text, frame caption, button face, button text, grid lines, fixed cell lines. The tests index
    // by position, so a swapped pair here would check the wrong role.
    const char* c[9];
};

const PaletaEsperada kPaletas[] = {
    {0, {"#EFF5FA", "#D6E4F0", "#FFFFFF", "#22303E", "#4E5E6E", "#D8E5F2", "#1C2C3C", "#D2DEEA", "#B8CADA"}},
    {1, {"#CDD0D3", "#B8BCC0", "#F2F3F4", "#000000", "#141414", "#DADCDE", "#000000", "#C6CACE", "#AAB0B6"}},
    {2, {"#F2F1E1", "#DCDAC8", "#FFFFF4", "#3A382E", "#5F5C4C", "#E0DDCD", "#36342A", "#D4D0BC", "#BCB8A4"}},
    {3, {"#EEEEF4", "#DEDEE8", "#FFFFFF", "#30303E", "#565668", "#DCDCE8", "#2A2A38", "#D2D2DE", "#BCBCCE"}},
    {4, {"#EBECEE", "#DADCDE", "#FFFFFF", "#2A2C2E", "#585A5C", "#DADDE0", "#242628", "#D2D4D6", "#BCC0C4"}},
    {7, {"#F4F5F7", "#E8EBEF", "#FFFFFF", "#262A2E", "#565A60", "#E0E5EA", "#22262A", "#D6DBE0", "#BEC6CE"}},
};

// A window with one control of every styled kind.
struct VentanaCompleta {
    // Held by value and the owner of the controls: the layouts make them its descendants, so they
    // are deleted with it and the raw pointers below are valid only as long as this struct lives.
    QWidget ventana;
    QLabel* etiqueta;
    QGroupBox* marco;
    QCheckBox* casilla;
    QRadioButton* opcion;
    QLineEdit* texto;
    QComboBox* combo;
    QListWidget* lista;
    QTreeWidget* vistaLista;
    QTableWidget* grilla;
    QTabWidget* solapas;
    QPushButton* comun;
    QPushButton* aceptar;
    QPushButton* cancelar;

    VentanaCompleta() {
        auto* l = new QVBoxLayout(&ventana);
        etiqueta = new QLabel("Caja:");
        marco = new QGroupBox("Opciones");
        auto* lm = new QVBoxLayout(marco);
        // These two sit inside the frame, so they are styled only if the pass goes down through
        // nested containers. They are left out of the list further down because adding them to the
        // outer layout would take them out of the frame.
        casilla = new QCheckBox("Ver todas");
        opcion = new QRadioButton("Detalle");
        lm->addWidget(casilla);
        lm->addWidget(opcion);
        texto = new QLineEdit;
        combo = new QComboBox;
        lista = new QListWidget;
        vistaLista = new QTreeWidget;
        grilla = new QTableWidget(2, 2);
        solapas = new QTabWidget;
        solapas->addTab(new QWidget, "Uno");
        comun = new QPushButton("Imprimir");
        aceptar = new QPushButton("&Aceptar");
        cancelar = new QPushButton("&Cancelar");
        for (QWidget* w : std::initializer_list<QWidget*>{etiqueta, marco, texto, combo, lista, vistaLista, grilla,
                                                          solapas, comun, aceptar, cancelar})
            l->addWidget(w);
    }
};

// Runs one full window through each palette. Style, font and size come from a fresh INI file on
// every turn, and the expected colours come from kPaletas, not from the palette tables of the code
// under test.
TEST(EstiloLiviano, EachPaletteColoursAStyledWindowAsTheTableGivesIt) {
    for (const auto& p : kPaletas) {
        SCOPED_TRACE(p.estilo);
        IniSuitePrueba ini;
        ini.estilo(QString::number(p.estilo), "Arial", "10");
        VentanaCompleta v;
        AplicarEstiloLiviano(&v.ventana);

        // C7 is left out because the flat pass does not use it: there the button text is black or
        // white according to the darkness of the face. C7 is checked further down, on the window
        // styled without the flat pass.
        const QRgb c1 = Hex(p.c[0]), c2 = Hex(p.c[1]), c3 = Hex(p.c[2]), c4 = Hex(p.c[3]), c5 = Hex(p.c[4]),
                   c6 = Hex(p.c[5]), c8 = Hex(p.c[7]), c9 = Hex(p.c[8]);
        EXPECT_EQ(EstiloLivianoActual(), p.estilo);
        EXPECT_EQ(Color(&v.ventana, QPalette::Window), c1);
        EXPECT_EQ(Color(v.etiqueta, QPalette::WindowText), c4);
        EXPECT_FALSE(v.etiqueta->autoFillBackground());
        EXPECT_EQ(Color(v.marco, QPalette::Window), c1);
        EXPECT_EQ(Color(v.marco, QPalette::WindowText), c5);
        EXPECT_EQ(Color(v.casilla, QPalette::Window), c1);
        EXPECT_EQ(Color(v.casilla, QPalette::WindowText), c4);
        EXPECT_EQ(Color(v.opcion, QPalette::Window), c1);
        EXPECT_EQ(Color(v.opcion, QPalette::WindowText), c4);
        for (QWidget* entrada : std::initializer_list<QWidget*>{v.texto, v.combo, v.lista, v.vistaLista, v.grilla}) {
            SCOPED_TRACE(entrada->metaObject()->className());
            EXPECT_EQ(Color(entrada, QPalette::Base), c3);
            EXPECT_EQ(Color(entrada, QPalette::Text), c4);
        }
        EXPECT_EQ(Color(v.grilla->horizontalHeader(), QPalette::Button), c2);
        EXPECT_EQ(Color(v.grilla->horizontalHeader(), QPalette::ButtonText), c4);
        EXPECT_EQ(Color(v.grilla->verticalHeader(), QPalette::Button), c2);
        // The grid's line colours are looked for in its style sheet, as C8 for the grid lines and
        // C9 for a one pixel solid border. QColor::name() gives lower case "#rrggbb", so the sheet
        // must spell them that way too.
        EXPECT_TRUE(v.grilla->styleSheet().contains("gridline-color: " + QColor(c8).name()));
        EXPECT_TRUE(v.grilla->styleSheet().contains("1px solid " + QColor(c9).name()));
        // A tab control is the exception to C1: its back is the system's button face, whatever the
        // style, while its text still follows C4.
        EXPECT_EQ(Color(v.solapas, QPalette::Window), QGuiApplication::palette().color(QPalette::Button).rgb());
        EXPECT_EQ(Color(v.solapas, QPalette::WindowText), c4);

        // Flat pass: ordinary buttons wear C6, accept and cancel buttons C6
        // blended 55 % towards green and red, with text readable on them.
        EXPECT_EQ(Color(v.comun, QPalette::Button), c6);
        // Worked for style 4: C6 #DADDE0 is (218, 221, 224) and the green is (46, 160, 67). Red
        // gives 218 - 0.55 * 172 = 123.4, green 221 - 0.55 * 61 = 187.45 and blue 224 - 0.55 * 157
        // = 137.65, which round to (123, 187, 138).
        EXPECT_EQ(Color(v.aceptar, QPalette::Button), MezclarColor(c6, Hex("#2EA043"), 0.55f));
        EXPECT_EQ(Color(v.cancelar, QPalette::Button), MezclarColor(c6, Hex("#C43939"), 0.55f));
        for (QPushButton* b : {v.comun, v.aceptar, v.cancelar}) {
            const QRgb cara = Color(b, QPalette::Button);
            EXPECT_EQ(Color(b, QPalette::ButtonText), EsColorOscuro(cara) ? Hex("#FFFFFF") : Hex("#000000"));
        }

        // Non-flat pass: button text C7.
        QWidget noPlana;
        auto* boton = new QPushButton("Imprimir", &noPlana);
        // The same INI file is still in force, so this second window gets the same style number
        // and differs only in the flat argument.
        AplicarEstiloLiviano(&noPlana, false);
        EXPECT_EQ(Color(boton, QPalette::ButtonText), Hex(p.c[6]));

        // The configured font, drawn with its installed twin, on every kind.
        for (QWidget* w : std::initializer_list<QWidget*>{v.etiqueta, v.marco, v.casilla, v.opcion, v.texto, v.combo,
                                                          v.lista, v.vistaLista, v.grilla, v.solapas, v.comun}) {
            SCOPED_TRACE(w->metaObject()->className());
            EXPECT_EQ(w->font().family(), "Liberation Sans");
            EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 10.0);
        }
    }
}

// Shows how the Styles text becomes a number and what each number selects. Text without a leading
// number counts as 0, "3abc" as 3, and a missing file as 4. An unlisted number such as -3 is kept
// as the current style, yet it paints with the window colour of style 7 and gives toolbar theme 2.
// Styles 0 to 4 give theme style + 1.
TEST(EstiloLiviano, StyleNumberFromTheIniPicksPaletteAndToolbarTheme) {
    struct Caso {
        const char* styles;  // nullptr: no INI file at all
        int estilo;
        const char* fondo;
        int tema;
    } casos[] = {
        {nullptr, 4, "#EBECEE", 5},  {"abc", 0, "#EFF5FA", 1}, {"7", 7, "#F4F5F7", 2},   {"-3", -3, "#F4F5F7", 2},
        {"1", 1, "#CDD0D3", 2},      {"2", 2, "#F2F1E1", 3},   {"3", 3, "#EEEEF4", 4},   {" 2.5 ", 2, "#F2F1E1", 3},
        {"3abc", 3, "#EEEEF4", 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.styles ? c.styles : "(no file)");
        IniSuitePrueba ini;
        // Without this call the INI path names a file that does not exist. The fixture has set the
        // current style to 0, so the 4 expected in that case can only come from the pass.
        if (c.styles) ini.estilo(c.styles);
        QWidget ventana;
        auto* barra = new BarraDePrueba(&ventana);
        AplicarEstiloLiviano(&ventana);
        EXPECT_EQ(EstiloLivianoActual(), c.estilo);
        EXPECT_EQ(Color(&ventana, QPalette::Window), Hex(c.fondo));
        // Compares the whole record, so order and number of calls count: the theme is set first,
        // the colour style follows with the same number, and neither is repeated.
        EXPECT_EQ(barra->llamadas,
                  QStringList({QString("Theme=%1").arg(c.tema), QString("ApplyColorStyle(%1)").arg(c.tema)}));
    }
}

TEST(EstiloLiviano, NoIniGivesSegoeUiNinePointsDrawnWithItsSubstitute) {
    IniSuitePrueba ini;
    QWidget ventana;
    auto* l = new QLabel("x", &ventana);
    // Starts from another family and size, so that both must change for the checks below to hold.
    l->setFont(FuenteDisenio("Times New Roman", 11));
    AplicarEstiloLiviano(&ventana);
    EXPECT_EQ(l->font().family(), FamiliaInstalada("Segoe UI"));
    EXPECT_EQ(l->font().family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 9.0);
}

TEST(EstiloLiviano, IniSectionsAndKeysMatchWithoutRegardToCaseAndOnlyForTheUserAndDatabase) {
    IniSuitePrueba ini("Juan", "prueba");
    // Two sections are decoys: one belongs to another user and asks for style 3, the other has a
    // space in its name and asks for size 7. Both stand before the right section of their kind, so
    // a loose match on names would pick them up first. The blanks around the font name and the
    // size must be trimmed.
    ini.escribir(
        "[PEDRO_PRUEBAStyles]\nStyles=3\n"
        "[juan_pruebafont]\nfont=  Courier New  \n"
        "[Juan_Prueba fontsize]\nFontSize=7\n"
        "[JUAN_PRUEBAFONTSIZE]\nFONTSIZE= 11 \n"
        "[juan_PRUEBAstyles]\nSTYLES=2\n");
    // Calls the reader on its own, with the names in the case the caller has them. The size comes
    // back as text, and the style is optional, so it must be checked before it is dereferenced.
    const ValoresEstiloIni v = LeerValoresEstilo(ini.ruta(), "Juan", "prueba");
    EXPECT_EQ(v.fuente, "Courier New");
    EXPECT_EQ(v.tamano, "11");
    ASSERT_TRUE(v.estilo.has_value());
    EXPECT_EQ(*v.estilo, 2);

    QWidget ventana;
    auto* t = new QLineEdit(&ventana);
    AplicarEstiloLiviano(&ventana);
    EXPECT_EQ(t->font().family(), "Liberation Mono");
    EXPECT_DOUBLE_EQ(t->font().pointSizeF(), 11.0);
    EXPECT_EQ(Color(t, QPalette::Base), Hex("#FFFFF4"));  // style 2
}

TEST(EstiloLiviano, OverrideReplacesStyleAndOutOfRangeTextKeepsThePreviousOne) {
    IniSuitePrueba ini;
    ini.estilo("3");
    QWidget a;
    // The third argument wins over the 3 in the INI file and also becomes the current style. 0 is
    // a real style here and must not be taken as "no override".
    AplicarEstiloLiviano(&a, true, 0);
    EXPECT_EQ(EstiloLivianoActual(), 0);
    EXPECT_EQ(Color(&a, QPalette::Window), Hex("#EFF5FA"));

    ini.estilo("2");
    QWidget b;
    AplicarEstiloLiviano(&b);
    EXPECT_EQ(EstiloLivianoActual(), 2);

    // Beyond 16 bits: the number of the last pass stays.
    ini.estilo("40000");
    // The pass on b is needed first: it leaves 2 as the current style, and 40000 exceeds the 32767
    // a signed 16-bit number can hold. The result is then neither the fixture's 0 nor the 4 of a
    // missing file, so only keeping the previous number satisfies the checks.
    QWidget c;
    AplicarEstiloLiviano(&c);
    EXPECT_EQ(EstiloLivianoActual(), 2);
    EXPECT_EQ(Color(&c, QPalette::Window), Hex("#F2F1E1"));
}

// The configured size replaces the designed one at 11 and 12 points, but a 14 point label keeps
// both its size and its family. Bold survives the change. The Marlett button is left alone, since
// its letters are drawn as symbols and another family would show a plain "r".
TEST(EstiloLiviano, FontStepKeepsAttributesAndSkipsLargeAndSymbolFonts) {
    IniSuitePrueba ini;
    ini.estilo("4", "Tahoma", "8");
    QWidget ventana;
    auto* doce = new QLabel("a", &ventana);
    doce->setFont(FuenteDisenio("MS Sans Serif", 12, true));
    auto* catorce = new QLabel("b", &ventana);
    catorce->setFont(FuenteDisenio("MS Sans Serif", 14, true));
    auto* simbolo = new QPushButton("r", &ventana);
    simbolo->setFont(QFont("Marlett", 10));
    auto* total = new QLabel("123,45", &ventana);
    total->setObjectName("LblTotal");
    QPalette p = total->palette();
    p.setColor(QPalette::WindowText, QColor(200, 0, 0));
    total->setPalette(p);
    total->setFont(FuenteDisenio("Arial", 11));

    AplicarEstiloLiviano(&ventana);
    EXPECT_EQ(doce->font().family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(doce->font().pointSizeF(), 8.0);
    EXPECT_TRUE(doce->font().bold());
    EXPECT_DOUBLE_EQ(catorce->font().pointSizeF(), 14.0);
    EXPECT_EQ(catorce->font().family(), FamiliaInstalada("MS Sans Serif"));
    EXPECT_EQ(simbolo->font().family(), "Marlett");
    EXPECT_DOUBLE_EQ(simbolo->font().pointSizeF(), 10.0);
    // A label of its own colours keeps them but takes the font.
    EXPECT_EQ(Color(total, QPalette::WindowText), qRgb(200, 0, 0));
    EXPECT_DOUBLE_EQ(total->font().pointSizeF(), 8.0);
}

TEST(EstiloLiviano, WhiteTextLabelsStayReadable) {
    IniSuitePrueba ini;
    QWidget ventana;
    // Builds a label with white text; opaca tells whether it paints its own back. On a transparent
    // label the colour in fondo is not drawn, so it says nothing about what lies behind the text.
    auto blanca = [&](bool opaca, QColor fondo) {
        auto* l = new QLabel("x", &ventana);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::Window, fondo);
        l->setPalette(p);
        l->setAutoFillBackground(opaca);
        return l;
    };
    QLabel* sobreOscuro = blanca(true, QColor(20, 40, 90));
    QLabel* sobreClaro = blanca(true, QColor(250, 250, 200));
    QLabel* transparente = blanca(false, QColor(250, 250, 200));
    AplicarEstiloLiviano(&ventana);
    EXPECT_EQ(Color(sobreOscuro, QPalette::WindowText), Hex("#FFFFFF"));
    EXPECT_EQ(Color(sobreClaro, QPalette::WindowText), Hex("#000000"));
    // White text with no back of its own could vanish on a light window, so the pass gives the
    // label an opaque black back and leaves the text white. The opaque labels keep white on the
    // dark back and turn to black on the light one.
    EXPECT_EQ(Color(transparente, QPalette::Window), Hex("#000000"));
    EXPECT_TRUE(transparente->autoFillBackground());
    EXPECT_EQ(Color(transparente, QPalette::WindowText), Hex("#FFFFFF"));
}

TEST(EstiloLiviano, TextBoxOfItsOwnWhiteKeepsColoursButStillGoesFlat) {
    IniSuitePrueba ini;
    // Style 2 matters here: its entry colour is #FFFFF4, so a box that kept its own pure white can
    // be told from a restyled one. With style 0, whose entry colour is #FFFFFF, the two would look
    // alike.
    ini.estilo("2");
    QWidget ventana;
    auto* blanca = new QLineEdit(&ventana);
    QPalette p = blanca->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, QColor(0, 0, 200));
    blanca->setPalette(p);
    blanca->setFrame(false);
    auto* sistema = new QLineEdit(&ventana);  // the platform's window colour
    AplicarEstiloLiviano(&ventana);
    EXPECT_EQ(Color(blanca, QPalette::Base), Hex("#FFFFFF"));
    EXPECT_EQ(Color(blanca, QPalette::Text), qRgb(0, 0, 200));
    EXPECT_TRUE(blanca->hasFrame());
    EXPECT_EQ(Color(sistema, QPalette::Base), Hex("#FFFFF4"));
    EXPECT_EQ(Color(sistema, QPalette::Text), Hex("#3A382E"));
}

// The button's face is noted before the pass and the text box starts without a frame, so any flat
// step that leaked into this mode would show as a changed face or a frame.
TEST(EstiloLiviano, NonFlatPassOnlyColoursButtonText) {
    IniSuitePrueba ini;
    ini.estilo("0");
    QWidget ventana;
    auto* b = new QPushButton("&Aceptar", &ventana);
    const QRgb caraAntes = Color(b, QPalette::Button);
    auto* t = new QLineEdit(&ventana);
    t->setFrame(false);
    AplicarEstiloLiviano(&ventana, false);
    EXPECT_EQ(Color(b, QPalette::ButtonText), Hex("#1C2C3C"));
    EXPECT_EQ(Color(b, QPalette::Button), caraAntes);
    EXPECT_FALSE(t->hasFrame());
}

// TipoBoton gives 2 for cancel, 1 for accept and 0 for an ordinary button. The cancel mark beats
// the caption, as "Aceptar" marked as cancel gives 2; being the default button makes "Imprimir" an
// accept button. Among captions, accept words win over cancel words: "Grabar y Salir" gives 1
// although "Salir" alone gives 2.
TEST(EstiloLiviano, ButtonRoles) {
    QWidget ventana;
    struct Caso {
        const char* texto;
        bool cancelar;
        bool defecto;
        int tipo;
    } casos[] = {
        {"Aceptar", true, false, 2},         {"Imprimir", false, true, 1},  {"&Grabar y Volver", false, false, 1},
        {"Descargar", false, false, 1},      {"&Conectar", false, false, 1}, {"Confirmar", false, false, 1},
        {"Guardar", false, false, 1},        {"Salir", false, false, 2},    {"&Cerrar", false, false, 2},
        {"Borrar", false, false, 2},         {"Eliminar", false, false, 2}, {"&Cancelar", false, false, 2},
        {"Imprimir", false, false, 0},       {"Grabar y Salir", false, false, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        auto* b = new QPushButton(c.texto, &ventana);
        if (c.cancelar) EstablecerBotonCancelar(b);
        b->setDefault(c.defecto);
        EXPECT_EQ(TipoBoton(b), c.tipo);
    }
    QDialogButtonBox caja(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Replaces the stock caption, so the word Cancel cannot be what marks this button.
    caja.button(QDialogButtonBox::Cancel)->setText("Volver");
    EXPECT_EQ(TipoBoton(caja.button(QDialogButtonBox::Cancel)), 2);
}

TEST(EstiloLiviano, CancelButtonIsPressedByEscape) {
    QWidget ventana;
    auto* b = new QPushButton("Volver", &ventana);
    EstablecerBotonCancelar(b);
    int pulsado = 0;
    QObject::connect(b, &QPushButton::clicked, [&] { ++pulsado; });
    auto* atajo = b->findChild<QShortcut*>();
    ASSERT_NE(atajo, nullptr);
    EXPECT_EQ(atajo->key(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(atajo->context(), Qt::WindowShortcut);
    ventana.show();
    // Emitting the signal by hand tests what the shortcut does, without depending on window focus
    // or key delivery. The second emission, after the button is disabled, must leave the count at
    // 1.
    emit atajo->activated();
    EXPECT_EQ(pulsado, 1);
    b->setEnabled(false);
    emit atajo->activated();
    EXPECT_EQ(pulsado, 1);
}

// Esc while a list of the window is dropped down (a box's list, a
// completer's) closes that list only; with nothing dropped down it presses
// the cancel button. The keys go as the window system hands them over: to
// the window that has the keyboard.
TEST(EstiloLiviano, EscOnADroppedDownListClosesItAndPressesNothing) {
    QWidget ventana;
    auto* lista = new QComboBox(&ventana);
    lista->addItems({"SQLite", "SQL Server"});
    auto* texto = new QLineEdit(&ventana);
    texto->move(0, 40);
    auto* completador = new QCompleter(QStringList{"CAJERO1", "CAJERO2"}, texto);
    texto->setCompleter(completador);
    auto* b = new QPushButton("Cancelar", &ventana);
    b->move(0, 80);
    EstablecerBotonCancelar(b);
    int pulsado = 0;
    QObject::connect(b, &QPushButton::clicked, [&] { ++pulsado; });
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    struct Caso {
        const char* nombre;
        std::function<void()> abrir;
    };
    const Caso casos[] = {
        {"lista de la caja", [&] { lista->showPopup(); }},
        {"completador", [&] {
             // The completer opens only for typed text in the focused box; "CAJ" is a prefix of
             // both entries, so its list has something to show.
             texto->setFocus();
             QTest::keyClicks(texto, "CAJ");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.abrir();
        QCoreApplication::processEvents();
        // Stops here if no list opened: Esc would then reach the window itself and press the
        // button, and the failure would point to the wrong cause.
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(pulsado, 0);
    }
    // With both lists closed, the same key must now press the button once. This also proves that
    // the zero counts above came from the open lists and not from a shortcut that does not work.
    QApplication::setActiveWindow(&ventana);
    lista->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), ventana.windowHandle());
    QTest::keyClick(ventana.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(pulsado, 1);
}

TEST(EstiloLiviano, ControlsOnATabContainerTakeTheSystemButtonFace) {
    IniSuitePrueba ini;
    ini.estilo("0");
    QWidget ventana;
    auto* solapas = new QTabWidget(&ventana);
    auto* pagina = new QWidget;
    solapas->addTab(pagina, "Datos");
    // Three containers deep: tab, frame, frame.
    auto* m1 = new QGroupBox(pagina);
    auto* m2 = new QGroupBox(m1);
    auto* adentro = new QCheckBox("a", m2);
    // Containers stacked 14 and 15 frames high on the page: the tab is the
    // 15th and the 16th container up.
    auto apilar = [&](int n) {
        // The plain widget at the bottom and the tab page do not count as containers; the group
        // boxes and the tab do. The search gives up after the 15th, so 14 boxes still find the tab
        // and 15 do not.
        QWidget* padre = new QWidget(pagina);
        for (int i = 0; i < n; ++i) padre = new QGroupBox(padre);
        return new QCheckBox("b", padre);
    };
    QCheckBox* decimoquinto = apilar(14);
    QCheckBox* decimosexto = apilar(15);
    auto* marcoEnSolapa = new QGroupBox(pagina);
    auto* afuera = new QCheckBox("c", &ventana);

    EXPECT_TRUE(EstaEnSSTab(adentro));
    EXPECT_TRUE(EstaEnSSTab(decimoquinto));
    EXPECT_FALSE(EstaEnSSTab(decimosexto));
    EXPECT_FALSE(EstaEnSSTab(afuera));

    AplicarEstiloLiviano(&ventana);
    const QRgb caraSistema = QGuiApplication::palette().color(QPalette::Button).rgb();
    EXPECT_EQ(Color(adentro, QPalette::Window), caraSistema);
    EXPECT_EQ(Color(marcoEnSolapa, QPalette::Window), caraSistema);
    // Lies on the tab page all the same, but is beyond the reach of the search, so it gets the
    // window colour C1 of style 0 like a control outside the tab.
    EXPECT_EQ(Color(decimosexto, QPalette::Window), Hex("#EFF5FA"));
    EXPECT_EQ(Color(afuera, QPalette::Window), Hex("#EFF5FA"));
}

TEST(EstiloLiviano, HostedToolbarsGetTheThemeOfTheStyleWherever) {
    IniSuitePrueba ini;
    ini.estilo("2");
    QWidget ventana;
    auto* marco = new QGroupBox(&ventana);
    // Placed inside a frame, so the pass has to find toolbars at depth and not just among the
    // window's direct children.
    auto* barra = new BarraDePrueba(marco);
    auto* interior = new QLabel("parte de la barra", barra);
    QPalette p = interior->palette();
    p.setColor(QPalette::WindowText, QColor(1, 2, 3));
    interior->setPalette(p);
    AplicarEstiloLiviano(&ventana);
    EXPECT_EQ(barra->llamadas, QStringList({"Theme=3", "ApplyColorStyle(3)"}));
    EXPECT_EQ(barra->Theme(), 3);
    // The toolbar's own parts are its business.
    EXPECT_EQ(Color(interior, QPalette::WindowText), qRgb(1, 2, 3));
}

TEST(EstiloLiviano, MdiWindowGetsOnlyItsBackAndToolbarsWithTheDarkVariantOfStyleOne) {
    IniSuitePrueba ini;
    ini.estilo("1");
    QWidget ventana;
    // The object name is what singles this window out; with any ordinary name, style 1 would give
    // the back #CDD0D3 and the label would be restyled.
    ventana.setObjectName("frmMdi");
    auto* l = new QLabel("x", &ventana);
    const QRgb antes = Color(l, QPalette::WindowText);
    auto* barra = new BarraDePrueba(&ventana);
    AplicarEstiloLiviano(&ventana);
    EXPECT_EQ(Color(&ventana, QPalette::Window), Hex("#26282A"));
    EXPECT_EQ(Color(l, QPalette::WindowText), antes);
    EXPECT_EQ(barra->llamadas, QStringList({"Theme=2", "ApplyColorStyle(2)"}));

    const PaletaLiviana& o = PaletaOscuraEstilo1();
    const QRgb esperados[9] = {Hex("#26282A"), Hex("#34363A"), Hex("#2F3236"), Hex("#EEEEEE"), Hex("#BEC2C6"),
                               Hex("#404348"), Hex("#F5F5F5"), Hex("#464A50"), Hex("#585C62")};
    // Must follow the same C1 to C9 order as esperados, since the two arrays are compared by
    // index.
    const QRgb reales[9] = {o.fondoVentana, o.fondoCeldaFija, o.fondoEntrada, o.texto, o.tituloMarco,
                            o.caraBoton, o.textoBoton, o.lineasGrilla, o.lineasCeldaFija};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(reales[i], esperados[i]) << "C" << i + 1;
    // Its accept face is dark and takes white text.
    const QRgb cara = MezclarColor(o.caraBoton, kAcentoAceptar, 0.55f);
    // From C6 #404348, which is (64, 67, 72): 64 - 0.55 * 18 = 54.1, 67 + 0.55 * 93 = 118.15 and
    // 72 - 0.55 * 5 = 69.25.
    EXPECT_EQ(cara, qRgb(54, 118, 69));
    EXPECT_TRUE(EsColorOscuro(cara));
}

TEST(EstiloLiviano, BlendDarknessAndThemeTables) {
    const QRgb c6 = Hex("#DADDE0");
    EXPECT_EQ(MezclarColor(c6, kAcentoAceptar, 0.55f), qRgb(123, 187, 138));
    EXPECT_EQ(MezclarColor(c6, kAcentoCancelar, 0.55f), qRgb(206, 131, 132));
    EXPECT_FALSE(EsColorOscuro(qRgb(123, 187, 138)));
    EXPECT_FALSE(EsColorOscuro(qRgb(206, 131, 132)));
    EXPECT_EQ(MezclarColor(qRgb(0, 0, 0), qRgb(255, 255, 255), 0.0f), qRgb(0, 0, 0));
    EXPECT_EQ(MezclarColor(qRgb(0, 0, 0), qRgb(255, 255, 255), 1.0f), qRgb(255, 255, 255));
    // Halves go to the even neighbour: 1 + 0.5 * (2 - 1) = 1.5 -> 2; 2.5 -> 2.
    EXPECT_EQ(MezclarColor(qRgb(1, 2, 0), qRgb(2, 3, 0), 0.5f), qRgb(2, 2, 0));
    // Luma threshold 140: 139 dark, 140 not.
    EXPECT_TRUE(EsColorOscuro(qRgb(139, 139, 139)));
    EXPECT_FALSE(EsColorOscuro(qRgb(140, 140, 140)));

    // Any style outside 0 to 4 falls back to theme 2, negative numbers included.
    const std::pair<int, int> temas[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 2}, {-1, 2}, {99, 2}};
    for (auto [estilo, tema] : temas) EXPECT_EQ(TemaBarraSegunEstilo(estilo), tema) << estilo;
}

TEST(EstiloLiviano, LetsPendingEventsRunBeforeStyling) {
    IniSuitePrueba ini;
    ini.estilo("0");
    QWidget ventana;
    ventana.setObjectName("FrmConsola");
    QWidget splash;
    splash.setObjectName("frmSplash");
    auto* version = new QLabel(&splash);
    version->setObjectName("lblVersion");
    version->hide();
    QRgb vistoPorElManejador = 0;
    bool corrio = false;
    // The test runs no event loop of its own before the checks, so this handler can only run from
    // inside the pass. The colour it records shows that the window was not yet painted at that
    // moment.
    QTimer::singleShot(0, [&] {
        corrio = true;
        vistoPorElManejador = Color(&ventana, QPalette::Window);
    });
    AplicarEstiloLiviano(&ventana);
    EXPECT_TRUE(corrio);
    EXPECT_NE(vistoPorElManejador, Hex("#EFF5FA"));
    // The splash is neither the styled window nor a child of it, so the pass has to find it by
    // itself among the application's windows.
    EXPECT_EQ(splash.windowTitle(), "VEXA GESTION - Aplicando estilo liviano...");
    EXPECT_EQ(version->text(), "Aplicando estilo liviano...");
    // Uses isHidden() because the splash is not shown: isVisible() would be false for the label
    // even after the pass had called show() on it.
    EXPECT_FALSE(version->isHidden());
}

TEST(FuentesSustitutas, DesignedNamesMapToInstalledFamilies) {
    const std::pair<const char*, const char*> casos[] = {
        {"Arial", "Liberation Sans"},          {"ARIAL ", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
        {"Segoe UI", "Liberation Sans"},       {"MS Sans Serif", "Liberation Sans"},
        {"Verdana", "DejaVu Sans"},            {"Marlett", "Marlett"},
        {"Liberation Sans", "Liberation Sans"},
    };
    // Case and trailing blanks do not matter, as "ARIAL " shows. Marlett has no substitute and
    // comes back unchanged, and so does a name that is already an installed family.
    for (auto [disenio, instalada] : casos) EXPECT_EQ(FamiliaInstalada(disenio), instalada) << disenio;
    const QFont f = FuenteDisenio("Courier New", 12, true);
    EXPECT_EQ(f.family(), "Liberation Mono");
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 12.0);
    EXPECT_TRUE(f.bold());
}

}  // namespace
