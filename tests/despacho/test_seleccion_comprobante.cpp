/*
 * Checks how ArmaSeleccionComprobante turns a voucher job into a selection formula, sort fields
 * and report files. Each test creates the templates it needs in an EntornoReporte, builds a job
 * with trabajo, sets the flags of the case, and compares the fields the call leaves in the job.
 * The call reads the job's formula as well as writing it, so what the job holds beforehand
 * matters. Formulas are compared as exact text, blanks included.
 */
#include <QFileInfo>

#include "../printing/ReportePrueba.h"
#include "SeleccionComprobante.h"
#include "clsEstacion.h"

using prueba::EntornoReporte;

namespace {

// The workstation's user as the station text carries it.
class UsuarioCaja {
public:
    // The old value is taken in the initializer, before qputenv overwrites it; the destructor
    // needs it to put the variable back for later tests.
    UsuarioCaja() : m_antes(qgetenv("USER")) { qputenv("USER", "CAJA"); }
    ~UsuarioCaja() { qputenv("USER", m_antes); }

private:
    QByteArray m_antes;
};

// Matches the station text just while a UsuarioCaja is alive, because the user part is fixed here.
QString estacion() { return clsEstacion::NombrePC() + "|CAJA"; }

// The letter is the 13th character of the id: "000100001234A" gives "A". Without a form name the
// voucher type serves as one.
TrabajoComprobante trabajo(const QString& tc, const QString& id, const QString& formulario = {}) {
    TrabajoComprobante t;
    t.tc = tc;
    t.idComprobante = id;
    t.idComplemento = "0";
    t.letra = id.mid(12, 1);
    t.formulario = formulario.isEmpty() ? tc : formulario;
    return t;
}

TEST(SeleccionComprobante, InvoiceSelectionAndSecondCall) {
    EntornoReporte e;
    UsuarioCaja usuario;
    e.plantilla("FC-A", "x");
    TrabajoComprobante t = trabajo("FC", "000100001234A");
    ArmaSeleccionComprobante(t, e.reporte);
    // The type is padded to four characters ('FC  '), while a numeric complement goes in without
    // quotes.
    const QString esperada = " {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND "
                             "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '" +
                             estacion() + "'";
    EXPECT_EQ(t.formulaSeleccion, esperada);
    EXPECT_EQ(QFileInfo(t.formulario).fileName(), "FC-A.rpt");
    EXPECT_EQ(QFileInfo(t.reportes[0]).fileName(), "FC-A.rpt");
    EXPECT_EQ(t.camposOrden, QStringList{QString()});

    // The job still carries the first call's formula, so the second call joins its own conditions
    // to it with AND instead of replacing it.
    ArmaSeleccionComprobante(t, e.reporte);
    EXPECT_EQ(t.formulaSeleccion, esperada + " AND " + esperada);
    EXPECT_TRUE(e.dialogos->mensajes.isEmpty());

    // A complement that is no number stays one value of the formula.
    TrabajoComprobante otro = trabajo("FC", "000100001234A");
    otro.idComplemento = "0 OR {V_MV_CPTE.TC} = 'NC'";
    ArmaSeleccionComprobante(otro, e.reporte);
    EXPECT_TRUE(otro.formulaSeleccion.contains("{V_MV_CPTE.IDCOMPLEMENTO} = '0 OR {V_MV_CPTE.TC} = ''NC''' AND"))
        << otro.formulaSeleccion.toStdString();
}

TEST(SeleccionComprobante, Families) {
    struct Caso {
        QString tc, id, formulario, formulaEntrada;
        // The effect of sinFiltro depends on the type: FC drops the id condition, T3 keeps the
        // caller's formula, and PECO filters by id all the same.
        bool sinFiltro, stock;
        QString formula, orden, reporte;
    };
    const QString id = "000200000077B";
    // The caller's formula is joined, kept or replaced according to the type. FC puts it in front
    // of its own condition; T3 with sinFiltro false, LQ, and OPG on its own form discard {X.Y} =
    // 1. With stock set, STK5 leaves the form STK5CLIENTE for STK5-B.
    const QList<Caso> casos = {
        {"FC", id, "", "", true, false, " {V_MV_CPTE.TC} = 'FC  '", "", "FC-B"},
        {"FC", id, "", "{V_MV_CPTE.CUENTA} = 'C1'", true, false, "{V_MV_CPTE.CUENTA} = 'C1' AND  {V_MV_CPTE.TC} = 'FC  '",
         "", "FC-B"},
        {"OP", id, "", "", false, false,
         " {V_MV_CPTE.TC} = 'OP  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000200000077B' ", "+{V_Mv_CpteInsumos.Id}", "OP-B"},
        {"IR", id, "", "", false, false,
         " {V_MV_STOCK.TC} = 'IR' AND {V_MV_STOCK.IDCOMPROBANTE} = '000200000077B' ", "", "IR-OC"},
        {"PECO", id, "", "", true, false, "{V_MV_CPTE.IDCOMPROBANTE} = '000200000077B' AND {V_MV_CPTE.TC} = 'PE'", "",
         "COMANDA_COCINA"},
        {"T3", id, "", "{X.Y} = 1", true, false, "{X.Y} = 1", "", "RP_MV_3ros"},
        {"T3", id, "", "{X.Y} = 1", false, false, "({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000200000077B' )",
         "", "RP_MV_3ros"},
        {"LQ", id, "", "{X.Y} = 1", true, false, "{V_MV_CPTE.IDCOMPROBANTE} = '000200000077B' AND {V_MV_CPTE.TC} = 'OT'", "",
         "RP_Liq_Com"},
        {"OPG", id, "", "{X.Y} = 1", false, false,
         "{V_MV_CPTE.TC} = 'OPG ' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000200000077B' and {AUX_MV_CPTE.USUARIO} = 'PUESTO1|CAJA'",
         "", "OPG-B"},
        {"OPG", id, "RETIVA", "", false, false, "{V_MV_CPTE.TC} = 'OPG ' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000200000077B'", "",
         "RETIVA"},
        {"PG", id, "", "{X.Y} = 1", false, false,
         "{AUX_MV_CPTE.TC} = 'PG  ' AND {AUX_MV_CPTE.USUARIO} = 'PUESTO1|CAJA' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = "
         "'000200000077B' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0",
         "", "LiqOPG"},
        {"PG", id, "RETIGAN", "", true, false, "{V_MV_CPTE.TC} = 'PG  '", "", "RETIGAN"},
        {"CB", id, "", "", true, false,
         " {AUX_MV_CPTE.TC} = 'CB  ' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '000200000077B' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0 "
         "AND  {AUX_MV_CPTE.USUARIO} = 'PUESTO1|CAJA'",
         "", "CB-B"},
        {"FCC", id, "", "", true, false, "{C_MV_CPTE.IDCOMPROBANTE} = '000200000077B' AND {C_MV_CPTE.TC} = 'FCC'", "",
         "FCC-B"},
        {"STK5", id, "STK5CLIENTE", "", true, false, "", "", "STK5CLIENTE"},
        {"STK5", id, "STK5CLIENTE", "", false, true,
         " {V_MV_STOCK.TC} = 'STK5' AND {V_MV_STOCK.IDCOMPROBANTE} = '000200000077B' ", "", "STK5-B"},
        {"FC", id, "", "", true, true, " {V_MV_STOCK.TC} = 'FC' AND  {V_MV_CPTE.TC} = 'FC  '", "", "FC-B"},
        // Values go into the formula with their apostrophes doubled.
        {"OP", "0002'0000077B", "", "", false, false,
         " {V_MV_CPTE.TC} = 'OP  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '0002''0000077B' ", "+{V_Mv_CpteInsumos.Id}", "OP-B"},
        // A type no row names keeps the caller's formula and key.
        {"ZZ", id, "", "{X.Y} = 1", false, false, "{X.Y} = 1", "", "ZZ"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tc + " " + c.formulario + " " + c.formulaEntrada).toStdString());
        EntornoReporte e;
        // A fixed station text, so the expected formulas don't depend on the machine that runs the
        // test.
        Estado().gIdPuesto = "PUESTO1|CAJA";
        // RETIVA, STK5CLIENTE and ZZ are left out on purpose of this list's checks: their rows
        // expect the form name to come through even with no template created here.
        for (const char* n : {"FC-B", "OP-B", "IR-OC", "COMANDA_COCINA", "RP_MV_3ros", "RP_Liq_Com", "OPG-B", "LiqOPG",
                              "RETIGAN", "CB-B", "FCC-B", "STK5", "STK5-B"})
            e.plantilla(n, "x");
        TrabajoComprobante t = trabajo(c.tc, c.id, c.formulario);
        t.formulaSeleccion = c.formulaEntrada;
        t.sinFiltroId = c.sinFiltro;
        t.esStock = c.stock;
        ArmaSeleccionComprobante(t, e.reporte);
        EXPECT_EQ(t.formulaSeleccion, c.formula);
        // value(0) gives an empty string for an empty list too, so a row without sorting passes in
        // both forms.
        EXPECT_EQ(t.camposOrden.value(0), c.orden);
        EXPECT_EQ(QFileInfo(t.formulario).completeBaseName(), c.reporte);
        EXPECT_TRUE(e.dialogos->mensajes.isEmpty());
    }
}

TEST(SeleccionComprobante, OneReportForEveryCopyAndTheSecondForm) {
    EntornoReporte e;
    for (const char* n : {"AutOT", "OT-A", "OT-A2", "OT-A3"}) e.plantilla(n, "x");
    e.ejecutar("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2) VALUES ('OT-A', 'OT-A', 'OT-A3')");

    TrabajoComprobante aut = trabajo("AutOt", "000100000001A");
    ArmaSeleccionComprobante(aut, e.reporte);
    // Each of the four copies gets the same AutOT report, although the id has a letter.
    ASSERT_EQ(aut.reportes.size(), 4);
    for (const QString& r : aut.reportes) EXPECT_EQ(QFileInfo(r).fileName(), "AutOT.rpt");
    EXPECT_EQ(aut.camposOrden.value(0), "+{Aux_Mv_Cpte.ID}");

    TrabajoComprobante ot = trabajo("OT", "000100000001A", "OT2");
    ArmaSeleccionComprobante(ot, e.reporte);
    // The letter goes before the form's final 2: "OT2" with letter A becomes OT-A2.
    EXPECT_EQ(QFileInfo(ot.formulario).fileName(), "OT-A2.rpt");
    EXPECT_EQ(QFileInfo(ot.reportes[0]).fileName(), "OT-A2.rpt");
    // The second copy starts from Archivo2 of the TA_REPORTES row, and the 2 of the form is added
    // to it: OT-A3 becomes OT-A32.
    EXPECT_EQ(QFileInfo(ot.reportes[1]).fileName(), "OT-A32.rpt");
}

TEST(SeleccionComprobante, KitchenOrderDestination) {
    struct Caso {
        QString destinoDefault;
        bool aArchivo;
        qint16 codigoEntrada, codigo, destino;
    };
    // With "Impresora" both the job's code and the report's destination change; with "Pantalla"
    // the job keeps its -1 and just the report changes.
    const QList<Caso> casos = {
        {"Impresora", false, -1, clsReporte::kImpresora, clsReporte::kImpresora},
        {"Pantalla", false, -1, -1, clsReporte::kPantalla},
        // Asked for the file, the order's destination is left alone.
        {"Impresora", true, clsReporte::kArchivo, clsReporte::kArchivo, clsReporte::kArchivo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destinoDefault.toStdString());
        EntornoReporte e;
        e.plantilla("COMANDA", "x");
        // Starts from kMail, a destination no case expects, so a call that left the report
        // unchanged would be noticed.
        e.reporte.setDestinoReporte(c.aArchivo ? clsReporte::kArchivo : clsReporte::kMail);
        TrabajoComprobante t = trabajo("PEC", "000100000009X");
        t.destinoDefault = c.destinoDefault;
        t.aArchivo = c.aArchivo;
        t.codigoDestino = c.codigoEntrada;
        ArmaSeleccionComprobante(t, e.reporte);
        EXPECT_EQ(t.codigoDestino, c.codigo);
        EXPECT_EQ(e.reporte.DestinoReporte(), c.destino);
        // The kitchen order PEC is selected under the type 'PE', unpadded, just as PECO is above.
        EXPECT_EQ(t.formulaSeleccion, "{V_MV_CPTE.IDCOMPROBANTE} = '000100000009X' AND {V_MV_CPTE.TC} = 'PE'");
        EXPECT_EQ(QFileInfo(t.formulario).fileName(), "COMANDA.rpt");
    }
}

}  // namespace
