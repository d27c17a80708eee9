#pragma once
#include <QString>

// What the toolbar's model asks of whatever shows it: the widget answers by
// laying out and repainting; tests count the requests.
class IVistaUtilVur {
public:
    virtual ~IVistaUtilVur() = default;
    // Place and paint every item again (the control's back colour included).
    virtual void Disponer() = 0;
    // Paint one visible item again; nothing else moves.
    virtual void RefrescarItem(int indice) = 0;
    // A public property was written (the container saves the state again).
    virtual void PropiedadCambiada(const QString& /*nombre*/) {}
    // Events of a click or a shortcut key, CheckClick first.
    virtual void AvisarCheckClick(const QString& /*caption*/, bool /*marcado*/) {}
    virtual void AvisarClick(const QString& /*tag*/) {}
    // The icon files were looked up again: decoded images are stale.
    virtual void IconosRecargados() {}
};
