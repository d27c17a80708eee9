// The closing console on scratch databases: its box list, its closing
// record, the report it shows, its date box, its exit and the links of its
// page in the real browser.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QStatusBar>
#include <QWebEngineScript>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QToolButton>
#include <QMouseEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QScreen>
#include <QTimer>
#include <QUuid>
#include <QWebEnginePage>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include "AlAbrirse.h"
#include "BaseTomada.h"
#include "DialectoSQL.h"
#include "EsperaInicio.h"
#include "HojasImpresas.h"
#include "TextoPdf.h"
#include "TextosCortados.h"
#include "BarraEstado.h"
#include "BaseTemporal.h"
#include "BusquedaCodigo.h"
#include "ComandosEnvio.h"
#include "MarcoProgreso.h"
#include "DatosDemo.h"
#include "Dialogos.h"
#include "EjecutarCmd.h"
#include "EnlacesInforme.h"
#include "EscritorInforme.h"
#include "EstadoEjecucion.h"
#include "FinPrograma.h"
#include "FrmBilletes.h"
#include "FrmFondoFijo.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmDetalleCaja.h"
#include "EnvioCorreo.h"
#include "FrmEnviar.h"
#include "Reloj.h"
#include "InformePrueba.h"
#include "LimiteTecleo.h"
#include "PaginaInforme.h"
#include "ModConfiguracion.h"
#include "ModSentencias.h"
#include "ProgramaSustituto.h"
#include "ServidorCentralPrueba.h"
#include "Twips.h"
#include "VigiliaTransferencia.h"
#include "VisoresComprobante.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "ParesDiaVariado.h"
#include "../sending/ServidorPausado.h"
#include "../sending/ServidorSMTP.h"

namespace {

// The browser's own process needs no sandbox in the test container, and
// shares its GL context as the web engine asks, before any application
// object exists.
const bool kMotorWeb = [] {
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Runs events until the condition holds, woken by the signal; false when it
// has not come to hold within the limit.
template <class Emisor, class Senal>
bool esperarHasta(Emisor* emisor, Senal senal, const std::function<bool()>& condicion, int limiteMs = 30000) {
    if (condicion()) return true;
    QEventLoop bucle;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &bucle, &QEventLoop::quit);
    auto c = QObject::connect(emisor, senal, &bucle, [&] {
        if (condicion()) bucle.quit();
    });
    limite.start(limiteMs);
    bucle.exec();
    QObject::disconnect(c);
    return condicion();
}

QStringList entradas(const QComboBox* combo) {
    QStringList r;
    for (int i = 0; i < combo->count(); ++i) r << combo->itemText(i);
    return r;
}

// Shows the console, whose load writes the report, and waits until the
// browser has loaded the page.
bool mostrarInforme(FrmDetalleCaja& consola) {
    consola.resize(1000, 700);
    consola.show();
    const QUrl pagina = QUrl::fromLocalFile(consola.ArchTemp);
    bool cargada = false;
    // The watch reads this frame's locals: it goes with them.
    QObject vigia;
    QObject::connect(consola.WbExplorer, &QWebEngineView::loadFinished, &vigia, [&](bool ok) {
        if (ok && consola.WbExplorer->url() == pagina) cargada = true;
    });
    return esperarHasta(consola.WbExplorer, &QWebEngineView::loadFinished, [&] { return cargada; });
}

// "&Imprimir" as a cashier prints to a file: in the print dialog the last
// destination (the PDF file), the file's name, then OK. The page layout the
// dialog set on the printer goes to *diseno.
void imprimirAArchivo(FrmDetalleCaja& consola, const QString& pdf, QPageLayout* diseno = nullptr) {
    alAbrirse<QPrintDialog>([pdf, diseno](QPrintDialog& d) {
        if (auto* destino = d.findChild<QComboBox*>(QStringLiteral("printers")))
            destino->setCurrentIndex(destino->count() - 1);
        if (auto* archivo = d.findChild<QLineEdit*>(QStringLiteral("filename"))) archivo->setText(pdf);
        if (auto* botones = d.findChild<QDialogButtonBox*>()) botones->button(QDialogButtonBox::Ok)->click();
        if (diseno) *diseno = d.printer()->pageLayout();
    });
    consola.CmdImprimir->click();
}

// The send window as "Mensaje" fills it, with plain values.
struct VentanaEnvioFalsa : ComandosEnvio::IVentanaEnvio {
    bool mostrarAntes = false, mostrada = false;
    QString archivoWeb, whatsapp, etiquetaWhatsapp, de, para, asunto, mensaje, adjuntos;
    QString escrito;  // the number the user types in the window
    std::function<void()> alMostrar;
    void FijarMostrarAntes(bool m) override { mostrarAntes = m; }
    void FijarArchivoWeb(const QString& r) override { archivoWeb = r; }
    void FijarWhatsapp(const QString& n) override { whatsapp = etiquetaWhatsapp = n; }
    QString Whatsapp() override { return whatsapp; }
    QString De() override { return de; }
    void FijarDe(const QString& d) override { de = d; }
    void FijarPara(const QString& p) override { para = p; }
    void FijarAsunto(const QString& a) override { asunto = a; }
    void FijarMensaje(const QString& t) override { mensaje = t; }
    void FijarAdjuntos(const QString& a) override { adjuntos = a; }
    void MostrarModal() override {
        mostrada = true;
        if (!escrito.isNull()) whatsapp = escrito;
        if (alMostrar) alMostrar();
    }
};

// Six addresses in 152 characters, the last of them past the 150th.
const QStringList kDireccionesCierre = {
    QStringLiteral("administracion@laesquina.demo"), QStringLiteral("contador@laesquina.demo"),
    QStringLiteral("encargado@laesquina.demo"),      QStringLiteral("tesoreria@laesquina.demo"),
    QStringLiteral("auditoria@laesquina.demo"),      QStringLiteral("gerencia@laesquina.demo")};

// Once the send window shows modally: reads "Para" and the subject, types a
// letter at the end of "Para", and sends with F2.
struct EnvioAlMostrarse {
    QString para, asunto, paraTecleado;
    QTimer vigia;
    EnvioAlMostrarse() {
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            auto* f = qobject_cast<FrmEnviar*>(QApplication::activeModalWidget());
            if (!f || !f->isVisible()) return;
            vigia.stop();
            FrmEnviar::Controles& c = f->C();
            para = c.TxtFields[1]->text();
            asunto = c.TxtFields[2]->text();
            c.TxtFields[1]->setFocus();
            c.TxtFields[1]->end(false);
            QTest::keyClicks(c.TxtFields[1], QStringLiteral("x"));
            paraTecleado = c.TxtFields[1]->text();
            // The two-second notice of a sent mail is not waited for.
            f->pSilencioso = true;
            QTest::keyClick(f, Qt::Key_F2);
        });
        vigia.start(20);
    }
};

// The run-time state on a scratch database, with the report folder, the
// window states and the prompts of the test's own.
class ConsolaBase : public ::testing::Test {
protected:
    explicit ConsolaBase(bool demo) : base(demo) {}
    void SetUp() override {
        ReiniciarEstado();
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
        gCamposSQL().clear();
        Estado().gUNegocio = QStringLiteral("   1");
        Estado().gCantidadDecimales = QStringLiteral("2");
        Estado().gCaja = QStringLiteral("1");
        clsFunciones::EstablecerUsuario(QStringLiteral("PRUEBA_CONSOLA"));
    }
    void TearDown() override {
        gConexion().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }
    void abrirPrincipal() {
        gConexion().ServidorConexion = QStringLiteral("SQLITE");
        gConexion().BaseConexion = base.ruta();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false)) << gConexion().UltimoError().descripcion.toStdString();
    }
    void ejecutar(const QString& sql) {
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
    }
    void clave(const QString& nombre, const QString& valor) {
        QSqlQuery q(base.cn().BaseDatos());
        q.prepare(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (?, 'DATOS', ?)"));
        q.addBindValue(nombre);
        q.addBindValue(valor);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    static QString leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // The shop's mail account on a plain SMTP server on loopback, the report's
    // recipients as configured, the user without an address of his own.
    void correoLocal(int puerto, const QString& destinatarios) {
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('email_de', 'email_server', "
                                "'eMail_OtroServer', 'email_puerto', 'eMail_SSL', 'email_usuario', 'email_password', "
                                "'BIST_EMAIL_CAJAS', 'CierreCajaEmail')"));
        ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = NULL WHERE NOMBRE = 'CAJERO1'"));
        clave(QStringLiteral("email_de"), QStringLiteral("cierres@laesquina.demo"));
        clave(QStringLiteral("email_server"), QStringLiteral("OTRO"));
        clave(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
        clave(QStringLiteral("email_puerto"), QString::number(puerto));
        clave(QStringLiteral("eMail_SSL"), QStringLiteral("NO"));
        clave(QStringLiteral("email_usuario"), QStringLiteral("caja@tienda.test"));
        clave(QStringLiteral("BIST_EMAIL_CAJAS"), destinatarios);
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
    }

    prueba::TempPropio temp;
    BaseTemporal base;
    GuionDialogos dialogos;
};

// ---- On the demo shop's day (12/12/2026, boxes 1 to 3 of unit 1) -------------------

class ConsolaDemo : public ConsolaBase {
protected:
    ConsolaDemo() : ConsolaBase(true) {}
    void SetUp() override {
        ConsolaBase::SetUp();
        // A box of the table without movements, a box of another unit with
        // one line on the day (its description stored with blanks around),
        // the waiter's own box without movements.
        ejecutar(QStringLiteral("INSERT INTO V_TA_CAJAS VALUES ('   7', 'CAJA SIETE'), ('   8', ' DEPOSITO ')"));
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA, UNEGOCIO) VALUES ('CC  ', '0009', "
                                "'00000001', 'X', 1, '1110101', 'D', 10, '   1', 1, '   8', '2026-12-12 00:00:00', '   2')"));
        ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET IdCaja = '   7' WHERE NOMBRE = 'MOZO1'"));
        clave(QStringLiteral("ESMOZO_MOZO1"), QStringLiteral("SI"));
        clave(QStringLiteral("VERTODASCAJAS_ADMIN"), QStringLiteral(" si "));
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA"));
        abrirPrincipal();
    }
    int cierres(const QString& condicion = {}) { return base.contar(QStringLiteral("V_MV_CIERRECAJA"), condicion); }
    // The road of a first daily closing by CAJERO1 on the shown console, the
    // transfer program missing: no notes counted yet (Yes), the transfer to
    // box 1 (Yes), the notices; the report printed to the file pdf. The send
    // window opens for the first time in the program.
    void primerCierreDiario(FrmDetalleCaja& consola, const QString& pdf) {
        prueba::CentralPrueba central(QString(), false);
        Estado().gUsuario = QStringLiteral("CAJERO1");
        ComandosEnvio::EstablecerElegirImpresora([&](QPrinter& impresora, QWidget*) {
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(pdf);
            return true;
        });
        FrmEnviar::DestruirInstancia();
        consola.resize(1000, 700);
        consola.show();
        consola.Cargar();
        dialogos->mensajes.clear();
        dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbOK, vb::vbOK};
        consola.cmdCierre->click();
        ComandosEnvio::EstablecerElegirImpresora({});
        FrmEnviar::DestruirInstancia();
    }
};

TEST_F(ConsolaDemo, TheBoxListFollowsTheUsersRights) {
    struct Caso {
        const char* usuario;
        const char* cajaInicio;
        QStringList lista;
        const char* elegida;
        const char* gCajaDespues;
        bool todasVisible;
        bool transferenciasVisible;
    };
    const QList<Caso> casos = {
        // A plain user: the boxes of the user's unit with lines on the day.
        {"CAJERO1", "2", {"1    CAJA 1", "2    CAJA 2", "3    CAJA 3"}, "2    CAJA 2", "   2", false, true},
        // A waiter: only the own box, listed from the box table although it
        // has no lines, preselected because it becomes the run-time box.
        {"MOZO1", "1", {"7   CAJA SIETE"}, "7   CAJA SIETE", "   7", false, false},
        // A see-all user: every box with lines (four blanks, description as
        // stored), then the others of the table (three blanks, trimmed).
        {"ADMIN",
         "3",
         {"1    CAJA 1", "2    CAJA 2", "3    CAJA 3", "8     DEPOSITO ", "7   CAJA SIETE"},
         "3    CAJA 3",
         "   3",
         true,
         true},
        // A run-time box that is not listed leaves the first entry chosen.
        {"CAJERO1", "9", {"1    CAJA 1", "2    CAJA 2", "3    CAJA 3"}, "1    CAJA 1", "   1", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        Estado().gUsuario = QString::fromLatin1(c.usuario);
        Estado().gCaja = QString::fromLatin1(c.cajaInicio);
        FrmDetalleCaja consola;
        consola.Cargar();
        EXPECT_EQ(entradas(consola.CmbUsuarios), c.lista);
        EXPECT_EQ(consola.CmbUsuarios->currentText(), QString::fromLatin1(c.elegida));
        // The report ran for the chosen box and made it the run-time box.
        EXPECT_EQ(Estado().gCaja, QString::fromLatin1(c.gCajaDespues));
        EXPECT_EQ(consola.ChkTodas->isVisibleTo(&consola), c.todasVisible);
        EXPECT_EQ(consola.CmtTrans->isVisibleTo(&consola), c.transferenciasVisible);
        EXPECT_EQ(consola.VerTodasCajas, c.todasVisible);
        EXPECT_EQ(consola.FhOperativa(), QStringLiteral("12/12/2026"));
        EXPECT_EQ(consola.TxtFields(0)->text(), QStringLiteral("12/12/2026"));
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
}

// The report runs for the run-time box: the list offers it rather than
// stand blank, so no command acts for no box.
TEST_F(ConsolaDemo, ADateWithoutMovementsOffersAPlainUserTheRunTimeBox) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    consola.TxtFields(0)->setText(QStringLiteral("01/01/2020"));
    consola.CargarUsuarios();
    EXPECT_EQ(entradas(consola.CmbUsuarios), QStringList{QStringLiteral("1   CAJA 1")});
    EXPECT_EQ(consola.FhOperativa(), QStringLiteral("01/01/2020"));
}

// What the box list shows and what it stands for, to tell whether a rebuild
// that failed left anything changed.
struct VistaLista {
    QStringList entradas;
    QString elegida, cajaEnCurso, dia;
    bool todasVisible = false, verTodas = false;
    bool operator==(const VistaLista&) const = default;
};
VistaLista vistaLista(const FrmDetalleCaja& consola) {
    return {entradas(consola.CmbUsuarios), consola.CmbUsuarios->currentText(), Estado().gCaja, consola.FhOperativa(),
            consola.ChkTodas->isVisibleTo(&consola), consola.VerTodasCajas};
}

// The console loaded, on screen and active, as the cashier finds it.
void cargadaALaVista(FrmDetalleCaja& consola) {
    consola.Cargar();
    consola.show();
    QApplication::setActiveWindow(&consola);
}

// The cashier types another date and leaves the box with Tab, which rebuilds
// the box list for it.
void dejarFecha(FrmDetalleCaja& consola, const QString& fecha) {
    QLineEdit* caja = consola.TxtFields(0);
    caja->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), caja);
    caja->selectAll();
    QTest::keyClicks(caja, fecha);
    QTest::keyClick(caja, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), caja);
}

const QString kListaNoLeida = QStringLiteral("No se pudo leer la lista de cajas: ");
const QString kListaComoEstaba = QStringLiteral(". La lista queda como estaba.");

// A read the box list is made of fails (a table it reads is gone for the
// moment): the list, its chosen box, the run-time box and the day stay as
// they were, and the failure is said once. Read again, the list follows
// the date typed.
TEST_F(ConsolaDemo, AFailedReadOfTheBoxListLeavesTheListItsBoxAndTheDayAsTheyWere) {
    struct Caso {
        const char* usuario;
        const char* tabla;  // made unreadable while the date box is left
        bool otraListaEseDia;  // the list of 01/01/2020 is not the demo day's
    };
    const Caso casos[] = {
        {"CAJERO1", "TA_USUARIOS", true},  // the user's unit
        {"CAJERO1", "V_TA_CAJAS", true},   // the boxes' descriptions
        {"CAJERO1", "MV_ASIENTOS", true},  // the boxes of the day
        {"MOZO1", "TA_USUARIOS", false},   // the waiter's own box, whatever the day
        {"ADMIN", "MV_ASIENTOS", true},
    };
    for (const Caso& c : casos) {
        const QString tabla = QString::fromLatin1(c.tabla);
        SCOPED_TRACE(std::string(c.usuario) + " " + c.tabla);
        Estado().gUsuario = QString::fromLatin1(c.usuario);
        Estado().gCaja = QStringLiteral("1");
        FrmDetalleCaja consola;
        cargadaALaVista(consola);
        // Another box than the first chosen, where there is one.
        if (consola.CmbUsuarios->count() > 1) consola.CmbUsuarios->setCurrentIndex(1);
        const VistaLista antes = vistaLista(consola);
        ASSERT_FALSE(antes.entradas.isEmpty());
        dialogos->mensajes.clear();

        ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO %1_FUERA").arg(tabla));
        dejarFecha(consola, QStringLiteral("01/01/2020"));
        ejecutar(QStringLiteral("ALTER TABLE %1_FUERA RENAME TO %1").arg(tabla));

        EXPECT_EQ(vistaLista(consola), antes) << entradas(consola.CmbUsuarios).join('|').toStdString();
        const QStringList dichos = dialogos->textosMostrados();
        ASSERT_EQ(dichos.size(), 1) << dichos.join('\n').toStdString();
        EXPECT_TRUE(dichos.first().startsWith(kListaNoLeida)) << dichos.first().toStdString();
        EXPECT_TRUE(dichos.first().endsWith(kListaComoEstaba)) << dichos.first().toStdString();
        EXPECT_FALSE(dichos.first().contains(QStringLiteral(": .")));

        // Left again with the table back: the list is the date's.
        dialogos->mensajes.clear();
        dejarFecha(consola, QStringLiteral("01/01/2020"));
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
        EXPECT_EQ(consola.FhOperativa(), QStringLiteral("01/01/2020"));
        EXPECT_EQ(vistaLista(consola).entradas != antes.entradas, c.otraListaEseDia);
    }
}

// A waiter is offered the own box only, whichever read fails: the setting
// that makes the user a waiter (said in its own box, once), or the waiter's
// box at the load, when no report runs and "Aceptar" reads the list first.
TEST_F(ConsolaDemo, AWaiterWhoseReadsFailIsNeverOfferedAnotherBox) {
    Estado().gUsuario = QStringLiteral("MOZO1");
    {
        Estado().gCaja = QStringLiteral("1");
        FrmDetalleCaja consola;
        cargadaALaVista(consola);
        const VistaLista antes = vistaLista(consola);
        ASSERT_EQ(antes.entradas, QStringList{QStringLiteral("7   CAJA SIETE")});
        dialogos->mensajes.clear();
        dialogos->respuestas = {vb::vbCancel};
        ejecutar(QStringLiteral("ALTER TABLE TA_CONFIGURACION RENAME TO TA_CONFIGURACION_FUERA"));
        dejarFecha(consola, QStringLiteral("01/01/2020"));
        ejecutar(QStringLiteral("ALTER TABLE TA_CONFIGURACION_FUERA RENAME TO TA_CONFIGURACION"));
        EXPECT_EQ(vistaLista(consola), antes);
        const QStringList dichos = dialogos->textosMostrados();
        ASSERT_EQ(dichos.size(), 1) << dichos.join('\n').toStdString();
        EXPECT_FALSE(dichos.first().startsWith(kListaNoLeida)) << dichos.first().toStdString();
    }
    {
        // At the load the waiter's box cannot be read: nothing is offered and
        // no report runs for the run-time box, which is not the waiter's.
        Estado().gCaja = QStringLiteral("   1");
        dialogos->mensajes.clear();
        dialogos->respuestas.clear();
        ejecutar(QStringLiteral("ALTER TABLE TA_USUARIOS RENAME TO TA_USUARIOS_FUERA"));
        FrmDetalleCaja consola;
        consola.Cargar();
        consola.show();
        EXPECT_EQ(consola.CmbUsuarios->count(), 0);
        EXPECT_EQ(Estado().gCaja, QStringLiteral("   1"));
        EXPECT_TRUE(consola.PaginaMostrada.isEmpty());
        EXPECT_EQ(cierres(QStringLiteral("IdCaja = '   1'")), 0);
        QStringList dichos = dialogos->textosMostrados();
        ASSERT_EQ(dichos.filter(kListaNoLeida).size(), 1) << dichos.join('\n').toStdString();

        dialogos->mensajes.clear();
        QTest::mouseClick(consola.CmdAceptar, Qt::LeftButton);
        EXPECT_EQ(consola.CmbUsuarios->count(), 0);
        EXPECT_EQ(Estado().gCaja, QStringLiteral("   1"));
        EXPECT_TRUE(consola.PaginaMostrada.isEmpty());
        dichos = dialogos->textosMostrados();
        ASSERT_EQ(dichos.size(), 1) << dichos.join('\n').toStdString();
        EXPECT_TRUE(dichos.first().startsWith(kListaNoLeida)) << dichos.first().toStdString();

        ejecutar(QStringLiteral("ALTER TABLE TA_USUARIOS_FUERA RENAME TO TA_USUARIOS"));
        dialogos->mensajes.clear();
        QTest::mouseClick(consola.CmdAceptar, Qt::LeftButton);
        EXPECT_EQ(entradas(consola.CmbUsuarios), QStringList{QStringLiteral("7   CAJA SIETE")});
        EXPECT_EQ(Estado().gCaja, QStringLiteral("   7"));
        EXPECT_EQ(consola.CajaReporte(), QStringLiteral("   7"));
        EXPECT_FALSE(consola.PaginaMostrada.isEmpty());
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    }
}

// Another program holds the database while the cashier leaves the date box:
// the wait is said, given up at the connection's wait (on a clock of the
// test's own), and the list stays as it was.
TEST_F(ConsolaDemo, ADateBoxLeftWhileTheDatabaseIsHeldKeepsTheBoxList) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    Estado().gCaja = QStringLiteral("1");
    FrmDetalleCaja consola;
    cargadaALaVista(consola);
    consola.CmbUsuarios->setCurrentIndex(2);
    const VistaLista antes = vistaLista(consola);
    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbCancel};
    qint64 ahora = 0;
    EsperaInicioPruebas::EstablecerReloj([&] { return ahora; });
    EsperaInicioPruebas::EstablecerPausa([&](int ms) { ahora += ms; });
    {
        prueba::BaseTomada otro(base.ruta());
        ASSERT_TRUE(otro.tomada);
        dejarFecha(consola, QStringLiteral("01/01/2020"));
    }
    EsperaInicioPruebas::EstablecerReloj(nullptr);
    EsperaInicioPruebas::EstablecerPausa(nullptr);
    EXPECT_EQ(vistaLista(consola), antes);
    QStringList cajas;
    for (const DialogosGuion::Mensaje& m : std::as_const(dialogos->mensajes))
        if (m.tipo != QLatin1String("Aviso")) cajas << m.texto;
    ASSERT_EQ(cajas.size(), 1) << cajas.join('\n').toStdString();
    EXPECT_TRUE(cajas.first().contains(DialectoSQL::TextoEsperaBloqueo())) << cajas.first().toStdString();
    EXPECT_GE(ahora, gConexion().EsperaBloqueoMs());
    EXPECT_LT(ahora, 2 * gConexion().EsperaBloqueoMs());
}

TEST_F(ConsolaDemo, TheLoadGetsOrCreatesTheClosingRecordOfTheRunTimeBox) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    // The first record of an empty table is number 1, for box 1 and the day.
    EXPECT_EQ(cierres(), 1);
    EXPECT_EQ(consola.IdCierreActual(), 1);
    EXPECT_EQ(base.valor(QStringLiteral("SELECT IdCaja || '|' || FechaOperativa || '|' || Usuario || '|' || Unegocio "
                                        "FROM V_MV_CIERRECAJA WHERE IdCierre = 1"))
                  .toString(),
              QStringLiteral("   1|2026-12-12 00:00:00|CAJERO1|   1"));

    // Accept on an empty table creates it again, and a second Accept reuses it.
    ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA"));
    consola.CmdAceptar_Click();
    EXPECT_EQ(cierres(), 1);
    EXPECT_EQ(consola.IdCierreActual(), 1);
    consola.CmdAceptar_Click();
    EXPECT_EQ(cierres(), 1);
    EXPECT_EQ(consola.IdCierreActual(), 1);

    // Another box chosen: Accept still looks up the box of the last run; the
    // report gets or creates the record of the chosen one.
    consola.CmbUsuarios->setCurrentIndex(1);
    consola.CmdAceptar_Click();
    EXPECT_EQ(consola.IdCierreActual(), 1);
    EXPECT_EQ(cierres(QStringLiteral("IdCaja = '   2' AND IdCierre = 2")), 1);
    EXPECT_EQ(Estado().gCaja, QStringLiteral("   2"));
    EXPECT_EQ(consola.CajaReporte(), QStringLiteral("   2"));
    EXPECT_EQ(consola.LblEstado->text(), QStringLiteral("Abierto"));
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
}

TEST_F(ConsolaDemo, AllBoxesReportsOnTheBlankBox) {
    Estado().gUsuario = QStringLiteral("ADMIN");
    FrmDetalleCaja consola;
    consola.Cargar();
    consola.ChkTodas->click();
    EXPECT_TRUE(consola.TodasCajas());
    EXPECT_FALSE(consola.CmbUsuarios->isEnabled());
    consola.CmdAceptar_Click();
    EXPECT_EQ(consola.CajaReporte().trimmed(), QString());
    EXPECT_TRUE(leer(consola.ArchTemp).contains(QStringLiteral("<TD CLASS=TableSubcaption> Caja: Todas </TD>")));
    consola.ChkTodas->click();
    EXPECT_FALSE(consola.TodasCajas());
    EXPECT_TRUE(consola.CmbUsuarios->isEnabled());
}

TEST_F(ConsolaDemo, AClosedBoxTurnsTheStateRedAndItsCommandsOver) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    // The colour as drawn: the window's style sheet must not hide it.
    auto fondo = [&] {
        return consola.grab().toImage().pixelColor(consola.LblEstado->mapTo(&consola, QPoint(2, 2)));
    };
    EXPECT_EQ(fondo(), QColor(0, 255, 255));
    EXPECT_FALSE(consola.CmdAbrir->isEnabled());
    ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET FechaCierre = '2026-12-12 22:00:00' WHERE IdCierre = 1"));
    consola.CmdAceptar_Click();
    EXPECT_EQ(consola.LblEstado->text(), QStringLiteral("Cerrado"));
    EXPECT_EQ(fondo(), QColor(255, 0, 0));
    // Its caption in white on the red, not dark red.
    EXPECT_TRUE(consola.LblEstado->styleSheet().contains(QStringLiteral("color: white")));
    EXPECT_FALSE(consola.cmdCierre->isEnabled());
    EXPECT_FALSE(consola.CmdBilletes->isEnabled());
    EXPECT_FALSE(consola.CmdFF->isEnabled());
    EXPECT_TRUE(consola.CmdAbrir->isEnabled());

    // "Abrir caja cerrada" asks, re-opens and rebuilds the report.
    dialogos->mensajes.clear();  // every question answered Yes
    consola.CmdAbrir->click();
    EXPECT_TRUE(dialogos->textosMostrados().contains(QStringLiteral("Se procederá a abrir la fecha operativa "
                                                                    "12/12/2026 de la caja 1\r\n-Esta seguro?")));
    EXPECT_TRUE(dialogos->textosMostrados().contains(QStringLiteral("La caja    1 ha sido abierta con exito")));
    EXPECT_TRUE(base.valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 1")).isNull());
    EXPECT_EQ(consola.LblEstado->text(), QStringLiteral("Abierto"));
    EXPECT_TRUE(consola.cmdCierre->isEnabled());
}

// The status bar's cash-box panel names the box of the report on screen.
TEST_F(ConsolaDemo, TheStatusBarNamesTheBoxOfTheReportOnScreen) {
    Estado().gUsuario = QStringLiteral("ADMIN");
    FrmDetalleCaja consola;
    consola.Cargar();
    QLabel* panel = consola.sbStatusBar->findChild<QLabel*>(QStringLiteral("CAJA"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), QStringLiteral("1 CAJA 1"));
    const int dos = consola.CmbUsuarios->findText(QStringLiteral("2"), Qt::MatchStartsWith);
    ASSERT_GE(dos, 0);
    consola.CmbUsuarios->setCurrentIndex(dos);
    consola.CmdAceptar_Click();
    EXPECT_EQ(panel->text(), QStringLiteral("2 CAJA 2"));
}

// A closing whose vouchers were handed over: re-opening asks both questions
// before it releases anything, and releases them only with a re-open that
// lands.
TEST_F(ConsolaDemo, ReopeningReleasesHandedOverVouchersOnlyAfterBothYesAndWithTheReopen) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET FechaCierre = '2026-12-12 22:00:00' WHERE IdCierre = 1"));
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '1' WHERE IdCajas = '   1' AND TC = 'CB  '"));
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA02 (IDCIERRE, CUENTA, IMPORTE) VALUES (1, '1110101', 500)"));
    consola.CmdAceptar_Click();
    const int rendidos = base.contar(QStringLiteral("MV_ASIENTOS"), QStringLiteral("OrdenDeCompra = '1'"));
    ASSERT_GT(rendidos, 0);
    auto estado = [&] {
        return QStringLiteral("%1|%2|%3")
            .arg(base.contar(QStringLiteral("MV_ASIENTOS"), QStringLiteral("OrdenDeCompra = '1'")))
            .arg(base.contar(QStringLiteral("V_MV_CIERRECAJA02")))
            .arg(base.contar(QStringLiteral("V_MV_CIERRECAJA"), QStringLiteral("FechaCierre IS NULL AND IdCierre = 1")));
    };
    const QString cerrada = QStringLiteral("%1|1|0").arg(rendidos);
    ASSERT_EQ(estado(), cerrada);
    struct Caso {
        const char* nombre;
        QList<int> respuestas;
        const char* falla;  // a trigger that makes the re-open fail
        QString despues;
    };
    const Caso casos[] = {
        {"No to the vouchers", {vb::vbNo}, nullptr, cerrada},
        {"Yes to the vouchers, No to the re-open", {vb::vbYes, vb::vbNo}, nullptr, cerrada},
        {"both Yes, the re-open fails",
         {vb::vbYes, vb::vbYes, vb::vbOK},
         "CREATE TRIGGER falla BEFORE UPDATE OF Cerrada ON V_MV_COMANDACAB BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END",
         cerrada},
        {"both Yes", {vb::vbYes, vb::vbYes}, nullptr, QStringLiteral("0|0|1")},
    };
    for (const Caso& c : casos) {
        if (c.falla) ejecutar(QString::fromLatin1(c.falla));
        dialogos->mensajes.clear();
        dialogos->respuestas = c.respuestas;
        consola.CmdAbrir->click();
        if (c.falla) ejecutar(QStringLiteral("DROP TRIGGER falla"));
        EXPECT_EQ(estado(), c.despues) << c.nombre << ": " << dialogos->textosMostrados().join('\n').toStdString();
        EXPECT_EQ(gConexion().NivelTransaccion(), 0) << c.nombre;
    }
}

TEST_F(ConsolaDemo, AnOperatingDateThatIsNoDateIsRefused) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    const QString antes = consola.ArchTemp;
    struct Caso {
        const char* texto;
        bool invalido;
    };
    for (const Caso& c : {Caso{"31/02/2026", true}, Caso{"hoy", true}, Caso{"13/12/2026", false}}) {
        dialogos->mensajes.clear();
        consola.TxtFields(0)->setText(QString::fromLatin1(c.texto));
        consola.CampoValida(consola.TxtFields(0));
        EXPECT_EQ(consola.CampoInvalido(), c.invalido) << c.texto;
        if (c.invalido) {
            ASSERT_EQ(dialogos->mensajes.size(), 1);
            EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("La Fecha Ingresada no es válida!!!"));
            EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Aviso al operador..."));
            EXPECT_EQ(dialogos->mensajes[0].icono(), int(vb::vbCritical));
        } else {
            EXPECT_TRUE(dialogos->mensajes.isEmpty());
        }
    }

    // Accept with a text that is no date writes no closing record with it;
    // the report refuses the date and stays on screen, still the day the
    // commands write once the date box shows it again.
    const QString pagina = consola.PaginaMostrada;
    ASSERT_FALSE(pagina.isEmpty());
    const auto enPantalla = consola.InformeEnPantalla();
    ASSERT_TRUE(enPantalla.has_value());
    for (const char* texto : {"31/02/2026", "13/12"}) {
        dialogos->mensajes.clear();
        consola.TxtFields(0)->setText(QString::fromLatin1(texto));
        const int antesCierres = cierres();
        consola.CmdAceptar_Click();
        EXPECT_EQ(cierres(), antesCierres) << texto;
        EXPECT_EQ(dialogos->textosMostrados(), QStringList{QStringLiteral("Fecha incorrecta")}) << texto;
        EXPECT_EQ(consola.PaginaMostrada, pagina) << texto;
        EXPECT_EQ(consola.ArchTemp, pagina) << texto;
        ASSERT_TRUE(consola.InformeEnPantalla().has_value()) << texto;
        EXPECT_EQ(consola.InformeEnPantalla()->fecha, enPantalla->fecha) << texto;
        EXPECT_EQ(consola.InformeEnPantalla()->caja, enPantalla->caja) << texto;
    }
}

TEST_F(ConsolaDemo, InRangeModeAcceptStopsAtADateThatIsNoDate) {
    clave(QStringLiteral("CIERRE_CAJA_RANGO_FECHA"), QStringLiteral(" si"));
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    EXPECT_TRUE(consola.CierreCajaRango);
    EXPECT_EQ(consola.FhRangoDesde, QStringLiteral("12/12/2026"));
    EXPECT_EQ(consola.FhRangoHasta, QStringLiteral("12/12/2026"));
    // In range mode the list keeps the load's date.
    consola.TxtFields(0)->setText(QStringLiteral("01/01/2020"));
    consola.CargarUsuarios();
    EXPECT_EQ(consola.CmbUsuarios->count(), 3);

    consola.TxtFields(0)->setText(QStringLiteral("99/99/2026"));
    dialogos->mensajes.clear();
    const QString pagina = consola.ArchTemp;
    const int antes = cierres();
    consola.CmdAceptar_Click();
    EXPECT_EQ(dialogos->textosMostrados(), QStringList{QStringLiteral("La Fecha Ingresada no es válida!!!")});
    EXPECT_EQ(cierres(), antes);
    EXPECT_EQ(consola.ArchTemp, pagina);  // no new page either
}

TEST_F(ConsolaDemo, SalirReadsTheSeeAllKeyAsStoredSavesTheStateAndEnds) {
    clave(QStringLiteral("VERTODASCAJAS_CAJERO1"), QStringLiteral("si"));
    struct Caso {
        const char* usuario;
        bool alCargar;
        bool alSalir;
    };
    // ADMIN's key reads " si ": trimmed at the load, as stored at the exit.
    for (const Caso& c : {Caso{"CAJERO1", true, true}, Caso{"ADMIN", true, false}, Caso{"CAJERO2", false, false}}) {
        SCOPED_TRACE(c.usuario);
        Estado().gUsuario = QString::fromLatin1(c.usuario);
        clsFunciones::EstablecerUsuario(QStringLiteral("SALIR_") + QString::fromLatin1(c.usuario));
        CapturaFin fin;
        FrmDetalleCaja consola;
        consola.Cargar();
        consola.show();
        EXPECT_EQ(consola.VerTodasCajas, c.alCargar);
        EXPECT_THROW(consola.CmdCancelar_Click(), FinDelPrograma);
        EXPECT_EQ(fin.veces, 1);
        EXPECT_EQ(consola.VerTodasCajas, c.alSalir);
        EXPECT_FALSE(consola.isVisible());
        FrmDetalleCaja otra;
        EXPECT_TRUE(clsFunciones::RestaurarEstadoFormulario(&otra, QString()));
    }
}

TEST_F(ConsolaDemo, HiddenCommandsAndTheMissingTimerCmd) {
    prueba::CentralPrueba central;
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    EXPECT_FALSE(consola.cmdSincronizar->isVisibleTo(&consola));
    EXPECT_FALSE(consola.cmdSeleccionarCptesARendir->isVisibleTo(&consola));
    EXPECT_FALSE(consola.lstRendiciones->isVisibleTo(&consola));
    EXPECT_FALSE(consola.frameRangoFechas->isVisibleTo(&consola));
    EXPECT_FALSE(consola.BusquedaCodigo1->isVisibleTo(&consola));
    // "Enviar Información" looks for the data folder's Timer.cmd.
    dialogos->mensajes.clear();
    consola.cmdSincronizar->click();
    ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_EQ(dialogos->mensajes[0].texto, QString::fromUtf8(kFaltaTimer));
    EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(consola.windowTitle(), QStringLiteral("Detalle"));
    EXPECT_EQ(consola.CmdAceptar->text(), QStringLiteral("Aceptar  >>>"));
    EXPECT_EQ(consola.CmdCancelar->text(), QStringLiteral("Salir"));
    EXPECT_EQ(consola.ChkTodas->text(), QStringLiteral("Todas las Cajas"));
}

TEST_F(ConsolaDemo, ControlTarjetasOpensTheCardReviewOnTheConsolesDayAndBox) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    consola.TxtFields(0)->setText(QStringLiteral("12/12/2026"));
    QString fecha, caja;
    FrmDatosTarjetaCierre::EstablecerMostrarRevision([&](FrmDatosTarjetaCierre& r) {
        fecha = r.Datos().fecha;
        caja = r.Datos().Caja;
    });
    consola.CmdControlTarjeta->click();
    FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
    EXPECT_EQ(fecha, QStringLiteral("12/12/2026"));
    EXPECT_EQ(caja, consola.CajaSeleccionada());
    EXPECT_EQ(caja.size(), 4);
}

// "Cierre Diario" of a demo box in range mode, on the window itself: the
// transfer program gets the box and the range, the date and the record
// close, and the rebuilt report shows the box closed.
TEST_F(ConsolaDemo, CierreDiarioOfADemoBoxTransfersAndClosesTheDate) {
    PendarSustituto pendar;
    prueba::CentralPrueba central(QStringLiteral("L-123"), false);
    clave(QStringLiteral("CIERRE_CAJA_RANGO_FECHA"), QStringLiteral("SI"));
    Estado().gUsuario = QStringLiteral("CAJERO1");
    // The closing prints the report and opens the send window after it.
    QStringList despues;
    ComandosEnvio::EstablecerElegirImpresora([&](QPrinter&, QWidget*) {
        despues << QStringLiteral("Imprimir");
        return false;
    });
    VentanaEnvioFalsa ventana;
    ventana.alMostrar = [&] { despues << QStringLiteral("Mensaje"); };
    FrmDetalleCaja consola;
    consola.VentanaEnvio = &ventana;
    consola.Cargar();
    ASSERT_EQ(consola.CmbUsuarios->currentText().left(4).trimmed(), QStringLiteral("1"));
    dialogos->mensajes.clear();
    // The report loaded the box's vouchers to hand over, all ticked.
    const QString incluidos = consola.Seleccion().ComprobantesIncluidos;
    ASSERT_FALSE(incluidos.isEmpty());
    // No notes counted yet: Yes; the range: Yes; the transfer to box 1: Yes; the notice.
    dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes, vb::vbOK};
    consola.cmdCierre->click();
    // After the closing, "Enviar Información" looks for the data folder's Timer.cmd.
    ASSERT_EQ(dialogos->mensajes.size(), 5) << dialogos->textosMostrados().join("\n|").toStdString();
    EXPECT_EQ(dialogos->mensajes[2].titulo, QStringLiteral("TRANSFERENCIA ENTRE CAJAS"));
    EXPECT_EQ(dialogos->mensajes[4].texto, QString::fromUtf8(kFaltaTimer));
    const auto parametro = pendar.parametro();
    ASSERT_TRUE(parametro.has_value());
    EXPECT_EQ(*parametro, QStringLiteral("@DESDECOMANDA1|1|12/12/2026|12/12/2026|") +
                              QString(incluidos).replace(QLatin1Char('|'), QLatin1Char('@')));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT CERRADA FROM V_MV_COMANDACAB WHERE FECHA = '2026-12-12 00:00:00'")).toInt(),
              1);
    EXPECT_EQ(cierres(QStringLiteral("IdCaja = '   1' AND FechaCierre IS NOT NULL")), 1);
    EXPECT_GT(base.valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA02")).toInt(), 0);
    EXPECT_EQ(consola.LblEstado->text(), QStringLiteral("Cerrado"));
    EXPECT_FALSE(consola.cmdCierre->isEnabled());
    EXPECT_EQ(despues, (QStringList{QStringLiteral("Imprimir"), QStringLiteral("Mensaje")}));
    ComandosEnvio::EstablecerElegirImpresora({});
}

// "Transferencias" on the window: the transfer program gets each field
// whole. The unit and the box stored "   1" go as "1", the vouchers handed
// over (CB, CBCT, CBFP receipts among them) without their types' padding,
// and "@Caja", the desk's box the report left stored "   1", as "1".
TEST_F(ConsolaDemo, TransferenciasHandsTheProgramEachFieldWhole) {
    PendarSustituto pendar;
    clave(QStringLiteral("CIERRE_CAJA_RANGO_FECHA"), QStringLiteral("SI"));
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    ASSERT_EQ(Estado().gCaja, QStringLiteral("   1"));
    ASSERT_EQ(Estado().gUNegocio, QStringLiteral("   1"));
    const QString incluidos = consola.Seleccion().ComprobantesIncluidos;
    for (const char* tipo : {"CB-", "CBCT-", "CBFP-"})
        ASSERT_TRUE(incluidos.startsWith(QLatin1String(tipo)) || incluidos.contains(QLatin1Char('|') + QLatin1String(tipo)))
            << tipo;
    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbOK, vb::vbOK};
    QTest::mouseClick(consola.CmtTrans, Qt::LeftButton);
    const auto parametro = pendar.parametro();
    ASSERT_TRUE(parametro.has_value());
    EXPECT_EQ(*parametro, QStringLiteral("@DESDECOMANDA1|1|12/12/2026|12/12/2026|") +
                              QString(incluidos).replace(QLatin1Char('|'), QLatin1Char('@')));
    EXPECT_FALSE(parametro->contains(QLatin1Char(' '))) << parametro->toStdString();
    EXPECT_EQ(prueba::ValorDe(pendar.Argumento(), QStringLiteral("@Caja")), QStringLiteral("1"));
    EXPECT_EQ(prueba::ValorDe(pendar.Argumento(), QStringLiteral("@usuario")), QStringLiteral("CAJERO1"));
    ASSERT_EQ(dialogos->mensajes.size(), 2) << dialogos->textosMostrados().join("\n|").toStdString();
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("Transferencia de Caja, pulse aceptar para continuar"));
}

// TEMP on a full disk when the report is written (its page leads to
// /dev/full): "Aceptar" says error 75 and the cashier answers Omitir. The
// daily closing (no notes counted: Yes; no transfer; close: Yes) then stores
// the closing as ever, but prints no blank sheet (the printer is never
// asked for, no PDF is made) and opens no send window on a report that is
// not there: it says why, each time. Its own "Aceptar" writes the report
// whole again once the disk has room.
TEST_F(ConsolaDemo, ADailyClosingAfterAReportTheDiskCouldNotHoldPrintsNoBlankSheetAndSaysSo) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    RelojFijo reloj{QDateTime(QDate(2026, 12, 12), QTime(20, 0))};
    Estado().gUsuario = QStringLiteral("CAJERO1");
    const QString pdf = temp.ruta(QStringLiteral("cierre.pdf"));
    int impresoras = 0;
    ComandosEnvio::EstablecerElegirImpresora([&](QPrinter& impresora, QWidget*) {
        ++impresoras;
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(pdf);
        return true;
    });
    VentanaEnvioFalsa ventana;
    FrmDetalleCaja consola;
    consola.VentanaEnvio = &ventana;
    const QString pagina = PaginaInforme::CarpetaInforme() + PaginaInforme::NombreArchivo(QTime(20, 0));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), pagina));
    dialogos->respuestas = {vb::vbIgnore};
    consola.Cargar();
    ASSERT_EQ(consola.ArchTemp, pagina);
    EXPECT_TRUE(dialogos->textosMostrados().join('\n').contains(
        QStringLiteral("Ha ocurrido el siguiente error (75) No se pudo escribir el informe ") + pagina))
        << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_TRUE(consola.PaginaMostrada.isEmpty());
    EXPECT_FALSE(QFileInfo(pagina).isSymLink());
    dialogos->mensajes.clear();

    dialogos->respuestas = {vb::vbYes, vb::vbNo, vb::vbYes};
    consola.cmdCierre->click();
    ComandosEnvio::EstablecerElegirImpresora({});
    EXPECT_EQ(impresoras, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(ventana.mostrada);
    const QStringList textos = dialogos->textosMostrados();
    ASSERT_EQ(textos.size(), 5) << textos.join("\n|").toStdString();
    EXPECT_EQ(textos[3], QString::fromUtf8(FrmDetalleCaja::kSinInformeImprimir));
    EXPECT_EQ(dialogos->mensajes[3].titulo, QStringLiteral("Imprimir"));
    EXPECT_EQ(textos[4], QString::fromUtf8(FrmDetalleCaja::kSinInformeEnviar));
    EXPECT_EQ(cierres(QStringLiteral("IdCaja = '   1' AND FechaCierre IS NOT NULL")), 1);
    EXPECT_EQ(consola.LblEstado->text(), QStringLiteral("Cerrado"));
    EXPECT_EQ(consola.PaginaMostrada, pagina);
    EXPECT_TRUE(leer(pagina).contains(QStringLiteral("</body></html>")));
}

// The scripted prompts with TEMP full for the report page: the program
// removes a cut page before it asks, and while `llenas` questions remain
// the disk stays full (the page's name leads to /dev/full again); after
// them room has been made, as a cashier makes it before answering.
class DialogosTempLleno : public DialogosGuion {
public:
    QString pagina;
    int llenas = 0;
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        if (texto.contains(QStringLiteral("(75) No se pudo escribir el informe")) && llenas-- > 0)
            QFile::link(QStringLiteral("/dev/full"), pagina);
        return DialogosGuion::MsgBox(texto, estilo, titulo);
    }
};

// The report page's name at a given time of the fixed clock.
QString paginaALas(const QTime& hora) { return PaginaInforme::CarpetaInforme() + PaginaInforme::NombreArchivo(hora); }

// "Aceptar  >>>" with TEMP full: "Reintentar" writes the report again, asked
// once more while the disk is still full, and once there is room the page
// is written whole and shown. "Omitir" and "Anular" leave no report, as
// ever.
TEST_F(ConsolaDemo, ReintentarAfterAReportTheDiskCouldNotHoldWritesItWholeAndShowsIt) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    Estado().gUsuario = QStringLiteral("CAJERO1");
    QDateTime ahora(QDate(2026, 12, 12), QTime(20, 0));
    EstablecerReloj([&ahora] { return ahora; });
    FrmDetalleCaja consola;
    consola.Cargar();
    const QString anterior = consola.PaginaMostrada;
    ASSERT_FALSE(anterior.isEmpty());
    ahora.setTime(QTime(20, 1));
    const QString pagina = paginaALas(QTime(20, 1));
    ASSERT_NE(pagina, anterior);

    const struct {
        const char* nombre;
        QList<int> respuestas;
        int llenas;  // retries that still meet the full disk
        bool mostrado;
    } casos[] = {
        {"retry once there is room", {vb::vbRetry}, 0, true},
        {"retry on a full disk, then with room", {vb::vbRetry, vb::vbRetry}, 1, true},
        {"ignore", {vb::vbIgnore}, 0, false},
        {"abort", {vb::vbAbort}, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(pagina);
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), pagina));
        DialogosTempLleno guion;
        guion.pagina = pagina;
        guion.llenas = c.llenas;
        guion.respuestas = c.respuestas;
        EstablecerDialogos(&guion);
        QTest::mouseClick(consola.CmdAceptar, Qt::LeftButton);
        EstablecerDialogos(&dialogos.guion);

        ASSERT_EQ(guion.mensajes.size(), c.respuestas.size()) << guion.textosMostrados().join("\n|").toStdString();
        for (const auto& m : guion.mensajes) {
            EXPECT_TRUE(m.texto.contains(QStringLiteral("(75) No se pudo escribir el informe ") + pagina))
                << m.texto.toStdString();
            EXPECT_EQ(m.botones(), vb::vbAbortRetryIgnore);
        }
        EXPECT_FALSE(QFileInfo(pagina).isSymLink());
        if (c.mostrado) {
            EXPECT_EQ(consola.PaginaMostrada, pagina);
            EXPECT_EQ(consola.WbExplorer->url(), QUrl::fromLocalFile(pagina));
            const QString escrito = leer(pagina);
            EXPECT_TRUE(escrito.contains(QStringLiteral("Firma Encargado"))) << escrito.right(200).toStdString();
            EXPECT_TRUE(escrito.contains(QStringLiteral("</body></html>")));
        } else {
            EXPECT_TRUE(consola.PaginaMostrada.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(pagina));
            EXPECT_EQ(consola.WbExplorer->url(), QUrl(QStringLiteral("about:blank")));
        }
    }
    EstablecerReloj(nullptr);
}

// The daily closing's own report meets TEMP full: the closing stands, and
// "Reintentar" once there is room writes that report whole and shows it,
// the box closed.
TEST_F(ConsolaDemo, ReintentarAfterTheDailyClosingsReportShowsTheClosedBox) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    Estado().gUsuario = QStringLiteral("CAJERO1");
    QDateTime ahora(QDate(2026, 12, 12), QTime(20, 0));
    EstablecerReloj([&ahora] { return ahora; });
    ComandosEnvio::EstablecerElegirImpresora([](QPrinter&, QWidget*) { return false; });
    VentanaEnvioFalsa ventana;
    FrmDetalleCaja consola;
    consola.VentanaEnvio = &ventana;
    consola.Cargar();
    ASSERT_EQ(consola.LblEstado->text(), QStringLiteral("Abierto"));
    ahora.setTime(QTime(20, 1));
    const QString pagina = paginaALas(QTime(20, 1));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), pagina));

    DialogosTempLleno guion;
    guion.pagina = pagina;
    // No notes counted: Yes; no transfer; close: Yes; the report: Reintentar.
    guion.respuestas = {vb::vbYes, vb::vbNo, vb::vbYes, vb::vbRetry};
    EstablecerDialogos(&guion);
    QTest::mouseClick(consola.cmdCierre, Qt::LeftButton);
    EstablecerDialogos(&dialogos.guion);
    ComandosEnvio::EstablecerElegirImpresora({});

    const QStringList textos = guion.textosMostrados();
    ASSERT_EQ(textos.size(), 4) << textos.join("\n|").toStdString();
    EXPECT_TRUE(textos[3].contains(QStringLiteral("(75) No se pudo escribir el informe ") + pagina));
    EXPECT_TRUE(ventana.mostrada);
    EXPECT_EQ(cierres(QStringLiteral("IdCaja = '   1' AND FechaCierre IS NOT NULL")), 1);
    EXPECT_EQ(consola.LblEstado->text(), QStringLiteral("Cerrado"));
    EXPECT_EQ(consola.PaginaMostrada, pagina);
    EXPECT_EQ(consola.WbExplorer->url(), QUrl::fromLocalFile(pagina));
    const QString escrito = leer(pagina);
    EXPECT_TRUE(escrito.contains(QStringLiteral("Firma Encargado")));
    EXPECT_TRUE(escrito.contains(QStringLiteral("</body></html>")));
    EstablecerReloj(nullptr);
}

// The road of a first daily closing: the transfer program is missing (said
// once), the report is printed to a file, and the send window, opened for the
// first time in the program, previews the report it attaches: its browser
// holds the page's text while the window is up.
TEST_F(ConsolaDemo, TheFirstSendWindowAfterCierreDiarioPreviewsTheReport) {
    const QString pdf = QDir(base.carpeta()).filePath(QStringLiteral("cierre.pdf"));
    FrmDetalleCaja consola;
    QString adjunto, texto;
    bool visible = false;
    QTimer vigia;
    QElapsedTimer reloj;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        FrmEnviar* f = QApplication::activeModalWidget() == nullptr ? nullptr
                                                                     : qobject_cast<FrmEnviar*>(QApplication::activeModalWidget());
        if (!f) return;
        if (!reloj.isValid()) reloj.start();
        auto* vista = f->findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
        vista->page()->toPlainText([&, f, vista](const QString& t) {
            if (!texto.isEmpty() || !f->isVisible()) return;
            if (!t.contains(QStringLiteral("EFECTIVO")) && reloj.elapsed() < 20000) return;
            texto = t;
            visible = vista->isVisible() && vista->width() > 100 && vista->height() > 100;
            adjunto = f->archAdjunto.section(QLatin1Char(';'), 0, 0);
            QTimer::singleShot(0, f, [f] { f->cmdExit_Click(); });
        });
    });
    vigia.start(50);
    primerCierreDiario(consola, pdf);
    vigia.stop();
    EXPECT_TRUE(dialogos->textosMostrados().join('\n').contains(QStringLiteral("Pendar")))
        << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(texto.contains(QStringLiteral("EFECTIVO"))) << texto.left(300).toStdString();
    EXPECT_TRUE(leer(adjunto).contains(QStringLiteral("EFECTIVO")));
    consola.hide();
}

// The daily closing's send window with a recipient list of 152 characters:
// "Para" holds it whole and every recipient receives the report.
TEST_F(ConsolaDemo, TheDailyClosingsSendWindowMailsAListOver150CharactersWhole) {
    const QString lista = kDireccionesCierre.join(QLatin1Char(';'));
    prueba::ServidorSMTP servidor(false);
    correoLocal(servidor.puerto(), lista);
    FrmDetalleCaja consola;
    EnvioAlMostrarse envio;
    primerCierreDiario(consola, QDir(base.carpeta()).filePath(QStringLiteral("cierre.pdf")));
    envio.vigia.stop();
    EXPECT_EQ(envio.para, lista);
    EXPECT_EQ(envio.paraTecleado, lista);
    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_EQ(recibidos[0]["rcpt_tos"].toArray(), QJsonArray::fromStringList(kDireccionesCierre));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT Para || '|' || status FROM V_MA_EMAILMOV ORDER BY IdEmailMov DESC")).toString(),
              lista + QStringLiteral("|OK"));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT Asunto FROM V_MA_EMAILMOV ORDER BY IdEmailMov DESC")).toString(),
              recibidos[0]["subject"].toString());
    consola.hide();
}

// The daily closing's send window closed by the window manager while the
// server is silent after the final dot: the close is that send's "Cancelar",
// the window stays, modal over the console, until the send has ended and
// been logged with the values it was sent with; the console then closes.
TEST_F(ConsolaDemo, ClosingTheSendWindowWhileItWaitsCancelsTheSendAndKeepsItsRowWhole) {
    prueba::ServidorPausado servidor;
    servidor.pasoSiguiente(QStringLiteral("fin"));
    correoLocal(servidor.puerto(), kDireccionesCierre[0]);
    FrmDetalleCaja consola;
    QString para, asunto, adjunto;
    bool enviado = false, cerrada = false, seguiaVisible = false, seguiaModal = false;
    qint64 cerradaEn = -1;  // when the window was closed (AhoraMonotono)
    // A timer does not fire again while its own slot runs: the send started
    // from one is watched by another.
    QTimer vigia, cierre;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* f = qobject_cast<FrmEnviar*>(QApplication::activeModalWidget());
        if (enviado || !f || !f->isVisible()) return;
        enviado = true;
        FrmEnviar::Controles& c = f->C();
        para = c.TxtFields[1]->text();
        asunto = AsuntoEnviado(c.TxtFields[2]->text());
        adjunto = c.txtAttach->text();
        cierre.start(20);
        QTest::keyClick(f, Qt::Key_F2);
    });
    QObject::connect(&cierre, &QTimer::timeout, [&] {
        auto* f = qobject_cast<FrmEnviar*>(QApplication::activeModalWidget());
        if (cerrada || !f || !f->Esperando() || !servidor.callado()) return;
        cerrada = true;
        cerradaEn = prueba::AhoraMonotono();
        f->close();  // a real QCloseEvent, as the title bar's × sends
        seguiaVisible = f->isVisible();
        seguiaModal = QApplication::activeModalWidget() == f && consola.isVisible();
    });
    vigia.start(20);
    primerCierreDiario(consola, QDir(base.carpeta()).filePath(QStringLiteral("cierre.pdf")));
    vigia.stop();
    cierre.stop();
    // The close ended the wait, not the silence bound.
    EXPECT_LT(prueba::AhoraMonotono() - cerradaEn, VigiliaTransferencia::LimiteSilencio() / 2);
    EXPECT_TRUE(cerrada);
    EXPECT_TRUE(seguiaVisible);
    EXPECT_TRUE(seguiaModal);
    EXPECT_EQ(para, kDireccionesCierre[0]);
    EXPECT_FALSE(adjunto.isEmpty());
    const QString dicho = QStringLiteral("Envío cancelado después de entregar el mensaje al servidor de correo 127.0.0.1 "
                                         "(puerto %1), que no confirmó su recepción: puede haber llegado. Si lo envía de "
                                         "nuevo, puede llegar dos veces.")
                              .arg(servidor.puerto());
    // Said in the failure box of a window that previewed its page.
    EXPECT_TRUE(dialogos->textosMostrados().join('\n').contains(dicho)) << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_EQ(base.valor(QStringLiteral("SELECT Para || '|' || Asunto || '|' || Adjunto || '|' || status FROM V_MA_EMAILMOV "
                                        "ORDER BY IdEmailMov DESC"))
                  .toString()
                  .toStdString(),
              (para + '|' + asunto + '|' + adjunto + QStringLiteral("|ERROR AL ENVIAR: ") + dicho).toStdString());
    // Nothing is left waiting over the console, which closes at once.
    EXPECT_EQ(qobject_cast<FrmEnviar*>(QApplication::activeModalWidget()), nullptr);
    EXPECT_TRUE(consola.close());
    servidor.seguir();
}

// "&Imprimir" puts the report on paper by the viewers' road: to a PDF file
// chosen in the print dialog on A4, the browser's PDF with its words; on a
// printer (drawn here by a preview, on the paper and margins the dialog set)
// the sheets of that PDF, as many, none blank, and the widest tables (the
// consolidated cash table, the daily detail) whole, their last column inside
// the printable area.
TEST_F(ConsolaDemo, OnA4TheReportsWidestTablesAreDrawnWhole) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    clave(QStringLiteral("CIERECAJA_CAJERO1_DIARIO"), QStringLiteral("1"));
    FrmDetalleCaja consola;
    ASSERT_TRUE(mostrarInforme(consola));
    ASSERT_TRUE(leer(consola.ArchTemp).contains(QStringLiteral("Detalle Diario")));
    const QString pdf = temp.ruta(QStringLiteral("informe.pdf"));
    QPageLayout diseno;
    imprimirAArchivo(consola, pdf, &diseno);
    const prueba::DocumentoPdf documento = prueba::LeerPdf(pdf);
    ASSERT_FALSE(documento.hojas.isEmpty());
    EXPECT_NEAR(documento.hojas[0].width(), QPageSize(QPageSize::A4).sizePoints().width(), 1);

    QPrinter papel(QPrinter::HighResolution);
    papel.setPageLayout(diseno);
    QPrintPreviewWidget vista(&papel);
    QObject::connect(&vista, &QPrintPreviewWidget::paintRequested,
                     [&](QPrinter* p) { ComandosEnvio::ImprimirEn(*consola.WbExplorer, *p); });
    vista.updatePreview();
    // The last columns: "Saldo Mon." of the consolidated table, "Factura" of the daily detail.
    EXPECT_TRUE(prueba::HojasEnteras(documento, prueba::HojasDeVistaPrevia(vista, papel), 100,
                                     {QStringLiteral("Mon."), QStringLiteral("Factura")}));
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    consola.hide();
}

TEST_F(ConsolaDemo, TheBrowserFillsTheWindowBelowItsCommands) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    consola.show();
    consola.resize(1200, 800);
    const QRect b = consola.WbExplorer->geometry();
    const int barra = consola.sbStatusBar->sizeHint().height();
    EXPECT_EQ(b.x(), 0);
    EXPECT_EQ(b.width(), 1200 - twips::APixeles(250));
    EXPECT_EQ(b.height(), twips::APixeles(800 * 15 - 1800 - barra * 15));
}

// F5 in the date box opens the lookup's calendar over it on the box's month;
// a double-click on a day puts that date in the box, which rebuilds nothing
// until it is left.
TEST_F(ConsolaDemo, F5InTheDateBoxOpensTheCalendarAndADoubleClickTakesTheDay) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(consola.TxtFields(0), &abajo);
    QApplication::sendEvent(consola.TxtFields(0), &arriba);
    BusquedaCodigo* control = consola.BusquedaCodigo1;
    ASSERT_FALSE(control->isHidden());
    ASSERT_TRUE(control->CalendarioVisible());
    EXPECT_EQ(control->TxtBusqueda->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(control->CmbMes->currentText(), QStringLiteral("Diciembre"));
    QToolButton* once = control->OptDia[control->IndCaption(QStringLiteral("11"))];
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(once, &doble);
    EXPECT_EQ(consola.TxtFields(0)->text(), QStringLiteral("11/12/2026"));
    EXPECT_TRUE(control->isHidden());
    EXPECT_FALSE(consola.CampoInvalido());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// The space bar opens the calendar over the date box; digits and arrows do
// not: they are the date being typed.
TEST_F(ConsolaDemo, SpaceInTheDateBoxOpensTheCalendarOverItTypingDoesNot) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    for (auto [tecla, texto] : {std::pair{Qt::Key_Up, ""}, std::pair{Qt::Key_1, "1"}}) {
        QKeyEvent e(QEvent::KeyRelease, tecla, Qt::NoModifier, QString::fromLatin1(texto));
        QApplication::sendEvent(consola.TxtFields(0), &e);
        EXPECT_TRUE(consola.BusquedaCodigo1->isHidden());
    }
    QKeyEvent espacio(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(consola.TxtFields(0), &espacio);
    ASSERT_FALSE(consola.BusquedaCodigo1->isHidden());
    EXPECT_TRUE(consola.BusquedaCodigo1->CalendarioVisible());
    EXPECT_EQ(consola.BusquedaCodigo1->pos(), twips::Punto(1980, 100));
    EXPECT_EQ(consola.TxtFields(0)->text(), QStringLiteral("12/12/2026"));
}

// The cashier types the operating date with the keyboard: an impossible date
// is refused with the operator's notice, eight digits are a date, and Esc in
// the box gives its date back and never reaches "Salir".
TEST_F(ConsolaDemo, TheOperatingDateIsTypedWithTheKeyboardAndEscOnlyGivesItBack) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    int fines = 0;
    const ManejadorFin antes = FinProgramaActual();
    EstablecerFinPrograma([&](int) { ++fines; });
    {
        FrmDetalleCaja consola;
        consola.Cargar();
        consola.show();
        QApplication::setActiveWindow(&consola);
        QLineEdit* fecha = consola.TxtFields(0);
        fecha->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), fecha);
        auto teclear = [](const char* texto) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(texto)); };
        auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

        teclear("31/02/2026");
        EXPECT_EQ(fecha->text(), QStringLiteral("31/02/2026"));
        EXPECT_TRUE(consola.BusquedaCodigo1->isHidden());
        tecla(Qt::Key_Return);
        EXPECT_EQ(dialogos->textosMostrados(), QStringList{QStringLiteral("La Fecha Ingresada no es válida!!!")});
        EXPECT_TRUE(consola.CampoInvalido());
        ASSERT_EQ(QApplication::focusWidget(), fecha);
        // A real message box takes the focus, so the boxes are read for the
        // refused date (none has lines: only the run-time box is offered);
        // Esc brings the date and its boxes back.
        consola.CmbUsuarios->setFocus();
        fecha->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(consola.CmbUsuarios->count(), 1);
        tecla(Qt::Key_Escape);
        EXPECT_EQ(fecha->text(), QStringLiteral("12/12/2026"));
        EXPECT_NE(consola.CmbUsuarios->findText(QStringLiteral("CAJA 1"), Qt::MatchContains), -1);

        dialogos->mensajes.clear();
        teclear("12122026");
        tecla(Qt::Key_Return);
        EXPECT_EQ(fecha->text(), QStringLiteral("12/12/2026"));
        EXPECT_FALSE(consola.CampoInvalido());
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_NE(QApplication::focusWidget(), fecha);

        // A date half typed: Esc gives the box's date back, a second Esc
        // stays in the box with the console open.
        fecha->setFocus();
        QCoreApplication::processEvents();
        teclear("1012");
        EXPECT_EQ(fecha->text(), QStringLiteral("1012"));
        tecla(Qt::Key_Escape);
        EXPECT_EQ(fecha->text(), QStringLiteral("12/12/2026"));
        tecla(Qt::Key_Escape);
        EXPECT_EQ(fecha->text(), QStringLiteral("12/12/2026"));
        EXPECT_EQ(QApplication::focusWidget(), fecha);
        EXPECT_TRUE(consola.isVisible());
        EXPECT_EQ(fines, 0);
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
        // Away from the box Esc is still "Salir".
        consola.CmbUsuarios->setFocus();
        tecla(Qt::Key_Escape);
        EXPECT_EQ(fines, 1);
    }
    EstablecerFinPrograma(antes);
}

// The date box's calendar open (F5), Esc typed as a person types it closes
// the calendar only, from its date line or from a day of the month: the date
// stays, the console stays open and the program does not end. Esc is
// "Salir" only from the console itself.
TEST_F(ConsolaDemo, EscWithTheCalendarOpenClosesTheCalendarOnly) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    int fines = 0;
    const ManejadorFin antes = FinProgramaActual();
    EstablecerFinPrograma([&](int) { ++fines; });
    {
        FrmDetalleCaja consola;
        consola.Cargar();
        consola.show();
        QApplication::setActiveWindow(&consola);
        QLineEdit* fecha = consola.TxtFields(0);
        BusquedaCodigo* calendario = consola.BusquedaCodigo1;
        const QString dia = fecha->text();
        for (bool enUnDia : {false, true}) {
            SCOPED_TRACE(enUnDia ? "desde un dia" : "desde la fecha");
            fecha->setFocus();
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), fecha);
            QTest::keyClick(fecha, Qt::Key_F5);
            ASSERT_FALSE(calendario->isHidden());
            ASSERT_TRUE(calendario->CalendarioVisible());
            if (enUnDia) calendario->OptDia[calendario->IndCaption(QStringLiteral("11"))]->setFocus();
            ASSERT_TRUE(calendario->isAncestorOf(QApplication::focusWidget()) ||
                        QApplication::focusWidget() == calendario);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_TRUE(calendario->isHidden() || !calendario->CalendarioVisible());
            EXPECT_EQ(fecha->text(), dia);
            EXPECT_TRUE(consola.isVisible());
            EXPECT_EQ(fines, 0);
            EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        }
        // Away from the box and its calendar Esc is still "Salir".
        consola.CmbUsuarios->setFocus();
        QTest::keyClick(consola.CmbUsuarios, Qt::Key_Escape);
        EXPECT_EQ(fines, 1);
    }
    EstablecerFinPrograma(antes);
}

// One date, one reading. A date typed in the console's date box in any form
// it takes (two-digit years, no leading zeros, run together, pasted with
// dashes) is shown as dd/mm/yyyy once entered, and the report's every
// section (the monthly detail and the cancelled vouchers among them, which
// read the period as dd/mm/yyyy), the closing record and the day the
// commands act on are that same day: each page is the page of the day typed
// in full. A day the calendar does not have is refused with words and runs
// nothing. Entered with Enter, or applied with "Aceptar  >>>" straight from
// the box.
TEST_F(ConsolaDemo, EveryDateTypedIsOneDayEverywhereOrRefusedWithWords) {
    Estado().gUsuario = QStringLiteral("ADMIN");
    FrmDetalleCaja consola;
    cargadaALaVista(consola);
    for (const char* casilla : {"chkDetalleDiario", "ChkDetalleMensual", "ChkDetalle"})
        consola.Panel().Casilla(QLatin1String(casilla))->setChecked(true);
    QLineEdit* caja = consola.TxtFields(0);
    enum class Via { Enter, AceptarDesdeLaCaja, Pegada };
    // Types (or pastes) the text over the box's and enters it as `via` says;
    // the messages it gave.
    auto entrar = [&](const QString& texto, Via via) {
        dialogos->mensajes.clear();
        caja->setFocus();
        QCoreApplication::processEvents();
        caja->selectAll();
        if (via == Via::Pegada) {
            QApplication::clipboard()->setText(texto);
            caja->paste();
        } else {
            QTest::keyClicks(caja, texto);
        }
        if (via != Via::AceptarDesdeLaCaja) QTest::keyClick(caja, Qt::Key_Return);
        return dialogos->textosMostrados();
    };
    auto aceptar = [&] {
        for (int i = 0; i < consola.CmbUsuarios->count(); ++i)
            if (consola.CmbUsuarios->itemText(i).left(4).trimmed() == QLatin1String("1")) consola.CmbUsuarios->setCurrentIndex(i);
        consola.CmdAceptar->click();
    };
    struct Secciones {
        QList<QStringList> mensual, cancelados, diario;
    };
    auto secciones = [&] {
        const QString p = leer(consola.ArchTemp);
        return Secciones{prueba::filas(p, QStringLiteral("Detalle Mensual")),
                         prueba::filas(p, QStringLiteral("Detalle de Comprobantes Cancelados")),
                         prueba::filas(p, QStringLiteral("Detalle Diario"))};
    };
    // The page of each day typed in full, the form the sections read.
    QMap<QString, Secciones> enteras;
    for (const char* dia : {"31/12/2026", "03/01/2027", "12/12/2026"}) {
        ASSERT_TRUE(entrar(QString::fromLatin1(dia), Via::Enter).isEmpty());
        aceptar();
        ASSERT_EQ(consola.FechaReporte(), QString::fromLatin1(dia));
        enteras[QString::fromLatin1(dia)] = secciones();
    }
    // What the sections must show: the whole month, the day's cancelled vouchers.
    ASSERT_GT(enteras["31/12/2026"].mensual.size(), enteras["31/12/2026"].diario.size() + 2);
    ASSERT_FALSE(enteras["12/12/2026"].cancelados.isEmpty());

    const struct {
        const char* tecleado;
        Via via;
        const char* dia;  // nullptr: refused
    } casos[] = {
        {"31/12/26", Via::Enter, "31/12/2026"},
        {"31/12/26", Via::AceptarDesdeLaCaja, "31/12/2026"},
        {"3/1/27", Via::Enter, "03/01/2027"},
        {"3/1/27", Via::AceptarDesdeLaCaja, "03/01/2027"},
        {"31122026", Via::Enter, "31/12/2026"},
        {"311226", Via::Enter, "31/12/2026"},
        {"311226", Via::AceptarDesdeLaCaja, "31/12/2026"},
        {"31-12-2026", Via::Enter, "31/12/2026"},  // the box takes no dash: 31122026
        {"31-12-2026", Via::Pegada, "31/12/2026"},
        {"12/12/26", Via::Enter, "12/12/2026"},
        {"29/02/2027", Via::Enter, nullptr},
        {"31/11/2026", Via::Enter, nullptr},
        {"00/12/2026", Via::Enter, nullptr},
        {"31/11/2026", Via::AceptarDesdeLaCaja, nullptr},
        {"31-11-2026", Via::Pegada, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tecleado) + (c.via == Via::Enter ? " + Enter" : c.via == Via::Pegada ? " pasted + Enter" : " + Aceptar"));
        const QString tecleado = QString::fromLatin1(c.tecleado);
        const QStringList dichos = entrar(tecleado, c.via);
        const QString pagina = consola.ArchTemp, fechaAntes = consola.FechaReporte();
        const int cierresAntes = cierres();
        if (!c.dia) {
            if (c.via != Via::AceptarDesdeLaCaja) {
                // Said at once, and the box keeps what was typed to be mended.
                EXPECT_EQ(dichos, QStringList{QStringLiteral("La Fecha Ingresada no es válida!!!")});
                EXPECT_EQ(caja->text(), tecleado);
                EXPECT_EQ(QApplication::focusWidget(), caja);
                dialogos->mensajes.clear();
            }
            aceptar();
            EXPECT_EQ(dialogos->textosMostrados(), QStringList{QStringLiteral("Fecha incorrecta")});
            EXPECT_EQ(consola.ArchTemp, pagina);
            EXPECT_EQ(consola.FechaReporte(), fechaAntes);
            EXPECT_EQ(cierres(), cierresAntes);
            continue;
        }
        const QString dia = QString::fromLatin1(c.dia);
        EXPECT_TRUE(dichos.isEmpty()) << dichos.join('|').toStdString();
        if (c.via != Via::AceptarDesdeLaCaja) {
            EXPECT_EQ(caja->text(), dia);
        }
        aceptar();
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        // The box, the report's day and the day the commands act on.
        EXPECT_EQ(caja->text(), dia);
        EXPECT_EQ(consola.FechaReporte(), dia);
        ASSERT_TRUE(consola.InformeEnPantalla().has_value());
        EXPECT_EQ(consola.InformeEnPantalla()->fecha, dia);
        EXPECT_EQ(consola.FhRangoDesde, dia);
        EXPECT_EQ(consola.FhRangoHasta, dia);
        // The closing record is that day's, and no other was made.
        const QString iso = QDate::fromString(dia, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        EXPECT_EQ(cierres(QStringLiteral("IdCaja = '   1' AND FechaOperativa = '") + iso + QLatin1Char('\'')), 1);
        EXPECT_EQ(cierres(), cierresAntes);
        const Secciones s = secciones();
        EXPECT_EQ(s.mensual, enteras[dia].mensual);
        EXPECT_EQ(s.cancelados, enteras[dia].cancelados);
        EXPECT_EQ(s.diario, enteras[dia].diario);
    }
}

// A daily closing on a date typed with two digits closes that day and hands
// the transfer program the day in full.
TEST_F(ConsolaDemo, ADailyClosingOnADateTypedShortHandsTheTransferTheDayInFull) {
    PendarSustituto pendar;
    prueba::CentralPrueba central(QStringLiteral("L-123"), false);
    clave(QStringLiteral("CIERRE_CAJA_RANGO_FECHA"), QStringLiteral("SI"));
    Estado().gUsuario = QStringLiteral("CAJERO1");
    ComandosEnvio::EstablecerElegirImpresora([&](QPrinter&, QWidget*) { return false; });
    VentanaEnvioFalsa ventana;
    FrmDetalleCaja consola;
    consola.VentanaEnvio = &ventana;
    cargadaALaVista(consola);
    QLineEdit* caja = consola.TxtFields(0);
    caja->setFocus();
    QCoreApplication::processEvents();
    caja->selectAll();
    QTest::keyClicks(caja, QStringLiteral("12/12/26"));
    consola.CmdAceptar->click();
    EXPECT_EQ(caja->text(), QStringLiteral("12/12/2026"));
    ASSERT_EQ(consola.FechaReporte(), QStringLiteral("12/12/2026"));
    const QString incluidos = consola.Seleccion().ComprobantesIncluidos;
    ASSERT_FALSE(incluidos.isEmpty());
    dialogos->mensajes.clear();
    // No notes counted yet: Yes; the range: Yes; the transfer to box 1: Yes; the notice.
    dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes, vb::vbOK};
    consola.cmdCierre->click();
    const auto parametro = pendar.parametro();
    ASSERT_TRUE(parametro.has_value()) << dialogos->textosMostrados().join("\n|").toStdString();
    EXPECT_EQ(*parametro, QStringLiteral("@DESDECOMANDA1|1|12/12/2026|12/12/2026|") +
                              QString(incluidos).replace(QLatin1Char('|'), QLatin1Char('@')));
    EXPECT_EQ(cierres(QStringLiteral("IdCaja = '   1' AND FechaOperativa = '2026-12-12 00:00:00' AND FechaCierre IS NOT NULL")), 1);
    EXPECT_EQ(cierres(), 1);
    ComandosEnvio::EstablecerElegirImpresora({});
}

// The console opens maximised the first time; then it comes back as it was
// closed, maximised or at its normal place and size, start after start.
TEST_F(ConsolaDemo, TheConsoleComesBackAtTheSizeItWasClosedAt) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    clsFunciones::EstablecerUsuario(QStringLiteral("TAMANO_") + QUuid::createUuid().toString(QUuid::Id128));
    // One start as the program runs it: the load, the opening size, the
    // cashier's doing, and the close box.
    auto iniciar = [](const std::function<void(FrmDetalleCaja&)>& entretanto) {
        FrmDetalleCaja consola;
        consola.Cargar();
        consola.AplicarEstadoInicial();
        consola.show();
        QCoreApplication::processEvents();
        entretanto(consola);
        QCoreApplication::processEvents();
        consola.close();
    };
    auto maximizada = [](FrmDetalleCaja& c) {
        EXPECT_TRUE(c.isMaximized());
        EXPECT_EQ(c.size(), c.screen()->availableGeometry().size() - (c.frameGeometry().size() - c.size()));
    };
    const QRect normal(60, 80, 700, 460);
    iniciar(maximizada);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        iniciar(maximizada);
    }
    iniciar([&](FrmDetalleCaja& c) {
        c.showNormal();
        c.setGeometry(normal);
    });
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        iniciar([&](FrmDetalleCaja& c) {
            EXPECT_FALSE(c.isMaximized());
            EXPECT_EQ(c.geometry(), normal);
        });
    }
    iniciar([](FrmDetalleCaja& c) { c.showMaximized(); });
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        iniciar(maximizada);
    }
    // Un-maximised, it goes back to the normal size it had.
    iniciar([&](FrmDetalleCaja& c) {
        c.showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(c.geometry(), normal);
    });
}

// The window system's window of the console is made once the browser holds
// its page: the browser's drawing needs a window of its own kind, and a
// window made before it is made again when the browser shows, which under a
// window manager forgets the maximised state restored into the first one.
TEST_F(ConsolaDemo, TheConsolesWindowIsMadeOnceTheBrowserHoldsItsPageMaximisedOrNot) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    clsFunciones::EstablecerUsuario(QStringLiteral("VENTANA_") + QUuid::createUuid().toString(QUuid::Id128));
    struct Vigia : QObject {
        FrmDetalleCaja* consola = nullptr;
        QList<QUrl> paginas;  // the browser's page each time the window was made
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == consola && e->type() == QEvent::WinIdChange && consola->internalWinId())
                paginas << consola->WbExplorer->url();
            return false;
        }
    };
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        Vigia vigia;
        FrmDetalleCaja consola;
        vigia.consola = &consola;
        consola.installEventFilter(&vigia);
        consola.Cargar();
        consola.AplicarEstadoInicial();
        consola.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(consola.isMaximized());
        ASSERT_FALSE(vigia.paginas.isEmpty());
        EXPECT_FALSE(vigia.paginas.first().isEmpty());
        consola.close();
    }
}

// Every caption of the console reads whole, its status bar's panels among
// them: loaded before it has its size, as the program loads it, then shown
// at the classic size and on a whole 1366 x 768 screen.
TEST_F(ConsolaDemo, EveryCaptionOfTheConsoleReadsWhole) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    consola.show();
    for (QSize tamano : {twips::Tamano(15360, 9600), QSize(1366, 740)}) {
        SCOPED_TRACE(tamano.width());
        consola.resize(tamano);
        QCoreApplication::processEvents();
        EXPECT_EQ(prueba::TextosCortados(consola).join(" / ").toStdString(), "");
        EXPECT_EQ(consola.sbStatusBar->width(), consola.width());
        EXPECT_EQ(PanelBarraEstado(consola.sbStatusBar, QStringLiteral("USUARIO"))->text(), QStringLiteral("Uid: CAJERO1"));
    }
}

// ---- The report on a small day worked out by hand ------------------------------

// The day of the closing report's balance tests (13/12/2026): box 1 has
// cash 1000 + 500 + 220 - 130 - 100 = 1490 expected against 2000 counted,
// a cheque of 300 and a card of 200.
class ConsolaDiaChico : public ConsolaBase {
protected:
    ConsolaDiaChico() : ConsolaBase(false) {}
    void SetUp() override {
        ConsolaBase::SetUp();
        prueba::CargarDiaChico([this](const QString& sql) { ejecutar(sql); });
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('VERTODASCAJAS_CAJERO1', "
                                "'DATOS', 'SI')"));
        // The latest sale makes the day the operating date.
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, FECHA) VALUES "
                                "('TK  ', '0001', '00000001', 'X', '000100000001X', '2026-12-13 00:00:00')"));
        Estado().gUsuario = QStringLiteral("CAJERO1");
        abrirPrincipal();
    }


    // The report's sales detail holds one purchase link (FCC 0002 00000034 B).
    static void conEnlaceDeCompra(FrmDetalleCaja& consola) {
        consola.Informe().EstablecerSeccion(Seccion::DetalleVentas, [](ContextoInforme& ctx) {
            ctx.NumeroArc.Linea(QStringLiteral("<TABLE><TR><TD>") +
                                EnlacesInforme::AnclaOrigen(QStringLiteral("FCC "), QStringLiteral("000200000034B"),
                                                            QStringLiteral("FCC")) +
                                QStringLiteral("</TD></TR></TABLE>"));
        });
    }
    // A stand-in viewer registered by a test goes with the test's stack.
    struct OlvidarVisorDetalle {
        ~OlvidarVisorDetalle() {
            VisoresComprobante::RegistrarVisor(VisoresComprobante::TipoVisor::DetalleComprobante, nullptr);
        }
    };

    static QStringList fila(std::initializer_list<const char*> celdas) {
        QStringList r;
        for (const char* c : celdas) r << QString::fromUtf8(c);
        return r;
    }
};

TEST_F(ConsolaDiaChico, TheLoadShowsTheBalancesOfTheBoxWorkedOutByHand) {
    FrmDetalleCaja consola;
    consola.Cargar();
    EXPECT_EQ(consola.TxtFields(0)->text(), QStringLiteral("13/12/2026"));
    EXPECT_EQ(entradas(consola.CmbUsuarios),
              (QStringList{QStringLiteral("1    CAJA UNO"), QStringLiteral("2    CAJA DOS")}));
    EXPECT_EQ(consola.IdCierreActual(), 5);
    EXPECT_EQ(consola.BilletesRendidos, 2000);
    EXPECT_EQ(consola.EstadoReporte().UltimoReporte, consola.ArchTemp);
    EXPECT_TRUE(consola.ArchTemp.startsWith(consola.DirTemp));
    EXPECT_TRUE(QFile::exists(consola.DirTemp + QStringLiteral("Style_CtrlDIFF.css")));

    const QString pagina = leer(consola.ArchTemp);
    const QList<QStringList> filas = prueba::filasConsolidado(pagina);
    ASSERT_EQ(filas.size(), 4);
    EXPECT_EQ(filas[0], fila({"1", "1110101", "EFECTIVO", "1.000,00", "500,00", "220,00", "130,00", "100,00",
                              "1.490,00", "1", "1", "1.490,00"}));
    EXPECT_EQ(filas[1], fila({"1", "1110201", "CHEQUES EN CARTERA", "0,00", "300,00", "0,00", "0,00", "0,00",
                              "300,00", "1", "1", "300,00"}));
    EXPECT_EQ(filas[2], fila({"1", "1110301", "TARJETA VISA", "0,00", "200,00", "0,00", "0,00", "0,00", "200,00",
                              "1", "1", "200,00"}));
    EXPECT_EQ(filas[3], fila({"***", "***", "TOTAL", "1.000,00", "1.000,00", "220,00", "130,00", "100,00",
                              "1.990,00", "***", "***", "***"}));
    const prueba::DetalleEfectivo d = prueba::detalleEfectivo(pagina);
    EXPECT_EQ(d.importes.value(QStringLiteral("Total Billetes Rendidos")), 2000);
    EXPECT_EQ(d.diferencia, QStringLiteral("Diferencia (SOBRANTE DE CAJA)"));
    EXPECT_EQ(d.importeDiferencia, 510);
    EXPECT_TRUE(pagina.contains(QStringLiteral("SALDO DETALLADO DE CAJA")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableSubcaption> Caja: 1    CAJA UNO </TD>")));
    EXPECT_EQ(consola.LblEstado->text(), QStringLiteral("Abierto"));
    EXPECT_FALSE(consola.FrmCartel->isVisible());
}

TEST_F(ConsolaDiaChico, FondoFijoStoresTheFloatOfTheBoxOnScreenAndRebuildsTheReport) {
    FrmDetalleCaja consola;
    consola.Cargar();
    const QString antes = consola.ArchTemp;
    alAbrirse<FrmFondoFijo>([](FrmFondoFijo& v) {
        v.TxtImporte()->setText(QStringLiteral("1500"));
        v.ComandoAceptar();
    });
    consola.CmdFF->click();
    EXPECT_EQ(base.valor(QStringLiteral("SELECT CambioInicial FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).toDouble(), 1500);
    const prueba::DetalleEfectivo d = prueba::detalleEfectivo(leer(consola.ArchTemp));
    EXPECT_EQ(d.importes.value(QStringLiteral("Fondo Fijo Inicial")), 1500);
}

TEST_F(ConsolaDiaChico, ACancelledNoteCountStoresNothing) {
    FrmDetalleCaja consola;
    consola.Cargar();
    alAbrirse<FrmBilletes>([](FrmBilletes& v) { v.ComandoCancelar(); });
    consola.CmdBilletes->click();
    EXPECT_EQ(base.valor(QStringLiteral("SELECT TotalEfectivoInformado FROM V_MV_CIERRECAJA WHERE IdCierre = 5"))
                  .toDouble(),
              2000);
    EXPECT_EQ(consola.BilletesRendidos, 2000);
}

// The page in the real browser: a voucher link clicked on it is read back
// to its voucher (a sale or a purchase by its type) and handed to the
// viewers' hook, or, with none, the console says so; the page stays where it
// is.
TEST_F(ConsolaDiaChico, AVoucherLinkClickedOnThePageIsHandedToTheConsole) {
    // The user's stored option ticks the sales detail.
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('CIERECAJA_CAJERO1_DETALLE', "
                            "'DATOS', '1')"));
    FrmDetalleCaja consola;
    consola.Informe().EstablecerSeccion(Seccion::DetalleVentas, [](ContextoInforme& ctx) {
        ctx.NumeroArc.Linea(QStringLiteral("<TABLE><TR><TD>") +
                            EnlacesInforme::AnclaOrigen(QStringLiteral("CB  "), QStringLiteral("000100000002X"),
                                                        QStringLiteral("CB")) +
                            QStringLiteral("</TD><TD>") +
                            EnlacesInforme::AnclaOrigen(QStringLiteral("FC  "), QStringLiteral("000100000012A"),
                                                        QStringLiteral("FC")) +
                            QStringLiteral("</TD><TD>") +
                            EnlacesInforme::AnclaOrigen(QStringLiteral("fcc"), QStringLiteral("000200000034B"),
                                                        QStringLiteral("FCC")) +
                            QStringLiteral("</TD></TR></TABLE>"));
    });
    QList<EnlacesInforme::Enlace> abiertos;
    consola.AlAbrirEnlace = [&](const EnlacesInforme::Enlace& e) { abiertos << e; };
    ASSERT_TRUE(mostrarInforme(consola)) << "the report page did not load in the browser";

    // The report's own tables carry links too: each one is picked by its key.
    auto pulsar = [&](const char* clave) {
        consola.WbExplorer->page()->runJavaScript(
            QStringLiteral("document.querySelector('a[href*=\"%1\"]').click();").arg(QLatin1String(clave)),
            QWebEngineScript::ApplicationWorld);
    };
    pulsar("_CpteOrigen_000100000002X");
    auto* paginaWeb = qobject_cast<PaginaConsola*>(consola.WbExplorer->page());
    ASSERT_NE(paginaWeb, nullptr);
    ASSERT_TRUE(esperarHasta(paginaWeb, &PaginaConsola::EnlacePulsado, [&] { return !abiertos.isEmpty(); }))
        << "the link click never reached the console";
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(abiertos[0].tipo, EnlacesInforme::TipoEnlace::Origen);
    EXPECT_EQ(abiertos[0].clave.tc, QStringLiteral("CB"));
    EXPECT_EQ(abiertos[0].clave.IdComprobante(), QStringLiteral("000100000002X"));
    ASSERT_TRUE(consola.UltimoEnlace.has_value());
    EXPECT_EQ(consola.UltimoEnlace->clave, abiertos[0].clave);

    // A sale and a purchase reach the hook with their parts.
    pulsar("_TCorigen_FC_");
    ASSERT_TRUE(esperarHasta(paginaWeb, &PaginaConsola::EnlacePulsado, [&] { return abiertos.size() == 2; }));
    pulsar("_TCorigen_fcc_");
    ASSERT_TRUE(esperarHasta(paginaWeb, &PaginaConsola::EnlacePulsado, [&] { return abiertos.size() == 3; }));
    const struct {
        const char *tc, *sucursal, *numero, *letra;
        bool compra;
    } esperados[] = {{"FC", "0001", "00000012", "A", false}, {"fcc", "0002", "00000034", "B", true}};
    for (int i = 0; i < 2; ++i) {
        const EnlacesInforme::ClaveComprobante& c = abiertos[i + 1].clave;
        EXPECT_EQ(QStringList({c.tc, c.sucursal, c.numero, c.letra}).join(QLatin1Char(' ')).toStdString(),
                  QStringLiteral("%1 %2 %3 %4")
                      .arg(QLatin1String(esperados[i].tc), QLatin1String(esperados[i].sucursal),
                           QLatin1String(esperados[i].numero), QLatin1String(esperados[i].letra))
                      .toStdString());
        EXPECT_EQ(EnlacesInforme::EsCompra(c.tc), esperados[i].compra) << esperados[i].tc;
    }

    // No viewer hooked in: the click says so.
    consola.AlAbrirEnlace = nullptr;
    dialogos->mensajes.clear();
    pulsar("_TCorigen_FC_");
    ASSERT_TRUE(esperarHasta(paginaWeb, &PaginaConsola::EnlacePulsado, [&] { return !dialogos->mensajes.isEmpty(); }));
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("Esta función todavía no está disponible."));
    // Let any navigation the clicks might have started settle: none did.
    QEventLoop resto;
    QTimer::singleShot(0, &resto, &QEventLoop::quit);
    resto.exec();
    EXPECT_EQ(consola.WbExplorer->url(), QUrl::fromLocalFile(consola.ArchTemp));
    consola.hide();
}

// The console's own handler, through the program's opener: a purchase of
// the report opens in the voucher viewer (a stand-in here) with its key and
// EsVenta False, modally, once the browser is done with the click (the
// refused click runs a load of its own: a page asked for while it runs can
// be lost with it); the browser left the report meanwhile, and the report
// page is shown again once the viewer closes. With no viewer, the link says
// it is not available yet.
TEST_F(ConsolaDiaChico, AReportLinkOpensTheVoucherViewerModallyAndTheReportComesBack) {
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('CIERECAJA_CAJERO1_DETALLE', "
                            "'DATOS', '1')"));
    FrmDetalleCaja consola;
    conEnlaceDeCompra(consola);
    struct VisorSustituto : VisoresComprobante::IVisorComprobante {
        FrmDetalleCaja* consola = nullptr;
        QStringList pasos;
        void Mostrar(const EnlacesInforme::ClaveComprobante& c, bool EsVenta) override {
            pasos << QStringLiteral("Mostrar %1 %2 %3 %4 %5").arg(c.tc, c.sucursal, c.numero, c.letra).arg(EsVenta);
        }
        void MostrarVentana(bool modal) override {
            pasos << QStringLiteral("ventana %1 navegador libre %2")
                         .arg(modal)
                         .arg(!consola->WbExplorer->page()->isLoading());
            // The browser leaves the report while the viewer is up; the user
            // then closes the viewer.
            consola->WbExplorer->setUrl(QUrl(QStringLiteral("about:blank")));
            QDialog visor(consola);
            QTimer::singleShot(0, &visor, &QDialog::accept);
            visor.exec();
            pasos << QStringLiteral("cerrado");
        }
    } visor;
    visor.consola = &consola;
    VisoresComprobante::EstablecerAbridor(nullptr);
    VisoresComprobante::RegistrarVisor(VisoresComprobante::TipoVisor::DetalleComprobante, [&] { return &visor; });
    // The stand-in lives on this stack: no later test may reach it.
    OlvidarVisorDetalle olvidar;
    ASSERT_TRUE(mostrarInforme(consola)) << "the report page did not load in the browser";

    const QUrl pagina = QUrl::fromLocalFile(consola.ArchTemp);
    bool devuelta = false;
    QStringList cargas;
    // The watches read locals declared after the console: they go first.
    QObject vigia;
    QObject::connect(consola.WbExplorer, &QWebEngineView::loadFinished, &vigia, [&](bool ok) {
        cargas << QStringLiteral("%1 %2 %3").arg(ok).arg(visor.pasos.size()).arg(consola.WbExplorer->url().toString());
        if (ok && visor.pasos.contains(QStringLiteral("cerrado")) && consola.WbExplorer->url() == pagina)
            devuelta = true;
    });
    QObject::connect(consola.WbExplorer, &QWebEngineView::loadStarted, &vigia, [&] {
        cargas << QStringLiteral("start %1").arg(consola.WbExplorer->url().toString());
    });
    QObject::connect(consola.WbExplorer->page(), &QWebEnginePage::loadingChanged, &vigia, [&](const QWebEngineLoadingInfo& i) {
        cargas << QStringLiteral("estado %1 error %2 %3").arg(int(i.status())).arg(i.errorCode()).arg(i.url().toString());
    });
    auto pulsar = [&] {
        consola.WbExplorer->page()->runJavaScript(QStringLiteral("document.querySelector('a[href*=\"_TCorigen_FCC_\"]').click();"),
                                                  QWebEngineScript::ApplicationWorld);
    };
    pulsar();
    ASSERT_TRUE(esperarHasta(consola.WbExplorer, &QWebEngineView::loadFinished, [&] { return devuelta; }))
        << visor.pasos.join(QLatin1Char(',')).toStdString() << " | " << cargas.join(" / ").toStdString() << " | "
        << consola.WbExplorer->url().toString().toStdString();
    EXPECT_EQ(visor.pasos, (QStringList{QStringLiteral("Mostrar FCC 0002 00000034 B 0"),
                                        QStringLiteral("ventana 1 navegador libre 1"), QStringLiteral("cerrado")}));
    QString html;
    QEventLoop leida;
    consola.WbExplorer->page()->toHtml([&](const QString& h) {
        html = h;
        leida.quit();
    });
    QTimer::singleShot(30000, &leida, &QEventLoop::quit);
    leida.exec();
    EXPECT_TRUE(html.contains(QStringLiteral("_TCorigen_FCC_CpteOrigen_000200000034B")));

    // The report's load back cut short, as what is left of the refused click
    // cuts it on a busy machine: the console asks for the page again.
    visor.pasos.clear();
    cargas.clear();
    devuelta = false;
    bool cortada = false;
    QObject corte;
    QObject::connect(consola.WbExplorer, &QWebEngineView::loadStarted, &corte, [&] {
        if (cortada || !visor.pasos.contains(QStringLiteral("cerrado")) || consola.WbExplorer->url() != pagina) return;
        cortada = true;
        consola.WbExplorer->page()->triggerAction(QWebEnginePage::Stop);
    });
    pulsar();
    ASSERT_TRUE(esperarHasta(consola.WbExplorer, &QWebEngineView::loadFinished, [&] { return devuelta; }))
        << visor.pasos.join(QLatin1Char(',')).toStdString() << " | " << cargas.join(" / ").toStdString() << " | "
        << consola.WbExplorer->url().toString().toStdString();
    EXPECT_TRUE(cortada);

    // No viewer: the program's opener says so and the page stays.
    VisoresComprobante::RegistrarVisor(VisoresComprobante::TipoVisor::DetalleComprobante, nullptr);
    visor.pasos.clear();
    dialogos->mensajes.clear();
    pulsar();
    auto* paginaWeb = qobject_cast<PaginaConsola*>(consola.WbExplorer->page());
    ASSERT_NE(paginaWeb, nullptr);
    ASSERT_TRUE(esperarHasta(paginaWeb, &PaginaConsola::EnlacePulsado, [&] { return !dialogos->mensajes.isEmpty(); }));
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("Esta función todavía no está disponible."));
    EXPECT_TRUE(visor.pasos.isEmpty());
    consola.hide();
}

// Two clicks in a row on a report link, made with the mouse as a cashier
// makes them: a double click; a second click that reaches the page as the
// viewer opens; one made as the viewer is closed, the report still on its
// way back; and the same once the viewer, waiting for its own blank page,
// took the browser off the report. A link is taken with the report at rest
// only: the second click of each pair is part of the first (its viewer is
// opening, open, or the report is coming back), so one viewer opens, never
// two at once, and the report always comes back whole.
TEST_F(ConsolaDiaChico, TwoReportLinkClicksInARowOpenOneViewerAndTheReportComesBack) {
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('CIERECAJA_CAJERO1_DETALLE', "
                            "'DATOS', '1')"));
    enum class Segundo { EnElMismoGesto, AlAbrirElVisor, AlCerrarElVisor };
    const struct Caso {
        const char* nombre;
        Segundo segundo;
        bool dejaElInforme;  // the viewer takes the browser off the report and waits for its blank page
    } casos[] = {
        {"doble clic", Segundo::EnElMismoGesto, true},
        {"clic al abrirse el visor", Segundo::AlAbrirElVisor, true},
        {"clic al cerrar el visor", Segundo::AlCerrarElVisor, false},
        {"clic al cerrar el visor que dejó el informe", Segundo::AlCerrarElVisor, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        FrmDetalleCaja consola;
        conEnlaceDeCompra(consola);
        // The link as the cashier clicks it: the mouse on its middle, through
        // the window system.
        QPoint enlace;
        auto pulsar = [&](int veces) {
            const QPoint enVentana = consola.WbExplorer->mapTo(consola.window(), enlace);
            for (int i = 0; i < veces; ++i)
                QTest::mouseClick(consola.window()->windowHandle(), Qt::LeftButton, {}, enVentana);
        };
        struct VisorSustituto : VisoresComprobante::IVisorComprobante {
            FrmDetalleCaja* consola = nullptr;
            const Caso* caso = nullptr;
            std::function<void(int)> pulsar;
            QStringList pasos;
            int abiertos = 0, abiertosALaVez = 0, maximoALaVez = 0;
            void Mostrar(const EnlacesInforme::ClaveComprobante& c, bool) override {
                pasos << QStringLiteral("Mostrar %1").arg(c.tc);
            }
            void MostrarVentana(bool modal) override {
                ++abiertos;
                maximoALaVez = std::max(maximoALaVez, ++abiertosALaVez);
                pasos << QStringLiteral("ventana %1").arg(modal);
                if (caso->segundo == Segundo::AlAbrirElVisor && abiertos == 1) pulsar(1);
                QDialog visor(consola);
                if (caso->dejaElInforme) {
                    // The cashier closes the viewer once the browser is done
                    // with its blank page (or with the click that cut it;
                    // the limit only keeps a lost page from hanging).
                    QWebEnginePage* navegador = consola->WbExplorer->page();
                    QObject::connect(navegador, &QWebEnginePage::loadingChanged, &visor,
                                     [&, navegador](const QWebEngineLoadingInfo& i) {
                                         if (i.status() != QWebEngineLoadingInfo::LoadStartedStatus &&
                                             !navegador->isLoading())
                                             visor.accept();
                                     });
                    consola->WbExplorer->setUrl(QUrl(QStringLiteral("about:blank")));
                    QTimer::singleShot(30000, &visor, &QDialog::reject);
                } else {
                    QTimer::singleShot(0, &visor, &QDialog::accept);
                }
                visor.exec();
                pasos << QStringLiteral("cerrado");
                --abiertosALaVez;
                if (caso->segundo == Segundo::AlCerrarElVisor && abiertos == 1) pulsar(1);
            }
        } visor;
        visor.consola = &consola;
        visor.caso = &caso;
        visor.pulsar = pulsar;
        VisoresComprobante::EstablecerAbridor(nullptr);
        VisoresComprobante::RegistrarVisor(VisoresComprobante::TipoVisor::DetalleComprobante, [&] { return &visor; });
        OlvidarVisorDetalle olvidar;
        ASSERT_TRUE(mostrarInforme(consola)) << "the report page did not load in the browser";
        {
            QEventLoop medido;
            consola.WbExplorer->page()->runJavaScript(
                QStringLiteral("(function(){var a=document.querySelector('a[href*=\"_TCorigen_FCC_\"]');"
                               "a.scrollIntoView({block:'center'});var r=a.getBoundingClientRect();"
                               "return [r.left+r.width/2,r.top+r.height/2];})()"),
                QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
                    const QVariantList xy = v.toList();
                    if (xy.size() == 2) enlace = QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble()));
                    medido.quit();
                });
            medido.exec();
        }
        ASSERT_FALSE(enlace.isNull());

        auto* paginaWeb = qobject_cast<PaginaConsola*>(consola.WbExplorer->page());
        ASSERT_NE(paginaWeb, nullptr);
        const QUrl pagina = QUrl::fromLocalFile(consola.ArchTemp);
        QStringList cargas;
        int descartados = 0;
        bool enElInforme = true;  // the browser's last load was the report's, whole
        QObject vigia;
        QObject::connect(paginaWeb, &PaginaConsola::EnlaceDescartado, &vigia, [&] { ++descartados; });
        QObject::connect(paginaWeb, &QWebEnginePage::loadingChanged, &vigia, [&](const QWebEngineLoadingInfo& i) {
            enElInforme = i.status() == QWebEngineLoadingInfo::LoadSucceededStatus && i.url() == pagina;
            cargas << QStringLiteral("%1/%2 %3 [%4]")
                          .arg(int(i.status()))
                          .arg(i.errorCode())
                          .arg(i.url().fileName().isEmpty() ? i.url().toString() : i.url().fileName())
                          .arg(visor.pasos.join(QLatin1Char(',')));
        });
        // Back: the viewer has been and gone and the browser rests on the
        // report, loaded. (Whether the second click becomes a click on the
        // link at all is the browser's race with the page it is leaving: a
        // click it keeps is refused, one it drops is nothing.)
        auto devuelta = [&] {
            return visor.abiertos >= 1 && visor.abiertosALaVez == 0 && enElInforme && !paginaWeb->isLoading();
        };
        pulsar(caso.segundo == Segundo::EnElMismoGesto ? 2 : 1);
        auto relato = [&] {
            return (visor.pasos.join(QLatin1Char(',')) + QStringLiteral(" | descartados %1 | ").arg(descartados) +
                    cargas.join(QStringLiteral(" / ")) + QStringLiteral(" | ") + consola.WbExplorer->url().toString())
                .toStdString();
        };
        ASSERT_TRUE(esperarHasta(paginaWeb, &QWebEnginePage::loadingChanged, devuelta)) << relato();
        // The page's text comes after anything the browser had to say
        // before it: a click still on its way is in by then.
        QString html;
        QEventLoop leida;
        consola.WbExplorer->page()->toHtml([&](const QString& h) {
            html = h;
            leida.quit();
        });
        leida.exec();
        EXPECT_TRUE(html.contains(QStringLiteral("_TCorigen_FCC_CpteOrigen_000200000034B"))) << relato();
        EXPECT_EQ(visor.abiertos, 1) << relato();
        EXPECT_EQ(visor.maximoALaVez, 1) << relato();
        EXPECT_TRUE(enElInforme && !paginaWeb->isLoading()) << relato();
        consola.hide();
    }
}
}  // namespace


namespace {

// ---- "&Imprimir" and "Mensaje" on the small day's report ----------------------------------

QString textoPdf(const QString& ruta) { return prueba::TextoPdf(ruta); }

TEST_F(ConsolaDiaChico, ImprimirPrintsTheReportOnScreenAndACancelledDialogPrintsNothing) {
    FrmDetalleCaja consola;
    ASSERT_TRUE(mostrarInforme(consola)) << "the report page did not load in the browser";

    const QString pdf = temp.ruta(QStringLiteral("informe.pdf"));
    bool aceptar = false;
    ComandosEnvio::EstablecerElegirImpresora([&](QPrinter& impresora, QWidget*) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(pdf);
        return aceptar;
    });
    dialogos->mensajes.clear();
    consola.CmdImprimir->click();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());

    aceptar = true;
    consola.CmdImprimir->click();
    ComandosEnvio::EstablecerElegirImpresora({});
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("EFECTIVO"))) << QFileInfo(pdf).size() << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CHEQUES EN CARTERA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.490,00")));
}

TEST_F(ConsolaDiaChico, MensajeFillsTheSendWindowWithTheReportItsSheetSenderAndRecipients) {
    struct Caso {
        const char* correoUsuario;  // nullptr: null in the table
        const char* emailDe;
        const char* bist;
        const char* cierreCajaEmail;
        const char* de;
        const char* para;
    };
    const Caso casos[] = {
        {"cajero@demo.test", "tienda@demo.test", " ", "jefe@demo.test", "cajero@demo.test", "jefe@demo.test"},
        {nullptr, " tienda@demo.test ", " caja@demo.test ", "jefe@demo.test", "tienda@demo.test", "caja@demo.test"},
        {"  ", "", "", "", "", ""},
    };
    FrmDetalleCaja consola;
    consola.Cargar();
    ASSERT_FALSE(consola.PaginaMostrada.isEmpty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.de);
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('email_de', 'BIST_EMAIL_CAJAS', "
                                "'CierreCajaEmail')"));
        clave(QStringLiteral("email_de"), QString::fromLatin1(c.emailDe));
        clave(QStringLiteral("BIST_EMAIL_CAJAS"), QString::fromLatin1(c.bist));
        clave(QStringLiteral("CierreCajaEmail"), QString::fromLatin1(c.cierreCajaEmail));
        ejecutar(QStringLiteral("DELETE FROM TA_USUARIOS WHERE NOMBRE = 'CAJERO1'"));
        ejecutar(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, email_usuario) VALUES ('CAJERO1', %1)")
                     .arg(c.correoUsuario ? QStringLiteral("'%1'").arg(QLatin1String(c.correoUsuario))
                                          : QStringLiteral("NULL")));
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;

        VentanaEnvioFalsa ventana;
        VentanaEnvioFalsa* ultima = &ventana;
        consola.VentanaEnvio = ultima;
        consola.CmdMail->click();
        EXPECT_TRUE(ultima->mostrada);
        EXPECT_TRUE(ultima->mostrarAntes);
        EXPECT_EQ(ultima->archivoWeb, consola.ArchTemp);
        EXPECT_EQ(ultima->de, QString::fromLatin1(c.de));
        EXPECT_EQ(ultima->para, QString::fromLatin1(c.para));
        EXPECT_EQ(ultima->asunto, QStringLiteral("Cierre de Caja - Fecha Operativa: ") + consola.FechaReporte());
        EXPECT_EQ(ultima->adjuntos, consola.ArchTemp + QStringLiteral(";") + consola.ArchivoCSS);
        EXPECT_TRUE(ultima->adjuntos.endsWith(QStringLiteral("Style_CtrlDIFF.css")));
        // The page, each line closed by CR LF.
        const QString pagina = leer(consola.ArchTemp);
        EXPECT_TRUE(ultima->mensaje.endsWith(QStringLiteral("\r\n")));
        EXPECT_EQ(QString(ultima->mensaje).remove(QLatin1Char('\r')), QString(pagina).remove(QLatin1Char('\r')) +
                                                                           (pagina.endsWith('\n') ? "" : "\n"));
    }
    EXPECT_FALSE(consola.FechaReporte().isEmpty());
}

TEST_F(ConsolaDiaChico, TheFirstWhatsAppNumberTypedIsKeptAndNeverOverwritten) {
    FrmDetalleCaja consola;
    consola.Cargar();
    VentanaEnvioFalsa ventana;
    consola.VentanaEnvio = &ventana;
    QString& escribir = ventana.escrito;
    const QString sqlNumero = QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CIERRECAJAWHATSAPP'");
    escribir = QStringLiteral("   ");
    consola.CmdMail->click();
    EXPECT_EQ(base.contar(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE = 'CIERRECAJAWHATSAPP'")), 0);
    escribir = QStringLiteral(" 5491155551234 ");
    consola.CmdMail->click();
    EXPECT_EQ(base.valor(sqlNumero).toString(), QStringLiteral("5491155551234"));
    escribir = QStringLiteral("5491100000000");
    consola.CmdMail->click();
    EXPECT_EQ(ventana.etiquetaWhatsapp, QStringLiteral("5491155551234"));
    EXPECT_EQ(base.valor(sqlNumero).toString(), QStringLiteral("5491155551234"));
    EXPECT_EQ(base.contar(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE = 'CIERRECAJAWHATSAPP'")), 1);
}

// "Mensaje" with a recipient list of 152 characters: "Para" holds it whole,
// typing does not lengthen it, every recipient receives the report, and the
// log keeps the list and the subject the mail carried.
TEST_F(ConsolaDiaChico, MensajeMailsAListOver150CharactersToEveryRecipientWhole) {
    const QString lista = kDireccionesCierre.join(QLatin1Char(';'));
    ASSERT_EQ(lista.size(), 152);
    prueba::ServidorSMTP servidor(false);
    correoLocal(servidor.puerto(), lista);
    FrmEnviar::DestruirInstancia();
    FrmDetalleCaja consola;
    consola.Cargar();
    EnvioAlMostrarse envio;
    consola.CmdMail->click();
    envio.vigia.stop();
    FrmEnviar::DestruirInstancia();
    EXPECT_EQ(envio.para, lista);
    EXPECT_EQ(envio.paraTecleado, lista);
    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_EQ(recibidos[0]["rcpt_tos"].toArray(), QJsonArray::fromStringList(kDireccionesCierre));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT Para FROM V_MA_EMAILMOV ORDER BY IdEmailMov DESC")).toString(), lista);
    EXPECT_EQ(base.valor(QStringLiteral("SELECT Asunto FROM V_MA_EMAILMOV ORDER BY IdEmailMov DESC")).toString(),
              recibidos[0]["subject"].toString());
    EXPECT_EQ(recibidos[0]["subject"].toString(), QStringLiteral("Cierre de caja - fecha operativa: ") + consola.FechaReporte());
}

TEST_F(ConsolaDiaChico, MensajeBeforeAnyReportOpensNoWindow) {
    VentanaEnvioFalsa v;
    clave(QStringLiteral("BIST_EMAIL_CAJAS"), QStringLiteral("caja@demo.test"));
    ComandosEnvio::Mensaje(v, QString(), QString(), QStringLiteral("13/12/2026"));
    EXPECT_FALSE(v.mostrada);
    EXPECT_TRUE(v.asunto.isEmpty());
    EXPECT_TRUE(v.adjuntos.isEmpty());
}

TEST_F(ConsolaDiaChico, MensajeFillsTheSharedSendWindowAndShowsTheReportInItsBrowser) {
    clave(QStringLiteral("BIST_EMAIL_CAJAS"), QStringLiteral("caja@demo.test"));
    clave(QStringLiteral("email_de"), QStringLiteral("tienda@demo.test"));
    FrmDetalleCaja consola;
    consola.Cargar();
    QString de, para, asunto, adjuntos, mensaje;
    bool mensajeOculto = false, navegadorEnSuLugar = false;
    // Reads the window once it shows, then closes it.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        FrmEnviar& f = FrmEnviar::Instancia();
        if (!f.isVisible()) return;
        vigia.stop();
        FrmEnviar::Controles& c = f.C();
        de = c.TxtFields[0]->text();
        para = c.TxtFields[1]->text();
        asunto = c.TxtFields[2]->text();
        adjuntos = f.archAdjunto;
        mensaje = f.TextoMensaje();
        mensajeOculto = c.Mensaje->isHidden();
        navegadorEnSuLugar = c.WebBrowser1->y() == c.Mensaje->y();
        c.txtParaWhatsapp->setText(QStringLiteral("5491155551234"));
        f.cmdExit_Click();
    });
    vigia.start(20);
    consola.CmdMail->click();
    FrmEnviar::DestruirInstancia();
    EXPECT_EQ(de, QStringLiteral("tienda@demo.test"));
    EXPECT_EQ(para, QStringLiteral("caja@demo.test"));
    EXPECT_EQ(asunto, QStringLiteral("Cierre de Caja - Fecha Operativa: ") + consola.FechaReporte());
    EXPECT_EQ(adjuntos, consola.ArchTemp + QStringLiteral(";") + consola.ArchivoCSS);
    EXPECT_TRUE(mensaje.contains(QStringLiteral("EFECTIVO")));
    EXPECT_TRUE(mensajeOculto);
    EXPECT_TRUE(navegadorEnSuLugar);
    EXPECT_EQ(base.valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CIERRECAJAWHATSAPP'"))
                  .toString(),
              QStringLiteral("5491155551234"));
}

// From the console: the send window opened for box 1 and, once the console
// switched to box 2, opened again previews exactly the page it attaches each
// time, whether it was left with Escape (it stays loaded) or with "Cerrar"
// (it unloads, and the next opening loads it again). Both reports are made
// in the same second, so the second one rewrites the file the first one was
// previewed from.
TEST_F(ConsolaDemo, TheSendWindowPreviewsThePageItAttachesAfterTheConsoleSwitchesBoxes) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    RelojFijo reloj{QDateTime(QDate(2026, 12, 12), QTime(20, 0, 5))};
    struct Salida {
        const char* nombre;
        std::function<void(FrmEnviar&)> salir;
    };
    const Salida salidas[] = {
        {"Escape", [](FrmEnviar& v) { QTest::keyClick(&v, Qt::Key_Escape); }},
        {"Cerrar", [](FrmEnviar& v) { v.cmdExit_Click(); }},
    };
    for (const Salida& salida : salidas) {
        SCOPED_TRACE(salida.nombre);
        FrmDetalleCaja consola;
        consola.Cargar();
        FrmEnviar& ventana = FrmEnviar::Instancia();
        auto* vista = ventana.findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
        ASSERT_NE(vista, nullptr);
        struct Envio {
            QString vista, adjunto, texto;
        };
        // Opens the window from the console, reads what it shows once a page
        // has loaded while it is up, and leaves it.
        const auto enviar = [&] {
            Envio r;
            bool leida = false;
            const auto c = QObject::connect(vista, &QWebEngineView::loadFinished, &ventana, [&](bool ok) {
                if (!ok || !ventana.isVisible()) return;
                vista->page()->toPlainText([&](const QString& texto) {
                    if (leida || !ventana.isVisible()) return;
                    leida = true;
                    r = {vista->url().toLocalFile(), ventana.archAdjunto.section(QLatin1Char(';'), 0, 0), texto};
                    salida.salir(ventana);
                });
            });
            // A page that never loads does not leave the window open.
            QTimer::singleShot(30000, &ventana, [&] {
                if (ventana.isVisible()) ventana.cmdExit_Click();
            });
            consola.CmdMail->click();
            QObject::disconnect(c);
            return r;
        };
        const QRegularExpression caja1(QStringLiteral("Caja:\\s*1\\s+CAJA 1")),
            caja2(QStringLiteral("Caja:\\s*2\\s+CAJA 2"));

        // The console opens on the box it was last left on.
        const auto elegirCaja = [&](const QString& caja) {
            const int i = consola.CmbUsuarios->findText(caja, Qt::MatchStartsWith);
            ASSERT_GE(i, 0);
            consola.CmbUsuarios->setCurrentIndex(i);
            consola.CmdAceptar->click();
            ASSERT_EQ(consola.CajaReporte(), caja.rightJustified(4));
        };
        elegirCaja(QStringLiteral("1"));
        const Envio una = enviar();
        const QString archivoUna = consola.ArchTemp;
        EXPECT_FALSE(ventana.isVisible());
        elegirCaja(QStringLiteral("2"));
        const Envio otra = enviar();
        FrmEnviar::DestruirInstancia();

        EXPECT_EQ(una.vista, archivoUna);
        EXPECT_EQ(una.adjunto, archivoUna);
        EXPECT_TRUE(una.texto.contains(caja1)) << una.texto.left(400).toStdString();
        EXPECT_EQ(otra.vista, consola.ArchTemp);
        EXPECT_EQ(otra.adjunto, consola.ArchTemp);
        EXPECT_TRUE(otra.texto.contains(caja2)) << otra.texto.left(400).toStdString();
        EXPECT_FALSE(otra.texto.contains(caja1));
        EXPECT_TRUE(leer(otra.adjunto).contains(QStringLiteral("Caja: 2    CAJA 2")));
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    }
}

}  // namespace

namespace {

// ---- The report's paper on a larger day ------------------------------------------

// The demo shop's day with 200 vouchers over its three boxes, and the cashier
// with the report's seven sections ticked: box 1's report runs over more
// than a dozen A4 sheets, the daily and the monthly detail over several.
class ConsolaDiaGrande : public ConsolaBase {
protected:
    ConsolaDiaGrande() : ConsolaBase(false) {}
    void SetUp() override {
        ConsolaBase::SetUp();
        DatosDemo::Opciones o;
        o.comprobantes = 200;
        ASSERT_TRUE(DatosDemo::Cargar(base.cn(), o)) << base.cn().UltimoError().descripcion.toStdString();
        for (const char* seccion : {"_BANDAHORARIA", "_RUBRO", "_DETALLEVENTAS", "_DETALLE", "_COBRANZAS", "_DIARIO",
                                    "_MENSUAL"})
            clave(QStringLiteral("CIERECAJA_CAJERO1") + QLatin1String(seccion), QStringLiteral("1"));
        Estado().gUsuario = QStringLiteral("CAJERO1");
        abrirPrincipal();
    }
};

// "&Imprimir" to a PDF file on A4: no table row is cut by a page break. The
// rows whose cells wrap (an article over two lines, a "$" over its figure)
// were split, a row's date on one sheet and its voucher on the next, the
// monthly detail's "TOTAL $ $ $ $ $" on one sheet and its figures on the
// next. Read in the order the browser drew them, every row of the daily and
// monthly details has its first cell (the date) on the sheet of its last (the
// voucher), and every TOTAL its figures.
TEST_F(ConsolaDiaGrande, OnA4NoRowOfTheReportIsCutByAPageBreak) {
    FrmDetalleCaja consola;
    ASSERT_TRUE(mostrarInforme(consola));
    const QString pdf = temp.ruta(QStringLiteral("informe.pdf"));
    imprimirAArchivo(consola, pdf);
    const prueba::DocumentoPdf documento = prueba::LeerPdf(pdf, true);
    ASSERT_FALSE(documento.hojas.isEmpty());
    EXPECT_NEAR(documento.hojas[0].width(), QPageSize(QPageSize::A4).sizePoints().width(), 1);
    const QList<prueba::PalabraPdf>& w = documento.palabras;
    const auto hojaDe = [&](const QString& texto, bool ultima) {
        int hoja = -1;
        for (const prueba::PalabraPdf& p : w)
            if (p.texto == texto && (ultima || hoja < 0)) hoja = p.hoja;
        return hoja;
    };
    // The monthly detail (the report's last section) starts a sheet or more
    // before its TOTAL: page breaks fall inside it.
    const int mensual = hojaDe(QStringLiteral("Mensual"), false);
    ASSERT_GE(mensual, 0);
    ASSERT_LT(mensual, hojaDe(QStringLiteral("TOTAL"), true));

    static const QRegularExpression fecha(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")),
        comprobante(QStringLiteral("-\\d{12}[A-Z]$")), importe(QStringLiteral("^-?[\\d.]+,\\d\\d$"));
    QStringList cortadas;
    int filas = 0, totales = 0;
    int inicioFila = -1;
    for (int i = 0; i < w.size(); ++i) {
        if (fecha.match(w[i].texto).hasMatch()) inicioFila = i;
        if (comprobante.match(w[i].texto).hasMatch() && inicioFila >= 0) {
            ++filas;
            if (w[inicioFila].hoja != w[i].hoja)
                cortadas << QStringLiteral("%1 ... %2: sheets %3 and %4")
                                .arg(w[inicioFila].texto, w[i].texto)
                                .arg(w[inicioFila].hoja + 1)
                                .arg(w[i].hoja + 1);
        }
        if (w[i].texto != QLatin1String("TOTAL")) continue;
        ++totales;
        for (int j = i + 1; j < w.size() && (w[j].texto == QLatin1String("$") || importe.match(w[j].texto).hasMatch());
             ++j)
            if (w[j].hoja != w[i].hoja) {
                cortadas << QStringLiteral("TOTAL ... %1: sheets %2 and %3")
                                .arg(w[j].texto)
                                .arg(w[i].hoja + 1)
                                .arg(w[j].hoja + 1);
                break;
            }
    }
    EXPECT_GT(filas, 100);
    EXPECT_GT(totales, 2);
    EXPECT_EQ(cortadas.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    consola.hide();
}

}  // namespace

// ---- The hand-over selection's roads, through the frame's buttons ----------------------

#include "RendicionCaja.h"
#include "VistaComprobantesIncluidos.h"
#include "clsReporte.h"

namespace {

// What the cashier does in "Seleccionar comprobantes" before the hand-over
// and the daily closing.
enum class Paso { Abrir, DesmarcarUno, BuscarNada, BuscarOtro, Desmarcar, Marcar, Aceptar, Cancelar };
struct CaminoSeleccion {
    const char* nombre;
    QList<Paso> pasos;
    enum { Todos, TodosMenosUno, Ninguno } quedan;
};

class SeleccionConsola : public ConsolaDemo, public ::testing::WithParamInterface<CaminoSeleccion> {
protected:
    // The keys kept by each voucher of the demo's box 1 up to the day, by
    // account: what the closing must store for those keys.
    QStringList saldosDe(const QStringList& claves) {
        if (claves.isEmpty()) return {};
        QStringList literales;
        for (const QString& c : claves) literales << QLatin1Char('\'') + c + QLatin1Char('\'');
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CUENTA, round(SUM(IMPORTE * CASE WHEN [DEBE-HABER] = 'D' THEN 1 ELSE -1 "
                                          "END), 2) FROM V_COBRANZASPORUSUARIO WHERE FECHA <= '2026-12-12 00:00:00' AND "
                                          "IdCajas = '   1' AND rtrim(TC) || '-' || NroComprobante IN (") +
                           literales.join(QLatin1Char(',')) + QStringLiteral(") GROUP BY CUENTA ORDER BY CUENTA")))
            << q.lastError().text().toStdString();
        QStringList r;
        while (q.next()) r << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble(), 'f', 2);
        return r;
    }
    QStringList saldosGuardados() {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CUENTA, round(IMPORTE, 2) FROM V_MV_CIERRECAJA02 ORDER BY CUENTA")));
        QStringList r;
        while (q.next()) r << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble(), 'f', 2);
        return r;
    }
    // The vouchers of the station's staged hand-over ("B" rows), as keys.
    QSet<QString> entregados() {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COLUMNA3 FROM AUX_MV_CPTE WHERE TIPO = 'B' AND USUARIO = ") +
                           base.cn().FormatoSQL(clsEstacion::ClavePrograma(), QStringLiteral("'"))));
        QSet<QString> r;
        while (q.next()) r.insert(q.value(0).toString().simplified().replace(QLatin1Char(' '), QLatin1Char('-')));
        return r;
    }
};

TEST_P(SeleccionConsola, TheHandOverTheClosingAndTheTransferActOnTheCashiersChoice) {
    const CaminoSeleccion& camino = GetParam();
    PendarSustituto pendar;
    prueba::CentralPrueba central(QStringLiteral("L-123"), false);
    clave(QStringLiteral("CIERRE_CAJA_RANGO_FECHA"), QStringLiteral("SI"));
    Estado().gUsuario = QStringLiteral("CAJERO1");
    ComandosEnvio::EstablecerElegirImpresora([](QPrinter&, QWidget*) { return false; });
    VentanaEnvioFalsa ventana;
    FrmDetalleCaja consola;
    consola.VentanaEnvio = &ventana;
    consola.resize(1000, 700);
    consola.show();
    consola.Cargar();
    SeleccionComprobantes& s = consola.Seleccion();
    VistaComprobantesIncluidos& v = consola.Incluidos();
    ASSERT_GT(s.Candidatos.size(), 3);
    const QString uno = QStringLiteral("CB-000100000001X");
    QStringList todas;
    for (const auto& c : std::as_const(s.Candidatos)) todas << c.Clave();
    ASSERT_TRUE(todas.contains(uno));
    // Another voucher's number, which the search finds without the one unticked.
    QString otro;
    for (const auto& c : std::as_const(s.Candidatos))
        if (c.Clave() != uno && !c.idComprobante.contains(QStringLiteral("00000001"))) otro = c.idComprobante.trimmed();
    ASSERT_FALSE(otro.isEmpty());

    const auto fila = [&](const QString& clave) -> QTreeWidgetItem* {
        for (int i = 0; i < v.lstCptesAfectados->topLevelItemCount(); ++i) {
            QTreeWidgetItem* f = v.lstCptesAfectados->topLevelItem(i);
            if (f->text(0).trimmed() + QLatin1Char('-') + f->text(1).trimmed() == clave) return f;
        }
        return nullptr;
    };
    // The console is modal itself; no other window may stop the cashier.
    QWidget* const modal = QApplication::activeModalWidget();
    for (Paso p : camino.pasos) {
        switch (p) {
            case Paso::Abrir: QTest::mouseClick(consola.cmdSeleccionarCptesARendir, Qt::LeftButton); break;
            case Paso::DesmarcarUno: {
                QTreeWidgetItem* f = fila(uno);
                ASSERT_NE(f, nullptr);
                f->setCheckState(0, Qt::Unchecked);
                break;
            }
            case Paso::BuscarNada:
            case Paso::BuscarOtro:
                v.txtBuscarCpte->clear();
                QTest::keyClicks(v.txtBuscarCpte, p == Paso::BuscarNada ? QStringLiteral("NADIE SE LLAMA ASI") : otro);
                QTest::mouseClick(v.cmdBuscar, Qt::LeftButton);
                // A search narrows what is shown, nothing else.
                EXPECT_EQ(fila(uno), nullptr);
                EXPECT_EQ(s.Candidatos.size(), todas.size());
                if (p == Paso::BuscarOtro) {
                    EXPECT_GT(v.lstCptesAfectados->topLevelItemCount(), 0);
                }
                break;
            case Paso::Desmarcar: QTest::mouseClick(v.cmdSelNingunoAfectados, Qt::LeftButton); break;
            case Paso::Marcar: QTest::mouseClick(v.cmdSelTodosAfectados, Qt::LeftButton); break;
            case Paso::Aceptar: QTest::mouseClick(v.cmdCerrar, Qt::LeftButton); break;
            case Paso::Cancelar: QTest::mouseClick(v.cmdCerrarFrameComprobantesIncluidos, Qt::LeftButton); break;
        }
        ASSERT_EQ(QApplication::activeModalWidget(), modal);
    }
    EXPECT_FALSE(consola.frmComprobantesAfectados->isVisibleTo(&consola));

    QStringList quedan;
    if (camino.quedan != CaminoSeleccion::Ninguno)
        for (const QString& c : todas)
            if (camino.quedan == CaminoSeleccion::Todos || c != uno) quedan << c;
    QSet<QString> claves(quedan.begin(), quedan.end());
    EXPECT_EQ(s.Elegidos().Claves(), quedan);

    // "Imprimir recibido": the staged vouchers are the chosen ones, or
    // nothing is staged and the cashier is told.
    const QString pdf = temp.ruta(QStringLiteral("recibido.pdf"));
    clsReporte& r = gReporte();
    r.setDestinoReporte(clsReporte::kArchivo);
    r.OpcionExportar(QStringLiteral("PrintFileName"), pdf);
    dialogos->mensajes.clear();
    QTest::mouseClick(consola.cmdImprimirDetalleRecibos, Qt::LeftButton);
    r.setDestinoReporte(clsReporte::kPantalla);
    const QSet<QString> b = entregados();
    if (camino.quedan == CaminoSeleccion::Ninguno) {
        EXPECT_TRUE(b.isEmpty());
        EXPECT_FALSE(QFile::exists(pdf));
        ASSERT_EQ(dialogos->mensajes.size(), 1);
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("ningún comprobante tildado")));
    } else {
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_FALSE(b.isEmpty());
        EXPECT_TRUE(claves.contains(b)) << QStringList(b.begin(), b.end()).join(' ').toStdString();
        EXPECT_EQ(b.contains(uno), claves.contains(uno));
    }

    // "Cierre Diario": the stored balances and the transfer program's
    // parameter are the choice's; with none, nothing is transferred and the
    // cashier is asked first.
    dialogos->mensajes.clear();
    if (camino.quedan == CaminoSeleccion::Ninguno)
        dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes, vb::vbYes};
    else
        dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes, vb::vbOK};
    QTest::mouseClick(consola.cmdCierre, Qt::LeftButton);
    EXPECT_EQ(cierres(QStringLiteral("IdCaja = '   1' AND FechaCierre IS NOT NULL")), 1);
    if (camino.quedan == CaminoSeleccion::Ninguno) {
        ASSERT_GE(dialogos->mensajes.size(), 4) << dialogos->textosMostrados().join("\n|").toStdString();
        EXPECT_TRUE(dialogos->mensajes[2].texto.contains(QStringLiteral("ningún comprobante tildado")));
        EXPECT_FALSE(dialogos->textosMostrados().join('\n').contains(QStringLiteral("TRANSFERENCIA")));
        EXPECT_TRUE(saldosGuardados().isEmpty());
        EXPECT_FALSE(pendar.parametro(0).has_value());
    } else {
        ASSERT_GE(dialogos->mensajes.size(), 3) << dialogos->textosMostrados().join("\n|").toStdString();
        EXPECT_EQ(dialogos->mensajes[2].titulo, QStringLiteral("TRANSFERENCIA ENTRE CAJAS"));
        const QStringList guardados = saldosGuardados();
        EXPECT_FALSE(guardados.isEmpty());
        EXPECT_EQ(guardados, saldosDe(quedan));
        const auto parametro = pendar.parametro();
        ASSERT_TRUE(parametro.has_value());
        EXPECT_EQ(*parametro, QStringLiteral("@DESDECOMANDA1|1|12/12/2026|12/12/2026|") + quedan.join(QLatin1Char('@')));
    }
    ComandosEnvio::EstablecerElegirImpresora({});
    consola.hide();
}

const CaminoSeleccion kCaminosSeleccion[] = {
    {"NuncaAbierto", {}, CaminoSeleccion::Todos},
    {"DesmarcaUnoYAcepta", {Paso::Abrir, Paso::DesmarcarUno, Paso::Aceptar}, CaminoSeleccion::TodosMenosUno},
    {"DesmarcaUnoBuscaNadaYCancela",
     {Paso::Abrir, Paso::DesmarcarUno, Paso::Aceptar, Paso::Abrir, Paso::BuscarNada, Paso::Cancelar},
     CaminoSeleccion::TodosMenosUno},
    {"DesmarcaUnoSinAceptarYCancela", {Paso::Abrir, Paso::DesmarcarUno, Paso::BuscarNada, Paso::Cancelar},
     CaminoSeleccion::Todos},
    {"DesmarcaUnoBuscaOtroYAcepta",
     {Paso::Abrir, Paso::DesmarcarUno, Paso::Aceptar, Paso::Abrir, Paso::BuscarOtro, Paso::Aceptar},
     CaminoSeleccion::TodosMenosUno},
    {"DesmarcaTodoYAcepta", {Paso::Abrir, Paso::Desmarcar, Paso::Aceptar}, CaminoSeleccion::Ninguno},
    {"MarcaTrasDesmarcar", {Paso::Abrir, Paso::Desmarcar, Paso::Marcar, Paso::Aceptar}, CaminoSeleccion::Todos},
};
INSTANTIATE_TEST_SUITE_P(Caminos, SeleccionConsola, ::testing::ValuesIn(kCaminosSeleccion),
                         [](const ::testing::TestParamInfo<CaminoSeleccion>& i) { return std::string(i.param.nombre); });

}  // namespace
