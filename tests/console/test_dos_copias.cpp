// Two copies of the program under one login (a terminal server, a second
// window opened by mistake) on the demo's database file, each with its own
// connection, console and hand-over choice of box 1 in range mode. Round
// after round each prints its hand-over while the other stages its own
// between the staging and the print, and one of them closes the day while
// the other prints its hand-over at the closing's question: each prints and
// stores its own choice, never the other's. And the rows a copy that ended
// left staged go at the next console's load, while a running copy's stay.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextDocument>
#include <algorithm>
#include <functional>

#include "BaseTemporal.h"
#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ConsolaFalsa.h"
#include "DialectoSQLPruebas.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FrmDetalleCaja.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "PuestoDemo.h"
#include "RendicionCaja.h"
#include "SalidaReporte.h"
#include "SeleccionComprobantes.h"
#include "TextosSqlServer.h"
#include "clsEstacion.h"
#include "clsReporte.h"

namespace {

const QString kFecha = QStringLiteral("12/12/2026");

// SQLite's dialect, which lets the test act just before its connection runs
// a statement.
class DialectoConPausa : public DialectoSqlite {
public:
    explicit DialectoConPausa(std::function<void(const QString&)>* antes) : m_antes(antes) {}
    QString AdaptarSQL(const QString& sql) const override {
        if (*m_antes) (*m_antes)(sql);
        return DialectoSqlite::AdaptarSQL(sql);
    }

private:
    std::function<void(const QString&)>* m_antes;
};

struct Copia {
    QString nombre;
    QString clave;  // the copy's program key
    prueba::ConsolaFalsa consola;
    prueba::GuionConPausa guion;
    QStringList impresos;                         // what its prints showed
    std::function<void(const QString&)> antes;    // runs before each statement of its connection
    QStringList elegidas;
};

// The preview: each document's text, to the copy whose print it is.
struct Salida : ISalidaReporte {
    Copia* activa = nullptr;
    bool Mostrar(QTextDocument& d, const QPageLayout&, const QString&, QString*) override {
        activa->impresos << d.toPlainText();
        return true;
    }
    bool Imprimir(QTextDocument& d, const QPageLayout&, const QString&, const QString&, QString*) override {
        activa->impresos << d.toPlainText();
        return true;
    }
};

class DosCopias : public ::testing::Test {
protected:
    DosCopias() { ReiniciarEstado(); }
    void SetUp() override {
        prueba::PrepararPuestoDemo(QStringLiteral("PRUEBA_COPIAS"));
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(22, 15, 0)); });
        EstablecerSalidaReporte(&salida);
        clsReporte::EstablecerCarpetaPlantillas({});
        // A waiter closes by the transfer road (balances stored), starting no program.
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('ESMOZO_CAJERO1', 'DATOS', "
                                "'SI'), ('CIERRE_CAJA_RANGO_FECHA', 'DATOS', 'SI')"));
        for (Copia* c : {&a, &b}) {
            c->consola.rango = true;
            c->consola.fecha = c->consola.fechaReporte = c->consola.desde = c->consola.hasta = kFecha;
            c->consola.caja = QStringLiteral("1    CAJA 1");
            c->consola.cajaReporte = QStringLiteral("   1");
        }
        a.nombre = QStringLiteral("A");
        b.nombre = QStringLiteral("B");
        // Two runs of one login: the same workstation, two processes.
        const QString estacion = clsEstacion::NombrePC() + QLatin1Char('|') + clsEstacion::UsuarioEstacion();
        a.clave = estacion + QStringLiteral("|4101.880001.0badc0de");
        b.clave = estacion + QStringLiteral("|4102.880002.0badc0de");
        // Copy A works on the main connection, copy B on one of its own.
        std::function<void(const QString&)>* ganchos[] = {&a.antes, &b.antes};
        int abiertas = 0;
        DialectoSQLPruebas::EstablecerFabrica([&](DialectoSQL::Motor motor) -> std::unique_ptr<DialectoSQL> {
            if (motor != DialectoSQL::Motor::Sqlite) return nullptr;
            return std::make_unique<DialectoConPausa>(ganchos[abiertas++ % 2]);
        });
        const bool abiertaA = prueba::AbrirSqlite(gConexion(), base.ruta());
        const bool abiertaB = prueba::AbrirSqlite(gConexionRemota(), base.ruta());
        DialectoSQLPruebas::EstablecerFabrica({});
        ASSERT_TRUE(abiertaA && abiertaB);
        activar(a);
        gReporte().setDestinoReporte(clsReporte::kPantalla);

        SeleccionComprobantes s;
        clsConexionBD& cn = gConexion();
        ASSERT_TRUE(s.CargaComprobantesASeleccionar(
            cn, {kFecha, kFecha, kFecha, QStringLiteral("   1"), false, false, QString()},
            [&cn](const QString& sql, clsRecordset& rs) { return cn.AbrirRecordset(sql, rs); }));
        for (const auto& c : std::as_const(s.Candidatos))
            if (!candidatos.contains(c.Clave())) candidatos << c.Clave();
        ASSERT_GE(candidatos.size(), 4);
    }
    void TearDown() override {
        clsEstacion::EstablecerClavePrograma({});
        EstablecerSalidaReporte(nullptr);
        EstablecerFechaServidor(nullptr);
        EstablecerDialogos(nullptr);
        gConexion().Cerrar();
        gConexionRemota().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }
    void ejecutar(const QString& sql) {
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
    }
    void activar(Copia& c) {
        clsEstacion::EstablecerClavePrograma(c.clave);
        EstablecerDialogos(&c.guion);
        salida.activa = &c;
    }
    // Runs `f` as copy B (its connection, key and prompts), from copy A's
    // state or from inside one of A's steps, and back to A.
    void comoB(const std::function<void()>& f) {
        Estado().IntercambiarConexionPrincipalYRemota();
        activar(b);
        f();
        activar(a);
        Estado().IntercambiarConexionPrincipalYRemota();
    }
    // Runs `f` as copy c, whichever it is; comoOtra runs it as the other
    // copy from inside one of c's steps.
    void como(Copia& c, const std::function<void()>& f) {
        if (&c == &a) f();
        else comoB(f);
    }
    void comoOtra(Copia& c, const std::function<void()>& f) {
        if (&c == &b) {
            // Inside one of B's steps: A's connection, key and prompts.
            Estado().IntercambiarConexionPrincipalYRemota();
            activar(a);
            f();
            activar(b);
            Estado().IntercambiarConexionPrincipalYRemota();
        } else {
            comoB(f);
        }
    }
    Copia& otra(Copia& c) { return &c == &a ? b : a; }

    // The copy's choice in round r: the candidates whose place falls in the
    // round's pattern (six patterns, neither copy ever empty-handed).
    void elegir(int r) {
        const int patron = r % 6 + 1;
        a.elegidas.clear();
        b.elegidas.clear();
        for (int i = 0; i < candidatos.size(); ++i) (patron & (1 << (i % 3)) ? a : b).elegidas << candidatos[i];
        a.consola.incluidos = a.elegidas.join(QLatin1Char('|'));
        b.consola.incluidos = b.elegidas.join(QLatin1Char('|'));
    }
    static QString enLista(const QStringList& claves) {
        QStringList l;
        for (const QString& c : claves) l << QLatin1Char('\'') + c + QLatin1Char('\'');
        return l.join(QLatin1Char(','));
    }
    // The chosen vouchers a hand-over lists as collections: their first line
    // in box 1, of some amount.
    QSet<QString> cobranzasDe(const QStringList& claves) {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT DISTINCT rtrim(TC) || '-' || SUCURSAL || NUMERO || LETRA FROM MV_ASIENTOS "
                                          "WHERE IdCajas = '   1' AND SECUENCIA = 1 AND IMPORTE <> 0 AND "
                                          "rtrim(TC) || '-' || SUCURSAL || NUMERO || LETRA IN (") +
                           enLista(claves) + QLatin1Char(')')))
            << q.lastError().text().toStdString();
        QSet<QString> r;
        while (q.next()) r.insert(q.value(0).toString());
        return r;
    }
    // The vouchers a printed hand-over names ("CB   000100000001X").
    static QSet<QString> nombrados(const QString& texto) {
        static const QRegularExpression numero(QStringLiteral(R"(\b(CBCT|CBFP|CJA|CB)\s+([0-9]{12}[A-Z])\b)"));
        QSet<QString> r;
        for (auto it = numero.globalMatch(texto); it.hasNext();) {
            const auto m = it.next();
            r.insert(m.captured(1) + QLatin1Char('-') + m.captured(2));
        }
        return r;
    }
    // The collections staged under a key.
    QSet<QString> escenificados(const QString& clave) {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COLUMNA3 FROM AUX_MV_CPTE WHERE TIPO = 'B' AND USUARIO = '") + clave +
                           QLatin1Char('\'')));
        QSet<QString> r;
        while (q.next()) r.insert(q.value(0).toString().simplified().replace(QLatin1Char(' '), QLatin1Char('-')));
        return r;
    }
    // What a closing with these keys must store for box 1: each account's
    // balance over the chosen vouchers up to the day.
    QStringList saldosDe(const QStringList& claves) {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CUENTA, round(SUM(IMPORTE * CASE WHEN [DEBE-HABER] = 'D' THEN 1 ELSE -1 "
                                          "END), 2) FROM V_COBRANZASPORUSUARIO WHERE FECHA <= '2026-12-12 00:00:00' AND "
                                          "IdCajas = '   1' AND rtrim(TC) || '-' || NroComprobante IN (") +
                           enLista(claves) + QStringLiteral(") GROUP BY CUENTA HAVING round(SUM(IMPORTE * CASE WHEN "
                                                            "[DEBE-HABER] = 'D' THEN 1 ELSE -1 END), 2) <> 0 ORDER BY CUENTA")))
            << q.lastError().text().toStdString();
        QStringList r;
        while (q.next()) r << q.value(0).toString().trimmed() + QLatin1Char('=') + QString::number(q.value(1).toDouble(), 'f', 2);
        return r;
    }
    QStringList saldosGuardados() {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CUENTA, round(IMPORTE, 2) FROM V_MV_CIERRECAJA02 WHERE IDCIERRE = (SELECT "
                                          "IdCierre FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = "
                                          "'2026-12-12 00:00:00') AND round(IMPORTE, 2) <> 0 ORDER BY CUENTA")));
        QStringList r;
        while (q.next()) r << q.value(0).toString().trimmed() + QLatin1Char('=') + QString::number(q.value(1).toDouble(), 'f', 2);
        return r;
    }
    bool cerrada() {
        return !base.valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                          "FechaOperativa = '2026-12-12 00:00:00'"))
                    .isNull();
    }
    static std::string lista(const QSet<QString>& claves) {
        QStringList l(claves.begin(), claves.end());
        l.sort();
        return l.join(QLatin1Char(' ')).toStdString();
    }
    // Rows a copy staged under `clave`: a chosen key and a hand-over row.
    void escenificarRestos(const QString& clave) {
        ejecutar(QStringLiteral("INSERT INTO AUX_CPTES_ELEGIDOS (USUARIO, CLAVE) VALUES ('%1', 'CB-000100000001X')").arg(clave));
        ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TIPO) VALUES ('%1', 'B')").arg(clave));
    }
    // The keys that have rows in `tabla`, sorted.
    QStringList quedan(const char* tabla) {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT DISTINCT USUARIO FROM %1 ORDER BY USUARIO").arg(QLatin1String(tabla))));
        QStringList r;
        while (q.next()) r << q.value(0).toString();
        return r;
    }
    // The copy's hand-over printed: its own collections, none of the other's.
    void revisarImpreso(Copia& c) {
        SCOPED_TRACE(c.nombre.toStdString());
        ASSERT_EQ(c.impresos.size(), 1) << c.guion.textosMostrados().join('\n').toStdString();
        const QSet<QString> propias = cobranzasDe(c.elegidas);
        ASSERT_FALSE(propias.isEmpty());
        const QSet<QString> vistas = nombrados(c.impresos.takeFirst());
        const QSet<QString> elegidas(c.elegidas.begin(), c.elegidas.end());
        EXPECT_TRUE(elegidas.contains(vistas)) << lista(vistas) << " | " << lista(elegidas);
        EXPECT_TRUE(vistas.contains(propias)) << lista(vistas) << " | " << lista(propias);
        EXPECT_EQ(lista(escenificados(c.clave)), lista(propias));
    }

    prueba::TempPropio temp;
    BaseTemporal base{true};
    Copia a, b;
    Salida salida;
    QStringList candidatos;
};

TEST_F(DosCopias, EachCopyPrintsAndStoresItsOwnChoiceRoundAfterRound) {
    constexpr int kRondas = 24;
    for (int r = 0; r < kRondas; ++r) {
        SCOPED_TRACE(QStringLiteral("round %1").arg(r).toStdString());
        elegir(r);
        // The hand-overs, one copy's staging between the other's staging and
        // its print.
        Copia& primera = r % 2 ? b : a;
        Copia& segunda = otra(primera);
        bool metida = false;
        primera.antes = [&](const QString& sql) {
            // Not while the copy writes: the file is held until it commits.
            if (metida || gConexion().NivelTransaccion() != 0 || !sql.trimmed().startsWith(QLatin1String("SELECT")) ||
                !sql.contains(QLatin1String("AUX_MV_CPTE")))
                return;
            metida = true;
            comoOtra(primera, [&] {
                ASSERT_TRUE(RendicionCaja::GeneraAuxiliaresDetalleRecibido(
                    kFecha, kFecha, QStringLiteral("1"), false, segunda.consola.ComprobantesIncluidos()));
            });
        };
        como(primera, [&] { RendicionCaja::ImprimirRecibido(primera.consola, false); });
        primera.antes = nullptr;
        EXPECT_TRUE(metida);
        revisarImpreso(primera);
        como(segunda, [&] { RendicionCaja::ImprimirRecibido(segunda.consola, false); });
        revisarImpreso(segunda);

        // The day's closing by one copy, the other printing its hand-over
        // while the closing asks.
        Copia& cierra = r % 4 < 2 ? a : b;
        Copia& imprime = otra(cierra);
        bool impresa = false;
        cierra.guion.alMostrar = [&](const QString&) {
            if (impresa) return;
            impresa = true;
            comoOtra(cierra, [&] { RendicionCaja::ImprimirRecibido(imprime.consola, false); });
        };
        como(cierra, [&] {
            ComandosCaja comandos(cierra.consola);
            comandos.CierreDiario();
        });
        cierra.guion.alMostrar = nullptr;
        ASSERT_TRUE(cerrada()) << cierra.guion.textosMostrados().join('\n').toStdString();
        EXPECT_TRUE(impresa);
        revisarImpreso(imprime);
        EXPECT_EQ(saldosGuardados(), saldosDe(cierra.elegidas)) << cierra.nombre.toStdString();
        // Both copies' staged choices stand side by side.
        EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM AUX_CPTES_ELEGIDOS WHERE USUARIO = '") + cierra.clave +
                             QLatin1Char('\''))
                      .toInt(),
                  cierra.elegidas.size());

        como(cierra, [] { ASSERT_TRUE(CierreAperturaCaja::ReabrirCaja(QStringLiteral("1"), kFecha)); });
        a.guion.mensajes.clear();
        b.guion.mensajes.clear();
    }
}

// A copy killed without deleting its staged rows leaves them to the next
// console that loads on the workstation; a copy still running, another
// workstation and the workstation's own staging (tickets, receipts) keep
// theirs. A copy deletes its own as it ends. SQL Server reads each text of
// the clean-up as one statement.
TEST_F(DosCopias, TheNextConsoleTakesAwayWhatAnEndedCopyLeftStaged) {
    const QString estacion = clsEstacion::NombrePC() + QLatin1Char('|') + clsEstacion::UsuarioEstacion();
    clsEstacion::EstablecerClavePrograma({});
    const QString propia = clsEstacion::ClavePrograma();
    const QString arranque = propia.section(QLatin1Char('.'), -1);
    const auto claveDe = [&](const QProcess& p) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(p.processId()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray linea = f.readAll();
        const QString inicio = QString::fromLatin1(linea.mid(linea.lastIndexOf(')') + 2)).split(QLatin1Char(' ')).value(19);
        return estacion + QStringLiteral("|%1.%2.%3").arg(p.processId()).arg(inicio, arranque);
    };
    QProcess terminada, viva;
    for (QProcess* p : {&terminada, &viva}) {
        p->start(QStringLiteral("/bin/cat"), {});
        ASSERT_TRUE(p->waitForStarted());
    }
    const QString muerta = claveDe(terminada), corriendo = claveDe(viva);
    terminada.closeWriteChannel();
    ASSERT_TRUE(terminada.waitForFinished());
    const QString ajena = QStringLiteral("OTRO-PC|cajero|%1.1.%2").arg(terminada.processId()).arg(arranque);

    for (const QString& k : {muerta, corriendo, ajena, estacion, propia}) escenificarRestos(k);

    {
        FrmDetalleCaja consola;
        consola.Cargar();
        QStringList esperadas{corriendo, ajena, estacion, propia};
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(quedan("AUX_CPTES_ELEGIDOS"), esperadas);
        EXPECT_EQ(quedan("AUX_MV_CPTE"), esperadas);
    }
    // Its end.
    ASSERT_TRUE(CierreAperturaCaja::BorrarClavePropia(gConexion()));
    QStringList esperadas{corriendo, ajena, estacion};
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(quedan("AUX_CPTES_ELEGIDOS"), esperadas);
    EXPECT_EQ(quedan("AUX_MV_CPTE"), esperadas);

    // On SQL Server: each text one statement, read as T-SQL.
    {
        prueba::RegistrandoSqlServer registrando;
        clsConexionBD servidor;
        ASSERT_TRUE(prueba::AbrirSqlite(servidor, base.ruta()));
        EXPECT_TRUE(CierreAperturaCaja::BorrarClavesTerminadas(servidor));
        EXPECT_TRUE(CierreAperturaCaja::BorrarClavePropia(servidor));
        const QStringList todos = registrando.registro.Todos();
        EXPECT_EQ(todos.filter(QStringLiteral("SELECT DISTINCT USUARIO FROM AUX_MV_CPTE")).size(), 1)
            << todos.join('\n').toStdString();
        EXPECT_EQ(prueba::TextosNoSueltos(todos), QStringList{}) << prueba::TextosNoSueltos(todos).join('\n').toStdString();
        const prueba::LecturaTsql lectura = prueba::LeerComoTsql(todos);
        EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
    }
    viva.closeWriteChannel();
    viva.waitForFinished();
}

// Under a long computer name or login the copy's key still fits the
// suite's staging column (AUX_MV_CPTE.USUARIO, 50 characters on SQL
// Server): "Imprimir recibido" stages and prints the copy's own choice under
// it, and the next console's load takes away what an ended copy of the
// workstation left, keeping a running copy's and its own.
TEST_F(DosCopias, UnderALongLoginTheKeyFitsAndAnEndedCopysRowsStillGo) {
    const QByteArray antes = qgetenv("USER");
    const bool habia = qEnvironmentVariableIsSet("USER");
    qputenv("USER", "cajero.turno.noche.sucursal.centro.avenida.libertador.4500");
    struct Restaurar {
        QByteArray valor;
        bool habia;
        ~Restaurar() {
            if (habia) qputenv("USER", valor);
            else qunsetenv("USER");
        }
    } restaurar{antes, habia};
    clsEstacion::EstablecerClavePrograma({});
    a.clave = clsEstacion::ClavePrograma();
    EXPECT_LE(a.clave.size(), 50) << a.clave.toStdString();
    activar(a);

    elegir(0);
    RendicionCaja::ImprimirRecibido(a.consola, false);
    revisarImpreso(a);
    EXPECT_LE(base.valor(QStringLiteral("SELECT max(length(USUARIO)) FROM AUX_MV_CPTE")).toInt(), 50);
    EXPECT_LE(base.valor(QStringLiteral("SELECT max(length(USUARIO)) FROM AUX_CPTES_ELEGIDOS")).toInt(), 50);

    // Two more copies under the login, each printing its key; one ends.
    QProcess terminada, viva;
    QString claves[2];
    int i = 0;
    for (QProcess* p : {&terminada, &viva}) {
        p->start(QStringLiteral(CIERRECAJA_CLAVE_DE_COPIA), {});
        ASSERT_TRUE(p->waitForStarted());
        while (!p->canReadLine()) ASSERT_TRUE(p->waitForReadyRead(30000));
        claves[i++] = QString::fromUtf8(p->readLine()).trimmed();
    }
    const QString muerta = claves[0], corriendo = claves[1];
    EXPECT_LE(muerta.size(), 50);
    EXPECT_NE(muerta, corriendo);
    EXPECT_NE(muerta, a.clave);
    terminada.closeWriteChannel();
    ASSERT_TRUE(terminada.waitForFinished());
    for (const QString& k : {muerta, corriendo}) escenificarRestos(k);
    {
        FrmDetalleCaja consola;
        consola.Cargar();
        QStringList esperadas{corriendo, a.clave};
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(quedan("AUX_CPTES_ELEGIDOS"), esperadas);
        EXPECT_EQ(quedan("AUX_MV_CPTE"), esperadas);
    }
    viva.closeWriteChannel();
    viva.waitForFinished();
}

}  // namespace
