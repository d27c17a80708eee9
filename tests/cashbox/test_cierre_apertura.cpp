#include <gtest/gtest.h>

#include <QStringList>

#include "CierreAperturaCaja.h"
#include "CierreAperturaCajaPruebas.h"
#include "DiaDemoPrueba.h"
#include "DatosDemoDia.h"
#include "clsConexionBD.h"
#include "clsRecordset.h"
#include "clsEstacion.h"

namespace {

namespace CAC = CierreAperturaCaja;
using RegistroCierre = DiaDemoPrueba;
using TotalesCierre = DiaDemoPrueba;

// ---- Get or create ----------------------------------------------------------

TEST_F(RegistroCierre, VerificaAperturaCreatesTheRecordOnceAndFindsItAgain) {
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    EXPECT_EQ(id, 1);  // the first record ever
    qint32 otraVez = 0;
    CAC::VerificaApertura(QStringLiteral("   1"), kFecha, otraVez);
    EXPECT_EQ(otraVez, 1);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 1);
    EXPECT_EQ(valor("SELECT IdCaja || '|' || FechaOperativa || '|' || Usuario || '|' || Unegocio FROM V_MV_CIERRECAJA")
                  .toString(),
              QStringLiteral("   1|2026-12-12 00:00:00|CAJERO1|   1"));
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA", "FechaApertura IS NOT NULL AND FechaCierre IS NULL"), 1);

    // The next one is the highest id plus one, whatever box holds it.
    ejecutar("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa) VALUES (41, '   3', '2026-12-01 00:00:00')");
    qint32 segunda = 0;
    CAC::VerificaApertura(QStringLiteral("2"), kFecha, segunda);
    EXPECT_EQ(segunda, 42);
    EXPECT_EQ(CAC::ObtieneIdCierre(QStringLiteral("2"), kFecha), 42);
    EXPECT_EQ(CAC::ObtieneIdCierre(QStringLiteral("2"), kFechaAnterior), 0);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Another workstation acts between our look-up and our insert.
TEST_F(RegistroCierre, AnotherWorkstationOpeningTheSameBoxFirstIsFoundNotDuplicated) {
    CAC::Pruebas::EstablecerAntesDeAlta([&](int intento) {
        if (intento == 1)
            ejecutar("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, Usuario) "
                     "VALUES (7, '   1', '2026-12-12 00:00:00', 'CAJERO2')");
    });
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    CAC::Pruebas::EstablecerAntesDeAlta(nullptr);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 1);
    EXPECT_EQ(valor("SELECT Usuario FROM V_MV_CIERRECAJA").toString(), QStringLiteral("CAJERO2"));
}

TEST_F(RegistroCierre, AnotherWorkstationTakingTheNextIdMovesOursOn) {
    CAC::Pruebas::EstablecerAntesDeAlta([&](int intento) {
        if (intento == 1)
            ejecutar("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa) VALUES (1, '   2', '2026-12-12 00:00:00')");
    });
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    CAC::Pruebas::EstablecerAntesDeAlta(nullptr);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 2);
}

TEST_F(RegistroCierre, ADuplicateIdIsRetriedWithoutTellingTheUser) {
    QList<int> intentos;
    CAC::Pruebas::EstablecerAntesDeAlta([&](int intento) {
        intentos << intento;
        // The first attempt collides as it would with a workstation that
        // inserted the same id a moment earlier.
        if (intento == 1)
            ejecutar("CREATE TRIGGER competidor BEFORE INSERT ON V_MV_CIERRECAJA BEGIN "
                     "SELECT RAISE(ABORT, 'UNIQUE constraint failed: V_MV_CIERRECAJA.IdCierre'); END");
        else
            ejecutar("DROP TRIGGER IF EXISTS competidor");
    });
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    CAC::Pruebas::EstablecerAntesDeAlta(nullptr);
    EXPECT_EQ(intentos, (QList<int>{1, 2}));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 1);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(RegistroCierre, ARecordThatCannotBeCreatedIsReportedAndNoIdIsGivenBack) {
    struct Caso {
        const char* trigger;
        int intentos;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"SELECT RAISE(ABORT, 'disco lleno de prueba')", 1, "disco lleno de prueba"},
        // Colliding every time: a few attempts, then the error.
        {"SELECT RAISE(ABORT, 'UNIQUE constraint failed: V_MV_CIERRECAJA.IdCierre')", 5, "clave duplicada"},
    };
    for (const Caso& c : casos) {
        ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON V_MV_CIERRECAJA BEGIN %1; END")
                     .arg(QLatin1String(c.trigger)));
        int intentos = 0;
        CAC::Pruebas::EstablecerAntesDeAlta([&](int) { ++intentos; });
        dialogos->mensajes.clear();
        qint32 id = -5;
        CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
        CAC::Pruebas::EstablecerAntesDeAlta(nullptr);
        EXPECT_EQ(id, -5) << c.mensaje;
        EXPECT_EQ(intentos, c.intentos) << c.mensaje;
        ASSERT_EQ(dialogos->mensajes.size(), 1) << c.mensaje;
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QLatin1String(c.mensaje))) << dialogos->mensajes[0].texto.toStdString();
        EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 0);
        ejecutar("DROP TRIGGER falla");
    }
}

// The new record's id is read back by a statement of its own and checked:
// a record that cannot be read back gives no id and is said.
TEST_F(RegistroCierre, ANewRecordWhoseIdCannotBeReadBackGivesNoIdAndIsSaid) {
    ejecutar("CREATE TRIGGER desaparece AFTER INSERT ON V_MV_CIERRECAJA BEGIN "
             "DELETE FROM V_MV_CIERRECAJA WHERE IdCierre = NEW.IdCierre; END");
    qint32 id = -5;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    EXPECT_EQ(id, -5);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("No se pudo leer el número de cierre de la caja 1 del 12/12/2026: "
                                                          "el registro no se encontró después de crearlo."));
    ejecutar("DROP TRIGGER desaparece");
}

TEST_F(RegistroCierre, AFailedLookUpGoesToTheCommonErrorDialog) {
    ejecutar("ALTER TABLE V_MV_CIERRECAJA RENAME TO V_MV_CIERRECAJA_OTRA");
    dialogos->respuestas = {vb::vbRetry, vb::vbAbort};
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    EXPECT_EQ(id, 0);
    ASSERT_EQ(dialogos->mensajes.size(), 2);  // retried once, then left
    for (const auto& m : dialogos->mensajes) {
        EXPECT_TRUE(m.titulo.contains(QLatin1String("VerificaApertura")));
        EXPECT_TRUE(m.texto.startsWith(QLatin1String("Ha ocurrido el Siguiente Error (208)")));
    }
}

// ---- State ---------------------------------------------------------------------

TEST_F(RegistroCierre, EstadoCajaCombinesTheRecordWithTheDayRecord) {
    struct Caso {
        const char* nombre;
        QStringList preparar;
        const char* caja;
        const char* esperado;
    };
    const QString abierto = QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa) VALUES "
                                           "(1, '   1', '2026-12-12 00:00:00')");
    const QString cerrado = QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, FechaCierre) "
                                           "VALUES (2, '   2', '2026-12-12 00:00:00', '2026-12-12 21:00:00')");
    const Caso casos[] = {
        {"no record", {}, "1", "Abierto"},
        {"open record", {abierto}, "1", "Abierto"},
        {"closed record", {cerrado}, "2", "Cerrado"},
        {"another box closed", {cerrado}, "1", "Abierto"},
        {"closed day, no record", {"UPDATE V_MV_COMANDACAB SET CERRADA = 1 WHERE FECHA = '2026-12-12 00:00:00'"}, "3",
         "Cerrado"},
        {"closed day, open record", {abierto, "UPDATE V_MV_COMANDACAB SET CERRADA = 1 WHERE FECHA = '2026-12-12 00:00:00'"},
         "1", "Cerrado"},
        {"day marked 0", {abierto, "UPDATE V_MV_COMANDACAB SET CERRADA = 0 WHERE FECHA = '2026-12-12 00:00:00'"}, "1",
         "Abierto"},
        {"any box, one closed record", {cerrado}, "", "Cerrado"},
    };
    for (const Caso& c : casos) {
        ejecutar("DELETE FROM V_MV_CIERRECAJA");
        ejecutar("UPDATE V_MV_COMANDACAB SET CERRADA = NULL WHERE FECHA = '2026-12-12 00:00:00'");
        for (const QString& sql : c.preparar) ejecutar(sql);
        EXPECT_EQ(CAC::EstadoCaja(QString::fromLatin1(c.caja), kFecha), QLatin1String(c.esperado)) << c.nombre;
    }
    // The previous day of the demo is closed for every box.
    EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("1"), kFechaAnterior), QLatin1String("Cerrado"));
}

// ---- Float and counted cash ---------------------------------------------------

TEST_F(RegistroCierre, FloatAndCountedCashAreStoredInTheRecord) {
    // Without a record the float is dropped silently, the count with a message.
    EXPECT_FALSE(CAC::GrabaCambioInicial(QStringLiteral("1"), kFecha, 100));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    EXPECT_FALSE(CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, 100));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("La caja no esta abierta, no se puede informar los billetes rendidos"));
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 0);

    qint32 id1 = 0, id2 = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id1);
    CAC::VerificaApertura(QStringLiteral("2"), kFecha, id2);
    EXPECT_EQ(CAC::ObtieneCambioInicial(QStringLiteral("1"), kFecha), 0);       // never stored
    EXPECT_EQ(CAC::ObtieneEfectivoInformado(QStringLiteral("1"), kFecha), 0);

    EXPECT_TRUE(CAC::GrabaCambioInicial(QStringLiteral("1"), kFecha, 1234.5));
    EXPECT_EQ(valor("SELECT CambioInicial FROM V_MV_CIERRECAJA WHERE IdCaja = '   1'").toDouble(), 1234.5);
    EXPECT_EQ(CAC::ObtieneCambioInicial(QStringLiteral("1"), kFecha), 1234.5);
    EXPECT_EQ(CAC::ObtieneCambioInicial(QStringLiteral("2"), kFecha), 0);
    // With no box the float of one record is given, never a sum.
    EXPECT_TRUE(CAC::GrabaCambioInicial(QStringLiteral("2"), kFecha, 100));
    const double cualquiera = CAC::ObtieneCambioInicial(QString(), kFecha);
    EXPECT_TRUE(cualquiera == 1234.5 || cualquiera == 100) << cualquiera;

    EXPECT_TRUE(CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, 1000.25));
    EXPECT_TRUE(CAC::GrabaEfectivoInformado(QStringLiteral("   2"), kFecha, 500));
    EXPECT_EQ(CAC::ObtieneEfectivoInformado(QStringLiteral("1"), kFecha), 1000.25);
    EXPECT_EQ(CAC::ObtieneEfectivoInformado(QString(), kFecha), 1500.25);  // every box of the date
    EXPECT_EQ(CAC::ObtieneEfectivoInformado(QString(), kFechaAnterior), 0);
    EXPECT_EQ(dialogos->mensajes.size(), 1);
}

// ---- Balances ------------------------------------------------------------------

TEST_F(RegistroCierre, CuentasConSaldoListsThePositiveBalancesOfTheBoxInAccountOrder) {
    // A negative balance is left out.
    ejecutar("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, IdCajas, "
             "FECHA) VALUES ('CC  ', '0001', '00000099', 'X', 1, '1110201', 'H', 100, '   1', '2026-12-12 00:00:00')");
    EXPECT_EQ(CAC::CuentasConSaldo(QStringLiteral("   1"), kFecha),
              QStringLiteral("EFECTIVO 73126.61\r\nTARJETA VISA 48720.56\r\nTARJETA DE DEBITO 25525.99\r\n"
                             "TRANSFERENCIAS Y QR 11968.96\r\n"));
    EXPECT_EQ(CAC::CuentasConSaldo(QStringLiteral("   9"), kFecha), QString());
}

TEST_F(RegistroCierre, PreviousBalancesCountOnlyLinesBeforeTheDate) {
    const QString efectivo = QString::fromLatin1(DatosDemoDia::Cuentas::kEfectivo);
    // The previous day left one cash ticket in each box.
    EXPECT_EQ(c2(CAC::SaldoAnteriorEfectivo(QStringLiteral("1"), kFecha)), QStringLiteral("17579.65"));
    EXPECT_EQ(c2(CAC::SaldoAnteriorCuenta(efectivo, QStringLiteral("2"), kFecha)), QStringLiteral("37281.10"));
    EXPECT_EQ(c2(CAC::SaldoAnteriorEfectivo(QString(), kFecha)), QStringLiteral("91222.17"));
    EXPECT_EQ(c2(CAC::SaldoAnteriorEfectivo(QStringLiteral("1"), kFechaAnterior)), QStringLiteral("0.00"));  // strictly before
}

// What the drawer held before the day: a hand-over choice does not narrow
// it, and a line handed over by a closing of an earlier date is no longer
// in it, while one a closing of the date (or a later one) took was still
// there before the day.
TEST_F(RegistroCierre, PreviousBalancesLeaveOutWhatEarlierHandOversTook) {
    // The previous day's cash ticket was paid by this counter receipt; two
    // closings of box 1, one of the day before the date and one of the date.
    qint32 antes = 0, delDia = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFechaAnterior, antes);
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, delDia);
    ASSERT_GT(antes, 0);
    ASSERT_GT(delDia, antes);
    struct Caso {
        const char* nombre;
        QString marca;          // OrdenDeCompra of the ticket's lines; null for none
        const char* incluir;    // the user's include key, nullptr for none
        const char* esperado;
    };
    const Caso casos[] = {
        {"not handed over", QString(), nullptr, "17579.65"},
        {"empty mark", QStringLiteral(""), nullptr, "17579.65"},
        {"handed over the day before", QString::number(antes), nullptr, "0.00"},
        {"handed over by the date's own closing", QString::number(delDia), nullptr, "17579.65"},
        {"a mark no closing carries", QStringLiteral("999"), nullptr, "0.00"},
        {"handed over, include key 1", QString::number(antes), "1", "17579.65"},
        {"handed over, include key SI", QString::number(antes), "SI", "0.00"},
    };
    for (const Caso& c : casos) {
        ejecutar(c.marca.isNull() ? QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = NULL")
                                  : QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '%1'").arg(c.marca));
        ejecutar("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CIERRECAJA_CAJERO1_INCLUIRRENDIDOS'");
        if (c.incluir)
            ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                    "('CIERRECAJA_CAJERO1_INCLUIRRENDIDOS', 'DATOS', '%1')")
                         .arg(QLatin1String(c.incluir)));
        EXPECT_EQ(c2(CAC::SaldoAnteriorEfectivo(QStringLiteral("1"), kFecha)), QLatin1String(c.esperado)) << c.nombre;
    }
}

// The chosen keys reach the queries as a staged set the engine joins: no
// choice restricts nothing, a choice of none matches nothing, keys compare
// without regard to case and a key stays a literal.
TEST_F(RegistroCierre, FiltroComprobantesJoinsTheStagedKeysOfThisCopy) {
    clsConexionBD& cn = gConexion();
    EXPECT_TRUE(CAC::FiltroComprobantes(ComprobantesElegidos::Todos(), "T.TC", "T.NRO", cn).isEmpty());
    EXPECT_TRUE(CAC::FiltroComprobantes(ComprobantesElegidos::DeLista(QStringLiteral("  ")), "T.TC", "T.NRO", cn).isEmpty());
    const QString clave = cn.Concatenar({"RTRIM(T.TC)", "'-'", "T.NRO"});
    EXPECT_EQ(CAC::FiltroComprobantes(ComprobantesElegidos::Solo(QString()), "T.TC", "T.NRO", cn),
              " AND (" + clave + " IN (SELECT CLAVE FROM AUX_CPTES_ELEGIDOS WHERE USUARIO = " +
                  cn.FormatoSQL(clsEstacion::ClavePrograma(), "'") + ")) ");

    // The vouchers of the demo day's box 1 that each choice keeps.
    const auto elegidos = [&](const ComprobantesElegidos& e) {
        EXPECT_TRUE(CAC::PrepararComprobantes(cn, e));
        const QString id = cn.Concatenar({"SUCURSAL", "NUMERO", "LETRA"});
        return valor("SELECT count(DISTINCT " + cn.Concatenar({"TC", id}) +
                     ") FROM MV_ASIENTOS WHERE IdCajas = '   1' " + CAC::FiltroComprobantes(e, "TC", id, cn))
            .toInt();
    };
    const int todos = elegidos(ComprobantesElegidos::Todos());
    ASSERT_GT(todos, 2);
    QStringList dos;
    {
        clsRecordset rs;
        ASSERT_TRUE(cn.AbrirRecordset("SELECT DISTINCT " + cn.Concatenar({"RTRIM(TC)", "'-'", "SUCURSAL", "NUMERO", "LETRA"}) +
                                          " AS K FROM MV_ASIENTOS WHERE IdCajas = '   1' ORDER BY 1",
                                      rs));
        for (; !rs.Eof() && dos.size() < 2; rs.MoveNext()) dos << rs.Campo(0).toString();
    }
    ASSERT_EQ(dos.size(), 2);
    struct Caso {
        const char* nombre;
        ComprobantesElegidos e;
        int esperado;
    };
    const Caso casos[] = {
        {"one, other case", ComprobantesElegidos::Solo(dos[0].toLower()), 1},
        {"two and empty entries", ComprobantesElegidos::Solo("|" + dos[0] + "||" + dos[1] + "|"), 2},
        {"none", ComprobantesElegidos::Solo(QString()), 0},
        {"a quote", ComprobantesElegidos::Solo(QStringLiteral("A-1') OR (1=1")), 0},
        {"no choice", ComprobantesElegidos::Todos(), todos},
    };
    for (const Caso& c : casos) EXPECT_EQ(elegidos(c.e), c.esperado) << c.nombre;
    // A copy keeps one set: the last one staged.
    EXPECT_TRUE(CAC::PrepararComprobantes(cn, ComprobantesElegidos::Solo(QStringLiteral("A-1|B-2"))));
    EXPECT_EQ(valor("SELECT count(*) FROM AUX_CPTES_ELEGIDOS").toInt(), 2);
}

// ---- Totals of the demo day --------------------------------------------------------

// The demo day, box by box, summed by hand from its vouchers (numbers of the
// vouchers of each type in the box). Every sale paid at the counter is paid
// by a receipt applied to it: CBCT for tickets and invoices, CBFP for the
// pro-forma. Box 1:
//   sales book   TK2 19786.04 + FC2 42161.13 + TK3 11968.96 + FC3 8294.66 + TK4 12978.14
//                - NC1 3363.62 + TK5 17447.85                               = 109273.16
//   pro-forma    FP2 34423.26
//   receipts CB  CB1 10197.32 (cash, yesterday's invoice) + the CBCT of TK2 19786.04
//                + FC2 42161.13 + TK3 11968.96 + TK4 12978.14 + TK5 17447.85  = 114539.44
//   receipts FP  CBFP 6559.43 (Visa, yesterday's pro-forma) + CBFP of FP2 34423.26 = 40982.69
//   other income the cash income CC2 17082.14
//   expenses     withdrawal CC1 9898.53 to account 511
//   cards        FC2 42161.13 (Visa) + TK4 8078.14 (debit, the rest of a
//                mixed payment) + TK5 17447.85 (debit) + CBFP 6559.43        = 74246.55
//   cash         TK2 19786.04 + FP2 34423.26 + CB1 10197.32 + TK4 4900.00
//                - CC1 9898.53 - NC1 3363.62 + CC2 17082.14                 = 73126.61
//   other means  TK3 11968.96 (transfer / QR)
//   counted 83000.00, float 20000.00.
// Only the over/short follows the report's cash detail: collected by
// receipts (TK2 + FP2 + CB1 + TK4 = 69306.62), other incomes (CC2) and other
// outgoings (CC1 + NC1 = 13262.15), so it is
// 83000.00 - (20000.00 + 69306.62 + 17082.14 - 13262.15) = -10126.61; the
// other columns keep the suite's meaning (expenses CC1, cash movement above).
struct Fijo {
    const char* caja;
    double informado;
    const char* venta;
    const char* proforma;
    const char* cob;
    const char* cobP;
    const char* otrosIngresos;
    const char* gastos;
    const char* tarjetas;
    const char* efectivo;
    const char* otros;
    const char* difCaja;
};
const Fijo kDiaDemo[] = {
    {"1", 83000.00, "109273.16", "34423.26", "114539.44", "40982.69", "17082.14", "9898.53", "74246.55", "73126.61",
     "11968.96", "-10126.61"},
    {"2", 41500.00, "104027.05", "16533.73", "74892.60", "31337.73", "11957.52", "14471.56", "60322.67", "35844.40",
     "5678.09", "-14344.40"},
    {"3", 67881.49, "148711.36", "13359.01", "154028.17", "25916.16", "17400.98", "10142.24", "71869.40", "58023.73",
     "41761.41", "-10142.24"},
};

TEST_F(TotalesCierre, TheThirteenTotalsOfTheDemoDayMatchTheHandComputation) {
    for (const Fijo& f : kDiaDemo) {
        qint32 id = 0;
        CAC::VerificaApertura(QLatin1String(f.caja), kFecha, id);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(CAC::GrabaCambioInicial(QLatin1String(f.caja), kFecha, 20000));
        ASSERT_TRUE(CAC::GrabaEfectivoInformado(QLatin1String(f.caja), kFecha, f.informado));

        QString caja = QLatin1String(f.caja);
        CAC::TotalesCierre t;
        ASSERT_TRUE(CAC::CalculaTotalesCierre(caja, kFecha, t));
        EXPECT_EQ(caja, QStringLiteral("   ") + QLatin1String(f.caja));
        const QStringList obtenidos = {c2(t.TotalVenta), c2(t.TotalProforma), c2(t.TotalCob), c2(t.TotalCobP),
                                       c2(t.TotalOtrosIngresos), c2(t.TotalGastos), c2(t.TotalTarjetas),
                                       c2(t.TotalEfectivo), c2(t.TotalOtros), c2(t.DifCaja)};
        const QStringList esperados = {f.venta, f.proforma, f.cob, f.cobP, f.otrosIngresos, f.gastos,
                                       f.tarjetas, f.efectivo, f.otros, f.difCaja};
        EXPECT_EQ(obtenidos, esperados) << "caja " << f.caja;
        EXPECT_EQ(t.CambioInicial, 20000);
        EXPECT_EQ(c2(t.TotalEfectivoInformado), c2(f.informado));
        EXPECT_EQ(t.CambioFinal, t.TotalEfectivoInformado);
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(TotalesCierre, CloseStoresTheTotalsThenReopenClearsThemAndTheDay) {
    const Fijo& f = kDiaDemo[0];
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    CAC::GrabaCambioInicial(QStringLiteral("1"), kFecha, 20000);
    CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, f.informado);
    qint32 otro = 0;
    CAC::VerificaApertura(QStringLiteral("2"), kFecha, otro);
    EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("1"), kFecha), QLatin1String("Abierto"));

    QString caja = QStringLiteral("1");
    qint32 cerrado = 0;
    ASSERT_TRUE(CAC::CerrarCaja(caja, kFecha, cerrado));
    EXPECT_EQ(cerrado, id);
    EXPECT_EQ(caja, QStringLiteral("   1"));
    EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("1"), kFecha), QLatin1String("Cerrado"));
    EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("2"), kFecha), QLatin1String("Abierto"));
    const QString fila = QStringLiteral(
        "SELECT printf('%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f', TotalVenta, TotalProforma, "
        "TotalCob, TotalCobP, TotalOtrosIngresos, TotalGastos, TotalTarjetas, TotalEfectivo, TotalOtros, DifCaja, "
        "TotalEfectivoInformado, CambioInicial, CambioFinal) FROM V_MV_CIERRECAJA WHERE IdCaja = '   1'");
    EXPECT_EQ(valor(fila).toString(), QStringList({f.venta, f.proforma, f.cob, f.cobP, f.otrosIngresos, f.gastos,
                                                   f.tarjetas, f.efectivo, f.otros, f.difCaja, "83000.00", "20000.00",
                                                   "83000.00"})
                                          .join('|'));
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA", "IdCaja = '   1' AND FechaCierre IS NOT NULL AND Usuario = 'CAJERO1'"), 1);

    // A closed box takes no new count and no second close: the record keeps
    // the figures its closing stored, and both say which closing it was.
    const QString alCerrar = valor(fila).toString();
    EXPECT_FALSE(CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, 93126.61));
    EXPECT_FALSE(CAC::CerrarCaja(caja, kFecha, cerrado));
    EXPECT_EQ(valor(fila).toString(), alCerrar);
    const QStringList dichos = dialogos->textosMostrados();
    ASSERT_EQ(dichos.size(), 2);
    for (const QString& d : dichos)
        EXPECT_TRUE(d.startsWith(QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (Cierre X de CAJERO1, ")))
            << d.toStdString();
    EXPECT_TRUE(dichos[0].endsWith(QStringLiteral("): no se pueden informar los billetes rendidos.")));
    EXPECT_TRUE(dichos[1].endsWith(QStringLiteral("): no se puede volver a cerrar.")));
    dialogos->mensajes.clear();

    // The daily closing also closed the date.
    ejecutar("UPDATE V_MV_COMANDACAB SET CERRADA = 1, USUARIO = 'ADMIN', FECHAHORA = '2026-12-12 21:30:00' "
             "WHERE FECHA = '2026-12-12 00:00:00'");
    CAC::ReabrirCaja(QStringLiteral("1"), kFecha);
    EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("1"), kFecha), QLatin1String("Abierto"));
    EXPECT_EQ(valor("SELECT printf('%s|%s|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f', "
                    "ifnull(FechaCierre, '-'), ifnull(Usuario, '-'), TotalVenta, TotalProforma, TotalCob, TotalCobP, "
                    "TotalOtrosIngresos, TotalGastos, TotalTarjetas, TotalEfectivo, TotalOtros, DifCaja, "
                    "TotalEfectivoInformado, CambioInicial, CambioFinal) FROM V_MV_CIERRECAJA WHERE IdCaja = '   1'")
                  .toString(),
              QStringLiteral("-|-|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|83000.00|20000.00|83000.00"));
    EXPECT_EQ(valor("SELECT ifnull(CERRADA, '-') || '|' || ifnull(FECHAHORA, '-') || '|' || USUARIO FROM V_MV_COMANDACAB "
                    "WHERE FECHA = '2026-12-12 00:00:00'")
                  .toString(),
              QStringLiteral("-|-|ADMIN"));

    // Open again, it takes the new count, and its next close the new totals.
    ASSERT_TRUE(CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, 93126.61));
    ASSERT_TRUE(CAC::CerrarCaja(caja, kFecha, cerrado));
    EXPECT_EQ(valor("SELECT printf('%.2f', DifCaja) FROM V_MV_CIERRECAJA WHERE IdCaja = '   1'").toString(),
              QStringLiteral("0.00"));

    // Re-opening a box without a record still re-opens the date.
    ejecutar("UPDATE V_MV_COMANDACAB SET CERRADA = 1 WHERE FECHA = '2026-12-12 00:00:00'");
    CAC::ReabrirCaja(QStringLiteral("3"), kFecha);
    EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("3"), kFecha), QLatin1String("Abierto"));
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 2);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(TotalesCierre, CloseWithoutARecordWritesNothing) {
    QString caja = QStringLiteral("1");
    qint32 id = -1;
    EXPECT_FALSE(CAC::CerrarCaja(caja, kFecha, id));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(caja, QStringLiteral("1"));
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 0);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(TotalesCierre, EdgeLinesFollowTheRulesOfEachTotal) {
    // A day of its own with chosen lines on box 1.
    const char* fecha = "2026-12-13 00:00:00";
    auto linea = [&](const char* tc, int numero, int secuencia, const char* cuenta, const char* dh, double importe,
                     const char* caja, const char* origen) {
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, IdCajas, FECHA, CPTE_ORIGEN) VALUES ('%1', '0001', '%2', 'X', %3, '%4', '%5', "
                                "%6, '%7', '%8', %9)")
                     .arg(QLatin1String(tc), QString::number(numero).rightJustified(8, '0'))
                     .arg(secuencia)
                     .arg(QLatin1String(cuenta), QLatin1String(dh))
                     .arg(importe)
                     .arg(QLatin1String(caja), QLatin1String(fecha),
                          origen ? QStringLiteral("'%1'").arg(QLatin1String(origen)) : QStringLiteral("NULL")));
    };
    linea("CC  ", 90, 1, "1110101", "D", 1000, "   1", "TRANSF:0002");  // transfer in: other income, not cash
    linea("CC  ", 91, 1, "1110101", "D", 0, "   1", nullptr);             // amount 0: not cash
    linea("CC  ", 92, 1, "1110101", "H", -50, "   1", nullptr);           // negative amount: not cash
    linea("TK  ", 93, 1, "1110101", "D", 300, "   2", nullptr);           // another box
    linea("TK  ", 94, 1, "1110101", "D", 200, "   1", nullptr);           // a sale in cash: cash, not other income
    linea("TK  ", 94, 2, "1110301", "D", 0, "   1", nullptr);             // card line of 0: not a card total
    linea("CC  ", 95, 2, "511", "D", -20, "   1", nullptr);               // expenses count any amount
    linea("CC  ", 96, 1, "1110401", "D", 75, "   1", "TRANSF:0003");      // transfer on other means: left out

    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), QStringLiteral("13/12/2026"), id);
    CAC::GrabaCambioInicial(QStringLiteral("1"), QStringLiteral("13/12/2026"), 500);
    QString caja = QStringLiteral("1");
    CAC::TotalesCierre t;
    ASSERT_TRUE(CAC::CalculaTotalesCierre(caja, QStringLiteral("13/12/2026"), t));
    EXPECT_EQ(c2(t.TotalEfectivo), QStringLiteral("200.00"));
    EXPECT_EQ(c2(t.TotalOtrosIngresos), QStringLiteral("1000.00"));
    EXPECT_EQ(c2(t.TotalGastos), QStringLiteral("-20.00"));
    EXPECT_EQ(c2(t.TotalTarjetas), QStringLiteral("0.00"));
    EXPECT_EQ(c2(t.TotalOtros), QStringLiteral("0.00"));
    // No notes counted: counted cash and final change 0.
    EXPECT_EQ(t.TotalEfectivoInformado, 0);
    EXPECT_EQ(t.CambioFinal, 0);
    // The report's over/short: collected by receipts 0, other incomes 1000,
    // other outgoings -50.
    EXPECT_EQ(c2(t.DifCaja), QStringLiteral("-1550.00"));  // 0 - (500 + 0 + 1000 - (-50))

    // Without the expense account setting no line is an expense; the
    // over/short does not move.
    ejecutar("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'BIST_CUENTAEGRESO'");
    ASSERT_TRUE(CAC::CalculaTotalesCierre(caja, QStringLiteral("13/12/2026"), t));
    EXPECT_EQ(t.TotalGastos, 0);
    EXPECT_EQ(c2(t.DifCaja), QStringLiteral("-1550.00"));

    // A box without movement: the sums are 0 and the difference is the count
    // minus the float.
    QString vacia = QStringLiteral("9");
    CAC::VerificaApertura(vacia, QStringLiteral("13/12/2026"), id);
    CAC::GrabaCambioInicial(vacia, QStringLiteral("13/12/2026"), 500);
    CAC::GrabaEfectivoInformado(vacia, QStringLiteral("13/12/2026"), 1500);
    ASSERT_TRUE(CAC::CalculaTotalesCierre(vacia, QStringLiteral("13/12/2026"), t));
    for (double v : {t.TotalVenta, t.TotalProforma, t.TotalCob, t.TotalCobP, t.TotalGastos, t.TotalTarjetas,
                     t.TotalEfectivo, t.TotalOtros, t.TotalOtrosIngresos})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(t.DifCaja, 1000);
}

TEST_F(TotalesCierre, ACloseThatFailsHalfwayLeavesTheRecordAsItWas) {
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    CAC::GrabaCambioInicial(QStringLiteral("1"), kFecha, 20000);
    const QString antes = QStringLiteral(
        "SELECT ifnull(FechaCierre, '-') || '|' || Usuario || '|' || ifnull(TotalVenta, '-') || '|' || CambioInicial "
        "FROM V_MV_CIERRECAJA WHERE IdCaja = '   1'");
    const QString original = valor(antes).toString();
    ASSERT_EQ(original, QStringLiteral("-|CAJERO1|-|20000.0"));

    struct Caso {
        const char* nombre;
        const char* preparar;
        const char* deshacer;
        const char* mensaje;
    };
    const Caso casos[] = {
        // The stamp is written, then the totals fail.
        {"totals refused", "CREATE TRIGGER falla BEFORE UPDATE OF TotalVenta ON V_MV_CIERRECAJA BEGIN "
                           "SELECT RAISE(ABORT, 'falla de prueba'); END",
         "DROP TRIGGER falla", "falla de prueba"},
        // A total cannot be computed: nothing is written at all.
        {"sales book missing", "DROP VIEW LibroIvaVentas", "SELECT 1", "LibroIvaVentas"},
    };
    for (const Caso& c : casos) {
        ejecutar(QLatin1String(c.preparar));
        dialogos->mensajes.clear();
        QString caja = QStringLiteral("1");
        qint32 cerrado = 0;
        EXPECT_FALSE(CAC::CerrarCaja(caja, kFecha, cerrado)) << c.nombre;
        ejecutar(QLatin1String(c.deshacer));
        EXPECT_EQ(valor(antes).toString(), original) << c.nombre;
        ASSERT_EQ(dialogos->mensajes.size(), 1) << c.nombre;
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QLatin1String(c.mensaje)))
            << c.nombre << ": " << dialogos->mensajes[0].texto.toStdString();
        EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("1"), kFecha), QLatin1String("Abierto")) << c.nombre;
    }
}

// A daily closing holds one transaction around the box routines: when its
// last write fails, nothing of the closing stays, whatever the box's record
// looked like before.
TEST_F(TotalesCierre, AClosingHeldInOneTransactionLeavesTheRecordAsItWasWhenItsLastWriteFails) {
    const QString fila = QStringLiteral(
        "SELECT ifnull(group_concat(IdCierre || '|' || IdCaja || '|' || ifnull(FechaCierre, '-') || '|' || "
        "ifnull(Usuario, '-') || '|' || ifnull(TotalVenta, '-') || '|' || ifnull(TotalEfectivo, '-') || '|' || "
        "ifnull(DifCaja, '-') || '|' || ifnull(CambioInicial, '-'), ';'), 'none') FROM V_MV_CIERRECAJA");
    struct Caso {
        const char* nombre;
        const char* caja;
        bool abrirAntes;  // the record exists (open, with a float) before the closing
    };
    const Caso casos[] = {{"record created by the closing", "2", false}, {"record already open", "1", true}};
    for (const Caso& c : casos) {
        if (c.abrirAntes) {
            qint32 id = 0;
            CAC::VerificaApertura(QLatin1String(c.caja), kFecha, id);
            ASSERT_TRUE(CAC::GrabaCambioInicial(QLatin1String(c.caja), kFecha, 20000));
        }
        const QString antes = valor(fila).toString();
        // The totals are the closing's last write.
        ejecutar("CREATE TRIGGER falla BEFORE UPDATE OF DifCaja ON V_MV_CIERRECAJA BEGIN "
                 "SELECT RAISE(ABORT, 'disco lleno de prueba'); END");
        dialogos->mensajes.clear();
        bool cerrada = true;
        {
            clsConexionBD::Transaccion diaria(gConexion());
            qint32 id = 0;
            CAC::VerificaApertura(QLatin1String(c.caja), kFecha, id);
            EXPECT_NE(id, 0) << c.nombre;
            QString caja = QLatin1String(c.caja);
            qint32 cerrado = 0;
            EXPECT_FALSE(CAC::CerrarCaja(caja, kFecha, cerrado)) << c.nombre;
            cerrada = diaria.Confirmar();
        }
        ejecutar("DROP TRIGGER falla");
        EXPECT_FALSE(cerrada) << c.nombre;
        EXPECT_EQ(valor(fila).toString(), antes) << c.nombre;
        EXPECT_EQ(CAC::EstadoCaja(QLatin1String(c.caja), kFecha), QLatin1String("Abierto")) << c.nombre;
        ASSERT_FALSE(dialogos->mensajes.isEmpty()) << c.nombre;
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QLatin1String("disco lleno de prueba"))) << c.nombre;
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    }
    // Without the fault the same closing lands whole.
    {
        clsConexionBD::Transaccion diaria(gConexion());
        qint32 id = 0;
        CAC::VerificaApertura(QStringLiteral("2"), kFecha, id);
        QString caja = QStringLiteral("2");
        qint32 cerrado = 0;
        EXPECT_TRUE(CAC::CerrarCaja(caja, kFecha, cerrado));
        EXPECT_TRUE(diaria.Confirmar());
    }
    EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("2"), kFecha), QLatin1String("Cerrado"));
}

// Re-opening writes the record twice and the day once, in one transaction:
// whichever write fails, the record and the day stay exactly as they were.
TEST_F(TotalesCierre, AReopenThatFailsLeavesTheRecordAndTheDayAsTheyWere) {
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    CAC::GrabaCambioInicial(QStringLiteral("1"), kFecha, 20000);
    QString caja = QStringLiteral("1");
    ASSERT_TRUE(CAC::CerrarCaja(caja, kFecha, id));
    ejecutar("UPDATE V_MV_COMANDACAB SET CERRADA = 1, USUARIO = 'ADMIN', FECHAHORA = '2026-12-12 21:30:00' "
             "WHERE FECHA = '2026-12-12 00:00:00'");
    const QString estado = QStringLiteral(
        "SELECT (SELECT ifnull(FechaCierre, '-') || '|' || ifnull(Usuario, '-') || '|' || TotalVenta || '|' || "
        "DifCaja FROM V_MV_CIERRECAJA WHERE IdCaja = '   1') || '#' || (SELECT ifnull(CERRADA, '-') || '|' || "
        "ifnull(FECHAHORA, '-') FROM V_MV_COMANDACAB WHERE FECHA = '2026-12-12 00:00:00')");
    const QString antes = valor(estado).toString();
    ASSERT_TRUE(antes.endsWith(QLatin1String("#1|2026-12-12 21:30:00"))) << antes.toStdString();
    struct Caso {
        const char* nombre;
        const char* trigger;
    };
    const Caso casos[] = {
        {"closing stamp", "BEFORE UPDATE OF FECHACIERRE ON V_MV_CIERRECAJA"},
        {"totals", "BEFORE UPDATE OF DifCaja ON V_MV_CIERRECAJA"},
        {"day record", "BEFORE UPDATE OF Cerrada ON V_MV_COMANDACAB"},
    };
    for (const Caso& c : casos) {
        ejecutar(QStringLiteral("CREATE TRIGGER falla %1 BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END")
                     .arg(QLatin1String(c.trigger)));
        dialogos->mensajes.clear();
        EXPECT_FALSE(CAC::ReabrirCaja(QStringLiteral("1"), kFecha)) << c.nombre;
        ejecutar("DROP TRIGGER falla");
        EXPECT_EQ(valor(estado).toString(), antes) << c.nombre;
        ASSERT_EQ(dialogos->mensajes.size(), 1) << c.nombre;
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QLatin1String("falla de prueba"))) << c.nombre;
    }
    EXPECT_TRUE(CAC::ReabrirCaja(QStringLiteral("1"), kFecha));
    EXPECT_EQ(valor(estado).toString(), QStringLiteral("-|-|0.0|0.0#-|-"));
}

}  // namespace
