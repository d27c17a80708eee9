#pragma once
#include <QString>

// The suite's INI files (vxcfg00.ini and the like): Windows-1252 text,
// sections and keys matched without regard to case, as the Windows profile
// routines did.
class clsArchivoIni {
public:
    // The value of key in section, or porDefecto when the file, the section or
    // the key is missing.
    static QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                           const QString& porDefecto = {});
    // Writes (or replaces) key in section, creating file and section as
    // needed; keeps every other line of the file as it was. The file is
    // written whole (EscribirArchivoEntero): when it cannot be, it stays as
    // it was and the answer is false, with the reason in *error.
    static bool GrabarIni(const QString& archivo, const QString& seccion, const QString& clave,
                          const QString& valor, QString* error = nullptr);
};
