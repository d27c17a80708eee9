/*
 * Exercises nested transaction scopes on a real SQLite file. A scope opened inside another joins
 * its transaction: the rows become permanent when the outermost one confirms, and a scope left
 * without Confirmar, or undone, takes the whole transaction with it. The tests combine scopes with
 * failing batches, batches that carry their own BEGIN, a second connection, a closed connection
 * and prompts shown to a person. They check the rows left, the answers of Confirmar and that the
 * nesting level returns to zero.
 */
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "clsBuscador.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

using Transaccion = clsConexionBD::Transaccion;

// A one-table SQLite database; each case writes ids into it.
struct Transacciones : ::testing::Test {
    // Declared before cn, so it is destroyed after it: the directory is still there when the
    // connection object goes away.
    QTemporaryDir carpeta;
    clsConexionBD cn;

    void SetUp() override {
        // The temporary directory starts empty, so the database file does not exist yet when the
        // connection opens.
        cn.CrearArchivoSiFalta = true;
        cn.ServidorConexion = "sqlite";
        cn.BaseConexion = carpeta.filePath("t.db");
        ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();
        // The primary key is what makes a repeated id fail; several cases provoke their error that
        // way.
        ASSERT_TRUE(cn.EjecutarSQL("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOTA TEXT COLLATE VXCI)"));
    }
    // Returns the outcome instead of asserting it, because some cases expect the insert to be
    // refused.
    bool alta(int id) { return cn.EjecutarSQL(QStringLiteral("INSERT INTO T (ID) VALUES (%1)").arg(id)); }
    // Reads through the same connection, which also sees its own uncommitted rows, so the tests
    // call it after their scopes have ended.
    QList<int> filas() {
        QList<int> r;
        QSqlQuery q(cn.BaseDatos());
        q.exec("SELECT ID FROM T ORDER BY ID");
        while (q.next()) r << q.value(0).toInt();
        return r;
    }
};

// What each scope's Confirmar answered, outermost first, and the rows left.
struct Caso {
    const char* nombre;
    std::function<void(Transacciones&, QList<bool>&)> cuerpo;
    QList<int> filas;
    QList<bool> informes;
};

TEST_F(Transacciones, NestedScopesCommitTogetherOrNotAtAll) {
    const Caso casos[] = {
        {"all commit",
         [](Transacciones& t, QList<bool>& inf) {
             Transaccion exterior(t.cn);
             t.alta(1);
             {
                 Transaccion interior(t.cn);
                 t.alta(2);
                 inf << interior.Confirmar();
             }
             t.alta(3);
             // The outer scope answers last but is listed first, hence prepend.
             inf.prepend(exterior.Confirmar());
         },
         {1, 2, 3},
         {true, true}},
        {"inner left without commit (early return)",
         [](Transacciones& t, QList<bool>& inf) {
             Transaccion exterior(t.cn);
             t.alta(1);
             auto rutina = [&]() {
                 Transaccion interior(t.cn);
                 t.alta(2);
                 if (!t.alta(2)) return false;  // duplicate: leaves without Confirmar
                 return interior.Confirmar();
             };
             inf << rutina();
             // The whole is gone: what follows is refused, not written alone.
             EXPECT_FALSE(t.alta(3));
             // A write refused because its transaction is lost carries this number, not the 2627
             // that a duplicate id gives.
             EXPECT_EQ(t.cn.UltimoError().numero, 3930);
             inf.prepend(exterior.Confirmar());
         },
         {},
         {false, false}},
        {"outer fails after the inner committed",
         [](Transacciones& t, QList<bool>& inf) {
             Transaccion exterior(t.cn);
             t.alta(1);
             {
                 Transaccion interior(t.cn);
                 t.alta(2);
                 // True here says only that the inner scope had nothing against the commit; the
                 // outer one can still undo its row, as happens next.
                 inf << interior.Confirmar();
             }
             exterior.Deshacer();
             inf.prepend(exterior.Confirmar());
         },
         {},
         {false, true}},
        {"exception through two levels",
         [](Transacciones& t, QList<bool>& inf) {
             try {
                 Transaccion exterior(t.cn);
                 t.alta(1);
                 // Unwinding destroys interior first and then exterior, neither of them confirmed.
                 Transaccion interior(t.cn);
                 t.alta(2);
                 throw std::runtime_error("corte");
             } catch (const std::runtime_error&) {
                 // No Confirmar was reached, so both answers are entered by hand as false.
                 inf << false << false;
             }
         },
         {},
         {false, false}},
        {"innermost of three fails: every level reports it",
         [](Transacciones& t, QList<bool>& inf) {
             Transaccion uno(t.cn);
             t.alta(1);
             Transaccion dos(t.cn);
             t.alta(2);
             {
                 Transaccion tres(t.cn);
                 t.alta(3);
                 // Undoing the innermost scope ends the single transaction all three share, so the
                 // outer two are no longer current either, although nothing was called on them.
                 tres.Deshacer();
                 EXPECT_FALSE(tres.Vigente());
                 inf << tres.Confirmar();
             }
             EXPECT_FALSE(dos.Vigente());
             inf.prepend(dos.Confirmar());
             inf.prepend(uno.Confirmar());
             EXPECT_EQ(uno.Error().numero, 3998);
         },
         {},
         {false, false, false}},
        {"a failed batch inside a scope undoes only itself",
         [](Transacciones& t, QList<bool>& inf) {
             Transaccion exterior(t.cn);
             t.alta(1);
             // The first line inserts 2 and the second repeats 1, so the batch fails and 2 goes
             // with it. Row 1, written by the scope earlier, stays, and the scope can go on to add
             // 3.
             EXPECT_FALSE(t.cn.EjecutarSQL("INSERT INTO T (ID) VALUES (2)\nINSERT INTO T (ID) VALUES (1)"));
             EXPECT_EQ(t.cn.UltimoError().numero, 2627);
             EXPECT_TRUE(t.alta(3));
             inf << exterior.Confirmar();
         },
         {1, 3},
         {true}},
        {"a batch with its own BEGIN and COMMIT joins the scope",
         [](Transacciones& t, QList<bool>& inf) {
             Transaccion exterior(t.cn);
             // The scope already holds level 1, so this BEGIN raises it to 2 and the COMMIT below
             // brings it back to 1. Rows 4 and 5 still depend on the outer Confirmar.
             EXPECT_TRUE(t.cn.EjecutarSQL("BEGIN TRANSACTION\nINSERT INTO T (ID) VALUES (4)\nINSERT INTO T (ID) VALUES (5)"));
             EXPECT_TRUE(t.cn.EjecutarSQL("COMMIT TRANSACTION"));
             EXPECT_EQ(t.cn.NivelTransaccion(), 1);
             // One piece, as SQL Server batches come: the BEGIN is taken apart.
             EXPECT_TRUE(t.cn.EjecutarSQL("BEGIN TRAN T1; INSERT INTO T (ID) VALUES (6)"));
             EXPECT_EQ(t.cn.NivelTransaccion(), 2);
             EXPECT_TRUE(t.cn.EjecutarSQL("COMMIT TRAN T1"));
             inf << exterior.Confirmar();
         },
         {4, 5, 6},
         {true}},
        {"a batch's ROLLBACK undoes the holder's work too",
         [](Transacciones& t, QList<bool>& inf) {
             Transaccion exterior(t.cn);
             t.alta(1);
             EXPECT_TRUE(t.cn.EjecutarSQL("BEGIN TRANSACTION\nINSERT INTO T (ID) VALUES (4)"));
             // A ROLLBACK is not limited to the level its BEGIN opened: row 1, written before the
             // batch, disappears too and the scope can no longer confirm.
             EXPECT_TRUE(t.cn.EjecutarSQL("ROLLBACK TRANSACTION"));
             inf << exterior.Confirmar();
         },
         {},
         {false}},
    };
    for (const Caso& c : casos) {
        // Runs outside any scope, so it takes effect at once and clears what the previous case
        // left, including the 9 added at the end of each pass.
        ASSERT_TRUE(cn.EjecutarSQL("DELETE FROM T")) << c.nombre;
        QList<bool> informes;
        c.cuerpo(*this, informes);
        EXPECT_EQ(filas(), c.filas) << c.nombre;
        EXPECT_EQ(informes, c.informes) << c.nombre;
        // Nothing is left held: the next scope starts a fresh transaction.
        EXPECT_EQ(cn.NivelTransaccion(), 0) << c.nombre;
        // A scope that starts and commits normally shows that the case left the connection usable.
        // No case uses id 9, so the insert cannot clash.
        Transaccion despues(cn);
        EXPECT_TRUE(alta(9)) << c.nombre;
        EXPECT_TRUE(despues.Confirmar()) << c.nombre;
        EXPECT_TRUE(filas().contains(9)) << c.nombre;
    }
}

TEST_F(Transacciones, BatchesOutsideAnyScopeKeepTheirOwnTransaction) {
    // Without a scope a batch is one transaction of its own.
    EXPECT_FALSE(cn.EjecutarSQL("INSERT INTO T (ID) VALUES (1)\nINSERT INTO T (ID) VALUES (1)"));
    // The first insert was valid, but it is undone with the duplicate that followed it.
    EXPECT_TRUE(filas().isEmpty());
    // One that opens its own is ended by the caller, as on SQL Server.
    EXPECT_TRUE(cn.EjecutarSQL("BEGIN TRANSACTION\nINSERT INTO T (ID) VALUES (2)"));
    // The level outlives the call that ran the batch and stays at 1 until a COMMIT or ROLLBACK
    // arrives.
    EXPECT_EQ(cn.NivelTransaccion(), 1);
    EXPECT_TRUE(cn.EjecutarSQL("COMMIT TRANSACTION"));
    EXPECT_EQ(cn.NivelTransaccion(), 0);
    EXPECT_EQ(filas(), QList<int>{2});
    EXPECT_TRUE(cn.EjecutarSQL("BEGIN TRANSACTION\nINSERT INTO T (ID) VALUES (3)"));
    EXPECT_TRUE(cn.EjecutarSQL("ROLLBACK TRANSACTION"));
    EXPECT_EQ(filas(), QList<int>{2});
}

TEST_F(Transacciones, AnotherConnectionSeesNothingUntilTheOutermostCommits) {
    // A second connection to the same file, which sees what has been committed and not what cn is
    // still holding.
    clsConexionBD otra;
    otra.ServidorConexion = "sqlite";
    otra.BaseConexion = cn.BaseConexion;
    ASSERT_TRUE(otra.OpenServerADODB(false, 1, {}, false));
    // Opens a new recordset on each call, so the second count does not repeat the first one's
    // data.
    auto contarOtra = [&] {
        clsRecordset rs;
        EXPECT_TRUE(otra.AbrirRecordset("SELECT count(*) AS N FROM T", rs));
        return rs.Campo("N").toInt();
    };
    Transaccion exterior(cn);
    {
        Transaccion interior(cn);
        alta(1);
        ASSERT_TRUE(interior.Confirmar());
    }
    // The inner scope has confirmed, yet the row is still invisible from outside.
    EXPECT_EQ(contarOtra(), 0);
    ASSERT_TRUE(exterior.Confirmar());
    EXPECT_EQ(contarOtra(), 1);
}

TEST_F(Transacciones, ClosingTheConnectionEndsTheScope) {
    Transaccion t(cn);
    alta(1);
    cn.Cerrar();
    // The same object is open again, but t belongs to the transaction that ended with the close.
    // It must answer false rather than confirm something on the new session.
    ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false));
    EXPECT_FALSE(t.Confirmar());
    EXPECT_EQ(t.Error().numero, 3998);
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_EQ(cn.NivelTransaccion(), 0);
}

}  // namespace

#include "DialogosConBloqueo.h"

namespace {

// No person inside a transaction: whatever prompt is raised while a scope
// holds the database, the transaction is undone before it shows, the other
// desk can write meanwhile, and the scope then answers false.
TEST_F(Transacciones, APromptUndoesTheOpenTransactionBeforeItShows) {
    struct Prompt {
        const char* nombre;
        std::function<void(clsConexionBD&, prueba::DialogosConBloqueo&)> mostrar;
    };
    using D = prueba::DialogosConBloqueo;
    const QList<Prompt> prompts = {
        {"MsgBox", [](clsConexionBD&, D&) { Dialogos().MsgBox("Aviso"); }},
        {"InputBox", [](clsConexionBD&, D&) { Dialogos().InputBox("Dato"); }},
        {"ElegirArchivo", [](clsConexionBD&, D&) { Dialogos().ElegirArchivo("Archivo", "", "", false); }},
        {"ElegirCarpeta", [](clsConexionBD&, D&) { Dialogos().ElegirCarpeta("Carpeta"); }},
        {"MensajeErrorBD", [](clsConexionBD& cn, D&) { cn.MensajeErrorBD({2627, "duplicado", "prueba", {}}); }},
        // The date picker and the search window wait for a person as well.
        {"SeleccionarFecha",
         [](clsConexionBD&, D& d) {
             clsFunciones::EstablecerSelectorFecha([&d](const QDate& inicial) {
                 d.probar();
                 return std::optional<QDate>(inicial);
             });
             QString fecha = "12/12/2026";
             EXPECT_TRUE(clsFunciones::SeleccionarFecha(fecha));
             // The selector holds a reference to this pass's dialogs object, so it has to be
             // removed before that object is destroyed.
             clsFunciones::EstablecerSelectorFecha(nullptr);
         }},
        {"clsBuscador",
         [](clsConexionBD& cn, D& d) {
             clsBuscador::EstablecerElector([&d](const FilasBuscador&) {
                 d.probar();
                 return 0;
             });
             clsBuscador b;
             b.CampoClave = "ID";
             EXPECT_TRUE(b.MostrarBuscador(cn, "SELECT ID FROM T"));
             // Cleared for the same reason as the date selector: the function captured d by
             // reference.
             clsBuscador::EstablecerElector(nullptr);
         }},
    };
    // Each pass uses id, 100 + id and 200 + id, for example 1, 101 and 201, so a refused insert
    // cannot be put down to a repeated key.
    int id = 0;
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.nombre);
        // New for each pass, so that libre holds the results of this prompt alone.
        prueba::DialogosConBloqueo dialogos(cn.BaseConexion);
        EstablecerDialogos(&dialogos);
        {
            Transaccion exterior(cn);
            ASSERT_TRUE(alta(++id));
            {
                Transaccion interior(cn);
                ASSERT_TRUE(alta(100 + id));
                p.mostrar(cn, dialogos);
                // Checked while both scopes are still alive: it is the prompt that ended the
                // transaction, not a destructor.
                EXPECT_FALSE(interior.Vigente());
            }
            EXPECT_FALSE(alta(200 + id));  // refused: the transaction is gone
            EXPECT_FALSE(exterior.Confirmar());
        }
        EstablecerDialogos(nullptr);
        // Exactly one entry: the prompt was raised once, and the database was free at that moment.
        EXPECT_EQ(dialogos.libre, QList<bool>{true});
        EXPECT_TRUE(filas().isEmpty());
        EXPECT_EQ(cn.NivelTransaccion(), 0);
    }
    // Outside a transaction nothing is undone and the error box keeps its
    // buttons; inside one it only tells (OK) and answers leave.
    prueba::DialogosConBloqueo dialogos(cn.BaseConexion);
    EstablecerDialogos(&dialogos);
    // One queued answer for each of the two error boxes below.
    dialogos.respuestas = {vb::vbRetry, vb::vbRetry};
    EXPECT_EQ(cn.MensajeErrorBD({5, "x", "prueba", {}}), vb::vbRetry);
    {
        Transaccion tx(cn);
        ASSERT_TRUE(alta(1));
        // Retry is queued here as well, but the result is OK: with its transaction gone, the
        // caller has nothing left to retry.
        EXPECT_EQ(cn.MensajeErrorBD({5, "x", "prueba", {}}), vb::vbOK);
    }
    EstablecerDialogos(nullptr);
    ASSERT_EQ(dialogos.mensajes.size(), 2);
    EXPECT_EQ(dialogos.mensajes[0].botones(), vb::vbRetryCancel);
    EXPECT_EQ(dialogos.mensajes[1].botones(), vb::vbOKOnly);
    EXPECT_EQ(dialogos.mensajes[1].icono(), vb::vbCritical);
    // After tx is gone a plain insert works again, and row 1 was undone, so 7 is the one row left.
    ASSERT_TRUE(alta(7));
    EXPECT_EQ(filas(), QList<int>{7});
}

}  // namespace
