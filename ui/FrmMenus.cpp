/*
 * Builds the suite's popup menus from one table of rows and turns the user's choice into a text in
 * PRespuesta. Construir walks the table once, creates a menu or action per row and stores each
 * entry's behaviour on the action as dynamic properties. From then on every triggered entry goes
 * to AlElegir, which reads those properties, sets PRespuesta and, for some kinds, hides the form.
 * Entries flagged as arrays are models that CargarElemento extends at run time with further
 * elements under the same name. Callers find menus and entries by the names in the table, so
 * renaming a row breaks its lookups.
 */
#include "FrmMenus.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include "EstiloLiviano.h"

namespace {

// A Menu row opens a top-level menu and the rows after it belong to it until the next Menu row.
// SubMenu and FinSubMenu enclose a single nested level: the closing row goes back to the top-level
// menu, so a submenu cannot hold another.
enum class Tipo { Menu, SubMenu, FinSubMenu, Entrada, Separador };
using Click = FrmMenus::Click;

// One row per control in the window's order. A null name is the top-level
// menu's name, "_" and the keyword ("_Cancelar" for the empty keyword); a null
// caption is the keyword's words ("Cancelar" for the empty keyword); a
// separator without a name is the menu's name, "_Sep" and its ordinal.
struct Fila {
    Tipo tipo;
    const char* nombre = nullptr;
    const char* titulo = nullptr;
    // What AlElegir does when the entry is chosen; it matters for Entrada rows.
    Click click = Click::Ninguno;
    // Empty text rather than null, so it can be converted directly. An empty keyword is
    // meaningful: with Click::Clave it clears PRespuesta.
    const char* clave = "";
    bool visible = true;
    // Starts with its check mark on.
    bool marcado = false;
    // The entry is element 0 of a group that CargarElemento may extend; it refuses any entry
    // without this flag.
    bool arreglo = false;
};

// These helpers fill Fila by position, so a field added or moved in the struct has to be followed
// in each of them.
constexpr Fila M(const char* n, const char* t) { return {Tipo::Menu, n, t}; }
constexpr Fila Sub(const char* n, const char* t) { return {Tipo::SubMenu, n, t}; }
constexpr Fila Fin() { return {Tipo::FinSubMenu}; }
constexpr Fila S(const char* n = nullptr, bool visible = true) {
    return {Tipo::Separador, n, "-", Click::Ninguno, "", visible};
}
// Stores the keyword; name and caption from the keyword.
constexpr Fila K(const char* clave) { return {Tipo::Entrada, nullptr, nullptr, Click::Clave, clave}; }
// Stores the keyword; name and caption as given.
constexpr Fila KN(const char* n, const char* t, const char* clave, bool visible = true) {
    return {Tipo::Entrada, n, t, Click::Clave, clave, visible};
}
// Like KN, but the form is hidden as well. With an empty keyword it clears PRespuesta and hides.
constexpr Fila KS(const char* n, const char* t, const char* clave) {
    return {Tipo::Entrada, n, t, Click::ClaveYSalir, clave};
}
// Hides the form and leaves PRespuesta as it was, unlike KS with an empty keyword, which clears
// it.
constexpr Fila SoloSalir(const char* n, const char* t) { return {Tipo::Entrada, n, t, Click::SoloSalir}; }
// The two trues are visible and marcado. The mark stays on however often the entry is chosen,
// because AlElegir sets it again each time.
constexpr Fila Marca(const char* n, const char* t, const char* clave) {
    return {Tipo::Entrada, n, t, Click::MarcaYClave, clave, true, true};
}
// Answers with the element's tag, not its caption. The table gives element 0 no tag, so choosing
// it yields an empty answer until EstablecerEtiqueta supplies one.
constexpr Fila ArregloEtiqueta(const char* n, const char* t) {
    return {Tipo::Entrada, n, t, Click::Etiqueta, "", true, false, true};
}
// Answers with the element's caption, trimmed, and hides the form.
constexpr Fila ArregloTitulo(const char* n, const char* t) {
    return {Tipo::Entrada, n, t, Click::TituloYSalir, "", true, false, true};
}
// Choosing it changes nothing: PRespuesta keeps its earlier value, whereas K("") would empty it.
constexpr Fila Nada(const char* n, const char* t) { return {Tipo::Entrada, n, t, Click::Ninguno}; }

// The 37 menus.
const Fila kFilas[] = {
    M("mnu_Emergente", "Emergente"),
    KS("MNU_Emergente_Eliminar", "Eliminar", "Eliminar"), S(),
    KS("MNU_Emergente_Ejecutar", "Ejecutar", "Ejecutar"), S(),
    KS("MNU_Emergente_Cancelar", "Cancelar", ""),

    M("MNU_EmergenteII", "EmergenteII"),
    KS("MNU_EmergenteII_Consultar", "Consultar - Visualizar", "Consultar"), S(),
    KS("MNU_EmergenteII_Reimprimir", "Reimprimir", "Reimprimir"), S(),
    SoloSalir("MNU_EmergenteII_Cancelar", "Cancelar"),

    M("MNU_EmergenteIII", "EmergenteIII"),
    ArregloTitulo("MNU_EmergenteIII_Tecnicos", "(Tecnico)"), S(),
    KS("MNU_EmergenteIII_Cancelar", "Cancelar", ""),

    M("MNU_EmergenteIV", "EmergenteIV"),
    K("EditarSolicitud"), S(), Nada("MNU_EmergenteIV_Cancelar", "&Cancelar"),

    M("MNU_EmergenteV", "EmergenteV"),
    K("Citar"), S(), K("seleccionar_todas"), K("deseleccionar_todas"), S(), K("Editar_Postulante"), S(),
    K("EliminarResultadoBusqueda"), S(), K(""),

    M("MNU_EmergenteVI", "EmergenteVI"),
    Marca("MNU_EmergenteVIAprobar", "Aprobar", "Aprobar"), K("CitarEvaluar"), S(), K("AnularActual"),
    K("AnularTodas"), S(), K("EditaFichaPostulante"), S(), Nada("MNU_EmergenteVICAncelar", "Cancelar"),

    M("MNU_EmergenteVII", "EmergenteVII"),
    K("PresentarAlCliente"), Marca("MNU_EmergenteVII_Contratar", "Contratar", "Contratar"), S(),
    KN("MNU_EmergenteVIIDescartarEsta", "Descartar para esta Búsqueda", "AnularActual"),
    KN("MNU_EmergenteVIIDescartarTodas", "Descartar para Todas las Búsquedas", "AnularTodas"), S(),
    K("VerEntrevistas"), K("VerEvaluaciones"), K("VerEntrevistasEvaluaciones"), S(),
    Nada("MNU_EmergenteVCancelar", "Cancelar"),

    M("MNU_EmergenteVIII", "EmergenteVIII"),
    K("Buscar"), S(), K("Abrir"), S(), K(""),

    M("MNU_EmergenteIX", "EmergenteIX"),
    K("EliminarEntrevista"), K("EliminarEvaluacion"), S(), K(""),

    M("mnu_EmergenteX", "EmergenteX"),
    K("Eliminar"), S(), Nada("MNU_EmergenteX_Cancelar", "Cancelar"),

    M("MNU_EmergenteXI", "EmergenteXI"),
    Sub("MNU_EmergenteXIEliminarMenu", "Eliminar Menu"), ArregloEtiqueta("MNU_EmergenteXIMenu", "(Menu)"), Fin(),
    S(), K("EliminarTodos"), S(), K(""),

    M("MNU_EmergenteXII", "EmergenteXII"),
    K("EditarOrden"), K("FinalizarOrden"), S(), K("NuevaOrden"), K("CargarTareasDiarias"), S(),
    K("CambiarFechas"), K("CambiarCronograma"), K("CambiarOrigen"), S(), K("CambiarEstado"),
    K("HistorialEstados"), S(), K("EliminarOrdenes"), S(), K("SeleccionarTodas"), S(), K(""),

    M("MNU_EmergenteXIII", "EmergenteXIII"),
    Sub("Mnu_Campos", "Campos"), ArregloEtiqueta("Mnu_Campo", "..."), Fin(),
    Sub("MNU_Operadores", "Operadores"), ArregloEtiqueta("MNU_Operador", "..."), Fin(),
    Sub("MNU_OperadoresLogicos", "Operadores Lógicos"), ArregloEtiqueta("MNU_OperadorLogico", "..."), Fin(),
    S(), K(""),

    M("MNU_EmergenteXIV", "EmergenteXIV"),
    K("Agenda"), K("Sistema"), KN("MNU_EmergenteXIV_Red", "Nuevo PDV", "Red"),
    KN("MNU_EmergenteXIV_CorvaneUpdate", "Corvane Update", "CorvaneUpdate"), K("Apagar"), S(),
    Nada("MNU_EmergenteXIV_Cancelar", "Cancelar"),

    M("MNU_EmergenteXV", "EmergenteXV"),
    Sub("Vistas", "Vistas"), KN("MNU_View_Icono", "Icono", "Iconos"),
    KN("MNU_View_IconosPequenos", "Iconos Pequeños", "IconosPequeños"), KN("MNU_View_Lista", "Lista", "Lista"),
    KN("MNU_View_Reporte", "Reporte", "Reporte"), Fin(),

    M("MNU_Emergente_XVI", "Emergente_XVI"),
    K("Insertar"), S(),
    Sub("MNU_EliminaVentanaPersonalizada", "Eliminar Ventana Personalizada"),
    ArregloEtiqueta("MNU_VentanaPersonalizada", "(Vacio...)"), Fin(), K(""),

    M("MNU_Emergente_XV", "Emergente_XV"),
    KN("MNU_Emergente_XV_VerDetalle", "Ver Detalle", "VerDetalle"), S("MNU_Emergente_XV_acasad", false),
    KN("MNU_Emergente_XV_VerAsiento", "Ver Asiento", "VerAsiento", false), S("MNU_Emergente_XV_VerDetalleacasad"),
    KN("MNU_Emergente_XV_Cancelar", "Cancelar", ""),

    M("MNU_EmergenteXViIIi", "EmergenteXVIII"),
    K("EstablecerDefault"), S(), Nada("EmergenteXVIiI_Cancelar", "Cancelar"),

    M("MNU_EmergenteXXV", "EmergenteXXV"),
    K("Depositar"), S(), K(""),

    M("MNU_EmergenteXXVI", "EmergenteXXVI"),
    K("Editar"), S(), KN("MNU_EmergenteXXVI_Cancelar", "Cancelar", "Cancelar"),

    M("MNU_EmergenteXXVIII", "EmergenteXXVIII"),
    KN("MNU_EmergenteXXVIICambiaImporte", "Aplicar", "CambiarImporte"), S(), K(""),

    M("MNU_EmergenteXXIX", "EmergenteXXIX"),
    K("Reimprimir"), KN("MNU_EmergenteXXIXEditarParte", "Ver Parte de Consumo", "EditarParte"), S(), K(""),

    M("mnu_EmergenteXXXI", "EmergenteXXXI"),
    Nada("MNU_EmergenteXXXIAsiento", "&Ver Asiento"), Nada("MNU_EmergenteXXXIRechazar", "&Rechazar"), S(),
    Nada("MNU_EmergenteXXXICancelar", "&Cancelar"),

    M("mnu_EmergenteXXX", "EmergenteXXX"),
    KN("MNU_EmergenteXXX_NoInformado", "Cambiar Importe", "cambiar"), S(),
    Nada("MNU_EmergenteXXX_Cancelar", "Cancelar"),

    M("mnu_emergenteXXXII", "EmergenteXXXII"),
    K("NP_Finalizar"), K("NP_Nueva"), S(), KN("mnu_emergenteXXXII_Cancelar", "&Cancelar", "NP_Cancelar"),

    M("mnu_emergenteXXXIII", "EmergenteXXXIII"),
    K("FinalizarTarea"), K("Insertar"), K("Editar"), K("CambiaTecnico"), K("Imprimir"), S(),
    K("CargarTareasDiarias"), S(), K("CambiarEstado"), K("HistorialEstados"), S(),
    Nada("mnu_emergenteXXXIII_Cancelar", "&Cancelar"),

    M("mnu_EmergenteXXXIV", "EmergenteXXXIV"),
    K("ArtSustituto"), S(), K(""),

    M("mnu_EmergenteXXXIIV", "EmergenteXXXIIV"),
    K("Nuevo"), K("Edit"), S(), K("ConvertirTarea"), S(), K(""),

    M("mnu_EmergenteZ1", "EmergenteZ1"),
    K("MarCarSel"), S(), K("QuitarSel"), S(),
    KN("mnu_EmergenteZ1_VerAsiento", "&Ver detalle del Comprobante", "VerComprobante"), S(),
    KN("mnu_EmergenteZ1_Cancelar", "&Cancelar", "Cancelar"),

    M("mnuVoltekI", "EmergenteVoltekI"),
    K("CopiarA"), KN("mnu_VoltekICancelar", "Cancelar", "Cancelar"),

    M("mnuEmergenteConcBancarias", "EmergenteConcBancarias"),
    K("Cargar"), K("VerAsiento"), K("Exportar"), K("Eliminar"), K(""),

    M("mnuBistral", "EmergenteBistral"),
    K("ImprimirComanda"), K("Cerrar"), K("Cobrar"), K("Reservar"), K("CancelarReserva"), K("Unificar"),
    K("CambiarMesa"), S(), K(""),

    M("mnu_Reparto", "EmergenteReparto"),
    K("Modificar"), K("Anular"), K("GenerarRM"), K(""),

    M("MNU_CRM", "MNU_CRM"),
    K("Reimpresion"), K(""),

    M("MENU_EMERGENTE_CONSULTA_SALDOS", "EMERGENTE_CONSULTA_SALDOS"),
    K("ACCESO_A_COMPROBANTES"), K("MENU_EMERGENTE_CONSULTA_CTACTE"), K("MENU_EMERGENTE_CONSULTA_CTACTERES"),
    K("ACCESO_A_CHEQUES_EN_CARTERA"), S(), K("ACCESO_A_PAGOS_COBRANZAS"), S(), K("ACCESO_A_CUENTA"),
    K("ACCESO_A_CRM"), S(), K("MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL"), S(), K(""),

    M("MNU_EMERGENTE_COBRANZAS_GLOBALES", "EMERGENTE_COBRANZAS_GLOBALES"),
    K("INCREMENTAR_CUOTAS"), K("CobGlobales_Anular"), S(), K("CobGlobales_AplicaAnteriores"),
    K("CobGlobales_AplicaAnterioresCBFP"), S(), K("CobGlobales_ConsultaCliente"), S(),
    K("CONSULTA_PLAN_DE_PAGOS"), K("CONSULTA_CANCELACION"),
    Nada("MNU_EMERGENTE_COBRANZAS_GLOBALES_Cancelar", "Cancelar"),

    M("MNU_EMERGENTE_COMANDA_RESERVAS", "EMERGENTE_COMANDA_RESERVAS"),
    K("Confirmada"), K("Cancelada"), KN("Mnu_AsignarMesa", "Asginar Mesa", "AsignarMesa"),
};

// "EditarSolicitud" -> "Editar Solicitud", "seleccionar_todas" -> "seleccionar todas".
QString PalabrasDe(const QString& clave) {
    // The empty keyword stands for the cancel entry; Construir makes the same substitution when it
    // builds the name.
    if (clave.isEmpty()) return QStringLiteral("Cancelar");
    QString t = clave;
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Matches the empty spot between a small letter and a capital, so the replacement adds a space
    // and consumes no letter. Runs of capitals stay together: "GenerarRM" becomes "Generar RM" and
    // "ACCESO_A_CRM" becomes "ACCESO A CRM". Being static, the pattern is compiled once.
    static const QRegularExpression kCambio(QStringLiteral("(?<=[a-zñ])(?=[A-Z])"));
    t.replace(kCambio, QStringLiteral(" "));
    return t;
}

// Property names under which an action carries its own behaviour. Submenu and separator actions
// receive just the index; the other properties are set on entries.
constexpr const char* kClave = "clave";
constexpr const char* kClick = "click";
constexpr const char* kIndice = "indice";
constexpr const char* kArreglo = "arreglo";
constexpr const char* kEtiqueta = "etiqueta";

}  // namespace

FrmMenus::FrmMenus(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("FrmMenus"));
    Construir();
    PRespuesta.clear();
    // Comes after Construir, but the menus are popups and therefore windows of their own, so the
    // pass skips them and paints the form.
    AplicarEstiloLiviano(this, true, -1);
}

FrmMenus::~FrmMenus() = default;

FrmMenus& FrmMenus::Compartido() {
    // Created at the first call, which needs a running QApplication, and not deleted, so no widget
    // destructor runs after the application object has gone. All callers share one PRespuesta: an
    // answer left by one menu is still there for the next unless it is reset.
    static FrmMenus* compartido = new FrmMenus;
    return *compartido;
}

// Hides without destroying, so PRespuesta and the elements loaded so far remain available.
void FrmMenus::Salir() { hide(); }

// Finds top-level menus and submenus alike and gives null for an unknown name. Case counts, and
// the table mixes "mnu_" and "MNU_" spellings.
QMenu* FrmMenus::Menu(const QString& nombre) const { return submenus_.value(nombre); }

QAction* FrmMenus::Control(const QString& nombre, int indice) const {
    // Several actions can share a name, one per array element, and the index property tells them
    // apart. The walk covers just the entries with this name; ordinary entries have index 0.
    for (auto it = controles_.constFind(nombre); it != controles_.cend() && it.key() == nombre; ++it)
        if ((*it)->property(kIndice).toInt() == indice) return *it;
    return nullptr;
}

// Empty when no tag was set. The pointer is used unchecked here and in the functions below, so a
// null result from Control must be handled by the caller.
QString FrmMenus::Etiqueta(const QAction* control) { return control->property(kEtiqueta).toString(); }
void FrmMenus::EstablecerEtiqueta(QAction* control, const QString& etiqueta) {
    control->setProperty(kEtiqueta, etiqueta);
}
void FrmMenus::EstablecerMarca(QAction* control, bool marcado) {
    // Made checkable first, because Qt shows no mark on an action that is not. Unmarking leaves it
    // checkable, which has no visible effect, since AlElegir undoes the toggle Qt makes on each
    // choice.
    if (marcado) control->setCheckable(true);
    control->setChecked(marcado);
}
FrmMenus::Click FrmMenus::ClickDe(const QAction* control) {
    return static_cast<Click>(control->property(kClick).toInt());
}
bool FrmMenus::EsArreglo(const QAction* control) { return control->property(kArreglo).toBool(); }

// Depends on the order of the rows: the first must be a Menu row, because menu and destino are
// null until one has been read, and each SubMenu needs its FinSubMenu before the entries that
// belong to the top level again.
void FrmMenus::Construir() {
    QMenu* menu = nullptr;      // top-level menu being built
    QMenu* destino = nullptr;   // where the next entry goes
    QString nombreMenu;
    int separadores = 0;
    auto registrar = [this](QAction* a, const QString& nombre) {
        a->setObjectName(nombre);
        // Everything in the table is element 0 of its name; higher indices come from
        // CargarElemento.
        a->setProperty(kIndice, 0);
        controles_.insert(nombre, a);
    };
    for (const Fila& f : kFilas) {
        switch (f.tipo) {
        case Tipo::Menu:
            nombreMenu = QString::fromUtf8(f.nombre);
            // Parented to the form, which therefore owns every menu and, through the menus, their
            // actions.
            menu = destino = new QMenu(QString::fromUtf8(f.titulo), this);
            menu->setObjectName(nombreMenu);
            // The menu's own action is registered under the menu's name, so Control can reach it,
            // for example to hide or disable a submenu, while Menu returns the QMenu itself.
            registrar(menu->menuAction(), nombreMenu);
            submenus_.insert(nombreMenu, menu);
            menus_.append(nombreMenu);
            // Separators are numbered per top-level menu, so the first menu has mnu_Emergente_Sep1
            // and mnu_Emergente_Sep2 and the next one starts again at 1.
            separadores = 0;
            break;
        case Tipo::SubMenu: {
            const QString nombre = QString::fromUtf8(f.nombre);
            // Added to menu and not to destino, which keeps submenus directly under the top level.
            // Entries that follow go into it until FinSubMenu.
            destino = menu->addMenu(QString::fromUtf8(f.titulo));
            destino->setObjectName(nombre);
            registrar(destino->menuAction(), nombre);
            submenus_.insert(nombre, destino);
            break;
        }
        case Tipo::FinSubMenu:
            destino = menu;
            break;
        case Tipo::Separador: {
            QAction* a = destino->addSeparator();
            // Separators with a name of their own are counted too, so inserting one shifts the
            // ordinals in the generated names of those after it.
            ++separadores;
            registrar(a, f.nombre ? QString::fromUtf8(f.nombre)
                                  : QStringLiteral("%1_Sep%2").arg(nombreMenu).arg(separadores));
            a->setVisible(f.visible);
            break;
        }
        case Tipo::Entrada: {
            const QString clave = QString::fromUtf8(f.clave);
            // In MNU_EmergenteIV the keyword EditarSolicitud gives the name
            // MNU_EmergenteIV_EditarSolicitud and the caption "Editar Solicitud". In
            // MNU_EmergenteV the empty keyword gives MNU_EmergenteV_Cancelar and "Cancelar".
            const QString nombre =
                f.nombre ? QString::fromUtf8(f.nombre)
                         : nombreMenu + QLatin1Char('_') + (clave.isEmpty() ? QStringLiteral("Cancelar") : clave);
            QAction* a = destino->addAction(f.titulo ? QString::fromUtf8(f.titulo) : PalabrasDe(clave));
            registrar(a, nombre);
            a->setProperty(kClave, clave);
            a->setProperty(kClick, static_cast<int>(f.click));
            a->setProperty(kArreglo, f.arreglo);
            a->setVisible(f.visible);
            if (f.marcado) EstablecerMarca(a, true);
            // The form is the context object, so the connection ends when either the action or the
            // form is destroyed.
            connect(a, &QAction::triggered, this, [this, a] { AlElegir(a); });
            break;
        }
        }
    }
}

// Adds one element to an array entry, taking its place and behaviour from element 0. Returns null,
// changing nothing, if the name is unknown, the entry is not an array, the index is below 1 or
// that index is already loaded. The menu owns the returned action.
QAction* FrmMenus::CargarElemento(const QString& nombre, int indice, const QString& titulo,
                                  const QString& etiqueta) {
    QAction* primero = Control(nombre, 0);
    if (!primero || !EsArreglo(primero) || indice < 1 || Control(nombre, indice)) return nullptr;
    // Construir created element 0 with QMenu::addAction, which makes the menu its parent, so this
    // leads back to the menu or submenu that holds the group.
    QMenu* menu = qobject_cast<QMenu*>(primero->parent());
    // After the last element loaded so far.
    QAction* ultimo = primero;
    // Takes the element with the highest index as the last, so indices loaded in ascending order
    // appear in that order; gaps between them do no harm.
    for (auto it = controles_.constFind(nombre); it != controles_.cend() && it.key() == nombre; ++it)
        if ((*it)->property(kIndice).toInt() > ultimo->property(kIndice).toInt()) ultimo = *it;
    const QList<QAction*> acciones = menu->actions();
    const qsizetype despues = acciones.indexOf(ultimo) + 1;
    QAction* a = new QAction(titulo, menu);
    // Inserting before the action that follows keeps the group together: under MNU_EmergenteIII a
    // new technician lands ahead of the separator. If the group ends the menu, as in the Campos
    // submenu, there is no following action and a null position makes Qt append.
    menu->insertAction(despues < acciones.size() ? acciones.at(despues) : nullptr, a);
    a->setObjectName(nombre);
    a->setProperty(kIndice, indice);
    // The kind of click is copied from element 0, but no keyword is, because array entries answer
    // with their tag or caption. Visibility is not copied either, so element 0 can be hidden while
    // its additions show.
    a->setProperty(kClick, primero->property(kClick));
    a->setProperty(kArreglo, true);
    EstablecerEtiqueta(a, etiqueta);
    controles_.insert(nombre, a);
    connect(a, &QAction::triggered, this, [this, a] { AlElegir(a); });
    return a;
}

// Single destination of every entry's triggered signal, both those from the table and those loaded
// later. What happens depends on the properties stored on the action, so a new kind of click needs
// a case here.
void FrmMenus::AlElegir(QAction* control) {
    // Choosing an entry never changes its check mark by itself; Qt toggles a
    // checkable entry as it triggers it, so that is undone first.
    if (control->isCheckable()) control->setChecked(!control->isChecked());
    // Empty for elements added by CargarElemento, which is of no consequence because their kinds
    // of click do not read it.
    const QString clave = control->property(kClave).toString();
    switch (ClickDe(control)) {
    case Click::Ninguno:
        break;
    case Click::Clave:
        PRespuesta = clave;
        break;
    case Click::ClaveYSalir:
        // The answer is stored before the form is hidden, so code that reacts to the hiding
        // already finds it. The caption case below keeps the same order.
        PRespuesta = clave;
        Salir();
        break;
    case Click::SoloSalir:
        Salir();
        break;
    case Click::MarcaYClave:
        // Needed after the undo above: it puts the mark on even if the caller had cleared it, so a
        // chosen entry of this kind ends up checked.
        EstablecerMarca(control, true);
        PRespuesta = clave;
        break;
    case Click::Etiqueta:
        PRespuesta = Etiqueta(control);
        break;
    case Click::TituloYSalir:
        // The visible caption is the answer, so a caption changed at run time changes what the
        // caller receives.
        PRespuesta = control->text().trimmed();
        Salir();
        break;
    }
}
