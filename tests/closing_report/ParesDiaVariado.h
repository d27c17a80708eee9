#pragma once
// The pairs of figures of the varied day's report that must agree, checked
// on its page against sums taken straight from the rows, never through the
// report's own statements. Shared by the report's test and the console's.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "DiaVariado.h"
#include "InformePrueba.h"

namespace prueba {

// The rows of cells of the page from the first line holding `desde` to the
// `tablas`-th "</table>" after it, tags inside a cell taken out.
inline QList<QStringList> filas(const QString& pagina, const QString& desde, int tablas = 1) {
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
inline QStringList filaCon(const QList<QStringList>& tabla, const QString& texto) {
    for (const QStringList& f : tabla)
        if (f.contains(texto)) return f;
    return {};
}

// An amount as the page writes it ("$ 1.234,50", "(80,00)", "-2.500,00") to cents.
inline qint64 centavos(QString t) {
    const bool negativo = t.contains(QLatin1Char('(')) || t.contains(QLatin1Char('-'));
    t.remove(QRegularExpression(QStringLiteral("[^0-9,]")));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const qint64 c = qRound64(t.toDouble() * 100);
    return negativo ? -c : c;
}
inline qint64 centavos(double v) { return qRound64(v * 100); }

// What the record of the day's closing must then store.
struct CifrasDiaVariado {
    double totalVenta = 0;          // Total Venta por Comprobante's TOTAL
    double movimientoEfectivo = 0;  // the cash account's movement of box 1
    double delDetalle = 0;          // the cash detail's collected + in - out - transfers
    double ventasSinNotas = 0;      // the VAT book's sales, credit notes aside
    double visaCobrada = 0;         // the card collected
};

// What paid the day's listed sales (the receipts applied to them, whoever
// holds them now) and what the credit notes gave back, by means of payment
// ("EF", "TJ"); `suma` reads one number with an independent statement.
inline double PagadoDiaVariado(const std::function<double(const QString&)>& suma, const char* medio) {
    return suma(QStringLiteral(
                    "WITH pagadores AS (SELECT ap.TC, ap.SUCURSAL, ap.NUMERO, ap.LETRA FROM MV_APLICACION ap JOIN "
                    "V_MV_CPTE v ON v.TC = ap.TCO_ORIGEN AND v.IDCOMPROBANTE = ap.IDCOMPROBANTE_ORIGEN WHERE "
                    "v.FECHA = '2026-12-13 00:00:00' AND TRIM(v.TC) IN ('TK','FC') AND TRIM(ap.TC) NOT IN "
                    "('NC','NCFP') UNION SELECT TC, SUCURSAL, NUMERO, LETRA FROM V_MV_CPTE WHERE TRIM(TC) = 'NC' "
                    "AND FECHA = '2026-12-13 00:00:00') SELECT SUM(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE "
                    "ELSE -a.IMPORTE END) FROM MV_ASIENTOS a JOIN pagadores p ON p.TC = a.TC AND p.SUCURSAL = "
                    "a.SUCURSAL AND p.NUMERO = a.NUMERO AND p.LETRA = a.LETRA WHERE (SELECT MedioDePago FROM "
                    "MA_CUENTAS m WHERE m.CODIGO = a.CUENTA) = '") +
                QLatin1String(medio) + QStringLiteral("'"));
}

// Every pair on the page of box 1's report of the varied day, all sections
// shown; `suma` reads one number with an independent statement.
inline void ParesDiaVariado(const QString& pagina, const std::function<double(const QString&)>& suma,
                            CifrasDiaVariado& cifras) {
    const QString hoy = QStringLiteral("FECHA = '2026-12-13 00:00:00'");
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
    auto pagado = [&](const char* medio) { return PagadoDiaVariado(suma, medio); };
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

    // The products and the rubros count each article line in pesos, at its
    // voucher's rate: the day's sales less the credit note (no VAT here).
    const double lineasEnPesos =
        suma(QStringLiteral("SELECT SUM(-s.CANTIDAD * s.IMPORTE_S_IVA * v.COTIZACION) FROM V_MV_STOCK s JOIN V_MV_CPTE v "
                            "ON v.TC = s.TC AND v.IDCOMPROBANTE = s.IDCOMPROBANTE WHERE s.FECHA = '2026-12-13 00:00:00'"));
    EXPECT_EQ(centavos(lineasEnPesos), centavos(ventasLibro));
    const QStringList rubros =
        filaCon(filas(pagina, QStringLiteral("Detalle Por Rubro (todas las cajas)")), QStringLiteral("TOTAL"));
    ASSERT_GE(rubros.size(), 6) << rubros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(centavos(rubros[3]), centavos(lineasEnPesos));
    EXPECT_EQ(centavos(rubros[5]), centavos(lineasEnPesos));
    QStringList totalRubro;
    for (const QStringList& f : filas(pagina, QStringLiteral("Detalle De Venta por Productos")))
        if (f.value(0).startsWith(QStringLiteral("Total Rubro"))) totalRubro = f;
    ASSERT_GE(totalRubro.size(), 4) << "no product group";
    EXPECT_EQ(centavos(totalRubro[2]), centavos(lineasEnPesos));
    EXPECT_EQ(centavos(totalRubro[3]), centavos(lineasEnPesos));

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

    cifras.totalVenta = double(centavos(totalVentas[1])) / 100;
    cifras.movimientoEfectivo = movimientoEfectivo;
    cifras.delDetalle = efectivo.importes.value(QStringLiteral("Total Efectivo Cobrado")) +
                        efectivo.importes.value(QStringLiteral("Total Ingresos")) -
                        efectivo.importes.value(QStringLiteral("Total Egresos")) -
                        efectivo.importes.value(QStringLiteral("Total Transferencias"));
    cifras.ventasSinNotas = ventasSinNotas;
    cifras.visaCobrada = visaCobrada;
}

}  // namespace prueba
