#pragma once
#include <QString>

// The HTML body of a typed message: each CR becomes "<BR>" (line feeds stay)
// inside "<HTML><BODY>" … "</BODY></HTML>".
QString EnvuelveHTML(const QString& texto);

// The plain-text part of a message: a page (HTML) as the text a reader sees,
// a typed message as typed.
QString TextoPlanoMensaje(const QString& mensaje);

// The acute vowels as plain ones, each keeping its case ("Canción ÁRBOL"
// gives "Cancion ARBOL"); "ñ" and "ü" stay.
QString SinAcentos(const QString& texto);

// The subject as it leaves: lower case with its first character upper case.
QString MotivoCorreo(const QString& asunto);

// The subject box's text as the mail's Subject header carries it: MotivoCorreo
// on one line (each line break a blank), trimmed. The mail, the Outlook
// companion and the send log take this one value.
QString AsuntoEnviado(const QString& asunto);

// The SMTP host and port of an account kind: "Hotmail" and "Gmail" have their
// public servers (587 and 465 when the port is 0), any other kind uses its
// own server and the port as read.
struct ServidorCorreo {
    QString servidor;
    int puerto = 0;
};
ServidorCorreo ElegirServidorCorreo(const QString& tipoCuenta, const QString& servidorOtro, int puertoLeido);

// The port setting's leading number, rounded; 0 when there is none.
int PuertoDeTexto(const QString& texto);
