// A print preview opens at the page's real size, in a window of most of the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>

#include "VistaPrevia.h"

TEST(VistaPrevia, OpensAtTheRealSizeOfThePage) {
    QPrinter impresora(QPrinter::HighResolution);
    QTextDocument documento(QStringLiteral("Informe de caja"));
    QPrintPreviewDialog vista(&impresora);
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                     [&documento](QPrinter* p) { documento.print(p); });
    PrepararVistaPrevia(vista);
    vista.show();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(ZoomVistaPrevia(vista), 1.0);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(vista.width(), area.width() * 8 / 10);
    vista.hide();
}
