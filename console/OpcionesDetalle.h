#pragma once
#include <QString>
#include <array>

#include "ContextoInforme.h"

// The console's display options panel without its window: the seventeen
// per-user options of the closing report, restored from and stored as
// per-user settings, and the opening and closing of the panel, which asks a
// waiter for the access code.
class OpcionesDetalle {
public:
    struct Opcion {
        const char* control;  // the check box's name
        const char* caption;
        const char* prefijo;  // "CIERECAJA_" or "CIERRECAJA_": both are stored data
        const char* sufijo;
        int OpcionesInforme::*valor;
    };
    // In the order they are restored and stored.
    static const std::array<Opcion, 17>& Opciones();
    // Prefix + trimmed user + suffix.
    static QString Clave(const Opcion& opcion, const QString& usuario);

    static constexpr const char* kMostrar = "<< Mostrar Detalle >>";
    static constexpr const char* kOcultar = "<< Ocultar Detalle >>";
    static constexpr const char* kGuardado = "Guardado";

    // The check boxes' states (0, 1 or 2).
    OpcionesInforme valores;

    // Reads the signed-on user's keys: blank or missing unticks. A value that
    // is not a whole number goes to the error dialog: retry reads it again,
    // go on leaves the box as it was; any other answer stops the restore
    // (false), so the caller leaves its load.
    bool Restaurar();

    // Stores the seventeen keys in one transaction. True when every one was
    // stored; otherwise nothing changed and the reason was shown.
    bool Guardar();

    // The toggle button. Opening asks a waiter who may not see every box
    // for the access code; a wrong, empty or cancelled code shows
    // "Contraseña incorrecta!" and the panel stays closed (false). True when
    // the panel is to change: the caller shows or hides it.
    bool PuedeAlternar(const QString& captionBoton, bool verTodasCajas) const;
};
