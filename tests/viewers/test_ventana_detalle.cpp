// The voucher detail window in the real browser, offscreen: opened from a
// voucher link of the closing report, its commands, and its own links.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QLineEdit>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "ConsolaPrueba.h"
#include "EscritorInforme.h"
#include "FrmControlDiferenciasCBTECTABLE.h"
#include "FrmControlDiferenciasRECIBODetalle.h"
#include "FrmConsCpteVtasDetalle.h"
#include "FrmDetalleCaja.h"
#include "FrmEnviar.h"
#include "ModErrores.h"
#include "NavegadorPrueba.h"
#include "VisorCtrlDiff.h"
#include "TextoPdf.h"
#include "VisorPrueba.h"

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
    QString id;
};

// A voucher link of the closing report, clicked in the console's page, opens
// the detail window modally on that voucher; once it closes the report is on
// screen again.
TEST_F(VentanaDetalle, AReportLinkOpensTheVoucherPageModally) {
    marcarDetalleVentas();
    FrmDetalleCaja consola;
    ASSERT_TRUE(mostrarConsolaConVenta(consola, id));
    const QUrl informe = QUrl::fromLocalFile(consola.ArchTemp);

    // While the window is up (modal), read it and close it.
    QString titulo, pagina;
    bool modal = false;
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
        if (esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("INSUMOS")); }))
            pagina = htmlDe(v->wbExplorer);
        direccion = v->wbExplorer->url();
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
    EXPECT_EQ(titulo, QStringLiteral("Detalle del Comprobante FC ") + id);
    EXPECT_EQ(direccion, QUrl::fromLocalFile(temp.ruta(QStringLiteral("FrmConsCpteVtasDetalle.htm"))));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Almacén La Esquina")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("FACTURA - ") + id.left(12)));
    EXPECT_TRUE(pagina.contains(QStringLiteral("1,50")));
    EXPECT_TRUE(QFile::exists(temp.ruta(QStringLiteral("Style.css"))));
    // The report is shown again, and the shared window is gone.
    EXPECT_TRUE(esperarHasta([&] { return consola.WbExplorer->url() == informe; }));
    EXPECT_TRUE(esperarHasta([&] { return visto.isNull(); }));
    consola.hide();
}

TEST_F(VentanaDetalle, MailOpensTheSendWindowWithThePageAndConsultarDoesNothing) {
    QPointer<FrmConsCpteVtasDetalle> v = FrmConsCpteVtasDetalle::Instancia();
    v->Mostrar(clave(), true);
    v->PulsarBoton(QStringLiteral("mail"));
    v->PulsarBoton(QStringLiteral("CONSULTAR"));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    FrmEnviar& envio = FrmEnviar::Instancia();
    EXPECT_TRUE(envio.isVisible());
    EXPECT_EQ(envio.ArchivoWeb, v->ArchivoHTML());
    EXPECT_EQ(envio.C().txtAttach->text(), v->ArchivoHTML() + QStringLiteral(";"));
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

// Opened modally from a window (the closing report), the detail window blocks
// that window only: the receipt and entry viewers its links open come up
// beside it, modeless, and take a person's clicks and keys while it is open.
TEST_F(VentanaDetalle, TheViewersItOpensTakeInputWhileItIsOpen) {
    VisorCtrlDiff::Registrar();
    const QString fc = valor(QStringLiteral("SELECT IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'CB' ORDER BY ID"))
                           .toString();
    QWidget informe;
    auto* caja = new QLineEdit(&informe);
    informe.resize(600, 400);
    informe.show();
    informe.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&informe));

    QPointer<FrmConsCpteVtasDetalle> detalle;
    QPointer<VisorCtrlDiff> recibo, asiento;
    Qt::WindowModality modalidad = Qt::NonModal;
    QWidget* padre = nullptr;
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
        padre = v->parentWidget();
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
    EXPECT_EQ(padre, &informe);
    ASSERT_FALSE(recibo.isNull()) << "the receipt viewer did not open";
    EXPECT_FALSE(reciboModal);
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

// A style sheet that cannot be written leaves its trace in CVERR.LOG, asks
// nothing, and the page is still written and shown.
TEST_F(VentanaDetalle, AStyleSheetThatCannotBeWrittenIsLoggedAndThePageStillShows) {
    ASSERT_TRUE(QDir(temp.carpeta()).mkdir(QStringLiteral("Style.css")));
    QFile::remove(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
    FrmConsCpteVtasDetalle* v = FrmConsCpteVtasDetalle::Instancia();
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
    const QUrl propia = QUrl::fromLocalFile(temp.ruta(QStringLiteral("FrmConsCpteVtasDetalle.htm")));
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
