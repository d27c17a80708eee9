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

namespace {

TEST(VentanaAsientos, EscEmptiesTheGridAndNeverCloses) {
    BaseTemporal base(true);
    ReiniciarEstado();
    gConexion().ServidorConexion = QStringLiteral("SQLITE");
    gConexion().BaseConexion = base.ruta();
    ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
    GuionDialogos dialogos;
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
    gConexion().Cerrar();
    ReiniciarEstado();
}

}  // namespace
