#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ArchivoPrueba.h"
#include "Comanderas.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

namespace {

// A record as the suite writes it: every field filled with blanks to its width.
QByteArray registro(const QString& equipo, const QString& impresora, const QString& puerto = "COM1",
                    const QString& titulo = {}) {
    QByteArray r(DatosComandera::kLargoRegistro, ' ');
    auto poner = [&](int campo, const QString& texto) {
        const QByteArray b = clsFunciones::HaciaWindows1252(texto).left(DatosComandera::Ancho(campo));
        r.replace(DatosComandera::Posicion(campo), b.size(), b);
    };
    poner(1, equipo);
    poner(2, impresora);
    poner(3, puerto);
    poner(6, titulo);
    return r;
}

QString esteEquipo() { return clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion(); }

class Comanderas : public ::testing::Test {
protected:
    void SetUp() override {
        ruta = carpeta.filePath("Comanderas.cfg");
        EstablecerArchivoComanderas(ruta);
        RegistroComandera() = DatosComandera();
    }
    void TearDown() override {
        EstablecerArchivoComanderas({});
        RegistroComandera() = DatosComandera();
    }
    void escribir(const QList<QByteArray>& registros, const QByteArray& cola = {}) {
        QByteArray bytes;
        for (const QByteArray& r : registros) bytes += r;
        ASSERT_TRUE(prueba::EscribirArchivo(ruta, bytes + cola));
    }
    // Runs the search as the callers do, with the flag starting false.
    bool buscar(const QString& nombre = {}) {
        bool encontrada = false;
        TieneComandera(encontrada, nombre);
        return encontrada;
    }

    QTemporaryDir carpeta;
    QString ruta;
};

TEST(DatosComandera, FieldLayoutCoversTheWholeRecord) {
    struct Campo {
        int numero, posicion, ancho;
    };
    const Campo campos[] = {{1, 0, 254},   {2, 254, 150}, {3, 404, 5},   {4, 409, 2},   {5, 411, 1},  {6, 412, 150},
                            {7, 562, 1},   {8, 563, 150}, {9, 713, 1},   {10, 714, 1},  {11, 715, 1}, {12, 716, 150},
                            {13, 866, 1},  {14, 867, 20}, {15, 887, 20}, {16, 907, 1},  {17, 908, 2}};
    int fin = 0;
    for (const Campo& c : campos) {
        EXPECT_EQ(DatosComandera::Posicion(c.numero), c.posicion) << c.numero;
        EXPECT_EQ(DatosComandera::Ancho(c.numero), c.ancho) << c.numero;
        EXPECT_EQ(c.posicion, fin) << c.numero;  // no gap, no overlap
        fin = c.posicion + c.ancho;
    }
    EXPECT_EQ(fin, DatosComandera::kLargoRegistro);
    EXPECT_EQ(DatosComandera::Ancho(0), 0);
    EXPECT_EQ(DatosComandera::Ancho(18), 0);
}

TEST(DatosComandera, FieldsReadFromTheirBytesInWindows1252) {
    const DatosComandera d(registro("PC1|juan", "Cocina Ñandú", "COM3", "Título"));
    EXPECT_EQ(d.Equipo(), "PC1|juan");
    EXPECT_EQ(d.NombreComandera(), "Cocina Ñandú");
    EXPECT_EQ(d.Campo(3), "COM3 ");  // the port field is read with its fill
    EXPECT_EQ(d.CampoSinRelleno(6), "Título");
    EXPECT_EQ(d.Campo(2).size(), 150);
    EXPECT_TRUE(DatosComandera(QByteArray(909, ' ')).Vacio());
}

TEST_F(Comanderas, ChoosesThisWorkstationsPrinter) {
    const QString yo = esteEquipo();
    escribir({registro("OTRAPC|otro", "AJENA"), registro(yo, "    "), registro(yo.toUpper(), "Cocina", "COM2"),
              registro(yo, "Barra", "COM4")});

    struct Caso {
        const char* nombre;
        bool encontrada;
        const char* impresora;  // the record left in RegistroComandera
    };
    const Caso casos[] = {
        {"", true, "Cocina"},      // the first with a name, in file order; the blank one is never chosen
        {"BARRA", true, "Barra"},  // by name, whatever its position, without regard to case
        {"cocina", true, "Cocina"},
        {"AJENA", false, "Barra"},   // another workstation's printer; the last record read stays
        {"Sotano", false, "Barra"},
    };
    for (const Caso& c : casos) {
        RegistroComandera() = DatosComandera();
        EXPECT_EQ(buscar(c.nombre), c.encontrada) << c.nombre;
        EXPECT_EQ(RegistroComandera().NombreComandera(), QString::fromUtf8(c.impresora)) << c.nombre;
    }
    buscar("barra");
    EXPECT_EQ(RegistroComandera().Campo(3), "COM4 ");
}

TEST_F(Comanderas, TheFlagIsNeverSetBackToFalse) {
    escribir({registro("OTRAPC|otro", "AJENA")});
    bool encontrada = true;
    TieneComandera(encontrada);
    EXPECT_TRUE(encontrada);
}

TEST_F(Comanderas, AnIncompleteLastRecordIsNotRead) {
    // The tail would match, but it is not a whole record.
    const QByteArray mio = registro(esteEquipo(), "Cocina");
    escribir({registro("OTRAPC|otro", "AJENA")}, mio.left(DatosComandera::kLargoRegistro - 1));
    EXPECT_FALSE(buscar());
    EXPECT_EQ(RegistroComandera().NombreComandera(), "AJENA");

    escribir({registro("OTRAPC|otro", "AJENA"), mio}, QByteArray(100, 'x'));
    EXPECT_TRUE(buscar());
    EXPECT_EQ(RegistroComandera().NombreComandera(), "Cocina");
}

TEST_F(Comanderas, MissingShortOrUnreadableFileFindsNothing) {
    EXPECT_FALSE(buscar());  // no file
    EXPECT_TRUE(RegistroComandera().Vacio());
    EXPECT_FALSE(QFile::exists(ruta));  // nor is one created

    escribir({}, QByteArray(500, ' '));
    EXPECT_FALSE(buscar());
    EXPECT_TRUE(RegistroComandera().Vacio());

    EstablecerArchivoComanderas(carpeta.path());  // a folder, not a file
    EXPECT_FALSE(buscar());
}

}  // namespace
