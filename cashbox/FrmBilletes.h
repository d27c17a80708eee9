#pragma once
#include <QDialog>
#include <array>

#include "Billetes.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTreeWidget;

// "Apertura de Caja": the count of the notes and coins of the cash accounts
// for the closing of one box on one day, given when the window is made.
// Tab "Moneda" lists the cash accounts with their counted totals; tab
// "Cantidad" holds the grid of one account (denominations above, counts
// below). Enter moves to the next count, Tab as well; F2 accepts from
// anywhere in the window, Esc cancels. The logic lives in Billetes.
//
// Accept and cancel only hide it, so the counted total (ImporteBilletes)
// stays readable afterwards.
class FrmBilletes : public QDialog {
    Q_OBJECT
public:
    // The count of `caja` on `dia`: its rows and its total are stored for
    // them or not at all. A day another desk closed meanwhile is told once
    // and the window closes unaccepted (Logica().CajaCerrada() then says so).
    FrmBilletes(const QString& caja, const QDate& dia, QWidget* padre = nullptr);

    Billetes& Logica() { return m_logica; }

    // The current operating date; no window needed.
    static QDate UltimaFecha() { return Billetes::UltimaFecha(); }

    // The console's "Conteo Billetes": counting mode, shown modally on tab
    // "Moneda" (the showing opens the first account on the counting tab).
    // True when the user accepted; the counted total is then in
    // ImporteBilletes. After a cancel the total is the one of the last
    // accept and must not be stored as a new count. Its reads are one
    // command: when one fails the window is not shown (the reason said).
    bool ContarBilletes();

    double ImporteBilletes() const { return m_logica.ImporteBilletes; }
    bool Aceptar() const { return m_logica.Aceptar; }

    // Empties the counts and the total; the first call loads the window.
    void Inicializa();
    // The load; the first show or Inicializa runs it when the caller has not.
    // False when a read failed (Logica().LecturaFallida()).
    bool Cargar();

    // The window's commands, as the buttons and the keys run them.
    void AbrirCuenta();
    void GrabarYVolver();
    void ComandoAceptar();
    void ComandoCancelar();

    QTabWidget* SSTab1() const { return m_ssTab1; }
    QTreeWidget* ListView1() const { return m_listView1; }
    QLineEdit* TxtBilletes(int indice) const { return m_txtBilletes.at(size_t(indice)); }
    QLineEdit* TxtCantidad(int indice) const { return m_txtCantidad.at(size_t(indice)); }
    QLineEdit* TxtTotal() const { return m_txtTotal; }
    QLineEdit* TxtFields() const { return m_txtFecha; }
    QLabel* LblEfectivo() const { return m_lblEfectivo; }
    QLabel* LblUsuario() const { return m_lblUsuario; }
    QLabel* LblFechaHora() const { return m_lblFechaHora; }
    QPushButton* CmdAceptar() const { return m_cmdAceptar; }
    QPushButton* CmdCancelar() const { return m_cmdCancelar; }
    QPushButton* CmdSiguiente() const { return m_cmdSiguiente; }
    QPushButton* Command1() const { return m_command1; }

    void reject() override { ComandoCancelar(); }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construirSolapaMoneda(QWidget* pagina);
    void construirSolapaCantidad(QWidget* pagina);
    void construirFilaOculta();
    // The row captions as wide as their font needs, the slots after them.
    void ubicarRanuras();
    // The logic's texts into the controls, without raising their handlers.
    void mostrarLogica();
    void enfocarPrimeraCantidad();
    // What the last opening of an account could not read, said.
    void decirFalla();
    void siguienteCantidad(int indice);
    // The count box of that slot, its text selected for typing over.
    void enfocarCantidad(int indice);
    // The count box the last store refused, when it is on screen; false
    // when there is none.
    bool enfocarRechazada();

    Billetes m_logica;
    bool m_cargado = false;
    bool m_refrescando = false;
    bool m_leidoParaMostrar = false;  // the next showing reads nothing again

    QTabWidget* m_ssTab1 = nullptr;
    QTreeWidget* m_listView1 = nullptr;
    QPushButton* m_cmdSiguiente = nullptr;
    QGroupBox* m_frmBillete = nullptr;
    QLabel* m_lblEfectivo = nullptr;
    QLabel* m_lblDenominacion = nullptr;
    QLabel* m_lblCantidad = nullptr;
    std::array<QLineEdit*, Billetes::kRanuras> m_txtBilletes{};
    std::array<QLineEdit*, Billetes::kRanuras> m_txtCantidad{};
    QLineEdit* m_txtTotal = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_cmdAceptar = nullptr;
    QPushButton* m_cmdCancelar = nullptr;
    QLabel* m_lblUsuario = nullptr;
    QLabel* m_lblFechaHora = nullptr;
    QStatusBar* m_sbStatusBar = nullptr;
    QLineEdit* m_txtFecha = nullptr;      // TxtFields(0)
    QLabel* m_label2 = nullptr;
    QPushButton* m_cmdSearch = nullptr;
    QGroupBox* m_frame1 = nullptr;
};
