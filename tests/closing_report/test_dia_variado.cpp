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

namespace {

using namespace prueba;

// The rows of cells of the page from the first line holding `desde` to the
// `tablas`-th "</table>" after it, tags inside a cell taken out.
QList<QStringList> filas(const QString& pagina, const QString& desde, int tablas = 1) {
    const qsizetype i = pagina.indexOf(desde);
    if (i < 0) return {};
    qsizetype j = i;
    for (int n = 0; n < tablas && j >= 0; ++n) {
        j = pagina.indexOf(QStringLiteral("</table>"), j + 1, Qt::CaseInsensitive);
    }
    const QString tramoPagina = pagina.mid(i, j < 0 ? -1 : j - i);
    // A row ends at its "</TR>": some totals rows have no "<TR>" of their own.
    static const QRegularExpression fila(QStringLiteral("</tr>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression celda(QStringLiteral("<td[^>]*>(.*?)</td>"), QRegularExpression::CaseInsensitiveOption |
                                                                                   QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression etiqueta(QStringLiteral("<[^>]*>"));
    QList<QStringList> r;
    for (const QString& trozo : tramoPagina.split(fila)) {
        QStringList c;
        for (auto it = celda.globalMatch(trozo); it.hasNext();)
            c << it.next().captured(1).remove(etiqueta).replace(QStringLiteral("&nbsp"), QString()).simplified();
        if (!c.isEmpty()) r << c;
    }
    return r;
}

// The first row with a cell reading `texto`.
QStringList filaCon(const QList<QStringList>& tabla, const QString& texto) {
    for (const QStringList& f : tabla)
        if (f.contains(texto)) return f;
    return {};
}

// An amount as the page writes it ("$ 1.234,50", "(80,00)", "-2.500,00") to cents.
qint64 centavos(QString t) {
    const bool negativo = t.contains(QLatin1Char('(')) || t.contains(QLatin1Char('-'));
    t.remove(QRegularExpression(QStringLiteral("[^0-9,]")));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const qint64 c = qRound64(t.toDouble() * 100);
    return negativo ? -c : c;
}
qint64 centavos(double v) { return qRound64(v * 100); }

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

    static constexpr const char* kHoy = "FECHA = '2026-12-13 00:00:00'";
};

TEST_F(DiaVariadoInforme, EveryPairOfFiguresAgrees) {
    const QString hoy = QLatin1String(kHoy);
    const QString pagina = correrInforme(QStringLiteral("CRM_variado.html"));
    ASSERT_FALSE(pagina.isEmpty());
    SCOPED_TRACE(qPrintable(QStringLiteral("page: ") + temp.ruta(QStringLiteral("CRM_variado.html"))));

    // Independent sums, from the rows.
    const QString medioDe = QStringLiteral("(SELECT MedioDePago FROM MA_CUENTAS m WHERE m.CODIGO = a.CUENTA)");
    const double visaCobrada =
        suma(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS a WHERE CUENTA = '1110301' AND [DEBE-HABER] = 'D' "
                            "AND TRIM(TC) IN ('CB','CBCT','CBFP') AND IdCajas = '   1' AND ") +
             hoy);
    const double cobrosPrimeraLinea =
        suma(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS a WHERE SECUENCIA = 1 AND TRIM(TC) IN "
                            "('CB','CBCT','CBFP') AND IdCajas = '   1' AND ") +
             hoy);
    const double cobrosMedios =
        suma(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS a WHERE [DEBE-HABER] = 'D' AND ") + medioDe +
             QStringLiteral(" <> '' AND TRIM(TC) IN ('CB','CBCT','CBFP') AND IdCajas = '   1' AND ") + hoy);
    const double ventasLibro = suma(QStringLiteral("SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) "
                                                   "FROM MV_ASIENTOS a WHERE LIVA_TIPO = 'V' AND IdCajas = '   1' AND ") +
                                    hoy);
    const double ventasSinNotas =
        suma(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS a WHERE LIVA_TIPO = 'V' AND TRIM(TC) <> 'NC' AND "
                            "IdCajas = '   1' AND ") +
             hoy);
    // What paid the listed sales (the receipts applied to them) and what the
    // credit notes gave back, by means of payment.
    auto pagado = [&](const char* medio) {
        return suma(QStringLiteral(
                        "WITH pagadores AS (SELECT ap.TC, ap.SUCURSAL, ap.NUMERO, ap.LETRA FROM MV_APLICACION ap JOIN "
                        "V_MV_CPTE v ON v.TC = ap.TCO_ORIGEN AND v.IDCOMPROBANTE = ap.IDCOMPROBANTE_ORIGEN WHERE "
                        "v.FECHA = '2026-12-13 00:00:00' AND TRIM(v.TC) IN ('TK','FC') AND TRIM(ap.TC) NOT IN "
                        "('NC','NCFP') UNION SELECT TC, SUCURSAL, NUMERO, LETRA FROM V_MV_CPTE WHERE TRIM(TC) = 'NC' "
                        "AND FECHA = '2026-12-13 00:00:00') SELECT SUM(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE "
                        "ELSE -a.IMPORTE END) FROM MV_ASIENTOS a JOIN pagadores p ON p.TC = a.TC AND p.SUCURSAL = "
                        "a.SUCURSAL AND p.NUMERO = a.NUMERO AND p.LETRA = a.LETRA WHERE ") +
                    medioDe + QStringLiteral(" = '") + QLatin1String(medio) + QStringLiteral("'"));
    };
    const double efectivoPagado = pagado("EF"), tarjetaPagada = pagado("TJ");
    const double egresosCaja =
        suma(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS a WHERE CUENTA = '1110101' AND [DEBE-HABER] = 'H' AND "
                            "IdCajas = '   1' AND TRIM(TC) NOT IN ('CB','CBCT','CBFP','TK','TKFC','FC','FP') AND NOT "
                            "EXISTS (SELECT 1 FROM MV_ASIENTOS b WHERE b.TC = a.TC AND b.NUMERO = a.NUMERO AND "
                            "b.CUENTA = a.CUENTA AND b.[DEBE-HABER] = 'D' AND b.IdCajas <> a.IdCajas) AND ") +
             hoy);
    const double movimientoEfectivo =
        suma(QStringLiteral("SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) FROM MV_ASIENTOS a "
                            "WHERE CUENTA = '1110101' AND IdCajas = '   1' AND ") +
             hoy);
    EXPECT_EQ(centavos(visaCobrada), 429466);
    EXPECT_EQ(centavos(ventasLibro), 11806966);
    EXPECT_EQ(centavos(egresosCaja), 550000);

    // The consolidated balances and the card summary.
    const QStringList visa = filaCon(filasConsolidado(pagina), QStringLiteral("TARJETA VISA"));
    ASSERT_EQ(visa.size(), 12);
    EXPECT_EQ(centavos(visa[4]), centavos(visaCobrada));
    const QStringList resumen = filaCon(filas(pagina, QStringLiteral("Resumen de cobranzas con Tarjetas"), 2),
                                        QStringLiteral("1110301 TARJETA VISA"));
    ASSERT_FALSE(resumen.isEmpty());
    EXPECT_EQ(centavos(resumen[1]), centavos(visaCobrada));

    // Detalle de Cobranzas and the collections: the amounts are the ledger's,
    // the net the header's at its rate, which is what the means of payment took.
    const QStringList cobranzas = filaCon(filas(pagina, QStringLiteral(">Detalle de Cobranzas<")), QStringLiteral("Totales"));
    ASSERT_GE(cobranzas.size(), 3);
    const qsizetype iTotales = cobranzas.indexOf(QStringLiteral("Totales"));
    EXPECT_EQ(centavos(cobranzas[iTotales + 1]), centavos(cobrosPrimeraLinea));
    EXPECT_EQ(centavos(cobranzas[iTotales + 3]), centavos(cobrosMedios));
    const QStringList dolares = filaCon(filas(pagina, QStringLiteral(">Detalle de Cobranzas<")), QStringLiteral("000100000005X"));
    ASSERT_FALSE(dolares.isEmpty());
    EXPECT_TRUE(dolares.contains(QStringLiteral("203.100,00"))) << dolares.join(QLatin1Char('|')).toStdString();

    // The hourly TOTAL and Total Venta's sales; Total Venta and the record.
    const QStringList bandas = filaCon(filas(pagina, QStringLiteral("Banda Horaria")), QStringLiteral("TOTAL"));
    ASSERT_FALSE(bandas.isEmpty());
    bool hayVentas = false;
    for (const QString& c : bandas) hayVentas = hayVentas || centavos(c) == centavos(ventasSinNotas);
    EXPECT_TRUE(hayVentas) << bandas.join(QLatin1Char('|')).toStdString();
    const QList<QStringList> totalVenta = filas(pagina, QStringLiteral("Total Venta por Comprobante"), 2);
    const QStringList acumulado = filaCon(totalVenta, QStringLiteral("01 ACUMULADO VENTAS"));
    const QStringList notas = filaCon(totalVenta, QStringLiteral("02 ACUM NOTA DE CREDITO"));
    const QStringList totalVentas = filaCon(totalVenta, QStringLiteral("TOTAL"));
    ASSERT_FALSE(acumulado.isEmpty());
    ASSERT_FALSE(notas.isEmpty());
    ASSERT_GE(totalVentas.size(), 2);
    EXPECT_EQ(centavos(acumulado[1]), centavos(ventasSinNotas));
    EXPECT_EQ(centavos(notas[1]), -250000);
    EXPECT_EQ(centavos(totalVentas[1]), centavos(ventasLibro));

    // The daily and monthly detail and the payments applied to each row.
    for (const char* titulo : {"Detalle Diario", "Detalle Mensual"}) {
        SCOPED_TRACE(titulo);
        const QList<QStringList> detalle = filas(pagina, QLatin1String(titulo));
        const QStringList total = filaCon(detalle, QStringLiteral("TOTAL"));
        ASSERT_GE(total.size(), 8);
        EXPECT_EQ(centavos(total[3]), centavos(ventasLibro));
        EXPECT_EQ(centavos(total[4]), centavos(efectivoPagado));
        EXPECT_EQ(centavos(total[5]), centavos(tarjetaPagada));
        const QStringList dosRecibos = filaCon(detalle, QStringLiteral("TK -000100000002B"));
        const QStringList nota = filaCon(detalle, QStringLiteral("NC -000100000001B"));
        ASSERT_GE(dosRecibos.size(), 6) << detalle.size();
        ASSERT_GE(nota.size(), 6);
        EXPECT_EQ(centavos(dosRecibos[4]), 400000);
        EXPECT_EQ(centavos(dosRecibos[5]), 429466);
        EXPECT_EQ(centavos(nota[3]), -250000);
        EXPECT_EQ(centavos(nota[4]), -250000);
    }

    // The egresos detail and "Total Egresos"; the dollar cash counted.
    const DetalleEfectivo efectivo = detalleEfectivo(pagina);
    const QStringList egresos = filaCon(filas(pagina, QStringLiteral("Detalle de Egresos de Caja"), 2), QStringLiteral("TOTAL"));
    ASSERT_FALSE(egresos.isEmpty());
    ASSERT_EQ(egresos.size(), 8);
    EXPECT_EQ(centavos(egresos[6]), centavos(egresosCaja));
    EXPECT_EQ(centavos(efectivo.importes.value(QStringLiteral("Total Egresos"))), centavos(egresosCaja));
    const QStringList otro = filaCon(filas(pagina, QStringLiteral("Detalle Efectivo otro")), QStringLiteral("EFECTIVO DOLARES"));
    ASSERT_EQ(otro.size(), 4);
    EXPECT_EQ(centavos(otro[1]), centavos(DiaVariado::kDolaresContados));
    EXPECT_EQ(centavos(otro[2]), centavos(DiaVariado::kDolaresContados));
    EXPECT_EQ(centavos(otro[3]), 0);
    EXPECT_EQ(efectivo.diferencia, QStringLiteral("No hay diferencia"));

    // The closing stores what the report states.
    QString caja = QStringLiteral("1");
    qint32 idCierre = 0;
    ASSERT_TRUE(CierreAperturaCaja::CerrarCaja(caja, QStringLiteral("13/12/2026"), idCierre));
    EXPECT_EQ(idCierre, DiaVariado::kIdCierre);
    const double totalVentaGuardado = suma(QStringLiteral("SELECT TotalVenta + TotalProforma FROM V_MV_CIERRECAJA WHERE IdCierre = 9"));
    EXPECT_EQ(centavos(totalVentas[1]), centavos(totalVentaGuardado));
    const double efectivoGuardado = suma(QStringLiteral("SELECT TotalEfectivo FROM V_MV_CIERRECAJA WHERE IdCierre = 9"));
    EXPECT_EQ(centavos(efectivoGuardado), centavos(movimientoEfectivo));
    const double delDetalle = efectivo.importes.value(QStringLiteral("Total Efectivo Cobrado")) +
                              efectivo.importes.value(QStringLiteral("Total Ingresos")) -
                              efectivo.importes.value(QStringLiteral("Total Egresos")) -
                              efectivo.importes.value(QStringLiteral("Total Transferencias"));
    EXPECT_EQ(centavos(delDetalle), centavos(efectivoGuardado));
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
