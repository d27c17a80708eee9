#pragma once
#include <QString>

#include "BarraEstado.h"

class QStatusBar;
class QWidget;

// The status bar and the icon of a window as its load sets them, from the
// run-time state: the main connection, gUsuario and gCaja (which becomes "1"
// here when it is empty, for every later reader too), and gFlatToolbars.
void CargarBarraEstado(QStatusBar* barra, const QString& mensaje);
void AsignaIconoFormulario(QWidget* ventana);
