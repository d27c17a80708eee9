// What the program fills into the send window's boxes goes in whole and is
// mailed whole; typing stays limited; a text the send log cannot keep whole
// stops the send before anything leaves.
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "EnvioCorreo.h"
#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "LimiteTecleo.h"
#include "ServidorFTP.h"
#include "ServidorSMTP.h"
#include "clsEstacion.h"

namespace {

using prueba::ServidorSMTP;

// Six addresses in 152 characters, the last of them past the 150th.
const QStringList kDirecciones = {
    QStringLiteral("administracion@laesquina.demo"), QStringLiteral("contador@laesquina.demo"),
    QStringLiteral("encargado@laesquina.demo"),      QStringLiteral("tesoreria@laesquina.demo"),
    QStringLiteral("auditoria@laesquina.demo"),      QStringLiteral("gerencia@laesquina.demo")};
const QString kLista = kDirecciones.join(QLatin1Char(';'));

class CajasEnterasTest : public prueba::EnvioBase {
protected:
    void SetUp() override {
        prueba::EnvioBase::SetUp();
        ASSERT_EQ(kLista.size(), 152);
        clsEstacion::EstablecerAbridor([this](const QUrl& u) {
            abiertos.append(u.toString());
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
    void cuenta(const ServidorSMTP& s) {
        cuentaCorreo(ServidorSMTP::kUsuario, ServidorSMTP::kPassword, s.puerto(), s.certificado());
    }
    // The send log as a shop's SQL Server table declares it, with widths.
    void registroConAnchos(const QString& para, const QString& asunto) {
        ejecutar(QStringLiteral("DROP TABLE V_MA_EMAILMOV"));
        ejecutar(QStringLiteral("CREATE TABLE V_MA_EMAILMOV (IdEmailMov INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "De VARCHAR(150), Para %1, Asunto %2, mensaje TEXT, Adjunto VARCHAR(500), "
                                "CodigoActivador VARCHAR(50), FechaHora DATETIME, Usuario VARCHAR(50), TC VARCHAR(4), "
                                "IdComprobante VARCHAR(50), status VARCHAR(255), Cuenta VARCHAR(50), "
                                "CuentaEmail VARCHAR(150), Tipo CHAR(1), uidl VARCHAR(250), contestadopor VARCHAR(50))")
                     .arg(para, asunto));
    }
    int registrados() { return base->contar(QStringLiteral("V_MA_EMAILMOV")); }
    std::unique_ptr<FrmEnviar> ventana;
    QStringList abiertos;
};

// Every box of the window with a typing limit: the program's longer text
// goes in whole, typing stops at the limit.
TEST_F(CajasEnterasTest, EachLimitedBoxTakesTheProgramsTextWholeAndTypingStaysLimited) {
    struct Caso {
        const char* caja;
        std::function<QLineEdit*(FrmEnviar::Controles&)> de;
        int limite;
    };
    const Caso casos[] = {
        {"De", [](FrmEnviar::Controles& c) { return c.TxtFields[0]; }, 150},
        {"Para", [](FrmEnviar::Controles& c) { return c.TxtFields[1]; }, 150},
        {"Asunto", [](FrmEnviar::Controles& c) { return c.TxtFields[2]; }, 250},
        {"txtParaWhatsapp", [](FrmEnviar::Controles& c) { return c.txtParaWhatsapp; }, 150},
    };
    v().pSilencioso = true;
    v().show();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        QLineEdit* caja = c.de(v().C());
        EXPECT_EQ(LargoTecleo(caja), c.limite);
        const QString largo = QString(c.limite + 2, QLatin1Char('7'));
        PonerTextoEntero(caja, largo);
        EXPECT_EQ(caja->text(), largo);
        caja->setFocus();
        caja->end(false);
        QTest::keyClicks(caja, QStringLiteral("8"));
        EXPECT_EQ(caja->text(), largo);
        caja->selectAll();
        QTest::keyClicks(caja, QString(c.limite + 10, QLatin1Char('9')));
        EXPECT_EQ(caja->text(), QString(c.limite, QLatin1Char('9')));
    }
}

// The voucher road: the customer's addresses (152 characters) fill "Para"
// whole and every one of them receives the mail; the subject typed "FC 3 B"
// leaves as the header's "Fc 3 b", and the log keeps that header's text.
TEST_F(CajasEnterasTest, TheCustomersAddressesGoWholeAndTheLogKeepsTheSubjectTheHeaderCarried) {
    ServidorSMTP servidor;
    cuenta(servidor);
    FrmEnviar::EstablecerGeneradorEstiloCSS([](const QString&) {});
    ejecutar(QStringLiteral("UPDATE MA_CUENTASADIC SET Mail = '%1' WHERE CODIGO = '1130103'").arg(kLista));
    const QString ruta = carpeta.filePath(QStringLiteral("FrmConsCpteVtasDetalle.htm"));
    prueba::EscribirArchivo(ruta, "<HTML><BODY>Factura 3</BODY></HTML>\r\n");
    QString cuentaCliente = QStringLiteral("1130103"), pagina = ruta;
    v().pSilencioso = true;
    v().EnviarMail_Especial(cuentaCliente, pagina);
    EXPECT_EQ(v().C().TxtFields[1]->text(), kLista);
    QLineEdit* asunto = v().C().TxtFields[2];
    asunto->setFocus();
    QTest::keyClicks(asunto, QStringLiteral("FC 3 B"));
    QTest::keyClick(asunto, Qt::Key_F2);

    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    EXPECT_EQ(recibidos[0]["rcpt_tos"].toArray(), QJsonArray::fromStringList(kDirecciones));
    EXPECT_EQ(recibidos[0]["subject"].toString(), QStringLiteral("Fc 3 b"));
    ASSERT_EQ(registrados(), 1);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT Asunto FROM V_MA_EMAILMOV")).toString(),
              recibidos[0]["subject"].toString());
    EXPECT_EQ(base->valor(QStringLiteral("SELECT Para FROM V_MA_EMAILMOV")).toString(), kLista);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString(), QStringLiteral("OK"));
}

// A text longer than the width its log column declares: the send is refused
// naming the field; nothing reaches the server, nothing is logged. A text
// that fits goes and is logged.
TEST_F(CajasEnterasTest, ATextLongerThanItsLogColumnIsRefusedNamingTheField) {
    struct Caso {
        const char* nombre;
        const char* para;    // the column's declaration
        const char* asunto;
        QString textoPara;
        QString textoAsunto;
        const char* campo;   // the field named; nullptr: sent
    };
    const QString asunto252 = QString(252, QLatin1Char('a'));
    const Caso casos[] = {
        {"Para de 152 en 150", "VARCHAR(150)", "VARCHAR(250)", kLista, QStringLiteral("Cierre"), "Para"},
        {"Asunto de 252 en 250", "VARCHAR(200)", "VARCHAR(250)", kLista, asunto252, "Asunto"},
        {"cabe", "VARCHAR(152)", "VARCHAR(250)", kLista, QStringLiteral("Cierre"), nullptr},
        {"sin ancho", "TEXT", "TEXT", kLista, asunto252, nullptr},
    };
    ServidorSMTP servidor;
    cuenta(servidor);
    int enviados = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        registroConAnchos(QString::fromLatin1(c.para), QString::fromLatin1(c.asunto));
        ventana.reset();
        dialogos->mensajes.clear();
        // A send that goes is silent: its notice would wait two seconds.
        v().pSilencioso = c.campo == nullptr;
        FrmEnviar::Controles& cajas = v().C();
        PonerTextoEntero(cajas.TxtFields[1], c.textoPara);
        PonerTextoEntero(cajas.TxtFields[2], c.textoAsunto);
        v().setTextoMensaje(QStringLiteral("Adjunto el cierre"));
        v().cmdSend_Click();
        if (c.campo) {
            const QString dicho = dialogos->textosMostrados().join(QLatin1Char('|'));
            EXPECT_TRUE(dicho.contains(QStringLiteral("El campo \"%1\" tiene").arg(QLatin1String(c.campo))))
                << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(QStringLiteral("no se envió nada"))) << dicho.toStdString();
            EXPECT_EQ(registrados(), 0);
            EXPECT_EQ(cajas.TxtFields[1]->text(), c.textoPara);
        } else {
            ++enviados;
            EXPECT_EQ(registrados(), 1) << dialogos->textosMostrados().join("|").toStdString();
            EXPECT_EQ(base->valor(QStringLiteral("SELECT Para || '|' || status FROM V_MA_EMAILMOV")).toString(),
                      kLista + QStringLiteral("|OK"));
        }
        EXPECT_EQ(servidor.mensajes().size(), enviados);
    }
}

// The WhatsApp road: a number its log column cannot keep is refused before
// WhatsApp is opened.
TEST_F(CajasEnterasTest, AWhatsAppNumberItsLogColumnCannotKeepOpensNothing) {
    registroConAnchos(QStringLiteral("VARCHAR(10)"), QStringLiteral("VARCHAR(250)"));
    PonerTextoEntero(v().C().txtParaWhatsapp, QStringLiteral("11 5555-1234/9"));
    v().setTextoMensajeWhatsapp(QStringLiteral("Cierre de caja"));
    v().cmdEnviarWhatsapp_Click();
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_EQ(registrados(), 0);
    EXPECT_TRUE(dialogos->textosMostrados().join('|').contains(QStringLiteral("El campo \"Número de WhatsApp\" tiene 11")))
        << dialogos->textosMostrados().join('|').toStdString();

    registroConAnchos(QStringLiteral("VARCHAR(11)"), QStringLiteral("VARCHAR(250)"));
    v().cmdEnviarWhatsapp_Click();
    EXPECT_EQ(abiertos.size(), 1);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT Para || '|' || status FROM V_MA_EMAILMOV")).toString(),
              QStringLiteral("11555512349|OK"));
}

}  // namespace
