// Clicks, hover, shortcut keys and the per-tag properties of the toolbar.
#include "ModeloUtilVur.h"

namespace {

// Each row stands for two boolean properties, its name with "Enabled" and with "Visible" appended,
// both acting on the item with that tag.
struct PropiedadEtiqueta_ {
    const char* nombre;  // without "Enabled" / "Visible"
    const char* tag;
};

// Spelt as hosts name them: CONSULTAR answers to two names.
const PropiedadEtiqueta_ kPropiedades[] = {
    {"Nuevo", "NUEVO"},         {"Borrar", "BORRAR"},       {"Reporte", "REPORTE"},
    {"Consulta", "CONSULTAR"},  {"consultar", "CONSULTAR"}, {"Planilla", "PLANILLA"},
    {"Cancelar", "CANCELAR"},   {"Grabar", "GRABAR"},       {"Cerrar", "CERRAR"},
    {"Cliente", "CLIENTE"},     {"Pedido", "PEDIDO"},       {"Remito", "REMITO"},
    {"Cajero", "CAJERO"},       {"Caja", "CAJA"},           {"UnidadNegocio", "UNIDADNEGOCIO"},
    {"Importar", "IMPORTAR"},   {"ProcesarIA", "PROCESARIA"}, {"Pantalla", "PANTALLA"},
    {"Impresora", "IMPRESORA"}, {"Compartir", "COMPARTIR"}, {"Ajustes", "AJUSTES"},
    {"Cambiar", "CAMBIAR"},     {"Change", "CHANGE"},       {"Caus", "CAUS"},
};

// The result of a name lookup; a null fila means that no property has that name.
struct Encontrada {
    const PropiedadEtiqueta_* fila = nullptr;
    bool visible = false;
    QString nombre;  // as the table spells it
};

// Property names compare as written ("ConsultaEnabled" and "consultarEnabled"
// are two properties); the case of a caller's spelling is not held against it.
Encontrada buscar(const QString& nombre) {
    for (const PropiedadEtiqueta_& f : kPropiedades) {
        for (bool visible : {false, true}) {
            const QString n = QLatin1String(f.nombre) + (visible ? QStringLiteral("Visible") : QStringLiteral("Enabled"));
            // "grabarvisible" finds the row Grabar with visible true and the name "GrabarVisible".
            if (n.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return {&f, visible, n};
        }
    }
    return {};
}

// Virtual-key code of F2 to F6 and F10, and the command each one runs.
struct Atajo {
    int codigo;
    const char* tag;
};
const Atajo kAtajos[] = {{113, "GRABAR"},    {114, "NUEVO"},    {115, "REPORTE"},
                         {116, "CONSULTAR"}, {117, "PLANILLA"}, {121, "BORRAR"}};

}  // namespace

bool ModeloUtilVur::EsPropiedadEtiqueta(const QString& nombre) { return buscar(nombre).fila != nullptr; }

QStringList ModeloUtilVur::NombresPropiedadesEtiqueta() {
    QStringList nombres;
    for (const PropiedadEtiqueta_& f : kPropiedades)
        nombres << QLatin1String(f.nombre) + QStringLiteral("Enabled") << QLatin1String(f.nombre) + QStringLiteral("Visible");
    return nombres;
}

// An unknown name reads as false, just like a property that is off; EsPropiedadEtiqueta tells the
// two apart. Reading may load the default items, which is why the method is not const.
bool ModeloUtilVur::PropiedadEtiqueta(const QString& nombre) {
    const Encontrada e = buscar(nombre);
    if (!e.fila) return false;
    if (m_cantidad <= 0) LoadDefaultItems();
    const QString tag = QLatin1String(e.fila->tag);
    return e.visible ? ItemVisible(tag) : ItemEnabled(tag);
}

void ModeloUtilVur::setPropiedadEtiqueta(const QString& nombre, bool valor) {
    const Encontrada e = buscar(nombre);
    if (!e.fila) return;
    // A host may set these properties before any item exists, so the default set is loaded first
    // to give the flag an item to land on.
    if (m_cantidad <= 0) LoadDefaultItems();
    const QString tag = QLatin1String(e.fila->tag);
    if (e.visible) SetItemVisible(tag, valor);
    else SetItemEnabled(tag, valor);
    // Announces the table's spelling rather than the caller's, so one property is not reported
    // under several names.
    avisar(e.nombre);
}

// This setter and the two after it are second names for other properties: each writes through the
// main setter, then announces the change under its own name as well.
void ModeloUtilVur::setTopBotones(float v) {
    setTopOffset(v);
    avisar(QStringLiteral("TopBotones"));
}

void ModeloUtilVur::setSeparacionBotones(float v) {
    setItemGap(v, QStringLiteral("ButtonGap"));
    avisar(QStringLiteral("SeparacionBotones"));
}

void ModeloUtilVur::setTamanoIcono(int v) {
    setIconPx(v);
    avisar(QStringLiteral("TamanoIcono"));
}

void ModeloUtilVur::ProcesaClickItem(int i) {
    if (!m_habilitado || i < 0 || i >= m_cantidad) return;
    if (!m_items[size_t(i)].Visible || !m_items[size_t(i)].Enabled) return;
    // Copied before any event goes out, so a CheckClick handler that changes the items does not
    // alter the tag reported by AvisarClick.
    const QString tag = m_items[size_t(i)].Tag.toUpper();
    if (ItemCheckableAt(i)) {
        const bool nuevo = !ItemCheckedAt(i);
        SetItemCheckedAt(i, nuevo);
        if (m_vista) m_vista->AvisarCheckClick(m_items[size_t(i)].Caption, nuevo);
    }
    const int anterior = m_activo;
    // The new index is stored before repainting, so the old item is painted as inactive and the
    // new one as active. Clicking the active item again repaints it once.
    m_activo = i;
    if (anterior != i) RefreshItem(anterior);
    RefreshItem(i);
    if (m_vista) m_vista->AvisarClick(tag);
}

void ModeloUtilVur::SetHoverIndex(int k) {
    // Out-of-range indexes, or any index while the control is disabled, count as "no item", which
    // also clears an earlier hover.
    if (!m_habilitado || k < -1 || k >= m_cantidad) k = -1;
    // Repeated calls over the same item, as mouse moves produce, end here without repainting.
    if (k == m_hover) return;
    const int anterior = m_hover;
    m_hover = k;
    RefreshItem(anterior);
    RefreshItem(k);
}

// Just reports a click: unlike ProcesaClickItem, it neither moves m_activo nor toggles a check
// box.
void ModeloUtilVur::KeyAnalisis(int KeyCode) {
    QString tag;
    // Escape (27) cancels while CANCELAR is available and otherwise closes, so during an edit the
    // first press need not close the form.
    if (KeyCode == 27) {
        tag = QStringLiteral("CANCELAR");
        if (!ItemAvailable(tag)) {
            if (!ItemAvailable(QStringLiteral("CERRAR"))) return;
            tag = QStringLiteral("CERRAR");
        }
    } else {
        for (const Atajo& a : kAtajos)
            if (a.codigo == KeyCode) tag = QLatin1String(a.tag);
        // A key without a row leaves the tag empty and is ignored, as is one whose item is
        // unavailable.
        if (tag.isEmpty() || !ItemAvailable(tag)) return;
    }
    if (m_vista) m_vista->AvisarClick(tag.toUpper());
}
