/*
 * Saves what a window's controls show as rows of TA_CONFIG_FORM and puts those values back later.
 * Both directions build the same Clave and walk the controls with controlesDe, so a stored row is
 * matched by type, name, data field and property, not by its place in the list. A save is first
 * composed as SQL text by SentenciasUltimosValores and then run as one batch; a restore reads the
 * whole set into a hash before it touches a widget. The data field travels in campoActual, which
 * outlives each control: the window's own rows carry the last value it took.
 */
#include "ModValoresFormulario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QTreeWidget>

#include "EstadoEjecucion.h"
#include "ModFormato.h"
#include "TiposControl.h"
#include "Twips.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

// SQL Server takes at most 1000 rows in one VALUES list, so this must stay below that; 1203 rows
// give inserts of 500, 500 and 203.
constexpr int kFilasPorSentencia = 500;
// Floor for both width and height on restoring, so that a tiny saved size can't leave a window too
// small to use.
constexpr int kMinimoVentana = 3500;  // twips

// Form and user pass through here at the same widths on saving and on reading; changing a width on
// one side only would stop stored sets from being found.
QString limite(const QString& texto, int ancho) { return clsFunciones::AlinearIzquierda(texto, ancho); }

struct Clave {
    QString formulario;
    QString usuario;
};

// The window must not be null, as its name is read at once. "frmVentas" with the extra key "@1"
// gives the form "frmVentas@1" and an empty user, so whoever is signed on reaches the same rows;
// without an "@" the user is Estado().gUsuario.
Clave claveDe(QWidget* ventana, const QString& otros) {
    Clave c;
    c.formulario = limite(ventana->objectName() + otros, 100);
    c.usuario = limite(otros.contains(QLatin1Char('@')) ? QString() : Estado().gUsuario, 50);
    return c;
}

// The controls of the window in the order of its control collection:
// children in creation order, inside frames and containers, not inside a
// control's own parts nor a composite control.
void controlesDe(QWidget* w, QList<QWidget*>& salida) {
    // Depth first: a container goes into the list before its contents. Dialogs parented to the
    // window are skipped, since they are windows with values of their own.
    for (QObject* o : w->children()) {
        auto* hijo = qobject_cast<QWidget*>(o);
        if (!hijo || hijo->isWindow()) continue;
        // Tested before the widget is added, so that neither the composite nor the edit boxes
        // inside it reach the list.
        if (hijo->property(kControlCompuesto).toBool()) continue;
        salida << hijo;
        if (VisitarHijosDe(hijo)) controlesDe(hijo, salida);
    }
}

// An unset dynamic property comes back as an invalid QVariant, which tells a lone control from
// element 0 of an array; toInt() gives 0 for both.
bool esArreglo(const QWidget* w) { return w->property("Index").isValid(); }
QString campoDatos(const QWidget* w) { return w->property("DataField").toString(); }

// Any echo mode but Normal counts, hidden input included. Multi-line editors have no echo mode and
// answer false.
bool esClave(const QWidget* caja) {
    auto* l = qobject_cast<const QLineEdit*>(caja);
    return l && l->echoMode() != QLineEdit::Normal;
}

// The three editors share no base class with a text accessor, hence the casts. Another kind of
// widget gives an empty string here and is left alone by ponerTexto.
QString textoDe(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return {};
}
void ponerTexto(QWidget* w, const QString& texto) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(texto);
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setPlainText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(texto);
}

// The text box "Txtfields" (0) holding a code or an account is typed anew
// each time.
bool esCodigoExcluido(const QWidget* w) {
    if (w->objectName().compare(QLatin1String("Txtfields"), Qt::CaseInsensitive) != 0) return false;
    // The esArreglo test is needed beside the comparison with 0, because a box without an Index
    // also converts to 0 and would be taken for the first of the array.
    if (w->property("Index").toInt() != 0 || !esArreglo(w)) return false;
    const QString campo = campoDatos(w);
    return clsFunciones::EstaEnLista(campo, {QStringLiteral("Codigo"), QStringLiteral("Cuenta")}) ||
           campo.startsWith(QLatin1String("ID"), Qt::CaseInsensitive);
}

// A BorderStyle property that is present and not negative decides alone; without one, the border
// counts as fixed when minimum and maximum size are equal, which is what setFixedSize leaves
// behind.
bool bordeFijo(const QWidget* ventana) {
    const int borde = ventana->property("BorderStyle").isValid() ? ventana->property("BorderStyle").toInt() : -1;
    if (borde == 1 || borde == 3 || borde == 4) return true;
    return borde < 0 && ventana->minimumSize() == ventana->maximumSize();
}

}  // namespace

// Runs nothing: the connection serves to turn values into literals. The delete comes first in the
// list and has to stay there, or it would wipe the rows just inserted. A null window gives an
// empty list, which the caller takes as nothing to do.
QStringList SentenciasUltimosValores(const clsConexionBD& cn, QWidget* ventana, const QString& otros,
                                     const QString& nombreObjeto, bool grabarListas) {
    QStringList sentencias;
    if (!ventana) return sentencias;
    const Clave clave = claveDe(ventana, otros);
    QString borrar = QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = ") + cn.FormatoSQL(clave.formulario) +
                     QStringLiteral(" AND USUARIO= ") + cn.FormatoSQL(clave.usuario);
    // Narrows the delete to one control, so that saving a single list's columns leaves the rest of
    // the window's set in the table.
    if (!nombreObjeto.isEmpty()) borrar += QStringLiteral(" and Nombre = ") + cn.FormatoSQL(nombreObjeto);
    sentencias << borrar;

    QStringList pendientes;
    // Turns the rows gathered so far into one INSERT and empties the group. With no rows it adds
    // nothing, since an INSERT with an empty VALUES list is a syntax error.
    auto escribir = [&] {
        if (pendientes.isEmpty()) return;
        sentencias << QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,"
                                     "VALOR) VALUES ") +
                          pendientes.join(QLatin1Char(','));
        pendientes.clear();
    };
    // Captured by reference and read at the moment fila runs, so each case below must set it
    // before its first call to fila.
    QString campoActual;
    auto fila = [&](const QString& tipo, const QString& nombre, const QString& propiedad, const QString& valor) {
        // With a control name given, a row passes if either its type or its name matches, ignoring
        // case. The whole window is still walked; the filter drops rows here, not controls.
        if (!nombreObjeto.isEmpty() && tipo.compare(nombreObjeto, Qt::CaseInsensitive) != 0 &&
            nombre.compare(nombreObjeto, Qt::CaseInsensitive) != 0)
            return;
        // Values are matched to columns by position, so this order has to follow the column list
        // in escribir.
        pendientes << QLatin1Char('(') + cn.FormatoSQL(clave.formulario) + QLatin1Char(',') +
                          cn.FormatoSQL(clave.usuario) + QLatin1Char(',') + cn.FormatoSQL(limite(tipo, 50)) +
                          QLatin1Char(',') + cn.FormatoSQL(limite(nombre, 50)) + QLatin1Char(',') +
                          cn.FormatoSQL(limite(propiedad, 50)) + QLatin1Char(',') +
                          cn.FormatoSQL(limite(campoActual, 50)) + QLatin1Char(',') + cn.FormatoSQL(valor) +
                          QLatin1Char(')');
        if (pendientes.size() >= kFilasPorSentencia) escribir();
    };

    QList<QWidget*> controles;
    controlesDe(ventana, controles);
    for (QWidget* w : controles) {
        const TipoControl tipo = TipoDeControl(w);
        const QString nombreTipo = NombreTipo(tipo);
        const QString nombre = w->objectName();
        switch (tipo) {
        case TipoControl::TextBox:
            // Set before the skip below, so that a password or code box still moves campoActual
            // on, as it does in the restore.
            campoActual = campoDatos(w);
            if (esClave(w) || esCodigoExcluido(w)) break;
            fila(nombreTipo, nombre, QStringLiteral("Text"), textoDe(w));
            break;
        case TipoControl::CheckBox: {
            auto* c = qobject_cast<QCheckBox*>(w);
            // Elements of a control array share one object name; the Index in the data field
            // column is what keeps their rows apart.
            campoActual = esArreglo(w) ? w->property("Index").toString() : campoDatos(w);
            // Qt numbers the states 0 unchecked, 1 partial, 2 checked, while the table holds 0
            // unchecked, 1 checked, 2 partial; so 2 is stored as 1 and 1 as 2. The restore swaps
            // them back.
            if (c) fila(nombreTipo, nombre, QStringLiteral("Value"), QString::number(int(c->checkState()) == 2 ? 1 : int(c->checkState()) == 1 ? 2 : 0));
            break;
        }
        case TipoControl::OptionButton: {
            auto* o = qobject_cast<QRadioButton*>(w);
            // An option button outside an array uses its own name as data field, and the restore
            // must build the same key.
            campoActual = esArreglo(w) ? w->property("Index").toString() : nombre;
            if (o) fila(nombreTipo, nombre, QStringLiteral("Value"), o->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        }
        case TipoControl::ComboBox: {
            auto* c = qobject_cast<QComboBox*>(w);
            campoActual = campoDatos(w);
            if (c) fila(nombreTipo, nombre, QStringLiteral("ListIndex"), QString::number(c->currentIndex()));
            break;
        }
        case TipoControl::ListBox: {
            auto* l = qobject_cast<QListWidget*>(w);
            if (!grabarListas || !l) break;
            campoActual = campoDatos(w);
            // Two rows per item, text and then selection: three items give six rows. They differ
            // in no key column from one item to the next, so the order of insertion is what pairs
            // them.
            for (int i = 0; i < l->count(); ++i) {
                fila(nombreTipo, nombre, QStringLiteral("List"), l->item(i)->text());
                fila(nombreTipo, nombre, QStringLiteral("Selected"),
                     l->item(i)->isSelected() ? QStringLiteral("True") : QStringLiteral("False"));
            }
            break;
        }
        case TipoControl::ListView: {
            auto* t = qobject_cast<QTreeWidget*>(w);
            if (!t) break;
            const int columnas = t->columnCount();
            for (int c = 0; c < columnas; ++c) {
                // The heading stands in for the data field, so a width follows its column even if
                // the columns are later set up in another order.
                campoActual = t->headerItem()->text(c);
                fila(nombreTipo, nombre, QStringLiteral("ColWidth"), QString::number(twips::DesdePixeles(t->columnWidth(c))));
            }
            for (int c = 0; c < columnas; ++c) {
                campoActual = t->headerItem()->text(c);
                // The loop runs over logical columns; visualIndex gives the place where the column
                // is shown after the user has dragged it.
                fila(nombreTipo, nombre, QStringLiteral("ColPosition"), QString::number(t->header()->visualIndex(c)));
            }
            break;
        }
        default: break;
        }
    }
    // Position and size belong to the plain set alone. Type and name are both the window's name,
    // so a save limited to one control drops these rows in fila.
    if (otros.isEmpty()) {
        const QString n = ventana->objectName();
        const QRect g = ventana->geometry();
        fila(n, n, QStringLiteral("Top"), QString::number(twips::DesdePixeles(g.y())));
        fila(n, n, QStringLiteral("Left"), QString::number(twips::DesdePixeles(g.x())));
        fila(n, n, QStringLiteral("Width"), QString::number(twips::DesdePixeles(g.width())));
        fila(n, n, QStringLiteral("Height"), QString::number(twips::DesdePixeles(g.height())));
    }
    // Sends out the last group, which seldom reaches 500 rows; without this call a small window
    // would save nothing but the delete.
    escribir();
    return sentencias;
}

void GrabaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros, const QString& NombreObjeto,
                           bool GrabarListas) {
    clsConexionBD& cn = gConexion();
    const QStringList sentencias = SentenciasUltimosValores(cn, Formulario, OtrosParametros, NombreObjeto, GrabarListas);
    if (sentencias.isEmpty()) return;
    // The delete and the inserts go in one batch, which runs as one
    // transaction: a failed insert leaves the earlier set in place.
    cn.EjecutarSQL(sentencias.join(QStringLiteral(";\r\n")));
}

void RecuperaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros, const QString& OnlyObjectName) {
    if (!Formulario) return;
    clsConexionBD& cn = gConexion();
    const Clave clave = claveDe(Formulario, OtrosParametros);
    // A list per key, since several rows may share one; ORDER BY ID keeps them in the order of the
    // ID column.
    QHash<QString, QStringList> valores;
    // Stored texts may carry fill blanks and another case than the live widget, so both sides are
    // trimmed and put in upper case: "cboZona  " and "CBOZONA" meet in one key.
    auto claveFila = [](const QString& tipo, const QString& nombre, const QString& campo, const QString& propiedad) {
        return tipo.trimmed().toUpper() + QLatin1Char('|') + nombre.trimmed().toUpper() + QLatin1Char('|') +
               campo.trimmed().toUpper() + QLatin1Char('|') + propiedad.trimmed().toUpper();
    };
    clsRecordset rs;
    // If the query fails the hash stays empty: no control is changed, and the window is only
    // checked against the screen further down.
    if (cn.AbrirRecordset(QStringLiteral("SELECT TIPOOBJETO, NOMBRE, DATAFIELD, PROPIEDAD, VALOR FROM TA_CONFIG_FORM "
                                         "with(nolock) WHERE FORMULARIO = ") +
                              cn.FormatoSQL(clave.formulario) + QStringLiteral(" AND USUARIO = ") +
                              cn.FormatoSQL(clave.usuario) + QStringLiteral(" ORDER BY ID"),
                          rs)) {
        for (; !rs.Eof(); rs.MoveNext())
            valores[claveFila(clsFunciones::NoNulo(rs.Campo(0)), clsFunciones::NoNulo(rs.Campo(1)),
                              clsFunciones::NoNulo(rs.Campo(2)), clsFunciones::NoNulo(rs.Campo(3)))]
                << clsFunciones::NoNulo(rs.Campo(4));
    }
    QString campoActual;
    // An empty optional means "leave the control as it is": either the name filter excludes it or
    // nothing was stored. A stored empty text is different, and does clear a text box.
    auto buscar = [&](const QWidget* w, const QString& tipo, const QString& propiedad, QStringList* todos = nullptr) {
        if (!OnlyObjectName.isEmpty() && w->objectName().compare(OnlyObjectName, Qt::CaseInsensitive) != 0)
            return std::optional<QString>();
        const auto it = valores.constFind(claveFila(tipo, w->objectName(), campoActual, propiedad));
        if (it == valores.constEnd() || it->isEmpty()) return std::optional<QString>();
        if (todos) *todos = *it;
        return std::optional<QString>(it->first());
    };

    QList<QWidget*> controles;
    controlesDe(Formulario, controles);
    for (QWidget* w : controles) {
        const TipoControl tipo = TipoDeControl(w);
        const QString nombreTipo = NombreTipo(tipo);
        switch (tipo) {
        case TipoControl::TextBox:
            campoActual = campoDatos(w);
            if (esClave(w)) break;
            if (const auto v = buscar(w, nombreTipo, QStringLiteral("Text"))) ponerTexto(w, v->trimmed());
            break;
        case TipoControl::CheckBox:
            campoActual = esArreglo(w) ? w->property("Index").toString() : campoDatos(w);
            if (const auto v = buscar(w, nombreTipo, QStringLiteral("Value")); v && qobject_cast<QCheckBox*>(w)) {
                const int valor = int(clsFunciones::TextoAEntero(*v));
                qobject_cast<QCheckBox*>(w)->setCheckState(valor == 1 ? Qt::Checked : valor == 2 ? Qt::PartiallyChecked
                                                                                                   : Qt::Unchecked);
            }
            break;
        case TipoControl::OptionButton:
            campoActual = esArreglo(w) ? w->property("Index").toString() : w->objectName();
            if (const auto v = buscar(w, nombreTipo, QStringLiteral("Value")); v && qobject_cast<QRadioButton*>(w)) {
                qobject_cast<QRadioButton*>(w)->setChecked(TextoABooleano(v->trimmed(), false));
            }
            break;
        case TipoControl::ComboBox: {
            campoActual = campoDatos(w);
            auto* c = qobject_cast<QComboBox*>(w);
            if (!c || w->objectName().compare(QLatin1String("CboPlantilla"), Qt::CaseInsensitive) == 0) break;
            if (const auto v = buscar(w, nombreTipo, QStringLiteral("ListIndex"))) {
                const int indice = clsFunciones::TextoAEntero(*v);
                // The list may have changed since the save: index 7 in a combo that now has 5
                // items is ignored. Saved values of 0 and -1 also leave the current choice alone.
                if (indice > 0 && indice < c->count()) c->setCurrentIndex(indice);
            }
            break;
        }
        case TipoControl::ListView: {
            // Each column's width is found under its own heading, as saved;
            // the last heading stays the current data field, as when saving,
            // so the window's own rows are found after a list view too.
            auto* t = qobject_cast<QTreeWidget*>(w);
            if (!t) break;
            for (int col = 0; col < t->columnCount(); ++col) {
                campoActual = t->headerItem()->text(col);
                if (const auto v = buscar(w, nombreTipo, QStringLiteral("ColWidth")))
                    t->setColumnWidth(col, twips::APixeles(clsFunciones::TextoAEntero(*v)));
            }
            break;
        }
        default: break;
        }
    }
    if (!OtrosParametros.isEmpty()) return;
    const QString n = Formulario->objectName();
    // Looks in the hash directly, without the control name filter of buscar. A missing row or a
    // text that isn't a number gives nullopt, and the window keeps its present value for that
    // side; a fraction is cut off.
    auto propio = [&](const char* propiedad) -> std::optional<int> {
        const auto it = valores.constFind(claveFila(n, n, campoActual, QLatin1String(propiedad)));
        if (it == valores.constEnd() || it->isEmpty()) return std::nullopt;
        bool ok = false;
        const double v = clsFunciones::TextoADoble(it->first(), &ok);
        if (!ok) return std::nullopt;
        return int(v);
    };
    int arriba = twips::DesdePixeles(Formulario->y()), izquierda = twips::DesdePixeles(Formulario->x());
    int ancho = twips::DesdePixeles(Formulario->width()), alto = twips::DesdePixeles(Formulario->height());
    if (const auto v = propio("Top")) arriba = *v;
    if (const auto v = propio("Left")) izquierda = *v;
    // A window with a fixed border keeps the size it was built with, whatever the set says; only
    // its position is taken over.
    if (!bordeFijo(Formulario)) {
        if (const auto v = propio("Width")) ancho = *v;
        if (const auto v = propio("Height")) alto = *v;
    }
    // Kept on the screen, in twips.
    const QScreen* pantalla = Formulario->screen() ? Formulario->screen() : QGuiApplication::primaryScreen();
    const QSize tamano = pantalla ? pantalla->geometry().size() : QSize(1024, 768);
    const int anchoPantalla = twips::DesdePixeles(tamano.width()), altoPantalla = twips::DesdePixeles(tamano.height());
    // Only the top left corner is tested. On a screen 15000 twips wide, a left of 15200, saved
    // perhaps on a larger monitor, becomes 0, while 14900 stays.
    if (izquierda < 0 || izquierda > anchoPantalla) izquierda = 0;
    if (arriba < 0 || arriba > altoPantalla) arriba = 0;
    if (ancho > anchoPantalla) ancho = anchoPantalla;
    // Comes after the cut to the screen width, so the floor wins if the two disagree; a saved
    // width of 2000 becomes 3500.
    if (ancho < kMinimoVentana) ancho = kMinimoVentana;
    if (alto < kMinimoVentana) alto = kMinimoVentana;
    Formulario->move(twips::APixeles(izquierda), twips::APixeles(arriba));
    // A window whose minimum and maximum are equal would hold resize to that size; setFixedSize
    // moves both limits along and keeps it fixed.
    if (bordeFijo(Formulario)) Formulario->setFixedSize(twips::APixeles(ancho), twips::APixeles(alto));
    else Formulario->resize(twips::APixeles(ancho), twips::APixeles(alto));
}
