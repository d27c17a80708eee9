// One box's report sections read the box's share of the day: the sales
// statistics' views join the article and its rubro by their keys, and the
// transfers choose the box before they group the credit side. Each reshaped
// read returns the rows of the text (or view) it replaced, on the demo day
// and on a larger generated day with earlier days in the database, for one
// box, a range and every box.
#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include <tuple>

#include "ContextoInforme.h"
#include "EscritorInforme.h"
#include "ConsultasPrueba.h"
#include "InformePrueba.h"
#include "SeccionDetalleVentas.h"
#include "SeccionesMovimientos.h"
#include "SeccionesVentas.h"

namespace {

using namespace prueba;

// The views as they were: the rubro joined to the article inside the
// article view, and the sold lines joined to that view.
const char* kArticulosAntes =
    "CREATE VIEW VT_MA_Articulos_Antes AS "
    "SELECT a.IDARTICULO AS IDARTICULO, a.DESCRIPCION AS DESCRIPCION, a.IDRUBRO AS IDRUBRO, "
    "r.DESCRIPCION AS DescRubro "
    "FROM V_MA_ARTICULOS a LEFT JOIN V_TA_RUBROS r ON r.IDRubro = a.IDRUBRO";
const char* kDetalleAntes =
    "CREATE VIEW VT_DETALLEIVAPROFORMA_Antes AS "
    "SELECT k.Fecha AS Fecha, a.IDRUBRO AS IdRubro, a.DescRubro AS DescRubro, k.IdArticulo AS IdArticulo, "
    "k.Consumo AS CONSUMO, k.ValorVenta AS ValorVenta, 0.0 AS Impuestos, "
    "k.ValorVenta * (1 + IFNULL(k.IvaRI, 0) / 100.0) AS ValorVtaCIVA_Calculado, k.IvaRI AS AlicIva "
    "FROM VT_RankingConsumo k LEFT JOIN VT_MA_Articulos_Antes a ON a.IDARTICULO = k.IdArticulo";

// The products' text as it was: every line joined to its article and rubro,
// then grouped.
QString productosAntes(const ContextoInforme& c) {
    return QStringLiteral("SELECT IdArticulo,Sum(Consumo) as Cantidad,Sum(ValorVenta) as ValorVenta,IdRubro,DescRubro,"
                          "IvaRI as AlicIva, MAX(DescArticulo) AS DESCRIPCION FROM ("
                          " SELECT dbo.VT_RankingConsumo.*, dbo.VT_MA_Articulos_Antes.DescRubro, "
                          "dbo.VT_MA_Articulos_Antes.IDRUBRO, dbo.V_MA_ARTICULOS.DESCRIPCION AS DescArticulo"
                          " FROM dbo.VT_RankingConsumo LEFT OUTER JOIN dbo.VT_MA_Articulos_Antes ON "
                          "dbo.VT_RankingConsumo.IdArticulo = dbo.VT_MA_Articulos_Antes.IDARTICULO"
                          " LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON dbo.VT_RankingConsumo.IdArticulo = "
                          "dbo.V_MA_ARTICULOS.IDARTICULO Where fecha=") +
           c.Fecha(c.FhOperativa) + QStringLiteral(" ) AS A GROUP BY IdRubro,DescRubro,IdArticulo,IvaRI ORDER BY ValorVenta");
}

// The rubro text as it was: every line of the period joined to its article
// and rubro through the detail view, then grouped.
QString rubrosAntes(const ContextoInforme& c) {
    return QStringLiteral("SELECT ISNULL(IdRubro,'') as idRubro,isnull(DescRubro,'') as DescRubro,SUM(CONSUMO) as "
                          "Cantidad,SUM(ValorVenta) as ValorVenta,SUM(Impuestos) as ImpuestosInternos,  "
                          "SUM(ValorVtaCIVA_Calculado) as ValorVentaConIVA, AlicIva FROM  VT_DETALLEIVAPROFORMA  Where "
                          "(Fecha >= ") +
           c.Fecha(c.FhDesde) + QStringLiteral(" and Fecha <=") + c.Fecha(c.FhHasta) +
           QStringLiteral(")  GROUP BY IdRubro,DescRubro,Aliciva Order by idRubro ");
}

// The product groups' text as it was: every line of the period joined to
// its article's rubro, then grouped.
QString gruposAntes(const ContextoInforme& c) {
    return QStringLiteral("SELECT IsNull(IdRubro,'') as IdRubro,isnull(DescRubro,'') as DescRubro,SUM(CONSUMO) as "
                          "Cantidad,SUM(ValorVenta) as ValorVenta,IVARI as AlicIva  FROM ( SELECT dbo.VT_RankingConsumo.*, "
                          "dbo.VT_MA_Articulos.DescRubro, dbo.VT_MA_Articulos.IDRUBRO FROM dbo.VT_RankingConsumo LEFT OUTER "
                          "JOIN dbo.VT_MA_Articulos ON dbo.VT_RankingConsumo.IdArticulo = dbo.VT_MA_Articulos.IDARTICULO "
                          "Where (Fecha >= ") +
           c.Fecha(c.FhDesde) + QStringLiteral(" AND Fecha <=") + c.Fecha(c.FhHasta) +
           QStringLiteral(")) AS a GROUP BY IsNull(IdRubro,''),DescRubro,IVARI ORDER BY ValorVenta");
}

// The transfers' text as it was: every box's credit side grouped, the box
// chosen afterwards.
QString transferenciasAntes(const ContextoInforme& c) {
    QString sql = SeccionesMovimientos::SqlTransferencias(c);
    if (!c.TodasCajas) sql.remove(QStringLiteral(" s.IdCajas = ") + c.Texto(c.Caja) + QStringLiteral(" AND"));
    return sql;
}

// The hourly bands' limits as they were: the sales joined to their first
// ledger line whatever the box condition.
QString limitesAntes(const ContextoInforme& c) {
    return QStringLiteral("SELECT COUNT(*) AS Filas, COUNT(dbo.V_MV_Cpte.FechaHora_Grabacion) AS ConHora, "
                          "MIN(dbo.V_MV_Cpte.FechaHora_Grabacion) AS Primera, MAX(dbo.V_MV_Cpte.FechaHora_Grabacion) AS "
                          "Ultima FROM         dbo.V_MV_Cpte LEFT OUTER JOIN dbo.MV_ASIENTOS ON dbo.V_MV_Cpte.LETRA = "
                          "dbo.MV_ASIENTOS.LETRA AND dbo.V_MV_Cpte.SUCURSAL = dbo.MV_ASIENTOS.SUCURSAL AND "
                          "dbo.V_MV_Cpte.NUMERO = dbo.MV_ASIENTOS.NUMERO AND dbo.V_MV_Cpte.CUENTA = dbo.MV_ASIENTOS.CUENTA "
                          "AND dbo.V_MV_Cpte.TC = dbo.MV_ASIENTOS.TC AND dbo.MV_ASIENTOS.SECUENCIA = 1 WHERE     "
                          "(dbo.V_MV_Cpte.TC = 'TK' OR dbo.V_MV_Cpte.TC = 'FC' OR dbo.V_MV_Cpte.TC = 'FP' OR "
                          "dbo.V_MV_Cpte.TC = 'TKFC') AND (dbo.V_MV_Cpte.FECHA >= ") +
           c.Fecha(c.FhDesde) + QStringLiteral(" AND dbo.V_MV_Cpte.FECHA <= ") + c.Fecha(c.FhHasta) +
           QStringLiteral(" ) ") +
           (c.CondicionCaja.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + c.CondicionCaja);
}

class SeccionesConsultas : public ConsultasBase {
protected:
    // The larger day's first box on the operating date.
    void diaDeLaCaja(ContextoInforme& ctx) {
        ctx.FhOperativa = ctx.FhDesde = ctx.FhHasta = QStringLiteral("12/12/2026");
        ctx.Caja = QStringLiteral("   1");
        ctx.CondicionCaja = QStringLiteral(" IDCAJAS = '   1'");
    }

    // The former views beside the new ones, made before the main connection
    // opens.
    void vistasAnteriores() {
        ejecutar(QString::fromLatin1(kArticulosAntes));
        ejecutar(QString::fromLatin1(kDetalleAntes));
    }

    static QString antes(QString sql) {
        return sql.replace(QStringLiteral("VT_DETALLEIVAPROFORMA"), QStringLiteral("VT_DETALLEIVAPROFORMA_Antes"))
            .replace(QStringLiteral("VT_MA_Articulos"), QStringLiteral("VT_MA_Articulos_Antes"));
    }

    // Every reshaped statement against its former text over each window,
    // for each box, then for every box; answers how many rows it compared.
    int comparar() {
        ContextoInforme ctx = contexto();
        int total = 0, transferencias = 0, conVentas = 0;
        for (const auto& [desde, hasta] : ventanas) {
            const std::string donde = (desde + QStringLiteral(" - ") + hasta).toStdString();
            ctx.FhDesde = desde;
            ctx.FhHasta = hasta;
            ctx.FhOperativa = desde;
            // Products of equal value may come in either order; the values
            // ascend.
            const QStringList productos = filas(SeccionesVentas::SqlProductos(ctx), false);
            QStringList ordenadas = productos;
            std::sort(ordenadas.begin(), ordenadas.end());
            EXPECT_EQ(ordenadas, filas(productosAntes(ctx), true)) << donde;
            for (qsizetype i = 1; i < productos.size(); ++i)
                EXPECT_LE(productos[i - 1].section(QLatin1Char('|'), 2, 2).toDouble(),
                          productos[i].section(QLatin1Char('|'), 2, 2).toDouble());
            total += productos.size();
            // The rubros and the product groups summed per article first come
            // in the order and with the sums of the lines' own, over either
            // view.
            const QList<std::pair<QString, QString>> porArticulo = {
                {SeccionesVentas::SqlRubros(ctx), rubrosAntes(ctx)},
                {SeccionesVentas::SqlGruposProductos(ctx), gruposAntes(ctx)},
            };
            for (const auto& [nuevo, anterior] : porArticulo) {
                const QStringList grupos = filas(nuevo, false);
                EXPECT_NE(nuevo, anterior);
                EXPECT_EQ(grupos, filas(anterior, false)) << donde << " " << nuevo.toStdString();
                EXPECT_EQ(grupos, filas(antes(anterior), false)) << donde << " " << nuevo.toStdString();
                total += grupos.size();
            }
            // Over one day the rubros and the products come from one read,
            // each part the rows, in the order, of its own statement.
            ctx.opciones.ChkDetalleVentas = 1;
            EXPECT_EQ(SeccionesVentas::RubrosYProductosDelDia(ctx), desde == hasta) << donde;
            if (desde == hasta) {
                QStringList deProductos, deRubros;
                for (const QStringList& f : valores(SeccionesVentas::SqlRubrosYProductos(ctx))) {
                    auto columnas = [&f](std::initializer_list<int> i) {
                        QStringList r;
                        for (int k : i) r << f.value(k);
                        return r.join(QLatin1Char('|'));
                    };
                    if (f.value(0) == QLatin1String("P")) {
                        EXPECT_TRUE(deRubros.isEmpty()) << donde;
                        deProductos << columnas({1, 5, 6, 3, 4, 9, 2});
                    } else {
                        deRubros << columnas({3, 4, 5, 6, 7, 8, 9});
                    }
                }
                EXPECT_EQ(deProductos, productos) << donde;
                EXPECT_EQ(deRubros, filas(SeccionesVentas::SqlRubros(ctx), false)) << donde;
                total += deRubros.size();
            }
            ctx.opciones.ChkDetalleVentas = 0;
            for (const QString& sql : {rubrosAntes(ctx), gruposAntes(ctx)}) {
                const QStringList esperadas = filas(antes(sql), false);
                EXPECT_NE(antes(sql), sql);
                EXPECT_EQ(filas(sql, false), esperadas) << donde << " " << sql.toStdString();
                total += esperadas.size();
            }
            for (const QString& caja : {QStringLiteral("   1"), QStringLiteral("   2"), QStringLiteral("   4"), QString()}) {
                ctx.TodasCajas = caja.isEmpty();
                ctx.Caja = caja;
                ctx.CondicionCaja = caja.isEmpty() ? QString() : QStringLiteral(" IDCAJAS = ") + ctx.Texto(caja);
                const QStringList limites = filas(limitesAntes(ctx), false);
                EXPECT_NE(limitesAntes(ctx), SeccionesVentas::SqlLimitesBandas(ctx));
                EXPECT_EQ(filas(SeccionesVentas::SqlLimitesBandas(ctx), false), limites)
                    << donde << " caja '" << caja.toStdString() << "'";
                if (limites.value(0).section(QLatin1Char('|'), 0, 0).toInt() > 0) ++conVentas;
                // The limits the section uses, counted by the engine or, for
                // one box whose daily detail follows, from the box's listed
                // headers: the same four figures either way.
                const QStringList esperados = valores(limitesAntes(ctx)).value(0);
                for (int diario : {0, 1}) {
                    ctx.opciones.chkDetalleDiario = diario;
                    ctx.VentasDeLaCaja.reset();
                    const SeccionesVentas::LimitesBandas l = SeccionesVentas::LeerLimitesBandas(ctx);
                    const auto hora = [](const std::optional<QDateTime>& t) {
                        return t ? t->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
                    };
                    const QString leidos = QString::number(l.filas) + QLatin1Char('|') + QString::number(l.conHora) +
                                           QLatin1Char('|') + hora(l.primera) + QLatin1Char('|') + hora(l.ultima);
                    EXPECT_EQ(leidos.toStdString(), esperados.join(QLatin1Char('|')).toStdString())
                        << donde << " caja '" << caja.toStdString() << "' diario " << diario;
                    EXPECT_EQ(ctx.VentasDeLaCaja.has_value(), diario == 1 && !caja.isEmpty());
                }
                ctx.VentasDeLaCaja.reset();
                const QString sql = SeccionesMovimientos::SqlTransferencias(ctx);
                EXPECT_EQ(transferenciasAntes(ctx) != sql, !ctx.TodasCajas);
                const QStringList esperadas = filas(transferenciasAntes(ctx), true);
                EXPECT_EQ(filas(sql, true), esperadas) << donde << " caja '" << caja.toStdString() << "'";
                transferencias += esperadas.size();
            }
        }
        EXPECT_GT(transferencias, 0);
        EXPECT_GT(conVentas, 0);
        return total + transferencias + conVentas;
    }
};

TEST_F(SeccionesConsultas, TheArticleViewGivesTheRowsOfTheFormerOne) {
    DatosDemo::Opciones o;
    o.transferencia = true;
    ASSERT_TRUE(cargarDemo(o)) << base->cn().UltimoError().descripcion.toStdString();
    // An article without rubro and one whose rubro is missing keep their
    // rows, with no rubro name.
    ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO) VALUES "
                            "('ZZ-SIN', 'SIN RUBRO', NULL), ('ZZ-FALTA', 'RUBRO FALTANTE', 'NOEXISTE')"));
    vistasAnteriores();
    abrirPrincipal();
    const QStringList esperadas = filas(QStringLiteral("SELECT * FROM VT_MA_Articulos_Antes ORDER BY IDARTICULO"), false);
    EXPECT_GT(esperadas.size(), 2);
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM VT_MA_Articulos ORDER BY IDARTICULO"), false), esperadas);
    // The rubro name still compares as the rubro table's column does, case
    // aside.
    const QString mismoNombre = QStringLiteral(" WHERE DescRubro = lower(DescRubro)");
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM VT_MA_Articulos") + mismoNombre, false),
              filas(QStringLiteral("SELECT count(*) FROM VT_MA_Articulos_Antes") + mismoNombre, false));
    EXPECT_NE(filas(QStringLiteral("SELECT count(*) FROM VT_MA_Articulos") + mismoNombre, false),
              QStringList{QStringLiteral("0")});
    const QStringList detalle = filas(QStringLiteral("SELECT * FROM VT_DETALLEIVAPROFORMA_Antes"), true);
    EXPECT_GT(detalle.size(), 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM VT_DETALLEIVAPROFORMA"), true), detalle);
}

TEST_F(SeccionesConsultas, TheDemoDayGivesTheRowsOfTheFormerTexts) {
    DatosDemo::Opciones o;
    o.transferencia = true;
    ASSERT_TRUE(cargarDemo(o)) << base->cn().UltimoError().descripcion.toStdString();
    vistasAnteriores();
    abrirPrincipal();
    EXPECT_GT(comparar(), 0);
}

TEST_F(SeccionesConsultas, ALargerDayWithEarlierDaysGivesTheRowsOfTheFormerTexts) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    vistasAnteriores();
    abrirPrincipal();
    ASSERT_GT(valor(QStringLiteral("SELECT count(*) FROM V_MV_STOCK WHERE FECHA < '2026-12-12'")).toInt(), 0);
    EXPECT_GT(comparar(), 0);
}

// Each read starts from the box's (or the day's) own rows: the day's
// article lines from their index alone, the articles never copied nor read
// whole; the transfers' credit side by the box; the sales detail by the
// box's first lines of the period, their headers from the key's index; the
// sales totals by the box's VAT book.
TEST_F(SeccionesConsultas, OneBoxsReadsStartFromItsShareOfTheDay) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    diaDeLaCaja(ctx);
    const QString primeras = QStringLiteral("IX_MV_ASIENTOS_CAJA_PRIMERA (IdCajas=? AND SECUENCIA=? AND TC=? AND FECHA>? AND "
                                            "FECHA<?)");
    const QList<std::pair<QString, QString>> casos = {
        {SeccionesVentas::SqlRubros(ctx), QStringLiteral("SEARCH s USING COVERING INDEX IX_V_MV_STOCK_FECHA_ARTICULO (FECHA=?)")},
        {SeccionesVentas::SqlProductos(ctx),
         QStringLiteral("SEARCH s USING COVERING INDEX IX_V_MV_STOCK_FECHA_ARTICULO (FECHA=?)")},
        {SeccionesVentas::SqlGruposProductos(ctx),
         QStringLiteral("SEARCH s USING COVERING INDEX IX_V_MV_STOCK_FECHA_ARTICULO (FECHA=?)")},
        {SeccionesMovimientos::SqlTransferencias(ctx),
         QStringLiteral("SEARCH s USING INDEX IX_MV_ASIENTOS_CAJA (IdCajas=? AND FECHA>? AND FECHA<?)")},
        {SeccionDetalleVentas::Sql(ctx), primeras},
        {SeccionDetalleVentas::Sql(ctx), QStringLiteral("USING COVERING INDEX IX_V_MV_CPTE_CLAVE")},
        {SeccionesMovimientos::SqlAcumuladoVentas(ctx),
         QStringLiteral("IX_MV_ASIENTOS_CAJA_LIBROIVA (IdCajas=? AND FECHA>? AND FECHA<?)")},
    };
    for (const auto& [sql, esperado] : casos) {
        const QStringList plan = planDe(sql);
        const QString texto = plan.join(QLatin1Char('\n'));
        EXPECT_TRUE(texto.contains(esperado)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QLatin1String("MATERIALIZE VT_"))) << texto.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN a LEFT-JOIN"))) << texto.toStdString();
    }
}


// Every box's reads: the hourly bands' limits read the period's sales
// headers alone, and the sales detail finds the period's first lines in
// their own index, never by fetching every line of the day.
TEST_F(SeccionesConsultas, EveryBoxsReadsFindThePeriodsFirstLines) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    diaDeLaCaja(ctx);
    ctx.TodasCajas = true;
    ctx.Caja.clear();
    ctx.CondicionCaja.clear();
    const QString limites = planDe(SeccionesVentas::SqlLimitesBandas(ctx)).join(QLatin1Char('\n'));
    EXPECT_TRUE(limites.contains(QLatin1String("COVERING INDEX IX_V_MV_CPTE_TIPO_FECHA (TC=? AND FECHA>? AND FECHA<?)"))) << limites.toStdString();
    EXPECT_FALSE(limites.contains(QLatin1String("MV_ASIENTOS"))) << limites.toStdString();
    const QString detalle = planDe(SeccionDetalleVentas::Sql(ctx)).join(QLatin1Char('\n'));
    EXPECT_TRUE(detalle.contains(QLatin1String("IX_MV_ASIENTOS_PRIMERA (SECUENCIA=? AND TC=? AND FECHA>? AND FECHA<?)")))
        << detalle.toStdString();
}


// The products of the day are summed per article and rate in the index's
// order: no sort of the day's lines before the articles are joined.
TEST_F(SeccionesConsultas, TheDaysProductsAreSummedInTheIndexsOrder) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    diaDeLaCaja(ctx);
    const QStringList plan = planDe(SeccionesVentas::SqlProductos(ctx));
    const QString texto = plan.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QLatin1String("IX_V_MV_STOCK_FECHA_ARTICULO (FECHA=?)"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QLatin1String("TEMP B-TREE FOR GROUP BY"))) << texto.toStdString();
}

// The rubros of the day are summed per article and rate in the index's
// order as the products are: the day's lines are not sorted, only the few
// article sums are grouped by rubro afterwards.
TEST_F(SeccionesConsultas, TheDaysRubrosAreSummedPerArticleInTheIndexsOrder) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    diaDeLaCaja(ctx);
    const QStringList plan = planDe(SeccionesVentas::SqlRubros(ctx));
    const QString texto = plan.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QLatin1String("IX_V_MV_STOCK_FECHA_ARTICULO (FECHA=?)"))) << texto.toStdString();
    const qsizetype articulos = plan.indexOf(QStringLiteral("SCAN k"));
    ASSERT_GT(articulos, 0) << texto.toStdString();
    EXPECT_FALSE(plan.mid(0, articulos).join(QLatin1Char('\n')).contains(QLatin1String("TEMP B-TREE")))
        << texto.toStdString();
}

// The rubros and the products of one day read the day's lines once, in the
// index's order, summed per article before either part groups or sorts.
TEST_F(SeccionesConsultas, TheDaysRubrosAndProductsReadTheLinesOnce) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    diaDeLaCaja(ctx);
    const QString texto = planDe(SeccionesVentas::SqlRubrosYProductos(ctx)).join(QLatin1Char('\n'));
    EXPECT_EQ(texto.count(QLatin1String("V_MV_STOCK")), 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("IX_V_MV_STOCK_FECHA_ARTICULO (FECHA=?)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("MATERIALIZE k"))) << texto.toStdString();
}

// The sold lines are counted in pesos without each line looking up its
// header: the period's foreign-currency headers are read once from their own
// index, and no header is joined to the day's lines.
TEST_F(SeccionesConsultas, TheDaysLinesAskNoHeaderEachForTheirRate) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    diaDeLaCaja(ctx);
    for (const QString& sql : {SeccionesVentas::SqlRubrosYProductos(ctx), SeccionesVentas::SqlRubros(ctx),
                               SeccionesVentas::SqlProductos(ctx), SeccionesVentas::SqlGruposProductos(ctx)}) {
        const QStringList plan = planDe(sql);
        const QString texto = plan.join(QLatin1Char('\n'));
        EXPECT_TRUE(texto.contains(QLatin1String("IX_V_MV_CPTE_FECHA_EXTRANJERA (FECHA=?)"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QLatin1String("IX_V_MV_STOCK_FECHA_ARTICULO (FECHA=?)"))) << texto.toStdString();
        for (const QString& paso : plan)
            EXPECT_FALSE(paso.contains(QLatin1String("LEFT-JOIN")) && paso.contains(QLatin1String("V_MV_Cpte"),
                                                                                    Qt::CaseInsensitive))
                << texto.toStdString();
    }
}

// One box's hourly bands' limits ask each voucher of the period, read from
// the type and date index alone, for its first line with the box; never
// the box's first lines of every date.
TEST_F(SeccionesConsultas, OneBoxsBandLimitsAskThePeriodsVouchers) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    diaDeLaCaja(ctx);
    const QString texto = planDe(SeccionesVentas::SqlLimitesBandas(ctx)).join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.startsWith(
        QLatin1String("SEARCH V_MV_Cpte USING COVERING INDEX IX_V_MV_CPTE_TIPO_FECHA (TC=? AND FECHA>? AND FECHA<?)")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("IX_MV_ASIENTOS_CLAVE_CAJA (TC=? AND SUCURSAL=? AND NUMERO=? AND LETRA=? AND "
                                             "SECUENCIA=? AND IdCajas=?)")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QLatin1String("IX_MV_ASIENTOS_CAJA_PRIMERA"))) << texto.toStdString();
}

// The hourly bands group the period's sales, read from the type and date
// index, each asked for its first line by key: for one box neither the box's
// first lines of every date nor, for every box, every sale of the types; and
// the limits still come from that index alone.
TEST_F(SeccionesConsultas, TheHourlyBandsReadThePeriodsSalesOnly) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    ContextoInforme ctx = contexto();
    diaDeLaCaja(ctx);
    for (const bool todas : {false, true}) {
        SCOPED_TRACE(todas ? "todas las cajas" : "caja 1");
        if (todas) {
            ctx.TodasCajas = true;
            ctx.Caja.clear();
            ctx.CondicionCaja.clear();
        }
        const QStringList plan = planDe(SeccionesVentas::SqlBandas(ctx));
        const QString texto = plan.join(QLatin1Char('\n'));
        EXPECT_TRUE(plan.value(0).startsWith(
            QLatin1String("SEARCH V_MV_Cpte USING INDEX IX_V_MV_CPTE_TIPO_FECHA (TC=? AND FECHA>? AND FECHA<?)")))
            << texto.toStdString();
        EXPECT_TRUE(plan.value(1).startsWith(QLatin1String("SEARCH MV_ASIENTOS USING INDEX IX_MV_ASIENTOS_CLAVE_")))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QLatin1String("SCAN"))) << texto.toStdString();
        const QString limites = planDe(SeccionesVentas::SqlLimitesBandas(ctx)).join(QLatin1Char('\n'));
        EXPECT_TRUE(limites.startsWith(QLatin1String(
            "SEARCH V_MV_Cpte USING COVERING INDEX IX_V_MV_CPTE_TIPO_FECHA (TC=? AND FECHA>? AND FECHA<?)")))
            << limites.toStdString();
    }
}

// The applications of the period's vouchers come from the applications'
// indexes alone, by either side; the other voucher of an application (the
// sale a receipt settles, the receipt that settles a sale) from the ledger
// key's index, with its dates, sequence and header amount; the collections
// detail's receipt and settled headers from their key's index with their
// amounts. For one box and for every box.
TEST_F(SeccionesConsultas, ApplicationsAndReceiptHeadersAreReadFromIndexesAlone) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    const QString otro = QStringLiteral("SEARCH m USING COVERING INDEX IX_MV_ASIENTOS_CLAVE_CUENTA (TC=? AND SUCURSAL=? "
                                        "AND NUMERO=? AND LETRA=?");
    const QString cabecera = QStringLiteral("SEARCH h USING COVERING INDEX IX_V_MV_CPTE_COMPROBANTE_IMPORTES (TC=? AND "
                                            "IDCOMPROBANTE=?)");
    const QString aplicaciones = QStringLiteral("SEARCH ap USING COVERING INDEX IX_MV_APLICACION_CLAVE_ORIGEN (TC=? AND "
                                                "SUCURSAL=? AND NUMERO=? AND LETRA=?)");
    const QString aplicadas = QStringLiteral("SEARCH ap USING COVERING INDEX IX_MV_APLICACION_ORIGEN_CLAVE (TCO_ORIGEN=? AND "
                                             "SUCURSAL_ORIGEN=? AND NUMERO_ORIGEN=? AND LETRA_ORIGEN=?)");
    // Each read by the beginning of its text, the steps its plan must have,
    // and how many times the report runs it.
    const QList<std::tuple<QString, QStringList, int>> casos = {
        {QStringLiteral("SELECT ap.ID, ap.TCO_ORIGEN"), {aplicadas, otro}, 2},
        {QStringLiteral("SELECT ap.ID, ap.TC, ap.SUCURSAL, ap.NUMERO, ap.LETRA, MIN("), {aplicaciones, otro}, 1},
        {QStringLiteral("SELECT ap.ID, ap.TC, ap.SUCURSAL, ap.NUMERO, ap.LETRA, ap.TCO_ORIGEN"), {aplicaciones}, 1},
        {QStringLiteral("SELECT ap.ID, m.SECUENCIA"), {aplicaciones, otro}, 1},
        {QStringLiteral("SELECT m.TC, m.SUCURSAL, m.NUMERO, m.LETRA, m.VENCIMIENTO"), {otro}, 1},
        {QStringLiteral("SELECT h.ID, h.TC, h.IDCOMPROBANTE, h.ImpDescuento1"), {cabecera}, 1},
        {QStringLiteral("SELECT h.ID, h.TC, h.IDCOMPROBANTE, h.Importe, h.COTIZACION FROM"), {aplicaciones, cabecera}, 1},
    };
    for (const bool todas : {false, true}) {
        const char* donde = todas ? "todas las cajas" : "caja 1";
        EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"));
        e.TodasCajas = todas;
        e.Opciones.chkDetalleCobranzas = 1;
        informe.Medicion().registrarTextos = true;
        ASSERT_EQ(correr(e), ResultadoInforme::Completo);
        const QStringList textos = informe.Medicion().textos;
        for (const auto& [comienzo, pasos, veces] : casos) {
            int vistas = 0;
            for (const QString& sql : textos) {
                if (!sql.trimmed().startsWith(comienzo)) continue;
                ++vistas;
                const QString plan = planDe(sql).join(QLatin1Char('\n'));
                for (const QString& paso : pasos)
                    EXPECT_TRUE(plan.contains(paso)) << donde << "\n" << sql.toStdString() << "\n" << plan.toStdString();
            }
            EXPECT_EQ(vistas, veces) << donde << " " << comienzo.toStdString();
        }
    }
}

// A day whose vouchers are all in pesos: the rubro and product statements
// take the sold lines as they stand, asking no voucher for its rate; once a
// voucher of the day is in another currency, they value the lines at it.
TEST_F(SeccionesConsultas, ADayInPesosAloneAsksNoVoucherForItsRate) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"));
    e.Opciones.ChkPorRubro = 1;
    e.Opciones.ChkDetalleVentas = 1;
    auto lecturas = [&] {
        informe.Medicion().registrarTextos = true;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        QStringList r;
        for (const QString& sql : informe.Medicion().textos)
            if (sql.contains(QLatin1String("VT_RankingConsumo"))) r << sql;
        return r;
    };
    const QStringList enPesos = lecturas();
    ASSERT_FALSE(enPesos.isEmpty());
    for (const QString& sql : enPesos) EXPECT_FALSE(sql.contains(QLatin1String("COTIZACION"))) << sql.toStdString();

    ASSERT_TRUE(base->cn().EjecutarSQL(QStringLiteral(
        "UPDATE V_MV_CPTE SET COTIZACION = 1000 WHERE ID = (SELECT MIN(ID) FROM V_MV_CPTE WHERE TC = 'TK' AND "
        "FECHA >= '2026-12-12' AND FECHA < '2026-12-13')")));
    const QStringList enDolares = lecturas();
    ASSERT_FALSE(enDolares.isEmpty());
    for (const QString& sql : enDolares) EXPECT_TRUE(sql.contains(QLatin1String("COTIZACION"))) << sql.toStdString();
}

// With the monthly detail after the daily one, the month asks for the
// payment lines and the applied totals of the vouchers the day did not
// read: each voucher's are read once in the run.
TEST_F(SeccionesConsultas, TheMonthReadsEachVouchersPaymentsOnce) {
    ASSERT_TRUE(cargarDiaConAnterior(true)) << base->cn().UltimoError().descripcion.toStdString();
    abrirPrincipal();
    EntradaInforme e = entrada(QStringLiteral("12/12/2026"), QStringLiteral("1    CAJA 1"));
    e.Opciones.chkDetalleDiario = 1;
    e.Opciones.ChkDetalleMensual = 1;
    informe.Medicion().registrarTextos = true;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);
    const QRegularExpression serie(QStringLiteral(
        "a\\.TC = '([^']*)' AND a\\.SUCURSAL = '([^']*)' AND a\\.LETRA = '([^']*)' AND a\\.NUMERO IN \\(([^)]*)\\)"));
    for (const QString& comienzo : {QStringLiteral("SELECT p.TC, p.SUCURSAL, p.NUMERO, p.LETRA, p.MedioDePago"),
                                    QStringLiteral("SELECT s.TC, s.SUCURSAL, s.NUMERO, s.LETRA, SUM(s.IMPORTE)")}) {
        QMap<QString, int> veces;
        for (const QString& sql : informe.Medicion().textos) {
            if (!sql.trimmed().startsWith(comienzo)) continue;
            for (auto m = serie.globalMatch(sql); m.hasNext();) {
                const QRegularExpressionMatch x = m.next();
                for (const QString& n : x.captured(4).split(QLatin1Char(',')))
                    ++veces[QStringList{x.captured(1), x.captured(2), x.captured(3), n.trimmed()}.join(QLatin1Char('|'))];
            }
        }
        EXPECT_FALSE(veces.isEmpty()) << comienzo.toStdString();
        for (auto it = veces.cbegin(); it != veces.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << comienzo.toStdString() << " " << it.key().toStdString();
    }
}

}  // namespace
