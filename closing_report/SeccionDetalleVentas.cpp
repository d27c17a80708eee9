#include "SeccionDetalleVentas.h"

#include <QHash>

#include "ContextoInforme.h"
#include "EnlacesInforme.h"
#include "EscritorInforme.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace SeccionDetalleVentas {

namespace {

// The cells show trimmed codes and the tables store them right-aligned
// ("   1"): a code is looked up without its blanks on either side, so the
// unit a voucher names is found.
QString normal(const QString& s) { return s.trimmed().toUpper(); }

// Code -> name of a small table, read once; the first row of a code (the
// lowest id) wins, as a lookup would answer.
QHash<QString, QString> nombres(ContextoInforme& c, const QString& sql) {
    QHash<QString, QString> r;
    clsRecordset rs;
    if (!c.Consultar(sql, rs)) return r;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString k = normal(clsFunciones::NoNulo(rs.Campo(0)));
        if (!r.contains(k)) r.insert(k, clsFunciones::NoNulo(rs.Campo(1)));
    }
    return r;
}

double redondeado(double v) {
    return clsFunciones::TextoAMoneda(FmtMoneda(QString::number(v, 'f', 4), -1, false, nullptr));
}

}  // namespace

QString Sql(const ContextoInforme& c) {
    return QStringLiteral(" SELECT     dbo.MV_ASIENTOS.[DEBE-HABER] AS DH, dbo.MV_ASIENTOS.FECHA, dbo.MV_ASIENTOS.TC, ") +
           c.cn.Concatenar({QStringLiteral("dbo.MV_ASIENTOS.SUCURSAL"), QStringLiteral("dbo.MV_ASIENTOS.NUMERO"),
                            QStringLiteral("dbo.MV_ASIENTOS.LETRA")}) +
           QStringLiteral(" AS IDCOMPROBANTE, ") +
           QStringLiteral(" dbo.MV_ASIENTOS.UNEGOCIO, dbo.MV_ASIENTOS.IdVendedor, dbo.MV_ASIENTOS.USUARIO_LOGEADO AS "
                          "Usuario, dbo.MV_ASIENTOS.CUENTA, ") +
           QStringLiteral(" dbo.MA_CUENTAS.DESCRIPCION AS NOMBRE, dbo.MV_ASIENTOS.IMPORTE, dbo.V_MV_Cpte.ANULADA, "
                          "v_mv_cpte.FechaHora_grabacion ") +
           QStringLiteral(" FROM         dbo.MV_ASIENTOS INNER JOIN ") +
           QStringLiteral(" dbo.MA_CUENTAS ON dbo.MV_ASIENTOS.CUENTA = dbo.MA_CUENTAS.CODIGO LEFT OUTER JOIN ") +
           QStringLiteral(" dbo.V_MV_Cpte ON dbo.MV_ASIENTOS.TC = dbo.V_MV_Cpte.TC AND dbo.MV_ASIENTOS.SUCURSAL = "
                          "dbo.V_MV_Cpte.SUCURSAL AND ") +
           QStringLiteral(" dbo.MV_ASIENTOS.NUMERO = dbo.V_MV_Cpte.NUMERO AND dbo.MV_ASIENTOS.LETRA = dbo.V_MV_Cpte.LETRA "
                          "AND ") +
           QStringLiteral(" dbo.MV_ASIENTOS.Cuenta = dbo.V_MV_Cpte.Cuenta ") +
           QStringLiteral(" WHERE     (dbo.MV_ASIENTOS.FECHA >= ") + c.Fecha(c.FhDesde) +
           QStringLiteral(" AND dbo.MV_ASIENTOS.FECHA <= ") + c.Fecha(c.FhHasta) +
           QStringLiteral(") AND (dbo.MV_ASIENTOS.TC = 'TK' OR dbo.MV_ASIENTOS.TC = 'TKFC' OR ") +
           QStringLiteral(" dbo.MV_ASIENTOS.TC = 'FP' OR dbo.MV_ASIENTOS.TC = 'FC' OR dbo.MV_ASIENTOS.TC = 'CBCT' OR "
                          "dbo.MV_ASIENTOS.TC = 'CB' OR ") +
           QStringLiteral(" dbo.MV_ASIENTOS.TC = 'CBFP' or dbo.MV_ASIENTOS.TC = 'NC' or dbo.MV_ASIENTOS.TC = 'NCFP') AND "
                          "(dbo.MV_ASIENTOS.SECUENCIA = 1) ") +
           (c.CondicionCaja.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + c.CondicionCaja) +
           (c.IncluirRendidos ? QString() : QStringLiteral("  and (ordendecompra is null or ordendecompra = '') ")) +
           // Vouchers recorded in the same second (a sale and the receipt that
           // paid it at the counter) keep the order they were recorded in,
           // whichever index the engine reads the box's lines by.
           QStringLiteral(" order by v_mv_cpte.FechaHora_grabacion, dbo.MV_ASIENTOS.IdCajas, dbo.MV_ASIENTOS.FECHA, dbo.MV_ASIENTOS.ID ");
}

void Escribir(ContextoInforme& c) {
    EscritorInforme& arc = c.NumeroArc;
    double dif = 0, debitos = 0, creditos = 0;
    c.CambiarFila();
    // The head names this table's own last four columns.
    for (const char* l : {" <table Border=0 CellPadding=3  WIDTH=100%>",
                          " <th colspan=10 class=TableTitulo>Detalle de Comprobantes</th>", " <tr>",
                          " <td class=TableCaption > Fecha </td>", " <td class=TableCaption> Tc </td>",
                          " <td class=TableCaption> Numero </td>", " <td class=TableCaption> Cuenta </td>",
                          " <td class=TableCaption> Nombre </td>", " <td class=TableCaption> Importe </td>",
                          " <td class=TableCaption> Vendedor </td>", " <td class=TableCaption> U.Negocio </td>",
                          " <td class=TableCaption> Usuario </td>", " <td class=TableCaption> Grabacion </td>", " </tr>",
                          "<TR>"})
        arc.Linea(l);

    clsRecordset rs;
    c.Consultar(Sql(c), rs);
    if (rs.Eof()) {
        const QString& k = c.RowActual;
        arc.Linea(QStringLiteral(" <TD class=") + k + QStringLiteral(" >*** SIN DATOS ***</TD>"));
        for (const char* celda : {" ></TD>", " > </TD>", " > </TD>", " ></TD>", " > </TD>", " > </TD>", " ></TD>",
                                  " > </TD>", " > </TD>"})
            arc.Linea(QStringLiteral(" <TD class=") + k + QLatin1String(celda));
        arc.Linea("</TR>");
        arc.Linea(" </table>");
        return;
    }

    const QHash<QString, QString> vendedores =
        nombres(c, QStringLiteral("SELECT Idvendedor, Nombre FROM V_TA_VENDEDORES"));
    const QHash<QString, QString> unidades =
        nombres(c, QStringLiteral("SELECT Codigo, Descripcion FROM V_TA_UNIDADNEGOCIO"));
    QString linea;
    linea.reserve(1024);
    bool primera = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tc = clsFunciones::NoNulo(rs.Campo(QStringLiteral("TC")));
        const QString id = clsFunciones::NoNulo(rs.Campo(QStringLiteral("IDCOMPROBANTE")));
        c.DetallePaso = tc + QLatin1Char('-') + id;
        c.Paso();
        QString anulada = clsFunciones::NoNulo(rs.Campo(QStringLiteral("ANULADA")));
        const bool cancelado = TextoABooleano(anulada, false);
        c.RowActual = cancelado ? QStringLiteral("TableRow2") : QStringLiteral("TableRow");
        const QString& k = c.RowActual;

        QString unidad = clsFunciones::NoNulo(rs.Campo(QStringLiteral("UNEGOCIO"))).trimmed();
        if (!unidad.isEmpty()) unidad += QLatin1Char('-') + unidades.value(normal(unidad));
        QString vendedor = clsFunciones::NoNulo(rs.Campo(QStringLiteral("IdVendedor"))).trimmed();
        if (!vendedor.isEmpty()) vendedor += QLatin1Char('-') + vendedores.value(normal(vendedor));

        const double importe = ContextoInforme::Monto(rs.Campo(QStringLiteral("IMPORTE")));
        const double sumado = redondeado(importe);
        const QString t = tc.trimmed().toUpper();
        if (t == QLatin1String("CB") || t == QLatin1String("CBCT") || t == QLatin1String("CBFP")) {
            dif -= sumado;
            creditos += sumado;
        } else {
            dif += sumado;
            debitos += sumado;
        }
        const bool haber = clsFunciones::NoNulo(rs.Campo(QStringLiteral("DH"))).trimmed().compare(
                               QLatin1String("H"), Qt::CaseInsensitive) == 0;

        if (!primera) arc.Linea("<TR>");
        primera = false;
        linea = QStringLiteral(" <TD class=") + k + QStringLiteral(" >") +
                Html(ContextoInforme::TextoFecha(rs.Campo(QStringLiteral("FECHA"))).trimmed()) + QStringLiteral("</TD>");
        linea += QStringLiteral("<TD CLASS=") + k + QStringLiteral("><B>") +
                 EnlacesInforme::AnclaOrigen(tc, id, tc.trimmed()) + QStringLiteral("</TD></B>");
        linea += QStringLiteral("<TD CLASS=") + k + QStringLiteral("><B>") +
                 EnlacesInforme::AnclaOrigen(tc, id, id.trimmed()) + QStringLiteral("</TD></B>");
        linea += QStringLiteral(" <TD class=") + k + QStringLiteral(" >") +
                 Html(clsFunciones::NoNulo(rs.Campo(QStringLiteral("CUENTA"))).trimmed()) + QStringLiteral(" </TD>");
        linea += QStringLiteral(" <TD class=") + k + QStringLiteral(" >") +
                 Html(clsFunciones::NoNulo(rs.Campo(QStringLiteral("NOMBRE"))).trimmed()) + QStringLiteral("</TD>");
        linea += QStringLiteral(" <TD align='right' class=") + k + QStringLiteral(" >") +
                 (cancelado ? QStringLiteral("**ANULADO**  ") : QString()) +
                 ContextoInforme::Importe(haber ? -importe : importe) + QStringLiteral("</TD>");
        linea += QStringLiteral(" <TD class=") + k + QStringLiteral(" >") + Html(vendedor) + QStringLiteral("</TD>");
        linea += QStringLiteral(" <TD class=") + k + QStringLiteral(" >") + Html(unidad) + QStringLiteral("</TD>");
        linea += QStringLiteral(" <TD class=") + k + QStringLiteral(" >") +
                 Html(clsFunciones::NoNulo(rs.Campo(QStringLiteral("Usuario"))).trimmed()) + QStringLiteral("</TD>");
        linea += QStringLiteral(" <TD class=") + k + QStringLiteral(" >") +
                 Html(ContextoInforme::TextoFecha(rs.Campo(QStringLiteral("FechaHora_grabacion"))).trimmed()) +
                 QStringLiteral("</TD>");
        linea += QStringLiteral("</TR>");
        arc.Linea(linea);
    }
    arc.Linea("<TR>");
    arc.Linea(" <TD class=TableRowTotal >TOTAL </TD>");
    for (int i = 0; i < 4; ++i) arc.Linea(" <TD align='right' class=TableRowTotal ></TD>");
    arc.Linea(QStringLiteral(" <TD align='right' class=TableRowTotal >Dif: ") + ContextoInforme::Importe(dif) +
              QStringLiteral("</TD>"));
    arc.Linea(QStringLiteral(" <TD align='right' class=TableRowTotal >Débitos: ") +
              ContextoInforme::Importe(debitos) + QStringLiteral("</TD>"));
    arc.Linea(QStringLiteral(" <TD align='right' class=TableRowTotal >Créditos: ") +
              ContextoInforme::Importe(creditos) + QStringLiteral("</TD>"));
    for (int i = 0; i < 2; ++i) arc.Linea(" <TD align='right' class=TableRowTotal ></TD>");
    arc.Linea("</TR>");
    arc.Linea(" </table>");
}

}  // namespace SeccionDetalleVentas
