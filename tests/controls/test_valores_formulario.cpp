// Saved control values per window and user, on the demo database.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include "BusquedaCodigo.h"
#include "ModValoresFormulario.h"
#include "PruebaBusqueda.h"
#include "Twips.h"

namespace {

// A window with one control of each kind the save knows.
class Ventana : public QWidget {
public:
    Ventana() {
        setObjectName("FrmPrueba");
        setGeometry(twips::Rect(1500, 1200, 6000, 4500));
        nombre = caja("TxtNombre", "NOMBRE");
        clave = caja("TxtClave", "PASSWORD");
        clave->setEchoMode(QLineEdit::Password);
        codigo = caja("Txtfields", "Codigo");
        // Both "Txtfields" boxes share one object name; Index and DataField tell them apart.
        codigo->setProperty("Index", 0);
        tc = caja("Txtfields", "TC");
        tc->setProperty("Index", 1);
        marca = new QCheckBox(this);
        marca->setObjectName("ChkTodas");
        opcion = new QRadioButton(this);
        opcion->setObjectName("OptUno");
        combo = new QComboBox(this);
        combo->setObjectName("CmbTipo");
        combo->addItems({"A", "B", "C"});
        plantilla = new QComboBox(this);
        plantilla->setObjectName("CboPlantilla");
        plantilla->addItems({"A", "B", "C"});
        lista = new QListWidget(this);
        lista->setObjectName("LstItems");
        arbol = new QTreeWidget(this);
        arbol->setObjectName("ListView1");
        arbol->setHeaderLabels({"Cuenta", "Importe"});
        busqueda = new BusquedaCodigo(this);
    }
    // Also called by a test to add one more box to a window already built; the window owns it as
    // its parent.
    QLineEdit* caja(const char* n, const char* campo) {
        auto* c = new QLineEdit(this);
        c->setObjectName(n);
        c->setProperty("DataField", campo);
        return c;
    }
    QLineEdit *nombre, *clave, *codigo, *tc;
    QCheckBox* marca;
    QRadioButton* opcion;
    QComboBox *combo, *plantilla;
    QListWidget* lista;
    QTreeWidget* arbol;
    BusquedaCodigo* busqueda;
};

class ValoresFormulario : public ::testing::Test, public BaseBusqueda {
protected:
    void SetUp() override {
        ASSERT_TRUE(ok);
        // The apostrophe checks that the user name is escaped in each statement that saves or
        // looks up the values.
        Estado().gUsuario = "O'Neil";
    }
    int filas(const QString& condicion = "1=1") {
        return base.contar("TA_CONFIG_FORM", condicion);
    }
};

TEST_F(ValoresFormulario, AWindowSavedAndRestoredByOneilComesBack) {
    {
        Ventana v;
        v.nombre->setText("  Pérez 'el viejo'  ");
        // Three texts here must not reach the table: the password box, the box bound to "Codigo"
        // and the one inside the search control. The box bound to "TC" is saved although it has
        // the same object name as the code box.
        v.clave->setText("secreto");
        v.codigo->setText("1110101");
        v.tc->setText("FC");
        v.marca->setChecked(true);
        v.opcion->setChecked(true);
        v.combo->setCurrentIndex(2);
        v.plantilla->setCurrentIndex(2);
        v.arbol->setColumnWidth(0, 150);
        v.busqueda->TxtBusqueda->setText("no se guarda");
        GrabaUltimosValoresDB(&v);
    }
    // Comparing with the unfiltered count proves that no row was written under another user or
    // window.
    EXPECT_EQ(filas("USUARIO = 'O''Neil' AND FORMULARIO = 'FrmPrueba'"), filas());
    EXPECT_EQ(filas("VALOR = 'secreto'"), 0);
    EXPECT_EQ(filas("VALOR = '1110101'"), 0);
    EXPECT_EQ(filas("NOMBRE = 'TxtBusqueda'"), 0);
    // Widths are stored in twips, 15 to the pixel here: 150 pixels become 2250.
    EXPECT_EQ(filas("PROPIEDAD = 'ColWidth' AND DATAFIELD = 'Cuenta' AND VALOR = '2250'"), 1);

    Ventana otra;
    // Set to 1 so that restoring the saved 2 would show: this combo has to keep the choice it had
    // before the restore.
    otra.plantilla->setCurrentIndex(1);
    RecuperaUltimosValoresDB(&otra);
    // The blanks around the name are gone, while its quotes and accent come back.
    EXPECT_EQ(otra.nombre->text(), "Pérez 'el viejo'");
    EXPECT_EQ(otra.clave->text(), "");
    EXPECT_EQ(otra.codigo->text(), "");
    EXPECT_EQ(otra.tc->text(), "FC");
    EXPECT_TRUE(otra.marca->isChecked());
    EXPECT_TRUE(otra.opcion->isChecked());
    EXPECT_EQ(otra.combo->currentIndex(), 2);
    EXPECT_EQ(otra.plantilla->currentIndex(), 1);
    EXPECT_EQ(otra.arbol->columnWidth(0), 150);
    EXPECT_EQ(otra.geometry(), twips::Rect(1500, 1200, 6000, 4500));

    // Another user has no set: the window keeps what it has.
    Estado().gUsuario = "CAJERO1";
    Ventana ajena;
    RecuperaUltimosValoresDB(&ajena);
    EXPECT_EQ(ajena.nombre->text(), "");
}

TEST_F(ValoresFormulario, ThousandAndOneValuesGoInThreeInserts) {
    Ventana v;
    v.caja("TxtExtra", "EXTRA");
    for (int i = 0; i < 493; ++i) v.lista->addItem(QString::number(i));
    // 493 x 2 list rows + 3 text boxes, check, option, 2 combos, 4 list-view rows, 4 window rows = 1001.
    const QStringList sentencias = SentenciasUltimosValores(gConexion(), &v, {}, {}, true);
    // One DELETE, then the inserts, which carry at most 500 rows each: 1001 rows split into 500,
    // 500 and 1.
    ASSERT_EQ(sentencias.size(), 4);
    EXPECT_TRUE(sentencias[0].startsWith("DELETE TA_CONFIG_FORM WHERE FORMULARIO = 'FrmPrueba"));
    // A statement of 500 rows has 499 separators between them, and one of a single row has none.
    EXPECT_EQ(sentencias[1].count("),("), 499);
    EXPECT_EQ(sentencias[2].count("),("), 499);
    EXPECT_EQ(sentencias[3].count("),("), 0);
    GrabaUltimosValoresDB(&v, {}, {}, true);
    EXPECT_EQ(filas(), 1001);
    // Saving again replaces the set, because the DELETE runs first; without it the count would
    // double.
    GrabaUltimosValoresDB(&v, {}, {}, true);
    EXPECT_EQ(filas(), 1001);
}

TEST_F(ValoresFormulario, AnExtraKeyWithAtIsSharedAndKeepsThePlace) {
    Ventana v;
    v.nombre->setText("compartido");
    GrabaUltimosValoresDB(&v, "@");
    // The extra key is appended to the window name and the user is left empty, which is why
    // CAJERO2 finds the same set below. No position rows are written for it.
    EXPECT_EQ(filas("FORMULARIO = 'FrmPrueba@' AND USUARIO = ''"), filas());
    EXPECT_EQ(filas("PROPIEDAD = 'Top'"), 0);
    Estado().gUsuario = "CAJERO2";
    Ventana otra;
    RecuperaUltimosValoresDB(&otra, "@");
    EXPECT_EQ(otra.nombre->text(), "compartido");
}

TEST_F(ValoresFormulario, TheWindowIsKeptOnTheScreen) {
    Ventana v;
    // 600000 twips is 40000 pixels, far off the screen, so the left edge comes back as 0 while the
    // valid top is kept. The width and height of 1500 are raised to the minimum of 3500.
    v.setGeometry(twips::Rect(600000, 300, 1500, 1500));
    GrabaUltimosValoresDB(&v);
    Ventana otra;
    RecuperaUltimosValoresDB(&otra);
    EXPECT_EQ(otra.x(), 0);
    EXPECT_EQ(otra.y(), twips::APixeles(300));
    EXPECT_EQ(otra.width(), twips::APixeles(3500));
    EXPECT_EQ(otra.height(), twips::APixeles(3500));
}

TEST_F(ValoresFormulario, OnlyTheNamedControlIsSavedAndRestored) {
    Ventana v;
    v.nombre->setText("uno");
    v.tc->setText("FC");
    GrabaUltimosValoresDB(&v);
    v.nombre->setText("dos");
    v.tc->setText("NC");
    // Both boxes have changed, but naming one replaces just its rows: the "FC" of the first save
    // must still be there.
    GrabaUltimosValoresDB(&v, {}, "TxtNombre");
    EXPECT_EQ(filas("NOMBRE = 'TxtNombre' AND VALOR = 'dos'"), 1);
    EXPECT_EQ(filas("NOMBRE = 'Txtfields' AND VALOR = 'FC'"), 1);
    Ventana otra;
    RecuperaUltimosValoresDB(&otra, {}, "Txtfields");
    // The table holds "dos" for this box, yet it stays empty because the restore named another
    // control.
    EXPECT_EQ(otra.nombre->text(), "");
    EXPECT_EQ(otra.tc->text(), "FC");
}

}  // namespace
