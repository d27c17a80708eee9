#pragma once
#include <QString>
#include <functional>

// Runs a program file and waits until it ends while the window's events keep
// running. The file is started by its absolute path with no arguments and no
// shell (a script runs by its own "#!" line), in its own folder.
//
// True when it started and ended with exit code 0. Otherwise false and
// `errDevuelto` receives the reason: "Archivo no encontrado", "Acceso
// denegado" (not executable), "Error desconocido" (it could not start), or
// the exit code it ended with; `errDevuelto` is left as it was on success.
bool EjecutarCmd(const QString& archivo, QString& errDevuelto);

// "Enviar Información": runs Timer.cmd of the data folder (its name matched
// whatever its case) and waits for it. Without the file it says so ("Aviso");
// a failure shows its reason. `comandos` turns the window's commands off
// (false) for the wait and on again (true) afterwards.
void EnviarInformacion(const std::function<void(bool)>& comandos = {});

inline constexpr const char* kFaltaTimer = "Falta archivo Timer.Cmd. Informe a el encargado de sistemas.";
