#include "SeccionDetalleDiario.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>

#include "ContextoInforme.h"
#include "CotizacionComprobante.h"
#include "EscritorInforme.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace SeccionDetalleDiario {

namespace {

// A record set's columns are found by name once and its rows read by
// position: a lookup by name costs a text and a hash for every field.
int columna(const clsRecordset& rs, const char* nombre) { return rs.IndiceCampo(QLatin1String(nombre)); }
QString campo(const clsRecordset& rs, int columna) { return clsFunciones::NoNulo(rs.Valor(columna)); }
double monto(const clsRecordset& rs, int columna) { return ContextoInforme::Monto(rs.Valor(columna)); }

// Vouchers are matched in memory on trimmed, upper-case parts: types are
// stored padded to four characters. The key is made in one buffer.
QString clave(std::initializer_list<QStringView> partes) {
    qsizetype largo = 0;
    for (const QStringView p : partes) largo += p.size() + 1;
    QString k;
    k.reserve(largo);
    for (auto p = partes.begin(); p != partes.end(); ++p) {
        if (p != partes.begin()) k += QLatin1Char('|');
        k += p->trimmed();
    }
    return std::move(k).toUpper();
}

struct Cpte {
    QString tc, sucursal, numero, letra;
    bool vacio() const { return tc.isEmpty() && sucursal.isEmpty() && numero.isEmpty() && letra.isEmpty(); }
    QString k() const { return clave({tc, sucursal, numero, letra}); }
};

struct Pago {
    QString medio, descripcion;
    double importe = 0;
};

struct Aplicacion {
    Cpte aplicado, origen;
    double importe = 0;
};

// The period's dates (alias.FECHA), without the days already read. The
// period stays one range of the date indexes: as two ranges joined by OR
// the engine read the article lines whole.
QString fechas(const ContextoInforme& c, const QString& desde, const QString& hasta, const DiasLeidos* salvo,
               const QString& alias) {
    const QString f = alias + QStringLiteral(".FECHA");
    QString r = f + QStringLiteral(" >= ") + c.Fecha(desde) + QStringLiteral(" AND ") + f + QStringLiteral(" <= ") +
                c.Fecha(hasta);
    if (salvo)
        r += QStringLiteral(" AND NOT (") + f + QStringLiteral(" >= ") + c.Fecha(salvo->desde) + QStringLiteral(" AND ") + f +
             QStringLiteral(" <= ") + c.Fecha(salvo->hasta) + QStringLiteral(")");
    return r;
}

// The period's vouchers of the listed types, for the set queries below.
QString delPeriodo(const ContextoInforme& c, const QString& desde, const QString& hasta, const QString& alias,
                   const DiasLeidos* salvo = nullptr) {
    return fechas(c, desde, hasta, salvo, alias) + QStringLiteral(" AND ") + alias +
           QStringLiteral(".TC IN ('FC','FP','TK','TKFC','NC','NCFP')");
}

QString mismo(const QString& a, const QStringList& ca, const QString& b, const QStringList& cb) {
    QStringList p;
    for (int i = 0; i < ca.size(); ++i) p << a + QLatin1Char('.') + ca[i] + QStringLiteral(" = ") + b + QLatin1Char('.') + cb[i];
    return QStringLiteral("(") + p.join(QStringLiteral(" AND ")) + QStringLiteral(")");
}

const QStringList kClave = {QStringLiteral("TC"), QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"),
                            QStringLiteral("LETRA")};
const QStringList kOrigen = {QStringLiteral("TCO_ORIGEN"), QStringLiteral("SUCURSAL_ORIGEN"),
                             QStringLiteral("NUMERO_ORIGEN"), QStringLiteral("LETRA_ORIGEN")};

}  // namespace

Variante Diario() { return Variante{QStringLiteral("Detalle Diario")}; }

Variante Mensual() {
    Variante v;
    v.titulo = QStringLiteral("Detalle Mensual");
    v.columnasTitulo = 12;
    v.saltoAntes = v.mesesCompletos = v.notaSinImporte = v.saldoNegativo = true;
    v.celdaCliente = QStringLiteral(" <TD class=TableRowCpte> ");
    v.cierreTotalSaldo = QStringLiteral(" </TD>");
    return v;
}

std::pair<QString, QString> VentanaMensual(const QString& desde, const QString& hasta) {
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QDate d = QDate::fromString(desde.trimmed(), formato);
    const QDate h = QDate::fromString(hasta.trimmed(), formato);
    if (!d.isValid() || !h.isValid()) return {desde, hasta};
    return {QDate(d.year(), d.month(), 1).toString(formato),
            QDate(h.year(), h.month(), 1).addMonths(1).addDays(-1).toString(formato)};
}

namespace {

bool unaCaja(const ContextoInforme& c) { return !c.CondicionCaja.trimmed().isEmpty(); }

// The vouchers (alias v) whose first ledger line is the box's: those the
// main statement lists.
QString deLaCaja(const ContextoInforme& c, const QString& v = QStringLiteral("V")) {
    if (!unaCaja(c)) return {};
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM dbo.MV_ASIENTOS b WHERE b.TC = ") + v + QStringLiteral(".TC AND b.SUCURSAL = ") +
           v + QStringLiteral(".SUCURSAL AND b.NUMERO = ") + v + QStringLiteral(".NUMERO AND b.LETRA = ") + v +
           QStringLiteral(".LETRA AND b.SECUENCIA = 1 AND ") + c.CondicionCaja + QStringLiteral(")");
}

// One box's headers of the period as the hourly bands listed them, by id,
// when they did for this period: the text "V.ID IN (...)"; empty otherwise.
QString cabecerasListadas(const ContextoInforme& c, const QString& desde, const QString& hasta, const DiasLeidos* salvo) {
    if (!unaCaja(c) || salvo || !c.VentasDeLaCaja || desde != c.FhDesde || hasta != c.FhHasta) return {};
    if (c.VentasDeLaCaja->isEmpty()) return QStringLiteral("1 = 0");
    QString ids;
    ids.reserve(c.VentasDeLaCaja->size() * 8);
    for (qint64 id : *c.VentasDeLaCaja) {
        if (!ids.isEmpty()) ids += QLatin1Char(',');
        ids += QString::number(id);
    }
    return QStringLiteral("V.ID IN (") + ids + QStringLiteral(")");
}

// The given vouchers (alias t) as one term per series (type, branch,
// letter) with the list of its numbers: the text stays flat whatever their
// number, and each series reaches the indexes by voucher key. The columns
// compare ignoring case and trailing blanks, as the padded types need.
QString deLosComprobantes(const ContextoInforme& c, const QString& t, const QList<Comprobante>& comprobantes) {
    QMap<QString, std::pair<Comprobante, QStringList>> series;
    for (const Comprobante& x : comprobantes) {
        auto& s = series[clave({x.tc, x.sucursal, x.letra})];
        if (s.second.isEmpty()) s.first = x;
        s.second << x.numero.trimmed().toUpper();
    }
    QStringList terminos;
    for (auto& [cpte, numeros] : series) {
        numeros.sort();
        numeros.removeDuplicates();
        QStringList lista;
        for (const QString& n : numeros) lista << c.Texto(n);
        terminos << QStringLiteral("(") + t + QStringLiteral(".TC = ") + c.Texto(cpte.tc.trimmed()) + QStringLiteral(" AND ") +
                        t + QStringLiteral(".SUCURSAL = ") + c.Texto(cpte.sucursal.trimmed()) + QStringLiteral(" AND ") + t +
                        QStringLiteral(".LETRA = ") + c.Texto(cpte.letra.trimmed()) + QStringLiteral(" AND ") + t +
                        QStringLiteral(".NUMERO IN (") + lista.join(QLatin1Char(',')) + QStringLiteral("))");
    }
    if (terminos.isEmpty()) terminos << QStringLiteral("1 = 0");
    return QStringLiteral("(") + terminos.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

// The vouchers (alias v) the lookups start from: the period's of the listed
// types (one box's: those whose first ledger line is the box's), or, when
// the lines statement already listed them, those vouchers by key. Only the
// listed vouchers are ever looked up, and choosing one box's vouchers of
// the period asks every voucher of the period about its first ledger line:
// by key they are reached through the index, once per statement.
QString elegidos(const ContextoInforme& c, const QString& desde, const QString& hasta, const QList<Comprobante>* listados,
                 const DiasLeidos* salvo, const QString& v) {
    if (listados) return deLosComprobantes(c, v, *listados);
    return delPeriodo(c, desde, hasta, v, salvo) + deLaCaja(c, v);
}

// The vouchers the lookups ask about, once each, as "p" (a leading WITH and
// the name to join). One box's section only ever looks up the box's vouchers
// and what their applications reach, so "p" holds the box's vouchers of the
// period, or those of them listed; every box keeps the whole period. Either
// is chosen once for the statement: as a derived table it was read again
// for every branch.
struct Claves {
    QString con, p;
};
Claves clavesBuscadas(const ContextoInforme& c, const QString& desde, const QString& hasta,
                      const QList<Comprobante>* listados, const DiasLeidos* salvo) {
    return {QStringLiteral("WITH p AS (SELECT DISTINCT v.TC, v.SUCURSAL, v.NUMERO, v.LETRA FROM V_MV_CPTE v WHERE ") +
                elegidos(c, desde, hasta, listados, salvo, QStringLiteral("v")) + QStringLiteral(") "),
            QStringLiteral("p")};
}

}  // namespace

QString Sql(const ContextoInforme& c, const QString& desde, const QString& hasta, const DiasLeidos* salvo) {
    // A line's value with VAT in its voucher's currency; in pesos at the
    // voucher's rate, to the cent as every conversion rounds.
    const QString valorFinal = QStringLiteral("A.ValorVenta * (1 + A.IVARI / 100.0) * -1");
    const QString caja = c.CondicionCaja.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.CondicionCaja;
    const QString listadas = cabecerasListadas(c, desde, hasta, salvo);
    return QStringLiteral(
               "SELECT A.TC, A.IDCOMPROBANTE, A.SUCURSAL, A.NUMERO, A.LETRA, A.Fecha, A.IDArticulo, A.cuenta, A.NOMBRE, "
               "CASE WHEN A.Cotizacion = 1 THEN ") +
           valorFinal + QStringLiteral(" ELSE ") + SqlEnPesos(valorFinal, QStringLiteral("A.Cotizacion")) +
           QStringLiteral(
               " END AS VALORFINAL, dbo.V_TA_Rubros.Descripcion AS DescRubro, "
               "dbo.V_MA_ARTICULOS.DESCRIPCION, dbo.MV_ASIENTOS.IdCajas, A.Cotizacion"
               // The article lines lead and find their voucher's ledger line by
               // its key (the ledger leading would be read whole for each line).
               " FROM (SELECT S.TC, S.IDCOMPROBANTE, V.SUCURSAL, V.NUMERO, V.LETRA, COALESCE(V.FECHA, S.FECHA) AS Fecha,"
               " S.IDArticulo, S.IDVENDEDOR, S.UNEGOCIO,"
               // The lines are in their voucher's currency, with its rate,
               // which also takes an application to the voucher into pesos.
               " MAX") +
           SqlCotizacion(QStringLiteral("V.COTIZACION")) +
           QStringLiteral(
               " AS Cotizacion, ("
               " SUM(S.IMPORTE_S_IVA * S.Cantidad) - SUM(S.IMPORTE_S_IVA * COALESCE(V.PorcDescuento1, 0) / 100.0 * S.Cantidad)"
               " - SUM(S.IMPORTE_S_IVA * COALESCE(V.PorcDescuento2, 0) / 100.0 * S.Cantidad)"
               " - SUM(S.IMPORTE_S_IVA * COALESCE(V.PorcDescuento3, 0) / 100.0 * S.Cantidad)"
               " - SUM(S.IMPORTE_S_IVA * COALESCE(V.PorcDescuento4, 0) / 100.0 * S.Cantidad)"
               " - SUM(S.IMPORTE_S_IVA * S.DtoItem / 100.0 * S.Cantidad)) AS ValorVenta,"
               " S.CuentaProveedor AS cuenta, S.ArtMoneda, S.ArtCotizacion, S.IVARI, S.DtoItem, V.Usuario, V.Nombre"
               " FROM ") +
           (listadas.isEmpty()
                ? QStringLiteral("dbo.V_MV_Stock S LEFT OUTER JOIN dbo.V_MV_Cpte V ON S.TC = V.TC AND S.IDCOMPROBANTE = "
                                 "V.IDCOMPROBANTE WHERE (S.Anulado = 0) AND (V.TC = 'FC' OR V.TC = 'FP' OR V.TC = 'TK' OR "
                                 "V.TC = 'TKFC' OR V.TC = 'NC' OR V.TC = 'NCFP') AND (") +
                      fechas(c, desde, hasta, salvo, QStringLiteral("V")) + QStringLiteral(")") +
                      // The box's vouchers are chosen before their article
                      // lines are summed, not after every box's lines of the
                      // period were.
                      deLaCaja(c)
                // The listed headers (of the types and the period) lead, each
                // found by its id, and their article lines follow.
                : QStringLiteral("dbo.V_MV_Cpte V CROSS JOIN dbo.V_MV_Stock S WHERE S.TC = V.TC AND S.IDCOMPROBANTE = "
                                 "V.IDCOMPROBANTE AND (S.Anulado = 0) AND ") +
                      listadas) +
           QStringLiteral(
               " GROUP BY S.TC, S.IDCOMPROBANTE, V.FECHA, S.FECHA, S.IDArticulo, S.IDVENDEDOR, S.CuentaProveedor,"
               " S.ArtMoneda, S.DtoItem, S.ArtCotizacion, S.IVARI, S.UNEGOCIO, V.Usuario, V.NOMBRE, V.SUCURSAL,"
               " V.NUMERO, V.LETRA) AS A"
               // The box is the voucher's first ledger line's: one per voucher,
               // so no article line is listed twice.
               " LEFT OUTER JOIN dbo.MV_ASIENTOS ON dbo.MV_ASIENTOS.TC = A.TC AND dbo.MV_ASIENTOS.SUCURSAL = A.SUCURSAL AND"
               " dbo.MV_ASIENTOS.NUMERO = A.NUMERO AND dbo.MV_ASIENTOS.LETRA = A.LETRA AND dbo.MV_ASIENTOS.SECUENCIA = 1"
               " LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON A.IDArticulo = dbo.V_MA_ARTICULOS.IDARTICULO"
               " LEFT OUTER JOIN dbo.V_TA_Rubros ON dbo.V_TA_Rubros.IdRubro = dbo.V_MA_ARTICULOS.IDRUBRO") +
           caja + QStringLiteral(" ORDER BY A.FECHA,A.IDCOMPROBANTE  ");
}

namespace {

// The applications' share of the open balances, in pesos, as VE_CPTES_SALDOS
// takes it (schema step 060): `saldados` takes off each settled voucher, per
// account, what its applications (those `condicionSaldados` chooses, alias
// "ap") settle of it, its amount converted once less what is left of it
// converted once, so one paid in full in any number of parts owes 0,00;
// `aplicantes` gives back to each applying voucher, per account and rate
// settled, what it applied converted once, from its own amount when it is
// in that same currency. `extranjero` (over "o") says which settled
// vouchers may have a rate; every other is in pesos as it stands.
struct SaldosAplicados {
    QString saldados, aplicantes;
};
SaldosAplicados SqlSaldosAplicados(const QString& condicionSaldados, const QString& condicionAplicantes,
                                   const QString& extranjero) {
    const auto clave = [](const QString& alias, auto&& de) {
        return de(alias + QStringLiteral(".TC"), alias + QStringLiteral(".SUCURSAL"), alias + QStringLiteral(".NUMERO"),
                  alias + QStringLiteral(".LETRA"));
    };
    const auto importe = [](const QString& tc, const QString& s, const QString& n, const QString& l) {
        return SqlDeCabecera(QStringLiteral("cot.IMPORTE"), tc, s, n, l, QStringLiteral("0"));
    };
    const auto cotizacion = [](const QString& tc, const QString& s, const QString& n, const QString& l) {
        return SqlCotizacionDe(tc, s, n, l);
    };
    const QString o = QStringLiteral("o"), d = QStringLiteral("d");
    return {QStringLiteral("SELECT o.TC, o.SUCURSAL, o.NUMERO, o.LETRA, o.CUENTA, -(CASE WHEN ") + extranjero +
                QStringLiteral(" THEN ") +
                SqlAplicadoEnPesos(clave(o, importe), QStringLiteral("o.APLICADO"), clave(o, cotizacion)) +
                QStringLiteral(" ELSE ") + SqlEnPesos(QStringLiteral("o.APLICADO"), QStringLiteral("1")) +
                QStringLiteral(" END) FROM (SELECT ap.TCO_ORIGEN AS TC, ap.SUCURSAL_ORIGEN AS SUCURSAL, "
                               "ap.NUMERO_ORIGEN AS NUMERO, ap.LETRA_ORIGEN AS LETRA, ap.CUENTA AS CUENTA, "
                               "SUM(ap.IMPORTE) AS APLICADO FROM MV_APLICACION ap WHERE ") +
                condicionSaldados +
                QStringLiteral(" GROUP BY ap.TCO_ORIGEN, ap.SUCURSAL_ORIGEN, ap.NUMERO_ORIGEN, ap.LETRA_ORIGEN, "
                               "ap.CUENTA) o"),
            QStringLiteral("SELECT d.TC, d.SUCURSAL, d.NUMERO, d.LETRA, d.CUENTA, CASE WHEN d.COTIZACION <> 1 AND ") +
                clave(d, cotizacion) + QStringLiteral(" = d.COTIZACION THEN ") +
                SqlAplicadoEnPesos(clave(d, importe), QStringLiteral("d.APLICADO"), QStringLiteral("d.COTIZACION")) +
                QStringLiteral(" ELSE ") + SqlEnPesos(QStringLiteral("d.APLICADO"), QStringLiteral("d.COTIZACION")) +
                QStringLiteral(" END FROM (SELECT x.TC, x.SUCURSAL, x.NUMERO, x.LETRA, x.CUENTA, x.COTIZACION, "
                               "SUM(x.IMPORTE) AS APLICADO FROM (SELECT ap.TC, ap.SUCURSAL, ap.NUMERO, ap.LETRA, "
                               "ap.CUENTA, ap.IMPORTE, ") +
                SqlCotizacionAplicada(QStringLiteral("ap")) + QStringLiteral(" AS COTIZACION FROM MV_APLICACION ap WHERE ") +
                condicionAplicantes +
                QStringLiteral(") x GROUP BY x.TC, x.SUCURSAL, x.NUMERO, x.LETRA, x.CUENTA, x.COTIZACION) d")};
}

}  // namespace

QString SqlSaldos(const ContextoInforme& c, const QString& desde, const QString& hasta, const QList<Comprobante>* listados,
                  const DiasLeidos* salvo) {
    // The open balance of VE_CPTES_SALDOS, read from the period's vouchers:
    // their ledger lines and applications found by key, never the whole
    // history the view unions before any filter applies.
    const Claves claves = clavesBuscadas(c, desde, hasta, listados, salvo);
    const QString& periodo = claves.p;
    // The applications are reached by their ids from the index alone: joined
    // whole to the period's vouchers, an analysed history made the engine
    // read every application first to filter them.
    const QString aplicadas = QStringLiteral(" AND ap.TCO_ORIGEN IS NOT NULL AND ap.TCO_ORIGEN <> ''");
    // The ledger is in pesos; an application is in its settled voucher's
    // currency, so both sides take it at that voucher's rate, each voucher's
    // applications converted once (SaldosAplicados). Only a voucher in
    // another currency has a rate to apply: the settled side asks for its
    // voucher's rate and amount only when that voucher is among the period's
    // foreign ones, read once from their own small index; every other is in
    // pesos as it stands. One a period voucher made (a credit note's) may
    // settle a voucher of any date: that one asks.
    const QString extranjero =
        c.cn.Concatenar({QStringLiteral("o.SUCURSAL"), QStringLiteral("o.NUMERO"), QStringLiteral("o.LETRA")}) +
        QStringLiteral(" IN (SELECT e.IDCOMPROBANTE FROM V_MV_CPTE e WHERE ") + SqlEnOtraMoneda(QStringLiteral("e")) +
        QStringLiteral(" AND ") + fechas(c, desde, hasta, nullptr, QStringLiteral("e")) + QStringLiteral(")");
    const SaldosAplicados aplicados = SqlSaldosAplicados(
        QStringLiteral("ap.ID IN (SELECT x.ID FROM ") + periodo + QStringLiteral(" INNER JOIN MV_APLICACION x ON ") +
            mismo(QStringLiteral("x"), kOrigen, QStringLiteral("p"), kClave) + QStringLiteral(")") + aplicadas,
        QStringLiteral("ap.ID IN (SELECT x.ID FROM ") + periodo + QStringLiteral(" INNER JOIN MV_APLICACION x ON ") +
            mismo(QStringLiteral("x"), kClave, QStringLiteral("p"), kClave) + QStringLiteral(")") + aplicadas,
        extranjero);
    return claves.con + QStringLiteral("SELECT s.TC, s.SUCURSAL, s.NUMERO, s.LETRA, s.CUENTA, SUM(s.SALDO) AS SALDO FROM ("
                          "SELECT m.TC, m.SUCURSAL, m.NUMERO, m.LETRA, m.CUENTA, "
                          "CASE WHEN m.[DEBE-HABER] = 'H' THEN -m.IMPORTE ELSE m.IMPORTE END AS SALDO FROM ") +
           periodo + QStringLiteral(" INNER JOIN MV_ASIENTOS m ON ") +
           mismo(QStringLiteral("m"), kClave, QStringLiteral("p"), kClave) +
           QStringLiteral(" WHERE m.[DEBE-HABER] IN ('D', 'H') UNION ALL ") + aplicados.saldados +
           QStringLiteral(" UNION ALL ") + aplicados.aplicantes +
           QStringLiteral(") s GROUP BY s.TC, s.SUCURSAL, s.NUMERO, s.LETRA, s.CUENTA");
}

QString SqlAplicaciones(const ContextoInforme& c, const QString& desde, const QString& hasta,
                        const QList<Comprobante>* listados, const DiasLeidos* salvo) {
    // The applications on either side of a period voucher, sharing an
    // origin with one of those, or naming the origin a period voucher names,
    // are reached by index from the period's vouchers: the applications are
    // never read whole. The vouchers ("k", with the origin they name) are
    // chosen once and their keys ("p") taken from them: choosing one box's
    // vouchers asks every voucher of the period about its first ledger line.
    // Duplicate keys are harmless here, as only the applications' ids are
    // gathered.
    return QStringLiteral("WITH k AS (SELECT v.TC, v.SUCURSAL, v.NUMERO, v.LETRA, v.TcOrigen, v.ComprobanteOrigen FROM "
                          "V_MV_CPTE v WHERE ") +
           elegidos(c, desde, hasta, listados, salvo, QStringLiteral("v")) +
           QStringLiteral("), p AS (SELECT DISTINCT k.TC, k.SUCURSAL, k.NUMERO, k.LETRA FROM k) "
                          "SELECT a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.TCO_ORIGEN, a.SUCURSAL_ORIGEN, a.NUMERO_ORIGEN, "
                          "a.LETRA_ORIGEN, a.IMPORTE FROM MV_APLICACION a WHERE a.ID IN (SELECT x.ID FROM p INNER JOIN "
                          "MV_APLICACION x ON ") +
           mismo(QStringLiteral("x"), kClave, QStringLiteral("p"), kClave) +
           QStringLiteral(" UNION SELECT x.ID FROM p INNER JOIN MV_APLICACION x ON ") +
           mismo(QStringLiteral("x"), kOrigen, QStringLiteral("p"), kClave) +
           QStringLiteral(" UNION SELECT x.ID FROM p INNER JOIN MV_APLICACION b ON ") +
           mismo(QStringLiteral("b"), kClave, QStringLiteral("p"), kClave) +
           QStringLiteral(" INNER JOIN MV_APLICACION x ON ") +
           mismo(QStringLiteral("x"), kOrigen, QStringLiteral("b"), kOrigen) +
           // The named origin is split as a voucher id is (4, 8, 1) to reach its index; the whole text still matches.
           // Each origin once: several credit notes name one voucher, whose
           // applications were read again for each.
           QStringLiteral(" UNION SELECT x.ID FROM (SELECT DISTINCT k.TcOrigen, k.ComprobanteOrigen FROM k) o INNER JOIN "
                          "MV_APLICACION x ON x.TCO_ORIGEN = o.TcOrigen AND "
                          "x.SUCURSAL_ORIGEN = SUBSTRING(o.ComprobanteOrigen, 1, 4) AND x.NUMERO_ORIGEN = "
                          "SUBSTRING(o.ComprobanteOrigen, 5, 8) AND x.LETRA_ORIGEN = SUBSTRING(o.ComprobanteOrigen, 13, 1) "
                          "AND o.ComprobanteOrigen = ") +
           c.cn.Concatenar({QStringLiteral("x.SUCURSAL_ORIGEN"), QStringLiteral("x.NUMERO_ORIGEN"),
                            QStringLiteral("x.LETRA_ORIGEN")}) +
           QStringLiteral(") ORDER BY a.ID");
}

namespace {

// The notes statement; with `salvo` without the notes of those days and
// those pointing at their vouchers. With `leidas` it gives what the section
// reads of a note, with its id: the voucher pointed at and the amount.
QString textoNotas(const ContextoInforme& c, const QString& desde, const QString& hasta, bool notaSinImporte,
                   const QList<Comprobante>* listados, const DiasLeidos* salvo, bool leidas) {
    // The notes of the period by date, and those pointing at a period
    // voucher by their origin's index: the voucher table is never read whole.
    const QString notas = QStringLiteral(" n.TC IN ('NC','NCFP')");
    // The note's amount is taken off a balance in pesos: its header's at its rate.
    return (leidas ? QStringLiteral("SELECT n.TcOrigen, n.ComprobanteOrigen, ")
                   : QStringLiteral("SELECT n.TC, n.IDCOMPROBANTE, n.TcOrigen, n.ComprobanteOrigen, ")) +
           SqlEnPesos(QStringLiteral("n.IMPORTE"), SqlCotizacion(QStringLiteral("n.COTIZACION"))) +
           (leidas ? QStringLiteral(" AS IMPORTE, n.ID") : QStringLiteral(" AS IMPORTE, n.FECHA")) +
           QStringLiteral(" FROM V_MV_CPTE n WHERE n.ID IN (SELECT n.ID FROM V_MV_CPTE n WHERE ") +
           delPeriodo(c, desde, hasta, QStringLiteral("n"), salvo) + QStringLiteral(" AND") + notas +
           // The period's vouchers as a set of their own lead, so the notes
           // are never searched by their type alone.
           // One box's section looks up the notes pointing at the box's
           // vouchers alone; the period's own notes stay whole, since a
           // note's origin may match a box voucher only once trimmed.
           QStringLiteral(" UNION SELECT n.ID FROM (SELECT DISTINCT v.TC, v.IDCOMPROBANTE FROM V_MV_CPTE v WHERE ") +
           elegidos(c, desde, hasta, listados, salvo, QStringLiteral("v")) +
           QStringLiteral(") p INNER JOIN V_MV_CPTE n ON n.TcOrigen = p.TC AND n.ComprobanteOrigen = p.IDCOMPROBANTE WHERE") +
           notas +
           (notaSinImporte ? QString() : QStringLiteral(" AND n.IMPORTE > 0")) + QStringLiteral(") ORDER BY n.ID");
}

}  // namespace

QString SqlNotas(const ContextoInforme& c, const QString& desde, const QString& hasta, bool notaSinImporte,
                 const QList<Comprobante>* listados) {
    return textoNotas(c, desde, hasta, notaSinImporte, listados, nullptr, false);
}

QString SqlNotasLeidas(const ContextoInforme& c, const QString& desde, const QString& hasta, bool notaSinImporte,
                       const QList<Comprobante>* listados, const DiasLeidos* salvo) {
    return textoNotas(c, desde, hasta, notaSinImporte, listados, salvo, true);
}

QString SqlPagos(const ContextoInforme& c, const QList<Comprobante>& comprobantes, bool excluirRendidos) {
    // The payment lines are the ledger lines of those vouchers on a
    // means-of-payment account of a box (the rows the collections view
    // gives), reached by the vouchers' keys: the ledger leads and each line
    // finds its account by code. Through the view the accounts lead and their
    // lines were read by date, every box's payments of those dates. The
    // account is unique by its code, so its name is read from the same row.
    return QStringLiteral("SELECT p.TC, p.SUCURSAL, p.NUMERO, p.LETRA, p.MedioDePago, p.Cuenta, p.Descripcion AS "
                          "DescCuenta, SUM(p.Importe * CASE WHEN p.[debe-haber] = 'D' THEN 1 ELSE -1 END) AS Importe "
                          "FROM (SELECT a.TC AS TC, a.SUCURSAL AS SUCURSAL, a.NUMERO AS NUMERO, a.LETRA AS LETRA, "
                          "c.MedioDePago AS MedioDePago, a.CUENTA AS Cuenta, c.DESCRIPCION AS Descripcion, "
                          "a.IMPORTE AS Importe, a.[DEBE-HABER] AS [debe-haber] FROM MV_ASIENTOS a INNER JOIN "
                          "MA_CUENTAS c ON a.CUENTA = c.CODIGO WHERE ") +
           deLosComprobantes(c, QStringLiteral("a"), comprobantes) +
           QStringLiteral(" AND c.MedioDePago IS NOT NULL AND c.MedioDePago <> '' AND a.IdCajas IS NOT NULL AND "
                          "a.IdCajas <> ''") +
           (excluirRendidos ? QStringLiteral(" AND (a.OrdenDeCompra IS NULL OR a.OrdenDeCompra = '')") : QString()) +
           QStringLiteral(") p GROUP BY p.TC, p.SUCURSAL, p.NUMERO, p.LETRA, p.MedioDePago, p.Cuenta, p.Descripcion, "
                          "p.[debe-haber]");
}

QString SqlAplicado(const ContextoInforme& c, const QList<Comprobante>& comprobantes) {
    // Each application in pesos at the rate of the voucher it settles, as
    // the share of one of them is taken. The rate's look-up stays outside
    // the sum: SQL Server takes no subquery inside an aggregate.
    return QStringLiteral("SELECT s.TC, s.SUCURSAL, s.NUMERO, s.LETRA, SUM(s.IMPORTE) AS IMPORTE FROM (SELECT a.TC, "
                          "a.SUCURSAL, a.NUMERO, a.LETRA, ") +
           SqlEnPesos(QStringLiteral("a.IMPORTE"), SqlCotizacionAplicada(QStringLiteral("a"))) +
           QStringLiteral(" AS IMPORTE FROM MV_APLICACION a WHERE ") + deLosComprobantes(c, QStringLiteral("a"), comprobantes) +
           QStringLiteral(" AND a.IMPORTE > 0) s GROUP BY s.TC, s.SUCURSAL, s.NUMERO, s.LETRA");
}

namespace {

// A data row of the lines statement.
struct Fila {
    QString tc, id, fecha, rubro, articulo, nombre, cuenta;
    double valor = 0;
    QString k;  // the voucher's key
    // The voucher's rate: an application to it is in its currency.
    double cotizacion = 1;
};

// The applications and open balances read for a set of vouchers, with the
// applications made to each voucher, in recording order. Each voucher's
// applications and balances are complete in the set it was looked up with.
struct Consultadas {
    QList<Aplicacion> aplicaciones;
    QHash<QString, QList<const Aplicacion*>> porOrigen;
    QHash<QString, double> saldos;
};

// Reads the applications and balances of the statements given; false when
// either could not be read.
bool consultar(ContextoInforme& c, const QString& sqlAplicaciones, const QString& sqlSaldos, Consultadas& l) {
    bool leidas = true;
    {
        clsRecordset r;
        leidas = c.Consultar(sqlAplicaciones, r);
        const int tc = columna(r, "TC"), sucursal = columna(r, "SUCURSAL"), numero = columna(r, "NUMERO"),
                  letra = columna(r, "LETRA"), tcOrigen = columna(r, "TCO_ORIGEN"),
                  sucursalOrigen = columna(r, "SUCURSAL_ORIGEN"), numeroOrigen = columna(r, "NUMERO_ORIGEN"),
                  letraOrigen = columna(r, "LETRA_ORIGEN"), importe = columna(r, "IMPORTE");
        l.aplicaciones.reserve(r.RecordCount());
        for (; !r.Eof(); r.MoveNext())
            l.aplicaciones.append({{campo(r, tc), campo(r, sucursal), campo(r, numero), campo(r, letra)},
                                   {campo(r, tcOrigen), campo(r, sucursalOrigen), campo(r, numeroOrigen), campo(r, letraOrigen)},
                                   monto(r, importe)});
    }
    for (const Aplicacion& a : l.aplicaciones) l.porOrigen[a.origen.k()] << &a;
    clsRecordset r;
    leidas = c.Consultar(sqlSaldos, r) && leidas;
    const int tc = columna(r, "TC"), sucursal = columna(r, "SUCURSAL"), numero = columna(r, "NUMERO"),
              letra = columna(r, "LETRA"), cuenta = columna(r, "CUENTA"), saldo = columna(r, "SALDO");
    l.saldos.reserve(r.RecordCount());
    for (; !r.Eof(); r.MoveNext())
        l.saldos[clave({campo(r, tc), campo(r, sucursal), campo(r, numero), campo(r, letra), campo(r, cuenta)})] +=
            monto(r, saldo);
    return leidas;
}

// The rows of a lines statement, and the vouchers they list, once each.
void leerFilas(clsRecordset& rs, QList<Fila>& filas, QList<Comprobante>& listados) {
    const int tc = columna(rs, "TC"), id = columna(rs, "IDCOMPROBANTE"), fecha = columna(rs, "Fecha"),
              rubro = columna(rs, "DescRubro"), articulo = columna(rs, "DESCRIPCION"), nombre = columna(rs, "NOMBRE"),
              cuenta = columna(rs, "cuenta"), valor = columna(rs, "VALORFINAL"), cotizacion = columna(rs, "Cotizacion");
    const int sucursal = columna(rs, "SUCURSAL"), numero = columna(rs, "NUMERO"), letra = columna(rs, "LETRA");
    filas.reserve(filas.size() + rs.RecordCount());
    QString anterior;
    for (; !rs.Eof(); rs.MoveNext()) {
        Fila f{campo(rs, tc),       campo(rs, id),     ContextoInforme::TextoFecha(rs.Valor(fecha)),
               campo(rs, rubro),    campo(rs, articulo), campo(rs, nombre), campo(rs, cuenta), monto(rs, valor), {},
               CotizacionComprobante(rs.Valor(cotizacion))};
        f.k = clave({f.tc, f.id});
        // A voucher's lines come together; a repeat in the list is harmless.
        if (f.k != anterior) listados.append({f.tc, campo(rs, sucursal), campo(rs, numero), campo(rs, letra)});
        anterior = f.k;
        filas.append(std::move(f));
    }
}

// A credit note as the notes statement gives it: the voucher it points at
// (its key) and its amount in pesos.
struct NotaLeida {
    QString apuntada;
    double valor = 0;
    qint64 id = 0;  // when the statement gives it
};

// Reads a notes statement's rows, in its order; false when it could not be read.
bool leerNotas(ContextoInforme& c, const QString& sql, QList<NotaLeida>& notas) {
    clsRecordset r;
    const bool leidas = c.Consultar(sql, r);
    const int tcOrigen = columna(r, "TcOrigen"), origen = columna(r, "ComprobanteOrigen"), importe = columna(r, "IMPORTE"),
              id = columna(r, "ID");
    for (; !r.Eof(); r.MoveNext())
        notas.append({clave({campo(r, tcOrigen), campo(r, origen)}), monto(r, importe),
                      id < 0 ? 0 : r.Valor(id).toLongLong()});
    return leidas;
}

// The first note recorded for each voucher pointed at, of those that count
// (every one, or those with an amount above 0).
QHash<QString, double> primeras(const QList<NotaLeida>& notas, bool sinImporte) {
    QHash<QString, double> r;
    for (const NotaLeida& n : notas)
        if ((sinImporte || n.valor > 0) && !r.contains(n.apuntada)) r.insert(n.apuntada, n.valor);
    return r;
}

}  // namespace

struct LeidoDiario {
    DiasLeidos dias;
    QList<Fila> filas;
    QList<Comprobante> listados;
    QSet<QString> claves;  // its rows' vouchers
    Consultadas consultadas;
    // The payment lines and the totals applied, by voucher, and the
    // vouchers they were read for: a voucher's lines and total are its own
    // whatever else a read asks, so the month asks only the others.
    QHash<QString, QList<Pago>> pagos;
    QSet<QString> pagosLeidos;
    QHash<QString, double> aplicadoTotal;
    QSet<QString> aplicadoLeido;
    // The credit notes its statement gave (every amount), in recording
    // order: the month reads only those of its other days.
    QList<NotaLeida> notas;
    bool notasLeidas = false;
};

void Escribir(ContextoInforme& c, const Variante& v, const Consultas& consultas) {
    EscritorInforme& arc = c.NumeroArc;
    QString desde = c.FhDesde, hasta = c.FhHasta;
    if (v.mesesCompletos) std::tie(desde, hasta) = VentanaMensual(desde, hasta);
    if (v.saltoAntes) arc.Linea("</br>");
    c.CambiarFila();
    arc.Linea(" <table Border=0 CellPadding=3  WIDTH=100%>");
    arc.Linea(QStringLiteral(" <th colspan=%1 class=TableTitulo style='font-size:15px;'>").arg(v.columnasTitulo) +
              v.titulo + QStringLiteral("</th>"));
    for (const char* l : {" <tr>", " <td class=TableCaption > Fecha </td>", " <td class=TableCaption> Rubro </td>",
                          " <td class=TableCaption> Articulo </td>", " <td class=TableCaption> Importe Venta </td>",
                          " <td class=TableCaption> Efectivo </td>", " <td class=TableCaption> Tarjeta </td>",
                          " <td class=TableCaption> D\u00e9bito </td>", " <td class=TableCaption> Saldo Cpte </td>",
                          " <td class=TableCaption> Cliente </td>", " <td class=TableCaption> Forma de Pago </td>",
                          " <td class=TableCaption> Factura </td>", " </tr>", "<TR>"})
        arc.Linea(QString::fromUtf8(l));

    // The daily detail's days, when the monthly detail follows: their rows
    // and lookups are kept, and the month reads only its other days.
    const bool guardar = !v.mesesCompletos && c.opciones.ChkDetalleMensual == 1;
    std::shared_ptr<LeidoDiario> diario;
    if (v.mesesCompletos) diario = std::exchange(c.DetalleDiarioLeido, nullptr);
    const DiasLeidos* salvo = diario ? &diario->dias : nullptr;

    // Read every data row first: one box's lookups start from the vouchers
    // listed, and the settling vouchers decide which payment lines are read.
    // The month's rows are its days before the daily's, the daily's, and the
    // days after: the lines are in date order.
    QList<Fila> filas;
    QList<Comprobante> listados;
    bool leido;  // every statement read: what the month may take from the days
    {
        clsRecordset rs;
        leido = c.Consultar(consultas.lineas(c, desde, hasta, salvo), rs);
        leerFilas(rs, filas, listados);
    }
    if (diario && !diario->filas.isEmpty()) {
        const QDate primerDia = QDate::fromString(diario->dias.desde.trimmed(), QStringLiteral("dd/MM/yyyy"));
        qsizetype antes = 0;
        while (antes < filas.size() && QDate::fromString(filas[antes].fecha.left(10), QStringLiteral("dd/MM/yyyy")) < primerDia)
            ++antes;
        filas = filas.mid(0, antes) + diario->filas + filas.mid(antes);
    }
    if (filas.isEmpty()) {
        if (guardar && leido) {
            c.DetalleDiarioLeido = std::make_shared<LeidoDiario>();
            c.DetalleDiarioLeido->dias = {desde, hasta};
        }
        arc.Linea(" <TD align='right' class=TableRowTotal>*** SIN DATOS ***</TD>");
        for (int i = 0; i < 10; ++i) arc.Linea(" <TD align='right' class=TableRowTotal> </TD>");
        arc.Linea("</TR>");
        arc.Linea(" </table>");
        return;
    }

    // Applications touching the period's vouchers, and those of the vouchers
    // a period credit note was applied to (its settling receipt); the open
    // balances. The month's vouchers the daily detail looked up keep its
    // lookups.
    auto propio = std::make_shared<LeidoDiario>();
    // One box's month may have no voucher left to look up.
    if (!unaCaja(c) || !listados.isEmpty()) {
        const QList<Comprobante>* deLaCaja = unaCaja(c) ? &listados : nullptr;
        leido = consultar(c, consultas.aplicaciones(c, desde, hasta, deLaCaja, salvo),
                          consultas.saldos(c, desde, hasta, deLaCaja, salvo), propio->consultadas) &&
                leido;
    }
    const Consultadas& consultadas = propio->consultadas;
    auto consultadasDe = [&](const Fila& f) -> const Consultadas& {
        return diario && diario->claves.contains(f.k) ? diario->consultadas : consultadas;
    };
    const QList<Comprobante> propios = listados;  // the vouchers this read listed itself
    if (diario) listados = diario->listados + listados;

    // Credit notes pointing at a period voucher (taken off its open balance);
    // the first recorded wins. With the report's own statements the daily
    // detail keeps every note it read (any amount, with its id) and counts
    // those above 0; the month then reads only the notes of its other days
    // and those pointing at its own vouchers, and takes the daily's besides,
    // in recording order. Statements given in place of the report's own
    // read the whole month, as they always did.
    const bool propias = consultas.notas == &SqlNotas;
    const bool deLosDias = propias && diario && diario->notasLeidas;
    QList<NotaLeida> notas;
    if (deLosDias) {
        QList<NotaLeida> otras;
        leido = leerNotas(c, SqlNotasLeidas(c, desde, hasta, v.notaSinImporte, unaCaja(c) ? &propios : nullptr,
                                            &diario->dias),
                          otras) &&
                leido;
        QSet<qint64> vistas;
        for (const NotaLeida& n : std::as_const(diario->notas)) {
            vistas.insert(n.id);
            notas.append(n);
        }
        for (const NotaLeida& n : std::as_const(otras))
            if (!vistas.contains(n.id)) notas.append(n);
        std::stable_sort(notas.begin(), notas.end(), [](const NotaLeida& a, const NotaLeida& b) { return a.id < b.id; });
    } else {
        const bool sinImporte = v.notaSinImporte || (propias && guardar);
        const QList<Comprobante>* suyos = unaCaja(c) ? &listados : nullptr;
        leido = leerNotas(c, propias ? SqlNotasLeidas(c, desde, hasta, sinImporte, suyos, nullptr)
                                     : consultas.notas(c, desde, hasta, sinImporte, suyos),
                          notas) &&
                leido;
    }
    const QHash<QString, double> primeraNota = primeras(notas, v.notaSinImporte);
    if (guardar && leido) {
        propio->dias = {desde, hasta};
        propio->filas = filas;
        propio->listados = listados;
        for (const Fila& f : filas) propio->claves.insert(f.k);
        propio->notasLeidas = consultas.notas == &SqlNotas;
        if (propio->notasLeidas) propio->notas = std::move(notas);
        c.DetalleDiarioLeido = propio;
    }

    // What paid each voucher: a credit note its own refund (its lines on a
    // means of payment, the money going out), a sale every voucher applied to
    // it but a credit note, each for the part of it the application took. A
    // receipt that settles two sales pays each its share; a sale settled by
    // two receipts is paid by both.
    struct Pagador {
        QString k;
        double parte = 1;
    };
    auto esNota = [](const QString& tc) {
        const QString t = tc.trimmed().toUpper();
        return t == QLatin1String("NC") || t == QLatin1String("NCFP");
    };
    QHash<QString, QList<Pagador>> pagadores;
    QHash<QString, QList<const Aplicacion*>> aplicadas;  // by the applying voucher
    QSet<QString> buscados;
    QList<Comprobante> pagados;
    QHash<QString, QList<Pago>> pagos;
    auto buscar = [&](const Cpte& x) {
        const QString k = x.k();
        if (!x.vacio() && !buscados.contains(k)) {
            buscados.insert(k);
            if (diario && diario->pagosLeidos.contains(k)) {
                const auto leidos = diario->pagos.constFind(k);
                if (leidos != diario->pagos.cend()) pagos.insert(k, *leidos);
            } else {
                pagados.append({x.tc, x.sucursal, x.numero, x.letra});
            }
        }
        return k;
    };
    for (const Fila& f : filas) {
        if (pagadores.contains(f.k)) continue;
        const Cpte propio{f.tc, f.id.left(4), f.id.mid(4, 8), f.id.right(1)};
        QList<Pagador>& lista = pagadores[f.k];
        if (esNota(f.tc)) {
            lista.append({buscar(propio), 1});
            continue;
        }
        for (const Aplicacion* a : consultadasDe(f).porOrigen.value(propio.k())) {
            if (esNota(a->aplicado.tc) || a->importe <= 0 || a->aplicado.vacio()) continue;
            // A receipt may settle vouchers of several currencies: its share
            // of each is taken in pesos, here and in all it applied.
            lista.append({buscar(a->aplicado), EnPesos(a->importe, f.cotizacion)});
            aplicadas[a->aplicado.k()] << a;
        }
    }
    // A payer's share: the part applied to the row of all it applied.
    QHash<QString, double> aplicadoTotal;
    if (!aplicadas.isEmpty()) {
        QList<Comprobante> aplicantes;
        QSet<QString> preguntados;
        for (auto it = aplicadas.cbegin(); it != aplicadas.cend(); ++it) {
            if (diario && diario->aplicadoLeido.contains(it.key())) {
                const auto total = diario->aplicadoTotal.constFind(it.key());
                if (total != diario->aplicadoTotal.cend()) aplicadoTotal.insert(it.key(), *total);
                continue;
            }
            const Cpte& x = it.value().first()->aplicado;
            aplicantes.append({x.tc, x.sucursal, x.numero, x.letra});
            preguntados.insert(it.key());
        }
        clsRecordset r;
        if (!aplicantes.isEmpty() && c.Consultar(consultas.aplicado(c, aplicantes), r)) {
            const int tc = columna(r, "TC"), sucursal = columna(r, "SUCURSAL"), numero = columna(r, "NUMERO"),
                      letra = columna(r, "LETRA"), importe = columna(r, "IMPORTE");
            for (; !r.Eof(); r.MoveNext())
                aplicadoTotal[clave({campo(r, tc), campo(r, sucursal), campo(r, numero), campo(r, letra)})] +=
                    monto(r, importe);
            propio->aplicadoLeido = std::move(preguntados);
            propio->aplicadoTotal = aplicadoTotal;
        }
    }
    for (QList<Pagador>& lista : pagadores)
        for (Pagador& p : lista) {
            if (!aplicadas.contains(p.k)) continue;  // a credit note's own refund
            const double total = aplicadoTotal.value(p.k);
            p.parte = total > 0 ? qMin(1.0, p.parte / total) : 1.0;
        }
    if (!pagados.isEmpty()) {
        clsRecordset r;
        // A hand-over mark says who holds a voucher now, not how a sale was
        // paid: the payment lines count whoever holds them.
        const bool leidos = c.Consultar(consultas.pagos(c, pagados, false), r);
        const int tc = columna(r, "TC"), sucursal = columna(r, "SUCURSAL"), numero = columna(r, "NUMERO"),
                  letra = columna(r, "LETRA"), medio = columna(r, "MedioDePago"), descripcion = columna(r, "DescCuenta"),
                  importe = columna(r, "Importe");
        for (; !r.Eof(); r.MoveNext())
            pagos[clave({campo(r, tc), campo(r, sucursal), campo(r, numero), campo(r, letra)})].append(
                {campo(r, medio).trimmed(), campo(r, descripcion), monto(r, importe)});
        if (leidos) {
            for (const Comprobante& x : pagados) propio->pagosLeidos.insert(clave({x.tc, x.sucursal, x.numero, x.letra}));
            propio->pagos = pagos;
        }
    }

    // The cells' openings for each row class, made once: a row alternates
    // between two classes and a voucher's first row has its own.
    struct Celdas {
        QString clase, texto, numero;
    };
    auto celdas = [](const QString& clase) {
        return Celdas{clase, QStringLiteral(" <TD class=") + clase + QStringLiteral(" > "),
                      QStringLiteral(" <TD align='right' class=") + clase + QStringLiteral(" > $ ")};
    };
    const Celdas primera = celdas(QStringLiteral("TableRowCpte"));
    Celdas alternas[2] = {celdas(QStringLiteral("TableRowPar")), celdas(QStringLiteral("TableRowImpar"))};
    auto celdasDe = [&](const QString& clase) -> const Celdas& {
        for (Celdas& x : alternas)
            if (x.clase == clase) return x;
        alternas[1] = celdas(clase);
        return alternas[1];
    };
    const QString debito = QString::fromUtf8("D\u00e9bito");
    auto numeroCelda = [&](const Celdas& x, double importe) {
        arc.Texto(x.numero);
        arc.Texto(ContextoInforme::Importe(importe));
        arc.Linea(u"</TD>");
    };
    auto textoCelda = [&](const QString& apertura, const QString& texto) {
        arc.Texto(apertura);
        arc.TextoHtml(texto);
        arc.Linea(u"</TD>");
    };

    double totalVenta = 0, totalSaldo = 0, totalEf = 0, totalTj = 0, totalDb = 0;
    double ef = 0, tj = 0, db = 0, saldo = 0;
    QString anterior, forma;
    for (const Fila& f : filas) {
        c.Paso(f.tc, u'-', f.id);
        const QString& fila = c.CambiarFila();
        const QString k = f.tc.trimmed() + f.id.trimmed();
        const bool sigue = k.compare(anterior, Qt::CaseInsensitive) == 0;
        if (!sigue) {
            ef = tj = db = 0;
            bool sinPagos = true;
            for (const Pagador& pagador : pagadores.value(f.k)) {
                const auto it = pagos.constFind(pagador.k);
                if (it == pagos.cend()) continue;
                sinPagos = false;
                for (const Pago& p : *it) {
                    const double importe = p.importe * pagador.parte;
                    if (p.medio.compare(QLatin1String("EF"), Qt::CaseInsensitive) == 0) {
                        ef += importe;
                    } else if (p.medio.compare(QLatin1String("TJ"), Qt::CaseInsensitive) == 0) {
                        if (p.descripcion.contains(QLatin1String("Debito"), Qt::CaseInsensitive) ||
                            p.descripcion.contains(debito, Qt::CaseInsensitive))
                            db += importe;
                        else
                            tj += importe;
                    }
                }
            }
            saldo = consultadasDe(f).saldos.value(clave({f.tc, QStringView(f.id).left(4), QStringView(f.id).mid(4, 8),
                                                          QStringView(f.id).right(1), f.cuenta}));
            if (saldo > 0) {
                saldo -= primeraNota.value(f.k);
                if (saldo < 0 && !v.saldoNegativo) saldo = 0;
            }
            if (saldo == 0 && sinPagos) ef = f.valor;
            // The totals add the amounts as their cells show them, so the
            // TOTAL row is what a cashier adding up the column gets.
            totalEf += ContextoInforme::Redondeado(ef);
            totalTj += ContextoInforme::Redondeado(tj);
            totalDb += ContextoInforme::Redondeado(db);
            totalSaldo += ContextoInforme::Redondeado(saldo);
            const int positivos = (ef > 0) + (tj > 0) + (db > 0);
            if (positivos >= 2) forma = QStringLiteral("Varios");
            else if (ef > 0) forma = QStringLiteral("Efectivo");
            else if (tj > 0) forma = QStringLiteral("Tarjeta");
            else if (db > 0) forma = debito;
            else forma = QStringLiteral("Cta Cte");
        }
        const Celdas& x = sigue ? celdasDe(fila) : primera;
        arc.Linea("<TR>");
        textoCelda(x.texto, f.fecha);
        textoCelda(x.texto, f.rubro.trimmed());
        textoCelda(x.texto, f.articulo.trimmed());
        numeroCelda(x, f.valor);
        if (!sigue) {
            for (double importe : {ef, tj, db, saldo}) numeroCelda(x, importe);
            ef = tj = db = saldo = 0;
        } else {
            for (double importe : {ef, tj, db, 0.0}) numeroCelda(x, importe);
        }
        textoCelda(sigue ? x.texto : v.celdaCliente, f.nombre);
        arc.Texto(x.texto);
        arc.Linea(forma + QStringLiteral("</TD>"));
        arc.Texto(x.texto);
        arc.TextoHtml(f.tc);
        arc.Texto(u"-");
        textoCelda(QString(), f.id);
        arc.Linea("</TR>");
        totalVenta += ContextoInforme::Redondeado(f.valor);
        anterior = k;
    }
    const QString total = QStringLiteral(" <TD align='right' class=TableRowTotal> $ ");
    arc.Linea(" <TD align='right' class=TableRowTotal></TD>");
    arc.Linea(" <TD align='right' class=TableRowTotal> </TD>");
    arc.Linea(" <TD align='right' class=TableRowTotal> TOTAL </TD>");
    arc.Linea(total + ContextoInforme::Importe(totalVenta) + QStringLiteral("</TD>"));
    arc.Linea(total + ContextoInforme::Importe(totalEf) + QStringLiteral("</TD>"));
    arc.Linea(total + ContextoInforme::Importe(totalTj) + QStringLiteral(" </TD>"));
    arc.Linea(total + ContextoInforme::Importe(totalDb) + QStringLiteral(" </TD>"));
    arc.Linea(total + ContextoInforme::Importe(totalSaldo) + v.cierreTotalSaldo);
    for (int i = 0; i < 3; ++i) arc.Linea(" <TD align='right' class=TableRowTotal> </TD>");
    arc.Linea("</TR>");
    arc.Linea(" </table>");
}

}  // namespace SeccionDetalleDiario
