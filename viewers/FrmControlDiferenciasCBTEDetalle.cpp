/*
 * Sets up the voucher detail window and has PaginaComprobante write its page, passing on esVenta,
 * which the accounting entry window leaves unused.
 */
#include "FrmControlDiferenciasCBTEDetalle.h"

FrmControlDiferenciasCBTEDetalle::FrmControlDiferenciasCBTEDetalle(QWidget* padre)
    : VisorCtrlDiff(RutasCtrlDiff::Ventana::Comprobante, QStringLiteral("FrmControlDiferenciasCBTEDetalle"), QStringLiteral("Detalle del Comprobante"),
                    QStringLiteral("Detalle del Comprobante "), 8895, 6750, padre) {}

bool FrmControlDiferenciasCBTEDetalle::GenerarDetalleComprobante(const QString& ruta, const EnlacesInforme::ClaveComprobante& clave, bool esVenta) {
    return Paginas().PaginaComprobante(ruta, clave, esVenta);
}
