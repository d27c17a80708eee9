// The balance sections on a small hand-made day whose figures are worked out
// by hand below.
#include <gtest/gtest.h>

#include "InformePrueba.h"
#include "SeccionesSaldo.h"

namespace {

using namespace prueba;

// Box 1 on 13/12/2026 (vouchers of branch 0001):
//   TK 1  cash sale 1000 (a ticket's cash counts in no column)
//   CB 1  receipt 500 in cash            -> Cobranzas EF 500
//   CB 2  receipt 300 by cheque          -> Cobranzas CH 300
//   CBFP 1 receipt 200 by card           -> Cobranzas VISA 200
//   CC 1  cash income 150                -> Ingresos EF 150
//   FP 1  pro-forma paid 70 in cash      -> Ingresos EF 70
//   CC 2  cash withdrawal 80             -> Egresos EF 80
//   NC 1  refund 50 in cash              -> Egresos EF 50
//   CC 3  transfer of 100 cash to box 2  -> Egresos EF 100, Transfer. 100 (Egresos shown net: 130)
//   CB 3  receipt 40 in cash, handed over in closing 7: left out
// Box 2 gets the transfer: Ingresos EF 100.
// The day before: a ticket's cash 999 and a cheque receipt 30 in box 1.
// Closing record of box 1: float 1000, notes counted for the cheques (300)
// and the card (3 x 50).
class SaldosDiaChico : public InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        CargarDiaChico([this](const QString& sql) { ejecutar(sql); });
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOMBRE', 'DATOS', "
                                "'Almacén <La Esquina>')"));
        abrirPrincipal();
    }

    void linea(const char* tc, int numero, int secuencia, const char* cuenta, const char* dh, double importe,
               const char* caja, const char* fecha, const char* rendido = nullptr, const char* cheque = nullptr) {
        LineaAsiento([this](const QString& sql) { ejecutar(sql); }, tc, numero, secuencia, cuenta, dh, importe, caja,
                     fecha, rendido, cheque);
    }

    QString correrCaja1(EntradaInforme e = {}) {
        if (e.TextoFecha.isEmpty()) e = entrada(QStringLiteral("13/12/2026"), QStringLiteral("1    CAJA UNO"));
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        return leer(e.ArchTemp);
    }

    static QStringList fila(std::initializer_list<const char*> celdas) {
        QStringList r;
        for (const char* c : celdas) r << QString::fromUtf8(c);
        return r;
    }
};

TEST_F(SaldosDiaChico, TheConsolidatedBalanceShowsEachAccountOfTheBox) {
    const QString pagina = correrCaja1();
    const QList<QStringList> filas = filasConsolidado(pagina);
    ASSERT_EQ(filas.size(), 4);
    //            box  account    description           Inicial   Cobranzas Ingresos Egresos Transfer. S.Actual   Mon Cotiz Saldo Mon.
    EXPECT_EQ(filas[0], fila({"1", "1110101", "EFECTIVO", "1.000,00", "500,00", "220,00", "130,00", "100,00", "1.490,00",
                              "1", "1", "1.490,00"}));
    EXPECT_EQ(filas[1], fila({"1", "1110201", "CHEQUES EN CARTERA", "0,00", "300,00", "0,00", "0,00", "0,00", "300,00",
                              "1", "1", "300,00"}));
    EXPECT_EQ(filas[2], fila({"1", "1110301", "TARJETA VISA", "0,00", "200,00", "0,00", "0,00", "0,00", "200,00", "1",
                              "1", "200,00"}));
    EXPECT_EQ(filas[3], fila({"***", "***", "TOTAL", "1.000,00", "1.000,00", "220,00", "130,00", "100,00", "1.990,00",
                              "***", "***", "***"}));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableCaption> Inicial </TD>")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("El Saldo inicial esta compuesto")));
}

TEST_F(SaldosDiaChico, TheCashDetailSetsTheCountedNotesAgainstTheExpectedCash) {
    const QString pagina = correrCaja1();
    const DetalleEfectivo d = detalleEfectivo(pagina);
    EXPECT_EQ(d.importes.value(QStringLiteral("Fondo Fijo Inicial")), 1000);
    EXPECT_EQ(d.importes.value(QStringLiteral("Total Efectivo Cobrado")), 500);
    EXPECT_EQ(d.importes.value(QStringLiteral("Total Ingresos")), 220);
    EXPECT_EQ(d.importes.value(QStringLiteral("Total Egresos")), 130);
    EXPECT_EQ(d.importes.value(QStringLiteral("Total Transferencias")), 100);
    EXPECT_EQ(d.importes.value(QStringLiteral("Total Billetes Rendidos")), 2000);
    // Expected cash 1000 + 500 + 220 - 130 - 100 = 1490; 2000 counted.
    ASSERT_TRUE(d.hayDiferencia);
    EXPECT_EQ(d.diferencia, QStringLiteral("Diferencia (SOBRANTE DE CAJA)"));
    EXPECT_EQ(d.importeDiferencia, 510);
    EXPECT_TRUE(pagina.contains(QStringLiteral(" <td align=right class=TableRowOtrosNegativo > (130,00) </td>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(" <table Border=1 CellPadding=3 CellSpacing=0 WIDTH=50%>")));
}

TEST_F(SaldosDiaChico, TheOverShortFollowsTheNotesCounted) {
    const struct {
        double contado;
        bool cerrada;
        const char* leyenda;  // empty: no over/short cells
        double importe;
    } casos[] = {
        {1490, false, "No hay diferencia", 0},
        {1390, false, "Diferencia (FALTANTE DE CAJA)", 100},
        {1590, false, "Diferencia (SOBRANTE DE CAJA)", 100},
        {0, false, "", 0},  // an open box with nothing counted shows no difference
        // A closed box always shows it; with nothing counted the whole
        // expected cash is missing.
        {0, true, "Diferencia (FALTANTE DE CAJA)", 1490},
        {1490, true, "No hay diferencia", 0},
    };
    for (const auto& c : casos) {
        // A closing stores the over/short (over positive) its page states.
        ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = %1, FechaCierre = %2, DifCaja = %3 "
                                "WHERE IdCierre = 5")
                     .arg(c.contado)
                     .arg(c.cerrada ? QStringLiteral("'2026-12-13 21:15:00'") : QStringLiteral("NULL"))
                     .arg(c.cerrada ? c.contado - 1490 : 0));
        const DetalleEfectivo d = detalleEfectivo(correrCaja1());
        EXPECT_EQ(d.importes.value(QStringLiteral("Total Billetes Rendidos")), c.contado);
        EXPECT_EQ(d.hayDiferencia, *c.leyenda != 0) << c.contado << " " << c.cerrada;
        if (*c.leyenda) {
            EXPECT_EQ(d.diferencia, QString::fromLatin1(c.leyenda)) << c.contado << " " << c.cerrada;
            EXPECT_EQ(d.importeDiferencia, c.importe) << c.contado << " " << c.cerrada;
        }
    }
}

TEST_F(SaldosDiaChico, NotesOfOtherAccountsAreSetAgainstTheirBalance) {
    const QStringList l = tramo(correrCaja1(), QStringLiteral("Detalle Efectivo otro"), QStringLiteral(" </table>"));
    QList<QStringList> filas;
    for (int i = 0; i < l.size(); ++i)
        if (l[i] == QStringLiteral(" <tr>") && i + 5 < l.size() && l[i + 1].startsWith(QStringLiteral(" <td class=TableRow >")))
            filas << (celdas(l[i + 1]) + celdas(l[i + 2]) + celdas(l[i + 3]) + celdas(l[i + 4]));
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0], fila({"CHEQUES EN CARTERA", "300,00", "300,00", "0,00"}));
    EXPECT_EQ(filas[1], fila({"TARJETA VISA", "200,00", "150,00", "50,00"}));
}

TEST_F(SaldosDiaChico, TheDetailedBalanceListsWhatCameInByAccountAndCheque) {
    const QStringList l =
        tramo(correrCaja1(), QStringLiteral("SALDO DETALLADO DE CAJA"), QStringLiteral("</TABLE><BR />"));
    QList<QStringList> filas;
    for (const QString& x : l)
        if (x.startsWith(QStringLiteral("<TD CLASS=TableRow>"))) filas << celdas(x);
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[0], fila({"1", "1110101", "EFECTIVO", "13/12/2026", "", "1.720,00", "1", "1"}));
    EXPECT_EQ(filas[1], fila({"1", "1110201", "CHEQUES EN CARTERA", "13/12/2026", "12345678", "300,00", "1", "1"}));
    EXPECT_EQ(filas[2], fila({"1", "1110301", "TARJETA VISA", "13/12/2026", "", "200,00", "1", "1"}));
}

TEST_F(SaldosDiaChico, HandedOverVouchersCountWhenTheUserIncludesThem) {
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                            "('CIERRECAJA_CAJERO1_INCLUIRRENDIDOS', 'DATOS', ' 1 ')"));
    const QString pagina = correrCaja1();
    EXPECT_TRUE(estado.IncluirRendidos);
    const QList<QStringList> filas = filasConsolidado(pagina);
    ASSERT_EQ(filas.size(), 4);
    EXPECT_EQ(filas[0][4], QStringLiteral("540,00"));
    EXPECT_EQ(filas[0][8], QStringLiteral("1.530,00"));
}

TEST_F(SaldosDiaChico, EveryBoxGetsItsOwnRowsAndItsOwnTransfers) {
    EntradaInforme e = entrada(QStringLiteral("13/12/2026"), QStringLiteral("1    CAJA UNO"));
    e.TodasCajas = true;
    Estado().gCaja = QStringLiteral("   1");
    const QString pagina = correrCaja1(e);
    // Every box is no box: the run-time box stays as it was.
    EXPECT_EQ(Estado().gCaja, QStringLiteral("   1"));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableSubcaption> Caja: Todas </TD>")));
    const QList<QStringList> filas = filasConsolidado(pagina);
    ASSERT_EQ(filas.size(), 5);
    EXPECT_EQ(filas[0].mid(0, 9), fila({"1", "1110101", "EFECTIVO", "1.000,00", "500,00", "220,00", "130,00", "100,00",
                                        "1.490,00"}));
    // The transfer left box 1: box 2 only received it.
    EXPECT_EQ(filas[3].mid(0, 9),
              fila({"2", "1110101", "EFECTIVO", "0,00", "0,00", "100,00", "0,00", "0,00", "100,00"}));
    EXPECT_EQ(filas[4].mid(3, 6), fila({"1.000,00", "1.000,00", "320,00", "130,00", "100,00", "2.090,00"}));
    const DetalleEfectivo d = detalleEfectivo(pagina);
    EXPECT_EQ(d.importes.value(QStringLiteral("Total Ingresos")), 320);
    EXPECT_EQ(d.importes.value(QStringLiteral("Total Billetes Rendidos")), 2000);
    // Box 1's own 510 over: box 2, which has not counted, states none; its
    // cash is in the terms, and the page names it.
    EXPECT_EQ(d.importeDiferencia, 510);
    EXPECT_TRUE(pagina.contains(QStringLiteral("La caja 2 todav&#237;a no inform&#243; sus billetes rendidos")));
}

TEST_F(SaldosDiaChico, PreviousBalancesStartEveryAccountWhenTheKeysAskForThem) {
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                            "('EFCIERRECAJACONSALDOANTERIOR', 'DATOS', 'si')"));
    const QString pagina = correrCaja1();
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableCaption> Inicial+Ant </TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("* El Saldo inicial esta compuesto por el Fondo Fijo, mas el saldo "
                                               "efectivo anterior *")));
    const QList<QStringList> filas = filasConsolidado(pagina);
    ASSERT_EQ(filas.size(), 4);
    EXPECT_EQ(filas[0][3], QStringLiteral("1.999,00"));  // float 1000 + 999 before the date
    EXPECT_EQ(filas[0][8], QStringLiteral("2.489,00"));
    EXPECT_EQ(filas[1][3], QStringLiteral("30,00"));
    EXPECT_EQ(filas[1][8], QStringLiteral("330,00"));
    const DetalleEfectivo d = detalleEfectivo(pagina);
    EXPECT_EQ(d.importes.value(QStringLiteral("Fondo Fijo Inicial")), 1999);
    // 1999 + 500 + 220 - 130 - 100 = 2489 expected, 2000 counted.
    EXPECT_EQ(d.diferencia, QStringLiteral("Diferencia (FALTANTE DE CAJA)"));
    EXPECT_EQ(d.importeDiferencia, 489);
}

// A closed box in range mode starts from what its drawers held before the
// day, as its open page did: the balances its own closing stored run to the
// end of that day (the day would count twice), and an X closing stores none.
TEST_F(SaldosDiaChico, AClosedBoxInRangeModeStartsFromWhatItsDrawersHeldBeforeTheDay) {
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                            "('CIERRECAJACONSALDOANTERIOR', 'DATOS', 'SI')"));
    EntradaInforme e = entrada(QStringLiteral("13/12/2026"), QStringLiteral("1    CAJA UNO"));
    e.CierreCajaRango = true;
    const QList<QStringList> abierta = filasConsolidado(correrCaja1(e));
    ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET FechaCierre = '2026-12-13 21:15:00' WHERE IdCierre = 5"));
    // Closed over every voucher, as the program's closings keep it.
    ejecutar(QStringLiteral("INSERT INTO CIERRECAJA_ELECCION (IDCIERRE, RESTRINGE) VALUES (5, 0)"));
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA02 (IDCIERRE, CUENTA, IMPORTE) VALUES (5, '1110101', 777), "
                            "(5, '1110201', 33)"));
    // What the closing stored is still read as stored.
    EXPECT_EQ(SeccionesSaldo::SaldoAnteriorCajaCerrada(QStringLiteral("1"), QStringLiteral("13/12/2026"),
                                                       QStringLiteral("1110101")),
              777);
    EXPECT_EQ(SeccionesSaldo::SaldoAnteriorCajaCerrada(QStringLiteral("1"), QStringLiteral("13/12/2026"),
                                                       QStringLiteral("1110301")),
              0);
    EXPECT_EQ(SeccionesSaldo::SaldoAnteriorCajaCerrada(QStringLiteral("2"), QStringLiteral("13/12/2026"),
                                                       QStringLiteral("1110101")),
              0);

    const QString pagina = correrCaja1(e);
    EXPECT_TRUE(estado.Cerrada);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableSubcaption> Cierre: 13/12/2026 21:15:00 </TD>")));
    const QList<QStringList> filas = filasConsolidado(pagina);
    ASSERT_EQ(filas.size(), 4);
    // The float and the day before's cash ticket; the day before's cheque.
    EXPECT_EQ(filas[0][3], QStringLiteral("1.999,00"));
    EXPECT_EQ(filas[1][3], QStringLiteral("30,00"));
    EXPECT_EQ(filas[2][3], QStringLiteral("0,00"));
    EXPECT_EQ(filas, abierta);
}

TEST_F(SaldosDiaChico, TickedVouchersRestrictTheBalancesInRangeMode) {
    // Types are stored padded ("CB  "), the keys carry them trimmed.
    seleccion.ComprobantesIncluidos = QStringLiteral("CB-000100000001X|cb-000100000002x");
    EntradaInforme e = entrada(QStringLiteral("13/12/2026"), QStringLiteral("1    CAJA UNO"));
    e.CierreCajaRango = true;
    const QString pagina = correrCaja1(e);
    const QList<QStringList> filas = filasConsolidado(pagina);
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[0].mid(0, 9), fila({"1", "1110101", "EFECTIVO", "1.000,00", "500,00", "220,00", "130,00", "100,00",
                                        "1.490,00"}));
    EXPECT_EQ(filas[1].mid(0, 9),
              fila({"1", "1110201", "CHEQUES EN CARTERA", "0,00", "300,00", "0,00", "0,00", "0,00", "300,00"}));
    QList<QStringList> detalle;
    for (const QString& x : tramo(pagina, QStringLiteral("SALDO DETALLADO DE CAJA"), QStringLiteral("</TABLE><BR />")))
        if (x.startsWith(QStringLiteral("<TD CLASS=TableRow>"))) detalle << celdas(x);
    // The box's own cash lines of the period (the ticket, the change
    // brought in, the pro-forma) are listed beside the chosen receipt, as
    // the consolidated row above counts them.
    ASSERT_EQ(detalle.size(), 2);
    EXPECT_EQ(detalle[0][5], QStringLiteral("1.720,00"));
    EXPECT_EQ(detalle[1][5], QStringLiteral("300,00"));

    // Every box: the first condition left loses its "and".
    seleccion.ComprobantesIncluidos = QStringLiteral("CB-000100000001X");
    e.TodasCajas = true;
    const QList<QStringList> todas = filasConsolidado(correrCaja1(e));
    // Box 2's own cash line (box 1's transfer of 100) is its row, as the
    // cash detail over every box counts it.
    ASSERT_EQ(todas.size(), 3);
    EXPECT_EQ(todas[0].mid(0, 5), fila({"1", "1110101", "EFECTIVO", "1.000,00", "500,00"}));
    EXPECT_EQ(todas[1].mid(0, 9), fila({"2", "1110101", "EFECTIVO", "0,00", "0,00", "100,00", "0,00", "0,00", "100,00"}));
}

TEST_F(SaldosDiaChico, ADayWithoutCashLinesStillShowsTheCashAccount) {
    // 14/12: only a card receipt; the cash row comes from the float.
    linea("CBFP", 2, 1, "1130102", "H", 80, "   1", "2026-12-14 00:00:00");
    linea("CBFP", 2, 2, "1110301", "D", 80, "   1", "2026-12-14 00:00:00");
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial) VALUES "
                            "(8, '   1', '2026-12-14 00:00:00', 250), (9, '   1', '2026-12-20 00:00:00', 500)"));
    QList<QStringList> filas =
        filasConsolidado(correrCaja1(entrada(QStringLiteral("14/12/2026"), QStringLiteral("1    CAJA UNO"))));
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[0].mid(0, 5), fila({"1", "1110301", "TARJETA VISA", "0,00", "80,00"}));
    EXPECT_EQ(filas[1], fila({"1", "1110101", "efectivo", "250,00", "0,00", "0,00", "0,00", "0,00", "250,00", "1", "1",
                              "250,00"}));

    // 20/12: no line at all in the box: one constant cash row.
    filas = filasConsolidado(correrCaja1(entrada(QStringLiteral("20/12/2026"), QStringLiteral("1    CAJA UNO"))));
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0], fila({"1", "1110101", "Efectivo", "500,00", "0,00", "0,00", "0,00", "0,00", "500,00", "1", "1",
                              "500,00"}));

    // 21/12: nothing and no float: only the total row, and no difference
    // while nothing is counted.
    const QString vacia = correrCaja1(entrada(QStringLiteral("21/12/2026"), QStringLiteral("1    CAJA UNO")));
    filas = filasConsolidado(vacia);
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][2], QStringLiteral("TOTAL"));
    EXPECT_FALSE(detalleEfectivo(vacia).hayDiferencia);
    EXPECT_FALSE(vacia.contains(QStringLiteral("Detalle Efectivo otro")));
}

TEST_F(SaldosDiaChico, TheSectionsUseAFixedNumberOfQueries) {
    correrCaja1();
    const int pocas = informe.Medicion().consultas;
    // Many more vouchers and accounts in the box do not add queries.
    for (int i = 10; i < 60; ++i) {
        const QByteArray cuenta = QByteArray::number(1110500 + i);
        ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('%1', 'CUENTA %1', 'DB')")
                     .arg(QLatin1String(cuenta)));
        ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) VALUES "
                                "(5, '%1', 10, 1)")
                     .arg(QLatin1String(cuenta)));
        linea("CB  ", i, 1, "1130102", "H", 10, "   1", "2026-12-13 00:00:00");
        linea("CB  ", i, 2, cuenta.constData(), "D", 10, "   1", "2026-12-13 00:00:00");
    }
    const QString pagina = correrCaja1();
    EXPECT_EQ(filasConsolidado(pagina).size(), 54);
    EXPECT_EQ(informe.Medicion().consultas, pocas);
}

TEST_F(SaldosDiaChico, DatabaseTextIsEscapedInThePage) {
    ejecutar(QStringLiteral("UPDATE MA_CUENTAS SET DESCRIPCION = 'CHEQUES <b>&' WHERE CODIGO = '1110201'"));
    const QString pagina = correrCaja1(entrada(QStringLiteral("13/12/2026"), QStringLiteral("1    CAJA <UNO>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableRow>CHEQUES &lt;b&gt;&amp;</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Caja: 1    CAJA &lt;UNO&gt; </TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Almac&#233;n &lt;La Esquina&gt;")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("<b>")));
}

}  // namespace
