// The voucher detail window in the real browser, offscreen: opened from a
// voucher link of the closing report, its commands, and its own links.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QLineEdit>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWindow>
#include <csignal>
#include <unistd.h>

#include "AlAbrirse.h"
#include "BaseTomada.h"
#include "ConsolaPrueba.h"
#include "DialectoSQL.h"
#include "EscritorInforme.h"
#include "EsperaBloqueo.h"
#include "FrmControlDiferenciasCBTECTABLE.h"
#include "FrmControlDiferenciasCBTEDetalle.h"
#include "FrmControlDiferenciasRECIBODetalle.h"
#include "FrmConsCpteVtasDetalle.h"
#include "FrmDetalleCaja.h"
#include "FinPrograma.h"
#include "FrmEnviar.h"
#include "HojasImpresas.h"
#include "ModErrores.h"
#include "NavegadorPrueba.h"
#include "ProgramadorInmediato.h"
#include "TiempoDePrueba.h"
#include "VisorCtrlDiff.h"
#include "TextoPdf.h"
#include "VisorPrueba.h"
#include "VistaPrevia.h"
#include "VistaPreviaEntera.h"
#include "../sending/ServidorSMTP.h"

namespace {

class VentanaDetalle : public prueba::DiaDemoVisor {
protected:
    void SetUp() override {
        DiaDemoVisor::SetUp();
        id = facturaConTarea();
        FrmConsCpteVtasDetalle::Registrar();
    }
    void TearDown() override {
        VisoresComprobante::RegistrarVisor(VisoresComprobante::TipoVisor::DetalleComprobante, nullptr);
        DiaDemoVisor::TearDown();
    }
    EnlacesInforme::ClaveComprobante clave() const { return DiaDemoVisor::clave(QStringLiteral("FC"), id); }
    // The sale a receipt of the day pays.
    QString facturaCobrada() {
        return valor(QStringLiteral("SELECT IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'CB' ORDER BY ID"))
            .toString();
    }
    // The window whose link opens the detail window (the closing report),
    // shown and made active; its box is where a stray key would land.
    static QLineEdit* mostrarInforme(QWidget& informe) {
        auto* caja = new QLineEdit(&informe);
        informe.resize(600, 400);
        informe.show();
        informe.activateWindow();
        return caja;
    }
    // An amount as the page may write it: with or without thousands points.
    static QStringList formasDelImporte(double importe) {
        const QString coma = QString::number(importe, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        QString conPuntos = coma;
        for (int i = coma.indexOf(QLatin1Char(',')) - 3; i > 0; i -= 3) conPuntos.insert(i, QLatin1Char('.'));
        return {coma, conPuntos};
    }
    static QByteArray bytes(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString id;
};

// A voucher link of the closing report, clicked in the console's page, opens
// the detail window modally on that voucher; once it closes the report is on
// screen again. A window opened from another stays above it: tied to it, and
// a dialog's window, the kind the window system keeps above the window it is
// tied to. The detail window is tied to the console; the send window its
// "Enviar Via Mail" opens, to the detail window; the one send window, opened
// next by the console's own mail, to the console.
TEST_F(VentanaDetalle, AReportLinkOpensTheVoucherPageModally) {
    marcarDetalleVentas();
    FrmDetalleCaja consola;
    ASSERT_TRUE(mostrarConsolaConVenta(consola, id));
    const QUrl informe = QUrl::fromLocalFile(consola.ArchTemp);
    FrmEnviar& envio = FrmEnviar::Instancia();

    // While the window is up (modal), read it, mail it and close it.
    QString titulo, pagina, carpeta;
    bool modal = false, conHoja = false, envioSobreDetalle = false;
    QWindow* atado = nullptr;
    Qt::WindowType tipo = Qt::Widget, tipoEnvio = Qt::Widget;
    QUrl direccion;
    QPointer<FrmConsCpteVtasDetalle> visto;
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        auto* v = qobject_cast<FrmConsCpteVtasDetalle*>(QApplication::activeModalWidget());
        if (!v || !pagina.isEmpty()) return;
        mirar.stop();
        visto = v;
        modal = v->isModal() || v->windowModality() != Qt::NonModal;
        titulo = v->windowTitle();
        atado = v->windowHandle()->transientParent();
        tipo = v->windowHandle()->type();
        if (esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("INSUMOS")); }))
            pagina = htmlDe(v->wbExplorer);
        direccion = v->wbExplorer->url();
        carpeta = QFileInfo(v->ArchivoHTML()).absolutePath();
        conHoja = QFile::exists(QDir(carpeta).filePath(QStringLiteral("Style.css")));
        // Its mail command, as a click on the toolbar gives it, in the window now active.
        QAction* mail = v->Toolbar1->findChild<QAction*>(QStringLiteral("MAIL"));
        if (mail && QTest::qWaitForWindowActive(v)) {
            mail->trigger();
            if (envio.isVisible()) {
                envioSobreDetalle = envio.windowHandle()->transientParent() == v->windowHandle();
                tipoEnvio = envio.windowHandle()->type();
            }
            envio.cmdExit_Click();
        }
        v->PulsarBoton(QStringLiteral("SALIR"));
    });
    mirar.start(20);
    // The report's current-account tables carry voucher links too.
    consola.WbExplorer->page()->runJavaScript(
        QStringLiteral("document.querySelector('a[href*=\"_TCorigen_FC_CpteOrigen_%1\"]').click();").arg(id),
        QWebEngineScript::ApplicationWorld);
    ASSERT_TRUE(esperarHasta([&] { return !titulo.isEmpty() && visto.isNull(); }))
        << "the detail window did not open and close";
    EXPECT_TRUE(modal);
    EXPECT_EQ(atado, consola.windowHandle());
    EXPECT_EQ(tipo, Qt::Dialog);
    EXPECT_TRUE(envioSobreDetalle);
    EXPECT_EQ(tipoEnvio, Qt::Dialog);
    EXPECT_EQ(titulo, QStringLiteral("Detalle del Comprobante FC ") + id);
    // Its page and sheet in a folder of its own under the temporary folder,
    // gone once the window is.
    EXPECT_EQ(direccion, QUrl::fromLocalFile(QDir(carpeta).filePath(QStringLiteral("FrmConsCpteVtasDetalle.htm"))));
    EXPECT_EQ(QFileInfo(carpeta).absolutePath(), QFileInfo(temp.carpeta()).absoluteFilePath());
    EXPECT_TRUE(conHoja);
    EXPECT_FALSE(QFile::exists(temp.ruta(QStringLiteral("Style.css"))));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Almacén La Esquina")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("FACTURA - ") + id.left(12)));
    EXPECT_TRUE(pagina.contains(QStringLiteral("1,50")));
    // The report is shown again, and the shared window is gone with its folder.
    EXPECT_TRUE(esperarHasta([&] { return consola.WbExplorer->url() == informe; }));
    EXPECT_TRUE(esperarHasta([&] { return visto.isNull(); }));
    EXPECT_FALSE(QDir(carpeta).exists());

    // The console is the active window again, as a person's click on it makes
    // it, and its own mail opens the send window modally.
    consola.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&consola));
    QWindow* envioAtado = nullptr;
    QTimer cerrar;
    QObject::connect(&cerrar, &QTimer::timeout, [&] {
        if (!envio.isVisible()) return;
        cerrar.stop();
        envioAtado = envio.windowHandle()->transientParent();
        envio.cmdExit_Click();
    });
    cerrar.start(20);
    // A window that never shows does not leave the test waiting.
    QTimer::singleShot(30000, &envio, [&] {
        if (envio.isVisible()) envio.cmdExit_Click();
    });
    consola.CmdMail->click();
    cerrar.stop();
    EXPECT_EQ(envioAtado, consola.windowHandle());
    FrmEnviar::DestruirInstancia();
    consola.hide();
}

// Mail opens the send window on a copy of the page with its own sheet;
// Consultar, which has no action here, is shown greyed out and does nothing.
TEST_F(VentanaDetalle, MailOpensTheSendWindowWithThePageAndConsultarDoesNothing) {
    QPointer<FrmConsCpteVtasDetalle> v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(clave(), true);
    auto* consultar = v->Toolbar1->findChild<QAction*>(QStringLiteral("CONSULTAR"));
    auto* mail = v->Toolbar1->findChild<QAction*>(QStringLiteral("MAIL"));
    ASSERT_TRUE(consultar && mail);
    EXPECT_FALSE(consultar->isEnabled());
    EXPECT_TRUE(mail->isEnabled());
    v->PulsarBoton(QStringLiteral("mail"));
    v->PulsarBoton(QStringLiteral("CONSULTAR"));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    FrmEnviar& envio = FrmEnviar::Instancia();
    EXPECT_TRUE(envio.isVisible());
    const QDir copias(envio.CarpetaPagina());
    EXPECT_EQ(envio.ArchivoWeb, copias.filePath(QStringLiteral("FrmConsCpteVtasDetalle.htm")));
    EXPECT_EQ(envio.C().txtAttach->text(),
              envio.ArchivoWeb + QStringLiteral(";") + copias.filePath(QStringLiteral("Style.css")));
    EXPECT_EQ(leer(envio.ArchivoWeb), leer(v->ArchivoHTML()));
    EXPECT_TRUE(envio.TextoMensaje().contains(QStringLiteral("INSUMOS")));
    FrmEnviar::DestruirInstancia();
    EXPECT_TRUE(v->BarraBuscar->isHidden());
    v->PulsarBoton(QStringLiteral("BUSCAR_TEXTO"));
    EXPECT_FALSE(v->BarraBuscar->isHidden());
    // SALIR releases the shared window: the next use makes a new one.
    v->PulsarBoton(QStringLiteral("SALIR"));
    ASSERT_TRUE(esperarHasta([&] { return v.isNull(); }));
    FrmConsCpteVtasDetalle* nueva = FrmConsCpteVtasDetalle::Instancia();
    EXPECT_EQ(nueva->windowTitle(), QStringLiteral("Detalle del Comprobante"));
    delete nueva;
}

// The voucher's mail leaves the console's report as it was: its page and
// style sheet are byte for byte the same once the send window has opened and
// the mail has gone. The mail carries the voucher page with the viewer's own
// sheet, from the sender the closing report's mail would have (the shop's
// "email_de" for a user without an address), and the send log names it.
TEST_F(VentanaDetalle, ItsMailLeavesTheReportAsItWasAndCarriesItsOwnSheet) {
    marcarDetalleVentas();
    FrmDetalleCaja consola;
    ASSERT_TRUE(mostrarConsolaConVenta(consola, id));
    const QString informe = consola.ArchTemp, hoja = consola.ArchivoCSS;
    const QByteArray informeAntes = bytes(informe), hojaAntes = bytes(hoja);
    ASSERT_FALSE(informeAntes.isEmpty());
    ASSERT_FALSE(hojaAntes.isEmpty());

    prueba::ServidorSMTP servidor(false);
    ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = NULL WHERE NOMBRE = 'CAJERO1'"));
    correoLoopback(servidor.puerto());

    QPointer<FrmConsCpteVtasDetalle> v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(clave(), true);
    v->PulsarBoton(QStringLiteral("MAIL"));
    FrmEnviar& envio = FrmEnviar::Instancia();
    ASSERT_TRUE(envio.isVisible());
    EXPECT_EQ(bytes(informe), informeAntes);
    EXPECT_EQ(bytes(hoja), hojaAntes);
    EXPECT_EQ(envio.C().TxtFields[0]->text(), QStringLiteral("cierres@laesquina.demo"));
    envio.C().TxtFields[1]->setText(QStringLiteral("encargado@laesquina.demo"));
    envio.C().TxtFields[2]->setText(QStringLiteral("Factura ") + id);
    const QString copias = envio.CarpetaPagina();
    ASSERT_TRUE(QFile::exists(QDir(copias).filePath(QStringLiteral("FrmConsCpteVtasDetalle.htm"))));
    envio.cmdSend_Click();
    // Sent, the window closes and its copies go.
    EXPECT_FALSE(envio.isVisible());
    EXPECT_FALSE(QDir(copias).exists());
    EXPECT_EQ(bytes(informe), informeAntes);
    EXPECT_EQ(bytes(hoja), hojaAntes);

    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    EXPECT_EQ(recibidos[0]["reply_to"].toString(), QStringLiteral("cierres@laesquina.demo"));
    QStringList nombres;
    QByteArray hojaEnviada;
    for (const QJsonValue& a : recibidos[0]["attachments"].toArray()) {
        nombres << a.toObject()["name"].toString();
        if (nombres.last() == QStringLiteral("Style.css"))
            hojaEnviada = QByteArray::fromBase64(a.toObject()["data"].toString().toLatin1());
    }
    EXPECT_EQ(nombres, QStringList({QStringLiteral("FrmConsCpteVtasDetalle.htm"), QStringLiteral("Style.css")}));
    EXPECT_TRUE(hojaEnviada.startsWith("/* Documentador HTML style sheet */\r\n")) << hojaEnviada.left(80).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT De FROM V_MA_EMAILMOV ORDER BY IdEmailMov DESC")).toString(),
              QStringLiteral("cierres@laesquina.demo"));

    FrmEnviar::DestruirInstancia();
    if (v) v->PulsarBoton(QStringLiteral("SALIR"));
    ASSERT_TRUE(esperarHasta([&] { return v.isNull(); }));
    EXPECT_EQ(bytes(informe), informeAntes);
    EXPECT_EQ(bytes(hoja), hojaAntes);
    consola.hide();
}

// What the windows still open leave in TEMP: the voucher window's folder, a
// drill-down viewer's of every kind and the send window's copies of the
// voucher's mail. The program's end ("Salir" of the console, which ends the
// process) takes them all with it. A crash leaves them, and the next start
// clears them, but for a running program's folder, a link and another
// account's folder. Each run is a process of its own: this test run again,
// and a start of this program that runs no test.
TEST_F(VentanaDetalle, NothingOfItsWindowsIsLeftInTempOnceTheProgramEndsOrAfterACrashOnceItStartsAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // That process takes this one's temporary folder.
    const char* kTemporal = "CIERRECAJA_PRUEBA_TEMP";
    if (!qEnvironmentVariableIsSet(kTemporal)) qputenv(kTemporal, temp.carpeta().toUtf8());
    const QString temporal = qEnvironmentVariable(kTemporal);
    qputenv("TEMP", temporal.toUtf8());
    // What that process leaves of its own (its database, its data folder) goes with this test's folder.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    QDir(temporal).mkdir(QStringLiteral("proceso"));
    qputenv("TMPDIR", QDir(temporal).filePath(QStringLiteral("proceso")).toUtf8());
    const QStringList nombres = VentanaVisor::NombresVisores() + QStringList{QStringLiteral("FrmEnviar")};
    const auto deVentanas = [&] {
        QStringList filtros;
        for (const QString& n : nombres) filtros << n + QStringLiteral("_*");
        return QDir(temporal).entryList(filtros, QDir::AllEntries | QDir::Hidden | QDir::System);
    };
    ASSERT_TRUE(deVentanas().isEmpty());
    VisorCtrlDiff::Registrar();
    // The console, the voucher window opened from it with its mail, and a
    // viewer of every kind, each with its page in its own folder.
    const auto abrirVentanas = [&](FrmDetalleCaja& consola) {
        consola.Cargar();
        using VisoresComprobante::TipoVisor;
        for (const TipoVisor t : {TipoVisor::DetalleComprobante, TipoVisor::Stock, TipoVisor::VentaCompra,
                                  TipoVisor::ReciboPago, TipoVisor::Asiento})
            VisoresComprobante::Abridor().Abrir({t, clave(), true, false});
        FrmConsCpteVtasDetalle::Instancia()->PulsarBoton(QStringLiteral("MAIL"));
        // Without every window's folder there is nothing to look for.
        QStringList vistos;
        for (const QString& n : deVentanas()) vistos << n.section(QLatin1Char('_'), 0, 0);
        vistos.sort();
        QStringList esperados = nombres;
        esperados.sort();
        if (!FrmEnviar::Instancia().isVisible() || vistos != esperados) std::_Exit(3);
    };
    for (const bool choque : {false, true}) {
        SCOPED_TRACE(choque ? "a crash, then a start" : "Salir");
        if (!choque) {
            EXPECT_EXIT(
                {
                    EstablecerFinPrograma(nullptr);
                    FrmDetalleCaja consola;
                    abrirVentanas(consola);
                    consola.CmdCancelar->click();
                },
                ::testing::ExitedWithCode(0), "");
            EXPECT_TRUE(deVentanas().isEmpty()) << deVentanas().join(' ').toStdString();
            continue;
        }
        EXPECT_EXIT(
            {
                FrmDetalleCaja consola;
                abrirVentanas(consola);
                std::abort();
            },
            ::testing::KilledBySignal(SIGABRT), "");
        const QStringList restos = deVentanas();
        ASSERT_EQ(restos.size(), nombres.size()) << restos.join(' ').toStdString();
        // Named as the crashed process's folders are: a running program's
        // (this one's), a link and another account's folder stay.
        const QString muerto = restos.first().section(QLatin1Char('_'), 1, 1);
        const QDir carpeta(temporal);
        const QString vivo = QStringLiteral("FrmConsCpteVtasDetalle_%1_Vivo00").arg(QCoreApplication::applicationPid());
        const QString enlace = QStringLiteral("FrmEnviar_%1_Enlace").arg(muerto);
        const QString ajena = QStringLiteral("FrmControlDiferenciasTCSTOCK_%1_Ajena0").arg(muerto);
        QStringList quedan{vivo, enlace};
        ASSERT_TRUE(carpeta.mkdir(vivo));
        ASSERT_TRUE(QFile::link(carpeta.filePath(vivo), carpeta.filePath(enlace)));
        // Another account's folder can be made only by the administrator.
        if (::geteuid() == 0 && carpeta.mkdir(ajena) &&
            ::chown(QFile::encodeName(carpeta.filePath(ajena)).constData(), 65534, 65534) == 0)
            quedan << ajena;
        // The next start: this program again, which starts and runs no test.
        EXPECT_EQ(QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Ninguna.Prueba")}),
                  0);
        QStringList despues = deVentanas();
        despues.sort();
        quedan.sort();
        EXPECT_EQ(despues, quedan) << despues.join(' ').toStdString();
        QFile::remove(carpeta.filePath(enlace));
        carpeta.rmdir(vivo);
        carpeta.rmdir(ajena);
    }
    for (auto t : {VisoresComprobante::TipoVisor::Stock, VisoresComprobante::TipoVisor::VentaCompra,
                   VisoresComprobante::TipoVisor::ReciboPago, VisoresComprobante::TipoVisor::Asiento})
        VisoresComprobante::RegistrarVisor(t, nullptr);
    qunsetenv(kTemporal);
    if (tmpdir.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", tmpdir);
}

// The send window left with "Cerrar" after a voucher's mail, opened next for
// the closing report, previews the report: the page it loads for this opening
// is the one it shows, not the voucher it showed before.
TEST_F(VentanaDetalle, AfterAVouchersMailTheReportsMailPreviewsTheReport) {
    marcarDetalleVentas();
    FrmDetalleCaja consola;
    ASSERT_TRUE(mostrarConsolaConVenta(consola, id));
    QPointer<FrmConsCpteVtasDetalle> v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(clave(), true);
    v->PulsarBoton(QStringLiteral("MAIL"));
    FrmEnviar& envio = FrmEnviar::Instancia();
    auto* vista = envio.findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
    ASSERT_NE(vista, nullptr);
    ASSERT_TRUE(envio.isVisible());
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(vista).contains(QStringLiteral("INSUMOS")); }));
    envio.cmdExit_Click();
    ASSERT_FALSE(envio.isVisible());

    QString url, texto;
    const auto c = QObject::connect(vista, &QWebEngineView::loadFinished, &envio, [&](bool) {
        if (!envio.isVisible()) return;
        vista->page()->toPlainText([&](const QString& t) {
            if (!url.isEmpty() || !envio.isVisible()) return;
            url = vista->url().toLocalFile();
            texto = t;
            envio.cmdExit_Click();
        });
    });
    // A page that never loads does not leave the window open.
    QTimer::singleShot(30000, &envio, [&] {
        if (envio.isVisible()) envio.cmdExit_Click();
    });
    consola.CmdMail->click();
    QObject::disconnect(c);
    FrmEnviar::DestruirInstancia();

    EXPECT_EQ(url, consola.ArchTemp);
    EXPECT_TRUE(texto.contains(QStringLiteral("SALDO CONSOLIDADO DE CAJA"))) << texto.left(300).toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("INSUMOS")));
    if (v) v->PulsarBoton(QStringLiteral("SALIR"));
    ASSERT_TRUE(esperarHasta([&] { return v.isNull(); }));
    consola.hide();
}

// Opened modally from a window (the closing report), the detail window blocks
// that window only: the receipt and entry viewers its links open come up
// beside it, modeless, and take a person's clicks and keys while it is open.
// Each is tied to the window it was opened from.
TEST_F(VentanaDetalle, TheViewersItOpensTakeInputWhileItIsOpen) {
    VisorCtrlDiff::Registrar();
    const QString fc = facturaCobrada();
    QWidget informe;
    QLineEdit* caja = mostrarInforme(informe);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&informe));

    QPointer<FrmConsCpteVtasDetalle> detalle;
    QPointer<VisorCtrlDiff> recibo, asiento;
    Qt::WindowModality modalidad = Qt::NonModal;
    QWindow* atado = nullptr;
    bool reciboAtadoAlDetalle = false;
    QString buscado, enInforme = QStringLiteral("(sin mirar)");
    bool reciboModal = true, asientoModal = true, detalleSigueModal = false;
    auto visible = [](auto* tipo) -> VisorCtrlDiff* {
        using T = std::remove_pointer_t<decltype(tipo)>;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<T*>(w); v && v->isVisible()) return v;
        return nullptr;
    };
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        auto* v = qobject_cast<FrmConsCpteVtasDetalle*>(QApplication::activeModalWidget());
        if (!v || detalle) return;
        mirar.stop();
        detalle = v;
        modalidad = v->windowModality();
        atado = v->windowHandle()->transientParent();
        if (!esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("COMPROBANTES QUE APLICAN A")); })) {
            v->close();
            return;
        }
        // The first application link opens the receipt that pays the invoice.
        v->wbExplorer->page()->runJavaScript(QStringLiteral("document.querySelectorAll('a')[0].click();"),
                                             QWebEngineScript::ApplicationWorld);
        if (esperarHasta([&] { return visible(static_cast<FrmControlDiferenciasRECIBODetalle*>(nullptr)) != nullptr; })) {
            recibo = visible(static_cast<FrmControlDiferenciasRECIBODetalle*>(nullptr));
            reciboModal = recibo->isModal() || recibo->windowModality() != Qt::NonModal;
            reciboAtadoAlDetalle = recibo->windowHandle()->transientParent() == v->windowHandle();
            static_cast<void>(QTest::qWaitForWindowActive(recibo));
            // A click on its find button and keys typed, through the window system as a person's are.
            QAction* accion = recibo->Toolbar1->findChild<QAction*>(QStringLiteral("BUSCAR_TEXTO"));
            QWidget* boton = accion ? recibo->Toolbar1->widgetForAction(accion) : nullptr;
            if (boton) {
                QTest::mouseClick(recibo->windowHandle(), Qt::LeftButton, {}, boton->mapTo(recibo.data(), boton->rect().center()));
                for (char c : {'i', 'v', 'a'}) QTest::keyClick(recibo->windowHandle(), c);
                buscado = recibo->BarraBuscar->isVisible() ? recibo->TxtBuscar->text() : QStringLiteral("(sin barra)");
            }
            // The window that opened the detail window gets nothing meanwhile.
            caja->setFocus();
            QTest::keyClick(informe.windowHandle(), 'x');
            enInforme = caja->text();
            // The receipt's entry opens the entry window beside it, as its entry link does.
            VisoresComprobante::Abridor().Abrir({VisoresComprobante::TipoVisor::Asiento, recibo->Clave(), true, false});
            if (esperarHasta([&] { return visible(static_cast<FrmControlDiferenciasCBTECTABLE*>(nullptr)) != nullptr; })) {
                asiento = visible(static_cast<FrmControlDiferenciasCBTECTABLE*>(nullptr));
                asientoModal = asiento->isModal() || asiento->windowModality() != Qt::NonModal;
            }
            detalleSigueModal = QApplication::activeModalWidget() == v;
        }
        v->PulsarBoton(QStringLiteral("SALIR"));
    });
    mirar.start(20);
    VisoresComprobante::Abridor().Abrir({VisoresComprobante::TipoVisor::DetalleComprobante,
                                         DiaDemoVisor::clave(QStringLiteral("FC"), fc), true, true});
    mirar.stop();
    ASSERT_TRUE(esperarHasta([&] { return detalle.isNull(); }));
    EXPECT_EQ(modalidad, Qt::WindowModal);
    // Tied to the window it was opened from, which blocks nothing under it.
    EXPECT_EQ(atado, informe.windowHandle());
    ASSERT_FALSE(recibo.isNull()) << "the receipt viewer did not open";
    EXPECT_FALSE(reciboModal);
    EXPECT_TRUE(reciboAtadoAlDetalle);
    EXPECT_EQ(buscado, QStringLiteral("iva"));
    EXPECT_EQ(enInforme, QString());
    ASSERT_FALSE(asiento.isNull()) << "the entry viewer did not open";
    EXPECT_FALSE(asientoModal);
    EXPECT_TRUE(detalleSigueModal);
    // The viewers stay open once the detail window is closed.
    EXPECT_TRUE(recibo->isVisible());
    for (auto t : {VisoresComprobante::TipoVisor::Stock, VisoresComprobante::TipoVisor::VentaCompra,
                   VisoresComprobante::TipoVisor::ReciboPago, VisoresComprobante::TipoVisor::Asiento})
        VisoresComprobante::RegistrarVisor(t, nullptr);
    delete recibo.data();
    delete asiento.data();
}

// Opened modally over the window whose link opened it, the voucher window
// keeps the keyboard: that window made the active one (as a click on it
// makes it) hands the keyboard back to the voucher window, and the keys
// typed then reach it: Esc closes it. The window under it gets no key.
TEST_F(VentanaDetalle, AClickOnTheWindowUnderItGivesItTheKeyboardBackAndEscClosesIt) {
    const QString fc = facturaCobrada();
    QWidget informe;
    QLineEdit* caja = mostrarInforme(informe);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&informe));

    QPointer<FrmConsCpteVtasDetalle> detalle;
    bool devuelto = false, cerradoConEsc = false;
    QString enInforme = QStringLiteral("(sin mirar)");
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        auto* v = qobject_cast<FrmConsCpteVtasDetalle*>(QApplication::activeModalWidget());
        if (!v || detalle) return;
        mirar.stop();
        detalle = v;
        static_cast<void>(QTest::qWaitForWindowActive(v));
        // The click on the window under it: the window system makes that one active.
        caja->setFocus();
        informe.windowHandle()->requestActivate();
        devuelto = esperarHasta([&] { return QGuiApplication::focusWindow() == v->windowHandle(); }, 5000);
        QTest::keyClick(QGuiApplication::focusWindow(), 'x');
        enInforme = caja->text();
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        cerradoConEsc = esperarHasta([&] { return detalle.isNull() || !detalle->isVisible(); }, 5000);
        if (detalle && detalle->isVisible()) detalle->PulsarBoton(QStringLiteral("SALIR"));
    });
    mirar.start(20);
    VisoresComprobante::Abridor().Abrir({VisoresComprobante::TipoVisor::DetalleComprobante,
                                         DiaDemoVisor::clave(QStringLiteral("FC"), fc), true, true});
    mirar.stop();
    ASSERT_TRUE(esperarHasta([&] { return detalle.isNull(); }));
    EXPECT_TRUE(devuelto);
    EXPECT_EQ(enInforme, QString());
    EXPECT_TRUE(cerradoConEsc);
    EXPECT_TRUE(informe.isVisible());
}

// The supervisor's walk: the report's receipt link opens the voucher window;
// there the invoice it pays; in the invoice, under the vouchers that apply to
// it, the receipt again, in a viewer of its own. The invoice's window closes,
// and the voucher window's mail opens the send window: the receipt's viewer
// is tied to the voucher window (still open, tied to the console), not to
// the invoice's window that is gone, so it stays above the console. Once the
// voucher window closes too, the receipt's viewer is tied to the console.
TEST_F(VentanaDetalle, AViewerWhoseOpenerClosesIsTiedToTheOpenersOwnOpener) {
    VisorCtrlDiff::Registrar();
    const QString cb = valor(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'CB' ORDER BY ID")).toString();
    ASSERT_FALSE(cb.isEmpty());
    marcarDetalleVentas();
    FrmDetalleCaja consola;
    consola.Informe().EstablecerSeccion(Seccion::DetalleVentas, [cb](ContextoInforme& ctx) {
        ctx.NumeroArc.Linea(QStringLiteral("<TABLE><TR><TD>") +
                            EnlacesInforme::AnclaOrigen(QStringLiteral("CB  "), cb, QStringLiteral("CB")) +
                            QStringLiteral("</TD></TR></TABLE>"));
    });
    consola.showMaximized();
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(consola.WbExplorer).contains(QStringLiteral("_TCorigen_")); }));
    FrmEnviar& envio = FrmEnviar::Instancia();

    // A click on a toolbar button, through the window system as a person's is.
    auto pulsar = [](VentanaVisor* v, const char* clave) {
        QAction* accion = v->Toolbar1->findChild<QAction*>(QLatin1String(clave));
        QWidget* boton = accion ? v->Toolbar1->widgetForAction(accion) : nullptr;
        if (boton) QTest::mouseClick(v->windowHandle(), Qt::LeftButton, {}, boton->mapTo(v, boton->rect().center()));
    };
    auto clic = [](QWebEngineView* vista, const QString& marca) {
        vista->page()->runJavaScript(QStringLiteral("document.querySelector('a[href*=\"%1\"]').click();").arg(marca),
                                     QWebEngineScript::ApplicationWorld);
    };
    // Clicks the first link to `marca` once the window's page shows one.
    auto seguir = [&](VentanaVisor* v, const QString& marca) {
        if (!v || !htmlDe(v->wbExplorer).contains(marca)) return false;
        clic(v->wbExplorer, marca);
        return true;
    };
    auto parientes = [](QWidget* w) {
        QList<QWindow*> cadena;
        for (QWindow* v = w ? w->windowHandle() : nullptr; v && cadena.size() < 8; v = v->transientParent())
            cadena << v->transientParent();
        return cadena;
    };
    const QString aFactura = QStringLiteral("_TC_FC_SUCURSAL_"), aRecibo = QStringLiteral("_TC_CB_SUCURSAL_");
    QPointer<FrmConsCpteVtasDetalle> detalle;
    QPointer<VisorCtrlDiff> factura, recibo;
    int paso = 0;
    bool ocupado = false, reciboSobreFactura = false, envioVisible = false;
    QWindow *ventanaDetalle = nullptr, *reciboTrasCerrarFactura = nullptr, *reciboConEnvio = nullptr,
            *envioAtado = nullptr, *detalleAtado = nullptr;
    QList<QWindow*> cadenaRecibo;
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        if (ocupado) return;
        ocupado = true;
        QWidget* modal = QApplication::activeModalWidget();
        if (paso == 0) {
            detalle = qobject_cast<FrmConsCpteVtasDetalle*>(modal);
            if (seguir(detalle, aFactura)) paso = 1;
        } else if (paso == 1) {
            factura = qobject_cast<FrmControlDiferenciasCBTEDetalle*>(modal);
            if (seguir(factura, aRecibo)) paso = 2;
        } else if (paso == 2) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = qobject_cast<FrmControlDiferenciasRECIBODetalle*>(w); r && r->isVisible()) recibo = r;
            if (recibo && factura) {
                reciboSobreFactura = recibo->windowHandle()->transientParent() == factura->windowHandle();
                paso = 3;
                // The invoice's window closes by its own "Salir".
                pulsar(factura, "SALIR");
            }
        } else if (paso == 3 && detalle && modal == detalle.data() && (!factura || !factura->isVisible())) {
            ventanaDetalle = detalle->windowHandle();
            reciboTrasCerrarFactura = recibo ? recibo->windowHandle()->transientParent() : nullptr;
            // The click on its button makes the voucher window the active one, as on screen.
            detalle->activateWindow();
            static_cast<void>(QTest::qWaitForWindowActive(detalle));
            pulsar(detalle, "MAIL");
            envioVisible = envio.isVisible();
            if (envioVisible) envioAtado = envio.windowHandle()->transientParent();
            reciboConEnvio = recibo ? recibo->windowHandle()->transientParent() : nullptr;
            cadenaRecibo = parientes(recibo);
            detalleAtado = detalle->windowHandle()->transientParent();
            envio.cmdExit_Click();
            paso = 4;
            pulsar(detalle, "SALIR");
        }
        ocupado = false;
    });
    mirar.start(20);
    clic(consola.WbExplorer, QStringLiteral("_TCorigen_CB_CpteOrigen_") + cb);
    const bool recorrido = esperarHasta([&] { return paso == 4 && detalle.isNull(); }, 60000);
    mirar.stop();
    ASSERT_TRUE(recorrido) << "stopped at step " << paso;
    ASSERT_FALSE(recibo.isNull());
    EXPECT_TRUE(reciboSobreFactura);
    EXPECT_TRUE(envioVisible);
    QWindow* const ventanaConsola = consola.windowHandle();
    // The voucher window is still there, tied to the console.
    EXPECT_EQ(detalleAtado, ventanaConsola);
    ASSERT_NE(ventanaDetalle, nullptr);
    // The receipt's viewer is tied to the voucher window from the invoice's
    // close on, the send window's opening included, as the send window is.
    EXPECT_EQ(reciboTrasCerrarFactura, ventanaDetalle);
    EXPECT_EQ(reciboConEnvio, ventanaDetalle);
    EXPECT_EQ(envioAtado, ventanaDetalle);
    // Receipt -> voucher window -> console.
    ASSERT_EQ(cadenaRecibo.size(), 3);
    EXPECT_EQ(cadenaRecibo[0], ventanaDetalle);
    EXPECT_EQ(cadenaRecibo[1], ventanaConsola);
    EXPECT_EQ(cadenaRecibo[2], nullptr);
    // With the voucher window gone as well, the console.
    EXPECT_EQ(recibo->windowHandle()->transientParent(), ventanaConsola);
    for (auto t : {VisoresComprobante::TipoVisor::Stock, VisoresComprobante::TipoVisor::VentaCompra,
                   VisoresComprobante::TipoVisor::ReciboPago, VisoresComprobante::TipoVisor::Asiento})
        VisoresComprobante::RegistrarVisor(t, nullptr);
    delete recibo.data();
    FrmEnviar::DestruirInstancia();
    consola.hide();
}

// Printed to a PDF file, the page goes as text: small, and its voucher number
// can be found in it.
TEST_F(VentanaDetalle, PrintedToAPdfFileThePageKeepsItsText) {
    QPointer<FrmConsCpteVtasDetalle> v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(clave(), true);
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("INSUMOS")); }));
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = temp.ruta(QStringLiteral("comprobante.pdf"));
    impresora.setOutputFileName(pdf);
    v->ImprimirEn(&impresora);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_LT(QFileInfo(pdf).size(), 400 * 1024);
    const QString texto = prueba::TextoPdf(pdf, false);
    EXPECT_TRUE(texto.contains(id.left(12))) << texto.left(400).toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("INSUMOS")));
    v->PulsarBoton(QStringLiteral("SALIR"));
    ASSERT_TRUE(esperarHasta([&] { return v.isNull(); }));
}

// On paper the page is laid out to the printer's printable width: the road
// the preview and the printer take (ImprimirEn), here into a PDF file on A4
// and on Carta, holds the voucher's whole total, every word of it inside the
// paper's right margin.
TEST_F(VentanaDetalle, OnPaperTheWholeTotalIsInsideTheMargins) {
    const QString factura = QStringLiteral("000100000003B");
    const QString total = valor(QStringLiteral("SELECT IMPORTE FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '%1'")
                                    .arg(factura))
                              .toString();
    ASSERT_FALSE(total.isEmpty());
    QPointer<FrmConsCpteVtasDetalle> v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(DiaDemoVisor::clave(QStringLiteral("FC"), factura), true);
    v->resize(800, 600);
    v->show();
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("TOTAL PESOS")); }));
    for (const auto tamano : {QPageSize::A4, QPageSize::Letter}) {
        SCOPED_TRACE(QPageSize(tamano).name().toStdString());
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setPageSize(QPageSize(tamano));
        impresora.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        const QString pdf = temp.ruta(QStringLiteral("papel%1.pdf").arg(int(tamano)));
        impresora.setOutputFileName(pdf);
        ASSERT_TRUE(v->ImprimirEn(&impresora));
        // Each word with its box, in points.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString cajas = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpression pagina(QStringLiteral("<page width=\"([0-9.]+)\""));
        const double ancho = pagina.match(cajas).captured(1).toDouble();
        EXPECT_NEAR(ancho, QPageSize(tamano).sizePoints().width(), 1);
        const double margenDerecho = ancho - 10 * 72 / 25.4;
        const QRegularExpression palabra(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
                                                        "yMax=\"[0-9.]+\">([^<]*)</word>"));
        QStringList palabras;
        for (auto it = palabra.globalMatch(cajas); it.hasNext();) {
            const auto m = it.next();
            palabras << m.captured(2);
            EXPECT_LE(m.captured(1).toDouble(), margenDerecho + 0.5) << m.captured(2).toStdString();
        }
        const QString texto = palabras.join(QLatin1Char(' '));
        EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL PESOS"))) << texto.toStdString();
        // The total as the page writes it, whole.
        const QStringList formas = formasDelImporte(total.toDouble());
        EXPECT_TRUE(palabras.contains(formas[0]) || palabras.contains(formas[1]))
            << formas[0].toStdString() << "\n" << texto.toStdString();
    }
    delete v;
}

// "Imprimir" to a PDF file, then "Vista Preliminar" in the same window, on A4
// and on Carta as "Configurar Impresora" sets them: the preview draws the
// sheets of the PDF the browser lays out on that paper (as many, none blank,
// the voucher's total inside the printable area), and the saved file stays
// byte for byte as it was. The preview once took the file the print had left
// in the window's printer for its own: it showed nothing and wrote over it.
TEST_F(VentanaDetalle, ThePreviewAfterAPrintToAFileDrawsThePageAndLeavesTheFile) {
    const QString factura = QStringLiteral("000100000003B");
    const QStringList total = formasDelImporte(
        valor(QStringLiteral("SELECT IMPORTE FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '%1'").arg(factura))
            .toDouble());
    QPointer<FrmConsCpteVtasDetalle> v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(DiaDemoVisor::clave(QStringLiteral("FC"), factura), true);
    v->resize(800, 600);
    v->show();
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("TOTAL PESOS")); }));
    const auto aceptar = [](QDialog& d) {
        if (auto* botones = d.findChild<QDialogButtonBox*>()) botones->button(QDialogButtonBox::Ok)->click();
    };
    for (const auto tamano : {QPageSize::A4, QPageSize::Letter}) {
        SCOPED_TRACE(QPageSize(tamano).name().toStdString());
        alAbrirse<QPageSetupDialog>([&](QPageSetupDialog& d) {
            auto* papel = d.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            if (papel) papel->setCurrentIndex(papel->findData(QVariant::fromValue(QPageSize(tamano))));
            aceptar(d);
        });
        v->PulsarBoton(QStringLiteral("IMPR_CFG"));

        const QString pdf = temp.ruta(QStringLiteral("guardado%1.pdf").arg(int(tamano)));
        alAbrirse<QPrintDialog>([&](QPrintDialog& d) {
            // The file is the last destination the dialog lists.
            if (auto* destino = d.findChild<QComboBox*>(QStringLiteral("printers")))
                destino->setCurrentIndex(destino->count() - 1);
            if (auto* archivo = d.findChild<QLineEdit*>(QStringLiteral("filename"))) archivo->setText(pdf);
            aceptar(d);
        });
        v->PulsarBoton(QStringLiteral("IMPRIMIR"));
        const QByteArray guardado = bytes(pdf);
        ASSERT_FALSE(guardado.isEmpty());

        QList<prueba::HojaDibujada> hojas;
        QPageSize::PageSizeId enVista = QPageSize::Custom;
        alAbrirse<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            if (auto* vista = d.findChild<QPrintPreviewWidget*>()) hojas = prueba::HojasDeVistaPrevia(*vista, *d.printer());
            enVista = d.printer()->pageLayout().pageSize().id();
            d.reject();
        });
        v->PulsarBoton(QStringLiteral("VISTA_PRELIMINAR"));

        EXPECT_EQ(enVista, tamano);
        const prueba::DocumentoPdf documento = prueba::LeerPdf(pdf);
        ASSERT_FALSE(documento.hojas.isEmpty());
        EXPECT_NEAR(documento.hojas[0].width(), QPageSize(tamano).sizePoints().width(), 1);
        const bool conPuntos = std::any_of(documento.palabras.begin(), documento.palabras.end(),
                                           [&](const prueba::PalabraPdf& p) { return p.texto == total[1]; });
        EXPECT_TRUE(prueba::HojasEnteras(documento, hojas, 100, {total[conPuntos ? 1 : 0]}));
        EXPECT_EQ(bytes(pdf), guardado);
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    delete v;
}

// "Vista Preliminar" of a voucher on A4 and on Carta, on a screen 800 points
// wide (the test's): the sheet opens fitted to the view's width, every column
// of the voucher inside the view, and the preview's own "Imprimir" on show,
// not behind "»". It opened at 100 %, the amounts past the right edge.
TEST_F(VentanaDetalle, ThePreviewShowsTheWholeWidthOfThePageOnANarrowScreen) {
    ASSERT_LE(QGuiApplication::primaryScreen()->availableGeometry().width(), 800);
    QPointer<FrmConsCpteVtasDetalle> v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(DiaDemoVisor::clave(QStringLiteral("FC"), QStringLiteral("000100000003B")), true);
    v->resize(800, 600);
    v->show();
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("TOTAL PESOS")); }));
    for (const auto tamano : {QPageSize::A4, QPageSize::Letter}) {
        SCOPED_TRACE(QPageSize(tamano).name().toStdString());
        alAbrirse<QPageSetupDialog>([&](QPageSetupDialog& d) {
            auto* papel = d.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            if (papel) papel->setCurrentIndex(papel->findData(QVariant::fromValue(QPageSize(tamano))));
            if (auto* botones = d.findChild<QDialogButtonBox*>()) botones->button(QDialogButtonBox::Ok)->click();
        });
        v->PulsarBoton(QStringLiteral("IMPR_CFG"));
        bool abierta = false;
        alAbrirse<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            abierta = true;
            EXPECT_EQ(d.printer()->pageLayout().pageSize().id(), tamano);
            EXPECT_TRUE(prueba::VistaPreviaEntera(d));
            EXPECT_LT(ZoomVistaPrevia(d), 1.0);
            d.reject();
        });
        v->PulsarBoton(QStringLiteral("VISTA_PRELIMINAR"));
        EXPECT_TRUE(abierta);
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    delete v;
}

// The sheets of a PDF file drawn as pictures (poppler's pdftoppm), in order;
// none when it cannot be read.
QList<QImage> hojasDePdf(const QString& pdf, int dpi = 100) {
    QList<QImage> hojas;
    const QString prefijo = pdf + QStringLiteral("-hoja");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefijo});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return hojas;
    const QFileInfo info(prefijo);
    QStringList archivos = info.dir().entryList({info.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    // pdftoppm pads the sheet's number to the count's width, so the names sort.
    for (const QString& a : archivos) hojas << QImage(info.dir().filePath(a)).convertToFormat(QImage::Format_RGB32);
    return hojas;
}

// Two prints draw alike: as many sheets, dot for dot.
::testing::AssertionResult mismasHojas(const QList<QImage>& esperadas, const QList<QImage>& dibujadas) {
    if (esperadas.isEmpty()) return ::testing::AssertionFailure() << "nothing drawn";
    if (esperadas.size() != dibujadas.size())
        return ::testing::AssertionFailure() << dibujadas.size() << " sheets for " << esperadas.size();
    for (int i = 0; i < esperadas.size(); ++i) {
        const QImage& a = esperadas[i];
        const QImage& b = dibujadas[i];
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "sheet " << i + 1 << " of another size";
        int distintos = 0;
        QRect donde;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    ++distintos;
                    donde |= QRect(x, y, 1, 1);
                }
        if (distintos)
            return ::testing::AssertionFailure() << "sheet " << i + 1 << ": " << distintos << " dots differ, from ("
                                                 << donde.left() << ", " << donde.top() << ") to (" << donde.right()
                                                 << ", " << donde.bottom() << ")";
    }
    return ::testing::AssertionSuccess();
}

// A toolbar command clicked as the cashier clicks it.
void pulsarEnBarra(VentanaVisor& v, const char* clave) {
    auto* accion = v.Toolbar1->findChild<QAction*>(QLatin1String(clave));
    ASSERT_TRUE(accion) << clave;
    QTest::mouseClick(v.Toolbar1->widgetForAction(accion), Qt::LeftButton);
}

// "Buscar Texto", a word, Enter, then "Cerrar" leaves the page's first link
// ("[VER ASIENTO]", whose anchor runs on over the rule at the voucher's foot)
// with the focus. The page goes to a PDF file ("Imprimir", the file chosen in
// the print dialog) and to the preview as a print before the search drew it:
// the browser drew the focused element's orange frame on the paper too.
TEST_F(VentanaDetalle, AfterASearchThePaperAndThePreviewDrawThePageAsWithoutIt) {
    QPointer<FrmConsCpteVtasDetalle> v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(DiaDemoVisor::clave(QStringLiteral("FC"), QStringLiteral("000100000003B")), true);
    v->resize(800, 600);
    v->show();
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("[VER ASIENTO]")); }));
    struct Impreso {
        QList<QImage> archivo, vista;
    };
    // The window a chooser or the preview leaves gets the input back, as the
    // desktop gives it back: the page, and what has the focus in it, are
    // focused again when the browser lays the page out for the paper.
    const auto activar = [&] {
        v->activateWindow();
        return QTest::qWaitForWindowActive(v);
    };
    const auto imprimir = [&](const QString& nombre) {
        Impreso r;
        alAbrirse<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            if (auto* vista = d.findChild<QPrintPreviewWidget*>())
                for (const prueba::HojaDibujada& h : prueba::HojasDeVistaPrevia(*vista, *d.printer()))
                    r.vista << h.imagen;
            d.reject();
        });
        pulsarEnBarra(*v, "VISTA_PRELIMINAR");
        EXPECT_TRUE(activar());
        const QString pdf = temp.ruta(nombre);
        alAbrirse<QPrintDialog>([&](QPrintDialog& d) {
            // The file is the last destination the dialog lists.
            if (auto* destino = d.findChild<QComboBox*>(QStringLiteral("printers")))
                destino->setCurrentIndex(destino->count() - 1);
            if (auto* archivo = d.findChild<QLineEdit*>(QStringLiteral("filename"))) archivo->setText(pdf);
            if (auto* botones = d.findChild<QDialogButtonBox*>()) botones->button(QDialogButtonBox::Ok)->click();
            activar();
        });
        pulsarEnBarra(*v, "IMPRIMIR");
        r.archivo = hojasDePdf(pdf);
        EXPECT_TRUE(activar());
        return r;
    };
    ASSERT_TRUE(activar());
    const Impreso sinBuscar = imprimir(QStringLiteral("sin_buscar.pdf"));
    ASSERT_FALSE(sinBuscar.archivo.isEmpty());
    ASSERT_EQ(sinBuscar.vista.size(), sinBuscar.archivo.size());

    pulsarEnBarra(*v, "BUSCAR_TEXTO");
    ASSERT_TRUE(v->TxtBuscar->hasFocus());
    int busquedas = 0;
    QObject::connect(v->wbExplorer->page(), &QWebEnginePage::findTextFinished, v, [&] { ++busquedas; });
    QTest::keyClicks(v->TxtBuscar, QStringLiteral("INSUMOS"));
    QTest::keyClick(v->TxtBuscar, Qt::Key_Return);
    ASSERT_TRUE(esperarHasta([&] { return busquedas > 0; }));
    QPushButton* cerrar = nullptr;
    for (auto* b : v->BarraBuscar->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Cerrar")) cerrar = b;
    ASSERT_TRUE(cerrar);
    QTest::mouseClick(cerrar, Qt::LeftButton);
    // What the cashier then has on screen: the page's first link focused,
    // with the browser's frame around it.
    ASSERT_TRUE(activar());
    QString enFoco;
    ASSERT_TRUE(esperarHasta([&] {
        bool listo = false;
        v->wbExplorer->page()->runJavaScript(
            QStringLiteral("var e = document.activeElement;"
                           " e === document.querySelector('a') && e.matches(':focus-visible') ? e.textContent : ''"),
            QWebEngineScript::ApplicationWorld, [&](const QVariant& r) {
                enFoco = r.toString();
                listo = true;
            });
        esperarHasta([&] { return listo; });
        return enFoco.contains(QStringLiteral("[VER ASIENTO]"));
    }));

    const Impreso tras = imprimir(QStringLiteral("tras_buscar.pdf"));
    EXPECT_TRUE(mismasHojas(sinBuscar.archivo, tras.archivo)) << "the PDF file";
    EXPECT_TRUE(mismasHojas(sinBuscar.vista, tras.vista)) << "the preview";
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    delete v;
}

// A style sheet that cannot be written leaves its trace in CVERR.LOG, asks
// nothing, and the page is still written and shown.
TEST_F(VentanaDetalle, AStyleSheetThatCannotBeWrittenIsLoggedAndThePageStillShows) {
    FrmConsCpteVtasDetalle* v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(clave(), true);
    const QDir carpeta = QFileInfo(v->ArchivoHTML()).absoluteDir();
    ASSERT_TRUE(QFile::remove(carpeta.filePath(QStringLiteral("Style.css"))));
    ASSERT_TRUE(carpeta.mkdir(QStringLiteral("Style.css")));
    QFile::remove(v->ArchivoHTML());
    QFile::remove(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
    v->Mostrar(clave(), true);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    EXPECT_TRUE(leer(v->ArchivoHTML()).contains(QStringLiteral("INSUMOS")));
    QFile log(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray linea = log.readAll();
    EXPECT_TRUE(linea.contains("Rutina: - Mostrar Mensaje Ha ocurrido el Siguiente Error (75) No se pudo escribir la hoja "
                               "de estilo"))
        << linea.toStdString();
    delete v;
}

// A link clicked on the window's page goes through the routing table; the
// page's own file loads.
TEST_F(VentanaDetalle, ALinkOnThePageIsRoutedAndThePageStays) {
    FrmConsCpteVtasDetalle* v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(clave(), true);
    v->resize(800, 600);
    v->show();
    const QUrl propia = QUrl::fromLocalFile(v->ArchivoHTML());
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("INSUMOS")); }));
    EXPECT_EQ(v->wbExplorer->url(), propia);

    VisoresComprobante::AbridorRegistro registro;
    VisoresComprobante::EstablecerAbridor(&registro);
    v->wbExplorer->page()->runJavaScript(
        QStringLiteral("var a = document.createElement('a'); a.href = '_TC_NCCP_SUCURSAL_0002_NUMERO_00000003_LETRA_A';"
                       "document.body.appendChild(a); a.click();"),
        QWebEngineScript::ApplicationWorld);
    const bool llego = esperarHasta([&] { return !registro.aperturas.isEmpty(); });
    VisoresComprobante::EstablecerAbridor(nullptr);
    ASSERT_TRUE(llego);
    ASSERT_EQ(registro.aperturas.size(), 1);
    EXPECT_EQ(int(registro.aperturas[0].visor), int(VisoresComprobante::TipoVisor::VentaCompra));
    EXPECT_FALSE(registro.aperturas[0].esVenta);
    EXPECT_FALSE(registro.aperturas[0].modal);
    EXPECT_EQ(registro.aperturas[0].clave.IdComprobante(), QStringLiteral("000200000003A"));
    EXPECT_EQ(v->wbExplorer->url(), propia);
    delete v;
}

// Each application on an invoice's page, clicked in the browser, reaches the
// router with the key of the applying voucher (a type stored "CB  " too).
TEST_F(VentanaDetalle, EveryApplicationLinkReachesTheRouterWithItsKey) {
    const QString fc = valor(QStringLiteral("SELECT IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'CB' ORDER BY ID"))
                           .toString();
    const QString cb = valor(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'CB' ORDER BY ID")).toString();
    FrmConsCpteVtasDetalle* v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(DiaDemoVisor::clave(QStringLiteral("FC"), fc), true);
    v->resize(800, 600);
    v->show();
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("COMPROBANTES QUE APLICAN A")); }));

    const int aplicaciones =
        valor(QStringLiteral("SELECT count(*) FROM MV_APLICACION WHERE TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN = '") +
              fc + QLatin1Char('\''))
            .toInt();
    ASSERT_GE(aplicaciones, 1);
    const int anclas = 4 * aplicaciones + 1;  // four cells per application, then the entry link
    VisoresComprobante::AbridorRegistro registro;
    VisoresComprobante::EstablecerAbridor(&registro);
    for (int i = 0; i < anclas; ++i) {
        v->wbExplorer->page()->runJavaScript(
            QStringLiteral("document.querySelectorAll('a')[%1].click();").arg(i), QWebEngineScript::ApplicationWorld);
        esperarHasta([&] { return registro.aperturas.size() > i; });
    }
    VisoresComprobante::EstablecerAbridor(nullptr);
    ASSERT_EQ(registro.aperturas.size(), anclas);
    // Every cell of a row opens its receipt; the "CB  " receipt is among them.
    QStringList abiertos;
    for (int i = 0; i + 1 < anclas; ++i) {
        EXPECT_EQ(int(registro.aperturas[i].visor), int(VisoresComprobante::TipoVisor::ReciboPago)) << i;
        EXPECT_EQ(registro.aperturas[i].clave, registro.aperturas[i - i % 4].clave) << i;
        abiertos << registro.aperturas[i].clave.tc + registro.aperturas[i].clave.IdComprobante();
    }
    EXPECT_EQ(abiertos.count(QStringLiteral("CB") + cb), 4);
    EXPECT_EQ(int(registro.aperturas[anclas - 1].visor), int(VisoresComprobante::TipoVisor::Asiento));
    EXPECT_EQ(registro.aperturas[anclas - 1].clave.IdComprobante(), fc);
    delete v;
}

}  // namespace

// A voucher link, followed while another program holds the database: the
// viewer's page is one command, named by the voucher. One wait, one message,
// and no viewer opens, empty or half-filled, whether the modal voucher window
// of the report's links or a drill-down viewer of a voucher page's links.
// Let go, the same link opens its viewer without a word.
TEST_F(VentanaDetalle, ALinkOnAHeldDatabaseWaitsOnceSaysItOnceAndOpensNoViewer) {
    VisorCtrlDiff::Registrar();
    const QString cb = valor(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'CB' ORDER BY ID")).toString();
    ASSERT_FALSE(cb.isEmpty());
    const VisoresComprobante::Apertura aperturas[] = {
        {VisoresComprobante::TipoVisor::DetalleComprobante, clave(), true, true},
        {VisoresComprobante::TipoVisor::ReciboPago, DiaDemoVisor::clave(QStringLiteral("CB"), cb), true, false},
    };
    auto visores = [] {
        QStringList v;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<VentanaVisor*>(w)) v << w->objectName();
        return v;
    };
    prueba::TiempoDePrueba<> tiempo;
    const qint64 espera = gConexion().EsperaBloqueoMs();
    for (const VisoresComprobante::Apertura& a : aperturas) {
        const QString nombre = VisoresComprobante::NombreComando(a.clave);
        SCOPED_TRACE(nombre.toStdString());
        QStringList abiertos = QStringList{QStringLiteral("(sin mirar)")};
        tiempo.guion.mensajes.clear();
        tiempo.ahora = 0;
        {
            const prueba::ProgramadorInmediato avisos;
            prueba::BaseTomada otro(base->ruta());
            ASSERT_TRUE(otro.tomada);
            // A modal viewer that did open is seen and closed from its own loop.
            QTimer mirar;
            QObject::connect(&mirar, &QTimer::timeout, [&] {
                if (auto* v = qobject_cast<VentanaVisor*>(QApplication::activeModalWidget())) {
                    abiertos = visores();
                    v->close();
                }
            });
            mirar.start(0);
            VisoresComprobante::Abridor().Abrir(a);
            mirar.stop();
            if (abiertos == QStringList{QStringLiteral("(sin mirar)")}) abiertos = visores();
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(abiertos.isEmpty()) << abiertos.join(',').toStdString();
        EXPECT_EQ(tiempo.esperas(), 1) << prueba::TextosDe(tiempo.guion.mensajes).toStdString();
        EXPECT_GE(tiempo.ahora, espera);
        EXPECT_LT(tiempo.ahora, 2 * espera);
        const QList<DialogosGuion::Mensaje> dichas = tiempo.cajas();
        ASSERT_EQ(dichas.size(), 1) << prueba::TextosDe(dichas).toStdString();
        EXPECT_EQ(dichas.first().titulo, nombre);
        EXPECT_TRUE(dichas.first().texto.contains(QStringLiteral("\"%1\" se detuvo").arg(nombre)))
            << dichas.first().texto.toStdString();
        EXPECT_TRUE(dichas.first().texto.contains(DialectoSQL::TextoEsperaBloqueo())) << dichas.first().texto.toStdString();
        EXPECT_FALSE(ComandoDetenido(gConexion()));

        // Let go: the viewer opens.
        tiempo.guion.mensajes.clear();
        bool abrio = false;
        QTimer mirar;
        QObject::connect(&mirar, &QTimer::timeout, [&] {
            if (auto* v = qobject_cast<VentanaVisor*>(QApplication::activeModalWidget())) {
                abrio = true;
                v->close();
            }
        });
        mirar.start(20);
        VisoresComprobante::Abridor().Abrir(a);
        mirar.stop();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<VentanaVisor*>(w); v && v->isVisible()) {
                abrio = true;
                v->close();
            }
        EXPECT_TRUE(abrio);
        EXPECT_TRUE(tiempo.cajas().isEmpty()) << prueba::TextosDe(tiempo.cajas()).toStdString();
    }
    for (auto t : {VisoresComprobante::TipoVisor::Stock, VisoresComprobante::TipoVisor::VentaCompra,
                   VisoresComprobante::TipoVisor::ReciboPago, VisoresComprobante::TipoVisor::Asiento})
        VisoresComprobante::RegistrarVisor(t, nullptr);
}

// A drill-down viewer opened from a link of the voucher window (modal to the
// window of the report) is the active window and takes the keys: Esc, typed
// as a person types it, closes that viewer only; the voucher window stays.
TEST_F(VentanaDetalle, AViewerOpenedFromAViewersLinkTakesEscAndClosesAlone) {
    VisorCtrlDiff::Registrar();
    const QString fc = facturaCobrada();
    QWidget informe;
    mostrarInforme(informe);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&informe));
    QPointer<FrmConsCpteVtasDetalle> detalle;
    QPointer<VisorCtrlDiff> recibo;
    bool activo = false, cerradoConEsc = false, detalleSigue = false;
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        auto* v = qobject_cast<FrmConsCpteVtasDetalle*>(QApplication::activeModalWidget());
        if (!v || detalle) return;
        mirar.stop();
        detalle = v;
        if (!esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("COMPROBANTES QUE APLICAN A")); })) {
            v->close();
            return;
        }
        static_cast<void>(QTest::qWaitForWindowActive(v));
        // The first application link opens the receipt that pays the invoice.
        v->wbExplorer->page()->runJavaScript(QStringLiteral("document.querySelectorAll('a')[0].click();"),
                                             QWebEngineScript::ApplicationWorld);
        esperarHasta([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = qobject_cast<FrmControlDiferenciasRECIBODetalle*>(w); r && r->isVisible()) recibo = r;
            return !recibo.isNull();
        });
        if (recibo) {
            activo = QTest::qWaitForWindowActive(recibo) && QApplication::activeWindow() == recibo.data();
            if (QGuiApplication::focusWindow()) QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            cerradoConEsc = esperarHasta([&] { return recibo.isNull() || !recibo->isVisible(); }, 5000);
            detalleSigue = detalle && detalle->isVisible();
            if (recibo && recibo->isVisible()) recibo->close();
        }
        if (detalle && detalle->isVisible()) detalle->PulsarBoton(QStringLiteral("SALIR"));
    });
    mirar.start(20);
    VisoresComprobante::Abridor().Abrir({VisoresComprobante::TipoVisor::DetalleComprobante,
                                         DiaDemoVisor::clave(QStringLiteral("FC"), fc), true, true});
    mirar.stop();
    ASSERT_TRUE(esperarHasta([&] { return detalle.isNull(); }));
    EXPECT_TRUE(activo);
    EXPECT_TRUE(cerradoConEsc);
    EXPECT_TRUE(detalleSigue);
    EXPECT_TRUE(informe.isVisible());
    for (auto t : {VisoresComprobante::TipoVisor::Stock, VisoresComprobante::TipoVisor::VentaCompra,
                   VisoresComprobante::TipoVisor::ReciboPago, VisoresComprobante::TipoVisor::Asiento})
        VisoresComprobante::RegistrarVisor(t, nullptr);
}
