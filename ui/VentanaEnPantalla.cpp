#include "VentanaEnPantalla.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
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

const char* const kNombreArea = "AreaDesplazable";

QHash<const QWidget*, AcomodarAlSitio>& acomodos() {
    static QHash<const QWidget*, AcomodarAlSitio> a;
    return a;
}

// Moves everything the window holds into a scroll area that fills it: the
// window's layout with the controls it lays out, or, for controls placed by
// hand, every one of them at its place in a content of the size they were
// placed in.
void ponerEnDesplazable(QWidget* ventana, const QSize& necesario) {
    auto* contenido = new QWidget;
    contenido->setObjectName(QStringLiteral("ContenidoDesplazable"));
    const QList<QWidget*> hijos = ventana->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (QLayout* disposicion = ventana->layout()) {
        // Its controls follow it; what it does not lay out moves below.
        contenido->setLayout(disposicion);
    } else {
        contenido->setMinimumSize(necesario);
    }
    for (QWidget* hijo : hijos) {
        if (hijo->parentWidget() != ventana || hijo->isWindow()) continue;
        const bool oculto = hijo->isHidden();
        const QRect lugar = hijo->geometry();
        hijo->setParent(contenido);
        hijo->setGeometry(lugar);
        if (!oculto) hijo->show();
    }
    auto* area = new QScrollArea(ventana);
    area->setObjectName(QLatin1String(kNombreArea));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(contenido);
    auto* raiz = new QVBoxLayout(ventana);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(area);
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
    MedidaVentana m = MedidaEnPantalla(geometria, ventana->minimumSize(), ventana->maximumSize(), marco,
                                       pantalla->availableGeometry());
    const auto cortada = [&] {
        return m.minimo.width() < ventana->minimumWidth() || m.minimo.height() < ventana->minimumHeight();
    };
    if (cortada() && acomodos().contains(ventana)) {
        acomodos().value(ventana)(m.geometria.size());
        if (QLayout* disposicion = ventana->layout()) disposicion->activate();
        m = MedidaEnPantalla(geometria, ventana->minimumSize(), ventana->maximumSize(), marco,
                             pantalla->availableGeometry());
    }
    const QSize necesario = ventana->minimumSize();
    if (cortada() && !AreaDesplazable(ventana)) ponerEnDesplazable(ventana, necesario);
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

QScrollArea* AreaDesplazable(const QWidget* ventana) {
    return ventana ? ventana->findChild<QScrollArea*>(QLatin1String(kNombreArea), Qt::FindDirectChildrenOnly) : nullptr;
}

int UbicarFilaEnAncho(const QList<QList<QWidget*>>& piezas, const QHash<QWidget*, QRect>& diseno, int derecha,
                      int bajada) {
    struct Pieza {
        const QList<QWidget*>* controles;
        QRect lugar;
        bool vista = false;
    };
    QList<Pieza> lista;
    QRect fila;
    int derechaDiseno = -QWIDGETSIZE_MAX;
    for (const QList<QWidget*>& controles : piezas) {
        Pieza p{&controles, {}, false};
        for (QWidget* w : controles) {
            p.lugar |= diseno.value(w);
            p.vista = p.vista || !w->isHidden();
        }
        if (p.vista) derechaDiseno = qMax(derechaDiseno, p.lugar.right());
        fila |= p.lugar;
        lista << p;
    }
    const bool cabe = derechaDiseno <= derecha;
    const int separacion = 4;
    const int paso = fila.height() + separacion;
    int x = fila.left(), linea = 0;
    bool vacia = true;
    for (const Pieza& p : std::as_const(lista)) {
        int dx = 0, dy = bajada;
        // What is hidden keeps its designed place, out of the way of the rest.
        if (!cabe && p.vista) {
            if (!vacia && x + p.lugar.width() - 1 > derecha) {
                ++linea;
                x = fila.left();
            }
            dx = x - p.lugar.left();
            dy += linea * paso;
            x += p.lugar.width() + separacion;
            vacia = false;
        }
        for (QWidget* w : *p.controles) w->setGeometry(diseno.value(w).translated(dx, dy));
    }
    return linea * paso;
}

void EstablecerAcomodo(QWidget* ventana, AcomodarAlSitio acomodar) {
    if (!ventana) return;
    if (!acomodos().contains(ventana))
        QObject::connect(ventana, &QObject::destroyed, [ventana] { acomodos().remove(ventana); });
    acomodos().insert(ventana, std::move(acomodar));
}
