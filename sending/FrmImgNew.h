#pragma once
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QSize>

// Where a picture of `imagen` twips goes inside a box of `caja` twips:
// fitted without enlarging, centred.
QRect Escalar_Imagen(const QSize& imagen, const QSize& caja);

// The picture box of the viewer: paints its image fitted and centred.
class CajaImagen : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void FijarImagen(const QImage& imagen);
    const QImage& Imagen() const { return imagen_; }
    // Where the image goes at the box's present size, pixels of the box;
    // empty when there is no image.
    QRect RectanguloAjustado() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage imagen_;
};

// "Ver imagen": one picture file shown fitted into the window, fitted again
// whenever the window changes size.
class FrmImgNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmImgNew(QWidget* parent = nullptr);

    // Set by the opener before showing; resolved against the program folder.
    QString pImagen;

    // The load: caption, picture and fit. Runs once, on the first show.
    void Cargar();

    CajaImagen* Picture1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool cargada_ = false;
};
