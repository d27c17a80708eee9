// The entry editor's load when its lines cannot be read: one message naming
// the cause, no Abort / Retry / Ignore, no grid half filled; from the card
// review the editor does not open at all. On a database another program
// holds, "Ejecutar" waits once and says the lock as one command.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include "BaseTemporal.h"
#include "BaseTomada.h"
#include "DialectoSQL.h"
#include "DialogosConHora.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmModificaAsientos.h"
#include "ModConfiguracion.h"
#include "ConexionPrincipal.h"
#include "ProgramadorInmediato.h"
#include "TiempoDePrueba.h"

namespace {

using M = ModificaAsientos;

class CargaNoLeida : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        gCacheCfgCargada() = false;
        ASSERT_TRUE(prueba::AbrirPrincipal(base.ruta()));
        Estado().gCantidadDecimales = QStringLiteral("2");
        EstablecerDialogos(&guion);
    }
    void TearDown() override {
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        EstablecerDialogos(nullptr);
        gConexion().Cerrar();
        ReiniciarEstado();
    }
    void ejecutar(const QString& sql) { prueba::Ejecutar(base, sql); }
    // The lines the grid holds.
    static int lineas(const ModeloAsientos& m) {
        int n = 0;
        for (int r = 1; r < m.Filas(); ++r)
            if (m.Fila(r).tipo == FilaAsiento::Tipo::Linea) ++n;
        return n;
    }
    // The editor as "Corregir cobranza" opens it, on the day's card
    // collections, shown and not yet read.
    static void filtrarCobranzas(FrmModificaAsientos& e) {
        e.Logica().gLlamadoInterno = true;
        e.Cargar();
        e.Logica().setTexto(M::FechaDesde, QStringLiteral("12/12/2026"));
        e.Logica().setTexto(M::FechaHasta, QStringLiteral("12/12/2026"));
        e.Logica().setTexto(M::Tc, QStringLiteral("CBFP"));
        e.show();
    }
    QList<DialogosGuion::Mensaje> cajas() const { return guion.deTipo(QStringLiteral("MsgBox")); }
    QString textos() const { return guion.textosMostrados().join(QStringLiteral("\n---\n")); }
    // The one message of a load that could not read: the cause, an OK only.
    void unMensajeDeLaCausa() {
        const QList<DialogosGuion::Mensaje> dichas = cajas();
        ASSERT_EQ(dichas.size(), 1) << textos().toStdString();
        EXPECT_TRUE(dichas.first().texto.startsWith(QStringLiteral("No se pudieron leer los asientos: ")))
            << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("MA_CUENTAS"))) << dichas.first().texto.toStdString();
        EXPECT_EQ(dichas.first().botones(), int(vb::vbOKOnly));
        EXPECT_EQ(dichas.first().titulo, M::kTitulo);
    }

    BaseTemporal base{true};
    // The test's own time for the whole test; only a held database's wait reads it.
    prueba::TiempoDePrueba<> tiempo;
    qint64& ahora = tiempo.ahora;
    prueba::DialogosConHora& guion = tiempo.guion;
};

}  // namespace

// "Corregir cobranza" on a card collection whose lines the editor cannot
// read: the cause said once, and no editor opens empty.
TEST_F(CargaNoLeida, CorrectingACollectionWhoseLinesCannotBeReadSaysWhyAndOpensNoEditor) {
    FrmDatosTarjetaCierre v;
    ASSERT_TRUE(v.Cargar(QStringLiteral("12/12/2026"), QStringLiteral("   1")));
    int fila = -1;
    for (int r = 0; r < v.Datos().Detalle.size() && fila < 0; ++r)
        if (v.Datos().Detalle[r][3].startsWith(QStringLiteral("111030"))) fila = r;
    ASSERT_GE(fila, 0);
    int vistas = 0;
    FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos&) { ++vistas; });
    ejecutar(QStringLiteral("ALTER TABLE MA_CUENTAS RENAME TO CUENTAS_OTRA"));
    guion.mensajes.clear();
    v.Corregir(fila);
    ejecutar(QStringLiteral("ALTER TABLE CUENTAS_OTRA RENAME TO MA_CUENTAS"));
    EXPECT_EQ(vistas, 0);
    unMensajeDeLaCausa();

    // Readable again, the same command opens the editor on its lines.
    guion.mensajes.clear();
    int leidas = 0;
    FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& e) { leidas = lineas(e.Logica().Modelo()); });
    v.Corregir(fila);
    EXPECT_GT(leidas, 0);
    EXPECT_TRUE(cajas().isEmpty()) << textos().toStdString();
}

// "Ejecutar" in the open editor when the lines cannot be read: the cause
// said once, and the grid and its balance keep nothing of a half load.
TEST_F(CargaNoLeida, EjecutarThatCannotReadSaysWhyOnceAndShowsNoLine) {
    FrmModificaAsientos e;
    filtrarCobranzas(e);
    QTest::mouseClick(e.CmdEjecutar, Qt::LeftButton);
    ASSERT_GT(lineas(e.Logica().Modelo()), 0) << textos().toStdString();
    ASSERT_FALSE(e.Logica().TextoSuma().isEmpty());
    ejecutar(QStringLiteral("ALTER TABLE MA_CUENTAS RENAME TO CUENTAS_OTRA"));
    guion.mensajes.clear();
    QTest::mouseClick(e.CmdEjecutar, Qt::LeftButton);
    ejecutar(QStringLiteral("ALTER TABLE CUENTAS_OTRA RENAME TO MA_CUENTAS"));
    unMensajeDeLaCausa();
    EXPECT_EQ(lineas(e.Logica().Modelo()), 0);
    EXPECT_TRUE(e.Logica().TextoSuma().isEmpty());
    EXPECT_TRUE(e.CmdEjecutar->isEnabled());
}

// "Ejecutar" while another program holds the database: one wait, one
// message naming the lock and the command, no line shown; let go, the same
// button reads the lines.
TEST_F(CargaNoLeida, EjecutarOnAHeldDatabaseWaitsOnceAndSaysTheLockOnce) {
    FrmModificaAsientos e;
    filtrarCobranzas(e);
    guion.mensajes.clear();
    {
        const prueba::ProgramadorInmediato avisos;
        prueba::BaseTomada otro(base.ruta());
        ASSERT_TRUE(otro.tomada);
        QTest::mouseClick(e.CmdEjecutar, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    const qint64 espera = gConexion().EsperaBloqueoMs();
    EXPECT_EQ(guion.deTipo(QStringLiteral("Aviso")).size(), 1) << textos().toStdString();
    EXPECT_GE(ahora, espera);
    EXPECT_LT(ahora, 2 * espera);
    const QList<DialogosGuion::Mensaje> dichas = cajas();
    ASSERT_EQ(dichas.size(), 1) << textos().toStdString();
    EXPECT_EQ(dichas.first().titulo, QStringLiteral("Ejecutar"));
    EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("\"Ejecutar\" se detuvo"))) << dichas.first().texto.toStdString();
    EXPECT_TRUE(dichas.first().texto.contains(DialectoSQL::TextoEsperaBloqueo())) << dichas.first().texto.toStdString();
    EXPECT_EQ(lineas(e.Logica().Modelo()), 0);
    EXPECT_FALSE(ComandoDetenido(gConexion()));

    guion.mensajes.clear();
    QTest::mouseClick(e.CmdEjecutar, Qt::LeftButton);
    EXPECT_GT(lineas(e.Logica().Modelo()), 0);
    EXPECT_TRUE(cajas().isEmpty()) << textos().toStdString();
}
