/*
 * Checks that EscribirArchivoEntero replaces a file completely or leaves the old one untouched,
 * and that clsArchivoIni::GrabarIni behaves the same way. Each test works in its own temporary
 * folder, writes a starting file with plain QFile, calls the writer and then compares bytes, mode
 * and the folder's listing. Failures are provoked with LimiteArchivo, which caps the size of files
 * while it is in scope, so the checks run after its block ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ArchivoEntero.h"
#include "LimiteArchivo.h"
#include "clsArchivoIni.h"

namespace {

// The marker text keeps a file that cannot be opened distinct from an empty one.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}
void escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
QStringList archivos(const QTemporaryDir& carpeta) {
    // Hidden and system entries are listed too, so a leftover temporary with a leading dot would
    // show up.
    return QDir(carpeta.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

TEST(ArchivoEntero, ReplacesTheFileKeepingItsModeAndFollowingALink) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("vxcfg00.ini");
    escribir(ruta, "viejo\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0640), 0);
    // A successful write must leave the message alone, so it starts with a text that can be
    // recognised afterwards.
    QString error = "previo";
    ASSERT_TRUE(EscribirArchivoEntero(ruta, "nuevo\r\n", &error));
    EXPECT_EQ(leer(ruta), "nuevo\r\n");
    EXPECT_EQ(error, "previo");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(archivos(carpeta), QStringList{"vxcfg00.ini"});

    const QString enlace = carpeta.filePath("enlace.ini");
    ASSERT_TRUE(QFile::link(ruta, enlace));
    ASSERT_TRUE(EscribirArchivoEntero(enlace, "por el enlace"));
    // The link must survive: a replacement made at the link's own path would turn it into a plain
    // file and leave the target old.
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_EQ(leer(ruta), "por el enlace");
}

// A full disk and a missing folder: the old file stays byte for byte, no
// piece of the new one is left, and the message says why in Spanish.
TEST(ArchivoEntero, AWriteThatFailsLeavesTheOldFileAsItWas) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("BASES.TXT");
    const QByteArray viejo = "A / S,A,A,cx1.x,S\r\n";
    escribir(ruta, viejo);
    struct Caso {
        const char* nombre;
        QString destino;
        const char* causa;
    };
    const Caso casos[] = {
        {"size limit", ruta, "supera el tamaño"},
        {"no folder", carpeta.filePath("no/existe.txt"), "la carpeta no existe"},
    };
    for (const Caso& c : casos) {
        QString error;
        bool escrito = true;
        {
            // 4096 bytes against a limit of 64 make the write fail. The limit is also on in the
            // missing folder case, where the message must still name the folder.
            LimiteArchivo limite(64);
            ASSERT_TRUE(limite.activo());
            escrito = EscribirArchivoEntero(c.destino, QByteArray(4096, 'x'), &error);
        }
        EXPECT_FALSE(escrito) << c.nombre;
        EXPECT_TRUE(error.startsWith("No se pudo grabar el archivo")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.causa))) << error.toStdString();
        // `ruta` is read in both cases, as the old file must survive a failed write to another
        // path too.
        EXPECT_EQ(leer(ruta), viejo) << c.nombre;
        EXPECT_EQ(archivos(carpeta), QStringList{"BASES.TXT"}) << c.nombre;
    }
}

// A name near the 255 bytes a name may have on disk (accented, so each "ó"
// takes two): written new and over an old file keeping its mode; a failed
// write leaves no temporary behind either.
TEST(ArchivoEntero, ANameOfTwoHundredFiftyBytesIsWritten) {
    QTemporaryDir carpeta;
    QString nombre = QStringLiteral("Liquidación ");
    while (nombre.toUtf8().size() + 2 <= 246) nombre += QStringLiteral("ó");
    // "Liquidación " takes 13 bytes and each "ó" adds 2, so the loop stops at 245; the x makes 246
    // and ".pdf" 250. That leaves five bytes, too few for a temporary named by adding a longer
    // suffix.
    if (nombre.toUtf8().size() < 246) nombre += QLatin1Char('x');
    nombre += QStringLiteral(".pdf");
    ASSERT_EQ(nombre.toUtf8().size(), 250);
    const QString ruta = carpeta.filePath(nombre);

    QString error;
    ASSERT_TRUE(EscribirArchivoEntero(ruta, "primero", &error)) << error.toStdString();
    EXPECT_EQ(leer(ruta), "primero");
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0604), 0);
    ASSERT_TRUE(EscribirArchivoEntero(ruta, "segundo", &error)) << error.toStdString();
    EXPECT_EQ(leer(ruta), "segundo");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(archivos(carpeta), QStringList{nombre});

    bool escrito = true;
    {
        LimiteArchivo limite(64);
        escrito = EscribirArchivoEntero(ruta, QByteArray(4096, 'x'), &error);
    }
    EXPECT_FALSE(escrito);
    EXPECT_TRUE(error.contains("supera el tamaño")) << error.toStdString();
    EXPECT_EQ(leer(ruta), "segundo");
    EXPECT_EQ(archivos(carpeta), QStringList{nombre});

    // A relative name is written in the working folder, its temporary too.
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(carpeta.path()));
    // The result is kept and the working folder restored before any check, so a failure here does
    // not affect later tests.
    const bool relativo = EscribirArchivoEntero(QStringLiteral("relativo.txt"), "r", &error);
    QDir::setCurrent(antes);
    EXPECT_TRUE(relativo) << error.toStdString();
    EXPECT_EQ(leer(carpeta.filePath("relativo.txt")), "r");
    EXPECT_EQ(archivos(carpeta).size(), 2);
}

TEST(ArchivoEntero, TheIniWriterUnderAFullDiskKeepsTheOldFile) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("vxcfg00.ini");
    const QByteArray viejo = "[CierreCaja]\r\nServidor=srv01\r\n; comentario\r\n[Otra]\r\nClave=1\r\n";
    escribir(ruta, viejo);
    QString error;
    bool escrito = true;
    {
        // The limit is the old file's exact size: the old content would fit, but the added key
        // with its 200 characters does not.
        LimiteArchivo limite(viejo.size());
        escrito = clsArchivoIni::GrabarIni(ruta, "CierreCaja", "Nueva", QString(200, 'v'), &error);
    }
    EXPECT_FALSE(escrito);
    EXPECT_TRUE(error.contains("No se pudo grabar el archivo")) << error.toStdString();
    EXPECT_EQ(leer(ruta), viejo);
    EXPECT_EQ(archivos(carpeta), QStringList{"vxcfg00.ini"});
    // Without the limit the same write goes through.
    EXPECT_TRUE(clsArchivoIni::GrabarIni(ruta, "CierreCaja", "Nueva", "v"));
    EXPECT_EQ(clsArchivoIni::LeerIni(ruta, "CierreCaja", "Nueva"), "v");
    // The other section must come through the rewrite with its value.
    EXPECT_EQ(clsArchivoIni::LeerIni(ruta, "Otra", "Clave"), "1");
}

}  // namespace
