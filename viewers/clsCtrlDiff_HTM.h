#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "ErrorInfo.h"

class clsConexionBD;

// The filters of the unreconciled NCPE entry list; an empty text or list is
// no filter. Dates "dd/mm/yyyy"; a name may carry "*" or "%"; states are
// whole numbers.
struct FiltrosAsientosNCPE {
    QString Fecha_Desde, Fecha_Hasta;
    QString Cuenta_Desde, Cuenta_Hasta;  // the range applies when Cuenta_Desde is given
    QString NombreLike;
    QString Tc_Origen, Suc_Origen, Numero_Origen, Letra_Origen;
    QStringList Estados;
};

// The page writer of the drill-down viewers: the style sheet every
// drill-down page links to, the head those pages begin with, and the list
// of unreconciled NCPE entries.
class clsCtrlDiff_HTM {
public:
    explicit clsCtrlDiff_HTM(clsConexionBD& conexion);
    clsCtrlDiff_HTM();  // on the main connection

    static constexpr const char* kHojaEstilo = "Style_CtrlDIFF.css";

    // Writes Style_CtrlDIFF.css into the folder (with or without its trailing
    // separator): 29 fixed lines, CR LF, Windows-1252, replacing an earlier
    // sheet. False with *error set when it can't be written.
    static bool writeStyleCSS(const QString& strDirectorio, ErrorInfo* error = nullptr);

    // The page from "<HTML>" to "<BODY>" (to "</HEAD>" with frames), linking
    // to Style_CtrlDIFF.css; the date is today's unless one is given.
    static QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames, std::optional<QDate> fecha = std::nullopt);

    // The first line of every unreconciled NCPE entry matching the filters,
    // newest first, each with links to its originating voucher and to its
    // entry and the two action links. One query whatever the number of
    // lines. A state that is no whole number or a date that is no date is
    // refused with a message before anything is written (false); a page
    // that could not be written whole answers false too.
    bool writeHTML(const QString& strNombreArchivo, const QString& Titulo, const FiltrosAsientosNCPE& filtros);

    // The chart-of-accounts level of a code, as the voucher page writer
    // answers it: the level's colour and the code lengths of the next and
    // the previous level (level ends reloaded from the settings each call).
    static QString ObtenerColorNivel(const QString& Cuenta);
    static qint16 ObtenerProximaCuenta(const QString& Cuenta);
    static qint16 ObtenerAnteriorCuenta(const QString& Cuenta);

    int Consultas() const { return m_consultas; }
    qint64 NanosegundosConsultas() const { return m_nanos; }

private:
    clsConexionBD* m_cn;
    int m_consultas = 0;
    qint64 m_nanos = 0;
};
