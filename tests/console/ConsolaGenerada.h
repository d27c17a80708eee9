#pragma once
// The console of the tests over generated days: the hand-over's choice is
// the report's own selection in range mode, every voucher otherwise, and the
// report loads that selection's candidates for the console's range.
#include "ConsolaFalsa.h"
#include "ContextoInforme.h"
#include "InformeCaja.h"
#include "SeleccionComprobantes.h"

namespace prueba {

struct ConsolaGenerada : ConsolaFalsa {
    const SeleccionComprobantes* seleccion = nullptr;
    bool todas = false;
    bool TodasCajas() const override { return todas; }
    ComprobantesElegidos ComprobantesIncluidos() const override {
        return rango ? seleccion->Elegidos() : ComprobantesElegidos::Todos();
    }

    // `informe` loads `eleccion`'s candidates over this console's range, as
    // the console's report does; the console's choice is `eleccion`'s.
    void Enlazar(InformeCaja& informe, SeleccionComprobantes& eleccion) {
        seleccion = &eleccion;
        informe.CargarSeleccion = [this, &eleccion](ContextoInforme& ctx, const QString& fhDesde, const QString& caja) {
            eleccion.CargaComprobantesASeleccionar(
                ctx.cn, {desde, hasta, fhDesde, caja, ctx.TodasCajas, ctx.IncluirRendidos, QString()},
                [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
        };
    }
};

}  // namespace prueba
