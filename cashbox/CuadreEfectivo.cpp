#include "CuadreEfectivo.h"

#include <QHash>
#include <QStringList>

#include "CierreAperturaCaja.h"
#include "ComunCaja.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace CuadreEfectivo {

namespace {

double redondear(double v) { return clsFunciones::RedondearMoneda(v, 4); }
double moneda(const QVariant& v) { return clsFunciones::TextoAMoneda(clsFunciones::NoNulo(v)); }

bool esSi(const QString& valor) { return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

// Codes compare as the database compares them: case and trailing blanks aside.
QString normal(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n).toUpper();
}

}  // namespace

void Cuadre::SumarFila(double cob, double ing, double egresosBrutos, double tra) {
    cobrado = redondear(cobrado + cob);
    ingresos = redondear(ingresos + ing);
    egresos = redondear(egresos + EgresoNeto(egresosBrutos, tra));
    transferencias = redondear(transferencias + tra);
}

double Cuadre::EgresoNeto(double egresosBrutos, double tra) { return redondear(egresosBrutos - tra); }

double Cuadre::Faltante() const {
    return redondear((inicial + cobrado + ingresos) - (egresos + transferencias + redondear(rendido)));
}

double Cuadre::DifCaja() const {
    const double f = Faltante();
    return f == 0 ? 0.0 : -f;
}

double Cuadre::Salidas() const { return redondear(egresos + transferencias); }

Consultas SqlMovimientos(const clsConexionBD& cn, const QString& desde, const QString& hasta, const QString& caja,
                         bool incluirRendidos, const QString& excluidos) {
    const QString periodo = QStringLiteral(" (fecha >= ") + cn.LiteralFecha(desde) + QStringLiteral(" and Fecha <= ") +
                            cn.LiteralFecha(hasta) + QStringLiteral(") ");
    const QString filtroCaja = caja.isEmpty() ? QString() : QStringLiteral(" and idcajas = ") + ComunCaja::Texto(cn, caja);
    const QString rendidos =
        incluirRendidos ? QString() : QStringLiteral("  and (ordendecompra is null or ordendecompra = '') ");
    const QString grupo = QStringLiteral(" group by idcajas, cuenta, moneda, cotizacion");
    const QString columnas = QStringLiteral("Select idcajas, cuenta, moneda, cotizacion, ");
    const QString otrosTipos = QStringLiteral(" and not tc in('CB  ','CB','CBCT','CBFP','TK ','TKFC','FC  ') ");

    Consultas q;
    q.cobranzas = columnas +
                  QStringLiteral("sum(Importe * case when [debe-haber] = 'D' then 1 else -1 end) as saldo "
                                 "from mv_asientos where") +
                  periodo + QStringLiteral("and tc in ('CB  ','CBCT','CBFP')") + filtroCaja + excluidos + rendidos + grupo;
    q.ingresos = columnas + QStringLiteral("sum(importe) as saldo FROM MV_ASIENTOS where [DEBE-HABER] = 'D' and") +
                 periodo + otrosTipos + filtroCaja + rendidos + grupo;
    q.egresos = columnas + QStringLiteral("sum(importe) as saldo FROM MV_ASIENTOS where [DEBE-HABER] = 'H' and") +
                periodo + otrosTipos + filtroCaja + grupo;
    // Transfers out are matched to the box they left.
    q.transferencias =
        QStringLiteral("Select origen, cuenta, moneda, cotizacion, sum(egreso) as saldo from vt_transferenciascaja "
                       "where") +
        periodo + (caja.isEmpty() ? QString() : QStringLiteral(" and origen = ") + ComunCaja::Texto(cn, caja)) +
        QStringLiteral(" group by origen, cuenta, moneda, cotizacion");
    return q;
}

bool IncluirRendidos() {
    return Cfg(QStringLiteral("CIERRECAJA_") + Estado().gUsuario.trimmed() + QStringLiteral("_INCLUIRRENDIDOS"))
               .trimmed() == QLatin1String("1");
}

bool ConSaldoAnterior() {
    return esSi(Cfg(QStringLiteral("CierreCajaConSaldoanterior"))) ||
           esSi(Cfg(QStringLiteral("EFCierreCajaConSaldoanterior")));
}

bool CalcularDia(const QString& caja, const QString& fecha, Cuadre& cuadre) {
    clsConexionBD& cn = gConexion();
    const QString caja4 = clsFunciones::CompletarCodigo(caja, 4);
    const QString efectivo = normal(CierreAperturaCaja::CuentaEfectivo());
    const Consultas q = SqlMovimientos(cn, fecha, fecha, caja4, IncluirRendidos(), QString());

    // The rows of the cash account, keyed by currency and rate as the report
    // keys its table rows.
    struct Fila {
        double cob = 0, ing = 0, egr = 0, tra = 0;
    };
    QHash<QString, Fila> filas;
    QStringList orden;
    const auto leer = [&](const QString& sql, double Fila::*campo) {
        clsRecordset rs;
        if (!cn.AbrirRecordset(sql, rs)) return false;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (normal(clsFunciones::NoNulo(rs.Campo(1))) != efectivo) continue;
            const QString k = normal(clsFunciones::NoNulo(rs.Campo(2))) + QChar(0x1f) +
                              QString::number(clsFunciones::NoNuloNumero(rs.Campo(3)), 'g', 17);
            if (!filas.contains(k)) orden << k;
            filas[k].*campo += moneda(rs.Campo(4));
        }
        return true;
    };
    if (!leer(q.cobranzas, &Fila::cob) || !leer(q.ingresos, &Fila::ing) || !leer(q.egresos, &Fila::egr) ||
        !leer(q.transferencias, &Fila::tra))
        return false;

    Cuadre c;
    for (const QString& k : orden) {
        const Fila& f = filas[k];
        c.SumarFila(f.cob, f.ing, f.egr, f.tra);
    }
    double inicial = CierreAperturaCaja::ObtieneCambioInicial(caja4, fecha);
    if (ConSaldoAnterior()) inicial += CierreAperturaCaja::SaldoAnteriorEfectivo(caja4, fecha, QString());
    c.inicial = redondear(inicial);
    c.rendido = CierreAperturaCaja::ObtieneEfectivoInformado(caja4, fecha);
    cuadre = c;
    return true;
}

}  // namespace CuadreEfectivo
