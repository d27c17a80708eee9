/*
 * Writes the voucher listing as an HTML page: one row per voucher that passes the filters,
 * optional detail tables under the rows, and three closing lines with the total and the counts.
 * writeHTML builds one WHERE text with filtro and uses it for both the main query and the detail
 * queries, so they cover the same vouchers. Details are collected first into a hash keyed by
 * claveFila, then looked up while the rows are written. A FinPagina exception ends the body early,
 * but the closing note is still written and the file is still closed.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include "CotizacionComprobante.h"
#include "EnlacesInforme.h"
#include "EscrituraPagina.h"
#include "clsConsCptesVtas.h"

namespace {

using namespace PaginaVisor;

// The filter text: " WHERE " before the first condition, " AND " before the
// others; every value through the connection's literals.
QString filtro(const clsConexionBD& cn, const QString& t, const FiltrosListado& f) {
    // Stays empty when no filter is set, and the listing then covers the whole view. The emptiness
    // test in agregar relies on this, since it alone decides between WHERE and AND.
    QString w;
    auto agregar = [&](const QString& condicion) {
        w += (w.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condicion;
    };
    // A value with * or % becomes a LIKE pattern, with * turned into %: PER* gives nombre like
    // 'PER%'. Any other value must match the column exactly. The copy through QString(valor) is
    // needed because replace works in place and valor is const.
    auto patron = [&](const QString& columna, const QString& valor) {
        if (valor.contains(QLatin1Char('*')) || valor.contains(QLatin1Char('%')))
            return QStringLiteral("  ") + columna + QStringLiteral(" like ") +
                   cn.FormatoSQL(QString(valor).replace(QLatin1Char('*'), QLatin1Char('%')));
        return QStringLiteral("  ") + columna + QStringLiteral(" = ") + cn.FormatoSQL(valor);
    };
    // A number is filled with zeros to its width; other text goes as it is.
    auto relleno = [](const QString& valor, int ancho) {
        // Fills but never cuts: at width 4, "12" gives "0012" and "00012" also gives "0012", while
        // "12345" stays as it is and so cannot equal a four-character substring. Negative numbers
        // and text such as "A1" pass through unchanged.
        bool ok = false;
        const qlonglong n = valor.trimmed().toLongLong(&ok);
        return ok && n >= 0 ? QString::number(n).rightJustified(ancho, QLatin1Char('0')) : valor;
    };
    // Both date limits and both account limits are inclusive, and each works without its partner,
    // so a range may be open at either end. Accounts compare as text, not as numbers.
    if (!f.Fecha_Desde.isEmpty()) agregar(QStringLiteral(" FECHA>=") + cn.LiteralFecha(f.Fecha_Desde));
    if (!f.Fecha_Hasta.isEmpty()) agregar(QStringLiteral("  FECHA<=") + cn.LiteralFecha(f.Fecha_Hasta));
    if (!f.Cuenta_Desde.isEmpty()) agregar(QStringLiteral("  CUENTA>=") + cn.FormatoSQL(f.Cuenta_Desde));
    if (!f.Cuenta_Hasta.isEmpty()) agregar(QStringLiteral("  CUENTA<=") + cn.FormatoSQL(f.Cuenta_Hasta));
    if (!f.NombreLike.isEmpty()) agregar(patron(QStringLiteral("nombre"), f.NombreLike));
    // Two values do not work as a plain type: "CB" also brings in CBFP, and "CPTES" accepts any
    // type that is not blank. Everything else must equal the tc column.
    if (f.Tc_Origen == QLatin1String("CB"))
        agregar(QStringLiteral("  (") + t + QStringLiteral(".tc='CB' OR ") + t + QStringLiteral(".tc='CBFP' ) "));
    else if (f.Tc_Origen == QLatin1String("CPTES"))
        agregar(QStringLiteral("  ") + t + QStringLiteral(".tc <>''"));
    else if (!f.Tc_Origen.isEmpty())
        agregar(QStringLiteral("  ") + t + QStringLiteral(".tc=") + cn.FormatoSQL(f.Tc_Origen));
    // IDCOMPROBANTE is cut by position, counting from 1: characters 1 to 4 are the branch, 5 to 12
    // the number and 13 the letter. "000100000012A" therefore answers to branch 1, number 12 and
    // letter A, once the first two are filled with zeros.
    if (!f.Suc_Origen.isEmpty())
        agregar(QStringLiteral("  substring(") + t + QStringLiteral(".IDCOMPROBANTE,1,4)=") +
                cn.FormatoSQL(relleno(f.Suc_Origen, 4)));
    if (!f.Numero_Origen.isEmpty())
        agregar(QStringLiteral(" substring(") + t + QStringLiteral(".IDCOMPROBANTE,5,8)=") +
                cn.FormatoSQL(relleno(f.Numero_Origen, 8)));
    if (!f.Letra_Origen.isEmpty())
        agregar(QStringLiteral("  substring(") + t + QStringLiteral(".IDCOMPROBANTE,13,1)=") + cn.FormatoSQL(f.Letra_Origen));
    if (!f.Usuario.isEmpty()) agregar(patron(QStringLiteral("USUARIO"), f.Usuario));
    return w;
}

// The hash key that ties details to listed rows. The code that stores and the code that looks up
// must both build it here, because the queries may differ in case or trailing blanks: "fc " with
// "000100000012A " gives "FC|000100000012A".
QString claveFila(const QString& tc, const QString& id) { return tc.trimmed().toUpper() + QLatin1Char('|') + id.trimmed(); }

// Receipts and payments show their ledger lines; other vouchers their items.
bool conAsiento(const QString& tc) {
    // Decides which of the two detail queries may fill a voucher's table. Both loops in writeHTML
    // test it, in opposite senses, so a voucher never gets items and ledger lines mixed in one
    // table.
    static const QStringList tipos = {QStringLiteral("PG"), QStringLiteral("OPG"), QStringLiteral("CB"),
                                      QStringLiteral("CBCT")};
    return tipos.contains(tc.trimmed(), Qt::CaseInsensitive);
}

// Returns the caption row with the table still open. The callers append their rows to it, and
// writeHTML adds the closing tag when it writes the text under a voucher.
QString tablaDetalle(const QStringList& captions) {
    QString r = QStringLiteral("<TABLE WIDTH= 100%>\r\n<TR>\r\n");
    for (const QString& c : captions) r += QStringLiteral("<TD CLASS=TableCaption> ") + c + QStringLiteral(" </TD>\r\n");
    return r + QStringLiteral("</TR>");
}

}  // namespace

bool clsConsCptesVtas::writeHTML(const QString& strNombreArchivo, const QString& Titulo, const FiltrosListado& f,
                                 bool ConDetalleCpte) {
    // The counters belong to the object, so they restart here; otherwise the figures of an earlier
    // page would add to this one's.
    m_consultas = 0;
    m_nanos = 0;
    const bool ordenCompra = f.Tc_Origen == QLatin1String("OC");
    // The conditional operator binds more loosely than ||, so the whole chain chooses the view.
    // The detail query adds "_detalle" to this same name, which means a new view here also needs a
    // matching detail view.
    const QString t = pClientes || f.Tc_Origen == QLatin1String("PG") || f.Tc_Origen == QLatin1String("OPG")
                          ? QStringLiteral("V_MV_CPTE")
                          : QStringLiteral("C_MV_CPTE");
    EscrituraPagina e(m_cn, m_consultas, m_nanos);
    try {
        e.arc.Linea(getCabeceraHTML(QStringLiteral("Consulta Comprobantes"), false));
        e.arc.Linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td "
                                   "ALIGN=center >") +
                    Html(Titulo) + QStringLiteral("</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"));
        e.arc.Linea("<TABLE CLASS=TableDetalles WIDTH=100%>");
        for (const char* c : {"<TR> ", "<TD CLASS=TableCaption> Fecha </TD>", "<TD CLASS=TableCaption> Tc</TD>",
                              "<TD CLASS=TableCaption> Numero</TD>", "<TD CLASS=TableCaption> Cuenta </TD>",
                              "<TD CLASS=TableCaption> Nombre </TD>", "<TD CLASS=TableCaption align=right> Importe </TD>"})
            e.arc.Linea(c);
        // The order form has no currency column: its caption would stand
        // over the agreed date.
        if (ordenCompra) {
            e.arc.Linea("<TD CLASS=TableCaption align=right> Fh.Pactada </TD>");
            e.arc.Linea("<TD CLASS=TableCaption align=right> Entrega </TD>");
            e.arc.Linea("<TD CLASS=TableCaption align=right> Atraso </TD>");
        } else {
            e.arc.Linea("<TD CLASS=TableCaption> Moneda </TD>");
        }
        e.arc.Linea("<TD CLASS=TableCaption> Usuario </TD>");
        e.arc.Linea("<TD CLASS=TableCaption> Anul </TD>");
        e.arc.Linea("</TR>");

        const QString w = filtro(m_cn, t, f);
        const QString anulada = QStringLiteral("CONVERT(INT,") + t + QStringLiteral(".ANULADA)");
        // The credit notes' amount comes negated; named with AS, which both
        // engines read alike.
        const QString importe = QStringLiteral("CASE TC when  'NC' THEN importe * -1 ELSE IMPORTE END AS importe");
        // Grouping by the selected columns folds identical rows into one. A column added to the
        // SELECT list must be added to GROUP BY too, or the engine rejects the query; that is why
        // the ANULADA expression is built once and used in both places. Purchase orders read the
        // two delivery dates where the other types read the currency.
        const QString sql =
            ordenCompra
                ? QStringLiteral("Select fecha,TC,IDCOMPROBANTE,cuenta,nombre, ") + importe + QStringLiteral(" , USUARIO, ") +
                      anulada + QStringLiteral(" AS ANULADA, fechaentrega,fecharecepcion, cotizacion from ") + t +
                      QLatin1Char(' ') + w +
                      QStringLiteral("  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,USUARIO,") + anulada +
                      QStringLiteral(" , fechaentrega,fecharecepcion, cotizacion order by FECHA,tc,idcomprobante,cuenta,nombre,"
                                     "USUARIO desc")
                : QStringLiteral("Select fecha,TC,IDCOMPROBANTE,cuenta,nombre, ") + importe +
                      QStringLiteral(" ,moneda, USUARIO, ") + anulada + QStringLiteral(" AS ANULADA, cotizacion from ") + t +
                      QLatin1Char(' ') + w +
                      QStringLiteral("  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,moneda,USUARIO,cotizacion,") +
                      anulada + QStringLiteral("  order by FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc");
        clsRecordset rs;
        // If the query fails or finds nothing, neither rows nor totals are written, and the page
        // goes straight to the closing note.
        if (e.consultar(sql, rs) && !rs.Eof()) {
            // Currencies read once; the details of every listed voucher in one
            // query per kind, kept by voucher and written under its row. The
            // listed vouchers lead each join (CROSS JOIN keeps that order on
            // SQLite), so the details are found through their keys' indexes.
            QHash<QString, QString> monedas;
            // Purchase orders show no currency column, so this read is skipped for them. Codes are
            // trimmed here and again at the lookup; if a code appears twice, the later description
            // replaces the earlier one.
            if (!ordenCompra) {
                clsRecordset m;
                if (e.consultar(QStringLiteral("SELECT Codigo, Descripcion FROM TA_MONEDAS"), m))
                    for (; !m.Eof(); m.MoveNext())
                        monedas.insert(clsFunciones::NoNulo(m.Campo(0)).trimmed(), clsFunciones::NoNulo(m.Campo(1)));
            }
            QHash<QString, QString> detalles;
            if (ConDetalleCpte) {
                // DISTINCT matters: the view can hold several rows for one voucher, for instance
                // under different accounts, and each would repeat all its detail lines in the
                // join.
                const QString listados = QStringLiteral("(SELECT DISTINCT TC, IDCOMPROBANTE FROM ") + t + QLatin1Char(' ') +
                                         w + QStringLiteral(") v");
                clsRecordset d;
                if (e.consultar(QStringLiteral("Select d.TC, d.IDCOMPROBANTE, d.Tipo, d.codigo, d.Descripcion, "
                                               "d.IdUnidad, d.Cantidad, d.Importe, d.Total from ") +
                                    listados + QStringLiteral(" CROSS JOIN ") + t +
                                    QStringLiteral("_detalle d where d.tc = v.TC and d.idcomprobante = v.IDCOMPROBANTE "
                                                   "order by d.tc, d.idcomprobante, d.tipo"),
                                d))
                    for (; !d.Eof(); d.MoveNext()) {
                        const QString k = claveFila(clsFunciones::NoNulo(d.Campo(0)), clsFunciones::NoNulo(d.Campo(1)));
                        // Receipts and payments take their table from the ledger query below.
                        // Without this skip their items would land under the same key, ahead of
                        // the ledger lines and below the wrong captions.
                        if (conAsiento(clsFunciones::NoNulo(d.Campo(0)))) continue;
                        // operator[] creates an empty text the first time a voucher appears, and
                        // that emptiness is the signal to write the captions once before its first
                        // line.
                        QString& texto = detalles[k];
                        if (texto.isEmpty())
                            texto = tablaDetalle({QStringLiteral("Tipo"), QStringLiteral("Articulo"),
                                                  QStringLiteral("Descripcion"), QStringLiteral("Unidad"),
                                                  QStringLiteral("Cantidad"), QStringLiteral("Importe"),
                                                  QStringLiteral("Total")});
                        texto += QStringLiteral("\r\n<TR>");
                        // Fields 0 and 1 are the key; 2 to 8 are the seven shown columns, in the
                        // order of the captions. Changing the SELECT list means changing this
                        // range and the captions with it.
                        for (int i = 2; i <= 8; ++i)
                            texto += QStringLiteral("\r\n<TD CLASS=TableRow3>") + valor(d.Campo(i)) + QStringLiteral("</TD>");
                        texto += QStringLiteral("\r\n</TR>");
                    }
                clsRecordset a;
                // The ledger stores branch, number and letter apart, so the voucher id is split by
                // position to join them: "000100000012A" becomes 0001, 00000012 and A. The inner
                // join leaves out ledger lines whose account is not in MA_CUENTAS. Ordering by
                // SECUENCIA keeps the lines of each entry in sequence.
                if (e.consultar(QStringLiteral("SELECT a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, dbo.MA_CUENTAS.DESCRIPCION, "
                                               "dbo.MA_CUENTAS.MedioDePago, a.CUENTA, a.NroComprobanteBancario, a.FECHA, "
                                               "a.IMPORTE, a.[DEBE-HABER], a.MONEDA, a.Cotizacion FROM ") +
                                    listados +
                                    QStringLiteral(" CROSS JOIN dbo.MV_ASIENTOS a INNER JOIN dbo.MA_CUENTAS ON a.CUENTA = "
                                                   "dbo.MA_CUENTAS.CODIGO WHERE a.TC = v.TC AND a.SUCURSAL = "
                                                   "substring(v.IDCOMPROBANTE,1,4) AND a.NUMERO = "
                                                   "substring(v.IDCOMPROBANTE,5,8) AND a.LETRA = "
                                                   "substring(v.IDCOMPROBANTE,13,1) ORDER BY a.TC, a.SUCURSAL, a.NUMERO, "
                                                   "a.LETRA, a.SECUENCIA"),
                                a))
                    for (; !a.Eof(); a.MoveNext()) {
                        const QString tc = clsFunciones::NoNulo(a.Campo(QStringLiteral("TC")));
                        if (!conAsiento(tc)) continue;
                        // Puts the three parts together again in the order of IDCOMPROBANTE, so
                        // that the key equals the one the listed row will ask for.
                        const QString k = claveFila(tc, clsFunciones::NoNulo(a.Campo(QStringLiteral("SUCURSAL"))) +
                                                            clsFunciones::NoNulo(a.Campo(QStringLiteral("NUMERO"))) +
                                                            clsFunciones::NoNulo(a.Campo(QStringLiteral("LETRA"))));
                        QString& texto = detalles[k];
                        if (texto.isEmpty())
                            texto = tablaDetalle({QStringLiteral("Cuenta"), QStringLiteral("Descripcion"),
                                                  QStringLiteral("Comprobante"), QStringLiteral("Importe"),
                                                  QStringLiteral("D/H"), QStringLiteral("Moneda"),
                                                  QStringLiteral("Cotiza")});
                        texto += QStringLiteral("\r\n<TR>");
                        for (const char* c : {"CUENTA", "DESCRIPCION", "NroComprobanteBancario", "IMPORTE", "DEBE-HABER",
                                              "MONEDA", "Cotizacion"})
                            texto += QStringLiteral("\r\n<TD CLASS=TableRow3>") +
                                     valor(a.Campo(QString::fromLatin1(c))) + QStringLiteral("</TD>");
                        texto += QStringLiteral("\r\n</TR>");
                    }
            }

            double total = 0;
            int cantidad = 0, anulados = 0;
            QElapsedTimer eventos;
            eventos.start();
            for (; !rs.Eof(); rs.MoveNext()) {
                // Window events run every 25 ms, not once per row.
                if (eventos.elapsed() >= 25) {
                    QCoreApplication::processEvents();
                    // Restarted after the events have run, so the time they took does not count
                    // towards the next interval.
                    eventos.restart();
                }
                // The raw value is kept beside the flag because a null mark has its own effect
                // below: such a row is listed and counted, but its amount stays out of the total.
                const QVariant marca = rs.Campo(QStringLiteral("ANULADA"));
                const bool anulado = clsFunciones::NoNuloNumero(marca) != 0;
                const QString clase = anulado ? QStringLiteral("TableRow2") : QStringLiteral("TableRow");
                const QString celda = QStringLiteral("<TD CLASS=") + clase + QLatin1Char('>');
                const QString tc = clsFunciones::NoNulo(rs.Campo(QStringLiteral("TC")));
                const QString id = clsFunciones::NoNulo(rs.Campo(QStringLiteral("IDCOMPROBANTE")));
                QString fila = celda + valor(rs.Campo(QStringLiteral("fecha"))) + QStringLiteral("</TD>");
                fila += celda + QStringLiteral("<B>") + EnlacesInforme::AnclaOrigen(tc, id, tc) + QStringLiteral("</TD></B>");
                fila += celda + QStringLiteral("<B>") + EnlacesInforme::AnclaOrigen(tc, id, id) + QStringLiteral("</TD></B>");
                fila += celda + valor(rs.Campo(QStringLiteral("cuenta"))) + QStringLiteral("</TD>");
                fila += celda + valor(rs.Campo(QStringLiteral("nombre"))) + QStringLiteral("</TD>");
                fila += QStringLiteral("<TD CLASS=") + clase + QStringLiteral(" align=right> ") +
                        valor(rs.Campo(QStringLiteral("importe"))) + QStringLiteral("</TD>");
                const QString abre = QStringLiteral("<TD CLASS=") + clase + QStringLiteral("> ");
                if (ordenCompra) {
                    const QVariant pactada = rs.Campo(QStringLiteral("fechaentrega"));
                    const QVariant recibida = rs.Campo(QStringLiteral("fecharecepcion"));
                    // The delay is counted in calendar days, ignoring the time of day: agreed on
                    // the 10th and received on the 13th gives 3, and received on the 8th gives -2.
                    // If either date is missing or unreadable the cell stays blank.
                    const auto p = clsFunciones::TextoAFecha(clsFunciones::NoNulo(pactada));
                    const auto r = clsFunciones::TextoAFecha(clsFunciones::NoNulo(recibida));
                    fila += abre + valor(pactada) + QStringLiteral("</TD>");
                    fila += abre + valor(recibida) + QStringLiteral("</TD>");
                    fila += abre + (p && r ? QString::number(p->date().daysTo(r->date())) : QString()) +
                            QStringLiteral("</TD>");
                } else {
                    // A code that is not in TA_MONEDAS gives an empty cell, because value() falls
                    // back to an empty text.
                    fila += abre +
                            Html(monedas.value(clsFunciones::NoNulo(rs.Campo(QStringLiteral("moneda"))).trimmed())) +
                            QStringLiteral("</TD>");
                }
                fila += abre + valor(rs.Campo(QStringLiteral("USUARIO"))) + QStringLiteral("</TD>");
                fila += abre + (anulado ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("</TD>");
                e.arc.Linea(fila + QStringLiteral("</TR>"));
                // Each row shows its amount in its own currency; the TOTAL adds
                // pesos, each amount at its rate.
                if (!marca.isNull() && !anulado)
                    total += EnPesos(clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("importe"))),
                                     CotizacionComprobante(rs.Campo(QStringLiteral("cotizacion"))));
                // Counts voided vouchers as well. Ten rows with two voided end as COMPROBANTES 10
                // and ANULADOS 2, with the TOTAL drawn from the other eight. Credit notes need no
                // test in that sum, since the query already returns them negated.
                ++cantidad;
                if (anulado) ++anulados;
                if (ConDetalleCpte) {
                    const QString texto = detalles.value(claveFila(tc, id));
                    if (!texto.isEmpty()) {
                        // The stored text leaves its table open, so it is closed here, and a new
                        // table is opened to take the next voucher rows.
                        e.arc.Linea(texto);
                        e.arc.Linea("</TABLE>");
                        e.arc.Linea("<TABLE WIDTH=100%>");
                    }
                }
            }
            // In the three closing lines, four filler cells and a label come first, which puts the
            // figure in the sixth column, under Importe.
            const QString r3 = QStringLiteral("<TD CLASS=TableRow3>");
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow3>----</TD>").repeated(4) + r3 +
                        QStringLiteral(" TOTAL </TD><TD CLASS=TableRow3 align=right> ") +
                        ContextoInforme::NumeroGeneral(total) + QStringLiteral("</TD>") +
                        QStringLiteral("<TD CLASS=TableRow3> ----</TD>").repeated(2) + QStringLiteral("</TR>"));
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow3></TD>").repeated(4) + r3 +
                        QStringLiteral(" COMPROBANTES </TD><TD CLASS=TableRow3 align=right> ") + QString::number(cantidad) +
                        QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableRow3> </TD>").repeated(2) +
                        QStringLiteral("</TR>"));
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow3></TD>").repeated(4) + r3 +
                        QStringLiteral(" ANULADOS </TD><TD CLASS=TableRow3 align=right> ") + QString::number(anulados) +
                        QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableRow3> </TD>").repeated(2) +
                        QStringLiteral("</TR>"));
            e.arc.Linea("</TABLE>");
        }
    } catch (const FinPagina&) {
    }
    // Stands outside the try block, so a page cut short by FinPagina still ends with complete
    // markup.
    e.arc.Linea("<BR>Se resaltan los comprobantes anulado<BR></body></html>");
    return e.cerrar(strNombreArchivo);
}
