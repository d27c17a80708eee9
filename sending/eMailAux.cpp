/*
 * Prepares files that a mail attaches or links to: temporary names, a report copied to its
 * destination, a style sheet built from the database and a footer page. ExportarReporte and
 * ExportarArchivo share one worker, exportar, and differ in whether a failed read or write is
 * logged or put to the operator. GeneraEstiloCSS turns each stored colour into a rule through
 * ColorAHtml. The sheet and the footer both get their bytes from lineas and are written by
 * EscribirArchivoEntero. No state is kept here between calls: results travel by return value and
 * reference parameter.
 */
#include "eMailAux.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cmath>

#include "ArchivoEntero.h"
#include "ArchivosEnvio.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "PlantillaReporte.h"
#include "Reloj.h"
#include "clsFunciones.h"
#include "clsRecordset.h"
#include "clsReporte.h"

namespace eMailAux {

namespace {

// VB's "Path/File access error": what a file that cannot be written raises.
constexpr long kErrorAccesoArchivo = 75;

// The format a file is in, told by its extension; -1 when it is none of ours.
int formatoDe(const QString& ruta) {
    // suffix() gives the text after the last dot, so "Diario.01.PDF" counts as a PDF. The content
    // of the file is not looked at.
    const QString ext = QFileInfo(ruta).suffix().toLower();
    if (ext == QLatin1String("pdf")) return clsReporte::kFormatoPDF;
    if (ext == QLatin1String("htm") || ext == QLatin1String("html")) return clsReporte::kFormatoHTML;
    if (ext == QLatin1String("rpt")) return clsReporte::kFormatoRPT;
    return -1;
}

// Used in the operator's messages; a format without a name here is shown as its number.
QString nombreFormato(int formato) {
    switch (formato) {
        case clsReporte::kFormatoPDF: return QStringLiteral("PDF");
        case clsReporte::kFormatoHTML: return QStringLiteral("HTML");
    }
    return QString::number(formato);
}

// The checks ahead of the loop show a message box whichever way `preguntar` is set; the flag
// governs only what happens when reading or writing fails. The bytes are copied unchanged, which
// is why the file's own format must equal the one asked for.
bool exportar(const QString& reporte, const QString& destino, int formato, bool preguntar) {
    // Quotes would be taken as part of the file name. They go before the trim, so blanks just
    // inside them are dropped as well. The message below still shows the text as it was given.
    const QString ruta = QString(reporte).remove(QLatin1Char('"')).trimmed();
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        Dialogos().MsgBox(QString::fromUtf8(kNoSeEncontroReporte) + QStringLiteral("\r\n") + reporte, vb::vbInformation,
                          QStringLiteral("Aviso al Operador!!!"));
        return false;
    }
    const int origen = formatoDe(ruta);
    // Tested before the comparison below, so a .rpt file gets its own message whatever format was
    // asked for.
    if (origen == clsReporte::kFormatoRPT) {
        Dialogos().MsgBox(clsReporte::TextoFormatoNoExportable(PlantillaReporte::NombreReporte(ruta), origen),
                          vb::vbExclamation, QStringLiteral("Aviso al Operador"));
        return false;
    }
    // An unknown extension arrives here as -1, which equals neither 31 nor 22, and is refused like
    // any other mismatch.
    if (origen != formato) {
        Dialogos().MsgBox(QStringLiteral("El archivo %1 no se puede convertir a %2.").arg(ruta, nombreFormato(formato)),
                          vb::vbExclamation, QStringLiteral("Aviso al Operador"));
        return false;
    }
    // Each pass opens and reads the source again, so a Retry sees the file as it is by then, for
    // instance once another program has let go of it.
    for (;;) {
        QString error;
        QFile archivo(ruta);
        if (archivo.open(QIODevice::ReadOnly)) {
            const QByteArray datos = archivo.readAll();
            // readAll returns what it got even when it fails midway, so error() is asked before
            // the write; otherwise a cut-off report could replace the destination.
            if (archivo.error() == QFileDevice::NoError && EscribirArchivoEntero(destino, datos, &error)) return true;
            // After a failed read the writer was not called and `error` is still empty, so the
            // text is made here. A reason given by the writer is kept.
            if (error.isEmpty()) error = QStringLiteral("No se pudo leer el archivo %1: %2").arg(ruta, archivo.errorString());
        } else {
            error = QStringLiteral("No se pudo leer el archivo %1: %2").arg(ruta, archivo.errorString());
        }
        if (!preguntar) {
            RegistraEnCvErr(QStringLiteral("ExportarReporte"), error);
            return false;
        }
        const int respuesta = Dialogos().MsgBox(
            QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo %1 %2")
                .arg(kErrorAccesoArchivo)
                .arg(error),
            vb::vbAbortRetryIgnore | vb::vbQuestion, QStringLiteral("ExportarArchivo"));
        // Abort and Ignore end alike: nothing more is tried and the caller gets false.
        if (respuesta != vb::vbRetry) return false;
    }
}

// Lines each followed by CR LF, in Windows-1252.
QByteArray lineas(const QStringList& texto) {
    QString todo;
    for (const QString& l : texto) todo += l + QStringLiteral("\r\n");
    // Converted once, after joining: in Windows-1252 an accented letter such as the one in
    // "página" takes a single byte.
    return clsFunciones::HaciaWindows1252(todo);
}

}  // namespace

// `extension` is a reference and the caller sees the added dot: "pdf" comes back as ".pdf". A
// given name yields a path where this function creates nothing, while an empty name yields a file
// that already exists.
QString NombreArchivoTemporal(QString& nombre, QString& extension) {
    if (!extension.startsWith(QLatin1Char('.'))) extension.prepend(QLatin1Char('.'));
    const QString carpeta = ArchivosEnvio::GetWindowsTempFolder();
    if (!nombre.isEmpty()) {
        // The parts are joined without a separator, so the folder text has to end in one.
        const QString ruta = carpeta + nombre + extension;
        if (QFileInfo::exists(ruta)) QFile::remove(ruta);
        return ruta;
    }
    // The time alone named two files of the same second alike, and the
    // second caller deleted the first one's file.
    QTemporaryFile reservado(carpeta + AhoraLocal().toString(QStringLiteral("HHmmss")) + QStringLiteral("_XXXXXX") +
                             extension);
    // A QTemporaryFile deletes its file when it is destroyed, which here is on return; the name
    // would then be free for another caller. The file is created by open(), which also replaces
    // the XXXXXX: at 14:05:09 with ".htm" the name is 140509_, six characters and .htm.
    reservado.setAutoRemove(false);
    if (!reservado.open()) return {};
    return reservado.fileName();
}

bool ExportarReporte(const QString& reporte, const QString& destino, int formato) {
    return exportar(reporte, destino, formato, false);
}

bool ExportarArchivo(const QString& reporte, const QString& destino, int formato) {
    return exportar(reporte, destino, formato, true);
}

// Worked values: "255" fills the lowest byte, which is red, and gives "#FF0000"; "-1" has all bits
// set and gives "#FFFFFF".
std::optional<QString> ColorAHtml(const QString& color) {
    bool ok = false;
    const double numero = color.trimmed().toDouble(&ok);
    // A Windows colour is a 32-bit whole number; a fraction rounds as VB does.
    if (!ok || !std::isfinite(numero) || numero < -2147483648.0 || numero > 4294967295.0) return std::nullopt;
    // nearbyint, in the default rounding mode, takes halves to the even neighbour: 2.5 becomes 2
    // and 3.5 becomes 4. The step through qint64 is needed because converting a negative double
    // straight to an unsigned type is undefined; from qint64 the value wraps, so -1 becomes
    // 4294967295.
    const auto valor = static_cast<quint32>(static_cast<qint64>(std::nearbyint(numero)));
    // The mask drops the top byte, which holds no colour: 4294967295 becomes 16777215.
    return ArchivosEnvio::ColorARGB(QString::number(valor & 0xFFFFFFu));
}

bool GeneraEstiloCSS(const QString& carpeta) {
    const QString rutina = QStringLiteral("GeneraEstiloCSS");
    QStringList clases;
    clsRecordset rs;
    if (!gConexion().AbrirRecordset(QStringLiteral("select * from ta_clasificaciones"), rs)) {
        RegistraEnCvErr(rutina, gConexion().UltimoError().descripcion);
        return false;
    }
    // MoveNext stands in the loop header so that the `continue` statements below still advance to
    // the next record.
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant valor = rs.Campo(QStringLiteral("Color"));
        // A classification without a colour is normal: it gets no rule and nothing is logged.
        if (valor.isNull() || valor.toString().isEmpty()) continue;
        // The code becomes the end of a CSS class name, where a blank or a sign would cut the name
        // short: "A 1/b" gives .TableRowClasificacionA1b.
        QString codigo = rs.Campo(QStringLiteral("codigo")).toString().trimmed();
        // A stored code names a class and never opens a rule of its own.
        codigo.removeIf([](QChar c) { return !c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'); });
        const auto html = ColorAHtml(valor.toString().trimmed());
        // One bad colour costs its own class, not the rest of the sheet.
        if (!html) {
            RegistraEnCvErr(rutina, QStringLiteral("El color «%1» de la clasificación %2 no es un número.")
                                        .arg(valor.toString(), codigo));
            continue;
        }
        clases << QStringLiteral(".TableRowClasificacion") + codigo + QStringLiteral("{ background: ") + *html +
                      QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    }
    rs.Cerrar();

    QStringList hoja{
        QStringLiteral("/* Control de Diferencias: style sheet */"),
        QStringLiteral("/* Define colores, fuentes y atributos de estilo  */"),
        QStringLiteral("/* Background de página */"),
        QStringLiteral("body { background-color: #FFFFFF }"),
        QStringLiteral("/* Colores de los enlaces */"),
        QStringLiteral("A:active { COLOR: red; text-decoration: none}"),
        QStringLiteral("A:link { COLOR: black; text-decoration: none }"),
        QStringLiteral("A:visited { COLOR: black; text-decoration: none }"),
        QStringLiteral("A {COLOR: black; text-decoration: none }"),
        QStringLiteral("/* Colores generales */"),
        QStringLiteral(".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}"),
        QStringLiteral(".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: "
                       "Underline;}"),
        QStringLiteral("/* Colores de tabla */"),
        QStringLiteral(".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; "
                       "color: #FFFFFF; }"),
        QStringLiteral(".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}"),
        QStringLiteral(".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}"),
        QStringLiteral(".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}"),
        QStringLiteral(".TableRow{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRowPar{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRowImpar{ background: white; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableNormal{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
    };
    // The place matters: between CSS rules of equal weight the later one wins, so a row that
    // carries both .TableRow and its classification's class shows the classification's background.
    hoja << clases;
    hoja << QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}")
         << QStringLiteral(".TableRowColor { background: #FFFFFF; }") << QStringLiteral(".RowHeader { background: #EEEEFF;}")
         << QStringLiteral(".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: "
                           "Bold;}")
         << QStringLiteral(".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: "
                           "Italic;}")
         << QStringLiteral(".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; "
                           "Text-Decoration: Bold;}")
         << QStringLiteral(".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: "
                           "Bold;}")
         << QStringLiteral(".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: "
                           "Bold;}")
         << QStringLiteral("/* Barra de navegación */")
         << QStringLiteral(".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}")
         << QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}");

    QString ruta = carpeta;
    // Either separator is accepted at the end, so a Windows path that closes with a backslash does
    // not get a second one.
    if (!ruta.endsWith(QLatin1Char('/')) && !ruta.endsWith(QLatin1Char('\\'))) ruta += QLatin1Char('/');
    ruta += QStringLiteral("Style_CtrlDIFF.css");
    QString error;
    if (!EscribirArchivoEntero(ruta, lineas(hoja), &error)) {
        RegistraEnCvErr(rutina, error);
        return false;
    }
    return true;
}

bool GeneraArchivoPie(QString& ruta) {
    const QString archivo = ArchivosEnvio::GetWindowsTempFolder() + QStringLiteral("PiePag.htm");
    const QString empresa = Cfg(QStringLiteral("NOMBRE"), nullptr, kGrupoDatos);
    // Built once outside the loop, so each Retry writes the same bytes. The file name is fixed,
    // and a later call replaces the page of an earlier one.
    const QByteArray datos =
        lineas({QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"), QStringLiteral("</HEAD>"), QStringLiteral("<BODY>"),
                QStringLiteral("<BR>"), QStringLiteral("<B>") + empresa.toHtmlEscaped() + QStringLiteral("</B><BR>"),
                QStringLiteral("<BR>"), QStringLiteral("<BR>"), QStringLiteral("</BODY>"), QStringLiteral("</HTML>")});
    for (;;) {
        QString error;
        if (EscribirArchivoEntero(archivo, datos, &error)) {
            ruta = archivo;
            return true;
        }
        // "Go on" would hand back the path of a page that was not written.
        if (ManejaError(ErrorInfo{kErrorAccesoArchivo, error, QStringLiteral("GeneraArchivoPie"), {}}, -1,
                        QStringLiteral("GeneraArchivoPie")) != vb::vbRetry)
            return false;
    }
}

}  // namespace eMailAux
