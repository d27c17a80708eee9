/*
 * Turns a Qt key event into a toolbar key code: F5 gives 116, a null event 0.
 */
#include "TeclasBarra.h"

#include <QKeyEvent>

int CodigoTeclaBarra(const QKeyEvent* evento) {
    if (!evento) return 0;
    const int k = evento->key();
    if (k == Qt::Key_Escape) return 27;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    return 0;
}
