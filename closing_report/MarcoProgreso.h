#pragma once
#include <QElapsedTimer>
#include <QFrame>

#include "ProgresoInforme.h"

class QLabel;
class QPushButton;

// The console's progress frame of the report run ("ESPERE POR FAVOR", the
// step title, the detail line and "Cancelar proceso"), hidden until a run
// shows it. The console places it over its browser.
class MarcoProgreso : public QFrame, public ProgresoInforme {
    Q_OBJECT
public:
    explicit MarcoProgreso(QWidget* padre = nullptr);

    void Mostrar() override;
    void Ocultar() override;
    void MostrarTextos(const QString& titulo, const QString& detalle) override;
    // Pending events run at most every few milliseconds: a report steps once
    // per row, and letting the event loop run at each of thousands of rows
    // would cost more than the rows themselves.
    void ProcesarEventos() override;

    QLabel* LblCartel1() const { return m_lbl1; }
    QLabel* LblCartel2() const { return m_lbl2; }
    QPushButton* CmdCancelaProceso() const { return m_cancelar; }

    static constexpr qint64 kIntervaloEventosMs = 25;

private:
    QLabel* m_lbl1;
    QLabel* m_lbl2;
    QPushButton* m_cancelar;
    QElapsedTimer m_desdeEventos;
};
