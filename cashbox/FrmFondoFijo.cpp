/*
 * Builds the fixed-size modal dialog where the float of a cash box is typed, and passes it to the
 * FondoFijo member that holds the logic. MostrarModal loads the window inside a named database
 * command, ends that command and then runs the dialog; a window shown directly loads itself from
 * showEvent instead. Text travels both ways: accepting copies the box into the logic, and a load
 * or a save copies the logic's text back into the box. An event filter on the child widgets makes
 * F2 accept wherever the focus is.
 */
#include "FrmFondoFijo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "BarraEstado.h"
#include "BarraEstadoEjecucion.h"
#include "Controles.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "EstiloLiviano.h"
#include "Twips.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {
using Controles::Boton;
using Controles::EtiquetaResaltada;
using Controles::kCelesteClaro;
using Controles::kVerdeClaro;
using twips::Rect;
}  // namespace

FrmFondoFijo::FrmFondoFijo(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmFondoFijo"));
    setWindowTitle(QStringLiteral("Cambio Inicial - Fondo Fijo"));
    setFixedSize(twips::Tamano(7590, 2145));
    setModal(true);

    m_label2 = EtiquetaResaltada(this, "Label2", QStringLiteral("IMPORTE DE FONDO FIJO"), kVerdeClaro, Rect(240, 120, 4815, 255));

    m_txtImporte = new QLineEdit(this);
    m_txtImporte->setObjectName(QStringLiteral("TxtFields"));
    m_txtImporte->setProperty("Index", 0);
    // eventFilter reads this property back to tell CampoValida which field the typed text belongs
    // to.
    m_txtImporte->setProperty("DataField", QString::fromLatin1(FondoFijo::kCampoImporte));
    m_txtImporte->setAlignment(Qt::AlignCenter);
    m_txtImporte->setGeometry(Rect(1800, 600, 1695, 285));
    // Hidden until Cargar has a text for it, so no empty amount appears first.
    m_txtImporte->setVisible(false);

    // Enter belongs to the amount box (it checks the amount), not to a
    // default button.
    m_cmdAceptar = Boton(this, "CmdAceptar", QStringLiteral("[F2]   Aceptar"), Rect(5640, 120, 1425, 555));
    m_cmdCancelar = Boton(this, "CmdCancelar", QStringLiteral("[ESC] Cancelar"), Rect(5640, 720, 1425, 555));
    m_cmdCancelar->setToolTip(QStringLiteral("Cancelar"));
    connect(m_cmdAceptar, &QPushButton::clicked, this, &FrmFondoFijo::ComandoAceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &FrmFondoFijo::ComandoCancelar);

    m_lblUsuario = EtiquetaResaltada(this, "LblUsuario", QString(), kCelesteClaro, Rect(240, 1440, 4815, 255));
    m_lblFechaHora = EtiquetaResaltada(this, "LblFechaHora", QString(), kVerdeClaro, Rect(5160, 1440, 2415, 255));

    m_sbStatusBar = new QStatusBar(this);
    m_sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    m_sbStatusBar->setSizeGripEnabled(false);
    // The dialog has no layout, so the bar is placed by hand along the bottom edge, 255 twips
    // high.
    m_sbStatusBar->setGeometry(0, height() - twips::APixeles(255), width(), twips::APixeles(255));
    for (const char* panel : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "MENSAJE"}) {
        auto* l = new QLabel(m_sbStatusBar);
        l->setObjectName(QString::fromLatin1(panel));
        // MENSAJE alone gets a stretch factor, so it takes the width the other panels leave.
        m_sbStatusBar->addWidget(l, QLatin1String(panel) == QLatin1String("MENSAJE") ? 1 : 0);
    }

    // F2 reaches the window from any of its controls.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The flag goes up before the reads, so showEvent does not load a second time, even after a failed
// load. The controls are filled in either case; the result tells the caller whether the reads
// worked.
bool FrmFondoFijo::Cargar() {
    m_cargado = true;
    clsFunciones::ConfigurarFormulario(this, 0);
    CargarBarraEstado(m_sbStatusBar, QString());
    const bool leido = m_logica.Cargar();
    m_lblUsuario->setText(m_logica.TextoUsuario);
    m_lblFechaHora->setText(m_logica.TextoFechaHora);
    m_txtImporte->setVisible(true);
    m_txtImporte->setEnabled(true);
    m_txtImporte->setText(m_logica.TextoImporte);
    AplicarEstiloLiviano(this, true, -1);
    AjustarAltoBarraEstado(m_sbStatusBar);
    return leido;
}

bool FrmFondoFijo::MostrarModal() {
    {
        // The inner block ends the command before exec(), so it is not held open while the user
        // types.
        const ComandoBD comando(gConexion(), QStringLiteral("Fondo Fijo"));
        if (!Cargar()) {
            if (!m_logica.LecturaFallida().isEmpty())
                Dialogos().MsgBox(m_logica.LecturaFallida() + QStringLiteral("\r\nNo se abrió el fondo fijo."),
                                  vb::vbCritical, QStringLiteral("Fondo Fijo"));
            return false;
        }
    }
    exec();
    // True means the window was shown. Whether the user accepted is told by Aceptar().
    return true;
}

void FrmFondoFijo::showEvent(QShowEvent* evento) {
    if (!m_cargado) Cargar();
    QDialog::showEvent(evento);
    // The amount shown is selected, so what is typed replaces it.
    m_txtImporte->setFocus(Qt::OtherFocusReason);
    m_txtImporte->selectAll();
}

void FrmFondoFijo::ComandoAceptar() {
    m_logica.TextoImporte = m_txtImporte->text();
    // The save is a command of its own: a held database stops it once.
    bool grabado = false;
    {
        const ComandoBD comando(gConexion(), QStringLiteral("Aceptar"));
        grabado = m_logica.ComandoAceptar();
    }
    // The logic's text goes back into the box after a refused save too, so both hold the same
    // amount when the user corrects it.
    m_txtImporte->setText(m_logica.TextoImporte);
    if (!grabado) {
        m_txtImporte->setFocus();
        return;
    }
    done(QDialog::Accepted);
}

void FrmFondoFijo::ComandoCancelar() {
    m_logica.ComandoCancelar();
    // Ends through done(): the header overrides reject() to call this method, so calling reject()
    // here would recurse.
    done(QDialog::Rejected);
}

// Handled keys return true and go no further. Enter in the amount box is consumed even when the
// amount is refused, which keeps the focus there; other events go on to QDialog.
bool FrmFondoFijo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F2) {
            ComandoAceptar();
            return true;
        }
        if (objeto == m_txtImporte && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            // The end of the entry checks the amount; only a valid one moves on.
            if (m_logica.CampoValida(m_txtImporte->text(), m_txtImporte->property("DataField").toString())) {
                m_txtImporte->setText(m_logica.TextoImporte);
                focusNextChild();
            }
            return true;
        }
    } else if (objeto == m_txtImporte && evento->type() == QEvent::FocusOut) {
        m_txtImporte->setStyleSheet(QStringLiteral("QLineEdit { background-color: white; color: black; }"));
    }
    return QDialog::eventFilter(objeto, evento);
}
