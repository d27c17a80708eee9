#include "TitulosDetalle.h"

#include "EscritorInforme.h"

void TitulosDetalle(EscritorInforme& archivo, const QString& titulo) {
    archivo.Linea(" <table Border=0 CellPadding=3  WIDTH=100%>");
    const QString t = titulo.trimmed().isEmpty() ? QStringLiteral("Detalle de Comprobantes") : titulo;
    archivo.Linea(QStringLiteral(" <th colspan=10 class=TableTitulo>") + t + QStringLiteral("</th>"));
    archivo.Linea(" <tr>");
    for (const char* c : {" <td class=TableCaption > Fecha </td>", " <td class=TableCaption> Tc </td>",
                          " <td class=TableCaption> Numero </td>", " <td class=TableCaption> Cuenta </td>",
                          " <td class=TableCaption> Nombre </td>", " <td class=TableCaption> Importe </td>",
                          " <td class=TableCaption> Dto </td>", " <td class=TableCaption> Neto </td>",
                          " <td class=TableCaption> Vendedor </td>", " <td class=TableCaption> Dias pago promedio </td>"})
        archivo.Linea(c);
    archivo.Linea(" </tr>");
    // The writers end each data row with "</TR>" and open no further row:
    // the browser opens one at the next row's first cell.
    archivo.Linea("<TR>");
}
