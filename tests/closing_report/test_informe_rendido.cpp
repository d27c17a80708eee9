// The page of a box closed in range mode over the vouchers the cashier
// chose, after the transfer program marked the handed-over vouchers' lines
// with the closing: the daily and monthly detail take each sale's means of
// payment from the payments applied to it whoever holds them now, and the
// card summary, the collections detail and the current account's
// collections list the vouchers the closing was made over, as the
// consolidated balance counts them. Every figure is set against sums taken
// here straight from the rows.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <optional>

#include "CierreAperturaCaja.h"
#include "ContextoInforme.h"
#include "DiaVariado.h"
#include "ImprimeCierre.h"
#include "InformePrueba.h"
#include "ParesDiaVariado.h"
#include "SalidaReporte.h"
#include "clsConexionBD.h"
#include "clsRecordset.h"

namespace {

using namespace prueba;

const QString kFecha = QStringLiteral("13/12/2026");

class InformeRendido : public InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        CargarDiaVariado([this](const QString& sql) { ejecutar(sql); });
        abrirPrincipal();
        // The candidate list loaded by the report as the console loads it.
        informe.CargarSeleccion = [this](ContextoInforme& ctx, const QString& fhDesde, const QString& caja) {
            seleccion.CargaComprobantesASeleccionar(
                ctx.cn, {ctx.FhRangoDesde, ctx.FhRangoHasta, fhDesde, caja, ctx.TodasCajas, ctx.IncluirRendidos, {}},
                [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
        };
    }

    EntradaInforme rango(const QString& archivo) {
        EntradaInforme e = entrada(kFecha, QStringLiteral("   1   CAJA UNO"), archivo);
        e.CierreCajaRango = true;
        MostrarTodasLasSecciones(e);
        return e;
    }

    double suma(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toDouble() : 0;
    }

    // "Seleccionar comprobantes" with `fuera` unticked, "Aceptar", the
    // closing over that choice and the transfer program's marks on every
    // line of the vouchers handed over. The closing's id.
    int cerrarYTransferir(const QString& fuera) {
        EXPECT_EQ(correr(rango(QStringLiteral("CRM_antes.html"))), ResultadoInforme::Completo);
        bool hallado = false;
        for (SeleccionComprobantes::Candidato& c : seleccion.Candidatos)
            if (c.Clave() == fuera) {
                c.marcado = false;
                hallado = true;
            }
        EXPECT_TRUE(hallado) << fuera.toStdString();
        seleccion.AceptarMarcas();
        QString caja = QStringLiteral("1");
        qint32 id = 0;
        EXPECT_TRUE(CierreAperturaCaja::CerrarCaja(caja, kFecha, id, seleccion.Elegidos()));
        EXPECT_EQ(id, DiaVariado::kIdCierre);
        for (const QString& clave : seleccion.Elegidos().Claves())
            ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '%1' WHERE IdCajas = '   1' AND "
                                    "rtrim(TC) || '-' || SUCURSAL || NUMERO || LETRA = '%2'")
                         .arg(id)
                         .arg(clave));
        return id;
    }

    double pagado(const char* medio) {
        return PagadoDiaVariado([this](const QString& sql) { return suma(sql); }, medio);
    }

    // The card lines of the day's receipts of box 1 the closing chose.
    double tarjetasElegidas(const QStringList& elegidas) {
        return suma(QStringLiteral("SELECT COALESCE(SUM(a.IMPORTE), 0) FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = "
                                   "a.CUENTA WHERE m.MedioDePago = 'TJ' AND a.[DEBE-HABER] = 'D' AND a.IdCajas = '   1' "
                                   "AND TRIM(a.TC) IN ('CB','CBCT','CBFP') AND a.FECHA = '2026-12-13 00:00:00' AND "
                                   "rtrim(a.TC) || '-' || a.SUCURSAL || a.NUMERO || a.LETRA IN ('") +
                    elegidas.join(QStringLiteral("','")) + QStringLiteral("')"));
    }

    // The day's receipts of box 1 (their keys), of the given types.
    QStringList recibos(const QString& tipos) {
        QStringList r;
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT DISTINCT rtrim(TC) || '-' || SUCURSAL || NUMERO || LETRA FROM MV_ASIENTOS "
                                          "WHERE IdCajas = '   1' AND FECHA = '2026-12-13 00:00:00' AND TRIM(TC) IN (") +
                           tipos + QStringLiteral(")")));
        while (q.next()) r << q.value(0).toString();
        r.sort();
        return r;
    }
};

// Each case unticks one receipt: a cash receipt on yesterday's invoice (the
// card receipt of the ticket paid twice is handed over) or that card receipt
// (its hand-over leaves the card out of the box).
class InformeRendidoCaso : public InformeRendido, public ::testing::WithParamInterface<const char*> {};

TEST_P(InformeRendidoCaso, AfterAHandOverEachSectionReadsThePaymentsAndTheVouchersTheClosingWasMadeOver) {
    const QString fuera = QLatin1String(GetParam());
    const int id = cerrarYTransferir(fuera);
    if (HasFatalFailure()) return;
    QStringList elegidas = seleccion.Elegidos().Claves();
    elegidas.removeDuplicates();
    elegidas.sort();
    ASSERT_FALSE(elegidas.contains(fuera));
    // The transfer program marked the chosen receipts, and only those.
    EXPECT_EQ(int(suma(QStringLiteral("SELECT COUNT(DISTINCT TC || NUMERO) FROM MV_ASIENTOS WHERE OrdenDeCompra = '%1'")
                           .arg(id))),
              elegidas.size());

    ASSERT_EQ(correr(rango(QStringLiteral("CRM_rendido.html"))), ResultadoInforme::Completo);
    const QString pagina = leer(temp.ruta(QStringLiteral("CRM_rendido.html")));
    ASSERT_TRUE(estado.Cerrada);
    SCOPED_TRACE(qPrintable(QStringLiteral("page: ") + temp.ruta(QStringLiteral("CRM_rendido.html"))));

    // The daily and the monthly detail: each sale's means are its payments.
    const double efectivo = pagado("EF"), tarjeta = pagado("TJ");
    EXPECT_EQ(centavos(tarjeta), 429466);
    for (const char* titulo : {"Detalle Diario", "Detalle Mensual"}) {
        SCOPED_TRACE(titulo);
        const QList<QStringList> detalle = filas(pagina, QLatin1String(titulo));
        const QStringList total = filaCon(detalle, QStringLiteral("TOTAL"));
        ASSERT_GE(total.size(), 8);
        EXPECT_EQ(centavos(total[4]), centavos(efectivo));
        EXPECT_EQ(centavos(total[5]), centavos(tarjeta));
        const QStringList dosRecibos = filaCon(detalle, QStringLiteral("TK -000100000002B"));
        ASSERT_GE(dosRecibos.size(), 10);
        EXPECT_EQ(centavos(dosRecibos[4]), 400000);
        EXPECT_EQ(centavos(dosRecibos[5]), 429466);
        EXPECT_EQ(dosRecibos[9], QStringLiteral("Varios"));
    }

    // The card summary states the consolidated balance's card collections,
    // those of the chosen receipts.
    const qint64 tarjetas = centavos(tarjetasElegidas(elegidas));
    const QStringList visa = filaCon(filasConsolidado(pagina), QStringLiteral("TARJETA VISA"));
    EXPECT_EQ(visa.isEmpty() ? 0 : centavos(visa.value(4)), tarjetas);
    const QStringList resumen = filaCon(filas(pagina, QStringLiteral("Resumen de cobranzas con Tarjetas"), 2),
                                        QStringLiteral("1110301 TARJETA VISA"));
    EXPECT_EQ(resumen.isEmpty() ? 0 : centavos(resumen.value(1)), tarjetas) << resumen.join('|').toStdString();

    // The collections detail lists the chosen receipts, every one of them.
    const QList<QStringList> cobranzas = filas(pagina, QStringLiteral(">Detalle de Cobranzas<"));
    QStringList listados;
    for (const QString& r : recibos(QStringLiteral("'CB','CBCT','CBFP'")))
        for (const QStringList& f : cobranzas)
            if (f.value(1) + QLatin1Char('-') + f.value(2) == r) {
                listados << r;
                break;
            }
    QStringList esperados;
    for (const QString& e : elegidas)
        if (e.startsWith(QLatin1String("CB"))) esperados << e;
    EXPECT_EQ(listados, esperados);

    // The current account's collections: the receipts on yesterday's invoice
    // the closing chose, none left out of the choice.
    QStringList ctaCte;
    for (const QStringList& f : filas(pagina, QStringLiteral("Cobranzas en Cuenta Corriente"), 2))
        if (f.size() == 8) ctaCte << f[1] + QLatin1Char('-') + f[2];
    EXPECT_FALSE(ctaCte.contains(fuera)) << ctaCte.join(',').toStdString();
    for (const char* r : {"CB-000100000005X", "CB-000100000006X"})
        if (elegidas.contains(QLatin1String(r))) {
            EXPECT_TRUE(ctaCte.contains(QLatin1String(r))) << r;
        }
}

INSTANTIATE_TEST_SUITE_P(UnReciboFuera, InformeRendidoCaso,
                         ::testing::Values("CB-000100000006X", "CBCT-000100000003X"));

// Stands in for the ticket's preview: nothing is shown.
struct SinPantalla : ISalidaReporte {
    bool Mostrar(QTextDocument&, const QPageLayout&, const QString&, QString*) override { return true; }
    bool Imprimir(QTextDocument&, const QPageLayout&, const QString&, const QString&, QString*) override { return true; }
};

// The first amount of a section's TOTAL row (within `tablas` tables of its
// title), in cents; nothing when it has none.
std::optional<qint64> totalDe(const QString& pagina, const QString& titulo, int tablas) {
    const QStringList f = filaCon(filas(pagina, titulo, tablas), QStringLiteral("TOTAL"));
    for (const QString& c : f)
        if (c.contains(QRegularExpression(QStringLiteral("[0-9]")))) return centavos(c);
    return std::nullopt;
}

// Normal mode: box 1 closed and its transfer marking every line of its day,
// as the transfer program marks a box it takes whole. The box's own closing's
// lines stay on its page and on the page over every box: "Total Venta por
// Comprobante" is the record's sales and its ticket's, "Detalle de
// Comprobantes" and "SALDO DETALLADO DE CAJA" list what they listed before
// the hand-over.
TEST_F(InformeRendido, ABoxsOwnHandOverLeavesItsSalesOnItsPageAndOnEveryBoxs) {
    SinPantalla pantalla;
    EstablecerSalidaReporte(&pantalla);
    struct Fin {
        ~Fin() { EstablecerSalidaReporte(nullptr); }
    } fin;
    informe.CargarSeleccion = nullptr;
    const auto pagina = [&](bool todas, const QString& archivo) {
        EntradaInforme e = entrada(kFecha, todas ? QString() : QStringLiteral("   1   CAJA UNO"), archivo);
        e.TodasCajas = todas;
        MostrarTodasLasSecciones(e);
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        return leer(temp.ruta(archivo));
    };
    const QString antes = pagina(false, QStringLiteral("CRM_antes.html"));

    QString caja = QStringLiteral("1");
    qint32 id = 0;
    ASSERT_TRUE(CierreAperturaCaja::CerrarCaja(caja, kFecha, id, ComprobantesElegidos::Todos()));
    ASSERT_EQ(id, DiaVariado::kIdCierre);
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '%1' WHERE IdCajas = '   1' AND FECHA = '%2'")
                 .arg(id)
                 .arg(QLatin1String(DiaVariado::kFecha)));
    CierreAperturaCaja::ImprimeCierre(false, QStringLiteral("1"), kFecha, true, id);
    const double z = suma(QStringLiteral("SELECT SUM(CAST(REPLACE(COLUMNA3, ',', '.') AS REAL)) FROM AUX_MV_CPTE WHERE "
                                         "TIPO = 'VT'"));
    const double registro =
        suma(QStringLiteral("SELECT TotalVenta + TotalProforma FROM V_MV_CIERRECAJA WHERE IdCierre = %1").arg(id));
    ASSERT_NE(centavos(registro), 0);
    EXPECT_EQ(centavos(z), centavos(registro));

    const QString despues = pagina(false, QStringLiteral("CRM_despues.html"));
    SCOPED_TRACE(qPrintable(QStringLiteral("page: ") + temp.ruta(QStringLiteral("CRM_despues.html"))));
    EXPECT_EQ(totalDe(despues, QStringLiteral("Total Venta por Comprobante"), 2), centavos(registro));
    EXPECT_EQ(totalDe(antes, QStringLiteral("Total Venta por Comprobante"), 2), centavos(registro));

    // Every sale and receipt of the box's day, as before the hand-over.
    const QString detalle = QStringLiteral("TableTitulo>Detalle de Comprobantes<");
    const QList<QStringList> comprobantes = filas(despues, detalle);
    EXPECT_EQ(comprobantes, filas(antes, detalle));
    int ventas = 0;
    for (const QStringList& f : comprobantes)
        if (QStringList{"TK", "FC", "NC"}.contains(f.value(1).trimmed())) ++ventas;
    EXPECT_EQ(ventas, int(suma(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE IdCajas = '   1' AND SECUENCIA = 1 "
                                              "AND FECHA = '%1' AND TRIM(TC) IN ('TK', 'FC', 'NC')")
                                   .arg(QLatin1String(DiaVariado::kFecha)))));
    EXPECT_GT(ventas, 0);
    const QList<QStringList> saldo = filas(despues, QStringLiteral("SALDO DETALLADO DE CAJA"), 2);
    EXPECT_EQ(saldo, filas(antes, QStringLiteral("SALDO DETALLADO DE CAJA"), 2));
    EXPECT_GT(saldo.size(), 1);

    // The page over every box: box 1's sales, box 2 sold nothing.
    const QString todas = pagina(true, QStringLiteral("CRM_todas.html"));
    EXPECT_EQ(totalDe(todas, QStringLiteral("Total Venta por Comprobante"), 2), centavos(registro));
    EXPECT_EQ(filas(todas, detalle), comprobantes);
}

}  // namespace
