#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QApplication>

#include "BaseTemporal.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FinPrograma.h"
#include "FrmModificaAsientos.h"
#include "UtilVur.h"
#include "clsBuscador.h"

namespace {

// The demo database as the main connection, prompts scripted.
class VentanaAsientos : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        gConexion().ServidorConexion = QStringLiteral("SQLITE");
        gConexion().BaseConexion = base.ruta();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
    }
    void TearDown() override {
        gConexion().Cerrar();
        ReiniciarEstado();
    }
    BaseTemporal base{true};
    GuionDialogos dialogos;
};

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

TEST_F(VentanaAsientos, TypingOnAnEditableAccountOpensTheEditorAndEnterSavesIt) {
    {
        FrmModificaAsientos v;
        v.Logica().gLlamadoInterno = true;
        v.Cargar();
        v.Logica().setTexto(ModificaAsientos::FechaDesde, "12/12/2026");
        v.Logica().setTexto(ModificaAsientos::FechaHasta, "12/12/2026");
        v.Logica().setTexto(ModificaAsientos::Tc, "CBFP");
        v.CmdEjecutar_Click();
        v.show();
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
        v.close();
    }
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
