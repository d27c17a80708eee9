/*
 * Passes statement texts to a single replaceable observer, and drops them when none is set.
 */
#include "ObservadorSQL.h"

namespace {
ObservadorSQL& observador() {
    static ObservadorSQL o;
    return o;
}
}  // namespace

void EstablecerObservadorSQL(ObservadorSQL nuevo) { observador() = std::move(nuevo); }

void NotificarSQL(const QString& sql) {
    if (observador()) observador()(sql);
}
