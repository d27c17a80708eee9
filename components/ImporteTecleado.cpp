#include "ImporteTecleado.h"

#include <QRegularExpression>
#include <algorithm>

#include "clsFunciones.h"

std::optional<QString> ImporteTecleado(const QString& texto) {
    // Sign, whole part, decimal mark and decimals, each form anchored whole.
    static const QRegularExpression conComa(
        QRegularExpression::anchoredPattern(QStringLiteral("([+-]?)([0-9]*)(?:,([0-9]*))?")));
    static const QRegularExpression agrupado(QRegularExpression::anchoredPattern(
        QStringLiteral("([+-]?)([1-9][0-9]{0,2}(?:\\.[0-9]{3})+)(?:,([0-9]*))?")));
    static const QRegularExpression conPunto(
        QRegularExpression::anchoredPattern(QStringLiteral("([+-]?)([0-9]*)\\.([0-9]*)")));

    const QString t = texto.trimmed();
    QRegularExpressionMatch m = conComa.match(t);
    if (!m.hasMatch()) m = agrupado.match(t);
    if (!m.hasMatch()) m = conPunto.match(t);
    if (!m.hasMatch()) return std::nullopt;

    QString entero = m.captured(2).remove(QLatin1Char('.'));
    const QString decimales = m.captured(3);
    if (entero.isEmpty() && decimales.isEmpty()) return std::nullopt;
    // Leading zeros say nothing; a bare decimal part gets its zero.
    qsizetype ceros = 0;
    while (ceros + 1 < entero.size() && entero[ceros] == QLatin1Char('0')) ++ceros;
    entero.remove(0, ceros);
    if (entero.isEmpty()) entero = QStringLiteral("0");

    QString salida = entero;
    if (!decimales.isEmpty()) salida += QLatin1Char(',') + decimales;
    // No sign on a zero: "-0" is the amount 0.
    const bool cero = std::all_of(salida.cbegin(), salida.cend(),
                                  [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char(','); });
    if (m.captured(1) == QLatin1String("-") && !cero) salida.prepend(QLatin1Char('-'));
    // A figure longer than any number the reader holds (a pasted row of
    // digits) is no amount, never the 0 the reader would make of it.
    bool leido = false;
    clsFunciones::TextoAMoneda(salida, &leido);
    if (!leido) return std::nullopt;
    return salida;
}
