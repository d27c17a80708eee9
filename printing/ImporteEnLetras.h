#pragma once
#include <QString>
#include <QVariant>

// Amounts in Spanish words and as fixed-width digit strings, for printed
// vouchers, receipts and the electronic-invoice QR data. Amount texts are
// written with the system's decimal comma (SeparadorDecimal), never the
// machine locale's.

// "dos millones quinientos mil veintiun Pesos con 00/100". `moneda` is the
// currency word ("Pesos", a currency's description); `ancho` above 0 cuts
// or pads the result to that many characters. `centavos` is accepted for
// the callers' sake and changes nothing.
QString ImporteEnLetras(const QString& texto, int ancho = 0, const QString& moneda = {},
                        const QString& centavos = {});

// The words of a whole number ("-21" gives "menos veintiun"). A text that is
// no number gives "cero"; only the last twelve digits are written.
QString EnteroEnLetras(const QString& texto);

// A number as digits without separator: the integer part zero-padded to at
// least `enteros` digits, then `decimales` decimal digits, cut (not rounded)
// or padded with zeros. FmtNumeroFijo("1234,5", 13, 2) = "000000000123450".
// The integer digits are never cut; an infinite or NaN text gives "".
QString FmtNumeroFijo(const QString& texto, qint16 enteros, qint16 decimales);

// The tax authority's voucher-type and document-type codes of the QR data;
// this system answers 0 for every input.
qint16 CodigoAfipComprobante(const QString& tc, const QString& letra, const QVariant& esFce);
qint16 CodigoAfipDocumento(const QString& tipoDocumento);

// A number read from the database as the amount texts above take it: the
// shortest decimal text with "," as decimal mark and no grouping ("1234,5",
// "100", "-0,25"). Null gives the empty text; a text value is returned as it
// is.
QString TextoNumeroComa(const QVariant& valor);
