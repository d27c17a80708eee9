// The current-account tables and the collections detail of the closing
// report, on a small day worked out by hand, and their pieces table-driven.
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>

#include "DetalleCobranzas.h"
#include "EscritorInforme.h"
#include "InformePrueba.h"
#include "SeccionesCtaCte.h"
#include "TitulosDetalle.h"

namespace {

using namespace prueba;

// The rows of a current-account table: one list of cells per row, the
// row class first.
QList<QStringList> filasCtaCte(const QString& pagina, const QString& titulo) {
    // A row is recognised by its line starting with <TR><TD CLASS=, so headings fall out. So does
    // the totals row, whose <TR> stands on a line of its own; the tests look for that one in the
    // raw page.
    QList<QStringList> r;
    static const QRegularExpression clase(QStringLiteral("^<TR><TD CLASS=(\\w+)>"));
    static const QRegularExpression ancla(QStringLiteral("<A HREF=[^>]*>|</?B>"));
    for (QString l : tramo(pagina, titulo, QStringLiteral("</TABLE>"))) {
        // The match keeps its own copy of the text, so captured(1) still holds the class after
        // remove() has changed l in the expression below.
        const auto m = clase.match(l);
        if (!m.hasMatch()) continue;
        r << (QStringList{m.captured(1)} + celdas(l.remove(ancla)));
    }
    return r;
}

// The rows of the collections detail: class first, then the ten cells
// with the anchors' own markup left out.
QList<QStringList> filasDetalle(const QString& pagina) {
    // The first line of the stretch is dropped and the others are glued together, because a row of
    // this table may run over several lines. The text is then cut into rows at </TR> instead of at
    // line ends.
    const QStringList l = tramo(pagina, QStringLiteral(">Detalle de Cobranzas</th>"), QStringLiteral(" </table>"));
    const QString t = l.mid(1).join(QString());
    QList<QStringList> r;
    // Case is ignored because the detail writes both CLASS=TableRow and class=TableRowImpar.
    static const QRegularExpression clase(QStringLiteral("class=(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ancla(QStringLiteral("<A HREF=[^>]*>|</?B>"));
    // The heading closes its row with a lower-case </tr>. A case-sensitive split would leave the
    // captions fused with the first data row, and that row would then be skipped as a caption.
    for (QString fila : t.split(QStringLiteral("</TR>"), Qt::KeepEmptyParts, Qt::CaseInsensitive)) {
        // The piece left after the last </TR> has no cell and would otherwise add a bogus row.
        if (!fila.contains(QStringLiteral("<TD"), Qt::CaseInsensitive)) continue;
        fila.remove(ancla);
        const auto m = clase.match(fila);
        if (m.captured(1) == QLatin1String("TableCaption")) continue;
        r << (QStringList{m.captured(1)} + celdas(fila));
    }
    return r;
}

// Box 1 on 13/12/2026. Discounts granted go to account 5190201.
//   FC 0001-00000001A  previous sale of 1000 to GOMEZ, due 03/12/2026
//   FC 0001-00000002A  previous sale of 600 to GOMEZ, no due date
//   TK 0001-00000001B  today's ticket of 200, paid at the counter by CBCT 1
//   FC 0001-00000003A  today's sale of 400 on current account, unpaid
//   CB 1  09:00  1000 settling FC 1: cash 650, cheque 350 due 13/01/2027
//                (discount 50 on its header, salesperson 1)
//   CB 2  10:00  950 settling nothing, discount 50, cancelled
//   CB 3  11:00  600 settling FC 2: cash 570 and 30 on the discount account
//                (discount 30 on its header)
//   CBCT 1 12:00 200 settling TK 1 in cash
// By hand, collections detail: Dto CB 1 = 50 / 1000 = 5; CB 2 = 50 / 950 =
// 5.3; CB 3 = 30 / 600 = 5; CBCT 0. Totals: Importe 1000 + 950 + 600 + 200 =
// 2750; Dto 50 + 30 = 80 (CB 2 is cancelled); Neto 950 + 570 + 200 = 1720.
// CB 1's days: lines dated 13/12 (customer, cash: 10 days after 03/12) and
// the cheque due 13/01/2027 (41 days): (10 + 10 + 41) / 3 = 20.3.
class CuentaCorriente : public InformeBase {
protected:
    // The data goes in between the base set-up and abrirPrincipal(), the same order the demo
    // fixture below keeps. Tests may still add rows afterwards, since they insert before they run
    // the report.
    void SetUp() override {
        InformeBase::SetUp();
        // Each string is a ready-made SQL tuple. The angle brackets in GOMEZ <JUAN> make the
        // expected rows prove that names are escaped for HTML.
        for (const char* c : {"('1110101','EF','EFECTIVO','EF')", "('1110201','CH','CHEQUES EN CARTERA','CH')",
                              "('1130101','CF','CONSUMIDOR FINAL',NULL)", "('1130102',NULL,'GOMEZ <JUAN>',NULL)",
                              "('4110101',NULL,'VENTAS',NULL)", "('5190201',NULL,'DESCUENTOS OTORGADOS',NULL)"})
            ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago) VALUES ") +
                     QLatin1String(c));
        // The box code is four characters, right-justified with blanks, and must equal the default
        // caja of linea(). The entry picked by the user shows the same code as "1    CAJA UNO".
        ejecutar(QStringLiteral("INSERT INTO V_TA_CAJAS VALUES ('   1', 'CAJA UNO')"));
        // The discount account is stored with blanks around it, so the 30 that CB 3 books on
        // 5190201 counts as a discount only if the setting is matched without them.
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MEDIODEPAGOCONTADO', "
                                "'DATOS', 'EF'), ('CUENTADESCUENTOSOTORGADOS', 'DATOS', ' 5190201 ')"));
        ejecutar(QStringLiteral("INSERT INTO V_TA_VENDEDORES (IdVendedor, Nombre) VALUES ('1', 'PEREZ, MARTIN')"));

        // Lines carry the bare date at midnight, while headers get the time of recording as well.
        // The three dates put a voucher well before the day, on its eve or on the day itself.
        const char* ayer = "2026-12-12 00:00:00";
        const char* antes = "2026-12-01 00:00:00";
        const char* hoy = "2026-12-13 00:00:00";
        cabecera("FC  ", "A", 1, "1130102", 1000, 0, 0, "2026-12-01 08:00:00");
        linea("FC  ", "A", 1, 1, "1130102", "D", 1000, 1000, antes, "2026-12-03 00:00:00");
        linea("FC  ", "A", 1, 2, "4110101", "H", 1000, 1000, antes);
        cabecera("FC  ", "A", 2, "1130102", 600, 0, 0, "2026-12-12 08:00:00");
        // Without a due date here, CB 3 must print an empty Vto and 0 days.
        linea("FC  ", "A", 2, 1, "1130102", "D", 600, 600, ayer);
        linea("FC  ", "A", 2, 2, "4110101", "H", 600, 600, ayer);
        // Sold and settled on the same date, through the last aplicacion() below, so it must stay
        // out of the sales on current account.
        cabecera("TK  ", "B", 1, "1130101", 200, 0, 0, "2026-12-13 12:00:00");
        linea("TK  ", "B", 1, 1, "1130101", "D", 200, 200, hoy);
        linea("TK  ", "B", 1, 2, "4110101", "H", 200, 200, hoy);
        // No aplicacion() names this invoice, which is what makes it the day's one sale on
        // account.
        cabecera("FC  ", "A", 3, "1130102", 400, 0, 0, "2026-12-13 12:30:00");
        linea("FC  ", "A", 3, 1, "1130102", "D", 400, 400, hoy);
        linea("FC  ", "A", 3, 2, "4110101", "H", 400, 400, hoy);

        // The discount of 50 exists only on the header: the payment lines add up to the full 1000.
        // The detail therefore shows 5 % and a net of 950, while the current-account table shows
        // 1000 collected and no discount.
        cabecera("CB  ", "X", 1, "1130102", 1000, 50, 0, "2026-12-13 09:00:00");
        // The salesperson goes on the customer line, and the detail prints it on the receipt's own
        // row.
        linea("CB  ", "X", 1, 1, "1130102", "H", 1000, 1000, hoy, nullptr, nullptr, "1");
        linea("CB  ", "X", 1, 2, "1110101", "D", 650, 1000, hoy);
        linea("CB  ", "X", 1, 3, "1110201", "D", 350, 1000, hoy, "2027-01-13 00:00:00", "12345678");
        aplicacion("CB  ", "X", 1, "FC  ", "A", 1, "1130102");

        // Cancelled, yet its lines are complete. The current-account table still counts its 950,
        // and the detail counts it in Importe but not in Dto or Neto.
        cabecera("CB  ", "X", 2, "1130102", 950, 50, 1, "2026-12-13 10:00:00");
        linea("CB  ", "X", 2, 1, "1130102", "H", 950, 950, hoy);
        linea("CB  ", "X", 2, 2, "1110101", "D", 950, 950, hoy);

        // Here the discount is recorded twice, on the header and as a line on the discount
        // account, so both tables arrive at 30 / 600 = 5 %.
        cabecera("CB  ", "X", 3, "1130102", 600, 30, 0, "2026-12-13 11:00:00");
        linea("CB  ", "X", 3, 1, "1130102", "H", 600, 600, hoy);
        linea("CB  ", "X", 3, 2, "1110101", "D", 570, 600, hoy);
        linea("CB  ", "X", 3, 3, "5190201", "D", 30, 600, hoy);
        aplicacion("CB  ", "X", 3, "FC  ", "A", 2, "1130102");

        cabecera("CBCT", "X", 1, "1130101", 200, 0, 0, "2026-12-13 12:00:00");
        linea("CBCT", "X", 1, 1, "1130101", "H", 200, 200, hoy);
        linea("CBCT", "X", 1, 2, "1110101", "D", 200, 200, hoy);
        aplicacion("CBCT", "X", 1, "TK  ", "B", 1, "1130101");
        abrirPrincipal();
    }

    // Branch, number padded to eight digits, and letter: id("X", 1) is 000100000001X. The helpers
    // below take the bare number back out with mid(4, 8), which relies on the branch being four
    // characters long.
    static QString id(const char* letra, int numero) {
        return QStringLiteral("0001") + QString::number(numero).rightJustified(8, QLatin1Char('0')) + QLatin1String(letra);
    }

    // Writes the header row of a voucher. The recording time fills FECHA too, since %6 appears
    // twice. An arg() call with several strings replaces their markers in one pass, and each later
    // arg() takes the lowest marker left, so the order of the calls must follow the numbering.
    void cabecera(const char* tc, const char* letra, int numero, const char* cuenta, double importe, double descuento,
                  int anulada, const char* grabacion) {
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, "
                                "FechaHora_Grabacion, IMPORTE, ImpDescuento1, ANULADA) VALUES ('%1', '0001', '%2', '%3', "
                                "'%4', '%5', '%6', '%6', %7, %8, %9)")
                     .arg(QLatin1String(tc), id(letra, numero).mid(4, 8), QLatin1String(letra), id(letra, numero),
                          QLatin1String(cuenta), QLatin1String(grabacion))
                     .arg(importe)
                     .arg(descuento)
                     .arg(anulada));
    }

    // Writes one accounting line. cabImporte is the voucher's total, repeated on its lines beside
    // the line's own importe, as in 650 of 1000 for the cash of CB 1. Nothing checks that a header
    // exists or that debit and credit balance, and some tests below leave out the header or the
    // other side.
    void linea(const char* tc, const char* letra, int numero, int secuencia, const char* cuenta, const char* dh,
               double importe, double cabImporte, const char* fecha, const char* vencimiento = nullptr,
               const char* cheque = nullptr, const char* vendedor = nullptr, const char* caja = "   1") {
        // Turns a null pointer into SQL NULL and quotes anything else, which is why %11 to %13
        // carry no quotes in the statement.
        auto t = [](const char* s) { return s ? QStringLiteral("'%1'").arg(QLatin1String(s)) : QStringLiteral("NULL"); };
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, VENCIMIENTO, "
                                "NroComprobanteBancario, IdVendedor) VALUES ('%1', '0001', '%2', '%3', %4, '%5', '%6', "
                                "%7, %8, '   1', 1, '%9', '%10', %11, %12, %13)")
                     .arg(QLatin1String(tc), id(letra, numero).mid(4, 8), QLatin1String(letra))
                     .arg(secuencia)
                     .arg(QLatin1String(cuenta), QLatin1String(dh))
                     .arg(importe)
                     .arg(cabImporte)
                     .arg(QLatin1String(caja), QLatin1String(fecha), t(vencimiento), t(cheque), t(vendedor)));
    }

    // Links two vouchers: the first three arguments name the one that settles, the Origen ones the
    // one being settled. Swapping them would turn a sale into the payer of its receipt and change
    // which rows the tables keep.
    void aplicacion(const char* tc, const char* letra, int numero, const char* tcOrigen, const char* letraOrigen,
                    int numeroOrigen, const char* cuenta) {
        ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                                "TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES "
                                "('%1', '%2', '0001', '%3', '%4', '%5', '%6', '0001', '%7', '%8', '%9')")
                     .arg(QLatin1String(cuenta), QLatin1String(tc), id(letra, numero).mid(4, 8), QLatin1String(letra),
                          id(letra, numero), QLatin1String(tcOrigen), id(letraOrigen, numeroOrigen).mid(4, 8),
                          QLatin1String(letraOrigen), id(letraOrigen, numeroOrigen)));
    }

    // Runs the report for box 1 on the worked-out day and returns the page. The result is checked
    // with EXPECT because ASSERT returns without a value and cannot be used in a function that
    // returns a string.
    QString correrCaja1(bool detalle = true) {
        EntradaInforme e = entrada(QStringLiteral("13/12/2026"), QStringLiteral("1    CAJA UNO"));
        e.Opciones.chkDetalleCobranzas = detalle ? 1 : 0;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        return leer(e.ArchTemp);
    }

};

// Compares the whole detail in page order: a row for the receipt, then one for each line after the
// customer's, and the totals at the end.
TEST_F(CuentaCorriente, TheCollectionsDetailEqualsTheDayWorkedOutByHand) {
    const QString pagina = correrCaja1();
    // After the class come date, type, number, account, name, amount, discount, net, salesperson
    // or cheque, and settled vouchers. The discount column is a percentage on receipt rows but
    // money on the totals row: 5 for CB 1 against 80,00 at the foot.
    const QList<QStringList> esperado = {
        {"TableRow", "13/12/2026", "CB", "000100000001X", "1130102", "GOMEZ &lt;JUAN&gt;", "1.000,00", "5", "950,00",
         "1-PEREZ, MARTIN", "FC   000100000001A Imp: $1.000,00 Vto: 03/12/2026 dias: 20,3<br>"},
        {"TableRowImpar", "", "", "", "1110101", "EFECTIVO", "650,00", "", "", "()", ""},
        {"TableRowImpar", "", "", "", "1110201", "CHEQUES EN CARTERA", "350,00", "", "", "Nro.: 12345678- (13/01/2027)", ""},
        {"TableRow2", "13/12/2026", "CB", "000100000002X", "1130102", "GOMEZ &lt;JUAN&gt;", "**ANULADO**  950,00",
         "**ANULADO**  5,3", "**ANULADO**  900,00", "", ""},
        {"TableRowImpar", "", "", "", "1110101", "EFECTIVO", "950,00", "", "", "()", ""},
        {"TableRow", "13/12/2026", "CB", "000100000003X", "1130102", "GOMEZ &lt;JUAN&gt;", "600,00", "5", "570,00", "",
         "FC   000100000002A Imp: $600,00 Vto:  dias: 0<br>"},
        {"TableRowImpar", "", "", "", "1110101", "EFECTIVO", "570,00", "", "", "()", ""},
        {"TableRowImpar", "", "", "", "5190201", "DESCUENTOS OTORGADOS", "30,00", "", "", "()", ""},
        {"TableRow", "13/12/2026", "CBCT", "000100000001X", "1130101", "CONSUMIDOR FINAL", "200,00", "0", "200,00", "",
         "TK   000100000001B Imp: $200,00 Vto:  dias: 0<br>"},
        {"TableRowImpar", "", "", "", "1110101", "EFECTIVO", "200,00", "", "", "()", ""},
        {"TableRowTotal", "", "", "", "", "Totales", "2.750,00", "80,00", "1.720,00", "", ""},
    };
    const QList<QStringList> filas = filasDetalle(pagina);
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(filas.size(), esperado.size()) << pagina.toStdString();
    for (int i = 0; i < filas.size(); ++i) {
        QStringList e;
        for (const QString& c : esperado[i]) e << c;
        // Cells are joined into one string so that a failure shows the full row, not a lone cell.
        EXPECT_EQ(filas[i].join(QStringLiteral(" | ")).toStdString(), e.join(QStringLiteral(" | ")).toStdString()) << "fila " << i;
    }
    // Both links of a row open the receipt.
    EXPECT_TRUE(pagina.contains(
        QStringLiteral("<TD CLASS=TableRow><B><A HREF=_TCorigen_CB_CpteOrigen_000100000001X>CB</TD></B>")));
    // A payment row shows no voucher type, but its empty cell still carries the link to the
    // receipt it belongs to.
    EXPECT_TRUE(pagina.contains(QStringLiteral(
        "<TD CLASS=TableRowImpar><B><A HREF=_TCorigen_CB_CpteOrigen_000100000001X></TD></B>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(" </table>")));
}

TEST_F(CuentaCorriente, TheCurrentAccountTablesListWhatTheRulesKeep) {
    const QString pagina = correrCaja1(false);
    // With the option off even the heading is missing, not just the rows.
    EXPECT_FALSE(pagina.contains(QStringLiteral("Detalle de Cobranzas")));
    // CB 1 and CB 3 settle sales dated before them (tinted); CB 2 settles
    // nothing and nothing names it (white); CBCT 1 is no CB or CBFP.
    // The rows come in the order the database returns them.
    QList<QStringList> cobranzas = filasCtaCte(pagina, QStringLiteral("Cobranzas en Cuenta Corriente"));
    // Sorting by number makes the comparison independent of the database's order. The three are CB
    // vouchers with the letter X, so the number alone tells them apart.
    std::sort(cobranzas.begin(), cobranzas.end(), [](const QStringList& a, const QStringList& b) { return a[3] < b[3]; });
    // The last three cells are amount, collected and discount percentage. The discount comes from
    // the lines on the discount account: CB 3 gives 570 collected and 30 / 600 = 5, while the
    // header discount of CB 1 leaves 0,00.
    const QList<QStringList> esperadas = {
        {"TableRow2", "13/12/2026", "CB", "000100000001X", "1130102", "GOMEZ &lt;JUAN&gt;", "1.000,00", "1.000,00", "0,00"},
        {"TableRow", "13/12/2026", "CB", "000100000002X", "1130102", "GOMEZ &lt;JUAN&gt;", "950,00", "950,00", "0,00"},
        {"TableRow2", "13/12/2026", "CB", "000100000003X", "1130102", "GOMEZ &lt;JUAN&gt;", "600,00", "570,00", "5,00"},
    };
    ASSERT_EQ(cobranzas.size(), esperadas.size()) << pagina.toStdString();
    for (int i = 0; i < esperadas.size(); ++i) {
        QStringList e;
        for (const QString& c : esperadas[i]) e << c;
        EXPECT_EQ(cobranzas[i].join(QStringLiteral(" | ")).toStdString(), e.join(QStringLiteral(" | ")).toStdString()) << "fila " << i;
    }
    // By hand: 1000 + 950 + 600 = 2550, collected 1000 + 950 + 570 = 2520, and the discount of 30
    // in money, not as a percentage.
    EXPECT_TRUE(pagina.contains(QStringLiteral(
        "<TR>\r\n<TD CLASS=TableRowTotal> TOTALES </TD> <TD CLASS=TableRowTotal></TD><TD CLASS=TableRowTotal></TD><TD "
        "CLASS=TableRowTotal></TD><TD CLASS=TableRowTotal>TOTAL</TD><TD CLASS=TableRowTotal align=right> 2.550,00 </TD><TD "
        "CLASS=TableRowTotal align=right>2.520,00</TD><TD CLASS=TableRowTotal align=right> 30,00 </TD></TR>")));

    // The ticket was paid on its own date: only today's unpaid invoice.
    const QList<QStringList> ventas = filasCtaCte(pagina, QStringLiteral("Ventas en Cuenta Corriente"));
    // FC 1 and FC 2 are dated before the day, so they do not belong here even though the first was
    // settled on it.
    ASSERT_EQ(ventas.size(), 1);
    EXPECT_EQ(ventas[0].join(QStringLiteral(" | ")),
              QStringLiteral("TableRow | 13/12/2026 | FC | 000100000003A | 1130102 | GOMEZ &lt;JUAN&gt; | 400,00"));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableRowTotal align=right> 400,00 </TD></TR>")));
}

TEST_F(CuentaCorriente, TheRulesFollowTheDatesOfTheOtherVoucher) {
    // A receipt dated the day after the sale it settles lists the sale; a
    // receipt named as settled by another voucher is left out; a zero sale
    // that nothing settles is listed tinted.
    cabecera("FC  ", "A", 4, "1130102", 300, 0, 0, "2026-12-13 13:00:00");
    // Dated on the day and settled by the receipt of the 14th below, so it was still owed when the
    // day closed.
    linea("FC  ", "A", 4, 1, "1130102", "D", 300, 300, "2026-12-13 00:00:00");
    // This receipt needs no header for the rule to see its date. Being dated the 14th, it must not
    // show up among the collections of the 13th.
    linea("CB  ", "X", 9, 1, "1130102", "H", 300, 300, "2026-12-14 00:00:00");
    aplicacion("CB  ", "X", 9, "FC  ", "A", 4, "1130102");
    linea("TK  ", "B", 5, 1, "1130101", "D", 0, 0, "2026-12-13 00:00:00");
    // Names CB 2 as the settled voucher. In the previous test CB 2 was listed; this row alone
    // makes it disappear.
    aplicacion("NC  ", "X", 1, "CB  ", "X", 2, "1130102");
    const QString pagina = correrCaja1(false);
    QStringList ventas;
    // The first four entries are class, date, type and number, enough to check which sales are
    // listed and whether they are tinted.
    for (const QStringList& f : filasCtaCte(pagina, QStringLiteral("Ventas en Cuenta Corriente")))
        ventas << f.mid(0, 4).join(QLatin1Char(' '));
    // The class leads each text, and a blank sorts before 2, so plain TableRow entries come ahead
    // of the tinted TableRow2.
    ventas.sort();
    EXPECT_EQ(ventas.join(QStringLiteral(", ")).toStdString(),
              "TableRow 13/12/2026 FC 000100000003A, TableRow 13/12/2026 FC 000100000004A, TableRow2 13/12/2026 TK "
              "000100000005B");
    QStringList cobranzas;
    for (const QStringList& f : filasCtaCte(pagina, QStringLiteral("Cobranzas en Cuenta Corriente"))) cobranzas << f[3];
    cobranzas.sort();
    EXPECT_EQ(cobranzas.join(QLatin1Char(' ')).toStdString(), "000100000001X 000100000003X");
}

// Nothing in the fixture is dated 20/12/2026, so the run must complete and leave three empty
// tables.
TEST_F(CuentaCorriente, EmptyTablesSaySoAndTheDetailHandsBackItsRowClass) {
    EntradaInforme e = entrada(QStringLiteral("20/12/2026"), QStringLiteral("1    CAJA UNO"));
    e.Opciones.chkDetalleCobranzas = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString pagina = leer(e.ArchTemp);
    // Two, for collections and sales. The detail words its empty row with other markup and blanks,
    // so it is not counted here.
    EXPECT_EQ(pagina.count(QStringLiteral("<TD CLASS=TableRowTotal> *** SIN DATOS *** </TD>")), 2);
    const QStringList detalle = tramo(pagina, QStringLiteral(">Detalle de Cobranzas</th>"), QStringLiteral(" </table>"));
    ASSERT_GE(detalle.size(), 12);
    // contains() on a list compares whole lines, so the leading blank and the one before the
    // closing bracket are part of the check.
    EXPECT_TRUE(detalle.contains(QStringLiteral(" <TD class=TableRowImpar >*** SIN DATOS ***</TD>")));
    EXPECT_FALSE(detalle.join(QString()).contains(QStringLiteral("Totales")));
}

// Runs the same report on a small and on a much larger day. A query issued per receipt or per sale
// would raise the second count.
TEST_F(CuentaCorriente, TheTablesUseAFixedNumberOfQueries) {
    correrCaja1();
    const int pocas = informe.Medicion().consultas;
    // Fifty more receipts and fifty more sales, numbered from 10 and from 110 so they do not
    // collide with the fixture's vouchers. The receipts settle FC 1.
    for (int i = 10; i < 60; ++i) {
        cabecera("CB  ", "X", i, "1130102", 100, 5, 0, "2026-12-13 14:00:00");
        linea("CB  ", "X", i, 1, "1130102", "H", 100, 100, "2026-12-13 00:00:00", nullptr, nullptr, "1");
        linea("CB  ", "X", i, 2, "1110201", "D", 100, 100, "2026-12-13 00:00:00", "2027-01-01 00:00:00", "1");
        aplicacion("CB  ", "X", i, "FC  ", "A", 1, "1130102");
        linea("FC  ", "A", 100 + i, 1, "1130102", "D", 10, 10, "2026-12-13 00:00:00");
    }
    const QString pagina = correrCaja1();
    // The fixture gives 4 receipt rows, 6 payment rows and the totals, 11 in all. Each added
    // receipt brings its own row and a cheque row, hence 50 * 2 = 100 more.
    EXPECT_EQ(filasDetalle(pagina).size(), 11 + 100);
    EXPECT_EQ(informe.Medicion().consultas, pocas);
}

// One scope with the consolidated table and the card summary: a ticked
// receipt of an earlier date is not among the period's collections.
TEST_F(CuentaCorriente, OnlyTheTickedReceiptsOfThePeriod) {
    // Ticked below but dated 30/11, so the date must still exclude it. CB 3 is ticked and of the
    // day; CB 1, CB 2 and CBCT 1 are of the day but not ticked.
    linea("CB  ", "X", 7, 1, "1130102", "H", 70, 70, "2026-11-30 00:00:00");
    // Entries are type, dash and full voucher number, separated by bars.
    seleccion.ComprobantesIncluidos = QStringLiteral("CB-000100000007X|CB-000100000003X");
    const QString pagina = correrCaja1();
    QStringList numeros;
    // Payment rows and the totals have no number in f[3], so they are passed over.
    for (const QStringList& f : filasDetalle(pagina))
        if (f[0] != QLatin1String("TableRowImpar") && f[0] != QLatin1String("TableRowTotal")) numeros << f[3];
    EXPECT_EQ(numeros.join(QLatin1Char(' ')), QStringLiteral("000100000003X"));
}

// A click on "Cancelar proceso" while a given voucher is in hand.
class ProgresoCancela : public ProgresoInforme {
public:
    explicit ProgresoCancela(const QString& en) : m_en(en) {}
    // Only notes that the awaited voucher was announced. The cancel itself is given when events
    // are next processed, as a real click would arrive.
    void MostrarTextos(const QString&, const QString& detalle) override {
        if (detalle == m_en) m_pedido = true;
    }
    // m_pedido is not cleared again, so from then on each call repeats the cancel.
    void ProcesarEventos() override {
        if (m_pedido) Cancelar();
    }
    void Ocultar() override { oculto = true; }
    // Public so that the test can see that the run hid the progress display even though it was
    // cancelled.
    bool oculto = false;

private:
    // Compared for exact equality, so it must be spelled just as the report announces a voucher,
    // padding of the type included.
    QString m_en;
    bool m_pedido = false;
};

// A cancelled run leaves the page as far as it got: no payment rows, no totals and no closing
// tags.
TEST_F(CuentaCorriente, ACancelDuringTheDetailEndsTheRunWithTheTableOpen) {
    ProgresoCancela cancela(QStringLiteral("CB  -000100000001X"));
    // The fixture's own report has its own progress object, so this test builds a second one
    // around the cancelling double.
    InformeCaja conCancelacion(cancela, seleccion);
    EntradaInforme e = entrada(QStringLiteral("13/12/2026"), QStringLiteral("1    CAJA UNO"));
    e.Opciones.chkDetalleCobranzas = 1;
    EXPECT_EQ(conCancelacion.verDetalleCaja(e, estado), ResultadoInforme::Cancelado);
    EXPECT_TRUE(cancela.oculto);
    const QString pagina = leer(e.ArchTemp);
    // The receipt in hand is written; the next row stops the run.
    const QString detalle = pagina.mid(pagina.indexOf(QStringLiteral(">Detalle de Cobranzas</th>")));
    // The search starts at the detail's heading because the same number also appears in the
    // collections table above it.
    EXPECT_TRUE(detalle.contains(QStringLiteral("000100000001X</TD></B>")));
    EXPECT_FALSE(detalle.contains(QStringLiteral("TableRowImpar")));
    // The search is case-sensitive: the tables above print TOTALES, so Totales can come only from
    // the detail's last row.
    EXPECT_FALSE(pagina.contains(QStringLiteral("Totales")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("</body></html>")));
}

// ---- the demo shop's day ------------------------------------------------------

class CuentaCorrienteDemo : public InformeBase {
protected:
    // If the demo data fails to load, the ASSERT ends the set-up and GoogleTest does not run the
    // test body, so the message shown is the database's own error.
    void SetUp() override {
        InformeBase::SetUp();
        ASSERT_TRUE(cargarDiaDemo()) << base->cn().UltimoError().descripcion.toStdString();
        abrirPrincipal();
    }
};

TEST_F(CuentaCorrienteDemo, ABoxsPageHoldsBothTablesAndTheCollectionsDetail) {
    // The second box took the cheque and cancelled a receipt.
    const QString codigo = QStringLiteral("   2");
    // The picked entry starts with a bare 2, while the database holds the code right-justified, as
    // in codigo above.
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("2    CAJA 2"));
    e.Opciones.chkDetalleCobranzas = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString pagina = leer(e.ArchTemp);
    EXPECT_TRUE(pagina.contains(QStringLiteral(">Cobranzas en Cuenta Corriente</td>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(">Ventas en Cuenta Corriente</td>")));
    const QList<QStringList> filas = filasDetalle(pagina);
    // filas.last() further down needs at least one row.
    ASSERT_FALSE(filas.isEmpty());

    // The totals agree with the box's receipts as the database holds them.
    const QString caja = QStringLiteral("IdCajas = '") + codigo + QStringLiteral("' AND FECHA = '2026-12-12 00:00:00' AND TC IN ('CB', 'CBCT', "
                                        "'CBFP')");
    // The customer line of each receipt, cancelled ones included, because the detail's Importe
    // counts them.
    const double importe = valor(QStringLiteral("SELECT sum(IMPORTE) FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND "
                                                "[DEBE-HABER] = 'H' AND ") + caja).toDouble();
    // Cancelled receipts are out here, matching Dto and Neto. EXISTS keeps a header from being
    // summed twice, which a join could do. Inside the subquery the unprefixed names, those of caja
    // among them, belong to MV_ASIENTOS; v. marks the outer header.
    const QString cabeceras = QStringLiteral("FROM V_MV_CPTE v WHERE ANULADA = 0 AND EXISTS (SELECT 1 FROM MV_ASIENTOS "
                                             "WHERE SECUENCIA = 1 AND TC = v.TC AND SUCURSAL = v.SUCURSAL AND NUMERO = "
                                             "v.NUMERO AND LETRA = v.LETRA AND ") + caja + QLatin1Char(')');
    const double descuentos = valor(QStringLiteral("SELECT sum(ImpDescuento1) ") + cabeceras).toDouble();
    const double neto = valor(QStringLiteral("SELECT sum(IMPORTE - ImpDescuento1) ") + cabeceras).toDouble();
    const QStringList total = filas.last();
    ASSERT_EQ(total[0], QStringLiteral("TableRowTotal"));
    EXPECT_DOUBLE_EQ(numero(total[6]), importe);
    // Without this, a day with no discounts would make the next comparison pass on 0 = 0.
    EXPECT_GT(descuentos, 0);
    EXPECT_DOUBLE_EQ(numero(total[7]), descuentos);
    EXPECT_DOUBLE_EQ(numero(total[8]), neto);

    // A discounted receipt, the cancelled one, a salesperson and a cheque
    // with its due date are on the page.
    bool dto = false, anulado = false, vendedor = false, cheque = false;
    // Rows of class TableRow are the receipts that were not cancelled, so dto calls for a real
    // discount on a valid one. Column 9 holds the salesperson on receipt rows and the cheque text
    // on payment rows; cash shows () there and does not match the pattern.
    for (const QStringList& f : filas) {
        dto = dto || (f[0] == QLatin1String("TableRow") && f[7] != QLatin1String("0") && !f[7].isEmpty());
        anulado = anulado || f[7].startsWith(QLatin1String("**ANULADO**"));
        vendedor = vendedor || f[9] == QLatin1String("1-PEREZ, MARTIN") || f[9] == QLatin1String("2-SOSA, LUCIA");
        cheque = cheque || QRegularExpression(QStringLiteral("^Nro\\.: \\d+- \\(\\d\\d/\\d\\d/\\d{4}\\)$")).match(f[9]).hasMatch();
    }
    EXPECT_TRUE(dto);
    EXPECT_TRUE(anulado);
    EXPECT_TRUE(vendedor);
    EXPECT_TRUE(cheque) << pagina.toStdString();
}

// ---- pieces -------------------------------------------------------------------

TEST(DetalleCobranzas, PaymentDaysAreTheMeanOverEveryLineOfTheReceipt) {
    using DetalleCobranzas::LineaRecibo;
    // Due date of the settled voucher in most of the cases, from which the days are counted.
    const QDate vto(2026, 12, 3);
    const QDate d13(2026, 12, 13);
    // A line is its own due date followed by its date. The due date counts when there is one,
    // otherwise the date: 10, 10 and 41 days give 61 / 3 = 20,3. Early payment is negative: (-3 -
    // 4) / 2 = -3,5. Ties go to the even digit, so 49 / 4 = 12,25 becomes 12,2 and 51 / 4 = 12,75
    // becomes 12,8. With no lines or no due date the result is 0.
    const struct {
        const char* caso;
        QDate vencimiento;
        QList<LineaRecibo> lineas;
        const char* texto;
    } casos[] = {
        {"customer and cash 10 days late, cheque due 41 days after", vto,
         {{{}, d13}, {{}, d13}, {QDate(2027, 1, 13), d13}}, "20,3"},
        {"paid on the due date", vto, {{vto, d13}, {{}, vto}}, "0"},
        {"paid before the due date", vto, {{{}, QDate(2026, 11, 30)}, {{}, QDate(2026, 11, 29)}}, "-3,5"},
        {"49 days over 4 lines, a half goes down to even", vto,
         {{vto.addDays(12), d13}, {vto.addDays(12), d13}, {vto.addDays(12), d13}, {vto.addDays(13), d13}}, "12,2"},
        {"51 days over 4 lines, a half goes up to even", vto,
         {{vto.addDays(12), d13}, {vto.addDays(13), d13}, {vto.addDays(13), d13}, {vto.addDays(13), d13}}, "12,8"},
        {"a whole mean has no decimals", vto, {{vto.addDays(7), d13}}, "7"},
        {"the settled voucher has no due date", {}, {{{}, d13}}, "0"},
        {"a receipt without lines", vto, {}, "0"},
        {"days beyond 16 bits still add up", QDate(2000, 1, 1), {{{}, QDate(2060, 1, 1)}, {{}, QDate(2060, 1, 1)}},
         "21915"},
    };
    // The mean is checked through UnDecimal(), so the cases also fix the decimal comma and the
    // missing decimals of a whole number.
    for (const auto& c : casos)
        EXPECT_EQ(DetalleCobranzas::UnDecimal(DetalleCobranzas::DiasPromedioPago(c.vencimiento, c.lineas)),
                  QString::fromLatin1(c.texto))
            << c.caso;
}

// CB and CBFP rows get two extra cells, collected and discount, and feed the totals. Other types,
// CBCT included, stop at six cells and leave the totals alone even when they come with figures.
TEST(SeccionesCtaCte, RowCellsByVoucherType) {
    using SeccionesCtaCte::CifrasRecibo;
    // The figures are collected, discount and the amount the percentage is taken on: 100 over 1000
    // prints 10,00. When that amount is 0 the cell is expected to read 100,00. The type is
    // recognised whatever its case or trailing blanks.
    const struct {
        const char* tc;
        CifrasRecibo cifras;
        int celdas;
        const char* cobrado;
        const char* descuento;
        double totalCobrado, totalDescuento;
    } casos[] = {
        {"FC", {}, 6, nullptr, nullptr, 0, 0},
        {"TKFC", {}, 6, nullptr, nullptr, 0, 0},
        {"CBCT", {900, 100, 1000}, 6, nullptr, nullptr, 0, 0},
        {"cb", {900, 100, 1000}, 8, "900,00", "10,00", 900, 100},
        {"CB  ", {900, 100, 1000}, 8, "900,00", "10,00", 900, 100},
        {"CBFP", {900, 100, 0}, 8, "900,00", "100,00", 900, 100},
        {"CB", {}, 8, "0,00", "0,00", 0, 0},
    };
    for (const auto& c : casos) {
        // Both start at 0 for each case, so after the call they hold what this one row
        // contributed.
        double cobrado = 0, descuento = 0;
        const QString t = SeccionesCtaCte::ArmarCeldasCtaCte(QString::fromLatin1(c.tc), QStringLiteral("000100000012A"),
                                                             QStringLiteral("13/12/2026"), QStringLiteral("1130102"),
                                                             QStringLiteral("A & B"), QVariant(1234.5),
                                                             QStringLiteral("TableRow"), c.cifras, cobrado, descuento);
        const QStringList cc = celdas(t);
        // Must hold before cells 6 and 7 are read, which exist only in the longer rows.
        ASSERT_EQ(cc.size(), c.celdas) << c.tc;
        EXPECT_EQ(cc[4], QStringLiteral("A &amp; B"));
        EXPECT_EQ(cc[5], QStringLiteral("1.234,50"));
        // The link uses the type without its padding but in the case it was given, and occurs
        // twice, for the row's two links.
        EXPECT_EQ(t.count(QStringLiteral("<A HREF=_TCorigen_") + QString::fromLatin1(c.tc).trimmed() +
                          QStringLiteral("_CpteOrigen_000100000012A>")),
                  2)
            << c.tc;
        if (c.cobrado) {
            EXPECT_EQ(cc[6], QString::fromLatin1(c.cobrado)) << c.tc;
            EXPECT_EQ(cc[7], QString::fromLatin1(c.descuento)) << c.tc;
        }
        EXPECT_EQ(cobrado, c.totalCobrado) << c.tc;
        // The total takes the discount in money, 100, where the cell shows the percentage, 10,00.
        EXPECT_EQ(descuento, c.totalDescuento) << c.tc;
    }
}

// Keys match what the database takes as one voucher: trailing blanks and NULs
// and case do not count, leading blanks and the field a character sits in do.
TEST(SeccionesCtaCte, VoucherKeysIgnoreTrailingBlanksAndCase) {
    const QChar nul(0);
    // In the fourth case both sides run together as 000100000012, so a key without separators
    // would confuse two vouchers. The ß case needs an upper-casing that may lengthen the text, as
    // ß becomes SS; a character-by-character one would miss it.
    const struct {
        QStringList a, b;
        bool iguales;
    } casos[] = {
        {{"CB  ", "0001", "00000012", "A"}, {"cb", "0001", "00000012", "a"}, true},
        {{"FC", "0001 ", QString("00000012") + nul, "A  "}, {"FC", "0001", "00000012", "A"}, true},
        {{"FC", "0001", "00000012", "A"}, {"FC", " 0001", "00000012", "A"}, false},
        {{"FC", "0001", "00000012", "A"}, {"FC", "00010", "0000012", "A"}, false},
        {{"FC", "0001", "00000012", ""}, {"FC", "0001", "00000012", " "}, true},
        {{"TK", "Año", "ñu", "é"}, {"tk", "AÑO", "ÑU  ", "É"}, true},
        {{"TK", "straße", "1", "A"}, {"TK", "STRASSE", "1", "A"}, true},
        {{"TK", "x", "1", "A"}, {"TK", "X", "2", "A"}, false},
    };
    for (const auto& c : casos) {
        const auto clave = [](const QStringList& p) { return SeccionesCtaCte::Clave(p[0], p[1], p[2], p[3]); };
        // Comparing the two truth values checks both directions: equal vouchers share a key and
        // different ones do not.
        EXPECT_EQ(clave(c.a) == clave(c.b), c.iguales) << c.a.join('|').toStdString() << " / " << c.b.join('|').toStdString();
    }
    // The fields stay apart in the key, and its text is the fields' own.
    EXPECT_EQ(SeccionesCtaCte::Clave(u"cbfp ", u"0002", u"00000034", u"b"),
              QStringLiteral("CBFP\x1f" "0002\x1f" "00000034\x1f" "B"));
}

TEST(TitulosDetalle, AnEmptyTitleNamesTheVoucherDetail) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer gets its own block and is emptied before the buffer is read, so the text
        // checked below is complete.
        EscritorInforme arc(&buffer);
        // A title made of blanks counts as empty and must give the default heading.
        TitulosDetalle(arc, QStringLiteral("  "));
        arc.Vaciar();
    }
    const QString t = QString::fromLatin1(buffer.data());
    EXPECT_TRUE(t.startsWith(QStringLiteral(" <table Border=0 CellPadding=3  WIDTH=100%>\r\n <th colspan=10 "
                                            "class=TableTitulo>Detalle de Comprobantes</th>\r\n <tr>\r\n")));
    // Ten captions, matching the colspan of 10 and the ten cells that filasDetalle() expects in a
    // row.
    EXPECT_EQ(t.count(QStringLiteral("class=TableCaption")), 10);
    // The headings end with a row already opened, so whoever writes the first data row starts with
    // its cells and not with another <TR>.
    EXPECT_TRUE(t.endsWith(QStringLiteral(" </tr>\r\n<TR>\r\n")));
}

}  // namespace
