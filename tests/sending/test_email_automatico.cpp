// The automatic voucher e-mail on the demo database: the rule a voucher
// takes, the voucher's files printed through the voucher dispatch and the
// message delivered to a real SMTP server on loopback.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "CeldasXlsx.h"
#include "TextoPdf.h"
#include "TextoRtf.h"
#include "DatosDemoImpresion.h"
#include "DatosDemoRecibos.h"
#include "EmailAutomatico.h"
#include "EnlacePresupuesto.h"
#include "EnvioCorreo.h"
#include "EnvioPrueba.h"
#include "EstadoEjecucion.h"
#include "FrmEnviar.h"
#include "ServidorSMTP.h"
#include "TomaAlLeer.h"
#include "clsReporte.h"

namespace {

using prueba::ServidorSMTP;

// Runs the automatic e-mail of a voucher from its rule to the delivered message and checks what it
// leaves behind. The tests either call VerificaeMail on a window through verifica, or
// EmailAutomatico::GenerarAdjuntos directly when just the files matter. Results are read from the
// messages a loopback SMTP server received, the dialogs shown, the log in V_MA_EMAILMOV and the
// files under the send folders. Printing is the real voucher print unless a test sets a printer of
// its own. The server must exist before cuenta points the account at it, and rules and settings
// must be stored before the call.
const QString kFactura = QStringLiteral("000100000801B");
const QString kCliente = QStringLiteral("1130107");
const QString kProveedor = QStringLiteral("2110101");

// The voucher layouts of the installation plus an invoice and the three
// withholding certificates of this test's own.
const char* kPlantillaFactura = R"({{! reporte
origen: V_MV_CPTE INNER JOIN AUX_MV_CPTE ON AUX_MV_CPTE.IDCOMPROBANTE = V_MV_CPTE.IDCOMPROBANTE
orden: AUX_MV_CPTE.ID
}}<p>FACTURA DE PRUEBA {{formulas.NOMBREEMPRESA}}</p>
{{#filas}}<p>COMPROBANTE {{IDCOMPROBANTE}}</p>
{{/filas}})";
// SetUp replaces %1 with the layout's name, so the text of a printed certificate tells which
// layout made it.
const char* kPlantillaCertificado = R"({{! reporte
origen: V_MV_CPTE
orden: V_MV_CPTE.ID
}}<p>CERTIFICADO %1</p>)";

void guardar(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(datos);
}

QString textoPdf(const QString& ruta) { return prueba::TextoPdf(ruta); }

// Gives each test its own temporary folder, its own copy of the layouts and at most one window at
// a time. The window, the requests recorded by the printer and the saved TEMP live here because
// lambdas and TearDown need them after the helper that set them has returned.
class EmailAutomaticoTest : public prueba::EnvioBase {
protected:
    void SetUp() override {
        prueba::EnvioBase::SetUp();
        temporal = qgetenv("TEMP");
        // The send folders are later looked for under this tmp folder, so TEMP must be redirected
        // before a test generates files. The old value is kept in temporal and put back by
        // TearDown.
        qputenv("TEMP", QDir(carpeta.path()).filePath(QStringLiteral("tmp")).toLocal8Bit());
        QDir().mkpath(carpeta.filePath(QStringLiteral("tmp")));
        Estado().gIdPuesto = QStringLiteral("PC-CAJA1|CAJERO1");
        Estado().gCantidadDecimales = QStringLiteral("2");
        // The installed layouts are copied, so the tests can replace some of them without touching
        // the installation. The folder is asked for here, before it is redirected at the end of
        // SetUp.
        const QDir instaladas(clsReporte::CarpetaPlantillas());
        for (const QString& n : instaladas.entryList({QStringLiteral("*.html")}, QDir::Files))
            QFile::copy(instaladas.filePath(n), plantillas.filePath(n));
        // Opening for writing empties an existing file, so this layout takes the place of a copied
        // one of the same name.
        escribir(plantillas.filePath(QStringLiteral("FC-B.html")), kPlantillaFactura);
        for (const char* r : {"RETIBR", "RETIGAN", "RETIVA"})
            escribir(plantillas.filePath(QString::fromLatin1(r) + QStringLiteral(".html")),
                     QString::fromLatin1(kPlantillaCertificado).arg(QString::fromLatin1(r)));
        clsReporte::EstablecerCarpetaPlantillas(plantillas.path());
    }
    void TearDown() override {
        // The printer, the layout folder and gEnvioAutomatico are static and would carry over into
        // the next test. The printer's lambda also holds a pointer to this fixture, which is about
        // to be destroyed.
        EmailAutomatico::EstablecerImpresor(nullptr);
        clsReporte::EstablecerCarpetaPlantillas({});
        FrmEnviar::gEnvioAutomatico = 0;
        // The window goes while the base environment is still up, before the base's TearDown.
        ventana.reset();
        qputenv("TEMP", temporal);
        prueba::EnvioBase::TearDown();
    }
    static void escribir(const QString& ruta, const QString& texto) {
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(texto.toUtf8());
    }
    // Takes the port and certificate from a running server, so the server has to be constructed
    // first. A test that makes a second server must call this again.
    void cuenta(const ServidorSMTP& s) {
        cuentaCorreo(ServidorSMTP::kUsuario, ServidorSMTP::kPassword, s.puerto(), s.certificado());
    }
    // The argument goes into the SQL without quotes: "1" makes the e-mail leave without asking,
    // while "NULL" stores no flag and the filled window is shown instead.
    void reglaFactura(const QString& sinConfirmacion) {
        ejecutar(QStringLiteral("INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Para, Asunto, mensaje) "
                                "VALUES ('FC', 0, %1, 'ventas@tienda.test', 'respaldo@tienda.test', 'Factura ', "
                                "'Gracias por su compra')")
                     .arg(sinConfirmacion));
    }
    // Creates the window at first use, so settings a test writes earlier are already in place.
    // Later calls return the same window until ventana is reset, which lets a test fill it before
    // the send and read it afterwards.
    FrmEnviar& v() {
        if (!ventana) ventana = std::make_unique<FrmEnviar>();
        return *ventana;
    }
    // Holds the arguments of VerificaeMail as variables because the call can change them. A test
    // reads them back afterwards: tc may return padded ("FC" becomes "FC  ") and porPantalla may
    // be turned off.
    struct Llamada {
        Llamada(QString c, QString t, bool pantalla = false, bool forzada = false, QString f = {})
            : cuenta(std::move(c)), tc(std::move(t)), porPantalla(pantalla), forzar(forzada), fijo(std::move(f)) {}
        QString cuenta, tc;
        bool porPantalla, forzar;
        QString fijo;
    };
    void verifica(Llamada& l, const QString& id) {
        // A copy, so that the call works on its own variable and not on the caller's constant id.
        QString idc = id;
        v().VerificaeMail(l.cuenta, l.tc, idc, l.porPantalla, l.forzar, l.fijo);
    }
    // Files left under the send folders.
    QStringList archivosEnviados(const QString& filtro) const {
        // Walks the two folder levels below ENVIOS and returns bare file names, so files of
        // different sends end up in one list. A missing folder simply gives an empty list.
        QStringList r;
        QDir raiz(carpeta.filePath(QStringLiteral("tmp/E-MAILS/ENVIOS")));
        for (const QString& dia : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& hora : QDir(raiz.filePath(dia)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                for (const QString& n : QDir(raiz.filePath(dia + "/" + hora)).entryList({filtro}, QDir::Files))
                    r << n;
        return r;
    }
    // A print that writes the file it is asked for, recording each request.
    void impresorQueEscribe() {
        EmailAutomatico::EstablecerImpresor([this](const EmailAutomatico::PedidoImpresion& p) {
            pedidos.append(p);
            // A screen request gets no file. For the rest, the name of the form follows a PDF
            // heading, whatever the format asked for, so these files show that a print took place
            // but not what a real one contains.
            if (!p.pantalla) escribir(p.archivo, QStringLiteral("%PDF-1.4 ") + p.formulario);
            return ResultadoImpresion::Impreso;
        });
    }

    QByteArray temporal;
    QTemporaryDir plantillas;
    std::unique_ptr<FrmEnviar> ventana;
    QList<EmailAutomatico::PedidoImpresion> pedidos;
};

// A rule's subject longer than the box's typing limit (250) goes into the
// box whole, leaves whole and is logged as the header carried it.
TEST_F(EmailAutomaticoTest, ARulesSubjectOverTheBoxsLimitLeavesWholeAndIsLoggedAsItLeft) {
    ServidorSMTP servidor;
    cuenta(servidor);
    // The phrase has 50 characters, so six of them make 300: over the limit of 250 even before the
    // voucher and the account's name are added.
    const QString asunto = QStringLiteral("Factura de La Esquina con el detalle de su compra ").repeated(6);
    ejecutar(QStringLiteral("INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Para, Asunto, mensaje) "
                            "VALUES ('FC', 0, 1, 'ventas@tienda.test', 'respaldo@tienda.test', '%1', 'Gracias')")
                 .arg(asunto));
    ejecutar(QStringLiteral("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, fax) VALUES ('1130107', 'DISTRIBUIDORA DEL SUR S.A.', "
                            "'11 5555-0101')"));
    Llamada l{kCliente, QStringLiteral("FC")};
    verifica(l, kFactura);

    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    const QString descripcion =
        base->valor(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1130107'")).toString();
    // The whole subject is the rule's text, the padded type with the id in brackets, and the
    // account's description. AsuntoEnviado then gives it the form the header carries, which the
    // log must match too.
    const QString enviado = AsuntoEnviado(asunto + QStringLiteral("(FC   ") + kFactura + ") " + descripcion);
    // Guards the two comparisons below: if AsuntoEnviado itself cut the text, both could agree on
    // a shortened subject and the test would prove nothing.
    ASSERT_GT(enviado.size(), 300);
    EXPECT_EQ(recibidos[0]["subject"].toString(), enviado);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT Asunto FROM V_MA_EMAILMOV")).toString(), enviado);
}

TEST_F(EmailAutomaticoTest, AnInvoiceTakesNoRuleOfPurchaseInvoices) {
    // With this printer set, a print started by mistake would show up in pedidos and as a file.
    impresorQueEscribe();
    // The demo's rules list FCC, NCC, receipts and payments: none lists FC.
    Llamada l{kCliente, QStringLiteral("FC")};
    verifica(l, kFactura);
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_FALSE(v().Cargada());
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
    EXPECT_TRUE(archivosEnviados(QStringLiteral("*")).isEmpty());
    // The type comes back as it was given. Where a rule applies it returns padded to four
    // characters, so this also shows that the call stopped early.
    EXPECT_EQ(l.tc, QStringLiteral("FC"));
}

TEST_F(EmailAutomaticoTest, AnInvoicesRuleMailsItsPdfToTheAccountsAddresses) {
    ServidorSMTP servidor;
    cuenta(servidor);
    // The flag "1" makes the message leave without the window waiting for an answer, so verifica
    // returns once the send is over.
    reglaFactura(QStringLiteral("1"));
    ejecutar(QStringLiteral("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, fax) VALUES ('1130107', 'DISTRIBUIDORA DEL SUR S.A.', "
                            "'11 5555-0101')"));
    Llamada l{kCliente, QStringLiteral("FC")};
    verifica(l, kFactura);

    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    const QJsonObject m = recibidos[0];
    EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({"tesoreria@distsur.test"}));
    EXPECT_EQ(m["reply_to"].toString(), QStringLiteral("ventas@tienda.test"));
    const QString descripcion =
        base->valor(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1130107'")).toString();
    // The staging pads the type: the subject carries "FC  ".
    EXPECT_EQ(m["subject"].toString(), MotivoCorreo(QStringLiteral("Factura (FC   ") + kFactura + ") " + descripcion));
    EXPECT_TRUE(m["text"].toString().contains(QStringLiteral("Gracias por su compra")));
    const QJsonArray adjuntos = m["attachments"].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()["name"].toString(), QStringLiteral("1130107_FC1.PDF"));
    const QStringList pdfs = archivosEnviados(QStringLiteral("*.PDF"));
    ASSERT_EQ(pdfs, QStringList{QStringLiteral("1130107_FC1.PDF")});
    const QByteArray datos = QByteArray::fromBase64(adjuntos[0].toObject()["data"].toString().toLatin1());
    EXPECT_TRUE(datos.startsWith("%PDF"));
    const QString pdf = carpeta.filePath(QStringLiteral("enviado.pdf"));
    // Written outside the tmp folder, so archivosEnviados does not count it among the files the
    // send left.
    guardar(pdf, datos);
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("FACTURA DE PRUEBA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("COMPROBANTE ") + kFactura)) << texto.toStdString();
    // The HTML copy is gone; the PDF stays. One OK row; the window closed.
    EXPECT_TRUE(archivosEnviados(QStringLiteral("*.htm")).isEmpty());
    EXPECT_EQ(base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString(), QStringLiteral("OK"));
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 1);
    // Cargada is false once the window has closed, but the object still exists, so its boxes can
    // be read in the next check.
    EXPECT_FALSE(v().Cargada());
    // This is the fax value inserted into VT_CLIENTES at the top of the test.
    EXPECT_EQ(v().C().txtParaWhatsapp->text(), QStringLiteral("11 5555-0101"));
    EXPECT_EQ(l.tc, QStringLiteral("FC  "));
}

// XLS and RTF attachments: the voucher's rows as a workbook, its page as rich text, both opened back.
TEST_F(EmailAutomaticoTest, XlsAndRtfAttachmentsOpenBack) {
    reglaFactura(QStringLiteral("1"));
    for (const char* formato : {"xls", "RTF"}) {
        SCOPED_TRACE(formato);
        // Each pass has its own server, so exactly one message is expected both times. The account
        // is then pointed at the new port.
        ServidorSMTP servidor;
        cuenta(servidor);
        // Drops the window of the previous pass, so the second format starts from a new one and
        // not from boxes already filled.
        ventana.reset();
        clave(QStringLiteral("eMail_formatoadjunto"), QString::fromLatin1(formato));
        Llamada l{kCliente, QStringLiteral("FC")};
        verifica(l, kFactura);
        const QList<QJsonObject> recibidos = servidor.mensajes();
        ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
        const QJsonArray adjuntos = recibidos[0]["attachments"].toArray();
        ASSERT_EQ(adjuntos.size(), 1);
        const QString nombre = adjuntos[0].toObject()["name"].toString();
        const QString archivo = carpeta.filePath(nombre);
        guardar(archivo, QByteArray::fromBase64(adjuntos[0].toObject()["data"].toString().toLatin1()));
        if (QByteArray(formato) == "xls") {
            // An Excel 2007 workbook, named as one, holding what the layout prints and nothing else.
            EXPECT_EQ(nombre, QStringLiteral("1130107_FC1.xlsx"));
            const QHash<QString, QString> celdas = prueba::CeldasXlsx(archivo);
            EXPECT_TRUE(celdas.value("A1").startsWith(QStringLiteral("FACTURA DE PRUEBA")))
                << QStringList(celdas.values()).join("|").toStdString();
            EXPECT_EQ(celdas.value("A2"), QStringLiteral("COMPROBANTE ") + kFactura);
            // Apart from the heading in A1, each filled cell must be the voucher line. The line
            // may repeat, since the layout joins two sources and prints once per row, but a column
            // title or a raw field value would fail here.
            for (auto it = celdas.cbegin(); it != celdas.cend(); ++it) {
                if (it.key() == QStringLiteral("A1")) continue;
                EXPECT_EQ(it.value(), QStringLiteral("COMPROBANTE ") + kFactura) << it.key().toStdString();
            }
        } else {
            EXPECT_EQ(nombre, QStringLiteral("1130107_FC1.RTF"));
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString rtf = QString::fromLatin1(f.readAll());
            EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
            const QString texto = TextoPlanoRtf(rtf);
            EXPECT_TRUE(texto.contains(QStringLiteral("FACTURA DE PRUEBA"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("COMPROBANTE ") + kFactura)) << texto.toStdString();
        }
        // The log grows by one row per pass, so the newest has to be picked; without the
        // descending order the second pass could read the first one's status.
        EXPECT_EQ(base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV ORDER BY IdEmailMov DESC")).toString(),
                  QStringLiteral("OK"));
    }
}

TEST_F(EmailAutomaticoTest, AReceiptsRuleAttachesTheReceipt) {
    ServidorSMTP servidor;
    cuenta(servidor);
    // No rule is inserted here: the demo data already has one for receipts, which supplies the
    // reply address and the text checked below.
    Llamada l{kCliente, QStringLiteral("CB")};
    verifica(l, QString::fromLatin1(DatosDemoRecibos::kCobranza));
    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    const QJsonObject m = recibidos[0];
    EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({"tesoreria@distsur.test"}));
    EXPECT_EQ(m["reply_to"].toString(), QStringLiteral("cobranzas@demo.test"));
    EXPECT_TRUE(m["text"].toString().contains(QStringLiteral("Adjuntamos el recibo de su pago.")));
    const QJsonArray adjuntos = m["attachments"].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()["name"].toString(), QStringLiteral("1130107_CB1.PDF"));
    const QString pdf = carpeta.filePath(QStringLiteral("recibo.pdf"));
    guardar(pdf, QByteArray::fromBase64(adjuntos[0].toObject()["data"].toString().toLatin1()));
    const QString texto = textoPdf(pdf);
    for (const char* esperado : {"RECIBO DE COBRANZA", "DISTRIBUIDORA DEL SUR S.A.", "Son: Doscientos Mil Pesos"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(EmailAutomaticoTest, APaymentOrderCarriesItsCertificatesNamedAfterTheirTypes) {
    QString cuentaPago = kProveedor, tc = QStringLiteral("OPG");
    // Called without a window or a mail server. The account and type are passed as variables
    // because the function can change them.
    const EmailAutomatico::Adjuntos a =
        EmailAutomatico::GenerarAdjuntos(cuentaPago, tc, QString::fromLatin1(DatosDemoRecibos::kOrdenDePago), false);
    ASSERT_TRUE(a.seguir) << dialogos->textosMostrados().join("|").toStdString();
    // The attachments come as full paths separated by semicolons, the order first and its
    // certificates after it.
    const QStringList lista = a.lista.split(';');
    QStringList nombres;
    for (const QString& r : lista) nombres << QFileInfo(r).fileName();
    // The demo order withheld income tax and VAT, no gross-income tax.
    EXPECT_EQ(nombres, QStringList({"2110101_OPG1.PDF", "2110101_GAN1.PDF", "2110101_IVA1.PDF"}));
    EXPECT_EQ(tc, QStringLiteral("OPG"));
    // Stops here if a document is missing, because the next checks index the list directly.
    ASSERT_EQ(lista.size(), 3);
    EXPECT_TRUE(textoPdf(lista[0]).contains(QStringLiteral("ORDEN DE PAGO")));
    EXPECT_TRUE(textoPdf(lista[1]).contains(QStringLiteral("CERTIFICADO RETIGAN")));
    EXPECT_TRUE(textoPdf(lista[2]).contains(QStringLiteral("CERTIFICADO RETIVA")));
    EXPECT_TRUE(dialogos->textosMostrados().isEmpty()) << dialogos->textosMostrados().join("|").toStdString();
    // One HTML copy for all the documents: the one the e-mail deletes.
    EXPECT_EQ(archivosEnviados(QStringLiteral("*.htm")), QStringList{QStringLiteral("2110101_OPG.htm")});
    EXPECT_EQ(QFileInfo(a.copiaHtml).fileName(), QStringLiteral("2110101_OPG.htm"));

    // Without withholdings: the order alone.
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_Ret_Perc = 0, LIVA_Ret_Ganancias = NULL"));
    const EmailAutomatico::Adjuntos solo =
        EmailAutomatico::GenerarAdjuntos(cuentaPago, tc, QString::fromLatin1(DatosDemoRecibos::kOrdenDePago), false);
    // The list can be used as a single path because one document brings no separator.
    EXPECT_EQ(QFileInfo(solo.lista).fileName(), QStringLiteral("2110101_OPG1.PDF"));
}

// A print that wrote nothing says so; one that failed has said why (as the
// voucher print does), and that one message is all: the attachment is not
// tried after its HTML copy failed, nor the failure said a second time.
TEST_F(EmailAutomaticoTest, APrintThatWroteNothingStopsAndSendsNothing) {
    ServidorSMTP servidor;
    cuenta(servidor);
    reglaFactura(QStringLiteral("1"));
    const QString fallo = QStringLiteral("No se encuentra el reporte FC-B: falta su plantilla.");
    // The first pass claims success without writing a file, the second reports a failure. Both
    // must end with one message, no mail and no log row, but they stop at different points, as the
    // number of print requests shows.
    for (ResultadoImpresion resultado : {ResultadoImpresion::Impreso, ResultadoImpresion::Fallido}) {
        pedidos.clear();
        EmailAutomatico::EstablecerImpresor([&, resultado](const EmailAutomatico::PedidoImpresion& p) {
            pedidos.append(p);
            // Plays the part of a print that explains its own failure, so the text the user sees
            // comes from here.
            if (resultado == ResultadoImpresion::Fallido) Dialogos().MsgBox(fallo, vb::vbCritical, QStringLiteral("Reporte"));
            return resultado;
        });
        // The dialogs of both passes pile up in one list, so each pass counts from where it
        // starts.
        const qsizetype antes = dialogos->textosMostrados().size();
        Llamada l{kCliente, QStringLiteral("FC")};
        verifica(l, kFactura);
        ASSERT_EQ(dialogos->textosMostrados().size(), antes + 1);
        if (resultado == ResultadoImpresion::Impreso) {
            EXPECT_TRUE(dialogos->textosMostrados().last().startsWith(QStringLiteral("No se pudo generar el archivo del comprobante:\r\n")))
                << dialogos->textosMostrados().last().toStdString();
            EXPECT_TRUE(dialogos->textosMostrados().last().endsWith(QStringLiteral("1130107_FC1.PDF")));
            // The HTML copy is requested first and its missing file goes unnoticed; the attachment
            // is requested next, and its absence produces the message naming 1130107_FC1.PDF.
            EXPECT_EQ(pedidos.size(), 2);
        } else {
            EXPECT_EQ(dialogos->textosMostrados().last(), fallo);
            // The failed HTML copy ends the work, so the attachment is not requested.
            EXPECT_EQ(pedidos.size(), 1);
        }
        EXPECT_TRUE(servidor.mensajes().isEmpty());
        EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
        EXPECT_TRUE(v().C().txtAttach->text().isEmpty());
        EXPECT_TRUE(archivosEnviados(QStringLiteral("*")).isEmpty());
    }
}

// The voucher's e-mail on a database another program takes just as a
// layout's lookup is sent (the invoice's electronic mark; a payment
// certificate's, which the e-mail itself asks for): one message naming the
// lock, nothing mailed, no file left in the send folder, no log row. Once
// the database is free the same e-mail goes with its files.
TEST_F(EmailAutomaticoTest, AHeldLayoutLookupStopsTheEmailWithOneMessage) {
    ServidorSMTP servidor;
    cuenta(servidor);
    reglaFactura(QStringLiteral("1"));
    ejecutar(QStringLiteral("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, fax) VALUES ('1130107', 'DISTRIBUIDORA DEL SUR S.A.', "
                            "'11 5555-0101')"));
    const QString lock = QStringLiteral(
        "Se superó el tiempo de espera de la solicitud de bloqueo: la base de datos está en uso por otra conexión.");
    const QString orden = QString::fromLatin1(DatosDemoRecibos::kOrdenDePago);
    struct Caso {
        const char* nombre;
        QString cuenta, tc, id;
        const char* lectura;
        QString dicho;
        QStringList adjuntos;
    };
    // The first case stops at the invoice's own lookup. The second stops at one with an empty
    // type, so its message gives the number without a type. The last column lists the attachments
    // expected once the database is free.
    const QList<Caso> casos = {
        {"the invoice's electronic mark", kCliente, "FC", kFactura, "select * from V_MV_CPTE_ELECTRONICOS WHERE TC='FC'",
         "No se pudo leer si el comprobante FC " + kFactura + " es electrónico: " + lock, {"1130107_FC1.PDF"}},
        {"a certificate's electronic mark", kProveedor, "OPG", orden, "select * from V_MV_CPTE_ELECTRONICOS WHERE TC=''",
         "No se pudo leer si el comprobante " + orden + " es electrónico: " + lock,
         {"2110101_OPG1.PDF", "2110101_GAN1.PDF", "2110101_IVA1.PDF"}},
    };
    // Collects just the message boxes, not other kinds of dialog. An empty result means none was
    // shown, and two boxes would appear with a separator and fail the exact comparison.
    auto cajas = [this] {
        QStringList r;
        for (const auto& m : dialogos->mensajes)
            if (m.tipo == QLatin1String("MsgBox")) r << m.texto;
        return r.join(QStringLiteral("\n---\n")).toStdString();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Opens the same database file as a second user. A new one is made for each case, tied to
        // the statement on which it takes the database.
        prueba::TomaAlLeer otro(base->ruta(), QString::fromLatin1(c.lectura));
        ASSERT_TRUE(otro.abierta);
        dialogos->mensajes.clear();
        // The first case leaves a delivered message and its PDF behind, so the second compares
        // with these starting values and not with zero.
        const qsizetype enviados = servidor.mensajes().size();
        const QStringList archivos = archivosEnviados(QStringLiteral("*"));
        // Armed last, after the test's own preparations, so that the lookup made by the e-mail is
        // what sets it off.
        otro.Armar();
        Llamada l{c.cuenta, c.tc};
        verifica(l, c.id);
        // Confirms that the lock was really taken; otherwise the checks below would say nothing
        // about a busy database.
        ASSERT_TRUE(otro.Tomo()) << "the other program never took the database";
        EXPECT_EQ(cajas(), (c.dicho + QStringLiteral("\r\nNo se imprimió ni se envió el comprobante.")).toStdString());
        EXPECT_EQ(servidor.mensajes().size(), enviados);
        EXPECT_EQ(archivosEnviados(QStringLiteral("*")), archivos);
        EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);

        otro.Soltar();
        dialogos->mensajes.clear();
        // A new set of arguments, because the stopped call may have changed the first one.
        Llamada otra{c.cuenta, c.tc};
        verifica(otra, c.id);
        EXPECT_EQ(cajas(), "");
        const QList<QJsonObject> recibidos = servidor.mensajes();
        ASSERT_EQ(recibidos.size(), enviados + 1);
        QStringList nombres;
        for (const auto& a : recibidos.last()["attachments"].toArray()) nombres << a.toObject()["name"].toString();
        EXPECT_EQ(nombres, c.adjuntos);
        // The successful retry writes a log row. It is removed so that the next case can again
        // expect none after its stopped attempt.
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
    }
}

// A rule without SinConfirmacion shows the filled window; a fixed list replaces the
// account's addresses; leaving sends nothing and the HTML copy goes.
TEST_F(EmailAutomaticoTest, WithoutConfirmationFlagTheWindowShowsFilled) {
    impresorQueEscribe();
    reglaFactura(QStringLiteral("NULL"));
    bool mostrada = false;
    QString para, de, adjunto, mensaje;
    // Looks at the window once it shows, then leaves it.
    QTimer espera;
    // The window is modal, so verifica does not return while it is open. The timer runs inside the
    // window's own event loop and is the one place where the test can read the boxes and close it.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (!v().isVisible()) return;
        // Stopped before anything else, so the window is read and left once.
        espera.stop();
        // Records whether the window is modal, so the later check fails both when it never
        // appeared and when it appeared without blocking.
        mostrada = v().isModal();
        para = v().C().TxtFields[1]->text();
        de = v().C().TxtFields[0]->text();
        adjunto = v().C().txtAttach->text();
        mensaje = v().TextoMensaje();
        // Leaving ends the modal wait, and with it the verifica call below.
        v().cmdExit_Click();
    });
    // Started before the call because the call blocks. With an interval of zero it fires as soon
    // as events are processed, and does nothing until the window is visible.
    espera.start(0);
    Llamada l{kCliente, QStringLiteral("FC"), false, false, QStringLiteral("fijo@cliente.test")};
    verifica(l, kFactura);
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(para, QStringLiteral("fijo@cliente.test"));
    EXPECT_EQ(de, QStringLiteral("ventas@tienda.test"));
    EXPECT_TRUE(adjunto.endsWith(QStringLiteral("/1130107_FC1.PDF"))) << adjunto.toStdString();
    EXPECT_EQ(mensaje, QStringLiteral("Gracias por su compra"));
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
    EXPECT_TRUE(archivosEnviados(QStringLiteral("*.htm")).isEmpty());
    // Leaving without sending removes the HTML copy but keeps the PDF that was made for the
    // attachment.
    EXPECT_EQ(archivosEnviados(QStringLiteral("*.PDF")), QStringList{QStringLiteral("1130107_FC1.PDF")});
    // Each document: its HTML copy, then the attachment.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].formato, clsReporte::kFormatoHTML);
    EXPECT_EQ(pedidos[1].formato, clsReporte::kFormatoPDF);
    EXPECT_EQ(pedidos[1].archivoReporte, QStringLiteral("Todos"));
}

TEST_F(EmailAutomaticoTest, ScreenOutputShowsEachDocumentOnceAndMailsNothing) {
    impresorQueEscribe();
    Llamada l{kProveedor, QStringLiteral("OPG"), true};
    verifica(l, QString::fromLatin1(DatosDemoRecibos::kOrdenDePago));
    QStringList formularios;
    for (const auto& p : pedidos) {
        EXPECT_TRUE(p.pantalla);
        formularios << p.formulario;
    }
    // Three requests for three documents: on screen there is no HTML copy, which would have
    // doubled them to six. There is no RETIBR because the demo order withheld no gross-income tax.
    EXPECT_EQ(formularios, QStringList({"LiqOPG", "RETIGAN", "RETIVA"}));
    EXPECT_TRUE(archivosEnviados(QStringLiteral("*")).isEmpty());
    // The recipient stays empty, so screen output does not fill in the e-mail either.
    EXPECT_TRUE(v().C().TxtFields[1]->text().isEmpty());
    EXPECT_EQ(base->contar(QStringLiteral("V_MA_EMAILMOV")), 0);
}

// "ENVIO AUTOMATICO" ticked at the last send: no rule needed, what the window holds stays.
TEST_F(EmailAutomaticoTest, ForcedModeKeepsTheWindowsTextsAndSendsAtOnce) {
    ServidorSMTP servidor;
    cuenta(servidor);
    impresorQueEscribe();
    FrmEnviar::gEnvioAutomatico = 1;
    clave(QStringLiteral("email_de"), QStringLiteral("ventas@tienda.test"));
    // Typed before the call. The message must go to this address and not to the one stored for the
    // account.
    v().C().TxtFields[1]->setText(QStringLiteral("elegido@cliente.test"));
    // Asks for screen output and forced sending at once. Forcing wins: porPantalla comes back
    // false and the message is sent.
    Llamada l{kCliente, QStringLiteral("FC"), true, true};
    verifica(l, kFactura);
    EXPECT_FALSE(l.porPantalla);
    const QList<QJsonObject> recibidos = servidor.mensajes();
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    EXPECT_EQ(recibidos[0]["rcpt_tos"].toArray(), QJsonArray({"elegido@cliente.test"}));
    const QString descripcion =
        base->valor(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1130107'")).toString();
    // With no rule there is no subject text before the voucher, and the id is not in brackets as
    // it is when a rule applies.
    EXPECT_EQ(recibidos[0]["subject"].toString(), MotivoCorreo(QStringLiteral("FC   ") + kFactura + " " + descripcion));
    EXPECT_EQ(recibidos[0]["attachments"].toArray().size(), 1);
}

// The files of one voucher by type, account and attachment format.
TEST_F(EmailAutomaticoTest, AttachmentNamesFollowTypeAccountAndFormat) {
    impresorQueEscribe();
    struct Caso {
        const char* tc;
        const char* cuenta;
        const char* formato;  // eMail_formatoadjunto
        const char* lista;    // file names; nullptr: stopped with `aviso`
        const char* aviso;
        int impresiones;
    };
    // Two prints mean the HTML copy and the attachment. The extension keeps the case of the
    // setting, except for workbooks, and an empty setting gives PDF. For @CJA the work may go on
    // but nothing is printed and the list is empty, which differs from the null list of a stopped
    // case.
    const Caso casos[] = {
        {"FC", "1130107", "", "1130107_FC1.PDF", nullptr, 2},
        {"FC", "1130107", "pdf", "1130107_FC1.pdf", nullptr, 2},
        {"FC", "1130107", "html", "1130107_FC1.html", nullptr, 2},
        // A workbook is named .xlsx, whatever the case of the setting (the budget export names it alike).
        {"FC", "1130107", "XLS", "1130107_FC1.xlsx", nullptr, 2},
        {"FC", "1130107", "xls", "1130107_FC1.xlsx", nullptr, 2},
        {"FC", "1130107", "rtf", "1130107_FC1.rtf", nullptr, 2},
        // A blank account takes the voucher id.
        {"FC", "  ", "PDF", "000100000801B_FC1.PDF", nullptr, 2},
        {"@CJA", "1130107", "PDF", "", nullptr, 0},
        {"FC", "1130107", "DOC", nullptr, "El formato de adjunto \"DOC\" no es válido.", 0},
        {"FC", "../fuera", "PDF", nullptr, "La cuenta \"../fuera\" o el tipo \"FC\" no pueden dar nombre a un archivo.", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc + std::string(" ") + c.cuenta + " " + c.formato);
        // Stored on every pass, the empty value included, so a case does not inherit the format of
        // the one before.
        clave(QStringLiteral("eMail_formatoadjunto"), QString::fromLatin1(c.formato));
        pedidos.clear();
        const qsizetype antes = dialogos->textosMostrados().size();
        QString cuentaVoucher = QString::fromLatin1(c.cuenta), tc = QString::fromLatin1(c.tc);
        const EmailAutomatico::Adjuntos a = EmailAutomatico::GenerarAdjuntos(cuentaVoucher, tc, kFactura, false);
        // A wrong format or an account with a path in it is refused before printing, which is why
        // those cases expect a message and no print requests.
        EXPECT_EQ(a.seguir, c.lista != nullptr);
        if (c.lista) {
            EXPECT_EQ(QFileInfo(a.lista).fileName(), QString::fromLatin1(c.lista));
            EXPECT_EQ(dialogos->textosMostrados().size(), antes);
        } else {
            ASSERT_EQ(dialogos->textosMostrados().size(), antes + 1);
            EXPECT_EQ(dialogos->textosMostrados().last(), QString::fromUtf8(c.aviso));
        }
        EXPECT_EQ(pedidos.size(), c.impresiones);
    }
}

// A budget's type comes back padded from the staging; its link is still renewed.
TEST_F(EmailAutomaticoTest, ABudgetKeepsItsLinkThoughItsTypeIsPadded) {
    impresorQueEscribe();
    escribirIni("[CierreCaja]\r\nHostWebPresupuestos=presupuestos.test\r\n");
    // The link needs both this setting and the host from the ini file, which appears at the start
    // of the address checked below.
    clave(QStringLiteral("GeneralinkPrespuesto"), QStringLiteral("SI"));
    ejecutar(QStringLiteral("INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Para, Asunto, mensaje) "
                            "VALUES ('PR', 0, NULL, 'ventas@tienda.test', 'cliente@x.test', 'Presupuesto ', 'Le enviamos')"));
    QString mensaje;
    QTimer espera;
    // The rule has no SinConfirmacion, so the window opens and blocks. The text is read from
    // inside its event loop, then the window is left so that the call can return.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (!v().isVisible()) return;
        espera.stop();
        mensaje = v().TextoMensaje();
        v().cmdExit_Click();
    });
    espera.start(0);
    Llamada l{QStringLiteral("1130102"), QStringLiteral("PR")};
    verifica(l, QString::fromLatin1(DatosDemoImpresion::kPresupuestoDolares));
    // Padded to four characters, so a plain comparison with "PR" would no longer match; the link
    // found in the text shows that the budget was still recognised.
    EXPECT_EQ(l.tc, QStringLiteral("PR  "));
    // The rule's text comes first and ends its line, and the link and its legend are added to it
    // without replacing it.
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("Le enviamos\r\n"))) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains(QStringLiteral("https://presupuestos.test/ac/budget_file?id="))) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains(kLeyendaPresupuesto)) << mensaje.toStdString();
}

}  // namespace
