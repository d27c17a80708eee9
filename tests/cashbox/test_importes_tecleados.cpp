// The typed-number table through the windows a cashier types numbers into,
// with keys: a cash movement (its window over SalidaCaja), the float
// (FrmFondoFijo over FondoFijo) and the note count (FrmBilletes), each on the
// demo shop's day and on a bare shop made without the demo, with pesos only:
// no currency in TA_MONEDAS and no earlier line on its cash account.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Billetes.h"
#include "ComunCaja.h"
#include "FrmBilletes.h"
#include "CierreAperturaCaja.h"
#include "ConexionPrincipal.h"
#include "DatosDemo.h"
#include "DiaDemoPrueba.h"
#include "FrmFondoFijo.h"
#include "FrmSalidaCaja.h"
#include "ImportesTecleados.h"
#include "ModFormato.h"
#include "TiendaPelada.h"

namespace {

using prueba::ImporteTecleadoCaso;
using prueba::ImportesTecleados;

class NumerosTecleados : public ::testing::TestWithParam<bool> {
protected:
    static inline const QString kFecha = QStringLiteral("12/12/2026");
    static inline const QDate kDia{2026, 12, 12};

    void SetUp() override {
        ReiniciarEstado();
        prueba::PuestoDeCaja1();
        if (GetParam()) {
            ASSERT_TRUE(DatosDemo::Cargar(base.cn(), DiaDemoPruebaOpciones()))
                << base.cn().UltimoError().descripcion.toStdString();
        } else {
            prueba::CargarTiendaPelada(base);
        }
        for (const auto& [clave, valor] : {std::pair{"FECHAOPERDESDE", "10/12/2026"}, std::pair{"FECHAOPERHASTA", "12/12/2026"},
                                           std::pair{"TPV_TCEGRESO", "CC"}, std::pair{"TPV_CUENTAEGRESO", "511"}}) {
            prueba::Ejecutar(base, QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
            prueba::Ejecutar(base, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                                  "('%1', 'DATOS', '%2')")
                                       .arg(clave, valor));
        }
        Estado().gUsuario = QStringLiteral("CAJERO1");
        ASSERT_TRUE(prueba::AbrirPrincipal(base.ruta()));
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(18, 5, 0)); });
        qint32 id = 0;
        ASSERT_TRUE(CierreAperturaCaja::VerificaApertura(QStringLiteral("1"), kFecha, id));
        ASSERT_GT(id, 0);
        dialogos->mensajes.clear();
    }
    void TearDown() override {
        EstablecerFechaServidor(nullptr);
        gConexion().Cerrar();
        ReiniciarEstado();
    }
    // The demo day of the cash-box tests.
    static DatosDemo::Opciones DiaDemoPruebaOpciones() {
        struct Acceso : DiaDemoPrueba {
            using DiaDemoPrueba::Opciones;
        };
        return Acceso::Opciones();
    }
    QVariant valor(const QString& sql) { return base.valor(sql); }
    static QString tecleado(const ImporteTecleadoCaso& c) { return c.tecleado; }
    static std::string rastro(const ImporteTecleadoCaso& c) { return "[" + c.tecleado.left(40).toStdString() + "]"; }
    // The words a money box refuses a text with: its own for no amount, the
    // limit's for an amount the money columns cannot hold.
    static QString palabras(const ImporteTecleadoCaso& c, const QString& noEsImporte) {
        return c.excedido ? ComunCaja::TextoImporteExcedido() : noEsImporte;
    }

    BaseTemporal base{false};
    GuionDialogos dialogos;
};

INSTANTIATE_TEST_SUITE_P(DemoYPelada, NumerosTecleados, ::testing::Values(true, false), prueba::NombreTienda);

// A withdrawal typed into the movement window, "Guardar": refused with the
// box's words, the box as typed and no row nor number taken; or stored as
// the one amount it reads as.
TEST_P(NumerosTecleados, TheMovementsAmountIsRefusedOrStoredAsTheOneAmountItReadsAs) {
    FrmSalidaCaja ventana;
    SalidaCaja& s = ventana.Logica();
    ventana.show();
    auto* importe = qobject_cast<QLineEdit*>(s.Campo("Importe"));
    for (const ImporteTecleadoCaso& c : ImportesTecleados()) {
        SCOPED_TRACE(rastro(c));
        dialogos->mensajes.clear();
        QApplication::setActiveWindow(&ventana);
        const int filas = valor("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'CC'").toInt();
        const int libro = valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC'").toInt();
        const QString numero = SalidaCaja::Texto(s.Campo("NUMERO"));
        ventana.CmbTipo->setCurrentText(QStringLiteral("Egresos"));
        SalidaCaja::FijarTexto(s.Campo("Cuenta"), QStringLiteral("1110101"));
        importe->setFocus();
        importe->selectAll();
        QTest::keyClicks(importe, tecleado(c));
        QTest::mouseClick(ventana.CmdGuardar, Qt::LeftButton);
        if (!c.guardado) {
            EXPECT_EQ(dialogos->textosMostrados(), QStringList{palabras(c, QStringLiteral("Debe ingresar un valor numerico"))});
            EXPECT_EQ(importe->text(), tecleado(c));
            EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'CC'").toInt(), filas);
            EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC'").toInt(), libro);
            continue;
        }
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        const QString donde = "TC = 'CC' AND NUMERO = '" + numero + "' AND SECUENCIA = 1";
        EXPECT_EQ(valor("SELECT CUENTA || [DEBE-HABER] FROM MV_ASIENTOS WHERE " + donde).toString(), "1110101H");
        // A negative amount keeps its sign in the voucher's amount; the rows' sides follow the type.
        EXPECT_DOUBLE_EQ(valor("SELECT IMPORTE FROM MV_ASIENTOS WHERE " + donde).toDouble(), std::fabs(*c.guardado));
        EXPECT_DOUBLE_EQ(valor("SELECT CabImporte FROM MV_ASIENTOS WHERE " + donde).toDouble(), *c.guardado);
    }
}

// The float typed over the box's stored 300, F2: refused with the window's
// words, the box as typed and the float as it was; or stored as the one
// amount it reads as and shown so.
TEST_P(NumerosTecleados, TheFloatIsRefusedOrStoredAsTheOneAmountItReadsAs) {
    const auto flotante = [&] {
        return valor("SELECT CambioInicial FROM V_MV_CIERRECAJA WHERE IdCaja = '   1'").toDouble();
    };
    for (const ImporteTecleadoCaso& c : ImportesTecleados()) {
        SCOPED_TRACE(rastro(c));
        prueba::Ejecutar(base, QStringLiteral("UPDATE V_MV_CIERRECAJA SET CambioInicial = 300"));
        dialogos->mensajes.clear();
        FrmFondoFijo ventana;
        ventana.setCaja(QStringLiteral("1"));
        ventana.setFhOper(kFecha);
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        ASSERT_EQ(QApplication::focusWidget(), ventana.TxtImporte());
        QTest::keyClicks(ventana.TxtImporte(), tecleado(c));
        QTest::keyClick(ventana.TxtImporte(), Qt::Key_F2);
        // A float is never negative.
        if (!c.guardado || *c.guardado < 0) {
            EXPECT_TRUE(ventana.isVisible());
            EXPECT_EQ(ventana.TxtImporte()->text(), tecleado(c));
            EXPECT_EQ(dialogos->textosMostrados(),
                      QStringList{!c.guardado ? palabras(c, QStringLiteral("Debe ingresar un valor numerico!!!"))
                                              : QStringLiteral("El importe del fondo fijo no puede ser negativo!!!")});
            QTest::keyClick(ventana.TxtImporte(), Qt::Key_Escape);
            EXPECT_EQ(flotante(), 300);
            continue;
        }
        EXPECT_FALSE(ventana.isVisible());
        EXPECT_EQ(ventana.TxtImporte()->text(), FmtMoneda(QString::number(*c.guardado, 'f', 2)));
        EXPECT_DOUBLE_EQ(flotante(), *c.guardado);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    }
}

// The count of the notes of 100 typed with keys into its box of the count
// window, F2: refused with words naming the denomination, the window open on
// the box as typed and nothing stored (neither the rows nor the closing's
// counted cash); or stored as the pieces it reads as, the counted cash
// handed back and kept with the closing. Enter in the box judges it the
// same way before the save.
TEST_P(NumerosTecleados, TheNoteCountIsRefusedOrStoredAsThePiecesItReadsAs) {
    const auto guardado = [&] {
        return valor("SELECT (SELECT group_concat(Denominacion || 'x' || Cantidad, ';') FROM V_MV_CIERRECAJA00) || '|' || "
                     "ifnull((SELECT TotalEfectivoInformado FROM V_MV_CIERRECAJA WHERE IdCaja = '   1'), '~')")
            .toString();
    };
    for (const ImporteTecleadoCaso& c : ImportesTecleados()) {
        SCOPED_TRACE(rastro(c));
        const QString antes = guardado();
        dialogos->mensajes.clear();
        FrmBilletes ventana(QStringLiteral("1"), kDia);
        ventana.Logica().NoEsGuiaCarga = true;
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        int cien = -1;
        for (int i = 0; i < Billetes::kRanurasVisibles; ++i) {
            QLineEdit* caja = ventana.TxtCantidad(i);
            if (!caja->isEnabled()) continue;
            caja->setFocus();
            caja->selectAll();
            QTest::keyClick(caja, Qt::Key_Delete);
            if (ventana.TxtBilletes(i)->text() == QLatin1String("100")) cien = i;
        }
        ASSERT_GE(cien, 0);
        QLineEdit* caja = ventana.TxtCantidad(cien);
        caja->setFocus();
        QTest::keyClicks(caja, tecleado(c));
        // The box keeps every key typed.
        EXPECT_EQ(caja->text(), tecleado(c));
        QTest::keyClick(caja, Qt::Key_Return);
        if (!c.piezas) {
            ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
            EXPECT_TRUE(dialogos->textosMostrados().first().startsWith(QStringLiteral("La cantidad de piezas de 100 ")))
                << dialogos->textosMostrados().first().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), caja);
            dialogos->mensajes.clear();
        } else {
            EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        }
        QTest::keyClick(caja, Qt::Key_F2);
        if (!c.piezas) {
            EXPECT_TRUE(ventana.isVisible());
            ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
            EXPECT_TRUE(dialogos->textosMostrados().first().startsWith(QStringLiteral("La cantidad de piezas de 100 ")));
            EXPECT_TRUE(dialogos->textosMostrados().first().endsWith(QStringLiteral("No se grabó el conteo.")));
            EXPECT_EQ(caja->text(), tecleado(c));
            EXPECT_EQ(QApplication::focusWidget(), caja);
            EXPECT_EQ(guardado(), antes);
            ventana.ComandoCancelar();
            continue;
        }
        EXPECT_FALSE(ventana.isVisible());
        EXPECT_EQ(ventana.result(), QDialog::Accepted);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_DOUBLE_EQ(valor("SELECT Cantidad FROM V_MV_CIERRECAJA00 WHERE Denominacion = 100").toDouble(),
                         double(*c.piezas));
        EXPECT_DOUBLE_EQ(ventana.ImporteBilletes(), double(*c.piezas) * 100);
        EXPECT_DOUBLE_EQ(CierreAperturaCaja::ObtieneEfectivoInformado(QStringLiteral("1"), kFecha),
                         double(*c.piezas) * 100);
    }
}

}  // namespace
