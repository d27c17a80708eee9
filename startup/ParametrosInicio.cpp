/*
 * Cuts the values out of a start-up parameter string. AnalizarParametros asks ValorParametro for
 * one key after another and then applies the fallbacks, some of which need a value read earlier.
 */
#include "ParametrosInicio.h"

namespace {
QString limpiar(QString valor) { return valor.remove(QLatin1Char('=')).trimmed(); }
}  // namespace

std::optional<QString> ValorParametro(const QString& texto, const QString& clave, bool* cortado) {
    // Also stays true when the key is missing, so callers look at the optional first and at this
    // flag second.
    if (cortado) *cortado = true;
    const qsizetype p = texto.indexOf(clave, 0, Qt::CaseInsensitive);
    if (p < 0) return std::nullopt;
    const qsizetype desde = p + clave.size();
    const qsizetype fin = texto.indexOf(QLatin1Char(';'), p);
    if (fin < 0) {
        if (clave.compare(QLatin1String("@ParametroAdicional"), Qt::CaseInsensitive) == 0)
            return limpiar(texto.mid(desde, clave.size()));
        if (cortado) *cortado = false;
        return QString();
    }
    return limpiar(texto.mid(desde, fin - desde));
}

ParametrosInicio AnalizarParametros(const QString& texto, const QString& usuarioAnterior,
                                    const QString& cajaAnterior) {
    ParametrosInicio r;
    bool cortado = true;

    r.parametroAdicional = ValorParametro(texto, QStringLiteral("@ParametroAdicional")).value_or(QString());
    r.servidor = ValorParametro(texto, QStringLiteral("@Server")).value_or(QString());
    r.baseDatos = ValorParametro(texto, QStringLiteral("@DbName")).value_or(QString());
    r.usuario = ValorParametro(texto, QStringLiteral("@Usuario")).value_or(QString());

    const std::optional<QString> logeado = ValorParametro(texto, QStringLiteral("@UsuarioLogeado"), &cortado);
    if (logeado) r.usuarioLogeado = cortado ? *logeado : limpiar(usuarioAnterior);
    // Needs r.usuario, read above; a logged-on user that is present but blank falls back to it
    // too.
    if (r.usuarioLogeado.trimmed().isEmpty()) r.usuarioLogeado = r.usuario.trimmed();

    if (const std::optional<QString> password = ValorParametro(texto, QStringLiteral("@Password"))) {
        // The database must be read before this comparison. An empty password with no database
        // name compares equal as well and gives the marker.
        r.password = password->compare(r.baseDatos, Qt::CaseInsensitive) == 0 ? kPasswordGuardada : *password;
    }

    const std::optional<QString> caja = ValorParametro(texto, QStringLiteral("@Caja"), &cortado);
    if (!caja) r.caja = QStringLiteral("1");
    else r.caja = cortado ? *caja : limpiar(cajaAnterior);
    return r;
}
