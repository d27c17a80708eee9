// The whole report of a varied day (two dollar rates, a dollar invoice,
// dollar cash, a partial credit note, a sale paid twice, withdrawals, a
// transfer, a receipt with a discount): every pair of figures that must
// agree does, and each agrees with sums taken here straight from the rows,
// never through the report's own statements.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>

#include "CierreAperturaCaja.h"
#include "DiaVariado.h"
#include "InformePrueba.h"
#include "ParesDiaVariado.h"

namespace {

using namespace prueba;

class DiaVariadoInforme : public InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        CargarDiaVariado([this](const QString& sql) { ejecutar(sql); });
        abrirPrincipal();
    }

    double suma(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toDouble() : 0;
    }

    QString correrInforme(const QString& archivo) {
        EntradaInforme e = entrada(QStringLiteral("13/12/2026"), QStringLiteral("1    CAJA UNO"), archivo);
        MostrarTodasLasSecciones(e);
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        return leer(e.ArchTemp);
    }

};

TEST_F(DiaVariadoInforme, EveryPairOfFiguresAgrees) {
    const QString pagina = correrInforme(QStringLiteral("CRM_variado.html"));
    ASSERT_FALSE(pagina.isEmpty());
    SCOPED_TRACE(qPrintable(QStringLiteral("page: ") + temp.ruta(QStringLiteral("CRM_variado.html"))));

    CifrasDiaVariado cifras;
    ParesDiaVariado(pagina, [this](const QString& sql) { return suma(sql); }, cifras);
    if (HasFatalFailure()) return;

    // The closing stores what the report states.
    QString caja = QStringLiteral("1");
    qint32 idCierre = 0;
    ASSERT_TRUE(CierreAperturaCaja::CerrarCaja(caja, QStringLiteral("13/12/2026"), idCierre));
    EXPECT_EQ(idCierre, DiaVariado::kIdCierre);
    const double totalVentaGuardado = suma(QStringLiteral("SELECT TotalVenta + TotalProforma FROM V_MV_CIERRECAJA WHERE IdCierre = 9"));
    EXPECT_EQ(centavos(cifras.totalVenta), centavos(totalVentaGuardado));
    const double efectivoGuardado = suma(QStringLiteral("SELECT TotalEfectivo FROM V_MV_CIERRECAJA WHERE IdCierre = 9"));
    EXPECT_EQ(centavos(efectivoGuardado), centavos(cifras.movimientoEfectivo));
    EXPECT_EQ(centavos(cifras.delDetalle), centavos(efectivoGuardado));
    EXPECT_EQ(suma(QStringLiteral("SELECT DifCaja FROM V_MV_CIERRECAJA WHERE IdCierre = 9")), 0);
}

// A dollar receipt with a discount (USD 200 on yesterday's invoice, 20 of
// them off, at the morning's rate): the collections detail's net and the
// current account's collected amount are the same pesos, the ones its cash
// took, and the current account's discount is a tenth of the receipt.
TEST_F(DiaVariadoInforme, ADollarReceiptsDiscountIsItsShareInPesos) {
    ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET ImpDescuento1 = 20 WHERE TC = 'CB  ' AND NUMERO = '00000005'"));
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = 180 * COTIZACION WHERE TC = 'CB  ' AND NUMERO = '00000005' "
                            "AND SECUENCIA = 2"));
    ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                            "IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('CB  ', '0001', '00000005', "
                            "'X', 3, '5120101', 'D', 20 * 1015.5, 200, '   2', 1015.5, '   1', '2026-12-13 00:00:00')"));
    const QString pagina = correrInforme(QStringLiteral("CRM_descuento.html"));
    const qint64 efectivo = centavos(suma(QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE TC = 'CB  ' AND NUMERO = "
                                                        "'00000005' AND SECUENCIA = 2")));
    EXPECT_EQ(efectivo, 18279000);

    const QStringList detalle =
        filaCon(filas(pagina, QStringLiteral(">Detalle de Cobranzas<")), QStringLiteral("000100000005X"));
    ASSERT_GE(detalle.size(), 8) << detalle.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(centavos(detalle[5]), 20310000);  // the ledger's amount
    EXPECT_EQ(centavos(detalle[7]), efectivo);

    QStringList ctaCte;
    for (const QStringList& f : filas(pagina, QStringLiteral("Cobranzas en Cuenta Corriente"), 2))
        if (f.size() == 8 && f[2].contains(QStringLiteral("000100000005X"))) ctaCte = f;
    ASSERT_EQ(ctaCte.size(), 8);
    EXPECT_EQ(centavos(ctaCte[6]), efectivo);
    EXPECT_EQ(centavos(ctaCte[7]), 1000);  // 10 %
}

}  // namespace

// The dollar invoice left open and a credit note of USD 10 on it at the
// afternoon's rate: its balance in the daily and monthly detail loses the
// note's pesos, not ten of them.
TEST_F(DiaVariadoInforme, ADollarCreditNoteTakesItsPesosOffTheBalanceOfTheInvoiceItCredits) {
    ejecutar(QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = 'CB  ' AND NUMERO = '00000004'"));
    // The article line names the customer's account, whose balance it shows.
    ejecutar(QStringLiteral("UPDATE V_MV_STOCK SET CuentaProveedor = '1130103' WHERE TC = 'FC  ' AND IDCOMPROBANTE = "
                            "'000100000002B'"));
    ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, "
                            "FechaHora_Grabacion, ANULADA, MONEDA, COTIZACION, IMPORTE, IMPORTE_S_IVA, TcOrigen, "
                            "ComprobanteOrigen) VALUES ('NC  ', '0001', '00000002', 'B', '000100000002B', '1130103', "
                            "'2026-12-13 00:00:00', '2026-12-13 17:00:00', 0, '   2', %1, 10, 10, 'FC  ', "
                            "'000100000002B')")
                 .arg(DiaVariado::kDolarTarde));
    const QString pagina = correrInforme(QStringLiteral("CRM_nota_dolares.html"));
    const double abierto = suma(QStringLiteral("SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) "
                                               "FROM MV_ASIENTOS WHERE TC = 'FC  ' AND NUMERO = '00000002' AND CUENTA = "
                                               "'1130103'"));
    EXPECT_EQ(centavos(abierto), centavos(100 * DiaVariado::kDolarTarde));
    for (const char* titulo : {"Detalle Diario", "Detalle Mensual"}) {
        SCOPED_TRACE(titulo);
        const QStringList factura = filaCon(filas(pagina, QLatin1String(titulo)), QStringLiteral("FC -000100000002B"));
        ASSERT_GE(factura.size(), 8) << factura.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(centavos(factura[7]), centavos(abierto - 10 * DiaVariado::kDolarTarde))
            << factura.join(QLatin1Char('|')).toStdString();
    }
}
