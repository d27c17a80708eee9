/*
 * Gathers the mail account a send uses and the sender address of a mailed page. CargarCuentaEnvio
 * goes from the user's row to the shop's settings and then to the installation's INI file, and
 * deciphers the password once the source is settled. The password travels with a text naming its
 * origin, so the two must change together.
 */
#include "CuentaEnvio.h"

#include "AjustesInstalacion.h"
#include "ArchivoIniSuite.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "clsArchivoIni.h"
#include "clsFunciones.h"

namespace {

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Trims what it reads, so it does not serve for the password.
QString ajuste(const QString& clave) {
    return clsArchivoIni::LeerIni(ArchivoIniSuite(), kSeccionAjustesInstalacion, clave).trimmed();
}

}  // namespace

CuentaEnvio CargarCuentaEnvio(const QString& usuario) {
    CuentaEnvio c;
    // The stored (enciphered) password; deciphered once the account is chosen.
    QString claveGuardada;
    // Where that password lives, for the log line of one stored in clear.
    QString origenClave;
    clsRecordset rs;
    // Without a row for the user the fields stay blank, and the steps below fill them.
    if (gConexion().ExisteRegistro(QStringLiteral("ta_usuarios"), usuario, QStringLiteral("nombre"), &rs, 8)) {
        c.eMailServer = texto(rs.Campo(QStringLiteral("eMail_Server")));
        c.eMailUsuario = texto(rs.Campo(QStringLiteral("email_usuario")));
        claveGuardada = texto(rs.Campo(QStringLiteral("email_Password")));
        origenClave = QStringLiteral("correo del usuario %1 (email_Password de TA_USUARIOS)").arg(usuario.trimmed());
        c.eMailOtroServer = texto(rs.Campo(QStringLiteral("email_ServerOtro")));
        c.eMailDe = texto(rs.Campo(QStringLiteral("email_de")));
    }
    gConexion().CerrarRecordset(rs);
    // Each field falls back by itself: a user with an own address but no server keeps the address
    // and takes the shop's server.
    if (c.eMailServer.trimmed().isEmpty()) c.eMailServer = Cfg(QStringLiteral("email_server")).trimmed();
    if (c.eMailUsuario.trimmed().isEmpty()) c.eMailUsuario = Cfg(QStringLiteral("email_usuario")).trimmed();
    // Trimming is just for the blank test; the stored text itself is left untouched.
    if (claveGuardada.trimmed().isEmpty()) {
        // A password is used as stored: its blanks are part of it.
        claveGuardada = Cfg(QStringLiteral("email_password"));
        origenClave = QStringLiteral("correo de la empresa (clave \"email_password\" de TA_CONFIGURACION)");
    }
    if (c.eMailOtroServer.trimmed().isEmpty()) c.eMailOtroServer = Cfg(QStringLiteral("eMail_OtroServer")).trimmed();

    // Reached with no address in the row or the settings. Server, host and password are replaced
    // as well, even if filled, so that one account's login is not paired with another's server.
    if (c.eMailUsuario.trimmed().isEmpty()) {
        c.eMailUsuario = ajuste(kCuentaRespaldoUsuario);
        c.eMailServer = ajuste(kCuentaRespaldoServidor);
        c.eMailOtroServer = ajuste(kCuentaRespaldoOtroServidor);
        // Read directly rather than through ajuste, to keep the password's blanks.
        claveGuardada = clsArchivoIni::LeerIni(ArchivoIniSuite(), kSeccionAjustesInstalacion, kCuentaRespaldoPassword);
        origenClave = QStringLiteral("correo de respaldo (%1 de [%2])").arg(kCuentaRespaldoPassword, kSeccionAjustesInstalacion);
    }
    // Must come after the last fallback, or a password that is not used would be deciphered.
    const ClaveGuardada clave = LeerClaveGuardada(claveGuardada, QStringLiteral("CargarCuentaEnvio"), origenClave);
    c.eMailPassword = clave.clave;
    c.claveInvalida = clave.invalida;
    c.motivoClave = clave.motivo;
    if (c.eMailDe.trimmed().isEmpty()) c.eMailDe = Cfg(QStringLiteral("eMail_De")).trimmed();
    return c;
}

// The INI fallback account is not consulted here, so the result can be empty.
QString RemitentePagina(const QString& usuario) {
    QString correo;
    clsRecordset rs;
    if (gConexion().ExisteRegistro(QStringLiteral("ta_usuarios"), usuario, QStringLiteral("nombre"), &rs, 8))
        correo = texto(rs.Campo(QStringLiteral("email_usuario")));
    gConexion().CerrarRecordset(rs);
    if (correo.trimmed().isEmpty()) correo = Cfg(QStringLiteral("email_de")).trimmed();
    return correo;
}
