#pragma once
#include <QString>

// How an invoice was paid: the receipts applied to it, their ledger lines
// summed by the account's means-of-payment class. Amounts are currency
// (rounded to four decimals); a label is empty when nothing was paid that way.
struct MediosDePagoComprobante {
    QString textoEfectivo, textoTarjeta, textoOtros, textoCheque;
    double efectivo = 0, tarjeta = 0, otros = 0, cheque = 0;
};

MediosDePagoComprobante ObtieneMediosDePago(const QString& tc, const QString& idComprobante);

// Shows on screen each accounting entry of a voucher (its id is branch,
// number and letter in 13 characters).
void ImprimeAsientoComprobante(const QString& tc, const QString& idComprobante, const QString& fecha,
                               bool centroCosto);
