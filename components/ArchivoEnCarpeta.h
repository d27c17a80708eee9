#pragma once
#include <QString>

// The suite names its files without regard to case ("consultas.cvq" and
// "CONSULTAS.CVQ" are one file). On a case-sensitive file system the file
// already in the folder is used whatever the case of its name; when there is
// none, the path names the file as given.
QString ArchivoEnCarpeta(const QString& carpeta, const QString& nombre);
