#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A named formula as the callers hand it to a report: the name, an equals
// sign and the value, with whatever spacing each caller uses:
//   "ENCABEZADO = 'CIERRE NRO: 12'", "NOMBREEMPRESA= 'Kiosco'",
//   "fechaDesde =Date(2024,3,1)", "Condicion IVA= 'IVA:Resp. Inscripto'".
// A quoted value is everything between the first and the last quote, taken
// as written (values are pasted unescaped, so an apostrophe inside a company
// name stays one). A date gives "dd/mm/yyyy"; a bare number is kept as
// written.
struct FormulaNombrada {
    QString nombre;  // as written, trimmed
    QString clave;   // the template's name: upper case, blanks as "_" (CONDICION_IVA)
    QString valor;
};

// False with a Spanish *error for a text that is none of the forms above.
// A blank text is no formula: false with an empty error.
bool LeerFormula(const QString& texto, FormulaNombrada* formula, QString* error);

// Every non-blank text of the lists, in order; a later formula of the same
// name replaces an earlier one. False with *error at the first bad text.
bool LeerFormulas(const QStringList& textos, QList<FormulaNombrada>* formulas, QString* error);

// The template key of a formula or column name.
QString ClavePlantilla(const QString& nombre);
