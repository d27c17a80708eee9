#pragma once
#include <QList>
#include <QString>

class QLabel;
class QStatusBar;
class QWidget;
class clsConexionBD;

// The status bar of the system's windows (`sbStatusBar`): a QStatusBar whose
// panels are its QLabel children, in the order they were added. A panel's
// key is its object name; the date panel has none.
//
// The windows of this system carry seven panels: "VERSION", "SERVER",
// "BASEDEDATOS", "USUARIO", "CAJA", the date and "MENSAJE".

QLabel* AgregarPanelBarraEstado(QStatusBar* barra, const QString& clave);
// A panel that shows the current date (dd/mm/yyyy) by itself.
QLabel* AgregarPanelFecha(QStatusBar* barra);
// The seven panels, in the order above.
void CrearPanelesBarraEstado(QStatusBar* barra);

QList<QLabel*> PanelesBarraEstado(const QStatusBar* barra);
// The panel with that key (any case); nullptr when the bar has none.
QLabel* PanelBarraEstado(const QStatusBar* barra, const QString& clave);
// The panel's whole text, also while the panel shows it shortened.
QString TextoPanelBarraEstado(const QLabel* panel);
// The panel's share of the bar's width, in twips (0 before CargarBarraEstado).
int AnchoPanelTwips(const QLabel* panel);

// What the status bar shows of the run-time state. The status bar lives
// below the start-up module, so the caller hands it in (the start-up module
// has a CargarBarraEstado that fills this from the run-time state).
struct ContextoBarraEstado {
    clsConexionBD* conexion = nullptr;  // the main connection
    QString usuario;                    // the signed-on user
    QString* caja = nullptr;            // the cash box given at start; set to "1" when empty
    QString version;                    // "major.minor.revision"; empty: the application's version
};

// Fills the panels. The message panel always takes `mensaje`; the rest only
// on the first call (while "SERVER" has no text): panel widths as shares of
// the bar's width (5, 15, 15, 15, 10, 10 and 30 %, by position), "Srv: "
// server, "Uid: " user (the database login when no user is signed on),
// "Db: " database, the cash box and its description, and "V." version.
// A cash box missing from the cash-box table is added there as "CAJA n".
// From then on the panels follow the bar's width, each widened to its text
// at the expense of panels with room to spare; a text the bar can't hold is
// shortened in the middle.
// Whatever cannot be done (a missing panel, a failed look-up) is skipped;
// nothing is reported.
void CargarBarraEstado(QStatusBar* barra, const QString& mensaje, const ContextoBarraEstado& contexto);
// The cash-box panel: the box (blanks trimmed) and its description; a blank
// box (every box) leaves it as it was.
void MostrarCajaBarraEstado(QStatusBar* barra, const QString& caja, clsConexionBD* conexion);

// A bar a window places by hand along its bottom edge: as tall as its text
// needs (never lower than it was), still across the whole bottom.
void AjustarAltoBarraEstado(QStatusBar* barra);

// The suite's icon for a window (the resource ":/ICONCORVANE", else the file
// "corvane.ico" of the current folder when the window has no icon of its
// own), the flat-toolbar setting for the hosted toolbars that take one, and
// one pass of pending events.
void AsignaIconoFormulario(QWidget* ventana, double flatToolbars);
