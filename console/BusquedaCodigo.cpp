#include "BusquedaCodigo.h"

#include <QLineEdit>
#include <QVariant>

#include "clsFunciones.h"

BusquedaCodigo::BusquedaCodigo(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("BusquedaCodigo1"));
    hide();
}

void ActivaBusquedaCodigo(BusquedaCodigo* control, QLineEdit* anfitrion, int tecla, const QString& texto) {
    Q_UNUSED(texto);
    if (!control || !anfitrion) return;
    if (anfitrion->property("Tag").toString().compare(QLatin1String("fecha"), Qt::CaseInsensitive) != 0) return;
    // A pop-up on every digit would get in the way of typing the date: the
    // picker opens only when asked for with F5.
    if (tecla != Qt::Key_F5) return;
    QString fecha = anfitrion->text();
    if (!clsFunciones::SeleccionarFecha(fecha, anfitrion)) return;
    control->codigo = fecha;
    emit control->CodigoSeleccionado();
}
