// The card review of a closed box: it may be looked at, but "Corregir
// cobranza" is refused as every other command of a closed day is, and
// nothing is written.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "BaseTemporal.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmDetalleCaja.h"
#include "FrmModificaAsientos.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "PuestoDemo.h"
#include "clsFunciones.h"

namespace {

class TarjetasCajaCerrada : public ::testing::Test {
protected:
    TarjetasCajaCerrada() { ReiniciarEstado(); }
    void SetUp() override {
        prueba::PrepararPuestoDemo(QStringLiteral("PRUEBA_TARJETAS"));
        ASSERT_TRUE(prueba::AbrirSqlite(gConexion(), base.ruta()));
    }
    void TearDown() override {
        FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        gConexion().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }
    // Every ledger line as text: what a correction could change.
    QString libro() {
        return base.valor(QStringLiteral("SELECT group_concat(TC || SUCURSAL || NUMERO || SECUENCIA || CUENTA || "
                                         "[DEBE-HABER] || IMPORTE || ifnull(IdCajas, ''), '|') FROM (SELECT * FROM "
                                         "MV_ASIENTOS ORDER BY TC, SUCURSAL, NUMERO, LETRA, SECUENCIA)"))
            .toString();
    }

    prueba::TempPropio temp;
    BaseTemporal base{true};  // the demo as shipped: box 1 closed on 10/12/2026
    GuionDialogos dialogos;
};

TEST_F(TarjetasCajaCerrada, TheCorrectionIsRefusedAndNothingIsWritten) {
    FrmDetalleCaja consola;
    consola.Cargar();
    consola.TxtFields(0)->setText(QStringLiteral("10/12/2026"));
    consola.CargarUsuarios();
    consola.CmdAceptar_Click();
    ASSERT_EQ(consola.LblEstado->text(), QStringLiteral("Cerrado"));
    ASSERT_TRUE(consola.CmdControlTarjeta->isEnabled());
    const QString antes = libro();
    ASSERT_FALSE(antes.isEmpty());
    dialogos->mensajes.clear();

    int editores = 0;
    int filas = -1;
    FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos&) { ++editores; });
    FrmDatosTarjetaCierre::EstablecerMostrarRevision([&](FrmDatosTarjetaCierre& v) {
        v.show();
        // The review is there to be read: the day's collection lines.
        filas = v.MSFlexGrid2->rowCount();
        v.MSFlexGrid2->setCurrentCell(0, 2);
        QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
    });
    QTest::mouseClick(consola.CmdControlTarjeta, Qt::LeftButton);

    EXPECT_GT(filas, 0);
    EXPECT_EQ(editores, 0);
    EXPECT_EQ(dialogos->textosMostrados(),
              QStringList{QStringLiteral(
                  "La caja 1 está cerrada para la fecha 10/12/2026 (Cierre Diario o Z de CAJERO1, 10/12/2026 20:30): no "
                  "se pueden corregir sus cobranzas; use \"Abrir caja cerrada\" si necesita corregirla.")});
    EXPECT_EQ(libro(), antes);

    // Opened again, the same row goes to the editor.
    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes};
    consola.CmdAbrir->click();
    consola.CmdAceptar_Click();
    ASSERT_EQ(consola.LblEstado->text(), QStringLiteral("Abierto"));
    dialogos->mensajes.clear();
    QTest::mouseClick(consola.CmdControlTarjeta, Qt::LeftButton);
    EXPECT_EQ(editores, 1);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
}

}  // namespace
