// The send window's e-mail contact search on the demo database, the send to
// the chosen addresses through a real SMTP server on loopback, the send
// command's subject check and the WhatsApp pane's exit.
#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "FrmMsgBox.h"
#include "Outlook.h"
#include "ProgramadorEsperas.h"
#include "ServidorFTP.h"
#include "ServidorSMTP.h"
#include "UtilVur.h"
#include "clsBuscador.h"

using prueba::ServidorSMTP;

namespace {

// Drives one real send window against a demo database and checks what an e-mail search leaves in
// the Para box, in the shared list of chosen addresses and in the send log. The fixture replaces
// the interactive row picker with a callback that picks rows by address, so a test first sets the
// choice, then triggers the search, then sends or exits. The window is built on first use, which
// lets a test configure the account before that. The chosen list and the send state are static
// members of the window class, so tests set or check them explicitly. Most sends stop at a local
// SMTP server, a script or the log row.
const QString kMarta = QStringLiteral("marta.suarez@demo.test");
const QString kRaul = QStringLiteral("raul.lopez@demo.test");
const QString kPablo = QStringLiteral("pablo.fernandez@demo.test");

class ConsultaCorreoTest : public prueba::EnvioBase {
protected:
    void TearDown() override {
        // The window goes first, while the base fixture it works on is still up. The choosers are
        // static and the one set by elegir captures this fixture, so leaving it in place would let
        // a later test's search call into a destroyed object.
        ventana.reset();
        clsBuscador::EstablecerElectorVarios(nullptr);
        clsBuscador::EstablecerElector(nullptr);
        prueba::EnvioBase::TearDown();
    }
    FrmEnviar& v() {
        // Built on the first call and kept for the rest of the test, so later calls see the same
        // boxes and flags. Account or configuration settings made before the first call are in
        // place when the window is constructed.
        if (!ventana) ventana = std::make_unique<FrmEnviar>();
        return *ventana;
    }
    // The search takes the rows of these addresses, in this order; it keeps what it listed.
    void elegir(const QStringList& direcciones) {
        // The address list is captured by value because the callback runs later, when the search
        // opens, after the caller's temporary list is gone. An empty list returns no rows, which
        // is how a test cancels the search.
        clsBuscador::EstablecerElectorVarios([this, direcciones](const FilasBuscador& datos) {
            listado = datos;
            ++busquedas;
            const int email = int(datos.columnas.indexOf(QStringLiteral("email")));
            QList<int> filas;
            for (const QString& d : direcciones)
                for (int f = 0; f < datos.filas.size(); ++f)
                    if (datos.filas[f].value(email).toString() == d) {
                        // Only the first row with the address is taken; without the break, an
                        // address listed for several contacts would count as several choices. An
                        // address asked for twice still yields the same row twice, which the
                        // duplicate case below relies on.
                        filas << f;
                        break;
                    }
            return filas;
        });
    }
    // A timed notice, should one show while `accion` runs, is read and closed.
    QString avisoDurante(const std::function<void()>& accion) {
        // Replaces real waiting with a clock moved by hand, and must exist before the action so
        // that a notice opened by it is timed here.
        ProgramadorEsperasManual reloj;
        QString aviso;
        // Bounds the watch at 200 event loop turns. If no notice shows, the count reaches zero and
        // the returned text is empty, which callers read as "no notice".
        auto intentos = std::make_shared<int>(200);
        auto mirar = std::make_shared<std::function<void()>>();
        *mirar = [&, intentos, mirar] {
            // The action may block inside a modal box, so this check runs from a timer served by
            // that box's own event loop. Advancing the clock by the notice's full duration ends it
            // and lets the action return.
            auto* m = qobject_cast<FrmMsgBox*>(QApplication::activeModalWidget());
            if (m && m->isVisible() && m->Esperando()) {
                aviso = m->LblMensaje->text();
                reloj.Avanzar(reloj.duracion(reloj.ultimoId()));
                return;
            }
            // Rescheduling stops once the text is read or the turns run out. The wait after the
            // action ends on the same two conditions, so no timer is left holding references to
            // these locals. The function also holds a shared pointer to itself, and clearing it
            // breaks that cycle.
            if (--*intentos > 0) QTimer::singleShot(0, *mirar);
        };
        QTimer::singleShot(0, *mirar);
        accion();
        while (*intentos > 0 && aviso.isEmpty()) QApplication::processEvents();
        *mirar = nullptr;
        return aviso;
    }

    std::unique_ptr<FrmEnviar> ventana;
    FilasBuscador listado;
    int busquedas = 0;
};

TEST_F(ConsultaCorreoTest, TheChoiceFillsParaAndTheChosenList) {
    struct Caso {
        const char* nombre;
        QStringList elegidas;
        QString para;
        // The expected list opens with an empty element, so one chosen address gives two entries
        // and three give four.
        QStringList lista;
    };
    const QList<Caso> casos = {
        {"three", {kPablo, kMarta, kRaul}, "Seleccion Multiple", {"", kPablo, kMarta, kRaul}},
        {"one", {kRaul}, kRaul, {"", kRaul}},
        {"the same address twice is one", {kMarta, kMarta}, kMarta, {"", kMarta}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Earlier text in the box shows that the choice replaces it rather than adding to it.
        v().C().TxtFields[1]->setText(QStringLiteral("antes@demo.test"));
        elegir(caso.elegidas);
        v().CmdConsultar_Click();
        EXPECT_EQ(v().C().TxtFields[1]->text(), caso.para);
        EXPECT_EQ(FrmEnviar::gDestinatariosElegidos, caso.lista);
    }
    // The list is every address of the view, by business name, with its contact's columns.
    for (const char* columna : {"razonsocial", "Contacto", "Cargo", "Telefono", "email"})
        EXPECT_TRUE(listado.columnas.contains(QString::fromLatin1(columna), Qt::CaseInsensitive)) << columna;
    // Equal counts show that the search neither drops nor repeats a row of the view.
    EXPECT_EQ(listado.filas.size(), base->contar(QStringLiteral("vt_e_mail")));
    const int razon = int(listado.columnas.indexOf(QStringLiteral("razonsocial")));
    // Comparing neighbours is enough to prove the whole order; equal names are allowed, since one
    // business can have several contacts.
    for (int f = 1; f < listado.filas.size(); ++f)
        EXPECT_LE(listado.filas[f - 1].value(razon).toString().compare(listado.filas[f].value(razon).toString(),
                                                                       Qt::CaseInsensitive),
                  0);
}

TEST_F(ConsultaCorreoTest, CancellingEmptiesParaAndKeepsTheLastChoice) {
    elegir({kMarta, kRaul});
    v().CmdConsultar_Click();
    // No rows chosen stands for cancelling. Para is emptied, but the static list still holds the
    // two addresses of the search before.
    elegir({});
    v().CmdConsultar_Click();
    EXPECT_TRUE(v().C().TxtFields[1]->text().isEmpty());
    EXPECT_EQ(FrmEnviar::gDestinatariosElegidos, QStringList({"", kMarta, kRaul}));
    // A new set-up starts with the one empty element.
    v().cmdExit_Click();
    // Called for its effect: using the controls after an exit sets the window up again, and the
    // list is read only after that.
    v().C();
    EXPECT_EQ(FrmEnviar::gDestinatariosElegidos, QStringList({""}));
}

TEST_F(ConsultaCorreoTest, F5AndTheToolbarSearchInTheMailPane) {
    elegir({kPablo});
    v().UtilVur1_click(QStringLiteral("CONSULTAR_50"));
    // Sent straight to the window, so the result does not depend on keyboard focus, and handled
    // before sendEvent returns.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&v(), &f5);
    v().C().CmdConsultar->click();
    // One search for each of the three routes: toolbar, F5 and button.
    EXPECT_EQ(busquedas, 3);
    EXPECT_EQ(v().C().TxtFields[1]->text(), kPablo);
    EXPECT_TRUE(dialogos->textosMostrados().isEmpty()) << dialogos->textosMostrados().join("|").toStdString();
}

// The notice is left out only when two or more addresses were chosen together.
TEST_F(ConsultaCorreoTest, TheSentNoticeOnlyForOneChosenAddress) {
    struct Caso {
        QStringList elegidas;
        QString aviso;
    };
    const QList<Caso> casos = {{{kMarta}, "Mensaje Enviado correctamente"}, {{kMarta, kRaul, kPablo}, ""}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.elegidas.size());
        // The log is emptied per case because the query below reads a single value and must find
        // this case's row.
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        elegir(caso.elegidas);
        v().CmdConsultar_Click();
        // EnvioCorrecto is called directly, so the notice and the log row are tested without a
        // server. With three addresses the log still gets them joined by semicolons, not the text
        // shown in Para.
        EXPECT_EQ(avisoDurante([&] { v().EnvioCorrecto(); }), caso.aviso);
        EXPECT_EQ(base->valor(QStringLiteral("SELECT status || '|' || Para FROM V_MA_EMAILMOV")).toString(),
                  QStringLiteral("OK|") + caso.elegidas.join(QLatin1Char(';')));
    }
}

TEST_F(ConsultaCorreoTest, AMultipleChoiceReachesEveryChosenAddress) {
    ServidorSMTP servidor;
    cuentaCorreo(ServidorSMTP::kUsuario, ServidorSMTP::kPassword, servidor.puerto(), servidor.certificado());
    // Counted before the send, so that a contact saved for the marker text would show as a
    // difference.
    const int contactos = base->contar(QStringLiteral("MA_CONTACTOS"));

    elegir({kRaul, kPablo, kMarta});
    v().CmdConsultar_Click();
    ASSERT_EQ(v().C().TxtFields[1]->text(), QStringLiteral("Seleccion Multiple"));
    v().C().TxtFields[0]->setText(QStringLiteral("ventas@tienda.test"));
    v().C().TxtFields[2]->setText(QStringLiteral("Cierre del dia"));
    v().setTextoMensaje(QStringLiteral("Adjunto el cierre."));
    v().pSilencioso = true;
    v().UtilVur1_click(QStringLiteral("ENVIAR"));

    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    // One message carries three recipients in the order chosen, which is not alphabetical, so a
    // sorted list would fail here.
    EXPECT_EQ(recibidos[0]["rcpt_tos"].toArray(), QJsonArray({kRaul, kPablo, kMarta}));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT status || '|' || Para FROM V_MA_EMAILMOV")).toString(),
              QStringLiteral("OK|") + kRaul + ";" + kPablo + ";" + kMarta);
    // The marker is no contact of its own.
    EXPECT_EQ(base->contar(QStringLiteral("MA_CONTACTOS")), contactos);
    EXPECT_TRUE(v().pSalir);
}

// Through the Outlook companion program (a stand-in script) the chosen addresses go as one "--to".
TEST_F(ConsultaCorreoTest, AMultipleChoiceReachesOutlookAsItsAddresses) {
    QTemporaryDir temporal;
    const QByteArray temp = qgetenv("TEMP");
    // Set before the program's path is asked for, and put back once the files are removed.
    qputenv("TEMP", temporal.path().toUtf8());
    clave(QStringLiteral("eMail_Outlook"), QStringLiteral("SI"));
    const QString programa = Outlook::RutaPrograma();
    const QString argumentos = QFileInfo(programa).path() + QStringLiteral("/argumentos_consulta.txt");
    QDir().mkpath(QFileInfo(programa).path());
    // The shell's printf repeats its format for each argument, giving one argument per line.
    // "--to" and the joined addresses are therefore the first two lines, and an address list split
    // into several arguments would change the second.
    prueba::EscribirArchivo(programa, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argumentos_consulta.txt\"\nexit 0\n");
    // A newly written file is not executable by default, and the script has to be started as a
    // program.
    QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);

    elegir({kMarta, kPablo});
    v().CmdConsultar_Click();
    v().C().TxtFields[0]->setText(QStringLiteral("ventas@tienda.test"));
    v().C().TxtFields[2]->setText(QStringLiteral("Cierre"));
    v().pSilencioso = true;
    v().cmdSend_Click();
    QFile f(argumentos);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')).mid(0, 2),
              QStringList({"--to", kMarta + ";" + kPablo}));
    f.remove();
    QFile::remove(programa);
    qputenv("TEMP", temp);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT status || '|' || Para FROM V_MA_EMAILMOV")).toString(),
              QStringLiteral("OK|") + kMarta + ";" + kPablo);
}

TEST_F(ConsultaCorreoTest, TheMarkerWithoutAChoiceIsNoAddress) {
    v().C().TxtFields[0]->setText(QStringLiteral("ventas@tienda.test"));
    v().C().TxtFields[1]->setText(QStringLiteral("Seleccion Multiple"));
    v().C().TxtFields[2]->setText(QStringLiteral("Cierre"));
    v().cmdSend_Click();
    // The text is judged as a typed address when no choice stands behind it, and the refusal comes
    // before anything is logged.
    EXPECT_EQ(dialogos->textosMostrados(), QStringList({"La dirección \"Seleccion Multiple\" de Para no es válida."}));
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
}

TEST_F(ConsultaCorreoTest, ABlankSubjectIsRefusedAndTheSendModeRecorded) {
    struct Caso {
        bool automatico;
        int estado;
    };
    for (const Caso& caso : {Caso{true, 1}, Caso{false, 0}}) {
        SCOPED_TRACE(caso.automatico);
        // Starts at a value neither case expects, so a 1 or a 0 afterwards proves that the refused
        // send recorded the mode.
        FrmEnviar::gEstadoEnvio = 2;
        v().C().ChkAutomatico->setChecked(caso.automatico);
        v().C().TxtFields[1]->setText(kMarta);
        v().C().TxtFields[2]->setText(QStringLiteral("   "));
        v().cmdSend_Click();
        EXPECT_EQ(FrmEnviar::gEstadoEnvio, caso.estado);
        EXPECT_EQ(FrmEnviar::gEnvioAutomatico, caso.estado);
        // Shown texts accumulate over both cases, so the last one belongs to this send.
        EXPECT_EQ(dialogos->textosMostrados().last(), QStringLiteral("Debe informar el asunto del mensaje"));
        EXPECT_TRUE(v().Cargada());
    }
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
}

// The WhatsApp pane's exit closes without sending and keeps the mail pane's send state.
TEST_F(ConsultaCorreoTest, TheWhatsappPanesExitClosesTheWindow) {
    struct Caso {
        const char* nombre;
        std::function<void(FrmEnviar&)> salir;
    };
    const QList<Caso> casos = {
        {"button", [](FrmEnviar& f) { f.C().cmdSalir->click(); }},
        {"toolbar", [](FrmEnviar& f) { f.UtilVur1_click(QStringLiteral("SALIR_50")); }},
        // Esc, as the pane's button says.
        {"Esc", [](FrmEnviar& f) { QTest::keyClick(f.C().txtParaWhatsapp, Qt::Key_Escape); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The mail pane's exit sets 2, so a 1 that survives shows the WhatsApp exit took its own
        // path, even for the toolbar command both panes share.
        FrmEnviar::gEstadoEnvio = 1;
        v().Image1_Click();
        ASSERT_TRUE(v().ModoWhatsapp());
        v().C().txtParaWhatsapp->setText(QStringLiteral("11 3333-7788"));
        // Both flags start opposite to what is expected after the exit, and each case resets them
        // because the window is reused.
        v().EnvioManual = true;
        v().pSalir = false;
        ASSERT_TRUE(v().Cargada());
        caso.salir(v());
        // Checked before the controls are used again, since that can set the window up anew.
        EXPECT_FALSE(v().Cargada());
        EXPECT_TRUE(v().pSalir);
        EXPECT_FALSE(v().EnvioManual);
        EXPECT_EQ(FrmEnviar::gEstadoEnvio, 1);
        EXPECT_FALSE(v().ModoWhatsapp());
        // The closing console reads the number afterwards.
        EXPECT_EQ(v().C().txtParaWhatsapp->text(), QStringLiteral("11 3333-7788"));
    }
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
}

// The mail pane's "Cerrar" stays the mail pane's exit.
TEST_F(ConsultaCorreoTest, TheMailPanesCloseSetsItsState) {
    // Starts at 0 so that the 2 below can only come from this exit.
    FrmEnviar::gEstadoEnvio = 0;
    v().EnvioManual = true;
    v().UtilVur1_click(QStringLiteral("SALIR_50"));
    EXPECT_FALSE(v().Cargada());
    EXPECT_EQ(FrmEnviar::gEstadoEnvio, 2);
    EXPECT_FALSE(v().EnvioManual);
}

}  // namespace
