// Two desks on one database file: desk B counts the notes of box 1 for the
// day its console shows (12/12/2026) while desk A, on a connection of its
// own, closes that box. B's count is stored for that day, rows and total in
// one checked write, or nowhere; its rows and its total always agree.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <functional>

#include "AlAbrirse.h"
#include "BilletesPruebas.h"
#include "CierreAperturaCaja.h"
#include "CierreAperturaCajaPruebas.h"
#include "ComunCaja.h"
#include "DialectoSQLPruebas.h"
#include "DiaDemoPrueba.h"
#include "EsperaBloqueo.h"
#include "FrmBilletes.h"
#include "ModFormato.h"
#include "clsConexionBD.h"
#include "VolcadoConsultas.h"

namespace {

namespace CAC = CierreAperturaCaja;

const QDate kDia(2026, 12, 12);
const QString kDiaSql = QStringLiteral("'2026-12-12 00:00:00'");

enum class Cierre { X, Diario };

class ConteoEntrePuestos : public DiaDemoPrueba {
protected:
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(22, 15, 0)); });
        clsConexionBD& a = gConexionRemota();
        a.ServidorConexion = QStringLiteral("SQLITE");
        a.BaseConexion = base->ruta();
        ASSERT_TRUE(a.OpenServerADODB(false, 1, {}, false));
    }
    void TearDown() override {
        BilletesPruebas::EstablecerEntreFilasYTotal({});
        gConexionRemota().Cerrar();
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }

    // Desk A (ADMIN, its own connection and prompts) closes box 1 of the
    // day as its console does: the record, created when missing, closed
    // with its totals, and for a daily closing the day marked closed, in
    // one transaction. True when it committed.
    bool cerrarComoA(Cierre cierre) {
        EstadoEjecucion& e = Estado();
        e.IntercambiarConexionPrincipalYRemota();
        const QString usuario = e.gUsuario;
        e.gUsuario = QStringLiteral("ADMIN");
        IDialogos& anterior = Dialogos();
        EstablecerDialogos(&dialogosA);
        bool cerrada = false;
        {
            clsConexionBD& cn = gConexion();
            const EsperaBloqueo espera(cn, ComunCaja::EsperaBloqueoMs());
            clsConexionBD::Transaccion tx(cn);
            qint32 id = 0;
            CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
            QString caja = QStringLiteral("1");
            cerrada = id != 0 && CAC::CerrarCaja(caja, kFecha, id);
            if (cerrada && cierre == Cierre::Diario)
                cerrada = cn.EjecutarSQL(QStringLiteral("IF NOT EXISTS (SELECT * FROM V_MV_COMANDACAB WHERE FECHA=") +
                                         kDiaSql + QStringLiteral(") INSERT INTO V_MV_COMANDACAB (FECHA) VALUES (") +
                                         kDiaSql + QStringLiteral(")")) &&
                          cn.EjecutarSQL(QStringLiteral("UPDATE V_MV_COMANDACAB SET CERRADA=1,USUARIO='ADMIN',"
                                                        "FECHAHORA='2026-12-12 22:15:00' WHERE FECHA=") +
                                         kDiaSql);
            cerrada = cerrada && tx.Confirmar();
        }
        EstablecerDialogos(&anterior);
        e.gUsuario = usuario;
        e.IntercambiarConexionPrincipalYRemota();
        return cerrada;
    }

    // Every closing record, every counted row and every day record, each
    // column of each row.
    QString volcado() {
        return VolcadoConsultas(base->cn().BaseDatos(), {QStringLiteral("SELECT * FROM V_MV_CIERRECAJA ORDER BY IdCierre"),
                                                         QStringLiteral("SELECT * FROM V_MV_CIERRECAJA00 ORDER BY ID"),
                                                         QStringLiteral("SELECT * FROM V_MV_COMANDACAB ORDER BY FECHA")});
    }

    // Box 1's record of the day: its counted cash, and what its counted
    // cash-account rows add up to.
    struct Conteo {
        double total = 0, filas = 0;
        int cerrado = 0;
    };
    Conteo conteoGuardado() {
        const QString registro = QStringLiteral("(SELECT IdCierre FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                                "FechaOperativa = ") +
                                 kDiaSql + QLatin1Char(')');
        Conteo c;
        c.total = valor(QStringLiteral("SELECT ifnull(TotalEfectivoInformado, 0) FROM V_MV_CIERRECAJA WHERE IdCierre = ") +
                        registro)
                      .toDouble();
        c.filas = valor(QStringLiteral("SELECT ifnull(sum(Denominacion * Cantidad), 0) FROM V_MV_CIERRECAJA00 WHERE "
                                       "CuentaMoneda = '1110101' AND IdCierre = ") +
                        registro)
                      .toDouble();
        c.cerrado = valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA WHERE FechaCierre IS NOT NULL AND "
                                         "IdCierre = ") +
                          registro)
                        .toInt();
        return c;
    }

    // B's "Conteo Billetes" for box 1 of the day: `antes` runs once the
    // window shows; then three notes of 20000 and F2, and Esc when the
    // window is still open. What ContarBilletes answered.
    bool contarComoB(FrmBilletes& ventana, const std::function<void()>& antes) {
        alAbrirse<FrmBilletes>([antes](FrmBilletes& v) {
            if (antes) antes();
            QLineEdit* cantidad = v.TxtCantidad(0);
            cantidad->setFocus();
            cantidad->selectAll();
            QTest::keyClicks(cantidad, QStringLiteral("3"));
            QTest::keyClick(cantidad, Qt::Key_F2);
            if (v.isVisible()) QTest::keyClick(cantidad, Qt::Key_Escape);
        });
        ventana.Logica().NoEsGuiaCarga = true;
        return ventana.ContarBilletes();
    }

    DialogosGuion dialogosA;
};

// Desk A closes box 1 (an X closing: its record; a daily closing: the day)
// after B's count window opened, whether or not the box had a record yet.
// B's F2 writes nothing anywhere: no counted row, no closing record, no day
// record, for this day or the next; the closed day stays byte for byte as
// A's closing left it; B is told once, naming the closing; the window
// closes unaccepted.
TEST_F(ConteoEntrePuestos, ACountForADayClosedOnAnotherDeskWritesNothingAnywhere) {
    const struct {
        const char* nombre;
        Cierre cierre;
        bool conRegistro;  // box 1 had its record of the day before
        const char* texto;
    } casos[] = {
        {"X, record", Cierre::X, true, "Cierre X de ADMIN, 12/12/2026 22:15"},
        {"X, no record", Cierre::X, false, "Cierre X de ADMIN, 12/12/2026 22:15"},
        {"daily, record", Cierre::Diario, true, "Cierre Diario o Z de ADMIN, 12/12/2026 22:15"},
        {"daily, no record", Cierre::Diario, false, "Cierre Diario o Z de ADMIN, 12/12/2026 22:15"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA00"));
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA"));
        ejecutar(QStringLiteral("UPDATE V_MV_COMANDACAB SET CERRADA = NULL, USUARIO = NULL, FECHAHORA = NULL"));
        ejecutar(QStringLiteral("DELETE FROM V_MV_COMANDACAB WHERE FECHA > ") + kDiaSql);
        if (c.conRegistro) {
            qint32 id = 0;
            CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
            ASSERT_NE(id, 0);
        }
        dialogos->mensajes.clear();
        const QString inicial = volcado();
        QString alAbrir, cerrado;
        FrmBilletes ventana(QStringLiteral("1"), kDia);
        const bool aceptado = contarComoB(ventana, [&] {
            alAbrir = volcado();
            ASSERT_TRUE(cerrarComoA(c.cierre));
            cerrado = volcado();
        });
        EXPECT_EQ(alAbrir, inicial);  // opening the window wrote nothing
        EXPECT_FALSE(aceptado);
        EXPECT_FALSE(ventana.isVisible());
        EXPECT_TRUE(ventana.Logica().CajaCerrada());
        EXPECT_EQ(volcado(), cerrado);
        EXPECT_EQ(dialogos->textosMostrados(),
                  QStringList{QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (") +
                              QString::fromUtf8(c.texto) + QStringLiteral("): no se pueden informar los billetes rendidos.")});
        EXPECT_EQ(base->contar("V_MV_CIERRECAJA00"), 0);
        EXPECT_EQ(base->contar("V_MV_COMANDACAB", QStringLiteral("FECHA > ") + kDiaSql), 0);
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    }
}

// A count's rows and its total are one write: while B's count has written
// its rows but not yet its total, another desk's closing cannot even begin
// (its first statement, the state check's write lock, is refused by B's
// lock), let alone commit; it commits after, and the closed record's
// counted cash is what its counted rows add up to. The same holds for a
// closing after the count. (The closing between is tried on a plain
// connection of its own: in this one process a desk's prompt would undo
// the other desk's transaction, which another program's cannot.)
TEST_F(ConteoEntrePuestos, TheRowsAndTheTotalOfACountAlwaysAgreeInTheStoredRecord) {
    const struct {
        const char* nombre;
        bool entre;  // another desk tries to close between B's rows and total
    } casos[] = {{"a closing tried between rows and total", true}, {"a closing after the count", false}};
    const DialectoSqlite sqlite;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA00"));
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA"));
        dialogos->mensajes.clear();
        int intentos = 0;
        QStringList rechazos;
        BilletesPruebas::EstablecerEntreFilasYTotal([&] {
            if (!c.entre || intentos++ > 0) return;
            QSqlQuery otro(base->cn().BaseDatos());
            ASSERT_TRUE(otro.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
            ASSERT_TRUE(otro.exec(QStringLiteral("BEGIN")));
            for (const QString& sql :
                 {sqlite.SqlTomarBloqueoEscritura(QStringLiteral("V_MV_COMANDACAB"), QStringLiteral("USUARIO")),
                  QStringLiteral("UPDATE V_MV_CIERRECAJA SET FechaCierre = '2026-12-12 22:15:00', Usuario = 'ADMIN'")})
                if (!otro.exec(sql)) rechazos << otro.lastError().text();
            EXPECT_TRUE(otro.exec(QStringLiteral("ROLLBACK")));
        });
        FrmBilletes ventana(QStringLiteral("1"), kDia);
        ASSERT_TRUE(contarComoB(ventana, {})) << dialogos->textosMostrados().join('|').toStdString();
        BilletesPruebas::EstablecerEntreFilasYTotal({});
        EXPECT_DOUBLE_EQ(ventana.ImporteBilletes(), 60000);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        if (c.entre) {
            EXPECT_EQ(intentos, 1);
            ASSERT_EQ(rechazos.size(), 2);
            for (const QString& r : rechazos) EXPECT_TRUE(r.contains(QStringLiteral("locked"))) << r.toStdString();
        }
        Conteo guardado = conteoGuardado();
        EXPECT_EQ(guardado.cerrado, 0);
        EXPECT_DOUBLE_EQ(guardado.filas, 60000);
        EXPECT_DOUBLE_EQ(guardado.total, guardado.filas);

        ASSERT_TRUE(cerrarComoA(Cierre::X));
        guardado = conteoGuardado();
        EXPECT_EQ(guardado.cerrado, 1);
        EXPECT_DOUBLE_EQ(guardado.total, 60000);
        EXPECT_DOUBLE_EQ(guardado.total, guardado.filas);
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    }
}

// "&Grabar y Volver" stores the cash account's total with its rows too; a
// cancel afterwards leaves them agreeing, and a second count replaces both.
TEST_F(ConteoEntrePuestos, EverySaveOfTheCashAccountStoresItsTotalWithItsRows) {
    ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('1110105', 'DOLARES', 'EF')"));
    ejecutar(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION) VALUES ('1110105', 100)"));
    Billetes b(QStringLiteral("1"), kDia);
    b.NoEsGuiaCarga = true;
    b.Cargar();
    ASSERT_EQ(b.CuentaAbierta(), QStringLiteral("1110101"));
    b.Ranuras[1].cantidad = QStringLiteral("2");  // 2 x 10000
    EXPECT_FALSE(b.GrabarYVolver());               // two accounts: back to the list
    EXPECT_DOUBLE_EQ(conteoGuardado().total, 20000);
    EXPECT_DOUBLE_EQ(conteoGuardado().filas, 20000);

    // The dollars are no counted cash: the total keeps the pesos'.
    b.Seleccionada = 1;
    b.ElegirSolapa(Billetes::kSolapaCantidad);
    b.Ranuras[0].cantidad = QStringLiteral("5");
    EXPECT_FALSE(b.GrabarYVolver());
    EXPECT_DOUBLE_EQ(conteoGuardado().total, 20000);
    EXPECT_TRUE(b.ComandoCancelar());
    EXPECT_DOUBLE_EQ(conteoGuardado().total, conteoGuardado().filas);

    b.Mostrar();
    b.Ranuras[1].cantidad = QStringLiteral("1");
    ASSERT_TRUE(b.ComandoAceptar());
    EXPECT_DOUBLE_EQ(b.ImporteBilletes, 10000);
    EXPECT_DOUBLE_EQ(conteoGuardado().total, 10000);
    EXPECT_DOUBLE_EQ(conteoGuardado().filas, 10000);
    EXPECT_DOUBLE_EQ(CAC::ObtieneEfectivoInformado(QStringLiteral("1"), kFecha), b.ImporteBilletes);
}

// ---- The state check's lock, per engine ----------------------------------------

// The SQL Server dialect's answers over the SQLite file: each statement is
// recorded as written (what SQL Server would receive) with the main
// connection's transaction level, then run by SQLite.
class DialectoRegistrado : public DialectoSqlite {
public:
    DialectoRegistrado(QStringList* registro, bool sqlServer) : m_registro(registro), m_sqlServer(sqlServer) {}
    QString BloqueoLecturaHastaFin() const override {
        return m_sqlServer ? m_servidor.BloqueoLecturaHastaFin() : DialectoSqlite::BloqueoLecturaHastaFin();
    }
    QString SqlTomarBloqueoEscritura(const QString& tabla, const QString& columna) const override {
        return m_sqlServer ? m_servidor.SqlTomarBloqueoEscritura(tabla, columna)
                           : DialectoSqlite::SqlTomarBloqueoEscritura(tabla, columna);
    }
    QString AdaptarSQL(const QString& sql) const override {
        *m_registro << QString::number(gConexion().NivelTransaccion()) + QLatin1Char('|') + sql.simplified();
        // SQLite runs the same statement without the hint it has no use for.
        return DialectoSqlite::AdaptarSQL(QString(sql).replace(m_servidor.BloqueoLecturaHastaFin(), QStringLiteral(" ")));
    }

private:
    QStringList* m_registro;
    bool m_sqlServer;
    DialectoSqlServer m_servidor;
};

// The count's F2 under each engine's dialect, from the state check on: on
// SQLite the check begins with the update of no row; on SQL Server it runs
// no update at all (an update of no row still fires AFTER UPDATE
// triggers) and its reads of the record and the day, held with UPDLOCK and
// HOLDLOCK, come first, inside the write's transaction, before the rows
// and the total are written in that same transaction.
TEST_F(ConteoEntrePuestos, TheStateCheckLocksWithTheEnginesOwnStatement) {
    const QString actualizacionVacia = QStringLiteral("UPDATE V_MV_COMANDACAB SET USUARIO = USUARIO WHERE 1 = 0");
    const QString lecturaRetenida = QStringLiteral("WITH(UPDLOCK, HOLDLOCK)");
    // Outlives the connections that write into it.
    QStringList registro;
    for (const bool sqlServer : {false, true}) {
        SCOPED_TRACE(sqlServer ? "SQL Server" : "SQLite");
        registro.clear();
        bool grabando = false;
        DialectoSQLPruebas::EstablecerFabrica([&](DialectoSQL::Motor motor) -> std::unique_ptr<DialectoSQL> {
            if (motor != DialectoSQL::Motor::Sqlite) return nullptr;
            return std::make_unique<DialectoRegistrado>(&registro, sqlServer);
        });
        gConexion().Cerrar();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
        DialectoSQLPruebas::EstablecerFabrica({});
        CAC::Pruebas::EstablecerAntesDeComprobar([&] {
            grabando = true;
            registro.clear();
        });
        Billetes b(QStringLiteral("1"), kDia);
        b.NoEsGuiaCarga = true;
        b.Cargar();
        b.Ranuras[0].cantidad = QStringLiteral("3");
        ASSERT_TRUE(b.GrabaBilletes(b.CuentaAbierta()))
            << dialogos->textosMostrados().join('|').toStdString() << "\n" << registro.join('\n').toStdString();
        CAC::Pruebas::EstablecerAntesDeComprobar({});
        ASSERT_TRUE(grabando);
        const QStringList check = registro.mid(0, sqlServer ? 2 : 3);
        ASSERT_EQ(check.size(), sqlServer ? 2 : 3) << registro.join('\n').toStdString();

        if (sqlServer) {
            for (const QString& s : registro) EXPECT_FALSE(s.contains(QStringLiteral("WHERE 1 = 0"))) << s.toStdString();
            EXPECT_FALSE(check.join('\n').contains(QStringLiteral("UPDATE"), Qt::CaseInsensitive));
        } else {
            EXPECT_TRUE(check[0].endsWith(QLatin1Char('|') + actualizacionVacia)) << check[0].toStdString();
        }
        const QStringList lecturas = check.mid(sqlServer ? 0 : 1);
        EXPECT_TRUE(lecturas[0].contains(QStringLiteral("from V_Mv_CierreCaja")) &&
                    lecturas[1].contains(QStringLiteral("from V_Mv_ComandaCab")))
            << lecturas.join('\n').toStdString();
        for (const QString& s : lecturas) EXPECT_EQ(s.contains(lecturaRetenida), sqlServer) << s.toStdString();
        // Every statement of the write, the check first, in one transaction.
        const auto total = std::find_if(registro.cbegin(), registro.cend(), [](const QString& s) {
            return s.contains(QStringLiteral("SET TotalEfectivoInformado"));
        });
        ASSERT_NE(total, registro.cend()) << registro.join('\n').toStdString();
        for (auto s = registro.cbegin(); s != total + 1; ++s) EXPECT_GE(s->section('|', 0, 0).toInt(), 1) << s->toStdString();
        EXPECT_DOUBLE_EQ(conteoGuardado().total, 60000);
        EXPECT_DOUBLE_EQ(conteoGuardado().filas, 60000);
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA00"));
        ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = NULL"));
    }
    gConexion().Cerrar();
    ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
}

}  // namespace
