// A drawer's previous balance ("Inicial+Ant", EFCierreCajaConSaldoanterior
// = SI) in a shop with three drawers (pesos, a second peso drawer "caja
// chica", dollars), through the console's report and closing commands:
// each drawer's start is stated once however many rates split it, so the
// consolidated table's totals are what the boxes hold; "Saldo Mon." adds
// the lines' own dollars; the other drawers start from their previous
// balance as the cash does; in range mode the opening holds the box's own
// earlier withdrawals, incomes and refunds, is the same before and after
// the closing, and a box stated by its record says so under "Detalle
// Efectivo otro". Every figure is set against sums the test makes from the
// rows it wrote (integer cents), never through the program's statements.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <cmath>
#include <tuple>

#include "CierreAperturaCaja.h"
#include "CifrasPagina.h"
#include "ComandosCaja.h"
#include "ConsolaFalsa.h"
#include "Dialogos.h"
#include "EleccionPrueba.h"
#include "EstadoEjecucion.h"
#include "InformePrueba.h"
#include "ResumenTicket.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "SeccionesSaldo.h"
#include "SeleccionComprobantes.h"

namespace {

using prueba::centavos;

const QString kDia = QStringLiteral("12/12/2026");
const QString kSinVentas = QStringLiteral("13/12/2026");
const QString kEfectivo = QStringLiteral("1110101");
const QString kDolares = QStringLiteral("1110104");
const QString kCajaChica = QStringLiteral("1110106");

// The console with the hand-over's choice: the report's own selection in
// range mode, every voucher otherwise.
struct ConsolaCajones : prueba::ConsolaFalsa {
    const SeleccionComprobantes* seleccion = nullptr;
    bool todas = false;
    bool TodasCajas() const override { return todas; }
    ComprobantesElegidos ComprobantesIncluidos() const override {
        return rango ? seleccion->Elegidos() : ComprobantesElegidos::Todos();
    }
};

// One ledger line as written: its pesos in cents, its amount in its own
// currency in cents and its rate in ten-thousandths.
struct Linea {
    QString caja, cuenta, fecha;  // fecha "2026-12-12"
    qint64 pesos = 0, enMoneda = 0;
    bool debe = true;
};

class SaldoAnteriorCajones : public prueba::InformeBase, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        EstablecerSalidaReporte(&salida);
        tienda(GetParam());
        abrirPrincipal();
        informe.CargarSeleccion = [this](ContextoInforme& ctx, const QString& fhDesde, const QString& caja) {
            seleccion.CargaComprobantesASeleccionar(
                ctx.cn, {consola.desde, consola.hasta, fhDesde, caja, ctx.TodasCajas, ctx.IncluirRendidos, QString()},
                [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
        };
        consola.seleccion = &seleccion;
        consola.rango = GetParam();
        dia(kDia);
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        InformeBase::TearDown();
    }
    bool rango() const { return GetParam(); }

    // Pesos of `centavosMoneda` at `cotizacion` (ten-thousandths), to the
    // cent, half away from zero: as the ledger books a foreign line.
    static qint64 enPesos(qint64 centavosMoneda, qint64 cotizacion) {
        const qint64 millonesimas = centavosMoneda * cotizacion;  // of a cent
        return (millonesimas + 5000) / 10000;
    }

    // A voucher of two lines: `cuenta` on `lado` for `centavosMoneda` of its
    // currency at `cotizacion` (1 for pesos), its counterpart on `contra`.
    void comprobante(const char* tc, int numero, const char* caja, const char* fecha, const QString& cuenta,
                     bool debe, qint64 centavosMoneda, qint64 cotizacion, const char* contra, const char* marca = nullptr) {
        const bool dolar = cuenta == kDolares;
        const qint64 pesos = dolar ? enPesos(centavosMoneda, cotizacion) : centavosMoneda;
        const QString moneda = dolar ? QStringLiteral("   2") : QStringLiteral("   1");
        const double cot = dolar ? cotizacion / 10000.0 : 1.0;
        const QString num = QString::number(numero).rightJustified(8, QLatin1Char('0'));
        const QString dia = QStringLiteral("%1 00:00:00").arg(QLatin1String(fecha));
        const QString rendido = marca ? QStringLiteral("'%1'").arg(QLatin1String(marca)) : QStringLiteral("NULL");
        int secuencia = 1;
        // A receipt's first line is the customer's credit, as the suite writes it.
        const bool recibo = QLatin1String(tc) == QLatin1String("CB  ");
        const std::pair<QString, bool> propia{cuenta, debe}, otra{QString::fromLatin1(contra), !debe};
        for (const auto& [c, d] : recibo ? QList{otra, propia} : QList{propia, otra})
            ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                    "[DEBE-HABER], IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, "
                                    "OrdenDeCompra, TIPO_REG) VALUES ('%1', '0001', '%2', 'X', %3, '%4', '%5', %6, %7, "
                                    "'%8', %9, '%10', '%11', %12, 'CJ')")
                         .arg(QLatin1String(tc), num)
                         .arg(secuencia++)
                         .arg(c, QLatin1String(d ? "D" : "H"))
                         .arg(pesos / 100.0, 0, 'f', 2)
                         .arg(centavosMoneda / 100.0, 0, 'f', 2)
                         .arg(moneda)
                         .arg(cot, 0, 'f', 4)
                         .arg(QLatin1String(caja), dia, rendido));
        // The drawers' lines the oracle adds, unless a hand-over took them.
        if (!marca) lineas << Linea{QLatin1String(caja), cuenta, QLatin1String(fecha), pesos, centavosMoneda, debe};
    }

    // Boxes 1 and 2; three drawers on box 1, pesos and dollars on box 2.
    void tienda(bool enRango) {
        for (const char* s : {
                 "INSERT INTO V_TA_CAJAS VALUES ('   1', 'CAJA UNO'), ('   2', 'CAJA DOS')",
                 "INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago) VALUES "
                 "('1110101', 'EF', 'EFECTIVO', 'EF'), ('1110104', 'US', 'EFECTIVO DOLARES', 'EF'), "
                 "('1110106', 'CH', 'EFECTIVO CAJA CHICA', 'EF'), ('1110102', NULL, 'CAJA CENTRAL', NULL), "
                 "('1130101', 'CF', 'CONSUMIDOR FINAL', NULL), ('4110101', NULL, 'VENTAS', NULL), "
                 "('511', NULL, 'GASTOS DE CAJA', NULL)",
                 "INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   1', 'PESOS'), ('   2', 'DOLARES')",
                 "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MEDIODEPAGOCONTADO', 'DATOS', 'EF'), "
                 "('BIST_CUENTAEGRESO', 'DATOS', '511'), ('TPV_CUENTAEGRESO', 'DATOS', '511'), "
                 "('TPV_TCEGRESO', 'DATOS', 'CC'), ('EFCierreCajaConSaldoanterior', 'DATOS', 'SI'), "
                 "('VERTODASCAJAS_CAJERO1', 'DATOS', 'SI'), ('ESMOZO_CAJERO1', 'DATOS', 'SI')",
             })
            ejecutar(QString::fromLatin1(s));
        if (enRango)
            ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                    "('CIERRE_CAJA_RANGO_FECHA', 'DATOS', 'SI')"));
        // 10/12: two cash tickets, the first handed over by that day's
        // closing (50); USD 100 at 1.000,50.
        ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, FechaCierre, "
                                "CambioInicial, TotalEfectivoInformado) VALUES (50, '   1', '2026-12-10 00:00:00', "
                                "'2026-12-10 21:00:00', 0, 10000)"));
        comprobante("TK  ", 1, "   1", "2026-12-10", kEfectivo, true, 1000000, 1, "4110101", "50");
        comprobante("TK  ", 2, "   1", "2026-12-10", kEfectivo, true, 400000, 1, "4110101");
        comprobante("CB  ", 1, "   1", "2026-12-10", kDolares, true, 10000, 10005000, "1130101");
        // 11/12: USD 50 at 1.010,25; an "Ajuste de Caja" withdrawal and
        // income, a cash refund, USD 20 taken out, change brought into the
        // caja chica; box 2's USD 40 at 1.005.
        comprobante("CB  ", 2, "   1", "2026-12-11", kDolares, true, 5000, 10102500, "1130101");
        comprobante("CC  ", 1, "   1", "2026-12-11", kEfectivo, false, 198000, 1, "511");
        comprobante("CC  ", 2, "   1", "2026-12-11", kEfectivo, true, 50000, 1, "1110102");
        comprobante("NC  ", 1, "   1", "2026-12-11", kEfectivo, false, 30000, 1, "4110101");
        comprobante("CC  ", 3, "   1", "2026-12-11", kDolares, false, 2000, 10102500, "511");
        comprobante("CC  ", 4, "   1", "2026-12-11", kCajaChica, true, 50500, 1, "1110102");
        comprobante("CB  ", 6, "   2", "2026-12-11", kDolares, true, 4000, 10050000, "1130101");
        // 12/12: USD 30 at the morning's 1.018,2525 and USD 10 at the
        // afternoon's 1.019, a cash receipt, change into the caja chica;
        // box 2's cash receipt.
        comprobante("CB  ", 3, "   1", "2026-12-12", kDolares, true, 3000, 10182525, "1130101");
        comprobante("CB  ", 4, "   1", "2026-12-12", kDolares, true, 1000, 10190000, "1130101");
        comprobante("CB  ", 5, "   1", "2026-12-12", kEfectivo, true, 200000, 1, "1130101");
        comprobante("CC  ", 5, "   1", "2026-12-12", kCajaChica, true, 51000, 1, "1110102");
        comprobante("CB  ", 7, "   2", "2026-12-12", kEfectivo, true, 70000, 1, "1130101");
        // The records of 12/12 and of 13/12 (a day with no sales) with
        // their floats and every drawer counted exactly.
        ejecutar(QStringLiteral(
            "INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial, TotalEfectivoInformado) "
            "VALUES (61, '   1', '2026-12-12 00:00:00', 1000, 5220), (62, '   2', '2026-12-12 00:00:00', 0, 700), "
            "(71, '   1', '2026-12-13 00:00:00', 0, 4220), (72, '   2', '2026-12-13 00:00:00', 0, 700)"));
        ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) VALUES "
                                "(61, '1110104', 10, 17), (61, '1110106', 5, 203), (62, '1110104', 10, 4), "
                                "(71, '1110104', 10, 17), (71, '1110106', 5, 203), (72, '1110104', 10, 4)"));
        ejecutar(QStringLiteral("INSERT INTO V_MV_COMANDACAB (FECHA, CERRADA) VALUES ('2026-12-10 00:00:00', 1), "
                                "('2026-12-11 00:00:00', 1), ('2026-12-12 00:00:00', NULL), ('2026-12-13 00:00:00', NULL)"));
    }

    void dia(const QString& fecha) {
        consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = fecha;
    }
    void mostrar(const QString& caja, bool todas = false) {
        consola.caja = todas ? QString() : caja + QStringLiteral("    CAJA ") + caja;
        consola.cajaReporte = todas ? QStringLiteral("    ") : caja.rightJustified(4);
        consola.todas = todas;
        Estado().gCaja = todas ? QString() : caja;
    }
    // The report of box `caja` (every box with `todas`) on the console's
    // day, as the console runs it: its page.
    QString pagina(const QString& caja, bool todas = false) {
        mostrar(caja, todas);
        EntradaInforme e = entrada(consola.fecha, todas ? QString() : consola.caja);
        e.TodasCajas = todas;
        e.CierreCajaRango = rango();
        EXPECT_EQ(correr(e), ResultadoInforme::Completo) << dialogos->textosMostrados().join('\n').toStdString();
        return leer(e.ArchTemp);
    }

    // ---- the oracle: sums over the rows written ----------------------------------

    // What the box's drawer held (every box's, for an empty box): its lines
    // before `fecha` ("2026-12-12"), or up to it with `incluido`; in pesos,
    // or in its own currency.
    qint64 saldo(const QString& caja, const QString& cuenta, const QString& fecha, bool incluido,
                 bool enMoneda = false) const {
        qint64 s = 0;
        for (const Linea& l : lineas)
            if ((caja.isEmpty() || l.caja.trimmed() == caja) && l.cuenta == cuenta &&
                (incluido ? l.fecha <= fecha : l.fecha < fecha))
                s += (l.debe ? 1 : -1) * (enMoneda ? l.enMoneda : l.pesos);
        return s;
    }
    qint64 saldoCajones(const QString& caja, const QString& fecha, bool incluido) const {
        qint64 s = 0;
        for (const QString& c : {kEfectivo, kDolares, kCajaChica}) s += saldo(caja, c, fecha, incluido);
        return s;
    }

    // ---- reading the page ----------------------------------------------------------

    struct Fila {
        QString caja, cuenta;
        qint64 inicial = 0, cobranzas = 0, ingresos = 0, actual = 0, enMoneda = 0;
    };
    static QList<Fila> filas(const QString& pagina) {
        QList<Fila> r;
        for (const QStringList& f : prueba::filasConsolidado(pagina))
            if (f.size() >= 12 && f[0] != QLatin1String("***"))
                r << Fila{f[0].trimmed(), f[1].trimmed(), centavos(f[3]), centavos(f[4]), centavos(f[5]), centavos(f[8]),
                          centavos(f[11])};
        return r;
    }
    static QStringList total(const QString& pagina) {
        for (const QStringList& f : prueba::filasConsolidado(pagina))
            if (f.value(0) == QLatin1String("***")) return f;
        return {};
    }
    // A drawer's rows added: Inicial+Ant, S.Actual, Saldo Mon. and how many.
    struct Cajon {
        qint64 inicial = 0, actual = 0, enMoneda = 0;
        int filas = 0, conInicial = 0;
    };
    static Cajon cajon(const QString& pagina, const QString& caja, const QString& cuenta) {
        Cajon c;
        for (const Fila& f : filas(pagina))
            if (f.cuenta == cuenta && (caja.isEmpty() || f.caja == caja)) {
                c.inicial += f.inicial;
                c.actual += f.actual;
                c.enMoneda += f.enMoneda;
                ++c.filas;
                if (f.inicial != 0) ++c.conInicial;
            }
        return c;
    }
    // "Detalle Efectivo otro": description -> Cobrado, Rendido, Diferencia.
    static QMap<QString, QStringList> otros(const QString& pagina) {
        QMap<QString, QStringList> r;
        for (const QStringList& f : prueba::filas(pagina, QStringLiteral("Detalle Efectivo otro")))
            if (f.size() == 4 && prueba::EsImporte(f[1])) r.insert(f[0].trimmed(), f.mid(1));
        return r;
    }
    // A text as the page writes it: what is not ASCII as a character reference.
    static QString comoEnPagina(const QString& texto) {
        QString r;
        for (const QChar c : texto) r += c.unicode() < 128 ? QString(c) : QStringLiteral("&#%1;").arg(c.unicode());
        return r;
    }
    static QString fecha(const QString& texto) {
        return texto.mid(6, 4) + QLatin1Char('-') + texto.mid(3, 2) + QLatin1Char('-') + texto.left(2);
    }
    // The checks every page passes: each drawer of each box starts once and
    // ends at what its lines hold; the TOTAL is the boxes' balances; the
    // page agrees with itself.
    void balances(const QString& pagina, const QStringList& cajas, qint64 fondos) {
        const QString f = fecha(consola.fecha);
        const QStringList t = total(pagina);
        ASSERT_GE(t.size(), 9) << pagina.toStdString();
        qint64 inicial = fondos, actual = fondos;
        for (const QString& caja : cajas) {
            inicial += saldoCajones(caja, f, false);
            actual += saldoCajones(caja, f, true);
        }
        EXPECT_EQ(centavos(t[3]), inicial) << "TOTAL Inicial+Ant";
        EXPECT_EQ(centavos(t[8]), actual) << "TOTAL S.Actual";
        for (const QString& caja : cajas) {
            SCOPED_TRACE("box " + caja.toStdString());
            const Cajon d = cajon(pagina, caja, kDolares);
            EXPECT_EQ(d.inicial, saldo(caja, kDolares, f, false));
            EXPECT_EQ(d.actual, saldo(caja, kDolares, f, true));
            // The dollars the lines booked, whatever today's rate.
            EXPECT_EQ(d.enMoneda, saldo(caja, kDolares, f, true, true));
        }
        EXPECT_EQ(prueba::ContradiccionesDePagina(pagina), QStringList{});
    }

    prueba::SalidaPdf salida;
    ConsolaCajones consola;
    ComandosCaja comandos{consola};
    QList<Linea> lineas;
};

// Box 1's day: its dollars booked at two rates, its start stated once; the
// other drawers start from their previous balance; then the page over every
// box, whose box 2 holds dollars it did not move today.
TEST_P(SaldoAnteriorCajones, EachDrawerStartsOnceAndTheTotalsAreWhatTheBoxesHold) {
    const QString uno = pagina(QStringLiteral("1"));
    // A row for each rate of the day (range mode lists the chosen earlier
    // receipts' rates too), the drawer's USD 130 (130.357,50) on one of them.
    const Cajon d = cajon(uno, QStringLiteral("1"), kDolares);
    EXPECT_GE(d.filas, 2);
    EXPECT_EQ(d.conInicial, 1);
    EXPECT_EQ(d.inicial, 13035750);
    EXPECT_EQ(d.actual, 13035750 + 3054758 + 1019000);
    EXPECT_EQ(d.enMoneda, 17000);  // USD 170,00, not the pesos over today's rate (167,90)
    // Cash: the float, the two tickets less what the closing of 10/12
    // handed over, the withdrawal, the income and the refund.
    EXPECT_EQ(cajon(uno, QStringLiteral("1"), kEfectivo).inicial, 100000 + 400000 - 198000 + 50000 - 30000);
    const prueba::DetalleEfectivo e = prueba::detalleEfectivo(uno);
    EXPECT_NEAR(e.importes.value(QStringLiteral("Fondo Fijo Inicial")), 3220, 0.001);
    ASSERT_TRUE(e.hayDiferencia) << uno.toStdString();
    EXPECT_EQ(e.diferencia.trimmed().toStdString(), "No hay diferencia");
    const QStringList t = total(uno);
    ASSERT_GE(t.size(), 9);
    EXPECT_EQ(t[3].trimmed().toStdString(), "134.082,50");
    EXPECT_EQ(t[8].trimmed().toStdString(), "177.330,08");
    balances(uno, {QStringLiteral("1")}, 100000);
    // The other drawers start where the cash does: what they hold, counted.
    const auto o = otros(uno);
    EXPECT_EQ(o.value(QStringLiteral("EFECTIVO DOLARES")), (QStringList{"170,00", "170,00", "0,00"}));
    EXPECT_EQ(o.value(QStringLiteral("EFECTIVO CAJA CHICA")), (QStringList{"1.015,00", "1.015,00", "0,00"}));

    const QString todas = pagina(QString(), true);
    // Box 2's dollars moved nothing today: their row states what it holds.
    const Cajon d2 = cajon(todas, QStringLiteral("2"), kDolares);
    EXPECT_EQ(d2.filas, 1);
    EXPECT_EQ(d2.inicial, 4020000);
    EXPECT_EQ(d2.enMoneda, 4000);
    const QStringList tt = total(todas);
    ASSERT_GE(tt.size(), 9);
    EXPECT_EQ(tt[3].trimmed().toStdString(), "174.282,50");
    EXPECT_EQ(tt[8].trimmed().toStdString(), "218.230,08");
    balances(todas, {QStringLiteral("1"), QStringLiteral("2")}, 100000);
    EXPECT_EQ(otros(todas).value(QStringLiteral("EFECTIVO DOLARES")), (QStringList{"210,00", "210,00", "0,00"}));
}

// A day with no sales: every drawer is what it held, counted exactly.
TEST_P(SaldoAnteriorCajones, ADayWithNoSalesStatesWhatEachDrawerHolds) {
    dia(kSinVentas);
    const QString uno = pagina(QStringLiteral("1"));
    EXPECT_EQ(cajon(uno, QStringLiteral("1"), kDolares).enMoneda, 17000);
    EXPECT_EQ(cajon(uno, QStringLiteral("1"), kCajaChica).actual, 101500);
    const auto o = otros(uno);
    EXPECT_EQ(o.value(QStringLiteral("EFECTIVO DOLARES")), (QStringList{"170,00", "170,00", "0,00"})) << uno.toStdString();
    EXPECT_EQ(o.value(QStringLiteral("EFECTIVO CAJA CHICA")), (QStringList{"1.015,00", "1.015,00", "0,00"}));
    const prueba::DetalleEfectivo e = prueba::detalleEfectivo(uno);
    EXPECT_NEAR(e.importes.value(QStringLiteral("Fondo Fijo Inicial")), 4220, 0.001);
    EXPECT_EQ(e.diferencia.trimmed().toStdString(), "No hay diferencia");
    balances(uno, {QStringLiteral("1")}, 0);
    balances(pagina(QString(), true), {QStringLiteral("1"), QStringLiteral("2")}, 0);
}

// The day closed by box 1's "Cierre Diario" and box 2's "Cierre X ": each
// page after its closing is the page before it, its opening what the
// drawer held before the day, with no line saying the figures changed; the
// record and the Z state the page's over/short.
TEST_P(SaldoAnteriorCajones, AClosedDaysPageIsThePageItWasClosedOn) {
    const QString antes1 = pagina(QStringLiteral("1"));
    const QString antes2 = pagina(QStringLiteral("2"));
    const QString antesTodas = pagina(QString(), true);

    // Box 2 first: box 1's "Cierre Diario" closes the day, every box with it.
    pagina(QStringLiteral("2"));
    dialogos->respuestas = {vb::vbYes, vb::vbNo, vb::vbNo};
    comandos.CierreX();
    ASSERT_FALSE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 62")).isNull())
        << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_NEAR(valor(QStringLiteral("SELECT DifCaja FROM V_MV_CIERRECAJA WHERE IdCierre = 62")).toDouble(), 0, 0.005);
    pagina(QStringLiteral("1"));
    dialogos->respuestas.clear();
    comandos.CierreDiario();
    ASSERT_FALSE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 61")).isNull())
        << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_NEAR(valor(QStringLiteral("SELECT DifCaja FROM V_MV_CIERRECAJA WHERE IdCierre = 61")).toDouble(), 0, 0.005);

    for (const auto& [caja, antes] :
         {std::pair{QStringLiteral("1"), antes1}, std::pair{QStringLiteral("2"), antes2}, std::pair{QString(), antesTodas}}) {
        SCOPED_TRACE(caja.isEmpty() ? std::string("every box") : "box " + caja.toStdString());
        const QString despues = pagina(caja, caja.isEmpty());
        EXPECT_FALSE(prueba::DiceCifrasCambiadas(despues, SeccionesSaldo::TextoCifrasCambiadas(0))) << despues.toStdString();
        EXPECT_EQ(prueba::filasConsolidado(despues), prueba::filasConsolidado(antes));
        const prueba::DetalleEfectivo a = prueba::detalleEfectivo(antes), d = prueba::detalleEfectivo(despues);
        EXPECT_EQ(d.importes, a.importes);
        ASSERT_TRUE(d.hayDiferencia);
        EXPECT_EQ(d.diferencia.trimmed().toStdString(), "No hay diferencia");
        EXPECT_EQ(otros(despues), otros(antes));
        balances(despues, caja.isEmpty() ? QStringList{"1", "2"} : QStringList{caja}, caja == "2" ? 0 : 100000);
    }
    // Box 2's dollars start from what they held, not from nothing.
    EXPECT_EQ(cajon(pagina(QStringLiteral("2")), QStringLiteral("2"), kDolares).inicial, 4020000);
    // The Z of box 1 states the same over/short, from the float and the
    // cash the drawer held before the day, on one line named as the page's
    // "Inicial+Ant": its lines add up.
    mostrar(QStringLiteral("1"));
    dialogos->respuestas = {vb::vbYes};
    const int antes = int(salida.pdfs.size());
    comandos.CierreZ();
    ASSERT_EQ(int(salida.pdfs.size()), antes + 1) << dialogos->textosMostrados().join('\n').toStdString();
    EXPECT_NEAR(prueba::ImporteResumen(*base, "SALDO FINAL"), 0, 0.005);
    EXPECT_NEAR(prueba::ImporteResumen(*base, prueba::kInicialConAnterior), 3220, 0.005);
    const QString z = salida.texto(antes);
    EXPECT_EQ(prueba::DescuadreResumen(z), QStringList{}) << z.simplified().toStdString();
    EXPECT_EQ(prueba::DiferenciasResumen(*base, QStringLiteral("FROM V_MV_CIERRECAJA WHERE IdCierre = 61"), 222000),
              QStringList{});
}

// A closed day whose earlier day changed after its closing (a withdrawal
// booked late on 11/12): its page says its figures changed, in the words it
// writes with its accents as character references, and the check the
// closed-day tests make sees it where a search of the accented words never
// would.
TEST_P(SaldoAnteriorCajones, AClosedDayWhoseEarlierDayChangedSaysItsFiguresChanged) {
    pagina(QStringLiteral("1"));
    dialogos->respuestas.clear();
    comandos.CierreDiario();
    ASSERT_FALSE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 61")).isNull())
        << dialogos->textosMostrados().join('\n').toStdString();
    const QString cambiadas = SeccionesSaldo::TextoCifrasCambiadas(0);
    EXPECT_FALSE(prueba::DiceCifrasCambiadas(pagina(QStringLiteral("1")), cambiadas));

    comprobante("CC  ", 9, "   1", "2026-12-11", kEfectivo, false, 500, 1, "511");
    for (const bool todas : {false, true}) {
        SCOPED_TRACE(todas ? "every box" : "box 1");
        const QString p = pagina(QStringLiteral("1"), todas);
        EXPECT_TRUE(prueba::DiceCifrasCambiadas(p, cambiadas)) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("Las cifras de este d&#237;a cambiaron despu&#233;s de su cierre")));
        EXPECT_FALSE(p.contains(QStringLiteral("cambiaron después de su cierre")));
        // Its terms now start 5,00 lower; the difference is the stored one.
        EXPECT_NEAR(prueba::detalleEfectivo(p).importes.value(QStringLiteral("Fondo Fijo Inicial")), 3215,
                    0.001);
    }
}

// A box whose closing kept neither its choice nor a hand-over mark (a range
// closing on SQL Server whose transfer was declined) with a dollar receipt
// left out: its other drawers come from its whole day, and a line under
// "Detalle Efectivo otro" says so, on its page and on the page over every
// box; they still start from their previous balance.
TEST_P(SaldoAnteriorCajones, ABoxStatedByItsRecordSaysItsOtherDrawersAreItsWholeDay) {
    const QString primera = pagina(QStringLiteral("1"));
    if (rango()) prueba::ElegirTodosMenos(seleccion, QStringLiteral("CB-000100000004X"));
    dialogos->respuestas = {vb::vbYes, vb::vbNo, vb::vbNo};
    comandos.CierreX();
    ASSERT_FALSE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 61")).isNull())
        << dialogos->textosMostrados().join('\n').toStdString();
    ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = 61"));
    ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = 61"));

    const QString uno = pagina(QStringLiteral("1"));
    const QString todas = pagina(QString(), true);
    for (const auto& [que, p, linea] :
         {std::tuple{"box 1", uno, comoEnPagina(SeccionesSaldo::TextoOtrosDelDia({}))},
          std::tuple{"every box", todas, comoEnPagina(SeccionesSaldo::TextoOtrosDelDia({QStringLiteral("1")}))}}) {
        SCOPED_TRACE(que);
        const QList<QStringList> tabla = prueba::filas(p, QStringLiteral("Detalle Efectivo otro"));
        QStringList leidas;
        for (const QStringList& f : tabla) leidas << f.join(QLatin1Char('|'));
        EXPECT_TRUE(tabla.contains(QStringList{linea})) << leidas.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(otros(uno).value(QStringLiteral("EFECTIVO DOLARES")), (QStringList{"170,00", "170,00", "0,00"}));
    EXPECT_EQ(otros(uno).value(QStringLiteral("EFECTIVO CAJA CHICA")), (QStringList{"1.015,00", "1.015,00", "0,00"}));
    // Over every box box 2's dollar rows are added to box 1's whole day.
    EXPECT_EQ(otros(todas).value(QStringLiteral("EFECTIVO DOLARES")), (QStringList{"210,00", "210,00", "0,00"}));
    Q_UNUSED(primera);
}

// The demo shop as the program makes it, box 1 on 13/12/2026, the day after
// its demo day: its cash drawer held 17.579,65 of 11/12 and 58.126,61 of
// 12/12 before the day (75.706,26), and a cash receipt of 35.959,64 comes in
// on it. Nobody counts; the cashier runs the page, "Cierre Diario" (no
// transfer) and "Cierre Z", with the previous balance carried and without.
class SaldoAnteriorDemo : public prueba::InformeBase, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        base = std::make_unique<BaseTemporal>(true);
        if (GetParam())
            ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                    "('EFCierreCajaConSaldoanterior', 'DATOS', 'SI')"));
        for (const auto& [secuencia, cuenta, lado] : {std::tuple{1, "1130101", "H"}, std::tuple{2, "1110101", "D"}})
            ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                    "[DEBE-HABER], IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('CB  ', '0001', "
                                    "'00009001', 'X', %1, '%2', '%3', 35959.64, '   1', 1, '   1', "
                                    "'2026-12-13 00:00:00')")
                         .arg(secuencia)
                         .arg(QLatin1String(cuenta), QLatin1String(lado)));
        abrirPrincipal();
        EstablecerDialogos(&guion);
        guion.alMostrar = [this](const QString& texto) {
            if (texto.contains(QStringLiteral("Desea realizar la transferencia?"))) guion.respuestas = {vb::vbNo};
        };
        EstablecerSalidaReporte(&salida);
        consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = QStringLiteral("13/12/2026");
        consola.caja = QStringLiteral("1    CAJA 1");
        consola.cajaReporte = QStringLiteral("   1");
        Estado().gCaja = QStringLiteral("1");
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        EstablecerDialogos(nullptr);
        InformeBase::TearDown();
    }
    QString pagina() {
        const EntradaInforme e = entrada(consola.fecha, consola.caja);
        EXPECT_EQ(correr(e), ResultadoInforme::Completo) << guion.textosMostrados().join('\n').toStdString();
        return leer(e.ArchTemp);
    }

    prueba::GuionConPausa guion;
    prueba::SalidaPdf salida;
    prueba::ConsolaFalsa consola;
    ComandosCaja comandos{consola};
};

// The Z's lines add up to its SALDO FINAL: with the previous balance its
// float's line is "EFECTIVO INICIAL+ANT" 75.706,26 and SALDO FINAL
// -111.665,90, the record's DifCaja and the page's FALTANTE; without it the
// ticket is as it always was, EFECTIVO INICIAL 0,00 and SALDO FINAL -35.959,64.
// Reprinted after cash was booked on the day before, it states the same.
TEST_P(SaldoAnteriorDemo, TheZOfADayAfterEarlierCashDaysAddsUpToItsSaldoFinal) {
    const bool conSaldo = GetParam();
    const qint64 inicial = conSaldo ? 7570626 : 0, saldoFinal = conSaldo ? -11166590 : -3595964;
    pagina();
    guion.mensajes.clear();
    comandos.CierreDiario();
    ASSERT_EQ(CierreAperturaCaja::EstadoCaja(QStringLiteral("1"), consola.fecha), QLatin1String(CierreAperturaCaja::kCerrado))
        << guion.textosMostrados().join('\n').toStdString();
    EXPECT_EQ(centavos(valor(QStringLiteral("SELECT DifCaja FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                            "FechaOperativa = '2026-12-13 00:00:00'"))
                           .toDouble()),
              saldoFinal);
    const prueba::DetalleEfectivo d = prueba::detalleEfectivo(pagina());
    EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Fondo Fijo Inicial"))), inicial);
    ASSERT_TRUE(d.hayDiferencia);
    EXPECT_TRUE(d.diferencia.contains(QStringLiteral("FALTANTE"))) << d.diferencia.toStdString();
    EXPECT_EQ(centavos(prueba::DifCajaDe(d)), saldoFinal);

    const int antes = int(salida.pdfs.size());
    guion.respuestas = {vb::vbYes};
    comandos.CierreZ();
    ASSERT_EQ(int(salida.pdfs.size()), antes + 1) << guion.textosMostrados().join('\n').toStdString();
    const QString z = salida.texto(antes);
    const QMap<QString, qint64> esperadas{{QStringLiteral("EFECTIVO INFORMADO"), 0},
                                          {conSaldo ? QString::fromLatin1(prueba::kInicialConAnterior)
                                                    : QStringLiteral("EFECTIVO INICIAL"),
                                           inicial},
                                          {QStringLiteral("EFECTIVO COBRADO"), 3595964},
                                          {QStringLiteral("OTROS INGRESOS"), 0},
                                          {QStringLiteral("EGRESOS"), 0},
                                          {QStringLiteral("SALDO FINAL"), saldoFinal}};
    EXPECT_EQ(prueba::LineasResumen(z), esperadas) << z.simplified().toStdString();
    EXPECT_EQ(prueba::DescuadreResumen(z), QStringList{});

    // 500,00 more cash booked on the day before, after the closing: the
    // closed record's Z reprints what it stored, its lines still adding up.
    for (const auto& [secuencia, cuenta, lado] : {std::tuple{1, "1130101", "H"}, std::tuple{2, "1110101", "D"}})
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                "[DEBE-HABER], IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('CB  ', '0001', "
                                "'00009002', 'X', %1, '%2', '%3', 500, '   1', 1, '   1', '2026-12-12 00:00:00')")
                     .arg(secuencia)
                     .arg(QLatin1String(cuenta), QLatin1String(lado)));
    const int reimpresion = int(salida.pdfs.size());
    guion.respuestas = {vb::vbYes};
    comandos.CierreZ();
    ASSERT_EQ(int(salida.pdfs.size()), reimpresion + 1) << guion.textosMostrados().join('\n').toStdString();
    const QString otra = salida.texto(reimpresion);
    EXPECT_EQ(prueba::LineasResumen(otra), esperadas) << otra.simplified().toStdString();
    EXPECT_EQ(prueba::DescuadreResumen(otra), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Ajuste, SaldoAnteriorDemo, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "ConSaldoAnterior" : "SinSaldoAnterior";
                         });

INSTANTIATE_TEST_SUITE_P(Modos, SaldoAnteriorCajones, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Rango" : "Normal"; });

}  // namespace
