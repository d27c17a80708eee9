#pragma once
#include <QString>

// Where the program keeps its files.
//
// The data folder is the "program folder" of the suite: BASES.TXT, the INI
// file, the embedded database, the key file of stored secrets, window states.
// $CIERRECAJA_HOME when set, else the user's XDG data folder
// (~/.local/share/cierrecaja). It is created when missing. No trailing
// separator.
QString CarpetaDatos();

// Read-only resources that ship with the program (report templates, icons,
// style sheets): the executable's folder when it holds them, else the
// shared-data folder of an installed program (<prefix>/share/cierrecaja),
// else the source tree the program was built from. No trailing separator.
QString CarpetaInstalacion();
