/*
 * Keeps the report's display options in the configuration table, one row per option and user. A
 * fixed table ties each option to its key parts and to its member of OpcionesInforme, and loading
 * and saving both walk it, so a row added there is read and written with no other change here.
 * Values come in through Cfg and go out as SQL in one transaction, after which the cached keys are
 * dropped. The signed-on user is taken from the shared state on each call. A separate check
 * decides whether the options panel may be opened or closed.
 */
#include "OpcionesDetalle.h"

#include "AjustesInicio.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

// Answers of the error box that Restaurar tells apart; any other answer ends the load.
constexpr int kReintentar = 4;
constexpr int kIgnorar = 5;

// A blank configured name falls back to the fixed one. The result refers to the static or to the
// shared state, so Guardar takes a copy.
const QString& tablaConfiguracion() {
    static const QString fija = QStringLiteral("TA_CONFIGURACION");
    const QString& t = Estado().gTablaConfiguracion;
    return t.trimmed().isEmpty() ? fija : t;
}

}  // namespace

// The prefix has two spellings: CIERECAJA_ in the first fifteen rows and CIERRECAJA_ in the last
// two. Both are part of stored keys, so making them alike would lose the values users have saved.
const std::array<OpcionesDetalle::Opcion, 17>& OpcionesDetalle::Opciones() {
    using O = OpcionesInforme;
    static const std::array<Opcion, 17> opciones = {{
        {"ChkbandaHoraria", "Banda Horaria", "CIERECAJA_", "_BANDAHORARIA", &O::ChkbandaHoraria},
        {"ChkPorRubro", "Por Rubro", "CIERECAJA_", "_RUBRO", &O::ChkPorRubro},
        {"ChkDetalleVentas", "Venta por Productos", "CIERECAJA_", "_DETALLEVENTAS", &O::ChkDetalleVentas},
        {"ChkDetalle", "Detalle de Ventas", "CIERECAJA_", "_DETALLE", &O::ChkDetalle},
        {"chkDetalleCobranzas", "Detalle de Cobranzas", "CIERECAJA_", "_COBRANZAS", &O::chkDetalleCobranzas},
        {"chkDetalleDiario", "Diario", "CIERECAJA_", "_DIARIO", &O::chkDetalleDiario},
        {"ChkDetalleMensual", "Mensual - Producto", "CIERECAJA_", "_MENSUAL", &O::ChkDetalleMensual},
        {"chkNoMostrarCancelados", "No mostrar detalles cancelados", "CIERECAJA_", "_NOVERCANCELADOS",
         &O::chkNoMostrarCancelados},
        {"chkOcultarResumenCobranzaTj", "Ocultar resumen de cobranzas con tarjeta", "CIERECAJA_", "_NOVERCOBRANZA",
         &O::chkOcultarResumenCobranzaTj},
        {"chkOcultarTotalVentaCpte", "Ocultar Total venta por comprobantes", "CIERECAJA_", "_NOVERTOTALVENTA",
         &O::chkOcultarTotalVentaCpte},
        {"chkOcultarDetalleCBCTACTE", "Ocultar detalle cobranzas en cta cte", "CIERECAJA_", "_NOVERDETALLECBCTACTE",
         &O::chkOcultarDetalleCBCTACTE},
        {"chkOcultarVentasCtaCte", "Ocultar detalle ventas en cta cte", "CIERECAJA_", "_NOVERVENTASCTACTE",
         &O::chkOcultarVentasCtaCte},
        {"chkOcultarTransferencias", "Ocultar detalle de transferencias", "CIERECAJA_", "_NOVERTRANSFERENCIAS",
         &O::chkOcultarTransferencias},
        {"chkOcultarIngresos", "Ocultar detalle de ingresos", "CIERECAJA_", "_NOVERINGRESOS", &O::chkOcultarIngresos},
        {"chkOcultarEgresos", "Ocultar detalle de egresos", "CIERECAJA_", "_NOVEREGRESOS", &O::chkOcultarEgresos},
        {"chkIncluirCptesRendidos", "Incluir comprobantes rendidos", "CIERRECAJA_", "_INCLUIRRENDIDOS",
         &O::chkIncluirCptesRendidos},
        {"chkMostrarExcluidos", "Mostrar comprobantes excluidos", "CIERRECAJA_", "_MOSTRAREXCLUIDOS",
         &O::chkMostrarExcluidos},
    }};
    return opciones;
}

// For user " ANA " and the suffix _RUBRO this gives CIERECAJA_ANA_RUBRO.
QString OpcionesDetalle::Clave(const Opcion& opcion, const QString& usuario) {
    return QLatin1String(opcion.prefijo) + usuario.trimmed() + QLatin1String(opcion.sufijo);
}

// A blank value sets the option to 0 and "1" sets it to 1, while "SI" is no number and raises the
// error box. On false, the options before the failing one already hold their new values.
bool OpcionesDetalle::Restaurar() {
    const QString usuario = Estado().gUsuario;
    for (const Opcion& o : Opciones()) {
        for (;;) {
            const QString valor = Cfg(Clave(o, usuario)).trimmed();
            if (valor.isEmpty()) {
                valores.*o.valor = 0;
                break;
            }
            bool ok = false;
            const int n = valor.toInt(&ok);
            if (ok) {
                valores.*o.valor = n;
                break;
            }
            const int r = clsFunciones::MensajeError(ErrorInfo{13, QStringLiteral("No coinciden los tipos"), {}, {}});
            // Retry reads the same key again; ignore leaves the option with the value it had
            // before the load.
            if (r == kReintentar) continue;
            if (r == kIgnorar) break;
            return false;
        }
    }
    return true;
}

bool OpcionesDetalle::Guardar() {
    clsConexionBD& cn = gConexion();
    const QString usuario = Estado().gUsuario;
    const QString tabla = tablaConfiguracion();
    ErrorInfo fallo;
    {
        // The transaction lives in its own block, so it has ended before the failure message waits
        // for the person.
        clsConexionBD::Transaccion tx(cn);
        bool ok = true;
        for (const Opcion& o : Opciones()) {
            const QString clave = cn.FormatoSQL(Clave(o, usuario).trimmed().toUpper());
            const QString valor = cn.FormatoSQL(QString::number(valores.*o.valor));
            long filas = 0;
            ok = cn.EjecutarSQL(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET GRUPO = 'DATOS', VALOR = ") +
                                    valor + QStringLiteral(", PoliticaNegocio = 0 WHERE CLAVE = ") + clave,
                                &filas);
            // No row updated means the key is not stored yet, as on a user's first save, so it is
            // inserted.
            if (ok && filas == 0)
                ok = cn.EjecutarSQL(QStringLiteral("INSERT INTO ") + tabla +
                                    QStringLiteral(" (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES (") + clave +
                                    QStringLiteral(", 'DATOS', ") + valor + QStringLiteral(", '', 0)"));
            if (!ok) break;
        }
        if (!ok) fallo = cn.Errores().isEmpty() ? ErrorInfo{} : cn.Errores().first();
        else if (!tx.Confirmar()) fallo = tx.Error();
        else {
            // Done only after the commit, so that later reads through Cfg do not get the earlier
            // values.
            for (const Opcion& o : Opciones()) CfgCacheInvalidar(Clave(o, usuario).trimmed().toUpper(), kGrupoDatos);
            return true;
        }
    }
    Dialogos().MsgBox(QStringLiteral("No se pudieron guardar las opciones: ") +
                          (fallo.descripcion.isEmpty() ? QStringLiteral("error desconocido.") : fallo.descripcion),
                      vb::vbCritical, QStringLiteral("Aviso"));
    return false;
}

// Closing the panel is free. Opening it asks for the password only when the user's ESMOZO_ key
// reads SI and verTodasCajas is false.
bool OpcionesDetalle::PuedeAlternar(const QString& captionBoton, bool verTodasCajas) const {
    if (captionBoton.compare(QLatin1String(kOcultar), Qt::CaseInsensitive) == 0) return true;
    const QString mozo = Cfg(QStringLiteral("ESMOZO_") + Estado().gUsuario.trimmed()).trimmed();
    if (mozo.compare(QLatin1String("SI"), Qt::CaseInsensitive) != 0 || verTodasCajas) return true;
    const auto texto =
        Dialogos().InputBox(QStringLiteral("Ingrese la contraseña"), QStringLiteral("Contraseña"), QString());
    // No text or a blank entry is refused, whatever the code is; case and outer spaces do not
    // count.
    if (texto && texto->trimmed().compare(CodigoAccesoSuite(), Qt::CaseInsensitive) == 0 && !texto->trimmed().isEmpty())
        return true;
    Dialogos().MsgBox(QStringLiteral("Contraseña incorrecta!"), vb::vbInformation, QStringLiteral("Aviso"));
    return false;
}
