// A print preview shows its page's whole width on a screen 800 points wide
// (the test screen is that wide, as the smallest screens a shop has): a page
// that fits opens at its real size, a wider one fitted to the view's width,
// the dialog inside the screen with every toolbar button on show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>

#include "AlAbrirse.h"
#include "ReportePrueba.h"
#include "VistaPrevia.h"
#include "VistaPreviaEntera.h"

using prueba::EntornoReporte;

namespace {

// The screen the test runs on is 800 points wide, as a small shop screen.
void pantallaAngosta() {
    ASSERT_LE(QGuiApplication::primaryScreen()->availableGeometry().width(), 800);
}

}  // namespace

TEST(VistaPrevia, APageWiderThanTheViewOpensFittedToItsWidthANarrowOneAtItsRealSize) {
    pantallaAngosta();
    const struct {
        const char* nombre;
        QPageSize papel;
        QPageLayout::Orientation orientacion;
        bool tamanoReal;
    } casos[] = {
        {"80 mm ticket", QPageSize(QSizeF(80, 297), QPageSize::Millimeter), QPageLayout::Portrait, true},
        // Narrower than the view with the grey border before it.
        {"150 x 200 mm", QPageSize(QSizeF(150, 200), QPageSize::Millimeter), QPageLayout::Portrait, true},
        // Narrower than the view, but not with the border before it: at its
        // real size its right edge would lie past the view's.
        {"169 x 240 mm", QPageSize(QSizeF(169, 240), QPageSize::Millimeter), QPageLayout::Portrait, false},
        {"A4", QPageSize(QPageSize::A4), QPageLayout::Portrait, false},
        {"Carta", QPageSize(QPageSize::Letter), QPageLayout::Portrait, false},
        {"A4 landscape", QPageSize(QPageSize::A4), QPageLayout::Landscape, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setPageLayout(QPageLayout(c.papel, c.orientacion, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        QTextDocument documento(QStringLiteral("Informe de caja"));
        QPrintPreviewDialog vista(&impresora);
        QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                         [&documento](QPrinter* p) { documento.print(p); });
        PrepararVistaPrevia(vista);
        vista.show();
        EXPECT_TRUE(prueba::VistaPreviaEntera(vista));
        if (c.tamanoReal) EXPECT_DOUBLE_EQ(ZoomVistaPrevia(vista), 1.0);
        else EXPECT_LT(ZoomVistaPrevia(vista), 1.0);
        EXPECT_GT(ZoomVistaPrevia(vista), 0.3);
        // The dialog still takes most of the screen.
        const QRect area = vista.screen()->availableGeometry();
        EXPECT_GE(vista.width(), area.width() * 8 / 10);
        vista.hide();
    }
}

// The previews a cashier opens in a day, each by the report printer's own
// road to the screen (the templates the program ships): the withdrawal's and
// the movement's entry on A4 and on the ticket printer, the hand-over sheet of
// the daily closing and the X and Z tickets. Each shows its page's whole width,
// and belongs to the console that asked for it (transient for it, so a window
// manager keeps it above the maximised console).
TEST(VistaPrevia, EveryReportOfTheDayOpensWithItsPageWholeInWidth) {
    pantallaAngosta();
    EntornoReporte e;
    EstablecerSalidaReporte(nullptr);
    e.reporte.setDestinoReporte(clsReporte::kPantalla);
    const QString asiento = QStringLiteral(
        "{MV_ASIENTOS.TC} = 'EG' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000001' AND "
        "{MV_ASIENTOS.LETRA} = 'X'");
    const QString ticket = QStringLiteral("{AUX_MV_CPTE.TC} = 'CZ' AND {AUX_MV_CPTE.USUARIO}='PC1|A'");
    const struct {
        const char* reporte;
        QString seleccion;
        QStringList formulas;
        bool tamanoReal;
    } casos[] = {
        {"Asientos", asiento, {"EMPRESA = 'KIOSCO EL SOL'", "ENQUEMONEDA = '1'"}, false},
        {"Asientos_80mm", asiento, {"EMPRESA = 'KIOSCO EL SOL'", "ENQUEMONEDA = '1'"}, true},
        {"RP_DOZDetalleVendedor",
         QStringLiteral("{AUX_MV_CPTE.USUARIO} = 'PC1|A' AND {AUX_MV_CPTE.TIPO}='B' "),
         {"empresa = 'KIOSCO EL SOL'", "fechaDesde =Date(2026,12,13)", "fechaHasta =Date(2026,12,13)",
          "usuario = 'PC1|A'"},
         false},
        {"CX80MM", ticket, {"FECHA = '13/12/2026'", "CAJA = '   1 CAJA UNO'", "NOMBREEMPRESA= 'KIOSCO EL SOL'"}, true},
        {"CZ80MM", ticket, {"FECHA = '13/12/2026'", "CAJA = '   1 CAJA UNO'", "NOMBREEMPRESA= 'KIOSCO EL SOL'"}, true},
    };
    QWidget consola;
    consola.setWindowTitle(QStringLiteral("Detalle"));
    consola.showMaximized();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reporte);
        QApplication::setActiveWindow(&consola);
        bool vista = false;
        alAbrirse<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            vista = true;
            EXPECT_EQ(d.parentWidget(), &consola);
            ASSERT_NE(d.windowHandle(), nullptr);
            EXPECT_EQ(d.windowHandle()->transientParent(), consola.windowHandle());
            EXPECT_TRUE(prueba::VistaPreviaEntera(d));
            if (c.tamanoReal) EXPECT_DOUBLE_EQ(ZoomVistaPrevia(d), 1.0);
            else EXPECT_LT(ZoomVistaPrevia(d), 1.0);
            d.reject();
        });
        const QStringList f = c.formulas;
        EXPECT_TRUE(e.reporte.ImprimirReporte(QString::fromLatin1(c.reporte), {QString()}, c.seleccion, {}, f.value(0),
                                              f.value(1), f.value(2), f.value(3), f.value(4)))
            << e.reporte.UltimoError().toStdString();
        EXPECT_TRUE(vista);
    }
    EXPECT_TRUE(e.dialogos->mensajes.isEmpty());
}
