#pragma once
#include <QString>

// The kitchen (or bar) ticket of an order, sent as plain text to the
// workstation's kitchen printer on its serial port. `destino` is the
// voucher type's default destination ("Comandera :COCINA"); `soloCocina` and
// `soloBarra` print one section only. Answers whether the ticket reached the
// printer; when it did not, the user has been told why.
bool ImprimeEnComandera(const QString& tc, const QString& idComprobante, const QString& destino, bool soloCocina,
                        bool soloBarra);
