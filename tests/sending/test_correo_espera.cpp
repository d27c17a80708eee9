// A mail send ends where the cashier can see it: "Cancelar" at any moment of
// the send, a close of the window while it waits, a server that answers
// slowly and one that never answers each say what became of the message,
// and the send log keeps a whole row for every send started.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <random>

#include "AvisoTemporal.h"
#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "FrmMsgBox.h"
#include "LimiteTecleo.h"
#include "PyEmail.h"
#include "Reloj.h"
#include "ServidorFTP.h"
#include "ServidorPausado.h"
#include "VigiliaTransferencia.h"

using prueba::ServidorPausado;

namespace {

const QString kNoSeEnvio = QStringLiteral(": el mensaje no se envió.");
const QString kPuedeHaberLlegado = QStringLiteral("puede haber llegado. Si lo envía de nuevo, puede llegar dos veces.");

class CorreoEsperaTest : public prueba::EnvioBase {
protected:
    void SetUp() override {
        prueba::EnvioBase::SetUp();
        VigiliaTransferencia::EstablecerLimiteSilencio(60000);
        // The message's Date header reads the clock while the message is put
        // together: the moment a test presses "Cancelar" during composition.
        EstablecerReloj([this] {
            if (alComponer) {
                auto accion = std::move(alComponer);
                alComponer = nullptr;
                accion();
            }
            return QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        });
    }
    void TearDown() override {
        EstablecerReloj({});
        VigiliaTransferencia::EstablecerLimiteSilencio(0);
        PyEmail::EstablecerPuertoTlsImplicito(0);
        PyEmail::EstablecerTope(0);
        ventana.reset();
        prueba::EnvioBase::TearDown();
    }
    FrmEnviar& v() {
        if (!ventana) {
            ventana = std::make_unique<FrmEnviar>();
            ventana->show();
        }
        return *ventana;
    }
    // The shop's account on the server: plain SMTP without login, or a
    // login over TLS (from the first byte, or STARTTLS).
    void cuentaEn(const ServidorPausado& s, ServidorPausado::Modo modo) {
        if (modo == ServidorPausado::Modo::Plano) {
            clave(QStringLiteral("email_puerto"), QString::number(s.puerto()));
            Estado().gUsuario = QStringLiteral("CAJERO1");
            servidorDicho = QStringLiteral("localhost (puerto %1)").arg(s.puerto());
            return;
        }
        cuentaCorreo(ServidorPausado::kUsuario, ServidorPausado::kPassword, s.puerto(), s.certificado());
        if (modo == ServidorPausado::Modo::Implicito) PyEmail::EstablecerPuertoTlsImplicito(s.puerto());
        servidorDicho = QStringLiteral("127.0.0.1 (puerto %1)").arg(s.puerto());
    }
    void llenar(const QByteArray& adjunto = "%PDF-1.4 cierre") {
        v().C().TxtFields[0]->setText(QStringLiteral("ventas@tienda.test"));
        v().C().TxtFields[1]->setText(QStringLiteral("encargado@laesquina.demo"));
        v().C().TxtFields[2]->setText(QStringLiteral("Cierre de caja"));
        v().setTextoMensaje(QStringLiteral("Adjunto el cierre."));
        rutaAdjunto = carpeta.filePath(QStringLiteral("cierre.pdf"));
        prueba::EscribirArchivo(rutaAdjunto, adjunto);
        v().C().txtAttach->setText(rutaAdjunto);
    }
    void enviar() { QTest::keyClick(v().C().TxtFields[2], Qt::Key_F2); }
    // Presses the waiting frame's "Cancelar" once `cuando` holds while the window waits.
    void pulsarCuando(std::function<bool()> cuando) {
        pulsado = false;
        auto* reloj = new QTimer(&v());
        reloj->setInterval(5);
        QObject::connect(reloj, &QTimer::timeout, [this, reloj, cuando] {
            if (!pulsado && v().C().frmEspera->isVisible() && cuando()) {
                pulsado = true;
                pulsadoEn = prueba::AhoraMonotono();
                QTest::mouseClick(v().C().cmdCancelarEspera, Qt::LeftButton);
                reloj->stop();
            }
        });
        reloj->start();
    }
    // Lets a held server go on and waits until it has seen every connection end.
    static void terminar(ServidorPausado& s) {
        s.seguir();
        // A wait for the peer, not a bound: generous for a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(s.cuantos(QStringLiteral("CERRADA")) == s.cuantos(QStringLiteral("ABIERTA")), 60000);
    }
    QString fila(const QString& columnas) {
        return base->valor(QStringLiteral("SELECT %1 FROM V_MA_EMAILMOV").arg(columnas)).toString();
    }
    QString filaEsperada(const QString& estado) {
        return QStringLiteral("encargado@laesquina.demo|Cierre de caja|%1|%2").arg(rutaAdjunto, estado);
    }
    static constexpr const char* kColumnas = "Para || '|' || Asunto || '|' || Adjunto || '|' || status";
    QString ultimoTexto() { return dialogos->textosMostrados().isEmpty() ? QString() : dialogos->textosMostrados().last(); }

    std::unique_ptr<QWidget> consola;  // the window's owner, when it has one
    std::unique_ptr<FrmEnviar> ventana;
    std::function<void()> alComponer;
    QString servidorDicho, rutaAdjunto;
    bool pulsado = false;
    qint64 pulsadoEn = -1;  // when "Cancelar" was clicked (AhoraMonotono)
};

// The window manager's close while the server is silent after the final
// dot: taken as "Cancelar", the window stays over the console (still the
// modal one) with its boxes until the send ends, and the row is whole.
TEST_F(CorreoEsperaTest, ClosingTheWindowWhileItWaitsIsCancelAndTheRowIsWhole) {
    ServidorPausado servidor;
    servidor.pasoSiguiente(QStringLiteral("fin"));
    cuentaEn(servidor, ServidorPausado::Modo::Plano);
    consola = std::make_unique<QWidget>();
    consola->show();
    ventana = std::make_unique<FrmEnviar>(consola.get());
    llenar();
    prueba::CierreVigilado cierre;
    bool cajasEnteras = false;
    QTimer::singleShot(0, ventana.get(), [&] {
        prueba::CerrarCuando(ventana.get(), [&] { return servidor.callado(); }, cierre, [&] {
            cajasEnteras = ventana->C().TxtFields[1]->text() == QStringLiteral("encargado@laesquina.demo");
        });
        enviar();
    });
    ventana->exec();  // as the console shows it
    // The close ended the wait, not the silence bound (a minute).
    EXPECT_LT(prueba::AhoraMonotono() - cierre.momento, VigiliaTransferencia::LimiteSilencio() / 4);
    terminar(servidor);

    EXPECT_TRUE(cierre.cerrada);
    EXPECT_TRUE(cierre.seguiaVisible);
    EXPECT_TRUE(cierre.seguiaModal);
    EXPECT_TRUE(cajasEnteras);
    EXPECT_FALSE(ventana->isVisible());
    const QString dicho = QStringLiteral("Envío cancelado después de entregar el mensaje al servidor de correo %1, que no "
                                         "confirmó su recepción: ")
                              .arg(servidorDicho) + kPuedeHaberLlegado;
    EXPECT_EQ(ultimoTexto().toStdString(), dicho.toStdString());
    ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
    EXPECT_EQ(fila(kColumnas).toStdString(), filaEsperada(QStringLiteral("ERROR AL ENVIAR: ") + dicho).toStdString());
}

// A confirmation trickled a byte at a time for longer than the silence
// bound is waited for, on plain SMTP and over STARTTLS: sent, said and logged.
// The peer reports when each byte went: the trickle lasted well past the
// bound while no gap came near it, whatever else the machine was doing.
TEST_F(CorreoEsperaTest, AConfirmationTrickledSlowlyIsWaitedFor) {
    constexpr int kLimite = 2000, kGoteo = 100;  // 37 bytes: 3.7 s, a gap a twentieth of the bound
    VigiliaTransferencia::EstablecerLimiteSilencio(kLimite);
    for (const auto modo : {ServidorPausado::Modo::Plano, ServidorPausado::Modo::StartTls}) {
        SCOPED_TRACE(modo == ServidorPausado::Modo::Plano ? "plano" : "starttls");
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        ServidorPausado servidor(modo, kGoteo);
        servidor.pasoSiguiente(QStringLiteral("goteo"));
        cuentaEn(servidor, modo);
        llenar();
        ProgramadorEsperasManual reloj;
        QString aviso;
        qint64 espera = -1;
        prueba::ObservarAvisoTemporal(reloj, aviso, espera);
        enviar();

        // The peer's own cadence: from the whole message to the last byte of
        // its confirmation, each step well within the bound, the whole well past it.
        const QList<qint64> punto = servidor.momentos(QStringLiteral("PUNTO"));
        const QList<qint64> bytes = servidor.momentos(QStringLiteral("BYTE"));
        ASSERT_EQ(punto.size(), 1);
        ASSERT_EQ(bytes.size(), 37);
        qint64 hueco = bytes.first() - punto.first();
        for (qsizetype i = 1; i < bytes.size(); ++i) hueco = std::max(hueco, bytes[i] - bytes[i - 1]);
        EXPECT_LT(hueco, kLimite) << "the peer itself stalled: no trickle to prove anything with";
        EXPECT_GT(bytes.last() - punto.first(), kLimite * 3 / 2);
        // Sent: the program read the last byte, so it waited the whole trickle.
        EXPECT_EQ(servidor.cuantos(QStringLiteral("CONFIRMADO")), 1);
        EXPECT_EQ(aviso, QStringLiteral("Mensaje Enviado correctamente"));
        ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
        EXPECT_EQ(fila(kColumnas).toStdString(), filaEsperada(QStringLiteral("OK")).toStdString());
    }
}

// The server confirmed the message but its row cannot be written (a full
// disk, which the contact saved on the way to the send met first): one box
// says that the mail went out and that it is not to be sent again, never as
// a failed send, nor a bare error before it; its "Reintentar" writes the row
// once space is back, and the message itself went out once.
TEST_F(CorreoEsperaTest, ASentMailWhoseRowCannotBeWrittenIsSaidAsSent) {
    const QString dicho = QStringLiteral("El mensaje se envió: el servidor de correo confirmó su recepción. No se pudo "
                                         "anotar el envío en el registro de envíos: (1105) No se pudo asignar espacio "
                                         "en la base de datos porque el disco está lleno. No lo envíe de nuevo.");
    struct Caso {
        const char* nombre;
        bool liberar;  // space is freed before "Reintentar"
    };
    for (const Caso& caso : {Caso{"el disco sigue lleno", false}, Caso{"se liberó espacio", true}}) {
        SCOPED_TRACE(caso.nombre);
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        ServidorPausado servidor;
        cuentaEn(servidor, ServidorPausado::Modo::Plano);
        llenar();
        // SQLite's own words for a full disk, at the row's write.
        ejecutar(QStringLiteral("CREATE TRIGGER lleno BEFORE INSERT ON V_MA_EMAILMOV BEGIN "
                                "SELECT RAISE(ABORT, 'database or disk is full'); END"));
        for (const char* escritura : {"INSERT", "UPDATE"})
            ejecutar(QStringLiteral("CREATE TRIGGER contacto_%1 BEFORE %1 ON MA_CONTACTOS BEGIN "
                                    "SELECT RAISE(ABORT, 'database or disk is full'); END")
                         .arg(QLatin1String(escritura)));
        dialogos->respuestas = {vb::vbRetry, vb::vbCancel};
        int cajas = 0;
        prueba::AlMostrarCaja mirar(dialogos.guion, [&] {
            if (++cajas == 1 && caso.liberar) ejecutar(QStringLiteral("DROP TRIGGER lleno"));
        });
        ProgramadorEsperasManual reloj;
        QString aviso;
        QObject guardia;  // ends the watch before what it reads goes
        auto* avisos = new QTimer(&guardia);
        QObject::connect(avisos, &QTimer::timeout, [&] {
            auto* m = qobject_cast<FrmMsgBox*>(QApplication::activeModalWidget());
            if (!m || !m->isVisible() || !m->Esperando()) return;
            aviso = m->LblMensaje->text();
            reloj.Avanzar(reloj.duracion(reloj.ultimoId()));
        });
        avisos->start(5);
        const qsizetype antes = dialogos->textosMostrados().size();
        enviar();
        ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS lleno"));
        ejecutar(QStringLiteral("DROP TRIGGER contacto_INSERT"));
        ejecutar(QStringLiteral("DROP TRIGGER contacto_UPDATE"));

        EXPECT_EQ(servidor.cuantos(QStringLiteral("PUNTO")), 1);
        EXPECT_EQ(servidor.cuantos(QStringLiteral("CONFIRMADO")), 1);
        const QStringList cajasDichas = dialogos->textosMostrados().mid(antes);
        const QStringList esperadas = caso.liberar ? QStringList{dicho} : QStringList{dicho, dicho};
        EXPECT_EQ(cajasDichas.join(QLatin1Char('|')).toStdString(), esperadas.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(dialogos->mensajes.last().titulo, QStringLiteral("Aviso del mail"));
        // "Enviado correctamente" after a box that said the row is missing
        // would read as all well; once the retry wrote it, all is.
        EXPECT_EQ(aviso, caso.liberar ? QStringLiteral("Mensaje Enviado correctamente") : QString());
        if (caso.liberar) {
            ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
            EXPECT_EQ(fila(kColumnas).toStdString(), filaEsperada(QStringLiteral("OK")).toStdString());
        } else {
            EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
        }
        EXPECT_FALSE(v().Esperando());
    }
}

// A server that keeps answering is given up only at the cap of the whole
// transfer, and what that means for the message is said.
TEST_F(CorreoEsperaTest, AServerThatNeverEndsItsAnswerIsGivenUpAtTheCap) {
    constexpr int kLimite = 2000, kTope = 4000;  // a byte every tenth of a second: never silent
    VigiliaTransferencia::EstablecerLimiteSilencio(kLimite);
    PyEmail::EstablecerTope(kTope);
    ServidorPausado servidor(ServidorPausado::Modo::Plano, 100);
    servidor.pasoSiguiente(QStringLiteral("goteo_sin_fin"));
    cuentaEn(servidor, ServidorPausado::Modo::Plano);
    llenar();
    enviar();
    // The transfer's own start and end: given up at the cap, neither before
    // it nor for silence.
    const VigiliaTransferencia::Tramo tramo = VigiliaTransferencia::UltimaTransferencia();
    EXPECT_GE(tramo.fin - tramo.inicio, kTope);
    EXPECT_LT(tramo.fin - tramo.inicio, 2 * kTope);
    EXPECT_EQ(tramo.silencioDesde, -1);
    const QString dicho = QStringLiteral("El servidor de correo %1 recibió el mensaje pero no terminó de confirmar su "
                                         "recepción en 4 segundos: ")
                              .arg(servidorDicho) + kPuedeHaberLlegado;
    EXPECT_EQ(ultimoTexto().toStdString(), dicho.toStdString());
    EXPECT_EQ(fila(kColumnas).toStdString(), filaEsperada(QStringLiteral("ERROR AL ENVIAR: ") + dicho).toStdString());
}

// A connection cut after the final dot is no wait: said as such, and that
// the message may have arrived. The silence bound is the fixture's minute,
// which a loopback peer's every step keeps within however busy the machine:
// the cut ends the transfer, never the bound (by the transfer's own clock,
// it was not given up for silence).
TEST_F(CorreoEsperaTest, AConnectionCutAfterTheDotIsNotSaidAsAWait) {
    ServidorPausado servidor;
    servidor.pasoSiguiente(QStringLiteral("corte"));
    cuentaEn(servidor, ServidorPausado::Modo::Plano);
    llenar();
    enviar();
    const VigiliaTransferencia::Tramo tramo = VigiliaTransferencia::UltimaTransferencia();
    EXPECT_EQ(tramo.silencioDesde, -1);
    EXPECT_LT(tramo.fin - tramo.inicio, VigiliaTransferencia::LimiteSilencio());
    const QString dicho = QStringLiteral("El servidor de correo %1 recibió el mensaje pero la conexión se cortó antes de "
                                         "que confirmara su recepción: ")
                              .arg(servidorDicho) + kPuedeHaberLlegado;
    EXPECT_EQ(ultimoTexto().toStdString(), dicho.toStdString());
    EXPECT_EQ(fila(kColumnas).toStdString(), filaEsperada(QStringLiteral("ERROR AL ENVIAR: ") + dicho).toStdString());
}

// Silent at the greeting, after the hello and after the login: the window
// is back within the bound, says in Spanish how long it waited and logs
// the send.
TEST_F(CorreoEsperaTest, ASilentSessionIsSaidWithTheTimeWaitedAndLogged) {
    constexpr int kLimite = 2000;
    VigiliaTransferencia::EstablecerLimiteSilencio(kLimite);
    ServidorPausado servidor(ServidorPausado::Modo::Implicito);
    struct Caso {
        const char* paso;
        const char* cuando;
    };
    for (const Caso& caso : {Caso{"saludo", "al conectar"}, Caso{"ehlo", "al iniciar la sesión"},
                             Caso{"auth", "al iniciar la sesión"}}) {
        SCOPED_TRACE(caso.paso);
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        servidor.pasoSiguiente(QString::fromLatin1(caso.paso));
        cuentaEn(servidor, ServidorPausado::Modo::Implicito);
        llenar();
        enviar();
        // The wait by the transfer's own clock, from its last sign of life:
        // the bound, and the window back soon after.
        const VigiliaTransferencia::Tramo tramo = VigiliaTransferencia::UltimaTransferencia();
        ASSERT_GE(tramo.silencioDesde, tramo.inicio);
        EXPECT_GE(tramo.fin - tramo.silencioDesde, kLimite);
        EXPECT_LT(tramo.fin - tramo.silencioDesde, 2 * kLimite);
        terminar(servidor);

        EXPECT_TRUE(servidor.callado());
        EXPECT_FALSE(v().Esperando());
        EXPECT_TRUE(v().C().cmdSend->isEnabled());
        const QString dicho = QStringLiteral("El servidor de correo %1 dejó de responder %2 y se dejó de esperar tras 2 "
                                             "segundos sin respuesta")
                                  .arg(servidorDicho, QString::fromUtf8(caso.cuando)) + kNoSeEnvio;
        EXPECT_EQ(ultimoTexto().toStdString(), dicho.toStdString());
        EXPECT_EQ(dialogos->mensajes.last().titulo, QStringLiteral("Error al enviar correo"));
        ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
        EXPECT_EQ(fila(kColumnas).toStdString(), filaEsperada(QStringLiteral("ERROR AL ENVIAR: ") + dicho).toStdString());
        EXPECT_EQ(servidor.cuantos(QStringLiteral("MAIL")), 0);
    }
}

// ---- "Cancelar" at each moment of the send ---------------------------------------------------

// What a "Cancelar" at a moment of the send must end in.
struct Fase {
    const char* nombre;
    const char* paso;     // where the server holds ("nunca": composition)
    QString dicho;        // the words (and the log's reason); %1 the server
    int conexiones;       // connections the server saw: nothing new after the click
    int puntos;           // whole messages the server got
};

QList<Fase> Fases() {
    return {
        {"composicion", "nunca", "Envío cancelado por el usuario antes de enviar el mensaje" + kNoSeEnvio, 1, 0},
        {"saludo", "saludo", "Envío cancelado por el usuario al conectar" + kNoSeEnvio, 1, 0},
        {"ehlo", "ehlo", "Envío cancelado por el usuario al iniciar la sesión" + kNoSeEnvio, 1, 0},
        {"auth", "auth", "Envío cancelado por el usuario al iniciar la sesión" + kNoSeEnvio, 1, 0},
        {"mensaje", "datos", "Envío cancelado por el usuario mientras recibía el mensaje" + kNoSeEnvio, 2, 0},
        {"confirmacion", "fin",
         "Envío cancelado después de entregar el mensaje al servidor de correo %1, que no confirmó su recepción: " +
             kPuedeHaberLlegado,
         2, 1},
    };
}

class CancelarCorreoTest : public CorreoEsperaTest {
protected:
    // One send with "Cancelar" pressed in `fase`, `retraso` ms after the
    // server held (composition: while the message is put together).
    void cancelarEn(ServidorPausado& servidor, const Fase& fase, int retraso) {
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        const int conexionesAntes = servidor.cuantos(QStringLiteral("ABIERTA"));
        const int puntosAntes = servidor.cuantos(QStringLiteral("PUNTO"));
        const int mailAntes = servidor.cuantos(QStringLiteral("MAIL"));
        servidor.pasoSiguiente(QString::fromLatin1(fase.paso));
        cuentaEn(servidor, ServidorPausado::Modo::Implicito);
        const bool mensaje = QByteArray(fase.paso) == "datos";
        llenar(mensaje ? prueba::Bytes(6 * 1024 * 1024) : QByteArray("%PDF-1.4 cierre"));
        pulsado = false;
        if (QByteArray(fase.paso) == "nunca") {
            alComponer = [this] {
                pulsado = v().Esperando();
                pulsadoEn = prueba::AhoraMonotono();
                QTest::mouseClick(v().C().cmdCancelarEspera, Qt::LeftButton);
            };
        } else {
            // The delay counts from the server's own moment of silence.
            pulsarCuando([&servidor, retraso] {
                const qint64 callado = servidor.calladoDesde();
                return callado >= 0 && prueba::AhoraMonotono() - callado >= retraso;
            });
        }
        const qsizetype antes = dialogos->textosMostrados().size();
        pulsadoEn = -1;
        enviar();
        // The click ended the send, not the silence bound (a minute).
        ASSERT_GE(pulsadoEn, 0);
        EXPECT_LT(prueba::AhoraMonotono() - pulsadoEn, VigiliaTransferencia::LimiteSilencio() / 4);
        terminar(servidor);

        EXPECT_TRUE(pulsado);
        const QString dicho = fase.dicho.contains(QLatin1String("%1")) ? fase.dicho.arg(servidorDicho) : fase.dicho;
        ASSERT_EQ(dialogos->textosMostrados().size(), antes + 1) << dialogos->textosMostrados().join("|").toStdString();
        EXPECT_EQ(ultimoTexto().toStdString(), dicho.toStdString());
        ASSERT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
        EXPECT_EQ(fila(kColumnas).toStdString(), filaEsperada(QStringLiteral("ERROR AL ENVIAR: ") + dicho).toStdString());
        EXPECT_EQ(servidor.cuantos(QStringLiteral("ABIERTA")) - conexionesAntes, fase.conexiones);
        EXPECT_EQ(servidor.cuantos(QStringLiteral("PUNTO")) - puntosAntes, fase.puntos);
        if (fase.conexiones == 1) EXPECT_EQ(servidor.cuantos(QStringLiteral("MAIL")), mailAntes);
        EXPECT_FALSE(v().Esperando());
    }
};

TEST_F(CancelarCorreoTest, CancelHoldsAtEveryMomentOfTheSend) {
    ServidorPausado servidor(ServidorPausado::Modo::Implicito);
    for (const Fase& fase : Fases()) {
        SCOPED_TRACE(fase.nombre);
        cancelarEn(servidor, fase, 0);
    }
}

// Forty sends, each cancelled at a moment drawn by a seeded generator.
TEST_F(CancelarCorreoTest, CancelAtRandomMomentsOverFortySends) {
    ServidorPausado servidor(ServidorPausado::Modo::Implicito);
    std::mt19937 azar(20261216);
    const QList<Fase> fases = Fases();
    std::uniform_int_distribution<int> cualFase(0, static_cast<int>(fases.size()) - 1);
    std::uniform_int_distribution<int> retraso(0, 40);
    for (int i = 0; i < 40; ++i) {
        const Fase& fase = fases[cualFase(azar)];
        const int ms = retraso(azar);
        SCOPED_TRACE(QStringLiteral("envío %1, %2, %3 ms").arg(i).arg(QString::fromLatin1(fase.nombre)).arg(ms).toStdString());
        cancelarEn(servidor, fase, ms);
        if (HasFatalFailure()) return;
    }
}

// An address longer than any address can be is refused like any other
// malformed one: nothing sent, nothing logged.
TEST_F(CorreoEsperaTest, AnAddressOverTwoHundredFiftyFourCharactersIsRefused) {
    ServidorPausado servidor;
    cuentaEn(servidor, ServidorPausado::Modo::Plano);
    llenar();
    const QString larga = QString(250, QLatin1Char('a')) + QStringLiteral("@x.test");
    // As the console fills it: the box's typing limit does not cut a program's text.
    PonerTextoEntero(v().C().TxtFields[1], QStringLiteral("encargado@laesquina.demo;") + larga);
    enviar();
    EXPECT_EQ(ultimoTexto().toStdString(),
              QStringLiteral("Una dirección de Para tiene 257 caracteres y una dirección tiene a lo sumo 254: \"%1…\" no es "
                             "válida.")
                  .arg(larga.left(40))
                  .toStdString());
    EXPECT_TRUE(servidor.registro().isEmpty());
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
    EXPECT_FALSE(PyEmail::EsDireccion(QString(249, QLatin1Char('a')) + QStringLiteral("@x.test")));
    EXPECT_TRUE(PyEmail::EsDireccion(QString(247, QLatin1Char('a')) + QStringLiteral("@x.test")));
}

}  // namespace
