// The console's windows of one box ("Conteo Billetes", "Fondo Fijo",
// "Control Tarjetas") on a database another program holds past the wait:
// the button waits once, says the lock and the command in one message and
// opens no window half-filled; a save in an open window stops the same way
// and writes nothing. Let go, the same button (or key) works. So do F5 in
// the date box and "Salir" with the program's end after it. Time runs on
// a clock of the test's own; the other program (python3) lets go when the
// test says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <optional>

#include "AlAbrirse.h"
#include "BaseTemporal.h"
#include "BaseTomada.h"
#include "BusquedaCodigo.h"
#include "ConexionPrincipal.h"
#include "DialectoSQL.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "FinPrograma.h"
#include "FrmBilletes.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmDetalleCaja.h"
#include "FrmFondoFijo.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "ProgramadorInmediato.h"
#include "Reloj.h"
#include "TiempoDePrueba.h"
#include "TomaAlLeer.h"
#include "VentanasAbiertas.h"
#include "clsFunciones.h"

namespace {

// The closing report's small day (13/12/2026, box 1 counted 2000), the
// console signed on as CAJERO1.
class EsperaVentanas : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        prueba::PuestoDeCaja1();
        clsFunciones::EstablecerUsuario(QStringLiteral("PRUEBA_CONSOLA"));
        prueba::CargarDiaChico([this](const QString& sql) { ejecutar(sql); });
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('VERTODASCAJAS_CAJERO1', "
                                "'DATOS', 'SI')"));
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, FECHA) VALUES "
                                "('TK  ', '0001', '00000001', 'X', '000100000001X', '2026-12-13 00:00:00')"));
        // The cash account's notes, for the count's grid.
        ejecutar(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION) VALUES ('1110101', 1000), "
                                "('1110101', 100)"));
        Estado().gUsuario = QStringLiteral("CAJERO1");
        ASSERT_TRUE(prueba::AbrirPrincipal(base.ruta()));
    }
    void TearDown() override {
        FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
        gConexion().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }
    void ejecutar(const QString& sql) { prueba::Ejecutar(base, sql); }
    // What the three windows may write: the closing records, the counted notes.
    QString escrito() {
        return base.valor(QStringLiteral("SELECT (SELECT group_concat(IdCierre || ':' || ifnull(CambioInicial, '~') || ':' "
                                         "|| ifnull(TotalEfectivoInformado, '~'), ';') FROM V_MV_CIERRECAJA) || '|' || "
                                         "(SELECT count(*) || ':' || total(Cantidad) FROM V_MV_CIERRECAJA00)"))
            .toString();
    }
    QList<DialogosGuion::Mensaje> cajas() const { return tiempo.cajas(); }
    int esperas() const { return tiempo.esperas(); }
    // Runs `accion` while another program holds the database, on the test's
    // clock from 0, with the prompts recorded afresh.
    void bajoBloqueo(const std::function<void()>& accion) {
        guion.mensajes.clear();
        ahora = 0;
        const prueba::ProgramadorInmediato avisos;
        prueba::BaseTomada otro(base.ruta());
        ASSERT_TRUE(otro.tomada);
        accion();
        QCoreApplication::processEvents();
    }
    // The console loaded and shown as it opens, the date box holding the
    // focus; its date box.
    static QLineEdit* mostrarConFocoEnFecha(FrmDetalleCaja& consola) {
        // Shown beside the test's watch for windows, which looks for modal ones.
        consola.setWindowModality(Qt::NonModal);
        consola.Cargar();
        consola.show();
        QApplication::setActiveWindow(&consola);
        QLineEdit* fecha = consola.TxtFields(0);
        fecha->setFocus();
        QCoreApplication::processEvents();
        return fecha;
    }
    static QString textos(const QList<DialogosGuion::Mensaje>& m) { return prueba::TextosDe(m); }
    // The one message of a command stopped by the held database.
    void unMensajeDelBloqueo(const QString& orden, const QList<DialogosGuion::Mensaje>& dichas) {
        ASSERT_EQ(dichas.size(), 1) << textos(dichas).toStdString();
        const QString texto = dichas.first().texto;
        EXPECT_EQ(dichas.first().titulo, orden);
        EXPECT_TRUE(texto.contains(QStringLiteral("\"%1\" se detuvo").arg(orden))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(DialectoSQL::TextoEsperaBloqueo())) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("No se grabó nada."))) << texto.toStdString();
    }

    prueba::TempPropio temp;
    BaseTemporal base{false};
    // The page's name is the time of day it was made at: a clock that moves
    // a second at every read, so a page made again never keeps its name by
    // chance, and one that is not made again keeps it for no other reason.
    struct RelojQueAvanza {
        RelojQueAvanza() {
            EstablecerReloj([this] { return QDateTime(QDate(2026, 12, 12), QTime(9, 0)).addSecs(lecturas++); });
        }
        ~RelojQueAvanza() { EstablecerReloj(nullptr); }
        int lecturas = 0;
    } reloj;
    // The lock waits on the test's own clock, the prompts scripted.
    prueba::TiempoDePrueba<> tiempo;
    qint64& ahora = tiempo.ahora;
    prueba::DialogosConHora& guion = tiempo.guion;
};

}  // namespace

// Each button under the lock: one wait, given up at the configured wait, one
// message, no window, nothing written, the console's report not read again.
TEST_F(EsperaVentanas, EachBoxWindowUnderAHeldDatabaseWaitsOnceSaysItOnceAndDoesNotOpen) {
    FrmDetalleCaja consola;
    consola.Cargar();
    ASSERT_FALSE(consola.PaginaMostrada.isEmpty());
    const QString pagina = consola.ArchTemp;
    struct Caso {
        const char* orden;
        QPushButton* FrmDetalleCaja::*boton;
    };
    const Caso casos[] = {
        {"Conteo Billetes", &FrmDetalleCaja::CmdBilletes},
        {"Fondo Fijo", &FrmDetalleCaja::CmdFF},
        {"Control Tarjetas", &FrmDetalleCaja::CmdControlTarjeta},
    };
    const qint64 espera = gConexion().EsperaBloqueoMs();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orden);
        const QString antes = escrito();
        int revisiones = 0;
        FrmDatosTarjetaCierre::EstablecerMostrarRevision([&](FrmDatosTarjetaCierre&) { ++revisiones; });
        prueba::VentanasAbiertas ventanas;
        guion.mensajes.clear();
        ahora = 0;
        {
            const prueba::ProgramadorInmediato avisos;
            prueba::BaseTomada otro(base.ruta());
            ASSERT_TRUE(otro.tomada);
            (consola.*c.boton)->click();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(esperas(), 1) << textos(guion.mensajes).toStdString();
        EXPECT_GE(ahora, espera);
        EXPECT_LT(ahora, 2 * espera);
        unMensajeDelBloqueo(QString::fromLatin1(c.orden), cajas());
        EXPECT_TRUE(ventanas.abiertas.isEmpty()) << ventanas.abiertas.join(',').toStdString();
        EXPECT_EQ(revisiones, 0);
        EXPECT_EQ(escrito(), antes);
        EXPECT_EQ(consola.ArchTemp, pagina);
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
        EXPECT_FALSE(ComandoDetenido(gConexion()));
    }

    // Let go, each window opens with what it read.
    guion.mensajes.clear();
    int filas = -1;
    FrmDatosTarjetaCierre::EstablecerMostrarRevision([&](FrmDatosTarjetaCierre& v) { filas = v.MSFlexGrid2->rowCount(); });
    consola.CmdControlTarjeta->click();
    EXPECT_GT(filas, 0);
    QString importe;
    alAbrirse<FrmFondoFijo>([&](FrmFondoFijo& v) {
        importe = v.TxtImporte()->text();
        v.ComandoCancelar();
    });
    consola.CmdFF->click();
    EXPECT_FALSE(importe.trimmed().isEmpty());
    int cuentas = -1;
    alAbrirse<FrmBilletes>([&](FrmBilletes& v) {
        cuentas = v.ListView1()->topLevelItemCount();
        v.ComandoCancelar();
    });
    consola.CmdBilletes->click();
    EXPECT_GT(cuentas, 0);
    EXPECT_TRUE(cajas().isEmpty()) << textos(cajas()).toStdString();
}

// F2 in the open window while another program holds the database: the save
// stops with the lock's one message, the window stays open and nothing is
// written; let go, the same F2 stores and closes the window.
TEST_F(EsperaVentanas, F2InAnOpenWindowOnAHeldDatabaseWritesNothingAndSavesOnceLetGo) {
    FrmDetalleCaja consola;
    consola.Cargar();
    ASSERT_FALSE(consola.PaginaMostrada.isEmpty());
    const qint64 espera = gConexion().EsperaBloqueoMs();
    struct Resultado {
        QList<DialogosGuion::Mensaje> bajoBloqueo;
        qint64 tardo = 0;
        bool abierta = false;
        QString escrito;
    };
    // Types in the window, then F2 under the lock and again once let go.
    const auto guardar = [&](QDialog& v, QWidget* foco, Resultado& r) {
        guion.mensajes.clear();
        ahora = 0;
        {
            const prueba::ProgramadorInmediato avisos;
            prueba::BaseTomada otro(base.ruta());
            ASSERT_TRUE(otro.tomada);
            QTest::keyClick(foco, Qt::Key_F2);
            r.tardo = ahora;
            QCoreApplication::processEvents();
        }
        r.bajoBloqueo = cajas();
        r.abierta = v.isVisible();
        r.escrito = escrito();
        guion.mensajes.clear();
        QTest::keyClick(foco, Qt::Key_F2);
    };

    const QString antes = escrito();
    Resultado ff;
    alAbrirse<FrmFondoFijo>([&](FrmFondoFijo& v) {
        v.TxtImporte()->setText(QStringLiteral("1500"));
        guardar(v, v.TxtImporte(), ff);
    });
    consola.CmdFF->click();
    {
        SCOPED_TRACE("Fondo Fijo");
        unMensajeDelBloqueo(QStringLiteral("Aceptar"), ff.bajoBloqueo);
        EXPECT_GE(ff.tardo, 1);
        EXPECT_LT(ff.tardo, 2 * espera);
        EXPECT_TRUE(ff.abierta);
        EXPECT_EQ(ff.escrito, antes);
        EXPECT_EQ(base.valor(QStringLiteral("SELECT CambioInicial FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).toDouble(),
                  1500);
    }

    const QString antesConteo = escrito();
    Resultado bi;
    alAbrirse<FrmBilletes>([&](FrmBilletes& v) {
        QLineEdit* primera = v.TxtCantidad(0);
        if (!primera->isEnabled()) {
            ADD_FAILURE() << "no denomination to count";
            v.ComandoCancelar();
            return;
        }
        primera->setFocus();
        primera->selectAll();
        QTest::keyClicks(primera, QStringLiteral("3"));
        guardar(v, primera, bi);
    });
    consola.CmdBilletes->click();
    {
        SCOPED_TRACE("Conteo Billetes");
        unMensajeDelBloqueo(QStringLiteral("Aceptar"), bi.bajoBloqueo);
        EXPECT_LT(bi.tardo, 2 * espera);
        EXPECT_TRUE(bi.abierta);
        EXPECT_EQ(bi.escrito, antesConteo);
        EXPECT_NE(escrito(), antesConteo);
        EXPECT_GT(base.valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA00 WHERE IdCierre = 5")).toInt(), 0);
    }
    EXPECT_TRUE(cajas().isEmpty()) << textos(cajas()).toStdString();
}

// The console's roads that read outside the box commands' buttons, each on a
// database another program holds past the wait: the report's "Aceptar  >>>",
// "Mensaje" with the send window's own reads, and the date box left with
// another day typed (the box list read for it). Each is one command: one
// wait, one message naming it, no window, nothing written, and the page, the
// day the commands write and the box list stay as they were.
TEST_F(EsperaVentanas, EachConsoleRoadUnderAHeldDatabaseWaitsOnceAndSaysOnceWhatStopped) {
    FrmDetalleCaja consola;
    // Shown beside the test's watch for windows, which looks for modal ones.
    consola.setWindowModality(Qt::NonModal);
    consola.Cargar();
    consola.show();
    QApplication::setActiveWindow(&consola);
    QCoreApplication::processEvents();
    ASSERT_FALSE(consola.PaginaMostrada.isEmpty());
    ASSERT_TRUE(consola.InformeEnPantalla().has_value());
    const QString pagina = consola.ArchTemp;
    QStringList lista;
    for (int i = 0; i < consola.CmbUsuarios->count(); ++i) lista << consola.CmbUsuarios->itemText(i);
    QLineEdit* fecha = consola.TxtFields(0);
    struct Caso {
        const char* orden;
        std::function<void()> correr;
    };
    const Caso casos[] = {
        {"Aceptar  >>>", [&] { consola.CmdAceptar->click(); }},
        {"Mensaje", [&] { consola.CmdMail->click(); }},
        {"Fecha Operativa",
         [&] {
             fecha->setFocus();
             fecha->setText(QStringLiteral("12/12/2026"));
             consola.CmbUsuarios->setFocus();
         }},
    };
    const qint64 espera = gConexion().EsperaBloqueoMs();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orden);
        const QString antes = escrito();
        prueba::VentanasAbiertas ventanas;
        guion.mensajes.clear();
        ahora = 0;
        {
            const prueba::ProgramadorInmediato avisos;
            prueba::BaseTomada otro(base.ruta());
            ASSERT_TRUE(otro.tomada);
            c.correr();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(esperas(), 1) << textos(guion.mensajes).toStdString();
        EXPECT_GE(ahora, espera);
        EXPECT_LT(ahora, 2 * espera);
        unMensajeDelBloqueo(QString::fromLatin1(c.orden), cajas());
        EXPECT_TRUE(ventanas.abiertas.isEmpty()) << ventanas.abiertas.join(',').toStdString();
        EXPECT_EQ(escrito(), antes);
        EXPECT_EQ(consola.ArchTemp, pagina);
        EXPECT_EQ(consola.PaginaMostrada, pagina);
        EXPECT_TRUE(consola.InformeEnPantalla().has_value());
        QStringList ahoraLista;
        for (int i = 0; i < consola.CmbUsuarios->count(); ++i) ahoraLista << consola.CmbUsuarios->itemText(i);
        EXPECT_EQ(ahoraLista, lista);
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
        EXPECT_FALSE(ComandoDetenido(gConexion()));
    }

    // Let go: the date box left again reads the list of the day typed, and
    // "Aceptar  >>>" runs the report, without a word.
    guion.mensajes.clear();
    fecha->setFocus();
    consola.CmbUsuarios->setFocus();
    fecha->setText(QStringLiteral("13/12/2026"));
    consola.CmdAceptar->click();
    EXPECT_NE(consola.ArchTemp, pagina);
    EXPECT_FALSE(consola.PaginaMostrada.isEmpty());
    EXPECT_TRUE(cajas().isEmpty()) << textos(cajas()).toStdString();
    consola.hide();
}

// The first click after the start, made with the mouse while the date box
// holds the focus (as the console opens): leaving the box with the day the
// list was read for reads nothing, so the clicked command ("Cierre X ") is
// the only one that meets the held database: one wait and its own message,
// nothing written.
TEST_F(EsperaVentanas, TheFirstClickAfterTheStartWaitsOnceAndTheClickedCommandSaysIt) {
    FrmDetalleCaja consola;
    QLineEdit* fecha = mostrarConFocoEnFecha(consola);
    ASSERT_EQ(QApplication::focusWidget(), fecha);
    ASSERT_TRUE(consola.CmdTurno->isEnabled());
    const QString antes = escrito();
    const QString pagina = consola.ArchTemp;
    const qint64 espera = gConexion().EsperaBloqueoMs();
    prueba::VentanasAbiertas ventanas;
    bajoBloqueo([&] { QTest::mouseClick(consola.CmdTurno, Qt::LeftButton); });
    EXPECT_NE(QApplication::focusWidget(), fecha);
    EXPECT_EQ(esperas(), 1) << textos(guion.mensajes).toStdString();
    EXPECT_GE(ahora, espera);
    EXPECT_LT(ahora, 2 * espera);
    unMensajeDelBloqueo(QStringLiteral("Cierre X"), cajas());
    EXPECT_TRUE(ventanas.abiertas.isEmpty()) << ventanas.abiertas.join(',').toStdString();
    EXPECT_EQ(escrito(), antes);
    EXPECT_EQ(consola.ArchTemp, pagina);
    EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    consola.hide();
}

// The console's own load, with another program taking the database at one of
// its reads (the operating day, the range setting, the user's settings, the
// box list, the display options, the report it runs): the load is one
// command. One wait, one message naming the load that offers "Reintentar"
// or "Cancelar" (the report's own command inside it says nothing), nothing
// written; cancelled, the load says the console is not to be shown and no
// report is on screen. Let go, the next load gives the whole console, as on
// a free database.
TEST_F(EsperaVentanas, TheLoadMeetingAHeldDatabaseAtAnyOfItsReadsWaitsOnceSaysItOnceAndShowsNothing) {
    struct Vista {
        QString fecha;
        QStringList lista;
        QString pagina;
        std::optional<DiaEnPantalla> dia;
    };
    const auto vista = [](FrmDetalleCaja& c) {
        QStringList lista;
        for (int i = 0; i < c.CmbUsuarios->count(); ++i) lista << c.CmbUsuarios->itemText(i);
        return Vista{c.TxtFields(0)->text(), lista, c.PaginaMostrada, c.InformeEnPantalla()};
    };
    const auto comoLibre = [](const Vista& v, const Vista& libre) {
        EXPECT_EQ(v.fecha, libre.fecha);
        EXPECT_EQ(v.lista, libre.lista);
        EXPECT_FALSE(v.pagina.isEmpty());
        ASSERT_TRUE(v.dia.has_value());
        EXPECT_EQ(v.dia->caja, libre.dia->caja);
        EXPECT_EQ(v.dia->fecha, libre.dia->fecha);
    };
    // The console on the free database, as the cashier always had it.
    Vista libre;
    {
        FrmDetalleCaja consola;
        ASSERT_TRUE(consola.Cargar());
        libre = vista(consola);
        ASSERT_FALSE(libre.lista.isEmpty());
        ASSERT_TRUE(libre.dia.has_value());
        ASSERT_EQ(libre.fecha, QStringLiteral("13/12/2026"));
    }
    const QString antes = escrito();
    const QString dias = QStringLiteral("SELECT count(*) FROM V_MV_COMANDACAB");
    const int diasAntes = base.valor(dias).toInt();
    ASSERT_TRUE(cajas().isEmpty()) << textos(cajas()).toStdString();

    const QString carga = QStringLiteral("Carga del Detalle de Caja");
    const char* lecturas[] = {
        "max(fecha)",               // the operating day
        "CIERRE_CAJA_RANGO_FECHA",  // range mode
        "ESMOZO_",                  // the user's settings, for the box list
        "V_Ta_Cajas order by",      // the boxes
        "_BANDAHORARIA",            // the display options
        "V_Mv_CierreCaja",          // the report: the closing record
    };
    for (const char* lectura : lecturas) {
        SCOPED_TRACE(lectura);
        prueba::TomaAlLeer otro(base.ruta(), QString::fromLatin1(lectura));
        ASSERT_TRUE(otro.abierta);
        prueba::VentanasAbiertas ventanas;
        guion.mensajes.clear();
        guion.respuestas = {vb::vbCancel};
        bool cargada = true;
        {
            const prueba::ProgramadorInmediato avisos;
            FrmDetalleCaja consola;
            otro.Armar();
            cargada = consola.Cargar();
            QCoreApplication::processEvents();
            ASSERT_TRUE(otro.Tomo());
            EXPECT_TRUE(consola.PaginaMostrada.isEmpty());
            EXPECT_FALSE(consola.InformeEnPantalla().has_value());
        }
        EXPECT_FALSE(cargada);
        EXPECT_EQ(esperas(), 1) << textos(guion.mensajes).toStdString();
        const QList<DialogosGuion::Mensaje> dichas = cajas();
        ASSERT_EQ(dichas.size(), 1) << textos(dichas).toStdString();
        EXPECT_EQ(dichas.first().titulo, carga);
        EXPECT_EQ(dichas.first().botones(), int(vb::vbRetryCancel));
        EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("\"%1\" se detuvo").arg(carga)))
            << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.contains(DialectoSQL::TextoEsperaBloqueo())) << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("No se grabó nada."))) << dichas.first().texto.toStdString();
        EXPECT_TRUE(ventanas.abiertas.isEmpty()) << ventanas.abiertas.join(',').toStdString();
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
        EXPECT_FALSE(ComandoDetenido(gConexion()));
        otro.Soltar();
        EXPECT_EQ(escrito(), antes);
        EXPECT_EQ(base.valor(dias).toInt(), diasAntes);

        // Let go, the next load is the whole console, without a word.
        guion.mensajes.clear();
        FrmDetalleCaja consola;
        EXPECT_TRUE(consola.Cargar());
        comoLibre(vista(consola), libre);
        EXPECT_TRUE(cajas().isEmpty()) << textos(cajas()).toStdString();
    }
}

// F5 in the date box while another program holds the database past the
// wait: the lookup's own connection, with the upgrade its open passes
// through, waits the configured time once (the notice names that time, not
// the upgrade's five minutes), one message names "Consultar", and no
// calendar opens on switches nobody could read. Let go, the same F5 opens
// the calendar without a word.
TEST_F(EsperaVentanas, F5InTheDateBoxUnderAHeldDatabaseWaitsTheConfiguredTimeOnceAndSaysItOnce) {
    FrmDetalleCaja consola;
    QLineEdit* fecha = mostrarConFocoEnFecha(consola);
    ASSERT_FALSE(consola.BusquedaCodigo1->isVisible());
    const QString antes = escrito();
    const qint64 espera = gConexion().EsperaBloqueoMs();
    prueba::VentanasAbiertas ventanas;
    bajoBloqueo([&] { QTest::keyClick(fecha, Qt::Key_F5); });
    EXPECT_EQ(esperas(), 1) << textos(guion.mensajes).toStdString();
    EXPECT_GE(ahora, espera);
    EXPECT_LT(ahora, 2 * espera);
    const QList<DialogosGuion::Mensaje> aviso = guion.deTipo(QStringLiteral("Aviso"));
    ASSERT_EQ(aviso.size(), 1);
    EXPECT_TRUE(aviso.first().texto.contains(QStringLiteral("hasta %1 segundos").arg(espera / 1000)))
        << aviso.first().texto.toStdString();
    unMensajeDelBloqueo(QStringLiteral("Consultar"), cajas());
    EXPECT_FALSE(consola.BusquedaCodigo1->isVisible());
    EXPECT_FALSE(consola.BusquedaCodigo1->CalendarioVisible());
    EXPECT_TRUE(ventanas.abiertas.isEmpty()) << ventanas.abiertas.join(',').toStdString();
    EXPECT_EQ(escrito(), antes);

    // Let go: the same F5 opens the calendar, without a word.
    guion.mensajes.clear();
    fecha->setFocus();
    QTest::keyClick(fecha, Qt::Key_F5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(consola.BusquedaCodigo1->isVisible());
    EXPECT_TRUE(consola.BusquedaCodigo1->CalendarioVisible());
    EXPECT_TRUE(guion.mensajes.isEmpty()) << textos(guion.mensajes).toStdString();
    consola.hide();
}

// "Salir" while another program holds the database past the wait, and the
// program's end after it with the database still held: the exit's one read
// (the see-all key) waits the configured time once and is said once; the
// program ends with status 0, and its end (this copy's staged rows) waits
// no more and says nothing more.
TEST_F(EsperaVentanas, SalirUnderAHeldDatabaseWaitsOnceSaysItOnceAndTheEndWaitsNoMore) {
    FrmDetalleCaja consola;
    consola.setWindowModality(Qt::NonModal);
    ASSERT_TRUE(consola.Cargar());
    consola.show();
    QCoreApplication::processEvents();
    const qint64 espera = gConexion().EsperaBloqueoMs();
    std::optional<int> codigo;
    qint64 alTerminar = -1;
    bajoBloqueo([&] {
        const CapturaFin fin;
        try {
            consola.CmdCancelar_Click();
        } catch (const FinDelPrograma& f) {
            codigo = f.codigo;
        }
        alTerminar = ahora;
        // What the program's end then runs, the database still held.
        QuitarFilasDeLaCopia();
    });
    ASSERT_TRUE(codigo.has_value());
    EXPECT_EQ(*codigo, 0);
    EXPECT_FALSE(consola.isVisible());
    EXPECT_EQ(esperas(), 1) << textos(guion.mensajes).toStdString();
    EXPECT_GE(alTerminar, espera);
    EXPECT_LT(alTerminar, 2 * espera);
    EXPECT_EQ(ahora, alTerminar);
    const QList<DialogosGuion::Mensaje> dichas = cajas();
    ASSERT_EQ(dichas.size(), 1) << textos(dichas).toStdString();
    EXPECT_TRUE(dichas.first().texto.contains(DialectoSQL::TextoEsperaBloqueo())) << dichas.first().texto.toStdString();
}
