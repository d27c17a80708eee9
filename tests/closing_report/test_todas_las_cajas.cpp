// "Todas las Cajas": the page over every box is each box's figures added.
// Boxes 1 and 2 with floats of 5 000 and 3 000, cash collected, a
// withdrawal, and notes counted on each box's closing (card vouchers too):
// the cash detail starts from the sum of the floats, counts every box's
// notes and states the sum of the boxes' own over/short; the other
// accounts' counts are every box's. Figures against sums taken straight
// from the rows.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "InformePrueba.h"
#include "ParesDiaVariado.h"

namespace {

using namespace prueba;

const QString kFecha = QStringLiteral("13/12/2026");

class TodasLasCajas : public InformeBase {
protected:
    // `contado1` and `contado2`: the cash each box's closing counted.
    void cargar(double contado1, double contado2) {
        const auto e = [this](const QString& s) { ejecutar(s); };
        EjecutarTodas(e, {"INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago) VALUES "
                          "('1110101','EF','EFECTIVO','EF'), ('1110301','VI','TARJETA VISA','TJ'), "
                          "('1130102',NULL,'GOMEZ JUAN',NULL), ('511',NULL,'GASTOS DE CAJA',NULL)",
                          "INSERT INTO V_TA_CAJAS VALUES ('   1', 'CAJA UNO'), ('   2', 'CAJA DOS')",
                          "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MEDIODEPAGOCONTADO', 'DATOS', 'EF')",
                          // The floats of each box's closing; the card vouchers counted at box 2's.
                          "INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial) VALUES "
                          "(1, '   1', '2026-12-13 00:00:00', 5000), (2, '   2', '2026-12-13 00:00:00', 3000)",
                          "INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) VALUES "
                          "(2, '1110301', 200, 1)"});
        const char* hoy = "2026-12-13 00:00:00";
        LineaAsiento(e, "CB  ", 1, 1, "1130102", "H", 500, "   1", hoy);
        LineaAsiento(e, "CB  ", 1, 2, "1110101", "D", 500, "   1", hoy);
        LineaAsiento(e, "CC  ", 1, 1, "1110101", "H", 80, "   1", hoy);
        LineaAsiento(e, "CC  ", 1, 2, "511", "D", 80, "   1", hoy);
        LineaAsiento(e, "CB  ", 2, 1, "1130102", "H", 300, "   2", hoy);
        LineaAsiento(e, "CB  ", 2, 2, "1110101", "D", 300, "   2", hoy);
        LineaAsiento(e, "CB  ", 3, 1, "1130102", "H", 200, "   2", hoy);
        LineaAsiento(e, "CB  ", 3, 2, "1110301", "D", 200, "   2", hoy);
        // Each box's cash count: the record's total and its notes of 1.
        for (const auto& [id, contado] : {std::pair{1, contado1}, std::pair{2, contado2}}) {
            ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = %1 WHERE IdCierre = %2")
                         .arg(contado)
                         .arg(id));
            ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) "
                                    "VALUES (%1, '1110101', 1, %2)")
                         .arg(id)
                         .arg(contado));
        }
        abrirPrincipal();
    }

    double suma(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toDouble() : 0;
    }

    QString pagina(const QString& caja, bool todas, const QString& archivo) {
        EntradaInforme e = entrada(kFecha, caja, archivo);
        e.TodasCajas = todas;
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        return leer(e.ArchTemp);
    }
};

// The cash each box's closing counted: exact counts; box 2 100 short; box 1
// 50 over and box 2 100 short.
struct Conteos {
    double contado1, contado2;
};
class TodasLasCajasConteos : public TodasLasCajas, public ::testing::WithParamInterface<Conteos> {};

TEST_P(TodasLasCajasConteos, ThePageOverEveryBoxAddsEachBoxsFloatCashCountsAndOverShort) {
    cargar(GetParam().contado1, GetParam().contado2);
    if (HasFatalFailure()) return;
    {
        double difDeCajas = 0;
        for (const char* caja : {"   1   CAJA UNO", "   2   CAJA DOS"}) {
            const DetalleEfectivo d = detalleEfectivo(pagina(QLatin1String(caja), false, QStringLiteral("CRM_caja.html")));
            ASSERT_TRUE(d.hayDiferencia) << caja;
            difDeCajas += DifCajaDe(d);
        }
        const QString todas = pagina(QString(), true, QStringLiteral("CRM_todas.html"));
        const DetalleEfectivo d = detalleEfectivo(todas);

        // Independent sums: the floats, the counts, the day's cash lines.
        const double fondos = suma(QStringLiteral("SELECT SUM(CambioInicial) FROM V_MV_CIERRECAJA"));
        const double contado = suma(QStringLiteral("SELECT SUM(TotalEfectivoInformado) FROM V_MV_CIERRECAJA"));
        const double movimiento = suma(QStringLiteral("SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE "
                                                      "END) FROM MV_ASIENTOS WHERE CUENTA = '1110101'"));
        EXPECT_EQ(centavos(fondos), 800000);
        EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Fondo Fijo Inicial"))), centavos(fondos));
        EXPECT_EQ(centavos(d.importes.value(QStringLiteral("Total Billetes Rendidos"))), centavos(contado));
        ASSERT_TRUE(d.hayDiferencia);
        const double esperada = contado - (fondos + movimiento);  // over above 0
        EXPECT_EQ(centavos(DifCajaDe(d)), centavos(esperada)) << d.diferencia.toStdString();
        EXPECT_EQ(centavos(DifCajaDe(d)), centavos(difDeCajas));
        if (esperada == 0) {
            EXPECT_EQ(d.diferencia, QStringLiteral("No hay diferencia"));
        }

        // The consolidated table's cash rows start from each box's float.
        const QStringList total = filaCon(filasConsolidado(todas), QStringLiteral("TOTAL"));
        ASSERT_GE(total.size(), 4);
        EXPECT_EQ(centavos(total[3]), centavos(fondos));

        // The card vouchers counted at box 2's closing.
        const QStringList otro = filaCon(filas(todas, QStringLiteral("Detalle Efectivo otro")), QStringLiteral("TARJETA VISA"));
        ASSERT_EQ(otro.size(), 4);
        EXPECT_EQ(centavos(otro[1]), 20000);
        EXPECT_EQ(centavos(otro[2]), 20000);
        EXPECT_EQ(centavos(otro[3]), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cajas, TodasLasCajasConteos,
                         ::testing::Values(Conteos{5420, 3300}, Conteos{5420, 3200}, Conteos{5470, 3200}));

}  // namespace
