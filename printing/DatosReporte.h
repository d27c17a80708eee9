#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <kainjow/mustache.hpp>

#include "FormulaSeleccion.h"
#include "FormulasReporte.h"

class clsConexionBD;

// The data a report template receives (the report data contract):
//
//   filas          every row read, in the report's order; each row has its
//                  columns under their upper-case names (COLUMNA2, SECCION);
//                  on a join the first column of a name is the one kept
//   hay_filas      true when at least one row was read
//   primera        the first row's columns, for a header shown once
//   tipos.X        the rows whose TIPO is X ("_" for an empty TIPO), with
//                  tipos.X.filas and tipos.X.secciones: one entry per SECCION
//                  in order of first appearance, each with SECCION and filas
//   formulas.X     the named formulas, X the upper-case name with blanks as
//                  "_" (formulas.NOMBREEMPRESA, formulas.CONDICION_IVA)
//   bloques.X      the linked blocks of the template (see PlantillaReporte):
//                  like tipos.X, plus hay_filas; every block listed is there,
//                  empty when it has no rows
//   es.T, con.X    in every row (filas, primera, tipos, bloques): es.T is
//                  true for the row's TIPO T ("_" for an empty TIPO), con.X
//                  when its column X says something (not blank, not the
//                  staging's "." for a missing text, not a zero amount). A
//                  text, even empty, is true in a section, so these let a
//                  template show each kind of row in order and leave out
//                  what is empty: {{#filas}}{{#es.IN}}..{{#con.COLUMNA8}}..
//   moneda         a section that shows the amount it holds as money:
//                  {{#moneda}}{{COLUMNA3}}{{/moneda}} "15000,5" -> "15.000,50"
//
// The order of the rows: the caller's sort fields; else the template's
// "orden"; else, on the staging tables, the order of insertion (ID).
// Values come as display text: dates dd/mm/yyyy (with the time when it is not
// midnight), decimals es_AR with two places, pictures as data: addresses for
// <img src="{{QR_AFIP}}">.

struct FilaReporte {
    QList<QPair<QString, QString>> campos;  // (upper-case name, display text)
    QString valor(const QString& clave) const;
};

// The SELECT of a report: FROM the template's origen or the one table the
// selection names, WHERE the translated selection, ORDER BY the sort fields
// ("+{T.F}" ascending, "-{T.F}" descending). An empty *sql means the report
// reads no rows (no origen and a blank selection). False with a Spanish
// *error.
bool ArmarConsulta(const CondicionSQL& condicion, const QStringList& camposOrden, const QString& origen,
                   const QString& orden, QString* sql, QString* error);

// The SELECT of a template's linked blocks: the rows of tabla whose columna
// equals one bound value and whose TIPO is one of tipos (bound after it), in
// the order of insertion on the staging tables. False with *error when the
// names are not plain identifiers.
bool ArmarConsultaBloques(const QString& tabla, const QString& columna, const QStringList& tipos, QString* sql,
                          QString* error);

// Runs sql (SQL Server dialect, adapted to the engine) with its bound values
// on the connection and reads every row.
bool LeerFilas(clsConexionBD& conexion, const QString& sql, const QList<QVariant>& valores, QList<FilaReporte>* filas,
               QString* error);

// A database value as the report shows it.
QString TextoDeValor(const QVariant& valor, bool sqlite);

kainjow::mustache::data ArmarDatos(const QList<FilaReporte>& filas, const QList<FormulaNombrada>& formulas,
                                   const QStringList& bloques = {}, const QList<FilaReporte>& filasBloques = {});
