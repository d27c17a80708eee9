#include "Comandera.h"

#include "Dialogos.h"

bool ImprimeEnComandera(const QString&, const QString&, const QString&, bool, bool) {
    Dialogos().MsgBox(QStringLiteral("Esta función todavía no está disponible."), vb::vbInformation);
    return false;
}
