/*
 * Writes one HTML list of entries from mv_asientos, together with the style sheet its markup
 * relies on and small lookups of account levels. The list method first checks the filters, then
 * builds one WHERE text out of them, runs a single query and turns each row into a table row whose
 * links carry the row's own key values. Output is gathered in an EscrituraPagina object, which is
 * closed under the requested file name at the end, so a refused filter leaves no page behind. The
 * head names the style sheet but does not create it: writeStyleCSS has to put it in the page's
 * folder separately. The query count and time are the only state that changes from one page to the
 * next.
 */
#include "clsCtrlDiff_HTM.h"


#include <QRegularExpression>
#include <QUrl>

#include "ArchivoEntero.h"
#include "Dialogos.h"
#include "EscrituraPagina.h"
#include "EstadoEjecucion.h"
#include "NivelesCuenta.h"
#include "PaginaInforme.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {
// The list page uses the classes TableTitulo, TableCaption, TableDetalles and TableRow by name, so
// renaming one here means renaming it in writeHTML too.
const char* const kEstilo[] = {
    "/* Control de Diferencias: style sheet */",
    "/* Define colores, fuentes y atributos de estilo  */",
    "/* Background de página */",
    "body { background-color: #FFFFFF }",
    "/* Colores de los enlaces */",
    "A:active { COLOR: red; text-decoration: none}",
    "A:link { COLOR: black; text-decoration: none }",
    "A:visited { COLOR: black; text-decoration: none }",
    "A {COLOR: black; text-decoration: none }",
    "/* Colores generales */",
    ".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}",
    ".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}",
    "/* Colores de tabla */",
    ".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }",
    ".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}",
    ".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}",
    ".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}",
    ".TableRow{ background: #34cccc; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowColor { background: #FFFFFF; }",
    ".RowHeader { background: #EEEEFF;}",
    ".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    ".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}",
    ".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    ".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    ".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    "/* Barra de navegación */",
    ".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}",
    ".BotonDisabled {background-color:#CCCCFF; color:#000000;}",
};
// Ties the table to the line count the header promises: adding or dropping a rule stops the build
// until this number is changed, and the header's comment should change with it.
static_assert(sizeof(kEstilo) / sizeof(kEstilo[0]) == 29);
}  // namespace

// Builds the whole sheet in memory and hands it over in one call; the caller may pass no error
// object and rely on the result alone.
bool clsCtrlDiff_HTM::writeStyleCSS(const QString& strDirectorio, ErrorInfo* error) {
    const QString ruta = clsFunciones::AgregarBarra(strDirectorio) + QString::fromLatin1(kHojaEstilo);
    QByteArray contenido;
    // The literals are UTF-8 and are converted line by line, so the "á" of "página" goes from two
    // bytes to one. CR LF follows every line, the last one included.
    for (const char* linea : kEstilo) contenido += clsFunciones::HaciaWindows1252(QString::fromUtf8(linea)) + "\r\n";
    QString causa;
    if (EscribirArchivoEntero(ruta, contenido, &causa)) return true;
    if (error)
        *error = ErrorInfo{75, QStringLiteral("No se pudo escribir la hoja de estilo. ") + causa,
                           QStringLiteral("writeStyleCSS"), {}};
    return false;
}

// Hands its arguments unchanged to PaginaInforme, so a change to the head is made there; being
// static, it needs no connection.
QString clsCtrlDiff_HTM::getCabeceraHTML(const QString& Titulo, bool blnWithFrames, std::optional<QDate> fecha) {
    return PaginaInforme::getCabeceraHTML2(Titulo, blnWithFrames, fecha);
}

// Keeps only the address of the connection, which must therefore outlive this object.
clsCtrlDiff_HTM::clsCtrlDiff_HTM(clsConexionBD& conexion) : m_cn(&conexion) {}

// These three each look the code up again through NivelDeCuenta and take one field of the answer,
// so asking for colour, next and previous costs three lookups.
QString clsCtrlDiff_HTM::ObtenerColorNivel(const QString& Cuenta) { return NivelDeCuenta(Cuenta).color; }
qint16 clsCtrlDiff_HTM::ObtenerProximaCuenta(const QString& Cuenta) { return NivelDeCuenta(Cuenta).proxima; }
qint16 clsCtrlDiff_HTM::ObtenerAnteriorCuenta(const QString& Cuenta) { return NivelDeCuenta(Cuenta).anterior; }

clsCtrlDiff_HTM::clsCtrlDiff_HTM() : m_cn(&gConexion()) {}

namespace {
// A date filter "dd/mm/yyyy" (or ISO); nothing when it is no date.
std::optional<QDate> fechaFiltro(const QString& texto) {
    // The formats are tried in order and the first valid date wins: "05/03/2024" is 5 March by the
    // first, "2024-03-05" the same day by the second.
    for (const QString& formato : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(texto.trimmed(), formato);
        if (d.isValid()) return d;
    }
    return std::nullopt;
}
}  // namespace

// Both filter checks come before the page object exists, and everything that may end the page
// early sits inside the try, so the closing line and cerrar are reached either way.
bool clsCtrlDiff_HTM::writeHTML(const QString& strNombreArchivo, const QString& Titulo, const FiltrosAsientosNCPE& f) {
    using namespace PaginaVisor;
    // State codes go into the SQL unquoted, so only whole numbers pass.
    static const QRegularExpression entero(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]{1,9}")));
    // One bad state refuses the whole list: "-1" and " 3 " pass, "1.5" and an empty item do not.
    // Nine digits at most keep the value within a 32-bit integer.
    for (const QString& estado : f.Estados)
        if (!entero.match(estado.trimmed()).hasMatch()) {
            Dialogos().MsgBox(QStringLiteral("El estado \"%1\" no es un número entero.").arg(estado), vb::vbExclamation,
                              QStringLiteral("Atención"));
            return false;
        }
    std::optional<QDate> desde, hasta;
    // Pairs each text with the date it fills. An empty text leaves its date unset, which later
    // adds no condition; a text of blanks is not empty and is refused as a date.
    for (auto [texto, fecha] : {std::pair{&f.Fecha_Desde, &desde}, {&f.Fecha_Hasta, &hasta}}) {
        if (texto->isEmpty()) continue;
        *fecha = fechaFiltro(*texto);
        if (!*fecha) {
            Dialogos().MsgBox(QStringLiteral("La fecha \"%1\" no es válida.").arg(*texto), vb::vbExclamation,
                              QStringLiteral("Atención"));
            return false;
        }
    }
    // Reset only once the filters have passed, so after a refused call Consultas() still tells of
    // the page before.
    m_consultas = 0;
    m_nanos = 0;
    EscrituraPagina e(*m_cn, m_consultas, m_nanos);
    try {
        e.arc.Linea(getCabeceraHTML(QStringLiteral("CtrlDiff"), false));
        e.arc.Linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td "
                                   "ALIGN=center >") +
                    Html(Titulo) + QStringLiteral("</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"));
        // Eleven headings, in the order of the cells written for each row below; the last two are
        // blank and stand over the action links. A new column has to be added in both places.
        for (const char* pieza : {"<TABLE CLASS=TableDetalles WIDTH=100%>", "<TR> ", "<TD CLASS=TableCaption> Fecha </TD>",
                                  "<TD CLASS=TableCaption> Tc Orig </TD>", "<TD CLASS=TableCaption> Numero Orig </TD>",
                                  "<TD CLASS=TableCaption> Cuenta </TD>", "<TD CLASS=TableCaption> Nombre </TD>",
                                  "<TD CLASS=TableCaption align=right> Importe </TD>", "<TD CLASS=TableCaption> Cpte </TD>",
                                  "<TD CLASS=TableCaption> Numero </TD>", "<TD CLASS=TableCaption> Estado </TD>",
                                  "<TD CLASS=TableCaption>  </TD>", "<TD CLASS=TableCaption>  </TD>", "</TR>"})
            e.arc.Linea(pieza);

        // The fixed conditions come first because each filter below appends itself with a leading
        // AND.
        QString w = QStringLiteral(" where mv_asientos.tc='NCPE' AND mv_asientos.SECUENCIA=1 and (conciliado = 0)");
        if (desde) w += QStringLiteral(" AND mv_asientos.FECHA>=") + m_cn->FormatoSQL(QDateTime(*desde, QTime(0, 0)));
        if (hasta) w += QStringLiteral(" AND mv_asientos.FECHA<=") + m_cn->FormatoSQL(QDateTime(*hasta, QTime(0, 0)));
        if (!f.Cuenta_Desde.isEmpty()) {
            const QString d = e.texto(f.Cuenta_Desde);
            // With no upper account the range ends at fifteen nines, which leaves it open upwards
            // for numeric codes of up to fifteen digits.
            const QString h = e.texto(f.Cuenta_Hasta.isEmpty() ? QStringLiteral("999999999999999") : f.Cuenta_Hasta);
            // An entry is kept when either its cabCUENTA or its CUENTA lies in the range. The
            // two-argument arg fills both places in one pass, so a "%2" inside the first account
            // is not replaced.
            w += QStringLiteral(" AND ((mv_asientos.cabCUENTA>=%1 AND mv_asientos.cabCUENTA<=%2) OR "
                                "(mv_asientos.CUENTA>=%1 AND mv_asientos.CUENTA<=%2))")
                     .arg(d, h);
        }
        // A wildcard switches from equality to LIKE: "FERRE*" is searched as "FERRE%", while
        // "FERRE" matches that exact name only.
        if (!f.NombreLike.isEmpty()) {
            if (f.NombreLike.contains(QLatin1Char('*')) || f.NombreLike.contains(QLatin1Char('%')))
                w += QStringLiteral(" AND mv_asientos.cabnombre like ") +
                     e.texto(QString(f.NombreLike).replace(QLatin1Char('*'), QLatin1Char('%')));
            else
                w += QStringLiteral(" AND mv_asientos.cabnombre = ") + e.texto(f.NombreLike);
        }
        if (!f.Tc_Origen.isEmpty()) w += QStringLiteral(" AND  mv_asientos.tc_origen=") + e.texto(f.Tc_Origen);
        // cpte_origen is cut by position, counted from 1: "000100001234A" gives "0001", "00001234"
        // and "A". Each filter is compared with its whole slice, leading zeros included.
        if (!f.Suc_Origen.isEmpty())
            w += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,1,4)=") + e.texto(f.Suc_Origen);
        if (!f.Numero_Origen.isEmpty())
            w += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,5,8)=") + e.texto(f.Numero_Origen);
        if (!f.Letra_Origen.isEmpty())
            w += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,13,1)=") + e.texto(f.Letra_Origen);
        if (!f.Estados.isEmpty()) {
            // States 0 and 2 give "(estado=0 OR estado=2)". The parentheses are needed because AND
            // binds tighter than OR: without them the second state would bring in rows that fail
            // the other filters.
            QStringList tests;
            for (const QString& estado : f.Estados) tests << QStringLiteral(" mv_asientos.estado=") + estado.trimmed();
            w += QStringLiteral(" AND (") + tests.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        }
        clsRecordset rs;
        // The recordset is looked at only when consultar succeeds; a null state is read as 0.
        if (e.consultar(QStringLiteral("Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, "
                                       "tc,sucursal,numero,letra, ISNULL(Estado,0)AS ESTADO from mv_Asientos ") +
                            w + QStringLiteral(" order by FECHA desc"),
                        rs) &&
            !rs.Eof()) {
            // Reads from the row the recordset stands on at the moment of the call, so it must be
            // used before MoveNext.
            auto t = [&](const char* nombre) { return clsFunciones::NoNulo(rs.Campo(QString::fromLatin1(nombre))); };
            const QString celda = QStringLiteral("<TD CLASS=TableRow>");
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString tcOrigen = t("tc_origen").trimmed(), origen = t("Cpte_Origen").trimmed();
                const QString cuenta = t("cabcuenta").trimmed(), tc = t("tc").trimmed(), suc = t("sucursal").trimmed(),
                              num = t("numero").trimmed(), letra = t("letra").trimmed();
                const QString estado = valor(rs.Campo(QStringLiteral("ESTADO")));
                // Blanks would end an unquoted link target: the name goes encoded.
                const QString nombreEnlace = QString::fromLatin1(QUrl::toPercentEncoding(t("cabnombre").trimmed()));
                // The tail shared by both action links, each value behind its own marker. State 1
                // gives a target such as "_CambioEstado_1_TC_NCPE_SUCURSAL_0001_NUMERO_00001234",
                // and so on to the encoded name.
                const QString k = QStringLiteral("_TC_") + tc + QStringLiteral("_SUCURSAL_") + suc +
                                  QStringLiteral("_NUMERO_") + num + QStringLiteral("_LETRA_") + letra +
                                  QStringLiteral("_TIPOORIGEN_") + tcOrigen + QStringLiteral("_CPTE-ORIGEN_") + origen +
                                  QStringLiteral("_Cabcuenta_") + cuenta + QStringLiteral("_CabNombre_") + nombreEnlace;
                e.arc.Linea(QStringLiteral("<TR>") + celda + valor(rs.Campo(QStringLiteral("fecha"))) +
                            QStringLiteral("</TD>") + celda + Html(t("tc_origen")) + QStringLiteral("</TD>") +
                            QStringLiteral("<TD CLASS=TableRow><A HREF=") +
                            Html(QStringLiteral("_TCorigen_") + tcOrigen + QStringLiteral("_CpteOrigen_") + origen +
                                 QStringLiteral("_Cuenta_") + cuenta) +
                            QLatin1Char('>') + Html(t("Cpte_Origen")) + QStringLiteral("</TD>") + celda +
                            Html(t("cabcuenta")) + QStringLiteral("</TD>") + celda + Html(t("cabnombre")) +
                            QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableRow align=right> ") +
                            valor(rs.Campo(QStringLiteral("importe"))) + QStringLiteral("</TD>") + celda + Html(t("tc")) +
                            QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableRow><A HREF=") +
                            Html(QStringLiteral("_VER_ASIENTOTC_") + tc + QStringLiteral("_SUCURSAL_") + suc +
                                 QStringLiteral("_NUMERO_") + num + QStringLiteral("_LETRA_") + letra +
                                 QStringLiteral("_Cuenta_") + cuenta) +
                            QLatin1Char('>') + Html(suc + QLatin1Char('-') + num + QLatin1Char(' ') + letra) +
                            QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableRow> ") + estado +
                            QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableRow><A HREF=_CambioEstado_") +
                            estado + Html(k) +
                            QStringLiteral("><font color=white><U><B>Cambiar Estado</B></U></font></TD>") +
                            QStringLiteral("<TD CLASS=TableRow><A HREF=_Modificar_") + estado + Html(k) +
                            QStringLiteral("><font color=white><U><B>Modificar</B></U></font></TD>") +
                            QStringLiteral("</TR>"));
            }
            e.arc.Linea("</TABLE>");
        }
    } catch (const FinPagina&) {
    }
    // Outside the try, so a page ended early by FinPagina is closed too.
    e.arc.Linea("</body></html>");
    return e.cerrar(strNombreArchivo);
}
