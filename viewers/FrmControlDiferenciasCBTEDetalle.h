#pragma once
#include "VisorCtrlDiff.h"

// "Detalle del Comprobante": a sale (esVenta) or a purchase, its lines and totals; its links carry its account.
class FrmControlDiferenciasCBTEDetalle : public VisorCtrlDiff {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasCBTEDetalle(QWidget* padre = nullptr);

protected:
    bool GenerarDetalleComprobante(const QString& ruta, const EnlacesInforme::ClaveComprobante& clave,
                                   bool esVenta) override;
};
