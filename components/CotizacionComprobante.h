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

// An amount in another currency in pesos at `cotizacion`, to the cent,
// halves away from zero, as the tax forms and the database (SqlEnPesos)
// round. Every conversion to pesos passes here or through SqlEnPesos, so a
// product that ends in exactly half a cent (USD 121,03 at 1.015,50 is
// 122.905,965) is 122.905,97 in the receipt, the report and the balances
// alike. The product is taken to ten-thousandths first and then to the cent,
// each step the double arithmetic SQLite's ROUND(x, 0) does (half a unit
// added, the fraction cut): whatever binary tail the product carries, both
// sides read the same decimal value.
inline double EnPesos(double importe, double cotizacion) {
    const auto entero = [](double x) {
        constexpr double kTope = 9223372036854775806.0;  // past it a double has no fraction to round
        if (x >= 0 && x < kTope) return double(qint64(x + 0.5));
        if (x < 0 && -x < kTope) return -double(qint64(-x + 0.5));
        return x;
    };
    return entero(entero(importe * cotizacion * 10000.0) / 100.0) / 100.0;
}

// The same conversion in SQL for the amount and rate expressions given,
// the same text on every engine: integer ten-thousandths, then whole cents,
// so neither the engine's rounding of a binary half nor an integer division
// decides the cent.
inline QString SqlEnPesos(const QString& importe, const QString& cotizacion) {
    return QStringLiteral("ROUND(ROUND(") + importe + QStringLiteral(" * ") + cotizacion +
           QStringLiteral(" * 10000.0, 0) / 100.0, 0) / 100.0");
}
