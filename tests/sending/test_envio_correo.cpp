// The send window's mail through a real SMTP server on loopback.
#include <QByteArray>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "EnvioCorreo.h"
#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "PyEmail.h"
#include "ServidorFTP.h"
#include "ServidorSMTP.h"

namespace {

using prueba::ServidorSMTP;

class EnvioCorreoTest : public prueba::EnvioBase {
protected:
    void TearDown() override {
        ventana.reset();
        prueba::EnvioBase::TearDown();
    }
    // The user's account on the loopback server; its certificate trusted unless told.
    void cuenta(const ServidorSMTP& s, const QString& password = ServidorSMTP::kPassword, bool confiar = true) {
        cuentaCorreo(ServidorSMTP::kUsuario, password, s.puerto(), confiar ? s.certificado() : QString());
    }
    FrmEnviar& v() {
        if (!ventana) ventana = std::make_unique<FrmEnviar>();
        return *ventana;
    }
    void completar(const QString& para, const QString& adjunto = {}) {
        v().C().TxtFields[0]->setText(QStringLiteral("ventas@tienda.test"));
        v().C().TxtFields[1]->setText(para);
        v().C().TxtFields[2]->setText(QStringLiteral("FACTURA N 12 DE JUNIO"));
        v().setTextoMensaje(QStringLiteral("Canción ÁRBOL"));
        v().C().txtAttach->setText(adjunto);
    }
    // No column of the send log holds the password.
    void sinPassword() {
        EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV"),
                               QStringLiteral("status LIKE '%1' OR mensaje LIKE '%1' OR De LIKE '%1' OR Para LIKE '%1' "
                                              "OR Asunto LIKE '%1' OR Adjunto LIKE '%1'")
                                   .arg("%" + ServidorSMTP::kPassword + "%")),
                  0);
    }
    std::unique_ptr<FrmEnviar> ventana;
};

TEST_F(EnvioCorreoTest, OneMessageReachesBothRecipientsOverStarttlsWithLogin) {
    ServidorSMTP servidor;
    cuenta(servidor);
    ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_DE'"));
    const QString pdf = carpeta.filePath(QStringLiteral("factura 12.pdf"));
    const QByteArray bytes = "%PDF-1.4\n" + prueba::Bytes(5000);
    prueba::EscribirArchivo(pdf, bytes);
    completar(QStringLiteral("a@x.test; b@y.test;"), pdf);
    v().pSilencioso = true;
    v().MostrarAntes = true;
    v().cmdSend_Click();

    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    const QJsonObject m = recibidos[0];
    EXPECT_EQ(m["login"].toString(), ServidorSMTP::kUsuario);
    EXPECT_EQ(m["mail_from"].toString(), ServidorSMTP::kUsuario);
    EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({"a@x.test", "b@y.test"}));
    EXPECT_EQ(m["from"].toString(), ServidorSMTP::kUsuario);
    EXPECT_EQ(m["reply_to"].toString(), QStringLiteral("ventas@tienda.test"));
    EXPECT_EQ(m["to"].toString(), QStringLiteral("a@x.test, b@y.test"));
    EXPECT_EQ(m["subject"].toString(), QStringLiteral("Factura n 12 de junio"));
    EXPECT_EQ(m["text"].toString().trimmed(), QStringLiteral("Canción ÁRBOL"));
    EXPECT_EQ(m["html"].toString().trimmed(), QStringLiteral("<HTML><BODY>Cancion ARBOL</BODY></HTML>"));
    const QJsonArray adjuntos = m["attachments"].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()["name"].toString(), QStringLiteral("factura 12.pdf"));
    EXPECT_EQ(QByteArray::fromBase64(adjuntos[0].toObject()["data"].toString().toLatin1()), bytes);

    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT status || '|' || Para || '|' || CuentaEmail FROM V_MA_EMAILMOV")).toString(),
              QStringLiteral("OK|a@x.test; b@y.test;|") + ServidorSMTP::kUsuario);
    sinPassword();
    EXPECT_TRUE(v().pSalir);
    // The typed message is this user's default one; "De" becomes the shop's reply-to.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE LIKE 'UM_ADMIN%'")).toString(),
              QStringLiteral("Canción ÁRBOL"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_DE'")).toString(),
              QStringLiteral("ventas@tienda.test"));
}

// Attempts the server answers and refuses: the box, one failed row with the answer, nothing delivered.
TEST_F(EnvioCorreoTest, RefusalsAreLoggedWithTheServersAnswer) {
    struct Caso {
        const char* nombre;
        QString password;
        QString para;
        QString aviso;
        QString respuesta;
    };
    const QList<Caso> casos = {
        {"wrong password", QStringLiteral("otra-clave"), QStringLiteral("a@x.test"),
         QStringLiteral("La direccion de correo y/o la contraseña\r\nno son correctas."), QStringLiteral("535 5.7.8")},
        {"refused recipient", ServidorSMTP::kPassword, QStringLiteral("a@x.test;rechazado@x.test"),
         QStringLiteral("El envío del Email falló por las posibles razones:: \r\n550 5.1.1 Destinatario desconocido"),
         QStringLiteral("550 5.1.1 Destinatario desconocido en este servidor")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        ServidorSMTP servidor;
        cuenta(servidor, caso.password);
        completar(caso.para);
        v().MostrarAntes = true;
        const qsizetype antes = dialogos->textosMostrados().size();
        v().cmdSend_Click();
        EXPECT_TRUE(servidor.mensajes().isEmpty());
        ASSERT_GT(dialogos->textosMostrados().size(), antes);
        EXPECT_TRUE(dialogos->textosMostrados()[antes].startsWith(caso.aviso)) << dialogos->textosMostrados()[antes].toStdString();
        EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
        const QString status = base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString();
        EXPECT_TRUE(status.startsWith(QStringLiteral("ERROR AL ENVIAR: ") + caso.respuesta)) << status.toStdString();
        sinPassword();
    }
}

TEST_F(EnvioCorreoTest, BadAddressesOrMissingFilesStopBeforeAnythingIsSaved) {
    ServidorSMTP servidor;
    cuenta(servidor);
    struct Caso {
        QString de, para, adjunto, aviso;
    };
    const QList<Caso> casos = {
        {"ventas@tienda.test", "a@x.test; juan@@x", {}, "La dirección \"juan@@x\" de Para no es válida."},
        {"ventas", "a@x.test", {}, "La dirección De \"ventas\" no es válida."},
        {"ventas@tienda.test", " ; ", {}, "Debe informar al menos un destinatario en Para."},
        {"ventas@tienda.test", "a@x.test", "/no/existe.pdf", "No se encuentra el archivo adjunto \"/no/existe.pdf\"."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.aviso.toStdString());
        completar(caso.para, caso.adjunto);
        v().C().TxtFields[0]->setText(caso.de);
        v().cmdSend_Click();
        EXPECT_EQ(dialogos->textosMostrados().last(), caso.aviso);
    }
    EXPECT_TRUE(servidor.mensajes().isEmpty());
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
    EXPECT_EQ(base->contar(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE LIKE 'UM_%'")), 0);
}

TEST_F(EnvioCorreoTest, AnUntrustedCertificateIsRefused) {
    ServidorSMTP servidor;
    cuenta(servidor, ServidorSMTP::kPassword, false);
    completar(QStringLiteral("a@x.test"));
    v().cmdSend_Click();
    EXPECT_TRUE(servidor.mensajes().isEmpty());
    ASSERT_FALSE(dialogos->textosMostrados().isEmpty());
    EXPECT_TRUE(dialogos->textosMostrados().last().startsWith("El certificado del servidor de correo no es de confianza."))
        << dialogos->textosMostrados().last().toStdString();
    const QString status = base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString();
    EXPECT_TRUE(status.startsWith("ERROR AL ENVIAR: El certificado")) << status.toStdString();
}

// Plain SMTP only when the shop says so and no password would cross it.
TEST_F(EnvioCorreoTest, PlainSmtpOnlyWhenAskedForAndWithoutAPassword) {
    struct Caso {
        const char* nombre;
        QString ssl, password;
        int entregados;
    };
    const QList<Caso> casos = {
        {"asked, no password", "NO", "", 1},
        {"not asked", "", "", 0},
        {"asked, with a password", "NO", ServidorSMTP::kPassword, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        ServidorSMTP servidor(false);
        cuenta(servidor, caso.password);
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_PASSWORD'"));
        clave(QStringLiteral("eMail_SSL"), caso.ssl);
        completar(QStringLiteral("a@x.test"));
        v().pSilencioso = true;
        v().cmdSend_Click();
        EXPECT_EQ(servidor.mensajes().size(), caso.entregados);
        const QString status = base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString();
        if (caso.entregados) EXPECT_EQ(status, QStringLiteral("OK"));
        else EXPECT_TRUE(status.startsWith("ERROR AL ENVIAR: El servidor de correo no ofrece una conexion segura.")) << status.toStdString();
    }
}

TEST(EnvioCorreoTextos, SubjectBodyPortAndServer) {
    EXPECT_EQ(MotivoCorreo(QStringLiteral("FACTURA N 12 DE JUNIO")), QStringLiteral("Factura n 12 de junio"));
    EXPECT_EQ(SinAcentos(EnvuelveHTML(QStringLiteral("Canción ÁRBOL\r\nñandú"))),
              QStringLiteral("<HTML><BODY>Cancion ARBOL<BR>\nñandu</BODY></HTML>"));
    struct Caso {
        QString tipo, texto, servidor;
        int puerto;
    };
    const QList<Caso> casos = {
        {"Gmail", "", "smtp.gmail.com", 465},      {"gmail", "587", "smtp.gmail.com", 587},
        {"Hotmail", " ", "smtp-mail.outlook.com", 587}, {"OTRO", "2525.6x", "mail.tienda.test", 2526},
        {"OTRO", "abc", "mail.tienda.test", 0},
    };
    for (const Caso& c : casos) {
        const ServidorCorreo s = ElegirServidorCorreo(c.tipo, QStringLiteral(" mail.tienda.test "), PuertoDeTexto(c.texto));
        EXPECT_EQ(s.servidor, c.servidor) << c.tipo.toStdString();
        EXPECT_EQ(s.puerto, c.puerto) << c.texto.toStdString();
    }
    EXPECT_TRUE(PyEmail::EsDireccion(QStringLiteral("a.b+c@x-y.test")));
    EXPECT_TRUE(PyEmail::EsDireccion(QStringLiteral("josé.núñez@x-y.test")));
    for (const char* mala : {"juan@@x", "juan", "a@", "@x.test", "a b@x.test", "a@x.test\r\nBcc: z@z.test",
                             // The whole text is the address: no line break after it.
                             "a@x.test\n", "a@x.test\r\n",
                             // No control character, nor the mark of an undecodable one.
                             "a\x01" "b@x.test", "a\x7f" "b@x.test", "a\u0085b@x.test", "a\uFFFDb@x.test", "\uFFFD@x.test"})
        EXPECT_FALSE(PyEmail::EsDireccion(QString::fromUtf8(mala))) << mala;
    EXPECT_FALSE(PyEmail::EsDireccion(QStringLiteral("a") + QChar(0) + QStringLiteral("b@x.test")));
    EXPECT_FALSE(PyEmail::EsDireccion(QString(QChar(0)) + QStringLiteral("@x.test")));
}

}  // namespace
