/*
 * Writes four HTML detail pages: stock voucher, sale or purchase, receipt or payment, and
 * accounting entry. Each public method pairs a Marco with a body function and passes both to
 * escribirPagina, which writes the head and title, runs the body only for a valid key, and then
 * adds the closing lines. The bodies read a header record first and stop there if it is not found.
 * Sections write to the same open page as they are called, so the order of the calls is the
 * layout. Each body gives back the account that the link to the accounting entry will carry.
 */
#include "PaginasCtrlDiff.h"

#include <functional>

#include "ContextoInforme.h"
#include "EstadoEjecucion.h"
#include "EscrituraPagina.h"
#include "SeccionesComprobante.h"
#include "SeccionesPagina.h"
#include "VisoresComprobante.h"
#include "clsConexionBD.h"
#include "clsCtrlDiff_HTM.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

using EnlacesInforme::ClaveComprobante;
using namespace PaginaVisor;
using namespace SeccionesPagina;
using Escritura = EscrituraPagina;

// What differs between the four pages' frames.
struct Marco {
    const char* tituloCabecera;
    // Table name passed on to titulo(). Only the sale and purchase frame names V_TA_CPTE; the
    // other three use TA_COMPROBANTES.
    const char* tablaTipos;
    bool finTituloCompleto;  // a title without description ends as one with it
    const char* cierre;      // nullptr: no closing line
    // False only for the accounting-entry page, which is itself the target of that link.
    bool enlaceAsiento;
};

// These four are filled by position, so a field added to Marco or moved within it must be changed
// in all of them. Two of the fields are bool and three are text pointers, and the compiler would
// not notice a swap between fields of the same type.
const Marco kMarcoStock{"BSC001CBTEdetalle", "TA_COMPROBANTES", false, "</TABLE>", true};
const Marco kMarcoComprobante{"BSC001CBTEdetalle", "V_TA_CPTE", false, "</TABLE>", true};
const Marco kMarcoRecibo{"BSC001RECIBOdetalle", "TA_COMPROBANTES", true, "</font></TABLE>", true};
const Marco kMarcoAsiento{"ControlDiferenciasCBTEctable", "TA_COMPROBANTES", false, nullptr, false};

// Brings a part of the voucher key to its column width before it is compared: 4 for type, branch
// and letter, 8 for the number. Using another width for one of them would make the comparison miss
// the stored rows.
QString cc(const QString& valor, int ancho) { return clsFunciones::CompletarCodigo(valor, ancho); }

// One page run: the file opened (retry opens again), head, business name and
// title, the body when the key passes the check, then the closing lines
// whatever the body did. The body answers the account its entry link carries.
bool escribirPagina(clsConexionBD& cn, int& consultas, qint64& nanos, const QString& archivo, const Marco& marco,
                    const ClaveComprobante& clave, const std::function<QString(Escritura&)>& cuerpo) {
    // The counters live in the PaginasCtrlDiff object and restart with each page, so they describe
    // the latest page only.
    consultas = 0;
    nanos = 0;
    Escritura e(cn, consultas, nanos);
    // Worked out before anything is written because the title needs it too. A key that fails the
    // check still produces a page with head, title and closing lines, just without a body.
    const bool claveValida = VisoresComprobante::ClaveValida(clave);
    // Starts as the account the page was asked for. That value remains when the body is skipped or
    // is ended early by FinPagina, so the link below always has one to use.
    QString cuentaEnlace = clave.cuenta;
    try {
        e.arc.Linea(clsCtrlDiff_HTM::getCabeceraHTML(QString::fromLatin1(marco.tituloCabecera), false));
        filaEmpresa(e);
        titulo(e, clave, claveValida, QString::fromLatin1(marco.tablaTipos),
               marco.finTituloCompleto ? finTituloConDescripcion() : QStringLiteral("</TR></TABLE>"));
        // Only the sale and purchase body can return something other than the account in the key;
        // it does so when the key came without one.
        if (claveValida) cuentaEnlace = cuerpo(e);
    } catch (const FinPagina&) {
    }
    // From here on the lines are written whether the body finished, was skipped or threw
    // FinPagina. The closing tag must come before the link, and the link before the end of the
    // document.
    if (marco.cierre) e.arc.Linea(marco.cierre);
    if (marco.enlaceAsiento) enlaceAsiento(e, clave, cuentaEnlace);
    e.arc.Linea("</body></html>");
    return e.cerrar(archivo);
}

// ---- shared lower sections -------------------------------------------------------

QString condicionCuenta(Escritura& e, const QString& cuenta, bool conCuenta) {
    // Returns an SQL fragment that starts with " and", so it can only follow a WHERE that already
    // holds a condition. It is empty when the page does not narrow by account.
    return conCuenta ? QStringLiteral(" and cuenta = ") + e.texto(cuenta) : QString();
}

// Writes the section title with the voucher's own key, then the three captions, and leaves the
// table open. aplicaciones adds the rows and closes it.
void encabezadoAplicacion(Escritura& e, const char* titulo, const ClaveComprobante& c) {
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>") +
                QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>") + QString::fromLatin1(titulo) +
                Html(c.tc + QLatin1Char(' ') + c.sucursal + c.numero + QLatin1Char(' ') + c.letra) +
                QStringLiteral("</B>") + kTabla +
                QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"));
}

// The vouchers this one applies (A) or that apply it (B), narrowed by the
// account when `conCuenta`; their links carry the account too.
void aplicaciones(Escritura& e, const ClaveComprobante& c, bool aplicadosPorEste, const QString& cuenta, bool conCuenta) {
    // One MV_APLICACION row links two vouchers: the plain columns name the one that applies, and
    // the _ORIGEN columns the one it is applied to. If receipt CB settles invoice FC, the row has
    // TC=CB and TCO_ORIGEN=FC. The receipt's page searches by the plain columns and lists FC; the
    // invoice's page searches by the origin columns and lists CB.
    const QString sql =
        aplicadosPorEste
            ? QStringLiteral("SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE "
                             "from MV_APLICACION  with(nolock) WHERE TC=") +
                  e.texto(cc(c.tc, 4)) + QStringLiteral(" and SUCURSAL=") + e.texto(cc(c.sucursal, 4)) +
                  QStringLiteral(" and NUMERO=") + e.texto(cc(c.numero, 8)) + QStringLiteral(" and LETRA=") +
                  e.texto(cc(c.letra, 4)) + condicionCuenta(e, cuenta, conCuenta)
            : QStringLiteral("SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE from MV_Aplicacion  with(nolock) "
                             "WHERE TCo_origen=") +
                  e.texto(cc(c.tc, 4)) + QStringLiteral(" and idcomprobante_origen=") + e.texto(c.IdComprobante()) +
                  condicionCuenta(e, cuenta, conCuenta);
    clsRecordset rs;
    // Leaves before the heading is written, so a voucher with no applications shows no empty
    // section.
    if (!e.consultar(sql, rs) || rs.Eof()) return;
    encabezadoAplicacion(e, aplicadosPorEste ? "COMPROBANTES APLICADOS POR " : "COMPROBANTES QUE APLICAN A ", c);
    // Row 0 holds the plain column names and row 1 the _ORIGEN names, which is the side opposite
    // to the one searched. Within a row the order is type, branch, number, letter and full id, and
    // the loop reads them by that position.
    const char* const campos[2][5] = {{"TC", "sucursal", "numero", "letra", "IDCOMPROBANTE"},
                                      {"TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN",
                                       "IDCOMPROBANTE_ORIGEN"}};
    const auto& f = campos[aplicadosPorEste ? 1 : 0];
    // The links carry the account only when the list was narrowed by it; a cuenta passed with
    // conCuenta false is ignored here as well as in the query.
    const QString enlaceCuenta = conCuenta ? cuenta : QString();
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tc = campo(rs, f[0]), s = campo(rs, f[1]), n = campo(rs, f[2]), l = campo(rs, f[3]);
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + celdaEnlace(tc, s, n, l, Html(tc), enlaceCuenta) +
                    celdaEnlace(tc, s, n, l, Html(campo(rs, f[4])), enlaceCuenta) + kFilaDerecha +
                    valor(rs.Campo(QStringLiteral("IMPORTE"))) + kFinCelda + QStringLiteral("</TR>"));
    }
    e.arc.Linea("</TABLE>");
}

// Builds the extra condition that historial receives for sales. It needs IDCOMPLEMENTO in the
// header record, and the purchase query in paginaRecibo does not select that column, so callers
// use it only when esVenta is true.
QString narrarComplemento(Escritura& e, const clsRecordset& cab) {
    return QStringLiteral(" AND IDCOMPLEMENTO=") +
           e.cn.FormatoSQL(cab.Campo(QStringLiteral("IDCOMPLEMENTO")), QStringLiteral("@"));
}

// ---- the stock page ------------------------------------------------------------------

QString paginaStock(Escritura& e, const ClaveComprobante& c, bool esVenta) {
    // Used by both queries below, ordering included. The header therefore comes from the voucher's
    // first line by SECUENCIA, then ID, and that same line opens the article list.
    const QString donde = QStringLiteral(" WHERE V_MV_STOCK.TC=") + e.texto(cc(c.tc, 4)) +
                          QStringLiteral(" and V_MV_STOCK.idcomprobante=") + e.texto(c.IdComprobante()) +
                          QStringLiteral(" ORDER BY V_MV_STOCK.SECUENCIA, V_MV_STOCK.ID");
    clsRecordset cab;
    // The outer joins keep the voucher when its warehouse or business unit has no matching row;
    // with inner joins the header would come back empty and the page would lose its whole body.
    if (!e.consultar(QStringLiteral("SELECT TC, IDCOMPROBANTE, FECHA,CUENTAPROVEEDOR,IDCOMPLEMENTO, CONTROLADOPOR, "
                                    "UNEGOCIO, V_TA_UnidadNegocio.descripcion as "
                                    "unegociodescripcion,V_MV_STOCK.IDDEPOSITO,V_TA_DEPOSITO.DESCRIPCION AS DESCDEP "
                                    "FROM V_MV_STOCK  with(nolock) LEFT OUTER JOIN V_TA_DEPOSITO ON "
                                    "V_MV_STOCK.IDDEPOSITO = V_TA_DEPOSITO.IDDEPOSITO LEFT OUTER JOIN "
                                    "V_TA_UnidadNegocio ON V_MV_STOCK.UNEGOCIO = V_TA_UnidadNegocio.Codigo") +
                         donde,
                     cab) ||
        cab.Eof())
        return c.cuenta;
    auto v = [&](const char* nombre) { return valor(cab.Campo(QString::fromLatin1(nombre))); };
    e.arc.Linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                QStringLiteral("<B>FECHA: </B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") + v("FECHA") +
                QStringLiteral("</TD>") + QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                QStringLiteral("<B>DEPOSITO: </B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") + v("IDDEPOSITO") +
                QStringLiteral(" - ") + v("DESCDEP") + QStringLiteral("</TD>"));
    e.arc.Linea("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>");
    e.arc.Linea("</TABLE>");

    clsRecordset rs;
    // V_MV_STOCK has one row per article line, so the header and the articles come from the same
    // view. The header read takes only the first row, while this one goes through them all.
    if (e.consultar(QStringLiteral("SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,PRECIOVENTA, ANULADO  from "
                                   "V_MV_STOCK  with(nolock)") +
                        donde,
                    rs) &&
        !rs.Eof()) {
        // Tested once, on the first line, whose mark stands for the whole voucher. The notice goes
        // out before the table starts, so it appears above the articles.
        if (clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("ANULADO"))) != 0)
            e.arc.Linea("<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>");
        encabezadoDetalle(e, "INSUMOS",
                          {QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea>") + kCab + QStringLiteral(">CODIGO</TD>"),
                           kCab + QStringLiteral(">DESCRIPCION</TD>"), kCab + QStringLiteral(" >UNIDAD</TD>"),
                           kCab + QStringLiteral(" ALIGN=right >CANTIDAD</TD>"),
                           kCab + QStringLiteral(" ALIGN=RIGHT >IMPORTE</TD></TR>")});
        // Each row writes five cells in the order of the five captions above; adding a column
        // means changing the SELECT list, the captions and this line together.
        for (; !rs.Eof(); rs.MoveNext())
            e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") +
                        QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") +
                        recortado(rs.Campo(QStringLiteral("IDARTICULO"))) + kFinCelda +
                        QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") +
                        recortado(rs.Campo(QStringLiteral("DESCRIPCION"))) + QStringLiteral(" </TD>") + kFila +
                        valor(rs.Campo(QStringLiteral("IDUNIDAD"))) + kFinCelda + kFilaDerecha +
                        valor(rs.Campo(QStringLiteral("CANTIDAD"))) + kFinCelda + kFilaDerecha +
                        valor(rs.Campo(QStringLiteral("PRECIOVENTA"))) + kFinCelda + QStringLiteral("</TR>"));
        e.arc.Linea("</TABLE>");
    }
    // Stock vouchers list their applications without an account condition, hence the empty account
    // and false. The sale and purchase page makes the same two calls with its account.
    aplicaciones(e, c, true, {}, false);
    aplicaciones(e, c, false, {}, false);
    recepciones(e, c, {QStringLiteral("OC")});
    // The condition on IDCOMPLEMENTO is added for sales only; otherwise historial gets an empty
    // text and searches by the voucher key alone.
    historial(e, c, esVenta ? narrarComplemento(e, cab) : QString());
    unidadNegocio(e, cab);
    return c.cuenta;
}


// ---- the sale or purchase page ---------------------------------------------------------

QString paginaComprobante(Escritura& e, const ClaveComprobante& c, bool esVenta) {
    using namespace SeccionesComprobante;
    // At this point the account is a condition only if the key brought one, so the header can be
    // found either way. The fields are completed once the header has been read.
    Variante va{esVenta, true, !c.cuenta.isEmpty(), c.cuenta};
    clsRecordset cab;
    // Without a header there is nothing for the sections to work from, so the page keeps only its
    // frame, and the link uses the account of the key as it came.
    if (!leerCabecera(e, c, va, cab)) return c.cuenta;
    // Opened without an account, the page takes its header's for every later
    // query and link: an empty one would find no purchase line and no
    // application.
    const QString cuenta = c.cuenta.isEmpty() ? campo(cab, "CUENTA").trimmed() : c.cuenta;
    // Must come after the header read, which supplies the account, and before the first section,
    // since these sections receive va. If the key has no account and the header holds "1101 ",
    // everything from here on uses "1101".
    va.conCuenta = true;
    va.cuenta = cuenta;
    // These five follow the printed layout: header block, goods, tasks, remarks and totals. All
    // but totals also take the voucher key, while the values they share travel in va and cab.
    bloqueCabecera(e, c, va, cab);
    insumos(e, c, va, cab);
    tareas(e, c, va, cab);
    observaciones(e, c, va, cab);
    totales(e, va, cab);
    aplicaciones(e, c, true, cuenta, true);
    aplicaciones(e, c, false, cuenta, true);
    recepciones(e, c, {QStringLiteral("OC")});
    historial(e, c, esVenta ? narrarComplemento(e, cab) : QString());
    unidadNegocio(e, cab);
    // Returns the account in use rather than the key's, so the link to the accounting entry is
    // narrowed even when the page was opened without one.
    return cuenta;
}

// ---- the receipt or payment page ---------------------------------------------------

QString paginaRecibo(Escritura& e, const ClaveComprobante& c, bool esVenta) {
    // The column lists below spell out the view's name, so t and columnas have to change together.
    // SQL Server compares these names without regard to case under the usual collations, which is
    // why V_MV_Cpte and v_mv_cpte can stand side by side.
    const QString t = esVenta ? QStringLiteral("V_MV_Cpte") : QStringLiteral("C_MV_Cpte");
    // The two lists differ: only sales bring IDCOMPLEMENTO and the three withholding amounts.
    // Amounts wrapped in isnull arrive as 0 when the stored value is null.
    const QString columnas =
        esVenta ? QStringLiteral("NOMBRE,COMENTARIOS, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, "
                                 "CODIGOPOSTAL, FECHA, v_mv_cpte.TELEFONO, ma_cuentasadic.contacto,unegocio, "
                                 "V_TA_UnidadNegocio.descripcion as unegociodescripcion, isnull(importe,0) as importe, "
                                 "isnull(RETGAN_Importe,0) as RETGAN_Importe ,isnull(RETIBR_Importe,0) as "
                                 "RETIBR_Importe,isnull(RETIVA_Importe,0) as RETIVA_Importe,  (V_MV_Cpte.impdescuento1 + "
                                 "V_MV_Cpte.impdescuento2 + V_MV_Cpte.impdescuento3 + V_MV_Cpte.impdescuento4) AS "
                                 "DESCUENTOS")
                : QStringLiteral("NOMBRE,COMENTARIOS, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, "
                                 "FECHA, c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto,unegocio, "
                                 "V_TA_UnidadNegocio.descripcion as unegociodescripcion, isnull(importe,0) as importe, "
                                 "(c_mv_Cpte.impdescuento1 + c_mv_Cpte.impdescuento2 + c_mv_Cpte.impdescuento3 + "
                                 "c_mv_Cpte.impdescuento4) AS DESCUENTOS");
    clsRecordset cab;
    // If the key matches more than one row, the lowest ID supplies the header, because only the
    // first record is read. The outer joins keep the voucher when the account has no additional
    // data or no business unit.
    if (!e.consultar(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + t +
                         QStringLiteral("  with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON ") + t +
                         QStringLiteral(".CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON ") + t +
                         QStringLiteral(".UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE ") + t + QStringLiteral(".TC=") +
                         e.texto(cc(c.tc, 4)) + QStringLiteral(" and ") + t + QStringLiteral(".idcomprobante=") +
                         e.texto(c.IdComprobante()) + QStringLiteral(" ORDER BY ") + t + QStringLiteral(".ID"),
                     cab) ||
        cab.Eof())
        return c.cuenta;
    auto v = [&](const char* nombre) { return valor(cab.Campo(QString::fromLatin1(nombre))); };
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=5>") +
                QStringLiteral("<B>Sr/s.:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") + v("NOMBRE") +
                QStringLiteral("</TD>") + QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                v("CUENTA") + QStringLiteral("</TD>") +
                QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>") +
                Html(c.tc + QLatin1Char(' ') + c.IdComprobante()) + QStringLiteral("</B></TD>"));
    // The cell is written in both cases so the row keeps its width; its content is left blank for
    // purchases, whose query does not select IDCOMPLEMENTO.
    e.arc.Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>") +
                (esVenta ? v("IDCOMPLEMENTO") : QString()) + QStringLiteral("</TD></TR>"));
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=8>") +
                QStringLiteral("<B>Domicilio:</B></TD>") + QStringLiteral("<TD class=TableCabeceravalor COLSPAN=15 NOWRAP>") +
                v("DOMICILIO") + QStringLiteral("</TD>") +
                QStringLiteral("</TR><TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=8>") +
                QStringLiteral("<B>Localidad:</B></TD>") +
                QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") + v("LOCALIDAD") +
                QStringLiteral("</TD>") + QStringLiteral("<TD cOLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>") +
                QStringLiteral("<B>Cp.</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>") +
                v("CODIGOPOSTAL") + QStringLiteral("</TD>") +
                QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>") +
                QStringLiteral("<B>Fecha:</B></TD>") +
                QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>") + v("FECHA") +
                QStringLiteral("</TD></TR>"));
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") +
                QStringLiteral("<B>Observaciones:</B></TD>") +
                QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + v("COMENTARIOS") +
                QStringLiteral("</B></TD>") + QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>") +
                QStringLiteral("<B>Contacto:</B></TD><TD COLSPAN=3> </TD>") +
                QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") + v("contacto") + QStringLiteral("</TD>") +
                QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>") +
                QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>") +
                v("TELEFONO") + QStringLiteral("</TD><TD COLSPAN=3> </TD></TR>"));
    e.arc.Linea("</TABLE>");

    // The payment lines: every ledger line of the receipt but the customer's
    // or supplier's own account.
    const QString celda = QStringLiteral("<TD CLASS=TableRowdETALLE>");
    // Leaving out the account in the header keeps just the means of payment. A receipt that books
    // cash 500 and a cheque for 300 against the customer's 800 shows the first two lines and not
    // the third. This depends on the header's CUENTA, so the query cannot run before the header
    // has been read.
    clsRecordset pagos;
    if (e.consultar(QStringLiteral("SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO,V_TA_BANCOS.IDBANCO,"
                                   "tj_cuotas, V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO, VENCIMIENTO,[DEBE-HABER] AS "
                                   "DH,IMPORTE  from MV_ASIENTOS  with(nolock) left join MA_CUENTAS on MA_CUENTAS.Codigo = "
                                   "MV_ASIENTOS.Cuenta left join V_TA_BANCOS on V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco "
                                   "Where TC=") +
                        e.texto(cc(c.tc, 4)) + QStringLiteral(" and SUCURSAL=") + e.texto(cc(c.sucursal, 4)) +
                        QStringLiteral(" and NUMERO=") + e.texto(cc(c.numero, 8)) + QStringLiteral(" and LETRA=") +
                        e.texto(cc(c.letra, 4)) + QStringLiteral(" and cuenta <> ") +
                        e.texto(clsFunciones::NoNulo(cab.Campo(QStringLiteral("CUENTA")))),
                    pagos) &&
        !pagos.Eof()) {
        // Written only when there is at least one payment line. Seven captions follow; the sixth
        // is blank and stands over the debit or credit mark of each line.
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>") +
                    QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>DETALLES DEL PAGO </B>") + kTabla +
                    QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>MEDIO DE PAGO</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle>NUMERO</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle >BANCO</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle >VENCIMIENTO</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle >CUOTAS</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT ></TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD>") + QStringLiteral("</TR>"));
        // The bank and the account name come through left joins, so a cash line with no bank is
        // still listed, with those parts of the row left without data.
        for (; !pagos.Eof(); pagos.MoveNext()) {
            auto p = [&](const char* nombre) { return valor(pagos.Campo(QString::fromLatin1(nombre))); };
            e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + celda + p("CUENTA") + QStringLiteral(" - ") +
                        p("DESCRIPCION") + kFinCelda + celda + p("NROCOMPROBANTEBANCARIO") + kFinCelda + celda +
                        p("IDBANCO") + QLatin1Char(' ') + p("DESCRIPCIONBANCO") + kFinCelda + celda + p("VENCIMIENTO") +
                        kFinCelda + celda + p("tj_cuotas") + kFinCelda + celda + p("DH") + kFinCelda + kFilaDerecha +
                        p("IMPORTE") + kFinCelda + QStringLiteral("</TR>"));
        }
        e.arc.Linea("</TABLE>");
    }

    // The vouchers it settles, with their own date and total.
    const bool compras = !esVenta || esTipo(c.tc, "PG") || esTipo(c.tc, "OPG") || esTipo(c.tc, "PGFP");
    // The view where the settled vouchers are looked up, which need not be the one the header came
    // from: types PG, OPG and PGFP use the purchases view even when esVenta is true.
    const QString h = compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE");
    clsRecordset afectados;
    // arg(h) fills each %1 with the view name, and it acts on the literal before the key values
    // are joined on, so a value that contained %1 would not be touched. An application whose
    // voucher is not in that view drops out of the join. IMPORTE is the voucher's full amount and
    // APLICADO the part this receipt covers: 1000 and 400 for an invoice paid in part.
    if (e.consultar(QStringLiteral("SELECT %1.FECHA,%1.IMPORTE, MV_APLICACION.TCO_ORIGEN,MV_APLICACION.SUCURSAL_ORIGEN,"
                                   "MV_APLICACION.NUMERO_ORIGEN,MV_APLICACION.LETRA_ORIGEN,MV_APLICACION."
                                   "IDCOMPROBANTE_ORIGEN, MV_APLICACION.IMPORTE AS APLICADO from MV_APLICACION, %1 WHERE "
                                   "MV_APLICACION.TCO_ORIGEN=%1.TC AND MV_APLICACION.IDCOMPROBANTE_ORIGEN=%1."
                                   "IDCOMPROBANTE AND MV_APLICACION.TC=")
                            .arg(h) +
                        e.texto(cc(c.tc, 4)) + QStringLiteral(" and MV_APLICACION.SUCURSAL=") +
                        e.texto(cc(c.sucursal, 4)) + QStringLiteral(" and MV_APLICACION.NUMERO=") +
                        e.texto(cc(c.numero, 8)) + QStringLiteral(" and MV_APLICACION.LETRA=") + e.texto(cc(c.letra, 4)),
                    afectados) &&
        !afectados.Eof()) {
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>") +
                    QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>COMPROBANTES AFECTADOS</B>") + kTabla +
                    QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>FECHA</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE ORIGINAL</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >APLICADO</TD></TR>"));
        for (; !afectados.Eof(); afectados.MoveNext()) {
            // The link is built from the origin columns, which identify the settled voucher; the
            // plain columns would lead back to this same receipt.
            const QString tc = campo(afectados, "TCO_ORIGEN");
            e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + celda + valor(afectados.Campo(QStringLiteral("FECHA"))) +
                        kFinCelda +
                        celdaEnlace(tc, campo(afectados, "SUCURSAL_ORIGEN"), campo(afectados, "NUMERO_ORIGEN"),
                                    campo(afectados, "LETRA_ORIGEN"),
                                    Html(tc + QLatin1Char(' ') + campo(afectados, "IDCOMPROBANTE_ORIGEN"))) +
                        kFilaDerecha + valor(afectados.Campo(QStringLiteral("IMPORTE"))) + kFinCelda + kFilaDerecha +
                        valor(afectados.Campo(QStringLiteral("APLICADO"))) + kFinCelda + QStringLiteral("</TR>"));
        }
        e.arc.Linea("</TABLE>");
    }

    const QString importe = v("importe");
    // The amount is printed twice, formatted by FormatoImporte and then in brackets as valor gives
    // it. Both read the header's importe, which isnull has already turned into 0 if it was null.
    e.arc.Linea(QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE><table  NOSHADE BORDER=0  CELLSPACING=0 "
                               "CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                QStringLiteral("<td class=TableCABpIE ><B> TOTAL:   </B></td>") + QStringLiteral("<td class=TableCABpIE>") +
                QStringLiteral("&nbsp;&nbsp;") +
                Html(clsFunciones::FormatoImporte(clsFunciones::NoNulo(cab.Campo(QStringLiteral("importe"))))) +
                QStringLiteral(" (") + importe + QStringLiteral(")") + QStringLiteral("</td> </TR></TABLE>"));
    // Repeats the header's COMENTARIOS, shown near the top as remarks, this time as the concept of
    // the payment.
    e.arc.Linea(QStringLiteral("<table NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                QStringLiteral("<td class=TableCABpIE ><B> EN CONCEPTO DE:   </B></td>") +
                QStringLiteral("<td class=TableCABpIE>") + QStringLiteral("&nbsp;&nbsp;") + v("COMENTARIOS") +
                QStringLiteral("</td> </TR></TABLE>"));
    e.arc.Linea(QStringLiteral("<BR><table  NOSHADE BORDER=1 CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                QStringLiteral("<td class=TableCABpIE > <B> DESCUENTOS OTORGADOS &nbsp;</B></td>") +
                QStringLiteral("<td class=TableCABpIE>&nbsp") + v("DESCUENTOS") + QStringLiteral("</td></TR><TR>") +
                QStringLiteral("<td class=TableCABpIE> <B> RETENCION GANACIAS   </B></td>") +
                QStringLiteral("<td class=TableCABpIE>&nbsp") + v("RETGAN_Importe") + QStringLiteral("</td></TR><TR>") +
                QStringLiteral("<td class=TableCABpIE> <B> RETENCION I. BRUTOS  </B></td>") +
                QStringLiteral("<td class=TableCABpIE>&nbsp") + v("RETIBR_Importe") + QStringLiteral("</td></TR><TR>") +
                QStringLiteral("<td class=TableCABpIE> <B> RETENCION IVA   </B></td>") +
                QStringLiteral("<td class=TableCABpIE>&nbsp") + v("RETIVA_Importe") + QStringLiteral("</td></TR>") +
                QStringLiteral("</table> <hr HEIGHT=3 NOSHADE>"));
    // Same rule as on the other voucher pages: the IDCOMPLEMENTO condition is built only for
    // sales, the one case in which this header holds that column.
    historial(e, c, esVenta ? narrarComplemento(e, cab) : QString());
    unidadNegocio(e, cab);
    return c.cuenta;
}

// ---- the accounting-entry page ----------------------------------------------------------

// An amount in ten-thousandths: the sums add exactly, four decimals fixed.
qint64 diezmilesimos(const QVariant& v) { return qRound64(clsFunciones::NoNuloNumero(v) * 10000.0); }

// Writes the entry's header, its lines and the two sums. It returns nothing because this page's
// frame has no entry link that would need an account; the caller supplies the key's account
// instead.
void paginaAsiento(Escritura& e, const ClaveComprobante& c) {
    // Shared by the account lookup and the header query. It begins with WHERE, so whatever is
    // added after it has to start with " and" or ORDER BY.
    const QString clave = QStringLiteral(" WHERE TC=") + e.texto(cc(c.tc, 4)) + QStringLiteral(" and sucursal=") +
                          e.texto(c.sucursal) + QStringLiteral(" and numero=") + e.texto(c.numero) +
                          QStringLiteral(" and letra=") + e.texto(c.letra);
    // With an account, the page keeps to the entry of the lowest-id line
    // booking it; an account the voucher does not book gives no entry.
    QString entrada, entradaAcciones;
    // Both texts stay empty when the key has no account, and the page then covers all the ledger
    // lines of the voucher, even if they belong to several entries.
    if (!c.cuenta.isEmpty()) {
        clsRecordset rs;
        // Type, month and entry number together identify the entry. Ordering by ID makes the
        // choice repeatable when the account is booked more than once, as only the first row is
        // read.
        if (!e.consultar(QStringLiteral("SELECT Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO] AS NumeroAsiento from "
                                        "mv_asientos  with(nolock)") +
                             clave + QStringLiteral(" and Cuenta = ") + e.texto(c.cuenta) +
                             QStringLiteral(" ORDER BY mv_asientos.ID"),
                         rs) ||
            rs.Eof())
            return;
        // The part common to both conditions. It is kept apart from the entry number because that
        // column is spelled differently in the two places searched.
        const QString seleccion = QStringLiteral(" and Tipo_Reg = ") +
                                  e.texto(clsFunciones::NoNulo(rs.Campo(QStringLiteral("Tipo_Reg")))) +
                                  QStringLiteral(" and Mes_Operativo = ") +
                                  e.cn.FormatoSQL(rs.Campo(QStringLiteral("Mes_Operativo")), QStringLiteral("@"));
        entrada = seleccion + QStringLiteral(" and [Numero Asiento] = ") +
                  e.cn.FormatoSQL(rs.Campo(QStringLiteral("NumeroAsiento")), QStringLiteral("@"));
        // For historial, which looks for the number under NumeroAsiento, while mv_asientos calls
        // it [Numero Asiento]. The values are the same in both conditions, so the history shown
        // belongs to the same entry as the lines.
        entradaAcciones = QStringLiteral(" ") + seleccion + QStringLiteral(" and NumeroAsiento = ") +
                          e.cn.FormatoSQL(rs.Campo(QStringLiteral("NumeroAsiento")), QStringLiteral("@"));
    }
    clsRecordset cab;
    // The first line by ID provides date, concept, month and number for the header. With no
    // account in the key, that is the first line of the whole voucher.
    if (!e.consultar(QStringLiteral("SELECT fecha,detalle,[NUMERO ASIENTO] AS NumeroAsiento, mes_operativo, unegocio, "
                                    "V_TA_UnidadNegocio.descripcion as unegociodescripcion from mv_asientos  with(nolock) "
                                    "left outer join V_TA_UnidadNegocio on mv_asientos.unegocio= "
                                    "V_TA_UnidadNegocio.codigo") +
                         clave + entrada + QStringLiteral(" ORDER BY mv_asientos.ID"),
                     cab) ||
        cab.Eof())
        return;
    // Zeros are put in front and the last characters kept, so the width is fixed: month 3 becomes
    // "003" and then "03", while 12 becomes "0012" and then "12".
    const QString mes = (QStringLiteral("00") + clsFunciones::NoNulo(cab.Campo(QStringLiteral("mes_operativo")))).right(2);
    // Same method with eight digits: 457 becomes "00000457", and with month 3 the page shows
    // 03-00000457. A number longer than eight digits would lose its leading ones.
    const QString numero =
        (QStringLiteral("00000000") + clsFunciones::NoNulo(cab.Campo(QStringLiteral("NumeroAsiento")))).right(8);
    e.arc.Linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption >") +
                QStringLiteral("<B>Asiento N\u00B0:</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor>") +
                Html(mes + QLatin1Char('-') + numero) + QStringLiteral("</TD></tr><tr>") +
                QStringLiteral("<TD class=TableCabeceracaption><B>Fecha:</B></TD>") +
                QStringLiteral("<TD class=TableCabeceraValor>") + QStringLiteral("&nbsp;") +
                valor(cab.Campo(QStringLiteral("fecha"))) + QStringLiteral("</TD></tr><tr>") +
                QStringLiteral("<TD class=TableCabeceraCaption ><B> Comprobante: </TD><TD class=TableCabeceraValor>") +
                QStringLiteral("&nbsp;") + Html(c.tc + QLatin1Char(' ') + c.IdComprobante()) +
                QStringLiteral("</TD></tr><tr>") +
                QStringLiteral("<TD class=TableCabeceraCaption ><B> Concepto: </TD><TD class=TableCabeceraValor>") +
                QStringLiteral("&nbsp;") + valor(cab.Campo(QStringLiteral("detalle"))) + QStringLiteral("</TD></tr>"));
    e.arc.Linea("</TABLE>");

    // Both sums are kept as whole ten-thousandths. 0.1 and 0.2 are added as 1000 and 2000, and
    // 3000 is divided back to 0.3 at the end; adding them as doubles would give
    // 0.30000000000000004, and equal debits and credits could print differently.
    qint64 debe = 0, haber = 0;
    clsRecordset rs;
    // Carries the same entrada condition as the header, so the lines and sums belong to the entry
    // named above. The left joins matter for the sums too: a line without a bank or a known
    // account must still be counted.
    if (e.consultar(QStringLiteral("SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO, V_TA_BANCOS.IDBANCO, "
                                   "tj_cuotas, V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO,VENCIMIENTO,[DEBE-HABER] AS "
                                   "DH,IMPORTE  from MV_ASIENTOS  with(nolock) left join MA_CUENTAS on MA_CUENTAS.Codigo = "
                                   "MV_ASIENTOS.Cuenta left join V_TA_BANCOS on V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco "
                                   "Where TC=") +
                        e.texto(cc(c.tc, 4)) + QStringLiteral(" and SUCURSAL=") + e.texto(cc(c.sucursal, 4)) +
                        QStringLiteral(" and NUMERO=") + e.texto(cc(c.numero, 8)) + QStringLiteral(" and LETRA=") +
                        e.texto(cc(c.letra, 4)) + entrada + QStringLiteral(" ORDER BY MV_ASIENTOS.ID"),
                    rs) &&
        !rs.Eof()) {
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>") +
                    QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>ASIENTOS </B>") + kTabla +
                    QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea>") + QStringLiteral("<TD CLASS=TableCABDetalle>CUENTA</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle>CHEQUE</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle >VENCIMIENTO</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle >CUOTAS</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >DEBE</TD>") +
                    QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >HABER</TD>") + QStringLiteral("</TR>"));
        const QString celda = QStringLiteral("<TD CLASS=TableRowdETALLE>");
        for (; !rs.Eof(); rs.MoveNext()) {
            // The mark is trimmed and compared without regard to case, so "d " counts as a debit.
            // Any other text, or none, leaves both flags false.
            const QString dh = campo(rs, "DH").trimmed();
            const bool esDebe = dh.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
            const bool esHaber = dh.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
            const QVariant importe = rs.Campo(QStringLiteral("IMPORTE"));
            // The amount goes into one of the two last columns and the other stays empty; both
            // cells are written so the columns stay aligned. A line with neither mark shows no
            // amount at all, which agrees with the sums. The cheque column joins the bank document
            // number and the bank's name with nothing between them.
            e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + celda + Html(campo(rs, "CUENTA")) + kFinCelda + celda +
                        Html(campo(rs, "DESCRIPCION")) + kFinCelda + celda +
                        Html(campo(rs, "NROCOMPROBANTEBANCARIO") + campo(rs, "DESCRIPCIONBANCO")) + kFinCelda + celda +
                        valor(rs.Campo(QStringLiteral("VENCIMIENTO"))) + kFinCelda + celda + Html(campo(rs, "tj_cuotas")) +
                        kFinCelda + QStringLiteral("<TD CLASS=TableRowdETALLE ALIGN=RIGHT>") +
                        (esDebe ? valor(importe) : QString()) + kFinCelda +
                        QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  >") + (esHaber ? valor(importe) : QString()) +
                        kFinCelda + QStringLiteral("</TR>"));
            // A line that is neither debit nor credit counts in neither sum.
            if (esDebe) debe += diezmilesimos(importe);
            else if (esHaber) haber += diezmilesimos(importe);
        }
        e.arc.Linea("</TABLE>");
    }
    // Non-breaking spaces are needed because a browser collapses a run of ordinary ones into a
    // single space. The 72 of them widen the label and push the two sums to the right.
    QString espacios;
    for (int i = 0; i < 72; ++i) espacios += QStringLiteral("&nbsp;");
    // Stands outside the test for lines, so the row is written even if the lines query fails or
    // finds nothing, with both sums at 0.
    e.arc.Linea(QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE><table width=100% NOSHADE BORDER=0  "
                               "CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                QStringLiteral("<td class=TableCABpIE ><B> Suma de Debitos y Creditos: ") + espacios +
                QStringLiteral(" </B></td>") +
                QStringLiteral("<td></td> <td></td> <td></td> <td></td> <td class=TableCABpIE align=right>") +
                ContextoInforme::NumeroGeneral(double(debe) / 10000.0) + QStringLiteral("</td>") +
                QStringLiteral("<td class=TableCABpIE align=right>") + ContextoInforme::NumeroGeneral(double(haber) / 10000.0) +
                QStringLiteral("</td></TR></TABLE> <hr HEIGHT=3 NOSHADE>"));
    // entradaAcciones, not entrada, belongs here because of the column name. It is empty when the
    // page was opened without an account, and the history then covers the voucher as a whole.
    historial(e, c, entradaAcciones, QStringLiteral("BAJA/MODIFIC"));
    unidadNegocio(e, cab);
}

}  // namespace

PaginasCtrlDiff::PaginasCtrlDiff(clsConexionBD& conexion) : m_cn(conexion) {}

// Uses the application's shared connection; the other constructor lets the caller choose one.
PaginasCtrlDiff::PaginasCtrlDiff() : m_cn(gConexion()) {}

// The lambda captures by reference, which holds because escribirPagina runs the body before it
// returns and does not keep it. The same is true of the three methods below.
bool PaginasCtrlDiff::PaginaStock(const QString& archivo, const ClaveComprobante& clave, bool esVenta) {
    return escribirPagina(m_cn, m_consultas, m_nanos, archivo, kMarcoStock, clave,
                          [&](Escritura& e) { return paginaStock(e, clave, esVenta); });
}

// esVenta reaches only the body, not the frame, so sales and purchases share the same title table
// and closing lines.
bool PaginasCtrlDiff::PaginaComprobante(const QString& archivo, const ClaveComprobante& clave, bool esVenta) {
    return escribirPagina(m_cn, m_consultas, m_nanos, archivo, kMarcoComprobante, clave,
                          [&](Escritura& e) { return paginaComprobante(e, clave, esVenta); });
}

bool PaginasCtrlDiff::PaginaRecibo(const QString& archivo, const ClaveComprobante& clave, bool esVenta) {
    return escribirPagina(m_cn, m_consultas, m_nanos, archivo, kMarcoRecibo, clave,
                          [&](Escritura& e) { return paginaRecibo(e, clave, esVenta); });
}

bool PaginasCtrlDiff::PaginaAsiento(const QString& archivo, const ClaveComprobante& clave) {
    // paginaAsiento returns nothing, so the lambda supplies the account that escribirPagina
    // expects. It goes unused, since kMarcoAsiento turns the entry link off.
    return escribirPagina(m_cn, m_consultas, m_nanos, archivo, kMarcoAsiento, clave, [&](Escritura& e) {
        paginaAsiento(e, clave);
        return clave.cuenta;
    });
}
