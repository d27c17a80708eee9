/*
 * Reads and writes settings, rows of key, group, value and auxiliary value, in two stores: a table
 * on the main connection whose name comes from the shared run state, and a fixed table on the
 * statistics connection. Single reads of either store end in one routine that opens the query and
 * takes its first row, and writes of either store share another. In front of the main store stands
 * an in-memory cache, used only when the running program's name is on a list; a read fills it and
 * a write drops the entry it touched. The statistics store is not cached.
 */
#include "ModConfiguracion.h"

#include <optional>

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ObservadorSQL.h"
#include "SqliteFunciones.h"
#include "clsFunciones.h"

namespace {

const QString kTablaFija = QStringLiteral("TA_CONFIGURACION");

bool esGrupoDatos(const QString& grupo) { return grupo.compare(kGrupoDatos, Qt::CaseInsensitive) == 0; }

// The statements of the two date keys go to the server in upper case, as
// the suite has always sent them.
bool esClaveFecha(const QString& clave) {
    // The square brackets are part of the key text, so the same words without them do not count as
    // a date key.
    const QString c = clave.trimmed();
    return c.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0 ||
           c.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0;
}

bool esTheme(const QString& clave) { return clave.trimmed().compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0; }

// The table of the main store, defaulted the first time a reader finds it blank.
QString tablaConfiguracion() {
    // A reference into the shared state, not a copy: the default assigned below stays there for
    // whatever reads gTablaConfiguracion afterwards.
    QString& tabla = Estado().gTablaConfiguracion;
    if (tabla.trimmed().isEmpty()) tabla = kTablaFija;
    return tabla;
}

// The WHERE clause comes last so that callers can append further AND conditions. The key is quoted
// by FormatoSQL, while the table name goes in as it stands.
QString sqlLectura(const clsConexionBD& cn, const QString& tabla, const QString& clave) {
    return QStringLiteral("SELECT VALOR, valoraux FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
           cn.FormatoSQL(clave.trimmed());
}

// Two flags because the outcomes differ in use: hayFila lets CfgAux tell a missing row from an
// empty auxiliary value, and leida keeps leerCfg from caching the result of a failed open.
struct Lectura {
    QString valor;
    QString valorAux;
    bool hayFila = false;
    bool leida = false;  // false when a failed open was answered "Ignorar"
};

// Opens a settings read and takes its first row. A failure goes to the error
// dialog: "Ignorar" goes on as if no row came back, "Reintentar" repeats the
// open, every other answer leaves.
std::optional<Lectura> leer(clsConexionBD& cn, const QString& sql, const QString& rutina) {
    // Notified once, ahead of the loop, so a repeated open is not reported again.
    NotificarSQL(sql);
    clsRecordset rs;
    Lectura lectura;
    for (;;) {
        if (cn.AbrirRecordset(sql, rs, clsRecordset::adOpenForwardOnly, clsRecordset::adLockReadOnly)) {
            lectura.leida = true;
            break;
        }
        const ErrorInfo error = cn.Errores().isEmpty() ? ErrorInfo{} : cn.Errores().first();
        const int respuesta = ManejaError(error, -1, rutina);
        if (respuesta == vb::vbRetry) continue;
        if (respuesta == vb::vbIgnore) break;
        cn.CerrarRecordset(rs);
        // Empty optional means the user left the error dialog, which is different from a key
        // without a row. leerCfg passes the difference on; CfgAux and CfgCV turn it into an empty
        // string.
        return std::nullopt;
    }
    if (rs.Bof()) {
        // A missing key reads as one space, so isEmpty() is false on it. Callers that look for
        // "not configured" have to trim first, as the THEME test in valorLeido does.
        lectura.valor = QStringLiteral(" ");
    } else {
        lectura.hayFila = true;
        lectura.valor = clsFunciones::NoNulo(rs.Campo(QStringLiteral("VALOR")));
        lectura.valorAux = clsFunciones::NoNulo(rs.Campo(QStringLiteral("valoraux")));
    }
    cn.CerrarRecordset(rs);
    return lectura;
}

// The value a read hands its caller, the auxiliary one through `valorAux`.
QString valorLeido(const QString& clave, const Lectura& lectura, QString* valorAux) {
    // Written even when no row was found, so the caller's variable never keeps the value of an
    // earlier read.
    if (valorAux) *valorAux = lectura.valorAux;
    if (esTheme(clave) && lectura.valor.trimmed().isEmpty()) return QStringLiteral("1");
    return lectura.valor;
}

// The write shared by the main store and the statistics store. Every failure
// is passed over: a setting that cannot be stored is not worth stopping for.
void grabar(clsConexionBD& cn, const QString& tabla, const QString& clave, const QVariant& valor,
            const QString& valorAux, bool politicaNegocio, const QString& grupo, bool trimValor, bool borrar,
            bool condicionGrupo, bool recortarAuxSiempre) {
    QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
                  cn.FormatoSQL(clave);
    // The statistics store is searched by key alone, as CfgCV reads it; the row found then takes
    // the group passed in. In the main store a group other than kGrupoDatos narrows the search,
    // the same rule leerCfg follows.
    if (condicionGrupo && !esGrupoDatos(grupo)) sql += QStringLiteral(" AND GRUPO = ") + cn.FormatoSQL(grupo);
    NotificarSQL(sql);
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs, clsRecordset::adOpenDynamic, clsRecordset::adLockOptimistic)) return;
    if (rs.Bof()) {
        // Deleting a key that is not there writes nothing.
        if (borrar) {
            cn.CerrarRecordset(rs);
            return;
        }
        rs.AddNew();
    } else if (borrar) {
        rs.Delete();
        cn.CerrarRecordset(rs);
        return;
    } else {
        rs.MoveFirst();
    }
    const QString texto = clsFunciones::NoNulo(valor);
    rs.Fijar(QStringLiteral("GRUPO"), grupo);
    // Keys are stored trimmed and in upper case whatever the caller's spelling: "grserver" and
    // "grServer" both end up as GRSERVER.
    rs.Fijar(QStringLiteral("CLAVE"), clave.trimmed().toUpper());
    rs.Fijar(QStringLiteral("VALOR"), trimValor ? texto.trimmed() : texto);
    rs.Fijar(QStringLiteral("PoliticaNegocio"), politicaNegocio);
    // An empty auxiliary value leaves the stored one untouched. To blank it, pass spaces with
    // trimming on: "  " is not empty, so it gets here and is stored as "".
    if (!valorAux.isEmpty())
        rs.Fijar(QStringLiteral("VALORAUX"), (trimValor || recortarAuxSiempre) ? valorAux.trimmed() : valorAux);
    rs.Update();
    cn.CerrarRecordset(rs);
}

}  // namespace

namespace {
// Answers nullopt only when the user leaves the error dialog. A closed main connection gives an
// empty string before the cache is even looked at, so cached values are not served without a
// connection.
std::optional<QString> leerCfg(const QString& clave, QString* valorAux, const QString& grupo) {
    clsConexionBD& cn = gConexion();
    if (!cn.EstaConectado()) return QString();
    const QString tabla = tablaConfiguracion();
    if (CfgCacheHabilitado()) {
        QString valor, aux;
        if (CfgCacheObtener(clave, &valor, &aux, grupo)) {
            if (valorAux) *valorAux = aux;
            return valor;
        }
    }
    QString sql = sqlLectura(cn, tabla, clave);
    if (!esGrupoDatos(grupo)) sql += QStringLiteral(" AND GRUPO =") + cn.FormatoSQL(grupo);
    if (esClaveFecha(clave)) sql = sql.toUpper();
    const auto lectura = leer(cn, sql, QStringLiteral("Cfg"));
    if (!lectura) return std::nullopt;
    // What gets cached is the final value, after the THEME default, and a missing key is cached
    // too, as its single space. It is therefore not queried again until a write or an invalidation
    // drops the entry.
    const QString valor = valorLeido(clave, *lectura, valorAux);
    // A read that failed is not remembered: the next one asks the database again.
    if (lectura->leida && CfgCacheHabilitado()) CfgCacheGuardar(clave, valor, lectura->valorAux, grupo);
    return valor;
}
}  // namespace

// Leaving the error dialog looks like an empty value here; a caller that must tell them apart uses
// CfgLeida.
QString Cfg(const QString& clave, QString* valorAux, const QString& grupo) {
    return leerCfg(clave, valorAux, grupo).value_or(QString());
}

std::optional<QString> CfgLeida(const QString& clave, const QString& grupo) { return leerCfg(clave, nullptr, grupo); }

// Reads several keys with one query, whatever their group, and shows no dialog. False means
// `valores` was not touched: the cache is on, the connection is closed, the list is empty or the
// open failed. On true each requested key has an entry, a missing one getting the same value Cfg
// would give.
bool CfgVarias(const QStringList& claves, QHash<QString, QString>& valores) {
    clsConexionBD& cn = gConexion();
    if (CfgCacheHabilitado() || !cn.EstaConectado() || claves.isEmpty()) return false;
    QStringList literales;
    for (const QString& clave : claves) literales << cn.FormatoSQL(clave.trimmed());
    const QString sql = QStringLiteral("SELECT CLAVE, VALOR FROM ") + tablaConfiguracion() +
                        QStringLiteral(" with(nolock)  WHERE CLAVE IN (") + literales.join(QLatin1Char(',')) +
                        QLatin1Char(')');
    NotificarSQL(sql);
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs, clsRecordset::adOpenForwardOnly, clsRecordset::adLockReadOnly)) return false;
    // The rows of a key come in the order of the key's index, the order in
    // which Cfg's read of that key alone takes them: the first one answers.
    QHash<QString, Lectura> leidas;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString clave = clsFunciones::NoNulo(rs.Campo(QStringLiteral("CLAVE")));
        // Results are filed under the caller's own spelling, not the stored one, so the caller can
        // look them up with the text it asked for. No break on a match: two spellings of one key
        // in the list are both served by the same row.
        for (const QString& pedida : claves)
            if (!leidas.contains(pedida) && SqliteFunciones::Comparar(clave, pedida.trimmed()) == 0)
                leidas.insert(pedida, {clsFunciones::NoNulo(rs.Campo(QStringLiteral("VALOR"))), {}, true, true});
    }
    cn.CerrarRecordset(rs);
    for (const QString& clave : claves)
        valores.insert(clave, valorLeido(clave, leidas.value(clave, {QStringLiteral(" "), {}, false, true}), nullptr));
    return true;
}

// With the cache off and the connection open, a failure comes back as false with its error and no
// dialog. Otherwise each key goes through Cfg, which may show the dialog, and the answer is true
// even if the connection is closed and the values are empty.
bool CfgLeidas(const QStringList& claves, QHash<QString, QString>& valores, ErrorInfo* error) {
    clsConexionBD& cn = gConexion();
    if (!CfgCacheHabilitado() && cn.EstaConectado()) {
        if (CfgVarias(claves, valores)) return true;
        if (error) *error = cn.UltimoError();
        return false;
    }
    for (const QString& clave : claves) valores.insert(clave, Cfg(clave));
    return true;
}

// Bypasses the cache and ignores the group. A non-empty `valor` picks among rows that share the
// key. One space means no such row; an empty string can also mean the user left the error dialog.
QString CfgAux(const QString& clave, const QString& valor) {
    clsConexionBD& cn = gConexion();
    QString sql = sqlLectura(cn, tablaConfiguracion(), clave);
    if (!valor.isEmpty()) sql += QStringLiteral(" AND VALOR = ") + cn.FormatoSQL(valor);
    if (esClaveFecha(clave)) sql = sql.toUpper();
    const auto lectura = leer(cn, sql, QStringLiteral("CfgAux"));
    if (!lectura) return {};
    return lectura->hayFila ? lectura->valorAux : QStringLiteral(" ");
}

void GrabaDfg(const QString& clave, const QVariant& valor, const QString& valorAux, bool politicaNegocio,
              const QString& grupo, bool trimValor, bool borrar) {
    // Defaulted here too: a write before the first read must not be lost.
    grabar(gConexion(), tablaConfiguracion(), clave, valor, valorAux, politicaNegocio, grupo, trimValor, borrar, true,
           false);
    // Dropped whether or not the write succeeded, since grabar reports nothing; the next read
    // fetches what the table really holds. A blank key empties the whole cache.
    CfgCacheInvalidar(clave, grupo);
}

// Does not check the connection first, unlike Cfg: a failed open goes to the error dialog.
// VerificaConexionCV therefore calls it only once the statistics connection is open.
QString CfgCV(const QString& clave, QString* valorAux) {
    clsConexionBD& cn = gConexionEstadisticas();
    QString sql = sqlLectura(cn, kTablaFija, clave);
    if (esClaveFecha(clave)) sql = sql.toUpper();
    const auto lectura = leer(cn, sql, QStringLiteral("CfgCV"));
    if (!lectura) return {};
    return valorLeido(clave, *lectura, valorAux);
}

void GrabaCfgCV(const QString& clave, const QVariant& valor, const QString& valorAux, bool politicaNegocio,
                const QString& grupo, bool trimValor) {
    // The last three arguments mean no deletion, a search by key without the group, and an
    // auxiliary value trimmed even when `trimValor` is false.
    grabar(gConexionEstadisticas(), kTablaFija, clave, valor, valorAux, politicaNegocio, grupo, trimValor, false,
           false, true);
}

// ---- Cache --------------------------------------------------------------------

CacheConfiguracion& gCacheCfg() {
    static CacheConfiguracion cache;
    return cache;
}

bool& gCacheCfgCargada() {
    // Set once a preload has run to its end. It is separate from the cache's `creada`, which a
    // single lookup or store already sets.
    static bool cargada = false;
    return cargada;
}

QStringList& ProgramasConCacheCfg() {
    static QStringList programas;
    return programas;
}

// The program name is put in upper case and the list is compared exactly, so names must be added
// to the list in upper case.
bool CfgCacheHabilitado() {
    const QStringList& programas = ProgramasConCacheCfg();
    return !programas.isEmpty() && programas.contains(NombreEjecutable().toUpper());
}

// The table is part of the key so that entries do not mix if the configured table changes.
// Example: table TA_CONFIGURACION, group " Red " and key "timeout" give
// "TA_CONFIGURACION|RED|TIMEOUT".
QString CfgCacheClave(const QString& clave, const QString& grupo) {
    QString g = grupo.trimmed().toUpper();
    if (g.isEmpty()) g = kGrupoDatos;
    return tablaConfiguracion().trimmed().toUpper() + QLatin1Char('|') + g + QLatin1Char('|') +
           clave.trimmed().toUpper();
}

bool CfgCacheObtener(const QString& clave, QString* valor, QString* valorAux, const QString& grupo) {
    CacheConfiguracion& cache = gCacheCfg();
    cache.creada = true;
    const auto it = cache.entradas.constFind(CfgCacheClave(clave, grupo));
    if (it == cache.entradas.constEnd()) return false;
    if (valor) *valor = it->first;
    if (valorAux) *valorAux = it->second;
    return true;
}

void CfgCacheGuardar(const QString& clave, const QString& valor, const QString& valorAux, const QString& grupo) {
    CacheConfiguracion& cache = gCacheCfg();
    cache.creada = true;
    cache.entradas.insert(CfgCacheClave(clave, grupo), {valor, valorAux});
}

void CfgCacheInvalidar(const QString& clave, const QString& grupo) {
    CacheConfiguracion& cache = gCacheCfg();
    if (!cache.creada) return;
    if (!clave.trimmed().isEmpty()) {
        // Removing one entry leaves the loaded flag alone, because the next read of that key fills
        // it in again.
        cache.entradas.remove(CfgCacheClave(clave, grupo));
        return;
    }
    cache.entradas.clear();
    // After a full clear the next preload has to query again even without `forzar`.
    gCacheCfgCargada() = false;
}

// Fills the cache with one query over the table, once unless `forzar` is given. If the open fails
// it ends quietly with an empty cache, and reads fetch their keys one by one.
void CfgCachePrecargarConfiguracion(bool forzar) {
    if (!CfgCacheHabilitado()) return;
    clsConexionBD& cn = gConexion();
    if (!cn.EstaConectado()) return;
    const QString tabla = tablaConfiguracion();
    CacheConfiguracion& cache = gCacheCfg();
    cache.creada = true;
    if (gCacheCfgCargada() && !forzar) return;
    cache.entradas.clear();

    // Values over the limit stay out of the cache: they are read from the
    // table when asked for.
    const QString limite = QString::number(8000);
    // The limit is in bytes and inclusive: 8000 is kept, 8001 is not. One oversized column marks
    // the whole row as Excedido. A NULL column has a NULL length, which fails the comparison and
    // so does not count as oversized.
    const QString sql = QStringLiteral("SELECT CLAVE, GRUPO,") + QStringLiteral(" CASE WHEN DATALENGTH(VALOR) > ") +
                        limite + QStringLiteral(" THEN NULL ELSE VALOR END AS VALOR,") +
                        QStringLiteral(" CASE WHEN DATALENGTH(VALORAUX) > ") + limite +
                        QStringLiteral(" THEN NULL ELSE VALORAUX END AS VALORAUX,") +
                        QStringLiteral(" CASE WHEN DATALENGTH(VALOR) > ") + limite +
                        QStringLiteral(" OR DATALENGTH(VALORAUX) > ") + limite +
                        QStringLiteral(" THEN 1 ELSE 0 END AS Excedido,") +
                        QStringLiteral(" DATALENGTH(VALOR) AS BytesValor, DATALENGTH(VALORAUX) AS BytesValorAux") +
                        QStringLiteral(" FROM ") + tabla + QStringLiteral(" with(nolock)");
    NotificarSQL(sql);
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs, clsRecordset::adOpenForwardOnly, clsRecordset::adLockReadOnly)) return;
    for (; !rs.Eof(); rs.MoveNext()) {
        QString grupo = clsFunciones::NoNulo(rs.Campo(QStringLiteral("GRUPO"))).trimmed();
        if (grupo.isEmpty()) grupo = kGrupoDatos;
        // Storing such a row would make the cache answer with the NULL put in place of the long
        // text. Skipped, the key misses on its first read and leerCfg fetches the full value.
        if (clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("Excedido"))) == 1) continue;
        CfgCacheGuardar(clsFunciones::NoNulo(rs.Campo(QStringLiteral("CLAVE"))),
                        clsFunciones::NoNulo(rs.Campo(QStringLiteral("VALOR"))),
                        clsFunciones::NoNulo(rs.Campo(QStringLiteral("VALORAUX"))), grupo);
    }
    cn.CerrarRecordset(rs);
    gCacheCfgCargada() = true;
}
