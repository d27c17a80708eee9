#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class clsRecordset;

// The statement builder and a few lookups on the main connection.
//
// A write is built row by row: AgregaCampo for each column (the first with
// `nuevaLista` set), then ArmaSentenciaSQL for the row's table, which appends
// the statement and one blank element to the caller's batch; the batch goes
// to GActualizarDatoScript as one transaction.

struct CampoSQL {
    QString nombre;
    QString valor;  // already an SQL literal, or the word Null
};

// The one field list of the process. Two statements are never built
// interleaved in it.
QList<CampoSQL>& gCamposSQL();

// Adds a column to gCamposSQL. Apostrophes are dropped from a text value (the
// caller's variable loses them too); "NULL" in any case becomes the bare word
// Null; anything else is written as a literal by the main connection's
// FormatoSQL with the type mark ("'" texts and dates, "@" numbers). A date
// value gives the engine's date literal.
void AgregaCampo(const QString& columna, QString& valor, const QString& marca = QStringLiteral("'"),
                 bool nuevaLista = false);
void AgregaCampo(const QString& columna, const QVariant& valor, const QString& marca = QStringLiteral("'"),
                 bool nuevaLista = false);

// Turns the list into "INSERT INTO T (A,B) VALUES (x,y)" or
// "UPDATE T SET A = x,B = y <condition>" (the condition gets " WHERE " in
// front when it has no WHERE of its own, in the caller's variable too),
// appends it and one blank element to the batch, and empties the list to one
// blank field unless `mantenerLista`.
void ArmaSentenciaSQL(QList<CampoSQL>& campos, QStringList& lote, const QString& tabla, bool actualizar,
                      QString& condicion, bool mantenerLista = false);
void ArmaSentenciaSQL(QList<CampoSQL>& campos, QStringList& lote, const QString& tabla, bool actualizar = false,
                      const QString& condicion = {}, bool mantenerLista = false);

// Appends "(A,B) VALUES (x,y)" to the head the caller wrote; `limpiar`
// empties the list entirely.
void ArmaCamposValores(QString& texto, QList<CampoSQL>& campos, bool limpiar = true);

// "C=v0 OR C=v1 ..." from the values (the caller puts the blanks into the
// column and the joiner). The first value is always used; later blank ones
// are passed over when `saltarBlancos`; `pruebaNulo` adds "C is null ".
// With the quote "'" apostrophes inside the values are doubled; with no
// quote the values are written as they are (numbers). No values: "1=1".
QString ArmaCondicionOR(const QString& columna, const QString& operador, const QStringList& valores,
                        const QString& juntor, const QString& comillas = {}, bool pruebaNulo = false,
                        bool saltarBlancos = false);

// The SQL Server text rewritten for an Oracle connection (the main
// connection's text, or the one given, mentions "oracle"): "LEN" becomes
// "LENGTH", and "SELECT TOP n * FROM T" becomes "SELECT * FROM T WHERE
// ROWNUM <= n". Any other connection gets the text unchanged.
QString TraduceSQLOracle(const QString& sql);
QString TraduceSQLOracle(const QString& sql, const QString& cadenaConexion);

// True when the table has a row whose column equals the value (type 8 text,
// compared trimmed; 7 a date: a date value or a ready date literal; 3, 5, 4
// numbers; any other type: the value is an SQL expression of the caller), or
// that meets `condicion` when one is given. With `rs` the row stays there,
// read-only or updatable as `soloLectura` says. A failure asks Abort / Retry
// / Ignore.
bool ExisteRegistroEnTabla(const QString& tabla, const QVariant& valor, const QString& columna,
                           clsRecordset* rs = nullptr, int tipo = 8, const QString& condicion = {},
                           bool soloLectura = true);

// True when the chart of accounts has the code, looked up by "Codigo" and
// then by "CodigoOpcional" (or the other way round with `porOpcional`). A
// match by the optional code replaces `codigo` by the account's own code and
// sets `porOpcional`. `rs` is left on the row found. False with the error in
// the main connection's list when a lookup failed (no "not found" then).
bool ExisteCuenta(QString& codigo, clsRecordset& rs, bool soloLectura, bool& porOpcional);

// The fiscal period of MV_EJERCICIOS that holds the date; 1 when none does or
// the text is no date (a failed query leaves its error in the main
// connection's list).
qint16 ObtienePeriodo(const QString& fecha);
qint16 ObtienePeriodo(const QDate& fecha);
