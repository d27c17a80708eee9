#pragma once
#include <QHash>
#include <QPair>
#include <QString>
#include <cmath>

#include "CotizacionComprobante.h"
#include "clsFunciones.h"

// The amount of a payment line in its own currency: its pesos at its rate,
// to the cent, never the division's binary tail.
inline double CantidadEnMoneda(double pesos, double cotizacion) { return std::round(pesos / cotizacion * 100.0) / 100.0; }

// The means of payment of one receipt in other currencies than pesos. The
// dollars paid are the dollars applied: the lines of one currency and rate
// (dollar cash and a dollar card alike) are added in that currency and
// converted once, as the amounts applied are, each line taking what it adds
// to the lines before it. So the means add up to the pesos applied (USD
// 150,01 and 100,01 at 1.022,50 print 153.385,23 and 102.260,22, together
// 255.645,45 as USD 250,02), while each line still states its own dollars.
class MediosEnMoneda {
public:
    // The pesos the line of `pesos` (signed as the receipt adds it) in
    // currency `moneda` at `cotizacion` adds. A peso line, one at rate 0, and
    // one whose pesos are not its whole cents of dollars at its rate (a rate
    // made up to state given pesos) keep their own pesos.
    double Pesos(const QString& moneda, const QVariant& cotizacion, double pesos) {
        const double c = clsFunciones::NoNuloNumero(cotizacion);
        if (clsFunciones::TextoAMoneda(moneda) <= 1 || c == 0) return pesos;
        const double cantidad = CantidadEnMoneda(pesos, c);
        if (EnCentavos(cantidad, c) != std::llround(pesos * 100.0)) return pesos;
        double& antes = m_antes[{moneda.trimmed().toInt(), std::llround(c * 10000.0)}];
        const double parte = ParteEnPesos(antes, cantidad, c);
        antes += cantidad;
        return parte;
    }

private:
    // What the lines before added, in their currency, by currency and rate
    // (in ten-thousandths).
    QHash<QPair<int, qint64>, double> m_antes;
};
