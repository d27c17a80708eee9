#pragma once
#include <optional>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "ErrorInfo.h"

// The configuration store: one text value and one auxiliary text per key
// and group in TA_CONFIGURACION of the main database (the table
// Estado().gTablaConfiguracion names), and the same table in the statistics
// database.
//
// Cfg has three distinct results callers rely on: the stored text (possibly
// empty), a single blank " " when the key has no row, and the empty text when
// the main connection is not open or a failed read was not answered with
// "Ignorar".

inline const QString kGrupoDatos = QStringLiteral("DATOS");

// The value of a key. `valorAux` (when given) receives the auxiliary value;
// it is left untouched when the main connection is closed. Under group
// "DATOS" (any case) a row of any group answers. "THEME" reads "1" when blank.
QString Cfg(const QString& clave, QString* valorAux = nullptr, const QString& grupo = kGrupoDatos);
// The same, told apart from a read that failed: nullopt when the read failed
// (its error box has been shown) and was not answered with "Ignorar", for a
// command that must not go on with a value nobody read.
std::optional<QString> CfgLeida(const QString& clave, const QString& grupo = kGrupoDatos);

// The values of several keys of group "DATOS" in one read, each as Cfg
// answers it (the first row of the key, " " when it has none), into
// `valores` under the key as given. False when they cannot be read that way
// (the settings cache in use, no connection, the read failed): Cfg is then
// to be asked key by key, with its own handling of a failed read.
bool CfgVarias(const QStringList& claves, QHash<QString, QString>& valores);
// The same for a command that must not go on with a value nobody read: in
// one read where the store allows it (key by key through Cfg otherwise),
// with no error box. False, with the reason in *error, when the read
// failed: a setting that could not be read is not one that is missing.
bool CfgLeidas(const QStringList& claves, QHash<QString, QString>& valores, ErrorInfo* error = nullptr);

// The auxiliary value of the key's row (of the row with that value, when
// `valor` is not empty); " " when there is none.
QString CfgAux(const QString& clave, const QString& valor = {});

// Stores a key: the first row of the key (and of the group, unless it is
// "DATOS") is updated, or a row is added. The key is stored trimmed and upper
// case, a number as its text; an empty `valorAux` keeps the stored one.
// Failures are passed over silently.
void GrabaDfg(const QString& clave, const QVariant& valor, const QString& valorAux = {},
              bool politicaNegocio = false, const QString& grupo = kGrupoDatos, bool trimValor = true,
              bool borrar = false);

// The twins on the statistics connection, always on "TA_CONFIGURACION" and
// without a group condition.
QString CfgCV(const QString& clave, QString* valorAux = nullptr);
void GrabaCfgCV(const QString& clave, const QVariant& valor, const QString& valorAux = {},
                bool politicaNegocio = false, const QString& grupo = kGrupoDatos, bool trimValor = true);

// ---- The per-process cache in front of Cfg ----------------------------------
//
// Only some programs of the suite read their settings through it; for this
// program CfgCacheHabilitado() is false and every read is a round trip.

struct CacheConfiguracion {
    bool creada = false;
    QHash<QString, QPair<QString, QString>> entradas;  // key -> (value, auxiliary value)
};
CacheConfiguracion& gCacheCfg();
bool& gCacheCfgCargada();

bool CfgCacheHabilitado();
// The executable names (upper case, without extension) of the programs that
// use the cache. Empty for this program.
QStringList& ProgramasConCacheCfg();

void CfgCachePrecargarConfiguracion(bool forzar = false);
QString CfgCacheClave(const QString& clave, const QString& grupo = kGrupoDatos);
bool CfgCacheObtener(const QString& clave, QString* valor, QString* valorAux, const QString& grupo = kGrupoDatos);
void CfgCacheGuardar(const QString& clave, const QString& valor, const QString& valorAux,
                     const QString& grupo = kGrupoDatos);
// A blank key empties the whole cache and marks it as not loaded.
void CfgCacheInvalidar(const QString& clave, const QString& grupo = kGrupoDatos);
