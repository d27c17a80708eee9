// The frame of the report: its start, head, section order and guards,
// progress and cancel, errors and footer.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <QFile>

#include <QBuffer>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QPushButton>

#include "BaseTomada.h"
#include "DialectoSQL.h"
#include "EscritorInforme.h"
#include "EsperaInicio.h"
#include "InformePrueba.h"
#include "LimiteArchivo.h"
#include "MarcoProgreso.h"
#include "SeccionesSaldo.h"
#include "clsRecordset.h"

namespace {

using namespace prueba;

// Each test makes one or more runs over the demo day and then compares up to four traces of a run:
// the page on disk, the fields of estado, what progreso recorded and the boxes dialogos was asked
// to show. The helpers and those recorders come from InformeBase, so a section plugged into
// informe here is the one correr runs.
class MarcoInforme : public InformeBase {
protected:
    // The base goes first because the demo load and its error text both use base->cn(). A failed
    // load is a fatal failure in SetUp, so googletest skips the test body instead of running it
    // against an empty day.
    void SetUp() override {
        InformeBase::SetUp();
        ASSERT_TRUE(cargarDiaDemo()) << base->cn().UltimoError().descripcion.toStdString();
        abrirPrincipal();
    }
    // The box text is the number, padding and the name; a run reduces it to the number
    // right-aligned in four characters, "   2". Tests that read the page keep the entry they
    // passed, since its ArchTemp names the file.
    EntradaInforme caja2() { return entrada(QStringLiteral("12/12/2026"), QStringLiteral("2    CAJA 2")); }
};

TEST_F(MarcoInforme, ARunWritesTheWholePageAndLeavesTheStateForTheConsole) {
    QString estadoLeido;
    // Starts at true, the opposite of the expected value, so the later EXPECT_FALSE also proves
    // that the callback ran.
    bool cerradaLeida = true;
    informe.AlLeerEstado = [&](const QString& e, bool c) {
        estadoLeido = e;
        cerradaLeida = c;
    };
    const EntradaInforme e = caja2();
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    EXPECT_EQ(estadoLeido, QStringLiteral("Abierto"));
    EXPECT_FALSE(cerradaLeida);
    EXPECT_EQ(estado.UltimoReporte, e.ArchTemp);
    // Right-aligned in four characters, as the tables store IdCaja. The queries below compare with
    // '   2' for the same reason; an unpadded '2' would match no row.
    EXPECT_EQ(estado.CajaReporte, QStringLiteral("   2"));
    EXPECT_EQ(estado.FechaReporte, QStringLiteral("12/12/2026"));
    EXPECT_EQ(Estado().gCaja, QStringLiteral("   2"));
    EXPECT_GT(estado.IdCierre, 0);
    // The closing record of the box and date was created.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA WHERE IdCaja = '   2' AND FechaOperativa = "
                                   "'2026-12-12 00:00:00'"))
                  .toInt(),
              1);
    // Without range mode both ends of the date range are the operating day. The last condition
    // keeps the lines whose OrdenDeCompra is empty or null, so lines already marked with a closing
    // stay out. The text is compared whole, double spaces included.
    EXPECT_EQ(estado.FiltroReporte,
              QStringLiteral(" WHERE   (FECHA>='2026-12-12 00:00:00' AND FECHA<='2026-12-12 00:00:00')  AND IDCAJAS = "
                             "'   2' AND (OrdenDeCompra = '' or OrdenDeCompra is null) "));
    EXPECT_FALSE(progreso.visible);
    // The progress display is shown once for the whole run, not once per section, and is hidden
    // again at the end.
    EXPECT_EQ(progreso.mostrado, 1);

    const QString pagina = leer(e.ArchTemp);
    EXPECT_TRUE(pagina.startsWith(QStringLiteral("<HTML><HEAD>")));
    // The last line carries one more carriage return than the others, and the check pins it.
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("</body></html>\r\r\n")));
    // The box is open, so the Cierre cell holds nothing but its spaces.
    // AClosedBoxShowsItsClosingTime checks the same cell with a time in it.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableSubcaption> Fecha Operativa: 12/12/2026 </TD>\r\n"
                                               "<TD CLASS=TableSubcaption> U.Negocio:    1 </TD>\r\n"
                                               "<TD CLASS=TableSubcaption> Caja: 2    CAJA 2 </TD>\r\n"
                                               "<TD CLASS=TableSubcaption> Encargado...: CAJERO1</TD>\r\n"
                                               "<TD CLASS=TableSubcaption> Cierre:  </TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableTituloPrincipal WIDTH=25%> Terminal/PC: SQLITE </TD>")));
    // Balances, then the detail block, then the signatures.
    const qsizetype consolidado = pagina.indexOf(QStringLiteral("SALDO CONSOLIDADO DE CAJA"));
    const qsizetype detallado = pagina.indexOf(QStringLiteral("SALDO DETALLADO DE CAJA"));
    const qsizetype bloque = pagina.indexOf(QStringLiteral(" <div style='background-color:#F3F6FA; width:100%;'>"));
    const qsizetype firmas = pagina.indexOf(QStringLiteral("    Firma Cajero"));
    // indexOf gives -1 for a text that is absent, so a missing part breaks the rising chain just
    // as a misplaced one does.
    EXPECT_TRUE(0 < consolidado && consolidado < detallado && detallado < bloque && bloque < firmas);
    EXPECT_TRUE(pagina.contains(QStringLiteral(" </div>\r\n<TABLE Border=0  WIDTH=100%>\r\n <tr>\r\n")));
}

TEST_F(MarcoInforme, AnEmptyBoxListRunsTheReportForTheRunTimeBox) {
    // The fallback box is padded for the report's state ("3" becomes "   3"), but the global keeps
    // the text it had. When the entry names a box, as in the test above, the global takes the
    // padded number instead.
    Estado().gCaja = QStringLiteral("3");
    ASSERT_EQ(correr(entrada(QStringLiteral("12/12/2026"), QString())), ResultadoInforme::Completo);
    EXPECT_EQ(estado.CajaReporte, QStringLiteral("   3"));
    EXPECT_EQ(Estado().gCaja, QStringLiteral("3"));
}

TEST_F(MarcoInforme, ADateThatIsNoDateWritesNothing) {
    const EntradaInforme e = entrada(QStringLiteral("31/02/2026"), QStringLiteral("2    CAJA 2"));
    // A value from an earlier report, so the checks below can tell "left alone" from "never set".
    estado.UltimoReporte = QStringLiteral("anterior.html");
    EXPECT_EQ(correr(e), ResultadoInforme::FechaIncorrecta);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("Fecha incorrecta"));
    // 0 is the plain OK box of the VB button numbering: there is nothing for the cashier to
    // decide.
    EXPECT_EQ(dialogos->mensajes[0].botones(), 0);
    EXPECT_TRUE(dialogos->mensajes[0].titulo.isEmpty());
    EXPECT_FALSE(QFile::exists(e.ArchTemp));
    EXPECT_EQ(progreso.mostrado, 0);
    // The typed date does reach the state although it is refused; what the refusal prevents is the
    // page, the progress display and the closing record.
    EXPECT_EQ(estado.FhOperativa, QStringLiteral("31/02/2026"));
    EXPECT_EQ(estado.UltimoReporte, QStringLiteral("anterior.html"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA")).toInt(), 0);
}

TEST_F(MarcoInforme, StepsRunInTheOrderOfTheSectionTable) {
    ASSERT_EQ(correr(caja2()), ResultadoInforme::Completo);
    // The first three steps show even when their section is not written;
    // with no option ticked the sales totals, the current-account tables and
    // the transfers run too, each with its step, in the table's order.
    EXPECT_EQ(progreso.titulos.join(QLatin1Char('|')).toStdString(),
              "Preparando lectura|saldo consolidado|saldo detallado|saldo tarjetas|acumulado ventas|cobranzas cta "
              "cte|ventas cta cte|Transferencias");
    // One step per consolidated row, with its account as the detail line.
    EXPECT_TRUE(progreso.detalles.contains(QStringLiteral("1110101")));
}

TEST_F(MarcoInforme, PluggedSectionsFollowTheirGuardsAndOrder) {
    QStringList escritas;
    auto marcador = [&](const QString& nombre) {
        return [&escritas, nombre](ContextoInforme& ctx) {
            escritas << nombre;
            ctx.NumeroArc.Linea(QStringLiteral("<!-- ") + nombre + QStringLiteral(" -->"));
        };
    };
    informe.EstablecerSeccion(Seccion::AcumuladoVentas, marcador(QStringLiteral("acumulado")));
    informe.EstablecerSeccion(Seccion::Cancelados, marcador(QStringLiteral("cancelados")));
    informe.EstablecerSeccion(Seccion::PorRubro, marcador(QStringLiteral("rubro")));
    informe.EstablecerSeccion(Seccion::Excluidos, marcador(QStringLiteral("excluidos")));
    informe.EstablecerSeccion(Seccion::DetalleMensual, marcador(QStringLiteral("mensual")));
    // These two are present without having been plugged in by this test: InformeCaja comes with
    // sections of its own, and EstablecerSeccion puts another in the place of the one named.
    EXPECT_TRUE(informe.TieneSeccion(Seccion::SaldoConsolidado));
    EXPECT_TRUE(informe.TieneSeccion(Seccion::DetalleDiario));

    // The option values follow the VB check box: 0 unticked, 1 ticked, 2 grayed. The guards treat
    // 2 differently, so the cases cover it: chkMostrarExcluidos accepts any of the two set values,
    // while chkNoMostrarCancelados and ChkPorRubro act on 1 alone.
    const struct {
        OpcionesInforme opciones;
        QStringList esperadas;
    } casos[] = {
        // No option keys: every hideable section shows, no detail section.
        {OpcionesInforme{}, {QStringLiteral("acumulado"), QStringLiteral("cancelados")}},
        {[] {
             OpcionesInforme o;
             o.chkOcultarTotalVentaCpte = 1;
             o.chkNoMostrarCancelados = 1;
             o.ChkPorRubro = 1;
             o.chkMostrarExcluidos = 2;  // grayed counts as on
             o.ChkDetalleMensual = 1;
             return o;
         }(),
         {QStringLiteral("rubro"), QStringLiteral("excluidos"), QStringLiteral("mensual")}},
        {[] {
             OpcionesInforme o;
             o.chkNoMostrarCancelados = 2;  // grayed is not 1: still written
             o.ChkPorRubro = 2;             // grayed is not 1: not written
             return o;
         }(),
         {QStringLiteral("acumulado"), QStringLiteral("cancelados")}},
    };
    for (const auto& c : casos) {
        // Both lists grow across runs of the same informe, so they are emptied before each case.
        escritas.clear();
        progreso.titulos.clear();
        EntradaInforme e = caja2();
        e.Opciones = c.opciones;
        ASSERT_EQ(correr(e), ResultadoInforme::Completo);
        // Compares the order as well as the names: the sections must be written in the table's
        // order, whatever order they were plugged in.
        EXPECT_EQ(escritas, c.esperadas);
        const QString pagina = leer(e.ArchTemp);
        if (c.esperadas.contains(QStringLiteral("rubro"))) {
            // The detail sections belong inside the shaded block, after its opening div.
            EXPECT_LT(pagina.indexOf(QStringLiteral("background-color:#F3F6FA")), pagina.indexOf(QStringLiteral("<!-- rubro")));
            EXPECT_TRUE(progreso.titulos.contains(QStringLiteral("Detalle Rubros (todas las cajas)")));
            EXPECT_TRUE(progreso.titulos.contains(QStringLiteral("Detalle Mensual")));
        }
        // A hidden sales total leaves no step title either, unlike the first three steps, which
        // show even when their section is not written.
        EXPECT_EQ(progreso.titulos.contains(QStringLiteral("acumulado ventas")),
                  c.esperadas.contains(QStringLiteral("acumulado")));
    }
}

// The three rows cover escaping ('a<b' becomes a&lt;b), a NULL amount (0,00) and a thousands
// separator (1.000,00). The total is 12.5 + 0 + 1000 = 1.012,50. Cant is a plain number: it keeps
// no decimals, and its last value is written as 5.
TEST_F(MarcoInforme, TheTableStepAlternatesRowsAndTotalsTheAmountColumn) {
    informe.EstablecerSeccion(Seccion::Transferencias, [](ContextoInforme& ctx) {
        ctx.AnchoTabla = 70;
        ctx.TituloSeccion(QStringLiteral("Prueba"));
        clsRecordset rs;
        // A fatal assertion in a lambda leaves the lambda, not the test, and needs it to return
        // void. The run would then go on to its end with the failure already recorded.
        ASSERT_TRUE(ctx.Consultar(QStringLiteral("SELECT 'a<b' AS Nombre, 12.5 AS Importe, 3 AS Cant UNION ALL "
                                                 "SELECT 'c', NULL, 4 UNION ALL SELECT 'd', 1000, 5"),
                                  rs));
        ctx.EscribirTabla(rs);
        clsRecordset vacio;
        // The false condition gives a result with columns but no rows. Importes2 still gets a
        // total cell, so a column need not be called exactly Importe to count as an amount.
        ASSERT_TRUE(ctx.Consultar(QStringLiteral("SELECT 'x' AS A, 'y' AS Importes2 WHERE 1 = 0"), vacio));
        ctx.EscribirTabla(vacio);
    });
    const EntradaInforme e = caja2();
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString pagina = leer(e.ArchTemp);
    // The piece of the page from the section's title to the "&nbsp " after its table, as lines.
    // value() gives an empty text for a line that is not there, so a short piece fails the
    // comparison instead of reading out of range.
    const QStringList l = tramo(pagina, QStringLiteral(">Prueba<"), QStringLiteral("&nbsp "));
    EXPECT_EQ(l.value(0), QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=70%><TR CLASS=TableTitulo>"
                                         "<td ALIGN=center >Prueba</td><TD ALIGN=center ></td></TR></TABLE>"));
    // The width of 70 set in AnchoTabla reaches both the title table and the table of rows.
    EXPECT_EQ(l.value(1), QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=70%>"));
    // The balance sections use their own row class: the first alternating
    // row of the page is odd.
    EXPECT_TRUE(l.contains(QStringLiteral("<TD CLASS=TableRowImpar>a&lt;b </TD>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<TD align=right CLASS=TableRowImpar>12,50 </TD>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<TD align=right CLASS=TableRowPar>0,00 </TD>")));
    // The third row is odd again: the classes go Impar, Par, Impar over the three rows.
    EXPECT_TRUE(l.contains(QStringLiteral("<TD align=right CLASS=TableRowImpar>1.000,00 </TD>")));
    EXPECT_TRUE(l.contains(QStringLiteral(" <TD align=right class=TableRowTotal >1.012,50  </TD>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<TD align=right CLASS=TableRowImpar>5 </TD>")));
    // With no rows only the captions and an empty total are written.
    const QStringList v = tramo(pagina, QStringLiteral("<TD CLASS=TableCaption> Importes2 </TD>"), QStringLiteral("&nbsp "));
    EXPECT_TRUE(v.contains(QStringLiteral(" <TD align=right class=TableRowTotal >0,00  </TD>")));
}

TEST_F(MarcoInforme, ACancelStopsTheRunAtItsNextStep) {
    estado.UltimoReporte = QStringLiteral("anterior.html");
    const EntradaInforme e = caja2();
    progreso.cancelarEn = 3;  // while the first consolidated row steps
    EXPECT_EQ(correr(e), ResultadoInforme::Cancelado);
    EXPECT_FALSE(progreso.visible);
    // The cut page stays on disk after a cancel, but the state still names the earlier report, so
    // whoever reads UltimoReporte does not get a half-written one.
    EXPECT_EQ(estado.UltimoReporte, QStringLiteral("anterior.html"));
    const QString pagina = leer(e.ArchTemp);
    EXPECT_TRUE(pagina.contains(QStringLiteral("SALDO CONSOLIDADO DE CAJA")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("</body></html>")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("SALDO DETALLADO DE CAJA")));

    // The next run clears the request and completes.
    progreso.cancelarEn = -1;
    // Uses the same InformeCaja and the same page name as the cancelled run, so neither the old
    // request nor the partial file may get in the way.
    EXPECT_EQ(correr(e), ResultadoInforme::Completo);
    EXPECT_EQ(estado.UltimoReporte, e.ArchTemp);
}

TEST_F(MarcoInforme, TheConsolesFrameCancelsFromItsButton) {
    MarcoProgreso marco;
    // A second InformeCaja over the real widget; the fixture's own one reports to the recorder
    // progreso, which has no button to click.
    InformeCaja conMarco(marco, seleccion);
    EXPECT_TRUE(marco.isHidden());
    // A click on "Cancelar proceso" while the first step lets events run.
    conMarco.EstablecerSeccion(Seccion::SaldoConsolidado, [&](ContextoInforme& ctx) {
        EXPECT_TRUE(marco.isVisible());
        // The step's title is already on the label when the section's code starts.
        EXPECT_EQ(marco.LblCartel1()->text(), QStringLiteral("saldo consolidado"));
        marco.CmdCancelaProceso()->click();
        // After a cancel Paso does not return to the section: the run is left from inside this
        // call, so code after it is reached only if the cancel was missed. A section must
        // therefore hold nothing that needs a later line to release it.
        ctx.Paso();
        ADD_FAILURE() << "the run goes on after a cancel";
    });
    EXPECT_EQ(conMarco.verDetalleCaja(caja2(), estado), ResultadoInforme::Cancelado);
    EXPECT_TRUE(marco.isHidden());
    // The request stays set after the run ends; it is the start of a run that clears it.
    EXPECT_TRUE(marco.Cancelado());
    EXPECT_EQ(marco.CmdCancelaProceso()->text(), QStringLiteral("Cancelar proceso"));
}

TEST_F(MarcoInforme, AFailedQueryAsksAndTheAnswerDecides) {
    int corridas = 0;
    informe.EstablecerSeccion(Seccion::Transferencias, [&](ContextoInforme& ctx) {
        ++corridas;
        clsRecordset rs;
        const bool ok = ctx.Consultar(QStringLiteral("SELECT * FROM TABLA_QUE_NO_EXISTE"), rs);
        ctx.NumeroArc.Linea(ok ? QStringLiteral("<!-- ok -->") : QStringLiteral("<!-- sin filas -->"));
    });
    // Retry, then ignore: the section goes on without rows.
    dialogos->respuestas = {4, 5};
    const EntradaInforme e = caja2();
    EXPECT_EQ(correr(e), ResultadoInforme::Completo);
    ASSERT_EQ(dialogos->mensajes.size(), 2);
    // 16 is VB's critical icon.
    EXPECT_EQ(dialogos->mensajes[0].icono(), 16);
    EXPECT_TRUE(leer(e.ArchTemp).contains(QStringLiteral("<!-- sin filas -->")));

    // Abort: the run is abandoned and the page not shown.
    dialogos->mensajes.clear();
    // 3 is Abort. Consultar then does not come back to the section, which is why the page ends
    // without its closing tags.
    dialogos->respuestas = {3};
    estado.UltimoReporte = QStringLiteral("anterior.html");
    EXPECT_EQ(correr(e), ResultadoInforme::Abandonado);
    EXPECT_EQ(estado.UltimoReporte, QStringLiteral("anterior.html"));
    EXPECT_FALSE(progreso.visible);
    EXPECT_FALSE(leer(e.ArchTemp).contains(QStringLiteral("</body></html>")));
}

// The report while another program holds the database: the first read
// waits, says so after two seconds, gives up at the connection's wait with
// the lock in the error box, and the run ends there (no read after it, no
// page), never a second wait nor a page made of values nobody read.
TEST_F(MarcoInforme, AReportOnAHeldDatabaseSaysTheLockOnceAndLeavesNoPage) {
    qint64 ahora = 0;
    // The wait runs on a false clock: a pause moves ahora forward instead of sleeping, so the test
    // takes no real time and can measure exactly how long the report waited.
    EsperaInicioPruebas::EstablecerReloj([&] { return ahora; });
    EsperaInicioPruebas::EstablecerPausa([&](int ms) { ahora += ms; });
    const EntradaInforme e = caja2();
    estado.UltimoReporte = QStringLiteral("anterior.html");
    dialogos->respuestas = {vb::vbAbort};
    ResultadoInforme resultado = ResultadoInforme::Completo;
    {
        // The other holder keeps the database for as long as this object lives, so the inner block
        // bounds the lock to the run. The result is declared outside so that it can be checked
        // once the lock is gone.
        BaseTomada otro(base->ruta());
        ASSERT_TRUE(otro.tomada);
        resultado = correr(e);
    }
    // The hooks are static and hold references to the local ahora; left in place, they would point
    // at a dead variable in later tests.
    EsperaInicioPruebas::EstablecerReloj(nullptr);
    EsperaInicioPruebas::EstablecerPausa(nullptr);
    EXPECT_EQ(resultado, ResultadoInforme::Abandonado);
    QStringList avisos, cajas;
    // Notices that only inform are told apart from the boxes that ask, since one of each is
    // expected.
    for (const DialogosGuion::Mensaje& m : std::as_const(dialogos->mensajes))
        (m.tipo == QLatin1String("Aviso") ? avisos : cajas) << m.texto;
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().startsWith(QStringLiteral("Otro programa tiene en uso la base de datos")));
    ASSERT_EQ(cajas.size(), 1) << cajas.join('\n').toStdString();
    EXPECT_TRUE(cajas.first().contains(DialectoSQL::TextoEsperaBloqueo())) << cajas.first().toStdString();
    // With a connection wait of W ms, the time spent must lie from W up to, but not including, 2W:
    // the whole wait was used, and a second read did not start another.
    EXPECT_GE(ahora, gConexion().EsperaBloqueoMs());
    EXPECT_LT(ahora, 2 * gConexion().EsperaBloqueoMs());
    EXPECT_EQ(estado.UltimoReporte, QStringLiteral("anterior.html"));
    EXPECT_FALSE(QFile::exists(e.ArchTemp));
    EXPECT_FALSE(progreso.visible);
}

// TEMP on a full disk (the page's name leads to /dev/full): the failed
// write is said as error 75 with its file, the run is abandoned, the state
// keeps the last whole report and nothing is left under the page's name.
TEST_F(MarcoInforme, AReportTheDiskCannotHoldIsSaidAndLeavesNoPage) {
    if (!QFileInfo(QStringLiteral("/dev/full")).exists()) GTEST_SKIP() << "no /dev/full";
    EntradaInforme e = caja2();
    // /dev/full opens normally but refuses each write for lack of space, so the page's creation
    // succeeds and its writing fails. The link can be made only while nothing else has the page's
    // name.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), e.ArchTemp));
    estado.UltimoReporte = QStringLiteral("anterior.html");
    // Even Ignore ends in Abandonado: a page that could not be written has nothing to go on with.
    dialogos->respuestas = {vb::vbIgnore};
    EXPECT_EQ(correr(e), ResultadoInforme::Abandonado);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith(
        QStringLiteral("Ha ocurrido el siguiente error (75) No se pudo escribir el informe ") + e.ArchTemp))
        << dialogos->mensajes[0].texto.toStdString();
    EXPECT_EQ(dialogos->mensajes[0].botones(), vb::vbAbortRetryIgnore);
    EXPECT_EQ(estado.UltimoReporte, QStringLiteral("anterior.html"));
    // exists() follows a link to its target, so it misses a link whose target is gone; isSymLink()
    // looks at the link itself. Together they show that the name is free.
    EXPECT_FALSE(QFileInfo(e.ArchTemp).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(e.ArchTemp));
}

// A run the cashier abandons (a query failed: Anular) while TEMP is full:
// the page, empty (its name leads to /dev/full) or cut where the disk
// stopped taking it (no file may grow past 1 000 bytes meanwhile), is not
// left in TEMP for a later road to show, print or mail. The state keeps the
// last whole report.
TEST_F(MarcoInforme, AReportAbandonedOnAFullDiskLeavesNoPage) {
    for (const bool cortada : {false, true}) {
        SCOPED_TRACE(cortada ? "cut" : "empty");
        EntradaInforme e = caja2();
        // The two cases use separate names, so nothing left by the first can affect the second.
        e.ArchTemp = temp.ruta(cortada ? QStringLiteral("CRM_cortada.html") : QStringLiteral("CRM_vacia.html"));
        if (!cortada) {
            if (!QFileInfo::exists(QStringLiteral("/dev/full"))) continue;
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), e.ArchTemp));
        }
        informe.EstablecerSeccion(Seccion::Transferencias, [cortada](ContextoInforme& ctx) {
            if (cortada) {
                // The limit lasts for this block only and is lifted before the query, so it does
                // not touch the database's own files. The loop writes 3000 lines of 99 characters,
                // about 297 000 in all, far past the 1 000 bytes allowed.
                LimiteArchivo limite(1000);
                for (int i = 0; i < 3000; ++i) ctx.NumeroArc.Linea(QString(99, QLatin1Char('x')));
            }
            clsRecordset rs;
            ctx.Consultar(QStringLiteral("SELECT * FROM TABLA_QUE_NO_EXISTE"), rs);
        });
        estado.UltimoReporte = QStringLiteral("anterior.html");
        dialogos->mensajes.clear();
        dialogos->respuestas = {vb::vbAbort};
        EXPECT_EQ(correr(e), ResultadoInforme::Abandonado);
        // The one box is the failed query's. The write that failed as well must not ask a second
        // time about a run already given up.
        ASSERT_EQ(dialogos->mensajes.size(), 1);
        EXPECT_EQ(estado.UltimoReporte, QStringLiteral("anterior.html"));
        EXPECT_FALSE(QFileInfo(e.ArchTemp).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(e.ArchTemp));
    }
    // Removing the page takes away the link and not the device it led to.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
}

TEST_F(MarcoInforme, AClosedBoxShowsItsClosingTime) {
    // The record is in place before the run, with the padded box number and the day at midnight,
    // the form in which the run looks for it. Its FechaCierre is what makes the box closed; the
    // record a run creates for an open box leaves the Cierre cell blank.
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, FechaCierre) VALUES "
                            "(1, '   2', '2026-12-12 00:00:00', '2026-12-12 21:15:00')"));
    bool cerrada = false;
    informe.AlLeerEstado = [&](const QString&, bool c) { cerrada = c; };
    const EntradaInforme e = caja2();
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(estado.Estado, QStringLiteral("Cerrado"));
    EXPECT_TRUE(leer(e.ArchTemp).contains(QStringLiteral("<TD CLASS=TableSubcaption> Cierre: 12/12/2026 21:15:00 </TD>")));
}

TEST(SobranteFaltante, TheSignOfTheDifferenceDecidesTheCells) {
    // These tests do not use the fixture, so they set the decimals in the shared state themselves
    // and reset it at the end; otherwise the value would carry over to later tests.
    Estado().gCantidadDecimales = QStringLiteral("2");
    // The difference is what the books expect less what was counted: below zero is a surplus,
    // above zero a shortage. The cell shows the amount without its sign, so -1234.5 gives 1.234,50
    // under SOBRANTE. Each sign is tried with and without counted notes.
    const struct {
        double diferencia, billetes;
        const char* celdas;
    } casos[] = {
        {-100, 500, " <td class=TableRowOtrosSobrante > Diferencia (SOBRANTE DE CAJA) </td> <td align=right "
                    "class=TableRowOtrosSobrante > 100,00 </td>"},
        {100, 500, " <td class=TableRowOtrosFaltante > Diferencia (FALTANTE DE CAJA) </td> <td align=right "
                   "class=TableRowOtrosFaltante > 100,00 </td>"},
        {0, 500, " <td class=TableRowOtrosOK> No hay diferencia </td> <td align=right class=TableRowOtrosOK> 0,00 </td>"},
        // With nothing counted, what the books expect is missing: a shortage.
        {200, 0, " <td class=TableRowOtrosFaltante > Diferencia (FALTANTE DE CAJA) </td> <td align=right "
                 "class=TableRowOtrosFaltante > 200,00 </td>"},
        {-1234.5, 0, " <td class=TableRowOtrosSobrante > Diferencia (SOBRANTE DE CAJA) </td> <td align=right "
                     "class=TableRowOtrosSobrante > 1.234,50 </td>"},
        {0, 0, " <td class=TableRowOtrosOK> No hay diferencia </td> <td align=right class=TableRowOtrosOK> 0,00 </td>"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SeccionesSaldo::VerDetalleCajaSobranteFaltante(c.diferencia, c.billetes), QString::fromLatin1(c.celdas))
            << c.diferencia << " " << c.billetes;
    ReiniciarEstado();
}

TEST(SobranteFaltante, TheCashDetailTableIsWrittenLineByLine) {
    Estado().gCantidadDecimales = QStringLiteral("2");
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    {
        // The writer is destroyed before the buffer is read, so whatever it may still hold has
        // been written by then. The buffer is declared outside because it has to outlive the
        // writer.
        EscritorInforme arc(&b);
        // The arguments do not follow the order of the rows: 50 is the table's width, 220 income,
        // 130 expenses, 1000 the initial fund, 2000 the notes handed in, 100 transfers and 500 the
        // cash collected.
        SeccionesSaldo::Encabezado1(arc, 50, 220, 130, 1000, 2000, 100, 500, 7);
    }
    // Money that leaves the box is written in brackets with the negative class, although it is
    // passed as a positive number. The text stops after opening a new row, with the table still
    // open: the caller has to go on with that row's cells, such as the pair
    // VerDetalleCajaSobranteFaltante returns.
    EXPECT_EQ(QString::fromLatin1(b.data()),
              QStringLiteral(" <table Border=1 CellPadding=3 CellSpacing=0 WIDTH=50%>\r\n <tr>\r\n"
                             " <td class=TableTitulo > DETALLE EFECTIVO </td>\r\n <td class=TableTitulo> IMPORTE </td>\r\n"
                             " </tr>\r\n"
                             " <tr>\r\n <td class=TableRowOtros > Fondo Fijo Inicial</td>\r\n"
                             " <td align=right class=TableRowOtros > 1.000,00 </td>\r\n </tr>\r\n"
                             " <tr>\r\n <td class=TableRowOtros > Total Efectivo Cobrado </td>\r\n"
                             " <td align=right class=TableRowOtros > 500,00 </td>\r\n </tr>\r\n"
                             " <tr>\r\n <td class=TableRowOtros > Total Ingresos </td>\r\n"
                             " <td align=right class=TableRowOtros > 220,00 </td>\r\n </tr>\r\n"
                             " <tr>\r\n <td class=TableRowOtros > Total Egresos </td>\r\n"
                             " <td align=right class=TableRowOtrosNegativo > (130,00) </td>\r\n </tr>\r\n"
                             " <tr>\r\n <td class=TableRowOtros > Total Transferencias </td>\r\n"
                             " <td align=right class=TableRowOtrosNegativo > (100,00) </td>\r\n </tr>\r\n"
                             " <tr>\r\n <td class=TableRowOtros > Total Billetes Rendidos </td>\r\n"
                             " <td align=right class=TableRowOtrosNegativo > (2.000,00) </td>\r\n </tr>\r\n <tr>\r\n"));
    ReiniciarEstado();
}

// The frame stands over the report's browser, which paints nothing into the
// window's own picture: a surface like it here. A line that changed is
// drawn in place of the one before it, not over it.
TEST(MarcoProgresoDibujo, AChangedLineIsDrawnInPlaceOfTheOneBefore) {
    QWidget ventana;
    ventana.resize(420, 260);
    auto* navegador = new QWidget(&ventana);
    // The attribute tells Qt that the widget paints all of its area, so Qt does not clear what
    // lies beneath. As this plain widget paints nothing, old pixels would stay unless the frame
    // covers them itself.
    navegador->setAttribute(Qt::WA_OpaquePaintEvent);
    navegador->setGeometry(ventana.rect());
    // Created after navegador, so it is stacked above it. It is also declared after ventana, so it
    // is destroyed first and leaves its parent; in the reverse order the window would delete an
    // object that lives on the stack.
    MarcoProgreso marco(&ventana);
    marco.setGeometry(30, 30, 360, 160);
    ventana.show();
    marco.Mostrar();
    // Pending paint events are delivered first, and the picture is then taken from the screen.
    // Rendering the widget into an image would paint it afresh and hide any leftovers.
    const auto pantalla = [&] {
        QApplication::processEvents();
        return ventana.screen()->grabWindow(ventana.winId()).toImage();
    };
    // Counts the dark pixels (gray below 128) within a label's rectangle, moved into the window's
    // coordinates. QRect's bottom() and right() are the last row and column inside it, hence the
    // inclusive limits.
    const auto tinta = [&](const QImage& imagen, const QLabel* linea) {
        const QRect r(linea->mapTo(&ventana, QPoint(0, 0)), linea->size());
        int oscuros = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) oscuros += qGray(imagen.pixel(x, y)) < 128;
        return oscuros;
    };
    // Wide letters leave plenty of ink in both lines, so a remainder of the old text would be easy
    // to count.
    marco.MostrarTextos(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMM"), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWW"));
    const QImage antes = pantalla();
    marco.MostrarTextos(QString(), QStringLiteral("i"));
    const QImage despues = pantalla();
    // Makes the next check meaningful: no ink afterwards proves something only if there was ink
    // before.
    ASSERT_GT(tinta(antes, marco.LblCartel1()), 50);
    EXPECT_EQ(tinta(despues, marco.LblCartel1()), 0);
    // A lone "i" needs a small part of the ink of a row of W. Had it been drawn over the old line,
    // the count would have stayed about the same instead of falling below a fifth.
    EXPECT_LT(tinta(despues, marco.LblCartel2()), tinta(antes, marco.LblCartel2()) / 5);
}

}  // namespace
