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
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include "AlAbrirse.h"
#include "BaseTemporal.h"
#include "CierreAperturaCaja.h"
#include "ComandosEnvio.h"
#include "ConexionPrincipal.h"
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
#include "ProgramaSustituto.h"
#include "PuestoDemo.h"
#include "ServidorCentralPrueba.h"
#include "SalidaReporte.h"
#include "VentanasAbiertas.h"
#include "VistaComprobantesIncluidos.h"
#include "VolcadoConsultas.h"
#include "clsFunciones.h"
#include "clsReporte.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Every report the printer would show or print, counted, the text of each
// kept.
struct Impresos : ISalidaReporte {
    int cuantos = 0;
    QStringList textos;
    bool Mostrar(QTextDocument& d, const QPageLayout&, const QString&, QString*) override {
        textos << d.toPlainText();
        return ++cuantos;
    }
    bool Imprimir(QTextDocument& d, const QPageLayout&, const QString&, const QString&, QString*) override {
        textos << d.toPlainText();
        return ++cuantos;
    }
};

// The send window "Mensaje" fills, which the daily closing opens.
struct EnvioCallado : ComandosEnvio::IVentanaEnvio {
    int mostrada = 0;
    void FijarMostrarAntes(bool) override {}
    void FijarArchivoWeb(const QString&) override {}
    void FijarWhatsapp(const QString&) override {}
    QString Whatsapp() override { return {}; }
    QString De() override { return {}; }
    void FijarDe(const QString&) override {}
    void FijarPara(const QString&) override {}
    void FijarAsunto(const QString&) override {}
    void FijarMensaje(const QString&) override {}
    void FijarAdjuntos(const QString&) override {}
    void MostrarModal() override { ++mostrada; }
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
    void ejecutar(const QString& sql) { prueba::Ejecutar(base, sql); }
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

// What a command refused before it began says it did not do: a command
// that opens a window (or the list of vouchers) says that it was not
// opened, the others that nothing was stored.
const QString kNadaGrabado = QStringLiteral("no se grabó nada.");
QString ventanaNoAbierta(const char* orden) {
    return QStringLiteral("la ventana de \"") + QString::fromUtf8(orden) + QStringLiteral("\" no se abrió.");
}
const QString kListaNoAbierta = QStringLiteral("la lista de comprobantes no se abrió.");

// The table: every road x every writing command. Each is refused, says to
// press "Aceptar  >>>" and what it did not do, opens no window, prints
// nothing and writes nothing.
void ConsolaDiaEnPantalla::recorrerTabla(FrmDetalleCaja& consola, bool rango) {
    const struct {
        const char* nombre;
        QPushButton* FrmDetalleCaja::*boton;
        bool desdeCerrada;  // the command is that of a closed day: the report on screen is 10/12's
        QString efecto;
    } comandos[] = {
        {"Abrir caja cerrada", &FrmDetalleCaja::CmdAbrir, true, kNadaGrabado},
        {"Fondo Fijo", &FrmDetalleCaja::CmdFF, false, ventanaNoAbierta("Fondo Fijo")},
        {"Conteo Billetes", &FrmDetalleCaja::CmdBilletes, false, ventanaNoAbierta("Conteo Billetes")},
        {"Ajuste de Caja", &FrmDetalleCaja::CmdGastos, false, ventanaNoAbierta("Ajuste de Caja")},
        {"Control Tarjetas", &FrmDetalleCaja::CmdControlTarjeta, false, ventanaNoAbierta("Control Tarjetas")},
        {"Cierre X ", &FrmDetalleCaja::CmdTurno, false, kNadaGrabado},
        {"Cierre Diario", &FrmDetalleCaja::cmdCierre, false, kNadaGrabado},
        {"Cierre Z", &FrmDetalleCaja::CmdUtlFiscal, false, kNadaGrabado},
        {"Seleccionar comprobantes", &FrmDetalleCaja::cmdSeleccionarCptesARendir, false, kListaNoAbierta},
        {"Imprimir recibido", &FrmDetalleCaja::cmdImprimirDetalleRecibos, false, kNadaGrabado},
        {"Transferencias", &FrmDetalleCaja::CmtTrans, false, kNadaGrabado},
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
                prueba::VentanasAbiertas ventanas;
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
                const QString efecto = (camino == Camino::AceptarCancelado ? QStringLiteral("pantalla y ")
                                                                           : QStringLiteral(": ")) +
                                       c.efecto + kCrLf;
                EXPECT_TRUE(guion.mensajes[0].texto.contains(efecto)) << guion.mensajes[0].texto.toStdString();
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

// A command pressed while "Aceptar  >>>"'s report is still being made is
// told to wait for it, never that the report was cancelled; it writes
// nothing and opens nothing, and says what it did not do: a command that
// opens a window says its window was not opened, a closing that nothing was
// stored. Once the report is whole the same command goes on. A report cut
// short by "Cancelar proceso" is still said to be cancelled.
TEST_F(ConsolaDiaEnPantalla, ACommandWhileTheReportIsBeingMadeSaysToWaitForItNotThatItWasCancelled) {
    FrmDetalleCaja consola;
    consola.Cargar();
    mostrar(consola, QStringLiteral("12/12/2026"), QStringLiteral("1"));
    const struct {
        const char* nombre;
        QPushButton* FrmDetalleCaja::*boton;
        QString efecto;
    } comandos[] = {
        {"Fondo Fijo", &FrmDetalleCaja::CmdFF, ventanaNoAbierta("Fondo Fijo")},
        {"Conteo Billetes", &FrmDetalleCaja::CmdBilletes, ventanaNoAbierta("Conteo Billetes")},
        {"Ajuste de Caja", &FrmDetalleCaja::CmdGastos, ventanaNoAbierta("Ajuste de Caja")},
        {"Control Tarjetas", &FrmDetalleCaja::CmdControlTarjeta, ventanaNoAbierta("Control Tarjetas")},
        {"Cierre X ", &FrmDetalleCaja::CmdTurno, kNadaGrabado},
    };
    for (const auto& c : comandos) {
        SCOPED_TRACE(c.nombre);
        consola.TxtFields(0)->setText(QStringLiteral("13/12/2026"));
        consola.CargarUsuarios();
        guion.mensajes.clear();
        // Pressed at the run's first step, while the page is not yet whole.
        bool enCurso = false;
        QString antes, despues;
        QStringList abiertas;
        const int movimientosAntes = movimientos;
        QTimer::singleShot(0, consola.CmdFF, [&] {
            enCurso = consola.InformeEnCurso();
            antes = volcado();
            prueba::VentanasAbiertas ventanas;
            (consola.*c.boton)->click();
            abiertas = ventanas.abiertas;
            despues = volcado();
        });
        consola.CmdAceptar->click();
        ASSERT_TRUE(enCurso);
        EXPECT_EQ(despues, antes);
        EXPECT_TRUE(abiertas.isEmpty()) << abiertas.join(',').toStdString();
        EXPECT_EQ(movimientos, movimientosAntes);
        ASSERT_EQ(guion.mensajes.size(), 1) << guion.textosMostrados().join("\n|").toStdString();
        EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("El informe todavía se está generando: ") + c.efecto + kCrLf +
                                               QStringLiteral("Espere a que termine y vuelva a intentarlo."));
        ASSERT_FALSE(consola.PaginaMostrada.isEmpty());
    }

    // Whole now: the command opens its window.
    int ventanas = 0;
    alAbrirse<FrmFondoFijo>([&ventanas](FrmFondoFijo& v) {
        ++ventanas;
        v.close();
    });
    guion.mensajes.clear();
    consola.CmdFF->click();
    EXPECT_EQ(ventanas, 1) << guion.textosMostrados().join("\n|").toStdString();

    // Cancelled, it is said so.
    consola.TxtFields(0)->setText(QStringLiteral("12/12/2026"));
    consola.CargarUsuarios();
    QTimer::singleShot(0, consola.FrmCartel->CmdCancelaProceso(), &QPushButton::click);
    consola.CmdAceptar->click();
    ASSERT_TRUE(consola.PaginaMostrada.isEmpty());
    ASSERT_FALSE(consola.InformeEnCurso());
    guion.mensajes.clear();
    consola.CmdFF->click();
    ASSERT_EQ(guion.mensajes.size(), 1) << guion.textosMostrados().join("\n|").toStdString();
    EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("El último informe se canceló antes de terminar")))
        << guion.mensajes[0].texto.toStdString();
    EXPECT_EQ(ventanas, 1);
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
        prueba::VentanasAbiertas ventanas;
        b->click();
        QApplication::processEvents();
        EXPECT_EQ(volcado(), antes);
        EXPECT_TRUE(ventanas.abiertas.isEmpty());
        EXPECT_EQ(guion.textosMostrados(), QStringList{QStringLiteral("Seleccione la caja a cerrar.")});
    }
}

// The frame "Comprobantes incluidos" of the report on screen, one voucher
// unticked and accepted, by its own buttons; the key unticked.
QString desmarcarUno(FrmDetalleCaja& consola) {
    VistaComprobantesIncluidos& v = consola.Incluidos();
    consola.cmdSeleccionarCptesARendir->click();
    EXPECT_TRUE(consola.frmComprobantesAfectados->isVisibleTo(&consola));
    if (v.lstCptesAfectados->topLevelItemCount() < 2) {
        ADD_FAILURE() << "too few vouchers to choose from";
        return {};
    }
    QTreeWidgetItem* fila = v.lstCptesAfectados->topLevelItem(0);
    fila->setCheckState(0, Qt::Unchecked);
    return fila->text(0).trimmed() + QLatin1Char('-') + fila->text(1).trimmed();
}

// Range mode, box 1 on 12/12 with one voucher left out: "13/12" at
// "Aceptar  >>>" is refused and changes nothing (range, report, choice,
// records); with 12/12/2026 typed back each command acts on the day on
// screen: the transfer program's parameter, the hand-over's heading and the
// closing's questions name 12/12/2026 and the choice.
TEST_F(ConsolaDiaEnPantalla, InRangeModeADateRefusedAtAceptarLeavesEverythingAndTheCommandsTakeTheDayOnScreen) {
    rangos();
    PendarSustituto pendar;
    prueba::CentralPrueba central(QStringLiteral("L-123"), false);
    ComandosEnvio::EstablecerElegirImpresora([](QPrinter&, QWidget*) { return false; });
    EnvioCallado envio;
    FrmDetalleCaja consola;
    consola.VentanaEnvio = &envio;
    consola.Cargar();
    const QString dia = QStringLiteral("12/12/2026");
    const struct {
        const char* nombre;
        QPushButton* FrmDetalleCaja::*boton;
        bool transfiere;
    } comandos[] = {
        {"Transferencias", &FrmDetalleCaja::CmtTrans, true},
        {"Imprimir recibido", &FrmDetalleCaja::cmdImprimirDetalleRecibos, false},
        {"Cierre X ", &FrmDetalleCaja::CmdTurno, true},
        {"Cierre Diario", &FrmDetalleCaja::cmdCierre, true},
    };
    for (const auto& c : comandos) {
        SCOPED_TRACE(c.nombre);
        mostrar(consola, dia, QStringLiteral("1"));
        const QString fuera = desmarcarUno(consola);
        consola.Incluidos().cmdCerrar->click();
        ASSERT_FALSE(consola.frmComprobantesAfectados->isVisibleTo(&consola));
        const ComprobantesElegidos elegidos = consola.Seleccion().Elegidos();
        ASSERT_TRUE(elegidos.restringe);
        ASSERT_FALSE(elegidos.Claves().isEmpty());
        ASSERT_FALSE(elegidos.Claves().contains(fuera));
        const QString pagina = consola.PaginaMostrada;
        const QString antes = volcado();

        guion.mensajes.clear();
        consola.TxtFields(0)->setText(QStringLiteral("13/12"));
        consola.CmdAceptar->click();
        EXPECT_EQ(guion.textosMostrados(), QStringList{QStringLiteral("La Fecha Ingresada no es válida!!!")});
        EXPECT_EQ(consola.FhRangoDesde, dia);
        EXPECT_EQ(consola.FhRangoHasta, dia);
        EXPECT_EQ(consola.PaginaMostrada, pagina);
        ASSERT_TRUE(consola.InformeEnPantalla().has_value());
        EXPECT_EQ(consola.InformeEnPantalla()->fecha, dia);
        EXPECT_EQ(consola.Seleccion().Elegidos().Claves(), elegidos.Claves());
        EXPECT_EQ(volcado(), antes);

        consola.TxtFields(0)->setText(dia);
        guion.mensajes.clear();
        impresos.textos.clear();
        (consola.*c.boton)->click();
        QApplication::processEvents();
        const QString dichos = guion.textosMostrados().join(QStringLiteral("\n|"));
        EXPECT_FALSE(dichos.contains(QStringLiteral("no es válida"))) << dichos.toStdString();
        EXPECT_FALSE(dichos.contains(QStringLiteral("13/12"))) << dichos.toStdString();
        if (c.transfiere) {
            const auto parametro = pendar.parametro();
            ASSERT_TRUE(parametro.has_value()) << dichos.toStdString();
            EXPECT_EQ(*parametro, QStringLiteral("@DESDECOMANDA1|1|12/12/2026|12/12/2026|") +
                                      elegidos.Claves().join(QLatin1Char('@')));
        } else {
            // The hand-over is headed by the day on screen.
            ASSERT_EQ(impresos.textos.size(), 1) << dichos.toStdString();
            EXPECT_TRUE(impresos.textos[0].contains(QStringLiteral("desde 12/12/2026 hasta 12/12/2026")))
                << impresos.textos[0].toStdString();
        }
        if (c.boton != &FrmDetalleCaja::CmtTrans && c.transfiere) {
            // The transfer question names the box as the console does, and the day.
            bool pregunta = false;
            for (const QString& t : guion.textosMostrados())
                if (t.startsWith(QStringLiteral("Desea realizar una transferencia"))) {
                    pregunta = true;
                    EXPECT_TRUE(t.contains(QStringLiteral(" desde la caja 1 hacia la caja 2: ")))
                        << t.toStdString();
                    EXPECT_TRUE(t.contains(QStringLiteral("fecha operativa 12/12/2026"))) << t.toStdString();
                }
            EXPECT_TRUE(pregunta) << dichos.toStdString();
        }
        if (c.boton == &FrmDetalleCaja::cmdCierre) {
            EXPECT_TRUE(guion.textosMostrados().contains(
                QStringLiteral("Se cerrará la caja en el rango informado: desde el 12/12/2026 hasta el 12/12/2026")))
                << dichos.toStdString();
            EXPECT_EQ(base.valor(QStringLiteral("SELECT CERRADA FROM V_MV_COMANDACAB WHERE FECHA = '2026-12-12 "
                                                "00:00:00'"))
                          .toInt(),
                      1);
        }
        if (c.boton == &FrmDetalleCaja::CmdTurno || c.boton == &FrmDetalleCaja::cmdCierre) {
            EXPECT_EQ(base.contar(QStringLiteral("V_MV_CIERRECAJA"), QStringLiteral("IdCaja = '   1' AND FechaOperativa = "
                                                                                    "'2026-12-12 00:00:00' AND FechaCierre "
                                                                                    "IS NOT NULL")),
                      1);
            EXPECT_EQ(base.contar(QStringLiteral("V_MV_CIERRECAJA"), QStringLiteral("FechaOperativa = '2026-12-13 "
                                                                                    "00:00:00'")),
                      0);
        }
        // The X closing leaves the record closed: re-opened for the next.
        if (c.boton == &FrmDetalleCaja::CmdTurno)
            ASSERT_TRUE(CierreAperturaCaja::ReabrirCaja(QStringLiteral("1"), dia));
    }
    ComandosEnvio::EstablecerElegirImpresora({});
}

// The frame's "Aceptar" with another day typed above keeps the choice
// unapplied and says so; with the day typed back it applies it. Another day
// applied with the frame open gives that day's candidates, and "Cancelar"
// then never brings back the other day's choice.
TEST_F(ConsolaDiaEnPantalla, TheFramesAceptarWithAnotherDayTypedKeepsTheChoiceAndSaysSo) {
    rangos();
    FrmDetalleCaja consola;
    consola.Cargar();
    mostrar(consola, QStringLiteral("12/12/2026"), QStringLiteral("1"));
    const QString pagina = consola.PaginaMostrada;
    const QString fuera = desmarcarUno(consola);
    ASSERT_FALSE(fuera.isEmpty());
    const QStringList elegidas = consola.Seleccion().Elegidos().Claves();
    ASSERT_FALSE(elegidas.contains(fuera));

    for (const char* otra : {"13/12/2026", "13/12"}) {
        SCOPED_TRACE(otra);
        consola.TxtFields(0)->setText(QString::fromLatin1(otra));
        guion.mensajes.clear();
        consola.Incluidos().cmdCerrar->click();
        ASSERT_EQ(guion.mensajes.size(), 1) << guion.textosMostrados().join("\n|").toStdString();
        const QString& texto = guion.mensajes[0].texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Los comprobantes elegidos son de la caja 1 y la fecha 12/12/2026, "
                                                    "pero arriba figuran la caja 1 y la fecha ") +
                                     QString::fromLatin1(otra)))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("sigue como está"))) << texto.toStdString();
        EXPECT_TRUE(consola.frmComprobantesAfectados->isVisibleTo(&consola));
        EXPECT_EQ(consola.Seleccion().Elegidos().Claves(), elegidas);
        EXPECT_EQ(consola.PaginaMostrada, pagina);
        EXPECT_EQ(consola.FechaReporte(), QStringLiteral("12/12/2026"));
    }

    // The day typed back: the choice is applied and the report rebuilt with it.
    consola.TxtFields(0)->setText(QStringLiteral("12/12/2026"));
    guion.mensajes.clear();
    consola.Incluidos().cmdCerrar->click();
    EXPECT_TRUE(guion.mensajes.isEmpty()) << guion.textosMostrados().join("\n|").toStdString();
    EXPECT_FALSE(consola.frmComprobantesAfectados->isVisibleTo(&consola));
    EXPECT_EQ(consola.FechaReporte(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(consola.Seleccion().Elegidos().Claves(), elegidas);

    // Opened again, and 13/12 applied with "Aceptar  >>>" while it shows.
    consola.cmdSeleccionarCptesARendir->click();
    ASSERT_TRUE(consola.frmComprobantesAfectados->isVisibleTo(&consola));
    consola.TxtFields(0)->setText(QStringLiteral("13/12/2026"));
    consola.CmdAceptar->click();
    ASSERT_EQ(consola.FechaReporte(), QStringLiteral("13/12/2026"));
    const QStringList del13 = consola.Seleccion().Elegidos().Claves();
    consola.Incluidos().cmdCerrarFrameComprobantesIncluidos->click();
    EXPECT_FALSE(consola.frmComprobantesAfectados->isVisibleTo(&consola));
    EXPECT_FALSE(consola.Seleccion().Elegida);
    EXPECT_EQ(consola.Seleccion().Elegidos().Claves(), del13);
    EXPECT_TRUE(consola.Seleccion().ComprobantesExcluidos.isEmpty());
    for (const auto& c : consola.Seleccion().Candidatos) EXPECT_TRUE(c.marcado) << c.Clave().toStdString();
}

}  // namespace
