// The report of a box of the demo shop's day, set against figures worked out
// here from the day's ledger lines, without the report's queries.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <cmath>

#include "EnlacesInforme.h"
#include "EscritorInforme.h"
#include "ImportesAjenos.h"
#include "InformePrueba.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

using namespace prueba;

// Checks the closing report by running it on a generated day and comparing the rows read back from
// the page with sums taken straight from the ledger. The fixture loads the day, gives box 2 a
// closing record, opens the program's connection and then works out the expected balances, so a
// test body starts with both sides ready. Most tests then build an input, run the report, and
// parse the written page into rows and cells. One test puts its own section into the report, and
// another replaces the database with a larger day, which needs the connection closed first and
// opened again after loading.
struct Movimientos {
    QString descripcion;
    // They hold positive running sums in pesos, unrounded; egresos is kept positive too and takes
    // its minus sign in actual().
    double inicial = 0, cobranzas = 0, ingresos = 0, egresos = 0;
    // With a float of 20000, 500 collected, 220 in and 130 out this gives 20590. There is no term
    // for transfers, which calcular() checks are absent from the day.
    double actual() const { return inicial + cobranzas + ingresos - egresos; }
};

// Rounds to the cent, halves away from zero: 1234.567 becomes 123456.7, then 123457, then 1234.57.
// Sums of doubles carry tiny errors and the page shows two decimals, so expected values pass
// through here before they are compared.
double r2(double v) { return std::round(v * 100) / 100; }

class InformeDemo : public InformeBase {
protected:
    // Goes both into the closing record and into the expected cash balance in calcular(); the two
    // must stay the same figure.
    static constexpr double kFondo = 20000;
    // The cash declared at closing. It takes no part in the balances, just in the over/short at
    // the end of the cash detail.
    static constexpr double kContado = 150000;

    void SetUp() override {
        InformeBase::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // half-loaded day.
        ASSERT_TRUE(cargarDiaDemo()) << base->cn().UltimoError().descripcion.toStdString();
        // Box codes are stored padded to four characters, so '   2' must keep its three spaces
        // here and in each comparison with IdCajas.
        ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial, "
                                "TotalEfectivoInformado) VALUES (1, '   2', '2026-12-12 00:00:00', %1, %2)")
                     .arg(kFondo)
                     .arg(kContado));
        abrirPrincipal();
        // Runs before the test body, so records a test inserts later are not reflected in it.
        esperado = calcular();
    }

    // The balance of every means-of-payment account of box 2 on the day,
    // summed line by line from the raw ledger.
    QMap<QString, Movimientos> calcular() {
        // Both maps are keyed by account code. An account with an empty MedioDePago is no means of
        // payment, and its ledger lines are skipped below.
        QMap<QString, QString> medios, nombres;
        QSqlQuery c(base->cn().BaseDatos());
        EXPECT_TRUE(c.exec(QStringLiteral("SELECT CODIGO, DESCRIPCION, MedioDePago FROM MA_CUENTAS")));
        while (c.next()) {
            medios[c.value(0).toString()] = c.value(2).toString();
            nombres[c.value(0).toString()] = c.value(1).toString();
        }
        QMap<QString, Movimientos> r;
        QSqlQuery q(base->cn().BaseDatos());
        // Reads the whole ledger with no WHERE and filters in C++, which keeps these figures
        // independent of any SQL condition.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT TC, CUENTA, [DEBE-HABER], IMPORTE, OrdenDeCompra, IdCajas, FECHA, "
                                          "CPTE_ORIGEN FROM MV_ASIENTOS")));
        // The types whose lines count as collections. They are all in ventas as well, so a receipt
        // is never counted a second time as income or expense.
        const QSet<QString> recibos = {QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP")};
        const QSet<QString> ventas = {QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP"),
                                      QStringLiteral("TK"), QStringLiteral("TKFC"), QStringLiteral("FC")};
        while (q.next()) {
            // The sets hold bare codes, so padding on the stored type has to go before the lookup.
            const QString tc = q.value(0).toString().trimmed();
            const QString cuenta = q.value(1).toString();
            const bool debe = q.value(2).toString() == QLatin1String("D");
            const double importe = q.value(3).toDouble();
            // The demo day has no transfers between boxes (entries of other days may name their origin).
            if (q.value(6).toString() == QLatin1String("2026-12-12 00:00:00")) {
                // Stands before the box filter on purpose: it covers the day's lines of all boxes,
                // not just box 2.
                EXPECT_TRUE(q.value(7).isNull());
            }
            // Keeps box 2's lines of the day on means-of-payment accounts that name no purchase
            // order. A null OrdenDeCompra reads as an empty string and passes; an account missing
            // from MA_CUENTAS gives an empty value and is dropped.
            if (q.value(5).toString() != QLatin1String("   2") ||
                q.value(6).toString() != QLatin1String("2026-12-12 00:00:00") || !q.value(4).toString().isEmpty() ||
                medios.value(cuenta).isEmpty())
                continue;
            // Creates the account's entry at zero even when the line adds to nothing, as a TK line
            // does; the loop at the end removes such entries.
            Movimientos& m = r[cuenta];
            m.descripcion = nombres.value(cuenta);
            // A CB debit of 100 adds 100 to collections and a CB credit of 30 takes 30 off,
            // leaving 70.
            if (recibos.contains(tc)) m.cobranzas += debe ? importe : -importe;
            // Types outside ventas go to incomes on a debit and to expenses on a credit. TK, TKFC
            // and FC lines fall through both tests and count nowhere.
            if (!ventas.contains(tc)) (debe ? m.ingresos : m.egresos) += importe;
        }
        // The index creates the cash entry if the ledger had none, and the non-zero float protects
        // it from the removal below.
        r[QStringLiteral("1110101")].inicial = kFondo;
        // An account whose amounts are all 0 (paid only by tickets and
        // invoices) gets no row.
        for (auto it = r.begin(); it != r.end();) {
            const Movimientos& m = it.value();
            // erase() hands back the next entry, so the iterator is advanced by hand just in the
            // other branch.
            if (m.inicial == 0 && m.cobranzas == 0 && m.ingresos == 0 && m.egresos == 0) it = r.erase(it);
            else ++it;
        }
        return r;
    }

    // Keyed by account code. QMap iterates in ascending key order, which the row-by-row comparison
    // relies on.
    QMap<QString, Movimientos> esperado;
};

// Walks the expected accounts and the page's rows side by side, then checks the total row, then
// the cash detail against the counted notes.
TEST_F(InformeDemo, TheBalancesOfTheBoxEqualTheSumsOfItsLedgerLines) {
    const EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("2    CAJA 2"));
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString pagina = leer(e.ArchTemp);

    // Cash and the card of the pro-forma receipt at least.
    ASSERT_GE(esperado.size(), 2);
    const QList<QStringList> filas = filasConsolidado(pagina);
    // One row per account plus the closing TOTAL row. Asserted, because the loop indexes filas
    // without further checks.
    ASSERT_EQ(filas.size(), esperado.size() + 1);
    int i = 0;
    Movimientos total;
    // Row i is matched to the i-th account by position, so the page must list accounts in
    // ascending code order.
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it, ++i) {
        const QStringList& f = filas[i];
        const Movimientos& m = it.value();
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(f[0], QStringLiteral("2"));
        EXPECT_EQ(f[1], it.key());
        EXPECT_EQ(f[2], m.descripcion);
        EXPECT_DOUBLE_EQ(numero(f[3]), r2(m.inicial));
        EXPECT_DOUBLE_EQ(numero(f[4]), r2(m.cobranzas));
        EXPECT_DOUBLE_EQ(numero(f[5]), r2(m.ingresos));
        EXPECT_DOUBLE_EQ(numero(f[6]), r2(m.egresos));
        // Expected as 0 because actual() has no term for this column; a figure here would break
        // the balance in column 8.
        EXPECT_DOUBLE_EQ(numero(f[7]), 0);
        EXPECT_DOUBLE_EQ(numero(f[8]), r2(m.actual()));
        EXPECT_DOUBLE_EQ(numero(f[11]), r2(m.actual()));
        // The totals add the raw figures and are rounded just once, when compared.
        total.inicial += m.inicial;
        total.cobranzas += m.cobranzas;
        total.ingresos += m.ingresos;
        total.egresos += m.egresos;
    }
    const QStringList& t = filas.last();
    EXPECT_EQ(t[2], QStringLiteral("TOTAL"));
    EXPECT_DOUBLE_EQ(numero(t[4]), r2(total.cobranzas));
    EXPECT_DOUBLE_EQ(numero(t[8]), r2(total.actual()));

    // Cash: float + collected + incomes - expenses, against the notes counted.
    const Movimientos& ef = esperado[QStringLiteral("1110101")];
    const DetalleEfectivo d = detalleEfectivo(pagina);
    EXPECT_DOUBLE_EQ(d.importes.value(QStringLiteral("Fondo Fijo Inicial")), kFondo);
    EXPECT_DOUBLE_EQ(d.importes.value(QStringLiteral("Total Efectivo Cobrado")), r2(ef.cobranzas));
    EXPECT_DOUBLE_EQ(d.importes.value(QStringLiteral("Total Ingresos")), r2(ef.ingresos));
    EXPECT_DOUBLE_EQ(d.importes.value(QStringLiteral("Total Egresos")), r2(ef.egresos));
    EXPECT_DOUBLE_EQ(d.importes.value(QStringLiteral("Total Billetes Rendidos")), kContado);
    // Expected cash less counted cash. An expected 140000 against 150000 counted gives -10000, a
    // surplus (SOBRANTE); an expected 152000.50 gives 2000.50, a shortage (FALTANTE). Rounding
    // comes first so that a stray fraction of a cent cannot choose the label.
    const double diferencia = r2(ef.actual() - kContado);
    ASSERT_TRUE(d.hayDiferencia);
    EXPECT_EQ(d.diferencia, diferencia < 0 ? QStringLiteral("Diferencia (SOBRANTE DE CAJA)")
                                           : QStringLiteral("Diferencia (FALTANTE DE CAJA)"));
    // The label carries the direction, so the amount is expected without a sign.
    EXPECT_DOUBLE_EQ(d.importeDiferencia, std::abs(diferencia));
}

// The consolidated table adds up: in every box of the demo day the current
// amount (S.Actual) of each means-of-payment account is that account's ledger
// balance for the day in the box, plus the box's float for the cash account.
TEST_F(InformeDemo, EveryBoxsCurrentAmountsAreItsFloatPlusItsLedgerBalances) {
    // Box 2 has its float from the set-up; box 3 has no closing record.
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial) VALUES "
                            "(2, '   1', '2026-12-12 00:00:00', 12500)"));
    // Keys are the bare box numbers. The query below puts three spaces before them, which gives
    // the stored four-character form for one-digit boxes only.
    const QMap<QString, double> fondos = {{QStringLiteral("1"), 12500}, {QStringLiteral("2"), kFondo},
                                          {QStringLiteral("3"), 0}};
    const QString efectivo = QStringLiteral("1110101");
    for (auto f = fondos.cbegin(); f != fondos.cend(); ++f) {
        const QString& caja = f.key();
        SCOPED_TRACE("caja " + caja.toStdString());
        // Hides the fixture's member of the same name, which covers box 2 alone.
        QMap<QString, double> esperado;
        QSqlQuery q(base->cn().BaseDatos());
        // Nets debits against credits over all voucher types and without looking at OrdenDeCompra,
        // a broader and simpler sum than the one in calcular().
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT a.CUENTA, sum(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE "
                                          "-a.IMPORTE END) FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON a.CUENTA = c.CODIGO "
                                          "WHERE c.MedioDePago <> '' AND a.IdCajas = '   %1' AND a.FECHA = "
                                          "'2026-12-12 00:00:00' GROUP BY a.CUENTA")
                               .arg(caja)));
        // A net under half a cent would show as 0, so no row is expected for it: 0.004 is left
        // out, while 12.30 stays.
        while (q.next())
            if (std::abs(q.value(1).toDouble()) >= 0.005) esperado[q.value(0).toString()] = r2(q.value(1).toDouble());
        // Added after the filter, so cash is expected even when its ledger net is nil or the box
        // has no float, as with box 3.
        esperado[efectivo] = r2(esperado.value(efectivo) + f.value());

        const EntradaInforme e =
            entrada(QStringLiteral("12/12/2026"), caja + QStringLiteral("    CAJA ") + caja, "CRM_" + caja + ".html");
        ASSERT_EQ(correr(e), ResultadoInforme::Completo);
        QList<QStringList> filas = filasConsolidado(leer(e.ArchTemp));
        ASSERT_FALSE(filas.isEmpty());
        filas.removeLast();  // the total
        QMap<QString, double> actual;
        for (const QStringList& fila : filas) {
            EXPECT_EQ(fila[0], caja);
            actual[fila[1]] = numero(fila[8]);
        }
        // Comparing the key lists catches an extra account on the page as well as a missing one;
        // the loop after it checks just the expected ones.
        EXPECT_EQ(actual.keys(), esperado.keys());
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
            EXPECT_DOUBLE_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
        // Every box takes cards, transfers and cash on the demo day.
        EXPECT_GE(actual.size(), 4);
    }
}

// Adds up the amounts listed in the detailed balance and sets them against a single sum of the
// box's debits.
TEST_F(InformeDemo, TheDetailedBalanceListsEveryIncomeOfTheBox) {
    const EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("2    CAJA 2"));
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    double listado = 0;
    int filas = 0;
    for (const QString& l : tramo(leer(e.ArchTemp), QStringLiteral("SALDO DETALLADO DE CAJA"), QStringLiteral("</TABLE><BR />")))
        if (l.startsWith(QStringLiteral("<TD CLASS=TableRow>"))) {
            const QStringList c = celdas(l);
            EXPECT_EQ(c[0], QStringLiteral("2"));
            EXPECT_EQ(c[3], QStringLiteral("12/12/2026"));
            listado += numero(c[5]);
            ++filas;
        }
    // Every debit of a means of payment, less the receipts' credits (none in
    // the demo day), grouped by account and cheque.
    const double debitos =
        valor(QStringLiteral("SELECT sum(a.IMPORTE) FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON a.CUENTA = c.CODIGO WHERE "
                             "c.MedioDePago <> '' AND a.[DEBE-HABER] = 'D' AND a.IdCajas = '   2' AND a.FECHA = "
                             "'2026-12-12 00:00:00'"))
            .toDouble();
    // Guards the next check, which an empty list would reduce to comparing zero with the debits.
    EXPECT_GE(filas, 3);
    // Each listed amount may be off by half a cent from rounding, so the tolerance grows with the
    // rows: four rows allow 0.02.
    EXPECT_NEAR(listado, debitos, 0.005 * filas);
}

// A section that links every voucher of the box, as the detail sections
// will, and the links read back to the vouchers' keys.
TEST_F(InformeDemo, ALinkOfThePageReadsBackToItsVoucher) {
    informe.EstablecerSeccion(Seccion::DetalleVentas, [](ContextoInforme& ctx) {
        clsRecordset rs;
        // The condition is joined directly after WHERE, so its text must bring its own leading
        // space. A failed ASSERT leaves just this lambda; the test body carries on to its own
        // checks.
        ASSERT_TRUE(ctx.Consultar(QStringLiteral("SELECT DISTINCT TC, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS WHERE") +
                                      ctx.CondicionCaja + QStringLiteral(" ORDER BY TC, NUMERO"),
                                  rs));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString tc = clsFunciones::NoNulo(rs.Campo(0));
            // Branch, number and letter are run together untrimmed, since the link is split back
            // into them: 0002, 00000001 and X make 000200000001X.
            const QString id = clsFunciones::NoNulo(rs.Campo(1)) + clsFunciones::NoNulo(rs.Campo(2)) +
                               clsFunciones::NoNulo(rs.Campo(3));
            const QString& fila = ctx.CambiarFila();
            ctx.NumeroArc.Linea(QStringLiteral("<TR><TD CLASS=") + fila + QStringLiteral("><B>") +
                                EnlacesInforme::AnclaOrigen(tc, id, tc.trimmed()) + QStringLiteral("</TD></B>"));
        }
    });
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("2    CAJA 2"));
    e.Opciones.ChkDetalle = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString pagina = leer(e.ArchTemp);

    // The address is unquoted and ends at the tag's close. One containing a space would not match,
    // and its voucher would then be missing from the count below.
    static const QRegularExpression href(QStringLiteral("HREF=([^> ]+)>"));
    QSet<QString> leidas;
    for (auto it = href.globalMatch(pagina); it.hasNext();) {
        // The browser hands the link over made absolute against the page.
        const QString direccion = QStringLiteral("file://") + temp.carpeta() + QLatin1Char('/') + it.next().captured(1);
        const auto enlace = EnlacesInforme::LeerEnlace(direccion);
        ASSERT_TRUE(enlace) << direccion.toStdString();
        EXPECT_EQ(enlace->tipo, EnlacesInforme::TipoEnlace::Origen);
        const auto& k = enlace->clave;
        // The key must find ledger lines in box 2, so a link that reads back to another box's
        // voucher fails too.
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE TC = '%1' AND SUCURSAL = '%2' AND NUMERO "
                                       "= '%3' AND LETRA = '%4' AND IdCajas = '   2'")
                            .arg(k.tc, k.sucursal, k.numero, k.letra))
                      .toInt() > 0,
                  true)
            << direccion.toStdString();
        // A set, so repeated links count once. As each key was just found in the box, an equal
        // size below means that no voucher was left out.
        leidas << k.tc + QLatin1Char('-') + k.IdComprobante();
    }
    // Every voucher of the box, once; the day's receipt among them.
    EXPECT_EQ(leidas.size(), valor(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT TC, SUCURSAL, NUMERO, LETRA "
                                                  "FROM MV_ASIENTOS WHERE IdCajas = '   2')"))
                                 .toInt());
    EXPECT_TRUE(leidas.contains(QStringLiteral("CB-000200000001X")));
    EXPECT_FALSE(EnlacesInforme::EsCompra(QStringLiteral("CB")));
}

// Runs the same input on a small and a large day and requires the same number of queries, so a
// query issued per box or per voucher would show up.
TEST_F(InformeDemo, ALargerDayNeedsNoMoreQueries) {
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QString());
    e.TodasCajas = true;
    MostrarTodasLasSecciones(e);
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    // Copied now, as are the row count and the page checks below, because the second run measures
    // again and writes to the same file.
    const int pequeno = informe.Medicion().consultas;
    const int filasPequeno = int(filasConsolidado(leer(e.ArchTemp)).size());
    // The demo day's sales reach the daily and monthly detail.
    for (const char* titulo : {"Detalle Diario", "Detalle Mensual"}) {
        const QStringList t = tramo(leer(e.ArchTemp), QLatin1String(titulo), QStringLiteral(" </table>"));
        // Looks for a whole line equal to this one, while the next check searches for a piece of
        // text anywhere in the table, so a total with no voucher rows does not pass.
        EXPECT_TRUE(t.contains(QStringLiteral(" <TD align='right' class=TableRowTotal> TOTAL </TD>"))) << titulo;
        EXPECT_TRUE(t.join(QString()).contains(QStringLiteral("TableRowCpte"))) << titulo;
    }

    // The same report on a day of 20 boxes and 2000 vouchers.
    gConexion().Cerrar();
    base = std::make_unique<BaseTemporal>(false);
    DatosDemo::Opciones o;
    o.cajas = 20;
    o.comprobantes = 2000;
    ASSERT_TRUE(cargarDemo(o));
    abrirPrincipal();
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    // Shows that the second day really was larger; if the small page had 12 rows, the large one
    // needs more than 60. Without this, equal query counts would prove little.
    EXPECT_GT(int(filasConsolidado(leer(e.ArchTemp)).size()), 5 * filasPequeno);
    EXPECT_EQ(informe.Medicion().consultas, pequeno);
}

TEST_F(InformeDemo, EveryAmountOfTheReportIsWrittenByTheMoneyFormatter) {
    // Tries the detector first: well-formed amounts, dates, times, quantities and account codes
    // must not be reported, or the page check below would fail on ordinary text.
    EXPECT_TRUE(prueba::ImportesAjenos(QStringLiteral("<td>1.234,50</td> 0,00 -12,30 12/12/2026 18:05 COLA 2.25 L 1110101"))
                    .isEmpty());
    // Each sample holds one badly written amount, such as a decimal point, a missing thousands
    // separator or too many decimals. A detector that found nothing would let any page pass.
    for (const char* ajeno : {"19548.53", "10707,32", "25.525,989999", "$ 0.00", "Dif: -5936,47"})
        EXPECT_EQ(prueba::ImportesAjenos(QString::fromLatin1(ajeno)).size(), 1) << ajeno;
    // One box and all boxes are both tried, with all sections shown; each page is read before the
    // next run.
    for (bool todas : {false, true}) {
        SCOPED_TRACE(todas);
        EntradaInforme e = entrada(QStringLiteral("12/12/2026"), todas ? QString() : QStringLiteral("2    CAJA 2"));
        e.TodasCajas = todas;
        MostrarTodasLasSecciones(e);
        ASSERT_EQ(correr(e), ResultadoInforme::Completo);
        EXPECT_EQ(prueba::ImportesAjenos(leer(e.ArchTemp)), QStringList());
    }
}

}  // namespace
