/*
 * Holds the toolbar's items and settings and tells the view when something must be drawn again.
 * Public calls look an item up by tag, change its slot or a control-wide field, and then ask for a
 * repaint of that item or for a full layout, which LayoutItems holds back while an update is open.
 * Colours come from the configured style through ModUtilVurBar, and icon paths are worked out from
 * the tag and the icon folder and stored in the slot. EnsureCapacity must have run before a slot
 * is touched, and the active and hovered items are kept as slot indexes, with -1 for none.
 */
#include "ModeloUtilVur.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "ArchivoEnCarpeta.h"
#include "FuncionesVB.h"
#include "ModUtilVurBar.h"
#include "Rutas.h"

namespace {

// Diagnostic texts of the icon lookup: kept for a reader of the code, shown
// nowhere, whatever DebugMode holds.
void DebugLog(const QString&) {}

// One folder shared by all toolbars. The function-local static is built on first use, so it does
// not depend on the initialisation order of other globals.
QString& carpetaModulo() {
    static QString carpeta;
    return carpeta;
}

}  // namespace

// ---- Construction ---------------------------------------------------------------

ModeloUtilVur::ModeloUtilVur(IVistaUtilVur* vista) : m_vista(vista) {
    // Creates the slots; until this has run, m_items is empty and ItemCapacity is -1.
    EnsureCapacity(18);
    LoadCaptionFont();
    // A view passed to the constructor gets Disponer before the constructor returns, so it must
    // already be able to handle that call.
    LayoutItems();
}

// Rounds to the nearest pixel with halves going to the even one: 640 twips are 42.67 and give 43,
// 37.5 twips are 2.5 and give 2.
int ModeloUtilVur::TwipsToPixels(float t) {
    return static_cast<int>(vb::RedondearPar(double(t) / double(kTwipsPorPixel)));
}

// Fields are written directly instead of through the setters, so no property-changed notices go
// out for them. The context names are not reset, and ConfiguredStyle uses whatever they hold.
void ModeloUtilVur::IniciarNuevo() {
    EnsureCapacity(18);
    m_altoItem = 520;
    m_arriba = 10;
    m_separacion = 0;
    m_separacionGrupo = 0;
    m_etiquetaGrupo.clear();
    m_iconoPx = 42;
    m_tamanoIcono = PixelsToTwips(42);
    m_conTitulos = true;
    m_soloTitulo = false;
    m_horizontal = false;
    m_autoOrientacion = true;
    m_activo = -1;
    m_hover = -1;
    ApplyColorStyle(ConfiguredStyle());
    m_carpetaImagenes.clear();
    m_depuracion = false;
    m_estiloVSCode = false;
    m_habilitado = true;
    m_impresoraMarcable = true;
    m_impresoraMarcada = false;
    m_compartirMarcable = false;
    m_compartirMarcada = false;
    LoadDefaultItems();
}

void ModeloUtilVur::avisar(const QString& nombre) {
    if (m_vista) m_vista->PropiedadCambiada(nombre);
}

// ---- Layout requests ----------------------------------------------------------------

void ModeloUtilVur::LayoutItems() {
    if (m_profundidad > 0) {
        m_pendiente = true;
        return;
    }
    if (m_vista) m_vista->Disponer();
}

void ModeloUtilVur::EndUpdate() {
    // An EndUpdate without its BeginUpdate leaves the depth at 0; a negative depth would throw off
    // the pairs that follow.
    if (m_profundidad > 0) --m_profundidad;
    if (m_profundidad == 0 && m_pendiente) {
        // Cleared before the layout: if the view opens and closes an update of its own while
        // laying out, a flag still set would start the layout again from inside itself.
        m_pendiente = false;
        LayoutItems();
    }
}

void ModeloUtilVur::RefreshItem(int i) {
    // The bounds are tested before the slot is read. Unlike a layout, a repaint is not held back
    // by BeginUpdate.
    if (i < 0 || i >= m_cantidad || !m_items[size_t(i)].Visible) return;
    if (m_vista) m_vista->RefrescarItem(i);
}

void ModeloUtilVur::PerderFoco() {
    m_hover = -1;
    m_activo = -1;
    LayoutItems();
}

// ---- Item store -----------------------------------------------------------------------

void ModeloUtilVur::ResetItemSlot(int i) {
    // Index ItemCapacity() itself is valid, because the vector holds one slot more than the
    // capacity.
    if (i < 0 || i > ItemCapacity()) return;
    m_items[size_t(i)] = ToolbarItem{};
}

// Grows the item slots and the remembered captions together, so an index means the same in both.
// Asking for 19 with a capacity of 18 gives 2 * 18 + 1 = 37, that is 38 slots. Growing may move
// the vector, so references to slots taken earlier must not be used afterwards.
void ModeloUtilVur::EnsureCapacity(int n) {
    if (n < 0) return;
    const int tope = ItemCapacity();
    if (tope <= 0) {
        const int nuevo = std::max(18, n);
        m_items.assign(size_t(nuevo) + 1, ToolbarItem{});
        m_captionsRecordados.resize(size_t(nuevo) + 1);
        return;
    }
    if (n <= tope) return;
    int nuevo = tope;
    while (nuevo < n) nuevo = 2 * nuevo + 1;
    m_items.resize(size_t(nuevo) + 1, ToolbarItem{});
    m_captionsRecordados.resize(size_t(nuevo) + 1);
}

// Only the tag searched for is trimmed, since AddItem stores tags already trimmed. A blank tag
// finds nothing, so it can never match an empty slot.
int ModeloUtilVur::FindItem(const QString& tag) const {
    const QString buscado = tag.trimmed().toUpper();
    if (buscado.isEmpty()) return -1;
    for (int i = 0; i < m_cantidad; ++i)
        if (m_items[size_t(i)].Tag.toUpper() == buscado) return i;
    return -1;
}

// Goes by the item's own state; the control-wide Enabled setting is not considered.
bool ModeloUtilVur::ItemAvailable(const QString& tag) const {
    const int i = FindItem(tag);
    return i >= 0 && m_items[size_t(i)].Visible && m_items[size_t(i)].Enabled;
}

int ModeloUtilVur::VisibleItemCount() const {
    int n = 0;
    for (int i = 0; i < m_cantidad; ++i)
        if (m_items[size_t(i)].Visible) ++n;
    return n;
}

// Resets the unused slots as well and keeps the capacity. The check state of IMPRESORA and
// COMPARTIR lives outside the slots and survives, as do the remembered captions.
void ModeloUtilVur::ClearItems() {
    for (int i = 0; i <= ItemCapacity(); ++i) ResetItemSlot(i);
    m_cantidad = 0;
    m_activo = -1;
    m_hover = -1;
    LayoutItems();
}

// A tag already present is updated in its place: texts and icons are replaced and the item is
// shown, while its enabled state, badge and attention mark are kept.
bool ModeloUtilVur::AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip,
                            bool bCheckable) {
    const QString tag = BTag.trimmed();
    if (tag.isEmpty()) return false;
    int i = FindItem(tag);
    const bool nuevo = i < 0;
    if (nuevo) {
        // The new item takes index m_cantidad, so a capacity of that number is enough: with 18
        // items the next one uses slot 18, which exists. This has to come before the reference
        // below is taken, because growing could leave it dangling.
        EnsureCapacity(m_cantidad);
        i = m_cantidad++;
    }
    ToolbarItem& it = m_items[size_t(i)];
    it.Tag = tag;
    it.Caption = BCaption;
    it.ToolTip = BToolTip.trimmed().isEmpty() ? BCaption : BToolTip;
    it.Visible = true;
    if (nuevo) it.Enabled = true;
    // The paths must be in the slot before LoadItemIcon, which reads IconFile to set HasIcon.
    resolverIconos(i, ResolveIconFolder());
    LoadItemIcon(i);
    LayoutItems();
    // For IMPRESORA and COMPARTIR this writes the control-wide flag, so adding either with the
    // default false makes it uncheckable and unchecks it.
    SetItemCheckable(tag, bCheckable);
    return true;
}

bool ModeloUtilVur::SetItemIcon(const QString&, const QString&) { return false; }

void ModeloUtilVur::SetItemBadge(const QString& BTag, qint32 nCount) {
    const int i = FindItem(BTag);
    if (i < 0) return;
    m_items[size_t(i)].BadgeCount = nCount < 0 ? 0 : nCount;
    RefreshItem(i);
}

void ModeloUtilVur::SetItemAttention(const QString& BTag, bool bAttention, ColorVb nColor) {
    const int i = FindItem(BTag);
    if (i < 0) return;
    m_items[size_t(i)].Attention = bAttention;
    // -1 means no colour given: the item keeps the one it had.
    if (nColor != -1) m_items[size_t(i)].AttentionColor = nColor;
    RefreshItem(i);
}

bool ModeloUtilVur::ItemAttention(const QString& BTag) const {
    const int i = FindItem(BTag);
    return i >= 0 && m_items[size_t(i)].Attention;
}

void ModeloUtilVur::SetItemVisible(const QString& BTag, bool bVisible) {
    const int i = FindItem(BTag);
    if (i < 0 || m_items[size_t(i)].Visible == bVisible) return;
    m_items[size_t(i)].Visible = bVisible;
    // An active item is always a visible one when set, so hiding it has to drop the active index.
    if (!bVisible && m_activo == i) m_activo = -1;
    LayoutItems();
}

bool ModeloUtilVur::ItemVisible(const QString& BTag) const {
    const int i = FindItem(BTag);
    return i >= 0 && m_items[size_t(i)].Visible;
}

void ModeloUtilVur::SetItemEnabled(const QString& BTag, bool bEnabled) {
    const int i = FindItem(BTag);
    if (i < 0 || m_items[size_t(i)].Enabled == bEnabled) return;
    m_items[size_t(i)].Enabled = bEnabled;
    // A disabled item can be neither active nor hovered; otherwise IconFileForState would show it
    // as such once enabled again.
    if (!bEnabled) {
        if (m_activo == i) m_activo = -1;
        if (m_hover == i) m_hover = -1;
    }
    RefreshItem(i);
}

bool ModeloUtilVur::ItemEnabled(const QString& BTag) const {
    const int i = FindItem(BTag);
    return i >= 0 && m_items[size_t(i)].Enabled;
}

void ModeloUtilVur::SetActive(const QString& BTag) {
    const int i = FindItem(BTag);
    // An unknown, hidden or disabled item changes nothing, and the previous active item stays.
    if (i < 0 || !m_items[size_t(i)].Visible || !m_items[size_t(i)].Enabled) return;
    m_activo = i;
    // A layout rather than RefreshItem(i), because the item that was active until now changes its
    // look too.
    LayoutItems();
}

// ---- Check state ------------------------------------------------------------------------

bool ModeloUtilVur::ItemCheckableAt(int i) const {
    // ItemCheckable and ItemChecked pass the result of FindItem straight on, so an unknown tag
    // arrives here as -1 and reads as false.
    if (i < 0 || i >= m_cantidad) return false;
    const QString t = m_items[size_t(i)].Tag.toUpper();
    if (t == QLatin1String("IMPRESORA")) return m_impresoraMarcable;
    if (t == QLatin1String("COMPARTIR")) return m_compartirMarcable;
    return m_items[size_t(i)].Checkable;
}

bool ModeloUtilVur::ItemCheckedAt(int i) const {
    if (i < 0 || i >= m_cantidad) return false;
    const QString t = m_items[size_t(i)].Tag.toUpper();
    if (t == QLatin1String("IMPRESORA")) return m_impresoraMarcada;
    if (t == QLatin1String("COMPARTIR")) return m_compartirMarcada;
    return m_items[size_t(i)].Checked;
}

void ModeloUtilVur::SetItemCheckedAt(int i, bool valor) {
    // A bare write: it neither tests whether the item is checkable nor repaints it. SetItemChecked
    // does both around this call.
    if (i < 0 || i >= m_cantidad) return;
    const QString t = m_items[size_t(i)].Tag.toUpper();
    if (t == QLatin1String("IMPRESORA")) m_impresoraMarcada = valor;
    else if (t == QLatin1String("COMPARTIR")) m_compartirMarcada = valor;
    else m_items[size_t(i)].Checked = valor;
}

void ModeloUtilVur::SetItemCheckable(const QString& BTag, bool bCheckable) {
    const int i = FindItem(BTag);
    if (i < 0) return;
    // Comparing the argument is enough, since FindItem has just matched it to the slot in this
    // same trimmed, upper-case form. In each branch an item that stops being checkable also loses
    // its check.
    const QString t = BTag.trimmed().toUpper();
    if (t == QLatin1String("IMPRESORA")) {
        m_impresoraMarcable = bCheckable;
        if (!bCheckable) m_impresoraMarcada = false;
    } else if (t == QLatin1String("COMPARTIR")) {
        m_compartirMarcable = bCheckable;
        if (!bCheckable) m_compartirMarcada = false;
    } else {
        m_items[size_t(i)].Checkable = bCheckable;
        if (!bCheckable) m_items[size_t(i)].Checked = false;
    }
    RefreshItem(i);
}

bool ModeloUtilVur::ItemCheckable(const QString& BTag) const { return ItemCheckableAt(FindItem(BTag)); }

void ModeloUtilVur::SetItemChecked(const QString& BTag, bool bChecked) {
    const int i = FindItem(BTag);
    if (i < 0 || !ItemCheckableAt(i)) return;
    SetItemCheckedAt(i, bChecked);
    RefreshItem(i);
}

bool ModeloUtilVur::ItemChecked(const QString& BTag) const { return ItemCheckedAt(FindItem(BTag)); }

// ---- Caption font ---------------------------------------------------------------------------

void ModeloUtilVur::LoadCaptionFont() {
    using namespace ModUtilVurBar;
    // User ana and database ventas give the section ANA_VENTASFont. The names come from the
    // environment and the command line, not from the context names that choose the colour style.
    const QString seccion = EnvironmentUserName().toUpper() + QLatin1Char('_') + EnvironmentDbName().toUpper() +
                            QStringLiteral("Font");
    const QString fuente =
        ReadIniValue(kArchivoIni, seccion, QStringLiteral("Font"), QStringLiteral("Segoe UI")).trimmed();
    // ReadIniValue covers a missing or empty value; this second default covers one that was
    // nothing but blanks before trimming.
    m_fuente = fuente.isEmpty() ? QStringLiteral("Segoe UI") : fuente;
}

// ---- Colours ------------------------------------------------------------------------------------

int ModeloUtilVur::ConfiguredStyle() const {
    return ModUtilVurBar::NormalizeStyle(ModUtilVurBar::ResolveToolbarStyle(m_usuarioContexto, m_baseContexto));
}

// Replaces the whole colour set, so colours given one by one through the setters are lost.
void ModeloUtilVur::ApplyColorStyle(int nStyle) {
    m_estilo = ModUtilVurBar::NormalizeStyle(nStyle);
    m_colores = ColoresDeEstilo(m_estilo);
    LayoutItems();
}

// m_estilo is left alone, so Estilo() and the two Style...Color methods still answer for the
// numbered style while m_colores holds the dark set.
void ModeloUtilVur::AplicarEstiloVSCode(bool MostrarTitulos, int /*TamIconoPx*/) {
    m_estiloVSCode = true;
    m_horizontal = false;
    m_conTitulos = MostrarTitulos;
    // The look has its own icon size, whatever the caller asks for.
    m_iconoPx = 42;
    m_tamanoIcono = PixelsToTwips(42);
    m_altoItem = MostrarTitulos ? 520 : 600;
    m_separacion = 0;
    m_colores = ColoresBarraLateralOscura();
    LayoutItems();
}

// Read from the style's own table, not from m_colores, so colours set by hand do not affect the
// answer.
ColorVb ModeloUtilVur::StyleNormalColor() const { return ColoresDeEstilo(m_estilo).normal; }
ColorVb ModeloUtilVur::StyleActiveColor() const { return ColoresDeEstilo(m_estilo).activo; }

ColorVb ModeloUtilVur::EffectiveBackColor() const {
    if (m_soloTitulo && IsLightColor(m_colores.normal)) return StyleNormalColor();
    return m_colores.normal;
}

ColorVb ModeloUtilVur::EffectiveActiveBackColor() const {
    // A light normal colour makes EffectiveBackColor fall back to the style, and the active colour
    // then does the same so that both come from one style. A light active colour alone replaces
    // just itself.
    if (m_soloTitulo && (IsLightColor(m_colores.normal) || IsLightColor(m_colores.activo))) return StyleActiveColor();
    return m_colores.activo;
}

ColorVb ModeloUtilVur::BandColor() const { return AdjustColor(EffectiveBackColor(), 28); }

// ---- Settings ---------------------------------------------------------------------------------------

// The printer and share items keep their check state in the control.
void ModeloUtilVur::escribirMarcable(bool& marcable, bool& marcada, bool v, const QString& aviso) {
    // Working on references lets one routine serve both the printer and the share pair. Clearing
    // marcada keeps the rule that an uncheckable item is never checked.
    marcable = v;
    if (!v) marcada = false;
    LayoutItems();
    // The notice goes last, as in the other setters: a listener that reads the property back finds
    // the new value, with the layout already requested.
    avisar(aviso);
}

void ModeloUtilVur::escribirMarcada(const bool& marcable, bool& marcada, bool v, const QString& aviso) {
    // Ignored without a notice while the item is not checkable, even when the value is false.
    if (!marcable) return;
    marcada = v;
    LayoutItems();
    avisar(aviso);
}

void ModeloUtilVur::setImpresoraCheckable(bool v) {
    escribirMarcable(m_impresoraMarcable, m_impresoraMarcada, v, QStringLiteral("ImpresoraCheckable"));
}
void ModeloUtilVur::setImpresoraChecked(bool v) {
    escribirMarcada(m_impresoraMarcable, m_impresoraMarcada, v, QStringLiteral("ImpresoraChecked"));
}
void ModeloUtilVur::setCompartirCheckable(bool v) {
    escribirMarcable(m_compartirMarcable, m_compartirMarcada, v, QStringLiteral("CompartirCheckable"));
}
void ModeloUtilVur::setCompartirChecked(bool v) {
    escribirMarcada(m_compartirMarcable, m_compartirMarcada, v, QStringLiteral("CompartirChecked"));
}

void ModeloUtilVur::setGroupGap(float v) {
    m_separacionGrupo = v < 0 ? 0 : v;
    LayoutItems();
    avisar(QStringLiteral("GroupGap"));
}

void ModeloUtilVur::setGroupBreakAfterTag(const QString& v, const QString& aviso) {
    // Stored trimmed and in upper case, the form in which tags are compared elsewhere. The name in
    // aviso is the one the notice carries.
    m_etiquetaGrupo = v.trimmed().toUpper();
    LayoutItems();
    avisar(aviso);
}

void ModeloUtilVur::setSoloTitulo(bool v) {
    m_soloTitulo = v;
    LayoutItems();
    avisar(QStringLiteral("SoloTitulo"));
}

void ModeloUtilVur::setShowCaptions(bool v, const QString& aviso) {
    m_conTitulos = v;
    LayoutItems();
    avisar(aviso);
}

void ModeloUtilVur::setHorizontal(bool v, const QString& aviso) {
    m_horizontal = v;
    // Choosing a direction by hand turns the automatic one off until setAutoOrientacion(true) is
    // called.
    m_autoOrientacion = false;
    LayoutItems();
    avisar(aviso);
}

void ModeloUtilVur::setAutoOrientacion(bool v) {
    m_autoOrientacion = v;
    LayoutItems();
    avisar(QStringLiteral("AutoOrientacion"));
}

void ModeloUtilVur::setEnabled(bool v) {
    m_habilitado = v;
    // The active item is kept, so it is still active when the control is enabled again.
    if (!v) m_hover = -1;
    LayoutItems();
    avisar(QStringLiteral("Enabled"));
}

void ModeloUtilVur::setItemHeight(float v) {
    // The lower limit of 480 twips is 32 pixels.
    m_altoItem = v < 480 ? 480 : v;
    LayoutItems();
    avisar(QStringLiteral("ItemHeight"));
}

void ModeloUtilVur::setItemGap(float v, const QString& aviso) {
    // Negative gaps are allowed down to -300 twips, which is 20 pixels.
    m_separacion = v < -300 ? -300 : v;
    LayoutItems();
    avisar(aviso);
}

void ModeloUtilVur::setTopOffset(float v) {
    m_arriba = v;
    LayoutItems();
    avisar(QStringLiteral("TopOffset"));
}

void ModeloUtilVur::setIconSize(float v) {
    // A size of zero or less is ignored without a notice, whereas setIconPx turns it into 42
    // pixels.
    if (v <= 0) return;
    m_tamanoIcono = v;
    const int px = TwipsToPixels(v);
    // The twips keep the exact value given and the pixels are rounded from it: 640 twips give 43
    // pixels, though 43 pixels would be 645 twips. A size that rounds to 0, such as 7 twips, gives
    // 42 pixels.
    m_iconoPx = px <= 0 ? 42 : std::min(px, 32767);
    LayoutItems();
    avisar(QStringLiteral("IconSize"));
}

void ModeloUtilVur::setIconPx(int v) {
    m_iconoPx = v <= 0 ? 42 : std::min(v, 32767);
    // Derived from the limited value so that both units agree: 32 pixels are stored as 480 twips.
    m_tamanoIcono = PixelsToTwips(float(m_iconoPx));
    LayoutItems();
    avisar(QStringLiteral("IconPx"));
}

void ModeloUtilVur::setImageFolder(const QString& v) {
    // The folder is not checked here; ResolveIconFolder passes over it when it does not exist.
    m_carpetaImagenes = ModUtilVurBar::AddSlash(v);
    RefreshIcons();
    avisar(QStringLiteral("ImageFolder"));
}

void ModeloUtilVur::setDebugMode(bool v) {
    m_depuracion = v;
    avisar(QStringLiteral("DebugMode"));
}

void ModeloUtilVur::setContextUserName(const QString& v) {
    m_usuarioContexto = v.trimmed();
    // The context names are part of the INI section names, so a new one can lead to another style.
    ApplyColorStyle(ConfiguredStyle());
    avisar(QStringLiteral("ContextUserName"));
}

void ModeloUtilVur::setContextDbName(const QString& v) {
    m_baseContexto = v.trimmed();
    ApplyColorStyle(ConfiguredStyle());
    avisar(QStringLiteral("ContextDbName"));
}

void ModeloUtilVur::setEstiloVSCode(bool v) {
    m_estiloVSCode = v;
    // Switching the look off only clears the flag: sizes, direction and colours stay as they were
    // until something else sets them.
    if (v) AplicarEstiloVSCode(m_conTitulos, m_iconoPx);
    LayoutItems();
    avisar(QStringLiteral("EstiloVSCode"));
}

void ModeloUtilVur::setEstilo(int v) {
    ApplyColorStyle(ModUtilVurBar::NormalizeStyle(v));
    avisar(QStringLiteral("Estilo"));
}

// The argument is ignored and the configured style is applied again; setEstilo is the way to
// choose a style directly.
void ModeloUtilVur::setTheme(int) {
    ApplyColorStyle(ConfiguredStyle());
    avisar(QStringLiteral("Theme"));
}

void ModeloUtilVur::setNormalBackColor(ColorVb c) {
    m_colores.normal = c;
    LayoutItems();
    avisar(QStringLiteral("NormalBackColor"));
}

void ModeloUtilVur::setActiveBackColor(ColorVb c) {
    m_colores.activo = c;
    LayoutItems();
    avisar(QStringLiteral("ActiveBackColor"));
}

void ModeloUtilVur::setActiveBarColor(ColorVb c) {
    m_colores.barra = c;
    LayoutItems();
    avisar(QStringLiteral("ActiveBarColor"));
}

QString ModeloUtilVur::CaptionRecordada(int i) const {
    // Checked against the caption list itself and not against m_cantidad, so captions can still be
    // read after ClearItems.
    if (i < 0 || size_t(i) >= m_captionsRecordados.size()) return {};
    return m_captionsRecordados[size_t(i)];
}

// ---- Icons ----------------------------------------------------------------------------------------------

void ModeloUtilVur::EstablecerCarpetaModulo(const QString& carpeta) { carpetaModulo() = carpeta; }

QString ModeloUtilVur::ResolveIconFolder() const {
    using namespace ModUtilVurBar;
    if (FolderExists(m_carpetaImagenes)) return AddSlash(m_carpetaImagenes);
    // The subfolder names are appended directly, so base must end in a separator. An existing base
    // without any of the subfolders is itself the answer, which means the program folder is not
    // tried when the module folder exists. With ultimo set, a path is returned even if nothing
    // exists, so the result is never empty.
    auto buscar = [](const QString& base, bool ultimo) -> QString {
        for (const char* sub : {"img_menu", "imagenes/img_menu", "images/img_menu"}) {
            const QString c = base + QLatin1String(sub);
            if (FolderExists(c)) return AddSlash(c);
        }
        if (FolderExists(base)) return base;
        return ultimo ? base + QStringLiteral("img_menu/") : QString();
    };
    const QString modulo = AddSlash(carpetaModulo().isEmpty() ? CarpetaInstalacion() : carpetaModulo());
    if (!modulo.isEmpty()) {
        const QString c = buscar(modulo, false);
        if (!c.isEmpty()) return c;
    }
    const QString programa =
        AddSlash(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
    return buscar(programa, true);
}

QString ModeloUtilVur::BaseIconPath(const QString& carpeta, const QString& TAG) {
    if (carpeta.trimmed().isEmpty() || TAG.trimmed().isEmpty()) return {};
    const QString ruta = ArchivoEnCarpeta(carpeta, TAG + QStringLiteral(".png"));
    return ModUtilVurBar::FileExists(ruta) ? ruta : QString();
}

QString ModeloUtilVur::VariantIconPath(const QString& carpeta, const QString& TAG, const QString& sufijo) {
    if (carpeta.trimmed().isEmpty() || TAG.trimmed().isEmpty() || sufijo.trimmed().isEmpty()) return {};
    // Tag NUEVO with suffix over gives NUEVO_over.png; the suffix is put in lower case and the tag
    // is used as given.
    const QString ruta = ArchivoEnCarpeta(carpeta, TAG + QLatin1Char('_') + sufijo.toLower() + QStringLiteral(".png"));
    return ModUtilVurBar::FileExists(ruta) ? ruta : QString();
}

void ModeloUtilVur::resolverIconos(int i, const QString& carpeta) {
    // The index is not checked here; both callers pass one below m_cantidad.
    ToolbarItem& it = m_items[size_t(i)];
    const QString TAG = it.Tag.toUpper();
    // Without a folder the old paths are cleared, so an item does not keep files from a previous
    // folder.
    if (carpeta.trimmed().isEmpty()) {
        it.IconFile.clear();
        it.IconFileOver.clear();
        it.IconFileDisabled.clear();
        return;
    }
    it.IconFile = BaseIconPath(carpeta, TAG);
    it.IconFileOver = VariantIconPath(carpeta, TAG, QStringLiteral("over"));
    it.IconFileDisabled = VariantIconPath(carpeta, TAG, QStringLiteral("dis"));
}

void ModeloUtilVur::LoadItemIcon(int i) {
    if (i < 0 || i >= m_cantidad) return;
    ToolbarItem& it = m_items[size_t(i)];
    const QString ruta = it.IconFile.trimmed();
    const QString tag = QStringLiteral("Tag=") + it.Tag;
    // No base pictures ship: an item without its PNG shows no image.
    if (ruta.isEmpty()) {
        it.HasIcon = false;
        DebugLog(tag + QStringLiteral(" sin PNG. Se usa icono base."));
    } else if (!ModUtilVurBar::FileExists(ruta)) {
        it.HasIcon = false;
        DebugLog(tag + QStringLiteral(" PNG inexistente: ") + ruta + QStringLiteral(" | Se usa icono base."));
    } else if (ruta.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        // No picture is decoded at this point: an existing file with the .png extension is enough.
        it.HasIcon = true;
        DebugLog(tag + QStringLiteral(" PNG cargado: ") + ruta);
    } else {
        it.HasIcon = false;
    }
}

void ModeloUtilVur::RefreshIcons() {
    // Resolved once for the whole pass, so all items take their files from the same folder.
    const QString carpeta = ResolveIconFolder();
    for (int i = 0; i < m_cantidad; ++i) {
        resolverIconos(i, carpeta);
        LoadItemIcon(i);
    }
    // Sent at once even inside BeginUpdate, while the layout below waits for the last EndUpdate.
    if (m_vista) m_vista->IconosRecargados();
    LayoutItems();
}

void ModeloUtilVur::LoadIconsFromFolder(const QString& zFolder) {
    // The same effect as setImageFolder, but without the ImageFolder notice.
    m_carpetaImagenes = ModUtilVurBar::AddSlash(zFolder);
    RefreshIcons();
}

QString ModeloUtilVur::IconFileForState(int i) const {
    if (i < 0 || i >= m_cantidad) return {};
    const ToolbarItem& it = m_items[size_t(i)];
    // Disabling the whole control counts like disabling the item. A hovered NUEVO then changes
    // from NUEVO_over.png to NUEVO_dis.png, or to NUEVO.png when there is no file for the disabled
    // state.
    const bool habilitado = it.Enabled && m_habilitado;
    if (!it.IconFileDisabled.isEmpty() && !habilitado) return it.IconFileDisabled;
    if (!it.IconFileOver.isEmpty() && habilitado && (i == m_hover || i == m_activo)) return it.IconFileOver;
    return it.IconFile;
}

void ModeloUtilVur::ActualizarBotones() {
    LoadCaptionFont();
    // RefreshIcons already asks for a layout, so outside BeginUpdate the view is asked twice.
    RefreshIcons();
    LayoutItems();
}
