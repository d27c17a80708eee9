/*
 * Builds one SELECT over the ledger and turns its rows into an HTML table, writing each voucher to
 * the page as it is read. Escribir writes the head, runs Sql, and then either closes the table
 * with a placeholder row or loads two code-to-name tables and walks the recordset once. Every row
 * feeds running sums chosen by voucher type, which the closing row prints. Head, placeholder, data
 * and closing rows are all ten columns wide, so a column added to one has to be added to the
 * others.
 */
#include "SeccionDetalleVentas.h"

#include <QHash>

#include "ContextoInforme.h"
#include "CuadreEfectivo.h"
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
    // A query that fails gives an empty table: the section is still written, with codes that have
    // no name after them.
    if (!c.Consultar(sql, rs)) return r;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Keys go through normal() here and again at the lookup in conNombre; changing one side
        // alone would leave names unfound.
        const QString k = normal(clsFunciones::NoNulo(rs.Valor(0)));
        if (!r.contains(k)) r.insert(k, clsFunciones::NoNulo(rs.Valor(1)));
    }
    return r;
}

}  // namespace

// Both dates are inclusive. The inner join to MA_CUENTAS drops a line whose account is not there,
// while the left join to V_MV_Cpte keeps a line without a match, its ANULADA and
// FechaHora_grabacion null. Escribir finds the columns by the names given here (DH, IDCOMPROBANTE,
// Usuario), so an alias renamed here must be renamed there too.
QString Sql(const ContextoInforme& c) {
    // A blank CondicionCaja adds nothing; any other follows a bare AND, so one with an OR at its
    // top level must bring its own parentheses. CondicionRendidos gets no AND from this text and
    // has to carry its own.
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
           // What the page's own closings handed over is still the page's.
           CuadreEfectivo::CondicionRendidos(c.cn, c.IncluirRendidos, c.FechaReporte, c.CierresPropios,
                                             QStringLiteral("ordendecompra")) +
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
    // The head has already opened the first row, so the placeholder text and nine blank cells fill
    // its ten columns before the table closes. Returning here also spares the two name queries
    // when there are no lines.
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
    // Columns are found once, not by name on every row.
    const int cTc = rs.IndiceCampo(QStringLiteral("TC")), cId = rs.IndiceCampo(QStringLiteral("IDCOMPROBANTE")),
              cAnulada = rs.IndiceCampo(QStringLiteral("ANULADA")), cUnidad = rs.IndiceCampo(QStringLiteral("UNEGOCIO")),
              cVendedor = rs.IndiceCampo(QStringLiteral("IdVendedor")), cImporte = rs.IndiceCampo(QStringLiteral("IMPORTE")),
              cDh = rs.IndiceCampo(QStringLiteral("DH")), cFecha = rs.IndiceCampo(QStringLiteral("FECHA")),
              cCuenta = rs.IndiceCampo(QStringLiteral("CUENTA")), cNombre = rs.IndiceCampo(QStringLiteral("NOMBRE")),
              cUsuario = rs.IndiceCampo(QStringLiteral("Usuario")),
              cGrabacion = rs.IndiceCampo(QStringLiteral("FechaHora_grabacion"));
    // The cells' openings of the two row classes, made once.
    const QString claseNormal = QStringLiteral("TableRow"), claseAnulada = QStringLiteral("TableRow2");
    const AperturasFila normales(claseNormal), anuladas(claseAnulada);
    // Writes three pieces with no line break between them and converts nothing: a caller passes
    // the text through Html first.
    const auto celda = [&](const QString& apertura, QStringView texto, QStringView cierre) {
        arc.Texto(apertura);
        arc.Texto(texto);
        arc.Texto(cierre);
    };
    const auto texto = [&](int columna) { return clsFunciones::NoNulo(rs.Valor(columna)); };
    // A code and its name: rows in order repeat the same unit and
    // salesperson, whose cell is then made once.
    struct Ultimo {
        QString codigo, celda;
        bool hecho = false;
    } ultimaUnidad, ultimoVendedor;
    // Returns a reference into u, which the next call with the same u may overwrite; the unit and
    // the salesperson have an Ultimo each so that both references hold for the whole row. Code "
    // 1" named Centro gives "1-Centro", a code missing from the table gives "1-", and a blank code
    // gives an empty cell.
    const auto conNombre = [](Ultimo& u, const QString& codigo, const QHash<QString, QString>& tabla) -> const QString& {
        if (u.hecho && codigo == u.codigo) return u.celda;
        u.hecho = true;
        u.codigo = codigo;
        u.celda = codigo.trimmed();
        if (!u.celda.isEmpty()) u.celda += QLatin1Char('-') + tabla.value(normal(u.celda));
        return u.celda;
    };
    // The cancelled flag as its text reads; the flags are a few integers,
    // each read once.
    QHash<qlonglong, bool> marcas;
    // Only a non-null 64-bit integer goes through the cache, because reading constData as a
    // qlonglong is valid for that type alone. A null, as from a line without a match in V_MV_Cpte,
    // or a value of another type is converted from its text each time.
    const auto marcado = [&](const QVariant& v) {
        if (v.typeId() != QMetaType::LongLong || v.isNull()) return TextoABooleano(clsFunciones::NoNulo(v), false);
        const qlonglong n = *static_cast<const qlonglong*>(v.constData());
        const auto it = marcas.constFind(n);
        if (it != marcas.cend()) return *it;
        return *marcas.insert(n, TextoABooleano(clsFunciones::NoNulo(v), false));
    };
    // The first row was opened by the head, so only later rows open their own; without this flag
    // the table would start with an empty row.
    bool primera = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tc = texto(cTc);
        const QString id = texto(cId);
        c.Paso(tc, QLatin1Char('-'), id);
        const bool cancelado = marcado(rs.Valor(cAnulada));
        c.RowActual = cancelado ? claseAnulada : claseNormal;
        const AperturasFila& x = cancelado ? anuladas : normales;

        const QString& unidad = conNombre(ultimaUnidad, texto(cUnidad), unidades);
        const QString& vendedor = conNombre(ultimoVendedor, texto(cVendedor), vendedores);

        const double importe = ContextoInforme::Monto(rs.Valor(cImporte));
        // The sums add each amount after Redondeado, while the cell below prints from the
        // unrounded importe.
        const double sumado = ContextoInforme::Redondeado(importe);
        // A view into tc, not a copy: tc must stay alive and unchanged while t is used.
        const QStringView t = QStringView(tc).trimmed();
        // The voucher type, not the DH side, decides which sum an amount joins: CB, CBCT and CBFP
        // go to creditos and the other types to debitos. A TK of 100 and a CB of 60 leave debitos
        // at 100, creditos at 60 and dif at 40.
        if (t.compare(u"CB", Qt::CaseInsensitive) == 0 || t.compare(u"CBCT", Qt::CaseInsensitive) == 0 ||
            t.compare(u"CBFP", Qt::CaseInsensitive) == 0) {
            dif -= sumado;
            creditos += sumado;
        } else {
            dif += sumado;
            debitos += sumado;
        }
        const QString dh = texto(cDh);
        // The DH side only sets the printed sign: an importe of 150 with DH "H" shows as -150,
        // while the sums above have already taken it as 150.
        const bool haber = QStringView(dh).trimmed().compare(u"H", Qt::CaseInsensitive) == 0;

        if (!primera) arc.Linea("<TR>");
        primera = false;
        // The whole row is one line of the page.
        celda(x.texto, Html(ContextoInforme::TextoFecha(rs.Valor(cFecha)).trimmed()), u"</TD>");
        // The type and number cells both link to the same voucher, tc with id; only the visible
        // text changes between the two passes.
        for (const QString* enlazado : {&tc, &id}) {
            arc.Texto(x.enlace);
            EnlacesInforme::EscribirAnclaOrigen(arc, tc, id, QStringView(*enlazado).trimmed());
            arc.Texto(u"</TD></B>");
        }
        const QString cuenta = texto(cCuenta), nombre = texto(cNombre);
        arc.Texto(x.texto);
        arc.TextoHtml(QStringView(cuenta).trimmed());
        arc.Texto(u" </TD>");
        arc.Texto(x.texto);
        arc.TextoHtml(QStringView(nombre).trimmed());
        arc.Texto(u"</TD>");
        arc.Texto(x.derecha);
        if (cancelado) arc.Texto(u"**ANULADO**  ");
        // The right-aligned opening, and the cancelled mark if there is one, are already written,
        // so the amount takes the first slot and the middle one stays empty.
        celda(ContextoInforme::Importe(haber ? -importe : importe), {}, u"</TD>");
        celda(x.texto, Html(vendedor), u"</TD>");
        celda(x.texto, Html(unidad), u"</TD>");
        celda(x.texto, Html(texto(cUsuario).trimmed()), u"</TD>");
        celda(x.texto, Html(ContextoInforme::TextoFecha(rs.Valor(cGrabacion)).trimmed()), u"</TD>");
        arc.Linea(u"</TR>");
    }
    arc.Linea("<TR>");
    arc.Linea(" <TD class=TableRowTotal >TOTAL </TD>");
    // TOTAL and these four blanks fill five columns, which puts Dif under Importe, Débitos under
    // Vendedor and Créditos under U.Negocio; two more blanks complete the ten.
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
