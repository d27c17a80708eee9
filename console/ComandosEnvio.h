#pragma once
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWebEngineView;
class QWidget;

// "&Imprimir" and "Mensaje": the report page on screen taken to the printer
// or into the send window.
namespace ComandosEnvio {

// Lets the user pick and set up the printer; false when the user cancels.
// The program shows the print dialog; tests point the printer at a PDF file.
using ElegirImpresora = std::function<bool(QPrinter& impresora, QWidget* padre)>;
void EstablecerElegirImpresora(ElegirImpresora eleccion);  // empty restores the dialog

// Prints the page the browser shows. A cancelled dialog prints nothing and
// says nothing; a print that fails says so. True when the page was printed.
bool ImprimirPagina(QWebEngineView& vista, QWidget* padre = nullptr);
// Puts the page on a printer set up already (PdfEnImpresora.h): a PDF file
// takes the page as the browser made it, paper and a preview get it drawn.
// A failure is said; false then.
bool ImprimirEn(QWebEngineView& vista, QPrinter& impresora);

static constexpr const char* kErrorImpresion = "No se pudo imprimir el informe.";

// What "Mensaje" sets on the send window.
class IVentanaEnvio {
public:
    virtual ~IVentanaEnvio() = default;
    virtual void FijarMostrarAntes(bool mostrar) = 0;
    virtual void FijarArchivoWeb(const QString& ruta) = 0;
    // The WhatsApp number box and its caption.
    virtual void FijarWhatsapp(const QString& numero) = 0;
    virtual QString Whatsapp() = 0;
    virtual QString De() = 0;
    virtual void FijarDe(const QString& de) = 0;
    virtual void FijarPara(const QString& para) = 0;
    virtual void FijarAsunto(const QString& asunto) = 0;
    // The page text goes into the hidden message box; the window's browser
    // takes that box's place.
    virtual void FijarMensaje(const QString& texto) = 0;
    // The attachment box and the attachments sent, ";"-separated.
    virtual void FijarAdjuntos(const QString& adjuntos) = 0;
    // What the window reads as it opens, read before it is shown.
    virtual void LeerAntesDeMostrar() {}
    virtual void MostrarModal() = 0;
};

// The shared send window.
std::unique_ptr<IVentanaEnvio> VentanaEnviar();

// Fills the send window with the report page (body and attachment, with its
// style sheet), the sender, the recipients and the subject, and shows it.
// Does nothing while no report page has been shown. The first WhatsApp
// number typed while none is configured is kept for later reports. What is
// read before the window shows (the window's own reads too) is one command,
// "Mensaje": a held database is waited for once and said once, and the
// window does not open half-filled.
void Mensaje(IVentanaEnvio& ventana, const QString& paginaInforme, const QString& hojaEstilo,
             const QString& fechaReporte);

static constexpr const char* kAsunto = "Cierre de Caja - Fecha Operativa: ";

}  // namespace ComandosEnvio
