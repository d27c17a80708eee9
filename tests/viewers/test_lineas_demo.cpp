// One invoice of the demo day, as the voucher viewer shows it and as the
// closing report reads and shows it: the same articles, quantities and
// amounts everywhere, and sales on the same side in every section.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "ContextoInforme.h"
#include "EscritorInforme.h"
#include "SeccionesVentas.h"
#include "VisorPrueba.h"
#include "clsConsCptesVtas.h"
#include "clsRecordset.h"

namespace {

using namespace prueba;

// The invoice a cashier sees both in the voucher viewer and in the report.
const QString kFactura = QStringLiteral("000100000003B");

struct LineaVista {
    QString articulo, descripcion;
    double cantidad = 0, neto = 0, total = 0;
};

class LineasDemo : public DiaDemoVisor {
protected:
    // The item rows of the viewer's page of the invoice.
    QList<LineaVista> delVisor() {
        const QString archivo = temp.ruta(QStringLiteral("visor.htm"));
        clsConsCptesVtas documentador{gConexion()};
        EXPECT_TRUE(documentador.GenerarDetalleComprobante(archivo, clave(QStringLiteral("FC"), kFactura), true));
        QList<LineaVista> r;
        const QString sinColor = QStringLiteral("<font color=BLACK>");
        for (const QString& l : tramo(leer(archivo), QStringLiteral("<B>INSUMOS</B>"), QStringLiteral("</TABLE>"))) {
            if (!l.startsWith(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableROWDetalle"))) continue;
            const QStringList c = celdas(l);
            EXPECT_EQ(c.size(), 9) << l.toStdString();
            if (c.size() != 9) continue;
            r << LineaVista{QString(c[0]).remove(sinColor).trimmed(), QString(c[1]).remove(sinColor).trimmed(),
                            numero(c[5]), numero(c[3]), numero(c[8])};
        }
        return r;
    }

    // The report's product query narrowed to the invoice.
    QList<LineaVista> delInformeProductos() {
        EscritorInforme archivo;
        MedicionConsultas medicion;
        ContextoInforme ctx(gConexion(), archivo, progreso, seleccion, medicion);
        ctx.FhOperativa = QStringLiteral("12/12/2026");
        QString sql = SeccionesVentas::SqlProductos(ctx);
        // The lines are named "l" beside their voucher's header.
        const QString donde = QStringLiteral(" WHERE l.fecha=");
        EXPECT_EQ(sql.count(donde), 1);
        sql.replace(donde, QStringLiteral(" WHERE l.TC = 'FC' AND l.IdComprobante = '") + kFactura +
                               QStringLiteral("' AND l.fecha="));
        QSqlQuery q(gConexion().BaseDatos());
        EXPECT_TRUE(q.exec(gConexion().AdaptarSQL(sql))) << q.lastError().text().toStdString();
        QList<LineaVista> r;
        while (q.next())
            r << LineaVista{q.value(QStringLiteral("IdArticulo")).toString().trimmed(),
                            q.value(QStringLiteral("DESCRIPCION")).toString().trimmed(),
                            q.value(QStringLiteral("Cantidad")).toDouble(), q.value(QStringLiteral("ValorVenta")).toDouble(),
                            0};
        return r;
    }

    // The daily or monthly rows of the invoice on the report of every box.
    QList<QStringList> delDetalle(const char* titulo) {
        EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QString());
        e.TodasCajas = true;
        e.Opciones.chkDetalleDiario = 1;
        e.Opciones.ChkDetalleMensual = 1;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        QList<QStringList> r;
        QStringList fila;
        for (const QString& l : tramo(leer(e.ArchTemp), QLatin1String(titulo), QStringLiteral(" </table>"))) {
            if (l.startsWith(QStringLiteral(" <TD"))) {
                fila << l.mid(l.indexOf(QLatin1Char('>')) + 1).chopped(5).remove(QLatin1Char('$')).trimmed();
            } else if (l == QLatin1String("</TR>")) {
                if (fila.size() == 11 && fila[10] == QStringLiteral("FC  -") + kFactura) r << fila;
                fila.clear();
            }
        }
        return r;
    }
};

TEST_F(LineasDemo, TheInvoiceHasTheSameLinesInTheViewerAndInTheReport) {
    const QList<LineaVista> visor = delVisor();
    ASSERT_EQ(visor.size(), 2);
    double neto = 0, total = 0;
    for (const LineaVista& l : visor) {
        neto += l.neto;
        total += l.total;
    }
    EXPECT_NEAR(neto, valor(QStringLiteral("SELECT IMPORTE_S_IVA FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '") +
                               kFactura + QLatin1Char('\''))
                          .toDouble(),
                0.005);
    EXPECT_NEAR(total, valor(QStringLiteral("SELECT IMPORTE FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '") +
                                kFactura + QLatin1Char('\''))
                           .toDouble(),
                0.005);

    // The product query: each article, its quantity and value without VAT.
    QList<LineaVista> productos = delInformeProductos();
    ASSERT_EQ(productos.size(), visor.size());
    for (const LineaVista& v : visor) {
        SCOPED_TRACE(v.descripcion.toStdString());
        const auto p = std::find_if(productos.cbegin(), productos.cend(),
                                    [&](const LineaVista& x) { return x.articulo == v.articulo; });
        ASSERT_NE(p, productos.cend());
        EXPECT_EQ(p->descripcion, v.descripcion);
        EXPECT_DOUBLE_EQ(p->cantidad, v.cantidad);
        EXPECT_NEAR(p->neto, v.neto, 0.005);
    }

    // The daily and monthly sections: each article with its value with VAT.
    for (const char* titulo : {"Detalle Diario", "Detalle Mensual"}) {
        SCOPED_TRACE(titulo);
        const QList<QStringList> filas = delDetalle(titulo);
        ASSERT_EQ(filas.size(), visor.size());
        for (const LineaVista& v : visor) {
            SCOPED_TRACE(v.descripcion.toStdString());
            const auto f = std::find_if(filas.cbegin(), filas.cend(),
                                        [&](const QStringList& x) { return x[2] == v.descripcion; });
            ASSERT_NE(f, filas.cend());
            EXPECT_NEAR(numero(f->at(3)), v.total, 0.015) << f->at(3).toStdString();
        }
    }
}

// The demo day's sales on the same side everywhere: the daily and monthly
// sections show every sale positive and every credit note negative, and
// the day's rows add up to what the product section shows with VAT.
TEST_F(LineasDemo, EverySectionShowsTheDaysSalesWithTheSameSign) {
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QString());
    e.TodasCajas = true;
    e.Opciones.chkDetalleDiario = 1;
    e.Opciones.ChkDetalleMensual = 1;
    e.Opciones.ChkDetalleVentas = 1;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QString pagina = leer(e.ArchTemp);

    // The product section's groups, each its value with VAT (the third
    // amount of its "Total Rubro" row), and how many rows it rounds.
    double productos = 0;
    int filasProducto = 0, celdaTotal = -1;
    for (const QString& l : tramo(pagina, QStringLiteral("Detalle De Venta por Productos"), QStringLiteral("</table>"))) {
        if (l.contains(QStringLiteral(">Total Rubro"))) {
            celdaTotal = 0;
        } else if (celdaTotal >= 0 && l.startsWith(QStringLiteral(" <td align=right class=TableRowTotal")) &&
                   ++celdaTotal == 3) {
            const QString celda = l.mid(l.indexOf(QLatin1Char('>')) + 1).chopped(5);
            EXPECT_FALSE(celda.contains(QLatin1Char('-'))) << celda.toStdString();
            productos += numero(QString(celda).remove(QLatin1Char('$')));
            celdaTotal = -1;
        } else if (l.startsWith(QStringLiteral(" <td class=TableRow"))) {
            ++filasProducto;
        }
    }
    ASSERT_GT(productos, 0);

    for (const char* titulo : {"Detalle Diario", "Detalle Mensual"}) {
        SCOPED_TRACE(titulo);
        const QStringList t = tramo(pagina, QLatin1String(titulo), QStringLiteral(" </table>"));
        QStringList fila;
        int ventas = 0, notas = 0;
        double delDia = 0;
        for (const QString& l : t) {
            if (l.startsWith(QStringLiteral(" <TD"))) {
                fila << l.mid(l.indexOf(QLatin1Char('>')) + 1).chopped(5).remove(QLatin1Char('$')).trimmed();
            } else if (l == QLatin1String("</TR>")) {
                if (fila.size() == 11 && fila[10].contains(QLatin1Char('-'))) {
                    const double importe = numero(fila[3]);
                    const QString tc = fila[10].section(QLatin1Char('-'), 0, 0).trimmed();
                    if (tc == QLatin1String("NC") || tc == QLatin1String("NCFP")) {
                        EXPECT_LT(importe, 0) << fila.join(QLatin1Char('|')).toStdString();
                        ++notas;
                    } else {
                        EXPECT_GT(importe, 0) << fila.join(QLatin1Char('|')).toStdString();
                        ++ventas;
                    }
                    if (fila[0] == QLatin1String("12/12/2026")) delDia += importe;
                }
                fila.clear();
            }
        }
        EXPECT_GT(ventas, 10);
        EXPECT_GT(notas, 0);
        // Each product group rounds once: a cent at most per group apart.
        EXPECT_NEAR(delDia, productos, 0.01 * filasProducto) << delDia << " / " << productos;
    }
}

}  // namespace
