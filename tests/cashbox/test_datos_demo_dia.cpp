#include <gtest/gtest.h>

#include "BaseTemporal.h"
#include "CierreAperturaCaja.h"
#include "DatosDemo.h"
#include "DatosDemoDia.h"
#include "DiaDemoPrueba.h"

namespace {

using DiaDemo = DiaDemoPrueba;

// Vouchers whose debits and credits do not add up to the same amount.
const char* kDesbalanceados =
    "SELECT count(*) FROM (SELECT TC, SUCURSAL, NUMERO, LETRA, "
    "round(sum(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END), 4) AS s "
    "FROM MV_ASIENTOS GROUP BY TC, SUCURSAL, NUMERO, LETRA) WHERE s <> 0";

TEST_F(DiaDemo, TheDayHasTwelveVoucherKindsPerBoxAndBalancedEntries) {
    EXPECT_EQ(base->contar("V_TA_CAJAS"), 3);
    // Twelve kinds per box, each box a point of sale; the six sales paid at
    // the counter come with the receipt that pays them: 54 vouchers.
    EXPECT_EQ(valor("SELECT count(*) FROM (SELECT DISTINCT TC, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS "
                    "WHERE FECHA = '2026-12-12 00:00:00')")
                  .toInt(),
              54);
    for (const char* caja : {"   1", "   2", "   3"}) {
        EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(TC, ',') FROM (SELECT DISTINCT TC, SUCURSAL, NUMERO, LETRA "
                                       "FROM MV_ASIENTOS WHERE FECHA = '2026-12-12 00:00:00' AND IdCajas = '%1' "
                                       "ORDER BY TC, NUMERO)")
                            .arg(QLatin1String(caja)))
                      .toString(),
                  QStringLiteral("CB  ,CBCT,CBCT,CBCT,CBCT,CBCT,CBFP,CBFP,CC  ,CC  ,FC  ,FC  ,FP  ,NC  ,TK  ,TK  ,TK  ,TK  "))
            << caja;
    }
    EXPECT_EQ(valor(kDesbalanceados).toInt(), 0);
    // Every voucher but the cash movements has its header (the customer
    // order, the budget and its work order, and the restaurant's table orders,
    // booked nowhere, have one too); receipts, the
    // credit notes and the movements their application rows (the receipts
    // of the day before's counter tickets among them).
    EXPECT_EQ(base->contar("V_MV_CPTE", "FECHA = '2026-12-12 00:00:00' AND TC NOT IN ('NP', 'PR', 'OT', 'PE')"), 48);
    // 36 of the day, and the 5 of the demo receipts and the 1 of the invoice
    // paid with cash and card, two months before.
    EXPECT_EQ(base->contar("MV_APLICACION"), 42);
    // No sale carries a means of payment: its receipt does.
    EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON a.CUENTA = c.CODIGO "
                    "WHERE c.MedioDePago <> '' AND a.TC IN ('TK', 'FC', 'FP')")
                  .toInt(),
              0);
    // The day's 18 counter sales settled whole, and the invoice paid with
    // cash and card two months before.
    EXPECT_EQ(valor("SELECT count(*) FROM MV_APLICACION p JOIN V_MV_CPTE v ON v.TC = p.TCO_ORIGEN AND "
                    "v.IDCOMPROBANTE = p.IDCOMPROBANTE_ORIGEN WHERE p.TC = 'CBCT' AND v.TC IN ('TK', 'FC') "
                    "AND p.IMPORTE = v.IMPORTE")
                  .toInt(),
              19);
    EXPECT_EQ(base->contar("V_MV_CPTE", "TC = 'NC' AND TcOrigen = 'TK' AND ComprobanteOrigen IS NOT NULL"), 3);
    // The day before is closed; the operating date is open.
    EXPECT_EQ(base->contar("V_MV_COMANDACAB", "CERRADA = 1"), 1);
    EXPECT_EQ(base->contar("V_MV_COMANDACAB", "FECHA = '2026-12-12 00:00:00' AND CERRADA IS NULL"), 1);
    EXPECT_EQ(base->contar("TA_MONEDAS_BILLETE", "CUENTA = '1110101'"), 10);
    // The cash settings the closing reads.
    EXPECT_EQ(CierreAperturaCaja::LeerCuentaEfectivo().value_or(QStringLiteral("no leída")),
              QString::fromLatin1(DatosDemoDia::Cuentas::kEfectivo));
    EXPECT_EQ(base->contar("TA_CONFIGURACION", "CLAVE = 'BIST_CUENTAEGRESO' AND VALOR = '511'"), 1);
    // Dates are ISO text; the VAT book holds the fiscal sales only.
    EXPECT_EQ(base->contar("MV_ASIENTOS", "FECHA NOT LIKE '____-__-__ 00:00:00'"), 0);
    EXPECT_EQ(base->contar("LibroIvaVentas", "TC IN ('FP', 'CB', 'CBCT', 'CBFP', 'CC')"), 0);
    EXPECT_EQ(base->contar("LibroIvaVentas", "FECHA = '2026-12-12 00:00:00'"), 21);
}

TEST(DatosDemoDia, TheSameSeedGivesTheSameDayAndAnotherSeedAnotherOne) {
    auto huella = [](quint32 semilla) {
        BaseTemporal base(false);
        DatosDemo::Opciones o;
        o.semilla = semilla;
        EXPECT_TRUE(DatosDemo::Cargar(base.cn(), o));
        return base.valor("SELECT count(*) || '|' || printf('%.2f', sum(IMPORTE)) || '|' || group_concat(CUENTA, '') "
                          "FROM MV_ASIENTOS")
            .toString();
    };
    EXPECT_EQ(huella(7), huella(7));
    EXPECT_NE(huella(7), huella(8));
}

TEST(DatosDemoDia, ALargerDaySpreadsItsVouchersOverEveryBox) {
    BaseTemporal base(false);
    DatosDemo::Opciones o;
    o.cajas = 20;
    o.comprobantes = 2000;
    ASSERT_TRUE(DatosDemo::Cargar(base.cn(), o)) << base.cn().UltimoError().descripcion.toStdString();
    EXPECT_EQ(base.contar("V_TA_CAJAS"), 20);
    // 2000 vouchers besides the receipts that pay sales at the counter.
    EXPECT_EQ(base.valor("SELECT count(*) FROM (SELECT DISTINCT TC, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS "
                         "WHERE FECHA = '2026-12-12 00:00:00') v WHERE NOT EXISTS (SELECT 1 FROM MV_APLICACION p "
                         "WHERE p.TC = v.TC AND p.SUCURSAL = v.SUCURSAL AND p.NUMERO = v.NUMERO AND p.LETRA = v.LETRA "
                         "AND p.TC IN ('CBCT', 'CBFP') AND EXISTS (SELECT 1 FROM V_MV_CPTE s WHERE s.TC = p.TCO_ORIGEN "
                         "AND s.IDCOMPROBANTE = p.IDCOMPROBANTE_ORIGEN AND s.FECHA = '2026-12-12 00:00:00'))")
                  .toInt(),
              2000);
    EXPECT_EQ(base.valor("SELECT count(DISTINCT IdCajas) FROM MV_ASIENTOS").toInt(), 20);
    EXPECT_GT(base.contar("MV_ASIENTOS"), 4 * 2000);
    EXPECT_EQ(base.valor(kDesbalanceados).toInt(), 0);
}

}  // namespace

// A box busy enough to number past the fixed demo vouchers of its branch
// (receipts, orders and purchases between 400 and 999) goes on at 1000, so
// a day of any size loads.
TEST(DatosDemoDia, ABusyBoxNumbersPastTheFixedDemoVouchers) {
    BaseTemporal base(false);
    DatosDemo::Opciones o;
    o.cajas = 1;
    o.comprobantes = 4000;
    ASSERT_TRUE(DatosDemo::Cargar(base.cn(), o)) << base.cn().UltimoError().descripcion.toStdString();
    EXPECT_EQ(base.valor("SELECT count(*) FROM V_MV_CPTE WHERE TC = 'FC  ' AND SUCURSAL = '0001' AND LETRA = 'B' AND "
                         "NUMERO BETWEEN '00000400' AND '00000999' AND FECHA = '2026-12-12 00:00:00'")
                  .toInt(),
              0);
    EXPECT_GT(base.valor("SELECT count(*) FROM V_MV_CPTE WHERE TC = 'FC  ' AND SUCURSAL = '0001' AND LETRA = 'B' AND "
                         "NUMERO >= '00001000'")
                  .toInt(),
              0);
    EXPECT_EQ(base.valor("SELECT NOMBRE FROM V_MV_CPTE WHERE TC = 'FC  ' AND IDCOMPROBANTE = '000100000801B'").toString(),
              QStringLiteral("DISTRIBUIDORA DEL SUR S.A."));
    EXPECT_EQ(base.valor(kDesbalanceados).toInt(), 0);
}
