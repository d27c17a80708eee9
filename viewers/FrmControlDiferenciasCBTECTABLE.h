#pragma once
#include "VisorCtrlDiff.h"

// "Detalle del Comprobante Contable": the accounting entry of a voucher, its lines under DEBE and HABER. One shared window.
class FrmControlDiferenciasCBTECTABLE : public VisorCtrlDiff {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasCBTECTABLE(QWidget* padre = nullptr);
    // The shared window entry links and NCPE vouchers fill, created on first
    // use and forgotten when it closes.
    static FrmControlDiferenciasCBTECTABLE* Compartida();

protected:
    bool GenerarDetalleComprobante(const QString& ruta, const EnlacesInforme::ClaveComprobante& clave,
                                   bool esVenta) override;
};
