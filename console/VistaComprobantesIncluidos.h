#pragma once
#include <QObject>
#include <functional>

#include "RendicionCaja.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SeleccionComprobantes;

// The frame "Comprobantes incluidos" and the list "Cierres anteriores" of the
// console: thin views over the hand-over selection (SeleccionComprobantes)
// and the hand-over commands (RendicionCaja). The frame shows what the last
// report run or "Buscar" loaded; its ticks update the two lists as they
// change, and its "Aceptar" rebuilds both lists and the report.
class VistaComprobantesIncluidos : public QObject {
public:
    VistaComprobantesIncluidos(QGroupBox* marco, QTreeWidget* cierres, SeleccionComprobantes& seleccion);

    // "Buscar": reloads the candidate list with the typed text (the console
    // knows the range and box).
    std::function<void(const QString& buscar)> AlBuscar;
    // The frame's "Aceptar" after the lists were rebuilt: the console's Accept.
    std::function<void()> AlAceptar;
    // A double click on a past closing.
    std::function<void(const RendicionCaja::CierreAnterior&)> AlReimprimir;

    // Fills the list from the selection's candidates and shows the frame.
    void Mostrar();
    // Fills the list from the selection's candidates; the tick handler stays
    // out while it does.
    void Llenar();
    // Fills "Cierres anteriores".
    void LlenarCierres(const QList<RendicionCaja::CierreAnterior>& cierres);

    // "Marcar" / "Desmarcar".
    void MarcarTodos(bool marcar);
    void Aceptar();
    void Cancelar();
    void Buscar();
    // The double click on a row of "Cierres anteriores" (nothing without one).
    void Reimprimir(QTreeWidgetItem* fila);

    QLineEdit* txtBuscarCpte = nullptr;
    QPushButton* cmdBuscar = nullptr;
    QPushButton* cmdSelTodosAfectados = nullptr;
    QPushButton* cmdSelNingunoAfectados = nullptr;
    QTreeWidget* lstCptesAfectados = nullptr;
    QPushButton* cmdCerrarFrameComprobantesIncluidos = nullptr;
    QPushButton* cmdCerrar = nullptr;

private:
    void filaCambiada(QTreeWidgetItem* fila, int columna);

    QGroupBox* m_marco;
    QTreeWidget* m_cierres;
    SeleccionComprobantes& m_seleccion;
    bool m_llenando = false;
};
