#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QMenu;

// The never-shown window that owns the suite's context menus. A window pops
// up one of its top-level menus (MostrarEmergente) and, once the pop-up
// returns, reads from PRespuesta the keyword the chosen entry stored; the
// work itself is the caller's.
//
// Menus and entries are QActions named as their controls: a top-level menu or
// a sub-menu is a QMenu of that name whose menuAction carries the name too; a
// separator is a separator action; an element of a control array carries its
// index in the property "indice" (0 for every other control).
class FrmMenus : public QWidget {
    Q_OBJECT
public:
    // What an entry does when chosen.
    enum class Click {
        Ninguno,          // nothing: PRespuesta stays
        Clave,            // stores its keyword
        ClaveYSalir,      // stores its keyword, then Salir
        SoloSalir,        // Salir; PRespuesta stays
        MarcaYClave,      // puts its own check mark on, then stores its keyword
        Etiqueta,         // array element: stores the element's tag
        TituloYSalir,     // array element: stores its caption trimmed, then Salir
    };

    // Loads the window: every menu at its design state, PRespuesta "", the
    // styling pass. The program uses the shared instance; tests make their own.
    explicit FrmMenus(QWidget* padre = nullptr);
    ~FrmMenus() override;

    // The shared instance, loaded on first reference and kept to the end.
    static FrmMenus& Compartido();

    // Keyword stored by the last entry that stored one.
    QString PRespuesta;

    // Hides the window (it is never shown, so nothing changes on screen).
    void Salir();

    // Control names of the top-level menus, in the window's order.
    QStringList Menus() const { return menus_; }
    // A top-level menu or a sub-menu by control name; nullptr when none.
    QMenu* Menu(const QString& nombre) const;
    // A control by name and, for an array element, index; nullptr when none.
    QAction* Control(const QString& nombre, int indice = 0) const;

    // Loads a further element of a control array after its last one, with its
    // own caption and tag; nullptr when the name is no array or the index is
    // already loaded.
    QAction* CargarElemento(const QString& nombre, int indice, const QString& titulo, const QString& etiqueta);

    // Tag text of a control (empty at design).
    static QString Etiqueta(const QAction* control);
    static void EstablecerEtiqueta(QAction* control, const QString& etiqueta);
    // Turns the check mark of an entry on or off.
    static void EstablecerMarca(QAction* control, bool marcado);
    static Click ClickDe(const QAction* control);
    static bool EsArreglo(const QAction* control);

private:
    void Construir();
    void AlElegir(QAction* control);

    QStringList menus_;
    QHash<QString, QMenu*> submenus_;           // top-level menus and sub-menus by name
    QMultiHash<QString, QAction*> controles_;   // every control by name
};
