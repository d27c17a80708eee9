// A box's length limit holds for typing; the program's text goes in whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "LimiteTecleo.h"

namespace {

QString letras(int n, QChar c = QLatin1Char('x')) { return QString(n, c); }

TEST(LimiteTecleo, TypingAndPastingStopAtTheLimit) {
    QLineEdit caja;
    LimitarTecleo(&caja, 10);
    caja.show();
    caja.setFocus();
    QTest::keyClicks(&caja, letras(14));
    EXPECT_EQ(caja.text(), letras(10));
    caja.selectAll();
    QGuiApplication::clipboard()->setText(letras(20, QLatin1Char('p')));
    QTest::keyClick(&caja, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caja.text(), letras(10, QLatin1Char('p')));
    EXPECT_EQ(LargoTecleo(&caja), 10);
}

TEST(LimiteTecleo, TheProgramsTextGoesInWholeAndTypingNeverMakesItLonger) {
    struct Caso {
        const char* nombre;
        bool limitada;  // LimitarTecleo first, or a plain setMaxLength
    };
    for (const Caso& c : {Caso{"LimitarTecleo", true}, Caso{"setMaxLength", false}}) {
        SCOPED_TRACE(c.nombre);
        QLineEdit caja;
        if (c.limitada) LimitarTecleo(&caja, 10);
        else caja.setMaxLength(10);
        caja.show();
        caja.setFocus();
        const QString largo = QStringLiteral("abcdefghijklmn");
        PonerTextoEntero(&caja, largo);
        EXPECT_EQ(caja.text(), largo);
        // Full: a typed character does not go in.
        caja.end(false);
        QTest::keyClicks(&caja, QStringLiteral("z"));
        EXPECT_EQ(caja.text(), largo);
        // Shortened by hand, the room left is not room for typing.
        QTest::keyClick(&caja, Qt::Key_Backspace);
        QTest::keyClicks(&caja, QStringLiteral("zz"));
        EXPECT_EQ(caja.text(), largo.left(13));
        // A letter typed over one marked inside the text: the cursor stays where the person types.
        caja.setCursorPosition(2);
        QTest::keyClick(&caja, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(&caja, QStringLiteral("Y"));
        EXPECT_EQ(caja.text(), QStringLiteral("abYdefghijklm"));
        EXPECT_EQ(caja.cursorPosition(), 3);
        // One taken out cannot be typed back in.
        QTest::keyClick(&caja, Qt::Key_Delete);
        QTest::keyClicks(&caja, QStringLiteral("W"));
        EXPECT_EQ(caja.text(), QStringLiteral("abYefghijklm"));
        EXPECT_EQ(caja.cursorPosition(), 3);
        // Typed over, the typing limit is the limit again.
        caja.selectAll();
        QTest::keyClicks(&caja, letras(20));
        EXPECT_EQ(caja.text(), letras(10));
        // The program's shorter text, or none, leaves the box at its typing limit.
        PonerTextoEntero(&caja, largo);
        PonerTextoEntero(&caja, QStringLiteral("abc"));
        EXPECT_EQ(caja.maxLength(), 10);
        PonerTextoEntero(&caja, largo);
        PonerTextoEntero(&caja, {});
        caja.setFocus();
        QTest::keyClicks(&caja, letras(20));
        EXPECT_EQ(caja.text(), letras(10));
    }
}

}  // namespace
