#pragma once
#include <QString>
#include <QUrl>
#include <functional>

// Workstation services: who and where this copy of the program runs.
class clsEstacion {
public:
    // The computer name as the system gives it (host name without its
    // domain). Callers that key rows or INI sections upper-case it themselves.
    static QString NombrePC();
    // Tests name the computer as a shop may (a long name); empty gives back
    // the system's.
    static void EstablecerNombrePC(const QString& nombre);

    // The second identity of the workstation: the operating-system user the
    // program runs as (USER, LOGNAME or USERNAME, else the account of the
    // process). Joined to NombrePC by "|" it keys the workstation's rows.
    static QString UsuarioEstacion();

    // The key of this running copy of the program, for the rows it stages
    // for itself alone: the workstation's key (NombrePC "|" UsuarioEstacion,
    // trimmed), "|", and the run "<pid>.<start>.<boot>": the process id, its
    // start in clock ticks since the computer booted and the first eight hex
    // digits of that boot's id. Two copies under one login (a terminal
    // server, a second window) differ, and a copy started later never takes
    // the key of one that ended. It is never longer than
    // kLargoClavePrograma: when the whole does not fit, the workstation's
    // key is cut and marked as ClaveAcotada does, the run kept whole.
    static QString ClavePrograma();
    // The key of this workstation's staging rows (an X/Z ticket, a voucher
    // or receipt print): NombrePC "|" UsuarioEstacion, trimmed, bounded as
    // ClaveAcotada bounds it.
    static QString ClavePuesto();
    // Every staging key goes through here, so that it fits the suite's
    // column: `estacion` + `cola` whole when it fits in kLargoClavePrograma,
    // else `estacion` cut, "#", the first eight hex digits of the SHA-1 of
    // the whole `estacion` folded one character at a time (as the database
    // compares texts: "straße" and "STRASSE" stay two), and `cola` whole. A
    // key already bounded comes back as it is.
    static QString ClaveAcotada(const QString& estacion, const QString& cola = {});
    // The width of the suite's AUX_MV_CPTE.USUARIO on SQL Server, which the
    // copy's key fills.
    static constexpr qsizetype kLargoClavePrograma = 50;
    // Tests run several copies in one process, each under a key of its own;
    // empty gives back the process's own.
    static void EstablecerClavePrograma(const QString& clave);
    // True only for the key of a run of this workstation on this computer
    // since its last boot whose process is gone (or whose id now belongs to
    // a process started later), in either form. A key of another workstation
    // or boot, or not of the run's form, is never taken as ended: nothing
    // here says whether that copy still runs.
    static bool ProgramaTerminado(const QString& clave);

    // The workstation's temporary folder: TEMP, else TMP, else a folder of
    // the program's own under the system's temporary folder
    // ("cierrecaja-<uid>", created owner only; the system's folder itself
    // when that cannot be had); a variable that does not name an existing,
    // writable folder is passed over. No trailing separator.
    static QString CarpetaTemporal();

    // Opens a file or a web address with the program the desktop associates
    // with it. Outer double quotes are removed (callers quote paths with
    // blanks); "www." addresses open as http. estiloVentana (1 normal,
    // 6 minimised, 0 hidden) is accepted for the callers' sake: the desktop
    // decides how the program shows. False when nothing could be opened.
    static bool AbrirArchivo(const QString& archivo, int estiloVentana = 1);

    // What AbrirArchivo would hand to the desktop for a text.
    static QUrl DireccionDe(const QString& archivo);

    // Tests replace the desktop with their own opener; nullptr restores it.
    using Abridor = std::function<bool(const QUrl&)>;
    static void EstablecerAbridor(Abridor abridor);
};
