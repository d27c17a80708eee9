#pragma once
#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>

#include "Lbf_CtrlDisplay.h"

// Drives the progress window. Holds at most one window, created on first use
// and released by CartelCerrar. Callers share one instance.
class Dll_Display {
public:
    Dll_Display();
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Opens the window: animation running, caption Titulo, cancel button shown
    // only when PermiteCancelar. Reuses an open window (a pressed cancel
    // stays pressed).
    void CartelInicio(const QString& Titulo, bool PermiteCancelar);

    // Writes each line given (a null value clears it; a line not given keeps
    // its text), repaints, sets Cancelado to whether the cancel button has been
    // pressed, then lets pending events run once. The cancel state lasts until
    // CartelCerrar.
    void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                       const std::optional<QVariant>& l2 = std::nullopt,
                       const std::optional<QVariant>& l3 = std::nullopt);

    // Stops the animation and releases the window. Without a window, nothing
    // is left open.
    void CartelCerrar();

    // True keeps the window above the others; position and size stay.
    void Siempre_Visible(bool vNewValue);

    // The window while there is one (tests, and callers that parent dialogs).
    Lbf_CtrlDisplay* Ventana() const { return ventana_.data(); }

    // A line value as the window shows it: null as the empty text, numbers with
    // a decimal comma, dates dd/mm/yyyy.
    static QString TextoLinea(const QVariant& valor);

private:
    Lbf_CtrlDisplay* Asegurar();

    QPointer<Lbf_CtrlDisplay> ventana_;
};
