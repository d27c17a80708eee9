/*
 * Abrir turns a failed read into the connection's error dialog by way of PrimerError and closes
 * the set unless the read was done; the other functions turn database values into numbers and
 * numbers into key text.
 */
#include "ComunContable.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"
#include "ConsultaSql.h"

namespace ComunContable {

ErrorInfo PrimerError(const clsConexionBD& cn, const QString& rutina) {
    if (!cn.Errores().isEmpty()) return cn.Errores().first();
    return ErrorInfo{5, QStringLiteral("No se pudo leer la base de datos."), rutina, {}};
}

Paso Abrir(clsConexionBD& cn, const QString& sql, clsRecordset& rs, const QString& rutina, int cursor, int bloqueo) {
    const Paso p = EjecutarPaso([&] { return cn.AbrirRecordset(sql, rs, cursor, bloqueo); },
                                [&] { return cn.MensajeErrorBD(PrimerError(cn, rutina), -1, rutina); });
    if (p != Paso::Hecho) rs.Cerrar();
    return p;
}

double Numero(const QVariant& valor) { return clsFunciones::TextoAMoneda(clsFunciones::NoNulo(valor)); }

QString Ceros(double numero, int ancho) {
    // `ancho` is a minimum: padding does not cut, so Ceros(12345, 4) gives "12345".
    return QString::number(qint64(std::llround(numero))).rightJustified(ancho, QLatin1Char('0'));
}

QString TextoNumero(double numero) {
    if (numero == std::floor(numero) && std::abs(numero) < 1e15) return QString::number(qint64(numero));
    // Four decimals are written and the trailing zeros cut: 12.5 becomes "12.5000" and then
    // "12.5".
    return QString::number(numero, 'f', 4).remove(QRegularExpression(QStringLiteral("0+$")));
}

}  // namespace ComunContable
