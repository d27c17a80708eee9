/*
 * Turns an item's state and its computed layout into pixels. EstiloDeItem picks the colours,
 * caption size and badge text, and DibujarItem then paints box, icon, check box, attention dot,
 * caption and badge in that order, so later parts lie over earlier ones. Layout rectangles arrive
 * in twips and are converted before they reach the painter. Nothing is kept between calls, and the
 * model is only read.
 */
#include "PinturaUtilVur.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "FuentesSustitutas.h"
#include "ModeloUtilVur.h"

namespace {
constexpr double kTwips = ModeloUtilVur::kTwipsPorPixel;

QPointF px(double x, double y) { return QPointF(x / kTwips, y / kTwips); }
QColor qc(ColorVb c) { return QColorVb(c); }

// The tick of the check box, moved by (d, d) twips.
QPolygonF tick(double x0, double y0, double d) {
    return QPolygonF({px(x0 + 45 + d, y0 + 127 + d), px(x0 + 85 + d, y0 + 167 + d), px(x0 + 179 + d, y0 + 61 + d)});
}

void DrawCheckBox(QPainter& p, const ModeloUtilVur& m, int i, const QRectF& superficie, ColorVb fondo) {
    if (!m.ItemCheckableAt(i)) return;
    // The translation makes the coordinates below relative to the item box; without the restore at
    // the end the caption and badge would be shifted too.
    p.save();
    p.translate(PixelesDe(superficie).topLeft());
    // The frame is 230 twips wide and stays 14 from the right edge: a box of 600 gives x0 = 356
    // and a right edge at 586. A box narrower than 244 puts it at the left edge.
    const double x0 = std::max(0.0, superficie.width() - 244);
    const double y0 = 14;
    // Clears the frame and 4 twips around it, so the icon painted earlier does not show behind the
    // tick.
    p.fillRect(QRectF(px(x0 - 4, 10), px(x0 + 234, 248)), qc(fondo));
    p.setPen(QPen(QColor(238, 238, 238), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(px(x0, y0), px(x0 + 230, y0 + 230)));
    if (m.ItemCheckedAt(i)) {
        // The shade goes first; the two white strokes, one twip either way, lie over it.
        p.setPen(QPen(qc(AdjustColor(fondo, -55)), 2));
        p.drawPolyline(tick(x0, y0, 0));
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(tick(x0, y0, -1));
        p.drawPolyline(tick(x0, y0, 1));
    } else {
        // An unticked box still shows a single tick, in a shade of the back colour instead of
        // white.
        p.setPen(QPen(qc(AdjustColor(fondo, 34)), 2));
        p.drawPolyline(tick(x0, y0, -1));
    }
    p.restore();
}

void DrawAttentionMark(QPainter& p, const ToolbarItem& it, const QRectF& superficie, ColorVb fondo) {
    // Any count other than zero suppresses the dot; a positive count shows the attention colour in
    // the badge instead.
    if (!it.Attention || it.BadgeCount != 0) return;
    p.save();
    p.translate(PixelesDe(superficie).topLeft());
    p.setRenderHint(QPainter::Antialiasing, true);
    // The centre lies 98 twips from the right edge, at 502 in a box of 600. The minimum of 70
    // equals the radius, so a narrow box does not cut the dot on its left.
    const double x = std::max(70.0, superficie.width() - 98);
    const double y = 98;
    const double r = 70 / kTwips;
    const QColor sombra = qc(AdjustColor(fondo, -45));
    p.setPen(sombra);
    p.setBrush(sombra);
    p.drawEllipse(px(x + 10, y + 10), r, r);
    p.setPen(qc(it.AttentionColor));
    p.setBrush(qc(it.AttentionColor));
    p.drawEllipse(px(x, y), r, r);
    p.restore();
}
}  // namespace

QRectF PixelesDe(const QRectF& t) {
    return QRectF(t.x() / kTwips, t.y() / kTwips, t.width() / kTwips, t.height() / kTwips);
}

QString TextoInsignia(qint32 cantidad) {
    if (cantidad > 99) return QStringLiteral("99+");
    if (cantidad >= 1) return QString::number(cantidad);
    return {};
}

EstiloItem EstiloDeItem(const ModeloUtilVur& m, int i, float baseFontSize) {
    EstiloItem e;
    const ToolbarItem& it = m.Item(i);
    e.habilitado = it.Enabled && m.Enabled();
    // Checkable items show their state in the check box, so they take neither the active nor the
    // hover colour.
    const bool marcable = m.ItemCheckableAt(i);
    const bool activo = !marcable && i == m.ActiveIndex();
    const bool hover = !marcable && i == m.HoverIndex();
    // An item with a default tag counts as having an icon even without an image, which leaves it
    // without border and with the smaller caption.
    e.conIcono = !m.SoloTitulo() && (it.HasIcon || ModeloUtilVur::DefaultTagIndex(it.Tag) >= 0);

    const ColorVb normal = m.EffectiveBackColor();
    e.fondo = normal;
    if (activo || hover) e.fondo = m.EffectiveActiveBackColor();
    // In style 5 hovering changes nothing, and the active item takes a shade of the normal colour.
    if (m.Estilo() == 5) {
        if (activo) e.fondo = AdjustColor(normal, -20);
        else if (hover) e.fondo = normal;
    }
    // Comes after the active and hover rules so that it overrides them.
    if (!e.habilitado) e.fondo = AdjustColor(normal, -6);

    if (e.habilitado) e.texto = activo ? RGBVb(250, 250, 250) : RGBVb(255, 255, 255);
    else e.texto = m.SoloTitulo() ? RGBVb(155, 155, 155) : RGBVb(138, 138, 138);

    // UtilVur::Medidor measures with the same two sizes; change both together or captions no
    // longer fit their computed width.
    e.puntos = e.conIcono ? baseFontSize : baseFontSize + 2;
    e.borde = !e.conIcono;
    e.textoInsignia = TextoInsignia(it.BadgeCount);
    // An attention mark without count reads as a bullet; the badge stays
    // hidden then and the dot marks the item.
    if (it.Attention && it.BadgeCount < 1) e.textoInsignia = QString(QChar(0x2022));
    e.fondoInsignia = (it.Attention && it.BadgeCount > 0) ? it.AttentionColor : RGBVb(0, 120, 215);
    e.textoInsigniaColor = e.habilitado ? RGBVb(255, 255, 255) : RGBVb(120, 120, 120);
    return e;
}

QRect AjusteIcono(QSize imagen, QSize caja, int objetivo) {
    const int iw = imagen.width(), ih = imagen.height();
    if (iw <= 0 || ih <= 0 || caja.width() <= 0 || caja.height() <= 0) return {};
    // A target below 1 means the whole box.
    const double tw = objetivo < 1 ? caja.width() : objetivo;
    const double th = objetivo < 1 ? caja.height() : objetivo;
    int dw = iw, dh = ih;
    if (tw < iw || th < ih) {
        // A 64x32 image with target 42 gets 42/64 and becomes 42x21. For 32x64 the width ratio
        // 42/32 would give a height of 84, so the height decides: 42/64, giving 21x42.
        double ratio = tw / iw;
        if (ih * (tw / iw) > th) ratio = th / ih;
        // The minimum of 1 keeps a very thin image from vanishing.
        dw = std::max(1, int(std::lround(iw * ratio)));
        dh = std::max(1, int(std::lround(ih * ratio)));
    }
    const int izquierda = std::max(0, (caja.width() - dw) / 2);
    const int arriba = std::max(0, (caja.height() - dh) / 2);
    return QRect(izquierda, arriba, dw, dh);
}

void DibujarItem(QPainter& p, const ModeloUtilVur& m, int i, const PartesItem& partes, const EstiloItem& e,
                 const QImage* icono) {
    const ToolbarItem& it = m.Item(i);
    const QFont fuente = FuenteDisenio(m.CaptionFontName(), e.puntos);

    if (partes.cajaVisible) {
        const QRectF caja = PixelesDe(partes.caja);
        p.fillRect(caja, qc(e.fondo));
        if (e.borde) {
            p.setPen(qc(AdjustColor(e.fondo, -40)));
            p.setBrush(Qt::NoBrush);
            // Qt's outline with a one-pixel pen reaches one pixel past the width and height, hence
            // the -1.
            p.drawRect(caja.adjusted(0, 0, -1, -1));
        }
        if (icono && it.HasIcon) {
            p.save();
            // An icon larger than its box is cut at the edge.
            p.setClipRect(caja);
            // The image is already fitted, so AjusteIcono supplies just the centred corner here.
            p.drawImage(caja.topLeft() + QPointF(AjusteIcono(icono->size(), caja.toRect().size(), m.IconPx()).topLeft()),
                        *icono);
            p.restore();
        }
        DrawCheckBox(p, m, i, partes.caja, e.fondo);
        DrawAttentionMark(p, it, partes.caja, e.fondo);
    }

    if (partes.textoVisible) {
        const QRectF texto = PixelesDe(partes.texto);
        // A caption below an icon has its own opaque background.
        if (!partes.ajuste || !partes.cajaVisible) p.fillRect(texto, qc(e.fondo));
        p.setFont(fuente);
        p.setPen(qc(e.texto));
        int banderas = Qt::AlignHCenter;
        banderas |= partes.ajuste ? (Qt::AlignVCenter | Qt::TextWordWrap) : Qt::AlignTop;
        if (partes.ajuste) {
            // Word wrap works on ordinary blanks.
            QString c = partes.caption;
            p.drawText(texto, banderas, c.replace(QChar(0x00A0), QLatin1Char(' ')));
        } else {
            p.drawText(texto, banderas, partes.caption);
        }
    }

    if (partes.insigniaVisible && !e.textoInsignia.isEmpty()) {
        const QRectF insignia = PixelesDe(partes.insignia);
        p.fillRect(insignia, qc(e.fondoInsignia));
        p.setFont(FuenteDisenio(QStringLiteral("MS Sans Serif"), 8.25));
        p.setPen(qc(e.textoInsigniaColor));
        p.drawText(insignia, Qt::AlignCenter, e.textoInsignia);
    }
}
