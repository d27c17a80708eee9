// The configured cash account when it cannot be read: a closing and the
// note count's keys stop with one message naming the cause, never go on
// with "no cash account" (cash 0, a count stored under no account), and
// write nothing. An account the shop never set up is still "none". (The
// ticket's case is in test_imprime_cierre.cpp, the report's in
// tests/closing_report.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "CierreAperturaCaja.h"
#include "DiaDemoPrueba.h"
#include "FrmBilletes.h"
#include "ModFormato.h"
#include "VolcadoConsultas.h"

namespace {

namespace CAC = CierreAperturaCaja;

class CuentaEfectivoNoLeida : public DiaDemoPrueba {
protected:
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        if (HasFatalFailure()) return;
        Estado().gCaja = QStringLiteral("1");
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(21, 0)); });
    }
    void TearDown() override {
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }
    // Only the look-up of the cash account by its optional code fails: every
    // other read of the command still works, so a command that passed over
    // it would go on.
    void romper() { ejecutar(QStringLiteral("ALTER TABLE MA_CUENTAS RENAME COLUMN CodigoOpcional TO OpcionalOtro")); }
    void arreglar() { ejecutar(QStringLiteral("ALTER TABLE MA_CUENTAS RENAME COLUMN OpcionalOtro TO CodigoOpcional")); }
    // What a closing or a count writes.
    QString escrito() {
        return VolcadoConsultas(base->cn().BaseDatos(),
                                {QStringLiteral("SELECT * FROM V_MV_CIERRECAJA ORDER BY IdCierre"),
                                 QStringLiteral("SELECT * FROM V_MV_CIERRECAJA00 ORDER BY ID"),
                                 QStringLiteral("SELECT * FROM V_MV_COMANDACAB ORDER BY FECHA")});
    }
    QString textos() const {
        QStringList r;
        for (const auto& m : dialogos.guion.mensajes) r << m.tipo + QStringLiteral(": ") + m.texto;
        return r.join(QStringLiteral("\n---\n"));
    }
    // The one message said names the failed read.
    // The closing record of the box on the demo day, created when missing.
    static qint32 abrirRegistro(const QString& caja) {
        qint32 id = 0;
        CAC::VerificaApertura(caja, kFecha, id);
        return id;
    }
    void unoQueNombraLaCausa(const char* empieza, const char* causa = "CodigoOpcional") {
        ASSERT_EQ(dialogos->mensajes.size(), 1) << textos().toStdString();
        const QString texto = dialogos->mensajes.first().texto;
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(empieza))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromLatin1(causa), Qt::CaseInsensitive)) << texto.toStdString();
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    }
};

}  // namespace

// "Cierre X" and "Cierre Diario" close the box through CerrarCaja: with the
// cash account (or, for a shop that starts from the previous balance, that
// balance) unreadable, the box stays open with its record as it was and the
// cause is said once. Readable again, the same closing closes it.
TEST_F(CuentaEfectivoNoLeida, AClosingWhoseCashCouldNotBeReadWritesNothingAndSaysWhy) {
    struct Caso {
        const char* nombre;
        bool saldoAnterior;  // the shop's cash starts from the previous balance
        std::function<void()> quitar, devolver;  // the read's table, away and back
        const char* causa;   // what the message names
    };
    QString vista;
    const Caso casos[] = {
        {"cash account", false, [&] { romper(); }, [&] { arreglar(); }, "CodigoOpcional"},
        {"previous balance", true,
         [&] {
             vista = valor(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'VT_CONSOLIDADO_CAJA'")).toString();
             ejecutar(QStringLiteral("DROP VIEW VT_CONSOLIDADO_CAJA"));
         },
         [&] { ejecutar(vista); }, "VT_CONSOLIDADO_CAJA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CierreCajaConSaldoanterior'"));
        if (c.saldoAnterior)
            ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                    "('CierreCajaConSaldoanterior', 'DATOS', 'SI')"));
        ASSERT_NE(abrirRegistro(QStringLiteral("1")), 0);
        const QString antes = escrito();
        c.quitar();
        dialogos->mensajes.clear();
        QString caja = QStringLiteral("1");
        qint32 id = 0;
        EXPECT_FALSE(CAC::CerrarCaja(caja, kFecha, id));
        c.devolver();
        EXPECT_EQ(escrito(), antes);
        unoQueNombraLaCausa("", c.causa);
        EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("1"), kFecha), QLatin1String(CAC::kAbierto));

        dialogos->mensajes.clear();
        caja = QStringLiteral("1");
        ASSERT_TRUE(CAC::CerrarCaja(caja, kFecha, id)) << textos().toStdString();
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << textos().toStdString();
        EXPECT_NE(valor(QStringLiteral("SELECT TotalEfectivo FROM V_MV_CIERRECAJA WHERE IdCierre = %1").arg(id)).toDouble(),
                  0);
        ASSERT_TRUE(CAC::ReabrirCaja(QStringLiteral("1"), kFecha));
    }
}

// A shop whose optional cash code names no account has no cash account, as
// before: that is read, not failed, and the closing goes on without cash.
TEST_F(CuentaEfectivoNoLeida, ACashCodeThatNamesNoAccountIsStillNoAccount) {
    ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'ZZ' WHERE CLAVE = 'MedioDePagoContado'"));
    EXPECT_EQ(CAC::LeerCuentaEfectivo(), std::optional<QString>(QString()));
    const qint32 id = abrirRegistro(QStringLiteral("1"));
    ASSERT_NE(id, 0);
    QString caja = QStringLiteral("1");
    qint32 cerrado = 0;
    ASSERT_TRUE(CAC::CerrarCaja(caja, kFecha, cerrado)) << textos().toStdString();
    EXPECT_EQ(cerrado, id);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << textos().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT TotalEfectivo FROM V_MV_CIERRECAJA WHERE IdCierre = %1").arg(id)).toDouble(), 0);
}

// The note count's keys with the cash account unreadable: F2 and "Grabar y
// Volver" while counting for a closing, F2 on a delivery guide. Each keeps
// the window open with one message naming the cause and stores nothing;
// readable again, the same key stores the count.
TEST_F(CuentaEfectivoNoLeida, TheCountsKeysStopAtAnUnreadableCashAccountAndStoreNothing) {
    struct Caso {
        const char* nombre;
        bool guia;  // a delivery guide instead of a count for a closing
        std::function<void(FrmBilletes&)> pulsar;
    };
    // F2 from the count box the cashier typed in.
    const auto f2 = [](FrmBilletes& v) { QTest::keyClick(v.TxtCantidad(0), Qt::Key_F2); };
    const Caso casos[] = {
        {"F2 counting", false, f2},
        {"Grabar y Volver counting", false,
         [](FrmBilletes& v) { QTest::mouseClick(v.Command1(), Qt::LeftButton); }},
        {"F2 on a guide", true, f2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmBilletes ventana(QStringLiteral("1"), kDia);
        ventana.Inicializa();
        ventana.Logica().NoEsGuiaCarga = !c.guia;
        if (c.guia) ventana.Logica().NroGuia = QStringLiteral("G-77");
        ventana.SSTab1()->setCurrentIndex(0);
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        ASSERT_EQ(QApplication::focusWidget(), ventana.TxtCantidad(0));
        QTest::keyClicks(ventana.TxtCantidad(0), QStringLiteral("2"));
        const QString antes = escrito();

        romper();
        dialogos->mensajes.clear();
        c.pulsar(ventana);
        arreglar();
        EXPECT_EQ(escrito(), antes);
        unoQueNombraLaCausa("No se pudo leer la cuenta de efectivo: ");
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_EQ(ventana.TxtCantidad(0)->text(), QStringLiteral("2"));

        dialogos->mensajes.clear();
        ventana.TxtCantidad(0)->setFocus();
        c.pulsar(ventana);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << textos().toStdString();
        EXPECT_NE(escrito(), antes);
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA00 WHERE CUENTAMONEDA = '1110101' AND "
                                       "CANTIDAD = 2 AND DENOMINACION = 20000"))
                      .toInt(),
                  c.guia ? 2 : 1);
        ventana.close();
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA00"));
        ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = 0"));
    }
}
