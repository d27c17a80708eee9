#include "MediosDePago.h"

#include "Dialogos.h"

MediosDePagoComprobante ObtieneMediosDePago(const QString&, const QString&) { return {}; }

void ImprimeAsientoComprobante(const QString&, const QString&, const QString&, bool) {
    Dialogos().MsgBox(QStringLiteral("Esta función todavía no está disponible."), vb::vbInformation);
}
