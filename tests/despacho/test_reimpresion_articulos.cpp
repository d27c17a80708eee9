/*
 * Prints a staged order note through ImprimirComprobante and checks which extra prints the rules
 * in TA_CONFIGURACION add, on which printer and with which articles. Each test builds an
 * EntornoReporte, stages the note with pedido, stores rules with regla and prints with imprimir,
 * so the rules must be in the table before the print. Results are read from the calls the
 * environment's output records, or from the text of the PDF.
 */
#include "DespachoPrueba.h"
#include "ImprimirComprobante.h"
#include "ReimpresionArticulos.h"

using prueba::EntornoReporte;
using prueba::Impresoras;

namespace {

const QString kId = "000100000055A";

// An order note staged for this workstation, printed on the cash desk's
// printer.
void pedido(EntornoReporte& e) {
    prueba::ComprobanteEscalonado(e, "NP", kId);
    e.plantilla("NP-A", prueba::kPlantillaComprobante.arg("PEDIDO"));
    prueba::ImpresoraDelTipo(e, "NP", "Caja|", "1", "Impresora");
}

// The printer goes into VALOR and the article choice into VALORAUX, so arg takes the last two
// parameters in swapped order.
void regla(EntornoReporte& e, const QString& clave, const QString& valorAux, const QString& impresora) {
    e.estado.sql(QString("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('%1', 'DATOS', '%2', '%3')")
                     .arg(clave, impresora, valorAux));
}

ResultadoImpresion imprimir(clsReporte& r, qint16 destino = -1) {
    QString formulario = "NP";
    QStringList orden{QString()};
    QString formula;
    bool contable = false;
    return ImprimirComprobante("NP", kId, "0", formulario, orden, formula, {QString()}, destino, false, "", "", contable,
                               true, &r);
}

// The caller's formula is put in parentheses because AND binds tighter than OR: without them, rows
// with A.B = 1 would pass whatever their article. An empty formula yields the article condition
// alone, with no leading AND.
TEST(ReimpresionArticulos, ArticleConditionsJoinTheSelection) {
    EXPECT_EQ(FormulaPorArticulos("{A.B} = 1 OR {A.C} = 2", {"X1", "O'K"}),
              "({A.B} = 1 OR {A.C} = 2) AND ( {AUX_MV_CPTE.IDARTICULO}='X1'  OR  {AUX_MV_CPTE.IDARTICULO}='O''K' )");
    EXPECT_EQ(FormulaPorArticulos("", {"X1"}), "( {AUX_MV_CPTE.IDARTICULO}='X1' )");
}

TEST(ReimpresionArticulos, ExtraPrintsByRule) {
    struct Caso {
        const char* nombre;
        QList<std::array<QString, 3>> reglas;  // key, ValorAux, printer
        // In print order, since the calls are compared by index: the full print on Caja first,
        // then the rules' prints.
        QList<std::pair<QString, QStringList>> impresiones;  // printer, articles
    };
    // ValorAux reads as groups, a bar and a unit. Here group 0001 picks ALFAJOR and 0002 CAFE, and
    // the note matches unit 2 but not 3. An empty group list takes all the articles.
    // NPSXIMPRESIONXB would fit a LIKE pattern whose underscores were left as wildcards, so it
    // must print nothing.
    const QList<Caso> casos = {
        {"no rule", {}, {{"Caja", {"CAFE", "ALFAJOR"}}}},
        {"a group to the kitchen",
         {{"NPS_IMPRESION_COCINA", "0001,|", "Cocina|COM1"}},
         {{"Caja", {"CAFE", "ALFAJOR"}}, {"Cocina", {"ALFAJOR"}}}},
        {"two groups of one unit",
         {{"NPS_IMPRESION_1", "0001,0002|2", "Cocina|COM1"}},
         {{"Caja", {"CAFE", "ALFAJOR"}}, {"Cocina", {"CAFE", "ALFAJOR"}}}},
        {"unit only", {{"NPS_IMPRESION_1", "|2", "Barra|"}}, {{"Caja", {"CAFE", "ALFAJOR"}}, {"Barra", {"CAFE", "ALFAJOR"}}}},
        {"another unit", {{"NPS_IMPRESION_1", "0002|3", "Barra|"}}, {{"Caja", {"CAFE", "ALFAJOR"}}}},
        {"two rules, two printers",
         {{"NPS_IMPRESION_A", "0001|", "Cocina|"}, {"NPS_IMPRESION_B", "0002|", "Barra|"}},
         {{"Caja", {"CAFE", "ALFAJOR"}}, {"Cocina", {"ALFAJOR"}}, {"Barra", {"CAFE"}}}},
        {"without a bar, or not the prefix as written",
         {{"NPS_IMPRESION_A", "0001", "Cocina|"}, {"NPSXIMPRESIONXB", "0002|", "Barra|"}},
         {{"Caja", {"CAFE", "ALFAJOR"}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoReporte e;
        Impresoras impresoras(QList<ImpresoraInstalada>{{"Caja", ""}, {"Cocina", ""}, {"Barra", ""}});
        pedido(e);
        for (const auto& r : c.reglas) regla(e, r[0], r[1], r[2]);
        EXPECT_EQ(imprimir(e.reporte), ResultadoImpresion::Impreso);
        // Stops the test here on a wrong count, as the loop below indexes the recorded calls.
        ASSERT_EQ(e.salida.llamadas.size(), c.impresiones.size());
        for (int i = 0; i < c.impresiones.size(); ++i) {
            const auto& l = e.salida.llamadas[i];
            // The rule's "Cocina|COM1" prints on "Cocina": just the part before the bar names the
            // printer.
            EXPECT_EQ(l.impresora, c.impresiones[i].first);
            EXPECT_TRUE(l.texto.contains("[ORIGINAL]"));
            for (const QString& art : {QString("CAFE"), QString("ALFAJOR")})
                EXPECT_EQ(l.texto.contains("ART " + art), c.impresiones[i].second.contains(art))
                    << art.toStdString() << " in " << l.texto.toStdString();
        }
        EXPECT_TRUE(e.dialogos->mensajes.isEmpty());
    }
}

// The same kind of rule adds no print when the destination is the file: the PDF holds both
// articles and no output call is recorded.
TEST(ReimpresionArticulos, NotWhenWritingTheFile) {
    EntornoReporte e;
    pedido(e);
    regla(e, "NPS_IMPRESION_COCINA", "0001|", "Cocina|COM1");
    const QString pdf = e.archivo("pedido.pdf");
    e.reporte.OpcionExportar("PrintFileName", pdf);
    e.reporte.OpcionExportar("PrintFileType", clsReporte::kFormatoPDF);
    EXPECT_EQ(imprimir(e.reporte, clsReporte::kArchivo), ResultadoImpresion::Impreso);
    const QString texto = EntornoReporte::textoPdf(pdf);
    EXPECT_TRUE(texto.contains("ART CAFE")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("ART ALFAJOR"));
    EXPECT_TRUE(e.salida.llamadas.isEmpty());
}

TEST(ReimpresionArticulos, ThePrinterOfARuleIsChecked) {
    struct Caso {
        int respuesta;
        ResultadoImpresion resultado;
        QStringList salidas;
    };
    // The kitchen printer is missing: No shows its lines on screen, Cancel
    // leaves the whole print.
    for (const Caso& c : QList<Caso>{{vb::vbNo, ResultadoImpresion::Impreso, {"Imprimir", "Mostrar"}},
                                     {vb::vbCancel, ResultadoImpresion::Cancelado, {"Imprimir"}}}) {
        SCOPED_TRACE(c.respuesta);
        EntornoReporte e;
        Impresoras impresoras(QList<ImpresoraInstalada>{{"Caja", ""}});
        pedido(e);
        regla(e, "NPS_IMPRESION_COCINA", "0001|", "Cocina|COM1");
        e.dialogos->respuestas = {c.respuesta};
        EXPECT_EQ(imprimir(e.reporte), c.resultado);
        QStringList salidas;
        // The full print on Caja has gone out before the kitchen printer is looked for, so even
        // Cancel leaves one "Imprimir" behind.
        for (const auto& l : e.salida.llamadas) salidas << l.tipo;
        EXPECT_EQ(salidas, c.salidas);
        ASSERT_EQ(e.dialogos->mensajes.size(), 1);
        EXPECT_TRUE(e.dialogos->mensajes[0].texto.contains("\r\nCocina\r\n"));
        // Either way the report object must end with no formulas loaded, or its next print could
        // start with those of this one.
        EXPECT_TRUE(e.reporte.FormulasCargadas().isEmpty());
    }
}

}  // namespace
