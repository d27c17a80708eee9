#pragma once
#include "TrabajoComprobante.h"

class clsReporte;

// The report of a voucher's family and the rows it reads: the report file
// and the four copy files (through the report table), the record-selection
// formula extended (or replaced) with the voucher's own conditions, and the
// first sort field. Stock vouchers first get the stock selection. Values
// written into the formula have their apostrophes doubled.
//
// For a kitchen order ("PEC") the printer table's default destination also
// chooses the destination, unless the caller asked for the file.
// False when a read the report file's choice needed failed (said): the
// voucher is not printed.
bool ArmaSeleccionComprobante(TrabajoComprobante& trabajo, clsReporte& reporte);

// A text as it goes between apostrophes in a selection formula.
QString TextoEnFormula(const QString& valor);
