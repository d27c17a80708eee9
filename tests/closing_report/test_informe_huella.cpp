// The page of the closing report, every section written, stays the same byte
// for byte: the demo day and a larger generated day, one box and every box,
// checked against the fingerprints of pages the report wrote before the
// work to make it faster. A change that is meant to alter the page updates
// the fingerprint here together with a test of what changed.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include "ConsultasPrueba.h"
#include "ModFormato.h"
#include "Reloj.h"

namespace {

using namespace prueba;

enum class Dia { Demo, Generado };

struct CasoHuella {
    const char* nombre;
    Dia dia;
    bool todasCajas;
    bool ocultando;  // the "hide" options and the cancelled-voucher filter ticked too
    qint64 bytes;
    const char* sha256;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CasoHuella& c, std::ostream* os) { *os << c.nombre; }

// The sales detail and the current-account candidates list the vouchers of
// one second, or of no time, in box, date and recording order: the pages of
// every box and of the generated day took that order when it was fixed.
// The totals add their rows as the cells show them, and the transfers'
// Ingreso column is money (test_importes_informe.cpp). Credit notes take off
// in "Total Venta por Comprobante", a credit note's row in the daily and
// monthly detail shows its own refund, and the cash-expense detail leaves out
// the transfers between boxes (test_dia_variado.cpp). On the open day the
// page over every box states the over/short of the boxes that counted and
// names the others (test_caja_sin_cierre.cpp).
const CasoHuella kCasos[] = {
    {"demo, caja 2", Dia::Demo, false, false, 73596,
     "33870d70d7a47a934baed8f1f5da1daf6bdb13d273a2d7e171b9119a351cf725"},
    {"demo, todas las cajas", Dia::Demo, true, false, 164331,
     "1d569c1db40edc36b8fff6e7c06015bea480951618e716cca9cfe15258166e94"},
    {"generado, caja 2", Dia::Generado, false, false, 429801,
     "3b48de40e117eee72cd20065782709bada3de605499b512392ae8c4e2cbe4abb"},
    {"generado, todas las cajas", Dia::Generado, true, false, 1634034,
     "ad55f6f43a178c284f630dd48920880f8b2c0af7cc4d10568240ee5f61c2e68e"},
    {"generado, caja 2, ocultando", Dia::Generado, false, true, 396443,
     "72d10fcebc6142e3259b867b7e272e8292785786b1c70b6d100c18160c053560"},
};

class InformeHuella : public ConsultasBase, public ::testing::WithParamInterface<CasoHuella> {
protected:
    void SetUp() override {
        ConsultasBase::SetUp();
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(21, 30, 5)); });
    }
    void TearDown() override {
        EstablecerFechaServidor(nullptr);
        ConsultasBase::TearDown();
    }

    static EntradaInforme completa(EntradaInforme e, bool ocultando) {
        for (int OpcionesInforme::*o : {&OpcionesInforme::ChkbandaHoraria, &OpcionesInforme::ChkPorRubro,
                                        &OpcionesInforme::ChkDetalleVentas, &OpcionesInforme::ChkDetalle,
                                        &OpcionesInforme::chkDetalleCobranzas, &OpcionesInforme::chkDetalleDiario,
                                        &OpcionesInforme::ChkDetalleMensual, &OpcionesInforme::chkMostrarExcluidos})
            e.Opciones.*o = 1;
        if (ocultando)
            for (int OpcionesInforme::*o :
                 {&OpcionesInforme::chkNoMostrarCancelados, &OpcionesInforme::chkOcultarResumenCobranzaTj,
                  &OpcionesInforme::chkOcultarTotalVentaCpte, &OpcionesInforme::chkOcultarDetalleCBCTACTE,
                  &OpcionesInforme::chkOcultarVentasCtaCte, &OpcionesInforme::chkOcultarTransferencias,
                  &OpcionesInforme::chkOcultarIngresos, &OpcionesInforme::chkOcultarEgresos})
                e.Opciones.*o = 1;
        return e;
    }

    RelojFijo reloj{QDateTime(QDate(2026, 12, 12), QTime(21, 30, 5))};
};

TEST_P(InformeHuella, ThePageIsByteForByteTheOneTheReportAlwaysWrote) {
    const CasoHuella& caso = GetParam();
    ASSERT_TRUE(caso.dia == Dia::Demo ? cargarDiaDemo() : cargarDiaConAnterior(true))
        << base->cn().UltimoError().descripcion.toStdString();
    // Box 2's closing record with its float and counted cash, so the cash
    // detail shows its over/short.
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial, "
                            "TotalEfectivoInformado) VALUES (90, '   2', '2026-12-12 00:00:00', 20000, 150000)"));
    abrirPrincipal();

    EntradaInforme e = completa(entrada(QStringLiteral("12/12/2026"), QStringLiteral("   2    CAJA 2")), caso.ocultando);
    e.TodasCajas = caso.todasCajas;
    ASSERT_EQ(correr(e), ResultadoInforme::Completo);

    QFile f(e.ArchTemp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pagina = f.readAll();
    // A real page with every section, not an empty shell.
    EXPECT_GT(pagina.count("<TR"), 100);
    EXPECT_EQ(pagina.size(), caso.bytes) << caso.nombre;
    EXPECT_EQ(QCryptographicHash::hash(pagina, QCryptographicHash::Sha256).toHex().toStdString(), caso.sha256)
        << caso.nombre;
}

INSTANTIATE_TEST_SUITE_P(Paginas, InformeHuella, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoHuella>& i) { return std::to_string(i.index); });

}  // namespace
