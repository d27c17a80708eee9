// A cash movement whose save committed, and then another program takes the
// database: at the reads that follow the save, inside "Guardar" (the next
// number, the drawer's label) and once it is done (the close of the window
// and the page made again for the movement), what stops
// says that the movement stands, by its number, and what was not done;
// never that nothing was stored, nor to try again. The movement is stored
// once. The other program takes the database in this process, on the test's
// own clock, so a whole wait takes no time.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <iostream>

#include "BaseTemporal.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "FrmDetalleCaja.h"
#include "FrmSalidaCaja.h"
#include "InformePrueba.h"
#include "ProgramadorInmediato.h"
#include "PuestoDemo.h"
#include "TiempoDePrueba.h"
#include "TomaAlLeer.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

// The first distinct statements after the save a lock is taken at.
constexpr int kLecturasElegidas = 8;

class MovimientoGrabado : public ::testing::Test {
protected:
    MovimientoGrabado() { ReiniciarEstado(); }
    void SetUp() override {
        prueba::PrepararPuestoDemo(QStringLiteral("PRUEBA_GRABADO"));
        ASSERT_TRUE(prueba::AbrirSqlite(gConexion(), base.ruta()));
    }
    void TearDown() override {
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        gConexion().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }
    int filasDe(const QString& sucursal, const QString& numero) {
        return base.valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'CC' AND SUCURSAL = '%1' AND "
                                         "NUMERO = '%2'")
                              .arg(sucursal, numero))
            .toInt();
    }

    // "Ajuste de Caja" on the console: 33 typed into the amount, F2, Esc.
    // `trasGrabar` is asked of every statement sent once the movement's rows
    // are in the database (its number given): true takes the database there.
    // `enGuardar`: asked from the save's commit on, inside "Guardar", and the
    // database freed once "Guardar" is over; otherwise from the Esc on.
    struct Corrida {
        QString sucursal, numero;
        bool tomo = false;
        QList<DialogosGuion::Mensaje> dichas;
        QStringList avisos;  // the wait's notices
    };
    Corrida correr(const std::function<bool(const QString&)>& trasGrabar, bool enGuardar = false) {
        Corrida r;
        bool grabado = false, guardando = false;
        prueba::TomaAlLeer otro(base.ruta(), [&](const QString& sql) {
            if (!grabado) grabado = !r.numero.isEmpty() && filasDe(r.sucursal, r.numero) > 0;
            return grabado && (!enGuardar || guardando) && trasGrabar(sql);
        });
        EXPECT_TRUE(otro.abierta);
        const prueba::ProgramadorInmediato avisos;
        FrmDetalleCaja consola;
        consola.Cargar();
        dialogos->mensajes.clear();
        FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja& v) {
            SalidaCaja& s = v.Logica();
            v.show();
            QApplication::setActiveWindow(&v);
            r.sucursal = SalidaCaja::Texto(s.Campo("SUCURSAL"));
            r.numero = SalidaCaja::Texto(s.Campo("NUMERO"));
            auto* importe = qobject_cast<QLineEdit*>(s.Campo("Importe"));
            importe->setFocus();
            importe->selectAll();
            QTest::keyClicks(importe, QStringLiteral("33"));
            if (enGuardar) otro.Armar();
            guardando = true;
            QTest::keyClick(importe, Qt::Key_F2);
            guardando = false;
            if (!enGuardar) otro.Armar();
            // The other program frees it once "Guardar" has spoken.
            if (enGuardar) {
                r.tomo = otro.Tomo();
                otro.Soltar();
            }
            QTest::keyClick(importe, Qt::Key_Escape);
            v.hide();
        });
        consola.CmdGastos->click();
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        if (!enGuardar) r.tomo = otro.Tomo();
        otro.Soltar();
        for (const DialogosGuion::Mensaje& m : dialogos->mensajes) {
            if (m.tipo == QLatin1String("MsgBox")) r.dichas << m;
            if (m.tipo == QLatin1String("Aviso")) r.avisos << m.texto;
        }
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
        EXPECT_FALSE(ComandoDetenido(gConexion()));
        return r;
    }

    // The stop's words name the movement stored, and never ask to store it again.
    static void nombraElGuardado(const Corrida& r, const DialogosGuion::Mensaje& m) {
        const QString nombrado = QStringLiteral("El movimiento CC %1-%2").arg(r.sucursal, r.numero);
        EXPECT_TRUE(m.texto.contains(nombrado + QStringLiteral(" quedó grabado; no lo cargue de nuevo.")) ||
                    m.texto.contains(nombrado + QStringLiteral(" X quedó grabado; no lo cargue de nuevo.")))
            << m.texto.toStdString();
        EXPECT_FALSE(m.texto.contains(QStringLiteral("No se grabó nada"))) << m.texto.toStdString();
        EXPECT_FALSE(m.texto.contains(QStringLiteral("Intente nuevamente"))) << m.texto.toStdString();
    }

    prueba::TempPropio temp;
    BaseTemporal base{true};
    GuionDialogos dialogos;
};

TEST_F(MovimientoGrabado, AHeldDatabaseAfterTheSaveNamesTheStoredMovementAtEveryLaterRead) {
    // On a free database: the statements after the save, and no word.
    QStringList despues;
    const Corrida libre = correr([&](const QString& sql) {
        despues << sql;
        return false;
    });
    ASSERT_FALSE(libre.numero.isEmpty());
    EXPECT_TRUE(libre.dichas.isEmpty()) << prueba::TextosDe(libre.dichas).toStdString();
    EXPECT_EQ(filasDe(libre.sucursal, libre.numero), 2);
    ASSERT_FALSE(despues.isEmpty());

    // The database taken at the first time each statement is sent after
    // "Guardar": the first ones (the window's close, the page's start) and
    // the page's last (each run makes the page again, so every read of it
    // would take minutes).
    QList<int> primeras;
    QStringList vistas;
    for (int k = 0; k < despues.size(); ++k) {
        if (vistas.contains(despues[k])) continue;
        vistas << despues[k];
        primeras << k;
    }
    QList<int> elegidas = primeras.mid(0, kLecturasElegidas);
    if (primeras.size() > kLecturasElegidas) elegidas << primeras.last();
    int tomadas = 0;
    for (int k : std::as_const(elegidas)) {
        SCOPED_TRACE(std::to_string(k) + ": " + despues[k].left(120).toStdString());
        int enviadas = 0;
        const Corrida r = correr([&](const QString&) { return enviadas++ == k; });
        // The reads after the save differ only where the page runs on its day.
        if (!r.tomo) continue;
        ++tomadas;
        EXPECT_EQ(filasDe(r.sucursal, r.numero), 2);
        ASSERT_EQ(r.dichas.size(), 1) << prueba::TextosDe(r.dichas).toStdString();
        const DialogosGuion::Mensaje& m = r.dichas.first();
        nombraElGuardado(r, m);
        EXPECT_EQ(m.titulo, QLatin1String("Ajuste de Caja"));
        EXPECT_TRUE(m.texto.contains(QStringLiteral("\"%1\" se detuvo").arg(m.titulo))) << m.texto.toStdString();
        // What was not done, and how it gets done.
        if (m.titulo == QLatin1String("Ajuste de Caja"))
            EXPECT_TRUE(m.texto.contains(QStringLiteral("La página de la caja no se volvió a armar: pulse \"Aceptar  "
                                                        ">>>\"")))
                << m.texto.toStdString();
        else
            ADD_FAILURE() << "stopped in Guardar: " << m.texto.toStdString();
    }
    EXPECT_GT(tomadas, 0);
    std::cout << "[ info ] lock taken at " << tomadas << " of " << primeras.size() << " distinct statements ("
              << despues.size() << " sent) after the save\n";
}

// Inside "Guardar", after its commit: the next number's reads (the freeing
// of the proposed number's control row among them, a write) and the drawer's
// label each wait once and stop "Guardar", which names the movement stored.
TEST_F(MovimientoGrabado, AHeldDatabaseInsideGuardarAfterTheCommitNamesTheStoredMovementOnce) {
    // On a free database: the statements "Guardar" sends after its commit
    // (the next number's reads and the drawer's label).
    QStringList despues;
    const Corrida libre = correr(
        [&](const QString& sql) {
            despues << sql;
            return false;
        },
        true);
    ASSERT_FALSE(libre.numero.isEmpty());
    EXPECT_TRUE(libre.dichas.isEmpty()) << prueba::TextosDe(libre.dichas).toStdString();
    ASSERT_FALSE(despues.isEmpty());
    const auto lee = [&](const char* texto) {
        return std::any_of(despues.begin(), despues.end(), [&](const QString& s) { return s.contains(QLatin1String(texto)); });
    };
    EXPECT_TRUE(lee("V_TA_CPTE") && lee("V_MV_CTROL_CPTE") && lee("ma_cuentas"));

    const int esperaS = gConexion().CommandTimeout;
    for (int k = 0; k < despues.size(); ++k) {
        SCOPED_TRACE(std::to_string(k) + ": " + despues[k].left(120).toStdString());
        int enviadas = 0;
        const Corrida r = correr([&](const QString&) { return enviadas++ == k; }, true);
        ASSERT_TRUE(r.tomo);
        EXPECT_EQ(filasDe(r.sucursal, r.numero), 2);
        ASSERT_EQ(r.dichas.size(), 1) << prueba::TextosDe(r.dichas).toStdString();
        const DialogosGuion::Mensaje& m = r.dichas.first();
        EXPECT_EQ(m.titulo, QLatin1String("Guardar"));
        nombraElGuardado(r, m);
        EXPECT_TRUE(m.texto.contains(QStringLiteral("\"Guardar\" se detuvo"))) << m.texto.toStdString();
        EXPECT_FALSE(m.texto.contains(QStringLiteral("lo demás no se hizo"))) << m.texto.toStdString();
        // One wait of the configured time.
        ASSERT_EQ(r.avisos.size(), 1) << r.avisos.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(r.avisos.first().contains(QStringLiteral("hasta %1 segundos").arg(esperaS)))
            << r.avisos.first().toStdString();
    }
}

}  // namespace
