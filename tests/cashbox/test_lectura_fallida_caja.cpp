// Reads of the cash-box windows that fail: a voucher's save that could not
// read its fiscal period or registration type, a number proposal that could
// not read the user's own branch, and the note-count window's date box on a
// database another program holds. Each stops its command with one message
// naming the cause, never goes on with a default, and writes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTest>

#include "BaseTomada.h"
#include "DialectoSQL.h"
#include "DiaDemoPrueba.h"
#include "DialogosConHora.h"
#include "EsperaBloqueo.h"
#include "FrmBilletes.h"
#include "FrmSalidaCaja.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ProgramadorEsperas.h"
#include "ProgramadorInmediato.h"
#include "TiempoDePrueba.h"

namespace {

class LecturaFallidaCaja : public DiaDemoPrueba {
protected:
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
        EstablecerFechaServidor([this] { return servidor; });
        cfg("FECHAOPERDESDE", "10/12/2026");
        cfg("FECHAOPERHASTA", "12/12/2026");
        EstablecerDialogos(&guion);
    }
    void TearDown() override {
        EstablecerDialogos(nullptr);
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }
    void cfg(const QString& clave, const QString& v) {
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                     .arg(clave, v));
    }
    // What a voucher's save writes: ledger lines, control rows, the books.
    QString escrito() {
        return valor("SELECT (SELECT count(*) FROM MV_ASIENTOS) || '|' || (SELECT count(*) FROM V_MV_CTROL_CPTE) || "
                     "'|' || (SELECT group_concat(X_ULTIMO_NRO, ',') FROM V_TA_CPTE) || '|' || "
                     "(SELECT count(*) FROM MV_APLICACION)")
            .toString();
    }
    QList<DialogosGuion::Mensaje> cajas() const { return guion.deTipo(QStringLiteral("MsgBox")); }
    QString textos() const { return guion.textosMostrados().join(QStringLiteral("\n---\n")); }

    QDateTime servidor{QDate(2026, 12, 12), QTime(18, 5, 0)};
    // The test's own time for the whole test; only a held database's wait reads it.
    prueba::TiempoDePrueba<> tiempo;
    qint64& ahora = tiempo.ahora;
    prueba::DialogosConHora& guion = tiempo.guion;
};

// "Ajuste de Caja" loaded and shown, the window the keys go to.
void mostrar(FrmSalidaCaja& v) {
    v.Logica();
    v.show();
    QApplication::setActiveWindow(&v);
}

QLineEdit* caja(FrmSalidaCaja& v, const char* campo) {
    return qobject_cast<QLineEdit*>(v.Logica().Campo(QString::fromLatin1(campo)));
}

}  // namespace

// "Ajuste de Caja", F2, when a read the save needs fails: the fiscal period
// (once saved as period 1) and the registration type (once saved blank) are
// never taken as values; one message names the cause and nothing is written.
// Put back, the same F2 saves.
TEST_F(LecturaFallidaCaja, AMovementWhoseSaveCouldNotReadItsPeriodOrTypeSaysWhyAndWritesNothing) {
    struct Caso {
        const char* nombre;
        const char* tabla;
        QList<int> respuestas;  // the database dialog's: leave
        const char* dicho;      // how the one message starts
    };
    const Caso casos[] = {
        {"fiscal period", "MV_EJERCICIOS", {}, "No se pudo leer el ejercicio contable del 12/12/2026: "},
        {"registration type", "MA_SUBDIARIOSCOMPROBANTES", {vb::vbCancel}, "Error "},
    };
    const prueba::ProgramadorInmediato inmediato;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmSalidaCaja v;
        mostrar(v);
        caja(v, "Cuenta")->setText(QStringLiteral("1110101"));
        caja(v, "Importe")->setText(QStringLiteral("150"));
        const QString antes = escrito();
        ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO OTRA_TABLA").arg(QLatin1String(c.tabla)));
        guion.mensajes.clear();
        guion.respuestas = c.respuestas;
        QLineEdit* importe = caja(v, "Importe");
        importe->setFocus();
        QTest::keyClick(importe, Qt::Key_F2);
        ejecutar(QStringLiteral("ALTER TABLE OTRA_TABLA RENAME TO %1").arg(QLatin1String(c.tabla)));
        EXPECT_EQ(escrito(), antes);
        const QList<DialogosGuion::Mensaje> dichas = cajas();
        ASSERT_EQ(dichas.size(), 1) << textos().toStdString();
        EXPECT_TRUE(dichas.first().texto.startsWith(QString::fromUtf8(c.dicho))) << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.contains(QLatin1String(c.tabla), Qt::CaseInsensitive))
            << dichas.first().texto.toStdString();
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);

        guion.mensajes.clear();
        caja(v, "Importe")->setText(QStringLiteral("150"));
        QTest::keyClick(importe, Qt::Key_F2);
        EXPECT_NE(escrito(), antes) << textos().toStdString();
        EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'CC' AND (PERIODO IS NULL OR TIPO_REG <> 'CJ')")
                      .toInt(),
                  0);
    }
}

// A fiscal type typed in "Ajuste de Caja" whose user's own branch could not
// be read: the type's check stops with the cause, and no number built
// without that branch is proposed.
TEST_F(LecturaFallidaCaja, AProposalThatCouldNotReadTheUsersBranchProposesNoNumber) {
    const prueba::ProgramadorInmediato inmediato;
    FrmSalidaCaja v;
    mostrar(v);
    ejecutar(QStringLiteral("ALTER TABLE TA_USUARIOS RENAME TO USUARIOS_OTRA"));
    guion.mensajes.clear();
    guion.respuestas = {vb::vbCancel};
    QLineEdit* tc = caja(v, "TC");
    tc->setFocus();
    tc->selectAll();
    QTest::keyClicks(tc, QStringLiteral("FC"));
    QTest::keyClick(tc, Qt::Key_Return);
    ejecutar(QStringLiteral("ALTER TABLE USUARIOS_OTRA RENAME TO TA_USUARIOS"));
    const QList<DialogosGuion::Mensaje> dichas = cajas();
    ASSERT_EQ(dichas.size(), 1) << textos().toStdString();
    EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("USUARIOS"), Qt::CaseInsensitive))
        << dichas.first().texto.toStdString();
    EXPECT_NE(dichas.first().botones(), int(vb::vbAbortRetryIgnore));
    EXPECT_TRUE(v.Logica().HayError);
    for (const char* campo : {"SUCURSAL", "NUMERO", "LETRA"})
        EXPECT_EQ(caja(v, campo)->text(), QString()) << campo;

    // Readable again, the same Enter proposes the book's number.
    guion.mensajes.clear();
    tc->setFocus();
    QTest::keyClick(tc, Qt::Key_Return);
    EXPECT_TRUE(cajas().isEmpty()) << textos().toStdString();
    EXPECT_FALSE(caja(v, "NUMERO")->text().isEmpty());
}

// The note-count window's date box on a database another program holds:
// its check waits once, says the lock and its command in one message, marks
// the date refused and writes nothing; let go, the same Enter checks it.
TEST_F(LecturaFallidaCaja, TheCountsDateBoxOnAHeldDatabaseWaitsOnceAndSaysItOnce) {
    cfg("CIERREVENTAS", "10/05/2024");
    ejecutar(QStringLiteral("UPDATE V_MV_COMANDACAB SET FECHAHORA = '2026-12-13 10:00:00'"));
    servidor = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    FrmBilletes v(QStringLiteral("1"), kDia);
    ASSERT_TRUE(v.Cargar()) << v.Logica().LecturaFallida().toStdString();
    QLineEdit* fecha = v.TxtFields();
    fecha->setText(QStringLiteral("14/12/2026"));
    const QString antes =
        valor("SELECT (SELECT count(*) FROM V_MV_COMANDACAB) || '|' || (SELECT count(*) FROM V_MV_CIERRECAJA)").toString();
    const qint64 espera = gConexion().EsperaBloqueoMs();
    guion.mensajes.clear();
    {
        const prueba::ProgramadorInmediato avisos;
        prueba::BaseTomada otro(base->ruta());
        ASSERT_TRUE(otro.tomada);
        QTest::keyClick(fecha, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(guion.deTipo(QStringLiteral("Aviso")).size(), 1) << textos().toStdString();
    EXPECT_GE(ahora, espera);
    EXPECT_LT(ahora, 2 * espera);
    const QList<DialogosGuion::Mensaje> dichas = cajas();
    ASSERT_EQ(dichas.size(), 1) << textos().toStdString();
    EXPECT_EQ(dichas.first().titulo, QStringLiteral("Fecha Operativa"));
    EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("\"Fecha Operativa\" se detuvo")))
        << dichas.first().texto.toStdString();
    EXPECT_TRUE(dichas.first().texto.contains(DialectoSQL::TextoEsperaBloqueo())) << dichas.first().texto.toStdString();
    EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("No se grabó nada."))) << dichas.first().texto.toStdString();
    EXPECT_TRUE(v.Logica().CampoInvalido());
    EXPECT_FALSE(ComandoDetenido(gConexion()));
    EXPECT_EQ(valor("SELECT (SELECT count(*) FROM V_MV_COMANDACAB) || '|' || (SELECT count(*) FROM V_MV_CIERRECAJA)")
                  .toString(),
              antes);

    guion.mensajes.clear();
    QTest::keyClick(fecha, Qt::Key_Return);
    ASSERT_EQ(cajas().size(), 1) << textos().toStdString();
    EXPECT_EQ(cajas().first().texto, QStringLiteral("Antes de abrir una nueva fecha operativa debe cerrar el dia "
                                                    "12/12/2026!!!\r\n\r\n"));
    EXPECT_FALSE(v.Logica().CampoInvalido());
}

// The date of "Ajuste de Caja" when the box's state could not be read: the
// date is refused with the cause, never taken as a day whose box is open.
TEST_F(LecturaFallidaCaja, ADateWhoseBoxStateCouldNotBeReadIsRefusedWithTheCause) {
    const prueba::ProgramadorInmediato inmediato;
    FrmSalidaCaja v;
    mostrar(v);
    QLineEdit* fecha = caja(v, "Fecha");
    ejecutar(QStringLiteral("ALTER TABLE V_MV_COMANDACAB RENAME TO COMANDACAB_OTRA"));
    guion.mensajes.clear();
    fecha->setFocus();
    fecha->setText(QStringLiteral("12/12/2026"));
    QTest::keyClick(fecha, Qt::Key_Return);
    ejecutar(QStringLiteral("ALTER TABLE COMANDACAB_OTRA RENAME TO V_MV_COMANDACAB"));
    const QList<DialogosGuion::Mensaje> dichas = cajas();
    ASSERT_EQ(dichas.size(), 1) << textos().toStdString();
    EXPECT_TRUE(dichas.first().texto.startsWith(QStringLiteral("No se pudo comprobar si la caja está cerrada: ")))
        << dichas.first().texto.toStdString();
    EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("V_MV_COMANDACAB"), Qt::CaseInsensitive))
        << dichas.first().texto.toStdString();
    EXPECT_TRUE(v.Logica().HayError);

    guion.mensajes.clear();
    fecha->setFocus();
    QTest::keyClick(fecha, Qt::Key_Return);
    EXPECT_TRUE(cajas().isEmpty()) << textos().toStdString();
    EXPECT_FALSE(v.Logica().HayError);
}
