#pragma once
#include <QString>
#include <functional>

class QProcess;

// Small file and process helpers of the send window: the path where a mail
// body or a transfer log is written, the body in UTF-8, a timed log line and
// what a helper program printed.
namespace ArchivosEnvio {

// The temporary folder (TEMP, else TMP, else the system's), ending in "/".
QString GetWindowsTempFolder();

// A new file name in the temporary folder: prefix "_" yyyyMMdd_HHmmss "_" a
// random whole number 0..1000000, then the extension (given with or without
// its dot). The clock is AhoraLocal(); the file is not created.
QString TempFilePath(const QString& prefix, const QString& Ext);
// The random source of TempFilePath (tests); nullptr restores the default.
void EstablecerAzar(std::function<int()> azar);

// The text as UTF-8 with a byte-order mark, replacing the file; written to a
// new file that replaces the old one only once complete. False on failure.
bool SaveUtf8(const QString& FilePath, const QString& txt);

// Appends "yyyy-MM-dd HH:mm:ss | " + txt + CR LF (local time, AhoraLocal()).
bool AppendLogFile(const QString& logPath, const QString& txt);

// What a finished or finishing process wrote: its standard output and error,
// line by line, each line followed by CR LF, appended to the two texts.
void LeerSalidaProceso(QProcess& proceso, QString& salida, QString& error);

// A colour number stored as 0x00BBGGRR (given as text) as "#RRGGBB".
QString ColorARGB(const QString& Color);

// A file name for an exported report in the temporary folder: see
// eMailAux::NombreArchivoTemporal (without a name, a unique one).
QString NombreArchivoTemporal(const QString& nombre, const QString& extension);

}  // namespace ArchivosEnvio
