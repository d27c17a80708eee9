#pragma once
#include <functional>
#include <QDateTime>
#include <QString>

class QLabel;
class QWidget;

// Shared formatting, date and file routines. Display texts are es_AR ("."
// between thousands, "," before decimals) whatever the machine's locale.

// An amount text for display. `decimales`: -3 gives the text back as it is;
// -1 the configured number (gCantidadDecimales); 0 the currency's own
// decimals (2 for the peso); -2 none. Halves round to the even neighbour.
// `agrupar` groups thousands. A `ancho` above 0 right-aligns the text in that
// many characters, at most 25 (the caller's variable is lowered to 25).
// A text that is no amount, or decimals below -3, come back unchanged.
QString FmtMoneda(const QString& importe, int decimales = -1, bool agrupar = true, qint16* ancho = nullptr);

// Minutes as hours and minutes ("02:05"), with the "SeparadorHora" setting
// between them (":" when blank or when `forzarDosPuntos`); the separator "."
// asks for decimal hours ("1.50"), and then the out-values are not set.
QString FmtHoras(double minutos, int* horas = nullptr, int* resto = nullptr, bool forzarDosPuntos = false);

// A text read as yes/no. An empty text becomes "0" (in the caller's variable
// too). With `porDefecto` true only "FALSE", "FALSO", "0", "NO", "N" are
// false; with it false only "TRUE", "VERDADERO", "-1", "1", "SI", "S" are
// true. Compared in upper case, whole, without trimming.
bool TextoABooleano(QString& texto, bool porDefecto = false);
bool TextoABooleano(const QString& texto, bool porDefecto = false);

// The system's date masks, for vb::Format.
QString FormatoFechaHora();  // "dd/mm/yy hh:mm"
QString FormatoFecha();      // "dd/mm/yy"
QString FormatoHora();       // "hh:mm"
// The decimal separator of displayed numbers.
QString SeparadorDecimal();

// The database server's clock to the second ("select  getDate() as fecha" on
// the main connection). When it cannot be read: with gUtilizarFechaDia the
// configured operating date "FECHAOPERHASTA" when it reads as a date, else
// the computer's clock. Never fails.
QDateTime ObtieneFechaServidor();
// Tests stand in for the server's clock (SQLite's getDate is the computer's);
// an empty function restores it.
void EstablecerFechaServidor(std::function<QDateTime()> reloj);

// ---- Files ------------------------------------------------------------------

// True when the file can be opened for reading (double quotes in the path are
// removed first). False for a missing file, a folder or an unreadable file.
bool ExisteArchivo(const QString& ruta);
// The same test, the path taken as it is.
bool PuedeAbrirArchivo(const QString& ruta);
// Copies a file whole, replacing the target. False when the source cannot be
// read or the target cannot be written.
bool CopiaArchivo(const QString& origen, const QString& destino);
// A path made absolute against the program folder (the data folder): a
// folder path (no "." after the first character) ends with a separator; a
// path that is already absolute stays as it is. Shorter than three
// characters: the empty text.
QString RutaCompleta(const QString& ruta);
// The running program's executable name without extension.
QString NombreEjecutable();

// ---- Screen and desktop -----------------------------------------------------

// Draws a progress bar on a label used as a picture box: the caption, a
// blank and the percentage centred, and a bar of `color` (red in the low
// byte) over the first `porcentaje` hundredths of the width that shows the
// text under it inverted.
void DibujaProgreso(QLabel* caja, int porcentaje, qint32 color, const QString& titulo);
// Opens a file or an address with its program (quoted when it holds a blank),
// minimised when asked.
void AbreArchivoAsociado(const QString& archivo, bool minimizado = false);
// Opens a web address with the desktop; says so when it is empty or cannot be
// opened.
void AbrirURL(const QString& url);
// Kept for the windows' saved-values restore, which calls it first; it has
// nothing to do.
void RecuperaColorDB(QWidget* ventana, const QString& texto);
