// The entry editor's account checks when the chart could not be read: the
// reason is said (another program's lock, a closed connection), never "no
// such account"; a held database is waited for once and nothing is written.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "BaseTomada.h"
#include "DialectoSQL.h"
#include "EditorAsientosPrueba.h"
#include "EsperaBloqueo.h"
#include "ProgramadorInmediato.h"
#include "TiempoDePrueba.h"

namespace {

using M = ModificaAsientos;

// The demo's card collections of 12/12/2026 in the editor, shown.
class CuentaNoLeida : public prueba::VentanaAsientos {
protected:
    void SetUp() override {
        VentanaAsientos::SetUp();
        if (HasFatalFailure()) return;
        prueba::AbrirEditor(v, {{M::FechaDesde, QStringLiteral("12/12/2026")},
                                {M::FechaHasta, QStringLiteral("12/12/2026")},
                                {M::Tc, QStringLiteral("CBFP")}});
    }
    void TearDown() override {
        v.close();
        VentanaAsientos::TearDown();
    }
    QString libro() {
        return base.valor(QStringLiteral("SELECT group_concat(CUENTA || IMPORTE, '|') FROM (SELECT * FROM MV_ASIENTOS "
                                         "ORDER BY TC, SUCURSAL, NUMERO, LETRA, SECUENCIA)"))
            .toString();
    }
    QList<DialogosGuion::Mensaje> cajas() const { return tiempo.cajas(); }
    static void teclear(QObject* destino, Qt::Key k, const QString& t) {
        QKeyEvent ev(QEvent::KeyPress, k, Qt::NoModifier, t);
        QApplication::sendEvent(destino, &ev);
    }

    // The lock waits on the test's own clock, the prompts scripted.
    prueba::TiempoDePrueba<> tiempo;
    qint64& ahora = tiempo.ahora;
    prueba::DialogosConHora& guion = tiempo.guion;
    FrmModificaAsientos v;
};

}  // namespace

// An account typed in the grid while another program holds the database:
// one wait, one message naming the lock, the line as it was; let go, the
// same Enter stores it.
TEST_F(CuentaNoLeida, AnAccountTypedOnAHeldDatabaseSaysTheLockOnceAndIsSavedOnceLetGo) {
    const ModeloAsientos& m = v.Logica().Modelo();
    int fila = -1;
    for (int r = 1; r < m.Filas() && fila < 0; ++r)
        if (m.Editable(r, 1) && m.Texto(r, 1).startsWith(QStringLiteral("111030"))) fila = r;
    ASSERT_GT(fila, 0);
    const QString otra = m.Texto(fila, 1) == QStringLiteral("1110302") ? QStringLiteral("VI") : QStringLiteral("MC");
    v.MSFlexGrid1->setCurrentIndex(m.index(fila - 1, 1));
    teclear(v.MSFlexGrid1, Qt::Key_M, otra.left(1));
    ASSERT_TRUE(v.TxtEdit->isVisible());
    v.TxtEdit->setText(otra);
    const QString antes = libro();
    {
        const prueba::ProgramadorInmediato avisos;
        prueba::BaseTomada otro(base.ruta());
        ASSERT_TRUE(otro.tomada);
        teclear(v.TxtEdit, Qt::Key_Return, QStringLiteral("\r"));
        QCoreApplication::processEvents();
    }
    const qint64 espera = gConexion().EsperaBloqueoMs();
    EXPECT_GE(ahora, espera);
    EXPECT_LT(ahora, 2 * espera);
    EXPECT_EQ(tiempo.esperas(), 1);
    const QList<DialogosGuion::Mensaje> dichas = cajas();
    ASSERT_EQ(dichas.size(), 1) << guion.textosMostrados().join('\n').toStdString();
    EXPECT_EQ(dichas.first().titulo, M::kTitulo);
    EXPECT_TRUE(dichas.first().texto.contains(DialectoSQL::TextoEsperaBloqueo())) << dichas.first().texto.toStdString();
    EXPECT_FALSE(dichas.first().texto.contains(QStringLiteral("inexistente"))) << dichas.first().texto.toStdString();
    EXPECT_TRUE(v.TxtEdit->isVisible());
    EXPECT_EQ(libro(), antes);
    EXPECT_FALSE(ComandoDetenido(gConexion()));

    guion.mensajes.clear();
    v.TxtEdit->setText(otra);
    teclear(v.TxtEdit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(cajas().isEmpty()) << guion.textosMostrados().join('\n').toStdString();
    EXPECT_FALSE(v.TxtEdit->isVisible());
    EXPECT_NE(libro(), antes);
}

// Every account check of the editor whose lookup could not be sent says why,
// never that the account does not exist.
TEST_F(CuentaNoLeida, AnAccountCheckThatCouldNotReadSaysTheReasonNotAMissingAccount) {
    struct Caso {
        const char* nombre;
        std::function<void()> correr;
        const char* nunca;
    };
    const Caso casos[] = {
        {"Reemplazar",
         [this] {
             v.Logica().setTexto(M::Tc, QString());
             v.Logica().setTexto(M::CtaOrigen, QStringLiteral("VI"));
             v.Logica().setTexto(M::CtaDestino, QStringLiteral("MC"));
             guion.respuestas = {vb::vbYes};
             QTest::mouseClick(v.CmdReemplazar, Qt::LeftButton);
         },
         "NO EXISTE LA CUENTA"},
        {"Cuenta desde",
         [this] {
             QLineEdit* caja = v.TxtFields[M::CuentaDesde];
             caja->setText(QStringLiteral("1110301"));
             v.Logica().setTexto(M::CuentaDesde, QStringLiteral("1110301"));
             caja->setFocus();
             QTest::keyClick(caja, Qt::Key_Return);
         },
         "inexistente"},
    };
    const QString antes = libro();
    // A lookup that cannot be sent: the connection is closed under it.
    gConexion().Cerrar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion.mensajes.clear();
        c.correr();
        QList<DialogosGuion::Mensaje> dichas = cajas();
        // Reemplazar asks first.
        if (!dichas.isEmpty() && dichas.first().texto.startsWith(QStringLiteral("Este proceso reemplaza"))) dichas.removeFirst();
        ASSERT_EQ(dichas.size(), 1) << guion.textosMostrados().join('\n').toStdString();
        EXPECT_FALSE(dichas.first().texto.contains(QLatin1String(c.nunca))) << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.startsWith(QStringLiteral("No se pudo comprobar la cuenta: ")))
            << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("no está abierta"))) << dichas.first().texto.toStdString();
    }
    EXPECT_EQ(libro(), antes);
}
