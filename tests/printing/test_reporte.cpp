#include <QFileInfo>

#include "CeldasXlsx.h"
#include "LimiteArchivo.h"
#include "TextoRtf.h"

#include "ReportePrueba.h"

using prueba::EntornoReporte;

namespace {

const QString kPuesto = "PC1|caja";
const QString kSeleccionTicket = "{AUX_MV_CPTE.TC} = 'CZ' AND {AUX_MV_CPTE.USUARIO}='" + kPuesto + "'";

// The rows of an X ticket, staged as the ticket writes them, plus rows of
// another workstation that no report of this one may show.
void stageTicket(EntornoReporte& e) {
    const auto mp = [&](const QString& puesto, const QString& cuenta, const QString& saldo) {
        e.ejecutar("INSERT INTO AUX_MV_CPTE (TIPO,USUARIO,IDCOMPROBANTE,IDCOMPLEMENTO,TC,COLUMNA2,COLUMNA3,COLUMNA5)  "
                   "VALUES ('MP','" + puesto + "','CZ',0,'CZ','" + cuenta + "','" + saldo + "','3')");
    };
    const auto xn = [&](const QString& moneda, const QString& billete, const QString& cantidad) {
        e.ejecutar("INSERT INTO AUX_MV_CPTE (SECCION,TIPO,USUARIO,IDCOMPROBANTE,IDCOMPLEMENTO,TC,COLUMNA2,COLUMNA6,COLUMNA7)  "
                   "VALUES ('" + moneda + "','XN','" + kPuesto + "','CZ',0,'CZ','" + billete + "','" + cantidad + "','100')");
    };
    mp(kPuesto, "CAJA EFECTIVO", "1500,25");
    mp("PC2|otro", "CUENTA AJENA", "999");
    mp(kPuesto, "TARJETA <VISA> & Cia", "300");
    xn("PESOS", "BILLETE 1000", "2");
    xn("DOLARES", "BILLETE USD 100", "1");
    xn("PESOS", "BILLETE 500", "4");
    e.ejecutar("INSERT INTO AUX_MV_CPTE (SECCION,TIPO,USUARIO,IDCOMPROBANTE,IDCOMPLEMENTO,TC,COLUMNA2,COLUMNA6)  "
               "VALUES ('RESUMEN FINAL','XO','" + kPuesto + "','CZ',0,'CZ','EFECTIVO INFORMADO','2500')");
}

void exportar(clsReporte& r, const QString& archivo, const QVariant& formato) {
    r.setDestinoReporte(r.DestinoArchivo());
    r.OpcionExportar("PrintFileName", archivo);
    r.OpcionExportar("PrintFileType", formato);
}

// A template `nombre` that lists COLUMNA2 of every row as "[text]" (then
// `resto`), exported as HTML; the file it goes to.
QString exportarLista(EntornoReporte& e, const QString& nombre, const QString& resto = {}) {
    e.plantilla(nombre, "{{#filas}}[{{COLUMNA2}}]{{/filas}}" + resto);
    const QString archivo = e.archivo(nombre.toLower() + ".html");
    exportar(e.reporte, archivo, clsReporte::kFormatoHTML);
    return archivo;
}

// ---- Rows, formulas and the order of the staged rows ----

TEST(ImprimirReporte, StagedRowsAndFormulasRenderedToHtml) {
    EntornoReporte e;
    stageTicket(e);
    const QString archivo = e.archivo("ticket.html");
    exportar(e.reporte, archivo, "22");  // the text form some callers use
    ASSERT_TRUE(e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, "DSN=x; UID=u; PWD=secreto", {},
                                          "FECHA = '01/03/2024'", "EMPRESA= 'Kiosco <Sol>'",
                                          "NOMBREEMPRESA= 'Kiosco'", "ENCABEZADO = 'CIERRE NRO: 12'"))
        << e.reporte.UltimoError().toStdString();
    EXPECT_TRUE(e.dialogos->mensajes.isEmpty());
    const QString html = EntornoReporte::leer(archivo);
    EXPECT_TRUE(html.contains("<h1>Kiosco &lt;Sol&gt;</h1>")) << html.toStdString();  // database text is escaped
    EXPECT_TRUE(html.contains("CIERRE NRO: 12 &mdash; Fecha: 01/03/2024"));
    EXPECT_TRUE(html.contains("TARJETA &lt;VISA&gt; &amp; Cia"));
    EXPECT_FALSE(html.contains("CUENTA AJENA"));  // another workstation's row
    EXPECT_FALSE(html.contains("secreto"));
    // Staging order (ID), whatever the TIPO.
    const QStringList orden = {"CAJA EFECTIVO", "TARJETA &lt;VISA&gt;", "BILLETE 1000", "BILLETE USD 100", "BILLETE 500",
                               "EFECTIVO INFORMADO"};
    qsizetype anterior = -1;
    for (const QString& t : orden) {
        const qsizetype p = html.indexOf(t);
        EXPECT_GT(p, anterior) << t.toStdString();
        anterior = p;
    }
    // Counted notes grouped by their currency account, in order of first
    // appearance.
    const qsizetype pesos = html.indexOf("<h2>Billetes PESOS</h2>");
    const qsizetype dolares = html.indexOf("<h2>Billetes DOLARES</h2>");
    ASSERT_GE(pesos, 0);
    ASSERT_GT(dolares, pesos);
    const QString grupoPesos = html.mid(pesos, dolares - pesos);
    EXPECT_TRUE(grupoPesos.contains("BILLETE 1000"));
    EXPECT_TRUE(grupoPesos.contains("BILLETE 500"));
    EXPECT_FALSE(grupoPesos.contains("USD"));
}

TEST(ImprimirReporte, PdfIsProducedAndReadsBack) {
    EntornoReporte e;
    stageTicket(e);
    const QString archivo = e.archivo("ticket.pdf");
    exportar(e.reporte, archivo, clsReporte::kFormatoPDF);
    ASSERT_TRUE(e.reporte.ImprimirReporte("C:\\Sistema\\ZKR_RPT_CACHE\\prueba.RPT", {""}, kSeleccionTicket, {},
                                          "EMPRESA = 'Almacen Don Tito O'Brien'", "ENCABEZADO = 'CIERRE NRO: 77'"))
        << e.reporte.UltimoError().toStdString();
    ASSERT_TRUE(QFileInfo(archivo).size() > 0);
    EXPECT_TRUE(EntornoReporte::leer(archivo).startsWith("%PDF"));
    const QString texto = EntornoReporte::textoPdf(archivo);
    for (const char* esperado : {"Almacen Don Tito O'Brien", "CIERRE NRO: 77", "CAJA EFECTIVO", "1500,25", "TARJETA <VISA> & Cia",
                                 "Billetes DOLARES", "BILLETE USD 100", "EFECTIVO INFORMADO"})
        EXPECT_TRUE(texto.contains(esperado)) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("CUENTA AJENA"));
}

// RTF: the laid-out page as rich text, read back by the system's own RTF reader.
TEST(ImprimirReporte, RtfIsProducedAndReadsBack) {
    EntornoReporte e;
    stageTicket(e);
    const QString archivo = e.archivo("ticket.rtf");
    exportar(e.reporte, archivo, clsReporte::kFormatoRTF);
    ASSERT_TRUE(e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, {}, "EMPRESA = 'Almacén Ñandú {O'Brien}'",
                                          "ENCABEZADO = 'CIERRE NRO: 77'"))
        << e.reporte.UltimoError().toStdString();
    const QString rtf = QString::fromLatin1(EntornoReporte::leer(archivo).toLatin1());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.left(80).toStdString();
    const QString texto = TextoPlanoRtf(rtf);
    for (const char* esperado : {"Almacén Ñandú {O'Brien}", "CIERRE NRO: 77", "CAJA EFECTIVO", "1500,25", "TARJETA <VISA> & Cia",
                                 "BILLETE USD 100", "EFECTIVO INFORMADO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("CUENTA AJENA"));
    EXPECT_TRUE(e.dialogos->mensajes.isEmpty());
}

// XLS: what the layout prints as a workbook: its heading lines, then its
// table, each row under the layout's captions; amounts are numbers.
TEST(ImprimirReporte, XlsHoldsWhatTheLayoutPrintsUnderItsCaptions) {
    EntornoReporte e;
    stageTicket(e);
    const QString archivo = e.archivo("ticket.xls");
    exportar(e.reporte, archivo, "25");
    ASSERT_TRUE(e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, {}, "EMPRESA = 'Kiosco <Sol>'"))
        << e.reporte.UltimoError().toStdString();
    const QHash<QString, QString> celdas = prueba::CeldasXlsx(archivo);
    EXPECT_EQ(celdas.value("A1"), "Kiosco <Sol>") << QStringList(celdas.values()).join("|").toStdString();
    // The captions' row, then one row per report row beneath them.
    int titulos = 0;
    while (titulos < 10 && celdas.value("A" + QString::number(titulos)) != "Tipo") ++titulos;
    ASSERT_LT(titulos, 10) << QStringList(celdas.values()).join("|").toStdString();
    const QString t = QString::number(titulos);
    EXPECT_EQ(celdas.value("B" + t), QString::fromUtf8("Sección"));
    EXPECT_EQ(celdas.value("C" + t), "Detalle");
    EXPECT_EQ(celdas.value("D" + t), "Importe");
    QStringList valores;
    for (int fila = titulos + 1; celdas.contains("C" + QString::number(fila)); ++fila) valores << celdas.value("C" + QString::number(fila));
    EXPECT_EQ(valores, QStringList({"CAJA EFECTIVO", "TARJETA <VISA> & Cia", "BILLETE 1000", "BILLETE USD 100", "BILLETE 500",
                                    "EFECTIVO INFORMADO"}));
    EXPECT_EQ(celdas.value("D" + QString::number(titulos + 1)), "1500.25");
    // Nothing the layout does not print: no staged column's name.
    for (const QString& v : celdas.values())
        for (const char* columna : {"USUARIO", "IDCOMPROBANTE", "COLUMNA2", "TIPO"}) EXPECT_NE(v, QString::fromLatin1(columna));
    EXPECT_TRUE(e.dialogos->mensajes.isEmpty());

    // A folder that cannot take it says so and leaves nothing.
    exportar(e.reporte, e.archivo("no/existe/ticket.xls"), "25");
    EXPECT_FALSE(e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, {}));
    ASSERT_EQ(e.dialogos->mensajes.size(), 1);
    // In the words the PDF and HTML exports use.
    EXPECT_EQ(e.dialogos->mensajes[0].texto,
              "No se pudo grabar el archivo \"" + e.archivo("no/existe/ticket.xls") + "\": la carpeta no existe.");
}

// The page is laid out on the paper's printable width: a ticket line that
// fits in 74 mm must not wrap (without a page size the document printed
// inside extra 2 cm margins, 34 mm on an 80 mm roll).
TEST(ImprimirReporte, ANarrowPaperUsesItsWholeWidth) {
    EntornoReporte e;
    const QString linea = "EFECTIVO INFORMADO TOTAL DEL DIA 1.234.567,89";
    e.plantilla("ANCHO80", "{{! reporte\npapel: 80x200\nmargen: 3\n}}<p style=\"font-size: 7pt\">" + linea + "</p>");
    const QString archivo = e.archivo("ancho.pdf");
    exportar(e.reporte, archivo, clsReporte::kFormatoPDF);
    ASSERT_TRUE(e.reporte.ImprimirReporte("ANCHO80", {""}, {}, {})) << e.reporte.UltimoError().toStdString();
    const QString texto = EntornoReporte::textoPdf(archivo);
    bool enUnaLinea = false;
    for (const QString& l : texto.split('\n')) enUnaLinea = enUnaLinea || l.simplified() == linea;
    EXPECT_TRUE(enUnaLinea) << texto.toStdString();
}

TEST(ImprimirReporte, NoRowsStillGivesTheFormulas) {
    EntornoReporte e;
    const QString archivo = e.archivo("vacio.pdf");
    exportar(e.reporte, archivo, 31);
    ASSERT_TRUE(e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, {}, "EMPRESA = 'Kiosco Vacio'"));
    const QString texto = EntornoReporte::textoPdf(archivo);
    EXPECT_TRUE(texto.contains("Kiosco Vacio"));
    EXPECT_TRUE(texto.contains("Sin movimientos."));
}

TEST(ImprimirReporte, SortFieldsOrderTheRows) {
    EntornoReporte e;
    stageTicket(e);
    const QString archivo = exportarLista(e, "ORDEN");
    const QString seleccion = "{AUX_MV_CPTE.USUARIO} = '" + kPuesto + "' AND {AUX_MV_CPTE.TIPO}='XN'";
    ASSERT_TRUE(e.reporte.ImprimirReporte("ORDEN", {"-{Aux_Mv_Cpte.ID}"}, seleccion, {}));
    EXPECT_EQ(EntornoReporte::leer(archivo), "[BILLETE 500][BILLETE USD 100][BILLETE 1000]");
    ASSERT_TRUE(e.reporte.ImprimirReporte("ORDEN", {"+{AUX_MV_CPTE.SECCION}", "+{AUX_MV_CPTE.COLUMNA2}"}, seleccion, {}));
    EXPECT_EQ(EntornoReporte::leer(archivo), "[BILLETE USD 100][BILLETE 1000][BILLETE 500]");

    EXPECT_FALSE(e.reporte.ImprimirReporte("ORDEN", {"ID"}, seleccion, {}));
    ASSERT_EQ(e.dialogos->mensajes.size(), 1);
    EXPECT_TRUE(e.dialogos->mensajes[0].texto.contains("El campo de orden «ID» no es «+{TABLA.CAMPO}»"));
}

TEST(ImprimirReporte, WithoutSortFieldsStagedRowsComeInTheOrderTheyWereWritten) {
    EntornoReporte e;
    // Several vouchers of one workstation, staged in an order that no index
    // of the table follows.
    for (const char* fila : {"B|primera", "A|segunda", "C|tercera", "A|cuarta"}) {
        const QStringList p = QString(fila).split('|');
        e.ejecutar("INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,Columna2) VALUES ('PC1|CAJA','FC  ','" +
                   p[0] + "',0,'IN','" + p[1] + "')");
    }
    const QString archivo = exportarLista(e, "LISTA");
    ASSERT_TRUE(e.reporte.ImprimirReporte("LISTA", {""}, "{AUX_MV_CPTE.USUARIO} = 'PC1|CAJA'", {}));
    EXPECT_EQ(EntornoReporte::leer(archivo), "[primera][segunda][tercera][cuarta]");
}

TEST(ImprimirReporte, TextsCompareAsOnSqlServer) {
    EntornoReporte e;
    stageTicket(e);
    const QString archivo = exportarLista(e, "CUENTA");
    // Letter case and trailing blanks do not tell texts apart.
    ASSERT_TRUE(e.reporte.ImprimirReporte("cuenta", {""}, "{AUX_MV_CPTE.TC} = 'cz  ' AND {AUX_MV_CPTE.USUARIO}='PC2|OTRO'", {}));
    EXPECT_EQ(EntornoReporte::leer(archivo), "[CUENTA AJENA]");
}

// ---- Values from outside never change the statement ----

TEST(ImprimirReporte, InjectionInValuesStaysABoundValue) {
    EntornoReporte e;
    stageTicket(e);
    const QString archivo = exportarLista(e, "LISTA", "{{^hay_filas}}ninguna{{/hay_filas}}");
    // A key written through the literal formatter: the quotes are doubled and
    // the whole text is one value.
    const QString malicioso = "x' OR '1'='1'; DELETE FROM AUX_MV_CPTE; --";
    const QString seleccion = "{AUX_MV_CPTE.USUARIO} = " + gConexion().FormatoSQL(malicioso, "'");
    ASSERT_TRUE(e.reporte.ImprimirReporte("LISTA", {""}, seleccion, {})) << e.reporte.UltimoError().toStdString();
    EXPECT_EQ(EntornoReporte::leer(archivo), "ninguna");
    EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE"), 7);

    // The same text pasted raw breaks out of its quotes: refused, nothing run.
    QFile::remove(archivo);
    EXPECT_FALSE(e.reporte.ImprimirReporte("LISTA", {""}, "{AUX_MV_CPTE.USUARIO} = '" + malicioso + "'", {}));
    ASSERT_EQ(e.dialogos->mensajes.size(), 1);
    EXPECT_TRUE(e.dialogos->mensajes[0].texto.startsWith("La fórmula de selección no se puede traducir"));
    EXPECT_EQ(e.dialogos->mensajes[0].icono(), vb::vbCritical);
    EXPECT_FALSE(QFileInfo::exists(archivo));
    EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE"), 7);
}

// ---- Destinations ----

TEST(ImprimirReporte, ScreenShowsThePreview) {
    EntornoReporte e;
    stageTicket(e);
    e.reporte.setDestinoReporte(e.reporte.DestinoPantalla());
    ASSERT_TRUE(e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, {}, "EMPRESA = 'Kiosco'"));
    ASSERT_EQ(e.salida.llamadas.size(), 1);
    const auto& ll = e.salida.llamadas[0];
    EXPECT_EQ(ll.tipo, "Mostrar");
    EXPECT_EQ(ll.titulo, "PRUEBA");
    EXPECT_TRUE(ll.texto.contains("Kiosco"));
    EXPECT_TRUE(ll.texto.contains("CAJA EFECTIVO"));
    EXPECT_EQ(ll.pagina.pageSize().id(), QPageSize::A4);
    EXPECT_DOUBLE_EQ(ll.pagina.margins(QPageLayout::Millimeter).left(), 12.0);
    // Code 0 is also what the voucher print uses when none is configured.
    EXPECT_EQ(e.reporte.DestinoPantalla(), 0);
    EXPECT_EQ(e.reporte.DestinoArchivo(), 2);
}

TEST(ImprimirReporte, PrinterGetsTheChosenPrinterAndReportsItsFailure) {
    EntornoReporte e;
    stageTicket(e);
    e.plantilla("TICKET80", "{{! reporte\norigen: AUX_MV_CPTE\npapel: 80x200\nmargen: 3\n}}{{formulas.CAJA}}");
    e.reporte.setDestinoReporte(e.reporte.DestinoImpresora());
    e.reporte.setImpresoraReporte("EPSON TM-T20", "EPSON TM-T20", "USB001");
    ASSERT_TRUE(e.reporte.ImprimirReporte("TICKET80", {""}, kSeleccionTicket, {}, {}, {}, "CAJA = '   1 Caja principal'"));
    ASSERT_EQ(e.salida.llamadas.size(), 1);
    EXPECT_EQ(e.salida.llamadas[0].tipo, "Imprimir");
    EXPECT_EQ(e.salida.llamadas[0].impresora, "EPSON TM-T20");
    EXPECT_TRUE(e.salida.llamadas[0].texto.contains("1 Caja principal"));
    const QSizeF papel = e.salida.llamadas[0].pagina.pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(papel.width(), 80, 0.5);
    EXPECT_NEAR(papel.height(), 200, 0.5);

    e.salida.errorImpresora = "No se encuentra la impresora «EPSON TM-T20».";
    EXPECT_FALSE(e.reporte.ImprimirReporte("TICKET80", {""}, kSeleccionTicket, {}));
    ASSERT_EQ(e.dialogos->mensajes.size(), 1);
    EXPECT_EQ(e.dialogos->mensajes[0].texto, "No se encuentra la impresora «EPSON TM-T20».");
    EXPECT_EQ(e.reporte.UltimoError(), e.dialogos->mensajes[0].texto);
}

TEST(ImprimirReporte, DestinationsThatCannotBeProducedSaySo) {
    struct Caso {
        qint16 destino;
        QVariant formato;
        const char* archivo;
        const char* mensaje;
    };
    const QList<Caso> casos = {
        {2, 7, "x.rpt", "El reporte PRUEBA no se puede exportar en formato RPT: este sistema lo exporta en PDF, HTML, RTF o XLS."},
        {2, "abc", "x.pdf", "El formato de exportación «abc» del reporte PRUEBA no existe."},
        {2, 99, "x.pdf", "El formato de exportación «99» del reporte PRUEBA no existe."},
        {2, 31, "", "Falta el nombre del archivo al que se exporta el reporte PRUEBA."},
        {3, 31, "x.pdf", "El reporte PRUEBA no se puede enviar por correo desde la impresión: envíelo desde la ventana de envío."},
        {9, 31, "x.pdf", "El destino 9 del reporte PRUEBA no existe."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        EntornoReporte e;
        const QString archivo = *c.archivo ? e.archivo(c.archivo) : QString();
        e.reporte.setDestinoReporte(c.destino);
        e.reporte.OpcionExportar("printfilename", archivo);
        e.reporte.OpcionExportar("PRINTFILETYPE", c.formato);
        EXPECT_FALSE(e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, {}));
        ASSERT_EQ(e.dialogos->mensajes.size(), 1);
        EXPECT_EQ(e.dialogos->mensajes[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(e.dialogos->mensajes[0].titulo, "Aviso al Operador");
        EXPECT_EQ(e.dialogos->mensajes[0].icono(), vb::vbExclamation);
        EXPECT_TRUE(QDir(e.salidas.path()).isEmpty());
        EXPECT_TRUE(e.salida.llamadas.isEmpty());
    }
}

TEST(ImprimirReporte, AFileThatCannotBeWrittenSaysSo) {
    EntornoReporte e;
    const QString archivo = e.archivo("no/existe/la/carpeta.pdf");
    exportar(e.reporte, archivo, 31);
    EXPECT_FALSE(e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, {}));
    ASSERT_EQ(e.dialogos->mensajes.size(), 1);
    EXPECT_TRUE(e.dialogos->mensajes[0].texto.startsWith("No se pudo grabar el archivo")) << e.dialogos->mensajes[0].texto.toStdString();
    EXPECT_TRUE(e.dialogos->mensajes[0].texto.contains("la carpeta no existe")) << e.dialogos->mensajes[0].texto.toStdString();
}

// A disk that takes no more than a few bytes (the file-size limit stands in
// for a full disk): every export refuses in the same words, naming the file
// and the cause, and leaves nothing in the folder, neither under the file's
// name nor beside it. The spreadsheet once said the library's English text.
TEST(ImprimirReporte, EveryExportOnAFullDiskSaysSoAlikeAndLeavesNoFile) {
    for (const auto& [extension, formato] : {std::pair{"pdf", clsReporte::kFormatoPDF}, std::pair{"html", clsReporte::kFormatoHTML},
                                             std::pair{"rtf", clsReporte::kFormatoRTF}, std::pair{"xls", clsReporte::kFormatoXLS}}) {
        SCOPED_TRACE(extension);
        EntornoReporte e;
        stageTicket(e);
        const QString archivo = e.archivo(QStringLiteral("ticket.") + QLatin1String(extension));
        exportar(e.reporte, archivo, formato);
        bool ok = true;
        {
            LimiteArchivo limite(64);
            ASSERT_TRUE(limite.activo());
            ok = e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, {}, "EMPRESA = 'Kiosco'");
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(e.dialogos->mensajes.size(), 1);
        EXPECT_EQ(e.dialogos->mensajes[0].texto, "No se pudo grabar el archivo \"" + archivo +
                                                     "\": el archivo supera el tamaño que se permite escribir.");
        EXPECT_TRUE(QDir(e.salidas.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << QDir(e.salidas.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
    }
}

// A report saved, and saved again over itself, under a name near the 255
// bytes a name may have on disk (accented): PDF and HTML alike.
TEST(ImprimirReporte, AFileNameOfTwoHundredFiftyBytesIsWrittenAndRewritten) {
    EntornoReporte e;
    for (const auto& [extension, formato] : {std::pair{QStringLiteral(".pdf"), 31}, std::pair{QStringLiteral(".html"), 22}}) {
        SCOPED_TRACE(extension.toStdString());
        QString nombre = QStringLiteral("Cierre ");
        while (nombre.toUtf8().size() + extension.size() < 250) nombre += QStringLiteral("ñ");
        if (nombre.toUtf8().size() + extension.size() > 250) nombre.chop(1), nombre += QStringLiteral("x");
        nombre += extension;
        ASSERT_EQ(nombre.toUtf8().size(), 250);
        const QString archivo = e.archivo(nombre);
        exportar(e.reporte, archivo, formato);
        for (const char* empresa : {"EMPRESA = 'Kiosco Uno'", "EMPRESA = 'Kiosco Dos'"}) {
            ASSERT_TRUE(e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, {}, empresa))
                << e.reporte.UltimoError().toStdString();
            const QString texto = formato == 31 ? EntornoReporte::textoPdf(archivo) : EntornoReporte::leer(archivo);
            EXPECT_TRUE(texto.contains(QString::fromLatin1(empresa).section('\'', 1, 1))) << texto.toStdString();
        }
        EXPECT_TRUE(e.dialogos->mensajes.isEmpty());
    }
}

// ---- Missing and broken templates ----

TEST(ImprimirReporte, MissingTemplateIsNamed) {
    EntornoReporte e;
    e.reporte.setDestinoReporte(e.reporte.DestinoPantalla());
    EXPECT_FALSE(e.reporte.ImprimirReporte("C:\\Sistema\\NOEXISTE-X.rpt", {""}, kSeleccionTicket, {}));
    ASSERT_EQ(e.dialogos->mensajes.size(), 1);
    const auto& m = e.dialogos->mensajes[0];
    EXPECT_TRUE(m.texto.startsWith("No se encuentra el reporte NOEXISTE-X: falta su plantilla ")) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.endsWith(QDir::toNativeSeparators(clsReporte::CarpetaPlantillas() + "/NOEXISTE-X.html.")));
    EXPECT_EQ(m.icono(), vb::vbCritical);
    EXPECT_TRUE(e.salida.llamadas.isEmpty());
    EXPECT_EQ(clsReporte::PlantillaDe("NOEXISTE-X"), QString());
}

TEST(ImprimirReporte, TemplatesAreFoundWithoutRegardToCase) {
    EntornoReporte e;
    EXPECT_EQ(QFileInfo(clsReporte::PlantillaDe("/tmp/cache/prueba.rpt")).fileName(), "PRUEBA.html");
    EXPECT_EQ(QFileInfo(clsReporte::PlantillaDe("Prueba")).fileName(), "PRUEBA.html");
    // A path counts for its file name only.
    EXPECT_EQ(QFileInfo(clsReporte::PlantillaDe("../otra/carpeta/PRUEBA")).fileName(), "PRUEBA.html");
    EXPECT_EQ(clsReporte::PlantillaDe(".."), QString());
}

TEST(ImprimirReporte, BrokenTemplatesAndFormulasAreReportedNotSkipped) {
    struct Caso {
        const char* plantilla;
        QString formula;
        QString subreporte;
        const char* mensaje;
    };
    const QList<Caso> casos = {
        {"{{#filas}}sin cierre", {}, {}, "La plantilla "},
        {"{{! reporte\npapel: enorme\n}}x", {}, {}, "no es A4, CARTA, OFICIO ni ancho x alto"},
        {"{{! reporte\ncolor: rojo\n}}x", {}, {}, "la clave «color» no existe"},
        {"x{{> NOHAY}}", {}, {}, "No se encuentra el subreporte «NOHAY»"},
        {"x{{> ../ROTO}}", {}, {}, "No se encuentra el subreporte «../ROTO»"},  // never a file out of the folder
        {"x", {}, "RP_CpteObs", "No se encuentra el subreporte RP_CpteObs del reporte ROTO"},
        {"x", "EMPRESA = sin comillas", {}, "La fórmula «EMPRESA = sin comillas» no se puede usar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        EntornoReporte e;
        e.plantilla("ROTO", QString::fromUtf8(c.plantilla));
        e.reporte.setDestinoReporte(0);
        EXPECT_FALSE(e.reporte.ImprimirReporte("ROTO", {""}, kSeleccionTicket, {}, c.formula, {}, {}, {}, {}, c.subreporte));
        ASSERT_EQ(e.dialogos->mensajes.size(), 1);
        EXPECT_TRUE(e.dialogos->mensajes[0].texto.contains(QString::fromUtf8(c.mensaje)))
            << e.dialogos->mensajes[0].texto.toStdString();
        EXPECT_TRUE(e.salida.llamadas.isEmpty());
    }
}

// ---- Sub-reports, joins, dates ----

TEST(ImprimirReporte, SubReportsArePartialsOfTheFolder) {
    EntornoReporte e;
    stageTicket(e);
    e.plantilla("SUBOBS", "<i>{{formulas.EMPRESA}}: {{#tipos.MP.filas}}({{COLUMNA2}}){{/tipos.MP.filas}}</i>");
    e.plantilla("CONSUB", "<p>principal</p>{{> SubObs}}");
    const QString archivo = e.archivo("s.html");
    exportar(e.reporte, archivo, 22);
    ASSERT_TRUE(e.reporte.ImprimirReporte("CONSUB", {""}, kSeleccionTicket, {}, "EMPRESA='K'", {}, {}, {}, {}, "SUBOBS"))
        << e.reporte.UltimoError().toStdString();
    EXPECT_EQ(EntornoReporte::leer(archivo), "<p>principal</p><i>K: (CAJA EFECTIVO)(TARJETA &lt;VISA&gt; &amp; Cia)</i>");
}

TEST(ImprimirReporte, ReportOverVoucherAndStagedRows) {
    EntornoReporte e;
    e.ejecutar("INSERT INTO V_MV_CPTE (TC,SUCURSAL,NUMERO,LETRA,IDCOMPROBANTE,IDCOMPLEMENTO,NOMBRE,FECHA) VALUES "
               "('FC  ','0001','00001234','A','000100001234A',0,'Cliente Uno','2024-03-01 00:00:00')");
    e.ejecutar("INSERT INTO V_MV_CPTE (TC,SUCURSAL,NUMERO,LETRA,IDCOMPROBANTE,IDCOMPLEMENTO,NOMBRE,FECHA) VALUES "
               "('FC  ','0001','00001235','A','000100001235A',0,'Cliente Dos','2024-03-02 10:30:00')");
    for (const char* linea : {"Yerba", "Azucar"})
        e.ejecutar(QString("INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,Columna1,Columna2) VALUES "
                           "('PC1|CAJA','FC  ','000100001234A',0,'IN','A1','%1')").arg(linea));
    e.ejecutar("INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,Columna2) VALUES "
               "('PC9|OTRA','FC  ','000100001234A',0,'IN','Ajena')");
    const QString seleccion =
        " {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
        "{Aux_MV_CPte.USUARIO} = 'PC1|CAJA'";
    const QString archivo = e.archivo("fc.html");
    exportar(e.reporte, archivo, 22);

    // Two tables and no word on how to join them.
    e.plantilla("FC-A", "{{#filas}}x{{/filas}}");
    EXPECT_FALSE(e.reporte.ImprimirReporte("FC-A", {""}, seleccion, {}));
    ASSERT_EQ(e.dialogos->mensajes.size(), 1);
    EXPECT_TRUE(e.dialogos->mensajes[0].texto.contains("nombra varias tablas (V_MV_CPTE, Aux_MV_CPte)"));

    e.plantilla("FC-A",
                "{{! reporte\norigen: V_MV_CPTE INNER JOIN AUX_MV_CPTE ON AUX_MV_CPTE.TC = V_MV_CPTE.TC AND "
                "AUX_MV_CPTE.IDCOMPROBANTE = V_MV_CPTE.IDCOMPROBANTE AND AUX_MV_CPTE.IDCOMPLEMENTO = V_MV_CPTE.IDCOMPLEMENTO\n"
                "orden: AUX_MV_CPTE.ID\n}}{{#filas}}[{{NOMBRE}} {{FECHA}}: {{COLUMNA2}}]{{/filas}}");
    ASSERT_TRUE(e.reporte.ImprimirReporte("FC-A", {""}, seleccion, {})) << e.reporte.UltimoError().toStdString();
    EXPECT_EQ(EntornoReporte::leer(archivo), "[Cliente Uno 01/03/2024: Yerba][Cliente Uno 01/03/2024: Azucar]");

    // A date selection takes the whole day, times included.
    e.plantilla("DIA", "{{#filas}}[{{NUMERO}} {{FECHA}}]{{/filas}}");
    ASSERT_TRUE(e.reporte.ImprimirReporte("DIA", {""}, " {V_MV_CPTE.FECHA}=Date(2024, 3, 2)", {}));
    EXPECT_EQ(EntornoReporte::leer(archivo), "[00001235 02/03/2024 10:30:00]");
}

// ---- The job ----

TEST(ImprimirReporte, LoadedFormulasLastUntilTheEndOfTheJob) {
    EntornoReporte e;
    e.plantilla("F", "{{formulas.NOMBREEMPRESA}}|{{formulas.ENCABEZADO}}|{{formulas.CONDICION_IVA}}");
    const QString archivo = e.archivo("f.html");
    exportar(e.reporte, archivo, 22);
    e.reporte.CargarFormulas({"NombreEmpresa = 'Kiosco'", "Condicion IVA= 'IVA:Monotributo'", "Encabezado = 'X'", ""}, 0);
    ASSERT_TRUE(e.reporte.ImprimirReporte("F", {""}, {}, {}, {}, {}, {}, "Encabezado = 'ORIGINAL'"));
    EXPECT_EQ(EntornoReporte::leer(archivo), "Kiosco|ORIGINAL|IVA:Monotributo");
    ASSERT_TRUE(e.reporte.ImprimirReporte("F", {""}, {}, {}, {}, {}, {}, "Encabezado = 'DUPLICADO'"));
    EXPECT_EQ(EntornoReporte::leer(archivo), "Kiosco|DUPLICADO|IVA:Monotributo");
    e.reporte.FinalizarImpresion(30);
    ASSERT_TRUE(e.reporte.ImprimirReporte("F", {""}, {}, {}));
    EXPECT_EQ(EntornoReporte::leer(archivo), "||");
    // The destination and the export options outlive the job.
    EXPECT_EQ(e.reporte.DestinoReporte(), e.reporte.DestinoArchivo());
    EXPECT_EQ(e.reporte.OpcionExportar("PrintFileName").toString(), archivo);
}

TEST(ImprimirReporte, NoConnectionIsSaid) {
    EntornoReporte e;
    gConexion().Cerrar();
    exportar(e.reporte, e.archivo("n.pdf"), 31);
    EXPECT_FALSE(e.reporte.ImprimirReporte("PRUEBA", {""}, kSeleccionTicket, {}));
    ASSERT_EQ(e.dialogos->mensajes.size(), 1);
    EXPECT_EQ(e.dialogos->mensajes[0].texto, "No hay conexión con la base de datos para leer los datos del reporte.");
}

TEST(SalidaReporteQt, AnUnknownPrinterIsNamedNotPrintedTo) {
    QTextDocument documento;
    documento.setPlainText("x");
    QString error;
    SalidaReporteQt qt;
    EXPECT_FALSE(qt.Imprimir(documento, QPageLayout(), "IMPRESORA QUE NO EXISTE", "R", &error));
    EXPECT_EQ(error, "No se encuentra la impresora «IMPRESORA QUE NO EXISTE».");
}

TEST(gReporte, IsOneSharedPrinter) {
    EXPECT_EQ(&gReporte(), &gReporte());
}

}  // namespace
