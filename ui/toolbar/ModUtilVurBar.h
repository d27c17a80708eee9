#pragma once
#include <QString>

// Where the command toolbar finds its colour style: the suite INI file keeps a
// style number per user, per user and database, per computer and per
// database, with fallbacks down to a fixed default. Nothing here reports an
// error: a missing file, section or key reads as empty and the search goes on.
namespace ModUtilVurBar {

// The suite INI file, as every reader here names it.
inline const QString kArchivoIni = QStringLiteral("vxcfg00.ini");

// Toolbar theme (1 to 5) of the configured style for a user and a database
// (either may be empty: the environment's names stand in).
int ResolveToolbarStyle(const QString& usuario, const QString& base);

// The first candidate section with a usable "Styles" value for the upper-case
// user U and database D, else the first section whose name ends in "STYLES";
// empty when none.
QString StyleSectionName(const QString& archivo, const QString& U, const QString& D);

// Style number 0..99 in the section's "Styles" key, or -1. *desborde (when
// given) is set when the value is beyond 16 bits, which ends the whole search.
int StyleInSection(const QString& archivo, const QString& seccion, bool* desborde = nullptr);

// First section whose name ends with "STYLES" in any case, spelt as in the file.
QString FindStylesSection(const QString& archivo);

// The key's value, or the default when the file, section or key is missing or
// the value is empty.
QString ReadIniValue(const QString& archivo, const QString& seccion, const QString& clave,
                     const QString& porDefecto);

// Full path of an INI file: a bare name lives in the data folder (the suite
// INI file found whatever the case of its name); a path is used as given.
QString IniFilePath(const QString& nombre);

// USERNAME, else the workstation user; "DEFAULT" when both are empty.
QString EnvironmentUserName();
// "@dbname" of the command line, else ZKR_DBNAME, GDBNAME, DBNAME; "DEFAULT".
QString EnvironmentDbName();
// COMPUTERNAME, else the host name; trimmed and upper-cased.
QString EnvironmentComputerName();

// Value of one "key=value;" entry of the program's command line, or empty.
QString CommandLineValue(const QString& clave);
// The same rule on a given text.
QString ValorEnLinea(const QString& linea, const QString& clave);

// The folder, trimmed, with a separator appended unless it ends with one;
// empty stays empty.
QString AddSlash(const QString& carpeta);

// Style number to toolbar theme: 0->1, 1->2, 2->3, 3->4, 4->5, other->2.
int ThemeFromStyle(int estilo);

// A style number 1..5 kept, any other becomes 2.
int NormalizeStyle(int n);

// The folder exists and lists at least one entry.
bool FolderExists(const QString& carpeta);
// The trimmed name is an existing ordinary file.
bool FileExists(const QString& archivo);

// A text read as a 16-bit whole number, halves to the even neighbour.
enum class Entero16 { Valido, NoNumero, Desborde };
Entero16 LeerEntero16(const QString& texto, int* valor);

}  // namespace ModUtilVurBar
