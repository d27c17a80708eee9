#pragma once
#include <QDialog>
#include <QHash>
#include <QRect>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "ComandosCaja.h"
#include "ComandosEnvio.h"
#include "ConsolaCierre.h"
#include "EnlacesInforme.h"
#include "InformeCaja.h"
#include "PaginaConsola.h"
#include "VisoresComprobante.h"
#include "PanelOpciones.h"
#include "SeleccionComprobantes.h"

class BusquedaCodigo;
class ComandosCaja;
class IConsolaCaja;
class MarcoProgreso;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class VistaComprobantesIncluidos;
class QPushButton;
class QStatusBar;
class QWebEngineView;

// "Detalle": the closing console, main window of the system. It holds the
// operating date, the list of cash boxes the user may see, the commands of
// the closing work and a browser that shows the closing report of the chosen
// box and date. Its load builds the box list and runs "Aceptar  >>>" at once,
// which gets or creates the closing record and writes and shows the report.
class FrmDetalleCaja : public QDialog {
    Q_OBJECT
public:
    explicit FrmDetalleCaja(QWidget* padre = nullptr);
    ~FrmDetalleCaja() override;

    // ---- Public properties ------------------------------------------------
    QString ArchTemp;           // the report page of this window
    QString DirTemp;            // its folder, with a trailing separator
    QString ArchivoCSS;         // the style sheet written beside it (the mail attaches it)
    double BilletesRendidos = 0;  // cash counted in notes for the box and date on screen
    // True when the setting "VERTODASCAJAS_" + the signed-on user reads "SI":
    // the start-up window comes back when the console closes.
    bool VerTodasCajas = false;
    bool CierreCajaRango = false;  // CIERRE_CAJA_RANGO_FECHA is "SI"
    QString FhRangoDesde;
    QString FhRangoHasta;

    // ---- Form state the commands read ---------------------------------------
    QString FhOperativa() const { return m_fhOperativa; }
    bool TodasCajas() const { return m_todasCajas; }
    bool CampoInvalido() const { return m_campoInvalido; }
    bool ProcesoCancelado() const;
    qint32 IdCierreActual() const { return m_idCierreActual; }
    const EstadoInforme& EstadoReporte() const { return m_estadoInforme; }
    QString CajaReporte() const { return m_estadoInforme.CajaReporte; }
    QString FechaReporte() const { return m_estadoInforme.FechaReporte; }
    InformeCaja& Informe() { return *m_informe; }
    void FijarCajaReporte(const QString& caja) { m_estadoInforme.CajaReporte = caja; }
    // The box and day of the report on screen: set when a run for the date
    // box and box list went through (its page whole or not), nothing from
    // the start of the next run until one does (a cancel leaves none).
    std::optional<DiaEnPantalla> InformeEnPantalla() const { return m_enPantalla; }
    // "Aceptar  >>>"'s report is being made now.
    bool InformeEnCurso() const { return m_informeEnCurso; }
    SeleccionComprobantes& Seleccion() { return m_seleccion; }
    // The frame "Comprobantes incluidos" and "Cierres anteriores".
    VistaComprobantesIncluidos& Incluidos() { return *m_incluidos; }
    // The display options the report reads: the panel's boxes.
    OpcionesInforme Opciones;
    PanelOpciones& Panel() { return *m_panel; }

    // ---- Procedures -------------------------------------------------------
    // The load; the first show runs it when the caller has not. False when
    // a database another program holds stopped it and the person did not
    // ask to run it again: the console is then not to be shown.
    bool Cargar();
    // The size the window opens with: as the last session left it
    // (maximised or its normal place and size), maximised the first time.
    void AplicarEstadoInicial();
    // Rebuilds the cash-box list for the operating date and the user's rights.
    // False when a read failed (said): the list, its chosen box, the
    // run-time box and the operating date stay as they were.
    bool CargarUsuarios();
    // Checks the operating date typed in the box; sets CampoInvalido.
    void CampoValida(QLineEdit* texto);
    // "Aceptar  >>>": the closing record of the run-time box and the report.
    void CmdAceptar_Click();
    // "Salir": reads the see-all key, saves the window's state, hides the
    // window and ends the program.
    void CmdCancelar_Click();
    // "Todas las Cajas".
    void ChkTodas_Click();
    // Gives the report page a new name, writes its style sheet and blanks
    // the browser.
    void CrearTemp();
    // Shows a file of the report folder in the browser.
    void NavegarA(const QString& ruta);
    // The selected cash box: the list's first four characters, four wide.
    QString CajaSeleccionada() const;
    // "&Imprimir": the page the browser shows, through the print dialog.
    // With no whole report on screen (the last one could not be written or
    // was cut short) it prints nothing, not even a blank sheet, and says so.
    void CmdImprimir_Click();
    // "Mensaje": the report page into the send window; after a report that
    // could not be written it says so and opens nothing.
    void CmdMail_Click();
    static constexpr const char* kSinInformeImprimir =
        "No se imprime el informe: el último no se completó (no se pudo escribir o se interrumpió) y una hoja en "
        "blanco no es el informe. Lo ya grabado queda grabado. Pulse \"Aceptar  >>>\" para generarlo de nuevo.";
    static constexpr const char* kSinInformeEnviar =
        "No se envía el informe: el último no se completó (no se pudo escribir o se interrumpió). Pulse "
        "\"Aceptar  >>>\" para generarlo de nuevo.";
    // "Enviar Información", with the commands off while its program runs.
    void cmdSincronizar_Click();
    // The send window "Mensaje" fills: the shared one unless one is given
    // here (tests; the window does not own it).
    ComandosEnvio::IVentanaEnvio* VentanaEnvio = nullptr;
    // The report page the browser shows; empty until a report is complete,
    // and again from the start of each run until it is.
    QString PaginaMostrada;

    // ---- Links of the page ----------------------------------------------------
    // A link clicked on the page, read back to its voucher and opened through
    // the viewers' routing (tests replace the hook; with none, the click says
    // the function is not available yet). The last one stays readable.
    std::function<void(const EnlacesInforme::Enlace&)> AlAbrirEnlace;
    std::optional<EnlacesInforme::Enlace> UltimoEnlace;
    void ManejarEnlace(const QUrl& direccion);

    // "<< Mostrar Detalle >>": opens or closes the display options panel.
    void Command9_Click();

    // The unload: the window's state is saved as it closes.
    void done(int resultado) override;

    // ---- Controls -------------------------------------------------------------
    QLineEdit* TxtFields(int indice = 0) const { return indice == 0 ? m_txtFecha : nullptr; }
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CmbUsuarios = nullptr;
    QCheckBox* ChkTodas = nullptr;
    BusquedaCodigo* BusquedaCodigo1 = nullptr;
    QLabel* LblEstado = nullptr;
    QWebEngineView* WbExplorer = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    MarcoProgreso* FrmCartel = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdBilletes = nullptr;
    QPushButton* CmdControlTarjeta = nullptr;
    QPushButton* CmdGastos = nullptr;
    QPushButton* CmdAbrir = nullptr;
    QPushButton* CmdFF = nullptr;
    QPushButton* cmdCierre = nullptr;
    QPushButton* CmdTurno = nullptr;
    QPushButton* CmdUtlFiscal = nullptr;
    QPushButton* CmtTrans = nullptr;
    QPushButton* cmdImprimirDetalleRecibos = nullptr;
    QPushButton* cmdSeleccionarCptesARendir = nullptr;
    QTreeWidget* lstRendiciones = nullptr;
    QLabel* Label8 = nullptr;
    QGroupBox* frmComprobantesAfectados = nullptr;
    QPushButton* CmdImprimir = nullptr;
    QPushButton* CmdMail = nullptr;
    QPushButton* cmdSincronizar = nullptr;
    QPushButton* Command9 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* Command1 = nullptr;
    QGroupBox* frameRangoFechas = nullptr;

    static constexpr const char* kCaptionMostrarDetalle = "<< Mostrar Detalle >>";
    static constexpr const char* kNoDisponible = VisoresComprobante::kNoDisponible;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construirControles();
    void ubicarControles();
    void conectarComandos();
    void noDisponible();
    void comandosActivos(bool activos);
    void mostrarEstado(const QString& estado, bool cerrada);
    bool leerClaveSi(const QString& prefijo, bool recortar) const;
    // What the load reads and shows, in the order it always did.
    void cargarDeLaBase();
    // At load: the staged rows of this workstation's ended copies go, and
    // this copy's own are set to go at the program's end.
    void limpiarStagingDeCopias();

    // The commands wired to the windows of the cash-box records.
    void cmdBilletesClick();
    void cmdFFClick();

    // The date box's events.
    void txtFechaGotFocus();
    void txtFechaKeyDown(QKeyEvent* evento);
    void txtFechaKeyUp(QKeyEvent* evento);
    void txtFechaLostFocus();
    void codigoSeleccionado();
    // The day the box list is read for: the date typed, or in range mode the
    // operating date.
    QString diaDeLaLista() const;
    // The date box left (or its date given back): the list read for its day,
    // as one command. A list already read for that day is not read again.
    void leerListaDeLaFecha();

    QLineEdit* m_txtFecha = nullptr;
    QString m_fhOperativa;
    // The box list has been read whole at least once since the load, and
    // the day it was last read for.
    bool m_listaLeida = false;
    QString m_diaLista;
    QString m_fechaAlEntrar;
    QList<QList<QPushButton*>> m_filasComandos;
    QList<QList<QWidget*>> m_piezasSuperiores;
    QHash<QWidget*, QRect> m_diseno;
    int m_altoSuperior = 0;  // pixels above the browser: the top row and the commands
    bool m_todasCajas = false;
    int m_campoActual = 0;
    bool m_campoInvalido = false;
    qint32 m_idCierreActual = 0;
    bool m_cargado = false;
    bool m_estadoRestaurado = false;

    SeleccionComprobantes m_seleccion;
    std::unique_ptr<InformeCaja> m_informe;
    EstadoInforme m_estadoInforme;
    std::optional<DiaEnPantalla> m_enPantalla;
    // The report page asked of the browser and not yet shown whole, and how
    // many times it was asked again after a load cut short.
    QUrl m_paginaPedida;
    int m_reintentosPagina = 0;
    bool m_informeEnCurso = false;
    // The box and period the hand-over selection was made for.
    QString m_claveSeleccion;
    QList<QPointer<QPushButton>> m_comandosApagados;
    std::unique_ptr<IConsolaCaja> m_vistaComandos;
    std::unique_ptr<ComandosCaja> m_comandos;
    std::unique_ptr<PanelOpciones> m_panel;
    VistaComprobantesIncluidos* m_incluidos = nullptr;
    void conectarRendicion();
};

// What the commands on the cash box read from the window and run on it.
class VistaComandos : public IConsolaCaja {
public:
    explicit VistaComandos(FrmDetalleCaja& f) : m_f(f) {}
    QString TextoFecha() const override;
    QString TextoCaja() const override;
    QString CajaReporte() const override;
    QString FechaReporte() const override;
    void FijarCajaReporte(const QString& caja) override;
    std::optional<DiaEnPantalla> InformeEnPantalla() const override;
    bool InformeEnCurso() const override;
    bool TodasCajas() const override;
    bool CierreCajaRango() const override;
    QString& FhRangoDesde() override;
    QString& FhRangoHasta() override;
    ComprobantesElegidos ComprobantesIncluidos() const override;
    void Aceptar() override;
    void Imprimir() override;
    void Mensaje() override;
    void EnviarInformacion() override;

private:
    FrmDetalleCaja& m_f;
};

// The console as the start-up window runs it (its console factory).
std::unique_ptr<IConsolaCierre> CrearConsolaDetalleCaja();

// What the program's end takes away once a console has loaded: this copy's
// staged rows, from whichever database it worked on, without waiting for a
// database another program holds (the next copy here takes them away then).
void QuitarFilasDeLaCopia();
