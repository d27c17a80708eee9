/*
 * Builds a fixed-size notice and runs it modally from one free function. MuestraMensajeTemporal
 * fills the public fields first, because the load that MostrarImagen triggers copies the texts,
 * and the first show event reads the seconds. The button and the expired wait both end by hiding
 * the window, which lets the modal show return. The id in espera_ is nonzero only while a wait is
 * pending, and the code that ends a wait sets it back to 0.
 */
#include "FrmMsgBox.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "Dialogos.h"
#include "EstiloLiviano.h"
#include "ProgramadorEsperas.h"
#include "TransaccionesAbiertas.h"
#include "Twips.h"

FrmMsgBox::FrmMsgBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmMsgBox"));
    setWindowTitle(QStringLiteral("Aviso al operador"));
    setFixedSize(twips::Tamano(6720, 2010));

    const QStyle::StandardPixmap iconos[5] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
                                              QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
                                              QStyle::SP_ComputerIcon};
    // All five pictures share this rectangle, so MostrarImagen must leave just one of them
    // visible.
    const QRect lugar = twips::Rect(120, 240, 1020, 900);
    for (int i = 0; i < 5; ++i) {
        auto* img = new QLabel(this);
        img->setObjectName(QStringLiteral("Image1"));
        img->setProperty("Index", i);
        img->setGeometry(lugar);
        img->setScaledContents(true);
        img->setPixmap(style()->standardIcon(iconos[i], nullptr, this).pixmap(lugar.size()));
        Image1[i] = img;
    }

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    {
        const QPoint desde = twips::Punto(1320, 1320);
        const QPoint hasta = twips::Punto(6480, 1320);
        Line1->setGeometry(desde.x(), desde.y(), hasta.x() - desde.x(), 1);
    }

    LblMensaje = new QLabel(QStringLiteral("Atencion!"), this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    LblMensaje->setGeometry(twips::Rect(1440, 120, 4935, 1095));
    LblMensaje->setAlignment(Qt::AlignCenter);
    LblMensaje->setWordWrap(true);

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(twips::Rect(2040, 1440, 3375, 495));
    CmdAceptar->setDefault(true);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmMsgBox::CmdAceptar_Click);
}

// The scheduled callback captures this window, so a wait still pending has to be cancelled before
// the object goes.
FrmMsgBox::~FrmMsgBox() { TerminarEspera(); }

void FrmMsgBox::Cargar() {
    // Later calls return here, so text assigned after the load reaches the screen only through
    // ActualizarLeyenda.
    if (cargada_) return;
    cargada_ = true;
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        // Adding the screen's own origin keeps the window on the primary screen wherever that sits
        // on the desktop. A 448-pixel-wide window on a 1920-pixel screen starting at 0 goes to
        // (1920 - 448) / 2 = 736.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    setWindowTitle(Titulo);
    LblMensaje->setText(mensaje);
    AplicarEstiloLiviano(this, true, -1);
}

void FrmMsgBox::ActualizarLeyenda() {
    setWindowTitle(Titulo);
    LblMensaje->setText(mensaje);
    // Paints at once instead of waiting for the event loop, so the new text shows even if the
    // caller stays busy.
    LblMensaje->repaint();
}

// The result is a position in the constructor's icon list, so both orders must change together.
// Codes are compared whole: 48 gives 3, the warning, while 48 + 4 = 52 matches no case and gives
// 4.
int FrmMsgBox::ImagenSegunEstilo(int estilo) {
    switch (estilo) {
        case 16: return 0;
        case 64: return 1;
        case 32: return 2;
        case 48: return 3;
        default: return 4;
    }
}

void FrmMsgBox::MostrarImagen(int estilo) {
    Cargar();
    for (QLabel* img : Image1) img->setVisible(false);
    Image1[ImagenSegunEstilo(estilo)]->setVisible(true);
}

int FrmMsgBox::ImagenVisible() const {
    for (int i = 0; i < 5; ++i) {
        // isHidden looks at the label's own state, so the answer holds even before the window is
        // shown, when isVisible would be false for every label.
        if (!Image1[i]->isHidden()) return i;
    }
    return -1;
}

void FrmMsgBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The wait starts when the notice first comes up; the modal loop keeps
    // events running meanwhile.
    if (!esperaIniciada_) {
        // Stays set for the life of the window, so hiding and showing it again does not start a
        // second wait.
        esperaIniciada_ = true;
        IniciarEspera();
    }
}

void FrmMsgBox::hideEvent(QHideEvent* e) {
    // Covers every way of hiding the window. After an expiry or the button the id is already 0 and
    // this does nothing.
    TerminarEspera();
    QDialog::hideEvent(e);
}

void FrmMsgBox::IniciarEspera() {
    if (Espera <= 0) return;
    // Widened before multiplying, since the milliseconds of more than 2,147,483 seconds would
    // overflow an int. 5 seconds become 5000.
    espera_ = ProgramadorEsperas().Programar(static_cast<qint64>(Espera) * 1000, [this] {
        // Cleared before hide, because hide runs hideEvent and TerminarEspera would otherwise
        // cancel the wait that is just firing.
        espera_ = 0;
        hide();  // ends the modal show
    });
}

void FrmMsgBox::TerminarEspera() {
    if (espera_ == 0) return;
    ProgramadorEsperas().Cancelar(espera_);
    espera_ = 0;
}

void FrmMsgBox::CmdAceptar_Click() {
    TerminarEspera();
    setWindowTitle(QStringLiteral("ATENCION"));
    LblMensaje->clear();
    accept();
}

void MuestraMensajeTemporal(const QString& mensaje, int Boton, const QString& Titulo, int Espera) {
    // A notice waits for a person too: no transaction stays open meanwhile.
    DeshacerTransaccionesAbiertas();
    // On the heap and guarded: the window that asked may go away while the
    // notice is up, taking its children with it. Made for that window, as a
    // question is, so it stays above it under any window manager.
    // Shown as every prompt is: the key that closes it closes only it.
    QPointer<FrmMsgBox> ventana = new FrmMsgBox(VentanaQuePregunta());
    ventana->mensaje = mensaje;
    ventana->Titulo = Titulo;
    ventana->Espera = Espera;
    ventana->MostrarImagen(Boton);
    MostrarPregunta(ventana);
    SoltarPregunta(ventana);
}
