/*
 * Builds the HTML fragments that voucher pages have in common and appends them to the page through
 * e.arc.Linea, so the order of the calls is the order on the page. Nothing is kept between calls
 * except that page, and some fragments leave a table open for the caller to fill and close. Where
 * a fragment needs data it queries through e.consultar, with values formatted by e.texto, and
 * campo, Html or valor turn the fields into text. The reception rows and the entry link go through
 * a trimmed ClaveComprobante, from which EnlacesInforme makes the address.
 */
#include "SeccionesPagina.h"

#include "ModConfiguracion.h"
#include "Reloj.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace SeccionesPagina {

using EnlacesInforme::ClaveComprobante;
using namespace PaginaVisor;

// Ignores case but not blanks: "cb" matches "CB", while a padded "CB  " does not, so trim first
// where padding is possible.
bool esTipo(const QString& tc, const char* tipo) { return tc.compare(QLatin1String(tipo), Qt::CaseInsensitive) == 0; }

// The text comes back unescaped, fit for building keys; pass it through Html before writing it to
// the page.
QString campo(const clsRecordset& rs, const char* nombre) { return clsFunciones::NoNulo(rs.Campo(QString::fromLatin1(nombre))); }

void filaEmpresa(EscrituraPagina& e) {
    const QString nombre = Html(Cfg(QStringLiteral("NOMBRE"), nullptr, QStringLiteral("DATOS")));
    e.arc.Linea(kTabla + QStringLiteral("<TR VALIGN=TOP>") +
                QStringLiteral("<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>") +
                nombre + QStringLiteral("</I></B></FONT></TD> ") + QStringLiteral("<TD COLSPAN=15> </TD>") +
                QStringLiteral("<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>") +
                QStringLiteral("<TD> </TD> ") +
                QStringLiteral("<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>") +
                AhoraLocal().date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("</I></FONT></TD> ") +
                QStringLiteral("</TR> ") + QStringLiteral("<TR VALIGN=TOP> ") + QStringLiteral("</TR> </TABLE>"));
}

// Starts with a cell because titulo leaves its last row open: 76 columns are taken there and this
// cell makes 77. It closes its rows but not the table, so what is written next continues inside
// it. Passed as finSinDescripcion, it makes both outcomes of titulo end alike.
QString finTituloConDescripcion() {
    return QStringLiteral("<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT "
                          "SIZE=1>&nbsp;</FONT></TD>") +
           QStringLiteral("</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");
}

// tablaTipos is joined into the SQL as it stands, so it must be a plain table name and never user
// input.
void titulo(EscrituraPagina& e, const ClaveComprobante& c, bool consultar, const QString& tablaTipos,
            const QString& finSinDescripcion) {
    const QString inicio = kTabla + QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>") +
                           QStringLiteral("<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' "
                                          "Times New Roman '><B><I><U>");
    const QString detallado = QStringLiteral("</U></I></B></FONT></TD>") +
                              QStringLiteral("</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>") +
                              QStringLiteral("<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>");
    clsRecordset rs;
    // The order of the tests matters: with consultar false no query runs, and Eof is asked only
    // after a query that succeeded. A failed query and a missing type both fall through to the
    // title with the type code.
    if (consultar &&
        e.consultar(QStringLiteral("SELECT DESCRIPCION FROM ") + tablaTipos +
                        QStringLiteral("  with(nolock) WHERE CODIGO=") + e.texto(c.tc),
                    rs) &&
        !rs.Eof()) {
        // With branch 0001, number 00001234 and letter A this reads "description - 000100001234
        // A"; the fallback below puts the type code in front instead, as in "FC 000100001234 A".
        e.arc.Linea(inicio + valor(rs.Campo(QStringLiteral("DESCRIPCION"))) + QStringLiteral(" - ") +
                    Html(c.sucursal + c.numero + QLatin1Char(' ') + c.letra) + detallado + finTituloConDescripcion());
        return;
    }
    e.arc.Linea(inicio + Html(c.tc + QLatin1Char(' ') + c.sucursal + c.numero + QLatin1Char(' ') + c.letra) + detallado +
                finSinDescripcion);
}

// Leaves the inner table open: the caller writes the rows and then the closing tag. The title and
// captions are not escaped, and each caption must be a whole cell, since they are joined with
// nothing between them.
void encabezadoDetalle(EscrituraPagina& e, const char* titulo, const QStringList& captions) {
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>") +
                QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>") + QString::fromLatin1(titulo) +
                QStringLiteral("</B>") + kTabla + captions.join(QString()));
}

// texto goes in as HTML, so the caller escapes it, as recepciones does. The HREF has no quotes,
// and an unquoted value ends at the first blank, so the link must contain none.
QString celdaEnlace(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                    const QString& texto, const QString& cuenta) {
    const ClaveComprobante k{tc.trimmed(), sucursal.trimmed(), numero.trimmed(), letra.trimmed(), cuenta.trimmed()};
    return QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=") + Html(EnlacesInforme::EnlaceComprobante(k)) +
           QLatin1Char('>') + texto + QStringLiteral("</TD>");
}

void recepciones(EscrituraPagina& e, const ClaveComprobante& c, const QStringList& tipos) {
    // Types outside the list cost no query. The match ignores case but not padding, and an empty
    // list writes nothing.
    if (!tipos.contains(c.tc, Qt::CaseInsensitive)) return;
    clsRecordset rs;
    const QString sql =
        QStringLiteral("SELECT V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE from V_MV_STOCK  with(nolock) "
                       "WHERE V_MV_STOCK.TC_ORIGEN=") +
        e.texto(clsFunciones::CompletarCodigo(c.tc, 4)) + QStringLiteral(" and V_MV_STOCK.IDCOMPROBANTE_ORIGEN=") +
        e.texto(c.IdComprobante()) + QStringLiteral(" AND SECUENCIA = 1");
    // Leaving before the heading keeps an empty section off the page, whether the query failed or
    // found no rows.
    if (!e.consultar(sql, rs) || rs.Eof()) return;
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>") +
                QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INFORMES DE RECEPCION</B>") + kTabla +
                QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>FECHA</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE</TD>"));
    for (; !rs.Eof(); rs.MoveNext()) {
        // The identifier is cut by position, 4 + 8 + 1: "000100001234A" gives branch "0001",
        // number "00001234" and letter "A". With a shorter one the missing parts come out empty.
        const QString tc = campo(rs, "TC"), id = campo(rs, "IDCOMPROBANTE");
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableRowdETALLE>") +
                    valor(rs.Campo(QStringLiteral("FECHA"))) + kFinCelda +
                    celdaEnlace(tc, id.left(4), id.mid(4, 8), id.mid(12, 1), Html(tc + QLatin1Char(' ') + id)) +
                    QStringLiteral("</TR>"));
    }
    e.arc.Linea("</TABLE>");
}

namespace {
// The result is written to the cell as it is: an unknown code is escaped here, but baja is not, so
// it must already be valid HTML.
QString textoAccion(const QString& tipo, const QString& baja) {
    if (tipo.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) return QStringLiteral("ALTA");
    if (tipo.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) return baja;
    if (tipo.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0) return QStringLiteral("MODIFICACION");
    return Html(tipo);
}
}  // namespace

// condicionExtra is appended straight after the voucher's identifier, so it must bring its own
// leading blank and AND; empty, it leaves every action of the voucher in the list.
void historial(EscrituraPagina& e, const ClaveComprobante& c, const QString& condicionExtra, const QString& baja) {
    const QString sql = QStringLiteral("SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  "
                                       "with(nolock) WHERE TC=") +
                        e.texto(clsFunciones::CompletarCodigo(c.tc, 4)) + QStringLiteral(" and IDCOMPROBANTE=") +
                        e.texto(c.IdComprobante()) + condicionExtra;
    clsRecordset rs;
    if (!e.consultar(sql, rs) || rs.Eof()) return;
    e.arc.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE><br><FONT SIZE=1 "
                               "FACE=' Times New Roman '>") +
                QStringLiteral("<B>HISTORIAL DE ACCIONES</B>") + kTabla + QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0>") +
                kCab + QStringLiteral(">TIPO ACCION</TD>") + kCab + QStringLiteral(">COMENTARIO</TD>") + kCab +
                QStringLiteral(">FECHA HORA</TD>") + kCab + QStringLiteral(">USUARIO</TD>") + kCab +
                QStringLiteral(">PC</TD></TR>"));
    const QString celda = QStringLiteral("<TD CLASS=TableRowDetalle>");
    for (; !rs.Eof(); rs.MoveNext())
        e.arc.Linea(QStringLiteral("<TR VALIGN=TOP>") + celda + textoAccion(campo(rs, "TIPO_ACCION"), baja) + kFinCelda +
                    celda + Html(campo(rs, "SYSTEMUSER")) + kFinCelda + celda +
                    valor(rs.Campo(QStringLiteral("FECHAHORA"))) + kFinCelda + celda + Html(campo(rs, "USUARIO")) +
                    kFinCelda + celda + Html(campo(rs, "PC")) + kFinCelda + QStringLiteral("</TR>"));
    e.arc.Linea("</TABLE>");
}

// cab must already stand on a row, since its fields are read without an Eof test.
void unidadNegocio(EscrituraPagina& e, const clsRecordset& cab) {
    e.arc.Linea(QStringLiteral("<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:  ") +
                Html(campo(cab, "unegocio")) + QStringLiteral(" - ") + Html(campo(cab, "unegociodescripcion")) +
                QStringLiteral("</b></font>"));
}

void enlaceAsiento(EscrituraPagina& e, const ClaveComprobante& c, const QString& cuenta) {
    // The account comes from the parameter alone: one held in c.cuenta is dropped unless the
    // caller passes it. The fields are filled by position, so keep their order.
    const ClaveComprobante k{c.tc.trimmed(), c.sucursal.trimmed(), c.numero.trimmed(), c.letra.trimmed(), cuenta.trimmed()};
    e.arc.Linea(QStringLiteral("<br> <HR NOSHADE> <A HREF=") + Html(EnlacesInforme::EnlaceAsiento(k)) +
                QStringLiteral("> [VER ASIENTO] <HR NOSHADE>"));
}

}  // namespace SeccionesPagina
