#pragma once

// The whole program, as main runs it: the administrator's command, or the
// windows from the start to the end. Returns the process's exit code.
int EjecutarPrograma(int argc, char** argv);
