// The report pages of the voucher page writer, on the demo day with rows of
// their own on a day of their own (05/01/2030).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "ModFormato.h"
#include "NivelesCuenta.h"
#include "TextosSqlServer.h"
#include "VisorPrueba.h"
#include "clsConsCptesVtas.h"
#include "clsCtrlDiff_HTM.h"

namespace {

// Each test writes one page into a temporary folder, reads the file back and compares exact lines
// of markup, so a change in spacing or in CRLF line ends fails here. Tests put in their own rows
// through linea and cliente, and the writer works on the same global connection.
class PaginasReporte : public prueba::DiaDemoVisor {
protected:
    // The server date that a test sets is not held by the fixture, so it would carry over into
    // later tests. Passing an empty source drops it, also when a failed ASSERT ended the test
    // early.
    void TearDown() override {
        EstablecerFechaServidor({});
        prueba::DiaDemoVisor::TearDown();
    }
    // The path stays the same within a test, so a second write replaces the first page and the
    // next read sees only the newest one.
    QString archivo() const { return temp.ruta(QStringLiteral("pagina.htm")); }
    // A ledger line on the test day.
    void linea(const QString& tc, int numero, const QString& cuenta, const char* dh, const QString& importe,
               const QString& vencimiento = QStringLiteral("2030-01-05 00:00:00")) {
        // The number is padded to eight digits because the voucher links are built from it: 11
        // becomes 00000011, and with branch 0001 and letter A the link ends in 000100000011A. The
        // amount goes in without quotes, so it must be written with a decimal point. SECUENCIA is
        // fixed at 1, so tests tell their lines apart by number.
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, FECHA, VENCIMIENTO, Detalle, IdVendedor) VALUES ('%1', '0001', '%2', 'A', 1, "
                                "'%3', '%4', %5, '2030-01-05 00:00:00', '%6', 'prueba', '  7')")
                     .arg(tc, QString::number(numero).rightJustified(8, QLatin1Char('0')), cuenta,
                          QString::fromLatin1(dh), importe, vencimiento));
    }
    void cliente(const QString& codigo, const QString& nombre) {
        // The same code and name go into both the customer table and the account table, so the two
        // always agree for a test customer.
        ejecutar(QStringLiteral("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES ('%1', '%2')").arg(codigo, nombre));
        ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('%1', '%2')").arg(codigo, nombre));
    }
    // Splits at CRLF only. A page that ends in CRLF gives an empty last element, and the line
    // offsets used in the tests count these pieces.
    static QStringList lineas(const QString& pagina) { return pagina.split(QStringLiteral("\r\n")); }
    // The cells of the row whose label line is `rotulo` (total rows).
    static QString despuesDe(const QString& pagina, const QString& linea, int salto) {
        const QStringList l = lineas(pagina);
        // The whole line must match, and the first match wins. A label that is absent gives
        // "(none)", and an offset past the end gives an empty string, so both show up as a failed
        // comparison and not as a crash.
        const int i = l.indexOf(linea);
        return i < 0 ? QStringLiteral("(none)") : l.value(i + salto);
    }
    // The SQL Server test closes and reopens the global connection after this writer was built,
    // and goes on with the same writer.
    clsConsCptesVtas documentador{gConexion()};
};

// Runs without the fixture: the level depends only on the code length and the list of level ends,
// so no database is needed.
TEST(NivelesCuenta, LevelsByCodeLength) {
    // Widths 1,1,1,2,3,4: ends 1,2,3,5,8,12.
    const std::array<qint16, 6> fin{1, 2, 3, 5, 8, 12};
    // proxima is the end of the next level and anterior that of the level before. Length 5 closes
    // the fourth level, so they are 8 and 3. At the edges the values stop moving: length 12 has no
    // further level and keeps 12, and 13 answers 12 both ways. Length 0 shares the first colour,
    // but its next end is 1, not 2.
    struct Caso {
        int largo;
        const char* color;
        int proxima, anterior;
    } casos[] = {{0, "#f9aba9", 1, 0},  {1, "#f9aba9", 2, 0},  {2, "#f0aaa8", 3, 1},   {5, "#f0cac6", 8, 3},
                 {12, "#ffcac3", 12, 8}, {13, "#f0cac0", 12, 12}};
    for (const Caso& c : casos) {
        const NivelCuenta n = NivelDeCuenta(c.largo, fin);
        EXPECT_EQ(n.color, QString::fromLatin1(c.color)) << c.largo;
        EXPECT_EQ(n.proxima, c.proxima) << c.largo;
        EXPECT_EQ(n.anterior, c.anterior) << c.largo;
    }
    // A code shorter than a wide first level answers as the second level.
    EXPECT_EQ(NivelDeCuenta(1, {2, 4, 6, 8, 10, 12}).color, QStringLiteral("#f0aaa8"));
    // No levels configured: every code is beyond the last.
    EXPECT_EQ(NivelDeCuenta(3, {}).color, QStringLiteral("#f0cac0"));
}

TEST_F(PaginasReporte, LevelMembersReadTheConfiguredWidths) {
    // Keys and widths are paired by position, from the widest grouping to the narrowest. Swapping
    // two entries would move the level ends that the expectations below rest on.
    const char* claves[] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                            "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
    const char* anchos[] = {"1", "1", "1", "2", "3", "4"};
    for (int i = 0; i < 6; ++i)
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                     .arg(QString::fromLatin1(claves[i]), QString::fromLatin1(anchos[i])));
    // The configuration is cached, so the copy is emptied and marked as not loaded. Otherwise the
    // level functions could answer from values read before the rows above were inserted.
    gCacheCfg() = CacheConfiguracion{};
    gCacheCfgCargada() = false;
    // The five digits of 11201 fill the first four widths, 1+1+1+2, so the next end is 5+3=8 and
    // the previous one is 3.
    EXPECT_EQ(clsConsCptesVtas::ObtenerColorNivel(QStringLiteral("11201")), QStringLiteral("#f0cac6"));
    EXPECT_EQ(clsConsCptesVtas::ObtenerProximaCuenta(QStringLiteral("11201")), 8);
    EXPECT_EQ(clsConsCptesVtas::ObtenerAnteriorCuenta(QStringLiteral("11201")), 3);
    // The drill-down page writer answers alike, code by code.
    for (const char* cuenta : {"", "1", "11", "112", "11201", "11201001", "112010010001", "1120100100019"}) {
        // The codes have lengths 0, 1, 2, 3, 5, 8, 12 and 13: the empty code, each level end and
        // one digit beyond the last.
        const QString c = QString::fromLatin1(cuenta);
        EXPECT_EQ(clsCtrlDiff_HTM::ObtenerColorNivel(c), clsConsCptesVtas::ObtenerColorNivel(c)) << cuenta;
        EXPECT_EQ(clsCtrlDiff_HTM::ObtenerProximaCuenta(c), clsConsCptesVtas::ObtenerProximaCuenta(c)) << cuenta;
        EXPECT_EQ(clsCtrlDiff_HTM::ObtenerAnteriorCuenta(c), clsConsCptesVtas::ObtenerAnteriorCuenta(c)) << cuenta;
    }
    // Fixed values pin the second writer by itself, since the loop only shows that the two agree.
    EXPECT_EQ(clsCtrlDiff_HTM::ObtenerColorNivel(QStringLiteral("11201")), QStringLiteral("#f0cac6"));
    EXPECT_EQ(clsCtrlDiff_HTM::ObtenerProximaCuenta(QStringLiteral("11201")), 8);
    EXPECT_EQ(clsCtrlDiff_HTM::ObtenerAnteriorCuenta(QStringLiteral("11201")), 3);
}

// Both constructors must leave pClientes false. Tests that need the other side set it themselves
// before writing.
TEST_F(PaginasReporte, ANewWriterIsOnThePurchaseSide) {
    EXPECT_FALSE(clsConsCptesVtas(gConexion()).pClientes);
    EXPECT_FALSE(clsConsCptesVtas().pClientes);
}

TEST_F(PaginasReporte, HeadOfTheReportPages) {
    // Day and month have one digit each and differ, so the expected 05-03-2024 shows both the zero
    // padding and the day-first order.
    const QString cab = clsConsCptesVtas::getCabeceraHTML(QStringLiteral("C.R.M."), false, QDate(2024, 3, 5));
    EXPECT_TRUE(cab.contains(QStringLiteral("<!-- Generado por Documentador HTML - 05-03-2024--><TITLE> C.R.M.</TITLE>")));
    // The head stops right after the opening BODY tag, so the page content can be appended
    // directly to it.
    EXPECT_TRUE(cab.endsWith(QStringLiteral("<LINK REL ='stylesheet' TYPE='text/css' HREF='Style.css' TITLE='Style'></HEAD><BODY>")));
}

TEST_F(PaginasReporte, TotalsByVoucherType) {
    // The angle brackets in the second description check that texts from the database are escaped
    // before they reach the page.
    ejecutar("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION) VALUES ('ZD', 'Solo debe'), ('ZH', 'Solo <haber>')");
    linea("ZD", 1, "1110101", "D", "100.25");
    linea("ZD", 2, "1110101", "D", "50");
    linea("ZH", 3, "1110101", "H", "30.5");
    linea("ZX", 4, "1110101", "D", "999");  // no voucher type row: left out
    linea("ZD", 5, "1110101", "X", "777");  // neither side: counts nowhere
    ASSERT_TRUE(documentador.writeHTML5(archivo(), QStringLiteral("Totales"), {}, QStringLiteral("05/01/2030"),
                                        QStringLiteral("05/01/2030"), {}, {}));
    const QString p = leer(archivo());
    EXPECT_TRUE(p.contains(QStringLiteral("<TR> \r\n<TD CLASS=TableCaption> TC </TD>\r\n<TD CLASS=TableCaption> Comprobante </TD>\r\n"
                                          "<TD CLASS=TableCaption> Debe </TD>")))
        << p.toStdString();
    // ZD adds up two debit lines, 100.25 + 50 = 150.25, shown with a decimal comma. A side without
    // amounts prints as a bare 0.
    EXPECT_TRUE(p.contains(QStringLiteral("<TD CLASS=TableRow>ZD</TD>\r\n<TD CLASS=TableRow>Solo debe</TD>\r\n"
                                          "<TD CLASS=TableRow align=right>150,25</TD>\r\n<TD CLASS=TableRow align=right>0</TD>\r\n"
                                          "<TD CLASS=TableRow align=right>150,25</TD>")))
        << p.toStdString();
    // The last column is debit minus credit: 0 - 30.5 = -30.5. Trailing zeros are not printed.
    EXPECT_TRUE(p.contains(QStringLiteral("<TD CLASS=TableRow>Solo &lt;haber&gt;</TD>\r\n<TD CLASS=TableRow align=right>0</TD>\r\n"
                                          "<TD CLASS=TableRow align=right>30,5</TD>\r\n<TD CLASS=TableRow align=right>-30,5</TD>")));
    EXPECT_FALSE(p.contains(QStringLiteral("ZX")));
    // Counted from the label line, offset 1 is the debit total and offset 3 the balance, 150.25 -
    // 30.5 = 119.75. The 999 and 777 lines would show up here if they were counted.
    EXPECT_EQ(despuesDe(p, QStringLiteral("<TD CLASS=TableRow3>Totales</TD>"), 1),
              QStringLiteral("<TD CLASS=TableRow3 align=right>150,25</TD>"));
    EXPECT_EQ(despuesDe(p, QStringLiteral("<TD CLASS=TableRow3>Totales</TD>"), 3),
              QStringLiteral("<TD CLASS=TableRow3 align=right>119,75</TD>"));
    EXPECT_TRUE(p.endsWith(QStringLiteral("</TR> \r\n</TABLE>\r\n<BR> \r\n")));
}

// The same page as SQL Server receives it: the totals read with TOP 100
// PERCENT, the dates the server's, every text read by a T-SQL parser.
TEST_F(PaginasReporte, OnSqlServerTheTotalsByVoucherTypeAreReadAsTsql) {
    ejecutar("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION) VALUES ('ZD', 'Solo debe')");
    linea("ZD", 1, "1110101", "D", "100.25");
    // The recorder is created before the connection is closed and opened again as SQL Server, so
    // that it is in place when the page runs its queries.
    prueba::RegistrandoSqlServer registrando;
    gConexion().Cerrar();
    ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
    ASSERT_TRUE(documentador.writeHTML5(archivo(), QStringLiteral("Totales"), {}, QStringLiteral("05/01/2030"),
                                        QStringLiteral("05/01/2030"), {}, {}));
    EXPECT_TRUE(leer(archivo()).contains(QStringLiteral("<TD CLASS=TableRow>ZD</TD>\r\n<TD CLASS=TableRow>Solo debe</TD>\r\n"
                                                       "<TD CLASS=TableRow align=right>100,25</TD>")));
    const QStringList todos = registrando.registro.Todos();
    // The date in the query stays in day-first form, unlike the year-first text that this file's
    // own inserts use.
    EXPECT_TRUE(std::any_of(todos.cbegin(), todos.cend(), [](const QString& t) {
        return t.startsWith(QStringLiteral("SELECT TOP 100 PERCENT A.TC")) && t.contains(QStringLiteral("FECHA>='05/01/2030'"));
    })) << todos.join('\n').toStdString();
    // Two separate checks follow: no recorded text may hold a form peculiar to SQLite, and the
    // T-SQL reader must accept them all with code 0 and count exactly one TOP PERCENT query.
    EXPECT_EQ(prueba::FormasDeSqlite(todos), QStringList{}) << prueba::FormasDeSqlite(todos).join('\n').toStdString();
    const prueba::LecturaTsql lectura = prueba::LeerComoTsql(todos);
    EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
    EXPECT_TRUE(lectura.salida.contains(QStringLiteral("SELECT TOP <n> PERCENT / WITH TIES <consulta>: 1"))) << lectura.salida.toStdString();
    // Closed while the recorder still exists, since locals are destroyed only when the test
    // returns.
    gConexion().Cerrar();
}

TEST_F(PaginasReporte, AnInjectedDateSelectsNothing) {
    // Pasted raw between quotes, this text would end the literal and add a condition that is true
    // for each row. The page must instead come out with the no-rows line and without a totals row.
    ASSERT_TRUE(documentador.writeHTML5(archivo(), QStringLiteral("Totales"), {}, QStringLiteral("x' OR '1'='1"), {}, {},
                                        {}));
    const QString p = leer(archivo());
    EXPECT_TRUE(p.contains(QStringLiteral("<TD CLASS=TableRow2> NO REGISTRA </TD>\r\n</TABLE>")));
    EXPECT_FALSE(p.contains(QStringLiteral("Totales</TD>")));
}

TEST_F(PaginasReporte, DebtDetailByCustomer) {
    // Fixes today at 10 January 2030, because the days late are counted from the server date. The
    // time of 9:30 shows that only the date matters: a line due at midnight of the same day still
    // gives 0.
    EstablecerFechaServidor([] { return QDateTime(QDate(2030, 1, 10), QTime(9, 30)); });
    cliente("112010901", "<b>X</b>");
    cliente("112010902", "Otro cliente");
    linea("FC", 11, "112010901", "D", "100", "2030-01-10 00:00:00");  // due today
    linea("FC", 12, "112010901", "D", "20.5", "2030-01-15 00:00:00");  // due in five days
    linea("CB", 13, "112010902", "H", "40", "2030-01-03 00:00:00");  // a week late
    // Both bounds are passed by reference and filled in by the writer. One is empty and the other
    // only blanks, and both must count as not given and receive the default account range.
    QString desde, hasta = QStringLiteral("  ");
    ASSERT_TRUE(documentador.writeHTML6(archivo(), QStringLiteral("Deuda"), {}, QStringLiteral("05/01/2030"),
                                        QStringLiteral("05/01/2030"), desde, hasta, QStringLiteral("CCDET")));
    EXPECT_EQ(desde, QStringLiteral("112010001"));
    EXPECT_EQ(hasta, QStringLiteral("112019999"));
    const QString p = leer(archivo());
    EXPECT_TRUE(p.contains(QStringLiteral("<TD CLASS=TableCaption><B>112010901 &lt;b&gt;X&lt;/b&gt;</B> </TD>"))) << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("<b>X")));
    const QStringList l = lineas(p);
    QStringList atrasos;
    // Each ledger line is found by its voucher link, and its days late stand four lines further
    // down. The value is today minus the due date: 10-10=0, 10-15=-5 and 10-3=7.
    for (int i = 0; i < l.size(); ++i)
        if (l[i].startsWith(QStringLiteral("<TD CLASS=TableRow><B><A HREF=_TCorigen_"))) atrasos << l[i + 4];
    EXPECT_EQ(atrasos, QStringList({"<TD CLASS=TableRow>0</TD>", "<TD CLASS=TableRow>-5</TD>", "<TD CLASS=TableRow>7</TD>"}));
    // Customer totals and the grand total are gathered in page order: 100 + 20.5 = 120.5 for the
    // first customer, -40 for the second because credits subtract, and 120.5 - 40 = 80.5 overall.
    QStringList totales;
    for (int i = 0; i < l.size(); ++i)
        if (l[i] == QStringLiteral("<TD CLASS=TableRow3>TOTAL</TD>") ||
            l[i] == QStringLiteral("<TD CLASS=TableRow3>TOTAL GENERAL</TD>"))
            totales << l[i + 1];
    EXPECT_EQ(totales, QStringList({"<TD CLASS=TableRow3 align=right>120,5</TD>", "<TD CLASS=TableRow3 align=right>-40</TD>",
                                    "<TD CLASS=TableRow3 align=right>80,5</TD>"}));
    EXPECT_TRUE(p.contains(QStringLiteral("<A HREF=_TCorigen_FC_CpteOrigen_000100000011A>")));
}

TEST_F(PaginasReporte, DebtQueriesDoNotGrowWithRows) {
    cliente("112010901", "Uno");
    // Replaces the customer's lines with the wanted number, writes the summary page and returns
    // how many queries that page took. Deleting first keeps the second run from adding to the rows
    // of the first.
    auto consultas = [&](int filas) {
        ejecutar("DELETE FROM MV_ASIENTOS WHERE CUENTA = '112010901'");
        for (int i = 0; i < filas; ++i) linea("FC", 100 + i, "112010901", "D", "1");
        QString d, h;
        documentador.writeHTML6(archivo(), QStringLiteral("Deuda"), {}, {}, {}, d, h, QStringLiteral("CCRES"));
        return documentador.Consultas();
    };
    const int pocas = consultas(3);
    // A query for each row would make 300 lines cost far more than 3. Equal counts show that the
    // cost does not depend on the rows, and the bound below keeps the fixed part at two or fewer.
    EXPECT_EQ(consultas(300), pocas);
    EXPECT_LE(pocas, 2);
    // Confirms that all 300 lines reached the page, since equal query counts would prove nothing
    // if the page were empty.
    EXPECT_EQ(lineas(leer(archivo())).filter(QStringLiteral("_TCorigen_")).size(), 300);
}

TEST_F(PaginasReporte, UnknownDebtKindRunsNoQuery) {
    QString d, h;
    // The kind is compared with its case, so ccdet is not CCDET. The call still succeeds and
    // writes a page that says there are no rows.
    ASSERT_TRUE(documentador.writeHTML6(archivo(), QStringLiteral("Deuda"), {}, {}, {}, d, h, QStringLiteral("ccdet")));
    EXPECT_EQ(documentador.Consultas(), 0);
    EXPECT_TRUE(leer(archivo()).contains(QStringLiteral("<TD CLASS=TableRow2> NO REGISTRA </TD>")));
}

TEST_F(PaginasReporte, StartPagePicture) {
    // The blanks in the folder name force the picture address to be encoded, which the %20 check
    // below relies on.
    const QString carpeta = temp.ruta(QStringLiteral("datos con blanco"));
    ASSERT_TRUE(QDir().mkpath(carpeta + QStringLiteral("/imagenes")));
    // The variable belongs to the whole process, so its value is kept to be put back at the end.
    const QByteArray antes = qgetenv("CIERRECAJA_HOME");
    qputenv("CIERRECAJA_HOME", carpeta.toLocal8Bit());
    ASSERT_TRUE(documentador.writeHTMLInicio(archivo(), QStringLiteral("GV")));
    // The picture file does not exist yet, so the table must be followed directly by the end of
    // the body, with no image tag.
    EXPECT_TRUE(leer(archivo()).contains(QStringLiteral("</table>\r\n</BODY>\r\n</HTML>\r\n")));
    QFile foto(carpeta + QStringLiteral("/imagenes/CRM.JPG"));
    // An empty file is enough here: the page only links to the picture by its address.
    ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
    foto.close();
    ASSERT_TRUE(documentador.writeHTMLInicio(archivo(), QStringLiteral("GV")));
    const QString p = leer(archivo());
    const QString url = QUrl::fromLocalFile(foto.fileName()).toString(QUrl::FullyEncoded);
    EXPECT_TRUE(url.contains(QStringLiteral("%20")));
    EXPECT_TRUE(p.contains(QStringLiteral("</table>\r\n<P><img border='0' src='") + url + QStringLiteral("' align='right'></p>\r\n</BODY>")))
        << p.toStdString();
    // Other codes want the sales-control picture, which is not there.
    ASSERT_TRUE(documentador.writeHTMLInicio(archivo(), QStringLiteral("gv")));
    EXPECT_TRUE(leer(archivo()).contains(QStringLiteral("</table>\r\n</BODY>")));
    qputenv("CIERRECAJA_HOME", antes);
}


TEST_F(PaginasReporte, AgendaWithItsDescriptionsInOneQuery) {
    ejecutar("INSERT INTO V_TA_TAREAS (IDTAREA, DESCRIPCION) VALUES ('LL', 'Llamar <ya>')");
    ejecutar("INSERT INTO V_TA_STATUS (CODIGOESTADO, DESCRIPCION) VALUES ('PX', 'Pendiente')");
    cliente("112010901", "Cliente & Cia");
    // The third row belongs to another user, so the filter below must leave two of the three.
    for (int i = 0; i < 3; ++i)
        ejecutar(QStringLiteral("INSERT INTO mv_agendanovedades (FechaHora, Para, Cuenta, IDTAREA, Detalle, Usuario, Numero, "
                                "CODIGOESTADO) VALUES ('2030-01-05 14:03:09', 'ANA', '112010901', 'LL', 'Detalle %1', '%2', "
                                "'7', 'PX')")
                     .arg(i)
                     .arg(i == 2 ? "OTRO" : "PRUEBA1"));
    // The writer takes a ready-made WHERE clause. It starts with a blank so that it can follow
    // other query text, and the value is quoted by FormatoSQL.
    const QString donde = QStringLiteral(" WHERE Usuario = ") + gConexion().FormatoSQL(QStringLiteral("PRUEBA1"));
    ASSERT_TRUE(documentador.writeHTML2(archivo(), QStringLiteral("Agenda"), {}, donde));
    // The customer, task and status names come from three other tables, yet must arrive with the
    // agenda rows in a single query.
    EXPECT_EQ(documentador.Consultas(), 1);
    const QString p = leer(archivo());
    EXPECT_TRUE(p.contains(QStringLiteral("<TD CLASS=TableRow2><B><A HREF=INSERTAR>  INSERTAR</TD></B>\r\n<TR> \r\n")));
    // On this page a whole row is one line, so filtering by date and time gives one entry for each
    // agenda row.
    const QStringList filas = lineas(p).filter(QStringLiteral("05/01/2030 14:03:09"));
    ASSERT_EQ(filas.size(), 2);
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral(
        "<TD CLASS=TableRow>05/01/2030 14:03:09</TD><TD CLASS=TableRow>ANA</TD><TD CLASS=TableRow>Cliente &amp; Cia</TD>"
        "<TD CLASS=TableRow> Llamar &lt;ya&gt;</TD><TD CLASS=TableRow> Detalle 0</TD><TD CLASS=TableRow> PRUEBA1</TD>"
        "<TD CLASS=TableRow> 7</TD><TD CLASS=TableRow> PX Pendiente</TD><TD CLASS=TableRow> ")))
        << filas[0].toStdString();
    EXPECT_TRUE(p.endsWith(QStringLiteral("</TR>\r\n</TABLE>\r\n")));
}

TEST_F(PaginasReporte, ChequesBothWaysWithTheirVoucherLinks) {
    ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('1110999', 'Cheques de prueba', 'CH')");
    ejecutar("INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('B99', 'Banco <Prueba>')");
    linea("CB", 21, "1110999", "D", "500");
    linea("OP", 22, "1110999", "H", "300");
    // linea does not fill the bank columns, so they are set afterwards for both lines at once.
    ejecutar("UPDATE MV_ASIENTOS SET IdBanco = 'B99', NroComprobanteBancario = '0042' WHERE CUENTA = '1110999'");
    const QString donde = QStringLiteral(" WHERE FECHA = ") + gConexion().LiteralFecha(QStringLiteral("05/01/2030"));
    // The flag picks the side of the ledger: true lists the debit line, CB 21, and false the
    // credit line, OP 22. Both lines share account, bank and date, so only the side can tell them
    // apart.
    documentador.pClientes = true;
    ASSERT_TRUE(documentador.writeHTML3(archivo(), QStringLiteral("Cheques"), {}, donde));
    QString p = leer(archivo());
    QStringList filas = lineas(p).filter(QStringLiteral("_TCorigen_"));
    ASSERT_EQ(filas.size(), 1) << p.toStdString();
    EXPECT_TRUE(filas[0].contains(QStringLiteral("<TD CLASS=TableRow>Banco &lt;Prueba&gt;</TD><TD CLASS=TableRow>0042</TD>")));
    EXPECT_TRUE(filas[0].contains(QStringLiteral("<A HREF=_TCorigen_CB_CpteOrigen_000100000021A>CB")));
    documentador.pClientes = false;
    ASSERT_TRUE(documentador.writeHTML3(archivo(), QStringLiteral("Cheques"), {}, donde));
    filas = lineas(leer(archivo())).filter(QStringLiteral("_TCorigen_"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].contains(QStringLiteral("<A HREF=_TCorigen_OP_CpteOrigen_000100000022A>000100000022A")));
    // Two pages have been written by now and the count is still 1, so it covers the latest page
    // only.
    EXPECT_EQ(documentador.Consultas(), 1);
}

TEST_F(PaginasReporte, ConsumptionRankingOfTheDemoDay) {
    documentador.pClientes = true;
    ASSERT_TRUE(documentador.writeHTML4(archivo(), QStringLiteral("Ranking"), {}, QStringLiteral("12/12/2026"),
                                        QStringLiteral("12/12/2026"), {}, {}));
    const QString p = leer(archivo());
    const QStringList filas = lineas(p).filter(QStringLiteral("<A HREF=_Articulo_"));
    // The expected count is worked out from the data, not fixed: one row for each distinct pair of
    // article and account on that day, leaving out articles missing from the article table.
    const int esperadas =
        valor(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT r.IdArticulo, r.CUENTA FROM VT_RankingConsumo_Cliente r "
                             "JOIN V_MA_ARTICULOS a ON a.IDARTICULO = r.IdArticulo WHERE r.FECHA = '2026-12-12 00:00:00')"))
            .toInt();
    // Without this check, an empty demo day would let the comparison below pass as 0 equal to 0.
    EXPECT_GT(esperadas, 0);
    EXPECT_EQ(filas.size(), esperadas);
    EXPECT_EQ(documentador.Consultas(), 1);
}


TEST_F(PaginasReporte, TheDemoDayHasItsAgenda) {
    // With no WHERE text the whole agenda is listed, so the demo day's rows are picked out by
    // their date. The order matters too, as the second row is the one examined.
    ASSERT_TRUE(documentador.writeHTML2(archivo(), QStringLiteral("Agenda"), {}, {}));
    const QStringList filas = lineas(leer(archivo())).filter(QStringLiteral("<TD CLASS=TableRow>12/12/2026 "));
    ASSERT_EQ(filas.size(), 3);
    EXPECT_TRUE(filas[1].contains(QStringLiteral("<TD CLASS=TableRow> GESTION DE COBRO</TD>")));
    EXPECT_TRUE(filas[1].contains(QStringLiteral("<TD CLASS=TableRow> P PENDIENTE</TD>")));
}

}  // namespace
