#pragma once
#include <QString>

#include "ErrorInfo.h"

// The fiscal identity a voucher prints for a business unit, with the
// company's values where the unit has none.
struct DatosUnidadNegocio {
    QString razonSocial;        // company name
    QString cuit;
    QString inicioActividades;  // start of activities
    QString ingresosBrutos;     // gross-income number
    QString condicionIva;
    QString puntoVenta;         // point of sale: the unit's, else left as the caller set it
    QString domicilio;          // address
};

// Fills `datos` (in-out: a value the caller set is kept unless the unit
// replaces it) for the unit `unidad` (may be empty).
//
// A unit found in v_ta_unidadNegocio (its code brought to 4 characters) gives
// its point of sale, and, when it has a CUIT, its name, CUIT and its own
// settings "INICIO_ACTIVIDADES_UN_", "INGRESOS_BRUTOS_UN_", "CONDICIONIVA_UN_"
// and "DOMICILIO_UN_" followed by the trimmed code; a unit without a CUIT
// empties the name, dates, numbers, condition and address so that the
// company's values take their place. Then every value still empty takes the
// company's setting: "NOMBRE", "cuit", "CONDIVAEMPRESA", "INICIOACTIVIDADES",
// "NROINGRESOSBRUTOS", and the address "CALLE" " " "NUMERO" "  " "PISO" " "
// "Departamento". The point of sale has no company value.
//
// False, with the reason in *error, when the unit or the settings could
// not be looked up; nothing of the unit is taken then, and the company's
// values are not applied either (the caller decides what to do).
bool ObtieneDatosUnidadNegocio(const QString& unidad, DatosUnidadNegocio& datos, ErrorInfo* error = nullptr);
