#pragma once
#include <QList>
#include <QString>

#include "OpcionesDetalle.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The display options panel of the console: its seventeen boxes (a stored 2
// shows grayed, a click only ticks or clears), "Guardar" and its state label, built inside the panel
// frame. A box's state goes straight into the options the report reads; the
// logic is OpcionesDetalle's.
class PanelOpciones {
public:
    PanelOpciones(QGroupBox* marco, OpcionesInforme& destino);

    QCheckBox* Casilla(const QString& nombre) const;
    const QList<QCheckBox*>& Casillas() const { return m_casillas; }
    QPushButton* cmdGuardarConfigCajero = nullptr;
    QLabel* lblEstadoGuardar = nullptr;

    OpcionesDetalle Logica;

    // The boxes show the options.
    void Mostrar(const OpcionesInforme& opciones);
    // "Guardar": the boxes' states are stored; the label says so only when
    // every key was.
    void Guardar();

private:
    OpcionesInforme& m_destino;
    QList<QCheckBox*> m_casillas;
};
