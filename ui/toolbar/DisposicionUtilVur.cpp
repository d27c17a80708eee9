/*
 * Turns the model's items and the control's inner size into rectangles in twips, without changing
 * the model. Calcular either hands over to LayoutTitleOnly or walks the visible items with an x, y
 * cursor, letting LayoutItemParts derive label, badge and bar from each box. Hidden items take no
 * room and their slots keep the default values. The caller passes the returned anchoCaja0 into the
 * next call, so the base width carries over from one layout to the next.
 */
#include "DisposicionUtilVur.h"

#include <algorithm>

#include "ModeloUtilVur.h"

namespace {
// Captions keep to one line between words unless the label wraps them.
QString sinCortes(QString t) { return t.replace(QLatin1Char(' '), QChar(0x00A0)); }
}  // namespace

bool DisposicionUtilVur::CaptionGrande(const ModeloUtilVur& m, int i) {
    if (m.SoloTitulo()) return true;
    const ToolbarItem& it = m.Item(i);
    return !(it.HasIcon || ModeloUtilVur::DefaultTagIndex(it.Tag) >= 0);
}

QString DisposicionUtilVur::FitCaption(const QString& texto, float disponible, bool grande,
                                       const MedidorTexto& medidor) {
    QString limpio = texto.trimmed();
    limpio.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (limpio.isEmpty()) return {};
    if (medidor.ancho(limpio, grande) <= disponible) return limpio;
    // Drops one character at a time from the end, so the first candidate that fits keeps the most
    // text. If not even one character fits, the bare dots are returned although they may be wider
    // than the room.
    for (qsizetype n = limpio.size(); n >= 1; --n) {
        const QString candidato = limpio.left(n) + QStringLiteral("...");
        if (medidor.ancho(candidato, grande) <= disponible) return candidato;
    }
    return QStringLiteral("...");
}

void DisposicionUtilVur::LayoutItemParts(const ModeloUtilVur& m, int i, PartesItem& p, const MedidorTexto& medidor) {
    const ToolbarItem& it = m.Item(i);
    const float L = float(p.caja.left()), T = float(p.caja.top()), W = float(p.caja.width()),
                H = float(p.caja.height());
    const float c = std::max(400.0f, medidor.altoAg + 45);
    const QString caption = sinCortes(FitCaption(it.Caption, W - 20, CaptionGrande(m, i), medidor));
    // Without an icon the caption fills the box and shows even when ShowCaptions is off, as
    // nothing else would identify the item.
    if (!it.HasIcon) {
        p.texto = p.caja;
        p.ajuste = true;
        p.textoVisible = true;
    } else {
        p.texto = QRectF(L, T + H + 10, W, c);
        p.ajuste = false;
        p.textoVisible = m.ShowCaptions();
    }
    p.caption = caption;
    // Reaches down to the label's bottom, so p.texto must be set first.
    p.barra = QRectF(L - 80, T, 60, float(p.texto.bottom()) - T);
    if (it.Attention && it.BadgeCount < 1) p.insignia = QRectF(L + W - 210, T + 60, 180, 180);
    else p.insignia = QRectF(L + W - 315, T + 75, 240, 225);
    // Depends on the count alone: an item with Attention and no count gets the smaller rectangle,
    // but this flag stays false.
    p.insigniaVisible = it.BadgeCount > 0;
}

void DisposicionUtilVur::LayoutTitleOnly(const ModeloUtilVur& m, float anchoInterior, const MedidorTexto& medidor,
                                         Disposicion& d) {
    const float g = std::max(15.0f, m.ItemGap() + 90);
    float r = m.ItemHeight() / 2;
    if (r <= 0) r = 300;
    // An item height of 720 gives tabs 360 high, 1000 gives 420 and 0 gives 300.
    r = std::clamp(r, 255.0f, 420.0f);
    const float A = std::max(690.0f, anchoInterior - 90);
    float x = 90, y = 45;
    for (int i = 0; i < m.ItemCount(); ++i) {
        const ToolbarItem& it = m.Item(i);
        if (!it.Visible) continue;
        PartesItem& p = d.items[size_t(i)];
        float w = std::max(780.0f, medidor.ancho(it.Caption, true) + 420);
        // The cap wins over the 780 minimum: in a very narrow control A is 690 and the tab 600
        // wide. A tab at the start of a line (x = 90) therefore always ends within A.
        w = std::min(w, A - 90);
        // The x > 90 test keeps a line's first tab where it is, so no empty line can arise.
        if (x > 90 && x + w > A) {
            x = 90;
            y += r + 30;
        }
        p.enUso = true;
        p.cajaVisible = false;
        p.caja = QRectF(x, y, w, r);
        p.texto = p.caja;
        p.ajuste = false;
        p.caption = sinCortes(FitCaption(it.Caption, w - 30, true, medidor));
        p.textoVisible = true;
        // Set only when slot 0 is visible; otherwise the width passed in is returned unchanged.
        if (i == 0) d.anchoCaja0 = w;
        x += w + g;
    }
    d.paso = g;
}

Disposicion DisposicionUtilVur::Calcular(const ModeloUtilVur& m, float anchoInterior, float altoInterior,
                                         float anchoCaja0, const MedidorTexto& medidor) {
    Disposicion d;
    // Slots run from 0 to ItemCapacity inclusive, hence the extra one.
    d.items.resize(size_t(m.ItemCapacity()) + 1);
    d.anchoCaja0 = anchoCaja0;
    d.soloTitulo = m.SoloTitulo();
    if (d.soloTitulo) {
        LayoutTitleOnly(m, anchoInterior, medidor, d);
        return d;
    }

    const float w = anchoCaja0 > 0 ? anchoCaja0 : 540;
    const float h = m.ItemHeight() > 0 ? m.ItemHeight() : 720;
    d.horizontal = m.AutoOrientacion() ? anchoInterior >= altoInterior : m.Horizontal();

    if (d.horizontal && altoInterior > 975) {
        d.hayBanda = true;
        d.banda = QRectF(0, 975, anchoInterior, altoInterior - 975);
    } else if (!d.horizontal && anchoInterior > 1020) {
        d.hayBanda = true;
        d.banda = QRectF(1020, 0, anchoInterior - 1020, altoInterior);
    }

    float x = 120, y = 0;
    if (d.horizontal) {
        y = m.TopOffset() - 60;
        d.paso = w + 120 + m.ItemGap();
    } else {
        y = m.TopOffset() + 80;
        if (m.ShowCaptions()) {
            const int n = m.VisibleItemCount();
            float holgura = 20;
            if (n > 1) {
                // Shares the height left over among the n - 1 gaps, counting 400 per caption, and
                // holds each between 0 and 20. With TopOffset 0, five boxes of 720 and an inner
                // height of 5760, 20 remain, so each gap is 5.
                const float s = (altoInterior - 60 - (m.TopOffset() + 80) - n * h - n * 400) / float(n - 1);
                if (s < 20) holgura = s;
                if (holgura < 0) holgura = 0;
            }
            d.paso = h + 400 + holgura + m.ItemGap();
        } else {
            d.paso = h + m.ItemGap();
        }
    }

    const QString corte = m.GroupBreakAfterTag().trimmed().toUpper();
    for (int i = 0; i < m.ItemCount(); ++i) {
        const ToolbarItem& it = m.Item(i);
        if (!it.Visible) continue;
        PartesItem& p = d.items[size_t(i)];
        p.enUso = true;
        p.cajaVisible = true;
        // A caption drawn inside its box (no icon file) widens the box in a
        // row rather than being cut; a check box takes room on both sides so
        // the centred caption stays clear of it.
        float ancho = w;
        if (d.horizontal && !it.HasIcon) {
            const float marca = m.ItemCheckableAt(i) ? 2 * 260.0f : 0;
            // A text 500 wide with a check box needs 500 + 60 + 520 = 1080, so a box of 840 grows
            // to 1080. The widening is for this item alone and does not enter d.anchoCaja0.
            ancho = std::max(w, medidor.ancho(it.Caption.trimmed(), CaptionGrande(m, i)) + 60 + marca);
        }
        p.caja = QRectF(x, y, ancho, h);
        LayoutItemParts(m, i, p, medidor);
        // In a row the step follows the item's own width, which may exceed the one behind d.paso;
        // in a column it is constant.
        float avance = d.horizontal ? ancho + 120 + m.ItemGap() : d.paso;
        // The group gap follows the break item only while that item is visible, since hidden ones
        // were skipped above.
        if (m.GroupGap() > 0 && !corte.isEmpty() && it.Tag.toUpper() == corte) avance += m.GroupGap();
        if (d.horizontal) x += avance;
        else y += avance;
    }
    return d;
}
