/*
 * Checks that a template header can ask for rows of other kinds, which the report reads beside the
 * rows its own selection picks. Each test fills the staging table, writes a template called ENLACE
 * and prints it to an HTML file, so the outcome is either the text of that file or the report's
 * last error.
 */
#include <gtest/gtest.h>

#include "ReportePrueba.h"

using prueba::EntornoReporte;

namespace {

// Two stations' rows of kinds B, C and M in the staging table.
void filas(EntornoReporte& e) {
    // Row 'otro' belongs to another station and kind X is in no header, so neither may show in a
    // page printed for PC1|A.
    e.ejecutar("INSERT INTO AUX_MV_CPTE (USUARIO, TIPO, SECCION, COLUMNA17) VALUES "
               "('PC1|A', 'B', 'b1', '1'), ('PC1|A', 'C', 'c1', '2'), ('PC2|B', 'C', 'otro', '3'), "
               "('PC1|A', 'M', 'm1', '4'), ('PC1|A', 'C', 'c2', '5'), ('PC1|A', 'X', 'x', '6')");
}

// The selection covers kind B only. The linked kinds depend on formula, which supplies the value
// that the header's enlace line refers to by name.
bool imprimir(EntornoReporte& e, const QString& archivo, const QString& formula) {
    e.reporte.setDestinoReporte(clsReporte::kArchivo);
    e.reporte.OpcionExportar("PrintFileName", archivo);
    e.reporte.OpcionExportar("PrintFileType", clsReporte::kFormatoHTML);
    return e.reporte.ImprimirReporte("ENLACE", {""}, "{AUX_MV_CPTE.USUARIO} = 'PC1|A' AND {AUX_MV_CPTE.TIPO}='B' ", {},
                                     formula);
}

TEST(BloquesEnlazados, ATemplateReadsTheOtherKindsOfItsStationBesideItsSelection) {
    EntornoReporte e;
    filas(e);
    // The selected B rows are read from plain filas, the linked ones from bloques.C and bloques.M.
    // Kind T is listed but has no rows, so its inverted section prints.
    e.plantilla("ENLACE", "{{! reporte\nbloques: C, M, T\nenlace: USUARIO = usuario\n}}"
                          "{{#filas}}[{{SECCION}}]{{/filas}}"
                          "{{#bloques.C.filas}}({{SECCION}}){{/bloques.C.filas}}"
                          "{{#bloques.M.filas}}<{{SECCION}}>{{/bloques.M.filas}}"
                          "{{^bloques.T.hay_filas}}sin T{{/bloques.T.hay_filas}}");
    const QString archivo = e.archivo("enlace.html");
    ASSERT_TRUE(imprimir(e, archivo, "usuario = 'PC1|A'")) << e.reporte.UltimoError().toStdString();
    EXPECT_EQ(EntornoReporte::leer(archivo), "[b1](c1)(c2)<m1>sin T");
}

TEST(BloquesEnlazados, AMissingLinkFormulaOrABadHeaderIsSaid) {
    EntornoReporte e;
    filas(e);
    e.plantilla("ENLACE", "{{! reporte\nbloques: C\nenlace: USUARIO = usuario\n}}x");
    // The formula passed is called otra, so the header's usuario has no value: printing fails and
    // the error names it.
    EXPECT_FALSE(imprimir(e, e.archivo("a.html"), "otra = 'PC1|A'"));
    EXPECT_TRUE(e.reporte.UltimoError().contains("usuario")) << e.reporte.UltimoError().toStdString();

    // Each header breaks one rule: bloques and enlace need each other, a kind must be a plain
    // word, and enlace needs both sides of its equals sign.
    const struct {
        const char* cabecera;
        const char* error;
    } casos[] = {
        {"bloques: C", "van juntas"},
        {"enlace: USUARIO = usuario", "van juntas"},
        {"bloques: C; DROP\nenlace: USUARIO = usuario", "no es un TIPO"},
        {"bloques: C\nenlace: USUARIO", "no es «COLUMNA = fórmula»"},
    };
    for (const auto& c : casos) {
        e.plantilla("ENLACE", QStringLiteral("{{! reporte\n%1\n}}x").arg(QString::fromUtf8(c.cabecera)));
        EXPECT_FALSE(imprimir(e, e.archivo("b.html"), "usuario = 'PC1|A'")) << c.cabecera;
        EXPECT_TRUE(e.reporte.UltimoError().contains(QString::fromUtf8(c.error)))
            << c.cabecera << ": " << e.reporte.UltimoError().toStdString();
    }
}

}  // namespace
