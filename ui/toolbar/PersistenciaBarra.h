#pragma once
#include <QString>

#include "BolsaPropiedades.h"

// The per-tag entries of a toolbar's saved state: stem + "Enabled" and
// stem + "Visible" for each stem, in this order.
struct RaizBolsa {
    const char* raiz;
    const char* tag;
};
const RaizBolsa* RaicesBolsaBarra(int* cantidad);

// The saved states the two hosting windows keep for their toolbars (the send
// window and the ledger-entry editor): item height 600, icons of 42 pixels,
// the colours of style 2 and the initial states of the default items.
BolsaPropiedades BolsaBarraEnvio();
BolsaPropiedades BolsaBarraEditorAsientos();
