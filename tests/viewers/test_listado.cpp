// The voucher list page on the demo day.
#include <gtest/gtest.h>

#include "DatosDemoVisor.h"
#include "VisorPrueba.h"
#include "clsConsCptesVtas.h"

namespace {

// Every test gets its own fixture object, so a filter or a switch set in one test does not reach
// the next. A test writes the list, reads it back as text and compares it with figures taken by
// SQL from the same tables.
class Listado : public prueba::DiaDemoVisor {
protected:
    // The sales side, unless a test turns to purchases.
    Listado() { documentador.pClientes = true; }
    // The title carries angle brackets on purpose, so that each listing also passes through the
    // escaping of the title. A failed write marks the test as failed but does not stop it, and the
    // file is still read.
    QString listar(const FiltrosListado& f, bool detalle = false) {
        const QString archivo = temp.ruta(QStringLiteral("listado.htm"));
        EXPECT_TRUE(documentador.writeHTML(archivo, QStringLiteral("Comprobantes <del dia>"), f, detalle));
        return leer(archivo);
    }
    // The voucher rows: cells of the lines that carry a voucher link.
    static QList<QStringList> filas(const QString& pagina) {
        QList<QStringList> r;
        // Needs each voucher row on one line of its own, ended by CR LF. Captions and totals carry
        // no voucher link and drop out.
        for (const QString& l : pagina.split(QStringLiteral("\r\n")))
            if (l.contains(QStringLiteral("_TCorigen_"))) r << prueba::celdas(l);
        return r;
    }
    // The figure of a total row.
    static QString figura(const QString& pagina, const QString& rotulo) {
        // The label is matched with its surrounding blanks and closing tag, so "TOTAL" does not
        // match a longer label. The figure is the sixth cell; a row with fewer cells gives an
        // empty text, while a missing row gives "(none)", so the two failures can be told apart.
        for (const QString& l : pagina.split(QStringLiteral("\r\n")))
            if (l.contains(QStringLiteral("> ") + rotulo + QStringLiteral(" </TD>"))) return prueba::celdas(l).value(5);
        return QStringLiteral("(none)");
    }
    FiltrosListado delDia() {
        FiltrosListado f;
        // Both ends of the range are the same day, which the tests compare with FECHA =
        // '2026-12-12 00:00:00' in their SQL.
        f.Fecha_Desde = f.Fecha_Hasta = QStringLiteral("12/12/2026");
        return f;
    }
    clsConsCptesVtas documentador{gConexion()};
};

TEST_F(Listado, DateAndUserListExactlyTheMatchingVouchers) {
    FiltrosListado f = delDia();
    f.Usuario = QStringLiteral("CAJERO1");
    const QString pagina = listar(f);
    const int esperados = valor(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE FECHA = '2026-12-12 00:00:00' AND "
                                               "Usuario = 'CAJERO1'"))
                              .toInt();
    // With few or no vouchers the comparison would prove little, so the test stops here unless the
    // day holds at least four for this user.
    ASSERT_GT(esperados, 3);
    const QList<QStringList> r = filas(pagina);
    ASSERT_EQ(r.size(), esperados);
    for (const QStringList& c : r) {
        EXPECT_EQ(c[0], QStringLiteral("12/12/2026"));
        EXPECT_EQ(c[7], QStringLiteral("CAJERO1"));
    }
    EXPECT_EQ(figura(pagina, QStringLiteral("COMPROBANTES")), QString::number(esperados));
    // The brackets of the title given by listar must come out as entities, or the browser would
    // read them as a tag.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TR CLASS=TableTitulo><td ALIGN=center >Comprobantes &lt;del dia&gt;</td>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TITLE> Consulta Comprobantes</TITLE>")));
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("</TABLE>\r\n<BR>Se resaltan los comprobantes anulado<BR></body></html>\r\n")));
}

TEST_F(Listado, AnApostropheInTheNameIsJustALetter) {
    const QString id = facturaConTarea();
    // The doubled apostrophe is SQL's way to write one, so the stored name is D'Angelo, Marta.
    ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET NOMBRE = 'D''Angelo, Marta' WHERE TC = 'FC' AND IDCOMPROBANTE = '") + id +
             QLatin1Char('\''));
    FiltrosListado f;
    // The star stands for the rest of the name; further down the full name without a star must
    // find the same single voucher.
    f.NombreLike = QStringLiteral("D'Angelo*");
    QList<QStringList> r = filas(listar(f));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][4], QStringLiteral("D&#39;Angelo, Marta"));
    f.NombreLike = QStringLiteral("D'Angelo, Marta");
    EXPECT_EQ(filas(listar(f)).size(), 1);
    // Pasted into the SQL text, this apostrophe would close the literal and the OR would match
    // every voucher. Zero rows shows that it was compared as a name.
    f.NombreLike = QStringLiteral("D' OR 1=1 --");
    EXPECT_EQ(filas(listar(f)).size(), 0);
}

// A voucher in dollars shows its amount in dollars and adds its pesos to the
// TOTAL, at its rate.
TEST_F(Listado, TheTotalAddsPesosWhateverTheVoucherCurrency) {
    FiltrosListado f = delDia();
    f.Tc_Origen = QStringLiteral("CPTES");
    const QString id = facturaConTarea();
    // The invoice now stands at 100 with a rate of 1015.5, so it must add 100 * 1015.5 = 101550 to
    // the total.
    ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET MONEDA = '   2', COTIZACION = 1015.5, IMPORTE = 100 WHERE TC = 'FC' AND "
                            "IDCOMPROBANTE = '") +
             id + QLatin1Char('\''));
    // Same rule as the page, computed apart from it: credit notes negative, each amount times its
    // own rate, cancelled vouchers left out.
    const double pesos = valor(QStringLiteral("SELECT sum(CASE WHEN TC = 'NC' THEN -IMPORTE ELSE IMPORTE END * COTIZACION) "
                                              "FROM V_MV_CPTE WHERE FECHA = '2026-12-12 00:00:00' AND ANULADA = 0"))
                             .toDouble();
    const QString pagina = listar(f);
    EXPECT_NEAR(prueba::numero(figura(pagina, QStringLiteral("TOTAL"))), pesos, 0.005);
    bool enDolares = false;
    // Cell 2 holds the voucher's number and cell 5 its amount. The row must still read 100, not
    // the 101550 that went into the total.
    for (const QStringList& c : filas(pagina)) enDolares = enDolares || (c[2].contains(id) && prueba::numero(c[5]) == 100);
    EXPECT_TRUE(enDolares);
}

// A cancelled voucher is highlighted, counts among the vouchers and the
// cancelled ones, and stays out of the total; credit notes subtract.
TEST_F(Listado, ACancelledVoucherCountsButAddsNothing) {
    FiltrosListado f = delDia();
    f.Tc_Origen = QStringLiteral("CPTES");
    // The demo day already holds one cancelled receipt.
    const double suma = valor(QStringLiteral("SELECT sum(CASE WHEN TC = 'NC' THEN -IMPORTE ELSE IMPORTE END) FROM "
                                             "V_MV_CPTE WHERE FECHA = '2026-12-12 00:00:00' AND ANULADA = 0"))
                            .toDouble();
    // Taken before the update below, as the base for the "one more" check.
    const int anulados =
        valor(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE FECHA = '2026-12-12 00:00:00' AND ANULADA = 1")).toInt();
    QString pagina = listar(f);
    EXPECT_NEAR(prueba::numero(figura(pagina, QStringLiteral("TOTAL"))), suma, 0.005);
    EXPECT_EQ(figura(pagina, QStringLiteral("ANULADOS")), QString::number(anulados));

    const QString id = facturaConTarea();
    const double importe =
        valor(QStringLiteral("SELECT IMPORTE FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '") + id + QLatin1Char('\''))
            .toDouble();
    ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET ANULADA = 1 WHERE TC = 'FC' AND IDCOMPROBANTE = '") + id + QLatin1Char('\''));
    pagina = listar(f);
    const int cantidad = filas(pagina).size();
    EXPECT_EQ(figura(pagina, QStringLiteral("COMPROBANTES")), QString::number(cantidad));
    EXPECT_EQ(figura(pagina, QStringLiteral("ANULADOS")), QString::number(anulados + 1));
    // The invoice counted with a plus sign before, so cancelling it lowers the total by exactly
    // its amount.
    EXPECT_NEAR(prueba::numero(figura(pagina, QStringLiteral("TOTAL"))), suma - importe, 0.005);
    int resaltadas = 0;
    // Goes through the raw lines because the highlight is in the cell's class, which the cell
    // texts do not give.
    for (const QString& l : pagina.split(QStringLiteral("\r\n")))
        if (l.contains(QStringLiteral("_TCorigen_FC_CpteOrigen_") + id)) {
            EXPECT_TRUE(l.startsWith(QStringLiteral("<TD CLASS=TableRow2>")));
            EXPECT_TRUE(l.endsWith(QStringLiteral("<TD CLASS=TableRow2> 1</TD></TR>")));
            ++resaltadas;
        }
    // Without this count the checks inside the loop could pass by never running.
    EXPECT_EQ(resaltadas, 1);
    for (const QStringList& c : filas(pagina)) {
        if (c[1].endsWith(QStringLiteral(">NC"))) {
            EXPECT_TRUE(c[5].startsWith(QLatin1Char('-'))) << c[5].toStdString();
        }
    }
}

TEST_F(Listado, ReceiptsShowLedgerLinesAndSalesTheirItemsInAFixedNumberOfQueries) {
    const QString id = facturaConTarea();
    // The type is stored padded with blanks, 'FC  ', and the line must still be found for the
    // voucher of type FC.
    ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE_DETALLE (TC, IDCOMPROBANTE, Tipo, Codigo, Descripcion, IdUnidad, "
                            "Cantidad, Importe, Total) VALUES ('FC  ', '") +
             id + QStringLiteral("', 'A', 'A001', 'YERBA', 'UN', 2, 10, 20)"));
    FiltrosListado f = delDia();
    f.Tc_Origen = QStringLiteral("CB");
    QString pagina = listar(f, true);
    const int recibos = filas(pagina).size();
    // Asking for CB also brings CBFP, as the IN list of the expected count shows.
    EXPECT_EQ(recibos, valor(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE FECHA = '2026-12-12 00:00:00' AND "
                                            "TC IN ('CB', 'CBFP')"))
                           .toInt());
    ASSERT_GE(recibos, 6);  // at least CB and CBFP of three boxes
    // Four queries for six receipts or more: the details are not fetched voucher by voucher.
    EXPECT_EQ(documentador.Consultas(), 4);
    // A receipt stored "CB  " shows its ledger lines.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableCaption> D/H </TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableRow3>EFECTIVO</TD>")) ||
                pagina.contains(QStringLiteral("<TD CLASS=TableRow3>CHEQUES EN CARTERA</TD>")));

    f.Tc_Origen = QStringLiteral("CPTES");
    pagina = listar(f, true);
    EXPECT_GT(filas(pagina).size(), recibos);
    // The longer list again costs four, so the counter is that of the last listing, not a running
    // sum.
    EXPECT_EQ(documentador.Consultas(), 4);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableRow3>YERBA</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("</TABLE>\r\n<TABLE WIDTH=100%>")));
}

TEST_F(Listado, ThePurchaseOrderFormShowsTheDelayAndNoCurrencyColumn) {
    // Undoes the sales side chosen by the fixture's constructor; it must come before the listing.
    documentador.pClientes = false;
    FiltrosListado f;
    f.Tc_Origen = QStringLiteral("OC");
    // Branch and number are given without leading zeros and must still find exactly one order.
    f.Suc_Origen = QStringLiteral("1");
    f.Numero_Origen = QStringLiteral("12");
    const QString pagina = listar(f);
    EXPECT_FALSE(pagina.contains(QStringLiteral("> Moneda </TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("> Atraso </TD>")));
    const QList<QStringList> r = filas(pagina);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][6], QStringLiteral("11/12/2026"));
    EXPECT_EQ(r[0][7], QStringLiteral("12/12/2026"));
    // Cell 8 is the days between the two dates before it: from 11/12 to 12/12 is 1.
    EXPECT_EQ(r[0][8], QStringLiteral("1"));
}

TEST_F(Listado, NoMatchLeavesTheCaptionRowAndTheClosingLine) {
    FiltrosListado f;
    f.Usuario = QStringLiteral("NADIE");
    const QString pagina = listar(f);
    EXPECT_TRUE(filas(pagina).isEmpty());
    // No total rows follow either: the closing line comes right after the row of captions.
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("</TR>\r\n<BR>Se resaltan los comprobantes anulado<BR></body></html>\r\n")));
}

}  // namespace
