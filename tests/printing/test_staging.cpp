/*
 * Checks the staging of vouchers for printing, and the text and number helpers behind it, against
 * exact rows, words and QR contents. The staging tests put vouchers, lines and settings in a
 * temporary database, call GeneraAuxiliarComprobantes and read AUX_MV_CPTE back in ID order,
 * because the sequence of row kinds is the layout of the report. Data must be in place before the
 * run, which reads it then. Rows belong to a workstation, made of computer name and user, and a
 * run replaces that station's earlier rows unless told to keep them. QR pictures are decoded with
 * zbarimg to check the data they carry.
 */
#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include "ImporteEnLetras.h"
#include "ReportePrueba.h"
#include "StagingComprobantes.h"
#include "StagingContexto.h"
#include "ModConfiguracion.h"
#include "TextoRtf.h"
#include "DatosDemo.h"
#include "DatosDemoImpresion.h"
#include "DatosReporte.h"
#include "ModFormato.h"
#include "clsEstacion.h"

using prueba::EntornoReporte;

namespace {

// ---- Amount in words and fixed-width numbers -------------------------------

TEST(ImporteEnLetras, TheTableOfWords) {
    // Amounts are texts with a decimal comma. Without decimals the result ends in "con 00/100",
    // but when decimals are given and come to zero cents the ending is dropped: "100" against
    // "100,00" and "100,001". Blanks between digits are ignored, an empty text counts as zero, and
    // the sign is lost when the whole part is zero, as in "-0,50".
    const QList<std::pair<const char*, const char*>> casos = {
        {"1", "un Pesos con 00/100"},
        {"21", "veintiun Pesos con 00/100"},
        {"100", "cien Pesos con 00/100"},
        {"101", "ciento un Pesos con 00/100"},
        {"115", "ciento quince Pesos con 00/100"},
        {"116", "ciento dieciseis Pesos con 00/100"},
        {"120", "ciento veinte Pesos con 00/100"},
        {"1000", "un mil Pesos con 00/100"},
        {"1001", "un mil un Pesos con 00/100"},
        {"21000", "veintiun mil Pesos con 00/100"},
        {"100000", "cien mil Pesos con 00/100"},
        {"1000000", "un millon Pesos con 00/100"},
        {"1500000", "un millon quinientos mil Pesos con 00/100"},
        {"2000000", "dos millones Pesos con 00/100"},
        {"2500021", "dos millones quinientos mil veintiun Pesos con 00/100"},
        {"1000000000", "un mil millones Pesos con 00/100"},
        {"999999999999",
         "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y nueve mil "
         "novecientos noventa y nueve Pesos con 00/100"},
        {"-5", "menos cinco Pesos con 00/100"},
        {"0", "cero Pesos con 00/100"},
        {"-0,50", "cero Pesos con 50/100"},
        {"100,05", "cien Pesos con 05/100"},
        {"100,00", "cien Pesos"},
        {"1 234", "un mil doscientos treinta y cuatro Pesos con 00/100"},
        {"", "cero Pesos con 00/100"},
        {"100,5", "cien Pesos con 50/100"},
        {"100,001", "cien Pesos"},
    };
    // The cents are written as a fraction over 100, so the word "Centavos" passed here appears in
    // none of the expected texts.
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(ImporteEnLetras(texto, 0, "Pesos", "Centavos"), QString(esperado)) << texto;
    // Without a currency name the words run straight into "con", with no second blank between
    // them.
    EXPECT_EQ(ImporteEnLetras("100,5"), "cien con 50/100");
    EXPECT_EQ(ImporteEnLetras("7", 10, "Pesos"), "siete Peso");
}

// The result is the whole part padded to 13 digits, then the decimals, with no separator: "1234,5"
// gives 0000000001234 and 50. A minus sign comes in front and adds to the length. Surplus decimals
// are cut, not rounded: 1,2345678 with six decimals ends in 234567, where rounding would give
// 234568.
TEST(FmtNumeroFijo, TheFourExamples) {
    EXPECT_EQ(FmtNumeroFijo("1234,5", 13, 2), "000000000123450");
    EXPECT_EQ(FmtNumeroFijo("1234", 13, 2), "000000000123400");
    EXPECT_EQ(FmtNumeroFijo("-7,25", 13, 2), "-000000000000725");
    EXPECT_EQ(FmtNumeroFijo("1,2345678", 13, 6), "0000000000001234567");
    // Past what a 64-bit integer holds the digits are still all written;
    // a text that is no finite number gives nothing to write.
    const struct {
        const char* texto;
        const char* fijo;
    } grandes[] = {
        {"10000000000000000000", "1000000000000000000000"},
        {"-1e19", "-1000000000000000000000"},
        {"9223372036854775808", "922337203685477580800"},
        {"10000000000000000000,5", "1000000000000000000050"},
        {"inf", ""},
        {"-inf", ""},
        {"nan", ""},
    };
    // The width of 13 is a minimum: 1e19 has 20 whole digits and all are written, followed by 00.
    // The case ending in ",5" also needs exact digits, because a double near 1e19 moves in steps
    // of 2048 and would lose the half.
    for (const auto& g : grandes) EXPECT_EQ(FmtNumeroFijo(g.texto, 13, 2), QString(g.fijo)) << g.texto;
    EXPECT_EQ(CodigoAfipComprobante("FC", "A", true), 0);
    EXPECT_EQ(CodigoAfipDocumento("80"), 0);
}

// ---- Batch lists ---------------------------------------------------------------

TEST(Lotes, ListsSplitAsTheReportsExpect) {
    // The results follow from trimming the text, dropping one leading bar and closing the list
    // with one empty element. So "|A|" and "A" both give A and an empty text, while the inner gap
    // of "A||B" stays as an element, which keeps each batch in step with the amount at the same
    // position.
    const QList<std::pair<const char*, QStringList>> casos = {
        {"A|B|C", {"A", "B", "C", ""}}, {"|A|", {"A", ""}}, {"A||B", {"A", "", "B", ""}},
        {"A", {"A", ""}},               {"", {""}},         {"|", {""}},
        {" A | B |  ", {"A", "B", ""}}, {"A| |B", {"A", "", "B", ""}}, {"||", {"", ""}},
        {" |A", {"A", ""}},             {"A|B  ", {"A", "B", ""}},
    };
    for (const auto& [lista, esperado] : casos) {
        QStringList r;
        Cuenta_Series_Y_Lotes(lista, r);
        EXPECT_EQ(r, esperado) << lista;
    }
    QString lotes = "L1|L2|L3";
    // Batches and amounts are paired by position: L1 with 5, L2 with 0, L3 with 2. The zero drops
    // L2, and each batch kept is followed by a blank, hence the blank at the end.
    EXPECT_EQ(Cuenta_Series_Lotes(lotes, "5|0|2"), "L1 L3 ");
    // A batch past the last amount counts for nothing; a blank batch with an
    // amount, and the empty element after the last batch, still take their
    // place.
    QString mas = "L1| |L3|L4";
    EXPECT_EQ(Cuenta_Series_Lotes(mas, "1|2|0,5"), "L1  L3 ");
    QString menos = "L1";
    EXPECT_EQ(Cuenta_Series_Lotes(menos, "3|4|5"), "L1  ");
    // The list is changed in the caller's own variable, character 255 becoming "|", which the
    // second check relies on. With no amounts no batch is counted, so the returned text is empty.
    QString conY = QString("L1") + QChar(0xFF) + "|L2";
    EXPECT_EQ(Cuenta_Series_Lotes(conY, ""), "");
    EXPECT_EQ(conY, "L1|L2");
    // The escapes here are the bare \f3 form, without the apostrophe of \'f3, and are matched in
    // either case. The accented letter is replaced by a plain one and the RTF header is left
    // alone.
    QString rtf = "{\\rtf1\\ansi Cami\\F3n y cami\\f3n}";
    EXPECT_EQ(ReemplazaAcentosRtf(rtf), "{\\rtf1\\ansi Camion y camion}");
}

// ---- The staging run ------------------------------------------------------------

struct Fila {
    // The order of these fields has to match the SELECT in filas(), which fills them by position.
    // tipo is the kind of row: IN for items, TA for tasks, OC for other concepts, M for a heading
    // whose text is in seccion, XX and ZZ for batch lines, and empty for the header and footer
    // rows.
    QString tipo, seccion, c1, c2, c4, c5, c6, c7, c8, c9, c16, c17, encabezado, pie, letras, forma, usuario;
};

// Holds a fresh environment for each test, since the test library builds a new fixture object
// every time, together with helpers that insert vouchers and read the staged rows back.
class Staging : public ::testing::Test {
protected:
    void SetUp() override {
        // The user is part of the workstation name under which rows are stored, so it is fixed
        // here instead of depending on who runs the tests.
        qputenv("USER", "caja1");
        // The expected amounts, such as "121,00", depend on this global setting.
        Estado().gCantidadDecimales = "2";
        Estado().gIdPuesto.clear();
        // Every run stops if the database rejects a row: a trigger refuses
        // the article "MALO".
        e.estado.sql("CREATE TRIGGER RECHAZO BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.COLUMNA1 = 'MALO' "
                     "BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END");
    }
    void TearDown() override { qunsetenv("USER"); }

    // The key is stored in capitals. Value and aux go into the SQL text as they are, so a quote in
    // them has to come already doubled.
    void cfg(const QString& clave, const QString& valor, const QString& aux = {}) {
        e.estado.sql(QString("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('%1','DATOS','%2','%3')")
                         .arg(clave.toUpper(), valor, aux));
    }
    // The id is cut by position: 000100000123B is branch 0001, number 00000123 and letter B, and
    // the type is padded to four characters. Extra columns and their values must each start with a
    // comma. arg() writes a double with six significant digits at most, so an amount needing more
    // would be stored rounded: 12100.5 arrives whole, 1234567.5 would become 1.23457e+06.
    void cpte(const QString& tc, const QString& id, double importe, const QString& extra = {}, const QString& valores = {}) {
        e.estado.sql(QString("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, "
                             "IMPORTE, CondicionIva, DOCUMENTONUMERO, UNEGOCIO%1) VALUES ('%2','%3','%4','%5','%6',0,"
                             "'2026-12-12 00:00:00',%7,'1','20-12345678-9','   1'%8)")
                         .arg(extra, tc.leftJustified(4), id.left(4), id.mid(4, 8), id.mid(12), id)
                         .arg(importe)
                         .arg(valores));
    }
    // The price goes into both IMPORTE and IMPORTE_S_IVA, so a line starts out as one whose price
    // has no VAT added. The description is stored with an apostrophe, Art'A001, to show what
    // staging does with it. The arg() calls fill the markers in ascending order and must stay in
    // this sequence.
    void linea(const QString& tc, const QString& id, const QString& art, double importe, double total, double alic,
               const QString& lote = {}, const QString& serie = {}) {
        e.estado.sql(QString("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, "
                             "ALICIVA, IMPORTE_S_IVA, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL, Nro_Lote, Nro_Serie) VALUES "
                             "('%1','%2',0,'%3','Art''%3',%4,%5,'UN',2,%5,%6,'%7','%8')")
                         .arg(tc.leftJustified(4), id, art)
                         .arg(alic)
                         .arg(importe)
                         .arg(total)
                         .arg(lote, serie));
    }
    // A caller that passes motivo judges the outcome itself, which is how the tests of a refused
    // run use it. Without it a failed run is recorded as a test failure here, with its reason.
    bool stage(const QString& tc, const QString& id, qint16 filas = 3, QString* motivo = nullptr, bool mantener = false) {
        ParametrosStaging p;
        p.TC = tc;
        p.SucursalDesde = id.left(4);
        p.NumeroDesde = id.mid(4, 8);
        p.LetraDesde = id.mid(12);
        p.FilasTitulo = filas;
        p.MantenerFilas = mantener;
        QString m;
        const bool ok = GeneraAuxiliarComprobantes(p, &m);
        if (motivo) *motivo = m;
        else EXPECT_TRUE(ok) << m.toStdString();
        return ok;
    }
    // An empty usuario returns the rows of all stations. toString() turns NULL into an empty text,
    // so tests that must tell the two apart ask the database directly.
    QList<Fila> filas(const QString& usuario = {}) {
        QSqlQuery q(e.estado.base.cn().BaseDatos());
        q.exec("SELECT TIPO, SECCION, COLUMNA1, COLUMNA2, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, "
               "COLUMNA16, COLUMNA17, ENCABEZADO, PIEDEPAGINA, IMPORTEENLETRAS, FORMADEPAGO, USUARIO FROM AUX_MV_CPTE "
               "ORDER BY ID");
        QList<Fila> r;
        while (q.next()) {
            Fila f;
            f = {q.value(0).toString(),  q.value(1).toString(),  q.value(2).toString(),  q.value(3).toString(),
                 q.value(4).toString(),  q.value(5).toString(),  q.value(6).toString(),  q.value(7).toString(),
                 q.value(8).toString(),  q.value(9).toString(),  q.value(10).toString(), q.value(11).toString(),
                 q.value(12).toString(), q.value(13).toString(), q.value(14).toString(), q.value(15).toString(),
                 q.value(16).toString()};
            if (usuario.isEmpty() || f.usuario == usuario) r << f;
        }
        return r;
    }
    // Empty kinds are shown as "-" so that header and footer rows remain visible: a voucher with
    // one item reads "-,3,M,3,IN".
    static QString tipos(const QList<Fila>& f) {
        QStringList t;
        for (const Fila& x : f) t << (x.tipo.isEmpty() ? "-" : x.tipo);
        return t.join(',');
    }
    // Worked out again at each call, so the result follows USER; keep it in a variable before
    // changing the user.
    QString estacion() const { return clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion(); }

    EntornoReporte e;
};

TEST_F(Staging, InvoiceItemsBatchesAndSummary) {
    cfg("CUIT", "30-71234567-1");
    // The suffix 1 is the business unit that cpte() gives its vouchers. The rows are expected to
    // carry the second text, from VALORAUX, not the first.
    cfg("FormaDePago_UN_1", "Contado", "Contado efectivo");
    cpte("FC", "000100000123B", 242);
    linea("FC", "000100000123B", "A001", 100, 200, 21, "L7");
    linea("FC", "000100000123B", "A002", 121, 242, 21, "L7");
    linea("FC", "000100000123B", "A003", 10, 10, 21, "L1|L2|L3", "5|0|2");
    // linea() stored 121 in both price columns. Setting the net price to 100 makes this a line
    // whose price already includes 21% VAT, so it must stay at 121,00 instead of being raised
    // again.
    e.estado.sql("UPDATE V_MV_CPTEINSUMOS SET IMPORTE_S_IVA = 100 WHERE IDARTICULO = 'A002'");
    // The blanks around L7 are deliberate: the dispatch must still be found for the line's plain
    // "L7".
    e.estado.sql("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('  L7 ', '2026-11-02 00:00:00', 'CHINA')");
    e.estado.sql("INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION) VALUES "
                 "('FC  ','000100000123B',0,'PP','Gracias por elegir O''Higgins')");
    stage("FC", "000100000123B");
    const auto f = filas();
    // In order: header, heading block, item A001, the dispatch line of its batch, item A002 with
    // the same batch and so no second dispatch line, item A003, its batch summary, footer. A
    // mismatch stops the test, because the checks below index these ten rows.
    ASSERT_EQ(tipos(f), "-,3,M,3,IN,XX,IN,IN,ZZ,-");
    EXPECT_EQ(f[0].encabezado, ".");
    EXPECT_EQ(f[2].seccion, "Insumos - Materiales Utilizados - Productos");
    // A letter-B line whose price has no VAT: VAT added.
    EXPECT_EQ(f[4].c1, "A001");
    EXPECT_EQ(f[4].c2, "ArtA001");
    EXPECT_EQ(f[4].c5, "121,00");
    EXPECT_EQ(f[4].c6, "242,00");
    EXPECT_EQ(f[4].c7, "100,00");
    EXPECT_EQ(f[4].c8, "L7");
    EXPECT_EQ(f[4].c17, "21");
    EXPECT_EQ(f[4].c16, "ArtA001");
    // One batch line however many lines carry the batch.
    EXPECT_EQ(f[5].seccion, "L7 - 02/11/2026 Orig.CHINA");
    EXPECT_EQ(f[6].c5, "121,00");
    EXPECT_EQ(f[7].c8, "L1 L3");
    EXPECT_EQ(f[8].seccion, "L1 L3");
    EXPECT_EQ(f[9].pie, "Gracias por elegir O'Higgins");
    // The header and footer rows are of the empty kind, not NULL.
    EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE", "TIPO IS NULL"), 0);
    EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE", "TIPO = ''"), 2);
    EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE", "TIPO = '' AND PIEDEPAGINA = 'Gracias por elegir O''Higgins'"), 1);
    // The amount in words, the payment text and the station belong to the voucher and are repeated
    // on each of its rows. The words start with a blank.
    for (const Fila& x : f) {
        EXPECT_EQ(x.letras, " doscientos cuarenta y dos Pesos con 00/100");
        EXPECT_EQ(x.forma, "Contado efectivo");
        EXPECT_EQ(x.usuario, estacion());
    }
}

TEST_F(Staging, BatchNumbersMeetTheirDispatchWhateverTheCaseOfTheirLetters) {
    struct Caso {
        const char* enLinea;
        const char* enDespacho;
    };
    // SQLite's own upper() and NOCASE fold ASCII letters only, so pairs such as ñ and Ñ would not
    // meet through them. The second pair adds a trailing blank on the dispatch side.
    const QList<Caso> casos = {{"lote-ñ", "LOTE-Ñ"}, {"LOTE-ÁÇ1", "lote-áç1 "}, {"lote-ñ", "lote-ñ"}};
    int n = 60;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.enLinea);
        const QString id = QString("0001%1B").arg(++n, 8, 10, QChar('0'));
        cpte("FC", id, 10);
        linea("FC", id, "A001", 10, 10, 21, QString::fromUtf8(c.enLinea));
        // Removes the spelling of the case before; otherwise the third case could find its
        // dispatch through a row it did not insert.
        e.estado.sql("DELETE FROM stk_despachos");
        e.estado.sql(QString("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('%1', "
                             "'2026-11-02 00:00:00', 'CHINA')")
                         .arg(QString::fromUtf8(c.enDespacho)));
        stage("FC", id);
        const auto f = filas();
        ASSERT_EQ(tipos(f), "-,3,M,3,IN,XX");
        // The printed line keeps the spelling of the voucher line, not that of the dispatch:
        // "lote-ñ" stays in small letters even when the dispatch has "LOTE-Ñ".
        EXPECT_EQ(f[5].seccion, QString::fromUtf8(c.enLinea) + " - 02/11/2026 Orig.CHINA");
    }
}

TEST_F(Staging, HeadingBlocks) {
    cpte("FC", "000100000001A", 10);
    e.estado.sql("INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE, "
                 "Importe_S_IVA) VALUES ('FC  ','000100000001A',0,'OC','Flete a cargo de O''Brien',121,100)");
    // FilasTitulo shapes the block around the heading: 3 puts a row before and after it, 2 leaves
    // out the one after, 4 adds one more before. -2 leaves a single row with no heading, and both
    // -1 and 0 give the heading alone. The same voucher is staged each time, each run replacing
    // the rows of the last.
    const QList<std::pair<qint16, const char*>> casos = {
        {3, "-,3,M,3,OC"}, {2, "-,3,M,OC"}, {4, "-,3,3,M,3,OC"}, {-2, "-,3,OC"}, {-1, "-,M,OC"}, {0, "-,M,OC"}};
    for (const auto& [n, esperado] : casos) {
        stage("FC", "000100000001A", n);
        EXPECT_EQ(tipos(filas()), esperado) << n;
    }
    const auto f = filas();
    // The apostrophe of O'Brien is dropped in an other-concept row, whereas a footer text keeps
    // it, as the invoice test shows with O'Higgins.
    EXPECT_EQ(f.last().c2, "Flete a cargo de OBrien");
    EXPECT_EQ(f.last().c6, "100,00");  // letter A: without VAT
}

TEST_F(Staging, WorkOrderTasksAndHiddenHours) {
    cpte("OT", "000100000003X", 0);
    for (const char* t : {"T1", "T2"})
        e.estado.sql(QString("INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, HORAS, "
                             "VALORHORA, TOTAL) VALUES ('OT  ','000100000003X',0,'%1','Tarea ''%1''',90,1000,1500)")
                         .arg(t));
    stage("OT", "000100000003X");
    auto f = filas();
    ASSERT_EQ(tipos(f), "-,3,M,3,TA,TA");
    EXPECT_EQ(f[2].seccion, "Detalles de Tareas a Realizar");
    EXPECT_EQ(f[4].c2, "Tarea 'T1'");
    // HORAS holds minutes in spite of its name: 90 is shown as 01:30.
    EXPECT_EQ(f[4].c4, "01:30");
    EXPECT_EQ(f[5].c1, "T2");
    // Inserted between two runs, so the second must read the setting anew. It blanks the hours
    // with six spaces, while the total in COLUMNA6 is still written.
    cfg("NoMostrarImportesEnOT", "SI");
    stage("OT", "000100000003X");
    f = filas();
    EXPECT_EQ(f[4].c4, "      ");
    EXPECT_EQ(f[5].c4, "      ");
    EXPECT_EQ(f[5].c6, "1500,00");
}

TEST_F(Staging, RichTextTaskAndDiaryWithApostrophes) {
    cpte("OT", "000100000004X", 0);
    e.estado.sql("INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, HORAS, "
                 "descripcionadicional) VALUES ('OT  ','000100000004X',0,'T1','Motor',60,'{\\RTF1\\ANSI Revisi\\f3n}')");
    stage("OT", "000100000004X");
    auto f = filas();
    // One task gives two rows here: its own, and a second one for the RTF text of
    // descripcionadicional, with 0 in place of the hours.
    ASSERT_EQ(tipos(f), "-,3,M,3,TA,TA");
    EXPECT_EQ(f[5].c2, "{\\RTF1\\ANSI Revision}");
    EXPECT_EQ(f[5].c4, "0");
    for (const char* o : {"Cambio de l'aceite", "Filtro d'aire"})
        e.estado.sql(QString("INSERT INTO V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, "
                             "Observaciones, Minutos) VALUES ('OT  ','000100000004X',0,'T9','Visita','%1',30)")
                         .arg(QString(o).replace("'", "''")));
    ParametrosStaging p;
    p.TC = "OT";
    p.SucursalDesde = "0001";
    p.NumeroDesde = "00000004";
    p.LetraDesde = "X";
    // Asking for one task changes where the rows come from. T9 exists only in the diary table, and
    // the run gives one row for each diary entry, with description and remarks joined, while T1 is
    // left out.
    p.IdTarea = "T9";
    QString m;
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    f = filas();
    // The header row is missing as well when a single task is asked for, so the first entry is at
    // index 3.
    ASSERT_EQ(tipos(f), "3,M,3,TA,TA");
    EXPECT_EQ(f[3].c2, "{\\rtf1\\ansi Visita\r\n Cambio de l'aceite");
    EXPECT_EQ(f[4].c2, "{\\rtf1\\ansi Visita\r\n Filtro d'aire");
}

TEST_F(Staging, RejectedLineRollsBackTheRunAndNamesIt) {
    cpte("FC", "000100000002B", 10);
    linea("FC", "000100000002B", "A001", 1, 1, 21);
    cpte("FC", "000100000005B", 10);
    linea("FC", "000100000005B", "A001", 1, 1, 21);
    linea("FC", "000100000005B", "MALO", 1, 1, 21);
    // Leaves known rows for the station. The failing run would replace them, so finding them
    // afterwards shows that both its deletion and the rows it had already written were undone.
    stage("FC", "000100000002B");
    const auto antes = filas();
    // Without this the final comparison could succeed on two empty lists.
    ASSERT_FALSE(antes.isEmpty());
    QString motivo;
    EXPECT_FALSE(stage("FC", "000100000005B", 3, &motivo));
    EXPECT_TRUE(motivo.contains("FC 0001-00000005-B")) << motivo.toStdString();
    // The bad article is the second line, so the first has been accepted before the run fails. The
    // message must name line and article as well as the voucher.
    EXPECT_TRUE(motivo.contains("la línea 2 (artículo MALO)")) << motivo.toStdString();
    EXPECT_EQ(tipos(filas()), tipos(antes));
}

TEST_F(Staging, TwoStationsKeepTheirOwnRows) {
    cpte("FC", "000100000010B", 10);
    cpte("FC", "000100000011B", 20);
    stage("FC", "000100000010B");
    // Taken before USER changes, because estacion() would afterwards give the second station.
    const QString primera = estacion();
    qputenv("USER", "caja2");
    stage("FC", "000100000011B");
    const QString segunda = estacion();
    ASSERT_NE(primera, segunda);
    // A voucher without lines stages a single header row. That the first station still has its row
    // shows that a run clears the rows of its own station and no others.
    EXPECT_EQ(filas(primera).size(), 1);
    EXPECT_EQ(filas(segunda).size(), 1);
    EXPECT_EQ(filas(primera)[0].letras, " diez Pesos con 00/100");
    EXPECT_EQ(filas(segunda)[0].letras, " veinte Pesos con 00/100");
    // The QR rows are keyed by voucher, under the upper-cased workstation.
    EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTEQR"), 2);
    EXPECT_EQ(e.estado.base.valor("SELECT Usuario FROM AUX_MV_CPTEQR WHERE IdComprobante = '000100000011B'").toString(),
              segunda.toUpper().left(50));
}

TEST_F(Staging, SelectionListsTakeOnlyValues) {
    cpte("FC", "000100000020B", 10);
    cpte("NC", "000100000021B", 20);
    ParametrosStaging p;
    p.TC = "FC";
    // Put into a query as it stands, this text would select every voucher. It has to be refused as
    // not being a number, and the run must return false with that reason.
    p.ListaId = "1) OR (1=1";
    QString m;
    EXPECT_FALSE(GeneraAuxiliarComprobantes(p, &m));
    EXPECT_TRUE(m.contains("no es un número")) << m.toStdString();
    p = {};
    p.TC = "Todo";
    p.ListaId = "1,2";
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    EXPECT_EQ(p.TC, "FC  ");
    EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE", "TC = 'NC'"), 1);
    p = {};
    p.TC = "FC";
    // The second element is one quoted value with doubled quotes inside. It must be read as a text
    // that matches no voucher, so only the first element selects a row.
    p.ListaIdComprobante = "'000100000020B','x'' OR ''1''=''1'";
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    EXPECT_EQ(filas().size(), 1);
}

// Decodes the picture and returns the JSON it carries in base64 behind the address. A missing
// zbarimg throws, so the test fails instead of passing with nothing checked. A picture that cannot
// be read, or has another prefix, gives an empty object whose fields then fail the comparisons.
QJsonObject datosQR(const QByteArray& png) {
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    if (zbar.isEmpty()) throw std::runtime_error("falta zbarimg (zbar-tools, scripts/deps.sh)");
    QTemporaryDir d;
    QFile f(d.filePath("qr.png"));
    f.open(QIODevice::WriteOnly);
    f.write(png);
    // Closed before the decoder starts, so that the buffered bytes are on disk when the other
    // process reads the file.
    f.close();
    QProcess p;
    p.start(zbar, {"--raw", "-q", f.fileName()});
    p.waitForFinished(30000);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    const QString prefijo = "https://www.afip.gob.ar/fe/qr/?p=";
    if (!texto.startsWith(prefijo)) return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(texto.mid(prefijo.size()).toLatin1())).object();
}

TEST_F(Staging, ElectronicInvoiceQrDecodes) {
    cfg("CUIT", "30-71234567-1");
    cpte("FC", "000300000123A", 12100.5);
    e.estado.sql("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('FC  ','000300000123A','76123456789012')");
    stage("FC", "000300000123A");
    const QByteArray png = e.estado.base.valor("SELECT QR_AFIP FROM AUX_MV_CPTEQR").toByteArray();
    const QJsonObject j = datosQR(png);
    EXPECT_EQ(j["fecha"].toString(), "2026-12-12");
    // Hyphens are removed before the number is written. It is read as a double because eleven
    // digits do not fit an int; whole numbers below 2^53 are exact in a double, which also covers
    // the fourteen digits of codAut.
    EXPECT_EQ(j["cuit"].toDouble(), 30712345671.0);
    EXPECT_EQ(j["ptoVta"].toInt(), 3);
    EXPECT_EQ(j["nroCmp"].toInt(), 123);
    EXPECT_DOUBLE_EQ(j["importe"].toDouble(), 12100.5);
    EXPECT_EQ(j["moneda"].toString(), "PES");
    EXPECT_EQ(j["codAut"].toDouble(), 76123456789012.0);
    EXPECT_EQ(j["nroDocRec"].toDouble(), 20123456789.0);
    EXPECT_EQ(j["tipoCodAut"].toString(), "A");
    // A blank start date of the new authority picture is stored once.
    EXPECT_EQ(e.estado.base.valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CFGFECHAINICIOEFACARCA'").toString(),
              "01/12/2024");
}

TEST_F(Staging, AnAmountTheQrCannotCarryIsNotStaged) {
    cpte("FC", "000100000040B", 10);
    stage("FC", "000100000040B");
    const auto antes = filas();
    ASSERT_FALSE(antes.isEmpty());
    const struct {
        const char* id;
        double importe;
        bool entra;
    } casos[] = {
        {"000100000041B", 9999990000000.0, true},
        {"000100000042B", 10000000000000.0, false},
        {"000100000043B", 1e19, false},
        {"000100000044B", -1e19, false},
    };
    // The limit lies at thirteen whole digits: 9999990000000 is accepted and 10000000000000
    // refused, and it holds for negative amounts too. The accepted value has six significant
    // digits, as many as cpte() can store without rounding.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.id);
        cpte("FC", caso.id, caso.importe);
        QString motivo;
        EXPECT_EQ(stage("FC", caso.id, 3, &motivo), caso.entra) << motivo.toStdString();
        if (caso.entra) {
            const QJsonObject j = datosQR(e.estado.base.valor(QString("SELECT QR_AFIP FROM AUX_MV_CPTEQR WHERE "
                                                                      "IdComprobante = '%1'").arg(caso.id)).toByteArray());
            EXPECT_DOUBLE_EQ(j["importe"].toDouble(), caso.importe);
            // The accepted voucher has replaced the station's rows. Staging the first one again
            // restores the rows that the refused cases are compared with.
            stage("FC", "000100000040B");
            continue;
        }
        EXPECT_TRUE(motivo.contains("no entra en su código QR")) << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QString("FC 0001-%1-B").arg(QString(caso.id).mid(4, 8)))) << motivo.toStdString();
        // The run is undone: the rows of the earlier run stay as they were.
        EXPECT_EQ(tipos(filas()), tipos(antes));
        EXPECT_EQ(e.estado.base.valor(QString("SELECT count(*) FROM AUX_MV_CPTEQR WHERE IdComprobante = '%1'").arg(caso.id))
                      .toInt(),
                  0);
    }
}

TEST_F(Staging, AVoucherStagedAgainGetsThePictureOfItsDataNow) {
    cfg("CUIT", "30-71234567-1");
    cpte("FC", "000500000001A", 100);
    // Looks the picture up by voucher, since the table can hold those of several.
    auto qr = [&](const char* id) {
        return e.estado.base.valor(QString("SELECT QR_AFIP FROM AUX_MV_CPTEQR WHERE IdComprobante = '%1'").arg(id))
            .toByteArray();
    };
    stage("FC", "000500000001A");
    const QByteArray sinCae = qr("000500000001A");
    EXPECT_EQ(datosQR(sinCae)["codAut"].toString(), "");
    // Authorised between two prints: the second carries the CAE.
    e.estado.sql("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('FC  ','000500000001A','76123456789012')");
    stage("FC", "000500000001A");
    const QByteArray conCae = qr("000500000001A");
    // The voucher and its key are the same and only the CAE is new, so a picture remembered by
    // voucher alone would fail here.
    EXPECT_NE(conCae, sinCae);
    EXPECT_EQ(datosQR(conCae)["codAut"].toDouble(), 76123456789012.0);
    // A dozen other vouchers staged in between, then the first again: the
    // same bytes, and each of the others its own picture.
    QSet<QByteArray> otras;
    // The amounts run from 102 to 113, one for each number, so a picture taken from a neighbouring
    // voucher shows up at once as a wrong amount.
    for (int n = 2; n <= 13; ++n) {
        const QString id = QString("0005%1A").arg(n, 8, 10, QLatin1Char('0'));
        cpte("FC", id, 100 + n);
        stage("FC", id);
        const QByteArray png = qr(qPrintable(id));
        EXPECT_DOUBLE_EQ(datosQR(png)["importe"].toDouble(), 100 + n) << id.toStdString();
        otras.insert(png);
    }
    // A set drops equal entries, so twelve elements mean that all twelve pictures differ.
    EXPECT_EQ(otras.size(), 12);
    EXPECT_FALSE(otras.contains(conCae));
    // Equal data has to give the same bytes again, however many vouchers were staged since.
    stage("FC", "000500000001A");
    EXPECT_EQ(qr("000500000001A"), conCae);
    stage("FC", "000500000013A");
    EXPECT_DOUBLE_EQ(datosQR(qr("000500000013A"))["importe"].toDouble(), 113);
}

TEST_F(Staging, SettingsReadTogetherAnswerAsEachAlone) {
    // A key in two groups (the first in the key's order answers), one stored
    // in another case with a trailing blank, an empty value, a null one and
    // keys with no row at all.
    e.estado.sql("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('RETAIL','ZZZ','NO'), "
                 "('RETAIL','AAA','SI'), ('cuit ','DATOS','30-71234567-1'), ('RUTAIMAGENES','DATOS',''), "
                 "('PRINTLOGO_OTROS','DATOS',NULL), ('NOMOSTRARIMPORTESENOT','DATOS',' si ')");
    const QStringList claves = {"RETAIL", "CUIT", "RutaImagenes", "PrintLogo_Otros", "NoMostrarImportesEnOT",
                                "entregado_mostrador", "Retail ", "FORMULARIOS_LOGO_IZQUIERDA"};
    QHash<QString, QString> juntos;
    ASSERT_TRUE(CfgVarias(claves, juntos));
    // Each key asked for gets an entry under the spelling used in the request. "RETAIL" and
    // "Retail " count as two, and keys without a row are present as well.
    ASSERT_EQ(juntos.size(), claves.size());
    for (const QString& clave : claves) EXPECT_EQ(juntos.value(clave), Cfg(clave)) << clave.toStdString();
    // Of the two groups AAA comes before ZZZ, so its "SI" answers although it was inserted second.
    EXPECT_EQ(juntos.value("RETAIL"), "SI");
    // A key with no row answers with one blank, not an empty text, so a plain isEmpty() would not
    // detect it.
    EXPECT_EQ(juntos.value("entregado_mostrador"), " ");
}

TEST_F(Staging, DollarVoucherTakesTheDaysLaterRate) {
    // The code 2 ties this currency to the MONEDA2 column of the rates, and its description
    // becomes the currency name in the amount in words.
    e.estado.sql("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   2','Dolares')");
    e.estado.sql("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('2026-12-12 09:00:00', 1010.5)");
    e.estado.sql("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('2026-12-12 15:00:00', 1025.25)");
    e.estado.sql("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('2026-12-13 09:00:00', 1100)");
    // The voucher is dated 12 December at midnight, earlier than either rate of that day. The last
    // rate of the day, 1025.25, is taken, not the first one and not that of the 13th.
    cpte("FC", "000100000030A", 150, ", MONEDA", ",'   2'");
    stage("FC", "000100000030A");
    const QJsonObject j = datosQR(e.estado.base.valor("SELECT QR_AFIP FROM AUX_MV_CPTEQR").toByteArray());
    EXPECT_EQ(j["moneda"].toString(), "DOL");
    EXPECT_DOUBLE_EQ(j["ctz"].toDouble(), 1025.25);
    EXPECT_EQ(filas()[0].letras, " ciento cincuenta Dolares con 00/100");
}

TEST_F(Staging, DeliveryNoteStagesPendingSuppliesOfItsOrder) {
    cfg("RETAIL", "SI");
    cpte("NP", "000100000007X", 0);
    linea("NP", "000100000007X", "A001", 10, 30, 21);
    linea("NP", "000100000007X", "A002", 10, 10, 21);
    cpte("RM", "000100000008X", 0, ", TcOrigen, ComprobanteOrigen", ",'NP  ','000100000007X'");
    linea("RM", "000100000008X", "A002", 10, 10, 21);
    stage("RM", "000100000008X");
    const auto f = filas();
    // The second heading block holds what the order still lacks. The order has A001 and A002 and
    // the note delivers A002, so only A001 follows, with 0 in COLUMNA4.
    ASSERT_EQ(tipos(f), "-,3,M,3,IN,3,M,3,IN");
    EXPECT_EQ(f[6].seccion, "Insumos - Materiales Utilizados - Productos (Sin Preparacion)");
    EXPECT_EQ(f[8].c1, "A001");
    EXPECT_EQ(f[8].c4, "0");
}

}  // namespace

namespace {

// The demo database as the program makes it.
class StagingDemo : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::ReiniciarModulos();
        // Staging works through the global connection, so it is opened on the file of base; the
        // checks then read the same database through base.cn().
        prueba::AbrirSqlite(gConexion(), base.ruta());
        Estado().gCantidadDecimales = "2";
    }
    void TearDown() override { prueba::ReiniciarModulos(); }
    QString demo(const QString& sql) { return base.valor(sql).toString(); }
    // Columns are joined with "|", so a row with empty kind and section reads "|" and a row of
    // kind 3 without text reads "3|".
    QStringList filas(const QString& columnas) {
        QSqlQuery q(base.cn().BaseDatos());
        q.exec("SELECT " + columnas + " FROM AUX_MV_CPTE ORDER BY ID");
        QStringList r;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i) f << q.value(i).toString();
            r << f.join('|');
        }
        return r;
    }
    // Declared before base, so it is in place when the database is created and is destroyed after
    // it.
    prueba::TemporalPropio temporal;
    BaseTemporal base{true};
};

TEST_F(StagingDemo, ElectronicInvoice) {
    const QString id = demo("SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS");
    // The cuts below rely on thirteen characters: four of branch, eight of number and one of
    // letter.
    ASSERT_EQ(id.size(), 13);
    ParametrosStaging p;
    p.TC = "FC";
    p.SucursalDesde = id.left(4);
    p.NumeroDesde = id.mid(4, 8);
    p.LetraDesde = id.mid(12);
    QString m;
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    const QStringList f = filas("TIPO, SECCION");
    ASSERT_GE(f.size(), 12);
    EXPECT_EQ(f.mid(0, 4), (QStringList{"|", "3|", "M|Insumos - Materiales Utilizados - Productos", "3|"}));
    EXPECT_TRUE(f.contains("XX|LT-0711 - 02/11/2026 Orig.CHINA")) << f.join('\n').toStdString();
    EXPECT_TRUE(f.contains("ZZ|LT-0712 LT-0713")) << f.join('\n').toStdString();
    EXPECT_TRUE(f.contains("M|Otros Conceptos - Observaciones - Comentarios"));
    EXPECT_EQ(f.last(), "|");
    const QStringList todas = filas("IMPORTEENLETRAS, FORMADEPAGO, ENCABEZADO");
    for (const QString& x : todas) {
        EXPECT_TRUE(x.startsWith(" ") && x.contains(" Pesos con ")) << x.toStdString();
        // One check covers two columns, as the joined text ends with the payment form, a bar and
        // the heading text.
        EXPECT_TRUE(x.endsWith("|Contado: efectivo, tarjeta o transferencia|Entrega a domicilio por la tarde"))
            << x.toStdString();
    }
    EXPECT_TRUE(filas("COLUMNA2").contains("Retira en el local de OHiggins 1234"));
    const QJsonObject j = datosQR(base.valor("SELECT QR_AFIP FROM AUX_MV_CPTEQR").toByteArray());
    EXPECT_EQ(j["cuit"].toDouble(), 30712345671.0);
    EXPECT_EQ(j["codAut"].toDouble(), 76493821005712.0);
    EXPECT_EQ(j["fecha"].toString(), "2026-12-12");
    EXPECT_EQ(j["ptoVta"].toInt(), id.left(4).toInt());
    EXPECT_EQ(j["nroCmp"].toInt(), id.mid(4, 8).toInt());
    // Compared with the amount stored in the voucher, so the check holds if the demo figures
    // change.
    EXPECT_DOUBLE_EQ(j["importe"].toDouble(), base.valor("SELECT IMPORTE FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + id +
                                                         "' AND TC = 'FC'").toDouble());
}

TEST_F(StagingDemo, OtherDemoVouchers) {
    QString m;
    ParametrosStaging p;
    p.TC = "PR";
    p.SucursalDesde = "0001";
    p.NumeroDesde = "00000022";
    p.LetraDesde = "X";
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    const QJsonObject j = datosQR(base.valor("SELECT QR_AFIP FROM AUX_MV_CPTEQR WHERE TC = 'PR'").toByteArray());
    EXPECT_EQ(j["moneda"].toString(), "DOL");
    EXPECT_DOUBLE_EQ(j["ctz"].toDouble(), 1022.75);
    // The credit note's batch summary turns character 255 into "|".
    const QString nc = demo("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'NC' ORDER BY ID LIMIT 1");
    // Clears what the last run left in the parameters, including the type it wrote back.
    p = {};
    p.TC = "NC";
    p.SucursalDesde = nc.left(4);
    p.NumeroDesde = nc.mid(4, 8);
    p.LetraDesde = nc.mid(12);
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    // Only the first bar separates the two columns; the second is part of the batch text itself.
    EXPECT_TRUE(filas("TIPO, SECCION").contains("ZZ|LT-0711|LT-0712")) << filas("TIPO, SECCION").join('\n').toStdString();
    p = {};
    p.TC = "RM";
    p.SucursalDesde = "0001";
    p.NumeroDesde = "00000024";
    p.LetraDesde = "X";
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    EXPECT_TRUE(filas("TIPO, SECCION").contains("M|Insumos - Materiales Utilizados - Productos (Sin Preparacion)"));
    p = {};
    p.TC = "OT";
    p.SucursalDesde = "0001";
    p.NumeroDesde = "00000021";
    p.LetraDesde = "X";
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    EXPECT_EQ(base.contar("AUX_MV_CPTE", "TIPO = 'TA'"), 3);
}

}  // namespace

namespace {

TEST(TextoRtf, ReportsShowThePlainText) {
    const QList<std::pair<QString, QString>> casos = {
        {"{\\rtf1\\ansi\\deff0 Termostato \\b nuevo\\b0 , instalaci\\'f3n y prueba\\par Garant\\'eda 6 meses}",
         "Termostato nuevo, instalación y prueba\nGarantía 6 meses"},
        {"{\\rtf1\\ansi Visita\r\n Cambio de l'aceite", "Visita\n Cambio de l'aceite"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator Editor;}\\f0 Llave \\{10\\} \\u241?and\\'fa}",
         "Llave {10} ñandú"},
    };
    for (const auto& [rtf, texto] : casos) {
        EXPECT_TRUE(EsTextoRtf(rtf));
        EXPECT_EQ(TextoPlanoRtf(rtf), texto) << rtf.toStdString();
    }
    // The marker counts only at the start; a text that merely mentions it is left as ordinary
    // text.
    EXPECT_FALSE(EsTextoRtf("Texto {\\rtf1 no"));
    EXPECT_EQ(TextoDeValor(QString("{\\rtf1\\ansi Revisi\\'f3n}"), true), "Revisión");
}

}  // namespace

namespace {

TEST_F(Staging, KeptRowsTaskRunsAndLumberYardColumns) {
    cpte("FC", "000100000040B", 10);
    linea("FC", "000100000040B", "A001", 1, 1, 21, "L7");
    e.estado.sql("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('L7', '2026-11-02', 'CHINA')");
    stage("FC", "000100000040B");
    // Rows kept from the earlier run: the batch line is not written twice.
    stage("FC", "000100000040B", 3, nullptr, true);
    EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE", "TIPO = 'XX'"), 1);
    EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE", "TIPO = 'IN'"), 2);
    // One task asked for: no header, no items; the amount in words still.
    ParametrosStaging p;
    p.TC = "FC";
    p.SucursalDesde = "0001";
    p.NumeroDesde = "00000040";
    p.LetraDesde = "B";
    p.IdTarea = "T1";
    QString m;
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    // The voucher has no task T1, so just the heading block is left, and the amount in words has
    // to be on those rows.
    EXPECT_EQ(tipos(filas()), "3,M,3");
    EXPECT_EQ(filas()[0].letras, " diez Pesos con 00/100");
    // Lumber yard: unit of price and unit price instead of the VAT rate,
    // the short description and the supplier code.
    Estado().gMaderera = true;
    // These two columns feed COLUMNA16 and COLUMNA17, which otherwise hold the description and the
    // VAT rate, as the invoice test shows. The price is passed on with its decimal point, not in
    // the comma format of the other amounts.
    e.estado.sql("UPDATE V_MV_CPTEINSUMOS SET Ud_Pr = 'M2', Importe_Ud = 12.5");
    stage("FC", "000100000040B");
    const auto f = filas();
    ASSERT_EQ(tipos(f), "-,3,M,3,IN,XX");
    EXPECT_EQ(f[4].c16, "M2");
    EXPECT_EQ(f[4].c17, "12.5");
    EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE", "PIEDEPAGINA IS NOT NULL AND TIPO = 'IN'"), 0);
    // SetUp does not touch this global, so it is switched back here for the tests that follow.
    Estado().gMaderera = false;
}

TEST(TextoNumeroComa, NumbersWithTheDecimalComma) {
    // Doubles are written without binary noise or exponent: 0.1 + 0.2 gives 0,3 and 1e15 all its
    // digits, and minus zero loses its sign. Numeric texts are trimmed and rewritten, "1.50"
    // becoming "1,5"; a null value gives an empty text and anything else comes back unchanged.
    const QList<std::pair<QVariant, const char*>> casos = {
        {2.0, "2"},         {-3.0, "-3"},       {-0.0, "0"},         {0.0, "0"},
        {12.5, "12,5"},     {0.1 + 0.2, "0,3"}, {1e14, "100000000000000"}, {1e15, "1000000000000000"},
        {-1234.25, "-1234,25"}, {QString(" 7 "), "7"}, {QString("1.50"), "1,5"}, {QVariant(), ""},
        {QString("abc"), "abc"}, {qint64(42), "42"},
    };
    for (const auto& [valor, esperado] : casos) EXPECT_EQ(TextoNumeroComa(valor), QString(esperado)) << valor.toString().toStdString();
}

TEST(FmtMonedaStaging, FollowsTheConfiguredDecimalsWhenTheyChange) {
    // The setting is global, so its value is kept here and put back at the end.
    const QString antes = Estado().gCantidadDecimales;
    Estado().gCantidadDecimales = "2";
    EXPECT_EQ(FmtMoneda("1234,5678", -1, false), "1234,57");
    // With -1 as the second argument the decimals come from the setting, which must be read at
    // each call: a count kept from the first call would still give 1234,57 here. An empty setting,
    // tried next, falls back to two decimals.
    Estado().gCantidadDecimales = "3";
    EXPECT_EQ(FmtMoneda("1234,5678", -1, false), "1234,568");
    Estado().gCantidadDecimales = "";
    EXPECT_EQ(FmtMoneda("1234,5678", -1, false), "1234,57");
    Estado().gCantidadDecimales = "2";
    EXPECT_EQ(FmtMoneda("1234,5678", -1, false), "1234,57");
    Estado().gCantidadDecimales = antes;
}

// Every column of the staged rows but the row number, in order.
QStringList filasCompletas(clsConexionBD& cn) {
    QSqlQuery q(cn.BaseDatos());
    EXPECT_TRUE(q.exec("SELECT * FROM AUX_MV_CPTE ORDER BY ID"));
    QStringList r;
    while (q.next()) {
        QStringList c;
        // The row number is left out because two runs can number the same rows differently. NULL
        // is written as a mark of its own so that it does not compare equal to an empty text.
        for (int i = 0; i < q.record().count(); ++i)
            if (q.record().fieldName(i).compare("ID", Qt::CaseInsensitive) != 0)
                c << (q.value(i).isNull() ? QStringLiteral("<NULL>") : q.value(i).toString());
        r << c.join('|');
    }
    return r;
}

TEST_F(Staging, ALargeVoucherStagesTheSameRowsWhetherOrNotRowsWereKept) {
    cfg("FormaDePago_UN_1", "Contado", "Contado efectivo");
    clsConexionBD& cn = e.estado.base.cn();
    ASSERT_TRUE(DatosDemoImpresion::CargarComprobanteGrande(cn, DatosDemo::Opciones{}, 100));
    const QString id = "0098" + QString::number(100).rightJustified(8, '0') + "B";
    // Puts the voucher in unit 1, whose payment text was configured above; the check on
    // FORMADEPAGO needs it.
    e.estado.sql("UPDATE V_MV_CPTE SET UNEGOCIO = '   1' WHERE IDCOMPROBANTE = '" + id + "'");
    e.estado.sql("INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION) VALUES "
                 "('FC  ','" + id + "',0,'EN','Entrega en O''Higgins 12')");
    for (const char* tarea : {"", "T1"}) {
        SCOPED_TRACE(tarea);
        ParametrosStaging p;
        p.TC = "FC";
        p.SucursalDesde = id.left(4);
        p.NumeroDesde = id.mid(4, 8);
        p.LetraDesde = id.mid(12);
        p.IdTarea = tarea;
        QString m;
        // A fresh run writes the closing values with each row...
        ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
        const QStringList nuevas = filasCompletas(cn);
        // ... a run over kept rows sets them on all the voucher's rows at the end.
        e.estado.sql("DELETE FROM AUX_MV_CPTE");
        // Set again because the first run wrote the padded type back into p.
        p.TC = "FC";
        p.MantenerFilas = true;
        ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
        EXPECT_EQ(filasCompletas(cn), nuevas);
        if (QString(tarea).isEmpty()) {
            EXPECT_GT(nuevas.size(), 100);
            EXPECT_GT(e.estado.base.contar("AUX_MV_CPTE", "TIPO = 'XX'"), 0);
            // The count must equal the number of rows, so a single row without the closing values
            // is enough to fail.
            EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE", "ENCABEZADO = 'Entrega en O''Higgins 12' AND "
                                                          "FORMADEPAGO = 'Contado efectivo' AND IMPORTEENLETRAS LIKE ' %'"),
                      nuevas.size());
        } else {
            // When one task is asked for the heading text is left NULL on all rows, not set to an
            // empty text.
            EXPECT_EQ(e.estado.base.contar("AUX_MV_CPTE", "ENCABEZADO IS NULL"), nuevas.size());
        }
    }
}

TEST_F(Staging, EachRowKeepsItsOwnNullsAndEmptyTextsWhateverTheRowBefore) {
    cpte("FC", "000100000060B", 10);
    // Text, trip number and date of each other-concept line, as stored.
    const char* lineas[][3] = {{"NULL", "NULL", "NULL"}, {"''", "''", "'2026-12-01 00:00:00'"},
                               {"NULL", "NULL", "NULL"}, {"'Flete'", "'V1'", "NULL"},
                               {"'Flete'", "'V1'", "NULL"}, {"''", "''", "''"}};
    // The values bring their own quotes, because NULL has to go into the statement without any.
    for (const auto& l : lineas)
        e.estado.sql(QString("INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, "
                             "IMPORTE, NROVIAJE, FECHAVJ) VALUES ('FC  ','000100000060B',0,'OC',%1,1,%2,%3)")
                         .arg(l[0], l[1], l[2]));
    stage("FC", "000100000060B");
    QSqlQuery q(e.estado.base.cn().BaseDatos());
    // quote() returns NULL as a bare word and a text within quotes, which keeps NULL and '' apart
    // after toString().
    ASSERT_TRUE(q.exec("SELECT quote(COLUMNA2), quote(COLUMNA13), quote(COLUMNA12) FROM AUX_MV_CPTE "
                       "WHERE TIPO = 'OC' ORDER BY ID"));
    QStringList r;
    while (q.next()) r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(' ');
    // Rows with values stand between rows without them, so anything carried over from the row
    // before would appear where NULL is expected. A date is turned to day, month and year, while
    // an empty date stays empty.
    EXPECT_EQ(r, (QStringList{"NULL NULL NULL", "'' '' '01/12/2026'", "NULL NULL NULL", "'Flete' 'V1' NULL",
                              "'Flete' 'V1' NULL", "'' '' ''"}));
}

TEST_F(Staging, RangeSelections) {
    for (const char* id : {"000100000050B", "000100000051B", "000100000052B"}) cpte("FC", id, 1);
    ParametrosStaging p;
    p.TC = "FC";
    p.SucursalDesde = "0001";
    p.NumeroDesde = "00000050";
    p.LetraDesde = "B";
    p.SucursalHasta = "0001";
    p.NumeroHasta = "00000051";
    p.LetraHasta = "B";
    p.ComplementoHasta = "0";
    QString m;
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    // Both ends belong to the range: 50 and 51 are taken and 52 is not. Each voucher has no lines
    // and stages one row, so rows count vouchers.
    EXPECT_EQ(filas().size(), 2);
    p = {};
    p.TC = "FC";
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    // With no limits set, all vouchers of the type are staged.
    EXPECT_EQ(filas().size(), 3);
    // An empty selection still clears the station's rows.
    p = {};
    p.TC = "FC";
    p.SucursalDesde = "0009";
    p.NumeroDesde = "00000001";
    p.LetraDesde = "B";
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &m)) << m.toStdString();
    EXPECT_TRUE(filas().isEmpty());
}

}  // namespace
