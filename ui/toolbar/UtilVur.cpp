/*
 * Shows a ModeloUtilVur as a Qt widget and is registered with it as its view. Disponer and
 * RefrescarItem compute the layout into m_disposicion, load the icons into m_iconos and ask for a
 * repaint; painting and hit testing then work from those stored results. Mouse and focus events go
 * the other way, into the model, and clicks leave as signals. Properties can also be read and
 * written by name, through a table that converts each QVariant before the model sees it.
 */
#include "UtilVur.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "FuentesSustitutas.h"
#include "FuncionesVB.h"
#include "PinturaUtilVur.h"

namespace {

constexpr float kTwips = ModeloUtilVur::kTwipsPorPixel;

// A variant as a Boolean: a Boolean, a number (non-zero is true) or a text
// that reads as either; anything else is refused.
std::optional<bool> aBool(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool: return v.toBool();
        case QMetaType::QString: {
            // Blanks and case do not matter: " Verdadero " is true, "2" is true, "0" is false, and
            // "maybe" is refused.
            const QString t = v.toString().trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("verdadero")) return true;
            if (t == QLatin1String("false") || t == QLatin1String("falso")) return false;
            bool ok = false;
            const double d = t.toDouble(&ok);
            if (ok) return d != 0;
            return std::nullopt;
        }
        default: {
            bool ok = false;
            // A number is true unless it is zero, so -1 is true; an invalid variant fails the
            // conversion and is refused.
            const double d = v.toDouble(&ok);
            if (ok && v.canConvert<double>()) return d != 0;
            return std::nullopt;
        }
    }
}

std::optional<double> aNumero(const QVariant& v) {
    // True counts as -1, its numeric value in Visual Basic.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
    bool ok = false;
    const double d = (v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok));
    // Text such as "inf" or "nan" can parse as a number; refusing it here means the range check in
    // aEntero sees finite values.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<int> aEntero(const QVariant& v, double minimo, double maximo) {
    const auto d = aNumero(v);
    if (!d) return std::nullopt;
    // The range is checked after rounding: 32767.6 becomes 32768 and is refused as a 16-bit
    // number. The limits passed in must themselves fit an int, or the cast below would overflow.
    const double r = vb::RedondearPar(*d);
    if (r < minimo || r > maximo) return std::nullopt;
    return int(r);
}

// One property reachable by name. `escribir` returns false when the value does not convert, and
// the model is then left untouched.
struct Propiedad_ {
    const char* nombre;
    std::function<QVariant(const ModeloUtilVur&)> leer;
    std::function<bool(ModeloUtilVur&, const QVariant&)> escribir;
};

std::optional<float> aSimple(const QVariant& v) {
    const auto d = aNumero(v);
    return d ? std::optional<float>(float(*d)) : std::nullopt;
}
std::optional<int> aEntero16(const QVariant& v) { return aEntero(v, -32768, 32767); }
std::optional<ColorVb> aColor(const QVariant& v) {
    // The whole signed 32-bit range passes, negative numbers included.
    const auto n = aEntero(v, -2147483648.0, 2147483647.0);
    return n ? std::optional<ColorVb>(ColorVb(*n)) : std::nullopt;
}
std::optional<QString> aTexto(const QVariant& v) {
    // Whatever Qt can turn into a string is accepted, so the number 5 arrives as "5" and a Boolean
    // as "true" or "false".
    return v.canConvert<QString>() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// A writer that converts the value first and refuses what does not convert.
template <typename Conversion, typename F>
std::function<bool(ModeloUtilVur&, const QVariant&)> con(Conversion convertir, F f) {
    // Both functions are captured by value because the writer is kept in the static table, long
    // after con has returned.
    return [convertir, f](ModeloUtilVur& m, const QVariant& v) {
        const auto valor = convertir(v);
        if (!valor) return false;
        f(m, *valor);
        return true;
    };
}
template <typename F> auto conBool(F f) { return con(aBool, f); }
template <typename F> auto conNumero(F f) { return con(aSimple, f); }
template <typename F> auto conEntero16(F f) { return con(aEntero16, f); }
template <typename F> auto conColor(F f) { return con(aColor, f); }
template <typename F> auto conTexto(F f) { return con(aTexto, f); }

// The control-wide properties in member order; aliases write the same
// setting and raise their own notice after the first name's.
const std::vector<Propiedad_>& TablaPropiedades() {
    using M = ModeloUtilVur;
    // Built on first use and kept for the whole run. An entry here is enough for a property to be
    // listed, read and written by name.
    static const std::vector<Propiedad_> tabla = {
        {"ImpresoraCheckable", [](const M& m) { return QVariant(m.ImpresoraCheckable()); },
         conBool([](M& m, bool b) { m.setImpresoraCheckable(b); })},
        {"ImpresoraChecked", [](const M& m) { return QVariant(m.ImpresoraChecked()); },
         conBool([](M& m, bool b) { m.setImpresoraChecked(b); })},
        {"CompartirCheckable", [](const M& m) { return QVariant(m.CompartirCheckable()); },
         conBool([](M& m, bool b) { m.setCompartirCheckable(b); })},
        {"CompartirChecked", [](const M& m) { return QVariant(m.CompartirChecked()); },
         conBool([](M& m, bool b) { m.setCompartirChecked(b); })},
        {"GroupGap", [](const M& m) { return QVariant(m.GroupGap()); },
         conNumero([](M& m, float v) { m.setGroupGap(v); })},
        {"GroupBreakAfterTag", [](const M& m) { return QVariant(m.GroupBreakAfterTag()); },
         conTexto([](M& m, const QString& t) { m.setGroupBreakAfterTag(t); })},
        {"GroupBreakTag", [](const M& m) { return QVariant(m.GroupBreakAfterTag()); },
         conTexto([](M& m, const QString& t) { m.setGroupBreakAfterTag(t, QStringLiteral("GroupBreakTag")); })},
        {"SoloTitulo", [](const M& m) { return QVariant(m.SoloTitulo()); },
         conBool([](M& m, bool b) { m.setSoloTitulo(b); })},
        {"ShowCaptions", [](const M& m) { return QVariant(m.ShowCaptions()); },
         conBool([](M& m, bool b) { m.setShowCaptions(b); })},
        {"MostrarTitulo", [](const M& m) { return QVariant(m.ShowCaptions()); },
         conBool([](M& m, bool b) { m.setShowCaptions(b, QStringLiteral("MostrarTitulo")); })},
        {"ConTitulo", [](const M& m) { return QVariant(m.ShowCaptions()); },
         conBool([](M& m, bool b) { m.setShowCaptions(b, QStringLiteral("ConTitulo")); })},
        {"Horizontal", [](const M& m) { return QVariant(m.Horizontal()); },
         conBool([](M& m, bool b) { m.setHorizontal(b); })},
        {"ModoHorizontal", [](const M& m) { return QVariant(m.Horizontal()); },
         conBool([](M& m, bool b) { m.setHorizontal(b, QStringLiteral("ModoHorizontal")); })},
        {"AutoOrientacion", [](const M& m) { return QVariant(m.AutoOrientacion()); },
         conBool([](M& m, bool b) { m.setAutoOrientacion(b); })},
        {"Enabled", [](const M& m) { return QVariant(m.Enabled()); }, conBool([](M& m, bool b) { m.setEnabled(b); })},
        {"ItemHeight", [](const M& m) { return QVariant(m.ItemHeight()); },
         conNumero([](M& m, float v) { m.setItemHeight(v); })},
        {"ItemGap", [](const M& m) { return QVariant(m.ItemGap()); }, conNumero([](M& m, float v) { m.setItemGap(v); })},
        {"TopOffset", [](const M& m) { return QVariant(m.TopOffset()); },
         conNumero([](M& m, float v) { m.setTopOffset(v); })},
        {"TopBotones", [](const M& m) { return QVariant(m.TopOffset()); },
         conNumero([](M& m, float v) { m.setTopBotones(v); })},
        {"ButtonGap", [](const M& m) { return QVariant(m.ItemGap()); },
         conNumero([](M& m, float v) { m.setItemGap(v, QStringLiteral("ButtonGap")); })},
        {"SeparacionBotones", [](const M& m) { return QVariant(m.ItemGap()); },
         conNumero([](M& m, float v) { m.setSeparacionBotones(v); })},
        {"IconSize", [](const M& m) { return QVariant(m.IconSize()); },
         conNumero([](M& m, float v) { m.setIconSize(v); })},
        {"IconPx", [](const M& m) { return QVariant(m.IconPx()); }, conEntero16([](M& m, int v) { m.setIconPx(v); })},
        {"TamanoIcono", [](const M& m) { return QVariant(m.IconPx()); },
         conEntero16([](M& m, int v) { m.setTamanoIcono(v); })},
        {"ImageFolder", [](const M& m) { return QVariant(m.ImageFolder()); },
         conTexto([](M& m, const QString& t) { m.setImageFolder(t); })},
        {"DebugMode", [](const M& m) { return QVariant(m.DebugMode()); },
         conBool([](M& m, bool b) { m.setDebugMode(b); })},
        {"ContextUserName", [](const M& m) { return QVariant(m.ContextUserName()); },
         conTexto([](M& m, const QString& t) { m.setContextUserName(t); })},
        {"ContextDbName", [](const M& m) { return QVariant(m.ContextDbName()); },
         conTexto([](M& m, const QString& t) { m.setContextDbName(t); })},
        {"EstiloVSCode", [](const M& m) { return QVariant(m.EstiloVSCode()); },
         conBool([](M& m, bool b) { m.setEstiloVSCode(b); })},
        {"Estilo", [](const M& m) { return QVariant(m.Estilo()); }, conEntero16([](M& m, int v) { m.setEstilo(v); })},
        {"Theme", [](const M& m) { return QVariant(m.Theme()); }, conEntero16([](M& m, int v) { m.setTheme(v); })},
        {"NormalBackColor", [](const M& m) { return QVariant(m.NormalBackColor()); },
         conColor([](M& m, ColorVb c) { m.setNormalBackColor(c); })},
        {"ActiveBackColor", [](const M& m) { return QVariant(m.ActiveBackColor()); },
         conColor([](M& m, ColorVb c) { m.setActiveBackColor(c); })},
        {"ActiveBarColor", [](const M& m) { return QVariant(m.ActiveBarColor()); },
         conColor([](M& m, ColorVb c) { m.setActiveBarColor(c); })},
    };
    return tabla;
}

// Blanks around the name and its case are ignored, so " iconpx " finds IconPx. The pointer stays
// valid because the table is static; an unknown name gives null.
const Propiedad_* buscarPropiedad(const QString& nombre) {
    for (const Propiedad_& p : TablaPropiedades())
        if (nombre.trimmed().compare(QLatin1String(p.nombre), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

}  // namespace

UtilVur::UtilVur(QWidget* parent) : QWidget(parent) {
    // Runs before the model is filled, so the view is registered and the caption size known by
    // then.
    iniciar();
    m_modelo.IniciarNuevo();
}

UtilVur::UtilVur(const BolsaPropiedades& guardada, QWidget* parent) : QWidget(parent) {
    // Same order as in the other constructor: the view first, then the saved state.
    iniciar();
    m_modelo.LeerPropiedades(guardada);
}

void UtilVur::iniciar() {
    // Captions take the platform's label size, as the designed labels did.
    m_baseFontSize = float(QApplication::font().pointSizeF());
    // Qt reports -1 as the point size when the font was set in pixels.
    if (m_baseFontSize <= 0) m_baseFontSize = 8.25f;
    // Without tracking, move events arrive only while a button is held, and hovering would have no
    // effect.
    setMouseTracking(true);
    // A click gives the toolbar the focus, which is what later lets focusOutEvent tell the model
    // of its loss; the Tab key does not reach it.
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The view is set before the first layout request, so that the model has a view to address.
    m_modelo.EstablecerVista(this);
    m_modelo.LayoutItems();
}

// ---- Properties -------------------------------------------------------------------

QStringList UtilVur::NombresPropiedades() {
    // Per-tag names come first, then the control-wide ones in table order.
    QStringList nombres = ModeloUtilVur::NombresPropiedadesEtiqueta();
    for (const Propiedad_& p : TablaPropiedades()) nombres << QLatin1String(p.nombre);
    return nombres;
}

QVariant UtilVur::Propiedad(const QString& nombre) {
    if (ModeloUtilVur::EsPropiedadEtiqueta(nombre)) return m_modelo.PropiedadEtiqueta(nombre);
    const Propiedad_* p = buscarPropiedad(nombre);
    // An unknown name gives an invalid QVariant.
    return p ? p->leer(m_modelo) : QVariant();
}

bool UtilVur::setPropiedad(const QString& nombre, const QVariant& valor) {
    if (ModeloUtilVur::EsPropiedadEtiqueta(nombre)) {
        // An empty toolbar takes the default set before the value is looked at.
        if (m_modelo.ItemCount() <= 0) m_modelo.LoadDefaultItems();
        const auto b = aBool(valor);
        // Default items loaded just above stay even when the value is refused.
        if (!b) return false;
        m_modelo.setPropiedadEtiqueta(nombre, *b);
        return true;
    }
    const Propiedad_* p = buscarPropiedad(nombre);
    // False means either an unknown name or a value that does not convert; the caller cannot tell
    // them apart.
    return p && p->escribir(m_modelo, valor);
}

// ---- Layout and painting -------------------------------------------------------------

MedidorTexto UtilVur::Medidor() const {
    MedidorTexto medidor;
    // The two sizes EstiloDeItem uses: the base size beside an icon, two points more without one.
    const QFont normal = FuenteDisenio(m_modelo.CaptionFontName(), m_baseFontSize);
    const QFont grande = FuenteDisenio(m_modelo.CaptionFontName(), m_baseFontSize + 2);
    // The metrics are moved into the function object, so it works after the local fonts are gone.
    // It answers in twips, the unit of the layout.
    medidor.ancho = [mn = QFontMetricsF(normal), mg = QFontMetricsF(grande)](const QString& t, bool g) {
        return float((g ? mg : mn).horizontalAdvance(t)) * kTwips;
    };
    // This height comes from the widget's own font, not from the caption font.
    medidor.altoAg = float(QFontMetricsF(font()).height()) * kTwips;
    return medidor;
}

void UtilVur::calcular() {
    // The layout works in twips, so the widget's pixels are multiplied up. m_anchoCaja0 from the
    // previous run goes in and the new value is kept for the next, so a result can depend on the
    // one before.
    m_disposicion = DisposicionUtilVur::Calcular(m_modelo, float(width()) * kTwips, float(height()) * kTwips,
                                                 m_anchoCaja0, Medidor());
    m_anchoCaja0 = m_disposicion.anchoCaja0;
}

void UtilVur::Disponer() {
    calcular();
    // Icons are read here and not while painting: iconoDe just looks in the cache, so an icon not
    // loaded by now is simply not drawn.
    for (int i = 0; i < m_modelo.ItemCount(); ++i) precargarIcono(i);
    update();
}

// The index is not checked here; RefrescarItem does that before it calls.
QRect UtilVur::rectanguloItem(int i) const {
    const PartesItem& p = m_disposicion.items[size_t(i)];
    QRectF r = PixelesDe(p.caja);
    if (p.textoVisible) r |= PixelesDe(p.texto);
    if (p.insigniaVisible) r |= PixelesDe(p.insignia);
    // Rounded outwards to whole pixels with one more on each side, so that edges falling between
    // pixels are repainted too.
    return r.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void UtilVur::RefrescarItem(int i) {
    // The whole layout is computed again, since the item's place may have changed, but only its
    // own rectangle is repainted.
    calcular();
    if (i < 0 || size_t(i) >= m_disposicion.items.size() || !m_disposicion.items[size_t(i)].enUso) return;
    precargarIcono(i);
    const QRect r = rectanguloItem(i);
    m_repintados.append(r);
    update(r);
}

void UtilVur::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Positions depend on the widget's size, so every resize asks the model for a new layout.
    m_modelo.LayoutItems();
}

void UtilVur::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColorVb(m_modelo.EffectiveBackColor()));
    if (m_disposicion.hayBanda) p.fillRect(PixelesDe(m_disposicion.banda), QColorVb(m_modelo.BandColor()));
    // The model may hold more items than the last layout covered; the second test stops at the
    // shorter of the two.
    for (int i = 0; i < m_modelo.ItemCount() && size_t(i) < m_disposicion.items.size(); ++i) {
        const PartesItem& partes = m_disposicion.items[size_t(i)];
        if (!partes.enUso) continue;
        // The style is worked out at paint time, so hover, active and enabled states are the
        // current ones.
        DibujarItem(p, m_modelo, i, partes, EstiloDeItem(m_modelo, i, m_baseFontSize), iconoDe(i));
    }
}

// ---- Icons ------------------------------------------------------------------------------

QString UtilVur::claveIcono(int i) const {
    if (i < 0 || i >= m_modelo.ItemCount() || !m_modelo.Item(i).HasIcon) return {};
    // The image for the item's present state is preferred, and its general file is the fallback.
    QString archivo = m_modelo.IconFileForState(i);
    if (archivo.isEmpty()) archivo = m_modelo.Item(i).IconFile;
    if (archivo.isEmpty()) return {};
    // Box and icon size belong to the key because the cached image is already scaled for them:
    // nuevo.png in a 40x40 box with size 42 gives "nuevo.png|40x40|42", and another box size makes
    // a new entry. The item must have a layout entry.
    const QSize caja = PixelesDe(m_disposicion.items[size_t(i)].caja).toRect().size();
    return QStringLiteral("%1|%2x%3|%4").arg(archivo).arg(caja.width()).arg(caja.height()).arg(m_modelo.IconPx());
}

void UtilVur::precargarIcono(int i) {
    if (size_t(i) >= m_disposicion.items.size() || !m_disposicion.items[size_t(i)].enUso) return;
    const QString clave = claveIcono(i);
    if (clave.isEmpty() || m_iconos.contains(clave)) return;
    // Takes the path back out of the key up to the first bar, so an icon path must not contain
    // that character.
    const QString archivo = clave.section(QLatin1Char('|'), 0, 0);
    QImageReader lector(archivo);
    const QImage imagen = lector.read();
    // Counts attempts, unreadable files included.
    ++m_archivosLeidos;
    QImage ajustada;
    if (!imagen.isNull()) {
        const QSize caja = PixelesDe(m_disposicion.items[size_t(i)].caja).toRect().size();
        // The proportions are already kept in this size, which is why the scaling below may ignore
        // them. A box without width or height gives an invalid rectangle, and a null image is then
        // stored.
        const QRect destino = AjusteIcono(imagen.size(), caja, m_modelo.IconPx());
        if (destino.isValid())
            ajustada = destino.size() == imagen.size()
                           ? imagen
                           : imagen.scaled(destino.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // An unreadable file is remembered as such: it is not read again.
    m_iconos.insert(clave, ajustada);
}

const QImage* UtilVur::iconoDe(int i) const {
    const auto it = m_iconos.constFind(claveIcono(i));
    // Null stands for no icon, one not loaded yet and an unreadable file alike. Otherwise the
    // pointer leads into the cache and holds only until m_iconos changes.
    if (it == m_iconos.constEnd() || it->isNull()) return nullptr;
    return &*it;
}

// ---- Input -------------------------------------------------------------------------------

int UtilVur::IndiceEn(const QPointF& punto) const {
    // The first match wins where items overlap. Disabled items are found as well, so callers that
    // care must check for themselves.
    for (int i = 0; i < m_modelo.ItemCount() && size_t(i) < m_disposicion.items.size(); ++i) {
        const PartesItem& p = m_disposicion.items[size_t(i)];
        if (!p.enUso) continue;
        if ((p.cajaVisible && PixelesDe(p.caja).contains(punto)) || (p.textoVisible && PixelesDe(p.texto).contains(punto)) ||
            (p.insigniaVisible && PixelesDe(p.insignia).contains(punto)))
            return i;
    }
    return -1;
}

void UtilVur::mouseMoveEvent(QMouseEvent* e) {
    const int i = IndiceEn(e->position());
    // Over a disabled item or between items the hover index becomes -1, which also clears the
    // previous highlight.
    const bool disponible = i >= 0 && m_modelo.Item(i).Visible && m_modelo.Item(i).Enabled;
    m_modelo.SetHoverIndex(disponible ? i : -1);
    QWidget::mouseMoveEvent(e);
}

void UtilVur::mousePressEvent(QMouseEvent* e) {
    // Pressing another button resets the pending press, so a left release after it does not count
    // as a click.
    m_pulsado = e->button() == Qt::LeftButton ? IndiceEn(e->position()) : -1;
    QWidget::mousePressEvent(e);
}

void UtilVur::mouseReleaseEvent(QMouseEvent* e) {
    // A click is a press and a release on the same item.
    const int i = e->button() == Qt::LeftButton ? IndiceEn(e->position()) : -1;
    const int pulsado = m_pulsado;
    // Cleared before the model handles the click, so mouse events that arrive while a host's
    // handler runs do not find an old index.
    m_pulsado = -1;
    if (i >= 0 && i == pulsado) m_modelo.ProcesaClickItem(i);
    QWidget::mouseReleaseEvent(e);
}

void UtilVur::leaveEvent(QEvent* e) {
    // No move event follows once the pointer is outside, so the last item would otherwise stay
    // highlighted.
    m_modelo.SetHoverIndex(-1);
    QWidget::leaveEvent(e);
}

void UtilVur::focusOutEvent(QFocusEvent* e) {
    m_modelo.PerderFoco();
    QWidget::focusOutEvent(e);
}

bool UtilVur::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(e);
        const int i = IndiceEn(ayuda->pos());
        // One widget covers all the items, so the text is chosen by position; over an item without
        // text, or over none, a tip still showing is hidden.
        if (i >= 0 && !m_modelo.Item(i).ToolTip.isEmpty()) QToolTip::showText(ayuda->globalPos(), m_modelo.Item(i).ToolTip, this);
        else QToolTip::hideText();
        // Marks the event as handled, which keeps QWidget from showing a tip of its own.
        return true;
    }
    return QWidget::event(e);
}

void UtilVur::AvisarCheckClick(const QString& caption, bool marcado) {
    try {
        // Directly connected handlers run inside the emit, so what they throw arrives in this
        // catch; queued ones run later and are not covered.
        emit CheckClick(caption, marcado);
    } catch (...) {
        // A host's failing handler does not stop the toolbar.
    }
}

void UtilVur::AvisarClick(const QString& tag) {
    try {
        // A handler that throws ends the emission, so handlers connected after it do not get this
        // click.
        emit click(tag);
    } catch (...) {
        // A host's failing handler does not stop the toolbar.
    }
}
