/*
 * Runs ImprimirComprobante whole, from the send window's arguments to what reaches the printer,
 * the screen or a PDF. Each case gets a fresh EntornoReporte, which holds the database, the
 * layouts folder, the scripted dialog answers and the record of output calls. Voucher rows,
 * layouts, the type's printer setup and the answers must all be staged before the print, because
 * it reads them as it runs. The tests then check the result code, the arguments written back, the
 * messages and the recorded output; many also check that no formulas stay loaded in the report, so
 * one job can't leak into the next.
 */
#include <QDir>
#include <QFileInfo>

#include "DespachoPrueba.h"
#include "ImprimirComprobante.h"

using prueba::EntornoReporte;
using prueba::Impresoras;
using prueba::kPlantillaComprobante;

namespace {

// The final A is the voucher's letter, which is why the layouts staged below are named FC-A, FCC-A
// or OP-A.
const QString kId = "000100001234A";

// A call as the send window makes it.
struct Llamada {
    QString tc = "FC";
    QString formulario = "FC";
    QStringList camposOrden{QString()};
    QString formula;
    // A value of -1 names no destination: the print takes it from the type's setup and writes the
    // outcome back here. A destination set by the caller is kept.
    qint16 destino = -1;
    QString archivo;
    // Set by the print when the voucher turns out to be an accounting one.
    bool contable = false;
    // When true, one copy comes out whatever number the type's setup asks for.
    bool unaCopia = true;

    // The members themselves are passed, not copies, so a test can read destino and contable after
    // the call.
    ResultadoImpresion imprimir(clsReporte& r) {
        return ImprimirComprobante(tc, kId, "0", formulario, camposOrden, formula, {QString()}, destino, false, "",
                                   archivo, contable, unaCopia, &r);
    }
};

// Compared in full. The printer is named Caja although the setup says "Caja|USB001": only the part
// before the bar is shown.
const QString kTextoDialogo =
    "La impresora configurada para este comprobante no esta disponible:\r\nCaja\r\n\r\nDebe reconfigurarse desde Utilidades "
    "> Configuracion de impresion de comprobantes (lo debe hacer un administrador).\r\n\r\nSi = Reintentar\r\nNo = Ver el "
    "comprobante en pantalla\r\nCancelar = No imprimir";

TEST(ImprimirComprobante, ThePrinterOfTheType) {
    struct Caso {
        const char* nombre;
        QList<ImpresoraInstalada> lista;
        QList<int> respuestas;
        ResultadoImpresion resultado;
        QString tipoSalida, impresora;
        bool dialogo;
    };
    // The setup names Caja. A redirected "Caja (redirigido 2)" counts as that printer and gets the
    // job under its full installed name, with no dialog. With an empty list the dialog appears and
    // its answer decides: No sends the voucher to the screen and still counts as printed, Cancel
    // leaves nothing.
    const QList<Caso> casos = {
        {"redirected printer", {{"Caja (redirigido 2)", ""}}, {}, ResultadoImpresion::Impreso, "Imprimir",
         "Caja (redirigido 2)", false},
        {"no printer, No shows it", {}, {vb::vbNo}, ResultadoImpresion::Impreso, "Mostrar", "", true},
        {"no printer, Cancel", {}, {vb::vbCancel}, ResultadoImpresion::Cancelado, "", "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoReporte e;
        Impresoras impresoras(c.lista);
        prueba::ComprobanteEscalonado(e, "FC", kId);
        e.plantilla("FC-A", kPlantillaComprobante.arg("FACTURA"));
        // After the type come the printer, the number of copies and the destination word.
        prueba::ImpresoraDelTipo(e, "FC", "Caja|USB001", "1", "Impresora");
        e.dialogos->respuestas = c.respuestas;
        Llamada l;
        EXPECT_EQ(l.imprimir(e.reporte), c.resultado);
        // The code set from the type, not the dialog's switch to the screen.
        EXPECT_EQ(l.destino, clsReporte::kImpresora);
        EXPECT_TRUE(e.reporte.FormulasCargadas().isEmpty());  // the job was ended
        ASSERT_EQ(e.dialogos->mensajes.size(), c.dialogo ? 1 : 0);
        if (c.dialogo) {
            EXPECT_EQ(e.dialogos->mensajes[0].titulo, "No se pudo imprimir el comprobante");
            EXPECT_EQ(e.dialogos->mensajes[0].texto, kTextoDialogo);
        }
        // An empty tipoSalida marks the case with no output; the checks below index the first call
        // and must not run for it.
        if (c.tipoSalida.isEmpty()) {
            EXPECT_TRUE(e.salida.llamadas.isEmpty());
            continue;
        }
        ASSERT_EQ(e.salida.llamadas.size(), 1);
        EXPECT_EQ(e.salida.llamadas[0].tipo, c.tipoSalida);
        EXPECT_EQ(e.salida.llamadas[0].impresora, c.impresora);
        EXPECT_TRUE(e.salida.llamadas[0].texto.contains("FACTURA Kiosco Central [ORIGINAL]"))
            << e.salida.llamadas[0].texto.toStdString();
        // Both staged items must appear, so a layout that stopped at the first row would fail.
        EXPECT_TRUE(e.salida.llamadas[0].texto.contains("ART ALFAJOR"));
        EXPECT_TRUE(e.salida.llamadas[0].texto.contains("ART CAFE"));
    }
}

TEST(ImprimirComprobante, TheFileAskedForIsWrittenWhateverTheType) {
    // These are words that otherwise keep the type's report from being printed. A caller asking
    // for a file overrides them, with or without a detail after the word.
    for (const char* destino : {"Comandera", "Comandera :COCINA", "Selectivo", "Controlador Fiscal:"}) {
        SCOPED_TRACE(destino);
        EntornoReporte e;
        prueba::ComprobanteEscalonado(e, "PE", kId);
        // The kitchen order's report, from a folder of its own.
        QDir propia(e.salidas.path());
        ASSERT_TRUE(propia.mkpath("propios"));
        propia.cd("propios");
        {
            QFile f(propia.filePath("COMANDA.html"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QString(kPlantillaComprobante).arg("COMANDA PROPIA").toUtf8());
        }
        // The table names COMANDA.rpt, yet the folder holds only COMANDA.html: the lookup keeps
        // folder and base name and takes the layout of that name.
        e.ejecutar("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('COMANDA', " +
                   gConexion().FormatoSQL(propia.filePath("COMANDA.rpt")) + ")");
        prueba::ImpresoraDelTipo(e, "PE", "Caja|USB001", "1", destino);
        const QString pdf = e.archivo("comanda.pdf");
        // The file's name and format are options of the report, so they have to be set before the
        // print starts.
        e.reporte.OpcionExportar("PrintFileName", pdf);
        e.reporte.OpcionExportar("PrintFileType", clsReporte::kFormatoPDF);
        Llamada l;
        // The call uses PEC while the voucher and the printer setup are staged as PE. The print
        // has to get from one to the other to find both, and it takes the report registered as
        // COMANDA.
        l.tc = "PEC";
        l.formulario = "PEC";
        l.destino = clsReporte::kArchivo;
        EXPECT_EQ(l.imprimir(e.reporte), ResultadoImpresion::Impreso);
        EXPECT_EQ(l.destino, clsReporte::kArchivo);
        EXPECT_EQ(e.reporte.DestinoReporte(), clsReporte::kArchivo);
        EXPECT_TRUE(e.dialogos->mensajes.isEmpty());
        // The text is read back from the PDF itself, which proves both that the file was written
        // and that it came from the folder of its own.
        const QString texto = EntornoReporte::textoPdf(pdf);
        EXPECT_TRUE(texto.contains("COMANDA PROPIA")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("ART ALFAJOR"));
    }
}

// A destination that prints no report looks for none: without the type's
// report file nothing says it is missing.
TEST(ImprimirComprobante, DestinationWordsLeaveItUnprinted) {
    for (const bool conReporte : {true, false}) {
        // The two spellings of Selectivo show that case doesn't matter.
        for (const char* destino : {"Selectivo", "selectivo", "Controlador Fiscal:", "Comandera"}) {
            SCOPED_TRACE(std::string(destino) + (conReporte ? " with its report" : " without a report"));
            EntornoReporte e;
            prueba::ComprobanteEscalonado(e, "FC", kId);
            // Without it the report folder holds another report only.
            e.plantilla(conReporte ? "FC-A" : "OTRO", kPlantillaComprobante.arg("FACTURA"));
            prueba::ImpresoraDelTipo(e, "FC", "", "1", destino);
            Llamada l;
            const ResultadoImpresion r = l.imprimir(e.reporte);
            // For Comandera the result and any other message are left open; the checks after this
            // block hold for it as well.
            if (QString(destino) != "Comandera") {
                EXPECT_EQ(r, ResultadoImpresion::NadaImpreso);
                EXPECT_TRUE(e.dialogos->mensajes.isEmpty()) << e.dialogos->textosMostrados().join('|').toStdString();
            }
            EXPECT_TRUE(e.dialogos->textosMostrados().filter("No se encuentra").isEmpty())
                << e.dialogos->textosMostrados().join('|').toStdString();
            // The call went in with -1, so the 0 was written by the print: neither a printer nor a
            // screen destination remains for the caller to act on.
            EXPECT_EQ(l.destino, 0);
            EXPECT_TRUE(e.salida.llamadas.isEmpty());
            EXPECT_TRUE(e.reporte.FormulasCargadas().isEmpty());
        }
    }
}

TEST(ImprimirComprobante, CopiesWithTheirFilesAndLabels) {
    struct Caso {
        const char* nombre;
        QString destino;
        bool unaCopia;
        QStringList titulos, etiquetas;
    };
    // Four report files serve five copies. On the printer the fifth reuses the last file, FC-A4,
    // and the label stays at TRIPLICADO from the third copy on. On screen that fifth would only
    // repeat FC-A4, so four are shown.
    const QList<Caso> casos = {
        {"five to the printer", "Impresora", false, {"FC-A", "FC-A2", "FC-A3", "FC-A4", "FC-A4"},
         {"ORIGINAL", "DUPLICADO", "TRIPLICADO", "TRIPLICADO", "TRIPLICADO"}},
        // The same report is not shown twice on screen.
        {"five to the screen", "Pantalla", false, {"FC-A", "FC-A2", "FC-A3", "FC-A4"},
         {"ORIGINAL", "DUPLICADO", "TRIPLICADO", "TRIPLICADO"}},
        {"one copy asked", "Impresora", true, {"FC-A"}, {"ORIGINAL"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoReporte e;
        Impresoras impresoras(QList<ImpresoraInstalada>{{"Caja", ""}});
        prueba::ComprobanteEscalonado(e, "FC", kId);
        // Each layout prints its own name, which tells the copies apart.
        for (const char* n : {"FC-A", "FC-A2", "FC-A3", "FC-A4"}) e.plantilla(n, kPlantillaComprobante.arg(n));
        e.ejecutar("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) "
                   "VALUES ('FC-A', 'FC-A', 'FC-A2', 'FC-A3', 'FC-A4')");
        prueba::ImpresoraDelTipo(e, "FC", "Caja|", "5", c.destino);
        Llamada l;
        l.unaCopia = c.unaCopia;
        EXPECT_EQ(l.imprimir(e.reporte), ResultadoImpresion::Impreso);
        ASSERT_EQ(e.salida.llamadas.size(), c.titulos.size());
        // Titles and labels are compared position by position, so the order of the copies counts
        // too.
        for (int i = 0; i < c.titulos.size(); ++i) {
            EXPECT_EQ(e.salida.llamadas[i].titulo, c.titulos[i]);
            EXPECT_TRUE(e.salida.llamadas[i].texto.contains("[" + c.etiquetas[i] + "]"))
                << e.salida.llamadas[i].texto.toStdString();
        }
        EXPECT_TRUE(e.dialogos->mensajes.isEmpty());
    }
}

TEST(ImprimirComprobante, ElectronicInvoiceCopies) {
    struct Caso {
        const char* copias;
        int impresiones;
    };
    // Without the copias_efactura setting, or with 0, one copy is printed; 3 gives three. The
    // type's own count, staged below as 2, is not used for an electronic voucher, so none of the
    // cases expects 2.
    for (const Caso& c : QList<Caso>{{nullptr, 1}, {"0", 1}, {"3", 3}}) {
        SCOPED_TRACE(c.copias ? c.copias : "(none)");
        EntornoReporte e;
        Impresoras impresoras(QList<ImpresoraInstalada>{{"Caja", ""}});
        prueba::ComprobanteEscalonado(e, "FC", kId);
        e.plantilla("FC-A", kPlantillaComprobante.arg("FACTURA"));
        // This row is what makes the voucher electronic; without it the type's count would apply.
        e.estado.sql("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('FC', '" + kId + "', '1234')");
        if (c.copias)
            e.estado.sql(QString("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('copias_efactura','DATOS','%1')")
                             .arg(c.copias));
        prueba::ImpresoraDelTipo(e, "FC", "Caja|", "2", "Impresora");
        Llamada l;
        l.unaCopia = false;
        EXPECT_EQ(l.imprimir(e.reporte), ResultadoImpresion::Impreso);
        ASSERT_EQ(e.salida.llamadas.size(), c.impresiones);
        // The electronic set: the address line as header, the label as
        // its fifth formula.
        EXPECT_TRUE(e.salida.llamadas[0].texto.contains("[ () - Tel:] [ORIGINAL]")) << e.salida.llamadas[0].texto.toStdString();
    }
}

TEST(ImprimirComprobante, MissingReportFile) {
    EntornoReporte e;
    prueba::ComprobanteEscalonado(e, "FC", kId);
    e.plantilla("FC-A", kPlantillaComprobante.arg("FACTURA"));
    Llamada l;
    l.destino = clsReporte::kPantalla;
    // FC-A exists and would do for this voucher, but a file named by the caller is not replaced by
    // it: the print stops and names the path it was given.
    l.archivo = "/no/existe/OTRO.rpt";
    // A missing report gives NadaImpreso, unlike a printer error or a missing sub-report, which
    // give Fallido.
    EXPECT_EQ(l.imprimir(e.reporte), ResultadoImpresion::NadaImpreso);
    ASSERT_EQ(e.dialogos->mensajes.size(), 1);
    EXPECT_EQ(e.dialogos->mensajes[0].texto, "No se encuentra el Formulario /no/existe/OTRO.rpt");
    EXPECT_EQ(e.dialogos->mensajes[0].titulo, "Atencion");
    EXPECT_TRUE(e.salida.llamadas.isEmpty());
    EXPECT_TRUE(e.reporte.FormulasCargadas().isEmpty());
}

TEST(ImprimirComprobante, AFailedPrintIsReported) {
    EntornoReporte e;
    Impresoras impresoras(QList<ImpresoraInstalada>{{"Caja", ""}});
    prueba::ComprobanteEscalonado(e, "FC", kId);
    e.plantilla("FC-A", kPlantillaComprobante.arg("FACTURA"));
    prueba::ImpresoraDelTipo(e, "FC", "Caja|", "1", "Impresora");
    e.salida.errorImpresora = "La impresora no responde.";
    Llamada l;
    EXPECT_EQ(l.imprimir(e.reporte), ResultadoImpresion::Fallido);
    EXPECT_TRUE(e.reporte.FormulasCargadas().isEmpty());
}

TEST(ImprimirComprobante, AccountingVouchersGoToTheEntryPrint) {
    EntornoReporte e;
    // SISTEMA set to CONTABLE is what marks the type as accounting.
    e.estado.sql("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('ASI', 1, 'CONTABLE')");
    Llamada l;
    l.tc = "ASI";
    l.formula = "{V_MV_CPTE.CUENTA} = 'X'";
    l.destino = clsReporte::kPantalla;
    // The result is not looked at. What matters is that contable comes back true while formula,
    // destination and report key stay as the caller set them, ready for the entry print, and that
    // nothing has been output here.
    l.imprimir(e.reporte);
    EXPECT_TRUE(l.contable);
    EXPECT_EQ(l.formula, "{V_MV_CPTE.CUENTA} = 'X'");
    EXPECT_EQ(l.destino, clsReporte::kPantalla);
    EXPECT_EQ(l.formulario, "FC");
    EXPECT_TRUE(e.salida.llamadas.isEmpty());
}

TEST(ImprimirComprobante, ALookupThatFailsGoesToTheErrorDialog) {
    struct Caso {
        int respuesta;
        int mensajes;
    };
    // Ignore goes on past the print's own check (the copies of a voucher
    // that is not electronic), until the layout's choice needs the same
    // table: a read that failed there is no "not electronic", and the print
    // stops with its message. Abort leaves at once.
    for (const Caso& c : QList<Caso>{{vb::vbIgnore, 2}, {vb::vbAbort, 1}}) {
        SCOPED_TRACE(c.respuesta);
        EntornoReporte e;
        prueba::ComprobanteEscalonado(e, "FC", kId);
        e.plantilla("FC-A", kPlantillaComprobante.arg("FACTURA"));
        // With the table gone the lookup raises an error instead of finding no row, which would
        // read as a voucher that is not electronic.
        e.estado.sql("DROP TABLE V_MV_CPTE_ELECTRONICOS");
        e.dialogos->respuestas = {c.respuesta};
        Llamada l;
        l.destino = clsReporte::kPantalla;
        EXPECT_EQ(l.imprimir(e.reporte), ResultadoImpresion::Fallido);
        EXPECT_TRUE(e.salida.llamadas.isEmpty());
        ASSERT_EQ(e.dialogos->mensajes.size(), c.mensajes) << e.dialogos->textosMostrados().join("\n").toStdString();
        EXPECT_TRUE(e.dialogos->mensajes[0].texto.startsWith("Ha ocurrido el Siguiente Error ("))
            << e.dialogos->mensajes[0].texto.toStdString();
        // Only Ignore gets as far as the second read. Its message names the voucher, while the
        // first is the common error dialog.
        if (c.mensajes == 2)
            EXPECT_TRUE(e.dialogos->mensajes[1].texto.startsWith("No se pudo leer si el comprobante FC " + kId +
                                                                 " es electrónico: "))
                << e.dialogos->mensajes[1].texto.toStdString();
        EXPECT_TRUE(e.reporte.FormulasCargadas().isEmpty());
    }
}

TEST(ImprimirComprobante, EachFamilyWithItsSubReportsAndFormulas) {
    struct Caso {
        QString tc, configuracion, plantilla, texto;
    };
    // A sub-report the folder lacks is named in the message: the print asked
    // for it.
    const QList<Caso> casos = {
        {"FCC", "", "FCC-A", "No se encuentra el subreporte RP_CPTESER"},
        {"OP", "", "OP-A", "No se encuentra el subreporte opSub"},
        {"OPG", "SI", "OPG-A", "No se encuentra el subreporte OPGSR"},
        {"T3", "", "RP_MV_3ros", "EMPRESA Kiosco Central EN Cordoba"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc.toStdString());
        EntornoReporte e;
        // OR REPLACE lets the values hold whether or not the environment already has those keys.
        e.estado.sql("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOMBRE','DATOS','Kiosco Central'), "
                     "('LOCALIDAD','DATOS','Cordoba'), ('ImpresionPagosConSubReporte','DATOS','" + c.configuracion + "')");
        // The layout has no rows, only formulas, so no voucher needs staging. For T3 its text
        // shows that the company's name and town were loaded.
        e.plantilla(c.plantilla, "<p>EMPRESA {{formulas.EMPRESA}} EN {{formulas.LOCALIDAD}}</p>");
        Llamada l;
        l.tc = c.tc;
        l.formulario = c.tc;
        l.destino = clsReporte::kPantalla;
        const ResultadoImpresion r = l.imprimir(e.reporte);
        if (c.tc == "T3") {
            EXPECT_EQ(r, ResultadoImpresion::Impreso);
            ASSERT_EQ(e.salida.llamadas.size(), 1);
            EXPECT_TRUE(e.salida.llamadas[0].texto.contains(c.texto)) << e.salida.llamadas[0].texto.toStdString();
        } else {
            // The main layout is there, so the print gets past choosing it and fails on the
            // sub-report, with one message only.
            EXPECT_EQ(r, ResultadoImpresion::Fallido);
            ASSERT_EQ(e.dialogos->mensajes.size(), 1);
            EXPECT_TRUE(e.dialogos->mensajes[0].texto.startsWith(c.texto)) << e.dialogos->mensajes[0].texto.toStdString();
        }
    }
}

// A payment order's withholding certificate is printed with its key as the
// report: the order's copy files are not looked up for it.
TEST(ImprimirComprobante, APaymentOrdersCertificatePrintsWithItsKey) {
    for (const char* clave : {"RETIGAN", "RETIVA", "RETIBR"}) {
        SCOPED_TRACE(clave);
        EntornoReporte e;
        e.estado.sql("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOMBRE','DATOS','Kiosco Central')");
        // The layout is stored under the bare key, with no letter after it, and the folder gets no
        // OPG-A. A print that looked for the order's own report would find nothing and show a
        // message.
        e.plantilla(clave, QString("<p>CERTIFICADO %1 {{formulas.EMPRESA}}</p>").arg(clave));
        Llamada l;
        l.tc = "OPG";
        // Here type and report key differ: the voucher stays an OPG and the key alone picks the
        // certificate.
        l.formulario = clave;
        l.destino = clsReporte::kPantalla;
        EXPECT_EQ(l.imprimir(e.reporte), ResultadoImpresion::Impreso);
        EXPECT_TRUE(e.dialogos->mensajes.isEmpty()) << e.dialogos->textosMostrados().join('|').toStdString();
        ASSERT_EQ(e.salida.llamadas.size(), 1);
        EXPECT_TRUE(e.salida.llamadas[0].texto.contains(QString("CERTIFICADO %1").arg(clave)))
            << e.salida.llamadas[0].texto.toStdString();
    }
}

}  // namespace
