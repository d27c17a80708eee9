#pragma once
#include <QString>
#include <QtGlobal>

#include "ComprobantesElegidos.h"

namespace CierreAperturaCaja {

// The sales totals of a period as four rows (NOMBRE "01 ACUMULADO VENTAS" …
// "04 ACUM NC PROFORMA", Importe_Venta_Total, Total_IVA, Cantidad_Cptes),
// credit notes negative, so the rows add up to the stored TotalVenta +
// TotalProforma. A union without its order: `libro` ends the VAT book's
// conditions and `asientos` the ledger's first lines' (each after an AND).
// The ticket and the closing report read the same rows.
QString SqlTotalesVentas(const QString& libro, const QString& asientos);

// The shift-closing ("Cierre X", Z false: report CX80MM) or Z-closing
// ("Cierre Z", Z true: report CZ80MM) ticket of the run-time cash box gCaja
// on the operating date "dd/mm/yyyy": the argument `caja` is replaced by
// gCaja on entry. Both tickets stage the same rows in AUX_MV_CPTE (TC 'CZ')
// under the workstation's staging key (clsEstacion::ClavePuesto), in
// four sections: balances by account (MP), counted notes (XN), the final
// summary of the closing record (XO) and the sales totals (VT); then they
// are printed on screen (enPantalla) or on the printer.
//
// A user who closes blind (TA_USUARIOS.cierreciego) sees "No autorizado"
// instead of the balances, and the ticket also closes the box with its
// totals and marks the operating date closed for every box. `cierrePropio`
// is the record the calling command has just closed itself (the X closes
// before its ticket): the blind road takes that close as done and only
// marks the day; any other closed record is not closed again (the close
// says why and nothing is printed). The figures of a box still open, and the
// blind road's close, are taken over the vouchers of the hand-over
// (`elegidos`), as the report and the closing record take them; a closed box
// prints its record. The balances by account are the day's consolidated
// balances over the same vouchers (with a choice, a receipt counts only when
// chosen), so the cash line and the summary's cash are one figure. A closed
// record is stated over the choice its closing stored (LeerAlcanceCierre):
// its balances and counts of movements are over those vouchers, whatever is
// ticked now. One that kept no choice (closed before choices were kept, or
// where none is kept) has its balances over the vouchers its closing handed
// over; when it handed none over (no transfer marks) it may have been made
// over fewer vouchers than the day holds, so it states the totals it stored
// (cash, cards, other means, over/short) and a line saying the detail per
// account was not kept, never the day's lines. A closed record's cash line
// is the cash its closing stored, the summary's "EFECTIVO COBRADO".
//
// The final summary's lines add up to its SALDO FINAL (the over/short):
// EFECTIVO INFORMADO less EFECTIVO INICIAL less EFECTIVO COBRADO (the whole
// cash movement, OTROS INGRESOS and EGRESOS within it). Where the shop
// carries the previous balance (CuadreEfectivo::ConSaldoAnterior) the float's
// line is "EFECTIVO INICIAL+ANT", as the page's "Inicial+Ant": the float
// plus what the drawer held before the day (CuadreEfectivo::EfectivoInicial),
// the start the over/short was made from; a closed record's float is the one
// it stored.
//
// A blank date keeps the closing record's steps on the blank text and
// stages with the server's date. Every value reaches SQL as a literal of the
// connection (texts with their apostrophes doubled, dates as the engine's
// date literal). When the ticket cannot be prepared (a query or a staging
// write fails) the user is told why and nothing is printed. The four
// sections are staged in one transaction, so such a failure leaves the
// staging table as it was. The templates show the staged amounts as money.
void ImprimeCierre(bool Z, QString caja, const QString& fecha, bool enPantalla, qint32 cierrePropio = 0,
                   const ComprobantesElegidos& elegidos = ComprobantesElegidos::Todos());

}  // namespace CierreAperturaCaja
