#pragma once
#include <QString>

class EscritorInforme;

// The opening of the report's ten-column voucher detail tables (the sales
// detail and the collections detail): the table tag, the title row, the
// caption row and the "<TR>" that opens the first data row. An empty title
// gives "Detalle de Comprobantes"; a title is written as given (callers pass
// their own fixed texts).
void TitulosDetalle(EscritorInforme& archivo, const QString& titulo);
