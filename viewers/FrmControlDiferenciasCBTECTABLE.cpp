/*
 * Sets up the window for a voucher's accounting entry and has PaginaAsiento write its page; the
 * sale flag is left unnamed because the entry page does not take it.
 */
#include "FrmControlDiferenciasCBTECTABLE.h"

#include <QPointer>

FrmControlDiferenciasCBTECTABLE::FrmControlDiferenciasCBTECTABLE(QWidget* padre)
    : VisorCtrlDiff(RutasCtrlDiff::Ventana::Asiento, QStringLiteral("FrmControlDiferenciasCBTECTABLE"), QStringLiteral("Detalle del Comprobante Contable"),
                    QStringLiteral("Detalle del Comprobante Contable "), 8895, 6750, padre) {}

FrmControlDiferenciasCBTECTABLE* FrmControlDiferenciasCBTECTABLE::Compartida() {
    // Turns null once the window is destroyed, so the next call builds a new one.
    static QPointer<FrmControlDiferenciasCBTECTABLE> ventana;
    if (!ventana) ventana = new FrmControlDiferenciasCBTECTABLE();
    return ventana;
}

bool FrmControlDiferenciasCBTECTABLE::GenerarDetalleComprobante(const QString& ruta, const EnlacesInforme::ClaveComprobante& clave, bool) {
    return Paginas().PaginaAsiento(ruta, clave);
}
