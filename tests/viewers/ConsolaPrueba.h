#pragma once
// The console shown offscreen with a closing report whose sales section is a
// single link to one sale, once the page holds it: the start of every path
// a supervisor walks from the report into a voucher.
#include <QUrl>

#include "EscritorInforme.h"
#include "FrmDetalleCaja.h"
#include "NavegadorPrueba.h"

namespace {

bool mostrarConsolaConVenta(FrmDetalleCaja& consola, const QString& fc) {
    consola.Informe().EstablecerSeccion(Seccion::DetalleVentas, [fc](ContextoInforme& ctx) {
        ctx.NumeroArc.Linea(QStringLiteral("<TABLE><TR><TD>") +
                            EnlacesInforme::AnclaOrigen(QStringLiteral("FC  "), fc, QStringLiteral("FC")) +
                            QStringLiteral("</TD></TR></TABLE>"));
    });
    consola.resize(1000, 700);
    consola.show();
    const QUrl informe = QUrl::fromLocalFile(consola.ArchTemp);
    return esperarHasta([&] { return consola.WbExplorer->url() == informe && !htmlDe(consola.WbExplorer).isEmpty(); }) &&
           esperarHasta([&] { return htmlDe(consola.WbExplorer).contains(QStringLiteral("_TCorigen_")); });
}

}  // namespace
