// Statements reshaped so that the day's report reads the period only, never
// the database's whole history: each one returns the rows of the text it
// replaced, on the demo day and on a larger generated day with earlier days
// in the database, over the day, the month and a whole year.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

#include "ContextoInforme.h"
#include "EscritorInforme.h"
#include "ConsultasPrueba.h"
#include "SeccionDetalleDiario.h"
#include "SeccionesCtaCte.h"
#include "SeccionesVentas.h"

namespace {

using namespace prueba;

// The texts the report ran before: the balances through VE_CPTES_SALDOS, the
// applications through three EXISTS over MV_APLICACION and the credit notes
// through an OR of the period and an EXISTS.
QString periodo(const ContextoInforme& c, const QString& desde, const QString& hasta, const QString& v) {
    return v + QStringLiteral(".FECHA >= ") + c.Fecha(desde) + QStringLiteral(" AND ") + v + QStringLiteral(".FECHA <= ") +
           c.Fecha(hasta) + QStringLiteral(" AND ") + v + QStringLiteral(".TC IN ('FC','FP','TK','TKFC','NC','NCFP')");
}

QString saldosAntes(const ContextoInforme& c, const QString& desde, const QString& hasta) {
    return QStringLiteral("SELECT s.TC, s.SUCURSAL, s.NUMERO, s.LETRA, s.CUENTA, SUM(s.SALDO) AS SALDO "
                          "FROM VE_CPTES_SALDOS s WHERE EXISTS (SELECT 1 FROM V_MV_CPTE v WHERE ") +
           periodo(c, desde, hasta, QStringLiteral("v")) +
           QStringLiteral(" AND (v.TC = s.TC AND v.SUCURSAL = s.SUCURSAL AND v.NUMERO = s.NUMERO AND v.LETRA = s.LETRA)"
                          ") GROUP BY s.TC, s.SUCURSAL, s.NUMERO, s.LETRA, s.CUENTA");
}

QString aplicacionesAntes(const ContextoInforme& c, const QString& desde, const QString& hasta) {
    const QString p = periodo(c, desde, hasta, QStringLiteral("v"));
    return QStringLiteral("SELECT a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.TCO_ORIGEN, a.SUCURSAL_ORIGEN, a.NUMERO_ORIGEN, "
                          "a.LETRA_ORIGEN, a.IMPORTE FROM MV_APLICACION a WHERE EXISTS (SELECT 1 FROM V_MV_CPTE v WHERE ") +
           p +
           QStringLiteral(" AND ((v.TC = a.TC AND v.SUCURSAL = a.SUCURSAL AND v.NUMERO = a.NUMERO AND v.LETRA = a.LETRA)"
                          " OR (v.TC = a.TCO_ORIGEN AND v.SUCURSAL = a.SUCURSAL_ORIGEN AND v.NUMERO = a.NUMERO_ORIGEN AND "
                          "v.LETRA = a.LETRA_ORIGEN))) OR EXISTS (SELECT 1 FROM MV_APLICACION b INNER JOIN V_MV_CPTE v ON "
                          "(v.TC = b.TC AND v.SUCURSAL = b.SUCURSAL AND v.NUMERO = b.NUMERO AND v.LETRA = b.LETRA) WHERE ") +
           p +
           QStringLiteral(" AND (b.TCO_ORIGEN = a.TCO_ORIGEN AND b.SUCURSAL_ORIGEN = a.SUCURSAL_ORIGEN AND b.NUMERO_ORIGEN = "
                          "a.NUMERO_ORIGEN AND b.LETRA_ORIGEN = a.LETRA_ORIGEN)) OR EXISTS (SELECT 1 FROM V_MV_CPTE v "
                          "WHERE ") +
           p + QStringLiteral(" AND v.TcOrigen = a.TCO_ORIGEN AND v.ComprobanteOrigen = ") +
           c.cn.Concatenar({QStringLiteral("a.SUCURSAL_ORIGEN"), QStringLiteral("a.NUMERO_ORIGEN"),
                            QStringLiteral("a.LETRA_ORIGEN")}) +
           QStringLiteral(") ORDER BY a.ID");
}

QString notasAntes(const ContextoInforme& c, const QString& desde, const QString& hasta, bool sinImporte) {
    return QStringLiteral("SELECT n.TC, n.IDCOMPROBANTE, n.TcOrigen, n.ComprobanteOrigen, n.IMPORTE, n.FECHA FROM "
                          "V_MV_CPTE n WHERE (n.TC = 'NC' OR n.TC = 'NCFP') AND ((") +
           periodo(c, desde, hasta, QStringLiteral("n")) + QStringLiteral(") OR (") +
           (sinImporte ? QString() : QStringLiteral("n.IMPORTE > 0 AND ")) +
           QStringLiteral("EXISTS (SELECT 1 FROM V_MV_CPTE v WHERE ") + periodo(c, desde, hasta, QStringLiteral("v")) +
           QStringLiteral(" AND v.TC = n.TcOrigen AND v.IDCOMPROBANTE = n.ComprobanteOrigen))) ORDER BY n.ID");
}

class ConsultasReformadas : public ConsultasBase {
protected:
    // Every reshaped statement against its former text over each window;
    // answers how many rows the windows gave, so a test sees it compared
    // something.
    int comparar(const QList<std::pair<QString, QString>>& ventanas) {
        ContextoInforme ctx = contexto();
        int total = 0;
        for (const auto& [desde, hasta] : ventanas) {
            const QString donde = (desde + QStringLiteral(" - ") + hasta);
            const QStringList saldos = filas(saldosAntes(ctx, desde, hasta), true);
            EXPECT_EQ(filas(SeccionDetalleDiario::SqlSaldos(ctx, desde, hasta), true), saldos) << donde.toStdString();
            const QStringList aplicaciones = filas(aplicacionesAntes(ctx, desde, hasta), false);
            EXPECT_EQ(filas(SeccionDetalleDiario::SqlAplicaciones(ctx, desde, hasta), false), aplicaciones)
                << donde.toStdString();
            total += saldos.size() + aplicaciones.size();
            // The daily detail's article lines, the box chosen after every
            // box's lines of the period were summed.
            for (const QString& caja : {QStringLiteral(" IDCAJAS = '   1'"), QStringLiteral(" IDCAJAS = '   2'")}) {
                ctx.CondicionCaja = caja;
                QString antes = SeccionDetalleDiario::Sql(ctx, desde, hasta);
                antes.remove(QStringLiteral(" AND EXISTS (SELECT 1 FROM dbo.MV_ASIENTOS b WHERE b.TC = V.TC AND b.SUCURSAL = "
                                            "V.SUCURSAL AND b.NUMERO = V.NUMERO AND b.LETRA = V.LETRA AND b.SECUENCIA = 1 "
                                            "AND ") +
                             caja + QStringLiteral(")"));
                const QStringList lineas = filas(antes, true);
                EXPECT_TRUE(antes != SeccionDetalleDiario::Sql(ctx, desde, hasta));
                EXPECT_EQ(filas(SeccionDetalleDiario::Sql(ctx, desde, hasta), true), lineas) << donde.toStdString();
                total += lineas.size();
                // The same lines from the box's headers the hourly bands
                // listed for the period; another period still asks its own.
                ctx.FhDesde = desde;
                ctx.FhHasta = hasta;
                ctx.opciones.chkDetalleDiario = 1;
                ctx.VentasDeLaCaja.reset();
                SeccionesVentas::LeerLimitesBandas(ctx);
                EXPECT_TRUE(ctx.VentasDeLaCaja.has_value()) << donde.toStdString();
                if (!ctx.VentasDeLaCaja) continue;
                const QString listadas = SeccionDetalleDiario::Sql(ctx, desde, hasta);
                EXPECT_TRUE(listadas.contains(QLatin1String(" AND V.ID IN (")) || ctx.VentasDeLaCaja->isEmpty());
                EXPECT_FALSE(listadas.contains(QLatin1String("EXISTS")));
                // Each listed header is found by its id, and only then its lines.
                const QStringList plan = planDe(listadas);
                EXPECT_EQ(plan.value(1), QStringLiteral("SEARCH V USING INTEGER PRIMARY KEY (rowid=?)"))
                    << plan.join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(filas(listadas, true), lineas) << donde.toStdString();
                EXPECT_TRUE(SeccionDetalleDiario::Sql(ctx, desde, QStringLiteral("31/12/2027")).contains(QLatin1String("EXISTS")));
                ctx.VentasDeLaCaja.reset();
            }
            ctx.CondicionCaja.clear();
            for (bool sinImporte : {false, true}) {
                const QStringList notas = filas(notasAntes(ctx, desde, hasta, sinImporte), false);
                EXPECT_EQ(filas(SeccionDetalleDiario::SqlNotas(ctx, desde, hasta, sinImporte), false), notas)
                    << donde.toStdString();
                total += notas.size();
            }
        }
        return total;
    }
};

TEST_F(ConsultasReformadas, TheDemoDayGivesTheRowsOfTheFormerTexts) {
    ASSERT_TRUE(cargarDiaDemo()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    EXPECT_GT(comparar(ventanas), 0);
}

TEST_F(ConsultasReformadas, ALargerDayWithEarlierDaysGivesTheRowsOfTheFormerTexts) {
    ASSERT_TRUE(cargarDiaConAnterior()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    // The generated previous day and its vouchers' applications are in the
    // database besides the day itself.
    ASSERT_GT(valor(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE FECHA < '2026-12-12'")).toInt(), 0);
    EXPECT_GT(comparar(ventanas), 0);
}

// The balances no longer pass through the view that unions the whole
// ledger and every application before the period filter applies, and the
// credit notes are found from the period's vouchers.
TEST_F(ConsultasReformadas, TheBalancesAndCreditNotesReadNoTableWhole) {
    ASSERT_TRUE(cargarDiaDemo());
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    for (const QString& sql : {SeccionDetalleDiario::SqlSaldos(ctx, QStringLiteral("12/12/2026"), QStringLiteral("12/12/2026")),
                               SeccionDetalleDiario::SqlNotas(ctx, QStringLiteral("01/12/2026"),
                                                              QStringLiteral("31/12/2026"), false)}) {
        const QStringList plan = planDe(sql);
        for (const char* tabla : {"SCAN MV_APLICACION", "SCAN MV_ASIENTOS", "SCAN a", "SCAN b", "SCAN x", "SCAN m", "SCAN ap",
                                  "SCAN v", "SCAN n"})
            EXPECT_FALSE(plan.contains(QLatin1String(tabla))) << plan.join(QLatin1Char('\n')).toStdString();
    }
}

// A voucher type alone names every voucher of that type the database ever
// had: the period's reads reach vouchers, article lines and applications by
// type and date, or by key from the period's vouchers, on a day with earlier
// days in the database.
TEST_F(ConsultasReformadas, ThePeriodsReadsNeverSearchByTypeAlone) {
    ASSERT_TRUE(cargarDiaConAnterior()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    ctx.FhOperativa = ctx.FhDesde = ctx.FhHasta = QStringLiteral("12/12/2026");
    ctx.CondicionCaja = QStringLiteral(" IDCAJAS = '   1'");
    const QRegularExpression soloTipo(QStringLiteral("\\((TC|TCO_ORIGEN)=\\?\\)"));
    for (const auto& [desde, hasta] : ventanas)
        for (const QString& sql :
             {SeccionDetalleDiario::SqlSaldos(ctx, desde, hasta), SeccionDetalleDiario::SqlAplicaciones(ctx, desde, hasta),
              SeccionDetalleDiario::SqlNotas(ctx, desde, hasta, false), SeccionDetalleDiario::SqlNotas(ctx, desde, hasta, true),
              SeccionDetalleDiario::Sql(ctx, desde, hasta), SeccionesVentas::SqlRubros(ctx)}) {
            const QStringList plan = planDe(sql);
            const QString texto = plan.join(QLatin1Char('\n'));
            EXPECT_FALSE(texto.contains(soloTipo)) << texto.toStdString();
            // Applications, article lines and vouchers are never read whole.
            EXPECT_NE(plan.value(0), QStringLiteral("SCAN a")) << texto.toStdString();
            for (const char* tabla : {"SCAN S", "SCAN V", "SCAN v", "SCAN n"})
                EXPECT_FALSE(plan.contains(QLatin1String(tabla))) << texto.toStdString();
        }
}

// Every box's balances and applications read the period's vouchers once
// per statement, whatever the number of branches that look them up, on a
// day with earlier days in the database.
TEST_F(ConsultasReformadas, EveryBoxsLookupsReadThePeriodOnce) {
    ASSERT_TRUE(cargarDiaConAnterior()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    for (const auto& [desde, hasta] : ventanas)
        for (const QString& sql :
             {SeccionDetalleDiario::SqlSaldos(ctx, desde, hasta), SeccionDetalleDiario::SqlAplicaciones(ctx, desde, hasta)}) {
            const QString texto = planDe(sql).join(QLatin1Char('\n'));
            EXPECT_EQ(texto.count(QStringLiteral("IX_V_MV_CPTE_TIPO_FECHA (TC=? AND FECHA>? AND FECHA<?)")), 1)
                << texto.toStdString();
            EXPECT_FALSE(texto.contains(QStringLiteral("SCAN a"))) << texto.toStdString();
        }
}

// The current-account tables' applications: the former text joined the
// candidate vouchers as a plain derived table, which the engine merged and
// led by the applications of a type. Compared for one box and for every
// box, with and without handed-over vouchers, on both days.
class AplicacionesCtaCte : public ConsultasReformadas {
protected:
    int compararCtaCte() {
        ContextoInforme ctx = contexto();
        int total = 0;
        for (const auto& [desde, hasta] : ventanas)
            for (const QString& caja : {QStringLiteral(" AND IDCAJAS = '   1'"), QString()})
                for (bool rendidos : {false, true})
                    for (const char* tabla : {SeccionesCtaCte::kCondicionCobranzas, SeccionesCtaCte::kCondicionVentas}) {
                        ctx.FiltroReporte = QStringLiteral(" WHERE   (FECHA>=") + ctx.Fecha(desde) +
                                            QStringLiteral(" AND FECHA<=") + ctx.Fecha(hasta) + QStringLiteral(") ") + caja +
                                            QStringLiteral(" AND (OrdenDeCompra = '' or OrdenDeCompra is null) ");
                        ctx.IncluirRendidos = rendidos;
                        for (const QString& sql : {SeccionesCtaCte::SqlAplicadasA(ctx, QLatin1String(tabla)),
                                                   SeccionesCtaCte::SqlAplicadasPor(ctx, QLatin1String(tabla))}) {
                            QString antes = sql;
                            antes.replace(QStringLiteral("(SELECT DISTINCT TC, SUCURSAL"), QStringLiteral("(SELECT TC, SUCURSAL"));
                            EXPECT_TRUE(antes != sql);
                            const QStringList esperadas = filas(antes, true);
                            EXPECT_EQ(filas(sql, true), esperadas) << (desde + QLatin1Char(' ') + caja).toStdString();
                            total += esperadas.size();
                        }
                    }
        return total;
    }
};

TEST_F(AplicacionesCtaCte, TheDemoDayGivesTheRowsOfTheFormerTexts) {
    ASSERT_TRUE(cargarDiaDemo()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    EXPECT_GT(compararCtaCte(), 0);
}

TEST_F(AplicacionesCtaCte, ALargerDayWithEarlierDaysGivesTheRowsOfTheFormerTexts) {
    ASSERT_TRUE(cargarDiaConAnterior()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    EXPECT_GT(compararCtaCte(), 0);
}

// The candidates lead: the applications are reached by their whole key.
TEST_F(AplicacionesCtaCte, TheApplicationsAreNeverSearchedByTypeAlone) {
    ASSERT_TRUE(cargarDiaConAnterior()) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    ctx.FiltroReporte = QStringLiteral(" WHERE   (FECHA>=") + ctx.Fecha(QStringLiteral("12/12/2026")) +
                        QStringLiteral(" AND FECHA<=") + ctx.Fecha(QStringLiteral("12/12/2026")) +
                        QStringLiteral(") AND IDCAJAS = '   1' AND (OrdenDeCompra = '' or OrdenDeCompra is null) ");
    for (const char* tabla : {SeccionesCtaCte::kCondicionCobranzas, SeccionesCtaCte::kCondicionVentas})
        for (const QString& sql : {SeccionesCtaCte::SqlAplicadasA(ctx, QLatin1String(tabla)),
                                   SeccionesCtaCte::SqlAplicadasPor(ctx, QLatin1String(tabla))}) {
            const QStringList plan = planDe(sql);
            const QString texto = plan.join(QLatin1Char('\n'));
            EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("\\((TC|TCO_ORIGEN)=\\?\\)"))))
                << texto.toStdString();
            EXPECT_FALSE(plan.contains(QStringLiteral("SCAN ap"))) << texto.toStdString();
        }
}

}  // namespace
