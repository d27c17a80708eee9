#include "FondoFijo.h"

#include "CierreAperturaCaja.h"
#include "ComunCaja.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "ImporteTecleado.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {
const QString kTituloAviso = QStringLiteral("Aviso al operador...");

// A stored amount as the box shows it: the money format, which the amount
// reader takes back as typed; a blank stays blank.
QString textoImporte(const QVariant& valor) {
    const QString texto = clsFunciones::NoNulo(valor);
    return texto.trimmed().isEmpty() ? texto : FmtMoneda(texto);
}
}  // namespace

bool FondoFijo::Cargar() {
    m_falla.clear();
    TextoUsuario = Estado().gUsuario;
    TextoFechaHora = ObtieneFechaServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    clsConexionBD& cn = gConexion();
    // What could not be read is no float: not shown as a blank or the default.
    const auto falla = [&](const QString& que) {
        m_falla = QStringLiteral("No se pudo leer ") + que + QStringLiteral(": ") +
                  ComunCaja::PrimerError(cn, QStringLiteral("FondoFijo")).descripcion.trimmed();
        return false;
    };
    // A setting that could not be read has said so already.
    const std::optional<QString> porDefecto = CfgLeida(QStringLiteral("TPV_FONDOFIJO"));
    if (!porDefecto) return false;

    clsRecordset rs;
    if (!cn.AbrirRecordset(CierreAperturaCaja::SqlRegistro(Caja, FhOper), rs))
        return falla(QStringLiteral("el fondo fijo de la caja"));
    if (rs.Eof()) {
        TextoImporte = textoImporte(*porDefecto);
        return true;
    }
    // A record without a float leaves the box as it was.
    const QVariant cambio = rs.Campo(QStringLiteral("CambioInicial"));
    if (!cambio.isNull()) TextoImporte = textoImporte(cambio);
    return true;
}

bool FondoFijo::CampoValida(const QString& texto, const QString& campoDatos) {
    m_error = false;
    if (campoDatos.trimmed().compare(QLatin1String(kCampoImporte), Qt::CaseInsensitive) != 0) return true;
    const std::optional<QString> tecleado = ImporteTecleado(texto);
    if (!tecleado) {
        m_error = true;
        Dialogos().MsgBox(QStringLiteral("Debe ingresar un valor numerico!!!"), vb::vbCritical, kTituloAviso);
        return false;
    }
    const double importe = clsFunciones::TextoAMoneda(*tecleado);
    if (!ComunCaja::ImporteAdmitido(importe)) {
        m_error = true;
        Dialogos().MsgBox(ComunCaja::TextoImporteExcedido(), vb::vbCritical, kTituloAviso);
        return false;
    }
    // A negative float would turn the whole over/short of the closing.
    if (importe < 0) {
        m_error = true;
        Dialogos().MsgBox(QStringLiteral("El importe del fondo fijo no puede ser negativo!!!"), vb::vbCritical,
                          kTituloAviso);
        return false;
    }
    // The box shows the amount in the currency's decimals, so what is stored is what it shows.
    TextoImporte = FmtMoneda(*tecleado);
    return true;
}

bool FondoFijo::ComandoAceptar() {
    if (!CampoValida(TextoImporte)) return false;
    // The box now shows the program's own form, which the same reader takes.
    const double importe = clsFunciones::TextoAMoneda(ImporteTecleado(TextoImporte).value_or(QString()));
    // Another desk's write is waited for only briefly; then its lock is said.
    const EsperaBloqueo espera(gConexion(), ComunCaja::EsperaBloqueoMs());
    const auto grabacion = CierreAperturaCaja::GrabaCambioInicial(Caja, FhOper, importe);
    // Without an open record the amount would be lost without a word.
    if (grabacion.resultado == CierreAperturaCaja::Grabacion::Resultado::SinRegistro)
        Dialogos().MsgBox(QStringLiteral("La caja no esta abierta, no se puede informar el fondo fijo"),
                          vb::vbExclamation, kTituloAviso);
    if (grabacion.resultado == CierreAperturaCaja::Grabacion::Resultado::Grabada)
        AnotarGrabado(gConexion(), TextoGrabado(), QString());
    return bool(grabacion);
}

QString FondoFijo::TextoGrabado() const {
    return QStringLiteral("El fondo fijo de la caja ") + Caja.trimmed() + QStringLiteral(" del ") + FhOper.trimmed() +
           QStringLiteral(" quedó grabado (") + TextoImporte.trimmed() + QStringLiteral("); no lo cargue de nuevo.");
}
