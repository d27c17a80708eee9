#pragma once
#include <QImage>
#include <QRect>
#include <QString>

#include "ColoresBarra.h"
#include "DisposicionUtilVur.h"

class ModeloUtilVur;
class QPainter;

// How one item looks in its present state.
struct EstiloItem {
    bool habilitado = true;      // the item and the control are enabled
    bool conIcono = false;       // HasIcon, or a tag of the default set
    ColorVb fondo = 0;           // item box, icon box and caption back colour
    ColorVb texto = 0;           // caption text
    float puntos = 0;            // caption size
    bool borde = false;          // items without icon get a single border
    QString textoInsignia;       // "", "1".."99" or "99+"
    ColorVb fondoInsignia = 0;
    ColorVb textoInsigniaColor = 0;
};

// The item's colours, caption size and badge for its state. baseFontSize is
// the caption size of the toolbar (the platform's label font size).
EstiloItem EstiloDeItem(const ModeloUtilVur& m, int i, float baseFontSize);

QString TextoInsignia(qint32 cantidad);

// Where an image of `imagen` pixels goes in a box of `caja` pixels with the
// target square `objetivo`: shrunk to fit keeping its proportions, never
// enlarged, centred (relative to the box).
QRect AjusteIcono(QSize imagen, QSize caja, int objetivo);

// Twips to Qt pixels for drawing.
QRectF PixelesDe(const QRectF& twips);

// Draws one item: back colour, border, icon, check box, attention dot,
// caption and badge. `icono` is the decoded, fitted image or null.
void DibujarItem(QPainter& p, const ModeloUtilVur& m, int i, const PartesItem& partes, const EstiloItem& e,
                 const QImage* icono);
