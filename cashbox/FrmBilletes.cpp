/*
 * Runs a modal window that counts the notes of a cash box by account: one tab lists the accounts,
 * the other takes a count for each denomination. Typed counts go straight into the Ranuras of
 * m_logica, the commands run on m_logica, and mostrarLogica copies the outcome back into the
 * controls. While it copies, m_refrescando mutes the signal handlers, so that the copy is not
 * taken for input. ContarBilletes reads first, shows the window only when the read worked, and
 * tells its caller whether the count was accepted.
 */
#include "FrmBilletes.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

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

using twips::Rect;

using Controles::Boton;
using Controles::Etiqueta;
using Controles::EtiquetaResaltada;
using Controles::kCelesteClaro;
using Controles::kVerdeClaro;

// Slot boxes in one row: denomination above, count below.
constexpr int kIzquierdaRanuras = 1200;
// In twips, like the other measures here: slot 11 starts at 1200 + 11 * 600 = 7800 and ends at
// 8385, inside the group box of 8640. The step less the width leaves a gap of 15, which
// ubicarRanuras keeps when it narrows the slots.
constexpr int kPasoRanuras = 600;
constexpr int kAnchoRanura = 585;
constexpr int kAltoRanura = 315;

// Starts from the widget's present font, so family and size stay and only the weight changes.
QFont negrita(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    return f;
}

// Qt tells the main Enter key (Key_Return) from the keypad's (Key_Enter); counts are often typed
// on the keypad, so both must work.
bool esEnter(const QKeyEvent* tecla) { return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter; }

}  // namespace

// The order matters: the builders fill the slot arrays that construirFilaOculta and the tab order
// walk through, and the event filters go on last, because findChildren finds only the controls
// that exist by then. A control added later needs its own installEventFilter, or F2 will not work
// from it.
FrmBilletes::FrmBilletes(const QString& caja, const QDate& dia, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_logica(caja, dia) {
    setObjectName(QStringLiteral("FrmBilletes"));
    setWindowTitle(QStringLiteral("Apertura de Caja"));
    setFixedSize(twips::Tamano(9045, 5160));
    setModal(true);

    m_ssTab1 = new QTabWidget(this);
    m_ssTab1->setObjectName(QStringLiteral("SSTab1"));
    m_ssTab1->setGeometry(Rect(120, 120, 8805, 3735));
    auto* moneda = new QWidget;
    auto* cantidad = new QWidget;
    m_ssTab1->addTab(moneda, QStringLiteral("Moneda"));
    m_ssTab1->addTab(cantidad, QStringLiteral("Cantidad"));
    construirSolapaMoneda(moneda);
    construirSolapaCantidad(cantidad);
    construirFilaOculta();

    m_lblUsuario = EtiquetaResaltada(this, "LblUsuario", QStringLiteral("USUARIO"), kCelesteClaro, Rect(120, 3990, 2700, 285));
    m_lblFechaHora = EtiquetaResaltada(this, "LblFechaHora", QStringLiteral("00:00"), kVerdeClaro, Rect(2940, 3990, 2280, 285));
    m_cmdAceptar = Boton(this, "CmdAceptar", QStringLiteral("[F2]   Aceptar"), Rect(5400, 3960, 1680, 495));
    m_cmdCancelar = Boton(this, "CmdCancelar", QStringLiteral("[ESC] Cancelar"), Rect(7200, 3960, 1725, 495));
    m_cmdCancelar->setToolTip(QStringLiteral("Cancelar"));
    EstablecerBotonCancelar(m_cmdCancelar);

    // The opening of an operating date has a date box of its own here; the
    // count never shows it.
    m_label2 = Etiqueta(this, "Label2", QStringLiteral("FECHA OPERATIVA:"), Rect(120, 4560, 1800, 255));
    m_txtFecha = new QLineEdit(this);
    m_txtFecha->setObjectName(QStringLiteral("TxtFields"));
    m_txtFecha->setProperty("Index", 0);
    // Read back by eventFilter, which passes it to CampoValida to say which field is being
    // checked.
    m_txtFecha->setProperty("DataField", QString::fromLatin1(Billetes::kCampoFecha));
    m_txtFecha->setProperty("Tag", QStringLiteral("fecha"));
    m_txtFecha->setMaxLength(10);
    m_txtFecha->setGeometry(Rect(1980, 4530, 1335, 315));
    m_cmdSearch = Boton(this, "CmdSearch", QString(), Rect(3360, 4530, 375, 315));
    m_cmdSearch->setToolTip(QStringLiteral("Continuar"));
    for (QWidget* w : {static_cast<QWidget*>(m_label2), static_cast<QWidget*>(m_txtFecha),
                       static_cast<QWidget*>(m_cmdSearch)})
        w->setVisible(false);

    m_sbStatusBar = new QStatusBar(this);
    m_sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    m_sbStatusBar->setSizeGripEnabled(false);
    // The dialog has no layout, so the bar is placed by hand along the bottom edge; the fixed
    // window size keeps it there.
    m_sbStatusBar->setGeometry(0, height() - twips::APixeles(375), width(), twips::APixeles(375));
    CrearPanelesBarraEstado(m_sbStatusBar);

    // Fast entry with the keyboard alone: the counts, then the commands.
    QWidget* anterior = m_txtCantidad[0];
    // Each call chains one box behind the previous one, so anterior must move along with it; after
    // the loop it holds the last visible count, where the buttons are joined on.
    for (int i = 1; i < Billetes::kRanurasVisibles; ++i) {
        setTabOrder(anterior, m_txtCantidad[size_t(i)]);
        anterior = m_txtCantidad[size_t(i)];
    }
    for (QWidget* w : {static_cast<QWidget*>(m_command1), static_cast<QWidget*>(m_cmdAceptar),
                       static_cast<QWidget*>(m_cmdCancelar)}) {
        setTabOrder(anterior, w);
        anterior = w;
    }

    // mostrarLogica changes the tab too, and without the guard that would run ElegirSolapa again.
    // The logic has the last word on the tab: mostrarLogica goes back to its Solapa, and
    // enfocarPrimeraCantidad does nothing if the counts are not in front.
    connect(m_ssTab1, &QTabWidget::currentChanged, this, [this](int solapa) {
        if (m_refrescando) return;
        {
            // The inner block ends the command before the controls are refreshed. decirFalla stays
            // inside it, because it asks ComandoDetenido about this same connection.
            const ComandoBD comando(gConexion(), m_ssTab1->tabText(solapa));
            m_logica.ElegirSolapa(solapa);
            decirFalla();
        }
        mostrarLogica();
        if (solapa == Billetes::kSolapaCantidad) enfocarPrimeraCantidad();
    });
    connect(m_listView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual, QTreeWidgetItem*) {
        // The selection is kept as the row's position, which matches Cuentas because mostrarLogica
        // adds the rows in that order; sorting the list would break the match. The guard keeps the
        // clearing of the list during a refresh from resetting the selection to -1.
        if (!m_refrescando) m_logica.Seleccionada = actual ? m_listView1->indexOfTopLevelItem(actual) : -1;
    });
    connect(m_cmdSiguiente, &QPushButton::clicked, this, &FrmBilletes::AbrirCuenta);
    connect(m_command1, &QPushButton::clicked, this, &FrmBilletes::GrabarYVolver);
    connect(m_cmdAceptar, &QPushButton::clicked, this, &FrmBilletes::ComandoAceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &FrmBilletes::ComandoCancelar);
    connect(m_cmdSearch, &QPushButton::clicked, this, [this] { m_logica.FechaOperativa = m_txtFecha->text(); });

    // F2 reaches the window from any of its controls.
    installEventFilter(this);
    // Key presses go to the focused control first, so a filter on the dialog alone would miss
    // those the control uses up.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void FrmBilletes::construirSolapaMoneda(QWidget* pagina) {
    m_listView1 = new QTreeWidget(pagina);
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    m_listView1->setGeometry(Rect(60, 60, 8640, 2640));
    m_listView1->setRootIsDecorated(false);
    m_listView1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No columns yet: mostrarLogica adds the three of them, and shows the header, with the first
    // rows.
    m_listView1->setColumnCount(0);
    m_listView1->header()->setVisible(false);

    m_cmdSiguiente = Boton(pagina, "CmdSiguiente", QStringLiteral("&Siguiente"), Rect(6600, 2760, 2100, 405));
}

void FrmBilletes::construirSolapaCantidad(QWidget* pagina) {
    m_frmBillete = new QGroupBox(QStringLiteral("Confirme la cantidad de Billetes en caja para CAMBIO"), pagina);
    m_frmBillete->setObjectName(QStringLiteral("FrmBillete"));
    m_frmBillete->setGeometry(Rect(60, 60, 8640, 2640));

    m_lblEfectivo = Etiqueta(m_frmBillete, "LblEfectivo", QStringLiteral("EFECTIVO"), Rect(120, 240, 8400, 285));
    m_lblEfectivo->setFont(negrita(m_lblEfectivo));
    m_lblDenominacion =
        Etiqueta(m_frmBillete, "LblDenominacion", QStringLiteral("Denominacion"), Rect(120, 690, 1080, 285));
    m_lblCantidad = Etiqueta(m_frmBillete, "LblCantidad", QStringLiteral("Cantidad"), Rect(120, 1110, 1080, 285));

    // Builds only the visible slots; construirFilaOculta makes the rest and then gives both groups
    // their names, properties and signals. The left edges set here are provisional, since
    // ubicarRanuras moves the boxes at the end.
    for (int i = 0; i < Billetes::kRanurasVisibles; ++i) {
        const int izquierda = kIzquierdaRanuras + i * kPasoRanuras;
        auto* billete = new QLineEdit(m_frmBillete);
        billete->setGeometry(Rect(izquierda, 660, kAnchoRanura, kAltoRanura));
        auto* cantidad = new QLineEdit(m_frmBillete);
        cantidad->setGeometry(Rect(izquierda, 1080, kAnchoRanura, kAltoRanura));
        // The box takes every key as typed: a count is judged whole when the
        // box is left with Enter and at the save, never shrunk key by key
        // into another number.
        cantidad->setToolTip(Billetes::TextoCantidadMaxima());
        m_txtBilletes[size_t(i)] = billete;
        m_txtCantidad[size_t(i)] = cantidad;
    }

    Etiqueta(m_frmBillete, "LblTotal", QStringLiteral("Total Efectivo :   "), Rect(3000, 1710, 2400, 375))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtTotal = new QLineEdit(QStringLiteral("0.00"), m_frmBillete);
    m_txtTotal->setObjectName(QStringLiteral("TxtTotal"));
    m_txtTotal->setGeometry(Rect(5400, 1650, 3000, 495));
    m_txtTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The total is only shown: it comes from TextoTotal of the logic, and without focus the box
    // stays out of the keyboard's way.
    m_txtTotal->setReadOnly(true);
    m_txtTotal->setFocusPolicy(Qt::NoFocus);
    m_txtTotal->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: black; color: #00FF00; font-weight: bold; }"));

    m_command1 = Boton(pagina, "Command1", QStringLiteral("&Grabar y Volver"), Rect(6600, 2760, 2100, 405));
    ubicarRanuras();
}

// Moves the slots right when the captions need more room than planned. In twips, before rounding
// to pixels: short captions give a left edge of 120 + 1080 + 30 = 1230, and (8640 - 120 - 1230) /
// 12 = 607 is capped at 600. Captions of 1410 give 1560, a step of 6960 / 12 = 580 and boxes of
// 565. Only the horizontal place and the width change, so it can be called again at any time.
void FrmBilletes::ubicarRanuras() {
    const int izquierdaRotulos = m_lblDenominacion->x();
    int anchoRotulos = twips::APixeles(1080);
    for (QLabel* l : {m_lblDenominacion, m_lblCantidad})
        anchoRotulos = qMax(anchoRotulos, l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + 2);
    const int izquierda =
        qMax(twips::APixeles(kIzquierdaRanuras), izquierdaRotulos + anchoRotulos + twips::APixeles(30));
    // The twelve slots share what the captions leave, never wider than the
    // classic ones.
    const int paso = qMin(twips::APixeles(kPasoRanuras),
                          (m_frmBillete->width() - izquierdaRotulos - izquierda) / Billetes::kRanurasVisibles);
    const int ancho = paso - (twips::APixeles(kPasoRanuras) - twips::APixeles(kAnchoRanura));
    // The captions end 30 twips before the first slot, so a wide text is neither cut off nor
    // covered by a box.
    for (QLabel* l : {m_lblDenominacion, m_lblCantidad}) l->resize(izquierda - izquierdaRotulos - twips::APixeles(30), l->height());
    for (int i = 0; i < Billetes::kRanurasVisibles; ++i) {
        for (QLineEdit* caja : {m_txtBilletes[size_t(i)], m_txtCantidad[size_t(i)]})
            caja->setGeometry(izquierda + i * paso, caja->y(), ancho, caja->height());
    }
}

void FrmBilletes::construirFilaOculta() {
    // The thirteenth and further denominations of an account are loaded,
    // totalled and stored in these slots, but never shown.
    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    // Reaches down to 5760 twips, past the window's 5160, which does not matter while the frame
    // stays hidden.
    m_frame1->setGeometry(Rect(120, 4560, 8805, 1200));
    Etiqueta(m_frame1, nullptr, QStringLiteral("Total Efectivo para cambio:   "), Rect(120, 840, 2400, 285));
    for (int i = Billetes::kRanurasVisibles; i < Billetes::kRanuras; ++i) {
        // Hidden slots start again from the left edge: the index is taken relative to
        // kRanurasVisibles, so the first one stands at 1200.
        const int izquierda = kIzquierdaRanuras + (i - Billetes::kRanurasVisibles) * kPasoRanuras;
        auto* billete = new QLineEdit(m_frame1);
        billete->setGeometry(Rect(izquierda, 120, kAnchoRanura, kAltoRanura));
        billete->setEnabled(false);
        auto* cantidad = new QLineEdit(m_frame1);
        cantidad->setGeometry(Rect(izquierda, 480, kAnchoRanura, kAltoRanura));
        m_txtBilletes[size_t(i)] = billete;
        m_txtCantidad[size_t(i)] = cantidad;
    }
    m_frame1->setVisible(false);

    // Covers visible and hidden slots alike, so construirSolapaCantidad must have filled its part
    // of the arrays before.
    for (int i = 0; i < Billetes::kRanuras; ++i) {
        QLineEdit* billete = m_txtBilletes[size_t(i)];
        billete->setObjectName(QStringLiteral("TxtBilletes"));
        billete->setProperty("Index", i);
        billete->setReadOnly(true);
        billete->setFocusPolicy(Qt::NoFocus);
        billete->setAlignment(Qt::AlignCenter);
        billete->setFont(negrita(billete));
        QLineEdit* cantidad = m_txtCantidad[size_t(i)];
        // eventFilter recognises a count box by this shared name when it gets the focus; renaming
        // it would stop the text from being selected.
        cantidad->setObjectName(QStringLiteral("TxtCantidad"));
        cantidad->setProperty("Index", i);
        cantidad->setProperty("DataField", QStringLiteral("Cantidad"));
        cantidad->setAlignment(Qt::AlignCenter);
        // Fires on each change of the text, so typing 12 passes through 1 and then 12, and the
        // total follows both. Only the total is refreshed here; the box being typed in is left
        // alone.
        connect(cantidad, &QLineEdit::textChanged, this, [this, i](const QString& texto) {
            if (m_refrescando) return;
            m_logica.Ranuras[size_t(i)].cantidad = texto;
            m_logica.Totaliza();
            m_txtTotal->setText(m_logica.TextoTotal);
        });
    }
}

// ---- Load, showing and the console's entry -----------------------------------------

bool FrmBilletes::Cargar() {
    // Set before the read and kept even if it fails: a later ContarBilletes then reads through
    // Mostrar, and the window's set-up is not done twice.
    m_cargado = true;
    m_txtFecha->setText(m_logica.FechaOperativa);
    clsFunciones::ConfigurarFormulario(this, 0);
    CargarBarraEstado(m_sbStatusBar, QString());
    const bool leido = m_logica.Cargar();
    mostrarLogica();
    AplicarEstiloLiviano(this, true, -1);
    // Placed again after the styling, because the width of the captions is measured with the font
    // they have at that moment.
    ubicarRanuras();
    AjustarAltoBarraEstado(m_sbStatusBar);
    return leido;
}

void FrmBilletes::Inicializa() {
    // Lets the caller use Inicializa before the window has ever been shown; the load must come
    // first, since it also sets the form up.
    if (!m_cargado) Cargar();
    m_logica.Inicializa();
    mostrarLogica();
}

void FrmBilletes::showEvent(QShowEvent* evento) {
    if (!m_cargado) Cargar();
    // ContarBilletes has just read the data when it raises this flag, so the show that follows
    // skips a second read. exchange lowers it again, and a later show without ContarBilletes reads
    // afresh.
    if (!std::exchange(m_leidoParaMostrar, false)) m_logica.Mostrar();
    mostrarLogica();
    QDialog::showEvent(evento);
    enfocarPrimeraCantidad();
}

bool FrmBilletes::ContarBilletes() {
    m_logica.NoEsGuiaCarga = true;
    {
        // A held database is waited for once; a list or a grid that could
        // not be read is not shown as if it were empty.
        const ComandoBD comando(gConexion(), QStringLiteral("Conteo Billetes"));
        // The first call loads the whole window, later ones only read the data again.
        const bool leido = m_cargado ? m_logica.Mostrar() : Cargar();
        if (!leido) {
            Dialogos().MsgBox(m_logica.LecturaFallida() + QStringLiteral("\r\nNo se abrió el conteo."),
                              vb::vbCritical, QStringLiteral("Conteo Billetes"));
            return false;
        }
    }
    // Raised only after the reading command has ended, so that command does not stay open for as
    // long as the user counts.
    m_leidoParaMostrar = true;
    // Changing the tab by code would otherwise count as the user's choice and run ElegirSolapa.
    m_refrescando = true;
    m_ssTab1->setCurrentIndex(Billetes::kSolapaMoneda);
    m_refrescando = false;
    // True only after a save that the logic accepted. A cancelled window and a box found closed
    // both give false, as does the failed read above.
    return exec() == QDialog::Accepted;
}

// ---- Commands -----------------------------------------------------------------------

void FrmBilletes::AbrirCuenta() {
    {
        // The command takes the button's caption without its shortcut mark: "&Siguiente" becomes
        // "Siguiente".
        const ComandoBD comando(gConexion(), m_cmdSiguiente->text().remove(QLatin1Char('&')));
        m_logica.AbrirCuenta();
        decirFalla();
    }
    mostrarLogica();
    enfocarPrimeraCantidad();
}

// Three ways out: a stored count closes the window as accepted, a closed box closes it as
// rejected, and any other refusal keeps it open with the focus where the user can correct it.
void FrmBilletes::GrabarYVolver() {
    const ComandoBD comando(gConexion(), QStringLiteral("Grabar y Volver"));
    if (m_logica.GrabarYVolver()) {
        mostrarLogica();
        done(QDialog::Accepted);
        return;
    }
    // A closed day takes no count: nothing is left to do here.
    if (m_logica.CajaCerrada()) {
        done(QDialog::Rejected);
        return;
    }
    // Must come before the focus is set: it may change the tab, and enfocarRechazada only goes to
    // a box that is on the tab in front.
    mostrarLogica();
    if (enfocarRechazada()) return;
    if (m_logica.Solapa == Billetes::kSolapaMoneda) m_listView1->setFocus();
}

// Reached from the button and, through eventFilter, from F2. After a refusal the controls are not
// refreshed, and the focus goes to the rejected count or, if there is none to show, to the first
// open one.
void FrmBilletes::ComandoAceptar() {
    // The save is a command of its own: a held database stops it once, and
    // nothing of it is written.
    const ComandoBD comando(gConexion(), QStringLiteral("Aceptar"));
    if (!m_logica.ComandoAceptar()) {
        if (m_logica.CajaCerrada()) {
            done(QDialog::Rejected);
            return;
        }
        // The counts stay on screen so that the user can try again.
        if (!enfocarRechazada()) enfocarPrimeraCantidad();
        return;
    }
    mostrarLogica();
    done(QDialog::Accepted);
}

void FrmBilletes::ComandoCancelar() {
    m_logica.ComandoCancelar();
    done(QDialog::Rejected);
}

// ---- Logic to controls -----------------------------------------------------------------

void FrmBilletes::mostrarLogica() {
    // A plain flag, not a counter: a return between here and the end would leave it set, and typed
    // counts would no longer reach the logic or the total.
    m_refrescando = true;
    for (int i = 0; i < Billetes::kRanuras; ++i) {
        const Billetes::Ranura& r = m_logica.Ranuras[size_t(i)];
        m_txtBilletes[size_t(i)]->setText(r.denominacion);
        QLineEdit* cantidad = m_txtCantidad[size_t(i)];
        // setText moves the cursor to the end and drops the selection, so a box that already shows
        // the right text is left untouched.
        if (cantidad->text() != r.cantidad) cantidad->setText(r.cantidad);
        // A slot without a denomination takes no count, so Tab and Enter
        // pass it by.
        if (i < Billetes::kRanurasVisibles) cantidad->setEnabled(!r.denominacion.trimmed().isEmpty());
    }
    m_txtTotal->setText(m_logica.TextoTotal);
    m_lblEfectivo->setText(m_logica.TextoCuenta);
    m_lblUsuario->setText(m_logica.TextoUsuario);
    m_lblFechaHora->setText(m_logica.TextoFechaHora);
    m_txtFecha->setText(m_logica.TextoFecha);

    // The list: rebuilt from the logic's rows, with its columns only once
    // there is a row to show.
    if (!m_logica.Cuentas.isEmpty() && m_listView1->columnCount() != 3) {
        m_listView1->setColumnCount(3);
        m_listView1->setHeaderLabels({QStringLiteral("Cuenta"), QStringLiteral("Descripcion"), QStringLiteral("Cantidad")});
        for (int c = 0; c < 3; ++c) m_listView1->setColumnWidth(c, twips::APixeles(2500));
        m_listView1->header()->setVisible(true);
    }
    // Rows are rebuilt whenever there are some, even if their number is the same, because their
    // texts may have changed. With an empty Cuentas, leftover rows are cleared (say 5 against 0),
    // while 0 against 0 does nothing.
    if (m_listView1->topLevelItemCount() != m_logica.Cuentas.size() || !m_logica.Cuentas.isEmpty()) {
        m_listView1->clear();
        for (const Billetes::FilaCuenta& f : m_logica.Cuentas)
            m_listView1->addTopLevelItem(new QTreeWidgetItem({f.cuenta, f.descripcion, f.cantidad}));
    }
    // Clearing the list lost the current row, so it is set again by position. A value of -1 or one
    // past a list that has become shorter selects nothing.
    if (m_logica.Seleccionada >= 0 && m_logica.Seleccionada < m_listView1->topLevelItemCount())
        m_listView1->setCurrentItem(m_listView1->topLevelItem(m_logica.Seleccionada));
    // Still under the flag, since this emits currentChanged when the tab differs.
    m_ssTab1->setCurrentIndex(m_logica.Solapa);
    m_refrescando = false;
}

// For the commands that go on after a failed read, AbrirCuenta and the change of tab. An empty
// text means that nothing failed.
void FrmBilletes::decirFalla() {
    // Said by the command when the database was held.
    if (const QString falla = m_logica.LecturaFallida(); !falla.isEmpty() && !ComandoDetenido(gConexion()))
        Dialogos().MsgBox(falla, vb::vbCritical, QStringLiteral("Aviso al operador..."));
}

void FrmBilletes::enfocarPrimeraCantidad() {
    // Keeps the focus off boxes on the tab behind; callers need not check the tab themselves.
    if (m_ssTab1->currentIndex() != Billetes::kSolapaCantidad) return;
    for (int i = 0; i < Billetes::kRanurasVisibles; ++i) {
        QLineEdit* cantidad = m_txtCantidad[size_t(i)];
        // Slots without a denomination are disabled, so this finds the first one that takes a
        // count. If there is none, the focus stays where it was.
        if (cantidad->isEnabled()) {
            cantidad->setFocus(Qt::TabFocusReason);
            cantidad->selectAll();
            return;
        }
    }
}

void FrmBilletes::siguienteCantidad(int indice) {
    // Stops at the end of the array, where the next index would be out of range.
    if (indice + 1 >= Billetes::kRanuras) return;
    // After the last visible slot comes the first hidden one, which mostrarLogica does not
    // disable; the visibility test is what holds the focus back there.
    QLineEdit* siguiente = m_txtCantidad[size_t(indice + 1)];
    // The last count with a denomination keeps the focus.
    if (!siguiente->isEnabled() || !siguiente->isVisibleTo(this)) return;
    enfocarCantidad(indice + 1);
}

bool FrmBilletes::enfocarRechazada() {
    // A negative index means that no count was rejected, and it must be tested before it is used
    // on the array. A rejected hidden slot gives false too, since it cannot take the focus, and
    // the caller picks another place.
    const int rechazada = m_logica.RanuraRechazada();
    if (rechazada < 0 || !m_txtCantidad[size_t(rechazada)]->isVisibleTo(this)) return false;
    enfocarCantidad(rechazada);
    return true;
}

void FrmBilletes::enfocarCantidad(int indice) {
    QLineEdit* cantidad = m_txtCantidad[size_t(indice)];
    cantidad->setFocus(Qt::TabFocusReason);
    // With the old count selected, the next digit replaces it instead of being added to it.
    cantidad->selectAll();
}

// Handles F2 and Enter ahead of the controls. Returning true uses the key up, which also keeps
// Enter from reaching QDialog, where it would press the default button.
bool FrmBilletes::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F2) {
            ComandoAceptar();
            return true;
        }
        if (esEnter(tecla)) {
            // The boxes are compared by pointer to get the slot number, which the check of the
            // count and the step to the next box both need.
            for (int i = 0; i < Billetes::kRanuras; ++i) {
                if (objeto == m_txtCantidad[size_t(i)]) {
                    // A count that is not whole pieces is said, and the box keeps it.
                    if (const auto motivo = Billetes::CantidadRechazada(m_txtCantidad[size_t(i)]->text(),
                                                                        m_txtBilletes[size_t(i)]->text())) {
                        Dialogos().MsgBox(*motivo, vb::vbExclamation, QStringLiteral("Aviso al operador..."));
                        enfocarCantidad(i);
                        return true;
                    }
                    siguienteCantidad(i);
                    return true;
                }
            }
            if (objeto == m_txtFecha) {
                // The end of the date checks it; only a valid date moves on.
                // The check reads the database as one command: a held
                // database is waited for once and said once.
                bool valida = false;
                {
                    const ComandoBD comando(gConexion(), QStringLiteral("Fecha Operativa"));
                    // CampoValida has to run first: only after its reads can Detenido tell whether
                    // the database was held. A date accepted while the command was stopped does
                    // not count as valid.
                    valida = m_logica.CampoValida(m_txtFecha->text(), m_txtFecha->property("DataField").toString()) &&
                             !comando.Detenido();
                }
                // The box shows the date as it was read.
                if (valida) {
                    m_txtFecha->setText(m_logica.TextoFecha);
                    focusNextChild();
                }
                return true;
            }
        }
    } else if (evento->type() == QEvent::FocusIn) {
        // Only watched, not used up: the event goes on to the box below. The selection waits for a
        // timer of 0 because a click delivers its mouse press after the focus, and that press
        // would clear a selection made now.
        auto* caja = qobject_cast<QLineEdit*>(objeto);
        if (caja && caja->objectName() == QLatin1String("TxtCantidad")) {
            // After a click too: the whole count is selected for typing over.
            QTimer::singleShot(0, caja, [caja] { caja->setSelection(0, int(caja->text().trimmed().size())); });
        }
    } else if (objeto == m_txtFecha && evento->type() == QEvent::FocusOut) {
        m_txtFecha->setStyleSheet(QStringLiteral("QLineEdit { background-color: white; color: black; }"));
    }
    return QDialog::eventFilter(objeto, evento);
}
