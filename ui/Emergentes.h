#pragma once
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

// Every context menu pops up through this interface: the program shows the
// menu modally at the pointer, tests choose an entry or close it. A chosen
// entry's triggered signal runs before the pop-up returns, in both forms.
class IEmergentes {
public:
    virtual ~IEmergentes() = default;
    virtual void Emergente(QMenu* menu, const QPoint& posicion) = 0;
};

IEmergentes& Emergentes();
void EstablecerEmergentes(IEmergentes* emergentes);  // nullptr restores the Qt form

// Pops the menu up at the mouse pointer and returns once it is closed.
void MostrarEmergente(QMenu* menu);

// Runs QMenu::exec at the position.
class EmergentesQt : public IEmergentes {
public:
    void Emergente(QMenu* menu, const QPoint& posicion) override;
};

// What a pop-up of the menu shows, in order: the captions without their
// access-letter marks, "-" for a separator line, as Qt draws them (hidden
// entries left out, separators at either end or next to another dropped).
QStringList EntradasMostradas(const QMenu* menu);

// Records each pop-up and answers from a script: a choice names an entry (its
// control name and, for an array element, its index), searched through the
// menu and the sub-menus it shows; an empty name closes the pop-up without a
// choice, as does a pop-up with no choice left. A choice the user could not
// make (hidden, a separator, a sub-menu, another menu's entry) closes the
// pop-up and is noted in `errores`.
class EmergentesGuion : public IEmergentes {
public:
    struct Eleccion {
        QString nombre;
        int indice = 0;
    };
    struct Mostrado {
        QString menu;          // control name of the menu popped up
        QStringList entradas;  // EntradasMostradas at the pop-up
    };

    QList<Eleccion> elecciones;
    QList<Mostrado> mostrados;
    QStringList errores;

    void Emergente(QMenu* menu, const QPoint& posicion) override;
};

// Installs a scripted pop-up for the life of a scope (tests).
class GuionEmergentes {
public:
    GuionEmergentes() { EstablecerEmergentes(&guion); }
    ~GuionEmergentes() { EstablecerEmergentes(nullptr); }
    EmergentesGuion* operator->() { return &guion; }
    EmergentesGuion guion;
};
