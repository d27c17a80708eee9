/*
 * Exercises the progress window through Dll_Display, which creates it, updates its three text
 * lines, reports a cancel press and destroys it. CartelInicio opens the window, CartelMostrar
 * changes lines and writes the cancel state into the caller's bool, and CartelCerrar releases the
 * window so that Ventana returns null. The pressed state lives as long as the window: it survives
 * later updates and a second opening, and is gone after a close. Each test closes what it opened,
 * which keeps the window counts comparable.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "Dll_Display.h"
#include "Lbf_CtrlDisplay.h"
#include "UiPrueba.h"

namespace {

QStringList Lineas(const Lbf_CtrlDisplay* v) {
    return {v->LblCtrol[0]->text(), v->LblCtrol[1]->text(), v->LblCtrol[2]->text()};
}

// Counts live progress windows, hidden ones included. Callers compare with a count taken
// beforehand, so a window left from elsewhere does not upset the result.
int VentanasDeProgreso() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Lbf_CtrlDisplay*>(w)) ++n;
    return n;
}

TEST(Progreso, OpensWithTitleAnimationAndCancelButtonWhenAllowed) {
    IniSuitePrueba ini;
    // The configured Arial is expected to come out as Liberation Sans further down, at the
    // configured 9 points.
    ini.estilo("4", "Arial", "9");
    Dll_Display d;
    d.CartelInicio("Conectando Base de Datos", true);
    Lbf_CtrlDisplay* v = d.Ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), "Conectando Base de Datos");
    EXPECT_TRUE(v->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(v->CmdDisplayCancelar->isHidden());
    EXPECT_EQ(v->CmdDisplayCancelar->text(), "&Cancelar");
    EXPECT_TRUE(v->Timer1.isActive());
    EXPECT_EQ(v->Timer1.interval(), 100);
    EXPECT_EQ(v->FotogramaMostrado(), 1);
    EXPECT_NEAR(v->windowOpacity(), 200.0 / 255.0, 0.005);
    EXPECT_EQ(v->size(), QSize(523, 186));
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    // One pixel of slack, since a width of 523 cannot be split evenly around the centre.
    EXPECT_NEAR(v->geometry().center().x(), pantalla.center().x(), 1);
    EXPECT_NEAR(v->geometry().center().y(), pantalla.center().y(), 1);

    // Styled: window back, configured font on the lines (still bold), the
    // cancel button tinted as a cancel button.
    EXPECT_EQ(Color(v, QPalette::Window), Hex("#EBECEE"));
    EXPECT_EQ(v->LblCtrol[1]->font().family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(v->LblCtrol[1]->font().pointSizeF(), 9.0);
    EXPECT_TRUE(v->LblCtrol[1]->font().bold());
    EXPECT_EQ(v->LblCtrol[1]->alignment(), Qt::AlignCenter);
    EXPECT_EQ(Color(v->CmdDisplayCancelar, QPalette::Button), qRgb(206, 131, 132));
    d.CartelCerrar();
}

TEST(Progreso, ShowsThreeLinesLeavingUnpassedOnesAndClearingNullOnes) {
    IniSuitePrueba ini;
    Dll_Display d;
    d.CartelInicio("Procesando", false);
    // Starts as true so that the false below proves the update wrote it; with false, an update
    // that left it untouched would pass too.
    bool cancelado = true;
    d.CartelMostrar(cancelado, QString("Iniciando Aplicacion"), QString("cierrecaja"), QString("Espere por favor"));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(Lineas(d.Ventana()), QStringList({"Iniciando Aplicacion", "cierrecaja", "Espere por favor"}));

    d.CartelMostrar(cancelado, QString("Paso 2"));
    EXPECT_EQ(Lineas(d.Ventana()), QStringList({"Paso 2", "cierrecaja", "Espere por favor"}));

    // The two kinds of missing value differ: nullopt leaves the first line as it was, an invalid
    // QVariant clears the second. The number becomes plain text.
    d.CartelMostrar(cancelado, std::nullopt, QVariant(), 1234);
    EXPECT_EQ(Lineas(d.Ventana()), QStringList({"Paso 2", "", "1234"}));

    // Values are formatted for the reader: a decimal comma, and day/month/year with leading zeros.
    d.CartelMostrar(cancelado, 12.5, QDate(2024, 3, 5), std::nullopt);
    EXPECT_EQ(Lineas(d.Ventana()), QStringList({"12,5", "05/03/2024", "1234"}));
    d.CartelCerrar();
}

TEST(Progreso, CancelPressIsReportedByEveryLaterUpdateUntilClosed) {
    IniSuitePrueba ini;
    Dll_Display d;
    d.CartelInicio("Consultando", true);
    bool cancelado = true;
    d.CartelMostrar(cancelado, QString("uno"));
    EXPECT_FALSE(cancelado);

    // A click processed while an update lets events run is seen by the next.
    QTimer::singleShot(0, d.Ventana()->CmdDisplayCancelar, &QPushButton::click);
    d.CartelMostrar(cancelado, QString("dos"));
    // The button already reads Abortado, yet this update still reports false: the press came too
    // late for its answer and shows in the following one.
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(d.Ventana()->CmdDisplayCancelar->text(), "Abortado");
    d.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    d.CartelMostrar(cancelado, QString("tres"));
    EXPECT_TRUE(cancelado);

    // Opening again while open keeps the pressed state.
    d.CartelInicio("Otra vez", true);
    // An update with no lines is a plain way to poll the cancel state.
    d.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);

    d.CartelCerrar();
    EXPECT_EQ(d.Ventana(), nullptr);
    // A new window starts with the button text restored and no press remembered.
    d.CartelInicio("Nueva", true);
    EXPECT_EQ(d.Ventana()->CmdDisplayCancelar->text(), "&Cancelar");
    d.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    d.CartelCerrar();
}

TEST(Progreso, WithoutCancelTheButtonIsHiddenAndNothingIsReported) {
    IniSuitePrueba ini;
    Dll_Display d;
    d.CartelInicio("Conectando Base de Datos", false);
    EXPECT_TRUE(d.Ventana()->CmdDisplayCancelar->isHidden());
    // True beforehand again, so a window without a cancel button must still write false.
    bool cancelado = true;
    d.CartelMostrar(cancelado, QString("Iniciando Aplicacion"));
    EXPECT_FALSE(cancelado);
    d.CartelCerrar();
}

TEST(Progreso, AnimationPlaysTwelveFramesInALoop) {
    IniSuitePrueba ini;
    Dll_Display d;
    d.CartelInicio("Animando", false);
    Lbf_CtrlDisplay* v = d.Ventana();
    ASSERT_EQ(v->ImageList1().size(), 12);
    EXPECT_EQ(v->FotogramaMostrado(), 1);
    // Frame 1 shows for two ticks right after the load.
    QList<int> vistos;
    // The handler is called directly rather than waiting 100 ms a tick. Twenty-six ticks cover two
    // full rounds of 12 and the first two frames of a third, so the wrap from 12 to 1 is crossed
    // twice.
    for (int i = 0; i < 26; ++i) {
        v->Timer1_Timer();
        vistos.append(v->FotogramaMostrado());
    }
    const QList<int> esperados = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2};
    EXPECT_EQ(vistos, esperados);
    // Frame numbers start at 1 and the image list at 0, so frame 2, the last one seen, is at(1).
    EXPECT_EQ(v->Image1->pixmap().toImage(), v->ImageList1().at(1).toImage());
    // The frames differ from each other.
    EXPECT_NE(v->ImageList1().at(0).toImage(), v->ImageList1().at(6).toImage());

    // The timer drives the same step: made due at once, one pass of the
    // event loop shows the next frame.
    const int antes = v->FotogramaMostrado();
    v->Timer1.setInterval(0);
    QCoreApplication::processEvents();
    // The frame was 2, so 2 % 12 + 1 gives 3; from frame 12 the same formula gives 1.
    EXPECT_EQ(v->FotogramaMostrado(), antes % 12 + 1);
    d.CartelCerrar();
}

TEST(Progreso, CloseStopsTheTimerAndReleasesTheWindowEvenWhenNoneIsOpen) {
    IniSuitePrueba ini;
    const int antes = VentanasDeProgreso();
    Dll_Display d;
    // Closing with nothing open must neither fail nor create a window.
    d.CartelCerrar();
    EXPECT_EQ(d.Ventana(), nullptr);
    EXPECT_EQ(VentanasDeProgreso(), antes);

    d.CartelInicio("x", false);
    EXPECT_EQ(VentanasDeProgreso(), antes + 1);
    // The timer is a member of the window, so this pointer is valid just until the close below and
    // is not used after it.
    QTimer* timer = &d.Ventana()->Timer1;
    EXPECT_TRUE(timer->isActive());
    d.CartelCerrar();
    EXPECT_EQ(d.Ventana(), nullptr);
    // The count drops at once, without any events being processed, so the window is gone when
    // CartelCerrar returns.
    EXPECT_EQ(VentanasDeProgreso(), antes);

    // An update with no window loads one, hidden.
    bool cancelado = true;
    d.CartelMostrar(cancelado, QString("sin abrir"));
    ASSERT_NE(d.Ventana(), nullptr);
    EXPECT_FALSE(d.Ventana()->isVisible());
    EXPECT_FALSE(d.Ventana()->Timer1.isActive());
    EXPECT_FALSE(cancelado);
    d.CartelCerrar();
    EXPECT_EQ(VentanasDeProgreso(), antes);
}

TEST(Progreso, AlwaysOnTopKeepsPlaceAndSize) {
    IniSuitePrueba ini;
    Dll_Display d;
    d.CartelInicio("x", false);
    // Changing window flags in Qt hides a visible widget and can move it, so geometry and
    // visibility are compared after the switch.
    const QRect antes = d.Ventana()->geometry();
    d.Siempre_Visible(true);
    EXPECT_TRUE(d.Ventana()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(d.Ventana()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(d.Ventana()->geometry(), antes);
    EXPECT_TRUE(d.Ventana()->isVisible());
    // Switching back goes through the same flag change, so the place is checked a second time.
    d.Siempre_Visible(false);
    EXPECT_FALSE(d.Ventana()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(d.Ventana()->geometry(), antes);
    d.CartelCerrar();
}

}  // namespace
