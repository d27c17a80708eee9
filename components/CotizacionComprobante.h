#pragma once
#include <QString>
#include <QVariant>

#include "clsFunciones.h"

// A voucher's or a row's rate as stored: a blank or 0 rate is a peso amount,
// read at 1.
inline double CotizacionComprobante(const QVariant& valor) {
    const double c = clsFunciones::NoNuloNumero(valor);
    return c == 0 ? 1.0 : c;
}

// The same reading in SQL, for the rate column `columna`.
inline QString SqlCotizacion(const QString& columna) {
    return QStringLiteral("(CASE WHEN %1 IS NULL OR %1 = 0 THEN 1 ELSE %1 END)").arg(columna);
}

// The condition that the voucher header `alias` is in another currency than
// pesos: its rate neither blank, 0 nor 1. Written so, a period's such
// headers are read from their own small index (IX_V_MV_CPTE_FECHA_EXTRANJERA)
// with the period's dates.
inline QString SqlEnOtraMoneda(const QString& alias) {
    return QStringLiteral("%1.COTIZACION <> 0 AND %1.COTIZACION <> 1").arg(alias);
}

// An application (MV_APLICACION.IMPORTE) is stored in the currency of the
// voucher it settles, as that voucher's header amount is: in pesos it is
// worth its amount at the settled voucher's rate, the rate its ledger lines
// were booked at. The rate of the application row `alias`'s settled sale
// voucher, 1 when it has no header.
inline QString SqlCotizacionAplicada(const QString& alias) {
    return QStringLiteral("COALESCE((SELECT MAX(") + SqlCotizacion(QStringLiteral("cot.COTIZACION")) +
           QStringLiteral(") FROM V_MV_CPTE cot WHERE cot.TC = %1.TCO_ORIGEN AND cot.SUCURSAL = %1.SUCURSAL_ORIGEN AND "
                          "cot.NUMERO = %1.NUMERO_ORIGEN AND cot.LETRA = %1.LETRA_ORIGEN), 1)")
               .arg(alias);
}

// An applied amount in pesos at its settled voucher's rate, to the cent; a
// peso application stays as it is.
inline double AplicadoEnPesos(double importe, double cotizacion) {
    return cotizacion == 1.0 ? importe : clsFunciones::RedondearMoneda(importe * cotizacion, 2);
}
