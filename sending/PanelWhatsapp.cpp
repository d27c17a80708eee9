// The send window's WhatsApp pane: the switch between the panes with the
// attachments published as links, the pane's picture (pasted or picked,
// made into a thumbnail and uploaded), the contact search and the copy.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "Dialogos.h"
#include "EnlaceWeb.h"
#include "EstadoEjecucion.h"
#include "FrmEnviar.h"
#include "FrmImgNew.h"
#include "LimiteTecleo.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ProgramadorEsperas.h"
#include "Reloj.h"
#include "Rt_ImgThumbs.h"
#include "Rutas.h"
#include "SubidaHttps.h"
#include "TextoWhatsapp.h"
#include "Twips.h"
#include "UtilVur.h"
#include "VigiliaTransferencia.h"
#include "clsBuscador.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kAviso = QStringLiteral("Aviso");
// In twips: the height that optMetodoEnvio_Click gives the window for either pane, and the one
// ubicarAltoWhatsapp measures a shortfall against. The pane's fixed positions assume it, so a
// change here has to go with them.
constexpr int kAltoPanel = 10635;
// Text box limit of the WhatsApp message.
constexpr int kLargoMensaje = 10000;
// Relative to the data folder and ending in a slash: carpetaImagenes() joins it to that folder,
// while GenerarMiniatura gets it as it stands.
const QString kCarpetaImagenes = QStringLiteral("IMAGENES/");

// The pane's picture box: a double click opens the picture in the viewer.
class CajaLogo : public CajaImagen {
public:
    using CajaImagen::CajaImagen;
    // May stay unset: the handler tests it first, because calling an empty std::function throws.
    std::function<void()> alDobleClic;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (alDobleClic) alDobleClic();
    }
};

// Picture ids: the server's clock, padded, so two moments never share one.
QString idImagen() { return ObtieneFechaServidor().toString(QStringLiteral("yyyyMMddHHmmss")); }

QString carpetaImagenes() { return clsFunciones::AgregarBarra(CarpetaDatos()) + kCarpetaImagenes; }

// The full path of a picture's work file: id 15 gives "TMP_15.jpg" in the pictures folder.
// GeneraThumb removes it after the upload.
QString archivoTrabajo(const QString& id) { return carpetaImagenes() + QStringLiteral("TMP_") + id + QStringLiteral(".jpg"); }

// Expects bare line feeds, as a text box returns them; text that already had CR LF would come out
// as CR CR LF.
QString conCrLf(QString t) { return t.replace(QStringLiteral("\n"), kCrLf); }

// The extension a published file keeps: its own, or `porDefecto` when it has none.
QString extensionDe(const QString& archivo, const QString& porDefecto) {
    // Just the part after the last dot counts, without the dot: "a.b.pdf" gives "pdf".
    const QString sufijo = QFileInfo(archivo.trimmed()).suffix();
    return sufijo.isEmpty() ? porDefecto : sufijo;
}

}  // namespace

// Needs frameWhatsapp, the recipient and message boxes, the method buttons and the wait frame to
// exist already; the remaining controls are created here as children of their frame, which deletes
// them. Meant to run once per window, since a second run would create and connect a second set.
void FrmEnviar::construirPanelWhatsapp() {
    QGroupBox* panel = m_c.frameWhatsapp;
    panel->setGeometry(twips::Rect(120, 1320, 11700, 8000));
    (new QLabel(QStringLiteral("Para:"), panel))->setGeometry(twips::Rect(120, 360, 900, 300));
    m_c.txtParaWhatsapp->setGeometry(twips::Rect(1100, 300, 3800, 330));
    m_c.cmdConsultarContacto = new QPushButton(QStringLiteral("[F5] Consultar"), panel);
    m_c.cmdConsultarContacto->setGeometry(twips::Rect(5000, 300, 1700, 360));
    m_c.cmdEnviarWhatsapp = new QPushButton(QStringLiteral("[F2] Enviar Mensaje"), panel);
    m_c.cmdEnviarWhatsapp->setGeometry(twips::Rect(6800, 300, 2200, 360));
    (new QLabel(QStringLiteral("Mensaje:"), panel))->setGeometry(twips::Rect(120, 800, 1500, 300));
    m_c.txtMensajeWhatsapp->setGeometry(twips::Rect(120, 1120, 6900, 5600));
    m_c.CmdCopiar = new QPushButton(QStringLiteral("Copiar mensaje"), panel);
    m_c.CmdCopiar->setGeometry(twips::Rect(120, 6850, 1900, 360));
    m_c.lblAviso = new QLabel(QStringLiteral("COPIADO"), panel);
    m_c.lblAviso->setGeometry(twips::Rect(2200, 6900, 1500, 300));
    m_c.lblAviso->hide();

    auto* logo = new CajaLogo(panel);
    logo->setObjectName(QStringLiteral("PicLogo"));
    logo->setGeometry(twips::Rect(7200, 1120, 4300, 4300));
    logo->alDobleClic = [this] { imglogo_DblClick(); };
    m_c.PicLogo = logo;
    // Never shown: its tooltip holds the path of the picture last loaded, or a notice when the
    // file could not be opened. CmdBuscar_Click compares that tooltip with the chosen path to
    // learn whether the load worked.
    m_c.imglogo = new QLabel(panel);
    m_c.imglogo->hide();
    // Hidden store of the path that a double click on the picture opens.
    m_c.RutaImagen = new QLineEdit(panel);
    m_c.RutaImagen->hide();
    m_c.cmdPegar = new QPushButton(QStringLiteral("Pegar imagen"), panel);
    m_c.cmdPegar->setGeometry(twips::Rect(7200, 5550, 1500, 360));
    m_c.CmdBuscar = new QPushButton(QStringLiteral("Buscar"), panel);
    m_c.CmdBuscar->setGeometry(twips::Rect(8800, 5550, 1300, 360));
    m_c.cmdAbrirImg = new QPushButton(QStringLiteral("Abrir"), panel);
    m_c.cmdAbrirImg->setToolTip(QStringLiteral("Abrir URL"));
    m_c.cmdAbrirImg->setGeometry(twips::Rect(10200, 5550, 1300, 360));

    connect(m_c.cmdConsultarContacto, &QPushButton::clicked, this, [this] { cmdConsultarContacto_Click(); });
    connect(m_c.cmdEnviarWhatsapp, &QPushButton::clicked, this, [this] { cmdEnviarWhatsapp_Click(); });
    connect(m_c.CmdCopiar, &QPushButton::clicked, this, [this] { CmdCopiar_Click(); });
    connect(m_c.cmdPegar, &QPushButton::clicked, this, [this] { cmdPegar_Click(); });
    connect(m_c.CmdBuscar, &QPushButton::clicked, this, [this] { CmdBuscar_Click(); });
    connect(m_c.cmdAbrirImg, &QPushButton::clicked, this, [this] { cmdAbrirImg_Click(); });
    // Setting the shortened text fires textChanged again; that second pass finds exactly the limit
    // and stops. A paste that makes 10 005 characters loses its last 5. A line break counts as one
    // character here, though it leaves the box as two.
    connect(m_c.txtMensajeWhatsapp, &QPlainTextEdit::textChanged, this, [this] {
        QPlainTextEdit* t = m_c.txtMensajeWhatsapp;
        if (t->toPlainText().size() > kLargoMensaje) t->setPlainText(t->toPlainText().left(kLargoMensaje));
    });

    // The method icons sit in the method frame, hidden as designed.
    QWidget* metodo = m_c.optMetodoEnvio[0]->parentWidget();
    m_c.Image2 = new QToolButton(metodo);
    m_c.Image2->setToolTip(QStringLiteral("Email"));
    m_c.Image1 = new QToolButton(metodo);
    m_c.Image1->setToolTip(QStringLiteral("Whatsapp"));
    m_c.Image2->hide();
    m_c.Image1->hide();
    connect(m_c.Image1, &QToolButton::clicked, this, [this] { Image1_Click(); });
    connect(m_c.Image2, &QToolButton::clicked, this, [this] { Image2_Click(); });

    m_c.frmEspera->setGeometry(twips::Rect(120, 1920, 8400, 1500));
}

QString FrmEnviar::TextoMensajeWhatsapp() { return conCrLf(C().txtMensajeWhatsapp->toPlainText()); }

// The inverse of TextoMensajeWhatsapp: the box gets bare line feeds, so text can be read, extended
// and written back without its line ends growing.
void FrmEnviar::setTextoMensajeWhatsapp(const QString& texto) {
    QString t = texto;
    t.replace(kCrLf, QStringLiteral("\n"));
    C().txtMensajeWhatsapp->setPlainText(t);
}

// ---- Waiting while files travel -------------------------------------------------------

namespace {
// What a user could start a command from: off while a transfer runs.
QList<QWidget*> origenesDeComandos(FrmEnviar& ventana, const FrmEnviar::Controles& c) {
    // The method buttons are reached through their common parent, so disabling it disables them
    // all. The frames looked up by name are left out when the window has none so called.
    QList<QWidget*> lista{c.UtilVur1, c.optMetodoEnvio[0]->parentWidget(), c.frameWhatsapp};
    for (const char* nombre : {"Frame5", "Frame3"})
        if (auto* f = ventana.findChild<QGroupBox*>(QString::fromLatin1(nombre))) lista << f;
    return lista;
}
}  // namespace

// Waits nest: cmdPegar_Click opens one and GeneraThumb another inside it. Just the outermost call,
// which finds the counter at 0, disables the controls and sets the title; an inner call's title is
// ignored.
void FrmEnviar::empezarEspera(const QString& titulo) {
    if (m_esperas++ > 0) return;
    // Cleared by the outermost wait alone, so a cancel made during it still holds when an inner
    // wait begins.
    m_esperaCancelada = false;
    for (QWidget* w : origenesDeComandos(*this, m_c)) w->setEnabled(false);
    m_c.lblEspera->setText(titulo);
    m_c.lblEsperaWhatsapp->setVisible(titulo == QLatin1String("SUBIENDO ARCHIVO"));
    m_c.cmdCancelarEspera->setEnabled(true);
    m_c.frmEspera->show();
    m_c.frmEspera->raise();
    // Hands the Cancel button to the transfer vigil for as long as the wait lasts; terminarEspera
    // withdraws it.
    VigiliaTransferencia::FijarBotonCancelar(m_c.cmdCancelarEspera);
}

// Each empezarEspera needs one call of this on every way out, or the window stays disabled. With
// two waits open, the first call takes the counter from 2 to 1 and returns, and the second
// restores the window. A call with none open does nothing, so the counter can't go below zero.
void FrmEnviar::terminarEspera() {
    if (m_esperas == 0 || --m_esperas > 0) return;
    VigiliaTransferencia::FijarBotonCancelar(nullptr);
    m_c.frmEspera->hide();
    for (QWidget* w : origenesDeComandos(*this, m_c)) w->setEnabled(true);
}

// ---- Switching panes ------------------------------------------------------------------

void FrmEnviar::Image1_Click() {
    // setChecked emits no clicked signal, so the switch is called directly on the next line.
    C().optMetodoEnvio[1]->setChecked(true);
    optMetodoEnvio_Click(1);
}

void FrmEnviar::Image2_Click() {
    C().optMetodoEnvio[0]->setChecked(true);
    optMetodoEnvio_Click(0);
}

// Sizes and positions are worked out from the designed values, not the current ones, so repeated
// calls don't add up. In a window 100 pixels too short, the frame and message box lose 100 pixels
// and the copy button and its notice move up 100. Before the pane is built there is no copy button
// and nothing is done.
void FrmEnviar::ubicarAltoWhatsapp() {
    // A window shorter than designed takes what it lacks from the message.
    if (!m_c.CmdCopiar) return;
    const int falta = qMax(0, twips::APixeles(kAltoPanel) - height());
    m_c.frameWhatsapp->resize(m_c.frameWhatsapp->width(), twips::APixeles(8000) - falta);
    m_c.txtMensajeWhatsapp->resize(m_c.txtMensajeWhatsapp->width(), twips::APixeles(5600) - falta);
    m_c.CmdCopiar->move(m_c.CmdCopiar->x(), twips::APixeles(6850) - falta);
    m_c.lblAviso->move(m_c.lblAviso->x(), twips::APixeles(6900) - falta);
}

void FrmEnviar::mostrarPanelCorreo() {
    setWindowTitle(QStringLiteral("Formulario Envio de eMail"));
    m_c.frameWhatsapp->hide();
    for (const char* nombre : {"Frame5", "Frame3", "Frame4"})
        if (auto* f = findChild<QGroupBox*>(QString::fromLatin1(nombre))) f->show();
}

// Index 1 means WhatsApp and any other value means mail. Each switch to WhatsApp publishes the
// attachments again and replaces the message box's text, so what was typed there is lost.
void FrmEnviar::optMetodoEnvio_Click(int Index) {
    Controles& c = C();
    const bool whatsapp = Index == 1;
    c.optMetodoEnvio[whatsapp ? 1 : 0]->setChecked(true);
    c.UtilVur1->SetItemChecked(QStringLiteral("Email"), !whatsapp);
    c.UtilVur1->SetItemChecked(QStringLiteral("Whatsapp"), whatsapp);
    fijarMedida(kAltoPanel);
    if (!whatsapp) {
        mostrarPanelCorreo();
        return;
    }
    // subirAdjuntosWhatsapp leaves LinkWeb alone when there is no attachment; without this, the
    // link of an earlier upload would survive the switch.
    LinkWeb.clear();
    c.frameWhatsapp->show();
    for (const char* nombre : {"Frame5", "Frame3", "Frame4"})
        if (auto* f = findChild<QGroupBox*>(QString::fromLatin1(nombre))) f->hide();
    setWindowTitle(QStringLiteral("Formulario Envio de Whatsapp"));
    // A list already in archAdjunto takes precedence over the attachment box.
    if (archAdjunto.isEmpty()) archAdjunto = c.txtAttach->text();
    const QString links = subirAdjuntosWhatsapp();
    setTextoMensajeWhatsapp(ComponerTextoWhatsapp(TextoMensaje(), c.TxtFields[2]->text(), links));
}

// Publishes the ";" list of archAdjunto piece by piece and returns the links as text for the
// message, empty when none was obtained. Failures are gathered and told in one box at the end, not
// one by one. A blank list returns before any wait is opened.
QString FrmEnviar::subirAdjuntosWhatsapp() {
    if (archAdjunto.trimmed().isEmpty()) return {};
    empezarEspera();
    // A trailing ";" makes two pieces: "a.pdf;" takes the list branch below, skips its empty
    // second piece and still publishes the first.
    const QStringList piezas = archAdjunto.split(QLatin1Char(';'));
    const QString fecha = AhoraLocal().date().toString(QStringLiteral("yyyyMMdd"));
    QStringList sinPublicar, motivos;
    bool abandonada = false;
    // Only a link that answered goes into the text; an upload's error text never does.
    auto publicar = [&](const QString& archivo, QString nombre, QString ext) -> QString {
        QString origen = archivo.trimmed();
        // After a cancel or a server gone silent nothing more is published (it
        // would only wait again), and why is said once.
        if (abandonada || m_esperaCancelada) {
            // Cancelled between two uploads: said as a cancel during one is.
            if (!abandonada) motivos << QStringLiteral("Transferencia cancelada por el usuario.");
            abandonada = true;
            sinPublicar << QFileInfo(origen).fileName();
            return {};
        }
        bool mantener = false, contrato = false, presupuesto = false;
        // Cleared before each upload because the result comes back in it: a link on success, an
        // error text on failure, or nothing when the user has already been told. An old link left
        // here would pass for this file's.
        LinkWeb.clear();
        uploadAdjuntoWeb(origen, nombre, ext, mantener, contrato, presupuesto);
        if (EsLinkWeb(LinkWeb)) return LinkWeb;
        // An empty LinkWeb means the upload already said why (no account).
        if (!LinkWeb.isEmpty()) {
            sinPublicar << QFileInfo(origen).fileName();
            if (!MotivoSubida().isEmpty()) motivos << MotivoSubida();
            // After a cancel or a silent server the remaining files are just noted as unpublished;
            // after another kind of failure the next file is still tried.
            abandonada = SubidaAbandonada();
        }
        return {};
    };
    QString links;
    if (piezas.size() == 1) {
        // A single file is named after the voucher when TC is filled in, and after today's date
        // otherwise.
        if (!TC.trimmed().isEmpty()) {
            links = publicar(archAdjunto, TC.trimmed() + IdComprobante.trimmed(), extensionDe(archAdjunto, QStringLiteral("PDF")));
        } else {
            // Matters just for a name without an extension: "a" is published as HTML, while
            // "a.txt" keeps txt.
            const bool pdf = archAdjunto.trimmed().contains(QStringLiteral(".pdf"), Qt::CaseInsensitive);
            links = publicar(archAdjunto, fecha, extensionDe(archAdjunto, pdf ? QStringLiteral("PDF") : QStringLiteral("HTML")));
        }
    } else {
        // The newest link goes first; a style sheet is published but not listed.
        QString lista;
        for (int i = 0; i < piezas.size(); ++i) {
            if (piezas[i].trimmed().isEmpty()) continue;
            // The index keeps names of the same day apart. It counts skipped blanks too:
            // "a.pdf;;b.pdf" gets the endings _0 and _2.
            const QString link = publicar(piezas[i], fecha + QLatin1Char('_') + QString::number(i),
                                          extensionDe(piezas[i], QStringLiteral("PDF")));
            // Each link is put in front: after a and then b the list reads b, a, each followed by
            // CR LF.
            if (!link.isEmpty() && !link.contains(QStringLiteral(".css"), Qt::CaseInsensitive)) lista = link + kCrLf + lista;
        }
        if (!lista.isEmpty()) links = kCrLf + lista + kCrLf;
    }
    // Until here LinkWeb held the last single upload's result; now it holds the same text that is
    // returned.
    LinkWeb = links;
    // The wait ends before the message box opens, so the window is enabled again and the Cancel
    // button withdrawn by then.
    terminarEspera();
    if (!sinPublicar.isEmpty() && !pSilencioso)
        Dialogos().MsgBox(QStringLiteral("No se pudo publicar el enlace de: ") + sinPublicar.join(QStringLiteral(", ")) +
                              (motivos.isEmpty() ? QString() : kCrLf + motivos.join(kCrLf)),
                          vb::vbInformation, kAviso);
    return links;
}

// ---- Copy and contact search ----------------------------------------------------------

void FrmEnviar::CmdCopiar_Click() {
    Controles& c = C();
    QClipboard* portapapeles = QGuiApplication::clipboard();
    if (!portapapeles) return;
    portapapeles->clear();
    portapapeles->setText(TextoMensajeWhatsapp());
    c.lblAviso->show();
    // The notice hides a second later; the window may be gone by then.
    QPointer<QLabel> aviso = c.lblAviso;
    // The task captures the guarded pointer by value and not the window, so it can run after the
    // window is destroyed: the pointer is then null and nothing happens.
    ProgramadorEsperas().Programar(1000, [aviso] {
        if (aviso) aviso->hide();
    });
}

void FrmEnviar::cmdConsultarContacto_Click() {
    Controles& c = C();
    clsConexionBD& cn = gConexion();
    clsBuscador buscador;
    buscador.CampoClave = QStringLiteral("celular");
    buscador.ColumnasVisibles << QStringLiteral("celular") << QStringLiteral("telefono");
    // In the order of the select: the code below takes the mobile from position 1 and the
    // telephone from position 2 of the chosen row.
    const QStringList columnas{QStringLiteral("nombre_y_apellido"), QStringLiteral("celular"), QStringLiteral("telefono")};
    if (!buscador.MostrarBuscador(cn,
                                  QStringLiteral("select nombre_y_apellido,celular,telefono From vt_ma_cuentas_contactos "
                                                 "where cuenta=") +
                                      cn.FormatoSQL(Cuenta) + QStringLiteral(" order by nombre_y_apellido "),
                                  &columnas, this)) {
        ManejaError(cn.UltimoError(), -1, QStringLiteral("cmdConsultarContacto_Click"));
        return;
    }
    // The mobile, else the telephone of the chosen contact.
    QString numero = buscador.ValorElegido();
    const QStringList fila = buscador.FilasElegidas();
    if (!fila.isEmpty()) {
        // value() gives an empty text past the end of the list, so a short row does no harm. A
        // blank mobile falls back to the telephone; with no row at all, ValorElegido's text goes
        // into the box unchanged.
        numero = fila.value(1);
        if (numero.trimmed().isEmpty()) numero = fila.value(2);
    }
    PonerTextoEntero(c.txtParaWhatsapp, numero);
}

// ---- The pane's picture ---------------------------------------------------------------

void FrmEnviar::Escalar_Imagen(const QImage& Img1, CajaImagen* Destino) {
    // A null picture leaves the box as it was. That is why AsignarFoto empties the box by calling
    // FijarImagen itself.
    if (Img1.isNull() || !Destino) return;
    Destino->FijarImagen(Img1);
}

// Ends in one of three states. A readable picture sets m_imagenLogo, the tooltip and the box. A
// file that opens but is no picture empties m_imagenLogo and the box and leaves the tooltip. A
// file that can't be opened changes just the tooltip, and the earlier picture stays in
// m_imagenLogo. CmdBuscar_Click therefore has to check both the picture and the tooltip.
void FrmEnviar::AsignarFoto(const QString& Imagen) {
    Controles& c = C();
    if (PuedeAbrirArchivo(Imagen)) {
        QImageReader lector(Imagen);
        const QImage imagen = lector.read();
        if (imagen.isNull()) {
            if (!pSilencioso)
                Dialogos().MsgBox(QStringLiteral("La imagen no es válida: ") + Imagen, vb::vbCritical,
                                  QStringLiteral("Aviso al operador!!!"));
            m_imagenLogo = QImage();
            c.PicLogo->FijarImagen(m_imagenLogo);
            return;
        }
        m_imagenLogo = imagen;
        c.imglogo->setToolTip(Imagen);
        Escalar_Imagen(m_imagenLogo, c.PicLogo);
    } else {
        c.imglogo->setToolTip(QStringLiteral("No existe el archivo..."));
    }
    c.PicLogo->update();
}

// Makes the thumbnail of the work file in Tmp and uploads it; true only when LinkWeb ends up
// holding a link. Tmp is changed: once the thumbnail exists, it leaves pointing to that and no
// longer to the work file.
bool FrmEnviar::GeneraThumb(QString& Tmp, const QString& id) {
    Controles& c = C();
    empezarEspera();
    QString guardada;
    // Kept apart because Tmp is redirected to the thumbnail below, while the work file must still
    // be removed by its own path.
    const QString trabajo = Tmp;
    const bool hecha = GenerarMiniatura(kCarpetaImagenes, Tmp, id, 0, guardada, 1100, 950);
    bool publicada = false;
    bool avisado = false;
    QString motivo;  // why a cancelled or given-up upload ended
    if (hecha) {
        LinkWeb.clear();
        // The same id names the work file and the thumbnail. If this file isn't there, nothing is
        // uploaded and the general error message is given.
        const QString miniatura = carpetaImagenes() + QStringLiteral("thumbs5/") + id + QStringLiteral(".bmp");
        if (QFileInfo::exists(miniatura)) {
            Tmp = miniatura;
            QString ruta = Tmp, nombre = QStringLiteral("DOCUMENTO_IMAGEN"), ext = QStringLiteral("bmp");
            bool mantener = false, contrato = false, presupuesto = false;
            uploadAdjuntoWeb(ruta, nombre, ext, mantener, contrato, presupuesto);
            // From here a double click opens the thumbnail, whether or not the upload gave a link.
            c.RutaImagen->setText(Tmp);
            QFile::remove(trabajo);
            publicada = EsLinkWeb(LinkWeb);
            // An empty link: the upload already said why.
            avisado = LinkWeb.isEmpty();
            // Filled in just for an upload that was given up; other failures leave it empty and
            // get the "try again" text.
            if (SubidaAbandonada()) motivo = MotivoSubida();
        }
    }
    terminarEspera();
    if (!publicada && !avisado && !pSilencioso) {
        // A cancel or a server given up is said as on every other upload: to
        // "try again" after one's own cancel would be the wrong advice.
        Dialogos().MsgBox(!motivo.isEmpty() ? motivo : QStringLiteral("Error al subir la imagen. Intente nuevamente."),
                          vb::vbInformation, kAviso);
    }
    return publicada;
}

// Takes the link from LinkWeb, so it is called right after GeneraThumb returned true, before
// another upload can replace it.
void FrmEnviar::agregarLinkImagen() {
    setTextoMensajeWhatsapp(TextoMensajeWhatsapp() + kCrLf + QStringLiteral("Link del documento : ") + LinkWeb);
}

void FrmEnviar::cmdPegar_Click() {
    Controles& c = C();
    QClipboard* portapapeles = QGuiApplication::clipboard();
    const QImage pegada = portapapeles ? portapapeles->image() : QImage();
    if (pegada.isNull()) {
        if (!pSilencioso) Dialogos().MsgBox(QStringLiteral("Imagen no válida"), vb::vbCritical, kAviso);
        return;
    }
    // An outer wait around the saving and the upload: GeneraThumb's own wait nests inside it, so
    // the controls aren't enabled in between. It is opened after the check for an empty clipboard
    // and closed on both ways out below.
    empezarEspera();
    const QString id = idImagen();
    QString trabajo = archivoTrabajo(id);
    // QImage::save creates no folders, so the path has to exist first; mkpath also succeeds when
    // it already does.
    QDir().mkpath(carpetaImagenes());
    // The picture goes through its work file, as it will be uploaded.
    for (;;) {
        // Goes round again only while the user answers retry. Any other answer closes the wait and
        // leaves the pane's current picture untouched.
        if (pegada.save(trabajo, "JPG")) break;
        ErrorInfo e;
        e.numero = 75;
        e.descripcion = QStringLiteral("No se pudo guardar la imagen en ") + trabajo;
        if (ManejaError(e, -1, QStringLiteral("Click")) != vb::vbRetry) {
            terminarEspera();
            return;
        }
    }
    // What is shown is the saved JPG read back, so the pane displays the picture after its
    // compression.
    m_imagenLogo = QImage(trabajo);
    c.imglogo->setToolTip(trabajo);
    Escalar_Imagen(m_imagenLogo, c.PicLogo);
    const bool publicada = GeneraThumb(trabajo, id);
    terminarEspera();
    if (publicada) agregarLinkImagen();
}

void FrmEnviar::CmdBuscar_Click() {
    Controles& c = C();
    const QString elegido = Dialogos().ElegirArchivo(
        QStringLiteral("Buscar Archivos"),
        QStringLiteral("Archivos de Imagenes (*.bmp *.wmf *.jpg *.gif *.ico *.Bmp *.Wmf *.Jpg *.Gif *.BMP *.JPG *.GIF)"),
        QString(), false);
    if (elegido.isEmpty()) return;
    // Provisional: GeneraThumb replaces this path with the thumbnail's once that exists.
    c.RutaImagen->setText(elegido.trimmed());
    AsignarFoto(elegido);
    // A file that is no picture ends the command.
    if (m_imagenLogo.isNull() || c.imglogo->toolTip() != elegido) return;
    const QString id = idImagen();
    QString trabajo = archivoTrabajo(id);
    QDir().mkpath(carpetaImagenes());
    if (!m_imagenLogo.save(trabajo, "JPG")) return;
    m_imagenLogo = QImage(trabajo);
    Escalar_Imagen(m_imagenLogo, c.PicLogo);
    if (GeneraThumb(trabajo, id)) agregarLinkImagen();
    // The JPG copy took the chosen file's place in m_imagenLogo and in the box above; this brings
    // the chosen file back, whether the upload worked or not. RutaImagen isn't touched, so a
    // double click still opens the thumbnail if one was made.
    AsignarFoto(elegido);
}

void FrmEnviar::imglogo_DblClick() {
    const QString ruta = C().RutaImagen->text();
    // Empty until a picture has been picked or a thumbnail made: there is nothing to open yet.
    if (ruta.isEmpty()) return;
    FrmImgNew visor(this);
    visor.pImagen = ruta;
    visor.exec();
}

bool FrmEnviar::SubirArchivoHTTPS(const QString& sURL, const QString& sRutaArchivo, const QString& sRutaDestino) {
    // The leading "::" reaches the free function of the same name; without it the lookup would
    // stop at this method. The window's silent mode is passed along with the three arguments.
    return ::SubirArchivoHTTPS(sURL, sRutaArchivo, sRutaDestino, pSilencioso);
}
