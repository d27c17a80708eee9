#pragma once
#include <QString>
#include <optional>

// The command line: what the program was started with after its own name,
// the arguments joined by single blanks (a desktop launcher passes the whole
// parameter string as one argument).
QString LineaComando();
// Replaces what LineaComando answers (tests); nullopt restores it.
void EstablecerLineaComando(std::optional<QString> linea);
