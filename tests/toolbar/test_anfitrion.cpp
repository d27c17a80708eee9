#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <map>

#include "BarraPrueba.h"
#include "EstiloLiviano.h"
#include "PersistenciaBarra.h"
#include "PinturaUtilVur.h"
#include "TeclasBarra.h"
#include "UtilVur.h"

namespace {

// A window that hosts the toolbar as the send window and the entry editor
// will: built from its saved state, styled at load, its commands dispatched
// by tag and its shortcut keys handed to the toolbar.
class VentanaAnfitriona : public QWidget {
public:
    VentanaAnfitriona() {
        barra = new UtilVur(BolsaBarraEnvio(), this);
        barra->setObjectName(QStringLiteral("UtilVur1"));
        auto* capa = new QHBoxLayout(this);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(barra);
        capa->addStretch();
        resize(400, 700);
        barra->setFixedWidth(80);
        comandos[QStringLiteral("GRABAR")] = [this] { hechos << QStringLiteral("grabado"); };
        comandos[QStringLiteral("CERRAR")] = [this] { hechos << QStringLiteral("cerrado"); };
        QObject::connect(barra, &UtilVur::click, [this](const QString& tag) {
            const auto it = comandos.find(tag.trimmed().toUpper());
            if (it != comandos.end()) it->second();
        });
        AplicarEstiloLiviano(this, true, -1);
    }
    void keyPressEvent(QKeyEvent* e) override { barra->KeyAnalisis(CodigoTeclaBarra(e)); }

    UtilVur* barra;
    std::map<QString, std::function<void()>> comandos;
    QStringList hechos;
};

TEST(VentanaAnfitriona, TemaDelEstiloLivianoYComandosPorEtiqueta) {
    EntornoBarra entorno;
    entorno.ini(QStringLiteral("[JUAN_PRUEBAStyles]\nStyles=2\n"));
    EstablecerOrigenContextoEstilo({[] { return QStringLiteral("juan"); }, [] { return QStringLiteral("Prueba"); }});
    {
        VentanaAnfitriona v;
        v.show();
        UtilVur& b = *v.barra;
        EXPECT_EQ(b.Theme(), 3);
        EXPECT_EQ(b.Modelo().NormalBackColor(), RGBVb(160, 155, 135));
        EXPECT_EQ(b.Modelo().ItemHeight(), 600.0f);
        QCoreApplication::processEvents();
        const QImage img = b.grab().toImage();
        const QRectF caja = PixelesDe(b.DisposicionActual().items[6].caja);
        EXPECT_EQ(img.pixelColor((caja.topLeft() + QPointF(3, caja.height() / 2)).toPoint()), QColor(160, 155, 135));

        const QPointF p = caja.center();
        QMouseEvent pr(QEvent::MouseButtonPress, p, b.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&b, &pr);
        QMouseEvent su(QEvent::MouseButtonRelease, p, b.mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&b, &su);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        v.barra->SetItemVisible(QStringLiteral("CANCELAR"), false);
        QApplication::sendEvent(&v, &esc);
        EXPECT_EQ(v.hechos, QStringList({"grabado", "cerrado"}));
    }
    EstablecerOrigenContextoEstilo({});
    EstablecerEstiloLivianoActual(0);
}

}  // namespace
