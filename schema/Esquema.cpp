#include "Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <utility>

#include "DatosDemo.h"
#include "Rutas.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "ConsultaSql.h"

static void iniciarRecursos() { Q_INIT_RESOURCE(schema); }

namespace Esquema {

QList<Paso> Pasos() {
    iniciarRecursos();
    static const QRegularExpression numerado(QStringLiteral("^(\\d+)"));
    QList<Paso> pasos;
    const QDir carpeta(QStringLiteral(":/schema/sql"));
    for (const QString& nombre : carpeta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(carpeta.filePath(nombre));
        if (!f.open(QIODevice::ReadOnly)) continue;
        pasos.append({numerado.match(nombre).captured(1).toInt(), nombre, QString::fromUtf8(f.readAll())});
    }
    std::stable_sort(pasos.begin(), pasos.end(), [](const Paso& a, const Paso& b) { return a.numero < b.numero; });
    return pasos;
}

int UltimoPaso() {
    const QList<Paso> pasos = Pasos();
    return pasos.isEmpty() ? 0 : pasos.last().numero;
}

QStringList ScriptsDDL() {
    QStringList scripts;
    for (const Paso& p : Pasos()) scripts << p.texto;
    return scripts;
}

namespace {
// The DDL is SQLite's own text: it runs as written, not through the SQL
// Server translation; only the splitting into statements is shared.
bool ejecutarScript(clsConexionBD& conexion, const QString& script) {
    for (const QString& sentencia : conexion.Dialecto().SepararLote(script)) {
        if (sentencia.trimmed().isEmpty()) continue;
        QSqlQuery q = ConsultaSql(conexion.BaseDatos());
        if (!q.exec(sentencia)) {
            ErrorInfo e = conexion.Dialecto().TraducirError(q.lastError());
            e.descripcion += QStringLiteral(" [%1]").arg(sentencia.left(60));
            conexion.AgregarError(e);
            return false;
        }
    }
    return true;
}

// One statement as written; its failure goes to the connection's errors.
bool ejecutarSentencia(clsConexionBD& conexion, const QString& sql) {
    QSqlQuery q = ConsultaSql(conexion.BaseDatos());
    if (q.exec(sql)) return true;
    conexion.AgregarError(conexion.Dialecto().TraducirError(q.lastError()));
    return false;
}

bool escribirMarca(clsConexionBD& conexion) {
    return ejecutarSentencia(conexion, QStringLiteral("PRAGMA application_id = %1").arg(kMarcaPrograma));
}

// The step is recorded in the file's header, with the program's mark,
// inside the step's transaction.
bool registrarPaso(clsConexionBD& conexion, int numero) {
    return escribirMarca(conexion) &&
           ejecutarSentencia(conexion, QStringLiteral("PRAGMA user_version = %1").arg(numero));
}

int leerEntero(clsConexionBD& conexion, const QString& sql) {
    QSqlQuery q = ConsultaSql(conexion.BaseDatos());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : 0;
}

// The user's seller column came with the first step after the unrecorded ones.
constexpr int kPasoVendedor = 39;

QString textoAjena(const QString& ruta) {
    return QStringLiteral("El archivo \"%1\" no es una base de datos de cierrecaja: no se abrió ni se modificó.")
        .arg(QDir::toNativeSeparators(ruta));
}

QString textoSinLeer(const QString& ruta, const clsConexionBD& conexion) {
    return QStringLiteral("No se pudo leer la base de datos \"%1\": %2")
        .arg(QDir::toNativeSeparators(ruta), conexion.UltimoError().descripcion.trimmed());
}

// The tables the first step makes, upper-cased: every file of the program
// has them, from before the mark too.
const QSet<QString>& tablasPrimerPaso() {
    static const QSet<QString> tablas = [] {
        QSet<QString> r;
        const QList<Paso> pasos = Pasos();
        if (pasos.isEmpty()) return r;
        static const QRegularExpression crear(
            QStringLiteral("\\bCREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?[\\[\"]?(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        for (auto m = crear.globalMatch(pasos.first().texto); m.hasNext();) r.insert(m.next().captured(1).toUpper());
        return r;
    }();
    return tablas;
}

enum class Pertenencia { Propia, Ajena, SinLeer };

// Whether the open database is one of the program's: its mark, or, with
// no mark at all, every table of the first step. Only reads.
Pertenencia pertenencia(clsConexionBD& conexion) {
    auto fallo = [&](const QSqlQuery& q) {
        // SQLite's "file is not a database".
        if (q.lastError().nativeErrorCode() == QLatin1String("26")) return Pertenencia::Ajena;
        conexion.AgregarError(conexion.Dialecto().TraducirError(q.lastError()));
        return Pertenencia::SinLeer;
    };
    QSqlQuery q = ConsultaSql(conexion.BaseDatos());
    if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next()) return fallo(q);
    const qint64 marca = q.value(0).toLongLong();
    if (marca == kMarcaPrograma) return Pertenencia::Propia;
    if (marca != 0 || tablasPrimerPaso().isEmpty()) return Pertenencia::Ajena;
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) return fallo(q);
    QSet<QString> tiene;
    while (q.next()) tiene.insert(q.value(0).toString().toUpper());
    return tiene.contains(tablasPrimerPaso()) ? Pertenencia::Propia : Pertenencia::Ajena;
}

// What SQLite's header, read as a plain file, says of whose the file is.
enum class Cabecera { Propia, SinMarca, SinMarcaWal, Ajena, SinLeer };

Cabecera leerCabecera(const QString& ruta) {
    QFile f(ruta);
    // The open that follows says why it cannot be read.
    if (!f.open(QIODevice::ReadOnly)) return Cabecera::SinLeer;
    const QByteArray cabecera = f.read(100);
    // An empty file is a database only to SQLite; a text file is none.
    static const QByteArray firma("SQLite format 3", 16);
    if (cabecera.size() < 100 || !cabecera.startsWith(firma)) return Cabecera::Ajena;
    const qint32 marca = qFromBigEndian<qint32>(cabecera.constData() + 68);
    if (marca == kMarcaPrograma) return Cabecera::Propia;
    if (marca != 0) return Cabecera::Ajena;
    // Its file format versions: 2 is a WAL file.
    return cabecera.at(18) == 2 || cabecera.at(19) == 2 ? Cabecera::SinMarcaWal : Cabecera::SinMarca;
}

// A WAL file without the mark is looked at without a lock or a file beside
// it: an ordinary open would make its -wal and -shm, and closing would
// write another program's pending pages into it.
Pertenencia pertenenciaSinEscribir(const QString& ruta, QString* error) {
    clsConexionBD cn;
    cn.BaseConexion = ruta;
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.SoloLecturaTalCual = true;
    if (!cn.OpenServerADODB(false, 1, {}, false)) {
        if (error)
            *error = QStringLiteral("No se pudo abrir la base de datos \"%1\": %2")
                         .arg(QDir::toNativeSeparators(ruta), cn.UltimoError().descripcion.trimmed());
        return Pertenencia::SinLeer;
    }
    const Pertenencia r = pertenencia(cn);
    if (r == Pertenencia::SinLeer && error) *error = textoSinLeer(ruta, cn);
    cn.Cerrar();
    return r;
}

// The last step the open database has.
int pasoActual(clsConexionBD& conexion) {
    const int registrado = leerEntero(conexion, QStringLiteral("PRAGMA user_version"));
    if (registrado > 0) return registrado;
    if (leerEntero(conexion, QStringLiteral("SELECT count(*) FROM sqlite_master")) == 0) return 0;
    // Made before the steps were recorded. The scripts after the seller
    // column only add indexes and views, or drop and make them again, so
    // running them on a file that already has some of them changes nothing.
    const bool conVendedor =
        leerEntero(conexion, QStringLiteral("SELECT count(*) FROM pragma_table_info('TA_USUARIOS') "
                                            "WHERE name = 'IdVendedor' COLLATE NOCASE")) > 0;
    return conVendedor ? kPasoVendedor : kPasoSinRegistro;
}

// The step that rebuilds the contacts under a numbered key: every id must
// read as a whole number, and no two as the same one.
constexpr int kPasoContactos = 22;
// At most this many rows are named; the rest are counted.
constexpr int kFilasNombradas = 20;

QString listaIds(const QStringList& ids) {
    QStringList citados;
    for (const QString& id : ids) citados << QLatin1Char('"') + id + QLatin1Char('"');
    if (citados.size() == 1) return citados.first();
    const QString ultimo = citados.takeLast();
    return citados.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}

// Why the contacts' rows cannot take the numbered key, naming the rows and
// what to change; nothing when they can (or when they cannot be read: the
// step then says its own error). The upgrade never changes a row itself.
std::optional<QString> idsDeContactos(clsConexionBD& conexion) {
    QSqlQuery q = ConsultaSql(conexion.BaseDatos());
    // The comparison reads the text as SQLite's integer key would: "01" is 1,
    // "7.0" is 7, "A7" and "7.5" are no whole number.
    if (!q.exec(QStringLiteral("SELECT IdContacto, CAST(IdContacto AS INTEGER) = IdContacto, "
                               "CAST(IdContacto AS INTEGER) FROM MA_CONTACTOS WHERE IdContacto IS NOT NULL "
                               "ORDER BY rowid")))
        return std::nullopt;
    QStringList noEnteros;
    QMap<qint64, QStringList> porNumero;
    while (q.next()) {
        const QString id = q.value(0).toString();
        if (q.value(1).toInt() == 1) porNumero[q.value(2).toLongLong()] << id;
        else noEnteros << id;
    }
    QStringList partes;
    int nombradas = 0, calladas = 0;
    if (!noEnteros.isEmpty()) {
        const QStringList ids = noEnteros.mid(0, kFilasNombradas);
        calladas += int(noEnteros.size() - ids.size());
        nombradas += int(ids.size());
        partes << (ids.size() == 1 ? QStringLiteral("el id %1 no es un número entero")
                                   : QStringLiteral("los ids %1 no son números enteros"))
                      .arg(listaIds(ids));
    }
    for (const QStringList& iguales : std::as_const(porNumero)) {
        if (iguales.size() < 2) continue;
        if (nombradas >= kFilasNombradas) {
            calladas += int(iguales.size());
            continue;
        }
        nombradas += int(iguales.size());
        partes << QStringLiteral("ids %1 son el mismo número").arg(listaIds(iguales));
    }
    if (partes.isEmpty()) return std::nullopt;
    QString texto = QStringLiteral("MA_CONTACTOS: ") + partes.join(QStringLiteral("; "));
    if (calladas > 0) texto += QStringLiteral(" (y %1 filas más)").arg(calladas);
    return texto + QStringLiteral(". Cada contacto pasa a tener por clave un número entero que no se repite: "
                                  "cambie esos ids (columna IdContacto de MA_CONTACTOS) por números enteros "
                                  "distintos y vuelva a abrir la base.");
}

// What stops a step before it writes, for the steps that can meet rows an
// older file may hold.
std::optional<QString> impedimentoPaso(clsConexionBD& conexion, int numero) {
    if (numero == kPasoContactos) return idsDeContactos(conexion);
    return std::nullopt;
}

// A step's transaction takes the write lock as it begins, so that a program
// upgrading the same file at the same moment is waited for rather than met
// halfway: a deferred one that read first could neither wait for the other's
// commit nor see its step before running it again. Undone unless confirmed.
class TransaccionPaso {
public:
    explicit TransaccionPaso(clsConexionBD& conexion)
        : m_cn(conexion), m_abierta(ejecutarSentencia(conexion, QStringLiteral("BEGIN IMMEDIATE"))) {}
    ~TransaccionPaso() {
        if (m_abierta) ConsultaSql(m_cn.BaseDatos()).exec(QStringLiteral("ROLLBACK"));
    }
    TransaccionPaso(const TransaccionPaso&) = delete;
    TransaccionPaso& operator=(const TransaccionPaso&) = delete;

    bool Abierta() const { return m_abierta; }
    bool Confirmar() {
        if (!m_abierta || !ejecutarSentencia(m_cn, QStringLiteral("COMMIT"))) return false;
        m_abierta = false;
        return true;
    }

private:
    clsConexionBD& m_cn;
    bool m_abierta;
};

// The upgrade waits this long for another program holding the file, which
// may be running a long step (an index over a large ledger) of its own start.
constexpr int kEsperaActualizacionSegundos = 300;

// A file of the program at the last step without the mark (made before
// there was one) gets it in one short write. One that cannot be written
// now (a read-only copy) opens as before and is known by its tables.
void marcar(clsConexionBD& conexion) {
    if (leerEntero(conexion, QStringLiteral("PRAGMA application_id")) == kMarcaPrograma) return;
    TransaccionPaso t(conexion);
    if (!t.Abierta()) return;
    if (leerEntero(conexion, QStringLiteral("PRAGMA application_id")) != kMarcaPrograma && !escribirMarca(conexion))
        return;
    t.Confirmar();
}
}  // namespace

bool CrearTablas(clsConexionBD& conexion) {
    QSqlDatabase& db = conexion.BaseDatos();
    if (!db.transaction()) {
        conexion.AgregarError(conexion.Dialecto().TraducirError(db.lastError()));
        return false;
    }
    const QList<Paso> pasos = Pasos();
    for (const Paso& p : pasos) {
        if (!ejecutarScript(conexion, p.texto)) {
            db.rollback();
            return false;
        }
    }
    if (!(pasos.isEmpty() ? escribirMarca(conexion) : registrarPaso(conexion, pasos.last().numero))) {
        db.rollback();
        return false;
    }
    return db.commit();
}

bool Actualizar(clsConexionBD& conexion, const QList<Paso>& pasos, QString* error, bool* ajena) {
    if (ajena) *ajena = false;
    // Nothing is written to a file before it is known to be the program's.
    switch (pertenencia(conexion)) {
    case Pertenencia::Propia:
        break;
    case Pertenencia::Ajena:
        if (ajena) *ajena = true;
        if (error) *error = textoAjena(conexion.BaseConexion);
        return false;
    case Pertenencia::SinLeer:
        if (error) *error = textoSinLeer(conexion.BaseConexion, conexion);
        return false;
    }
    // Read once: a file that has every step costs one look at every start.
    const int alAbrir = pasoActual(conexion);
    for (const Paso& p : pasos) {
        if (p.numero <= alAbrir) continue;
        TransaccionPaso t(conexion);
        // Another program starting on the same file may have run the step
        // while this one waited for the lock: what it did is not done again.
        bool ok = t.Abierta();
        if (ok && pasoActual(conexion) >= p.numero) {
            ok = t.Confirmar();
            if (ok) continue;
        }
        std::optional<QString> impedimento;
        if (ok) {
            impedimento = impedimentoPaso(conexion, p.numero);
            ok = !impedimento;
        }
        if (ok) ok = ejecutarScript(conexion, p.texto) && registrarPaso(conexion, p.numero) && t.Confirmar();
        if (!ok) {
            if (error)
                *error = QStringLiteral("No se pudo actualizar la base de datos \"%1\" con el paso %2 (%3): %4\n"
                                        "La base quedó como estaba antes de ese paso; sus datos no cambiaron.")
                             .arg(QDir::toNativeSeparators(conexion.BaseConexion), QString::number(p.numero), p.nombre,
                                  impedimento ? *impedimento : conexion.UltimoError().descripcion.trimmed());
            return false;
        }
    }
    marcar(conexion);
    return true;
}

bool ActualizarBaseDatos(const QString& ruta, QString* error, bool* ajena) {
    return ActualizarBaseDatos(ruta, Pasos(), error, ajena);
}

bool ActualizarBaseDatos(const QString& ruta, const QList<Paso>& pasos, QString* error, bool* ajena) {
    if (ajena) *ajena = false;
    // What the header alone tells is told before SQLite opens the file.
    Pertenencia vista = Pertenencia::Propia;
    switch (leerCabecera(ruta)) {
    case Cabecera::Ajena:
        vista = Pertenencia::Ajena;
        break;
    case Cabecera::SinMarcaWal:
        vista = pertenenciaSinEscribir(ruta, error);
        if (vista == Pertenencia::SinLeer) return false;
        break;
    case Cabecera::Propia:
    case Cabecera::SinMarca:
    case Cabecera::SinLeer:
        break;
    }
    if (vista == Pertenencia::Ajena) {
        if (ajena) *ajena = true;
        if (error) *error = textoAjena(ruta);
        return false;
    }
    clsConexionBD cn;
    cn.BaseConexion = ruta;
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.SinPreparacion = true;
    cn.CommandTimeout = kEsperaActualizacionSegundos;
    if (!cn.OpenServerADODB(false, 1, {}, false)) {
        if (error)
            *error = QStringLiteral("No se pudo abrir la base de datos \"%1\" para actualizarla: %2")
                         .arg(QDir::toNativeSeparators(ruta), cn.UltimoError().descripcion.trimmed());
        return false;
    }
    const bool ok = Actualizar(cn, pasos, error, ajena);
    cn.Cerrar();
    return ok;
}

bool CrearBaseDatos(const QString& ruta, bool conDatosDemo, QString* error) {
    if (QFileInfo::exists(ruta)) {
        if (error) *error = QStringLiteral("Ya existe el archivo \"%1\".").arg(QDir::toNativeSeparators(ruta));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) {
        if (error) *error = QStringLiteral("No se pudo crear la carpeta de \"%1\".").arg(QDir::toNativeSeparators(ruta));
        return false;
    }
    // Built under a temporary name of this program's own and moved into
    // place at the end, so a failure never leaves a half-made database where
    // the program looks, and two desks making one at once never share it.
    const QString temporal =
        ruta + QStringLiteral(".nuevo.%1.%2").arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::system()->generate());
    bool ok = true;
    // The demo users' passwords are enciphered: a data folder without a key
    // gets its first one with its first database, and never at any other time.
    if (conDatosDemo && !clsFunciones::CrearArchivoClave()) {
        ok = false;
        if (error)
            *error = QStringLiteral("No se pudo crear la base de datos: %1")
                         .arg(clsFunciones::AvisoArchivoClave().value_or(
                             QStringLiteral("no se pudo crear el archivo de llave \"%1\".").arg(clsFunciones::ArchivoClave())));
    }
    if (ok) {
        clsConexionBD cn;
        cn.CrearArchivoSiFalta = true;
        cn.SinPreparacion = true;
        cn.BaseConexion = temporal;
        cn.ServidorConexion = QStringLiteral("SQLITE");
        ok = cn.OpenServerADODB(false, 1, {}, false);
        if (ok) ok = CrearTablas(cn);
        DatosDemo::Opciones demo;
        demo.transferencia = true;
        demo.cierreAnterior = true;
        if (ok && conDatosDemo) ok = DatosDemo::Cargar(cn, demo);
        if (!ok && error) *error = QStringLiteral("No se pudo crear la base de datos: %1").arg(cn.UltimoError().descripcion);
        cn.Cerrar();
    }
    if (ok && !QFile::rename(temporal, ruta)) {
        ok = false;
        if (error) *error = QStringLiteral("No se pudo guardar \"%1\".").arg(QDir::toNativeSeparators(ruta));
    }
    if (!ok) QFile::remove(temporal);
    return ok;
}

QString RutaBaseEmbebida() { return QDir(CarpetaDatos()).filePath(QStringLiteral("cierrecaja.db")); }

QString RutaBaseEstadisticas() {
    return QDir(CarpetaDatos()).filePath(QStringLiteral("CV_REGISTROSVAR.db"));
}

QString RutaEstadisticasDe(const QString& rutaPrincipal) {
    return QFileInfo(rutaPrincipal).absoluteDir().filePath(QStringLiteral("CV_REGISTROSVAR.db"));
}

bool ActualizarConEstadisticas(const QString& rutaPrincipal, QString* error, bool* ajena) {
    const QList<Paso> pasos = Pasos();
    // The chosen file first: one that is refused leaves the file beside it
    // as it was.
    if (!ActualizarBaseDatos(rutaPrincipal, pasos, error, ajena)) return false;
    const QString estadisticas = RutaEstadisticasDe(rutaPrincipal);
    if (QFileInfo(estadisticas) == QFileInfo(rutaPrincipal) || !QFileInfo::exists(estadisticas)) return true;
    // A statistics file of another program is left alone; the chosen file
    // still opens.
    QString errorEstadisticas;
    bool estadisticasAjena = false;
    if (ActualizarBaseDatos(estadisticas, pasos, &errorEstadisticas, &estadisticasAjena) || estadisticasAjena)
        return true;
    if (error) *error = errorEstadisticas;
    return false;
}

void ActualizarEnCadaApertura() {
    clsConexionBD::EstablecerPreparacionArchivo([](const QString& ruta, ErrorInfo* error) {
        QString texto;
        bool ajena = false;
        if (ActualizarConEstadisticas(ruta, &texto, &ajena)) return true;
        if (error) {
            error->numero = ajena ? clsConexionBD::kErrorArchivoAjeno : clsConexionBD::kErrorPreparacion;
            error->descripcion = texto;
        }
        return false;
    });
}

bool AsegurarBaseEmbebida(QString* error) {
    // The statistics database sits beside the main one and goes after it, as
    // at every opening; it only needs the settings table, and the same
    // schema keeps the two alike.
    for (const auto& [ruta, conDatosDemo] : {std::pair{RutaBaseEmbebida(), true}, std::pair{RutaBaseEstadisticas(), false}}) {
        bool ajena = false;
        const bool existia = QFileInfo::exists(ruta);
        bool listo = existia ? ActualizarBaseDatos(ruta, error, &ajena) : CrearBaseDatos(ruta, conDatosDemo, error);
        // Another desk starting on the same folder made it meanwhile: theirs
        // is the one, brought up to date as any other. (One that was there
        // and failed has said why; a second try would only wait again.)
        if (!listo && !ajena && !existia && QFileInfo::exists(ruta)) listo = ActualizarBaseDatos(ruta, error, &ajena);
        // The folder's own database is the one the program starts on; another
        // program's statistics file is only left alone.
        if (!listo && ajena && !conDatosDemo) {
            if (error) error->clear();
            continue;
        }
        if (!listo) return false;
    }
    return true;
}

}  // namespace Esquema
