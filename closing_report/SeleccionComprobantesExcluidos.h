#pragma once
#include <QString>

class ContextoInforme;

// "Comprobantes excluidos": the period's collection receipts that do not
// count in the current closing, either unticked in the hand-over selection
// (EXCLUIDO) or handed over with an earlier closing (RENDIDO). Nothing at all
// is written when the period has no receipts; a period whose receipts all
// count writes the head and the closing tag only. One query.
namespace SeccionExcluidos {

// condicionAdicional: a WHERE fragment of the caller, to which the box
// condition is appended (unless the report covers every box).
void EscribirDetalleComprobantesExcluidos(ContextoInforme& ctx, QString& condicionAdicional);

// The section as the report plugs it in.
void Escribir(ContextoInforme& ctx);

}  // namespace SeccionExcluidos
