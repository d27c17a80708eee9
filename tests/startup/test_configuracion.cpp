/*
 * Checks how settings are read from and written to TA_CONFIGURACION on the main connection, on the
 * statistics connection and through the in-memory cache. Each test first builds an EstadoConBase,
 * which puts a temporary database behind gConexion. Rows go in as plain SQL and columns are read
 * back the same way, so a result is compared with what the table really holds. CapturaSQL shows
 * which statements a call sent, and a scripted dialog answers the box of a failed read. The table
 * name, the dialogs and the cache are shared state, so their order inside a test matters.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "BaseEstado.h"
#include "Dialogos.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ObservadorSQL.h"
#include "Reloj.h"
#include "clsFunciones.h"

using prueba::EstadoConBase;

namespace {

// valorSql and auxSql are pasted in as SQL, so the caller brings the quotes: "'255'" stores the
// text 255, "''" an empty text and "NULL" a null. clave and grupo get their quotes here and must
// hold no apostrophe.
void fila(EstadoConBase& e, const QString& clave, const QString& grupo, const QString& valorSql,
          const QString& auxSql = QStringLiteral("NULL")) {
    // The form of arg that takes several texts replaces the markers in one pass, so a percent sign
    // inside a value is not taken for a marker.
    e.sql(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('%1', '%2', %3, %4)")
              .arg(clave, grupo, valorSql, auxSql));
}

// Reads the table without going through Cfg, so neither the THEME default nor the blank for a
// missing row can hide what was stored. A null comes back as the empty text, and the condition
// should pick a single row.
QString columna(EstadoConBase& e, const QString& col, const QString& condicion) {
    return e.base.valor(QStringLiteral("SELECT %1 FROM TA_CONFIGURACION WHERE %2").arg(col, condicion)).toString();
}

// A read tells a stored text, a missing row (one blank) and an empty or null value (the empty
// text) apart. A closed connection gives the empty text too; there the difference shows in the
// out-argument, which keeps what the caller had in it.
TEST(Cfg, ThreeValuedResults) {
    EstadoConBase e;
    fila(e, "CFONDO", "DATOS", "'16777215'", "'fondo'");
    fila(e, "VACIO", "DATOS", "''");
    fila(e, "NULO", "DATOS", "NULL");
    fila(e, "SOLOOTRO", "OTRO", "'otro'", "'x'");
    fila(e, "SERVIDOR", "BaseDeDatos", "'srv'");

    struct Caso {
        const char* clave;
        const char* grupo;
        const char* valor;
        const char* aux;
    };
    const Caso casos[] = {
        {"CFondo", "DATOS", "16777215", "fondo"},
        {"  cfondo  ", "DATOS", "16777215", "fondo"},  // the key is trimmed
        {"NoExiste", "DATOS", " ", ""},                // no row: one blank
        {"VACIO", "DATOS", "", ""},                    // stored empty
        {"NULO", "DATOS", "", ""},                     // stored null
        {"SOLOOTRO", "datos", "otro", "x"},            // "DATOS" in any case: any group answers
        {"SOLOOTRO", "BaseDeDatos", " ", ""},          // another group: only its rows
        {"SERVIDOR", "BaseDeDatos", "srv", ""},
        {"THEME", "DATOS", "1", ""},                   // THEME without a row
        {"theme", "DATOS", "1", ""},
    };
    for (const auto& c : casos) {
        // Starts with a text no row holds, so the cases that expect "" prove that the out-argument
        // is written even when no row is found.
        QString aux = QStringLiteral("previo");
        EXPECT_EQ(Cfg(c.clave, &aux, c.grupo), QString::fromUtf8(c.valor)) << c.clave << " " << c.grupo;
        EXPECT_EQ(aux, QString::fromUtf8(c.aux)) << c.clave << " " << c.grupo;
    }
    EXPECT_EQ(Estado().gTablaConfiguracion, "TA_CONFIGURACION");  // defaulted by the first read

    // A blank THEME reads "1" as well.
    fila(e, "THEME", "DATOS", "'   '");
    // The row is added after the table of cases, because two of them need THEME to be absent.
    EXPECT_EQ(Cfg("Theme"), "1");

    // With the main connection closed: the empty text, the out-argument untouched.
    gConexion().Cerrar();
    QString aux = QStringLiteral("sin tocar");
    EXPECT_EQ(Cfg("CFONDO", &aux), "");
    EXPECT_EQ(aux, "sin tocar");
}

// The texts are compared letter for letter. Cfg trims the key and keeps its letters, while
// GrabaDfg searches with the key as given, blanks included. The group "DATOS" adds no condition;
// another group adds one. A key in brackets turns the whole statement to upper case, table name
// included.
TEST(Cfg, StatementsAreTheSqlServerTexts) {
    EstadoConBase e;
    Estado().gTablaConfiguracion = "ta_configuracion";
    struct Caso {
        // Held as a function so that the call runs while the capture of its own case is alive.
        std::function<void()> llamada;
        const char* sql;
    };
    const QList<Caso> casos = {
        {[] { Cfg(" CFondo "); }, "SELECT VALOR, valoraux FROM ta_configuracion with(nolock)  WHERE CLAVE = 'CFondo'"},
        {[] { Cfg("Servidor", nullptr, "BaseDeDatos"); },
         "SELECT VALOR, valoraux FROM ta_configuracion with(nolock)  WHERE CLAVE = 'Servidor' AND GRUPO ='BaseDeDatos'"},
        {[] { Cfg("[Fecha Desde]"); },
         "SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WITH(NOLOCK)  WHERE CLAVE = '[FECHA DESDE]'"},
        {[] { CfgAux(" K "); }, "SELECT VALOR, valoraux FROM ta_configuracion with(nolock)  WHERE CLAVE = 'K'"},
        {[] { CfgAux("K", "v "); },
         "SELECT VALOR, valoraux FROM ta_configuracion with(nolock)  WHERE CLAVE = 'K' AND VALOR = 'v '"},
        {[] { GrabaDfg(" k ", "v"); }, "SELECT * FROM ta_configuracion with(nolock)  WHERE CLAVE = ' k '"},
        {[] { GrabaDfg("k", "v", "", false, "Correo"); },
         "SELECT * FROM ta_configuracion with(nolock)  WHERE CLAVE = 'k' AND GRUPO = 'Correo'"},
        // A value never ends its literal.
        {[] { Cfg("O'Brien"); }, "SELECT VALOR, valoraux FROM ta_configuracion with(nolock)  WHERE CLAVE = 'O''Brien'"},
    };
    for (const auto& c : casos) {
        CapturaSQL captura;
        c.llamada();
        ASSERT_FALSE(captura.sentencias.isEmpty()) << c.sql;
        // A write can send more statements after its search, so the first one is compared.
        EXPECT_EQ(captura.sentencias.first(), QString::fromUtf8(c.sql));
    }
    // The GrabaDfg cases above left rows with the value "v". If the apostrophe ended the literal,
    // the condition would hold for those rows and "v" would come back instead of the blank of a
    // missing row.
    EXPECT_EQ(Cfg("x' OR '1'='1"), " ");
}

TEST(Cfg, FailedReadAsksAndOnlyIgnoreGoesOn) {
    EstadoConBase e;
    // Naming a table that does not exist makes the SELECT itself fail, which is a different case
    // from finding no row.
    Estado().gTablaConfiguracion = "NO_EXISTE";
    {
        GuionDialogos guion;
        // "Reintentar" reads again (here it fails again), "Anular" leaves.
        guion->respuestas = {vb::vbRetry, vb::vbAbort};
        QString aux = "previo";
        EXPECT_EQ(Cfg("CFONDO", &aux), "");
        EXPECT_EQ(aux, "previo");
        // One box for the first read and one for the repeated read; "Anular" on the second ends
        // the call with the empty text.
        ASSERT_EQ(guion->mensajes.size(), 2);
        EXPECT_TRUE(guion->mensajes[0].texto.startsWith("Ha ocurrido el Siguiente Error (208)"));
        EXPECT_TRUE(guion->mensajes[0].titulo.contains(" - Cfg Aviso al operador!!! - 2 "));
        EXPECT_EQ(guion->mensajes[0].estilo, 18);
    }
    {
        // A read that fails while the box is up and then can be read (the
        // other program let go): "Reintentar" gets its value.
        struct GuionQueRepara : DialogosGuion {
            EstadoConBase* base = nullptr;
            int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
                // The view is created before the answer is handed out, so the repeated read finds
                // NO_EXISTE as a view over the real table. This works for one question, as a
                // second CREATE VIEW of the same name would fail.
                base->sql("CREATE VIEW NO_EXISTE AS SELECT * FROM TA_CONFIGURACION");
                return DialogosGuion::MsgBox(texto, estilo, titulo);
            }
        } guion;
        // Has to be set before the read, because MsgBox goes through this pointer.
        guion.base = &e;
        EstablecerDialogos(&guion);
        guion.respuestas = {vb::vbRetry};
        fila(e, "CFONDO", "DATOS", "'azul'");
        EXPECT_EQ(Cfg("CFONDO"), "azul");
        EXPECT_EQ(guion.mensajes.size(), 1);
        // The script is a local object, so the global pointer is cleared before the block ends.
        EstablecerDialogos(nullptr);
        // Without the view the name fails again, which the next block needs.
        e.sql("DROP VIEW NO_EXISTE");
    }
    {
        GuionDialogos guion;
        guion->respuestas = {vb::vbIgnore};
        EXPECT_EQ(Cfg("CFONDO"), " ");  // "Ignorar" goes on as if no row came back
        guion->respuestas = {vb::vbAbort};
        EXPECT_EQ(CfgAux("CFONDO"), "");
        // The messages add up over the block: the first is from Cfg, the second from CfgAux.
        EXPECT_TRUE(guion->mensajes[1].titulo.contains(" - CfgAux "));
    }
}

// CfgAux follows the same three answers as Cfg, applied to VALORAUX. A given value must match
// VALOR as well, so "Epson" against a stored "HP" counts as no row and gives one blank, while the
// null of SINAUX gives the empty text.
TEST(CfgAux, AuxiliaryValueOfTheRow) {
    EstadoConBase e;
    fila(e, "IMPRESORA", "DATOS", "'HP'", "'laser'");
    fila(e, "SINAUX", "DATOS", "'x'");
    EXPECT_EQ(CfgAux("impresora"), "laser");
    EXPECT_EQ(CfgAux("IMPRESORA", "HP"), "laser");
    EXPECT_EQ(CfgAux("IMPRESORA", "Epson"), " ");
    EXPECT_EQ(CfgAux("NOHAY"), " ");
    EXPECT_EQ(CfgAux("SINAUX"), "");
}

// The steps build on each other: the CLETRA row written first is the one updated later, and MAIL
// goes from one row to two and back to one. The dialog script lives through the whole test so that
// the last line can show that no step asked anything.
TEST(GrabaDfg, StoresUpdatesAndKeepsTheAuxiliaryValue) {
    EstadoConBase e;
    GuionDialogos guion;

    // The fourth argument is the flag that ends up in PoliticaNegocio, where true is read back as
    // 1.
    GrabaDfg("  cLetra ", "  texto  ", "  aux  ", true);
    EXPECT_EQ(columna(e, "CLAVE", "CLAVE = 'CLETRA'"), "CLETRA");  // trimmed, upper case
    EXPECT_EQ(columna(e, "VALOR", "CLAVE = 'CLETRA'"), "texto");
    EXPECT_EQ(columna(e, "VALORAUX", "CLAVE = 'CLETRA'"), "aux");
    EXPECT_EQ(columna(e, "GRUPO", "CLAVE = 'CLETRA'"), "DATOS");
    EXPECT_EQ(columna(e, "PoliticaNegocio", "CLAVE = 'CLETRA'"), "1");
    EXPECT_EQ(Cfg("CLETRA"), "texto");

    // An empty auxiliary value keeps the stored one; a number is stored as its text.
    GrabaDfg("CLETRA", 16711680, "");
    EXPECT_EQ(columna(e, "VALOR", "CLAVE = 'CLETRA'"), "16711680");
    EXPECT_EQ(columna(e, "VALORAUX", "CLAVE = 'CLETRA'"), "aux");
    // Still a single row: the second write updated the first one's.
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION", "CLAVE = 'CLETRA'"), 1);

    // Untrimmed when asked.
    GrabaDfg("CLETRA", " a ", " b ", false, "DATOS", false);
    EXPECT_EQ(columna(e, "VALOR", "CLAVE = 'CLETRA'"), " a ");
    EXPECT_EQ(columna(e, "VALORAUX", "CLAVE = 'CLETRA'"), " b ");

    // Under "DATOS" a key that only exists in another group moves to "DATOS".
    fila(e, "MAIL", "Correo", "'viejo'");
    GrabaDfg("MAIL", "nuevo");
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION", "CLAVE = 'MAIL'"), 1);
    EXPECT_EQ(columna(e, "GRUPO", "CLAVE = 'MAIL'"), "DATOS");
    EXPECT_EQ(columna(e, "VALOR", "CLAVE = 'MAIL'"), "nuevo");

    // Another group: its own row.
    GrabaDfg("MAIL", "del grupo", "", false, "Correo");
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION", "CLAVE = 'MAIL'"), 2);
    EXPECT_EQ(Cfg("MAIL", nullptr, "Correo"), "del grupo");

    // Deleting: the row goes; a missing key writes nothing.
    GrabaDfg("MAIL", "", "", false, "Correo", true, true);
    // The delete is bound to its group: the "Correo" row goes and the "DATOS" row with the same
    // key stays.
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION", "CLAVE = 'MAIL'"), 1);
    GrabaDfg("NOHAY", "x", "", false, "DATOS", true, true);
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION", "CLAVE = 'NOHAY'"), 0);

    // A value with an apostrophe is stored as it is.
    GrabaDfg("FIRMA", "D'Angelo");
    EXPECT_EQ(Cfg("FIRMA"), "D'Angelo");

    // Failures pass silently.
    Estado().gTablaConfiguracion = "NO_EXISTE";
    GrabaDfg("X", "y");
    gConexion().Cerrar();
    GrabaDfg("X", "y");
    // Covers both the missing table and the closed connection. A read on a missing table asks the
    // operator; a write does not, so a caller of GrabaDfg gets no sign that nothing was stored.
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST(GrabaDfg, WritesBeforeAnyReadGoToTheDefaultTable) {
    EstadoConBase e;
    // Guards the case itself: a Cfg read fills in the default name, so none may run before the
    // write.
    ASSERT_TRUE(Estado().gTablaConfiguracion.isEmpty());
    GrabaDfg("PRIMERA", "si");
    EXPECT_EQ(columna(e, "VALOR", "CLAVE = 'PRIMERA'"), "si");
}

TEST(CfgCV, TheStatisticsTwins) {
    EstadoConBase e;
    BaseTemporal estadisticas(false);
    prueba::AbrirSqlite(gConexionEstadisticas(), estadisticas.ruta());
    Estado().gTablaConfiguracion = "OTRA_TABLA";  // the statistics store always uses TA_CONFIGURACION

    // The last argument turns trimming off for the value, which keeps its blanks. The key is
    // trimmed and put in upper case all the same.
    GrabaCfgCV(" UltimoEnvio ", " 2024-12-31 ", " aux ", false, "DATOS", false);
    EXPECT_EQ(estadisticas.valor("SELECT CLAVE FROM TA_CONFIGURACION").toString(), "ULTIMOENVIO");
    EXPECT_EQ(estadisticas.valor("SELECT VALOR FROM TA_CONFIGURACION").toString(), " 2024-12-31 ");
    EXPECT_EQ(estadisticas.valor("SELECT VALORAUX FROM TA_CONFIGURACION").toString(), "aux");  // always trimmed
    // The main database is open as well, so a write sent to the wrong connection would be found
    // here.
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 0);

    GrabaCfgCV("ULTIMOENVIO", "nuevo", "");
    EXPECT_EQ(estadisticas.contar("TA_CONFIGURACION"), 1);
    QString aux;
    EXPECT_EQ(CfgCV(" ultimoenvio ", &aux), "nuevo");
    EXPECT_EQ(aux, "aux");
    EXPECT_EQ(CfgCV("NOHAY", &aux), " ");
    // A missing row clears the "aux" left by the read before it.
    EXPECT_EQ(aux, "");
    EXPECT_EQ(CfgCV("THEME"), "1");
}

// A dialog that repairs the cause on the first question, then answers Retry.
class ReparaYReintenta : public DialogosGuion {
public:
    std::function<void()> reparar;
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        // Called so that the message is recorded; its scripted answer is dropped, since this
        // dialog replies Retry whatever happens.
        DialogosGuion::MsgBox(texto, estilo, titulo);
        if (reparar) {
            reparar();
            // Emptied so that the repair runs once. The answer stays Retry on later questions, so
            // the single run must really remove the cause or the read would be repeated without
            // end.
            reparar = nullptr;
        }
        return vb::vbRetry;
    }
};

TEST(CfgCV, RetryRepeatsTheReadAndTheLogKeepsTheLine) {
    EstadoConBase e;
    BaseTemporal estadisticas(false);
    // The row goes in through the temporary database's own connection, as gConexionEstadisticas
    // must still be closed for the first try to fail.
    QSqlQuery(estadisticas.cn().BaseDatos())
        .exec("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('SERVIDORCV', 'DATOS', 'central')");
    // A fixed clock lets the log line be compared whole, date and time included.
    RelojFijo reloj(QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9)));
    ReparaYReintenta dialogo;
    // The statistics connection is not open at the first try.
    dialogo.reparar = [&] { prueba::AbrirSqlite(gConexionEstadisticas(), estadisticas.ruta()); };
    EstablecerDialogos(&dialogo);
    const QString valor = CfgCV("SERVIDORCV");
    // Put back before the checks: a failed ASSERT leaves the test at once and would leave the
    // global pointer on a local object.
    EstablecerDialogos(nullptr);

    EXPECT_EQ(valor, "central");
    ASSERT_EQ(dialogo.mensajes.size(), 1);
    QFile log(e.temporal.ruta("CVERR.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is written in Windows-1252, so its bytes are decoded before the accented text is
    // compared. The line also keeps the caption of the button that was answered.
    EXPECT_EQ(clsFunciones::DesdeWindows1252(log.readAll()),
              "12-31-2024 18:05:09 Rutina: - CfgCV Mensaje Ha ocurrido el Siguiente Error (3704) "
              "La conexión con la base de datos no está abierta. Respondio : Reintentar\r\n");
}

// ---- The cache -------------------------------------------------------------------

TEST(CfgCache, OffForThisProgram) {
    EstadoConBase e;
    EXPECT_FALSE(CfgCacheHabilitado());
    // Even a forced preload does nothing while the program is not among those that use the cache.
    CfgCachePrecargarConfiguracion(true);
    EXPECT_FALSE(gCacheCfgCargada());
    EXPECT_FALSE(gCacheCfg().creada);
    CapturaSQL captura;
    Cfg("CFONDO");
    Cfg("CFONDO");
    EXPECT_EQ(captura.sentencias.size(), 2);  // every read is a round trip
}

TEST(CfgCache, KeysAndInvalidation) {
    EstadoConBase e;
    Estado().gTablaConfiguracion = " ta_configuracion ";
    // An entry's key is table, group and setting joined by bars, each trimmed and in upper case,
    // so spellings that differ in case or outer blanks share one entry. A blank group counts as
    // "DATOS".
    EXPECT_EQ(CfgCacheClave(" CFondo ", "DATOS"), "TA_CONFIGURACION|DATOS|CFONDO");
    EXPECT_EQ(CfgCacheClave("CFondo", "  "), "TA_CONFIGURACION|DATOS|CFONDO");
    EXPECT_EQ(CfgCacheClave("k", "Correo"), "TA_CONFIGURACION|CORREO|K");

    CfgCacheInvalidar("");  // never created: nothing happens
    EXPECT_FALSE(gCacheCfg().creada);

    QString v = "x", a = "y";
    EXPECT_FALSE(CfgCacheObtener("K", &v, &a));
    EXPECT_EQ(v, "x");  // outs set only when found
    CfgCacheGuardar("K", "1", "aux");
    CfgCacheGuardar("k ", "2", "aux2");  // same key: replaced
    EXPECT_TRUE(CfgCacheObtener("K", &v, &a));
    EXPECT_EQ(v, "2");
    EXPECT_EQ(a, "aux2");
    CfgCacheGuardar("OTRA", "3", "");
    CfgCacheInvalidar("k");
    EXPECT_FALSE(CfgCacheObtener("K", &v, &a));
    EXPECT_TRUE(CfgCacheObtener("OTRA", &v, &a));
    // Set by hand to show that a blank key empties the cache and also takes back the loaded mark.
    // If the mark stayed, an unforced preload would be skipped and the cache would remain empty.
    gCacheCfgCargada() = true;
    CfgCacheInvalidar(" ");
    EXPECT_TRUE(gCacheCfg().entradas.isEmpty());
    EXPECT_FALSE(gCacheCfgCargada());
}

TEST(CfgCache, PreloadAndReadsWhenInUse) {
    EstadoConBase e;
    // Listing the running program's name in upper case is what switches the cache on.
    ProgramasConCacheCfg() << NombreEjecutable().toUpper();
    ASSERT_TRUE(CfgCacheHabilitado());
    fila(e, "THEME", "DATOS", "''");
    fila(e, "CFONDO", "DATOS", "'255'", "'a'");
    fila(e, "LARGO", "DATOS", QStringLiteral("'%1'").arg(QString(9000, 'x')));
    fila(e, "CORREO", "Mail", "'m'");

    CfgCachePrecargarConfiguracion(true);
    EXPECT_TRUE(gCacheCfgCargada());
    // THEME, CFONDO and CORREO: the preload takes the rows of every group, and the group becomes
    // part of the entry's key.
    EXPECT_EQ(gCacheCfg().entradas.size(), 3);  // LARGO is over 8000 bytes: left out
    EXPECT_TRUE(gCacheCfg().entradas.contains("TA_CONFIGURACION|MAIL|CORREO"));

    {
        CapturaSQL captura;
        QString aux;
        EXPECT_EQ(Cfg("CFondo", &aux), "255");
        EXPECT_EQ(aux, "a");
        EXPECT_EQ(Cfg("THEME"), "");  // preloaded blank: no "1" default from the cache
        EXPECT_TRUE(captura.sentencias.isEmpty());
    }
    {
        CapturaSQL captura;
        EXPECT_EQ(Cfg("NOHAY"), " ");
        EXPECT_EQ(Cfg("NOHAY"), " ");  // the second answer comes from the cache
        // The answer for a missing row is cached too, so a row added by other means would not be
        // seen until the entry is dropped.
        EXPECT_EQ(captura.sentencias.size(), 1);
    }
    {
        CapturaSQL captura;
        EXPECT_EQ(Cfg("LARGO"), QString(9000, 'x'));  // read, then cached
        EXPECT_EQ(Cfg("LARGO"), QString(9000, 'x'));
        // The size limit belongs to the preload; a value read on its own is cached at 9000
        // characters.
        EXPECT_EQ(captura.sentencias.size(), 1);
    }
    {
        // A write drops the entry: the next read goes to the database.
        GrabaDfg("NOHAY", "ahora si");
        // The capture starts after the write, so the count covers the reads alone.
        CapturaSQL captura;
        EXPECT_EQ(Cfg("NOHAY"), "ahora si");
        EXPECT_EQ(captura.sentencias.size(), 1);
    }
    {
        // Loaded once unless forced.
        CapturaSQL captura;
        CfgCachePrecargarConfiguracion(false);
        EXPECT_TRUE(captura.sentencias.isEmpty());
        CfgCachePrecargarConfiguracion(true);
        // The forced preload is one statement for the whole table. The size tests are part of it,
        // so an oversized value comes back as null instead of being transferred and then dropped.
        ASSERT_EQ(captura.sentencias.size(), 1);
        EXPECT_EQ(captura.sentencias[0],
                  "SELECT CLAVE, GRUPO, CASE WHEN DATALENGTH(VALOR) > 8000 THEN NULL ELSE VALOR END AS VALOR, "
                  "CASE WHEN DATALENGTH(VALORAUX) > 8000 THEN NULL ELSE VALORAUX END AS VALORAUX, "
                  "CASE WHEN DATALENGTH(VALOR) > 8000 OR DATALENGTH(VALORAUX) > 8000 THEN 1 ELSE 0 END AS "
                  "Excedido, DATALENGTH(VALOR) AS BytesValor, DATALENGTH(VALORAUX) AS BytesValorAux FROM "
                  "TA_CONFIGURACION with(nolock)");
    }
}

}  // namespace
