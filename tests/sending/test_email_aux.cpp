// Files of the send window: temporary names, report export, the mailed
// pages' style sheet and the footer page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "ModErrores.h"
#include "Reloj.h"
#include "clsReporte.h"
#include "eMailAux.h"

namespace {

// A file that cannot be opened reads as empty bytes, so a check for expected content also fails
// when the file was not written.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Binary mode puts the bytes on disk as given, with no newline translation. ASSERT_TRUE needs a
// function returning void, and on failure it leaves only this helper; the calling test goes on.
void escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

// The demo database, ADMIN, scripted prompts and a temporary folder of the
// test's own.
class EMailAux : public prueba::EnvioBase {
protected:
    // The base is set up first, then TEMP is saved and pointed at this test's folder. The paths
    // expected from eMailAux are built on that folder, so TEMP has to be changed before a test
    // body runs.
    void SetUp() override {
        prueba::EnvioBase::SetUp();
        temp = qgetenv("TEMP");
        qputenv("TEMP", QDir(carpetaTemp.path()).absolutePath().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("TEMP", temp);
        prueba::EnvioBase::TearDown();
    }
    // Absolute, like the value put in TEMP, so that returned paths can be compared with it as
    // plain strings.
    QString enTemp(const QString& nombre) const { return QDir(carpetaTemp.path()).absoluteFilePath(nombre); }
    // Lists files only, sorted by name; a test can compare the whole list to prove that nothing
    // else was left behind.
    QStringList archivosTemp() const {
        return QDir(carpetaTemp.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    // GoogleTest builds a new fixture for each test, so each starts with an empty folder, and
    // QTemporaryDir deletes it with its contents when the fixture is destroyed.
    QTemporaryDir carpetaTemp;
    QByteArray temp;
};

TEST_F(EMailAux, TemporaryNamesWithANameAndUniqueOnesWithout) {
    // This time is where the prefix 142305_ expected below comes from: hours, minutes and seconds,
    // two digits each.
    RelojFijo reloj{QDateTime(QDate(2026, 12, 13), QTime(14, 23, 5))};
    QString nombre = QStringLiteral("x"), extension = QStringLiteral(".PDF");
    // An older file under the same name has to exist beforehand, since the call is expected to
    // delete it and hand back a free name.
    escribir(enTemp(QStringLiteral("x.PDF")), "viejo");
    EXPECT_EQ(eMailAux::NombreArchivoTemporal(nombre, extension), enTemp(QStringLiteral("x.PDF")));
    EXPECT_EQ(extension, QStringLiteral(".PDF"));
    EXPECT_FALSE(QFile::exists(enTemp(QStringLiteral("x.PDF"))));

    // Two calls in the same second get two names, each already taken.
    QString sinNombre, ext = QStringLiteral("PDF");
    // The extension is passed without its dot and comes back in the same variable as ".PDF", so
    // the second call already receives it dotted.
    const QString a = eMailAux::NombreArchivoTemporal(sinNombre, ext);
    const QString b = eMailAux::NombreArchivoTemporal(sinNombre, ext);
    EXPECT_EQ(ext, QStringLiteral(".PDF"));
    EXPECT_NE(a, b);
    for (const QString& r : {a, b}) {
        EXPECT_TRUE(r.startsWith(enTemp(QStringLiteral("142305_")))) << r.toStdString();
        EXPECT_TRUE(r.endsWith(QStringLiteral(".PDF")));
        // Unlike a name asked for explicitly, a unique one comes back with its file already
        // created, which is what keeps the second call from choosing it again.
        EXPECT_TRUE(QFile::exists(r));
    }
}

TEST_F(EMailAux, ExportSaysWhetherTheFileWasWritten) {
    const QString rpt = enTemp(QStringLiteral("CIERRE.rpt"));
    escribir(rpt, QByteArray("\xD0\xCF\x11\xE0", 4));
    const QString pdf = enTemp(QStringLiteral("informe.pdf"));
    escribir(pdf, "%PDF-1.4 informe");
    const QString faltante = enTemp(QStringLiteral("no/esta.rpt"));
    // An empty mensaje means that no dialog may appear; escrito is both the expected return value
    // and whether the destination must exist afterwards.
    struct Caso {
        const char* nombre;
        QString reporte;
        int formato;
        bool escrito;
        QString mensaje;
        QString titulo;
    };
    const Caso casos[] = {
        {"report-engine file", rpt, 31, false, clsReporte::TextoFormatoNoExportable(QStringLiteral("CIERRE"), 7),
         QStringLiteral("Aviso al Operador")},
        {"missing file", faltante, 31, false, QStringLiteral("No se encontró el Reporte: \r\n") + faltante,
         QStringLiteral("Aviso al Operador!!!")},
        {"PDF asked as HTML", pdf, 22, false,
         QStringLiteral("El archivo %1 no se puede convertir a HTML.").arg(pdf), QStringLiteral("Aviso al Operador")},
        {"PDF already", pdf, 31, true, {}, {}},
    };
    for (const auto& c : casos) {
        // Both export functions must agree on every case here; they differ only when the
        // destination cannot be written, which the next test covers.
        for (const bool preguntar : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (preguntar ? " ExportarArchivo" : " ExportarReporte"));
            dialogos->mensajes.clear();
            const QString destino = enTemp(QStringLiteral("destino.pdf"));
            // Without this, a copy left by an earlier pass would make the existence check true for
            // an export that wrote nothing.
            QFile::remove(destino);
            const bool escrito = preguntar ? eMailAux::ExportarArchivo(c.reporte, destino, c.formato)
                                           : eMailAux::ExportarReporte(c.reporte, destino, c.formato);
            EXPECT_EQ(escrito, c.escrito);
            EXPECT_EQ(QFile::exists(destino), c.escrito);
            if (c.escrito) {
                EXPECT_EQ(leer(destino), QByteArray("%PDF-1.4 informe"));
            }
            if (c.mensaje.isEmpty()) {
                EXPECT_TRUE(dialogos->mensajes.isEmpty());
            } else {
                ASSERT_EQ(dialogos->mensajes.size(), 1);
                EXPECT_EQ(dialogos->mensajes[0].texto, c.mensaje);
                EXPECT_EQ(dialogos->mensajes[0].titulo, c.titulo);
            }
        }
    }
}

TEST_F(EMailAux, AnExportThatCannotBeWrittenAsksOnlyInExportarArchivo) {
    const QString pdf = enTemp(QStringLiteral("informe.pdf"));
    escribir(pdf, "%PDF-1.4");
    // The folders no/existe are never created, so the source is readable but opening the
    // destination fails on every attempt.
    const QString destino = enTemp(QStringLiteral("no/existe/destino.pdf"));
    EXPECT_FALSE(eMailAux::ExportarReporte(pdf, destino, 31));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());

    // Retry writes again; Abort leaves.
    dialogos->respuestas = {vb::vbRetry, vb::vbAbort};
    EXPECT_FALSE(eMailAux::ExportarArchivo(pdf, destino, 31));
    // One prompt for the first failed write and one for the retried write, which fails the same
    // way and is answered with Abort.
    ASSERT_EQ(dialogos->mensajes.size(), 2);
    for (const auto& m : dialogos->mensajes) {
        EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo 75 ")));
        EXPECT_EQ(m.titulo, QStringLiteral("ExportarArchivo"));
        EXPECT_EQ(m.estilo, vb::vbAbortRetryIgnore | vb::vbQuestion);
    }
}

// A report brought to an attachment under a name near the 255 bytes a name
// may have on disk (accented): the disk takes it, so the copy is written.
TEST_F(EMailAux, AnExportToANameOfTwoHundredFiftyBytesIsWritten) {
    const QString pdf = enTemp(QStringLiteral("informe.pdf"));
    escribir(pdf, "%PDF-1.4 informe");
    QString nombre = QStringLiteral("Cierre de caja ");
    while (nombre.toUtf8().size() + 2 <= 246) nombre += QStringLiteral("é");
    // The prefix is 15 bytes and each accented letter adds 2, so the loop stops at 245, where
    // another would make 247. The single-byte x brings it to 246, and ".pdf" to 250.
    if (nombre.toUtf8().size() < 246) nombre += QLatin1Char('x');
    nombre += QStringLiteral(".pdf");
    ASSERT_EQ(nombre.toUtf8().size(), 250);
    const QString destino = enTemp(nombre);
    for (const bool preguntar : {false, true}) {
        SCOPED_TRACE(preguntar ? "ExportarArchivo" : "ExportarReporte");
        QFile::remove(destino);
        EXPECT_TRUE(preguntar ? eMailAux::ExportarArchivo(pdf, destino, 31) : eMailAux::ExportarReporte(pdf, destino, 31));
        EXPECT_EQ(leer(destino), QByteArray("%PDF-1.4 informe"));
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
        // The exact listing also proves that no working file stays beside the copy, under whatever
        // name.
        EXPECT_EQ(archivosTemp(), (QStringList{nombre, QStringLiteral("informe.pdf")}));
    }
}

TEST(ColorAHtml, WindowsColourNumbersAsHtml) {
    // Windows keeps red in the lowest byte and HTML writes it first, so the bytes swap ends:
    // 1193046 is hex 123456 and becomes #563412. For -1 all bits are set, giving white. An empty
    // second value means that no colour is returned.
    const QList<QPair<QString, QString>> casos = {
        {"255", "#FF0000"}, {"65280", "#00FF00"}, {"16711680", "#0000FF"}, {"0", "#000000"}, {"1193046", "#563412"},
        {"-1", "#FFFFFF"},  {"", ""},             {"  ", ""},              {"rojo", ""},  {"12abc", ""}};
    for (const auto& [color, esperado] : casos) {
        const auto html = eMailAux::ColorAHtml(color);
        if (esperado.isEmpty())
            EXPECT_FALSE(html) << color.toStdString();
        else
            EXPECT_EQ(html.value_or(QString()), esperado) << color.toStdString();
    }
}

TEST_F(EMailAux, StyleSheetOfAnEmptyClassificationTable) {
    ejecutar(QStringLiteral("DELETE FROM TA_CLASIFICACIONES"));
    ASSERT_TRUE(eMailAux::GeneraEstiloCSS(carpetaTemp.path()));
    const QByteArray hoja = leer(enTemp(QStringLiteral("Style_CtrlDIFF.css")));
    EXPECT_EQ(hoja.count("\r\n"), 33);
    // Equal counts of CRLF and LF show that no line ends in a bare LF.
    EXPECT_EQ(hoja.count('\n'), 33);
    EXPECT_TRUE(hoja.endsWith("\r\n"));
    EXPECT_TRUE(hoja.startsWith("/* Control de Diferencias: style sheet */\r\n"));
    EXPECT_TRUE(hoja.contains(QByteArray("/* Background de p\xE1gina */\r\n")));
    EXPECT_TRUE(hoja.contains(QByteArray("/* Barra de navegaci\xF3n */\r\n")));
    EXPECT_TRUE(hoja.endsWith(".BotonDisabled {background-color:#CCCCFF; color:#000000;}\r\n"));
}

TEST_F(EMailAux, EachClassificationWithAColourGetsItsRowClass) {
    ejecutar(QStringLiteral("DELETE FROM TA_CLASIFICACIONES"));
    // Only the first and last rows yield a rule: 'rojo' is not a number, and NULL and the empty
    // text hold no colour. Spaces around code and colour are dropped.
    ejecutar(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (CODIGO, COLOR) VALUES (' 12 ', '255'), ('A', 'rojo'), "
                            "('B', NULL), ('C', ''), ('D}body{x', ' 65280 ')"));
    // The folder is given with a trailing slash here and without one in the previous test; both
    // must lead to the same file.
    ASSERT_TRUE(eMailAux::GeneraEstiloCSS(carpetaTemp.path() + QStringLiteral("/")));
    const QList<QByteArray> lineas = leer(enTemp(QStringLiteral("Style_CtrlDIFF.css"))).split('\n');
    // The 33 fixed lines, the 2 classification rules, and the empty piece that split leaves after
    // the last newline. Each other piece keeps its \r.
    ASSERT_EQ(lineas.size(), 33 + 2 + 1);
    EXPECT_EQ(lineas[21], QByteArray(".TableNormal{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: "
                                     "black;}\r"));
    // Rows in the order the table gives them (its key), the bad colour left
    // out, a stored code kept to the characters of a class name.
    EXPECT_EQ(lineas[22], QByteArray(".TableRowClasificacion12{ background: #FF0000; font-size: 10; FONT-FAMILY: Verdana; "
                                     "font-color: black;}\r"));
    // Losing the braces keeps the code D}body{x from closing its own rule and opening another one
    // for body.
    EXPECT_EQ(lineas[23], QByteArray(".TableRowClasificacionDbodyx{ background: #00FF00; font-size: 10; FONT-FAMILY: Verdana; "
                                     "font-color: black;}\r"));
    EXPECT_EQ(lineas[24], QByteArray(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}\r"));
    // A colour that cannot be read does not stop the sheet, but its text is recorded in the error
    // log.
    EXPECT_TRUE(leer(CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG")).contains("rojo"));
}

TEST_F(EMailAux, FooterPageHasTheCompanyNameEscapedInWindows1252) {
    clave(QStringLiteral("NOMBRE"), QStringLiteral("Almacén <Pérez> & Cía"));
    QString ruta;
    ASSERT_TRUE(eMailAux::GeneraArchivoPie(ruta));
    EXPECT_EQ(ruta, enTemp(QStringLiteral("PiePag.htm")));
    // The literal is broken after \xED because the next letter, a, is a hex digit and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(leer(ruta), QByteArray("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<BR>\r\n"
                                     "<B>Almac\xE9n &lt;P\xE9rez&gt; &amp; C\xED" "a</B><BR>\r\n"
                                     "<BR>\r\n<BR>\r\n</BODY>\r\n</HTML>\r\n"));

    // A missing name is the store's single blank.
    ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'"));
    ASSERT_TRUE(eMailAux::GeneraArchivoPie(ruta));
    EXPECT_TRUE(leer(ruta).contains("\r\n<B> </B><BR>\r\n"));
}

TEST_F(EMailAux, AFooterPageThatCannotBeWrittenHandsBackNoPath) {
    // A folder already holding the page's name makes opening the file for writing fail.
    ASSERT_TRUE(QDir(carpetaTemp.path()).mkdir(QStringLiteral("PiePag.htm")));
    dialogos->respuestas = {vb::vbRetry, vb::vbIgnore};
    // A recognisable value, to show that a failed call leaves the caller's variable untouched
    // instead of clearing it.
    QString ruta = QStringLiteral("antes");
    EXPECT_FALSE(eMailAux::GeneraArchivoPie(ruta));
    EXPECT_EQ(ruta, QStringLiteral("antes"));
    ASSERT_EQ(dialogos->mensajes.size(), 2);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("PiePag.htm")));
}

TEST_F(EMailAux, TheSendWindowHandsTheReportItIsGivenToTheExport) {
    const QString rpt = enTemp(QStringLiteral("CIERRE.rpt"));
    escribir(rpt, QByteArray("\xD0\xCF\x11\xE0", 4));
    auto ventana = std::make_unique<FrmEnviar>();
    FrmEnviar& v = *ventana;
    v.archAdjunto = rpt;
    v.C();
    // The report engine's file gets the report printer's message; no path to
    // a file that was not written is attached, and no empty file is left.
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, clsReporte::TextoFormatoNoExportable(QStringLiteral("CIERRE"), 7));
    EXPECT_TRUE(v.archAdjunto.isEmpty());
    EXPECT_TRUE(v.C().txtAttach->text().isEmpty());
    // The filter ignores case, so a leftover .pdf would be caught as well as a .PDF; CIERRE.rpt
    // stays in the folder and does not match.
    EXPECT_EQ(archivosTemp().filter(QStringLiteral(".PDF"), Qt::CaseInsensitive), QStringList());
}

}  // namespace
