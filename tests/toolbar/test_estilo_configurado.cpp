#include <gtest/gtest.h>

#include "BarraPrueba.h"
#include "ModUtilVurBar.h"
#include "clsEstacion.h"

using namespace ModUtilVurBar;

namespace {

struct CasoEstilo {
    const char* nombre;
    const char* ini;
    const char* seccion;  // StyleSectionName for JUAN on PRUEBA
    int tema;             // ResolveToolbarStyle("", "PRUEBA")
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CasoEstilo& c, std::ostream* os) { *os << c.nombre; }

// User JUAN on computer CAJA01, database PRUEBA.
const CasoEstilo kCasos[] = {
    {"usuario", "[JUANStyles]\nStyles=3\n[JUAN_PRUEBAStyles]\nStyles=1\n", "JUANStyles", 4},
    {"usuario_en_pc", "[PRUEBA_PRUEBAStyles]\nStyles=1\n[CAJA01|JUANStyles]\nStyles=2\n", "CAJA01|JUANStyles", 3},
    {"usuario_y_base", "[CAJA01|JUAN_PRUEBAStyles]\nStyles=0\n[JUAN_PRUEBAStyles]\nStyles=1\n", "JUAN_PRUEBAStyles", 2},
    {"usuario_y_base_en_pc", "[PRUEBA_PRUEBAStyles]\nStyles=4\n[CAJA01|JUAN_PRUEBAStyles]\nStyles=0\n",
     "CAJA01|JUAN_PRUEBAStyles", 1},
    {"base", "[PRUEBA_PRUEBAStyles]\nStyles=4\n", "PRUEBA_PRUEBAStyles", 5},
    {"fuera_de_rango_se_salta", "[JUANStyles]\nStyles=150\n[JUAN_PRUEBAStyles]\nStyles=2\n", "JUAN_PRUEBAStyles", 3},
    {"texto_es_cero", "[JUANStyles]\nStyles=abc\n", "JUANStyles", 1},
    {"siete_da_tema_2", "[JUANStyles]\nStyles=7\n", "JUANStyles", 2},
    {"ultimo_recurso", "[Otra]\nStyles=4\n[TallerStyles]\nStyles=2\n", "TallerStyles", 3},
    {"vacio_se_salta", "[JUANStyles]\nStyles=\n[juan_pruebastyles]\nStyles=4\n", "JUAN_PRUEBAStyles", 5},
    {"desborde_corta_la_busqueda", "[JUANStyles]\nStyles=99999\n[JUAN_PRUEBAStyles]\nStyles=2\n", "", 1},
    {"sin_secciones_usa_el_puesto", "[juanStyles_no]\nx=1\n", "", 1},
};

class EstiloConfigurado : public ::testing::TestWithParam<CasoEstilo> {};

TEST_P(EstiloConfigurado, BuscaLasSeccionesEnOrden) {
    EntornoBarra entorno;
    entorno.ini(QString::fromLatin1(GetParam().ini));
    EXPECT_EQ(StyleSectionName(kArchivoIni, QStringLiteral("JUAN"), QStringLiteral("PRUEBA")),
              QString::fromLatin1(GetParam().seccion));
    EXPECT_EQ(ResolveToolbarStyle(QString(), QStringLiteral("Prueba")), GetParam().tema);
}

INSTANTIATE_TEST_SUITE_P(Casos, EstiloConfigurado, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(EstiloConfigurado, SinArchivoNiPuestoEsEstiloCero) {
    EntornoBarra entorno;
    EXPECT_EQ(ResolveToolbarStyle(QStringLiteral("juan"), QStringLiteral("prueba")), 1);
}

TEST(EstiloConfigurado, ElPuestoYLuegoLaBase) {
    EntornoBarra entorno;
    // The workstation's own section (USER) answers before "UtilVurBar_" D.
    entorno.ini(QStringLiteral("[OTROStyles]\nStyles=\n[UtilVurBar_PRUEBA]\nEstilo=3\n[JUANStyles_]\n"));
    qputenv("USER", "otro");
    EXPECT_EQ(ResolveToolbarStyle(QStringLiteral("nadie"), QStringLiteral("prueba")), 4);
}

TEST(EstiloConfigurado, SinComputadoraSeUsaElNombreDelEquipo) {
    EntornoBarra entorno;
    qunsetenv("COMPUTERNAME");
    EXPECT_EQ(EnvironmentComputerName(), clsEstacion::NombrePC().toUpper());
}

TEST(EstiloConfigurado, NombreDeLaBase) {
    EntornoBarra entorno;
    EXPECT_EQ(EnvironmentDbName(), QStringLiteral("DEFAULT"));
    qputenv("DBNAME", "TERCERA");
    qputenv("ZKR_DBNAME", " SUCURSAL2 ");
    EXPECT_EQ(EnvironmentDbName(), QStringLiteral("SUCURSAL2"));
    EstablecerLineaComando(QStringLiteral("@server=SRV;@DbName= \"PRUEBA\" ;@usuario=JUAN"));
    EXPECT_EQ(EnvironmentDbName(), QStringLiteral("PRUEBA"));
    EXPECT_EQ(CommandLineValue(QStringLiteral("@dbname")), QStringLiteral("PRUEBA"));
    EXPECT_EQ(CommandLineValue(QStringLiteral("@caja")), QString());
    EXPECT_EQ(ValorEnLinea(QStringLiteral("@dbname PRUEBA"), QStringLiteral("@dbname")), QString());
}

TEST(EstiloConfigurado, NombreDelUsuario) {
    EntornoBarra entorno;
    EXPECT_EQ(EnvironmentUserName(), QStringLiteral("juan"));
    qunsetenv("USERNAME");
    qputenv("USER", "cajero");
    EXPECT_EQ(EnvironmentUserName(), QStringLiteral("cajero"));
}

TEST(EstiloConfigurado, TablaDeTemas) {
    const int esperado[] = {1, 2, 3, 4, 5, 2, 2};
    const int estilos[] = {0, 1, 2, 3, 4, 5, -1};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(ThemeFromStyle(estilos[k]), esperado[k]) << estilos[k];
    EXPECT_EQ(NormalizeStyle(0), 2);
    EXPECT_EQ(NormalizeStyle(5), 5);
    EXPECT_EQ(NormalizeStyle(6), 2);
}

TEST(EstiloConfigurado, CarpetasYArchivos) {
    EntornoBarra entorno;
    EXPECT_EQ(AddSlash(QStringLiteral(" /a/b ")), QStringLiteral("/a/b/"));
    EXPECT_EQ(AddSlash(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    EXPECT_EQ(AddSlash(QStringLiteral("C:\\x\\")), QStringLiteral("C:\\x\\"));
    EXPECT_EQ(AddSlash(QStringLiteral("  ")), QString());
    EXPECT_TRUE(FolderExists(entorno.carpeta()));
    EXPECT_FALSE(FolderExists(entorno.carpeta() + QStringLiteral("/no")));
    EXPECT_FALSE(FileExists(entorno.carpeta()));
    entorno.ini(QStringLiteral("[a]\n"));
    EXPECT_TRUE(FileExists(IniFilePath(QStringLiteral("VXCFG00.INI"))));
    EXPECT_EQ(ReadIniValue(kArchivoIni, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")),
              QStringLiteral("d"));
}

}  // namespace
