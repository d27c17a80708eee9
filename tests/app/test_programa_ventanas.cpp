// The whole program as a person meets it: its questions on a real X
// display under the window managers shops use, and a start on a database
// another program holds.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "BaseTomada.h"
#include "PantallaConGestor.h"
#include "ProgramaHijo.h"

namespace {

// What the program said on the line that starts with `inicio` (without it);
// empty when no line does.
QString linea(const QString& salida, const QString& inicio) {
    for (const QString& l : salida.split(QLatin1Char('\n')))
        if (l.startsWith(inicio)) return l.mid(inicio.size()).trimmed();
    return {};
}

// The program's child run as `paso` on a display of its own under openbox,
// icewm and metacity in turn (with `repiteTeclas`, a display that repeats a
// held key as a desktop does); it must end as it does after "Salir", having
// done all its steps; `comprobar` then reads what it said.
template <class Comprobar>
void enCadaGestor(const char* paso, Comprobar comprobar, bool repiteTeclas = false) {
    for (const char* gestor : {"openbox", "icewm", "metacity"}) {
        SCOPED_TRACE(gestor);
        PantallaConGestor pantalla(QString::fromLatin1(gestor), repiteTeclas);
        ASSERT_TRUE(pantalla.error.isEmpty()) << pantalla.error.toStdString();
        QTemporaryDir carpeta;
        const prueba::Fin fin = prueba::Correr(carpeta.filePath("datos"), paso, {}, pantalla.Entorno());
        const std::string salida = fin.salida.toStdString();
        EXPECT_EQ(fin.estado, QProcess::NormalExit) << salida;
        EXPECT_EQ(fin.codigo, 0) << salida;
        EXPECT_TRUE(fin.salida.contains(QStringLiteral("consola: ") + QLatin1String(paso))) << salida;
        comprobar(fin, salida);
    }
}

}  // namespace

// The console maximised, as cashiers keep it, and its "Cierre Diario" on a
// day with no notes counted: the question ("Aún no ha informado el conteo
// de billetes…") is transient for the console, above it and the active
// window, under openbox, icewm and metacity alike, so that the keys the
// cashier types go to a question the cashier sees.
TEST(ProgramaEnX, TheConsolesQuestionIsOnTopAndActiveUnderEachWindowManager) {
    enCadaGestor("pregunta", [](const prueba::Fin& fin, const std::string& salida) {
        EXPECT_EQ(linea(fin.salida, "consola maximizada: "), "1") << salida;
        const QString pregunta = linea(fin.salida, "pregunta: ");
        EXPECT_TRUE(pregunta.startsWith("Aún no ha informado el conteo de billetes")) << salida;
        EXPECT_TRUE(pregunta.endsWith("| activa=1 arriba=1 transitoria=1")) << salida;
    });
}

// The console maximised, as cashiers keep it; each command's window opened
// by its button ("Ajuste de Caja"'s movement window, the float, the note
// count, the card review, the send window) and a sale's voucher window
// opened by the report's link is the active window, above the console in
// the stacking and transient for it, under openbox, icewm and metacity
// alike: the keys the cashier types go to a window the cashier sees.
TEST(ProgramaEnX, EachCommandsWindowIsOnTopOfTheMaximisedConsoleUnderEachWindowManager) {
    const char* const ventanas[] = {"FrmSalidaCaja",         "FrmFondoFijo", "FrmBilletes",
                                    "FrmDatosTarjetaCierre", "FrmEnviar",    "FrmConsCpteVtasDetalle"};
    enCadaGestor("ventanas", [&](const prueba::Fin& fin, const std::string& salida) {
        EXPECT_EQ(linea(fin.salida, "consola maximizada: "), "1") << salida;
        for (const char* v : ventanas) {
            SCOPED_TRACE(v);
            EXPECT_EQ(linea(fin.salida, QStringLiteral("ventana %1: ").arg(QLatin1String(v))),
                      "activa=1 arriba=1 transitoria=1")
                << salida;
        }
    });
}

// The sale's voucher window the report's link opens, modal to the
// maximised console; a click of the pointer on the console beside it makes
// the console the window manager's active window: the keyboard goes back to
// the voucher window at once, and the Esc typed next closes it, the console
// staying open; under openbox, icewm and metacity alike. The press is seen
// on the console's own X window, so the click was made where it is meant.
TEST(ProgramaEnX, AClickOnTheConsoleLeavesTheKeyboardWithTheVoucherWindowUnderEachWindowManager) {
    enCadaGestor("visor_clic", [](const prueba::Fin& fin, const std::string& salida) {
        EXPECT_EQ(linea(fin.salida, "visor: "), "activa=1 arriba=1 transitoria=1") << salida;
        EXPECT_EQ(linea(fin.salida, "clic: "), "en la consola=1") << salida;
        EXPECT_EQ(linea(fin.salida, "visor tras el clic: "), "activa=1") << salida;
        EXPECT_EQ(linea(fin.salida, "visor con Esc: "), "cerrado=1 consola=1") << salida;
    });
}

// The sale's voucher window the report's link opens; once its page is
// loaded and laid out, a click of the pointer on the page's link to the
// receipt that pays the sale, where the X server has that link on the
// screen, reaches the voucher window and opens the receipt's viewer above
// it. That viewer has the keyboard, and the Esc typed next closes it alone;
// the voucher window gets the keyboard back and its own Esc closes it, the
// console staying open; under openbox, icewm and metacity alike.
TEST(ProgramaEnX, AViewerOpenedFromAViewersLinkTakesTheKeysUnderEachWindowManager) {
    enCadaGestor("visor_de_visor", [](const prueba::Fin& fin, const std::string& salida) {
        EXPECT_EQ(linea(fin.salida, "consola maximizada: "), "1") << salida;
        EXPECT_EQ(linea(fin.salida, "clic en el enlace: "), "en el visor=1") << salida;
        EXPECT_EQ(linea(fin.salida, "visor del visor: "), "activa=1 arriba=1") << salida;
        EXPECT_EQ(linea(fin.salida, "visor del visor con Esc: "), "cerrado=1 visor=1") << salida;
        EXPECT_EQ(linea(fin.salida, "visor con Esc: "), "cerrado=1 consola=1") << salida;
    });
}

// "Ajuste de Caja" on the maximised console, 400 typed into the amount and
// "Guardar" clicked; on the notice "Grabado correctamente", which has the
// keyboard, Enter and at once 1 and 2, as a person's keyboard gives them
// through the X server: the notice closes, the movement is stored once (the
// window proposes the next number), the digits are the next amount and no
// message box opens (the Enter that closed the notice never reaches the
// emptied amount, which would say "Debe ingresar un valor numerico");
// under openbox, icewm and metacity alike.
TEST(ProgramaEnX, EnterOnTheSavedNoticeClosesOnlyTheNoticeUnderEachWindowManager) {
    enCadaGestor("aviso_enter", [](const prueba::Fin& fin, const std::string& salida) {
        EXPECT_EQ(linea(fin.salida, "aviso: "), "activa=1") << salida;
        EXPECT_EQ(linea(fin.salida, "tras Enter: "), "aviso cerrado=1 importe=12 mensajes=0 movimiento=1") << salida;
        const QStringList numeros = linea(fin.salida, "numero: ").split(QStringLiteral(" -> "));
        ASSERT_EQ(numeros.size(), 2) << salida;
        EXPECT_EQ(numeros[1].toInt(), numeros[0].toInt() + 1) << salida;
        EXPECT_FALSE(fin.salida.contains(QStringLiteral("valor numerico"))) << salida;
    });
}

// The same notice with its own timed close running (2 s), on a display that
// repeats a held key as a desktop does: Enter and at once 1 and 2, Enter
// held past the repeat delay with 3 and 4 typed behind it, or Esc with 5
// right behind it. Whatever
// closes the notice (the key, or its time on a busy machine), the digits are
// the next amount in the order typed, no message box opens (the held
// Enter's repeats never reach the emptied amount), the movement window
// stays open (Esc closes the notice only) and the movement is stored once;
// under openbox, icewm and metacity alike.
TEST(ProgramaEnX, KeysTypedOnTheTimedNoticeReachTheAmountInOrderUnderEachWindowManager) {
    const std::pair<const char*, const char*> casos[] = {
        {"aviso_digitos", "12"}, {"aviso_sostenido", "34"}, {"aviso_esc", "5"}};
    for (const auto& [paso, importe] : casos) {
        SCOPED_TRACE(paso);
        enCadaGestor(
            paso,
            [importe = importe](const prueba::Fin& fin, const std::string& salida) {
                EXPECT_EQ(linea(fin.salida, "aviso: "), "activa=1") << salida;
                EXPECT_EQ(linea(fin.salida, "tras Enter: "),
                          QStringLiteral("aviso cerrado=1 importe=%1 mensajes=0 movimiento=1").arg(importe))
                    << salida;
                const QStringList numeros = linea(fin.salida, "numero: ").split(QStringLiteral(" -> "));
                ASSERT_EQ(numeros.size(), 2) << salida;
                EXPECT_EQ(numeros[1].toInt(), numeros[0].toInt() + 1) << salida;
                EXPECT_FALSE(fin.salida.contains(QStringLiteral("valor numerico"))) << salida;
            },
            true);
    }
}

// The console's "Cierre Diario" with no notes counted, box 1 sending its
// balance to box 2 (the transfer program not installed), its "Cierre X ",
// and "Abrir caja cerrada" on the box its "Cierre X " closed, on a display
// that repeats a held key as a desktop does: Enter held past the repeat
// delay on a question ("Aún no ha informado el conteo de billetes…", the
// transfer's "Desea realizar una transferencia…" once the first is
// answered "Sí", "Se procederá a abrir la fecha operativa…") answers that
// question alone. Once the program has read the key's repeats and its
// release, what the command shows next (the question "Desea realizar una
// transferencia…", "Se procedera al cierre de caja…", or the notice "La
// caja 1 quedó cerrada …, pero su saldo no se transfirió." or "La caja 1
// ha sido abierta con exito") is up, unanswered; answered "No" (or its
// only button), as is every box after it, the box is left as those
// answers leave it; under openbox, icewm and metacity alike.
TEST(ProgramaEnX, AHeldEnterAnswersOnlyTheQuestionItWasPressedOnUnderEachWindowManager) {
    struct Caso {
        const char* paso;
        const char* sostenida;  // the question Enter is held on
        QStringList despues;    // the boxes after it, in order
        const char* estado;     // the box's state on the console at the end
    };
    const Caso casos[] = {
        {"enter_cierre",
         "Aún no ha informado el conteo de billetes",
         {"Desea realizar una transferencia", "RECUERDE: Al realizar el cierre"},
         "Abierto"},
        {"enter_transferencia",
         "Desea realizar una transferencia",
         {"La caja 1 quedó cerrada para la fecha 12/12/2026, pero su saldo no se transfirió."},
         "Cerrado"},
        {"enter_cierre_x", "Aún no ha informado el conteo de billetes", {"Se procedera al cierre de caja"}, "Abierto"},
        {"enter_abrir",
         "Se procederá a abrir la fecha operativa 12/12/2026 de la caja 1",
         {"La caja    1 ha sido abierta con exito"},
         "Abierto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.paso);
        enCadaGestor(
            c.paso,
            [&c](const prueba::Fin& fin, const std::string& salida) {
                EXPECT_TRUE(linea(fin.salida, "sostenida sobre: ").startsWith(QString::fromUtf8(c.sostenida)))
                    << salida;
                const QString tras = linea(fin.salida, "tras soltar: ");
                EXPECT_TRUE(tras.startsWith(c.despues.first())) << salida;
                EXPECT_TRUE(tras.endsWith("| arriba=1")) << salida;
                QStringList cajas;
                for (const QString& l : fin.salida.split(QLatin1Char('\n')))
                    if (l.startsWith("caja: ")) cajas << l.mid(6).trimmed();
                ASSERT_EQ(cajas.size(), c.despues.size()) << salida;
                for (int i = 0; i < cajas.size(); ++i) EXPECT_TRUE(cajas[i].startsWith(c.despues[i])) << salida;
                EXPECT_EQ(linea(fin.salida, "estado: "), QLatin1String(c.estado)) << salida;
                // No transfer started: the program is not there to start.
                EXPECT_FALSE(fin.salida.contains("Cierre de Caja y Transferencia")) << salida;
            },
            true);
    }
}

// "Fondo Fijo" and "Conteo Billetes" on the maximised console, on a display
// that repeats a held key as a desktop does: 500 (or two notes of 20000)
// typed into the window's first amount and F2 held past the repeat delay.
// The save is made once: the day's record holds 500,00 as its float (one
// record for the day) or 40.000,00 counted in one row; once the program has
// read the key's repeats and its release, the window is closed, no other
// window opened and no message box; under openbox, icewm and metacity
// alike.
TEST(ProgramaEnX, AHeldF2SavesTheFloatAndTheCountOnceUnderEachWindowManager) {
    const std::pair<const char*, const char*> casos[] = {{"f2_fondo", "500.00 | 1"}, {"f2_conteo", "40000.00 | 1"}};
    for (const auto& [paso, grabado] : casos) {
        SCOPED_TRACE(paso);
        enCadaGestor(
            paso,
            [grabado = grabado](const prueba::Fin& fin, const std::string& salida) {
                EXPECT_EQ(linea(fin.salida, "tras F2: "), "abiertas=0 mensajes=0") << salida;
                EXPECT_EQ(linea(fin.salida, "grabado: "), QLatin1String(grabado)) << salida;
                EXPECT_FALSE(fin.salida.contains("MsgBox: ")) << salida;
            },
            true);
    }
}

// The data folder's database, and the statistics one beside it, held by
// another program (python3's sqlite3 in BEGIN EXCLUSIVE) when the program
// starts: a window says so, naming the file, and the start goes on to the
// console once the other program lets go. (The wait's bound, and the
// moment the notice goes up, are measured on a clock of the tests' own in
// test_startup.)
TEST(Programa, AStartOnADatabaseAnotherProgramHoldsSaysSoAndGoesOnOnceItIsLetGo) {
    QTemporaryDir carpeta;
    const QString datos = carpeta.filePath("datos");
    // The folder as the first start leaves it.
    const prueba::Fin primera = prueba::Correr(datos, "salir");
    ASSERT_TRUE(primera.salida.contains("consola: salir")) << primera.salida.toStdString();
    for (const char* archivo : {"cierrecaja.db", "CV_REGISTROSVAR.db"}) {
        SCOPED_TRACE(archivo);
        const QString ruta = QDir(datos).filePath(QString::fromLatin1(archivo));
        prueba::BaseTomada otro(ruta);
        ASSERT_TRUE(otro.tomada) << "python3 no tomó la base";

        QProcess programa;
        prueba::IniciarPrograma(programa, datos, "salir");
        QString dicho;
        QDeadlineTimer plazo(120000);
        while (!dicho.contains("Aviso: ") && !plazo.hasExpired() && programa.state() != QProcess::NotRunning)
            if (programa.waitForReadyRead(1000)) dicho += QString::fromLocal8Bit(programa.readAll());
        const QString aviso = linea(dicho, "Aviso: ");
        // Nothing else until the other program lets go.
        EXPECT_FALSE(dicho.contains("consola: ")) << dicho.toStdString();
        ASSERT_TRUE(otro.Soltar());

        const prueba::Fin fin = prueba::EsperarFin(programa, dicho);
        const std::string salida = fin.salida.toStdString();
        EXPECT_TRUE(aviso.contains("Otro programa tiene en uso la base de datos \"" + QDir::toNativeSeparators(ruta) + "\""))
            << salida;
        EXPECT_TRUE(fin.salida.contains("consola: salir")) << salida;
        EXPECT_FALSE(fin.salida.contains("MsgBox: ")) << salida;
        EXPECT_EQ(fin.estado, QProcess::NormalExit) << salida;
        EXPECT_EQ(fin.codigo, 0) << salida;
    }
}
