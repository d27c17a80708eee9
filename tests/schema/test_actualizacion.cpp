#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "Esquema.h"
#include "EsquemaPrueba.h"
#include "clsConexionBD.h"

namespace {

// A connection on an existing file (or a new one, when `crear`).
std::unique_ptr<clsConexionBD> abrir(const QString& ruta, bool crear = false) {
    auto cn = std::make_unique<clsConexionBD>();
    cn->CrearArchivoSiFalta = crear;
    cn->ServidorConexion = "SQLITE";
    cn->BaseConexion = ruta;
    EXPECT_TRUE(cn->OpenServerADODB(false, 1, {}, false)) << cn->UltimoError().descripcion.toStdString();
    return cn;
}

void ejecutar(clsConexionBD& cn, const QString& script) {
    for (const QString& s : cn.Dialecto().SepararLote(script)) {
        if (s.trimmed().isEmpty()) continue;
        QSqlQuery q(cn.BaseDatos());
        ASSERT_TRUE(q.exec(s)) << s.left(80).toStdString();
    }
}

QVariant valor(const QString& ruta, const QString& sql) {
    auto cn = abrir(ruta);
    QSqlQuery q(cn->BaseDatos());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q = QSqlQuery();
    cn->Cerrar();
    return v;
}

// A file as the program made it before the schema's steps were recorded in
// it, with rows a shop entered.
void crearBaseAnterior(const QString& ruta, bool conFilas) {
    prueba::CrearBaseEsquemaAnterior(ruta);
    if (!conFilas) return;
    auto cn = abrir(ruta);
    ejecutar(*cn, "INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password) VALUES ('JUANA', 'VEXA', 'cx1.otra');"
                  "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('FECHAOPERDESDE', 'DATOS', '01/03/2027');"
                  "INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) "
                  "VALUES ('FC', '0001', '00000042', 'B', '000100000042B', '1120001', '2027-03-01 00:00:00', 1210.5);"
                  "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, "
                  "FECHA, IdCajas) VALUES ('FC', '0001', '00000042', 'B', 1, '1120001', 'D', 1210.5, "
                  "'2027-03-01 00:00:00', '   1');"
                  "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD, IMPORTE_S_IVA, FECHA) "
                  "VALUES ('FC', '000100000042B', 'ART1', -2, 500, '2027-03-01 00:00:00');");
    cn->Cerrar();
}

QMap<QString, QString> esquema(const QString& ruta) { return prueba::ObjetosEsquema(ruta); }

// Every row of the tables a shop writes, as text.
QStringList filas(const QString& ruta) {
    QStringList r;
    auto cn = abrir(ruta);
    for (const char* tabla : {"TA_USUARIOS", "TA_CONFIGURACION", "V_MV_CPTE", "MV_ASIENTOS", "V_MV_STOCK"}) {
        QSqlQuery q(cn->BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tabla)));
        while (q.next()) {
            QStringList celdas{QString::fromLatin1(tabla)};
            for (int c = 0; c < q.record().count(); ++c)
                if (q.record().fieldName(c).compare("IdVendedor", Qt::CaseInsensitive) != 0)
                    celdas << q.record().fieldName(c) + "=" + q.value(c).toString();
            r << celdas.join("|");
        }
    }
    cn->Cerrar();
    return r;
}

QByteArray huella(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

int pasoRegistrado(const QString& ruta) { return prueba::PasoRegistrado(ruta); }

QMap<QString, QString> esquemaNuevo() { return prueba::ObjetosEsquemaNuevo(); }

bool actualizar(const QString& ruta, const QList<Esquema::Paso>& pasos, QString* error) {
    auto cn = abrir(ruta);
    const bool ok = Esquema::Actualizar(*cn, pasos, error);
    cn->Cerrar();
    return ok;
}

// The steps of the schema with one of them made to fail after its first
// statement ran.
QList<Esquema::Paso> conPasoFallido(int numero) {
    QList<Esquema::Paso> pasos = Esquema::Pasos();
    for (Esquema::Paso& p : pasos)
        if (p.numero == numero) p.texto += "\nCREATE INDEX IX_FALLA ON TABLA_QUE_NO_EXISTE (X);";
    return pasos;
}

TEST(ActualizacionEsquema, StepsAreTheNumberedScriptsInOrderAndANewFileRecordsTheLast) {
    const QList<Esquema::Paso> pasos = Esquema::Pasos();
    ASSERT_FALSE(pasos.isEmpty());
    for (int i = 0; i < pasos.size(); ++i) {
        EXPECT_GT(pasos[i].numero, 0) << pasos[i].nombre.toStdString();
        if (i > 0) EXPECT_GT(pasos[i].numero, pasos[i - 1].numero) << "two scripts numbered " << pasos[i].numero;
    }
    EXPECT_GT(Esquema::UltimoPaso(), Esquema::kPasoSinRegistro);
    QTemporaryDir carpeta;
    QString error;
    ASSERT_TRUE(Esquema::CrearBaseDatos(carpeta.filePath("a.db"), false, &error));
    EXPECT_EQ(pasoRegistrado(carpeta.filePath("a.db")), Esquema::UltimoPaso());
}

// A shop's file of the previous schema, opened by the program twice: the new
// schema arrives once, every row stays, no demo row is added, and the second
// start writes nothing.
TEST(ActualizacionEsquema, AFileOfThePreviousSchemaGetsEveryStepOnceAndKeepsItsRows) {
    const QString principal = Esquema::RutaBaseEmbebida(), estadisticas = Esquema::RutaBaseEstadisticas();
    QFile::remove(principal);
    QFile::remove(estadisticas);
    crearBaseAnterior(principal, true);
    crearBaseAnterior(estadisticas, false);
    const QStringList antes = filas(principal);
    ASSERT_EQ(antes.size(), 5);
    EXPECT_NE(esquema(principal), esquemaNuevo());

    QString error;
    ASSERT_TRUE(Esquema::AsegurarBaseEmbebida(&error)) << error.toStdString();
    for (const QString& ruta : {principal, estadisticas}) {
        EXPECT_EQ(pasoRegistrado(ruta), Esquema::UltimoPaso());
        EXPECT_EQ(esquema(ruta), esquemaNuevo());
    }
    EXPECT_EQ(filas(principal), antes);
    EXPECT_TRUE(valor(principal, "SELECT IdVendedor FROM TA_USUARIOS WHERE NOMBRE = 'JUANA'").isNull());
    EXPECT_EQ(valor(estadisticas, "SELECT count(*) FROM TA_USUARIOS").toInt(), 0);
    // The consumption views read the sign the stock stores.
    EXPECT_EQ(valor(principal, "SELECT Consumo FROM VT_RankingConsumo").toDouble(), 2.0);

    const QByteArray huellaPrincipal = huella(principal), huellaEstadisticas = huella(estadisticas);
    ASSERT_TRUE(Esquema::AsegurarBaseEmbebida(&error)) << error.toStdString();
    EXPECT_EQ(huella(principal), huellaPrincipal);
    EXPECT_EQ(huella(estadisticas), huellaEstadisticas);
    QFile::remove(principal);
    QFile::remove(estadisticas);
}

// A failed step is undone whole and said; the steps before it stay done and
// recorded, and the next start goes on from there, running each step once.
TEST(ActualizacionEsquema, AFailedStepLeavesTheFileAsItWas) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("tienda.db");
    crearBaseAnterior(ruta, true);
    const QStringList antes = filas(ruta);
    const QByteArray original = huella(ruta);

    QString error;
    EXPECT_FALSE(actualizar(ruta, conPasoFallido(39), &error));
    EXPECT_TRUE(error.contains("paso 39 (039_usuarios_vendedor.sql)")) << error.toStdString();
    EXPECT_TRUE(error.contains("TABLA_QUE_NO_EXISTE")) << error.toStdString();
    EXPECT_TRUE(error.contains("quedó como estaba")) << error.toStdString();
    EXPECT_EQ(huella(ruta), original);

    // A later step fails: those before it stay.
    EXPECT_FALSE(actualizar(ruta, conPasoFallido(44), &error));
    EXPECT_TRUE(error.contains("paso 44")) << error.toStdString();
    EXPECT_EQ(pasoRegistrado(ruta), 43);
    EXPECT_EQ(valor(ruta, "SELECT count(*) FROM pragma_table_info('TA_USUARIOS') WHERE name = 'IdVendedor'").toInt(), 1);
    EXPECT_EQ(valor(ruta, "SELECT count(*) FROM sqlite_master WHERE name = 'IX_V_MV_STOCK_VENTAS'").toInt(), 0);
    EXPECT_EQ(filas(ruta), antes);

    // Two steps of a later version, each counting its runs.
    QList<Esquema::Paso> pasos = Esquema::Pasos();
    const int siguiente = Esquema::UltimoPaso() + 1;
    pasos.append({siguiente, "prueba_a.sql", "CREATE TABLE PRUEBA_PASOS (N INTEGER); INSERT INTO PRUEBA_PASOS VALUES (1);"});
    pasos.append({siguiente + 1, "prueba_b.sql", "INSERT INTO PRUEBA_PASOS VALUES (2);"});
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(actualizar(ruta, pasos, &error)) << error.toStdString();
        EXPECT_EQ(pasoRegistrado(ruta), siguiente + 1);
        EXPECT_EQ(valor(ruta, "SELECT group_concat(N) FROM PRUEBA_PASOS").toString(), "1,2");
    }
    EXPECT_EQ(filas(ruta), antes);
}

// Files made before this version recorded no step; those made after the
// seller column came already have it and the indexes, and open as they are.
TEST(ActualizacionEsquema, AnUnrecordedFileWithTheSellerColumnIsBroughtToTheLastStep) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("reciente.db");
    QString error;
    ASSERT_TRUE(Esquema::CrearBaseDatos(ruta, false, &error));
    {
        auto cn = abrir(ruta);
        ejecutar(*cn, "PRAGMA user_version = 0");
        cn->Cerrar();
    }
    ASSERT_TRUE(Esquema::ActualizarBaseDatos(ruta, &error)) << error.toStdString();
    EXPECT_EQ(pasoRegistrado(ruta), Esquema::UltimoPaso());
    EXPECT_EQ(esquema(ruta), esquemaNuevo());
}

}  // namespace
