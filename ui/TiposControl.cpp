/*
 * Classifies widgets by looking up their Qt class names in a fixed table, which also says whether
 * a walk over the window should go into their children. TipoDeControl and VisitarHijosDe share
 * that lookup, and both test for the command toolbar's interface first, since the table knows
 * nothing of it. Labels get one more check, on their content, to tell pictures from text.
 */
#include "TiposControl.h"

#include <QLabel>
#include <QMetaObject>
#include <QWidget>
#include <iterator>

#include "IBarraComandos.h"

namespace {

// Containers of Qt's own whose parts are no controls of the window are marked
// so that they do not fall through to QFrame (a picture box).
const ClaseDeControl kTabla[] = {
    {"QPushButton", TipoControl::CommandButton, false},
    {"QLabel", TipoControl::Label, false},
    {"QLineEdit", TipoControl::TextBox, false},
    {"QTextEdit", TipoControl::TextBox, false},
    {"QPlainTextEdit", TipoControl::TextBox, false},
    {"QCheckBox", TipoControl::CheckBox, false},
    {"QRadioButton", TipoControl::OptionButton, false},
    {"QComboBox", TipoControl::ComboBox, false},
    {"QListWidget", TipoControl::ListBox, false},
    {"QListView", TipoControl::ListBox, false},
    {"QTreeWidget", TipoControl::ListView, false},
    {"QTreeView", TipoControl::ListView, false},
    {"QTableWidget", TipoControl::MSFlexGrid, false},
    {"QTableView", TipoControl::MSFlexGrid, false},
    {"QGroupBox", TipoControl::Frame, true},
    {"QTabWidget", TipoControl::SSTab, true},
    {"QStatusBar", TipoControl::StatusBar, false},
    {"QAbstractSpinBox", TipoControl::Ninguno, false},
    {"QMenuBar", TipoControl::Ninguno, false},
    {"QToolBar", TipoControl::Ninguno, false},
    {"QAbstractScrollArea", TipoControl::Ninguno, true},
    {"QStackedWidget", TipoControl::Ninguno, true},
    {"QSplitter", TipoControl::Ninguno, true},
    {"QToolBox", TipoControl::Ninguno, true},
    {"QFrame", TipoControl::PictureBox, true},
    {"QWidget", TipoControl::Ninguno, true},
};

// Tries the whole table for one class before moving to its base, so the nearest listed class wins
// whatever the order of the rows. A QSpinBox has no row and takes that of QAbstractSpinBox: no
// kind, children not visited. A QSlider climbs to QWidget: no kind, children visited.
const ClaseDeControl* Buscar(const QWidget* w) {
    for (const QMetaObject* mo = w->metaObject(); mo; mo = mo->superClass()) {
        for (const auto& fila : kTabla) {
            if (qstrcmp(mo->className(), fila.claseQt) == 0) return &fila;
        }
    }
    return nullptr;
}

}  // namespace

// The array is static, so the caller must not free it; a null cantidad skips the count.
const ClaseDeControl* TablaClasesControl(int* cantidad) {
    if (cantidad) *cantidad = static_cast<int>(std::size(kTabla));
    return kTabla;
}

TipoControl TipoDeControl(const QWidget* w) {
    if (!w) return TipoControl::Ninguno;
    // Must come before the lookup, which would answer with the row of the toolbar's Qt base class.
    if (dynamic_cast<const IBarraComandos*>(w)) return TipoControl::UtilVur;
    const ClaseDeControl* fila = Buscar(w);
    if (!fila) return TipoControl::Ninguno;
    if (fila->tipo == TipoControl::Label) {
        // The cast holds because only the QLabel row gives this kind, so w is a QLabel or derives
        // from it.
        const auto* l = static_cast<const QLabel*>(w);
        // A label with both text and picture, or with neither, stays a Label.
        if (l->text().isEmpty() && !l->pixmap().isNull()) return TipoControl::Image;
    }
    return fila->tipo;
}

bool VisitarHijosDe(const QWidget* w) {
    // The toolbar's children are its own parts, so the walk stops there, as it does on null.
    if (!w || dynamic_cast<const IBarraComandos*>(w)) return false;
    const ClaseDeControl* fila = Buscar(w);
    return fila ? fila->visitarHijos : true;
}

// Without a default case the compiler can warn when a new kind has no name here; the final return
// covers values outside the enum.
QString NombreTipo(TipoControl tipo) {
    switch (tipo) {
        case TipoControl::Ninguno: return {};
        case TipoControl::CommandButton: return QStringLiteral("CommandButton");
        case TipoControl::Label: return QStringLiteral("Label");
        case TipoControl::Image: return QStringLiteral("Image");
        case TipoControl::TextBox: return QStringLiteral("TextBox");
        case TipoControl::CheckBox: return QStringLiteral("CheckBox");
        case TipoControl::OptionButton: return QStringLiteral("OptionButton");
        case TipoControl::ComboBox: return QStringLiteral("ComboBox");
        case TipoControl::ListBox: return QStringLiteral("ListBox");
        case TipoControl::Frame: return QStringLiteral("Frame");
        case TipoControl::PictureBox: return QStringLiteral("PictureBox");
        case TipoControl::SSTab: return QStringLiteral("SSTab");
        case TipoControl::ListView: return QStringLiteral("ListView");
        case TipoControl::MSFlexGrid: return QStringLiteral("MSFlexGrid");
        case TipoControl::StatusBar: return QStringLiteral("StatusBar");
        case TipoControl::UtilVur: return QStringLiteral("UtilVur");
    }
    return {};
}
