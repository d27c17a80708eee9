/*
 * Checks the static helpers of clsFunciones, and the command that enciphers a password from its
 * input, against fixed results. Many tests walk a table of cases and stream the input into the
 * failure message, so a broken row can be told apart. The helpers keep settings between calls (the
 * date engine, the date selector, the user name, the dialogs), so a test that changes one affects
 * those after it unless it puts it back. Tests that touch key files or window state first point
 * the data folder at a temporary one; the fixtures for secrets do so, and one of them also makes a
 * key before the test body runs.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>
#include <sys/stat.h>

#include <functional>
#include <tuple>

#include "CarpetaDatosPrueba.h"
#include "CifrarClave.h"
#include "Dialogos.h"
#include "clsFunciones.h"

namespace {

using prueba::OtraCarpetaDatos;

// ---- Field values --------------------------------------------------------

struct CasoNoNulo {
    // A QVariant, so that one table can mix plain values with the kinds of null: one without a
    // type, and ones that know their type but hold nothing.
    QVariant valor;
    QString esperado;
};

// Nulls of any listed type become empty text, so a null double reads "" and not "0". Doubles are
// written out in plain digits with a point and no exponent: 1e-5 gives "0.00001" and 1e20 gives
// all of its 21 digits. Strings keep their trailing blanks, and a date with time drops the time at
// midnight.
TEST(Funciones, NoNuloDaTextoDeCadaTipo) {
    const QList<CasoNoNulo> casos = {
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<QString>()), ""},
        {QVariant(QMetaType::fromType<double>()), ""},
        {QString("abc "), "abc "},
        {12, "12"},
        {qlonglong(-7), "-7"},
        {1234.5, "1234.5"},
        {0.1, "0.1"},
        {1e-5, "0.00001"},
        {1e20, "100000000000000000000"},
        {QDate(2024, 12, 31), "31/12/2024"},
        {QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9)), "31/12/2024 18:05:09"},
        {QDateTime(QDate(2024, 1, 2), QTime(0, 0)), "02/01/2024"},
        {true, "True"},
        {false, "False"},
    };
    for (const auto& c : casos) EXPECT_EQ(clsFunciones::NoNulo(c.valor), c.esperado) << c.valor.typeName();
}

// Dates and times read as Qt writes them with "dd/MM/yyyy" and "HH:mm:ss",
// the time only when it is not midnight, over years near every edge.
TEST(Funciones, NoNuloEscribeFechasComoSuFormato) {
    // The first time is midnight, which must not be written. The next two have a single part that
    // is not zero, so a check of the hour alone would wrongly drop them. The last carries
    // milliseconds, which must not show: it reads "12:00:00".
    const QList<QTime> horas = {QTime(0, 0), QTime(0, 0, 1), QTime(0, 1), QTime(9, 5, 7), QTime(23, 59, 59),
                                QTime(12, 0, 0, 999)};
    int vistas = 0;
    // The years stand on both sides of each change in the number of digits (9 and 10, 99 and 100,
    // 999 and 1000, 9999 and 10000), where the zero padding changes. The list goes from -1 to 1
    // because QDate has no year 0.
    for (int anio : {-1, 1, 9, 10, 99, 100, 999, 1000, 1899, 1900, 1999, 2000, 2026, 9999, 10000}) {
        for (const QDate& d : {QDate(anio, 1, 1), QDate(anio, 2, 28), QDate(anio, 9, 30), QDate(anio, 12, 31)}) {
            ASSERT_TRUE(d.isValid()) << anio;
            for (const QTime& h : horas) {
                const QDateTime f(d, h);
                QString esperado = d.toString(QStringLiteral("dd/MM/yyyy"));
                // The expected text is built with Qt's own formatting, so the helper is compared
                // with an independent result. Milliseconds do not take part in deciding whether it
                // is midnight.
                if (h.hour() || h.minute() || h.second()) esperado += QLatin1Char(' ') + h.toString(QStringLiteral("HH:mm:ss"));
                EXPECT_EQ(clsFunciones::NoNulo(f), esperado) << esperado.toStdString();
                ++vistas;
            }
            EXPECT_EQ(clsFunciones::NoNulo(d), d.toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
    // 15 years by 4 dates by 6 times make 360 rounds. The bound catches an edit of the lists that
    // would leave the loops with little or nothing to check.
    EXPECT_GT(vistas, 300);
    EXPECT_EQ(clsFunciones::NoNulo(QDateTime(QDate(2026, 12, 12), QTime(13, 45, 7))), QStringLiteral("12/12/2026 13:45:07"));
    // An invalid date and time counts as a null and gives empty text.
    EXPECT_EQ(clsFunciones::NoNulo(QDateTime()), QString());
}

// Nulls and text that is no number both give 0, so the result alone cannot tell them from a real
// zero. Text may use the decimal comma: "12,5" is 12.5.
TEST(Funciones, NoNuloNumeroDaCeroParaNuloYTextoNoNumerico) {
    EXPECT_EQ(clsFunciones::NoNuloNumero(QVariant()), 0.0);
    EXPECT_EQ(clsFunciones::NoNuloNumero(QVariant(QMetaType::fromType<int>())), 0.0);
    EXPECT_EQ(clsFunciones::NoNuloNumero(7), 7.0);
    EXPECT_EQ(clsFunciones::NoNuloNumero(QString("12,5")), 12.5);
    EXPECT_EQ(clsFunciones::NoNuloNumero(QString("abc")), 0.0);
}

// ---- Codes and widths ------------------------------------------------------

struct CasoCodigo {
    QString codigo;
    int ancho;
    QString esperado;
};

// Blanks around the code go first, then the content decides the side: digits alone are pushed to
// the right ("12" at width 4 gets two blanks before it), while a code with a letter is filled
// after it ("CB" gets two blanks behind). Both must match the stored key exactly, or a lookup by
// code would miss the row. An empty code becomes a full width of blanks.
TEST(Funciones, CompletarCodigoDaLaFormaGuardadaDeLaClave) {
    const QList<CasoCodigo> casos = {
        {"1", 4, "   1"},         // business unit / cash box
        {" 1 ", 4, "   1"},       // blanks around do not count
        {"12", 4, "  12"},
        {"CB", 4, "CB  "},        // voucher types are stored padded on the right
        {"fc", 4, "fc  "},
        {"A", 4, "A   "},         // a letter brought to width 4
        {"TKFC", 4, "TKFC"},
        {"", 4, "    "},
        {"12345", 4, "12345"},    // never cut into another code
        {"123", 8, "     123"},
        {"00000123", 8, "00000123"},
        {"ART-1", 25, "ART-1                    "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(clsFunciones::CompletarCodigo(c.codigo, c.ancho), c.esperado) << c.codigo.toStdString();
    EXPECT_EQ(clsFunciones::CompletarCodigo("7"), "   7");  // the default width is the 4 of cash boxes
}

struct CasoAncho {
    QString texto;
    int ancho;
    QString esperado;
};

// The result has the asked length in each case: short text is filled on the right and long text is
// cut, "abcdef" at 3 giving "abc". Leading blanks are content and stay. Width 0 gives empty text.
TEST(Funciones, AlinearIzquierdaDaExactamenteElAncho) {
    const QList<CasoAncho> casos = {
        {"abc", 5, "abc  "}, {"abcdef", 3, "abc"}, {"", 2, "  "}, {"x", 0, ""}, {" a", 3, " a "}, {"abc", 3, "abc"},
    };
    for (const auto& c : casos) EXPECT_EQ(clsFunciones::AlinearIzquierda(c.texto, c.ancho), c.esperado);
}

// Unlike AlinearIzquierda, text wider than the column comes back whole: "12345678" at width 7
// keeps its 8 characters. A column out of line can be noticed; an amount missing a digit would
// read as another amount.
TEST(Funciones, AlinearDerechaNoCortaImportes) {
    const QList<CasoAncho> casos = {
        {"12,50", 7, "  12,50"}, {"1234567", 7, "1234567"}, {"12345678", 7, "12345678"}, {"", 2, "  "},
    };
    for (const auto& c : casos) EXPECT_EQ(clsFunciones::AlinearDerecha(c.texto, c.ancho), c.esperado);
}

// Only the right end is stripped, of blanks and null characters in any mixture; the zeros of the
// test's name are QChar(0), not the digit. Blanks on the left stay, as in "  PC1|juan".
TEST(Funciones, QuitarRellenoQuitaBlancosYCerosDeLaDerecha) {
    EXPECT_EQ(clsFunciones::QuitarRelleno("abc   "), "abc");
    EXPECT_EQ(clsFunciones::QuitarRelleno(QString("abc") + QChar(0) + QChar(0) + " "), "abc");
    EXPECT_EQ(clsFunciones::QuitarRelleno("  PC1|juan  "), "  PC1|juan");
    EXPECT_EQ(clsFunciones::QuitarRelleno("    "), "");
}

// ---- Paths ---------------------------------------------------------------------

TEST(Funciones, AgregarBarraDejaUnaSolaBarraFinal) {
    // Repeated slashes at the end shrink to one, and a closing backslash turns into a slash. The
    // empty path must stay empty: adding a slash to it would turn "no folder" into the root of the
    // file system.
    const QList<QPair<QString, QString>> casos = {
        {"/tmp", "/tmp/"},      {"/tmp/", "/tmp/"},       {"/tmp//", "/tmp/"}, {"/", "/"},
        {"", ""},               {"datos\\", "datos/"},    {"rel/dir", "rel/dir/"},
        {"/a b/c", "/a b/c/"},
    };
    for (const auto& [ruta, esperado] : casos) EXPECT_EQ(clsFunciones::AgregarBarra(ruta), esperado) << ruta.toStdString();
}

// The cut falls after the last separator, slash or backslash. The folder keeps that separator, so
// folder and name joined give the input again. The name still includes the extension, which is
// what follows the last dot, without the dot and in its own case: "archivo.tar.gz" gives "gz".
TEST(Funciones, SepararRutaArchivoDaCarpetaNombreYExtension) {
    struct Caso {
        QString ruta, carpeta, nombre, extension;
    };
    const QList<Caso> casos = {
        {"/tmp/a/b.html", "/tmp/a/", "b.html", "html"},
        {"b", "", "b", ""},
        {"C:\\x\\y.Pdf", "C:\\x\\", "y.Pdf", "Pdf"},
        {"/tmp/dir/", "/tmp/dir/", "", ""},
        {"/tmp/archivo.tar.gz", "/tmp/", "archivo.tar.gz", "gz"},
    };
    for (const auto& c : casos) {
        QString carpeta, nombre, extension;
        clsFunciones::SepararRutaArchivo(c.ruta, &carpeta, &nombre, &extension);
        EXPECT_EQ(carpeta, c.carpeta) << c.ruta.toStdString();
        EXPECT_EQ(nombre, c.nombre) << c.ruta.toStdString();
        EXPECT_EQ(extension, c.extension) << c.ruta.toStdString();
    }
}

// ---- Numbers ---------------------------------------------------------------------

struct CasoNumero {
    // One row shape serves both the money and the integer tests; the latter casts the expected
    // value to int.
    QString texto;
    double esperado;
    // Needed beside the value because 0 has two meanings here: empty or blank text is a good zero,
    // while unreadable text also gives 0 but with the flag false.
    bool ok;
};

// With both separators present, the last one is the decimal mark, so "1.234,50" and "1,234.50" are
// both 1234.5. A lone point is decimal, but repeated points group thousands: "1.234.567" is a
// whole number. The result is rounded to four decimals, halves to the even digit: 0.00005 falls to
// 0 and 0.00015 rises to 0.0002. A second decimal comma makes the text unreadable.
TEST(Funciones, TextoAMonedaLeeAmbasNotacionesConCuatroDecimales) {
    const QList<CasoNumero> casos = {
        {"", 0, true},
        {"   ", 0, true},
        {"1234.5", 1234.5, true},
        {"1.234,50", 1234.5, true},
        {"1234,5", 1234.5, true},
        {"1,234.50", 1234.5, true},
        {"1.234.567", 1234567, true},
        {" -12,3456 ", -12.3456, true},
        {"+3", 3, true},
        {"0.00005", 0.0, true},   // halves to even
        {"0.00015", 0.0002, true},
        {"0.000151", 0.0002, true},
        {"-0.00015", -0.0002, true},
        {"2.71828", 2.7183, true},
        {"1e-05", 0.0, true},
        {"1.5E+3", 1500, true},
        {".5", 0.5, true},
        {"abc", 0, false},
        {"-", 0, false},
        {"12a", 0, false},
        {"1.234,5,6", 0, false},
    };
    for (const auto& c : casos) {
        // Starts as the opposite of what is expected, so a call that never wrote the flag would
        // fail the check below.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(clsFunciones::TextoAMoneda(c.texto, &ok), c.esperado) << c.texto.toStdString();
        EXPECT_EQ(ok, c.ok) << c.texto.toStdString();
    }
}

// A half goes to the even neighbour on either side of zero: 1235.5 and 1234.5 become 1236 and
// 1234, and -2.5 becomes -2. The double nearest to 1.015 lies slightly below it, so rounding the
// raw binary value would give 1.01; the row asks for 1.02, the result for the decimal number as
// written.
TEST(Funciones, RedondearMonedaRedondeaLasMitadesAlPar) {
    struct Caso {
        double importe;
        int decimales;
        double esperado;
    };
    const QList<Caso> casos = {
        {1235.5, 0, 1236}, {1234.5, 0, 1234}, {1.015, 2, 1.02}, {1.025, 2, 1.02}, {0.125, 2, 0.12},
        {-2.5, 0, -2},     {-3.5, 0, -4},     {1.2345, 4, 1.2345}, {1234.5678, 2, 1234.57},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(clsFunciones::RedondearMoneda(c.importe, c.decimales), c.esperado) << c.importe;
}

// Decimals are rounded and not cut, halves to even: "2,5" gives 2 but "3.5" gives 4. Empty text is
// again a good zero.
TEST(Funciones, TextoAEnteroYEsNumerico) {
    const QList<CasoNumero> enteros = {
        {"3", 3, true}, {"2,5", 2, true}, {"3.5", 4, true}, {"", 0, true}, {"x", 0, false}, {"-7", -7, true},
    };
    for (const auto& c : enteros) {
        bool ok = !c.ok;
        EXPECT_EQ(clsFunciones::TextoAEntero(c.texto, &ok), int(c.esperado)) << c.texto.toStdString();
        EXPECT_EQ(ok, c.ok) << c.texto.toStdString();
    }
    EXPECT_DOUBLE_EQ(clsFunciones::TextoADoble("1.234,5"), 1234.5);
    // TextoADoble keeps the six decimals, where TextoAMoneda would stop at four.
    EXPECT_DOUBLE_EQ(clsFunciones::TextoADoble("0.123456"), 0.123456);

    // Stricter than the readers on empty text: they take "" as zero, but here it is not a number.
    // "12,", an amount with its decimals still to be typed, does count as one.
    const QList<QPair<QString, bool>> numericos = {
        {"", false}, {"12", true}, {"1.234,5", true}, {"abc", false}, {"-", false}, {"1e5", true}, {"12,", true},
    };
    for (const auto& [texto, esperado] : numericos) EXPECT_EQ(clsFunciones::EsNumerico(texto), esperado) << texto.toStdString();
}

// The input is text with a decimal point; the output has points for thousands, a comma and two
// decimals. Halves go to even here too, so "0.125" gives "0,12". Text that is no number comes back
// as it was.
TEST(Funciones, FormatoImporteEsArgentino) {
    EXPECT_EQ(clsFunciones::FormatoImporte("1234.5"), "1.234,50");
    EXPECT_EQ(clsFunciones::FormatoImporte("-0.5"), "-0,50");
    EXPECT_EQ(clsFunciones::FormatoImporte("0.125"), "0,12");
    EXPECT_EQ(clsFunciones::FormatoImporte("abc"), "abc");
}

// ---- Texts -----------------------------------------------------------------------------

TEST(Funciones, ReemplazosYLimpieza) {
    EXPECT_EQ(clsFunciones::ReemplazarCaracter("a'b'c", "'", ","), "a,b,c");
    // Without a replacement the character is removed.
    EXPECT_EQ(clsFunciones::ReemplazarCaracter("a|b|", "|"), "ab");
    // An empty search text matches nothing, so the input stays whole.
    EXPECT_EQ(clsFunciones::ReemplazarCaracter("abc", ""), "abc");
    EXPECT_EQ(clsFunciones::ReemplazarCadena("a|b|c", "|", ",V_MA_ARTICULOS."), "a,V_MA_ARTICULOS.b,V_MA_ARTICULOS.c");
    // Control characters and the apostrophe are dropped, but carriage return, line feed and tab
    // are kept, so text of several lines keeps its layout.
    EXPECT_EQ(clsFunciones::LimpiarTexto(QString("a") + QChar(1) + "b'c\r\nd\te" + QChar(0)), "abc\r\nd\te");
    EXPECT_EQ(clsFunciones::LimpiarTexto("Año ñandú"), "Año ñandú");
    EXPECT_EQ(clsFunciones::ContarPalabras(""), 0);
    EXPECT_EQ(clsFunciones::ContarPalabras("  LEN  "), 1);
    // A run of blanks separates only once and blanks at the ends add nothing: the two blanks
    // before "with(nolock)" still leave seven words.
    EXPECT_EQ(clsFunciones::ContarPalabras("Select TOP 1 * from Control_Acceso  with(nolock) "), 7);
}

// Trailing blanks and letter case are ignored, so "FC  " finds "FC" and "fce" finds "FCE". An
// element must match as a whole, and empty text is not found. The flag is optional.
TEST(Funciones, EstaEnListaComparaComoLaBase) {
    const QStringList lista = {"FC", "NC", "ND", "FCE"};
    bool encontrado = false;
    EXPECT_TRUE(clsFunciones::EstaEnLista("FC  ", lista, &encontrado));
    EXPECT_TRUE(encontrado);
    EXPECT_TRUE(clsFunciones::EstaEnLista("fce", lista));
    // The flag is still true from the first call, so finding it false afterwards shows that a miss
    // writes it too.
    EXPECT_FALSE(clsFunciones::EstaEnLista("FP", lista, &encontrado));
    EXPECT_FALSE(encontrado);
    EXPECT_FALSE(clsFunciones::EstaEnLista("", lista));
}

// ---- Dates -----------------------------------------------------------------------------

TEST(Funciones, TextoAFechaLeeLasFormasDelSistema) {
    struct Caso {
        QString texto;
        QDateTime esperado;  // invalid: no date
    };
    // With slashes the day comes first: "1/2/2024" is 1 February, and "12/31/2024" is refused
    // instead of having its parts swapped. A year of two digits gets its century, 24 giving 2024
    // and 95 giving 1995. A day that does not exist, such as 31 February, gives no date and does
    // not roll over into March.
    const QList<Caso> casos = {
        {"31/12/2024", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
        {"1/2/2024", QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
        {"31/12/24", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
        {"01/01/95", QDateTime(QDate(1995, 1, 1), QTime(0, 0))},
        {"31-12-2024 18:05", QDateTime(QDate(2024, 12, 31), QTime(18, 5))},
        {"31/12/2024 18:05:09", QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9))},
        {"2024-12-31", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
        {"2024-12-31 18:05:09", QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9))},
        {"31/02/2024", {}},
        {"12/31/2024", {}},
        {"000100000001A", {}},
        {"", {}},
    };
    for (const auto& c : casos) {
        const auto fecha = clsFunciones::TextoAFecha(c.texto);
        if (c.esperado.isValid()) {
            // Must stop the test here, as the next line reads the optional's value.
            ASSERT_TRUE(fecha.has_value()) << c.texto.toStdString();
            EXPECT_EQ(*fecha, c.esperado) << c.texto.toStdString();
        } else {
            EXPECT_FALSE(fecha.has_value()) << c.texto.toStdString();
        }
    }
}

// Blank text becomes NULL. Text that is no date becomes a quoted literal with its apostrophes
// doubled, so "1' OR '1'='1" stays a single string inside the statement and adds no condition to
// it.
TEST(Funciones, FechaSQLEscribeElLiteralDelMotorYNuncaSQLCrudo) {
    const QDateTime fecha(QDate(2024, 12, 31), QTime(0, 0));
    for (const auto motor : {DialectoSQL::Motor::SqlServer, DialectoSQL::Motor::Sqlite}) {
        EXPECT_EQ(clsFunciones::FechaSQL("31/12/2024", motor), DialectoSQL::Crear(motor)->LiteralFecha(fecha));
        EXPECT_EQ(clsFunciones::FechaSQL("  ", motor), "NULL");
        EXPECT_EQ(clsFunciones::FechaSQL("1' OR '1'='1", motor), "'1'' OR ''1''=''1'");
    }
    // The form with one argument writes for the engine set last. Setting one and then the other
    // shows that it follows the change; SQLite stays set when the test ends.
    clsFunciones::EstablecerMotorFechas(DialectoSQL::Motor::SqlServer);
    EXPECT_EQ(clsFunciones::FechaSQL("31/12/2024"),
              DialectoSQL::Crear(DialectoSQL::Motor::SqlServer)->LiteralFecha(fecha));
    clsFunciones::EstablecerMotorFechas(DialectoSQL::Motor::Sqlite);
    EXPECT_EQ(clsFunciones::FechaSQL("31/12/2024"), DialectoSQL::Crear(DialectoSQL::Motor::Sqlite)->LiteralFecha(fecha));
}

TEST(Funciones, SeleccionarFechaDevuelveLaFechaElegida) {
    QDate inicial;
    // The selector stands in for the calendar window, so no one has to click. It holds a reference
    // to the local variable of this test and must not stay registered after it.
    clsFunciones::EstablecerSelectorFecha([&](const QDate& d) {
        inicial = d;
        return std::optional<QDate>(QDate(2025, 1, 15));
    });
    QString texto = "10/01/2025";
    EXPECT_TRUE(clsFunciones::SeleccionarFecha(texto));
    // The date read from the text is the one the selector starts on. The text is both input and
    // output: it is rewritten as "15/01/2025" once a date is chosen.
    EXPECT_EQ(inicial, QDate(2025, 1, 10));
    EXPECT_EQ(texto, "15/01/2025");

    // An empty optional means the user chose nothing: the call returns false and the text keeps
    // its earlier date.
    clsFunciones::EstablecerSelectorFecha([](const QDate&) { return std::optional<QDate>(); });
    EXPECT_FALSE(clsFunciones::SeleccionarFecha(texto));
    EXPECT_EQ(texto, "15/01/2025");
    clsFunciones::EstablecerSelectorFecha(nullptr);
}

// ---- Stored secrets ------------------------------------------------------------------

class Secretos : public ::testing::Test {
protected:
    // Declared before the member below because members are built in this order and destroyed in
    // reverse: the folder exists when its path is taken, and is deleted only after the data folder
    // has been switched back.
    QTemporaryDir carpeta;
    OtraCarpetaDatos datos{carpeta.path()};
};

// An installation that has its key, as every one has after its first start.
class SecretosConLlave : public Secretos {
protected:
    // A fatal failure here keeps the test body from running, so the tests may count on a key being
    // there.
    void SetUp() override { ASSERT_TRUE(clsFunciones::CrearArchivoClave()); }
};

// The optional separates failure from an empty secret: "" is enciphered like any other text and
// comes back as "", with a value. The other texts cover accents, the euro sign, line breaks and a
// length of 500.
TEST_F(SecretosConLlave, IdaYVueltaConAcentosYVacio) {
    const QStringList textos = {"", "prunelo", "Corvane", "Año ñandú ÁÉÍÓÚ € ü", "con, coma; y\r\nsalto",
                                QString(500, QChar('x'))};
    for (const QString& t : textos) {
        const auto cifrado = clsFunciones::Encriptar(t);
        ASSERT_TRUE(cifrado.has_value());
        const auto claro = clsFunciones::Desencriptar(*cifrado);
        ASSERT_TRUE(claro.has_value()) << t.toStdString();
        EXPECT_EQ(*claro, t);
    }
}

TEST_F(SecretosConLlave, ElCifradoEsTextoSeguroYCambiaCadaVez) {
    const auto a = clsFunciones::Encriptar("prunelo");
    const auto b = clsFunciones::Encriptar("prunelo");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);  // a fresh nonce every time
    // The third sample is 300 characters outside ASCII, so that the output is checked for long
    // input that is not plain letters as well.
    for (const QString& c : {*a, *b, *clsFunciones::Encriptar(QString(300, QChar(0xF1)))}) {
        // These characters separate or quote values in delimited lists, settings lines and
        // connection strings. A secret containing one could be cut or misread where it is stored.
        // The equals sign also rules out base64 padding.
        for (const char prohibido : {',', '\r', '\n', ' ', '=', ';', '"', '\'', '|'})
            EXPECT_FALSE(c.contains(QLatin1Char(prohibido))) << c.toStdString();
        EXPECT_FALSE(c.contains("prunelo"));
        bool latin = true;
        for (const QChar ch : c) latin = latin && ch.unicode() < 128;
        EXPECT_TRUE(latin);
    }
}

TEST_F(SecretosConLlave, TextoAlteradoOAjenoDaError) {
    const QString bueno = *clsFunciones::Encriptar("prunelo");
    // Each entry breaks the form in its own way: no prefix, nothing after the prefix, characters
    // outside the alphabet, too short, one character missing, one too many, and a good text
    // without its first four characters, "cx1.".
    QList<QString> malos = {"", "prunelo", "cx1.", "cx1.!!!!", "cx1.AAAA", bueno.left(bueno.size() - 1),
                            bueno + "A", bueno.mid(4)};
    // Position 4 is the first character after the prefix; the others fall further in, halfway and
    // at the end. The last character of unpadded base64 can hold bits that belong to no byte, yet
    // a change there must be refused as well.
    for (qsizetype i : {qsizetype(4), qsizetype(20), bueno.size() / 2, bueno.size() - 1}) {
        QString alterado = bueno;
        // Picks A or B, whichever differs from what is there, so the text really changes.
        alterado[i] = alterado[i] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        malos << alterado;
    }
    // Well-formed text of our shape, but not made with this key.
    malos << "cx1." + QByteArray(60, '\x5a').toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    for (const QString& m : malos) EXPECT_FALSE(clsFunciones::Desencriptar(m).has_value()) << m.toStdString();
}

// Only the explicit call makes a key: enciphering without one gives nothing
// and leaves no file, so a database brought without its key file never
// meets a new key that cannot open its secrets.
TEST_F(Secretos, LaClaveSeCreaSoloAPedidoConPermiso600YSeReusa) {
    // The order of the steps matters: the file's absence is checked again after each call that
    // might have made it, and the key is created only after that.
    const QString archivo = clsFunciones::ArchivoClave();
    EXPECT_EQ(QFileInfo(archivo).path(), QDir(carpeta.path()).absolutePath());
    EXPECT_FALSE(QFile::exists(archivo));
    EXPECT_FALSE(clsFunciones::Desencriptar("cx1.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA").has_value());
    EXPECT_FALSE(QFile::exists(archivo));  // deciphering never creates a key
    EXPECT_FALSE(clsFunciones::Encriptar("prunelo").has_value());
    EXPECT_FALSE(QFile::exists(archivo));  // nor does enciphering
    // A notice is returned only while there is no usable key. It has to name the full path, so the
    // user knows where the copied file goes.
    const std::optional<QString> aviso = clsFunciones::AvisoArchivoClave();
    ASSERT_TRUE(aviso.has_value());
    EXPECT_TRUE(aviso->contains(archivo)) << aviso->toStdString();
    EXPECT_TRUE(aviso->contains("Copie allí el archivo cierrecaja.key")) << aviso->toStdString();
    // An installation's first desk has no other to copy it from.
    EXPECT_TRUE(aviso->contains("cierrecaja --cifrar-clave --nueva-llave")) << aviso->toStdString();

    ASSERT_TRUE(clsFunciones::CrearArchivoClave());
    EXPECT_FALSE(clsFunciones::AvisoArchivoClave().has_value());
    const QString cifrado = *clsFunciones::Encriptar("prunelo");
    ASSERT_TRUE(QFile::exists(archivo));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(archivo).constData(), &st), 0);
    // Only the owner may read and write the key. The mask leaves out the bits of the mode that
    // tell the file type.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray clave = f.readAll();
    f.close();
    EXPECT_EQ(clave.size(), 32);

    ASSERT_TRUE(clsFunciones::Encriptar("otro").has_value());
    // Success means that a key is there, not that one was made: a second call returns true and
    // leaves the 32 bytes alone. Replacing them would make the secrets enciphered so far
    // unreadable.
    ASSERT_TRUE(clsFunciones::CrearArchivoClave());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), clave);  // the same key, not a new one
    f.close();
    EXPECT_EQ(clsFunciones::Desencriptar(cifrado).value_or("?"), "prunelo");
}

TEST_F(SecretosConLlave, OtraInstalacionNoPuedeDescifrar) {
    const QString cifrado = *clsFunciones::Encriptar("prunelo");
    {
        QTemporaryDir otra;
        OtraCarpetaDatos cambio(otra.path());
        // Fails because this folder has no key at all, which also shows that the first folder's
        // key is not remembered. The same check further down fails for the other reason, a key
        // that is there but differs.
        EXPECT_FALSE(clsFunciones::Desencriptar(cifrado).has_value());
        ASSERT_TRUE(clsFunciones::CrearArchivoClave());  // the other installation's own key
        ASSERT_TRUE(clsFunciones::Encriptar("algo").has_value());
        EXPECT_FALSE(clsFunciones::Desencriptar(cifrado).has_value());
    }
    // Leaving the block put the first data folder back, and its key still opens the text.
    EXPECT_EQ(clsFunciones::Desencriptar(cifrado).value_or("?"), "prunelo");
}

// A user about to store a secret is asked only when the key file is
// missing; an unreadable or damaged one is never replaced and nobody is
// asked, and a key already there is used without a word.
TEST_F(Secretos, PedirLaLlavePreguntaSoloCuandoFaltaYNuncaReemplazaUna) {
    const QString archivo = clsFunciones::ArchivoClave();
    struct Caso {
        const char* nombre;
        // Null and empty differ here: a default QByteArray is null and means that no file is
        // written.
        QByteArray contenido;  // of the key file beforehand; null: none
        // Queued for the scripted dialog; the rows that expect no question leave it unused.
        int respuesta;
        bool pregunta;
        bool lista;            // a key to store with afterwards
    };
    const Caso casos[] = {
        {"missing, Sí", {}, vb::vbYes, true, true},
        {"missing, No", {}, vb::vbNo, true, false},
        {"damaged", QByteArray("corta"), vb::vbYes, false, false},
        {"there", QByteArray(32, '\x07'), vb::vbYes, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears what the row before left, so that each starts with no key file.
        QFile::remove(archivo);
        if (!c.contenido.isNull()) {
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contenido);
        }
        // Created anew for each row, so the messages counted below belong to that row alone.
        GuionDialogos guion;
        guion->respuestas = {c.respuesta};
        const std::optional<QString> motivo = clsFunciones::PedirArchivoClave();
        EXPECT_EQ(guion->mensajes.size(), c.pregunta ? 1 : 0);
        // No reason returned means the secret can be stored, so the reason must be absent exactly
        // when the row expects a usable key.
        EXPECT_EQ(!motivo.has_value(), c.lista) << motivo.value_or("").toStdString();
        if (motivo) EXPECT_TRUE(motivo->contains(archivo)) << motivo->toStdString();
        EXPECT_EQ(clsFunciones::Encriptar("x").has_value(), c.lista);
        QFile f(archivo);
        if (!c.contenido.isNull()) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.contenido);  // never replaced
        } else {
            // With no file beforehand, one exists afterwards only if the user answered Sí.
            EXPECT_EQ(f.exists(), c.lista);
        }
    }
    QFile::remove(archivo);
}

// A key file that turns up while the question is open (another desk copying
// its key in) is kept on "Sí": a whole one is used, a damaged one is told as
// the file's own fault with its own remedy, never as the folder's permission.
TEST_F(Secretos, UnaLlaveQueLlegaMientrasSePreguntaSeConservaYSeDiceSuFalla) {
    // Writes the key file at the moment the question is shown: after PedirArchivoClave found it
    // missing, and before it gets the answer and acts on it. That gap cannot be reached by
    // preparing files before the call.
    class CopiaMientrasPregunta : public DialogosGuion {
    public:
        QByteArray contenido;
        int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
            // Being local, the file is closed and its bytes written out before the caller gets the
            // answer and looks at it.
            QFile f(clsFunciones::ArchivoClave());
            if (f.open(QIODevice::WriteOnly)) f.write(contenido);
            return DialogosGuion::MsgBox(texto, estilo, titulo);
        }
    };
    const QString archivo = clsFunciones::ArchivoClave();
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        bool lista;
    };
    const Caso casos[] = {
        {"dañada", QByteArray("media llave"), false},
        {"entera", QByteArray(32, '\x05'), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(archivo);
        CopiaMientrasPregunta guion;
        guion.contenido = c.contenido;
        guion.respuestas = {vb::vbYes};
        EstablecerDialogos(&guion);
        const std::optional<QString> motivo = clsFunciones::PedirArchivoClave();
        // The registered pointer refers to a local object, so it is withdrawn before the object
        // dies, and before the assertion below, which could leave the test early.
        EstablecerDialogos(nullptr);
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_TRUE(guion.mensajes[0].texto.contains(QStringLiteral("primera estación")));
        EXPECT_EQ(!motivo.has_value(), c.lista) << motivo.value_or("").toStdString();
        if (motivo) {
            // The reason is the same text the general notice gives for this file, so both ways of
            // finding the damage tell the user the same thing.
            EXPECT_EQ(*motivo, *clsFunciones::AvisoArchivoClave());
            EXPECT_TRUE(motivo->contains(QStringLiteral("\"%1\" está dañado").arg(archivo))) << motivo->toStdString();
            EXPECT_TRUE(motivo->contains(QStringLiteral("Reemplácelo por el cierrecaja.key"))) << motivo->toStdString();
            EXPECT_FALSE(motivo->contains(QStringLiteral("permiso de escritura"))) << motivo->toStdString();
        }
        EXPECT_EQ(clsFunciones::Encriptar("x").has_value(), c.lista);
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.contenido);  // the file that came is the one kept
    }
    QFile::remove(archivo);
}

TEST_F(Secretos, UnArchivoDeClaveDanadoNoSeReemplaza) {
    const QString archivo = clsFunciones::ArchivoClave();
    {
        // The inner block closes the file, so its five bytes are on disk before the calls below
        // read it.
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("corto");
    }
    EXPECT_FALSE(clsFunciones::Encriptar("prunelo").has_value());
    // Asking for a key outright does not replace a damaged file either: the call reports failure
    // and the content stays, as the last check shows.
    EXPECT_FALSE(clsFunciones::CrearArchivoClave());
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("corto"));
}

// A secret that cannot be read because of the key file says what is wrong
// with the file and where it was looked for, never "another installation's
// key"; a key file that reads gives no such reason.
TEST_F(SecretosConLlave, UnArchivoDeClaveFaltanteODanadoSeNombraComoTal) {
    const QString archivo = clsFunciones::ArchivoClave();
    const QString cifrado = *clsFunciones::Encriptar("prunelo");
    EXPECT_FALSE(clsFunciones::ProblemaArchivoClave().has_value());
    EXPECT_FALSE(clsFunciones::CifradoSinLlave(cifrado));
    // Kept so that the same key can be put back at the end; a new one could not open the text. The
    // lambda is called on the spot, which closes the file as well.
    const QByteArray llave = [&] {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    struct Caso {
        const char* nombre;
        // A failed assertion inside one of these returns from the lambda only, so the checks of
        // that row still run.
        std::function<void()> preparar;
        const char* dice;
    };
    const Caso casos[] = {
        {"falta", [&] { QFile::remove(archivo); }, "No se encuentra el archivo de llave"},
        {"corto",
         [&] {
             QFile f(archivo);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("corto");
         },
         "está dañado"},
        {"una carpeta en su lugar",
         [&] {
             QFile::remove(archivo);
             // A folder under the key file's name exists but cannot be read as a file, so it has
             // to be told as damaged and not as missing.
             ASSERT_TRUE(QDir().mkpath(archivo));
         },
         "está dañado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        const std::optional<QString> problema = clsFunciones::ProblemaArchivoClave();
        ASSERT_TRUE(problema.has_value());
        EXPECT_TRUE(problema->contains(c.dice)) << problema->toStdString();
        EXPECT_TRUE(problema->contains(archivo)) << problema->toStdString();
        EXPECT_TRUE(clsFunciones::CifradoSinLlave(cifrado));
        // Only one of the two explanations may hold: without a readable key nothing shows that the
        // text was made with another one.
        EXPECT_FALSE(clsFunciones::CifradoConOtraLlave(cifrado));
        EXPECT_FALSE(clsFunciones::Desencriptar(cifrado).has_value());
        // Takes away the folder if the row made one; the next line does the same for a file.
        QDir(archivo).removeRecursively();
        QFile::remove(archivo);
    }
    // The key back in place: the secret reads again.
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(llave);
    f.close();
    EXPECT_EQ(clsFunciones::Desencriptar(cifrado).value_or("?"), "prunelo");
}

// "cierrecaja --cifrar-clave" makes a key only when asked to, says so when it
// does, and never replaces a key file that is there.
TEST_F(Secretos, ElComandoCreaUnaLlaveSoloConSuOpcion) {
    const QString archivo = clsFunciones::ArchivoClave();
    // Runs the command on buffers in place of the standard streams and returns its exit code with
    // what it wrote.
    auto cifrar = [](bool nuevaLlave, QString* error, QString* aviso) {
        QBuffer entrada, salida;
        // The line end is not part of the secret: the text deciphered below is "prunelo" without
        // it.
        entrada.setData("prunelo\n");
        entrada.open(QIODevice::ReadOnly);
        salida.open(QIODevice::WriteOnly);
        const int codigo = CifrarClaveDeEntrada(entrada, salida, error, nuevaLlave, aviso);
        return std::pair{codigo, QString::fromLatin1(salida.data())};
    };
    QString error, aviso;
    // No key file, no option: refused, nothing made.
    auto [codigo, salida] = cifrar(false, &error, &aviso);
    EXPECT_EQ(codigo, 1);
    EXPECT_TRUE(salida.isEmpty());
    EXPECT_FALSE(QFile::exists(archivo));
    EXPECT_TRUE(error.contains("No se encuentra el archivo de llave")) << error.toStdString();
    EXPECT_TRUE(error.contains(archivo)) << error.toStdString();
    EXPECT_TRUE(error.contains("--nueva-llave")) << error.toStdString();
    EXPECT_TRUE(aviso.isEmpty());

    // With it: a new key, and the notice says where and what it means.
    error.clear();
    std::tie(codigo, salida) = cifrar(true, &error, &aviso);
    EXPECT_EQ(codigo, 0) << error.toStdString();
    ASSERT_TRUE(QFile::exists(archivo));
    EXPECT_EQ(clsFunciones::Desencriptar(salida.trimmed()).value_or("?"), "prunelo");
    EXPECT_TRUE(aviso.contains("Se creó una llave nueva")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(archivo)) << aviso.toStdString();

    // A key there is used, with the option too, and nothing is said.
    const QByteArray llave = [&] {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // With a key in place the option changes nothing: the text still opens, and no notice is given
    // because no key was made.
    for (bool nuevaLlave : {false, true}) {
        aviso.clear();
        std::tie(codigo, salida) = cifrar(nuevaLlave, &error, &aviso);
        EXPECT_EQ(codigo, 0);
        EXPECT_TRUE(aviso.isEmpty());
        EXPECT_EQ(clsFunciones::Desencriptar(salida.trimmed()).value_or("?"), "prunelo");
    }

    // A damaged key file is never replaced, not even when asked for a key.
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("corto");
    }
    std::tie(codigo, salida) = cifrar(true, &error, &aviso);
    EXPECT_EQ(codigo, 1);
    EXPECT_TRUE(salida.isEmpty());
    EXPECT_TRUE(error.contains("está dañado")) << error.toStdString();
    EXPECT_TRUE(error.contains("No se reemplaza")) << error.toStdString();
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Still the damaged content, so the failed command wrote nothing over it.
    EXPECT_EQ(f.readAll(), QByteArray("corto"));
    EXPECT_NE(llave, QByteArray("corto"));
}

// ---- Error dialog -----------------------------------------------------------------------

TEST(Funciones, MensajeErrorDevuelveLaRespuestaDelUsuario) {
    GuionDialogos guion;
    // The answers are handed out in order, one to each dialog shown.
    guion->respuestas = {4, 5, 2};
    ErrorInfo error{13, " No coinciden los tipos ", "Cierre", {}};
    EXPECT_EQ(clsFunciones::MensajeError(error, 18, "Generar"), 4);
    EXPECT_EQ(clsFunciones::MensajeError(error), 5);
    EXPECT_EQ(clsFunciones::MensajeError(ErrorInfo{-2147217900, "Sintaxis", {}, {}}, 5, "Aviso al operador"), 2);
    ASSERT_EQ(guion->mensajes.size(), 3);
    const auto& m = guion->mensajes[0];
    // The number goes in parentheses before the description, whose outer blanks are removed.
    EXPECT_TRUE(m.texto.contains("(13) No coinciden los tipos"));
    EXPECT_TRUE(m.texto.contains("Generar"));
    EXPECT_EQ(m.estilo, 18);
    EXPECT_EQ(m.icono(), vb::vbCritical);
    EXPECT_EQ(guion->mensajes[1].estilo, 18);  // the default buttons: abort, retry, ignore
    EXPECT_TRUE(guion->mensajes[2].texto.contains("(-2147217900)"));
    EXPECT_EQ(guion->mensajes[2].botones(), vb::vbRetryCancel);

    // An error without a number or text returns 0 and shows nothing; the count below stays at
    // three.
    EXPECT_EQ(clsFunciones::MensajeError(ErrorInfo{}), 0);
    EXPECT_EQ(guion->mensajes.size(), 3);  // no error, no dialog
}

// ---- Windows -----------------------------------------------------------------------------

TEST(Funciones, EstadoDeVentanaPorVentanaYUsuario) {
    QTemporaryDir carpeta;
    OtraCarpetaDatos datos(carpeta.path());
    clsFunciones::EstablecerUsuario("cajero");

    QWidget original;
    original.setObjectName("FrmDetalleCaja");
    original.setGeometry(100, 120, 420, 310);
    // State is kept by user, window name and key. A second widget with the same object name plays
    // the part of the same window opened again.
    clsFunciones::GuardarEstadoFormulario(&original, "");
    EXPECT_TRUE(QFile::exists(carpeta.path() + "/ventanas.ini"));

    QWidget restaurada;
    restaurada.setObjectName("FrmDetalleCaja");
    // A size unlike the saved one, so that the check shows the restore really changed it.
    restaurada.resize(200, 100);
    EXPECT_TRUE(clsFunciones::RestaurarEstadoFormulario(&restaurada, ""));
    EXPECT_EQ(restaurada.size(), QSize(420, 310));

    QWidget otraVentana;
    otraVentana.setObjectName("FrmArqueo");
    otraVentana.resize(200, 100);
    EXPECT_FALSE(clsFunciones::RestaurarEstadoFormulario(&otraVentana));
    EXPECT_EQ(otraVentana.size(), QSize(200, 100));

    QWidget conClave;
    conClave.setObjectName("FrmDetalleCaja");
    // A state saved under one key is not used for another: only the empty key was saved, so
    // "rango" finds nothing.
    EXPECT_FALSE(clsFunciones::RestaurarEstadoFormulario(&conClave, "rango"));

    // A name with a slash must work as one user name and must not reach the state saved by the
    // first user. The window then keeps its own size.
    clsFunciones::EstablecerUsuario("OTRO/USUARIO");
    QWidget deOtro;
    deOtro.setObjectName("FrmDetalleCaja");
    deOtro.resize(200, 100);
    EXPECT_FALSE(clsFunciones::RestaurarEstadoFormulario(&deOtro));
    EXPECT_EQ(deOtro.size(), QSize(200, 100));

    clsFunciones::EstablecerUsuario("CAJERO");  // user names are not case-sensitive
    // Restoring without a key finds what was saved with the empty one.
    EXPECT_TRUE(clsFunciones::RestaurarEstadoFormulario(&deOtro));
    EXPECT_EQ(deOtro.size(), QSize(420, 310));
    // The user name outlives the test, so it is cleared.
    clsFunciones::EstablecerUsuario({});
    EXPECT_FALSE(clsFunciones::RestaurarEstadoFormulario(nullptr));
}

TEST(Funciones, ConfigurarFormularioYArreglosDeControles) {
    QWidget ventana;
    clsFunciones::ConfigurarFormulario(&ventana, 0);
    EXPECT_EQ(ventana.locale(), QLocale(QLocale::Spanish, QLocale::Argentina));

    QLineEdit suelto, indexado;
    // Having the property is what marks a member of a control array. The value 0 is chosen because
    // it is a valid index that a test for truth would miss.
    indexado.setProperty("Index", 0);
    // Starts true, so the false expected below must have been written by the call.
    bool es = true;
    EXPECT_FALSE(clsFunciones::EsArregloDeControles(&suelto, &es));
    EXPECT_FALSE(es);
    EXPECT_TRUE(clsFunciones::EsArregloDeControles(&indexado, &es));
    EXPECT_TRUE(es);
    EXPECT_FALSE(clsFunciones::EsArregloDeControles(nullptr));
}

// ---- Windows-1252 -----------------------------------------------------------------------

TEST(Funciones, Windows1252IdaYVuelta) {
    // Holds each of the 256 byte values. Windows-1252 assigns no character to five of them, yet
    // these too must survive the trip both ways and count as exact.
    QByteArray todos;
    for (int b = 0; b < 256; ++b) todos += char(b);
    bool exacto = false;
    EXPECT_EQ(clsFunciones::HaciaWindows1252(clsFunciones::DesdeWindows1252(todos), &exacto), todos);
    EXPECT_TRUE(exacto);

    // A hex escape takes in every hex digit that follows, so these only work because the next
    // character is not one. A letter from a to f after the escape would need the literal split in
    // two.
    EXPECT_EQ(clsFunciones::DesdeWindows1252("A\xF1o \x80 \x93x\x94"), QString("Año € “x”"));
    EXPECT_EQ(clsFunciones::HaciaWindows1252("Año Ñ €"), QByteArray("A\xF1o \xD1 \x80"));
    // A character with no place in Windows-1252 becomes a question mark and the rest is kept. The
    // flag, true from the first conversion, must turn false to report the loss.
    EXPECT_EQ(clsFunciones::HaciaWindows1252("łx", &exacto), QByteArray("?x"));
    EXPECT_FALSE(exacto);
}

}  // namespace
