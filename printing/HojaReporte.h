#pragma once
#include <QString>

// A report as an Excel workbook (Office Open XML, the format Excel has
// written since 2007 and every office program opens), written with
// libxlsxwriter: what the report's layout prints, in its order, and nothing
// else (the staged columns it does not print stay out). One sheet named
// after the report; each row of a table of the layout is a row of the sheet,
// its cells in the table's columns, so the captions stand over their values
// (a caption cell in bold); text outside tables is a row of one cell; a
// table inside a cell is taken row by row in its place. Amounts ("1.234,50",
// "3317,86") are numbers; everything else is the text shown. Pictures are
// left out. Written whole (EscribirArchivoEntero): a failure never leaves a
// file cut short, and is said in the words the PDF and HTML exports use.
bool EscribirHojaXlsx(const QString& nombreReporte, const QString& html, const QString& ruta, QString* error);
