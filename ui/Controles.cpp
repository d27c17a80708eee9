/*
 * Builds labels and push buttons at a fixed geometry, each owned by the parent widget passed in;
 * the highlighted label is the plain one with styling added.
 */
#include "Controles.h"

#include <QLabel>
#include <QPushButton>

namespace Controles {

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& r) {
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(r);
    return l;
}

QLabel* EtiquetaResaltada(QWidget* padre, const char* nombre, const QString& texto, const char* fondo, const QRect& r) {
    QLabel* l = Etiqueta(padre, nombre, texto, r);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; background-color: %1; }").arg(QLatin1String(fondo)));
    return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QRect& r) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(r);
    // QPushButton turns autoDefault on by itself inside a QDialog, where Enter could then press
    // it, so both flags are cleared.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace Controles
