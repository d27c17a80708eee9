#pragma once
#include <QString>
#include <QVariant>

class clsReporte;

// Prints one accounting entry (its MV_ASIENTOS lines) through the report
// printer: "Asientos" on a sheet, "Asientos_80mm" on the ticket printer, or
// "AsientoCCosto" with its cost-centre part. The lines are selected by the
// voucher (period the number 0) or by the entry (period, voucher, operating
// month and entry number); the company name (setting NOMBRE) goes as the
// formula EMPRESA.
void ImprimeAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                    const QString& mesOperativo, const QString& numeroAsiento, const QVariant& periodo,
                    bool centroCosto, bool pantalla, bool ochentaMm, clsReporte* reporte = nullptr);

// The selection formula ImprimeAsiento hands to the report printer.
QString FormulaAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                       const QString& mesOperativo, const QString& numeroAsiento, const QVariant& periodo);
