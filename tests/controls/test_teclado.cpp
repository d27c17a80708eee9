/*
 * Drives the on-screen number pad through its buttons, its text box and its key-colour method, and
 * checks the amount, the signals and the button colours that result. The fixture records both
 * signals in one list, so a test can check their order as well as their values. The first key
 * after OK starts a new amount, and that state carries over from one step of a test to the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "UCTecladoNum.h"

namespace {

struct Teclado : ::testing::Test {
    Teclado() {
        QObject::connect(&teclado, &UCTecladoNum::TeclaPulsada, [this](const QString& v) { eventos << "pulsada:" + v; });
        QObject::connect(&teclado, &UCTecladoNum::TeclaOK, [this] { eventos << "OK"; });
    }
    // Emits the two signals of a real touch, in their order, without mouse events. Index 10 is the
    // point, the lower ones are the digits.
    void pulsar(int indice) {
        teclado.CmbBoton[indice]->pressed();
        teclado.CmbBoton[indice]->released();
    }
    QColor color(QPushButton* b) const { return b->palette().color(QPalette::Button); }
    UCTecladoNum teclado;
    QStringList eventos;
};

TEST_F(Teclado, FiveThenOkThenSevenStartsANewAmount) {
    teclado.setImporte("3");
    eventos.clear();
    pulsar(5);
    teclado.CmdAceptar->click();
    pulsar(7);
    // The empty "pulsada:" before each digit is the old amount being cleared: first the "3" set
    // above, then the "5" accepted by OK.
    EXPECT_EQ(eventos, QStringList({"pulsada:", "pulsada:5", "OK", "pulsada:", "pulsada:7"}));
    EXPECT_EQ(teclado.Importe(), "7");
}

TEST_F(Teclado, ThePointIsAddedOnceAndOkReadsItAsTheDecimalPoint) {
    pulsar(10);
    EXPECT_EQ(teclado.Importe(), ".");
    pulsar(1);
    pulsar(2);
    // The amount is ".12" by now, so this second point is ignored and the 5 makes ".125".
    pulsar(10);
    pulsar(5);
    EXPECT_EQ(teclado.Importe(), ".125");
    teclado.setImporte("12.50");
    teclado.CmdAceptar->click();
    EXPECT_EQ(teclado.Importe(), "12.5");
    teclado.setImporte("12.");
    teclado.CmdAceptar->click();
    EXPECT_EQ(teclado.Importe(), "12");
    // A "," typed on the keyboard is the decimal mark already.
    pulsar(3);
    // The 3 pressed before has already begun the new amount that follows OK, so the point key
    // works on this text instead of clearing it.
    teclado.setImporte("3,");
    pulsar(10);
    EXPECT_EQ(teclado.Importe(), "3,");
}

TEST_F(Teclado, OkOnNoAmountChangesNothingAndRaisesNothing) {
    for (const char* texto : {"", "abc", "."}) {
        teclado.setImporte(texto);
        // Emptied after the text is set, so that what remains was raised by OK alone.
        eventos.clear();
        teclado.CmdAceptar->click();
        EXPECT_TRUE(eventos.isEmpty()) << texto;
        EXPECT_EQ(teclado.Importe(), QString::fromLatin1(texto));
    }
}

TEST_F(Teclado, SuprTakesBackTheLastCharacter) {
    teclado.CmdBorrar->click();
    EXPECT_EQ(teclado.Importe(), "");
    teclado.setImporte("123");
    teclado.CmdBorrar->click();
    EXPECT_EQ(teclado.Importe(), "12");
}

TEST_F(Teclado, KeyboardKeysLightTheirButtons) {
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(teclado.TxtImporte, &abajo);
    EXPECT_EQ(color(teclado.CmdBorrar), UCTecladoNum::kPresionado);
    QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(teclado.TxtImporte, &arriba);
    EXPECT_EQ(color(teclado.CmdBorrar), teclado.ColorNormal());
    // Codes 96 to 105 are the keypad digits and 48 to 57 the digit row, so 101 is 96 + 5 and 52 is
    // 48 + 4.
    teclado.ColorTeclaPresionada(101, true);  // keypad 5
    EXPECT_EQ(color(teclado.CmbBoton[5]), UCTecladoNum::kPresionado);
    teclado.ColorTeclaPresionada(52, true);  // 4 of the digit row
    EXPECT_EQ(color(teclado.CmbBoton[4]), UCTecladoNum::kPresionado);
    teclado.ColorTeclaPresionada(65, true);  // a letter lights nothing
    // Buttons 4 and 5 are left out because they were lit above and not released.
    for (int i : {0, 1, 2, 3, 6, 7, 8, 9, 10}) EXPECT_EQ(color(teclado.CmbBoton[i]), teclado.ColorNormal()) << i;
}

}  // namespace
