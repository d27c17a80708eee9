#pragma once
#include "VisorCtrlDiff.h"

// "Detalle del Recibo": a receipt or a payment, its payment lines and the vouchers it settles.
class FrmControlDiferenciasRECIBODetalle : public VisorCtrlDiff {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasRECIBODetalle(QWidget* padre = nullptr);

protected:
    bool GenerarDetalleComprobante(const QString& ruta, const EnlacesInforme::ClaveComprobante& clave,
                                   bool esVenta) override;
};
