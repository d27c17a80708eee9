/*
 * Turns a link clicked on a viewer's page into the next viewer or the article program, and gives
 * the four voucher viewers their common load, write and show sequence. EnlacePulsado hands the
 * address to Rutear, which only decides, and Abrir then acts on the resulting Destino. On the
 * other path Mostrar connects through cargar and prepares the window's folder, sheet and page, and
 * MostrarVentana puts the window on screen. Mostrar must come before MostrarVentana, because the
 * latter closes a window whose load has not succeeded.
 */
#include "VisorCtrlDiff.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "EstiloLiviano.h"
#include "FinPrograma.h"
#include "FrmControlDiferenciasCBTECTABLE.h"
#include "FrmControlDiferenciasCBTEDetalle.h"
#include "FrmControlDiferenciasRECIBODetalle.h"
#include "FrmControlDiferenciasTCSTOCK.h"
#include "ModErrores.h"
#include "ModInicio.h"
#include "ModLanzador.h"
#include "Twips.h"
#include "clsConexionBD.h"
#include "clsCtrlDiff_HTM.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

namespace RutasCtrlDiff {

using VisoresComprobante::Apertura;
using VisoresComprobante::TipoVisor;

// The article marker is looked for first and settles the answer: once found, a refused code yields
// an empty Destino instead of being tried as a voucher link. The search uses the percent-decoded
// text, while LeerEnlace gets the address as it came.
Destino Rutear(Ventana ventana, const QString& direccion) {
    Destino d;
    const QString texto = QUrl::fromPercentEncoding(direccion.toUtf8());
    const QString marcaArticulo = QStringLiteral("ARTICULO_");
    if (const int i = texto.indexOf(marcaArticulo, 0, Qt::CaseInsensitive); i >= 0) {
        // The code goes on a command line: only a plain article code passes.
        const QString codigo = texto.mid(i + marcaArticulo.size());
        // Anchoring makes the whole code match: one letter or digit, then up to 24 more
        // characters, 25 in all. A code of 26 characters, or one with a quote or slash, is refused
        // and not shortened.
        static const QRegularExpression valido(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9][A-Za-z0-9 .\\-]{0,24}")));
        if (valido.match(codigo).hasMatch()) d.articulo = codigo;
        return d;
    }
    auto enlace = EnlacesInforme::LeerEnlace(direccion);
    if (!enlace || enlace->tipo == EnlacesInforme::TipoEnlace::Origen) return d;
    // Only the sale/purchase viewer's pages write an account into their links.
    if (ventana != Ventana::Comprobante) enlace->clave.cuenta.clear();
    auto ruta = VisoresComprobante::RutaDe(*enlace);
    if (!ruta) return d;
    // A work order opens the sales viewer from the voucher detail window only.
    if (enlace->tipo == EnlacesInforme::TipoEnlace::Comprobante &&
        enlace->clave.tc.compare(QLatin1String("OT"), Qt::CaseInsensitive) == 0)
        return d;
    // Overrides whatever the route chose, so the page holding the link stays usable beside the new
    // window.
    ruta->modal = false;
    // An account survives only towards the sale/purchase viewer, or towards the entry viewer when
    // an entry link asked for it; a voucher link routed to the entry viewer loses it.
    if (ruta->visor != TipoVisor::VentaCompra &&
        !(ruta->visor == TipoVisor::Asiento && enlace->tipo == EnlacesInforme::TipoEnlace::Asiento))
        ruta->clave.cuenta.clear();
    d.apertura = ruta;
    return d;
}

void Abrir(const Destino& destino) {
    if (destino.apertura) VisoresComprobante::Abridor().Abrir(*destino.apertura);
    if (!destino.articulo.isEmpty()) {
        // The code goes as the link names it: brought to its column's width
        // it would carry blanks into the program's argument.
        QString comando = QStringLiteral("shell:fimbra ") +
                          CamposParametro().Campo(QStringLiteral("@idarticulo="), destino.articulo).Texto();
        QString adicional;
        qint64 resultado = 0;
        MenuExes(comando, adicional, resultado);
    }
}

}  // namespace RutasCtrlDiff

VisorCtrlDiff::VisorCtrlDiff(RutasCtrlDiff::Ventana tipo, const QString& nombre, const QString& titulo,
                             const QString& prefijoTitulo, int anchoTwips, int altoTwips, QWidget* padre)
    : VentanaVisor(padre), m_tipo(tipo), m_prefijoTitulo(prefijoTitulo) {
    // The name does double duty: Mostrar builds the page's file name from it, and the window's
    // folder carries it, so it must be in NombresVisores().
    setObjectName(nombre);
    setWindowTitle(titulo);
    setGeometry(twips::Rect(1110, 345, anchoTwips, altoTwips));
    AgregarBotonesVisor();
    // These viewers give mail and Consultar no action: shown, but off.
    DesactivarBoton(QStringLiteral("MAIL"));
    DesactivarBoton(QStringLiteral("CONSULTAR"));
}

void VisorCtrlDiff::Registrar() {
    using VisoresComprobante::IVisorComprobante;
    using VisoresComprobante::TipoVisor;
    VisoresComprobante::RegistrarVisor(TipoVisor::Stock,
                                       [] { return static_cast<IVisorComprobante*>(new FrmControlDiferenciasTCSTOCK()); });
    VisoresComprobante::RegistrarVisor(
        TipoVisor::VentaCompra, [] { return static_cast<IVisorComprobante*>(new FrmControlDiferenciasCBTEDetalle()); });
    VisoresComprobante::RegistrarVisor(
        TipoVisor::ReciboPago, [] { return static_cast<IVisorComprobante*>(new FrmControlDiferenciasRECIBODetalle()); });
    VisoresComprobante::RegistrarVisor(TipoVisor::Asiento, [] {
        return static_cast<IVisorComprobante*>(FrmControlDiferenciasCBTECTABLE::Compartida());
    });
}

// The load: the connection (a failure is told and the viewer stays shut; it
// never ends the program), the window's settings and its light style.
bool VisorCtrlDiff::cargar() {
    // One attempt per window: the mark is set before any work, so showEvent after Mostrar gets the
    // stored result and the user sees the failure message once.
    if (m_cargado) return m_conectado;
    m_cargado = true;
    if (!gConexion().EstaConectado()) {
        const ManejadorFin anterior = FinProgramaActual();
        // While the check runs, a request to end the program becomes an exception caught just
        // below; the earlier handler is then put back and the connection state read again.
        EstablecerFinPrograma([](int codigo) { throw FinDelPrograma{codigo}; });
        try {
            VerificaConexion(false, QString(), 3);
        } catch (const FinDelPrograma&) {
        }
        EstablecerFinPrograma(anterior);
    }
    m_conectado = gConexion().EstaConectado();
    if (!m_conectado) {
        Dialogos().MsgBox(QStringLiteral("No hay conexión con la base de datos: el comprobante no se puede mostrar."),
                          vb::vbCritical, QStringLiteral("Atención"));
        return false;
    }
    clsFunciones::ConfigurarFormulario(this);
    AplicarEstiloLiviano(this, true, -1);
    return true;
}

void VisorCtrlDiff::showEvent(QShowEvent* evento) {
    cargar();
    VentanaVisor::showEvent(evento);
}

void VisorCtrlDiff::Mostrar(const EnlacesInforme::ClaveComprobante& c, bool EsVenta) {
    if (!cargar()) return;
    QString motivo;
    m_carpetaHTML = CarpetaPropia(&motivo);
    const QString& carpeta = m_carpetaHTML;
    m_archivoHTML = carpeta + objectName() + QStringLiteral(".htm");
    m_clave = c;
    m_esVenta = EsVenta;
    setWindowTitle(m_prefijoTitulo + c.tc + QLatin1Char(' ') + c.sucursal + c.numero + c.letra);
    // Without its sheet the page still shows, unstyled; the failure is logged.
    ErrorInfo error;
    // With no folder the sheet is not attempted, so error has no text and the log takes motivo
    // instead.
    if (carpeta.isEmpty() || !clsCtrlDiff_HTM::writeStyleCSS(carpeta, &error))
        RegistraEnCvErr(QStringLiteral("Mostrar"), QStringLiteral("Ha ocurrido el Siguiente Error (%1) %2")
                                                       .arg(error.numero)
                                                       .arg(error.descripcion.isEmpty() ? motivo : error.descripcion));
    bool escrita = false;
    if (carpeta.isEmpty()) SinCarpetaPagina(m_archivoHTML, motivo);
    else escrita = GenerarDetalleComprobante(m_archivoHTML, c, EsVenta);
    MostrarPagina(m_archivoHTML, escrita);
}

void VisorCtrlDiff::MostrarVentana(bool modal) {
    // m_conectado is also false when Mostrar was never called, so such a window closes too.
    if (!m_conectado) {
        close();
        return;
    }
    MostrarModalONo(modal);
}

// MAIL and CONSULTAR do nothing here (their buttons are off).
bool VisorCtrlDiff::Comando(const QString& clave) {
    return ComandoComun(clave) || clave == QLatin1String("MAIL") || clave == QLatin1String("CONSULTAR");
}

void VisorCtrlDiff::EnlacePulsado(const QUrl& direccion) {
    RutasCtrlDiff::Abrir(RutasCtrlDiff::Rutear(m_tipo, direccion.toString()));
}
