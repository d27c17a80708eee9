// On a small screen and on the usual one, the windows a cashier opens from
// the console (the console itself, the send window, the card review and the
// entry editor) show every button, label and frame they hold where the
// cashier reaches it: inside the window's visible area, or inside the
// scroll area a window cut by its screen shows its content in.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <iostream>

#include "BaseTemporal.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmDetalleCaja.h"
#include "FrmEnviar.h"
#include "FrmModificaAsientos.h"
#include "InformePrueba.h"
#include "PuestoDemo.h"
#include "Twips.h"
#include "VentanaEnPantalla.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

// The browser's start-up flags are set by the console's other tests of this
// executable, before the application object exists.

QString nombreDe(const QWidget* w) {
    QString texto;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(w)) texto = l->text();
    else if (const auto* g = qobject_cast<const QGroupBox*>(w)) texto = g->title();
    return QStringLiteral("%1 \"%2\" (%3)").arg(w->objectName(), texto, QString::fromLatin1(w->metaObject()->className()));
}

// Each shown button, label and frame of `ventana` whose place is cut by the
// window or by anything around it. Inside a scroll area a place counts
// within the whole of the area's content, which its scroll bars reach.
QStringList fueraDeAlcance(QWidget* ventana) {
    QStringList fuera;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w)) continue;
        if (w->window() != ventana || !w->isVisibleTo(ventana) || w->size().isEmpty()) continue;
        QRect lugar = w->geometry();
        for (QWidget* hijo = w; hijo != ventana;) {
            QWidget* padre = hijo->parentWidget();
            const auto* area = padre ? qobject_cast<QScrollArea*>(padre->parentWidget()) : nullptr;
            if (area && area->widget() == hijo) {
                // Reached by scrolling: the area itself is what must be in sight.
                hijo = padre->parentWidget();
                lugar = hijo->geometry();
                continue;
            }
            if (!QRect(QPoint(), padre->size()).contains(lugar)) {
                fuera << nombreDe(w) + QStringLiteral(" at ") + QString::number(lugar.x()) + QLatin1Char(',') +
                             QString::number(lugar.y()) + QLatin1Char(' ') + QString::number(lugar.width()) +
                             QLatin1Char('x') + QString::number(lugar.height()) + QStringLiteral(" outside ") +
                             nombreDe(padre) + QLatin1Char(' ') + QString::number(padre->width()) + QLatin1Char('x') +
                             QString::number(padre->height());
                break;
            }
            lugar.translate(padre->pos());
            hijo = padre;
        }
    }
    return fuera;
}

// The window as shown: inside the screen's available area, everything in
// reach; whether it scrolls is told and returned.
bool revisar(QWidget* ventana, const char* nombre) {
    QCoreApplication::processEvents();
    SCOPED_TRACE(nombre);
    const QRect area = ventana->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(ventana->frameGeometry())) << ventana->frameGeometry().width() << "x"
                                                         << ventana->frameGeometry().height();
    const QStringList fuera = fueraDeAlcance(ventana);
    EXPECT_TRUE(fuera.isEmpty()) << fuera.join(QStringLiteral("\n")).toStdString();
    const bool desplazable = AreaDesplazable(ventana) != nullptr;
    std::printf("VENTANA %s %dx%d %s\n", nombre, ventana->width(), ventana->height(),
                desplazable ? "desplazable" : "entera");
    std::fflush(stdout);
    return desplazable;
}

class VentanasEnPantalla : public ::testing::Test {
protected:
    VentanasEnPantalla() { ReiniciarEstado(); }
    void SetUp() override {
        prueba::PrepararPuestoDemo(QStringLiteral("PRUEBA_PANTALLA"));
        ASSERT_TRUE(prueba::AbrirSqlite(gConexion(), base.ruta()));
        AjustarVentanasAPantalla();
    }
    void TearDown() override {
        FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        FrmEnviar::DestruirInstancia();
        gConexion().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }

    prueba::TempPropio temp;
    BaseTemporal base{true};
    GuionDialogos dialogos;
};

// Run by the test below in a process of its own, on a screen of the size it
// was given.
TEST_F(VentanasEnPantalla, DISABLED_CadaVentanaDesdeLaConsola) {
    const QSize pantalla = QGuiApplication::primaryScreen()->availableGeometry().size();
    std::printf("PANTALLA %dx%d\n", pantalla.width(), pantalla.height());
    const bool chica = pantalla.width() < 1024;
    FrmDetalleCaja consola;
    consola.Cargar();
    consola.AplicarEstadoInicial();
    consola.show();
    // The console lays its rows out again on its own: it never scrolls, and
    // where everything fits it is as designed.
    EXPECT_FALSE(revisar(&consola, "consola"));
    if (!chica) {
        EXPECT_EQ(consola.WbExplorer->y(), twips::APixeles(1560));
        EXPECT_EQ(consola.CmdCancelar->y(), twips::APixeles(1060));
        EXPECT_EQ(consola.LblEstado->geometry(), twips::Rect(11940, 120, 2400, 345));
    } else {
        // "Salir" and the state lie above the report, which starts below them.
        EXPECT_LT(consola.CmdCancelar->geometry().bottom(), consola.WbExplorer->y());
        EXPECT_LT(consola.LblEstado->geometry().bottom(), consola.WbExplorer->y());
    }

    // "Mensaje": the send window, its "Estado" in sight without scrolling.
    bool enviada = false;
    // Read once the window shows (the report's own events run before), then closed.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &consola, [&] {
        FrmEnviar& f = FrmEnviar::Instancia();
        if (!f.isVisible()) return;
        vigia.stop();
        EXPECT_FALSE(revisar(&f, "envio"));
        auto* estado = f.findChild<QGroupBox*>(QStringLiteral("Frame4"));
        EXPECT_TRUE(estado && estado->isVisibleTo(&f));
        enviada = true;
        f.cmdExit_Click();
    });
    vigia.start(20);
    consola.CmdMail->click();
    EXPECT_TRUE(enviada);

    // "Control Tarjetas": the review, and from it the entry editor.
    bool revisada = false, editada = false;
    FrmDatosTarjetaCierre::EstablecerMostrarRevision([&](FrmDatosTarjetaCierre& v) {
        v.show();
        const bool desplazable = revisar(&v, "revision de tarjetas");
        if (!chica) EXPECT_FALSE(desplazable);
        revisada = true;
        for (int r = 0; r < v.MSFlexGrid2->rowCount(); ++r) {
            const QTableWidgetItem* tarjeta = v.MSFlexGrid2->item(r, 3);
            if (!tarjeta || tarjeta->text().contains(QStringLiteral("EFECTIVO"), Qt::CaseInsensitive)) continue;
            v.MSFlexGrid2->setCurrentCell(r, 2);
            QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
            break;
        }
        v.close();
    });
    FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& editor) {
        editor.show();
        const bool desplazable = revisar(&editor, "editor de asientos");
        if (!chica) EXPECT_FALSE(desplazable);
        editada = true;
        editor.close();
    });
    consola.CmdControlTarjeta->click();
    EXPECT_TRUE(revisada);
    EXPECT_TRUE(editada);
    consola.close();
}

// The windows on a screen of 800x600 and on one of 1024x768, each size in a
// process of its own whose offscreen screen has that size.
TEST(VentanasEnPantallaTamanos, EveryButtonAndLabelIsInReachOnSmallAndUsualScreens) {
    for (const QSize tamano : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(tamano.width());
        QTemporaryDir carpeta;
        const QString config = carpeta.filePath(QStringLiteral("pantalla.json"));
        QFile archivo(config);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        const QJsonObject pantalla{{"name", "pantalla"}, {"x", 0}, {"y", 0}, {"width", tamano.width()},
                                   {"height", tamano.height()}, {"logicalDpi", 96}, {"logicalBaseDpi", 96},
                                   {"dpr", 1}};
        archivo.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{pantalla}}}).toJson());
        archivo.close();
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_also_run_disabled_tests"),
                    QStringLiteral("--gtest_filter=VentanasEnPantalla.DISABLED_CadaVentanaDesdeLaConsola")});
        ASSERT_TRUE(hijo.waitForFinished(240000));
        const QString salida = QString::fromLocal8Bit(hijo.readAll());
        EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains(QStringLiteral("PANTALLA %1x%2").arg(tamano.width()).arg(tamano.height())))
            << salida.toStdString();
        EXPECT_EQ(salida.count(QStringLiteral("VENTANA ")), 4) << salida.toStdString();
        std::cout << salida.toStdString();
    }
}

}  // namespace
