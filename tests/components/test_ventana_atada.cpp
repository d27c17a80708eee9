// Windows tied to the window they were opened from: when one closes, the
// windows tied to it are tied to its own opener, up to the console, so that
// none stays tied to a window that is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <map>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include "VentanaAtada.h"
#include "x11/PantallaConGestor.h"

namespace {

// The console and a chain of viewers opened one from the other, each a
// modeless dialog that goes when it closes, as the viewers do.
class Cadena {
public:
    explicit Cadena(const QStringList& visores) {
        consola.setObjectName(QStringLiteral("consola"));
        consola.resize(800, 600);
        consola.show();
        QWidget* abridor = &consola;
        for (const QString& nombre : visores) {
            auto* v = new QDialog(nullptr, Qt::Dialog);
            v->setObjectName(nombre);
            v->setAttribute(Qt::WA_DeleteOnClose);
            v->resize(300, 200);
            AtarVentanaA(v, abridor);
            v->show();
            ventanas[nombre] = v;
            abridor = v;
        }
    }
    ~Cadena() {
        for (auto& [nombre, v] : ventanas) delete v.data();
    }
    void cerrar(const QString& nombre) {
        ventanas.at(nombre)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The name of the window `nombre` is tied to; "" for none, "?" for a
    // window that is not one of the chain.
    QString atadaA(const QString& nombre) const {
        const QPointer<QDialog>& v = ventanas.at(nombre);
        if (!v) return QStringLiteral("(cerrada)");
        const QWindow* padre = v->windowHandle()->transientParent();
        if (!padre) return {};
        if (padre == consola.windowHandle()) return consola.objectName();
        for (const auto& [otro, w] : ventanas)
            if (w && w->windowHandle() == padre) return otro;
        return QStringLiteral("?");
    }

    // Under X, what the window manager reads: WM_TRANSIENT_FOR names the
    // same window as Qt's transient parent. True elsewhere (offscreen).
    bool igualEnX(const QString& nombre) const {
#if QT_CONFIG(xcb)
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        const QPointer<QDialog>& v = ventanas.at(nombre);
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !v) return true;
        xcb_connection_t* c = x11->connection();
        const auto cookie = xcb_get_property(c, 0, static_cast<xcb_window_t>(v->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                                             XCB_ATOM_WINDOW, 0, 1);
        xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookie, nullptr);
        xcb_window_t enX = 0;
        if (r && xcb_get_property_value_length(r) == 4) enX = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
        free(r);
        const QWindow* padre = v->windowHandle()->transientParent();
        return padre && enX == static_cast<xcb_window_t>(padre->winId());
#else
        Q_UNUSED(nombre);
        return true;
#endif
    }

    QWidget consola;
    std::map<QString, QPointer<QDialog>> ventanas;
};

}  // namespace

TEST(VentanaAtada, QuienCierraDejaLasSuyasAtadasASuPropioAbridor) {
    struct Caso {
        const char* nombre;
        QStringList cerradas;                  // in this order
        std::map<QString, QString> esperado;   // window -> the window it is tied to
    };
    const QList<Caso> casos = {
        {"nada se cierra", {}, {{"a", "consola"}, {"b", "a"}, {"c", "b"}}},
        {"una del medio", {"b"}, {{"a", "consola"}, {"c", "a"}}},
        {"la primera, hija de la consola", {"a"}, {{"b", "consola"}, {"c", "b"}}},
        {"la última", {"c"}, {{"a", "consola"}, {"b", "a"}}},
        {"dos, de abajo hacia arriba", {"b", "a"}, {{"c", "consola"}}},
        {"dos, de arriba hacia abajo", {"a", "b"}, {{"c", "consola"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Cadena cadena({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        for (const QString& v : c.cerradas) cadena.cerrar(v);
        for (const auto& [ventana, abridor] : c.esperado) {
            EXPECT_EQ(cadena.atadaA(ventana), abridor) << ventana.toStdString();
            EXPECT_TRUE(cadena.igualEnX(ventana)) << ventana.toStdString();
        }
        for (const QString& v : c.cerradas) EXPECT_TRUE(cadena.ventanas.at(v).isNull()) << v.toStdString();
    }
}

// A window merely hidden (a shared one, kept for later) is no opener either:
// what was tied to it goes to the next window up that is on screen.
TEST(VentanaAtada, UnaVentanaOcultaTampocoQuedaComoAbridor) {
    Cadena cadena({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    cadena.ventanas.at(QStringLiteral("b"))->hide();
    EXPECT_EQ(cadena.atadaA(QStringLiteral("c")), QStringLiteral("a"));
    // Shown again from the console, it is tied there, and stays above it.
    AtarVentanaA(cadena.ventanas.at(QStringLiteral("b")), &cadena.consola);
    cadena.ventanas.at(QStringLiteral("b"))->show();
    EXPECT_EQ(cadena.atadaA(QStringLiteral("b")), QStringLiteral("consola"));
    cadena.cerrar(QStringLiteral("a"));
    EXPECT_EQ(cadena.atadaA(QStringLiteral("c")), QStringLiteral("consola"));
    EXPECT_EQ(cadena.atadaA(QStringLiteral("b")), QStringLiteral("consola"));
}

// A window a modal one blocks, made the active one (a click on it), hands
// the keyboard back to the modal window: the voucher window modal to the
// console, and a message modal to the whole program that it asked, which
// then blocks it too. A window the modal one does not block keeps the
// keyboard it is given.
TEST(VentanaAtada, UnaVentanaBloqueadaDevuelveElTecladoALaModal) {
    QWidget consola, otra;
    for (QWidget* w : {&consola, &otra}) {
        w->resize(300, 200);
        w->show();
    }
    QApplication::setActiveWindow(&consola);
    QDialog comprobante;
    comprobante.resize(200, 100);
    AtarVentanaA(&comprobante, &consola);
    comprobante.setWindowModality(Qt::WindowModal);
    comprobante.show();
    const auto activarYVer = [](QWidget* activada) {
        activada->windowHandle()->requestActivate();
        QWindow* vista = nullptr;
        for (int vuelta = 0; vuelta < 200; ++vuelta) {
            QCoreApplication::processEvents();
            // Settled once the focus stays where it went.
            if (vista && vista == QGuiApplication::focusWindow() && vuelta > 20) break;
            vista = QGuiApplication::focusWindow();
        }
        return QGuiApplication::focusWindow();
    };
    EXPECT_EQ(activarYVer(&consola), comprobante.windowHandle());
    EXPECT_EQ(activarYVer(&otra), otra.windowHandle());

    QDialog mensaje;
    mensaje.resize(100, 50);
    AtarVentanaA(&mensaje, &comprobante);
    mensaje.setWindowModality(Qt::ApplicationModal);
    mensaje.show();
    EXPECT_EQ(activarYVer(&consola), mensaje.windowHandle());
    EXPECT_EQ(activarYVer(&comprobante), mensaje.windowHandle());
    mensaje.hide();
    EXPECT_EQ(activarYVer(&consola), comprobante.windowHandle());
}

// Under a real window manager (openbox raises a modal window over what is
// tied to it): the console, the voucher window modal to it, an invoice
// viewer and a receipt viewer opened one from the other; the invoice closes
// and the receipt, re-tied to the voucher window, stays above it every time
// the voucher window is activated by the window manager, raised as a click
// on its title bar raises it, or raised by the program, nine times in all;
// the send window opened from the voucher window, and then a message it
// asks, stay on top whenever the voucher window is raised again.
TEST(VentanaAtada, ReatadaQuedaSobreSuNuevoAbridorBajoUnGestorDeVentanas) {
    PantallaConGestor pantalla;
    ASSERT_TRUE(pantalla.error.isEmpty()) << pantalla.error.toStdString();
    QProcess prueba;
    prueba.setProcessEnvironment(pantalla.Entorno());
    prueba.start(QStringLiteral(CIERRECAJA_PILA_TRAS_REATAR), {});
    ASSERT_TRUE(prueba.waitForFinished(120000)) << "la prueba en X no terminó";
    const QString salida = QString::fromLocal8Bit(prueba.readAllStandardError());
    ASSERT_NE(prueba.exitCode(), 2) << "la pantalla o su gestor no estuvieron listos: " << salida.toStdString();
    EXPECT_EQ(prueba.exitStatus(), QProcess::NormalExit) << salida.toStdString();
    EXPECT_EQ(prueba.exitCode(), 0) << salida.toStdString();
}

namespace {

// Which window a window shown from the active console ends up tied to, by
// the kind of window: a dialog or a tool window without an owner is tied to
// the console; a window with a parent keeps its parent's window; windows
// that keep themselves apart (frameless, always on top, never taking the
// keyboard) and plain top-level windows are left alone; a window already
// tied to another window on screen keeps it.
TEST(VentanaAtada, CadaVentanaSinDuenoQuedaAtadaALaQueLaAbre) {
    AtarVentanasAlAbrirse();
    QWidget consola;
    consola.setObjectName(QStringLiteral("consola"));
    consola.resize(800, 600);
    consola.show();
    QWidget otra;
    otra.resize(200, 100);
    otra.show();
    struct Caso {
        const char* nombre;
        Qt::WindowFlags tipo;
        bool conPadre;
        bool yaAtadaAOtra;
        const char* atadaA;  // "consola", "otra" or "" (none)
    };
    const Caso casos[] = {
        {"dialogo", Qt::Dialog, false, false, "consola"},
        {"herramienta", Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, false, false, "consola"},
        {"con padre", Qt::Dialog, true, false, "consola"},
        {"sin marco", Qt::Dialog | Qt::FramelessWindowHint, false, false, ""},
        {"siempre arriba", Qt::Tool | Qt::WindowStaysOnTopHint, false, false, ""},
        {"sin teclado", Qt::Tool | Qt::WindowDoesNotAcceptFocus, false, false, ""},
        {"ventana principal", Qt::Window, false, false, ""},
        {"atada a otra", Qt::Dialog, false, true, "otra"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QApplication::setActiveWindow(&consola);
        QWidget v(c.conPadre ? &consola : nullptr, c.tipo);
        v.resize(200, 100);
        if (c.yaAtadaAOtra) AtarVentanaA(&v, &otra);
        v.show();
        QCoreApplication::processEvents();
        const QWindow* padre = v.windowHandle()->transientParent();
        const QString atada = padre == consola.windowHandle() ? QStringLiteral("consola")
                              : padre == otra.windowHandle()  ? QStringLiteral("otra")
                              : padre                         ? QStringLiteral("?")
                                                              : QString();
        EXPECT_EQ(atada, QString::fromLatin1(c.atadaA));
        v.hide();
    }
}

// A dialog opened from a dialog belongs to that dialog, not to the console
// below it; a modal dialog shown before any window has the keyboard goes to
// the window on screen, never to itself.
TEST(VentanaAtada, UnaVentanaAbiertaDesdeOtraQuedaAtadaAEsaOtra) {
    AtarVentanasAlAbrirse();
    QWidget consola;
    consola.resize(800, 600);
    consola.show();
    QApplication::setActiveWindow(&consola);
    QDialog primera;
    primera.show();
    QApplication::setActiveWindow(&primera);
    QDialog segunda;
    segunda.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(primera.windowHandle()->transientParent(), consola.windowHandle());
    EXPECT_EQ(segunda.windowHandle()->transientParent(), primera.windowHandle());
    segunda.hide();
    primera.hide();

    QApplication::setActiveWindow(nullptr);
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(modal.windowHandle()->transientParent(), consola.windowHandle());
}

}  // namespace
