#include "FrmDetalleCaja.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include "FrmDatosTarjetaCierre.h"
#include "BarraEstadoEjecucion.h"
#include "BusquedaCodigo.h"
#include "FechaTecleada.h"
#include "Rt_BusquedaCodigo.h"
#include "clsCampos.h"
#include "TeclasVirtuales.h"
#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ComandosEnvio.h"
#include "ComandosEnvioCentral.h"
#include "ComunCaja.h"
#include "Controles.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "EstiloLiviano.h"
#include "FinPrograma.h"
#include "FrmBilletes.h"
#include "FrmFondoFijo.h"
#include "MarcoProgreso.h"
#include "EjecutarCmd.h"
#include "ModConfiguracion.h"
#include "PaginaInforme.h"
#include "RendicionCaja.h"
#include "VistaComprobantesIncluidos.h"
#include "Twips.h"
#include "VentanaAtada.h"
#include "VentanaEnPantalla.h"
#include "VisoresComprobante.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

const QString kCampoFecha = QStringLiteral("FHOPERATIVA");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
const QString kSinCorreccion = QStringLiteral("no se pueden corregir sus cobranzas");
constexpr int kAltoSuperior = 1560;  // twips above the browser: date, box and two rows of commands

class ConsolaDetalleCaja : public IConsolaCierre {
public:
    void MostrarModal() override {
        auto ventana = std::make_unique<FrmDetalleCaja>();
        // A load given up on a held database opens no console.
        m_abierta = ventana->Cargar();
        if (m_abierta) {
            ventana->AplicarEstadoInicial();
            ventana->exec();
        }
        m_verTodasCajas = ventana->VerTodasCajas;
    }
    bool VerTodasCajas() const override { return m_verTodasCajas; }
    bool SeAbrio() const override { return m_abierta; }

private:
    bool m_verTodasCajas = false;
    bool m_abierta = false;
};

// The date box reads a date the one way every date box does.
bool esFecha(const QString& texto) { return LeerFechaTecleada(texto).has_value(); }

// A key of group "DATOS" reads "SI", letter case aside.
bool claveSi(const QString& clave, bool recortar) {
    QString valor = Cfg(clave, nullptr, kGrupoDatos);
    if (recortar) valor = valor.trimmed();
    return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// How the database compares codes: trailing blanks and letter case do not
// count.
QString claveCodigo(const QString& codigo) {
    QString c = codigo;
    while (c.endsWith(QLatin1Char(' '))) c.chop(1);
    return c.toUpper();
}

// An entry of the box list is matched on its first four characters only.
QString codigoDeEntrada(const QString& entrada) { return entrada.left(4).trimmed(); }


}  // namespace

QString VistaComandos::TextoFecha() const { return FechaTecleada(m_f.TxtFields(0)->text()); }
QString VistaComandos::TextoCaja() const { return m_f.CmbUsuarios->currentText(); }
QString VistaComandos::CajaReporte() const { return m_f.CajaReporte(); }
QString VistaComandos::FechaReporte() const { return m_f.FechaReporte(); }
void VistaComandos::FijarCajaReporte(const QString& caja) { m_f.FijarCajaReporte(caja); }
std::optional<DiaEnPantalla> VistaComandos::InformeEnPantalla() const { return m_f.InformeEnPantalla(); }
bool VistaComandos::InformeEnCurso() const { return m_f.InformeEnCurso(); }
bool VistaComandos::TodasCajas() const { return m_f.TodasCajas(); }
bool VistaComandos::CierreCajaRango() const { return m_f.CierreCajaRango; }
QString& VistaComandos::FhRangoDesde() { return m_f.FhRangoDesde; }
QString& VistaComandos::FhRangoHasta() { return m_f.FhRangoHasta; }
ComprobantesElegidos VistaComandos::ComprobantesIncluidos() const { return m_f.Seleccion().Elegidos(); }
void VistaComandos::Aceptar() { m_f.CmdAceptar_Click(); }
void VistaComandos::Imprimir() { m_f.CmdImprimir_Click(); }
void VistaComandos::Mensaje() { m_f.CmdMail_Click(); }
void VistaComandos::EnviarInformacion() { m_f.cmdSincronizar_Click(); }

// ---- The window ------------------------------------------------------------------

FrmDetalleCaja::FrmDetalleCaja(QWidget* padre)
    : QDialog(padre, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint) {
    setObjectName(QStringLiteral("FrmDetalleCaja"));
    setWindowTitle(QStringLiteral("Detalle"));
    // Modal to its parent only (none while the database list is hidden): the
    // viewers its links open are windows of their own and take input beside it.
    setWindowModality(Qt::WindowModal);
    // Every window a command opens from here on belongs to the window that
    // opens it, so that a window manager keeps it above a maximised console.
    AtarVentanasAlAbrirse();
    resize(twips::Tamano(15360, 9600));
    construirControles();
    m_informe = std::make_unique<InformeCaja>(*FrmCartel, m_seleccion);
    m_informe->AlLeerEstado = [this](const QString& estado, bool cerrada) { mostrarEstado(estado, cerrada); };
    m_vistaComandos = std::make_unique<VistaComandos>(*this);
    m_comandos = std::make_unique<ComandosCaja>(*m_vistaComandos);
    conectarComandos();
    conectarRendicion();
    ubicarControles();
    // A voucher of the report opens in its viewer; the report is shown again
    // once a modal viewer closes: the page last shown whole, never one a run
    // left unfinished meanwhile.
    AlAbrirEnlace = [this](const EnlacesInforme::Enlace& enlace) {
        const auto ruta = VisoresComprobante::RutaDe(enlace);
        if (!ruta) return;
        VisoresComprobante::Abridor().Abrir(*ruta);
        if (ruta->modal && !PaginaMostrada.isEmpty()) NavegarA(PaginaMostrada);
    };
}

FrmDetalleCaja::~FrmDetalleCaja() = default;

void FrmDetalleCaja::construirControles() {
    Label2 = new QLabel(QStringLiteral("  FECHA OPERATIVA:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twips::Rect(120, 150, 1800, 315));
    Label1 = new QLabel(QStringLiteral("  CAJA:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips::Rect(3420, 150, 840, 315));
    for (QLabel* l : {Label1, Label2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    m_txtFecha = new QLineEdit(this);
    m_txtFecha->setObjectName(QStringLiteral("TxtFields"));
    m_txtFecha->setProperty("Index", 0);
    m_txtFecha->setProperty("DataField", kCampoFecha);
    m_txtFecha->setProperty("Tag", QStringLiteral("fecha"));
    m_txtFecha->setMaxLength(10);
    m_txtFecha->setGeometry(twips::Rect(1980, 120, 1420, 345));
    m_txtFecha->installEventFilter(this);
    AgregarBotonCalendario(m_txtFecha, [this] {
        QKeyEvent f5(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
        txtFechaKeyUp(&f5);
    });

    BusquedaCodigo1 = new BusquedaCodigo(this);
    BusquedaCodigo1->setGeometry(twips::Rect(1980, 480, 3000, 2400));
    BusquedaCodigo1->hide();

    CmbUsuarios = new QComboBox(this);
    CmbUsuarios->setObjectName(QStringLiteral("CmbUsuarios"));
    CmbUsuarios->setGeometry(twips::Rect(4320, 120, 3900, 345));

    ChkTodas = new QCheckBox(QStringLiteral("Todas las Cajas"), this);
    ChkTodas->setObjectName(QStringLiteral("ChkTodas"));
    ChkTodas->setGeometry(twips::Rect(8340, 150, 1800, 315));

    CmdAceptar = Controles::Boton(this, "CmdAceptar", QStringLiteral("Aceptar  >>>"), twips::Rect(10260, 90, 1560, 405));

    LblEstado = new QLabel(QStringLiteral("Estado: Abierta"), this);
    LblEstado->setObjectName(QStringLiteral("LblEstado"));
    LblEstado->setGeometry(twips::Rect(11940, 120, 2400, 345));
    LblEstado->setAlignment(Qt::AlignCenter);
    LblEstado->setAutoFillBackground(true);

    // Two rows of commands.
    const int ancho = 1380, alto = 405, paso = 1440;
    int x = 120;
    auto siguiente = [&](int fila) {
        const QRect r = twips::Rect(x, fila == 0 ? 600 : 1060, ancho, alto);
        x += paso;
        return r;
    };
    CmdBilletes = Controles::Boton(this, "CmdBilletes", QStringLiteral("Conteo Billetes"), siguiente(0));
    CmdControlTarjeta = Controles::Boton(this, "CmdControlTarjeta", QStringLiteral("Control Tarjetas"), siguiente(0));
    CmdGastos = Controles::Boton(this, "CmdGastos", QStringLiteral("Ajuste de Caja"), siguiente(0));
    CmdAbrir = Controles::Boton(this, "CmdAbrir", QStringLiteral("Abrir caja cerrada"), siguiente(0));
    CmdFF = Controles::Boton(this, "CmdFF", QStringLiteral("Fondo Fijo"), siguiente(0));
    cmdCierre = Controles::Boton(this, "cmdCierre", QStringLiteral("Cierre Diario"), siguiente(0));
    CmdTurno = Controles::Boton(this, "CmdTurno", QStringLiteral("Cierre X "), siguiente(0));
    CmdUtlFiscal = Controles::Boton(this, "CmdUtlFiscal", QStringLiteral("Cierre Z"), siguiente(0));
    x = 120;
    CmtTrans = Controles::Boton(this, "CmtTrans", QStringLiteral("Transferencias"), siguiente(1));
    cmdImprimirDetalleRecibos =
        Controles::Boton(this, "cmdImprimirDetalleRecibos", QStringLiteral("Imprimir recibido"), siguiente(1));
    cmdSeleccionarCptesARendir =
        Controles::Boton(this, "cmdSeleccionarCptesARendir", QStringLiteral("Seleccionar comprobantes"), siguiente(1));
    CmdImprimir = Controles::Boton(this, "CmdImprimir", QStringLiteral("&Imprimir"), siguiente(1));
    CmdMail = Controles::Boton(this, "CmdMail", QStringLiteral("Mensaje"), siguiente(1));
    cmdSincronizar = Controles::Boton(this, "cmdSincronizar", QStringLiteral("Enviar Información"), siguiente(1));
    Command9 = Controles::Boton(this, "Command9", QString::fromLatin1(kCaptionMostrarDetalle), siguiente(1));
    CmdCancelar = Controles::Boton(this, "CmdCancelar", QStringLiteral("Salir"), siguiente(1));
    CmdCancelar->setToolTip(QStringLiteral("Cancelar"));
    m_filasComandos = {{CmdBilletes, CmdControlTarjeta, CmdGastos, CmdAbrir, CmdFF, cmdCierre, CmdTurno, CmdUtlFiscal},
                       {CmtTrans, cmdImprimirDetalleRecibos, cmdSeleccionarCptesARendir, CmdImprimir, CmdMail,
                        cmdSincronizar, Command9, CmdCancelar}};
    EstablecerBotonCancelar(CmdCancelar);

    // The hand-over selection: the previous closings beside the browser.
    Label8 = new QLabel(QStringLiteral("Cierres anteriores"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(twips::Rect(0, kAltoSuperior, 2400, 285));
    lstRendiciones = new QTreeWidget(this);
    lstRendiciones->setObjectName(QStringLiteral("lstRendiciones"));
    lstRendiciones->setGeometry(twips::Rect(0, kAltoSuperior + 300, 2400, 3000));
    frmComprobantesAfectados = new QGroupBox(QStringLiteral("Comprobantes incluidos"), this);
    frmComprobantesAfectados->setObjectName(QStringLiteral("frmComprobantesAfectados"));
    frmComprobantesAfectados->setGeometry(twips::Rect(2500, kAltoSuperior, 12600, 6000));
    frmComprobantesAfectados->hide();

    // The display options panel, over the browser while it is open.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->hide();
    Command1 = Controles::Boton(Frame1, "Command1", QStringLiteral(".."), twips::Rect(120, 240, 450, 315));
    Command1->hide();
    m_panel = std::make_unique<PanelOpciones>(Frame1, Opciones);
    Frame1->move(twips::APixeles(120), twips::APixeles(kAltoSuperior));

    // No code shows the range frame.
    frameRangoFechas = new QGroupBox(QStringLiteral("Rango de fecha de cierre"), this);
    frameRangoFechas->setObjectName(QStringLiteral("frameRangoFechas"));
    auto* rango = new QLabel(QStringLiteral("Se tomará la fecha hasta como fecha de cierre"), frameRangoFechas);
    rango->setGeometry(twips::Rect(120, 300, 4200, 285));
    auto* fhOcx1 = new QWidget(frameRangoFechas);
    fhOcx1->setObjectName(QStringLiteral("FhOcx1"));
    frameRangoFechas->hide();

    auto* pagina = new PaginaConsola(this);
    WbExplorer = new QWebEngineView(this);
    WbExplorer->setObjectName(QStringLiteral("WbExplorer"));
    WbExplorer->setPage(pagina);
    connect(pagina, &PaginaConsola::EnlacePulsado, this, &FrmDetalleCaja::ManejarEnlace);
    // One link at a time, taken with the report at rest only: a click while
    // another is being opened, its viewer is open or the report is still
    // coming back (after a viewer closed, or being shown) belongs to the
    // link before it (a double click, a click the modal viewer would have
    // refused a moment later), and its own load, which can cut the
    // report's, gives the report its asks afresh.
    pagina->TomaEnlaces = [this, pagina] { return !pagina->EnlaceEnCurso() && m_paginaPedida.isEmpty(); };
    connect(pagina, &PaginaConsola::EnlaceDescartado, this, [this] { m_reintentosPagina = 0; });
    // A load the browser cut short would leave a blank page or the one
    // before: what is left of a refused link click can cut the next load,
    // more so on a busy machine (it ends stopped, or failed with no error
    // of its own), and a page the browser was still finishing (the blank
    // one a closed viewer left) can end after the report was asked for and
    // take its place, the report's load then ending with no word at all. So
    // the report page asked for is asked again whenever the browser comes
    // to rest on anything but that page loaded. A page that could not be
    // read is not.
    connect(pagina, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& carga) {
        if (carga.status() == QWebEngineLoadingInfo::LoadStartedStatus || m_paginaPedida.isEmpty() ||
            WbExplorer->page()->isLoading())
            return;
        constexpr int kReintentos = 3;
        constexpr int kCargaAbortada = -3;  // the browser's own "aborted": a cut, not an unreadable page
        const bool esLaPedida = carga.url() == m_paginaPedida;
        const bool cargada = esLaPedida && carga.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
        const bool ilegible = esLaPedida && carga.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
                              carga.errorCode() != 0 && carga.errorCode() != kCargaAbortada;
        if (cargada || ilegible || m_reintentosPagina >= kReintentos) {
            m_paginaPedida.clear();
            return;
        }
        ++m_reintentosPagina;
        WbExplorer->setUrl(m_paginaPedida);
    });

    FrmCartel = new MarcoProgreso(this);

    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setSizeGripEnabled(false);
    CrearPanelesBarraEstado(sbStatusBar);

    // The places as designed, which the layout keeps while the window has
    // room for them. A caption stays with the box it names.
    m_piezasSuperiores = {{Label2, m_txtFecha}, {Label1, CmbUsuarios}, {ChkTodas}, {CmdAceptar}, {LblEstado}};
    for (const QList<QWidget*>& pieza : std::as_const(m_piezasSuperiores))
        for (QWidget* w : pieza) m_diseno.insert(w, w->geometry());
    for (const QList<QPushButton*>& fila : std::as_const(m_filasComandos))
        for (QPushButton* b : fila) m_diseno.insert(b, b->geometry());
    m_diseno.insert(frmComprobantesAfectados, frmComprobantesAfectados->geometry());
}

void FrmDetalleCaja::conectarComandos() {
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(ChkTodas, &QCheckBox::clicked, this, [this] { ChkTodas_Click(); });
    connect(BusquedaCodigo1, &BusquedaCodigo::CodigoObtenido, this, [this] { codigoSeleccionado(); });
    connect(BusquedaCodigo1, &BusquedaCodigo::FocoPerdido, BusquedaCodigo1, &QWidget::hide);
    connect(CmdBilletes, &QPushButton::clicked, this, [this] { cmdBilletesClick(); });
    connect(CmdFF, &QPushButton::clicked, this, [this] { cmdFFClick(); });
    connect(CmdAbrir, &QPushButton::clicked, this, [this] { m_comandos->AbrirCaja(); });
    connect(cmdCierre, &QPushButton::clicked, this, [this] { m_comandos->CierreDiario(); });
    connect(CmdTurno, &QPushButton::clicked, this, [this] { m_comandos->CierreX(); });
    connect(CmdUtlFiscal, &QPushButton::clicked, this, [this] { m_comandos->CierreZ(); });
    connect(CmtTrans, &QPushButton::clicked, this, [this] { m_comandos->Transferencias(); });
    connect(CmdGastos, &QPushButton::clicked, this, [this] { m_comandos->AjusteCaja(); });
    connect(CmdImprimir, &QPushButton::clicked, this, [this] { CmdImprimir_Click(); });
    connect(CmdMail, &QPushButton::clicked, this, [this] { CmdMail_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    // "Control Tarjetas" opens the card review on the console's date and box.
    connect(CmdControlTarjeta, &QPushButton::clicked, this,
            [this] {
                const auto dia = m_comandos->DiaDeVentana(QStringLiteral("Control Tarjetas"), false);
                if (!dia) return;
                MostrarDatosTarjeta(this, dia->fecha, dia->caja,
                                    [this] { return m_comandos->cajaAbierta(kSinCorreccion); },
                                    [this] { return m_comandos->CajaCerradaAlGrabar(kSinCorreccion); });
            });
    connect(cmdSincronizar, &QPushButton::clicked, this, [this] { cmdSincronizar_Click(); });
}

void FrmDetalleCaja::comandosActivos(bool activos) {
    // While a program runs the commands wait: none starts inside the wait.
    if (!activos) {
        m_comandosApagados.clear();
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isEnabled()) {
                b->setEnabled(false);
                m_comandosApagados << b;
            }
        return;
    }
    for (const QPointer<QPushButton>& b : std::as_const(m_comandosApagados))
        if (b) b->setEnabled(true);
    m_comandosApagados.clear();
}

void FrmDetalleCaja::noDisponible() {
    VisoresComprobante::AvisarNoDisponible();
}

bool FrmDetalleCaja::ProcesoCancelado() const { return FrmCartel->Cancelado(); }

// ---- Load ------------------------------------------------------------------------

bool FrmDetalleCaja::leerClaveSi(const QString& prefijo, bool recortar) const {
    return claveSi(prefijo + Estado().gUsuario.trimmed(), recortar);
}

bool FrmDetalleCaja::Cargar() {
    m_cargado = true;
    // The load is one command, the report it runs joining it: a database
    // another program holds is waited for once and said once, naming the
    // load. A load it stopped would open a console without its date, list
    // or report, so only "Reintentar" goes on: it runs the whole load again.
    for (;;) {
        bool reintentar = false;
        {
            ComandoBD comando(gConexion(), QStringLiteral("Carga del Detalle de Caja"));
            comando.OfrecerReintento(&reintentar);
            cargarDeLaBase();
            if (!comando.Detenido()) return true;
        }
        if (!reintentar) return false;
    }
}

void FrmDetalleCaja::cargarDeLaBase() {
    AplicarEstiloLiviano(this, true, -1);
    CargarBarraEstado(sbStatusBar, QString());
    BusquedaCodigo1->hide();
    AsignaIconoFormulario(this);

    CrearTemp();
    limpiarStagingDeCopias();
    // Restored once the browser holds its page: the browser's drawing needs
    // a window of another kind, and under a window manager the window made
    // again for it would forget a maximised state restored before.
    m_estadoRestaurado = clsFunciones::RestaurarEstadoFormulario(this, QString());

    const QDate dia = FrmBilletes::UltimaFecha();
    m_fhOperativa = dia.isValid() ? dia.toString(kFormatoFecha) : QString();
    m_txtFecha->setText(m_fhOperativa);

    CierreCajaRango = claveSi(QStringLiteral("CIERRE_CAJA_RANGO_FECHA"), true);

    // The list also sets VerTodasCajas, by the same rule the load would
    // read it again with.
    const bool listaLeida = CargarUsuarios();

    m_todasCajas = ChkTodas->isChecked();
    CmbUsuarios->setEnabled(!m_todasCajas);

    // Without a statistics database there is nothing to send to, and no
    // reason to raise an error dialog over its missing key at every load.
    const QString sincro = gConexionEstadisticas().EstaConectado()
                               ? CfgCV(QStringLiteral("UTILIZA_SINCRO_AUTO_") + gConexion().BaseConexion)
                               : QString();
    cmdSincronizar->setVisible(sincro.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0);

    // The user's display options; a value the user chose not to skip leaves
    // the load here.
    if (!m_panel->Logica.Restaurar()) return;
    m_panel->Mostrar(m_panel->Logica.valores);

    if (!CierreCajaRango) {
        cmdSeleccionarCptesARendir->hide();
        lstRendiciones->hide();
        Label8->hide();
    }
    ubicarControles();

    // A list that could not be read (said) runs no report: the run-time box
    // may be none of the user's, and the database would refuse it again.
    if (listaLeida) CmdAceptar_Click();
}

void FrmDetalleCaja::limpiarStagingDeCopias() {
    // A copy that was killed or crashed left its chosen vouchers and its
    // hand-over staged: the next copy on the workstation takes them away; a
    // copy still running keeps its own, and so does one of an earlier boot,
    // which nothing here tells from a namesake computer's. Housekeeping: a
    // failure here stops nobody.
    CierreAperturaCaja::BorrarClavesTerminadas(gConexion());
    // This copy's own rows go with it.
    static const bool alFinal = (AlTerminarPrograma(QuitarFilasDeLaCopia), true);
    Q_UNUSED(alFinal);
}

bool FrmDetalleCaja::CargarUsuarios() {
    clsConexionBD& cn = gConexion();

    // Everything the list is made of is read before the list is touched: a
    // read that fails (a held database, a cut connection) leaves the list,
    // its chosen box and the run-time box as they were. A blank taken from
    // a failed read would offer a waiter every box.
    const QString dia = diaDeLaLista();
    const QString usuario = Estado().gUsuario.trimmed();
    // A settings read that failed has said so in its own box.
    auto claveLeida = [&usuario](const QString& prefijo) -> std::optional<bool> {
        const std::optional<QString> valor = CfgLeida(prefijo + usuario);
        if (!valor) return std::nullopt;
        return valor->trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    };
    const std::optional<bool> mozo = claveLeida(QStringLiteral("ESMOZO_"));
    if (!mozo) return false;
    const std::optional<bool> verTodas = claveLeida(QStringLiteral("VERTODASCAJAS_"));
    if (!verTodas) return false;

    auto fallida = [&cn] {
        QString razon = cn.Errores().isEmpty() ? QStringLiteral("error desconocido")
                                               : cn.Errores().first().descripcion.trimmed();
        while (razon.endsWith(QLatin1Char('.'))) razon.chop(1);
        Dialogos().MsgBox(QStringLiteral("No se pudo leer la lista de cajas: ") +
                              razon + QStringLiteral(". La lista queda como estaba."),
                          vb::vbOKOnly | vb::vbCritical, QStringLiteral("Atención"));
        return false;
    };
    // The user's row told apart from a failed read: a user without a row
    // reads blank, as before.
    auto campoUsuario = [&](const char* campo) -> std::optional<QString> {
        clsRecordset rs;
        if (!cn.AbrirRecordset(QStringLiteral("SELECT %1 FROM TA_USUARIOS with(nolock) WHERE Nombre = %2")
                                   .arg(QLatin1String(campo), cn.FormatoSQL(usuario)),
                               rs))
            return std::nullopt;
        return clsFunciones::CompletarCodigo(rs.Eof() ? QString() : clsFunciones::NoNulo(rs.Campo(0)), 4);
    };

    QString filtro, cajaMozo;
    if (*mozo) {
        const std::optional<QString> leida = campoUsuario("IdCaja");
        if (!leida) return fallida();
        cajaMozo = *leida;
        filtro = QStringLiteral(" AND (IDCAJAS =") + cn.FormatoSQL(cajaMozo) + QStringLiteral(") ");
    } else if (*verTodas) {
        filtro = QStringLiteral(" AND (IDCAJAS <> '' AND NOT IDCAJAS IS NULL) ");
    } else {
        const std::optional<QString> unidad = campoUsuario("Unegocio");
        if (!unidad) return fallida();
        filtro = QStringLiteral(" AND (IDCAJAS <> '' AND NOT IDCAJAS IS NULL) AND UNEGOCIO=") + cn.FormatoSQL(*unidad) +
                 QStringLiteral(" ");
    }

    // The descriptions of every box, read once instead of once per entry.
    struct Caja {
        QString codigo, descripcion;
    };
    QList<Caja> cajas;
    QHash<QString, QString> descripciones;
    {
        clsRecordset rs;
        if (!cn.AbrirRecordset(QStringLiteral("SELECT IDCAJAS, DESCRIPCION FROM V_Ta_Cajas order by IDCAJAS"), rs))
            return fallida();
        for (; !rs.Eof(); rs.MoveNext()) {
            const Caja c{clsFunciones::NoNulo(rs.Campo(0)), clsFunciones::NoNulo(rs.Campo(1))};
            // A row with a blank code is no box: offered, its description
            // would be read as a code ("   CAJA" is box "C").
            if (c.codigo.trimmed().isEmpty()) continue;
            cajas << c;
            if (!descripciones.contains(claveCodigo(c.codigo))) descripciones.insert(claveCodigo(c.codigo), c.descripcion);
        }
    }

    QStringList delDia;
    {
        clsRecordset rs;
        if (!cn.AbrirRecordset(QStringLiteral("SELECT IDCAJAS FROM MV_ASIENTOS WHERE FECHA=") + cn.LiteralFecha(dia) +
                                   QStringLiteral(" ") + filtro + QStringLiteral(" Group By IDCAJAS"),
                               rs))
            return fallida();
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codigo = clsFunciones::NoNulo(rs.Campo(0));
            if (codigo.trimmed().isEmpty()) continue;
            delDia << codigo.trimmed() + QStringLiteral("    ") + descripciones.value(claveCodigo(codigo));
        }
    }

    // Every read went through: the list is made anew.
    m_listaLeida = true;
    m_diaLista = dia;
    m_fhOperativa = dia;
    VerTodasCajas = *verTodas;
    ChkTodas->hide();
    CmtTrans->setVisible(!*mozo);
    CmbUsuarios->clear();
    CmbUsuarios->addItems(delDia);

    auto listada = [this](const QString& codigo) {
        for (int i = 0; i < CmbUsuarios->count(); ++i)
            if (codigoDeEntrada(CmbUsuarios->itemText(i)).compare(codigo.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };

    if (VerTodasCajas) {
        ChkTodas->show();
        for (const Caja& c : cajas)
            if (!listada(c.codigo))
                CmbUsuarios->addItem(c.codigo.trimmed() + QStringLiteral("   ") + c.descripcion.trimmed());
    } else if (*mozo) {
        Estado().gCaja = cajaMozo;
        const QString propia = claveCodigo(Estado().gCaja);
        for (const Caja& c : cajas)
            if (claveCodigo(c.codigo) == propia) {
                if (!listada(c.codigo))
                    CmbUsuarios->addItem(c.codigo.trimmed() + QStringLiteral("   ") + c.descripcion.trimmed());
                break;
            }
    }

    // A day with no movement of the user's boxes (a new day, a date typed)
    // would leave the list blank while the report runs for the run-time box,
    // and the commands would act for no box: that box is offered, as a
    // waiter's own box is.
    if (CmbUsuarios->count() == 0 && !Estado().gCaja.trimmed().isEmpty()) {
        const QString propia = clsFunciones::CompletarCodigo(Estado().gCaja.trimmed(), 4).toUpper();
        for (const Caja& c : cajas)
            if (clsFunciones::CompletarCodigo(c.codigo.trimmed(), 4).toUpper() == propia) {
                CmbUsuarios->addItem(c.codigo.trimmed() + QStringLiteral("   ") + c.descripcion.trimmed());
                break;
            }
    }

    if (CmbUsuarios->count() > 0) CmbUsuarios->setCurrentIndex(0);
    const QString caja = Estado().gCaja.trimmed();
    if (!caja.isEmpty())
        for (int i = 0; i < CmbUsuarios->count(); ++i)
            if (codigoDeEntrada(CmbUsuarios->itemText(i)).compare(caja, Qt::CaseInsensitive) == 0) {
                CmbUsuarios->setCurrentIndex(i);
                break;
            }
    // "Todas las Cajas" and "Transferencias" may have come or gone.
    ubicarControles();
    return true;
}

QString FrmDetalleCaja::diaDeLaLista() const {
    return !CierreCajaRango && m_txtFecha->text().compare(m_fhOperativa, Qt::CaseInsensitive) != 0 ? m_txtFecha->text()
                                                                                                 : m_fhOperativa;
}

void FrmDetalleCaja::leerListaDeLaFecha() {
    // Leaving the box with the day the list already shows reads nothing: the
    // first click after the start is then the clicked command's alone, with
    // its own wait. Another day's list is one command, waited for once and
    // said once; a click that took the focus away meets the list kept.
    if (m_listaLeida && diaDeLaLista().compare(m_diaLista, Qt::CaseInsensitive) == 0) return;
    const ComandoBD comando(gConexion(), QStringLiteral("Fecha Operativa"));
    CargarUsuarios();
}

QString FrmDetalleCaja::CajaSeleccionada() const {
    return clsFunciones::CompletarCodigo(CmbUsuarios->currentText().left(4).trimmed(), 4);
}

void FrmDetalleCaja::AplicarEstadoInicial() {
    // The restored state stands as it was saved: forcing maximised over a
    // saved normal size would lose it at the next exit.
    if (!m_estadoRestaurado) setWindowState(windowState() | Qt::WindowMaximized);
}

// ---- The operating-date box --------------------------------------------------------

void FrmDetalleCaja::CampoValida(QLineEdit* texto) {
    m_campoInvalido = false;
    if (!texto) return;
    if (texto->property("DataField").toString().compare(kCampoFecha, Qt::CaseInsensitive) != 0) return;
    texto->setText(FechaTecleada(texto->text()));
    if (esFecha(texto->text())) return;
    m_campoInvalido = true;
    Dialogos().MsgBox(QStringLiteral("La Fecha Ingresada no es válida!!!"), vb::vbCritical,
                      QStringLiteral("Aviso al operador..."));
}

void FrmDetalleCaja::txtFechaGotFocus() {
    m_campoActual = m_txtFecha->property("Index").toInt();
    // Focus coming back from the message that refused a date keeps the last
    // good date as the one Esc gives back.
    if (esFecha(FechaTecleada(m_txtFecha->text())) || m_fechaAlEntrar.isEmpty())
        m_fechaAlEntrar = m_txtFecha->text();
    // After the box's own focus handling, which sets a selection of its own.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QString texto = m_txtFecha->text();
            int inicio = 0;
            while (inicio < texto.size() && texto.at(inicio).isSpace()) ++inicio;
            m_txtFecha->setCursorPosition(0);
            m_txtFecha->setSelection(inicio, int(texto.trimmed().size()));
        },
        Qt::QueuedConnection);
}

void FrmDetalleCaja::txtFechaKeyDown(QKeyEvent* evento) {
    BusquedaCodigo1->CodigoAnt = m_txtFecha->text();
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        CampoValida(m_txtFecha);
        if (!m_campoInvalido) focusNextChild();
    }
}

void FrmDetalleCaja::txtFechaKeyUp(QKeyEvent* evento) {
    BusquedaCodigo1->gConnString = gConexion().CadenaConexion();
    BusquedaCodigo1->Buscar = m_txtFecha->text();
    const int tecla = teclas::CodigoVirtual(evento);
    ActivaBusquedaCodigo(BusquedaCodigo1, m_txtFecha, tecla, QStringLiteral("0"));
}

void FrmDetalleCaja::txtFechaLostFocus() {
    m_txtFecha->setStyleSheet(QStringLiteral("QLineEdit { background-color: white; color: black; }"));
    m_txtFecha->setText(FechaTecleada(m_txtFecha->text()));
    if (m_txtFecha->property("DataField").toString().compare(kCampoFecha, Qt::CaseInsensitive) == 0) leerListaDeLaFecha();
}

void FrmDetalleCaja::codigoSeleccionado() {
    if (m_campoActual == 0) {
        m_txtFecha->setText(BusquedaCodigo1->codigo.trimmed());
        m_txtFecha->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        txtFechaKeyDown(&enter);
    }
    BusquedaCodigo1->hide();
}

bool FrmDetalleCaja::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_txtFecha) {
        switch (evento->type()) {
        case QEvent::FocusIn: txtFechaGotFocus(); break;
        case QEvent::FocusOut: txtFechaLostFocus(); break;
        case QEvent::KeyPress: {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            // Esc gives back the date the box had and stays in the box: it
            // never reaches "Salir", which would end the program.
            if (tecla->key() == Qt::Key_Escape) {
                m_txtFecha->setText(m_fechaAlEntrar);
                m_txtFecha->selectAll();
                // The message that refused a date took the focus and the
                // boxes were read for that date: read them for this one.
                if (m_txtFecha->property("DataField").toString().compare(kCampoFecha, Qt::CaseInsensitive) == 0)
                    leerListaDeLaFecha();
                return true;
            }
            txtFechaKeyDown(tecla);
            if (!tecla->text().isEmpty()) {
                int ascii = tecla->text().at(0).unicode();
                clsCampos::FiltrarTecla(m_txtFecha, ascii);
                if (ascii == 0) return true;
            }
            break;
        }
        case QEvent::ShortcutOverride:
            // Esc belongs to the box: the window's Esc shortcut ("Salir")
            // must not take it first.
            if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
                evento->accept();
                return true;
            }
            break;
        case QEvent::KeyRelease: txtFechaKeyUp(static_cast<QKeyEvent*>(evento)); break;
        default: break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---- Commands of the window ----------------------------------------------------------

void FrmDetalleCaja::ChkTodas_Click() {
    m_todasCajas = ChkTodas->checkState() == Qt::Checked;
    CmbUsuarios->setEnabled(!m_todasCajas);
}

void FrmDetalleCaja::CmdCancelar_Click() {
    // Read as stored: a value with blanks around it does not count here.
    VerTodasCajas = leerClaveSi(QStringLiteral("VERTODASCAJAS_"), false);
    clsFunciones::GuardarEstadoFormulario(this, QString());
    hide();
    TerminarPrograma(0);
}

void FrmDetalleCaja::done(int resultado) {
    clsFunciones::GuardarEstadoFormulario(this, QString());
    QDialog::done(resultado);
}

void FrmDetalleCaja::keyPressEvent(QKeyEvent* evento) {
    // Esc presses the window's cancel button, "Salir", as it always did;
    // the close box only unloads.
    if (evento->key() == Qt::Key_Escape) {
        CmdCancelar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void FrmDetalleCaja::showEvent(QShowEvent* evento) {
    if (!m_cargado) Cargar();
    QDialog::showEvent(evento);
}

void FrmDetalleCaja::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    ubicarControles();
}

void FrmDetalleCaja::ubicarControles() {
    // A caption too long for its place grows leftwards, up to the box it names.
    for (auto [rotulo, caja] : {std::pair<QLabel*, QWidget*>{Label2, m_txtFecha}, std::pair<QLabel*, QWidget*>{Label1, CmbUsuarios}}) {
        const int necesario = rotulo->fontMetrics().horizontalAdvance(rotulo->text()) + 2 * rotulo->margin() + 2;
        const QRect diseno = m_diseno.value(rotulo);
        if (diseno.width() < necesario)
            m_diseno[rotulo] = QRect(qMax(0, m_diseno.value(caja).x() - 2 - necesario), diseno.y(), necesario, diseno.height());
    }
    // Each command as wide as its caption needs (never under the classic
    // width), in its row's order: no caption is cut.
    for (const QList<QPushButton*>& fila : m_filasComandos) {
        int x = twips::APixeles(120);
        for (QPushButton* b : fila) {
            const int w = qMax(twips::APixeles(1380), b->sizeHint().width());
            m_diseno[b] = QRect(x, m_diseno.value(b).y(), w, m_diseno.value(b).height());
            x += w + twips::APixeles(60);
        }
    }
    // The rows as designed while they fit the window; a row that does not
    // runs onto further lines, and what lies under it moves down with it, so
    // a small screen still shows "Salir" and the box's state.
    QList<QList<QList<QWidget*>>> filas = {m_piezasSuperiores};
    for (const QList<QPushButton*>& fila : m_filasComandos) {
        QList<QList<QWidget*>> piezas;
        for (QPushButton* b : fila) piezas.append({b});
        filas << piezas;
    }
    int bajada = 0;
    for (const QList<QList<QWidget*>>& fila : std::as_const(filas))
        bajada += UbicarFilaEnAncho(fila, m_diseno, width() - twips::APixeles(120), bajada);
    m_altoSuperior = twips::APixeles(kAltoSuperior) + bajada;

    const int ancho = twips::DesdePixeles(width());
    const int alto = twips::DesdePixeles(height());
    const int altoBarra = twips::DesdePixeles(sbStatusBar->sizeHint().height());
    sbStatusBar->setGeometry(0, height() - sbStatusBar->sizeHint().height(), width(), sbStatusBar->sizeHint().height());

    const int arriba = twips::DesdePixeles(m_altoSuperior);
    const int altoExplorador = qMax(300, alto - (arriba + 1800 - kAltoSuperior) - altoBarra);
    Label8->move(0, m_altoSuperior);
    Frame1->move(twips::APixeles(120), m_altoSuperior);
    // The browser starts at the window's own left edge (its client origin):
    // the window's position on the screen has no say inside it.
    if (lstRendiciones->isVisibleTo(this)) {
        const int anchoLista = twips::DesdePixeles(lstRendiciones->width());
        WbExplorer->setGeometry(twips::Rect(anchoLista + 100, arriba, qMax(300, ancho - 300 - anchoLista),
                                            altoExplorador));
        lstRendiciones->setGeometry(twips::Rect(0, arriba + twips::DesdePixeles(Label8->height()), anchoLista,
                                                qMax(300, altoExplorador - twips::DesdePixeles(Label8->height()) - 10)));
    } else {
        WbExplorer->setGeometry(twips::Rect(0, arriba, qMax(300, ancho - 250), altoExplorador));
    }
    // The voucher frame keeps its designed place and size where the window
    // has room for them, else it is brought inside the window.
    QRect marco = m_diseno.value(frmComprobantesAfectados).translated(0, bajada);
    const QRect sitio = rect().adjusted(0, m_altoSuperior, 0, -sbStatusBar->height());
    marco.setWidth(qMin(marco.width(), sitio.width()));
    marco.setHeight(qMin(marco.height(), sitio.height()));
    if (marco.right() > sitio.right()) marco.moveRight(sitio.right());
    frmComprobantesAfectados->setGeometry(marco);
    const QSize cartel = twips::Tamano(5400, 1800);
    const QRect b = WbExplorer->geometry();
    FrmCartel->setGeometry(b.x() + (b.width() - cartel.width()) / 2, b.y() + (b.height() - cartel.height()) / 3,
                           cartel.width(), cartel.height());
}

// ---- The report page ---------------------------------------------------------------

void FrmDetalleCaja::CrearTemp() {
    const PaginaInforme::ArchivosInforme a = PaginaInforme::CrearTemp();
    DirTemp = a.DirTemp;
    ArchTemp = a.ArchTemp;
    if (!a.ArchivoCSS.isEmpty()) ArchivoCSS = a.ArchivoCSS;
    // The page of the last run leaves the screen: until this run is whole no
    // report is shown, and none is printed or mailed.
    PaginaMostrada.clear();
    m_paginaPedida.clear();
    WbExplorer->setUrl(QUrl(QStringLiteral("about:blank")));
    WbExplorer->setVisible(true);
}

void FrmDetalleCaja::NavegarA(const QString& ruta) {
    m_paginaPedida = QUrl::fromLocalFile(ruta);
    m_reintentosPagina = 0;
    WbExplorer->setUrl(m_paginaPedida);
}

void FrmDetalleCaja::CmdImprimir_Click() {
    if (PaginaMostrada.isEmpty()) {
        Dialogos().MsgBox(QString::fromUtf8(kSinInformeImprimir), vb::vbExclamation, QStringLiteral("Imprimir"));
        return;
    }
    ComandosEnvio::ImprimirPagina(*WbExplorer, this);
}

void FrmDetalleCaja::cmdSincronizar_Click() {
    ComandosEnvio::Sincronizar([this](bool activos) { comandosActivos(activos); });
}

void FrmDetalleCaja::CmdMail_Click() {
    // Before any report nothing is said (the load runs one at once); after
    // one that failed, a silent command would look broken.
    if (PaginaMostrada.isEmpty() && !ArchTemp.isEmpty()) {
        Dialogos().MsgBox(QString::fromUtf8(kSinInformeEnviar), vb::vbExclamation, QStringLiteral("Mensaje"));
        return;
    }
    std::unique_ptr<ComandosEnvio::IVentanaEnvio> compartida;
    if (!VentanaEnvio) compartida = ComandosEnvio::VentanaEnviar();
    ComandosEnvio::Mensaje(VentanaEnvio ? *VentanaEnvio : *compartida, PaginaMostrada, ArchivoCSS, FechaReporte());
}

void FrmDetalleCaja::mostrarEstado(const QString& estado, bool cerrada) {
    LblEstado->setText(estado);
    // A style sheet, not the palette: the window's styling pass gives it a
    // style sheet, under which a child's palette colours are not drawn.
    // White on the closed red reads; the styling's dark red would not.
    const QColor fondo = cerrada ? QColor(255, 0, 0) : QColor(0, 255, 255);
    LblEstado->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                                 .arg(fondo.name(), cerrada ? QStringLiteral("white") : QStringLiteral("black")));
    // The report just run is that of its box: the status bar says which.
    MostrarCajaBarraEstado(sbStatusBar, Estado().gCaja, &gConexion());
    cmdCierre->setEnabled(!cerrada);
    CmdBilletes->setEnabled(!cerrada);
    CmdAbrir->setEnabled(cerrada);
    CmdFF->setEnabled(!cerrada);
    // A closed box takes no movement and no second closing until re-opened.
    CmdGastos->setEnabled(!cerrada);
    CmdTurno->setEnabled(!cerrada);
}

void FrmDetalleCaja::ManejarEnlace(const QUrl& direccion) {
    const auto enlace = EnlacesInforme::LeerEnlace(direccion.toString());
    if (!enlace) return;
    UltimoEnlace = enlace;
    if (AlAbrirEnlace) AlAbrirEnlace(*enlace);
    else noDisponible();
}

void FrmDetalleCaja::Command9_Click() {
    if (!m_panel->Logica.PuedeAlternar(Command9->text(), VerTodasCajas)) return;
    if (!Frame1->isHidden()) {
        Frame1->hide();
        Command9->setText(QString::fromLatin1(OpcionesDetalle::kMostrar));
    } else {
        Frame1->show();
        Frame1->raise();
        Command9->setText(QString::fromLatin1(OpcionesDetalle::kOcultar));
        m_panel->lblEstadoGuardar->setText(QStringLiteral("..."));
    }
}

void FrmDetalleCaja::CmdAceptar_Click() {
    if (!Frame1->isHidden()) {
        Frame1->hide();
        Command9->setText(QString::fromLatin1(kCaptionMostrarDetalle));
    }
    // One command, whoever asks (the button, the load, a command or a
    // window that rebuilds the page when it is done): a held database is
    // waited for once and said once, naming it, and a run it stopped leaves
    // no day for the commands to write.
    const ComandoBD comando(gConexion(), QStringLiteral("Aceptar  >>>"));
    // A text that is no date runs no report: the page on screen, its state,
    // the range, the hand-over choice and the day the commands write stay
    // as they were. Range mode refuses it in the date box's own words.
    m_txtFecha->setEnabled(true);
    // A date typed and applied without leaving the box is brought to the
    // form every section and record reads, as leaving it would.
    m_txtFecha->setText(FechaTecleada(m_txtFecha->text()));
    // The list the load could not read is read first: until it is, the
    // run-time box may be one the user is not offered.
    if (m_cargado && !m_listaLeida && !CargarUsuarios()) return;
    if (CierreCajaRango) {
        CampoValida(m_txtFecha);
        if (m_campoInvalido) return;
    } else if (!esFecha(m_txtFecha->text())) {
        Dialogos().MsgBox(QStringLiteral("Fecha incorrecta"), vb::vbOKOnly);
        return;
    }

    FhRangoDesde = m_txtFecha->text();
    FhRangoHasta = m_txtFecha->text();

    // A text that is no date gets no closing record: the report refuses it
    // with its own message right after.
    if (esFecha(m_txtFecha->text())) {
        qint32 id = m_idCierreActual;
        CierreAperturaCaja::VerificaApertura(clsFunciones::CompletarCodigo(Estado().gCaja, 4), m_txtFecha->text(), id);
        m_idCierreActual = id;
    }
    // Stopped before the run: the page on screen stays.
    if (comando.Detenido()) return;

    CrearTemp();
    // Until this run is whole no report is on screen, and no command writes.
    m_enPantalla.reset();

    EntradaInforme entrada;
    entrada.TextoFecha = m_txtFecha->text();
    entrada.TextoCaja = m_todasCajas ? QString() : CmbUsuarios->currentText();
    entrada.TodasCajas = m_todasCajas;
    entrada.CierreCajaRango = CierreCajaRango;
    entrada.FhRangoDesde = FhRangoDesde;
    entrada.FhRangoHasta = FhRangoHasta;
    entrada.Opciones = Opciones;
    entrada.ArchTemp = ArchTemp;
    m_informeEnCurso = true;
    const ResultadoInforme resultado = m_informe->verDetalleCaja(entrada, m_estadoInforme);
    m_informeEnCurso = false;
    m_fhOperativa = m_estadoInforme.FhOperativa.isEmpty() ? m_fhOperativa : m_estadoInforme.FhOperativa;
    BilletesRendidos = m_estadoInforme.BilletesRendidos;
    // A run the held database stopped is no report: nothing is shown, and
    // the commands have no day to write until one runs whole.
    if (comando.Detenido()) return;
    if (resultado == ResultadoInforme::Completo) {
        NavegarA(ArchTemp);
        PaginaMostrada = ArchTemp;
    }
    // A run that went through for the box and day above (whole, or with a
    // page the disk could not hold) makes them the ones the commands write;
    // a cancelled one leaves none.
    const bool aplicado = m_estadoInforme.FechaReporte == entrada.TextoFecha &&
                          (entrada.TodasCajas || m_estadoInforme.CajaReporte ==
                                                     clsFunciones::CompletarCodigo(entrada.TextoCaja.left(4).trimmed(), 4));
    if (aplicado && (resultado == ResultadoInforme::Completo || resultado == ResultadoInforme::Abandonado))
        m_enPantalla = DiaEnPantalla{m_estadoInforme.CajaReporte, m_estadoInforme.FechaReporte, entrada.TodasCajas,
                                     entrada.FhRangoDesde, entrada.FhRangoHasta};
    if (CierreCajaRango) m_incluidos->LlenarCierres(RendicionCaja::cargarUltimasRendiciones(CmbUsuarios->currentText(), m_todasCajas));
}

// The hand-over: the candidate list the report loads in range mode, the
// frame's search and accept, "Imprimir recibido" and the reprint of a past
// closing.
void FrmDetalleCaja::conectarRendicion() {
    m_incluidos = new VistaComprobantesIncluidos(frmComprobantesAfectados, lstRendiciones, m_seleccion);
    m_informe->CargarSeleccion = [this](ContextoInforme& ctx, const QString& fhDesde, const QString& caja) {
        // A choice made for another box or period is not carried over: the
        // new one starts from its own candidates, every one ticked.
        const QString clave = (ctx.TodasCajas ? QStringLiteral("*") : caja.trimmed()) + QLatin1Char('|') + fhDesde +
                              QLatin1Char('|') + FhRangoHasta;
        const bool otra = clave != m_claveSeleccion;
        if (otra) m_seleccion = SeleccionComprobantes{};
        m_claveSeleccion = clave;
        m_seleccion.CargaComprobantesASeleccionar(
            ctx.cn, {FhRangoDesde, FhRangoHasta, fhDesde, caja, ctx.TodasCajas, ctx.IncluirRendidos, QString()},
            [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
        if (otra) m_incluidos->OtrosCandidatos();
        m_incluidos->Llenar();
    };
    // A search finds rows to show; the candidates and the ticks stay.
    m_incluidos->AlBuscar = [this](const QString& buscar) {
        // The candidates are those of the report's box, whatever the list
        // shows now.
        QString caja = m_estadoInforme.CajaReporte.trimmed();
        if (caja.isEmpty()) caja = codigoDeEntrada(CmbUsuarios->currentText());
        if (caja.isEmpty()) caja = Estado().gCaja.trimmed();
        clsConexionBD& cn = gConexion();
        return m_seleccion.Buscar(cn,
                                  {FhRangoDesde, FhRangoHasta, FhRangoDesde, clsFunciones::CompletarCodigo(caja, 4),
                                   m_todasCajas, m_estadoInforme.IncluirRendidos, buscar},
                                  [&cn](const QString& sql, clsRecordset& rs) {
                                      if (cn.AbrirRecordset(sql, rs)) return true;
                                      if (!cn.Errores().isEmpty())
                                          Dialogos().MsgBox(cn.Errores().first().descripcion, vb::vbOKOnly);
                                      return false;
                                  });
    };
    // A choice is applied to the box and day it was made on: with another
    // day or box typed above it stays, unapplied, and the cashier is told.
    m_incluidos->PuedeAceptar = [this] { return m_comandos->DiaDeLaEleccion().has_value(); };
    m_incluidos->AlAceptar = [this] { CmdAceptar_Click(); };
    m_incluidos->AlReimprimir = [this](const RendicionCaja::CierreAnterior& c) { RendicionCaja::ReimprimirCierre(c, m_todasCajas); };
    // The candidates shown are those of the report on screen: another day
    // or box typed above is applied first.
    connect(cmdSeleccionarCptesARendir, &QPushButton::clicked, this, [this] {
        if (m_comandos->DiaAEscribir(QStringLiteral("la lista de comprobantes no se abrió.")))
            m_incluidos->Mostrar();
    });
    connect(cmdImprimirDetalleRecibos, &QPushButton::clicked, this,
            [this] { RendicionCaja::ImprimirRecibido(*m_vistaComandos, m_todasCajas); });
}

// ---- Commands on the records of the box -----------------------------------------------

void FrmDetalleCaja::cmdBilletesClick() {
    // Without a box in the list the count would go to another box's record.
    const auto enPantalla = m_comandos->DiaDeVentana(QStringLiteral("Conteo Billetes"));
    if (!enPantalla) return;
    const auto dia = clsFunciones::TextoAFecha(enPantalla->fecha);
    if (!dia) return;
    // The count is for the box and day on screen now: the window is made for
    // them and stores its rows and their total there in one checked write,
    // or nothing.
    FrmBilletes ventana(enPantalla->caja.trimmed(), dia->date(), this);
    ventana.setWindowTitle(ventana.windowTitle() + QStringLiteral(" - Caja ") + enPantalla->CajaVisible() +
                           QStringLiteral(", fecha operativa ") + enPantalla->fecha);
    ventana.Logica().NoEsGuiaCarga = true;
    if (!ventana.ContarBilletes()) {
        // Another desk closed the day: the console shows it closed, without
        // rebuilding a report that would make records on a closed day.
        if (ventana.Logica().CajaCerrada()) mostrarEstado(QString::fromLatin1(CierreAperturaCaja::kCerrado), true);
        return;
    }
    BilletesRendidos = ventana.ImporteBilletes();
    m_comandos->TrasVentana(QStringLiteral("Conteo Billetes"),
                            QStringLiteral("El conteo de billetes de la caja ") + enPantalla->CajaVisible() +
                                QStringLiteral(" del ") + enPantalla->fecha +
                                QStringLiteral(" quedó grabado; no lo cargue de nuevo."),
                            true);
}

void FrmDetalleCaja::cmdFFClick() {
    // Without a box in the list the float would go to another box's record;
    // a day typed and not applied would get it under the last report's day.
    const auto dia = m_comandos->DiaDeVentana(QStringLiteral("Fondo Fijo"));
    if (!dia) return;
    QString grabado;
    {
        FrmFondoFijo ventana(this);
        // The window is narrow: a short title that its bar shows whole.
        ventana.setWindowTitle(QStringLiteral("Fondo Fijo - Caja ") + dia->CajaVisible() + QStringLiteral(" - ") +
                               dia->fecha);
        ventana.setCaja(dia->caja);
        ventana.setFhOper(dia->fecha);
        // A float that could not be read opens no window (the reason said),
        // and the report is not read again under the same fault.
        if (!ventana.MostrarModal()) return;
        if (ventana.result() == QDialog::Accepted) grabado = ventana.Logica().TextoGrabado();
    }
    m_comandos->TrasVentana(QStringLiteral("Fondo Fijo"), grabado, true);
}

std::unique_ptr<IConsolaCierre> CrearConsolaDetalleCaja() { return std::make_unique<ConsolaDetalleCaja>(); }

void QuitarFilasDeLaCopia() {
    for (clsConexionBD* cn : {&gConexion(), &gConexionRemota()}) {
        if (!cn->EstaConectado()) continue;
        // The end waits for nobody: whatever held the database was said
        // before the person chose to end, or was none of theirs.
        const EsperaBloqueo sinEsperar(*cn, 0);
        CierreAperturaCaja::BorrarClavePropia(*cn);
    }
}
