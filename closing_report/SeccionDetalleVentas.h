#pragma once
#include <QString>

class ContextoInforme;

// "Detalle de Ventas": the first ledger line of every sale, credit note and
// receipt of the period, in recording order, with links that open each
// voucher, its seller, business unit, user and recording time, and the
// debits, credits and their difference. Three queries whatever the number of
// rows: the lines, and the sellers and business units read once.
namespace SeccionDetalleVentas {

QString Sql(const ContextoInforme& ctx);
void Escribir(ContextoInforme& ctx);

}  // namespace SeccionDetalleVentas
