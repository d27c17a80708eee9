/*
 * Checks how clsArchivoIni reads and writes INI files through its two static calls, LeerIni and
 * GrabarIni. A test usually puts raw bytes in a temporary folder, makes the calls, and compares
 * the values returned or the whole file as bytes. Comparing bytes also covers what a value check
 * would miss: line ends, comments, encoding and the spelling of keys. Failed writes are held to
 * the same measure, since a refused value must leave the file as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "clsArchivoIni.h"

namespace {

// GoogleTest builds a new fixture for each test, so no file passes from one test to the next.
class ArchivoIni : public ::testing::Test {
protected:
    // Must stay declared before ruta, whose initializer reads its path; members are initialized in
    // declaration order. Its destructor removes the folder.
    QTemporaryDir carpeta;
    QString ruta = carpeta.path() + "/vxcfg00.ini";

    // ASSERT_TRUE returns from the function it stands in, so it needs a void helper, and a failed
    // open ends only this helper, not the test. An empty archivo means ruta.
    void escribir(const QByteArray& bytes, const QString& archivo = {}) {
        QFile f(archivo.isEmpty() ? ruta : archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    QByteArray leer(const QString& archivo = {}) {
        QFile f(archivo.isEmpty() ? ruta : archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
    }
};

const QByteArray kEjemplo =
    "; configuracion de la suite\r\n"
    "[General]\r\n"
    "FlatToolbars=0\r\n"
    "Vacia=\r\n"
    "  Espacios  =  con blancos  \r\n"
    "Comillas=\" entre comillas \"\r\n"
    ";Servidor=comentado\r\n"
    "\r\n"
    "[CAJA1|JUAN BaseDeDatos]\r\n"
    "Servidor=srv\\sql\r\n"
    "DbName=Ventas\r\n"
    "[General]\r\n"
    "FlatToolbars=9\r\n"
    "Extra=solo en la segunda\r\n";

TEST_F(ArchivoIni, LeeSinDistinguirMayusculas) {
    escribir(kEjemplo);
    struct Caso {
        QString seccion, clave, esperado;
    };
    const QList<Caso> casos = {
        {"General", "FlatToolbars", "0"},
        {"GENERAL", "flattoolbars", "0"},            // section and key without regard to case
        {" general ", " FLATTOOLBARS ", "0"},
        {"caja1|juan basededatos", "servidor", "srv\\sql"},
        {"General", "Vacia", ""},                     // present but empty: not the default
        {"General", "Espacios", "con blancos"},
        {"General", "Comillas", " entre comillas "},
        {"General", "Servidor", "<def>"},             // commented out
        {"General", "DbName", "<def>"},               // belongs to another section
        {"General", "Extra", "<def>"},                // the first section of a name is the one read
        {"NoExiste", "FlatToolbars", "<def>"},
    };
    // The default "<def>" differs from every value in the file, so Vacia giving "" proves the key
    // was found, while a missing key gives "<def>".
    for (const auto& c : casos)
        EXPECT_EQ(clsArchivoIni::LeerIni(ruta, c.seccion, c.clave, "<def>"), c.esperado)
            << c.seccion.toStdString() << "/" << c.clave.toStdString();
}

TEST_F(ArchivoIni, ArchivoInexistenteDaElValorPorDefecto) {
    EXPECT_EQ(clsArchivoIni::LeerIni(ruta, "General", "FlatToolbars", "1"), "1");
    EXPECT_EQ(clsArchivoIni::LeerIni(ruta, "General", "FlatToolbars"), "");
    EXPECT_EQ(clsArchivoIni::LeerIni("", "General", "FlatToolbars", "1"), "1");
    // Reading must not create the file it failed to find.
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST_F(ArchivoIni, LeeYEscribeWindows1252ByteExacto) {
    // The literal is split after \xED because a hex escape takes every hex digit that follows, and
    // the "a" of "a Blanca" is one. Byte 80 is the euro sign in Windows-1252 but a control code in
    // Latin-1, so it tells the two apart.
    const QByteArray original = "[Datos]\r\nNombre=A\xF1o \x80\r\nCiudad=Bah\xED" "a Blanca\r\n";
    escribir(original);
    EXPECT_EQ(clsArchivoIni::LeerIni(ruta, "datos", "nombre"), "Año €");
    EXPECT_EQ(clsArchivoIni::LeerIni(ruta, "DATOS", "CIUDAD"), "Bahía Blanca");

    ASSERT_TRUE(clsArchivoIni::GrabarIni(ruta, "Datos", "Ciudad", "Bahía Blanca"));
    EXPECT_EQ(leer(), original);  // writing the same value gives the same bytes

    ASSERT_TRUE(clsArchivoIni::GrabarIni(ruta, "datos", "CIUDAD", "Ñandú"));
    // Here \x61 is the letter "a", written as an escape so that it does not run into \xD1. The key
    // stays "Ciudad" although the call said "CIUDAD".
    EXPECT_EQ(leer(), QByteArray("[Datos]\r\nNombre=A\xF1o \x80\r\nCiudad=\xD1\x61nd\xFA\r\n"));
    EXPECT_EQ(clsArchivoIni::LeerIni(ruta, "Datos", "Ciudad"), "Ñandú");
}

TEST_F(ArchivoIni, GrabarConservaLasDemasLineas) {
    const QByteArray original =
        "; comentario \xE1\r\n"
        "[General]\n"          // a line end of another kind stays as it was
        "FlatToolbars = 0\r\n"
        ";nota\r\n"
        "\r\n"
        "[Otra]\r\n"
        "Clave=1";              // no line end at the end of the file
    escribir(original);

    ASSERT_TRUE(clsArchivoIni::GrabarIni(ruta, "general", "flattoolbars", "1"));
    // esperado gathers each write's change in turn, so every comparison also proves that the
    // earlier writes survived.
    QByteArray esperado = original;
    esperado.replace("FlatToolbars = 0", "FlatToolbars = 1");  // the key as the file spells it
    EXPECT_EQ(leer(), esperado);

    ASSERT_TRUE(clsArchivoIni::GrabarIni(ruta, "General", "Nueva", "x"));
    esperado.replace(";nota\r\n", ";nota\r\nNueva=x\r\n");  // after the section's last line, before the blank
    EXPECT_EQ(leer(), esperado);

    ASSERT_TRUE(clsArchivoIni::GrabarIni(ruta, "Otra", "Segunda", "2"));
    // The last line had no line end, so one is added before the new key; otherwise the two would
    // join as "Clave=1Segunda=2".
    esperado.replace("Clave=1", "Clave=1\r\nSegunda=2\r\n");
    EXPECT_EQ(leer(), esperado);

    ASSERT_TRUE(clsArchivoIni::GrabarIni(ruta, "PC1|JUAN", "Styles", "3"));
    esperado += "[PC1|JUAN]\r\nStyles=3\r\n";
    EXPECT_EQ(leer(), esperado);
    EXPECT_EQ(clsArchivoIni::LeerIni(ruta, "pc1|juan", "styles"), "3");
}

TEST_F(ArchivoIni, GrabarCreaElArchivo) {
    ASSERT_TRUE(clsArchivoIni::GrabarIni(ruta, "VexaGestion", "PathSistema", "/opt/vexa"));
    EXPECT_EQ(leer(), QByteArray("[VexaGestion]\r\nPathSistema=/opt/vexa\r\n"));
    // A missing folder makes the write fail.
    EXPECT_FALSE(clsArchivoIni::GrabarIni(carpeta.path() + "/no/existe/x.ini", "S", "K", "V"));
}

TEST_F(ArchivoIni, GrabarRechazaLoQueRomperiaElArchivo) {
    escribir(kEjemplo);
    struct Caso {
        QString seccion, clave, valor;
    };
    // Each row would break the line structure or could not be encoded: ";Clave" would read back as
    // a comment, and "Clave=Otra" would be split at its first equals sign.
    const QList<Caso> casos = {
        {"General", "FlatToolbars", "1\r\n[General]\r\nFlatToolbars=2"},  // a value that would add keys
        {"General", "Clave\nOtra", "1"},
        {"General", "Clave=Otra", "1"},
        {"General", ";Clave", "1"},
        {"General", "[Clave", "1"},
        {"Gene]ral", "Clave", "1"},
        {"", "Clave", "1"},
        {"General", " ", "1"},
        {"General", "Clave", "łódź"},  // no such characters in the file's encoding
    };
    for (const auto& c : casos) EXPECT_FALSE(clsArchivoIni::GrabarIni(ruta, c.seccion, c.clave, c.valor)) << c.clave.toStdString();
    EXPECT_EQ(leer(), kEjemplo);
}

TEST_F(ArchivoIni, NombreRelativoEnLaCarpetaDeDatosSinDistinguirMayusculas) {
    const QByteArray anterior = qgetenv("CIERRECAJA_HOME");
    // A name without a folder is looked up under this variable's folder, so it must be set before
    // the calls below.
    qputenv("CIERRECAJA_HOME", carpeta.path().toLocal8Bit());
    const QString real = carpeta.path() + "/VXcfg00.INI";
    escribir("[S]\r\nK=v\r\n", real);

    EXPECT_EQ(clsArchivoIni::LeerIni("vxcfg00.ini", "s", "k"), "v");
    EXPECT_TRUE(clsArchivoIni::GrabarIni("vxcfg00.ini", "S", "K", "w"));
    EXPECT_EQ(leer(real), QByteArray("[S]\r\nK=w\r\n"));
    // Where file names are case-sensitive, writing to the name as asked would leave "vxcfg00.ini"
    // beside the real file.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"VXcfg00.INI"});  // no second file
    qputenv("CIERRECAJA_HOME", anterior);
}

TEST_F(ArchivoIni, ArchivoConMarcaUtf8SigueEnUtf8) {
    escribir("\xEF\xBB\xBF[Datos]\r\nNombre=A\xC3\xB1o\r\n");
    EXPECT_EQ(clsArchivoIni::LeerIni(ruta, "Datos", "Nombre"), "Año");
    ASSERT_TRUE(clsArchivoIni::GrabarIni(ruta, "Datos", "Nombre", "Ñu"));
    // The mark at the start is kept and decides the encoding: Ñ goes out as the two bytes C3 91,
    // not as the single D1 of Windows-1252.
    EXPECT_EQ(leer(), QByteArray("\xEF\xBB\xBF[Datos]\r\nNombre=\xC3\x91u\r\n"));
}

}  // namespace
