#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <functional>

#include "ArchivosAjenos.h"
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

// A file as the program made it at `paso`: the steps up to it, recorded,
// with the program's mark.
void crearBaseAlPaso(const QString& ruta, int paso) {
    auto cn = abrir(ruta, true);
    ASSERT_TRUE(cn->BaseDatos().transaction());
    for (const Esquema::Paso& p : Esquema::Pasos())
        if (p.numero <= paso) ejecutar(*cn, p.texto);
    ejecutar(*cn, QString("PRAGMA application_id = %1; PRAGMA user_version = %2").arg(Esquema::kMarcaPrograma).arg(paso));
    ASSERT_TRUE(cn->BaseDatos().commit());
    cn->Cerrar();
}

// Contacts whose ids cannot take the numbered key step 22 gives them: the
// step is refused before it writes, naming the rows and what to change, on
// the upgrade and on an opening alike, and the file stays byte for byte as
// it was; with the ids mended it goes forward keeping every contact.
TEST(ActualizacionEsquema, ContactIdsThatCannotBeTheNumberedKeyStopTheirStepNamingTheRows) {
    struct Caso {
        const char* nombre;
        QStringList ids;
        QString filas;
    };
    const Caso casos[] = {
        {"not a whole number", {"A7", "3"}, "MA_CONTACTOS: el id \"A7\" no es un número entero. "},
        {"the same number", {"1", "01", "2"}, "MA_CONTACTOS: ids \"1\" y \"01\" son el mismo número. "},
        {"both, and more of each",
         {"A7", "1", "7.5", "01", "9", "001", "09"},
         "MA_CONTACTOS: los ids \"A7\" y \"7.5\" no son números enteros; ids \"1\", \"01\" y \"001\" son el mismo "
         "número; ids \"9\" y \"09\" son el mismo número. "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath("tienda.db");
        crearBaseAlPaso(ruta, 21);
        {
            auto cn = abrir(ruta);
            for (const QString& id : c.ids)
                ejecutar(*cn, QString("INSERT INTO MA_CONTACTOS (IdContacto, Nombre_y_Apellido) VALUES ('%1', "
                                      "'Contacto %1')")
                                  .arg(id));
            cn->Cerrar();
        }
        const QByteArray original = prueba::Bytes(ruta);

        QString error;
        bool ajena = true;
        EXPECT_FALSE(Esquema::ActualizarConEstadisticas(ruta, &error, &ajena));
        EXPECT_FALSE(ajena);
        EXPECT_TRUE(error.contains("con el paso 22 (022_envio.sql): " + c.filas)) << error.toStdString();
        EXPECT_TRUE(error.contains("cambie esos ids (columna IdContacto de MA_CONTACTOS) por números enteros distintos"))
            << error.toStdString();
        EXPECT_TRUE(error.contains("quedó como estaba")) << error.toStdString();
        EXPECT_EQ(prueba::Bytes(ruta), original);

        // Opening it says the same and leaves it as it was.
        Esquema::ActualizarEnCadaApertura();
        clsConexionBD apertura;
        apertura.ServidorConexion = "SQLITE";
        apertura.BaseConexion = ruta;
        EXPECT_FALSE(apertura.OpenServerADODB(false, 1, {}, false));
        clsConexionBD::EstablecerPreparacionArchivo(nullptr);
        EXPECT_TRUE(apertura.UltimoError().descripcion.contains(c.filas))
            << apertura.UltimoError().descripcion.toStdString();
        EXPECT_EQ(prueba::Bytes(ruta), original);
        EXPECT_EQ(prueba::ArchivosDe(carpeta.path()), QStringList{"tienda.db"});

        // Mended as the message says: every contact goes forward.
        if (&c != &casos[std::size(casos) - 1]) continue;
        {
            auto cn = abrir(ruta);
            ejecutar(*cn, "UPDATE MA_CONTACTOS SET IdContacto = CAST(rowid + 100 AS TEXT)");
            cn->Cerrar();
        }
        ASSERT_TRUE(Esquema::ActualizarConEstadisticas(ruta, &error)) << error.toStdString();
        EXPECT_EQ(pasoRegistrado(ruta), Esquema::UltimoPaso());
        EXPECT_EQ(valor(ruta, "SELECT count(*) FROM MA_CONTACTOS WHERE Nombre_y_Apellido LIKE 'Contacto %'").toInt(),
                  c.ids.size());
    }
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

// A shop's file of the step before the receipts' means were converted once
// per currency and rate, holding a receipt that paid a dollar invoice of
// USD 250,02 at 1.022,50 (255.645,45) with USD 150,01 in cash and USD 100,01
// on a dollar card, each booked in pesos on its own (153.385,23 +
// 102.260,23): its balance read -0,01 there; the upgrade brings the view
// that reads it settled, whatever its header's currency, and no row changes.
TEST(ActualizacionEsquema, AnUpgradedFileReadsAReceiptPaidByTwoDollarMeansSettled) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("recibo.db");
    crearBaseAlPaso(ruta, 60);
    {
        auto cn = abrir(ruta);
        ejecutar(*cn, "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('1110104', 'EFECTIVO DOLARES', "
                      "'EF'), ('1110301', 'VISA', 'TJ'), ('1130107', 'DEUDORES POR VENTAS', NULL);"
                      "INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, MONEDA, "
                      "COTIZACION, IMPORTE) VALUES ('FC  ', '0001', '00000250', 'B', '000100000250B', '1130107', "
                      "'2027-03-01 00:00:00', '   2', 1022.5, 250.02), ('FC  ', '0001', '00000253', 'B', "
                      "'000100000253B', '1130107', '2027-03-01 00:00:00', '   2', 1022.5, 250.02), ('CB  ', '0001', "
                      "'00000251', 'B', '000100000251B', '1130107', '2027-03-01 00:00:00', '   2', 1022.5, 250.02), "
                      "('CB  ', '0001', '00000252', 'B', '000100000252B', '1130107', '2027-03-01 00:00:00', '   1', 1, "
                      "255645.46);"
                      "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, "
                      "MONEDA, COTIZACION, FECHA) VALUES "
                      "('FC  ', '0001', '00000250', 'B', 1, '1130107', 'D', 255645.45, '   2', 1022.5, '2027-03-01'),"
                      "('FC  ', '0001', '00000253', 'B', 1, '1130107', 'D', 255645.45, '   2', 1022.5, '2027-03-01'),"
                      "('CB  ', '0001', '00000251', 'B', 1, '1130107', 'H', 255645.46, '   2', 1022.5, '2027-03-01'),"
                      "('CB  ', '0001', '00000251', 'B', 2, '1110104', 'D', 153385.23, '   2', 1022.5, '2027-03-01'),"
                      "('CB  ', '0001', '00000251', 'B', 3, '1110301', 'D', 102260.23, '   2', 1022.5, '2027-03-01'),"
                      "('CB  ', '0001', '00000252', 'B', 1, '1130107', 'H', 255645.46, '   1', 1, '2027-03-01'),"
                      "('CB  ', '0001', '00000252', 'B', 2, '1110104', 'D', 153385.23, '   2', 1022.5, '2027-03-01'),"
                      "('CB  ', '0001', '00000252', 'B', 3, '1110301', 'D', 102260.23, '   2', 1022.5, '2027-03-01');"
                      "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, "
                      "TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                      "IDCOMPLEMENTO_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES "
                      "('1130107', 'CB  ', '0001', '00000251', 'B', '000100000251B', 0, 'FC  ', '0001', '00000250', "
                      "'B', '000100000250B', 0, 250.02, 'CB  ', '000100000251B'),"
                      "('1130107', 'CB  ', '0001', '00000252', 'B', '000100000252B', 0, 'FC  ', '0001', '00000253', "
                      "'B', '000100000253B', 0, 250.02, 'CB  ', '000100000252B');");
        cn->Cerrar();
    }
    const auto saldo = [&](const char* tc, const char* numero) {
        return QString::number(valor(ruta, QStringLiteral("SELECT SUM(SALDO) FROM VE_CPTES_SALDOS WHERE TC = '%1' AND "
                                                          "NUMERO = '%2' AND CUENTA = '1130107'")
                                               .arg(QLatin1String(tc), QLatin1String(numero)))
                                   .toDouble(),
                               'f', 2);
    };
    // Before: each receipt (header in dollars, in pesos) applied 255.645,45
    // of the 255.645,46 its lines booked.
    EXPECT_EQ(saldo("CB", "00000251"), "-0.01");
    EXPECT_EQ(saldo("CB", "00000252"), "-0.01");
    QString error;
    ASSERT_TRUE(Esquema::ActualizarBaseDatos(ruta, &error)) << error.toStdString();
    EXPECT_EQ(pasoRegistrado(ruta), Esquema::UltimoPaso());
    // After: the lines' dollars are USD 250,02, 255.645,45 once; the
    // invoices were settled before and after.
    for (const char* numero : {"00000251", "00000252"}) EXPECT_EQ(saldo("CB", numero), "0.00") << numero;
    for (const char* numero : {"00000250", "00000253"}) EXPECT_EQ(saldo("FC", numero), "0.00") << numero;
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

int marca(const QString& ruta) { return valor(ruta, "PRAGMA application_id").toInt(); }

// Whatever a user picks by mistake where a database of the program is
// expected is refused before anything is written: the file, and the old
// statistics file beside it, stay byte for byte as they were, no journal
// appears, and the reason names the file and no step.
TEST(ActualizacionEsquema, AFileThatIsNotTheProgramsIsRefusedAndLeftAsItWas) {
    QTemporaryDir plantilla;
    crearBaseAnterior(plantilla.filePath("CV_REGISTROSVAR.db"), false);
    for (const prueba::CasoAjeno& c : prueba::kArchivosAjenos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath("agenda.db");
        const QString estadisticas = carpeta.filePath("CV_REGISTROSVAR.db");
        prueba::CrearArchivoAjeno(ruta, c.tipo);
        ASSERT_TRUE(QFile::copy(plantilla.filePath("CV_REGISTROSVAR.db"), estadisticas));
        const QByteArray antes = prueba::Bytes(ruta), antesEstadisticas = prueba::Bytes(estadisticas);
        const QByteArray antesWal = prueba::Bytes(ruta + "-wal");
        const QStringList archivos = prueba::ArchivosDe(carpeta.path());

        QString error;
        bool ajena = false;
        EXPECT_FALSE(Esquema::ActualizarConEstadisticas(ruta, &error, &ajena));
        EXPECT_TRUE(ajena);
        EXPECT_EQ(error, "El archivo \"" + ruta + "\" no es una base de datos de cierrecaja: no se abrió ni se modificó.");
        EXPECT_EQ(prueba::Bytes(ruta), antes);
        EXPECT_EQ(prueba::Bytes(estadisticas), antesEstadisticas);
        EXPECT_EQ(prueba::Bytes(ruta + "-wal"), antesWal);
        EXPECT_EQ(prueba::ArchivosDe(carpeta.path()), archivos);

        // The file's own upgrade says the same, whatever steps it is given.
        ajena = false;
        EXPECT_FALSE(Esquema::ActualizarBaseDatos(ruta, &error, &ajena));
        EXPECT_TRUE(ajena);
        EXPECT_FALSE(error.contains("paso")) << error.toStdString();
        EXPECT_EQ(prueba::Bytes(ruta), antes);
        EXPECT_EQ(prueba::ArchivosDe(carpeta.path()), archivos);
    }
}

// Every file of the program, of any step and from before the mark, is
// still brought forward with its statistics file, and carries the mark
// afterwards; a new file has it from the start.
TEST(ActualizacionEsquema, TheProgramsFilesOfAnyStepAreBroughtForwardAndMarked) {
    QTemporaryDir nueva;
    QString error;
    ASSERT_TRUE(Esquema::CrearBaseDatos(nueva.filePath("a.db"), false, &error)) << error.toStdString();
    EXPECT_EQ(marca(nueva.filePath("a.db")), Esquema::kMarcaPrograma);

    QList<Esquema::Paso> hasta44;
    for (const Esquema::Paso& p : Esquema::Pasos())
        if (p.numero <= 44) hasta44 << p;
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> preparar;
        int pasoAntes;
    };
    const Caso casos[] = {
        {"the previous schema, no mark", [](const QString&) {}, 0},
        {"made by the program at step 44",
         [&](const QString& ruta) { ASSERT_TRUE(Esquema::ActualizarBaseDatos(ruta, hasta44, &error)) << error.toStdString(); },
         44},
        // Brought to the last step by the version before the mark.
        {"at the last step without the mark",
         [&](const QString& ruta) {
             ASSERT_TRUE(Esquema::ActualizarBaseDatos(ruta, &error)) << error.toStdString();
             auto cn = abrir(ruta);
             ejecutar(*cn, "PRAGMA application_id = 0");
             cn->Cerrar();
         },
         Esquema::UltimoPaso()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath("tienda.db"), estadisticas = carpeta.filePath("CV_REGISTROSVAR.db");
        crearBaseAnterior(ruta, true);
        crearBaseAnterior(estadisticas, false);
        const QStringList antes = filas(ruta);
        c.preparar(ruta);
        c.preparar(estadisticas);
        ASSERT_EQ(pasoRegistrado(ruta), c.pasoAntes);
        EXPECT_EQ(marca(ruta), c.pasoAntes == 44 ? Esquema::kMarcaPrograma : 0);

        bool ajena = true;
        ASSERT_TRUE(Esquema::ActualizarConEstadisticas(ruta, &error, &ajena)) << error.toStdString();
        EXPECT_FALSE(ajena);
        for (const QString& r : {ruta, estadisticas}) {
            EXPECT_EQ(pasoRegistrado(r), Esquema::UltimoPaso());
            EXPECT_EQ(marca(r), Esquema::kMarcaPrograma);
            EXPECT_EQ(esquema(r), esquemaNuevo());
        }
        EXPECT_EQ(filas(ruta), antes);
        EXPECT_EQ(prueba::ArchivosDe(carpeta.path()), (QStringList{"CV_REGISTROSVAR.db", "tienda.db"}));
        // Marked once: the next opening writes nothing.
        const QByteArray huellaMarcada = huella(ruta);
        ASSERT_TRUE(Esquema::ActualizarConEstadisticas(ruta, &error)) << error.toStdString();
        EXPECT_EQ(huella(ruta), huellaMarcada);
    }
}

// The statistics file goes forward only after the chosen file, and only
// when it is the program's: another program's file there is left alone
// and the chosen file still opens.
TEST(ActualizacionEsquema, AStatisticsFileOfAnotherProgramIsLeftAloneAndTheChosenFileOpens) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("tienda.db"), estadisticas = carpeta.filePath("CV_REGISTROSVAR.db");
    crearBaseAnterior(ruta, true);
    prueba::CrearArchivoAjeno(estadisticas, prueba::Ajeno::OtroProgramaV3);
    const QByteArray antesEstadisticas = prueba::Bytes(estadisticas);
    QString error;
    bool ajena = true;
    ASSERT_TRUE(Esquema::ActualizarConEstadisticas(ruta, &error, &ajena)) << error.toStdString();
    EXPECT_FALSE(ajena);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(pasoRegistrado(ruta), Esquema::UltimoPaso());
    EXPECT_EQ(prueba::Bytes(estadisticas), antesEstadisticas);
}

// A data folder's own files at a start without parameters: another
// program's cierrecaja.db refuses the start and nothing of the folder
// changes; another program's statistics file is only left alone.
TEST(ActualizacionEsquema, TheDataFolderOpensOnlyItsOwnFiles) {
    const QString principal = Esquema::RutaBaseEmbebida(), estadisticas = Esquema::RutaBaseEstadisticas();
    QFile::remove(principal);
    QFile::remove(estadisticas);
    prueba::CrearArchivoAjeno(principal, prueba::Ajeno::OtroProgramaV3);
    crearBaseAnterior(estadisticas, false);
    QByteArray antes = prueba::Bytes(principal), antesEstadisticas = prueba::Bytes(estadisticas);
    QString error;
    EXPECT_FALSE(Esquema::AsegurarBaseEmbebida(&error));
    EXPECT_TRUE(error.contains(principal) && error.contains("no es una base de datos de cierrecaja")) << error.toStdString();
    EXPECT_EQ(prueba::Bytes(principal), antes);
    EXPECT_EQ(prueba::Bytes(estadisticas), antesEstadisticas);

    QFile::remove(principal);
    QFile::remove(estadisticas);
    crearBaseAnterior(principal, true);
    prueba::CrearArchivoAjeno(estadisticas, prueba::Ajeno::Vacio);
    error.clear();
    ASSERT_TRUE(Esquema::AsegurarBaseEmbebida(&error)) << error.toStdString();
    EXPECT_EQ(pasoRegistrado(principal), Esquema::UltimoPaso());
    EXPECT_EQ(marca(principal), Esquema::kMarcaPrograma);
    EXPECT_EQ(QFileInfo(estadisticas).size(), 0);
    QFile::remove(principal);
    QFile::remove(estadisticas);
}

}  // namespace
