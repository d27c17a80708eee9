#include <gtest/gtest.h>

#include "BaseEstado.h"
#include "Dialogos.h"
#include "ModUnidadNegocio.h"

using prueba::EstadoConBase;

namespace {

// A company with its own settings, one unit with a CUIT and its own keys
// (code "   1", keys ..._UN_1), one with a CUIT and no keys of its own, and
// one without a CUIT.
class UnidadNegocio : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [clave, valor] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"NOMBRE", "Almacen Central SRL"},
                 {"CUIT", "30-11111111-1"},
                 {"CONDIVAEMPRESA", "Responsable Inscripto"},
                 {"INICIOACTIVIDADES", " 01/03/2001 "},
                 {"NROINGRESOSBRUTOS", " 901-111111-1 "},
                 {"CALLE", "Av. Rivadavia"},
                 {"NUMERO", "1234"},
                 {"PISO", "2"},
                 {"DEPARTAMENTO", "B"},
                 {"INICIO_ACTIVIDADES_UN_1", " 15/06/2015 "},
                 {"INGRESOS_BRUTOS_UN_1", "902-222222-2"},
                 {"CONDICIONIVA_UN_1", "Monotributo"},
                 {"DOMICILIO_UN_1", " San Martin 50 "},
             })
            e.sql(QString("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                      .arg(clave, valor));
        e.sql("INSERT INTO V_TA_UNIDADNEGOCIO (codigo, razon_social, Cuit, PDV) VALUES "
              "('   1', 'Sucursal Norte SA', '30-22222222-2', ' 0003 '), "
              "('   2', 'Sucursal Sur SA', '30-33333333-3', '0004'), "
              "('   3', 'Kiosco', NULL, '0005')");
    }
    EstadoConBase e;
    GuionDialogos guion;
};

const QString kDomicilioEmpresa = "Av. Rivadavia 1234  2 B";

// The company's values, with the point of sale a case expects.
DatosUnidadNegocio empresa(const QString& puntoVenta) {
    return {"Almacen Central SRL",   "30-11111111-1", "01/03/2001", "901-111111-1",
            "Responsable Inscripto", puntoVenta,      kDomicilioEmpresa};
}

TEST_F(UnidadNegocio, UnitValuesWithCompanyFallbacks) {
    struct Caso {
        const char* unidad;
        const char* puntoVentaAntes;
        DatosUnidadNegocio esperado;
    };
    const DatosUnidadNegocio norte = {"Sucursal Norte SA", "30-22222222-2", "15/06/2015", "902-222222-2",
                                      "Monotributo",       "0003",          "San Martin 50"};
    DatosUnidadNegocio sur = empresa("0004");
    sur.razonSocial = "Sucursal Sur SA";
    sur.cuit = "30-33333333-3";
    const Caso casos[] = {
        // Its own CUIT: its name, CUIT, keys (trimmed) and point of sale;
        // the view is searched with "   1", the keys with "1".
        {"1", "", norte},
        {"   1", "", norte},
        // Its own CUIT but no keys: each missing key takes the company's value.
        {"2", "", sur},
        // No CUIT: everything the company's, but the unit's point of sale.
        {"3", "X", empresa("0005")},
        // No unit, or one that does not exist: the company's values, the
        // point of sale left as the caller passed it.
        {"", "0009", empresa("0009")},
        {"77", "", empresa("")},
    };
    for (const Caso& c : casos) {
        DatosUnidadNegocio d;
        d.puntoVenta = c.puntoVentaAntes;
        ErrorInfo error;
        ASSERT_TRUE(ObtieneDatosUnidadNegocio(c.unidad, d, &error)) << c.unidad;
        const DatosUnidadNegocio& x = c.esperado;
        EXPECT_EQ(d.razonSocial, x.razonSocial) << c.unidad;
        EXPECT_EQ(d.cuit, x.cuit) << c.unidad;
        EXPECT_EQ(d.inicioActividades, x.inicioActividades) << c.unidad;
        EXPECT_EQ(d.ingresosBrutos, x.ingresosBrutos) << c.unidad;
        EXPECT_EQ(d.condicionIva, x.condicionIva) << c.unidad;
        EXPECT_EQ(d.puntoVenta, x.puntoVenta) << c.unidad;
        EXPECT_EQ(d.domicilio, x.domicilio) << c.unidad;
    }
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST_F(UnidadNegocio, ValuesTheCallerSetAreKeptWhereNothingReplacesThem) {
    DatosUnidadNegocio d;
    d.razonSocial = "Nombre del llamador";
    ASSERT_TRUE(ObtieneDatosUnidadNegocio("", d));
    EXPECT_EQ(d.razonSocial, "Nombre del llamador");
    EXPECT_EQ(d.cuit, "30-11111111-1");
}

TEST_F(UnidadNegocio, CompanyWithoutSettingsGetsTheStoresBlanks) {
    e.sql("DELETE FROM TA_CONFIGURACION");
    DatosUnidadNegocio d;
    ASSERT_TRUE(ObtieneDatosUnidadNegocio("", d));
    // A key without a row reads as one blank; dates and numbers are trimmed,
    // the address is joined as read.
    EXPECT_EQ(d.razonSocial, " ");
    EXPECT_EQ(d.inicioActividades, "");
    EXPECT_EQ(d.domicilio, "        ");  // " " + " " + " " + "  " + " " + " " + " "
}

TEST_F(UnidadNegocio, AFailedLookUpGoesToTheCaller) {
    e.sql("DROP TABLE V_TA_UNIDADNEGOCIO");
    DatosUnidadNegocio d;
    ErrorInfo error;
    EXPECT_FALSE(ObtieneDatosUnidadNegocio("1", d, &error));
    EXPECT_TRUE(error.hayError());
    EXPECT_TRUE(d.razonSocial.isEmpty());
    EXPECT_TRUE(guion->mensajes.isEmpty());  // nothing shown here: the caller handles it
}

// Settings that cannot be read are not empty ones: the caller is told, and
// no company value is put in their place (nor a box shown here).
TEST_F(UnidadNegocio, SettingsThatCannotBeReadGoToTheCaller) {
    e.sql("ALTER TABLE TA_CONFIGURACION RENAME TO CONFIGURACION_OTRA");
    for (const char* unidad : {"", "1", "3"}) {
        SCOPED_TRACE(unidad);
        DatosUnidadNegocio d;
        d.razonSocial = "Nombre del llamador";
        ErrorInfo error;
        EXPECT_FALSE(ObtieneDatosUnidadNegocio(unidad, d, &error));
        EXPECT_TRUE(error.descripcion.contains("TA_CONFIGURACION", Qt::CaseInsensitive)) << error.descripcion.toStdString();
        EXPECT_EQ(d.razonSocial, "Nombre del llamador");
        EXPECT_TRUE(d.cuit.isEmpty());
        EXPECT_TRUE(d.puntoVenta.isEmpty());
        EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join('\n').toStdString();
    }
}

}  // namespace
