#pragma once
#include "VisorCtrlDiff.h"

// "Detalle del Comprobante": a stock voucher (V_MV_STOCK), its date,
// warehouse and article lines.
class FrmControlDiferenciasTCSTOCK : public VisorCtrlDiff {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasTCSTOCK(QWidget* padre = nullptr);

protected:
    bool GenerarDetalleComprobante(const QString& ruta, const EnlacesInforme::ClaveComprobante& clave,
                                   bool esVenta) override;
};
