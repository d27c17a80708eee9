#pragma once
#include <QString>

// The progress of a report run as the console shows it: a frame with a step
// title and a detail line, and the cancel request of its "Cancelar proceso"
// button. The report runs on the window's one thread; at every step it lets
// pending window events run (so the button can be pressed meanwhile) and
// then tests the flag. This class is the whole contract: the console's frame
// (MarcoProgreso) shows it, tests drive it without a window.
class ProgresoInforme {
public:
    virtual ~ProgresoInforme() = default;

    // The frame is shown when a run starts and hidden when it ends, is
    // cancelled or abandoned.
    virtual void Mostrar() {}
    virtual void Ocultar() {}
    // The two lines of the frame.
    virtual void MostrarTextos(const QString& titulo, const QString& detalle) {
        Q_UNUSED(titulo);
        Q_UNUSED(detalle);
    }
    // Lets pending window events run. Nothing to do without a window.
    virtual void ProcesarEventos() {}

    // "Cancelar proceso": the running report stops at its next step.
    void Cancelar() { m_cancelado = true; }
    // Every run starts by clearing the request.
    void Limpiar() { m_cancelado = false; }
    bool Cancelado() const { return m_cancelado; }

    // One step of the run: events run, the lines show the title and the
    // detail, and the answer is false when a cancel was requested.
    bool Paso(const QString& titulo, const QString& detalle) {
        ProcesarEventos();
        MostrarTextos(titulo, detalle);
        return !m_cancelado;
    }

private:
    bool m_cancelado = false;
};
