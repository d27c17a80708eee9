// The Outlook road: the companion program replaced by stand-in scripts.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "AvisoTemporal.h"
#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "FrmMsgBox.h"
#include "Outlook.h"
#include "ProgramadorEsperas.h"
#include "ServidorFTP.h"

namespace {

// Runs a send from the real window against a shell script put where the companion program is
// expected. What the script received is read from files beside it, the log and leftover bodies
// from a private TEMP, and the outcome from the database.
class OutlookTest : public prueba::EnvioBase {
protected:
    void SetUp() override {
        prueba::EnvioBase::SetUp();
        temporal = qgetenv("TEMP");
        // Logs and message bodies are written under TEMP, so a folder of its own lets each test
        // count exactly the files its send left behind.
        qputenv("TEMP", carpetaTemporal.path().toUtf8());
        clave(QStringLiteral("eMail_Outlook"), QStringLiteral("si"));
        // Starts without a companion, which the missing-program test relies on.
        QFile::remove(Outlook::RutaPrograma());
    }
    void TearDown() override {
        // The limit outlives the window that used it; a leftover 300 ms could cut short the
        // scripts of later tests.
        Outlook::EstablecerLimiteEspera(0);
        ventana.reset();
        QFile::remove(Outlook::RutaPrograma());
        qputenv("TEMP", temporal);
        prueba::EnvioBase::TearDown();
    }
    // Creates the window on first use, once TEMP and the settings are in place. After
    // ventana.reset() the next call builds a fresh one.
    FrmEnviar& v() {
        if (!ventana) ventana = std::make_unique<FrmEnviar>();
        return *ventana;
    }
    // The stand-in: keeps its arguments and the body it was given beside itself, then runs `cola`.
    void programa(const QByteArray& cola) {
        const QString ruta = Outlook::RutaPrograma();
        QDir().mkpath(QFileInfo(ruta).path());
        // Arguments are saved one per line before the loop, because `shift` uses them up; `cola`
        // must therefore read argumentos.txt instead of "$@", and can use `$d` for the script's
        // folder. The body is copied because the send removes its own file afterwards.
        prueba::EscribirArchivo(ruta, "#!/bin/sh\n"
                                      "d=\"$(dirname \"$0\")\"\n"
                                      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/argumentos.txt\"\n"
                                      "while [ $# -gt 0 ]; do [ \"$1\" = --body-file ] && cp \"$2\" \"$d/cuerpo.html\"; shift; done\n" +
                                          cola);
        // Without the execute bit the script could not be started as a program.
        QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::ExeOwner);
    }
    // Gives an empty string when the file cannot be opened, which is how a test sees that the
    // companion never ran.
    QString leer(const QString& nombre) {
        QFile f(QFileInfo(Outlook::RutaPrograma()).path() + QLatin1Char('/') + nombre);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The attempt log of the send; empty when none was written.
    QString registro() {
        const QStringList logs =
            QDir(carpetaTemporal.path()).entryList({QStringLiteral("vexakel_outlook_send_*.log")}, QDir::Files);
        // More than one log also gives an empty text, so a check on the content proves at the same
        // time that there was a single log.
        if (logs.size() != 1) return {};
        QFile f(carpetaTemporal.filePath(logs[0]));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList cuerpos() {
        return QDir(carpetaTemporal.path()).entryList({QStringLiteral("vexakel_mail_body_*")}, QDir::Files);
    }
    // The subject carries quotes to exercise argument quoting, and the body a known class and an
    // unfinished &nbsp to exercise the rewriting of the HTML.
    void completar(const QString& adjuntos) {
        v().C().TxtFields[0]->setText(QStringLiteral("ventas@tienda.test"));
        v().C().TxtFields[1]->setText(QStringLiteral("a@x.test"));
        v().C().TxtFields[2]->setText(QStringLiteral("FACTURA \"N\" 12"));
        v().setTextoMensaje(QStringLiteral("<html><body><td class=TableRowPar>1&nbsp</td></body></html>"));
        v().C().txtAttach->setText(adjuntos);
    }
    // Joins the status of every row in insertion order, so comparing with plain "OK" also proves
    // that just one row was written.
    QString estados() {
        QStringList r;
        QSqlQuery q(base->cn().BaseDatos());
        q.exec(QStringLiteral("SELECT status FROM V_MA_EMAILMOV ORDER BY rowid"));
        while (q.next()) r.append(q.value(0).toString());
        return r.join(QStringLiteral("|"));
    }
    std::unique_ptr<FrmEnviar> ventana;
    QTemporaryDir carpetaTemporal;
    QByteArray temporal;
};

TEST_F(OutlookTest, ASentMessageIsLoggedOnceWithItsStylesInlineAndOnlyRealAttachments) {
    programa("echo listo\nexit 0\n");
    const QString hoja = carpeta.filePath(QStringLiteral("Style.css"));
    prueba::EscribirArchivo(hoja, ".x { color: red }");
    const QString pdf = carpeta.filePath(QStringLiteral("factura.pdf"));
    prueba::EscribirArchivo(pdf, "%PDF");
    const QString pagina = carpeta.filePath(QStringLiteral("pagina.htm"));
    prueba::EscribirArchivo(pagina, "<html></html>");
    // The page and the style sheet are listed along with the PDF, but only the PDF may arrive as
    // an attachment; the sheet ends up inside the body.
    completar(pagina + ";" + hoja + ";" + pdf);
    v().pSilencioso = true;
    v().cmdSend_Click();

    EXPECT_EQ(leer(QStringLiteral("argumentos.txt")).split(QLatin1Char('\n')).mid(0, 4),
              QStringList({"--to", "a@x.test", "--subject", "Factura \"n\" 12"}));
    const QStringList args = leer(QStringLiteral("argumentos.txt")).split(QLatin1Char('\n'));
    // Index 10 is the last one read, and the newline after the last argument leaves one more empty
    // element, hence at least 12.
    ASSERT_GE(args.size(), 12);
    EXPECT_EQ(args[6], QStringLiteral("--html"));
    // A copy of the bytes checked, under the file's own name, never the file itself.
    EXPECT_EQ(args[9], QStringLiteral("--attach"));
    EXPECT_EQ(QFileInfo(args[10]).fileName(), QStringLiteral("factura.pdf"));
    EXPECT_NE(args[10], pdf);
    const QString cuerpo = leer(QStringLiteral("cuerpo.html"));
    // The body had no head, so one is added before <body> to hold the sheet.
    EXPECT_TRUE(cuerpo.contains(QStringLiteral("<head><style type=\"text/css\">\r\n.x { color: red }\r\n</style></head><body>")));
    EXPECT_TRUE(cuerpo.contains(QStringLiteral("<td style=\"background:#E6E6E6;")));
    EXPECT_TRUE(cuerpo.contains(QStringLiteral("1&nbsp;</td>")));

    EXPECT_EQ(estados(), QStringLiteral("OK"));
    const QString log = registro();
    // In the logged command line a quote inside an argument is doubled: "n" becomes ""n"".
    EXPECT_TRUE(log.contains(QStringLiteral(" | CMD=\"") + Outlook::RutaPrograma() +
                             QStringLiteral("\"  --to \"a@x.test\" --subject \"Factura \"\"n\"\" 12\"")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" | ExitCode=0\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral(" | STDOUT:\r\nlisto\r\n")));
    EXPECT_TRUE(log.endsWith(QStringLiteral(" | OK - enviado.\r\n")));
    EXPECT_TRUE(cuerpos().isEmpty());
    EXPECT_TRUE(v().pSalir);
}

// The companion reads its files after it starts: one emptied or removed by
// then still goes as it was checked, and the style sheet inlined is the one
// checked. An attachment already empty when the send starts is refused.
TEST_F(OutlookTest, TheCompanionGetsTheBytesThatWereChecked) {
    const QString pdf = carpeta.filePath(QStringLiteral("cierre.pdf"));
    const QString hoja = carpeta.filePath(QStringLiteral("Style.css"));
    // Far longer than the 100 bytes the "cut" case leaves, so a shortened copy cannot pass for the
    // whole file.
    const QByteArray bytes = "%PDF-1.4\n" + prueba::Bytes(20000);
    struct Caso {
        const char* nombre;
        QByteArray accion;  // what happens to the originals once the companion runs
    };
    for (const Caso& caso : {Caso{"emptied", ": > \"$PDF\"; : > \"$CSS\""}, Caso{"cut", "truncate -s 100 \"$PDF\"; rm \"$CSS\""},
                             Caso{"removed", "rm \"$PDF\" \"$CSS\""}}) {
        SCOPED_TRACE(caso.nombre);
        // Rows and window are cleared on each turn, so the single "OK" below belongs to this send.
        // The originals are written again because the previous turn damaged them.
        ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        ventana.reset();
        prueba::EscribirArchivo(pdf, bytes);
        prueba::EscribirArchivo(hoja, ".x { color: red }");
        // The script first damages the originals, then finds the line after --attach in the saved
        // arguments and copies that file. The copy therefore shows what a companion would read
        // after the damage.
        programa("PDF='" + pdf.toUtf8() + "'; CSS='" + hoja.toUtf8() + "'\n" + caso.accion +
                 "\ncp \"$(sed -n '/^--attach$/{n;p;}' \"$d/argumentos.txt\")\" \"$d/adjunto.bin\"\nexit 0\n");
        // A copy left by the previous turn would otherwise satisfy the comparison even if this one
        // made none.
        QFile::remove(QFileInfo(Outlook::RutaPrograma()).path() + QStringLiteral("/adjunto.bin"));
        completar(hoja + ";" + pdf);
        v().pSilencioso = true;
        v().cmdSend_Click();
        EXPECT_EQ(estados(), QStringLiteral("OK"));
        // Proves that the script really changed the original; without it the next check would say
        // nothing.
        EXPECT_NE(prueba::LeerArchivo(pdf), bytes);
        EXPECT_EQ(prueba::LeerArchivo(QFileInfo(Outlook::RutaPrograma()).path() + QStringLiteral("/adjunto.bin")), bytes);
        EXPECT_TRUE(leer(QStringLiteral("cuerpo.html")).contains(QStringLiteral(".x { color: red }")));
    }

    ejecutar(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
    ventana.reset();
    programa("exit 0\n");
    // The earlier turns left this file behind, and it must be gone for its absence to show that
    // nothing ran.
    QFile::remove(QFileInfo(Outlook::RutaPrograma()).path() + QStringLiteral("/argumentos.txt"));
    prueba::EscribirArchivo(pdf, QByteArray());
    completar(pdf);
    v().cmdSend_Click();
    EXPECT_EQ(dialogos->textosMostrados().last(),
              "El archivo adjunto \"" + pdf + "\" está vacío: no se pudo escribir entero y no se envía. Vuelva a generarlo.");
    EXPECT_TRUE(leer(QStringLiteral("argumentos.txt")).isEmpty());  // the companion never ran
    EXPECT_EQ(estados(), QString());
}

TEST_F(OutlookTest, AFailingProgramLogsItsErrorAndOneFailedRow) {
    // Text on stderr together with exit code 1 lets the test follow both: the code goes into the
    // status row, the text into the log and the second notice.
    programa("echo 'Outlook no responde' >&2\nexit 1\n");
    completar({});
    v().MostrarAntes = true;
    v().cmdSend_Click();

    EXPECT_EQ(estados(), QStringLiteral("ERROR AL ENVIAR: EXE devolvió código 1"));
    const QString log = registro();
    EXPECT_TRUE(log.contains(QStringLiteral(" | ExitCode=1\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral(" | STDERR:\r\nOutlook no responde\r\n\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral(" | ERROR DK: -2147221501 - EXE devolvió código 1\r\nLog: ")));
    EXPECT_FALSE(log.contains(QStringLiteral("OK - enviado.")));
    EXPECT_TRUE(cuerpos().isEmpty());
    const QStringList avisos = dialogos->textosMostrados();
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_EQ(avisos[0], QStringLiteral("El envío del Email falló por las posibles razones:: \r\nEXE devolvió código 1"));
    EXPECT_TRUE(avisos[1].contains(QStringLiteral("EXE devolvió código 1\r\nLog: ")) &&
                avisos[1].endsWith(QStringLiteral("Outlook no responde")))
        << avisos[1].toStdString();
}

TEST_F(OutlookTest, AHangingProgramIsEndedAtTheLimitAndLoggedFailed) {
    constexpr int kColgadoMs = 30000;
    // `exec` replaces the shell with sleep, so ending the started process ends the sleep too
    // instead of leaving it behind as a child.
    programa(QStringLiteral("exec sleep %1\n").arg(kColgadoMs / 1000).toUtf8());
    // 300 ms against a 30 second sleep; the bound of 15 seconds below leaves room for a slow
    // machine while still telling the two apart.
    Outlook::EstablecerLimiteEspera(300);
    completar({});
    QElapsedTimer reloj;
    reloj.start();
    v().cmdSend_Click();
    // Ended at the limit, not when the program would have ended by itself.
    EXPECT_LT(reloj.elapsed(), kColgadoMs / 2);

    EXPECT_TRUE(estados().startsWith(QStringLiteral("ERROR AL ENVIAR: Timeout esperando envío por Outlook.")));
    const QString log = registro();
    EXPECT_TRUE(log.contains(QStringLiteral("TIMEOUT esperando EXE.")));
    EXPECT_FALSE(log.contains(QStringLiteral("OK - enviado.")));
    ASSERT_EQ(dialogos->textosMostrados().size(), 1);
    EXPECT_TRUE(dialogos->textosMostrados()[0].startsWith(QStringLiteral("Timeout esperando envío por Outlook.")));
    // The window stays open for another attempt.
    EXPECT_FALSE(v().pSalir);
}

// Linux has no companion program: the notice and a failed row, never an SMTP send.
TEST_F(OutlookTest, AMissingProgramIsNoticedAndLoggedFailed) {
    completar({});
    // The notice's wait goes to a manual scheduler, so its length is recorded in `espera` without
    // the test having to sit through it.
    ProgramadorEsperasManual esperas;
    QString aviso;
    qint64 espera = 0;
    prueba::ObservarAvisoTemporal(esperas, aviso, espera);
    v().cmdSend_Click();

    EXPECT_EQ(aviso, QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:\r\n") + Outlook::RutaPrograma() +
                         QStringLiteral("\r\nNECESARIO PARA EL ENVIO DE EMAIL POR OUTLOOK"));
    EXPECT_EQ(espera, 5000);
    // The row holds the same reason as the notice, but on one line and without the closing
    // sentence.
    EXPECT_EQ(estados(), QStringLiteral("ERROR AL ENVIAR: NO SE ENCUENTRA EL ARCHIVO:") + Outlook::RutaPrograma());
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_TRUE(cuerpos().isEmpty());
}

TEST(OutlookCuerpo, StylesAndSheetsAreInlinedAsTheCompanionNeeds) {
    QTemporaryDir d;
    const QString a = d.filePath(QStringLiteral("a.css")), b = d.filePath(QStringLiteral("b.css"));
    prueba::EscribirArchivo(a, "A{}");
    prueba::EscribirArchivo(b, "B{}");
    const QString falta = d.filePath(QStringLiteral("no.css"));
    struct Caso {
        QString html, lista, esperado;
    };
    // In the first case the missing sheet is skipped and only the first one found, B, is inlined,
    // not A; comma and semicolon both separate the list, and the closing head tag comes back in
    // lower case. Bare text is wrapped in a whole page, but stays untouched when no sheet exists.
    const QList<Caso> casos = {
        {"<HTML><HEAD></HEAD>x", falta + "," + b + ";" + a,
         "<HTML><HEAD><style type=\"text/css\">\r\nB{}\r\n</style>\r\n</head>x"},
        {"<html><body bgcolor=1>x", a, "<html><head><style type=\"text/css\">\r\nA{}\r\n</style></head><body bgcolor=1>x"},
        {"texto", a, "<html><head><style type=\"text/css\">A{}</style></head><body>texto</body></html>"},
        {"texto", falta, "texto"},
    };
    for (const Caso& c : casos) EXPECT_EQ(InlineCss(c.html, c.lista), c.esperado);

    // The attribute name matches in any case, but the quoted class and the unlisted TableRow2
    // below are left alone.
    EXPECT_EQ(ClassToStyle(QStringLiteral("<td CLASS=TableRowOtrosNegativo>")),
              QStringLiteral("<td style=\"background:#CCCCFF;font-size:11px;font-family:Verdana;color:#FF0000;font-weight:bold;\">"));
    EXPECT_EQ(ClassToStyle(QStringLiteral("<td class=\"TableRow\"><td class=TableRow2>")),
              QStringLiteral("<td class=\"TableRow\"><td class=TableRow2>"));
    // Each &nbsp lacking its semicolon gets one and is put in lower case, whether a space, a line
    // break or a tag follows.
    EXPECT_EQ(ClassToStyle(QStringLiteral("a&NBSP b&nbsp\r\nc&nbsp<")), QStringLiteral("a&nbsp; b&nbsp;\r\nc&nbsp;<"));
    EXPECT_EQ(QuoteArg(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(QuoteArg({}), QStringLiteral("\"\""));
    // Names are trimmed, and pages and style sheets are dropped whatever the case of the
    // extension; the rest are joined again with semicolons.
    EXPECT_EQ(AdjuntosOutlook(QStringLiteral(" p.HTM, s.css; f.pdf ;x.html;y.xls")), QStringLiteral("f.pdf;y.xls"));
}

}  // namespace
