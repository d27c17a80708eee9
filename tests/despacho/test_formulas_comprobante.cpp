/*
 * Pins the formula strings a voucher print hands to its report, compared whole and in order, so a
 * changed space or quote fails. Each test stages settings, a business unit and a voucher with SQL,
 * makes a job with trabajo and has ArmaFormulasComprobante fill its listaFormulas. The footer and
 * the per-copy formulas are then asked of that same job, after its list has been built.
 */
#include "../printing/ReportePrueba.h"
#include "FormulasComprobante.h"

using prueba::EntornoReporte;

namespace {

// Put together from the settings empresa stages. The phone is stored as " 351-1 " and has to come
// out trimmed. Unit and company lists share this line, since the address is the company's in both.
const QString kDireccion = "Direccion = 'Mitre 100 (5000) Cordoba - Cordoba Tel:351-1'";

// A company with settings of its own and a business unit with its own CUIT.
void empresa(EntornoReporte& e) {
    // A key ending in _UN_2 belongs to the business unit with code 2; the others are the company's
    // own.
    const QList<std::pair<const char*, const char*>> claves = {
        {"NOMBRE", "Kiosco Central"},   {"cuit", "30-1"},          {"CONDIVAEMPRESA", "1"},
        {"CALLE", "Mitre"},             {"NUMERO", "100"},         {"CPOSTAL", "5000"},
        {"LOCALIDAD", "Cordoba"},       {"PROVINCIA", "Cordoba"},  {"TELEFONO", " 351-1 "},
        {"INGRESOS_BRUTOS_UN_2", "123"}, {"INICIO_ACTIVIDADES_UN_2", "01/01/2020"}};
    for (const auto& [clave, valor] : claves)
        e.estado.sql(QString("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1','DATOS','%2')").arg(clave, valor));
    e.estado.sql("INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES ('1', 'Responsable Inscripto')");
    // The code is stored padded to four characters, while the settings keys carry the bare 2. Name
    // and CUIT differ from the company's, so a list shows which of the two it was built from.
    e.estado.sql("INSERT INTO V_TA_UNIDADNEGOCIO (codigo, razon_social, Cuit, PDV) VALUES ('   2', 'La Sucursal SA', '30-2', '3')");
    e.estado.sql("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, UNEGOCIO) "
                 "VALUES ('FC', '0001', '00000010', 'A', '000100000010A', '   2')");
}

// Without a formulario the voucher type serves as the report key. The one caller formula, Propia,
// shows where the caller's own entries land in the list.
TrabajoComprobante trabajo(const QString& tc, const QString& formulario = {}, bool stock = false) {
    TrabajoComprobante t;
    t.tc = tc;
    t.idComprobante = "000100000010A";
    t.formulario = formulario.isEmpty() ? tc : formulario;
    t.formulas = {"Propia = 'x'"};
    t.esStock = stock;
    return t;
}

TEST(FormulasComprobante, TheListByVoucherKind) {
    const QStringList unidad = {"NombreEmpresa = 'La Sucursal SA'", kDireccion, "Localidad= 'Cordoba'", "CodigoPostal= '5000'",
                                "Telefono= 'Telefono:351-1'"};
    const QStringList empresaGeneral = {"NombreEmpresa = 'Kiosco Central'", kDireccion, "Localidad= 'Cordoba'",
                                        "CodigoPostal= '5000'", "Telefono= 'Telefono:351-1'"};
    // The IVA text is the description of CONDIVAEMPRESA's code 1 in TA_CONDIVA; the CUIT is the
    // unit's 30-2, not the company's 30-1.
    const QStringList fiscal = {"Condicion IVA= 'IVA:Responsable Inscripto'", "CUIT= 'CUIT:30-2'"};
    struct Caso {
        const char* nombre;
        TrabajoComprobante t;
        QStringList lista;
    };
    // Each list ends with an empty entry, even the stock voucher's, which drops the caller's
    // formula too.
    const QList<Caso> casos = {
        {"invoice of a business unit", trabajo("FC"), unidad + fiscal + QStringList{"Propia = 'x'", ""}},
        {"third-party settlement: no IVA or CUIT, company-wide", trabajo("T3"),
         empresaGeneral + QStringList{"Propia = 'x'", ""}},
        {"purchase delivery key: no IVA or CUIT", trabajo("FC", "RMC"), unidad + QStringList{"Propia = 'x'", ""}},
        {"IR: only the caller's", trabajo("IR"), {"Propia = 'x'", ""}},
        {"stock voucher: nothing", trabajo("FC", {}, true), {""}},
    };
    // Taken by value, because the call writes the list into the job.
    for (Caso c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoReporte e;
        empresa(e);
        ASSERT_TRUE(ArmaFormulasComprobante(c.t));
        EXPECT_EQ(c.t.listaFormulas, c.lista);
    }
}

TEST(FormulasComprobante, PaymentFooter) {
    struct Caso {
        const char* leyenda;
        QString pie;
    };
    const QList<Caso> casos = {
        {nullptr, "PieDePagina = '      '"},
        // Nothing paid: the legend goes without its arrow.
        {"Gracias por su compra", "PieDePagina = '      Gracias por su compra'"},
    };
    for (const Caso& c : casos) {
        EntornoReporte e;
        if (c.leyenda)
            e.estado.sql(QString("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('LEYENDACOMPROBANTES','DATOS','%1')")
                             .arg(c.leyenda));
        // A stock job starts with only the closing empty entry, so the footer is seen alone and in
        // its place before it.
        TrabajoComprobante t = trabajo("FC", {}, true);
        ASSERT_TRUE(ArmaFormulasComprobante(t));
        AgregaPieDePagina(t);
        EXPECT_EQ(t.listaFormulas, (QStringList{c.pie, ""}));
    }
}

TEST(FormulasComprobante, FormulasOfOnePrint) {
    EntornoReporte e;
    empresa(e);
    TrabajoComprobante t = trabajo("FC");
    ASSERT_TRUE(ArmaFormulasComprobante(t));
    using A = std::array<QString, 5>;
    EXPECT_EQ(ArmaFormulasCopia(t, FormulasCopia::Ninguna, "ORIGINAL"), A{});
    // An ordinary copy fills only the fourth slot, with its label.
    EXPECT_EQ(ArmaFormulasCopia(t, FormulasCopia::Ordinaria, "DUPLICADO"), (A{"", "", "", "Encabezado = 'DUPLICADO'", ""}));
    // The electronic set reuses the names for other contents: Localidad carries the gross income
    // number, Direccion the start of activities, Encabezado the address and CodigoPostal the copy
    // label. The space after 'ORIGINAL' is part of the string.
    EXPECT_EQ(ArmaFormulasCopia(t, FormulasCopia::Electronica, "ORIGINAL"),
              (A{"NombreEmpresa='La Sucursal SA'", "Localidad='Ingresos Brutos: 123'",
                 "Direccion='Inicio de Actividades: 01/01/2020'",
                 "Encabezado='Mitre 100 (5000) Cordoba - Cordoba Tel:351-1'", "CodigoPostal='ORIGINAL' "}));
    EXPECT_EQ(ArmaFormulasCopia(t, FormulasCopia::Empresa, ""),
              (A{"Empresa='Kiosco Central'", kDireccion, " Localidad= 'Cordoba'", "CodigoPostal= '5000'",
                 "Telefono= 'Telefono:351-1'"}));
}

}  // namespace
