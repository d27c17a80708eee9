#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The record-selection formulas the system writes, turned into a WHERE
// condition with bound values. The language understood is the part of the
// report engine's formula language that the callers use:
//
//   condition  := alternative { OR alternative }
//   alternative := factor { AND factor }
//   factor     := "(" condition ")" | {TABLE.FIELD} = value
//   value      := 'text' | "text" | number | Date(year, month, day)
//
// Keywords ignore case; inside a text a doubled quote stands for one. A
// field name may hold blanks or "-" ({MV_ASIENTOS.NUMERO ASIENTO}). Every
// value becomes a bound parameter, so nothing inside a value can change what
// the statement does. Anything outside this language is refused with a
// Spanish message naming the place, never guessed at.
struct CondicionSQL {
    QString where;            // empty for a blank formula (every row)
    QList<QVariant> valores;  // one per "?" of where, in order
    QStringList tablas;       // tables named by the formula, first spelling, without repeats (case ignored)
    QString error;            // empty when the formula was translated
    bool ok() const { return error.isEmpty(); }
};

// Fields are written [TABLE].[FIELD], which both engines accept. A date
// comparison is the day's range: [F] >= day AND [F] < next day, bound as
// ISO text on SQLite (where dates are stored as ISO text) and as a date-time
// elsewhere.
// Numbers are the digits 0-9 (other scripts' digits, and numbers out of
// range, are refused with their position); parentheses nest at most
// kProfundidadMaximaFormula deep.
inline constexpr int kProfundidadMaximaFormula = 200;
CondicionSQL TraducirFormulaSeleccion(const QString& formula, bool sqlite);

// A {TABLE.FIELD} reference as [TABLE].[FIELD]; false with *error when the
// text is no such reference or names something that is not a plain
// identifier.
bool TraducirCampo(const QString& referencia, QString* tabla, QString* campoSql, QString* error);
