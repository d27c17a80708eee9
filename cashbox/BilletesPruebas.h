#pragma once
#include <QDateTime>
#include <functional>

// Seam for tests of the current operating date.
namespace BilletesPruebas {

// Stands in for the server's clock where the operating date falls back on
// it; an empty function restores the server's clock.
void EstablecerFechaServidor(std::function<QDateTime()> fecha);

}  // namespace BilletesPruebas
