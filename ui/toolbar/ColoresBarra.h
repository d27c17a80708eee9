#pragma once
#include <QColor>
#include <QtGlobal>

// Colours of the command toolbar as its hosts give them: 24-bit values with
// red in the low byte (red + 256 green + 65536 blue).
using ColorVb = qint32;

constexpr ColorVb RGBVb(int r, int g, int b) { return ColorVb(r & 0xFF) | ColorVb(g & 0xFF) << 8 | ColorVb(b & 0xFF) << 16; }
constexpr int RojoVb(ColorVb c) { return c & 0xFF; }
constexpr int VerdeVb(ColorVb c) { return (c >> 8) & 0xFF; }
constexpr int AzulVb(ColorVb c) { return (c >> 16) & 0xFF; }
inline QColor QColorVb(ColorVb c) { return QColor(RojoVb(c), VerdeVb(c), AzulVb(c)); }

// The three colours of a toolbar theme.
struct TemaColores {
    ColorVb normal;  // NormalBackColor
    ColorVb activo;  // ActiveBackColor
    ColorVb barra;   // ActiveBarColor
};

// Style 1 to 5 (others are taken as 2).
const TemaColores& ColoresDeEstilo(int estilo);
// The dark side-bar look.
const TemaColores& ColoresBarraLateralOscura();

// Each of red, green and blue moved by delta and held within 0..255.
ColorVb AdjustColor(ColorVb color, int delta);
int ClampChannel(int valor);
// Weighted brightness (299 R + 587 G + 114 B) / 1000 above 204.
bool IsLightColor(ColorVb color);
