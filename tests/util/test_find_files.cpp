/*
 * Runs cFindFiles over small temporary trees and checks what a search leaves behind: the events in
 * order, the counters, the recorded files and the path written to the caller's last argument.
 * Arbol builds the tree, Eventos logs the signals, and GuionDialogos keeps the messages that would
 * otherwise stop the test. Later tests cover the filters, errors thrown by handlers, and the
 * helpers for sizes, paths, drives and desktop services. Several trees hold a link back to their
 * own root, to show that the walk ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStorageInfo>
#include <QTemporaryDir>

#include "Dialogos.h"
#include "Rutas.h"
#include "RunTimeError.h"
#include "cFindFiles.h"

namespace {

// A folder tree of the test's own: "dir/" makes a folder, "name" a file
// (of the given size).
class Arbol {
public:
    QString ruta(const QString& relativa = {}) const {
        return relativa.isEmpty() ? carpeta_.path() : carpeta_.filePath(relativa);
    }
    void carpeta(const QString& r) { QDir().mkpath(ruta(r)); }
    // Creates the missing parent folders too, so a test can name a nested file directly. The size
    // matters to the tests of TotalSize and of the size bounds.
    void archivo(const QString& r, int tamano = 1) {
        QDir().mkpath(QFileInfo(ruta(r)).absolutePath());
        QFile f(ruta(r));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(tamano, 'x'));
    }

private:
    // Removes the tree when the Arbol is destroyed, so paths taken from it are good only during
    // its test.
    QTemporaryDir carpeta_;
};

// Records the events of a search in order.
struct Eventos {
    // The handlers keep this, so the object must stay where it is and outlive every search it
    // listens to. Direct connections run in the order they were made: created before a test's own
    // handler, it logs a file before that handler stops the search or throws.
    explicit Eventos(cFindFiles& f) {
        QObject::connect(&f, &cFindFiles::InitSearch, [this] { lista << "Init"; });
        QObject::connect(&f, &cFindFiles::EndSearch, [this] { lista << "End"; });
        QObject::connect(&f, &cFindFiles::GetFile, [this](const QString& p) { lista << "File " + p; });
    }
    QStringList lista;
};

TEST(FindFiles, FirstEntryASubFolderEndsTheWalkWithNothingRecorded) {
    Arbol a;
    a.archivo("a_dir/x.txt");
    a.archivo("b.txt");
    a.carpeta("c_dir");
    ASSERT_TRUE(QFile::link(a.ruta(), a.ruta("c_dir/raiz")));
    cFindFiles f;
    Eventos ev(f);
    // Starts with a value so that the overwrite below is visible: the first entry's path is handed
    // back although it is a folder and no file is recorded.
    QString archivo = "antes";
    f.Find(a.ruta(), "", "", 1, archivo);
    EXPECT_EQ(ev.lista, QStringList{"Init"});
    EXPECT_EQ(f.FilesCount(), 0);
    EXPECT_EQ(f.DirCount(), 2);
    EXPECT_EQ(archivo, a.ruta("a_dir"));
    EXPECT_TRUE(f.ColFiles().isEmpty());
    EXPECT_EQ(f.ColExtensions(), QStringList{"*.*"});
}

TEST(FindFiles, ExtensionListsMatchInAnyCase) {
    Arbol a;
    a.carpeta("a_dir");
    a.archivo("b.LOG", 10);
    a.archivo("c.txt");
    a.archivo("d.doc");
    ASSERT_TRUE(QFile::link(a.ruta(), a.ruta("e_raiz")));
    cFindFiles f;
    // Empty until the first Find, which is different from holding the "*.*" that an empty mask
    // gives.
    EXPECT_FALSE(f.ColExtensions().has_value());
    QString archivo;
    f.Find(a.ruta(), "*.txt;*.log", "", 1, archivo);
    EXPECT_EQ(f.ColExtensions(), QStringList({"txt", "log"}));
    // c.txt passes the masks as well, but the folder yields just its first match, so the total is
    // the 10 bytes of b.LOG.
    EXPECT_EQ(f.ColFiles(), QStringList{a.ruta("b.LOG")});
    EXPECT_EQ(archivo, a.ruta("b.LOG"));
    EXPECT_EQ(f.TotalSize(), 10);

    // Two semicolons: only entries without an extension (the folder).
    f.Find(a.ruta(), ";;", "", 1, archivo);
    EXPECT_EQ(archivo, a.ruta("a_dir"));
    EXPECT_EQ(f.FilesCount(), 0);
    // One mask is used as it stands.
    f.Find(a.ruta(), "*.doc;", "d", 0, archivo);
    EXPECT_EQ(f.ColFiles(), QStringList{a.ruta("d.doc")});
}

TEST(FindFiles, WithNothingPassingEachSubFolderOffersAtMostOneEntry) {
    Arbol a;
    a.archivo("r.doc");
    a.archivo("sub1/x.txt");
    a.archivo("sub1/y.txt");
    a.archivo("sub2/z.txt");
    a.archivo("sub2/deep/w.txt");
    a.carpeta("sub3");
    ASSERT_TRUE(QFile::link(a.ruta(), a.ruta("sub3/raiz")));
    cFindFiles f;
    Eventos ev(f);
    QString archivo = "queda";
    f.Find(a.ruta(), "*.txt", "", 1, archivo);
    // r.doc fails the mask, so the root has nothing to offer and the sub-folders are tried. sub1
    // gives x.txt and not y.txt; sub2 gives z.txt, and w.txt further down is not reached.
    EXPECT_EQ(f.ColFiles(), QStringList({a.ruta("sub1/x.txt"), a.ruta("sub2/z.txt")}));
    EXPECT_EQ(ev.lista, QStringList({"Init", "File " + a.ruta("sub1/x.txt"), "File " + a.ruta("sub2/z.txt")}));
    // Matches found in sub-folders go to the list and the events, not to this argument.
    EXPECT_EQ(archivo, "queda");
    // sub1, sub2, sub3; deep of sub2; the link in sub3, not entered.
    EXPECT_EQ(f.DirCount(), 5);
}

TEST(FindFiles, ALinkBackToTheRootEndsTheWalk) {
    Arbol a;
    a.carpeta("sub");
    ASSERT_TRUE(QFile::link(a.ruta(), a.ruta("sub/loop")));
    a.archivo("sub/deeper/n.none");
    cFindFiles f;
    QString archivo;
    // No file has this extension, so nothing cuts the walk short and it has to meet the link. The
    // link is counted as a folder but not followed.
    f.Find(a.ruta(), "*.zzz", "", 1, archivo);
    EXPECT_EQ(f.FilesCount(), 0);
    EXPECT_EQ(f.DirCount(), 3);  // sub; deeper and loop
}

TEST(FindFiles, SizeBoundsAreInclusiveAndNamesMatchWithoutExtension) {
    Arbol a;
    a.archivo("min/a99.bin", 99);
    a.archivo("min/b100.bin", 100);
    a.archivo("max/a101.bin", 101);
    a.archivo("max/b100.bin", 100);
    cFindFiles f;
    QString archivo;
    f.setMinFileSize(100);
    // a99.bin is one byte short and is passed over, while b100.bin sits exactly on the bound. The
    // name is compared without its extension and in any case.
    f.Find(a.ruta("min"), "", "B100", 0, archivo);
    EXPECT_EQ(f.ColFiles(), QStringList{a.ruta("min/b100.bin")});
    EXPECT_EQ(f.TotalSize(), 100);
    f.setMinFileSize(0);
    f.setMaxFileSize(100);
    // The name may be just a part: "100" finds b100. The file of 101 bytes is over the bound.
    f.Find(a.ruta("max"), "", "100", 1, archivo);
    EXPECT_EQ(f.ColFiles(), QStringList{a.ruta("max/b100.bin")});
    // Offered but not the name looked for: not recorded.
    f.Find(a.ruta("max"), "", "otro", 0, archivo);
    EXPECT_EQ(f.FilesCount(), 0);
    EXPECT_EQ(archivo, a.ruta("max/b100.bin"));
}

TEST(FindFiles, LastWriteDaysCountFromMidnight) {
    Arbol a;
    a.archivo("f.txt");
    QFile archivoFecha(a.ruta("f.txt"));
    const QDate dia(2026, 3, 10);
    ASSERT_TRUE(archivoFecha.open(QIODevice::ReadWrite));
    // setFileTime needs the file open, hence the open and close around it.
    ASSERT_TRUE(archivoFecha.setFileTime(QDateTime(dia, QTime(10, 0)), QFileDevice::FileModificationTime));
    archivoFecha.close();
    cFindFiles f;
    QString archivo;
    f.DateLastModifiedFrom = QDateTime(dia, QTime(12, 0));
    f.Find(a.ruta(), "", "f", 0, archivo);
    EXPECT_EQ(f.FilesCount(), 0);
    f.DateLastModifiedFrom = QDateTime();
    // The file was written at 10:00, later than this bound, and still passes: its date is compared
    // as midnight of its day. The null date above lifts the lower bound.
    f.DateLastModifiedTo = QDateTime(dia, QTime(0, 0));
    f.Find(a.ruta(), "", "f", 0, archivo);
    EXPECT_EQ(f.FilesCount(), 1);
    // The number picks the part returned: 1 the day at midnight, 4 the time on 30 December 1899,
    // which is day zero for Visual Basic dates, and 7 both. A wildcard path is accepted; an
    // unknown number or a file that does not exist gives an invalid date.
    EXPECT_EQ(f.GetFileDateTime(a.ruta("f.txt"), 1), QDateTime(dia, QTime(0, 0)));
    EXPECT_EQ(f.GetFileDateTime(a.ruta("f.txt"), 4), QDateTime(QDate(1899, 12, 30), QTime(10, 0)));
    EXPECT_EQ(f.GetFileDateTime(a.ruta("f.*"), 7), QDateTime(dia, QTime(10, 0)));
    EXPECT_FALSE(f.GetFileDateTime(a.ruta("f.txt"), 9).isValid());
    EXPECT_FALSE(f.GetFileDateTime(a.ruta("f.txt"), -1).isValid());
    EXPECT_FALSE(f.GetFileDateTime(a.ruta("no.txt"), 1).isValid());
}

TEST(FindFiles, AForbiddenNameIsRefusedKeepingTheLastResults) {
    Arbol a;
    a.archivo("x.txt");
    GuionDialogos dialogos;
    cFindFiles f;
    QString archivo;
    f.Find(a.ruta(), "", "x", 0, archivo);
    ASSERT_EQ(f.FilesCount(), 1);
    // Attached after the first search, so the log holds only what the refused one sends: an
    // EndSearch with no InitSearch before it.
    Eventos ev(f);
    f.Find(a.ruta(), "", "a*b", 0, archivo);
    EXPECT_EQ(ev.lista, QStringList{"End"});
    EXPECT_EQ(f.FilesCount(), 1);
    EXPECT_EQ(f.ColFiles(), QStringList{a.ruta("x.txt")});
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto,
              "El nombre de archivo no puede contener ninguno de estos caracteres : / \\ * ? : | < > ");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Error en nombre de archivo");
    EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);
}

TEST(FindFiles, StopFromTheFirstFileEndsAnAllDrivesSearchWithOneEndSearch) {
    Arbol uno, dos;
    uno.archivo("a.txt");
    dos.archivo("b.txt");
    // The list given here stands in for the drives, which are searched when Find gets an empty
    // path.
    cFindFiles f({uno.ruta(), dos.ruta()});
    Eventos ev(f);
    const auto parar = QObject::connect(&f, &cFindFiles::GetFile, [&f] { f.StopSearch(); });
    QString archivo = "intacto";
    f.Find("", "", "", 1, archivo);
    EXPECT_EQ(ev.lista, QStringList({"Init", "File " + uno.ruta("a.txt"), "End"}));
    EXPECT_EQ(f.FilesCount(), 1);
    EXPECT_EQ(archivo, "intacto");
    // The stop does not outlive the search.
    QObject::disconnect(parar);
    f.Find("", "", "", 1, archivo);
    // Two and not three: the count starts again with each Find, and this time both roots are
    // walked.
    EXPECT_EQ(f.FilesCount(), 2);
}

TEST(FindFiles, AFindDuringAFindIsRefused) {
    Arbol uno, otro;
    uno.archivo("a.txt");
    otro.archivo("b.txt");
    cFindFiles f;
    Eventos ev(f);
    QObject::connect(&f, &cFindFiles::GetFile, [&] {
        QString nada;
        // Called while the outer search is still sending its event. It returns without any event
        // or message and leaves the outer results alone, unlike a forbidden name, which shows a
        // message and sends EndSearch.
        f.Find(otro.ruta(), "", "", 1, nada);
    });
    QString archivo;
    f.Find(uno.ruta(), "", "", 1, archivo);
    EXPECT_EQ(ev.lista, QStringList({"Init", "File " + uno.ruta("a.txt")}));
    EXPECT_EQ(f.ColFiles(), QStringList{uno.ruta("a.txt")});
}

TEST(FindFiles, AFailingHandlerShowsTheErrorAndTheSearchGoesOn) {
    Arbol uno, dos;
    uno.archivo("a.txt", 5);
    dos.archivo("b.txt", 7);
    GuionDialogos dialogos;
    cFindFiles f({uno.ruta(), dos.ruta()});
    Eventos ev(f);
    QObject::connect(&f, &cFindFiles::GetFile, [](const QString& p) {
        if (p.endsWith("a.txt")) throw RunTimeError::TypeMismatch();
    });
    QString archivo;
    f.Find("", "", "", 1, archivo);
    // EndSearch arrives twice, the first time before the second root is walked, so a listener
    // cannot take the first one as the end of the search.
    EXPECT_EQ(ev.lista, QStringList({"Init", "File " + uno.ruta("a.txt"), "End", "File " + dos.ruta("b.txt"), "End"}));
    EXPECT_EQ(f.FilesCount(), 2);
    // 5 + 7: the file whose handler threw is still counted and sized, but it is missing from
    // ColFiles. Counting therefore comes before the event and recording after it.
    EXPECT_EQ(f.TotalSize(), 12);
    EXPECT_EQ(f.ColFiles(), QStringList{dos.ruta("b.txt")});
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "Type mismatch");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Error: 13");
}

TEST(FindFiles, FilterWritesCheckTheOtherBound) {
    GuionDialogos dialogos;
    cFindFiles f;
    f.setMinFileSize(20);
    // A maximum below the minimum is refused with a message and reads back as 0; the minimum stays
    // at 20.
    f.setMaxFileSize(10);
    EXPECT_EQ(f.MaxFileSize(), 0);
    EXPECT_EQ(f.MinFileSize(), 20);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto,
              "El valor máximo no puede ser menor al valor mínimo. cambie el valor de MinFileSize.");
    EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbExclamation);
    f.setMaxFileSize(20);
    EXPECT_EQ(f.MaxFileSize(), 20);
    f.setMinFileSize(30);
    // The refused write does not keep the earlier 20 either; the bound falls to 0.
    EXPECT_EQ(f.MinFileSize(), 0);
    EXPECT_EQ(dialogos->mensajes.size(), 2);

    Arbol a;
    a.archivo("b.txt");
    a.archivo(".a.txt");
    // A maximum of 0 means no upper limit: the one-byte file below still passes.
    f.setMaxFileSize(0);
    // Zero is not kept; it is stored as 32.
    f.setAttributes(0);
    EXPECT_EQ(f.Attributes(), 32);
    QString archivo;
    f.Find(a.ruta(), "", "", 1, archivo);
    EXPECT_EQ(archivo, a.ruta("b.txt"));  // the hidden one is not exactly 32
    EXPECT_THROW(f.setAttributes(std::numeric_limits<int>::max()), RunTimeError);
    EXPECT_EQ(f.Attributes(), 32);
}

TEST(FindFiles, ServiceTables) {
    cFindFiles f;
    const struct {
        double bytes;
        const char* texto;
    } tamanos[] = {{0, "0 bytes"},          {1023, "1023 bytes"},       {1024, "1,00 KB"}, {1536, "1,50 KB"},
                   {1048575, "1024,00 KB"}, {1048576, "1,00 MB"},       {1073741824, "1,00 GB"},
                   {-5, "-5 bytes"},        {5368709120.0, "5,00 GB"}};
    for (const auto& t : tamanos) EXPECT_EQ(f.GetFormatSize(t.bytes), t.texto) << t.bytes;

    const struct {
        const char* ruta;
        // Only a dot in the last part of the path counts, so the one in the folder b.d gives no
        // extension, and neither does a trailing dot.
        const char* extension;
    } extensiones[] = {{"/a/b/NOTA.TXT", "TXT"}, {"/a/b/nota", ""}, {"/a/b/nota.", ""},
                       {"/a/b.d/nota", ""},      {"C:\\x.y\\z.doc", "doc"}, {"arch.tar.gz", "gz"}};
    for (const auto& e : extensiones) EXPECT_EQ(f.GetExtension(e.ruta), e.extension) << e.ruta;

    Arbol a;
    a.archivo("dir/x.txt");
    EXPECT_TRUE(f.FileExist(a.ruta("dir") + "/"));
    EXPECT_TRUE(f.FileExist(a.ruta("dir/*.txt")));
    EXPECT_FALSE(f.FileExist(a.ruta("dir/*.doc")));
    EXPECT_FALSE(f.FileExist(a.ruta("nada")));
    EXPECT_TRUE(f.FileExist("/"));
    EXPECT_FALSE(f.FileExist("/x/"));  // three characters keep their separator

    const QString larga = "/home/usuario/documentos/proyectos/cierrecaja/informes/2026/marzo/cierre.html";
    EXPECT_LE(f.CompactPath(larga).size(), 49);
    // Folders are dropped from the end of the path until the rest fits with the dots and the file
    // name; this result is exactly 49 characters long.
    EXPECT_EQ(f.CompactPath(larga), "/home/usuario/documentos/proyectos.../cierre.html");
    EXPECT_EQ(f.CompactPath("/corto/a.txt"), "/corto/a.txt");
    // When the name alone is too long, the folders go and the name itself is cut: 16 characters
    // and three dots make 19, within the 20 asked for.
    EXPECT_EQ(f.CompactPath("/a/" + QString(60, 'n'), 20), QString(16, 'n') + "...");

    // Whatever is missing of the colon and the backslash is added, so "C" and "C:" end up the
    // same.
    EXPECT_EQ(cFindFiles::RootRuleR("C"), "C:\\");
    EXPECT_EQ(cFindFiles::RootRuleR("C:"), "C:\\");
    EXPECT_EQ(cFindFiles::RootRuleR(""), ":\\");
    EXPECT_EQ(cFindFiles::RootRuleL("C"), "C:\\");
    EXPECT_EQ(cFindFiles::RootRuleL("C:"), "C:\\");
    EXPECT_EQ(cFindFiles::RootRuleL("Cx:\\"), "Cx:\\");
    for (const char* d : {"C", "C:", "C:\\"}) EXPECT_EQ(f.GetDriveType(d), "DRIVE_NO_ROOT_DIR");
    EXPECT_FALSE(f.DriveIsReady("C"));

    EXPECT_EQ(f.GetFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(f.GetDriveFromPath("C:\\x\\y"), "C:\\");
    // For a network path the server and share together take the place of the drive.
    EXPECT_EQ(f.GetDriveFromPath("\\\\srv\\share\\x"), "\\\\srv\\share");
    EXPECT_EQ(f.GetDriveFromPath("relativa/x"), "");
    EXPECT_TRUE(f.IsDirectory(a.ruta("dir")));
    EXPECT_FALSE(f.IsDirectory(a.ruta("dir/x.txt")));
}

TEST(FindFiles, DrivesAreTheMountedVolumes) {
    cFindFiles f;
    // QStorageInfo can only tell the volume of a folder that exists.
    QDir().mkpath(CarpetaDatos());
    const QString datos = QStorageInfo(CarpetaDatos()).rootPath();
    EXPECT_TRUE(f.ColDrives().contains(datos)) << datos.toStdString();
    EXPECT_TRUE(f.ColDrives().contains("/"));
    EXPECT_FALSE(f.ColDrives().contains("/proc"));
    EXPECT_TRUE(f.DriveIsReady(datos));
    EXPECT_NE(f.GetDriveType(datos), "DRIVE_NO_ROOT_DIR");
    quint32 serie = 1;
    QString etiqueta, sistema;
    f.GetDriveInfo(datos, serie, etiqueta, sistema);
    EXPECT_EQ(sistema, QString::fromLatin1(QStorageInfo(datos).fileSystemType()));
    f.GetDriveInfo("Q", serie, etiqueta, sistema);
    // For an unknown drive the label is 255 null characters, not an empty string, so isEmpty() is
    // false on it.
    EXPECT_EQ(etiqueta, QString(255, QChar(0)));
    double libre = -1, total = -1;
    EXPECT_EQ(f.GetDiskFreeSpace(datos, libre, total), 0);
    EXPECT_GT(total, 0);
    f.GetDiskFreeSpace("C", libre, total);
    // The call before left a positive total here, so 0 shows that an unknown drive overwrites it.
    EXPECT_EQ(total, 0);
}

TEST(FindFiles, DesktopServices) {
    Arbol a;
    a.archivo("config/mimeapps.list");
    {
        // Opening for writing drops the single byte archivo() put there, and the block closes the
        // file so its text is on disk before it is looked up.
        QFile f(a.ruta("config/mimeapps.list"));
        f.open(QIODevice::WriteOnly);
        f.write("[Default Applications]\ntext/plain=visor-prueba.desktop\n");
    }
    a.archivo("data/applications/visor-prueba.desktop");
    {
        QFile f(a.ruta("data/applications/visor-prueba.desktop"));
        f.open(QIODevice::WriteOnly);
        f.write("[Desktop Entry]\nType=Application\nName=Visor\nExec=/bin/true %f\nMimeType=text/plain;\n");
    }
    // The lookup is pointed at the temporary tree and must be pointed back below. Keep the checks
    // in between as EXPECT: an ASSERT would return early and leave later tests with these folders.
    const QByteArray antesConfig = qgetenv("XDG_CONFIG_HOME"), antesData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", a.ruta("config").toUtf8());
    qputenv("XDG_DATA_HOME", a.ruta("data").toUtf8());
    a.archivo("nota.txt");
    cFindFiles f;
    // The Exec line is "/bin/true %f"; the placeholder for the file is left out of the result.
    EXPECT_EQ(f.GetExecutable(a.ruta("nota.txt")), "/bin/true");
    EXPECT_FALSE(f.GetFileType(a.ruta("nota.txt")).isEmpty());
    qputenv("XDG_CONFIG_HOME", antesConfig);
    qputenv("XDG_DATA_HOME", antesData);

    QString ruta = a.ruta("nota.txt");
    EXPECT_FALSE(f.DrawIcon(ruta, nullptr));
    QPixmap lienzo(32, 32);
    QPainter pintor(&lienzo);
    // Whether an icon exists depends on the desktop, so drawing is only required to agree with
    // loading.
    EXPECT_EQ(f.DrawIcon(ruta, &pintor), !f.LoadIcon(0, ruta).isNull());

    GuionDialogos dialogos;
    // With no folder scripted, the chooser acts as if cancelled and returns an empty path;
    // carpetas supplies the answer for the next call.
    EXPECT_EQ(f.BrowseForFolder("Elegir"), "");
    dialogos->carpetas = {a.ruta()};
    EXPECT_EQ(f.BrowseForFolder("Elegir"), a.ruta());
    EXPECT_EQ(dialogos->mensajes[0].tipo, "Carpeta");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Elegir");
}

}  // namespace
