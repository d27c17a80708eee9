#pragma once
#include <QDialog>
#include <functional>
#include <optional>

#include "DatosTarjetaCierre.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class FrmModificaAsientos;

// "Datos Tarjeta": the card review over DatosTarjetaCierre, opened modally
// by the console's "Control Tarjetas".
class FrmDatosTarjetaCierre : public QDialog {
    Q_OBJECT
public:
    explicit FrmDatosTarjetaCierre(QWidget* padre = nullptr);

    DatosTarjetaCierre& Datos() { return m_datos; }
    // The load: the console's operating date and cash box. False when a
    // read failed (said).
    bool Cargar(const QString& fecha, const QString& caja);

    // "&Corregir cobranza" on a detail row: the entry editor in internal
    // mode on that collection, then both grids read again as "Mostrar
    // Efectivo" asks (with cash lines while it is ticked). Refused,
    // before anything else, when `PermiteCorregir` answers false (it tells
    // the user why).
    void Corregir(int fila);
    std::function<bool()> PermiteCorregir;
    // Handed to the editor (ModificaAsientos::ControlAlGrabar): the check
    // its saves make where they write.
    std::function<std::optional<QString>()> ControlAlGrabar;
    // Tests look at the editor instead of showing it; nullptr restores exec.
    using MostrarEditor = std::function<void(FrmModificaAsientos&)>;
    static void EstablecerMostrarEditor(MostrarEditor mostrar);
    // Tests look at the review instead of showing it; nullptr restores exec.
    using MostrarRevision = std::function<void(FrmDatosTarjetaCierre&)>;
    static void EstablecerMostrarRevision(MostrarRevision mostrar);

    QTableWidget* MSFlexGrid2 = nullptr;  // detail
    QTableWidget* MSFlexGrid3 = nullptr;  // totals
    QLineEdit* TxtBuscar = nullptr;
    QCheckBox* ChkEfectivo = nullptr;
    QPushButton* CmdModificar = nullptr;

private:
    void llenar();
    // Both grids read again as "Mostrar Efectivo" asks; grids that could not
    // be read stay as they were, and the answer says so.
    bool releer();
    void buscar();
    void anchoTotales();
    DatosTarjetaCierre m_datos;
};

// The console's "Control Tarjetas": the review on its operating date and
// cash box, modal; returns when it is closed. `permiteCorregir` guards the
// correction (none: always allowed), and `controlAlGrabar` each of its
// saves. The load is one command: a held database is waited for once, and
// a review that could not be read is not shown.
void MostrarDatosTarjeta(QWidget* padre, const QString& fecha, const QString& caja,
                         std::function<bool()> permiteCorregir = {},
                         std::function<std::optional<QString>()> controlAlGrabar = {});
