#include "Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "DatosDemo.h"
#include "Rutas.h"
#include "clsConexionBD.h"

static void iniciarRecursos() { Q_INIT_RESOURCE(schema); }

namespace Esquema {

QStringList ScriptsDDL() {
    iniciarRecursos();
    QStringList scripts;
    const QDir carpeta(QStringLiteral(":/schema/sql"));
    for (const QString& nombre : carpeta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(carpeta.filePath(nombre));
        if (f.open(QIODevice::ReadOnly)) scripts << QString::fromUtf8(f.readAll());
    }
    return scripts;
}

bool CrearTablas(clsConexionBD& conexion) {
    // The DDL is SQLite's own text: it runs as written, not through the
    // SQL Server translation; only the splitting into statements is shared.
    QSqlDatabase& db = conexion.BaseDatos();
    if (!db.transaction()) {
        conexion.AgregarError(conexion.Dialecto().TraducirError(db.lastError()));
        return false;
    }
    for (const QString& script : ScriptsDDL()) {
        for (const QString& sentencia : conexion.Dialecto().SepararLote(script)) {
            if (sentencia.trimmed().isEmpty()) continue;
            QSqlQuery q(db);
            if (!q.exec(sentencia)) {
                ErrorInfo e = conexion.Dialecto().TraducirError(q.lastError());
                e.descripcion += QStringLiteral(" [%1]").arg(sentencia.left(60));
                conexion.AgregarError(e);
                q = QSqlQuery();
                db.rollback();
                return false;
            }
        }
    }
    return db.commit();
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
    // Built under a temporary name and moved into place at the end, so a
    // failure never leaves a half-made database where the program looks.
    const QString temporal = ruta + QStringLiteral(".nuevo");
    QFile::remove(temporal);
    bool ok = false;
    {
        clsConexionBD cn;
        cn.CrearArchivoSiFalta = true;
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

bool AsegurarBaseEmbebida(QString* error) {
    // The statistics database sits beside the main one; it only needs the
    // settings table, and the same schema keeps the two alike.
    if (!QFileInfo::exists(RutaBaseEstadisticas()) && !CrearBaseDatos(RutaBaseEstadisticas(), false, error))
        return false;
    if (QFileInfo::exists(RutaBaseEmbebida())) return true;
    return CrearBaseDatos(RutaBaseEmbebida(), true, error);
}

}  // namespace Esquema
