/*
 * Configures the shared viewer base for stock vouchers, giving it their route, name, titles and
 * size, and hands each page request to PaginaStock, returning its result unchanged.
 */
#include "FrmControlDiferenciasTCSTOCK.h"

FrmControlDiferenciasTCSTOCK::FrmControlDiferenciasTCSTOCK(QWidget* padre)
    : VisorCtrlDiff(RutasCtrlDiff::Ventana::Stock, QStringLiteral("FrmControlDiferenciasTCSTOCK"), QStringLiteral("Detalle del Comprobante"),
                    QStringLiteral("Detalle del Comprobante "), 8895, 6750, padre) {}

bool FrmControlDiferenciasTCSTOCK::GenerarDetalleComprobante(const QString& ruta, const EnlacesInforme::ClaveComprobante& clave, bool esVenta) {
    return Paginas().PaginaStock(ruta, clave, esVenta);
}
