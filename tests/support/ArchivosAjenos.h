#pragma once
// Files a user may pick by mistake where the program expects one of its
// databases, and what a test needs to see that they were left alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "EsquemaPrueba.h"
#include "clsConexionBD.h"

namespace prueba {

enum class Ajeno {
    OtroProgramaV0,
    OtroProgramaV3,
    OtroProgramaV45,
    OtroProgramaWal,
    OtroProgramaWalPendiente,
    OtraMarca,
    SinObjetos,
    Vacio,
    Texto
};

struct CasoAjeno {
    const char* nombre;
    Ajeno tipo;
};

inline const CasoAjeno kArchivosAjenos[] = {
    {"another program's SQLite file at version 0", Ajeno::OtroProgramaV0},
    {"another program's SQLite file at version 3", Ajeno::OtroProgramaV3},
    {"another program's SQLite file at version 45", Ajeno::OtroProgramaV45},
    {"another program's WAL file", Ajeno::OtroProgramaWal},
    {"another program's WAL file with pages not yet written back", Ajeno::OtroProgramaWalPendiente},
    {"the program's tables under another program's mark", Ajeno::OtraMarca},
    {"an SQLite file with no objects", Ajeno::SinObjetos},
    {"a 0-byte file", Ajeno::Vacio},
    {"a text file named .db", Ajeno::Texto},
};

// Opens a new SQLite file at ruta, as it is, and runs each statement on it.
inline void AbrirArchivoNuevo(clsConexionBD& cn, const QString& ruta, const QStringList& sentencias) {
    cn.CrearArchivoSiFalta = true;
    cn.SinPreparacion = true;
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = ruta;
    ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();
    for (const QString& s : sentencias) {
        QSqlQuery q(cn.BaseDatos());
        ASSERT_TRUE(q.exec(s)) << s.toStdString();
    }
}

inline void EjecutarEnArchivoNuevo(const QString& ruta, const QStringList& sentencias) {
    clsConexionBD cn;
    AbrirArchivoNuevo(cn, ruta, sentencias);
    cn.Cerrar();
}

// Writes at ruta a file that is not one of the program's databases.
inline void CrearArchivoAjeno(const QString& ruta, Ajeno tipo) {
    QFile::remove(ruta);
    const QStringList agenda{QStringLiteral("CREATE TABLE CONTACTOS (NOMBRE TEXT, TELEFONO TEXT)"),
                             QStringLiteral("INSERT INTO CONTACTOS VALUES ('Marta', '4555-1234')")};
    switch (tipo) {
    case Ajeno::OtroProgramaV0:
        EjecutarEnArchivoNuevo(ruta, agenda);
        break;
    case Ajeno::OtroProgramaV3:
        EjecutarEnArchivoNuevo(ruta, agenda + QStringList{QStringLiteral("PRAGMA user_version = 3")});
        break;
    case Ajeno::OtroProgramaV45:
        EjecutarEnArchivoNuevo(ruta, agenda + QStringList{QStringLiteral("PRAGMA user_version = 45")});
        break;
    case Ajeno::OtroProgramaWal:
        EjecutarEnArchivoNuevo(ruta, QStringList{QStringLiteral("PRAGMA journal_mode = WAL")} + agenda +
                                         QStringList{QStringLiteral("PRAGMA user_version = 3")});
        break;
    case Ajeno::OtroProgramaWalPendiente: {
        // The other program stopped before writing its WAL back: its file
        // and the -wal beside it, as it left them.
        const QString origen = ruta + QStringLiteral(".origen");
        clsConexionBD cn;
        AbrirArchivoNuevo(cn, origen,
                          QStringList{QStringLiteral("PRAGMA journal_mode = WAL"),
                                      QStringLiteral("PRAGMA wal_autocheckpoint = 0")} +
                              agenda + QStringList{QStringLiteral("PRAGMA user_version = 3")});
        ASSERT_TRUE(QFile::copy(origen, ruta));
        ASSERT_TRUE(QFile::copy(origen + QStringLiteral("-wal"), ruta + QStringLiteral("-wal")));
        cn.Cerrar();
        for (const char* resto : {"", "-wal", "-shm"}) QFile::remove(origen + QLatin1String(resto));
        break;
    }
    case Ajeno::OtraMarca:
        CrearBaseEsquemaAnterior(ruta);
        EjecutarEnArchivoNuevo(ruta, {QStringLiteral("PRAGMA application_id = 1634166113")});
        break;
    case Ajeno::SinObjetos:
        EjecutarEnArchivoNuevo(ruta, {QStringLiteral("CREATE TABLE T (X)"), QStringLiteral("DROP TABLE T")});
        break;
    case Ajeno::Vacio:
    case Ajeno::Texto: {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (tipo == Ajeno::Texto) f.write("Lista de compras\nyerba\nazucar\n");
        break;
    }
    }
}

inline QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return "(no se lee)";
    return f.readAll();
}

// The names in the folder (a -journal, -wal or -shm file left would show).
inline QStringList ArchivosDe(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace prueba
