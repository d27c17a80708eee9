#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <tuple>

#include "BaseTemporal.h"
#include "CierreAperturaCaja.h"
#include "CuadreEfectivo.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ImprimeCierre.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "SalidaReporte.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

// One over/short on every kind of day: the report's cash detail, the X
// ticket, the closing record and the Z ticket state the same figure, while
// the record's other cash columns keep what the suite's other programs read
// in them. All on the demo database as the program ships it: the demo day
// with its transfer from box 1 to box 3, and box 1's earlier closing whose
// receipts were handed over to the central cash.

namespace {

namespace CAC = CierreAperturaCaja;

// Stands in for the ticket's preview: nothing is shown.
struct SinPantalla : ISalidaReporte {
    bool Mostrar(QTextDocument&, const QPageLayout&, const QString&, QString*) override { return true; }
    bool Imprimir(QTextDocument&, const QPageLayout&, const QString&, const QString&, QString*) override { return true; }
};

class CuadreDias : public prueba::InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        base = std::make_unique<BaseTemporal>(true);
        abrirPrincipal();
        EstablecerSalidaReporte(&pantalla);
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        InformeBase::TearDown();
    }

    void incluirRendidos(bool si) {
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CIERRECAJA_CAJERO1_INCLUIRRENDIDOS'"));
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                "('CIERRECAJA_CAJERO1_INCLUIRRENDIDOS', 'DATOS', '%1')")
                     .arg(si ? 1 : 0));
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
    }

    // The report's over/short of the box, as the closing record signs it
    // (over positive, short negative); nullopt when the page shows none.
    std::optional<double> cuadreInforme(const QString& caja, const QString& fecha) {
        const EntradaInforme e = entrada(fecha, caja + QStringLiteral("    CAJA ") + caja);
        EXPECT_EQ(correr(e), ResultadoInforme::Completo);
        const prueba::DetalleEfectivo d = prueba::detalleEfectivo(leer(e.ArchTemp));
        if (!d.hayDiferencia) return std::nullopt;
        return d.diferencia.contains(QStringLiteral("SOBRANTE")) ? d.importeDiferencia : -d.importeDiferencia;
    }

    // The ticket's "RESUMEN FINAL" row of that label, as a number.
    double ticket(const char* etiqueta) {
        const QString t = valor(QStringLiteral("SELECT COLUMNA6 FROM AUX_MV_CPTE WHERE TIPO = 'XO' AND COLUMNA2 = '%1'")
                                    .arg(QLatin1String(etiqueta)))
                              .toString();
        return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }

    double registro(const QString& caja, const QString& fecha, const char* columna) {
        clsConexionBD& cn = gConexion();
        clsRecordset rs;
        EXPECT_TRUE(cn.AbrirRecordset(CAC::SqlRegistro(caja, fecha), rs));
        return rs.Eof() ? 0 : clsFunciones::TextoAMoneda(clsFunciones::NoNulo(rs.Campo(QString::fromLatin1(columna))));
    }

    // The closing's own statements for the cash movement, the expenses and
    // the other cash incomes, as the suite writes them.
    struct Suite {
        double efectivo, gastos, otrosIngresos;
    };
    Suite suite(const QString& caja, const QString& fecha) {
        clsConexionBD& cn = gConexion();
        const QString f = cn.LiteralFecha(fecha);
        const QString c = QStringLiteral("'") + clsFunciones::CompletarCodigo(caja, 4) + QStringLiteral("'");
        const QString efectivo = QStringLiteral("'1110101'");
        auto suma = [&](const QString& sql) {
            clsRecordset rs;
            EXPECT_TRUE(cn.AbrirRecordset(sql, rs)) << sql.toStdString();
            return rs.Eof() ? 0.0 : clsFunciones::TextoAMoneda(clsFunciones::NoNulo(rs.Campo(QStringLiteral("saldo"))));
        };
        Suite s;
        s.otrosIngresos = suma(QStringLiteral("SELECT sum(importe) as saldo FROM MV_ASIENTOS WHERE CUENTA = ") + efectivo +
                               QStringLiteral(" AND [DEBE-HABER] = 'D' and fecha = ") + f +
                               QStringLiteral(" and not tc in('CB  ','CBCT','CBFP','TK ','TKFC','FC  ') and IdCajas = ") + c);
        s.gastos = suma(QStringLiteral("Select sum(Importe * case when [debe-haber] = 'D' then 1 else -1 end) as saldo "
                                       "from mv_asientos where (fecha = ") +
                        f + QStringLiteral(") and cuenta = '511' and IdCajas = ") + c);
        s.efectivo = suma(QStringLiteral("SELECT  sum(Importe * case when [debe-haber] = 'D' then 1 else -1 end) as saldo "
                                         "FROM dbo.MV_ASIENTOS  WHERE MV_ASIENTOS.CUENTA = ") +
                          efectivo +
                          QStringLiteral(" AND (dbo.MV_ASIENTOS.IMPORTE > 0)  AND (CPTE_ORIGEN IS NULL OR "
                                         "SUBSTRING(CPTE_ORIGEN,1,7) <> 'TRANSF:')  AND (fecha = ") +
                          f + QStringLiteral(") and IdCajas = ") + c);
        return s;
    }

    SinPantalla pantalla;
};

TEST_F(CuadreDias, EveryDayStatesOneOverShortAndTheSuitesColumns) {
    // A day of box 2 with nothing but a cash withdrawal.
    for (const auto& [secuencia, cuenta, lado] : {std::tuple{1, "1110101", "H"}, std::tuple{2, "511", "D"}})
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, TIPO_REG) VALUES ('CC  ', '0002', "
                                "'00009001', 'X', %1, '%2', '%3', 3000, 3000, '   1', 1, '   2', '2026-12-14 00:00:00', "
                                "'CJ')")
                     .arg(secuencia)
                     .arg(QLatin1String(cuenta), QLatin1String(lado)));

    struct Dia {
        const char* nombre;
        const char* caja;
        const char* fecha;
        bool incluirRendidos;
        bool reabrir;     // a closed day, re-opened first (its hand-over marks stay)
        double fondo;     // float and counted notes set before the report (< 0: kept)
        double contado;
        std::optional<double> esperado;  // the over/short worked out by hand
    };
    const Dia dias[] = {
        {"demo day", "2", "12/12/2026", false, false, 5000, 40000, std::nullopt},
        {"handed over to the central cash", "1", "10/12/2026", false, true, -1, -1, 0.0},
        {"handed over, handed-over vouchers shown", "1", "10/12/2026", true, true, -1, -1, 0.0},
        {"transfer to another box", "1", "12/12/2026", false, false, 5000, 58120, std::nullopt},
        {"transfer from another box", "3", "12/12/2026", false, false, 2000, 30000, std::nullopt},
        {"only expenses", "2", "14/12/2026", false, false, 5000, 1800, -200.0},
    };
    for (const Dia& d : dias) {
        SCOPED_TRACE(d.nombre);
        const QString caja = QString::fromLatin1(d.caja);
        const QString fecha = QString::fromLatin1(d.fecha);
        Estado().gCaja = caja;
        incluirRendidos(d.incluirRendidos);
        if (d.reabrir) {
            ASSERT_TRUE(CAC::ReabrirCaja(caja, fecha));
        }
        qint32 id = 0;
        CAC::VerificaApertura(caja, fecha, id);
        ASSERT_GT(id, 0);
        if (d.fondo >= 0) {
            ASSERT_TRUE(CAC::GrabaCambioInicial(caja, fecha, d.fondo));
            ASSERT_TRUE(CAC::GrabaEfectivoInformado(caja, fecha, d.contado));
        }

        const std::optional<double> abierto = cuadreInforme(caja, fecha);
        ASSERT_TRUE(abierto.has_value());
        if (d.esperado) {
            EXPECT_NEAR(*abierto, *d.esperado, 0.005);
        }

        CAC::ImprimeCierre(false, caja, fecha, true);
        EXPECT_NEAR(ticket("SALDO FINAL"), *abierto, 0.005);

        QString cajaCierre = caja;
        ASSERT_TRUE(CAC::CerrarCaja(cajaCierre, fecha, id));
        EXPECT_NEAR(registro(caja, fecha, "DifCaja"), *abierto, 0.005);
        const Suite s = suite(caja, fecha);
        EXPECT_NEAR(registro(caja, fecha, "TotalEfectivo"), s.efectivo, 0.005);
        EXPECT_NEAR(registro(caja, fecha, "TotalGastos"), s.gastos, 0.005);
        EXPECT_NEAR(registro(caja, fecha, "TotalOtrosIngresos"), s.otrosIngresos, 0.005);

        // The Z ticket prints the closed record's columns; the report of the
        // closed box agrees.
        CAC::ImprimeCierre(true, caja, fecha, true);
        EXPECT_NEAR(ticket("SALDO FINAL"), *abierto, 0.005);
        EXPECT_NEAR(ticket("EFECTIVO COBRADO"), s.efectivo, 0.005);
        EXPECT_NEAR(ticket("EGRESOS"), s.gastos, 0.005);
        EXPECT_NEAR(ticket("OTROS INGRESOS"), s.otrosIngresos, 0.005);
        EXPECT_NEAR(ticket("EFECTIVO INFORMADO"), registro(caja, fecha, "TotalEfectivoInformado"), 0.005);
        const std::optional<double> cerrado = cuadreInforme(caja, fecha);
        ASSERT_TRUE(cerrado.has_value());
        EXPECT_NEAR(*cerrado, *abierto, 0.005);
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
}

// A transfer out moves the box's over/short by its amount, once.
TEST_F(CuadreDias, ATransferOutCountsOnce) {
    const QString fecha = QStringLiteral("12/12/2026");
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), fecha, id);
    ASSERT_TRUE(CAC::GrabaEfectivoInformado(QStringLiteral("1"), fecha, 58120));
    CuadreEfectivo::Cuadre con, sin;
    ASSERT_TRUE(CuadreEfectivo::CalcularDia(QStringLiteral("1"), fecha, con));
    ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TC = 'TR'"));
    ASSERT_TRUE(CuadreEfectivo::CalcularDia(QStringLiteral("1"), fecha, sin));
    EXPECT_NEAR(con.transferencias, 15000, 0.005);
    EXPECT_NEAR(con.egresos, sin.egresos, 0.005);
    EXPECT_NEAR(con.DifCaja() - sin.DifCaja(), 15000, 0.005);
}

// The earlier closing as the demo ships it: its report and its stored record
// state the same figures, whichever hand-over option is set.
TEST_F(CuadreDias, TheShippedEarlierClosingAgreesWithItsReport) {
    const QString fecha = QStringLiteral("10/12/2026");
    Estado().gCaja = QStringLiteral("1");
    ASSERT_EQ(CAC::EstadoCaja(QStringLiteral("1"), fecha), QLatin1String(CAC::kCerrado));
    const double difCaja = registro(QStringLiteral("1"), fecha, "DifCaja");
    for (bool incluir : {false, true}) {
        SCOPED_TRACE(incluir ? "handed-over vouchers shown" : "handed-over vouchers left out");
        incluirRendidos(incluir);
        const std::optional<double> d = cuadreInforme(QStringLiteral("1"), fecha);
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(*d, difCaja, 0.005);
        // What a closing of that day computes now is what the demo stored.
        CAC::TotalesCierre t;
        QString caja = QStringLiteral("1");
        ASSERT_TRUE(CAC::CalculaTotalesCierre(caja, fecha, t));
        for (const auto& [columna, total] :
             {std::pair{"DifCaja", t.DifCaja}, std::pair{"TotalEfectivo", t.TotalEfectivo},
              std::pair{"TotalGastos", t.TotalGastos}, std::pair{"TotalOtrosIngresos", t.TotalOtrosIngresos},
              std::pair{"TotalCob", t.TotalCob}, std::pair{"TotalOtros", t.TotalOtros},
              std::pair{"TotalEfectivoInformado", t.TotalEfectivoInformado}}) {
            SCOPED_TRACE(columna);
            EXPECT_NEAR(registro(QStringLiteral("1"), fecha, columna), total, 0.005);
        }
    }
    EXPECT_NEAR(difCaja, 0, 0.005);
    // Its X ticket, read from the closed record.
    CAC::ImprimeCierre(false, QStringLiteral("1"), fecha, true);
    EXPECT_NEAR(ticket("SALDO FINAL"), difCaja, 0.005);
    EXPECT_NEAR(ticket("EFECTIVO COBRADO"), 12000, 0.005);
}

}  // namespace
