/*
 * Builds the HTML detail page of a sales or purchase voucher, and that of a request, by querying
 * the database and writing table markup. Both generators go through escribirPagina, which writes
 * the head and title, runs a body callback, then a closing one, and closes the file. For a voucher
 * the header row is read first and passed down, since sales detail queries filter by its
 * complement and the totals come from its columns. A Variante tells the sections whether to write
 * a sale or a purchase, and in which layout. The style sheet is written by a separate call to
 * writeStyleCSS.
 */
#include "clsConsCptesVtas.h"

#include <QFile>
#include <functional>

#include "ArchivoEntero.h"
#include "ContextoInforme.h"
#include "EscritorInforme.h"
#include "EscrituraPagina.h"
#include "SeccionesComprobante.h"
#include "SeccionesPagina.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "PaginaInforme.h"
#include "Reloj.h"
#include "VisoresComprobante.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

using EnlacesInforme::ClaveComprobante;
using namespace PaginaVisor;
using namespace SeccionesPagina;
using Escritura = EscrituraPagina;


// One element per line of the sheet; writeStyleCSS adds the line breaks. The class names are
// repeated by hand in the markup written further down, so renaming one here alone leaves those
// cells unstyled. The text has accented letters, which is why writing it goes through a
// conversion.
const char* const kEstilo[] = {
    "/* Documentador HTML style sheet */",
    "/* Define colores, fuentes y atributos de estilo  */",
    "/* Background de página */",
    "body { background-color: #FFFFFF }",
    "/* Colores de los enlaces */",
    "A:active { COLOR: red; text-decoration: none}",
    "A:link { COLOR: black; text-decoration: none }",
    "A:visited { COLOR: black; text-decoration: none }",
    "A {COLOR: black; text-decoration: none }",
    "/* Colores generales */",
    ".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}",
    ".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}",
    "/* Colores de tabla */",
    ".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }",
    ".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}",
    ".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}",
    ".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}",
    ".TableRow{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRow3{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowColor { background: #FFFFFF; }",
    ".RowHeader { background: #EEEEFF;}",
    ".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    ".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}",
    ".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    ".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    ".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    "/* Barra de navegación */",
    ".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}",
    ".BotonDisabled {background-color:#CCCCFF; color:#000000;}",
};
// Adding or dropping a line stops the build until this count is changed with it. A missing comma,
// which would join two literals into one element, is caught the same way.
static_assert(sizeof(kEstilo) / sizeof(kEstilo[0]) == 31);

}  // namespace

namespace SeccionesComprobante {

using EnlacesInforme::ClaveComprobante;
using namespace PaginaVisor;
using namespace SeccionesPagina;
using Escritura = EscrituraPagina;

// The two views share most columns, and the sales one adds its own, among them the complement,
// MATRICULA, MONEDA, the RET amounts and the third and fourth VAT rates. Code that reads an added
// column has to stay behind an esVenta test, as in bloqueCabecera and totales. Each piece with %1
// calls arg itself, and one call fills every %1 in that piece with the view's name.
static QString columnasCabecera(bool esVenta) {
    const QString t = esVenta ? QStringLiteral("V_MV_Cpte") : QStringLiteral("C_MV_Cpte");
    QString s = QStringLiteral("NOMBRE, %1.DOMICILIO, %1.LOCALIDAD, CUENTA, ").arg(t);
    if (esVenta) s += QStringLiteral("IDCOMPLEMENTO, ");
    s += QStringLiteral("CODIGOPOSTAL, FECHA, %1.observaciones, %1.comentarios, %1.TELEFONO, ").arg(t);
    if (esVenta) s += QStringLiteral("MATRICULA, MODELO, SERIE, FECHAESTINICIO, FECHAESTFIN, ");
    s += QStringLiteral("ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, "
                        "ANULADA, ");
    if (esVenta) s += QStringLiteral("v_mv_cpte.IdVendedor, v_mv_cpte.IDCOND_CPRA_VTA, ");
    s += QStringLiteral("importe, %1.cotizacion, %1.importe_s_iva, %1.porcdescuento1, %1.porcdescuento2, "
                        "%1.porcdescuento3, %1.porcdescuento4, %1.impdescuento1, %1.impdescuento2, %1.impdescuento3, "
                        "%1.impdescuento4, %1.ImporteImpuestosInternos, %1.AlicIva, %1.AlicIva2, %1.ImporteIva, "
                        "%1.AlicIvaRec, %1.ImporteIvaRec, %1.ImporteIva2")
             .arg(t);
    if (esVenta)
        s += QStringLiteral(", V_MV_Cpte.AlicIva3, V_MV_Cpte.AlicIva4, V_MV_Cpte.ImpIVA3, V_MV_Cpte.ImpIVA4, "
                            "v_mv_cpte.MONEDA, RETIVA_IMPORTE, RETGAN_IMPORTE, RETIBR_IMPORTE");
    return s;
}

// The header row, read once: the lower sections read it too.
bool leerCabecera(Escritura& e, const ClaveComprobante& c, const Variante& va, clsRecordset& rs) {
    const bool esVenta = va.esVenta;
    const QString t = esVenta ? QStringLiteral("V_MV_Cpte") : QStringLiteral("C_MV_Cpte");
    // The joins are LEFT OUTER so a voucher whose account has no MA_CUENTASADIC row, or whose
    // business unit is not found, still yields its header with those columns null. The type goes
    // through CompletarCodigo with width 4, as in the detail queries, so header and details
    // compare the same form.
    QString sql = QStringLiteral("SELECT ") + columnasCabecera(esVenta) + QStringLiteral(" FROM ") + t +
                  QStringLiteral("  with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON ") + t +
                  QStringLiteral(".CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON ") + t +
                  QStringLiteral(".UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE ") + t + QStringLiteral(".TC=") +
                  e.texto(clsFunciones::CompletarCodigo(c.tc, 4)) + QStringLiteral(" and ") + t +
                  QStringLiteral(".idcomprobante=") + e.texto(c.IdComprobante());
    // The drill-down pages take a purchase by its account and the lowest id
    // first on both sides.
    if (!esVenta && va.conCuenta) sql += QStringLiteral(" AND Cuenta = ") + e.texto(va.cuenta);
    // Only the first row is used, so when several headers match, this order makes the lowest id
    // the one shown.
    if (esVenta || va.desglose) sql += QStringLiteral(" order by id ");
    // A failed query and a voucher that is not there both read as false, and the caller then
    // leaves out every section that depends on the header.
    return e.consultar(sql, rs) && !rs.Eof();
}

// Writes the voucher's heading table from the row leerCabecera left current; it neither moves the
// recordset nor reads it again. Purchases stop after the contact and phone. Sales go on with the
// start date, the MATRICULA row and a second small table with the seller and the sale condition.
void bloqueCabecera(Escritura& e, const ClaveComprobante& c, const Variante& va, const clsRecordset& rs) {
    const bool esVenta = va.esVenta;
    auto v = [&](const char* campo) { return valor(rs.Campo(QString::fromLatin1(campo))); };
    e.arc.Linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                QStringLiteral("<B>Sr/s.:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") + v("NOMBRE") +
                QStringLiteral("</TD>") + QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                v("CUENTA") + QStringLiteral("</TD>") +
                QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>") +
                Html(c.tc + QLatin1Char(' ') + c.IdComprobante()) + QStringLiteral("</B></TD>"));
    e.arc.Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>") +
                (esVenta ? v("IDCOMPLEMENTO") : QString()) + QStringLiteral("</TD></TR>"));
    if (clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("ANULADA"))) != 0)
        e.arc.Linea("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante ANULADO</TD></TR>");
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") +
                QStringLiteral("<B>Domicilio:</B></TD>") +
                QStringLiteral("<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>") + v("DOMICILIO") +
                QStringLiteral("</TD>") + QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") +
                QStringLiteral("<B>Localidad:</B></TD>") +
                QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") + v("LOCALIDAD") +
                QStringLiteral("</TD>") + QStringLiteral("<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>") +
                QStringLiteral("<B>Cp.</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>") +
                v("CODIGOPOSTAL") + QStringLiteral("</TD>") +
                QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>") +
                QStringLiteral("<B>Fecha:</B></TD>") +
                QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>") + v("FECHA") +
                QStringLiteral("</TD></TR>"));
    // This line ends with its last row still open: sales add the Inicio cells to it, while
    // purchases close it in the branch below. The desglose page drops the observaciones cell and
    // keeps comentarios.
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") +
                QStringLiteral("<B>Observaciones:</B></TD>") +
                QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + v("comentarios") +
                QStringLiteral("</B></TD>") +
                (va.desglose ? QString()
                             : QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + v("observaciones") +
                                   QStringLiteral("</B></TD>")) +
                QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>") +
                QStringLiteral("<B>Contacto:</B></TD><TD COLSPAN=3> </TD>") +
                QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") + v("contacto") + QStringLiteral("</TD>") +
                QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>") +
                QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                v("TELEFONO") + QStringLiteral("</TD><TD COLSPAN=3> </TD>"));
    // Purchases end here. The columns read after this point are not in their SELECT, so nothing
    // below may run for them; the two lines close the row and the table left open above.
    if (!esVenta) {
        e.arc.Linea("</TR>");
        e.arc.Linea("</TABLE>");
        return;
    }
    e.arc.Linea(QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Inicio</I></B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                v("FECHAESTINICIO") + QStringLiteral("</FONT></TD></TR>"));
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") +
                QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Matrícula:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>") + v("MATRICULA") +
                QStringLiteral(" </TD>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=6><B>Modelo:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>") + v("MODELO") +
                QStringLiteral("</TD>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=4><B>Serie:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10>") + v("SERIE") +
                QStringLiteral("</TD>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Vence:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=9 NOWRAP>") +
                v("FECHAESTFIN") + QStringLiteral("</TD></TR> "));
    e.arc.Linea("</TABLE>");

    // The header holds only the codes, so each name is looked up by its code separately and shown
    // after it with a blank between. Code and name are joined before the call to Html, so both
    // pass through it together.
    const QString vendedor = clsFunciones::NoNulo(rs.Campo(QStringLiteral("IdVendedor")));
    const QString condicion = clsFunciones::NoNulo(rs.Campo(QStringLiteral("IDCOND_CPRA_VTA")));
    const QString nombreVendedor = clsFunciones::NoNulo(
        e.buscarCampo(QStringLiteral("v_ta_vendedores"), vendedor, QStringLiteral("Nombre"), QStringLiteral("IdVendedor")));
    const QString descCondicion = clsFunciones::NoNulo(e.buscarCampo(
        QStringLiteral("v_ta_cpra_vta"), condicion, QStringLiteral("Descripcion"), QStringLiteral("IdCond_Cpra_Vta")));
    e.arc.Linea(QStringLiteral("<TABLE><TR VALIGN=TOP>") +
                QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Vendedor:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>") +
                Html(vendedor + QLatin1Char(' ') + nombreVendedor) + QStringLiteral(" </TD>") +
                QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=6><B>Cond. Venta:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                Html(condicion + QLatin1Char(' ') + descCondicion) + QStringLiteral("</TD>") +
                QStringLiteral("</TR> </TABLE>"));
}

// The condition of a detail query: the type key and the voucher id, and on
// the sales side the header's complement (a missing one reads 0).
static QString condicionDetalle(Escritura& e, const ClaveComprobante& c, const Variante& va, const clsRecordset& cab) {
    const bool esVenta = va.esVenta;
    // Starts with a blank since callers append it straight after "with(nolock)"; an ORDER BY may
    // follow it.
    QString w = QStringLiteral(" WHERE TC=") + e.texto(clsFunciones::CompletarCodigo(c.tc, 4)) +
                QStringLiteral(" and idcomprobante=") + e.texto(c.IdComprobante());
    if (!esVenta && va.conCuenta) w += QStringLiteral(" and cuenta = ") + e.texto(va.cuenta);
    // The complement comes from the header row already chosen, so the lines shown belong to that
    // same header and not to another complement of the same type and id. For purchases cab is not
    // read.
    if (esVenta)
        w += QStringLiteral(" and idcomplemento=") + e.cn.FormatoSQL(cab.Campo(QStringLiteral("IDCOMPLEMENTO")),
                                                                      QStringLiteral("@"));
    return w;
}

// The net amount of a sales line: price without VAT times quantity, in
// four-decimal fixed point. A line without either shows nothing.
static QString neto(const QVariant& precio, const QVariant& cantidad) {
    // Both factors are rounded before multiplying and the product again. With a price of 2.50006
    // and a quantity of 3, the price becomes 2.5001 and the net 7.5003; multiplying first would
    // give 7.50018, shown as 7.5002. Null is tested beforehand because the conversion always
    // yields a number, which would then be shown as an amount.
    if (precio.isNull() || cantidad.isNull()) return {};
    const double p = clsFunciones::RedondearMoneda(clsFunciones::NoNuloNumero(precio), 4);
    const double q = clsFunciones::RedondearMoneda(clsFunciones::NoNuloNumero(cantidad), 4);
    return ContextoInforme::NumeroGeneral(clsFunciones::RedondearMoneda(p * q, 4));
}

// Minutes as hours with two decimals.
static QString horas(const QVariant& minutos) {
    // The value is divided by 60 and always has two decimals: 90 gives 1,50 and 50 gives 0,83.
    // QString::number writes a point whatever the locale, so replacing it with a comma is enough.
    // A null leaves the cell blank, not 0,00.
    if (minutos.isNull()) return {};
    return QString::number(clsFunciones::NoNuloNumero(minutos) / 60.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Writes the item table of the voucher. Heading cells and row cells are built in separate places
// and have to agree in number and order: nine columns for a sale, seven for a sale with desglose,
// which lacks ALICUOTA and NETO, and six for a purchase, which also lacks DTO.
void insumos(Escritura& e, const ClaveComprobante& c, const Variante& va, const clsRecordset& cab) {
    const bool esVenta = va.esVenta;
    clsRecordset rs;
    // Sales lines come in id order; the purchase query sets none. IMPORTE_S_IVA is fetched to work
    // out the net of each line, while the total shown is the stored one.
    const QString sql =
        esVenta ? QStringLiteral("SELECT IDARTICULO,DESCRIPCION,ALICIVA,IMPORTE_S_IVA,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,"
                                 "IMPORTEDTO from V_MV_CPTEInsumos  with(nolock)") +
                      condicionDetalle(e, c, va, cab) + QStringLiteral(" order by V_MV_CPTEInsumos.id")
                : QStringLiteral("SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL from C_mv_CPTEInsumos  "
                                 "with(nolock)") +
                      condicionDetalle(e, c, va, cab);
    if (!e.consultar(sql, rs) || rs.Eof()) return;
    // The first caption carries the opening TR and the total's caption the closing one, so every
    // list given to encabezadoDetalle has to begin with codigo and end with total.
    const QString codigo = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea>") + kCab + QStringLiteral(">CODIGO</TD>");
    const QString descripcion = kCab + QStringLiteral(">DESCRIPCION</TD>");
    const QString unidad = kCab + QStringLiteral(" >UNIDAD</TD>");
    const QString cantidad = kCab + QStringLiteral(" ALIGN=right >CANTIDAD</TD>");
    const QString importe = kCab + QStringLiteral(" ALIGN=RIGHT >IMPORTE</TD>");
    const QString total = kCab + QStringLiteral(" ALIGN=RIGHT >TOTAL</TD></TR>");
    // The drill-down page shows neither the rate nor the net of a sale's line.
    if (esVenta && va.desglose)
        encabezadoDetalle(e, "INSUMOS",
                          {codigo, descripcion, unidad, cantidad, importe, kCab + QStringLiteral(" ALIGN=RIGHT >DTO</TD>"),
                           total});
    else if (esVenta)
        encabezadoDetalle(e, "INSUMOS",
                          {codigo, descripcion, kCab + QStringLiteral(">ALICUOTA</TD>"), kCab + QStringLiteral(">NETO</TD>"),
                           unidad, cantidad, importe, kCab + QStringLiteral(" ALIGN=RIGHT >DTO</TD>"), total});
    else
        encabezadoDetalle(e, "INSUMOS", {codigo, descripcion, unidad, cantidad, importe, total});
    QString linea;
    for (; !rs.Eof(); rs.MoveNext()) {
        auto v = [&](const char* campo) { return valor(rs.Campo(QString::fromLatin1(campo))); };
        auto r = [&](const char* campo) { return recortado(rs.Campo(QString::fromLatin1(campo))); };
        linea = QStringLiteral("<TR VALIGN=TOP>");
        if (esVenta) {
            linea += QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") + r("IDARTICULO") + kFinCelda;
            linea += QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") + r("DESCRIPCION") + QStringLiteral(" </TD>");
            if (!va.desglose) {
                linea += kFila + v("ALICIVA") + kFinCelda;
                linea += kFila + neto(rs.Campo(QStringLiteral("IMPORTE_S_IVA")), rs.Campo(QStringLiteral("CANTIDAD"))) +
                         kFinCelda;
            }
            linea += kFila + v("IDUNIDAD") + kFinCelda;
            linea += kFilaDerecha + v("CANTIDAD") + kFinCelda;
            linea += kFilaDerecha + v("IMPORTE") + kFinCelda;
            linea += kFilaDerecha + v("IMPORTEDTO") + kFinCelda;
            linea += kFilaDerecha + v("TOTAL") + kFinCelda;
        } else {
            linea += QStringLiteral("<TD CLASS=TableROWDetalle>  <font color=BLACK>") + r("IDARTICULO") + QStringLiteral(" </TD>");
            linea += QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") + r("DESCRIPCION") + QStringLiteral(" </TD>");
            linea += kFila + v("IDUNIDAD") + kFinCelda;
            linea += kFilaDerecha + v("CANTIDAD") + kFinCelda;
            linea += kFilaDerecha + v("IMPORTE") + kFinCelda;
            linea += kFilaDerecha + v("TOTAL") + kFinCelda;
        }
        linea += QStringLiteral("</TR>");
        e.arc.Linea(linea);
    }
    e.arc.Linea("</TABLE>");
}

// Sales and purchases have the same task columns, so one query text serves both and only the table
// name changes. The HORAS column goes through horas because it is held in minutes, while the
// hourly value and the total are shown as stored and are not recalculated.
void tareas(Escritura& e, const ClaveComprobante& c, const Variante& va, const clsRecordset& cab) {
    const bool esVenta = va.esVenta;
    clsRecordset rs;
    const QString sql = QStringLiteral("SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from ") +
                        (esVenta ? QStringLiteral("V_MV_CPTETareas") : QStringLiteral("C_mv_CPTETareas")) +
                        QStringLiteral("  with(nolock)") + condicionDetalle(e, c, va, cab);
    if (!e.consultar(sql, rs) || rs.Eof()) return;
    encabezadoDetalle(e, "TAREAS",
                      {QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea>") + kCab + QStringLiteral(">CODIGO</TD>"),
                       kCab + QStringLiteral(">DESCRIPCION</TD>"), kCab + QStringLiteral(" ALIGN=RIGHT >HORAS</TD>"),
                       kCab + QStringLiteral(" ALIGN=RIGHT >VALOR</TD>"),
                       kCab + QStringLiteral(" ALIGN=RIGHT >TOTAL</TD></TR>")});
    for (; !rs.Eof(); rs.MoveNext())
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableROWDetalle>   ") +
                    recortado(rs.Campo(QStringLiteral("IDTAREA"))) + QStringLiteral(" </TD>") +
                    QStringLiteral("<TD CLASS=TableROWDetalle> ") + recortado(rs.Campo(QStringLiteral("DESCRIPCION"))) +
                    QStringLiteral(" </TD>") + kFilaDerecha + horas(rs.Campo(QStringLiteral("HORAS"))) + kFinCelda +
                    kFilaDerecha + valor(rs.Campo(QStringLiteral("VALORHORA"))) + kFinCelda + kFilaDerecha +
                    valor(rs.Campo(QStringLiteral("TOTAL"))) + kFinCelda + QStringLiteral("</TR>"));
    e.arc.Linea("</TABLE>");
}

// Follows the same pattern as tareas: shared columns, the table chosen by side, condicionDetalle
// for the filter, and nothing written when there are no rows. The remark goes through NoNulo and
// Html, where the type is passed to recortado.
void observaciones(Escritura& e, const ClaveComprobante& c, const Variante& va, const clsRecordset& cab) {
    const bool esVenta = va.esVenta;
    clsRecordset rs;
    const QString sql = QStringLiteral("SELECT TIPO_OBS,OBSERVACION,IMPORTE from ") +
                        (esVenta ? QStringLiteral("V_MV_CPTE_Observ") : QStringLiteral("C_mv_CPTE_Observ")) +
                        QStringLiteral("  with(nolock)") + condicionDetalle(e, c, va, cab);
    if (!e.consultar(sql, rs) || rs.Eof()) return;
    encabezadoDetalle(e, "OBSERVACIONES",
                      {QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea>") + kCab + QStringLiteral(">TIPO</TD>"),
                       kCab + QStringLiteral(">OBSERVACIONES</TD>"),
                       kCab + QStringLiteral(" ALIGN =RIGHT >IMPORTE</TD></TR>")});
    for (; !rs.Eof(); rs.MoveNext())
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableROWDetalle>  ") +
                    recortado(rs.Campo(QStringLiteral("TIPO_OBS"))) + QStringLiteral(" </TD>") + kFila +
                    Html(clsFunciones::NoNulo(rs.Campo(QStringLiteral("OBSERVACION")))) + kFinCelda + kFilaDerecha +
                    valor(rs.Campo(QStringLiteral("IMPORTE"))) + kFinCelda + QStringLiteral("</TR>"));
    e.arc.Linea("</TABLE>");
}

// ---- payment means and totals ---------------------------------------------------

void mediosDePago(Escritura& e, const ClaveComprobante& c) {
    // Only these three types have the section; for others nothing is written and no query is run.
    if (!esTipo(c.tc, "CB") && !esTipo(c.tc, "CBCT") && !esTipo(c.tc, "CBFP")) return;
    // The heading comes before the query, unlike in the detail sections, so a voucher of these
    // types without entries still shows the captions over an empty table.
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>") +
                QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>MEDIOS DE PAGOS</B>") + kTabla +
                QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea>") + kCab + QStringLiteral(">TIPO</TD>") + kCab +
                QStringLiteral(">DETALLE</TD>") + kCab + QStringLiteral(" ALIGN =RIGHT >IMPORTE</TD></TR>"));
    // The instalments text is joined on the server: SQLite's + would add.
    const QString cuotas = e.cn.Concatenar(
        {QStringLiteral("'Cuotas: '"), QStringLiteral("cast (  a.TJ_Cuotas  as varchar(20))")});
    // Reads the accounting entry by type, branch, number and letter, leaving out the line with
    // secuencia 1. A line with three instalments shows "Cuotas: 3"; with a zero or null count the
    // test fails and the bank voucher number is shown. The inner join drops a line whose account
    // is not in ma_cuentas.
    const QString sql =
        QStringLiteral("SELECT A.[DEBE-HABER] AS DH  , a.VENCIMIENTO , a.CUENTA ,b.descripcion, a.importe, case when "
                       "tj_cuotas >= 1 then ") +
        cuotas + QStringLiteral(" Else a.NroComprobanteBancario end As observaciones \r\nfrom mv_asientos a inner join "
                                "ma_cuentas b on a.Cuenta = b.Codigo WHERE TC=") +
        e.texto(clsFunciones::CompletarCodigo(c.tc, 4)) + QStringLiteral(" and sucursal=") + e.texto(c.sucursal) +
        QStringLiteral(" and numero = ") + e.texto(c.numero) + QStringLiteral(" and letra = ") + e.texto(c.letra) +
        QStringLiteral(" and secuencia > 1  ");
    clsRecordset rs;
    if (e.consultar(sql, rs))
        for (; !rs.Eof(); rs.MoveNext()) {
            // A line on the H side gets a minus sign in front of its amount as text, so one that
            // would read 250 reads -250; the value itself is not changed.
            const bool haber =
                clsFunciones::NoNulo(rs.Campo(QStringLiteral("DH"))).compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
            e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableROWDetalle>  ") +
                        recortado(rs.Campo(QStringLiteral("descripcion"))) + QStringLiteral(" </TD>") + kFila +
                        Html(clsFunciones::NoNulo(rs.Campo(QStringLiteral("observaciones")))) + QLatin1Char(' ') +
                        valor(rs.Campo(QStringLiteral("VENCIMIENTO"))) + kFinCelda + kFilaDerecha +
                        (haber ? QStringLiteral("-") : QString()) + valor(rs.Campo(QStringLiteral("importe"))) +
                        kFinCelda + QStringLiteral("</TR>"));
        }
    e.arc.Linea("</TABLE>");
}

// A sum of header amounts: nothing when one of them is missing.
static QString suma(const clsRecordset& cab, const QStringList& campos) {
    double total = 0;
    for (const QString& campo : campos) {
        const QVariant v = cab.Campo(campo);
        // One null discards what was added so far: 100, 20 and null give an empty cell, not 120,
        // so a partial sum is not taken for the whole amount.
        if (v.isNull()) return {};
        total += clsFunciones::NoNuloNumero(v);
    }
    return ContextoInforme::NumeroGeneral(total);
}

// Writes the closing table tags and then the foot of the page: one caption row and four rows of
// six cells, for subtotal, discounts, taxes, VAT, VAT surcharge and total. Apart from the tax sum
// the figures are stored header columns, so nothing here is worked out from the lines above.
void totales(Escritura& e, const Variante& va, const clsRecordset& cab) {
    const bool esVenta = va.esVenta;
    auto v = [&](const char* campo) { return valor(cab.Campo(QString::fromLatin1(campo))); };
    QString moneda = QStringLiteral("$");
    // The desglose page has a fixed sign. Elsewhere a sale with a currency code shows that
    // currency's description from ta_monedas; a sale without one, and a purchase, keep the plain
    // "$". MONEDA is tested after esVenta because purchases do not select it.
    if (va.desglose) moneda = QStringLiteral("$:  ");
    else if (esVenta && !cab.Campo(QStringLiteral("MONEDA")).isNull())
        moneda = Html(clsFunciones::NoNulo(e.buscarCampo(QStringLiteral("ta_monedas"),
                                                         clsFunciones::NoNulo(cab.Campo(QStringLiteral("MONEDA"))),
                                                         QStringLiteral("Descripcion"), QStringLiteral("Codigo"))));
    // On the plain sales page four amounts share the cell: 10 of internal tax with 3, 2 and 5 in
    // the RET columns shows 20, and one null leaves it blank. Purchases and the desglose page show
    // the internal tax alone.
    const QString impuestos =
        esVenta && !va.desglose ? suma(cab, {QStringLiteral("ImporteImpuestosInternos"), QStringLiteral("RETIVA_IMPORTE"),
                             QStringLiteral("RETIBR_IMPORTE"), QStringLiteral("RETGAN_IMPORTE")})
                : v("ImporteImpuestosInternos");
    // Builds the column names from the number: 2 reads porcdescuento2 and impdescuento2. The arg
    // call applies to the first literal only, before the values are joined, so a percent sign in a
    // value is not taken for a placeholder.
    auto descuento = [&](int n) {
        return QStringLiteral("<td class=TableCABpIE >%1 (").arg(n) + v(QStringLiteral("porcdescuento%1").arg(n).toLatin1()) +
               QStringLiteral(") % ") + v(QStringLiteral("impdescuento%1").arg(n).toLatin1()) + QStringLiteral(" $</td>");
    };
    auto iva = [&](const char* alicuota, const char* importe) {
        return QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>") + v(alicuota) + QStringLiteral("% ") + v(importe) +
               QStringLiteral("</td>");
    };
    // Empty cells that keep rows two to four at the six columns of the caption row: one before the
    // discount, one after it, then the VAT cell and the last two, where only the first row has a
    // surcharge and a total.
    const QString vacia = QStringLiteral("<td class=TableCABpIE ></td>");
    const QString resto = QStringLiteral("<td class=TableCABpIE></td><td class=TableCABpIE></td>");
    QString fila1 = QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >") + v("importe_s_iva") + QStringLiteral("</td>") +
                    descuento(1) + QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >") + impuestos +
                    QStringLiteral("</td>") + iva("AlicIva", "ImporteIva") +
                    QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>(") + v("AlicIvaRec") + QStringLiteral(") % ") +
                    v("ImporteIvaRec") + QStringLiteral(" $</td>") + QStringLiteral("<td class=TableCABpIE ALIGN=right><B>") +
                    v("importe") + QStringLiteral("</B></td>");
    auto fila = [&](int n, const QString& celdaIva) { return vacia + descuento(n) + vacia + celdaIva + resto; };
    const QString sinIva = QStringLiteral("<td class=TableCABpIE ALIGN=CENTER></td>");
    // This write ends with an opening TR that the next one fills with the third row, and that one
    // in turn opens the fourth. The three writes therefore have to stay in this order with nothing
    // written between them.
    e.arc.Linea(QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE><table WIDTH=100% NOSHADE BORDER=0  "
                               "CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=C0C0C0>") +
                QStringLiteral("<td class=TableCABpIE > <B> SUBTOTAL:   </B></td>") +
                QStringLiteral("<td class=TableCABpIE> <B> DESCUENTOS:   </B></td>") +
                QStringLiteral("<td class=TableCABpIE> <B> IMPUESTOS:   </B></td>") +
                QStringLiteral("<td class=TableCABpIE> <B> IVA:   </B></td>") +
                QStringLiteral("<td class=TableCABpIE> <B> IVA RECARGO:   </B></td>") +
                QStringLiteral("<td class=TableCABpIE ALIGN=right> <B> TOTAL ") + moneda + QStringLiteral(" </B></td>") +
                QStringLiteral("</tr><TR>") + fila1 + QStringLiteral("</tr><TR>") + fila(2, iva("AlicIva2", "ImporteIva2")) +
                QStringLiteral("</tr><TR>"));
    // The third and fourth VAT rates are in the sales SELECT alone; a purchase gets an empty
    // centred cell in their place so the row keeps its six columns.
    e.arc.Linea(fila(3, esVenta ? iva("AlicIva3", "ImpIVA3") : sinIva) + QStringLiteral("</tr><TR>"));
    e.arc.Linea(fila(4, esVenta ? iva("AlicIva4", "ImpIVA4") : sinIva) + QStringLiteral("</tr>") +
                QStringLiteral("</table> <hr HEIGHT=3 NOSHADE>"));
}

}  // namespace SeccionesComprobante

namespace {

using namespace SeccionesComprobante;

// ---- applications, work order and receptions -------------------------------------

const QString kCapCuatro = QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>"
                                          "<TD CLASS=TableCABDetalle>COMPROBANTE</TD>");
// Second half of the caption row that kCapCuatro opens. They are separate so the FECHA caption can
// go between them, which makes four columns without the date and five with it.
const QString kCapRecibo = QStringLiteral("<TD CLASS=TableCABDetalle>RECIBO</TD><TD CLASS=TableCABDetalle ALIGN =RIGHT "
                                          ">IMPORTE</TD></TR>");

// Heading shared by the three application sections. The voucher named in it is the page's own,
// written like "FC 000100000012 A". conFecha has to match the rows the caller writes: a caption
// without its cell, or the reverse, shifts the amounts.
void encabezadoAplicacion(Escritura& e, const char* titulo, const ClaveComprobante& c, bool conFecha) {
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>") +
                QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>") + QString::fromLatin1(titulo) +
                Html(c.tc + QLatin1Char(' ') + c.sucursal + c.numero + QLatin1Char(' ') + c.letra) +
                QStringLiteral("</B>") + kTabla + kCapCuatro +
                (conFecha ? QStringLiteral("<TD CLASS=TableCABDetalle>FECHA</TD>") : QString()) + kCapRecibo);
}

QString recibo(const clsRecordset& rs) {
    return Html(campo(rs, "TC_PRINT") + QLatin1Char(' ') + campo(rs, "IDCOMPROBANTE_PRINT"));
}

// Lists the vouchers this one applies to: the filter is on the applying side of MV_APLICACION and
// the links are built from the ORIGEN side. aplicantes asks the same table the other way round.
void aplicados(Escritura& e, const ClaveComprobante& c) {
    const QString sql =
        QStringLiteral("SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE, "
                       "TC_PRINT, IDCOMPROBANTE_PRINT  from MV_APLICACION  with(nolock) WHERE TC=") +
        e.texto(clsFunciones::CompletarCodigo(c.tc, 4)) + QStringLiteral(" and SUCURSAL=") + e.texto(c.sucursal) +
        QStringLiteral(" and NUMERO=") + e.texto(c.numero) + QStringLiteral(" and LETRA=") + e.texto(c.letra);
    clsRecordset rs;
    if (!e.consultar(sql, rs) || rs.Eof()) return;
    encabezadoAplicacion(e, "COMPROBANTES APLICADOS POR ", c, false);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tc = campo(rs, "TCO_ORIGEN"), s = campo(rs, "SUCURSAL_ORIGEN"), n = campo(rs, "NUMERO_ORIGEN"),
                      l = campo(rs, "LETRA_ORIGEN");
        // All three linked cells lead to the origin voucher, the printed number included. An
        // origin of type RM shows two dashes in place of its amount.
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + celdaEnlace(tc, s, n, l, Html(tc)) +
                    celdaEnlace(tc, s, n, l, Html(campo(rs, "IDCOMPROBANTE_ORIGEN"))) +
                    celdaEnlace(tc, s, n, l, recibo(rs)) +
                    (tc.compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0
                         ? QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP> -- </TD>")
                         : kFilaDerecha + valor(rs.Campo(QStringLiteral("IMPORTE"))) + kFinCelda) +
                    QStringLiteral("</TR>"));
    }
    e.arc.Linea("</TABLE>");
}

// Lists the vouchers that applied to this one, finding them by the origin type and id; the links
// lead to the applying voucher. Only sales look up a date. The left join keeps an application
// whose voucher is not in V_MV_Cpte, with a null date, and matching on the complement as well as
// type and id stops other complements from repeating the row.
void aplicantes(Escritura& e, const ClaveComprobante& c, bool esVenta) {
    const QString condicion = QStringLiteral(" WHERE TCo_origen=") + e.texto(clsFunciones::CompletarCodigo(c.tc, 4)) +
                              QStringLiteral(" and idcomprobante_origen=") + e.texto(c.IdComprobante());
    // The date is the applying voucher's, one row per application.
    const QString sql =
        esVenta ? QStringLiteral("SELECT V_MV_Cpte.FECHA,MV_Aplicacion.TC,MV_Aplicacion.sucursal,MV_Aplicacion.numero,"
                                 "MV_Aplicacion.letra,MV_Aplicacion.IDCOMPROBANTE, MV_Aplicacion.IMPORTE, "
                                 "MV_Aplicacion.TC_PRINT, MV_Aplicacion.IDCOMPROBANTE_PRINT from MV_Aplicacion "
                                 "with(nolock) LEFT JOIN V_MV_Cpte on V_MV_Cpte.TC = MV_Aplicacion.TC and "
                                 "V_MV_Cpte.IDCOMPROBANTE = MV_Aplicacion.IDCOMPROBANTE and V_MV_Cpte.IDCOMPLEMENTO = "
                                 "MV_Aplicacion.IDCOMPLEMENTO  ") +
                      condicion
                : QStringLiteral("SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT "
                                 "from MV_Aplicacion  with(nolock)") +
                      condicion;
    clsRecordset rs;
    if (!e.consultar(sql, rs) || rs.Eof()) return;
    // The date caption follows esVenta, the same test that adds the FECHA cell in the loop, since
    // the purchase query has no such column.
    encabezadoAplicacion(e, "COMPROBANTES QUE APLICAN A ", c, esVenta);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tc = campo(rs, "TC"), s = campo(rs, "sucursal"), n = campo(rs, "numero"), l = campo(rs, "letra");
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + celdaEnlace(tc, s, n, l, Html(tc)) +
                    celdaEnlace(tc, s, n, l, Html(campo(rs, "IDCOMPROBANTE"))) +
                    (esVenta ? celdaEnlace(tc, s, n, l, valor(rs.Campo(QStringLiteral("FECHA")))) : QString()) +
                    celdaEnlace(tc, s, n, l, recibo(rs)) + kFilaDerecha + valor(rs.Campo(QStringLiteral("IMPORTE"))) +
                    kFinCelda + QStringLiteral("</TR>"));
    }
    e.arc.Linea("</TABLE>");
}

// For a PR voucher that names a work order, writes one row linking to it. The voucher is read
// again because nroordendetrabajo is not among the header columns. A missing voucher or a null
// number leaves the section out.
void ordenDeTrabajo(Escritura& e, const ClaveComprobante& c) {
    if (!esTipo(c.tc, "PR")) return;
    clsRecordset rs;
    if (!e.consultar(QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = ") + e.texto(c.tc) +
                         QStringLiteral(" AND IDCOMPROBANTE = ") + e.texto(c.IdComprobante()),
                     rs) ||
        rs.Eof() || rs.Campo(QStringLiteral("nroordendetrabajo")).isNull())
        return;
    // The order number is cut by position into the link's parts: 000100000123A gives branch 0001,
    // number 00000123 and letter A. A shorter number leaves the later parts short or empty, since
    // left and mid return what there is.
    const QString n = campo(rs, "nroordendetrabajo");
    const QString ot = QStringLiteral("OT");
    encabezadoAplicacion(e, "COMPROBANTES QUE APLICAN A ", c, false);
    // The first three cells carry the same link with different texts. The amount is that of the PR
    // voucher, not of the order, because only the voucher's row was read.
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + celdaEnlace(ot, n.left(4), n.mid(4, 8), n.mid(12, 1), ot) +
                celdaEnlace(ot, n.left(4), n.mid(4, 8), n.mid(12, 1), Html(n)) +
                celdaEnlace(ot, n.left(4), n.mid(4, 8), n.mid(12, 1), Html(ot + QLatin1Char(' ') + n)) + kFilaDerecha +
                valor(rs.Campo(QStringLiteral("Importe"))) + kFinCelda + QStringLiteral("</TR>"));
}

// ---- the request page --------------------------------------------------------------

void solicitud(Escritura& e, const ClaveComprobante& c) {
    // The request page reuses the layout of bloqueCabecera, with empty cells for the name,
    // address, town, postcode and phone. Both of its tables are read by request number alone; the
    // type in the key only appears in the caption.
    const QString nro = e.texto(c.IdComprobante());
    clsRecordset rs;
    if (!e.consultar(QStringLiteral("SELECT NroSolicitud,FechaCarga,FechaComprometido,Usuario,Comentario,FechaOrdenCpra,"
                                    "ProveedorSug,UNegocio,Transmision,Finalizada,Modo FROM SOLICITUDPNL WHERE "
                                    "NROSOLICITUD=") +
                         nro,
                     rs) ||
        rs.Eof())
        return;
    auto t = [&](const char* nombre) { return Html(campo(rs, nombre)); };
    e.arc.Linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                QStringLiteral("<B>Sr/s.:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") +
                QStringLiteral("</TD>") + QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                t("ProveedorSug") + QStringLiteral("</TD>") +
                QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>") +
                Html(c.tc + QLatin1Char(' ') + c.IdComprobante()) + QStringLiteral("</B></TD>"));
    e.arc.Linea("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>");
    // A request with no finished mark is not finished.
    if (clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("Finalizada"))) != 0)
        e.arc.Linea("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante FINALIZADO</TD></TR>");
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") +
                QStringLiteral("<B>Domicilio:</B></TD>") +
                QStringLiteral("<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>") + QStringLiteral("</TD>") +
                QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") +
                QStringLiteral("<B>Localidad:</B></TD>") +
                QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") + QStringLiteral("</TD>") +
                QStringLiteral("<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>") +
                QStringLiteral("<B>Cp.</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>") +
                QStringLiteral("</TD>") + QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>") +
                QStringLiteral("<B>Fecha:</B></TD>") +
                QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>") +
                valor(rs.Campo(QStringLiteral("FechaCarga"))) + QStringLiteral("</TD></TR>"));
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") +
                QStringLiteral("<B>Observaciones:</B></TD>") +
                QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + t("Comentario") +
                QStringLiteral("</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") +
                QStringLiteral("</B></TD>") +
                QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>") +
                QStringLiteral("<B>Usuario:</B></TD><TD COLSPAN=3> </TD>") +
                QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") + t("Usuario") + QStringLiteral("</TD>") +
                QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>") +
                QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                QStringLiteral("</TD><TD COLSPAN=3> </TD>"));
    e.arc.Linea(QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Comprometido</I></B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                valor(rs.Campo(QStringLiteral("FechaComprometido"))) + QStringLiteral("</FONT></TD></TR>"));
    e.arc.Linea("</TABLE>");

    // The header is complete and its table closed by now, so a request without items ends here
    // with the header alone on the page.
    clsRecordset det;
    if (!e.consultar(QStringLiteral("SELECT IDARTICULO,DESCRIPCION,UNIMED,CANTIDAD,PRECIO from SOLICITUDPNLDET  "
                                    "with(nolock) WHERE NroSolicitud=") +
                         nro,
                     det) ||
        det.Eof())
        return;
    // Five columns, with no total: PRECIO goes under the IMPORTE caption as stored and is not
    // multiplied by the quantity.
    encabezadoDetalle(e, "INSUMOS",
                      {QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea>") + kCab + QStringLiteral(">CODIGO</TD>"),
                       kCab + QStringLiteral(">DESCRIPCION</TD>"), kCab + QStringLiteral(" >UNIDAD</TD>"),
                       kCab + QStringLiteral(" ALIGN=right >CANTIDAD</TD>"),
                       kCab + QStringLiteral(" ALIGN=RIGHT >IMPORTE</TD></TR>")});
    for (; !det.Eof(); det.MoveNext())
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") +
                    recortado(det.Campo(QStringLiteral("IDARTICULO"))) + kFinCelda +
                    QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") +
                    recortado(det.Campo(QStringLiteral("DESCRIPCION"))) + QStringLiteral(" </TD>") + kFila +
                    valor(det.Campo(QStringLiteral("UNIMED"))) + kFinCelda + kFilaDerecha +
                    valor(det.Campo(QStringLiteral("CANTIDAD"))) + kFinCelda + kFilaDerecha +
                    valor(det.Campo(QStringLiteral("PRECIO"))) + kFinCelda + QStringLiteral("</TR>"));
    e.arc.Linea("</TABLE>");
}

// Shows what was prepared for an order. The type is fixed to NP in the query and only the id comes
// from the key, so the caller has to test the type first. The left join keeps an article with no
// row in v_ma_articulos, with its description null.
void preparacion(Escritura& e, const ClaveComprobante& c) {
    clsRecordset rs;
    const QString sql =
        QStringLiteral("select a.idarticulo, c.descripcion, a.idunidad, a.cantidad, a.cantidadpreparada, "
                       "b.idpreparacion, b.fecha_inicio, b.fecha_finalizacion, b.usuario from MV_PREPARACION_DETALLES "
                       "a inner join MV_PREPARACION b on  a.idpreparacion = b.idpreparacion left outer join "
                       "v_ma_articulos c on a.idarticulo = c.idarticulo where tc = 'NP' and idcomprobante = ") +
        e.texto(c.IdComprobante()) + QStringLiteral(" order by a.id");
    if (!e.consultar(sql, rs) || rs.Eof()) return;
    auto v = [&](const char* campo) { return valor(rs.Campo(QString::fromLatin1(campo))); };
    e.arc.Linea("<TABLE>");
    // The preparation's number, dates and user come joined to each detail row; the heading takes
    // them from the first row, before the loop moves on.
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE><br><FONT SIZE=2 "
                               "FACE=' Times New Roman '>") +
                QStringLiteral("<B>PREPARACION DE PEDIDO NRO: ") + v("idpreparacion") + QStringLiteral(" inicio: ") +
                v("fecha_inicio") + QStringLiteral(" Fin: ") + v("fecha_finalizacion") + QStringLiteral(" Usuario ") +
                v("usuario") + QStringLiteral("</B>") + kTabla + QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0>") +
                kCab + QStringLiteral(">Articulo</TD>") + kCab + QStringLiteral(">Descripcion</TD>") + kCab +
                QStringLiteral(">IdUnidad</TD>") + kCab + QStringLiteral(">Cantidad</TD>") + kCab +
                QStringLiteral(">Preparado</TD></TR>"));
    for (; !rs.Eof(); rs.MoveNext()) {
        // A line prepared in another quantity than ordered stands out: 10 ordered and 8 prepared
        // put all five cells in TableRow2, 10 and 10 in the plain class. More than ordered counts
        // as different too.
        const bool distinto = clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("cantidadpreparada"))) !=
                              clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("cantidad")));
        const QString celda = distinto ? QStringLiteral("<TD CLASS=TableRow2>") : QStringLiteral("<TD CLASS=TableRowDetalle>");
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + celda + v("idarticulo") + kFinCelda + celda + v("descripcion") +
                    kFinCelda + celda + v("idunidad") + kFinCelda + celda + v("cantidad") + kFinCelda + celda +
                    v("cantidadpreparada") + kFinCelda + QStringLiteral("</TR>"));
    }
    e.arc.Linea("</TABLE>");
}

}  // namespace

clsConsCptesVtas::clsConsCptesVtas(clsConexionBD& conexion) : m_cn(conexion) {}

clsConsCptesVtas::clsConsCptesVtas() : m_cn(gConexion()) {}

// Builds the whole sheet in memory and writes it in a single call. On failure it returns false,
// and a caller that passed error gets number 75 with the cause appended; a null pointer just loses
// the detail.
bool clsConsCptesVtas::writeStyleCSS(const QString& carpeta, ErrorInfo* error) {
    const QString ruta = clsFunciones::AgregarBarra(carpeta) + QString::fromLatin1(kHojaEstilo);
    QByteArray contenido;
    // The literals are read as UTF-8 before being converted: the accented letter of "página" takes
    // two bytes there and one in Windows-1252.
    for (const char* linea : kEstilo) contenido += clsFunciones::HaciaWindows1252(QString::fromUtf8(linea)) + "\r\n";
    QString causa;
    if (EscribirArchivoEntero(ruta, contenido, &causa)) return true;
    if (error)
        *error = ErrorInfo{75, QStringLiteral("No se pudo escribir la hoja de estilo. ") + causa,
                           QStringLiteral("writeStyleCSS"), {}};
    return false;
}

// Passes on the same sheet name that writeStyleCSS writes under, so the page head and the file
// cannot drift apart.
QString clsConsCptesVtas::getCabeceraHTML(const QString& titulo, bool conMarcos, std::optional<QDate> fecha) {
    return PaginaInforme::getCabeceraHTML2(titulo, conMarcos, QStringLiteral("Documentador HTML"),
                                           QString::fromLatin1(kHojaEstilo), fecha);
}

// One page run: the file opened (a failure asks, retry opens again), the
// head, the business-name row and the title, the body, then the closing
// lines, whatever the body did. False when the file could not be created.
namespace {
using namespace PaginaVisor;
bool escribirPagina(clsConexionBD& cn, int& consultas, qint64& nanos, const QString& archivo, const ClaveComprobante& clave,
                    const std::function<void(Escritura&, bool)>& cuerpo, const std::function<void(Escritura&)>& cierre) {
    // The counters belong to the caller and restart with each page, so figures of an earlier page
    // do not add to this one. They are zeroed before Escritura receives them.
    consultas = 0;
    nanos = 0;
    Escritura e(cn, consultas, nanos);
    // A key that is no voucher key reaches no query: the page shows it as
    // given, with nothing under it.
    const bool claveValida = VisoresComprobante::ClaveValida(clave);
    // A FinPagina thrown at any depth of the body ends it early; the sections after that point are
    // skipped and control goes to the closing. Other exceptions are not caught here.
    try {
        e.arc.Linea(clsConsCptesVtas::getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), false));
        filaEmpresa(e);
        titulo(e, clave, claveValida);
        cuerpo(e, claveValida);
    } catch (const FinPagina&) {
    }
    // Stands outside the try so it runs after a complete body and after a cut one alike, which
    // gives the page its final tags in both cases.
    cierre(e);
    return e.cerrar(archivo);
}
}  // namespace

// Writes the voucher page, with the sections called in page order. Those from bloqueCabecera to
// unidadNegocio run only when the header was found. Without it the page has just its head, title
// and closing lines, plus the preparation for an NP with a valid key.
bool clsConsCptesVtas::GenerarDetalleComprobante(const QString& archivo, const ClaveComprobante& clave, bool esVenta) {
    return escribirPagina(
        m_cn, m_consultas, m_nanos, archivo, clave,
        [&](Escritura& e, bool claveValida) {
            clsRecordset cab;
            // The Variante used throughout sets the sale flag and leaves desglose and conCuenta
            // off with an empty account, so this page shows the rate and net columns and the
            // observaciones cell. Every section has to get the same switches, or filters, selected
            // columns and cells would not agree.
            if (claveValida && leerCabecera(e, clave, Variante{esVenta, false, false, {}}, cab)) {
                bloqueCabecera(e, clave, Variante{esVenta, false, false, {}}, cab);
                insumos(e, clave, Variante{esVenta, false, false, {}}, cab);
                tareas(e, clave, Variante{esVenta, false, false, {}}, cab);
                observaciones(e, clave, Variante{esVenta, false, false, {}}, cab);
                mediosDePago(e, clave);
                totales(e, Variante{esVenta, false, false, {}}, cab);
                aplicados(e, clave);
                aplicantes(e, clave, esVenta);
                ordenDeTrabajo(e, clave);
                recepciones(e, clave, {QStringLiteral("OC"), QStringLiteral("RM")});
                // Sales narrow the history to the header's complement; the text starts with AND
                // since it extends a condition. Purchases pass an empty string and add nothing.
                historial(e, clave,
                          esVenta ? QStringLiteral(" AND IDCOMPLEMENTO=") +
                                        e.cn.FormatoSQL(cab.Campo(QStringLiteral("IDCOMPLEMENTO")), QStringLiteral("@"))
                                  : QString());
                unidadNegocio(e, cab);
            }
            // Tested apart from the header, so an NP whose header row was not found still shows
            // its preparation.
            if (claveValida && esTipo(clave.tc, "NP")) preparacion(e, clave);
        },
        [&](Escritura& e) {
            // These lines are written for an invalid key too, with enlaceAsiento called before the
            // body is closed.
            e.arc.Linea("</TABLE>");
            enlaceAsiento(e, clave);
            e.arc.Linea("</body></html>");
        });
}

// Writes the request page through the same frame. solicitud closes its own tables and this page
// has no link to an accounting entry, so the closing only ends the document.
bool clsConsCptesVtas::GenerarDetalleSolicitud(const QString& archivo, const ClaveComprobante& clave) {
    return escribirPagina(
        m_cn, m_consultas, m_nanos, archivo, clave,
        [&](Escritura& e, bool claveValida) {
            if (claveValida) solicitud(e, clave);
        },
        [](Escritura& e) { e.arc.Linea("</body></html>"); });
}
