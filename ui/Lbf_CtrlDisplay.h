#pragma once
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

// The "Procesando Datos" window: a borderless, semi-transparent box with a
// title, three centred lines, a looping animation and an optional cancel
// button. Driven through Dll_Display; it only repaints, animates and sees the
// cancel click while its caller lets events run.
class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    // Builds the window and loads it (styling, centring, first frame,
    // opacity). Hidden until shown.
    explicit Lbf_CtrlDisplay(QWidget* parent = nullptr);

    static constexpr int kFotogramas = 12;
    static constexpr int kIntervaloAnimacion = 100;  // ms
    static constexpr double kOpacidad = 200.0 / 255.0;

    QLabel* LblCtrol[3] = {};
    QLabel* Image1 = nullptr;
    QPushButton* CmdDisplayCancelar = nullptr;
    QTimer Timer1;

    // The frame the animation picture shows (1 to 12).
    int FotogramaMostrado() const { return fotograma_; }
    const QList<QPixmap>& ImageList1() const { return imageList1_; }

public slots:
    // One animation step: frames 1..12, then 1 again.
    void Timer1_Timer();

private:
    void MostrarFotograma(int numero);

    QList<QPixmap> imageList1_;
    qint16 contador_ = 0;
    int fotograma_ = 0;
};
