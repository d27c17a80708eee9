#include "VentanaEnPantalla.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

MedidaVentana MedidaEnPantalla(const QRect& geometria, const QSize& minimo, const QSize& maximo, const QMargins& marco,
                               const QRect& disponible) {
    const QSize sitio(qMax(1, disponible.width() - marco.left() - marco.right()),
                      qMax(1, disponible.height() - marco.top() - marco.bottom()));
    MedidaVentana m;
    m.minimo = minimo.boundedTo(sitio);
    // Only a maximum the window set itself (a fixed size) is cut: an open one
    // stays open for a larger screen the window may be moved to.
    m.maximo = maximo;
    if (maximo.width() < QWIDGETSIZE_MAX) m.maximo.setWidth(qMax(m.minimo.width(), qMin(maximo.width(), sitio.width())));
    if (maximo.height() < QWIDGETSIZE_MAX)
        m.maximo.setHeight(qMax(m.minimo.height(), qMin(maximo.height(), sitio.height())));
    const QSize tamano = geometria.size().boundedTo(sitio).expandedTo(m.minimo).boundedTo(m.maximo);
    QRect conMarco(geometria.topLeft() - QPoint(marco.left(), marco.top()), tamano.grownBy(marco));
    if (conMarco.right() > disponible.right()) conMarco.moveRight(disponible.right());
    if (conMarco.bottom() > disponible.bottom()) conMarco.moveBottom(disponible.bottom());
    if (conMarco.left() < disponible.left()) conMarco.moveLeft(disponible.left());
    if (conMarco.top() < disponible.top()) conMarco.moveTop(disponible.top());
    m.geometria = QRect(conMarco.topLeft() + QPoint(marco.left(), marco.top()), tamano);
    return m;
}

QMargins MarcoDeVentana(const QWidget* ventana) {
    const auto marcoDe = [](const QWidget* w) {
        const QWindow* nativa = w ? w->windowHandle() : nullptr;
        return nativa && nativa->isVisible() ? nativa->frameMargins() : QMargins();
    };
    if (const QMargins propio = marcoDe(ventana); !propio.isNull()) return propio;
    QMargins mayor;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == ventana || !w->isVisible() || (w->windowFlags() & Qt::FramelessWindowHint)) continue;
        const QMargins m = marcoDe(w);
        mayor = QMargins(qMax(mayor.left(), m.left()), qMax(mayor.top(), m.top()), qMax(mayor.right(), m.right()),
                         qMax(mayor.bottom(), m.bottom()));
    }
    if (!mayor.isNull()) return mayor;
    return QMargins(8, 32, 8, 8);
}

namespace {

bool esVentanaConMarco(const QWidget* w) {
    if (!w->isWindow()) return false;
    // Menus, drop-down lists and tips place themselves on the screen.
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SplashScreen:
        return false;
    default:
        return true;
    }
}

class AjusteAlMostrar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Qt sends the show event before the window system maps the window:
        // the size the window manager first sees already fits.
        if (evento->type() == QEvent::Show && !evento->spontaneous() && objeto->isWidgetType())
            if (auto* w = static_cast<QWidget*>(objeto); esVentanaConMarco(w)) AjustarAPantalla(w);
        return false;
    }
};

}  // namespace

void AjustarAPantalla(QWidget* ventana) {
    if (!ventana || !ventana->isWindow()) return;
    const QScreen* pantalla = ventana->screen();
    if (!pantalla) return;
    const QMargins marco = (ventana->windowFlags() & Qt::FramelessWindowHint) ? QMargins() : MarcoDeVentana(ventana);
    const QRect geometria = ventana->geometry();
    const MedidaVentana m = MedidaEnPantalla(geometria, ventana->minimumSize(), ventana->maximumSize(), marco,
                                             pantalla->availableGeometry());
    // Set only where it changes: a minimum set by hand no longer follows the layout.
    if (m.minimo != ventana->minimumSize()) ventana->setMinimumSize(m.minimo);
    if (m.maximo != ventana->maximumSize()) ventana->setMaximumSize(m.maximo);
    // A window nobody placed is placed by the window manager, inside the screen once it fits.
    if (ventana->testAttribute(Qt::WA_Moved) && m.geometria != geometria) ventana->setGeometry(m.geometria);
    else if (m.geometria.size() != geometria.size()) ventana->resize(m.geometria.size());
}

void AjustarVentanasAPantalla() {
    static QPointer<AjusteAlMostrar> ajuste;
    if (ajuste || !qApp) return;
    ajuste = new AjusteAlMostrar(qApp);
    qApp->installEventFilter(ajuste);
}
