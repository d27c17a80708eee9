/*
 * Checks the two files that hold the column choices of the searches: the column sets, kept as
 * fixed-length records, and the column widths, kept as one quoted text line per table. Tests write
 * through the Graba functions or put bytes in place directly, then read back both the raw bytes
 * and what LeerConsultas() and ObtieneCamposConsulta() make of them. The path of the set file, the
 * CIERRECAJA_HOME variable and the program state are shared by the whole process, so the fixture
 * sets them before each test and puts them back after it. The later tests cover a disk limit and
 * table names that the width line cannot hold.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EstadoEjecucion.h"
#include "LimiteArchivo.h"
#include "ModConsultasGuardadas.h"
#include "clsBuscador.h"
#include "clsFunciones.h"

namespace {

// A data folder of the test's own; the column-set file set as the start-up
// sets it.
class Consultas : public ::testing::Test {
protected:
    // The width file is reached through CIERRECAJA_HOME and the set file through its own path, so
    // both must point into the temporary folder before a test writes. The old value of the
    // variable is kept for TearDown().
    void SetUp() override {
        antes = qgetenv("CIERRECAJA_HOME");
        qputenv("CIERRECAJA_HOME", carpeta.path().toUtf8());
        archivo = carpeta.filePath("consultas.cvq");
        clsBuscador::setArchivoConsultas(archivo);
        ReiniciarEstado();
    }
    void TearDown() override {
        qputenv("CIERRECAJA_HOME", antes);
        clsBuscador::setArchivoConsultas({});
        ReiniciarEstado();
    }
    // A missing file and an empty one both read as no bytes, so tests that care about the
    // difference ask QFile::exists().
    QByteArray leer(const QString& nombre) {
        QFile f(carpeta.filePath(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribir(const QString& nombre, const QByteArray& bytes) {
        QFile f(carpeta.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The second text starts with a marker, so an empty one in the result shows that the function
    // cleared it and did not merely leave it alone.
    std::pair<QString, QString> campos(const QString& tabla) {
        QString c, principal = "sin tocar";
        ObtieneCamposConsulta(tabla, c, principal);
        return {c, principal};
    }
    // Appends one record as it is, which lets a test decide where a set stands relative to the
    // defaults; that order matters because the first set of a table wins.
    void agregar(const ConsultaGuardada& c) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(RegistroConsulta(c));
    }

    QTemporaryDir carpeta;
    QByteArray antes;
    QString archivo;
};

TEST_F(Consultas, DefaultSetsAreElevenFixedRecords) {
    ErrorInfo error;
    ASSERT_TRUE(GrabaConsultasPorDefecto(&error)) << error.descripcion.toStdString();
    const QByteArray bytes = leer("consultas.cvq");
    // A record is 100 bytes of name, 100 of table, 500 of columns, 500 of condition and a two-byte
    // line end: 1202. Eleven of them make 13222.
    ASSERT_EQ(bytes.size(), 11 * 1202);
    const QByteArray primero = bytes.left(1202);
    EXPECT_EQ(primero.left(100), QByteArray("ARTICULOS").leftJustified(100, ' '));
    EXPECT_EQ(primero.mid(100, 100), QByteArray("V_MA_ARTICULOS").leftJustified(100, ' '));
    EXPECT_EQ(primero.mid(200, 500), QByteArray("|DESCRIPCION|IDARTICULO|").leftJustified(500, ' '));
    // The default condition is empty and still fills its 500 bytes with spaces, which keeps the
    // offsets the same in each record.
    EXPECT_EQ(primero.mid(700, 500), QByteArray(500, ' '));
    for (int i = 0; i < 11; ++i) EXPECT_EQ(bytes.mid(i * 1202 + 1200, 2), "\r\n") << i;

    const QList<ConsultaGuardada> sets = LeerConsultas(archivo);
    ASSERT_EQ(sets.size(), 11);
    const QStringList tablas = {"V_MA_ARTICULOS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CONTACTOS",
                                "V_TA_VENDEDORES", "V_TA_TECNICOS", "V_MA_MANTENIMIENTOS", "MA_CUENTAS",
                                "V_TA_Tareas", "V_TA_UnidadNegocio", "V_TA_DEPOSITO"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(sets[i].Tabla.trimmed(), tablas[i]);
    EXPECT_EQ(sets[3].Campos.trimmed(), "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|");
    EXPECT_EQ(sets[9].Nombre.trimmed(), "UnidadNegocio");

    // Again: eleven more, the first set of each table still wins.
    ASSERT_TRUE(GrabaConsultasPorDefecto());
    EXPECT_EQ(leer("consultas.cvq").size(), 22 * 1202);
    EXPECT_EQ(campos("VT_CLIENTES").first, "RAZON_SOCIAL,CODIGO,CONTACTO");
}

TEST_F(Consultas, ANewRecordGoesAfterTheLastWholeOne) {
    // One whole record and 100 stray bytes make 1302. The next record must start at 1202, over the
    // stray bytes; after byte 1302 it would put every later record out of step.
    escribir("consultas.cvq", RegistroConsulta({"A", "T_A", "|X|", {}}) + QByteArray(100, 'z'));
    ASSERT_TRUE(GrabaConsultasPorDefecto());
    const QByteArray bytes = leer("consultas.cvq");
    EXPECT_EQ(bytes.size(), 12 * 1202);
    // Offset 1202 + 100 is the table field of the second record, the first of the eleven defaults.
    EXPECT_EQ(bytes.mid(1202 + 100, 14), "V_MA_ARTICULOS");
}

TEST_F(Consultas, AFileThatCannotBeWrittenIsAnError) {
    // The parent folders do not exist, so the file cannot be created.
    clsBuscador::setArchivoConsultas(carpeta.filePath("no/existe/consultas.cvq"));
    ErrorInfo error;
    EXPECT_FALSE(GrabaConsultasPorDefecto(&error));
    EXPECT_TRUE(error.hayError());
}

TEST_F(Consultas, ColumnListOfATable) {
    EXPECT_EQ(campos("VT_CLIENTES"), (std::pair<QString, QString>{"*", ""}));  // no file yet

    ASSERT_TRUE(GrabaConsultasPorDefecto());
    // A set with no columns and one with a bare separator both have to fall back to "*", as if the
    // table had no set.
    agregar({"BLANCO", "T_BLANCO", "", {}});
    agregar({"UNA", "T_UNA", "|CODIGO|", {}});
    agregar({"BARRA", "T_BARRA", "|", {}});
    struct Caso {
        QString tabla;
        QString campos;
        QString principal;
    };
    // Names match without regard to case or outer spaces, and the main column is the first of the
    // list. Article columns carry the table name in capitals however the caller wrote it. No
    // default set exists for STK_MA_ARTICULOS: its list comes from the V_MA_ARTICULOS set, with
    // the prefix changed and Deposito added.
    const QList<Caso> casos = {
        {"VT_CLIENTES", "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {" vt_clientes ", "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {"V_MA_ARTICULOS", "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", "V_MA_ARTICULOS.DESCRIPCION"},
        {"v_ma_articulos", "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", "V_MA_ARTICULOS.DESCRIPCION"},
        {"STK_MA_ARTICULOS", "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"T_BLANCO", "*", ""},
        {"T_UNA", "CODIGO", "CODIGO"},
        {"T_BARRA", "*", ""},
        {"NO_EXISTE", "*", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla.toStdString());
        const auto [lista, principal] = campos(c.tabla);
        EXPECT_EQ(lista, c.campos);
        EXPECT_EQ(principal, c.principal);
    }

    // The flag adds two stock columns after Deposito. It belongs to the shared state, which
    // TearDown() resets.
    Estado().gMostrarStockEnConsultas = true;
    EXPECT_EQ(campos("stk_ma_articulos").first,
              "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido");
}

TEST_F(Consultas, AStockSetBeforeTheArticlesSetIsTakenAsItIs) {
    // Added before the defaults, so it stands ahead of the articles set. Its columns get the table
    // prefix, but Deposito is not added.
    agregar({"STOCK", "STK_MA_ARTICULOS", "|CODIGO|NOMBRE|", {}});
    ASSERT_TRUE(GrabaConsultasPorDefecto());
    EXPECT_EQ(campos("STK_MA_ARTICULOS").first, "STK_MA_ARTICULOS.CODIGO,STK_MA_ARTICULOS.NOMBRE");
}

TEST_F(Consultas, TextIsWindows1252) {
    agregar({"AÑOS", "T_AÑO", "|AÑO|MES|", {}});
    // In this encoding Ñ is the single byte D1, so a field's length in bytes equals its length in
    // characters. UTF-8 would take two.
    EXPECT_TRUE(leer("consultas.cvq").contains("|A\xD1O|MES|"));
    // The lower-case ñ must match the capital one, so the comparison has to fold more than the
    // ASCII letters.
    EXPECT_EQ(campos("t_año"), (std::pair<QString, QString>{"AÑO,MES", "AÑO"}));
}

TEST_F(Consultas, WidthsLinePerTable) {
    GrabaAnchosConsulta("T1", "1|2|");
    EXPECT_EQ(leer("CONSULTASLEN.CVQ"), "\"T1\",\"1|2|\"\r\n");
    GrabaAnchosConsulta("T2", "3|");
    GrabaAnchosConsulta("T3", "4|");
    // Saving a table again drops its old line, whatever the letter case, and puts the new one at
    // the end in the caller's spelling: T2 goes from the middle and t2 comes last.
    GrabaAnchosConsulta("t2", "5.5|6|");
    EXPECT_EQ(leer("CONSULTASLEN.CVQ"), "\"T1\",\"1|2|\"\r\n\"T3\",\"4|\"\r\n\"t2\",\"5.5|6|\"\r\n");
    EXPECT_FALSE(QFile::exists(carpeta.filePath("CONSULTASLEN.AUX")));
}

TEST_F(Consultas, TroopSets) {
    // Only the troop tables have a set here; for another table the call must not create either
    // file.
    GrabaConsultaTropa("VT_CLIENTES");
    EXPECT_FALSE(QFile::exists(carpeta.filePath("CONSULTAS.CVQ")));
    EXPECT_FALSE(QFile::exists(archivo));
    EXPECT_FALSE(QFile::exists(carpeta.filePath("CONSULTASLEN.CVQ")));

    // An existing consultas.cvq is the same file as CONSULTAS.CVQ.
    ASSERT_TRUE(GrabaConsultasPorDefecto());
    GrabaConsultaTropa("V_MV_Tropa");
    // Where file names are case-sensitive, a second file in capitals could appear beside the
    // first; the set has to join the existing one.
    EXPECT_FALSE(QFile::exists(carpeta.filePath("CONSULTAS.CVQ")));
    const QList<ConsultaGuardada> sets = LeerConsultas(archivo);
    ASSERT_EQ(sets.size(), 12);
    EXPECT_EQ(sets[11].Nombre.trimmed(), "TROPA");
    EXPECT_EQ(sets[11].Tabla.trimmed(), "V_MV_Tropa");
    EXPECT_EQ(campos("v_mv_tropa").first, "FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor");
    // Seven widths, one for each of the seven columns above and in the same order.
    EXPECT_EQ(leer("CONSULTASLEN.CVQ"),
              "\"V_MV_Tropa\",\"1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|\"\r\n");

    GrabaConsultaTropa("v_mv_tropa_stock");
    EXPECT_EQ(LeerConsultas(archivo).size(), 13);
    // The line is added after the one for V_MV_Tropa, so the two names are different tables
    // although one begins with the other.
    EXPECT_TRUE(leer("CONSULTASLEN.CVQ")
                    .endsWith("\"v_mv_tropa_stock\",\"1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|"
                              "1679.898|419.8328|419.8328|\"\r\n"));
}

// On a full disk neither file is cut short: the old bytes stay, nothing is
// left beside them, and the caller gets false with the reason.
TEST_F(Consultas, AFullDiskLeavesTheColumnSetAndWidthFilesAsTheyWere) {
    escribir("consultas.cvq", RegistroConsulta({"A", "T_A", "|X|", {}}) + RegistroConsulta({"B", "T_B", "|Y|", {}}));
    escribir("CONSULTASLEN.CVQ", "\"T1\",\"1|2|\"\r\n\"T2\",\"3|\"\r\n");
    const QByteArray consultas = leer("consultas.cvq");
    const QByteArray anchos = leer("CONSULTASLEN.CVQ");
    ErrorInfo errorConsultas, errorAnchos;
    bool grabadas = true, grabados = true;
    {
        // The file holds two records and the limit leaves room for a third, so writing eleven more
        // fails partway and not at the first byte. The limit object lives only inside the block;
        // the results are kept in variables and checked after it is gone.
        LimiteArchivo limite(3 * 1202);
        ASSERT_TRUE(limite.activo());
        grabadas = GrabaConsultasPorDefecto(&errorConsultas);
    }
    {
        // The limit is the present size, so a file with one more line cannot fit.
        LimiteArchivo limite(anchos.size());
        grabados = GrabaAnchosConsulta("T3", "4|5|6|", &errorAnchos);
    }
    EXPECT_FALSE(grabadas);
    EXPECT_FALSE(grabados);
    for (const ErrorInfo* e : {&errorConsultas, &errorAnchos})
        EXPECT_TRUE(e->descripcion.startsWith("No se pudo grabar el archivo")) << e->descripcion.toStdString();
    EXPECT_EQ(leer("consultas.cvq"), consultas);
    EXPECT_EQ(leer("CONSULTASLEN.CVQ"), anchos);
    // Two files and no third: no half-written helper file is left in the folder.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(Consultas, ATableNameThatWouldBreakTheWidthLineIsRefused) {
    escribir("CONSULTASLEN.CVQ", "\"T1\",\"1|2|\"\r\n");
    // A quote, a comma or a line break in the name would change how the line splits into its two
    // fields, and a blank name identifies no table.
    for (const char* tabla : {"T\"X", "T,X", "T\r\nX", "  "}) {
        ErrorInfo error;
        EXPECT_FALSE(GrabaAnchosConsulta(QString::fromLatin1(tabla), "1|", &error)) << tabla;
        EXPECT_TRUE(error.descripcion.startsWith("No se pueden grabar los anchos")) << tabla;
    }
    // The widths are held to the same rule, since a quote there would close the second field
    // early. No error object is passed: the argument is optional.
    EXPECT_FALSE(GrabaAnchosConsulta("T2", "1\"|"));
    EXPECT_EQ(leer("CONSULTASLEN.CVQ"), "\"T1\",\"1|2|\"\r\n");
}

}  // namespace
