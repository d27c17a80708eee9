#include "SeccionesMovimientos.h"

#include "ContextoInforme.h"
#include "CuadreEfectivo.h"
#include "EscritorInforme.h"
#include "ImprimeCierre.h"
#include "ModFormato.h"
#include "SeleccionComprobantes.h"
#include "clsConexionBD.h"
#include "clsRecordset.h"

namespace SeccionesMovimientos {

namespace {

QString periodo(const ContextoInforme& c, const QString& columna) {
    return QStringLiteral(" (") + columna + QStringLiteral(" >= ") + c.Fecha(c.FhDesde) + QStringLiteral(" AND ") +
           columna + QStringLiteral(" <= ") + c.Fecha(c.FhHasta) + QStringLiteral(") ");
}

// Lines not handed over, and those the page's own closings handed over:
// a box's own hand-over does not take its sales off its page.
QString rendidos(const ContextoInforme& c, const QString& prefijo) {
    return CuadreEfectivo::CondicionRendidos(c.cn, c.IncluirRendidos, c.FechaReporte, c.CierresPropios,
                                             prefijo + QStringLiteral("ordendecompra"));
}

QString parteCaja(const ContextoInforme& c) {
    return c.CondicionCaja.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + c.CondicionCaja;
}

// One query drawn by the table step under its title.
void tabla(ContextoInforme& c, const QString& sql, const QString& titulo) {
    clsRecordset rs;
    c.Consultar(sql, rs);
    c.TituloSeccion(titulo);
    c.EscribirTabla(rs);
}

// The credit side of the transfers: the means-of-payment lines of the
// period on the credit side, grouped per voucher, box and account. The box
// is a column of the groups, so the report's box is chosen before they are
// made: the engine cannot move a condition into a grouped read.
QString ladoSalida(const ContextoInforme& c) {
    return QStringLiteral("(SELECT s.TC, s.SUCURSAL, s.NUMERO, s.LETRA, s.IdCajas, s.CUENTA, s.FECHA, s.[DEBE-HABER], "
                          "s.MONEDA, s.COTIZACION, SUM(s.IMPORTE) AS Importe FROM dbo.MV_ASIENTOS s "
                          "INNER JOIN dbo.MA_CUENTAS m ON m.CODIGO = s.CUENTA WHERE s.[DEBE-HABER] = 'H' AND "
                          "m.MedioDePago <> '' AND") +
           (c.TodasCajas ? QString() : QStringLiteral(" s.IdCajas = ") + c.Texto(c.Caja) + QStringLiteral(" AND")) +
           periodo(c, QStringLiteral("s.FECHA")) +
           QStringLiteral("GROUP BY s.TC, s.SUCURSAL, s.NUMERO, s.LETRA, s.IdCajas, s.CUENTA, s.FECHA, s.[DEBE-HABER], "
                          "s.MONEDA, s.COTIZACION)");
}

}  // namespace

QString SqlTarjetas(const ContextoInforme& c) {
    return QStringLiteral("SELECT  ") +
           c.cn.Concatenar({QStringLiteral("a.CUENTA"), QStringLiteral("' '"), QStringLiteral("b.DESCRIPCION")}) +
           QStringLiteral(" AS TARJETA, sum(a.IMPORTE) as Importe, a.idcajas ") +
           QStringLiteral(" FROM dbo.MV_ASIENTOS a INNER JOIN dbo.MA_CUENTAS b ON a.CUENTA = b.CODIGO ") +
           QStringLiteral(" WHERE (b.MedioDePago = N'TJ')  AND (a.TC = 'CB' OR a.TC = 'CBCT' OR a.TC = 'CBFP')  AND") +
           periodo(c, QStringLiteral("a.FECHA")) +
           (c.TodasCajas ? QString() : QStringLiteral("and a.idcajas = ") + c.Texto(c.Caja) + QLatin1Char(' ')) +
           // The receipts the page is over, as the consolidated balance counts
           // them: what the report's own closing handed over is still its own.
           CuadreEfectivo::CondicionRendidos(c.cn, c.IncluirRendidos, c.FechaReporte, c.CierresPropios,
                                             QStringLiteral("a.ordendecompra")) +
           c.seleccion.ArmaWhereCptesExcluidos(
               QStringLiteral("a.TC"),
               c.cn.Concatenar({QStringLiteral("a.SUCURSAL"), QStringLiteral("a.NUMERO"), QStringLiteral("a.LETRA")}), c.cn) +
           QStringLiteral(" GROUP BY A.CUENTA, B.DESCRIPCION, a.idcajas ORDER BY A.CUENTA  ");
}

QString SqlAcumuladoVentas(const ContextoInforme& c) {
    const QString condicion = periodo(c, QStringLiteral("FECHA")) + parteCaja(c) + rendidos(c, QString());
    return QStringLiteral("SELECT * FROM (") + CierreAperturaCaja::SqlTotalesVentas(condicion, condicion) +
           QStringLiteral(" ) AS A ORDER BY NOMBRE ");
}

QString SqlTransferencias(const ContextoInforme& c) {
    // Only matched pairs are listed, so the debit side is joined to each
    // credit group of the period through the voucher's key (its own index;
    // a voucher's lines share its date; the account is compared as the
    // database compares it, through an expression, so the account's index,
    // which spans every date, is not taken) and summed per box there: the rows
    // of an outer join of the two grouped sides kept to its matched pairs,
    // without grouping every debit line of the period.
    return QStringLiteral("SELECT     A.FECHA, A.CUENTA, dbo.MA_CUENTAS.DESCRIPCION, A.Importe AS Egreso, SUM(B.IMPORTE) "
                          "AS Ingreso, A.IdCajas AS Origen, B.IdCajas AS Destino, A.MONEDA,") +
           QStringLiteral("                   a.Cotizacion , a.TC, a.Sucursal, a.Numero, a.Letra") +
           QStringLiteral(" FROM ") + ladoSalida(c) +
           QStringLiteral(" AS A INNER JOIN dbo.MV_ASIENTOS B ON B.TC = A.TC AND B.SUCURSAL = A.SUCURSAL AND B.NUMERO = "
                          "A.NUMERO AND B.LETRA = A.LETRA AND UPPER(RTRIM(B.CUENTA)) = "
                          "UPPER(RTRIM(A.CUENTA)) AND "
                          "B.[DEBE-HABER] = 'D' AND B.IdCajas <> A.IdCajas AND B.MONEDA = A.MONEDA AND B.COTIZACION = "
                          "A.COTIZACION ") +
           QStringLiteral("INNER JOIN dbo.MA_CUENTAS ON dbo.MA_CUENTAS.CODIGO = A.CUENTA "
                          "WHERE (NOT (dbo.MA_CUENTAS.MedioDePago IS NULL)) AND (dbo.MA_CUENTAS.MedioDePago <> '') AND") +
           periodo(c, QStringLiteral("A.FECHA")) +
           (c.TodasCajas ? QString() : QStringLiteral("AND A.IDCAJAS = ") + c.Texto(c.Caja)) +
           QStringLiteral(" GROUP BY A.FECHA, A.CUENTA, dbo.MA_CUENTAS.DESCRIPCION, A.Importe, A.IdCajas, B.IdCajas, "
                          "B.FECHA, A.MONEDA, a.Cotizacion, a.TC, a.Sucursal, a.Numero, a.Letra");
}

QString SqlMovimientosEfectivo(const ContextoInforme& c, bool ingresos) {
    return QStringLiteral("SELECT CUENTA,MA_CUENTAS.DESCRIPCION,DETALLE,MV_ASIENTOS.FechaHora_Grabacion as FECHA,TC,") +
           c.cn.Concatenar({QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"), QStringLiteral("LETRA")}) +
           QStringLiteral(" AS IDCOMPROBANTE,IMPORTE,USUARIO_LOGEADO  FROM MV_ASIENTOS INNER JOIN MA_CUENTAS ON "
                          "MV_ASIENTOS.CUENTA = MA_CUENTAS.CODIGO where CUENTA = ") +
           c.Texto(c.CuentaEfectivo) + QStringLiteral(" AND [DEBE-HABER] = ") +
           (ingresos ? QStringLiteral("'D'") : QStringLiteral("'H'")) + QStringLiteral(" and") +
           periodo(c, QStringLiteral("fecha")) +
           QStringLiteral("and not tc in('CB  ','CBCT','CBFP','TK ','TKFC','FC  ','FP  ')") +
           (ingresos ? QString()
                     : QStringLiteral(" AND ISNULL(Cpte_Origen,'')<>'TRANSF:'") +
                           // A transfer to another box has its own section and is
                           // no expense of the box: "Total Egresos" leaves it out.
                           // The other side is found by the voucher's key; the
                           // account is compared as the database compares it,
                           // through an expression, so its index (every cash
                           // line of every date) is not taken.
                           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM MV_ASIENTOS b WHERE b.TC = MV_ASIENTOS.TC AND "
                                          "b.SUCURSAL = MV_ASIENTOS.SUCURSAL AND b.NUMERO = MV_ASIENTOS.NUMERO AND "
                                          "b.LETRA = MV_ASIENTOS.LETRA AND UPPER(RTRIM(b.CUENTA)) = UPPER(RTRIM(MV_ASIENTOS.CUENTA)) AND "
                                          "b.[DEBE-HABER] = 'D' AND b.IdCajas <> MV_ASIENTOS.IdCajas)")) +
           // With every box reported the box is blank and no line has it:
           // the lines of every box are listed instead.
           (c.TodasCajas || c.Caja.trimmed().isEmpty() ? QString() : QStringLiteral(" AND IDCAJAS=") + c.Texto(c.Caja));
}

QString SqlCancelados(const ContextoInforme& c) {
    const QDate desde = QDate::fromString(c.FhDesde.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate hasta = QDate::fromString(c.FhHasta.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The period bounds the rows before they are grouped: the same rows as
    // the grouped rows' test, without grouping every action ever recorded.
    // Each column is named, so the captions read the same on every engine.
    return QStringLiteral("SELECT     dbo.V_MV_CpteAcciones.TC AS TC, dbo.V_MV_CpteAcciones.IDCOMPROBANTE AS IDCOMPROBANTE, "
                          "dbo.V_MV_CpteAcciones.FECHAHORA AS FECHAHORA, dbo.V_MV_CpteAcciones.USUARIO AS USUARIO,") +
           QStringLiteral(" dbo.V_MV_CpteAcciones.Pc AS Pc,  dbo.V_MV_CpteAcciones.SYSTEMUSER AS DETALLE ") +
           QStringLiteral(" FROM dbo.V_MV_CpteAcciones ") +
           QStringLiteral(" WHERE (dbo.V_MV_CpteAcciones.TIPO_ACCION = N'IN') ") +
           QStringLiteral(" AND (dbo.V_MV_CpteAcciones.FECHAHORA >=") + c.cn.LiteralFecha(QDateTime(desde, QTime(0, 0, 1))) +
           QStringLiteral(" AND dbo.V_MV_CpteAcciones.FECHAHORA<=") + c.cn.LiteralFecha(QDateTime(hasta, QTime(23, 59, 59))) +
           QStringLiteral(") ") +
           QStringLiteral(" GROUP BY dbo.V_MV_CpteAcciones.TC, dbo.V_MV_CpteAcciones.IDCOMPROBANTE, "
                          "dbo.V_MV_CpteAcciones.FECHAHORA, dbo.V_MV_CpteAcciones.USUARIO,") +
           QStringLiteral(" dbo.V_MV_CpteAcciones.Pc ,  dbo.V_MV_CpteAcciones.SYSTEMUSER");
}

void SaldoTarjetas(ContextoInforme& c) {
    c.AnchoTabla = 50;
    tabla(c, SqlTarjetas(c), QStringLiteral("Resumen de cobranzas con Tarjetas"));
}

void AcumuladoVentas(ContextoInforme& c) {
    clsRecordset rs;
    c.Consultar(SqlAcumuladoVentas(c), rs);
    c.AnchoTabla = 70;
    c.TituloSeccion(QStringLiteral("Total Venta por Comprobante"));
    c.EscribirTabla(rs);
}

void Transferencias(ContextoInforme& c) {
    tabla(c, SqlTransferencias(c), QStringLiteral("Detalle de Transferencias Realizadas"));
}

void Egresos(ContextoInforme& c) {
    tabla(c, SqlMovimientosEfectivo(c, false), QStringLiteral("Detalle de Egresos de Caja: Cuenta ") + Html(c.CuentaEfectivo));
}

void Ingresos(ContextoInforme& c) {
    tabla(c, SqlMovimientosEfectivo(c, true), QStringLiteral("Detalle de Ingresos de Caja, Cuenta ") + Html(c.CuentaEfectivo));
}

void Cancelados(ContextoInforme& c) {
    clsRecordset rs;
    c.Consultar(SqlCancelados(c), rs);
    c.NumeroArc.Linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=") + QString::number(c.AnchoTabla) +
                      QStringLiteral("%><TR CLASS=TableTituloPrincipal><td ALIGN=center >Detalle de Comprobantes "
                                     "Cancelados</td><TD ALIGN=center ></td></TR></TABLE>"));
    c.EscribirTabla(rs);
}

}  // namespace SeccionesMovimientos
