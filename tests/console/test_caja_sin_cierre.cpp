// A box whose record nobody closed, on a day another box's "Cierre Diario"
// closed: its record stored no over/short, so its page states the one it
// computes now, the same figure its X and Z tickets print, and the page over
// every box states each box's own over/short added. A box that closed its
// own record (an X closing) still states what it stored, even once its
// figures changed. On an open day, only the boxes that counted (or closed)
// state one. On the demo day as the program ships it, in normal and in range
// mode, through the console's commands and pages.
#include <gtest/gtest.h>

#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ConsolaFalsa.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ImprimeCierre.h"
#include "InformePrueba.h"
#include "ResumenTicket.h"
#include "SalidaReporte.h"
#include "SeleccionComprobantes.h"

namespace {

namespace CAC = CierreAperturaCaja;

const QString kFecha = QStringLiteral("12/12/2026");
const QString kDia = QStringLiteral("'2026-12-12 00:00:00'");

// Stands in for the ticket's preview: nothing is shown.
struct SinPantalla : ISalidaReporte {
    bool Mostrar(QTextDocument&, const QPageLayout&, const QString&, QString*) override { return true; }
    bool Imprimir(QTextDocument&, const QPageLayout&, const QString&, const QString&, QString*) override { return true; }
};

// The console with the report's own selection in range mode.
struct Consola : prueba::ConsolaFalsa {
    const SeleccionComprobantes* seleccion = nullptr;
    ComprobantesElegidos ComprobantesIncluidos() const override {
        return rango ? seleccion->Elegidos() : ComprobantesElegidos::Todos();
    }
};

// What a box's page states in its cash detail.
struct Pagina {
    prueba::DetalleEfectivo detalle;
    bool nota = false;         // "Las cifras de este día cambiaron ..."
    bool sinHoraCierre = false;  // "Cierre:" blank
    double Declarada() const { return prueba::DifCajaDe(detalle); }
};

// The console, its prompts and the pages and tickets of the boxes of one day.
class SinCierre : public prueba::InformeBase {
protected:
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        EstablecerDialogos(nullptr);
        InformeBase::TearDown();
    }
    // The console on `fecha`, every question answered Yes but the transfer
    // between boxes: No.
    void enConsola(const QString& fecha) {
        abrirPrincipal();
        EstablecerDialogos(&guion);
        guion.alMostrar = [this](const QString& texto) {
            if (texto.contains(QStringLiteral("Desea realizar la transferencia?"))) guion.respuestas = {vb::vbNo};
        };
        EstablecerSalidaReporte(&pantalla);
        informe.CargarSeleccion = [this](ContextoInforme& ctx, const QString& fhDesde, const QString& caja) {
            seleccion.CargaComprobantesASeleccionar(
                ctx.cn, {consola.fecha, consola.fecha, fhDesde, caja, ctx.TodasCajas, ctx.IncluirRendidos, QString()},
                [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
        };
        consola.seleccion = &seleccion;
        consola.rango = rango;
        consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = fecha;
        elegirCaja(QStringLiteral("1"));
    }
    QString mostrados() const { return guion.textosMostrados().join(QLatin1Char('\n')); }

    // "N CAJA N" chosen in the console's list.
    void elegirCaja(const QString& caja) {
        consola.caja = caja + QStringLiteral("    CAJA ") + caja;
        consola.cajaReporte = caja.rightJustified(4, QLatin1Char(' '));
        Estado().gCaja = caja;
    }
    // "Aceptar  >>>": the page of the chosen box (or of every box).
    QString correrPagina(bool todas) {
        EntradaInforme e = entrada(consola.fecha, todas ? QString() : consola.caja,
                                todas ? QStringLiteral("CRM_todas.html") : QStringLiteral("CRM_1.html"));
        e.TodasCajas = todas;
        e.CierreCajaRango = rango;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo) << mostrados().toStdString();
        return leer(e.ArchTemp);
    }
    Pagina pagina(bool todas = false) {
        const QString p = correrPagina(todas);
        Pagina r;
        r.detalle = prueba::detalleEfectivo(p);
        r.nota = p.contains(QStringLiteral("Las cifras de este d&#237;a cambiaron"));
        r.sinHoraCierre = p.contains(QStringLiteral("Cierre:  </TD>"));
        EXPECT_TRUE(r.detalle.hayDiferencia) << p.toStdString();
        return r;
    }
    QVariant registro(const QString& caja, const char* columna) {
        return valor(QStringLiteral("SELECT %1 FROM V_MV_CIERRECAJA WHERE IdCaja = '%2' AND FechaOperativa = %3")
                         .arg(QLatin1String(columna), caja.rightJustified(4, QLatin1Char(' ')), kDia));
    }
    double saldoFinal() { return prueba::ImporteResumen(*base, "SALDO FINAL"); }

    // Box 1's page, then its "Cierre Diario" without the transfer: the day
    // is closed, box 1's record with it.
    void cierreDiarioCaja1() {
        elegirCaja(QStringLiteral("1"));
        correrPagina(false);
        guion.mensajes.clear();
        comandos.CierreDiario();
        ASSERT_FALSE(registro(QStringLiteral("1"), "FechaCierre").isNull()) << mostrados().toStdString();
        ASSERT_EQ(CAC::EstadoCaja(QStringLiteral("2"), consola.fecha), QLatin1String(CAC::kCerrado)) << mostrados().toStdString();
    }

    // The box's page, its "Cierre Z" ticket and its X ticket (as "Cierre X "
    // prints it; the command itself refuses a closed day) state one
    // over/short, its own; its record stays without a closing. The page's
    // figure (over above 0).
    double nuncaCerrada(const QString& caja) {
        elegirCaja(caja);
        const Pagina p = pagina();
        EXPECT_TRUE(p.sinHoraCierre);
        EXPECT_FALSE(p.nota);
        const double declarada = p.Declarada();
        // What its terms give: the page adds up.
        const auto& i = p.detalle.importes;
        EXPECT_NEAR(declarada,
                    i.value(QStringLiteral("Total Billetes Rendidos")) -
                        (i.value(QStringLiteral("Fondo Fijo Inicial")) + i.value(QStringLiteral("Total Efectivo Cobrado")) +
                         i.value(QStringLiteral("Total Ingresos")) - i.value(QStringLiteral("Total Egresos")) -
                         i.value(QStringLiteral("Total Transferencias"))),
                    0.005);
        comandos.CierreZ();
        EXPECT_NEAR(saldoFinal(), declarada, 0.005) << mostrados().toStdString();
        CAC::ImprimeCierre(false, caja, kFecha, true, 0, consola.ComprobantesIncluidos());
        EXPECT_NEAR(saldoFinal(), declarada, 0.005) << mostrados().toStdString();
        EXPECT_TRUE(registro(caja, "FechaCierre").isNull());
        EXPECT_TRUE(registro(caja, "DifCaja").isNull());
        return declarada;
    }

    bool rango = false;
    prueba::GuionConPausa guion;
    SinPantalla pantalla;
    Consola consola;
    ComandosCaja comandos{consola};
};

class CajaSinCierre : public SinCierre, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        base = std::make_unique<BaseTemporal>(true);
        rango = GetParam();
        if (rango)
            ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                    "('CIERRE_CAJA_RANGO_FECHA', 'DATOS', 'SI')"));
        enConsola(kFecha);
    }
};

TEST_P(CajaSinCierre, BoxesNobodyClosedStateTheirOwnShortOnTheirPagesTicketsAndThePageOverEveryBox) {
    cierreDiarioCaja1();
    if (HasFatalFailure()) return;
    const double caja1 = pagina().Declarada();
    EXPECT_NEAR(caja1, registro(QStringLiteral("1"), "DifCaja").toDouble(), 0.005);

    const double caja2 = nuncaCerrada(QStringLiteral("2"));
    const double caja3 = nuncaCerrada(QStringLiteral("3"));
    // Nothing counted: the shortages are the boxes' whole cash.
    EXPECT_NEAR(caja1, -58126.61, 0.005);
    EXPECT_NEAR(caja2, -35844.40, 0.005);
    EXPECT_NEAR(caja3, -73023.73, 0.005);

    // "Todas las Cajas": each box's own over/short, added.
    const Pagina todas = pagina(true);
    EXPECT_NEAR(todas.Declarada(), caja1 + caja2 + caja3, 0.005);
    EXPECT_NEAR(todas.Declarada(), -166994.74, 0.005);
    EXPECT_FALSE(todas.nota);
}

// One box counted and never closed, one closed by its own "Cierre X " whose
// figures changed after it: the counted box states its count against its
// books; the closed one what it stored, and says its figures changed; the
// page over every box adds what the boxes' pages state.
TEST_P(CajaSinCierre, ACountedBoxNobodyClosedAndABoxClosedByItsOwnX) {
    elegirCaja(QStringLiteral("2"));
    correrPagina(false);
    ASSERT_TRUE(bool(CAC::GrabaEfectivoInformado(QStringLiteral("2"), kFecha, 20000)));

    elegirCaja(QStringLiteral("3"));
    correrPagina(false);
    ASSERT_TRUE(bool(CAC::GrabaEfectivoInformado(QStringLiteral("3"), kFecha, 30000)));
    comandos.CierreX();
    ASSERT_FALSE(registro(QStringLiteral("3"), "FechaCierre").isNull()) << mostrados().toStdString();
    const double guardada3 = registro(QStringLiteral("3"), "DifCaja").toDouble();
    EXPECT_NEAR(guardada3, 30000 - 73023.73, 0.005);
    // The X ticket printed what its close stored.
    EXPECT_NEAR(saldoFinal(), guardada3, 0.005);
    // A cash withdrawal of 1.000 written on box 3 after its close.
    prueba::LineaAsiento([this](const QString& sql) { ejecutar(sql); }, "CC  ", 991, 1, "1110101", "H", 1000, "   3",
                         "2026-12-12 00:00:00");
    prueba::LineaAsiento([this](const QString& sql) { ejecutar(sql); }, "CC  ", 991, 2, "1110102", "D", 1000, "   3",
                         "2026-12-12 00:00:00");

    cierreDiarioCaja1();
    if (HasFatalFailure()) return;
    const double caja1 = pagina().Declarada();

    const double caja2 = nuncaCerrada(QStringLiteral("2"));
    EXPECT_NEAR(caja2, 20000 - 35844.40, 0.005);

    // Box 3 states its stored figure and says the figures changed since;
    // its Z too states what it stored.
    elegirCaja(QStringLiteral("3"));
    const Pagina p3 = pagina();
    EXPECT_NEAR(p3.Declarada(), guardada3, 0.005);
    EXPECT_FALSE(p3.sinHoraCierre);
    EXPECT_TRUE(p3.nota);
    comandos.CierreZ();
    EXPECT_NEAR(saldoFinal(), guardada3, 0.005) << mostrados().toStdString();

    const Pagina todas = pagina(true);
    EXPECT_NEAR(todas.Declarada(), caja1 + caja2 + guardada3, 0.005);
    // Its terms give 1.000 less: the change after box 3's close, said.
    EXPECT_TRUE(todas.nota);
}

// An open day: a box that counted states its own over/short; one that has not
// counted states none; the page over every box adds the boxes that counted
// and names those that have not, whose cash its terms hold.
TEST_P(CajaSinCierre, OnAnOpenDayThePageOverEveryBoxAddsTheBoxesThatCountedAndNamesTheOthers) {
    const auto detalle = [this](const QString& caja) {
        if (!caja.isEmpty()) elegirCaja(caja);
        return prueba::detalleEfectivo(correrPagina(caja.isEmpty()));
    };
    elegirCaja(QStringLiteral("1"));
    correrPagina(false);
    ASSERT_TRUE(bool(CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, 20000)));
    ASSERT_EQ(CAC::EstadoCaja(QStringLiteral("1"), kFecha), QLatin1String(CAC::kAbierto));

    const prueba::DetalleEfectivo caja1 = detalle(QStringLiteral("1"));
    ASSERT_TRUE(caja1.hayDiferencia);
    EXPECT_NEAR(prueba::DifCajaDe(caja1), 20000 - 58126.61, 0.005);
    for (const char* caja : {"2", "3"}) EXPECT_FALSE(detalle(QLatin1String(caja)).hayDiferencia) << caja;

    // Box 1's alone, with boxes 2 and 3 named; then box 3 counts too.
    struct Paso {
        double declarada;
        const char* nombradas;
    };
    const Paso pasos[] = {{20000 - 58126.61, "Las cajas 2 y 3 todav&#237;a no informaron sus billetes rendidos"},
                          {20000 - 58126.61 + 30000 - 73023.73,
                           "La caja 2 todav&#237;a no inform&#243; sus billetes rendidos"}};
    for (const Paso& paso : pasos) {
        if (&paso != pasos) {
            ASSERT_TRUE(bool(CAC::GrabaEfectivoInformado(QStringLiteral("3"), kFecha, 30000)));
            EXPECT_NEAR(prueba::DifCajaDe(detalle(QStringLiteral("3"))), 30000 - 73023.73, 0.005);
        }
        const QString todas = correrPagina(true);
        const prueba::DetalleEfectivo d = prueba::detalleEfectivo(todas);
        ASSERT_TRUE(d.hayDiferencia);
        EXPECT_NEAR(prueba::DifCajaDe(d), paso.declarada, 0.005);
        EXPECT_TRUE(todas.contains(QLatin1String(paso.nombradas)))
            << prueba::tramo(todas, QStringLiteral("DETALLE EFECTIVO"), QStringLiteral(" </table>")).join(u'\n').toStdString();
        EXPECT_FALSE(todas.contains(QStringLiteral("Las cifras de este d&#237;a cambiaron")));
    }
}

// The same on a bare shop (pesos only, no demo): box 2's cash of the day is
// what box 1 passed it, 100, and it kept 250 from the day before; box 1
// closes the day, box 2 never closes. In range mode the cash carries the
// previous balance: a box that never closed starts from it, as its ticket
// does, not from balances a closing of it would have stored.
class CajaSinCierreBase : public SinCierre, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        const auto ejecutarSql = [this](const QString& sql) { ejecutar(sql); };
        prueba::CargarDiaChico(ejecutarSql);
        prueba::LineaAsiento(ejecutarSql, "CC  ", 30, 1, "1110101", "D", 250, "   2", "2026-12-12 00:00:00");
        prueba::LineaAsiento(ejecutarSql, "CC  ", 30, 2, "1110102", "H", 250, "   2", "2026-12-12 00:00:00");
        rango = GetParam();
        if (rango)
            ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                    "('CIERRE_CAJA_RANGO_FECHA', 'DATOS', 'SI'), "
                                    "('EFCierreCajaConSaldoanterior', 'DATOS', 'SI')"));
        enConsola(QStringLiteral("13/12/2026"));
    }
};

TEST_P(CajaSinCierreBase, TheBoxNobodyClosedStatesItsOwnShortOnItsPageItsTicketAndThePageOverEveryBox) {
    correrPagina(false);
    comandos.CierreDiario();
    ASSERT_EQ(CAC::EstadoCaja(QStringLiteral("2"), QStringLiteral("13/12/2026")), QLatin1String(CAC::kCerrado))
        << mostrados().toStdString();
    const double caja1 = pagina().Declarada();

    elegirCaja(QStringLiteral("2"));
    const Pagina p = pagina();
    EXPECT_TRUE(p.sinHoraCierre);
    EXPECT_FALSE(p.nota);
    // Nothing counted: its 100 from box 1, and its 250 of before in range mode.
    const double esperada = rango ? -350 : -100;
    EXPECT_NEAR(p.Declarada(), esperada, 0.005);
    comandos.CierreZ();
    EXPECT_NEAR(saldoFinal(), esperada, 0.005) << mostrados().toStdString();

    // "Todas las Cajas" adds the boxes' own: box 2, none of whose vouchers
    // is listed, starts from its own movement of the day before in range mode.
    EXPECT_NEAR(pagina(true).Declarada(), caja1 + esperada, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Modos, CajaSinCierreBase, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "RangoConSaldoAnterior" : "Normal"; });

INSTANTIATE_TEST_SUITE_P(Modos, CajaSinCierre, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Rango" : "Normal"; });

}  // namespace
