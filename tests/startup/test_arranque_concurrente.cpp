// Desks started at the same moment on one data folder that holds the
// previous version's files: every one of them starts, and each schema step
// runs once, whoever runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "AccesoDirecto.h"
#include "AjustesInicio.h"
#include "CarpetaAnterior.h"
#include "Esquema.h"
#include "EsquemaPrueba.h"

namespace {

struct Salida {
    int codigo = -1;
    QString dicho;  // what it wrote on its error output
};

// Runs the second program once per argument list, all let go together once
// each has loaded, on the data folder `carpeta`.
std::vector<Salida> juntos(const QList<QStringList>& argumentos, const QString& carpeta) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("CIERRECAJA_HOME", carpeta);
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    QDir(carpeta).mkpath("tmp");
    for (const char* n : {"TEMP", "TMP", "temp", "tmp"}) entorno.insert(n, carpeta + "/tmp");
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (const QStringList& args : argumentos) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(entorno);
        p->start(ARRANQUE_HIJO, args);
        procesos.push_back(std::move(p));
    }
    for (auto& p : procesos) {
        EXPECT_TRUE(p->waitForStarted(30000));
        while (!p->readAllStandardOutput().contains("listo") && p->state() == QProcess::Running)
            p->waitForReadyRead(30000);
    }
    // Written through at once: QProcess otherwise holds the line until it
    // is waited on, which would let them go one after the other.
    for (auto& p : procesos) p->write("ya\n");
    for (auto& p : procesos) EXPECT_TRUE(p->waitForBytesWritten(30000));
    std::vector<Salida> salidas;
    for (auto& p : procesos) {
        EXPECT_TRUE(p->waitForFinished(120000));
        salidas.push_back({p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                           QString::fromLocal8Bit(p->readAllStandardError())});
    }
    return salidas;
}

// A day's worth of ledger, stock and voucher rows, so that the steps that
// index them take long enough for two programs to meet.
void agrandar(const QString& archivo) {
    clsConexionBD cn;
    cn.ServidorConexion = "SQLITE";
    cn.BaseConexion = archivo;
    ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false));
    const QString filas = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) ";
    for (const QString& sql :
         {"INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, FECHA, "
          "IdCajas) " + filas + "SELECT 'FC', '0001', printf('%08d', i), 'B', 1, '1120001', 'D', i, "
          "'2027-03-01 00:00:00', '   1' FROM n",
          "INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) " + filas +
              "SELECT 'FC', '0001', printf('%08d', i), 'A', printf('0001%08dA', i), '1120001', '2027-03-01 00:00:00', "
              "i FROM n",
          "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD, IMPORTE_S_IVA, FECHA) " + filas +
              "SELECT 'FC', printf('0001%08dA', i), 'ART' || (i % 300), -1, i, '2027-03-01 00:00:00' FROM n"}) {
        QSqlQuery q(cn.BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    cn.Cerrar();
}

// Two upgrades of one file at once, many times over: both end well, the
// file records the last step, and the two steps that leave a row each time
// they run left one row each.
TEST(ArranqueConcurrente, TwoUpgradesOfOneFileAtOnceRunEachStepOnce) {
    for (int vuelta = 0; vuelta < 16; ++vuelta) {
        SCOPED_TRACE(vuelta);
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath("cierrecaja.db");
        prueba::CrearBaseEsquemaAnterior(archivo);
        agrandar(archivo);
        const auto salidas = juntos({{"pasos", archivo}, {"pasos", archivo}}, carpeta.path());
        for (const Salida& s : salidas) EXPECT_EQ(s.codigo, 0) << s.dicho.toStdString();
        EXPECT_EQ(prueba::PasoRegistrado(archivo), Esquema::UltimoPaso() + 2);
        EXPECT_EQ(prueba::PrimerValor(archivo, "SELECT group_concat(N) FROM PRUEBA_PASOS"), "1,2");
        QMap<QString, QString> objetos = prueba::ObjetosEsquema(archivo);
        objetos.remove("table PRUEBA_PASOS");
        EXPECT_EQ(objetos, prueba::ObjetosEsquemaNuevo());
        if (HasFailure()) break;
    }
}

// The whole start, twice at once on one old folder, with no parameters and
// with the desktop shortcut's: both desks sign on, and the folder's two
// files are up to date with their rows.
TEST(ArranqueConcurrente, TwoDesksStartingTogetherOnAnOldFolderBothStart) {
    const QString atajo = ParametrosAccesoDirecto("SQLITE", "cierrecaja.db", "CAJERO1", CodigoAccesoSuite());
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        SCOPED_TRACE(vuelta);
        QTemporaryDir carpeta;
        prueba::PrepararCarpetaAnterior(carpeta.path());
        agrandar(carpeta.filePath("cierrecaja.db"));
        const QStringList args = vuelta % 2 == 0 ? QStringList{"inicio"} : QStringList{"inicio", atajo};
        const auto salidas = juntos({args, args}, carpeta.path());
        for (const Salida& s : salidas) {
            EXPECT_EQ(s.codigo, 0) << s.dicho.toStdString();
            EXPECT_FALSE(s.dicho.contains("No se pudo")) << s.dicho.toStdString();
        }
        prueba::ComprobarCarpetaAlDia(carpeta.path());
        if (HasFailure()) break;
    }
}

}  // namespace
