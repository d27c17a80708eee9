/*
 * Fills the issuer data of a business unit from its row in v_ta_unidadNegocio and its own
 * settings, and completes what is blank with the company's general settings. The view is read
 * first, because the unit's CUIT decides whether its own settings are asked for at all. Everything
 * is gathered in a copy that reaches `datos` only at the end, so a failed read leaves the caller's
 * data untouched.
 */
#include "ModUnidadNegocio.h"

#include <QHash>
#include <QStringList>

#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

bool ObtieneDatosUnidadNegocio(const QString& unidad, DatosUnidadNegocio& datos, ErrorInfo* error) {
    // The unit's own keys are its code without the padding the view stores.
    const QString codigo = unidad.trimmed();
    QStringList claves = {QStringLiteral("NOMBRE"),       QStringLiteral("cuit"),   QStringLiteral("CONDIVAEMPRESA"),
                          QStringLiteral("INICIOACTIVIDADES"), QStringLiteral("NROINGRESOSBRUTOS"),
                          QStringLiteral("CALLE"),        QStringLiteral("NUMERO"), QStringLiteral("PISO"),
                          QStringLiteral("Departamento")};
    const QStringList prefijos = {QStringLiteral("INICIO_ACTIVIDADES_UN_"), QStringLiteral("INGRESOS_BRUTOS_UN_"),
                                  QStringLiteral("CONDICIONIVA_UN_"), QStringLiteral("DOMICILIO_UN_")};
    // Starts from the caller's values: with a blank or unknown unit, fields already filled are
    // kept and only empty ones get the company's setting.
    DatosUnidadNegocio leidos = datos;
    QHash<QString, QString> ajustes;
    if (!codigo.isEmpty()) {
        clsConexionBD& cn = gConexion();
        clsRecordset rs;
        const bool existe = cn.ExisteRegistro(QStringLiteral("v_ta_unidadNegocio"), clsFunciones::CompletarCodigo(unidad),
                                              QStringLiteral("codigo"), &rs, 8);
        // ExisteRegistro answers false both for a missing row and for a failed query; the error
        // list tells them apart, and a missing row is no failure.
        if (!existe && !cn.Errores().isEmpty()) {
            if (error) *error = cn.UltimoError();
            cn.CerrarRecordset(rs);
            return false;
        }
        if (existe) {
            leidos.razonSocial = clsFunciones::NoNulo(rs.Campo(QStringLiteral("razon_social")));
            leidos.cuit = clsFunciones::NoNulo(rs.Campo(QStringLiteral("Cuit")));
            if (!leidos.cuit.trimmed().isEmpty()) {
                // Unit "2" adds keys such as "INICIO_ACTIVIDADES_UN_2", one per prefix.
                for (const QString& p : prefijos) claves << p + codigo;
            } else {
                // A unit without a CUIT invoices under the company's identity: clearing all six
                // fields lets the general settings below fill them together, so the two are not
                // mixed.
                leidos.cuit.clear();
                leidos.razonSocial.clear();
                leidos.inicioActividades.clear();
                leidos.ingresosBrutos.clear();
                leidos.condicionIva.clear();
                leidos.domicilio.clear();
            }
            // Taken with or without a CUIT; it has no general setting to fall back on.
            leidos.puntoVenta = clsFunciones::NoNulo(rs.Campo(QStringLiteral("PDV"))).trimmed();
        }
        cn.CerrarRecordset(rs);
    }
    // Nothing of the unit is taken unless every setting it needs was read.
    if (!CfgLeidas(claves, ajustes, error)) return false;
    // More than the nine general keys means the unit's four were added. The 9 has to change
    // together with the list of general keys, and the indexes below follow the order of
    // `prefijos`.
    if (claves.size() > 9) {
        leidos.inicioActividades = ajustes.value(prefijos[0] + codigo).trimmed();
        leidos.ingresosBrutos = ajustes.value(prefijos[1] + codigo).trimmed();
        leidos.condicionIva = ajustes.value(prefijos[2] + codigo).trimmed();
        leidos.domicilio = ajustes.value(prefijos[3] + codigo).trimmed();
    }
    auto ajuste = [&ajustes](const char* clave) { return ajustes.value(QString::fromLatin1(clave)); };
    if (leidos.razonSocial.isEmpty()) leidos.razonSocial = ajuste("NOMBRE");
    if (leidos.cuit.isEmpty()) leidos.cuit = ajuste("cuit");
    if (leidos.condicionIva.isEmpty()) leidos.condicionIva = ajuste("CONDIVAEMPRESA");
    if (leidos.inicioActividades.isEmpty()) leidos.inicioActividades = ajuste("INICIOACTIVIDADES").trimmed();
    if (leidos.ingresosBrutos.isEmpty()) leidos.ingresosBrutos = ajuste("NROINGRESOSBRUTOS").trimmed();
    // The address is replaced as a whole, never part by part: "Mitre", "100", "2" and "B" give
    // "Mitre 100  2 B".
    if (leidos.domicilio.isEmpty()) {
        leidos.domicilio = ajuste("CALLE") + QLatin1Char(' ') + ajuste("NUMERO") + QStringLiteral("  ") +
                           ajuste("PISO") + QLatin1Char(' ') + ajuste("Departamento");
    }
    datos = leidos;
    return true;
}
