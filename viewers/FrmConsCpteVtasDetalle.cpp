#include "FrmConsCpteVtasDetalle.h"

#include <QKeyEvent>

#include "EstadoEjecucion.h"
#include "EstiloLiviano.h"
#include "FrmEnviar.h"
#include "ModErrores.h"
#include "ModInicio.h"
#include "Twips.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {
QPointer<FrmConsCpteVtasDetalle>& compartida() {
    static QPointer<FrmConsCpteVtasDetalle> v;
    return v;
}
}  // namespace

FrmConsCpteVtasDetalle::FrmConsCpteVtasDetalle(QWidget* padre) : VentanaVisor(padre) {
    setObjectName(QStringLiteral("FrmConsCpteVtasDetalle"));
    setWindowTitle(QStringLiteral("Detalle del Comprobante"));
    setGeometry(twips::Rect(1110, 345, 9540, 6720));
    AgregarBotonesVisor();
    // Consultar has no action here: shown, but off.
    DesactivarBoton(QStringLiteral("CONSULTAR"));
}

FrmConsCpteVtasDetalle::~FrmConsCpteVtasDetalle() = default;

FrmConsCpteVtasDetalle* FrmConsCpteVtasDetalle::Instancia() {
    if (!compartida()) compartida() = new FrmConsCpteVtasDetalle();
    return compartida();
}

void FrmConsCpteVtasDetalle::Registrar() {
    VisoresComprobante::RegistrarVisor(VisoresComprobante::TipoVisor::DetalleComprobante,
                                       [] { return static_cast<VisoresComprobante::IVisorComprobante*>(Instancia()); });
}

clsConsCptesVtas& FrmConsCpteVtasDetalle::Documentador() {
    if (!m_documentador) m_documentador = std::make_unique<clsConsCptesVtas>();
    return *m_documentador;
}

// The load: the connection, the window's settings and its light style. Every
// step goes on after a failure.
void FrmConsCpteVtasDetalle::cargar() {
    if (m_cargado) return;
    m_cargado = true;
    if (!gConexion().EstaConectado()) VerificaConexion(false, QString(), 3);
    clsFunciones::ConfigurarFormulario(this);
    AplicarEstiloLiviano(this, true, -1);
}

void FrmConsCpteVtasDetalle::showEvent(QShowEvent* evento) {
    cargar();
    VentanaVisor::showEvent(evento);
}

void FrmConsCpteVtasDetalle::Mostrar(const EnlacesInforme::ClaveComprobante& c, bool EsVenta) {
    cargar();
    // A folder of its own: its Style.css never replaces another window's sheet.
    QString motivo;
    m_carpetaHTML = CarpetaPropia(&motivo);
    m_archivoHTML = m_carpetaHTML + QStringLiteral("FrmConsCpteVtasDetalle.htm");
    setWindowTitle(QStringLiteral("Detalle del Comprobante ") + c.tc + QLatin1Char(' ') + c.sucursal + c.numero +
                   c.letra);
    // Without its sheet the page still shows, unstyled; the failure is logged.
    ErrorInfo error;
    if (m_carpetaHTML.isEmpty() || !clsConsCptesVtas::writeStyleCSS(m_carpetaHTML, &error))
        RegistraEnCvErr(QStringLiteral("Mostrar"), QStringLiteral("Ha ocurrido el Siguiente Error (%1) %2")
                                                       .arg(error.numero)
                                                       .arg(error.descripcion.isEmpty() ? motivo : error.descripcion));
    bool escrita = false;
    if (m_carpetaHTML.isEmpty())
        SinCarpetaPagina(m_archivoHTML, motivo);
    else if (EsSPNL)
        escrita = Documentador().GenerarDetalleSolicitud(m_archivoHTML, c);
    else
        escrita = Documentador().GenerarDetalleComprobante(m_archivoHTML, c, EsVenta);
    MostrarPagina(m_archivoHTML, escrita);
}

void FrmConsCpteVtasDetalle::MostrarVentana(bool modal) {
    // Modal to the window whose link opened it (the closing report), which
    // MostrarModalONo ties it to, only: the viewers its own links open stay
    // usable beside it.
    if (modal) setWindowModality(Qt::WindowModal);
    MostrarModalONo(modal);
}


bool FrmConsCpteVtasDetalle::Comando(const QString& clave) {
    if (ComandoComun(clave)) return true;
    if (clave == QLatin1String("MAIL")) {
        if (!ExigirPaginaEntera(QStringLiteral("Enviar Via Mail"))) return true;
        QString cuenta;
        QString pagina = m_archivoHTML;
        FrmEnviar::Instancia().EnviarMail_Especial(cuenta, pagina);
        return true;
    }
    return clave == QLatin1String("CONSULTAR");
}

void FrmConsCpteVtasDetalle::EnlacePulsado(const QUrl& direccion) {
    VisoresComprobante::AbrirEnlace(direccion.toString());
}
