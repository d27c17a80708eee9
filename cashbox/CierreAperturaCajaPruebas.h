#pragma once
#include <functional>

// Seam for tests of the closing record's creation.
namespace CierreAperturaCaja::Pruebas {

// Called right before each attempt to insert a new closing record, with the
// attempt number (1, 2, ...): a test stands in for another workstation
// there. An empty function removes it.
void EstablecerAntesDeAlta(std::function<void(int intento)> antes);

// Called when a write's check of the box's state (ComprobarCajaAbierta)
// begins, before it takes the lock: a test closes the box from another
// desk there. An empty function removes it.
void EstablecerAntesDeComprobar(std::function<void()> antes);

}  // namespace CierreAperturaCaja::Pruebas
