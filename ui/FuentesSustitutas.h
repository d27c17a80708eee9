#pragma once
#include <QFont>
#include <QString>

// Fonts the windows were designed with that a Debian system does not carry
// are drawn with one installed font each: metric-compatible Liberation fonts
// where one exists (fonts-liberation), a close face otherwise. The logic
// keeps the designed names; the substitute is chosen only when a QFont is
// built.

struct FuenteSustituta {
    const char* disenio;    // name as designed / configured
    const char* instalada;  // family used on this system
};

const FuenteSustituta* TablaFuentesSustitutas(int* cantidad);

// The family to draw `nombre` with (matched without regard to case and outer
// blanks); an unlisted name is returned trimmed, as it is.
QString FamiliaInstalada(const QString& nombre);

// A font of the designed name and size, drawn with its substitute.
QFont FuenteDisenio(const QString& nombre, qreal puntos, bool negrita = false);
