// A dollar invoice's article line in pesos is its value at the invoice's
// rate to the cent, halves away from zero, as the invoice itself is: where
// the product ends in exactly half a cent, the daily and the monthly
// detail, the rubro table and the products' table state the pesos the
// ledger holds, line by line and in their totals.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "CentavosEnPesos.h"
#include "InformePrueba.h"
#include "VentasEnMonedas.h"

namespace {

using namespace prueba;

class ArticulosEnMoneda : public VentasEnMonedas {
protected:
    ArticulosEnMoneda() : VentasEnMonedas(QStringLiteral("('1130101', 'CLIENTE EN DOLARES', NULL)")) {}

    // Box 1's page of the day with the sections that value article lines.
    QString pagina(bool mensual) {
        abrirPrincipal();
        EntradaInforme e = entrada(QStringLiteral("14/03/2024"), QStringLiteral("1    CAJA 1"));
        (mensual ? e.Opciones.ChkDetalleMensual : e.Opciones.chkDetalleDiario) = 1;
        e.Opciones.ChkPorRubro = 1;
        e.Opciones.ChkDetalleVentas = 1;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        gConexion().Cerrar();
        return leer(e.ArchTemp);
    }
    // The first "$ amount" of the stretch `t` from the `n`-th line after the
    // one holding `marca`.
    static QString importeTras(const QStringList& t, const QString& marca, int n) {
        static const QRegularExpression re(QStringLiteral("\\$ ([-0-9.,]+)"));
        int i = 0;
        while (i < t.size() && !t[i].contains(marca)) ++i;
        if (i == t.size()) return QStringLiteral("sin \"") + marca + QLatin1Char('"');
        for (int j = i + n; j < t.size(); ++j)
            if (const auto m = re.match(t[j]); m.hasMatch()) return m.captured(1);
        return QStringLiteral("sin importe");
    }
};

TEST_F(ArticulosEnMoneda, AnArticleLineEndingInHalfACentIsWorthItsInvoiceInPesosInEveryDetailAndSection) {
    struct Factura {
        const char* numero;
        qint64 dolares;     // US cents, one article line, VAT aside
        qint64 cotizacion;  // hundredths of a peso
    };
    // Each product ends in exactly half a cent but the last; unrounded, the
    // halves add up to cents no invoice holds.
    const Factura facturas[] = {
        {"00000031", 12103, 101550}, {"00000032", 1001, 105050}, {"00000033", 25001, 98050},
        {"00000034", 115, 100030},   {"00000035", 9999, 101525}, {"00000036", 1234, 101550},
        {"00000037", 10000, 101550},
    };
    qint64 total = 0;
    for (const Factura& f : facturas) {
        const QString numero = QString::fromLatin1(f.numero);
        const qint64 pesos = CentavosEnPesos(f.dolares, f.cotizacion);
        total += pesos;
        cabecera("FC  ", numero, f.dolares / 100.0, f.cotizacion / 100.0);
        articulo(numero, f.dolares / 100.0, 0);
        asiento("FC  ", numero, 1, "1130101", "D", pesos / 100.0, f.cotizacion / 100.0);
    }
    for (const bool mensual : {false, true}) {
        SCOPED_TRACE(mensual ? "mensual" : "diario");
        const QString p = pagina(mensual);
        const QString titulo = mensual ? QStringLiteral("Detalle Mensual") : QStringLiteral("Detalle Diario");
        const QStringList detalle = tramo(p, titulo, QStringLiteral(" </table>"));
        ASSERT_GT(detalle.size(), 1);
        for (const Factura& f : facturas) {
            SCOPED_TRACE(f.numero);
            // The sale value is the row's first amount, seven lines above its voucher.
            const QString fila =
                QStringLiteral(" <TD class=TableRowCpte > FC  -0001%1B</TD>").arg(QLatin1String(f.numero));
            const int i = int(detalle.indexOf(fila));
            ASSERT_GE(i, 7) << detalle.join(QStringLiteral("\n")).toStdString();
            EXPECT_EQ(detalle[i - 7].toStdString(),
                      QStringLiteral(" <TD align='right' class=TableRowCpte > $ %1</TD>")
                          .arg(TextoCentavos(CentavosEnPesos(f.dolares, f.cotizacion)))
                          .toStdString());
        }
        const QString esperado = TextoCentavos(total);
        EXPECT_EQ(importeTras(detalle, QStringLiteral("> TOTAL </TD>"), 1).toStdString(), esperado.toStdString());
        const QStringList rubro = tramo(p, QStringLiteral("Detalle Por Rubro"), QStringLiteral(" </table>"));
        EXPECT_EQ(importeTras(rubro, QStringLiteral(">TOTAL </TD>"), 1).toStdString(), esperado.toStdString());
        const QStringList productos =
            tramo(p, QStringLiteral("Detalle De Venta por Productos"), QStringLiteral("</table>"));
        EXPECT_EQ(importeTras(productos, QStringLiteral(">A1 - YERBA<"), 1).toStdString(), esperado.toStdString());
        EXPECT_EQ(importeTras(productos, QStringLiteral("Total Rubro 1 - ALMACEN"), 1).toStdString(),
                  esperado.toStdString());
    }
}

}  // namespace
