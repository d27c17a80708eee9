#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "EsperaInicio.h"
#include "BaseTemporal.h"
#include "ModFormato.h"
#include "Dialogos.h"
#include "Emergentes.h"
#include "EstadoEjecucion.h"
#include "FrmDatosTarjetaCierre.h"
#include "ModConfiguracion.h"
#include "ModificaAsientos.h"
#include "ProgramaEscritorio.h"
#include "Rutas.h"
#include "TextosSqlServer.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

namespace {

using M = ModificaAsientos;

QVariant valor(clsConexionBD& cn, const QString& sql) {
    QSqlQuery q(cn.BaseDatos());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    return q.next() ? q.value(0) : QVariant();
}

void ejecutar(clsConexionBD& cn, const QString& sql) {
    QSqlQuery q(cn.BaseDatos());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
}

// A desktop of the test's own (the freedesktop folders the desktop's tools
// read), with or without a spreadsheet program for ".xls" files.
class EscritorioPrueba {
public:
    explicit EscritorioPrueba(bool conPlanilla) {
        for (const char* v : kVariables) m_antes << qgetenv(v);
        QDir(m_carpeta.path()).mkpath(QStringLiteral("datos/applications"));
        if (conPlanilla) {
            QFile f(m_carpeta.filePath(QStringLiteral("datos/applications/planilla.desktop")));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Desktop Entry]\nType=Application\nName=Planilla\nExec=true %f\nMimeType=application/vnd.ms-excel;\n");
        }
        qputenv("XDG_DATA_HOME", m_carpeta.filePath(QStringLiteral("datos")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_carpeta.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_DIRS", m_carpeta.filePath(QStringLiteral("ninguna")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_carpeta.filePath(QStringLiteral("ninguna")).toUtf8());
    }
    ~EscritorioPrueba() {
        for (int i = 0; i < m_antes.size(); ++i) {
            if (m_antes[i].isNull()) qunsetenv(kVariables[i]);
            else qputenv(kVariables[i], m_antes[i]);
        }
    }

private:
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};
    QTemporaryDir m_carpeta;
    QList<QByteArray> m_antes;
};

// The desktop's answer to "is there a program for this type" as the test
// gives it, for as long as it lives.
class RespuestaEscritorio {
public:
    explicit RespuestaEscritorio(ProgramaEscritorio::Respuesta r) {
        ProgramaEscritorio::Establecer([this](const QString& tipo) {
            tipos << tipo;
            return respuesta;
        });
        respuesta = r;
    }
    ~RespuestaEscritorio() { ProgramaEscritorio::Establecer(nullptr); }
    ProgramaEscritorio::Respuesta respuesta;
    QStringList tipos;  // the types asked about
};

// The editor opened by the card review on a card collection of the demo day.
class Correccion : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        gCacheCfgCargada() = false;
        gConexion().ServidorConexion = QStringLiteral("SQLITE");
        gConexion().BaseConexion = base.ruta();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
        Estado().gCantidadDecimales = QStringLiteral("2");
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec("SELECT A.TC, A.SUCURSAL, A.NUMERO, A.LETRA, substr(A.FECHA,1,10), A.ID FROM MV_ASIENTOS A "
                           "JOIN MA_CUENTAS C ON A.CUENTA = C.CODIGO WHERE C.MedioDePago = 'TJ' AND A.TC = 'CBFP' "
                           "ORDER BY A.ID LIMIT 1"));
        ASSERT_TRUE(q.next());
        tc = q.value(0).toString();
        sucursal = q.value(1).toString();
        numero = q.value(2).toString();
        letra = q.value(3).toString();
        fecha = QDate::fromString(q.value(4).toString(), Qt::ISODate).toString("dd/MM/yyyy");
        idTarjeta = q.value(5).toInt();
        abrir();
    }
    void TearDown() override {
        clsEstacion::EstablecerAbridor(nullptr);
        gConexion().Cerrar();
        ReiniciarEstado();
    }
    void abrir() {
        e = std::make_unique<M>();
        e->gLlamadoInterno = true;
        e->Cargar();
        e->setTexto(M::Tc, tc);
        e->setTexto(M::Sucursal, sucursal);
        e->setTexto(M::Numero, numero);
        e->setTexto(M::Letra, letra);
        e->setTexto(M::FechaDesde, fecha);
        e->setTexto(M::FechaHasta, fecha);
        e->CmdEjecutar();
    }
    int filaDe(const QString& cuenta) const {
        for (int r = 1; r < e->Modelo().Filas(); ++r)
            if (e->Modelo().Fila(r).tipo == FilaAsiento::Tipo::Linea && e->Modelo().Texto(r, 1) == cuenta) return r;
        return -1;
    }
    int filaTarjeta() const {
        for (int r = 1; r < e->Modelo().Filas(); ++r) {
            const QString c = e->Modelo().Texto(r, 1);
            if (c == "1110301" || c == "1110302" || c == "1110303") return r;
        }
        return -1;
    }
    // Accepts an account in the cell editor and saves it, as Enter does.
    bool cambiarCuenta(int fila, const QString& tipeada) {
        QString texto = tipeada;
        if (!e->ValidaCuentaCelda(fila, texto)) return false;
        return e->GuardarCuentaCelda(fila, e->CuentaResuelta());
    }
    // The first editable debit line and the first credit line of the
    // collection, the latter made editable when it is a customer's.
    std::pair<int, int> lineasDebeHaber() {
        ModeloAsientos& m = e->Modelo();
        int debe = -1, haber = -1;
        for (int r = 1; r < m.Filas(); ++r) {
            if (m.Fila(r).tipo != FilaAsiento::Tipo::Linea) continue;
            if (debe < 0 && m.Editable(r, 3)) debe = r;
            if (haber < 0 && m.Editable(r, 4)) haber = r;
        }
        if (haber < 0) {
            for (int r = 1; r < m.Filas(); ++r)
                if (m.Fila(r).tipo == FilaAsiento::Tipo::Linea && m.Texto(r, 4) != FmtMoneda("0")) haber = r;
            if (haber > 0) m.FilaModificable(haber).celdas.setEditable(4, true);
        }
        return {debe, haber};
    }
    QVariant linea(const QString& columna) {
        return valor(base.cn(), QString("SELECT %1 FROM MV_ASIENTOS WHERE ID = %2").arg(columna).arg(idTarjeta));
    }

    BaseTemporal base{true};
    GuionDialogos dialogos;
    std::unique_ptr<M> e;
    QString tc, sucursal, numero, letra, fecha;
    int idTarjeta = 0;
};

TEST_F(Correccion, ACardLineMovedToAnotherCardKeepsItsCardData) {
    ejecutar(base.cn(), QString("UPDATE MV_ASIENTOS SET TJ_NroSocio = '4512', TJ_NroCupon = '77', TJ_Observaciones = NULL "
                                "WHERE ID = %1").arg(idTarjeta));
    abrir();
    const int fila = filaTarjeta();
    ASSERT_GT(fila, 0);
    const QString destino = e->Modelo().Texto(fila, 1) == "1110302" ? "VI" : "MC";
    ASSERT_TRUE(cambiarCuenta(fila, destino));
    EXPECT_EQ(linea("CUENTA").toString(), destino == "VI" ? "1110301" : "1110302");
    EXPECT_EQ(linea("TJ_NroSocio").toString(), "4512");
    EXPECT_EQ(linea("TJ_NroCupon").toString(), "77");
    // A second save on the same line finds it by its renewed key.
    ASSERT_TRUE(cambiarCuenta(fila, "DE"));
    EXPECT_EQ(linea("CUENTA").toString(), "1110303");
    // To an account that is not a card: stored as the code, card data emptied.
    ASSERT_TRUE(cambiarCuenta(fila, "QR"));
    EXPECT_EQ(linea("CUENTA").toString(), "1110401");
    EXPECT_EQ(linea("TJ_NroSocio").toString(), "");
    // Back to a card from another kind: the card data becomes '1'.
    ASSERT_TRUE(cambiarCuenta(fila, "vi"));
    EXPECT_EQ(linea("TJ_NroCupon").toString(), "1");
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// The save reads nothing about the presentation beforehand: the UPDATE's own condition refuses a
// presented line, so no workstation can present it between a read and the write.
TEST_F(Correccion, APresentedCardLineIsNeverChanged) {
    ejecutar(base.cn(), QString("UPDATE MV_ASIENTOS SET TJ_Presentacion = 37 WHERE ID = %1").arg(idTarjeta));
    const int fila = filaTarjeta();
    const QString antes = linea("CUENTA").toString();
    for (const char* destino : {"MC", "QR"}) {
        dialogos->mensajes.clear();
        EXPECT_FALSE(cambiarCuenta(fila, destino));
        ASSERT_EQ(dialogos->mensajes.size(), 1);
        EXPECT_EQ(dialogos->mensajes[0].texto,
                  "Esta tarjeta fue presentada con el numero 37\r\n debe quitarla de la presentacion antes de modificar");
        EXPECT_EQ(linea("CUENTA").toString(), antes);
    }
}

TEST_F(Correccion, AnAccountChangedElsewhereIsNotOverwritten) {
    const int fila = filaTarjeta();
    clsConexionBD otra;
    otra.ServidorConexion = "SQLITE";
    otra.BaseConexion = base.ruta();
    ASSERT_TRUE(otra.OpenServerADODB(false, 1, {}, false));
    ASSERT_TRUE(otra.EjecutarSQL(QString("UPDATE MV_ASIENTOS SET TJ_NroSocio = '999' WHERE ID = %1").arg(idTarjeta)));
    EXPECT_FALSE(cambiarCuenta(fila, "MC"));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains("otra estación"));
    EXPECT_EQ(linea("TJ_NroSocio").toString(), "999");
    EXPECT_NE(linea("CUENTA").toString(), "1110302");
}

TEST_F(Correccion, GrabarWritesTheBalancedAmountsAllOrNone) {
    // Two lines of the collection changed by the same amount on opposite sides.
    const ModeloAsientos& m = e->Modelo();
    const auto [debe, haber] = lineasDebeHaber();
    ASSERT_GT(debe, 0);
    ASSERT_GT(haber, 0);
    const double d0 = clsFunciones::TextoAMoneda(m.Texto(debe, 3)), h0 = clsFunciones::TextoAMoneda(m.Texto(haber, 4));
    const int idDebe = valor(base.cn(), QString("SELECT ID FROM MV_ASIENTOS WHERE TC = '%1' AND NUMERO = '%2' AND SECUENCIA = %3")
                                            .arg(tc, numero, m.Fila(debe).clave.valores[3].toString())).toInt();
    const int idHaber = valor(base.cn(), QString("SELECT ID FROM MV_ASIENTOS WHERE TC = '%1' AND NUMERO = '%2' AND SECUENCIA = %3")
                                             .arg(tc, numero, m.Fila(haber).clave.valores[3].toString())).toInt();
    auto importe = [&](int id) { return valor(base.cn(), QString("SELECT IMPORTE FROM MV_ASIENTOS WHERE ID = %1").arg(id)).toDouble(); };
    bool cerrada = false;
    QObject::connect(e.get(), &M::cerrarVentana, [&] { cerrada = true; });

    // Unbalanced: nothing written, the window stays.
    e->Modelo().setTexto(debe, 3, QString::number(d0 + 10, 'f', 2).replace('.', ','));
    e->Modelo().setTexto(haber, 4, QString::number(h0 + 9, 'f', 2));
    EXPECT_FALSE(e->Grabar());
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "El asiento no balancea.");
    EXPECT_DOUBLE_EQ(importe(idDebe), d0);
    EXPECT_FALSE(cerrada);

    // A negative or non-numeric amount is refused before writing.
    for (const char* malo : {"-5", "abc", ""}) {
        dialogos->mensajes.clear();
        e->Modelo().setTexto(debe, 3, malo);
        EXPECT_FALSE(e->Grabar()) << malo;
        ASSERT_EQ(dialogos->mensajes.size(), 1);
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains("no es válido")) << malo;
    }

    // The second row fails: the first one is undone too.
    e->Modelo().setTexto(debe, 3, QString::number(d0 + 10, 'f', 2));
    e->Modelo().setTexto(haber, 4, QString::number(h0 + 10, 'f', 2));
    ejecutar(base.cn(), QString("CREATE TRIGGER falla BEFORE UPDATE OF IMPORTE ON MV_ASIENTOS WHEN OLD.ID = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'importe bloqueado'); END").arg(qMax(idDebe, idHaber)));
    dialogos->mensajes.clear();
    EXPECT_FALSE(e->Grabar());
    EXPECT_DOUBLE_EQ(importe(idDebe), d0);
    EXPECT_DOUBLE_EQ(importe(idHaber), h0);
    EXPECT_FALSE(cerrada);
    ejecutar(base.cn(), "DROP TRIGGER falla");

    // Balanced: both written, as numbers, and the window closes.
    dialogos->mensajes.clear();
    EXPECT_TRUE(e->Grabar());
    EXPECT_NEAR(importe(idDebe), d0 + 10, 1e-9);
    EXPECT_NEAR(importe(idHaber), h0 + 10, 1e-9);
    EXPECT_TRUE(cerrada);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(Correccion, GrabarRefusesEntriesThatOnlyBalanceTogether) {
    // The collection carries a second entry on the same date: a copy of its lines under the next entry number.
    const QString cpte = QString("TC = '%1' AND SUCURSAL = '%2' AND NUMERO = '%3' AND LETRA = '%4'").arg(tc, sucursal, numero, letra);
    ejecutar(base.cn(), "CREATE TEMP TABLE copia AS SELECT * FROM MV_ASIENTOS WHERE " + cpte);
    ejecutar(base.cn(), "UPDATE copia SET ID = NULL, SECUENCIA = SECUENCIA + 100, [NUMERO ASIENTO] = [NUMERO ASIENTO] + 1");
    ejecutar(base.cn(), "INSERT INTO MV_ASIENTOS SELECT * FROM copia");
    abrir();
    const ModeloAsientos& m = e->Modelo();
    // The first debit and the first credit line of each entry, by sequence.
    int debe[2] = {-1, -1}, haber[2] = {-1, -1};
    for (int r = 1; r < m.Filas(); ++r) {
        if (m.Fila(r).tipo != FilaAsiento::Tipo::Linea) continue;
        const int n = m.Fila(r).clave.valores[3].toInt() >= 100 ? 1 : 0;
        const QString lado = m.Fila(r).debeHaberOriginal.trimmed().toUpper();
        if (lado == "D" && debe[n] < 0) debe[n] = r;
        if (lado == "H" && haber[n] < 0) haber[n] = r;
    }
    for (int n : {0, 1}) {
        ASSERT_GT(debe[n], 0);
        ASSERT_GT(haber[n], 0);
    }
    const QString totalAntes = valor(base.cn(), "SELECT group_concat(IMPORTE) FROM MV_ASIENTOS WHERE " + cpte).toString();
    bool cerrada = false;
    QObject::connect(e.get(), &M::cerrarVentana, [&] { cerrada = true; });
    auto sumar = [&](int fila, int col, double delta) {
        e->Modelo().setTexto(fila, col, QString::number(clsFunciones::TextoAMoneda(m.Texto(fila, col)) + delta, 'f', 2));
    };

    // +50 on the first entry's debit, -50 on the second's: the grid balances, neither entry does.
    sumar(debe[0], 3, 50);
    sumar(debe[1], 3, -50);
    EXPECT_FALSE(e->Grabar());
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "El asiento no balancea.");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Aviso al Operador");
    EXPECT_EQ(valor(base.cn(), "SELECT group_concat(IMPORTE) FROM MV_ASIENTOS WHERE " + cpte).toString(), totalAntes);
    EXPECT_FALSE(cerrada);

    // Each entry balanced on its own: saved.
    dialogos->mensajes.clear();
    sumar(haber[0], 4, 50);
    sumar(haber[1], 4, -50);
    EXPECT_TRUE(e->Grabar());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    EXPECT_TRUE(cerrada);
    const QString porAsiento = "(SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) AS s FROM MV_ASIENTOS "
                               "WHERE " + cpte + " GROUP BY [NUMERO ASIENTO])";
    EXPECT_EQ(valor(base.cn(), "SELECT COUNT(*) FROM " + porAsiento).toInt(), 2);
    EXPECT_LT(valor(base.cn(), "SELECT MAX(ABS(s)) FROM " + porAsiento).toDouble(), 0.00005);
    EXPECT_NE(valor(base.cn(), "SELECT group_concat(IMPORTE) FROM MV_ASIENTOS WHERE " + cpte).toString(), totalAntes);
}

TEST_F(Correccion, SavesWaitOnlyShortlyForAnotherWorkstationsWrite) {
    ModificaAsientos::EstablecerEsperaBloqueo(100);
    const int fila = filaTarjeta();
    ASSERT_GT(fila, 0);
    const QString antes = linea("CUENTA").toString();
    // A second connection holds the write lock.
    clsConexionBD otra;
    otra.ServidorConexion = "SQLITE";
    otra.BaseConexion = base.ruta();
    ASSERT_TRUE(otra.OpenServerADODB(false, 1, {}, false));
    QSqlQuery bloqueo(otra.BaseDatos());
    ASSERT_TRUE(bloqueo.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(bloqueo.exec("UPDATE MA_CUENTAS SET DESCRIPCION = DESCRIPCION WHERE CODIGO = '1110301'"));
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(cambiarCuenta(fila, "MC"));
    // The wait is the editor's, not the connection's (30 seconds).
    const qint64 esperaConexion = gConexion().CommandTimeout * 1000LL;
    EXPECT_LT(reloj.elapsed(), esperaConexion / 2);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    // Said in the command's words, not as the common error dialog.
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith(
        "No se cambió la cuenta: Se superó el tiempo de espera de la solicitud de bloqueo"))
        << dialogos->mensajes[0].texto.toStdString();
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains("en uso por otra conexión"));
    EXPECT_EQ(linea("CUENTA").toString(), antes);
    // GRABAR: the same message, nothing written, the window stays.
    bool cerrada = false;
    QObject::connect(e.get(), &M::cerrarVentana, [&] { cerrada = true; });
    const ModeloAsientos& m = e->Modelo();
    int debe = -1, haber = -1;
    for (int r = 1; r < m.Filas(); ++r) {
        if (m.Fila(r).tipo != FilaAsiento::Tipo::Linea || m.Fila(r).clave.valores[8] != m.Fila(fila).clave.valores[8]) continue;
        const QString lado = m.Fila(r).debeHaberOriginal.trimmed().toUpper();
        if (lado == "D" && debe < 0) debe = r;
        if (lado == "H" && haber < 0) haber = r;
    }
    ASSERT_GT(debe, 0);
    ASSERT_GT(haber, 0);
    e->Modelo().setTexto(debe, 3, QString::number(clsFunciones::TextoAMoneda(m.Texto(debe, 3)) + 1, 'f', 2));
    e->Modelo().setTexto(haber, 4, QString::number(clsFunciones::TextoAMoneda(m.Texto(haber, 4)) + 1, 'f', 2));
    dialogos->mensajes.clear();
    reloj.restart();
    EXPECT_FALSE(e->Grabar());
    EXPECT_LT(reloj.elapsed(), esperaConexion / 2);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains("en uso por otra conexión")) << dialogos->mensajes[0].texto.toStdString();
    EXPECT_FALSE(cerrada);
    // The connection's own wait is back for everything else.
    EXPECT_EQ(EsperaSqliteMs(gConexion().BaseDatos()), gConexion().CommandTimeout * 1000);
    // The other workstation done: both go through.
    ASSERT_TRUE(bloqueo.exec("ROLLBACK"));
    dialogos->mensajes.clear();
    EXPECT_TRUE(cambiarCuenta(fila, "MC"));
    EXPECT_TRUE(e->Grabar());
    EXPECT_TRUE(cerrada);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    ModificaAsientos::EstablecerEsperaBloqueo(2000);
}

// Another desk saving: a connection of its own, on a thread of its own,
// holds the database's write lock from the moment the object exists until
// `retencionMs` passed or it is released, whichever comes first.
class OtraCajaGrabando {
public:
    OtraCajaGrabando(const QString& ruta, int retencionMs) {
        std::promise<bool> tomado;
        std::future<bool> listo = tomado.get_future();
        m_hilo = std::thread([this, ruta, retencionMs, &tomado] {
            const QString nombre = QStringLiteral("otra_caja_grabando");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
                db.setDatabaseName(ruta);
                QSqlQuery q(db);
                const bool ok = db.open() && q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                tomado.set_value(ok);
                std::unique_lock<std::mutex> l(m_mutex);
                m_liberar.wait_for(l, std::chrono::milliseconds(retencionMs), [this] { return m_liberada; });
                q.exec(QStringLiteral("ROLLBACK"));
                q = QSqlQuery();
                db.close();
            }
            QSqlDatabase::removeDatabase(nombre);
        });
        m_tomado = listo.get();
    }
    ~OtraCajaGrabando() {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_liberada = true;
        }
        m_liberar.notify_all();
        m_hilo.join();
    }
    bool tomado() const { return m_tomado; }

private:
    std::thread m_hilo;
    std::mutex m_mutex;
    std::condition_variable m_liberar;
    bool m_liberada = false;
    bool m_tomado = false;
};

// The account save waits for the lock as long as the amounts' save does
// (2 s): a shorter save of another desk only delays it, a longer one refuses
// it with the lock's message and nothing written.
TEST_F(Correccion, TheAccountSaveWaitsForAnotherDesksWriteAsTheAmountsDo) {
    const int fila = filaTarjeta();
    ASSERT_GT(fila, 0);
    const QString destino = e->Modelo().Texto(fila, 1) == "1110302" ? "VI" : "MC";
    const QString cuentaDestino = destino == "VI" ? "1110301" : "1110302";
    {
        OtraCajaGrabando otra(base.ruta(), 1000);
        ASSERT_TRUE(otra.tomado());
        EXPECT_TRUE(cambiarCuenta(fila, destino));
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    EXPECT_EQ(linea("CUENTA").toString(), cuentaDestino);
    {
        OtraCajaGrabando otra(base.ruta(), 5000);
        ASSERT_TRUE(otra.tomado());
        EXPECT_FALSE(cambiarCuenta(fila, "DE"));
    }
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    // Said in the command's words, not as the common error dialog.
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith(
        "No se cambió la cuenta: Se superó el tiempo de espera de la solicitud de bloqueo"))
        << dialogos->mensajes[0].texto.toStdString();
    EXPECT_EQ(linea("CUENTA").toString(), cuentaDestino);
}

TEST_F(Correccion, AWorkstationThatLoadedBeforeAnotherSavedIsRefused) {
    // B loads; A loads, changes and saves; then B saves.
    std::unique_ptr<M> b = std::move(e);
    abrir();
    std::unique_ptr<M> a = std::move(e);
    auto primerDebe = [](M& m) {
        for (int r = 1; r < m.Modelo().Filas(); ++r)
            if (m.Modelo().Editable(r, 3)) return r;
        return -1;
    };
    auto primerHaber = [](M& m) {
        for (int r = 1; r < m.Modelo().Filas(); ++r)
            if (m.Modelo().Fila(r).tipo == FilaAsiento::Tipo::Linea && m.Modelo().Texto(r, 4) != FmtMoneda("0")) return r;
        return -1;
    };
    for (M* m : {a.get(), b.get()}) {
        const int d = primerDebe(*m), h = primerHaber(*m);
        ASSERT_GT(d, 0);
        ASSERT_GT(h, 0);
        const double suma = m == a.get() ? 1 : 2;
        m->Modelo().setTexto(d, 3, QString::number(clsFunciones::TextoAMoneda(m->Modelo().Texto(d, 3)) + suma, 'f', 2));
        m->Modelo().setTexto(h, 4, QString::number(clsFunciones::TextoAMoneda(m->Modelo().Texto(h, 4)) + suma, 'f', 2));
    }
    const double total0 = valor(base.cn(), QString("SELECT SUM(IMPORTE) FROM MV_ASIENTOS WHERE TC = '%1' AND NUMERO = '%2'")
                                               .arg(tc, numero)).toDouble();
    ASSERT_TRUE(a->Grabar());
    const double totalA = valor(base.cn(), QString("SELECT SUM(IMPORTE) FROM MV_ASIENTOS WHERE TC = '%1' AND NUMERO = '%2'")
                                               .arg(tc, numero)).toDouble();
    EXPECT_NEAR(totalA, total0 + 2, 1e-9);
    EXPECT_FALSE(b->Grabar());
    ASSERT_FALSE(dialogos->mensajes.isEmpty());
    EXPECT_TRUE(dialogos->mensajes.last().texto.contains("otra estación"));
    EXPECT_NEAR(valor(base.cn(), QString("SELECT SUM(IMPORTE) FROM MV_ASIENTOS WHERE TC = '%1' AND NUMERO = '%2'")
                                     .arg(tc, numero)).toDouble(),
                totalA, 1e-9);
}

// The card review and the editor's saves as SQL Server receives them: each
// text one statement with no id read in it, the account's and the amounts'
// writes each followed by the reading of its own count, and every text read
// by a T-SQL parser.
TEST_F(Correccion, OnSqlServerTheReviewAndTheEditorSendOneStatementPerTextAndReadEachCount) {
    prueba::RegistrandoSqlServer registrando;
    gConexion().Cerrar();
    ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
    {
        FrmDatosTarjetaCierre revision;
        revision.Cargar(fecha, QString());
        EXPECT_FALSE(revision.Datos().Detalle.isEmpty());
        revision.ChkEfectivo->click();  // card lines only
        EXPECT_FALSE(revision.Datos().Detalle.isEmpty());
    }
    abrir();
    // The card line's account, then two amounts of the collection.
    const int fila = filaTarjeta();
    ASSERT_GT(fila, 0);
    ASSERT_TRUE(cambiarCuenta(fila, e->Modelo().Texto(fila, 1) == "1110302" ? "VI" : "MC"));
    const auto [debe, haber] = lineasDebeHaber();
    ASSERT_GT(debe, 0);
    ASSERT_GT(haber, 0);
    e->Modelo().setTexto(debe, 3, FmtMoneda(QString::number(clsFunciones::TextoAMoneda(e->Modelo().Texto(debe, 3)) + 10)));
    e->Modelo().setTexto(haber, 4, FmtMoneda(QString::number(clsFunciones::TextoAMoneda(e->Modelo().Texto(haber, 4)) + 10)));
    ASSERT_TRUE(e->Grabar()) << dialogos->textosMostrados().join('|').toStdString();
    // The replacement of an account over the day.
    e->setTexto(M::FechaDesde, fecha);
    e->setTexto(M::FechaHasta, fecha);
    for (const M::Caja c : {M::Tc, M::Sucursal, M::Numero, M::Letra}) e->setTexto(c, "");
    e->setTexto(M::CtaOrigen, "VI");
    e->setTexto(M::CtaDestino, "MC");
    dialogos->respuestas = {vb::vbYes};
    ASSERT_TRUE(e->Reemplazar()) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();  // its question alone

    const QStringList todos = registrando.registro.Todos();
    EXPECT_EQ(prueba::TextosNoSueltos(todos), QStringList{}) << prueba::TextosNoSueltos(todos).join('\n').toStdString();
    const QRegularExpression cuenta(QStringLiteral(R"(^UPDATE MV_ASIENTOS SET CUENTA = '.*TJ_PRESENTACION)"));
    const QRegularExpression importe(QStringLiteral(R"(^UPDATE MV_ASIENTOS SET IMPORTE = )"));
    int cuentas = 0, importes = 0;
    for (const auto& c : registrando.registro.conexiones) {
        int n = 0;
        EXPECT_EQ(prueba::EscriturasSinCuenta(*c, cuenta, &n), QStringList{});
        cuentas += n;
        EXPECT_EQ(prueba::EscriturasSinCuenta(*c, importe, &n), QStringList{});
        importes += n;
    }
    EXPECT_EQ(cuentas, 1) << todos.join('\n').toStdString();
    EXPECT_EQ(importes, 2) << todos.join('\n').toStdString();
    // The day's dates (the review's and the replacement's) as SQL Server reads them.
    EXPECT_EQ(prueba::FormasDeSqlite(todos), QStringList{}) << prueba::FormasDeSqlite(todos).join('\n').toStdString();
    EXPECT_TRUE(std::any_of(todos.cbegin(), todos.cend(), [&](const QString& t) {
        return t.startsWith(QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA = ")) && t.contains(QStringLiteral("Fecha >= '") + fecha + u'\'');
    })) << todos.join('\n').toStdString();
    const prueba::LecturaTsql lectura = prueba::LeerComoTsql(todos);
    EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
}

// The card line's account saved from the card review's editor, once as SQL
// Server receives it and once on the file: on SQL Server the line is locked
// by a read held to the end of the transaction, before it is read and
// written, and nothing but the account's own change updates the ledger (its
// update triggers run once); on the file the lock is a write of the line
// that leaves it as it was, so another desk's save is waited for (as the
// wait tests above show) and the trigger runs for it too.
TEST_F(Correccion, OnSqlServerTheAccountSaveLocksTheLineByAReadThatRunsNoTrigger) {
    ejecutar(base.cn(), "CREATE TABLE DISPAROS (ID INTEGER)");
    ejecutar(base.cn(), "CREATE TRIGGER MV_ASIENTOS_AU AFTER UPDATE ON MV_ASIENTOS BEGIN INSERT INTO DISPAROS VALUES (NEW.ID); END");
    auto disparos = [&] { return valor(base.cn(), "SELECT count(*) FROM DISPAROS").toInt(); };
    const int fila = filaTarjeta();
    ASSERT_GT(fila, 0);
    const QString destino = e->Modelo().Texto(fila, 1) == "1110302" ? "VI" : "MC";
    const QString vuelta = destino == "VI" ? "MC" : "VI";
    {
        prueba::RegistrandoSqlServer registrando;
        gConexion().Cerrar();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
        abrir();
        ASSERT_EQ(filaTarjeta(), fila);
        const QString donde = e->CondicionLinea(fila);
        ASSERT_TRUE(cambiarCuenta(fila, destino)) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_EQ(disparos(), 1);
        const QStringList enviados = *registrando.registro.conexiones.last();
        const auto inicio = enviados.lastIndexOf(QStringLiteral("BEGIN TRANSACTION"));
        ASSERT_GE(inicio, 0) << enviados.join('\n').toStdString();
        const QStringList guardado = enviados.mid(inicio);
        EXPECT_EQ(guardado.value(1), QStringLiteral("SELECT CUENTA FROM MV_ASIENTOS WITH(UPDLOCK, HOLDLOCK) WHERE ") + donde)
            << guardado.join('\n').toStdString();
        const auto cambio = std::find_if(guardado.cbegin(), guardado.cend(),
                                         [](const QString& s) { return s.startsWith(QStringLiteral("UPDATE MV_ASIENTOS")); });
        ASSERT_NE(cambio, guardado.cend()) << guardado.join('\n').toStdString();
        EXPECT_TRUE(cambio->startsWith(QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA = '"))) << cambio->toStdString();
        EXPECT_EQ(std::count_if(guardado.cbegin(), guardado.cend(), [](const QString& s) { return s.startsWith("UPDATE"); }), 1)
            << guardado.join('\n').toStdString();
        EXPECT_GT(guardado.indexOf(QStringLiteral("COMMIT TRANSACTION")), cambio - guardado.cbegin())
            << guardado.join('\n').toStdString();
        const prueba::LecturaTsql lectura = prueba::LeerComoTsql(guardado);
        EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
        gConexion().Cerrar();
    }
    ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
    abrir();
    ASSERT_TRUE(cambiarCuenta(fila, vuelta)) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(disparos(), 3);
}

TEST_F(Correccion, ReplacementIsAllOrNothing) {
    const QString f = "12/12/2026";
    e->setTexto(M::FechaDesde, f);
    e->setTexto(M::FechaHasta, f);
    e->setTexto(M::Tc, "");
    e->setTexto(M::Sucursal, "");
    e->setTexto(M::Numero, "");
    e->setTexto(M::Letra, "");
    e->setTexto(M::CtaOrigen, "VI");
    e->setTexto(M::CtaDestino, "MC");
    // The Visa lines of the dates replaced (the demo has others two months before).
    const QString visaDelDia = "SELECT COUNT(*) FROM MV_ASIENTOS WHERE CUENTA = '1110301' AND FECHA = '2026-12-12 00:00:00'";
    const int visa = valor(base.cn(), visaDelDia).toInt();
    ASSERT_GT(visa, 0);
    // No: nothing at all.
    dialogos->respuestas = {vb::vbNo};
    EXPECT_FALSE(e->Reemplazar());
    EXPECT_EQ(valor(base.cn(), visaDelDia).toInt(), visa);
    // A failure in the last table undoes the first two.
    ejecutar(base.cn(), "CREATE TRIGGER falla BEFORE UPDATE ON C_MV_CPTE BEGIN SELECT RAISE(ABORT, 'no'); END");
    ejecutar(base.cn(), "INSERT INTO C_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA) VALUES "
                        "('FCC', '9999', '00000001', 'Z', '999900000001Z', '1110301', '2026-12-12 00:00:00')");
    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbYes};
    EXPECT_FALSE(e->Reemplazar());
    EXPECT_TRUE(dialogos->mensajes.last().texto.contains("C_MV_CPTE"));
    EXPECT_EQ(valor(base.cn(), visaDelDia).toInt(), visa);
    ejecutar(base.cn(), "DROP TRIGGER falla");
    // Yes: the optional codes become the accounts' codes.
    dialogos->respuestas = {vb::vbYes};
    EXPECT_TRUE(e->Reemplazar());
    EXPECT_EQ(valor(base.cn(), visaDelDia).toInt(), 0);
    EXPECT_EQ(valor(base.cn(), "SELECT CUENTA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '999900000001Z'").toString(), "1110302");
    // Dates are checked before the question.
    e->setTexto(M::FechaDesde, "");
    dialogos->mensajes.clear();
    EXPECT_FALSE(e->Reemplazar());
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "DEBE INFORMAR LA FECHA DESDE");
}

TEST_F(Correccion, ControlSheetIsWrittenThenOpenedOnce) {
    QTemporaryDir datos;
    qputenv("CIERRECAJA_HOME", datos.path().toUtf8());
    RespuestaEscritorio escritorio(ProgramaEscritorio::Respuesta::Hay);
    e->Modelo().setTexto(2, 2, "A <b> & C");
    QList<QUrl> abiertos;
    clsEstacion::EstablecerAbridor([&](const QUrl& u) {
        abiertos << u;
        return true;
    });
    e->Comando("REPORTE");
    EXPECT_EQ(escritorio.tipos, QStringList{"application/vnd.ms-excel"});
    ASSERT_EQ(abiertos.size(), 1);
    QFile f(datos.filePath("pcc2.xls"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = clsFunciones::DesdeWindows1252(f.readAll());
    const QStringList l = texto.split("\r\n");
    EXPECT_EQ(l[0], "<html>");
    EXPECT_EQ(l[2], "</head>");
    EXPECT_EQ(l[6], "<H2 ALIGN = LEFT>Planilla Control de Comprobantes</H2>");
    EXPECT_EQ(l[13], "<TH bgcolor = \"yellow\">Línea");
    EXPECT_EQ(l[13 + 5], "<TH bgcolor = \"yellow\">");
    EXPECT_EQ(l[13 + 6], "<TH bgcolor = \"yellow\">........................Libro........................");
    EXPECT_TRUE(texto.contains("A &lt;b&gt; &amp; C"));
    EXPECT_FALSE(texto.contains("<b>"));
    EXPECT_TRUE(l[13 + 14].startsWith("<TR> <TD>"));
    EXPECT_TRUE(texto.endsWith("</BODY>\r\n</HTML>\r\n"));
    qunsetenv("CIERRECAJA_HOME");
}

// Without a spreadsheet program, when the desktop cannot open the sheet, or
// when it did not answer whether it has a program (it is not asked again, nor
// is the sheet opened on a guess), "Reporte" says so and where the sheet was
// written. Without the desktop's tool to ask, the opening itself tells. The
// desktop's answer is the test's: how fast the machine's own answers is not
// what it is about.
TEST_F(Correccion, ControlSheetWithoutASpreadsheetProgramSaysWhereItStays) {
    QTemporaryDir datos;
    qputenv("CIERRECAJA_HOME", datos.path().toUtf8());
    using R = ProgramaEscritorio::Respuesta;
    const QString ruta = QDir(datos.path()).filePath("pcc2.xls");
    const QString sinPrograma = "No se pudo abrir la planilla: no hay un programa de planillas de cálculo instalado que "
                                "la abra. La planilla quedó grabada en " + ruta + ".";
    const QString sinRespuesta = "No se pudo abrir la planilla: el escritorio no respondió a tiempo si hay un programa de "
                                 "planillas de cálculo que la abra. La planilla quedó grabada en " + ruta + ".";
    const struct {
        R escritorio;
        bool abre;
        int aperturas;
        QString aviso;
    } casos[] = {{R::NoHay, true, 0, sinPrograma},    {R::Hay, false, 1, sinPrograma}, {R::Hay, true, 1, {}},
                 {R::SinRespuesta, true, 0, sinRespuesta}, {R::SinConsulta, true, 1, {}},
                 {R::SinConsulta, false, 1, sinPrograma}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.escritorio) << c.abre);
        RespuestaEscritorio escritorio(c.escritorio);
        int aperturas = 0;
        clsEstacion::EstablecerAbridor([&](const QUrl&) {
            ++aperturas;
            return c.abre;
        });
        dialogos->mensajes.clear();
        QFile::remove(ruta);
        e->Comando("REPORTE");
        EXPECT_EQ(escritorio.tipos, QStringList{"application/vnd.ms-excel"});
        EXPECT_EQ(aperturas, c.aperturas);
        EXPECT_TRUE(QFile::exists(ruta));
        if (!c.aviso.isEmpty()) {
            ASSERT_EQ(dialogos->mensajes.size(), 1);
            EXPECT_EQ(dialogos->mensajes[0].texto, c.aviso);
            EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbExclamation);
        } else {
            EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        }
    }
    qunsetenv("CIERRECAJA_HOME");
}

// The desktop's own answer, on a desktop of the test's with and without a
// spreadsheet program: here the answer is what the test is about, so it
// waits for it, however long the machine takes.
TEST(ProgramaEscritorio, TheDesktopsAnswerNamesAProgramOnlyWhereOneIsInstalled) {
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty()) {
        EXPECT_EQ(ProgramaEscritorio::Consultar("application/vnd.ms-excel", -1), ProgramaEscritorio::Respuesta::SinConsulta);
        return;
    }
    for (const bool conPlanilla : {true, false}) {
        SCOPED_TRACE(conPlanilla);
        EscritorioPrueba escritorio(conPlanilla);
        EXPECT_EQ(ProgramaEscritorio::Consultar("application/vnd.ms-excel", -1),
                  conPlanilla ? ProgramaEscritorio::Respuesta::Hay : ProgramaEscritorio::Respuesta::NoHay);
    }
}

TEST_F(Correccion, TheCellEditorChecksSavesAndFollowsTheBalance) {
    const int fila = filaTarjeta();
    e->CeldaActual(fila, 1);
    EXPECT_TRUE(e->ItemHabilitado("CONSULTAR"));
    e->CeldaActual(fila, 2);
    EXPECT_FALSE(e->ItemHabilitado("CONSULTAR"));
    // A refused account keeps the editor open with the cell's text.
    QString texto = "1130102";
    const QString antes = e->Modelo().Texto(fila, 1);
    EXPECT_FALSE(e->TerminarEdicion(fila, 1, texto));
    EXPECT_EQ(texto, antes);
    // An accepted one is stored at once, as the account's code.
    texto = "qr";
    EXPECT_TRUE(e->TerminarEdicion(fila, 1, texto));
    EXPECT_EQ(linea("CUENTA").toString(), "1110401");
    EXPECT_EQ(e->Modelo().Texto(fila, 1), "1110401");
    // A refused save shows what the line still holds.
    ejecutar(base.cn(), QString("UPDATE MV_ASIENTOS SET TJ_Presentacion = 5 WHERE ID = %1").arg(idTarjeta));
    const QString descripcion = e->Modelo().Texto(fila, 2);
    texto = "MC";
    EXPECT_TRUE(e->TerminarEdicion(fila, 1, texto));
    EXPECT_EQ(e->Modelo().Texto(fila, 2), descripcion);
    EXPECT_EQ(linea("CUENTA").toString(), "1110401");
    // An amount stays in the grid; the balance follows the grid.
    const int lado = e->Modelo().Editable(fila, 3) ? 3 : 4;
    const double importe = linea("IMPORTE").toDouble();
    texto = QString::number(importe + 1, 'f', 2);
    EXPECT_TRUE(e->TerminarEdicion(fila, lado, texto));
    EXPECT_DOUBLE_EQ(linea("IMPORTE").toDouble(), importe);
    EXPECT_TRUE(e->SumaDesbalanceada());
    EXPECT_TRUE(e->TextoSuma().contains("Dif : " + QString(lado == 3 ? "1,00" : "-1,00"))) << e->TextoSuma().toStdString();
}

TEST_F(Correccion, VerAsientoStartsTheEntryViewerOnTheRowsVoucher) {
    QStringList lanzados;
    M::EstablecerLanzador([&](const QString& c, const QString& p) { lanzados << c + " " + p; });
    const QString esperado = "shell:Ledvor @TC=" + tc + "|@Sucursal=" + sucursal + "|@Numero=" + numero + "|@Letra=" + letra + "|";
    {
        GuionEmergentes menu;
        menu->elecciones = {{"MNU_Emergente_XV_VerAsiento"}, {"MNU_Emergente_XV_Cancelar"}, {""}};
        e->MenuGrilla(filaTarjeta());
        e->MenuGrilla(filaTarjeta());
        e->MenuGrilla(1);
        ASSERT_EQ(menu->mostrados.size(), 3);
        EXPECT_EQ(menu->mostrados[0].entradas, (QStringList{"Ver Asiento", "-", "Cancelar"}));
        EXPECT_TRUE(menu->errores.isEmpty());
    }
    ASSERT_EQ(lanzados.size(), 1);
    EXPECT_EQ(lanzados[0], esperado);
    EXPECT_EQ(e->ParametroVerAsiento(1), esperado.section(' ', 1));
    M::EstablecerLanzador(nullptr);
}

}  // namespace

namespace {

// An amount typed in the program's own grouping ("3.500") is thousands, not
// three and a half: GRABAR stores what the cell shows.
TEST_F(Correccion, AnAmountTypedWithAThousandsPointIsSavedAsTheCellShowsIt) {
    ModeloAsientos& m = e->Modelo();
    const auto [debe, haber] = lineasDebeHaber();
    ASSERT_GT(debe, 0);
    ASSERT_GT(haber, 0);
    const double d0 = clsFunciones::TextoAMoneda(m.Texto(debe, 3)), h0 = clsFunciones::TextoAMoneda(m.Texto(haber, 4));
    auto id = [&](int fila) {
        return valor(base.cn(), QString("SELECT ID FROM MV_ASIENTOS WHERE TC = '%1' AND NUMERO = '%2' AND SECUENCIA = %3")
                                    .arg(tc, numero, m.Fila(fila).clave.valores[3].toString()))
            .toInt();
    };
    const int idDebe = id(debe), idHaber = id(haber);
    auto importe = [&](int i) { return valor(base.cn(), QString("SELECT IMPORTE FROM MV_ASIENTOS WHERE ID = %1").arg(i)).toDouble(); };

    // A whole number of thousands and five hundred above the line's amount.
    const double nuevo = 1000 * (std::floor(d0 / 1000) + 1) + 500;
    ASSERT_LT(nuevo, 1000000);
    QString tecleado = QString::number(nuevo / 1000, 'f', 3);
    ASSERT_EQ(tecleado.size() - tecleado.indexOf('.'), 4);
    EXPECT_TRUE(e->TerminarEdicion(debe, 3, tecleado));
    EXPECT_EQ(m.Texto(debe, 3), FmtMoneda(QString::number(nuevo, 'f', 2)));
    QString otro = QString::number(h0 + nuevo - d0, 'f', 2).replace('.', ',');
    EXPECT_TRUE(e->TerminarEdicion(haber, 4, otro));
    EXPECT_FALSE(e->SumaDesbalanceada()) << e->TextoSuma().toStdString();

    EXPECT_TRUE(e->Grabar()) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_NEAR(importe(idDebe), nuevo, 1e-9);
    EXPECT_NEAR(importe(idHaber), h0 + nuevo - d0, 1e-9);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// A correction made for one box's day asks its control where each save
// writes, inside the save's transaction: a refusal writes nothing and is
// told once the transaction is undone; an answer of nothing lets it save.
TEST_F(Correccion, EachSaveAsksItsControlWhereItWritesAndARefusalWritesNothing) {
    const int fila = filaTarjeta();
    ASSERT_GT(fila, 0);
    const QString antes = linea("CUENTA").toString();
    const QString destino = e->Modelo().Texto(fila, 1) == "1110302" ? "VI" : "MC";
    const QString rechazo = "La caja 1 está cerrada para la fecha 12/12/2026 (Cierre X de ADMIN, 12/12/2026 22:15): "
                            "no se pueden corregir sus cobranzas.";
    int preguntas = 0;
    bool enTransaccion = false;
    e->ControlAlGrabar = [&]() -> std::optional<QString> {
        ++preguntas;
        enTransaccion = gConexion().NivelTransaccion() > 0;
        return rechazo;
    };
    dialogos->mensajes.clear();
    EXPECT_FALSE(cambiarCuenta(fila, destino));
    EXPECT_EQ(preguntas, 1);
    EXPECT_TRUE(enTransaccion);
    EXPECT_EQ(dialogos->textosMostrados(), QStringList{rechazo});
    EXPECT_EQ(linea("CUENTA").toString(), antes);
    EXPECT_EQ(gConexion().NivelTransaccion(), 0);

    e->ControlAlGrabar = [&]() -> std::optional<QString> {
        ++preguntas;
        return std::nullopt;
    };
    dialogos->mensajes.clear();
    EXPECT_TRUE(cambiarCuenta(fila, destino));
    EXPECT_EQ(preguntas, 2);
    EXPECT_NE(linea("CUENTA").toString(), antes);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
}

}  // namespace

namespace {

// An amount typed into a line's debit cell (the cell's editor ended, then
// GRABAR) is read as every typed amount: an amount typed twice, commas
// grouping thousands or groups that are not of three stay in the cell as
// typed and GRABAR refuses them with nothing written; the rest is written as
// the one amount it reads as, the credit line following it.
TEST_F(Correccion, ATypedAmountIsRefusedOrSavedAsTheOneAmountItReadsAs) {
    const struct {
        const char* tecleado;
        std::optional<double> importe;  // above the line's own; nullopt: refused
    } casos[] = {
        {"605,18605,18", std::nullopt}, {"1,500,00", std::nullopt}, {"12,3,4", std::nullopt},
        {"1.5.00", std::nullopt},       {"1.500,00", 1500},         {"1500,5", 1500.5},
        {"1.500", 1500},                {" 12 ", 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("[") + c.tecleado + "]");
        abrir();
        dialogos->mensajes.clear();
        ModeloAsientos& m = e->Modelo();
        const auto [debe, haber] = lineasDebeHaber();
        ASSERT_GT(debe, 0);
        ASSERT_GT(haber, 0);
        auto id = [&](int fila) {
            return valor(base.cn(), QString("SELECT ID FROM MV_ASIENTOS WHERE TC = '%1' AND NUMERO = '%2' AND "
                                            "SECUENCIA = %3")
                                        .arg(tc, numero, m.Fila(fila).clave.valores[3].toString()))
                .toInt();
        };
        auto importe = [&](int i) {
            return valor(base.cn(), QString("SELECT IMPORTE FROM MV_ASIENTOS WHERE ID = %1").arg(i)).toDouble();
        };
        const int idDebe = id(debe), idHaber = id(haber);
        const double d0 = importe(idDebe), h0 = importe(idHaber);
        QString texto = QString::fromLatin1(c.tecleado);
        EXPECT_TRUE(e->TerminarEdicion(debe, ModeloAsientos::cDebe, texto));
        if (!c.importe) {
            EXPECT_EQ(m.Texto(debe, ModeloAsientos::cDebe), QString::fromLatin1(c.tecleado));
            EXPECT_FALSE(e->Grabar());
            ASSERT_EQ(dialogos->mensajes.size(), 1);
            EXPECT_TRUE(dialogos->mensajes[0].texto.contains("no es válido")) << dialogos->mensajes[0].texto.toStdString();
            EXPECT_DOUBLE_EQ(importe(idDebe), d0);
            EXPECT_DOUBLE_EQ(importe(idHaber), h0);
            continue;
        }
        EXPECT_EQ(m.Texto(debe, ModeloAsientos::cDebe), FmtMoneda(QString::number(*c.importe, 'f', 2)));
        QString otro = QString::number(h0 + *c.importe - d0, 'f', 2).replace('.', ',');
        EXPECT_TRUE(e->TerminarEdicion(haber, ModeloAsientos::cHaber, otro));
        EXPECT_TRUE(e->Grabar()) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_NEAR(importe(idDebe), *c.importe, 1e-9);
        EXPECT_NEAR(importe(idHaber), h0 + *c.importe - d0, 1e-9);
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
    }
}

}  // namespace
