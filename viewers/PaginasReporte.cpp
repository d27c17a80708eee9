// The report pages of the voucher page writer: agenda, consumption ranking,
// cheques, totals by voucher type, customers' debt and the start page.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QUrl>
#include <functional>

#include "EnlacesInforme.h"
#include "EscrituraPagina.h"
#include "ModFormato.h"
#include "NivelesCuenta.h"
#include "Rutas.h"
#include "clsConsCptesVtas.h"

namespace {

using namespace PaginaVisor;

// Goes into the document head of each page built here; a page's own title is passed separately to
// pagina and shows in the title table instead.
const QString kTituloPaginas = QStringLiteral("C.R.M.");
const QString kFin = QStringLiteral("</TD>");

// " WHERE " before the first present bound, " AND " before the others.
QString filtroRango(const clsConexionBD& cn, const QString& fd, const QString& fh, const QString& cd,
                    const QString& ch) {
    // Bounds are inclusive and an empty one adds no condition, so with only fh and cd the text
    // reads " WHERE  FECHA<=... AND   CUENTA>=...". With no bounds the result is empty, and a
    // caller that adds a condition of its own must then supply the WHERE itself. FECHA and CUENTA
    // carry no table prefix, so the tables of the query may hold only one column of each name.
    QString w;
    auto agregar = [&](const QString& condicion) {
        w += (w.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condicion;
    };
    if (!fd.isEmpty()) agregar(QStringLiteral(" FECHA>=") + cn.LiteralFecha(fd));
    if (!fh.isEmpty()) agregar(QStringLiteral("  FECHA<=") + cn.LiteralFecha(fh));
    if (!cd.isEmpty()) agregar(QStringLiteral("  CUENTA>=") + cn.FormatoSQL(cd));
    if (!ch.isEmpty()) agregar(QStringLiteral("  CUENTA<=") + cn.FormatoSQL(ch));
    return w;
}

// Gives an empty optional for NULL, which callers turn into an empty cell. Native date types are
// taken as they are; anything else is read as text, first as ISO, then by the explicit pattern,
// and last by the program's own TextoAFecha.
std::optional<QDateTime> fechaDe(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    // A date without a time counts as midnight, so the agenda prints it with 00:00:00.
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    const QString t = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid()) d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (d.isValid()) return d;
    return clsFunciones::TextoAFecha(t);
}

// Amounts add in ten-thousandths, as the currency totals do; NULL adds 0.
qint64 centesimos(const QVariant& v) { return v.isNull() ? 0 : qRound64(v.toDouble() * 10000.0); }
// The way back from the scaled integers of centesimos: 0.1 and 0.2 are held as 1000 and 2000, add
// to exactly 3000 and print as 0.3. Dividing only here keeps binary rounding errors from piling up
// over the rows.
QString textoTotal(qint64 t) { return ContextoInforme::NumeroGeneral(static_cast<double>(t) / 10000.0); }

// Lets window events run, at most every 25 ms.
struct Eventos {
    QElapsedTimer t;
    Eventos() { t.start(); }
    // Meant to be called once per row: most calls just read the timer. The restart comes after the
    // events have run, so the time they took does not count toward the next 25 ms.
    void quizas() {
        if (t.elapsed() >= 25) {
            // Handlers run here in the middle of the row loop, with the recordset open and the
            // page half built.
            QCoreApplication::processEvents();
            t.restart();
        }
    }
};

// One report page: the file, the head and, unless told otherwise, the title
// line; the body; the file closed whatever the body did.
bool pagina(clsConexionBD& cn, int& consultas, qint64& nanos, const QString& archivo, const QString* titulo,
            const std::function<void(EscrituraPagina&)>& cuerpo) {
    // Both counters are the report object's members, passed by reference and handed on to the
    // writer, so zeroing them here makes them describe the last page alone.
    consultas = 0;
    nanos = 0;
    // Declared outside the try so that it outlives an early end of the body and cerrar can still
    // be reached.
    EscrituraPagina e(cn, consultas, nanos);
    // FinPagina is the way to leave a body from any depth, such as from a row loop. It is
    // swallowed here, and the lines written before it stay in the page. Other exception types are
    // not caught.
    try {
        e.arc.Linea(clsConsCptesVtas::getCabeceraHTML(kTituloPaginas, false));
        // A null pointer leaves the title line out, as the start page does; an empty title still
        // writes the table.
        if (titulo)
            e.arc.Linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo>"
                                       "<td ALIGN=center >") +
                        Html(*titulo) + QStringLiteral("</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"));
        cuerpo(e);
    } catch (const FinPagina&) {
    }
    // This becomes the result of each writeHTML method. It reports how the closing went, not
    // whether the body ran to its end: a page cut short by FinPagina is not told apart here.
    return e.cerrar(archivo);
}

// The literals are read as Latin-1, one character per byte, so \xD3 in the start page becomes Ó. A
// UTF-8 literal with accents would come out as two characters for each accented letter.
void lineas(EscrituraPagina& e, std::initializer_list<const char*> ls) {
    for (const char* l : ls) e.arc.Linea(QString::fromLatin1(l));
}

// The list pages: the captions, then one line per row, "</TABLE>" after the
// last (a page without rows ends at its captions).
void lista(EscrituraPagina& e, std::initializer_list<const char*> captions, const QString& sql,
           const std::function<QString(clsRecordset&)>& fila) {
    // The caller must have opened the table already. The callback returns only the cells of the
    // current row, in the order of the captions; the closing </TR> is added below.
    e.arc.Linea("<TR> ");
    lineas(e, captions);
    e.arc.Linea("</TR>");
    clsRecordset rs;
    // A query that gave no result and one without rows end alike. The order of the tests matters:
    // rs is looked at only after consultar has succeeded.
    if (!e.consultar(sql, rs) || rs.Eof()) return;
    Eventos ev;
    // MoveFirst is reached only with at least one row present, because of the test above.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        ev.quizas();
        e.arc.Linea(fila(rs) + QStringLiteral("</TR>"));
    }
    e.arc.Linea("</TABLE>");
}

}  // namespace

// These three methods each read one field of the same NivelDeCuenta result, so the colour, next
// and previous values of an account cannot drift apart; a change to the levels belongs in that
// function.
QString clsConsCptesVtas::ObtenerColorNivel(const QString& Cuenta) { return NivelDeCuenta(Cuenta).color; }
qint16 clsConsCptesVtas::ObtenerProximaCuenta(const QString& Cuenta) { return NivelDeCuenta(Cuenta).proxima; }
qint16 clsConsCptesVtas::ObtenerAnteriorCuenta(const QString& Cuenta) { return NivelDeCuenta(Cuenta).anterior; }

// The unnamed third parameter is ignored. Where is appended as received, so it must be empty or a
// complete clause with its own keyword and with its values already formatted for SQL.
bool clsConsCptesVtas::writeHTML2(const QString& strNombreArchivo, const QString& Titulo, const QString&,
                                  const QString& Where) {
    return pagina(m_cn, m_consultas, m_nanos, strNombreArchivo, &Titulo, [&](EscrituraPagina& e) {
        e.arc.Linea("<TABLE CLASS=TableDetalles WIDTH=100%>");
        // Written before the captions, so the INSERTAR link is there even when the agenda has no
        // rows.
        e.arc.Linea("<TD CLASS=TableRow2><B><A HREF=INSERTAR>  INSERTAR</TD></B>");
        // The three descriptions come joined, not looked up row by row; the
        // program's clause applies to the agenda's own columns.
        const QString sql =
            QStringLiteral("SELECT * FROM (SELECT a.*, c.DESCRIPCION AS DESCR_CUENTA_, t.DESCRIPCION AS DESCR_TAREA_, "
                           "s.DESCRIPCION AS DESCR_ESTADO_ FROM mv_agendanovedades a "
                           "LEFT JOIN MA_CUENTAS c ON c.CODIGO = a.Cuenta "
                           "LEFT JOIN V_TA_TAREAS t ON t.IDTAREA = a.IDTAREA "
                           "LEFT JOIN V_TA_STATUS s ON s.CODIGOESTADO = a.CODIGOESTADO) agenda ") +
            Where;
        // Captions and cells are matched by position alone: nine of each, so a column added to one
        // must be added at the same place in the other. The left joins keep an entry whose
        // account, task or status has no match, with that description NULL.
        lista(e,
              {"<TD CLASS=TableCaption> Fecha </TD>", "<TD CLASS=TableCaption> Asignado a</TD>",
               "<TD CLASS=TableCaption> Cuenta</TD>", "<TD CLASS=TableCaption> Novedad </TD>",
               "<TD CLASS=TableCaption> Detalle </TD>", "<TD CLASS=TableCaption> Usuario </TD>",
               "<TD CLASS=TableCaption> Numero </TD>", "<TD CLASS=TableCaption> Estado </TD>",
               "<TD CLASS=TableCaption> ID </TD>"},
              sql, [](clsRecordset& rs) {
                  auto c = [&](const char* n) { return valor(rs.Campo(QString::fromLatin1(n))); };
                  // The moment is reformatted here instead of going through valor, so it has one
                  // layout whatever type the column arrives as: 5 March 2024 at 14:30 gives
                  // 05/03/2024 14:30:00.
                  const auto f = fechaDe(rs.Campo(QStringLiteral("FechaHora")));
                  const QString fecha = f ? f->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
                  return QStringLiteral("<TD CLASS=TableRow>") + fecha + kFin + QStringLiteral("<TD CLASS=TableRow>") +
                         c("Para") + kFin + QStringLiteral("<TD CLASS=TableRow>") + c("DESCR_CUENTA_") + kFin +
                         QStringLiteral("<TD CLASS=TableRow> ") + c("DESCR_TAREA_") + kFin +
                         QStringLiteral("<TD CLASS=TableRow> ") + c("Detalle") + kFin +
                         QStringLiteral("<TD CLASS=TableRow> ") + c("Usuario") + kFin +
                         QStringLiteral("<TD CLASS=TableRow> ") + c("Numero") + kFin +
                         QStringLiteral("<TD CLASS=TableRow> ") + c("CODIGOESTADO") + QStringLiteral(" ") +
                         c("DESCR_ESTADO_") + kFin + QStringLiteral("<TD CLASS=TableRow> ") + c("id") + kFin;
              });
    });
}

// One row per article and account, not per article: an article used by three accounts fills three
// rows, kept together by the order on IdArticulo. The date and account bounds apply before the
// sum, so Cantidad covers only the chosen range.
bool clsConsCptesVtas::writeHTML4(const QString& strNombreArchivo, const QString& Titulo, const QString&,
                                  const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                                  const QString& Cuenta_Hasta) {
    return pagina(m_cn, m_consultas, m_nanos, strNombreArchivo, &Titulo, [&](EscrituraPagina& e) {
        e.arc.Linea("<TABLE CLASS=TableDetalles WIDTH=100%>");
        // pClientes picks the view, whose name then stands for every %1 in both pieces of the
        // query.
        const QString v = pClientes ? QStringLiteral("dbo.VT_RankingConsumo_Cliente") : QStringLiteral("dbo.VT_RankingConsumoCPRA");
        // For customers the sum has its sign turned, so a stored total of -12 shows as 12; the
        // other view's sum is shown as it is. The filter is joined on after arg has run on the
        // first piece, and the tail has an arg of its own, so a percent sign inside an account is
        // never taken for a placeholder.
        const QString sql = QStringLiteral(" SELECT     %1.IdArticulo, dbo.V_MA_ARTICULOS.DESCRIPCION, SUM(%1.Consumo)%2 AS "
                                           "Cantidad, %1.Cuenta FROM         %1 INNER JOIN  dbo.V_MA_ARTICULOS ON "
                                           "%1.IdArticulo = dbo.V_MA_ARTICULOS.IDARTICULO")
                                .arg(v, pClientes ? QStringLiteral(" * - 1") : QStringLiteral(" ")) +
                            filtroRango(e.cn, Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta) +
                            QStringLiteral("  GROUP BY %1.IdArticulo, dbo.V_MA_ARTICULOS.DESCRIPCION, %1.Cuenta order by "
                                           "%1.IdArticulo")
                                .arg(v);
        lista(e,
              {"<TD CLASS=TableCaption> Articulo </TD>", "<TD CLASS=TableCaption> Descripcion </TD>",
               "<TD CLASS=TableCaption> Cantidad </TD>", "<TD CLASS=TableCaption> Cuenta </TD>"},
              sql, [](clsRecordset& rs) {
                  // One field serves twice: recortado prepares the link target, because the HREF
                  // has no quotes and a blank would end it, while valor prepares the visible text.
                  const QVariant id = rs.Campo(QStringLiteral("IdArticulo"));
                  return QStringLiteral("<TD CLASS=TableRow2><B><A HREF=_Articulo_") + recortado(id) +
                         QStringLiteral(">") + valor(id) + QStringLiteral("</TD></B>") +
                         QStringLiteral("<TD CLASS=TableRow2>") + valor(rs.Campo(QStringLiteral("Descripcion"))) + kFin +
                         QStringLiteral("<TD CLASS=TableRow2 align=right>") + valor(rs.Campo(QStringLiteral("Cantidad"))) +
                         kFin + QStringLiteral("<TD CLASS=TableRow2>") + valor(rs.Campo(QStringLiteral("Cuenta"))) + kFin;
              });
    });
}

// Where is placed between the FROM and a fixed ORDER BY, so it may be empty or a full WHERE clause
// but cannot bring its own ordering. It is added after arg, so the percent signs of a LIKE in it
// stay untouched.
bool clsConsCptesVtas::writeHTML3(const QString& strNombreArchivo, const QString& Titulo, const QString&,
                                  const QString& Where) {
    return pagina(m_cn, m_consultas, m_nanos, strNombreArchivo, &Titulo, [&](EscrituraPagina& e) {
        e.arc.Linea("<TABLE CLASS=TableDetalles WIDTH=100%>");
        const QString v = pClientes ? QStringLiteral("V_CHEQUESRECIBIDOS") : QStringLiteral("V_ChequesEntregados");
        // This is an SQL expression, not a value: the server joins branch, number and letter in
        // this order for each row. Its result comes back as IDCOMPROBANTE and forms the voucher
        // part of the links, so the order must match what the links expect.
        const QString id = e.cn.Concatenar({QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"), QStringLiteral("LETRA")});
        // The bank's name comes from a subquery, so a cheque whose bank is not in V_TA_BANCOS
        // keeps its row, with a NULL name. IDCOMPROBANTE and COMENTARIOS are aliases of the select
        // list and cannot be named in Where.
        const QString sql = QStringLiteral("SELECT fecha,IDBANCO,(SELECT DESCRIPCION FROM V_TA_BANCOS WHERE "
                                           "V_TA_BANCOS.IDBANCO = %1.IDBANCO ) AS DESCR_BANCO,NROCOMPROBANTEBANCARIO,"
                                           "IMPORTE,TC,%2 as IDCOMPROBANTE ,DETALLE AS COMENTARIOS,VENCIMIENTO, "
                                           "CuentaOrigen, unegocio, clearing FROM %1 ")
                                .arg(v, id) +
                            Where + QStringLiteral(" ORDER BY FECHA DESC");
        lista(e,
              {"<TD CLASS=TableCaption> Fecha </TD>", "<TD CLASS=TableCaption> Vencimiento </TD>",
               "<TD CLASS=TableCaption> Banco</TD>", "<TD CLASS=TableCaption> Nro.Cheque</TD>",
               "<TD CLASS=TableCaption> Importe </TD>", "<TD CLASS=TableCaption> Clr </TD>",
               "<TD CLASS=TableCaption> Tipo </TD>", "<TD CLASS=TableCaption> Comprobante </TD>",
               "<TD CLASS=TableCaption> Detalle </TD>", "<TD CLASS=TableCaption> Cuenta </TD>",
               "<TD CLASS=TableCaption> U.Neg </TD>"},
              sql, [](clsRecordset& rs) {
                  auto c = [&](const char* n) { return valor(rs.Campo(QString::fromLatin1(n))); };
                  // The type and the number are taken as plain text, since AnclaOrigen builds both
                  // links from them. The two cells lead to the same voucher and differ only in the
                  // last argument, the text shown.
                  const QString tc = clsFunciones::NoNulo(rs.Campo(QStringLiteral("TC")));
                  const QString cpte = clsFunciones::NoNulo(rs.Campo(QStringLiteral("IdComprobante")));
                  // Trimmed targets: a blank-padded type would cut the unquoted link.
                  return QStringLiteral("<TD CLASS=TableRow>") + c("fecha") + kFin + QStringLiteral("<TD CLASS=TableRow>") +
                         c("vencimiento") + kFin + QStringLiteral("<TD CLASS=TableRow>") + c("DESCR_BANCO") + kFin +
                         QStringLiteral("<TD CLASS=TableRow>") + c("NROCOMPROBANTEBANCARIO") + kFin +
                         QStringLiteral("<TD CLASS=TableRow> ") + c("Importe") + kFin +
                         QStringLiteral("<TD CLASS=TableRow> ") + c("Clearing") + kFin +
                         QStringLiteral("<TD CLASS=TableRow><B>") + EnlacesInforme::AnclaOrigen(tc, cpte, tc) +
                         QStringLiteral("</TD></B>") + QStringLiteral("<TD CLASS=TableRow><B>") +
                         EnlacesInforme::AnclaOrigen(tc, cpte, cpte) + QStringLiteral("</TD></B>") +
                         QStringLiteral("<TD CLASS=TableRow> ") + c("comentarios") + kFin +
                         QStringLiteral("<TD CLASS=TableRow> ") + c("CuentaOrigen") + kFin +
                         QStringLiteral("<TD CLASS=TableRow> ") + c("UNegocio") + kFin;
              });
    });
}

bool clsConsCptesVtas::writeHTML5(const QString& strNombreArchivo, const QString& Titulo, const QString&,
                                  const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                                  const QString& Cuenta_Hasta) {
    return pagina(m_cn, m_consultas, m_nanos, strNombreArchivo, &Titulo, [&](EscrituraPagina& e) {
        // The same filter goes into both halves of the union below, so debits and credits cover
        // the same dates and accounts.
        const QString w = filtroRango(e.cn, Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta);
        // The word that joins the debit or credit condition to the filter: without bounds it has
        // to open the WHERE, otherwise it continues it with AND.
        const QString y = w.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        lineas(e, {"<TABLE WIDTH=100%>", "<TR> ", "<TD CLASS=TableCaption> TOTAL POR COMPROBANTES </TD>", "</TR> ",
                   "</TABLE>", "<TABLE WIDTH=100%>"});
        // Each half sums one side and puts 0 in the other, and the outer sum folds them into one
        // row per type: debits of 100 and credits of 40 arrive as (100, 0) and (0, 40) and leave
        // as (100, 40). UNION drops equal rows, but two halves of one type are equal only when
        // both are (0, 0), so no amount is lost. The inner join leaves out types without an entry
        // in VT_TA_Cpte, from the totals too.
        const QString sql =
            QStringLiteral("SELECT TOP 100 PERCENT A.TC, dbo.VT_TA_Cpte.DESCRIPCION, SUM(A.TOTDEBE) AS TOTDEBE, "
                           "SUM(A.TOTHABER) AS TOTHABER FROM (SELECT     TC, SUM(IMPORTE) AS TOTDEBE, 0 AS TOTHABER "
                           "From dbo.MV_ASIENTOS  ") +
            w + y + QStringLiteral("([DEBE-HABER] = 'D') GROUP BY TC Union SELECT     TC, 0 AS TOTDEBE, SUM(IMPORTE) AS "
                                   "TOTHABER From dbo.MV_ASIENTOS   ") +
            w + y +
            QStringLiteral("([DEBE-HABER] = 'H') GROUP BY TC) A INNER JOIN dbo.VT_TA_Cpte ON A.TC = dbo.VT_TA_Cpte.CODIGO "
                           "GROUP BY A.TC, dbo.VT_TA_Cpte.DESCRIPCION ORDER BY A.TC");
        clsRecordset rs;
        // A skipped query and an empty result both take the else branch and show the same notice.
        if (e.consultar(sql, rs) && !rs.Eof()) {
            lineas(e, {"<TR> ", "<TD CLASS=TableCaption> TC </TD>", "<TD CLASS=TableCaption> Comprobante </TD>",
                       "<TD CLASS=TableCaption> Debe </TD>", "<TD CLASS=TableCaption> Haber </TD>",
                       "<TD CLASS=TableCaption> Saldo </TD>", "</TR> "});
            // Both totals are kept in ten-thousandths, like the row balances: 100.10 less 40.05 is
            // 1001000 - 400500 = 600500, shown as 60.05.
            qint64 debe = 0, haber = 0;
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                const QVariant d = rs.Campo(QStringLiteral("TOTDEBE"));
                const QVariant h = rs.Campo(QStringLiteral("TOTHABER"));
                // A NULL sum leaves its cell and the balance empty and adds 0.
                const QString saldo = d.isNull() || h.isNull() ? QString() : textoTotal(centesimos(d) - centesimos(h));
                lineas(e, {"<TR> "});
                e.arc.Linea(QStringLiteral("<TD CLASS=TableRow>") + valor(rs.Campo(QStringLiteral("TC"))) + kFin);
                e.arc.Linea(QStringLiteral("<TD CLASS=TableRow>") + valor(rs.Campo(QStringLiteral("DESCRIPCION"))) + kFin);
                // Debit and credit show the value as the database gave it; only the balance and
                // the totals pass through the scaled integers.
                e.arc.Linea(QStringLiteral("<TD CLASS=TableRow align=right>") + valor(d) + kFin);
                e.arc.Linea(QStringLiteral("<TD CLASS=TableRow align=right>") + valor(h) + kFin);
                e.arc.Linea(QStringLiteral("<TD CLASS=TableRow align=right>") + saldo + kFin);
                e.arc.Linea("</TR> ");
                // Added even when the row's balance is blank: with a debit of 50 and a NULL credit
                // the row shows no balance, yet the 50 counts in the totals.
                debe += centesimos(d);
                haber += centesimos(h);
            }
            lineas(e, {"<TR> ", "<TD CLASS=TableRow3>----</TD>", "<TD CLASS=TableRow3>Totales</TD>"});
            // The last figure is the difference of the two totals, not the sum of the balance
            // column, so it also takes in rows whose balance was left blank.
            for (qint64 t : {debe, haber, debe - haber})
                e.arc.Linea(QStringLiteral("<TD CLASS=TableRow3 align=right>") + textoTotal(t) + kFin);
            e.arc.Linea("</TR> ");
        } else {
            lineas(e, {"<TR> ", "<TD CLASS=TableCaption> TOTAL COMPROBANTES </TD>", "</TR> ",
                       "<TD CLASS=TableRow2> NO REGISTRA </TD>"});
        }
        // Shared by both branches, since the table was opened before the query ran.
        lineas(e, {"</TABLE>", "<BR> "});
    });
}

bool clsConsCptesVtas::writeHTML6(const QString& strNombreArchivo, const QString& Titulo, const QString&,
                                  const QString& Fecha_Desde, const QString& Fecha_Hasta, QString& Cuenta_Desde,
                                  QString& Cuenta_Hasta, const QString& Tipo) {
    // Both bounds are references to the caller's variables, so the defaults set here are seen by
    // the caller afterwards. A bound of blanks alone counts as missing. With both filled, the
    // filter below is never empty, and the queries can go straight on with AND.
    if (Cuenta_Desde.trimmed().isEmpty()) Cuenta_Desde = QStringLiteral("112010001");
    if (Cuenta_Hasta.trimmed().isEmpty()) Cuenta_Hasta = QStringLiteral("112019999");
    return pagina(m_cn, m_consultas, m_nanos, strNombreArchivo, &Titulo, [&](EscrituraPagina& e) {
        QString w = filtroRango(e.cn, Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta);
        lineas(e, {"<TABLE WIDTH=100%>", "<TR> ", "<TD CLASS=TableCaption> Detalle de Deuda </TD>", "</TR> ",
                   "</TABLE>", "<TABLE WIDTH=100%>"});
        // CCRES lists the open balance of each voucher and CCDET the account movements. SALDO is
        // renamed IMPORTE in the first query so that one row loop serves both; only the caption of
        // that column differs.
        const bool resumen = Tipo == QLatin1String("CCRES");
        clsRecordset rs;
        bool hay = false;
        // Another kind runs no query: the page shows nothing registered.
        if (resumen || Tipo == QLatin1String("CCDET")) {
            // The inner join keeps only accounts found in vt_clientes, whatever range was asked
            // for. The summary also drops vouchers with a balance of zero.
            const QString sql =
                resumen ? QStringLiteral("SELECT FECHA,TC, COMPROBANTE ,SALDO AS IMPORTE,DETALLE,VENCIMIENTO,a.IDVENDEDOR,"
                                         "CUENTA FROM VE_CPTES_SALDOS_TODOS a inner join vt_clientes b on a.cuenta = "
                                         "b.codigo  ") +
                              w + QStringLiteral(" AND   Saldo<> 0")
                        : QStringLiteral("SELECT FECHA,TC,COMPROBANTE,IMPORTE,DETALLE,VENCIMIENTO,a.IDVENDEDOR, a.CUENTA "
                                         "FROM VE_CTACTE a inner join vt_clientes b on a.cuenta = b.codigo ") +
                              w + QStringLiteral(" order by a.Cuenta,FECHA,TC,COMPROBANTE");
            hay = e.consultar(sql, rs) && !rs.Eof();
        }
        // Covers an unknown Tipo, a skipped query and an empty result. It closes the table itself
        // and returns before the names and the server date are asked for.
        if (!hay) {
            lineas(e, {"<TR> ", "<TD CLASS=TableCaption> Detalle de Deuda </TD>", "</TR> ",
                       "<TD CLASS=TableRow2> NO REGISTRA </TD>"});
            lineas(e, {"</TABLE>", "<BR> "});
            return;
        }
        // The accounts' names in one query over the range, the server's
        // clock once for the page.
        QHash<QString, QString> nombres;
        // If this query is skipped the map stays empty and the page goes on: a name that is not
        // found comes back as empty text, and the heading shows the code alone.
        clsRecordset cuentas;
        if (e.consultar(QStringLiteral("SELECT Codigo, descripcion FROM ma_cuentas WHERE Codigo>=") +
                            e.cn.FormatoSQL(Cuenta_Desde) + QStringLiteral(" AND Codigo<=") +
                            e.cn.FormatoSQL(Cuenta_Hasta),
                        cuentas))
            for (; !cuentas.Eof(); cuentas.MoveNext())
                nombres.insert(clsFunciones::NoNulo(cuentas.Campo(QStringLiteral("Codigo"))),
                               clsFunciones::NoNulo(cuentas.Campo(QStringLiteral("descripcion"))));
        // The server's date keeps the days overdue independent of the workstation's clock. It is
        // cut to the day, so the hour plays no part.
        const QDate hoy = ObtieneFechaServidor().date();
        lineas(e, {"<TR> ", "<TD CLASS=TableCaption> Fecha </TD>", "<TD CLASS=TableCaption> Tc </TD>",
                   "<TD CLASS=TableCaption> Comprobante </TD>"});
        e.arc.Linea(resumen ? "<TD CLASS=TableCaption> Saldo Cpte </TD>" : "<TD CLASS=TableCaption> Importe </TD>");
        lineas(e, {"<TD CLASS=TableCaption> Detalle </TD>", "<TD CLASS=TableCaption> Vencimiento </TD>",
                   "<TD CLASS=TableCaption> Atraso </TD>", "<TD CLASS=TableCaption> Vendedor </TD>",
                   "<TD CLASS=TableCaption> Cuenta </TD>", "</TR> "});
        // Both in ten-thousandths: cuentaTotal belongs to the account being listed, general to the
        // accounts already closed.
        qint64 cuentaTotal = 0, general = 0;
        // Nine cells to match the nine captions: two fillers, the label, the amount under the
        // fourth column and five fillers. A new column means changing the count here as well.
        auto filaTotal = [&](const char* rotulo, qint64 t) {
            lineas(e, {"<TR> ", "<TD CLASS=TableRow3>----</TD>", "<TD CLASS=TableRow3>----</TD>"});
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow3>") + QString::fromLatin1(rotulo) + kFin);
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow3 align=right>") + textoTotal(t) + kFin);
            for (int i = 0; i < 5; ++i) e.arc.Linea("<TD CLASS=TableRow3>----</TD>");
            e.arc.Linea("</TR> ");
        };
        // The only place where general grows, so it must run exactly once per account. The
        // subtotal is printed and carried over before it is cleared.
        auto cerrarGrupo = [&] {
            filaTotal("TOTAL", cuentaTotal);
            general += cuentaTotal;
            cuentaTotal = 0;
        };
        QString actual;
        // Needed because actual starts empty: if the first row's account is empty text too,
        // comparing alone would see no change and write no heading.
        bool primero = true;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString cuenta = clsFunciones::NoNulo(rs.Campo(QStringLiteral("CUENTA")));
            // A row is compared only with the one before it, so the rows of an account must arrive
            // together. An account that came back after another would get a second heading and
            // subtotal, though the general total would stay the same.
            if (primero || cuenta != actual) {
                if (!primero) cerrarGrupo();
                e.arc.Linea("<TR>");
                e.arc.Linea(QStringLiteral("<TD CLASS=TableCaption><B>") + Html(cuenta) + QStringLiteral(" ") +
                            Html(nombres.value(cuenta)) + QStringLiteral("</B> </TD>"));
                e.arc.Linea("</TR>");
            }
            primero = false;
            actual = cuenta;
            const QString tc = clsFunciones::NoNulo(rs.Campo(QStringLiteral("TC")));
            const QString cpte = clsFunciones::NoNulo(rs.Campo(QStringLiteral("COMPROBANTE")));
            const QVariant importe = rs.Campo(QStringLiteral("IMPORTE"));
            // Parsed only for the days overdue; the due date's own cell shows the field through
            // valor.
            const auto vence = fechaDe(rs.Campo(QStringLiteral("VENCIMIENTO")));
            e.arc.Linea("<TR> ");
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow>") + valor(rs.Campo(QStringLiteral("FECHA"))) + kFin);
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow>") + Html(tc) + kFin);
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow><B>") + EnlacesInforme::AnclaOrigen(tc, cpte, cpte) +
                        QStringLiteral("</B></TD>"));
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow align=right>") + valor(importe) + kFin);
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow>") + valor(rs.Campo(QStringLiteral("DETALLE"))) + kFin);
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow>") + valor(rs.Campo(QStringLiteral("VENCIMIENTO"))) + kFin);
            // Days from the due date to today: due on 1 March and listed on 11 March gives 10, due
            // today gives 0 and a later date gives a negative number. Without a readable due date
            // the cell stays empty.
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow>") +
                        (vence ? QString::number(vence->date().daysTo(hoy)) : QString()) + kFin);
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow>") + valor(rs.Campo(QStringLiteral("IDVENDEDOR"))) + kFin);
            e.arc.Linea(QStringLiteral("<TD CLASS=TableRow>") + Html(cuenta) + kFin);
            e.arc.Linea("</TR> ");
            // A NULL amount adds nothing (its cell stays empty).
            cuentaTotal += centesimos(importe);
        }
        // The loop closes an account only when the next one begins, so the last is closed here. At
        // least one row was read, so there is always one open, and the general total is complete
        // only after this call.
        cerrarGrupo();
        filaTotal("TOTAL GENERAL", general);
        lineas(e, {"</TABLE>", "<BR> "});
    });
}

// Passes no title and runs no query in its body, so only the head comes before the lines below.
bool clsConsCptesVtas::writeHTMLInicio(const QString& strNombreArchivo, const QString& Cual) {
    return pagina(m_cn, m_consultas, m_nanos, strNombreArchivo, nullptr, [&](EscrituraPagina& e) {
        for (int i = 0; i < 4; ++i) e.arc.Linea("<p>&nbsp;</p>");
        lineas(e, {"<table border='0' width='100%' id='table1'>", "<tr>", "<td>",
                   "<p align='center'><b><font size='5' color='#FF0000'>VEXA GESTI\xD3N</font></b></td>", "</tr>",
                   "<tr>", "<td>", "<p align='center'>Analisis de Ventas</td>", "</tr>", "</table>"});
        // These three codes choose the C.R.M. picture and its place at the right; any other value,
        // an empty one included, gets the sales picture, centred.
        const bool crm = Cual == QLatin1String("PE") || Cual == QLatin1String("GV") || Cual == QLatin1String("GC");
        // The pictures of the data folder, whatever the case of their names.
        auto buscar = [](const QString& nombre) -> QString {
            // Names are compared without case because a file system may tell Imagenes from
            // imagenes. If several folders match, the search goes on through them until the
            // picture is found, and empty text means that none has it.
            QDir dir(CarpetaDatos());
            for (const QString& d : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (d.compare(QLatin1String("imagenes"), Qt::CaseInsensitive) == 0) {
                    const QDir img(dir.filePath(d));
                    for (const QString& a : img.entryList(QDir::Files))
                        if (a.compare(nombre, Qt::CaseInsensitive) == 0) return img.filePath(a);
                }
            return {};
        };
        const QString foto = buscar(crm ? QStringLiteral("crm.jpg") : QStringLiteral("CTRLVENTAS.jpg"));
        // Without the picture the page is still complete, just with no image.
        if (!foto.isEmpty()) {
            // Encoded first as a URL, so that a blank in the path becomes %20, and then as HTML,
            // because it ends up inside an attribute.
            const QString src = Html(QUrl::fromLocalFile(foto).toString(QUrl::FullyEncoded));
            if (crm) {
                e.arc.Linea(QStringLiteral("<P><img border='0' src='") + src + QStringLiteral("' align='right'></p>"));
            } else {
                e.arc.Linea("<P align=center>&nbsp;</p>");
                e.arc.Linea(QStringLiteral("<P align=center><img border='0' src='") + src +
                            QStringLiteral("' align='center'></p>"));
            }
        }
        // This body writes the closing tags of the document itself, unlike the list and total
        // pages above.
        lineas(e, {"</BODY>", "</HTML>"});
    });
}
