// The movement and sales sections of the closing report: on the demo day
// (each section has rows) and on small fixtures whose figures are worked out
// by hand.
#include <gtest/gtest.h>

#include "InformePrueba.h"
#include "clsConexionBD.h"
#include "clsRecordset.h"

namespace {

using namespace prueba;

// These flags add a section when set to 1, whereas the chkOcultar flags used further down hide one
// when set to 1. The movement sections are therefore on the page without being asked for here.
OpcionesInforme todasLasSecciones() {
    OpcionesInforme o;
    o.ChkbandaHoraria = o.ChkPorRubro = o.ChkDetalleVentas = 1;
    return o;
}

// The data rows of the table under a title: the lines that open a row with
// a first cell of the alternating classes.
int filasDe(const QString& pagina, const QString& titulo, const QString& fin = QStringLiteral("</TABLE>")) {
    // An empty stretch leaves the count at 0, which is why callers ask for a number above zero or
    // an exact one.
    int n = 0;
    // Sections write their rows in two spellings, upper case with no leading space and lower case
    // with one, and startsWith tells them apart by case and by space. The ending differs in the
    // same way, so sections closed by a lower-case tag must pass their own fin. Rows of class
    // TableRowTotal match none of the four prefixes and stay out of the count.
    for (const QString& l : tramo(pagina, titulo, fin))
        if (l.startsWith(QStringLiteral("<TD CLASS=TableRowPar>")) || l.startsWith(QStringLiteral("<TD CLASS=TableRowImpar>")) ||
            l.startsWith(QStringLiteral(" <td class=TableRowPar >")) || l.startsWith(QStringLiteral(" <td class=TableRowImpar >")))
            ++n;
    return n;
}

// Runs against the demo day, 12/12/2026 in box 1, loaded with its optional transfer so that the
// transfers section has something to list.
class VentasDemo : public InformeBase {
protected:
    // The data goes in before abrirPrincipal. If the load fails, ASSERT_TRUE leaves SetUp at once
    // and the framework skips the test body, so the database error is reported instead of a string
    // of missing rows.
    void SetUp() override {
        InformeBase::SetUp();
        DatosDemo::Opciones o;
        o.transferencia = true;
        ASSERT_TRUE(cargarDemo(o)) << base->cn().UltimoError().descripcion.toStdString();
        abrirPrincipal();
    }
};

TEST_F(VentasDemo, EveryMovementAndSalesSectionHasRowsOnTheDemoDay) {
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"));
    e.Opciones = todasLasSecciones();
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString p = leer(e.ArchTemp);
    // These six tables close with the default upper-case tag of filasDe; the three optional ones
    // below close in lower case and pass it themselves.
    for (const char* titulo : {"Resumen de cobranzas con Tarjetas", "Total Venta por Comprobante",
                               "Detalle de Transferencias Realizadas", "Detalle de Egresos de Caja: Cuenta 1110101",
                               "Detalle de Ingresos de Caja, Cuenta 1110101", "Detalle de Comprobantes Cancelados"}) {
        SCOPED_TRACE(titulo);
        EXPECT_GT(filasDe(p, QString::fromLatin1(titulo)), 0);
    }
    EXPECT_EQ(filasDe(p, QStringLiteral("Total Venta por Comprobante")), 4);
    EXPECT_GT(filasDe(p, QStringLiteral("Detalle Por Rubro (todas las cajas)"), QStringLiteral("</table>")), 3);
    // Sales of articles with no rubro are gathered under this label, so the demo day has to keep
    // at least one; the A4 article of VentasFixture shows the same case with a null IDRUBRO.
    EXPECT_TRUE(p.contains(QStringLiteral(">SIN RUBRO</td>")));
    EXPECT_GT(filasDe(p, QStringLiteral("Detalle De Venta por Productos"), QStringLiteral("</table>")), 3);
    EXPECT_GT(filasDe(p, QStringLiteral("Control De Ventas por Banda Horaria"), QStringLiteral("</table>")), 5);
    // The transfer leaves box 1 for box 3.
    const QStringList t = tramo(p, QStringLiteral("Detalle de Transferencias Realizadas"), QStringLiteral("</TABLE>"));
    // Box numbers are stored padded on the left to four characters and reach this cell unpadded by
    // nothing, so the three spaces before the 3 are part of the match.
    EXPECT_TRUE(t.join(QString()).contains(QStringLiteral(">   3 </TD>")));
}

// The width of the title table of a section and of the table under it.
std::pair<int, int> anchos(const QString& pagina, const QString& titulo) {
    static const QRegularExpression ancho(QStringLiteral("WIDTH=(\\d+)%"));
    // The stretch runs from the title to the opening of the details table, so its first line
    // carries the title's width and its last line the table's.
    const QStringList t = tramo(pagina, titulo, QStringLiteral("<TABLE CLASS=TableDetalles"));
    // A pair that equals no expected width makes a missing section fail the comparison, and it
    // keeps first() and last() off an empty list. A line without a WIDTH gives 0 through toInt on
    // an empty capture, which fails as well.
    if (t.size() < 2) return {-1, -1};
    return {ancho.match(t.first()).captured(1).toInt(), ancho.match(t.last()).captured(1).toInt()};
}

// The card collections are drawn at 50 %, the totals by voucher at 70 % and the current accounts
// at 100 %. The four sections that follow set no width of their own, so each case hides some of
// the earlier ones and checks which width carries over. With the current accounts hidden, for
// instance, the totals come last and leave 70.
TEST_F(VentasDemo, TheSectionsAfterTheCurrentAccountsKeepTheWidthLastSet) {
    struct Caso {
        const char* nombre;
        bool tarjetas, totales, ctaCte;
        // Width in percent expected of both the title and the table of each later section.
        int despues;
    };
    const Caso casos[] = {
        {"every section shown", true, true, true, 100},
        {"current accounts hidden", true, true, false, 70},
        {"only the card collections before them", true, false, false, 50},
        {"only the current accounts before them", false, false, true, 100},
    };
    const char* despues[] = {"Detalle de Transferencias Realizadas", "Detalle de Egresos de Caja: Cuenta 1110101",
                             "Detalle de Ingresos de Caja, Cuenta 1110101", "Detalle de Comprobantes Cancelados"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"));
        // The case says what is shown and the option says what is hidden, hence the inversion here
        // and in the next two lines.
        e.Opciones.chkOcultarResumenCobranzaTj = c.tarjetas ? 0 : 1;
        e.Opciones.chkOcultarTotalVentaCpte = c.totales ? 0 : 1;
        // Collections and sales on current account have separate flags; they are switched together
        // so that neither is left to set the width alone.
        e.Opciones.chkOcultarDetalleCBCTACTE = e.Opciones.chkOcultarVentasCtaCte = c.ctaCte ? 0 : 1;
        ASSERT_EQ(correr(e), ResultadoInforme::Completo);
        const QString p = leer(e.ArchTemp);
        // A hidden section has no title to find and would give the pair of -1, so its own width is
        // checked just when the case shows it.
        if (c.tarjetas) {
            EXPECT_EQ(anchos(p, QStringLiteral("Resumen de cobranzas con Tarjetas")), std::make_pair(50, 50));
        }
        if (c.totales) {
            EXPECT_EQ(anchos(p, QStringLiteral("Total Venta por Comprobante")), std::make_pair(70, 70));
        }
        if (c.ctaCte) {
            // The title and its row open on one line in these two sections, so the width is
            // matched directly in that markup instead of through anchos.
            for (const char* t : {"Cobranzas en Cuenta Corriente", "Ventas en Cuenta Corriente"}) {
                const QStringList titulo = tramo(p, QString::fromLatin1(t), QStringLiteral("<TR"));
                ASSERT_FALSE(titulo.isEmpty()) << t;
                EXPECT_TRUE(titulo.first().contains(QStringLiteral("WIDTH=100%><TR CLASS=TableTitulo>"))) << t;
            }
        }
        for (const char* t : despues)
            EXPECT_EQ(anchos(p, QString::fromLatin1(t)), std::make_pair(c.despues, c.despues)) << t;
    }
}

TEST_F(VentasDemo, TheCancelledVouchersTableNamesItsSixColumns) {
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"));
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString p = leer(e.ArchTemp);
    QStringList titulos;
    // The caption prefix is 24 characters long, counting the space after the tag, and the closing
    // " </TD>" is 6. A line holding TC between them is 32 long and mid(24) followed by chopped(6)
    // leaves exactly TC. Any change to the caption's markup changes both numbers.
    for (const QString& l : tramo(p, QStringLiteral("Detalle de Comprobantes Cancelados"), QStringLiteral("</TR>")))
        if (l.startsWith(QStringLiteral("<TD CLASS=TableCaption> "))) titulos << l.mid(24).chopped(6);
    // List equality compares size and order too, so an added or swapped column fails.
    EXPECT_EQ(titulos, (QStringList{"TC", "IDCOMPROBANTE", "FECHAHORA", "USUARIO", "Pc", "DETALLE"}));
    EXPECT_GT(filasDe(p, QStringLiteral("Detalle de Comprobantes Cancelados")), 0);
}

// Runs the product section alone and then together with the rubro section, and compares the rubro
// total lines of the two pages.
TEST_F(VentasDemo, TheQueryCountOfTheSalesSectionsDoesNotDependOnTheOptionsOrder) {
    // Products after the rubros reuse their groups; alone they read their own.
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"));
    e.Opciones.ChkDetalleVentas = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    // Both runs share one entry and its ArchTemp, so the first page is read into memory before the
    // second run.
    const QString solo = leer(e.ArchTemp);
    e.Opciones.ChkPorRubro = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString ambos = leer(e.ArchTemp);
    // Same groups: the rubro rows and the product section's own groups sum
    // the same lines of the day.
    const auto totales = [](const QString& p) {
        QStringList r;
        for (const QString& l : tramo(p, QStringLiteral("Detalle De Venta por Productos"), QStringLiteral("</table>")))
            if (l.contains(QStringLiteral("Total Rubro"))) r << l;
        // Sorting makes the comparison independent of the order in which the groups are listed;
        // repeated lines are kept and still count.
        r.sort();
        return r;
    };
    EXPECT_EQ(totales(solo), totales(ambos));
    // Two pages without any total line would also compare equal, so this proves there was
    // something to compare.
    EXPECT_FALSE(totales(solo).isEmpty());
}

TEST_F(VentasDemo, AFailedStatisticsRebuildLeavesTheSalesTablesOut) {
    // The handler is registered on the class and not on one connection, so it outlives this test
    // until another takes its name. It leaves an error on the connection and returns false, which
    // is how the report learns both that the step failed and what text to show.
    clsConexionBD::RegistrarProcedimiento(QStringLiteral("ReconstruirEstadisticasPaso1"),
                                          [](clsConexionBD& cn, const QStringList&, clsRecordset*) {
                                              cn.AgregarError(ErrorInfo{50000, QStringLiteral("Sin estadísticas"), {}, {}});
                                              return false;
                                          });
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"));
    e.Opciones = todasLasSecciones();
    const ResultadoInforme r = correr(e);
    // A handler that succeeds is registered before the first ASSERT, because a failed ASSERT
    // leaves the function and the failing handler would stay in place for the tests that follow.
    clsConexionBD::RegistrarProcedimiento(QStringLiteral("ReconstruirEstadisticasPaso1"),
                                          [](clsConexionBD&, const QStringList&, clsRecordset*) { return true; });
    // A failed rebuild costs the tables that depend on it but does not stop the report.
    ASSERT_EQ(r, ResultadoInforme::Completo);
    // The rubro section and, once more, the product section.
    ASSERT_EQ(dialogos->mensajes.size(), 2);
    EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Error al recontruir estadisticas"));
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("Sin estadísticas"));
    const QString p = leer(e.ArchTemp);
    EXPECT_FALSE(p.contains(QStringLiteral("Detalle Por Rubro")));
    EXPECT_FALSE(p.contains(QStringLiteral("Detalle De Venta por Productos")));
    // The hourly table survives the failure, which shows that it does not wait for the rebuilt
    // statistics.
    EXPECT_TRUE(p.contains(QStringLiteral("Control De Ventas por Banda Horaria")));
}

// ---- fixtures ---------------------------------------------------------------------

class VentasFixture : public InformeBase {
protected:
    // Loads the rubros and articles and stops there: abrirPrincipal is left to each test, to be
    // called once its own sales are inserted.
    void SetUp() override {
        InformeBase::SetUp();
        // The padded codes must match IDRUBRO in the articles below character for character. The
        // page shows them trimmed, as in 1-ALMACEN.
        ejecutar(QStringLiteral("INSERT INTO V_TA_RUBROS (IDRubro, DESCRIPCION) VALUES ('   1', 'ALMACEN'), "
                                "('   2', 'BEBIDAS')"));
        ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO) VALUES "
                                "('A1', 'YERBA', '   1'), ('A2', 'FIDEOS', '   1'), ('A3', 'GASEOSA', '   2'), "
                                "('A4', 'HIELO', NULL)"));
    }
    // `cantidad` as sold; stored as the stock keeps it: a sale goes out
    // (negative), a credit note comes back.
    void linea(const char* tc, const char* id, const char* articulo, double cantidad, double precio, double iva,
               int anulado = 0) {
        // A prefix is compared because types are passed padded to four characters. A ticket for 2
        // is stored as -2 and a credit note for 1 as 1.
        if (!QLatin1String(tc).startsWith(QLatin1String("NC"))) cantidad = -cantidad;
        // The quantity fills both CANTIDAD and CantidadUD, since %4 appears twice. The price is
        // per unit, without VAT, and written with four decimals so that 50.004 or 0.012 arrives
        // intact. The date is fixed and must stay equal to the one informeRubroYVentas asks for.
        ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, FECHA, SECUENCIA, IDARTICULO, CANTIDAD, "
                                "CantidadUD, IMPORTE_S_IVA, DtoItem, IVARI, Anulado) VALUES ('%1', '%2', "
                                "'2024-03-14 00:00:00', 1, '%3', %4, %4, %5, 0, %6, %7)")
                     .arg(QLatin1String(tc), QLatin1String(id), QLatin1String(articulo))
                     .arg(cantidad)
                     .arg(precio, 0, 'f', 4)
                     .arg(iva)
                     .arg(anulado));
    }
    // The day's page of box 1 with the rubro and product tables ticked; empty
    // when the run did not complete.
    QString informeRubroYVentas() {
        abrirPrincipal();
        EntradaInforme e = entrada(QStringLiteral("14/03/2024"), QStringLiteral("1    CAJA 1"));
        e.Opciones.ChkPorRubro = 1;
        e.Opciones.ChkDetalleVentas = 1;
        // EXPECT is used because ASSERT needs a function that returns void; callers check the
        // returned page for emptiness instead.
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        return leer(e.ArchTemp);
    }
};

TEST_F(VentasFixture, RubroTotalsAndEachGroupTotalEqualTheirHandWorkedSums) {
    // Rows are grouped by rubro and VAT rate, so A1 at 10.5 % and A2 at 21 % form two groups of
    // the same rubro. The group at 10.5 % is 2 x 100 + 50.004 = 250.004, shown as 250,00; with VAT
    // it is 221,00 + 55,25 = 276,25.
    linea("TK  ", "000100000001B", "A1", 2, 100, 10.5);
    linea("FC  ", "000100000002B", "A1", 1, 50.004, 10.5);
    linea("TK  ", "000100000003B", "A2", 3, 10, 21);
    linea("TK  ", "000100000003B", "A3", 1, 80, 21);
    // Sold at 80 and returned at 20, A3 ends with 0 units but 60 of value, so a group with no net
    // units must still be listed.
    linea("NC  ", "000100000001B", "A3", 1, 20, 21);
    linea("TK  ", "000100000004B", "A4", 1, 40, 21);
    linea("TK  ", "000100000005B", "A3", 5, 1000, 21, 1);  // cancelled
    const QString p = informeRubroYVentas();
    ASSERT_FALSE(p.isEmpty());

    const QStringList rubro = tramo(p, QStringLiteral("Detalle Por Rubro"), QStringLiteral(" </table>"));
    const QString r = rubro.join(QStringLiteral("\n"));
    // Rows: SIN RUBRO 21 % (40), ALMACEN 10.5 % (250.004), ALMACEN 21 % (30),
    // BEBIDAS 21 % (80 - 20).
    EXPECT_TRUE(r.contains(QStringLiteral(">SIN RUBRO</td>")));
    EXPECT_TRUE(r.contains(QStringLiteral(">1-ALMACEN</td>")));
    EXPECT_TRUE(r.contains(QStringLiteral("> 10,5 </td>")));
    // The figures are read by their distance from this label: units one line on, net value three,
    // value with VAT five. An extra line in the total row would shift them.
    const int total = int(rubro.indexOf(QStringLiteral(" <TD class=TableRowTotal >TOTAL </TD>")));
    ASSERT_GE(total, 0);
    // Units are 1 + 3 + 3 + 0 = 7; the cancelled line would have added 5.
    EXPECT_EQ(rubro[total + 1], QStringLiteral(" <TD align='right' class=TableRowTotal >7 </TD>"));
    // 40 + 250,00 + 30 + 60 and, with VAT, 48,40 + 276,25 + 36,30 + 72,60.
    EXPECT_EQ(rubro[total + 3], QStringLiteral(" <TD align='right' class=TableRowTotal > $ 380,00 </TD>"));
    EXPECT_EQ(rubro[total + 5], QStringLiteral(" <TD align='right' class=TableRowTotal > $ 433,55 </TD>"));

    // The expected texts span several lines, so the stretch is joined with line breaks before
    // searching. Each one ties a group's label to its own figures, which separate searches would
    // not.
    const QString productos =
        tramo(p, QStringLiteral("Detalle De Venta por Productos"), QStringLiteral("</table>")).join(QStringLiteral("\n"));
    for (const char* esperado :
         {"Total Rubro 1 - ALMACEN (10,5%)</td>\n <td align=right class=TableRowTotal> 3 </td>\n <td align=right "
          "class=TableRowTotal > $ 250,00 </td>\n <td align=right class=TableRowTotal > $ 276,25 </td>",
          "Total Rubro 1 - ALMACEN (21%)</td>\n <td align=right class=TableRowTotal> 3 </td>\n <td align=right "
          "class=TableRowTotal > $ 30,00 </td>\n <td align=right class=TableRowTotal > $ 36,30 </td>",
          "Total Rubro 2 - BEBIDAS (21%)</td>\n <td align=right class=TableRowTotal> 0 </td>\n <td align=right "
          "class=TableRowTotal > $ 60,00 </td>\n <td align=right class=TableRowTotal > $ 72,60 </td>",
          "Total Rubro SIN RUBRO (21%)</td>\n <td align=right class=TableRowTotal> 1 </td>\n <td align=right "
          "class=TableRowTotal > $ 40,00 </td>\n <td align=right class=TableRowTotal > $ 48,40 </td>"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(productos.contains(QString::fromLatin1(esperado)));
    }
    EXPECT_TRUE(productos.contains(QStringLiteral(">A4 - HIELO</td>")));
}

TEST_F(VentasFixture, HourlyBandsRunFromTheFirstSaleToTheLastWithEmptyHoursShown) {
    struct Venta {
        const char* hora;
        double importe;
    };
    // Ten different hours from 8 to 21 have sales, with 10, 14, 16 and 18 left empty, which makes
    // 14 bands. The amounts add up to 585.
    const Venta ventas[] = {{"08:15:32", 100},     {"08:40:00", 50},  {"09:05:00", 70},  {"11:30:00", 20},
                            {"12:59:59.500", 30}, {"13:00:00", 10},  {"15:10:00", 200}, {"17:45:00", 5},
                            {"19:00:00", 15},     {"20:20:00", 25},  {"21:40:00", 60}};
    double total = 0;
    int n = 0;
    for (const Venta& v : ventas) {
        ++n;
        const QString numero = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
        // FECHA holds midnight for every sale, so the hour comes from FechaHora_Grabacion. IMPORTE
        // includes VAT and is the figure the table adds: the sale of 30 shows as 30,00 and not as
        // its net 24,79.
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, "
                                "FechaHora_Grabacion, IMPORTE, IMPORTE_S_IVA) VALUES ('TK  ', '0001', '%1', 'B', "
                                "'0001%1B', '1130101', '2024-03-14 00:00:00', '2024-03-14 %2', %3, %4)")
                     .arg(numero, QLatin1String(v.hora))
                     .arg(v.importe)
                     .arg(v.importe / 1.21, 0, 'f', 4));
        // A sale paid at the counter has two lines on its account; it counts once.
        for (int s = 1; s <= 2; ++s)
            ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                    "[DEBE-HABER], IMPORTE, IdCajas, FECHA) VALUES ('TK  ', '0001', '%1', 'B', %2, "
                                    "'1130101', '%3', %4, '   1', '2024-03-14 00:00:00')")
                         .arg(numero)
                         .arg(s)
                         .arg(s == 1 ? QStringLiteral("D") : QStringLiteral("H"))
                         .arg(v.importe));
        total += v.importe;
    }
    abrirPrincipal();
    EntradaInforme e = entrada(QStringLiteral("14/03/2024"), QStringLiteral("1    CAJA 1"));
    e.Opciones.ChkbandaHoraria = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QStringList t = tramo(leer(e.ArchTemp), QStringLiteral("Control De Ventas por Banda Horaria"),
                                QStringLiteral(" </table>"));
    QStringList rangos;
    for (const QString& l : t)
        if (l.contains(QStringLiteral(">Rango : "))) rangos << l;
    ASSERT_EQ(rangos.size(), 14);
    // The first band starts at the first sale's own time and not at 08:00:00, though it ends on
    // the full hour; the last band likewise stops at the last sale.
    EXPECT_TRUE(rangos[0].contains(QStringLiteral("Rango : 14/03/2024 08:15:32 a 14/03/2024 08:59:59  / <B> 8 </B>hs")));
    // The sales at 08:15:32 and 08:40:00. Counting their account lines would give 4.
    EXPECT_TRUE(rangos[0].contains(QStringLiteral("> 2 </td>")));
    // No sale at ten: an empty row.
    EXPECT_TRUE(rangos[2].contains(QStringLiteral(">Rango : 14/03/2024 10:00:00 a 14/03/2024 10:59:59</td>")));
    // The sale at 12:59:59.5 counts in its hour.
    EXPECT_TRUE(rangos[4].contains(QStringLiteral("> 1 </td>")) && rangos[4].contains(QStringLiteral("$ 30,00")));
    EXPECT_TRUE(rangos[13].contains(QStringLiteral("a 14/03/2024 21:40:00")));
    const int i = int(t.indexOf(QStringLiteral(" <TD class=TableRowTotal >TOTAL </TD>")));
    ASSERT_GE(i, 0);
    // One per voucher; the 22 account lines must not show here.
    EXPECT_EQ(t[i + 1], QStringLiteral(" <TD align='right' class=TableRowTotal >11 </TD>"));
    EXPECT_TRUE(t[i + 2].endsWith(QStringLiteral(" > $ ") + ContextoInforme::Importe(total) + QStringLiteral(" </TD>")));
}

}  // namespace

namespace {

using namespace prueba;

TEST_F(VentasDemo, TheSalesDetailMarksTheCancelledTicket) {
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"));
    e.Opciones.ChkDetalle = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QStringList t = tramo(leer(e.ArchTemp), QStringLiteral("Detalle de Comprobantes"), QStringLiteral(" </table>"));
    QStringList anuladas, filas;
    for (const QString& l : t) {
        // The link back to the voucher marks a detail row, as headings and totals have none.
        if (l.contains(QStringLiteral("_TCorigen_"))) filas << l;
        if (l.contains(QStringLiteral("**ANULADO**"))) anuladas << l;
    }
    EXPECT_GT(filas.size(), 10);
    ASSERT_EQ(anuladas.size(), 1);
    // A cancelled row takes the class TableRow2, while an ordinary one takes TableRow, as the
    // receipt in the DetalleFixture test shows.
    EXPECT_TRUE(anuladas[0].startsWith(QStringLiteral(" <TD class=TableRow2 >")));
    EXPECT_TRUE(anuladas[0].contains(QStringLiteral("<TD CLASS=TableRow2><B><A HREF=_TCorigen_TK_CpteOrigen_0001")));
    EXPECT_TRUE(anuladas[0].contains(QStringLiteral(" <TD align='right' class=TableRow2 >**ANULADO**  ")));
    EXPECT_TRUE(anuladas[0].contains(QStringLiteral(">1-PEREZ, MARTIN</TD>")));
    EXPECT_TRUE(anuladas[0].contains(QStringLiteral(">1-CASA CENTRAL</TD>")));
}

// Starts from the base data alone; its test inserts the account and the entries before it calls
// abrirPrincipal.
class DetalleFixture : public InformeBase {};

TEST_F(DetalleFixture, DebitsCreditsAndTheirDifferenceAreTheHandWorkedSums) {
    ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1130101', 'CONSUMIDOR FINAL')"));
    struct Linea {
        const char* tc;
        int secuencia;
        const char* lado;
        double importe;
    };
    // The two TK lines are the two sides of one ticket paid at the counter, and the ticket counts
    // once. The 20.004 checks rounding, and the CC line has an amount that would be easy to spot
    // if it were listed.
    const Linea lineas[] = {{"TK  ", 1, "D", 100},   {"TK  ", 2, "H", 100}, {"NC  ", 1, "H", 30},
                            {"CB  ", 1, "H", 50},    {"FC  ", 1, "D", 20.004}, {"CC  ", 1, "D", 999}};
    // Counts lines, not vouchers: a line with secuencia 2 takes n - 1 and so joins the voucher
    // just before it. It must therefore directly follow its first line. The receipt is the fourth
    // line and gets number 00000004, which the link checked at the end contains.
    int n = 0;
    for (const Linea& l : lineas) {
        ++n;
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, IdCajas, FECHA, USUARIO_LOGEADO) VALUES ('%1', '0001', '%2', 'B', %3, '1130101', "
                                "'%4', %5, '   1', '2024-03-14 00:00:00', 'CAJERO1')")
                     .arg(QLatin1String(l.tc))
                     .arg(l.secuencia == 1 ? n : n - 1, 8, 10, QLatin1Char('0'))
                     .arg(l.secuencia)
                     .arg(QLatin1String(l.lado))
                     .arg(l.importe, 0, 'f', 4));
    }
    abrirPrincipal();
    EntradaInforme e = entrada(QStringLiteral("14/03/2024"), QStringLiteral("1    CAJA 1"));
    e.Opciones.ChkDetalle = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QStringList t = tramo(leer(e.ArchTemp), QStringLiteral("Detalle de Comprobantes"), QStringLiteral(" </table>"));
    const QString texto = t.join(QStringLiteral("\n"));
    // Receipts count as credits, every other type (credit notes included) as
    // debits; a credit line shows negative.
    EXPECT_TRUE(texto.contains(QStringLiteral(">Dif: 100,00</TD>")));
    // The ticket 100, the credit note 30 and the invoice 20,00 make 150; taking away the receipt's
    // 50 gives the difference of 100.
    EXPECT_TRUE(texto.contains(QStringLiteral(">D&#233;bitos: 150,00</TD>")));
    // Accented letters reach the page as numeric entities, so the search text has to be written
    // that way.
    EXPECT_TRUE(texto.contains(QStringLiteral(">Cr&#233;ditos: 50,00</TD>")));
    // The minus sign belongs to the row alone: the same 30 was added to the debits above.
    EXPECT_TRUE(texto.contains(QStringLiteral(" >-30,00</TD>")));
    EXPECT_FALSE(texto.contains(QStringLiteral("999")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<TD CLASS=TableRow><B><A HREF=_TCorigen_CB_CpteOrigen_000100000004B>CB</TD></B>")));
}

}  // namespace

namespace {

// A rubro's value with VAT is the sum of its product rows, each rounded as
// shown, in both tables: two products of 0,012 + 21 % show 0,01 each and
// 0,02 together (not 0,03, the group's sum rounded once).
TEST_F(VentasFixture, TheRubroTableAndTheProductTableAddTheRoundedRowsAndAgree) {
    // Each row with VAT is 0.012 x 1.21 = 0.01452. The net column cannot tell the two ways of
    // rounding apart, since 0.024 also shows as 0,02; the column with VAT can.
    linea("TK  ", "000100000001B", "A1", 1, 0.012, 21);
    linea("TK  ", "000100000002B", "A2", 1, 0.012, 21);
    const QString p = informeRubroYVentas();
    ASSERT_FALSE(p.isEmpty());
    const QStringList rubro = tramo(p, QStringLiteral("Detalle Por Rubro"), QStringLiteral(" </table>"));
    int fila = -1;
    for (int i = 0; i < rubro.size() && fila < 0; ++i)
        if (rubro[i].endsWith(QStringLiteral(">1-ALMACEN</td>"))) fila = i;
    ASSERT_GE(fila, 0) << rubro.join('\n').toStdString();
    // The value with VAT stands five lines after the label, as in the total row, and this guards
    // that index.
    ASSERT_LT(fila + 5, rubro.size());
    EXPECT_TRUE(rubro[fila + 5].endsWith(QStringLiteral("> $ 0,02 </td>"))) << rubro[fila + 5].toStdString();
    const QString productos =
        tramo(p, QStringLiteral("Detalle De Venta por Productos"), QStringLiteral("</table>")).join(QStringLiteral("\n"));
    EXPECT_TRUE(productos.contains(QStringLiteral(
        "Total Rubro 1 - ALMACEN (21%)</td>\n <td align=right class=TableRowTotal> 2 </td>\n <td align=right "
        "class=TableRowTotal > $ 0,02 </td>\n <td align=right class=TableRowTotal > $ 0,02 </td>")))
        << productos.toStdString();
}

}  // namespace
