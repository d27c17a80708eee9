#pragma once
#include <functional>
#include <memory>

// The closing console as the start-up window runs it. The console lives in a
// library above this one, so the program hands the start-up window a factory
// (the console library's CrearConsolaDetalleCaja).
class IConsolaCierre {
public:
    virtual ~IConsolaCierre() = default;
    // Loads the console and shows it modally on the main connection as it
    // is; returns once its window has closed and it has been unloaded.
    virtual void MostrarModal() = 0;
    // The console's see-all-cash-boxes flag as its window left it: true
    // brings the start-up window back, false ends the program.
    virtual bool VerTodasCajas() const = 0;
    // False when the console never opened (its load was given up with
    // "Cancelar"): the program ends at once, as a start that did not start.
    virtual bool SeAbrio() const { return true; }
};

using FabricaConsola = std::function<std::unique_ptr<IConsolaCierre>()>;
