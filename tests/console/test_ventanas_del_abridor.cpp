// Every window a console command opens belongs to the window that opens it:
// its native window is transient for the opener's (what a window manager
// reads to keep it above a maximised console) and it is the modal window
// while it is up. Each is opened the way the cashier opens it, by the
// console's button, on the demo shop's day. And Esc on an open drop-down
// only closes the list.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "BaseTemporal.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FinPrograma.h"
#include "FrmBilletes.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmDetalleCaja.h"
#include "FrmEnviar.h"
#include "FrmFondoFijo.h"
#include "FrmModificaAsientos.h"
#include "FrmSalidaCaja.h"
#include "InformePrueba.h"
#include "PuestoDemo.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

// What was seen of a window as it opened.
struct Vista {
    QString clase;
    const QWindow* transitoriaDe = nullptr;
    bool modal = false;
};

// Looks at the modal window every turn of the event loop: the first one of
// `clase` is seen (what it is transient for, whether it is the modal window)
// and handed to `alVerla`, which closes it (or opens another from it).
class Vigia {
public:
    Vigia(const char* clase, std::function<void(QWidget&)> alVerla)
        : m_clase(clase), m_alVerla(std::move(alVerla)) {
        m_reloj.setInterval(0);
        QObject::connect(&m_reloj, &QTimer::timeout, &m_reloj, [this] { mirar(); });
        m_reloj.start();
    }
    std::optional<Vista> vista;

private:
    void mirar() {
        QWidget* w = QApplication::activeModalWidget();
        if (vista || !w || !w->isVisible() || !w->inherits(m_clase)) return;
        vista = Vista{QString::fromLatin1(w->metaObject()->className()),
                      w->windowHandle() ? w->windowHandle()->transientParent() : nullptr,
                      QApplication::activeModalWidget() == w};
        m_reloj.stop();
        m_alVerla(*w);
    }
    const char* m_clase;
    std::function<void(QWidget&)> m_alVerla;
    QTimer m_reloj;
};

// As its close box does; a window that keeps itself open then is cancelled.
void cerrar(QWidget& w) {
    w.close();
    if (auto* d = qobject_cast<QDialog*>(&w); d && d->isVisible()) d->reject();
}

class VentanasDelAbridor : public ::testing::Test {
protected:
    VentanasDelAbridor() { ReiniciarEstado(); }
    void SetUp() override {
        prueba::PrepararPuestoDemo(QStringLiteral("PRUEBA_ABRIDOR"));
        ASSERT_TRUE(prueba::AbrirSqlite(gConexion(), base.ruta()));
        m_finAntes = FinProgramaActual();
        EstablecerFinPrograma([this](int) { ++fines; });
    }
    void TearDown() override {
        EstablecerFinPrograma(m_finAntes);
        FrmEnviar::DestruirInstancia();
        gConexion().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }
    // The console as cashiers keep it: maximised, at work.
    static void mostrar(FrmDetalleCaja& consola) {
        consola.Cargar();
        consola.AplicarEstadoInicial();
        consola.showMaximized();
        QApplication::setActiveWindow(&consola);
        QCoreApplication::processEvents();
    }

    prueba::TempPropio temp;
    BaseTemporal base{true};
    GuionDialogos dialogos;
    int fines = 0;

private:
    ManejadorFin m_finAntes;
};

// Each command's window, opened by its button on the maximised console, is
// the modal window and transient for the console, not for Qt's hidden
// leader window nor for none.
TEST_F(VentanasDelAbridor, EachCommandsWindowBelongsToTheConsole) {
    struct Caso {
        const char* boton;
        const char* clase;
    };
    const Caso casos[] = {
        {"CmdGastos", "FrmSalidaCaja"},            // "Ajuste de Caja": the movement window
        {"CmdFF", "FrmFondoFijo"},                 // the float
        {"CmdBilletes", "FrmBilletes"},            // the note count
        {"CmdControlTarjeta", "FrmDatosTarjetaCierre"},  // the card review
        {"CmdMail", "FrmEnviar"},                  // the send window
    };
    FrmDetalleCaja consola;
    mostrar(consola);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        auto* boton = consola.findChild<QPushButton*>(QString::fromLatin1(c.boton));
        ASSERT_NE(boton, nullptr);
        ASSERT_TRUE(boton->isVisible() && boton->isEnabled());
        QApplication::setActiveWindow(&consola);
        Vigia vigia(c.clase, cerrar);
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_TRUE(vigia.vista.has_value()) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_EQ(vigia.vista->clase, QString::fromLatin1(c.clase));
        EXPECT_TRUE(vigia.vista->modal);
        EXPECT_EQ(vigia.vista->transitoriaDe, consola.windowHandle());
        EXPECT_TRUE(consola.isVisible());
    }
    EXPECT_EQ(fines, 0);
}

// The entry editor the card review opens belongs to the review, and the
// review to the console.
TEST_F(VentanasDelAbridor, TheEntryEditorBelongsToTheCardReviewThatOpensIt) {
    FrmDetalleCaja consola;
    mostrar(consola);
    std::optional<Vista> editor;
    QWindow* revision = nullptr;
    Vigia vigia("FrmDatosTarjetaCierre", [&](QWidget& w) {
        auto& r = static_cast<FrmDatosTarjetaCierre&>(w);
        revision = r.windowHandle();
        Vigia delEditor("FrmModificaAsientos", cerrar);
        for (int f = 0; f < r.MSFlexGrid2->rowCount(); ++f) {
            const QTableWidgetItem* tarjeta = r.MSFlexGrid2->item(f, 3);
            if (!tarjeta || tarjeta->text().contains(QStringLiteral("EFECTIVO"), Qt::CaseInsensitive)) continue;
            r.MSFlexGrid2->setCurrentCell(f, 2);
            QTest::mouseClick(r.CmdModificar, Qt::LeftButton);
            break;
        }
        editor = delEditor.vista;
        r.reject();
    });
    QTest::mouseClick(consola.CmdControlTarjeta, Qt::LeftButton);
    ASSERT_TRUE(vigia.vista.has_value());
    EXPECT_EQ(vigia.vista->transitoriaDe, consola.windowHandle());
    ASSERT_TRUE(editor.has_value()) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_TRUE(editor->modal);
    ASSERT_NE(revision, nullptr);
    EXPECT_EQ(editor->transitoriaDe, revision);
}

// Esc on the box list while it is dropped down closes the list only: the
// console, its box and its options stay; a second Esc, on the console
// itself, is "Salir" as it always was.
TEST_F(VentanasDelAbridor, EscOnTheDroppedDownBoxListClosesTheListOnly) {
    FrmDetalleCaja consola;
    mostrar(consola);
    QComboBox* cajas = consola.CmbUsuarios;
    ASSERT_GE(cajas->count(), 1);
    const QString elegida = cajas->currentText();
    const bool rango = consola.CierreCajaRango;
    struct Apertura {
        const char* como;
        std::function<void()> abrir;
    };
    const Apertura aperturas[] = {
        {"mouse", [&] { QTest::mouseClick(cajas, Qt::LeftButton); }},
        {"teclado", [&] {
             cajas->setFocus();
             QTest::keyClick(cajas, Qt::Key_F4);
         }},
        {"showPopup", [&] { cajas->showPopup(); }},
    };
    for (const Apertura& a : aperturas) {
        SCOPED_TRACE(a.como);
        QApplication::setActiveWindow(&consola);
        a.abrir();
        QCoreApplication::processEvents();
        QWidget* lista = QApplication::activePopupWidget();
        ASSERT_NE(lista, nullptr);
        ASSERT_TRUE(cajas->view()->isVisible());
        // Esc as the window system hands it over: to the window that has
        // the keyboard.
        ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(cajas->view()->isVisible());
        EXPECT_EQ(fines, 0);
        EXPECT_TRUE(consola.isVisible());
        EXPECT_EQ(cajas->currentText(), elegida);
        EXPECT_EQ(consola.CierreCajaRango, rango);
    }
    // On the console itself Esc is "Salir".
    QApplication::setActiveWindow(&consola);
    cajas->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), consola.windowHandle());
    QTest::keyClick(consola.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(fines, 1);
}

}  // namespace
