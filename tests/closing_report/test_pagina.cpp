#include <gtest/gtest.h>

#include <QFileInfo>

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <cmath>
#include <optional>

#include "ContextoInforme.h"
#include "EscritorInforme.h"
#include "EstadoEjecucion.h"
#include "InformePrueba.h"
#include "ModFormato.h"
#include "clsFunciones.h"
#include "DiscoLleno.h"
#include "PaginaInforme.h"
#include "Reloj.h"

namespace {

using namespace PaginaInforme;
using prueba::InformeBase;

TEST(EscritorInforme, DatabaseTextIsEscaped) {
    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {
        {"GOMEZ, JUAN", "GOMEZ, JUAN"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"A & B", "A &amp; B"},
        {"\"x\" 'y'", "&quot;x&quot; &#39;y&#39;"},
        {"", ""},
        {"&", "&amp;"},
        {"O'BRIEN", "O&#39;BRIEN"},
        {"<<x>>", "&lt;&lt;x&gt;&gt;"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Html(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida)) << c.entrada;
        // Written straight into the page, the text reads the same.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EscritorInforme e(&buffer);
        e.TextoHtml(QString::fromUtf8(c.entrada));
        EXPECT_TRUE(e.Cerrar());
        EXPECT_EQ(buffer.data(), QByteArray(c.salida)) << c.entrada;
    }
}

TEST(EscritorInforme, LinesEndInCrLfAndTheBytesAreAscii) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        EscritorInforme e(&buffer);
        e.Linea(QStringLiteral("Almacén"));
        e.Linea(QStringLiteral("€ 😀"));
        e.Linea(QStringLiteral("</body></html>\r"));
        // Fixed lines given as Latin-1 bytes.
        e.Linea("<TR>");
        e.Linea("Almac\xe9n");
        e.Linea("");
        EXPECT_TRUE(e.Cerrar());
    }
    EXPECT_EQ(buffer.data(), QByteArray("Almac&#233;n\r\n&#8364; &#128512;\r\n</body></html>\r\r\n<TR>\r\nAlmac&#233;n\r\n\r\n"));
}

// Plain text and other characters in any order and length, pieces and
// lines, each character in its place.
TEST(EscritorInforme, EveryCharacterKeepsItsPlaceInLongAndMixedLines) {
    const QString largo = QString(EscritorInforme::kBloque + 10, QLatin1Char('a')) + QStringLiteral("ñ");
    const struct {
        QString texto;
        QByteArray bytes;
    } casos[] = {
        {QStringLiteral("ñandú y pingüino"), "&#241;and&#250; y ping&#252;ino"},
        {QString(QChar(0xD800)) + QStringLiteral("x"), "&#65533;x"},
        {QStringLiteral("x") + QChar(0xDC00), "x&#65533;"},
        {QString(QChar(0x7f)) + QChar(0x80), "\x7f&#128;"},
        {QString(), ""},
        {largo, QByteArray(EscritorInforme::kBloque + 10, 'a') + "&#241;"},
    };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QByteArray esperado;
    {
        EscritorInforme e(&buffer);
        for (const auto& c : casos) {
            e.Texto(c.texto);
            e.Linea(c.texto);
            esperado += c.bytes + c.bytes + "\r\n";
        }
        EXPECT_EQ(e.BytesEscritos(), esperado.size());
        EXPECT_TRUE(e.Cerrar());
    }
    EXPECT_EQ(buffer.data(), esperado);
}

// The report keeps each amount's text once made: it must stay the money
// formatter's text, also after the configured decimals change.
TEST(ImporteInforme, EveryAmountIsTheMoneyFormattersTextWhateverTheDecimals) {
    const double importes[] = {0.0,          -0.0,        1.0,          -1.0,         0.005,      0.015,
                               0.025,        -0.005,      -0.015,       1234.5,       -1234.5,    999.995,
                               -999.995,     1234567.891, -1234567.891, 0.00005,      0.00015,    1e12 + 0.125,
                               -1e12 - 0.125, 123456789012345.0, 1e20,  12.3456789, 1.0 / 3.0, -2.0 / 3.0};
    const QString antes = Estado().gCantidadDecimales;
    for (const char* decimales : {"2", "0", "3", "", "4", "2"}) {
        Estado().gCantidadDecimales = QString::fromLatin1(decimales);
        for (int vuelta = 0; vuelta < 2; ++vuelta)
            for (const double importe : importes)
                EXPECT_EQ(ContextoInforme::Importe(importe),
                          FmtMoneda(QString::number(importe, 'f', 4), -1, true, nullptr))
                    << importe << " con " << decimales << " decimales";
    }
    Estado().gCantidadDecimales = antes;
    EXPECT_EQ(ContextoInforme::Importe(1234.5, 3), FmtMoneda(QStringLiteral("1234.5000"), 3, true, nullptr));
}

// Many different amounts, each seen several times in between others, keep
// the money formatter's text.
TEST(ImporteInforme, ManyDifferentAmountsKeepTheMoneyFormattersText) {
    QRandomGenerator azar(20261215);
    QList<double> importes;
    for (int i = 0; i < 4000; ++i) importes << double(qint64(azar.generate() % 2000000) - 1000000) / 100.0;
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (qsizetype i = 0; i < importes.size(); i += 1 + vuelta)
            ASSERT_EQ(ContextoInforme::Importe(importes[i]),
                      FmtMoneda(QString::number(importes[i], 'f', 4), -1, true, nullptr))
                << importes[i];
}

// More different amounts than the memos keep, then some of them again: every
// answer, before and after a memo starts over, is the one worked out anew.
TEST(ImporteInforme, AmountsPastWhatTheMemosKeepAreStillTheirOwn) {
    QRandomGenerator azar(20261216);
    QList<double> importes;
    for (int i = 0; i < 70000; ++i) importes << double(qint64(azar.generate() % 200000000) - 100000000) / 10000.0;
    importes << 0.0 << -0.0 << 0.0;
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (qsizetype i = vuelta; i < importes.size(); i += 1 + 6 * vuelta) {
            const double d = importes[i];
            const QVariant v(d);
            const QString texto = FmtMoneda(QString::number(d, 'f', 4), -1, true, nullptr);
            ASSERT_EQ(ContextoInforme::Importe(d), texto) << d;
            ASSERT_EQ(ContextoInforme::ImporteDeValor(v), FmtMoneda(clsFunciones::NoNulo(v), -1, true, nullptr)) << d;
            ASSERT_EQ(ContextoInforme::Monto(v), clsFunciones::TextoAMoneda(clsFunciones::NoNulo(v))) << d;
            ASSERT_EQ(ContextoInforme::Redondeado(d),
                      clsFunciones::TextoAMoneda(FmtMoneda(QString::number(d, 'f', 4), -1, false, nullptr)))
                << d;
            ASSERT_EQ(ContextoInforme::RedondeadoDeValor(v),
                      clsFunciones::TextoAMoneda(FmtMoneda(clsFunciones::NoNulo(v), -1, false, nullptr)))
                << d;
        }
}

// A database value's money text is kept once made: it must stay the
// formatter's text over the value's own text, grouped or not, also after
// the configured decimals change.
TEST(ImporteInforme, AValuesMoneyTextIsTheFormattersWhateverTheDecimals) {
    const QVariant valores[] = {QVariant(0.0),         QVariant(-0.0),         QVariant(1234.5),
                                QVariant(-1234.56789), QVariant(0.005),        QVariant(-0.015),
                                QVariant(999.995),     QVariant(1e15 + 0.5),   QVariant(1.0 / 3.0),
                                QVariant(2.5e-9),      QVariant(qlonglong(42)), QVariant(QStringLiteral("1234.5")),
                                QVariant(QStringLiteral("abc")), QVariant(),   QVariant(QMetaType::fromType<double>())};
    const QString antes = Estado().gCantidadDecimales;
    for (const char* decimales : {"2", "0", "3", "", "2"}) {
        Estado().gCantidadDecimales = QString::fromLatin1(decimales);
        for (int vuelta = 0; vuelta < 2; ++vuelta)
            for (const bool agrupar : {true, false})
                for (const QVariant& v : valores)
                    EXPECT_EQ(ContextoInforme::ImporteDeValor(v, agrupar),
                              FmtMoneda(clsFunciones::NoNulo(v), -1, agrupar, nullptr))
                        << v.toString().toStdString() << " con " << decimales << " decimales";
    }
    Estado().gCantidadDecimales = antes;
}

// The text of the last date written is kept: every date, repeated or not,
// the same instant in another zone, an invalid one, still reads as its own.
TEST(ImporteInforme, EveryDateReadsAsItsOwnTextInAnyOrder) {
    const QDateTime local(QDate(2026, 12, 12), QTime(13, 45, 7));
    const QDateTime medianoche(QDate(2026, 12, 12), QTime(0, 0));
    const QVariant valores[] = {QVariant(local),
                                QVariant(local),
                                QVariant(local.toUTC()),
                                QVariant(local),
                                QVariant(medianoche),
                                QVariant(QDateTime()),
                                QVariant(QDateTime()),
                                QVariant(medianoche),
                                QVariant(local.toOffsetFromUtc(3600)),
                                QVariant(local.toOffsetFromUtc(-7200)),
                                QVariant(QDate(2026, 12, 12)),
                                QVariant(QStringLiteral("2026-12-12 10:00:00")),
                                QVariant(local.addSecs(1)),
                                QVariant(local),
                                QVariant()};
    auto esperado = [](const QVariant& v) -> QString {
        if (v.isNull()) return {};
        if (v.typeId() == QMetaType::QString) return QStringLiteral("12/12/2026 10:00:00");
        return clsFunciones::NoNulo(v);
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const QVariant& v : valores)
            EXPECT_EQ(ContextoInforme::TextoFecha(v), esperado(v)) << v.toString().toStdString();
}

// Amounts read from real columns are kept once read: they must read as
// their text always did (to the ten thousandth), also the second time.
TEST(ImporteInforme, AnAmountReadFromTheDatabaseIsItsTextRead) {
    const QVariant valores[] = {QVariant(0.0),          QVariant(-0.0),           QVariant(1234.5),
                                QVariant(-1234.56789),  QVariant(0.00005),        QVariant(0.00015),
                                QVariant(-0.00005),     QVariant(1e15 + 0.5),     QVariant(1e22),
                                QVariant(1.0 / 3.0),    QVariant(123456.78905),   QVariant(2.5e-9),
                                QVariant(42),           QVariant(QStringLiteral(" 1.234,5 ")),
                                QVariant(QStringLiteral("abc")), QVariant(),     QVariant(QMetaType::fromType<double>())};
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const QVariant& v : valores)
            EXPECT_EQ(ContextoInforme::Monto(v), clsFunciones::TextoAMoneda(clsFunciones::NoNulo(v))) << v.toString().toStdString();
}

// Many reals of every size and number of decimals, halves and near-halves
// of the ten thousandth among them, read as the amount reader reads them.
TEST(ImporteInforme, RealsOfEverySizeReadAsTheirText) {
    QRandomGenerator azar(20261214);
    int leidos = 0;
    for (int escala = 0; escala <= 12; ++escala) {
        const double divisor = std::pow(10.0, escala);
        for (int i = 0; i < 3000; ++i) {
            const qint64 entero = qint64(azar.generate64() % 2000000000000000ULL) - 1000000000000000LL;
            for (const double d : {double(entero) / divisor, double(entero % 100000) / divisor + 0.00005,
                                   azar.generateDouble() * 1e6 - 5e5}) {
                const QVariant v(d);
                ASSERT_EQ(ContextoInforme::Monto(v), clsFunciones::TextoAMoneda(clsFunciones::NoNulo(v)))
                    << clsFunciones::NoNulo(v).toStdString();
                ++leidos;
            }
        }
    }
    EXPECT_EQ(leidos, 13 * 3000 * 3);
}

TEST(EscritorInforme, ALongPageReachesTheFileWhole) {
    prueba::TempPropio temp;
    const QString ruta = temp.ruta(QStringLiteral("largo.html"));
    const QString linea = QString(99, QLatin1Char('x'));
    {
        EscritorInforme e(ruta);
        ASSERT_TRUE(e.Abierto());
        for (int i = 0; i < 20000; ++i) e.Linea(linea);  // several blocks
        EXPECT_TRUE(e.Cerrar());
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), 20000 * 101);
    EXPECT_FALSE(EscritorInforme(temp.ruta(QStringLiteral("no/existe/x.html"))).Abierto());
}

// A short page sits whole in the file's own buffer: its writes answer well
// and only the flush at its close meets the full disk (/dev/full is one).
TEST(EscritorInforme, AShortPageOnAFullDiskFailsAtItsClose) {
    if (!QFileInfo(QStringLiteral("/dev/full")).exists()) GTEST_SKIP() << "no /dev/full";
    EscritorInforme e(QStringLiteral("/dev/full"));
    ASSERT_TRUE(e.Abierto());
    e.Linea(QStringLiteral("<HTML><BODY>una línea</BODY></HTML>"));
    EXPECT_TRUE(e.Vaciar());
    EXPECT_FALSE(e.Cerrar());
    EXPECT_TRUE(e.HuboError());
    // The device a name stands for is never removed with the page.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
}

// A page the disk left empty (its name leads to /dev/full) or cut (a file
// that may not grow past 1 000 bytes, a full disk for the test) is gone at
// its close: nothing stays under its name for a later road to show, print or
// mail. A page written whole stays.
TEST(EscritorInforme, AnOwnPageNotWrittenWholeIsRemovedAtItsClose) {
    prueba::TempPropio temp;
    const QString linea = QString(99, QLatin1Char('x'));
    const struct {
        const char* nombre;
        bool lleno;    // the name leads to /dev/full
        int limite;    // bytes a file may reach, 0: none
        bool entera;
    } casos[] = {
        {"empty on a full disk", true, 0, false},
        {"cut at the size a file may reach", false, 1000, false},
        {"whole", false, 0, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = temp.ruta(QStringLiteral("CRM_%1.html").arg(QLatin1String(c.nombre).size()));
        if (c.lleno) {
            if (!QFileInfo::exists(QStringLiteral("/dev/full"))) continue;
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), ruta));
        }
        EscritorInforme e(ruta);
        ASSERT_TRUE(e.Abierto());
        {
            std::optional<LimiteArchivo> limite;
            if (c.limite) limite.emplace(rlim_t(c.limite));
            for (int i = 0; i < 3000; ++i) e.Linea(linea);  // more than one block
            EXPECT_EQ(e.Cerrar(), c.entera);
        }
        EXPECT_EQ(QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink(), c.entera);
        if (c.entera) EXPECT_EQ(QFileInfo(ruta).size(), 3000 * 101);
    }
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
}

TEST(EscritorInforme, APageThatCouldNotBeWrittenIsSaidAsError75) {
    const ErrorInfo sinCausa = ErrorInformeNoEscrito(QStringLiteral("/tmp/CRM_1.html"));
    EXPECT_EQ(sinCausa.numero, 75);
    EXPECT_EQ(sinCausa.descripcion, QStringLiteral("No se pudo escribir el informe /tmp/CRM_1.html"));
    const ErrorInfo conCausa =
        ErrorInformeNoEscrito(QStringLiteral("/tmp/x.htm"), QStringLiteral(" El disco está lleno. "));
    EXPECT_EQ(conCausa.descripcion, QStringLiteral("No se pudo escribir el informe /tmp/x.htm. El disco está lleno."));
}

TEST(PaginaInforme, ColoursAreWrittenRedFirst) {
    const struct {
        const char* color;
        const char* rgb;
        const char* queda;  // the caller's variable afterwards
    } casos[] = {
        {"255", "#FF0000", "255"},          {"65280", "#00FF00", "65280"},
        {"16711680", "#0000FF", "16711680"}, {"", "#FFFFC0", "12648447"},
        {"  ", "#FFFFC0", "12648447"},       {"-1", "#FFFFFF", "-1"},
        {"1193046", "#563412", "1193046"},
    };
    for (const auto& c : casos) {
        QString color = QString::fromLatin1(c.color);
        const auto r = ColorARGB(color);
        ASSERT_TRUE(r) << c.color;
        EXPECT_EQ(*r, QString::fromLatin1(c.rgb)) << c.color;
        EXPECT_EQ(color, QString::fromLatin1(c.queda)) << c.color;
    }
    QString malo = QStringLiteral("rojo");
    EXPECT_FALSE(ColorARGB(malo));
}

TEST(PaginaInforme, TheReportFileIsNamedByTheTimeWithoutLeadingZeros) {
    EXPECT_EQ(NombreArchivo(QTime(9, 0, 5)), QStringLiteral("CRM_905.html"));
    EXPECT_EQ(NombreArchivo(QTime(23, 59, 59)), QStringLiteral("CRM_235959.html"));
    EXPECT_EQ(NombreArchivo(QTime(11, 5, 7)), QStringLiteral("CRM_1157.html"));
    EXPECT_EQ(NombreArchivo(QTime(0, 0, 0)), QStringLiteral("CRM_000.html"));
}

TEST(PaginaInforme, TheHeadLinksTheSheetAndOpensTheBody) {
    const QString cabecera = getCabeceraHTML2(QStringLiteral("CtrlDiff"), false, QDate(2025, 3, 5));
    EXPECT_EQ(cabecera,
              QStringLiteral("<HTML><HEAD><META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"cierrecaja\"\" > "
                             "<META HTTP-EQUIV=\"\"Content-Type\"\"; CONTENT = \"\"; Text / html; Charset = iso - 8859 - "
                             "1; \"\" > <!-- Generado por Control de Diferencias - 05-03-2025--><TITLE> CtrlDiff</TITLE>"
                             "<LINK REL ='stylesheet' TYPE='text/css' HREF='Style_CtrlDIFF.css' TITLE='Style'></HEAD>"
                             "<BODY>"));
    EXPECT_TRUE(getCabeceraHTML(QStringLiteral("x"), true, QDate(2025, 3, 5)).endsWith(QStringLiteral("</HEAD>")));
    RelojFijo reloj(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    EXPECT_TRUE(getCabeceraHTML2(QStringLiteral("x"), false).contains(QStringLiteral("- 13-12-2026-->")));
}

TEST(PaginaInforme, TheReportFolderIsTempElseTheWorkstationsOne) {
    prueba::TempPropio temp;
    EXPECT_EQ(CarpetaInforme(), temp.carpeta() + QLatin1Char('/'));
    qputenv("TEMP", "   ");
    EXPECT_TRUE(CarpetaInforme().endsWith(QLatin1Char('/')));
    EXPECT_NE(CarpetaInforme().trimmed(), QStringLiteral("/"));
}

class HojaEstilo : public InformeBase {};

TEST_F(HojaEstilo, TheSheetHasTheFixedRulesAndOneRulePerClassification) {
    abrirPrincipal();
    QString css;
    ErrorInfo error;
    // An earlier sheet is replaced.
    {
        QFile viejo(temp.ruta(QStringLiteral("Style_CtrlDIFF.css")));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write(QByteArray(5000, 'z'));
    }
    ASSERT_TRUE(writeStyleCSS(temp.carpeta(), &css, &error)) << error.descripcion.toStdString();
    EXPECT_EQ(css, temp.ruta(QStringLiteral("Style_CtrlDIFF.css")));
    QFile f(css);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray contenido = f.readAll();
    EXPECT_TRUE(contenido.endsWith("\r\n"));
    QList<QByteArray> lineas = contenido.split('\n');
    lineas.removeLast();
    ASSERT_EQ(lineas.size(), 43);
    EXPECT_EQ(lineas.first(), QByteArray("/* Control de Diferencias: style sheet */\r"));
    EXPECT_EQ(lineas[31], QByteArray(".TableRow{ background: #FFFFFF; font-size: 10px; FONT-FAMILY: Segoe UI, Tahoma, "
                                     "Verdana; color: #1F2937;}\r"));
    EXPECT_EQ(lineas[40], QByteArray("/* Barra de navegaci\xf3n */\r"));  // Windows-1252

    ejecutar(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (CODIGO, COLOR) VALUES (' A1 ', '255')"));
    ejecutar(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (CODIGO, COLOR) VALUES ('B2', NULL)"));
    ejecutar(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (CODIGO, COLOR) VALUES ('C3}body{x', '65280')"));
    ASSERT_TRUE(writeStyleCSS(temp.carpeta(), &css, &error));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    lineas = f.readAll().split('\n');
    lineas.removeLast();
    ASSERT_EQ(lineas.size(), 46);
    EXPECT_EQ(lineas[32], QByteArray(".TableRowClasificacionA1{ background: #FF0000; font-size: 10; FONT-FAMILY: Verdana; "
                                     "font-color: black;}\r"));
    EXPECT_EQ(lineas[33], QByteArray(".TableRowClasificacionB2{ background: #FFFFC0; font-size: 10; FONT-FAMILY: Verdana; "
                                     "font-color: black;}\r"));
    // A stored code never opens a rule of its own.
    EXPECT_EQ(lineas[34], QByteArray(".TableRowClasificacionC3bodyx{ background: #00FF00; font-size: 10; FONT-FAMILY: "
                                     "Verdana; font-color: black;}\r"));
    EXPECT_EQ(lineas[35], QByteArray(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: "
                                     "#1F2937;}\r"));

    // A colour that is no number is an error; CrearTemp hands it to the
    // error dialog, whose "ignore" keeps the names.
    ejecutar(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (CODIGO, COLOR) VALUES ('D4', 'rojo')"));
    EXPECT_FALSE(writeStyleCSS(temp.carpeta(), &css, &error));
    dialogos->respuestas = {5};
    const ArchivosInforme a = CrearTemp(QTime(9, 0, 5));
    EXPECT_EQ(a.DirTemp, temp.carpeta() + QLatin1Char('/'));
    EXPECT_EQ(a.ArchTemp, temp.ruta(QStringLiteral("CRM_905.html")));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("rojo")));
}

TEST_F(HojaEstilo, AFullDiskKeepsTheOldSheetWhole) {
    abrirPrincipal();
    QString css;
    ErrorInfo error;
    prueba::FallaConDiscoLleno(temp.ruta(QStringLiteral("Style_CtrlDIFF.css")), QByteArray(200, 'z'),
                               [&] { return writeStyleCSS(temp.carpeta(), &css, &error); });
    EXPECT_EQ(error.numero, 75);
    EXPECT_TRUE(error.descripcion.startsWith(QStringLiteral("No se pudo escribir la hoja de estilo. No se pudo grabar el archivo")))
        << error.descripcion.toStdString();
}

}  // namespace
