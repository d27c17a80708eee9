// The voucher layouts of reports/ on the demo database: a voucher staged as
// the send window stages it, printed through the report printer to a real
// PDF with the named formulas the voucher print gives, on the layout its
// report name chooses.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "CeldasXlsx.h"
#include "PdfPrueba.h"
#include "ReportePrueba.h"
#include "ModConfiguracion.h"
#include "ImpresoraComprobante.h"
#include "ModUnidadNegocio.h"
#include "SeleccionReporte.h"
#include "StagingComprobantes.h"
#include "clsEstacion.h"

namespace {

using prueba::QrDePagina;
using prueba::TamanoPagina;
using prueba::TextoSimplePdf;

// Prints demo vouchers through the real report printer and checks the resulting file. Google Test
// builds a new fixture object for each TEST_F, so base, reporte and salidas are not shared between
// tests. The usual path is: change rows with sql() where needed, stage the voucher with
// StageComprobante, print it with imprimir() and read the text, images or cells back from the
// file. Staging has to come before printing, because the selection asks for staged rows of this
// workstation. A test that changes settings calls reabrir() before it stages.
class PlantillasComprobante : public ::testing::Test {
protected:
    void SetUp() override {
        reabrir();
        clsReporte::EstablecerCarpetaPlantillas({});
    }
    // A fresh run-time state on the demo database (settings read anew).
    void reabrir() {
        // The modules are reset first and only then connected, so nothing set here is undone by
        // the reset. gConexion() is opened on the file behind base, which makes rows written
        // through sql() visible to program code that uses gConexion().
        prueba::ReiniciarModulos();
        prueba::AbrirSqlite(gConexion(), base.ruta());
        // The expected texts carry amounts with two decimals, such as 31.486,88.
        Estado().gCantidadDecimales = "2";
    }
    // Google Test runs this before the fixture's members are destroyed, so the modules are reset
    // while base still exists.
    void TearDown() override { prueba::ReiniciarModulos(); }

    QString demo(const QString& sql) { return base.valor(sql).toString(); }
    // Runs one statement on the connection of base and throws with the statement and the
    // database's message if it fails, which ends the test at that point instead of letting it
    // print half-made data. SQLite keeps temporary tables private to a connection, so the create,
    // update, insert and drop steps of a voucher copy must all go through here.
    void sql(const QString& texto) {
        QSqlQuery q(base.cn().BaseDatos());
        if (!q.exec(texto)) throw std::runtime_error((texto + " -> " + q.lastError().text()).toStdString());
    }

    // The station name and its user joined by a bar. It is the value the selections compare with
    // Aux_MV_CPte.USUARIO, so a print picks up only the rows staged under this station.
    static QString estacion() { return clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion(); }


    // The company of the demo vouchers: their business unit's, with the
    // company's settings where the unit has none.
    static DatosUnidadNegocio empresa() {
        DatosUnidadNegocio d;
        // The unit code is four characters wide with its digit at the right, hence the three
        // leading blanks.
        ObtieneDatosUnidadNegocio("   1", d);
        return d;
    }
    // The company formulas of the voucher print: name, address line, town,
    // postal code, telephone, IVA condition and CUIT.
    QStringList formulasEmpresa() {
        const DatosUnidadNegocio d = empresa();
        // The company data hold the VAT condition as a code; the page shows its description, so it
        // is looked up here. With the label added below, the demo company reads "IVA:IVA
        // Responsable Inscripto".
        const QString iva = demo("SELECT DESCRIPCION FROM TA_CONDIVA WHERE Codigo = '" + d.condicionIva.trimmed() + "'");
        // Each entry has the form name = 'text'. The tests search for these texts on the page,
        // labels included, so a changed label here needs the same change in the expected lists.
        return {"NombreEmpresa = '" + d.razonSocial + "'",
                "Direccion = '" + direccion() + "'",
                "Localidad= '" + Cfg("LOCALIDAD") + "'",
                "CodigoPostal= '" + Cfg("CPOSTAL") + "'",
                "Telefono= 'Telefono:" + Cfg("TELEFONO").trimmed() + "'",
                "Condicion IVA= 'IVA:" + iva + "'",
                "CUIT= 'CUIT:" + d.cuit + "'",
                "PieDePagina = 'Su pago: Efectivo 31486,88'",
                ""};
    }
    static QString direccion() {
        // Reads one setting by its key and trims it, so that padding stored with a value does not
        // widen the gaps in the one-line address.
        const auto c = [](const char* clave) { return Cfg(QString::fromLatin1(clave)).trimmed(); };
        return c("CALLE") + " " + c("NUMERO") + " (" + c("CPOSTAL") + ") " + c("LOCALIDAD") + " - " + c("PROVINCIA") +
               " Tel:" + c("TELEFONO");
    }
    // The optional formulas of one print: the electronic set, or the copy
    // label of an ordinary copy.
    static QStringList formulasCopia(bool electronico, const QString& copia) {
        // Both branches must return exactly five entries, since the callers pass f[0] to f[4] by
        // position. An ordinary copy fills only the fourth, with its copy label.
        if (!electronico) return {{}, {}, {}, "Encabezado = '" + copia + "'", {}};
        const DatosUnidadNegocio d = empresa();
        // The electronic set reuses formula names for other contents: Localidad carries the gross
        // income number, Direccion the start of activities, Encabezado the full address and
        // CodigoPostal the copy label. An electronic page is therefore expected to show "ORIGINAL"
        // by way of CodigoPostal, while an ordinary one gets it from Encabezado.
        return {"NombreEmpresa='" + d.razonSocial + "'", "Localidad='Ingresos Brutos: " + d.ingresosBrutos + "'",
                "Direccion='Inicio de Actividades: " + d.inicioActividades + "'",
                "Encabezado='" + direccion() + "'", "CodigoPostal='" + copia + "' "};
    }

    // Prints the staged voucher with the report file its report name gives,
    // as the voucher print does, to a PDF; answers the file printed with.
    QString imprimir(const QString& tc, const QString& id, const QString& pdf, bool electronico,
                     const QString& copia = "ORIGINAL", int formato = clsReporte::kFormatoPDF) {
        QStringList copias;
        // The report name is the voucher type and the letter that ends the id: "FC" with
        // "000100009001A" gives "FC-A". NombreReporte answers the layout file and also fills
        // copias, whose first entry is what gets printed below, so this call must come before
        // ImprimirReporte.
        const QString archivo = NombreReporte(tc + "-" + id.right(1), {}, copias, id).value_or(QString());
        // Destination, file name and file type are set on the shared reporte at each call, so a
        // test can print several vouchers one after another without a setting of the previous
        // print staying behind.
        reporte.setDestinoReporte(reporte.DestinoArchivo());
        reporte.OpcionExportar("PrintFileName", pdf);
        reporte.OpcionExportar("PrintFileType", formato);
        reporte.CargarFormulas(formulasEmpresa(), 0);
        const QStringList f = formulasCopia(electronico, copia);
        // The type is padded to four characters, "FC" becoming "FC  ", the width used for TC in
        // the rows these tests insert. The complement is fixed at 0 and the user at this station.
        const QString seleccion = " {V_MV_CPTE.TC} = '" + tc.leftJustified(4) + "' AND {V_MV_CPTE.IDCOMPROBANTE} = '" +
                                  id + "' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '" + estacion() +
                                  "'";
        // An EXPECT and not an ASSERT, because a fatal assertion can only be used in a function
        // returning void. After a failed print the function still goes on and answers the file
        // name, so the caller's own checks fail as well.
        EXPECT_TRUE(reporte.ImprimirReporte(copias[0], {""}, seleccion, {}, f[0], f[1], f[2], f[3], f[4]))
            << reporte.UltimoError().toStdString();
        // Called before returning, so that callers open the output file only after the print has
        // been finished.
        reporte.FinalizarImpresion(30);
        return archivo;
    }

    // Members are built in this order and destroyed in reverse. temporal therefore exists before
    // the database and outlives it, and reporte goes away while dialogos and base are still there.
    // salidas goes first and removes the printed files with it.
    prueba::TemporalPropio temporal;
    BaseTemporal base{true};
    GuionDialogos dialogos;
    clsReporte reporte;
    QTemporaryDir salidas;
};

TEST_F(PlantillasComprobante, TheDemoElectronicInvoiceOnPaper) {
    // Taken without a condition or an order, so the tests count on the demo data giving the one
    // electronic invoice that the expected texts describe.
    const QString id = demo("SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS");
    prueba::StageComprobante("FC", id);
    const QString pdf = salidas.filePath("efactura.pdf");
    const QString archivo = imprimir("FC", id, pdf, true);
    // The unit's folder of electronic layouts, with the QR code.
    EXPECT_EQ(QDir::fromNativeSeparators(archivo), "Reportes/CasaCentral/eFC-" + id.right(1) + ".RPT");
    // An error shown to the user as a dialog would not necessarily make the print call fail, so
    // the scripted dialogs are checked to have received no message.
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();

    const QString texto = TextoSimplePdf(pdf);
    // The number is cut from the 13-character id: four of branch, eight of number and one of
    // letter, so "000100009001A" would read "0001-00009001". Amounts are in the page's form, with
    // a dot for thousands and a comma for decimals, except the payment footer, whose text is
    // passed ready-made as a formula.
    const QStringList esperados = {
        "Almacén La Esquina",
        "CUIT:30-71234567-1",
        "IVA:IVA Responsable Inscripto",
        "Ingresos Brutos: 901-712345-6",
        "Inicio de Actividades: 01/03/2015",
        "ORIGINAL",
        "FACTURA",
        "COD. 006",
        "N° " + id.left(4) + "-" + id.mid(4, 8),
        "12/12/2026",
        "RODRIGUEZ, MARIA LAURA",
        "Consumidor Final",
        "Entrega a domicilio por la tarde",
        "FIDEOS SPAGHETTI 500 G",
        "LAVANDINA 1 L",
        "Lote: LT-0711 - 02/11/2026 Orig.CHINA",
        "Lote: LT-0712 LT-0713",
        "Envío sin cargo",
        "Gracias por su compra. Cambios dentro de los 30 días.",
        "31.486,88",
        "Son: treinta y un mil cuatrocientos ochenta y seis Pesos con 88/100",
        "Condiciones de pago: Contado: efectivo, tarjeta o transferencia",
        "Su pago: Efectivo 31486,88",
        "IVA Contenido: $ 5.464,67",
        "CAE N°: 76493821005712",
        "Fecha de Vto. de CAE: 22/12/2026",
    };
    // On a failure the whole page text is printed after the missing piece, which shows whether it
    // is absent or only written differently.
    for (const QString& e : esperados) EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
    // Items follow the staged order: heading, lines with their batches, other
    // concepts, footer.
    EXPECT_LT(texto.indexOf("FIDEOS SPAGHETTI 500 G"), texto.indexOf("LAVANDINA 1 L"));
    // indexOf gives -1 for a text that is not found, which would satisfy a "less than" on its left
    // side. The product names are already required by the list above; a missing "Otros Conceptos"
    // fails here, since -1 is not greater than the position of a product.
    EXPECT_LT(texto.indexOf("LAVANDINA 1 L"), texto.indexOf("Otros Conceptos"));
    EXPECT_LT(texto.indexOf("Otros Conceptos"), texto.indexOf("Gracias por su compra"));

    const QJsonObject qr = QrDePagina(pdf);
    // Fatal, because with an empty object each comparison below would fail too and hide the real
    // cause.
    ASSERT_FALSE(qr.isEmpty()) << "el código QR de la página no se pudo leer";
    EXPECT_EQ(qr["fecha"].toString(), "2026-12-12");
    // The tax number printed as 30-71234567-1 is a plain number in the code. It is too large for a
    // 32-bit int, so toInt() would give its default; a double holds whole numbers of this size
    // exactly. The same goes for the authorisation code below.
    EXPECT_EQ(qr["cuit"].toDouble(), 30712345671.0);
    // Converting both sides to int drops the leading zeros: a branch "0001" in the id is 1 in the
    // QR data.
    EXPECT_EQ(qr["ptoVta"].toInt(), id.left(4).toInt());
    EXPECT_EQ(qr["nroCmp"].toInt(), id.mid(4, 8).toInt());
    EXPECT_DOUBLE_EQ(qr["importe"].toDouble(), 31486.88);
    EXPECT_EQ(qr["moneda"].toString(), "PES");
    EXPECT_EQ(qr["codAut"].toDouble(), 76493821005712.0);
}

// The voucher as a workbook holds what its layout prints, in the layout's
// order under its captions, and none of the staged columns behind it (the
// workstation, the cashier's login, the seller, record times).
TEST_F(PlantillasComprobante, AWorkbookHoldsWhatTheLayoutPrintsAndNothingElse) {
    const QString id = demo("SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS");
    prueba::StageComprobante("FC", id);
    const QString xlsx = salidas.filePath("efactura.xlsx");
    // Same voucher and same electronic formulas as the PDF test; only the export format and the
    // file name differ.
    imprimir("FC", id, xlsx, true, "ORIGINAL", clsReporte::kFormatoXLS);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
    // Maps a cell reference such as "C12" to the cell's text.
    const QHash<QString, QString> celdas = prueba::CeldasXlsx(xlsx);
    ASSERT_FALSE(celdas.isEmpty());
    // The cell holding the text as one of its lines.
    const auto celda = [&](const QString& texto) {
        // A cell may hold several lines, so its text is split and one whole line has to match; a
        // part of a line does not count. QHash has no fixed order, so for a text standing in
        // several cells any of them may be answered. An empty reference means not found.
        for (auto it = celdas.cbegin(); it != celdas.cend(); ++it)
            if (it.value().split(QLatin1Char('\n')).contains(texto)) return it.key();
        return QString();
    };
    // The reference is cut at its first digit: "C12" gives row 12 here and column "C" in the next
    // helper. Rows are compared as numbers because as text "9" would sort after "12".
    const auto fila = [](const QString& ref) { return ref.mid(ref.indexOf(QRegularExpression("[0-9]"))).toInt(); };
    const auto columna = [](const QString& ref) { return ref.left(ref.indexOf(QRegularExpression("[0-9]"))); };
    for (const char* t : {"Almacén La Esquina", "FACTURA", "Comprobante Autorizado", "Descripción", "Importe",
                          "FIDEOS SPAGHETTI 500 G", "LAVANDINA 1 L", "CAE N°: 76493821005712"})
        EXPECT_FALSE(celda(QString::fromUtf8(t)).isEmpty()) << t << "\n" << QStringList(celdas.values()).join("|").toStdString();
    // The items stand under the layout's caption, in its order.
    const QString descripcion = celda("Descripción"), fideos = celda("FIDEOS SPAGHETTI 500 G"), lavandina = celda("LAVANDINA 1 L");
    // Two missing cells would both give an empty column and compare equal; the loop above has
    // already reported them in that case, as it looks for all three texts.
    EXPECT_EQ(columna(fideos), columna(descripcion));
    EXPECT_LT(fila(descripcion), fila(fideos));
    EXPECT_LT(fila(fideos), fila(lavandina));
    // The total is a number.
    EXPECT_FALSE(celda("31486.88").isEmpty()) << QStringList(celdas.values()).join("|").toStdString();

    // None of the staged columns' names, nor the workstation or the login.
    QStringList columnas;
    // The names come from the live tables and not from a fixed list, so a column added to either
    // table is covered without touching the test. Field 1 of table_info is the column name.
    for (const char* tabla : {"V_MV_CPTE", "AUX_MV_CPTE"}) {
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(QString("PRAGMA table_info(%1)").arg(tabla)));
        while (q.next()) columnas << q.value(1).toString();
    }
    // SQLite answers table_info for an unknown table with no rows and no error. Without this check
    // a wrong table name could leave the list empty and the search below would pass without
    // testing anything.
    ASSERT_GT(columnas.size(), 50);
    for (auto it = celdas.cbegin(); it != celdas.cend(); ++it) {
        // Column names are compared with the whole cell and with exact case, so a longer text that
        // merely includes such a word is accepted. The internal words below are stricter: they may
        // not occur anywhere in a cell, in whatever case.
        EXPECT_FALSE(columnas.contains(it.value())) << it.key().toStdString() << " " << it.value().toStdString();
        EXPECT_NE(it.value(), estacion());
        for (const char* interno : {"CAJERO1", "ADMIN", "USUARIO_LOGEADO", "IdVendedor"})
            EXPECT_FALSE(it.value().contains(QString::fromLatin1(interno), Qt::CaseInsensitive)) << it.value().toStdString();
    }
}

// A voucher of the demo day printed on the layout its report name chooses,
// and what that layout must and must not show.
struct Caso {
    // Shown in the trace of a failure, to tell which row of the table it belongs to.
    const char* que;
    // The type is given without padding, and the id must have 13 characters; primero() can supply
    // it from the demo data.
    QString tc, id;
    QString archivo;  // the report file chosen, as it ends
    // Texts that must be on the page and texts that must be absent. The second list is what tells
    // similar layouts apart, such as "IVA Contenido" on letter B against "Importe Neto Gravado" on
    // letter A.
    QStringList muestra, noMuestra;
    // Selects the electronic formula set, and in the test below also requires that the page has no
    // QR code.
    bool electronico = false;
    // In points of 1/72 inch: 210 mm / 25.4 * 72 is about 595.3, and 80 mm gives about 226.8.
    double anchoPuntos = 595.0;  // A4; the ticket is 80 mm wide
};

TEST_F(PlantillasComprobante, EachLayoutOnAVoucherOfItsKind) {
    const QString electronica = demo("SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS");
    // The voucher of this type with the lowest ID that meets the condition. The table has the
    // alias c so that a condition with a subquery can refer to the outer row, as the "factura B"
    // case does with c.IDCOMPROBANTE.
    const auto primero = [&](const QString& tc, const QString& condicion = "1 = 1") {
        return demo("SELECT IDCOMPROBANTE FROM V_MV_CPTE c WHERE TC = '" + tc + "' AND " + condicion +
                    " ORDER BY ID LIMIT 1");
    };
    // The demo day sells to final consumers (letter B): a letter A invoice to
    // a registered company, and an electronic one authorised before the QR
    // code was required, are made from the electronic invoice.
    const auto copia = [&](const QString& id, const QString& fecha) {
        // The row goes through a temporary table so that only the changed columns have to be named
        // and the rest are carried over as they are. A table made by CREATE TABLE AS has no key or
        // constraints, which is why its ID can be set to NULL before the row is inserted back.
        sql("CREATE TEMP TABLE c AS SELECT * FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '" + electronica + "'");
        // Branch, number and letter must agree with the new id: "000100009001A" gives '0001',
        // '00009001' and 'A'. The amounts of the heading stay those of the electronic invoice.
        sql("UPDATE c SET ID = NULL, SUCURSAL = '" + id.left(4) + "', NUMERO = '" + id.mid(4, 8) + "', LETRA = 'A', "
            "IDCOMPROBANTE = '" + id + "', NOMBRE = 'LOPEZ HNOS. S.A.', CondicionIva = '1', "
            "DOCUMENTONUMERO = '30-59876543-2', FECHA = '" + fecha + "'");
        sql("INSERT INTO V_MV_CPTE SELECT * FROM c");
        // Needed because the helper runs twice on one connection; the second CREATE would fail if
        // the table were still there.
        sql("DROP TABLE c");
        sql("CREATE TEMP TABLE i AS SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'FC' AND IDCOMPROBANTE = '" + electronica +
            "'");
        // Lines of letter A are stored before VAT.
        sql("UPDATE i SET ID = NULL, IDCOMPROBANTE = '" + id + "', IMPORTE = IMPORTE_S_IVA, TOTAL = round(IMPORTE_S_IVA * "
            "CANTIDAD, 2)");
        sql("INSERT INTO V_MV_CPTEINSUMOS SELECT * FROM i");
        sql("DROP TABLE i");
    };
    // This copy gets no row in V_MV_CPTE_ELECTRONICOS, so it is expected on the ordinary FC-A
    // layout and without a CAE. The next one gets such a row and an early date, and is expected on
    // the layout without QR code.
    copia("000100009001A", "2026-12-12 00:00:00");
    copia("000200009002A", "2021-02-28 00:00:00");
    // The type is padded to four characters as in the voucher rows. The expiry is stored year
    // first and expected on the page as 10/03/2021.
    sql("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, VencimientoCAE, Fecha_CPTE) VALUES "
        "('FC  ', '000200009002A', '71094455123456', '2021-03-10 00:00:00', '28/02/2021')");

    // For the letter A invoice the figures add up: lines of 10.408,86 and 15.613,35 make the net
    // 26.022,21, and with the VAT of 5.464,67 that gives 31.486,88. The delivery note without
    // prices may not show even a "$". File endings are compared with exact case, so .rpt and .RPT
    // are not interchangeable here.
    const QList<Caso> casos = {
        {"factura A", "FC", "000100009001A", "/FC-A.rpt",
         {"FACTURA", "COD. 001", "LOPEZ HNOS. S.A.", "IVA Responsable Inscripto", "P. Unit. s/IVA",
          "10.408,86", "15.613,35", "Importe Neto Gravado: $ 26.022,21", "IVA 21,00 %: $ 5.464,67", "Importe Total: $",
          "31.486,88", "ORIGINAL"},
         {"IVA Contenido", "CAE"}},
        {"factura A electrónica anterior al QR", "FC", "000200009002A", "Reportes/CasaCentral/eFC-A_SINQR.RPT",
         {"FACTURA", "COD. 001", "Importe Neto Gravado", "CAE N°: 71094455123456", "Fecha de Vto. de CAE: 10/03/2021",
          "Ingresos Brutos: 901-712345-6"},
         {"IVA Contenido"},
         true},
        {"factura B", "FC", primero("FC", "NOT EXISTS (SELECT 1 FROM V_MV_CPTE_ELECTRONICOS e WHERE e.IDCOMPROBANTE = "
                                          "c.IDCOMPROBANTE)"),
         "/FC-B.rpt", {"FACTURA", "COD. 006", "Consumidor Final", "IVA Contenido", "Importe Total", "Son:"},
         {"Importe Neto Gravado", "CAE"}},
        {"nota de crédito B", "NC", primero("NC"), "/NC-B.rpt",
         {"NOTA DE CRÉDITO", "COD. 008", "Lotes del comprobante: LT-0711|LT-0712"}, {"CAE"}},
        {"tique", "TK", primero("TK"), "/TK.rpt", {"TIQUE B N°", "TOTAL $", "Son:"}, {}, false, 226.8},
        {"factura pro-forma", "FP", primero("FP"), "/FP.RPT",
         {"FACTURA PROFORMA", "Documento no válido como factura", "Importe Total"}, {}},
        {"orden de trabajo", "OT", "000100000021X", "/OT.RPT",
         {"ORDEN DE TRABAJO", "Detalles de Tareas a Realizar", "Revision de heladera exhibidora",
          "Termostato nuevo, instalación y prueba", "01:30 hs"},
         {}},
        {"presupuesto en dólares", "PR", "000100000022X", "/PR.RPT",
         {"PRESUPUESTO", "Insumos - Materiales a Utilizar - Productos", "DOLARES"}, {}},
        {"remito sin precios", "RM", "000100000024X", "/RM-R.rpt",
         {"REMITO", "COD. 091", "Insumos - Materiales Utilizados - Productos (Sin Preparacion)", "Recibí conforme"},
         {"Importe", "P. Unitario", "$", "Son:"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Stops on an id that primero() did not find, which would be empty, before it is staged
        // and cut into its parts.
        ASSERT_EQ(c.id.size(), 13);
        prueba::StageComprobante(c.tc, c.id);
        // Type and id make the file name unique, so a case cannot read the page left by an earlier
        // one.
        const QString pdf = salidas.filePath(c.tc + c.id + ".pdf");
        const QString archivo = QDir::fromNativeSeparators(imprimir(c.tc, c.id, pdf, c.electronico));
        EXPECT_TRUE(archivo.endsWith(c.archivo)) << archivo.toStdString();
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
        const QString texto = TextoSimplePdf(pdf);
        for (const QString& e : c.muestra) EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
        for (const QString& e : c.noMuestra)
            EXPECT_FALSE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
        // One point of tolerance absorbs the rounding of the page size, such as 595.28 against
        // 595.
        EXPECT_NEAR(TamanoPagina(pdf).width(), c.anchoPuntos, 1.0);
        if (c.electronico) EXPECT_TRUE(QrDePagina(pdf).isEmpty()) << "sin código QR antes de la fecha de inicio";
    }
}

// The pictures of the staged voucher: the authority's logo of the data
// folder and the company logo, left or centred, beside the QR code.
TEST_F(PlantillasComprobante, AuthorityLogoAndCompanyLogo) {
    QTemporaryDir datos, imagenes;
    // Kept to be put back at the end, since the environment belongs to the whole process and would
    // carry over into tests that run later.
    const QByteArray antes = qgetenv("CIERRECAJA_HOME");
    qputenv("CIERRECAJA_HOME", datos.path().toUtf8());
    // The ASSERT leaves only this lambda, not the test; a picture that was not saved then shows up
    // as missing from the printed page.
    const auto dibujar = [](const QString& ruta, int ancho, int alto, const char* formato) {
        QImage i(ancho, alto, QImage::Format_RGB32);
        i.fill(Qt::darkBlue);
        ASSERT_TRUE(i.save(ruta, formato));
    };
    // The two pictures differ in size on purpose: the checks recognise them in the PDF by 90x30
    // and 120x60.
    dibujar(datos.filePath("ARCA.PNG"), 90, 30, "PNG");
    dibujar(imagenes.filePath("logo.jpg"), 120, 60, "JPG");
    // The folder is stored with its closing slash. The logo's file name appears in no setting
    // written here.
    sql("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('PRINTLOGO_FC_NC_ND', 'DATOS', 'SI'), "
        "('RUTAIMAGENES', 'DATOS', '" + imagenes.path() + "/')");
    const QString id = demo("SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS");
    // The pictures a page shows, by their size in pixels.
    const auto imagenesDe = [](const QString& pdf) {
        QStringList r;
        // pdfimages -list starts with two heading lines, skipped by mid(2). In each remaining line
        // fields 3 and 4, counted from 0, are width and height; the size check drops the blank
        // line at the end.
        for (const QString& l : prueba::SalidaDe("pdfimages", {"-list", pdf}).split('\n').mid(2)) {
            const QStringList c = l.simplified().split(' ');
            if (c.size() > 4) r << c[3] + "x" + c[4];
        }
        r.sort();
        return r;
    };
    for (const char* izquierda : {"SI", "NO"}) {
        SCOPED_TRACE(izquierda);
        // Removed before it is inserted, so the second round replaces the value of the first and
        // does not add a second row for the same key.
        sql(QString("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'FORMULARIOS_LOGO_IZQUIERDA'"));
        sql(QString("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('FORMULARIOS_LOGO_IZQUIERDA', 'DATOS', "
                    "'%1')").arg(izquierda));
        // The setting was written straight to the table, so the modules are reset to read it
        // again; staging follows because it must run under the new setting.
        reabrir();
        prueba::StageComprobante("FC", id);
        const QString pdf = salidas.filePath(QString("logo%1.pdf").arg(izquierda));
        imprimir("FC", id, pdf, true);
        // The QR code (its size follows its data), the authority and the company.
        const QStringList vistas = imagenesDe(pdf);
        // The QR code is only counted, as its pixel size is not fixed; the other two are then
        // identified by their size.
        EXPECT_EQ(vistas.size(), 3) << vistas.join(", ").toStdString();
        EXPECT_TRUE(vistas.contains("120x60")) << vistas.join(", ").toStdString();
        EXPECT_TRUE(vistas.contains("90x30")) << vistas.join(", ").toStdString();
        EXPECT_FALSE(QrDePagina(pdf).isEmpty());
    }
    // Without the setting, no company logo.
    sql("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'PRINTLOGO_FC_NC_ND'");
    // The image folder and the left-side setting are still in the table, so the missing logo can
    // only come from the deleted switch.
    reabrir();
    prueba::StageComprobante("FC", id);
    const QString pdf = salidas.filePath("sinlogo.pdf");
    imprimir("FC", id, pdf, true);
    EXPECT_FALSE(imagenesDe(pdf).contains("120x60")) << imagenesDe(pdf).join(", ").toStdString();
    qputenv("CIERRECAJA_HOME", antes);
    // qgetenv gives an empty array for a variable that did not exist, so in that case it is
    // removed again and not left defined as empty.
    if (antes.isEmpty()) qunsetenv("CIERRECAJA_HOME");
}

// The demo shop's printer table: what each type the day prints goes to.
TEST_F(PlantillasComprobante, TheDemoPrinterTable) {
    // One row of expectations: type padded to four characters, letter, printer as name and port
    // joined by a bar, number of copies and destination.
    struct Fila {
        const char *tc, *letra, *impresora;
        qint16 copias;
        const char* destino;
    };
    const Fila filas[] = {{"FC  ", "B", "Caja|USB001", 1, "Impresora"},
                          {"FC  ", "A", "Administracion|LPT1", 2, "Pantalla"},
                          {"TK  ", "B", "Ticketera 80mm|USB002", 1, "Impresora"},
                          {"RM  ", "X", "Deposito|LPT2", 3, "Pantalla"},
                          {"ND  ", "B", "", 0, "(sin cambio)"}};
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.tc);
        // Starting values that no expected row with a printer has. For the debit note, which is
        // expected without a printer, they show the difference: copias must be set from -1 to 0,
        // while destino must come back untouched as "(sin cambio)".
        QString impresora, destino = "(sin cambio)", estacion;
        qint16 copias = -1, lineas = -1;
        ObtieneImpresoraComprobante(f.tc, f.letra, impresora, copias, lineas, destino, estacion);
        EXPECT_EQ(impresora, f.impresora);
        EXPECT_EQ(copias, f.copias);
        EXPECT_EQ(destino, f.destino);
    }
}

// Every voucher layout of the program reads the staged rows with the
// formulas of its kind: no missing sub-report, no unknown key.
TEST_F(PlantillasComprobante, EveryVoucherLayoutPrints) {
    const QString id = demo("SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS");
    // One invoice serves all layouts, also those of credit notes, work orders or tickets: what is
    // tested is that each template can read staged rows, not that the voucher suits it.
    prueba::StageComprobante("FC", id);
    const QDir carpeta(clsReporte::CarpetaPlantillas());
    // Counts the templates really printed, so that the loop cannot pass by finding none. The total
    // expected at the end is 9 * 3 + 5 = 32; adding or removing a voucher template means changing
    // it.
    int vistas = 0;
    for (const QString& archivo : carpeta.entryList({"*.html"}, QDir::Files)) {
        QFile f(carpeta.filePath(archivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Voucher layouts are recognised by the origin their header names, not by file name; other
        // templates in the folder are passed over.
        if (!QString::fromUtf8(f.readAll()).contains("origen: @CPTE_ORIGEN")) continue;
        SCOPED_TRACE(archivo.toStdString());
        ++vistas;
        const QString html = salidas.filePath(archivo);
        reporte.setDestinoReporte(reporte.DestinoArchivo());
        reporte.OpcionExportar("PrintFileName", html);
        reporte.OpcionExportar("PrintFileType", clsReporte::kFormatoHTML);
        reporte.CargarFormulas(formulasEmpresa(), 0);
        // The electronic layouts are those whose file name starts with a lower-case e, as in
        // eFC-B.html, and they need the other five formulas. "DUPLICADO" is used so that the label
        // found on the page must come from this call.
        const QStringList f5 = formulasCopia(archivo.startsWith('e'), "DUPLICADO");
        // chopped(5) takes off ".html", as the report is asked for by name without its ending. The
        // type is given here as 'FC' without padding, and the voucher's rows are expected all the
        // same.
        ASSERT_TRUE(reporte.ImprimirReporte(archivo.chopped(5), {""},
                                            "{V_MV_CPTE.TC} = 'FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '" + id +
                                                "' AND {Aux_MV_CPte.USUARIO} = '" + estacion() + "'",
                                            {}, f5[0], f5[1], f5[2], f5[3], f5[4]))
            << reporte.UltimoError().toStdString();
        const QString texto = prueba::EntornoReporte::leer(html);
        EXPECT_TRUE(texto.contains("FIDEOS SPAGHETTI 500 G"));
        EXPECT_TRUE(texto.contains("DUPLICADO"));
        EXPECT_TRUE(texto.contains("RODRIGUEZ, MARIA LAURA"));
    }
    // FC, NC, ND of letters A, B and C, each also electronic with and
    // without the QR code; FP, OT, PR, TK and RM-R.
    EXPECT_EQ(vistas, 9 * 3 + 5);
}

}  // namespace

namespace {

// ---- What a template may say besides its rows -----------------------------

TEST(PlantillaComprobante, RowsTellTheirKindAndWhichColumnsSaySomething) {
    prueba::EntornoReporte e;
    // Six rows for one user, one per situation: a heading, a line with a zero amount, a line whose
    // text is only ".", an empty kind, a NULL kind, and a kind with a blank amount.
    for (const char* fila : {"('PC1','M','Insumos','')", "('PC1','IN','Yerba','0,00')", "('PC1','IN','.','12,5')",
                             "('PC1','','','')", "('PC1',NULL,'','')", "('PC1','XX','LT-1','  ')"})
        e.ejecutar(QString("INSERT INTO AUX_MV_CPTE (USUARIO, TIPO, COLUMNA2, COLUMNA6) VALUES %1").arg(fila));
    // es.X opens for rows of kind X, es._ for rows without a kind, and con.COLUMN when that column
    // says something. So ('IN','Yerba','0,00') gives "IN:Yerba;" and ('IN','.','12,5') gives
    // "IN=12,5;". primera stands outside the row loop and shows the first row, here "<Insumos>".
    e.plantilla("K", "{{#primera}}<{{COLUMNA2}}>{{/primera}}{{#filas}}{{#es.M}}M:{{COLUMNA2}};{{/es.M}}"
                     "{{#es.IN}}IN{{#con.COLUMNA2}}:{{COLUMNA2}}{{/con.COLUMNA2}}{{#con.COLUMNA6}}={{COLUMNA6}}"
                     "{{/con.COLUMNA6}};{{/es.IN}}{{#es._}}vacio;{{/es._}}{{#es.XX}}{{^con.COLUMNA6}}sin importe"
                     "{{/con.COLUMNA6}};{{/es.XX}}{{/filas}}");
    // Both prints of this test write to this file. Destination and options are set once and stay
    // in force for the second print, which has to replace the first content.
    const QString archivo = e.archivo("k.html");
    e.reporte.setDestinoReporte(2);
    e.reporte.OpcionExportar("PrintFileName", archivo);
    e.reporte.OpcionExportar("PrintFileType", 22);
    ASSERT_TRUE(e.reporte.ImprimirReporte("K", {""}, "{AUX_MV_CPTE.USUARIO} = 'PC1'", {}))
        << e.reporte.UltimoError().toStdString();
    // A blank, the staging's "." and a zero amount say nothing; rows of the
    // empty kind are read whether staged as '' or as NULL.
    EXPECT_EQ(prueba::EntornoReporte::leer(archivo), "<Insumos>M:Insumos;IN:Yerba;IN=12,5;vacio;vacio;sin importe;");

    // Without rows there is no first row.
    e.plantilla("K", "{{#primera}}x{{/primera}}{{^primera}}sin filas{{/primera}}");
    // A selection that matches no row is still a successful print; the inverted section then
    // supplies the text.
    ASSERT_TRUE(e.reporte.ImprimirReporte("K", {""}, "{AUX_MV_CPTE.USUARIO} = 'OTRA'", {}));
    EXPECT_EQ(prueba::EntornoReporte::leer(archivo), "sin filas");
}

// A template may name its origin with @ and have the SQL in a file beside it. The same template is
// printed twice, before and after that file exists, so the first failure must not be remembered.
TEST(PlantillaComprobante, LayoutsShareTheirOrigenFromAFile) {
    prueba::EntornoReporte e;
    e.ejecutar("INSERT INTO V_MV_CPTE (TC,SUCURSAL,NUMERO,LETRA,IDCOMPROBANTE,IDCOMPLEMENTO,NOMBRE) VALUES "
               "('FC  ','0001','00000001','B','000100000001B',0,'Cliente Uno')");
    e.ejecutar("INSERT INTO AUX_MV_CPTE (USUARIO,TC,IDCOMPROBANTE,IDCOMPLEMENTO,TIPO,COLUMNA2) VALUES "
               "('PC1','FC  ','000100000001B',0,'IN','Yerba')");
    e.plantilla("F", "{{! reporte\norigen: @ORIGEN_F\n}}{{#filas}}{{NOMBRE}}: {{COLUMNA2}}{{/filas}}");
    const QString archivo = e.archivo("f.html");
    e.reporte.setDestinoReporte(2);
    e.reporte.OpcionExportar("PrintFileName", archivo);
    e.reporte.OpcionExportar("PrintFileType", 22);
    const QString seleccion = "{V_MV_CPTE.TC} = 'FC' AND {Aux_MV_CPte.USUARIO} = 'PC1'";

    ASSERT_FALSE(e.reporte.ImprimirReporte("F", {""}, seleccion, {}));
    // Only the beginning of the message is compared, leaving its remainder free. It has to name
    // both the template file and the missing origin.
    EXPECT_TRUE(e.reporte.UltimoError().startsWith("La cabecera de la plantilla F.html no es válida: no se encuentra "
                                                   "el origen «ORIGEN_F»"))
        << e.reporte.UltimoError().toStdString();

    // The file is written beside the template as origen_f.SQL while the header says ORIGEN_F, so
    // the lookup must ignore case in both name and ending.
    QFile sqlFile(QFileInfo(clsReporte::CarpetaPlantillas() + "/F.html").absolutePath() + "/origen_f.SQL");
    ASSERT_TRUE(sqlFile.open(QIODevice::WriteOnly));
    // The content starts with a comment line and runs over several lines, so both must be accepted
    // in an origin file.
    sqlFile.write("-- the voucher and its staged lines\nV_MV_CPTE INNER JOIN AUX_MV_CPTE\n"
                  "   ON AUX_MV_CPTE.TC = V_MV_CPTE.TC AND AUX_MV_CPTE.IDCOMPROBANTE = V_MV_CPTE.IDCOMPROBANTE\n");
    // Closed before printing, so that the buffered text is on disk when the report reads it.
    sqlFile.close();
    ASSERT_TRUE(e.reporte.ImprimirReporte("F", {""}, seleccion, {})) << e.reporte.UltimoError().toStdString();
    // The name comes from the voucher table and "Yerba" from the staged lines, which shows that
    // the join of the file was really used.
    EXPECT_EQ(prueba::EntornoReporte::leer(archivo), "Cliente Uno: Yerba");
}

}  // namespace

namespace {

// A letter-B voucher or ticket whose VAT stands at more than one rate (or at
// the second only, or with a surcharge): the legend of the VAT contained
// states every VAT amount of the voucher added, read from the printed PDF.
struct CasoIva {
    const char* que;
    const char* tc;
    const char* id;              // the copy's id
    // A WHERE condition in which c is the voucher table. One that begins with EXISTS also marks
    // the case as electronic, so its first word matters.
    const char* condicion;       // which demo voucher is copied
    // Assignments for an UPDATE, written to agree with alicuotas: for each rate listed, 18.000
    // times the rate is one of the VAT amounts.
    const char* cabecera;        // the copy's VAT columns
    QList<double> alicuotas;     // one line per rate, 18.000 before VAT
    // noMuestra is the legend that the first rate alone would give; it is left empty where there
    // is no such amount.
    QString muestra, noMuestra;
};

TEST_F(PlantillasComprobante, TheVatContainedIsEveryVatAmountOfTheVoucher) {
    // 18.000 at 21 % is 3.780, at 10,5 % 1.890 and at 27 % 4.860. The cases therefore expect 3.780
    // + 1.890 = 5.670; with a surcharge of 1.890 more, 7.560; the second rate alone, 1.890; and
    // 3.780 + 4.860 + 1.890 = 10.530. IMPORTE is the net plus that sum, as in 36.000 + 5.670 =
    // 41.670.
    const QList<CasoIva> casos = {
        {"factura B con 21 % y 10,5 %", "FC", "000100009101B",
         "TC = 'FC' AND LETRA = 'B' AND NOT EXISTS (SELECT 1 FROM V_MV_CPTE_ELECTRONICOS e WHERE e.IDCOMPROBANTE = "
         "c.IDCOMPROBANTE)",
         "AlicIva = 21, ImporteIva = 3780, AlicIva2 = 10.5, ImporteIva2 = 1890, ImpIVA3 = 0, ImpIVA4 = 0, "
         "ImporteIvaRec = 0, IMPORTE_S_IVA = 36000, IMPORTE = 41670",
         {21, 10.5}, "IVA Contenido: $ 5.670,00", "IVA Contenido: $ 3.780,00"},
        {"factura B electrónica con recargo", "FC", "000100009102B",
         "EXISTS (SELECT 1 FROM V_MV_CPTE_ELECTRONICOS e WHERE e.IDCOMPROBANTE = c.IDCOMPROBANTE)",
         "AlicIva = 21, ImporteIva = 3780, AlicIva2 = 10.5, ImporteIva2 = 1890, ImpIVA3 = 0, ImpIVA4 = 0, "
         "AlicIvaRec = 10.5, ImporteIvaRec = 1890, IMPORTE_S_IVA = 36000, IMPORTE = 43560",
         {21, 10.5}, "IVA Contenido: $ 7.560,00", "IVA Contenido: $ 3.780,00"},
        {"tique todo a la segunda alícuota", "TK", "000100009103B", "TC = 'TK'",
         "AlicIva = 0, ImporteIva = 0, AlicIva2 = 10.5, ImporteIva2 = 1890, ImpIVA3 = 0, ImpIVA4 = 0, "
         "ImporteIvaRec = 0, IMPORTE_S_IVA = 18000, IMPORTE = 19890",
         {10.5}, "IVA Contenido: $ 1.890,00", {}},
        {"nota de crédito B con tercera y cuarta alícuota", "NC", "000100009104B", "TC = 'NC'",
         "AlicIva = 21, ImporteIva = 3780, AlicIva2 = 0, ImporteIva2 = 0, AlicIva3 = 27, ImpIVA3 = 4860, "
         "AlicIva4 = 10.5, ImpIVA4 = 1890, ImporteIvaRec = 0, IMPORTE_S_IVA = 54000, IMPORTE = 64530",
         {21, 27, 10.5}, "IVA Contenido: $ 10.530,00", "IVA Contenido: $ 3.780,00"},
    };
    for (const CasoIva& c : casos) {
        SCOPED_TRACE(c.que);
        const QString id = QString::fromLatin1(c.id);
        const QString origen = demo(QString("SELECT IDCOMPROBANTE FROM V_MV_CPTE c WHERE %1 ORDER BY ID LIMIT 1")
                                        .arg(QString::fromLatin1(c.condicion)));
        // Without a voucher to copy, the statements below would simply affect no rows and raise no
        // error, so the case is stopped here.
        ASSERT_EQ(origen.size(), 13) << c.condicion;
        const QString tc = QString::fromLatin1(c.tc);
        sql("CREATE TEMP TABLE c AS SELECT * FROM V_MV_CPTE WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + origen + "'");
        sql("UPDATE c SET ID = NULL, SUCURSAL = '" + id.left(4) + "', NUMERO = '" + id.mid(4, 8) + "', LETRA = 'B', "
            "IDCOMPROBANTE = '" + id + "', " + QString::fromLatin1(c.cabecera));
        sql("INSERT INTO V_MV_CPTE SELECT * FROM c");
        sql("DROP TABLE c");
        // The first case contains "NOT EXISTS" further on but begins with TC, so it does not count
        // as electronic. The copy takes over the CAE data of its source under the new id.
        if (QString(c.condicion).startsWith("EXISTS"))
            sql("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, VencimientoCAE, Fecha_CPTE) SELECT TC, '" +
                id + "', CAE, VencimientoCAE, Fecha_CPTE FROM V_MV_CPTE_ELECTRONICOS WHERE IDCOMPROBANTE = '" + origen +
                "'");
        // One line of 18.000 before VAT at each rate, its price with VAT.
        for (double alicuota : c.alicuotas) {
            // QString::number writes a decimal point whatever the locale, as SQL needs: 10.5 and
            // not 10,5.
            const QString a = QString::number(alicuota);
            // A single line of the source serves as the model; the lines of the copy come only
            // from alicuotas.
            sql("CREATE TEMP TABLE i AS SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" +
                origen + "' ORDER BY ID LIMIT 1");
            // Dividing by 100.0 keeps the calculation in decimals; 21 / 100 would be 0 in SQLite.
            // The line prices become 21.780 at 21 %, 19.890 at 10,5 % and 22.860 at 27 %.
            sql("UPDATE i SET ID = NULL, IDCOMPROBANTE = '" + id + "', CANTIDAD = 1, IMPORTE_S_IVA = 18000, AlicIVA = " + a +
                ", IMPORTE = round(18000 * (1 + " + a + " / 100.0), 2), TOTAL = round(18000 * (1 + " + a + " / 100.0), 2)");
            sql("INSERT INTO V_MV_CPTEINSUMOS SELECT * FROM i");
            sql("DROP TABLE i");
        }
        prueba::StageComprobante(tc, id);
        const QString pdf = salidas.filePath(tc + id + ".pdf");
        imprimir(tc, id, pdf, QString(c.condicion).startsWith("EXISTS"));
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
        // Runs of blanks and line breaks are reduced to one blank, so the legend is found even if
        // the page breaks it or spaces it out.
        const QString texto = TextoSimplePdf(pdf).simplified();
        EXPECT_TRUE(texto.contains(c.muestra)) << c.muestra.toStdString() << "\n" << texto.toStdString();
        // The check is skipped for an empty text, because contains() is true for an empty string
        // and the case would fail.
        if (!c.noMuestra.isEmpty()) EXPECT_FALSE(texto.contains(c.noMuestra)) << texto.toStdString();
    }
}

// The letter-A item column "% IVA" writes its rate as the totals do, in the
// page's one number form: 10,50 and 21,00, never 10.5.
TEST_F(PlantillasComprobante, TheItemVatRateReadsAsTheTotals) {
    const QString electronica = demo("SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS");
    const QString id = "000100009201A";
    sql("CREATE TEMP TABLE c AS SELECT * FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '" + electronica + "'");
    // The same net of 36.000 and VAT of 3.780 and 1.890 as the first case above, but on letter A,
    // where the items show a rate column of their own.
    sql("UPDATE c SET ID = NULL, SUCURSAL = '0001', NUMERO = '00009201', LETRA = 'A', IDCOMPROBANTE = '" + id +
        "', NOMBRE = 'LOPEZ HNOS. S.A.', CondicionIva = '1', DOCUMENTONUMERO = '30-59876543-2', AlicIva = 21, "
        "ImporteIva = 3780, AlicIva2 = 10.5, ImporteIva2 = 1890, ImpIVA3 = 0, ImpIVA4 = 0, ImporteIvaRec = 0, "
        "IMPORTE_S_IVA = 36000, IMPORTE = 41670");
    sql("INSERT INTO V_MV_CPTE SELECT * FROM c");
    sql("DROP TABLE c");
    for (const char* a : {"21", "10.5"}) {
        sql("CREATE TEMP TABLE i AS SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'FC' AND IDCOMPROBANTE = '" + electronica +
            "' ORDER BY ID LIMIT 1");
        // The price and the total stay at 18.000, equal to the amount before VAT, because letter A
        // items are listed without it. Both rows then differ only in their rate.
        sql(QString("UPDATE i SET ID = NULL, IDCOMPROBANTE = '%1', CANTIDAD = 1, IMPORTE_S_IVA = 18000, "
                    "IMPORTE = 18000, TOTAL = 18000, AlicIVA = %2")
                .arg(id, a));
        sql("INSERT INTO V_MV_CPTEINSUMOS SELECT * FROM i");
        sql("DROP TABLE i");
    }
    prueba::StageComprobante("FC", id);
    const QString pdf = salidas.filePath("fca.pdf");
    const QString archivo = QDir::fromNativeSeparators(imprimir("FC", id, pdf, false));
    EXPECT_TRUE(archivo.endsWith("/FC-A.rpt")) << archivo.toStdString();
    const QString texto = TextoSimplePdf(pdf);
    // The rate as the totals write it, which is the form the item column has to match.
    EXPECT_TRUE(texto.contains("IVA 10,50 %")) << texto.toStdString();
    // Each item row: its price and amount, then its rate as the totals write it.
    const QRegularExpression fila10("18\\.000,00\\s+10,50\\s+18\\.000,00");
    // Price, rate and amount must follow one another with nothing but blanks between them, so a
    // "21,00" elsewhere on the page, such as in the totals, cannot satisfy the check.
    const QRegularExpression fila21("18\\.000,00\\s+21,00\\s+18\\.000,00");
    EXPECT_TRUE(fila10.match(texto).hasMatch()) << texto.toStdString();
    EXPECT_TRUE(fila21.match(texto).hasMatch()) << texto.toStdString();
    // Looks for a bare 10.5 anywhere on the page. The limits on both sides leave out longer
    // numbers, such as 110.5 or 10.500,00, where the same characters are part of another amount.
    EXPECT_FALSE(QRegularExpression("(^|[^0-9.,])10\\.5(?![0-9])").match(texto).hasMatch()) << texto.toStdString();
}

}  // namespace
