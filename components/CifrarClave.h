#pragma once
#include <QString>

class QIODevice;

// The administrator's command "cierrecaja --cifrar-clave": a password read
// from standard input becomes the enciphered text to store (a mail password
// in TA_USUARIOS or TA_CONFIGURACION, a password of [CierreCaja]).
inline const QString kOpcionCifrarClave = QStringLiteral("--cifrar-clave");

// Reads the first line of `entrada` (its line end dropped), enciphers it with
// the installation's key (made on first use) and writes the result and a
// line end to `salida`. Nothing else is written there, and the password is
// never written anywhere. 0 when done; 1 with the reason in `error` when no
// password came or the key cannot be read or made.
int CifrarClaveDeEntrada(QIODevice& entrada, QIODevice& salida, QString* error);

// The command on the process's standard input and output; with a terminal
// as input the typed password is not shown. The reason of a failure goes to
// standard error. The process's exit code.
int ComandoCifrarClave();
