#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "BolsaPropiedades.h"
#include "ColoresBarra.h"
#include "ItemBarra.h"
#include "IVistaUtilVur.h"

// The command toolbar without its drawing: the items by command tag, the
// control-wide state and settings, the default item sets, the colour themes
// and the saved state. Lengths are twips. "Lay out" and "refresh an item" are
// requests to the view (IVistaUtilVur); layouts asked for between
// BeginUpdate and the last EndUpdate become one.
class ModeloUtilVur {
public:
    explicit ModeloUtilVur(IVistaUtilVur* vista = nullptr);
    void EstablecerVista(IVistaUtilVur* vista) { m_vista = vista; }

    static constexpr float kTwipsPorPixel = 15.0f;
    static float PixelsToTwips(float px) { return px * kTwipsPorPixel; }
    static int TwipsToPixels(float t);

    // ---- Start, saved state ------------------------------------------------
    // A toolbar created without a saved state: initial settings, configured
    // style, default item set.
    void IniciarNuevo();
    // A toolbar created from its host's saved state.
    void LeerPropiedades(const BolsaPropiedades& bolsa);
    void GrabarPropiedades(BolsaPropiedades& bolsa) const;
    // Caption font, icons and layout again; no step stops the next.
    void ActualizarBotones();

    // ---- Items ---------------------------------------------------------------
    int ItemCount() const { return m_cantidad; }
    int ItemCapacity() const { return int(m_items.size()) - 1; }
    const ToolbarItem& Item(int i) const { return m_items[size_t(i)]; }
    int ActiveIndex() const { return m_activo; }
    int HoverIndex() const { return m_hover; }

    void ClearItems();
    bool AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip, bool bCheckable = false);
    bool SetItemIcon(const QString& BTag, const QString& zFile);
    void SetItemBadge(const QString& BTag, qint32 nCount);
    void SetItemAttention(const QString& BTag, bool bAttention, ColorVb nColor);
    bool ItemAttention(const QString& BTag) const;
    void SetItemAviso(const QString& BTag, bool bAviso, ColorVb nColor) { SetItemAttention(BTag, bAviso, nColor); }
    bool ItemAviso(const QString& BTag) const { return ItemAttention(BTag); }
    void SetItemVisible(const QString& BTag, bool bVisible);
    bool ItemVisible(const QString& BTag) const;
    void SetItemEnabled(const QString& BTag, bool bEnabled);
    bool ItemEnabled(const QString& BTag) const;
    void SetActive(const QString& BTag);

    void SetItemCheckable(const QString& BTag, bool bCheckable);
    bool ItemCheckable(const QString& BTag) const;
    void SetItemChecked(const QString& BTag, bool bChecked);
    bool ItemChecked(const QString& BTag) const;

    int FindItem(const QString& tag) const;
    bool ItemAvailable(const QString& tag) const;
    void EnsureCapacity(int n);
    bool ItemCheckableAt(int i) const;
    bool ItemCheckedAt(int i) const;
    void SetItemCheckedAt(int i, bool valor);
    int VisibleItemCount() const;

    void BeginUpdate() { ++m_profundidad; }
    void EndUpdate();
    int UpdateDepth() const { return m_profundidad; }
    // Lay out now, or once at the last EndUpdate.
    void LayoutItems();
    // Paint one item again when it is in use and visible.
    void RefreshItem(int i);
    // The control lost the focus: no hovered or active item.
    void PerderFoco();

    // Caption font name from the suite INI file ("Segoe UI" when none).
    void LoadCaptionFont();
    QString CaptionFontName() const { return m_fuente; }

    // ---- Default sets ------------------------------------------------------------
    void LoadDefaultItems();
    void LoadDefaultItemsReportes();
    void LoadVSCodeSample();
    void AddDefaultItem(const QString& tag, const QString& caption, const QString& toolTip);
    static bool IsInitiallyVisibleTag(const QString& tag);
    static int DefaultTagIndex(const QString& tag);

    // ---- Colours -------------------------------------------------------------------
    void ApplyColorStyle(int nStyle);
    void AplicarEstiloVSCode(bool MostrarTitulos, int TamIconoPx);
    ColorVb StyleNormalColor() const;
    ColorVb StyleActiveColor() const;
    ColorVb EffectiveBackColor() const;
    ColorVb EffectiveActiveBackColor() const;
    ColorVb BandColor() const;
    // The configured style for the context names, brought into 1..5.
    int ConfiguredStyle() const;

    // ---- Settings (reading) ----------------------------------------------------------
    float ItemHeight() const { return m_altoItem; }
    float ItemGap() const { return m_separacion; }
    float TopOffset() const { return m_arriba; }
    float GroupGap() const { return m_separacionGrupo; }
    QString GroupBreakAfterTag() const { return m_etiquetaGrupo; }
    float IconSize() const { return m_tamanoIcono; }
    int IconPx() const { return m_iconoPx; }
    bool ShowCaptions() const { return m_conTitulos; }
    bool SoloTitulo() const { return m_soloTitulo; }
    bool Horizontal() const { return m_horizontal; }
    bool AutoOrientacion() const { return m_autoOrientacion; }
    bool Enabled() const { return m_habilitado; }
    QString ImageFolder() const { return m_carpetaImagenes; }
    bool DebugMode() const { return m_depuracion; }
    QString ContextUserName() const { return m_usuarioContexto; }
    QString ContextDbName() const { return m_baseContexto; }
    bool EstiloVSCode() const { return m_estiloVSCode; }
    int Estilo() const { return m_estilo; }
    int Theme() const { return m_estilo; }
    ColorVb NormalBackColor() const { return m_colores.normal; }
    ColorVb ActiveBackColor() const { return m_colores.activo; }
    ColorVb ActiveBarColor() const { return m_colores.barra; }
    bool ImpresoraCheckable() const { return m_impresoraMarcable; }
    bool ImpresoraChecked() const { return m_impresoraMarcada; }
    bool CompartirCheckable() const { return m_compartirMarcable; }
    bool CompartirChecked() const { return m_compartirMarcada; }

    // ---- Settings (writing): limits, layout and the property-changed notice -------
    void setImpresoraCheckable(bool v);
    void setImpresoraChecked(bool v);
    void setCompartirCheckable(bool v);
    void setCompartirChecked(bool v);
    void setGroupGap(float v);
    void setGroupBreakAfterTag(const QString& v, const QString& aviso = QStringLiteral("GroupBreakAfterTag"));
    void setSoloTitulo(bool v);
    void setShowCaptions(bool v, const QString& aviso = QStringLiteral("ShowCaptions"));
    void setHorizontal(bool v, const QString& aviso = QStringLiteral("Horizontal"));
    void setAutoOrientacion(bool v);
    void setEnabled(bool v);
    void setItemHeight(float v);
    void setItemGap(float v, const QString& aviso = QStringLiteral("ItemGap"));
    void setTopOffset(float v);
    void setIconSize(float v);
    void setIconPx(int v);
    void setImageFolder(const QString& v);
    void setDebugMode(bool v);
    void setContextUserName(const QString& v);
    void setContextDbName(const QString& v);
    void setEstiloVSCode(bool v);
    void setEstilo(int v);
    void setTheme(int valor);
    void setNormalBackColor(ColorVb c);
    void setActiveBackColor(ColorVb c);
    void setActiveBarColor(ColorVb c);

    // Raises the property-changed notice (the aliases that add their own).
    void Avisar(const QString& nombre) { avisar(nombre); }

    // The caption a default or report set last wrote to a slot.
    QString CaptionRecordada(int i) const;

    // Aliases of the settings above: the same setting, the first name's
    // notice and then their own.
    void setTopBotones(float v);
    void setSeparacionBotones(float v);
    void setTamanoIcono(int v);

    // ---- Per-tag properties ("NuevoEnabled", "consultarVisible", ...) -------------------
    // True when the name is one of the 48; reading loads the default set into
    // an empty toolbar first.
    static bool EsPropiedadEtiqueta(const QString& nombre);
    bool PropiedadEtiqueta(const QString& nombre);
    // Writes and raises the notice under the property's name, also when
    // nothing changed.
    void setPropiedadEtiqueta(const QString& nombre, bool valor);
    static QStringList NombresPropiedadesEtiqueta();

    // ---- Input -------------------------------------------------------------------------
    // A click on any part of item i.
    void ProcesaClickItem(int i);
    // The mouse over item k (-1: over no item).
    void SetHoverIndex(int k);
    // A host's key press, as a virtual-key code: Esc, F2 to F6 and F10.
    void KeyAnalisis(int KeyCode);

    // ---- Icons ------------------------------------------------------------------------
    // Looks up every item's icon files again and lays out.
    void RefreshIcons();
    void LoadIconsFromFolder(const QString& zFolder);
    // The icon folder with a trailing separator (the image folder, else the
    // install folder's icon subfolders).
    QString ResolveIconFolder() const;
    static QString BaseIconPath(const QString& carpeta, const QString& TAG);
    static QString VariantIconPath(const QString& carpeta, const QString& TAG, const QString& sufijo);
    // The file to draw for the item's current state.
    QString IconFileForState(int i) const;
    // Folder the icon search falls back on (the install folder); tests set it.
    static void EstablecerCarpetaModulo(const QString& carpeta);

private:
    void avisar(const QString& nombre);
    void escribirMarcable(bool& marcable, bool& marcada, bool v, const QString& aviso);
    void escribirMarcada(const bool& marcable, bool& marcada, bool v, const QString& aviso);
    void ResetItemSlot(int i);
    void LoadItemIcon(int i);
    void resolverIconos(int i, const QString& carpeta);

    IVistaUtilVur* m_vista = nullptr;

    std::vector<ToolbarItem> m_items;
    std::vector<QString> m_captionsRecordados;
    int m_cantidad = 0;
    int m_activo = -1;
    int m_hover = -1;
    int m_profundidad = 0;
    bool m_pendiente = false;
    QString m_fuente = QStringLiteral("Segoe UI");

    float m_altoItem = 520;
    float m_separacion = 0;
    float m_arriba = 10;
    float m_separacionGrupo = 0;
    QString m_etiquetaGrupo;
    float m_tamanoIcono = 42 * kTwipsPorPixel;
    int m_iconoPx = 42;
    bool m_conTitulos = true;
    bool m_soloTitulo = false;
    bool m_horizontal = false;
    bool m_autoOrientacion = true;
    bool m_habilitado = true;
    QString m_carpetaImagenes;
    bool m_depuracion = false;
    QString m_usuarioContexto;
    QString m_baseContexto;
    bool m_estiloVSCode = false;
    int m_estilo = 2;
    TemaColores m_colores = ColoresDeEstilo(2);
    bool m_impresoraMarcable = true;
    bool m_impresoraMarcada = false;
    bool m_compartirMarcable = false;
    bool m_compartirMarcada = false;
};
