#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "ErrorInfo.h"

// The page writer of the drill-down viewers: the style sheet every
// drill-down page links to and the head those pages begin with.
class clsCtrlDiff_HTM {
public:
    static constexpr const char* kHojaEstilo = "Style_CtrlDIFF.css";

    // Writes Style_CtrlDIFF.css into the folder (with or without its trailing
    // separator): 29 fixed lines, CR LF, Windows-1252, replacing an earlier
    // sheet. False with *error set when it can't be written.
    static bool writeStyleCSS(const QString& strDirectorio, ErrorInfo* error = nullptr);

    // The page from "<HTML>" to "<BODY>" (to "</HEAD>" with frames), linking
    // to Style_CtrlDIFF.css; the date is today's unless one is given.
    static QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames, std::optional<QDate> fecha = std::nullopt);
};
