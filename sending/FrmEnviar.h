#pragma once
#include <QDialog>
#include <QImage>
#include <QUrl>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "AdjuntosEnteros.h"
#include "CarpetaProceso.h"
#include "TrabajoComprobante.h"
#include "CuentaEnvio.h"
#include "ErrorInfo.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWebEngineView;
class CajaImagen;
class UtilVur;
class QDir;

// The style sheets a page links by a bare file name (HREF='Style.css') that
// lie beside it in `carpeta`, in the order of the page, each once.
QStringList HojasEnlazadas(const QString& pagina, const QDir& carpeta);

// The send window: mails an HTML page or files, with the sender from the
// user's or the shop's mail account, recipients kept as contacts, the
// command toolbar and one send-log row per send.
//
// One shared instance (Instancia()). Its public values are plain values the
// callers set; they keep them between uses. Its set-up runs at the first
// access to one of its boxes (Controles()) or when it is shown, and again
// after it was closed. Closing resets the boxes, except the WhatsApp number,
// which the closing console reads afterwards.
class FrmEnviar : public QDialog {
    Q_OBJECT
public:
    explicit FrmEnviar(QWidget* parent = nullptr);
    ~FrmEnviar() override;

    // The one instance of the process, created on first use.
    static FrmEnviar& Instancia();
    // Ends the shared instance (tests).
    static void DestruirInstancia();

    // ---- Public values ------------------------------------------------------------
    QString IdEvento;          // set: a successful send hides the window, no notice
    bool desdeTablero = false;
    QString nroOt;
    bool seEnvio = false;
    bool MostrarAntes = false;  // show ArchivoWeb in the browser; failure box shown
    QString ArchivoWeb;        // HTML page to show and send
    QString TC;
    QString IdComprobante;
    QString Cuenta;
    bool EnvioManual = false;  // hides the browser
    QString archAdjunto;       // attachments separated by ";"
    QString pTC;
    QString pIDCPTE;
    bool pSalir = false;
    bool pSilencioso = false;  // minimised, no message boxes of its own
    QVariant pAutomatico;
    // The link of the last upload, or its error text (TextoErrorSubida).
    QString LinkWeb;

    // Publishes a file as a checked web link into LinkWeb (EnlaceWeb.h); the
    // account code is FTP_CODIGOCTA of the statistics database.
    void uploadAdjuntoWeb(QString& archivoOriginal, QString& nombreArchivo, QString& Ext, bool& MantenerNombre,
                          bool& EsContrato, bool& EsPresupuesto);
    // Why the last upload published nothing, when it knows (SubidaWeb::motivo).
    QString MotivoSubida() const { return m_motivoSubida; }
    // The last upload was given up (a silent server or the user's cancel):
    // nothing more is to be published after it.
    bool SubidaAbandonada() const { return m_subidaAbandonada; }

    // ---- Controls (reaching them loads the window) ----------------------------------
    struct Controles {
        QLineEdit* TxtFields[3] = {};  // 0 "De", 1 "Para", 2 "Asunto"
        QPlainTextEdit* Mensaje = nullptr;  // index 3 "Mensaje"
        QLineEdit* txtAttach = nullptr;
        QLineEdit* TxtNombre = nullptr;
        QLineEdit* TxtCargo = nullptr;
        QLineEdit* TxtTelefono = nullptr;
        QLineEdit* txtParaWhatsapp = nullptr;
        QPlainTextEdit* txtMensajeWhatsapp = nullptr;
        QLabel* LblMailWSapp = nullptr;
        QLabel* lblinfo2 = nullptr;
        QLabel* lblProgress = nullptr;
        QListWidget* lstStatus = nullptr;
        QCheckBox* ChkAutomatico = nullptr;
        QRadioButton* optMetodoEnvio[2] = {};
        QPushButton* cmdSend = nullptr;
        QPushButton* CmdConsultar = nullptr;
        QPushButton* cmdExit = nullptr;
        QPushButton* cmdBrowse = nullptr;
        QPushButton* CmdAbrir = nullptr;
        QWebEngineView* WebBrowser1 = nullptr;
        QGroupBox* frameWhatsapp = nullptr;
        QGroupBox* frmEspera = nullptr;
        QLabel* lblEspera = nullptr;        // its title ("SUBIENDO ARCHIVO")
        QLabel* lblEsperaWhatsapp = nullptr;  // its WhatsApp line
        QPushButton* cmdCancelarEspera = nullptr;  // "Cancelar"
        UtilVur* UtilVur1 = nullptr;
        // The WhatsApp pane's own controls (PanelWhatsapp.cpp).
        QLabel* lblAviso = nullptr;        // "COPIADO", a second after a copy
        CajaImagen* PicLogo = nullptr;     // the picture, fitted and centred
        QLabel* imglogo = nullptr;         // hidden; its tool tip is the picture's path
        QLineEdit* RutaImagen = nullptr;   // hidden "RutaImagen": the current picture (its thumbnail)
        QPushButton* CmdCopiar = nullptr;
        QPushButton* cmdConsultarContacto = nullptr;
        QPushButton* cmdEnviarWhatsapp = nullptr;
        QPushButton* cmdPegar = nullptr;
        QPushButton* CmdBuscar = nullptr;
        QPushButton* cmdAbrirImg = nullptr;
        QToolButton* Image1 = nullptr;     // method icon "Whatsapp"
        QToolButton* Image2 = nullptr;     // method icon "Email"
        QPushButton* cmdSalir = nullptr;   // "[ESC] Salir" of the WhatsApp pane (ConsultaCorreo.cpp)
    };
    Controles& C();
    bool Cargada() const { return m_cargada; }
    // What the window reads as it opens (its settings and the sender's
    // account), read before it is shown: a command that opens it reads them
    // inside its own scope, and the showing that follows reads nothing. A
    // read that failed leaves the window to load whole at its next opening.
    void LeerAntesDeMostrar();

    // The "Mensaje" text with CR LF line ends, and setting it.
    QString TextoMensaje();
    void setTextoMensaje(const QString& texto);

    // ---- Members -----------------------------------------------------------------------
    void CargaMensaje();
    void Rtf_Html_EliminarTemp(const QString& ruta) { Q_UNUSED(ruta); }
    void VerificarContacto();
    void GrabarContacto(QString& EMail, const QString& Cuenta, const QString& NombreCuenta);
    long ObtenerIdContacto(const QString& EMail);
    // Writes the send's row; false when it could not be written. A failed
    // write is put to `alFallar` (ManejaError's box when none), whose
    // "Reintentar" tries the write again.
    bool RegistrarEnvio(bool HayError, const QString& TextoError, QString& CodigoActivador, bool esWhatsapp,
                        const std::function<int(const ErrorInfo&)>& alFallar = {});
    // The send log's texts of this send as RegistrarEnvio writes them, each
    // with the name the window gives it: the e-mail's (its subject as the mail
    // carries it) or, with esWhatsapp, the WhatsApp message's.
    struct CampoRegistro {
        QString columna;
        QString campo;
        QString valor;
    };
    QList<CampoRegistro> CamposRegistro(bool esWhatsapp);
    // Whether each of those texts fits the width its column declares. When one
    // does not, says which field (unless silent) and gives false: the send is
    // refused before anything is sent or logged.
    bool CabeEnRegistro(bool esWhatsapp);
    void ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail);

    // Endings of a send (the delivery calls them).
    void EnvioCorrecto();
    void EnvioFallido(const QString& TextoError);
    void ErrorCuentaCorreo();

    // Commands.
    void cmdExit_Click();
    void cmdSend_Click();
    // Sends the message through the account's SMTP server and logs the outcome.
    bool EnviarPyMail();
    // Sends the WhatsApp pane's message: opens WhatsApp's send address for
    // the number with the desktop and logs the send.
    void cmdEnviarWhatsapp_Click();
    void cmdBrowse_Click();
    void UtilVur1_click(const QString& BTag);
    void MostrarPorcentaje(int porcentaje);
    void AgregarEstado(const QString& texto);

    // ---- WhatsApp pane and the switch between the panes (PanelWhatsapp.cpp) ----------
    // Index 1 shows the WhatsApp pane: publishes the attachments as web links
    // and composes the WhatsApp text from the message, subject and links;
    // any other index shows the e-mail pane.
    void optMetodoEnvio_Click(int Index);
    void Image1_Click();
    void Image2_Click();
    void CmdCopiar_Click();
    void cmdConsultarContacto_Click();
    void cmdPegar_Click();
    void CmdBuscar_Click();
    void imglogo_DblClick();
    void cmdAbrirImg_Click() { imglogo_DblClick(); }
    void AsignarFoto(const QString& Imagen);
    // Makes the thumbnail of the picture work file Tmp (id names it), uploads
    // it and leaves Tmp as the thumbnail's path; true when LinkWeb holds its link.
    bool GeneraThumb(QString& Tmp, const QString& id);
    void Escalar_Imagen(const QImage& Img1, CajaImagen* Destino);
    // The picture the pane holds (imglogo's).
    const QImage& ImagenLogo() const { return m_imagenLogo; }
    // The WhatsApp message with CR LF line ends, and setting it.
    QString TextoMensajeWhatsapp();
    void setTextoMensajeWhatsapp(const QString& texto);
    // A transfer is under way: the commands are off, the waiting frame shows.
    bool Esperando() const { return m_esperas > 0; }
    // Posts a file to a web server (SubidaHttps.h), without boxes when silent.
    bool SubirArchivoHTTPS(const QString& sURL, const QString& sRutaArchivo, const QString& sRutaDestino);

    // The account the set-up chose.
    const CuentaEnvio& Cuenta_() const { return m_cuenta; }
    // Height of the message box and whether the page shows, in the set-up's terms.
    int AltoMensajeTwips() const { return m_altoMensaje; }
    bool NavegadorVisible() const { return m_navegadorVisible; }
    // The WhatsApp pane shows.
    bool ModoWhatsapp() const;

    // Module values: 2 after the exit command; recipients chosen in the
    // contact search (one empty element after the set-up).
    static int gEstadoEnvio;
    static int gEnvioAutomatico;
    static QStringList gDestinatariosElegidos;

    // Exports a report file to PDF (format 31) for set-up step 2; by default
    // eMailAux::ExportarReporte (nullptr puts it back).
    using ExportadorReporte = std::function<void(const QString& reporte, const QString& destino, int formato)>;
    static void EstablecerExportadorReporte(ExportadorReporte exportador);

    // ---- Mail of a page, attachments, Outlook, budget link (CorreoPagina.cpp, Outlook.cpp,
    // EnlacePresupuesto.cpp) --------------------------------------------------------------------
    // Fills the window to mail the HTML page Arch (recipient: the account's Mail) and shows it
    // modeless; with an empty Arch it fills the sender only. The page and the style sheets it
    // links go, copied, into a folder of this window's own (CarpetaPagina): the window previews
    // and attaches those copies. The folder goes when the window closes.
    void EnviarMail_Especial(QString& Cuenta, QString& Arch);
    QString CarpetaPagina() const;
    // Opens each existing file of a ";" list with the desktop's handler; false when any is
    // missing or is a program (programs are never run).
    bool AbrirAdjunto(const QString& QueArchivo, int MostrarVentana);
    void CmdAbrir_Click();
    // Writes the mail pages' style sheet into a folder (GeneraEstiloCSS; tests replace it).
    using GeneradorEstiloCSS = std::function<void(const QString& carpeta)>;
    static void EstablecerGeneradorEstiloCSS(GeneradorEstiloCSS generador);
    // Hands the message to the Outlook companion program (Outlook.h) and logs one row; false
    // after a time-out, which leaves the window open. The attachments go as they were read
    // and checked (`leidos`, AdjuntosEnteros): the companion gets private copies of those
    // bytes, never the files themselves. Without `leidos` they are read and checked here, and
    // one that cannot go stops the send before anything is handed over or logged.
    bool EnviarDesdeOutLook();
    bool EnviarDesdeOutLook(const QList<AdjuntosEnteros::Adjunto>& leidos);
    // Budget link (LinkComprobante.cpp). CambiarLink: the link block of the message is cut out
    // and, for a budget ("PR" with GeneralinkPrespuesto "SI"), a fresh one with the recipient's
    // contact id appended. Otherwise the voucher is printed to files (Archivo, the page, when
    // empty; ArchivoAdjunto, the attachment), published in the account's budget folder,
    // recorded against the account once, and the block becomes the message.
    void ObtenerLink(QString& Suc, QString& Nro, QString& Letra, bool& CambiarLink, QString& Archivo,
                     QString& ArchivoAdjunto);
    // Prints one voucher into a file in a report format (22 HTML, 15 RTF, 25 XLS, 31 PDF, 7 RPT):
    // ImprimirComprobante to the file destination (tests replace it). Fallido has said why.
    struct PedidoArchivoComprobante {
        QString TC, IdComprobante, archivo;
        int formato = 31;
    };
    using ImpresorComprobante = std::function<ResultadoImpresion(const PedidoArchivoComprobante&)>;
    static void EstablecerImpresorComprobante(ImpresorComprobante impresor);
    // A page mailed from an "OTRO" or the fallback account goes as a web link: its style sheet
    // (second attachment) and the page (first) are uploaded; LinkWeb holds the page's link.
    void SubirPaginaComoLink(const QStringList& adjuntos);

    // ---- E-mail contact search and the WhatsApp pane's exit (ConsultaCorreo.cpp) ----------
    // Several contacts of vt_e_mail may be chosen: one goes into "Para" as it is, several put
    // "Seleccion Multiple" there and their addresses into gDestinatariosElegidos (from index 1);
    // no choice empties "Para".
    void CmdConsultar_Click();
    // Closes the window from the WhatsApp pane without sending.
    void cmdSalir_Click();
    // The recipients "Para" stands for: the addresses of the last search, joined by ";", when it
    // holds "Seleccion Multiple"; otherwise its text.
    QString DestinatariosPara();

    // ---- Automatic voucher e-mail (EmailAutomatico.cpp) ------------------------------------------
    // Mails a voucher by the first active rule of V_MA_EMAIL that lists its type (ForzarEnvio, or
    // "ENVIO AUTOMATICO" ticked: without a rule): its files attached (EmailAutomatico.h), the
    // account's addresses (or eMailFijo), the rule's texts; sent at once when the rule (forced:
    // the last send command with "ENVIO AUTOMATICO") says so, else the window shows modally.
    // PorPantalla shows the voucher's reports and mails nothing. Cuenta and TC may change as
    // GenerarAdjuntos says.
    void VerificaeMail(QString& Cuenta, QString& TC, QString& IdComprobante, bool& PorPantalla, bool& ForzarEnvio,
                       QString& eMailFijo);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void construir();
    void Form_Load();
    void leerAlAbrir();
    void Form_Unload();
    void CargarCuentaEnvio();
    void reiniciarCajas();
    void TxtFields_LostFocus(int indice);
    // The contact box's text, empty when it holds its hint.
    static QString textoContacto(const QLineEdit* caja);

    // WhatsApp pane (PanelWhatsapp.cpp).
    void construirPanelWhatsapp();
    void construirSalidaWhatsapp();
    void mostrarPanelCorreo();
    QString subirAdjuntosWhatsapp();
    void agregarLinkImagen();
    // The waiting frame shows `titulo` over "Aguarde por favor" (the WhatsApp
    // line only for an upload) with its "Cancelar", which cancels the
    // transfers run meanwhile (VigiliaTransferencia).
    void empezarEspera(const QString& titulo = QStringLiteral("SUBIENDO ARCHIVO"));
    void terminarEspera();
    QImage m_imagenLogo;
    int m_esperas = 0;
    // "Cancelar" (or the window's close) came during the current wait, maybe
    // between two of its transfers: nothing more is published in it.
    bool m_esperaCancelada = false;
    QString m_motivoSubida;
    bool m_subidaAbandonada = false;

    Controles m_c;
    bool m_cargada = false;
    bool m_cargando = false;
    bool m_leidaParaMostrar = false;  // LeerAntesDeMostrar ran for the next showing
    // A mail send under way: a close of the window is its "Cancelar", and
    // the send log's row is written from the values it started with.
    bool m_enviandoCorreo = false;
    // "Cancelar" was pressed during the current mail send, at any moment of it.
    bool m_correoCancelado = false;
    std::optional<QList<CampoRegistro>> m_camposEnvio;
    bool CerradoPorSalir = false;
    QString LinkPresupuestoActivo;
    CuentaEnvio m_cuenta;
    // The copies of the last page mailed with EnviarMail_Especial, kept
    // while the window can send them.
    std::unique_ptr<CarpetaProceso> m_carpetaPagina;
    bool copiarPagina(const QString& Arch, QString& texto, QStringList& copias, QString& motivo);
    int m_altoMensaje = 0;
    bool m_navegadorVisible = false;
    // The message's height as designed (twips); a window shorter than
    // designed takes what it lacks from the message or the page's preview.
    void fijarAltoMensaje(int twips);
    void ubicarAlto();
    void ubicarAltoWhatsapp();
    // The window's size as designed for its pane (twips high), of which a
    // short screen may take some height.
    void fijarMedida(int altoTwips);
    QGroupBox* m_marcoMensaje = nullptr;
    QGroupBox* m_marcoEstado = nullptr;
    // The page asked of the browser and not loaded yet. Reloading before it
    // has loaded would drop that request and reload the page shown before.
    QUrl m_paginaPedida;
    void pedirPagina(const QUrl& pagina);
};
