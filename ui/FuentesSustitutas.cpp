/*
 * Turns a designed font name into an installed family through a linear table lookup, and builds
 * fonts from the result.
 */
#include "FuentesSustitutas.h"

#include <iterator>

namespace {

const FuenteSustituta kTabla[] = {
    // Metric-compatible (same advance widths): text lays out as designed.
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    // No free twin: the nearest sans face of similar width.
    {"Segoe UI", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Calibri", "Liberation Sans"},
    {"Arial Rounded MT Bold", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
};

}  // namespace

const FuenteSustituta* TablaFuentesSustitutas(int* cantidad) {
    // The count follows the table, so a new row needs no other change.
    if (cantidad) *cantidad = static_cast<int>(std::size(kTabla));
    return kTabla;
}

QString FamiliaInstalada(const QString& nombre) {
    const QString n = nombre.trimmed();
    for (const auto& f : kTabla) {
        // Whole names are compared, so "Arial Narrow" never stops at the "Arial" row; " arial "
        // gives "Liberation Sans".
        if (n.compare(QLatin1String(f.disenio), Qt::CaseInsensitive) == 0) return QString::fromLatin1(f.instalada);
    }
    return n;
}

QFont FuenteDisenio(const QString& nombre, qreal puntos, bool negrita) {
    QFont f(FamiliaInstalada(nombre));
    // QFont rejects sizes of 0 or less, so for those the font keeps its default size.
    if (puntos > 0) f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}
