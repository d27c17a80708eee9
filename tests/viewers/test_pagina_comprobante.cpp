// The voucher page on the demo day and on small fixtures: read back from its
// file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "ContextoInforme.h"
#include "DatosDemoVisor.h"
#include "EscritorInforme.h"
#include "DiscoLleno.h"
#include "VisorPrueba.h"
#include "clsConsCptesVtas.h"

namespace {

using EnlacesInforme::ClaveComprobante;

// Every page ends with the entry link of its key.
bool terminaBien(const QString& pagina) {
    // The part [^>]* stands for the key inside the link, so one pattern serves all vouchers. The
    // final $ ties it to the end of the page, and text added after the closing tags would fail.
    static const QRegularExpression fin(QStringLiteral(
        "</TABLE>\r\n<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_[^>]*> \\[VER ASIENTO\\] <HR NOSHADE>\r\n</body></html>\r\n$"));
    return fin.match(pagina).hasMatch();
}

// The rows (cell texts) of the detail table under a section title.
QList<QStringList> filasDe(const QString& pagina, const QString& titulo) {
    QList<QStringList> r;
    // The section runs from its bold title to the first closing table tag after it, so rows of
    // later sections are not mixed in.
    const QStringList l = prueba::tramo(pagina, QStringLiteral("<B>") + titulo + QStringLiteral("</B>"),
                                        QStringLiteral("</TABLE>"));
    // The comparison minds upper and lower case, hence two prefixes: TableROWDetalle is one class,
    // while TableRow also covers TableRowDetalle and the highlighted TableRow2. Lines that start
    // otherwise are skipped.
    for (const QString& linea : l)
        if (linea.startsWith(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableROWDetalle")) ||
            linea.startsWith(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRow")))
            r << prueba::celdas(linea);
    return r;
}

// Pages are generated on the demo day's data and read back from disk, so the tests see the bytes
// that a browser would load.
class PaginaComprobante : public prueba::DiaDemoVisor {
protected:
    QString generar(const ClaveComprobante& c, bool esVenta) {
        const QString archivo = temp.ruta(QStringLiteral("FrmConsCpteVtasDetalle.htm"));
        EXPECT_TRUE(documentador.GenerarDetalleComprobante(archivo, c, esVenta));
        QFile f(archivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The cast matters where char is signed: a byte such as 0xF3 would be -13 there and would
        // pass as less than 128. Accented letters must therefore reach the page as numeric
        // entities.
        for (const char b : bytes) EXPECT_LT(uchar(b), 128) << "the page is plain ASCII";
        return QString::fromLatin1(bytes);
    }
    clsConsCptesVtas documentador{gConexion()};
};

TEST_F(PaginaComprobante, TheDemoInvoiceShowsItsHeaderLinesTaskAndObservation) {
    const QString id = facturaConTarea();
    // Twelve digits and a letter. The title check below cuts the id at that point, so another
    // length would make it compare the wrong pieces.
    ASSERT_EQ(id.size(), 13);
    const QString pagina = generar(clave(QStringLiteral("FC"), id), true);

    EXPECT_TRUE(pagina.startsWith(QStringLiteral("<HTML><HEAD>")));
    // The expected dates are fixed to the demo day, so the page must not take them from the
    // machine's clock.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<!-- Generado por Documentador HTML - 12-12-2026-->")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("HREF='Style.css'")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B><I>Almac&#233;n La Esquina</I></B>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<I>12/12/2026</I>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("FACTURA - ") + id.left(12) + QLatin1Char(' ') + id.right(1)));
    const QString nombre = valor(QStringLiteral("SELECT NOMBRE FROM V_MV_CPTE WHERE TC='FC' AND IDCOMPROBANTE='") + id +
                                 QLatin1Char('\''))
                               .toString();
    // The name passes through Html here as well, so the check holds for names with accents or
    // markup characters.
    EXPECT_TRUE(pagina.contains(QStringLiteral("COLSPAN=27 NOWRAP>") + Html(nombre) + QStringLiteral("</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B>FC ") + id + QStringLiteral("</B>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B>Fecha:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor "
                                               "COLSPAN=5 NOWRAP>12/12/2026</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B>Matr&#237;cula:</B>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(">1 PEREZ, MARTIN </TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(">1 CONTADO</TD>")));

    // Each item's NETO is its price without VAT times its quantity; with the
    // task they make the voucher's net.
    QSqlQuery q(base->cn().BaseDatos());
    // ORDER BY ID gives the nets in the order in which the page is expected to list its items; the
    // loop below pairs them by position.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT IMPORTE_S_IVA, CANTIDAD FROM V_MV_CPTEINSUMOS WHERE TC='FC' AND "
                                      "IDCOMPROBANTE='") + id + QStringLiteral("' ORDER BY ID")));
    QList<double> netos;
    while (q.next()) netos << q.value(0).toDouble() * q.value(1).toDouble();
    const QList<QStringList> items = filasDe(pagina, QStringLiteral("INSUMOS"));
    // Both sizes are asserted before the loop, which indexes the two lists with the same i.
    ASSERT_EQ(items.size(), netos.size());
    ASSERT_EQ(items.size(), 2);
    double suma = 0;
    for (int i = 0; i < items.size(); ++i) {
        ASSERT_EQ(items[i].size(), 9);
        // The tolerance is half a unit of the fourth decimal, which leaves room for a figure
        // rounded to four places.
        EXPECT_NEAR(prueba::numero(items[i][3]), netos[i], 0.00005) << items[i][3].toStdString();
        EXPECT_EQ(items[i][2], QStringLiteral("21"));
        suma += netos[i];
    }
    EXPECT_EQ(items[0][5], QStringLiteral("3"));

    const QList<QStringList> tareas = filasDe(pagina, QStringLiteral("TAREAS"));
    ASSERT_EQ(tareas.size(), 1);
    EXPECT_EQ(tareas[0][0], QStringLiteral("T01"));
    EXPECT_EQ(tareas[0][2], QStringLiteral("1,50"));
    // The task's net is taken from the page, not from the table, so the sum below also checks the
    // printed figure.
    suma += prueba::numero(tareas[0][4]);
    // Items plus task must give the net kept in the voucher's header, to within half a cent.
    EXPECT_NEAR(suma,
                valor(QStringLiteral("SELECT IMPORTE_S_IVA FROM V_MV_CPTE WHERE TC='FC' AND IDCOMPROBANTE='") + id +
                      QLatin1Char('\''))
                    .toDouble(),
                0.005);

    const QList<QStringList> obs = filasDe(pagina, QStringLiteral("OBSERVACIONES"));
    ASSERT_EQ(obs.size(), 1);
    EXPECT_EQ(obs[0][0], QStringLiteral("ENT"));
    EXPECT_TRUE(terminaBien(pagina)) << pagina.right(200).toStdString();
}

TEST_F(PaginaComprobante, ThePurchaseHasSixColumnsAndNoSalesLines) {
    // The last argument asks for the purchase side; the end of this test asks for the same key as
    // a sale.
    const QString pagina = generar(clave(QStringLiteral("FCC"), QString::fromLatin1(DatosDemoVisor::kCompra)), false);
    EXPECT_TRUE(pagina.contains(QStringLiteral("FACTURA DE COMPRA - 000100000457 A")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(">DISTRIBUIDORA NORTE S.A.</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("COLSPAN=19>Marcelo Ruiz</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("Vendedor:")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("Matr&#237;cula:")));
    const QList<QStringList> items = filasDe(pagina, QStringLiteral("INSUMOS"));
    ASSERT_EQ(items.size(), 2);
    // The first two cells keep the font tag, since only the cell's own tags are taken off. The
    // last figure is quantity times price: 24 * 1815 = 43560.
    EXPECT_EQ(items[0], (QStringList{"<font color=BLACK>A001", "<font color=BLACK>YERBA MATE 1KG", "UN", "24", "1815",
                                     "43560"}));
    ASSERT_EQ(filasDe(pagina, QStringLiteral("OBSERVACIONES")).size(), 1);
    // The same voucher asked as a sale has no header row: the frame only.
    const QString comoVenta =
        generar(clave(QStringLiteral("FCC"), QString::fromLatin1(DatosDemoVisor::kCompra)), true);
    // A key that exists only on the other side is no error: the header and the items are missing,
    // but the page still closes with its link.
    EXPECT_FALSE(comoVenta.contains(QStringLiteral("Sr/s.:")));
    EXPECT_FALSE(comoVenta.contains(QStringLiteral("INSUMOS")));
    EXPECT_TRUE(terminaBien(comoVenta));
}

TEST_F(PaginaComprobante, TheOrderShowsItsPreparationMarkingWhatWasShort) {
    // The type is given in small letters on purpose, and the order must be found all the same.
    const QString pagina = generar(clave(QStringLiteral("np"), QString::fromLatin1(DatosDemoVisor::kPedido)), true);
    EXPECT_TRUE(pagina.contains(QStringLiteral("NOTA DE PEDIDO - 000100000001 X")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(
        "<B>PREPARACION DE PEDIDO NRO: 1 inicio: 12/12/2026 09:10:00 Fin: 12/12/2026 09:40:00 Usuario MOZO1</B>")));
    // A line prepared in full keeps the plain row class.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRowDetalle>A002</TD><TD "
                                               "CLASS=TableRowDetalle>AZUCAR 1KG</TD>")));
    // Here the two quantities differ, 6 against 4, and every cell of the row takes the highlighted
    // class TableRow2.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRow2>L001</TD><TD CLASS=TableRow2>LAVANDINA "
                                               "1L</TD><TD CLASS=TableRow2>UN</TD><TD CLASS=TableRow2>6</TD><TD "
                                               "CLASS=TableRow2>4</TD></TR>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(">2 SOSA, LUCIA </TD>")));
}

TEST_F(PaginaComprobante, DatabaseTextWithMarkupShowsAsPlainText) {
    const QString id = facturaConTarea();
    // Holds a tag, an ampersand and double quotes, the characters that would change the page if
    // they were written as they are.
    ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET NOMBRE = '<b>Juan</b> & \"Cia\"' WHERE TC='FC' AND IDCOMPROBANTE='") + id +
             QLatin1Char('\''));
    ejecutar(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET DESCRIPCION = ' <script>x</script> ' WHERE TC='FC' AND "
                            "IDCOMPROBANTE='") + id + QLatin1Char('\''));
    const QString pagina = generar(clave(QStringLiteral("FC"), id), true);
    EXPECT_TRUE(pagina.contains(QStringLiteral(">&lt;b&gt;Juan&lt;/b&gt; &amp; &quot;Cia&quot;</TD>")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("<b>Juan")));
    // The blank that leads the stored description is not shown, and the script tag comes out as
    // text inside the cell.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<font color=BLACK>&lt;script&gt;x&lt;/script&gt; </TD>")));
    // Looks at the whole page, so a raw copy of the text in any other place would fail too.
    EXPECT_FALSE(pagina.contains(QStringLiteral("<script>")));
}

TEST_F(PaginaComprobante, AnUnknownTypeTitlesWithItsCodeAndAMissingPriceLeavesNetoEmpty) {
    const QString id = facturaConTarea();
    // Without its row in this table the type has no name, and the title falls back to the code:
    // "FC" and the number, without the dash that follows "FACTURA".
    ejecutar(QStringLiteral("DELETE FROM TA_COMPROBANTES WHERE CODIGO = 'FC'"));
    ejecutar(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IMPORTE_S_IVA = NULL WHERE TC='FC' AND IDCOMPROBANTE='") + id +
             QLatin1Char('\''));
    // Has no WHERE, so it clears the hours of every task in the table, this invoice's among them.
    ejecutar(QStringLiteral("UPDATE V_MV_CPTETAREAS SET HORAS = NULL"));
    const QString pagina = generar(clave(QStringLiteral("FC"), id), true);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<U>FC ") + id.left(12) + QLatin1Char(' ') + id.right(1) +
                                QStringLiteral("</U></I></B></FONT></TD></TR><TR VALIGN=TOP></TR><TR VALIGN=TOP "
                                               "BGCOLOR=E8E8E8><TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' "
                                               "Garamond '>(Detallado)</FONT></TD></TR></TABLE>")));
    const QList<QStringList> items = filasDe(pagina, QStringLiteral("INSUMOS"));
    ASSERT_EQ(items.size(), 2);
    // A price that is NULL gives an empty cell, not a 0 that would read as a real amount.
    EXPECT_EQ(items[0][3], QString());
    ASSERT_EQ(filasDe(pagina, QStringLiteral("TAREAS")).size(), 1);
    EXPECT_EQ(filasDe(pagina, QStringLiteral("TAREAS"))[0][2], QString());
    // Missing values are a normal case and must not raise the error dialog.
    EXPECT_EQ(dialogos->mensajes.size(), 0);
}

// A key that is not a voucher key reaches no query.
TEST_F(PaginaComprobante, ABadKeyRunsNoQuery) {
    // The apostrophe and the dashes would end a literal and start a comment if they reached the
    // SQL text.
    const QString pagina = generar(clave(QStringLiteral("FC'--"), QStringLiteral("000100000001B")), true);
    EXPECT_EQ(documentador.Consultas(), 0);
    // The title still shows the key as it was given, escaped, because it needs nothing from the
    // database.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<U>FC&#39;-- 000100000001 B</U>")));
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("</body></html>\r\n")));
}

// One dialog per failure, "Generar": go on skips the section, leaving ends
// the page; either way the page gets its closing lines.
TEST_F(PaginaComprobante, AFailingSectionAsksOnceAndThePageStillCloses) {
    const QString id = facturaConTarea();
    // With the table gone the query for the items fails each time the page is generated, for both
    // answers tried below.
    ejecutar(QStringLiteral("DROP TABLE V_MV_CPTEINSUMOS"));
    // 5 is Visual Basic's vbIgnore, the answer that goes on with the next section.
    dialogos->respuestas = {5};
    QString pagina = generar(clave(QStringLiteral("FC"), id), true);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("Rutina: Generar")));
    // Not even the section's title may be left behind by the failed query, while the tasks, which
    // come later, are still written.
    EXPECT_FALSE(pagina.contains(QStringLiteral("<B>INSUMOS</B>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B>TAREAS</B>")));
    EXPECT_TRUE(terminaBien(pagina)) << pagina.right(200).toStdString();

    // Clears the first run's message, so that the count of one below belongs to the second run
    // alone.
    dialogos->mensajes.clear();
    dialogos->respuestas = {3};  // abort
    pagina = generar(clave(QStringLiteral("FC"), id), true);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    // After the abort no later section is written, yet the closing lines checked next must be
    // there.
    EXPECT_FALSE(pagina.contains(QStringLiteral("<B>TAREAS</B>")));
    EXPECT_TRUE(terminaBien(pagina)) << pagina.right(200).toStdString();
}

// The page costs the same queries whatever the size of the voucher.
TEST_F(PaginaComprobante, ThreeAndThreeHundredLinesTakeTheSameQueries) {
    const QString id = facturaConTarea();
    // The demo items go first, so the rows counted below are only those added by the lambda.
    ejecutar(QStringLiteral("DELETE FROM V_MV_CPTEINSUMOS WHERE TC='FC' AND IDCOMPROBANTE='") + id + QLatin1Char('\''));
    auto lineas = [&](int n) {
        // Removes the lines of the earlier call, so lineas(300) leaves 300 rows and not 303.
        ejecutar(QStringLiteral("DELETE FROM V_MV_CPTEINSUMOS WHERE IDARTICULO = 'X'"));
        for (int i = 0; i < n; ++i)
            ejecutar(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, "
                                    "DESCRIPCION, IMPORTE_S_IVA, CANTIDAD) VALUES ('FC', '") +
                     id + QStringLiteral("', 0, 'X', 'linea', 10, 2)"));
    };
    lineas(3);
    QString pagina = generar(clave(QStringLiteral("FC"), id), true);
    // Kept in a variable at once, because generating the next page changes the counter.
    const int tres = documentador.Consultas();
    EXPECT_EQ(filasDe(pagina, QStringLiteral("INSUMOS")).size(), 3);
    lineas(300);
    pagina = generar(clave(QStringLiteral("FC"), id), true);
    EXPECT_EQ(filasDe(pagina, QStringLiteral("INSUMOS")).size(), 300);
    // The counter starts again with each page; a running sum would give 22 here instead of 11.
    EXPECT_EQ(documentador.Consultas(), tres);
    // type, header, salesperson, terms, items, tasks, observations, currency,
    // both applications and the history
    EXPECT_EQ(tres, 11);
}

TEST(HojaEstilo, StyleCssIs31CrLfLinesInWindows1252) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(clsConsCptesVtas::writeStyleCSS(carpeta.path()));
    // The folder is accepted with or without a slash at its end. Both calls write the same file,
    // so the checks below read the second one.
    ASSERT_TRUE(clsConsCptesVtas::writeStyleCSS(carpeta.path() + QLatin1Char('/')));
    QFile f(carpeta.filePath(QStringLiteral("Style.css")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 31);
    // As many bare line feeds as CR LF pairs means that no line ends in a line feed alone.
    EXPECT_EQ(bytes.count('\n'), 31);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_TRUE(bytes.startsWith("/* Documentador HTML style sheet */\r\n"));
    // In Windows-1252 the accented letter is the single byte E1, where UTF-8 would use two. The
    // escape stops by itself because g is not a hexadecimal digit; a letter from a to f there
    // would be taken into it.
    EXPECT_TRUE(bytes.contains("/* Background de p\xE1gina */\r\n"));
    EXPECT_TRUE(bytes.contains("/* Barra de navegaci\xF3n */\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n.TableRow3{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}\r\n"));
    EXPECT_TRUE(bytes.endsWith(".BotonDisabled {background-color:#CCCCFF; color:#000000;}\r\n"));
}

TEST(HojaEstilo, AFullDiskKeepsTheOldSheetWhole) {
    QTemporaryDir carpeta;
    ErrorInfo e;
    // The 200 letters z stand for the sheet already on disk, and the lambda is the write to be
    // tried over it.
    prueba::FallaConDiscoLleno(carpeta.filePath(QStringLiteral("Style.css")), QByteArray(200, 'z'),
                               [&] { return clsConsCptesVtas::writeStyleCSS(carpeta.path(), &e); });
    // The message starts with what could not be done and then gives the cause from the file
    // writing. Only this beginning is compared, so the rest may vary.
    EXPECT_TRUE(e.descripcion.startsWith(QStringLiteral("No se pudo escribir la hoja de estilo. No se pudo grabar el archivo"))) << e.descripcion.toStdString();
}

TEST(HojaEstilo, AFolderThatDoesNotExistIsAnError) {
    ErrorInfo e;
    // The failure must show in both ways, as a false result and in the ErrorInfo. That argument
    // can be left out, as the first sheet test does.
    EXPECT_FALSE(clsConsCptesVtas::writeStyleCSS(QStringLiteral("/no/existe/esta/carpeta"), &e));
    EXPECT_TRUE(e.hayError());
}

}  // namespace
