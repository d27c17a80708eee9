#pragma once
#include <QByteArray>
#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

// The shop's SMTP mail component on libcurl: log in, compose one message
// (sender, reply-to, recipients, subject, text and HTML bodies, attachments)
// and send it. Port 465 speaks TLS from the start, any other port must
// upgrade with STARTTLS (PuertoTlsImplicito); the server's certificate and name are always
// verified against the system's store and the installation's CA file.
// Plain SMTP is allowed only when asked for and no password is given.
//
// While a server is awaited the window repaints and its waiting frame's
// "Cancelar" works; a server silent past VigiliaTransferencia::LimiteSilencio()
// is given up, and the failure says whether the message had gone out whole.
// Any byte that moves is a sign of life: a server that keeps answering, however
// slowly, is given up only at Tope() (5 minutes) for the whole transfer.
//
// A method that fails returns false and leaves ErrorNumero (one of the
// numbers below, or kErrorOtro) and ErrorDescripcion; RespuestaServidor
// holds the server's last answer of the attempt. The password is kept for
// the send only and never goes into any of these texts.
class PyEmail {
public:
    static constexpr long kErrorLogin = 0x80040211L;       // the server refused the login
    static constexpr long kErrorSinConexion = 0x80040213L; // the server could not be reached
    static constexpr long kErrorFaltanDatos = 0x8004020DL; // server, sender or recipients missing
    static constexpr long kErrorOtro = -1;                  // any other failure (certificate, refusal)
    // The server went silent past the limit (VigiliaTransferencia) before the
    // whole message was out: it was not sent.
    static constexpr long kErrorSinRespuesta = -2;
    // The whole message went out and no answer came (silence, or the
    // connection lost): it may have arrived.
    static constexpr long kErrorSinConfirmacion = -3;
    // The user pressed "Cancelar" while the server was awaited.
    static constexpr long kErrorCancelado = -4;
    // The server cut the connection (closed or reset it) before the whole
    // message was out: it was not sent. Cut after it, the failure is
    // kErrorSinConfirmacion.
    static constexpr long kErrorConexionCortada = -5;

    PyEmail();

    // The port that speaks TLS from the start (465). Tests name their loopback
    // server's port here, since they cannot bind 465; 0 puts 465 back.
    static void EstablecerPuertoTlsImplicito(int puerto);
    static int PuertoTlsImplicito();
    // The longest a transfer may take, in milliseconds (5 minutes); tests
    // shrink it. 0 or less puts the default back.
    static void EstablecerTope(int ms);
    static int Tope();

    // Whether the user already cancelled the send this message belongs to
    // (its "Cancelar" pressed between transfers): a transfer asked for after
    // it does not start and fails with kErrorCancelado.
    std::function<bool()> Cancelado;

    // Connects, says hello, secures the connection and logs in; port 0 means 587.
    bool Conectar(const QString& servidor, const QString& usuario, const QString& password, int puerto);
    // Starts a new message, dropping the last one's values.
    bool Crear();
    QString Remitente;
    QString ResponderA;
    QString Motivo;
    QString MensajeTexto;
    QString MensajeHTML;
    // Plain SMTP without TLS when no password is used (setting "eMail_SSL" "NO").
    bool PermitirSinCifrado = false;
    bool AgregarDestinatario(const QString& direccion);
    // Attaches `datos` under the file name of `ruta`: the bytes the caller
    // read and checked are the ones sent, the file is not read again.
    bool Adjuntar(const QString& ruta, const QByteArray& datos);
    // Sends the message to the server of the last Conectar.
    bool Enviar();

    long ErrorNumero = 0;
    QString ErrorDescripcion;
    QString RespuestaServidor;

    const QStringList& Destinatarios() const { return m_destinatarios; }

    // An address as the mail layer takes it: one local part, one "@", a host,
    // at most kLargoDireccion characters in all.
    static constexpr qsizetype kLargoDireccion = 254;
    static bool EsDireccion(const QString& texto);
    // An attachment's file name as an RFC 2047 word when it is not ASCII.
    static QByteArray CodificarEncabezado(const QString& texto);
    // The header line "campo: texto" as it goes out, of any length, on
    // lines of at most 78 characters folded with CR LF and a blank: ASCII
    // text stays as it is, folded at its blanks; any other text (or a word
    // too long for a line) goes as RFC 2047 words of at most 75 characters,
    // each holding whole UTF-8 characters, one to a line. A reader unfolds
    // and decodes it back to the text (line breaks in it as blanks, trimmed).
    static QByteArray EncabezadoPlegado(const QByteArray& campo, const QString& texto);
    // An address header ("To", "Cc", "Bcc", "From", "Reply-To") of any number
    // of addresses, folded with CR LF and a blank after the comma between two
    // addresses, so each line holds at most 78 characters unless one address
    // alone is longer; the addresses stay as they are.
    static QByteArray EncabezadoDirecciones(const QByteArray& campo, const QStringList& direcciones);
    // A header's text on one line, as it goes out: each CR and each LF a blank.
    static QString EnUnaLinea(const QString& texto);

private:
    struct Intento;
    bool ejecutar(bool soloConectar);
    // The message as it goes out: the headers, then a multipart/mixed body
    // (the text and HTML as alternatives, quoted-printable; the files in base64).
    QByteArray Componer(const QList<QByteArray>& encabezados) const;
    void fallar(long numero, const QString& descripcion);

    QString m_servidor, m_usuario, m_password;
    int m_puerto = 0;
    bool m_conectado = false;
    bool m_creado = false;
    QStringList m_destinatarios;
    struct Archivo {
        QString nombre;
        QByteArray datos;
    };
    QList<Archivo> m_adjuntos;
};
