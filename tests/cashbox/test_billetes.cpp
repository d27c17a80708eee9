/*
 * Exercises the note count of a cash closing through Billetes against a test database, from
 * finding the operating date to storing the counts and handing the total back. Tests on the
 * fixture start from the demo day and alter its data with ejecutar; then a window is built for a
 * box and day, Cargar fills the accounts and the grid, and counts are typed into Ranuras.
 * ComandoAceptar, GrabarYVolver or ComandoCancelar then ends the count. Results are checked in the
 * window's public fields, in the table rows and in the messages recorded by dialogos, which can
 * also hold answers queued beforehand. Number reading and the date box are tested without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include "Billetes.h"
#include "ModFormato.h"
#include "CierreAperturaCaja.h"
#include "DatosDemoDia.h"
#include "DiaDemoPrueba.h"

namespace {

namespace CAC = CierreAperturaCaja;
// Taken from the demo data's own constant so that expectations follow the seeded account; the row
// texts below spell the same code out as 1110101.
const QString kEfectivo = QString::fromLatin1(DatosDemoDia::Cuentas::kEfectivo);

// The demo day with the run-time cash box 1 and a server clock fixed a week
// after the demo day.
class ConteoBilletes : public DiaDemoPrueba {
protected:
    // Seven days lie between this clock and the demo day, so an answer of 19/12/2026 can only come
    // from the server's date and 12/12/2026 only from the stored sales.
    static inline const QDateTime kAhora{QDate(2026, 12, 19), QTime(10, 30, 15)};

    // The base set-up runs first, so the box and the clock set afterwards are the ones the test
    // sees.
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        EstablecerFechaServidor([] { return kAhora; });
    }
    // Undoes SetUp in reverse order: the clock replacement is removed first, so the fixed time
    // does not reach tests that run later in the same process.
    void TearDown() override {
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }
    // A fresh database for the next case of a table.
    void empezarDeNuevo() {
        // Calling the pair by hand leaves the fixture set up again, so the TearDown that the test
        // framework runs at the end still has a SetUp to match.
        TearDown();
        SetUp();
    }

    // Lists the denominations in slot order and cuts only the empty slots at the end. A gap in the
    // middle would stay as an empty text and show in the comparison, and an unfilled grid gives an
    // empty list.
    QStringList denominaciones(const Billetes& b) const {
        QStringList d;
        for (const auto& r : b.Ranuras) d << r.denominacion;
        while (!d.isEmpty() && d.last().isEmpty()) d.removeLast();
        return d;
    }
    // Reads the first hasta count boxes as typed; hasta is not checked against the grid's size.
    // Joining the result to an empty text, as the tests do, proves that all those boxes are blank
    // rather than "0".
    QStringList cantidades(const Billetes& b, int hasta) const {
        QStringList c;
        for (int i = 0; i < hasta; ++i) c << b.Ranuras[size_t(i)].cantidad;
        return c;
    }
    // Rows of the note-count table as "account|denomination|count|value|final|initial|guide".
    QStringList filasConteo(const QString& condicion = QStringLiteral("1=1")) {
        // The condition goes into the SQL as it stands and ID fixes the order, so expected lists
        // can be compared row by row. A null guide number reads "<null>" and an empty one reads as
        // nothing, which keeps the two apart. A failing query reports a test failure and returns
        // no rows.
        QStringList filas;
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CuentaMoneda, Denominacion, Cantidad, Valor, CambioFinal, "
                                          "CambioInicial, ifnull(NroGuiaCarga,'<null>') FROM V_MV_CIERRECAJA00 "
                                          "WHERE %1 ORDER BY ID")
                               .arg(condicion)));
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < 7; ++i) campos << q.value(i).toString();
            filas << campos.join(QLatin1Char('|'));
        }
        return filas;
    }
    // Counts typed into the demo cash account's grid (20000 10000 2000 1000
    // 500 200 100 50 20 10): 2 x 20000, 3 x 10000, 5 x 1000, 7 x 100, 4 x 10.
    static void contarDemo(Billetes& b) {
        b.Ranuras[0].cantidad = QStringLiteral("2");
        b.Ranuras[1].cantidad = QStringLiteral("3");
        b.Ranuras[3].cantidad = QStringLiteral("5");
        b.Ranuras[6].cantidad = QStringLiteral("7");
        b.Ranuras[9].cantidad = QStringLiteral("4");
        // Writing to cantidad leaves the total text as it was, so it is recomputed here. Accepting
        // does not depend on this call: other tests change a count and accept straight away.
        b.Totaliza();
    }
    // Adds up to 75740, which the tests see as "75740,00" in the total box and as "75740" in the
    // account list.
    static constexpr double kTotalDemo = 40000 + 30000 + 5000 + 700 + 40;
};

// ---- Current operating date ---------------------------------------------------------

TEST_F(ConteoBilletes, UltimaFechaIsTheLastSaleDayOrTheNextOpenDay) {
    // One row of the table: the SQL that turns the demo day into the case, the date expected back,
    // and whether the call has to add a record to V_MV_COMANDACAB.
    struct Caso {
        const char* nombre;
        QStringList preparar;
        const char* esperado;
        bool creaDia;  // the day record of the answer is new
    };
    // The search starts at the last sale day, or at the server's day when there are no sales, and
    // moves on one day at a time while the day is closed. With the 12th, 13th and 15th closed it
    // stops at the 14th, the first day that is not closed. A sale at 18:40 on the 15th counts as
    // the whole day, and its type is recognised in lower case.
    const QList<Caso> casos = {
        {"the demo day is open", {}, "12/12/2026", false},
        {"the last sale day is closed",
         {"UPDATE V_MV_COMANDACAB SET CERRADA = 1 WHERE FECHA = '2026-12-12 00:00:00'"},
         "13/12/2026",
         true},
        {"closed days in a row are passed over",
         {"UPDATE V_MV_COMANDACAB SET CERRADA = 1 WHERE FECHA = '2026-12-12 00:00:00'",
          "INSERT INTO V_MV_COMANDACAB (FECHA, CERRADA) VALUES ('2026-12-13 00:00:00', 1)",
          "INSERT INTO V_MV_COMANDACAB (FECHA, CERRADA) VALUES ('2026-12-15 00:00:00', 1)"},
         "14/12/2026",
         true},
        {"CERRADA 0 leaves the day open",
         {"UPDATE V_MV_COMANDACAB SET CERRADA = 0 WHERE FECHA = '2026-12-12 00:00:00'"},
         "12/12/2026",
         false},
        {"receipts and cash movements are no sales",
         {"INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, FECHA) "
          "VALUES ('CB  ', '0001', '00000999', 'X', '000100000999X', '2026-12-16 00:00:00')"},
         "12/12/2026",
         false},
        {"a later ticket-invoice in lower case moves the date",
         {"INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, FECHA) "
          "VALUES ('tkfc', '0001', '00000999', 'B', '000100000999B', '2026-12-15 18:40:00')"},
         "15/12/2026",
         true},
        {"without sales the server's day", {"DELETE FROM V_MV_CPTE"}, "19/12/2026", true},
        {"without sales and the server's day closed",
         {"DELETE FROM V_MV_CPTE",
          "INSERT INTO V_MV_COMANDACAB (FECHA, CERRADA) VALUES ('2026-12-19 00:00:00', 1)"},
         "20/12/2026",
         true},
    };
    // The framework has already set up the first case; later ones need a rebuilt database because
    // both the preparation and UltimaFecha itself leave records behind.
    bool primero = true;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (!primero) empezarDeNuevo();
        primero = false;
        for (const QString& sql : caso.preparar) ejecutar(sql);
        // Counted after the preparation, since some cases insert day records of their own; the
        // difference is then due to UltimaFecha alone.
        const int diasAntes = base->contar("V_MV_COMANDACAB");

        EXPECT_EQ(Billetes::UltimaFecha().toString(QStringLiteral("dd/MM/yyyy")), QLatin1String(caso.esperado));
        const QDate esperado = QDate::fromString(QLatin1String(caso.esperado), QStringLiteral("dd/MM/yyyy"));
        // Days are stored with a midnight time. The zeros and colons are no QDate format codes, so
        // they pass into the text unchanged.
        const QString dia = esperado.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        EXPECT_EQ(base->contar("V_MV_COMANDACAB"), diasAntes + (caso.creaDia ? 1 : 0));
        // A new day record holds the date alone.
        if (caso.creaDia) {
            EXPECT_EQ(base->contar("V_MV_COMANDACAB", QStringLiteral("FECHA = '%1' AND CERRADA IS NULL AND "
                                                                    "USUARIO IS NULL AND FECHAHORA IS NULL")
                                                          .arg(dia)),
                      1);
        }
        // Asked again, the same day and no second record.
        EXPECT_EQ(Billetes::UltimaFecha(), esperado);
        EXPECT_EQ(base->contar("V_MV_COMANDACAB"), diasAntes + (caso.creaDia ? 1 : 0));
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
    }
}

// For the same closed day UltimaFecha answers the 13th and adds a record; this variant stays on
// the 12th. Without sales it also falls back to the server's day, and the demo's two day records
// remain two.
TEST_F(ConteoBilletes, UltimaFechaConMovNeitherSkipsNorCreates) {
    ejecutar("UPDATE V_MV_COMANDACAB SET CERRADA = 1 WHERE FECHA = '2026-12-12 00:00:00'");
    EXPECT_EQ(Billetes::UltimaFechaConMov(), QDate(2026, 12, 12));
    EXPECT_EQ(base->contar("V_MV_COMANDACAB"), 2);
    ejecutar("DELETE FROM V_MV_CPTE");
    EXPECT_EQ(Billetes::UltimaFechaConMov(), QDate(2026, 12, 19));
    EXPECT_EQ(base->contar("V_MV_COMANDACAB"), 2);
}

TEST_F(ConteoBilletes, AFaultInUltimaFechaAsksAndLeavesWithTheDayFoundSoFar) {
    // Only the day table goes. The sales are still readable, so the last sale day is found before
    // the first statement that needs the dropped table fails.
    ejecutar("DROP TABLE V_MV_COMANDACAB");
    // Abort: the day of the last sale, no further steps.
    dialogos->respuestas = {vb::vbAbort};
    EXPECT_EQ(Billetes::UltimaFecha(), QDate(2026, 12, 12));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);
    EXPECT_EQ(dialogos->mensajes[0].botones(), vb::vbAbortRetryIgnore);
    // The message has to carry the database's own error text, recognised here by the name of the
    // table.
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QLatin1String("V_MV_COMANDACAB"), Qt::CaseInsensitive))
        << dialogos->mensajes[0].texto.toStdString();

    // Ignore goes on with each next step: the closed-day test, then the
    // day-record test, both failing.
    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbIgnore, vb::vbIgnore};
    EXPECT_EQ(Billetes::UltimaFecha(), QDate(2026, 12, 12));
    EXPECT_EQ(dialogos->mensajes.size(), 2);
}

// ---- Counting ---------------------------------------------------------------------------

TEST_F(ConteoBilletes, TheDemoDayIsCountedStoredReadBackAndHandedToTheCaller) {
    // An initial change of 6 notes of 1000 for the closing that the count
    // creates (closing 1).
    ejecutar("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad, Valor, CambioFinal, "
             "CambioInicial, Cotizacion) VALUES (1, '', 1000, 0, 0, 0, 6, 1)");

    // kDia is the demo day, 12/12/2026, as TextoFecha confirms below.
    Billetes b(QStringLiteral("1"), kDia);
    // Marks an ordinary closing count. The delivery guide test leaves this unset and gives a guide
    // number instead, which adds a second set of rows.
    b.NoEsGuiaCarga = true;
    b.Cargar();
    // Looking makes no closing record: the count's store does.
    EXPECT_EQ(b.IdCierreActual(), 0);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 0);
    ASSERT_EQ(b.Cuentas.size(), 1);
    EXPECT_EQ(b.Cuentas[0].cuenta, kEfectivo);
    EXPECT_EQ(b.Cuentas[0].descripcion, QStringLiteral("EFECTIVO"));
    // Blank, not "0": the list tells an account with no saved count from one counted as zero.
    EXPECT_EQ(b.Cuentas[0].cantidad, QString());
    EXPECT_EQ(b.Seleccionada, 0);
    EXPECT_EQ(b.Solapa, Billetes::kSolapaCantidad);
    EXPECT_EQ(b.CuentaAbierta(), kEfectivo);
    EXPECT_EQ(b.TextoCuenta, QStringLiteral("EFECTIVO"));
    EXPECT_EQ(b.TextoUsuario, QStringLiteral("CAJERO1"));
    EXPECT_EQ(b.TextoFechaHora, QStringLiteral("19/12/2026 10:30:15"));
    EXPECT_EQ(b.TextoFecha, QStringLiteral("12/12/2026"));
    EXPECT_EQ(denominaciones(b).join(QLatin1Char(' ')), QStringLiteral("20000 10000 2000 1000 500 200 100 50 20 10"));
    EXPECT_EQ(cantidades(b, 10).join(QString()), QString());
    EXPECT_EQ(b.TextoTotal, QString());  // a grid never counted shows no total

    contarDemo(b);
    EXPECT_EQ(b.TextoTotal, QStringLiteral("75740,00"));
    ASSERT_TRUE(b.ComandoAceptar());
    EXPECT_DOUBLE_EQ(b.ImporteBilletes, kTotalDemo);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos.guion.textosMostrados().join(QLatin1Char('\n')).toStdString();
    // The new closing takes number 1, the number under which the initial change was inserted
    // above. That match is what puts 6 in the initial column of the 1000 row, next to its final
    // count of 5.
    EXPECT_EQ(b.IdCierreActual(), 1);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA", "IdCierre = 1 AND IdCaja = '   1' AND "
                                              "FechaOperativa = '2026-12-12 00:00:00' AND Usuario = 'CAJERO1'"),
              1);

    // One row per denomination, the initial change beside its count.
    EXPECT_EQ(filasConteo(QStringLiteral("CuentaMoneda <> ''")),
              QStringList({"1110101|20000|2|40000|2|0|", "1110101|10000|3|30000|3|0|", "1110101|2000|0|0|0|0|",
                           "1110101|1000|5|5000|5|6|", "1110101|500|0|0|0|0|", "1110101|200|0|0|0|0|",
                           "1110101|100|7|700|7|0|", "1110101|50|0|0|0|0|", "1110101|20|0|0|0|0|",
                           "1110101|10|4|40|4|0|"}));

    // The ticket's reading of the closing: every row, in account order.
    const auto conteo = Billetes::ConteoDelCierre(1);
    // Ten denominations plus the initial change row, whose empty account sorts before 1110101.
    ASSERT_EQ(conteo.size(), 11);
    EXPECT_EQ(conteo[0].cuentaMoneda, QString());  // the initial change
    EXPECT_EQ(conteo[1].cuentaMoneda, kEfectivo);
    EXPECT_EQ(conteo[1].denominacion, 20000);
    EXPECT_EQ(conteo[1].cantidad, 2);
    EXPECT_EQ(conteo[1].valor, 40000);
    // The initial change row has a value of 0, so adding up every row still gives the counted cash
    // alone.
    double suma = 0;
    for (const auto& c : conteo) suma += c.valor;
    EXPECT_DOUBLE_EQ(suma, kTotalDemo);

    // The counted cash was stored with the rows, as handed back.
    EXPECT_DOUBLE_EQ(CAC::ObtieneEfectivoInformado(QStringLiteral("1"), kFecha), kTotalDemo);

    // Read back by a new window: the list's total and the saved counts.
    Billetes otra(QStringLiteral("1"), kDia);
    otra.NoEsGuiaCarga = true;
    otra.Cargar();
    ASSERT_EQ(otra.Cuentas.size(), 1);
    // The list shows the plain number, while the total box below always has two decimals in these
    // checks.
    EXPECT_EQ(otra.Cuentas[0].cantidad, QStringLiteral("75740"));
    EXPECT_EQ(denominaciones(otra).join(QLatin1Char(' ')), QStringLiteral("20000 10000 2000 1000 500 200 100 50 20 10"));
    // Boxes left blank come back as "0", because a row with count 0 was stored for each
    // denomination shown.
    EXPECT_EQ(cantidades(otra, 10), QStringList({"2", "3", "0", "5", "0", "0", "7", "0", "0", "4"}));
    EXPECT_EQ(otra.TextoTotal, QStringLiteral("75740,00"));
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 1);  // the same closing
}

// A count made for a blank box or one the shop does not have is refused by
// the window's own logic, said, and leaves nothing: no rows, no closing.
TEST_F(ConteoBilletes, ABlankOrUnknownBoxIsRefusedAndNothingIsWritten) {
    const struct {
        const char* caja;
        const char* mensaje;
    } casos[] = {
        {"", "No se indicó la caja del conteo: no se pueden informar los billetes rendidos."},
        {"   ", "No se indicó la caja del conteo: no se pueden informar los billetes rendidos."},
        {"9", "La caja 9 no existe: no se pueden informar los billetes rendidos."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        dialogos->mensajes.clear();
        Billetes b(QString::fromLatin1(c.caja), kDia);
        b.NoEsGuiaCarga = true;
        b.Cargar();
        // A wrong box does not stop the window from loading its accounts; the refusal comes when
        // something is to be stored.
        ASSERT_EQ(b.CuentaAbierta(), kEfectivo);
        contarDemo(b);
        // The three ways of storing are tried in turn, and each must refuse and say so once, which
        // gives the three messages expected below.
        EXPECT_FALSE(b.GrabaBilletes(b.CuentaAbierta()));
        EXPECT_FALSE(b.ComandoAceptar());
        EXPECT_FALSE(b.GrabarYVolver());
        ASSERT_EQ(dialogos->mensajes.size(), 3) << dialogos.guion.textosMostrados().join(QLatin1Char('\n')).toStdString();
        // The expected texts hold accented letters, so they are read as UTF-8; the Latin-1 reading
        // used for the box codes would garble them.
        for (const auto& m : dialogos->mensajes) EXPECT_EQ(m.texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 0);
        EXPECT_EQ(base->contar("V_MV_CIERRECAJA00"), 0);
        // Asking whether such a box is closed answers no, since there is no closing for it.
        EXPECT_FALSE(b.CajaCerrada());
    }
    // The shop's box, written with or without its fill, is counted.
    for (const char* caja : {"1", "   2"}) {
        Billetes b(QString::fromLatin1(caja), kDia);
        b.NoEsGuiaCarga = true;
        b.Cargar();
        contarDemo(b);
        EXPECT_TRUE(b.ComandoAceptar()) << caja;
    }
    // One closing for each of the two boxes, although the run-time box is 1 throughout.
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 2);
}

TEST_F(ConteoBilletes, SavingAgainReplacesTheCountsAndAFailedSaveKeepsTheEarlierOnes) {
    Billetes b(QStringLiteral("1"), kDia);
    b.NoEsGuiaCarga = true;
    b.Cargar();
    contarDemo(b);
    ASSERT_TRUE(b.ComandoAceptar());
    b.Mostrar();  // the next showing opens the account from the store
    b.Ranuras[0].cantidad = QStringLiteral("9");
    ASSERT_TRUE(b.ComandoAceptar());
    // The first count goes from 2 to 9, which is 7 more notes of 20000: 75740 + 140000 = 215740.
    EXPECT_DOUBLE_EQ(b.ImporteBilletes, kTotalDemo + 7 * 20000);
    // Still ten rows and not twenty: a second save takes the place of the first.
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00"), 10);
    EXPECT_EQ(valor("SELECT Cantidad FROM V_MV_CIERRECAJA00 WHERE Denominacion = 20000").toInt(), 9);

    // The database refuses the new rows: the earlier counts stay, the user
    // is told, and the window stays open with what was typed.
    ejecutar("CREATE TRIGGER disco_lleno BEFORE INSERT ON V_MV_CIERRECAJA00 BEGIN "
             "SELECT RAISE(ABORT, 'disco lleno'); END");
    b.Mostrar();
    b.Ranuras[0].cantidad = QStringLiteral("1");
    EXPECT_FALSE(b.ComandoAceptar());
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Aviso al Operador!"));
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QLatin1String("disco lleno")));
    // Saving replaces rows, so finding all ten again, with 9 for the 20000 note, means that
    // nothing of the refused save was kept, including any removal of the earlier rows.
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00"), 10);
    EXPECT_EQ(valor("SELECT Cantidad FROM V_MV_CIERRECAJA00 WHERE Denominacion = 20000").toInt(), 9);
    EXPECT_EQ(b.Ranuras[0].cantidad, QStringLiteral("1"));
    // A failed accept leaves the amount of the last successful one, 215740, and not the 55740 that
    // the typed counts would give.
    EXPECT_DOUBLE_EQ(b.ImporteBilletes, kTotalDemo + 7 * 20000);
}

TEST_F(ConteoBilletes, EachCashAccountIsCountedApartAndOnlyTheCashAccountIsHandedBack) {
    // The payment type is matched without regard to case, so 'EF' and 'ef' both make a cash
    // account. Having denominations is not enough, as 1110201 shows by staying out of the list.
    ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('1110105', 'DOLARES', 'EF')");
    ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('1110106', 'EFECTIVO', 'ef')");
    ejecutar("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION) VALUES ('1110105', 20), ('1110105', 100), "
             "('1110105', 50), ('1110106', 5), ('1110201', 1000)");

    Billetes b(QStringLiteral("1"), kDia);
    b.NoEsGuiaCarga = true;
    b.Cargar();
    // Accounts in code order, one row each even when they share a
    // description; the cheques account is no cash account.
    ASSERT_EQ(b.Cuentas.size(), 3);
    EXPECT_EQ(b.Cuentas[0].cuenta, kEfectivo);
    EXPECT_EQ(b.Cuentas[1].cuenta, QStringLiteral("1110105"));
    EXPECT_EQ(b.Cuentas[2].cuenta, QStringLiteral("1110106"));
    EXPECT_EQ(b.Cuentas[2].descripcion, QStringLiteral("EFECTIVO"));

    b.Ranuras[0].cantidad = QStringLiteral("1");  // one note of 20000
    // False here tells the caller that the window stays open, not that the save failed: the list
    // total below already holds the 20000.
    EXPECT_FALSE(b.GrabarYVolver());              // several accounts: back to the list
    EXPECT_EQ(b.Solapa, Billetes::kSolapaMoneda);
    EXPECT_EQ(b.Cuentas[0].cantidad, QStringLiteral("20000"));

    b.Seleccionada = 1;
    // Changing Seleccionada only moves the row; going to the count tab is what opens that account
    // and fills the grid with its denominations.
    b.ElegirSolapa(Billetes::kSolapaCantidad);
    EXPECT_EQ(b.TextoCuenta, QStringLiteral("DOLARES"));
    // Inserted as 20, 100, 50 and shown from the highest down, so slot 1 is the 50 and slot 2 the
    // 20.
    EXPECT_EQ(denominaciones(b), QStringList({"100", "50", "20"}));
    b.Ranuras[1].cantidad = QStringLiteral("3");
    EXPECT_EQ(b.Totaliza(), 150);
    EXPECT_FALSE(b.GrabarYVolver());
    EXPECT_EQ(b.Cuentas[1].cantidad, QStringLiteral("150"));
    // This account has not been opened, so its total is still blank.
    EXPECT_EQ(b.Cuentas[2].cantidad, QString());

    // The user picks another row without opening it: the grid still holds
    // the dollars, and they are stored under the dollars.
    b.Seleccionada = 2;
    b.Ranuras[2].cantidad = QStringLiteral("2");
    ASSERT_TRUE(b.ComandoAceptar());
    // Only the cash account counts towards the amount; the dollars, 150 + 40 = 190, are stored but
    // left out.
    EXPECT_DOUBLE_EQ(b.ImporteBilletes, 20000);
    EXPECT_EQ(b.CuentaAbierta(), kEfectivo);  // accept reopened the cash account
    EXPECT_EQ(filasConteo(QStringLiteral("CuentaMoneda = '1110105'")),
              QStringList({"1110105|100|0|0|0|0|", "1110105|50|3|150|3|0|", "1110105|20|2|40|2|0|"}));
    // The third account was selected but not opened, so accepting must not write rows for it.
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00", "CuentaMoneda = '1110106'"), 0);
}

// With a single account there is no list to go back to, so the same call that answered false with
// three accounts accepts the count and answers true.
TEST_F(ConteoBilletes, WithOneAccountGrabarYVolverAccepts) {
    Billetes b(QStringLiteral("1"), kDia);
    b.NoEsGuiaCarga = true;
    b.Cargar();
    contarDemo(b);
    EXPECT_TRUE(b.GrabarYVolver());
    EXPECT_DOUBLE_EQ(b.ImporteBilletes, kTotalDemo);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00"), 10);
}

TEST_F(ConteoBilletes, DenominationsBeyondTwelveAreStoredButNotCounted) {
    // Sixteen more denominations: 26 in all; the grid holds 24.
    ejecutar("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION) VALUES ('1110101', 5), ('1110101', 2), "
             "('1110101', 1), ('1110101', 0.5), ('1110101', 0.25), ('1110101', 0.1), ('1110101', 0.05), "
             "('1110101', 0.01), ('1110101', 9), ('1110101', 8), ('1110101', 7), ('1110101', 6), ('1110101', 4), "
             "('1110101', 3), ('1110101', 0.02), ('1110101', 0.03)");
    Billetes b(QStringLiteral("1"), kDia);
    b.NoEsGuiaCarga = true;
    b.Cargar();
    const QStringList d = denominaciones(b);
    // In descending order the grid ends at 0.03, and the two lowest of the 26, 0.02 and 0.01, find
    // no slot.
    ASSERT_EQ(d.size(), Billetes::kRanuras);
    EXPECT_EQ(d[11], QStringLiteral("8"));  // the last one shown
    EXPECT_EQ(d[12], QStringLiteral("7"));  // the first of the hidden row
    // Decimals are shown with a comma, whatever form the database gives them.
    EXPECT_EQ(d[23], QStringLiteral("0,03"));
    b.Ranuras[0].cantidad = QStringLiteral("1");
    ASSERT_TRUE(b.ComandoAceptar());
    EXPECT_DOUBLE_EQ(b.ImporteBilletes, 20000);
    // Every slot is stored, those of the hidden row included. The 0.25 sits in slot 20 and is
    // saved with count 0, while the two denominations without a slot get no row.
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00"), Billetes::kRanuras);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00", "Denominacion IN (0.01, 0.02)"), 0);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00", "Denominacion = 0.25 AND Cantidad = 0"), 1);
}

TEST_F(ConteoBilletes, WithoutCashAccountsAcceptHandsBackZeroAndStoresNothing) {
    ejecutar("DELETE FROM TA_MONEDAS_BILLETE");
    Billetes b(QStringLiteral("1"), kDia);
    b.NoEsGuiaCarga = true;
    // A leftover amount from an earlier use; accepting must overwrite it with 0 instead of handing
    // it back again.
    b.ImporteBilletes = 999;
    b.Cargar();
    EXPECT_TRUE(b.Cuentas.isEmpty());
    EXPECT_EQ(b.CuentaAbierta(), QString());
    // With no account open there is nothing to save and return from, so this answers false,
    // whereas a plain accept still succeeds.
    EXPECT_FALSE(b.GrabarYVolver());
    EXPECT_TRUE(b.ComandoAceptar());
    EXPECT_EQ(b.ImporteBilletes, 0);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00"), 0);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(ConteoBilletes, CancelStoresNothingAndKeepsTheLastAmount) {
    Billetes b(QStringLiteral("1"), kDia);
    b.NoEsGuiaCarga = true;
    // Both fields are preset as if an earlier count had been accepted, to show that cancelling
    // clears the flag but leaves the amount.
    b.Aceptar = true;
    b.ImporteBilletes = 1234.5;
    b.Cargar();
    contarDemo(b);
    EXPECT_TRUE(b.ComandoCancelar());
    EXPECT_FALSE(b.Aceptar);
    EXPECT_EQ(b.ImporteBilletes, 1234.5);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00"), 0);

    // Inicializa empties the counts and the total, not the denominations.
    b.Inicializa();
    EXPECT_EQ(cantidades(b, 10).join(QString()), QString());
    EXPECT_EQ(b.TextoTotal, QString());
    EXPECT_EQ(denominaciones(b).size(), 10);
}

// The window counts for the box and day it was made for, whatever the
// run-time cash box and the current operating date are: it looks at no
// other day and makes no day record.
TEST_F(ConteoBilletes, TheCountsGoToTheBoxAndDayTheWindowIsMadeFor) {
    // Box 2 is set as the run-time box only as a decoy: if the window used it instead of its own
    // box 3, the check for box 2 closings below would fail.
    Estado().gCaja = QStringLiteral("2");
    const int dias = base->contar("V_MV_COMANDACAB");
    qint32 otroDia = 0;
    // Opens a closing for the same box on the demo day and returns its number in otroDia. It gives
    // the counts a wrong place to go, which the checks on the identifiers would reveal.
    CAC::VerificaApertura(QStringLiteral("3"), kFecha, otroDia);
    Billetes b(QStringLiteral("   3"), QDate(2026, 12, 13));
    // The fill is removed in the window's own value but put back in the table, where the box is
    // stored as four characters, '   3'.
    EXPECT_EQ(b.Caja(), QStringLiteral("3"));
    EXPECT_EQ(b.Dia(), QDate(2026, 12, 13));
    b.NoEsGuiaCarga = true;
    b.Cargar();
    EXPECT_EQ(b.TextoFecha, QStringLiteral("13/12/2026"));
    contarDemo(b);
    ASSERT_TRUE(b.ComandoAceptar());
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA", "IdCaja = '   3' AND FechaOperativa = '2026-12-13 00:00:00'"), 1);
    const int id = valor("SELECT IdCierre FROM V_MV_CIERRECAJA WHERE IdCaja = '   3' AND FechaOperativa = "
                         "'2026-12-13 00:00:00'")
                       .toInt();
    EXPECT_NE(id, otroDia);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00", QStringLiteral("IdCierre = %1").arg(id)), 10);
    // Rules out rows under any other closing, the one opened above for the demo day included.
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00", QStringLiteral("IdCierre <> %1").arg(id)), 0);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA", "IdCaja = '   2'"), 0);
    EXPECT_DOUBLE_EQ(CAC::ObtieneEfectivoInformado(QStringLiteral("3"), QStringLiteral("13/12/2026")), kTotalDemo);
    EXPECT_EQ(base->contar("V_MV_COMANDACAB"), dias);
}

TEST_F(ConteoBilletes, ADeliveryGuideKeepsItsCountsUnderItsNumber) {
    Billetes b(QStringLiteral("1"), kDia);
    // The spaces and the apostrophe are deliberate: the number is stored as G0001, and the second
    // window below finds the rows with G'0001, without the spaces.
    b.NroGuia = QStringLiteral(" G'0001 ");
    b.Cargar();
    contarDemo(b);
    ASSERT_TRUE(b.ComandoAceptar());
    // Both the closing's rows and the guide's rows are written (the guide
    // number without its apostrophe, as the statement builder stores
    // texts); the grid is emptied.
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00", "NroGuiaCarga = ''"), 10);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA00", "NroGuiaCarga = 'G0001' AND CuentaMoneda = '1110101' AND "
                                                "Cotizacion = 1"),
              10);
    // The same counts are stored twice, once for the closing and once for the guide, so sums must
    // filter by guide number; without the filter this one would be 151480.
    EXPECT_EQ(valor("SELECT SUM(Valor) FROM V_MV_CIERRECAJA00 WHERE NroGuiaCarga = 'G0001'").toDouble(), kTotalDemo);
    EXPECT_TRUE(denominaciones(b).isEmpty());
    // For a guide the counted 75740 is not handed back to the caller as cash.
    EXPECT_EQ(b.ImporteBilletes, 0);

    // The guide reads back its own rows.
    Billetes otra(QStringLiteral("1"), kDia);
    otra.NroGuia = QStringLiteral("G'0001");
    otra.Cargar();
    ASSERT_EQ(otra.Cuentas.size(), 1);
    EXPECT_EQ(otra.Cuentas[0].cantidad, QStringLiteral("75740"));
}

// ---- Reading and the date box ---------------------------------------------------------------

TEST(LecturaBilletes, CountsAndDenominationsReadOneWay) {
    // A text is read whole or not at all: "3abc" gives 0, not 3. Outer spaces are dropped, a dot
    // groups thousands so "1.500" is 1500, and a comma would make a fraction, so "1,5" gives 0.
    // Negative numbers give 0, and so does anything above seven digits: 9999999 is read, 10000000
    // is not.
    const struct {
        const char* texto;
        double cantidad;
    } cantidades[] = {{"3", 3}, {"", 0}, {" 12 ", 12}, {"3abc", 0}, {"abc", 0}, {"1,5", 0}, {"1.500", 1500},
                      {"-5", 0}, {"9999999", 9999999}, {"10000000", 0}};
    for (const auto& c : cantidades) EXPECT_EQ(Billetes::LeerCantidad(QLatin1String(c.texto)), c.cantidad) << c.texto;

    // Numbers become text with a decimal comma and no trailing zeros. A null value gives an empty
    // text, and a number held as text with a dot, "2.5", is converted in the same way.
    const struct {
        QVariant valor;
        const char* texto;
    } numeros[] = {{QVariant(20000.0), "20000"}, {QVariant(0.5), "0,5"}, {QVariant(0.05), "0,05"},
                   {QVariant(75740.0), "75740"}, {QVariant(), ""},       {QVariant(QStringLiteral("2.5")), "2,5"}};
    for (const auto& n : numeros) EXPECT_EQ(Billetes::TextoNumero(n.valor), QLatin1String(n.texto)) << n.texto;
}

TEST(FechaOperativaBilletes, TheDateBoxRefusesAnythingButADate) {
    // Takes the place of the user, so the messages are recorded here and can be counted.
    GuionDialogos dialogos;
    Billetes b(QStringLiteral("1"), QDate(2026, 12, 12));
    int verificadas = 0;
    // The check receives the window and refuses by marking the field invalid. It counts its calls
    // to show when CampoValida reaches it.
    b.ValidaFhOperativa = [&](Billetes& v) {
        ++verificadas;
        if (v.FechaOperativa == QLatin1String("cerrada")) v.MarcarCampoInvalido();
    };
    // The last two numbers are running totals over the table, so the order of the rows matters.
    // The two valid dates each call the check, giving 1 and then 2. 31/02/2026 does not exist, so
    // it adds a message and stops before the check. Any other field name accepts any text and does
    // neither.
    const struct {
        const char* texto;
        const char* campo;
        bool valida;
        int mensajes;
        int verificadas;
    } casos[] = {
        {"12/12/2026", "FHOPERATIVA", true, 0, 1},
        {"12/12/2026", "fhoperativa", true, 0, 2},
        {"31/02/2026", "FHOPERATIVA", false, 1, 2},
        {"mañana", "FHOPERATIVA", false, 2, 2},
        {"mañana", "OTRO", true, 2, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(b.CampoValida(QString::fromUtf8(c.texto), QLatin1String(c.campo)), c.valida);
        // The flag follows the latest call: the last row is valid and must clear what the two
        // refusals before it left set.
        EXPECT_EQ(b.CampoInvalido(), !c.valida);
        EXPECT_EQ(dialogos->mensajes.size(), c.mensajes);
        EXPECT_EQ(verificadas, c.verificadas);
    }
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("La Fecha Ingresada no es válida!!!"));
    EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Aviso al operador..."));
    EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);

    // The operating-date check can refuse a valid date.
    b.FechaOperativa = QStringLiteral("cerrada");
    // The date passed is valid, so only the check can refuse it, and its mark becomes the result.
    // Leaving out the field name still validates the operating date.
    EXPECT_FALSE(b.CampoValida(QStringLiteral("12/12/2026")));
    EXPECT_TRUE(b.CampoInvalido());
}

}  // namespace

namespace {

// A count with more digits than a count box takes is refused before
// anything is written, and the window stays open.
TEST_F(ConteoBilletes, ACountBeyondTheMoneyColumnsIsRefusedAndTheEarlierCountKept) {
    Billetes b(QStringLiteral("1"), kDia);
    b.NoEsGuiaCarga = true;
    b.Cargar();
    contarDemo(b);
    ASSERT_TRUE(b.ComandoAceptar());
    // All stored rows are kept as text for the comparison at the end.
    const QStringList antes = filasConteo();
    // Without this, two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(antes.isEmpty());
    // Twenty digits. LeerCantidad reads a count of more than seven digits as 0, so accept has to
    // test the length itself; otherwise the earlier 2 notes would be replaced by 0 without a word.
    b.Ranuras[0].cantidad = QStringLiteral("99999999999999999999");
    dialogos->mensajes.clear();
    EXPECT_FALSE(b.ComandoAceptar());
    // The message names the denomination of the slot at fault, so the user can find the box to
    // correct.
    EXPECT_EQ(dialogos->textosMostrados(),
              QStringList({"La cantidad de piezas de 20000 es demasiado grande. La cantidad de piezas admite hasta 7 "
                           "cifras (9.999.999).\r\nNo se grabó el conteo."}));
    EXPECT_EQ(filasConteo(), antes);
}

}  // namespace
