// The LIKE search of the search windows: the statements it builds and a
// whole search on the demo database through a scripted search window.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ModConsultaLike.h"
#include "ModConsultasGuardadas.h"
#include "PruebaBusqueda.h"

namespace {

// Gives each test the demo database and a column-set file of its own, filled with the default
// sets. Tests that need other sets remove or extend that file, and those that need other search
// options change ajustes before building a statement.
class ConsultaLike : public ::testing::Test, public BaseBusqueda {
protected:
    void SetUp() override {
        ASSERT_TRUE(ok);
        archivo = carpeta.filePath("consultas.cvq");
        // The path has to be set first, because GrabaConsultasPorDefecto() writes to whichever
        // file is set at that moment.
        clsBuscador::setArchivoConsultas(archivo);
        ASSERT_TRUE(GrabaConsultasPorDefecto());
    }
    // The path is static and would outlive the temporary folder, so it is cleared for the tests
    // that follow.
    void TearDown() override { clsBuscador::setArchivoConsultas({}); }
    // Keeps only the statement; tests that look at the message or the flags of the plan call
    // ArmaConsultaLike() directly.
    QString sql(const QString& tabla, const QString& texto, const QString& filtro = {}, bool soloActivos = false) {
        return ArmaConsultaLike(gConexion(), tabla, texto, soloActivos, filtro, ajustes).sql;
    }
    // Adds a set at the end of the file. The first set of a table wins, so a test that wants to
    // replace a default one must remove the file before calling this. The local QFile closes on
    // return, so the record is on disk before the next search reads it.
    void agregarSet(const QString& tabla, const QString& campos, const QString& filtro) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(RegistroConsulta({"PROPIO", tabla, campos, filtro}));
    }

    QTemporaryDir carpeta;
    QString archivo;
    AjustesConsultaLike ajustes;
};

TEST_F(ConsultaLike, StatementsFollowTheSuitesTexts) {
    // A text equal to this title, in either letter case, counts as no text: the "clientes" row
    // below gets no LIKE condition.
    ajustes.tituloClientes = "Clientes";
    struct Caso {
        const char* tabla;
        const char* texto;
        const char* filtro;
        bool usaLike;
        int top;
        const char* esperado;
    };
    // The texts are compared to the letter, double spaces included. With usaLike the words are
    // joined by wildcards, so "coca cola" becomes '%coca%cola%'; without it the articles search
    // matches the start only, 'coca cola%'. A quote in the text is doubled, as in 'o''neil'. The
    // suppliers get Dada_De_Baja = 0 only when there is no text, while the customers get it in
    // both cases. MA_DESTINATARIOS has no TOP whatever the setting.
    const Caso casos[] = {
        {"VT_CLIENTES", "gomez", "X = 1", false, 1000,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE (RAZON_SOCIAL LIKE "
         "'%gomez%' OR NUMERO_DOCUMENTO LIKE '%gomez%')  AND X = 1 and Dada_De_Baja = 0"},
        {"VT_CLIENTES", "clientes", "", false, 1000,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)   WHERE Dada_De_Baja = 0"},
        {"VT_PROVEEDORES", "sur", "X = 1", false, 50,
         "SELECT top 50 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock) WHERE RAZON_SOCIAL LIKE '%sur%' AND X = 1"},
        {"VT_PROVEEDORES", "", "", false, 1000,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE Dada_De_Baja = 0"},
        {"MA_CUENTAS", "caja", "TITULO = 0", false, 1000,
         "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   WHERE DESCRIPCION LIKE '%caja%' AND "
         "TITULO = 0"},
        {"MA_CUENTAS", "o'neil", "", false, 1000,
         "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   WHERE DESCRIPCION LIKE '%o''neil%'"},
        {"V_MA_ARTICULOS", "coca cola", "", true, 1000,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS with(nolock)   "
         "WHERE V_MA_ARTICULOS.DESCRIPCION LIKE '%coca%cola%' "},
        {"V_MA_ARTICULOS", "coca cola", "", false, 1000,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS  with(nolock)  "
         "WHERE V_MA_ARTICULOS.DESCRIPCION LIKE 'coca cola%' "},
        {"VT_MAPINFO_CALLES", "mitre", "", false, 1000,
         "SELECT top 1000  STREET  FROM VT_MAPINFO_CALLES  with(nolock)   WHERE  STREET  LIKE '%mitre%'"},
        {"MA_DESTINATARIOS", "ana", "", false, 1000,
         "SELECT  Nombre, Domicilio, Cliente || Codigo || Sucursal AS Id From ma_destinatarios WHERE Nombre LIKE "
         "'%ana%'  "},
    };
    for (const Caso& c : casos) {
        // Both settings are written on every pass, so no row inherits those of the row before it.
        ajustes.usaLike = c.usaLike;
        ajustes.top = c.top;
        EXPECT_EQ(sql(c.tabla, c.texto, c.filtro), QString::fromUtf8(c.esperado)) << c.tabla << " " << c.texto;
    }
}

TEST_F(ConsultaLike, TheSavedConditionJoinsTheCallers) {
    // The default MA_CUENTAS set would win over one added after it, so the file starts again with
    // this set alone.
    QFile::remove(archivo);
    agregarSet("MA_CUENTAS", "|DESCRIPCION|CODIGO|", "Dada_De_Baja = 0");
    EXPECT_EQ(sql("MA_CUENTAS", ""), "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE Dada_De_Baja = 0");
    // The caller's condition goes first and the saved one follows it; with no caller's condition,
    // as above, the saved one stands alone after WHERE.
    EXPECT_EQ(sql("MA_CUENTAS", "", "TITULO = 0"),
              "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE TITULO = 0 and Dada_De_Baja = 0");
}

// In the ON part of a LEFT JOIN the deposit condition limits only the stock rows: an article with
// no stock there still appears, with 0 from ISNULL. Left in WHERE, the same condition would drop
// that article. SUSPENDIDO belongs to the article, so it stays in WHERE.
TEST_F(ConsultaLike, TheStockSearchMovesTheDepositConditionIntoTheJoin) {
    EXPECT_EQ(ArmaConsultaStock(gConexion(), 20, "STK_MA_ARTICULOS.DESCRIPCION,Deposito,Stock", "",
                                "STK_MA_ARTICULOS.DESCRIPCION", "coca", "(Deposito = '   1') AND SUSPENDIDO = 0", true),
              "SELECT TOP 20 A.DESCRIPCION,S.IdDeposito AS Deposito,ISNULL(CAST(S.CantidadUD AS decimal(15,2)),0) AS "
              "Stock FROM V_MA_ARTICULOS A WITH(NOLOCK)  LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = "
              "S.IDArticulo AND (S.IdDeposito = '   1') WHERE A.DESCRIPCION LIKE '%coca%' AND SUSPENDIDO = 0");
    // The table name is taken without regard to spaces around it or letter case. A column such as
    // DescRubro in the list rules the stock statement out.
    EXPECT_TRUE(UsaConsultaStock(" stk_ma_articulos ", "A,B"));
    EXPECT_FALSE(UsaConsultaStock("STK_MA_ARTICULOS", "A,DescRubro"));
    // It runs on the embedded database too.
    clsRecordset rs;
    ajustes.usaLike = true;
    const PlanConsultaLike plan = ArmaConsultaLike(gConexion(), "STK_MA_ARTICULOS", "coca cola", false, {}, ajustes);
    EXPECT_TRUE(plan.opcionesVistaIndexada);
    ASSERT_TRUE(gConexion().AbrirRecordset(plan.sql, rs)) << gConexion().UltimoError().descripcion.toStdString();
    // "%coca%cola%" finds the light one written with a hyphen too.
    EXPECT_EQ(rs.RecordCount(), 3);
}

TEST_F(ConsultaLike, ArticlesWithoutAKeyAreRefusedWhenTheKeyIsRequired) {
    // With a key required, a text of blanks counts as no key: the plan carries no statement, only
    // the message for the operator.
    ajustes.exigeClave = true;
    const PlanConsultaLike plan = ArmaConsultaLike(gConexion(), "V_MA_ARTICULOS", "  ", false, {}, ajustes);
    EXPECT_TRUE(plan.sql.isEmpty());
    EXPECT_TRUE(plan.mensaje.startsWith("Atencion, por la gran cantidad de Articulos"));
}

TEST_F(ConsultaLike, TheAccountChosenInTheWindowComesBack) {
    QStringList vistas;
    // Stands in for the person at the search window: it gets the rows found and answers with the
    // index of the chosen one. Column 1 is CODIGO, since the default set lists DESCRIPCION,CODIGO,
    // and indexOf() gives -1 if the account is not among the rows.
    clsBuscador::EstablecerElector([&](const FilasBuscador& filas) {
        for (const QVariantList& f : filas.filas) vistas << f.value(1).toString();
        return int(vistas.indexOf("1110502"));
    });
    QString tabla = "MA_CUENTAS", texto = "caja", resultado = "sin tocar", d1, d2, d3;
    SubConsultaLike(tabla, texto, resultado, {}, false, "TITULO = 0", d1, d2, d3);
    EXPECT_EQ(resultado, "1110502");
    // Every account whose description holds "caja" and is no title.
    vistas.sort();
    EXPECT_EQ(vistas, QStringList({"1110102", "1110502", "511", "5190101"}));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(ConsultaLike, WithoutASavedSetTheSearchSaysSo) {
    QFile::remove(archivo);
    int ventanas = 0;
    // The comma expression counts the window and then picks row 0, so ventanas tells whether a
    // window was opened at all.
    clsBuscador::EstablecerElector([&](const FilasBuscador&) { return ++ventanas, 0; });
    QString tabla = "MA_CUENTAS", texto = "caja", resultado = "sin tocar", d1, d2, d3;
    SubConsultaLike(tabla, texto, resultado, {}, false, {}, d1, d2, d3);
    EXPECT_EQ(resultado, "sin tocar");
    // For the accounts the missing set ends the search: the message is shown, no window opens and
    // the result keeps its marker text.
    EXPECT_EQ(ventanas, 0);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Aviso al Operador");
    tabla = "VT_CLIENTES";
    SubConsultaLike(tabla, texto, resultado, {}, false, {}, d1, d2, d3);
    EXPECT_EQ(dialogos->mensajes.last().texto, "No hay seleccionados campos personalizados para la consulta de Clientes");
    // The customers search gives its message and opens the window all the same, yet the result
    // stays as it was even though row 0 was picked.
    EXPECT_EQ(ventanas, 1);
    EXPECT_EQ(resultado, "sin tocar");
}

TEST_F(ConsultaLike, ArticlesWithoutASavedSetSayItAsTheAccountsDo) {
    QFile::remove(archivo);
    int ventanas = 0;
    clsBuscador::EstablecerElector([&](const FilasBuscador&) { return ++ventanas, 0; });
    // Both search modes and both article tables are tried, four combinations in all, because each
    // must refuse in the same words.
    for (const bool usaLike : {false, true}) {
        ajustes.usaLike = usaLike;
        for (const char* t : {"V_MA_ARTICULOS", "STK_MA_ARTICULOS"}) {
            SCOPED_TRACE(t);
            const PlanConsultaLike plan = ArmaConsultaLike(gConexion(), t, "coca", false, {}, ajustes);
            EXPECT_TRUE(plan.sql.isEmpty()) << plan.sql.toStdString();
            EXPECT_EQ(plan.mensaje, "No hay seleccionados campos personalizados para la consulta de Articulos");
        }
    }
    QString tabla = "V_MA_ARTICULOS", texto = "coca", resultado = "sin tocar", d1, d2, d3;
    SubConsultaLike(tabla, texto, resultado, {}, false, {}, d1, d2, d3);
    EXPECT_EQ(resultado, "sin tocar");
    EXPECT_EQ(ventanas, 0);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "No hay seleccionados campos personalizados para la consulta de Articulos");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Aviso al Operador");
    // Without a text, or with only the active ones asked for, the search still runs.
    for (const bool soloActivos : {false, true}) {
        clsRecordset rs;
        // The refusal above depends on there being a text without soloActivos; these two cases
        // must give a statement that the database accepts.
        const PlanConsultaLike plan =
            ArmaConsultaLike(gConexion(), "V_MA_ARTICULOS", soloActivos ? "A0" : "", soloActivos, {}, ajustes);
        EXPECT_TRUE(plan.mensaje.isEmpty());
        EXPECT_TRUE(gConexion().AbrirRecordset(plan.sql, rs)) << gConexion().UltimoError().descripcion.toStdString();
    }
}

TEST_F(ConsultaLike, HostileTextsChangeNothing) {
    // A fingerprint of the database taken before the searches; the same value at the end shows
    // that no text changed the data.
    const QString antes = huella();
    // -1 picks no row, as when the window is left without a choice.
    clsBuscador::EstablecerElector([](const FilasBuscador&) { return -1; });
    // Quotes that could close the literal early, the LIKE wildcards, a long text and accented
    // letters.
    const QStringList textos = {"'", "' OR 1=1 --", "'; DELETE FROM MA_CUENTAS; --", "[", "%", "_",
                                QString(50, 'x'), "Ñandú ácido"};
    for (const char* t : {"MA_CUENTAS", "VT_CLIENTES", "V_MA_ARTICULOS", "STK_MA_ARTICULOS", "VT_PROVEEDORES"}) {
        for (const QString& texto : textos) {
            QString tabla = t, escrito = texto, resultado, d1, d2, d3;
            SubConsultaLike(tabla, escrito, resultado, {}, false, {}, d1, d2, d3);
            // The table name is passed as a variable the search could write to, so the test checks
            // that it comes back unchanged.
            EXPECT_EQ(tabla, QString::fromLatin1(t));
            clsRecordset rs;
            // SubConsultaLike() returns nothing, so the statement is built again and run here,
            // where a failure can show the database's own error.
            const PlanConsultaLike plan = ArmaConsultaLike(gConexion(), t, texto, false, {}, ajustes);
            EXPECT_TRUE(gConexion().AbrirRecordset(plan.sql, rs))
                << t << " " << texto.toStdString() << " " << gConexion().UltimoError().descripcion.toStdString();
        }
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    EXPECT_EQ(huella(), antes);
}

}  // namespace
