// The send window's WhatsApp pane on the demo database, with a real FTP file
// area and an HTTPS server publishing it on loopback: the switch that
// publishes the attachments, the pictures and their thumbnails, the contact
// search and the copy.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QRegularExpression>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QUrlQuery>
#include <functional>

#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "FrmImgNew.h"
#include "ModFormato.h"
#include "ProgramadorEsperas.h"
#include "Reloj.h"
#include "Rutas.h"
#include "ServidorFTP.h"
#include "ServidorHttpsPrueba.h"
#include "UtilVur.h"
#include "clsBuscador.h"
#include "clsEstacion.h"

using prueba::ServidorFTP;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSello = QStringLiteral("20240111090503");

class PanelWhatsappTest : public prueba::EnvioBase {
protected:
    explicit PanelWhatsappTest(const QList<ServidorHttpsPrueba::Respuesta>& respuestas = {}) : https(respuestas) {}

    void SetUp() override {
        prueba::EnvioBase::SetUp();
        clsConexionBD& e = gConexionEstadisticas();
        e.ServidorConexion = QStringLiteral("SQLITE");
        e.BaseConexion = base->ruta();
        ASSERT_TRUE(e.OpenServerADODB(false, 1, {}, false));
        clave(QStringLiteral("FTP_CODIGOCTA"), QStringLiteral("C1"));
        escribirIni(QStringLiteral("[CierreCaja]\r\nServidorArchivosWeb=127.0.0.1\r\nPuertoArchivosWeb=%1\r\n"
                                   "UsuarioArchivosWeb=%2\r\nPasswordArchivosWeb=%3\r\nSitioArchivosWeb=%4\r\n"
                                   "ArchivoCertificadosCA=%5\r\n")
                        .arg(ftp.puerto(), ServidorFTP::kUsuario, cifrar(ServidorFTP::kPassword), https.direccion(),
                             https.certificado()));
        EstablecerFechaServidor([] { return QDateTime(QDate(2024, 1, 11), QTime(9, 5, 3)); });
        EstablecerReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
    }
    void TearDown() override {
        ventana.reset();
        clsBuscador::EstablecerElector(nullptr);
        EstablecerReloj({});
        EstablecerFechaServidor({});
        gConexionEstadisticas().Cerrar();
        QDir(CarpetaDatos() + QStringLiteral("/IMAGENES")).removeRecursively();
        prueba::EnvioBase::TearDown();
    }
    FrmEnviar& v() {
        if (!ventana) ventana = std::make_unique<FrmEnviar>();
        return *ventana;
    }
    QString adjunto(const QString& nombre, const QByteArray& datos) {
        const QString ruta = carpeta.filePath(nombre);
        prueba::EscribirArchivo(ruta, datos);
        return ruta;
    }
    QString link(const QString& remoto) const { return https.direccion() + QLatin1Char('/') + remoto; }
    // What the window shows while a transfer runs, seen from the event loop.
    void observarEspera() {
        QTimer::singleShot(0, [this] {
            vistoEsperando = v().Esperando();
            vistaEspera = !v().C().frmEspera->isHidden();
            vistaBarraActiva = v().C().UtilVur1->isEnabled();
        });
    }

    // The one uploaded file of the folder named `inicio`, a random part of 16
    // hexadecimal digits and `extension`; empty when there is not exactly one.
    QString subido(const QString& carpetaWeb, const QString& inicio, const QString& extension) {
        const QRegularExpression patron(QLatin1Char('^') + QRegularExpression::escape(inicio) + QStringLiteral("_[0-9a-f]{16}") +
                                        QRegularExpression::escape(extension) + QLatin1Char('$'));
        const QStringList nombres = QDir(ftp.raiz() + QLatin1Char('/') + carpetaWeb).entryList(QDir::Files).filter(patron);
        return nombres.size() == 1 ? carpetaWeb + nombres[0] : QString();
    }

    ServidorFTP ftp;
    ServidorHttpsPrueba https;
    std::unique_ptr<FrmEnviar> ventana;
    bool vistoEsperando = false, vistaEspera = false, vistaBarraActiva = true;
};

TEST_F(PanelWhatsappTest, SwitchPublishesTheAttachmentsNewestLinkFirst) {
    const QByteArray pdf = prueba::Bytes(3000, 1), txt = prueba::Bytes(500, 2), jpg = prueba::Bytes(800, 3);
    v().archAdjunto = adjunto("a.pdf", pdf) + ';' + adjunto("b.txt", txt) + ';' + adjunto("c.jpg", jpg);
    v().setTextoMensaje(QStringLiteral("Hola"));
    v().C().TxtFields[2]->setText(QStringLiteral(" Cierre "));
    observarEspera();
    v().UtilVur1_click(QStringLiteral("Whatsapp"));

    // Each file keeps its extension, after the random part of its name.
    const QString carpetaWeb = QStringLiteral("Clientes/C1/202403/");
    const QString r0 = subido(carpetaWeb, "20240305_0_" + kSello, ".pdf");
    const QString r1 = subido(carpetaWeb, "20240305_1_" + kSello, ".txt");
    const QString r2 = subido(carpetaWeb, "20240305_2_" + kSello, ".jpg");
    const QString l0 = link(r0), l1 = link(r1), l2 = link(r2);
    EXPECT_EQ(v().LinkWeb, kCrLf + l2 + kCrLf + l1 + kCrLf + l0 + kCrLf + kCrLf);
    EXPECT_EQ(v().TextoMensajeWhatsapp(), "Hola\r\n \r\n\r\nCierre\r\n\r\nLink del documento : " + l2 + kCrLf + l1 +
                                              kCrLf + l0 + kCrLf);
    EXPECT_EQ(ftp.leer(r0), pdf);
    EXPECT_EQ(ftp.leer(r1), txt);
    EXPECT_EQ(ftp.leer(r2), jpg);

    // The window waited with its commands off and the waiting frame showing.
    EXPECT_TRUE(vistoEsperando);
    EXPECT_TRUE(vistaEspera);
    EXPECT_FALSE(vistaBarraActiva);
    EXPECT_FALSE(v().Esperando());
    EXPECT_TRUE(v().C().frmEspera->isHidden());
    EXPECT_TRUE(v().C().UtilVur1->isEnabled());

    EXPECT_TRUE(v().ModoWhatsapp());
    EXPECT_EQ(v().windowTitle(), QStringLiteral("Formulario Envio de Whatsapp"));
    EXPECT_TRUE(v().C().UtilVur1->ItemChecked(QStringLiteral("Whatsapp")));
    EXPECT_FALSE(v().C().UtilVur1->ItemChecked(QStringLiteral("Email")));
    EXPECT_TRUE(v().findChild<QGroupBox*>(QStringLiteral("Frame5"))->isHidden());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());

    v().UtilVur1_click(QStringLiteral("EMAIL"));
    EXPECT_FALSE(v().ModoWhatsapp());
    EXPECT_TRUE(v().C().optMetodoEnvio[0]->isChecked());
    EXPECT_EQ(v().windowTitle(), QStringLiteral("Formulario Envio de eMail"));
    EXPECT_FALSE(v().findChild<QGroupBox*>(QStringLiteral("Frame5"))->isHidden());
}

TEST_F(PanelWhatsappTest, OneVoucherAttachmentIsNamedAfterTheVoucher) {
    v().TC = QStringLiteral("FC  ");
    v().IdComprobante = QStringLiteral("0001A00000012");
    v().C().txtAttach->setText(adjunto("comprobante.htm", "<html>FC</html>"));
    v().setTextoMensaje({});
    v().C().TxtFields[2]->setText(QStringLiteral("Factura"));
    v().Image1_Click();
    const QString l = link(subido(QStringLiteral("Clientes/C1/202403/"), "FC0001A00000012_" + kSello, ".htm"));
    EXPECT_EQ(v().LinkWeb, l);
    EXPECT_EQ(v().TextoMensajeWhatsapp(), "\r\nFactura\r\n\r\nLink del documento : " + l + kCrLf);
}

class PanelWhatsapp404Test : public PanelWhatsappTest {
protected:
    PanelWhatsapp404Test() : PanelWhatsappTest({{200, "ok"}, {404, "no"}}) {}
};

TEST_F(PanelWhatsapp404Test, ALinkThatDoesNotAnswerNeverStandsInTheText) {
    v().archAdjunto = adjunto("a.pdf", "uno") + ';' + adjunto("b.pdf", "dos") + ';';
    v().setTextoMensaje(QStringLiteral("Hola"));
    v().C().TxtFields[2]->setText(QStringLiteral("S"));
    v().Image1_Click();
    const QString l0 = link(subido(QStringLiteral("Clientes/C1/202403/"), "20240305_0_" + kSello, ".pdf"));
    EXPECT_EQ(v().LinkWeb, kCrLf + l0 + kCrLf + kCrLf);
    EXPECT_FALSE(v().TextoMensajeWhatsapp().contains(QStringLiteral("Error")));
    EXPECT_EQ(dialogos->textosMostrados(), QStringList{"No se pudo publicar el enlace de: b.pdf"});
}

// A report page emptied on disk after it was shown, or a file gone, is
// refused as the mail refuses it: not uploaded, no link, and the reason said.
TEST_F(PanelWhatsappTest, AnEmptiedOrMissingFileIsRefusedAndSaid) {
    const QString pagina = adjunto("cierre.html", QByteArray());
    const QString falta = carpeta.filePath(QStringLiteral("no-esta.pdf"));
    v().archAdjunto = pagina + ';' + falta + ';' + adjunto("b.pdf", "dos");
    v().setTextoMensaje(QStringLiteral("Hola"));
    v().C().TxtFields[2]->setText(QStringLiteral("S"));
    v().Image1_Click();

    const QString carpetaWeb = QStringLiteral("Clientes/C1/202403/");
    const QString r2 = subido(carpetaWeb, "20240305_2_" + kSello, ".pdf");
    EXPECT_EQ(v().LinkWeb, kCrLf + link(r2) + kCrLf + kCrLf);
    EXPECT_EQ(ftp.leer(r2), QByteArray("dos"));
    EXPECT_EQ(QDir(ftp.raiz() + QLatin1Char('/') + carpetaWeb).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(v().TextoMensajeWhatsapp().contains(QStringLiteral("cierre")));
    EXPECT_EQ(dialogos->textosMostrados(),
              QStringList{"No se pudo publicar el enlace de: cierre.html, no-esta.pdf\r\nEl archivo adjunto \"" + pagina +
                          "\" está vacío: no se pudo escribir entero y no se envía. Vuelva a generarlo.\r\n"
                          "No se encuentra el archivo adjunto \"" + falta + "\"."});
}

TEST_F(PanelWhatsappTest, TheRunnersQuestionReachesTheUserWhileTheWindowWaits) {
    escribirIni(QStringLiteral("[CierreCaja]\r\nServidorArchivosWeb=127.0.0.1\r\nPuertoArchivosWeb=veintiuno\r\n"));
    dialogos->respuestas << vb::vbAbort;
    v().archAdjunto = adjunto("a.pdf", "uno");
    v().C().TxtFields[2]->setText(QStringLiteral("S"));
    v().Image1_Click();
    EXPECT_TRUE(v().LinkWeb.isEmpty());
    const QStringList textos = dialogos->textosMostrados();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Error Puerto no válido: veintiuno"))) << textos[0].toStdString();
    EXPECT_EQ(textos[1], QStringLiteral("No se pudo publicar el enlace de: a.pdf"));
    EXPECT_FALSE(v().Esperando());
    EXPECT_TRUE(v().C().UtilVur1->isEnabled());
}

TEST_F(PanelWhatsappTest, ContactSearchTakesTheMobileElseTheTelephone) {
    QStringList listados;
    int elegir = 1;
    clsBuscador::EstablecerElector([&](const FilasBuscador& f) {
        for (const QVariantList& fila : f.filas) listados << fila.value(0).toString();
        return elegir;
    });
    v().Cuenta = QStringLiteral("1130103");
    v().Image1_Click();
    v().UtilVur1_click(QStringLiteral("CONSULTAR_50"));
    EXPECT_EQ(listados, QStringList({"LUCIA BENITEZ", "MARTA SUAREZ"}));
    EXPECT_EQ(v().C().txtParaWhatsapp->text(), QStringLiteral("11 5555-1234"));

    v().Cuenta = QStringLiteral("1130105");
    elegir = 0;
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&v(), &f5);
    EXPECT_EQ(v().C().txtParaWhatsapp->text(), QStringLiteral("011 4777-1111"));

    // Closed without a choice: the box is emptied.
    elegir = -1;
    v().cmdConsultarContacto_Click();
    EXPECT_TRUE(v().C().txtParaWhatsapp->text().isEmpty());
}

TEST_F(PanelWhatsappTest, AChosenContactReceivesTheMessage) {
    QList<QUrl> abiertas;
    clsEstacion::EstablecerAbridor([&](const QUrl& u) {
        abiertas << u;
        return true;
    });
    clsBuscador::EstablecerElector([](const FilasBuscador&) { return 1; });
    v().Cuenta = QStringLiteral("1130103");
    v().setTextoMensaje(QStringLiteral("Hola mundo"));
    v().C().TxtFields[2]->setText(QStringLiteral("a & b #1"));
    v().Image1_Click();
    v().UtilVur1_click(QStringLiteral("CONSULTAR_50"));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&v(), &f2);
    clsEstacion::EstablecerAbridor(nullptr);
    ASSERT_EQ(abiertas.size(), 1);
    const QUrlQuery q(abiertas[0]);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded), QStringLiteral("+5491155551234"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("Hola mundo\n \n\na & b #1\n"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT Para || '|' || Cuenta FROM V_MA_EMAILMOV")).toString(),
              QStringLiteral("1155551234|1130103"));
}

TEST_F(PanelWhatsappTest, CopyShowsItsNoticeForOneSecond) {
    ProgramadorEsperasManual reloj;
    v().setTextoMensajeWhatsapp(QStringLiteral("Hola\r\nmundo"));
    v().CmdCopiar_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Hola\r\nmundo"));
    EXPECT_FALSE(v().C().lblAviso->isHidden());
    reloj.Avanzar(999);
    EXPECT_FALSE(v().C().lblAviso->isHidden());
    reloj.Avanzar(1);
    EXPECT_TRUE(v().C().lblAviso->isHidden());
}

TEST_F(PanelWhatsappTest, APastedPictureGoesAsItsThumbnailsLink) {
    v().setTextoMensajeWhatsapp(QStringLiteral("Mire"));
    QGuiApplication::clipboard()->setText(QStringLiteral("solo texto"));
    v().cmdPegar_Click();
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("Imagen no válida"));
    EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);
    EXPECT_EQ(v().TextoMensajeWhatsapp(), QStringLiteral("Mire"));

    QImage imagen(2200, 950, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    QGuiApplication::clipboard()->setImage(imagen);
    v().cmdPegar_Click();
    const QString imagenes = CarpetaDatos() + QStringLiteral("/IMAGENES/");
    const QString miniatura = imagenes + QStringLiteral("thumbs5/") + kSello + QStringLiteral(".bmp");
    const QString remoto = subido(QStringLiteral("Clientes/C1/202403/"), "DOCUMENTO_IMAGEN_" + kSello, ".bmp");
    EXPECT_EQ(v().TextoMensajeWhatsapp(), "Mire\r\nLink del documento : " + link(remoto));
    EXPECT_EQ(QImage(miniatura).size(), QSize(1100, 475));
    EXPECT_EQ(ftp.leer(remoto), prueba::LeerArchivo(miniatura));
    EXPECT_EQ(v().C().RutaImagen->text(), miniatura);
    EXPECT_TRUE(QFile::exists(imagenes + kSello + QStringLiteral(".jpg")));
    EXPECT_FALSE(QFile::exists(imagenes + QStringLiteral("TMP_") + kSello + QStringLiteral(".jpg")));
    EXPECT_EQ(v().ImagenLogo().size(), QSize(2200, 950));
    EXPECT_EQ(dialogos->mensajes.size(), 1);
}

TEST_F(PanelWhatsapp404Test, APickedPictureWhoseLinkFailsAddsNoLink) {
    // No file chosen: nothing changes.
    dialogos->archivos << QString();
    v().CmdBuscar_Click();
    EXPECT_TRUE(v().C().RutaImagen->text().isEmpty());
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Buscar Archivos"));

    const QString foto = carpeta.filePath(QStringLiteral("foto.png"));
    QImage imagen(300, 600, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(foto));
    v().setTextoMensajeWhatsapp(QStringLiteral("Mire"));
    dialogos->archivos << foto << foto;
    v().CmdBuscar_Click();  // the first HEAD answers 200
    v().CmdBuscar_Click();  // the second 404
    // Both pictures went up, each under its own random name; the one that answered is linked.
    const QRegularExpression conLink(QStringLiteral("^Mire\r\nLink del documento : ") +
                                     QRegularExpression::escape(link("Clientes/C1/202403/DOCUMENTO_IMAGEN_" + kSello)) +
                                     QStringLiteral("_[0-9a-f]{16}\\.bmp$"));
    EXPECT_TRUE(conLink.match(v().TextoMensajeWhatsapp()).hasMatch()) << v().TextoMensajeWhatsapp().toStdString();
    EXPECT_EQ(dialogos->textosMostrados().last(), QStringLiteral("Error al subir la imagen. Intente nuevamente."));
    EXPECT_EQ(v().C().imglogo->toolTip(), foto);
    EXPECT_EQ(v().ImagenLogo().size(), QSize(300, 600));

    // The viewer opens on the current picture: its thumbnail.
    QString vista;
    std::function<void()> observar = [&] {
        auto* visor = qobject_cast<FrmImgNew*>(QApplication::activeModalWidget());
        if (!visor) {
            QTimer::singleShot(0, observar);
            return;
        }
        vista = visor->pImagen;
        visor->reject();
    };
    QTimer::singleShot(0, observar);
    v().cmdAbrirImg_Click();
    EXPECT_EQ(vista, CarpetaDatos() + QStringLiteral("/IMAGENES/thumbs5/") + kSello + QStringLiteral(".bmp"));
}

TEST_F(PanelWhatsappTest, AMissingPictureSaysSoInItsTip) {
    v().AsignarFoto(carpeta.filePath(QStringLiteral("no-esta.jpg")));
    EXPECT_EQ(v().C().imglogo->toolTip(), QStringLiteral("No existe el archivo..."));
    const QString falsa = adjunto("falsa.jpg", "no es una imagen");
    v().AsignarFoto(falsa);
    EXPECT_TRUE(v().ImagenLogo().isNull());
    EXPECT_EQ(dialogos->textosMostrados(), QStringList{"La imagen no es válida: " + falsa});
}

TEST_F(PanelWhatsappTest, ThePictureIsPaintedFittedAndCentredNeverEnlarged) {
    CajaImagen* caja = v().C().PicLogo;
    const int w = caja->width(), h = caja->height();
    struct Caso {
        QSize imagen;
        QRect esperado;
    } casos[] = {
        {QSize(w / 2, h / 4), QRect((w - w / 2) / 2, (h - h / 4) / 2, w / 2, h / 4)},
        {QSize(2 * w, h), QRect(0, h / 4, w, h / 2)},
    };
    for (const Caso& c : casos) {
        QImage imagen(c.imagen, QImage::Format_RGB32);
        imagen.fill(Qt::blue);
        v().Escalar_Imagen(imagen, caja);
        const QRect r = caja->RectanguloAjustado();
        // Twips round to the nearest pixel.
        EXPECT_NEAR(r.x(), c.esperado.x(), 1);
        EXPECT_NEAR(r.y(), c.esperado.y(), 1);
        EXPECT_NEAR(r.width(), c.esperado.width(), 1);
        EXPECT_NEAR(r.height(), c.esperado.height(), 1);
    }
}

}  // namespace
