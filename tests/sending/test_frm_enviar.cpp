// The send window on the demo database: set-up, contacts and the send log.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <functional>

#include "AvisoTemporal.h"
#include "EnvioCorreo.h"
#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "FrmMsgBox.h"
#include "ModFormato.h"
#include "ProgramadorEsperas.h"
#include "TextosSqlServer.h"
#include "UtilVur.h"
#include "clsEstacion.h"

namespace {

class FrmEnviarTest : public prueba::EnvioBase {
protected:
    void TearDown() override {
        ventana.reset();
        prueba::EnvioBase::TearDown();
    }
    FrmEnviar& v() {
        if (!ventana) ventana = std::make_unique<FrmEnviar>();
        return *ventana;
    }
    std::unique_ptr<FrmEnviar> ventana;
};

TEST_F(FrmEnviarTest, SetUpFillsTheToolbarAndStylesIt) {
    escribirIni(QStringLiteral("[%1_%2Styles]\r\nStyles=3\r\n")
                    .arg(clsEstacion::UsuarioEstacion().toUpper(), gConexion().BaseConexion.toUpper()));
    UtilVur& barra = *v().C().UtilVur1;
    const ModeloUtilVur& m = barra.Modelo();
    QStringList tags;
    for (int i = 0; i < m.ItemCount(); ++i)
        if (m.Item(i).Visible) tags << m.Item(i).Tag;
    EXPECT_EQ(tags, QStringList({"ENVIAR", "CONSULTAR_50", "SALIR_50", "Email", "Whatsapp"}));
    EXPECT_TRUE(barra.ItemChecked(QStringLiteral("Email")));
    EXPECT_FALSE(barra.ItemChecked(QStringLiteral("Whatsapp")));
    EXPECT_EQ(m.TopOffset(), 90.0f);
    EXPECT_EQ(m.Estilo(), 4);
    EXPECT_EQ(v().C().TxtFields[0]->text(), QStringLiteral("cierres@laesquina.demo"));
    EXPECT_EQ(v().AltoMensajeTwips(), 5460);
    EXPECT_FALSE(v().NavegadorVisible());
}

TEST_F(FrmEnviarTest, APageShownBesideAShortMessageBox) {
    const QString pagina = carpeta.filePath(QStringLiteral("informe.htm"));
    QFile f(pagina);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body>Cierre</body></html>");
    f.close();
    v().ArchivoWeb = pagina;
    v().MostrarAntes = true;
    v().C();
    EXPECT_TRUE(v().NavegadorVisible());
    EXPECT_EQ(v().AltoMensajeTwips(), 1260);

    // The same page asked to be sent by hand hides it.
    v().cmdExit_Click();
    EXPECT_FALSE(v().Cargada());
    v().EnvioManual = true;
    v().C();
    EXPECT_FALSE(v().NavegadorVisible());
    EXPECT_EQ(v().AltoMensajeTwips(), 5460);
}

TEST_F(FrmEnviarTest, DefaultMessageIsTheSavedOneElseTheCompanyName) {
    clave(QStringLiteral("Nombre"), QStringLiteral(" Almacén La Esquina "));
    EXPECT_EQ(v().TextoMensaje(), QStringLiteral("\r\n\r\nAlmacén La Esquina"));
    v().cmdExit_Click();
    // The saved message is the key's auxiliary value; its value stays empty.
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('%1', 'DATOS', '', "
                            "'Saludos cordiales')")
                 .arg((QStringLiteral("UM_ADMIN") + NombreEjecutable()).toUpper()));
    EXPECT_EQ(v().TextoMensaje(), QStringLiteral("Saludos cordiales"));
}

TEST_F(FrmEnviarTest, WhatsappNumberStaysReadableAfterTheClose) {
    v().C().txtParaWhatsapp->setText(QStringLiteral("11 5555-1234"));
    v().C().TxtFields[2]->setText(QStringLiteral("Asunto"));
    v().UtilVur1_click(QStringLiteral("SALIR_50"));
    EXPECT_TRUE(v().pSalir);
    EXPECT_EQ(FrmEnviar::gEstadoEnvio, 2);
    EXPECT_EQ(v().C().txtParaWhatsapp->text(), QStringLiteral("11 5555-1234"));
    EXPECT_TRUE(v().C().TxtFields[2]->text().isEmpty());
}

TEST_F(FrmEnviarTest, TheToolbarSendChecksRecipientAndSubject) {
    v().C().TxtFields[2]->setText(QStringLiteral("Cierre"));
    v().UtilVur1_click(QStringLiteral("ENVIAR"));
    EXPECT_EQ(dialogos->textosMostrados(), QStringList({"Debe informar al menos un destinatario en Para."}));
    EXPECT_TRUE(v().C().UtilVur1->ItemChecked(QStringLiteral("Email")));
    EXPECT_FALSE(v().ModoWhatsapp());
    v().C().TxtFields[2]->clear();
    v().UtilVur1_click(QStringLiteral("enviar"));
    EXPECT_EQ(dialogos->textosMostrados().last(), QStringLiteral("Debe informar el asunto del mensaje"));
}

TEST_F(FrmEnviarTest, KeysRunThePanesCommandsAndOutlookIsAnnounced) {
    clave(QStringLiteral("eMail_Outlook"), QStringLiteral("si"));
    FrmEnviar& f = v();
    EXPECT_FALSE(f.C().lblinfo2->isHidden());
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&f, &f2);
    EXPECT_EQ(dialogos->textosMostrados(), QStringList({"Debe informar el asunto del mensaje"}));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f, &esc);
    EXPECT_FALSE(f.Cargada());
    EXPECT_TRUE(f.pSalir);
}

TEST_F(FrmEnviarTest, TestMailModeFillsSubjectAndMessage) {
    Estado().gParametroAdicional = QStringLiteral("email_prueba");
    EXPECT_EQ(v().C().TxtFields[2]->text(), QStringLiteral("MENSAJE DE PRUEBA VEXA VUR"));
    EXPECT_TRUE(v().TextoMensaje().startsWith(QStringLiteral("Este es un mensaje de prueba")));
    EXPECT_TRUE(v().TextoMensaje().endsWith(QStringLiteral("\r\nProgracion Vexa Vur")));
}

TEST_F(FrmEnviarTest, KnownAddressFillsTheContactBoxes) {
    v().C().TxtFields[1]->setText(QStringLiteral("marta.suarez@demo.test"));
    v().VerificarContacto();
    EXPECT_EQ(v().C().TxtNombre->text(), QStringLiteral("MARTA SUAREZ"));
    EXPECT_EQ(v().C().TxtCargo->text(), QStringLiteral("ENCARGADA DE COMPRAS"));
    EXPECT_EQ(v().C().TxtTelefono->text(), QStringLiteral("11 5555-1234"));
    v().C().TxtFields[1]->setText(QStringLiteral("raul.lopez@demo.test"));
    v().VerificarContacto();
    EXPECT_TRUE(v().C().TxtTelefono->text().isEmpty());
    EXPECT_EQ(v().C().TxtTelefono->placeholderText(), QStringLiteral("Ingrese el Celular"));
}

TEST_F(FrmEnviarTest, UnknownAddressBecomesOneContact) {
    const int antes = base->contar(QStringLiteral("MA_CONTACTOS"));
    v().C().TxtFields[1]->setText(QStringLiteral("nuevo@demo.test"));
    v().VerificarContacto();
    v().C().TxtNombre->setText(QStringLiteral("JUAN NUEVO"));
    v().C().TxtCargo->setText(QStringLiteral("ingrese el cargo"));
    QString email;
    v().GrabarContacto(email, {}, {});
    EXPECT_EQ(email, QStringLiteral("nuevo@demo.test"));
    EXPECT_EQ(base->contar(QStringLiteral("MA_CONTACTOS")), antes + 1);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT Nombre_y_Apellido || '|' || Cargo || '|' || CELULAR FROM MA_CONTACTOS "
                                         "WHERE email = 'nuevo@demo.test'"))
                  .toString(),
              QStringLiteral("JUAN NUEVO||"));
    // The demo links four contacts to accounts; a contact without an account adds none.
    EXPECT_EQ(base->contar(QStringLiteral("MA_CONTACTOS_CUENTAS")), 4);

    // Known now: nothing more is written.
    email.clear();
    v().GrabarContacto(email, {}, {});
    EXPECT_EQ(base->contar(QStringLiteral("MA_CONTACTOS")), antes + 1);
    EXPECT_TRUE(dialogos->textosMostrados().isEmpty());
}

TEST_F(FrmEnviarTest, ContactAndAccountLinkLandTogether) {
    v().C().TxtFields[1]->setText(QStringLiteral("o'brien@demo.test"));
    v().VerificarContacto();
    EXPECT_TRUE(v().C().TxtNombre->text().isEmpty());
    v().C().TxtNombre->setText(QStringLiteral("Pat O'Brien"));
    v().C().TxtCargo->setText(QStringLiteral("Jefa d'compras"));
    QString email;
    v().GrabarContacto(email, QStringLiteral("1130106"), {});
    EXPECT_TRUE(dialogos->textosMostrados().isEmpty());
    // Written as typed, apostrophes included.
    const int id = base->valor(QStringLiteral("SELECT IdContacto FROM MA_CONTACTOS WHERE email = 'o''brien@demo.test'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT Nombre_y_Apellido || '|' || Cargo FROM MA_CONTACTOS WHERE IdContacto = %1").arg(id))
                  .toString(),
              QStringLiteral("Pat O'Brien|Jefa d'compras"));
    EXPECT_EQ(base->contar(QStringLiteral("MA_CONTACTOS_CUENTAS"), QStringLiteral("IDCONTACTO = %1 AND CUENTA = '1130106'").arg(id)), 1);

    // Found again: the boxes show it and a second save adds nothing.
    v().C().TxtNombre->clear();
    v().VerificarContacto();
    EXPECT_EQ(v().C().TxtNombre->text(), QStringLiteral("Pat O'Brien"));
    EXPECT_EQ(v().ObtenerIdContacto(QStringLiteral("o'brien@demo.test")), id);
    email.clear();
    v().GrabarContacto(email, QStringLiteral("1130106"), {});
    EXPECT_EQ(base->contar(QStringLiteral("MA_CONTACTOS"), QStringLiteral("email LIKE '%brien%'")), 1);
    EXPECT_EQ(base->contar(QStringLiteral("MA_CONTACTOS_CUENTAS"), QStringLiteral("IDCONTACTO = %1").arg(id)), 1);

    // A link that cannot be written takes the contact with it.
    ejecutar(QStringLiteral("CREATE TRIGGER sin_enlaces BEFORE INSERT ON MA_CONTACTOS_CUENTAS BEGIN "
                            "SELECT RAISE(ABORT, 'rechazado'); END"));
    v().C().TxtFields[1]->setText(QStringLiteral("otro@demo.test"));
    email.clear();
    v().GrabarContacto(email, QStringLiteral("1130106"), {});
    EXPECT_EQ(base->contar(QStringLiteral("MA_CONTACTOS"), QStringLiteral("email = 'otro@demo.test'")), 0);
}

// "Agregar" takes several files of one folder at once, each after a ";".
TEST_F(FrmEnviarTest, AddTakesSeveralFilesAtOnce) {
    const QString p = carpeta.filePath(QStringLiteral("p.pdf"));
    const QString dir = carpeta.filePath(QStringLiteral("folder"));
    const QStringList elegidos{dir + "/f1.pdf", dir + "/f2.txt", dir + "/f3.jpg"};
    dialogos->listasArchivos = {elegidos, {}};
    v().show();
    v().C().txtAttach->setText(p);
    QTest::mouseClick(v().C().cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(v().C().txtAttach->text(), p + ";" + elegidos.join(';'));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Select File Attachment(s)"));

    // Cancelled: the box keeps what it had.
    QTest::mouseClick(v().C().cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(v().C().txtAttach->text(), p + ";" + elegidos.join(';'));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FrmEnviarTest, SeveralAddressesSaveNoContact) {
    const int antes = base->contar(QStringLiteral("MA_CONTACTOS"));
    for (const QString& para : {QStringLiteral("a@demo.test;b@demo.test"), QStringLiteral("Seleccion Multiple")}) {
        v().C().TxtFields[1]->setText(para);
        QString email;
        v().GrabarContacto(email, QStringLiteral("1130106"), QStringLiteral("X"));
    }
    EXPECT_EQ(base->contar(QStringLiteral("MA_CONTACTOS")), antes);
}

TEST_F(FrmEnviarTest, SuccessIsLoggedAndNoticedForTwoSeconds) {
    ProgramadorEsperasManual reloj;
    v().C().TxtFields[1]->setText(QStringLiteral("marta.suarez@demo.test"));
    v().C().TxtFields[2]->setText(QStringLiteral("Cierre"));
    v().TC = QStringLiteral("FC");
    qint64 espera = -1;
    QString aviso;
    prueba::ObservarAvisoTemporal(reloj, aviso, espera);
    v().EnvioCorrecto();
    EXPECT_EQ(aviso, QStringLiteral("Mensaje Enviado correctamente"));
    EXPECT_EQ(espera, 2000);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT status || '|' || Para || '|' || TC || '|' || Tipo || '|' || Usuario "
                                         "FROM V_MA_EMAILMOV"))
                  .toString(),
              QStringLiteral("OK|marta.suarez@demo.test|FC|E|ADMIN"));
}

TEST_F(FrmEnviarTest, FailureKeepsItsReasonButNeverThePassword) {
    ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = 'admin@demo.test', email_Password = '%1' WHERE NOMBRE = 'ADMIN'")
                 .arg(cifrar(QStringLiteral("s3cr3t"))));
    v().MostrarAntes = true;
    v().EnvioFallido(QStringLiteral("535 Authentication failed for s3cr3t"));
    EXPECT_EQ(dialogos->textosMostrados(),
              QStringList({"El envío del Email falló por las posibles razones:: \r\n535 Authentication failed for s3cr3t"}));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString(),
              QStringLiteral("ERROR AL ENVIAR: 535 Authentication failed for ****"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT CuentaEmail FROM V_MA_EMAILMOV")).toString(), QStringLiteral("admin@demo.test"));
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV"), QStringLiteral("mensaje LIKE '%s3cr3t%' OR De LIKE '%s3cr3t%'")), 0);

    v().pSilencioso = true;
    v().ErrorCuentaCorreo();
    EXPECT_EQ(dialogos->textosMostrados().size(), 1);
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV"),
                           QStringLiteral("status = 'ERROR AL ENVIAR: No se pudo enviar el correo, verifique la "
                                          "configuracion de la cuenta'")),
              1);
}

TEST_F(FrmEnviarTest, WhatsappNumberIsLoggedWithoutSeparators) {
    v().C().txtParaWhatsapp->setText(QStringLiteral("11 5555-12/34"));
    v().C().txtMensajeWhatsapp->setPlainText(QStringLiteral("Hola"));
    QString codigo;
    v().RegistrarEnvio(false, {}, codigo, true);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT Para || '|' || De || '|' || Asunto || '|' || CuentaEmail || '|' || status "
                                         "FROM V_MA_EMAILMOV"))
                  .toString(),
              QStringLiteral("1155551234|ADMIN|Enviado Via Whatsapp|Whatsapp|OK"));
}

TEST_F(FrmEnviarTest, AReportAttachmentThatExportsNothingLeavesNoPath) {
    v().archAdjunto = QStringLiteral("/no/existe/CIERRE.rpt");
    v().C();
    EXPECT_TRUE(v().archAdjunto.isEmpty());
    EXPECT_TRUE(v().C().txtAttach->text().isEmpty());
    v().cmdExit_Click();
    FrmEnviar::EstablecerExportadorReporte([](const QString&, const QString& destino, int formato) {
        QFile f(destino);
        if (formato == 31 && f.open(QIODevice::WriteOnly)) f.write("%PDF-1.4");
    });
    v().archAdjunto = QStringLiteral("/informes/CIERRE.RPT");
    v().C();
    EXPECT_TRUE(v().archAdjunto.endsWith(QStringLiteral(".PDF")));
    EXPECT_EQ(v().C().txtAttach->text(), v().archAdjunto);
    QFile::remove(v().archAdjunto);
    FrmEnviar::EstablecerExportadorReporte(nullptr);
}

}  // namespace

namespace {

class WhatsappTest : public FrmEnviarTest {
protected:
    void SetUp() override {
        FrmEnviarTest::SetUp();
        clsEstacion::EstablecerAbridor([this](const QUrl& u) {
            abiertas << u;
            return aceptar;
        });
    }
    void TearDown() override {
        clsEstacion::EstablecerAbridor(nullptr);
        FrmEnviarTest::TearDown();
    }
    void enviar(const QString& numero, const QString& mensaje) {
        v().C().txtParaWhatsapp->setText(numero);
        v().C().txtMensajeWhatsapp->setPlainText(mensaje);
        v().cmdEnviarWhatsapp_Click();
    }
    QList<QUrl> abiertas;
    bool aceptar = true;
};

TEST_F(WhatsappTest, NumberAndWholeTextReachTheSendAddress) {
    enviar(QStringLiteral("11 5555-1234"), QStringLiteral("Hola mundo\r\na & b #1"));
    ASSERT_EQ(abiertas.size(), 1);
    const QUrl& u = abiertas[0];
    EXPECT_EQ(u.scheme(), QStringLiteral("https"));
    EXPECT_EQ(u.host(), QStringLiteral("api.whatsapp.com"));
    EXPECT_EQ(u.path(), QStringLiteral("/send"));
    const QUrlQuery q(u);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded), QStringLiteral("+5491155551234"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("Hola mundo\na & b #1"));
    EXPECT_TRUE(u.toString(QUrl::FullyEncoded).contains(QStringLiteral("%0A")));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT Para || '|' || status || '|' || CuentaEmail FROM V_MA_EMAILMOV")).toString(),
              QStringLiteral("1155551234|OK|Whatsapp"));
    EXPECT_TRUE(v().pSalir);
    EXPECT_TRUE(dialogos->textosMostrados().isEmpty());
}

// The send logs as SQL Server receives them, for a mail and for a WhatsApp
// message: the row keeps what was typed (an apostrophe, a backslash ending a
// line) and every text is one statement, with no id read in it, that a
// T-SQL parser reads.
TEST_F(WhatsappTest, OnSqlServerEachSendLogKeepsTheTypedTextAndSendsOneStatementPerText) {
    const QString tecleado = QStringLiteral("Pago d'Angelo\\\r\nseña");
    struct Camino {
        const char* nombre;
        std::function<void()> enviar;
        const char* columna;
        QString guardado;
    };
    const Camino caminos[] = {
        {"mail",
         [&] {
             v().C().TxtFields[1]->setText(QStringLiteral("marta.suarez@demo.test"));
             v().C().TxtFields[2]->setText(QStringLiteral("Cierre d'Angelo\\"));
             ProgramadorEsperasManual reloj;
             QString aviso;
             qint64 espera = -1;
             prueba::ObservarAvisoTemporal(reloj, aviso, espera);
             v().EnvioCorrecto();
             EXPECT_EQ(aviso, QStringLiteral("Mensaje Enviado correctamente"));
         },
         // The subject as the mail's header carried it.
         "Asunto", AsuntoEnviado(QStringLiteral("Cierre d'Angelo\\"))},
        {"WhatsApp", [&] { enviar(QStringLiteral("11 5555-1234"), tecleado); }, "mensaje", tecleado},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        prueba::RegistrandoSqlServer registrando;
        gConexion().Cerrar();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
        c.enviar();
        EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
        EXPECT_EQ(base->valor(QStringLiteral("SELECT %1 FROM V_MA_EMAILMOV").arg(QLatin1String(c.columna))).toString(), c.guardado);
        const QStringList todos = registrando.registro.Todos();
        EXPECT_TRUE(std::any_of(todos.cbegin(), todos.cend(),
                                [](const QString& t) { return t.contains(QStringLiteral("v_ma_emailmov"), Qt::CaseInsensitive); }))
            << todos.join('\n').toStdString();
        EXPECT_EQ(prueba::TextosNoSueltos(todos), QStringList{}) << prueba::TextosNoSueltos(todos).join('\n').toStdString();
        const prueba::LecturaTsql lectura = prueba::LeerComoTsql(todos);
        EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
        gConexion().Cerrar();
    }
    ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
}

TEST_F(WhatsappTest, BadNumbersOrNoMessageOpenNothing) {
    const QList<QPair<QString, QString>> casos = {
        {QStringLiteral("  "), QStringLiteral("Debe informar el número de contacto")},
        {QStringLiteral("11 5555&text=x"), QStringLiteral("El número de contacto solo puede tener dígitos, espacios, guiones y barras")},
        // A trailing line break is no digit either: it would reach the address as %0A.
        {QStringLiteral("1155551234\n"), QStringLiteral("El número de contacto solo puede tener dígitos, espacios, guiones y barras")},
    };
    for (const auto& [numero, esperado] : casos) {
        enviar(numero, QStringLiteral("Hola"));
        EXPECT_EQ(dialogos->textosMostrados().last(), esperado);
    }
    enviar(QStringLiteral("1155551234"), QStringLiteral(" \r\n "));
    EXPECT_EQ(dialogos->textosMostrados().last(), QStringLiteral("Debe informar el mensaje a enviar"));
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
}

TEST_F(WhatsappTest, ARefusedAddressLogsAFailedRow) {
    aceptar = false;
    enviar(QStringLiteral("+54 9 11 5555-1234"), QStringLiteral("Hola"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT Para || '|' || status FROM V_MA_EMAILMOV")).toString(),
              QStringLiteral("+5491155551234|ERROR AL ENVIAR: no se pudo abrir WhatsApp"));
    EXPECT_EQ(QUrlQuery(abiertas.value(0)).queryItemValue(QStringLiteral("phone")), QStringLiteral("+5491155551234"));
}

}  // namespace
