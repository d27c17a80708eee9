#include "LimiteTecleo.h"

#include <QLineEdit>
#include <QVariant>

namespace {

constexpr const char* kPropiedad = "LargoTecleo";

// Sets maxLength without disturbing the person editing: QLineEdit puts its
// text back on every setMaxLength, which moves the cursor to the end.
void fijarMaximo(QLineEdit* caja, int largo) {
    if (caja->maxLength() == largo) return;
    const int cursor = caja->cursorPosition();
    const int desde = caja->selectionStart();
    const qsizetype marcado = caja->selectedText().size();
    caja->setMaxLength(largo);
    if (desde >= 0 && marcado > 0) {
        // The selection's anchor stays where the cursor is not.
        caja->setSelection(cursor == desde ? desde + int(marcado) : desde, cursor == desde ? -int(marcado) : int(marcado));
    } else {
        caja->setCursorPosition(cursor);
    }
}

}  // namespace

int LargoTecleo(const QLineEdit* caja) {
    const QVariant v = caja->property(kPropiedad);
    return v.isValid() ? v.toInt() : caja->maxLength();
}

void LimitarTecleo(QLineEdit* caja, int largo) {
    const bool primeraVez = !caja->property(kPropiedad).isValid();
    caja->setProperty(kPropiedad, largo);
    fijarMaximo(caja, qMax(largo, int(caja->text().size())));
    if (!primeraVez) return;
    // A longer text the program put in may be shortened by hand; the room it
    // leaves is not room for typing beyond the limit.
    QObject::connect(caja, &QLineEdit::textEdited, caja,
                     [caja] { fijarMaximo(caja, qMax(LargoTecleo(caja), int(caja->text().size()))); });
}

void PonerTextoEntero(QLineEdit* caja, const QString& texto) {
    if (!caja->property(kPropiedad).isValid()) LimitarTecleo(caja, caja->maxLength());
    const int largo = qMax(LargoTecleo(caja), int(texto.size()));
    // Raised before the text goes in, lowered after: never below what the box holds.
    if (largo > caja->maxLength()) caja->setMaxLength(largo);
    caja->setText(texto);
    fijarMaximo(caja, largo);
}
