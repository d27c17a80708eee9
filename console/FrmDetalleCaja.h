#pragma once
#include <QDialog>
#include <memory>

#include "ConsolaCierre.h"

class QLabel;
class QStatusBar;

// The closing console. For now it holds what the start-up window relies on:
// it opens on the main connection as it finds it, sets VerTodasCajas at its
// load, and its unload saves the window's state.
class FrmDetalleCaja : public QDialog {
    Q_OBJECT
public:
    explicit FrmDetalleCaja(QWidget* padre = nullptr);

    // True when the setting "VERTODASCAJAS_" + the signed-on user reads "SI":
    // the start-up window comes back when the console closes.
    bool VerTodasCajas = false;

    // The load; the first show runs it when the caller has not.
    void Cargar();

    // The unload: the window's state is saved as it closes.
    void done(int resultado) override;

    QLabel* LblBase = nullptr;
    QStatusBar* sbStatusBar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void leerVerTodasCajas();
    bool m_cargado = false;
};

// The console as the start-up window runs it (its console factory).
std::unique_ptr<IConsolaCierre> CrearConsolaDetalleCaja();
