// The routing of voucher links: one table of cases, each a navigation
// address and what it must open (or nothing).
#include <gtest/gtest.h>

#include "Dialogos.h"
#include "VisoresComprobante.h"

namespace {

using namespace VisoresComprobante;
using EnlacesInforme::ClaveComprobante;

struct Caso {
    const char* direccion;
    std::optional<Apertura> esperado;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.direccion; }

ClaveComprobante clave(const char* tc, const char* suc, const char* num, const char* letra) {
    ClaveComprobante c;
    c.tc = QString::fromLatin1(tc);
    c.sucursal = QString::fromLatin1(suc);
    c.numero = QString::fromLatin1(num);
    c.letra = QString::fromLatin1(letra);
    return c;
}
Apertura abre(TipoVisor v, ClaveComprobante c, bool venta, bool modal) { return Apertura{v, c, venta, modal}; }

const Caso kCasos[] = {
    // The closing report's links open the detail window modally, a purchase by its type.
    {"file:///tmp/_TCorigen_FC_CpteOrigen_000100000012A",
     abre(TipoVisor::DetalleComprobante, clave("FC", "0001", "00000012", "A"), true, true)},
    {"file:///tmp/_TCorigen_fcc_CpteOrigen_000100000457A",
     abre(TipoVisor::DetalleComprobante, clave("fcc", "0001", "00000457", "A"), false, true)},
    // The voucher page's links, by the table.
    {"file:///tmp/_TC_FC_SUCURSAL_0001_NUMERO_00000012_LETRA_B",
     abre(TipoVisor::VentaCompra, clave("FC", "0001", "00000012", "B"), true, true)},
    {"file:///tmp/_TC_NCCP_SUCURSAL_0002_NUMERO_00000003_LETRA_A",
     abre(TipoVisor::VentaCompra, clave("NCCP", "0002", "00000003", "A"), false, false)},
    {"file:///tmp/_TC_PG_SUCURSAL_0001_NUMERO_00000007_LETRA_X",
     abre(TipoVisor::ReciboPago, clave("PG", "0001", "00000007", "X"), true, false)},
    {"file:///tmp/_TC_CB_SUCURSAL_0001_NUMERO_00000007_LETRA_X",
     abre(TipoVisor::ReciboPago, clave("CB", "0001", "00000007", "X"), true, false)},
    {"file:///tmp/_TC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_R",
     abre(TipoVisor::Stock, clave("IR", "0001", "00000001", "R"), true, false)},
    {"file:///tmp/_TC_NCPE_SUCURSAL_0001_NUMERO_00000001_LETRA_X",
     abre(TipoVisor::Asiento, clave("NCPE", "0001", "00000001", "X"), true, false)},
    {"file:///tmp/_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000012_LETRA_B",
     abre(TipoVisor::Asiento, clave("FC", "0001", "00000012", "B"), true, false)},
    // Markers in lower case route alike; the fields keep their case.
    {"file:///tmp/_tc_np_sucursal_0001_numero_00000001_letra_x",
     abre(TipoVisor::VentaCompra, clave("np", "0001", "00000001", "x"), true, true)},
    // Both markers: read as a voucher link, whose letter then carries the
    // rest of the address and is refused.
    {"file:///tmp/_TC_OC_SUCURSAL_0001_NUMERO_00000001_LETRA_A_VER_ASIENTOTC_",
     std::nullopt},
    // A type in no row, a key carrying SQL text, a letter with more text,
    // a short number, a type padded with blanks: nothing opens.
    {"file:///tmp/_TC_ZZ_SUCURSAL_0001_NUMERO_00000001_LETRA_A", std::nullopt},
    {"file:///tmp/_TC_FC_SUCURSAL_0001_NUMERO_00000001_LETRA_A'; DROP TABLE V_MV_CPTE; --", std::nullopt},
    {"file:///tmp/_TC_FC'--_SUCURSAL_0001_NUMERO_00000001_LETRA_A", std::nullopt},
    {"file:///tmp/_TC_FC_SUCURSAL_0001_NUMERO_1_LETRA_A", std::nullopt},
    {"file:///tmp/_TC_FC%20%20_SUCURSAL_0001_NUMERO_00000001_LETRA_A", std::nullopt},
    {"file:///tmp/_TCorigen_FC_CpteOrigen_0001000000'1A", std::nullopt},
    // The page's own file and a blank page are no links.
    {"file:///tmp/FrmConsCpteVtasDetalle.htm", std::nullopt},
    {"about:blank", std::nullopt},
};

class Rutas : public ::testing::TestWithParam<Caso> {};

TEST_P(Rutas, EachAddressOpensWhatTheTableSays) {
    const Caso& c = GetParam();
    AbridorRegistro registro;
    EstablecerAbridor(&registro);
    const bool abrio = AbrirEnlace(QString::fromUtf8(c.direccion));
    EstablecerAbridor(nullptr);
    ASSERT_EQ(abrio, c.esperado.has_value()) << c.direccion;
    if (!c.esperado) {
        EXPECT_TRUE(registro.aperturas.isEmpty());
        return;
    }
    ASSERT_EQ(registro.aperturas.size(), 1);
    const Apertura& a = registro.aperturas[0];
    EXPECT_EQ(int(a.visor), int(c.esperado->visor)) << c.direccion;
    EXPECT_EQ(a.clave.tc, c.esperado->clave.tc);
    EXPECT_EQ(a.clave.IdComprobante(), c.esperado->clave.IdComprobante());
    EXPECT_EQ(a.esVenta, c.esperado->esVenta) << c.direccion;
    EXPECT_EQ(a.modal, c.esperado->modal) << c.direccion;
}

INSTANTIATE_TEST_SUITE_P(Tabla, Rutas, ::testing::ValuesIn(kCasos));

// Every type of the table is in one row only, so a type has one route.
TEST(TablaRutas, EachTypeHasOneRow) {
    QStringList vistos;
    for (const Ruta& r : TablaRutas())
        for (const QString& t : r.tipos) {
            EXPECT_FALSE(vistos.contains(t, Qt::CaseInsensitive)) << t.toStdString();
            vistos << t;
        }
    EXPECT_EQ(vistos.size(), 26);
}

// With no viewer of the kind, the program's opener says so and opens nothing.
TEST(AbridorPrograma, AKindWithoutViewerSaysItIsNotAvailableYet) {
    GuionDialogos dialogos;
    ASSERT_FALSE(HayVisor(TipoVisor::Stock));
    EXPECT_TRUE(AbrirEnlace(QStringLiteral("_TC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_R")));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, QString::fromUtf8(kNoDisponible));
}

// A registered viewer gets Mostrar with the key, then the show the route asks.
TEST(AbridorPrograma, ARegisteredViewerIsFilledThenShown) {
    struct Visor : IVisorComprobante {
        QStringList pasos;
        void Mostrar(const ClaveComprobante& c, bool esVenta) override {
            pasos << QStringLiteral("Mostrar %1 %2").arg(c.tc + c.IdComprobante()).arg(esVenta);
        }
        void MostrarVentana(bool modal) override { pasos << QStringLiteral("ventana %1").arg(modal); }
    } visor;
    RegistrarVisor(TipoVisor::ReciboPago, [&] { return &visor; });
    EXPECT_TRUE(AbrirEnlace(QStringLiteral("_TC_PG_SUCURSAL_0001_NUMERO_00000007_LETRA_X")));
    RegistrarVisor(TipoVisor::ReciboPago, nullptr);
    EXPECT_EQ(visor.pasos, (QStringList{QStringLiteral("Mostrar PG000100000007X 1"), QStringLiteral("ventana 0")}));
}

}  // namespace
