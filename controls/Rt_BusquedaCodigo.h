#pragma once
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>

class BusquedaCodigo;
class QLineEdit;

// Opens the window's code lookup over one of its boxes when a key is
// released there: `keyCode` is the key's virtual-key code (TeclasVirtuales),
// `modo` "0" places it through the box's containers, "1" at the box's own
// position, anything else at the window's corner. Boxes whose kind never
// looks up, and keys that are no trigger, do nothing; while the lookup is
// open a trigger key other than F5 only searches again. A date box opens its
// calendar only on F5 or the space bar: the digits are the date being typed.
void ActivaBusquedaCodigo(BusquedaCodigo* control, QLineEdit* caja, const int& keyCode, const QString& modo);

// A date box's calendar button, inside the box at its right end; a click
// gives the box the focus and runs `abrir`.
void AgregarBotonCalendario(QLineEdit* caja, std::function<void()> abrir);

// Whether a key released in a box opens or refreshes its lookup.
bool EsTeclaDeBusqueda(int keyCode);
// Whether a box's tag never opens a lookup.
bool EsTipoExcluido(const QString& tag);

// Where the lookup lands, in twips, in the window's coordinates: `caja` is
// the box's Left/Top in its container, `contenedores` the Left/Top of each
// enclosing container that could be read, innermost first (the window last,
// at its place on the screen), at most five.
QPoint PosicionBusqueda(QPoint caja, const QList<QPoint>& contenedores, const QString& modo);
// The lookup's size, in twips, over a box of that size and tag.
QSize TamanoBusqueda(QSize caja, const QString& tag);
