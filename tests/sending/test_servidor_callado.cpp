// Servers that go silent or cut the connection: the send window waits a
// bounded time with its waiting frame and "Cancelar" (which its close is,
// too), whatever window is on top, then says what happened to the message or
// the file, and the send log agrees, its row written before the box.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <netinet/in.h>

#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "ModFormato.h"
#include "PyEmail.h"
#include "Rutas.h"
#include "Reloj.h"
#include "ServidorCallado.h"
#include "ServidorFTP.h"
#include "VigiliaTransferencia.h"

using prueba::ServidorCallado;

namespace {

class ServidorCalladoTest : public prueba::EnvioBase {
protected:
    void SetUp() override {
        prueba::EnvioBase::SetUp();
        VigiliaTransferencia::EstablecerLimiteSilencio(1000);
    }
    void TearDown() override {
        VigiliaTransferencia::EstablecerLimiteSilencio(0);
        PyEmail::EstablecerPuertoTlsImplicito(0);
        EstablecerFechaServidor({});
        ventana.reset();
        consola.reset();
        prueba::EnvioBase::TearDown();
    }
    FrmEnviar& v() {
        if (!ventana) {
            ventana = std::make_unique<FrmEnviar>();
            ventana->show();
        }
        return *ventana;
    }
    // While the window waits: whether the waiting frame and its "Cancelar"
    // showed, and a click on that button once `pulsarCuando` holds.
    void vigilar(std::function<bool()> pulsarCuando = {}) {
        visto = false;
        pulsado = false;
        auto* reloj = new QTimer(&v());
        reloj->setInterval(20);
        QObject::connect(reloj, &QTimer::timeout, [this, reloj, pulsarCuando] {
            QPushButton* cancelar = v().C().cmdCancelarEspera;
            if (!v().C().frmEspera->isVisible()) return;
            visto = visto || (cancelar->isVisible() && cancelar->isEnabled());
            if (pulsarCuando && !pulsado && pulsarCuando()) {
                pulsado = true;
                pulsadoEn = prueba::AhoraMonotono();
                QTest::mouseClick(cancelar, Qt::LeftButton);
                reloj->stop();
            }
        });
        reloj->start();
    }
    QString estado() { return base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString(); }

    std::unique_ptr<QDialog> consola;  // the window's owner, modal as the console is
    // How long the last transfer went on after its server fell silent, by
    // the transfer's own clock; -1 when it was not given up for silence.
    static qint64 esperaTrasSilencio() {
        const VigiliaTransferencia::Tramo t = VigiliaTransferencia::UltimaTransferencia();
        return t.silencioDesde < 0 ? -1 : t.fin - t.silencioDesde;
    }
    // Since `momento` (AhoraMonotono), in milliseconds.
    static qint64 desde(qint64 momento) { return momento < 0 ? -1 : prueba::AhoraMonotono() - momento; }

    std::unique_ptr<FrmEnviar> ventana;
    bool visto = false, pulsado = false;
    qint64 pulsadoEn = -1;  // when "Cancelar" was clicked (AhoraMonotono)
};

// ---- Mail ------------------------------------------------------------------------------

class CorreoCalladoTest : public ServidorCalladoTest {
protected:
    // The demo shop's account (plain SMTP, no login) on the silent server.
    void enviar(const ServidorCallado& s, const QByteArray& adjunto = {}) {
        clave(QStringLiteral("email_puerto"), QString::number(s.puerto()));
        Estado().gUsuario = QStringLiteral("CAJERO1");
        v().C().TxtFields[0]->setText(QStringLiteral("ventas@tienda.test"));
        v().C().TxtFields[1]->setText(QStringLiteral("encargado@laesquina.demo"));
        v().C().TxtFields[2]->setText(QStringLiteral("Cierre de caja"));
        v().setTextoMensaje(QStringLiteral("Adjunto el cierre."));
        if (!adjunto.isEmpty()) {
            const QString ruta = carpeta.filePath(QStringLiteral("cierre.pdf"));
            prueba::EscribirArchivo(ruta, adjunto);
            v().C().txtAttach->setText(ruta);
        }
        QTest::keyClick(v().C().TxtFields[2], Qt::Key_F2);
    }
};

// Silent at each step: given up within the bound, said as it happened (not
// sent, or out without confirmation), and logged with the same reason.
TEST_F(CorreoCalladoTest, ASilentServerIsGivenUpAndWhatHappenedIsSaid) {
    const QString sinEnviar = QStringLiteral(" y se dejó de esperar tras 1 segundo sin respuesta: el mensaje no se envió.");
    struct Caso {
        const char* paso;
        QString aviso;  // after "El servidor de correo localhost (puerto N) "
        bool grande;    // a message the server's buffers cannot hold
    };
    const QList<Caso> casos = {
        {"conectar", "dejó de responder al conectar" + sinEnviar, false},
        {"sesion", "dejó de responder al iniciar la sesión" + sinEnviar, false},
        {"datos", "dejó de responder mientras recibía el mensaje" + sinEnviar, true},
        {"fin", "recibió el mensaje pero no confirmó su recepción en 1 segundo: puede haber llegado. Si lo envía de "
                "nuevo, puede llegar dos veces.",
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.paso);
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        ServidorCallado servidor(ServidorCallado::Protocolo::Smtp, QString::fromLatin1(caso.paso));
        vigilar();
        const qsizetype antes = dialogos->textosMostrados().size();
        enviar(servidor, caso.grande ? prueba::Bytes(6 * 1024 * 1024) : QByteArray("%PDF-1.4 cierre"));
        // Given up at the bound by the transfer's own clock, far from the
        // library's cap (minutes); however busy the machine, measured from
        // the server's silence, not from the click.
        const qint64 espera = esperaTrasSilencio();
        EXPECT_GE(espera, VigiliaTransferencia::LimiteSilencio());
        EXPECT_LT(espera, 3 * VigiliaTransferencia::LimiteSilencio());
        EXPECT_LT(desde(servidor.calladoDesde()), 10 * VigiliaTransferencia::LimiteSilencio());

        EXPECT_TRUE(servidor.callado());
        EXPECT_EQ(servidor.confirmados(), 0);
        EXPECT_TRUE(visto);
        EXPECT_FALSE(v().C().frmEspera->isVisible());
        const QString esperado = QStringLiteral("El servidor de correo localhost (puerto %1) ").arg(servidor.puerto()) + caso.aviso;
        ASSERT_EQ(dialogos->textosMostrados().size(), antes + 1) << dialogos->textosMostrados().join("|").toStdString();
        EXPECT_EQ(dialogos->textosMostrados().last().toStdString(), esperado.toStdString());
        EXPECT_EQ(dialogos->mensajes.last().titulo, QStringLiteral("Error al enviar correo"));
        ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
        EXPECT_EQ(estado().toStdString(), (QStringLiteral("ERROR AL ENVIAR: ") + esperado).toStdString());
    }
}

// "Cancelar" of the waiting frame ends the wait at once, before or after
// the message went out, and says which.
TEST_F(CorreoCalladoTest, CancelSaysWhetherTheMessageHadGoneOut) {
    VigiliaTransferencia::EstablecerLimiteSilencio(60000);
    struct Caso {
        const char* paso;
        QString aviso;
    };
    const QList<Caso> casos = {
        {"sesion", "Envío cancelado por el usuario al iniciar la sesión: el mensaje no se envió."},
        {"fin", "Envío cancelado después de entregar el mensaje al servidor de correo localhost (puerto %1), que no "
                "confirmó su recepción: puede haber llegado. Si lo envía de nuevo, puede llegar dos veces."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.paso);
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        ServidorCallado servidor(ServidorCallado::Protocolo::Smtp, QString::fromLatin1(caso.paso));
        vigilar([&] { return servidor.callado(); });
        enviar(servidor);
        // The click ended the wait, not the silence bound (a minute).
        EXPECT_LT(desde(pulsadoEn), VigiliaTransferencia::LimiteSilencio() / 4);

        EXPECT_TRUE(pulsado);
        const QString esperado = caso.aviso.contains(QLatin1String("%1")) ? caso.aviso.arg(servidor.puerto()) : caso.aviso;
        EXPECT_EQ(dialogos->textosMostrados().last().toStdString(), esperado.toStdString());
        EXPECT_EQ(estado().toStdString(), (QStringLiteral("ERROR AL ENVIAR: ") + esperado).toStdString());
        EXPECT_EQ(servidor.confirmados(), 0);
    }
}

// A server that answers is not hurried by the limit: the whole message and
// its confirmation, logged as sent.
TEST_F(CorreoCalladoTest, AServerThatAnswersIsNotCutShort) {
    ServidorCallado servidor(ServidorCallado::Protocolo::Smtp, QStringLiteral("nunca"));
    v().pSilencioso = true;
    enviar(servidor, prueba::Bytes(2 * 1024 * 1024));
    EXPECT_EQ(servidor.confirmados(), 1);
    EXPECT_EQ(estado(), QStringLiteral("OK"));
}

// A server that closes or resets the connection, at each step: the box and
// the log row say in Spanish where it was cut and what became of the message
// (with the console, inside the send's own box), never the library's words.
// A cut is no wait: the silence bound is a minute, which the loopback peer's
// every step (a TLS handshake included) keeps within however busy the machine.
TEST_F(CorreoCalladoTest, ACutConnectionIsSaidWithTheStepAndWhatBecameOfTheMessage) {
    VigiliaTransferencia::EstablecerLimiteSilencio(60000);
    const QString noSeEnvio = QStringLiteral(": el mensaje no se envió.");
    struct Caso {
        const char* paso;
        QString dicho;    // after "El servidor de correo localhost (puerto N) "
        bool alConectar;  // cut before the login ended: the connection's own box
    };
    const QList<Caso> casos = {
        {"corta_saludo", "cortó la conexión al conectar" + noSeEnvio, true},
        {"corta_ehlo", "cortó la conexión al iniciar la sesión" + noSeEnvio, true},
        {"corta_mail", "cortó la conexión mientras recibía el mensaje" + noSeEnvio, false},
        {"reinicia_mail", "cortó la conexión mientras recibía el mensaje" + noSeEnvio, false},
        {"corta_data", "cortó la conexión mientras recibía el mensaje" + noSeEnvio, false},
        {"corta_punto",
         "recibió el mensaje pero la conexión se cortó antes de que confirmara su recepción: puede haber llegado. Si lo "
         "envía de nuevo, puede llegar dos veces.",
         false},
        // During the TLS handshake, after STARTTLS or on a TLS-from-the-first-byte port.
        {"corta_starttls", "cortó la conexión al iniciar la sesión" + noSeEnvio, true},
        {"reinicia_starttls", "cortó la conexión al iniciar la sesión" + noSeEnvio, true},
        {"corta_tls_directo", "cortó la conexión al iniciar la sesión" + noSeEnvio, true},
        {"reinicia_tls_directo", "cortó la conexión al iniciar la sesión" + noSeEnvio, true},
        // Not a cut: a server that answers but speaks no TLS.
        {"plano_tls_directo", "no aceptó la conexión segura al iniciar la sesión" + noSeEnvio, true},
    };
    for (const Caso& caso : casos) {
        for (const bool consola : {false, true}) {
            SCOPED_TRACE(std::string(caso.paso) + (consola ? ", con la consola" : ""));
            ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
            ventana.reset();
            ServidorCallado servidor(ServidorCallado::Protocolo::Smtp, QString::fromLatin1(caso.paso));
            const bool directo = QByteArray(caso.paso).endsWith("_tls_directo");
            PyEmail::EstablecerPuertoTlsImplicito(directo ? servidor.puerto() : 0);
            v().MostrarAntes = consola;
            const qsizetype antes = dialogos->textosMostrados().size();
            enviar(servidor);

            const QString dicho = QStringLiteral("El servidor de correo localhost (puerto %1) ").arg(servidor.puerto()) + caso.dicho;
            EXPECT_EQ(servidor.confirmados(), 0);
            ASSERT_EQ(dialogos->textosMostrados().size(), antes + 1) << dialogos->textosMostrados().join("|").toStdString();
            const bool cajaDelEnvio = consola && !caso.alConectar;
            EXPECT_EQ(dialogos->textosMostrados().last().toStdString(),
                      ((cajaDelEnvio ? QStringLiteral("El envío del Email falló por las posibles razones:: \r\n") : QString()) +
                       dicho)
                          .toStdString());
            // A refused TLS session is no cut: its box is the other refusals'.
            const bool corte = !QByteArray(caso.paso).startsWith("plano");
            if (!cajaDelEnvio) {
                EXPECT_EQ(dialogos->mensajes.last().titulo,
                          corte ? QStringLiteral("Error al enviar correo") : QStringLiteral(" No se enviar el correo. "));
            }
            ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
            EXPECT_EQ(estado().toStdString(), (QStringLiteral("ERROR AL ENVIAR: ") + dicho).toStdString());
        }
    }
}

// A send that failed or was cancelled has its row when its box shows, stamped
// with the moment the send ended (the server's clock, injected); the 22
// seconds the cashier takes over the box change nothing of it.
TEST_F(CorreoCalladoTest, TheRowIsWrittenWhenTheSendEndsBeforeTheBox) {
    VigiliaTransferencia::EstablecerLimiteSilencio(60000);
    const QDateTime fin(QDate(2024, 3, 5), QTime(7, 46, 5));
    QDateTime ahora;
    EstablecerFechaServidor([&] { return ahora; });
    struct Caso {
        const char* nombre;
        const char* paso;
        bool consola;   // MostrarAntes: the send's own box
        bool cancelar;  // "Cancelar" once the server holds
    };
    for (const Caso& caso : {Caso{"conexión cortada", "corta_saludo", false, false},
                             Caso{"envío cortado", "corta_mail", false, false},
                             Caso{"envío cortado, con la consola", "corta_mail", true, false},
                             Caso{"cancelado", "fin", false, true},
                             Caso{"cancelado, con la consola", "fin", true, true}}) {
        SCOPED_TRACE(caso.nombre);
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        ahora = fin;
        ServidorCallado servidor(ServidorCallado::Protocolo::Smtp, QString::fromLatin1(caso.paso));
        v().MostrarAntes = caso.consola;
        if (caso.cancelar) vigilar([&] { return servidor.callado(); });
        QList<int> filas;
        QList<QDateTime> horas;
        prueba::AlMostrarCaja mirar(dialogos.guion, [&] {
            filas << base->contar(QStringLiteral("V_MA_EMAILMOV"));
            horas << base->valor(QStringLiteral("SELECT FechaHora FROM V_MA_EMAILMOV")).toDateTime();
            // The cashier reads the box for 22 seconds.
            ahora = ahora.addSecs(22);
        });
        enviar(servidor);

        EXPECT_EQ(pulsado, caso.cancelar);
        ASSERT_EQ(filas.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
        EXPECT_EQ(filas.first(), 1);
        EXPECT_EQ(horas.first(), fin);
        ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
        EXPECT_EQ(base->valor(QStringLiteral("SELECT FechaHora FROM V_MA_EMAILMOV")).toDateTime(), fin);
        EXPECT_TRUE(estado().startsWith(QStringLiteral("ERROR AL ENVIAR: "))) << estado().toStdString();
    }
}

TEST(VigiliaTransferenciaTest, TheLimitIsThirtySecondsUnlessSet) {
    EXPECT_EQ(VigiliaTransferencia::LimiteSilencio(), 30000);
    VigiliaTransferencia::EstablecerLimiteSilencio(1500);
    EXPECT_EQ(VigiliaTransferencia::LimiteSilencio(), 1500);
    EXPECT_EQ(VigiliaTransferencia().LimiteDicho(), QStringLiteral("2 segundos"));
    VigiliaTransferencia::EstablecerLimiteSilencio(0);
    EXPECT_EQ(VigiliaTransferencia().LimiteDicho(), QStringLiteral("30 segundos"));
}

// The transfer's own question waits for the user, however long, and takes
// the user's click; a modal window the transfer did not ask is no question:
// the server stays bound to the limit and that window takes nothing.
TEST(VigiliaTransferenciaTest, OnlyTheTransfersOwnQuestionStopsTheWatch) {
    // The box stays three times the bound; the bound leaves a busy machine a
    // second between the question's end and the transfer's next look.
    constexpr int kLimite = 1000;
    VigiliaTransferencia::EstablecerLimiteSilencio(kLimite);
    for (const bool propia : {true, false}) {
        SCOPED_TRACE(propia ? "la pregunta de la transferencia" : "otra ventana modal");
        VigiliaTransferencia vigilia;
        bool abandonada = false, pulsado = false;
        vigilia.Ejecutar([&] {
            // The server is waited for from the connection asked of it.
            const int conexion = ::socket(AF_INET, SOCK_STREAM, 0);
            vigilia.RegistrarSocket(conexion);
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    std::optional<VigiliaTransferencia::Pregunta> pregunta;
                    if (propia) pregunta.emplace(&vigilia);
                    QDialog caja;
                    caja.setModal(true);
                    auto* boton = new QPushButton(QStringLiteral("Reintentar"), &caja);
                    QObject::connect(boton, &QPushButton::clicked, [&] { pulsado = true; });
                    QTimer::singleShot(0, &caja, [boton] { QTest::mouseClick(boton, Qt::LeftButton); });
                    // Open past the limit, as a person reading it.
                    QTimer::singleShot(3 * kLimite, &caja, &QDialog::accept);
                    caja.exec();
                },
                Qt::BlockingQueuedConnection);
            abandonada = vigilia.Abandonar();
            vigilia.CerrarSocket(conexion);
        });
        EXPECT_EQ(pulsado, propia);
        EXPECT_EQ(abandonada, !propia);
        EXPECT_EQ(vigilia.Motivo(), propia ? VigiliaTransferencia::Fin::Ninguno : VigiliaTransferencia::Fin::Silencio);
    }
    VigiliaTransferencia::EstablecerLimiteSilencio(0);
}

// A crowded machine may take long to start the transfer and ask for its
// connection: that wait is its own, not the server's silence. The silence
// counts from the connection asked for, and is given up at the limit.
TEST(VigiliaTransferenciaTest, TheMachinesOwnStartIsNoSilenceTheServersIsCountedFromTheConnection) {
    constexpr int kLimite = 200;
    VigiliaTransferencia::EstablecerLimiteSilencio(kLimite);
    VigiliaTransferencia vigilia;
    bool abandonadaAlConectar = true;
    qint64 pedida = -1;
    vigilia.Ejecutar([&] {
        // Three limits before the first connection, the window's watch
        // looking all the while.
        QEventLoop arranque;
        QTimer::singleShot(3 * kLimite, &arranque, &QEventLoop::quit);
        arranque.exec();
        abandonadaAlConectar = vigilia.Abandonar();
        pedida = prueba::AhoraMonotono();
        const int conexion = ::socket(AF_INET, SOCK_STREAM, 0);
        vigilia.RegistrarSocket(conexion);
        // Then nothing comes back: looked at as the library's progress does.
        QEventLoop espera;
        QTimer mirar;
        QObject::connect(&mirar, &QTimer::timeout, &espera, [&] {
            if (vigilia.Abandonar()) espera.quit();
        });
        mirar.start(10);
        espera.exec();
        vigilia.CerrarSocket(conexion);
    });
    VigiliaTransferencia::EstablecerLimiteSilencio(0);
    EXPECT_FALSE(abandonadaAlConectar);
    EXPECT_EQ(vigilia.Motivo(), VigiliaTransferencia::Fin::Silencio);
    const VigiliaTransferencia::Tramo t = VigiliaTransferencia::UltimaTransferencia();
    EXPECT_GE(t.silencioDesde, pedida);
    EXPECT_GE(t.fin - t.silencioDesde, kLimite);
    EXPECT_GE(t.silencioDesde - t.inicio, 3 * kLimite);
}

// ---- Web links over FTP -----------------------------------------------------------------

class SubidaCalladaTest : public ServidorCalladoTest {
protected:
    void SetUp() override {
        ServidorCalladoTest::SetUp();
        clsConexionBD& e = gConexionEstadisticas();
        e.ServidorConexion = QStringLiteral("SQLITE");
        e.BaseConexion = base->ruta();
        ASSERT_TRUE(e.OpenServerADODB(false, 1, {}, false));
        clave(QStringLiteral("FTP_CODIGOCTA"), QStringLiteral("C1"));
        EstablecerReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
    }
    void TearDown() override {
        EstablecerReloj({});
        gConexionEstadisticas().Cerrar();
        QDir(CarpetaDatos() + QStringLiteral("/IMAGENES")).removeRecursively();
        ServidorCalladoTest::TearDown();
    }
    void cuentaWeb(const ServidorCallado& s) {
        escribirIni(QStringLiteral("[CierreCaja]\r\nServidorArchivosWeb=127.0.0.1\r\nPuertoArchivosWeb=%1\r\n"
                                   "UsuarioArchivosWeb=cajero\r\nPasswordArchivosWeb=%2\r\nSitioArchivosWeb=https://127.0.0.1:9\r\n")
                        .arg(s.puerto())
                        .arg(cifrar(QStringLiteral("clave"))));
    }
    QString adjunto(const QString& nombre, const QByteArray& datos) {
        const QString ruta = carpeta.filePath(nombre);
        prueba::EscribirArchivo(ruta, datos);
        return ruta;
    }
    // A report page and its style sheet, as the console attaches them.
    QString paginaYHoja() {
        return adjunto(QStringLiteral("CRM_1.html"),
                       "<html><head><link rel=stylesheet href=Style.css></head><body>Cierre</body></html>") +
               ';' + adjunto(QStringLiteral("Style.css"), "body { color: black }");
    }
    // Switches to the WhatsApp pane, which publishes `archivos` (a ";" list)
    // through the silent server `s`: the waiting frame showed and is gone,
    // no link went into the message, and one box said why (its text is
    // returned). `ms`: how long the switch went on once the server first
    // fell silent.
    QString publicarCallado(const ServidorCallado& s, const QString& archivos, qint64& ms) {
        cuentaWeb(s);
        v().archAdjunto = archivos;
        v().setTextoMensaje(QStringLiteral("Hola"));
        v().C().TxtFields[2]->setText(QStringLiteral("Cierre"));
        vigilar();
        const qsizetype antes = dialogos->textosMostrados().size();
        v().Image1_Click();
        ms = desde(s.calladoDesde());
        EXPECT_TRUE(s.callado());
        EXPECT_EQ(s.confirmados(), 0);
        EXPECT_TRUE(visto);
        EXPECT_FALSE(v().Esperando());
        EXPECT_FALSE(v().TextoMensajeWhatsapp().contains(QStringLiteral("https://")));
        EXPECT_EQ(dialogos->textosMostrados().size(), antes + 1) << dialogos->textosMostrados().join("|").toStdString();
        return dialogos->textosMostrados().size() == antes + 1 ? dialogos->textosMostrados().last() : QString();
    }
};

// The WhatsApp pane publishes through a server that goes silent at each
// step: given up within the bound (no retry, no second attempt), no link in
// the message, and the reason said.
TEST_F(SubidaCalladaTest, ASilentFileServerIsGivenUpAndSaid) {
    // Twice the fixture's bound: the runner's own start-up before the first
    // connection counts against it, and on a busy machine that takes a while.
    VigiliaTransferencia::EstablecerLimiteSilencio(2000);
    struct Caso {
        const char* paso;
        bool grande;
        const char* cuando;
    };
    for (const Caso& caso : {Caso{"conectar", false, "al conectar"}, Caso{"sesion", false, "al iniciar la sesión"},
                             Caso{"datos", true, "mientras recibía el archivo"},
                             Caso{"fin", false, "mientras recibía el archivo"}}) {
        SCOPED_TRACE(caso.paso);
        ventana.reset();
        ServidorCallado servidor(ServidorCallado::Protocolo::Ftp, QString::fromLatin1(caso.paso));
        qint64 ms = 0;
        const QString dicho = publicarCallado(
            servidor, adjunto(QStringLiteral("a.pdf"), caso.grande ? prueba::Bytes(3 * 1024 * 1024) : QByteArray("uno")), ms);
        // At the bound by the transfer's own clock, far from the cap.
        const qint64 espera = esperaTrasSilencio();
        EXPECT_GE(espera, VigiliaTransferencia::LimiteSilencio());
        EXPECT_LT(espera, 3 * VigiliaTransferencia::LimiteSilencio());
        EXPECT_LT(ms, 10 * VigiliaTransferencia::LimiteSilencio());
        EXPECT_EQ(dicho.toStdString(),
                  QStringLiteral("No se pudo publicar el enlace de: a.pdf\r\nEl servidor FTP 127.0.0.1 dejó de responder "
                                 "%1 y se dejó de esperar tras 2 segundos sin respuesta.")
                      .arg(QString::fromUtf8(caso.cuando))
                      .toStdString());
    }
}

// A report page and its style sheet published through a server silent at
// its greeting, at the user name and at the upload command: one wait within
// the bound, then no further file is tried (no second connection, no second
// upload), and the reason names the step and the time waited in the mail
// road's words.
TEST_F(SubidaCalladaTest, APageAndItsStyleSheetWaitOnceForASilentServerAndSayWhy) {
    constexpr int kLimite = 2000;
    VigiliaTransferencia::EstablecerLimiteSilencio(kLimite);
    struct Caso {
        const char* paso;
        const char* cuando;
        int subidas;  // upload commands the server was sent
    };
    for (const Caso& caso : {Caso{"conectar", "al conectar", 0}, Caso{"usuario", "al iniciar la sesión", 0},
                             Caso{"stor", "mientras recibía el archivo", 1}}) {
        SCOPED_TRACE(caso.paso);
        ventana.reset();
        ServidorCallado servidor(ServidorCallado::Protocolo::Ftp, QString::fromLatin1(caso.paso));
        qint64 ms = 0;
        const QString dicho = publicarCallado(servidor, paginaYHoja(), ms);
        // One wait from the server's first silence; a second file would have
        // waited as much again.
        EXPECT_GE(esperaTrasSilencio(), kLimite);
        EXPECT_LT(ms, 2 * kLimite);
        EXPECT_EQ(servidor.anotados(QStringLiteral("tardia")), 0);
        EXPECT_EQ(servidor.anotados(QStringLiteral("stor")), caso.subidas);
        EXPECT_EQ(dicho.toStdString(),
                  (QStringLiteral("No se pudo publicar el enlace de: CRM_1.html, Style.css\r\nEl servidor FTP 127.0.0.1 "
                                  "dejó de responder %1 y se dejó de esperar tras 2 segundos sin respuesta.")
                       .arg(QString::fromUtf8(caso.cuando)))
                      .toStdString());
    }
}

// A pasted picture whose upload is cancelled, or whose server falls silent,
// is said as every other upload says it (never "try again" after one's own
// cancel), and no link goes into the message.
TEST_F(SubidaCalladaTest, APictureUploadCancelledOrGivenUpSaysWhy) {
    struct Caso {
        const char* nombre;
        const char* paso;
        int limite;     // the silence bound, ms
        bool cancelar;  // "Cancelar" once the server holds
        QString dicho;
    };
    for (const Caso& caso :
         {Caso{"cancelada", "fin", 60000, true, QStringLiteral("Transferencia cancelada por el usuario.")},
          Caso{"servidor callado", "stor", 1000, false,
               QStringLiteral("El servidor FTP 127.0.0.1 dejó de responder mientras recibía el archivo y se dejó de "
                              "esperar tras 1 segundo sin respuesta.")}}) {
        SCOPED_TRACE(caso.nombre);
        ventana.reset();
        VigiliaTransferencia::EstablecerLimiteSilencio(caso.limite);
        ServidorCallado servidor(ServidorCallado::Protocolo::Ftp, QString::fromLatin1(caso.paso));
        cuentaWeb(servidor);
        v().setTextoMensajeWhatsapp(QStringLiteral("Mire"));
        QImage imagen(40, 30, QImage::Format_RGB32);
        imagen.fill(Qt::darkGreen);
        QGuiApplication::clipboard()->setImage(imagen);
        if (caso.cancelar) vigilar([&] { return servidor.callado(); });
        else vigilar();
        const qsizetype antes = dialogos->textosMostrados().size();
        v().cmdPegar_Click();

        EXPECT_TRUE(servidor.callado());
        EXPECT_EQ(pulsado, caso.cancelar);
        EXPECT_TRUE(visto);
        EXPECT_EQ(servidor.confirmados(), 0);
        EXPECT_FALSE(v().Esperando());
        EXPECT_EQ(v().TextoMensajeWhatsapp(), QStringLiteral("Mire"));
        ASSERT_EQ(dialogos->textosMostrados().size(), antes + 1) << dialogos->textosMostrados().join("|").toStdString();
        EXPECT_EQ(dialogos->textosMostrados().last().toStdString(), caso.dicho.toStdString());
    }
}

// "Cancelar" during an upload ends it and publishes nothing more.
TEST_F(SubidaCalladaTest, CancelEndsThePublishing) {
    VigiliaTransferencia::EstablecerLimiteSilencio(60000);
    ServidorCallado servidor(ServidorCallado::Protocolo::Ftp, QStringLiteral("fin"));
    cuentaWeb(servidor);
    v().archAdjunto = adjunto(QStringLiteral("a.pdf"), "uno") + ';' + adjunto(QStringLiteral("b.pdf"), "dos");
    v().C().TxtFields[2]->setText(QStringLiteral("Cierre"));
    vigilar([&] { return servidor.callado(); });
    v().Image1_Click();
    // The click ended the wait, not the silence bound (a minute).
    EXPECT_LT(desde(pulsadoEn), VigiliaTransferencia::LimiteSilencio() / 4);

    EXPECT_TRUE(pulsado);
    EXPECT_EQ(servidor.confirmados(), 0);
    EXPECT_FALSE(v().TextoMensajeWhatsapp().contains(QStringLiteral("https://")));
    EXPECT_EQ(dialogos->textosMostrados().last().toStdString(),
              QStringLiteral("No se pudo publicar el enlace de: a.pdf, b.pdf\r\nTransferencia cancelada por el usuario.")
                  .toStdString());
}

// The console (modal) shows the send window modally; "Whatsapp" publishes the
// report page and its style sheet through a server silent at its greeting,
// at the user name and at the upload command, and the title bar's × comes
// while it waits: the close is "Cancelar" (the window stays, the modal one,
// until the publishing has ended), the wait ends at once, well within the
// bound, with at most the one upload command and no connection after the
// server fell silent (no retry on a new connection, no style sheet after the
// page), and the one box says so while the window is still there.
TEST_F(SubidaCalladaTest, TheCloseWhileThePanePublishesIsItsCancel) {
    VigiliaTransferencia::EstablecerLimiteSilencio(60000);
    struct Caso {
        const char* paso;
        int subidas;  // upload commands the server was sent
    };
    for (const Caso& caso : {Caso{"conectar", 0}, Caso{"usuario", 0}, Caso{"stor", 1}}) {
        SCOPED_TRACE(caso.paso);
        ventana.reset();
        consola.reset();
        ServidorCallado servidor(ServidorCallado::Protocolo::Ftp, QString::fromLatin1(caso.paso));
        cuentaWeb(servidor);
        consola = std::make_unique<QDialog>();
        consola->setModal(true);
        consola->show();
        ventana = std::make_unique<FrmEnviar>(consola.get());
        ventana->archAdjunto = paginaYHoja();
        ventana->setTextoMensaje(QStringLiteral("Hola"));
        ventana->C().TxtFields[2]->setText(QStringLiteral("Cierre"));
        const qsizetype antes = dialogos->textosMostrados().size();
        QList<bool> ventanaAlMostrar;
        prueba::AlMostrarCaja mirar(dialogos.guion, [&] { ventanaAlMostrar << ventana->isVisible(); });

        prueba::CierreVigilado cierre;
        qint64 ms = -1;
        bool visibleAlTerminar = false;
        QString texto;
        QTimer::singleShot(0, ventana.get(), [&] {
            prueba::CerrarCuando(ventana.get(), [&] { return servidor.callado(); }, cierre);
            ventana->Image1_Click();
            ms = desde(cierre.momento);
            visibleAlTerminar = ventana->isVisible();
            texto = ventana->TextoMensajeWhatsapp();
            // Nothing travels now: this close closes.
            ventana->close();
        });
        ventana->exec();  // as the console shows it

        EXPECT_TRUE(cierre.cerrada);
        EXPECT_TRUE(cierre.seguiaVisible);
        EXPECT_TRUE(cierre.seguiaModal);
        EXPECT_TRUE(visibleAlTerminar);
        // The close ended the wait at once, not the silence bound (a minute).
        EXPECT_GE(ms, 0);
        EXPECT_LT(ms, VigiliaTransferencia::LimiteSilencio() / 4);
        EXPECT_FALSE(ventana->isVisible());
        EXPECT_EQ(servidor.anotados(QStringLiteral("tardia")), 0);
        EXPECT_EQ(servidor.anotados(QStringLiteral("stor")), caso.subidas);
        EXPECT_EQ(servidor.confirmados(), 0);
        EXPECT_TRUE(texto.contains(QStringLiteral("Hola")));
        EXPECT_FALSE(texto.contains(QStringLiteral("https://")));
        ASSERT_EQ(dialogos->textosMostrados().size(), antes + 1) << dialogos->textosMostrados().join("|").toStdString();
        EXPECT_EQ(dialogos->textosMostrados().last().toStdString(),
                  QStringLiteral("No se pudo publicar el enlace de: CRM_1.html, Style.css\r\nTransferencia cancelada por el "
                                 "usuario.")
                      .toStdString());
        EXPECT_EQ(ventanaAlMostrar, QList<bool>{true});
    }
}

// A window that comes on top while the pane publishes (another modal one,
// which the transfer did not ask) does not stop the watch: the server silent
// at the upload command is given up at the bound, and no connection follows.
TEST_F(SubidaCalladaTest, TheBoundHoldsWhateverWindowIsOnTop) {
    constexpr int kLimite = 2000;
    VigiliaTransferencia::EstablecerLimiteSilencio(kLimite);
    ServidorCallado servidor(ServidorCallado::Protocolo::Ftp, QStringLiteral("stor"));
    std::unique_ptr<QDialog> encima;
    auto* reloj = new QTimer(&v());
    reloj->setInterval(5);
    QObject::connect(reloj, &QTimer::timeout, [&] {
        if (encima || !servidor.callado()) return;
        reloj->stop();
        encima = std::make_unique<QDialog>();
        encima->setModal(true);
        encima->show();
    });
    reloj->start();
    qint64 ms = 0;
    const QString dicho = publicarCallado(servidor, paginaYHoja(), ms);

    ASSERT_TRUE(encima);
    EXPECT_EQ(QApplication::activeModalWidget(), encima.get());
    // One wait of the bound from the server's silence; the library's own
    // time-out is twice that.
    EXPECT_GE(esperaTrasSilencio(), kLimite);
    EXPECT_LT(ms, 2 * kLimite);
    EXPECT_EQ(servidor.anotados(QStringLiteral("tardia")), 0);
    EXPECT_EQ(servidor.anotados(QStringLiteral("stor")), 1);
    EXPECT_EQ(dicho.toStdString(),
              QStringLiteral("No se pudo publicar el enlace de: CRM_1.html, Style.css\r\nEl servidor FTP 127.0.0.1 dejó de "
                             "responder mientras recibía el archivo y se dejó de esperar tras 2 segundos sin respuesta.")
                  .toStdString());
}

}  // namespace
