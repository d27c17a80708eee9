#pragma once
#include <QString>
#include <cmath>
#include <optional>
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

// The expression `expresion` (over the alias "cot") of the sale voucher
// header whose key the four expressions give, `defecto` when it has none.
inline QString SqlDeCabecera(const QString& expresion, const QString& tc, const QString& sucursal,
                             const QString& numero, const QString& letra, const QString& defecto) {
    return QStringLiteral("COALESCE((SELECT MAX(") + expresion +
           QStringLiteral(") FROM V_MV_CPTE cot WHERE cot.TC = %1 AND cot.SUCURSAL = %2 AND cot.NUMERO = %3 AND "
                          "cot.LETRA = %4), ")
               .arg(tc, sucursal, numero, letra) +
           defecto + QLatin1Char(')');
}

// The rate of the sale voucher header keyed so, 1 when it has none.
inline QString SqlCotizacionDe(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra) {
    return SqlDeCabecera(SqlCotizacion(QStringLiteral("cot.COTIZACION")), tc, sucursal, numero, letra,
                         QStringLiteral("1"));
}

// An application (MV_APLICACION.IMPORTE) is stored in the currency of the
// voucher it settles, as that voucher's header amount is: in pesos it is
// worth its amount at the settled voucher's rate, the rate its ledger lines
// were booked at. The rate of the application row `alias`'s settled sale
// voucher, 1 when it has no header.
inline QString SqlCotizacionAplicada(const QString& alias) {
    return SqlCotizacionDe(alias + QStringLiteral(".TCO_ORIGEN"), alias + QStringLiteral(".SUCURSAL_ORIGEN"),
                           alias + QStringLiteral(".NUMERO_ORIGEN"), alias + QStringLiteral(".LETRA_ORIGEN"));
}

// An amount in another currency in whole cents of pesos at `cotizacion`,
// halves away from zero, as the tax forms and the database (SqlEnPesos)
// round. The amount is taken to its ten-thousandths and the rate to its
// ten-thousandths (each as SQLite's ROUND(x, 0) takes a double: half a unit
// added, the fraction cut), so their product is exact in integers and is
// rounded once: USD 121,03 at 1.015,50 is 122.905,965, 122.905,97; USD
// 651,78 at 1.004,2247 is 654.533,574966, 654.533,57. Past 92.000 million
// pesos the product no longer fits the integers and is rounded from the
// double: no voucher comes near it.
inline qint64 EnCentavos(double importe, double cotizacion) {
    const auto entero = [](double x) -> std::optional<qint64> {
        constexpr double kTope = 9223372036854775806.0;
        if (x >= 0 && x < kTope) return qint64(x + 0.5);
        if (x < 0 && -x < kTope) return -qint64(-x + 0.5);
        return std::nullopt;
    };
    const auto a = entero(importe * 10000.0), c = entero(cotizacion * 10000.0);
    qint64 p = 0;
    if (!a || !c || __builtin_mul_overflow(*a, *c, &p)) return qint64(std::round(importe * cotizacion * 100.0));
    return (p + (importe < 0 ? -500000 : 500000)) / 1000000;
}

// The same in pesos: the nearest double to the cent. Every conversion to
// pesos passes here or through SqlEnPesos, so the receipt, the report and
// the balances state the same cent.
inline double EnPesos(double importe, double cotizacion) { return double(EnCentavos(importe, cotizacion)) / 100.0; }

// The pesos that `parte` adds to `antes` of one voucher at its rate: a
// voucher settled in parts is converted once, each part taking what the
// running total gains, so the parts add up to the whole and never to a
// sum of rounded parts.
inline double ParteEnPesos(double antes, double parte, double cotizacion) {
    return double(EnCentavos(antes + parte, cotizacion) - EnCentavos(antes, cotizacion)) / 100.0;
}

// The same conversion in SQL for the amount and rate expressions given, one
// text in SQL Server's words that the dialect layer adapts for SQLite:
// integer ten-thousandths of each, their product in integers, rounded once
// to whole cents with halves away from zero (a rate is never negative, so
// the amount's sign is the product's), and only then pesos. Neither the
// engine's rounding of a binary half nor a float tail decides the cent.
inline QString SqlEnPesos(const QString& importe, const QString& cotizacion) {
    return QStringLiteral("((CAST(ROUND((") + importe + QStringLiteral(") * 10000.0, 0) AS BIGINT) * CAST(ROUND((") +
           cotizacion + QStringLiteral(") * 10000.0, 0) AS BIGINT) + CASE WHEN (") + importe +
           QStringLiteral(") < 0 THEN -500000 ELSE 500000 END) / 1000000 / 100.0)");
}

// In SQL, the pesos that `aplicado` takes off a voucher of `importe` at
// `cotizacion` (both in its currency), converted once: the voucher's pesos
// less the pesos of what is left of it, as ParteEnPesos. So a voucher
// settled in parts owes, in pesos, its own-currency balance converted once
// (0,00 when paid in full), whatever cents the parts' own conversions carry.
inline QString SqlAplicadoEnPesos(const QString& importe, const QString& aplicado, const QString& cotizacion) {
    return QStringLiteral("(") + SqlEnPesos(importe, cotizacion) + QStringLiteral(" - ") +
           SqlEnPesos(QStringLiteral("(") + importe + QStringLiteral(") - (") + aplicado + QStringLiteral(")"), cotizacion) +
           QStringLiteral(")");
}
