/*
 * Answers with the stored replacement when one is set, even an empty one, and otherwise with the
 * application's arguments, or empty text before the application object exists.
 */
#include "LineaComando.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
std::optional<QString>& lineaForzada() {
    static std::optional<QString> linea;
    return linea;
}
}  // namespace

QString LineaComando() {
    if (lineaForzada()) return *lineaForzada();
    if (!QCoreApplication::instance()) return {};
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void EstablecerLineaComando(std::optional<QString> linea) { lineaForzada() = std::move(linea); }
