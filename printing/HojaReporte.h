#pragma once
#include <QList>
#include <QString>

#include "DatosReporte.h"

// A report's rows as an Excel workbook (Office Open XML, the format Excel
// has written since 2007 and every office program opens), written with
// libxlsxwriter: one sheet named after the report, its first row the column
// names in bold, then one row per report row. Amounts (the report's "1.234,50")
// are numbers; every other value is the text the report shows. Pictures are
// left out. Written whole: a failure never leaves a file cut short.
bool EscribirHojaXlsx(const QString& nombreReporte, const QList<FilaReporte>& filas, const QString& ruta,
                      QString* error);
