#pragma once
#include <QString>

class QIODevice;

// The administrator's command "cierrecaja --cifrar-clave": a password read
// from standard input becomes the enciphered text to store (a mail password
// in TA_USUARIOS or TA_CONFIGURACION, a password of [CierreCaja]).
inline const QString kOpcionCifrarClave = QStringLiteral("--cifrar-clave");
// Added to it, lets the command make the installation's key when there is
// no key file. Never without it: a new key leaves every secret stored under
// the old one unreadable, and a key restored later breaks what the new one
// enciphered.
inline const QString kOpcionNuevaLlave = QStringLiteral("--nueva-llave");

// Reads the first line of `entrada` (its line end dropped), enciphers it with
// the installation's key and writes the result and a line end to `salida`.
// Nothing else is written there, and the password is never written
// anywhere. Without a key file the key is made only with `nuevaLlave`, and
// *aviso then says so; a key file that cannot be read or is damaged is never
// replaced. 0 when done; 1 with the reason in `error` when no password came
// or there is no key to use.
int CifrarClaveDeEntrada(QIODevice& entrada, QIODevice& salida, QString* error, bool nuevaLlave = false,
                         QString* aviso = nullptr);

// The command on the process's standard input and output; with a terminal
// as input the typed password is not shown. The reason of a failure and the
// notice of a new key go to standard error. The process's exit code.
int ComandoCifrarClave(bool nuevaLlave = false);
