/*
 * Checks how the opening float of a cash box is loaded, validated, stored and refused, both
 * through the FondoFijo logic alone and through the FrmFondoFijo window driven by key presses. The
 * float lives in the CambioInicial column of the box's closing record, which the tests prepare and
 * read back with plain SQL. Box and date have to be set first, then comes the load (Cargar, or
 * showing the window), and only then the amount, because loading fills the amount text itself. A
 * refusal is judged by the result, by the messages gathered in dialogos and by the column staying
 * as it was.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <cmath>

#include "CierreAperturaCaja.h"
#include "ComunCaja.h"
#include "DiaDemoPrueba.h"
#include "EsperaInicio.h"
#include "FondoFijo.h"
#include "FrmFondoFijo.h"
#include "ImporteTecleado.h"
#include "clsFunciones.h"

namespace {

namespace CAC = CierreAperturaCaja;

// Box 1 starts each test with an open closing record whose float is NULL, and it is the only
// record in the table. That is why the UPDATE statements in the tests need no WHERE, and why box 2
// serves as the box without a record.
class FondoFijoPrueba : public DiaDemoPrueba {
protected:
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        qint32 id = 0;
        CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the
        // record it updates.
        ASSERT_GT(id, 0);
    }
    // Returns the QVariant rather than a number so that a NULL float can be told from a stored 0.
    // The column holds the box padded to four characters ("   1"), while the logic and the window
    // are given plain "1".
    QVariant flotante(const char* caja = "   1") {
        return valor(QStringLiteral("SELECT CambioInicial FROM V_MV_CIERRECAJA WHERE IdCaja = '%1'").arg(QLatin1String(caja)));
    }
    // The window of box 1 on the day, shown and active as the console opens it.
    void abrir(FrmFondoFijo& ventana) {
        // Box and date go in before show(), since the stored float is already on screen once the
        // window is shown.
        ventana.setCaja(QStringLiteral("1"));
        ventana.setFhOper(kFecha);
        ventana.show();
        // Typing goes through QApplication::focusWidget(), which is null while no window of the
        // program is active.
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    // Does not load: a test that wants the stored or default amount calls Cargar itself, the
    // others set TextoImporte directly.
    static FondoFijo logica(const QString& caja, const QString& fecha) {
        FondoFijo f;
        f.Caja = caja;
        f.FhOper = fecha;
        return f;
    }
};

// An existing record wins over the configured default even when its float is NULL: box 1 then
// shows an empty text, and only box 2, with no record, shows 20.000,00. Without the TPV_FONDOFIJO
// key the text is a single space, not an empty one.
TEST_F(FondoFijoPrueba, LoadShowsTheStoredFloatOrTheDefault) {
    struct Caso {
        const char* nombre;
        const char* preparar;
        const char* caja;
        const char* esperado;
    };
    // The rows build on each other, as nothing is undone between them: the first needs the NULL
    // left by SetUp, and the one that deletes the default key must come after the one that reads
    // it.
    const Caso casos[] = {
        {"record without float keeps the box empty", nullptr, "1", ""},
        {"stored float", "UPDATE V_MV_CIERRECAJA SET CambioInicial = 1234.5", "1", "1.234,50"},
        {"whole float", "UPDATE V_MV_CIERRECAJA SET CambioInicial = 15000", "1", "15.000,00"},
        {"no record: configured default", nullptr, "2", "20.000,00"},
        {"no record, no default key", "DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TPV_FONDOFIJO'", "2", " "},
    };
    for (const Caso& c : casos) {
        if (c.preparar) ejecutar(QLatin1String(c.preparar));
        FondoFijo f = logica(QLatin1String(c.caja), kFecha);
        f.Cargar();
        EXPECT_EQ(f.TextoImporte, QLatin1String(c.esperado)) << c.nombre;
        EXPECT_EQ(f.TextoUsuario, QStringLiteral("CAJERO1"));
        EXPECT_FALSE(f.TextoFechaHora.isEmpty());
    }
    // Neither a missing record nor a missing default is reported while loading; the message comes
    // on accepting.
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Covers both ways out of ComandoAceptar: true with the amount stored and no message, or false
// with HayError set, one critical message and the column still NULL. Zero is a valid float; an
// empty or blank text is not a number.
TEST_F(FondoFijoPrueba, AcceptStoresOnlyANumberThatIsNotNegative) {
    struct Caso {
        const char* texto;
        bool cierra;
        const char* guardado;  // CambioInicial afterwards, "-" for none
        const char* mensaje;   // nullptr: no message
    };
    const Caso casos[] = {
        {"1234,5", true, "1234.5", nullptr},
        {"1.234,50", true, "1234.5", nullptr},
        {"0", true, "0.0", nullptr},
        {"abc", false, "-", "Debe ingresar un valor numerico!!!"},
        {"", false, "-", "Debe ingresar un valor numerico!!!"},
        {" ", false, "-", "Debe ingresar un valor numerico!!!"},
        {"-500", false, "-", "El importe del fondo fijo no puede ser negativo!!!"},
        {"500'; DELETE FROM V_MV_CIERRECAJA; --", false, "-", "Debe ingresar un valor numerico!!!"},
    };
    for (const Caso& c : casos) {
        // Back to NULL for every row, otherwise a refused amount could not be told from the one
        // the row before had stored.
        ejecutar("UPDATE V_MV_CIERRECAJA SET CambioInicial = NULL");
        dialogos->mensajes.clear();
        FondoFijo f = logica(QStringLiteral("1"), kFecha);
        // Loaded first, as in the window, and then overwritten with the text of the case.
        f.Cargar();
        f.TextoImporte = QString::fromUtf8(c.texto);
        EXPECT_EQ(f.ComandoAceptar(), c.cierra) << c.texto;
        EXPECT_EQ(f.HayError(), !c.cierra) << c.texto;
        const QVariant v = flotante();
        // One decimal is enough for these amounts: 1234.5 gives "1234.5" and 0 gives "0.0", while
        // NULL becomes "-".
        EXPECT_EQ(v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'f', 1), QLatin1String(c.guardado))
            << c.texto;
        if (c.mensaje) {
            ASSERT_EQ(dialogos->mensajes.size(), 1) << c.texto;
            EXPECT_EQ(dialogos->mensajes[0].texto, QLatin1String(c.mensaje));
            EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);
            EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Aviso al operador..."));
        } else {
            EXPECT_TRUE(dialogos->mensajes.isEmpty()) << c.texto;
        }
    }
    // Still the one record: no case added a row, and the text with SQL in it deleted none.
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 1);
}

// CampoValida looks at the amount only for the field FondoFijo, whatever the case of the name; for
// another name even "abc" passes. HayError follows the latest check, so a good amount clears the
// error left by a bad one.
TEST_F(FondoFijoPrueba, OnlyTheAmountBoxIsChecked) {
    FondoFijo f;
    EXPECT_TRUE(f.CampoValida(QStringLiteral("abc"), QStringLiteral("OTRO")));
    EXPECT_FALSE(f.CampoValida(QStringLiteral("abc"), QStringLiteral("fondofijo")));
    EXPECT_TRUE(f.HayError());
    EXPECT_TRUE(f.CampoValida(QStringLiteral("10"), QStringLiteral("FondoFijo")));
    EXPECT_FALSE(f.HayError());
}

TEST_F(FondoFijoPrueba, WithoutARecordTheAmountIsNotSilentlyLost) {
    FondoFijo f = logica(QStringLiteral("2"), kFecha);
    f.Cargar();
    f.TextoImporte = QStringLiteral("3000");
    EXPECT_FALSE(f.ComandoAceptar());
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("La caja no esta abierta, no se puede informar el fondo fijo"));
    // Accepting does not open the box on its own: the only record is still that of box 1.
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 1);
    // With nothing stored the float reads as 0, not as the 20.000,00 that the load offers as a
    // default.
    EXPECT_EQ(CAC::ObtieneCambioInicial(QStringLiteral("2"), kFecha), 0);
}

TEST_F(FondoFijoPrueba, CancelStoresNothing) {
    ejecutar("UPDATE V_MV_CIERRECAJA SET CambioInicial = 700");
    FondoFijo f = logica(QStringLiteral("1"), kFecha);
    // Starts as true, so the false checked below has to come from the calls in between and not
    // from the initial value.
    f.Aceptar = true;
    f.Cargar();
    f.TextoImporte = QStringLiteral("9999");
    f.ComandoCancelar();
    EXPECT_FALSE(f.Aceptar);
    EXPECT_EQ(flotante().toDouble(), 700);
}

// Delivers the key press synchronously and straight to the widget, so it works without the window
// being active or the widget having the focus. sendEvent does not take ownership, which is why the
// event can live on the stack.
void tecla(QWidget* destino, int codigo) {
    QKeyEvent pulsada(QEvent::KeyPress, codigo, Qt::NoModifier);
    QApplication::sendEvent(destino, &pulsada);
}

// One pass through the window's keys in which the messages are never cleared: the count goes to 1
// with F2, to 2 with Enter, and must stay at 2 after the amount that is accepted.
TEST_F(FondoFijoPrueba, TheWindowShowsStoresAndClosesOnF2AndEsc) {
    ejecutar("UPDATE V_MV_CIERRECAJA SET CambioInicial = 2500");
    FrmFondoFijo ventana;
    ventana.setCaja(QStringLiteral("1"));
    ventana.setFhOper(kFecha);
    ventana.show();
    ASSERT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Cambio Inicial - Fondo Fijo"));
    EXPECT_TRUE(ventana.TxtImporte()->isVisible());
    EXPECT_EQ(ventana.TxtImporte()->text(), QStringLiteral("2.500,00"));
    EXPECT_EQ(ventana.LblUsuario()->text(), QStringLiteral("CAJERO1"));
    // The load fills the status bar (the signed-on user among its panels).
    auto* barra = ventana.findChild<QStatusBar*>(QStringLiteral("sbStatusBar"));
    ASSERT_NE(barra, nullptr);
    QStringList paneles;
    // The texts of all the panels are joined, so the check does not depend on which panel holds
    // the user.
    for (const QLabel* l : barra->findChildren<QLabel*>()) paneles << l->text();
    EXPECT_TRUE(paneles.join(u'|').contains(QStringLiteral("CAJERO1"))) << paneles.join(u'|').toStdString();
    EXPECT_EQ(ventana.CmdAceptar()->text(), QStringLiteral("[F2]   Aceptar"));
    EXPECT_EQ(ventana.CmdCancelar()->text(), QStringLiteral("[ESC] Cancelar"));

    // Not a number: F2 in the box shows the message and the window stays.
    ventana.TxtImporte()->setText(QStringLiteral("dos mil"));
    tecla(ventana.TxtImporte(), Qt::Key_F2);
    EXPECT_TRUE(ventana.isVisible());
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("Debe ingresar un valor numerico!!!"));
    // Enter in the box checks it too.
    tecla(ventana.TxtImporte(), Qt::Key_Return);
    EXPECT_EQ(dialogos->mensajes.size(), 2);
    // Neither refused key touched the float stored before the window opened.
    EXPECT_EQ(flotante().toDouble(), 2500);

    // A valid amount: F2 from a button stores it and closes the window.
    ventana.TxtImporte()->setText(QStringLiteral("3.150,75"));
    // Sent to the cancel button on purpose: F2 means accept wherever the focus is, even there.
    tecla(ventana.CmdCancelar(), Qt::Key_F2);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
    EXPECT_EQ(flotante().toDouble(), 3150.75);
    EXPECT_EQ(dialogos->mensajes.size(), 2);

    // Esc cancels without storing.
    FrmFondoFijo otra;
    otra.setCaja(QStringLiteral("1"));
    otra.setFhOper(kFecha);
    otra.show();
    // The second window reads the record again, so this also shows that the first one's amount
    // really reached it.
    EXPECT_EQ(otra.TxtImporte()->text(), QStringLiteral("3.150,75"));
    otra.TxtImporte()->setText(QStringLiteral("1"));
    tecla(otra.TxtImporte(), Qt::Key_Escape);
    EXPECT_FALSE(otra.isVisible());
    EXPECT_FALSE(otra.Aceptar());
    EXPECT_EQ(flotante().toDouble(), 3150.75);
}

}  // namespace

namespace {

TEST_F(FondoFijoPrueba, AFloatBeyondTheMoneyColumnsIsRefusedAndNotStored) {
    FondoFijo f = logica(QStringLiteral("1"), kFecha);
    f.TextoImporte = QStringLiteral("99999999999999999999");
    EXPECT_FALSE(f.ComandoAceptar());
    EXPECT_EQ(dialogos->textosMostrados(),
              QStringList({"El importe supera el máximo que se puede registrar (99.999.999.999,99)."}));
    EXPECT_TRUE(flotante().isNull());
    dialogos->mensajes.clear();
    f.TextoImporte = QStringLiteral("99.999.999.999,99");
    EXPECT_TRUE(f.ComandoAceptar());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

}  // namespace

namespace {

// What a person types into the float, read back from the closing record. The
// window opens with the stored float selected, so what is typed replaces it;
// the amount is read as the program writes amounts ("1.500" is fifteen
// hundred), the box then shows it in the currency's decimals, and what is
// stored is what the box shows.
TEST_F(FondoFijoPrueba, TheTypedFloatReplacesTheShownOneAndIsStoredAsTheBoxShowsIt) {
    // A dot before three digits separates thousands ("1.500" is 1500), but before two it is the
    // decimal mark ("15.30" is 15,30). Amounts are cut to two decimals by rounding: 0,00999 goes
    // up to 0,01, and the tie in 2,345 goes to the even cent, 2,34.
    struct Caso {
        const char* tecleado;
        const char* mostrado;
        double guardado;
    };
    const Caso casos[] = {
        {"5", "5,00", 5},
        {"1.500", "1.500,00", 1500},
        {"12.345", "12.345,00", 12345},
        {"1.234.567", "1.234.567,00", 1234567},
        {"1.234,56", "1.234,56", 1234.56},
        {"15.30", "15,30", 15.3},
        {"15,3", "15,30", 15.3},
        {"1,5", "1,50", 1.5},
        {"1.234", "1.234,00", 1234},
        {"999", "999,00", 999},
        {"0,00999", "0,01", 0.01},
        {"2,345", "2,34", 2.34},
    };
    int fila = 0;
    for (const Caso& c : casos) {
        // Every other row ends the entry with Enter before F2.
        const bool conEnter = fila++ % 2 == 1;
        SCOPED_TRACE(std::string(c.tecleado) + (conEnter ? " Enter" : ""));
        ejecutar("UPDATE V_MV_CIERRECAJA SET CambioInicial = 300");
        FrmFondoFijo ventana;
        abrir(ventana);
        // The typing below replaces the 300,00 only if the box has the focus with its text
        // selected.
        ASSERT_EQ(QApplication::focusWidget(), ventana.TxtImporte());
        EXPECT_EQ(ventana.TxtImporte()->text(), QStringLiteral("300,00"));

        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.tecleado));
        if (conEnter) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(ventana.TxtImporte()->text(), QLatin1String(c.mostrado));
            // Enter moves the focus on, so the F2 below goes to whichever widget has it now rather
            // than to the box.
            EXPECT_NE(QApplication::focusWidget(), ventana.TxtImporte());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        EXPECT_FALSE(ventana.isVisible());
        EXPECT_EQ(ventana.result(), QDialog::Accepted);
        EXPECT_EQ(ventana.TxtImporte()->text(), QLatin1String(c.mostrado));
        const double guardado = flotante().toDouble();
        EXPECT_DOUBLE_EQ(guardado, c.guardado);
        // Reads the shown text back into an amount, to prove that box and record agree.
        EXPECT_DOUBLE_EQ(guardado, clsFunciones::TextoAMoneda(ImporteTecleado(ventana.TxtImporte()->text()).value_or(QString())));
        // Only whole cents may be stored: an unrounded 0.00999 would give 0.999 against 1. The
        // comparison tolerates the tiny binary error of amounts such as 15.3.
        EXPECT_DOUBLE_EQ(guardado * 100, std::round(guardado * 100));
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    }
}

// A refused amount keeps the box as typed and stores nothing.
TEST_F(FondoFijoPrueba, ARefusedFloatKeepsWhatWasTyped) {
    ejecutar("UPDATE V_MV_CIERRECAJA SET CambioInicial = 300");
    FrmFondoFijo ventana;
    abrir(ventana);
    // No Enter here, so the text checked below is what was typed, neither formatted nor replaced
    // by the stored 300,00.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-1.500"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.TxtImporte()->text(), QStringLiteral("-1.500"));
    EXPECT_EQ(dialogos->textosMostrados(), QStringList{QStringLiteral("El importe del fondo fijo no puede ser negativo!!!")});
    EXPECT_EQ(flotante().toDouble(), 300);
}

// Another desk holds the database's write lock: F2 waits only briefly, says
// the lock's own message (not that the box is not open), writes nothing and
// keeps the window; once the lock is gone F2 stores the float.
TEST_F(FondoFijoPrueba, UnderAnotherDesksWriteLockF2SaysTheLocksMessage) {
    // Shortens the wait for a lock so that the refused F2 returns quickly; the last line of the
    // test sets it to 2000 again for the tests that follow.
    ComunCaja::EstablecerEsperaBloqueo(100);
    clsConexionBD otra;
    // A second connection to the same database file plays the other desk, because a connection is
    // not blocked by its own lock.
    otra.ServidorConexion = QStringLiteral("SQLITE");
    otra.BaseConexion = base->ruta();
    ASSERT_TRUE(otra.OpenServerADODB(false, 1, {}, false));
    QSqlQuery bloqueo(otra.BaseDatos());
    // BEGIN IMMEDIATE takes SQLite's write lock at once without changing anything. Reads still
    // work, so the window can load and the float can be checked while the lock is held.
    ASSERT_TRUE(bloqueo.exec(QStringLiteral("BEGIN IMMEDIATE")));

    FrmFondoFijo ventana;
    ventana.setCaja(QStringLiteral("1"));
    ventana.setFhOper(kFecha);
    ventana.show();
    ventana.TxtImporte()->setFocus();
    // This window is not activated, so focus and selection are set by hand for the typed 1500 to
    // replace the text.
    ventana.TxtImporte()->selectAll();
    QTest::keyClicks(ventana.TxtImporte(), QStringLiteral("1500"));
    QTest::keyClick(ventana.TxtImporte(), Qt::Key_F2);
    // One message: the lock, and the save that stopped without writing.
    const QStringList dichos = dialogos->textosMostrados();
    ASSERT_EQ(dichos.size(), 1) << dichos.join('|').toStdString();
    EXPECT_TRUE(dichos.first().contains(QStringLiteral("Se superó el tiempo de espera de la solicitud de bloqueo: la "
                                                       "base de datos está en uso por otra conexión.")))
        << dichos.first().toStdString();
    EXPECT_TRUE(dichos.first().contains(QStringLiteral("\"Aceptar\" se detuvo. No se grabó nada.")))
        << dichos.first().toStdString();
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_TRUE(flotante().isNull());

    ASSERT_TRUE(bloqueo.exec(QStringLiteral("ROLLBACK")));
    dialogos->mensajes.clear();
    // The same window with the same text: the failed attempt must leave it able to save without
    // typing again.
    QTest::keyClick(ventana.TxtImporte(), Qt::Key_F2);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(flotante().toDouble(), 1500);
    // The connection's own wait is back for everything else: a read under
    // the other desk's lock gives up at the command time-out (on a clock of
    // the test's own).
    qint64 ahora = 0;
    // The clock only moves when the waiting code pauses, so the whole time-out passes without real
    // delay and ahora ends up as the total time waited. Both functions must be in place before the
    // blocked read.
    EsperaInicioPruebas::EstablecerReloj([&] { return ahora; });
    EsperaInicioPruebas::EstablecerPausa([&](int ms) { ahora += ms; });
    // EXCLUSIVE and not IMMEDIATE this time, because the next statement is a read and has to be
    // blocked too.
    ASSERT_TRUE(bloqueo.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    clsRecordset rs;
    EXPECT_FALSE(gConexion().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CIERRECAJA"), rs));
    // CommandTimeout is in seconds and ahora in milliseconds: with a time-out of 30 the read must
    // give up from 30000 on and before 31000. Had the short wait of 100 stayed on the connection,
    // it would give up far too early.
    EXPECT_GE(ahora, gConexion().CommandTimeout * 1000);
    EXPECT_LT(ahora, gConexion().CommandTimeout * 1000 + 1000);
    ASSERT_TRUE(bloqueo.exec(QStringLiteral("ROLLBACK")));
    // Both functions refer to the local ahora, so they are taken out before it goes out of scope.
    EsperaInicioPruebas::EstablecerReloj(nullptr);
    EsperaInicioPruebas::EstablecerPausa(nullptr);
    QCoreApplication::processEvents();
    ComunCaja::EstablecerEsperaBloqueo(2000);
}

// A box another desk closed (by its record: an X closing; by its day: a daily
// or Z closing) refuses the float where it is written, naming the closing
// the records tell; nothing is stored.
TEST_F(FondoFijoPrueba, ABoxClosedOnAnotherDeskRefusesTheFloatNamingTheClosing) {
    // Each row closes the box with SQL and opens it again afterwards, so the second row finds the
    // closing record open and only the day closed. The message must then name the daily or Z
    // closing with its own user and time.
    struct Caso {
        const char* nombre;
        const char* cerrar;
        const char* abrir;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"X closing", "UPDATE V_MV_CIERRECAJA SET FechaCierre = '2026-12-12 21:00:00', Usuario = 'CAJERO2'",
         "UPDATE V_MV_CIERRECAJA SET FechaCierre = NULL",
         "La caja 1 está cerrada para la fecha 12/12/2026 (Cierre X de CAJERO2, 12/12/2026 21:00): no se puede "
         "informar el fondo fijo."},
        {"daily or Z closing",
         "INSERT OR REPLACE INTO V_MV_COMANDACAB (FECHA, CERRADA, USUARIO, FECHAHORA) VALUES "
         "('2026-12-12 00:00:00', 1, 'ADMIN', '2026-12-12 22:15:00')",
         "UPDATE V_MV_COMANDACAB SET CERRADA = NULL",
         "La caja 1 está cerrada para la fecha 12/12/2026 (Cierre Diario o Z de ADMIN, 12/12/2026 22:15): no se puede "
         "informar el fondo fijo."},
    };
    for (const Caso& c : casos) {
        ejecutar(QLatin1String(c.cerrar));
        dialogos->mensajes.clear();
        // Not loaded first: the refusal has to come from the check ComandoAceptar makes when it
        // writes.
        FondoFijo f = logica(QStringLiteral("1"), kFecha);
        f.TextoImporte = QStringLiteral("1500");
        EXPECT_FALSE(f.ComandoAceptar()) << c.nombre;
        EXPECT_EQ(dialogos->textosMostrados(), QStringList{QString::fromUtf8(c.mensaje)}) << c.nombre;
        EXPECT_TRUE(flotante().isNull()) << c.nombre;
        // The refusal must leave no transaction open on the shared connection, or later writes
        // would fall inside it.
        EXPECT_EQ(gConexion().NivelTransaccion(), 0) << c.nombre;
        ejecutar(QLatin1String(c.abrir));
    }
}

}  // namespace
