/*
 * Builds two queries over the collection entries of one date and cash box, runs them, and keeps
 * the results as rows of text: the detail lines and the totals by card. Cargar stores the date and
 * box, which both SQL builders read back, so it has to run before either grid is loaded on its
 * own. Each load passes its SQL, field names and amount column to one shared reader. Buscar and
 * Cobranza then work on the loaded detail rows without querying again.
 */
#include "DatosTarjetaCierre.h"

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "clsConexionBD.h"
#include "ModFormato.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

// The collection vouchers of the operating date.
QString condicionCobranzas(const clsConexionBD& cn, const QString& fecha, bool efectivo) {
    // The parenthesis opened before a.FECHA is left open on purpose: filtroCaja adds its condition
    // inside it, and each SQL builder must append the closing one.
    return QStringLiteral(" WHERE (") +
           (efectivo ? QStringLiteral("b.MedioDePago = 'TJ' or b.MedioDePago = 'EF'") : QStringLiteral("b.MedioDePago = 'TJ'")) +
           QStringLiteral(") AND (a.TC = 'CB' OR a.TC = 'CBCT' OR a.TC = 'CBFP') AND (a.FECHA = ") + cn.LiteralFecha(fecha);
}

// The rows of sql; the amount column as every amount of the program shows.
// Lines that could not be read are not shown as a day without any.
bool leer(const QString& sql, const QStringList& campos, int columnaImporte, QList<QStringList>& destino) {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs)) {
        clsFunciones::MensajeError(cn.UltimoError(), vb::vbOKOnly | vb::vbCritical, QStringLiteral("Datos Tarjeta"));
        return false;
    }
    // Cleared only after the query has opened, so a failed read leaves the previous rows in place.
    destino.clear();
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fila;
        for (const QString& c : campos) fila << clsFunciones::NoNulo(rs.Campo(c));
        // columnaImporte is an index into campos, not a database column. From here on the row
        // holds formatted text, so a search must use the form "1.234,56", not "1234,56".
        fila[columnaImporte] = FmtMoneda(fila[columnaImporte]);
        destino << fila;
    }
    return true;
}

}  // namespace

const QStringList& DatosTarjetaCierre::EncabezadosDetalle() {
    static const QStringList e = {QStringLiteral("FECHA"),   QStringLiteral("NRO COMPROBANTE"), QStringLiteral("NRO COBRANZA"),
                                  QStringLiteral("TARJETA"), QStringLiteral("IMPORTE"),         QStringLiteral("SOCIO")};
    return e;
}

const QStringList& DatosTarjetaCierre::EncabezadosTotales() {
    static const QStringList e = {QStringLiteral("TARJETA"), QStringLiteral("IMPORTE")};
    return e;
}

// One width per heading, in the same order as EncabezadosDetalle; a new column needs an entry in
// both and in the field list of CargarTarjetas.
const QList<int>& DatosTarjetaCierre::AnchosDetalle() {
    static const QList<int> a = {12, 16, 18, 35, 12, 10};
    return a;
}

const QList<int>& DatosTarjetaCierre::AnchosTotales() {
    static const QList<int> a = {40, 12};
    return a;
}

bool DatosTarjetaCierre::Cargar(const QString& fechaConsola, const QString& caja) {
    fecha = fechaConsola;
    // The cut to four characters comes before the trim, so "  123" is reduced to "12" before it is
    // completed. A blank box stays empty, which filtroCaja takes as no restriction.
    Caja = caja.trimmed().isEmpty() ? QString() : clsFunciones::CompletarCodigo(caja.left(4).trimmed(), 4);
    // The totals are not queried when the detail fails. If only the totals fail, Detalle is
    // already the new day while Totales still holds its earlier rows.
    return CargarTarjetas(true) && CargarResumenTarjetas(true);
}

QString DatosTarjetaCierre::filtroCaja() const {
    if (Caja.isEmpty()) return {};
    return QStringLiteral(" and a.idcajas = ") + gConexion().FormatoSQL(Caja) + QLatin1Char(' ');
}

QString DatosTarjetaCierre::SqlDetalle(bool efectivo) const {
    const clsConexionBD& cn = gConexion();
    const QString comprobante =
        cn.Concatenar({QStringLiteral("ap.Tco_Origen"), QStringLiteral("' '"), QStringLiteral("ap.SUCURSAL_ORIGEN"),
                       QStringLiteral("ap.Numero_Origen"), QStringLiteral("ap.Letra_Origen")}) +
        QStringLiteral(" AS COMPROBANTE, ");
    const QString cobranza = cn.Concatenar({QStringLiteral("a.TC"), QStringLiteral("'_'"), QStringLiteral("a.SUCURSAL"),
                                            QStringLiteral("a.NUMERO"), QStringLiteral("a.LETRA")}) +
                             QStringLiteral(" AS COBRANZA, ");
    const QString tarjeta =
        cn.Concatenar({QStringLiteral("a.CUENTA"), QStringLiteral("' '"), QStringLiteral("b.DESCRIPCION")}) + QStringLiteral(" AS TARJETA, ");
    // The left join keeps collections that have no row in MV_APLICACION.
    const QString desde = QStringLiteral(
        " FROM MV_ASIENTOS a INNER JOIN MA_CUENTAS b ON a.CUENTA = b.CODIGO LEFT OUTER JOIN MV_APLICACION ap "
        "ON a.LETRA = ap.LETRA AND a.NUMERO = ap.NUMERO AND a.Sucursal = ap.Sucursal And a.TC = ap.TC ");
    const QString donde = condicionCobranzas(cn, fecha, efectivo) + QLatin1Char(' ') + filtroCaja() + QStringLiteral(")");
    // With cash, the inner query signs each line, debit positive and anything else negative, and
    // the outer one adds up lines equal in all the other columns: a debit of 100 and a credit of
    // 30 become one row of 70. Without cash, the lines come out one by one with the stored amount.
    if (efectivo)
        return QStringLiteral("SELECT FECHA,COMPROBANTE,COBRANZA,TARJETA,SUM(IMPORTE) AS IMPORTE,IDCAJAS,TJ_NROSOCIO,CUENTA FROM ( "
                              " SELECT a.CUENTA,a.FECHA,") +
               comprobante + cobranza + tarjeta +
               QStringLiteral("CASE WHEN a.[DEBE-HABER]='D' THEN a.IMPORTE ELSE a.IMPORTE*-1 END AS IMPORTE, a.idcajas , "
                              "a.TJ_NROSOCIO ") +
               desde + donde +
               QStringLiteral(" ) AS A GROUP BY cuenta,FECHA,COMPROBANTE,COBRANZA,TARJETA,IDCAJAS,TJ_NROSOCIO ORDER BY A.CUENTA");
    return QStringLiteral("SELECT a.FECHA,") + comprobante + cobranza + tarjeta +
           QStringLiteral("a.IMPORTE, a.idcajas, a.TJ_NROSOCIO ") + desde + donde + QStringLiteral(" ORDER BY A.CUENTA ");
}

QString DatosTarjetaCierre::SqlTotales(bool efectivo) const {
    const clsConexionBD& cn = gConexion();
    return QStringLiteral("SELECT ") +
           cn.Concatenar({QStringLiteral("a.CUENTA"), QStringLiteral("' '"), QStringLiteral("b.DESCRIPCION")}) +
           QStringLiteral(" AS TARJETA, sum(a.IMPORTE) as TOTAL, a.idcajas "
                          " FROM MV_ASIENTOS a INNER JOIN MA_CUENTAS b ON a.CUENTA = b.CODIGO ") +
           condicionCobranzas(cn, fecha, efectivo) + filtroCaja() +
           QStringLiteral(") GROUP BY A.CUENTA, B.DESCRIPCION, a.idcajas ORDER BY A.CUENTA  ");
}

bool DatosTarjetaCierre::CargarTarjetas(bool efectivo) {
    // The field order fixes the column positions used elsewhere: Cobranza reads the collection key
    // at 2, and the amount to format is at 4.
    return leer(SqlDetalle(efectivo),
                {QStringLiteral("fecha"), QStringLiteral("Comprobante"), QStringLiteral("COBRANZA"), QStringLiteral("Tarjeta"),
                 QStringLiteral("Importe"), QStringLiteral("TJ_NroSocio")},
                4, Detalle);
}

bool DatosTarjetaCierre::CargarResumenTarjetas(bool efectivo) {
    return leer(SqlTotales(efectivo), {QStringLiteral("Tarjeta"), QStringLiteral("Total")}, 1, Totales);
}

QSet<QPair<int, int>> DatosTarjetaCierre::Buscar(const QString& texto, int* ultimaFila) const {
    QSet<QPair<int, int>> marcas;
    if (ultimaFila) *ultimaFila = -1;
    // Rows are visited in ascending order, so the last assignment to ultimaFila is the highest
    // matching row. An empty texto matches every non-empty cell from column 1 on.
    for (int r = 0; r < Detalle.size(); ++r) {
        for (int c = 1; c < Detalle[r].size(); ++c) {
            // An empty cell holds no text, not even an empty one.
            if (!Detalle[r][c].isEmpty() && Detalle[r][c].contains(texto, Qt::CaseInsensitive)) {
                marcas.insert({r, c});
                if (ultimaFila) *ultimaFila = r;
            }
        }
    }
    return marcas;
}

std::optional<ComprobanteInicio> DatosTarjetaCierre::Cobranza(int fila) const {
    // A row out of range yields an empty key and so ends in the same message as a key without "_".
    const QString clave = fila >= 0 && fila < Detalle.size() ? Detalle[fila].value(2) : QString();
    const int p = clave.indexOf(QLatin1Char('_'));
    if (p < 0) {
        Dialogos().MsgBox(QStringLiteral("Seleccione un movimiento a modificar!"), vb::vbOKOnly);
        return std::nullopt;
    }
    // After the "_" the key is cut by fixed widths: 4 for the branch, 8 for the number, 1 for the
    // letter. "CB_000100001234A" gives "CB", "0001", "00001234" and "A". SqlDetalle must keep
    // joining these parts in that order with no separators.
    return ComprobanteInicio{clave.left(p), clave.mid(p + 1, 4), clave.mid(p + 5, 8), clave.mid(p + 13, 1)};
}
