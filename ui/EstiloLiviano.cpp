/*
 * Gives a window the suite's look: AplicarEstiloLiviano reads the configured font and style
 * number, picks a palette, gathers the window's controls and sends each one through a font step
 * and a colour step chosen by its TipoControl. Command toolbars found on the way are themed last.
 * The style number in use lives in g_estilo, and marks kept as dynamic properties on the widgets
 * tell the steps which button is the cancel button and which sheet a grid was given earlier. A
 * cancel button should therefore be registered with EstablecerBotonCancelar before the pass, or
 * its tint depends on its box role, default state and caption. The rest routes the Esc key between
 * that button and whatever is open over the window.
 */
#include "EstiloLiviano.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QWidget>
#include <cmath>

#include "ArchivoIniSuite.h"
#include "FuentesSustitutas.h"
#include "FuncionesVB.h"
#include "IBarraComandos.h"
#include "TiposControl.h"
#include "clsArchivoIni.h"
#include "clsEstacion.h"

namespace {

// ---- Palette data ----------------------------------------------------------------

constexpr PaletaLiviana kPaletas[6] = {
    // style 0
    {qRgb(239, 245, 250), qRgb(214, 228, 240), qRgb(255, 255, 255), qRgb(34, 48, 62), qRgb(78, 94, 110),
     qRgb(216, 229, 242), qRgb(28, 44, 60), qRgb(210, 222, 234), qRgb(184, 202, 218)},
    // style 1
    {qRgb(205, 208, 211), qRgb(184, 188, 192), qRgb(242, 243, 244), qRgb(0, 0, 0), qRgb(20, 20, 20),
     qRgb(218, 220, 222), qRgb(0, 0, 0), qRgb(198, 202, 206), qRgb(170, 176, 182)},
    // style 2
    {qRgb(242, 241, 225), qRgb(220, 218, 200), qRgb(255, 255, 244), qRgb(58, 56, 46), qRgb(95, 92, 76),
     qRgb(224, 221, 205), qRgb(54, 52, 42), qRgb(212, 208, 188), qRgb(188, 184, 164)},
    // style 3
    {qRgb(238, 238, 244), qRgb(222, 222, 232), qRgb(255, 255, 255), qRgb(48, 48, 62), qRgb(86, 86, 104),
     qRgb(220, 220, 232), qRgb(42, 42, 56), qRgb(210, 210, 222), qRgb(188, 188, 206)},
    // style 4
    {qRgb(235, 236, 238), qRgb(218, 220, 222), qRgb(255, 255, 255), qRgb(42, 44, 46), qRgb(88, 90, 92),
     qRgb(218, 221, 224), qRgb(36, 38, 40), qRgb(210, 212, 214), qRgb(188, 192, 196)},
    // any other number
    {qRgb(244, 245, 247), qRgb(232, 235, 239), qRgb(255, 255, 255), qRgb(38, 42, 46), qRgb(86, 90, 96),
     qRgb(224, 229, 234), qRgb(34, 38, 42), qRgb(214, 219, 224), qRgb(190, 198, 206)},
};

// Listed in the field order of PaletaLiviana, C1 to C9, like the rows above. All nine fields are
// plain QRgb, so the compiler cannot notice two values swapped.
constexpr PaletaLiviana kPaletaOscura1 = {
    qRgb(38, 40, 42), qRgb(52, 54, 58), qRgb(47, 50, 54), qRgb(238, 238, 238), qRgb(190, 194, 198),
    qRgb(64, 67, 72), qRgb(245, 245, 245), qRgb(70, 74, 80), qRgb(88, 92, 98)};

// Both carry alpha 255, because they are compared with QColor::rgb(), which returns an opaque
// value.
constexpr QRgb kBlanco = 0xFFFFFFFF;
constexpr QRgb kNegro = 0xFF000000;

// TipoBoton looks for these inside the upper-cased caption, so a new word must be written in
// capitals to be found.
const char* const kPalabrasAceptar[] = {"ACEPTAR", "CARGAR", "GUARDAR", "GRABAR", "CONFIRMAR", "CONECTAR"};
const char* const kPalabrasCancelar[] = {"CANCELAR", "BORRAR", "ELIMINAR", "SALIR", "CERRAR"};
// Labels that show amounts in their own colours.
const char* const kEtiquetasPropias[] = {"LblDescAux", "LblTotal", "LblVuelto"};

// Names of dynamic properties: the marks travel with the widget and disappear with it, so no table
// of buttons or grids has to be kept in step.
constexpr const char* kPropiedadCancelar = "botonCancelar";
constexpr const char* kPropiedadHojaGrilla = "estiloLivianoHoja";

// Outlives each pass: when the INI number is beyond 16 bits and none is forced, the next window
// takes the number left here.
int g_estilo = 0;

// A local static is built at the first call, so the functions can be installed or read whatever
// the order in which the program's static objects start up.
OrigenContextoEstilo& Origen() {
    static OrigenContextoEstilo origen;
    return origen;
}

// A 16-bit whole number, halves to even; empty beyond the range.
std::optional<int> EnteroCorto(double v) {
    // Rounding comes before the range test: 2.5 gives 2, 3.5 gives 4, and 32767.5 becomes 32768
    // and so comes back empty. NaN and infinities pass through nearbyint and are caught by
    // isfinite.
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<int>(r);
}

bool MismoNombre(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// ---- Edge: palette roles -------------------------------------------------------------

// Back colours hold for every state; text colours only for the enabled ones,
// so that a disabled control still reads as disabled.
void PonerFondo(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, QRgb color) {
    // The widget's palette is copied, changed and set again, which keeps the roles not listed.
    // setColor without a group writes the active, inactive and disabled groups together.
    QPalette p = w->palette();
    for (auto rol : roles) p.setColor(rol, QColor::fromRgb(color));
    w->setPalette(p);
}

void PonerTexto(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, QRgb color) {
    QPalette p = w->palette();
    for (auto rol : roles) {
        // The disabled group is left out on purpose of the greyed look: writing it too would make
        // a disabled caption look like an enabled one.
        p.setColor(QPalette::Active, rol, QColor::fromRgb(color));
        p.setColor(QPalette::Inactive, rol, QColor::fromRgb(color));
    }
    w->setPalette(p);
}

QRgb ColorDe(const QWidget* w, QPalette::ColorRole rol) {
    // Reads the active group even when the control is disabled, so the decision taken on a colour
    // does not depend on the control's state at that moment.
    return w->palette().color(QPalette::Active, rol).rgb();
}

// Comes from the application's palette rather than from a widget's, so colours already given to a
// window by a pass do not alter it.
QRgb CaraBotonSistema() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Button).rgb(); }

// Size in points for fonts set either way. Qt reports -1 in points for a font sized in pixels,
// which is then converted at 96 pixels per inch: 16 pixels give 16 * 72 / 96 = 12 points. Returns
// 0 when neither size is set.
qreal PuntosDe(const QFont& f) {
    if (f.pointSizeF() > 0) return f.pointSizeF();
    if (f.pixelSize() > 0) return f.pixelSize() * 72.0 / 96.0;
    return 0;
}

// ---- Steps ------------------------------------------------------------------------------

bool LlevaFuente(TipoControl t) {
    switch (t) {
        case TipoControl::CommandButton:
        case TipoControl::Label:
        case TipoControl::TextBox:
        case TipoControl::CheckBox:
        case TipoControl::OptionButton:
        case TipoControl::ComboBox:
        case TipoControl::ListBox:
        case TipoControl::SSTab:
        case TipoControl::ListView:
        case TipoControl::MSFlexGrid:
        case TipoControl::Frame:
            return true;
        default:
            return false;
    }
}

void PasoFuente(QWidget* w, const QString& fuente, const QString& tamano) {
    QFont f = w->font();
    // Marlett is a symbol font: its letters are drawn as window glyphs such as arrows and check
    // marks, so another family would turn those signs into plain letters.
    if (f.family().compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0) return;
    // Text above 12 points, such as a heading, keeps its font whole. Exactly 12 is still restyled:
    // 16 pixels count as 12 and change, 17 pixels count as 12.75 and stay.
    if (PuntosDe(f) > 12) return;
    bool cambio = false;
    if (!fuente.isEmpty()) {
        f.setFamily(FamiliaInstalada(fuente));
        cambio = true;
    }
    const double puntos = vb::Val(tamano);
    // Only a positive number reaches setPointSizeF, which rejects zero and below. With an unusable
    // size the family can still change, and with neither value the control's font is not touched.
    if (puntos > 0) {
        f.setPointSizeF(puntos);
        cambio = true;
    }
    if (cambio) w->setFont(f);
}

// Sorts labels by their present text colour. Text that is not white takes the palette's colour and
// lets the window show through; white text is taken as meant for a dark back and is kept readable
// instead.
void PasoEtiqueta(QLabel* l, const PaletaLiviana& c) {
    for (const char* propio : kEtiquetasPropias) {
        if (MismoNombre(l->objectName(), propio)) return;
    }
    if (ColorDe(l, QPalette::WindowText) != kBlanco) {
        PonerTexto(l, {QPalette::WindowText}, c.texto);
        l->setAutoFillBackground(false);
    } else if (l->autoFillBackground()) {
        // The label paints its own back, so the text is chosen against that back and not against
        // the window's colour.
        PonerTexto(l, {QPalette::WindowText}, EsColorOscuro(ColorDe(l, QPalette::Window)) ? kBlanco : kNegro);
    } else {
        // White text without a back of its own would vanish on a light window, so it gets a black
        // one. A second pass finds white text on a black filled back, takes the branch above and
        // leaves it white.
        PonerFondo(l, {QPalette::Window}, kNegro);
        l->setAutoFillBackground(true);
        PonerTexto(l, {QPalette::WindowText}, kBlanco);
    }
}

void PasoCajaTexto(QWidget* w, const PaletaLiviana& c, bool plano) {
    const QPalette& p = w->palette();
    // White has to be set explicitly in the control's palette to count as the box's own. The test
    // runs before anything is written, because PonerFondo would change the very palette that is
    // being examined.
    const bool blancoPropio =
        p.isBrushSet(QPalette::Active, QPalette::Base) && p.color(QPalette::Active, QPalette::Base).rgb() == kBlanco;
    if (!blancoPropio) {
        PonerFondo(w, {QPalette::Base}, c.fondoEntrada);
        PonerTexto(w, {QPalette::Text}, c.texto);
    }
    if (!plano) return;
    // A single-line border, drawn flat.
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setFrame(true);
    } else if (auto* marco = qobject_cast<QFrame*>(w)) {
        marco->setFrameShape(QFrame::Box);
        marco->setFrameShadow(QFrame::Plain);
        marco->setLineWidth(1);
    }
}

// Outside the flat look only the caption colour changes and the face stays as the style draws it.
// In the flat look the face is tinted by the button's kind and the caption turns white or black by
// the result, so textoBoton is not used there.
void PasoBoton(QPushButton* b, const PaletaLiviana& c, bool plano) {
    if (!plano) {
        PonerTexto(b, {QPalette::ButtonText}, c.textoBoton);
        return;
    }
    QRgb cara = c.caraBoton;
    switch (TipoBoton(b)) {
        // With style 4 the face (218,221,224) moves 0.55 of the way to the accept accent
        // (46,160,67) and becomes (123,187,138). Its luma is about 162, so PasoBoton writes the
        // caption in black.
        case 1: cara = MezclarColor(c.caraBoton, kAcentoAceptar, kMezclaBotones); break;
        case 2: cara = MezclarColor(c.caraBoton, kAcentoCancelar, kMezclaBotones); break;
        default: break;
    }
    // Both roles are written because styles differ in which one they paint a button and its
    // surroundings with.
    PonerFondo(b, {QPalette::Button, QPalette::Window}, cara);
    PonerTexto(b, {QPalette::ButtonText}, EsColorOscuro(cara) ? kBlanco : kNegro);
}

QString Hex(QRgb c) { return QColor::fromRgb(c).name(QColor::HexRgb); }

// Colours a grid in two ways: palette roles for cells and headers, then a style sheet for the
// lines. A grid that is not a QTableView gets just the first two palette settings.
void PasoGrilla(QWidget* w, const PaletaLiviana& c) {
    PonerFondo(w, {QPalette::Base}, c.fondoEntrada);
    PonerTexto(w, {QPalette::Text}, c.texto);
    auto* tabla = qobject_cast<QTableView*>(w);
    if (!tabla) return;
    for (QHeaderView* h : {tabla->horizontalHeader(), tabla->verticalHeader()}) {
        if (!h) continue;
        PonerFondo(h, {QPalette::Button, QPalette::Window}, c.fondoCeldaFija);
        PonerTexto(h, {QPalette::ButtonText, QPalette::WindowText}, c.texto);
    }
    // Grid-line colours have no palette role: they go in the view's style
    // sheet, replacing what an earlier pass put there and keeping the rest.
    const QString hoja = QStringLiteral(
                             "QTableView { gridline-color: %1; }\n"
                             "QHeaderView::section { background-color: %2; color: %3; border: none; "
                             "border-right: 1px solid %4; border-bottom: 1px solid %4; }\n")
                             .arg(Hex(c.lineasGrilla), Hex(c.fondoCeldaFija), Hex(c.texto), Hex(c.lineasCeldaFija));
    QString actual = w->styleSheet();
    const QString anterior = w->property(kPropiedadHojaGrilla).toString();
    // The earlier text is removed literally, so the property has to hold exactly what was
    // appended. Without this step every pass would add one more copy to the sheet.
    if (!anterior.isEmpty()) actual.remove(anterior);
    w->setProperty(kPropiedadHojaGrilla, hoja);
    // The new rules go last: where a sheet of the grid's own has a rule of equal weight, the later
    // one wins.
    w->setStyleSheet(actual + hoja);
}

// The static_casts rely on TipoDeControl giving Label, ComboBox and CommandButton just to widgets
// of the matching Qt class. A new type mapped to one of these must derive from that class.
void PasoColor(QWidget* w, TipoControl tipo, const PaletaLiviana& c, bool plano) {
    switch (tipo) {
        case TipoControl::Label:
            PasoEtiqueta(static_cast<QLabel*>(w), c);
            break;
        case TipoControl::Frame:
            // Tab containers are painted with the system's button face further down, so a frame
            // lying on one takes the same colour and does not stand out as a patch in the window's
            // colour.
            PonerFondo(w, {QPalette::Window}, EstaEnSSTab(w) ? CaraBotonSistema() : c.fondoVentana);
            // A child widget does not paint its Window colour by itself. Without this flag the
            // background set just above would not show.
            w->setAutoFillBackground(true);
            PonerTexto(w, {QPalette::WindowText}, c.tituloMarco);
            break;
        case TipoControl::TextBox:
            PasoCajaTexto(w, c, plano);
            break;
        case TipoControl::ComboBox:
            // Button is set along with Base because many styles draw a combo box without an edit
            // field like a button, using the button roles for face and text.
            PonerFondo(w, {QPalette::Base, QPalette::Button}, c.fondoEntrada);
            PonerTexto(w, {QPalette::Text, QPalette::ButtonText}, c.texto);
            if (plano) static_cast<QComboBox*>(w)->setFrame(true);
            break;
        case TipoControl::ListBox:
        case TipoControl::ListView:
            PonerFondo(w, {QPalette::Base}, c.fondoEntrada);
            PonerTexto(w, {QPalette::Text}, c.texto);
            break;
        case TipoControl::CheckBox:
        case TipoControl::OptionButton:
            PonerFondo(w, {QPalette::Window}, EstaEnSSTab(w) ? CaraBotonSistema() : c.fondoVentana);
            w->setAutoFillBackground(true);
            PonerTexto(w, {QPalette::WindowText}, c.texto);
            break;
        case TipoControl::CommandButton:
            PasoBoton(static_cast<QPushButton*>(w), c, plano);
            break;
        case TipoControl::SSTab:
            PonerFondo(w, {QPalette::Window, QPalette::Button}, CaraBotonSistema());
            PonerTexto(w, {QPalette::WindowText, QPalette::ButtonText}, c.texto);
            break;
        case TipoControl::MSFlexGrid:
            PasoGrilla(w, c);
            break;
        default:
            break;
    }
}

// The window's controls in their order: children before their own children's
// next siblings, never crossing into another window or into a control's parts.
void Recolectar(QWidget* padre, QList<QWidget*>& controles) {
    for (QObject* o : padre->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // children() also returns layouts, actions and other plain objects, which the cast turns
        // into null. Dialogs and popups owned by this window are windows themselves and are left
        // to their own pass.
        if (!w || w->isWindow()) continue;
        controles.append(w);
        if (VisitarHijosDe(w)) Recolectar(w, controles);
    }
}

}  // namespace

// ---- Public ---------------------------------------------------------------------------

const PaletaLiviana& PaletaSegunEstilo(int estilo) {
    return (estilo >= 0 && estilo <= 4) ? kPaletas[estilo] : kPaletas[5];
}

const PaletaLiviana& PaletaOscuraEstilo1() { return kPaletaOscura1; }

int TemaBarraSegunEstilo(int estilo) {
    // Style 1 has a palette of its own but shares theme 2 with the numbers outside 0 to 4.
    switch (estilo) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 4;
        case 4: return 5;
        default: return 2;
    }
}

// For example 218 moved 0.55 towards 46 is 218 - 94.6 = 123.4, so 123. The clamp keeps a channel
// within 0 to 255 even if t lies outside 0 to 1, and qRgb makes the result opaque whatever alpha
// came in.
QRgb MezclarColor(QRgb a, QRgb b, float t) {
    const double f = static_cast<double>(t);
    auto canal = [f](int x, int y) {
        const double v = std::nearbyint(x + f * (y - x));
        return static_cast<int>(qBound(0.0, v, 255.0));
    };
    return qRgb(canal(qRed(a), qRed(b)), canal(qGreen(a), qGreen(b)), canal(qBlue(a), qBlue(b)));
}

bool EsColorOscuro(QRgb color) {
    // Green weighs most. The accept accent (46,160,67) gives 13.8 + 93.9 + 7.6 = 115.3 and is
    // dark, while a light button face tinted with it can still come out above 140.
    const float luma = 0.299f * static_cast<float>(qRed(color)) + 0.587f * static_cast<float>(qGreen(color)) +
                       0.114f * static_cast<float>(qBlue(color));
    return luma < 140.0f;
}

namespace {
const char* const kCierraConEsc = "cierraConEsc";

// The keyboard is inside a part of its window that closes with Esc.
bool enParteQueCierraConEsc() {
    // Climbs from the focused widget to its window, so the mark on the part covers whatever is
    // nested in it. With no focused widget the loop does not run and the answer is false.
    for (QWidget* w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (w->property(kCierraConEsc).toBool() && w->isVisible()) return true;
    return false;
}

// While a list is dropped down (a box's list, a completer, a calendar) Esc
// belongs to the list. Qt offers it to the window's Esc shortcut first, and
// a box's list closes itself on the way, so the shortcut would press the
// window's cancel button ("Salir" ends the program): the key is claimed
// here, before anything sees it, and goes on to the list, which closes. The
// same holds for a part of the window that opens over it (the date box's
// calendar): Esc closes what is open, and only the window's own Esc is its
// cancel button.
class EscDeLaLista : public QObject {
public:
    using QObject::QObject;
    // Qt sends ShortcutOverride ahead of shortcut handling, and accepting it makes Qt deliver the
    // key as an ordinary key press. Other events, other keys, and Esc with nothing open, return
    // false and take their usual way.
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::ShortcutOverride) return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() != Qt::Key_Escape) return false;
        if (!QApplication::activePopupWidget() && !enParteQueCierraConEsc()) return false;
        // The accepted flag is what holds the shortcut back. Returning true merely stops this
        // probe from reaching the widget; the key press that follows is a separate event and is
        // not filtered here.
        tecla->accept();
        return true;
    }
};
}  // namespace

// Sets a mark and nothing more. The filter that reads it is installed by the first
// EstablecerBotonCancelar call in the program.
void CierraConEsc(QWidget* parte) {
    if (parte) parte->setProperty(kCierraConEsc, true);
}

void EstablecerBotonCancelar(QPushButton* boton) {
    // A second call for the same button must not get through: two shortcuts on the same key in one
    // window are ambiguous to Qt, and then neither sends activated.
    if (!boton || boton->property(kPropiedadCancelar).toBool()) return;
    // One filter serves the whole application. It is installed on qApp so that it sees the key
    // before the receiving widget does, and as a child of qApp it is destroyed with it.
    static QObject* escDeLaLista = nullptr;
    if (!escDeLaLista && qApp) {
        escDeLaLista = new EscDeLaLista(qApp);
        qApp->installEventFilter(escDeLaLista);
    }
    boton->setProperty(kPropiedadCancelar, true);
    // Owned by the button, so Esc stops pressing it once the button is gone. The window context
    // makes it work wherever the focus is inside that window.
    auto* atajo = new QShortcut(QKeySequence(Qt::Key_Escape), boton);
    atajo->setContext(Qt::WindowShortcut);
    QObject::connect(atajo, &QShortcut::activated, boton, [boton] {
        // click() already ignores a disabled button but would still press a hidden one, hence the
        // visibility test.
        if (boton->isVisible() && boton->isEnabled()) boton->click();
    });
}

bool EsBotonCancelar(const QPushButton* boton) {
    if (!boton) return false;
    if (boton->property(kPropiedadCancelar).toBool()) return true;
    // Covers buttons that nobody marked, such as the standard Cancel or Close of a button box. The
    // const_cast is there because buttonRole takes a non-const pointer; it just looks the button
    // up.
    if (auto* caja = qobject_cast<const QDialogButtonBox*>(boton->parentWidget())) {
        return caja->buttonRole(const_cast<QPushButton*>(boton)) == QDialogButtonBox::RejectRole;
    }
    return false;
}

// The order decides conflicts. A cancel button that is also the default gives 2, and a caption
// like "Guardar y cerrar" gives 1 because the accept words are tried first. A null button or a
// caption without any of the words gives 0.
int TipoBoton(const QPushButton* boton) {
    if (!boton) return 0;
    if (EsBotonCancelar(boton)) return 2;
    if (boton->isDefault()) return 1;
    const QString texto = boton->text().toUpper();
    for (const char* p : kPalabrasAceptar) {
        if (texto.contains(QLatin1String(p))) return 1;
    }
    for (const char* p : kPalabrasCancelar) {
        if (texto.contains(QLatin1String(p))) return 2;
    }
    return 0;
}

bool EstaEnSSTab(const QWidget* control) {
    if (!control) return false;
    int pasos = 0;
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        // The search stays inside the control's own window: a dialog opened from a tab page is not
        // on that tab.
        if (p->isWindow()) return false;
        const TipoControl t = TipoDeControl(p);
        // Tab pages, stacks and layout holders are Qt's plumbing, not
        // containers the windows were designed with.
        if (t == TipoControl::Ninguno) continue;
        ++pasos;
        // Tested before the limit, so a tab container that is itself the fifteenth container still
        // counts.
        if (t == TipoControl::SSTab) return true;
        if (pasos >= 15) return false;
    }
    return false;
}

void EstablecerOrigenContextoEstilo(OrigenContextoEstilo origen) { Origen() = std::move(origen); }

ValoresEstiloIni LeerValoresEstilo(const QString& archivoIni, const QString& usuario, const QString& base) {
    // User "ana" and database "ventas" give the prefix ANA_VENTAS, so the font is key Font in
    // section ANA_VENTASFont. With no database the prefix ends in the underscore.
    const QString prefijo = usuario.toUpper() + QLatin1Char('_') + base.toUpper();
    // Each value has a section of its own, named by the prefix and its key.
    auto leer = [&](const QString& clave, const QString& porDefecto) {
        return clsArchivoIni::LeerIni(archivoIni, prefijo + clave, clave, porDefecto);
    };
    ValoresEstiloIni v;
    v.fuente = leer(QStringLiteral("Font"), QStringLiteral("Segoe UI")).trimmed();
    v.tamano = leer(QStringLiteral("FontSize"), QStringLiteral("9")).trimmed();
    // The default of 4 stands in for an absent entry. A number such as 40000 leaves the field
    // empty, which tells AplicarEstiloLiviano to keep the style already in use.
    v.estilo = EnteroCorto(vb::Val(leer(QStringLiteral("Styles"), QStringLiteral("4"))));
    return v;
}

int EstiloLivianoActual() { return g_estilo; }

// Just records the number; windows already shown keep their colours. The next pass replaces it
// with the configured or forced number if there is one.
void EstablecerEstiloLivianoActual(int estilo) { g_estilo = estilo; }

void MuestraProgreso(const QString& texto, bool dejarEventos) {
    QString t = texto.trimmed();
    if (t.isEmpty()) t = QStringLiteral("...");
    const auto ventanas = QApplication::topLevelWidgets();
    for (QWidget* v : ventanas) {
        // Window names are compared without regard to case, but the label names passed to
        // findChild must match exactly.
        if (MismoNombre(v->objectName(), "frmsplash")) {
            v->setWindowTitle(QStringLiteral("VEXA GESTION - ") + t);
            if (auto* l = v->findChild<QLabel*>(QStringLiteral("lblVersion"))) {
                l->setText(t);
                l->setVisible(true);
                // repaint draws at once, without waiting for the event loop, so the text appears
                // even while a long load keeps the loop from running.
                l->repaint();
            }
            v->repaint();
        } else if (MismoNombre(v->objectName(), "frmmdi")) {
            if (auto* l = v->findChild<QLabel*>(QStringLiteral("LblDescBotonera"))) {
                l->setText(t);
                l->repaint();
            }
        }
    }
    // This can run other handlers, including ones that open or close windows. A caller that passes
    // true must not hold on to widget pointers that those handlers may delete.
    if (dejarEventos) QCoreApplication::processEvents();
}

void AplicarEstiloLiviano(QWidget* ventana, bool flat, int estiloForzado) {
    if (!ventana) return;

    const OrigenContextoEstilo& origen = Origen();
    const QString usuario = origen.usuarioEstacion ? origen.usuarioEstacion() : clsEstacion::UsuarioEstacion();
    const QString base = origen.baseConexion ? origen.baseConexion() : QString();
    const ValoresEstiloIni ini = LeerValoresEstilo(ArchivoIniSuite(), usuario, base);
    if (ini.estilo) g_estilo = *ini.estilo;
    // Order of precedence: a forced number beats the INI's, which beats the one left by the
    // previous pass. The forced number is also stored and so becomes the current style.
    if (estiloForzado >= 0) g_estilo = estiloForzado;
    const int tema = TemaBarraSegunEstilo(g_estilo);

    const bool esMdi = MismoNombre(ventana->objectName(), "FRMMDI");
    // Palette and toolbar theme are both settled before pending events run below. If one of those
    // events styles another window and changes g_estilo, this pass still uses one consistent pair.
    const PaletaLiviana& c = (g_estilo == 1 && esMdi) ? PaletaOscuraEstilo1() : PaletaSegunEstilo(g_estilo);

    MuestraProgreso(QStringLiteral("Aplicando estilo liviano..."), true);

    PonerFondo(ventana, {QPalette::Window}, c.fondoVentana);
    ventana->setAutoFillBackground(true);

    QList<QWidget*> controles;
    // Gathered after MuestraProgreso has let events run, since a control deleted by one of them
    // would leave a dangling pointer in the list.
    Recolectar(ventana, controles);

    // The FRMMDI window gets its background and toolbar themes, while the fonts and colours of its
    // controls are left as they are.
    if (!esMdi) {
        for (QWidget* w : controles) {
            const TipoControl tipo = TipoDeControl(w);
            if (LlevaFuente(tipo)) PasoFuente(w, ini.fuente, ini.tamano);
            PasoColor(w, tipo, c, flat);
        }
    }

    for (QWidget* w : controles) {
        // Found by interface and not by TipoControl, and outside the test above, so toolbars on
        // FRMMDI are themed too. Coming last, the theme is applied over whatever PasoColor did to
        // the same widget.
        if (auto* barra = dynamic_cast<IBarraComandos*>(w)) {
            barra->setTheme(tema);
            barra->ApplyColorStyle(tema);
        }
    }
}
