#pragma once
#include <QString>

class ContextoInforme;

// "Detalle Diario": every article line of the period's sales and credit
// notes, with how each voucher was settled (cash, card, debit card), its open
// balance and a payment-form label. A fixed number of queries whatever the
// number of rows: the lines, then the applications, credit notes, balances
// and payment lines of the period read once each and matched in memory.
namespace SeccionDetalleDiario {

// What differs between the daily and the monthly detail.
struct Variante {
    QString titulo;
    // A balance above zero takes off the first credit note that points at
    // the voucher, down to zero; otherwise it is shown as it stands.
    bool descontarNotaCredito = true;
};

Variante Diario();

QString Sql(const ContextoInforme& ctx);
void Escribir(ContextoInforme& ctx, const Variante& variante);
inline void EscribirDiario(ContextoInforme& ctx) { Escribir(ctx, Diario()); }

}  // namespace SeccionDetalleDiario
