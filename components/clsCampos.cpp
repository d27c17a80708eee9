/*
 * Handles the keys of data-entry boxes: key codes and characters come in by reference, and a 0
 * left in them marks the key as used up.
 */
#include "clsCampos.h"

#include <QLineEdit>
#include <QVariant>

#include "TeclasVirtuales.h"

bool clsCampos::EsTeclaFin(int KeyCode) { return KeyCode == teclas::vkReturn || KeyCode == teclas::vkTab; }

void clsCampos::SiguienteCampo(QWidget* campo, int& KeyCode) {
    if (!campo || !EsTeclaFin(KeyCode)) return;
    QWidget* siguiente = campo->nextInFocusChain();
    // The focus chain is circular, so coming back to campo ends the search with the focus unmoved;
    // the key is consumed even then.
    while (siguiente && siguiente != campo &&
           (!(siguiente->focusPolicy() & Qt::TabFocus) || !siguiente->isEnabled() || siguiente->isHidden()))
        siguiente = siguiente->nextInFocusChain();
    if (siguiente && siguiente != campo) siguiente->setFocus(Qt::TabFocusReason);
    KeyCode = 0;
}

void clsCampos::FiltrarTecla(const QLineEdit* caja, int& KeyAscii) {
    if (!caja || KeyAscii < 32) return;
    if (caja->property("Tag").toString().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) != 0) return;
    // In a FECHA box '7' and '/' pass, while '-' becomes 0.
    const bool valido = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '/';
    if (!valido) KeyAscii = 0;
}

int clsCampos::IndiceCampo(const QString& campoDatos, const QList<QWidget*>& grupo, int faltante) {
    for (int i = 0; i < grupo.size(); ++i)
        if (grupo[i] && grupo[i]->property("DataField").toString().compare(campoDatos, Qt::CaseInsensitive) == 0)
            return i;
    return faltante;
}
