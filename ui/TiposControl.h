#pragma once
#include <QString>

class QWidget;

// The kinds of control the windows were designed with, and the Qt widget
// classes that play them. Window code builds its controls from these classes;
// the styling pass recognises a control by its kind.
enum class TipoControl {
    Ninguno,        // a widget of no styled kind (plain containers, sliders, ...)
    CommandButton,  // QPushButton
    Label,          // QLabel with text
    Image,          // QLabel that shows only a picture
    TextBox,        // QLineEdit, QTextEdit, QPlainTextEdit
    CheckBox,       // QCheckBox
    OptionButton,   // QRadioButton
    ComboBox,       // QComboBox
    ListBox,        // QListWidget / QListView
    Frame,          // QGroupBox
    PictureBox,     // a plain QFrame
    SSTab,          // QTabWidget
    ListView,       // QTreeWidget / QTreeView
    MSFlexGrid,     // QTableWidget / QTableView
    StatusBar,      // QStatusBar
    UtilVur,        // the command toolbar (implements IBarraComandos)
};

struct ClaseDeControl {
    const char* claseQt;  // Qt meta-object class name
    TipoControl tipo;
    bool visitarHijos;    // its children are controls of the window too
};

// The mapping table, most specific classes first where it matters. A widget
// takes the kind of the first class of its own class chain (itself, then its
// bases) that the table lists.
const ClaseDeControl* TablaClasesControl(int* cantidad);

TipoControl TipoDeControl(const QWidget* w);
// Whether the controls inside w belong to the window (a frame, a tab container,
// a plain container) or are w's own parts (a combo's editor, a grid's headers).
bool VisitarHijosDe(const QWidget* w);

// The kind's name as the windows' designer named it ("CommandButton", ...);
// empty for Ninguno.
QString NombreTipo(TipoControl tipo);
