#pragma once
// The final summary of an X or Z ticket as staged (AUX_MV_CPTE, XO rows)
// read against the columns of the closing record it names.
#include <QString>
#include <QStringList>
#include <cmath>

#include "BaseTemporal.h"

namespace prueba {

// Each line of the ticket's final summary and the record's column it states.
struct FilaResumen {
    const char* etiqueta;
    const char* columna;
};
inline constexpr FilaResumen kFilasResumen[] = {
    {"EFECTIVO INFORMADO", "TotalEfectivoInformado"}, {"EFECTIVO INICIAL", "CambioInicial"},
    {"EFECTIVO COBRADO", "TotalEfectivo"},           {"OTROS INGRESOS", "TotalOtrosIngresos"},
    {"EGRESOS", "TotalGastos"},                      {"SALDO FINAL", "DifCaja"}};

// The staged summary's amount of that label ("SALDO FINAL", ...), as a number.
inline double ImporteResumen(BaseTemporal& base, const char* etiqueta) {
    const QString t = base.valor(QStringLiteral("SELECT COLUMNA6 FROM AUX_MV_CPTE WHERE TIPO = 'XO' AND COLUMNA2 = '%1'")
                                     .arg(QLatin1String(etiqueta)))
                          .toString();
    // The ticket writes amounts in regional text ("1234,5").
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// One text per figure of the staged summary that is missing or is not the
// record's column (`registro`: "FROM V_MV_CIERRECAJA WHERE ..."); empty when
// the ticket states the record.
inline QStringList DiferenciasResumen(BaseTemporal& base, const QString& registro) {
    QStringList diferencias;
    for (const FilaResumen& r : kFilasResumen) {
        const QString etiqueta = QString::fromLatin1(r.etiqueta);
        const QVariant ticket =
            base.valor(QStringLiteral("SELECT COLUMNA6 FROM AUX_MV_CPTE WHERE TIPO = 'XO' AND COLUMNA2 = '") + etiqueta +
                       QLatin1Char('\''));
        const double guardado =
            base.valor(QStringLiteral("SELECT ") + QString::fromLatin1(r.columna) + QLatin1Char(' ') + registro).toDouble();
        // The ticket writes amounts in regional text ("1234,5").
        const double impreso = ticket.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        if (!ticket.isValid() || std::abs(impreso - guardado) > 0.005)
            diferencias << etiqueta + QStringLiteral(": ticket ") + ticket.toString() + QStringLiteral(", record ") +
                               QString::number(guardado, 'f', 4);
    }
    return diferencias;
}

}  // namespace prueba
