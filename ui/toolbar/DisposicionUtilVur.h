#pragma once
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class ModeloUtilVur;

// Widths and heights of text in twips, in the fonts the toolbar draws with.
struct MedidorTexto {
    // Width of a caption in the caption font; grande: the larger font of an
    // item drawn without icon.
    std::function<float(const QString& texto, bool grande)> ancho;
    // Height of "Ag" in the item box's font.
    float altoAg = 0;
};

// Where each part of one slot goes (twips, relative to the control).
struct PartesItem {
    bool enUso = false;          // in use and visible: its parts are placed
    bool cajaVisible = false;    // the item box (hidden in title-only mode)
    QRectF caja;                 // item box; the icon box covers it
    QRectF texto;                // caption label
    QString caption;             // fitted, blanks made non-breaking
    bool textoVisible = false;
    bool ajuste = false;         // word wrap
    QRectF insignia;             // badge
    bool insigniaVisible = false;
    QRectF barra;                // placed and coloured, never shown
};

struct Disposicion {
    bool horizontal = false;
    bool soloTitulo = false;
    bool hayBanda = false;
    QRectF banda;
    float paso = 0;              // distance from one item to the next
    float anchoCaja0 = 840;      // width item box 0 keeps for the next layout
    std::vector<PartesItem> items;  // every slot 0 .. ItemCapacity
};

// The toolbar's layout: its items in a column, a row or, in title-only mode,
// a wrapping flow of caption tabs, computed from the model alone.
class DisposicionUtilVur {
public:
    // anchoCaja0: the width item box 0 had after the previous layout.
    static Disposicion Calcular(const ModeloUtilVur& m, float anchoInterior, float altoInterior, float anchoCaja0,
                                const MedidorTexto& medidor);

    // The caption cut with "..." to fit the width.
    static QString FitCaption(const QString& texto, float disponible, bool grande, const MedidorTexto& medidor);

    // Caption font is larger for an item drawn without icon (and for every
    // item in title-only mode).
    static bool CaptionGrande(const ModeloUtilVur& m, int i);

private:
    static void LayoutItemParts(const ModeloUtilVur& m, int i, PartesItem& p, const MedidorTexto& medidor);
    static void LayoutTitleOnly(const ModeloUtilVur& m, float anchoInterior, const MedidorTexto& medidor,
                                Disposicion& d);
};
