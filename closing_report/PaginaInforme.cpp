/*
 * Prepares where a closing report page goes and how it begins: it picks the folder, names the page
 * from the time, writes the style sheet beside it and builds the HTML head that links to that
 * sheet. CrearTemp settles the folder and page name first, then calls writeStyleCSS, which joins
 * the fixed rules in kReglas with one rule per classification row and writes them in one go. The
 * head is built separately as plain text and opens no file, so the page finds its styles only when
 * it is saved in the folder that holds the sheet. Nothing is kept between calls: results go back
 * through return values and the callers' pointers.
 */
#include "PaginaInforme.h"

#include <QCoreApplication>
#include <QStringList>

#include "ArchivoEntero.h"
#include "EscritorInforme.h"
#include "EstadoEjecucion.h"
#include "Reloj.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace PaginaInforme {

namespace {

// The sheet's rules: the first 32 lines, then one per classification, then
// the last 11.
const char* const kReglas[] = {
    "/* Control de Diferencias: style sheet */",
    "/* Define colores, fuentes y atributos de estilo  */",
    "/* Background de pagina */",
    "body { background-color: #F5F7FA; color: #1F2937; margin: 0 10px 10px 8px; font-family: Segoe UI, Tahoma, Arial, Verdana, sans-serif; font-size: 11px; }",
    "table { border-collapse: collapse; }",
    "td, th { padding: 4px 6px; border: 1px solid #D6DEE8; }",
    "/* Colores de los enlaces */",
    "A:active { COLOR: #B42318; text-decoration: none}",
    "A:link { COLOR: #1D4E89; text-decoration: none }",
    "A:visited { COLOR: #1D4E89; text-decoration: none }",
    "A {COLOR: #1D4E89; text-decoration: none }",
    "/* Colores generales */",
    ".Header { background: #EAF0F7; font-size: 17px; FONT-WEIGHT: bolder; color: #1F2937;}",
    ".SubroutineHeader { COLOR: #335C8A; FONT-SIZE: 15px; FONT-WEIGHT: bolder; Text-Decoration: Underline;}",
    ".Anulada{ background: #FDE7C5; font-size: 10px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #7A4B05;}",
    ".TableRow2{ background: #FFF4E6; font-size: 10px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1F2937;}",
    ".TableRowPar{ background: #F3F6FA; font-size: 10px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1F2937;}",
    ".TableRowImpar{ background: #FFFFFF; font-size: 10px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1F2937;}",
    ".TableRowCpte{ background: #EAF4FF; font-size: 10px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1F2937;}",
    ".TableRowTotal{ background: #DDE8F6; font-size: 10px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; font-weight: bold; color: #162033;}",
    ".TableRowOtros{ background: #E8EDF7; font-size: 11px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #162033;font-weight: bold;}",
    ".TableRowOtrosNegativo{ background: #F7E8E8; font-size: 11px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color:#B42318;font-weight: bold;}",
    ".TableRowOtrosFaltante{ background: #FADBD8; font-size: 11px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #8A1F17;font-weight: bold;}",
    ".TableRowOtrosSobrante{ background: #E6EEFA; font-size: 11; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1D4E89;font-weight: bold;}",
    ".TableRowOtrosOK{ background: #DFF3E7; font-size: 11px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1E6B3A;font-weight: bold;}",
    "/* Colores de tabla */",
    ".TableTituloPrincipal{ background: #3B6EA5; font-size: 12px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; font-weight: bold;color: #FFFFFF;}",
    ".TableTitulo{ background: #203A5F; font-size: 11px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; Text-Decoration: Bold; font-weight: bold; color: #FFFFFF; }",
    ".TableCaption { background: #DCE7F5; font-size: 10px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1F2937;font-weight: bold;}",
    ".TableSubcaption { background: #C9DAEF; font-size: 12px; FONT-WEIGHT: bolder; color: #162033;}",
    ".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1; background: #FFFFFF; border: 1px solid #D6DEE8;}",
    ".TableRow{ background: #FFFFFF; font-size: 10px; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1F2937;}",
    ".TableRowAbierto{  font-size: 10; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1F2937;}",
    ".TableRowColor { background: #FFFFFF; }",
    ".RowHeader { background: #EAF0F7;}",
    ".TableCABDetalle{ font-size: 10; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1F2937; Text-Decoration: Bold;}",
    ".TableRowDetalle{ font-size: 10; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1F2937; Text-Decoration: Italic;}",
    ".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: Segoe UI, Tahoma, Arial; color: #1F2937; Text-Decoration: Bold;}",
    ".TableCabeceraValor{ font-size: 10; FONT-FAMILY: Segoe UI, Tahoma, Arial; color: #1F2937; Text-Decoration: Bold;}",
    ".TableCABpIE{ font-size: 10; FONT-FAMILY: Segoe UI, Tahoma, Verdana; color: #1F2937; Text-Decoration: Bold;}",
    "/* Barra de navegación */",
    ".BotonEnabled {background-color:#EAF0F7; color:#1D4E89;}",
    ".BotonDisabled {background-color:#E5E7EB; color:#6B7280;}",
};
// The split point: rules 0 to 31 end with .TableRow, the classification rules follow, and rule 32
// (.TableRowAbierto) opens the closing part. A rule added to or removed from the first part must
// change this number too, or the classification rules land one place off.
constexpr int kReglasIniciales = 32;
constexpr int kReglasTotales = int(sizeof(kReglas) / sizeof(kReglas[0]));
// Stops the build when the list changes length, a reminder to check the split above as well. It
// checks the total only, so a rule moved across the split goes unnoticed here.
static_assert(kReglasTotales == 43);

// A classification code becomes the end of a class name: only the characters
// a class name may hold are kept, so a stored code can never open another
// rule.
QString nombreClase(const QString& codigo) {
    // Dropped characters leave no gap: "A 1/b" becomes "A1b". Two codes that differ only in
    // dropped characters therefore share one class name, and an empty code leaves the bare prefix.
    QString r;
    for (const QChar c : codigo)
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')) r += c;
    return r;
}

// Takes text already decoded to QString, which is why the callers pass the rule literals through
// fromUtf8 first; accented letters would otherwise be converted from the wrong characters.
QByteArray linea(const QString& texto) { return clsFunciones::HaciaWindows1252(texto) + "\r\n"; }

}  // namespace

QString CarpetaInforme() {
    QString carpeta = qEnvironmentVariable("TEMP");
    // Trimming serves the test only: a TEMP value that is not blank is used exactly as it is set.
    if (carpeta.trimmed().isEmpty()) carpeta = clsEstacion::CarpetaTemporal();
    return clsFunciones::AgregarBarra(carpeta);
}

QString NombreArchivo(const QTime& hora) {
    // The numbers are joined without padding or separator, so 14:30:05 gives "CRM_14305.html" and
    // the time cannot be read back from the name.
    return QStringLiteral("CRM_%1%2%3.html").arg(hora.hour()).arg(hora.minute()).arg(hora.second());
}

ArchivosInforme CrearTemp(std::optional<QTime> hora) {
    ArchivosInforme a;
    a.DirTemp = CarpetaInforme();
    // Plain concatenation works because CarpetaInforme ends the folder with a separator.
    a.ArchTemp = a.DirTemp + NombreArchivo(hora ? *hora : AhoraLocal().time());
    // Each turn builds the sheet again from the start, reading the table anew, so a colour
    // corrected while the error dialog was open is picked up on retry.
    for (;;) {
        ErrorInfo error;
        if (writeStyleCSS(a.DirTemp, &a.ArchivoCSS, &error)) break;
        const int respuesta = clsFunciones::MensajeError(error);
        // 4 is the dialog's retry answer. Every other answer leaves the loop, and the folder and
        // page names set above are returned all the same.
        if (respuesta == 4) continue;
        break;
    }
    return a;
}

bool writeStyleCSS(const QString& carpeta, QString* archivoCSS, ErrorInfo* error) {
    return writeStyleCSS(carpeta, gConexion(), archivoCSS, error);
}

bool writeStyleCSS(const QString& carpeta, clsConexionBD& conexion, QString* archivoCSS, ErrorInfo* error) {
    const QString ruta = clsFunciones::AgregarBarra(carpeta) + QString::fromLatin1(kHojaEstilo);
    // Every failure leaves through here, so the error carries this function's name as its source;
    // a caller that passes no error pointer still gets false.
    auto fallar = [&](long numero, const QString& texto) {
        if (error) *error = ErrorInfo{numero, texto, QStringLiteral("writeStyleCSS"), {}};
        return false;
    };

    // The classifications are read before the file is touched, so a failed
    // read leaves the previous sheet in place.
    QByteArray contenido;
    // Only a starting capacity, to save reallocations; a longer sheet still grows.
    contenido.reserve(8192);
    for (int i = 0; i < kReglasIniciales; ++i) contenido += linea(QString::fromUtf8(kReglas[i]));
    clsRecordset rs;
    if (!conexion.AbrirRecordset(QStringLiteral("select * from ta_clasificaciones"), rs)) {
        const ErrorInfo e = conexion.UltimoError();
        // When the connection reports number 0, 5 takes its place, so a failed read never reaches
        // the caller with an error number of zero.
        return fallar(e.numero ? e.numero : 5, e.descripcion);
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        // Not const because ColorARGB writes the default into it when it is blank: a
        // classification without a colour gets light yellow instead of stopping the sheet.
        QString color = clsFunciones::NoNulo(rs.Campo(QStringLiteral("Color"))).trimmed();
        const auto rgb = ColorARGB(color);
        // One unreadable colour gives up the whole sheet. Nothing has been written at this point,
        // so the earlier file stays as it was.
        if (!rgb) return fallar(13, QStringLiteral("El color de la clasificación no es un número: ") + color);
        contenido += linea(QStringLiteral(".TableRowClasificacion") +
                           nombreClase(clsFunciones::NoNulo(rs.Campo(QStringLiteral("codigo"))).trimmed()) +
                           QStringLiteral("{ background: ") + *rgb +
                           QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    }
    conexion.CerrarRecordset(rs);
    for (int i = kReglasIniciales; i < kReglasTotales; ++i) contenido += linea(QString::fromUtf8(kReglas[i]));

    if (archivoCSS) *archivoCSS = ruta;
    QString causa;
    // The complete text is handed over in a single call, after all reading is done. The cause of a
    // failure is appended to the message shown to the user.
    if (!EscribirArchivoEntero(ruta, contenido, &causa))
        return fallar(75, QStringLiteral("No se pudo escribir la hoja de estilo. ") + causa);
    return true;
}

std::optional<QString> ColorARGB(QString& color) {
    if (color.trimmed().isEmpty()) color = QStringLiteral("12648447");
    bool ok = false;
    const qint64 numero = color.trimmed().toLongLong(&ok);
    // The range spans signed and unsigned 32-bit values, since the same colour may be stored
    // either way: -1 and 4294967295 both end as "#FFFFFF".
    if (!ok || numero < INT32_MIN || numero > UINT32_MAX) return std::nullopt;
    // Five zeros are enough padding because a number has at least one hex digit. Keeping the last
    // six digits drops the highest byte, which holds no colour.
    const QString hex = (QStringLiteral("00000") + QString::number(quint32(numero), 16).toUpper()).right(6);
    // The byte order is turned round, as red is the lowest byte: 255 pads to "0000FF" and gives
    // "#FF0000", while the default 12648447 is "C0FFFF" and gives "#FFFFC0".
    return QLatin1Char('#') + hex.mid(4, 2) + hex.mid(2, 2) + hex.left(2);
}

QString getCabeceraHTML2(const QString& titulo, bool conMarcos, std::optional<QDate> fecha) {
    return getCabeceraHTML2(titulo, conMarcos, QStringLiteral("Control de Diferencias"), QString::fromLatin1(kHojaEstilo),
                            fecha);
}

QString getCabeceraHTML2(const QString& titulo, bool conMarcos, const QString& generador, const QString& hojaEstilo,
                         std::optional<QDate> fecha) {
    const QString comillas = QStringLiteral("\"\"");
    // The date appears only in the head's comment; passing one makes the text independent of the
    // clock.
    const QDate dia = fecha ? *fecha : AhoraLocal().date();
    QString t;
    t.reserve(512);
    t += QStringLiteral("<HTML>");
    t += QStringLiteral("<HEAD>");
    t += QStringLiteral("<META NAME=") + comillas + QStringLiteral("; GENERATOR; ") + comillas +
         QStringLiteral("; CONTENT = ") + comillas;
    t += Html(QCoreApplication::applicationName());
    t += comillas + QStringLiteral(" > ");
    t += QStringLiteral("<META HTTP-EQUIV=") + comillas + QStringLiteral("Content-Type") + comillas +
         QStringLiteral("; CONTENT = ") + comillas + QStringLiteral("; Text / html; Charset = iso - 8859 - 1; ") +
         comillas + QStringLiteral(" > ");
    t += QStringLiteral("<!-- Generado por ") + Html(generador) + QStringLiteral(" - ");
    t += dia.toString(QStringLiteral("dd-MM-yyyy"));
    t += QStringLiteral("-->");
    t += QStringLiteral("<TITLE> ");
    t += Html(titulo);
    t += QStringLiteral("</TITLE>");
    t += QStringLiteral("<LINK REL ='stylesheet' TYPE='text/css' HREF='") + Html(hojaEstilo) +
         QStringLiteral("' TITLE='Style'>");
    t += QStringLiteral("</HEAD>");
    // A frame set takes the place of the body, so no BODY is opened for it. In both cases the
    // caller writes what follows and closes the tags left open here.
    if (!conMarcos) t += QStringLiteral("<BODY>");
    return t;
}

QString getCabeceraHTML(const QString& titulo, bool conMarcos, std::optional<QDate> fecha) {
    return getCabeceraHTML2(titulo, conMarcos, fecha);
}

}  // namespace PaginaInforme
