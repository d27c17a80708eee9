#pragma once
#include <QString>

// The mail account a send leaves from: the signed-on user's own (TA_USUARIOS),
// completed by the shop's settings, else the installation's fallback account
// ([CierreCaja] of the suite INI file, empty unless configured).
struct CuentaEnvio {
    QString eMailServer;      // "Gmail", "Hotmail", "OTRO" or a server name
    QString eMailUsuario;     // address and login
    QString eMailPassword;    // deciphered, or the suite's clear text; never shown nor logged
    QString eMailOtroServer;  // SMTP host of the other kinds
    QString eMailDe;          // address for an empty "De" box
    // The stored password is enciphered but not with this installation's
    // key: the account must not be used.
    bool claveInvalida = false;
    QString motivoClave;  // when the key file is what failed: which, and where it was looked for

    // An address to send from and a password that deciphered.
    bool Configurada() const { return !eMailUsuario.trimmed().isEmpty() && !claveInvalida; }
};

inline const QString kClaveNoCorresponde =
    QStringLiteral("La clave guardada no corresponde a la llave de esta instalación");

// Keys of the fallback account in section [CierreCaja] (the password
// enciphered).
inline const QString kCuentaRespaldoUsuario = QStringLiteral("CorreoRespaldoUsuario");
inline const QString kCuentaRespaldoServidor = QStringLiteral("CorreoRespaldoServidor");
inline const QString kCuentaRespaldoPassword = QStringLiteral("CorreoRespaldoPassword");
inline const QString kCuentaRespaldoOtroServidor = QStringLiteral("CorreoRespaldoOtroServidor");

// The account for the user, read on the main connection: the user's row
// (values as stored), each value still blank from its "DATOS" key (trimmed);
// with no address, the fallback account replaces all four values. "De" comes
// from the row, else key "eMail_De". Failures of the read leave what was
// read so far.
CuentaEnvio CargarCuentaEnvio(const QString& usuario);

// The "De" a mailed page starts with, for the closing report and a voucher
// page alike: the user's own address (email_usuario of TA_USUARIOS), else
// the shop's "email_de" (trimmed).
QString RemitentePagina(const QString& usuario);
