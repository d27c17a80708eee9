/*
 * Holds the fixed toolbar palettes and the arithmetic on packed colours, which works channel by
 * channel.
 */
#include "ColoresBarra.h"

#include "ModUtilVurBar.h"

namespace {
const TemaColores kEstilos[5] = {
    {RGBVb(96, 138, 204), RGBVb(20, 78, 170), RGBVb(170, 205, 245)},
    {RGBVb(42, 42, 42), RGBVb(59, 59, 59), RGBVb(204, 204, 204)},
    {RGBVb(160, 155, 135), RGBVb(130, 125, 105), RGBVb(70, 70, 70)},
    {RGBVb(135, 133, 150), RGBVb(105, 103, 125), RGBVb(35, 75, 150)},
    {RGBVb(122, 122, 122), RGBVb(88, 88, 88), RGBVb(212, 212, 212)},
};
const TemaColores kBarraLateral = {RGBVb(52, 52, 52), RGBVb(74, 74, 74), RGBVb(255, 255, 255)};
}  // namespace

// Styles count from 1 and rows from 0, hence the subtraction after the style is normalised.
const TemaColores& ColoresDeEstilo(int estilo) { return kEstilos[ModUtilVurBar::NormalizeStyle(estilo) - 1]; }

const TemaColores& ColoresBarraLateralOscura() { return kBarraLateral; }

int ClampChannel(int valor) { return valor < 0 ? 0 : (valor > 255 ? 255 : valor); }

ColorVb AdjustColor(ColorVb color, int delta) {
    // Clamping must come before packing, because RGBVb keeps just the low byte: 250 + 10 would
    // wrap to 4 instead of stopping at 255.
    return RGBVb(ClampChannel(RojoVb(color) + delta), ClampChannel(VerdeVb(color) + delta),
                 ClampChannel(AzulVb(color) + delta));
}

bool IsLightColor(ColorVb color) {
    // The division drops the fraction, so the weighted sum must reach 205000: grey 204 is not
    // light, grey 205 is.
    return (299 * RojoVb(color) + 587 * VerdeVb(color) + 114 * AzulVb(color)) / 1000 > 204;
}
