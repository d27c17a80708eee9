#pragma once
#include <QDialog>
#include <QPrinter>
#include <QStringList>
#include <QUrl>
#include <memory>

class CarpetaProceso;
class PaginaConsola;
class QLineEdit;
class QToolBar;
class QWebEngineView;
class QWidget;

// The frame every page viewer shares: a toolbar of keyed commands, a browser
// on the system's page class (no script, link clicks handed over), a find
// bar, and printing, print preview and page set-up of the page. Viewers add
// their commands by key and answer the clicks and the links.
class VentanaVisor : public QDialog {
    Q_OBJECT
public:
    explicit VentanaVisor(QWidget* padre = nullptr);
    ~VentanaVisor() override;

    QToolBar* Toolbar1 = nullptr;
    QWebEngineView* wbExplorer = nullptr;
    QWidget* BarraBuscar = nullptr;
    QLineEdit* TxtBuscar = nullptr;

    // Adds a toolbar button (its object name is the key).
    void AgregarBoton(const QString& clave, const QString& tooltip, const QString& icono);
    // The commands every viewer offers, in the order its toolbar shows them.
    void AgregarBotonesVisor();
    // Leaves a button on the toolbar, greyed out: a command without action.
    void DesactivarBoton(const QString& clave);
    // Runs a toolbar button as its click does (keys without regard to case).
    void PulsarBoton(const QString& clave);

    // Shows a file of the disk in the browser.
    void NavegarArchivo(const QString& ruta);
    // Shows the page just written to `ruta`. One that could not be written
    // whole (`escrita` false) is never shown: the browser says so instead,
    // and print, preview and mail refuse until a page is written whole.
    void MostrarPagina(const QString& ruta, bool escrita);
    // The browser holds a page that was written whole.
    bool PaginaEntera() const { return m_paginaEntera; }
    // Said when a command needs the page and there is none whole; false then.
    bool ExigirPaginaEntera(const QString& titulo);
    static constexpr const char* kSinPagina =
        "La página de este comprobante no se pudo escribir entera en la carpeta temporal: no se muestra, no se "
        "imprime ni se envía. Libere espacio en el disco y vuelva a abrir el comprobante.";

    // Shows the window, waiting until it closes when modal. A window first
    // shown from a link of another viewer opens down and right of that one,
    // on a spot no other viewer holds, so the windows of a chain never hide
    // each other. It is tied to the window it was opened from (that viewer,
    // else the active window: the console whose report link was clicked) and
    // stays above it; a modal one blocks that window only.
    void MostrarModalONo(bool modal);
    // A window whose page could not be read goes without showing; one on
    // screen already stays.
    void DescartarSinMostrar() {
        if (!isVisible()) close();
    }

    // Every viewer's name (its objectName), which its own folder carries.
    static const QStringList& NombresVisores();

    // The shared commands.
    void BuscarTexto();
    void Imprimir();
    void VistaPreliminar();
    void ConfigurarPagina();
    // Puts the page on the printer laid out to its paper and margins and
    // waits until it is done (PdfEnImpresora.h): a printer set to a PDF file
    // gets the page's own PDF, text and all; the printer and the preview get
    // the same pages drawn. A failure is said; false then.
    bool ImprimirEn(QPrinter* impresora);

protected:
    // A toolbar key (upper case) the frame does not know; true when handled.
    virtual bool Comando(const QString& clave) = 0;
    // The window's own folder under the temporary folder, made on first use
    // and removed with the window, or when the program ends (CarpetaProceso):
    // its page and style sheet live where no other window writes. Ends in
    // "/"; empty when it could not be made (*error says why). The window's
    // name must be one of NombresVisores(), or a crash's folder stays.
    QString CarpetaPropia(QString* error = nullptr);
    // The page could not be written because the window's folder could not
    // be made (`motivo`): said as a failed page write is.
    void SinCarpetaPagina(const QString& archivo, const QString& motivo);
    // The toolbar keys every viewer answers alike (find, preview, print,
    // page set-up, close); false for any other key.
    bool ComandoComun(const QString& clave);
    // A link clicked on the page.
    virtual void EnlacePulsado(const QUrl& direccion) = 0;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void buscar(bool haciaAtras);
    void ubicarJuntoA(const QWidget* abridor);

    std::unique_ptr<QPrinter> m_impresora;
    std::unique_ptr<CarpetaProceso> m_carpeta;
    bool m_paginaEntera = false;
};
