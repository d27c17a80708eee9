#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QCheckBox>
#include <QPushButton>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <functional>

#include "ImportesAjenos.h"
#include "ModFormato.h"
#include "BaseTemporal.h"
#include "DatosTarjetaCierre.h"
#include "EditorAsientosPrueba.h"
#include "Dialogos.h"
#include "Emergentes.h"
#include "EstadoEjecucion.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmModificaAsientos.h"
#include "ModConfiguracion.h"
#include "ProgramaSuitePrueba.h"
#include "VentanaEnPantalla.h"
#include "clsFunciones.h"

namespace {

class Revision : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        gCacheCfgCargada() = false;
        gConexion().ServidorConexion = QStringLiteral("SQLITE");
        gConexion().BaseConexion = base.ruta();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
        Estado().gCantidadDecimales = QStringLiteral("2");
    }
    void TearDown() override {
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        gConexion().Cerrar();
        ReiniciarEstado();
    }
    BaseTemporal base{true};
    GuionDialogos dialogos;
};

TEST_F(Revision, TotalsPerCardEqualTheLedger) {
    DatosTarjetaCierre d;
    d.Cargar("12/12/2026", "   1");
    ASSERT_FALSE(d.Detalle.isEmpty());
    // Hand computation: the box's collection lines of the day, per account.
    QSqlQuery q(base.cn().BaseDatos());
    ASSERT_TRUE(q.exec("SELECT a.CUENTA, SUM(a.IMPORTE) FROM MV_ASIENTOS a JOIN MA_CUENTAS b ON a.CUENTA = b.CODIGO "
                       "WHERE b.MedioDePago IN ('TJ', 'EF') AND a.TC IN ('CB', 'CBCT', 'CBFP') "
                       "AND a.FECHA = '2026-12-12 00:00:00' AND a.IdCajas = '   1' GROUP BY a.CUENTA ORDER BY a.CUENTA"));
    QHash<QString, double> esperado;
    while (q.next()) esperado.insert(q.value(0).toString(), q.value(1).toDouble());
    ASSERT_FALSE(esperado.isEmpty());
    ASSERT_EQ(d.Totales.size(), esperado.size());
    bool conTarjeta = false;
    for (const QStringList& t : d.Totales) {
        const QString cuenta = t[0].section(' ', 0, 0);
        EXPECT_NEAR(clsFunciones::TextoAMoneda(t[1]), esperado.value(cuenta), 0.005) << t[0].toStdString();
        conTarjeta = conTarjeta || cuenta == "1110301" || cuenta == "1110302" || cuenta == "1110303";
    }
    EXPECT_TRUE(conTarjeta);
    // Without cash: card accounts only, one row per line.
    d.CargarResumenTarjetas(false);
    for (const QStringList& t : d.Totales) EXPECT_TRUE(t[0].startsWith("111030")) << t[0].toStdString();
    // Every collection key splits into a voucher.
    for (int r = 0; r < d.Detalle.size(); ++r) {
        const auto c = d.Cobranza(r);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->sucursal.size() + c->numero.size() + c->letra.size(), 13);
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    // A search marks what holds the text in any case, never the date column.
    int ultima = -2;
    const auto marcas = d.Buscar("tarjeta", &ultima);
    EXPECT_FALSE(marcas.isEmpty());
    EXPECT_GE(ultima, 0);
    for (const auto& m : marcas) EXPECT_NE(m.second, 0);
}

TEST_F(Revision, GridsShowAmountsAsEverywhereAndTheLayoutOfTheReview) {
    FrmDatosTarjetaCierre v;
    v.Cargar("12/12/2026", "   1");
    ASSERT_GT(v.MSFlexGrid2->rowCount(), 0);
    ASSERT_GT(v.MSFlexGrid3->rowCount(), 0);
    // Amounts through the program's one money formatter ("1.234,56").
    QSqlQuery q(base.cn().BaseDatos());
    ASSERT_TRUE(q.exec("SELECT SUM(a.IMPORTE) FROM MV_ASIENTOS a JOIN MA_CUENTAS b ON a.CUENTA = b.CODIGO "
                       "WHERE b.MedioDePago IN ('TJ', 'EF') AND a.TC IN ('CB', 'CBCT', 'CBFP') "
                       "AND a.FECHA = '2026-12-12 00:00:00' AND a.IdCajas = '   1' GROUP BY a.CUENTA ORDER BY a.CUENTA"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(v.MSFlexGrid3->item(0, 1)->text(), FmtMoneda(q.value(0).toString()));
    for (int r = 0; r < v.MSFlexGrid2->rowCount(); ++r)
        EXPECT_TRUE(prueba::EnFormatoMoneda(v.MSFlexGrid2->item(r, 4)->text())) << v.MSFlexGrid2->item(r, 4)->text().toStdString();
    for (int r = 0; r < v.MSFlexGrid3->rowCount(); ++r)
        EXPECT_TRUE(prueba::EnFormatoMoneda(v.MSFlexGrid3->item(r, 1)->text())) << v.MSFlexGrid3->item(r, 1)->text().toStdString();
    // Widths in letters of the window's font (as styled: the grids filled again by the box, ticked twice),
    // the fixed cell white, the card column's alignment.
    v.show();
    QTest::mouseClick(v.ChkEfectivo, Qt::LeftButton);
    QTest::mouseClick(v.ChkEfectivo, Qt::LeftButton);
    ASSERT_TRUE(v.ChkEfectivo->isChecked());
    const QFontMetrics fm(v.font());
    const QList<int> detalle = {12, 16, 18, 35, 12, 10}, totales = {40, 12};
    for (int c = 0; c < detalle.size(); ++c)
        EXPECT_EQ(v.MSFlexGrid2->columnWidth(c), fm.horizontalAdvance(QString(detalle[c], 'X'))) << c;
    for (int c = 0; c < totales.size(); ++c)
        EXPECT_EQ(v.MSFlexGrid3->columnWidth(c), fm.horizontalAdvance(QString(totales[c], 'X'))) << c;
    EXPECT_EQ(v.MSFlexGrid2->item(0, 0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(v.MSFlexGrid3->item(0, 0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(v.MSFlexGrid2->item(0, 3)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(v.MSFlexGrid3->item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignTop));
}

// At the window's first size the totals grid shows each card beside its
// amount, whole, without scrolling sideways.
TEST_F(Revision, TheTotalsShowCardAndAmountTogetherAtTheFirstSize) {
    FrmDatosTarjetaCierre v;
    v.Cargar("12/12/2026", "   1");
    v.show();
    QCoreApplication::processEvents();
    QTableWidget* g = v.MSFlexGrid3;
    ASSERT_GT(g->rowCount(), 0);
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
    const QFontMetrics fm(g->font());
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            const QString texto = g->item(r, c)->text();
            EXPECT_LE(fm.horizontalAdvance(texto), g->columnWidth(c)) << texto.toStdString();
            const QRect celda = g->visualItemRect(g->item(r, c));
            EXPECT_TRUE(celda.left() >= 0 && celda.right() < g->viewport()->width()) << texto.toStdString();
        }
}

TEST_F(Revision, AnEmptySearchMarksOnlyCellsThatHoldSomething) {
    FrmDatosTarjetaCierre v;
    v.Cargar("12/12/2026", "   1");
    ASSERT_GT(v.MSFlexGrid2->rowCount(), 0);
    // Card lines of the demo carry no member number: an empty cell in the searched columns.
    int vacias = 0;
    for (int r = 0; r < v.MSFlexGrid2->rowCount(); ++r)
        for (int c = 1; c < v.MSFlexGrid2->columnCount(); ++c) vacias += v.MSFlexGrid2->item(r, c)->text().isEmpty();
    ASSERT_GT(vacias, 0);
    v.show();
    QPushButton* buscar = nullptr;
    for (QPushButton* b : v.findChildren<QPushButton*>())
        if (b->text() == "Buscar ") buscar = b;
    ASSERT_NE(buscar, nullptr);
    // First a search that marks something, then the empty one.
    QTest::keyClicks(v.TxtBuscar, "tarjeta");
    QTest::mouseClick(buscar, Qt::LeftButton);
    v.TxtBuscar->clear();
    QTest::mouseClick(buscar, Qt::LeftButton);
    for (int r = 0; r < v.MSFlexGrid2->rowCount(); ++r)
        for (int c = 1; c < v.MSFlexGrid2->columnCount(); ++c) {
            const QTableWidgetItem* i = v.MSFlexGrid2->item(r, c);
            EXPECT_EQ(i->background().color(), i->text().isEmpty() ? QColor(Qt::white) : QColor(0, 255, 255))
                << r << "," << c << " " << i->text().toStdString();
        }
}

TEST_F(Revision, ADayWithoutCollectionsHasNothingToCorrect) {
    FrmDatosTarjetaCierre v;
    v.Cargar("01/01/2020", "   1");
    EXPECT_EQ(v.Datos().Detalle.size(), 0);
    v.Corregir(-1);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "Seleccione un movimiento a modificar!");
}

TEST_F(Revision, CorrectingOpensTheEditorOnTheCollection) {
    FrmDatosTarjetaCierre v;
    v.Cargar("12/12/2026", "   1");
    int fila = -1;
    for (int r = 0; r < v.Datos().Detalle.size() && fila < 0; ++r)
        if (v.Datos().Detalle[r][3].startsWith("111030")) fila = r;
    ASSERT_GE(fila, 0);
    const QString clave = v.Datos().Detalle[fila][2];
    int vistas = 0;
    FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& e) {
        ++vistas;
        EXPECT_TRUE(e.Logica().gLlamadoInterno);
        EXPECT_FALSE(e.Frame1->isEnabled());
        EXPECT_FALSE(e.FrmReemplazo->isEnabled());
        const ModificaAsientos& l = e.Logica();
        EXPECT_EQ(l.Texto(ModificaAsientos::Tc) + "_" + l.Texto(ModificaAsientos::Sucursal) +
                      l.Texto(ModificaAsientos::Numero) + l.Texto(ModificaAsientos::Letra),
                  clave);
        EXPECT_EQ(l.Texto(ModificaAsientos::FechaDesde), "12/12/2026");
        EXPECT_EQ(l.Texto(ModificaAsientos::FechaHasta), "12/12/2026");
        EXPECT_EQ(e.Logica().Modelo().Fila(1).tipo, FilaAsiento::Tipo::Cabecera);
        EXPECT_EQ(e.Logica().Modelo().Texto(1, 1), clave.section('_', 0, 0) + " " + clave.section('_', 1));
    });
    v.Corregir(fila);
    EXPECT_EQ(vistas, 1);
    // Back from the editor, "Mostrar Efectivo" still ticked: the cash lines
    // are listed as before.
    ASSERT_TRUE(v.ChkEfectivo->isChecked());
    DatosTarjetaCierre nuevos;
    ASSERT_TRUE(nuevos.Cargar("12/12/2026", "   1"));
    EXPECT_EQ(v.Datos().Detalle, nuevos.Detalle);
    EXPECT_EQ(v.Datos().Totales, nuevos.Totales);
}

// The review's list and summary as a fresh read gives them with the tick
// `efectivo`, and the grids on screen showing them row by row.
void ComoUnaLecturaNueva(FrmDatosTarjetaCierre& v, bool efectivo) {
    DatosTarjetaCierre nuevos;
    nuevos.fecha = v.Datos().fecha;
    nuevos.Caja = v.Datos().Caja;
    ASSERT_TRUE(nuevos.CargarTarjetas(efectivo));
    ASSERT_TRUE(nuevos.CargarResumenTarjetas(efectivo));
    EXPECT_EQ(v.Datos().Detalle, nuevos.Detalle);
    EXPECT_EQ(v.Datos().Totales, nuevos.Totales);
    for (auto [grilla, filas] : {std::pair{v.MSFlexGrid2, &nuevos.Detalle}, std::pair{v.MSFlexGrid3, &nuevos.Totales}}) {
        ASSERT_EQ(grilla->rowCount(), filas->size());
        for (int r = 0; r < filas->size(); ++r)
            for (int c = 0; c < grilla->columnCount(); ++c)
                EXPECT_EQ(grilla->item(r, c)->text(), (*filas)[r].value(c)) << r << "," << c;
    }
}

bool hayCuenta(const QList<QStringList>& filas, int columna, const QString& cuenta) {
    return std::any_of(filas.begin(), filas.end(), [&](const QStringList& f) { return f.value(columna).startsWith(cuenta); });
}

// "Control Tarjetas" with "Mostrar Efectivo" as the cashier left it (ticked
// as it opens, or unticked by a click); a collection's row clicked, then
// "Corregir cobranza"; in the editor its line's account is typed over (the
// cash line moved to the MasterCard account, or a card line to another
// card) and Enter, then F2 ("Grabar"). Back in "Datos Tarjeta" the box
// keeps its tick and the list and the summary are what that tick asks for:
// with it ticked the cash rows are still there, the corrected collection
// now under the card.
TEST_F(Revision, AfterACorrectionTheReviewShowsWhatItsTickAsksFor) {
    const struct {
        const char* nombre;
        bool efectivo;
        const char* desde;  // the account of the row corrected
        const char* tecleado;
        const char* hacia;
    } casos[] = {
        {"ticked, a cash row moved to a card", true, "1110101", "MC", "1110302"},
        {"unticked, a card row moved to another card", false, "1110301", "MC", "1110302"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmDatosTarjetaCierre v;
        ASSERT_TRUE(v.Cargar("12/12/2026", "   1"));
        v.show();
        if (!c.efectivo) QTest::mouseClick(v.ChkEfectivo, Qt::LeftButton);
        ASSERT_EQ(v.ChkEfectivo->isChecked(), c.efectivo);
        int fila = -1;
        for (int r = 0; r < v.Datos().Detalle.size() && fila < 0; ++r)
            if (v.Datos().Detalle[r][3].startsWith(c.desde)) fila = r;
        ASSERT_GE(fila, 0) << "the review lists a row of " << c.desde;
        const QString cobranza = v.Datos().Detalle[fila][2];

        int vistas = 0;
        FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& e) {
            ++vistas;
            e.show();
            const ModeloAsientos& m = e.Logica().Modelo();
            const int linea = prueba::LineaEditableDeCuenta(m, c.desde);
            ASSERT_GT(linea, 0) << "the collection's line on " << c.desde;
            prueba::TeclearEnCelda(e, linea, 1, c.tecleado);
            QTest::keyClick(e.TxtEdit, Qt::Key_Return);
            ASSERT_EQ(m.Texto(linea, 1), c.hacia);
            QTest::keyClick(&e, Qt::Key_F2);
            e.hide();
        });
        QTableWidgetItem* celda = v.MSFlexGrid2->item(fila, 1);
        v.MSFlexGrid2->scrollToItem(celda);
        QTest::mouseClick(v.MSFlexGrid2->viewport(), Qt::LeftButton, {}, v.MSFlexGrid2->visualItemRect(celda).center());
        ASSERT_EQ(v.MSFlexGrid2->currentRow(), fila);
        QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        ASSERT_EQ(vistas, 1);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();

        EXPECT_EQ(v.ChkEfectivo->isChecked(), c.efectivo);
        ComoUnaLecturaNueva(v, c.efectivo);
        // The cash rows stay exactly while the box is ticked; the corrected
        // collection is listed under its new account.
        EXPECT_EQ(hayCuenta(v.Datos().Detalle, 3, "1110101"), c.efectivo);
        EXPECT_EQ(hayCuenta(v.Datos().Totales, 0, "1110101"), c.efectivo);
        bool movida = false;
        for (const QStringList& f : v.Datos().Detalle)
            if (f[2] == cobranza && f[3].startsWith(c.hacia)) movida = true;
        EXPECT_TRUE(movida) << cobranza.toStdString();
        // The box clicked again reads the same as it shows.
        QTest::mouseClick(v.ChkEfectivo, Qt::LeftButton);
        QTest::mouseClick(v.ChkEfectivo, Qt::LeftButton);
        ComoUnaLecturaNueva(v, c.efectivo);
    }
}

// "Corregir cobranza" on a receipt of each type, then "Ver Asiento" from a
// right click on the voucher's heading row and on one of its lines: the
// entry program gets every field whole, the type stored "CB  " as "CB", and
// the desk's box stored "   1" as "1".
TEST_F(Revision, VerAsientoHandsTheEntryProgramEachFieldWhole) {
    prueba::SuitePrueba suite;
    suite.Sustituir(QStringLiteral("Ledvor"));
    Estado().gCaja = QStringLiteral("   1");
    for (const QString tipo : {QStringLiteral("CB"), QStringLiteral("CBFP"), QStringLiteral("CBCT")}) {
        SCOPED_TRACE(tipo.toStdString());
        FrmDatosTarjetaCierre v;
        v.Cargar("12/12/2026", "   1");
        int fila = -1;
        for (int r = 0; r < v.Datos().Detalle.size() && fila < 0; ++r)
            if (v.Datos().Detalle[r][2].section('_', 0, 0).trimmed() == tipo) fila = r;
        ASSERT_GE(fila, 0);
        const QString clave = v.Datos().Detalle[fila][2];
        const QString id = clave.section('_', 1);
        ASSERT_EQ(id.size(), 13);
        // The type as the ledger stores it.
        EXPECT_EQ(clave.section('_', 0, 0), tipo.leftJustified(4));
        const QString esperado = "@TC=" + tipo + "|@Sucursal=" + id.left(4) + "|@Numero=" + id.mid(4, 8) +
                                 "|@Letra=" + id.mid(12) + "|";

        QStringList recibidos;
        int vistas = 0;
        FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& e) {
            ++vistas;
            e.show();
            QTableView* g = e.MSFlexGrid1;
            const ModeloAsientos& m = e.Logica().Modelo();
            int linea = -1;
            for (int r = 2; r < m.Filas() && linea < 0; ++r)
                if (m.Fila(r).tipo == FilaAsiento::Tipo::Linea) linea = r;
            ASSERT_EQ(m.Fila(1).tipo, FilaAsiento::Tipo::Cabecera);
            ASSERT_GT(linea, 0);
            for (int r : {1, linea}) {
                GuionEmergentes menu;
                menu->elecciones = {{QStringLiteral("MNU_Emergente_XV_VerAsiento")}};
                const QModelIndex celda = g->model()->index(r - 1, 1);
                g->scrollTo(celda);
                QTest::mouseClick(g->viewport(), Qt::RightButton, {}, g->visualRect(celda).center());
                ASSERT_EQ(menu->mostrados.size(), 1);
                const auto argumento = suite.Argumento(QStringLiteral("Ledvor"));
                ASSERT_TRUE(argumento.has_value()) << r;
                recibidos << prueba::ParametroAdicionalDe(*argumento);
                EXPECT_EQ(prueba::ValorDe(*argumento, QStringLiteral("@Caja")), QStringLiteral("1"));
            }
            e.hide();
        });
        v.show();
        v.MSFlexGrid2->setCurrentCell(fila, 0);
        QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
        EXPECT_EQ(vistas, 1);
        EXPECT_EQ(recibidos, (QStringList{esperado, esperado}));
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    }
}

}  // namespace

// Every amount the day holds reads whole in its column, as the cell draws
// it (text and the cell's margins, in the grid's font): "42.161,13" and the
// demo's own. At the window's first size every detail column shows on a
// 1024 screen without scrolling sideways, and the window opens inside the
// screen it opens on.
TEST_F(Revision, AmountsReadWholeAndEveryColumnShows) {
    AjustarVentanasAPantalla();
    FrmDatosTarjetaCierre v;
    v.Cargar("12/12/2026", "   1");
    for (auto [g, c] : {std::pair{v.MSFlexGrid2, 4}, std::pair{v.MSFlexGrid3, 1}}) {
        ASSERT_GT(g->rowCount(), 0);
        const QFontMetrics fm(g->font());
        const int margenes = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        QStringList importes = {QStringLiteral("42.161,13")};
        for (int r = 0; r < g->rowCount(); ++r) importes << g->item(r, c)->text();
        for (const QString& importe : importes)
            EXPECT_GE(g->columnWidth(c), fm.horizontalAdvance(importe) + margenes) << importe.toStdString();
        EXPECT_GE(g->columnWidth(c), QFontMetrics(g->horizontalHeader()->font()).horizontalAdvance(QStringLiteral("IMPORTE")));
    }
    QTableWidget* g = v.MSFlexGrid2;
    const QMargins margenes = v.layout()->contentsMargins();
    EXPECT_GE(v.width(), g->horizontalHeader()->length() + 2 * g->frameWidth() +
                             g->verticalScrollBar()->sizeHint().width() + margenes.left() + margenes.right());
    EXPECT_LE(v.width(), 1024 - 16) << v.width();
    const int pedido = v.width();
    v.show();
    QCoreApplication::processEvents();
    const QRect area = v.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(v.frameGeometry())) << v.frameGeometry().width();
    // Where the screen left it its width, no column hides.
    if (v.width() == pedido) {
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
    }
}

namespace {

// "Corregir cobranza" on a discounted collection of the demo day, moving
// money between its cash line and its discount line: GRABAR keeps the
// receipt's header (its discount and its total) in step with its lines, so
// the collection detail (header) and the current-account collections
// (ledger) say the same discount. Its total follows its account's line
// when that one changes too, and a line moved to the discount account by
// its account cell moves the header's discount as well.
TEST_F(Revision, CorrectingACollectionKeepsItsHeaderInStepWithItsLines) {
    QSqlQuery q(base.cn().BaseDatos());
    ASSERT_TRUE(q.exec("SELECT h.TC, h.SUCURSAL || h.NUMERO || h.LETRA, e.IdCajas, h.ImpDescuento1, h.IMPORTE, "
                       "trim(h.CUENTA) FROM "
                       "V_MV_CPTE h JOIN MV_ASIENTOS e ON e.TC = h.TC AND e.SUCURSAL = h.SUCURSAL AND e.NUMERO = "
                       "h.NUMERO AND e.LETRA = h.LETRA AND e.CUENTA = '1110101' AND e.[DEBE-HABER] = 'D' WHERE "
                       "h.ImpDescuento1 > 0 AND h.FECHA = '2026-12-12 00:00:00' AND h.ANULADA = 0 ORDER BY h.ID LIMIT 1"));
    ASSERT_TRUE(q.next()) << "the demo day has a discounted collection paid in cash";
    const QString tc = q.value(0).toString(), id = q.value(1).toString(), caja = q.value(2).toString();
    const double descuento0 = q.value(3).toDouble(), total0 = q.value(4).toDouble();
    const QString cliente = q.value(5).toString();
    ASSERT_TRUE(q.exec("SELECT trim(VALOR) FROM TA_CONFIGURACION WHERE CLAVE = 'CUENTADESCUENTOSOTORGADOS'"));
    ASSERT_TRUE(q.next());
    const QString descuentos = q.value(0).toString();
    ASSERT_FALSE(descuentos.isEmpty());
    q.finish();  // no read of the test's own holds the database while the editor writes
    auto cabecera = [&](const char* columna) {
        QSqlQuery h(base.cn().BaseDatos());
        EXPECT_TRUE(h.exec(QString("SELECT %1 FROM V_MV_CPTE WHERE TC = '%2' AND SUCURSAL || NUMERO || LETRA = '%3'")
                               .arg(columna, tc, id)));
        return h.next() ? h.value(0).toDouble() : -1.0;
    };
    auto ledger = [&](const QString& cuenta) {
        QSqlQuery h(base.cn().BaseDatos());
        EXPECT_TRUE(h.exec(QString("SELECT sum(IMPORTE) FROM MV_ASIENTOS WHERE TC = '%1' AND SUCURSAL || NUMERO || "
                                   "LETRA = '%2' AND CUENTA = '%3'")
                               .arg(tc, id, cuenta)));
        return h.next() ? h.value(0).toDouble() : -1.0;
    };
    ASSERT_NEAR(ledger(descuentos), descuento0, 0.005);

    // "Corregir cobranza" on the collection's line in the box's review; the
    // editor, once loaded, is handed to `editar`.
    auto corregir = [&](const std::function<void(FrmModificaAsientos&)>& editar) {
        FrmDatosTarjetaCierre v;
        v.Cargar("12/12/2026", caja);
        int fila = -1;
        for (int r = 0; r < v.Datos().Detalle.size() && fila < 0; ++r)
            if (v.Datos().Detalle[r][2] == tc + "_" + id) fila = r;
        ASSERT_GE(fila, 0) << "the review lists the collection's cash line";
        int vistas = 0;
        FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& e) {
            ++vistas;
            editar(e);
        });
        v.Corregir(fila);
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        EXPECT_EQ(vistas, 1);
    };
    // An amount typed into the cell of the account's line, ended by Enter.
    auto mover = [&](ModificaAsientos& l, const QString& cuenta, int col, double mas) {
        ModeloAsientos& m = l.Modelo();
        if (mas == 0) return;
        for (int r = 1; r < m.Filas(); ++r) {
            if (m.Fila(r).tipo != FilaAsiento::Tipo::Linea || m.Texto(r, 1) != cuenta) continue;
            // The customer's credit is opened to typing as the amounts'
            // tests do; the means of payment are open.
            if (cuenta == cliente) m.FilaModificable(r).celdas.setEditable(col, true);
            EXPECT_TRUE(m.Editable(r, col)) << cuenta.toStdString();
            QString texto = QString::number(clsFunciones::TextoAMoneda(m.Texto(r, col)) + mas, 'f', 2);
            texto.replace('.', ',');
            EXPECT_TRUE(l.TerminarEdicion(r, col, texto));
            return;
        }
        ADD_FAILURE() << "no line on " << cuenta.toStdString();
    };

    const struct {
        const char* nombre;
        double aCaja;      // added to the cash line
        double aDescuento; // added to the discount line
        double aCliente;   // added to the customer's line
    } casos[] = {
        {"cash into discount", -90, 90, 0},
        {"discount back into cash", 90, -90, 0},
        {"more cash and total", 25, 0, 25},
    };
    double descuento = descuento0, total = total0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        corregir([&](FrmModificaAsientos& e) {
            mover(e.Logica(), "1110101", 3, c.aCaja);
            mover(e.Logica(), descuentos, 3, c.aDescuento);
            mover(e.Logica(), cliente, 4, c.aCliente);
            e.show();
            QTest::keyClick(&e, Qt::Key_F2);
        });
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        descuento += c.aDescuento;
        total += c.aCliente;
        EXPECT_NEAR(ledger(descuentos), descuento, 0.005);
        EXPECT_NEAR(cabecera("ImpDescuento1"), descuento, 0.005);
        EXPECT_NEAR(cabecera("IMPORTE"), total, 0.005);
    }

    // A header that cannot be written keeps the lines as they were: the
    // amounts and the header go together or not at all.
    {
        QSqlQuery t(base.cn().BaseDatos());
        ASSERT_TRUE(t.exec("CREATE TRIGGER cabecera_bloqueada BEFORE UPDATE ON V_MV_CPTE BEGIN SELECT "
                           "RAISE(ABORT, 'cabecera bloqueada'); END"));
    }
    corregir([&](FrmModificaAsientos& e) {
        mover(e.Logica(), "1110101", 3, -5);
        mover(e.Logica(), descuentos, 3, 5);
        EXPECT_FALSE(e.Logica().Grabar());
    });
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith("No se grabó ningún importe: No se pudo actualizar la cabecera de"))
        << dialogos->mensajes[0].texto.toStdString();
    dialogos->mensajes.clear();
    EXPECT_NEAR(ledger(descuentos), descuento, 0.005);
    EXPECT_NEAR(cabecera("ImpDescuento1"), descuento, 0.005);
    {
        QSqlQuery t(base.cn().BaseDatos());
        ASSERT_TRUE(t.exec("DROP TRIGGER cabecera_bloqueada"));
    }

    // The cash line's account changed to the discount account, saved at
    // once by Enter in the cell: the header's discount takes it too.
    const double efectivo = ledger("1110101");
    ASSERT_GT(efectivo, 0);
    corregir([&](FrmModificaAsientos& e) {
        ModificaAsientos& l = e.Logica();
        for (int r = 1; r < l.Modelo().Filas(); ++r) {
            if (l.Modelo().Fila(r).tipo != FilaAsiento::Tipo::Linea || l.Modelo().Texto(r, 1) != "1110101") continue;
            QString texto = descuentos;
            EXPECT_TRUE(l.TerminarEdicion(r, ModeloAsientos::cCuenta, texto));
        }
    });
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_NEAR(ledger(descuentos), descuento + efectivo, 0.005);
    EXPECT_NEAR(cabecera("ImpDescuento1"), descuento + efectivo, 0.005);
    EXPECT_NEAR(cabecera("IMPORTE"), total, 0.005);
}

}  // namespace
