/*
 * Picks the .rpt path that each of a voucher's four copies prints with. NombreReporte looks for a
 * row in TA_REPORTES, passes its columns through VerificaArchivoReporte, and then lets the layouts
 * for delivery notes and electronic invoices replace that choice. A path counts as existing when
 * PlantillaReporte finds a template for it, not when the .rpt itself is on disk. Database reads go
 * through the shared gConexion(), and a failed one travels up as nullopt, which has to stay
 * distinct from an empty text or a missing row.
 */
#include "SeleccionReporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModErrores.h"
#include "PlantillaReporte.h"
#include "Rutas.h"
#include "ModConfiguracion.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsEstacion.h"
#include "clsRecordset.h"
#include "clsReporte.h"

namespace {

// Ends in a slash, so callers append a file name straight to it.
QString carpetaPrograma() { return QDir(CarpetaInstalacion()).absolutePath() + QLatin1Char('/'); }

// The part of a path after its last separator (either kind the data may use).
QString nombreDeArchivo(const QString& ruta) {
    // lastIndexOf gives -1 for a separator that is absent, so the larger index is the last
    // separator of either kind. In "C:\rep/FC-A.rpt" that is 6, and the name is "FC-A.rpt".
    const qsizetype i = std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
    return i < 0 ? ruta : ruta.mid(i + 1);
}

// A path that climbs out of its folder is no report file.
bool subeDeCarpeta(const QString& ruta) {
    // Whole segments are compared after splitting: "..\x.rpt" is caught, while a name that merely
    // contains two dots, such as "a..b.rpt", passes.
    const QStringList partes = QString(ruta).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return partes.contains(QStringLiteral(".."));
}

// Keeps the trailing separator and turns backslashes into slashes: "rep\x.rpt" gives "rep/". A
// bare name gives an empty text, which plantillaDeArchivo takes as having no folder of its own to
// search.
QString carpetaDe(const QString& ruta) {
    const QString n = nombreDeArchivo(ruta);
    return QString(ruta.left(ruta.size() - n.size())).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The template file a report file prints with; empty when there is none.
QString plantillaDeArchivo(const QString& archivo) {
    // An empty answer here makes ExisteArchivoReporte say the file does not exist, so a blank or
    // climbing path ends in the same fallback as a missing one.
    if (archivo.trimmed().isEmpty() || subeDeCarpeta(archivo)) return {};
    const QString nombre = PlantillaReporte::NombreReporte(nombreDeArchivo(archivo));
    const QString carpeta = carpetaDe(archivo.trimmed());
    if (!carpeta.isEmpty()) {
        // The report's own folder goes first, so a customised layout there wins over the program's
        // template of the same name.
        const QString propia = PlantillaReporte::Buscar(carpeta, nombre);
        if (!propia.isEmpty()) return propia;
    }
    return PlantillaReporte::Buscar(clsReporte::CarpetaPlantillas(), nombre);
}

// A lookup the choice needed that failed: said with its cause, once, since
// the choice stops here. A command stopped by a held database says it
// itself when it ends.
void noSeLeyo(const QString& que) {
    // The cause comes from the connection's error list, so this has to be called right after the
    // failed read, before another command uses the connection.
    const clsConexionBD& cn = gConexion();
    const QString causa = cn.Errores().isEmpty() ? QStringLiteral("la base de datos no respondió.")
                                                 : cn.Errores().first().descripcion.trimmed();
    Dialogos().MsgBox(QStringLiteral("No se pudo leer %1: %2\r\nNo se imprimió ni se envió el comprobante.").arg(que, causa),
                      vb::vbCritical, QStringLiteral("Aviso al Operador"));
}

// Whether the voucher type is a purchase type; nullopt when it could not be
// read (said).
std::optional<bool> esCompras(const QString& codigo) {
    clsConexionBD& cn = gConexion();
    const QVariant v = cn.BuscarCampo(QStringLiteral("V_TA_CPTE"), codigo, QStringLiteral("SISTEMA"),
                                      QStringLiteral("Codigo"), 8);
    // The error list is checked before the value is looked at; otherwise the null left by a failed
    // read would pass for a type that is not a purchase.
    if (!cn.Errores().isEmpty()) {
        noSeLeyo(QStringLiteral("el sistema del tipo de comprobante ") + codigo.trimmed());
        return std::nullopt;
    }
    return !v.isNull() && v.toString().trimmed().compare(QLatin1String("Compras"), Qt::CaseInsensitive) == 0;
}

// The program folder's default file of a report name, empty when it has
// none; nullopt when the voucher type could not be read (said).
std::optional<QString> cadenaPorDefecto(const QString& nombre) {
    const QString prog = carpetaPrograma();
    QString archivo;
    const qsizetype n = nombre.size();
    // Matches a type of two to four characters, a hyphen and one letter. "FC-A" has length 4 with
    // the hyphen at 2, and left(2) gives "FC.RPT"; "NCFP-A" has length 6 with the hyphen at 4 and
    // gives "NCFP.RPT".
    if ((n == 4 && nombre[2] == u'-') || (n == 5 && nombre[3] == u'-') || (n == 6 && nombre[4] == u'-')) {
        archivo = prog + nombre.left(n - 2) + QStringLiteral(".RPT");
        // Cleared so that the purchase check further down still gets its turn when the type has no
        // general file.
        if (!ExisteArchivoReporte(archivo)) archivo.clear();
    } else {
        const std::optional<bool> compras = esCompras(nombre);
        if (!compras) return std::nullopt;
        if (*compras) archivo = prog + QStringLiteral("CpteCompras.RPT");
    }
    if (archivo.isEmpty()) {
        // The voucher type is what stands before the hyphen: "FC-A" asks about "FC". A name
        // without a hyphen is asked about whole.
        const qsizetype guion = nombre.indexOf(QLatin1Char('-'));
        const std::optional<bool> compras = esCompras(guion < 0 ? nombre : nombre.left(guion));
        if (!compras) return std::nullopt;
        if (*compras) archivo = prog + QStringLiteral("CpteCompras.RPT");
    }
    return archivo;
}

// One row of TA_REPORTES. hallada tells a row with blank columns from no row at all, and columnas
// follows the order Archivo, Archivo2, Archivo3, Archivo4, which is the order of the copies.
struct Fila {
    bool hallada = false;
    QVariant columnas[4];
};

// Reads the first row of sql, leaving it to ManejaError whether a failed read is tried again.
// False means the choice must stop, and NombreReporte turns it into nullopt.
bool leer(const QString& sql, Fila& fila) {
    clsConexionBD& cn = gConexion();
    for (;;) {
        // Declared inside the loop, so a repeated attempt starts with a fresh recordset.
        clsRecordset rs;
        if (cn.AbrirRecordset(sql, rs)) {
            fila.hallada = !rs.Eof();
            if (fila.hallada) {
                const char* nombres[] = {"Archivo", "Archivo2", "Archivo3", "Archivo4"};
                for (int i = 0; i < 4; ++i) fila.columnas[i] = rs.Campo(QLatin1String(nombres[i]));
            }
            return true;
        }
        ErrorInfo e = cn.UltimoError();
        // Gives the error a number when the connection recorded none, so that ManejaError still
        // receives a failure to handle.
        if (!e.hayError()) e.numero = -1;
        const int r = ManejaError(e, -1, QStringLiteral("NombreReporte$"));
        if (r == 5) return true;
        if (r != 4) return false;
    }
}

QString textoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// What a lookup came to: a row, none, or nothing known because the read
// failed.
enum class Lectura { Hallada, Ninguna, Fallida };

// The columns of the first row of sql.
Lectura primeraFila(const QString& sql, const QStringList& columnas, QStringList& valores) {
    // Says nothing to the operator: on Fallida the caller names what it was reading through
    // noSeLeyo. valores is filled only on Hallada, in the order of columnas, so callers must test
    // the result before they index it.
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs)) return Lectura::Fallida;
    if (rs.Eof()) return Lectura::Ninguna;
    valores.clear();
    for (const QString& c : columnas) valores << textoDe(rs.Campo(c));
    return Lectura::Hallada;
}

// An empty folder would become "/", the root, so callers test for emptiness before they use the
// result.
QString conBarra(const QString& carpeta) {
    return carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\')) ? carpeta
                                                                                      : carpeta + QLatin1Char('/');
}

// The electronic-invoice folder configured for this computer, else for all;
// nullopt when a setting could not be read (its error box said why).
std::optional<QString> carpetaEfacturaConfigurada() {
    // The key carries the computer's name in capitals: a computer called caja1 reads
    // "CAJA1_RUTA_FORMULARIOS_EFACTURA". A blank value there falls through to the general setting,
    // and an empty final result means no folder is configured.
    const std::optional<QString> propia =
        CfgLeida(clsEstacion::NombrePC().toUpper().trimmed() + QStringLiteral("_RUTA_FORMULARIOS_EFACTURA"));
    if (!propia) return std::nullopt;
    if (!propia->trimmed().isEmpty()) return propia->trimmed();
    const std::optional<QString> general = CfgLeida(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"));
    if (!general) return std::nullopt;
    return general->trimmed();
}

std::optional<QDate> fechaDe(const QString& texto) {
    // Drops the time of day, so a voucher issued during the starting day does not differ from the
    // day itself when the two are compared.
    const auto f = clsFunciones::TextoAFecha(texto.trimmed());
    if (!f) return std::nullopt;
    return f->date();
}

}  // namespace

bool ExisteArchivoReporte(const QString& archivo) { return !plantillaDeArchivo(archivo).isEmpty(); }

std::optional<QString> VerificaArchivoReporte(const QString& archivoDado, const QString& nombre) {
    const QString prog = carpetaPrograma();
    QString archivo = archivoDado;
    // With nothing configured, the file named exactly like the report comes first, and
    // cadenaPorDefecto is asked only when that one has no template. An empty default carries on
    // into the checks below and is not a failure.
    if (archivo.isEmpty()) {
        archivo = prog + nombre + QStringLiteral(".rpt");
        if (!ExisteArchivoReporte(archivo)) {
            const std::optional<QString> porDefecto = cadenaPorDefecto(nombre);
            if (!porDefecto) return std::nullopt;
            archivo = *porDefecto;
        }
    }
    // A bare name is a file of the program folder, never a path below it.
    bool valido = true;
    if (!archivo.trimmed().endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) {
        // Tested before the program folder is put in front, because that folder contains
        // separators itself and would make every bare name look invalid.
        valido = !archivo.contains(QLatin1Char('/')) && !archivo.contains(QLatin1Char('\\'));
        archivo = prog + archivo + QStringLiteral(".rpt");
    }
    if (!valido || !ExisteArchivoReporte(archivo)) {
        Dialogos().MsgBox(QStringLiteral("No se encuentra el Archivo ") + archivo + QStringLiteral(" (") + nombre +
                              QStringLiteral(")") + QStringLiteral(" por favor verifique la configuracion de Reportes") +
                              QStringLiteral("\r\n") + QStringLiteral(" Se tomara en su lugar el formulario ") + prog +
                              nombre + QStringLiteral(".rpt"),
                          vb::vbCritical, QStringLiteral("Aviso al Operador"));
        // A path is returned even here, never an empty text, so nullopt stays reserved for a
        // failed lookup.
        archivo = prog + nombre + QStringLiteral(".rpt");
    }
    // Templates are local files: the report prints from where it is, with
    // nothing copied to a cache folder.
    return archivo;
}

// The order matters: the row of TA_REPORTES gives a first choice, then a delivery note's unit may
// replace it, then an electronic voucher's folder. idComprobante supplies the point of sale and
// the letter those later steps look at. reportes is filled along the way, so its contents mean
// something only when a value is returned.
std::optional<QString> NombreReporte(const QString& nombreDado, const QString& puesto, QStringList& reportes,
                                     const QString& idComprobante) {
    clsConexionBD& cn = gConexion();
    QString nombre = nombreDado;
    if (nombre.compare(QLatin1String("EEFC-E"), Qt::CaseInsensitive) == 0 ||
        nombre.compare(QLatin1String("EENC-E"), Qt::CaseInsensitive) == 0 ||
        nombre.compare(QLatin1String("EEND-E"), Qt::CaseInsensitive) == 0)
        nombre = nombre.mid(2);
    // The first check whose read failed stops the choice; it has been said.
    bool fallida = false;
    // After one failed lookup the remaining calls return at once without touching the database, so
    // the operator sees a single message. The caller must test fallida before using the empty
    // texts this leaves.
    auto check = [&](const QVariant& v) {
        if (fallida) return QString();
        const std::optional<QString> archivo = VerificaArchivoReporte(textoDe(v), nombre);
        fallida = !archivo;
        return archivo.value_or(QString());
    };
    const QString consulta = QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ");
    // With no puesto the key is "PC|user|FC-A", this workstation's own row; with a puesto the
    // first search already goes by the plain name.
    const QString clave = puesto.trimmed().isEmpty()
                              ? clsEstacion::NombrePC() + QLatin1Char('|') + clsEstacion::UsuarioEstacion() +
                                    QLatin1Char('|') + nombre
                              : nombre;
    // Sized before anything else, so the indexes 0 to 3 used below are in range on every path.
    reportes = QStringList(4, QString());
    QString resultado;
    // Taken from the name as given, not the shortened one: "EEFC-E" has type "EEFC" here although
    // its report name is now "FC-E".
    const qsizetype guion = nombreDado.indexOf(QLatin1Char('-'));
    const QString tipo = guion < 0 ? QString() : nombreDado.left(guion);
    const QString id = idComprobante.trimmed();
    QStringList electronico;
    const Lectura lecturaElectronico = primeraFila(
        QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC=") + cn.FormatoSQL(tipo) +
            QStringLiteral(" AND IDCOMPROBANTE=") + cn.FormatoSQL(id),
        {QStringLiteral("Fecha_CPTE")}, electronico);
    // Taken as "not electronic", an electronic invoice would print without
    // its layout and QR.
    if (lecturaElectronico == Lectura::Fallida) {
        noSeLeyo(QStringLiteral("si el comprobante %1 es electrónico").arg((tipo.trimmed() + QLatin1Char(' ') + id).trimmed()));
        return std::nullopt;
    }
    const bool esElectronico = lecturaElectronico == Lectura::Hallada;

    Fila fila;
    bool primera = false;
    if (!leer(consulta + cn.FormatoSQL(clave.trimmed()), fila)) return std::nullopt;
    if (fila.hallada) {
        // Remembered for the electronic step, where a row found by this first key holds its ground
        // if no business unit matches the point of sale.
        primera = true;
        resultado = check(fila.columnas[0]);
        // A blank column here gets the report name's default, unlike the plain row below, where it
        // repeats the copy before it.
        for (int i = 0; i < 4; ++i) reportes[i] = check(fila.columnas[i]);
    } else {
        if (!leer(consulta + cn.FormatoSQL(nombre.trimmed()), fila)) return std::nullopt;
        if (fila.hallada) {
            resultado = check(fila.columnas[0]);
            reportes[0] = check(fila.columnas[0]);
            // Columns "A.rpt", blank, "C.rpt", blank give the copies A, A, C, C. The repeated path
            // was already checked in its own turn.
            for (int i = 1; i < 4; ++i)
                reportes[i] = textoDe(fila.columnas[i]).isEmpty() ? reportes[i - 1] : check(fila.columnas[i]);
        } else {
            if (nombre.compare(QLatin1String("LiqOpg"), Qt::CaseInsensitive) == 0 &&
                !leer(QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X' "),
                      fila))
                return std::nullopt;
            // For a name other than LiqOpg no third query ran, so hallada is still false from the
            // read above and the defaults apply.
            if (fila.hallada) {
                resultado = check(fila.columnas[0]);
                for (int i = 0; i < 4; ++i) reportes[i] = check(fila.columnas[i]);
            } else {
                resultado = check(QVariant());
                for (int i = 0; i < 4; ++i) reportes[i] = check(QVariant());
            }
        }
    }
    // Tested only once the branches are done, since check leaves empty texts behind after a
    // failure and those must not go out as a choice.
    if (fallida) return std::nullopt;

    // A delivery note prints with its business unit's own layout, else the
    // electronic-invoice folder's; these files are used as found. A unit
    // that could not be read is not "no unit": the folder's layout would
    // take its place.
    if (tipo.trimmed().compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0 &&
        idComprobante.endsWith(QLatin1Char('R'), Qt::CaseInsensitive)) {
        const QVariant unidadLeida = cn.BuscarCampo(QStringLiteral("V_MV_CPTE"), idComprobante, QStringLiteral("UNEGOCIO"),
                                                    QStringLiteral("IDCOMPROBANTE"), 8,
                                                    QStringLiteral(" TC='RM' AND IDCOMPROBANTE=") + cn.FormatoSQL(idComprobante));
        if (!cn.Errores().isEmpty()) {
            noSeLeyo(QStringLiteral("la unidad de negocio del remito ") + id);
            return std::nullopt;
        }
        // A voucher without a unit gives an empty text here, and the copies chosen from
        // TA_REPORTES stay as they are.
        const QString unidad = textoDe(unidadLeida);
        if (!unidad.trimmed().isEmpty()) {
            QStringList u;
            const Lectura lecturaUnidad = primeraFila(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO=") +
                                                          cn.FormatoSQL(clsFunciones::CompletarCodigo(unidad, 4)),
                                                      {QStringLiteral("ruta_reporte")}, u);
            if (lecturaUnidad == Lectura::Fallida) {
                noSeLeyo(QStringLiteral("la unidad de negocio ") + unidad.trimmed());
                return std::nullopt;
            }
            if (lecturaUnidad == Lectura::Hallada && !u[0].trimmed().isEmpty()) {
                const QString archivo = conBarra(u[0].trimmed()) + QStringLiteral("RM-R.rpt");
                if (ExisteArchivoReporte(archivo)) reportes = QStringList(4, archivo);
            } else {
                const std::optional<QString> configurada = CfgLeida(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"));
                if (!configurada) return std::nullopt;
                const QString carpeta = *configurada;
                const QString archivo = conBarra(carpeta) + QStringLiteral("RM-R.rpt");
                // A folder that is blank or holds no RM-R layout changes nothing; no message is
                // shown, because the earlier choice is still usable.
                if (!carpeta.trimmed().isEmpty() && ExisteArchivoReporte(archivo)) {
                    resultado = archivo;
                    reportes = QStringList(4, archivo);
                }
            }
        }
    }

    if (esElectronico) {
        const std::optional<QString> inicioLeido = CfgLeida(QStringLiteral("FechaInicioeFacQR"));
        if (!inicioLeido) return std::nullopt;
        QString inicio = inicioLeido->trimmed();
        if (inicio.isEmpty()) inicio = QStringLiteral("01/03/2021");
        // Three states: a path, an empty text for no folder to apply, and nullopt for a setting
        // that could not be read. It starts empty so that a branch which sets nothing leaves the
        // earlier choice alone.
        std::optional<QString> carpeta = QString();
        if (id.isEmpty()) {
            carpeta = carpetaEfacturaConfigurada();
        } else {
            QStringList u;
            // The first four characters are the point of sale: "000100000123B" gives "0001".
            const QString pdv = idComprobante.left(4).trimmed();
            const Lectura lecturaUnidad =
                primeraFila(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)=") + cn.FormatoSQL(pdv),
                            {QStringLiteral("usaefc"), QStringLiteral("ruta_reporte")}, u);
            if (lecturaUnidad == Lectura::Fallida) {
                noSeLeyo(QStringLiteral("la unidad de negocio del punto de venta ") + pdv);
                return std::nullopt;
            }
            if (lecturaUnidad == Lectura::Hallada) {
                // The flag may arrive as the text "1" or "true", and both are accepted.
                const bool usa = u[0].trimmed() == QLatin1String("1") ||
                                 u[0].trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                if (usa && !u[1].trimmed().isEmpty()) carpeta = u[1].trimmed();
                else carpeta = carpetaEfacturaConfigurada();
            } else if (!primera) {
                carpeta = carpetaEfacturaConfigurada();
            }
        }
        if (!carpeta) return std::nullopt;
        if (!carpeta->isEmpty()) {
            // For "FC-A" the file is "eFC-A.RPT". The extension is written in capitals, and the
            // _SINQR step below replaces it without regard to case.
            QString archivo = conBarra(*carpeta) + QStringLiteral("e") + nombre + QStringLiteral(".RPT");
            const auto fecha = fechaDe(electronico.value(0));
            const auto desde = fechaDe(inicio);
            // Without both dates there is no telling which layout applies, so the error is
            // reported and the choice made before this step is returned.
            if (!fecha || !desde) {
                ErrorInfo e;
                e.numero = 13;
                e.descripcion = QStringLiteral("No coinciden los tipos: la fecha del comprobante electrónico no es válida.");
                ManejaError(e, -1, QStringLiteral("NombreReporte$"));
                return resultado;
            }
            // With the default start of 01/03/2021, a voucher of 28/02/2021 prints with
            // "eFC-A_SINQR.RPT", and one of 01/03/2021 keeps "eFC-A.RPT".
            if (*fecha < *desde) archivo.replace(QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"), Qt::CaseInsensitive);
            resultado = check(archivo);
            if (fallida) return std::nullopt;
            // The same checked path goes to the four copies, replacing whatever the earlier steps
            // had set.
            reportes = QStringList(4, resultado);
        }
    }
    return resultado;
}
