#pragma once
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The controls the windows build alike, placed by their own geometry.
namespace Controles {

inline constexpr const char* kVerdeClaro = "#C0FFC0";
inline constexpr const char* kCelesteClaro = "#C0FFFF";

// A label; without a name it keeps Qt's empty object name.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& r);
// A label in bold, centred, on the given background colour.
QLabel* EtiquetaResaltada(QWidget* padre, const char* nombre, const QString& texto, const char* fondo, const QRect& r);
// A button that never becomes the default one: Enter belongs to the
// window's boxes.
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QRect& r);

}  // namespace Controles
