/*
 * Builds and inspects SQLite schema files so tests can compare an older database with a new one.
 * Each function opens its own connection through abrir and closes it before returning, so callers
 * pass only paths. Objects come back as a map, so two schemas match when their maps are equal.
 */
#include "EsquemaPrueba.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "Esquema.h"
#include "clsConexionBD.h"

namespace prueba {

namespace {
// A failed open is a non-fatal EXPECT, so the caller still runs on.
void abrir(clsConexionBD& cn, const QString& ruta, bool crear) {
    cn.CrearArchivoSiFalta = crear;
    // The fixture makes and reads files as they are.
    cn.SinPreparacion = true;
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = ruta;
    EXPECT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();
}
}  // namespace

void CrearBaseEsquemaAnterior(const QString& ruta) {
    QFile f(QStringLiteral(DATOS_ESQUEMA "/esquema_anterior.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    clsConexionBD cn;
    abrir(cn, ruta, true);
    // Split first, because the SQLite driver runs one statement per exec.
    for (const QString& s : cn.Dialecto().SepararLote(QString::fromUtf8(f.readAll()))) {
        if (s.trimmed().isEmpty()) continue;
        QSqlQuery q(cn.BaseDatos());
        ASSERT_TRUE(q.exec(s)) << s.left(80).toStdString();
    }
    cn.Cerrar();
}

QMap<QString, QString> ObjetosEsquema(const QString& ruta) {
    clsConexionBD cn;
    abrir(cn, ruta, false);
    QMap<QString, QString> r;
    {
        // The inner block destroys the query before Cerrar closes its connection.
        QSqlQuery q(cn.BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'")));
        // Whitespace is collapsed, so layout alone makes no difference.
        while (q.next())
            r.insert(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString(), q.value(2).toString().simplified());
    }
    cn.Cerrar();
    return r;
}

QMap<QString, QString> ObjetosEsquemaNuevo() {
    // Built once per process; the folder goes when the lambda returns, leaving only the texts.
    static const QMap<QString, QString> nuevo = [] {
        QTemporaryDir carpeta;
        QString error;
        EXPECT_TRUE(Esquema::CrearBaseDatos(carpeta.filePath(QStringLiteral("nueva.db")), false, &error))
            << error.toStdString();
        return ObjetosEsquema(carpeta.filePath(QStringLiteral("nueva.db")));
    }();
    return nuevo;
}

int PasoRegistrado(const QString& ruta) {
    clsConexionBD cn;
    abrir(cn, ruta, false);
    // Stays -1 if the read fails; SQLite gives 0 where none was set.
    int paso = -1;
    {
        QSqlQuery q(cn.BaseDatos());
        if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next()) paso = q.value(0).toInt();
    }
    cn.Cerrar();
    return paso;
}

}  // namespace prueba
