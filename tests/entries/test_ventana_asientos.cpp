#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "BarraEstado.h"
#include "TextosCortados.h"
#include "Dialogos.h"
#include "EditorAsientosPrueba.h"
#include "EstadoEjecucion.h"
#include "FinPrograma.h"
#include "FrmModificaAsientos.h"
#include "UtilVur.h"
#include "VentanaEnPantalla.h"
#include "clsBuscador.h"

namespace {

using prueba::VentanaAsientos;

TEST_F(VentanaAsientos, EscEmptiesTheGridAndNeverCloses) {
    {
        FrmModificaAsientos v;
        v.Logica().gLlamadoInterno = true;
        v.Cargar();
        v.TxtFields[ModificaAsientos::FechaDesde]->setText("12/12/2026");
        v.Logica().setTexto(ModificaAsientos::FechaDesde, "12/12/2026");
        v.Logica().setTexto(ModificaAsientos::Tc, "CBFP");
        v.CmdEjecutar_Click();
        EXPECT_EQ(v.TxtFields[ModificaAsientos::Tc]->text(), "CBFP");
        EXPECT_GT(v.MSFlexGrid1->model()->rowCount(), 2);
        EXPECT_TRUE(v.MSFlexGrid1->isColumnHidden(ModeloAsientos::cClave));
        v.show();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&v, &esc);
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(v.MSFlexGrid1->model()->rowCount(), 1);
        v.close();
    }
}

// The editor fills its status bar at load, before it has its size: shown,
// normal or maximised, every panel reads whole.
TEST_F(VentanaAsientos, TheStatusBarReadsWholeOnceShown) {
    FrmModificaAsientos v;
    v.Logica().gLlamadoInterno = true;
    v.Cargar();
    v.show();
    for (bool maximizada : {false, true}) {
        SCOPED_TRACE(maximizada);
        if (maximizada) v.showMaximized();
        else v.showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(prueba::TextosCortados(*v.sbStatusBar).join(" / ").toStdString(), "");
        EXPECT_EQ(PanelBarraEstado(v.sbStatusBar, "SERVER")->text(), "Srv: SQLITE");
        EXPECT_EQ(PanelBarraEstado(v.sbStatusBar, "BASEDEDATOS")->text(), "Db: " + base.ruta());
    }
    // The boxes show the whole of what is typed in them, shown normal.
    v.showNormal();
    v.resize(900, 430);
    QCoreApplication::processEvents();
    using M = ModificaAsientos;
    for (auto [caja, texto] : {std::pair{M::FechaDesde, "12/12/2026"}, std::pair{M::FechaHasta, "12/12/2026"},
                               std::pair{M::Sucursal, "0001"}, std::pair{M::Numero, "00000001"}, std::pair{M::Tc, "CBFP"}}) {
        QLineEdit* c = v.TxtFields[caja];
        c->setText(QString::fromLatin1(texto));
        EXPECT_LE(c->fontMetrics().horizontalAdvance(c->text()), c->width() - 8) << texto;
    }
    v.close();
}

// The card review's editor on the demo day's card collections, shown.
class EditorCelda : public VentanaAsientos {
protected:
    void SetUp() override {
        VentanaAsientos::SetUp();
        prueba::AbrirEditor(v, {{ModificaAsientos::FechaDesde, "12/12/2026"},
                                {ModificaAsientos::FechaHasta, "12/12/2026"},
                                {ModificaAsientos::Tc, "CBFP"}});
    }
    void TearDown() override {
        v.close();
        VentanaAsientos::TearDown();
    }
    // The first editable cell of the column with a row above and below it.
    int filaEditable(int col) {
        const ModeloAsientos& m = v.Logica().Modelo();
        for (int r = 2; r < m.Filas() - 1; ++r)
            if (m.Editable(r, col)) return r;
        return -1;
    }
    void editar(int fila, int col, const QString& texto) { prueba::TeclearEnCelda(v, fila, col, texto); }
    FrmModificaAsientos v;
};

TEST_F(EditorCelda, TypingOnAnEditableAccountOpensTheEditorAndEnterSavesIt) {
    {
        const ModeloAsientos& m = v.Logica().Modelo();
        int fila = -1, fija = -1;
        for (int r = 1; r < m.Filas(); ++r) {
            if (fila < 0 && m.Editable(r, 1) && m.Texto(r, 1).startsWith("111030")) fila = r;
            if (fija < 0 && m.Fila(r).tipo == FilaAsiento::Tipo::Linea && !m.Editable(r, 1)) fija = r;
        }
        ASSERT_GT(fila, 0);
        ASSERT_GT(fija, 0);
        auto teclear = [&](QObject* destino, Qt::Key k, const QString& t) {
            QKeyEvent ev(QEvent::KeyPress, k, Qt::NoModifier, t);
            QApplication::sendEvent(destino, &ev);
        };
        // Not editable: no editor.
        v.MSFlexGrid1->setCurrentIndex(m.index(fija - 1, 1));
        teclear(v.MSFlexGrid1, Qt::Key_5, "5");
        EXPECT_FALSE(v.TxtEdit->isVisible());
        // Editable: the typed character replaces the text.
        v.MSFlexGrid1->setCurrentIndex(m.index(fila - 1, 1));
        teclear(v.MSFlexGrid1, Qt::Key_5, "5");
        ASSERT_TRUE(v.TxtEdit->isVisible());
        EXPECT_EQ(v.TxtEdit->text(), "5");
        v.TxtEdit->setText("MC");
        teclear(v.TxtEdit, Qt::Key_Return, "\r");
        EXPECT_FALSE(v.TxtEdit->isVisible());
        EXPECT_EQ(m.Texto(fila, 1), "1110302");
        EXPECT_EQ(v.MSFlexGrid1->currentIndex().row(), fila - 1);
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
    }
}

TEST_F(EditorCelda, UpAndDownEndTheEditLikeEnterAndMoveOneRow) {
    const ModeloAsientos& m = v.Logica().Modelo();
    const int fila = filaEditable(1);
    ASSERT_GT(fila, 0);
    // A refused account: the message, the editor stays, the cursor stays.
    editar(fila, 1, "ZZZ9");
    QTest::keyClick(v.TxtEdit, Qt::Key_Down);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "La cuenta ingresada es inexistente");
    EXPECT_TRUE(v.TxtEdit->isVisible());
    EXPECT_EQ(v.MSFlexGrid1->currentIndex().row(), fila - 1);
    QTest::keyClick(v.TxtEdit, Qt::Key_Escape);
    dialogos->mensajes.clear();
    struct Caso {
        Qt::Key tecla;
        const char* tipeada;
        const char* guardada;
        int movimiento;
    };
    for (const Caso& c : {Caso{Qt::Key_Down, "MC", "1110302", +1}, Caso{Qt::Key_Up, "VI", "1110301", -1}}) {
        editar(fila, 1, c.tipeada);
        QTest::keyClick(v.TxtEdit, c.tecla);
        EXPECT_FALSE(v.TxtEdit->isVisible()) << c.tipeada;
        // Checked and saved as with Enter: the chart's code, stored.
        EXPECT_EQ(m.Texto(fila, 1), c.guardada);
        EXPECT_EQ(m.Fila(fila).cuentaOriginal, c.guardada);
        EXPECT_EQ(v.MSFlexGrid1->currentIndex().row(), fila - 1 + c.movimiento);
        EXPECT_EQ(v.MSFlexGrid1->currentIndex().column(), 1);
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(EditorCelda, CancelarClearsTheBalanceOfTheDiscardedEdit) {
    const int fila = filaEditable(3);
    ASSERT_GT(fila, 0);
    editar(fila, 3, "99999");
    QTest::keyClick(v.TxtEdit, Qt::Key_Return);
    ASSERT_TRUE(v.Logica().SumaDesbalanceada());
    EXPECT_TRUE(v.LblSuma->styleSheet().contains("#ff0000"));
    EXPECT_TRUE(v.LblSuma->text().contains("Dif"));
    // Esc is CANCELAR: the grid empties and the red panel goes with it.
    QTest::keyClick(v.MSFlexGrid1, Qt::Key_Escape);
    EXPECT_EQ(v.MSFlexGrid1->model()->rowCount(), 1);
    EXPECT_FALSE(v.Logica().SumaDesbalanceada());
    EXPECT_FALSE(v.LblSuma->styleSheet().contains("#ff0000"));
    EXPECT_FALSE(v.LblSuma->text().contains("Dif"));
    EXPECT_TRUE(v.isVisible());
}

TEST_F(VentanaAsientos, F5InABoxOpensItsSearchOnce) {
    FrmModificaAsientos v;
    v.Cargar();
    int busquedas = 0;
    clsBuscador::EstablecerElector([&](const FilasBuscador&) {
        ++busquedas;
        return -1;
    });
    v.Logica().CajaEnfocada(ModificaAsientos::CuentaDesde);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(v.TxtFields[ModificaAsientos::CuentaDesde], &f5);
    clsBuscador::EstablecerElector(nullptr);
    EXPECT_EQ(busquedas, 1);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

}  // namespace

namespace {

// An amount typed into a cell is read as the program writes amounts: a point
// before three digits groups thousands, before one or two it is the keypad's
// decimal point; the cell then shows it as the grid shows every amount.
TEST_F(EditorCelda, ATypedAmountIsReadAsTheProgramWritesAmounts) {
    const ModeloAsientos& m = v.Logica().Modelo();
    const int fila = filaEditable(3);
    ASSERT_GT(fila, 0);
    const struct {
        const char* tecleado;
        const char* mostrado;
    } casos[] = {{"1.500", "1.500,00"}, {"12.345", "12.345,00"}, {"1.234.567", "1.234.567,00"},
                 {"1.234,56", "1.234,56"}, {"15.30", "15,30"},    {"1,5", "1,50"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        editar(fila, 3, QString::fromLatin1(c.tecleado));
        QTest::keyClick(v.TxtEdit, Qt::Key_Return);
        EXPECT_FALSE(v.TxtEdit->isVisible());
        EXPECT_EQ(m.Texto(fila, 3), QLatin1String(c.mostrado));
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

}  // namespace

// Maximised means the screen's available area: on a 1024x768 screen the
// editor's layout fits inside a window manager's frame, so nothing is
// squeezed; and on the screen it opens on its frame lies inside that area.
TEST_F(VentanaAsientos, FitsTheScreenItOpensOn) {
    AjustarVentanasAPantalla();
    FrmModificaAsientos v;
    v.Logica().gLlamadoInterno = true;
    v.Cargar();
    const QSize minimo = v.minimumSizeHint();
    EXPECT_LE(minimo.width(), 1024 - 16) << minimo.width();
    EXPECT_LE(minimo.height(), 720 - 40) << minimo.height();
    v.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.isMaximized());
    const QRect area = v.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(v.frameGeometry())) << v.frameGeometry().width() << "x" << v.frameGeometry().height();
    v.close();
}
