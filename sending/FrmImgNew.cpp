/*
 * Shows one picture file in a dialog, fitted and centred in a box that fills the window. The first
 * show event runs the load, which reads the file and hands the image to the box. The box works out
 * the target rectangle at each paint from its present size, so a resize only has to change the
 * box's geometry. The path must be set before the first show, because the load does not run again.
 */
#include "FrmImgNew.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "EstiloLiviano.h"
#include "ModErrores.h"
#include "Rt_ImgThumbs.h"
#include "Twips.h"

// The fitted size is cut down to whole units before centring, so the margins come from the size
// really drawn. A fit of 300 x 150 in a box of 400 x 400 gives x = 50 and y = 125.
QRect Escalar_Imagen(const QSize& imagen, const QSize& caja) {
    if (imagen.isEmpty()) return {};
    float ancho = 0, alto = 0;
    AjustarProporcional(static_cast<float>(imagen.width()), static_cast<float>(imagen.height()),
                        static_cast<float>(caja.width()), static_cast<float>(caja.height()), ancho, alto);
    const int w = static_cast<int>(ancho), h = static_cast<int>(alto);
    return QRect((caja.width() - w) / 2, (caja.height() - h) / 2, w, h);
}

void CajaImagen::FijarImagen(const QImage& imagen) {
    imagen_ = imagen;
    update();
}

QRect CajaImagen::RectanguloAjustado() const {
    if (imagen_.isNull()) return {};
    // The fit is worked in twips, as the window was designed.
    const QSize imagenTw(twips::DesdePixeles(imagen_.width()), twips::DesdePixeles(imagen_.height()));
    const QSize cajaTw(twips::DesdePixeles(width()), twips::DesdePixeles(height()));
    const QRect r = Escalar_Imagen(imagenTw, cajaTw);
    return twips::Rect(r.x(), r.y(), r.width(), r.height());
}

void CajaImagen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (imagen_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(RectanguloAjustado(), imagen_);
}

FrmImgNew::FrmImgNew(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmImgNew"));
    setWindowTitle(QStringLiteral("Ver imagen"));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    resize(twips::Tamano(7590, 7215));
    Picture1 = new CajaImagen(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twips::Rect(0, 0, 7575, 7215));
}

void FrmImgNew::Cargar() {
    // The flag is set before the file is read, so a load that failed is not tried again at a later
    // show.
    if (cargada_) return;
    cargada_ = true;
    setWindowTitle(pImagen);
    const QString ruta = ResolverRuta(pImagen);
    // Only answer 4 goes round again, and each pass builds a new reader, so a file put right in
    // the meantime is read afresh.
    for (;;) {
        QImageReader lector(ruta);
        const QImage imagen = lector.read();
        if (!imagen.isNull()) {
            Picture1->FijarImagen(imagen);
            return;
        }
        ErrorInfo error;
        // 53 is reported when the path does not exist, 481 when the file is there but gives no
        // image.
        error.numero = QFileInfo::exists(ruta) ? 481 : 53;
        error.descripcion = (error.numero == 53 ? QStringLiteral("No se encontró el archivo ")
                                                : QStringLiteral("La imagen no es válida: ")) +
                            ruta;
        const int respuesta = ManejaError(error, -1, QStringLiteral("Load"));
        if (respuesta == 4) continue;
        // Any answer but retry leaves the window empty; only leaving styles it.
        if (respuesta != 5) AplicarEstiloLiviano(this, true, -1);
        return;
    }
}

void FrmImgNew::showEvent(QShowEvent* e) {
    Cargar();
    QDialog::showEvent(e);
}

void FrmImgNew::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The constructor resizes the dialog before the box exists. That works because Qt holds back
    // the resize event of a hidden widget until it is shown, when Picture1 is already set.
    Picture1->setGeometry(rect());
}

void FrmImgNew::changeEvent(QEvent* e) {
    // Activation repaints the picture; the window keeps its size.
    if (e->type() == QEvent::ActivationChange) Picture1->update();
    QDialog::changeEvent(e);
}
