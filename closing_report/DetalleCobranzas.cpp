/*
 * Writes the report's collections detail: a table with each receipt of the period, its payment
 * lines under it, its discount percentage, its net amount and the vouchers it settles, closed by a
 * totals row. One Tabla does the whole run through escribir, which builds the SQL conditions first
 * because the reads of the receipts embed them. It then reads and orders the rows and, only when
 * there are some, loads headers, applications, ledger lines and salespeople into hashes. The row
 * loop works from those hashes, joined by a key made of voucher type and number. Totals build up
 * in the same loop, so a row's cells and its share of the totals come from the same values.
 */
#include "DetalleCobranzas.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "ContextoInforme.h"
#include "CotizacionComprobante.h"
#include "CuadreEfectivo.h"
#include "EnlacesInforme.h"
#include "EscritorInforme.h"
#include "ModFormato.h"
#include "SeccionesCtaCte.h"
#include "SeleccionComprobantes.h"
#include "TitulosDetalle.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace DetalleCobranzas {

using SeccionesCtaCte::Clave;

namespace {

QString nn(const QVariant& v) { return clsFunciones::NoNulo(v); }
double moneda(const QVariant& v) { return ContextoInforme::Monto(v); }
// A null, invalid or unreadable date gives an invalid QDate, which the users of the result test
// with isValid before they count days or write it.
QDate dia(const QVariant& v) {
    if (v.isNull()) return {};
    // The record set hands dates over as dates: no text to write and read back.
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime f = v.toDateTime();
        if (!f.isValid()) return {};
        // A year outside 1 to 9999 is not taken as it stands: it falls through to the reading of
        // its text below.
        if (f.date().year() >= 1 && f.date().year() <= 9999) return f.date();
    }
    const auto f = clsFunciones::TextoAFecha(nn(v));
    return f ? f->date() : QDate();
}
// Cuts the joined number into 4 characters of branch, 8 of number and the last one as letter, so
// "000100001234A" gives "0001", "00001234" and "A". The key then equals the one Clave makes from
// the separate columns, and rows read either way meet in the same hash.
QString claveId(const QString& tc, const QString& id) {
    const QStringView v(id);
    return Clave(tc, v.left(4), v.mid(4, 8), v.right(1));
}

// A row of the selection: a receipt's first line or one of its payment lines.
struct Fila {
    // 1 marks the receipt's own line; any other number is a payment line, which is written with
    // other cells and adds to no total.
    int secuencia = 0;
    bool haber = false;    // a credit line: its amount adds to the total
    bool anulada = false;  // its voucher is cancelled
    QVariant fecha;  // the payment lines carry their due date here
    QString tc, id, idVendedor, cuenta, nombre;
    QVariant importe;
    QString clave;  // claveId(tc, id), taken once
    bool primera() const { return secuencia == 1; }
};

// A header's amounts are in its own currency: they are read into pesos at
// its rate, as the ledger's amounts beside them are.
struct Cabecera {
    qint64 id = 0;
    // Kept as variants so that a null stays apart from 0: a null amount or discount leaves the net
    // cell blank, and a null flag keeps the header out of the discount and net totals.
    QVariant descuento, importe, anulada;
    double cotizacion = 1;
};

// A null amount counts as 0 here, so callers that must tell unknown from zero test the variant
// first.
double pesos(const QVariant& importe, const Cabecera& cab) { return EnPesos(moneda(importe), cab.cotizacion); }

// One voucher settled by a receipt. Its id gives the order of the list and is also the key under
// which lineasAplicadas keeps the matching ledger line.
struct Aplicacion {
    qint64 id = 0;
    QString tcOrigen, sucursalOrigen, numeroOrigen, letraOrigen, idOrigen;
};

struct LineaAplicada {
    int secuencia = 0;
    QVariant vencimiento, cabImporte;  // the header's amount, in its currency
    double cotizacion = 1;
};

// Keeps the row of each key with the lowest order number.
template <class T>
void primero(QHash<QString, T>& mapa, const QString& clave, qint64 orden, const T& valor) {
    // The reads that feed this state no order, so the choice is made here: ids 9, 4 and 7 under
    // one key leave the row of 4. With equal ids the row read first stays.
    auto it = mapa.find(clave);
    if (it == mapa.end() || orden < it->id) mapa.insert(clave, valor);
}

// Serves a single call of escribir: rows, order and lists are only appended to, so a second call
// on the same object would show the rows twice.
class Tabla {
public:
    explicit Tabla(ContextoInforme& ctx) : c(ctx), cn(ctx.cn), arc(ctx.NumeroArc) {}

    void escribir() {
        c.TituloPaso = QStringLiteral("Detalle de Cobranzas");
        c.DetallePaso.clear();
        c.Paso();
        c.CambiarFila();
        TitulosDetalle(arc, QStringLiteral("Detalle de Cobranzas"));

        condiciones();
        leerSeleccion();
        // Also reached when the read failed and the user chose to ignore the error, since the
        // selection then stays empty. The row keeps the table's ten columns.
        if (orden.isEmpty()) {
            const QString& r = c.RowActual;
            arc.Linea(QStringLiteral(" <TD class=") + r + QStringLiteral(" >*** SIN DATOS ***</TD>"));
            for (int celda = 2; celda <= 10; ++celda)
                arc.Linea(QStringLiteral(" <TD class=") + r +
                          (celda == 2 || celda == 5 || celda == 8 ? QStringLiteral(" ></TD>") : QStringLiteral(" > </TD>")));
            arc.Linea("</TR>");
            arc.Linea(" </table>");
            return;
        }
        // Must come after the selection and before the loop: the cells below look up these hashes
        // and run no query of their own.
        leerRelacionados();

        // The cells' openings of each row class, made once: a receipt's row is
        // plain or cancelled, its payment lines have their own class.
        const QString claseNormal = QStringLiteral("TableRow"), claseAnulada = QStringLiteral("TableRow2"),
                      clasePago = QStringLiteral("TableRowImpar");
        const AperturasFila normales(claseNormal), anuladas(claseAnulada), pagosCeldas(clasePago);
        const QString marcaAnulado = QStringLiteral("**ANULADO**  ");
        // Writes the text as it is given, without escaping: callers pass text already escaped, or
        // the settled vouchers' list, whose line breaks are markup.
        const auto celda = [&](const QString& apertura, QStringView texto, QStringView cierre) {
            arc.Texto(apertura);
            arc.Texto(texto);
            arc.Linea(cierre);
        };

        // A salesperson's cell, made once while the rows repeat the code.
        QString ultimoVendedor, celdaVendedor;
        bool hayVendedor = false;
        // Hands back a copy, which matters because the payment lines append their due date to it;
        // the kept cell must stay clean for the next row with the same code.
        const auto conNombre = [&](const QString& codigo) {
            if (!hayVendedor || codigo != ultimoVendedor) {
                hayVendedor = true;
                ultimoVendedor = codigo;
                celdaVendedor = codigo.trimmed();
                // A blank code gives an empty cell, without the dash. The lookup applies the same
                // normalising as the loading of the names, otherwise a padded or lower case code
                // would find no name.
                if (!celdaVendedor.isEmpty())
                    celdaVendedor +=
                        QLatin1Char('-') + vendedores.value(clsFunciones::QuitarRelleno(celdaVendedor).toUpper());
            }
            return celdaVendedor;
        };

        double totalImporte = 0, totalDescuento = 0, totalNeto = 0;
        for (const qsizetype i : std::as_const(orden)) {
            const Fila& f = filas[i];
            // Can leave the loop by exception when the user cancels, with the table still open in
            // the page.
            c.Paso(f.tc, QLatin1Char('-'), f.id);

            const bool anulada = f.anulada;
            // RowActual is shared with the other sections. Whichever of this table's classes it
            // ends on, the next CambiarFila goes to TableRowPar, as it does from any class other
            // than that one.
            c.RowActual = anulada ? claseAnulada : claseNormal;
            QString vendedor = conNombre(f.idVendedor);
            // Payment lines are selected as debits, so they never add and a receipt is not counted
            // twice. Each amount is added as its cell shows it: with two decimals, three amounts
            // of 1.004 add up to 3.00, not 3.01.
            if (f.haber)
                totalImporte += ContextoInforme::RedondeadoDeValor(f.importe);

            const QString tc = f.tc.trimmed();
            const QString id = f.id.trimmed();
            const AperturasFila* x = anulada ? &anuladas : &normales;
            // A payment line takes its own class whatever its cancelled flag says; the flag still
            // puts the mark in front of its amount further down.
            if (!f.primera()) {
                c.RowActual = clasePago;
                x = &pagosCeldas;
                arc.Texto(x->texto);
                arc.Linea(u" </TD>");
                // The type and number cells of a payment line stay without text, as the receipt
                // above already shows them.
                for (int i = 0; i < 2; ++i) {
                    arc.Texto(x->enlace);
                    EnlacesInforme::EscribirAnclaOrigen(arc, tc, id, {});
                    arc.Linea(u"</TD></B>");
                }
                // On these lines the date column of the selection brings the due date, so it goes
                // in brackets after the text of this cell instead of into the first column.
                vendedor += QStringLiteral(" (") + ContextoInforme::TextoFecha(f.fecha).trimmed() + QLatin1Char(')');
            } else {
                celda(x->texto, Html(ContextoInforme::TextoFecha(f.fecha)), u"</TD>");
                for (const QString* texto : {&tc, &id}) {
                    arc.Texto(x->enlace);
                    EnlacesInforme::EscribirAnclaOrigen(arc, tc, id, *texto);
                    arc.Linea(u"</TD></B>");
                }
            }
            // The two texts are told apart by address, not by content, so an account equal to its
            // name still gets the right closing.
            for (const QString* texto : {&f.cuenta, &f.nombre}) {
                arc.Texto(x->texto);
                arc.TextoHtml(QStringView(*texto).trimmed());
                arc.Linea(texto == &f.cuenta ? u" </TD>" : u"</TD>");
            }
            arc.Texto(x->derecha);
            if (anulada) arc.Texto(marcaAnulado);
            arc.TextoHtml(ContextoInforme::ImporteDeValor(f.importe));
            arc.Linea(u"</TD>");

            const QString& clave = f.clave;
            // Only a receipt's first line looks for a header. Payment lines, and a receipt whose
            // header was not found, get two empty cells so that the columns still line up.
            const auto cab = f.primera() ? cabeceras.constFind(clave) : cabeceras.cend();
            if (cab != cabeceras.cend()) {
                const bool cabAnulada = marcada(cab->anulada);
                arc.Texto(x->derecha);
                if (cabAnulada) arc.Texto(marcaAnulado);
                arc.Texto(UnDecimal(porcentaje(clave, *cab)));
                arc.Linea(u"</TD>");
                // The net needs both values: with either one unknown the cell stays blank instead
                // of showing a figure worked out from a 0.
                const bool nulo = cab->importe.isNull() || cab->descuento.isNull();
                arc.Texto(x->derecha);
                if (cabAnulada) arc.Texto(marcaAnulado);
                if (!nulo) arc.TextoHtml(ContextoInforme::Importe(pesos(cab->importe, *cab) - pesos(cab->descuento, *cab)));
                arc.Linea(u"</TD>");
                // A header whose cancelled flag is unknown adds nothing, nor
                // does an amount that is unknown.
                if (!cab->anulada.isNull() && !cabAnulada) {
                    // The discount is added in pesos, although the cell above shows a percentage:
                    // the totals row states money in that column. The net is added rounded, as its
                    // cell shows it.
                    totalDescuento += pesos(cab->descuento, *cab);
                    if (!cab->importe.isNull())
                        totalNeto += ContextoInforme::Redondeado(pesos(cab->importe, *cab) - pesos(cab->descuento, *cab));
                }
            } else {
                for (int i = 0; i < 2; ++i) {
                    arc.Texto(x->derecha);
                    arc.Linea(u"</TD>");
                }
            }
            arc.Texto(x->texto);
            arc.TextoHtml(QStringView(vendedor).trimmed());
            arc.Linea(u"</TD>");
            if (f.primera()) {
                // The list comes with its own line breaks and with its database texts already
                // escaped, so it must not pass through the escaping writer.
                celda(x->texto, aplicados(clave), u" </TD>");
            } else {
                arc.Texto(x->texto);
                arc.Linea(u"</TD>");
            }
            arc.Linea("</TR>");
        }

        arc.Linea("<TR>");
        arc.Linea(" <TD class=TableRowTotal ></TD>");
        for (int i = 0; i < 3; ++i) arc.Linea(" <TD align='right' class=TableRowTotal ></TD>");
        arc.Linea(" <TD align='right' class=TableRowTotal >Totales </TD>");
        // These three fall under the amount, percentage and net columns. With five cells before
        // and two after, the row has ten, like the data rows.
        for (double total : {totalImporte, totalDescuento, totalNeto})
            arc.Linea(QStringLiteral(" <TD align='right' class=TableRowTotal >") + ContextoInforme::Importe(total) +
                      QStringLiteral("</TD>"));
        for (int i = 0; i < 2; ++i) arc.Linea(" <TD align='right' class=TableRowTotal ></TD>");
        arc.Linea("</TR>");
        arc.Linea(" </table>");
    }

private:
    // The period and type condition P and the common conditions C.
    void condiciones() {
        // P and C are also placed inside K, whose only table is MV_ASIENTOS. A condition on a
        // column of another table would work in the main selection but break the reads that join
        // K.
        const QString tipos = QStringLiteral(
            "( dbo.MV_ASIENTOS.TC = 'CBCT' OR dbo.MV_ASIENTOS.TC = 'CB' OR  dbo.MV_ASIENTOS.TC = 'CBFP')");
        // The receipts of the period, the chosen ones when vouchers were
        // chosen: the consolidated balance and the card summary count the
        // same (a chosen voucher of an earlier date is in the previous
        // balance, not among the period's collections).
        P = QStringLiteral("  WHERE (dbo.MV_ASIENTOS.FECHA >= ") + c.Fecha(c.FhDesde) +
            QStringLiteral(" AND dbo.MV_ASIENTOS.FECHA <= ") + c.Fecha(c.FhHasta) + QStringLiteral(") AND ") + tipos;
        // Stays empty with every box, or when the box is blank, and C then starts without a box
        // condition. Each piece added to C has to bring its own AND, because the statements append
        // C directly after another condition.
        QString wh;
        if (!c.TodasCajas && !c.Caja.trimmed().isEmpty())
            wh = QStringLiteral(" (dbo.MV_ASIENTOS.IDCAJAS=") + c.Texto(c.Caja) + QStringLiteral(") ");
        C = wh.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + wh;
        C += c.seleccion.ArmaWhereCptesExcluidos(
            QStringLiteral("MV_ASIENTOS.TC"),
            cn.Concatenar({QStringLiteral("MV_ASIENTOS.SUCURSAL"), QStringLiteral("MV_ASIENTOS.NUMERO"),
                           QStringLiteral("MV_ASIENTOS.LETRA")}),
            cn);
        // What the report's own closing handed over is still its own, as the
        // consolidated balance counts it.
        C += CuadreEfectivo::CondicionRendidos(cn, c.IncluirRendidos, c.FechaReporte, c.CierresPropios);
        // The receipts of the selection, which the other reads join.
        K = QStringLiteral("(SELECT DISTINCT dbo.MV_ASIENTOS.TC, dbo.MV_ASIENTOS.SUCURSAL, dbo.MV_ASIENTOS.NUMERO, "
                           "dbo.MV_ASIENTOS.LETRA FROM dbo.MV_ASIENTOS") +
            P + QStringLiteral("  AND (dbo.MV_ASIENTOS.SECUENCIA = 1) ") + C + QStringLiteral(") k");
    }

    // Reads two halves in one statement: the first lines of the receipts with their date, and
    // their debit lines with the due date in that same column. Only MV_ASIENTOS supplies the
    // period, type and common conditions, which both halves share.
    void leerSeleccion() {
        const QString id = cn.Concatenar({QStringLiteral("dbo.MV_ASIENTOS.SUCURSAL"), QStringLiteral("dbo.MV_ASIENTOS.NUMERO"),
                                          QStringLiteral("dbo.MV_ASIENTOS.LETRA")});
        // The outer join to the header view keeps a ledger line that has no header on its account;
        // its flag and recording time then come back null. The join to the accounts is an inner
        // one, so a line whose account is not in MA_CUENTAS is not listed.
        const QString union_ = QStringLiteral(
            " FROM dbo.MV_ASIENTOS INNER JOIN  dbo.MA_CUENTAS ON dbo.MV_ASIENTOS.CUENTA = dbo.MA_CUENTAS.CODIGO LEFT "
            "OUTER JOIN  dbo.V_MV_Cpte ON dbo.MV_ASIENTOS.TC = dbo.V_MV_Cpte.TC AND dbo.MV_ASIENTOS.SUCURSAL = "
            "dbo.V_MV_Cpte.SUCURSAL AND  dbo.MV_ASIENTOS.NUMERO = dbo.V_MV_Cpte.NUMERO AND dbo.MV_ASIENTOS.LETRA = "
            "dbo.V_MV_Cpte.LETRA AND  dbo.MV_ASIENTOS.Cuenta = dbo.V_MV_Cpte.Cuenta");
        // The loop below reads the columns by position, counted from 0: 1 is the sequence, 5 the
        // joined number, 11 the amount, 12 the flag. A column added or moved must change in both
        // halves and in those indexes.
        const QString sql =
            QStringLiteral(" SELECT * FROM ( SELECT ordendecompra,secuencia, dbo.MV_ASIENTOS.[DEBE-HABER] AS DH, "
                           "dbo.MV_ASIENTOS.FECHA,   dbo.MV_ASIENTOS.TC, ") +
            id +
            QStringLiteral(" AS IDCOMPROBANTE,  dbo.MV_ASIENTOS.UNEGOCIO, dbo.MV_ASIENTOS.IdVendedor, "
                           "dbo.MV_ASIENTOS.USUARIO_LOGEADO AS Usuario, dbo.MV_ASIENTOS.CUENTA,  dbo.MA_CUENTAS.DESCRIPCION "
                           "AS NOMBRE, dbo.MV_ASIENTOS.IMPORTE, dbo.V_MV_Cpte.ANULADA, v_mv_cpte.FechaHora_grabacion") +
            union_ + P + QStringLiteral("  AND (dbo.MV_ASIENTOS.SECUENCIA = 1) ") + C +
            QStringLiteral(" Union  SELECT ordendecompra,secuencia, dbo.MV_ASIENTOS.[DEBE-HABER] AS DH, "
                           "dbo.MV_ASIENTOS.VENCIMIENTO ,  dbo.MV_ASIENTOS.TC, ") +
            id +
            QStringLiteral(" AS IDCOMPROBANTE,  dbo.MV_ASIENTOS.UNEGOCIO, CASE WHEN dbo.MV_ASIENTOS.nrocomprobantebancario "
                           "<>'' THEN ") +
            cn.Concatenar({QStringLiteral("'Nro.: '"), QStringLiteral("dbo.MV_ASIENTOS.nrocomprobantebancario")}) +
            QStringLiteral(" ELSE '' END, '' AS Usuario, dbo.MV_ASIENTOS.CUENTA,  dbo.MA_CUENTAS.DESCRIPCION AS NOMBRE, "
                           "dbo.MV_ASIENTOS.IMPORTE, dbo.V_MV_Cpte.ANULADA, v_mv_cpte.FechaHora_grabacion ") +
            union_ + P + QStringLiteral("  AND (dbo.MV_ASIENTOS.SECUENCIA <> 1 and MV_ASIENTOS.[DEBE-HABER] ='D') ") + C +
            QStringLiteral(" ) AS A ORDER BY fechahora_grabacion, tc,idcomprobante,secuencia");
        clsRecordset rs;
        // An ignored failure leaves no rows, and escribir then writes the line without data.
        if (!c.Consultar(sql, rs)) return;
        filas.reserve(rs.RecordCount());
        for (; !rs.Eof(); rs.MoveNext()) {
            Fila& f = filas.emplace_back();
            f.secuencia = int(clsFunciones::NoNuloNumero(rs.Valor(1)));
            const QString dh = nn(rs.Valor(2));
            f.haber = QStringView(dh).trimmed().compare(u"H", Qt::CaseInsensitive) == 0;
            f.fecha = rs.Campo(3);
            f.tc = nn(rs.Valor(4));
            f.id = nn(rs.Valor(5));
            // For payment lines this column holds "Nro.: " and the bank document number, or
            // nothing, in place of a salesperson's code.
            f.idVendedor = nn(rs.Valor(7));
            f.cuenta = nn(rs.Valor(9));
            f.nombre = nn(rs.Valor(10));
            f.importe = rs.Campo(11);
            f.anulada = marcada(rs.Valor(12));
            f.clave = claveId(f.tc, f.id);
        }
        // A payment line finds no header on its own account, so the order
        // puts it before every recorded receipt: it is moved under the first
        // line of its receipt when that is listed. Lines whose receipt is not
        // listed keep their place. The rows stay where they were read; only
        // their order is built.
        QHash<QString, QList<qsizetype>> pagos;
        // Used as a set: only the presence of a key counts.
        QHash<QString, bool> conPrimera;
        for (const Fila& f : std::as_const(filas))
            if (f.primera()) conPrimera.insert(f.clave, true);
        orden.reserve(filas.size());
        // Say the rows read are 0 and 1, payments of receipt A, then 2, the first line of A, and
        // 3, that of B. This pass sets 0 and 1 aside under A, and the next one builds 2, 0, 1, 3.
        // Payments whose receipt is not listed go in here, ahead of every receipt.
        for (qsizetype i = 0; i < filas.size(); ++i) {
            const Fila& f = filas[i];
            if (f.primera()) continue;
            if (conPrimera.contains(f.clave)) pagos[f.clave] << i;
            else orden << i;
        }
        for (qsizetype i = 0; i < filas.size(); ++i)
            if (filas[i].primera()) {
                orden << i;
                // Taking the list out of the hash means that a second first line with the same key
                // does not repeat the payments.
                orden << pagos.take(filas[i].clave);
            }
    }

    // Each read covers all the receipts at once by joining K. A read that fails and is ignored
    // leaves its hash empty and the next ones still run; the cells that depend on it then show
    // blanks, zeros or no settled vouchers.
    void leerRelacionados() {
        const QString enK = QStringLiteral(" INNER JOIN ") + K;
        const QString idK = cn.Concatenar({QStringLiteral("k.SUCURSAL"), QStringLiteral("k.NUMERO"), QStringLiteral("k.LETRA")});
        // Relies on the statement naming MV_APLICACION as ap; the three reads that append this
        // fragment do so.
        const QString aplicK = enK + QStringLiteral(
                                         " ON ap.TC = k.TC AND ap.SUCURSAL = k.SUCURSAL AND ap.NUMERO = k.NUMERO AND "
                                         "ap.LETRA = k.LETRA");
        clsRecordset rs;

        // The receipts' headers (the first of each).
        if (c.Consultar(QStringLiteral("SELECT h.ID, h.TC, h.IDCOMPROBANTE, h.ImpDescuento1, h.Importe, h.ANULADA, "
                                       "h.COTIZACION FROM V_MV_CPTE h") +
                            enK + QStringLiteral(" ON h.TC = k.TC AND h.IDCOMPROBANTE = ") + idK,
                        rs))
            for (; !rs.Eof(); rs.MoveNext())
                primero(cabeceras, claveId(nn(rs.Valor(1)), nn(rs.Valor(2))), rs.Campo(0).toLongLong(),
                        Cabecera{rs.Campo(0).toLongLong(), rs.Campo(3), rs.Campo(4), rs.Campo(5), CotizacionComprobante(rs.Campo(6))});

        // Their applications, in the order they were made.
        if (c.Consultar(QStringLiteral("SELECT ap.ID, ap.TC, ap.SUCURSAL, ap.NUMERO, ap.LETRA, ap.TCO_ORIGEN, "
                                       "ap.SUCURSAL_ORIGEN, ap.NUMERO_ORIGEN, ap.LETRA_ORIGEN, ap.IDCOMPROBANTE_ORIGEN "
                                       "FROM MV_APLICACION ap") +
                            aplicK,
                        rs))
            for (; !rs.Eof(); rs.MoveNext())
                aplicaciones[Clave(nn(rs.Valor(1)), nn(rs.Valor(2)), nn(rs.Valor(3)), nn(rs.Valor(4)))]
                    << Aplicacion{rs.Campo(0).toLongLong(), nn(rs.Valor(5)), nn(rs.Valor(6)), nn(rs.Valor(7)),
                                  nn(rs.Valor(8)), nn(rs.Valor(9))};
        // The statement gives no order, so each receipt's list is sorted by id here, once all its
        // rows are in.
        for (auto& lista : aplicaciones)
            std::sort(lista.begin(), lista.end(), [](const Aplicacion& a, const Aplicacion& b) { return a.id < b.id; });

        // The totals of the settled vouchers (the first header of each).
        if (c.Consultar(QStringLiteral("SELECT h.ID, h.TC, h.IDCOMPROBANTE, h.Importe, h.COTIZACION FROM V_MV_CPTE h "
                                       "INNER JOIN (SELECT "
                                       "DISTINCT ap.TCO_ORIGEN, ap.IDCOMPROBANTE_ORIGEN FROM MV_APLICACION ap") +
                            aplicK +
                            QStringLiteral(") o ON h.TC = o.TCO_ORIGEN AND h.IDCOMPROBANTE = o.IDCOMPROBANTE_ORIGEN"),
                        rs))
            for (; !rs.Eof(); rs.MoveNext())
                primero(totales, claveId(nn(rs.Valor(1)), nn(rs.Valor(2))), rs.Campo(0).toLongLong(),
                        Cabecera{rs.Campo(0).toLongLong(), {}, rs.Campo(3), {}, CotizacionComprobante(rs.Campo(4))});

        // The settled vouchers' ledger lines on the application's account
        // (the first of each application).
        if (c.Consultar(QStringLiteral("SELECT ap.ID, m.SECUENCIA, m.VENCIMIENTO, m.CabImporte, m.COTIZACION FROM MV_APLICACION ap") +
                            aplicK +
                            QStringLiteral(" INNER JOIN MV_ASIENTOS m ON m.TC = ap.TCO_ORIGEN AND m.SUCURSAL = "
                                           "ap.SUCURSAL_ORIGEN AND m.NUMERO = ap.NUMERO_ORIGEN AND m.LETRA = "
                                           "ap.LETRA_ORIGEN AND m.CUENTA = ap.CUENTA"),
                        rs))
            for (; !rs.Eof(); rs.MoveNext()) {
                const qint64 ap = rs.Campo(0).toLongLong();
                const int sec = int(clsFunciones::NoNuloNumero(rs.Valor(1)));
                auto it = lineasAplicadas.find(ap);
                if (it == lineasAplicadas.end() || sec < it->secuencia)
                    lineasAplicadas.insert(ap, LineaAplicada{sec, rs.Campo(2), rs.Campo(3), CotizacionComprobante(rs.Campo(4))});
            }

        // Every ledger line of the receipts, whatever its account.
        if (c.Consultar(QStringLiteral("SELECT m.TC, m.SUCURSAL, m.NUMERO, m.LETRA, m.VENCIMIENTO, m.FECHA FROM "
                                       "MV_ASIENTOS m") +
                            enK +
                            QStringLiteral(" ON m.TC = k.TC AND m.SUCURSAL = k.SUCURSAL AND m.NUMERO = k.NUMERO AND "
                                           "m.LETRA = k.LETRA"),
                        rs))
            for (; !rs.Eof(); rs.MoveNext())
                lineasRecibo[Clave(nn(rs.Valor(0)), nn(rs.Valor(1)), nn(rs.Valor(2)), nn(rs.Valor(3)))]
                    << LineaRecibo{dia(rs.Valor(4)), dia(rs.Valor(5))};

        // The salespeople.
        if (c.Consultar(QStringLiteral("SELECT Idvendedor, Nombre FROM V_TA_VENDEDORES"), rs))
            for (; !rs.Eof(); rs.MoveNext()) {
                // The same form the salesperson's cell looks up: padding removed, trimmed, upper
                // case. When two codes become the same key, the first one read keeps its name.
                const QString k = clsFunciones::QuitarRelleno(nn(rs.Valor(0))).trimmed().toUpper();
                if (!vendedores.contains(k)) vendedores.insert(k, nn(rs.Valor(1)));
            }
    }

    // A cancelled flag as its text reads; the flags are a few integers,
    // each read once.
    bool marcada(const QVariant& v) {
        // Nulls and flags of other types are read from their text each time. The type test must
        // stay ahead of the cast below, which reads the stored value directly as a qlonglong.
        if (v.typeId() != QMetaType::LongLong || v.isNull()) return TextoABooleano(nn(v), false);
        const qlonglong n = *static_cast<const qlonglong*>(v.constData());
        const auto it = marcas.constFind(n);
        if (it != marcas.cend()) return *it;
        return *marcas.insert(n, TextoABooleano(nn(v), false));
    }

    // The discount as a percentage of the sales the receipt settles (of its
    // own total when it settles none), one decimal; 0 without a discount or
    // without a base above 0.
    double porcentaje(const QString& clave, const Cabecera& cab) const {
        // A discount of 50 on settled sales of 400 and 100 gives 10; with no settled sale and a
        // receipt of 450, it gives 11.1. All amounts are taken to pesos first, so vouchers with
        // different rates can share one base.
        const double descuento = pesos(cab.descuento, cab);
        if (cab.descuento.isNull() || descuento <= 0) return 0;
        double aplicado = 0;
        const auto hechas = aplicaciones.constFind(clave);
        if (hechas != aplicaciones.cend())
            for (const Aplicacion& a : *hechas) {
                // Applications to vouchers that are not sales do not enlarge the base, and a sale
                // whose header was not found adds nothing.
                if (!SeccionesCtaCte::EsVenta(a.tcOrigen)) continue;
                const auto t = totales.constFind(claveId(a.tcOrigen, a.idOrigen));
                if (t != totales.cend()) aplicado += pesos(t->importe, *t);
            }
        const double base = aplicado > 0 ? aplicado : pesos(cab.importe, cab);
        if (base <= 0) return 0;
        return clsFunciones::RedondearMoneda(descuento / base * 100, 1);
    }

    // The settled vouchers of a receipt, one per line: type, number, amount,
    // due date and payment days.
    QString aplicados(const QString& clave) const {
        // Written without a query, from the three hashes: the applications give the vouchers,
        // lineasAplicadas their amount and due date, lineasRecibo the payment dates. The receipt's
        // lines are the same for each voucher; only the due date they are measured against
        // changes.
        QString t;
        const QList<LineaRecibo> lineas = lineasRecibo.value(clave);
        for (const Aplicacion& a : aplicaciones.value(clave)) {
            const auto l = lineasAplicadas.constFind(a.id);
            // An application with no ledger line on its account is left out of the list, though it
            // can still count in the discount's base.
            if (l == lineasAplicadas.cend()) continue;
            const QDate vto = dia(l->vencimiento);
            t += Html(a.tcOrigen) + QLatin1Char(' ') + Html(a.sucursalOrigen + a.numeroOrigen + a.letraOrigen) +
                 QStringLiteral(" Imp: $") +
                 (l->cabImporte.isNull() ? QString()
                                         : ContextoInforme::Importe(EnPesos(moneda(l->cabImporte), l->cotizacion))) +
                 QStringLiteral(" Vto: ") + (vto.isValid() ? vto.toString(QStringLiteral("dd/MM/yyyy")) : QString()) +
                 QStringLiteral(" dias: ") + UnDecimal(DiasPromedioPago(vto, lineas)) + QStringLiteral("<br>");
        }
        return t.trimmed();
    }

    ContextoInforme& c;
    clsConexionBD& cn;
    EscritorInforme& arc;
    // Filled by condiciones before any read. K carries P and C inside it, so the related reads
    // cover the same receipts as the selection.
    QString P, C, K;
    QList<Fila> filas;       // as read
    // Holds positions in filas, so filas must not be sorted or shortened once this is built.
    QList<qsizetype> orden;  // the rows in the order they are shown
    QHash<QString, Cabecera> cabeceras;
    // Uses the header type for the settled vouchers, but fills only id, amount and rate; discount
    // and flag stay null.
    QHash<QString, Cabecera> totales;
    QHash<QString, QList<Aplicacion>> aplicaciones;
    // Keyed by the application's id, not by voucher, because the line depends on the account of
    // that application.
    QHash<qint64, LineaAplicada> lineasAplicadas;
    QHash<QString, QList<LineaRecibo>> lineasRecibo;
    QHash<QString, QString> vendedores;
    QHash<qlonglong, bool> marcas;
};

}  // namespace

// Averages the days from the voucher's due date to each line's due date, or to the line's own date
// when it has none. Due on the 10th, with lines for the 15th and 20th, gives (5 + 10) / 2 = 7.5;
// earlier dates count as negative days. A line with no date at all adds 0 days but still counts in
// the divisor, so a third such line would bring the result to 5.
double DiasPromedioPago(const QDate& vencimiento, const QList<LineaRecibo>& lineas) {
    qint64 suma = 0;
    qint64 cantidad = 0;
    for (const LineaRecibo& l : lineas) {
        ++cantidad;
        if (!vencimiento.isValid()) continue;
        if (l.vencimiento.isValid()) suma += vencimiento.daysTo(l.vencimiento);
        else if (l.fecha.isValid()) suma += vencimiento.daysTo(l.fecha);
    }
    // The sum is 0 for an empty list, so this test also prevents a division by zero.
    return suma == 0 ? 0.0 : double(suma) / double(cantidad);
}

// Rounds to one decimal and writes it with a comma and no trailing zero: 7.5 becomes "7,5" and 10
// becomes "10".
QString UnDecimal(double valor) { return ContextoInforme::NumeroGeneral(clsFunciones::RedondearMoneda(valor, 1)); }

// The table object lives for this call only. An InterrupcionInforme thrown by a progress step or
// an abandoned read passes through to the caller.
void cargaDetalleCobranzas(ContextoInforme& ctx) { Tabla(ctx).escribir(); }

}  // namespace DetalleCobranzas
