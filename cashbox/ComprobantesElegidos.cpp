#include "ComprobantesElegidos.h"

#include "clsConexionBD.h"
#include "clsEstacion.h"

QStringList ComprobantesElegidos::Claves() const {
    QStringList claves;
    if (!restringe) return claves;
    for (const QString& pieza : lista.split(QLatin1Char('|'))) {
        const QString c = pieza.trimmed();
        if (!c.isEmpty()) claves << c;
    }
    return claves;
}

namespace CierreAperturaCaja {

namespace {

// Rows per INSERT: well inside SQL Server's 1 000 rows of one VALUES list.
constexpr int kFilasPorSentencia = 500;

QString texto(const clsConexionBD& cn, const QString& valor) { return cn.FormatoSQL(valor, QStringLiteral("'")); }

}  // namespace

QString ClaveEstacion() { return (clsEstacion::NombrePC() + QLatin1Char('|') + clsEstacion::UsuarioEstacion()).trimmed(); }

bool PrepararComprobantes(clsConexionBD& cn, const ComprobantesElegidos& elegidos) {
    if (!elegidos.restringe) return true;
    const QString estacion = texto(cn, ClaveEstacion());
    const QString tabla = cn.Dialecto().TablaComprobantesElegidos();
    clsConexionBD::Transaccion tx(cn);
    const QString crear = cn.Dialecto().SqlCrearComprobantesElegidos();
    if (!crear.isEmpty() && !cn.EjecutarSQL(crear)) return false;
    if (!cn.EjecutarSQL(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE USUARIO = ") + estacion))
        return false;
    const QStringList claves = elegidos.Claves();
    for (qsizetype i = 0; i < claves.size(); i += kFilasPorSentencia) {
        QString sql = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (USUARIO, CLAVE) VALUES ");
        sql.reserve(sql.size() + kFilasPorSentencia * (estacion.size() + 24));
        const qsizetype fin = qMin(claves.size(), i + kFilasPorSentencia);
        for (qsizetype k = i; k < fin; ++k) {
            if (k > i) sql += QLatin1Char(',');
            sql += QLatin1Char('(') + estacion + QLatin1Char(',') + texto(cn, claves[k]) + QLatin1Char(')');
        }
        if (!cn.EjecutarSQL(sql)) return false;
    }
    return tx.Confirmar();
}

QString ComprobanteElegido(const ComprobantesElegidos& elegidos, const QString& columnaTC, const QString& columnaNumero,
                           const clsConexionBD& cn) {
    if (!elegidos.restringe) return {};
    // The keys carry the type trimmed ("CB-..."), while the column holds it
    // filled to four ("CB  ").
    const QString clave =
        cn.Concatenar({QStringLiteral("RTRIM(") + columnaTC + QLatin1Char(')'), QStringLiteral("'-'"), columnaNumero});
    return clave + QStringLiteral(" IN (SELECT CLAVE FROM ") + cn.Dialecto().TablaComprobantesElegidos() +
           QStringLiteral(" WHERE USUARIO = ") + texto(cn, ClaveEstacion()) + QLatin1Char(')');
}

QString FiltroComprobantes(const ComprobantesElegidos& elegidos, const QString& columnaTC, const QString& columnaNumero,
                           const clsConexionBD& cn) {
    if (!elegidos.restringe) return {};
    return QStringLiteral(" AND (") + ComprobanteElegido(elegidos, columnaTC, columnaNumero, cn) + QStringLiteral(") ");
}

}  // namespace CierreAperturaCaja
