#pragma once
#include <QString>

class QLineEdit;

// A box's length limit is a limit on typing. What the program puts into a
// box (a configured recipient list, a customer's address, a subject from a
// rule) goes in whole, whatever the limit: QLineEdit::setText cuts a text to
// maxLength, so the program fills limited boxes through PonerTextoEntero.

// Sets the box's typing limit (in place of setMaxLength).
void LimitarTecleo(QLineEdit* caja, int largo);

// The box's typing limit: the one LimitarTecleo set, else its maxLength.
int LargoTecleo(const QLineEdit* caja);

// Puts the program's text into the box whole. Typing afterwards never makes
// the box's text longer than the typing limit or, while it holds a longer
// text the program put there, longer than what it holds.
void PonerTextoEntero(QLineEdit* caja, const QString& texto);
