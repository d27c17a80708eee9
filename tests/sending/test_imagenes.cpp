/*
 * These tests check how pictures are fitted to a box, how stored paths become full ones, how a
 * thumbnail and its stored copy are made, and how the viewer shows or fails to show a picture. The
 * pure functions run in plain tests. The rest use a fixture that makes its sources in a temporary
 * folder, reads the results back from the data folder and answers dialogs from a script. Messages
 * pile up in that script during a test, so each expected count includes the earlier ones.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "Dialogos.h"
#include "FrmImgNew.h"
#include "Rt_ImgThumbs.h"
#include "Rutas.h"
#include "ServidorFTP.h"

namespace {

// A source size and the size expected after fitting it into 1100 x 950.
struct CasoAjuste {
    float ancho, alto;
    float esperadoAncho, esperadoAlto;
};

// Writes a single-colour JPEG of exactly the given size and returns its path, so the call can
// initialise the source directly. The folder must already exist, because QImage::save does not
// create it.
QString Jpeg(const QString& ruta, int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    img.save(ruta, "JPG");
    return ruta;
}

class ImagenesTest : public ::testing::Test {
protected:
    // The copies and thumbnails go under the data folder, not into `origen`, so the temporary
    // folder's own cleanup does not reach them.
    void TearDown() override { QDir(CarpetaDatos() + QStringLiteral("/IMAGENES")).removeRecursively(); }
    QTemporaryDir origen;
    GuionDialogos dialogos;
};

}  // namespace

TEST(Imagenes, AjusteProporcionalSinAgrandar) {
    // The smaller of the two ratios decides. For 2000 x 1500 they are 1100/2000 = 0.55 and
    // 950/1500 = 0.63, so 0.55 gives 1100 x 825; for 1500 x 2000 the height decides, with 0.475
    // giving 712.5 x 950. A size already inside the box, or equal to it, stays as it is.
    const CasoAjuste casos[] = {
        {2000, 1500, 1100, 825}, {1500, 2000, 712.5f, 950}, {800, 600, 800, 600},
        {4000, 1000, 1100, 275}, {950, 3000, 300.8333f, 950}, {1100, 950, 1100, 950},
    };
    for (const CasoAjuste& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ancho << " x " << c.alto);
        float w = 0, h = 0;
        AjustarProporcional(c.ancho, c.alto, 1100, 950, w, h);
        EXPECT_NEAR(w, c.esperadoAncho, 0.01);
        EXPECT_NEAR(h, c.esperadoAlto, 0.01);
    }
}

TEST(Imagenes, RutasResueltasContraLaCarpetaDelPrograma) {
    const QString base = CarpetaDatos();
    EXPECT_EQ(ResolverRuta(QStringLiteral("a.jpg")), base + QStringLiteral("/a.jpg"));
    EXPECT_EQ(ResolverRuta(QStringLiteral("/x/a.jpg")), QStringLiteral("/x/a.jpg"));
    EXPECT_EQ(ResolverRuta(QStringLiteral("C:\\x\\a.jpg")), QStringLiteral("C:\\x\\a.jpg"));
    // A bare name without an extension is taken as a folder and gets a closing slash, while the
    // two-letter name below resolves to nothing.
    EXPECT_EQ(ResolverRuta(QStringLiteral("IMAGENES")), base + QStringLiteral("/IMAGENES/"));
    EXPECT_EQ(ResolverRuta(QStringLiteral("ab")), QString());
}

TEST_F(ImagenesTest, MiniaturaBmpReducidaYCopiaEnImagenes) {
    const QString fuente = Jpeg(origen.filePath(QStringLiteral("foto.jpg")), 1500, 2000);
    QString guardada;
    ASSERT_TRUE(GenerarMiniatura(QStringLiteral("IMAGENES/"), fuente, QStringLiteral("20240310183005"), 0, guardada,
                                 1100, 950));
    EXPECT_EQ(guardada, QStringLiteral("IMAGENES/20240310183005.jpg"));
    EXPECT_TRUE(QFileInfo::exists(CarpetaDatos() + QStringLiteral("/IMAGENES/20240310183005.jpg")));
    QImageReader bmp(CarpetaDatos() + QStringLiteral("/IMAGENES/thumbs5/20240310183005.bmp"));
    EXPECT_EQ(bmp.format(), QByteArray("bmp"));
    // The fitted width is 712.5, and the bitmap keeps the whole part, 712.
    EXPECT_EQ(bmp.size(), QSize(712, 950));
    EXPECT_EQ(TamanoUltimaFuente(), QSize(1500, 2000));
    EXPECT_EQ(TamanoUltimaMiniatura(), QSize(712, 950));

    // The index goes into the stored name, not the thumbnail's.
    ASSERT_TRUE(GenerarMiniatura(QStringLiteral("IMAGENES/"), fuente, QStringLiteral("123"), 2, guardada, 1100, 950));
    // Index 2 adds "_ 2", space included, whereas index 0 above added nothing to the name.
    EXPECT_EQ(guardada, QStringLiteral("IMAGENES/123_ 2.jpg"));
    EXPECT_TRUE(QFileInfo::exists(CarpetaDatos() + QStringLiteral("/IMAGENES/thumbs5/123.bmp")));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(ImagenesTest, FuenteYaEnSuSitioSoloHaceLaMiniatura) {
    QDir().mkpath(CarpetaDatos() + QStringLiteral("/IMAGENES"));
    // The source is already the file the copy would produce, IMAGENES/77.jpg, so the call must
    // cope with source and destination being the same. At 400 x 300 it also fits the box, so the
    // thumbnail keeps its size.
    const QString fuente = Jpeg(CarpetaDatos() + QStringLiteral("/IMAGENES/77.jpg"), 400, 300);
    QString guardada;
    ASSERT_TRUE(GenerarMiniatura(QStringLiteral("IMAGENES/"), fuente, QStringLiteral("77"), 0, guardada, 1100, 950));
    EXPECT_EQ(QImageReader(CarpetaDatos() + QStringLiteral("/IMAGENES/thumbs5/77.bmp")).size(), QSize(400, 300));
}

TEST_F(ImagenesTest, FallasDeCopiaImagenYMiniatura) {
    QString guardada;
    const QString falta = origen.filePath(QStringLiteral("no-esta.jpg"));
    EXPECT_FALSE(GenerarMiniatura(QStringLiteral("IMAGENES/"), falta, QStringLiteral("1"), 0, guardada, 1100, 950));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto,
              QStringLiteral("No se pudo cargar la imagen ") + falta + QStringLiteral("\nen IMAGENES/1.jpg"));

    // Not a picture: false, no message.
    prueba::EscribirArchivo(origen.filePath(QStringLiteral("texto.jpg")), "no soy una imagen");
    EXPECT_FALSE(GenerarMiniatura(QStringLiteral("IMAGENES/"), origen.filePath(QStringLiteral("texto.jpg")),
                                  QStringLiteral("2"), 0, guardada, 1100, 950));
    // Still the one message left by the missing file above.
    EXPECT_EQ(dialogos->mensajes.size(), 1);

    // A thumbnail that can't be written gives false.
    QDir(CarpetaDatos() + QStringLiteral("/IMAGENES/thumbs5")).removeRecursively();
    // A plain file takes the folder's name, so no thumbnail can be created beneath it. The folder
    // had to be removed first, since a file cannot replace it.
    prueba::EscribirArchivo(CarpetaDatos() + QStringLiteral("/IMAGENES/thumbs5"), "un archivo, no una carpeta");
    const QString fuente = Jpeg(origen.filePath(QStringLiteral("f.jpg")), 100, 100);
    EXPECT_FALSE(GenerarMiniatura(QStringLiteral("IMAGENES/"), fuente, QStringLiteral("3"), 0, guardada, 1100, 950));
}

TEST_F(ImagenesTest, VisorAjustaLaImagenCentradaYNoCreceAlActivarse) {
    const QString fuente = Jpeg(origen.filePath(QStringLiteral("alta.jpg")), 1500, 2000);
    FrmImgNew visor;
    visor.pImagen = fuente;
    visor.show();
    EXPECT_EQ(visor.windowTitle(), fuente);
    visor.resize(600, 400);
    EXPECT_EQ(visor.Picture1->size(), QSize(600, 400));
    const QRect r = visor.Picture1->RectanguloAjustado();
    // 1500 x 2000 in 600 x 400 scales by 400/2000 = 0.2, giving 300 x 400, and the spare 300
    // pixels of width are split into 150 on each side.
    EXPECT_EQ(r.height(), 400);
    EXPECT_EQ(r.width(), 300);
    EXPECT_EQ(r.left(), 150);
    EXPECT_EQ(r.top(), 0);
    const QSize antes = visor.size();
    visor.activateWindow();
    // The event is sent by hand because activateWindow() depends on the window system and may not
    // deliver it during a test.
    QEvent activacion(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&visor, &activacion);
    EXPECT_EQ(visor.size(), antes);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());

    // A small picture is never enlarged.
    EXPECT_EQ(Escalar_Imagen(QSize(1500, 1500), QSize(9000, 6000)), QRect(3750, 2250, 1500, 1500));
}

TEST_F(ImagenesTest, VisorSinImagenPasaPorElDialogoDeErrores) {
    FrmImgNew visor;
    visor.pImagen = origen.filePath(QStringLiteral("falta.jpg"));
    // Retry loads again and fails again, which brings the second message; Abort then ends the
    // attempts with no picture set.
    dialogos->respuestas = {vb::vbRetry, vb::vbAbort};
    visor.show();
    ASSERT_EQ(dialogos->mensajes.size(), 2);
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (53)")));
    EXPECT_TRUE(dialogos->mensajes[0].titulo.contains(QStringLiteral("Load")));
    EXPECT_TRUE(visor.Picture1->Imagen().isNull());
}
