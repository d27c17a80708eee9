#pragma once
#include <QString>

// The suite's INI file vxcfg00.ini lives in the program's data folder
// (CarpetaDatos). On a case-sensitive file system a file copied from a
// Windows workstation may be spelled "VXcfg00.INI": the existing file is
// found whatever the case of its name; when there is none, the path names
// "vxcfg00.ini" in the data folder.
QString ArchivoIniSuite();

// Points every reader at another file (tests). The empty text restores the
// data-folder rule.
void EstablecerArchivoIniSuite(const QString& ruta);
