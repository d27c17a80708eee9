/*
 * Checks the open-file dialog in two parts: turning a bar-separated filter text into Qt's form,
 * and the choice it reports once shown. The second part runs on scripted prompts and a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Dialogos.h"
#include "clsDialogoArchivo.h"

namespace {

const char* kImagenes = "Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico";

TEST(clsDialogoArchivo, FilterTable) {
    struct Caso {
        const char* filtro;
        int indice;
        const char* qt;
    };
    const QList<Caso> casos = {
        {kImagenes, 1,
         "Archivos de Imagenes (*.Bmp *.bmp *.BMP *.Wmf *.wmf *.WMF *.Jpg *.jpg *.JPG *.Gif *.gif *.GIF *.ico *.ICO)"},
        {"Texto|*.txt|Todos|*.*", 2, "Todos (*.*);;Texto (*.txt *.TXT)"},
        {"Texto|*.txt|Todos|*.*", 1, "Texto (*.txt *.TXT);;Todos (*.*)"},
        {"Texto|*.txt|Todos|*.*", 7, "Texto (*.txt *.TXT);;Todos (*.*)"},  // out of range: as given
        {"|*.pdf", 1, "*.pdf *.PDF (*.pdf *.PDF)"},
        {"", 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro);
        EXPECT_EQ(clsDialogoArchivo::FiltroQt(c.filtro, c.indice), QString::fromUtf8(c.qt));
    }
}

TEST(clsDialogoArchivo, ShowsThroughThePromptsAndGivesTheChoice) {
    QTemporaryDir carpeta;
    const QString existente = carpeta.filePath("logo.JPG");
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    GuionDialogos guion;
    // One answer for each MostrarAbrir call below, in this order; the empty one is a cancelled
    // dialog.
    guion->archivos = {existente, "", carpeta.filePath("no-esta.jpg")};
    clsDialogoArchivo d;
    d.FiltroArchivos = kImagenes;
    d.TituloDialogo = "Buscar Archivos";
    d.IndiceFiltro = 1;
    d.ArchivoDebeExistir = true;

    d.MostrarAbrir();
    EXPECT_EQ(d.ArchivoElegido, existente);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].tipo, "Archivo");
    EXPECT_EQ(guion->mensajes[0].titulo, "Buscar Archivos");

    // ArchivoElegido still holds the logo's path at this point, so the call has to clear it.
    d.MostrarAbrir();  // cancelled
    EXPECT_TRUE(d.ArchivoElegido.isEmpty());

    d.MostrarAbrir();  // a file that is not there
    EXPECT_TRUE(d.ArchivoElegido.isEmpty());
}

}  // namespace
