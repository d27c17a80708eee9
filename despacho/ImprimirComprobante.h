#pragma once
#include <QString>
#include <QStringList>

#include "TrabajoComprobante.h"

class clsReporte;

// Prints one voucher whose print rows were staged beforehand, through the
// report of its family, to the report printer's destination: the screen, a
// printer or a file; or sends it to the kitchen printer, or leaves it
// unprinted when its type says so ("Selectivo", "Controlador Fiscal:").
// Accounting vouchers go to the accounting-entry print instead.
//
//  tc, idComprobante (branch 4, number 8, letter 1), idComplemento: the voucher.
//  formulario: the report key ("FC", "LiqOPG", "RETIVA", "OT2" ...); on
//      return the report file chosen.
//  camposOrden, formulaSeleccion: the sort fields and selection, extended
//      for the voucher's family.
//  formulas: the caller's own named formulas.
//  codigoDestino: the report printer's destination; -1 takes the voucher
//      type's default destination; on return the code that was set. When it
//      is the file destination, the file is written whatever the type's
//      default destination says, and nothing else is printed.
//  sinFiltroId: the selection is not restricted to this voucher.
//  fecha: for the accounting-entry print.
//  archivoReporte: blank or "Todos" prints every copy with the family's
//      report files; another text prints once with that file.
//  esContable: set when the voucher is an accounting voucher; true on entry
//      sends it to the accounting-entry print.
//  unaCopia: exactly one copy.
//
// The print job ends on every path (FinalizarImpresion), except the
// accounting one, which runs jobs of its own.
ResultadoImpresion ImprimirComprobante(const QString& tc, const QString& idComprobante, const QString& idComplemento,
                                       QString& formulario, QStringList& camposOrden, QString& formulaSeleccion,
                                       const QStringList& formulas, qint16& codigoDestino, bool sinFiltroId,
                                       const QString& fecha, const QString& archivoReporte, bool& esContable,
                                       bool unaCopia, clsReporte* reporte = nullptr);

// One print of a voucher as the send window's callers make it: one copy,
// on screen when `archivo` is empty, else into `archivo` in the report
// format `formato` whatever the type's destination says.
ResultadoImpresion ImprimirDocumentoComprobante(const QString& tc, const QString& idComprobante, QString formulario,
                                                const QString& archivo, int formato, QString formulaSeleccion = {},
                                                const QStringList& formulas = {QString()},
                                                const QString& archivoReporte = {});
