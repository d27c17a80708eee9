/*
 * Checks how a voucher's means of payment, its mail recipients and its accounting entries are read
 * back from a database. The fixtures insert rows by SQL, the tests call ObtieneMediosDePago,
 * ObtieneMailsCuenta or ImprimeAsientoComprobante, and the answers are compared with written-out
 * values. Payment tests go from an invoice key to the receipts applied to it in MV_APLICACION, and
 * from there to the receipt lines in MV_ASIENTOS, summed into cash, card, cheque and others.
 * Reports are caught by a recording output, which has to be installed before the print call and
 * removed before it goes out of scope. A last fixture asks the same payment questions of the demo
 * data.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTextDocument>

#include "../startup/BaseEstado.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "MediosDePago.h"
#include "SalidaReporte.h"
#include "clsConexionBD.h"

namespace {

// One row of MV_ASIENTOS. The amount is written positive and the side gives it its sign: on a
// cheque account, 100 on "D" and 30 on "H" leave 70.
struct LineaRecibo {
    const char* recibo;  // branch, number and letter of the receipt: 13 characters
    const char* cuenta;
    const char* lado;  // "D" debit, "H" credit
    double importe;
};

// A text and a total for each group. The two are independent: an account with no description gives
// an empty text beside a total of 80.
struct Esperado {
    const char* efectivo;
    double totalEfectivo;
    const char* tarjeta;
    double totalTarjeta;
    const char* cheque;
    double totalCheque;
    const char* otros;
    double totalOtros;
};

class MediosDePago : public ::testing::Test {
protected:
    void SetUp() override {
        // 'ef ' in lower case with a trailing blank must still count as cash, and 'DB' falls under
        // others. The account with a NULL class stands for the customer's side of the receipt and
        // must not reach any of the four totals.
        base.sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES "
                 "('1110101', 'Caja efectivo', 'EF'), ('1110102', 'Caja chica', 'ef '), "
                 "('1120101', 'Tarjeta Visa', 'TJ'), ('1120102', NULL, 'TJ'), "
                 "('1130101', 'Cheques en cartera', 'CH'), ('1140101', 'Banco débito', 'DB'), "
                 "('1130102', 'Deudores por ventas', NULL)");
    }
    // A receipt of `tipo` applied to the invoice 0001 00000099 A.
    void aplicar(const char* tipo, const char* recibo, const char* factura = "000100000099A",
                 const char* tipoFactura = "FC  ") {
        // The 13-character key is cut by position: "000100000010X" gives branch "0001", number
        // "00000010" and letter "X".
        const QString r = QString::fromLatin1(recibo), f = QString::fromLatin1(factura);
        base.sql(QString("INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, "
                         "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN) VALUES ('%1', '%2', '%3', '%4', '%5', '%6', "
                         "'%7', '%8', '%9')")
                     .arg(QString::fromLatin1(tipo), r.left(4), r.mid(4, 8), r.mid(12), r,
                          QString::fromLatin1(tipoFactura), f.left(4), f.mid(4, 8), f.mid(12)));
    }
    void lineas(const char* tipo, const QList<LineaRecibo>& filas) {
        // Numbering runs on through the whole list and does not restart at a new receipt, so a
        // second receipt's first line may be 4. The order of the list is therefore the order of
        // the lines, which decides the text of a group.
        int secuencia = 0;
        for (const LineaRecibo& l : filas) {
            const QString r = QString::fromLatin1(l.recibo);
            // The chained arg() calls fill the lowest marker still open, so their order must
            // follow the columns. A double is written with six significant digits by default:
            // 1000.25 survives, but 153385.23 would lose its cents, so larger amounts have to be
            // set by a separate UPDATE.
            base.sql(QString("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                             "IMPORTE) VALUES ('%1', '%2', '%3', '%4', %5, '%6', '%7', %8)")
                         .arg(QString::fromLatin1(tipo), r.left(4), r.mid(4, 8), r.mid(12))
                         .arg(++secuencia)
                         .arg(QString::fromLatin1(l.cuenta), QString::fromLatin1(l.lado))
                         .arg(l.importe));
        }
    }

    prueba::EstadoConBase base;
    // Collects the messages raised during a test. Checking that it is empty keeps a read that
    // complained from passing as one that found nothing.
    GuionDialogos dialogos;
};

// Uses EXPECT throughout, so one failure still reports the other fields. Expected texts are
// decoded as UTF-8 because descriptions such as "Banco débito" carry accents.
void comparar(const MediosDePagoComprobante& m, const Esperado& e) {
    EXPECT_EQ(m.textoEfectivo, QString::fromUtf8(e.efectivo));
    EXPECT_DOUBLE_EQ(m.efectivo, e.totalEfectivo);
    EXPECT_EQ(m.textoTarjeta, QString::fromUtf8(e.tarjeta));
    EXPECT_DOUBLE_EQ(m.tarjeta, e.totalTarjeta);
    EXPECT_EQ(m.textoCheque, QString::fromUtf8(e.cheque));
    EXPECT_DOUBLE_EQ(m.cheque, e.totalCheque);
    EXPECT_EQ(m.textoOtros, QString::fromUtf8(e.otros));
    EXPECT_DOUBLE_EQ(m.otros, e.totalOtros);
}

TEST_F(MediosDePago, SumsTheReceiptLinesByMeansOfPayment) {
    struct Caso {
        const char* nombre;
        QList<LineaRecibo> lineas;  // of receipts CBCT applied to the invoice
        Esperado esperado;
    };
    const char* r1 = "000100000010X";
    const char* r2 = "000100000011X";
    // The cash cases fix how the text is chosen: a different account in the middle (A, B, A) keeps
    // the description, while one at the end (A, A, B) gives "EFECTIVO"; the total is 175 in both.
    // In the four-group case the credit of 3345.75 equals the sum of the debits, yet appears in no
    // group.
    const QList<Caso> casos = {
        {"no receipt", {}, {"", 0, "", 0, "", 0, "", 0}},
        {"one cash account: its description",
         {{r1, "1110101", "D", 500}, {r1, "1130102", "H", 500}},
         {"Caja efectivo", 500, "", 0, "", 0, "", 0}},
        {"cash on A, B, A: the last line is on the reference",
         {{r1, "1110101", "D", 100}, {r1, "1110102", "D", 50}, {r1, "1110101", "D", 25}},
         {"Caja efectivo", 175, "", 0, "", 0, "", 0}},
        {"cash on A, A, B: the group's word",
         {{r1, "1110101", "D", 100}, {r1, "1110101", "D", 50}, {r1, "1110102", "D", 25}},
         {"EFECTIVO", 175, "", 0, "", 0, "", 0}},
        {"a debit and a credit on a cheque account",
         {{r1, "1130101", "D", 100}, {r1, "1130101", "H", 30}},
         {"", 0, "", 0, "Cheques en cartera", 70, "", 0}},
        {"all four groups; a debit-card class counts under others",
         {{r1, "1110101", "D", 1000.25}, {r1, "1120101", "D", 2000}, {r1, "1130101", "D", 300},
          {r1, "1140101", "D", 45.5}, {r1, "1130102", "H", 3345.75}},
         {"Caja efectivo", 1000.25, "Tarjeta Visa", 2000, "Cheques en cartera", 300, "Banco débito", 45.5}},
        {"every receipt applied counts, not only the first",
         {{r1, "1110101", "D", 600}, {r2, "1120101", "D", 400}},
         {"Caja efectivo", 600, "Tarjeta Visa", 400, "", 0, "", 0}},
        {"an account without description reads empty",
         {{r1, "1120102", "D", 80}},
         {"", 0, "", 80, "", 0, "", 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database and reuse the same receipt numbers, so rows left from the
        // previous case would be added to the next one's totals.
        base.sql("DELETE FROM MV_APLICACION");
        base.sql("DELETE FROM MV_ASIENTOS");
        QStringList recibos;
        // A receipt with several lines is applied to the invoice once, so each number is collected
        // a single time.
        for (const LineaRecibo& l : c.lineas)
            if (!recibos.contains(l.recibo)) recibos << l.recibo;
        for (const QString& r : recibos) aplicar("CBCT", r.toLatin1().constData());
        lineas("CBCT", c.lineas);
        MediosDePagoComprobante m;
        ASSERT_TRUE(ObtieneMediosDePago("FC", "000100000099A", &m));
        comparar(m, c.esperado);
        // The form that returns the result by value must agree with the one that fills a pointer
        // and reports success.
        comparar(ObtieneMediosDePago("FC", "000100000099A"), c.esperado);
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// An invoice of USD 250,02 at 1.022,50 (255.645,45) paid by a receipt with
// USD 150,01 in cash and USD 100,01 on a dollar Visa, each booked in pesos
// on its own (153.385,23 and 102.260,23): its dollars converted once, the
// groups add up to the invoice; a second receipt converts its own.
TEST_F(MediosDePago, AReceiptsDollarMeansOfOneRateAddUpToTheirDollarsConvertedOnce) {
    const char* r1 = "000100000030X";
    const char* r2 = "000100000031X";
    aplicar("CBCT", r1);
    aplicar("CBCT", r2);
    // The zeros are placeholders until the UPDATE below. It tests the receipt number first,
    // because the second receipt's line has sequence 4 and would otherwise fall to the ELSE meant
    // for the customer's line.
    lineas("CBCT", {{r1, "1110101", "D", 0}, {r1, "1120101", "D", 0}, {r1, "1130102", "H", 0}, {r2, "1110101", "D", 0}});
    // The amounts to the cent, in pesos; the means in dollars at their rate.
    base.sql("UPDATE MV_ASIENTOS SET IMPORTE = CASE WHEN NUMERO = '00000031' THEN 102260.23 WHEN SECUENCIA = 1 THEN "
             "153385.23 WHEN SECUENCIA = 2 THEN 102260.23 ELSE 255645.46 END");
    // Only the lines of the means get the foreign currency and rate; the customer's line keeps the
    // column defaults.
    base.sql("UPDATE MV_ASIENTOS SET MONEDA = '   2', COTIZACION = 1022.5 WHERE CUENTA <> '1130102'");
    // In the first receipt 250.02 x 1022.5 is 255645.45, but the two booked amounts add up to
    // 255645.46. The card gives up the cent and becomes 102260.22, while cash stays at 153385.23.
    // The second receipt converts alone to 102260.23, which brings cash to 255645.46.
    comparar(ObtieneMediosDePago("FC", "000100000099A"),
             {"Caja efectivo", 255645.46, "Tarjeta Visa", 102260.22, "", 0, "", 0});
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(MediosDePago, TheReceiptTypeFollowsTheInvoiceType) {
    // A receipt applied in two rows (two instalments) still counts once.
    aplicar("CBFP", "000100000020X", "000100000099A", "FP");
    // If the repeated row were simply joined to the receipt's lines, the 900 would come out as
    // 1800.
    aplicar("CBFP", "000100000020X", "000100000099A", "FP");
    lineas("CBFP", {{"000100000020X", "1110101", "D", 900}});
    aplicar("CBCT", "000100000021X");
    lineas("CBCT", {{"000100000021X", "1120101", "D", 300}});
    // A ticket's receipt: same branch, number and letter as the invoices.
    aplicar("CBCT", "000100000022X", "000100000099A", "TK");
    lineas("CBCT", {{"000100000022X", "1130101", "D", 50}});

    // All three invoices share one key, so only the type separates them. It is matched without
    // regard to blanks or case: " fp " finds the rows stored as "FP".
    comparar(ObtieneMediosDePago(" fp ", "000100000099A"), {"Caja efectivo", 900, "", 0, "", 0, "", 0});
    comparar(ObtieneMediosDePago("FC  ", "000100000099A"), {"", 0, "Tarjeta Visa", 300, "", 0, "", 0});
    comparar(ObtieneMediosDePago("TK", "000100000099A"), {"", 0, "", 0, "Cheques en cartera", 50, "", 0});
    // Values are bound: an apostrophe is part of the key, nothing else.
    MediosDePagoComprobante m;
    // A key that matches nothing is still a successful read: the answer is true with empty groups,
    // unlike the false of a failed one.
    EXPECT_TRUE(ObtieneMediosDePago("FC", "0001' OR '1'='1", &m));
    comparar(m, {"", 0, "", 0, "", 0, "", 0});
}

TEST_F(MediosDePago, AFailedReadIsAnsweredFalse) {
    gConexion().Cerrar();
    MediosDePagoComprobante m;
    // A leftover value shows that the result is cleared even when the read fails, so a caller
    // cannot take old totals for new ones.
    m.efectivo = 5;
    EXPECT_FALSE(ObtieneMediosDePago("FC", "000100000099A", &m));
    comparar(m, {"", 0, "", 0, "", 0, "", 0});
}

class MailsCuenta : public ::testing::Test {
protected:
    void SetUp() override {
        // Each contact differs in one respect: Beto lacks MAILOT, Carla lacks mailPGCB, and the
        // fourth has no address and must leave no stray separator. Eva is the only contact of
        // 1130104 and lacks mailPGCB, so that account falls back to its own address.
        base.sql("INSERT INTO MA_CONTACTOS (IdContacto, Nombre_y_Apellido, email, CuentaRel, mailPGCB, MAILOT, MAILOC) "
                 "VALUES (1, 'Ana', 'ana@ejemplo.com.ar', '1130102', 1, 1, 0), "
                 "(2, 'Beto', 'beto@ejemplo.com.ar', '1130102', 1, 0, NULL), "
                 "(3, 'Carla', 'carla@ejemplo.com.ar', '1130102', 0, 1, 1), "
                 "(4, 'Sin correo', '', '1130102', 1, 1, 1), "
                 "(5, 'Dora', 'dora@ejemplo.com.ar', '1130103', 1, 1, 1), "
                 "(6, 'Eva', 'eva@ejemplo.com.ar', '1130104', 0, 1, 1)");
        // Account 1130102 has an address of its own as well, which must stay out of the answer
        // whenever a contact qualifies. Account 1130103 has none.
        base.sql("INSERT INTO MA_CUENTASADIC (CODIGO, Mail) VALUES ('1130102', 'cuenta@ejemplo.com.ar'), "
                 "('1130104', 'propia@ejemplo.com.ar')");
    }
    prueba::EstadoConBase base;
};

TEST_F(MailsCuenta, ContactsByVoucherKindElseTheAccountsOwnAddress) {
    struct Caso {
        const char* tc;
        const char* cuenta;
        const char* esperado;
    };
    // "OT" needs both flags, which leaves Ana alone. An unknown account gives an empty string.
    const QList<Caso> casos = {
        {"CB", "1130102", "ana@ejemplo.com.ar;beto@ejemplo.com.ar"},
        {"cbct", "1130102", "ana@ejemplo.com.ar;beto@ejemplo.com.ar"},
        // Types are compared trimmed: a padded receipt type is a receipt.
        {"CB  ", "1130102", "ana@ejemplo.com.ar;beto@ejemplo.com.ar"},
        {"OPG", "1130102", "ana@ejemplo.com.ar;beto@ejemplo.com.ar"},
        {"OT", "1130102", "ana@ejemplo.com.ar"},
        // Carla receives purchase orders but is not marked for payments and
        // receipts, so she is not read: the account's own address.
        {"OC", "1130102", "cuenta@ejemplo.com.ar"},
        {"FC", "1130102", "ana@ejemplo.com.ar;beto@ejemplo.com.ar"},
        {"FC", "1130103", "dora@ejemplo.com.ar"},
        {"FC", "1130104", "propia@ejemplo.com.ar"},
        {"FC", "9999999", ""},
        {"FC", "1130102' OR '1'='1", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + " " + c.cuenta);
        // The whole string is compared, so the order of the contacts and the ";" between them are
        // part of what is checked.
        EXPECT_EQ(ObtieneMailsCuenta(c.tc, c.cuenta), QString::fromLatin1(c.esperado));
    }
}

// Records each report shown, with its text.
class SalidaRegistrada : public ISalidaReporte {
public:
    QStringList textos;
    // Keeps only the plain text, taken while the call lasts, since the document belongs to the
    // caller. Answering true reports the output as done.
    bool Mostrar(QTextDocument& d, const QPageLayout&, const QString&, QString*) override {
        textos << d.toPlainText();
        return true;
    }
    bool Imprimir(QTextDocument& d, const QPageLayout&, const QString&, const QString&, QString*) override {
        impresas << d.toPlainText();
        return true;
    }
    // Kept apart from the shown reports so that a test can tell a preview from a real print.
    QStringList impresas;
};

TEST_F(MediosDePago, EachEntryOfTheVoucherOnItsDateIsShownOnce) {
    base.sql("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOMBRE', 'DATOS', 'Almacén La Esquina')");
    base.sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('5110101', 'Fletes y acarreos'), "
             "('5110102', 'Gastos de limpieza'), ('5110103', 'Papelería')");
    // Adds one line of 250 to the same voucher each time; only account, side, date and entry
    // number vary. The type is stored padded as 'CC  ' while the print is asked for "CC".
    const auto asiento = [&](int secuencia, const char* cuenta, const char* lado, const char* fecha, int numero) {
        base.sql(QString("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                         "IMPORTE, FECHA, PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO]) VALUES ('CC  ', '0001', "
                         "'00000003', 'X', %1, '%2', '%3', 250, '%4', 2026, 12, 'A', %5)")
                     .arg(secuencia)
                     .arg(QString::fromLatin1(cuenta), QString::fromLatin1(lado), QString::fromLatin1(fecha))
                     .arg(numero));
    };
    asiento(1, "1110101", "H", "2026-12-12 00:00:00", 41);
    asiento(2, "5110101", "D", "2026-12-12 00:00:00", 41);
    asiento(3, "1110101", "H", "2026-12-12 00:00:00", 42);
    asiento(4, "5110102", "D", "2026-12-12 00:00:00", 42);
    // Entry 43 belongs to the same voucher but to the day before, so its account "Papelería" must
    // not appear in either report.
    asiento(5, "5110103", "D", "2026-12-11 00:00:00", 43);

    SalidaRegistrada salida;
    EstablecerSalidaReporte(&salida);
    ImprimeAsientoComprobante("CC", "000100000003X", "12/12/2026", false);
    // The output was installed as a pointer to a local object, so it is withdrawn before that
    // object is destroyed.
    EstablecerSalidaReporte(nullptr);

    // Two reports for four matching lines: one for each entry number, not one for each line. A
    // failure prints the dialog texts, which may tell why.
    ASSERT_EQ(salida.textos.size(), 2) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_TRUE(salida.impresas.isEmpty());
    QStringList vistos;
    for (const QString& t : salida.textos) {
        EXPECT_TRUE(t.contains("Almacén La Esquina")) << t.toStdString();
        EXPECT_FALSE(t.contains("Papelería")) << t.toStdString();
        // Labels each report by the accounts it contains. One that mixed both entries would read
        // "4142" and one with neither would be empty, so either fault breaks the final comparison.
        vistos << (t.contains("Fletes y acarreos") ? "41" : "") + QString(t.contains("Gastos de limpieza") ? "42" : "");
    }
    // Sorted because the order in which the entries are shown is not part of the check.
    vistos.sort();
    EXPECT_EQ(vistos, QStringList({"41", "42"}));
}

TEST_F(MediosDePago, NoEntryOnThatDateShowsNothing) {
    SalidaRegistrada salida;
    EstablecerSalidaReporte(&salida);
    // The date is given day first. Finding no entry is not an error: there is neither a report nor
    // a message.
    ImprimeAsientoComprobante("CC", "000100000003X", "13/12/2026", false);
    EstablecerSalidaReporte(nullptr);
    EXPECT_TRUE(salida.textos.isEmpty());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

}  // namespace

namespace {

// The demo day as the program makes it.
class MediosDePagoDemo : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::ReiniciarModulos();
        prueba::AbrirSqlite(gConexion(), base.ruta());
    }
    // Runs before the fixture's members are destroyed, so the modules are reset while the
    // temporary database still exists.
    void TearDown() override { prueba::ReiniciarModulos(); }
    BaseTemporal base;
};

TEST_F(MediosDePagoDemo, HowTheDemoVouchersWerePaid) {
    struct Caso {
        const char* tc;
        const char* id;
        Esperado esperado;
    };
    const QList<Caso> casos = {
        // The ticket paid part in cash and part by debit card.
        {"TK", "000100000004B", {"EFECTIVO", 4900, "TARJETA DE DEBITO", 8078.14, "", 0, "", 0}},
        // The electronic invoice paid by Visa.
        {"FC", "000100000002B", {"", 0, "TARJETA VISA", 42161.13, "", 0, "", 0}},
        // An invoice of a pro-forma: its receipt is a "CBFP"; the discount's
        // account is no means of payment.
        {"FP", "000100000001X", {"", 0, "TARJETA VISA", 6559.43, "", 0, "", 0}},
        {"FP", "000100000002X", {"EFECTIVO", 34423.26, "", 0, "", 0, "", 0}},
        // Still owed.
        {"FC", "000100000003B", {"", 0, "", 0, "", 0, "", 0}},
    };
    // These cases only read, so they can share the demo database with no clearing between them.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + " " + c.id);
        comparar(ObtieneMediosDePago(c.tc, c.id), c.esperado);
    }
}

}  // namespace
