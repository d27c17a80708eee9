// The drill-down pages of a sale or purchase, a receipt and an entry, and the
// supervisor's path on the demo day: from a sale to the receipt that settled
// it and on to the receipt's entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "DatosDemoDrillDown.h"
#include "EscritorInforme.h"
#include "FrmConsCpteVtasDetalle.h"
#include "ConsolaPrueba.h"
#include "FrmDetalleCaja.h"
#include "FrmControlDiferenciasCBTECTABLE.h"
#include "FrmControlDiferenciasRECIBODetalle.h"
#include "NavegadorPrueba.h"
#include "PaginasCtrlDiff.h"
#include "VisorPrueba.h"
#include "clsCtrlDiff_HTM.h"

namespace {

using EnlacesInforme::ClaveComprobante;

// Opened without text mode, so the CRLF line ends survive and pages compare byte for byte. A file
// that cannot be opened gives an empty array and no error.
QByteArray bytesDe(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// DATOS_VISORES must be a string literal, since it is joined to the slash at compile time. The
// bytes are decoded as Latin-1, as generar does with the written pages; both sides need the same
// decoding to be compared.
QString fixture(const char* archivo) {
    return QString::fromLatin1(bytesDe(QStringLiteral(DATOS_VISORES "/") + QString::fromLatin1(archivo)));
}

// The two sums of an entry page's footer.
QStringList sumas(const QString& pagina) {
    // Matches two neighbouring right-aligned footer cells, the debit sum and then the credit sum,
    // as printed text. Only the first match counts. With no footer the list is empty, so callers
    // must assert a size of 2 before they index it.
    static const QRegularExpression re(
        QStringLiteral("<td class=TableCABpIE align=right>([^<]*)</td><td class=TableCABpIE align=right>([^<]*)</td>"));
    const auto m = re.match(pagina);
    return m.hasMatch() ? QStringList{m.captured(1), m.captured(2)} : QStringList{};
}

// Gives the three page writers of PaginasCtrlDiff one way in: venta, recibo and asiento each wrap
// a call in a lambda, and generar runs it on a temporary file and returns the text. The window
// tests further down derive from this class to reuse its demo-day lookups.
class PaginasDesglose : public prueba::DiaDemoVisor {
protected:
    // The writer gets the path and must return true, also for a key that finds nothing: the tests
    // of unknown accounts and numbers pass through here too. All pages share one file name, so
    // keep the returned text and not the path.
    QString generar(const std::function<bool(const QString&)>& escribir) {
        const QString archivo = temp.ruta(QStringLiteral("pagina.htm"));
        EXPECT_TRUE(escribir(archivo));
        return QString::fromLatin1(bytesDe(archivo));
    }
    QString venta(const ClaveComprobante& c, bool esVenta = true) {
        // The lambda holds references to the arguments. That is sound because generar calls it
        // before it returns and does not store it.
        return generar([&](const QString& a) { return paginas.PaginaComprobante(a, c, esVenta); });
    }
    QString recibo(const ClaveComprobante& c) {
        return generar([&](const QString& a) { return paginas.PaginaRecibo(a, c, true); });
    }
    QString asiento(const ClaveComprobante& c) {
        return generar([&](const QString& a) { return paginas.PaginaAsiento(a, c); });
    }
    // The day's first sale settled by a receipt, and that receipt.
    QString ventaCobrada() {
        return valor(QStringLiteral("SELECT IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'CB' AND TCO_ORIGEN = "
                                    "'FC' ORDER BY ID"))
            .toString();
    }
    // Orders by ID like ventaCobrada, so a sale settled by more than one receipt gives the
    // earliest application in both lookups. Without the order the pair could differ from the one
    // in the stored pages.
    QString reciboDe(const QString& fc) {
        return valor(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'CB' AND IDCOMPROBANTE_ORIGEN = '") +
                     fc + QStringLiteral("' ORDER BY ID"))
            .toString();
    }
    PaginasCtrlDiff paginas{gConexion()};
};

TEST_F(PaginasDesglose, TheDemoSaleReceiptAndEntryEqualTheirHandCheckedPages) {
    const QString fc = ventaCobrada();
    const QString cb = reciboDe(fc);
    // An id is 4 characters of branch, 8 of number and 1 of letter. The left, mid and right calls
    // below cut it at those places and need the full 13.
    ASSERT_EQ(fc.size(), 13);
    ASSERT_EQ(cb.size(), 13);
    const QString paginaVenta = venta(clave(QStringLiteral("FC"), fc));
    const QString paginaRecibo = recibo(clave(QStringLiteral("CB"), cb));
    const QString paginaAsiento = asiento(clave(QStringLiteral("CB"), cb));
    // The whole text is compared, so a change in the markup or in the demo day's data shows here.
    // The stored page then has to be checked by hand again before it is replaced.
    EXPECT_EQ(paginaVenta, fixture("pagina_venta_demo.htm"));
    EXPECT_EQ(paginaRecibo, fixture("pagina_recibo_demo.htm"));
    EXPECT_EQ(paginaAsiento, fixture("pagina_asiento_demo.htm"));

    // From here on the checks name the parts that join the pages: the sale links to its receipt,
    // and the receipt back to the sale. They do not depend on the stored pages.
    EXPECT_TRUE(paginaVenta.contains(QStringLiteral("COMPROBANTES QUE APLICAN A FC ")));
    EXPECT_TRUE(paginaVenta.contains(QStringLiteral("<A HREF=_TC_CB_SUCURSAL_") + cb.left(4)));
    EXPECT_TRUE(paginaRecibo.contains(QStringLiteral("<B>DETALLES DEL PAGO </B>")));
    EXPECT_TRUE(paginaRecibo.contains(QStringLiteral("<B>COMPROBANTES AFECTADOS</B>")));
    EXPECT_TRUE(paginaRecibo.contains(QStringLiteral("<A HREF=_TC_FC_SUCURSAL_") + fc.left(4) +
                                      QStringLiteral("_NUMERO_") + fc.mid(4, 8) + QStringLiteral("_LETRA_") + fc.right(1) +
                                      QStringLiteral(">FC")));
    EXPECT_TRUE(paginaRecibo.contains(QStringLiteral("<B> TOTAL:   </B>")));
    const QStringList s = sumas(paginaAsiento);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], s[1]);
    // An entry with no lines would balance as well, so equal sums prove something only when they
    // are not zero.
    EXPECT_NE(s[0], QStringLiteral("0"));
}

// A sale without an account takes its customer's for the applications and
// the entry link; a 90-minute task shows 1,50.
TEST_F(PaginasDesglose, ASaleShowsItsTaskInHoursAndCarriesItsAccountInItsLinks) {
    const QString id = facturaConTarea();
    const QString pagina = venta(clave(QStringLiteral("FC"), id));
    EXPECT_TRUE(pagina.contains(QStringLiteral("NOWRAP>1,50</TD>")));
    // The detail table of this page has a discount column and no net one; both halves are checked
    // so that the two headings cannot be swapped unnoticed.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >DTO</TD>")));
    EXPECT_FALSE(pagina.contains(QStringLiteral(">NETO</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(" TOTAL $:   </B>")));
    const QString cuenta =
        valor(QStringLiteral("SELECT CUENTA FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '") + id + QLatin1Char('\''))
            .toString()
            .trimmed();
    // The key passed in had no account, so the one in the link must come from the voucher. It is
    // trimmed above because the link carries it unpadded, directly before the closing bracket.
    EXPECT_TRUE(pagina.contains(QStringLiteral("_CABCUENTA_") + cuenta + QStringLiteral("> [VER ASIENTO]")));
}

// The serviced invoice's vehicle, and its entry opened with the customer's
// account keeps the history rows booked in that entry.
TEST_F(PaginasDesglose, TheServicedSaleShowsItsVehicleAndItsEntryItsHistory) {
    const QString id = facturaConTarea();
    const QString pagina = venta(clave(QStringLiteral("FC"), id));
    EXPECT_TRUE(pagina.contains(QStringLiteral("COLSPAN=17>AB 123 CD </TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("COLSPAN=6>PARTNER 1.6</TD>")));
    ClaveComprobante k = clave(QStringLiteral("FC"), id);
    // Here the account is set in the key, which narrows the entry page to the entry that books it.
    // The history must not vanish with that narrowing.
    k.cuenta = valor(QStringLiteral("SELECT CUENTA FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '") + id +
                     QLatin1Char('\''))
                   .toString()
                   .trimmed();
    const QString entrada = asiento(k);
    EXPECT_TRUE(entrada.contains(QStringLiteral("<B>HISTORIAL DE ACCIONES</B>")));
    EXPECT_TRUE(entrada.contains(QStringLiteral(">Alta en caja</TD>")));
    const QStringList s = sumas(entrada);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], s[1]);
}

TEST_F(PaginasDesglose, EachSupplierOfOneNumberShowsItsOwnPurchase) {
    // Two suppliers used this same number, so type and number alone do not identify the purchase;
    // the account decides.
    const QString numero = QString::fromLatin1(DatosDemoDrillDown::kCompraDoble);
    struct Caso {
        QString cuenta, nombre, articulo, otro;
    };
    // The first case has no account and must give the same purchase as 2110101. Each case names
    // the article its page shows and the one of the other supplier, which must not appear, so
    // mixed lines are caught as well as a wrong header.
    const QList<Caso> casos = {
        {{}, QStringLiteral("DISTRIBUIDORA NORTE S.A."), QStringLiteral("B002"), QStringLiteral("B001")},
        {QStringLiteral("2110101"), QStringLiteral("DISTRIBUIDORA NORTE S.A."), QStringLiteral("B002"), QStringLiteral("B001")},
        {QStringLiteral("2110102"), QStringLiteral("EMBOTELLADORA DEL SUR S.A."), QStringLiteral("B001"), QStringLiteral("B002")},
    };
    for (const Caso& c : casos) {
        ClaveComprobante k = clave(QStringLiteral("FCC"), numero);
        k.cuenta = c.cuenta;
        const QString pagina = venta(k, false);
        // The account is added to the message because the checks run in a loop and a failure would
        // not say which case it was.
        EXPECT_TRUE(pagina.contains(QStringLiteral("NOWRAP>") + c.nombre + QStringLiteral("</TD>"))) << c.cuenta.toStdString();
        EXPECT_TRUE(pagina.contains(QStringLiteral("<font color=BLACK>") + c.articulo + QStringLiteral(" </TD>")))
            << c.cuenta.toStdString();
        EXPECT_FALSE(pagina.contains(QStringLiteral("<font color=BLACK>") + c.otro + QStringLiteral(" </TD>")))
            << c.cuenta.toStdString();
        EXPECT_TRUE(pagina.contains(QStringLiteral(" TOTAL $:   </B>"))) << c.cuenta.toStdString();
    }
    // An account that neither purchase has must not fall back to one of them: the page is still
    // written, but with no items.
    ClaveComprobante ajena = clave(QStringLiteral("FCC"), numero);
    ajena.cuenta = QStringLiteral("9999999");
    EXPECT_FALSE(venta(ajena, false).contains(QStringLiteral("INSUMOS")));
}

// An entry: its number as month and number, its lines under DEBE and HABER
// with exact sums; with an account, only the entry booking it.
TEST_F(PaginasDesglose, AnEntryShowsItsNumberLinesAndSums) {
    int secuencia = 0;
    // Inserts one ledger line. The two-string arg fills %1 and %2 together, and each later arg
    // fills the lowest marker left: amount, month, entry number, sequence. The calls must stay in
    // that order although %6 stands first in the text. The amount is written with a decimal point
    // whatever the locale.
    auto linea = [&](int mes, int numero, const char* cuenta, const char* dh, double importe) {
        ++secuencia;
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, FECHA, Detalle, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], UNEGOCIO) VALUES "
                                "('NCPE', '0001', '00000077', 'X   ', %6, '%1', '%2', %3, '2026-03-10 00:00:00', 'AJUSTE', "
                                "%4, 'A', %5, '   1')")
                     .arg(QString::fromLatin1(cuenta), QString::fromLatin1(dh))
                     .arg(importe)
                     .arg(mes)
                     .arg(numero)
                     .arg(secuencia));
    };
    // The lower-case d must count as debit. Added as binary doubles, 0.1 and 0.2 give slightly
    // more than 0.3, so the 0,3 expected below also proves that the sum is exact.
    linea(3, 125, "1110101", "d", 0.1);
    linea(3, 125, "1110101", "D", 0.2);
    linea(3, 125, "4110101", "H", 0.3);
    // A side that is neither D nor H. Its 5 must enter neither sum.
    linea(3, 125, "4110101", "X", 5);
    // A second entry of the same voucher, in another month and with another number. It balances by
    // itself at 7, so a page that mixes the two entries is recognised by its totals.
    linea(4, 126, "5110101", "D", 7);
    linea(4, 126, "1110101", "H", 7);
    // One history row for each entry, told apart by month and number as well as by text, so the
    // page can keep the row of the entry it shows.
    ejecutar(QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, Tipo_accion, FECHAHORA, Usuario, PC, "
                            "SYSTEMUSER, Tipo_Reg, Mes_Operativo, NumeroAsiento) VALUES ('NCPE', '000100000077X', 'B', "
                            "'2026-03-11 10:00:00', 'ADMIN', 'PC1', 'del 125', 'A', 3, 125), ('NCPE', '000100000077X', "
                            "'A', '2026-04-11 10:00:00', 'ADMIN', 'PC1', 'del 126', 'A', 4, 126)"));

    const ClaveComprobante k = clave(QStringLiteral("NCPE"), QStringLiteral("000100000077X"));
    const QString todo = asiento(k);
    // Month 3 is padded to two digits and number 125 to eight. The first entry gives the heading
    // although both are on the page.
    EXPECT_TRUE(todo.contains(QStringLiteral("<TD class=TableCabeceraValor>03-00000125</TD>")));
    // Without an account both entries add up: debits 0.1 + 0.2 + 7 and credits 0.3 + 7, each 7,3.
    EXPECT_EQ(sumas(todo), (QStringList{QStringLiteral("7,3"), QStringLiteral("7,3")}));
    EXPECT_TRUE(todo.contains(QStringLiteral("del 126")));

    ClaveComprobante conCuenta = k;
    // Only entry 126 books this account. Its other line, on 1110101, has to come along, or the
    // credit side would be empty and not 7.
    conCuenta.cuenta = QStringLiteral("5110101");
    const QString una = asiento(conCuenta);
    EXPECT_TRUE(una.contains(QStringLiteral("<TD class=TableCabeceraValor>04-00000126</TD>")));
    EXPECT_EQ(sumas(una), (QStringList{QStringLiteral("7"), QStringLiteral("7")}));
    EXPECT_FALSE(una.contains(QStringLiteral("4110101")));
    EXPECT_TRUE(una.contains(QStringLiteral("del 126")));
    EXPECT_FALSE(una.contains(QStringLiteral("del 125")));

    // Books entry 125, and the line marked X is on this very account, yet the sums stay at 0,3.
    conCuenta.cuenta = QStringLiteral("4110101");
    const QString otra = asiento(conCuenta);
    EXPECT_TRUE(otra.contains(QStringLiteral("03-00000125")));
    EXPECT_EQ(sumas(otra), (QStringList{QStringLiteral("0,3"), QStringLiteral("0,3")}));
    EXPECT_TRUE(otra.contains(QStringLiteral("BAJA/MODIFIC")));

    // Neither an account the voucher does not book nor a number without ledger lines may produce
    // an entry heading.
    conCuenta.cuenta = QStringLiteral("9999999");
    EXPECT_FALSE(asiento(conCuenta).contains(QStringLiteral("Asiento N")));
    EXPECT_FALSE(asiento(clave(QStringLiteral("NCPE"), QStringLiteral("000100000078X"))).contains(QStringLiteral("Asiento N")));
}

// The supervisor's path in the windows: the sale's page, its receipt under
// "COMPROBANTES QUE APLICAN A", the receipt's entry.
class CaminoDesglose : public PaginasDesglose {
protected:
    // The base prepares the demo day first. Registering the windows then lets a clicked link open
    // the right one for its kind of voucher.
    void SetUp() override {
        PaginasDesglose::SetUp();
        FrmConsCpteVtasDetalle::Registrar();
        VisorCtrlDiff::Registrar();
    }
    // Undoes SetUp in reverse: the viewers are unregistered, then the windows still alive are
    // deleted, and the base closes the day last, so that no window outlives the data it was opened
    // on.
    void TearDown() override {
        for (auto t : {VisoresComprobante::TipoVisor::DetalleComprobante, VisoresComprobante::TipoVisor::Stock,
                       VisoresComprobante::TipoVisor::VentaCompra, VisoresComprobante::TipoVisor::ReciboPago,
                       VisoresComprobante::TipoVisor::Asiento})
            VisoresComprobante::RegistrarVisor(t, nullptr);
        // Collected as guarded pointers before anything is deleted. Deleting one window may take
        // another with it; that pointer then turns null and deleting it does nothing, where a
        // plain one would be deleted twice.
        QList<QPointer<QWidget>> abiertos;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<VentanaVisor*>(w)) abiertos << w;
        for (const auto& w : abiertos) delete w.data();
        PaginasDesglose::TearDown();
    }
    template <class T>
    static T* abierta() {
        // Skips hidden windows, so one that was closed but not destroyed does not count as open.
        // Gives null when there is none, which lets the waits below use it as their condition.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<T*>(w); v && v->isVisible()) return v;
        return nullptr;
    }
    // The console on screen, its report's sales detail carrying the sale's link.
    static void pulsar(QWebEngineView* vista, const QString& selector) {
        // Returns before the click has happened, because the script runs in the page's own
        // process; callers must wait for the effect. The selector is set between single quotes, so
        // it may contain only double ones.
        vista->page()->runJavaScript(QStringLiteral("document.querySelector('%1').click();").arg(selector),
                                     QWebEngineScript::ApplicationWorld);
    }
};

// From the closing report itself: the sale's link, through the console's
// link handler, opens the detail window (modal); its receipt opens beside it
// and stays once the detail window is closed.
TEST_F(CaminoDesglose, FromTheClosingReportsSaleToTheReceiptAndItsEntry) {
    const QString fc = ventaCobrada();
    const QString cb = reciboDe(fc);
    // Called before the console is shown, since the report must include the sales detail for the
    // sale's link to exist.
    marcarDetalleVentas();
    FrmDetalleCaja consola;
    ASSERT_TRUE(mostrarConsolaConVenta(consola, fc));

    QString tituloDetalle;
    // Guarded because the receipt is looked at after the detail window has closed: had it been
    // destroyed along with it, this would be null and the test would say so.
    QPointer<FrmControlDiferenciasRECIBODetalle> recibo;
    // The detail window is modal and holds the code that opened it until it closes. A timer still
    // fires inside that window's event loop, so the steps that need the window open are done from
    // here.
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        auto* v = qobject_cast<FrmConsCpteVtasDetalle*>(QApplication::activeModalWidget());
        if (!v || !tituloDetalle.isEmpty()) return;
        // Stopped before the waits below, which let events run and could otherwise start this same
        // function again.
        mirar.stop();
        tituloDetalle = v->windowTitle();
        // No assertion is made inside the timer. If a wait fails the code goes on to close the
        // window, and the checks after it report what is missing.
        if (esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("COMPROBANTES QUE APLICAN A")); })) {
            pulsar(v->wbExplorer, QStringLiteral("a[href*=\"_TC_CB_\"]"));
            esperarHasta([&] { return (recibo = abierta<FrmControlDiferenciasRECIBODetalle>()) != nullptr; });
        }
        // Reached on both outcomes of the wait. A modal window left open would keep the test from
        // going on.
        v->PulsarBoton(QStringLiteral("SALIR"));
    });
    // Started before the click, because once the modal window is up nothing after the click can be
    // relied on to run until it closes.
    mirar.start(20);
    // The report's current-account tables carry voucher links too: the sale's
    // own link is picked by its key.
    consola.WbExplorer->page()->runJavaScript(
        QStringLiteral("document.querySelector('a[href*=\"_TCorigen_FC_CpteOrigen_%1\"]').click();").arg(fc),
        QWebEngineScript::ApplicationWorld);
    ASSERT_TRUE(esperarHasta([&] { return !tituloDetalle.isEmpty(); })) << "the detail window did not open";
    ASSERT_TRUE(esperarHasta([&] { return abierta<FrmConsCpteVtasDetalle>() == nullptr; }))
        << "the detail window did not close";
    EXPECT_EQ(tituloDetalle, QStringLiteral("Detalle del Comprobante FC ") + fc);
    ASSERT_FALSE(recibo.isNull()) << "the receipt did not open";
    EXPECT_EQ(recibo->windowTitle(), QStringLiteral("Detalle de CB ") + cb);
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(recibo->wbExplorer).contains(QStringLiteral("[VER ASIENTO]")); }));
    // By now the detail window is closed, so this covers the receipt working by itself; the next
    // test follows the same link with that window still open.
    pulsar(recibo->wbExplorer, QStringLiteral("a[href*=\"_VER_ASIENTOTC_\"]"));
    ASSERT_TRUE(esperarHasta([&] { return abierta<FrmControlDiferenciasCBTECTABLE>() != nullptr; }));
    const QStringList s = sumas(QString::fromLatin1(bytesDe(abierta<FrmControlDiferenciasCBTECTABLE>()->ArchivoHTML())));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], s[1]);
    consola.hide();
}

// As the cashier goes, with the console as the program shows it (modal) and
// the detail window modal over it: the receipt and then the entry opened from
// the receipt's "[VER ASIENTO]" take clicks and keys while the detail window
// is still open, and the entry window shows the receipt's own entry lines.
TEST_F(CaminoDesglose, TheReceiptsEntryLinkOpensTheEntryWindowBesideTheOpenDetailWindow) {
    const QString fc = ventaCobrada();
    const QString cb = reciboDe(fc);
    marcarDetalleVentas();
    FrmDetalleCaja consola;
    ASSERT_TRUE(consola.isModal());
    ASSERT_TRUE(mostrarConsolaConVenta(consola, fc));
    // Used both to wait for the link in the report and to click it, so the two cannot drift apart.
    const QString enlaceVenta = QStringLiteral("_TCorigen_FC_CpteOrigen_") + fc;

    // A click on a window's find button and keys typed, through the window
    // system as a person's are: a window blocked by a modal one gets none.
    auto buscarEn = [](VentanaVisor* v) {
        // The result is dropped on purpose: a window that never shows gives one of the wrong texts
        // below, and the comparison at the end fails.
        static_cast<void>(QTest::qWaitForWindowExposed(v));
        QAction* accion = v->Toolbar1->findChild<QAction*>(QStringLiteral("BUSCAR_TEXTO"));
        QWidget* boton = accion ? v->Toolbar1->widgetForAction(accion) : nullptr;
        if (!boton) return QStringLiteral("(sin botón)");
        // Sent to the native window and not to the button, so that modal blocking applies; hence
        // the button's centre is mapped to window coordinates. A click sent straight to the widget
        // would arrive even in a blocked window.
        QTest::mouseClick(v->windowHandle(), Qt::LeftButton, {}, boton->mapTo(v, boton->rect().center()));
        for (char c : {'i', 'v', 'a'}) QTest::keyClick(v->windowHandle(), c);
        // The three keys reach the box only if the click opened the find bar and gave it the
        // focus. The text in parentheses tells a bar that did not open from a button that was not
        // found.
        return v->BarraBuscar->isVisible() ? v->TxtBuscar->text() : QStringLiteral("(sin barra)");
    };
    QPointer<FrmConsCpteVtasDetalle> detalle;
    QPointer<FrmControlDiferenciasRECIBODetalle> recibo;
    QPointer<FrmControlDiferenciasCBTECTABLE> asiento;
    QString enRecibo = QStringLiteral("(sin mirar)"), enAsiento = QStringLiteral("(sin mirar)"), paginaAsiento;
    // detalleAbierto is needed besides the pointer: detalle is null again once the window is
    // destroyed, so by itself it could not tell a window that closed from one that never opened.
    bool detalleAbierto = false, detalleSigueModal = false;
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        auto* v = qobject_cast<FrmConsCpteVtasDetalle*>(QApplication::activeModalWidget());
        // Once detalle is set, a late tick does nothing.
        if (!v || detalle) return;
        mirar.stop();
        detalle = v;
        detalleAbierto = true;
        if (esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("COMPROBANTES QUE APLICAN A")); })) {
            pulsar(v->wbExplorer, QStringLiteral("a[href*=\"_TC_CB_\"]"));
            // The order of the two waits matters: the first one sets recibo and the second one
            // uses it.
            if (esperarHasta([&] { return (recibo = abierta<FrmControlDiferenciasRECIBODetalle>()) != nullptr; }) &&
                esperarHasta([&] { return htmlDe(recibo->wbExplorer).contains(QStringLiteral("[VER ASIENTO]")); })) {
                enRecibo = buscarEn(recibo);
                pulsar(recibo->wbExplorer, QStringLiteral("a[href*=\"_VER_ASIENTOTC_\"]"));
                if (esperarHasta([&] { return (asiento = abierta<FrmControlDiferenciasCBTECTABLE>()) != nullptr; })) {
                    // The outcome is not used here. If the page does not arrive, the find check
                    // and the comparison of its lines fail later.
                    esperarHasta([&] { return htmlDe(asiento->wbExplorer).contains(QStringLiteral("ASIENTOS")); });
                    // Read while the window is open and kept as text for the checks made after the
                    // detail window has closed.
                    paginaAsiento = QString::fromLatin1(bytesDe(asiento->ArchivoHTML()));
                    enAsiento = buscarEn(asiento);
                }
            }
        }
        // Asked after both windows have taken clicks and keys and before SALIR, so a true value
        // means they worked beside a window that was still modal.
        detalleSigueModal = QApplication::activeModalWidget() == v;
        v->PulsarBoton(QStringLiteral("SALIR"));
    });
    mirar.start(20);
    pulsar(consola.WbExplorer, QStringLiteral("a[href*=\"%1\"]").arg(enlaceVenta));
    ASSERT_TRUE(esperarHasta([&] { return detalleAbierto; })) << "the detail window did not open";
    ASSERT_TRUE(esperarHasta([&] { return detalle.isNull(); })) << "the detail window did not close";
    ASSERT_FALSE(recibo.isNull()) << "the receipt did not open";
    // Had the modal window blocked the receipt, this would be one of the texts in parentheses or
    // "(sin mirar)", the starting value for a step that was not reached.
    EXPECT_EQ(enRecibo, QStringLiteral("iva"));
    ASSERT_FALSE(asiento.isNull()) << "the entry window did not open";
    EXPECT_EQ(asiento->windowTitle(), QStringLiteral("Detalle del Comprobante Contable CB ") + cb);
    EXPECT_EQ(enAsiento, QStringLiteral("iva"));
    EXPECT_TRUE(detalleSigueModal);
    // Every ledger line of the receipt is on the entry page, and they balance.
    const QStringList cuentas =
        valor(QStringLiteral("SELECT GROUP_CONCAT(TRIM(CUENTA)) FROM MV_ASIENTOS WHERE TC = 'CB' AND SUCURSAL = '") +
              cb.left(4) + QStringLiteral("' AND NUMERO = '") + cb.mid(4, 8) + QStringLiteral("'"))
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A balanced entry needs at least two lines. This also keeps the loop below from passing on an
    // empty list.
    ASSERT_GE(cuentas.size(), 2);
    // The accounts were trimmed in the query, so padding in the table does not spoil the search in
    // the page.
    for (const QString& cuenta : cuentas) EXPECT_TRUE(paginaAsiento.contains(cuenta)) << cuenta.toStdString();
    const QStringList s = sumas(paginaAsiento);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], s[1]);
    EXPECT_TRUE(recibo->isVisible());
    consola.hide();
}

TEST_F(CaminoDesglose, FromTheSaleToItsReceiptAndOnToTheEntry) {
    const QString fc = ventaCobrada();
    const QString cb = reciboDe(fc);
    // The closing report's link opens the detail window modally; here it is
    // opened modeless on the same key so the test can go on clicking.
    FrmConsCpteVtasDetalle* detalle = FrmConsCpteVtasDetalle::Instancia();
    // Mostrar loads the voucher and MostrarVentana(false) then puts the window on the screen
    // without blocking, so no timer is needed here.
    detalle->Mostrar(clave(QStringLiteral("FC"), fc), true);
    detalle->MostrarVentana(false);
    EXPECT_EQ(detalle->windowTitle(), QStringLiteral("Detalle del Comprobante FC ") + fc);
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(detalle->wbExplorer).contains(QStringLiteral("COMPROBANTES QUE APLICAN A")); }));
    pulsar(detalle->wbExplorer, QStringLiteral("a[href*=\"_TC_CB_\"]"));
    ASSERT_TRUE(esperarHasta([&] { return abierta<FrmControlDiferenciasRECIBODetalle>() != nullptr; }));
    // Looked up again once the wait has succeeded, so the pointer cannot be null.
    auto* recibo = abierta<FrmControlDiferenciasRECIBODetalle>();
    EXPECT_EQ(recibo->windowTitle(), QStringLiteral("Detalle de CB ") + cb);
    ASSERT_TRUE(esperarHasta([&] { return htmlDe(recibo->wbExplorer).contains(QStringLiteral("COMPROBANTES AFECTADOS")); }));
    // The window must write the same page as the direct call to PaginaRecibo, which is compared
    // with this same stored file.
    EXPECT_EQ(QString::fromLatin1(bytesDe(recibo->ArchivoHTML())), fixture("pagina_recibo_demo.htm"));
    pulsar(recibo->wbExplorer, QStringLiteral("a[href*=\"_VER_ASIENTOTC_\"]"));
    ASSERT_TRUE(esperarHasta([&] { return abierta<FrmControlDiferenciasCBTECTABLE>() != nullptr; }));
    auto* asiento = abierta<FrmControlDiferenciasCBTECTABLE>();
    EXPECT_EQ(asiento->windowTitle(), QStringLiteral("Detalle del Comprobante Contable CB ") + cb);
    const QStringList s = sumas(QString::fromLatin1(bytesDe(asiento->ArchivoHTML())));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], s[1]);
    // Opening the entry must not close or replace the receipt it came from.
    EXPECT_TRUE(recibo->isVisible());
}

// The unreconciled NCPE list on a small fixture: filters, newest first, and
// a state that is no number refused before the query.
class ListaNCPE : public PaginasDesglose {
protected:
    void SetUp() override {
        PaginasDesglose::SetUp();
        struct Fila {
            const char* numero;
            const char* fecha;
            const char* cuenta;
            const char* nombre;
            int estado;
            int conciliado;
        };
        // The rows are chosen to fail different filters: 00000903 by its state, 00000904 by being
        // reconciled, 00000905 and 00000906 by name. Dates do not follow the numbers, 00000902
        // being later than 00000903, so sorting by number shows up as an error.
        const QList<Fila> filas = {
            {"00000901", "2026-12-01", "1130101", "GARCIA, ANA", 1, 0},
            {"00000902", "2026-12-03", "1130102", "GARCIA LOPEZ, JUAN", 2, 0},
            {"00000903", "2026-12-02", "1130103", "GARCIA, PEDRO", 3, 0},
            {"00000904", "2026-12-04", "1130104", "GARCIA, LUIS", 1, 1},
            {"00000905", "2026-12-05", "2130101", "D'Angelo, Mario", 1, 0},
            {"00000906", "2026-12-06", "1130106", "D", 1, 0},
        };
        // The name's marker has no quotes in the statement, because FormatoSQL supplies them and
        // takes care of the apostrophe in D'Angelo. %1 appears twice: number 00000901 also gives
        // the origin voucher 000100000901A.
        for (const Fila& f : filas)
            ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                    "IMPORTE, FECHA, CabCuenta, CabNombre, ESTADO, Conciliado, TC_ORIGEN, CPTE_ORIGEN) "
                                    "VALUES ('NCPE', '0001', '%1', 'X', 1, '9999', 'D', 100, '%2 00:00:00', '%3', %4, %5, "
                                    "%6, 'FC', '0001%1A')")
                         .arg(QString::fromLatin1(f.numero), QString::fromLatin1(f.fecha), QString::fromLatin1(f.cuenta))
                         .arg(base->cn().FormatoSQL(QString::fromLatin1(f.nombre)))
                         .arg(f.estado)
                         .arg(f.conciliado));
    }
    // The entry numbers listed, in page order.
    QStringList listar(const FiltrosAsientosNCPE& f, bool* escrita = nullptr) {
        const QString archivo = temp.ruta(QStringLiteral("lista.htm"));
        // Removed first because a refused list writes no file, and the page of an earlier call
        // would be read in its place.
        QFile::remove(archivo);
        const bool ok = lista.writeHTML(archivo, QStringLiteral("Pendientes"), f);
        if (escrita) *escrita = ok;
        // Takes the eight digits of cells such as ">0001-00000901 X</TD>". The match runs from the
        // top of the page, so the order of the result is the order of the rows.
        static const QRegularExpression re(QStringLiteral(">0001-(\\d{8}) X</TD>"));
        QStringList r;
        for (auto it = re.globalMatch(QString::fromLatin1(bytesDe(archivo))); it.hasNext();) r << it.next().captured(1);
        return r;
    }
    clsCtrlDiff_HTM lista{gConexion()};
};

TEST_F(ListaNCPE, FiltersListTheMatchingLinesNewestFirst) {
    FiltrosAsientosNCPE f;
    f.Cuenta_Desde = QStringLiteral("1");
    f.NombreLike = QStringLiteral("GARC*");
    f.Estados = {QStringLiteral("1"), QStringLiteral("2")};
    // 00000901 and 00000902 pass the account, the name and the states 1 and 2. The one of 3
    // December comes before the one of 1 December.
    EXPECT_EQ(listar(f), (QStringList{QStringLiteral("00000902"), QStringLiteral("00000901")}));
    const int consultas = lista.Consultas();
    // The whole list must cost a single query, whatever the number of rows.
    EXPECT_EQ(consultas, 1);

    FiltrosAsientosNCPE nombre;
    // Without an asterisk the name must match in full, apostrophe and comma included; with it, by
    // its beginning. The row named just D would turn up if the text were cut at the apostrophe.
    nombre.NombreLike = QStringLiteral("D'Angelo, Mario");
    EXPECT_EQ(listar(nombre), QStringList{QStringLiteral("00000905")});
    nombre.NombreLike = QStringLiteral("D'Angelo*");
    EXPECT_EQ(listar(nombre), QStringList{QStringLiteral("00000905")});

    FiltrosAsientosNCPE fechas;
    // Both limits are included, given as day, month and year: 00000903 is of the 2nd and 00000902
    // of the 3rd.
    fechas.Fecha_Desde = QStringLiteral("02/12/2026");
    fechas.Fecha_Hasta = QStringLiteral("03/12/2026");
    EXPECT_EQ(listar(fechas), (QStringList{QStringLiteral("00000902"), QStringLiteral("00000903")}));

    EXPECT_EQ(listar({}).size(), 5);  // the reconciled line never shows
}

TEST_F(ListaNCPE, AStateThatIsNoNumberIsRefusedBeforeTheQuery) {
    FiltrosAsientosNCPE f;
    f.Estados = {QStringLiteral("1 OR 1=1")};
    // Starts as true so that the false expected below can only come from writeHTML.
    bool escrita = true;
    EXPECT_TRUE(listar(f, &escrita).isEmpty());
    EXPECT_FALSE(escrita);
    // Zero queries shows that the text was stopped before it could become part of a statement; the
    // user is told through a dialog that quotes it.
    EXPECT_EQ(lista.Consultas(), 0);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("1 OR 1=1")));
}

TEST_F(ListaNCPE, LinksCarryTheKeysAndTheNameEncoded) {
    FiltrosAsientosNCPE f;
    f.NombreLike = QStringLiteral("GARCIA LOPEZ, JUAN");
    const QString archivo = temp.ruta(QStringLiteral("lista.htm"));
    ASSERT_TRUE(lista.writeHTML(archivo, QStringLiteral("Pendientes"), f));
    const QString pagina = QString::fromLatin1(bytesDe(archivo));
    // The sale's key joins the origin type with 0001, 00000902 and A. The account is the one in
    // CabCuenta, 1130102, and not the 9999 of the ledger line.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<A HREF=_TCorigen_FC_CpteOrigen_000100000902A_Cuenta_1130102>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<A HREF=_VER_ASIENTOTC_NCPE_SUCURSAL_0001_NUMERO_00000902_LETRA_X_Cuenta_1130102>")));
    // The HREF has no quotes, so a blank in the name would end it there; hence %20 for the blank
    // and %2C for the comma.
    EXPECT_TRUE(pagina.contains(QStringLiteral("_CabNombre_GARCIA%20LOPEZ%2C%20JUAN><font color=white>")));
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("</TABLE>\r\n</body></html>\r\n")));
}

}  // namespace
