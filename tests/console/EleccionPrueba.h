#pragma once
// "Seleccionar comprobantes" as a cashier works it, for the tests that
// close over a choice.
#include <QGroupBox>
#include <QStringList>
#include <QTreeWidget>

#include "SeleccionComprobantes.h"
#include "VistaComprobantesIncluidos.h"

namespace prueba {

// The frame with every candidate ticked but `fuera` ("TC-number"), then
// "Aceptar": the ticked keys.
inline QStringList ElegirTodosMenos(SeleccionComprobantes& seleccion, const QString& fuera) {
    QGroupBox marco;
    QTreeWidget cierres;
    VistaComprobantesIncluidos vista(&marco, &cierres, seleccion);
    vista.Mostrar();
    vista.MarcarTodos(true);
    QStringList claves;
    for (int i = 0; i < vista.lstCptesAfectados->topLevelItemCount(); ++i) {
        QTreeWidgetItem* fila = vista.lstCptesAfectados->topLevelItem(i);
        const QString clave = fila->text(0).trimmed() + QLatin1Char('-') + fila->text(1).trimmed();
        if (clave == fuera) fila->setCheckState(0, Qt::Unchecked);
        if (fila->checkState(0) == Qt::Checked) claves << clave;
    }
    vista.Aceptar();
    return claves;
}

}  // namespace prueba
