// The send window's mail through a real SMTP server on loopback.
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTest>

#include "EnvioCorreo.h"
#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "LimiteTecleo.h"
#include "ModErrores.h"
#include "PyEmail.h"
#include "ServidorFTP.h"
#include "ServidorSMTP.h"

namespace {

using prueba::ServidorSMTP;

// Fixture for the mail tests. A test normally sets up a server and an account, fills the window
// with completar(), triggers the send, then compares three records: what the server received, what
// the send log holds and which boxes were shown. The window is built on first use, so settings
// written before the first v() are in place when it is constructed.
class EnvioCorreoTest : public prueba::EnvioBase {
protected:
    // The window goes first, while everything the base fixture set up still stands; the base class
    // then tears down its own part.
    void TearDown() override {
        ventana.reset();
        prueba::EnvioBase::TearDown();
    }
    // The user's account on the loopback server; its certificate trusted unless told.
    void cuenta(const ServidorSMTP& s, const QString& password = ServidorSMTP::kPassword, bool confiar = true) {
        // An untrusted server is set up by passing an empty certificate path. The account is
        // otherwise the same, so a refused send in such a test comes from the certificate and not
        // from the login.
        cuentaCorreo(ServidorSMTP::kUsuario, password, s.puerto(), confiar ? s.certificado() : QString());
    }
    // Builds the window on the first call and returns the same one until ventana.reset(). Tests
    // that loop over cases reset it so that the next v() constructs a window under the new case's
    // settings.
    FrmEnviar& v() {
        if (!ventana) ventana = std::make_unique<FrmEnviar>();
        return *ventana;
    }
    // Fills the boxes by index: 0 is De, 1 is Para, 2 is the subject. It goes through v() and so
    // may construct the window, and it overwrites all five values; a test that wants another De,
    // subject or message must set it after this call.
    void completar(const QString& para, const QString& adjunto = {}) {
        v().C().TxtFields[0]->setText(QStringLiteral("ventas@tienda.test"));
        v().C().TxtFields[1]->setText(para);
        v().C().TxtFields[2]->setText(QStringLiteral("FACTURA N 12 DE JUNIO"));
        // Accented lower and upper case letters let the tests see that the plain text part keeps
        // its accents while the HTML part loses them.
        v().setTextoMensaje(QStringLiteral("Canción ÁRBOL"));
        v().C().txtAttach->setText(adjunto);
    }
    // No column of the send log holds the password.
    void sinPassword() {
        // A single arg() call replaces every %1 in the condition, so the one pattern is searched
        // for in all six columns. The per cent signs around the password make it match anywhere
        // inside a value.
        EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV"),
                               QStringLiteral("status LIKE '%1' OR mensaje LIKE '%1' OR De LIKE '%1' OR Para LIKE '%1' "
                                              "OR Asunto LIKE '%1' OR Adjunto LIKE '%1'")
                                   .arg("%" + ServidorSMTP::kPassword + "%")),
                  0);
    }
    // Null until v() is first called and again after each reset.
    std::unique_ptr<FrmEnviar> ventana;
};

TEST_F(EnvioCorreoTest, OneMessageReachesBothRecipientsOverStarttlsWithLogin) {
    ServidorSMTP servidor;
    cuenta(servidor);
    // Without this row at the start, the EMAIL_DE value read at the end of the test can only have
    // been written by the send.
    ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_DE'"));
    const QString pdf = carpeta.filePath(QStringLiteral("factura 12.pdf"));
    // A recognisable PDF start followed by 5000 generated bytes. The attachment is compared byte
    // by byte at the end, so a change made by the encoding or the transfer would show.
    const QByteArray bytes = "%PDF-1.4\n" + prueba::Bytes(5000);
    prueba::EscribirArchivo(pdf, bytes);
    // The semicolon after the last address is deliberate: the empty piece behind it must not
    // become a third recipient, yet the log row keeps the list exactly as typed, with that
    // semicolon.
    completar(QStringLiteral("a@x.test; b@y.test;"), pdf);
    v().pSilencioso = true;
    v().MostrarAntes = true;
    v().cmdSend_Click();

    const QList<QJsonObject> recibidos = servidor.mensajes();
    // A fatal check, because the next line indexes the list. On failure it prints the boxes that
    // were shown, which usually hold the reason the mail did not go.
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    const QJsonObject m = recibidos[0];
    EXPECT_EQ(m["login"].toString(), ServidorSMTP::kUsuario);
    // The envelope sender and the From header are the account that logged in; the address typed in
    // De appears as Reply-To instead.
    EXPECT_EQ(m["mail_from"].toString(), ServidorSMTP::kUsuario);
    EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({"a@x.test", "b@y.test"}));
    EXPECT_EQ(m["from"].toString(), ServidorSMTP::kUsuario);
    EXPECT_EQ(m["reply_to"].toString(), QStringLiteral("ventas@tienda.test"));
    EXPECT_EQ(m["to"].toString(), QStringLiteral("a@x.test, b@y.test"));
    // The subject was typed in capitals and is sent in sentence case: the first letter stays a
    // capital and the rest becomes lower case.
    EXPECT_EQ(m["subject"].toString(), QStringLiteral("Factura n 12 de junio"));
    EXPECT_EQ(m["text"].toString().trimmed(), QStringLiteral("Canción ÁRBOL"));
    // The HTML part is the same message wrapped in a minimal page with its accents removed, so
    // "Canción ÁRBOL" becomes "Cancion ARBOL".
    EXPECT_EQ(m["html"].toString().trimmed(), QStringLiteral("<HTML><BODY>Cancion ARBOL</BODY></HTML>"));
    const QJsonArray adjuntos = m["attachments"].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()["name"].toString(), QStringLiteral("factura 12.pdf"));
    // The server reports attachment data in base64, so it is decoded before being compared with
    // the original bytes.
    EXPECT_EQ(QByteArray::fromBase64(adjuntos[0].toObject()["data"].toString().toLatin1()), bytes);

    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
    // The row joins status, recipients and account into one string, so a single comparison covers
    // the three columns.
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

// The demo shop's account works as shipped: a server on this machine that
// takes mail without a login (here on another port than 25).
TEST_F(EnvioCorreoTest, TheDemoShopsAccountSendsThroughAServerOnThisMachine) {
    ServidorSMTP servidor(false);
    // The port is the one setting changed here; the rest of the account is what the fixture's
    // database already holds.
    clave(QStringLiteral("email_puerto"), QString::number(servidor.puerto()));
    // The send runs as a cashier and not as ADMIN, the user the other tests give an account to.
    // The envelope sender checked below shows that the shop's address was used.
    Estado().gUsuario = QStringLiteral("CAJERO1");
    completar(QStringLiteral("encargado@laesquina.demo"));
    v().pSilencioso = true;
    v().MostrarAntes = true;
    v().cmdSend_Click();
    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    EXPECT_EQ(recibidos[0]["mail_from"].toString(), QStringLiteral("cierres@laesquina.demo"));
    EXPECT_EQ(recibidos[0]["rcpt_tos"].toArray(), QJsonArray({"encargado@laesquina.demo"}));
    // An empty login in the server's record means the client delivered the mail without
    // authenticating.
    EXPECT_TRUE(recibidos[0]["login"].toString().isEmpty());
}

// A subject pasted with its line breaks goes on one line (each break a
// blank, no header of its own), and the send log keeps it as it went: on
// that line and in the mail's letter case, not as the box held it.
TEST_F(EnvioCorreoTest, APastedSubjectIsLoggedOnTheOneLineItWasSentOn) {
    ServidorSMTP servidor;
    cuenta(servidor);
    v().pSilencioso = true;
    v().show();
    // Typed over whatever the set-up filled in.
    for (const auto& [caja, texto] : {std::pair{v().C().TxtFields[0], QStringLiteral("ventas@tienda.test")},
                                      std::pair{v().C().TxtFields[1], QStringLiteral("a@x.test")}}) {
        // Ctrl+A selects what the box holds, so the first key typed next replaces it instead of
        // adding to it.
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caja, texto);
    }
    QLineEdit* asunto = v().C().TxtFields[2];
    // The second pasted line has the form of a Bcc header. If the break reached the mail as it is,
    // that line would become a header and name another recipient.
    QGuiApplication::clipboard()->setText(QStringLiteral("FACTURA N 12\r\nBcc: intruso@x.test"));
    asunto->setFocus();
    QTest::keyClick(asunto, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(asunto, Qt::Key_V, Qt::ControlModifier);
    // Precondition of the test: the box must really hold the line break after the paste. If the
    // box had removed it, the checks below would pass without proving anything.
    ASSERT_TRUE(asunto->text().contains(QStringLiteral("\r\n"))) << asunto->text().toStdString();
    QTest::keyClicks(v().C().Mensaje, QStringLiteral("Adjunto la factura"));
    // Taken before the send, so that the comparison with AsuntoEnviado() starts from the text as
    // it was pasted.
    const QString pegado = asunto->text();
    // F2 in the subject box starts the send, as a click on the button does in other tests.
    QTest::keyClick(asunto, Qt::Key_F2);

    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    // The pasted "Bcc:" added no recipient: the envelope holds just the address typed in Para.
    EXPECT_EQ(recibidos[0]["rcpt_tos"].toArray(), QJsonArray({"a@x.test"}));
    ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
    const QString logueado = base->valor(QStringLiteral("SELECT Asunto FROM V_MA_EMAILMOV")).toString();
    // Carriage return and line feed each become one blank, hence the two blanks after 12. Sentence
    // case also turns "Bcc" into "bcc".
    EXPECT_EQ(logueado, QStringLiteral("Factura n 12  bcc: intruso@x.test"));
    EXPECT_EQ(logueado, AsuntoEnviado(pegado));
    // Runs of blanks are collapsed on both sides, so this compares the words of the subject and
    // not the spacing the header arrived with.
    EXPECT_EQ(recibidos[0]["subject"].toString().simplified(), logueado.simplified());
    EXPECT_EQ(base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString(), QStringLiteral("OK"));
}

// With no server listening the box names the server and port tried, and
// the send the cashier started is logged with that reason.
TEST_F(EnvioCorreoTest, AServerOutOfReachIsNamedInTheBox) {
    // Listening without naming a port makes the system hand out a free one. Closing the socket
    // then leaves a port number at which nothing answers.
    QTcpServer cerrado;
    ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost));
    // The number must be read before close(), since a closed QTcpServer reports port 0.
    const int puerto = cerrado.serverPort();
    cerrado.close();
    clave(QStringLiteral("email_puerto"), QString::number(puerto));
    Estado().gUsuario = QStringLiteral("CAJERO1");
    completar(QStringLiteral("encargado@laesquina.demo"));
    v().MostrarAntes = true;
    v().cmdSend_Click();
    const QString textos = dialogos->textosMostrados().join(QLatin1Char('|'));
    // The box carries a general sentence and, checked next, the server and port that were tried,
    // so a wrong setting can be recognised from the message.
    EXPECT_TRUE(textos.contains(QStringLiteral("No hay conexión a internet. Proceso cancelado.")));
    EXPECT_TRUE(textos.contains(QStringLiteral("servidor de correo localhost, puerto %1.").arg(puerto)))
        << textos.toStdString();
    ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
    // Only the beginning is compared, up to the port number; whatever text follows it in the row
    // is left open.
    EXPECT_TRUE(base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV"))
                    .toString()
                    .startsWith(QStringLiteral("ERROR AL ENVIAR: No se pudo conectar con el servidor de correo localhost, "
                                               "puerto %1.")
                                    .arg(puerto)));
}

// The message of a real send comes back as the default of the next one.
TEST_F(EnvioCorreoTest, TheSentMessageComesBackAsTheDefault) {
    ServidorSMTP servidor;
    cuenta(servidor);
    completar(QStringLiteral("a@x.test"));
    // Replaces the message completar() put in. The line break is part of the check: it must come
    // back unchanged from the stored default.
    v().setTextoMensaje(QStringLiteral("Buenas tardes,\r\nadjuntamos el cierre del día."));
    v().pSilencioso = true;
    v().cmdSend_Click();
    ASSERT_EQ(servidor.mensajes().size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    // After a successful send the window counts as not loaded, so the reads that follow test the
    // loading of the default and not text left over in the box.
    EXPECT_FALSE(v().Cargada());

    // The next opening of the window shows it, and so does a new window.
    EXPECT_EQ(v().TextoMensaje(), QStringLiteral("Buenas tardes,\r\nadjuntamos el cierre del día."));
    // A second window object shares no state with the first, so the text it shows must come from
    // what was stored.
    ventana.reset();
    EXPECT_EQ(v().TextoMensaje(), QStringLiteral("Buenas tardes,\r\nadjuntamos el cierre del día."));
}

// The error log goes to the test's folder while it lives.
class TemporalDeLaPrueba {
public:
    // Points the four spellings of the temporary folder variable at the given folder and remembers
    // each former value for the destructor. Objects of this class must therefore live for as long
    // as the test reads or writes the log.
    explicit TemporalDeLaPrueba(const QString& carpeta) {
        for (const char* n : {"TEMP", "TMP", "temp", "tmp"}) {
            // Whether the variable existed is stored separately, because qgetenv() returns an
            // empty array both for an unset variable and for one set to nothing.
            m_antes.append({n, qgetenv(n), qEnvironmentVariableIsSet(n)});
            qputenv(n, carpeta.toLocal8Bit());
        }
    }
    ~TemporalDeLaPrueba() {
        // A variable that did not exist before is removed again instead of being left behind with
        // an empty value.
        for (const auto& [n, v, estaba] : m_antes) {
            if (estaba) qputenv(n, v);
            else qunsetenv(n);
        }
    }
    // Returns the whole log, or an empty string when it cannot be opened. A test that expects
    // silence thus accepts both a missing log and an empty one. The bytes are read as Latin-1,
    // which the accented words in the expected lines depend on.
    static QString registro() {
        QFile f(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

private:
    // Name, former value and whether it was set. The names point at string literals, which outlive
    // the object, so storing the bare pointers is sound.
    QList<std::tuple<const char*, QByteArray, bool>> m_antes;
};

// What `cierrecaja --cifrar-clave` prints for a password typed into it.
QString CifradaPorElPrograma(const QString& password, QString* salidaErrores) {
    // Runs the real program as a child process. It returns an empty string if the program does not
    // start, does not finish within 30 seconds or ends with a nonzero code; salidaErrores is then
    // left untouched. The caller notices through its check of the expected prefix.
    QProcess programa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The child gets the same CIERRECAJA_HOME as this process, so that what it enciphers is
    // produced under the home the test later sends from.
    entorno.insert(QStringLiteral("CIERRECAJA_HOME"), qEnvironmentVariable("CIERRECAJA_HOME"));
    programa.setProcessEnvironment(entorno);
    programa.start(QStringLiteral(CIERRECAJA_PROGRAMA), {QStringLiteral("--cifrar-clave")});
    if (!programa.waitForStarted(30000)) return {};
    programa.write((password + QStringLiteral("\n")).toUtf8());
    // Closing the input after the line gives the child an end of file, so it cannot wait for more
    // typing until the time limit.
    programa.closeWriteChannel();
    if (!programa.waitForFinished(30000) || programa.exitCode() != 0) return {};
    *salidaErrores = QString::fromUtf8(programa.readAllStandardError());
    return QString::fromUtf8(programa.readAllStandardOutput());
}

// A password the suite stored in clear, in the user's row or the shop's
// settings, is used as it stands (one log line says so); one the program's
// own command enciphered is used silently. The password is never in a row,
// the log or a message.
TEST_F(EnvioCorreoTest, ClearAndProgramEncipheredPasswordsBothSend) {
    // Created first, so that log lines written from here on land in the test's folder, where they
    // can be counted.
    TemporalDeLaPrueba temporal(carpeta.path());
    QString errores;
    const QString salida = CifradaPorElPrograma(ServidorSMTP::kPassword, &errores);
    ASSERT_TRUE(salida.startsWith(QStringLiteral("cx1."))) << salida.toStdString();
    // Exactly one line feed: the command prints the enciphered password on a single line and
    // nothing else on standard output.
    ASSERT_EQ(salida.count(QLatin1Char('\n')), 1);
    EXPECT_FALSE(salida.contains(ServidorSMTP::kPassword));
    EXPECT_FALSE(errores.contains(ServidorSMTP::kPassword));
    // The line feed must go before the value is stored in the user's row.
    const QString cifrada = salida.trimmed();

    struct Caso {
        // Each case fills fila or ajuste and leaves the other empty, so the place the password
        // came from is unambiguous.
        const char* nombre;
        QString fila, ajuste;  // email_Password of the user's row, "email_password" of the settings
        QString lineaRegistro;  // the log line, empty when none
    };
    const QList<Caso> casos = {
        {"clear text in the user's row", ServidorSMTP::kPassword, {},
         QStringLiteral("La clave de correo del usuario ADMIN (email_Password de TA_USUARIOS) está guardada en claro")},
        {"clear text in the shop's settings", {}, ServidorSMTP::kPassword,
         QStringLiteral("La clave de correo de la empresa (clave \"email_password\" de TA_CONFIGURACION) está guardada en claro")},
        {"enciphered by the program's command", cifrada, {}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The log of the previous case is deleted, otherwise the count of lines below would
        // include it.
        QFile::remove(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG"));
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        // A new server for each case, so exactly one received message is expected every time.
        ServidorSMTP servidor;
        cuenta(servidor);
        // These two writes come after cuenta() so that the case's values are the ones that stand.
        // With an empty password in the user's row, the second case succeeds through the shop's
        // setting.
        ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_Password = '%1' WHERE NOMBRE = 'ADMIN'").arg(caso.fila));
        clave(QStringLiteral("email_password"), caso.ajuste);
        completar(QStringLiteral("a@x.test"));
        v().cmdSend_Click();
        const QList<QJsonObject> recibidos = servidor.mensajes();
        ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
        // The login is the proof that the password was read correctly: the enciphered case gets
        // through only if the program deciphered it to the server's password.
        EXPECT_EQ(recibidos[0]["login"].toString(), ServidorSMTP::kUsuario);
        EXPECT_EQ(base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString(), QStringLiteral("OK"));
        sinPassword();
        const QString registro = TemporalDeLaPrueba::registro();
        EXPECT_FALSE(registro.contains(ServidorSMTP::kPassword));
        if (caso.lineaRegistro.isEmpty()) {
            EXPECT_TRUE(registro.isEmpty()) << registro.toStdString();
        } else {
            // Log lines end in CR LF, so one such pair means one line.
            EXPECT_EQ(registro.count(QStringLiteral("\r\n")), 1) << registro.toStdString();
            EXPECT_TRUE(registro.contains(caso.lineaRegistro)) << registro.toStdString();
        }
        // The list of texts is not emptied between cases, so each round also rechecks the boxes of
        // the earlier ones.
        for (const QString& t : dialogos->textosMostrados()) EXPECT_FALSE(t.contains(ServidorSMTP::kPassword));
    }
}

// A clear password with blanks at its ends is the password: it is used as
// stored, from the user's row, the shop's settings or the installation's
// fallback account (quoted in the INI file, where blanks would be cut).
TEST_F(EnvioCorreoTest, AClearPasswordKeepsItsBlanks) {
    TemporalDeLaPrueba temporal(carpeta.path());
    // Two blanks in front and one behind. Trimming at either end would produce a password the
    // server does not accept.
    const QString password = QStringLiteral("  Clave Correo 7712 ");
    struct Caso {
        const char* nombre;
        QString fila, ajuste, ini;  // user's row, shop's "email_password", fallback account's line
    };
    const QList<Caso> casos = {
        {"user's row", password, {}, {}},
        {"shop's settings", {}, password, {}},
        {"fallback account", {}, {}, QStringLiteral("CorreoRespaldoPassword=\"") + password + QStringLiteral("\"\r\n")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        // The server is created with this very password, so a login succeeds only if the blanks
        // arrived with it.
        ServidorSMTP servidor(ServidorSMTP::Modo::StartTls, password);
        cuenta(servidor);
        // The certificate is named in the INI text of every case, because that text is written out
        // below for all of them and the TLS check needs it.
        QString ini = QStringLiteral("[CierreCaja]\r\nArchivoCertificadosCA=") + servidor.certificado() + QStringLiteral("\r\n");
        if (!caso.ini.isEmpty()) {
            // Only the fallback account: neither the user nor the shop has an address.
            ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = NULL, email_Password = NULL, eMail_Server = NULL "
                                    "WHERE NOMBRE = 'ADMIN'"));
            // The shop's account is removed as well as the user's, so the account in the INI file
            // is the one left to send with.
            sinCuentaDeLaTienda();
            clave(QStringLiteral("email_puerto"), QString::number(servidor.puerto()));
            // With the server set to OTRO, the address comes from CorreoRespaldoOtroServidor. The
            // port is not part of these lines; it is taken from the shop's email_puerto set just
            // above.
            ini += QStringLiteral("CorreoRespaldoUsuario=") + ServidorSMTP::kUsuario +
                   QStringLiteral("\r\nCorreoRespaldoServidor=OTRO\r\nCorreoRespaldoOtroServidor=127.0.0.1\r\n") + caso.ini;
        } else {
            ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_Password = '%1' WHERE NOMBRE = 'ADMIN'").arg(caso.fila));
            clave(QStringLiteral("email_password"), caso.ajuste);
        }
        // Written before completar() constructs this case's window, so the window starts with the
        // new file in place.
        escribirIni(ini);
        completar(QStringLiteral("a@x.test"));
        v().cmdSend_Click();
        const QList<QJsonObject> recibidos = servidor.mensajes();
        ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
        EXPECT_EQ(recibidos[0]["login"].toString(), ServidorSMTP::kUsuario);
    }
}

// Port 465 speaks TLS from the first byte; the test's server takes its place.
TEST_F(EnvioCorreoTest, ImplicitTlsOnThePortThatSpeaksIt) {
    EXPECT_EQ(PyEmail::PuertoTlsImplicito(), 465);
    ServidorSMTP servidor(ServidorSMTP::Modo::Implicito);
    // The test's server gets an arbitrary port, so the port treated as implicit TLS is moved to
    // it. Otherwise the client would wait for a plain greeting while the server waits for a TLS
    // handshake.
    PyEmail::EstablecerPuertoTlsImplicito(servidor.puerto());
    cuenta(servidor);
    completar(QStringLiteral("a@x.test"));
    v().pSilencioso = true;
    v().cmdSend_Click();
    // Zero brings back the default of 465. It is done before the fatal check below, which could
    // leave the test early and hand the changed port on to later tests.
    PyEmail::EstablecerPuertoTlsImplicito(0);
    EXPECT_EQ(PyEmail::PuertoTlsImplicito(), 465);
    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    EXPECT_EQ(recibidos[0]["login"].toString(), ServidorSMTP::kUsuario);
    EXPECT_EQ(recibidos[0]["subject"].toString(), QStringLiteral("Factura n 12 de junio"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString(), QStringLiteral("OK"));

    // Its certificate is checked as on any other port.
    ventana.reset();
    ServidorSMTP ajeno(ServidorSMTP::Modo::Implicito);
    PyEmail::EstablecerPuertoTlsImplicito(ajeno.puerto());
    // The same kind of server and the right password, but its certificate is not trusted, so the
    // empty result that follows is due to the certificate.
    cuenta(ajeno, ServidorSMTP::kPassword, false);
    completar(QStringLiteral("a@x.test"));
    v().pSilencioso = true;
    v().cmdSend_Click();
    PyEmail::EstablecerPuertoTlsImplicito(0);
    EXPECT_TRUE(ajeno.mensajes().isEmpty());
}

// Attempts the server answers and refuses: the box, one failed row with the answer, nothing delivered.
TEST_F(EnvioCorreoTest, RefusalsAreLoggedWithTheServersAnswer) {
    // aviso is how the box must begin, for the person sending; respuesta is the server's own
    // answer, which must open the logged reason.
    struct Caso {
        const char* nombre;
        QString password;
        QString para;
        QString aviso;
        QString respuesta;
    };
    // In the second case one address is good and the other is refused. Nothing may be delivered
    // even to the good one, so a mail reaches the whole list or nobody.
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
        // Texts pile up across the cases, so the count before the send is the index of the first
        // box this send shows.
        const qsizetype antes = dialogos->textosMostrados().size();
        v().cmdSend_Click();
        EXPECT_TRUE(servidor.mensajes().isEmpty());
        // Fatal, because the next line reads the element at that index, which exists only if a box
        // was shown.
        ASSERT_GT(dialogos->textosMostrados().size(), antes);
        EXPECT_TRUE(dialogos->textosMostrados()[antes].startsWith(caso.aviso)) << dialogos->textosMostrados()[antes].toStdString();
        EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
        const QString status = base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString();
        EXPECT_TRUE(status.startsWith(QStringLiteral("ERROR AL ENVIAR: ") + caso.respuesta)) << status.toStdString();
        sinPassword();
    }
}

// The checks on addresses and attachments come before the log row and before the typed message is
// stored as the default, so a rejected attempt leaves no trace in the database.
TEST_F(EnvioCorreoTest, BadAddressesOrMissingFilesStopBeforeAnythingIsSaved) {
    // The server is running and the account is valid, so an attempt that slipped past the checks
    // would be delivered and make the test fail.
    ServidorSMTP servidor;
    cuenta(servidor);
    // What a page that could not be written leaves: a file of nothing, beside a whole one.
    const QString vacio = carpeta.filePath(QStringLiteral("FrmConsCpteVtasDetalle.htm"));
    // Listed before the empty file in the attachment box: a good first file must not end the check
    // early.
    const QString entero = carpeta.filePath(QStringLiteral("Style.css"));
    prueba::EscribirArchivo(vacio, QByteArray());
    prueba::EscribirArchivo(entero, "body { }\r\n");
    struct Caso {
        QString de, para, adjunto, aviso;
    };
    // Each row breaks one rule: one bad address beside a good one, a De without a domain, a list
    // of nothing but separators, a path that does not exist, an empty file behind a whole one, and
    // a folder given as a file. The message quotes the exact offending address or path.
    const QList<Caso> casos = {
        {"ventas@tienda.test", "a@x.test; juan@@x", {}, "La dirección \"juan@@x\" de Para no es válida."},
        {"ventas", "a@x.test", {}, "La dirección De \"ventas\" no es válida."},
        {"ventas@tienda.test", " ; ", {}, "Debe informar al menos un destinatario en Para."},
        {"ventas@tienda.test", "a@x.test", "/no/existe.pdf", "No se encuentra el archivo adjunto \"/no/existe.pdf\"."},
        {"ventas@tienda.test", "a@x.test", entero + ";" + vacio,
         "El archivo adjunto \"" + vacio + "\" está vacío: no se pudo escribir entero y no se envía. Vuelva a generarlo."},
        {"ventas@tienda.test", "a@x.test", carpeta.path(), "No se encuentra el archivo adjunto \"" + carpeta.path() + "\"."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.aviso.toStdString());
        completar(caso.para, caso.adjunto);
        // Must follow completar(), which puts a valid De into the box.
        v().C().TxtFields[0]->setText(caso.de);
        v().cmdSend_Click();
        EXPECT_EQ(dialogos->textosMostrados().last(), caso.aviso);
    }
    EXPECT_TRUE(servidor.mensajes().isEmpty());
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
    // Shows that the typed message was not stored as anyone's default either.
    EXPECT_EQ(base->contar(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE LIKE 'UM_%'")), 0);
}

// The server empties, cuts, removes or overwrites the attachment while it
// holds the send at RCPT: the mail carries the bytes that were checked, under
// the same name and type, and only then is it logged as sent.
TEST_F(EnvioCorreoTest, AnAttachmentChangedDuringTheSendArrivesAsItWasChecked) {
    ServidorSMTP servidor;
    cuenta(servidor);
    // Blanks and letters outside ASCII in the name, so the name has to survive its header encoding
    // as well.
    const QString pdf = carpeta.filePath(QStringLiteral("cierre de caja ñandú.pdf"));
    const QString hoja = carpeta.filePath(QStringLiteral("movimientos.xlsx"));
    // The literal is 9 bytes long, so the file has 38890 bytes in all.
    const QByteArray bytes = "%PDF-1.4\n" + prueba::Bytes(38890 - 9);
    const QByteArray bytesHoja = "PK" + prueba::Bytes(3000);
    prueba::EscribirArchivo(hoja, bytesHoja);
    // What the server does to the file: empty it, cut it in half, delete it or overwrite it.
    const QStringList acciones = {"vaciar", "mitad", "borrar", "cambiar"};
    for (qsizetype i = 0; i < acciones.size(); ++i) {
        SCOPED_TRACE(acciones[i].toStdString());
        // The file is written whole again each round, since the round before left it damaged or
        // gone.
        prueba::EscribirArchivo(pdf, bytes);
        ventana.reset();
        completar(QStringLiteral("a@x.test"), pdf + ";" + hoja);
        v().pSilencioso = true;
        // The order is given before the send, and the server carries it out when the recipient
        // arrives. By then the window has already checked the file.
        servidor.alRecibirDestinatario(acciones[i], pdf);
        v().cmdSend_Click();

        const QList<QJsonObject> recibidos = servidor.mensajes();
        // One server serves all four rounds, so the list grows by one each time and recibidos[i]
        // is this round's mail.
        ASSERT_EQ(recibidos.size(), i + 1) << dialogos->textosMostrados().join("|").toStdString();
        const QJsonArray adjuntos = recibidos[i]["attachments"].toArray();
        ASSERT_EQ(adjuntos.size(), 2);
        const QJsonObject llegado = adjuntos[0].toObject();
        EXPECT_EQ(llegado["name"].toString(), QStringLiteral("cierre de caja ñandú.pdf"));
        EXPECT_EQ(llegado["type"].toString(), QStringLiteral("application/pdf"));
        EXPECT_EQ(QByteArray::fromBase64(llegado["data"].toString().toLatin1()), bytes);
        EXPECT_EQ(adjuntos[1].toObject()["name"].toString(), QStringLiteral("movimientos.xlsx"));
        // The untouched second file shows that one attachment changing does not disturb the other.
        // It travels under the general binary type, while the PDF has its own.
        EXPECT_EQ(adjuntos[1].toObject()["type"].toString(), QStringLiteral("application/octet-stream"));
        EXPECT_EQ(QByteArray::fromBase64(adjuntos[1].toObject()["data"].toString().toLatin1()), bytesHoja);
        // The file did change while the server held the send.
        EXPECT_NE(QFileInfo(pdf).exists() ? prueba::LeerArchivo(pdf) : QByteArray(), bytes);
        // Counted inside the loop, so each round must add its own OK row.
        EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV"), QStringLiteral("status = 'OK'")), i + 1);
    }
}

// Subjects far past one line arrive whole: folded into lines of at most 78
// characters, decoding to the subject the log keeps.
TEST_F(EnvioCorreoTest, ALongSubjectArrivesWholeOnFoldedLines) {
    ServidorSMTP servidor;
    cuenta(servidor);
    QString ascii, acentos, tresBytes;
    while (ascii.size() < 300) ascii += QStringLiteral("CIERRE DE CAJA 12 ");
    while (acentos.size() < 600) acentos += QStringLiteral("Canción del árbol ñandú ");
    while (tresBytes.size() < 250) tresBytes += QStringLiteral("€日");
    // Four shapes of long subject: ASCII with blanks to fold at, ASCII with none, mostly Latin
    // text with two-byte letters, and characters of three bytes each. The cuts give exact lengths
    // of 300, 300, 600 and 250 characters.
    const QStringList asuntos = {ascii.left(300), QString(300, QLatin1Char('x')), acentos.left(600), tresBytes.left(250)};
    for (qsizetype i = 0; i < asuntos.size(); ++i) {
        SCOPED_TRACE(asuntos[i].left(20).toStdString());
        ventana.reset();
        completar(QStringLiteral("a@x.test"));
        // Done after completar(), whose fixed subject it replaces.
        PonerTextoEntero(v().C().TxtFields[2], asuntos[i]);
        v().pSilencioso = true;
        v().cmdSend_Click();

        const QList<QJsonObject> recibidos = servidor.mensajes();
        ASSERT_EQ(recibidos.size(), i + 1) << dialogos->textosMostrados().join("|").toStdString();
        const QString enviado = AsuntoEnviado(asuntos[i]);
        EXPECT_EQ(recibidos[i]["subject"].toString(), enviado);
        // The log is not emptied between rounds, so the newest row is picked by rowid.
        EXPECT_EQ(base->valor(QStringLiteral("SELECT Asunto FROM V_MA_EMAILMOV ORDER BY rowid DESC LIMIT 1")).toString(),
                  enviado);
        const QJsonArray lineas = recibidos[i]["header_lines"].toArray();
        // Tracks whether the current line belongs to the subject. A line starting with a blank or
        // a tab continues the header above it; any other line begins a new header and ends the
        // subject.
        bool enAsunto = false;
        int lineasAsunto = 0;
        for (const QJsonValue& l : lineas) {
            const QString linea = l.toString();
            // 998 characters is the hard limit of a mail line without its line break, and it is
            // checked on every header; the recommended 78 is checked below on the subject alone.
            EXPECT_LE(linea.size(), 998);
            if (linea.startsWith(QLatin1String("Subject:"))) enAsunto = true;
            else if (!linea.startsWith(QLatin1Char(' ')) && !linea.startsWith(QLatin1Char('\t'))) enAsunto = false;
            if (!enAsunto) continue;
            ++lineasAsunto;
            EXPECT_LE(linea.size(), 78) << linea.toStdString();
        }
        // The shortest header here is 9 characters of field name plus 300 of text. At 78 a line,
        // 309 characters need at least four lines, so three or fewer would mean lost text.
        EXPECT_GT(lineasAsunto, 3);
    }
}

// With a working login but a certificate nobody vouches for, the send must stop before delivery.
// Unlike a bad address, this failure is logged, because the send had already begun.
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
    // ssl is the shop's eMail_SSL setting, and entregados is how many mails the server must end up
    // with.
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
        // This server offers no encryption, so the three cases differ only in the setting and the
        // password.
        ServidorSMTP servidor(false);
        cuenta(servidor, caso.password);
        // The shop's own password is removed so that it cannot stand in for the empty one of the
        // first two cases.
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_PASSWORD'"));
        clave(QStringLiteral("eMail_SSL"), caso.ssl);
        completar(QStringLiteral("a@x.test"));
        v().pSilencioso = true;
        v().cmdSend_Click();
        // Only an explicit NO together with no password lets the mail through. The other two cases
        // end in an error row that says the server offers no secure connection.
        EXPECT_EQ(servidor.mensajes().size(), caso.entregados);
        const QString status = base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString();
        if (caso.entregados) EXPECT_EQ(status, QStringLiteral("OK"));
        else EXPECT_TRUE(status.startsWith("ERROR AL ENVIAR: El servidor de correo no ofrece una conexion segura.")) << status.toStdString();
    }
}

// Checks the text and settings helpers directly, without a window or a server.
TEST(EnvioCorreoTextos, SubjectBodyPortAndServer) {
    EXPECT_EQ(MotivoCorreo(QStringLiteral("FACTURA N 12 DE JUNIO")), QStringLiteral("Factura n 12 de junio"));
    // A line break becomes a BR tag followed by a line feed. Removing accents turns "Canción
    // ÁRBOL" into "Cancion ARBOL", but the first ñ of "ñandú" stays.
    EXPECT_EQ(SinAcentos(EnvuelveHTML(QStringLiteral("Canción ÁRBOL\r\nñandú"))),
              QStringLiteral("<HTML><BODY>Cancion ARBOL<BR>\nñandu</BODY></HTML>"));
    struct Caso {
        QString tipo, texto, servidor;
        int puerto;
    };
    // Known providers ignore the shop's server name and bring a default port: Gmail 465, Hotmail
    // 587. A port that was typed wins, as in "587". Text is read as a leading number and rounded,
    // so "2525.6x" gives 2526; "abc" gives 0, which OTRO has no default to replace.
    const QList<Caso> casos = {
        {"Gmail", "", "smtp.gmail.com", 465},      {"gmail", "587", "smtp.gmail.com", 587},
        {"Hotmail", " ", "smtp-mail.outlook.com", 587}, {"OTRO", "2525.6x", "mail.tienda.test", 2526},
        {"OTRO", "abc", "mail.tienda.test", 0},
    };
    for (const Caso& c : casos) {
        // The blanks around the server name are part of the check: the chosen name must come out
        // trimmed.
        const ServidorCorreo s = ElegirServidorCorreo(c.tipo, QStringLiteral(" mail.tienda.test "), PuertoDeTexto(c.texto));
        EXPECT_EQ(s.servidor, c.servidor) << c.tipo.toStdString();
        EXPECT_EQ(s.puerto, c.puerto) << c.texto.toStdString();
    }
    EXPECT_TRUE(PyEmail::EsDireccion(QStringLiteral("a.b+c@x-y.test")));
    EXPECT_TRUE(PyEmail::EsDireccion(QStringLiteral("josé.núñez@x-y.test")));
    // The control characters are written as two adjacent literals because a hexadecimal escape
    // takes every hex digit after it: in one piece, the b would become part of the character's
    // code.
    for (const char* mala : {"juan@@x", "juan", "a@", "@x.test", "a b@x.test", "a@x.test\r\nBcc: z@z.test",
                             // The whole text is the address: no line break after it.
                             "a@x.test\n", "a@x.test\r\n",
                             // No control character, nor the mark of an undecodable one.
                             "a\x01" "b@x.test", "a\x7f" "b@x.test", "a\u0085b@x.test", "a\uFFFDb@x.test", "\uFFFD@x.test"})
        EXPECT_FALSE(PyEmail::EsDireccion(QString::fromUtf8(mala))) << mala;
    // A null character cannot be in the list above, since fromUtf8() on a plain C string stops at
    // the first one. These two addresses are therefore assembled from a QChar.
    EXPECT_FALSE(PyEmail::EsDireccion(QStringLiteral("a") + QChar(0) + QStringLiteral("b@x.test")));
    EXPECT_FALSE(PyEmail::EsDireccion(QString(QChar(0)) + QStringLiteral("@x.test")));
}

// The subject's header line: as it is when short and ASCII, folded at blanks
// when longer, otherwise encoded words that never split a character.
TEST(EnvioCorreoTextos, TheSubjectHeaderIsFoldedAndEncodedAsMailProgramsDo) {
    // Each line of the header, and the bytes of each encoded word in order.
    auto partes = [](const QByteArray& encabezado) {
        // Splitting at the line feed and then removing the carriage return leaves the bare lines;
        // a continuation line keeps its leading blank, which is checked later.
        QList<QByteArray> lineas = encabezado.split('\n');
        for (QByteArray& l : lineas) {
            if (l.endsWith('\r')) l.chop(1);
        }
        return lineas;
    };
    auto palabras = [](const QList<QByteArray>& lineas) {
        QList<QByteArray> r;
        // Matches a base64 encoded word in UTF-8 and captures its payload. Each word is decoded on
        // its own, which makes it possible to check where the text was cut.
        static const QRegularExpression palabra(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
        for (const QByteArray& l : lineas)
            for (auto it = palabra.globalMatch(QString::fromLatin1(l)); it.hasNext();)
                r.append(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
        return r;
    };
    struct Caso {
        const char* nombre;
        QString texto;
        // Left empty where the case checks only the line count and the word sizes.
        QByteArray exacto;  // the whole header when known
        int lineas;
        QList<int> bytesPorPalabra;  // of the first words, when they matter
    };
    // "Subject: " is 9 characters, so 69 more fill a line of exactly 78. One further letter passes
    // the limit with no blank to fold at.
    const QString a69(69, QLatin1Char('a'));
    // The last rows put a character on the edge of the 42 bytes. 40 letters and a two-byte ñ fill
    // them exactly; 41 letters leave one byte, so the euro moves on whole. With 14 letters, nine
    // euros make 41 bytes, then fifteen make 45 and the last seven 21. The 990 letters give 42
    // bytes plus 948, which takes 22 more words: 23 lines.
    const QList<Caso> casos = {
        {"short ASCII", "Cierre de caja", "Subject: Cierre de caja", 1, {}},
        {"empty", "", "Subject: ", 1, {}},
        {"line breaks are blanks", "Cierre\r\nBcc: x@y.test", "Subject: Cierre  Bcc: x@y.test", 1, {}},
        {"ASCII of 78 with the field", a69, "Subject: " + a69.toLatin1(), 1, {}},
        {"ASCII of 79 without blanks goes encoded", a69 + "a", {}, 2, {42, 28}},
        {"ASCII folded at blanks", QString(60, 'b') + " " + QString(30, 'c') + " d",
         "Subject: " + QByteArray(60, 'b') + "\r\n " + QByteArray(30, 'c') + " d", 2, {}},
        {"ASCII past 998 on one word", QString(990, 'e'), {}, 23, {42, 45}},
        {"looks encoded", "=?UTF-8?B?YQ==?=", "Subject: =?UTF-8?B?PT9VVEYtOD9CP1lRPT0/PQ==?=", 1, {}},
        {"accented", "Canción", "Subject: =?UTF-8?B?Q2FuY2nDs24=?=", 1, {}},
        {"two bytes end the first word", QString(40, 'a') + "ñ" + "z", {}, 2, {42, 1}},
        {"three bytes go to the next word", QString(41, 'a') + "€", {}, 2, {41, 3}},
        {"a word of fifteen euros", QString(14, 'a') + QString(31, QChar(0x20AC)), {}, 3, {41, 45, 21}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray h = PyEmail::EncabezadoPlegado("Subject", c.texto);
        if (!c.exacto.isEmpty()) EXPECT_EQ(h, c.exacto);
        const QList<QByteArray> lineas = partes(h);
        EXPECT_EQ(lineas.size(), c.lineas) << h.toStdString();
        // A continuation line must start with a blank, otherwise a mail program would read it as a
        // new header.
        for (qsizetype i = 1; i < lineas.size(); ++i) EXPECT_TRUE(lineas[i].startsWith(' '));
        const bool codificado = h.contains("=?UTF-8?B?");
        const QList<QByteArray> pedazos = palabras(lineas);
        QByteArray unido;
        for (const QByteArray& l : lineas) EXPECT_LE(l.size(), 78);
        for (qsizetype i = 0; i < pedazos.size(); ++i) {
            // Each word holds whole characters: decoded alone it is valid UTF-8.
            EXPECT_EQ(QString::fromUtf8(pedazos[i]).toUtf8(), pedazos[i]);
            // The replacement character would appear if a word began or ended in the middle of a
            // character.
            EXPECT_FALSE(QString::fromUtf8(pedazos[i]).contains(QChar(0xFFFD)));
            // Only the words listed are compared, so a case may give the sizes of its first words
            // and leave the rest open.
            if (i < c.bytesPorPalabra.size()) EXPECT_EQ(pedazos[i].size(), c.bytesPorPalabra[i]) << i;
            unido += pedazos[i];
        }
        // Joined again, the pieces must give the full text on one line. In the unencoded form the
        // line breaks are taken out while the blank after each stays, and mid(9) skips the field
        // name.
        if (codificado) EXPECT_EQ(QString::fromUtf8(unido), PyEmail::EnUnaLinea(c.texto).trimmed());
        else EXPECT_EQ(QByteArray(h).replace("\r\n", "").mid(9), PyEmail::EnUnaLinea(c.texto).trimmed().toUtf8());
    }
}

}  // namespace

namespace {

// The plain-text part of a mailed page is the page's text, never its markup;
// a typed message stays as typed.
TEST(EnvioCorreoTextos, ThePlainTextPartOfAPageIsItsText) {
    // Text without markup comes back unchanged, including its line break.
    EXPECT_EQ(TextoPlanoMensaje(QStringLiteral("Hola,\r\nadjunto el cierre.")),
              QStringLiteral("Hola,\r\nadjunto el cierre."));
    // partes are fragments that must appear in the result, so the spacing between table cells and
    // paragraphs is left open. Entities must be decoded, as in "Total & saldo".
    const struct {
        const char* mensaje;
        QStringList partes;
    } casos[] = {
        {"<HTML><HEAD><link rel=stylesheet href=Style_CtrlDIFF.css></HEAD><BODY><TABLE><TR><TD>Caja 1</TD></TR></TABLE>"
         "<P>Total &amp; saldo</P></BODY></HTML>",
         {"Caja 1", "Total & saldo"}},
        {"<body><b>FALTANTE</b> 50,00</body>", {"FALTANTE 50,00"}},
    };
    for (const auto& c : casos) {
        const QString t = TextoPlanoMensaje(QString::fromUtf8(c.mensaje));
        for (const QString& p : c.partes) EXPECT_TRUE(t.contains(p)) << c.mensaje << " -> " << t.toStdString();
        EXPECT_FALSE(t.contains(QLatin1Char('<'))) << t.toStdString();
        // The stylesheet's name appears only in a tag attribute, so finding it would mean markup
        // had leaked into the text.
        EXPECT_FALSE(t.contains(QStringLiteral("Style_CtrlDIFF"))) << t.toStdString();
    }
}

}  // namespace

namespace {

// The console's report mailed with the shop's own account and no web upload
// set up: the page goes as itself, with no upload, waiting frame or notice,
// and the plain-text part is the page's text.
TEST_F(EnvioCorreoTest, APageMailedWithoutTheUploadAccountGoesWithoutNoticesAndAsText) {
    ServidorSMTP servidor;
    cuenta(servidor);
    const QString pagina = carpeta.filePath(QStringLiteral("CRM_1.html"));
    const QString hoja = carpeta.filePath(QStringLiteral("Style_CtrlDIFF.css"));
    const QByteArray html = "<HTML><BODY><TABLE><TR><TD>Diferencia (FALTANTE DE CAJA)</TD><TD>50,00</TD></TR></TABLE>"
                            "</BODY></HTML>";
    prueba::EscribirArchivo(pagina, html);
    prueba::EscribirArchivo(hoja, "body {}");
    // The page and its stylesheet are both attached, and the page's own HTML is also set as the
    // message below.
    completar(QStringLiteral("a@x.test"), pagina + QStringLiteral(";") + hoja);
    v().setTextoMensaje(QString::fromLatin1(html));
    v().C().Mensaje->hide();  // the page is previewed instead of the typed text
    // The window is left without pSilencioso, so a notice about the upload would be recorded among
    // the boxes shown.
    v().MostrarAntes = true;
    v().cmdSend_Click();

    // filter() keeps the texts containing the phrase, so an empty result means no box mentioned
    // the client code.
    EXPECT_TRUE(dialogos->textosMostrados().filter(QStringLiteral("codigo de cliente")).isEmpty())
        << dialogos->textosMostrados().join("|").toStdString();
    EXPECT_FALSE(v().C().frmEspera->isVisible());
    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    const QString texto = recibidos[0]["text"].toString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Diferencia (FALTANTE DE CAJA)"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QLatin1Char('<'))) << texto.toStdString();
    EXPECT_EQ(recibidos[0]["attachments"].toArray().size(), 2);
}

}  // namespace

namespace {

// An account without its server: the box names the missing value; once the
// shop sets it, the next opening of the window sends with it.
TEST_F(EnvioCorreoTest, AMissingServerIsNamedAndTheNextOpeningUsesTheNewSetting) {
    ServidorSMTP servidor;
    cuenta(servidor);
    // Removes just the server's address; the user, the password and the port stay, so the box has
    // exactly one value to name.
    ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_OTROSERVER'"));
    completar(QStringLiteral("a@x.test"));
    v().cmdSend_Click();
    EXPECT_TRUE(servidor.mensajes().isEmpty());
    EXPECT_TRUE(dialogos->textosMostrados().contains(
        QStringLiteral("Faltan Datos. Verifique su Configuracion\r\nFalta el servidor de correo de la cuenta "
                       "(email_server, o eMail_OtroServer con email_server OTRO).")))
        << dialogos->textosMostrados().join("|").toStdString();

    // Stored while the window still exists. It is the reopening that follows, not a new window
    // object, that has to pick it up.
    clave(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
    v().hide();
    v().show();
    // The boxes are filled again after the reopening, so the second attempt does not depend on
    // what they kept.
    completar(QStringLiteral("a@x.test"));
    v().cmdSend_Click();
    // One message in total over both attempts, since the server is the same throughout.
    EXPECT_EQ(servidor.mensajes().size(), 1) << dialogos->textosMostrados().join("|").toStdString();
}

}  // namespace

namespace {

// An account without its user (email_usuario empty on the user's row and in
// the shop's settings, the servers set): "Enviar" names the missing user,
// not the server, and nothing is sent nor logged.
TEST_F(EnvioCorreoTest, AMissingMailUserIsNamedAsTheUserNotAsTheServer) {
    ServidorSMTP servidor;
    cuenta(servidor);
    // Without a condition this clears the user on every row, so no user's account can supply the
    // missing value.
    ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = ''"));
    clave(QStringLiteral("email_usuario"), QString());
    // The server is set explicitly, so a complaint about a missing server would be wrong here.
    clave(QStringLiteral("email_server"), QStringLiteral("OTRO"));
    // The rows are counted beforehand and compared afterwards, so the check does not assume an
    // empty log.
    const int registrados = base->contar(QStringLiteral("V_MA_EMAILMOV"), QStringLiteral("1 = 1"));
    completar(QStringLiteral("a@x.test"));
    v().cmdSend_Click();
    EXPECT_TRUE(servidor.mensajes().isEmpty());
    const QStringList dichos = dialogos->textosMostrados();
    // Exactly one box: the missing user is reported once, with no second message about the server
    // behind it.
    ASSERT_EQ(dichos.size(), 1) << dichos.join("|").toStdString();
    EXPECT_TRUE(dichos.first().startsWith(QStringLiteral("Falta el usuario de la cuenta de correo que envía (email_usuario")))
        << dichos.first().toStdString();
    EXPECT_TRUE(dichos.first().endsWith(QStringLiteral("el mensaje no se envió."))) << dichos.first().toStdString();
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV"), QStringLiteral("1 = 1")), registrados);
}

}  // namespace

namespace {

// The shop's configured recipients go in whole, however many: the To header
// breaks between addresses into lines a server takes (at most 998 bytes, 78
// where it can), every address is received and the log keeps the list sent.
TEST_F(EnvioCorreoTest, ALongRecipientListArrivesWholeOnFoldedLines) {
    ServidorSMTP servidor;
    cuenta(servidor);
    for (const int cuantas : {48, 200}) {
        SCOPED_TRACE(cuantas);
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        QStringList direcciones;
        for (int i = 0; i < cuantas; ++i)
            direcciones << QStringLiteral("encargado.sucursal%1@cadena-de-locales.test").arg(i, 3, 10, QLatin1Char('0'));
        const QString lista = direcciones.join(QLatin1Char(';'));
        // Each address has 44 characters, so 48 of them with 47 semicolons make 2159. On one line
        // that would be far beyond what a mail line may hold.
        if (cuantas == 48) EXPECT_GT(lista.size(), 1000);
        completar(QString());
        // Para was left empty by completar(); the list goes in through the helper, as the long
        // subjects do above.
        PonerTextoEntero(v().C().TxtFields[1], lista);
        v().pSilencioso = true;
        QTest::keyClick(v().C().TxtFields[1], Qt::Key_F2);

        const QList<QJsonObject> recibidos = servidor.mensajes();
        ASSERT_FALSE(recibidos.isEmpty()) << dialogos->textosMostrados().join("|").toStdString();
        // The server is shared by both rounds, so this round's mail is the last one.
        const QJsonObject m = recibidos.last();
        EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray::fromStringList(direcciones));
        // The header separates the addresses with a comma and a blank, while the log row checked
        // below keeps the semicolons of the typed list.
        EXPECT_EQ(m["to"].toString(), direcciones.join(QStringLiteral(", ")));
        // Follows the To header the way the subject test does: a line starting with a blank
        // belongs to the header above it.
        bool enPara = false;
        int lineasPara = 0;
        for (const QJsonValue& l : m["header_lines"].toArray()) {
            const QString linea = l.toString();
            EXPECT_LE(linea.toUtf8().size(), 998);
            if (linea.startsWith(QLatin1String("To:"))) enPara = true;
            else if (!linea.startsWith(QLatin1Char(' '))) enPara = false;
            if (!enPara) continue;
            ++lineasPara;
            EXPECT_LE(linea.size(), 78) << linea.toStdString();
        }
        // Two of these addresses take more than 78 characters together, so each needs its own
        // line. Half the count is a loose lower bound that still proves the header was folded.
        EXPECT_GE(lineasPara, cuantas / 2);
        ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
        EXPECT_EQ(base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString(), QStringLiteral("OK"));
        EXPECT_EQ(base->valor(QStringLiteral("SELECT Para FROM V_MA_EMAILMOV")).toString(), lista);
    }
}

// Checks the folding of address lists directly. A line ends after a comma and the next begins with
// a blank, so no address is ever cut, whatever its length.
TEST(EnvioCorreoTextos, AddressHeadersBreakBetweenAddresses) {
    EXPECT_EQ(PyEmail::EncabezadoDirecciones("To", {QStringLiteral("a@x.test")}), QByteArray("To: a@x.test"));
    EXPECT_EQ(PyEmail::EncabezadoDirecciones("To", {QStringLiteral("a@x.test"), QStringLiteral("b@y.test")}),
              QByteArray("To: a@x.test, b@y.test"));
    // 97 characters, longer than a line by itself, so it cannot meet the limit of 78. It is kept
    // whole, because a break inside would damage the address.
    const QString largo = QString(90, QLatin1Char('l')) + QStringLiteral("@x.test");
    // 67 characters: one fits after "To: ", two do not fit on the same line.
    const QString corta = QString(60, QLatin1Char('c')) + QStringLiteral("@x.test");
    // Each address whole on its own line when two do not fit; one longer than a line stands alone.
    EXPECT_EQ(PyEmail::EncabezadoDirecciones("To", {corta, corta, largo, QStringLiteral("z@x.test")}),
              "To: " + corta.toLatin1() + ",\r\n " + corta.toLatin1() + ",\r\n " + largo.toLatin1() + ",\r\n z@x.test");
    // A line break inside an address would start a header of its own.
    EXPECT_EQ(PyEmail::EncabezadoDirecciones("Reply-To", {QStringLiteral("a@x.test\r\nBcc: b@y.test")}),
              QByteArray("Reply-To: a@x.test  Bcc: b@y.test"));
}

}  // namespace
