/*
 * Builds a centred progress window whose animation frames are drawn in code at construction. A
 * timer steps a counter, and MostrarFotograma puts the matching frame in the picture label. The
 * cancel button only changes its own caption, so stopping the work is left to whoever reads that
 * caption. The constructor configures the timer without starting it.
 */
#include "Lbf_CtrlDisplay.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <numbers>

#include "EstiloLiviano.h"
#include "FuentesSustitutas.h"
#include "Twips.h"

namespace {

// Twelve frames of a turning ring of dots: the lit dot moves one place per
// frame, so the twelve played in order make one full turn.
QList<QPixmap> FotogramasAnimacion(const QSize& tamano) {
    QList<QPixmap> fotogramas;
    const int puntos = Lbf_CtrlDisplay::kFotogramas;
    const QPointF centro(tamano.width() / 2.0, tamano.height() / 2.0);
    const double radio = std::min(tamano.width(), tamano.height()) * 0.36;
    // For a 73 by 65 pixel picture the ring radius is 65 * 0.36 = 23.4 and the dot radius about
    // 4.2. Together they reach 27.6, inside the 32.5 available.
    const double radioPunto = std::max(2.0, radio * 0.18);
    for (int f = 0; f < puntos; ++f) {
        QPixmap px(tamano);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < puntos; ++i) {
            // Taking off a quarter turn puts dot 0 at the top. Since y grows downwards, higher
            // numbers run clockwise: dot 3 is at the right.
            const double angulo = 2.0 * std::numbers::pi * i / puntos - std::numbers::pi / 2.0;
            // Adding the dot count keeps the remainder from going negative: in frame 0, dot 11
            // gives (0 - 11 + 12) % 12 = 1, just behind the lit dot.
            const int distancia = (f - i + puntos) % puntos;  // 0 the lit dot, then its trail
            // Opacity falls 255, 215, 175, 135, 95, 55 and then stays at 40, so the far dots
            // remain faintly visible.
            const int alfa = std::max(40, 255 - distancia * 40);
            p.setBrush(QColor(46, 110, 180, alfa));
            p.drawEllipse(QPointF(centro.x() + radio * std::cos(angulo), centro.y() + radio * std::sin(angulo)),
                          radioPunto, radioPunto);
        }
        // The painter must let go of the pixmap before it is copied into the list.
        p.end();
        fotogramas.append(px);
    }
    return fotogramas;
}

}  // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    // Design.
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setFixedSize(twips::Tamano(7845, 2790));
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        setAutoFillBackground(true);
    }
    const int tops[3] = {120, 480, 840};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("LblCtrol"));
        l->setProperty("Index", i);
        l->setGeometry(twips::Rect(0, tops[i], 7815, 290));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(FuenteDisenio(QStringLiteral("MS Sans Serif"), 12, true));
        LblCtrol[i] = l;
    }
    imageList1_ = FotogramasAnimacion(twips::Tamano(1095, 975));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips::Rect(3480, 1320, 1095, 975));
    Image1->setPixmap(imageList1_.value(0));
    CmdDisplayCancelar = new QPushButton(QStringLiteral("&Cancelar "), this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setGeometry(twips::Rect(3120, 2400, 1695, 375));
    CmdDisplayCancelar->setAutoDefault(false);
    // The pressed state lives in the caption: the caller reads it at its next
    // update and decides what to do.
    connect(CmdDisplayCancelar, &QPushButton::clicked, this,
            [this] { CmdDisplayCancelar->setText(QStringLiteral("Abortado")); });
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(kIntervaloAnimacion);
    connect(&Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);

    // Load.
    AplicarEstiloLiviano(this, true, -1);
    if (QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
    // This leaves contador_ at 0, so the first timer tick shows frame 1 again and the second moves
    // on to frame 2.
    MostrarFotograma(1);
    setWindowOpacity(kOpacidad);
}

void Lbf_CtrlDisplay::Timer1_Timer() {
    ++contador_;
    MostrarFotograma(contador_);
    // Reset only after frame 12 has been shown, so the next tick counts to 1. A full turn takes 12
    // ticks of 100 ms, 1.2 seconds.
    if (contador_ >= kFotogramas) contador_ = 0;
}

void Lbf_CtrlDisplay::MostrarFotograma(int numero) {
    // A missing frame leaves the previous picture.
    if (numero < 1 || numero > imageList1_.size()) return;
    // Frames are numbered from 1 and the list from 0, so frame 12 is at index 11.
    Image1->setPixmap(imageList1_.at(numero - 1));
    fotograma_ = numero;
}
