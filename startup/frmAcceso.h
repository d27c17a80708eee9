#pragma once
#include <QDialog>

#include "ControlAcceso.h"
#include "ModInicio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Control de Acceso": the modal sign-on dialog of the start-up sequence,
// without border or title bar. The logic lives in ControlAcceso; the window
// moves texts between its controls and it.
class frmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit frmAcceso(QWidget* padre = nullptr);

    ControlAcceso& Logica() { return m_logica; }
    bool Aceptar() const { return m_logica.Aceptar; }

    // The load: centred, the registered connections listed, hints, styling.
    // Runs once; the first show runs it when the caller has not.
    void Cargar();

    // One sign-on attempt: the boxes take the request, the first platform is
    // chosen, the dialog runs modally and hands back what was typed.
    RespuestaAcceso Mostrar(const PedidoAcceso& pedido);

    // The commands, as the buttons run them.
    void ComandoConectar();
    void ComandoCancelar();
    void ComandoRegistrar();
    void ComandoAccesoDirecto();

    void reject() override { ComandoCancelar(); }

    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QLineEdit* TxtPuerto = nullptr;
    QComboBox* CboPlataformaDB = nullptr;
    QListWidget* lstBases = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;
    QLabel* Label8 = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void haciaLogica();
    void desdeLogica();
    void listaDesdeLogica();
    void cambioTexto(ControlAcceso::Caja caja);
    void elegirBase(QListWidgetItem* item);
    QLineEdit* caja(ControlAcceso::Caja caja) const;

    ControlAcceso m_logica;
    bool m_cargado = false;
};
