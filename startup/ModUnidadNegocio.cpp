#include "ModUnidadNegocio.h"

#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

bool ObtieneDatosUnidadNegocio(const QString& unidad, DatosUnidadNegocio& datos, ErrorInfo* error) {
    if (!unidad.trimmed().isEmpty()) {
        clsConexionBD& cn = gConexion();
        clsRecordset rs;
        const bool existe = cn.ExisteRegistro(QStringLiteral("v_ta_unidadNegocio"), clsFunciones::CompletarCodigo(unidad),
                                              QStringLiteral("codigo"), &rs, 8);
        if (!existe && !cn.Errores().isEmpty()) {
            if (error) *error = cn.UltimoError();
            cn.CerrarRecordset(rs);
            return false;
        }
        if (existe) {
            datos.razonSocial = clsFunciones::NoNulo(rs.Campo(QStringLiteral("razon_social")));
            datos.cuit = clsFunciones::NoNulo(rs.Campo(QStringLiteral("Cuit")));
            if (!datos.cuit.trimmed().isEmpty()) {
                // The unit's own settings are keyed by its code without the
                // padding the view stores.
                const QString codigo = unidad.trimmed();
                auto propia = [&](const char* prefijo) { return Cfg(QLatin1String(prefijo) + codigo).trimmed(); };
                datos.inicioActividades = propia("INICIO_ACTIVIDADES_UN_");
                datos.ingresosBrutos = propia("INGRESOS_BRUTOS_UN_");
                datos.condicionIva = propia("CONDICIONIVA_UN_");
                datos.domicilio = propia("DOMICILIO_UN_");
            } else {
                datos.cuit.clear();
                datos.razonSocial.clear();
                datos.inicioActividades.clear();
                datos.ingresosBrutos.clear();
                datos.condicionIva.clear();
                datos.domicilio.clear();
            }
            datos.puntoVenta = clsFunciones::NoNulo(rs.Campo(QStringLiteral("PDV"))).trimmed();
        }
        cn.CerrarRecordset(rs);
    }

    if (datos.razonSocial.isEmpty()) datos.razonSocial = Cfg(QStringLiteral("NOMBRE"));
    if (datos.cuit.isEmpty()) datos.cuit = Cfg(QStringLiteral("cuit"));
    if (datos.condicionIva.isEmpty()) datos.condicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (datos.inicioActividades.isEmpty()) datos.inicioActividades = Cfg(QStringLiteral("INICIOACTIVIDADES")).trimmed();
    if (datos.ingresosBrutos.isEmpty()) datos.ingresosBrutos = Cfg(QStringLiteral("NROINGRESOSBRUTOS")).trimmed();
    if (datos.domicilio.isEmpty()) {
        datos.domicilio = Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') + Cfg(QStringLiteral("NUMERO")) +
                          QStringLiteral("  ") + Cfg(QStringLiteral("PISO")) + QLatin1Char(' ') +
                          Cfg(QStringLiteral("Departamento"));
    }
    return true;
}
