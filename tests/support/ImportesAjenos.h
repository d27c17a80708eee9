#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace prueba {

// Amounts written otherwise than the one money formatter does ("." between
// thousands, "," before two decimals): a "." before decimals, a "," without
// the thousands grouped, or more than two decimals. Measures of product
// names ("COCA COLA 2.25 L") are not amounts.
inline QStringList ImportesAjenos(const QString& texto) {
    static const QRegularExpression etiquetas(QStringLiteral("<[^>]*>"));
    static const QRegularExpression ajeno(QStringLiteral(
        R"((?<![\d.,/:])(\d+\.\d{1,2}|\d{4,},\d+|\d{1,3}(\.\d{3})*,\d{3,}|\d+\.\d{4,})(?![\d/:])(?!\s*(?:ML|L|KG|G|CC)\b))"));
    QString plano = texto;
    plano.replace(etiquetas, QStringLiteral(" "));
    QStringList r;
    for (auto it = ajeno.globalMatch(plano); it.hasNext();) {
        const auto m = it.next();
        r << plano.mid(qMax(0, int(m.capturedStart()) - 40), m.capturedLength() + 60).simplified();
    }
    return r;
}

}  // namespace prueba
