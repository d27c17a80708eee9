/*
 * Prints an accounting entry by building a selection formula for its ledger lines and handing it
 * to a report object. FormulaAsiento picks one of two selections from the type and value of
 * periodo. ImprimeAsiento sets the destination and parameters before the print call, since they
 * belong to the report object, and finishes the job after it.
 */
#include "ImprimeAsiento.h"

#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "clsConexionBD.h"
#include "clsReporte.h"

namespace {

// The number 0 selects by voucher; any other value (a text too) by entry.
bool esCeroNumerico(const QVariant& periodo) {
    // Only numeric types can select by voucher: an int 0 or a double 0.0 does, while the text "0"
    // falls to the default and selects by entry, as an empty QVariant also does.
    switch (periodo.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return periodo.toDouble() == 0;
    default: return false;
    }
}

}  // namespace

QString FormulaAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                       const QString& mesOperativo, const QString& numeroAsiento, const QVariant& periodo) {
    const clsConexionBD& cn = gConexion();
    const auto literal = [&](const QVariant& v) { return cn.FormatoSQL(v.toString().trimmed()); };
    const QString clave = QStringLiteral("{MV_ASIENTOS.TC} = ") + literal(tc) +
                          QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + literal(sucursal) +
                          QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + literal(numero) +
                          QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + literal(letra);
    // The voucher key alone finds the lines here, so mesOperativo and numeroAsiento play no part
    // in this case.
    if (esCeroNumerico(periodo)) return clave;
    // The month and the entry number go bare; the formula translation refuses
    // anything there that is not a number.
    return QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + literal(periodo) + QStringLiteral(" AND ") +
           clave + QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") + mesOperativo +
           QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + numeroAsiento.trimmed();
}

void ImprimeAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                    const QString& mesOperativo, const QString& numeroAsiento, const QVariant& periodo,
                    bool centroCosto, bool pantalla, bool ochentaMm, clsReporte* reporte) {
    // The caller's report is used when one is given, otherwise the shared one from gReporte().
    clsReporte& r = reporte ? *reporte : gReporte();
    const QString formula = FormulaAsiento(tc, sucursal, numero, letra, mesOperativo, numeroAsiento, periodo);
    r.setDestinoReporte(pantalla ? r.DestinoPantalla() : r.DestinoImpresora());
    r.setParametroImpresion(true);
    // The cost-centre layout wins over the 80 mm one when both are asked for, and it is the one
    // that names a subreport.
    const QString nombre = centroCosto ? QStringLiteral("AsientoCCosto")
                           : ochentaMm ? QStringLiteral("Asientos_80mm")
                                       : QStringLiteral("Asientos");
    const QString empresa = Cfg(QStringLiteral("NOMBRE"));
    const QString subreporte = centroCosto ? QStringLiteral("AsientoSueldosCC") : QString();
    r.ImprimirReporte(nombre, {QString()}, formula, Estado().gCadenaODBC,
                      // The report takes the value as written between the quotes, so a
                      // company name with an apostrophe prints as it is.
                      QStringLiteral("EMPRESA = '") + empresa + QLatin1Char('\''),
                      QStringLiteral("ENQUEMONEDA = '1'"), {}, {}, {}, subreporte, {}, {});
    int trabajo = 10;
    r.FinalizarImpresion(trabajo);
}
