/*
 * Checks that the two print staging tables accept the rows and updates that the printing code
 * issues, and that a report can be rendered from them. Each test builds its own EntornoReporte
 * first, because the statements go through that environment or through gConexion(), and the
 * results are then read back from e.estado.base, the same data. The write statements keep T-SQL
 * forms such as DELETE without FROM, TOP 0 and @@IDENTITY, while the checks use SQLite features
 * such as LIMIT and typeof.
 */
#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>

#include "ReportePrueba.h"
#include "clsRecordset.h"

using prueba::EntornoReporte;

namespace {

// LIMIT 0 fetches no rows, yet the result still describes its columns, so this works on an empty
// table. Names are upper-cased so that the case used in the schema does not matter. A failed query
// gives an empty list, which makes a missing table show up as a mismatch in the caller. The table
// name is joined into the SQL as it is, so pass a plain identifier.
QStringList columnas(EntornoReporte& e, const QString& tabla) {
    QSqlQuery q(e.estado.base.cn().BaseDatos());
    QStringList nombres;
    if (!q.exec("SELECT * FROM " + tabla + " LIMIT 0")) return nombres;
    for (int i = 0; i < q.record().count(); ++i) nombres << q.record().fieldName(i).toUpper();
    return nombres;
}

// QStringList equality also compares positions, so this fixes the column order as well as the
// names: ENCABEZADO and PIEDEPAGINA stand between COLUMNA8 and COLUMNA9. Adding, removing or
// moving a column in either table means changing these lists.
TEST(TablasImpresion, EveryColumnTheProducersWrite) {
    EntornoReporte e;
    QStringList esperadas = {"ID", "TC", "USUARIO", "TIPO", "SECCION", "IDCOMPROBANTE", "IDCOMPLEMENTO"};
    for (int i = 1; i <= 8; ++i) esperadas << QString("COLUMNA%1").arg(i);
    esperadas << "ENCABEZADO" << "PIEDEPAGINA";
    for (int i = 9; i <= 17; ++i) esperadas << QString("COLUMNA%1").arg(i);
    esperadas << "IMPORTEENLETRAS" << "FORMADEPAGO" << "CANTIDAD_ORIGEN" << "IDARTICULO";
    EXPECT_EQ(columnas(e, "AUX_MV_CPTE"), esperadas);
    EXPECT_EQ(columnas(e, "AUX_MV_CPTEQR"),
              (QStringList{"ID", "USUARIO", "TC", "IDCOMPROBANTE", "MUESTRA_LOGO", "QR_AFIP", "IMG_AFIP", "LOGO_EMPRESA"}));
}

TEST(TablasImpresion, ProducerStatementsAsWritten) {
    EntornoReporte e;
    // Voucher staging: header observation, heading rows, an item row with
    // every column of the non-lumber-yard form, a footer row whose
    // complement comes between apostrophes.
    e.ejecutar("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,Encabezado ) VALUES "
               "('PC1|caja','FC  ','000100001234A',0,'','Entregar por la tarde')");
    e.ejecutar("INSERT INTO Aux_MV_Cpte (Usuario, TC , IdComprobante , IdComplemento , Tipo , Seccion) VALUES "
               "('PC1|caja','FC  ','000100001234A',0,'M','Insumos - Materiales Utilizados - Productos')");
    // The column list is not in numeric order at its end: CANTIDAD_ORIGEN and COLUMNA17 come
    // before Columna16. The closing values therefore land as CANTIDAD_ORIGEN 2, COLUMNA17 21,
    // Columna16 'Yerba 1kg' and PiedePagina 'PROV-9'.
    e.ejecutar("INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,Columna1,Columna2,Columna3,Columna4,"
               "Columna5,Columna6,Columna7,Columna8,Columna9,Columna10,Columna11,Columna12,Columna13,Columna14,Columna15,"
               "CANTIDAD_ORIGEN,COLUMNA17,Columna16,PiedePagina) VALUES ('PC1|caja','FC  ','000100001234A',0,'IN','ART01',"
               "'Yerba 1kg','UN','2','1500,00','3000,00','2479,34','','','0','0','0','2','UN','1',2,21,'Yerba 1kg','PROV-9')");
    // IdComplemento is quoted here, unlike in the other inserts; the typeof check below expects it
    // to be stored as an integer all the same.
    e.ejecutar("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,PieDePagina) VALUES "
               "('PC1|caja','FC  ','000100001234A','0','','')");
    // The apostrophe path: the row read back by its ID and changed through
    // an updatable record set.
    clsRecordset id;
    // Must directly follow the footer insert, since another insert in between would change the
    // identity it reads.
    ASSERT_TRUE(gConexion().AbrirRecordset("SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE", id));
    const int ultimo = id.Campo("ID").toInt();
    clsRecordset fila;
    ASSERT_TRUE(gConexion().AbrirRecordset("SELECT * FROM AUX_MV_CPTE WHERE ID=" + QString::number(ultimo), fila, 2, 3));
    ASSERT_FALSE(fila.Eof());
    // The text is set as a field value instead of being written into an SQL literal, where its
    // apostrophe would end the string unless doubled.
    fila.Fijar("PieDePagina", "Gracias por elegir O'Higgins");
    ASSERT_TRUE(fila.Update()) << gConexion().UltimoError().descripcion.toStdString();
    // The three updates of the end of a voucher.
    e.ejecutar("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ' TRES MIL' WHERE USUARIO = 'PC1|caja' AND TC = 'FC  ' AND "
               "IDCOMPROBANTE = '000100001234A' AND IDCOMPLEMENTO = 0");
    e.ejecutar("UPDATE AUX_MV_CPTE SET FormaDePago = 'Contado' WHERE USUARIO = 'PC1|caja' AND TC = 'FC  ' AND "
               "IDCOMPROBANTE = '000100001234A' AND IDCOMPLEMENTO = 0");

    auto& base = e.estado.base;
    EXPECT_EQ(base.contar("AUX_MV_CPTE"), 4);
    // Both updates select by voucher key and not by Tipo, so all four rows must carry both texts,
    // including the leading blank of ' TRES MIL'.
    EXPECT_EQ(base.contar("AUX_MV_CPTE", "IMPORTEENLETRAS = ' TRES MIL' AND FORMADEPAGO = 'Contado'"), 4);
    EXPECT_EQ(base.valor("SELECT PIEDEPAGINA FROM AUX_MV_CPTE WHERE ID = " + QString::number(ultimo)).toString(),
              "Gracias por elegir O'Higgins");
    EXPECT_EQ(base.valor("SELECT typeof(IDCOMPLEMENTO) FROM AUX_MV_CPTE WHERE ID = " + QString::number(ultimo)).toString(),
              "integer");
    EXPECT_EQ(base.valor("SELECT CANTIDAD_ORIGEN FROM AUX_MV_CPTE WHERE TIPO = 'IN'").toDouble(), 2.0);
    // The article of the item line, for the per-article re-print; other
    // kinds of row have none.
    EXPECT_EQ(base.valor("SELECT IDARTICULO FROM AUX_MV_CPTE WHERE TIPO = 'IN'").toString(), "ART01");
    // No insert names IDARTICULO. The item row still has ART01, the value given to its Columna1,
    // and the other three rows must stay NULL.
    EXPECT_EQ(base.contar("AUX_MV_CPTE", "IDARTICULO IS NOT NULL"), 1);

    // A workstation's rows go with its own DELETE, written as the voucher
    // staging writes it; another workstation's stay.
    e.ejecutar("INSERT INTO AUX_MV_CPTE (TIPO,USUARIO,IDCOMPROBANTE,IDCOMPLEMENTO,TC,COLUMNA2,COLUMNA3,COLUMNA5)  "
               "VALUES ('MP','PC2|otra','CZ',0,'CZ','CAJA','1','1')");
    e.ejecutar("DELETE Aux_MV_Cpte where USUARIO = 'PC1|caja' ");
    EXPECT_EQ(base.contar("AUX_MV_CPTE"), 1);
    EXPECT_EQ(base.contar("AUX_MV_CPTE", "USUARIO = 'PC2|otra'"), 1);
}

TEST(TablasImpresion, ReceiptCopiesWithTheNineteenColumns) {
    EntornoReporte e;
    e.ejecutar("INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO,USUARIO,TIPO,COLUMNA1,COLUMNA4,Encabezado) VALUES "
               "('CB  ','000100000010X',0,'PC1|CAJA','1','FC 0001-00001234','1.000,00','Recibo')");
    // A second detail row of the same receipt, with a blank amount and no heading, so that the
    // copy below has more than one row to duplicate.
    e.ejecutar(" INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO, USUARIO,COLUMNA4,TIPO) VALUES "
               "('CB  ','000100000010X',0,'PC1|CAJA','  ','1')");
    // Copies the rows within their own table, with the literal '2' in the place of TIPO. ID is
    // left out of the list so that each copy gets a new one, and the TIPO = '1' condition limits
    // the source to the originals: two rows in, two copies out.
    e.ejecutar("INSERT INTO AUX_MV_CPTE (TC, USUARIO, TIPO, SECCION, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, "
               "COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, Encabezado, PieDePagina, COLUMNA9, COLUMNA10, "
               "COLUMNA11) SELECT TC, USUARIO, '2', SECCION, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, "
               "COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11 "
               "FROM AUX_MV_CPTE WHERE IDCOMPROBANTE = '000100000010X' AND TC = 'CB  ' AND USUARIO = 'PC1|CAJA' AND "
               "TIPO = '1'");
    auto& base = e.estado.base;
    EXPECT_EQ(base.contar("AUX_MV_CPTE", "TIPO = '2'"), 2);
    // Ordering by ID puts the copy of the first receipt row first, the one that has both COLUMNA1
    // and ENCABEZADO filled.
    EXPECT_EQ(base.valor("SELECT COLUMNA1 || '/' || ENCABEZADO FROM AUX_MV_CPTE WHERE TIPO = '2' ORDER BY ID").toString(),
              "FC 0001-00001234/Recibo");
}

TEST(TablasImpresion, PicturesRowWithItsImages) {
    EntornoReporte e;
    // A new QImage has undefined pixels, so it is filled before being encoded.
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::black);
    QByteArray png;
    // The buffer writes straight into png, which must outlive it and holds the encoded bytes after
    // save.
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");

    e.ejecutar("DELETE AUX_MV_CPTEQR WHERE TC = 'FC  ' AND IDCOMPROBANTE = '000100001234A'");
    clsRecordset rs;
    // TOP 0 opens a set with the table's fields but no rows, enough for AddNew and Fijar to build
    // the new row that Update stores.
    ASSERT_TRUE(gConexion().AbrirRecordset("SELECT TOP 0 * FROM AUX_MV_CPTEQR", rs, 2, 3));
    rs.AddNew();
    rs.Fijar("Usuario", "PC1|CAJA");
    rs.Fijar("TC", "FC  ");
    rs.Fijar("IdComprobante", "000100001234A");
    rs.Fijar("muestra_logo", "IZ");
    rs.Fijar("QR_AFIP", png);
    ASSERT_TRUE(rs.Update()) << gConexion().UltimoError().descripcion.toStdString();

    // A template shows a picture through its column.
    e.plantilla("QR", "{{#filas}}{{MUESTRA_LOGO}} <img src=\"{{QR_AFIP}}\">{{/filas}}");
    const QString archivo = e.archivo("qr.html");
    e.reporte.setDestinoReporte(2);
    e.reporte.OpcionExportar("PrintFileName", archivo);
    e.reporte.OpcionExportar("PrintFileType", 22);
    // The filter compares TC with 'FC' while the row was stored as 'FC  ', so the match depends on
    // trailing blanks being ignored.
    ASSERT_TRUE(e.reporte.ImprimirReporte("QR", {""}, "{AUX_MV_CPTEQR.TC} = 'FC' AND {AUX_MV_CPTEQR.IdComprobante} = '000100001234A'", {}))
        << e.reporte.UltimoError().toStdString();
    // The whole file is compared, so exactly one row must be rendered, with the stored bytes
    // turned into a base64 data URI that matches the PNG made above.
    EXPECT_EQ(EntornoReporte::leer(archivo),
              "IZ <img src=\"data:image/png;base64," + QString::fromLatin1(png.toBase64()) + "\">");
}

}  // namespace
