#pragma once
#include <QString>
#include <optional>

// Files the send window attaches or links to: fresh names in the temporary
// folder, a report file brought to the attachment's format, the mailed
// pages' style sheet and the footer page. (The HTML wrapper of a typed
// message is EnvuelveHTML, in EnvioCorreo.h.)
namespace eMailAux {

// A file name in the temporary folder (ArchivosEnvio::GetWindowsTempFolder).
// `extension` may come with or without its dot and gets it when it lacks one.
// With a name: folder + name + extension, an existing file of that path
// deleted. Without one: folder + the time as HHmmss + "_" + a few random
// characters + extension, created empty (owner only) so that no other
// caller, in this or another program, can be handed the same name; the
// caller writes over it. Empty when the name could not be had.
QString NombreArchivoTemporal(QString& nombre, QString& extension);

// Brings a report file to `destino` in `formato` (31 PDF, 22 HTML) and
// answers whether the file was written. The report printer writes PDF and
// HTML itself, so its callers ask it for the attachment's format; what is
// left to convert here is a file it wrote, which is copied when it already is
// in that format. A file of the report engine (.rpt), which this system
// neither writes nor reads, gets the report printer's message for that format.
// A missing file says "No se encontró el Reporte: ".
//
// ExportarReporte says nothing when the file cannot be written (the reason
// goes to CVERR.LOG); ExportarArchivo asks Abort / Retry / Ignore.
bool ExportarReporte(const QString& reporte, const QString& destino, int formato);
bool ExportarArchivo(const QString& reporte, const QString& destino, int formato);

// A colour stored as a decimal number in the layout 0x00BBGGRR as "#RRGGBB";
// nothing for a text that is no number.
std::optional<QString> ColorAHtml(const QString& color);

// Writes the mailed pages' style sheet Style_CtrlDIFF.css into the folder:
// fixed lines with one row class per classification of TA_CLASIFICACIONES
// that has a colour. Windows-1252, CR LF, written whole. A colour that is no
// number drops its own line (and is logged in CVERR.LOG). False, with the
// reason logged and the old sheet left as it was, when the classifications
// cannot be read or the file cannot be written.
bool GeneraEstiloCSS(const QString& carpeta);

// Writes the footer page PiePag.htm into the temporary folder with the
// company name ("NOMBRE", HTML-escaped) and hands its path back in `ruta`.
// A failed write goes to the error dialog: Retry writes again; any other
// answer leaves `ruta` as it was and answers false.
bool GeneraArchivoPie(QString& ruta);

inline constexpr const char* kNoSeEncontroReporte = "No se encontró el Reporte: ";

}  // namespace eMailAux
