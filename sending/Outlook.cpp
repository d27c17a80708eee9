/*
 * Sends the message of the send window by running an external program and waiting for it to end.
 * The attachments are read into memory, written out as copies in a temporary folder, and split by
 * extension: a style sheet goes into the HTML body, pages are left out and other files are passed
 * as attachments. The body travels in a temporary file and the steps are noted in a log file, both
 * named on the program's command line. The exit code decides whether the send is recorded as done
 * or failed. The copies and the body must outlive the program, so the wait comes before the
 * clean-up.
 */
#include "Outlook.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>

#include "ArchivoEntero.h"
#include "ArchivosEnvio.h"
#include "Dialogos.h"
#include "EnvioCorreo.h"
#include "ErrorInfo.h"
#include "FrmEnviar.h"
#include "FrmMsgBox.h"
#include "FuncionesVB.h"
#include "ModErrores.h"
#include "Rutas.h"
#include "clsFunciones.h"

namespace {

constexpr int kLimitePorDefecto = 60000;
constexpr int kIntervalo = 50;
// The subtraction turns an unsigned 32-bit code into the negative number a signed 32-bit value
// holds: 0x8004000A becomes -2147221494.
constexpr long kErrorDestinatario = static_cast<long>(0x8004000AL - 0x100000000L);
constexpr long kErrorCodigoSalida = static_cast<long>(0x80040003L - 0x100000000L);

// One value shared by the setter and the wait loop. It is a reference to a local static, so it is
// initialised at its first use and a change lasts for the rest of the run.
int& limite() {
    static int v = kLimitePorDefecto;
    return v;
}

const QString kEstilo = QStringLiteral("<style type=\"text/css\">");

// The items of a "," or ";" list, trimmed, empties left out.
QStringList itemsLista(const QString& lista) {
    QString t = lista;
    t.replace(QLatin1Char(','), QLatin1Char(';'));
    QStringList r;
    for (const QString& p : t.split(QLatin1Char(';')))
        if (!p.trimmed().isEmpty()) r.append(p.trimmed());
    return r;
}

}  // namespace

// Quotes inside the text are doubled and the whole is wrapped in quotes, so a"b becomes "a""b".
// The send uses this for the command line it logs; the process itself gets its arguments as a
// list.
QString QuoteArg(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// A file that cannot be opened gives empty text, the same as an empty file, so a caller cannot
// tell the two apart. A byte order mark left at the front is dropped, or it would end up inside
// the style element.
QString ReadUtf8(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString t = QString::fromUtf8(f.readAll());
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    return t;
}

// Puts the first listed style sheet that exists as a file into the page; the loop returns there,
// so later sheets are not used. With no such item the page comes back unchanged.
QString InlineCss(const QString& html, const QString& lista) {
    for (const QString& item : itemsLista(lista)) {
        if (!item.right(4).toLower().endsWith(QLatin1String(".css")) || !QFileInfo(item).isFile()) continue;
        const QString css = ReadUtf8(item);
        QString r = html;
        // The sheet goes in just before the closing head tag, after any styles the head already
        // has, so its rules win over theirs at equal specificity.
        if (r.contains(QLatin1String("</head>"), Qt::CaseInsensitive))
            return r.replace(QStringLiteral("</head>"),
                             kEstilo + QStringLiteral("\r\n") + css + QStringLiteral("\r\n</style>\r\n</head>"),
                             Qt::CaseInsensitive);
        // A page without a closing head tag gets a complete head in front of its body tag.
        if (r.contains(QLatin1String("<html"), Qt::CaseInsensitive))
            return r.replace(QStringLiteral("<body"),
                             QStringLiteral("<head>") + kEstilo + QStringLiteral("\r\n") + css +
                                 QStringLiteral("\r\n</style></head><body"),
                             Qt::CaseInsensitive);
        // Text with neither tag is taken as a fragment and wrapped in a whole page.
        return QStringLiteral("<html><head>") + kEstilo + css + QStringLiteral("</style></head><body>") + html +
               QStringLiteral("</body></html>");
    }
    return html;
}

// Replaces class attributes with inline styles, so the table colours and fonts do not depend on a
// style sheet. Only the unquoted form matches: class=TableRowPar becomes
// style="background:#E6E6E6;...", while class="TableRowPar" stays as it is. A class that is not in
// the table is also left for the style sheet.
QString ClassToStyle(const QString& html) {
    static const struct {
        const char* clase;
        const char* estilo;
    } pares[] = {
        {"TableTituloPrincipal", "background:#FF3300;font-size:12px;font-family:Verdana;color:#FFFFFF;font-weight:bold;"},
        {"TableTitulo", "background:#000066;font-size:11px;font-family:Verdana;color:#FFFFFF;font-weight:bold;"},
        {"TableCaption", "background:#3333FF;font-size:10px;font-family:Verdana;color:#FFFFFF;"},
        {"TableSubcaption", "background:#003366;font-size:12px;font-family:Verdana;color:#FFFFFF;font-weight:bold;"},
        {"TableRowTotal", "background:#CCCCFF;font-size:10px;font-family:Verdana;color:#000000;font-weight:bold;"},
        {"TableRowPar", "background:#E6E6E6;font-size:10px;font-family:Verdana;color:#000000;"},
        {"TableRowImpar", "background:#FFFFFF;font-size:10px;font-family:Verdana;color:#000000;"},
        {"TableRowOtrosNegativo", "background:#CCCCFF;font-size:11px;font-family:Verdana;color:#FF0000;font-weight:bold;"},
        {"TableRowOtros", "background:#CCCCFF;font-size:11px;font-family:Verdana;color:#000000;font-weight:bold;"},
        {"TableRowDetalle", "font-size:10px;font-family:Verdana;color:#000000;font-style:italic;"},
        {"TableRow", "background:#CCCCCC;font-size:10px;font-family:Verdana;color:#000000;"},
        {"TableCABDetalle", "font-size:10px;font-family:Verdana;color:#000000;font-weight:bold;"},
        {"TableCabeceraCaption", "font-size:11px;font-family:Arial;color:#000000;font-weight:bold;"},
        {"TableCabeceraValor", "font-size:10px;font-family:Arial;color:#000000;font-weight:bold;"},
    };
    QString r = html;
    for (const auto& p : pares) {
        // Only the whole class name: "TableRow" must not take the start of "TableRow2".
        const QRegularExpression clase(QStringLiteral("class=") + QLatin1String(p.clase) +
                                           QStringLiteral("(?![A-Za-z0-9_-])"),
                                       QRegularExpression::CaseInsensitiveOption);
        r.replace(clase, QStringLiteral("style=\"") + QLatin1String(p.estilo) + QLatin1Char('"'));
    }
    // These three lines close a non-breaking space written without its semicolon, when a blank, a
    // line break or a tag follows. One already closed has the semicolon in that place and does not
    // match.
    r.replace(QStringLiteral("&nbsp "), QStringLiteral("&nbsp; "), Qt::CaseInsensitive);
    r.replace(QStringLiteral("&nbsp\r\n"), QStringLiteral("&nbsp;\r\n"), Qt::CaseInsensitive);
    r.replace(QStringLiteral("&nbsp<"), QStringLiteral("&nbsp;<"), Qt::CaseInsensitive);
    return r;
}

// The extension is compared in lower case but the item is kept as written: "a.htm;b.PDF;c.css"
// gives "b.PDF". The result is empty when nothing is left to attach, and the caller then leaves
// out the attach option.
QString AdjuntosOutlook(const QString& lista) {
    QStringList r;
    for (const QString& item : itemsLista(lista)) {
        const QString minusculas = item.toLower();
        if (minusculas.endsWith(QLatin1String(".htm")) || minusculas.endsWith(QLatin1String(".html")) ||
            minusculas.endsWith(QLatin1String(".css")))
            continue;
        r.append(item);
    }
    return r.join(QLatin1Char(';'));
}

// Zero or a negative limit puts the default of 60000 ms back.
void Outlook::EstablecerLimiteEspera(int ms) { limite() = ms > 0 ? ms : kLimitePorDefecto; }
int Outlook::LimiteEspera() { return limite(); }
QString Outlook::RutaPrograma() { return clsFunciones::AgregarBarra(CarpetaDatos()) + QStringLiteral("dadazi.exe"); }

// Reads the attachments named in the window and passes their bytes to the other overload.
// LeerAdjuntos answers with the reason for a failure, and an empty reason means the list can be
// used. A failure returns false before anything is sent.
bool FrmEnviar::EnviarDesdeOutLook() {
    QList<AdjuntosEnteros::Adjunto> leidos;
    QStringList rutas;
    for (const QString& p : C().txtAttach->text().split(QLatin1Char(';')))
        if (!p.trimmed().isEmpty()) rutas << p.trimmed();
    if (const QString motivo = AdjuntosEnteros::LeerAdjuntos(rutas, &leidos); !motivo.isEmpty()) {
        if (!pSilencioso) Dialogos().MsgBox(motivo, vb::vbInformation, QStringLiteral("Aviso al operador"));
        return false;
    }
    return EnviarDesdeOutLook(leidos);
}

// The result does not say whether the message went out. It is true after a success and also after
// the failures reported here, and false only when the wait runs out; the outcome itself is passed
// on through the recording calls and the notices.
bool FrmEnviar::EnviarDesdeOutLook(const QList<AdjuntosEnteros::Adjunto>& leidos) {
    const QString programa = Outlook::RutaPrograma();
    QString sinCodigo;
    if (!QFileInfo(programa).isFile()) {
        // Logged when it ends, before the notice that waits its seconds.
        RegistrarEnvio(true, QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:") + programa, sinCodigo, false);
        if (!pSilencioso)
            MuestraMensajeTemporal(QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:\r\n") + programa +
                                       QStringLiteral("\r\nNECESARIO PARA EL ENVIO DE EMAIL POR OUTLOOK"),
                                   vb::vbCritical, QStringLiteral("AVISO AL OPERADOR"), 5);
        return true;
    }
    Controles& c = C();
    const QString para = DestinatariosPara().trimmed();
    const QString asunto = AsuntoEnviado(c.TxtFields[2]->text());
    const QString mensaje = TextoMensaje();

    // The companion reads its files after we hand them over: it gets copies
    // of the bytes that were checked, in a folder of this send, each under
    // its own name, so a file emptied or replaced meanwhile goes as checked.
    QTemporaryDir copias(ArchivosEnvio::GetWindowsTempFolder() + QStringLiteral("cierrecaja-outlook-XXXXXX"));
    // The copies are deleted with copias when this function returns, so no path may return while
    // the program could still be reading them.
    QStringList rutasCopias;
    for (qsizetype i = 0; i < leidos.size(); ++i) {
        // The numbered subfolder keeps two attachments of the same name apart: two files called
        // a.pdf become 0/a.pdf and 1/a.pdf, and neither has to be renamed.
        const QString ruta = copias.path() + QStringLiteral("/%1/").arg(i) + QFileInfo(leidos[i].ruta).fileName();
        QString causa;
        if (!copias.isValid() || !QDir().mkpath(QFileInfo(ruta).path()) ||
            !EscribirArchivoEntero(ruta, leidos[i].datos, &causa)) {
            const QString motivo = QStringLiteral("No se pudo preparar el adjunto \"%1\" para Outlook: %2")
                                       .arg(leidos[i].ruta, copias.isValid() ? causa : copias.errorString());
            RegistrarEnvio(true, motivo, sinCodigo, false);
            if (!pSilencioso) Dialogos().MsgBox(motivo, vb::vbCritical, QStringLiteral(" No se enviar el correo. "));
            return true;
        }
        rutasCopias << ruta;
    }
    const QString lista = rutasCopias.join(QLatin1Char(';'));

    // InlineCss reads the style sheet from the copies, so the list must be complete and the files
    // written by this point. A message without an html tag is wrapped first.
    QString cuerpo = mensaje.contains(QLatin1String("<html"), Qt::CaseInsensitive) ? mensaje : EnvuelveHTML(mensaje);
    cuerpo = ClassToStyle(InlineCss(cuerpo, lista));

    QString rutaLog, rutaCuerpo;
    // One place for the failures of the routine: logged, body removed, the error shown.
    auto fallar = [&](long numero, const QString& descripcion) {
        // An empty path means that file has not been named yet. The recipient check fails before
        // either path is set, so it writes no log and removes nothing. The lambda captures by
        // reference and therefore sees the paths assigned further down.
        if (!rutaLog.isEmpty())
            ArchivosEnvio::AppendLogFile(rutaLog, QStringLiteral("ERROR DK: ") + QString::number(numero) +
                                                      QStringLiteral(" - ") + descripcion);
        if (!rutaCuerpo.isEmpty()) QFile::remove(rutaCuerpo);
        if (!pSilencioso)
            ManejaError(ErrorInfo{numero, descripcion, QString(), QString()}, vb::vbOKOnly + vb::vbCritical,
                        QStringLiteral("EnviarDesdeOutLook"));
        return true;
    };
    if (para.isEmpty()) return fallar(kErrorDestinatario, QStringLiteral("Destinatario vacío (--to)."));

    rutaLog = ArchivosEnvio::TempFilePath(QStringLiteral("vexakel_outlook_send"), QStringLiteral("log"));
    // The page and its style sheets travel inside the body; other files stay attached.
    const QString adjuntos = AdjuntosOutlook(lista);
    rutaCuerpo = ArchivosEnvio::TempFilePath(QStringLiteral("vexakel_mail_body"), QStringLiteral("html"));
    if (!ArchivosEnvio::SaveUtf8(rutaCuerpo, cuerpo)) {
        const QString motivo = QStringLiteral("No se pudo escribir el cuerpo del mensaje en ") + rutaCuerpo;
        // Cleared so that fallar does not try to remove the body; the reason is built first
        // because it quotes the path.
        rutaCuerpo.clear();
        EnvioFallido(motivo);
        return fallar(-1, motivo);
    }
    ArchivosEnvio::AppendLogFile(rutaLog, QStringLiteral("INICIO - bodyFile=") + rutaCuerpo);

    QStringList argumentos = {QStringLiteral("--to"), para, QStringLiteral("--subject"), asunto,
                              QStringLiteral("--log-file"), rutaLog, QStringLiteral("--html"),
                              QStringLiteral("--body-file"), rutaCuerpo};
    // This text repeats the argument list for the log only, so an option added to one has to be
    // added to the other.
    QString linea = QuoteArg(programa) + QStringLiteral("  --to ") + QuoteArg(para) + QStringLiteral(" --subject ") +
                    QuoteArg(asunto) + QStringLiteral(" --log-file ") + QuoteArg(rutaLog) +
                    QStringLiteral(" --html --body-file ") + QuoteArg(rutaCuerpo);
    if (!adjuntos.isEmpty()) {
        argumentos << QStringLiteral("--attach") << adjuntos;
        linea += QStringLiteral(" --attach ") + QuoteArg(adjuntos);
    }
    ArchivosEnvio::AppendLogFile(rutaLog, QStringLiteral("CMD=") + linea);

    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    proceso.start();
    if (!proceso.waitForStarted()) {
        const QString motivo = QStringLiteral("No se pudo iniciar ") + programa + QStringLiteral(": ") + proceso.errorString();
        EnvioFallido(motivo);
        return fallar(-1, motivo);
    }
    QElapsedTimer reloj;
    reloj.start();
    QString salida, error;
    for (;;) {
        // Keeps the windows painting and answering during the wait. It also delivers user input,
        // so other handlers can run in the middle of a send.
        QApplication::processEvents();
        // The state is tested first because the events just handled may have seen the program end,
        // and waitForFinished returns false for a process that is no longer running. Otherwise the
        // wait lasts up to 50 ms per pass.
        if (proceso.state() == QProcess::NotRunning || proceso.waitForFinished(kIntervalo)) break;
        if (reloj.elapsed() > limite()) {
            ArchivosEnvio::AppendLogFile(rutaLog, QStringLiteral("TIMEOUT esperando EXE. Se intenta taskkill."));
            // Only the process this send started ends; other copies of the program are left alone.
            proceso.kill();
            proceso.waitForFinished(5000);
            const QString motivo =
                QStringLiteral("Timeout esperando envío por Outlook. Revisá Outlook (alertas / modal). Log: ") + rutaLog;
            // The body is removed after the kill and the wait of up to 5 seconds, since a running
            // program may still hold it open. The log stays, as the message points to it.
            QFile::remove(rutaCuerpo);
            RegistrarEnvio(true, motivo, sinCodigo, false);
            if (!pSilencioso) Dialogos().MsgBox(motivo, vb::vbCritical, QStringLiteral(" No se enviar el correo. "));
            return false;
        }
    }
    ArchivosEnvio::LeerSalidaProceso(proceso, salida, error);
    // A program that crashed has no meaningful exit code, so -1 stands in and the test below
    // counts it as a failure.
    const int codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    ArchivosEnvio::AppendLogFile(rutaLog, QStringLiteral("ExitCode=") + QString::number(codigo));
    if (!salida.isEmpty()) ArchivosEnvio::AppendLogFile(rutaLog, QStringLiteral("STDOUT:\r\n") + salida);
    if (!error.isEmpty()) ArchivosEnvio::AppendLogFile(rutaLog, QStringLiteral("STDERR:\r\n") + error);
    if (codigo != 0) {
        EnvioFallido(QStringLiteral("EXE devolvió código ") + QString::number(codigo));
        // The error shown adds the log path and the program's error output; the reason passed to
        // EnvioFallido carries only the code.
        return fallar(kErrorCodigoSalida, QStringLiteral("EXE devolvió código ") + QString::number(codigo) +
                                              QStringLiteral("\r\nLog: ") + rutaLog + QStringLiteral("\r\n") + error);
    }
    EnvioCorrecto();
    ArchivosEnvio::AppendLogFile(rutaLog, QStringLiteral("OK - enviado."));
    // Only the body is removed after a success; the log is left in place.
    QFile::remove(rutaCuerpo);
    return true;
}
