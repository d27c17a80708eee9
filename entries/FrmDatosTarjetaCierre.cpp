#include "FrmDatosTarjetaCierre.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "EstiloLiviano.h"
#include "FrmModificaAsientos.h"
#include "clsConexionBD.h"

namespace {
FrmDatosTarjetaCierre::MostrarEditor& mostrarEditor() {
    static FrmDatosTarjetaCierre::MostrarEditor m;
    return m;
}

// The grid's columns `anchos` letters wide ("X" in the window's font, which
// the grid draws in); the amount column at least as wide as its widest
// amount and its heading, so that no amount the day holds shows cut.
void anchosGrilla(QTableWidget* g, const QList<int>& anchos, int columnaImporte) {
    const QFontMetrics medida(g->window()->font());
    for (int c = 0; c < anchos.size(); ++c) {
        const int letras = medida.horizontalAdvance(QString(anchos[c], QLatin1Char('X')));
        int ancho = letras;
        if (c == columnaImporte) {
            g->resizeColumnToContents(c);
            ancho = qMax(letras, g->columnWidth(c));
        }
        g->setColumnWidth(c, ancho);
    }
}

// Each row's fixed first cell white and its card column aligned as `alineacion`.
void llenarGrilla(QTableWidget* g, const QStringList& encabezados, const QList<int>& anchos, const QList<QStringList>& filas,
                  int columnaTarjeta, Qt::Alignment alineacion, int columnaImporte) {
    g->clear();
    g->setColumnCount(encabezados.size());
    g->setHorizontalHeaderLabels(encabezados);
    g->setRowCount(filas.size());
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < encabezados.size(); ++c) {
            auto* item = new QTableWidgetItem(filas[r].value(c));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == 0) item->setBackground(QColor(Qt::white));
            if (c == columnaTarjeta) item->setTextAlignment(alineacion);
            if (c == columnaImporte) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
    anchosGrilla(g, anchos, columnaImporte);
}

// What a grid needs to show all its columns without scrolling sideways.
int anchoParaColumnas(const QTableWidget* g) {
    return g->horizontalHeader()->length() + 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width();
}

FrmDatosTarjetaCierre::MostrarRevision& mostrarRevision() {
    static FrmDatosTarjetaCierre::MostrarRevision m;
    return m;
}

}  // namespace

void FrmDatosTarjetaCierre::EstablecerMostrarRevision(MostrarRevision mostrar) { mostrarRevision() = std::move(mostrar); }

void FrmDatosTarjetaCierre::EstablecerMostrarEditor(MostrarEditor mostrar) { mostrarEditor() = std::move(mostrar); }

FrmDatosTarjetaCierre::FrmDatosTarjetaCierre(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Datos Tarjeta"));
    auto* g = new QGridLayout(this);
    auto* aviso = new QLabel(QStringLiteral(
        "Realice el cierre de lotes desde el POSNET. Una vez finalizado, reuna todos los comprobantes y controle que los "
        "totales coincidan con la suma de los cupones. Finalmente, compruebe que los cupones coincidan con la informacion "
        "que se presenta en esta pantalla. Recuerde abrochar los cupones a los cierres de lote."), this);
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("background-color: #008000; color: white;"));
    MSFlexGrid3 = new QTableWidget(this);
    // Its first column is the card, not a row number.
    MSFlexGrid3->verticalHeader()->hide();
    auto* aviso2 = new QLabel(QStringLiteral(" Si Ud. detecta un cupon que no figura en esta lista, puede corregir la "
                                             "cobranza, o dejar un mensaje al administrador."), this);
    aviso2->setWordWrap(true);
    aviso2->setStyleSheet(QStringLiteral("background-color: #008000; color: white;"));
    CmdModificar = new QPushButton(QStringLiteral("&Corregir cobranza"), this);
    MSFlexGrid2 = new QTableWidget(this);
    // Its first column is the date, fixed; no row numbers beside it.
    MSFlexGrid2->verticalHeader()->hide();
    MSFlexGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    TxtBuscar = new QLineEdit(this);
    auto* buscarBtn = new QPushButton(QStringLiteral("Buscar "), this);
    ChkEfectivo = new QCheckBox(QStringLiteral("Mostrar Efectivo"), this);
    ChkEfectivo->setChecked(true);
    auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
    g->addWidget(aviso, 0, 0, 1, 2);
    g->addWidget(MSFlexGrid3, 0, 2, 1, 3);
    g->addWidget(aviso2, 1, 0, 1, 3);
    g->addWidget(CmdModificar, 1, 3, 1, 2);
    g->addWidget(MSFlexGrid2, 2, 0, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Buscar"), this), 3, 0);
    g->addWidget(TxtBuscar, 4, 0);
    g->addWidget(buscarBtn, 4, 1);
    g->addWidget(ChkEfectivo, 4, 3);
    g->addWidget(salir, 4, 4);
    resize(760, 420);
    connect(salir, &QPushButton::clicked, this, &QDialog::accept);
    connect(buscarBtn, &QPushButton::clicked, this, &FrmDatosTarjetaCierre::buscar);
    connect(ChkEfectivo, &QCheckBox::clicked, this, [this] {
        const ComandoBD comando(gConexion(), ChkEfectivo->text());
        // Grids that could not be read again stay as they were, and so
        // does the tick that asked for them.
        if (!releer()) ChkEfectivo->setChecked(!ChkEfectivo->isChecked());
    });
    connect(CmdModificar, &QPushButton::clicked, this, [this] { Corregir(MSFlexGrid2->currentRow()); });
}

bool FrmDatosTarjetaCierre::Cargar(const QString& fecha, const QString& caja) {
    const bool leido = m_datos.Cargar(fecha, caja);
    llenar();
    AplicarEstiloLiviano(this, true, -1);
    // The styling may change the font the widths are measured in.
    anchosGrilla(MSFlexGrid2, DatosTarjetaCierre::AnchosDetalle(), 4);
    anchosGrilla(MSFlexGrid3, DatosTarjetaCierre::AnchosTotales(), 1);
    anchoTotales();
    // Wide enough for every detail column, the amount last among those a
    // cashier reads; the screen's edge is the limit (the grid then scrolls).
    const int ancho = anchoParaColumnas(MSFlexGrid2) + layout()->contentsMargins().left() +
                      layout()->contentsMargins().right();
    if (ancho > width()) resize(ancho, height());
    return leido;
}

void FrmDatosTarjetaCierre::anchoTotales() {
    // Card and amount side by side, whole, from the window's first size on.
    MSFlexGrid3->setMinimumWidth(anchoParaColumnas(MSFlexGrid3));
}

void FrmDatosTarjetaCierre::llenar() {
    llenarGrilla(MSFlexGrid2, DatosTarjetaCierre::EncabezadosDetalle(), DatosTarjetaCierre::AnchosDetalle(), m_datos.Detalle,
                 3, Qt::AlignLeft | Qt::AlignVCenter, 4);
    llenarGrilla(MSFlexGrid3, DatosTarjetaCierre::EncabezadosTotales(), DatosTarjetaCierre::AnchosTotales(), m_datos.Totales,
                 0, Qt::AlignLeft | Qt::AlignTop, 1);
    anchoTotales();
}

void FrmDatosTarjetaCierre::buscar() {
    int ultima = -1;
    const auto marcas = m_datos.Buscar(TxtBuscar->text(), &ultima);
    for (int r = 0; r < MSFlexGrid2->rowCount(); ++r)
        for (int c = 1; c < MSFlexGrid2->columnCount(); ++c)
            if (QTableWidgetItem* i = MSFlexGrid2->item(r, c))
                i->setBackground(marcas.contains({r, c}) ? QColor(0, 255, 255) : QColor(Qt::white));
    if (ultima >= 0) MSFlexGrid2->scrollToItem(MSFlexGrid2->item(ultima, 0), QAbstractItemView::PositionAtTop);
    if (MSFlexGrid2->rowCount() > 0) MSFlexGrid2->setCurrentCell(MSFlexGrid2->rowCount() - 1, MSFlexGrid2->columnCount() - 1);
}

void FrmDatosTarjetaCierre::Corregir(int fila) {
    QStringList grabados;
    {
        // Opening the editor is one command: a held database is waited for
        // once, and an editor that could not read its lines is not shown.
        std::optional<ComandoBD> comando;
        comando.emplace(gConexion(), CmdModificar->text().remove(QLatin1Char('&')));
        // A closed day keeps the ledger its closing read: it may be looked at only.
        if (PermiteCorregir && !PermiteCorregir()) return;
        const std::optional<ComprobanteInicio> c = m_datos.Cobranza(fila);
        if (!c) return;
        FrmModificaAsientos editor(this);
        editor.Logica().gLlamadoInterno = true;
        editor.Logica().ControlAlGrabar = ControlAlGrabar;
        editor.Cargar();
        editor.Frame1->setEnabled(false);
        editor.FrmReemplazo->setEnabled(false);
        ModificaAsientos& l = editor.Logica();
        l.setTexto(ModificaAsientos::Tc, c->tc);
        l.setTexto(ModificaAsientos::Sucursal, c->sucursal);
        l.setTexto(ModificaAsientos::Numero, c->numero);
        l.setTexto(ModificaAsientos::Letra, c->letra);
        l.setTexto(ModificaAsientos::FechaDesde, m_datos.fecha);
        l.setTexto(ModificaAsientos::FechaHasta, m_datos.fecha);
        // Lines that could not be read are said, and no editor opens.
        if (!editor.CmdEjecutar_Click() || comando->Detenido()) return;
        comando.reset();
        if (mostrarEditor()) mostrarEditor()(editor);
        else editor.exec();
        grabados = editor.Logica().Grabados;
    }
    // What the editor changed, read again as one command and as the ticks
    // ask, as a click on "Mostrar Efectivo" reads them: a box left ticked
    // keeps its cash rows. Grids that could not be read stay as they were.
    // What it saved stands whatever stops here; after a stop said in the
    // editor nothing is waited for again.
    const ComandoBD comando(gConexion(), windowTitle(), ComandoBD::Sigue::CierreDeVentana);
    comando.AnotarGrabado(grabados.join(QLatin1Char(' ')),
                          QStringLiteral("La lista no se volvió a leer: cierre \"Datos Tarjeta\" y vuelva a abrirla "
                                         "con \"Control Tarjetas\" cuando el otro programa libere la base de datos."));
    releer();
}

bool FrmDatosTarjetaCierre::releer() {
    const bool efectivo = ChkEfectivo->checkState() == Qt::Checked;
    DatosTarjetaCierre leidos = m_datos;
    if (!leidos.CargarTarjetas(efectivo) || !leidos.CargarResumenTarjetas(efectivo)) return false;
    m_datos = leidos;
    llenar();
    return true;
}

void MostrarDatosTarjeta(QWidget* padre, const QString& fecha, const QString& caja,
                         std::function<bool()> permiteCorregir,
                         std::function<std::optional<QString>()> controlAlGrabar) {
    FrmDatosTarjetaCierre v(padre);
    v.PermiteCorregir = std::move(permiteCorregir);
    v.ControlAlGrabar = std::move(controlAlGrabar);
    {
        const ComandoBD comando(gConexion(), QStringLiteral("Control Tarjetas"));
        if (!v.Cargar(fecha, caja)) return;
    }
    if (mostrarRevision()) mostrarRevision()(v);
    else v.exec();
}
