#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;

// The code-lookup control a window hosts under one of its boxes. The console
// only uses it under its operating-date box, where the lookup is a date: F5
// opens the date picker, and the date chosen comes back as the chosen code.
// The control itself stays hidden.
class BusquedaCodigo : public QWidget {
    Q_OBJECT
public:
    explicit BusquedaCodigo(QWidget* padre = nullptr);

    QString gConnString;  // connection text for a lookup of its own
    QString Buscar;       // the text to look up
    QString CodigoAnt;    // the host box's previous text
    QString codigo;       // the code chosen

signals:
    // The user chose a code (read it from `codigo`).
    void CodigoSeleccionado();
};

// Offers the lookup of the host box's tag for the key pressed. Only the tag
// "fecha" has one: F5 lets the user pick a date, which is announced through
// CodigoSeleccionado as "dd/mm/yyyy". Other tags and keys do nothing.
void ActivaBusquedaCodigo(BusquedaCodigo* control, QLineEdit* anfitrion, int tecla, const QString& texto);
