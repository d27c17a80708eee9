#pragma once
#include <QString>
#include <functional>

// Whether the desktop has a program for files of a type. The desktop opens
// a file of a type it has no program for without a word, so a window asks
// first and tells the user where the file stays.
namespace ProgramaEscritorio {

enum class Respuesta {
    Hay,           // the desktop names a program
    NoHay,         // the desktop names none
    SinConsulta,   // the desktop's tool is missing: the opening itself tells
    SinRespuesta,  // the desktop did not answer in time: nothing is known
};

// The desktop's own answer (xdg-mime), waiting `esperaMs` for it (-1: until
// it answers).
Respuesta Consultar(const QString& tipo, int esperaMs = 10000);

// The answer the program acts on: the desktop's, or the one a test gives.
Respuesta Para(const QString& tipo);

// Tests give the desktop's answer instead of asking it; nullptr restores it.
using Consulta = std::function<Respuesta(const QString& tipo)>;
void Establecer(Consulta consulta);

}  // namespace ProgramaEscritorio
