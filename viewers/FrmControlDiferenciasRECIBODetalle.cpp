/*
 * Configures the shared viewer base for receipts and payments, giving it their route, name, titles
 * and size, and hands each page request to PaginaRecibo, returning its result unchanged.
 */
#include "FrmControlDiferenciasRECIBODetalle.h"

FrmControlDiferenciasRECIBODetalle::FrmControlDiferenciasRECIBODetalle(QWidget* padre)
    : VisorCtrlDiff(RutasCtrlDiff::Ventana::Recibo, QStringLiteral("FrmControlDiferenciasRECIBODetalle"), QStringLiteral("Detalle del Recibo"),
                    QStringLiteral("Detalle de "), 8790, 6660, padre) {}

bool FrmControlDiferenciasRECIBODetalle::GenerarDetalleComprobante(const QString& ruta, const EnlacesInforme::ClaveComprobante& clave, bool esVenta) {
    return Paginas().PaginaRecibo(ruta, clave, esVenta);
}
