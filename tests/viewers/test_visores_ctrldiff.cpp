// The drill-down viewers: their style sheet, their link router, the stock
// voucher's page, and the windows offscreen in the real browser.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QSqlQuery>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "DiscoLleno.h"

#include "DatosDemoDrillDown.h"
#include "EstadoEjecucion.h"
#include "FrmControlDiferenciasCBTECTABLE.h"
#include "FrmControlDiferenciasTCSTOCK.h"
#include "PaginaInforme.h"
#include "ProgramaSuitePrueba.h"
#include "Twips.h"
#include "NavegadorPrueba.h"
#include "VisorPrueba.h"
#include "clsCtrlDiff_HTM.h"

namespace {

using EnlacesInforme::ClaveComprobante;
using RutasCtrlDiff::Ventana;
using VisoresComprobante::TipoVisor;

// A file that cannot be opened reads as empty bytes, just like an empty one, so callers see a
// missing file as a failed comparison with content they know is there.
QByteArray bytesDe(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// DATOS_VISORES must be a string literal defined by the build, because it is joined to "/" at
// compile time. The name is relative to that folder.
QByteArray datos(const char* archivo) { return bytesDe(QStringLiteral(DATOS_VISORES "/") + QString::fromLatin1(archivo)); }

// ---- the style sheet -------------------------------------------------------------

TEST(HojaCtrlDiff, IsWrittenByteForByteWithOrWithoutTheTrailingSeparator) {
    const QByteArray esperada = datos("Style_CtrlDIFF.css");
    // These two checks guard the reference itself: 29 CRLF line ends and a Latin-1 a-acute, the
    // single byte E1. A copy with converted line ends or saved again as UTF-8 stops the test here,
    // before the writer can be blamed. The escape ends at the g because g is no hex digit.
    ASSERT_EQ(esperada.count("\r\n"), 29);
    ASSERT_TRUE(esperada.contains("p\xE1gina"));
    QTemporaryDir carpeta;
    for (const QString& dir : {carpeta.path(), carpeta.path() + QLatin1Char('/')}) {
        // Without this removal the second pass could succeed on the sheet the first pass left
        // behind.
        QFile::remove(carpeta.filePath(QStringLiteral("Style_CtrlDIFF.css")));
        ASSERT_TRUE(clsCtrlDiff_HTM::writeStyleCSS(dir));
        EXPECT_EQ(bytesDe(carpeta.filePath(QStringLiteral("Style_CtrlDIFF.css"))), esperada);
    }
    ErrorInfo error;
    // The parent folder is missing, so the writer has to report failure through its result and the
    // error number; it may not create the path.
    EXPECT_FALSE(clsCtrlDiff_HTM::writeStyleCSS(carpeta.filePath(QStringLiteral("no/existe")), &error));
    EXPECT_EQ(error.numero, 75);
}

TEST(HojaCtrlDiff, AFullDiskKeepsTheOldSheetWhole) {
    QTemporaryDir carpeta;
    ErrorInfo error;
    // The action captures error by reference, so its number and text can still be examined once
    // the helper has run the write against a 200-byte old sheet.
    prueba::FallaConDiscoLleno(carpeta.filePath(QStringLiteral("Style_CtrlDIFF.css")), QByteArray(200, 'z'),
                               [&] { return clsCtrlDiff_HTM::writeStyleCSS(carpeta.path(), &error); });
    EXPECT_EQ(error.numero, 75);
    // Only the start of the text is fixed: the sheet's own sentence followed by the file writer's.
    // Whatever detail comes after it may vary.
    EXPECT_TRUE(error.descripcion.startsWith(QStringLiteral("No se pudo escribir la hoja de estilo. No se pudo grabar el archivo")))
        << error.descripcion.toStdString();
}

TEST(HojaCtrlDiff, TheHeadLinksTheSheetAndEndsWithBodyUnlessFramed) {
    // A fixed date keeps the head the same on every run. 4 March 2026 must come out day first, as
    // 04-03-2026, and the empty title becomes a single blank between its tags.
    const QString cab = clsCtrlDiff_HTM::getCabeceraHTML(QString(), false, QDate(2026, 3, 4));
    EXPECT_TRUE(cab.contains(QStringLiteral("<!-- Generado por Control de Diferencias - 04-03-2026-->")));
    EXPECT_TRUE(cab.contains(QStringLiteral("<TITLE> </TITLE>")));
    EXPECT_TRUE(cab.contains(QStringLiteral("HREF='Style_CtrlDIFF.css'")));
    EXPECT_TRUE(cab.endsWith(QStringLiteral("</HEAD><BODY>")));
    // With the second argument true the head stops before BODY, which leaves the caller to write
    // whatever follows the head.
    EXPECT_TRUE(clsCtrlDiff_HTM::getCabeceraHTML(QStringLiteral("x"), true).endsWith(QStringLiteral("</HEAD>")));
}

// ---- the link router --------------------------------------------------------------

struct CasoRuta {
    // The window the link is clicked in is part of the case, since the same address can give a
    // different result from another window.
    Ventana ventana;
    const char* direccion;
    std::optional<TipoVisor> visor;  // nothing: the link opens no viewer
    // This and the two fields below are compared only when visor holds a value, so rows that open
    // nothing leave them at their defaults.
    bool esVenta = true;
    const char* cuenta = "";
    const char* tc = "";
};

TEST(RutasCtrlDiff, EachLinkOpensItsViewerModelessOrNothing) {
    // The type is matched in either case but handed on as written: "fc" stays "fc" while opening
    // the sales viewer. FCC opens that same viewer with esVenta false. The FC link with
    // CUENTA_1120101 keeps its account from Ventana::Comprobante and loses it from
    // Ventana::Recibo. In the last rows a quote, an empty type or an incomplete key is enough for
    // the whole link to open nothing.
    const QList<CasoRuta> casos = {
        {Ventana::Stock, "file:///tmp/v/_TC_fc_SUCURSAL_0001_NUMERO_00000001_LETRA_A", TipoVisor::VentaCompra, true, "", "fc"},
        {Ventana::Asiento, "_tc_FCC_sucursal_0001_numero_00000457_letra_A", TipoVisor::VentaCompra, false, "", "FCC"},
        {Ventana::Comprobante, "_TC_PG_SUCURSAL_0001_NUMERO_00000001_LETRA_A", TipoVisor::ReciboPago, true, "", "PG"},
        {Ventana::Recibo, "_TC_OPG_SUCURSAL_0001_NUMERO_00000001_LETRA_A", TipoVisor::ReciboPago, true, "", "OPG"},
        {Ventana::Comprobante, "_TC_IR_SUCURSAL_0001_NUMERO_00000101_LETRA_R", TipoVisor::Stock, true, "", "IR"},
        {Ventana::Recibo, "_TC_IR_SUCURSAL_0001_NUMERO_00000101_LETRA_R", TipoVisor::Stock, true, "", "IR"},
        // Only the sale/purchase viewer's links carry their account on.
        {Ventana::Comprobante, "_TC_CB_SUCURSAL_0001_NUMERO_00000007_LETRA_X_CUENTA_1120101", TipoVisor::ReciboPago, true,
         "", "CB"},
        {Ventana::Comprobante, "_TC_FC_SUCURSAL_0001_NUMERO_00000007_LETRA_A_CUENTA_1120101", TipoVisor::VentaCompra, true,
         "1120101", "FC"},
        {Ventana::Recibo, "_TC_FC_SUCURSAL_0001_NUMERO_00000007_LETRA_A_CUENTA_1120101", TipoVisor::VentaCompra, true, "",
         "FC"},
        {Ventana::Comprobante, "_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000007_LETRA_A_CABCUENTA_1120101",
         TipoVisor::Asiento, true, "1120101", "FC"},
        {Ventana::Stock, "_VER_ASIENTOTC_IR_SUCURSAL_0001_NUMERO_00000101_LETRA_R", TipoVisor::Asiento, true, "", "IR"},
        {Ventana::Recibo, "_TC_NCPE_SUCURSAL_0001_NUMERO_00000001_LETRA_X", TipoVisor::Asiento, true, "", "NCPE"},
        // Work orders open from the voucher detail window only.
        {Ventana::Comprobante, "_TC_OT_SUCURSAL_0001_NUMERO_00000003_LETRA_X", std::nullopt},
        {Ventana::Stock, "_TC_ZZ_SUCURSAL_0001_NUMERO_00000001_LETRA_A", std::nullopt},
        {Ventana::Stock, "_TC__SUCURSAL_0001_NUMERO_00000001_LETRA_A", std::nullopt},
        {Ventana::Stock, "_TC_FC'%20OR%201=1--_SUCURSAL_0001_NUMERO_00000001_LETRA_A", std::nullopt},
        {Ventana::Comprobante, "_TC_FC_SUCURSAL_0001_NUMERO_00000001_LETRA_A_CUENTA_1'; DROP TABLE X--", std::nullopt},
        {Ventana::Stock, "_TC_FC  ", std::nullopt},
        {Ventana::Stock, "_TCorigen_FC_CpteOrigen_000100000001A", std::nullopt},
        {Ventana::Stock, "file:///tmp/v/FrmControlDiferenciasTCSTOCK.htm", std::nullopt},
        {Ventana::Asiento, "about:blank", std::nullopt},
    };
    for (const CasoRuta& c : casos) {
        const auto d = RutasCtrlDiff::Rutear(c.ventana, QString::fromLatin1(c.direccion));
        // No address in the table is an article link, so the article stays empty for the refused
        // rows as well as for the opened ones.
        EXPECT_TRUE(d.articulo.isEmpty()) << c.direccion;
        // This has to be an ASSERT: the lines below dereference the opening, which would be
        // undefined if the router had returned none.
        ASSERT_EQ(d.apertura.has_value(), c.visor.has_value()) << c.direccion;
        if (!c.visor) continue;
        // The viewers are compared as integers so that a failure prints readable numbers.
        EXPECT_EQ(int(d.apertura->visor), int(*c.visor)) << c.direccion;
        EXPECT_EQ(d.apertura->esVenta, c.esVenta) << c.direccion;
        EXPECT_FALSE(d.apertura->modal) << c.direccion;
        EXPECT_EQ(d.apertura->clave.cuenta, QString::fromLatin1(c.cuenta)) << c.direccion;
        EXPECT_EQ(d.apertura->clave.tc, QString::fromLatin1(c.tc)) << c.direccion;
    }
}

TEST(RutasCtrlDiff, AnArticleLinkNamesAPlainCodeOnly) {
    EXPECT_EQ(RutasCtrlDiff::Rutear(Ventana::Recibo, QStringLiteral("file:///tmp/v/ARTICULO_A001")).articulo,
              QStringLiteral("A001"));
    // The line-end cases matter because a pattern closed with $ also matches just before a final
    // line feed: "A001\n" would pass such a check and carry the break into the code. The %0A case
    // is the same character still encoded.
    for (const char* malo : {"file:///tmp/v/ARTICULO_A001;rm -rf ~", "ARTICULO_", "ARTICULO_$(reboot)",
                             "file:///tmp/v/ARTICULO_A001%0A", "ARTICULO_A001\n", "ARTICULO_A001\r\n"}) {
        const auto d = RutasCtrlDiff::Rutear(Ventana::Asiento, QString::fromLatin1(malo));
        EXPECT_TRUE(d.articulo.isEmpty()) << malo;
        EXPECT_FALSE(d.apertura) << malo;
    }
}

// ---- the stock voucher's page ---------------------------------------------------------

class PaginaStock : public prueba::DiaDemoVisor {
protected:
    // The constant is a whole id, 000100000101R, which the key holds in parts: branch 0001, number
    // 00000101 and letter R.
    ClaveComprobante recepcion() const { return clave(QStringLiteral("IR"), QString::fromLatin1(DatosDemoDrillDown::kRecepcion)); }
    // Each call writes the same file in the test's temporary folder, so a page must be kept as the
    // returned text before the next one is made. Reading it as Latin-1 maps every byte to one
    // character, so comparing texts amounts to comparing bytes. The check is an EXPECT because
    // ASSERT returns void and does not compile in a function that returns a value.
    QString generar(const ClaveComprobante& c, bool esVenta = true) {
        const QString archivo = temp.ruta(QStringLiteral("FrmControlDiferenciasTCSTOCK.htm"));
        EXPECT_TRUE(paginas.PaginaStock(archivo, c, esVenta));
        return QString::fromLatin1(bytesDe(archivo));
    }
    // This is built together with the fixture object, so gConexion() is called before SetUp runs.
    // Each test gets its own object, and with it its own query count.
    PaginasCtrlDiff paginas{gConexion()};
};

TEST_F(PaginaStock, TheDemoReceptionEqualsItsHandCheckedPage) {
    const QString pagina = generar(recepcion());
    EXPECT_EQ(pagina, QString::fromLatin1(datos("pagina_stock_recepcion.htm")));
    // The comparison above would still pass if the reference were replaced by a wrong page that
    // the generator also produces. These checks name the content that has to be there in any case.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B>FECHA: </B>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("   2 - DEPOSITO</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B>INSUMOS</B>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableRowDetalle>ALTA</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableRowDetalle>ER</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Unidad de negocio:  ")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("[VER ASIENTO]")));
}

TEST_F(PaginaStock, AMissingVoucherGivesTheFrameOnly) {
    // A voucher that does not exist is no failure: generar still expects true, and the title and
    // the entry link are made from the key alone.
    const QStringList lineas = generar(clave(QStringLiteral("IR"), QStringLiteral("000900000999R"))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 7);  // head, banner, title, closing, entry link, end, and the last line end
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("<HTML><HEAD>")));
    EXPECT_TRUE(lineas[2].contains(QStringLiteral("INFORME DE RECEPCION - 000900000999 R")));
    EXPECT_EQ(lineas[3], QStringLiteral("</TABLE>"));
    EXPECT_EQ(lineas[4], QStringLiteral("<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_IR_SUCURSAL_0009_NUMERO_00000999_LETRA_R> "
                                        "[VER ASIENTO] <HR NOSHADE>"));
    EXPECT_EQ(lineas[5], QStringLiteral("</body></html>"));
}

TEST_F(PaginaStock, AKeyCarryingSqlReachesNoQuery) {
    // The key is given field by field so that the quote lands inside the number exactly as
    // written.
    const QString pagina = generar({QStringLiteral("IR"), QStringLiteral("0001"), QStringLiteral("00000101' OR '1'='1"),
                                    QStringLiteral("R"), {}});
    // Zero queries means the key is refused before the database is reached; escaping the quote and
    // then finding nothing would not satisfy this.
    EXPECT_EQ(paginas.Consultas(), 0);
    EXPECT_FALSE(pagina.contains(QStringLiteral("INSUMOS")));
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("</body></html>\r\n")));
}

// The first line by sequence gives the date, the warehouse and the cancelled
// banner; 3 and 300 lines cost the same queries.
TEST_F(PaginaStock, TheLowestSequenceLeadsAndTheQueriesDoNotGrowWithTheLines) {
    auto cargar = [&](const QString& id, int lineas) {
        for (int i = lineas; i >= 1; --i)
            ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, FECHA, SECUENCIA, IDARTICULO, "
                                    "DESCRIPCION, IDUNIDAD, CANTIDAD, PRECIOVENTA, IDDEPOSITO, ANULADO) VALUES ('IR  ', '") +
                     id + QStringLiteral("', '2026-12-0%1 00:00:00', %2, ' A%2 ', ' ART <%2> ', 'UN', 1.5, 10.25, '%3', %4)")
                              .arg(i == 1 ? 3 : 5)
                              .arg(i)
                              .arg(i == 1 ? QStringLiteral("   1") : QStringLiteral("   2"))
                              .arg(i == 1 ? 1 : 0));
    };
    cargar(QStringLiteral("000700000003R"), 3);
    cargar(QStringLiteral("000700000300R"), 300);
    const QString tres = generar(clave(QStringLiteral("IR"), QStringLiteral("000700000003R")));
    // The count is taken before the second page is made. The equality below can hold only if the
    // counter starts again with each page, so it compares 3 lines with 300 and does not add them
    // up.
    const int consultas = paginas.Consultas();
    const QString trescientas = generar(clave(QStringLiteral("IR"), QStringLiteral("000700000300R")));
    EXPECT_EQ(paginas.Consultas(), consultas);
    // One article cell per line, A1 to A300, shows that the equal query count was not reached by
    // cutting the list short.
    EXPECT_EQ(trescientas.count(QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>A")), 300);
    EXPECT_TRUE(tres.contains(QStringLiteral("NOWRAP>03/12/2026</TD>")));
    EXPECT_TRUE(tres.contains(QStringLiteral("NOWRAP>   1 - SALON</TD>")));
    EXPECT_TRUE(tres.contains(QStringLiteral("**** ESTE COMPROBANTE SE ENCUENTRA ANULADO ****")));
    EXPECT_TRUE(tres.indexOf(QStringLiteral(">A1</TD>")) < tres.indexOf(QStringLiteral(">A2</TD>")));
    // The stored ' ART <1> ' loses its leading blank and has its brackets escaped, so the browser
    // shows them as text, and the quantity 1.5 is written with a decimal comma.
    EXPECT_TRUE(tres.contains(QStringLiteral("<font color=BLACK>ART &lt;1&gt; </TD><TD CLASS=TableROWDetalle>UN</TD>"
                                             "<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>1,5</TD>")));
}

// A voucher applied by a reception with its type stored "FC  " gets a link
// the router opens.
TEST_F(PaginaStock, AnApplicationStoredWithBlanksGivesAWorkingLink) {
    ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, "
                            "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('IR  ', "
                            "'0001', '00000101', 'R   ', '000100000101R', 'FCC ', '0001', '00000457', 'A   ', "
                            "'000100000457A', 100)"));
    const QString pagina = generar(recepcion());
    ASSERT_TRUE(pagina.contains(QStringLiteral("COMPROBANTES APLICADOS POR IR 000100000101 R")));
    // The address has to drop the blanks of "FCC " and "A   ", while the visible text after it
    // keeps those of the type.
    const QString enlace = QStringLiteral("_TC_FCC_SUCURSAL_0001_NUMERO_00000457_LETRA_A");
    EXPECT_TRUE(pagina.contains(QStringLiteral("<A HREF=") + enlace + QStringLiteral(">FCC ")));
    // The link goes back through the router with a file path in front, the form a relative link
    // takes once the browser has resolved it against the page.
    const auto d = RutasCtrlDiff::Rutear(Ventana::Stock, QStringLiteral("file:///tmp/") + enlace);
    ASSERT_TRUE(d.apertura);
    EXPECT_EQ(int(d.apertura->visor), int(TipoVisor::VentaCompra));
    EXPECT_FALSE(d.apertura->esVenta);
}

// ---- the windows, offscreen --------------------------------------------------------------

class VentanasCtrlDiff : public PaginaStock {
protected:
    void SetUp() override {
        PaginaStock::SetUp();
        // Registration comes after the base set-up and is undone in TearDown, so the viewers are
        // registered only while one of these tests runs.
        VisorCtrlDiff::Registrar();
    }
    void TearDown() override {
        // The viewers are unregistered first, then the windows are deleted, and the base fixture
        // goes last, so no window outlives what that fixture set up.
        for (auto t : {TipoVisor::Stock, TipoVisor::VentaCompra, TipoVisor::ReciboPago, TipoVisor::Asiento})
            VisoresComprobante::RegistrarVisor(t, nullptr);
        // Deleting one viewer may destroy another. The QPointer of a window already gone is null,
        // and deleting null does nothing, so no window is deleted twice.
        QList<QPointer<VisorCtrlDiff>> abiertos;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<VisorCtrlDiff*>(w)) abiertos << v;
        for (const auto& v : abiertos) delete v.data();
        PaginaStock::TearDown();
    }
    // Clicks a link made on the shown page.
    static void pulsar(VisorCtrlDiff* v, const QString& destino) {
        // The script is only queued here and the click happens later, so callers must wait for its
        // effect. The target is placed inside a single-quoted string and may hold no plain quote,
        // which is why a test that needs one writes %27. A relative target resolves against the
        // shown page.
        v->wbExplorer->page()->runJavaScript(
            QStringLiteral("var a = document.createElement('a'); a.href = '%1'; document.body.appendChild(a); a.click();")
                .arg(destino),
            QWebEngineScript::ApplicationWorld);
    }
    FrmControlDiferenciasTCSTOCK* abrirRecepcion() {
        auto* v = new FrmControlDiferenciasTCSTOCK();
        v->Mostrar(recepcion(), true);
        v->MostrarVentana(false);
        // The page loads asynchronously. Waiting for a word from its body means that a link
        // clicked afterwards is added to the reception's page and not to a blank one.
        esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("INSUMOS")); });
        return v;
    }
};

TEST_F(VentanasCtrlDiff, TheStockViewerWritesItsOwnFolderAndLeavesTheReportSheetAlone) {
    ErrorInfo error;
    QString hojaInforme;
    // The report's sheet is written into the shared temporary folder before the viewer opens, so a
    // viewer that wrote to that folder's sheet would change the bytes compared below.
    ASSERT_TRUE(PaginaInforme::writeStyleCSS(temp.carpeta(), &hojaInforme, &error));
    const QByteArray delInforme = bytesDe(hojaInforme);
    // A QPointer turns null when the window is destroyed, which is how the end of the test sees
    // the window go.
    QPointer<FrmControlDiferenciasTCSTOCK> v = abrirRecepcion();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Detalle del Comprobante IR 000100000101R"));
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->isModal());
    // The path is copied now because the window can no longer be asked for it after it has closed.
    const QString carpeta = v->CarpetaHTML();
    EXPECT_TRUE(carpeta.startsWith(temp.carpeta()));
    EXPECT_NE(QDir(carpeta), QDir(temp.carpeta()));
    EXPECT_EQ(v->ArchivoHTML(), carpeta + QStringLiteral("FrmControlDiferenciasTCSTOCK.htm"));
    EXPECT_EQ(bytesDe(carpeta + QStringLiteral("Style_CtrlDIFF.css")), datos("Style_CtrlDIFF.css"));
    EXPECT_EQ(bytesDe(hojaInforme), delInforme);
    EXPECT_TRUE(htmlDe(v->wbExplorer).contains(QStringLiteral("INFORME DE RECEPCION - 000100000101 R")));

    // MAIL and CONSULTAR have no action: shown greyed out, and doing nothing;
    // Ctrl+Break releases the window and its folder (Esc closes it too:
    // VentanaDetalle.AViewerOpenedFromAViewersLinkTakesEscAndClosesAlone).
    for (const char* clave : {"MAIL", "CONSULTAR"}) {
        auto* boton = v->Toolbar1->findChild<QAction*>(QString::fromLatin1(clave));
        ASSERT_NE(boton, nullptr) << clave;
        EXPECT_FALSE(boton->isEnabled()) << clave;
    }
    EXPECT_TRUE(v->Toolbar1->findChild<QAction*>(QStringLiteral("IMPRIMIR"))->isEnabled());
    v->PulsarBoton(QStringLiteral("MAIL"));
    // The name is given in lower case this time; like MAIL, it must neither raise a message nor
    // close the window.
    v->PulsarBoton(QStringLiteral("consultar"));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    EXPECT_TRUE(v->isVisible());
    QKeyEvent corte(QEvent::KeyPress, Qt::Key_Cancel, Qt::ControlModifier);
    QApplication::sendEvent(v, &corte);
    // The window need not be destroyed by the time sendEvent returns, so the test waits for the
    // pointer to turn null before it looks for the folder.
    EXPECT_TRUE(esperarHasta([&] { return v.isNull(); }));
    EXPECT_FALSE(QDir(carpeta).exists());
}

// An article link clicked on a viewer's page starts the article master with
// the code as the link names it, never brought to its column's width with
// blanks, and the desk's box stored "   1" as "1".
TEST_F(VentanasCtrlDiff, AnArticleLinkStartsTheArticleMasterWithTheCodeWhole) {
    prueba::SuitePrueba suite;
    suite.Sustituir(QStringLiteral("fimbra"));
    // The box is set before the viewer opens and any link is followed, so it is in place when the
    // program's arguments are put together.
    Estado().gCaja = QStringLiteral("   1");
    FrmControlDiferenciasTCSTOCK* v = abrirRecepcion();
    // The first code would show lost leading zeros, as 123, if it were ever treated as a number;
    // the second holds a letter.
    for (const QString codigo : {QStringLiteral("00123"), QStringLiteral("A001")}) {
        SCOPED_TRACE(codigo.toStdString());
        pulsar(v, QStringLiteral("ARTICULO_") + codigo);
        ASSERT_TRUE(esperarHasta([&] { return suite.Listo(QStringLiteral("fimbra")); }));
        const auto argumento = suite.Argumento(QStringLiteral("fimbra"));
        ASSERT_TRUE(argumento.has_value());
        // The whole argument is compared, so a blank added between the code and the parameters
        // that follow it would fail. Those parameters come from the program's own function, hence
        // the separate check of the box below.
        EXPECT_EQ(*argumento, QStringLiteral("@idarticulo=") + codigo + ParametrosProgramaSuite(QString()));
        EXPECT_EQ(prueba::ValorDe(*argumento, QStringLiteral("@Caja")), QStringLiteral("1"));
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
}

TEST_F(VentanasCtrlDiff, ALinkOfTheShownPageOpensAModelessSalesViewer) {
    FrmControlDiferenciasTCSTOCK* v = abrirRecepcion();
    VisoresComprobante::AbridorRegistro registro;
    // From here on the links are recorded and open no window. The recorder is a local object, so
    // the opener must be reset before the test can return.
    VisoresComprobante::EstablecerAbridor(&registro);
    pulsar(v, QStringLiteral("_TC_fc_SUCURSAL_0001_NUMERO_00000001_LETRA_A"));
    pulsar(v, QStringLiteral("_TC_PG_SUCURSAL_0001_NUMERO_00000002_LETRA_X"));
    pulsar(v, QStringLiteral("_TC_FC%27%20OR%201=1_SUCURSAL_0001_NUMERO_00000001_LETRA_A"));
    pulsar(v, QStringLiteral("_TC_IR_SUCURSAL_0001_NUMERO_00000102_LETRA_R"));
    const bool llegaron = esperarHasta([&] { return registro.aperturas.size() >= 3; });
    // The condition is never true, so this waits out its full limit and gives a fourth opening
    // time to arrive. Four links are clicked, and the one with the encoded quote must add nothing.
    esperarHasta([] { return false; }, 300);
    // The reset stands before the ASSERTs because a failing ASSERT leaves the function at once and
    // would keep a pointer to the destroyed recorder.
    VisoresComprobante::EstablecerAbridor(nullptr);
    ASSERT_TRUE(llegaron);
    ASSERT_EQ(registro.aperturas.size(), 3);
    EXPECT_EQ(int(registro.aperturas[0].visor), int(TipoVisor::VentaCompra));
    EXPECT_TRUE(registro.aperturas[0].esVenta);
    EXPECT_FALSE(registro.aperturas[0].modal);
    EXPECT_EQ(int(registro.aperturas[1].visor), int(TipoVisor::ReciboPago));
    EXPECT_TRUE(registro.aperturas[1].esVenta);
    EXPECT_EQ(int(registro.aperturas[2].visor), int(TipoVisor::Stock));
    // The viewer still shows its own reception, so following the links did not move the page
    // itself.
    EXPECT_TRUE(htmlDe(v->wbExplorer).contains(QStringLiteral("INSUMOS")));
}

TEST_F(VentanasCtrlDiff, TwoEntryLinksFillOneEntryWindowAndNewViewersOpenBeside) {
    FrmControlDiferenciasTCSTOCK* v = abrirRecepcion();
    // Only visible windows count, entry windows first and stock windows second, which leaves out
    // any that exist hidden.
    auto contar = [] {
        int asientos = 0, stock = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<FrmControlDiferenciasCBTECTABLE*>(w) && w->isVisible()) ++asientos;
            if (qobject_cast<FrmControlDiferenciasTCSTOCK*>(w) && w->isVisible()) ++stock;
        }
        return std::pair{asientos, stock};
    };
    pulsar(v, QStringLiteral("_VER_ASIENTOTC_IR_SUCURSAL_0001_NUMERO_00000101_LETRA_R"));
    ASSERT_TRUE(esperarHasta([&] { return contar().first == 1; }));
    FrmControlDiferenciasCBTECTABLE* asiento = FrmControlDiferenciasCBTECTABLE::Compartida();
    EXPECT_EQ(asiento->windowTitle(), QStringLiteral("Detalle del Comprobante Contable IR 000100000101R"));
    pulsar(v, QStringLiteral("_VER_ASIENTOTC_IR_SUCURSAL_0001_NUMERO_00000102_LETRA_R"));
    // The number of entry windows is already 1 before the second link is handled, so only the
    // title changing to voucher 102 shows that it has been.
    ASSERT_TRUE(esperarHasta([&] { return asiento->windowTitle().endsWith(QStringLiteral("102R")); }));
    EXPECT_EQ(FrmControlDiferenciasCBTECTABLE::Compartida(), asiento);
    EXPECT_EQ(contar().first, 1);
    pulsar(v, QStringLiteral("_TC_IR_SUCURSAL_0001_NUMERO_00000102_LETRA_R"));
    // Two is the opener plus the new window: a stock link does not reuse the window it was clicked
    // in.
    ASSERT_TRUE(esperarHasta([&] { return contar().second == 2; }));
    EXPECT_TRUE(v->isVisible());
}

// The windows of one chain open each down and right of the one whose link
// opened it, never on a spot another viewer holds, and within the screen; the
// first, opened from the report, keeps its own place.
TEST_F(VentanasCtrlDiff, EachNewViewerOfAChainOpensOffsetFromItsOpener) {
    FrmControlDiferenciasTCSTOCK* primera = abrirRecepcion();
    EXPECT_EQ(primera->geometry().topLeft(), twips::Punto(1110, 345));
    auto stock = [] {
        QList<QWidget*> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmControlDiferenciasTCSTOCK*>(w) && w->isVisible()) r << w;
        return r;
    };
    // Follows a link of `abridor` and answers the window it opened, once
    // its page shows.
    auto abrirDesde = [&](QWidget* abridor) -> QWidget* {
        // The windows are listed before the click, and the one missing from this list afterwards
        // is the new one. That does not depend on the order in which Qt lists its windows.
        const QList<QWidget*> antes = stock();
        pulsar(static_cast<VisorCtrlDiff*>(abridor), QStringLiteral("_TC_IR_SUCURSAL_0001_NUMERO_00000101_LETRA_R"));
        if (!esperarHasta([&] { return stock().size() == antes.size() + 1; })) return nullptr;
        for (QWidget* w : stock())
            if (!antes.contains(w)) {
                auto* v = static_cast<VisorCtrlDiff*>(w);
                // The new window's page must be loaded before it is returned, since the next step
                // of the chain may click a link on it.
                esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("INSUMOS")); });
                return w;
            }
        return nullptr;
    };
    // The step is 450 twips, at 1440 to the inch; on a screen of 96 dots per inch that comes to 30
    // pixels.
    const int paso = twips::APixeles(450);
    QWidget* segunda = abrirDesde(primera);
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(segunda->pos(), primera->pos() + QPoint(paso, paso));
    QWidget* tercera = abrirDesde(segunda);
    ASSERT_NE(tercera, nullptr);
    EXPECT_EQ(tercera->pos(), segunda->pos() + QPoint(paso, paso));
    // The first's next spot is the second's, the one after that the third's.
    QWidget* cuarta = abrirDesde(primera);
    ASSERT_NE(cuarta, nullptr);
    // One step from the first is held by the second window and two steps by the third, so the next
    // free spot is three steps away.
    EXPECT_EQ(cuarta->pos(), primera->pos() + 3 * QPoint(paso, paso));
    // The available area leaves out space the desktop reserves, such as a task bar.
    const QRect area = primera->screen()->availableGeometry();
    QWidget* ultima = cuarta;
    // Four more links, each followed from the newest window, push the chain further along the
    // diagonal, where a small screen may run out of room.
    for (int i = 0; i < 4; ++i) {
        ultima = abrirDesde(ultima);
        ASSERT_NE(ultima, nullptr);
    }
    QList<QPoint> lugares;
    for (QWidget* w : stock()) {
        // The frame geometry includes the title bar and borders, so the whole window has to fit
        // and not just its contents.
        EXPECT_TRUE(area.contains(w->frameGeometry())) << w->x() << "," << w->y();
        EXPECT_FALSE(lugares.contains(w->pos())) << w->x() << "," << w->y();
        lugares << w->pos();
    }
    // The first four windows and the four from the loop make eight, each on a spot of its own.
    EXPECT_EQ(lugares.size(), 8);
}

}  // namespace
