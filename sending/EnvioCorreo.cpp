#include "EnvioCorreo.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>

#include "AdjuntosEnteros.h"
#include "AjustesInstalacion.h"
#include "ArchivoIniSuite.h"
#include "Dialogos.h"
#include "EnlaceWeb.h"
#include "EstadoEjecucion.h"
#include "FrmEnviar.h"
#include "FuncionesVB.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "PyEmail.h"
#include "Reloj.h"
#include "clsArchivoIni.h"
#include "clsFunciones.h"

QString EnvuelveHTML(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1Char('\r'), QStringLiteral("<BR>"));
    return QStringLiteral("<HTML><BODY>") + t + QStringLiteral("</BODY></HTML>");
}

QString TextoPlanoMensaje(const QString& mensaje) {
    if (!mensaje.contains(QLatin1String("<html"), Qt::CaseInsensitive) &&
        !mensaje.contains(QLatin1String("<body"), Qt::CaseInsensitive))
        return mensaje;
    QTextDocument pagina;
    pagina.setHtml(mensaje);
    return pagina.toPlainText();
}

QString SinAcentos(const QString& texto) {
    static const QString con = QStringLiteral("áéíóúÁÉÍÓÚ");
    static const QString sin = QStringLiteral("aeiouAEIOU");
    QString t = texto;
    for (qsizetype i = 0; i < con.size(); ++i) t.replace(con[i], sin[i]);
    return t;
}

QString MotivoCorreo(const QString& asunto) {
    QString t = asunto.toLower();
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

QString AsuntoEnviado(const QString& asunto) { return PyEmail::EnUnaLinea(MotivoCorreo(asunto)).trimmed(); }

ServidorCorreo ElegirServidorCorreo(const QString& tipoCuenta, const QString& servidorOtro, int puertoLeido) {
    if (tipoCuenta.trimmed().compare(QLatin1String("Hotmail"), Qt::CaseInsensitive) == 0)
        // Outlook.com takes mail only with STARTTLS on 587; 25 with TLS fails there.
        return {QStringLiteral("smtp-mail.outlook.com"), puertoLeido == 0 ? 587 : puertoLeido};
    if (tipoCuenta.trimmed().compare(QLatin1String("Gmail"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("smtp.gmail.com"), puertoLeido == 0 ? 465 : puertoLeido};
    return {servidorOtro.trimmed(), puertoLeido};
}

int PuertoDeTexto(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const auto m = numero.match(texto);
    if (!m.hasMatch()) return 0;
    return static_cast<int>(std::lround(m.captured(0).trimmed().toDouble()));
}

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");
const QString kErrorEnvio = QStringLiteral("Error al enviar correo");
const QString kAdjuntoLink = QStringLiteral("Adjunto link con la informacion: ");

bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; }

// The box for a failure of the mail component, by its number.
void AvisarErrorCorreo(long numero, const QString& descripcion, bool silencioso) {
    QString texto, titulo;
    bool aunSilencioso = false;
    switch (numero) {
    case PyEmail::kErrorSinConexion:
        texto = QStringLiteral(" No hay conexión a internet. Proceso cancelado.");
        // Which server was out of reach: often only the shop's setting is wrong.
        if (!descripcion.trimmed().isEmpty()) texto += QStringLiteral("\r\n") + descripcion.trimmed();
        titulo = kErrorEnvio;
        break;
    case PyEmail::kErrorFaltanDatos:
        // Which value is missing, so the shop knows what to set.
        texto = QStringLiteral("Faltan Datos. Verifique su Configuracion");
        if (!descripcion.trimmed().isEmpty()) texto += QStringLiteral("\r\n") + descripcion.trimmed();
        titulo = kErrorEnvio;
        aunSilencioso = true;
        break;
    case PyEmail::kErrorLogin:
        texto = QStringLiteral("La direccion de correo y/o la contraseña\r\nno son correctas.");
        titulo = QStringLiteral(" No se envió el correo ");
        break;
    case PyEmail::kErrorSinRespuesta:
    case PyEmail::kErrorSinConfirmacion:
    case PyEmail::kErrorConexionCortada:
    case PyEmail::kErrorCancelado:
        // What happened to the message: not sent, or out without confirmation.
        texto = descripcion;
        titulo = kErrorEnvio;
        break;
    default:
        texto = descripcion;
        titulo = QStringLiteral(" No se enviar el correo. ");
        break;
    }
    if (!silencioso || aunSilencioso) Dialogos().MsgBox(texto, vb::vbCritical, titulo);
}

// The non-empty pieces of a ";" list, trimmed.
QStringList Piezas(const QString& texto) {
    QStringList r;
    for (const QString& p : texto.split(QLatin1Char(';'))) {
        if (!p.trimmed().isEmpty()) r.append(p.trimmed());
    }
    return r;
}

}  // namespace

void FrmEnviar::SubirPaginaComoLink(const QStringList& adjuntos) {
    if (adjuntos.size() < 2) return;
    // The page goes as a link only where the shop has the web upload set up;
    // without it the mail carries the page itself, with no upload, waiting
    // frame or notice about an account the user never chose.
    if (CfgCV(QStringLiteral("FTP_CODIGOCTA")).trimmed().isEmpty() || !LeerCuentaArchivosWeb().configurada()) return;
    // The style sheet first, under its own name, so that the page finds it beside itself.
    QString hoja = adjuntos[1], nombreHoja, extHoja;
    clsFunciones::SepararRutaArchivo(hoja, nullptr, &nombreHoja, &extHoja);
    nombreHoja = nombreHoja.section(QLatin1Char('.'), 0, 0);
    bool mantener = true, contrato = false, presupuesto = false;
    uploadAdjuntoWeb(hoja, nombreHoja, extHoja, mantener, contrato, presupuesto);
    // A file server given up (silent, or the cancel) is not waited for again.
    if (SubidaAbandonada()) return;
    QString pagina = adjuntos[0];
    QString nombrePagina = AhoraLocal().toString(QStringLiteral("yyyyMMdd"));
    QString extPagina = QFileInfo(pagina).fileName().section(QLatin1Char('.'), 1);
    mantener = false;
    uploadAdjuntoWeb(pagina, nombrePagina, extPagina, mantener, contrato, presupuesto);
}

bool FrmEnviar::EnviarPyMail() {
    Controles& c = C();
    auto aviso = [&](const QString& texto, int icono) {
        if (!pSilencioso) Dialogos().MsgBox(texto, icono, kAviso);
    };
    const QString de = c.TxtFields[0]->text();
    const QString mensaje = TextoMensaje();

    // Everything is checked before anything is saved or sent.
    if (!de.trimmed().isEmpty() && !PyEmail::EsDireccion(de.trimmed())) {
        aviso(QStringLiteral("La dirección De \"%1\" no es válida.").arg(de.trimmed()), vb::vbInformation);
        c.TxtFields[0]->setFocus();
        return false;
    }
    const QStringList para = Piezas(DestinatariosPara());
    for (const QString& d : para) {
        if (d.size() > PyEmail::kLargoDireccion) {
            aviso(QStringLiteral("Una dirección de Para tiene %1 caracteres y una dirección tiene a lo sumo %2: \"%3…\" "
                                 "no es válida.")
                      .arg(d.size())
                      .arg(PyEmail::kLargoDireccion)
                      .arg(d.left(40)),
                  vb::vbInformation);
            c.TxtFields[1]->setFocus();
            return false;
        }
        if (!PyEmail::EsDireccion(d)) {
            aviso(QStringLiteral("La dirección \"%1\" de Para no es válida.").arg(d), vb::vbInformation);
            c.TxtFields[1]->setFocus();
            return false;
        }
    }
    if (para.isEmpty()) {
        aviso(QStringLiteral("Debe informar al menos un destinatario en Para."), vb::vbInformation);
        c.TxtFields[1]->setFocus();
        return false;
    }
    // A missing or empty attachment is refused before anything is sent or
    // logged; the bytes read for the check are the ones the mail carries.
    const QStringList adjuntos = Piezas(c.txtAttach->text());
    QList<AdjuntosEnteros::Adjunto> leidos;
    if (const QString motivo = AdjuntosEnteros::LeerAdjuntos(adjuntos, &leidos); !motivo.isEmpty()) {
        aviso(motivo, vb::vbInformation);
        return false;
    }
    if (m_cuenta.claveInvalida) {
        aviso(m_cuenta.motivoClave.isEmpty() ? kClaveNoCorresponde : m_cuenta.motivoClave, vb::vbCritical);
        return false;
    }
    // Without an address to send from the account is not there at all: said
    // as such, not as the server the missing account would have brought.
    if (m_cuenta.eMailUsuario.trimmed().isEmpty()) {
        aviso(QStringLiteral("Falta el usuario de la cuenta de correo que envía (email_usuario, del usuario %1 o de la "
                             "empresa): el mensaje no se envió.")
                  .arg(Estado().gUsuario.trimmed()),
              vb::vbCritical);
        return false;
    }
    // A mail the log cannot keep whole is not sent.
    if (!CabeEnRegistro(false)) return false;
    // The reply-to address too: a send that cannot go is not started.
    QString responderA;
    if (de.contains(QLatin1Char('@'))) {
        responderA = de;
    } else if (const QString respaldo = Cfg(QStringLiteral("email_de")).trimmed(); !respaldo.isEmpty()) {
        responderA = respaldo;
    } else {
        aviso(QStringLiteral("Por favor escriba el Email De, y vuelva a intentar"), vb::vbInformation);
        c.TxtFields[0]->setFocus();
        return false;
    }

    // This user's default message in this program: only a typed one, never a mailed page.
    if (ArchivoWeb.trimmed().isEmpty() && !mensaje.contains(QLatin1String("<html"), Qt::CaseInsensitive))
        GrabaDfg(QStringLiteral("UM_") + Estado().gUsuario.trimmed() + NombreEjecutable().trimmed(), QString(), mensaje,
                 false, kGrupoDatos, true, false);
    QString vacio;
    GrabarContacto(vacio, {}, {});

    const ServidorCorreo destino =
        ElegirServidorCorreo(m_cuenta.eMailServer, m_cuenta.eMailOtroServer, PuertoDeTexto(Cfg(QStringLiteral("email_puerto")).trimmed()));

    // From here the send is under way: every end of it is logged, from the
    // values it started with, whatever becomes of the window's boxes.
    m_camposEnvio = CamposRegistro(false);
    struct AlTerminar {
        FrmEnviar* v;
        ~AlTerminar() {
            v->m_enviandoCorreo = false;
            v->m_camposEnvio.reset();
        }
    } alTerminar{this};

    auto cerrar = [&] {
        m_enviandoCorreo = false;
        EnvioManual = false;
        c.cmdSend->setEnabled(true);
        pSalir = true;
        if (MostrarAntes && !de.trimmed().isEmpty() && Cfg(QStringLiteral("email_de")).trimmed().isEmpty())
            GrabaDfg(QStringLiteral("email_de"), de, QString(), false, kGrupoDatos, true, false);
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        close();
        if (m_cargada) Form_Unload();
        return false;
    };
    if (igual(Cfg(QStringLiteral("eMail_Outlook")), QStringLiteral("SI"))) {
        // Never falls back to SMTP: the user asked for Outlook.
        if (!EnviarDesdeOutLook(leidos)) return false;
        return cerrar();
    }

    PyEmail correo;
    correo.PermitirSinCifrado = igual(Cfg(QStringLiteral("eMail_SSL")), QStringLiteral("NO"));
    // The whole send, from the connection to the confirmation, is awaited
    // with the waiting frame; its "Cancelar" holds for the rest of the send,
    // whenever it is pressed (during a transfer, or between them while the
    // message is put together): nothing more goes out after it.
    m_enviandoCorreo = true;
    m_correoCancelado = false;
    correo.Cancelado = [this] { return m_correoCancelado; };
    const QMetaObject::Connection alCancelar =
        connect(c.cmdCancelarEspera, &QAbstractButton::clicked, this, [this] { m_correoCancelado = true; });
    empezarEspera(QStringLiteral("ENVIANDO CORREO"));
    auto finEspera = [&] {
        disconnect(alCancelar);
        terminarEspera();
    };
    const bool conectado = correo.Conectar(destino.servidor, m_cuenta.eMailUsuario, m_cuenta.eMailPassword, destino.puerto);
    if (!conectado) {
        finEspera();
        m_enviandoCorreo = false;
        QString motivo = correo.ErrorDescripcion;
        if (correo.ErrorNumero == 0)
            motivo = QStringLiteral("No se ha podido autenticar en el server SMTP con los parametros indicados\r\n"
                                    "Verifique los puertos habituales son: 587 465 25 verifique tambien usuario y "
                                    "contraseña\r\ny vuelva a intentarlo");
        // Every send the cashier started is logged, whatever its end, when it
        // ends: before the box, which waits for the cashier.
        QString codigo;
        RegistrarEnvio(true, motivo, codigo, false);
        if (correo.ErrorNumero == 0)
            aviso(motivo, vb::vbCritical);
        else
            AvisarErrorCorreo(correo.ErrorNumero, correo.ErrorDescripcion, pSilencioso);
        return false;
    }

    c.cmdSend->setEnabled(false);
    c.lstStatus->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    correo.Crear();
    correo.Remitente = m_cuenta.eMailUsuario.trimmed();
    correo.ResponderA = responderA;
    for (const QString& d : para) correo.AgregarDestinatario(d);
    correo.Motivo = AsuntoEnviado(c.TxtFields[2]->text());
    const QString cuerpoHTML = SinAcentos(EnvuelveHTML(mensaje));
    const QString respaldo = clsArchivoIni::LeerIni(ArchivoIniSuite(), kSeccionAjustesInstalacion,
                                                    kCuentaRespaldoServidor).trimmed();
    const bool cuentaPropia = igual(m_cuenta.eMailServer, QStringLiteral("OTRO")) ||
                              (!respaldo.isEmpty() && igual(m_cuenta.eMailServer, respaldo));
    // Each send starts without a link: an earlier send's link must not stand in this message.
    LinkWeb.clear();
    if (c.Mensaje->isHidden() && cuentaPropia) SubirPaginaComoLink(adjuntos);
    if (c.Mensaje->isHidden() && cuentaPropia && EsLinkWeb(LinkWeb.trimmed())) {
        correo.MensajeTexto = kAdjuntoLink + LinkWeb.trimmed();
        correo.MensajeHTML = correo.MensajeTexto;
    } else if (!c.Mensaje->isHidden() || cuentaPropia) {
        // An upload that failed leaves its error text in LinkWeb; the message then goes as its texts.
        // The plain-text part is what a reader sees of the page, not its markup.
        correo.MensajeTexto = clsFunciones::LimpiarTexto(TextoPlanoMensaje(mensaje));
        correo.MensajeHTML = clsFunciones::LimpiarTexto(cuerpoHTML);
    } else {
        correo.MensajeTexto = TextoPlanoMensaje(mensaje);
        correo.MensajeHTML = mensaje;
    }
    for (const AdjuntosEnteros::Adjunto& a : leidos) {
        if (!correo.Adjuntar(a.ruta, a.datos)) {
            finEspera();
            const QString motivo = QStringLiteral("No se ha podido Adjuntar al correo con los parametros indicados, "
                                                  "verifiquelo y vuelva a intentarlo");
            // A send under way ends logged, before its box.
            QString codigo;
            RegistrarEnvio(true, motivo, codigo, false);
            aviso(motivo, vb::vbCritical);
            return cerrar();
        }
    }
    const bool enviado = correo.Enviar();
    finEspera();
    if (enviado) {
        EnvioCorrecto();
    } else {
        // The row first (EnvioFallido writes it before its own box). A silent
        // server, a cut connection or a cancel is always said: whether the
        // message went out matters.
        const bool espera = correo.ErrorNumero == PyEmail::kErrorSinRespuesta ||
                            correo.ErrorNumero == PyEmail::kErrorSinConfirmacion ||
                            correo.ErrorNumero == PyEmail::kErrorConexionCortada ||
                            correo.ErrorNumero == PyEmail::kErrorCancelado;
        EnvioFallido(correo.ErrorDescripcion);
        if (espera && !MostrarAntes) AvisarErrorCorreo(correo.ErrorNumero, correo.ErrorDescripcion, pSilencioso);
    }
    return cerrar();
}
