#include "SeccionesVentas.h"

#include <QHash>
#include <QList>
#include <cmath>

#include "ContextoInforme.h"
#include "CotizacionComprobante.h"
#include "Dialogos.h"
#include "EscritorInforme.h"
#include "ModFormato.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace SeccionesVentas {

namespace {

const QString kProcedimiento = QStringLiteral("ReconstruirEstadisticasPaso1");

QString campo(const clsRecordset& rs, const char* nombre) {
    return clsFunciones::NoNulo(rs.Campo(QString::fromLatin1(nombre)));
}
double numero(const clsRecordset& rs, const char* nombre) { return clsFunciones::TextoAMoneda(campo(rs, nombre)); }

QString dinero(double v) { return ContextoInforme::Importe(v); }

// Codes compare as the database compares them: case and trailing blanks
// aside.
QString normal(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n).toUpper();
}

bool mismaAlicuota(double a, double b) { return std::fabs(a - b) < 1e-6; }

// The statistics procedure; its errors are shown and leave the flag clear.
void reconstruir(ContextoInforme& c) {
    const bool ok = c.Medir([&] { return c.cn.EjecutarSQL(QStringLiteral("EXEC ") + kProcedimiento + QStringLiteral(" 'V'")); });
    const QList<ErrorInfo> errores = c.cn.Errores();
    if (!ok || !errores.isEmpty()) {
        const QString texto = errores.isEmpty() ? QStringLiteral("No se pudieron reconstruir las estadísticas.")
                                                : errores.first().descripcion;
        Dialogos().MsgBox(texto, vb::vbCritical | vb::vbOKOnly, QStringLiteral("Error al recontruir estadisticas"));
        c.EstadisticasListas = false;
        return;
    }
    c.EstadisticasListas = true;
}

struct Producto {
    QString articulo, descripcion, rubro;
    double cantidad = 0, valor = 0, alicuota = 0;
};

Producto producto(const clsRecordset& rs) {
    return {campo(rs, "IdArticulo"), campo(rs, "DESCRIPCION"), campo(rs, "IdRubro"), numero(rs, "Cantidad"),
            numero(rs, "ValorVenta"), numero(rs, "AlicIva")};
}

// The products sold on the operating date, every group at once, in
// ascending order of value.
QList<Producto> leerProductos(ContextoInforme& c) {
    QList<Producto> r;
    clsRecordset rs;
    if (!c.Consultar(SqlProductos(c), rs)) return r;
    for (; !rs.Eof(); rs.MoveNext()) r.append(producto(rs));
    return r;
}

// Whether a product belongs to the group of a rubro code and rate.
struct GrupoRubro {
    QString codigo, buscado;
    double alicuota = 0;
    GrupoRubro(const QString& idRubro, double alicuota_)
        : codigo(idRubro.trimmed()),
          buscado(codigo.isEmpty() ? QString() : normal(clsFunciones::CompletarCodigo(codigo, 4))),
          alicuota(alicuota_) {}
    bool incluye(const Producto& p) const {
        if (!mismaAlicuota(p.alicuota, alicuota)) return false;
        return codigo.isEmpty() ? p.rubro.trimmed().isEmpty() : normal(p.rubro) == buscado;
    }
};

double conIvaDe(const Producto& p) { return std::fabs(p.valor) * (p.alicuota > 0 ? 1 + p.alicuota / 100 : 1); }

// A group's amounts as the sum of its product rows, each rounded as its
// cell shows it: the rubro table and the "Total Rubro" row of a day give
// what a cashier adding up the rows gets.
struct SumasGrupo {
    double sinIva = 0, conIva = 0;
    int filas = 0;
};
// Whether the report's period is its operating date: then a group's rows
// are all its lines, and its figures are the sums of its rows.
bool periodoDelDia(const ContextoInforme& c) {
    const QString dia = c.Fecha(c.FhOperativa);
    return c.Fecha(c.FhDesde) == dia && c.Fecha(c.FhHasta) == dia;
}

// One group's product rows and its "Total Rubro" row, appended to the
// product table's rows; the row class moves on once per product. Gives the
// sums of the rows it wrote.
SumasGrupo grupoProductos(ContextoInforme& c, const QList<Producto>& productos, const QString& idRubro,
                          const QString& descRubro, double cantidad, double valorVenta, double alicuota) {
    const GrupoRubro grupo(idRubro, alicuota);
    const QString& codigo = grupo.codigo;
    QString& b = c.FilasProductos;
    SumasGrupo sumas;
    for (const Producto& p : productos) {
        if (!grupo.incluye(p)) continue;
        const QString& fila = c.CambiarFila();
        const double conIva = conIvaDe(p);
        sumas.sinIva += ContextoInforme::Redondeado(std::fabs(p.valor));
        sumas.conIva += ContextoInforme::Redondeado(conIva);
        ++sumas.filas;
        b += QStringLiteral("\r\n <tr>");
        b += QStringLiteral("\r\n <td class=") + fila + QStringLiteral(" >") + Html(p.articulo.trimmed()) +
             QStringLiteral(" - ") + Html(p.descripcion.trimmed()) + QStringLiteral("</td>");
        b += QStringLiteral("\r\n <td align=right class=") + fila + QStringLiteral("> ") +
             ContextoInforme::NumeroGeneral(std::fabs(p.cantidad)) + QStringLiteral(" </td>");
        b += QStringLiteral("\r\n <td align=right class=") + fila + QStringLiteral(" > $ ") + dinero(std::fabs(p.valor)) +
             QStringLiteral(" </td>");
        b += QStringLiteral("\r\n <td align=right class=") + fila + QStringLiteral(" > $ ") + dinero(conIva) +
             QStringLiteral(" </td>");
        b += QStringLiteral("\r\n </tr>");
    }
    // Over the operating date alone the group's lines are its rows.
    if (periodoDelDia(c) && sumas.filas > 0) valorVenta = sumas.sinIva;
    const QString alic = ContextoInforme::NumeroGeneral(alicuota);
    b += QStringLiteral("\r\n <tr>");
    if (codigo.isEmpty() && descRubro.trimmed().isEmpty())
        b += QStringLiteral("\r\n <td class=TableRowTotal >Total Rubro SIN RUBRO (") + alic + QStringLiteral("%)</td>");
    else
        b += QStringLiteral("\r\n <td class=TableRowTotal >Total Rubro ") + Html(codigo) + QStringLiteral(" - ") +
             Html(descRubro.trimmed()) + QStringLiteral(" (") + alic + QStringLiteral("%)</td>");
    b += QStringLiteral("\r\n <td align=right class=TableRowTotal> ") + ContextoInforme::NumeroGeneral(std::fabs(cantidad)) +
         QStringLiteral(" </td>");
    b += QStringLiteral("\r\n <td align=right class=TableRowTotal > $ ") + dinero(std::fabs(valorVenta)) +
         QStringLiteral(" </td>");
    b += QStringLiteral("\r\n <td align=right class=TableRowTotal > $ ") + dinero(std::fabs(sumas.conIva)) +
         QStringLiteral(" </td>");
    b += QStringLiteral("\r\n </tr>");
    return sumas;
}

void cabeceraProductos(EscritorInforme& arc) {
    for (const char* l : {" <table Border=0 CellPadding=3  WIDTH=100%>",
                          " <th colspan=4 class=TableTitulo>Detalle De Venta por Productos</th>", " <tr>",
                          " <td class=TableCaption > Articulo </td>", " <td class=TableCaption> Cantidad </td>",
                          " <td class=TableCaption> Valor Venta S/IVA</td>", " <td class=TableCaption> Valor Venta </td>",
                          " </tr>"})
        arc.Linea(l);
}

void tablaProductos(ContextoInforme& c) {
    cabeceraProductos(c.NumeroArc);
    c.NumeroArc.Texto(c.FilasProductos);
    c.NumeroArc.Linea("</table>");
}

// The period's recording times: the first and the last, a recording time
// read back from the database.
std::optional<QDateTime> fechaHora(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    return clsFunciones::TextoAFecha(clsFunciones::NoNulo(v));
}

QString textoHora(const QDateTime& t) { return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

QString desdeCpte() {
    // The box of a voucher is its first ledger line's: a voucher paid at the
    // counter has more than one line on its account.
    return QStringLiteral(" FROM         dbo.V_MV_Cpte LEFT OUTER JOIN") +
           QStringLiteral(" dbo.MV_ASIENTOS ON dbo.V_MV_Cpte.LETRA = dbo.MV_ASIENTOS.LETRA AND dbo.V_MV_Cpte.SUCURSAL = "
                          "dbo.MV_ASIENTOS.SUCURSAL AND") +
           QStringLiteral(" dbo.V_MV_Cpte.NUMERO = dbo.MV_ASIENTOS.NUMERO AND dbo.V_MV_Cpte.CUENTA = "
                          "dbo.MV_ASIENTOS.CUENTA AND") +
           QStringLiteral(" dbo.V_MV_Cpte.TC = dbo.MV_ASIENTOS.TC AND dbo.MV_ASIENTOS.SECUENCIA = 1") +
           QStringLiteral(" WHERE     (dbo.V_MV_Cpte.TC = 'TK' OR dbo.V_MV_Cpte.TC = 'FC' OR dbo.V_MV_Cpte.TC = 'FP' OR") +
           QStringLiteral(" dbo.V_MV_Cpte.TC = 'TKFC') AND ");
}

QString parteCaja(const ContextoInforme& c) {
    return c.CondicionCaja.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + c.CondicionCaja;
}

// The sales headers of the report's period, by their operating date.
QString periodoCpte(const ContextoInforme& c) {
    return QStringLiteral("(dbo.V_MV_Cpte.FECHA >= ") + c.Fecha(c.FhDesde) + QStringLiteral(" AND dbo.V_MV_Cpte.FECHA <= ") +
           c.Fecha(c.FhHasta) + QStringLiteral(" ) ");
}

// The recording times the bands may cover: from the midnight that opens the
// period's first day to the one that ends its last. Another program may
// write a sale with no time, or with 01/01/1900 (SQL Server's "no date"):
// such a sale has no hour in the period, and bands reaching back to it
// would be one per hour since then.
struct VentanaBandas {
    QDateTime desde, hasta;  // hasta excluded; both invalid when the period is no date
    bool contiene(const QDateTime& t) const { return desde.isValid() && t >= desde && t < hasta; }
};

VentanaBandas ventanaBandas(const ContextoInforme& c) {
    const auto desde = clsFunciones::TextoAFecha(c.FhDesde), hasta = clsFunciones::TextoAFecha(c.FhHasta);
    if (!desde || !hasta) return {};
    return {QDateTime(desde->date(), QTime(0, 0)), QDateTime(hasta->date().addDays(1), QTime(0, 0))};
}

const QString kGrabacion = QStringLiteral("dbo.V_MV_Cpte.FechaHora_Grabacion");
// A header's rate to pesos; one with no rate is in pesos.
const QString kCotizacionCpte = SqlCotizacion(QStringLiteral("dbo.V_MV_Cpte.COTIZACION"));

// A recording time inside the window, as a condition.
QString grabadaEnLaVentana(const ContextoInforme& c) {
    const VentanaBandas v = ventanaBandas(c);
    return kGrabacion + QStringLiteral(" >= ") + c.cn.LiteralFecha(v.desde) + QStringLiteral(" AND ") + kGrabacion +
           QStringLiteral(" < ") + c.cn.LiteralFecha(v.hasta);
}

// The period of a date column "columna": a one-day period is that day, so
// the sold lines come in the article's order from the day's index.
QString periodoDe(const ContextoInforme& c, const QString& columna) {
    const QString desde = c.Fecha(c.FhDesde), hasta = c.Fecha(c.FhHasta);
    return desde == hasta ? columna + QStringLiteral(" = ") + desde
                          : columna + QStringLiteral(" >= ") + desde + QStringLiteral(" AND ") + columna +
                                QStringLiteral(" <= ") + hasta;
}

}  // namespace

void RegistrarProcedimientos() {
    static const bool registrado = [] {
        clsConexionBD::RegistrarProcedimiento(kProcedimiento,
                                              [](clsConexionBD&, const QStringList&, clsRecordset*) { return true; });
        return true;
    }();
    Q_UNUSED(registrado);
}

namespace {

// The key of a period in ContextoInforme::PeriodosEnPesos.
QString clavePeriodo(const ContextoInforme& c, const QString& desde, const QString& hasta) {
    return c.Fecha(desde) + QLatin1Char('|') + c.Fecha(hasta);
}

// Whether the period was found to hold vouchers in pesos alone.
bool enPesos(const ContextoInforme& c, const QString& desde, const QString& hasta) {
    return c.PeriodosEnPesos.value(clavePeriodo(c, desde, hasta), false);
}

// Asks once per run whether a period holds a voucher in another currency,
// from the small index of such headers. A failed read leaves the period
// unanswered: its lines are then valued voucher by voucher, as always.
void comprobarMoneda(ContextoInforme& c, const QString& desde, const QString& hasta) {
    const QString k = clavePeriodo(c, desde, hasta);
    if (c.PeriodosEnPesos.contains(k)) return;
    const QString d = c.Fecha(desde), h = c.Fecha(hasta);
    const QString periodo = d == h ? QStringLiteral("f.FECHA = ") + d
                                   : QStringLiteral("f.FECHA >= ") + d + QStringLiteral(" AND f.FECHA <= ") + h;
    clsRecordset rs;
    if (!c.Consultar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM dbo.V_MV_Cpte f WHERE ") +
                         SqlEnOtraMoneda(QStringLiteral("f")) + QStringLiteral(" AND ") + periodo +
                         QStringLiteral(") THEN 1 ELSE 0 END AS OtraMoneda"),
                     rs) ||
        rs.Eof())
        return;
    c.PeriodosEnPesos.insert(k, numero(rs, "OtraMoneda") == 0);
}

// The periods the sales sections read: the report's, and the operating
// date the products of one day are read over.
void comprobarMonedas(ContextoInforme& c) {
    comprobarMoneda(c, c.FhDesde, c.FhHasta);
    comprobarMoneda(c, c.FhOperativa, c.FhOperativa);
}

// The lines of a period in pesos ("l": article, VAT rate, quantity, value):
// a sold line's value is in its voucher's currency, and in pesos it is that
// value at the header's rate, to the cent as every conversion rounds. Only
// a voucher in another currency has a rate to apply: the period's foreign
// headers are read once from their own small index and the day's lines,
// read once, ask for their header's rate only when theirs is one of them;
// every other line is in pesos as it stands. A
// period known to hold pesos alone (`sinOtraMoneda`) takes its lines as they
// stand. A voucher's article lines carry its date, as the daily detail reads
// them by its header's. (No subquery inside the sums: the server refuses
// one there.)
QString lineasEnPesos(const QString& periodoLineas, const QString& periodoCabeceras, bool sinOtraMoneda) {
    const QString columnas = QStringLiteral(" FROM (SELECT l.IdArticulo AS IdArticulo, l.IvaRI AS IvaRI, l.Consumo AS Consumo, ");
    const QString lineas = QStringLiteral(" FROM dbo.VT_RankingConsumo l WHERE ") + periodoLineas + QStringLiteral(") AS l");
    if (sinOtraMoneda) return columnas + QStringLiteral("l.ValorVenta AS ValorVenta") + lineas;
    const QString cotizacion = QStringLiteral("ISNULL((SELECT MAX(") + SqlCotizacion(QStringLiteral("h.COTIZACION")) +
                               QStringLiteral(") FROM dbo.V_MV_Cpte h WHERE h.TC = l.TC AND h.IDCOMPROBANTE = "
                                              "l.IdComprobante), 1)");
    return columnas +
           QStringLiteral("CASE WHEN l.IdComprobante IN (SELECT f.IDCOMPROBANTE FROM dbo.V_MV_Cpte f "
                          "WHERE f.COTIZACION <> 0 AND f.COTIZACION <> 1 AND ") +
           periodoCabeceras + QStringLiteral(") THEN ") + SqlEnPesos(QStringLiteral("l.ValorVenta"), cotizacion) +
           QStringLiteral(" ELSE l.ValorVenta END AS ValorVenta") + lineas;
}

// The period's lines in pesos.
QString lineasDelPeriodo(const ContextoInforme& c) {
    return lineasEnPesos(periodoDe(c, QStringLiteral("l.Fecha")), periodoDe(c, QStringLiteral("f.FECHA")),
                         enPesos(c, c.FhDesde, c.FhHasta));
}

// The period's lines summed per article and rate, each line valued in pesos
// as the rubro detail values it (no internal taxes, the rate on top): the
// rubro and the article follow from the article, so their groups are the
// detail's, found once per article instead of once per line.
QString sumasPorArticulo(const ContextoInforme& c) {
    return QStringLiteral("SELECT l.IdArticulo AS IdArticulo, l.IvaRI AS IvaRI, SUM(l.Consumo) AS Cantidad, "
                          "SUM(l.ValorVenta) AS ValorVenta, SUM(0.0) AS Impuestos, SUM(l.ValorVenta * (1 + "
                          "ISNULL(l.IvaRI, 0) / 100.0)) AS ConIva") +
           lineasDelPeriodo(c) + QStringLiteral(" GROUP BY l.IdArticulo, l.IvaRI");
}

// The rubro table's columns over the sums "k", and what follows its FROM k.
const char* const kColumnasRubro =
    "ISNULL(a.IDRUBRO,'') as idRubro,isnull(r.DESCRIPCION,'') as DescRubro,SUM(k.Cantidad) as Cantidad,"
    "SUM(k.ValorVenta) as ValorVenta,SUM(k.Impuestos) as ImpuestosInternos, SUM(k.ConIva) as ValorVentaConIVA, "
    "k.IvaRI AS AlicIva";
const char* const kRubrosDeK =
    " LEFT OUTER JOIN dbo.V_MA_ARTICULOS a ON a.IDARTICULO = k.IdArticulo"
    " LEFT OUTER JOIN dbo.V_TA_RUBROS r ON r.IDRubro = a.IDRUBRO GROUP BY a.IDRUBRO, r.DESCRIPCION, k.IvaRI";
// The products' article, rubro and description of the sums "k".
const char* const kArticulosDeK =
    " LEFT OUTER JOIN dbo.VT_MA_Articulos ON k.IdArticulo = dbo.VT_MA_Articulos.IDARTICULO"
    " LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON k.IdArticulo = dbo.V_MA_ARTICULOS.IDARTICULO";

}  // namespace

QString SqlRubros(const ContextoInforme& c) {
    return QStringLiteral("SELECT ") + QLatin1String(kColumnasRubro) + QStringLiteral(" FROM (") +
           sumasPorArticulo(c) + QStringLiteral(") AS k") + QLatin1String(kRubrosDeK) +
           QStringLiteral(" Order by idRubro ");
}

QString SqlProductos(const ContextoInforme& c) {
    // The day's lines are summed per article and rate before the article and
    // its rubro are joined: they follow from the article, so the groups are
    // the same, found once per article instead of once per line.
    return QStringLiteral("SELECT k.IdArticulo AS IdArticulo, k.Cantidad AS Cantidad, k.ValorVenta AS ValorVenta, "
                          "dbo.VT_MA_Articulos.IDRUBRO AS IdRubro, dbo.VT_MA_Articulos.DescRubro AS DescRubro, "
                          "k.IvaRI AS AlicIva, dbo.V_MA_ARTICULOS.DESCRIPCION AS DESCRIPCION FROM (") +
           QStringLiteral(" SELECT l.IdArticulo AS IdArticulo, l.IvaRI AS IvaRI, Sum(l.Consumo) AS Cantidad, "
                          "Sum(l.ValorVenta) AS ValorVenta") +
           lineasEnPesos(QStringLiteral("l.fecha=") + c.Fecha(c.FhOperativa),
                         QStringLiteral("f.FECHA = ") + c.Fecha(c.FhOperativa),
                         enPesos(c, c.FhOperativa, c.FhOperativa)) +
           QStringLiteral(" GROUP BY l.IdArticulo, l.IvaRI) AS k") + QLatin1String(kArticulosDeK) +
           QStringLiteral(" ORDER BY ValorVenta");
}

bool RubrosYProductosDelDia(const ContextoInforme& c) { return c.opciones.ChkDetalleVentas == 1 && periodoDelDia(c); }

QString SqlRubrosYProductos(const ContextoInforme& c) {
    // The rubro table's and the products' statements over one day sum the
    // same lines per article and rate: summed once ("k", read by both
    // parts), the products' rows first ("P", by value) and then the rubros'
    // ("R", by rubro), each part as its own statement gives it. The order
    // keys are columns, as a union's order must name them.
    return QStringLiteral("WITH k AS (") + sumasPorArticulo(c) +
           QStringLiteral(") SELECT 'P' AS Tipo, k.IdArticulo AS IdArticulo, dbo.V_MA_ARTICULOS.DESCRIPCION AS DESCRIPCION, "
                          "dbo.VT_MA_Articulos.IDRUBRO AS IdRubro, dbo.VT_MA_Articulos.DescRubro AS DescRubro, k.Cantidad AS "
                          "Cantidad, k.ValorVenta AS ValorVenta, NULL AS ImpuestosInternos, NULL AS ValorVentaConIVA, k.IvaRI "
                          "AS AlicIva, k.ValorVenta AS OrdenValor, NULL AS OrdenRubro FROM k") +
           QLatin1String(kArticulosDeK) + QStringLiteral(" UNION ALL SELECT 'R', NULL, NULL, ") +
           QLatin1String(kColumnasRubro) + QStringLiteral(", NULL, ISNULL(a.IDRUBRO,'') FROM k") +
           QLatin1String(kRubrosDeK) + QStringLiteral(" ORDER BY Tipo, OrdenValor, OrdenRubro");
}

QString SqlGruposProductos(const ContextoInforme& c) {
    // As the rubro table: the period's lines summed per article and rate
    // before the article's rubro is joined.
    return QStringLiteral("SELECT IsNull(IdRubro,'') as IdRubro,isnull(DescRubro,'') as DescRubro,SUM(CONSUMO) as "
                          "Cantidad,SUM(ValorVenta) as ValorVenta,IVARI as AlicIva  FROM (") +
           QStringLiteral(" SELECT k.CONSUMO, k.ValorVenta, k.IVARI, dbo.VT_MA_Articulos.DescRubro, dbo.VT_MA_Articulos.IDRUBRO"
                          " FROM (SELECT l.IdArticulo AS IdArticulo, l.IvaRI AS IVARI, SUM(l.Consumo) AS CONSUMO, "
                          "SUM(l.ValorVenta) AS ValorVenta") +
           lineasDelPeriodo(c) + QStringLiteral(" GROUP BY l.IdArticulo, l.IvaRI) AS k LEFT OUTER JOIN") +
           QStringLiteral(" dbo.VT_MA_Articulos ON k.IdArticulo = dbo.VT_MA_Articulos.IDARTICULO") +
           QStringLiteral(") AS a GROUP BY IsNull(IdRubro,''),DescRubro,IVARI ORDER BY ValorVenta");
}

QString SqlLimitesBandas(const ContextoInforme& c) {
    const QString periodo = periodoCpte(c);
    // The first and the last sale are those recorded within the period:
    // every sale counts, but a time outside it opens no band.
    const QString enPeriodo = QStringLiteral("CASE WHEN ") + grabadaEnLaVentana(c) + QStringLiteral(" THEN ") + kGrabacion +
                              QStringLiteral(" END");
    const QString columnas = QStringLiteral("SELECT COUNT(*) AS Filas, COUNT(") + kGrabacion +
                             QStringLiteral(") AS ConHora, MIN(") + enPeriodo + QStringLiteral(") AS Primera, MAX(") +
                             enPeriodo + QStringLiteral(") AS Ultima");
    const QString ventas = QStringLiteral(
        " FROM dbo.V_MV_Cpte WHERE (dbo.V_MV_Cpte.TC = 'TK' OR dbo.V_MV_Cpte.TC = 'FC' OR dbo.V_MV_Cpte.TC = 'FP' OR "
        "dbo.V_MV_Cpte.TC = 'TKFC') AND ");
    // Without a box the first ledger line only tells the box: a voucher has
    // at most one (the ledger's key), so the outer join kept each voucher
    // once and the headers alone give the same count and times.
    if (parteCaja(c).isEmpty()) return columnas + ventas + periodo;
    // With a box the voucher counts once when its first line is the box's:
    // the period's vouchers are asked, each once, rather than the box's
    // first lines of every date being matched against the period.
    return columnas + ventas + periodo +
           QStringLiteral(" AND EXISTS (SELECT * FROM dbo.MV_ASIENTOS WHERE dbo.V_MV_Cpte.LETRA = dbo.MV_ASIENTOS.LETRA AND "
                          "dbo.V_MV_Cpte.SUCURSAL = dbo.MV_ASIENTOS.SUCURSAL AND dbo.V_MV_Cpte.NUMERO = "
                          "dbo.MV_ASIENTOS.NUMERO AND dbo.V_MV_Cpte.CUENTA = dbo.MV_ASIENTOS.CUENTA AND dbo.V_MV_Cpte.TC = "
                          "dbo.MV_ASIENTOS.TC AND dbo.MV_ASIENTOS.SECUENCIA = 1") +
           parteCaja(c) + QStringLiteral(")");
}

// The hour parts of a recording time, as the bands group them.
QString partesHora(const QString& t) {
    return QStringLiteral("DATEPART(yyyy, ") + t + QStringLiteral(") AS Anio, DATEPART(mm, ") + t +
           QStringLiteral(") AS Mes, DATEPART(dd, ") + t + QStringLiteral(") AS Dia, DATEPART(hh, ") + t +
           QStringLiteral(") AS Hora");
}

QString SqlVentasDeLaCaja(const ContextoInforme& c) {
    // The daily detail's headers (its types, the period, the box of the
    // first ledger line) asked once for the box, with what the bands' limits
    // count: a sale whose first line, the box's, is on the header's account.
    // Each header meets its first line once (a voucher has at most one): the
    // box and the account are both read from that one look-up. The bands'
    // hour and amounts of each come along, so the bands need no read of
    // their own.
    const QString clave = QStringLiteral(
        "dbo.V_MV_Cpte.LETRA = dbo.MV_ASIENTOS.LETRA AND dbo.V_MV_Cpte.SUCURSAL = dbo.MV_ASIENTOS.SUCURSAL AND "
        "dbo.V_MV_Cpte.NUMERO = dbo.MV_ASIENTOS.NUMERO AND dbo.V_MV_Cpte.TC = dbo.MV_ASIENTOS.TC AND "
        "dbo.MV_ASIENTOS.SECUENCIA = 1");
    return QStringLiteral("SELECT dbo.V_MV_Cpte.ID AS ID, dbo.V_MV_Cpte.FechaHora_Grabacion AS FechaHora, CASE WHEN "
                          "(dbo.V_MV_Cpte.TC = 'TK' OR dbo.V_MV_Cpte.TC = 'FC' OR dbo.V_MV_Cpte.TC = 'FP' OR "
                          "dbo.V_MV_Cpte.TC = 'TKFC') AND dbo.V_MV_Cpte.CUENTA = dbo.MV_ASIENTOS.CUENTA THEN 1 ELSE 0 "
                          "END AS Banda, ") +
           partesHora(kGrabacion) + QStringLiteral(", ") +
           SqlEnPesos(QStringLiteral("dbo.V_MV_Cpte.IMPORTE"), kCotizacionCpte) + QStringLiteral(" AS ValorVenta, ") +
           SqlEnPesos(QStringLiteral("dbo.V_MV_Cpte.IMPORTE_S_IVA"), kCotizacionCpte) +
           QStringLiteral(" AS ValorVentaSIVA FROM dbo.V_MV_Cpte LEFT OUTER JOIN dbo.MV_ASIENTOS ON ") + clave +
           parteCaja(c) +
           QStringLiteral(" WHERE (dbo.V_MV_Cpte.TC = 'FC' OR dbo.V_MV_Cpte.TC = 'FP' OR dbo.V_MV_Cpte.TC = 'TK' OR "
                          "dbo.V_MV_Cpte.TC = 'TKFC' OR dbo.V_MV_Cpte.TC = 'NC' OR dbo.V_MV_Cpte.TC = 'NCFP') AND "
                          "dbo.V_MV_Cpte.FECHA >= ") +
           c.Fecha(c.FhDesde) + QStringLiteral(" AND dbo.V_MV_Cpte.FECHA <= ") + c.Fecha(c.FhHasta) +
           QStringLiteral(" AND dbo.MV_ASIENTOS.TC IS NOT NULL");
}

LimitesBandas LeerLimitesBandas(ContextoInforme& c) {
    LimitesBandas l;
    clsRecordset rs;
    if (parteCaja(c).isEmpty() || c.opciones.chkDetalleDiario != 1) {
        if (!c.Consultar(SqlLimitesBandas(c), rs) || rs.Eof()) return l;
        l.filas = numero(rs, "Filas");
        l.conHora = numero(rs, "ConHora");
        l.primera = fechaHora(rs.Campo(QStringLiteral("Primera")));
        l.ultima = fechaHora(rs.Campo(QStringLiteral("Ultima")));
        return l;
    }
    // The daily detail would ask every header of the period for its box
    // again: the box's headers are listed once and the limits counted here.
    if (!c.Consultar(SqlVentasDeLaCaja(c), rs)) return l;
    const VentanaBandas ventana = ventanaBandas(c);
    QList<qint64> ids;
    ids.reserve(rs.RecordCount());
    // The bands' groups, in the order they first appear; each sums its
    // sales as the engine's SUM does (whole numbers while every value is
    // one), so a band reads what the bands' own statement gives.
    struct Suma {
        qint64 entera = 0;
        double real = 0;
        bool aproximada = false;
        void sumar(const QVariant& v) {
            if (v.isNull()) return;
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) entera += v.toLongLong();
            else aproximada = true;
            real += v.toDouble();
        }
        double valor() const {
            return clsFunciones::TextoAMoneda(
                clsFunciones::NoNulo(aproximada ? QVariant(real) : QVariant(qlonglong(entera))));
        }
    };
    struct Grupo {
        LimitesBandas::Hora hora;
        qint64 comprobantes = 0;
        Suma valor, sinIva;
    };
    QList<Grupo> grupos;
    QHash<QString, qsizetype> indice;
    for (; !rs.Eof(); rs.MoveNext()) {
        ids.append(rs.Campo(QStringLiteral("ID")).toLongLong());
        if (rs.Campo(QStringLiteral("Banda")).toInt() != 1) continue;
        {
            const QVariant h = rs.Campo(QStringLiteral("Hora"));
            const QString anio = campo(rs, "Anio"), mes = campo(rs, "Mes"), dia = campo(rs, "Dia");
            const QString horaTexto = h.isNull() ? QString() : clsFunciones::NoNulo(h);
            const QString k = anio + QLatin1Char('|') + mes + QLatin1Char('|') + dia + QLatin1Char('|') +
                              (h.isNull() ? QStringLiteral("-") : horaTexto);
            auto it = indice.constFind(k);
            if (it == indice.cend()) {
                it = indice.insert(k, grupos.size());
                Grupo g;
                g.hora.anio = anio;
                g.hora.mes = mes;
                g.hora.dia = dia;
                g.hora.hora = horaTexto;
                grupos.append(g);
            }
            Grupo& g = grupos[*it];
            ++g.comprobantes;
            g.valor.sumar(rs.Campo(QStringLiteral("ValorVenta")));
            g.sinIva.sumar(rs.Campo(QStringLiteral("ValorVentaSIVA")));
        }
        ++l.filas;
        const QVariant hora = rs.Campo(QStringLiteral("FechaHora"));
        if (hora.isNull()) continue;
        ++l.conHora;
        const auto t = fechaHora(hora);
        if (!t || !ventana.contiene(*t)) continue;
        if (!l.primera || *t < *l.primera) l.primera = t;
        if (!l.ultima || *t > *l.ultima) l.ultima = t;
    }
    c.VentasDeLaCaja = std::move(ids);
    QList<LimitesBandas::Hora> horas;
    horas.reserve(grupos.size());
    for (Grupo& g : grupos) {
        g.hora.comprobantes = QString::number(g.comprobantes);
        g.hora.valor = g.valor.valor();
        g.hora.valorSinIva = g.sinIva.valor();
        horas.append(g.hora);
    }
    l.horas = std::move(horas);
    return l;
}

QString SqlBandas(const ContextoInforme& c) {
    const QString& t = kGrabacion;
    const QString partes = QStringLiteral("DATEPART(yyyy, ") + t + QStringLiteral("), DATEPART(mm, ") + t +
                           QStringLiteral("), DATEPART(dd, ") + t + QStringLiteral("), DATEPART(hh, ") + t +
                           QStringLiteral(")");
    // Every sale of the period by the hour it was recorded in (a fraction of
    // a second after hh:59:59 still in that hour); those with no time make
    // a group of their own.
    return QStringLiteral("SELECT DATEPART(yyyy, ") + t + QStringLiteral(") AS Anio, DATEPART(mm, ") + t +
           QStringLiteral(") AS Mes, DATEPART(dd, ") + t + QStringLiteral(") AS Dia, DATEPART(hh, ") + t +
           // A header is in its own currency: the bands add pesos, each
           // header at its rate.
           QStringLiteral(") AS Hora, SUM(") +
           SqlEnPesos(QStringLiteral("dbo.V_MV_Cpte.IMPORTE"), kCotizacionCpte) + QStringLiteral(") AS ValorVenta, SUM(") +
           SqlEnPesos(QStringLiteral("dbo.V_MV_Cpte.IMPORTE_S_IVA"), kCotizacionCpte) +
           QStringLiteral(") AS ValorVentaSIVA, COUNT(*) AS Comprobantes, dbo.MV_ASIENTOS.IdCajas") +
           desdeCpte() + periodoCpte(c) + parteCaja(c) + QStringLiteral(" GROUP BY ") + partes +
           QStringLiteral(", dbo.MV_ASIENTOS.IdCajas") + QStringLiteral(" ORDER BY ") + partes +
           QStringLiteral(", dbo.MV_ASIENTOS.IdCajas");
}

void PorRubro(ContextoInforme& c) {
    EscritorInforme& arc = c.NumeroArc;
    reconstruir(c);
    if (!c.EstadisticasListas) return;
    comprobarMonedas(c);

    const bool conProductos = c.opciones.ChkDetalleVentas == 1;
    for (const char* l : {" <table Border=0 CellPadding=3  WIDTH=100%>",
                          " <th colspan=6 class=TableTitulo>Detalle Por Rubro (todas las cajas)</th>", " <tr>",
                          " <td class=TableCaption > Rubro </td>", " <td class=TableCaption> Cantidad </td>",
                          " <td class=TableCaption> Alicuota </td>", " <td class=TableCaption> Valor Venta S/Iva </td>",
                          " <td class=TableCaption> Imp. Internos </td>", " <td class=TableCaption> Valor Venta </td>",
                          " </tr>"})
        arc.Linea(l);

    // Over one day with the products ticked, the products come from the
    // rubros' own read, ahead of the rubros' rows.
    const bool juntos = RubrosYProductosDelDia(c);
    clsRecordset rs;
    c.Consultar(juntos ? SqlRubrosYProductos(c) : SqlRubros(c), rs);
    QList<Producto> productos;
    if (juntos)
        for (; !rs.Eof() && campo(rs, "Tipo") == QLatin1String("P"); rs.MoveNext()) productos.append(producto(rs));
    double tCantidad = 0, tValor = 0, tImpuestos = 0, tConIva = 0;
    if (rs.Eof()) {
        const QString& k = c.RowActual;
        arc.Linea(QStringLiteral(" <tr>"));
        arc.Linea(QStringLiteral(" <td class=") + k + QStringLiteral(" >*** SIN DATOS ***</td>"));
        for (int i = 0; i < 4; ++i) arc.Linea(QStringLiteral(" <td align=right class=") + k + QStringLiteral("> </td>"));
        arc.Linea(QStringLiteral(" <td align=right class=") + k + QStringLiteral(" > </td>"));
        arc.Linea(QStringLiteral(" </tr>"));
    } else {
        if (conProductos && !juntos) productos = leerProductos(c);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString id = campo(rs, "idRubro"), desc = campo(rs, "DescRubro");
            c.DetallePaso = id + QStringLiteral(" - ") + desc;
            c.Paso();
            const double cantidad = numero(rs, "Cantidad"), impuestos = numero(rs, "ImpuestosInternos");
            double valor = numero(rs, "ValorVenta"), conIva = numero(rs, "ValorVentaConIVA");
            const double alicuota = numero(rs, "AlicIva");
            SumasGrupo sumas;
            if (conProductos) sumas = grupoProductos(c, productos, id, desc, cantidad, valor, alicuota);
            // Listed with its products over the day, a group shows the sums
            // of its rows, the figures of its "Total Rubro".
            if (juntos && sumas.filas > 0) {
                valor = sumas.sinIva;
                conIva = sumas.conIva;
            }
            const QString& k = c.CambiarFila();
            tCantidad = clsFunciones::RedondearMoneda(tCantidad + std::fabs(cantidad), 4);
            tValor += ContextoInforme::Redondeado(std::fabs(valor));
            tImpuestos += ContextoInforme::Redondeado(std::fabs(impuestos));
            tConIva += ContextoInforme::Redondeado(std::fabs(conIva));
            arc.Linea(QStringLiteral(" <tr>"));
            if (id.trimmed().isEmpty() && desc.trimmed().isEmpty())
                arc.Linea(QStringLiteral(" <td class=") + k + QStringLiteral(" >SIN RUBRO</td>"));
            else
                arc.Linea(QStringLiteral(" <td class=") + k + QStringLiteral(" >") + Html(id.trimmed()) + QLatin1Char('-') +
                          Html(desc.trimmed()) + QStringLiteral("</td>"));
            arc.Linea(QStringLiteral(" <td align=right class=") + k + QStringLiteral("> ") +
                      ContextoInforme::NumeroGeneral(std::fabs(cantidad)) + QStringLiteral(" </td>"));
            arc.Linea(QStringLiteral(" <td align=right class=") + k + QStringLiteral("> ") +
                      ContextoInforme::NumeroGeneral(std::fabs(alicuota)) + QStringLiteral(" </td>"));
            for (double v : {valor, impuestos, conIva})
                arc.Linea(QStringLiteral(" <td align=right class=") + k + QStringLiteral(" > $ ") + dinero(std::fabs(v)) +
                          QStringLiteral(" </td>"));
            arc.Linea(QStringLiteral(" </tr>"));
        }
    }
    arc.Linea("<TR>");
    arc.Linea(" <TD class=TableRowTotal >TOTAL </TD>");
    arc.Linea(QStringLiteral(" <TD align='right' class=TableRowTotal >") + ContextoInforme::NumeroGeneral(tCantidad) +
              QStringLiteral(" </TD>"));
    arc.Linea(" <TD align='right' class=TableRowTotal > </TD>");
    for (double v : {tValor, tImpuestos, tConIva})
        arc.Linea(QStringLiteral(" <TD align='right' class=TableRowTotal > $ ") + dinero(v) + QStringLiteral(" </TD>"));
    arc.Linea("</TR>");
    arc.Linea(" </table>");
    arc.Linea("<br>");
}

void VentaProductos(ContextoInforme& c) {
    EscritorInforme& arc = c.NumeroArc;
    if (!c.EstadisticasListas) reconstruir(c);
    if (!c.EstadisticasListas) {
        arc.Linea("<br>");
        return;
    }
    if (!c.FilasProductos.trimmed().isEmpty()) {
        tablaProductos(c);
        arc.Linea("<br>");
        return;
    }
    comprobarMonedas(c);
    clsRecordset rs;
    c.Consultar(SqlGruposProductos(c), rs);
    if (rs.Eof()) {
        cabeceraProductos(arc);
        const QString& k = c.RowActual;
        arc.Linea("<tr>");
        arc.Linea(QStringLiteral("<td class=") + k + QStringLiteral(" >*** SIN DATOS ***</td>"));
        for (int i = 0; i < 3; ++i) arc.Linea(QStringLiteral("<td class=") + k + QStringLiteral(" ></td>"));
        arc.Linea("</tr>");
        arc.Linea("</table>");
    } else {
        const QList<Producto> productos = leerProductos(c);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString id = campo(rs, "IdRubro"), desc = campo(rs, "DescRubro");
            c.DetallePaso = id + QStringLiteral(" - ") + desc;
            c.Paso();
            grupoProductos(c, productos, id, desc, numero(rs, "Cantidad"), numero(rs, "ValorVenta"), numero(rs, "AlicIva"));
        }
        if (!c.FilasProductos.trimmed().isEmpty()) tablaProductos(c);
    }
    arc.Linea("<br>");
}

void BandaHoraria(ContextoInforme& c) {
    EscritorInforme& arc = c.NumeroArc;
    auto cabecera = [&] {
        for (const char* l : {" <table Border=0 CellPadding=3  WIDTH=100%>",
                              " <th colspan=4 class=TableTitulo>Control De Ventas por Banda Horaria</th>", " <tr>",
                              " <td class=TableCaption > Rango </td>", " <td class=TableCaption> Cantidad Cptes </td>",
                              " <td class=TableCaption> Valor Venta S/IVA </td>",
                              " <td class=TableCaption> Valor Venta </td>", " </tr>"})
            arc.Linea(l);
    };

    const LimitesBandas lim = LeerLimitesBandas(c);
    if (lim.filas <= 0) {
        cabecera();
        const QString& k = c.RowActual;
        arc.Linea("<TR>");
        arc.Linea(QStringLiteral(" <TD class=") + k + QStringLiteral(" >*** SIN DATOS ***</TD>"));
        arc.Linea(QStringLiteral(" <TD class=") + k + QStringLiteral(" ></TD>"));
        for (int i = 0; i < 2; ++i) arc.Linea(QStringLiteral(" <TD class=") + k + QStringLiteral(" > </TD>"));
        arc.Linea("</TR>");
        arc.Linea(" </table>");
        return;
    }

    // Every sale of the period by one query, grouped per hour and box and
    // shared out here: an hour of the period goes to its band; a sale with
    // no recording time, or recorded outside the period, to a row of its
    // own. So the TOTAL, the sum of the rows, holds every sale.
    struct Grupo {
        QString comprobantes;
        double valor = 0, valorSinIva = 0;
    };
    struct Aparte {
        double comprobantes = 0, valor = 0, valorSinIva = 0;
        void sumar(const Grupo& g) {
            comprobantes += clsFunciones::TextoAMoneda(g.comprobantes);
            valor += g.valor;
            valorSinIva += g.valorSinIva;
        }
    };
    const VentanaBandas ventana = ventanaBandas(c);
    QHash<QDateTime, QList<Grupo>> grupos;
    Aparte sinHora, fueraDelPeriodo;
    std::optional<QDateTime> primeraHora, ultimaHora;
    // One group of an hour (its parts as read; no hour: no recording time).
    const auto agrupar = [&](const Grupo& g, bool conHora, const QString& anio, const QString& mes, const QString& dia,
                             const QString& horaTexto) {
        if (!conHora) {
            sinHora.sumar(g);
            return;
        }
        const auto n = [](const QString& t) { return int(clsFunciones::TextoAMoneda(t)); };
        const QDateTime hora(QDate(n(anio), n(mes), n(dia)), QTime(n(horaTexto), 0));
        if (!hora.isValid() || !ventana.contiene(hora)) {
            fueraDelPeriodo.sumar(g);
            return;
        }
        grupos[hora].append(g);
        if (!primeraHora || hora < *primeraHora) primeraHora = hora;
        if (!ultimaHora || hora > *ultimaHora) ultimaHora = hora;
    };
    if (lim.horas) {
        for (const LimitesBandas::Hora& h : *lim.horas)
            agrupar(Grupo{h.comprobantes, h.valor, h.valorSinIva}, !h.hora.isNull(), h.anio, h.mes, h.dia, h.hora);
    } else {
        clsRecordset rs;
        c.Consultar(SqlBandas(c), rs);
        for (; !rs.Eof(); rs.MoveNext())
            agrupar(Grupo{campo(rs, "Comprobantes"), numero(rs, "ValorVenta"), numero(rs, "ValorVentaSIVA")},
                    !rs.Campo(QStringLiteral("Hora")).isNull(), campo(rs, "Anio"), campo(rs, "Mes"), campo(rs, "Dia"),
                    campo(rs, "Hora"));
    }

    // The bands run from the first sale recorded in the period to the last;
    // an hour that got its first sale between the two reads widens them.
    auto enLaVentana = [&](const std::optional<QDateTime>& t) { return t && ventana.contiene(*t) ? t : std::nullopt; };
    auto horaDe = [](const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), 0)); };
    std::optional<QDateTime> primero = enLaVentana(lim.primera), ultimo = enLaVentana(lim.ultima);
    if (primeraHora && (!primero || *primeraHora < horaDe(*primero))) primero = *primeraHora;
    if (ultimaHora && (!ultimo || *ultimaHora > horaDe(*ultimo))) ultimo = ultimaHora->addSecs(3599);

    cabecera();
    double tComprobantes = 0, tSinIva = 0, tValor = 0;
    // One data row: the row class moves on and the totals add what it shows.
    auto fila = [&](const QString& rotulo, const QString& comprobantes, double sinIva, double valor) {
        const QString& cl = c.CambiarFila();
        tComprobantes = clsFunciones::RedondearMoneda(tComprobantes + clsFunciones::TextoAMoneda(comprobantes), 4);
        tSinIva += ContextoInforme::Redondeado(sinIva);
        tValor += ContextoInforme::Redondeado(valor);
        arc.Linea(" <tr>");
        arc.Linea(QStringLiteral(" <td class=") + cl + QStringLiteral(" >") + rotulo + QStringLiteral("</td>") +
                  QStringLiteral(" <td align=right class=") + cl + QStringLiteral("> ") + comprobantes +
                  QStringLiteral(" </td>") + QStringLiteral(" <td align=right class=") + cl + QStringLiteral(" > $ ") +
                  dinero(sinIva) + QStringLiteral(" </td>") + QStringLiteral(" <td align=right class=") + cl +
                  QStringLiteral(" > $ ") + dinero(valor) + QStringLiteral(" </td>"));
        arc.Linea(" </tr>");
    };

    if (primero && ultimo) {
        primero->setTime(QTime(primero->time().hour(), primero->time().minute(), primero->time().second()));
        const QDateTime horaInicial = horaDe(*primero);
        const qint64 bandas = horaInicial.secsTo(horaDe(*ultimo)) / 3600 + 1;
        QDateTime inicio = *primero;
        QDateTime hora = horaInicial;
        QDateTime fin = hora.addSecs(3599);
        for (qint64 k = 0; k < bandas; ++k) {
            const QString rango = QStringLiteral("Rango : ") + textoHora(inicio) + QStringLiteral(" a ") + textoHora(fin);
            const QList<Grupo> filasBanda = grupos.value(hora);
            if (filasBanda.isEmpty()) {
                const QString& cl = c.RowActual;
                arc.Linea(" <tr>");
                arc.Linea(QStringLiteral(" <td class=") + cl + QStringLiteral(" >") + rango + QStringLiteral("</td>"));
                arc.Linea(QStringLiteral(" <td align=right class=") + cl + QStringLiteral("> 0 </td>"));
                for (int i = 0; i < 2; ++i)
                    arc.Linea(QStringLiteral(" <td align=right class=") + cl + QStringLiteral(" > $ 0 </td>"));
                arc.Linea(" </tr>");
            }
            for (const Grupo& g : filasBanda) {
                c.DetallePaso = QStringLiteral("De ") + textoHora(inicio) + QStringLiteral(" a ") + textoHora(fin) +
                                QStringLiteral(" (") + g.comprobantes + QStringLiteral(")");
                c.Paso();
                fila(rango + QStringLiteral("  / <B> ") + QString::number(inicio.time().hour()) + QStringLiteral(" </B>hs "),
                     g.comprobantes, g.valorSinIva, g.valor);
            }
            hora = hora.addSecs(3600);
            inicio = hora;
            fin = hora.addSecs(3599);
            if (fin > *ultimo) {
                fin = *ultimo;
                if (inicio > fin) break;
            }
        }
    }

    // The sales no band holds, each kind in a row of its own when it has any.
    auto filaAparte = [&](const QString& rotulo, const Aparte& aparte) {
        if (aparte.comprobantes <= 0) return;
        const QString comprobantes = ContextoInforme::NumeroGeneral(aparte.comprobantes);
        c.DetallePaso = rotulo + QStringLiteral(" (") + comprobantes + QStringLiteral(")");
        c.Paso();
        fila(rotulo, comprobantes, aparte.valorSinIva, aparte.valor);
    };
    filaAparte(QStringLiteral("Sin hora registrada"), sinHora);
    filaAparte(QStringLiteral("Hora fuera del período"), fueraDelPeriodo);

    arc.Linea("<TR>");
    arc.Linea(" <TD class=TableRowTotal >TOTAL </TD>");
    arc.Linea(QStringLiteral(" <TD align='right' class=TableRowTotal >") + ContextoInforme::NumeroGeneral(tComprobantes) +
              QStringLiteral(" </TD>"));
    arc.Linea(QStringLiteral(" <TD align='right' class=TableRowTotal > $ ") + dinero(tSinIva) + QStringLiteral(" </TD>") +
              QStringLiteral(" <TD align='right' class=TableRowTotal > $ ") + dinero(tValor) + QStringLiteral(" </TD>"));
    arc.Linea("</TR>");
    arc.Linea(" </table>");
}

}  // namespace SeccionesVentas
