#pragma once
#include <QRect>
#include <QWidget>

class QLabel;
class QProgressBar;

// The small transfer notice: a tool window that stays on top, never takes
// the focus and is partly transparent. Its place and size are kept in twips;
// MostrarNotificacion moves and animates it.
class FrmNotificacionRecepcioon : public QWidget {
    Q_OBJECT
public:
    explicit FrmNotificacionRecepcioon(QWidget* parent = nullptr);
    ~FrmNotificacionRecepcioon() override;

    QLabel* LblTitulo = nullptr;
    QLabel* LblInfo = nullptr;
    QLabel* LblProgreso = nullptr;
    QProgressBar* pb = nullptr;

    // Outer place and size, twips.
    QRect GeometriaTwips() const { return geometria_; }
    void FijarGeometriaTwips(const QRect& geometria);

    // Progress bar over 64-bit byte counts.
    void FijarBarra(qint64 valor, qint64 maximo);

    // The pending animation step (ProgramadorEsperas), 0 when none.
    int esperaAnimacion = 0;
    // Steps taken by the last grow or shrink.
    int pasosAnimacion = 0;

private:
    QRect geometria_;
};

// A progress bar over byte counts of any size: beyond the bar's int range it
// counts kilobytes.
void FijarBarraBytes(QProgressBar* barra, qint64 valor, qint64 maximo);

// The shared notice, created (and styled) on first use; a closed notice is
// deleted and the next call makes a new one.
FrmNotificacionRecepcioon* NotificacionRecepcion();
// The shared notice when one exists, without creating it.
FrmNotificacionRecepcioon* NotificacionRecepcionAbierta();
