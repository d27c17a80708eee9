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
