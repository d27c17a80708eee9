#pragma once
// The send window's tests: the demo database as the main connection, ADMIN
// signed on, a suite INI file of their own and scripted prompts.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "ArchivoIniSuite.h"
#include "BaseTemporal.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "clsFunciones.h"

namespace prueba {

class EnvioBase : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        base = std::make_unique<BaseTemporal>(true);
        clsConexionBD& cn = gConexion();
        cn.ServidorConexion = QStringLiteral("SQLITE");
        cn.BaseConexion = base->ruta();
        ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();
        Estado().gUsuario = QStringLiteral("ADMIN");
        ini = carpeta.filePath(QStringLiteral("vxcfg00.ini"));
        EstablecerArchivoIniSuite(ini);
    }
    void TearDown() override {
        EstablecerArchivoIniSuite({});
        gConexion().Cerrar();
        ReiniciarEstado();
    }
    void ejecutar(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    void clave(const QString& nombre, const QString& valor) {
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(nombre));
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                     .arg(nombre.toUpper(), valor));
    }
    static QString cifrar(const QString& texto) { return *clsFunciones::Encriptar(texto); }
    void escribirIni(const QString& texto) {
        QFile f(ini);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto.toLatin1());
    }

    std::unique_ptr<BaseTemporal> base;
    QTemporaryDir carpeta;
    QString ini;
    GuionDialogos dialogos;
};

}  // namespace prueba
