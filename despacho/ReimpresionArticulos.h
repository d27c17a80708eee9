#pragma once
#include "TrabajoComprobante.h"

class clsReporte;

// The extra prints of an order note ("NP") restricted to some of its
// articles, one per rule "NPS_IMPRESION_..." of the configuration store
// whose article groups and business units (ValorAux "0001,0002|1") match
// lines of the voucher; each goes to the rule's printer ("NAME|PORT") when
// the destination is the printer. Made with the copy's report file and
// label. NadaImpreso when no rule matched.
ResultadoImpresion ReimprimePorArticulos(const TrabajoComprobante& trabajo, clsReporte& reporte, const QString& archivo,
                                         const QString& etiqueta);

// The voucher's selection restricted to the listed articles of the staged
// rows.
QString FormulaPorArticulos(const QString& formulaSeleccion, const QStringList& articulos);
