// The lookup calendar: the month grid, the combos, and days picked by click
// and double-click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include "Almanaque.h"
#include "BusquedaCodigo.h"
#include "PruebaBusqueda.h"
#include "Reloj.h"

namespace {

// Each grid has 42 cells, six weeks of seven with Sunday first. The two sample months cover both
// extremes: one starts in the first column and the other in the last.
TEST(Almanaque, MonthsLayOutFromSunday) {
    // 1 September 2024 is a Sunday, so day d sits in cell d - 1, and cells 30 to 41 hold the
    // disabled "." fillers.
    const auto septiembre = CeldasAlmanaque(9, 2024);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(septiembre[i].caption, QString::number(i + 1));
    EXPECT_EQ(septiembre[0].color, QColor(255, 0, 0));
    // Cell 6 is a Saturday and shares the red of Sunday; the Monday in cell 1 is blue.
    EXPECT_EQ(septiembre[6].color, QColor(255, 0, 0));
    EXPECT_EQ(septiembre[1].color, QColor(0, 0, 255));
    for (int i = 30; i < 42; ++i) {
        EXPECT_EQ(septiembre[i].caption, ".");
        EXPECT_FALSE(septiembre[i].habilitada);
    }
    // 1 March 2025 is a Saturday, so day d sits in cell d + 5: day 1 in cell 6, day 31 in cell 36,
    // with fillers on both sides.
    const auto marzo = CeldasAlmanaque(3, 2025);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(marzo[i].caption, ".");
    EXPECT_EQ(marzo[6].caption, "1");
    EXPECT_EQ(marzo[6].color, QColor(255, 0, 0));
    EXPECT_EQ(marzo[36].caption, "31");
    for (int i = 37; i < 42; ++i) EXPECT_EQ(marzo[i].caption, ".");
    EXPECT_EQ(CantidadDeDiasDelmes(2, 2024), 29);
    EXPECT_EQ(CantidadDeDiasDelmes(2, 2023), 28);
    EXPECT_EQ(CantidadDeDiasDelmes(12, 2023), 31);
    // Letter case is ignored but a trailing space is not, and 0 means no such month.
    EXPECT_EQ(Nromes("marzo"), 3);
    EXPECT_EQ(Nromes("Marzo "), 0);
    EXPECT_EQ(NombreMes(13), "");
    EXPECT_EQ(NombreMes(9), "Septiembre");
}

class Calendario : public ::testing::Test, public BaseBusqueda {
protected:
    void SetUp() override {
        ASSERT_TRUE(ok);
        control.gConnString = gConexion().CadenaConexion();
    }
    // Buscar is set again after show() so that Busqueda() starts from the caller's text, whatever
    // the steps before it did with the field.
    void abrir(const QString& buscar) {
        control.Buscar = buscar;
        ASSERT_TRUE(control.BusquedaDisponible("FECHA"));
        control.show();
        control.Buscar = buscar;
        control.Busqueda();
    }
    // Pins today to 20 March 2025. Declared before control, it is built first and destroyed last,
    // so the clock is fixed for the control's whole life.
    RelojFijo reloj{QDateTime(QDate(2025, 3, 20), QTime(10, 0))};
    BusquedaCodigo control;
};

TEST_F(Calendario, TheFirstShowingIsTodaysMonthWithTodayPressed) {
    abrir("");
    EXPECT_TRUE(control.CalendarioVisible());
    EXPECT_EQ(control.CmbMes->count(), 12);
    EXPECT_EQ(control.CmbAnio->count(), 2049 - 1930 + 1);
    EXPECT_EQ(control.CmbAnio->itemText(0), "1930");
    EXPECT_EQ(control.CmbMes->currentText(), "Marzo");
    EXPECT_EQ(control.CmbAnio->currentText(), "2025");
    // DiaSeleccionado() gives a cell index, not a day number, so captions go through IndCaption();
    // "20" is cell 25 here.
    EXPECT_EQ(control.DiaSeleccionado(), control.IndCaption("20"));
    EXPECT_EQ(control.OptDia[6]->text(), "1");
}

TEST_F(Calendario, ClickingADayWritesItAndADoubleClickHandsItOn) {
    abrir("");
    int elegidos = 0;
    QObject::connect(&control, &BusquedaCodigo::CodigoObtenido, [&] { ++elegidos; });
    QToolButton* siete = control.OptDia[control.IndCaption("7")];
    siete->click();
    // The day is padded to two digits and the month is not, which makes this text nine characters
    // long.
    EXPECT_EQ(control.TxtBusqueda->text(), "07/3/2025");
    EXPECT_EQ(control.DiaSeleccionado(), control.IndCaption("7"));
    EXPECT_EQ(elegidos, 0);
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(siete, &doble);
    EXPECT_EQ(elegidos, 1);
    EXPECT_EQ(control.codigo, "07/3/2025");
    EXPECT_FALSE(control.CalendarioVisible());
}

TEST_F(Calendario, ATenCharacterDateShowsItsMonthAndOthersLeaveItAlone) {
    abrir("05/11/2024");
    EXPECT_EQ(control.CmbMes->currentText(), "Noviembre");
    EXPECT_EQ(control.CmbAnio->currentText(), "2024");
    EXPECT_EQ(control.DiaSeleccionado(), control.IndCaption("5"));
    // Eight characters, so the grid stays on November although the text reads as a date.
    control.Buscar = "5/3/2025";
    control.Busqueda();
    EXPECT_EQ(control.CmbMes->currentText(), "Noviembre");
    // Typed through the date mask: the whole date lays out its month.
    control.TxtBusqueda->clear();
    control.TxtBusqueda->setCursorPosition(0);
    for (QChar c : QStringLiteral("15062024")) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(control.TxtBusqueda, &tecla);
    }
    EXPECT_EQ(control.TxtBusqueda->text(), "15/06/2024");
    EXPECT_EQ(control.CmbMes->currentText(), "Junio");
    EXPECT_EQ(control.DiaSeleccionado(), control.IndCaption("15"));
}

TEST_F(Calendario, TheCombosLayOutTheirMonthWithNoDayPressed) {
    abrir("");
    control.CmbAnio->setEditText("2023");
    control.CmbMes->setCurrentIndex(1);
    // Qt emits activated only for a user's choice, not for setCurrentIndex(), so the test emits it
    // by hand.
    emit control.CmbMes->activated(1);
    EXPECT_EQ(control.OptDia[control.IndCaption("28")]->isEnabled(), true);
    // IndCaption() answers 0 for a caption that is not in the grid. 1 February 2023 is a
    // Wednesday, so cell 0 is a filler and cannot be mistaken for a day.
    EXPECT_EQ(control.IndCaption("29"), 0);
    EXPECT_EQ(control.DiaSeleccionado(), -1);
    // A year that is no year changes nothing and fails nothing.
    control.CmbAnio->setEditText("dos mil");
    emit control.CmbAnio->activated(0);
    EXPECT_EQ(control.IndCaption("29"), 0);
    EXPECT_EQ(control.OptDia[control.IndCaption("28")]->text(), "28");
}

}  // namespace
