#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

// Window and control sizes are kept in twips (1/1440 inch) as the windows were
// designed; they become Qt's device-independent pixels only here, at 15 twips
// to the pixel (96 dpi), the same on both axes.
namespace twips {

inline constexpr int kPorPixel = 15;

inline int APixeles(int t) { return static_cast<int>(std::lround(static_cast<double>(t) / kPorPixel)); }
inline int DesdePixeles(int px) { return px * kPorPixel; }

inline QRect Rect(int izquierda, int arriba, int ancho, int alto) {
    return QRect(APixeles(izquierda), APixeles(arriba), APixeles(ancho), APixeles(alto));
}
inline QSize Tamano(int ancho, int alto) { return QSize(APixeles(ancho), APixeles(alto)); }
inline QPoint Punto(int x, int y) { return QPoint(APixeles(x), APixeles(y)); }

}  // namespace twips
