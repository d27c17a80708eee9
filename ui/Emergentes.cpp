/*
 * Pops up menus through a replaceable handler: Qt's modal menu by default, or a scripted one that
 * records what the menu would show and triggers a prepared choice. The handler is looked up at
 * each pop-up, so installing another takes effect from the next one.
 */
#include "Emergentes.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "TransaccionesAbiertas.h"

namespace {

// Not owned: an installed handler must outlive its use, until nullptr or another replaces it.
IEmergentes* g_emergentes = nullptr;

QString SinMarcaDeAcceso(QString texto) {
    // "&&" stands for one "&"; any other "&" only marks the access letter.
    texto.replace(QLatin1String("&&"), QChar(0xE000));
    // The private-use character holds the place of each literal ampersand meanwhile: "&Guardar &&
    // salir" becomes "Guardar & salir".
    texto.remove(QLatin1Char('&'));
    texto.replace(QChar(0xE000), QLatin1Char('&'));
    return texto;
}

// The entry of that name and index among what the menu shows, going into the
// sub-menus it shows.
QAction* EntradaMostrada(const QMenu* menu, const QString& nombre, int indice) {
    for (QAction* a : menu->actions()) {
        if (!a->isVisible()) continue;
        // An action without the "indice" property reads as 0, so plain entries match index 0. The
        // search goes depth first and the first match wins.
        if (a->objectName() == nombre && a->property("indice").toInt() == indice) return a;
        if (a->menu() && !a->isSeparator())
            if (QAction* dentro = EntradaMostrada(a->menu(), nombre, indice)) return dentro;
    }
    return nullptr;
}

}  // namespace

IEmergentes& Emergentes() {
    static EmergentesQt qt;
    return g_emergentes ? *g_emergentes : qt;
}

void EstablecerEmergentes(IEmergentes* emergentes) { g_emergentes = emergentes; }

void MostrarEmergente(QMenu* menu) {
    // A menu waits for a person: no transaction stays open meanwhile.
    DeshacerTransaccionesAbiertas();
    Emergentes().Emergente(menu, QCursor::pos());
}

void EmergentesQt::Emergente(QMenu* menu, const QPoint& posicion) { menu->exec(posicion); }

QStringList EntradasMostradas(const QMenu* menu) {
    QStringList entradas;
    for (const QAction* a : menu->actions()) {
        if (!a->isVisible()) continue;
        if (a->isSeparator()) {
            // Leading and repeated separators are dropped here and a trailing one after the loop:
            // line, A, line, line, B, line gives A, "-", B.
            if (!entradas.isEmpty() && entradas.last() != QLatin1String("-")) entradas.append(QStringLiteral("-"));
        } else {
            entradas.append(SinMarcaDeAcceso(a->text()));
        }
    }
    if (!entradas.isEmpty() && entradas.last() == QLatin1String("-")) entradas.removeLast();
    return entradas;
}

void EmergentesGuion::Emergente(QMenu* menu, const QPoint&) {
    mostrados.append({menu->objectName(), EntradasMostradas(menu)});
    if (elecciones.isEmpty()) return;
    // Taken off the list before triggering, so a menu popped up by the chosen action gets the next
    // choice.
    const Eleccion eleccion = elecciones.takeFirst();
    if (eleccion.nombre.isEmpty()) return;
    QAction* a = EntradaMostrada(menu, eleccion.nombre, eleccion.indice);
    if (!a || a->isSeparator() || a->menu() || !a->isEnabled()) {
        errores.append(QStringLiteral("%1(%2) no se puede elegir en %3")
                           .arg(eleccion.nombre)
                           .arg(eleccion.indice)
                           .arg(menu->objectName()));
        return;
    }
    a->trigger();
}
