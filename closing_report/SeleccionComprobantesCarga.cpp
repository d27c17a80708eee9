#include <QSet>
#include <QStringList>

#include "ContextoInforme.h"
#include "SeleccionComprobantes.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

QString texto(const clsConexionBD& cn, const QString& valor) { return cn.FormatoSQL(valor, QStringLiteral("'")); }

// A field as the list shows it: dates as dd/mm/yyyy, numbers in general
// form, null as the empty text.
QString mostrar(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong: return ContextoInforme::NumeroGeneral(v.toDouble());
        default: break;
    }
    return ContextoInforme::TextoFecha(v);
}

QString campo(clsRecordset& rs, const char* nombre) { return clsFunciones::NoNulo(rs.Campo(QString::fromLatin1(nombre))); }

QString clavePorPartes(const QString& tc, const QString& id) {
    return (tc.trimmed() + QLatin1Char('-') + id.trimmed()).toUpper();
}

// The period's collection lines: the first line of every receipt and the
// debit lines after it (cheques and the like, dated by their due date).
QString sqlPeriodo(const clsConexionBD& cn, const SeleccionComprobantes::Carga& c) {
    const QString id = cn.Concatenar({QStringLiteral("a.SUCURSAL"), QStringLiteral("a.NUMERO"), QStringLiteral("a.LETRA")});
    const QString nroBancario = QStringLiteral("CASE WHEN a.NroComprobanteBancario <> '' THEN ") +
                                cn.Concatenar({QStringLiteral("'Nro.: '"), QStringLiteral("a.NroComprobanteBancario")}) +
                                QStringLiteral(" ELSE '' END");
    const QString desde =
        QStringLiteral(" FROM MV_ASIENTOS a INNER JOIN MA_CUENTAS m ON a.CUENTA = m.CODIGO"
                       " LEFT OUTER JOIN V_MV_Cpte c ON a.TC = c.TC AND a.SUCURSAL = c.SUCURSAL AND a.NUMERO = c.NUMERO"
                       " AND a.LETRA = c.LETRA AND a.CUENTA = c.CUENTA");
    QString comun = QStringLiteral(" WHERE (a.FECHA >= ") + cn.LiteralFecha(c.rangoDesde) + QStringLiteral(" AND a.FECHA <= ") +
                    cn.LiteralFecha(c.rangoHasta) +
                    QStringLiteral(") AND (a.TC = 'CBCT' OR a.TC = 'CB' OR a.TC = 'CBFP' OR a.TC = 'CJA') ");
    QString resto;
    if (!c.todasCajas) resto += QStringLiteral(" AND (a.IDCAJAS = ") + texto(cn, c.caja) + QStringLiteral(") ");
    if (!c.buscar.isEmpty()) {
        const QString patron = texto(cn, QLatin1Char('%') + c.buscar + QLatin1Char('%'));
        resto += QStringLiteral(" AND (m.DESCRIPCION LIKE ") + patron + QStringLiteral(" OR ") + id +
                 QStringLiteral(" LIKE ") + patron + QStringLiteral(") ");
    }
    const auto parte = [&](const QString& fecha, const QString& vendedor, const QString& usuario, const QString& cond) {
        return QStringLiteral(" SELECT a.OrdenDeCompra AS ordendecompra, a.SECUENCIA AS secuencia, a.[DEBE-HABER] AS DH, ") +
               fecha + QStringLiteral(" AS FECHA, a.TC AS TC, ") + id +
               QStringLiteral(" AS IDCOMPROBANTE, a.IdCajas AS IdCajas, a.UNEGOCIO AS UNEGOCIO, ") + vendedor +
               QStringLiteral(" AS IdVendedor, ") + usuario +
               QStringLiteral(" AS Usuario, a.CUENTA AS CUENTA, m.DESCRIPCION AS NOMBRE, a.IMPORTE AS IMPORTE, "
                              "c.ANULADA AS ANULADA, c.FechaHora_Grabacion AS fechahora_grabacion") +
               desde + comun + cond + resto;
    };
    return QStringLiteral(" SELECT * FROM (") +
           parte(QStringLiteral("a.FECHA"), QStringLiteral("a.IdVendedor"), QStringLiteral("a.USUARIO_LOGEADO"),
                 QStringLiteral("  AND (a.SECUENCIA = 1) ")) +
           QStringLiteral(" Union") +
           parte(QStringLiteral("a.VENCIMIENTO"), nroBancario, QStringLiteral("''"),
                 QStringLiteral("  AND (a.SECUENCIA <> 1 and a.[DEBE-HABER] = 'D') ")) +
           QStringLiteral(" ) AS A ORDER BY fechahora_grabacion, tc, idcomprobante, secuencia");
}

// The CJA vouchers whose lines lie in more than one box (transfers between
// boxes), all in one grouped query instead of one look-up per row.
QString sqlTransferencias(const clsConexionBD& cn, const SeleccionComprobantes::Carga& c) {
    return QStringLiteral("SELECT TC, ") +
           cn.Concatenar({QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"), QStringLiteral("LETRA")}) +
           QStringLiteral(" AS IDCOMPROBANTE FROM MV_ASIENTOS WHERE TC = 'CJA' AND FECHA <= ") +
           cn.LiteralFecha(c.rangoHasta) +
           QStringLiteral(" GROUP BY TC, SUCURSAL, NUMERO, LETRA HAVING COUNT(DISTINCT COALESCE(IDCAJAS, '')) > 1");
}

// The open collection vouchers before the date of every account with a
// previous balance (accounts of retentions left out), in one query.
QString sqlSaldoAnterior(const clsConexionBD& cn, const SeleccionComprobantes::Carga& c) {
    const QString fecha = cn.LiteralFecha(c.fecha);
    const QString caja = texto(cn, c.caja);
    QString cuentas = QStringLiteral("SELECT a.CUENTA FROM VT_CONSOLIDADO_CAJA a LEFT JOIN MA_CUENTAS b ON a.CUENTA = b.CODIGO"
                                     " WHERE a.fecha < ") +
                      fecha;
    if (!c.todasCajas) cuentas += QStringLiteral(" AND a.IdCajas = ") + caja;
    cuentas += QStringLiteral(" AND (b.MedioDePago <> 'RG' AND b.MedioDePago <> 'RO' AND b.MedioDePago <> 'RB' AND "
                              "b.MedioDePago <> 'RI')");
    QString sql = QStringLiteral(
                      "SELECT * FROM ( SELECT v.DETALLE AS DETALLE, v.TC AS TC, v.NroComprobante AS NroComprobante, "
                      "v.IdCajas AS IdCajas, v.FECHA AS FECHA, v.CUENTA AS CUENTA, m.DESCRIPCION AS DESCRIPCION, "
                      "SUM(CASE WHEN v.[DEBE-HABER] = 'D' THEN v.IMPORTE ELSE 0 END) AS INGRESOS, "
                      "SUM(CASE WHEN v.[DEBE-HABER] = 'H' THEN v.IMPORTE ELSE 0 END) AS EGRESOS, "
                      "SUM(CASE WHEN v.[DEBE-HABER] = 'D' THEN v.IMPORTE ELSE -v.IMPORTE END) AS SALDO, "
                      "v.MONEDA AS MONEDA, v.COTIZACION AS Cotizacion "
                      "FROM V_COBRANZASPORUSUARIO v INNER JOIN MA_CUENTAS m ON v.CUENTA = m.CODIGO WHERE v.FECHA < ") +
                  fecha + QStringLiteral(" AND (v.TC = 'CB' OR v.TC = 'CBCT' OR v.TC = 'CBFP' OR v.TC = 'CJA')");
    if (!c.todasCajas) sql += QStringLiteral(" AND v.IdCajas = ") + caja;
    if (!c.incluirRendidos) sql += QStringLiteral("  and (v.cpteRendido is null or v.cpteRendido = '') ");
    sql += QStringLiteral(" AND v.CUENTA IN (") + cuentas +
           QStringLiteral(") GROUP BY v.TC, v.NroComprobante, v.IdCajas, v.FECHA, v.CUENTA, m.DESCRIPCION, v.DETALLE, "
                          "v.MONEDA, v.COTIZACION ) AS A WHERE SALDO <> 0 ");
    if (!c.buscar.isEmpty()) {
        const QString patron = texto(cn, QLatin1Char('%') + c.buscar + QLatin1Char('%'));
        sql += QStringLiteral(" AND (NroComprobante LIKE ") + patron + QStringLiteral(" OR DESCRIPCION LIKE ") + patron +
               QStringLiteral(") ");
    }
    return sql + QStringLiteral(" ORDER BY CUENTA, TC, NroComprobante");
}

}  // namespace

bool SeleccionComprobantes::CargaComprobantesASeleccionar(const clsConexionBD& cn, const Carga& carga,
                                                         const Consulta& consulta) {
    Candidatos.clear();
    ComprobantesIncluidos.clear();

    QSet<QString> transferencias;
    {
        clsRecordset rs;
        if (!consulta(sqlTransferencias(cn, carga), rs)) return false;
        for (; !rs.Eof(); rs.MoveNext()) transferencias.insert(clavePorPartes(campo(rs, "TC"), campo(rs, "IDCOMPROBANTE")));
    }
    const QSet<QString> excluidas = ClavesExcluidas();
    // A voucher is one row and one key, whichever of its lines list it (a
    // receipt of the period whose other line is an open balance too).
    QSet<QString> listadas;
    const auto esCja = [](const QString& tc) { return tc.trimmed().compare(QLatin1String("CJA"), Qt::CaseInsensitive) == 0; };
    // A row of the record set as a candidate (its id, name and amount
    // columns given); a CJA voucher across boxes is left out.
    const auto agregar = [&](clsRecordset& rs, const char* columnaId, const char* columnaNombre, const char* columnaImporte,
                             const QString& detalle, const QString& sufijoControl) {
        Candidato f;
        f.tc = campo(rs, "TC");
        f.idComprobante = campo(rs, columnaId);
        const QString clave = clavePorPartes(f.tc, f.idComprobante);
        if (esCja(f.tc) && transferencias.contains(clave)) return;
        if (listadas.contains(clave)) return;
        listadas.insert(clave);
        f.caja = campo(rs, "IdCajas");
        f.fecha = mostrar(rs.Campo(QStringLiteral("FECHA")));
        f.cuenta = campo(rs, "CUENTA");
        f.nombre = campo(rs, columnaNombre);
        f.importe = mostrar(rs.Campo(QString::fromLatin1(columnaImporte)));
        f.detalle = detalle;
        f.claveControl = f.tc + QLatin1Char('-') + f.idComprobante + QLatin1Char('-') + sufijoControl;
        // Unticked before: stays unticked (keys compare trimmed, as the lists hold them).
        f.marcado = Seleccionado(excluidas, f.tc.trimmed(), f.idComprobante.trimmed());
        if (f.marcado) AgregarClave(ComprobantesIncluidos, f.Clave());
        Candidatos << f;
    };

    {
        clsRecordset rs;
        if (!consulta(sqlPeriodo(cn, carga), rs)) return false;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Only lines not handed over yet: receipts' credit lines, CJA vouchers' debit lines.
            const QString dh = campo(rs, "DH").trimmed().toUpper();
            if (!campo(rs, "ordendecompra").trimmed().isEmpty()) continue;
            if (!(dh == QLatin1String("H") || (dh == QLatin1String("D") && esCja(campo(rs, "TC"))))) continue;
            agregar(rs, "IDCOMPROBANTE", "NOMBRE", "IMPORTE", QStringLiteral("CPTE. PERIODO"), campo(rs, "secuencia"));
        }
    }
    {
        clsRecordset rs;
        if (!consulta(sqlSaldoAnterior(cn, carga), rs)) return false;
        for (; !rs.Eof(); rs.MoveNext())
            agregar(rs, "NroComprobante", "DETALLE", "SALDO", QStringLiteral("SALDO ANTERIOR"),
                    campo(rs, "CUENTA") + campo(rs, "SALDO"));
    }
    return true;
}

std::optional<QSet<QString>> SeleccionComprobantes::Buscar(const clsConexionBD& cn, const Carga& carga,
                                                           const Consulta& consulta) const {
    SeleccionComprobantes hallados;
    hallados.ComprobantesExcluidos = ComprobantesExcluidos;
    if (!hallados.CargaComprobantesASeleccionar(cn, carga, consulta)) return std::nullopt;
    QSet<QString> claves;
    for (const Candidato& c : std::as_const(hallados.Candidatos)) claves.insert(c.claveControl);
    return claves;
}
