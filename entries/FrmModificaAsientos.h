#pragma once
#include <QDialog>
#include <QList>

#include "ModificaAsientos.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class UtilVur;

// "Modificación de Imputación de Asientos": the filter boxes, the entry grid
// and the balance label over ModificaAsientos, which holds every rule.
class FrmModificaAsientos : public QDialog {
    Q_OBJECT
public:
    explicit FrmModificaAsientos(QWidget* padre = nullptr);
    ~FrmModificaAsientos() override;

    ModificaAsientos& Logica() { return m_logica; }

    // The window's load (styling, status bar, toolbar, start parameter).
    // The opener sets Logica().gLlamadoInterno first.
    void Cargar();

    // "&Ejecutar >>>"; false when the lines could not be read (said).
    bool CmdEjecutar_Click() { return m_logica.CmdEjecutar(); }

    QGroupBox* Frame1 = nullptr;
    QGroupBox* FrmReemplazo = nullptr;
    QList<QLineEdit*> TxtFields;
    QTableView* MSFlexGrid1 = nullptr;
    QLineEdit* TxtEdit = nullptr;  // the cell editor, over an editable cell only
    QLabel* LblSuma = nullptr;
    QLabel* Picture1 = nullptr;
    QCheckBox* ChkDatosCabecera = nullptr;
    QPushButton* CmdEjecutar = nullptr;
    QPushButton* CmdReemplazar = nullptr;
    UtilVur* UtilVur1 = nullptr;
    QStatusBar* sbStatusBar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;  // Esc is the toolbar's CANCELAR, never a close

private:
    void construir();
    void mostrarSuma();
    void ajustarColumnas();
    // Opens the cell editor on the current cell: a code up to 32 keeps the
    // cell's text, any other character replaces it.
    void abrirEditor(int codigo);
    // An end key in the cell editor (Enter, Tab, Up, Down): check, save, move on.
    void terminarEditor(int tecla = Qt::Key_Return);
    int filaActual() const;
    int columnaActual() const;

    ModificaAsientos m_logica;
    bool m_cerrando = false;
};
