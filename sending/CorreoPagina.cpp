// The send window's mail of an HTML page and the opening of its attachments.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringDecoder>

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FrmEnviar.h"
#include "eMailAux.h"
#include "FuncionesVB.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

void generarEstilo(const QString& carpeta) { eMailAux::GeneraEstiloCSS(carpeta); }

FrmEnviar::GeneradorEstiloCSS& generadorEstilo() {
    static FrmEnviar::GeneradorEstiloCSS f = generarEstilo;
    return f;
}

// A column of the row found by one text key; empty when there is none or it is null.
QString columnaDe(const QString& tabla, const QString& columnaClave, const QString& clave, const QString& columna) {
    clsRecordset rs;
    clsConexionBD& cn = gConexion();
    if (!cn.ExisteRegistro(tabla, clave, columnaClave, &rs)) return {};
    const QString valor = clsFunciones::NoNulo(rs.Campo(columna));
    cn.CerrarRecordset(rs);
    return valor;
}

// The page as text: UTF-8 when it is valid UTF-8, else the suite's Windows-1252.
QString textoPagina(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString t = utf8.decode(bytes);
    if (!utf8.hasError()) return t;
    return clsFunciones::DesdeWindows1252(bytes);
}

}  // namespace

// An empty generator puts the style sheet writer back.
void FrmEnviar::EstablecerGeneradorEstiloCSS(GeneradorEstiloCSS g) {
    generadorEstilo() = g ? std::move(g) : GeneradorEstiloCSS(generarEstilo);
}

void FrmEnviar::EnviarMail_Especial(QString& Cuenta, QString& Arch) {
    MostrarAntes = true;
    ArchivoWeb = Arch;
    QString para;
    if (!Cuenta.trimmed().isEmpty())
        para = columnaDe(QStringLiteral("MA_CUENTASADIC"), QStringLiteral("CODIGO"), Cuenta, QStringLiteral("Mail"));
    clsRecordset rs;
    if (gConexion().ExisteRegistro(QStringLiteral("ta_usuarios"), Estado().gUsuario, QStringLiteral("nombre"), &rs)) {
        const QString de = clsFunciones::NoNulo(rs.Campo(QStringLiteral("email_usuario")));
        gConexion().CerrarRecordset(rs);
        C().TxtFields[0]->setText(de);
    }
    if (Arch.isEmpty()) return;

    QFile f(Arch);
    if (!f.open(QIODevice::ReadOnly)) {
        Dialogos().MsgBox(QStringLiteral("No se pudo leer la página \"%1\": %2").arg(Arch, f.errorString()),
                          vb::vbCritical, QStringLiteral("Aviso al operador!"));
        return;
    }
    // The page keeps its line ends: joined without them, words of two lines ran together.
    QString texto = textoPagina(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The mail's style sheet goes beside the page, in its window's own
    // folder: in the shared temporary folder it replaced the console report's
    // sheet of the same name.
    if (generadorEstilo()) generadorEstilo()(clsFunciones::AgregarBarra(QFileInfo(Arch).absolutePath()));
    Controles& c = C();
    c.txtAttach->setText(Arch + QLatin1Char(';'));
    c.Mensaje->setPlainText(texto);
    c.TxtFields[1]->setText(para);
    show();
}

bool FrmEnviar::AbrirAdjunto(const QString& QueArchivo, int MostrarVentana) {
    const int estilo = MostrarVentana != 0 ? 6 : 0;
    QStringList faltan, programas;
    bool todos = true;
    for (QString ruta : QueArchivo.split(QLatin1Char(';'))) {
        ruta = ruta.trimmed();
        if (ruta.size() >= 2 && ruta.startsWith(QLatin1Char('"')) && ruta.endsWith(QLatin1Char('"')))
            ruta = ruta.mid(1, ruta.size() - 2).trimmed();
        if (ruta.isEmpty()) continue;
        const QFileInfo info(ruta);
        if (!info.isFile()) {
            faltan.append(ruta);
            continue;
        }
        // An attachment is a document: a program or a launcher is never started from here.
        if (info.isExecutable() || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
            programas.append(ruta);
            continue;
        }
        if (!clsEstacion::AbrirArchivo(info.absoluteFilePath(), estilo)) todos = false;
    }
    QString aviso;
    if (!faltan.isEmpty()) aviso += QStringLiteral("No se encuentra el archivo adjunto:\r\n") + faltan.join(QStringLiteral("\r\n"));
    if (!programas.isEmpty()) {
        if (!aviso.isEmpty()) aviso += QStringLiteral("\r\n");
        aviso += QStringLiteral("No se abren programas como adjuntos:\r\n") + programas.join(QStringLiteral("\r\n"));
    }
    if (!aviso.isEmpty() && !pSilencioso) Dialogos().MsgBox(aviso, vb::vbInformation, QStringLiteral("Aviso al operador!"));
    return todos && aviso.isEmpty();
}

void FrmEnviar::CmdAbrir_Click() { AbrirAdjunto(C().txtAttach->text(), 2); }
