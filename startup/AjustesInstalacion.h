#pragma once
#include <QString>
#include <optional>

// Settings of this installation that the suite kept as fixed values: the
// passwords of the database logins and the addresses of the central server.
// They live in the suite INI file (ArchivoIniSuite) in section "CierreCaja";
// passwords are stored enciphered (clsFunciones::Encriptar).
//
//   [CierreCaja]
//   PasswordBaseDatos=<enciphered>      database login's password; default: the database's own name
//   PasswordEstadisticas=<enciphered>   statistics login's password; default "CV_REGISTROSVAR"
//   PasswordServidorCentral=<enciphered> default of "grpass"/"grpass1" when blank; default "REGISTROSVAR"
//   ServidorCentralPrivado=10.0.0.5     private address of the central server
//   ServidorCentralPublico1=central.example.com   public names rewritten to the private address
//   ServidorCentralPublico2=central2.example.com
//   ServidorCentralAlternativo=central.example.com   server of the second key set when blank
//   ServidorFTPAlternativo=ftp2.example.com   FTP server a transfer job falls back to
//
// The central-server addresses belong to each deployment: they default to
// the empty text, and an empty address is never tried.

inline const QString kSeccionAjustesInstalacion = QStringLiteral("CierreCaja");

// A password of the section: the key's default when the key is missing or
// blank; its deciphered value otherwise; empty when the stored text cannot
// be deciphered (altered, or enciphered under another installation's key),
// so that it never matches anything.
std::optional<QString> SecretoInstalacion(const QString& clave, const QString& porDefecto);
// True when the section keeps `clave` enciphered by this program but this
// installation's key file does not open it (missing, unreadable, damaged, or
// another installation's key).
bool SecretoInstalacionSinLlave(const QString& clave);

// A password as the program uses it, whoever stored it.
struct ClaveGuardada {
    QString clave;          // the password to use (empty: none stored)
    bool invalida = false;  // enciphered, but not with this installation's key: never used
    bool enClaro = false;   // stored by the suite in clear text
    // Set when `invalida` because the key file is missing, unreadable or
    // damaged: says so, naming where it was looked for.
    QString motivo;
};
// `guardada` (trimmed) enciphered by this program is deciphered; enciphered
// under another installation's key (or altered) it is `invalida`; with the
// key file missing or unreadable it is `invalida` with its `motivo`, which
// one CVERR.LOG line under `rutina` records too; any other text is the
// suite's clear text, used exactly as stored (not trimmed; blanks only count
// as no password), and one CVERR.LOG line
// under `rutina` says that the password of `donde` is stored in clear (never
// the value).
ClaveGuardada LeerClaveGuardada(const QString& guardada, const QString& rutina, const QString& donde);

// The password of the database's own login, the one that signs on as the
// user named like the database.
std::optional<QString> PasswordBaseDatos(const QString& baseDatos);
inline const QString kClavePasswordBaseDatos = QStringLiteral("PasswordBaseDatos");

struct AjustesServidorCentral {
    QString privado;      // private network address
    QString publico1;     // public host names that are rewritten to it
    QString publico2;
    QString alternativo;  // default server of the second key set
};
AjustesServidorCentral LeerAjustesServidorCentral();

// The FTP server a transfer job tries when the one it was given cannot be
// reached; empty (never tried) unless the installation names one.
QString ServidorFTPAlternativo();
