/*
 * Builds a small progress window and keeps one shared instance behind a guarded pointer.
 * NotificacionRecepcion creates the window on demand, while NotificacionRecepcionAbierta returns
 * null when there is none. The geometry is stored in twips and converted to pixels only when
 * applied, so pixel rounding never gets into the stored value.
 */
#include "FrmNotificacionRecepcioon.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "EstiloLiviano.h"
#include "ProgramadorEsperas.h"
#include "Twips.h"

namespace {
// Becomes null by itself when the window is destroyed, which is how the next request knows to
// build another.
QPointer<FrmNotificacionRecepcioon> g_notificacion;

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(lugar);
    return l;
}
}  // namespace

FrmNotificacionRecepcioon::FrmNotificacionRecepcioon(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmNotificacionRecepcioon"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Recepcionando..."));
    LblTitulo = etiqueta(this, "LblTitulo", QStringLiteral("Recepcionando información de Puntos de Venta"),
                         twips::Rect(0, 0, 6255, 255));
    LblInfo = etiqueta(this, "LblInfo", QStringLiteral("..."), twips::Rect(0, 360, 6255, 495));
    LblInfo->setWordWrap(true);
    LblProgreso = etiqueta(this, "LblProgreso", QStringLiteral("."), twips::Rect(0, 960, 6255, 255));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(twips::Rect(0, 1200, 6255, 615));
    pb->setTextVisible(false);
    pb->setRange(0, 100);
    pb->setValue(0);
    FijarGeometriaTwips(QRect(0, 0, 6285, 1830));
    AplicarEstiloLiviano(this, true, -1);
}

FrmNotificacionRecepcioon::~FrmNotificacionRecepcioon() {
    // A step still pending is cancelled, so none stays scheduled for a window that is gone.
    if (esperaAnimacion) ProgramadorEsperas().Cancelar(esperaAnimacion);
}

void FrmNotificacionRecepcioon::FijarGeometriaTwips(const QRect& g) {
    geometria_ = g;
    // Width and height never fall below one pixel, even when the twips given are 0; geometria_
    // still keeps the exact figures.
    setGeometry(twips::APixeles(g.x()), twips::APixeles(g.y()), qMax(1, twips::APixeles(g.width())),
                qMax(1, twips::APixeles(g.height())));
}

void FijarBarraBytes(QProgressBar* barra, qint64 valor, qint64 maximo) {
    // The limit is 2,147,483,647. A maximum of 3,000,000,000 is divided by 1024 and gives a range
    // of 2,929,687; a value of 1,500,000,000 becomes 1,464,843, about half the bar.
    const qint64 escala = maximo > std::numeric_limits<int>::max() ? 1024 : 1;
    barra->setRange(0, static_cast<int>(qMax<qint64>(0, maximo / escala)));
    // QProgressBar ignores a value outside its range, so one beyond the maximum is clamped and
    // shows a full bar.
    barra->setValue(static_cast<int>(qBound<qint64>(0, valor / escala, maximo / escala)));
}

void FrmNotificacionRecepcioon::FijarBarra(qint64 valor, qint64 maximo) { FijarBarraBytes(pb, valor, maximo); }

FrmNotificacionRecepcioon* NotificacionRecepcion() {
    if (!g_notificacion) g_notificacion = new FrmNotificacionRecepcioon;
    return g_notificacion;
}

FrmNotificacionRecepcioon* NotificacionRecepcionAbierta() { return g_notificacion; }
