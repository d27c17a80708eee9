/*
 * Accepts a count through two anchored patterns, then strips its points and leading zeros.
 */
#include "CantidadTecleada.h"

#include <QRegularExpression>

std::optional<QString> CantidadTecleada(const QString& texto) {
    static const QRegularExpression llano(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    static const QRegularExpression agrupado(
        QRegularExpression::anchoredPattern(QStringLiteral("[1-9][0-9]{0,2}(?:\\.[0-9]{3})+")));
    const QString t = texto.trimmed();
    if (!llano.match(t).hasMatch() && !agrupado.match(t).hasMatch()) return std::nullopt;
    QString cifras = QString(t).remove(QLatin1Char('.'));
    // The last digit is never counted: "007" gives 2 and leaves "7", "000" leaves "0".
    qsizetype ceros = 0;
    while (ceros + 1 < cifras.size() && cifras[ceros] == QLatin1Char('0')) ++ceros;
    return cifras.remove(0, ceros);
}
