#include "VentanaVisor.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "CarpetaProceso.h"
#include "Dialogos.h"
#include "EscritorInforme.h"
#include "PaginaConsola.h"
#include "PdfEnImpresora.h"
#include "Twips.h"
#include "VentanaAtada.h"
#include "VistaPrevia.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

namespace {
// The toolbar's pictures come from the style: the platform's icon set.
QIcon icono(QWidget* w, const QString& nombre) {
    static const QHash<QString, QStyle::StandardPixmap> iconos = {
        {QStringLiteral("buscar"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("vista"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("imprimir"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("configurar"), QStyle::SP_FileDialogListView},
        {QStringLiteral("mail"), QStyle::SP_DialogYesButton},
        {QStringLiteral("consultar"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("salir"), QStyle::SP_DialogCloseButton},
    };
    return w->style()->standardIcon(iconos.value(nombre, QStyle::SP_FileIcon));
}

// The viewer whose link is being followed, while its router runs.
QPointer<VentanaVisor>& abridorActual() {
    static QPointer<VentanaVisor> abridor;
    return abridor;
}

// An earlier run that crashed left its viewers' folders behind; this start
// clears them.
void limpiarAlIniciar() { CarpetaProceso::LimpiarRestosAlIniciar(VentanaVisor::NombresVisores()); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(limpiarAlIniciar)

// A dialog's window, not a plain one: the window system keeps only a dialog
// above the window it is tied to (MostrarModalONo).
VentanaVisor::VentanaVisor(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    capas->addWidget(Toolbar1);

    BarraBuscar = new QWidget(this);
    BarraBuscar->setObjectName(QStringLiteral("BarraBuscar"));
    auto* filaBuscar = new QHBoxLayout(BarraBuscar);
    filaBuscar->setContentsMargins(6, 2, 6, 2);
    filaBuscar->addWidget(new QLabel(QStringLiteral("Buscar:"), BarraBuscar));
    TxtBuscar = new QLineEdit(BarraBuscar);
    TxtBuscar->setObjectName(QStringLiteral("TxtBuscar"));
    filaBuscar->addWidget(TxtBuscar, 1);
    auto* anterior = new QPushButton(QStringLiteral("Anterior"), BarraBuscar);
    auto* siguiente = new QPushButton(QStringLiteral("Siguiente"), BarraBuscar);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), BarraBuscar);
    for (auto* b : {anterior, siguiente, cerrar}) {
        b->setAutoDefault(false);
        filaBuscar->addWidget(b);
    }
    connect(TxtBuscar, &QLineEdit::returnPressed, this, [this] { buscar(false); });
    connect(siguiente, &QPushButton::clicked, this, [this] { buscar(false); });
    connect(anterior, &QPushButton::clicked, this, [this] { buscar(true); });
    connect(cerrar, &QPushButton::clicked, this, [this] {
        wbExplorer->findText(QString());
        BarraBuscar->hide();
    });
    BarraBuscar->hide();
    capas->addWidget(BarraBuscar);

    auto* pagina = new PaginaConsola(this);
    wbExplorer = new QWebEngineView(this);
    wbExplorer->setObjectName(QStringLiteral("wbExplorer"));
    wbExplorer->setPage(pagina);
    connect(pagina, &PaginaConsola::EnlacePulsado, this, [this](const QUrl& u) {
        const QPointer<VentanaVisor> anterior = abridorActual();
        abridorActual() = this;
        EnlacePulsado(u);
        abridorActual() = anterior;
    });
    capas->addWidget(wbExplorer, 1);

    // Every viewer is left with Esc, as the console's other windows are,
    // wherever its focus is (the page takes the keys it gets); Esc in the
    // find bar closes the bar.
    auto* salir = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    salir->setContext(Qt::WindowShortcut);
    connect(salir, &QShortcut::activated, this, [this] {
        if (BarraBuscar->isVisible() && BarraBuscar->isAncestorOf(QApplication::focusWidget())) {
            wbExplorer->findText(QString());
            BarraBuscar->hide();
            wbExplorer->setFocus();
            return;
        }
        close();
    });
}

VentanaVisor::~VentanaVisor() = default;

void VentanaVisor::AgregarBotonesVisor() {
    AgregarBoton(QStringLiteral("BUSCAR_TEXTO"), QStringLiteral("Buscar Texto"), QStringLiteral("buscar"));
    AgregarBoton(QStringLiteral("VISTA_PRELIMINAR"), QStringLiteral("Vista Preliminar"), QStringLiteral("vista"));
    AgregarBoton(QStringLiteral("IMPRIMIR"), QStringLiteral("Imprimir"), QStringLiteral("imprimir"));
    AgregarBoton(QStringLiteral("IMPR_CFG"), QStringLiteral("Configurar Impresora"), QStringLiteral("configurar"));
    AgregarBoton(QStringLiteral("MAIL"), QStringLiteral("Enviar Via Mail"), QStringLiteral("mail"));
    AgregarBoton(QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"), QStringLiteral("consultar"));
    AgregarBoton(QStringLiteral("SALIR"), QStringLiteral("Salir"), QStringLiteral("salir"));
}

void VentanaVisor::AgregarBoton(const QString& clave, const QString& tooltip, const QString& nombreIcono) {
    QAction* a = Toolbar1->addAction(icono(this, nombreIcono), tooltip);
    a->setObjectName(clave);
    a->setToolTip(tooltip);
    connect(a, &QAction::triggered, this, [this, clave] { PulsarBoton(clave); });
}

void VentanaVisor::DesactivarBoton(const QString& clave) {
    if (QAction* a = Toolbar1->findChild<QAction*>(clave)) a->setEnabled(false);
}

void VentanaVisor::PulsarBoton(const QString& clave) { Comando(clave.toUpper()); }

const QStringList& VentanaVisor::NombresVisores() {
    static const QStringList nombres = {
        QStringLiteral("FrmConsCpteVtasDetalle"),          QStringLiteral("FrmControlDiferenciasTCSTOCK"),
        QStringLiteral("FrmControlDiferenciasCBTEDetalle"), QStringLiteral("FrmControlDiferenciasRECIBODetalle"),
        QStringLiteral("FrmControlDiferenciasCBTECTABLE"),
    };
    return nombres;
}

QString VentanaVisor::CarpetaPropia(QString* error) {
    if (!m_carpeta) m_carpeta = std::make_unique<CarpetaProceso>(clsEstacion::CarpetaTemporal(), objectName());
    if (m_carpeta->Ruta().isEmpty()) {
        if (error) *error = m_carpeta->Error();
        return {};
    }
    return m_carpeta->Ruta() + QLatin1Char('/');
}

void VentanaVisor::NavegarArchivo(const QString& ruta) {
    m_paginaEntera = true;
    wbExplorer->load(QUrl::fromLocalFile(ruta));
}

void VentanaVisor::MostrarPagina(const QString& ruta, bool escrita) {
    if (escrita) {
        NavegarArchivo(ruta);
        return;
    }
    // Not the file: what is left of it, if anything, is not this voucher.
    m_paginaEntera = false;
    wbExplorer->setHtml(QStringLiteral("<html><body><p>") + QString::fromUtf8(kSinPagina).toHtmlEscaped() +
                        QStringLiteral("</p></body></html>"));
}

void VentanaVisor::SinCarpetaPagina(const QString& archivo, const QString& motivo) {
    clsFunciones::MensajeError(ErrorInformeNoEscrito(archivo, motivo), vb::vbOKOnly | vb::vbCritical,
                               QStringLiteral("Mostrar"));
}

bool VentanaVisor::ExigirPaginaEntera(const QString& titulo) {
    if (m_paginaEntera) return true;
    Dialogos().MsgBox(QString::fromUtf8(kSinPagina), vb::vbExclamation, titulo);
    return false;
}

void VentanaVisor::MostrarModalONo(bool modal) {
    if (!isVisible()) {
        ubicarJuntoA(abridorActual());
        // Tied, not owned, to its opener; from the report, the window whose
        // link was clicked is the active one.
        AtarVentanaA(this, abridorActual() ? abridorActual().data() : QApplication::activeWindow());
    }
    if (modal) {
        exec();
    } else {
        show();
        raise();
        activateWindow();
    }
}

void VentanaVisor::ubicarJuntoA(const QWidget* abridor) {
    // Opened from the report, the window keeps its own place.
    if (!abridor || abridor == this || !abridor->isVisible()) return;
    // One step shows the title bar of the window underneath.
    const int paso = twips::APixeles(450);
    const QRect area = abridor->screen()->availableGeometry();
    // This window's frame is not known before it shows: it is the opener's.
    const QSize total = size() + (abridor->frameGeometry().size() - abridor->size());
    QPoint lugar = abridor->pos();
    for (int intento = 0; intento < 64; ++intento) {
        lugar += QPoint(paso, paso);
        // Past the screen's edge the cascade starts again at that edge's start.
        if (lugar.x() + total.width() > area.x() + area.width()) lugar.setX(area.x());
        if (lugar.y() + total.height() > area.y() + area.height()) lugar.setY(area.y());
        bool ocupado = false;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && qobject_cast<const VentanaVisor*>(w) &&
                (w->pos() - lugar).manhattanLength() < paso)
                ocupado = true;
        if (!ocupado) break;
    }
    move(lugar);
}

bool VentanaVisor::ComandoComun(const QString& clave) {
    if (clave == QLatin1String("IMPRIMIR")) Imprimir();
    else if (clave == QLatin1String("BUSCAR_TEXTO")) BuscarTexto();
    else if (clave == QLatin1String("VISTA_PRELIMINAR")) VistaPreliminar();
    else if (clave == QLatin1String("IMPR_CFG")) ConfigurarPagina();
    else if (clave == QLatin1String("SALIR")) close();
    else return false;
    return true;
}

void VentanaVisor::BuscarTexto() {
    BarraBuscar->show();
    TxtBuscar->setFocus();
    TxtBuscar->selectAll();
}

void VentanaVisor::buscar(bool haciaAtras) {
    wbExplorer->findText(TxtBuscar->text(), haciaAtras ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

bool VentanaVisor::ImprimirEn(QPrinter* impresora) {
    QString error;
    if (PaginaEnImpresora(*wbExplorer->page(), *impresora, &error)) return true;
    Dialogos().MsgBox(QStringLiteral("No se pudo imprimir la página: ") + error, vb::vbExclamation,
                      QStringLiteral("Imprimir"));
    return false;
}

void VentanaVisor::Imprimir() {
    if (!ExigirPaginaEntera(QStringLiteral("Imprimir"))) return;
    if (!m_impresora) m_impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialogo(m_impresora.get(), this);
    if (dialogo.exec() == QDialog::Accepted) ImprimirEn(m_impresora.get());
}

void VentanaVisor::VistaPreliminar() {
    if (!ExigirPaginaEntera(QStringLiteral("Vista Preliminar"))) return;
    // The preview takes the paper, margins and printer the window keeps, never
    // the file a print to a file left in it: on such a printer the pages went
    // over that file and the preview stayed empty.
    QPrinter impresora(QPrinter::HighResolution);
    if (m_impresora) {
        if (m_impresora->outputFormat() == QPrinter::NativeFormat) impresora.setPrinterName(m_impresora->printerName());
        impresora.setPageLayout(m_impresora->pageLayout());
    }
    QPrintPreviewDialog vista(&impresora, this);
    connect(&vista, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { ImprimirEn(p); });
    PrepararVistaPrevia(vista);
    vista.exec();
}

void VentanaVisor::ConfigurarPagina() {
    if (!m_impresora) m_impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPageSetupDialog dialogo(m_impresora.get(), this);
    dialogo.exec();
}

void VentanaVisor::keyPressEvent(QKeyEvent* evento) {
    // Ctrl+Break closes the window; Escape is the window's shortcut, never
    // the dialog's own reject.
    if (evento->key() == Qt::Key_Cancel || (evento->key() == Qt::Key_Pause && evento->modifiers() & Qt::ControlModifier)) {
        close();
        return;
    }
    if (evento->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(evento);
}
