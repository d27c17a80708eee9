#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "DialogosConBloqueo.h"
#include "FrmMsgBox.h"
#include "ProgramadorEsperas.h"
#include "UiPrueba.h"
#include "clsConexionBD.h"

namespace {

// Runs `mientras` inside the notice's modal show. Should the notice not close
// as it must, a guard closes it so the test fails instead of hanging; the
// guard only matters on failure and never fires on a passing run.
struct AvisoObservado {
    bool observado = false;
    bool cerradoPorGuardia = false;
};

AvisoObservado Mostrar(const QString& mensaje, int estilo, const QString& titulo, int segundos,
                       std::function<void(FrmMsgBox&)> mientras) {
    AvisoObservado r;
    // The styling pass lets pending events run while the notice loads, before
    // it is shown: wait for the modal show itself.
    std::function<void()> observar = [&] {
        auto* aviso = qobject_cast<FrmMsgBox*>(QApplication::activeModalWidget());
        if (!aviso || !aviso->isVisible()) {
            QTimer::singleShot(0, observar);
            return;
        }
        r.observado = true;
        QPointer<FrmMsgBox> guardia = aviso;
        mientras(*aviso);
        if (guardia && guardia->isVisible()) {
            r.cerradoPorGuardia = true;
            guardia->reject();
        }
    };
    QTimer::singleShot(0, observar);
    MuestraMensajeTemporal(mensaje, estilo, titulo, segundos);
    return r;
}

TEST(AvisoTemporal, ClosesByItselfAfterItsSeconds) {
    IniSuitePrueba ini;
    ProgramadorEsperasManual reloj;
    bool volvio = false;
    const auto r = Mostrar("NO SE ENCUENTRA EL ARCHIVO", 16, "AVISO AL OPERADOR", 5, [&](FrmMsgBox& aviso) {
        EXPECT_EQ(aviso.windowTitle(), "AVISO AL OPERADOR");
        EXPECT_EQ(aviso.LblMensaje->text(), "NO SE ENCUENTRA EL ARCHIVO");
        EXPECT_EQ(aviso.ImagenVisible(), 0);
        EXPECT_TRUE(aviso.Esperando());
        EXPECT_EQ(reloj.duracion(reloj.ultimoId()), 5000);
        reloj.Avanzar(4999);
        EXPECT_TRUE(aviso.isVisible());
        reloj.Avanzar(1);
        EXPECT_FALSE(aviso.isVisible());
        volvio = true;
    });
    EXPECT_TRUE(r.observado);
    EXPECT_TRUE(volvio);
    EXPECT_FALSE(r.cerradoPorGuardia);
    EXPECT_EQ(reloj.pendientes(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AvisoTemporal, AnyPositiveWaitHoldsItsWholeLength) {
    IniSuitePrueba ini;
    ProgramadorEsperasManual reloj;
    const auto r = Mostrar("Dos minutos", 64, "Aviso", 120, [&](FrmMsgBox& aviso) {
        reloj.Avanzar(119 * 1000);
        EXPECT_TRUE(aviso.isVisible());
        reloj.Avanzar(1000);
        EXPECT_FALSE(aviso.isVisible());
    });
    EXPECT_FALSE(r.cerradoPorGuardia);
}

TEST(AvisoTemporal, WithoutWaitItStaysUntilAceptar) {
    IniSuitePrueba ini;
    ProgramadorEsperasManual reloj;
    const auto r = Mostrar("Grabado correctamente", 0, "", 0, [&](FrmMsgBox& aviso) {
        EXPECT_EQ(aviso.ImagenVisible(), 4);
        EXPECT_FALSE(aviso.Esperando());
        EXPECT_EQ(reloj.pendientes(), 0);
        reloj.Avanzar(3600 * 1000);
        EXPECT_TRUE(aviso.isVisible());
        aviso.CmdAceptar->click();
        EXPECT_EQ(aviso.windowTitle(), "ATENCION");
        EXPECT_TRUE(aviso.LblMensaje->text().isEmpty());
        EXPECT_FALSE(aviso.isVisible());
    });
    EXPECT_TRUE(r.observado);
    EXPECT_FALSE(r.cerradoPorGuardia);
}

// The notice waits for a person: a transaction still open when it is asked
// for is undone first, so another desk can write while it is up.
TEST(AvisoTemporal, UndoesAnOpenTransactionBeforeItShows) {
    IniSuitePrueba ini;
    ProgramadorEsperasManual reloj;
    QTemporaryDir carpeta;
    clsConexionBD cn;
    cn.CrearArchivoSiFalta = true;
    cn.ServidorConexion = "SQLITE";
    cn.BaseConexion = carpeta.filePath("t.db");
    ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false));
    ASSERT_TRUE(cn.EjecutarSQL("CREATE TABLE T (ID INTEGER PRIMARY KEY)"));
    prueba::DialogosConBloqueo otraCaja(cn.BaseConexion);
    {
        clsConexionBD::Transaccion t(cn);
        ASSERT_TRUE(cn.EjecutarSQL("INSERT INTO T (ID) VALUES (1)"));
        const auto r = Mostrar("Grabado correctamente", 0, "", 2, [&](FrmMsgBox&) {
            otraCaja.probar();
            reloj.Avanzar(2000);
        });
        EXPECT_TRUE(r.observado);
        EXPECT_FALSE(t.Vigente());
        EXPECT_FALSE(t.Confirmar());
    }
    EXPECT_EQ(otraCaja.libre, QList<bool>{true});
    EXPECT_EQ(cn.NivelTransaccion(), 0);
    cn.Cerrar();
}

TEST(AvisoTemporal, AceptarEndsTheWaitAtOnce) {
    IniSuitePrueba ini;
    ProgramadorEsperasManual reloj;
    Mostrar("x", 48, "t", 5, [&](FrmMsgBox& aviso) {
        reloj.Avanzar(1000);
        aviso.CmdAceptar->click();
        EXPECT_FALSE(aviso.isVisible());
    });
    // The pending wait went with the notice: letting the time pass calls
    // nothing on a released window.
    EXPECT_EQ(reloj.pendientes(), 0);
    reloj.Avanzar(10000);
}

TEST(AvisoTemporal, PictureByMessageBoxStyleCode) {
    const std::pair<int, int> casos[] = {{16, 0}, {64, 1}, {32, 2}, {48, 3}, {0, 4}, {17, 4}, {-1, 4}};
    for (auto [estilo, imagen] : casos) {
        EXPECT_EQ(FrmMsgBox::ImagenSegunEstilo(estilo), imagen) << estilo;
        FrmMsgBox aviso;
        aviso.MostrarImagen(estilo);
        EXPECT_EQ(aviso.ImagenVisible(), imagen) << estilo;
    }
}

TEST(AvisoTemporal, LoadedCentredStyledAndWithItsDefaultButton) {
    IniSuitePrueba ini;
    ini.estilo("4", "Arial", "9");
    FrmMsgBox aviso;
    aviso.Titulo = "Titulo";
    aviso.mensaje = "Mensaje";
    aviso.Cargar();
    EXPECT_EQ(aviso.windowTitle(), "Titulo");
    EXPECT_EQ(aviso.LblMensaje->text(), "Mensaje");
    EXPECT_EQ(aviso.size(), QSize(448, 134));
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(aviso.frameGeometry().center().x(), pantalla.center().x(), 8);
    EXPECT_TRUE(aviso.CmdAceptar->isDefault());
    EXPECT_EQ(aviso.CmdAceptar->text(), "&Aceptar");
    // "&Aceptar" is tinted as an accept button of style 4.
    EXPECT_EQ(Color(aviso.CmdAceptar, QPalette::Button), qRgb(123, 187, 138));
    EXPECT_EQ(Color(aviso.CmdAceptar, QPalette::ButtonText), Hex("#000000"));
    EXPECT_EQ(Color(&aviso, QPalette::Window), Hex("#EBECEE"));
    EXPECT_EQ(aviso.LblMensaje->font().family(), "Liberation Sans");

    aviso.Titulo = "Otro";
    aviso.mensaje = "Cambiado";
    aviso.ActualizarLeyenda();
    EXPECT_EQ(aviso.windowTitle(), "Otro");
    EXPECT_EQ(aviso.LblMensaje->text(), "Cambiado");
}

TEST(ProgramadorEsperas, ManualCallsBackInOrderOfDueTimeAndSkipsCancelled) {
    ProgramadorEsperasManual reloj;
    QStringList orden;
    reloj.Programar(300, [&] { orden << "300"; });
    const int cancelada = reloj.Programar(200, [&] { orden << "200"; });
    reloj.Programar(100, [&] {
        orden << "100";
        reloj.Programar(50, [&] { orden << "150"; });
    });
    reloj.Cancelar(cancelada);
    reloj.Avanzar(299);
    EXPECT_EQ(orden, QStringList({"100", "150"}));
    reloj.Avanzar(1);
    EXPECT_EQ(orden, QStringList({"100", "150", "300"}));
    EXPECT_EQ(reloj.pendientes(), 0);
}

TEST(ProgramadorEsperas, QtFormCallsBackFromTheEventLoop) {
    ProgramadorEsperasQt qt;
    bool llamada = false;
    bool cancelada = false;
    const int id = qt.Programar(0, [&] { cancelada = true; });
    qt.Cancelar(id);
    QEventLoop bucle;
    qt.Programar(0, [&] {
        llamada = true;
        bucle.quit();
    });
    EXPECT_FALSE(llamada);
    bucle.exec();
    EXPECT_TRUE(llamada);
    EXPECT_FALSE(cancelada);
}

// The notice belongs to the window that asked, as a question does, also when
// no window has the keyboard yet (the window manager has not given it): the
// console on screen, so it is transient for it and stays above it.
TEST(AvisoTemporal, BelongsToTheWindowOnScreenWhenNoneIsActive) {
    IniSuitePrueba ini;
    ProgramadorEsperasManual reloj;
    QWidget consola;
    consola.setWindowTitle(QStringLiteral("Detalle"));
    consola.showMaximized();
    QApplication::setActiveWindow(nullptr);
    QWidget* padre = nullptr;
    const auto r = Mostrar("Mensaje Enviado correctamente", 64, "Aviso del mail", 2, [&](FrmMsgBox& aviso) {
        padre = aviso.parentWidget();
        reloj.Avanzar(2000);
    });
    EXPECT_TRUE(r.observado);
    EXPECT_EQ(padre, &consola);
}

}  // namespace
