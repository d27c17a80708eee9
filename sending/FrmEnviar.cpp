/*
 * Runs the one shared window that sends a mail or a WhatsApp message, from its layout to the row
 * that logs the send. The widgets are built once by construir(), while Form_Load() fills them at
 * an opening and Form_Unload() empties them, with m_cargada and m_cargando telling which state
 * holds. A mail goes from the toolbar, a button or a key to cmdSend_Click() and on to
 * EnviarPyMail(), which ends in EnvioCorrecto() or EnvioFallido(). A WhatsApp message goes out as
 * a web address opened by cmdEnviarWhatsapp_Click(). Both paths check the log's column widths
 * before sending and finish in RegistrarEnvio(). While a transfer runs, closing the window counts
 * as a cancel.
 */
#include "FrmEnviar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "ArchivoIniSuite.h"
#include "ArchivosEnvio.h"
#include "Dialogos.h"
#include "EnlaceWeb.h"
#include "EnvioCorreo.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "EstiloLiviano.h"
#include "FrmMsgBox.h"
#include "FuncionesVB.h"
#include "LimiteTecleo.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ModLotes.h"
#include "ModSentencias.h"
#include "ModUtilVurBar.h"
#include "PaginaConsola.h"
#include "PersistenciaBarra.h"
#include "Rutas.h"
#include "TeclasBarra.h"
#include "Twips.h"
#include "UtilVur.h"
#include "VentanaEnPantalla.h"
#include "VentanaAtada.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "eMailAux.h"

// cmdSend_Click() leaves 0 or 1 here, after the automatic-send box, and cmdExit_Click() leaves 2,
// so a caller can tell a send from an exit.
int FrmEnviar::gEstadoEnvio = 0;
int FrmEnviar::gEnvioAutomatico = 0;
// CargarCuentaEnvio() resets this to a list with one empty text. The addresses therefore count
// from index 1, and a size of 3 means two addresses.
QStringList FrmEnviar::gDestinatariosElegidos;

namespace {

// The three hints are the placeholders of the contact boxes. textoContacto() and eventFilter()
// compare against the placeholder, so a hint that got into a box as real text still counts as no
// text.
const QString kHintNombre = QStringLiteral("Ingrese el Nombre");
const QString kHintCargo = QStringLiteral("Ingrese el Cargo");
const QString kHintCelular = QStringLiteral("Ingrese el Celular");
// The "Para" text that stands for a choice of several contacts; GrabarContacto() saves nothing
// when it finds it there.
const QString kSeleccionMultiple = QStringLiteral("Seleccion Multiple");
// Serves as the CodigoActivador of a failed mail and as the start of its status text, so the two
// always begin alike.
const QString kErrorAlEnviar = QStringLiteral("ERROR AL ENVIAR: ");
// Width of V_MA_EMAILMOV.status on SQL Server.
constexpr int kLargoStatus = 255;
// Typing limits of the boxes; what the program fills in goes in whole.
constexpr int kLargoDePara = 150;
constexpr int kLargoAsunto = 250;
constexpr int kLargoWhatsapp = 150;

// Positions and sizes here are in twips and pass through the twips helpers before they reach a
// widget.
constexpr int kAnchoVentana = 12045;
constexpr int kAltoVentana = 10185;
// The message box is low when a page preview lies under it and tall when it has the frame to
// itself.
constexpr int kAltoMensajeConPagina = 1260;
constexpr int kAltoMensajeSinPagina = 5460;
// What a short screen may take from the message (or the page's preview) so
// that the "Estado" group stays in sight, and what a narrow one may take from
// the margin right of the groups.
constexpr int kAltoCedible = 2800;
constexpr int kAnchoCedible = 105;
// The message group starts at 3180 and is 6200 high, so it ends at 9380, just above the "Estado"
// group at 9400. A change to one of these three needs the others checked.
constexpr int kArribaMensaje = 3180;
constexpr int kAltoMarcoMensaje = 6200;
constexpr int kArribaEstado = 9400;
// Lower edge of the page preview, measured inside the message group: 100 twips above that group's
// own 6200.
constexpr int kFondoPagina = 6100;

// Hands out a reference to the pointer, so that Instancia() can set it and the destructor can
// clear it through the same function.
FrmEnviar*& instancia() {
    static FrmEnviar* v = nullptr;
    return v;
}

// Held in a function so that it exists at its first use, whatever order the program's other static
// objects are built in. An empty function means that Form_Load() exports with eMailAux.
FrmEnviar::ExportadorReporte& exportador() {
    static FrmEnviar::ExportadorReporte f;
    return f;
}

// Blanks around either text and letter case do not count, so " si " equals "SI".
bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// A NULL column is shown as an empty text.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Opens a read of the main connection, asking retry / go on / leave on a
// failure. False when the caller must leave.
bool abrir(const QString& sql, clsRecordset& rs, const QString& rutina, bool* seguir = nullptr) {
    // Loops as long as the answer is retry. "seguir" is written on failure alone, true for
    // "ignore", so the caller must give it a starting value.
    for (;;) {
        if (gConexion().AbrirRecordset(sql, rs)) return true;
        const int r = ManejaError(gConexion().UltimoError(), -1, rutina);
        if (r == vb::vbRetry) continue;
        if (seguir) *seguir = (r == vb::vbIgnore);
        return false;
    }
}

// A recipient text that names several addresses.
bool variasDirecciones(const QString& para) {
    // Two addresses parted by just a blank have neither ";" nor ",", but they do have two "@",
    // which the count catches.
    return para.contains(QLatin1Char(';')) || para.contains(QLatin1Char(',')) || para.count(QLatin1Char('@')) > 1;
}

// The window's name, which the folder of a mailed page's copies carries.
const QString kNombre = QStringLiteral("FrmEnviar");

// An earlier run that crashed left its folder behind; this start clears it.
void limpiarAlIniciar() { CarpetaProceso::LimpiarRestosAlIniciar({kNombre}); }

}  // namespace

// Qt runs the function when the application object is constructed, before any window of this kind
// can exist and own such a folder.
Q_COREAPP_STARTUP_FUNCTION(limpiarAlIniciar)

FrmEnviar::FrmEnviar(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombre);
    construir();
}

// Clears the shared pointer only if it points at this object, so another FrmEnviar that is
// destroyed leaves the shared one reachable.
FrmEnviar::~FrmEnviar() {
    if (instancia() == this) instancia() = nullptr;
}

// Created at the first call and without a parent, so no other window deletes it;
// DestruirInstancia() has to.
FrmEnviar& FrmEnviar::Instancia() {
    if (!instancia()) instancia() = new FrmEnviar();
    return *instancia();
}

// Deleting a null pointer does nothing, so this may be called when no window was made. The
// destructor resets the pointer, and a later Instancia() builds a new window.
void FrmEnviar::DestruirInstancia() { delete instancia(); }

void FrmEnviar::EstablecerExportadorReporte(ExportadorReporte f) { exportador() = std::move(f); }

// Creates the widgets and their connections, once per object. Values that change from one opening
// to the next belong in Form_Load(), which can run many times on the same widgets.
void FrmEnviar::construir() {
    setWindowTitle(QStringLiteral("Formulario Envio de eMail"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    fijarMedida(kAltoVentana);

    m_c.UtilVur1 = new UtilVur(BolsaBarraEnvio(), this);
    m_c.UtilVur1->setObjectName(QStringLiteral("UtilVur1"));
    m_c.UtilVur1->setGeometry(twips::Rect(0, 0, kAnchoVentana, 1200));
    connect(m_c.UtilVur1, &UtilVur::click, this, [this](const QString& tag) { UtilVur1_click(tag); });

    auto* metodo = new QGroupBox(this);
    metodo->setObjectName(QStringLiteral("Frame1"));
    metodo->setFlat(true);
    metodo->setGeometry(twips::Rect(120, 1200, 11700, 400));
    m_c.ChkAutomatico = new QCheckBox(QStringLiteral("ENVIO AUTOMATICO"), metodo);
    m_c.ChkAutomatico->setToolTip(QStringLiteral("No pide confirmacion"));
    m_c.ChkAutomatico->setGeometry(twips::Rect(0, 60, 2400, 300));
    // The two options stay hidden but hold state: keyPressEvent() reads the first one to decide
    // which pane a key acts on.
    m_c.optMetodoEnvio[0] = new QRadioButton(QStringLiteral("Email"), metodo);
    m_c.optMetodoEnvio[1] = new QRadioButton(QStringLiteral("Whatsapp"), metodo);
    m_c.optMetodoEnvio[0]->hide();
    m_c.optMetodoEnvio[1]->hide();
    m_c.lblinfo2 = new QLabel(QStringLiteral("USA OUTLOOK "), metodo);
    m_c.lblinfo2->setGeometry(twips::Rect(2600, 60, 2000, 300));
    m_c.lblinfo2->hide();
    m_c.LblMailWSapp = new QLabel(QStringLiteral("..."), metodo);
    m_c.LblMailWSapp->setGeometry(twips::Rect(4800, 60, 6000, 300));

    auto* datos = new QGroupBox(QStringLiteral("Datos de email"), this);
    datos->setObjectName(QStringLiteral("Frame5"));
    datos->setGeometry(twips::Rect(120, 1620, 11700, 1500));
    const char* rotulos[] = {"De:", "Para:", "Contacto"};
    // Rows are 380 twips apart: "De" at 300, "Para" at 680 and "Contacto" at 1060. The loops below
    // that place the boxes repeat these steps.
    for (int i = 0; i < 3; ++i) (new QLabel(QString::fromLatin1(rotulos[i]), datos))->setGeometry(twips::Rect(120, 300 + i * 380, 900, 300));
    for (int i = 0; i < 2; ++i) {
        m_c.TxtFields[i] = new QLineEdit(datos);
        LimitarTecleo(m_c.TxtFields[i], kLargoDePara);
        m_c.TxtFields[i]->setGeometry(twips::Rect(1100, 300 + i * 380, 10400, 330));
        // The filter lets eventFilter() see the focus leave "Para", which starts the contact
        // look-up.
        m_c.TxtFields[i]->installEventFilter(this);
    }
    m_c.TxtFields[0]->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    // Each entry holds the address of the member that will point to the box, so one loop can
    // create the three boxes and store each where the rest of the class looks for it.
    const struct {
        QLineEdit** caja;
        const QString* hint;
        const char* ayuda;
    } contactos[] = {{&m_c.TxtNombre, &kHintNombre, "Nombre del contacto"},
                     {&m_c.TxtCargo, &kHintCargo, "Cargo"},
                     {&m_c.TxtTelefono, &kHintCelular, "Telefono"}};
    for (int i = 0; i < 3; ++i) {
        QLineEdit* caja = new QLineEdit(datos);
        caja->setPlaceholderText(*contactos[i].hint);
        caja->setToolTip(QString::fromLatin1(contactos[i].ayuda));
        // The boxes are 3400 wide in steps of 3500, so they start at 1100, 4600 and 8100 with a
        // gap of 100 between them.
        caja->setGeometry(twips::Rect(1100 + i * 3500, 1060, 3400, 330));
        caja->installEventFilter(this);
        *contactos[i].caja = caja;
    }
    m_c.cmdSend = new QPushButton(QStringLiteral("[F2] Enviar Email"), datos);
    m_c.CmdConsultar = new QPushButton(QStringLiteral("[F5] Consultar"), datos);
    m_c.cmdExit = new QPushButton(QStringLiteral("[ESC] Salir"), datos);
    // Hidden because the toolbar offers the same commands. cmdSend is still switched off during a
    // send and back on afterwards, so every path that ends a send has to restore it.
    for (QPushButton* b : {m_c.cmdSend, m_c.CmdConsultar, m_c.cmdExit}) b->hide();
    connect(m_c.cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(m_c.cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(m_c.CmdConsultar, &QPushButton::clicked, this, [this] { CmdConsultar_Click(); });

    auto* mensaje = new QGroupBox(QStringLiteral("Mensaje"), this);
    mensaje->setObjectName(QStringLiteral("Frame3"));
    mensaje->setGeometry(twips::Rect(120, kArribaMensaje, 11700, kAltoMarcoMensaje));
    m_marcoMensaje = mensaje;
    (new QLabel(QStringLiteral("Asunto:"), mensaje))->setGeometry(twips::Rect(120, 300, 900, 300));
    m_c.TxtFields[2] = new QLineEdit(mensaje);
    LimitarTecleo(m_c.TxtFields[2], kLargoAsunto);
    m_c.TxtFields[2]->setGeometry(twips::Rect(1100, 300, 10400, 330));
    m_c.txtAttach = new QLineEdit(mensaje);
    m_c.txtAttach->setStyleSheet(QStringLiteral("background-color: #C0FFC0;"));
    m_c.txtAttach->setGeometry(twips::Rect(1100, 680, 8200, 330));
    m_c.cmdBrowse = new QPushButton(QStringLiteral("Agregar"), mensaje);
    m_c.cmdBrowse->setToolTip(QStringLiteral("Buscar"));
    m_c.cmdBrowse->setGeometry(twips::Rect(9400, 680, 1000, 330));
    connect(m_c.cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    m_c.CmdAbrir = new QPushButton(QStringLiteral("Abrir"), mensaje);
    m_c.CmdAbrir->setGeometry(twips::Rect(10500, 680, 1000, 330));
    connect(m_c.CmdAbrir, &QPushButton::clicked, this, [this] { CmdAbrir_Click(); });
    m_c.Mensaje = new QPlainTextEdit(mensaje);
    m_c.Mensaje->setGeometry(twips::Rect(120, 1080, 11400, kAltoMensajeSinPagina));
    m_c.WebBrowser1 = new QWebEngineView(mensaje);
    m_c.WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    auto* pagina = new PaginaConsola(m_c.WebBrowser1);
    // The preview is there to be looked at, so the scripts of a mailed page do not run in it.
    pagina->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_c.WebBrowser1->setPage(pagina);
    m_c.WebBrowser1->setAcceptDrops(false);
    m_c.WebBrowser1->hide();
    // Once the load has ended, well or badly, no request is on its way. leerAlAbrir() relies on
    // this to know that it must ask for the page again.
    connect(m_c.WebBrowser1, &QWebEngineView::loadFinished, this, [this] { m_paginaPedida.clear(); });

    auto* estado = new QGroupBox(QStringLiteral("Estado"), this);
    estado->setObjectName(QStringLiteral("Frame4"));
    estado->setGeometry(twips::Rect(120, kArribaEstado, 11700, 700));
    m_marcoEstado = estado;
    m_c.lblProgress = new QLabel(QStringLiteral("%"), estado);
    m_c.lblProgress->setFrameShape(QFrame::Box);
    m_c.lblProgress->setGeometry(twips::Rect(120, 250, 900, 330));
    m_c.lstStatus = new QListWidget(estado);
    m_c.lstStatus->setGeometry(twips::Rect(1100, 200, 10400, 450));

    m_c.frameWhatsapp = new QGroupBox(QStringLiteral("Datos de Whatsapp"), this);
    m_c.frameWhatsapp->setObjectName(QStringLiteral("frameWhatsapp"));
    m_c.txtParaWhatsapp = new QLineEdit(m_c.frameWhatsapp);
    LimitarTecleo(m_c.txtParaWhatsapp, kLargoWhatsapp);
    m_c.txtMensajeWhatsapp = new QPlainTextEdit(m_c.frameWhatsapp);
    m_c.frameWhatsapp->hide();
    m_c.frmEspera = new QGroupBox(this);
    m_c.frmEspera->setObjectName(QStringLiteral("frmEspera"));
    // The three lines sit at 200, 600 and 1000. The first two are 6300 wide and end at 6420, left
    // of the "Cancelar" button at 6600. The third lies below the button, which ends at 690, and
    // may run to 8000.
    int y = 200;
    QList<QLabel*> lineas;
    for (const char* t : {"SUBIENDO ARCHIVO", "Aguarde por favor",
                          "Al enviar mensaje, el sistema pedirá que tenga abierto WhatsApp Web"}) {
        lineas << new QLabel(QString::fromUtf8(t), m_c.frmEspera);
        lineas.last()->setGeometry(twips::Rect(120, y, y < 1000 ? 6300 : 8000, 300));
        y += 400;
    }
    m_c.lblEspera = lineas[0];
    m_c.lblEsperaWhatsapp = lineas[2];
    m_c.cmdCancelarEspera = new QPushButton(QStringLiteral("Cancelar"), m_c.frmEspera);
    m_c.cmdCancelarEspera->setObjectName(QStringLiteral("cmdCancelarEspera"));
    m_c.cmdCancelarEspera->setGeometry(twips::Rect(6600, 240, 1600, 450));
    // Marks the wait as cancelled, and only while there is one, so a stray click cannot cancel the
    // next. EnviarPyMail() connects its own handler to this button for the length of a mail.
    connect(m_c.cmdCancelarEspera, &QAbstractButton::clicked, this, [this] {
        if (Esperando()) m_esperaCancelada = true;
    });
    m_c.frmEspera->hide();
    construirPanelWhatsapp();
    construirSalidaWhatsapp();
}

// Gives access to the widgets and loads the window first if needed. The test of m_cargando is
// essential: Form_Load() calls methods that come back here, and without it they would start the
// load again without end.
FrmEnviar::Controles& FrmEnviar::C() {
    if (!m_cargada && !m_cargando) Form_Load();
    return m_c;
}

// The editor parts lines with a line feed, while the rest of the program works with CR LF.
// EnvuelveHTML() depends on this, as it makes its line breaks from the CR. The added CRs also
// count towards the length checked by CabeEnRegistro().
QString FrmEnviar::TextoMensaje() {
    QString t = C().Mensaje->toPlainText();
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

// The reverse of TextoMensaje(): CR LF pairs become the single line feed the editor uses, so a
// text set and read back returns with the same pairs.
void FrmEnviar::setTextoMensaje(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    C().Mensaje->setPlainText(t);
}

// Asks whether the frame itself was hidden, not whether it can be seen, so the answer also holds
// while the whole window is not on screen.
bool FrmEnviar::ModoWhatsapp() const { return !m_c.frameWhatsapp->isHidden(); }

void FrmEnviar::showEvent(QShowEvent* e) {
    // The one shared window is opened from the console's report and from a
    // voucher's window: each time it is tied to the window whose command
    // opened it (the active one), and stays above that window.
    if (!e->spontaneous()) AtarVentanaA(this, QApplication::activeWindow());
    // LeerAntesDeMostrar() has just done the reading for this showing. The flag is used up here,
    // so the next showing reads again.
    if (m_leidaParaMostrar) m_leidaParaMostrar = false;
    else leerAlAbrir();
    QDialog::showEvent(e);
}

// Does the reading before the window appears, so that a caller can learn of a stopped command
// first. If the command was stopped, the window counts as not loaded and the next use runs
// Form_Load() in full rather than trusting half-read values.
void FrmEnviar::LeerAntesDeMostrar() {
    leerAlAbrir();
    m_leidaParaMostrar = !ComandoDetenido(gConexion());
    if (!m_leidaParaMostrar) m_cargada = false;
}

// A window that is not loaded gets the full Form_Load(); a loaded one has just its account and its
// preview renewed, so what is in its boxes stays.
void FrmEnviar::leerAlAbrir() {
    if (!m_cargada && !m_cargando) Form_Load();
    else if (m_cargada && !m_cargando) {
        // A window kept loaded between sends reads the account again at each
        // opening, so settings changed meanwhile are the ones used, and
        // previews the page it now holds: what is seen is what is attached.
        // The same file may have been rewritten meanwhile (two reports in
        // one second share a name), so it is read again, unless this opening
        // has just asked for it and it is still on its way.
        m_cuenta = ::CargarCuentaEnvio(Estado().gUsuario);
        const QUrl pagina = QUrl::fromLocalFile(ArchivoWeb);
        if (!ArchivoWeb.isEmpty() && MostrarAntes && pagina != m_paginaPedida) {
            // The address is already the current one, so a reload that goes round the cache is
            // asked for, which brings in new content under the same name. Another address goes
            // through pedirPagina().
            if (m_c.WebBrowser1->url() == pagina)
                m_c.WebBrowser1->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
            else
                pedirPagina(pagina);
        }
    }
}

// Prepares a window for use: attachment, account, message, contact and toolbar. The loading flag
// goes up first and m_cargada last, so calls to C() made in between get the widgets at once.
void FrmEnviar::Form_Load() {
    m_cargando = true;
    CerradoPorSalir = false;
    if (pSilencioso) setWindowState(windowState() | Qt::WindowMinimized);
    // A report named as the attachment is turned into a PDF here, and the PDF's path takes its
    // place both in archAdjunto and in the attachment box.
    if (archAdjunto.contains(QStringLiteral(".RPT"), Qt::CaseInsensitive)) {
        QString nombre, extension = QStringLiteral("PDF");
        const QString pdf = eMailAux::NombreArchivoTemporal(nombre, extension);
        // An installed exporter is judged by its result: the file must exist and hold at least one
        // byte. The built-in export is judged by the value it returns.
        const bool escrito = exportador() ? (exportador()(archAdjunto, pdf, 31), QFileInfo(pdf).size() > 0)
                                          : eMailAux::ExportarReporte(archAdjunto, pdf, 31);
        // A report that produced no file leaves no path to a missing attachment.
        if (!escrito && !pdf.isEmpty()) QFile::remove(pdf);
        archAdjunto = escrito ? pdf : QString();
        m_c.txtAttach->setText(archAdjunto);
    }
    m_c.lblinfo2->setVisible(igual(Cfg(QStringLiteral("eMail_Outlook")), QStringLiteral("SI")));
    m_c.frameWhatsapp->move(twips::Punto(120, 1320));
    m_c.frmEspera->move(twips::Punto(120, 1920));
    LinkPresupuestoActivo = Cfg(QStringLiteral("GeneralinkPrespuesto"));
    CargarCuentaEnvio();
    CargaMensaje();
    // The account's address fills an empty "De" only; one that is already there stays.
    if (m_c.TxtFields[0]->text().trimmed().isEmpty()) PonerTextoEntero(m_c.TxtFields[0], m_cuenta.eMailDe);
    m_c.Mensaje->setVisible(true);
    VerificarContacto();

    UtilVur& barra = *m_c.UtilVur1;
    for (const char* p : {"NuevoVisible", "BorrarVisible", "ReporteVisible", "CancelarVisible", "GrabarVisible"})
        barra.setPropiedad(QString::fromLatin1(p), false);
    // The toolbar outlives each load, so its items are cleared before they are added; otherwise a
    // second load would show them twice.
    barra.ClearItems();
    barra.LoadIconsFromFolder(CarpetaDatos() + QStringLiteral("/img_menu/"));
    barra.AddItem(QStringLiteral("ENVIAR"), QStringLiteral("Enviar"), QStringLiteral("Enviar"));
    barra.AddItem(QStringLiteral("CONSULTAR_50"), QStringLiteral("Consultar"), QStringLiteral("Consultar"));
    barra.AddItem(QStringLiteral("SALIR_50"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar"));
    barra.AddItem(QStringLiteral("Email"), QStringLiteral("Email"), QStringLiteral("Email"), true);
    barra.AddItem(QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), true);
    barra.SetItemChecked(QStringLiteral("Email"), true);
    barra.setPropiedad(QStringLiteral("TopOffset"), 90);
    // User and database name in upper case form the section: user "ana" on database "ventas" reads
    // from "ANA_VENTASStyles".
    const QString seccion = clsEstacion::UsuarioEstacion().toUpper() + QLatin1Char('_') +
                            gConexion().BaseConexion.toUpper() + QStringLiteral("Styles");
    const QString estilo = ModUtilVurBar::ReadIniValue(ArchivoIniSuite(), seccion, QStringLiteral("Styles"), QStringLiteral("1"));
    // The stored number counts one lower than the toolbar's: the default "1" gives style 2, and a
    // text without a leading number gives 0 and so style 1.
    const int estiloBarra = 1 + int(vb::Val(estilo));
    barra.setPropiedad(QStringLiteral("Estilo"), estiloBarra);
    m_c.optMetodoEnvio[0]->setChecked(true);
    AplicarEstiloLiviano(this, true, -1);
    // The styling pass themes every toolbar it finds; this window's own style wins.
    barra.setPropiedad(QStringLiteral("Estilo"), estiloBarra);
    m_cargando = false;
    m_cargada = true;
}

// Reads the sending user's account and decides whether the page preview shows. It shows for a page
// with MostrarAntes set, unless the send is manual; a manual send with MostrarAntes still loads
// the page, but keeps it hidden.
void FrmEnviar::CargarCuentaEnvio() {
    m_cuenta = ::CargarCuentaEnvio(Estado().gUsuario);
    gDestinatariosElegidos = QStringList{QString()};
    m_c.WebBrowser1->setAcceptDrops(false);
    m_navegadorVisible = false;
    if (!ArchivoWeb.isEmpty() && MostrarAntes) {
        m_navegadorVisible = true;
        const QRect g = m_c.WebBrowser1->geometry();
        m_c.WebBrowser1->setGeometry(twips::APixeles(10), g.y(), twips::APixeles(kAnchoVentana - 260), g.height());
        pedirPagina(QUrl::fromLocalFile(ArchivoWeb));
    }
    if (ArchivoWeb.isEmpty() || EnvioManual) m_navegadorVisible = false;
    m_c.WebBrowser1->setVisible(m_navegadorVisible);
    m_c.Mensaje->setVisible(true);
    // Must come after m_navegadorVisible has its final value, because the layout reads that flag
    // to decide who gives up height.
    fijarAltoMensaje(m_navegadorVisible ? kAltoMensajeConPagina : kAltoMensajeSinPagina);
}

// Keeps the height meant for a full-size window. ubicarAlto() takes off what the real window
// lacks, so the stored value is never a shortened one.
void FrmEnviar::fijarAltoMensaje(int twips) {
    m_altoMensaje = twips;
    ubicarAlto();
}

// Sets the range the window may shrink to, then takes the largest size. For 10185 the height may
// fall to 7385, and the width from 12045 to 11940. Limits come first, as resize() is held to them.
void FrmEnviar::fijarMedida(int altoTwips) {
    setMinimumSize(twips::Tamano(kAnchoVentana - kAnchoCedible, altoTwips - kAltoCedible));
    setMaximumSize(twips::Tamano(kAnchoVentana, altoTwips));
    resize(maximumSize());
    // Already on screen: brought inside it again.
    if (isVisible()) AjustarAPantalla(this);
}

void FrmEnviar::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    ubicarAlto();
}

// Shares out the height a short window lacks. If it is 100 pixels short, the message group loses
// 100, "Estado" moves up 100, and either the message box or the page preview gets 100 less. Each
// run starts from the full-size constants, so repeated resizes do not add up.
void FrmEnviar::ubicarAlto() {
    // A resize can come before construir() has made the groups; there is nothing to place yet.
    // m_marcoEstado is set after the message group and its contents, so testing it covers them
    // too.
    if (!m_marcoEstado) return;
    ubicarAltoWhatsapp();
    const int falta = qMax(0, twips::APixeles(kAltoVentana) - height());
    m_marcoMensaje->resize(m_marcoMensaje->width(), twips::APixeles(kAltoMarcoMensaje) - falta);
    m_marcoEstado->move(m_marcoEstado->x(), twips::APixeles(kArribaEstado) - falta);
    QRect g = m_c.Mensaje->geometry();
    // The message box gives up height only when it stands alone; with a preview on show the
    // preview gives it up instead.
    g.setHeight(twips::APixeles(m_altoMensaje) - (m_navegadorVisible ? 0 : falta));
    m_c.Mensaje->setGeometry(g);
    if (m_navegadorVisible) {
        // The page under the message; where the message is hidden (the report
        // shown as the message itself) the page takes its place too.
        const int debajo = g.bottom() + twips::APixeles(60);
        const int alto = twips::APixeles(kFondoPagina) - falta - debajo;
        // With the message hidden the page starts at the message's top and adds its height, so its
        // lower edge stays where it was.
        if (m_c.Mensaje->isHidden())
            m_c.WebBrowser1->setGeometry(m_c.WebBrowser1->x(), g.y(), m_c.WebBrowser1->width(), alto + g.height());
        else
            m_c.WebBrowser1->setGeometry(m_c.WebBrowser1->x(), debajo, m_c.WebBrowser1->width(), alto);
    }
}

// The request is noted before the load starts, so that the end of the load, which clears the note,
// cannot come first and leave a finished page marked as still on its way.
void FrmEnviar::pedirPagina(const QUrl& pagina) {
    m_paginaPedida = pagina;
    m_c.WebBrowser1->setUrl(pagina);
}

// Fills an empty message with the user's saved default, and failing that with two blank lines and
// the configured name. A message that already has text is left alone.
void FrmEnviar::CargaMensaje() {
    if (TextoMensaje().trimmed().isEmpty()) {
        // The send keeps the message in the auxiliary value (its value stays empty).
        QString t;
        // The key has to match the one EnviarPyMail() saves under: "UM_", the user and the
        // program's name. The same user thus has a separate default in each program.
        Cfg(QStringLiteral("UM_") + Estado().gUsuario.trimmed() + NombreEjecutable().trimmed(), &t);
        // A saved text holding "http:" in any letter case is not offered as a default.
        if (t.contains(QStringLiteral("http:"), Qt::CaseInsensitive)) t.clear();
        setTextoMensaje(t);
    }
    if (clsFunciones::LimpiarTexto(TextoMensaje()).trimmed().isEmpty())
        setTextoMensaje(QStringLiteral("\r\n\r\n") + Cfg(QStringLiteral("Nombre")).trimmed());
}

// Returns what the user really typed: a box whose text equals its own hint gives an empty text, so
// a hint is never saved as a contact's name, post or phone.
QString FrmEnviar::textoContacto(const QLineEdit* caja) {
    const QString t = caja->text();
    return igual(t, caja->placeholderText()) && !t.trimmed().isEmpty() ? QString() : t;
}

// Looks up the "Para" address and fills the three contact boxes from it. An empty address, a
// failed read and an unknown address end alike: the boxes are emptied. It works on m_c directly,
// as Form_Load() calls it midway.
void FrmEnviar::VerificarContacto() {
    Controles& c = m_c;
    const QString para = c.TxtFields[1]->text().trimmed();
    clsRecordset rs;
    bool hallado = false;
    if (!para.isEmpty() &&
        gConexion().AbrirRecordset(QStringLiteral("select Contacto as Nombre_y_Apellido, Cargo, Telefono, email  from "
                                                  "vt_e_mail where email = ") +
                                       gConexion().FormatoSQL(para),
                                   rs) &&
        !rs.Bof()) {
        hallado = true;
        c.TxtNombre->setText(texto(rs.Campo(QStringLiteral("Nombre_y_Apellido"))));
        c.TxtCargo->setText(texto(rs.Campo(QStringLiteral("Cargo"))));
        c.TxtTelefono->setText(texto(rs.Campo(QStringLiteral("Telefono"))));
    }
    if (!hallado) {
        c.TxtNombre->clear();
        c.TxtCargo->clear();
        c.TxtTelefono->clear();
        // Focus moves to the name only when the window can be seen, so a load before showing
        // leaves it alone.
        if (isVisible()) c.TxtNombre->setFocus();
    }
    // In the test mode the fixed subject and message replace what the boxes hold, at each look-up
    // and not just at loading.
    if (igual(Estado().gParametroAdicional, QStringLiteral("Email_Prueba"))) {
        PonerTextoEntero(c.TxtFields[2], QStringLiteral("MENSAJE DE PRUEBA VEXA VUR"));
        setTextoMensaje(QStringLiteral("Este es un mensaje de prueba para ajustar el envio de e-mail, si lo recibe le "
                                       "agradecira responder. \r\nMuchas gracias\r\n\r\nSoporte Técnico\r\n"
                                       "Progracion Vexa Vur"));
    }
    gConexion().CerrarRecordset(rs);
}

// Finds the contact by the address in "Para" or by the one passed in. A result of 0 means none was
// found or the read failed; the two are not told apart.
long FrmEnviar::ObtenerIdContacto(const QString& EMail) {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    long id = 0;
    const QString sql = QStringLiteral("SELECT TOP 1 * FROM MA_CONTACTOS where email = ") +
                        cn.FormatoSQL(m_c.TxtFields[1]->text().trimmed()) + QStringLiteral(" or email = ") +
                        cn.FormatoSQL(EMail.trimmed());
    if (cn.AbrirRecordset(sql, rs) && !rs.Bof()) id = rs.Campo(QStringLiteral("IdContacto")).toLongLong();
    cn.CerrarRecordset(rs);
    return id;
}

// Saves the recipient as a contact and, given an account, links the two. EMail is also an output:
// left empty, it comes back with the "Para" address. EnviarPyMail() passes neither account nor
// name, so its call can add a new contact but never changes a known one.
void FrmEnviar::GrabarContacto(QString& EMail, const QString& CuentaRel, const QString& NombreCuenta) {
    const QString rutina = QStringLiteral("GrabarContacto");
    clsConexionBD& cn = gConexion();
    const QString para = C().TxtFields[1]->text().trimmed();
    if (igual(para, kSeleccionMultiple)) return;
    // Several addresses typed by hand are no one contact.
    if (variasDirecciones(para)) return;

    clsRecordset rs;
    bool seguir = false;
    QString idContacto;
    bool actualizar = false;
    if (abrir(QStringLiteral("select Contacto as Nombre_y_Apellido, Cargo, Telefono, email  from vt_e_mail where "
                             "email = ") +
                  cn.FormatoSQL(para) + QStringLiteral(" or email = ") + cn.FormatoSQL(EMail.trimmed()),
              rs, rutina, &seguir)) {
        if (!rs.Bof()) {
            actualizar = true;
            idContacto = QString::number(ObtenerIdContacto(EMail));
        }
        cn.CerrarRecordset(rs);
    } else if (!seguir) {
        // The user chose to leave after a failed read. With "ignore" the method goes on, and the
        // contact is treated as new.
        return;
    }
    // The contact is known and the caller brought no name for it, so there is nothing to update.
    if (!idContacto.isEmpty() && NombreCuenta.isEmpty()) return;

    QString nombre = textoContacto(m_c.TxtNombre);
    QString cargo = textoContacto(m_c.TxtCargo);
    QString celular = textoContacto(m_c.TxtTelefono);
    if (EMail.isEmpty()) EMail = para;
    // The account's name steps in when no contact name was typed.
    if (nombre.isEmpty()) nombre = NombreCuenta;

    // Bound values keep the texts as typed (O'Brien stays O'Brien), so the
    // next look-up finds the contact and no second row is added.
    auto escribir = [&](const QString& sql, bool agregar, const QList<QPair<QString, QVariant>>& valores) {
        clsRecordset fila;
        // Opened as a dynamic set with optimistic locking because the row is written through it,
        // not just read.
        if (!cn.AbrirRecordset(sql, fila, clsRecordset::adOpenDynamic, clsRecordset::adLockOptimistic)) return false;
        // When updating, a row that is no longer there is left alone and counts as success, so the
        // transaction can still go on to the account link.
        if (agregar) fila.AddNew();
        else if (fila.Bof()) return true;
        // An empty box is stored as an empty text, as before, never as NULL.
        for (const auto& [campo, valor] : valores)
            fila.Fijar(campo, valor.typeId() == QMetaType::QString && valor.toString().isNull() ? QVariant(QStringLiteral(""))
                                                                                               : valor);
        const bool ok = fila.Update();
        cn.CerrarRecordset(fila);
        return ok;
    };
    const QString cuenta = CuentaRel.trimmed();
    // Declared outside the block because it is read after the transaction has ended.
    ErrorInfo error;
    {
        // The contact and its account link land together or not at all; a
        // failure is told once the transaction is undone.
        clsConexionBD::Transaccion t(cn);
        // For a new contact the condition is IdContacto = 0: the query is needed for its columns,
        // and AddNew() then supplies the row.
        bool ok = escribir(QStringLiteral("SELECT * FROM MA_CONTACTOS WHERE IdContacto = ") +
                               (actualizar ? cn.FormatoSQL(idContacto, QStringLiteral("@")) : QStringLiteral("0")),
                           !actualizar,
                           {{QStringLiteral("Nombre_y_Apellido"), nombre},
                            {QStringLiteral("Cargo"), cargo},
                            {QStringLiteral("CELULAR"), celular},
                            {QStringLiteral("email"), EMail}});
        if (ok && !cuenta.isEmpty()) {
            // A new contact's number is not known until its row is written, so it is read back
            // here, inside the same transaction.
            const long id = ObtenerIdContacto(EMail);
            const QString sql = QStringLiteral("SELECT * FROM MA_CONTACTOS_CUENTAS WHERE IDCONTACTO = ") + QString::number(id) +
                                QStringLiteral(" AND CUENTA = ") + cn.FormatoSQL(cuenta);
            clsRecordset rsCuenta;
            ok = cn.AbrirRecordset(sql, rsCuenta);
            // An existing link is not added a second time. A failed read counts as failure, not as
            // a missing link.
            const bool existe = ok && !rsCuenta.Bof();
            cn.CerrarRecordset(rsCuenta);
            if (ok && !existe)
                ok = escribir(sql, true, {{QStringLiteral("IDCONTACTO"), static_cast<qlonglong>(id)}, {QStringLiteral("CUENTA"), cuenta}});
        }
        // The last step, as nothing may be confirmed before both writes have succeeded. Leaving
        // the block unconfirmed undoes them.
        if (ok) ok = t.Confirmar();
        if (!ok) {
            error = cn.UltimoError();
            // A failure without details from the connection gets a text of its own; otherwise the
            // test below would pass over it and nothing would be logged.
            if (!error.hayError()) error = ErrorInfo{-1, QStringLiteral("No se pudo guardar el contacto."), {}, {}};
        }
    }
    // The contact is saved on the way to a send, which goes on: its failure
    // is logged, not asked about. A full disk is said once, where the send
    // ends (its row), with what became of the message.
    if (error.hayError())
        RegistraEnCvErr(rutina, QStringLiteral("No se guardó el contacto %1: (%2) %3")
                                    .arg(EMail.trimmed(), QString::number(error.numero), error.descripcion.trimmed()));
}

// Gathers the log row's values as column, label for the user, and text. CabeEnRegistro() measures
// this list and RegistrarEnvio() writes it, so the check and the row follow the same rules. A
// column added here is covered by both.
QList<FrmEnviar::CampoRegistro> FrmEnviar::CamposRegistro(bool esWhatsapp) {
    Controles& c = C();
    const QString usuario = Estado().gUsuario;
    if (esWhatsapp) {
        QString para = c.txtParaWhatsapp->text();
        // Typed separators go: "11 22-33" is logged as "112233". The "+549" that the web address
        // gets is not added to the row.
        for (const char* quitar : {" ", "-", "/"}) para.remove(QString::fromLatin1(quitar), Qt::CaseInsensitive);
        para = clsFunciones::LimpiarTexto(para);
        QString mensaje = c.txtMensajeWhatsapp->toPlainText();
        // The same CR LF form that a mail's text has, so the length measured is the length stored.
        mensaje.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return {{QStringLiteral("De"), QStringLiteral("Usuario"), usuario},
                {QStringLiteral("Para"), QStringLiteral("Número de WhatsApp"), para},
                {QStringLiteral("Asunto"), QStringLiteral("Asunto"), QStringLiteral("Enviado Via Whatsapp")},
                {QStringLiteral("mensaje"), QStringLiteral("Mensaje de WhatsApp"), mensaje},
                {QStringLiteral("Adjunto"), QStringLiteral("Adjunto"), QString()},
                {QStringLiteral("Usuario"), QStringLiteral("Usuario"), usuario},
                {QStringLiteral("TC"), QStringLiteral("Tipo de comprobante"), TC},
                {QStringLiteral("IdComprobante"), QStringLiteral("Comprobante"), IdComprobante},
                {QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), Cuenta},
                {QStringLiteral("CuentaEmail"), QStringLiteral("Cuenta de correo"), QStringLiteral("Whatsapp")}};
    }
    return {{QStringLiteral("De"), QStringLiteral("De"), c.TxtFields[0]->text()},
            {QStringLiteral("Para"), QStringLiteral("Para"), DestinatariosPara()},
            // The subject the mail's header carried, not the box's text.
            {QStringLiteral("Asunto"), QStringLiteral("Asunto"), AsuntoEnviado(c.TxtFields[2]->text())},
            {QStringLiteral("mensaje"), QStringLiteral("Mensaje"), TextoMensaje()},
            {QStringLiteral("Adjunto"), QStringLiteral("Adjunto"), c.txtAttach->text()},
            {QStringLiteral("Usuario"), QStringLiteral("Usuario"), usuario},
            {QStringLiteral("TC"), QStringLiteral("Tipo de comprobante"), TC},
            {QStringLiteral("IdComprobante"), QStringLiteral("Comprobante"), IdComprobante},
            {QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), Cuenta},
            {QStringLiteral("CuentaEmail"), QStringLiteral("Cuenta de correo"), m_cuenta.eMailUsuario}};
}

// Refuses a send whose values are wider than the log's columns, before anything has left. It stops
// at the first field that is too long, so a second one is reported at the next try.
bool FrmEnviar::CabeEnRegistro(bool esWhatsapp) {
    // Widths that cannot be read are no reason to refuse: the log's own write reports its failure.
    const auto largos = gConexion().LargosColumnas(QStringLiteral("V_MA_EMAILMOV"));
    if (!largos) return true;
    for (const CampoRegistro& campo : CamposRegistro(esWhatsapp)) {
        // Names are looked up in upper case. A column without a known width gives 0 and passes
        // unchecked on the next line. With a width of 250, a text of 250 fits and one of 251 is
        // refused.
        const int largo = largos->value(campo.columna.toUpper(), 0);
        if (largo <= 0 || campo.valor.size() <= largo) continue;
        const QString texto = QStringLiteral("El campo \"%1\" tiene %2 caracteres y el registro de envíos guarda a lo sumo "
                                             "%3: no se envió nada. Acórtelo y vuelva a intentar.")
                                  .arg(campo.campo)
                                  .arg(campo.valor.size())
                                  .arg(largo);
        // Logged before the box, so a silent run, which shows none, still leaves the reason
        // behind.
        RegistraEnCvErr(QStringLiteral("CabeEnRegistro"), texto);
        if (!pSilencioso) Dialogos().MsgBox(texto, vb::vbInformation, QStringLiteral("Aviso al operador"));
        return false;
    }
    return true;
}

// Writes one row for a send and returns true only when it was written. CodigoActivador works both
// ways: a failed mail passes it empty and gets the error mark back, while a failed WhatsApp send
// passes its whole error text in it. A caller can give alFallar to word a failed write itself; any
// answer other than retry ends the attempts.
bool FrmEnviar::RegistrarEnvio(bool HayError, const QString& TextoError, QString& CodigoActivador, bool esWhatsapp,
                               const std::function<int(const ErrorInfo&)>& alFallar) {
    const QString rutina = QStringLiteral("RegistrarEnvio");
    // Both steps that can fail, opening the set and writing the row, ask through this one place.
    auto fallo = [&](const ErrorInfo& e) { return alFallar ? alFallar(e) : ManejaError(e, -1, rutina); };
    clsConexionBD& cn = gConexion();
    QString status = QStringLiteral("OK");
    if (HayError) {
        if (!esWhatsapp && CodigoActivador.isEmpty()) {
            CodigoActivador = kErrorAlEnviar;
            // The reason goes into the row; a password the server echoed never does.
            QString razon = TextoError;
            // The test for an empty password is needed: replacing an empty text would put "****"
            // between all the letters. The masking also has to precede the cut to the column's
            // width, since a password cut in half would no longer be recognised.
            if (!m_cuenta.eMailPassword.isEmpty()) razon.replace(m_cuenta.eMailPassword, QStringLiteral("****"));
            status = kErrorAlEnviar + razon;
        } else {
            // The code already carries the message, so it becomes the status as it is.
            status = CodigoActivador;
        }
    }
    QList<QPair<QString, QVariant>> valores;
    // A mail's row holds what was sent, whatever became of the boxes meanwhile.
    const QList<CampoRegistro> campos = !esWhatsapp && m_camposEnvio ? *m_camposEnvio : CamposRegistro(esWhatsapp);
    for (const CampoRegistro& campo : campos) valores.append({campo.columna, campo.valor});
    // These values are worked out once, before the loops, so a retry minutes later keeps the time
    // first taken. The status is cut to 255: the prefix takes 17 characters, which leaves 238 for
    // the reason.
    valores << QPair<QString, QVariant>{QStringLiteral("CodigoActivador"), CodigoActivador}
            << QPair<QString, QVariant>{QStringLiteral("FechaHora"), ObtieneFechaServidor()}
            << QPair<QString, QVariant>{QStringLiteral("status"), status.left(kLargoStatus)}
            << QPair<QString, QVariant>{QStringLiteral("Tipo"), QStringLiteral("E")};
    clsRecordset rs;
    for (;;) {
        // The row this brings is not changed; the set is opened so that AddNew() can append to it.
        if (cn.AbrirRecordset(QStringLiteral("select top 1 * from v_ma_emailmov"), rs, clsRecordset::adOpenDynamic,
                              clsRecordset::adLockOptimistic))
            break;
        // Without an open set there is nothing to write to, so any answer but retry leaves at
        // once.
        if (fallo(cn.UltimoError()) != vb::vbRetry) return false;
    }
    bool escrita = false;
    for (;;) {
        // An update that failed has let its values go: a retry sets them again.
        rs.AddNew();
        for (const auto& [campo, valor] : valores) rs.Fijar(campo, valor);
        if ((escrita = rs.Update())) break;
        // Leaves the loop with "escrita" still false, so the set is closed below and the caller
        // learns that no row exists.
        if (fallo(cn.UltimoError()) != vb::vbRetry) break;
    }
    cn.CerrarRecordset(rs);
    return escrita;
}

// Marks a received mail as answered by the user.
void FrmEnviar::ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail) {
    Q_UNUSED(CuentaEmail);
    // Without an identifier the condition would be an empty uidl and could mark rows that have
    // nothing to do with this mail.
    if (UIDL.trimmed().isEmpty()) return;
    clsConexionBD& cn = gConexion();
    cn.EjecutarSQL(QStringLiteral("Update V_MA_EMAILMOV set STATUS='HTML',contestadopor=") + cn.FormatoSQL(Usuario.trimmed()) +
                   QStringLiteral(" where uidl=") + cn.FormatoSQL(UIDL));
}

// Ends a confirmed send: logs it, then chooses how much to say. A send for an event hides the
// window without a notice, one to several chosen recipients says nothing, and any other shows a
// brief notice, provided the row was written and the run is not silent.
void FrmEnviar::EnvioCorrecto() {
    QString codigo;
    // The server confirmed the message: a row that cannot be written must not
    // read as a failed send, or the cashier sends it a second time.
    const bool anotado = RegistrarEnvio(false, {}, codigo, false, [this](const ErrorInfo& e) {
        const QString texto = QStringLiteral("El mensaje se envió: el servidor de correo confirmó su recepción. No se pudo "
                                             "anotar el envío en el registro de envíos: (%1) %2 No lo envíe de nuevo.")
                                  .arg(e.numero)
                                  .arg(e.descripcion.trimmed());
        RegistraEnCvErr(QStringLiteral("RegistrarEnvio"), texto);
        // Cancel is the answer that ends RegistrarEnvio()'s retry loop; nobody is there to choose
        // in a silent run.
        if (pSilencioso) return static_cast<int>(vb::vbCancel);
        // "Reintentar" writes the row again, never the message.
        return Dialogos().MsgBox(texto, vb::vbRetryCancel + vb::vbExclamation, QStringLiteral("Aviso del mail"));
    });
    if (!IdEvento.isEmpty()) {
        m_c.lblProgress->clear();
        hide();
        return;
    }
    // Two or more addresses chosen in the contact search (index 0 stays empty).
    if (gDestinatariosElegidos.size() > 2) {
        m_c.lblProgress->clear();
        return;
    }
    if (anotado && !pSilencioso) MuestraMensajeTemporal(QStringLiteral("Mensaje Enviado correctamente"), vb::vbInformation,
                                                        QStringLiteral("Aviso del mail"), 2);
    m_c.lblProgress->clear();
}

// Puts the window back in a usable state, then logs the failure, then tells it.
void FrmEnviar::EnvioFallido(const QString& TextoError) {
    C().lblProgress->clear();
    QApplication::restoreOverrideCursor();
    m_c.cmdSend->setEnabled(true);
    // The row is the send's end, written when it ended: the box may wait for
    // the cashier as long as it likes.
    QString codigo;
    RegistrarEnvio(true, TextoError, codigo, false);
    // The box needs MostrarAntes and a run that is not silent. Without MostrarAntes,
    // EnviarPyMail() itself reports a lost connection, a missing answer or a cancel.
    if (MostrarAntes && !pSilencioso)
        Dialogos().MsgBox(QStringLiteral("El envío del Email falló por las posibles razones:: \r\n") + TextoError,
                          vb::vbOKOnly, QApplication::applicationDisplayName());
}

void FrmEnviar::ErrorCuentaCorreo() {
    EnvioFallido(QStringLiteral("No se pudo enviar el correo, verifique la configuracion de la cuenta"));
}

// Starts a mail. Just the subject is checked here; addresses, attachments, account and column
// widths are checked by EnviarPyMail().
void FrmEnviar::cmdSend_Click() {
    Controles& c = C();
    gEnvioAutomatico = c.ChkAutomatico->isChecked() ? 1 : 0;
    // Set before the checks, so a send refused for its empty subject has already left the new
    // state behind.
    gEstadoEnvio = gEnvioAutomatico;
    if (c.TxtFields[2]->text().trimmed().isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("Debe informar el asunto del mensaje"), vb::vbInformation,
                          QStringLiteral("Aviso al operador!"));
        c.TxtFields[2]->setFocus();
        return;
    }
    EnviarPyMail();
}

// Checks the number and text, opens WhatsApp's web address with both filled in, and logs the
// outcome. The message itself is sent by the user over there, so "OK" in the log means that the
// address was opened.
void FrmEnviar::cmdEnviarWhatsapp_Click() {
    Controles& c = C();
    const QString numero = c.txtParaWhatsapp->text();
    QString mensaje = c.txtMensajeWhatsapp->toPlainText();
    const QString aviso = QStringLiteral("Aviso");
    if (numero.trimmed().isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("Debe informar el número de contacto"), vb::vbInformation, aviso);
        return;
    }
    if (mensaje.trimmed().isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("Debe informar el mensaje a enviar"), vb::vbInformation, aviso);
        return;
    }
    QString telefono = numero;
    // The "+" goes too, because it is put back below in one place. "+549 11 22-33" and "11 22-33"
    // both end as "+549112233".
    for (const char* quitar : {" ", "-", "/", "+"}) telefono.remove(QString::fromLatin1(quitar));
    telefono = clsFunciones::LimpiarTexto(telefono);
    // Anything but digits would change the address the number goes into.
    static const QRegularExpression soloDigitos(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    // The whole text must match, so an empty result, such as from a number made of dashes alone,
    // is refused as well.
    if (!soloDigitos.match(telefono).hasMatch()) {
        Dialogos().MsgBox(QStringLiteral("El número de contacto solo puede tener dígitos, espacios, guiones y barras"),
                          vb::vbInformation, aviso);
        return;
    }
    // Checked before the address is opened, as a message already handed over could not be taken
    // back.
    if (!CabeEnRegistro(true)) return;
    // The prefix is added only when missing, so a number typed with it does not get it twice.
    if (!telefono.startsWith(QLatin1String("549"))) telefono.prepend(QStringLiteral("549"));
    telefono.prepend(QLatin1Char('+'));
    // The whole text is percent-encoded, so "&" or "#" cannot cut it; a line break is %0A.
    mensaje.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // With the encoding "a&b" travels as "a%26b"; a bare "&" would end the text parameter after
    // "a".
    const QString direccion = QStringLiteral("https://api.whatsapp.com/send?phone=") + telefono +
                              QStringLiteral("&text=") + QString::fromLatin1(QUrl::toPercentEncoding(mensaje));
    const bool abierta = clsEstacion::AbrirArchivo(direccion, 1);
    // A non-empty code becomes the row's status in RegistrarEnvio(), which is why the reason is
    // joined to it here and the error text is passed empty.
    QString codigo = abierta ? QString() : kErrorAlEnviar + QStringLiteral("no se pudo abrir WhatsApp");
    RegistrarEnvio(!abierta, {}, codigo, true);
    pSalir = true;
}

// Leaves the window by its own command.
void FrmEnviar::cmdExit_Click() {
    // An exit while a transfer is on its way is its "Cancelar", as the close is.
    if (m_enviandoCorreo || Esperando()) {
        // closeEvent() turns this into a cancel and keeps the window, so the exit state below must
        // not be set yet.
        close();
        return;
    }
    gEstadoEnvio = 2;
    gEnvioAutomatico = 2;
    EnvioManual = false;
    pSalir = true;
    close();
    // If closeEvent() has already unloaded the window, m_cargada is false and the unload is not
    // run a second time.
    if (m_cargada) Form_Unload();
}

void FrmEnviar::closeEvent(QCloseEvent* e) {
    if (m_enviandoCorreo || Esperando()) {
        // The window manager's close (the title bar's ×, Alt+F4) while a
        // transfer is on its way (the mail, the WhatsApp pane's or a link's
        // upload) is the cashier's "Cancelar": the window stays, over the
        // console, until what it waits for has ended and been said (and a
        // mail logged), so nothing of it is left to a window that is gone.
        e->ignore();
        // Set directly as well as through the click: click() does nothing on a disabled button,
        // and the mail must stop all the same.
        if (m_enviandoCorreo) m_correoCancelado = true;
        m_c.cmdCancelarEspera->click();
        return;
    }
    if (m_cargada) Form_Unload();
    QDialog::closeEvent(e);
}

// Ends the use of the window but not the object, which stays for the next opening. With
// CerradoPorSalir set, the page's temporary files and EnvioManual are left as they are.
void FrmEnviar::Form_Unload() {
    pSalir = true;
    if (!CerradoPorSalir) {
        Rtf_Html_EliminarTemp(ArchivoWeb);
        EnvioManual = false;
    }
    reiniciarCajas();
    // Closed, the window sends nothing more: a mailed page's copies go.
    m_carpetaPagina.reset();
    // Cleared last: a call to C() made while the boxes are being emptied would otherwise load the
    // window again.
    m_cargada = false;
}

// Takes the window back to the state construir() left it in, so that nothing of one message shows
// up in the next.
void FrmEnviar::reiniciarCajas() {
    // Emptied as the program fills them: a box lifted for a long text is back to its typing limit.
    for (QLineEdit* e : {m_c.TxtFields[0], m_c.TxtFields[1], m_c.TxtFields[2], m_c.txtAttach, m_c.TxtNombre,
                         m_c.TxtCargo, m_c.TxtTelefono})
        PonerTextoEntero(e, {});
    m_c.Mensaje->clear();
    m_c.txtMensajeWhatsapp->clear();
    m_c.lstStatus->clear();
    m_c.lblProgress->setText(QStringLiteral("%"));
    m_c.ChkAutomatico->setChecked(false);
    mostrarPanelCorreo();
    m_c.WebBrowser1->hide();
    // The blank page replaces the mailed one, which would otherwise remain loaded in the hidden
    // view.
    pedirPagina(QUrl(QStringLiteral("about:blank")));
    // A window closed in the middle of a failed send must not open again with its button switched
    // off.
    m_c.cmdSend->setEnabled(true);
    setWindowTitle(QStringLiteral("Formulario Envio de eMail"));
}

// Adds the chosen files to those already listed, joined with ";". With "a.pdf" in the box and
// "b.pdf" chosen it reads "a.pdf;b.pdf", the form EnviarPyMail() splits again. An empty choice
// changes nothing.
void FrmEnviar::cmdBrowse_Click() {
    Controles& c = C();
    const QStringList archivos = Dialogos().ElegirArchivos(
        QStringLiteral("Select File Attachment(s)"),
        QStringLiteral("All Files (*.*);;HTML Files (*.htm *.html *.shtml);;Images (*.bmp *.jpg *.gif)"), QString());
    for (const QString& archivo : archivos)
        c.txtAttach->setText(c.txtAttach->text().isEmpty() ? archivo : c.txtAttach->text() + QLatin1Char(';') + archivo);
}

void FrmEnviar::MostrarPorcentaje(int porcentaje) { C().lblProgress->setText(QString::number(porcentaje) + QLatin1Char('%')); }

// Appends a line and brings it into view. The new line becomes the current one, and the selection
// is then cleared so that it is not highlighted.
void FrmEnviar::AgregarEstado(const QString& texto) {
    QListWidget* l = C().lstStatus;
    l->addItem(texto);
    l->setCurrentRow(l->count() - 1);
    l->scrollToItem(l->item(l->count() - 1));
    l->clearSelection();
}

// Sends a toolbar command to the pane in use. Tags are compared in upper case, so the items added
// as "Email" and "Whatsapp" arrive as "EMAIL" and "WHATSAPP". An unknown tag does nothing.
void FrmEnviar::UtilVur1_click(const QString& BTag) {
    C();
    const QString tag = BTag.trimmed().toUpper();
    const bool whatsapp = ModoWhatsapp();
    if (tag == QLatin1String("ENVIAR")) {
        if (whatsapp) cmdEnviarWhatsapp_Click();
        else cmdSend_Click();
    } else if (tag == QLatin1String("CONSULTAR_50")) {
        if (whatsapp) cmdConsultarContacto_Click();
        else CmdConsultar_Click();
    } else if (tag == QLatin1String("SALIR_50")) {
        if (whatsapp) cmdSalir_Click();
        else cmdExit_Click();
    } else if (tag == QLatin1String("EMAIL")) {
        Image2_Click();
    } else if (tag == QLatin1String("WHATSAPP")) {
        Image1_Click();
    }
}

// Handles F2 (113), F5 (116) and Esc (27) for the pane whose option is checked.
void FrmEnviar::keyPressEvent(QKeyEvent* e) {
    const int tecla = CodigoTeclaBarra(e);
    const bool email = C().optMetodoEnvio[0]->isChecked();
    // No command starts while a transfer runs.
    if (Esperando() && (tecla == 113 || tecla == 116 || tecla == 27)) {
        // Accepted without acting: passed on, Esc would make QDialog dismiss the window in the
        // middle of the transfer.
        e->accept();
        return;
    }
    if (tecla == 113) {
        if (email) cmdSend_Click();
        else cmdEnviarWhatsapp_Click();
    } else if (tecla == 116) {
        if (email) CmdConsultar_Click();
        else cmdConsultarContacto_Click();
    } else if (tecla == 27) {
        // Both panes' exit buttons say "[ESC] Salir".
        if (email) cmdExit_Click();
        else cmdSalir_Click();
    } else {
        // Other keys keep the dialog's usual behaviour, and the return leaves the event as QDialog
        // marked it.
        QDialog::keyPressEvent(e);
        return;
    }
    e->accept();
}

// Only leaving "Para" (index 1) matters: the contact boxes follow the new address, and the link is
// asked for again.
void FrmEnviar::TxtFields_LostFocus(int indice) {
    if (indice != 1) return;
    VerificarContacto();
    QString vacio[5];
    bool cambiar = true;
    ObtenerLink(vacio[0], vacio[1], vacio[2], cambiar, vacio[3], vacio[4]);
}

// Watches the boxes for three things: focus leaving "Para", focus entering a contact box, and the
// Up arrow, which steps back from phone to post and from post to name. It only reacts; the event
// still goes on to its box.
bool FrmEnviar::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (objeto == m_c.TxtFields[1]) TxtFields_LostFocus(1);
    } else if (e->type() == QEvent::FocusIn) {
        // A box holding its hint as typed text is emptied on entry.
        for (QLineEdit* caja : {m_c.TxtNombre, m_c.TxtCargo, m_c.TxtTelefono})
            if (objeto == caja && igual(caja->text(), caja->placeholderText()) && !caja->text().trimmed().isEmpty())
                caja->clear();
    } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Up) {
        if (objeto == m_c.TxtCargo) m_c.TxtNombre->setFocus();
        else if (objeto == m_c.TxtTelefono) m_c.TxtCargo->setFocus();
    }
    return QDialog::eventFilter(objeto, e);
}

// Uploads one file and leaves the outcome in LinkWeb, which holds the link or, after a failure, an
// error text, so callers test it with EsLinkWeb(). The name, extension and keep-name flag may come
// back changed.
void FrmEnviar::uploadAdjuntoWeb(QString& archivoOriginal, QString& nombreArchivo, QString& Ext, bool& MantenerNombre,
                                 bool& EsContrato, bool& EsPresupuesto) {
    QString codigo = CfgCV(QStringLiteral("FTP_CODIGOCTA"));
    // The statistics database may answer empty once; it is asked again.
    if (codigo.isEmpty()) codigo = CfgCV(QStringLiteral("FTP_CODIGOCTA"));
    SubidaWeb s{archivoOriginal, nombreArchivo, Ext, MantenerNombre, EsContrato, EsPresupuesto};
    // The waiting frame is opened before the upload and closed after it. In between Esperando()
    // holds, which is what makes a close count as a cancel and blocks the command keys.
    empezarEspera();
    SubirAdjuntoWeb(s, codigo, LeerCuentaArchivosWeb(), pSilencioso, LinkWeb);
    m_motivoSubida = s.motivo;
    // Kept in the window because the upload's own record ends with this method; after a given-up
    // upload, SubirPaginaComoLink() does not start the next one.
    m_subidaAbandonada = s.abandonada;
    terminarEspera();
    nombreArchivo = s.nombreArchivo;
    Ext = s.Ext;
    MantenerNombre = s.MantenerNombre;
}
