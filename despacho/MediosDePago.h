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

// The same; false when the receipts could not be read (the reason is the
// main connection's last error) and *medios then holds what was read: nothing.
//
// A receipt of type "CBFP" settles an invoice "FP", one of type "CBCT" any
// other (types compared trimmed, without regard to case). Every receipt
// applied to the invoice counts, each ledger line once, in the order of the
// receipts and of their lines. Classes "EF" cash, "TJ" card, "CH" cheque,
// any other class others; lines of accounts without a class are not read.
// A debit ("D") adds, anything else subtracts. A receipt's lines of one
// foreign currency and rate (dollar cash and a dollar card) are added in
// that currency and converted once, each line taking what it adds to the
// lines before it, as the receipt prints them (MediosEnMoneda). A group's label is the
// description of its first account when its last line is on an account of
// that description, else the group's word ("EFECTIVO", "TARJETA", "CHEQUE",
// "OTROS").
bool ObtieneMediosDePago(const QString& tc, const QString& idComprobante, MediosDePagoComprobante* medios);

// The addresses a voucher of type `tc` of the account goes to, joined by ";":
// the account's contacts that receive that kind of voucher (only contacts
// marked for payments and receipts are read at all), else the account's own
// address, else blank. Types compared trimmed, without regard to case:
// "PG", "OPG", "PGFP", "CB", "CBFP", "CBCT" go to contacts marked for
// payments and receipts, "OT" for work orders, "OC" for purchase orders, any
// other type to every contact read. Empty when the contacts could not be
// read (the reason is the main connection's last error).
QString ObtieneMailsCuenta(const QString& tc, const QString& cuenta);

// Shows on screen each accounting entry of a voucher (its id is branch,
// number and letter in 13 characters).
void ImprimeAsientoComprobante(const QString& tc, const QString& idComprobante, const QString& fecha,
                               bool centroCosto);
