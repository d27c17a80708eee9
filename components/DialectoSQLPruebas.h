#pragma once
#include <functional>
#include <memory>

#include "DialectoSQL.h"

// Seam for tests that watch what a routine writes for an engine the test
// cannot reach (a SQL Server dialect's answers over a SQLite file).
namespace DialectoSQLPruebas {

// DialectoSQL::Crear asks `fabrica` first; a null answer, or an empty
// function, leaves the engine's own dialect.
void EstablecerFabrica(std::function<std::unique_ptr<DialectoSQL>(DialectoSQL::Motor)> fabrica);

}  // namespace DialectoSQLPruebas
