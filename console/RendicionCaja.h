#pragma once
#include <QList>
#include <QString>

#include "ComprobantesElegidos.h"

class IConsolaCaja;

// The hand-over of a cashier ("Imprimir recibido"): the collections, cheques,
// per-account summary, retentions and debit lines of a box, restricted to the
// vouchers picked for the hand-over when there are any, staged in AUX_MV_CPTE
// under this copy of the program's key (clsEstacion::ClavePrograma: a second
// copy under the same login stages and prints its own) in row kinds B, C,
// M, R and T, and printed through the report RP_DOZDetalleVendedor. Also
// the list of past closings and the reprint of the vouchers handed over with
// one of them.
namespace RendicionCaja {

// Deletes this copy's rows and stages the five kinds, all in one
// transaction. caja: the box code (any width); todasCajas: no box condition;
// comprobantes: the chosen keys (they alone restrict, whatever the dates;
// none chosen stages nothing) or no choice (then only the lines dated
// desde..hasta, "dd/mm/yyyy", count, and collections, cheques and retentions
// keep to the collection types). False after showing the first database
// error; the staging table is then as it was.
bool GeneraAuxiliaresDetalleRecibido(const QString& desde, const QString& hasta, const QString& caja, bool todasCajas,
                                     const ComprobantesElegidos& comprobantes);

// Stages and prints to the report printer's current destination; nothing is
// printed when the staging failed. desde / hasta: "dd/mm/yyyy".
bool imprimirDetalleRendicion(const QString& desde, const QString& hasta, const QString& caja, bool todasCajas,
                              const ComprobantesElegidos& comprobantes);

// The console's "Imprimir recibido". A selection in which the cashier left
// nothing ticked hands over nothing: it is said, and nothing is printed. A
// closed box hands over what its closing was made over, whatever is ticked
// (CierreAperturaCaja::LeerAlcanceCierre): its stored choice, else the
// vouchers its transfer marked; a record that keeps neither has its totals
// said and nothing printed.
void ImprimirRecibido(IConsolaCaja& consola, bool todasCajas);

// A row of "Cierres anteriores".
struct CierreAnterior {
    QString fecha;  // FechaOperativa, dd/mm/yyyy
    QString caja;   // IdCaja, trimmed
};
// The last 20 closings of the box of the list's text (every box with
// todasCajas), latest first. Empty after showing the error when unreadable.
QList<CierreAnterior> cargarUltimasRendiciones(const QString& textoCaja, bool todasCajas);

// A double click on a past closing: prints, for the closing's own box and
// date, what that closing was made over, as "Imprimir recibido" reads it for
// a closed box; says "No hay comprobantes asociados al cierre seleccionado"
// for a record that is not closed or took no voucher.
void ReimprimirCierre(const CierreAnterior& cierre, bool todasCajas);

}  // namespace RendicionCaja
