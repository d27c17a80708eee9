// The send window's mail of an HTML page and the opening of its attachments.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>

#include "AdjuntosEnteros.h"
#include "CuentaEnvio.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FrmEnviar.h"
#include "FuncionesVB.h"
#include "LimiteTecleo.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "clsRecordset.h"
#include "eMailAux.h"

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
    // The page and the sheets it links are copied into this window's own
    // folder before the window loads, so what it previews is what it sends
    // and no other window's files are written or depended on.
    QString texto, motivo;
    QStringList adjuntos;
    const bool pagina = !Arch.isEmpty() && copiarPagina(Arch, texto, adjuntos, motivo);
    if (pagina) ArchivoWeb = adjuntos.first();
    QString para;
    if (!Cuenta.trimmed().isEmpty())
        para = columnaDe(QStringLiteral("MA_CUENTASADIC"), QStringLiteral("CODIGO"), Cuenta, QStringLiteral("Mail"));
    // The sender as the closing report's mail has it.
    PonerTextoEntero(C().TxtFields[0], RemitentePagina(Estado().gUsuario));
    if (Arch.isEmpty()) return;
    if (!pagina) {
        Dialogos().MsgBox(motivo, vb::vbCritical, QStringLiteral("Aviso al operador!"));
        return;
    }
    Controles& c = C();
    c.txtAttach->setText(adjuntos.join(QLatin1Char(';')));
    c.Mensaje->setPlainText(texto);
    PonerTextoEntero(c.TxtFields[1], para);
    show();
}

QString FrmEnviar::CarpetaPagina() const { return m_carpetaPagina ? m_carpetaPagina->Ruta() : QString(); }

bool FrmEnviar::copiarPagina(const QString& Arch, QString& texto, QStringList& copias, QString& motivo) {
    QFile f(Arch);
    if (!f.open(QIODevice::ReadOnly)) {
        motivo = QStringLiteral("No se pudo leer la página \"%1\": %2").arg(Arch, f.errorString());
        return false;
    }
    // What a page that could not be written leaves is no page to mail.
    if (motivo = AdjuntosEnteros::MotivoPagina(Arch); !motivo.isEmpty()) return false;
    // The page keeps its line ends: joined without them, words of two lines ran together.
    texto = textoPagina(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One folder per mail: the last page's copies go with it.
    m_carpetaPagina = std::make_unique<CarpetaProceso>(clsEstacion::CarpetaTemporal(), objectName());
    if (m_carpetaPagina->Ruta().isEmpty()) {
        motivo = QStringLiteral("No se pudo preparar la página para el correo: ") + m_carpetaPagina->Error();
        return false;
    }
    const QDir destino(m_carpetaPagina->Ruta());
    // The mail pages' sheet first: a sheet of the same name the page brings wins.
    if (generadorEstilo()) generadorEstilo()(clsFunciones::AgregarBarra(destino.path()));
    const QFileInfo origen(Arch);
    QStringList nombres{origen.fileName()};
    nombres += HojasEnlazadas(texto, origen.absoluteDir());
    copias.clear();
    for (const QString& nombre : nombres) {
        const QString copia = destino.filePath(nombre);
        QFile::remove(copia);
        if (!QFile::copy(origen.absoluteDir().filePath(nombre), copia)) {
            motivo = QStringLiteral("No se pudo preparar la página para el correo: no se copió \"%1\".").arg(nombre);
            return false;
        }
        copias << copia;
    }
    return true;
}

QStringList HojasEnlazadas(const QString& pagina, const QDir& carpeta) {
    // Only a bare file name: a path could name a file outside the page's folder.
    static const QRegularExpression enlace(QStringLiteral("href\\s*=\\s*['\"]?([^'\"\\s>/\\\\]+\\.css)['\"\\s>]"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList hojas;
    for (auto it = enlace.globalMatch(pagina); it.hasNext();) {
        const QString nombre = it.next().captured(1);
        if (!hojas.contains(nombre, Qt::CaseInsensitive) && QFileInfo(carpeta.filePath(nombre)).isFile()) hojas << nombre;
    }
    return hojas;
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
