#include "ComunCaja.h"

#include "clsConexionBD.h"

namespace ComunCaja {

QString Texto(const clsConexionBD& cn, const QString& valor) { return cn.FormatoSQL(valor, QStringLiteral("'")); }

QString Numero(const clsConexionBD& cn, double valor) { return cn.FormatoSQL(valor, QStringLiteral("@")); }

ErrorInfo PrimerError(const clsConexionBD& cn, const QString& origen) {
    if (!cn.Errores().isEmpty()) return cn.Errores().first();
    return ErrorInfo{5, QStringLiteral("No se pudo leer la base de datos."), origen, {}};
}

}  // namespace ComunCaja
