#pragma once
#include <QDate>
#include <QList>
#include <QString>

class ContextoInforme;

// "Detalle de Cobranzas" of the closing report: the collection receipts
// (CB, CBCT, CBFP) of the period and box as rows of ledger lines. A receipt's
// first line carries its date, links, amount, discount as a percentage of the
// sales it settles, net, salesperson and the sales it settles with their due
// dates and payment days; each payment line follows it with its account,
// amount, bank voucher number and due date. A totals row closes the table.
//
// The table reads a fixed set of queries over the period (the selection, the
// receipts' headers, their applications, the settled vouchers' totals and
// ledger lines, the receipts' own lines and the salespeople) and matches
// them in memory.
namespace DetalleCobranzas {

// The section (it runs when "Detalle de Cobranzas" is ticked). A cancel
// request seen before a row ends the run there.
void cargaDetalleCobranzas(ContextoInforme& ctx);

// A ledger line of a receipt as the payment days read it.
struct LineaRecibo {
    QDate vencimiento;
    QDate fecha;
};

// The mean, over every line of the receipt, of the whole days from the
// settled voucher's due date to the line's due date (its date when it has
// none); 0 when the settled voucher has no due date or the sum is 0.
double DiasPromedioPago(const QDate& vencimiento, const QList<LineaRecibo>& lineas);

// A figure rounded to one decimal (halves to even) in its shortest form with
// the decimal comma: 20,3; 12,2; 7; -3,5.
QString UnDecimal(double valor);

}  // namespace DetalleCobranzas
