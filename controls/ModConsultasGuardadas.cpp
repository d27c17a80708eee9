/*
 * Keeps the column sets of the search windows in a file of fixed-length records, and their column
 * widths in a text file with one line per table. ObtieneCamposConsulta is the reading side: it
 * turns the first matching record into a SELECT list and a search column. The writing side adds
 * default or troop sets through agregarRegistros and replaces a table's widths in
 * GrabaAnchosConsulta; both build the complete new content in memory and then write the file in
 * one go. RegistroConsulta and LeerRegistroConsulta share the record layout and must change
 * together.
 */
#include "ModConsultasGuardadas.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include "ArchivoEnCarpeta.h"
#include "ArchivoEntero.h"
#include "EstadoEjecucion.h"
#include "FuncionesVB.h"
#include "Rutas.h"
#include "clsBuscador.h"
#include "clsFunciones.h"

namespace {
const QString kOrigen = QStringLiteral("ModConsultasGuardadas");

// A column set the program writes by itself; the troop views' sets come
// with their column widths.
struct SetPropio {
    const char* tabla;
    const char* nombre;
    const char* campos;
    const char* anchos = nullptr;
};

// The order of the columns matters: ObtieneCamposConsulta makes the first one the search column,
// so customers are searched by RAZON_SOCIAL.
constexpr SetPropio kSetsPorDefecto[] = {
    {"V_MA_ARTICULOS", "ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"VT_CLIENTES", "CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"VT_PROVEEDORES", "PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"MA_CONTACTOS", "CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"V_TA_VENDEDORES", "VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"V_TA_TECNICOS", "TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"V_MA_MANTENIMIENTOS", "MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"MA_CUENTAS", "CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"V_TA_Tareas", "TAREAS", "|Descripcion|IdTarea|"},
    {"V_TA_UnidadNegocio", "UnidadNegocio", "|Descripcion|Codigo|"},
    {"V_TA_DEPOSITO", "DEPOSITO", "|Descripcion|IdDeposito|"},
};

// Widths go with columns by position, seven for seven in the first set and nine for nine in the
// second; a column added or moved needs the same change in its widths.
constexpr SetPropio kSetsTropa[] = {
    {"v_mv_tropa", "TROPA", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|",
     "1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"},
    {"V_MV_TROPA_STOCK", "TROPA_STOCK", "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|",
     "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|"},
};

bool igualSinMayusculas(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Windows-1252 uses one byte per character, so a width in characters is also the field's width in
// the record.
QByteArray campoFijo(const QString& valor, int ancho) {
    return clsFunciones::HaciaWindows1252(clsFunciones::AlinearIzquierda(valor, ancho));
}

// Appends records after the last whole record of the file (a cut record at
// its end is dropped), writing the file whole: on failure it stays as it was.
bool agregarRegistros(const QString& archivo, const QList<ConsultaGuardada>& consultas, ErrorInfo* error) {
    auto fallar = [&](const QString& descripcion) {
        if (error) *error = ErrorInfo{75, descripcion, kOrigen, {}};
        return false;
    };
    QByteArray contenido;
    {
        QFile f(archivo);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                return fallar(
                    QStringLiteral("No se pudo leer el archivo de consultas %1: %2").arg(archivo, f.errorString()));
            contenido = f.readAll();
        }
    }
    // The whole division drops the remainder: with two and a half records in the file, two are
    // kept. A new record placed after the half would be off the grid that LeerConsultas reads in
    // fixed steps.
    contenido.truncate(contenido.size() / kLargoRegistroConsulta * kLargoRegistroConsulta);
    for (const ConsultaGuardada& c : consultas) {
        // Checked before each record, while everything is still in memory, so a batch that does
        // not fit adds none of its sets to the file.
        if (contenido.size() / kLargoRegistroConsulta + 1 > kMaximoRegistrosConsulta)
            return fallar(QStringLiteral("El archivo de consultas %1 ya tiene el máximo de %2 registros.")
                              .arg(archivo)
                              .arg(kMaximoRegistrosConsulta));
        ConsultaGuardada registro = c;
        registro.Nombre = vb::Trim(c.Nombre);
        registro.Campos = vb::Trim(c.Campos);
        // Sets written here carry no condition, whatever the caller put in Filtro.
        registro.Filtro.clear();
        contenido += RegistroConsulta(registro);
    }
    QString motivo;
    if (!EscribirArchivoEntero(archivo, contenido, &motivo)) return fallar(motivo);
    return true;
}

// The fields of one line written as the classic Write # does: each quoted,
// separated by commas.
QStringList camposLinea(const QString& linea) {
    QStringList campos;
    qsizetype i = 0;
    const qsizetype n = linea.size();
    // The limit is n itself, so that a comma at the end of the line still yields a last, empty
    // field.
    while (i <= n) {
        while (i < n && linea[i] == QLatin1Char(' ')) ++i;
        QString campo;
        if (i < n && linea[i] == QLatin1Char('"')) {
            const qsizetype cierre = linea.indexOf(QLatin1Char('"'), i + 1);
            // Commas between the quotes belong to the field. Without a closing quote the field
            // runs to the end of the line.
            const qsizetype fin = cierre < 0 ? n : cierre;
            campo = linea.mid(i + 1, fin - i - 1);
            i = linea.indexOf(QLatin1Char(','), fin);
            if (i < 0) i = n;
        } else {
            qsizetype coma = linea.indexOf(QLatin1Char(','), i);
            if (coma < 0) coma = n;
            campo = vb::Trim(linea.mid(i, coma - i));
            i = coma;
        }
        campos.append(campo);
        ++i;
    }
    return campos;
}

// The values go between the quotes as they are, which is why GrabaAnchosConsulta checks the new
// ones beforehand.
QByteArray lineaAnchos(const QString& tabla, const QString& anchos) {
    return clsFunciones::HaciaWindows1252(QLatin1Char('"') + tabla + QStringLiteral("\",\"") + anchos +
                                          QStringLiteral("\"\r\n"));
}

// Every bar of the column list after the table's name, so that each column
// is qualified by it.
QString listaCalificada(const QString& campos, const QString& tabla) {
    QString lista = clsFunciones::QuitarRelleno(campos);
    // The last bar has to go first, or the list would end in a table name with no column.
    // "|DESCRIPCION|IDARTICULO|" gives ",V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO",
    // and the caller removes the leading comma.
    if (lista.endsWith(QLatin1Char('|'))) lista.chop(1);
    lista = clsFunciones::ReemplazarCadena(lista, QStringLiteral("|"), QLatin1Char(',') + tabla + QLatin1Char('.'));
    return vb::Trim(lista);
}
}  // namespace

// The order of the fields is the file format. Their widths plus the line end must add up to
// kLargoRegistroConsulta, by which the other functions find where a record starts.
QByteArray RegistroConsulta(const ConsultaGuardada& consulta) {
    QByteArray r;
    r.reserve(kLargoRegistroConsulta);
    r += campoFijo(consulta.Nombre, kAnchoNombreConsulta);
    r += campoFijo(consulta.Tabla, kAnchoTablaConsulta);
    r += campoFijo(consulta.Campos, kAnchoCamposConsulta);
    r += campoFijo(consulta.Filtro, kAnchoFiltroConsulta);
    r += "\r\n";
    return r;
}

ConsultaGuardada LeerRegistroConsulta(const QByteArray& registro) {
    // A short record is filled with blanks and a long one cut, so the fields below lie within the
    // data.
    const QByteArray r = registro.leftJustified(kLargoRegistroConsulta, ' ', true);
    ConsultaGuardada c;
    int desde = 0;
    // Each call moves the position on, so the calls must follow the order in the record. Fields
    // come back with their padding, and the readers trim them.
    auto campo = [&](int ancho) {
        const QString texto = clsFunciones::DesdeWindows1252(r.mid(desde, ancho));
        desde += ancho;
        return texto;
    };
    c.Nombre = campo(kAnchoNombreConsulta);
    c.Tabla = campo(kAnchoTablaConsulta);
    c.Campos = campo(kAnchoCamposConsulta);
    c.Filtro = campo(kAnchoFiltroConsulta);
    return c;
}

// A file that cannot be opened gives an empty list, the same as one without sets. An incomplete
// record at the end is left out.
QList<ConsultaGuardada> LeerConsultas(const QString& archivo) {
    QList<ConsultaGuardada> consultas;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return consultas;
    for (;;) {
        const QByteArray registro = f.read(kLargoRegistroConsulta);
        if (registro.size() < kLargoRegistroConsulta) break;
        consultas.append(LeerRegistroConsulta(registro));
    }
    return consultas;
}

QString ArchivoConsultasActual() {
    const QString archivo = clsBuscador::ArchivoConsultas();
    if (!archivo.trimmed().isEmpty()) return archivo;
    return ArchivoEnCarpeta(CarpetaDatos(), QStringLiteral("consultas.cvq"));
}

QString ArchivoAnchosConsulta() { return ArchivoEnCarpeta(CarpetaDatos(), QStringLiteral("CONSULTASLEN.CVQ")); }

// Adds the sets without looking for existing ones. As ObtieneCamposConsulta stops at the first
// match, a set already in the file stays ahead of the default for its table.
bool GrabaConsultasPorDefecto(ErrorInfo* error) {
    if (error) *error = ErrorInfo{};
    QList<ConsultaGuardada> consultas;
    for (const SetPropio& s : kSetsPorDefecto)
        consultas.append({QString::fromLatin1(s.nombre), QString::fromLatin1(s.tabla), QString::fromLatin1(s.campos), {}});
    return agregarRegistros(ArchivoConsultasActual(), consultas, error);
}

// Does nothing for a table outside kSetsTropa. The widths are written only once the set itself is
// in the file, and a failure is not reported to the caller.
void GrabaConsultaTropa(const QString& Tabla) {
    for (const SetPropio& s : kSetsTropa) {
        if (!igualSinMayusculas(Tabla, QLatin1String(s.tabla))) continue;
        const QString archivo = ArchivoEnCarpeta(CarpetaDatos(), QStringLiteral("CONSULTAS.CVQ"));
        if (!agregarRegistros(archivo, {{QString::fromLatin1(s.nombre), Tabla, QString::fromLatin1(s.campos), {}}},
                              nullptr))
            return;
        GrabaAnchosConsulta(Tabla, QString::fromLatin1(s.anchos));
        return;
    }
}

// Replaces the table's line by copying the other lines and adding the new one at the end, so a
// table whose widths are saved again moves to the last line.
bool GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos, ErrorInfo* error) {
    if (error) *error = ErrorInfo{};
    auto fallar = [&](const QString& descripcion) {
        if (error) *error = ErrorInfo{75, descripcion, kOrigen, {}};
        return false;
    };
    // Each line is "TABLA","ANCHOS": a quote, a comma or a line break in them
    // would write a line every reader splits differently.
    auto rompeLinea = [](const QString& texto, bool conComa) {
        return texto.contains(QLatin1Char('"')) || texto.contains(QLatin1Char('\r')) ||
               texto.contains(QLatin1Char('\n')) || (conComa && texto.contains(QLatin1Char(',')));
    };
    if (vb::Trim(Tabla).isEmpty() || rompeLinea(Tabla, true) || rompeLinea(Anchos, false))
        return fallar(QStringLiteral("No se pueden grabar los anchos de la consulta \"%1\": el nombre de la tabla "
                                     "está vacío o tiene comillas, comas o saltos de línea.")
                          .arg(Tabla));
    const QString archivo = ArchivoAnchosConsulta();

    QByteArray salida;
    QFile entrada(archivo);
    if (entrada.exists()) {
        if (!entrada.open(QIODevice::ReadOnly))
            return fallar(QStringLiteral("No se pudo leer el archivo de anchos %1: %2").arg(archivo, entrada.errorString()));
        const QByteArray contenido = entrada.readAll();
        // Closed before the same path is rewritten, since on Windows an open handle can block
        // that.
        entrada.close();
        const QString texto = clsFunciones::DesdeWindows1252(contenido);
        for (QString linea : texto.split(QStringLiteral("\n"))) {
            if (linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
            if (linea.trimmed().isEmpty()) continue;
            const QStringList campos = camposLinea(linea);
            if (igualSinMayusculas(campos.value(0), Tabla)) continue;
            // The other lines are written again from their first two fields, so they all come out
            // quoted and with the same line end.
            salida += lineaAnchos(campos.value(0), campos.value(1));
        }
    }
    salida += lineaAnchos(Tabla, Anchos);
    QString motivo;
    if (!EscribirArchivoEntero(archivo, salida, &motivo)) return fallar(motivo);
    return true;
}

void ObtieneCamposConsulta(const QString& Tabla, QString& Campos, QString& CampoPrincipal,
                           const QVariant& /*Reservado*/) {
    static const QString kArticulos = QStringLiteral("V_MA_ARTICULOS");
    static const QString kStock = QStringLiteral("STK_MA_ARTICULOS");
    Campos.clear();
    CampoPrincipal.clear();
    const QString buscada = vb::Trim(Tabla);

    // For MA_CUENTAS, "|DESCRIPCION|CODIGO|" becomes "DESCRIPCION,CODIGO" with DESCRIPCION as the
    // search column. Padding is trimmed before the outer commas are looked for, as it would hide
    // the last one. Article columns also get their table's name, which keeps them distinct when
    // the price view is joined.
    auto construir = [&](const QString& campos, const QString& tabla) {
        if (igualSinMayusculas(tabla, kStock) || igualSinMayusculas(tabla, kArticulos)) {
            Campos = listaCalificada(campos, igualSinMayusculas(tabla, kStock) ? kStock : kArticulos);
        } else {
            Campos = vb::Trim(QString(campos).replace(QLatin1Char('|'), QLatin1Char(',')));
        }
        if (Campos.startsWith(QLatin1Char(','))) Campos.remove(0, 1);
        if (Campos.endsWith(QLatin1Char(','))) Campos.chop(1);
        const qsizetype coma = Campos.indexOf(QLatin1Char(','));
        CampoPrincipal = coma < 0 ? Campos : Campos.left(coma);
    };

    const QString archivo = ArchivoConsultasActual();
    if (QFileInfo::exists(archivo)) {
        for (const ConsultaGuardada& c : LeerConsultas(archivo)) {
            const QString tabla =
                vb::Trim(clsFunciones::ReemplazarCaracter(c.Tabla, QString(QChar(0)), QString(QChar(255))));
            if (igualSinMayusculas(tabla, buscada)) {
                construir(c.Campos, Tabla.trimmed());
                break;
            }
            // A request for STK_MA_ARTICULOS can use a V_MA_ARTICULOS set; whichever of the two
            // comes first in the file wins.
            if (igualSinMayusculas(tabla, kArticulos) && igualSinMayusculas(buscada, kStock)) {
                construir(c.Campos, kStock);
                // Added after construir, so the search column is still the first saved one.
                // ColumnasConsultaStock recognises these bare names and maps them to the stock
                // view.
                Campos += Estado().gMostrarStockEnConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                                                            : QStringLiteral(",Deposito");
                break;
            }
        }
    }
    // "*" tells the callers that there is no usable set; CampoPrincipal is then empty unless they
    // supply a column of their own.
    if (vb::Trim(Campos).isEmpty()) Campos = QStringLiteral("*");
}
