#pragma once
#include <functional>

class QCoreApplication;

// Ending the program from inside a routine goes through one hook, so that a
// test sees the end instead of dying. The default ends the process at once,
// as the classic End statement did, through FinalizarPrograma.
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

// The program's application object, made on the heap by the program's body,
// which hands it over here: the program's end takes it down, last.
void AdoptarAplicacion(QCoreApplication* aplicacion);
// The program's end, the one place every road passes (TerminarPrograma's
// default, the return from the event loop, a start that fails). The browser
// engine draws a page on threads of its own until the page goes, so first
// every window holding a browser is closed and its browsers deleted, their
// pages first (the windows stay: one may live on a stack never unwound),
// while the engine and the application are whole; the deletions that waited
// for an event loop run; then the steps (DesmontarPrograma); then the
// adopted application goes, taking the engine (its profile, its drawing
// threads) with it, before any static object of the process. Returns
// `codigo`. Safe to call again.
int FinalizarPrograma(int codigo);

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
