#pragma once
#include <functional>

// Ending the program from inside a routine goes through one hook, so that a
// test sees the end instead of dying. The default ends the process at once,
// as the classic End statement did.
using ManejadorFin = std::function<void(int codigo)>;

// Ends the program. Does not return unless the installed hook returns.
void TerminarPrograma(int codigo = 0);
// nullptr restores the default.
void EstablecerFinPrograma(ManejadorFin manejador);
// The hook installed now (empty for the default).
ManejadorFin FinProgramaActual();

// What a start builds on Qt's own objects (the connections on Qt Sql's list,
// ...) must be taken down before those go, and the process's static objects
// outlive them. A step given here runs once at the program's end, however it
// ends: TerminarPrograma's default, the last window closed or a failed start
// (main returning destroys the application object, which runs the steps).
// Steps run last first.
void AlTerminarPrograma(std::function<void()> paso);
// Runs the steps given so far, each once. Safe to call again.
void DesmontarPrograma();

// What the test hook throws so that the routine that ended the program stops
// there, as it would have.
struct FinDelPrograma {
    int codigo = 0;
};

// Installs a hook that records the end and throws FinDelPrograma.
class CapturaFin {
public:
    CapturaFin();
    ~CapturaFin();
    int veces = 0;
};
