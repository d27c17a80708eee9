#pragma once
#include <QChar>
#include <QString>

namespace prueba {

// Pesos as the suite books a foreign amount: whole cents, halves up, from the
// amount's cents and the rate's hundredths in integers, apart from any
// rounding of the program's.
inline qint64 CentavosEnPesos(qint64 centavos, qint64 centesimos) {
    const qint64 p = centavos * centesimos;
    return p < 0 ? -((-p + 50) / 100) : (p + 50) / 100;
}

// Cents as the program writes them: "122.905,97" (with `decimal` '.' as the
// receipt's "Total aplicado" shows it).
inline QString TextoCentavos(qint64 centavos, QChar decimal = QLatin1Char(',')) {
    const qint64 a = centavos < 0 ? -centavos : centavos;
    QString entero = QString::number(a / 100);
    for (int i = int(entero.size()) - 3; i > 0; i -= 3) entero.insert(i, QLatin1Char('.'));
    return (centavos < 0 ? QStringLiteral("-") : QString()) + entero + decimal +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace prueba
