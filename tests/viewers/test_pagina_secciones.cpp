// The lower sections of the voucher page: payment means, totals,
// applications, work order, receptions, history, business unit and the
// entry link, on the demo day and on small changes to it.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "DatosDemoVisor.h"
#include "EscritorInforme.h"
#include "VisorPrueba.h"
#include "clsConsCptesVtas.h"
#include "clsFunciones.h"

namespace {

using EnlacesInforme::ClaveComprobante;

// Writes the voucher page to a temporary file through documentador and reads it back, so the tests
// check the finished HTML text. The page shows the data as it stood when generar ran: a test that
// changes the demo day does so with ejecutar first, and calls generar again after a later change.
class SeccionesPagina : public prueba::DiaDemoVisor {
protected:
    // Reuses one file name, so a second call replaces the first page on disk and only the returned
    // text keeps it. The check is EXPECT and not ASSERT because ASSERT needs a function that
    // returns void; a failed write is reported and the test goes on.
    QString generar(const ClaveComprobante& c, bool esVenta) {
        const QString archivo = temp.ruta(QStringLiteral("pagina.htm"));
        EXPECT_TRUE(documentador.GenerarDetalleComprobante(archivo, c, esVenta));
        return leer(archivo);
    }
    // The receipt whose card line is paid in three instalments.
    ClaveComprobante reciboEnCuotas() {
        // Type and id come from two queries with the same condition, so both must keep naming the
        // same card line. The id is joined as branch, number and letter, the order clave expects.
        const QString tc =
            valor(QStringLiteral("SELECT TC FROM MV_ASIENTOS WHERE TJ_Cuotas = '3' AND VENCIMIENTO = '2027-01-12 "
                                 "00:00:00'"))
                .toString();
        const QString id = valor(QStringLiteral("SELECT SUCURSAL || NUMERO || LETRA FROM MV_ASIENTOS WHERE TJ_Cuotas = "
                                                "'3' AND VENCIMIENTO = '2027-01-12 00:00:00'"))
                               .toString();
        return clave(tc.trimmed(), id);
    }
    // Returns whole lines, split at the CRLF the pages are written with. A line that holds the
    // text twice counts once, which matters to the tests that compare the size of the result.
    QStringList lineasCon(const QString& pagina, const QString& texto) {
        QStringList r;
        for (const QString& l : pagina.split(QStringLiteral("\r\n")))
            if (l.contains(texto)) r << l;
        return r;
    }
    clsConsCptesVtas documentador{gConexion()};
};

TEST_F(SeccionesPagina, ACardReceiptListsItsInstalmentsDueDateAndTotals) {
    const ClaveComprobante c = reciboEnCuotas();
    // Stops here when no card line matched, because an empty type would make the statements and
    // the headings below meaningless.
    ASSERT_FALSE(c.tc.isEmpty());
    // A credit line shows negative.
    ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                            "IMPORTE, NroComprobanteBancario) VALUES ('") +
             clsFunciones::CompletarCodigo(c.tc, 4) + QStringLiteral("', '") + c.sucursal + QStringLiteral("', '") +
             c.numero + QStringLiteral("', '") + c.letra + QStringLiteral("', 9, '1110101', 'H', 150, '77')"));
    const QString pagina = generar(c, true);
    // Only the stretch from this heading to the end of its table is searched, so an equal cell in
    // another section cannot satisfy the checks.
    const QStringList medios = prueba::tramo(pagina, QStringLiteral("<B>MEDIOS DE PAGOS</B>"), QStringLiteral("</TABLE>"));
    ASSERT_GE(medios.size(), 3);
    const QString tabla = medios.join(QStringLiteral("\n"));
    // The stored due date 2027-01-12 00:00:00 must come out as 12/01/2027, in the same cell as the
    // three instalments.
    EXPECT_TRUE(tabla.contains(QStringLiteral("<TD CLASS=TableROWDetalle>  TARJETA VISA </TD><TD "
                                              "CLASS=TableROWDetalle>Cuotas: 3 12/01/2027</TD>")))
        << tabla.toStdString();
    EXPECT_TRUE(tabla.contains(QStringLiteral("<TD CLASS=TableROWDetalle>77 </TD><TD CLASS=TableROWDetalle ALIGN=RIGHT  "
                                              "NOWRAP>-150</TD>")));

    // Four discount rows and the currency's name in the TOTAL caption.
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(pagina.contains(QStringLiteral("<td class=TableCABpIE >%1 (0) % 0 $</td>").arg(n))) << n;
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B> TOTAL PESOS </B>")));
    // Each voucher the receipt settles is linked with its type trimmed.
    const QString donde = QStringLiteral(" FROM MV_APLICACION WHERE TC = '") + c.tc + QStringLiteral("' AND SUCURSAL = '") +
                          c.sucursal + QStringLiteral("' AND NUMERO = '") + c.numero + QStringLiteral("' AND LETRA = '") +
                          c.letra + QLatin1Char('\'');
    // The count and the type query below share the condition in donde, so both look at the
    // applications of this one receipt. At least one is required, or there would be no type to
    // look for.
    const int aplicados = valor(QStringLiteral("SELECT count(*)") + donde).toInt();
    ASSERT_GE(aplicados, 1);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B>COMPROBANTES APLICADOS POR ") + c.tc + QLatin1Char(' ') +
                                c.sucursal + c.numero + QLatin1Char(' ') + c.letra + QStringLiteral("</B>")));
    const QString tipo = valor(QStringLiteral("SELECT TCO_ORIGEN") + donde).toString().trimmed();
    EXPECT_EQ(tipo.size(), 2);
    // The type must be followed directly by _SUCURSAL_: one written with its padding would break
    // the key and this match.
    EXPECT_GE(lineasCon(pagina, QStringLiteral("<A HREF=_TC_") + tipo + QStringLiteral("_SUCURSAL_")).size(), 1);
    EXPECT_TRUE(pagina.contains(QStringLiteral("Unidad de negocio:     1 - CASA CENTRAL</b></font>")));
}

TEST_F(SeccionesPagina, SalesTaxesAddRetentionsAndAMissingOneLeavesTheCellEmpty) {
    const QString id = facturaConTarea();
    const QString donde = QStringLiteral(" WHERE TC = 'FC' AND IDCOMPROBANTE = '") + id + QLatin1Char('\'');
    // The taxes cell is a sum: internal taxes 10 plus retentions 1, 2 and 3 give the 16 expected
    // below. The fourth discount, 5 percent and 12.5, is printed with a decimal comma.
    ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET ImporteImpuestosInternos = 10, RETIVA_IMPORTE = 1, RETIBR_IMPORTE = 2, "
                            "RETGAN_IMPORTE = 3, PorcDescuento4 = 5, ImpDescuento4 = 12.5") + donde);
    QString pagina = generar(clave(QStringLiteral("FC"), id), true);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >16</td>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<td class=TableCABpIE >4 (5) % 12,5 $</td>")));
    // With one retention null the cell must be empty, not 13: a missing part voids the sum instead
    // of counting as zero. The page is generated again because the first text still holds the 16.
    ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET RETGAN_IMPORTE = NULL") + donde);
    pagina = generar(clave(QStringLiteral("FC"), id), true);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<td class=TableCABpIE ALIGN=CENTER ></td>")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("MEDIOS DE PAGOS")));
}

TEST_F(SeccionesPagina, APurchaseTotalsInPesosSignAndShowsVatInTwoRows) {
    const QString pagina = generar(clave(QStringLiteral("FCC"), QString::fromLatin1(DatosDemoVisor::kCompra)), false);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B> TOTAL $ </B>")));
    // These purchase cells have no blank before the closing bracket, unlike the sale cells matched
    // as "ALIGN=CENTER >" above. The comparison is literal, so a change in that spacing fails
    // here.
    EXPECT_EQ(lineasCon(pagina, QStringLiteral("<td class=TableCABpIE ALIGN=CENTER></td>")).size(), 2);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>21% 11340</td>")));
}

// History: A and a read ALTA, "A " and ER as stored; SYSTEMUSER is the
// comment; only the voucher's own complement.
TEST_F(SeccionesPagina, TheHistoryNamesItsActions) {
    const QString id = facturaConTarea();
    // Clears the demo day's own actions, so that the rows counted below are just the ones inserted
    // here.
    ejecutar(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
    for (const char* tipo : {"A", "a", "A ", "ER"})
        ejecutar(QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, "
                                "Usuario, PC, SYSTEMUSER) VALUES ('FC  ', '") +
                 id + QStringLiteral("', 0, '") + QString::fromLatin1(tipo) +
                 QStringLiteral("', '2026-12-12 10:15:00', 'CAJERO1', 'CAJA1', 'nota <x>')"));
    // This action belongs to complement 1 while the four above have 0. It must stay off the page,
    // which is why four rows are expected and not five.
    ejecutar(QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion) VALUES ('FC', '") +
             id + QStringLiteral("', 1, 'B')"));
    const QString pagina = generar(clave(QStringLiteral("FC"), id), true);
    QList<QStringList> filas;
    // Only lines that open with a detail cell are taken, which leaves out the table's other lines.
    // The match is case-sensitive, and this table writes TableRowDetalle where the receptions
    // table writes TableRowdETALLE.
    for (const QString& l : prueba::tramo(pagina, QStringLiteral("HISTORIAL DE ACCIONES"), QStringLiteral("</TABLE>")))
        if (l.startsWith(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRowDetalle>"))) filas << prueba::celdas(l);
    ASSERT_EQ(filas.size(), 4);
    QStringList tipos;
    for (const QStringList& f : filas) tipos << f[0];
    // The third cell compares as a plain A, without its blank, so the raw page is searched next to
    // prove that the stored "A " was written as it stands and not turned into ALTA.
    EXPECT_EQ(tipos, (QStringList{"ALTA", "ALTA", "A", "ER"}));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRowDetalle>A </TD>")));
    // The comment's angle brackets must arrive escaped, or a browser would take <x> for a tag.
    EXPECT_EQ(filas[0], (QStringList{"ALTA", "nota &lt;x&gt;", "12/12/2026 10:15:00", "CAJERO1", "CAJA1"}));
}

TEST_F(SeccionesPagina, ABudgetLinksItsWorkOrder) {
    const QString pagina = generar(clave(QStringLiteral("PR"), QString::fromLatin1(DatosDemoVisor::kPresupuesto)), true);
    const QStringList ot = lineasCon(pagina, QStringLiteral("<A HREF=_TC_OT_SUCURSAL_0001_NUMERO_00000003_LETRA_X>"));
    ASSERT_EQ(ot.size(), 1);
    // The expected cells keep the opening link tag, so this also checks that the first three lead
    // to the same work order and that the amount carries no link.
    EXPECT_EQ(prueba::celdas(ot[0]),
              (QStringList{"<A HREF=_TC_OT_SUCURSAL_0001_NUMERO_00000003_LETRA_X>OT",
                           "<A HREF=_TC_OT_SUCURSAL_0001_NUMERO_00000003_LETRA_X>000100000003X",
                           "<A HREF=_TC_OT_SUCURSAL_0001_NUMERO_00000003_LETRA_X>OT 000100000003X", "48400"}));
}

TEST_F(SeccionesPagina, APurchaseOrderListsItsReceptionsOncePerVoucherAndItsHistory) {
    // The type is given in lower case and the order must still be found.
    const QString pagina = generar(clave(QStringLiteral("oc"), QString::fromLatin1(DatosDemoVisor::kOrdenCompra)), false);
    QList<QStringList> filas;
    for (const QString& l : prueba::tramo(pagina, QStringLiteral("INFORMES DE RECEPCION"), QStringLiteral("</TABLE>")))
        if (l.startsWith(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>"))) filas << prueba::celdas(l);
    ASSERT_EQ(filas.size(), 2);
    // The visible text keeps the blanks after IR, while the key inside the link has the type
    // without them.
    EXPECT_EQ(filas[0], (QStringList{"11/12/2026", "<A HREF=_TC_IR_SUCURSAL_0001_NUMERO_00000101_LETRA_R>IR   000100000101R"}));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableRowDetalle>MODIFICACION</TD><TD CLASS=TableRowDetalle>"
                                               "Recepcion completa</TD>")));
}

// The vouchers that settle this one show the applying voucher's date, one row
// per application.
TEST_F(SeccionesPagina, TheVouchersThatSettleAnInvoiceShowTheirOwnDate) {
    const QString fc = valor(QStringLiteral("SELECT IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'CB' ORDER BY ID"))
                           .toString();
    // The expected number of rows is counted from the data, over applying vouchers of whatever
    // type, so the test does not depend on how many the demo day holds.
    const int aplicaciones =
        valor(QStringLiteral("SELECT count(*) FROM MV_APLICACION WHERE TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN = '") +
              fc + QLatin1Char('\''))
            .toInt();
    ASSERT_GE(aplicaciones, 1);
    const QString pagina = generar(clave(QStringLiteral("FC"), fc), true);
    QList<QStringList> filas;
    for (const QString& l : prueba::tramo(pagina, QStringLiteral("COMPROBANTES QUE APLICAN A"), QStringLiteral("</TABLE>")))
        if (l.startsWith(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>"))) filas << prueba::celdas(l);
    ASSERT_EQ(filas.size(), aplicaciones);
    EXPECT_TRUE(filas[0][0].startsWith(QStringLiteral("<A HREF=_TC_CB_SUCURSAL_")));
    // Compared by its end because the cell's text begins with the link tag.
    EXPECT_TRUE(filas[0][2].endsWith(QStringLiteral(">12/12/2026"))) << filas[0][2].toStdString();
    // The voucher shown is of the day before.
    EXPECT_TRUE(pagina.contains(QStringLiteral("NOWRAP>11/12/2026</TD></TR>")));
}

TEST_F(SeccionesPagina, AMissingVoucherStillEndsWithItsEntryLink) {
    // The id splits as 9999, 00000001 and B, the parts the link below must carry. generar also
    // expects the call to succeed, so a voucher that is not found is not an error.
    const QString pagina = generar(clave(QStringLiteral("FC"), QStringLiteral("999900000001B")), true);
    EXPECT_FALSE(pagina.contains(QStringLiteral("Unidad de negocio")));
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("</TABLE>\r\n<br> <HR NOSHADE> <A "
                                               "HREF=_VER_ASIENTOTC_FC_SUCURSAL_9999_NUMERO_00000001_LETRA_B> [VER "
                                               "ASIENTO] <HR NOSHADE>\r\n</body></html>\r\n")));
}

}  // namespace
