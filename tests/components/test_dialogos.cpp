#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "Dialogos.h"
#include "FinPrograma.h"
#include "x11/PantallaConGestor.h"

namespace {

// Presses the button with the given text on the message box that opens.
void pulsarAlAbrir(const QString& texto, QString* titulo, QStringList* botones) {
    QTimer::singleShot(0, [=] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(caja, nullptr);
        *titulo = caja->windowTitle();
        for (auto* b : caja->buttons()) botones->append(b->text());
        for (auto* b : caja->buttons())
            if (b->text() == texto) b->click();
    });
}

// What a prompt belongs to, seen while it is open: the widget it was made
// for and the window the window manager is told it is transient for.
struct Visto {
    QString clase;
    QPointer<QWidget> padre;
    QPointer<QWindow> transitoria;
};

// Looks at the prompt that opens next and closes it unanswered.
void mirarYCerrarAlAbrir(Visto* visto) {
    QTimer::singleShot(0, [visto] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        visto->clase = QString::fromLatin1(w->metaObject()->className());
        visto->padre = w->parentWidget();
        visto->transitoria = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
}

// The windows of one case; all go with it.
struct Ventanas {
    QWidget* nueva(const QString& nombre) {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(nombre);
        w->setWindowTitle(nombre);
        w->resize(400, 300);
        w->show();
        todas.push_back(std::move(w));
        return todas.back().get();
    }
    std::vector<std::unique_ptr<QWidget>> todas;
};

}  // namespace

// Every prompt of the Qt form is made for the window that asks, and is
// transient for it (what keeps it above that window under a window
// manager): the active window; with none active, the modal window on top;
// with neither, the window made last. The wait notice asks nothing, so a
// prompt shown while it is up still belongs to the window below.
TEST(Dialogos, EachPromptBelongsToTheWindowThatAsks) {
    struct Prompt {
        const char* nombre;
        const char* clase;
        std::function<void(DialogosQt&)> mostrar;
    };
    const QList<Prompt> prompts = {
        {"MsgBox", "QMessageBox", [](DialogosQt& q) { q.MsgBox("¿Seguro?", vb::vbYesNo + vb::vbQuestion, "Atención"); }},
        {"InputBox", "QInputDialog", [](DialogosQt& q) { q.InputBox("Importe", "Atención", "0"); }},
        {"ElegirArchivo para abrir", "QFileDialog", [](DialogosQt& q) { q.ElegirArchivo("Abrir", "Texto (*.txt)", {}, false); }},
        {"ElegirArchivo para guardar", "QFileDialog", [](DialogosQt& q) { q.ElegirArchivo("Guardar", "PDF (*.pdf)", {}, true); }},
        {"ElegirArchivos", "QFileDialog", [](DialogosQt& q) { q.ElegirArchivos("Adjuntar", "Todos (*)", {}); }},
        {"ElegirCarpeta", "QFileDialog", [](DialogosQt& q) { q.ElegirCarpeta("Carpeta"); }},
    };
    struct Caso {
        const char* nombre;
        // Sets the windows up; answers the one the prompt must belong to.
        std::function<QWidget*(Ventanas&, DialogosQt&)> preparar;
    };
    const QList<Caso> casos = {
        {"the active window of two",
         [](Ventanas& v, DialogosQt&) {
             QWidget* consola = v.nueva("consola");
             consola->showMaximized();
             QWidget* otra = v.nueva("otra");
             QApplication::setActiveWindow(otra);
             QApplication::setActiveWindow(consola);
             return consola;
         }},
        {"the modal window when none is active",
         [](Ventanas& v, DialogosQt&) {
             v.nueva("consola");
             QWidget* modal = v.nueva("comprobante");
             modal->hide();
             modal->setWindowModality(Qt::ApplicationModal);
             modal->show();
             QApplication::setActiveWindow(nullptr);
             return modal;
         }},
        {"the window made last when none is active",
         [](Ventanas& v, DialogosQt&) {
             v.nueva("consola");
             QWidget* visor = v.nueva("visor");
             QApplication::setActiveWindow(nullptr);
             return visor;
         }},
        {"not the wait notice",
         [](Ventanas& v, DialogosQt& q) {
             QWidget* consola = v.nueva("consola");
             QApplication::setActiveWindow(consola);
             q.MostrarAviso("Otro programa tiene en uso la base de datos", "Atencion");
             if (QWidget* aviso = QApplication::activeWindow(); aviso && aviso != consola)
                 QApplication::setActiveWindow(aviso);
             return consola;
         }},
    };
    for (const Caso& c : casos) {
        for (const Prompt& p : prompts) {
            SCOPED_TRACE(std::string(c.nombre) + ", " + p.nombre);
            DialogosQt qt;
            Ventanas ventanas;
            QWidget* quien = c.preparar(ventanas, qt);
            ASSERT_EQ(VentanaQuePregunta(), quien);
            Visto visto;
            mirarYCerrarAlAbrir(&visto);
            p.mostrar(qt);
            EXPECT_EQ(visto.clase, p.clase);
            EXPECT_EQ(visto.padre, quien);
            ASSERT_NE(quien->windowHandle(), nullptr);
            EXPECT_EQ(visto.transitoria, quien->windowHandle());
            qt.QuitarAviso();
        }
    }
}

// The wait notice of the Qt form: a window with no button over the window
// that was at work, that says the text it is given (the new one when shown
// again) and goes when it is taken down.
TEST(Dialogos, TheWaitNoticeIsShownOverTheWindowAndTakenDown) {
    QWidget consola;
    consola.resize(400, 300);
    consola.show();
    QApplication::setActiveWindow(&consola);
    DialogosQt qt;
    EstablecerDialogos(&qt);
    MostrarAvisoEspera("Otro programa tiene en uso la base de datos \"a.db\"", "Atencion");
    auto avisos = [] {
        QList<QWidget*> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->findChild<QLabel*>(QStringLiteral("texto"), Qt::FindDirectChildrenOnly)) r << w;
        return r;
    };
    QList<QWidget*> vistos = avisos();
    ASSERT_EQ(vistos.size(), 1);
    QPointer<QWidget> aviso = vistos.first();
    EXPECT_EQ(aviso->windowTitle(), "Atencion");
    EXPECT_EQ(aviso->findChild<QLabel*>(QStringLiteral("texto"))->text(),
              "Otro programa tiene en uso la base de datos \"a.db\"");
    EXPECT_TRUE(aviso->findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(aviso->windowHandle()->transientParent(), consola.windowHandle());
    MostrarAvisoEspera("Otro programa tiene en uso la base de datos \"b.db\"", "Atencion");
    EXPECT_EQ(avisos(), QList<QWidget*>{aviso.data()});
    EXPECT_TRUE(aviso->findChild<QLabel*>(QStringLiteral("texto"))->text().contains("b.db"));
    QuitarAvisoEspera();
    EXPECT_TRUE(aviso.isNull());
    EXPECT_TRUE(avisos().isEmpty());
    EstablecerDialogos(nullptr);
}

// The scripted form records the notice and whether it is still up.
TEST(Dialogos, ScriptRecordsTheWaitNotice) {
    GuionDialogos guion;
    MostrarAvisoEspera("esperando", "Atencion");
    EXPECT_TRUE(guion->avisoVisible);
    QuitarAvisoEspera();
    EXPECT_FALSE(guion->avisoVisible);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].tipo, "Aviso");
    EXPECT_EQ(guion->mensajes[0].texto, "esperando");
}

namespace {
TEST(Dialogos, QtFormOffersTheStyleButtonsAndAnswersThePressedOne) {
    struct Caso {
        int estilo;
        QString pulsar;
        QStringList botones;
        int respuesta;
    } casos[] = {
        {vb::vbOKOnly, "Aceptar", {"Aceptar"}, vb::vbOK},
        {vb::vbYesNo + vb::vbQuestion, "No", {"Sí", "No"}, vb::vbNo},
        {vb::vbAbortRetryIgnore + vb::vbCritical, "Omitir", {"Anular", "Reintentar", "Omitir"}, vb::vbIgnore},
        {vb::vbRetryCancel, "Reintentar", {"Reintentar", "Cancelar"}, vb::vbRetry},
        {vb::vbYesNoCancel, "Cancelar", {"Sí", "No", "Cancelar"}, vb::vbCancel},
    };
    DialogosQt qt;
    for (const auto& c : casos) {
        QString titulo;
        QStringList botones;
        pulsarAlAbrir(c.pulsar, &titulo, &botones);
        EXPECT_EQ(qt.MsgBox("texto", c.estilo, "Atencion"), c.respuesta);
        EXPECT_EQ(titulo, "Atencion");
        QStringList ordenados = botones, esperados = c.botones;
        ordenados.sort();
        esperados.sort();
        EXPECT_EQ(ordenados, esperados);
    }
}

TEST(Dialogos, ScriptRecordsAndAnswers) {
    GuionDialogos guion;
    guion->respuestas = {vb::vbNo};
    guion->textos = {QString("12,50")};
    EXPECT_EQ(Dialogos().MsgBox("¿Seguro?", vb::vbYesNo + vb::vbQuestion, "Aviso"), vb::vbNo);
    // Nothing scripted: the default button answers.
    EXPECT_EQ(Dialogos().MsgBox("x", vb::vbYesNo + vb::vbDefaultButton2), vb::vbNo);
    EXPECT_EQ(Dialogos().MsgBox("x", vb::vbOKCancel), vb::vbOK);
    EXPECT_EQ(Dialogos().InputBox("Importe"), std::optional<QString>("12,50"));
    EXPECT_EQ(Dialogos().InputBox("Importe"), std::nullopt);
    ASSERT_EQ(guion->mensajes.size(), 5);
    EXPECT_EQ(guion->mensajes[0].icono(), vb::vbQuestion);
    EXPECT_EQ(guion->mensajes[0].titulo, "Aviso");
}

namespace {

// A key as the platform hands it to the window that has the keyboard: the
// key of the keyboard (Enter is 36 on X), when the display made it, and
// whether the platform marked it a repeat.
QKeyEvent* teclaDePantalla(QEvent::Type tipo, int tecla, quint32 codigo, quint64 cuando, bool repeticion = false) {
    QString texto;
    if (tecla == Qt::Key_Return) texto = QStringLiteral("\r");
    else if (tecla == Qt::Key_Escape) texto = QString(QChar(27));
    else if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) texto = QString(QChar(tecla));
    auto* e = new QKeyEvent(tipo, tecla, Qt::NoModifier, codigo, 0, 0, texto, repeticion);
    e->setTimestamp(cuando);
    return e;
}

constexpr quint32 kEnter = 36;

// Hands a key to `ventana` now.
void dar(QWindow* ventana, QKeyEvent* e) {
    std::unique_ptr<QKeyEvent> evento(e);
    QCoreApplication::sendEvent(ventana, evento.get());
}
// Hands a key to `ventana` once events run again: read late.
void darTarde(QWindow* ventana, QKeyEvent* e) { QCoreApplication::postEvent(ventana, e); }

// How a display repeats a held key, from `desde` to `hasta` every 40 ms:
// presses alone, marked as repeats or not; or a release and a press at one
// time, marked or not (X without detectable autorepeat, read before or
// after the press reaches the program).
enum class Repite { PulsacionesMarcadas, PulsacionesSinMarca, ParesMarcados, ParesSinMarca };

QList<QKeyEvent*> repeticiones(Repite como, quint64 desde, quint64 hasta) {
    QList<QKeyEvent*> r;
    for (quint64 t = desde; t <= hasta; t += 40) {
        const bool marcada = como == Repite::PulsacionesMarcadas || como == Repite::ParesMarcados;
        if (como == Repite::ParesMarcados || como == Repite::ParesSinMarca)
            r << teclaDePantalla(QEvent::KeyRelease, Qt::Key_Return, kEnter, t, marcada);
        r << teclaDePantalla(QEvent::KeyPress, Qt::Key_Return, kEnter, t, marcada);
    }
    return r;
}

// Counts the keys that reach a box.
struct TeclasQueLlegan : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) ++llegadas;
        return false;
    }
    int llegadas = 0;
};

}  // namespace

// Enter held on a question ("¿Cierra la caja?", answered Sí by its press)
// while the program goes on to ask the next one ("¿Transfiere el saldo?",
// Sí by default): the display's repeats, read between the two questions,
// read late (made while the first was up, read once the second is up) and
// made while the second is up, and the key's release, answer nothing and
// reach nothing, however the display repeats a held key; the second
// question is still up after them all, and the next press of Enter, after
// its release, answers it. The console's box gets no key.
TEST(Dialogos, AKeyHeldOnAQuestionNeverAnswersTheNextOne) {
    const std::pair<const char*, Repite> casos[] = {
        {"presses marked as repeats", Repite::PulsacionesMarcadas},
        {"presses not marked", Repite::PulsacionesSinMarca},
        {"release and press pairs marked", Repite::ParesMarcados},
        {"release and press pairs not marked", Repite::ParesSinMarca},
    };
    for (const auto& [nombre, como] : casos) {
        SCOPED_TRACE(nombre);
        QWidget consola;
        consola.resize(400, 300);
        auto* caja = new QLineEdit(&consola);
        TeclasQueLlegan enLaCaja;
        caja->installEventFilter(&enLaCaja);
        consola.show();
        QApplication::setActiveWindow(&consola);
        caja->setFocus();
        DialogosQt qt;
        bool segundaSigueArriba = false;
        int mostradas = 0;
        // Each question as it comes up, in the window that has it.
        std::function<void()> alAbrir = [&] {
            auto* pregunta = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pregunta || !pregunta->isVisible() || !pregunta->windowHandle()) {
                QTimer::singleShot(0, alAbrir);
                return;
            }
            QWindow* ventana = pregunta->windowHandle();
            if (++mostradas == 1) {
                // Pressed at 1000 and held: the press answers Sí.
                dar(ventana, teclaDePantalla(QEvent::KeyPress, Qt::Key_Return, kEnter, 1000));
                return;
            }
            // The second question is up: the rest of the hold, and the release.
            for (QKeyEvent* e : repeticiones(como, 2060, 2400)) dar(ventana, e);
            dar(ventana, teclaDePantalla(QEvent::KeyRelease, Qt::Key_Return, kEnter, 2430));
            QTimer::singleShot(0, pregunta, [&, pregunta, ventana] {
                segundaSigueArriba = pregunta->isVisible();
                // Pressed anew.
                dar(ventana, teclaDePantalla(QEvent::KeyPress, Qt::Key_Return, kEnter, 2900));
                dar(ventana, teclaDePantalla(QEvent::KeyRelease, Qt::Key_Return, kEnter, 2990));
            });
        };
        QTimer::singleShot(0, alAbrir);
        EXPECT_EQ(qt.MsgBox("¿Cierra la caja?", vb::vbYesNo + vb::vbQuestion, "Atención"), vb::vbYes);
        // Between the two questions, the console has the keyboard: repeats
        // read now, and repeats read once the next question is up.
        QWindow* deLaConsola = consola.windowHandle();
        const QList<QKeyEvent*> antes = repeticiones(como, 1660, 1860);
        for (QKeyEvent* e : antes) dar(deLaConsola, e);
        for (QKeyEvent* e : repeticiones(como, 1900, 2020)) darTarde(deLaConsola, e);
        QTimer::singleShot(0, alAbrir);
        EXPECT_EQ(qt.MsgBox("¿Transfiere el saldo?", vb::vbYesNo + vb::vbExclamation, "Atención"), vb::vbYes);
        EXPECT_EQ(mostradas, 2);
        EXPECT_TRUE(segundaSigueArriba);
        EXPECT_EQ(enLaCaja.llegadas, 0);
        EXPECT_TRUE(caja->text().isEmpty());
    }
}

// A notice over a window with a box that has the focus, closed by its
// Enter or by its own time; the keys typed on it that the display hands to
// it after it closed (it had the keyboard when they were typed): Enter's
// release, then Esc (only after a close by time: the Esc meant for the
// notice), 1 and 2. The digits reach the box in order, once each; Enter and
// Esc reach neither the box nor its window.
TEST(Dialogos, KeysTypedBehindANoticeReachTheFocusedBoxInOrder) {
    for (const bool porSuTiempo : {false, true}) {
        SCOPED_TRACE(porSuTiempo ? "closed by its own time" : "closed by its Enter");
        QWidget ventana;
        ventana.resize(400, 300);
        auto* caja = new QLineEdit(&ventana);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        caja->setFocus();
        struct SoloDigitos : QObject {
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::KeyPress) {
                    const int k = static_cast<QKeyEvent*>(e)->key();
                    if (k == Qt::Key_Return || k == Qt::Key_Escape) ++otras;
                }
                return false;
            }
            int otras = 0;
        } enLaVentana;
        caja->installEventFilter(&enLaVentana);
        ventana.installEventFilter(&enLaVentana);
        QPointer<QDialog> aviso = new QDialog(&ventana);
        auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), aviso);
        aceptar->setDefault(true);
        QObject::connect(aceptar, &QPushButton::clicked, aviso, &QDialog::accept);
        std::function<void()> alAbrir = [&] {
            if (!aviso->isVisible() || !aviso->windowHandle()) return QTimer::singleShot(0, alAbrir);
            QWindow* suya = aviso->windowHandle();
            if (porSuTiempo) {
                aviso->hide();
                dar(suya, teclaDePantalla(QEvent::KeyPress, Qt::Key_Escape, 9, 1000));
                dar(suya, teclaDePantalla(QEvent::KeyRelease, Qt::Key_Escape, 9, 1060));
            } else {
                dar(suya, teclaDePantalla(QEvent::KeyPress, Qt::Key_Return, kEnter, 1000));
                dar(suya, teclaDePantalla(QEvent::KeyRelease, Qt::Key_Return, kEnter, 1060));
            }
            quint64 cuando = 1100;
            for (const auto& [tecla, codigo] : {std::pair{Qt::Key_1, 10u}, std::pair{Qt::Key_2, 11u}}) {
                dar(suya, teclaDePantalla(QEvent::KeyPress, tecla, codigo, cuando));
                dar(suya, teclaDePantalla(QEvent::KeyRelease, tecla, codigo, cuando + 30));
                cuando += 60;
            }
        };
        QTimer::singleShot(0, alAbrir);
        MostrarPregunta(aviso);
        SoltarPregunta(aviso);
        EXPECT_EQ(caja->text(), "12");
        EXPECT_EQ(enLaVentana.otras, 0);
        EXPECT_TRUE(ventana.isVisible());
    }
}

// The program ends with its prompts' keys still watched (Enter held on a
// question it answered, a prompt that closed by itself and was never let
// go), its application on the stack (main returns) or handed to the
// program's end, offscreen and on an X display under a window manager: the
// end goes through with status 0 and nothing said by the sanitizers of the
// build it runs in.
TEST(FinPrograma, TheProgramEndsWholeWithItsPromptsKeysStillWatched) {
    PantallaConGestor pantalla;
    ASSERT_TRUE(pantalla.error.isEmpty()) << pantalla.error.toStdString();
    QProcessEnvironment fuera = QProcessEnvironment::systemEnvironment();
    fuera.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const std::pair<const char*, QProcessEnvironment> pantallas[] = {{"offscreen", fuera}, {"X", pantalla.Entorno()}};
    for (const auto& [donde, entorno] : pantallas) {
        for (const char* como : {"pila", "fin"}) {
            SCOPED_TRACE(std::string(donde) + ", " + como);
            QProcess programa;
            programa.setProcessEnvironment(entorno);
            programa.setProcessChannelMode(QProcess::MergedChannels);
            programa.start(QStringLiteral(CIERRECAJA_FIN_CON_PREGUNTA), {QString::fromLatin1(como)});
            ASSERT_TRUE(programa.waitForFinished(120000)) << "no terminó";
            const QString salida = QString::fromLocal8Bit(programa.readAll());
            EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << salida.toStdString();
            EXPECT_EQ(programa.exitCode(), 0) << salida.toStdString();
            EXPECT_FALSE(salida.contains(QLatin1String("Sanitizer"))) << salida.toStdString();
            EXPECT_FALSE(salida.contains(QLatin1String("runtime error"))) << salida.toStdString();
        }
    }
}

TEST(FinPrograma, TheHookStopsTheRoutineInsteadOfTheProcess) {
    CapturaFin fin;
    bool despues = false;
    auto rutina = [&] {
        TerminarPrograma(3);
        despues = true;
    };
    try {
        rutina();
        FAIL() << "the routine went on after the end";
    } catch (const FinDelPrograma& f) {
        EXPECT_EQ(f.codigo, 3);
    }
    EXPECT_FALSE(despues);
    EXPECT_EQ(fin.veces, 1);
}

}  // namespace
