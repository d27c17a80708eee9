// The console's writing commands act on the box and day of the report on
// screen. On the demo shop, through the console's own buttons: a date typed
// and not applied, "Aceptar  >>>" cut short by "Cancelar proceso", or another
// box chosen and not applied, and each command either writes nothing and
// tells the cashier to apply it first, or (once applied) writes on the day
// and box its question names. The box list is never blank while the report
// runs for a box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include "AlAbrirse.h"
#include "BaseTemporal.h"
#include "ConsolaFalsa.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FrmBilletes.h"
#include "FrmDetalleCaja.h"
#include "FrmFondoFijo.h"
#include "FrmSalidaCaja.h"
#include "InformePrueba.h"
#include "MarcoProgreso.h"
#include "ModConfiguracion.h"
#include "PuestoDemo.h"
#include "SalidaReporte.h"
#include "VistaComprobantesIncluidos.h"
#include "VolcadoConsultas.h"
#include "clsFunciones.h"
#include "clsReporte.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Every report the printer would show or print, counted.
struct Impresos : ISalidaReporte {
    int cuantos = 0;
    bool Mostrar(QTextDocument&, const QPageLayout&, const QString&, QString*) override { return ++cuantos; }
    bool Imprimir(QTextDocument&, const QPageLayout&, const QString&, const QString&, QString*) override {
        return ++cuantos;
    }
};

// Any modal window a command opens is noted and closed at once.
class Ventanas {
public:
    Ventanas() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
                abiertas << QString::fromLatin1(d->metaObject()->className());
                d->reject();
            }
        });
        m_timer.start();
    }
    QStringList abiertas;

private:
    QTimer m_timer;
};

bool esRechazo(const QString& texto) {
    return texto.startsWith(QStringLiteral("El informe en pantalla es de ")) ||
           texto.startsWith(QStringLiteral("El último informe se canceló antes de terminar"));
}

class ConsolaDiaEnPantalla : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        prueba::PrepararPuestoDemo(QStringLiteral("PRUEBA_DIA"));
        Estado().gUsuario = QStringLiteral("ADMIN");
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('VERTODASCAJAS_ADMIN', "
                                "'DATOS', 'SI')"));
        ASSERT_TRUE(prueba::AbrirSqlite(gConexion(), base.ruta()));
        EstablecerDialogos(&guion);
        EstablecerSalidaReporte(&impresos);
        gReporte().setDestinoReporte(clsReporte::kPantalla);
        FrmSalidaCaja::EstablecerMostrador([this](FrmSalidaCaja&) { ++movimientos; });
    }
    void TearDown() override {
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        EstablecerSalidaReporte(nullptr);
        EstablecerDialogos(nullptr);
        gConexion().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }
    void ejecutar(const QString& sql) {
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
    }
    void rangos() {
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('CIERRE_CAJA_RANGO_FECHA', "
                                "'DATOS', 'SI')"));
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
    }
    // Everything a command of the console may write: the closing records and
    // their notes and balances, the day records, the ledger's hand-over
    // marks and movements, the staged hand-over.
    QString volcado() {
        return VolcadoConsultas(
            base.cn().BaseDatos(),
            {QStringLiteral("SELECT * FROM V_MV_CIERRECAJA ORDER BY IdCierre"),
             QStringLiteral("SELECT * FROM V_MV_CIERRECAJA00 ORDER BY ID"),
             QStringLiteral("SELECT * FROM V_MV_CIERRECAJA02 ORDER BY IDCIERRE, CUENTA"),
             QStringLiteral("SELECT * FROM V_MV_COMANDACAB ORDER BY FECHA"),
             QStringLiteral("SELECT count(*), count(OrdenDeCompra), total(IMPORTE) FROM MV_ASIENTOS"),
             QStringLiteral("SELECT count(*) FROM AUX_MV_CPTE")});
    }
    // The console on `fecha` and `caja`, its report applied and whole.
    void mostrar(FrmDetalleCaja& consola, const QString& fecha, const QString& caja) {
        consola.TxtFields(0)->setText(fecha);
        consola.CargarUsuarios();
        elegir(consola, caja);
        consola.CmdAceptar->click();
        ASSERT_FALSE(consola.PaginaMostrada.isEmpty()) << guion.textosMostrados().join('\n').toStdString();
        ASSERT_EQ(consola.CajaReporte(), caja.rightJustified(4));
        ASSERT_EQ(consola.FechaReporte(), fecha);
    }
    static void elegir(FrmDetalleCaja& consola, const QString& caja) {
        for (int i = 0; i < consola.CmbUsuarios->count(); ++i)
            if (consola.CmbUsuarios->itemText(i).left(4).trimmed() == caja) {
                consola.CmbUsuarios->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "box " << caja.toStdString() << " not listed";
    }

    void recorrerTabla(FrmDetalleCaja& consola, bool rango);

    prueba::TempPropio temp;
    BaseTemporal base{true};
    prueba::GuionConPausa guion;
    Impresos impresos;
    int movimientos = 0;
};

// A way away from the report on screen, left not applied.
enum class Camino { FechaTecleada, AceptarCancelado, OtraCaja };

void tomarCamino(FrmDetalleCaja& consola, Camino camino, const QString& otraFecha, const QString& otraCaja) {
    switch (camino) {
    case Camino::FechaTecleada:
        // Typed, and the box left (which rebuilds the list): no "Aceptar".
        consola.TxtFields(0)->setText(otraFecha);
        consola.CargarUsuarios();
        break;
    case Camino::AceptarCancelado:
        consola.TxtFields(0)->setText(otraFecha);
        consola.CargarUsuarios();
        // "Cancelar proceso" pressed at the run's first step.
        QTimer::singleShot(0, consola.FrmCartel->CmdCancelaProceso(), &QPushButton::click);
        consola.CmdAceptar->click();
        ASSERT_TRUE(consola.PaginaMostrada.isEmpty());
        break;
    case Camino::OtraCaja:
        for (int i = 0; i < consola.CmbUsuarios->count(); ++i)
            if (consola.CmbUsuarios->itemText(i).left(4).trimmed() == otraCaja) consola.CmbUsuarios->setCurrentIndex(i);
        break;
    }
}

const char* nombre(Camino c) {
    switch (c) {
    case Camino::FechaTecleada: return "date typed, not applied";
    case Camino::AceptarCancelado: return "Aceptar, then Cancelar proceso";
    case Camino::OtraCaja: return "another box chosen, not applied";
    }
    return "";
}

// The table: every road x every writing command. Each is refused, says to
// press "Aceptar  >>>", opens no window, prints nothing and writes nothing.
void ConsolaDiaEnPantalla::recorrerTabla(FrmDetalleCaja& consola, bool rango) {
    const struct {
        const char* nombre;
        QPushButton* FrmDetalleCaja::*boton;
        bool desdeCerrada;  // the command is that of a closed day: the report on screen is 10/12's
    } comandos[] = {
        {"Abrir caja cerrada", &FrmDetalleCaja::CmdAbrir, true},
        {"Fondo Fijo", &FrmDetalleCaja::CmdFF, false},
        {"Conteo Billetes", &FrmDetalleCaja::CmdBilletes, false},
        {"Ajuste de Caja", &FrmDetalleCaja::CmdGastos, false},
        {"Control Tarjetas", &FrmDetalleCaja::CmdControlTarjeta, false},
        {"Cierre X ", &FrmDetalleCaja::CmdTurno, false},
        {"Cierre Diario", &FrmDetalleCaja::cmdCierre, false},
        {"Cierre Z", &FrmDetalleCaja::CmdUtlFiscal, false},
        {"Seleccionar comprobantes", &FrmDetalleCaja::cmdSeleccionarCptesARendir, false},
        {"Imprimir recibido", &FrmDetalleCaja::cmdImprimirDetalleRecibos, false},
        {"Transferencias", &FrmDetalleCaja::CmtTrans, false},
    };
    for (const Camino camino : {Camino::FechaTecleada, Camino::AceptarCancelado, Camino::OtraCaja}) {
        for (const bool cerrada : {true, false}) {
            // On screen: box 1 on the closed 10/12 (handed over) or the open 12/12.
            const QString fecha = cerrada ? QStringLiteral("10/12/2026") : QStringLiteral("12/12/2026");
            const QString otraFecha = cerrada ? QStringLiteral("12/12/2026") : QStringLiteral("13/12/2026");
            mostrar(consola, fecha, QStringLiteral("1"));
            ASSERT_EQ(consola.LblEstado->text(), cerrada ? QStringLiteral("Cerrado") : QStringLiteral("Abierto"));
            tomarCamino(consola, camino, otraFecha, QStringLiteral("2"));
            for (const auto& c : comandos) {
                if (c.desdeCerrada != cerrada) continue;
                SCOPED_TRACE(std::string(rango ? "range mode / " : "") + nombre(camino) + " / " + c.nombre);
                QPushButton* boton = consola.*c.boton;
                ASSERT_TRUE(boton->isEnabled());
                const QString antes = volcado();
                const int impresosAntes = impresos.cuantos, movimientosAntes = movimientos;
                guion.mensajes.clear();
                Ventanas ventanas;
                boton->click();
                QApplication::processEvents();
                EXPECT_EQ(volcado(), antes);
                EXPECT_TRUE(ventanas.abiertas.isEmpty()) << ventanas.abiertas.join(',').toStdString();
                EXPECT_FALSE(consola.frmComprobantesAfectados->isVisible());
                EXPECT_EQ(impresos.cuantos, impresosAntes);
                EXPECT_EQ(movimientos, movimientosAntes);
                ASSERT_EQ(guion.mensajes.size(), 1) << guion.textosMostrados().join("\n|").toStdString();
                EXPECT_TRUE(esRechazo(guion.mensajes[0].texto)) << guion.mensajes[0].texto.toStdString();
                EXPECT_TRUE(guion.mensajes[0].texto.contains(QStringLiteral("Pulse \"Aceptar  >>>\"")));
                // It names what is on screen and what the boxes show.
                const QString arriba = camino == Camino::OtraCaja ? QStringLiteral("la caja 2 y la fecha ") + fecha
                                                                  : QStringLiteral("la caja 1 y la fecha ") + otraFecha;
                EXPECT_TRUE(guion.mensajes[0].texto.contains(arriba)) << guion.mensajes[0].texto.toStdString();
                if (camino != Camino::AceptarCancelado) {
                    EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("El informe en pantalla es de la caja 1 y "
                                                                                  "la fecha ") + fecha))
                        << guion.mensajes[0].texto.toStdString();
                }
            }
        }
    }
}

TEST_F(ConsolaDiaEnPantalla, EveryWritingCommandOnADayOrBoxNotAppliedWritesNothingAndSaysToApplyIt) {
    for (const bool rango : {false, true}) {
        if (rango) rangos();
        FrmDetalleCaja consola;
        consola.Cargar();
        recorrerTabla(consola, rango);
    }
}

// Once applied, the command writes on the day and box it names.
TEST_F(ConsolaDiaEnPantalla, AppliedTheFloatGoesToTheDayOnScreenAndReopenNamesTheDayAndBoxItOpens) {
    FrmDetalleCaja consola;
    consola.Cargar();
    mostrar(consola, QStringLiteral("12/12/2026"), QStringLiteral("1"));
    mostrar(consola, QStringLiteral("13/12/2026"), QStringLiteral("1"));
    alAbrirse<FrmFondoFijo>([](FrmFondoFijo& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Fondo Fijo - Caja 1 - 13/12/2026"))
            << v.windowTitle().toStdString();
        v.TxtImporte()->setText(QStringLiteral("777"));
        v.ComandoAceptar();
    });
    consola.CmdFF->click();
    EXPECT_EQ(base.valor(QStringLiteral("SELECT CambioInicial FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                        "FechaOperativa = '2026-12-13 00:00:00'"))
                  .toDouble(),
              777);
    EXPECT_NE(base.valor(QStringLiteral("SELECT total(CambioInicial) FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                        "FechaOperativa = '2026-12-12 00:00:00'"))
                  .toDouble(),
              777);
    QFile pagina(consola.ArchTemp);
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    EXPECT_EQ(prueba::detalleEfectivo(QString::fromLatin1(pagina.readAll())).importes.value(QStringLiteral("Fondo Fijo Inicial")),
              777);

    // 10/12, closed with its vouchers handed over: the questions name it.
    mostrar(consola, QStringLiteral("10/12/2026"), QStringLiteral("1"));
    ASSERT_GT(base.contar(QStringLiteral("MV_ASIENTOS"), QStringLiteral("OrdenDeCompra IS NOT NULL AND OrdenDeCompra <> ''")), 0);
    guion.mensajes.clear();
    // Yes to the release, No to the re-open itself.
    guion.alMostrar = [this](const QString& texto) {
        if (texto.startsWith(QStringLiteral("Se procederá a abrir"))) guion.respuestas = {vb::vbNo};
    };
    consola.CmdAbrir->click();
    guion.alMostrar = nullptr;
    EXPECT_TRUE(guion.textosMostrados().contains(QStringLiteral("Se procederá a abrir la fecha operativa 10/12/2026 de "
                                                                "la caja 1") +
                                                 kCrLf + QStringLiteral("-Esta seguro?")))
        << guion.textosMostrados().join("\n|").toStdString();
    EXPECT_EQ(consola.LblEstado->text(), QStringLiteral("Cerrado"));
}

// In range mode a choice of vouchers belongs to its box and day: another box
// or day starts from its own candidates, every one ticked.
TEST_F(ConsolaDiaEnPantalla, TheVoucherChoiceOfAnotherBoxOrDayIsNotCarriedOver) {
    rangos();
    FrmDetalleCaja consola;
    consola.Cargar();
    mostrar(consola, QStringLiteral("12/12/2026"), QStringLiteral("1"));
    ASSERT_FALSE(consola.Seleccion().Candidatos.isEmpty());
    const QString clave = consola.Seleccion().Candidatos.first().Clave();
    consola.Seleccion().MarcarComprobante(clave, false);
    consola.Seleccion().Elegida = true;
    // The same day again keeps it.
    consola.CmdAceptar->click();
    EXPECT_TRUE(consola.Seleccion().ComprobantesExcluidos.contains(clave));
    EXPECT_FALSE(consola.Seleccion().ComprobantesIncluidos.contains(clave + QLatin1Char('|')));
    for (const auto& [fecha, caja] : {std::pair{"12/12/2026", "2"}, std::pair{"13/12/2026", "1"}, std::pair{"12/12/2026", "1"}}) {
        SCOPED_TRACE(std::string(fecha) + " box " + caja);
        mostrar(consola, QString::fromLatin1(fecha), QString::fromLatin1(caja));
        EXPECT_TRUE(consola.Seleccion().ComprobantesExcluidos.isEmpty());
        EXPECT_FALSE(consola.Seleccion().Elegida);
        for (const auto& c : consola.Seleccion().Candidatos) EXPECT_TRUE(c.marcado) << c.Clave().toStdString();
    }
}

// A plain user on a day without movements of the unit: the list offers the
// run-time box the report runs for, and the hand-over is that box's. A
// run-time box that is no box leaves the list blank, and no command acts.
TEST_F(ConsolaDiaEnPantalla, TheBoxListIsNeverBlankWhileTheReportRunsForABoxAndABlankOneActsForNone) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    {
        FrmDetalleCaja consola;
        consola.Cargar();
        consola.TxtFields(0)->setText(QStringLiteral("01/01/2020"));
        consola.CargarUsuarios();
        ASSERT_EQ(consola.CmbUsuarios->count(), 1);
        EXPECT_EQ(consola.CmbUsuarios->currentText(), QStringLiteral("1   CAJA 1"));
        consola.CmdAceptar->click();
        EXPECT_EQ(consola.CajaReporte(), QStringLiteral("   1"));
        guion.mensajes.clear();
        consola.cmdImprimirDetalleRecibos->click();
        EXPECT_TRUE(guion.mensajes.isEmpty()) << guion.textosMostrados().join("\n|").toStdString();
        EXPECT_EQ(impresos.cuantos, 1);
    }
    // A start on box 9, which the box table does not know.
    FrmDetalleCaja consola;
    consola.Cargar();
    Estado().gCaja = QStringLiteral("9");
    consola.TxtFields(0)->setText(QStringLiteral("01/01/2020"));
    consola.CargarUsuarios();
    consola.CmdAceptar->click();
    ASSERT_EQ(consola.CmbUsuarios->count(), 0);
    for (QPushButton* b : {consola.cmdImprimirDetalleRecibos, consola.CmdFF, consola.CmdBilletes, consola.cmdCierre,
                           consola.CmdTurno, consola.CmtTrans, consola.cmdSeleccionarCptesARendir}) {
        SCOPED_TRACE(b->text().toStdString());
        const QString antes = volcado();
        guion.mensajes.clear();
        Ventanas ventanas;
        b->click();
        QApplication::processEvents();
        EXPECT_EQ(volcado(), antes);
        EXPECT_TRUE(ventanas.abiertas.isEmpty());
        EXPECT_EQ(guion.textosMostrados(), QStringList{QStringLiteral("Seleccione la caja a cerrar.")});
    }
}

}  // namespace
