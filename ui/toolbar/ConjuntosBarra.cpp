// The toolbar's default, report and sample item sets.
#include "ModeloUtilVur.h"

namespace {

// One row of an item set. Captions and tooltips are read as UTF-8 but tags as Latin-1, so tags
// should stay plain ASCII.
struct FilaConjunto {
    const char* tag;
    const char* caption;
    const char* toolTip;
};

// A row's position is the index DefaultTagIndex returns, and kAlias refers to rows by number.
// Inserting or reordering rows means renumbering the aliases.
const FilaConjunto kPorDefecto[] = {
    {"NUEVO", "Nuevo", "Crear nuevo"},
    {"BORRAR", "Borrar", "Borrar actual"},
    {"REPORTE", "Reporte", "Abrir reportes / impresiones"},
    {"CONSULTAR", "Consultar", "Consultar"},
    {"PLANILLA", "Planilla", "Abrir planilla"},
    {"CANCELAR", "Cancelar", "Cancelar edicion en curso"},
    {"GRABAR", "Grabar", "Grabar cambios"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
    {"CLIENTE", "Cliente", "Seleccionar cliente"},
    {"PEDIDO", "Pedido", "Facturar desde pedido"},
    {"REMITO", "Remito", "Facturar desde remito"},
    {"CAJERO", "Caja", "Opciones de caja"},
    {"UNIDADNEGOCIO", "Unidad de Negocio", "Unidad de negocio"},
    {"IMPORTAR", "Importar", "Importar datos"},
    {"PROCESARIA", "Procesar con I.A.", "Procesar con inteligencia artificial"},
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"AJUSTES", "Ajustes", "Ajustes"},
};

const FilaConjunto kReportes[] = {
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"CONSULTAR", "Consultar", "Consultar"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
};

const FilaConjunto kMuestra[] = {
    {"FILES", "Files", "Explorador"}, {"SEARCH", "Search", "Busqueda"}, {"GIT", "Source", "Control de codigo"},
    {"RUN", "Run", "Run y debug"},    {"EXT", "Ext", "Extensiones"},   {"AI", "AI", "Asistente"},
};

// Further spellings that share a default index.
struct Alias {
    const char* tag;
    int indice;
};
// CAJA gives 11, the row of CAJERO. Just the index is shared: the item keeps its own tag, so
// looking for CAJERO by tag text does not match CAJA.
const Alias kAlias[] = {
    {"CAJA", 11},           {"UNIDAD DE NEGOCIO", 12}, {"CAMBIAR", 12},          {"CHANGE", 12},
    {"PROCESAR IA", 14},    {"PROCESAR CON IA", 14},   {"PROCESAR CON I.A.", 14},
};

}  // namespace

bool ModeloUtilVur::IsInitiallyVisibleTag(const QString& tag) {
    static const QStringList visibles = {QStringLiteral("NUEVO"),    QStringLiteral("BORRAR"),
                                         QStringLiteral("REPORTE"),  QStringLiteral("CONSULTAR"),
                                         QStringLiteral("CANCELAR"), QStringLiteral("GRABAR"),
                                         QStringLiteral("CERRAR")};
    return visibles.contains(tag.trimmed().toUpper());
}

// Ignores case and outer blanks, and tries the main table before the aliases. The result is -1 for
// an empty or unknown tag, which DisposicionUtilVur::CaptionGrande takes as "no default icon" when
// it picks the font.
int ModeloUtilVur::DefaultTagIndex(const QString& tag) {
    const QString t = tag.trimmed().toUpper();
    if (t.isEmpty()) return -1;
    for (int k = 0; k < int(std::size(kPorDefecto)); ++k)
        if (t == QLatin1String(kPorDefecto[k].tag)) return k;
    for (const Alias& a : kAlias)
        if (t == QLatin1String(a.tag)) return a.indice;
    return -1;
}

void ModeloUtilVur::AddDefaultItem(const QString& tag, const QString& caption, const QString& toolTip) {
    // Room is made before the count grows, since the new item goes into the slot numbered by the
    // old count.
    EnsureCapacity(m_cantidad);
    const int i = m_cantidad++;
    // A non-blank caption remembered for this slot wins over the one passed in. It is found by
    // slot number, not by tag, so it depends on the order of loading.
    const QString recordado = m_captionsRecordados[size_t(i)].trimmed();
    ToolbarItem& it = m_items[size_t(i)];
    it.Tag = tag;
    it.Caption = recordado.isEmpty() ? caption : recordado;
    it.ToolTip = toolTip;
    it.Visible = IsInitiallyVisibleTag(tag);
    it.Enabled = true;
    it.BadgeCount = 0;
    m_captionsRecordados[size_t(i)] = caption;
}

void ModeloUtilVur::LoadDefaultItems() {
    ClearItems();
    for (const FilaConjunto& f : kPorDefecto)
        AddDefaultItem(QLatin1String(f.tag), QString::fromUtf8(f.caption), QString::fromUtf8(f.toolTip));
    m_activo = -1;
    // AddDefaultItem leaves the layout to its caller, so it is asked for here, once the whole set
    // is in place.
    LayoutItems();
}

void ModeloUtilVur::LoadDefaultItemsReportes() {
    // Runs over the full capacity, last slot included, so that slots beyond the five report items
    // are reset too and keep nothing from a longer set.
    for (int i = 0; i <= ItemCapacity(); ++i) {
        ResetItemSlot(i);
        if (i >= int(std::size(kReportes))) continue;
        const FilaConjunto& f = kReportes[i];
        ToolbarItem& it = m_items[size_t(i)];
        it.Tag = QLatin1String(f.tag);
        it.Caption = QString::fromUtf8(f.caption);
        it.ToolTip = QString::fromUtf8(f.toolTip);
        // Set outright, because IsInitiallyVisibleTag would hide PANTALLA, IMPRESORA and
        // COMPARTIR.
        it.Visible = true;
        it.Enabled = true;
        it.BadgeCount = 0;
        m_captionsRecordados[size_t(i)] = it.Caption;
    }
    m_cantidad = int(std::size(kReportes));
    m_activo = -1;
    // The old hover and active indexes may lie beyond the new, shorter set, so both are dropped
    // before the layout.
    m_hover = -1;
    LayoutItems();
}

void ModeloUtilVur::LoadVSCodeSample() {
    ClearItems();
    // None of these tags is in the default table or the aliases, so without an icon file their
    // captions are drawn in the larger font.
    for (const FilaConjunto& f : kMuestra)
        AddItem(QLatin1String(f.tag), QString::fromUtf8(f.caption), QString::fromUtf8(f.toolTip), false);
}
