// Mailing a voucher page from its window and opening the attachments.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <utility>

#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "ServidorFTP.h"
#include "clsEstacion.h"

namespace {

class CorreoPaginaTest : public prueba::EnvioBase {
protected:
    void SetUp() override {
        prueba::EnvioBase::SetUp();
        ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = 'caja@tienda.test' WHERE NOMBRE = 'ADMIN'"));
        clsEstacion::EstablecerAbridor([this](const QUrl& u) {
            abiertos.append(u.toLocalFile());
            return true;
        });
    }
    void TearDown() override {
        clsEstacion::EstablecerAbridor(nullptr);
        FrmEnviar::EstablecerGeneradorEstiloCSS(nullptr);
        ventana.reset();
        prueba::EnvioBase::TearDown();
    }
    FrmEnviar& v() {
        if (!ventana) ventana = std::make_unique<FrmEnviar>();
        return *ventana;
    }
    QString archivo(const QString& nombre, const QByteArray& datos = "x") {
        const QString ruta = carpeta.filePath(nombre);
        QDir().mkpath(QFileInfo(ruta).path());
        prueba::EscribirArchivo(ruta, datos);
        return ruta;
    }
    std::unique_ptr<FrmEnviar> ventana;
    QStringList abiertos;
};

TEST_F(CorreoPaginaTest, PageIsMailedWithItsLineEndsToTheAccountsAddress) {
    QStringList hojas;
    FrmEnviar::EstablecerGeneradorEstiloCSS([&](const QString& c) { hojas.append(c); });
    // The viewer's page lives in its window's own folder.
    QString pagina = archivo(QStringLiteral("visor/FrmConsCpteVtasDetalle.htm"),
                             "<HTML><BODY>Factura\r\nnro 12\r\n</BODY></HTML>\r\n");
    QString cuenta = QStringLiteral("1130103");
    v().EnviarMail_Especial(cuenta, pagina);

    EXPECT_TRUE(v().isVisible());
    EXPECT_FALSE(v().isModal());
    EXPECT_TRUE(v().MostrarAntes);
    // The window previews and attaches a copy in a folder of its own.
    const QDir propia(v().CarpetaPagina());
    EXPECT_EQ(v().ArchivoWeb, propia.filePath(QStringLiteral("FrmConsCpteVtasDetalle.htm")));
    EXPECT_NE(QFileInfo(v().ArchivoWeb).absolutePath(), QFileInfo(pagina).absolutePath());
    // The words of two lines stay apart.
    EXPECT_EQ(v().TextoMensaje(), QStringLiteral("<HTML><BODY>Factura\r\nnro 12\r\n</BODY></HTML>\r\n"));
    EXPECT_EQ(v().C().txtAttach->text(), v().ArchivoWeb);
    EXPECT_EQ(v().C().TxtFields[1]->text(), QStringLiteral("compras@almacenelsol.example.com"));
    EXPECT_EQ(v().C().TxtFields[0]->text(), QStringLiteral("caja@tienda.test"));
    ASSERT_EQ(hojas.size(), 1);
    // In the window's own folder: neither beside the viewer's page nor in the
    // shared temporary folder the console's report uses.
    EXPECT_EQ(QDir(hojas[0]).canonicalPath(), propia.canonicalPath());
    EXPECT_NE(QDir(hojas[0]).canonicalPath(), QDir(carpeta.filePath(QStringLiteral("visor"))).canonicalPath());
    EXPECT_NE(QDir(hojas[0]).canonicalPath(), QDir(clsEstacion::CarpetaTemporal()).canonicalPath());
    EXPECT_TRUE(dialogos->textosMostrados().isEmpty());
}

// With the real sheet writer: the console report's sheet in the temporary
// folder keeps its bytes when a viewer's page is mailed.
TEST_F(CorreoPaginaTest, MailingAViewersPageLeavesTheConsoleReportsSheetAlone) {
    QTemporaryDir temporal;
    const QByteArray antes = qgetenv("TEMP");
    qputenv("TEMP", temporal.path().toUtf8());
    const QString hojaConsola = QDir(clsEstacion::CarpetaTemporal()).filePath(QStringLiteral("Style_CtrlDIFF.css"));
    prueba::EscribirArchivo(hojaConsola, "/* hoja del informe */");
    QString pagina = archivo(QStringLiteral("visor2/FrmConsCpteVtasDetalle.htm"), "<HTML><BODY>x</BODY></HTML>");
    QString cuenta;
    v().EnviarMail_Especial(cuenta, pagina);
    QFile consola(hojaConsola);
    ASSERT_TRUE(consola.open(QIODevice::ReadOnly));
    EXPECT_EQ(consola.readAll(), QByteArray("/* hoja del informe */"));
    // Nothing is written beside the viewer's page either; the page and the
    // sheet it links go, copied, into the send window's folder.
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("visor2/Style_CtrlDIFF.css"))));
    EXPECT_TRUE(QFile::exists(QDir(v().CarpetaPagina()).filePath(QStringLiteral("Style_CtrlDIFF.css"))));
    qputenv("TEMP", antes);
}

// The copies stay while the window can send them, and go when it closes,
// whichever way it closes; the viewer's page stays where it was.
TEST_F(CorreoPaginaTest, ThePagesCopiesGoWhenTheWindowCloses) {
    const QList<std::pair<const char*, std::function<void(FrmEnviar&)>>> cierres = {
        {"Salir", [](FrmEnviar& f) { f.cmdExit_Click(); }},
        {"close box", [](FrmEnviar& f) { f.close(); }},
        {"WhatsApp pane", [](FrmEnviar& f) { f.cmdSalir_Click(); }},
    };
    QString pagina = archivo(QStringLiteral("visor3/FrmConsCpteVtasDetalle.htm"), "<HTML><BODY>x</BODY></HTML>");
    for (const auto& [nombre, cerrar] : cierres) {
        SCOPED_TRACE(nombre);
        QString cuenta;
        v().EnviarMail_Especial(cuenta, pagina);
        const QString copias = v().CarpetaPagina();
        ASSERT_TRUE(v().isVisible());
        ASSERT_TRUE(QFile::exists(v().ArchivoWeb));
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFile::exists(v().ArchivoWeb));
        cerrar(v());
        EXPECT_FALSE(v().isVisible());
        EXPECT_FALSE(QFileInfo::exists(copias));
        EXPECT_TRUE(QFile::exists(pagina));
    }
}

TEST_F(CorreoPaginaTest, WithoutAPageOnlyTheSenderIsFilledAndNothingShows) {
    QString vacio, cuenta = QStringLiteral("1130103");
    v().EnviarMail_Especial(cuenta, vacio);
    EXPECT_FALSE(v().isVisible());
    EXPECT_TRUE(v().MostrarAntes);
    EXPECT_TRUE(v().ArchivoWeb.isEmpty());
    EXPECT_EQ(v().C().TxtFields[0]->text(), QStringLiteral("caja@tienda.test"));
    EXPECT_TRUE(v().C().TxtFields[1]->text().isEmpty());
}

TEST_F(CorreoPaginaTest, AMissingPageIsToldAndTheWindowStaysHidden) {
    QString cuenta, pagina = carpeta.filePath(QStringLiteral("no-esta.htm"));
    v().EnviarMail_Especial(cuenta, pagina);
    EXPECT_FALSE(v().isVisible());
    ASSERT_EQ(dialogos->textosMostrados().size(), 1);
    EXPECT_TRUE(dialogos->textosMostrados()[0].startsWith(QStringLiteral("No se pudo leer la página \"") + pagina));
}

// What a viewer's page that could not be written leaves (a file of nothing)
// is refused with its reason: nothing is copied and the window stays hidden.
TEST_F(CorreoPaginaTest, AnEmptyPageIsRefusedAndTheWindowStaysHidden) {
    QString cuenta, pagina = archivo(QStringLiteral("visor/FrmConsCpteVtasDetalle.htm"), QByteArray());
    v().EnviarMail_Especial(cuenta, pagina);
    EXPECT_FALSE(v().isVisible());
    ASSERT_EQ(dialogos->textosMostrados().size(), 1);
    EXPECT_EQ(dialogos->textosMostrados()[0], QStringLiteral("La página \"") + pagina +
                                                 QStringLiteral("\" está vacía: no se pudo escribir entera y no se "
                                                                "envía. Vuelva a abrir el comprobante."));
    EXPECT_TRUE(v().C().txtAttach->text().isEmpty());
}

// Each existing document of the list goes to the desktop; missing files and programs are told.
TEST_F(CorreoPaginaTest, AttachmentsOpenOneByOneAndProgramsNever) {
    const QString conBlanco = archivo(QStringLiteral("mis docs/factura 12.pdf"));
    const QString texto = archivo(QStringLiteral("nota.txt"));
    const QString programa = archivo(QStringLiteral("abrir.sh"), "#!/bin/sh\ntouch /tmp/no\n");
    QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);
    const QString lanzador = archivo(QStringLiteral("x.desktop"), "[Desktop Entry]\nExec=true\n");
    const QString falta = carpeta.filePath(QStringLiteral("falta.pdf"));
    struct Caso {
        const char* nombre;
        QString lista;
        QStringList abiertos;
        bool resultado;
        QStringList nombrados;
    };
    const QList<Caso> casos = {
        {"two documents", conBlanco + ";" + texto + ";", {conBlanco, texto}, true, {}},
        {"quoted path with blanks", "\"" + conBlanco + "\"", {conBlanco}, true, {}},
        {"missing and programs", falta + ";" + programa + ";" + texto + ";" + lanzador, {texto}, false,
         {falta, programa, lanzador}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        abiertos.clear();
        dialogos->mensajes.clear();
        EXPECT_EQ(v().AbrirAdjunto(caso.lista, 2), caso.resultado);
        EXPECT_EQ(abiertos, caso.abiertos);
        const QString aviso = dialogos->textosMostrados().join(QStringLiteral("|"));
        for (const QString& n : caso.nombrados) EXPECT_TRUE(aviso.contains(n)) << aviso.toStdString();
        if (caso.nombrados.isEmpty()) {
            EXPECT_TRUE(aviso.isEmpty());
        }
    }
    abiertos.clear();
    v().C().txtAttach->setText(texto + QStringLiteral(";"));
    v().C().CmdAbrir->click();
    EXPECT_EQ(abiertos, QStringList({texto}));
}

}  // namespace

namespace {

// The window stays loaded between two sends (hidden, not closed); after the
// console switches boxes it previews the page it attaches, not the first one.
TEST_F(CorreoPaginaTest, AWindowKeptLoadedPreviewsThePageItAttachesAfterTheBoxChanges) {
    const QString caja1 = archivo(QStringLiteral("CRM_1.html"), "<html><body>CAJA 1</body></html>");
    const QString caja2 = archivo(QStringLiteral("CRM_2.html"), "<html><body>CAJA 2</body></html>");
    for (const QString& pagina : {caja1, caja2}) {
        SCOPED_TRACE(pagina.toStdString());
        v().MostrarAntes = true;
        v().ArchivoWeb = pagina;
        v().C().txtAttach->setText(pagina + QStringLiteral(";"));
        v().show();
        EXPECT_EQ(v().C().WebBrowser1->url(), QUrl::fromLocalFile(pagina));
        EXPECT_EQ(v().C().txtAttach->text().section(QLatin1Char(';'), 0, 0), pagina);
        v().hide();
    }
}

// Two reports made in the same second share a file name: the window kept
// loaded previews the file as it was rewritten, not what it showed before.
TEST_F(CorreoPaginaTest, AWindowKeptLoadedPreviewsAPageRewrittenInPlaceAsItNowIs) {
    const QString pagina = archivo(QStringLiteral("CRM_2005.html"), "<html><body>CAJA 1</body></html>");
    QWebEngineView* vista = v().C().WebBrowser1;
    // Shows the window on the page and reads what it renders once loaded.
    const auto mostrar = [&] {
        QString texto;
        QEventLoop bucle;
        const auto c = QObject::connect(vista, &QWebEngineView::loadFinished, &bucle, [&](bool ok) {
            if (!ok || vista->url() != QUrl::fromLocalFile(pagina)) return;
            vista->page()->toPlainText([&](const QString& t) {
                texto = t;
                bucle.quit();
            });
        });
        QTimer::singleShot(20000, &bucle, &QEventLoop::quit);
        v().MostrarAntes = true;
        v().ArchivoWeb = pagina;
        v().C().txtAttach->setText(pagina + QStringLiteral(";"));
        v().show();
        bucle.exec();
        QObject::disconnect(c);
        v().hide();
        return texto.trimmed();
    };
    EXPECT_EQ(mostrar(), QStringLiteral("CAJA 1"));
    prueba::EscribirArchivo(pagina, "<html><body>CAJA 2</body></html>");
    EXPECT_EQ(mostrar(), QStringLiteral("CAJA 2"));
}

}  // namespace
