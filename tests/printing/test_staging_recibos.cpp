#include <QSqlQuery>

#include "EstadoEjecucion.h"
#include "ReportePrueba.h"
#include "StagingRecibos.h"
#include "clsEstacion.h"

using prueba::EntornoReporte;

namespace {

struct FilaRecibo {
    QString usuario, tc, id, tipo, c1, c2, c3, c9, c11;
};

class StagingRecibo : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("USER", "caja1");
        Estado().gCantidadDecimales = "2";
        // A rejected row stops the run: the trigger refuses a second row.
        e.estado.sql("CREATE TRIGGER RECHAZO BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.COLUMNA2 LIKE 'MALO%' "
                     "BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END");
    }
    void TearDown() override { qunsetenv("USER"); }

    void cpte(const QString& tabla, const QString& tc, const QString& id, double importe, const QString& cuenta = "C1") {
        e.estado.sql(QString("INSERT INTO %1 (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, IMPORTE, "
                             "CUENTA) VALUES ('%2','%3','%4','%5','%6',0,'2026-11-01 00:00:00',%7,'%8')")
                         .arg(tabla, tc.leftJustified(4), id.left(4), id.mid(4, 8), id.mid(12), id)
                         .arg(importe)
                         .arg(cuenta));
    }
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
    void linea(const QString& recibo, int secuencia, double importe, const QString& tc = "CB") {
        e.estado.sql(QString("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                             "IMPORTE) VALUES ('%1','%2','%3','%4',%5,'CAJA','D',%6)")
                         .arg(tc.leftJustified(4), recibo.left(4), recibo.mid(4, 8), recibo.mid(12))
                         .arg(secuencia)
                         .arg(importe));
    }
    bool stage(const QString& tc, const QString& id, QString* motivo = nullptr, TotalesRecibo* t = nullptr,
               const QString& cuenta = {}, int copias = 1, int items = -1) {
        QString m;
        QStringList formulas{"previa"};
        const bool ok = GeneraAuxiliarRecibo_PagoCobranza(tc, id.left(4), id.mid(4, 8), id.mid(12), cuenta, formulas,
                                                         copias, items, &m, t);
        formulasUltimas = formulas;
        if (motivo) *motivo = m;
        else EXPECT_TRUE(ok) << m.toStdString();
        return ok;
    }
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
    QString estacion() const { return clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion(); }

    EntornoReporte e;
    QStringList formulasUltimas;
};

const QString kRecibo = "000100000050X";

TEST_F(StagingRecibo, AppliedVouchersInOrderWithAmountsAndBalances) {
    cpte("V_MV_CPTE", "FC", "000100000001A", 1000);
    cpte("V_MV_CPTE", "ND", "000100000002A", 300);
    cpte("V_MV_CPTE", "FC", "000100000003A", 1234.5);
    // One voucher applied twice under one account gives one row.
    aplicar(kRecibo, "FC", "000100000003A", 1000);
    aplicar(kRecibo, "FC", "000100000003A", 234.5);
    aplicar(kRecibo, "ND", "000100000002A", 150);
    aplicar(kRecibo, "FC", "000100000001A", 400);
    linea(kRecibo, 1, 150);
    linea(kRecibo, 2, 1634.5);
    TotalesRecibo t;
    stage("cb", kRecibo, nullptr, &t);
    const auto f = filas();
    ASSERT_EQ(f.size(), 3);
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
        EXPECT_EQ(f[i].usuario, estacion());
    }
    EXPECT_EQ(f[0].c1, "01/11/2026");
    EXPECT_DOUBLE_EQ(t.aplicado, 1784.5);
    EXPECT_DOUBLE_EQ(t.comprobantes, 2534.5);
    EXPECT_DOUBLE_EQ(t.saldo, 750);
    const QStringList esperadas{"previa",
                                "Prm_ImporteCpte = '2.534,50'",
                                "Prm_ImporteAplicado = '1.784.50'",
                                "Prm_ImporteSaldo = '750,00'",
                                "Prm_ImporteEnLetras = 'Cero Pesos Con 00/100'",
                                "Prm_ImporteMP = '0,00'",
                                "Prm_RetGanancias = '0,00'",
                                "Prm_RetIVA = '0,00'",
                                "Prm_RetIBrtos = '0,00'",
                                "Prm_RetSUSS = '0,00'",
                                "Prm_DescuentosOtorgados = '0,00'",
                                "Prm_Concepto = ''",
                                "TOTAL =  '-1.784,50'"};
    EXPECT_EQ(formulasUltimas.join('\n').toStdString(), esperadas.join('\n').toStdString());
}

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
    EXPECT_EQ(formulasUltimas[12], "Anticipo =  '0'");
}

TEST_F(StagingRecibo, LookUpsByTypeSystemAndLedger) {
    e.estado.sql("INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, SISTEMA) VALUES ('FCC ', 'Factura compra', ' compras ')");
    cpte("C_MV_CPTE", "FCC", "000200000007B", 500);
    // A purchase voucher missing from its header table: the ledger's first line.
    e.estado.sql("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, IMPORTE, FECHA) VALUES "
                 "('FCC ','0002','00000008','B',1,'C1',77,'2026-10-05 00:00:00')");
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

TEST_F(StagingRecibo, LongerLedgerLeadsAndTakesDatesFromIt) {
    e.estado.sql("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, CabImporte, FECHA, "
                 "FechaSubdiario) VALUES ('FCC ','0002','00000009','B',1,'C1',90,'2026-10-05 00:00:00',"
                 "'2026-10-07 00:00:00')");
    aplicar(kRecibo, "FCC", "000200000009B", 90, "C1", "PG");
    for (int i = 1; i <= 3; ++i) linea(kRecibo, i, 30, "PG");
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
    aplicar("000100000051X", "FC", "000100000001A", 0);
    stage("CB", kRecibo);
    const QString primera = estacion();
    qputenv("USER", "caja2");
    stage("CB", kRecibo);
    qputenv("USER", "caja1");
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
    EXPECT_EQ(cuenta.join(','), "1:10,2:10,3:10");
    q.exec("SELECT COLUMNA4, COLUMNA6, COLUMNA8, COLUMNA10 FROM AUX_MV_CPTE WHERE TIPO = '1' ORDER BY ID");
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "NC  ");
    EXPECT_EQ(q.value(1).toString(), "NC   000100000009A");
    EXPECT_EQ(q.value(2).toString(), "1234,50");
    EXPECT_EQ(q.value(3).toString(), "   1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "  ");
    EXPECT_DOUBLE_EQ(t.mediosDePago, 1234.5);
    q.finish();
    // Without item lines no blank rows, and a single copy.
    stage("CB", kRecibo, nullptr, nullptr, {}, 1, -1);
    EXPECT_EQ(filas().size(), 2);
}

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

}  // namespace
