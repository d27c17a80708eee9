#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ModFormato.h"
#include "DiaDemoPrueba.h"
#include "FrmBilletes.h"

namespace {

class VentanaBilletes : public DiaDemoPrueba {
protected:
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 30, 15)); });
    }
    void TearDown() override {
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }
    static QWidget* foco() { return QApplication::focusWidget(); }
    // Types into whatever box has the focus, as the cashier does.
    static void escribir(const char* texto) { QTest::keyClicks(foco(), QString::fromLatin1(texto)); }
    static void tecla(Qt::Key k) { QTest::keyClick(foco(), k); }
};

TEST_F(VentanaBilletes, CountsAreTypedWithTheKeyboardAloneAndTotalledAsTyped) {
    FrmBilletes ventana(QStringLiteral("1"), kDia);
    ventana.Inicializa();
    ventana.Logica().NoEsGuiaCarga = true;
    ventana.SSTab1()->setCurrentIndex(0);
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Apertura de Caja"));
    EXPECT_EQ(ventana.SSTab1()->currentIndex(), 1);  // the showing opens the first account
    EXPECT_EQ(ventana.LblEfectivo()->text(), QStringLiteral("EFECTIVO"));
    EXPECT_EQ(ventana.LblUsuario()->text(), QStringLiteral("CAJERO1"));
    EXPECT_EQ(ventana.LblFechaHora()->text(), QStringLiteral("19/12/2026 10:30:15"));
    EXPECT_EQ(ventana.ListView1()->topLevelItemCount(), 1);
    EXPECT_EQ(ventana.ListView1()->headerItem()->text(2), QStringLiteral("Cantidad"));
    EXPECT_EQ(ventana.TxtBilletes(0)->text(), QStringLiteral("20000"));
    EXPECT_EQ(ventana.TxtBilletes(9)->text(), QStringLiteral("10"));
    EXPECT_FALSE(ventana.TxtCantidad(10)->isEnabled());  // no denomination there
    EXPECT_FALSE(ventana.TxtFields()->isVisible());
    EXPECT_FALSE(ventana.TxtCantidad(12)->isVisibleTo(&ventana));
    ASSERT_EQ(foco(), ventana.TxtCantidad(0));

    // 2 x 20000, Enter; 3 x 10000, Tab; nothing for 2000, Enter; 5 x 1000.
    escribir("2");
    EXPECT_EQ(ventana.TxtTotal()->text(), QStringLiteral("40000,00"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), ventana.TxtCantidad(1));
    escribir("3");
    tecla(Qt::Key_Tab);
    ASSERT_EQ(foco(), ventana.TxtCantidad(2));
    tecla(Qt::Key_Enter);
    // A letter is no count: the box keeps it as typed, it counts nothing, and
    // Enter says so and stays until it is mended.
    escribir("5x");
    EXPECT_EQ(ventana.TxtCantidad(3)->text(), QStringLiteral("5x"));
    EXPECT_EQ(ventana.TxtTotal()->text(), QStringLiteral("70000,00"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), ventana.TxtCantidad(3));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->textosMostrados().first().startsWith(QStringLiteral("La cantidad de piezas de 1000 no es un")));
    dialogos->mensajes.clear();
    tecla(Qt::Key_End);
    tecla(Qt::Key_Backspace);
    EXPECT_EQ(ventana.TxtTotal()->text(), QStringLiteral("75000,00"));

    // Enter in the last count with a denomination keeps the focus there;
    // Tab goes on to the commands.
    ventana.TxtCantidad(9)->setFocus();
    escribir("4");
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), ventana.TxtCantidad(9));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(foco(), ventana.Command1());
    EXPECT_EQ(ventana.TxtTotal()->text(), QStringLiteral("75040,00"));

    // Going back to a count selects it for typing over.
    ventana.TxtCantidad(0)->setFocus(Qt::TabFocusReason);
    escribir("1");
    EXPECT_EQ(ventana.TxtCantidad(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(ventana.TxtTotal()->text(), QStringLiteral("55040,00"));

    // F2 from a count box stores and hides; the amount is handed back.
    tecla(Qt::Key_F2);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(ventana.ImporteBilletes(), 55040);
    EXPECT_EQ(valor("SELECT SUM(Valor) FROM V_MV_CIERRECAJA00").toDouble(), 55040);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());

    // Shown again: the stored counts, and Esc leaves them as they were.
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    EXPECT_EQ(ventana.TxtCantidad(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(ventana.TxtTotal()->text(), QStringLiteral("55040,00"));
    EXPECT_EQ(ventana.ListView1()->topLevelItem(0)->text(2), QStringLiteral("55040"));
    escribir("9");
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_FALSE(ventana.Aceptar());
    EXPECT_DOUBLE_EQ(ventana.ImporteBilletes(), 55040);
    EXPECT_EQ(valor("SELECT SUM(Valor) FROM V_MV_CIERRECAJA00").toDouble(), 55040);
}

// The console's entry: modal, true only when the user accepted.
TEST_F(VentanaBilletes, ContarBilletesAnswersWhetherTheCountWasAccepted) {
    FrmBilletes ventana(QStringLiteral("1"), kDia);
    ventana.Inicializa();
    const struct {
        const char* cuenta;  // what the cashier types into the first count
        Qt::Key tecla;
        bool aceptado;
        double importe;
    } casos[] = {{"3", Qt::Key_F2, true, 60000}, {"5", Qt::Key_Escape, false, 60000}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuenta);
        QTimer::singleShot(0, &ventana, [&] {
            QTest::keyClicks(ventana.TxtCantidad(0), QString::fromLatin1(c.cuenta));
            QTest::keyClick(ventana.TxtCantidad(0), c.tecla);
        });
        EXPECT_EQ(ventana.ContarBilletes(), c.aceptado);
        EXPECT_TRUE(ventana.Logica().NoEsGuiaCarga);
        EXPECT_DOUBLE_EQ(ventana.ImporteBilletes(), c.importe);
        EXPECT_EQ(valor("SELECT Cantidad FROM V_MV_CIERRECAJA00 WHERE Denominacion = 20000").toInt(), 3);
    }
}

}  // namespace

namespace {

// A count is typed as the program writes numbers ("9.999.999" in the box's
// own tip): the thousands points are no decimal mark, so the pieces stored
// are the pieces meant, and their value follows. The box keeps the text as
// typed; what is stored is the count it reads as.
TEST_F(VentanaBilletes, ACountTypedWithThousandsPointsIsStoredWhole) {
    const struct {
        const char* tecleado;
        double piezas;
    } casos[] = {
        {"1.500", 1500},
        {"12.345", 12345},
        {"1.234.567", 1234567},
        {"9.999.999", 9999999},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        ejecutar("DELETE FROM V_MV_CIERRECAJA00");
        FrmBilletes ventana(QStringLiteral("1"), kDia);
        ventana.Inicializa();
        ventana.Logica().NoEsGuiaCarga = true;
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        ASSERT_EQ(ventana.TxtBilletes(9)->text(), QStringLiteral("10"));
        ventana.TxtCantidad(9)->setFocus();
        escribir(c.tecleado);
        EXPECT_EQ(ventana.TxtCantidad(9)->text(), QLatin1String(c.tecleado));
        EXPECT_EQ(ventana.TxtTotal()->text(), FmtMoneda(QString::number(c.piezas * 10, 'f', 0), -1, false));
        tecla(Qt::Key_F2);
        EXPECT_FALSE(ventana.isVisible());
        EXPECT_EQ(valor("SELECT Cantidad FROM V_MV_CIERRECAJA00 WHERE Denominacion = 10").toDouble(), c.piezas);
        EXPECT_EQ(valor("SELECT Valor FROM V_MV_CIERRECAJA00 WHERE Denominacion = 10").toDouble(), c.piezas * 10);
        EXPECT_DOUBLE_EQ(ventana.ImporteBilletes(), c.piezas * 10);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    }
}

}  // namespace
