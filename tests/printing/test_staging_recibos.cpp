/*
 * Runs the receipt staging against a test database and checks what it leaves behind: rows of
 * AUX_MV_CPTE, formula texts, totals, error dialogs and statement counts. The fixture seeds a
 * chart of accounts; the tests add voucher headers, applications and ledger lines through small
 * SQL helpers, run stage() and read the table back, the voucher side with filas() and the payment
 * side with derecha(). Staged rows belong to the station named in the global gIdPuesto, so a test
 * acts as another desk by changing it before the next run. Triggers that refuse chosen rows drive
 * the failure paths. The last two tests look at the station key alone, without staging.
 */
#include <QSqlQuery>

#include "Dialogos.h"
#include "DialogosConBloqueo.h"
#include "EstadoEjecucion.h"
#include "ReportePrueba.h"
#include "PuestoLargo.h"
#include "StagingRecibos.h"
#include "clsEstacion.h"

using prueba::EntornoReporte;

namespace {

// The voucher side of a staged row. c1, c2, c3, c9 and c11 are COLUMNA1 (date), 2 (type and id), 3
// (amount applied), 9 (voucher amount) and 11 (balance). filas() fills the members by position, so
// their order must stay that of its SELECT.
struct FilaRecibo {
    QString usuario, tc, id, tipo, c1, c2, c3, c9, c11;
};

// A voucher id is 13 characters: 4 of branch, 8 of number, 1 of letter. This one splits into 0001,
// 00000050 and X, and the helpers cut ids at those fixed places, so a shorter id would give wrong
// parts without an error.
const QString kRecibo = "000100000050X";

class StagingRecibo : public ::testing::Test {
protected:
    // Sets process-wide state (USER, decimals, station) as well as rows; a test that changes one
    // of these values relies on this running again before the next test.
    void SetUp() override {
        qputenv("USER", "caja1");
        // The expected texts such as 400,00 depend on these two decimals.
        Estado().gCantidadDecimales = "2";
        // The staged rows carry this key in USUARIO, and a rerun replaces the rows found under it.
        Estado().gIdPuesto = kPuesto;
        // The chart of accounts the payment lines are classified by.
        const char* cuentas[][4] = {
            {"1110101", "CAJA PESOS", "EF", ""},      {"1110102", "CAJA DOLARES", "EF", ""},
            {"1110201", "VALORES A DEPOSITAR", "CH", ""}, {"1120101", "BANCO NACION", "CH", "BC"},
            {"1110301", "TARJETA VISA", "TJ", ""},    {"1110401", "DEBITO AUTOMATICO", "DC", ""},
            {"1110501", "BANCO DEBITOS", "DB", ""},   {"1140101", "RETENCION IVA", "RI", ""},
            {"1140102", "RETENCION IIBB", "RB", ""},  {"1140103", "RETENCION GANANCIAS", "RG", ""},
            {"1140104", "RETENCION SUSS", "RO", ""},  {"1140105", "OTRAS RETENCIONES", "RO", ""},
            {"5190201", "DESCUENTOS OTORGADOS", "", ""}, {"1130102", "GOMEZ, JUAN", "", "CL"}};
        // NULLIF turns the empty strings of the table above into NULL, so 5190201 is stored with
        // no payment class at all rather than a blank one.
        for (const auto& c : cuentas)
            e.estado.sql(QString("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago, TIPOVISTA) VALUES "
                                 "('%1','%2',NULLIF('%3',''),NULLIF('%4',''))")
                             .arg(c[0], c[1], c[2], c[3]));
        e.estado.sql("INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('007', 'BANCO UNO')");
        // 5190201 has no payment class; being named here as the discount account is what sets it
        // apart from an ordinary ledger account.
        e.estado.sql("INSERT INTO TA_CUENTASIVA (CB_DESCUENTO, PG_DESCUENTO) VALUES ('5190201', '5190201')");
        // 1140104 and 1140105 share class RO. This setting, in lower case on purpose of the
        // lookup, parts them: in PaymentLinesByAccountClass the 5 on 1140104 counts as SUSS and
        // the 7 on 1140105 as other retentions.
        e.estado.sql("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('CTA_RET_OTRA_1140104','DATOS','su')");
        // A rejected row stops the run: the trigger refuses a second row.
        e.estado.sql("CREATE TRIGGER RECHAZO BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.COLUMNA2 LIKE 'MALO%' "
                     "BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END");
    }
    // KeyBeforeSignOnIsTheUpperCaseStationText leaves USER at 60 characters; unsetting it keeps
    // that value out of later tests in the same process.
    void TearDown() override { qunsetenv("USER"); }

    // Adds a voucher header to the table given, sales or purchases. The type is padded to 4
    // characters, as the other helpers do, so that the rows match; the date is fixed and prints as
    // 01/11/2026. arg() writes a double with six significant digits, which 1380.71, the longest
    // amount in these tests, just fits.
    void cpte(const QString& tabla, const QString& tc, const QString& id, double importe, const QString& cuenta = "C1") {
        e.estado.sql(QString("INSERT INTO %1 (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, IMPORTE, "
                             "CUENTA) VALUES ('%2','%3','%4','%5','%6',0,'2026-11-01 00:00:00',%7,'%8')")
                         .arg(tabla, tc.leftJustified(4), id.left(4), id.mid(4, 8), id.mid(12), id)
                         .arg(importe)
                         .arg(cuenta));
    }
    // Records that the receipt settles `importe` of voucher `tco`/`id`. The PRINT pair repeats the
    // receipt's own type and id (%2 and %6), so the application prints on the receipt that made
    // it; CreditVouchersBlankRowsAndCopies writes its row by hand because there the two differ.
    // Note that the account comes before the receipt type in the defaulted parameters.
    void aplicar(const QString& recibo, const QString& tco, const QString& id, double importe,
                 const QString& cuenta = "C1", const QString& tc = "CB") {
        e.estado.sql(QString("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, "
                             "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE, TC_PRINT, "
                             "IDCOMPROBANTE_PRINT) VALUES ('%1','%2','%3','%4','%5','%6','%7','%8','%9','%10','%11',%12,"
                             "'%2','%6')")
                         .arg(cuenta, tc.leftJustified(4), recibo.left(4), recibo.mid(4, 8), recibo.mid(12), recibo,
                              tco.leftJustified(4), id.left(4), id.mid(4, 8))
                         .arg(id.mid(12), id)
                         .arg(importe));
    }
    // A receipt settling one sale and a "BLOQ" voucher whose staged row the
    // database refuses as locked.
    void reciboConFilaBloqueada() {
        // COLUMNA2 starts with the voucher type, so the pattern catches only the BLOQ voucher. The
        // trigger refuses it at every attempt, which is why a retry meets the same lock again.
        e.estado.sql("CREATE TRIGGER BLOQUEO BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.COLUMNA2 LIKE 'BLOQ%' "
                     "BEGIN SELECT RAISE(ABORT, 'database table is locked'); END");
        cpte("V_MV_CPTE", "FC", "000100000001A", 100);
        aplicar(kRecibo, "FC", "000100000001A", 100);
        aplicar(kRecibo, "BLOQ", "000100000001A", 10);
    }
    // A ledger line of the receipt; `mas` adds "COLUMN=value" pairs (values
    // as SQL literals).
    void linea(const QString& recibo, int secuencia, double importe, const QString& tc = "CB",
               const QString& cuenta = "CAJA", const QString& dh = "D", const QStringList& mas = {}) {
        QString columnas, valores;
        // Splits at the first '=' only, so a value may hold further ones. "MONEDA='   2'" adds
        // ",MONEDA" to the columns and ",'   2'" to the values; the leading commas let an empty
        // list leave the statement valid.
        for (const QString& m : mas) {
            columnas += "," + m.section('=', 0, 0);
            valores += "," + m.section('=', 1);
        }
        // The placeholders are out of reading order: %7 is the extra column names and %8 the side,
        // so the arguments go account, columns, side. The extra values go in last, so nothing in
        // them is taken for a placeholder.
        e.estado.sql(QString("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                             "IMPORTE%7) VALUES ('%1','%2','%3','%4',%5,'%6','%8',%9%10)")
                         .arg(tc.leftJustified(4), recibo.left(4), recibo.mid(4, 8), recibo.mid(12))
                         .arg(secuencia)
                         .arg(cuenta, columnas, dh)
                         .arg(importe)
                         .arg(valores));
    }
    // The payment side of the station's rows of the first copy, in order:
    // COLUMNA4 | 5 | 6 | 7 | 8 | 10 | 12 | 13.
    QStringList derecha() {
        // Reads whatever station's rows are there, so it suits tests that stage for a single desk.
        QSqlQuery q(e.estado.base.cn().BaseDatos());
        q.exec("SELECT COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA10, COLUMNA12, COLUMNA13 FROM "
               "AUX_MV_CPTE WHERE TIPO = '1' ORDER BY ID");
        QStringList r;
        while (q.next()) {
            QStringList c;
            // A NULL reads as an empty string, so a row with no payment side comes out as seven
            // bars: "|||||||".
            for (int i = 0; i < 8; ++i) c << q.value(i).toString();
            r << c.join('|');
        }
        return r;
    }
    // Runs the staging for a receipt id. Passing `motivo` means the caller judges the outcome
    // itself; without it a failed run fails the test here. The type is handed over as written,
    // neither padded nor upper-cased.
    bool stage(const QString& tc, const QString& id, QString* motivo = nullptr, TotalesRecibo* t = nullptr,
               const QString& cuenta = {}, int copias = 1, int items = -1) {
        QString m;
        // The entry already in the list shows what a run did to it: success leaves it first, with
        // 12 formulas after it, and a failed or empty run leaves it alone.
        QStringList formulas{"previa"};
        const bool ok = GeneraAuxiliarRecibo_PagoCobranza(tc, id.left(4), id.mid(4, 8), id.mid(12), cuenta, formulas,
                                                         copias, items, &m, t);
        // Kept on failure too, so that tests can check that a failed run added nothing.
        formulasUltimas = formulas;
        if (motivo) *motivo = m;
        else EXPECT_TRUE(ok) << m.toStdString();
        return ok;
    }
    // The staged rows in insertion order; an empty `usuario` gives those of all stations.
    QList<FilaRecibo> filas(const QString& usuario = {}) {
        QSqlQuery q(e.estado.base.cn().BaseDatos());
        q.exec("SELECT USUARIO, TC, IDCOMPROBANTE, TIPO, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA9, COLUMNA11 FROM "
               "AUX_MV_CPTE ORDER BY ID");
        QList<FilaRecibo> r;
        while (q.next()) {
            FilaRecibo f{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                         q.value(6).toString(), q.value(7).toString(), q.value(8).toString()};
            if (usuario.isEmpty() || f.usuario == usuario) r << f;
        }
        return r;
    }
    static inline const QString kPuesto = "PC-CAJA1|CAJERO1";

    EntornoReporte e;
    QStringList formulasUltimas;
};

// Three vouchers beside two payment lines make three rows, the last with an empty payment side.
// The vouchers are applied in reverse order to show that the rows come out by type and id.
TEST_F(StagingRecibo, AppliedVouchersBesideCashAndChequeWithTheTwelveFormulas) {
    e.estado.sql("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('INCLUIRCUITLIBRADOR','DATOS','si')");
    cpte("V_MV_CPTE", "FC", "000100000001A", 1000);
    cpte("V_MV_CPTE", "ND", "000100000002A", 300);
    cpte("V_MV_CPTE", "FC", "000100000003A", 1234.5);
    // One voucher applied twice under one account gives one row.
    aplicar(kRecibo, "FC", "000100000003A", 1000);
    aplicar(kRecibo, "FC", "000100000003A", 234.5);
    aplicar(kRecibo, "ND", "000100000002A", 150);
    aplicar(kRecibo, "FC", "000100000001A", 400);
    // Cash on the credit side of a collection is change given back.
    linea(kRecibo, 1, 150, "CB", "1110101", "H", {"Detalle=' Cobranza Gomez '"});
    // The expected cheque text shows the clean-up of these values: 'a-77' becomes A-77, '
    // 20-12345678-9 ' loses its spaces and has slashes for hyphens, and bank 007 gets its name
    // from V_TA_BANCOS.
    linea(kRecibo, 2, 1634.5, "CB", "1110201", "D",
          {"NroComprobanteBancario='a-77'", "TJ_Observaciones=' 20-12345678-9 '", "IdBanco='007'",
           "VENCIMIENTO='2026-12-20 00:00:00'"});
    TotalesRecibo t;
    // The lower-case type must still find the rows stored as 'CB  ', and it is staged as it was
    // given.
    stage("cb", kRecibo, nullptr, &t);
    const auto f = filas();
    ASSERT_EQ(f.size(), 3);
    // Type padded to 4 characters, a hyphen, then the id. The lists that follow run in this same
    // order, and each balance is amount less applied: 1000 - 400 = 600, 1234.50 - 1234.50 = 0, 300
    // - 150 = 150.
    const QStringList ids{"FC  -000100000001A", "FC  -000100000003A", "ND  -000100000002A"};
    const QStringList aplicados{"400,00", "1234,50", "150,00"};
    const QStringList importes{"1000,00", "1234,50", "300,00"};
    const QStringList saldos{"600,00", "0,00", "150,00"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f[i].c2, ids[i]);
        EXPECT_EQ(f[i].c3, aplicados[i]);
        EXPECT_EQ(f[i].c9, importes[i]);
        EXPECT_EQ(f[i].c11, saldos[i]);
        EXPECT_EQ(f[i].tc, "cb");
        EXPECT_EQ(f[i].id, kRecibo);
        EXPECT_EQ(f[i].tipo, "1");
        EXPECT_EQ(f[i].usuario, kPuesto);
    }
    EXPECT_EQ(f[0].c1, "01/11/2026");
    // The cash line on side H of a collection counts negative. Only cash carries the rate and the
    // quantity in the last two fields; the cheque leaves them empty.
    EXPECT_EQ(derecha(), (QStringList{"CAJA PESOS||||-150,00|   1|1|150",
                                      "VALORES A DEPOSITAR|A-77 (20/12345678/9)|007-BANCO UNO|20/12/2026|1634,50|   1||",
                                      "|||||||"}));
    // Applied: 400 + 1234.5 + 150 = 1784.5. Vouchers: 1000 + 1234.5 + 300 = 2534.5, which leaves
    // 750. Payments: 1634.5 - 150 = 1484.5.
    EXPECT_DOUBLE_EQ(t.aplicado, 1784.5);
    EXPECT_DOUBLE_EQ(t.comprobantes, 2534.5);
    EXPECT_DOUBLE_EQ(t.saldo, 750);
    EXPECT_DOUBLE_EQ(t.mediosDePago, 1484.5);
    const QStringList esperadas{"previa",
                                "Prm_ImporteCpte = '2.534,50'",
                                "Prm_ImporteAplicado = '1.784.50'",
                                "Prm_ImporteSaldo = '750,00'",
                                "Prm_ImporteEnLetras = 'Un Mil Cuatrocientos Ochenta Y Cuatro Pesos Con 50/100'",
                                "Prm_ImporteMP = '1.484,50'",
                                "Prm_RetGanancias = '0,00'",
                                "Prm_RetIVA = '0,00'",
                                "Prm_RetIBrtos = '0,00'",
                                "Prm_RetSUSS = '0,00'",
                                "Prm_DescuentosOtorgados = '0,00'",
                                "Prm_Concepto = 'Cobranza Gomez'",
                                "TOTAL =  '-300,00'"};
    EXPECT_EQ(formulasUltimas.join('\n').toStdString(), esperadas.join('\n').toStdString());
}

// A payment order whose own header holds the retentions. Without ledger lines the advance is
// retentions less applied: 150 + 5 - 100 = 55. The indexes count the "previa" entry as 0, so 12 is
// the last formula, named Anticipo here and TOTAL for a collection.
TEST_F(StagingRecibo, HeaderRetentionsAndAdvance) {
    cpte("V_MV_CPTE", "FC", "000100000001A", 100);
    e.estado.sql(QString("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IMPORTE, RETGAN_IMPORTE, "
                         "RETSUSS_IMPORTE) VALUES ('OPG ','0001','00000050','X','%1',0,150,5)")
                     .arg(kRecibo));
    aplicar(kRecibo, "FC", "000100000001A", 100, "C1", "OPG");
    stage("OPG", kRecibo);
    ASSERT_EQ(formulasUltimas.size(), 13);
    EXPECT_EQ(formulasUltimas[6], "Prm_RetGanancias = '150,00'");
    EXPECT_EQ(formulasUltimas[9], "Prm_RetSUSS = '5,00'");
    EXPECT_EQ(formulasUltimas[12], "Anticipo =  '55,00'");
    // With ledger lines only the SUSS retention still comes from the header.
    linea(kRecibo, 1, 100, "OPG");
    stage("OPG", kRecibo);
    EXPECT_EQ(formulasUltimas[6], "Prm_RetGanancias = '0,00'");
    EXPECT_EQ(formulasUltimas[9], "Prm_RetSUSS = '5,00'");
    // A bare 0, without the decimals of the other amounts.
    EXPECT_EQ(formulasUltimas[12], "Anticipo =  '0'");
}

TEST_F(StagingRecibo, LookUpsByTypeSystemAndLedger) {
    // The system name has spaces and lower case so that the lookup has to normalise it before it
    // sends FCC to the purchase headers in C_MV_CPTE.
    e.estado.sql("INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, SISTEMA) VALUES ('FCC ', 'Factura compra', ' compras ')");
    cpte("C_MV_CPTE", "FCC", "000200000007B", 500);
    // A purchase voucher missing from its header table: the ledger's first line.
    e.estado.sql("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, IMPORTE, FECHA) VALUES "
                 "('FCC ','0002','00000008','B',1,'C1',77,'2026-10-05 00:00:00')");
    // The first voucher has a purchase header and takes its 500 from there; the second has only
    // the ledger line, which supplies both its date and its 77.
    aplicar(kRecibo, "FCC", "000200000007B", 500, "C1", "OPG");
    aplicar(kRecibo, "FCC", "000200000008B", 77, "C1", "OPG");
    stage("OPG", kRecibo);
    const auto f = filas();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].c9, "500,00");
    EXPECT_EQ(f[0].c11, "0");  // no sale header: no balance row
    EXPECT_EQ(f[1].c1, "05/10/2026");
    EXPECT_EQ(f[1].c9, "77,00");
}

// Here the ledger line gives CabImporte and FechaSubdiario: the row shows 90 from the first, and
// 07/10 from the second although FECHA says 05/10.
TEST_F(StagingRecibo, LongerLedgerLeadsAndTakesDatesFromIt) {
    e.estado.sql("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, CabImporte, FECHA, "
                 "FechaSubdiario) VALUES ('FCC ','0002','00000009','B',1,'C1',90,'2026-10-05 00:00:00',"
                 "'2026-10-07 00:00:00')");
    aplicar(kRecibo, "FCC", "000200000009B", 90, "C1", "PG");
    // Three payment lines against one voucher: the ledger side sets the number of rows, and the
    // voucher columns of rows two and three stay empty.
    for (int i = 1; i <= 3; ++i) linea(kRecibo, i, 30, "PG", "1110101", "H");
    stage("PG", kRecibo);
    const auto f = filas();
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].c1, "07/10/2026");
    EXPECT_EQ(f[0].c9, "90,00");
    EXPECT_TRUE(f[1].c2.isEmpty());
    EXPECT_TRUE(f[2].c3.isEmpty());
}

TEST_F(StagingRecibo, EmptyReceiptRerunAndOtherStations) {
    cpte("V_MV_CPTE", "FC", "000100000001A", 100);
    aplicar(kRecibo, "FC", "000100000001A", 100);
    // An application of zero still makes a row.
    aplicar("000100000051X", "FC", "000100000001A", 0);
    stage("CB", kRecibo);
    const QString primera = kPuesto;
    // A second desk stages the same receipt. When the first desk then stages another one, only its
    // own row is replaced, so the table ends with two rows, one for each desk.
    Estado().gIdPuesto = "PC-CAJA2|CAJERO2";
    stage("CB", kRecibo);
    Estado().gIdPuesto = kPuesto;
    stage("CB", "000100000051X");
    EXPECT_EQ(filas(primera).size(), 1);
    EXPECT_EQ(filas(primera)[0].id, "000100000051X");
    EXPECT_EQ(filas().size(), 2);
    // Neither applications nor ledger lines: the station's rows are cleared
    // and the formulas stay as they were.
    stage("CB", "000100000099X");
    EXPECT_EQ(formulasUltimas, QStringList{"previa"});
    EXPECT_TRUE(filas(primera).isEmpty());
    EXPECT_EQ(filas().size(), 1);
}

// Checks the copies, the padding and the credits in one run. The caller's account is only blanks,
// and the receipt is still staged in full.
TEST_F(StagingRecibo, CreditVouchersBlankRowsAndCopies) {
    cpte("V_MV_CPTE", "FC", "000100000001A", 1000);
    aplicar(kRecibo, "FC", "000100000001A", 1000);
    // A credit note used within the receipt settles the same invoice; the
    // receipt's own applications are no credit.
    e.estado.sql(QString("INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                         "NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) "
                         "VALUES ('C1','NC  ','000100000009A','FC  ','0001','00000001','A','000100000001A',1234.5,"
                         "'CB  ','%1')")
                     .arg(kRecibo));
    TotalesRecibo t;
    stage("CB", kRecibo, nullptr, &t, "   ", 3, 10);
    QSqlQuery q(e.estado.base.cn().BaseDatos());
    q.exec("SELECT TIPO, COUNT(*) FROM AUX_MV_CPTE GROUP BY TIPO ORDER BY TIPO");
    QStringList cuenta;
    while (q.next()) cuenta << q.value(0).toString() + ":" + q.value(1).toString();
    // TIPO numbers the copies, and each is padded to the 10 item lines asked for, though the
    // receipt itself needs only 2.
    EXPECT_EQ(cuenta.join(','), "1:10,2:10,3:10");
    q.exec("SELECT COLUMNA4, COLUMNA6, COLUMNA8, COLUMNA10 FROM AUX_MV_CPTE WHERE TIPO = '1' ORDER BY ID");
    // The credit note stands on the second row, so the first is stepped over; the third is already
    // padding, whose COLUMNA4 holds two spaces rather than nothing.
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "NC  ");
    EXPECT_EQ(q.value(1).toString(), "NC   000100000009A");
    EXPECT_EQ(q.value(2).toString(), "1234,50");
    EXPECT_EQ(q.value(3).toString(), "   1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "  ");
    // Only the credit note counts as payment; the 1000 the receipt itself applies does not.
    EXPECT_DOUBLE_EQ(t.mediosDePago, 1234.5);
    // A SELECT not read to its end keeps its read of the database open; it is closed before the
    // next run writes to the same table.
    q.finish();
    // Without item lines no blank rows, and a single copy.
    stage("CB", kRecibo, nullptr, nullptr, {}, 1, -1);
    EXPECT_EQ(filas().size(), 2);
}

// The second run fails at its MALO voucher. The row of the first receipt must still be there, so
// the clearing of the station's rows has to be undone together with whatever the failed run had
// inserted.
TEST_F(StagingRecibo, RejectedRowLeavesEarlierRows) {
    cpte("V_MV_CPTE", "FC", "000100000001A", 100);
    aplicar(kRecibo, "FC", "000100000001A", 100);
    aplicar("000100000052X", "FC", "000100000001A", 10);
    aplicar("000100000052X", "MALO", "000100000001A", 10);
    stage("CB", kRecibo);
    QString motivo;
    EXPECT_FALSE(stage("CB", "000100000052X", &motivo));
    EXPECT_EQ(formulasUltimas, QStringList{"previa"});
    EXPECT_TRUE(motivo.contains("CB 0001-00000052-X")) << motivo.toStdString();
    const auto f = filas();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].id, kRecibo);
}

// A ledger line of a case: account, side, amount and further columns.
struct LineaCaso {
    QString cuenta, dh;
    double importe;
    QStringList mas;
};
// One receipt of ledger lines with what it must print and add up to. `derecha` lists the rows in
// order, in the format of derecha(), with "|||||||" for a row without a payment.
struct CasoMedios {
    const char* nombre;
    QString tc, cuenta;  // receipt type and the caller's account
    QList<LineaCaso> lineas;
    QStringList derecha;  // payment side of each printed row
    TotalesRecibo totales;
};

TEST_F(StagingRecibo, PaymentLinesByAccountClass) {
    // Seven doubles in a row: two swapped by mistake would still compile. Totals not set here,
    // such as `aplicado`, are not compared.
    auto totales = [](double mp, double iva, double otras, double iibb, double gan, double suss, double desc) {
        TotalesRecibo t;
        t.mediosDePago = mp, t.retIva = iva, t.retOtras = otras, t.retIibb = iibb, t.retGanancias = gan;
        t.retSuss = suss, t.descuentos = desc;
        return t;
    };
    // Retentions and discounts add up on either side: other retentions are 7 + 3 = 10, and IIBB
    // takes its 20 from side D. For payments the side gives the sign, by receipt type: in CB side
    // D adds and H subtracts (300 - 5000 + 80 = -4620), while in CBCT and PG side H adds (50 - 40
    // = 10). A foreign line prints its amount divided by its rate: 5000 / 1000 = 5,00 and 70000 /
    // 350 = 200,00. With the caller's account 1110101, its cash lines of 25 and 9 are left out and
    // only the 60 remains.
    const QList<CasoMedios> casos = {
        {"retenciones y descuento solo suman; una cuenta vacia es otra retencion",
         "CB", "",
         {{"1140101", "H", 10, {}}, {"1140102", "D", 20, {}}, {"1140103", "H", 30, {}}, {"1140104", "H", 5, {}},
          {"1140105", "H", 7, {}}, {"5190201", "D", 15, {}}, {"", "H", 3, {}}, {"1110101", "D", 100, {}}},
         {"|||||||", "|||||||", "|||||||", "|||||||", "|||||||", "|||||||", "|||||||",
          "CAJA PESOS||||100,00|   1|1|100"},
         totales(100, 10, 10, 20, 30, 5, 15)},
        {"tarjeta, debito en dolares y banco", "CB", "",
         {{"1110301", "D", 300, {"TJ_NroCupon='x9'", "TJ_NroSocio='123'", "TJ_Cuotas='3'"}},
          {"1110401", "H", 5000, {"MONEDA='   2'", "COTIZACION=1000"}},
          {"1120101", "D", 80, {"ChPropio=1"}}},
         {"TARJETA VISA(Propio)|X9|Socio: 123| Nº Cuotas 3|300,00|   1||",
          "DEBITO AUTOMATICO||Cotiz: 1000 Cant: 5,00||-5000,00|   2|1000|5",
          "BANCO NACION(Propio)||-||80,00|   1||"},
         totales(-4620, 0, 0, 0, 0, 0, 0)},
        {"efectivo en dolares de una cobranza en cuenta corriente", "CBCT", "",
         {{"1110102", "H", 70000, {"MONEDA='   2'", "COTIZACION=350"}}},
         {"CAJA DOLARES||Cotiz: 350 Cant: 200,00||70000,00|   2|350|200"},
         totales(70000, 0, 0, 0, 0, 0, 0)},
        // USD 1,35 at 1.022,75 are 1.380,71 pesos, whose quotient is no whole cent.
        {"una linea en dolares imprime centavos enteros de su moneda", "CBCT", "",
         {{"1110102", "H", 1380.71, {"MONEDA='   2'", "COTIZACION=1022.75"}}},
         {"CAJA DOLARES||Cotiz: 1022,75 Cant: 1,35||1380,71|   2|1022,75|1,35"},
         totales(1380.71, 0, 0, 0, 0, 0, 0)},
        {"lineas que no son medios de pago ceden su fila", "PG", "",
         {{"1130102", "D", 50, {}}, {"NOEXISTE", "D", 50, {}}, {"1110201", "H", 50, {"TJ_NroSocio=NULL"}},
          {"1110101", "D", 40, {}}, {"1130102", "H", 10, {}}},
         {"VALORES A DEPOSITAR||-||50,00|   1||", "CAJA PESOS||||-40,00|   1|1|40", "|||||||"},
         totales(10, 0, 0, 0, 0, 0, 0)},
        {"la cuenta propia deja fuera el efectivo", "PG", "1110101",
         {{"1110101", "H", 25, {}}, {"1110201", "H", 60, {}}, {"1110101", "H", 9, {}}},
         {"VALORES A DEPOSITAR||-||60,00|   1||", "|||||||"},
         totales(60, 0, 0, 0, 0, 0, 0)},
        {"un cheque de la cuenta propia se imprime", "PG", "1110201",
         {{"1110201", "H", 60, {}}},
         {"VALORES A DEPOSITAR||-||60,00|   1||"},
         totales(60, 0, 0, 0, 0, 0, 0)},
    };
    for (const CasoMedios& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The cases share one receipt id, so lines left by the previous case would be added to
        // this one.
        e.estado.sql("DELETE FROM MV_ASIENTOS");
        e.estado.sql("DELETE FROM MV_APLICACION");
        for (int i = 0; i < caso.lineas.size(); ++i) {
            const LineaCaso& l = caso.lineas[i];
            // The position in the list becomes SECUENCIA, the order the expected rows follow.
            linea(kRecibo, i + 1, l.importe, caso.tc, l.cuenta, l.dh, l.mas);
        }
        // The own-account case pairs its first line with a voucher applied on
        // the caller's account.
        if (!caso.cuenta.isEmpty()) aplicar(kRecibo, "FC", "000100000001A", 25, caso.cuenta, caso.tc);
        TotalesRecibo t;
        stage(caso.tc, kRecibo, nullptr, &t, caso.cuenta);
        // Joined into one text, so that a mismatch shows all the rows at once.
        EXPECT_EQ(derecha().join('\n').toStdString(), caso.derecha.join('\n').toStdString());
        EXPECT_DOUBLE_EQ(t.mediosDePago, caso.totales.mediosDePago);
        EXPECT_DOUBLE_EQ(t.retIva, caso.totales.retIva);
        EXPECT_DOUBLE_EQ(t.retOtras, caso.totales.retOtras);
        EXPECT_DOUBLE_EQ(t.retIibb, caso.totales.retIibb);
        EXPECT_DOUBLE_EQ(t.retGanancias, caso.totales.retGanancias);
        EXPECT_DOUBLE_EQ(t.retSuss, caso.totales.retSuss);
        EXPECT_DOUBLE_EQ(t.descuentos, caso.totales.descuentos);
    }
}

// The functions answer the code itself when the account is of their class and an empty string
// otherwise. For an empty code the answer equals the question, so comparing the two holds for it,
// while testing for a non-empty answer does not.
TEST_F(StagingRecibo, RetentionTestsAnswerTheCodeOfTheirClass) {
    EXPECT_EQ(EsCuentaRetencionIVA("1140101"), "1140101");
    EXPECT_EQ(EsCuentaRetencionIIBB("1140102"), "1140102");
    EXPECT_EQ(EsCuentaRetencionGanancias("1140103"), "1140103");
    EXPECT_EQ(EsCuentaRetencionOtra("1140105"), "1140105");
    EXPECT_EQ(EsCuentaRetencionIVA("1140102"), "");
    EXPECT_EQ(EsCuentaRetencionOtra(""), "");
}

// The quantity of a foreign line is its amount divided by its rate, which 70000 at rate 0 does not
// have. The good line before it shows that the message names the failing line and not simply the
// first.
TEST_F(StagingRecibo, ForeignLineAtRateZeroFailsNamingIt) {
    cpte("V_MV_CPTE", "FC", "000100000001A", 100);
    aplicar("000100000052X", "FC", "000100000001A", 100);
    // Leaves a row of another receipt in the table, to be found unchanged after the failed run.
    stage("CB", "000100000052X");
    linea(kRecibo, 1, 100, "CB", "1110101", "D");
    linea(kRecibo, 2, 70000, "CB", "1110102", "D", {"MONEDA='   2'", "COTIZACION=0"});
    QString motivo;
    EXPECT_FALSE(stage("CB", kRecibo, &motivo));
    EXPECT_TRUE(motivo.contains("línea 2") && motivo.contains("1110102") && motivo.contains("cotización 0"))
        << motivo.toStdString();
    EXPECT_EQ(formulasUltimas, QStringList{"previa"});
    const auto f = filas();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].id, "000100000052X");
}

// A lock the database reports while a row goes in: the error dialog's retry
// repeats the insert, ignore goes on without it, abort undoes the run.
TEST_F(StagingRecibo, ErrorDialogRetriesIgnoresOrLeaves) {
    reciboConFilaBloqueada();
    // The answers are used in order: retry repeats the refused insert and asks again, then ignore
    // ends it. Hence two messages from one run, which still counts as a success.
    e.dialogos->respuestas = {vb::vbRetry, vb::vbIgnore};
    stage("CB", kRecibo);
    ASSERT_EQ(e.dialogos->mensajes.size(), 2);
    EXPECT_TRUE(e.dialogos->mensajes[0].texto.startsWith("Ha ocurrido el Siguiente Error (1222)"))
        << e.dialogos->mensajes[0].texto.toStdString();
    EXPECT_TRUE(e.dialogos->mensajes[0].titulo.contains("GeneraAuxiliarRecibo_PagoCobranza"));
    // Only the FC row: the ignored BLOQ row is left out, yet the formulas are complete.
    ASSERT_EQ(filas().size(), 1);
    EXPECT_EQ(formulasUltimas.size(), 13);

    // Cleared so that the count below covers the aborted run alone.
    e.dialogos->mensajes.clear();
    e.dialogos->respuestas = {vb::vbAbort};
    QString motivo;
    EXPECT_FALSE(stage("CB", kRecibo, &motivo));
    EXPECT_EQ(e.dialogos->mensajes.size(), 1);
    EXPECT_TRUE(motivo.contains("CB 0001-00000050-X")) << motivo.toStdString();
    EXPECT_EQ(formulasUltimas, QStringList{"previa"});
    // This is the row of the earlier run, back in place once the aborted one is undone.
    EXPECT_EQ(filas().size(), 1);
}

// The question is asked once the run's transaction is undone: another desk
// can write while it is on screen, and retry and ignore run the staging again.
TEST_F(StagingRecibo, TheErrorDialogHoldsNoOtherDesk) {
    reciboConFilaBloqueada();
    prueba::DialogosConBloqueo otraCaja(e.estado.base.ruta());
    // The dialogs now point to a local object, so the scripted ones must be put back before it
    // goes out of scope.
    EstablecerDialogos(&otraCaja);
    otraCaja.respuestas = {vb::vbRetry, vb::vbIgnore};
    stage("CB", kRecibo);
    EstablecerDialogos(&e.dialogos.guion);
    // One entry for each question asked: the other desk could write during both.
    EXPECT_EQ(otraCaja.libre, (QList<bool>{true, true}));
    EXPECT_EQ(filas().size(), 1);
    // No transaction may stay open after a run that was undone and started again.
    EXPECT_EQ(gConexion().NivelTransaccion(), 0);
}

// The statements besides the row inserts do not grow with the receipt.
TEST_F(StagingRecibo, FixedNumberOfStatementsWhateverTheSize) {
    QList<int> otras;
    // Five vouchers with 1 ledger line, then 60 with 12. A query made per voucher or per line
    // would tell the two counts apart.
    for (int n : {5, 60}) {
        e.estado.sql("DELETE FROM MV_APLICACION");
        e.estado.sql("DELETE FROM MV_ASIENTOS");
        for (int i = 1; i <= n; ++i) {
            // Zero-padded to 8 digits to keep the id at 13 characters: 7 gives 000100000007A.
            const QString id = QString("0001%1A").arg(i, 8, 10, QChar('0'));
            cpte("V_MV_CPTE", "FC", id, 100);
            aplicar(kRecibo, "FC", id, 100);
            if (i <= n / 5) linea(kRecibo, i, 100, "CB", i % 2 ? "1110101" : "1110201", "D");
        }
        stage("CB", kRecibo, nullptr, nullptr, {}, 2, 10);
        // The figures are those of the last run, so they are read before the next pass stages
        // again.
        otras << UltimaEstadisticaRecibo().otras;
        // Ten item lines pad the small receipt.
        EXPECT_EQ(UltimaEstadisticaRecibo().inserciones, std::max(n, 10));
        // The next pass starts again from number 1, so the headers must go or their ids would
        // repeat.
        e.estado.sql("DELETE FROM V_MV_CPTE");
    }
    EXPECT_EQ(otras[0], otras[1]);
}

// Before sign-on the key is made as sign-on makes gIdPuesto: the station
// names in upper case, at most 50 characters.
TEST_F(StagingRecibo, KeyBeforeSignOnIsTheUpperCaseStationText) {
    // An empty gIdPuesto stands for the time before sign-on, when the key has to be built from the
    // computer and user names.
    Estado().gIdPuesto.clear();
    // The expected text is not cut, so this holds where computer name, bar and user fit in 50
    // characters.
    EXPECT_EQ(ClaveReciboPuesto(), (clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion()).toUpper());
    // A user name of 60 characters passes the limit whatever the computer is called.
    qputenv("USER", QByteArray(60, 'x'));
    EXPECT_EQ(ClaveReciboPuesto().size(), 50);
}

// Two desks whose station texts share their first 50 characters keep keys
// of their own, each within the column, as their whole texts differ.
TEST_F(StagingRecibo, LongKeysOfTwoDesksStayTwoWithinTheColumn) {
    // The logins have 40 characters and differ only in the last, so the station texts share their
    // first 50 when the computer name has at least 10: 10 + 1 + 39 = 50. The object stays alive
    // for the whole test.
    const prueba::PuestoLargo puesto;
    QStringList claves;
    for (const char* login : {"cajero.turno.noche.sucursal.centro.00001", "cajero.turno.noche.sucursal.centro.00002"}) {
        Estado().gIdPuesto = (clsEstacion::NombrePC() + "|" + login).toUpper();
        claves << ClaveReciboPuesto();
        EXPECT_LE(claves.back().size(), 50) << claves.back().toStdString();
        // The same desk, the same key.
        EXPECT_EQ(ClaveReciboPuesto(), claves.back());
    }
    EXPECT_NE(claves[0], claves[1]);
    // The keys keep a common start of 30 characters; what tells the desks apart lies in the
    // remainder.
    EXPECT_EQ(claves[0].left(30), claves[1].left(30));

    // Signed on, gIdPuesto holds the station text cut at 50 characters (the
    // settings file's section): the two desks still keep keys of their own.
    QStringList firmadas;
    for (const char* login : {"cajero.turno.noche.sucursal.centro.00001", "cajero.turno.noche.sucursal.centro.00002"}) {
        // Once cut, gIdPuesto is the same for both desks, so the login set here is what still
        // distinguishes them.
        puesto.Login(login);
        Estado().gIdPuesto = (clsEstacion::NombrePC() + "|" + login).toUpper().left(50);
        firmadas << ClaveReciboPuesto();
        EXPECT_LE(firmadas.back().size(), 50) << firmadas.back().toStdString();
    }
    // Confirms that the text did reach the limit; with a shorter one the keys would differ anyway
    // and the check would prove nothing.
    EXPECT_EQ(Estado().gIdPuesto.size(), 50);
    EXPECT_NE(firmadas[0], firmadas[1]);
}

}  // namespace
