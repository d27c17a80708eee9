/*
 * Checks four pieces of UI plumbing: which designed control kind a Qt widget stands for, whether a
 * walk over the controls goes into a widget's children, how twips become pixels, and where the
 * suite's ini file is found. The first three are checked by calling functions on throwaway widgets
 * or numbers. The ini test touches real files in the data folder and a process-wide path setting,
 * so it clears both before and after itself.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

#include "ArchivoIniSuite.h"
#include "Rutas.h"
#include "TiposControl.h"
#include "Twips.h"
#include "UiPrueba.h"

namespace {

// Has no Q_OBJECT, so its meta-object is still QPushButton's. It checks that a derived button
// keeps the kind of its base.
class BotonPropio : public QPushButton {
public:
    using QPushButton::QPushButton;
};

TEST(TiposControl, QtClassesPlayTheDesignedKinds) {
    QPixmap dibujo(4, 4);
    dibujo.fill(Qt::red);
    auto* imagen = new QLabel;
    // The pixmap is what turns a QLabel from Label into Image; the class is the same in both rows.
    imagen->setPixmap(dibujo);

    // QLabel, QTextEdit, the item views and QScrollArea all derive from QFrame, so inheriting from
    // QFrame is not enough to make a PictureBox.
    const std::pair<QWidget*, TipoControl> casos[] = {
        {new QPushButton, TipoControl::CommandButton},
        {new BotonPropio, TipoControl::CommandButton},
        {new QLabel("x"), TipoControl::Label},
        {imagen, TipoControl::Image},
        {new QLineEdit, TipoControl::TextBox},
        {new QTextEdit, TipoControl::TextBox},
        {new QPlainTextEdit, TipoControl::TextBox},
        {new QCheckBox, TipoControl::CheckBox},
        {new QRadioButton, TipoControl::OptionButton},
        {new QComboBox, TipoControl::ComboBox},
        {new QListWidget, TipoControl::ListBox},
        {new QListView, TipoControl::ListBox},
        {new QGroupBox, TipoControl::Frame},
        {new QFrame, TipoControl::PictureBox},
        {new QTabWidget, TipoControl::SSTab},
        {new QTreeWidget, TipoControl::ListView},
        {new QTreeView, TipoControl::ListView},
        {new QTableWidget, TipoControl::MSFlexGrid},
        {new QTableView, TipoControl::MSFlexGrid},
        {new QStatusBar, TipoControl::StatusBar},
        {new BarraDePrueba, TipoControl::UtilVur},
        // Qt's own frames and containers are not picture boxes.
        {new QScrollArea, TipoControl::Ninguno},
        {new QStackedWidget, TipoControl::Ninguno},
        {new QDateEdit, TipoControl::Ninguno},
        {new QSlider, TipoControl::Ninguno},
        {new QWidget, TipoControl::Ninguno},
    };
    for (const auto& [w, tipo] : casos) {
        EXPECT_EQ(TipoDeControl(w), tipo) << w->metaObject()->className();
        delete w;
    }
    EXPECT_EQ(NombreTipo(TipoControl::MSFlexGrid), "MSFlexGrid");
    EXPECT_EQ(NombreTipo(TipoControl::UtilVur), "UtilVur");
}

TEST(TiposControl, OnlyContainersHaveTheirChildrenVisited) {
    QGroupBox marco;
    QTabWidget solapas;
    QWidget contenedor;
    QComboBox combo;
    QTableWidget grilla;
    QDateEdit fecha;
    BarraDePrueba barra;
    EXPECT_TRUE(VisitarHijosDe(&marco));
    EXPECT_TRUE(VisitarHijosDe(&solapas));
    EXPECT_TRUE(VisitarHijosDe(&contenedor));
    // These build child widgets of their own, such as the editor inside a date field, which are
    // not controls somebody placed.
    EXPECT_FALSE(VisitarHijosDe(&combo));
    EXPECT_FALSE(VisitarHijosDe(&grilla));
    EXPECT_FALSE(VisitarHijosDe(&fecha));
    EXPECT_FALSE(VisitarHijosDe(&barra));
}

TEST(Twips, FifteenToThePixel) {
    EXPECT_EQ(twips::APixeles(7845), 523);
    EXPECT_EQ(twips::APixeles(2790), 186);
    // 290 / 15 is 19.33, and the fraction is dropped.
    EXPECT_EQ(twips::APixeles(290), 19);
    EXPECT_EQ(twips::DesdePixeles(523), 7845);
    EXPECT_EQ(twips::Rect(3120, 2400, 1695, 375), QRect(208, 160, 113, 25));
}

TEST(ArchivoIniSuite, LivesInTheDataFolderWhateverTheCaseOfItsName) {
    // An empty path returns to the default file in the data folder.
    EstablecerArchivoIniSuite({});
    const QDir datos(CarpetaDatos());
    // Any spelling left on disk would be returned in place of the default name, so all of them go
    // first.
    for (const QString& a : datos.entryList({"*.ini", "*.INI"}, QDir::Files)) {
        if (a.compare("vxcfg00.ini", Qt::CaseInsensitive) == 0) QFile::remove(datos.filePath(a));
    }
    EXPECT_EQ(ArchivoIniSuite(), datos.filePath("vxcfg00.ini"));

    QFile f(datos.filePath("VXcfg00.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(ArchivoIniSuite(), datos.filePath("VXcfg00.INI"));
    QFile::remove(datos.filePath("VXcfg00.INI"));

    QTemporaryDir otra;
    // A path set by hand is returned even though no file exists there.
    EstablecerArchivoIniSuite(otra.filePath("prueba.ini"));
    EXPECT_EQ(ArchivoIniSuite(), otra.filePath("prueba.ini"));
    EstablecerArchivoIniSuite({});
    EXPECT_EQ(ArchivoIniSuite(), datos.filePath("vxcfg00.ini"));
}

}  // namespace
