#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "ErrorInfo.h"

class clsConexionBD;

// The report page kit: where the closing report goes and what it is called,
// its style sheet and the head of the page. The console adds the browser
// steps (blank page, showing the file).
namespace PaginaInforme {

inline constexpr const char* kHojaEstilo = "Style_CtrlDIFF.css";

// The report folder: the TEMP variable when it is set and not blank, else the
// workstation's temporary folder; always ending in a separator.
QString CarpetaInforme();

// "CRM_" + hour + minute + second, each without leading zeros, + ".html"
// (09:00:05 -> "CRM_905.html").
QString NombreArchivo(const QTime& hora);

// What CrearTemp leaves in the console's state.
struct ArchivosInforme {
    QString DirTemp;     // the report folder, with its trailing separator
    QString ArchTemp;    // the page of this run
    QString ArchivoCSS;  // the style sheet written, for the mail command
};

// Names the folder and the page for the time given (the local clock when
// none) and writes the style sheet there. A failure of the sheet goes to the
// library's error dialog: retry writes it again, ignore goes on with the
// names set, anything else leaves with the sheet's path unset.
ArchivosInforme CrearTemp(std::optional<QTime> hora = std::nullopt);

// Writes "Style_CtrlDIFF.css" into the folder: the fixed rules, one rule per
// row of TA_CLASIFICACIONES (read on the main connection) and the closing
// rules, each line ended by CR LF, in Windows-1252. An earlier sheet is
// replaced. False with *error set when the table cannot be read, a colour is
// no number or the file cannot be written.
bool writeStyleCSS(const QString& carpeta, QString* archivoCSS, ErrorInfo* error);
// The same on a given connection.
bool writeStyleCSS(const QString& carpeta, clsConexionBD& conexion, QString* archivoCSS, ErrorInfo* error);

// A Windows colour number (red in the lowest byte) as "#RRGGBB". A blank
// text stands for 12648447 (light yellow) and is replaced in the caller's
// variable too; a negative number is taken as its 32-bit pattern. Nothing
// when the text is no whole number.
std::optional<QString> ColorARGB(QString& color);

// The page from "<HTML>" to "<BODY>" (to "</HEAD>" for a frame set), as one
// text: generator, character set, a comment with the date, the title and the
// link to the style sheet in the page's own folder. The date is today's
// unless one is given.
QString getCabeceraHTML2(const QString& titulo, bool conMarcos, std::optional<QDate> fecha = std::nullopt);
// The same head for another page writer: its name in the comment
// ("Generado por " + generador) and its own style sheet.
QString getCabeceraHTML2(const QString& titulo, bool conMarcos, const QString& generador, const QString& hojaEstilo,
                         std::optional<QDate> fecha = std::nullopt);
QString getCabeceraHTML(const QString& titulo, bool conMarcos, std::optional<QDate> fecha = std::nullopt);

}  // namespace PaginaInforme
