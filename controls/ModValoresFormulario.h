#pragma once
#include <QString>
#include <QStringList>

class QWidget;
class clsConexionBD;

// What a window's user last entered, kept in TA_CONFIG_FORM under the
// window's name (plus an extra key) and the signed-on user: the values of
// its text boxes, check boxes, option buttons, combo boxes (and, on request,
// list boxes), the column widths of its list views, and its own position
// and size. An extra key with "@" keeps one set for all users. Password
// boxes and composite controls (lookup, keypad, date range) are never
// saved.

// Saves the window's set, replacing the stored one (with a control name,
// only that control's rows), in one transaction.
void GrabaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros = {}, const QString& NombreObjeto = {},
                           bool GrabarListas = false);
// Puts the saved values back (with a control name, only that control's);
// the window's position and size too when the extra key is empty, kept on
// the screen.
void RecuperaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros = {},
                              const QString& OnlyObjectName = {});

// The statements of a save: the delete, then inserts of at most 500 rows
// each (SQL Server's dialect, every value a literal of the connection).
QStringList SentenciasUltimosValores(const clsConexionBD& cn, QWidget* Formulario, const QString& OtrosParametros,
                                     const QString& NombreObjeto, bool GrabarListas);

// Widgets whose parts are not controls of the window (set on composite
// controls).
inline constexpr const char* kControlCompuesto = "ControlCompuesto";
