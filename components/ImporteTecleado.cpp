#include "ImporteTecleado.h"

#include <QRegularExpression>

QString ImporteTecleado(const QString& texto) {
    static const QRegularExpression miles(QStringLiteral("^\\s*[+-]?[1-9][0-9]{0,2}(\\.)[0-9]{3}\\s*$"));
    const QRegularExpressionMatch m = miles.match(texto);
    if (!m.hasMatch()) return texto;
    return QString(texto).remove(m.capturedStart(1), 1);
}
