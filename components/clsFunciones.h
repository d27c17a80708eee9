#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "DialectoSQL.h"
#include "ErrorInfo.h"

class QObject;
class QWidget;

// General routines of the component library: field values, codes, numbers,
// texts, paths, dates, stored secrets, the general error dialog and the
// saved state of windows. Stateless apart from the settings noted below, so
// every member is static.
class clsFunciones {
public:
    // ---- Field values -------------------------------------------------

    // The value as text; NULL (or no value) as the empty text. Dates read
    // dd/mm/yyyy, followed by hh:mm:ss when they carry a time; numbers with a
    // "." decimal point and no exponent; booleans "True" / "False".
    static QString NoNulo(const QVariant& valor);
    // The value as a number; NULL, and text that is no number, as 0.
    static double NoNuloNumero(const QVariant& valor);

    // ---- Codes and fixed widths ---------------------------------------

    static constexpr int kAnchoCodigo = 4;  // cash boxes, voucher types, business units

    // The code in the form its key column stores it: trimmed, then a code of
    // digits right-aligned with blanks on the left ("1" -> "   1"), any other
    // code left-aligned with blanks on the right ("CB" -> "CB  "). A code
    // longer than the width comes back whole: cut, it could name another row.
    static QString CompletarCodigo(const QString& codigo, int ancho = kAnchoCodigo);

    // The text left-aligned in exactly `ancho` characters: cut, or padded
    // with blanks on the right.
    static QString AlinearIzquierda(const QString& texto, int ancho);
    // The text right-aligned in `ancho` characters, padded with blanks on the
    // left. A longer text comes back whole (an amount never loses digits).
    static QString AlinearDerecha(const QString& texto, int ancho);
    // A fixed-width field's text without its fill (trailing blanks and NULs).
    static QString QuitarRelleno(const QString& texto);

    // ---- Numbers --------------------------------------------------------

    // Number texts are read in either notation the system meets: "1234.5"
    // (database values, SQL), "1.234,50" or "1234,5" (es_AR display and
    // typing), "1,234.50". With both marks the last one is the decimal mark;
    // a lone "." or "," is the decimal mark; a mark that repeats groups
    // thousands. "1e-05" forms are read too. Blanks around are ignored.

    // A fixed-point amount with four decimals (halves to even). The empty
    // text gives 0; a text that is no number gives 0 with *ok false.
    static double TextoAMoneda(const QString& texto, bool* ok = nullptr);
    // An amount of four decimals rounded to `decimales` (0..4), halves to
    // even, computed on the fixed-point value so 1.015 -> 1.02 as in the
    // currency type, not 1.01 as binary floating point would give.
    static double RedondearMoneda(double importe, int decimales);
    static double TextoADoble(const QString& texto, bool* ok = nullptr);
    // The whole number the text holds (halves to even); 0 when it holds none.
    static int TextoAEntero(const QString& texto, bool* ok = nullptr);
    // True when the text is a number; the empty text is not.
    static bool EsNumerico(const QString& texto);
    // An amount for display: es_AR, thousands grouped, two decimals
    // ("1.234,50"). A text that is no number comes back as it is.
    static QString FormatoImporte(const QString& importe);

    // ---- Texts ----------------------------------------------------------

    // Every occurrence of `buscar` replaced (removed when no replacement is
    // given). An empty `buscar` changes nothing.
    static QString ReemplazarCaracter(const QString& texto, const QString& buscar, const QString& reemplazo = {});
    static QString ReemplazarCadena(const QString& texto, const QString& buscar, const QString& reemplazo);
    // The text cleaned for printing, report formulas and stored values:
    // control characters (except tab and line breaks) and apostrophes removed.
    static QString LimpiarTexto(const QString& texto);
    static int ContarPalabras(const QString& texto);
    // True when the value equals one of the elements, compared trimmed and
    // without regard to case (as the database compares codes, so a stored
    // "FC  " is found among "FC", "NC").
    static bool EstaEnLista(const QString& valor, const QStringList& lista, bool* encontrado = nullptr);

    // ---- Paths ------------------------------------------------------------

    // The path ending in exactly one separator ("/"). A trailing "\" left by
    // a caller is taken as a separator and becomes "/". The empty text stays
    // empty, so that a name added to it stays relative instead of landing in
    // the root folder.
    static QString AgregarBarra(const QString& ruta);
    // Splits a path ("/" or "\" separated): the folder with its trailing
    // separator, the file name with its extension, the extension without dot.
    static void SepararRutaArchivo(const QString& ruta, QString* carpeta, QString* nombre, QString* extension);

    // ---- Dates ------------------------------------------------------------

    // A date text read as the system writes and types it: dd/mm/yyyy (or
    // dd/mm/yy, "-" or "." between the parts), optionally followed by
    // hh:mm[:ss]; or ISO yyyy-mm-dd[ hh:mm:ss].
    static std::optional<QDateTime> TextoAFecha(const QString& texto);
    // The SQL literal of a date text, quotes included, for the engine of the
    // main connection (see EstablecerMotorFechas). A blank text gives NULL; a
    // text that is no date gives a quoted text literal (apostrophes doubled),
    // never raw SQL.
    static QString FechaSQL(const QString& fecha);
    static QString FechaSQL(const QString& fecha, DialectoSQL::Motor motor);
    // The engine FechaSQL writes for; set when the main connection opens or
    // is exchanged. SQLite until then.
    static void EstablecerMotorFechas(DialectoSQL::Motor motor);

    // Lets the user pick a date; on a choice the text becomes dd/mm/yyyy and
    // true is returned; closed without a choice the text is left as it was.
    static bool SeleccionarFecha(QString& fecha, QWidget* padre = nullptr);
    // Tests answer the date picker instead of showing it; nullptr restores it.
    using SelectorFecha = std::function<std::optional<QDate>(const QDate& inicial)>;
    static void EstablecerSelectorFecha(SelectorFecha selector);

    // ---- Stored secrets ---------------------------------------------------

    // Enciphers a password or login for storage (BASES.TXT, INI, users
    // table) with authenticated encryption under the installation's key, the
    // file "cierrecaja.key" of the data folder. The result is text without
    // comma, blank, "=", ";" or line break. Empty when the key file is
    // missing, unreadable or damaged: a key is never made here, since a new
    // one would lock out every secret stored under the installation's own.
    static std::optional<QString> Encriptar(const QString& texto);
    // Makes the installation's key file (mode 0600) when there is none; one
    // already there is kept, whatever it holds. Only a data folder's first
    // database, the administrator's new-key command and a user's own "Sí"
    // to PedirArchivoClave call it. True when a readable key is there
    // afterwards.
    static bool CrearArchivoClave();
    // The value given to Encriptar back. Empty for a text that is not one of
    // ours, was altered, or was enciphered under another installation's key.
    static std::optional<QString> Desencriptar(const QString& cifrado);
    // True when the text is one of ours (well formed) but this installation's
    // key does not open it: enciphered under another installation's key (or
    // the text was altered).
    static bool CifradoConOtraLlave(const QString& cifrado);
    // True when the text is one of ours but the key file is missing,
    // unreadable or damaged (ProblemaArchivoClave says which).
    static bool CifradoSinLlave(const QString& cifrado);
    static QString ArchivoClave();  // path of the installation's key file
    // Why the key file cannot be used (missing, not readable, damaged), in
    // Spanish and naming where it was looked for; nothing when it reads.
    static std::optional<QString> ProblemaArchivoClave();
    // The same followed by what to do about it, for the roads that need the
    // key to store or read a secret.
    static std::optional<QString> AvisoArchivoClave();
    // True when there is no key file at all (not one unreadable or damaged).
    static bool FaltaArchivoClave();
    // For a user about to store a secret: when the key file is missing, asks
    // whether this desk is the installation's first, saying what a new key
    // means for what other desks stored under theirs. "Sí" makes the key
    // (never over a file there) and nothing is returned: the caller goes on.
    // Otherwise (the answer "No", a key file unreadable or damaged, a key
    // that could not be made) nothing is made and the reason is returned,
    // with what to do, for the caller to say with what it did not store.
    static std::optional<QString> PedirArchivoClave();

    // ---- Dialogs and windows ------------------------------------------------

    // The library's general error dialog. Answers as the system's error
    // dialog does: 4 retry the failing statement, 5 go on with the next one,
    // anything else leave. An error numbered 0 shows nothing and answers 0.
    static int MensajeError(const ErrorInfo& error, int botones = 18, const QString& rutina = {});

    // Prepares a window when it loads: es_AR formats for its date and number
    // widgets whatever the machine's locale.
    static void ConfigurarFormulario(QWidget* ventana, int opcion = 0);
    // Saves / restores a window's position, size and state, per window and
    // user, in the file "ventanas.ini" of the data folder. `clave` tells apart
    // several saved states of one window. Restore answers whether a saved
    // state was found and applied.
    static void GuardarEstadoFormulario(QWidget* ventana, const QString& clave = {});
    static bool RestaurarEstadoFormulario(QWidget* ventana, const QString& clave = {});
    // The user the saved window states belong to (set at sign-on); until set,
    // the workstation's user.
    static void EstablecerUsuario(const QString& usuario);

    // True when the control is a member of a control array: a widget that
    // carries the dynamic property "Index", as the indexed box groups do.
    static bool EsArregloDeControles(const QObject* control, bool* resultado = nullptr);

    // ---- Windows-1252 -------------------------------------------------------

    // The suite's files are Windows-1252. Decoding is total (the five unused
    // bytes map to the C1 controls, so decode + encode gives the bytes back).
    static QString DesdeWindows1252(const QByteArray& bytes);
    // Characters that have no byte become "?" and *exacto is set false.
    static QByteArray HaciaWindows1252(const QString& texto, bool* exacto = nullptr);
};
