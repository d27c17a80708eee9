#pragma once
#include <QDialog>

#include "FondoFijo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// "Cambio Inicial - Fondo Fijo": the float of one cash box and operating
// date. The caller sets Caja and FhOper and shows it modally; F2 accepts from
// anywhere in the window, Esc cancels. The logic lives in FondoFijo.
class FrmFondoFijo : public QDialog {
    Q_OBJECT
public:
    explicit FrmFondoFijo(QWidget* padre = nullptr);

    FondoFijo& Logica() { return m_logica; }
    void setCaja(const QString& caja) { m_logica.Caja = caja; }
    void setFhOper(const QString& fecha) { m_logica.FhOper = fecha; }
    bool Aceptar() const { return m_logica.Aceptar; }

    // The load; the first show runs it when the caller has not. False when
    // the float could not be read.
    bool Cargar();
    // The console's "Fondo Fijo": the load as one command (a held database
    // waited for once), then the window modally. False, the window not
    // shown and the reason said, when the load could not read.
    bool MostrarModal();

    // The window's commands, as the buttons and F2 / Esc run them.
    void ComandoAceptar();
    void ComandoCancelar();

    QLineEdit* TxtImporte() const { return m_txtImporte; }
    QPushButton* CmdAceptar() const { return m_cmdAceptar; }
    QPushButton* CmdCancelar() const { return m_cmdCancelar; }
    QLabel* LblUsuario() const { return m_lblUsuario; }
    QLabel* LblFechaHora() const { return m_lblFechaHora; }

    void reject() override { ComandoCancelar(); }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    FondoFijo m_logica;
    bool m_cargado = false;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_txtImporte = nullptr;
    QPushButton* m_cmdAceptar = nullptr;
    QPushButton* m_cmdCancelar = nullptr;
    QLabel* m_lblUsuario = nullptr;
    QLabel* m_lblFechaHora = nullptr;
    QStatusBar* m_sbStatusBar = nullptr;
};
