#pragma once
#include <QString>

class ContextoInforme;

// The page of a closed box whose closing kept neither the vouchers it was
// made over nor a transfer's marks of them (ContextoInforme::
// TotalesSinDetalle): the day may hold more vouchers than the closing took,
// so what depends on them is stated from the record, never from the day.
namespace SeccionesCierreGuardado {

// In place of the consolidated table: the totals the record stored (cash,
// cards, other means, over/short) under the consolidated title, and the line
// above.
void TotalesGuardados(ContextoInforme& ctx);

// In place of a section that lists the vouchers (titulo: its title): the
// line that it cannot be rebuilt from the record, and the record's totals
// that answer for it (none for a section the record keeps nothing of).
enum class Parte { SaldoDetallado, Tarjetas, CobranzasCtaCte, DetalleCobranzas, Excluidos };
void SinDetalle(ContextoInforme& ctx, Parte parte);

// On the page over every box, under a section that lists vouchers: the
// line naming each box that speaks only through its record
// (ContextoInforme::TotalesSinDetallePorCaja), whose rows there are its
// whole day's while the balances and the cash detail state its record.
void PartesDelDia(ContextoInforme& ctx);

}  // namespace SeccionesCierreGuardado
