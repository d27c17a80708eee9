#pragma once
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QPushButton;
class QWidget;

// The suite's light style, given to every window at the end of its load: the
// configured font, one of six nine-colour palettes, tinted accept and cancel
// buttons and the matching theme on hosted command toolbars.

// ---- Palettes ---------------------------------------------------------------

struct PaletaLiviana {
    QRgb fondoVentana;      // C1 window back
    QRgb fondoCeldaFija;    // C2 grid fixed-cell back
    QRgb fondoEntrada;      // C3 input back
    QRgb texto;             // C4 text
    QRgb tituloMarco;       // C5 frame caption
    QRgb caraBoton;         // C6 button face
    QRgb textoBoton;        // C7 button text (non-flat pass)
    QRgb lineasGrilla;      // C8 grid lines
    QRgb lineasCeldaFija;   // C9 grid fixed-cell lines
};

// Style 0 to 4 their own palette, any other number the sixth.
const PaletaLiviana& PaletaSegunEstilo(int estilo);
// The dark variant of style 1, only for a window named FRMMDI.
const PaletaLiviana& PaletaOscuraEstilo1();

inline constexpr QRgb kAcentoAceptar = 0xFF2EA043;   // RGB(46,160,67)
inline constexpr QRgb kAcentoCancelar = 0xFFC43939;  // RGB(196,57,57)
inline constexpr float kMezclaBotones = 0.55f;

// Toolbar colour theme (1 to 5) for a style number: 0->1, 2->3, 3->4, 4->5,
// any other->2.
int TemaBarraSegunEstilo(int estilo);

// Colour a moved the fraction t of the way towards b, per channel, rounded
// half to even.
QRgb MezclarColor(QRgb a, QRgb b, float t);
// Luma (0.299 R + 0.587 G + 0.114 B) below 140.
bool EsColorOscuro(QRgb color);

// ---- Buttons and containers ---------------------------------------------------

// 0 ordinary, 1 accept, 2 cancel: the window's cancel button, then its default
// button, then the caption's words.
int TipoBoton(const QPushButton* boton);

// The window's cancel button: the one Esc presses. A button of a
// QDialogButtonBox in the reject role counts as well.
void EstablecerBotonCancelar(QPushButton* boton);
bool EsBotonCancelar(const QPushButton* boton);

// A part of a window that opens over it and closes with Esc (a calendar, a
// search list): while it is shown and the keyboard is inside it, Esc is its
// own, never the window's cancel button.
void CierraConEsc(QWidget* parte);

// The control lies on a tab container (QTabWidget), looking at most 15
// containing controls up.
bool EstaEnSSTab(const QWidget* control);

// ---- Configuration ------------------------------------------------------------

// The workstation user and the open database the style is configured for. The
// user defaults to clsEstacion::UsuarioEstacion, the database to none; the
// start-up installs the main connection's database name.
struct OrigenContextoEstilo {
    std::function<QString()> usuarioEstacion;
    std::function<QString()> baseConexion;
};
void EstablecerOrigenContextoEstilo(OrigenContextoEstilo origen);  // empty members restore the defaults

struct ValoresEstiloIni {
    QString fuente;                // trimmed
    QString tamano;                // trimmed, taken as a number when applied
    std::optional<int> estilo;     // empty when the text is beyond 16 bits
};
// Reads the three entries of the user's and database's sections (USER "_" DB
// followed by "Font", "FontSize", "Styles") of the INI file.
ValoresEstiloIni LeerValoresEstilo(const QString& archivoIni, const QString& usuario, const QString& base);

// The style number of the last pass (0 before the first).
int EstiloLivianoActual();
void EstablecerEstiloLivianoActual(int estilo);

// ---- The pass -------------------------------------------------------------------

// Styles the window and its controls. flat: tinted, flat buttons and flat
// input boxes; estiloForzado 0 or more replaces the configured style number.
// Never fails and never stops a load: what cannot be set is skipped.
void AplicarEstiloLiviano(QWidget* ventana, bool flat = true, int estiloForzado = -1);

// Progress text on the suite's splash and main windows when they exist; then,
// when asked, lets pending events run once.
void MuestraProgreso(const QString& texto, bool dejarEventos);
