#include "CuentaEnvio.h"

#include "AjustesInstalacion.h"
#include "ArchivoIniSuite.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "clsArchivoIni.h"
#include "clsFunciones.h"

namespace {

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QString ajuste(const QString& clave) {
    return clsArchivoIni::LeerIni(ArchivoIniSuite(), kSeccionAjustesInstalacion, clave).trimmed();
}

}  // namespace

CuentaEnvio CargarCuentaEnvio(const QString& usuario) {
    CuentaEnvio c;
    // The stored (enciphered) password; deciphered once the account is chosen.
    QString claveGuardada;
    clsRecordset rs;
    if (gConexion().ExisteRegistro(QStringLiteral("ta_usuarios"), usuario, QStringLiteral("nombre"), &rs, 8)) {
        c.eMailServer = texto(rs.Campo(QStringLiteral("eMail_Server")));
        c.eMailUsuario = texto(rs.Campo(QStringLiteral("email_usuario")));
        claveGuardada = texto(rs.Campo(QStringLiteral("email_Password")));
        c.eMailOtroServer = texto(rs.Campo(QStringLiteral("email_ServerOtro")));
        c.eMailDe = texto(rs.Campo(QStringLiteral("email_de")));
    }
    gConexion().CerrarRecordset(rs);
    if (c.eMailServer.trimmed().isEmpty()) c.eMailServer = Cfg(QStringLiteral("email_server")).trimmed();
    if (c.eMailUsuario.trimmed().isEmpty()) c.eMailUsuario = Cfg(QStringLiteral("email_usuario")).trimmed();
    if (claveGuardada.trimmed().isEmpty()) claveGuardada = Cfg(QStringLiteral("email_password")).trimmed();
    if (c.eMailOtroServer.trimmed().isEmpty()) c.eMailOtroServer = Cfg(QStringLiteral("eMail_OtroServer")).trimmed();

    if (c.eMailUsuario.trimmed().isEmpty()) {
        c.eMailUsuario = ajuste(kCuentaRespaldoUsuario);
        c.eMailServer = ajuste(kCuentaRespaldoServidor);
        c.eMailOtroServer = ajuste(kCuentaRespaldoOtroServidor);
        claveGuardada = ajuste(kCuentaRespaldoPassword);
    }
    if (!claveGuardada.trimmed().isEmpty()) {
        const auto clave = clsFunciones::Desencriptar(claveGuardada.trimmed());
        if (clave) c.eMailPassword = *clave;
        else c.claveInvalida = true;
    }
    if (c.eMailDe.trimmed().isEmpty()) c.eMailDe = Cfg(QStringLiteral("eMail_De")).trimmed();
    return c;
}
