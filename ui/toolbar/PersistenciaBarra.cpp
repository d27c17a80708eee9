// How a toolbar saves its state into its host's property bag and reads it back.
#include "PersistenciaBarra.h"

#include "ModUtilVurBar.h"
#include "ModeloUtilVur.h"
#include "Rutas.h"

namespace {

// One table drives the host bags, the save and the load. The stem spells the bag keys and the tag
// finds the item, so {"Caja", "CAJA"} stands for CajaEnabled and CajaVisible of item CAJA. After a
// stem is renamed, LeerPropiedades no longer finds values saved under the old key and keeps the
// item's present state.
const RaizBolsa kRaices[] = {
    {"Nuevo", "NUEVO"},         {"Borrar", "BORRAR"},       {"Reporte", "REPORTE"},
    {"Consultar", "CONSULTAR"}, {"Planilla", "PLANILLA"},   {"Cancelar", "CANCELAR"},
    {"Grabar", "GRABAR"},       {"Cerrar", "CERRAR"},       {"Cliente", "CLIENTE"},
    {"Pedido", "PEDIDO"},       {"Remito", "REMITO"},       {"Cajero", "CAJERO"},
    {"Caja", "CAJA"},           {"UnidadNegocio", "UNIDADNEGOCIO"}, {"Importar", "IMPORTAR"},
    {"ProcesarIA", "PROCESARIA"}, {"Pantalla", "PANTALLA"}, {"Impresora", "IMPRESORA"},
    {"Compartir", "COMPARTIR"}, {"Ajustes", "AJUSTES"},     {"Cambiar", "CAMBIAR"},
    {"Change", "CHANGE"},       {"Caus", "CAUS"},
};

// Passed as the default for the gap aliases, so that a missing key can be told from a stored 0. It
// converts to float exactly, so the comparisons with == hold; a stored gap of 32767 counts as
// missing.
constexpr qint16 kSinValor = 32767;

QString texto(const char* s) { return QString::fromLatin1(s); }

// The state both hosts were designed with.
BolsaPropiedades bolsaAnfitrion() {
    BolsaPropiedades b;
    b.Escribir(QStringLiteral("ItemHeight"), 600.0f);
    // 630 twips and the 42 pixels below are one size, at 15 twips per pixel. On load the pixel
    // keys win over this one, so a change of size has to touch all three.
    b.Escribir(QStringLiteral("IconSize"), 630.0f);
    b.Escribir(QStringLiteral("IconPx"), qint16(42));
    b.Escribir(QStringLiteral("TamanoIcono"), qint16(42));
    b.Escribir(QStringLiteral("NormalBackColor"), qint32(RGBVb(42, 42, 42)));
    b.Escribir(QStringLiteral("ActiveBackColor"), qint32(RGBVb(59, 59, 59)));
    b.Escribir(QStringLiteral("ActiveBarColor"), qint32(RGBVb(204, 204, 204)));
    for (const RaizBolsa& r : kRaices) {
        const QString tag = texto(r.tag);
        // Four tags start disabled: CAJA gives CajaEnabled = false, while NUEVO gives NuevoEnabled
        // = true.
        const bool habilitado = !(tag == QLatin1String("CAJA") || tag == QLatin1String("CAMBIAR") ||
                                  tag == QLatin1String("CHANGE") || tag == QLatin1String("CAUS"));
        b.Escribir(texto(r.raiz) + QStringLiteral("Enabled"), habilitado);
        b.Escribir(texto(r.raiz) + QStringLiteral("Visible"), ModeloUtilVur::IsInitiallyVisibleTag(tag));
    }
    return b;
}

}  // namespace

// The pointer leads to the static table: it stays valid for the whole run and the caller must not
// free it. `cantidad` is written without a check and must not be null.
const RaizBolsa* RaicesBolsaBarra(int* cantidad) {
    *cantidad = int(std::size(kRaices));
    return kRaices;
}

// Each call builds a new bag. Both hosts get equal contents, so a setting meant for one of them
// has to be written in its own function.
BolsaPropiedades BolsaBarraEnvio() { return bolsaAnfitrion(); }
BolsaPropiedades BolsaBarraEditorAsientos() { return bolsaAnfitrion(); }

// A setting with several names goes out under all of them with one value, so the load reaches the
// same result whichever name it prefers.
void ModeloUtilVur::GrabarPropiedades(BolsaPropiedades& b) const {
    b.Escribir(QStringLiteral("Enabled"), m_habilitado, true);
    b.Escribir(QStringLiteral("ShowCaptions"), m_conTitulos, true);
    b.Escribir(QStringLiteral("SoloTitulo"), m_soloTitulo, false);
    b.Escribir(QStringLiteral("MostrarTitulo"), m_conTitulos, true);
    b.Escribir(QStringLiteral("ConTitulo"), m_conTitulos, true);
    b.Escribir(QStringLiteral("Horizontal"), m_horizontal, false);
    b.Escribir(QStringLiteral("ModoHorizontal"), m_horizontal, false);
    b.Escribir(QStringLiteral("AutoOrientacion"), m_autoOrientacion, true);
    b.Escribir(QStringLiteral("ItemHeight"), m_altoItem, 520.0f);
    // The default here is 0 while the load uses 30 for a missing ItemGap; the load turns 30 back
    // into 0, so both ends mean no gap.
    b.Escribir(QStringLiteral("ItemGap"), m_separacion, 0.0f);
    b.Escribir(QStringLiteral("ButtonGap"), m_separacion, 0.0f);
    b.Escribir(QStringLiteral("SeparacionBotones"), m_separacion, 0.0f);
    b.Escribir(QStringLiteral("TopOffset"), m_arriba, 10.0f);
    b.Escribir(QStringLiteral("TopBotones"), m_arriba, 10.0f);
    b.Escribir(QStringLiteral("GroupGap"), m_separacionGrupo, 0.0f);
    b.Escribir(QStringLiteral("GroupBreakAfterTag"), m_etiquetaGrupo, QString());
    b.Escribir(QStringLiteral("GroupBreakTag"), m_etiquetaGrupo, QString());
    b.Escribir(QStringLiteral("IconSize"), m_tamanoIcono, 480.0f);
    b.Escribir(QStringLiteral("IconPx"), qint16(m_iconoPx), qint16(32));
    b.Escribir(QStringLiteral("TamanoIcono"), qint16(m_iconoPx), qint16(32));
    // Estilo, Theme, the three colours and ImageFolder are written but not read back:
    // LeerPropiedades works them out from the configuration.
    b.Escribir(QStringLiteral("Estilo"), qint16(m_estilo), qint16(2));
    b.Escribir(QStringLiteral("Theme"), qint16(m_estilo), qint16(2));
    b.Escribir(QStringLiteral("NormalBackColor"), qint32(m_colores.normal), qint32(RGBVb(52, 52, 52)));
    b.Escribir(QStringLiteral("ActiveBackColor"), qint32(m_colores.activo), qint32(RGBVb(64, 64, 64)));
    b.Escribir(QStringLiteral("ActiveBarColor"), qint32(m_colores.barra), qint32(RGBVb(255, 255, 255)));
    b.Escribir(QStringLiteral("ImageFolder"), m_carpetaImagenes, QString());
    b.Escribir(QStringLiteral("ContextUserName"), m_usuarioContexto, QString());
    b.Escribir(QStringLiteral("ContextDbName"), m_baseContexto, QString());
    b.Escribir(QStringLiteral("DebugMode"), m_depuracion, false);
    b.Escribir(QStringLiteral("EstiloVSCode"), m_estiloVSCode, false);
    b.Escribir(QStringLiteral("ImpresoraCheckable"), m_impresoraMarcable, true);
    b.Escribir(QStringLiteral("ImpresoraChecked"), m_impresoraMarcada, false);
    b.Escribir(QStringLiteral("CompartirCheckable"), m_compartirMarcable, false);
    b.Escribir(QStringLiteral("CompartirChecked"), m_compartirMarcada, false);
    for (const RaizBolsa& r : kRaices) {
        const QString raiz = texto(r.raiz);
        // Item states carry no default, because the load falls back on the item's present state
        // and not on a fixed value.
        b.Escribir(raiz + QStringLiteral("Enabled"), ItemEnabled(texto(r.tag)));
        b.Escribir(raiz + QStringLiteral("Visible"), ItemVisible(texto(r.tag)));
    }
}

// Sets the members directly, in an order that matters: captions and icon size before
// AplicarEstiloVSCode, which takes both, and the items before their flags.
void ModeloUtilVur::LeerPropiedades(const BolsaPropiedades& b) {
    // Paired with the EndUpdate near the end; a return added in between would leave the update
    // open.
    BeginUpdate();

    m_habilitado = b.LeerBool(QStringLiteral("Enabled"), true);
    m_conTitulos = b.LeerBool(QStringLiteral("ShowCaptions"), true);
    m_soloTitulo = b.LeerBool(QStringLiteral("SoloTitulo"), false);
    // Each alias is read with the value so far as its default, so the last name present wins:
    // ShowCaptions true and ConTitulo false, without MostrarTitulo, give false.
    m_conTitulos = b.LeerBool(QStringLiteral("MostrarTitulo"), m_conTitulos);
    m_conTitulos = b.LeerBool(QStringLiteral("ConTitulo"), m_conTitulos);
    m_horizontal = b.LeerBool(QStringLiteral("Horizontal"), false);
    m_horizontal = b.LeerBool(QStringLiteral("ModoHorizontal"), m_horizontal);
    m_autoOrientacion = b.LeerBool(QStringLiteral("AutoOrientacion"), true);

    m_altoItem = b.LeerSimple(QStringLiteral("ItemHeight"), 520);

    // Three names for one gap; an "ItemGap" of 30 is the old load default and
    // stands for no gap.
    const float itemGap = b.LeerSimple(QStringLiteral("ItemGap"), 30);
    const float buttonGap = b.LeerSimple(QStringLiteral("ButtonGap"), kSinValor);
    const float separacion =
        buttonGap == kSinValor ? b.LeerSimple(QStringLiteral("SeparacionBotones"), kSinValor) : float(kSinValor);
    // ButtonGap wins over SeparacionBotones, and both win over ItemGap. A missing ItemGap reads as
    // 30 and gives 0, but a real gap of 30 survives a save and load because ButtonGap carries 30
    // as well.
    float gap = itemGap == 30 ? 0 : itemGap;
    if (buttonGap != kSinValor) gap = buttonGap;
    else if (separacion != kSinValor) gap = separacion;
    // Negative gaps are allowed down to -300; -450 becomes -300.
    m_separacion = gap < -300 ? -300 : gap;

    // TopBotones counts only when TopOffset is missing; with neither key the offset is 10.
    m_arriba = b.LeerSimple(QStringLiteral("TopOffset"), b.LeerSimple(QStringLiteral("TopBotones"), 10));
    m_separacionGrupo = b.LeerSimple(QStringLiteral("GroupGap"), 0);
    m_etiquetaGrupo =
        b.LeerTexto(QStringLiteral("GroupBreakAfterTag"), b.LeerTexto(QStringLiteral("GroupBreakTag"), QString()))
            .trimmed()
            .toUpper();

    // TamanoIcono wins over IconPx, and IconPx over IconSize. A bag with IconSize 630 alone gives
    // 42 pixels; one with none of the three gives 480 twips, which is 32 pixels.
    const float tamano = b.LeerSimple(QStringLiteral("IconSize"), 480);
    const qint16 px = b.LeerEntero16(QStringLiteral("IconPx"), qint16(TwipsToPixels(tamano)));
    m_iconoPx = b.LeerEntero16(QStringLiteral("TamanoIcono"), px);
    // A stored size of zero or less becomes 42, not the 32 that missing keys give.
    if (m_iconoPx < 1) m_iconoPx = 42;
    // The twips size is worked out again from the pixels so that the two agree: IconSize 600
    // stored beside IconPx 42 ends as 630.
    m_tamanoIcono = PixelsToTwips(float(m_iconoPx));

    // Style and colours come from the configuration, not from the bag.
    ApplyColorStyle(ConfiguredStyle());

    QString sistema = ModUtilVurBar::ReadIniValue(ModUtilVurBar::kArchivoIni, QStringLiteral("VexaGestion"),
                                                  QStringLiteral("PathSistema"), CarpetaDatos())
                          .trimmed();
    // Tested after trimming, so an entry of blanks also falls back on the data folder.
    if (sistema.isEmpty()) sistema = CarpetaDatos();
    m_carpetaImagenes = ModUtilVurBar::AddSlash(sistema) + QStringLiteral("img_menu/");

    m_usuarioContexto = b.LeerTexto(QStringLiteral("ContextUserName"), QString());
    m_baseContexto = b.LeerTexto(QStringLiteral("ContextDbName"), QString());

    m_depuracion = b.LeerBool(QStringLiteral("DebugMode"), false);
    m_estiloVSCode = b.LeerBool(QStringLiteral("EstiloVSCode"), false);
    m_impresoraMarcable = b.LeerBool(QStringLiteral("ImpresoraCheckable"), true);
    m_impresoraMarcada = b.LeerBool(QStringLiteral("ImpresoraChecked"), false);
    m_compartirMarcable = b.LeerBool(QStringLiteral("CompartirCheckable"), false);
    m_compartirMarcada = b.LeerBool(QStringLiteral("CompartirChecked"), false);

    if (m_estiloVSCode) AplicarEstiloVSCode(m_conTitulos, m_iconoPx);

    // The loop below asks the items for their present state, so an empty toolbar needs its default
    // items first; existing items are kept.
    if (m_cantidad <= 0) LoadDefaultItems();
    for (const RaizBolsa& r : kRaices) {
        const QString raiz = texto(r.raiz);
        const QString tag = texto(r.tag);
        SetItemEnabled(tag, b.LeerBool(raiz + QStringLiteral("Enabled"), ItemEnabled(tag)));
        SetItemVisible(tag, b.LeerBool(raiz + QStringLiteral("Visible"), ItemVisible(tag)));
    }

    LayoutItems();
    EndUpdate();
    // Comes last, when the image folder, the icon size and the item states are settled.
    RefreshIcons();
}
