#include "SeleccionComprobantesExcluidos.h"

#include "ContextoInforme.h"
#include "EscritorInforme.h"
#include "ModConfiguracion.h"
#include "SeleccionComprobantes.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace SeccionExcluidos {

namespace {

QString texto(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return ContextoInforme::NumeroGeneral(v.toDouble());
    return clsFunciones::NoNulo(v);
}

}  // namespace

void EscribirDetalleComprobantesExcluidos(ContextoInforme& ctx, QString& condicionAdicional) {
    QString desde = ctx.FhRangoDesde;
    const bool saldoDesdeInicio =
        Cfg(QStringLiteral("EFCierreCajaConSaldoanterior")).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    if (saldoDesdeInicio && ctx.CierreCajaRango) desde = QStringLiteral("01/01/1990");

    if (!ctx.TodasCajas) {
        if (!condicionAdicional.isEmpty()) condicionAdicional += QStringLiteral(" AND ");
        condicionAdicional += QStringLiteral(" (MV_ASIENTOS.IDCAJAS=") + ctx.Texto(ctx.Caja) + QStringLiteral(") ");
    }

    const QString id = ctx.cn.Concatenar(
        {QStringLiteral("MV_ASIENTOS.SUCURSAL"), QStringLiteral("MV_ASIENTOS.NUMERO"), QStringLiteral("MV_ASIENTOS.LETRA")});
    QString sql =
        QStringLiteral(" SELECT * FROM ( SELECT MV_ASIENTOS.OrdenDeCompra AS ordendecompra, MV_ASIENTOS.SECUENCIA AS secuencia, "
                       "MV_ASIENTOS.IDCAJAS AS idcajas, MV_ASIENTOS.[DEBE-HABER] AS DH, MV_ASIENTOS.FECHA AS FECHA, "
                       "MV_ASIENTOS.TC AS TC, ") +
        id +
        QStringLiteral(" AS IDCOMPROBANTE, MV_ASIENTOS.UNEGOCIO AS UNEGOCIO, MV_ASIENTOS.IdVendedor AS IdVendedor, "
                       "MV_ASIENTOS.USUARIO_LOGEADO AS Usuario, MV_ASIENTOS.CUENTA AS CUENTA, MA_CUENTAS.DESCRIPCION AS NOMBRE, "
                       "MV_ASIENTOS.IMPORTE AS IMPORTE, V_MV_Cpte.ANULADA AS ANULADA, "
                       "V_MV_Cpte.FechaHora_Grabacion AS fechahora_grabacion"
                       " FROM MV_ASIENTOS INNER JOIN MA_CUENTAS ON MV_ASIENTOS.CUENTA = MA_CUENTAS.CODIGO"
                       " LEFT OUTER JOIN V_MV_Cpte ON MV_ASIENTOS.TC = V_MV_Cpte.TC AND MV_ASIENTOS.SUCURSAL = "
                       "V_MV_Cpte.SUCURSAL AND MV_ASIENTOS.NUMERO = V_MV_Cpte.NUMERO AND MV_ASIENTOS.LETRA = V_MV_Cpte.LETRA"
                       " AND MV_ASIENTOS.CUENTA = V_MV_Cpte.CUENTA"
                       "  WHERE (MV_ASIENTOS.FECHA >= ") +
        ctx.Fecha(desde) + QStringLiteral(" AND MV_ASIENTOS.FECHA <= ") + ctx.Fecha(ctx.FhRangoHasta) +
        QStringLiteral(") AND ( MV_ASIENTOS.TC = 'CBCT' OR MV_ASIENTOS.TC = 'CB' OR  MV_ASIENTOS.TC = 'CBFP')"
                       "  AND (MV_ASIENTOS.SECUENCIA = 1)  ");
    if (!condicionAdicional.trimmed().isEmpty()) sql += QStringLiteral(" AND ") + condicionAdicional;
    sql += QStringLiteral(" ) AS A ORDER BY fechahora_grabacion, tc, idcomprobante, secuencia");

    clsRecordset rs;
    if (!ctx.Consultar(sql, rs) || rs.Eof()) return;

    EscritorInforme& arc = ctx.NumeroArc;
    for (const char* linea : {" <table Border=0 CellPadding=3  WIDTH=100%>",
                              " <th colspan=10 class=TableTitulo>Comprobantes excluidos</th>", " <tr>",
                              " <td class=TableCaption > Fecha </td>", " <td class=TableCaption> Tc </td>",
                              " <td class=TableCaption> Numero </td>", " <td class=TableCaption> Cuenta </td>",
                              " <td class=TableCaption> Nombre </td>", " <td class=TableCaption> Importe </td>",
                              " <td class=TableCaption> Caja </td>", " <td class=TableCaption> Estado </td>", " </tr>",
                              "<TR>"})
        arc.Linea(linea);

    // Columns are found once, not by name on every row.
    const auto columna = [&](const char* nombre) { return rs.IndiceCampo(QString::fromLatin1(nombre)); };
    const int cTc = columna("TC"), cId = columna("IDCOMPROBANTE"), cRendido = columna("ordendecompra"),
              cFecha = columna("FECHA"), cCuenta = columna("CUENTA"), cNombre = columna("NOMBRE"),
              cImporte = columna("IMPORTE"), cCaja = columna("idcajas");
    const QString rendidoTexto = QStringLiteral("RENDIDO"), excluidoTexto = QStringLiteral("EXCLUIDO");
    const QSet<QString> excluidas = ctx.seleccion.ClavesExcluidas();
    bool primera = true;
    ctx.TituloPaso = QStringLiteral("Comprobantes excluidos");
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tc = clsFunciones::NoNulo(rs.Valor(cTc));
        const QString idCpte = clsFunciones::NoNulo(rs.Valor(cId));
        const bool rendido = !clsFunciones::NoNulo(rs.Valor(cRendido)).trimmed().isEmpty();
        // The lists hold trimmed types; the database pads them.
        if (rendido || !SeleccionComprobantes::Seleccionado(excluidas, tc.trimmed(), idCpte.trimmed())) {
            QString clase = ctx.CambiarFila();
            if (rendido) clase = ctx.RowActual = QStringLiteral("TableRow2");
            if (!primera) arc.Linea("<TR>");
            primera = false;
            const QString celdas[] = {ContextoInforme::TextoFecha(rs.Valor(cFecha)),
                                      tc,
                                      idCpte,
                                      clsFunciones::NoNulo(rs.Valor(cCuenta)),
                                      clsFunciones::NoNulo(rs.Valor(cNombre)),
                                      texto(rs.Valor(cImporte)),
                                      clsFunciones::NoNulo(rs.Valor(cCaja)).trimmed(),
                                      rendido ? rendidoTexto : excluidoTexto};
            for (const QString& v : celdas) {
                arc.Texto(u" <TD class=");
                arc.Texto(clase);
                arc.Texto(u" > ");
                arc.TextoHtml(v);
                arc.Linea(u"</TD>");
            }
            arc.Linea("</TR>");
        }
        ctx.Paso();
    }
    arc.Linea(" </table>");
}

void Escribir(ContextoInforme& ctx) {
    QString condicion;
    EscribirDetalleComprobantesExcluidos(ctx, condicion);
}

}  // namespace SeccionExcluidos
