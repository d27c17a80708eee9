#pragma once
// A data folder as the previous version of the program left it, and the
// check that a start brought it up to date.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QString>

#include "Esquema.h"
#include "EsquemaPrueba.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace prueba {

// The main database (a cashier, CAJERO1 / caja1, and one voucher) and the
// statistics database of the previous schema in `carpeta`, and this
// installation's key file beside them.
inline void PrepararCarpetaAnterior(const QString& carpeta) {
    ASSERT_TRUE(QFile::copy(clsFunciones::ArchivoClave(), carpeta + "/cierrecaja.key"));
    CrearBaseEsquemaAnterior(carpeta + "/cierrecaja.db");
    CrearBaseEsquemaAnterior(carpeta + "/CV_REGISTROSVAR.db");
    const std::optional<QString> clave = clsFunciones::Encriptar("caja1");
    ASSERT_TRUE(clave.has_value());
    clsConexionBD cn;
    cn.ServidorConexion = "SQLITE";
    cn.BaseConexion = carpeta + "/cierrecaja.db";
    cn.SinPreparacion = true;
    ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false));
    {
        QSqlQuery q(cn.BaseDatos());
        ASSERT_TRUE(q.exec("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password) VALUES ('CAJERO1', 'VEXA', '" + *clave +
                           "')"));
        ASSERT_TRUE(q.exec("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) "
                           "VALUES ('FC', '0001', '00000042', 'B', '000100000042B', '1120001', '2027-03-01 00:00:00', "
                           "1210.5)"));
    }
    cn.Cerrar();
}

inline QString PrimerValor(const QString& ruta, const QString& sql) {
    clsConexionBD cn;
    cn.ServidorConexion = "SQLITE";
    cn.BaseConexion = ruta;
    cn.SinPreparacion = true;
    if (!cn.OpenServerADODB(false, 1, {}, false)) return "(no abre)";
    QString valor;
    {
        QSqlQuery q(cn.BaseDatos());
        if (q.exec(sql) && q.next()) valor = q.value(0).toString();
    }
    cn.Cerrar();
    return valor;
}

// Both files at the last step, object for object a new file's schema, and
// the rows they had.
inline void ComprobarCarpetaAlDia(const QString& carpeta) {
    for (const char* archivo : {"cierrecaja.db", "CV_REGISTROSVAR.db"}) {
        SCOPED_TRACE(archivo);
        const QString ruta = carpeta + "/" + archivo;
        EXPECT_EQ(PasoRegistrado(ruta), Esquema::UltimoPaso());
        EXPECT_EQ(ObjetosEsquema(ruta), ObjetosEsquemaNuevo());
    }
    const QString principal = carpeta + "/cierrecaja.db";
    EXPECT_EQ(PrimerValor(principal, "SELECT NOMBRE || '/' || ifnull(IdVendedor, '-') FROM TA_USUARIOS"), "CAJERO1/-");
    EXPECT_EQ(PrimerValor(principal, "SELECT IDCOMPROBANTE || ' ' || IMPORTE FROM V_MV_CPTE ORDER BY rowid"),
              "000100000042B 1210.5");
}

}  // namespace prueba
