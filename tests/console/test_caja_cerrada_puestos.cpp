// Two desks on one database file, each with a connection of its own: desk A
// closes box 1 of 12/12/2026 ("Cierre X", a blind user's "Cierre Z",
// "Cierre Diario") while desk B, whose console still shows the box open, is
// in the middle of a write. B's write is refused where it writes, names the
// closing, and the closed record, its counted notes, the box's ledger and
// the day record stay byte for byte as the closing left them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QProcess>
#include <cstdio>
#include <functional>
#include <iostream>

#include "AlAbrirse.h"
#include "BaseTemporal.h"
#include "CierreAperturaCaja.h"
#include "CierreAperturaCajaPruebas.h"
#include "ComandosCaja.h"
#include "ComandosEnvio.h"
#include "ConsolaFalsa.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FrmBilletes.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmDetalleCaja.h"
#include "FrmFondoFijo.h"
#include "FrmModificaAsientos.h"
#include "FrmSalidaCaja.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ProgramaSustituto.h"
#include "PuestoDemo.h"
#include "ResumenTicket.h"
#include "SalidaReporte.h"
#include "clsFunciones.h"
#include "clsReporte.h"
#include "VolcadoConsultas.h"

namespace {

const QString kFecha = QStringLiteral("12/12/2026");
const QString kDia = QStringLiteral("'2026-12-12 00:00:00'");
// The closed records of box 1 on the day.
const QString kSqlCierresDelDia = QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                                 "FechaCierre IS NOT NULL AND FechaOperativa = ") +
                                  kDia;

// Desk B's send window: counts its showings.
struct EnvioB : ComandosEnvio::IVentanaEnvio {
    int mostrada = 0;
    QString whatsapp, de;
    void FijarMostrarAntes(bool) override {}
    void FijarArchivoWeb(const QString&) override {}
    void FijarWhatsapp(const QString& n) override { whatsapp = n; }
    QString Whatsapp() override { return whatsapp; }
    QString De() override { return de; }
    void FijarDe(const QString& d) override { de = d; }
    void FijarPara(const QString&) override {}
    void FijarAsunto(const QString&) override {}
    void FijarMensaje(const QString&) override {}
    void FijarAdjuntos(const QString&) override {}
    void MostrarModal() override { ++mostrada; }
};

// The tickets' preview: nothing is shown, each ticket counted.
struct Tickets : ISalidaReporte {
    int impresos = 0;
    bool Mostrar(QTextDocument&, const QPageLayout&, const QString&, QString*) override { return ++impresos; }
    bool Imprimir(QTextDocument&, const QPageLayout&, const QString&, const QString&, QString*) override {
        return ++impresos;
    }
};

enum class Cierre { X, Z, Diario };

class DosPuestos : public ::testing::Test {
protected:
    DosPuestos() { ReiniciarEstado(); }
    void SetUp() override {
        prueba::PrepararPuestoDemo(QStringLiteral("PRUEBA_PUESTOS"));
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(22, 15, 0)); });
        EstablecerSalidaReporte(&tickets);
        // Every closing takes the road without a transfer, and no table is unpaid.
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TPV_CAJADESTINO'"));
        ejecutar(QStringLiteral("DELETE FROM V_MV_COMANDA"));
        consolaA.fecha = consolaA.fechaReporte = kFecha;
        consolaA.caja = QStringLiteral("1    CAJA UNO");
        consolaA.cajaReporte = QStringLiteral("   1");
        // Desk B works on the main connection, desk A on one of its own.
        ASSERT_TRUE(prueba::AbrirSqlite(gConexion(), base.ruta()));
        ASSERT_TRUE(prueba::AbrirSqlite(gConexionRemota(), base.ruta()));
        EstablecerDialogos(&guionB);
        ComandosEnvio::EstablecerElegirImpresora([this](QPrinter&, QWidget*) {
            ++impresionesB;
            return false;
        });
    }
    void TearDown() override {
        ComandosEnvio::EstablecerElegirImpresora({});
        FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        EstablecerSalidaReporte(nullptr);
        EstablecerFechaServidor(nullptr);
        EstablecerDialogos(nullptr);
        gConexion().Cerrar();
        gConexionRemota().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }
    void ejecutar(const QString& sql) {
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
    }

    // Runs `f` as the other desk: the other connection, `usuario` signed on
    // at box 1, `guion` answering, then `vuelta` again. Desk B's steps run on
    // the main connection; from inside one of desk A's, comoPuestoB turns
    // back to it. (Dialogos() is not asked for the prompts in place: asking
    // undoes every open transaction of the thread, as before a prompt.)
    void comoOtroPuesto(const QString& usuario, IDialogos& guion, IDialogos& vuelta, const std::function<void()>& f) {
        EstadoEjecucion& e = Estado();
        e.IntercambiarConexionPrincipalYRemota();
        const QString usuarioAntes = e.gUsuario, cajaAntes = e.gCaja;
        e.gUsuario = usuario;
        e.gCaja = QStringLiteral("1");
        EstablecerDialogos(&guion);
        f();
        EstablecerDialogos(&vuelta);
        e.gUsuario = usuarioAntes;
        e.gCaja = cajaAntes;
        e.IntercambiarConexionPrincipalYRemota();
    }
    void comoPuestoA(const std::function<void()>& f) { comoOtroPuesto(QStringLiteral("ADMIN"), guionA, guionB, f); }
    void comoPuestoB(const std::function<void()>& f) { comoOtroPuesto(QStringLiteral("CAJERO1"), guionB, guionA, f); }
    // The closings send the balance to box 2; no user closes blind.
    void conDestino() {
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TPV_CAJADESTINO', 'DATOS', '2')"));
        ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET cierreciego = 'NO'"));
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
    }
    // Desk A closes box 1 with its console's command.
    void cerrarComoA(Cierre cierre) {
        ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET cierreciego = '%1' WHERE NOMBRE = 'ADMIN'")
                     .arg(cierre == Cierre::Z ? QStringLiteral("SI") : QStringLiteral("NO")));
        comoPuestoA([&] {
            ComandosCaja a(consolaA);
            if (cierre == Cierre::X) a.CierreX();
            else if (cierre == Cierre::Z) a.CierreZ();
            else a.CierreDiario();
        });
    }
    // Desk A opens the box again.
    void reabrirComoA() {
        comoPuestoA([] { ASSERT_TRUE(CierreAperturaCaja::ReabrirCaja(QStringLiteral("1"), kFecha)); });
    }

    // The closing record of box 1 on the day, its counted notes, the box's
    // ledger of the day and the day record, every column.
    QString volcado() {
        const QString registro =
            QStringLiteral("FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = ") + kDia;
        return VolcadoConsultas(base.cn().BaseDatos(), QStringList{QStringLiteral("SELECT * ") + registro,
              QStringLiteral("SELECT * FROM V_MV_CIERRECAJA00 WHERE IdCierre IN (SELECT IdCierre ") + registro +
                  QStringLiteral(") ORDER BY ID"),
              QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE IdCajas = '   1' AND FECHA = ") + kDia +
                  QStringLiteral(" ORDER BY rowid"),
              QStringLiteral("SELECT * FROM V_MV_COMANDACAB WHERE FECHA = ") + kDia});
    }
    int cierresDelDia() { return base.valor(kSqlCierresDelDia).toInt(); }
    // One record of box 1 for the day, closed, and one start of the transfer
    // program, which found that closing committed.
    void unCierreYUnaTransferencia(PendarConRegistro& pendar) {
        EXPECT_EQ(pendar.Inicios(), QStringList{QStringLiteral("@DESDECOMANDA1|1|12/12/2026|12/12/2026|\t1")});
        EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                            "FechaOperativa = ") +
                             kDia)
                      .toInt(),
                  1);
        EXPECT_EQ(cierresDelDia(), 1);
    }

    // Desk B's console on the day, showing box 1 open, its notes counted.
    void cargarB(FrmDetalleCaja& b) {
        b.VentanaEnvio = &envioB;
        b.Cargar();
        b.TxtFields(0)->setText(kFecha);
        b.CargarUsuarios();
        b.CmdAceptar_Click();
        ASSERT_EQ(b.CmbUsuarios->currentText().left(4).trimmed(), QStringLiteral("1"));
        ASSERT_EQ(b.LblEstado->text(), QStringLiteral("Abierto"));
        ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad, Valor) "
                                "SELECT IdCierre, '1110101', 1000, 2, 2000 FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' "
                                "AND FechaOperativa = ") +
                 kDia);
    }

    prueba::TempPropio temp;
    BaseTemporal base{true};
    // Every question answered with its default (Yes); the test sees each text first.
    prueba::GuionConPausa guionB;
    prueba::GuionConPausa guionA;
    prueba::ConsolaFalsa consolaA;
    EnvioB envioB;
    Tickets tickets;
    int impresionesB = 0;
};

// Desk B's write, which calls `cerrar` where desk A closes the box: after B
// opened its window or answered its questions, before B writes.
using Escritura = std::function<void(FrmDetalleCaja& b, const std::function<void()>& cerrar)>;

void fondoFijo(FrmDetalleCaja& b, const std::function<void()>& cerrar) {
    alAbrirse<FrmFondoFijo>([cerrar](FrmFondoFijo& v) {
        cerrar();
        v.TxtImporte()->setFocus();
        v.TxtImporte()->selectAll();
        QTest::keyClicks(v.TxtImporte(), QStringLiteral("1500"));
        QTest::keyClick(v.TxtImporte(), Qt::Key_F2);
        if (v.isVisible()) QTest::keyClick(v.TxtImporte(), Qt::Key_Escape);
    });
    QTest::mouseClick(b.CmdFF, Qt::LeftButton);
}

void conteoBilletes(FrmDetalleCaja& b, const std::function<void()>& cerrar) {
    alAbrirse<FrmBilletes>([cerrar](FrmBilletes& v) {
        cerrar();
        QLineEdit* cantidad = v.TxtCantidad(0);
        cantidad->setFocus();
        cantidad->selectAll();
        QTest::keyClicks(cantidad, QStringLiteral("3"));
        QTest::keyClick(cantidad, Qt::Key_F2);
        if (v.isVisible()) QTest::keyClick(cantidad, Qt::Key_Escape);
    });
    QTest::mouseClick(b.CmdBilletes, Qt::LeftButton);
}

void ajusteCaja(FrmDetalleCaja& b, const std::function<void()>& cerrar) {
    FrmSalidaCaja::EstablecerMostrador([cerrar](FrmSalidaCaja& v) {
        cerrar();
        SalidaCaja& s = v.Logica();
        SalidaCaja::FijarTexto(s.Campo(QStringLiteral("Importe")), QStringLiteral("50"));
        s.EjecutarComando(QStringLiteral("GRABAR"));
        s.EjecutarComando(QStringLiteral("SALIR"));
    });
    QTest::mouseClick(b.CmdGastos, Qt::LeftButton);
    FrmSalidaCaja::EstablecerMostrador(nullptr);
}

// In the card review: "Corregir cobranza" on a collection on a card, not in cash.
void corregirCobranzaConTarjeta(FrmDatosTarjetaCierre& v) {
    for (int r = 0; r < v.MSFlexGrid2->rowCount(); ++r) {
        const QTableWidgetItem* tarjeta = v.MSFlexGrid2->item(r, 3);
        if (!tarjeta || tarjeta->text().contains(QStringLiteral("EFECTIVO"), Qt::CaseInsensitive)) continue;
        v.MSFlexGrid2->setCurrentCell(r, 2);
        QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
        return;
    }
    ADD_FAILURE() << "no card collection in the review";
}

void correccionTarjeta(FrmDetalleCaja& b, const std::function<void()>& cerrar) {
    int editores = 0;
    FrmDatosTarjetaCierre::EstablecerMostrarRevision(corregirCobranzaConTarjeta);
    FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& editor) {
        ++editores;
        cerrar();
        ModificaAsientos& e = editor.Logica();
        for (int r = 1; r < e.Modelo().Filas(); ++r) {
            const QString cuenta = e.Modelo().Texto(r, 1);
            if (cuenta != QLatin1String("1110301") && cuenta != QLatin1String("1110302")) continue;
            QString texto = cuenta == QLatin1String("1110302") ? QStringLiteral("VI") : QStringLiteral("MC");
            if (e.ValidaCuentaCelda(r, texto)) e.GuardarCuentaCelda(r, e.CuentaResuelta());
            return;
        }
        ADD_FAILURE() << "no card line in the editor";
    });
    QTest::mouseClick(b.CmdControlTarjeta, Qt::LeftButton);
    FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
    FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
    EXPECT_EQ(editores, 1);
}

TEST_F(DosPuestos, ABoxClosedOnOneDeskRefusesEveryLateWriteOfTheOtherNamingTheClosing) {
    FrmDetalleCaja b;
    cargarB(b);
    const struct {
        const char* nombre;
        Cierre cierre;
        const char* texto;  // how B's message names it
    } cierres[] = {
        {"Cierre X", Cierre::X, "Cierre X de ADMIN, 12/12/2026 22:15"},
        {"Cierre Z", Cierre::Z, "Cierre Diario o Z de ADMIN, 12/12/2026 22:15"},
        {"Cierre Diario", Cierre::Diario, "Cierre Diario o Z de ADMIN, 12/12/2026 22:15"},
    };
    const struct {
        const char* nombre;
        Escritura escribir;                     // a window's save; none: a closing of B's
        QPushButton* FrmDetalleCaja::*comando;  // that closing's command
        const char* pregunta;                   // the question of it A closes during
        const char* consecuencia;
    } escrituras[] = {
        {"float", fondoFijo, nullptr, nullptr, "no se puede informar el fondo fijo"},
        {"note count", conteoBilletes, nullptr, nullptr, "no se pueden informar los billetes rendidos"},
        {"cash movement", ajusteCaja, nullptr, nullptr, "no se pueden ingresar movimientos"},
        {"card correction", correccionTarjeta, nullptr, nullptr, "no se pueden corregir sus cobranzas"},
        {"daily closing", nullptr, &FrmDetalleCaja::cmdCierre, "RECUERDE", "no se puede volver a cerrar"},
        {"X closing", nullptr, &FrmDetalleCaja::CmdTurno, "Se procedera al cierre de caja", "no se puede volver a cerrar"},
    };
    for (const auto& c : cierres) {
        for (const auto& w : escrituras) {
            SCOPED_TRACE(std::string(c.nombre) + " / " + w.nombre);
            guionB.mensajes.clear();
            guionA.mensajes.clear();
            consolaA.llamadas.clear();
            const int impresos = impresionesB, enviados = envioB.mostrada;
            QString cerrado;
            int vecesCerrada = 0, ticketsDeA = 0;
            const auto cerrar = [&] {
                ++vecesCerrada;
                cerrarComoA(c.cierre);
                cerrado = volcado();
                ticketsDeA = tickets.impresos;
            };
            if (w.escribir) {
                w.escribir(b, cerrar);
            } else {
                // B's own closing: A closes while B reads the question.
                guionB.alMostrar = [&](const QString& texto) {
                    if (vecesCerrada == 0 && texto.startsWith(QString::fromUtf8(w.pregunta))) cerrar();
                };
                QTest::mouseClick(b.*w.comando, Qt::LeftButton);
                guionB.alMostrar = nullptr;
                // The desk that found the box closed prints no ticket or
                // report and mails nothing.
                EXPECT_EQ(tickets.impresos, ticketsDeA);
                EXPECT_EQ(impresionesB, impresos);
                EXPECT_EQ(envioB.mostrada, enviados);
            }
            ASSERT_EQ(vecesCerrada, 1);
            EXPECT_EQ(cierresDelDia(), 1);
            EXPECT_EQ(volcado(), cerrado);
            EXPECT_TRUE(guionB.textosMostrados().contains(QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (") +
                                                          QString::fromUtf8(c.texto) + QStringLiteral("): ") +
                                                          QString::fromUtf8(w.consecuencia) + QLatin1Char('.')))
                << guionB.textosMostrados().join(QStringLiteral("\n|")).toStdString();
            EXPECT_EQ(gConexion().NivelTransaccion(), 0);

            // Open again, and B's console shows it open.
            reabrirComoA();
            b.CmdAceptar_Click();
            ASSERT_EQ(b.LblEstado->text(), QStringLiteral("Abierto"));
        }
    }
}

// Desk A's daily or X closing lands after desk B's "Conteo Billetes" opened
// on the day its console shows. B's F2 writes nothing anywhere: no counted
// row, no closing record and no day record for any day (the next one
// included); B is told once, naming the closing, and its console then shows
// the box closed.
TEST_F(DosPuestos, ANoteCountOfADayClosedMeanwhileWritesNothingOnAnyDay) {
    const auto todo = [this] {
        QStringList r;
        for (const char* sql : {"SELECT * FROM V_MV_CIERRECAJA ORDER BY IdCierre", "SELECT * FROM V_MV_CIERRECAJA00 ORDER BY ID",
                                "SELECT * FROM V_MV_COMANDACAB ORDER BY FECHA"}) {
            QSqlQuery q(base.cn().BaseDatos());
            EXPECT_TRUE(q.exec(QString::fromLatin1(sql)));
            while (q.next()) {
                QStringList campos;
                for (int i = 0; i < q.record().count(); ++i) campos << q.value(i).toString();
                r << campos.join(QLatin1Char('|'));
            }
        }
        return r.join(QLatin1Char('\n'));
    };
    for (const Cierre cierre : {Cierre::Diario, Cierre::X}) {
        SCOPED_TRACE(cierre == Cierre::X ? "X" : "daily");
        FrmDetalleCaja b;
        cargarB(b);
        guionB.mensajes.clear();
        QString alAbrir, cerrado;
        const QString antes = todo();
        conteoBilletes(b, [&] {
            alAbrir = todo();
            cerrarComoA(cierre);
            cerrado = todo();
        });
        EXPECT_EQ(alAbrir, antes);
        EXPECT_EQ(todo(), cerrado);
        EXPECT_EQ(guionB.textosMostrados(),
                  QStringList{QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (") +
                              (cierre == Cierre::X ? QStringLiteral("Cierre X") : QStringLiteral("Cierre Diario o Z")) +
                              QStringLiteral(" de ADMIN, 12/12/2026 22:15): no se pueden informar los billetes rendidos.")});
        EXPECT_EQ(b.LblEstado->text(), QStringLiteral("Cerrado"));
        EXPECT_FALSE(b.CmdBilletes->isEnabled());
        reabrirComoA();
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA00"));
    }
}

// Both desks run "Cierre Diario" and answer "RECUERDE ..." with Yes at once:
// A's closing lands first. One closing record, one print and one mail (A's);
// B, finding the box closed where it writes, stops there and says so.
TEST_F(DosPuestos, TwoDailyClosingsOfOneBoxAtOnceLeaveOneRecordOnePrintAndOneMail) {
    FrmDetalleCaja b;
    cargarB(b);
    guionB.alMostrar = [&](const QString& texto) {
        if (consolaA.llamadas.isEmpty() && texto.startsWith(QLatin1String("RECUERDE"))) cerrarComoA(Cierre::Diario);
    };
    QTest::mouseClick(b.cmdCierre, Qt::LeftButton);
    guionB.alMostrar = nullptr;

    EXPECT_EQ(consolaA.llamadas, (QStringList{QStringLiteral("Imprimir"), QStringLiteral("Mensaje"), QStringLiteral("Aceptar")}));
    EXPECT_EQ(impresionesB, 0);
    EXPECT_EQ(envioB.mostrada, 0);
    EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = ") +
                         kDia)
                  .toInt(),
              1);
    EXPECT_EQ(cierresDelDia(), 1);
    EXPECT_EQ(base.valor(QStringLiteral("SELECT Usuario FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = ") +
                         kDia)
                  .toString(),
              QStringLiteral("ADMIN"));
    const QStringList dichos = guionB.textosMostrados();
    ASSERT_FALSE(dichos.isEmpty());
    EXPECT_EQ(dichos.last(), QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (Cierre Diario o Z de ADMIN, "
                                            "12/12/2026 22:15): no se puede volver a cerrar."));
    // B's console, rebuilt by nothing, still offers the closing: a second
    // try is refused before any question.
    guionB.mensajes.clear();
    QTest::mouseClick(b.cmdCierre, Qt::LeftButton);
    EXPECT_EQ(guionB.mensajes.size(), 1);
    EXPECT_EQ(impresionesB, 0);
}

// A date without movements typed and not applied: the box list offers the
// run-time box, and "Fondo Fijo" says to apply the date first, opens no
// window and writes nothing.
TEST_F(DosPuestos, TheFloatOnADateNotAppliedSaysSoAndWritesNothing) {
    FrmDetalleCaja b;
    b.Cargar();
    b.TxtFields(0)->setText(QStringLiteral("01/01/2020"));
    b.CargarUsuarios();
    ASSERT_EQ(b.CmbUsuarios->count(), 1);
    const QString antes = base.valor(QStringLiteral("SELECT group_concat(IdCierre || '|' || IdCaja || '|' || "
                                                    "FechaOperativa || '|' || ifnull(CambioInicial, '~'), ';') FROM "
                                                    "V_MV_CIERRECAJA"))
                              .toString();
    // A float window that opened would be closed here, and counted.
    int ventanas = 0;
    QTimer::singleShot(0, &b, [&ventanas] {
        if (auto* v = qobject_cast<FrmFondoFijo*>(QApplication::activeModalWidget())) {
            ++ventanas;
            v->reject();
        }
    });
    guionB.mensajes.clear();
    ASSERT_TRUE(b.CmdFF->isEnabled());
    QTest::mouseClick(b.CmdFF, Qt::LeftButton);
    EXPECT_EQ(ventanas, 0);
    ASSERT_EQ(guionB.textosMostrados().size(), 1);
    EXPECT_TRUE(guionB.textosMostrados()[0].contains(QStringLiteral("arriba figuran la caja 1 y la fecha 01/01/2020")))
        << guionB.textosMostrados()[0].toStdString();
    EXPECT_EQ(base.valor(QStringLiteral("SELECT group_concat(IdCierre || '|' || IdCaja || '|' || FechaOperativa || '|' "
                                        "|| ifnull(CambioInicial, '~'), ';') FROM V_MV_CIERRECAJA"))
                  .toString(),
              antes);
}

// Both desks run "Cierre Diario" of box 1 with a destination box and "Sí" to
// the transfer, one inside the other's command: while the other's transfer
// question waits, and while the other's notice waits (its program already
// started); each way round, many rounds. Every round leaves one closing
// record and exactly one start of the transfer program, by the desk whose
// close committed and after that commit: the program, reading the file from
// its own process at its start, finds the box closed. So a desk stopped
// between its close and the start leaves a closed box without a transfer,
// never a transfer from an open box. The other desk starts nothing and says
// why. (The same two closings truly at once, in two processes, below.)
TEST_F(DosPuestos, TwoDailyClosingsWithATransferStartTheProgramOnceAfterTheCloseCommitted) {
    conDestino();
    // The stand-in program tells how many closings of the box and day it finds.
    PendarConRegistro pendar(base.ruta(), kSqlCierresDelDia);
    consolaA.desde = consolaA.hasta = kFecha;
    prueba::ConsolaFalsa consolaB = consolaA;
    const QStringList todo{QStringLiteral("Imprimir"), QStringLiteral("Mensaje"), QStringLiteral("Aceptar"),
                           QStringLiteral("Enviar")};
    enum class Punto { Pregunta, Aviso };
    for (int ronda = 0; ronda < 12; ++ronda) {
        const Punto punto = Punto(ronda % 2);
        // Which desk's command the other one runs inside.
        const bool afueraB = (ronda / 2) % 2 == 0;
        SCOPED_TRACE(std::string("round ") + std::to_string(ronda) + ", " +
                     (punto == Punto::Aviso ? "notice" : "transfer question") + " of desk " + (afueraB ? "B" : "A"));
        guionA.mensajes.clear();
        guionB.mensajes.clear();
        consolaA.llamadas.clear();
        consolaB.llamadas.clear();
        // The winner's closing cleared its range start.
        consolaA.desde = consolaB.desde = kFecha;

        bool adentroCorrio = false;
        const auto adentro = [&] {
            if (adentroCorrio) return;
            adentroCorrio = true;
            if (afueraB) comoPuestoA([&] { ComandosCaja(consolaA).CierreDiario(); });
            else comoPuestoB([&] { ComandosCaja(consolaB).CierreDiario(); });
        };
        prueba::GuionConPausa& guionAfuera = afueraB ? guionB : guionA;
        guionAfuera.alMostrar = [&](const QString& texto) {
            if ((punto == Punto::Pregunta && texto.startsWith(QLatin1String("Desea realizar una transferencia"))) ||
                (punto == Punto::Aviso && texto.startsWith(QLatin1String("Cierre de Caja y Transferencia"))))
                adentro();
        };
        if (afueraB) ComandosCaja(consolaB).CierreDiario();
        else comoPuestoA([&] { ComandosCaja(consolaA).CierreDiario(); });
        guionAfuera.alMostrar = nullptr;
        ASSERT_TRUE(adentroCorrio);

        // At the notice the outer desk had closed and started already.
        const bool ganoB = afueraB == (punto == Punto::Aviso);
        unCierreYUnaTransferencia(pendar);
        const QString ganador = ganoB ? QStringLiteral("CAJERO1") : QStringLiteral("ADMIN");
        EXPECT_EQ(base.valor(QStringLiteral("SELECT Usuario FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                            "FechaOperativa = ") +
                             kDia)
                      .toString(),
                  ganador);
        EXPECT_EQ((ganoB ? consolaB : consolaA).llamadas, todo);
        EXPECT_TRUE((ganoB ? consolaA : consolaB).llamadas.isEmpty());
        const QStringList dichos = (ganoB ? guionA : guionB).textosMostrados();
        ASSERT_FALSE(dichos.isEmpty());
        // Refused in its close, or, after the other's start, at its own start.
        EXPECT_EQ(dichos.last(), QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (Cierre Diario o Z de ") +
                                     ganador + QStringLiteral(", 12/12/2026 22:15): ") +
                                     (punto == Punto::Aviso
                                          ? QStringLiteral("no se puede volver a cerrar; use \"Abrir caja cerrada\" si "
                                                           "necesita corregirla.")
                                          : QStringLiteral("no se puede volver a cerrar ni transferir su saldo.")));
        EXPECT_FALSE(dichos.contains(QStringLiteral("Cierre de Caja y Transferencia\r\nPulse Aceptar para continuar")));
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
        EXPECT_EQ(gConexionRemota().NivelTransaccion(), 0);
        reabrirComoA();
    }
}

// Desk A of the test below, in a process of its own: ADMIN signed on, its
// prompts answered with their defaults. It says it is ready, waits for the
// word to go, runs "Cierre Diario" on box 1 and writes what it was told and
// what it ran on the console. Run only by that test.
TEST(PuestoEnOtroProceso, DISABLED_CierreDiario) {
    const QString base = qEnvironmentVariable("CIERRECAJA_PUESTO_BASE");
    ASSERT_FALSE(base.isEmpty());
    ReiniciarEstado();
    prueba::PrepararPuestoDemo(QStringLiteral("PRUEBA_PUESTO_A"));
    Estado().gUsuario = QStringLiteral("ADMIN");
    EstablecerArchivoIniSuite(qEnvironmentVariable("CIERRECAJA_PUESTO_INI"));
    EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(22, 15, 0)); });
    ASSERT_TRUE(prueba::AbrirSqlite(gConexion(), base));
    DialogosGuion guion;
    EstablecerDialogos(&guion);
    prueba::ConsolaFalsa consola;
    consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = kFecha;
    consola.caja = QStringLiteral("1    CAJA UNO");
    consola.cajaReporte = QStringLiteral("   1");

    std::fputs("LISTO\n", stdout);
    std::fflush(stdout);
    char linea[16];
    ASSERT_NE(std::fgets(linea, sizeof linea, stdin), nullptr);
    ComandosCaja(consola).CierreDiario();

    // One line a message, its line breaks written as "\n".
    for (QString t : guion.textosMostrados())
        std::printf("MSG:%s\n", t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).toUtf8().constData());
    std::printf("LLAMADAS:%s\n", consola.llamadas.join(QLatin1Char(',')).toUtf8().constData());
    std::fflush(stdout);
    EstablecerDialogos(nullptr);
    EstablecerFechaServidor(nullptr);
    EstablecerArchivoIniSuite({});
    gConexion().Cerrar();
    clsFunciones::EstablecerUsuario({});
    ReiniciarEstado();
}

// Two desks, two processes, one box: both run "Cierre Diario" with a
// destination box and "Sí" to the transfer, started at the same moment, many
// rounds. Whatever desk's close commits first, the round leaves one closing
// record and exactly one start of the transfer program, made after that
// commit (the program finds the box closed); the other desk starts nothing,
// runs nothing on its console and is told the closing that stood.
TEST_F(DosPuestos, TwoDailyClosingsInTwoProcessesAtOnceStartTheTransferOnce) {
    conDestino();
    // The stand-in program tells how many closings of the box and day it finds.
    PendarConRegistro pendar(base.ruta(), kSqlCierresDelDia);
    consolaA.desde = consolaA.hasta = kFecha;
    prueba::ConsolaFalsa consolaB = consolaA;
    const QString todo = QStringLiteral("Imprimir,Mensaje,Aceptar,Enviar");
    QMap<QString, int> ganados;
    for (int ronda = 0; ronda < 12; ++ronda) {
        SCOPED_TRACE(ronda);
        guionB.mensajes.clear();
        consolaB.llamadas.clear();
        consolaB.desde = kFecha;

        QProcess a;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("CIERRECAJA_PUESTO_BASE"), base.ruta());
        entorno.insert(QStringLiteral("CIERRECAJA_PUESTO_INI"), pendar.Ini());
        a.setProcessEnvironment(entorno);
        a.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=PuestoEnOtroProceso.DISABLED_CierreDiario")});
        QByteArray salida;
        while (!salida.contains("LISTO\n") && a.waitForReadyRead(60000)) salida += a.readAllStandardOutput();
        ASSERT_TRUE(salida.contains("LISTO\n")) << salida.toStdString();
        // Go, both at once.
        a.write("\n");
        ASSERT_TRUE(a.waitForBytesWritten(10000));
        ComandosCaja(consolaB).CierreDiario();
        ASSERT_TRUE(a.waitForFinished(120000));
        salida += a.readAllStandardOutput();
        ASSERT_EQ(a.exitCode(), 0) << salida.toStdString();
        QStringList dichosA;
        QString llamadasA;
        for (const QByteArray& l : salida.split('\n')) {
            if (l.startsWith("MSG:"))
                dichosA << QString::fromUtf8(l.mid(4)).replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
            if (l.startsWith("LLAMADAS:")) llamadasA = QString::fromUtf8(l.mid(9));
        }

        unCierreYUnaTransferencia(pendar);
        const QString ganador = base.valor(QStringLiteral("SELECT Usuario FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                                          "FechaOperativa = ") +
                                           kDia)
                                    .toString();
        ASSERT_TRUE(ganador == QLatin1String("ADMIN") || ganador == QLatin1String("CAJERO1")) << ganador.toStdString();
        ++ganados[ganador];
        const bool ganoB = ganador == QLatin1String("CAJERO1");
        EXPECT_EQ(ganoB ? consolaB.llamadas.join(QLatin1Char(',')) : llamadasA, todo);
        EXPECT_TRUE((ganoB ? llamadasA : consolaB.llamadas.join(QLatin1Char(','))).isEmpty());
        const QStringList dichos = ganoB ? dichosA : guionB.textosMostrados();
        ASSERT_FALSE(dichos.isEmpty());
        // Refused where it closed, or already at its start.
        EXPECT_TRUE(dichos.last().startsWith(QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (Cierre "
                                                            "Diario o Z de ") +
                                             ganador + QStringLiteral(", 12/12/2026 22:15): no se puede volver a cerrar")))
            << dichos.join(QStringLiteral("\n|")).toStdString();
        EXPECT_FALSE(dichos.contains(QStringLiteral("Cierre de Caja y Transferencia\r\nPulse Aceptar para continuar")));
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
        reabrirComoA();
    }
    std::cout << "closings won: ADMIN " << ganados.value(QStringLiteral("ADMIN")) << ", CAJERO1 "
              << ganados.value(QStringLiteral("CAJERO1")) << std::endl;
}

// "Cierre X " on desk B while desk A and another program of the suite (a
// third connection) write to box 1: a float, a count and a cash line land
// right before B's close takes its lock, and they try again while B's
// transfer question waits. Every round the ticket's final summary is the
// stored record, figure by figure, and the float that landed is in both.
TEST_F(DosPuestos, TheXTicketStatesTheStoredRecordWhileOtherDesksWrite) {
    conDestino();
    prueba::ConsolaFalsa consolaB = consolaA;
    const QString registro = QStringLiteral(" FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = ") + kDia;
    const auto escribir = [&](int ronda, int vez) {
        const double n = ronda * 10 + vez;
        comoPuestoA([&] {
            CierreAperturaCaja::GrabaCambioInicial(QStringLiteral("1"), kFecha, 3000 + n + 0.25);
            CierreAperturaCaja::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, 50000 + n * 7);
        });
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, IdCajas, FECHA) VALUES ('CJA', '0001', '%1', 'X', 1, '1110101', 'D', %2, "
                                "'   1', ")
                     .arg(90000000 + ronda * 10 + vez)
                     .arg(100 + n) +
                 kDia + QLatin1Char(')'));
    };
    // The day's record, which the float and the count write to.
    comoPuestoA([] {
        qint32 id = 0;
        CierreAperturaCaja::VerificaApertura(QStringLiteral("1"), kFecha, id);
        ASSERT_NE(id, 0);
    });
    for (int ronda = 1; ronda <= 8; ++ronda) {
        SCOPED_TRACE(ronda);
        guionA.mensajes.clear();
        guionB.mensajes.clear();
        const int impresos = tickets.impresos;
        bool antes = false, despues = false;
        CierreAperturaCaja::Pruebas::EstablecerAntesDeComprobar([&] {
            if (antes) return;
            antes = true;
            escribir(ronda, 1);
        });
        guionB.alMostrar = [&](const QString& texto) {
            if (!texto.startsWith(QLatin1String("Desea realizar una transferencia"))) return;
            guionB.respuestas = {vb::vbNo};
            CierreAperturaCaja::Pruebas::EstablecerAntesDeComprobar({});
            despues = true;
            escribir(ronda, 2);
        };
        ComandosCaja(consolaB).CierreX();
        guionB.alMostrar = nullptr;
        CierreAperturaCaja::Pruebas::EstablecerAntesDeComprobar({});
        ASSERT_TRUE(antes && despues);

        EXPECT_EQ(tickets.impresos, impresos + 1);
        EXPECT_EQ(cierresDelDia(), 1);
        // The float written right before the close is the stored one.
        EXPECT_DOUBLE_EQ(base.valor(QStringLiteral("SELECT CambioInicial") + registro).toDouble(), 3000 + ronda * 10 + 1.25);
        EXPECT_EQ(prueba::DiferenciasResumen(base, registro), QStringList{});
        // A's late writes were refused, naming B's X.
        EXPECT_TRUE(guionA.textosMostrados().contains(
            QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (Cierre X de CAJERO1, 12/12/2026 22:15): no "
                           "se puede informar el fondo fijo.")))
            << guionA.textosMostrados().join(QStringLiteral("\n|")).toStdString();
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
        reabrirComoA();
    }
}

// A stale desk: B's console shows box 1 open while A has closed it at 22:15
// (an X, then a daily closing). Every command of B's that refuses at its
// start says the one text, naming that closing with its user and time, with
// what cannot be done and the way out; it opens no window, prints nothing
// and writes nothing.
TEST_F(DosPuestos, EveryCommandOfAStaleDeskRefusesNamingTheClosingItsUserAndTime) {
    FrmDetalleCaja b;
    cargarB(b);
    int ventanas = 0, editores = 0;
    FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja&) { ++ventanas; });
    FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos&) { ++editores; });
    FrmDatosTarjetaCierre::EstablecerMostrarRevision(corregirCobranzaConTarjeta);
    const struct {
        const char* nombre;
        Cierre cierre;
        const char* texto;
    } cierres[] = {
        {"Cierre X", Cierre::X, "Cierre X de ADMIN, 12/12/2026 22:15"},
        {"Cierre Diario", Cierre::Diario, "Cierre Diario o Z de ADMIN, 12/12/2026 22:15"},
    };
    const struct {
        const char* nombre;
        QPushButton* FrmDetalleCaja::*comando;
        const char* consecuencia;
    } comandos[] = {
        {"Ajuste de Caja", &FrmDetalleCaja::CmdGastos, "no se pueden ingresar movimientos"},
        {"Corregir cobranza", &FrmDetalleCaja::CmdControlTarjeta, "no se pueden corregir sus cobranzas"},
        {"Cierre X ", &FrmDetalleCaja::CmdTurno, "no se puede volver a cerrar"},
        {"Cierre Diario", &FrmDetalleCaja::cmdCierre, "no se puede volver a cerrar"},
    };
    for (const auto& c : cierres) {
        cerrarComoA(c.cierre);
        const QString cerrado = volcado();
        const int impresos = tickets.impresos;
        ASSERT_EQ(b.LblEstado->text(), QStringLiteral("Abierto"));
        for (const auto& w : comandos) {
            SCOPED_TRACE(std::string(c.nombre) + " / " + w.nombre);
            guionB.mensajes.clear();
            QTest::mouseClick(b.*w.comando, Qt::LeftButton);
            EXPECT_EQ(guionB.textosMostrados(),
                      QStringList{QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (") +
                                  QString::fromUtf8(c.texto) + QStringLiteral("): ") + QString::fromUtf8(w.consecuencia) +
                                  QStringLiteral("; use \"Abrir caja cerrada\" si necesita corregirla.")});
            EXPECT_EQ(volcado(), cerrado);
        }
        EXPECT_EQ(ventanas, 0);
        EXPECT_EQ(editores, 0);
        EXPECT_EQ(tickets.impresos, impresos);
        EXPECT_EQ(impresionesB, 0);
        EXPECT_EQ(envioB.mostrada, 0);
        reabrirComoA();
    }
}

}  // namespace
