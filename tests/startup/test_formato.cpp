/*
 * Checks the program's formatting, server date, file and desktop helpers against fixed expected
 * results. Many of the tests keep their inputs and expected outputs in a local table and run one
 * loop over it, so a new case is usually just a new row. The helpers under test read shared state:
 * the settings object, the main connection, the default locale and the URL opener. Tests therefore
 * set that state before each call, and small guard objects put the locale and the opener back when
 * they go out of scope. Tests that could bring up dialogs script them and check which messages
 * appeared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "BaseEstado.h"
#include "Dialogos.h"
#include "FuncionesVB.h"
#include "ModFormato.h"
#include "ObservadorSQL.h"
#include "Reloj.h"
#include "Rutas.h"
#include "clsEstacion.h"

using prueba::EstadoConBase;

namespace {

// Makes US English the default locale for the lifetime of the object. The tests still expect a
// decimal comma and a dot between thousands, so a helper that formatted with the default locale
// would fail under it.
class LocaleIngles {
public:
    // The old default is saved in the initializer list, which runs before the body replaces it;
    // saving it afterwards would lose it.
    LocaleIngles() : m_antes(QLocale()) { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~LocaleIngles() { QLocale::setDefault(m_antes); }

private:
    QLocale m_antes;
};

TEST(FmtMoneda, EsArWithHalvesToEven) {
    struct Caso {
        const char* importe;
        int decimales;
        bool agrupar;
        // Width passed in through a pointer: 0 gives no padding, and a positive value pads on the
        // left.
        qint16 ancho;
        const char* configurados;  // gCantidadDecimales
        const char* esperado;
        // The width variable as the call must leave it: 40 comes back as 25 when the cap applies,
        // but stays 40 when the text is returned as given.
        qint16 anchoDespues;
    };
    // The row 1.015 -> 1,02 pins decimal rounding: the tie goes to the even digit 2. As a binary
    // double 1.015 lies slightly below the tie and would give 1,01. Its partner 1.025 also gives
    // 1,02, because there the 2 is already even.
    const Caso casos[] = {
        {"1234.5", 2, true, 0, "", "1.234,50", 0},
        {"1234.5", -2, true, 0, "", "1.234", 0},       // 1234.5 -> 1234: halves to even
        {"1235.5", -2, true, 0, "", "1.236", 0},
        {"1234.5", 2, false, 0, "", "1234,50", 0},
        {"1234.5", -3, true, 0, "", "1234.5", 0},      // -3: as given
        {"no es numero", -3, true, 40, "", "no es numero", 40},
        {"1234.5", -1, true, 0, "3", "1.234,500", 0},  // the configured decimals
        {"1234.5", -1, false, 0, "", "1234,50", 0},    // none configured: the peso's two
        {"1234.5", 0, true, 0, "", "1.234,50", 0},     // 0: the currency's decimals
        {"1.015", 2, true, 0, "", "1,02", 0},
        {"1.025", 2, true, 0, "", "1,02", 0},
        {"-1234.567", 2, true, 0, "", "-1.234,57", 0},
        {"0.4", -2, true, 0, "", "0", 0},
        {"1234567.891", 2, true, 0, "", "1.234.567,89", 0},
        {"", 2, true, 0, "", "0,00", 0},
        {"1.234,50", 2, true, 0, "", "1.234,50", 0},   // a displayed amount reads back
        {"12.5", 2, false, 10, "", "     12,50", 10},
        {"12.5", 2, false, 40, "", "                    12,50", 25},  // capped at 25
        {"abc", 2, true, 0, "", "abc", 0},             // no amount: unchanged
    };
    EstadoConBase e(false);
    LocaleIngles ingles;
    for (const auto& c : casos) {
        // Set on every pass, also to empty, so that the "3" of one row does not carry over into
        // the rows after it.
        Estado().gCantidadDecimales = QString::fromUtf8(c.configurados);
        // A fresh copy for each case, because the call may write to it and the table is const.
        qint16 ancho = c.ancho;
        EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.importe), c.decimales, c.agrupar, &ancho), QString::fromUtf8(c.esperado))
            << c.importe << " " << c.decimales;
        EXPECT_EQ(ancho, c.anchoDespues) << c.importe;
    }
}

TEST(FmtHoras, HoursAndMinutes) {
    struct Caso {
        double minutos;
        const char* separador;  // SeparadorHora, nullptr: no row
        bool forzar;
        const char* esperado;
        int horas;
        int resto;
    };
    // Rounding to whole minutes comes before the split: 125.5 becomes 126, shown as 02:06, and
    // 124.5 becomes 124, shown as 02:04. A blank separator falls back to the colon, while " h "
    // keeps its spaces. With "." the result is a fraction of an hour: 59 / 60 gives .98 and 90 /
    // 60 gives 1.50.
    const Caso casos[] = {
        {125, nullptr, false, "02:05", 2, 5},
        {59, nullptr, false, "00:59", 0, 59},
        {0, nullptr, false, "00:00", 0, 0},
        {6000, nullptr, false, "100:00", 100, 0},
        {125.5, nullptr, false, "02:06", 2, 6},  // minutes rounded first, halves to even
        {124.5, nullptr, false, "02:04", 2, 4},
        {125, "  ", false, "02:05", 2, 5},
        {125, " h ", false, "02 h 05", 2, 5},
        {59, ".", false, ".98", -1, -1},       // decimal hours: no leading zero, outs untouched
        {90, ".", false, "1.50", -1, -1},
        {125, ".", true, "02:05", 2, 5},       // forced colon
    };
    EstadoConBase e;
    LocaleIngles ingles;
    for (const auto& c : casos) {
        // Clears the row of the previous case; a case with nullptr needs the setting to be absent,
        // not empty.
        e.sql("DELETE FROM TA_CONFIGURACION");
        if (c.separador)
            e.sql(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('SEPARADORHORA', 'DATOS', '%1')")
                      .arg(QString::fromUtf8(c.separador)));
        // None of the cases yields -1 as hours or minutes, so finding it afterwards proves that
        // the call did not write to the outputs.
        int horas = -1, resto = -1;
        EXPECT_EQ(FmtHoras(c.minutos, &horas, &resto, c.forzar), QString::fromUtf8(c.esperado)) << c.minutos;
        EXPECT_EQ(horas, c.horas) << c.minutos;
        EXPECT_EQ(resto, c.resto) << c.minutos;
    }
}

TEST(TextoABooleano, Table) {
    struct Caso {
        const char* texto;
        bool porDefecto;
        bool esperado;
        const char* textoDespues;
    };
    // Text is not trimmed: "SI " and " NO" are not recognised and give the default. Empty text is
    // different: it gives false even when the default is true, and the caller's string is
    // rewritten to "0".
    const Caso casos[] = {
        {"si", false, true, "si"},     {"SI ", false, false, "SI "}, {"S", false, true, "S"},
        {"-1", false, true, "-1"},     {"1", false, true, "1"},      {"Verdadero", false, true, "Verdadero"},
        {"true", false, true, "true"}, {"x", false, false, "x"},     {"", false, false, "0"},
        {"", true, false, "0"},        {"no", true, false, "no"},    {"N", true, false, "N"},
        {"Falso", true, false, "Falso"}, {"0", true, false, "0"},    {" NO", true, true, " NO"},
        {"x", true, true, "x"},
    };
    for (const auto& c : casos) {
        // Needs to be a named variable, since the function can change the text it receives.
        QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(TextoABooleano(texto, c.porDefecto), c.esperado) << c.texto << " " << c.porDefecto;
        EXPECT_EQ(texto, QString::fromUtf8(c.textoDespues));
    }
}

TEST(FormatoFecha, MasksAndTheirTexts) {
    LocaleIngles ingles;
    // The seconds are not zero, so the expected 18:05 also shows that they are dropped and not
    // rounded.
    const QDateTime momento(QDate(2024, 12, 31), QTime(18, 5, 9));
    struct Caso {
        QString (*mascara)();
        const char* texto;
        const char* formateado;
    };
    // In the first mask "mm" has two meanings: the month after "dd/", giving 12, and the minutes
    // after "hh:", giving 05.
    const Caso casos[] = {
        {FormatoFechaHora, "dd/mm/yy hh:mm", "31/12/24 18:05"},
        {FormatoFecha, "dd/mm/yy", "31/12/24"},
        {FormatoHora, "hh:mm", "18:05"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.mascara(), QString::fromUtf8(c.texto));
        EXPECT_EQ(vb::Format(momento, c.mascara()), QString::fromUtf8(c.formateado));
    }
    EXPECT_EQ(SeparadorDecimal(), ",");
}

// Denies every SQL function on a connection, so the server's clock cannot be
// read while plain reads still work.
int sinFunciones(void*, int accion, const char*, const char*, const char*, const char*) {
    // SQLite asks this callback while it compiles a statement, so a denied function makes the
    // statement fail before any row is read.
    return accion == SQLITE_FUNCTION ? SQLITE_DENY : SQLITE_OK;
}

// Gives the raw SQLite handle behind a Qt connection. The driver's QVariant stores the pointer
// itself, so constData() points to that pointer and one more dereference is needed. The connection
// keeps ownership, and the handle is of use only while it is open.
sqlite3* manejador(clsConexionBD& cn) {
    const QVariant h = cn.BaseDatos().driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

TEST(ObtieneFechaServidor, ReadsTheServerClock) {
    EstadoConBase e;
    CapturaSQL captura;
    // The margin of five seconds is needed because the answer has no milliseconds and could
    // otherwise fall just before the moment noted here.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-5);
    const QDateTime fecha = ObtieneFechaServidor();
    const QDateTime despues = QDateTime::currentDateTime().addSecs(5);
    ASSERT_EQ(captura.sentencias, QStringList{"select  getDate() as fecha"});
    EXPECT_GE(fecha, antes);  // SQLite answers local time
    EXPECT_LE(fecha, despues);
    EXPECT_EQ(fecha.time().msec(), 0);
}

// Walks down the sources of the date once the server's clock cannot be read: the computer's clock,
// the configured operating date when it is asked for, and the clock again when that date cannot be
// parsed or the connection is closed.
TEST(ObtieneFechaServidor, Fallbacks) {
    EstadoConBase e;
    e.sql("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('FECHAOPERHASTA', 'DATOS', '15/06/2024')");
    // The fixed clock carries 450 ms and the expected value none, so the fallback must drop them
    // too.
    RelojFijo reloj(QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9, 450)));
    GuionDialogos guion;
    const QDateTime ahora(QDate(2024, 12, 31), QTime(18, 5, 9));

    sqlite3_set_authorizer(manejador(gConexion()), sinFunciones, nullptr);
    EXPECT_EQ(ObtieneFechaServidor(), ahora);  // no operating date asked for: the computer's clock
    Estado().gUtilizarFechaDia = true;
    EXPECT_EQ(ObtieneFechaServidor(), QDateTime(QDate(2024, 6, 15), QTime(0, 0)));
    e.sql("UPDATE TA_CONFIGURACION SET VALOR = 'no es fecha' WHERE CLAVE = 'FECHAOPERHASTA'");
    EXPECT_EQ(ObtieneFechaServidor(), ahora);
    // Has to come before Cerrar(), while the driver still has an open handle to give.
    sqlite3_set_authorizer(manejador(gConexion()), nullptr, nullptr);

    gConexion().Cerrar();
    EXPECT_EQ(ObtieneFechaServidor(), ahora);
    EXPECT_TRUE(guion->mensajes.isEmpty());  // nothing reaches the user
}

// ---- Files ------------------------------------------------------------------

void escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    // A fatal assertion returns only from this helper, so the calling test carries on after a
    // failure here.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    // An unreadable file yields a marker text instead of empty bytes, so it cannot pass for an
    // empty file in a comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}

TEST(Archivos, ExisteArchivoYPuedeAbrir) {
    QTemporaryDir dir;
    const QString archivo = dir.filePath("con blanco.txt");
    escribir(archivo, "x");
    struct Caso {
        QString ruta;
        bool existe;
        bool puede;
    };
    const QList<Caso> casos = {
        {archivo, true, true},
        {'"' + archivo + '"', true, false},  // quotes removed only by ExisteArchivo
        {dir.filePath("no.txt"), false, false},
        {dir.path(), false, false},          // a folder
        {QString(), false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ExisteArchivo(c.ruta), c.existe) << c.ruta.toStdString();
        EXPECT_EQ(PuedeAbrirArchivo(c.ruta), c.puede) << c.ruta.toStdString();
    }
}

TEST(Archivos, CopiaArchivo) {
    QTemporaryDir dir;
    const QString vacio = dir.filePath("vacio.bin");
    escribir(vacio, {});
    EXPECT_TRUE(CopiaArchivo(vacio, dir.filePath("copia_vacio.bin")));
    EXPECT_TRUE(QFile::exists(dir.filePath("copia_vacio.bin")));
    EXPECT_EQ(QFileInfo(dir.filePath("copia_vacio.bin")).size(), 0);

    QByteArray datos;
    // The pattern runs through all byte values, zero included, so a copy that handled the data as
    // text would show. The odd length leaves a partial last block for any even buffer size.
    for (int i = 0; i < 100003; ++i) datos.append(char(i * 7));
    const QString origen = dir.filePath("origen.bin");
    escribir(origen, datos);
    const QString destino = dir.filePath("destino.bin");
    escribir(destino, QByteArray(200000, 'z'));  // a longer target is replaced whole
    EXPECT_TRUE(CopiaArchivo(origen, destino));
    EXPECT_EQ(leer(destino), datos);

    // A missing source must fail without leaving an empty target behind.
    EXPECT_FALSE(CopiaArchivo(dir.filePath("no.bin"), dir.filePath("nada.bin")));
    EXPECT_FALSE(QFile::exists(dir.filePath("nada.bin")));
    EXPECT_FALSE(CopiaArchivo(origen, dir.filePath("no/existe/destino.bin")));
}

TEST(Archivos, RutaCompleta) {
    const QString programa = CarpetaDatos();
    struct Caso {
        QString ruta;
        QString esperado;
    };
    // Relative paths are placed under the data folder, and paths with a root, a drive or a server
    // name keep their place. A last part without an extension counts as a folder and gets one
    // closing slash. A text as short as "ab" gives an empty result.
    const QList<Caso> casos = {
        {"ab", ""},
        {"informes", programa + "/informes/"},
        {"informes/", programa + "/informes/"},
        {"cierre.html", programa + "/cierre.html"},
        {".config", programa + "/.config/"},  // a dot first does not make a file
        {"/var/lib/datos", "/var/lib/datos/"},
        {"/var/lib/datos/a.txt", "/var/lib/datos/a.txt"},
        {"C:\\datos\\a.txt", "C:\\datos\\a.txt"},
        {"\\\\servidor\\a.txt", "\\\\servidor\\a.txt"},
    };
    for (const auto& c : casos) EXPECT_EQ(RutaCompleta(c.ruta), c.esperado) << c.ruta.toStdString();
}

// Tied to the name of the test binary: renaming that target means changing this text.
TEST(Archivos, NombreEjecutable) { EXPECT_EQ(NombreEjecutable(), "test_startup"); }

// ---- Screen and desktop -----------------------------------------------------

TEST(DibujaProgreso, BarOverTheCaption) {
    QLabel caja;
    caja.resize(200, 20);
    // Fixed colours keep the pixel checks independent of the desktop's theme.
    QPalette paleta = caja.palette();
    paleta.setColor(caja.backgroundRole(), Qt::white);
    paleta.setColor(caja.foregroundRole(), Qt::black);
    caja.setPalette(paleta);
    const qint32 azul = 16711680;  // red in the low byte: this is blue

    DibujaProgreso(&caja, 0, azul, "ACTUALIZANDO CUENTA");
    QImage imagen = caja.pixmap().toImage();
    ASSERT_EQ(imagen.size(), QSize(200, 20));
    EXPECT_EQ(QColor(imagen.pixel(2, 1)), QColor(Qt::white));

    DibujaProgreso(&caja, 50, azul, "ACTUALIZANDO CUENTA");
    imagen = caja.pixmap().toImage();
    // Half of 200 pixels puts the edge of the bar at x = 100; the samples at 98 and 102 lie on
    // either side, with a little room for rounding.
    EXPECT_EQ(QColor(imagen.pixel(2, 1)), QColor(Qt::blue));
    EXPECT_EQ(QColor(imagen.pixel(98, 1)), QColor(Qt::blue));
    EXPECT_EQ(QColor(imagen.pixel(102, 1)), QColor(Qt::white));
    // Under the bar the caption shows inverted: no plain black pixel is left there.
    bool negroBajoLaBarra = false, negroFuera = false;
    // The conditional picks which of the two flags to set, according to the half in which the
    // black pixel lies.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 20; ++y)
            if (QColor(imagen.pixel(x, y)) == QColor(Qt::black)) (x < 100 ? negroBajoLaBarra : negroFuera) = true;
    EXPECT_FALSE(negroBajoLaBarra);
    // Also proves that the caption was drawn at all; without it the check on the covered half
    // would pass on an empty picture.
    EXPECT_TRUE(negroFuera);

    DibujaProgreso(&caja, 100, azul, "ACTUALIZANDO CUENTA");
    EXPECT_EQ(QColor(caja.pixmap().toImage().pixel(198, 1)), QColor(Qt::blue));
}

// Stands in for the desktop's URL opener: it records each URL and answers with a fixed result. The
// installed lambda holds this object's address, so the destructor must remove it before the object
// is gone.
class AbridorPrueba {
public:
    explicit AbridorPrueba(bool resultado) {
        clsEstacion::EstablecerAbridor([this, resultado](const QUrl& url) {
            abiertas << url;
            return resultado;
        });
    }
    ~AbridorPrueba() { clsEstacion::EstablecerAbridor(nullptr); }
    QList<QUrl> abiertas;
};

TEST(AbrirURL, OpensOrSaysWhy) {
    GuionDialogos guion;
    {
        // Each opener has its own scope, so the first is removed before the second is installed;
        // in the other order its destructor would clear the new one.
        AbridorPrueba abridor(true);
        AbrirURL("  www.ejemplo.com.ar ");
        ASSERT_EQ(abridor.abiertas.size(), 1);
        EXPECT_EQ(abridor.abiertas[0].host(), "www.ejemplo.com.ar");
        AbrirURL("   ");
        // Still one: blank text is reported to the user and does not reach the opener.
        EXPECT_EQ(abridor.abiertas.size(), 1);
    }
    {
        AbridorPrueba abridor(false);
        AbrirURL("https://ejemplo.com.ar/x");
    }
    // One message for the blank address and one for the opener that answered false; the successful
    // opening says nothing.
    ASSERT_EQ(guion->mensajes.size(), 2);
    EXPECT_EQ(guion->mensajes[0].texto, "URL vacia");
    EXPECT_EQ(guion->mensajes[0].icono(), vb::vbExclamation);
    EXPECT_EQ(guion->mensajes[1].texto, "No se pudo abrir la URL: https://ejemplo.com.ar/x\nCodigo: 31");
    EXPECT_EQ(guion->mensajes[1].icono(), vb::vbCritical);
}

TEST(AbreArchivoAsociado, QuotesPathsWithBlanks) {
    QTemporaryDir dir;
    const QString uno = dir.filePath("mi informe.pdf");
    const QString otro = dir.filePath("otro informe.pdf");
    escribir(uno, "%PDF");
    escribir(otro, "%PDF");
    AbridorPrueba abridor(true);
    AbreArchivoAsociado(uno, true);
    AbreArchivoAsociado('"' + otro + '"');
    // The bare path and the one already in quotes must both arrive as plain file URLs, with no
    // quote characters left in the name.
    ASSERT_EQ(abridor.abiertas.size(), 2);
    EXPECT_EQ(abridor.abiertas[0], QUrl::fromLocalFile(uno));
    EXPECT_EQ(abridor.abiertas[1], QUrl::fromLocalFile(otro));
}

}  // namespace
