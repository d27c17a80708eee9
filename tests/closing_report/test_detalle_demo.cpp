// The daily and monthly detail on the demo shop's day: every payment form
// the sections know shows, and each article line is listed once.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include "DatosDemoDetalle.h"
#include "ContextoInforme.h"
#include "EscritorInforme.h"
#include "InformePrueba.h"
#include "SeccionDetalleDiario.h"

namespace {

using namespace prueba;

class MesDemo : public InformeBase {
protected:

    // The article lines of the sales and credit notes dated in the window,
    // not cancelled, of the box whose first ledger line they carry (every
    // box when empty), counted straight from the tables.
    int lineasEsperadas(const char* desde, const char* hasta, const QString& caja) {
        QString sql = QStringLiteral(
                          "SELECT count(*) FROM V_MV_STOCK s JOIN V_MV_CPTE v ON v.TC = s.TC AND v.IDCOMPROBANTE = "
                          "s.IDCOMPROBANTE WHERE s.Anulado = 0 AND v.TC IN ('FC','FP','TK','TKFC','NC','NCFP') AND "
                          "v.FECHA >= '%1 00:00:00' AND v.FECHA <= '%2 00:00:00'")
                          .arg(QLatin1String(desde), QLatin1String(hasta));
        if (!caja.isEmpty())
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM MV_ASIENTOS a WHERE a.TC = v.TC AND a.SUCURSAL = "
                                  "v.SUCURSAL AND a.NUMERO = v.NUMERO AND a.LETRA = v.LETRA AND a.SECUENCIA = 1 AND "
                                  "a.IdCajas = '%1')")
                       .arg(caja);
        return valor(sql).toInt();
    }
};

class DetalleDemo : public MesDemo {
protected:
    void SetUp() override {
        MesDemo::SetUp();
        ASSERT_TRUE(cargarDiaDemo()) << base->cn().UltimoError().descripcion.toStdString();
        abrirPrincipal();
    }
};

// The data rows of a detail table: its "<TR>" blocks after the caption row,
// each as its cells' texts.
QList<QStringList> filasDetalle(const QStringList& tabla) {
    QList<QStringList> r;
    QStringList actual;
    bool dentro = false;
    for (const QString& l : tabla.mid(tabla.indexOf(QStringLiteral("<TR>")) + 1)) {
        if (l == QLatin1String("<TR>")) {
            dentro = true;
            actual.clear();
        } else if (l == QLatin1String("</TR>") && dentro) {
            r << actual;
            dentro = false;
        } else if (dentro) {
            const int a = int(l.indexOf(QLatin1Char('>')));
            actual << l.mid(a + 1).chopped(5).trimmed();
        }
    }
    return r;
}

TEST_F(DetalleDemo, EachPaymentFormShowsAndEachArticleLineIsListedOnce) {
    struct Caso {
        const char* titulo;
        QString caja;
        const char* desde;
        const char* hasta;
    };
    // The monthly window holds the previous day's current-account sales too.
    const Caso casos[] = {
        {"Detalle Diario", QStringLiteral("   2"), "2026-12-12", "2026-12-12"},
        {"Detalle Diario", QString(), "2026-12-12", "2026-12-12"},
        {"Detalle Mensual", QStringLiteral("   2"), "2026-12-01", "2026-12-31"},
        {"Detalle Mensual", QString(), "2026-12-01", "2026-12-31"},
    };
    for (const Caso& c : casos) {
        const std::string nombre = std::string(c.titulo) + " caja '" + c.caja.toStdString() + "'";
        EntradaInforme e =
            entrada(QStringLiteral("12/12/2026"), c.caja.isEmpty() ? QString() : QStringLiteral("2    CAJA 2"));
        e.TodasCajas = c.caja.isEmpty();
        e.Opciones.chkDetalleDiario = 1;
        e.Opciones.ChkDetalleMensual = 1;
        ASSERT_EQ(correr(e), ResultadoInforme::Completo) << nombre;
        const QStringList t = tramo(leer(e.ArchTemp), QLatin1String(c.titulo), QStringLiteral(" </table>"));
        const QList<QStringList> filas = filasDetalle(t);
        ASSERT_FALSE(filas.isEmpty()) << nombre;

        QSet<QString> formas, lineas;
        for (const QStringList& f : filas) {
            ASSERT_EQ(f.size(), 11) << nombre << " " << f.join(QLatin1Char('|')).toStdString();
            formas << f[9];
            // Voucher and article: the demo sells an article once per voucher.
            lineas << f[10] + QLatin1Char('|') + f[2];
        }
        EXPECT_EQ(formas, (QSet<QString>{QStringLiteral("Efectivo"), QStringLiteral("Tarjeta"), QStringLiteral("D&#233;bito"),
                                          QStringLiteral("Varios"), QStringLiteral("Cta Cte")}))
            << nombre;
        EXPECT_EQ(int(filas.size()), lineasEsperadas(c.desde, c.hasta, c.caja)) << nombre;
        EXPECT_EQ(int(lineas.size()), int(filas.size())) << nombre;
    }
}

// The demo day of 30/11/2026 copied onto the other 29 days of November: the
// monthly detail lists every copy's article lines once, every payment form
// still shows (each copy's receipts settle its own sales), and it takes no
// more queries than on the day alone.
TEST_F(MesDemo, AMonthOfCopiedDaysNeedsNoMoreQueries) {
    DatosDemo::Opciones o;
    o.fecha = QDate(2026, 11, 30);
    ASSERT_TRUE(cargarDemo(o)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    EntradaInforme e = entrada(QStringLiteral("30/11/2026"), QString());
    e.TodasCajas = true;
    e.Opciones.ChkDetalleMensual = 1;
    auto correrMensual = [&](int& consultas) {
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        consultas = informe.Medicion().consultas;
        return filasDetalle(tramo(leer(e.ArchTemp), QStringLiteral("Detalle Mensual"), QStringLiteral(" </table>")));
    };
    int consultasDia = 0, consultasMes = 0;
    const int filasDia = int(correrMensual(consultasDia).size());
    const int lineasDia = lineasEsperadas("2026-11-30", "2026-11-30", QString());
    ASSERT_GT(lineasDia, 0);
    EXPECT_EQ(filasDia, lineasEsperadas("2026-11-01", "2026-11-30", QString()));

    gConexion().Cerrar();
    ASSERT_TRUE(DatosDemoDetalle::CopiarMes(base->cn(), o.fecha)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    const QList<QStringList> filas = correrMensual(consultasMes);
    EXPECT_EQ(int(filas.size()), filasDia + 29 * lineasDia);
    EXPECT_EQ(consultasMes, consultasDia);
    QSet<QString> formas, lineas;
    for (const QStringList& f : filas) {
        formas << f.value(9);
        lineas << f.value(10) + QLatin1Char('|') + f.value(2);
    }
    EXPECT_EQ(int(lineas.size()), int(filas.size()));
    EXPECT_EQ(formas, (QSet<QString>{QStringLiteral("Efectivo"), QStringLiteral("Tarjeta"), QStringLiteral("D&#233;bito"),
                                      QStringLiteral("Varios"), QStringLiteral("Cta Cte")}));
    // Each copy's ticket paid in cash is settled by its own copied receipt.
    const QString cobros = QStringLiteral("SELECT count(*) FROM MV_APLICACION a JOIN V_MV_CPTE v ON v.TC = a.TCO_ORIGEN "
                                          "AND v.SUCURSAL = a.SUCURSAL_ORIGEN AND v.NUMERO = a.NUMERO_ORIGEN AND v.LETRA = "
                                          "a.LETRA_ORIGEN WHERE a.TC = 'CBCT' AND v.FECHA = '2026-11-%1 00:00:00' AND "
                                          "a.NUMERO LIKE '%2'");
    const int delDia = valor(cobros.arg(QStringLiteral("30"), QStringLiteral("000%"))).toInt();
    EXPECT_GT(delDia, 0);
    EXPECT_EQ(valor(cobros.arg(QStringLiteral("07"), QStringLiteral("007%"))).toInt(), delDia);
}

// The article lines lead the main query and find their voucher's first
// ledger line by its key: with the ledger leading, every ledger line of the
// database was matched against every article line (a busy month took
// minutes).
TEST_F(DetalleDemo, TheArticleLinesFindTheirLedgerLineByKey) {
    EscritorInforme archivo;
    MedicionConsultas medicion;
    ContextoInforme ctx(gConexion(), archivo, progreso, seleccion, medicion);
    for (const QString& caja : {QStringLiteral(" IDCAJAS = '   2'"), QString()}) {
        ctx.CondicionCaja = caja;
        QSqlQuery q(gConexion().BaseDatos());
        ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") +
                           gConexion().AdaptarSQL(SeccionDetalleDiario::Sql(ctx, QStringLiteral("01/12/2026"),
                                                                           QStringLiteral("31/12/2026")))));
        QStringList plan;
        while (q.next()) plan << q.value(3).toString();
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN MV_ASIENTOS"))) << plan.join(QLatin1Char('\n')).toStdString();
        // One keyed read of the ledger, from its rows or from an index alone.
        EXPECT_TRUE(plan.filter(QRegularExpression(QStringLiteral("^SEARCH MV_ASIENTOS USING (COVERING )?INDEX "))).size() == 1)
            << plan.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
