#pragma once
#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

// Field keys of the data-entry windows: which keys end a field, moving on
// to the next one, what a typed character does in a box, and which box of a
// group holds a data field.
class clsCampos {
public:
    // Enter and Tab end the input of a field (virtual-key codes).
    static bool EsTeclaFin(int KeyCode);
    // Moves the focus from `campo` to the next field of its window when the
    // key ends the field; the key is then consumed (0).
    static void SiguienteCampo(QWidget* campo, int& KeyCode);
    // Filters a typed character (its code) for the box: a box tagged "FECHA"
    // takes digits and "/" only; 0 swallows the character. Control
    // characters (Backspace, Enter) always pass.
    static void FiltrarTecla(const QLineEdit* caja, int& KeyAscii);
    // The index of the box of the group whose "DataField" is that name (any
    // case); `faltante` when none is.
    static int IndiceCampo(const QString& campoDatos, const QList<QWidget*>& grupo, int faltante = -1);
};
