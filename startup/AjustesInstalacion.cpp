#include "AjustesInstalacion.h"

#include "ArchivoIniSuite.h"
#include "clsArchivoIni.h"
#include "clsFunciones.h"

namespace {
QString leer(const QString& clave) {
    return clsArchivoIni::LeerIni(ArchivoIniSuite(), kSeccionAjustesInstalacion, clave).trimmed();
}
}  // namespace

std::optional<QString> SecretoInstalacion(const QString& clave, const QString& porDefecto) {
    const QString cifrado = leer(clave);
    if (cifrado.isEmpty()) return porDefecto;
    return clsFunciones::Desencriptar(cifrado);
}

std::optional<QString> PasswordBaseDatos(const QString& baseDatos) {
    return SecretoInstalacion(QStringLiteral("PasswordBaseDatos"), baseDatos.trimmed());
}

AjustesServidorCentral LeerAjustesServidorCentral() {
    AjustesServidorCentral a;
    a.privado = leer(QStringLiteral("ServidorCentralPrivado"));
    a.publico1 = leer(QStringLiteral("ServidorCentralPublico1"));
    a.publico2 = leer(QStringLiteral("ServidorCentralPublico2"));
    a.alternativo = leer(QStringLiteral("ServidorCentralAlternativo"));
    return a;
}

QString ServidorFTPAlternativo() { return leer(QStringLiteral("ServidorFTPAlternativo")); }
