// The typed-amount table through the windows a cashier types money into: a
// cash movement (its window over SalidaCaja), the float (FrmFondoFijo over
// FondoFijo) and the note count (Billetes, which the count window drives),
// each on the demo shop's day and on a bare shop made without the demo,
// with pesos only: no currency in TA_MONEDAS and no earlier line on its
// cash account.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Billetes.h"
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
using prueba::kImportesTecleados;

class ImportesTecleados : public ::testing::TestWithParam<bool> {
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
    static QString tecleado(const ImporteTecleadoCaso& c) { return QString::fromLatin1(c.tecleado); }

    BaseTemporal base{false};
    GuionDialogos dialogos;
};

INSTANTIATE_TEST_SUITE_P(DemoYPelada, ImportesTecleados, ::testing::Values(true, false), prueba::NombreTienda);

// A withdrawal typed into the movement window, "Guardar": refused with the
// box's words, the box as typed and no row nor number taken; or stored as
// the one amount it reads as.
TEST_P(ImportesTecleados, TheMovementsAmountIsRefusedOrStoredAsTheOneAmountItReadsAs) {
    FrmSalidaCaja ventana;
    SalidaCaja& s = ventana.Logica();
    ventana.show();
    auto* importe = qobject_cast<QLineEdit*>(s.Campo("Importe"));
    for (const ImporteTecleadoCaso& c : kImportesTecleados) {
        SCOPED_TRACE(std::string("[") + c.tecleado + "]");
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
            EXPECT_EQ(dialogos->textosMostrados(), QStringList{QStringLiteral("Debe ingresar un valor numerico")});
            EXPECT_EQ(importe->text(), tecleado(c));
            EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'CC'").toInt(), filas);
            EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC'").toInt(), libro);
            continue;
        }
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        const QString donde = "TC = 'CC' AND NUMERO = '" + numero + "' AND SECUENCIA = 1";
        EXPECT_EQ(valor("SELECT CUENTA || [DEBE-HABER] FROM MV_ASIENTOS WHERE " + donde).toString(), "1110101H");
        EXPECT_DOUBLE_EQ(valor("SELECT IMPORTE FROM MV_ASIENTOS WHERE " + donde).toDouble(), *c.guardado);
        EXPECT_DOUBLE_EQ(valor("SELECT CabImporte FROM MV_ASIENTOS WHERE " + donde).toDouble(), *c.guardado);
    }
}

// The float typed over the box's stored 300, F2: refused with the window's
// words, the box as typed and the float as it was; or stored as the one
// amount it reads as and shown so.
TEST_P(ImportesTecleados, TheFloatIsRefusedOrStoredAsTheOneAmountItReadsAs) {
    const auto flotante = [&] {
        return valor("SELECT CambioInicial FROM V_MV_CIERRECAJA WHERE IdCaja = '   1'").toDouble();
    };
    for (const ImporteTecleadoCaso& c : kImportesTecleados) {
        SCOPED_TRACE(std::string("[") + c.tecleado + "]");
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
        if (!c.guardado) {
            EXPECT_TRUE(ventana.isVisible());
            EXPECT_EQ(ventana.TxtImporte()->text(), tecleado(c));
            EXPECT_EQ(dialogos->textosMostrados(), QStringList{QStringLiteral("Debe ingresar un valor numerico!!!")});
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

// The count of the notes of 100 as the count window hands it over, F2:
// refused with the box's words and nothing stored; or stored as the pieces
// it reads as, the counted cash handed back and kept with the closing.
TEST_P(ImportesTecleados, TheNoteCountIsRefusedOrStoredAsThePiecesItReadsAs) {
    for (const ImporteTecleadoCaso& c : kImportesTecleados) {
        SCOPED_TRACE(std::string("[") + c.tecleado + "]");
        const QString antes = valor("SELECT group_concat(Denominacion || 'x' || Cantidad, ';') FROM "
                                    "V_MV_CIERRECAJA00").toString();
        dialogos->mensajes.clear();
        Billetes b(QStringLiteral("1"), kDia);
        b.NoEsGuiaCarga = true;
        ASSERT_TRUE(b.Cargar());
        int cien = -1;
        for (int i = 0; i < Billetes::kRanuras; ++i) {
            Billetes::Ranura& r = b.Ranuras[size_t(i)];
            r.cantidad.clear();
            if (r.denominacion == QLatin1String("100")) cien = i;
        }
        ASSERT_GE(cien, 0);
        b.Ranuras[size_t(cien)].cantidad = tecleado(c);
        const bool aceptado = b.ComandoAceptar();
        if (!c.guardado) {
            EXPECT_FALSE(aceptado);
            EXPECT_EQ(dialogos->textosMostrados(), QStringList{QStringLiteral("Debe ingresar un valor numerico")});
            EXPECT_EQ(valor("SELECT group_concat(Denominacion || 'x' || Cantidad, ';') FROM V_MV_CIERRECAJA00")
                          .toString(),
                      antes);
            continue;
        }
        EXPECT_TRUE(aceptado);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_DOUBLE_EQ(valor("SELECT Cantidad FROM V_MV_CIERRECAJA00 WHERE Denominacion = 100").toDouble(),
                         *c.guardado);
        EXPECT_DOUBLE_EQ(b.ImporteBilletes, *c.guardado * 100);
        EXPECT_DOUBLE_EQ(CierreAperturaCaja::ObtieneEfectivoInformado(QStringLiteral("1"), kFecha), *c.guardado * 100);
    }
}

}  // namespace
