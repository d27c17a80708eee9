// The note-counting and float windows as a cashier sees them: every caption
// and status-bar panel reads whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "BarraEstado.h"
#include "CierreAperturaCaja.h"
#include "DiaDemoPrueba.h"
#include "FrmBilletes.h"
#include "FrmFondoFijo.h"
#include "TextosCortados.h"

namespace {

class RotulosVentanas : public DiaDemoPrueba {
protected:
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        // The status bar names the database as the program started on the
        // embedded one does, not by the scratch copy's random path (one
        // letter wider or narrower from run to run).
        gConexion().BaseConexion = QStringLiteral("cierrecaja.db");
        qint32 id = 0;
        CierreAperturaCaja::VerificaApertura(QStringLiteral("1"), kFecha, id);
        ASSERT_GT(id, 0);
    }
};

// The note count shown as the console opens it, on one of its tabs.
std::unique_ptr<QDialog> conteo(int solapa) {
    auto v = std::make_unique<FrmBilletes>(QStringLiteral("1"), QDate(2026, 12, 12));
    v->Inicializa();
    v->Logica().NoEsGuiaCarga = true;
    v->show();
    v->SSTab1()->setCurrentIndex(solapa);
    return v;
}

TEST_F(RotulosVentanas, EveryCaptionOfTheCashWindowsReadsWhole) {
    struct Caso {
        const char* ventana;
        std::function<std::unique_ptr<QDialog>()> abrir;
    };
    const Caso casos[] = {
        {"conteo, solapa Cantidad", [] { return conteo(1); }},
        {"conteo, solapa Moneda", [] { return conteo(0); }},
        {"fondo fijo",
         [] {
             auto v = std::make_unique<FrmFondoFijo>();
             v->setCaja(QStringLiteral("1"));
             v->setFhOper(kFecha);
             v->show();
             return std::unique_ptr<QDialog>(std::move(v));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        std::unique_ptr<QDialog> v = c.abrir();
        QCoreApplication::processEvents();
        EXPECT_EQ(prueba::TextosCortados(*v).join(" / ").toStdString(), "");
        auto* barra = v->findChild<QStatusBar*>(QStringLiteral("sbStatusBar"));
        ASSERT_NE(barra, nullptr);
        EXPECT_TRUE(v->rect().contains(barra->geometry()));
        EXPECT_EQ(PanelBarraEstado(barra, QStringLiteral("USUARIO"))->text(), QStringLiteral("Uid: CAJERO1"));
        v->close();
    }
}

}  // namespace
