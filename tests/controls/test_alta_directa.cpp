// The lookup's direct insert on the demo database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "BusquedaCodigo.h"
#include "PruebaBusqueda.h"

namespace {

class AltaDirecta : public ::testing::Test, public BaseBusqueda {
protected:
    void SetUp() override {
        ASSERT_TRUE(ok);
        Estado().gUsuario = "CAJERO1";
        ejecutar("DELETE FROM V_TA_RUBROS");
        ejecutar("INSERT INTO V_TA_RUBROS (IDRubro, DESCRIPCION) VALUES ('   9', 'ALMACEN'), ('  12', 'BEBIDAS'), "
                 "('1000', 'VARIOS')");
        ejecutar("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('CAJERO1', 'D010301')");
        control.gConnString = gConexion().CadenaConexion();
        QObject::connect(&control, &BusquedaCodigo::CodigoObtenido, [this] { ++elegidos; });
    }
    void ejecutar(const QString& sql) {
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    void escribirYEnter(const QString& texto) {
        control.show();
        control.TxtBusqueda->setText(texto);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(control.TxtBusqueda, &enter);
    }
    BusquedaCodigo control;
    int elegidos = 0;
};

TEST_F(AltaDirecta, ANewRubroTakesTheNextCodeAndIsChosen) {
    ASSERT_TRUE(control.BusquedaDisponible("V_TA_Rubros"));
    ASSERT_FALSE(control.imgMas->isHidden());
    EXPECT_EQ(control.LargoCodigo(), 4);
    dialogos->respuestas = {vb::vbYes};
    escribirYEnter("FIAMBRERIA");
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "Rubros\r\nDesea dar de alta un registro nuevo?");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Aviso al operador");
    EXPECT_EQ(base.valor("SELECT IDRubro FROM V_TA_RUBROS WHERE DESCRIPCION = 'FIAMBRERIA'").toString(), "  13");
    EXPECT_EQ(control.TxtBusqueda->text(), "  13");
    EXPECT_EQ(control.codigo, "13");
    EXPECT_EQ(elegidos, 1);
}

TEST_F(AltaDirecta, FourCharactersOrAnExistingDescriptionAddNothing) {
    ASSERT_TRUE(control.BusquedaDisponible("V_TA_Rubros"));
    escribirYEnter("FIAM");
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    EXPECT_EQ(control.codigo, "FIAM");
    control.TxtBusqueda->setText("  bebidas ");
    control.imgMas->click();
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "El detalle ingresado ya existe, seleccionelo de la lista");
    EXPECT_EQ(base.contar("V_TA_RUBROS"), 3);
    EXPECT_EQ(elegidos, 1);
}

TEST_F(AltaDirecta, AUserWithoutTheRightSeesNoPlus) {
    Estado().gUsuario = "CAJERO2";
    ASSERT_TRUE(control.BusquedaDisponible("V_TA_Rubros"));
    EXPECT_TRUE(control.imgMas->isHidden());
    control.Usuario = "CAJERO1";
    ASSERT_TRUE(control.BusquedaDisponible("V_TA_Rubros"));
    EXPECT_FALSE(control.imgMas->isHidden());
    // Tables outside the list never offer it.
    EXPECT_TRUE(control.BusquedaDisponible("V_TA_Cpte"));
    EXPECT_TRUE(control.imgMas->isHidden());
}

TEST_F(AltaDirecta, TheCodeAfterNineThousandNineHundredAndNinetyNineIsWrittenWhole) {
    ejecutar("INSERT INTO V_TA_RUBROS (IDRubro, DESCRIPCION) VALUES ('9999', 'OTROS')");
    ASSERT_TRUE(control.BusquedaDisponible("V_TA_Rubros"));
    control.TxtBusqueda->setText("PANADERIA");
    control.imgMas->click();
    EXPECT_EQ(control.codigo, "10000");
    EXPECT_EQ(base.contar("V_TA_RUBROS", "IDRubro = '10000'"), 1);
}

}  // namespace

namespace {

// A failing insert is reported and rolled back; the next one still works.
TEST_F(AltaDirecta, AFailureIsReportedAndUndone) {
    ASSERT_TRUE(control.BusquedaDisponible("V_TA_MotivoVta"));  // a table this database lacks
    control.TxtBusqueda->setText("DEVOLUCIONES");
    control.imgMas->click();
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith(
        "ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENÚ CORRESPONDIENTE.\r\nV_TA_MotivoVta"));
    EXPECT_EQ(elegidos, 0);
    ASSERT_TRUE(control.BusquedaDisponible("V_TA_Rubros"));
    control.TxtBusqueda->setText("FIAMBRERIA");
    control.imgMas->click();
    EXPECT_EQ(control.codigo, "13");
}

}  // namespace
