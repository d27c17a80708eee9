// What the connection manager puts on the wire to SQL Server, read back from
// a loopback TDS peer through unixODBC, FreeTDS and Qt's ODBC driver: every
// statement goes as a plain batch or a plain RPC, never as a server cursor;
// each row count is read by the very next request after its write; a
// transaction whose state cannot be read is taken as undone; the session's
// lock wait is the configured one; no result is ever dropped half read with
// a cancel; a text holding a NUL or half a UTF-16 pair never leaves; a cut
// connection is said and opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "DialectoSQL.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "Dialogos.h"
#include "ServidorTdsPrueba.h"
#include "StagingRecibos.h"
#include "clsConexionBD.h"

namespace {

using Pedido = ServidorTdsPrueba::Pedido;

// A request that runs a write (not one that only prepares or releases its text).
bool esEscritura(const Pedido& p) {
    static const QRegularExpression re(QStringLiteral("^\\s*(UPDATE|INSERT|DELETE)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    static const QStringList ejecutan = {"batch", "sp_executesql", "sp_execute", "sp_prepexec"};
    return ejecutan.contains(p.tipo) && re.match(p.texto).hasMatch();
}

QJsonObject tablaNotas() {
    return QJsonObject{{"T_NOTAS", QJsonObject{{"columnas", QJsonArray{QJsonArray{"ID", "int"}, QJsonArray{"NOTA", "nvarchar"}}},
                                               {"clave", QJsonArray{"ID"}},
                                               {"filas", QJsonArray{QJsonArray{1, "uno"}}}}}};
}

struct CaminoTds : ::testing::Test {
    ServidorTdsPrueba servidor;
    clsConexionBD cn;

    void SetUp() override {
        ASSERT_GT(servidor.Puerto(), 0);
        servidor.Control({{"tablas", tablaNotas()}});
        abrir(cn);
    }
    void abrir(clsConexionBD& conexion) const {
        conexion.ServidorConexion = QStringLiteral("127.0.0.1:%1").arg(servidor.Puerto());
        conexion.BaseConexion = QStringLiteral("prueba");
        conexion.UsuarioConexion = QStringLiteral("prueba");
        conexion.PasswordConexion = QStringLiteral("clave");
        conexion.CommandTimeout = 7;
        ASSERT_TRUE(conexion.OpenServerADODB(false, 1, {}, false)) << conexion.UltimoError().descripcion.toStdString();
    }

    // Every request of the connection (the last one logged in).
    QList<Pedido> conexion() const {
        const QList<Pedido> todos = servidor.Registro();
        int numero = 0;
        for (const Pedido& p : todos)
            if (p.tipo == QLatin1String("login")) numero = p.conexion;
        QList<Pedido> propios;
        for (const Pedido& p : todos)
            if (p.conexion == numero && p.tipo != QLatin1String("login")) propios << p;
        return propios;
    }
    // What the program sent on it, from its first statement (the session's
    // opening) on; `desde` skips that many.
    QList<Pedido> pedidos(qsizetype desde = 0) const {
        QList<Pedido> lista = conexion();
        while (!lista.isEmpty() && lista.first().texto != QLatin1String("SET NOCOUNT ON")) lista.removeFirst();
        return lista.mid(desde);
    }
    qsizetype marca() const { return pedidos().size(); }
    static QStringList textos(const QList<Pedido>& lista) {
        QStringList r;
        for (const Pedido& p : lista) r << p.texto;
        return r;
    }
    static std::string describir(const QList<Pedido>& lista) {
        QStringList r;
        for (const Pedido& p : lista) r << p.tipo + QStringLiteral(": ") + p.texto;
        return r.join(QStringLiteral("\n")).toStdString();
    }
    static qsizetype atenciones(const QList<Pedido>& lista) {
        return std::count_if(lista.cbegin(), lista.cend(),
                             [](const Pedido& p) { return p.tipo == QLatin1String("attention"); });
    }
    static QStringList lotes(const QList<Pedido>& lista) {
        QStringList r;
        for (const Pedido& p : lista)
            if (p.tipo == QLatin1String("batch")) r << p.texto;
        return r;
    }

    // What holds for every request of the connection: nothing travels as a
    // server cursor, and every count read comes right after its write.
    void comprobarCamino() const {
        const QList<Pedido> lista = pedidos();
        for (qsizetype i = 0; i < lista.size(); ++i) {
            EXPECT_FALSE(lista[i].tipo.startsWith(QLatin1String("sp_cursor")))
                << lista[i].tipo.toStdString() << " " << lista[i].texto.toStdString();
            // Every result is read to its end: none is dropped with a cancel.
            EXPECT_NE(lista[i].tipo, QStringLiteral("attention")) << describir(lista);
            if (lista[i].texto == QLatin1String("SELECT @@ROWCOUNT")) {
                ASSERT_GT(i, 0);
                EXPECT_TRUE(esEscritura(lista[i - 1])) << "antes de la cuenta: " << lista[i - 1].tipo.toStdString()
                                                             << " " << lista[i - 1].texto.toStdString();
            }
        }
    }
};

// Before the session's opening only Qt's ODBC driver speaks, inside the
// open: its look-up of the date type and its SET QUOTED_IDENTIFIER ON (which
// it sends through a cursor of its own; the login has it on already).
TEST_F(CaminoTds, TheSessionIsPinnedFirstWithTheConfiguredWait) {
    const QList<Pedido> todo = conexion();
    const qsizetype previos = todo.size() - pedidos().size();
    for (const Pedido& p : todo.mid(0, previos))
        EXPECT_TRUE(p.texto == QLatin1String("SET QUOTED_IDENTIFIER ON") ||
                    p.texto.startsWith(QLatin1String("sp_datatype_info")))
            << describir(todo);
    EXPECT_EQ(textos(pedidos()).mid(0, 4),
              (QStringList{"SET NOCOUNT ON", "SET XACT_ABORT ON", "SET DATEFORMAT dmy", "SET LOCK_TIMEOUT 7000"}));
    for (const Pedido& p : pedidos().mid(0, 4)) EXPECT_EQ(p.tipo, QStringLiteral("batch"));

    // The configured time-out, read once the connection is open, is pinned
    // at once as a batch of its own, and is what a window's wait gives back.
    const auto n = marca();
    ASSERT_TRUE(cn.FijarCommandTimeout(45));
    { EsperaBloqueo espera(cn, 2000); }
    EXPECT_EQ(textos(pedidos(n)), (QStringList{"SET LOCK_TIMEOUT 45000", "SET LOCK_TIMEOUT 2000", "SET LOCK_TIMEOUT 45000"}));
    EXPECT_EQ(lotes(pedidos(n)), textos(pedidos(n)));
    comprobarCamino();
}

TEST_F(CaminoTds, AHeldTransactionWithABatchTravelsAsPlainBatches) {
    const auto n = marca();
    {
        clsConexionBD::Transaccion tx(cn);
        ASSERT_TRUE(cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'a' WHERE ID = 1\r\n"
                                                  "DELETE FROM T_NOTAS WHERE ID = 9")));
        ASSERT_TRUE(tx.Confirmar()) << cn.UltimoError().descripcion.toStdString();
    }
    const QList<Pedido> lista = pedidos(n);
    EXPECT_EQ(textos(lista), (QStringList{"BEGIN TRANSACTION", "SAVE TRANSACTION cc_lote_1",
                                          "UPDATE T_NOTAS SET NOTA = 'a' WHERE ID = 1", "DELETE FROM T_NOTAS WHERE ID = 9",
                                          "COMMIT TRANSACTION"}));
    EXPECT_EQ(lotes(lista), textos(lista));
    comprobarCamino();
}

TEST_F(CaminoTds, APlainWriteReadsItsCountRightAfterIt) {
    servidor.Control({{"filas", QJsonArray{QJsonObject{{"contiene", "WHERE ID > 0"}, {"filas", 3}}}}});
    const auto n = marca();
    long filas = 0;
    ASSERT_TRUE(cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'b' WHERE ID > 0"), &filas));
    EXPECT_EQ(filas, 3);
    EXPECT_EQ(textos(pedidos(n)), (QStringList{"UPDATE T_NOTAS SET NOTA = 'b' WHERE ID > 0", "SELECT @@ROWCOUNT"}));
    comprobarCamino();
}

TEST_F(CaminoTds, AWindowsLockWaitIsSetAndGivenBackAsBatches) {
    const auto n = marca();
    { EsperaBloqueo espera(cn, 2000); }
    EXPECT_EQ(textos(pedidos(n)), (QStringList{"SET LOCK_TIMEOUT 2000", "SET LOCK_TIMEOUT 7000"}));
    EXPECT_EQ(lotes(pedidos(n)), textos(pedidos(n)));
    comprobarCamino();
}

TEST_F(CaminoTds, ARefusedStatementInsideATransactionStopsTheScope) {
    servidor.Control({{"errores", QJsonArray{QJsonObject{{"contiene", "INSERT INTO T_HIJAS"},
                                                         {"numero", 547},
                                                         {"mensaje", "The INSERT statement conflicted with the FOREIGN KEY constraint."}}}}});
    const auto n = marca();
    {
        clsConexionBD::Transaccion tx(cn);
        EXPECT_FALSE(cn.EjecutarSQL(QStringLiteral("INSERT INTO T_HIJAS (ID) VALUES (1)")));
        EXPECT_EQ(cn.UltimoError().numero, 547);
        EXPECT_FALSE(cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'c' WHERE ID = 1")));
        EXPECT_FALSE(tx.Confirmar());
    }
    const QStringList enviados = textos(pedidos(n));
    EXPECT_EQ(enviados.mid(0, 3), (QStringList{"BEGIN TRANSACTION", "INSERT INTO T_HIJAS (ID) VALUES (1)", "SELECT @@TRANCOUNT"}));
    EXPECT_FALSE(enviados.contains(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'c' WHERE ID = 1")));
    EXPECT_FALSE(enviados.contains(QStringLiteral("COMMIT TRANSACTION")));
    comprobarCamino();
}

// The check after a failure cannot be answered: the transaction is taken as
// undone, the rest of the scope is refused and the caller is told why.
TEST_F(CaminoTds, ATransactionStateThatCannotBeReadIsTakenAsUndone) {
    servidor.Control({{"errores", QJsonArray{QJsonObject{{"contiene", "INSERT INTO T_HIJAS"}, {"numero", 547}}}},
                      {"trancount", QJsonObject{{"numero", 10054}, {"mensaje", "Communication link failure"}}}});
    const auto n = marca();
    {
        clsConexionBD::Transaccion tx(cn);
        EXPECT_FALSE(cn.EjecutarSQL(QStringLiteral("INSERT INTO T_HIJAS (ID) VALUES (1)")));
        EXPECT_FALSE(tx.Vigente());
        EXPECT_FALSE(cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'c' WHERE ID = 1")));
        EXPECT_EQ(cn.UltimoError().numero, 3930);
        EXPECT_TRUE(cn.UltimoError().descripcion.contains(QStringLiteral("no se pudo saber"), Qt::CaseInsensitive))
            << cn.UltimoError().descripcion.toStdString();
        EXPECT_FALSE(tx.Confirmar());
    }
    const QStringList enviados = textos(pedidos(n));
    ASSERT_GE(enviados.size(), 3);
    EXPECT_EQ(enviados.mid(0, 3), (QStringList{"BEGIN TRANSACTION", "INSERT INTO T_HIJAS (ID) VALUES (1)", "SELECT @@TRANCOUNT"}));
    // Only the undoing may follow: nothing of the scope's work.
    EXPECT_TRUE(enviados.mid(3).isEmpty() || enviados.mid(3) == QStringList{"ROLLBACK TRANSACTION"}) << enviados.join(" | ").toStdString();
    comprobarCamino();
}

TEST_F(CaminoTds, AnUpdatableSetsUpdateAndInsertTravelAsStatementsWithTheCountNext) {
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset(QStringLiteral("SELECT ID, NOTA FROM T_NOTAS WHERE ID = 1"), rs,
                                  clsRecordset::adOpenDynamic, clsRecordset::adLockOptimistic))
        << cn.UltimoError().descripcion.toStdString();
    ASSERT_FALSE(rs.Eof());
    const auto n = marca();
    rs.Fijar(QStringLiteral("NOTA"), QStringLiteral("dos"));
    ASSERT_TRUE(rs.Update()) << cn.UltimoError().descripcion.toStdString();
    rs.AddNew();
    rs.Fijar(QStringLiteral("ID"), 2);
    rs.Fijar(QStringLiteral("NOTA"), QStringLiteral("tres"));
    ASSERT_TRUE(rs.Update()) << cn.UltimoError().descripcion.toStdString();
    const QList<Pedido> lista = pedidos(n);
    QStringList escrituras;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (!esEscritura(lista[i])) continue;
        escrituras << lista[i].texto;
        if (lista[i].texto.startsWith(QLatin1String("UPDATE"))) {
            ASSERT_LT(i + 1, lista.size());
            EXPECT_EQ(lista[i + 1].texto, QStringLiteral("SELECT @@ROWCOUNT"));
        }
    }
    ASSERT_EQ(escrituras.size(), 2) << describir(lista);
    EXPECT_TRUE(escrituras[0].startsWith(QLatin1String("UPDATE [T_NOTAS] SET [NOTA] = @P1 WHERE [ID] = @P2")))
        << escrituras[0].toStdString();
    EXPECT_TRUE(escrituras[1].startsWith(QLatin1String("INSERT INTO [T_NOTAS] ([ID],[NOTA]) VALUES (@P1,@P2)")))
        << escrituras[1].toStdString();
    comprobarCamino();
}

// The count read right after the write is the write's own: a row another
// desk changed meanwhile (no row matched) is refused, and said.
TEST_F(CaminoTds, AnUpdatableSetsUpdateThatMatchesNoRowIsRefused) {
    QJsonObject control{{"tablas", tablaNotas()},
                        {"filas", QJsonArray{QJsonObject{{"contiene", "UPDATE [T_NOTAS]"}, {"filas", 0}}}}};
    servidor.Control(control);
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset(QStringLiteral("SELECT ID, NOTA FROM T_NOTAS WHERE ID = 1"), rs,
                                  clsRecordset::adOpenDynamic, clsRecordset::adLockOptimistic));
    rs.Fijar(QStringLiteral("NOTA"), QStringLiteral("dos"));
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(cn.UltimoError().numero, 3197);
    EXPECT_EQ(cn.UltimoError().descripcion,
              QStringLiteral("No se encontró la fila a actualizar: otro usuario la cambió o la borró."));
    comprobarCamino();
}

QJsonObject tablaNotasVarias() {
    return QJsonObject{{"T_NOTAS", QJsonObject{{"columnas", QJsonArray{QJsonArray{"ID", "int"}, QJsonArray{"NOTA", "nvarchar"}}},
                                               {"clave", QJsonArray{"ID"}},
                                               {"filas", QJsonArray{QJsonArray{1, "uno"}, QJsonArray{2, "dos"},
                                                                    QJsonArray{3, "tres"}}}}}};
}

// Every result is read to its end before it is let go, inside a held
// transaction too: a result let go half read is dropped with a cancel, and
// a cancel that meets a request still running undoes the transaction (the
// peer takes every cancel so).
TEST_F(CaminoTds, ReadsInsideATransactionSendNoCancel) {
    servidor.Control({{"tablas", tablaNotasVarias()}});
    const auto n = marca();
    {
        clsConexionBD::Transaccion tx(cn);
        // A SELECT run without a record set: its rows are read and dropped.
        ASSERT_TRUE(cn.EjecutarSQL(QStringLiteral("SELECT ID, NOTA FROM T_NOTAS"))) << cn.UltimoError().descripcion.toStdString();
        clsRecordset rs;
        ASSERT_TRUE(cn.EjecutarSQL(QStringLiteral("SELECT ID FROM T_NOTAS"), nullptr, &rs));
        EXPECT_EQ(rs.RecordCount(), 3);
        // A one-value lookup (the peer answers with the table's columns,
        // ID first).
        EXPECT_EQ(cn.BuscarCampo(QStringLiteral("T_NOTAS"), 1, QStringLiteral("NOTA"), QStringLiteral("ID"), 3).toInt(), 1);
        ASSERT_TRUE(cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'x' WHERE ID = 1")));
        ASSERT_TRUE(tx.Confirmar()) << cn.UltimoError().descripcion.toStdString();
    }
    const QList<Pedido> lista = pedidos(n);
    EXPECT_EQ(atenciones(lista), 0) << describir(lista);
    EXPECT_EQ(textos(lista), (QStringList{"BEGIN TRANSACTION", "SELECT ID, NOTA FROM T_NOTAS", "SELECT ID FROM T_NOTAS",
                                          "SELECT NOTA FROM T_NOTAS with(nolock) WHERE ID = 1",
                                          "UPDATE T_NOTAS SET NOTA = 'x' WHERE ID = 1", "COMMIT TRANSACTION"}))
        << describir(lista);
    comprobarCamino();
}

// The tables a receipt's print staging reads: its ledger lines (one in
// cash, or none) or its applications, and the voucher header, whose SUSS
// retention is read from its first row only.
QJsonObject tablasRecibo(bool conLinea, int suss) {
    QJsonObject tablas;
    auto tabla = [](const std::initializer_list<const char*>& nombres, const char* tipo, const QJsonArray& filas) {
        QJsonArray columnas;
        for (const char* c : nombres) columnas.append(QJsonArray{c, tipo});
        return QJsonObject{{"columnas", columnas}, {"clave", QJsonArray{}}, {"filas", filas}};
    };
    if (conLinea) {
        QJsonArray linea{"1110101", "Cobro", "150", "D", "1", "1"};
        for (int i = 0; i < 8; ++i) linea.append(QJsonValue::Null);
        for (const QJsonValue& v : {QJsonValue("1110101"), QJsonValue("EF"), QJsonValue(), QJsonValue("CAJA PESOS"),
                                    QJsonValue()})
            linea.append(v);
        tablas.insert("MV_ASIENTOS",
                      tabla({"CUENTA", "DETALLE", "IMPORTE", "DEBE_HABER", "MONEDA", "COTIZACION", "CHPROPIO",
                             "NROCOMPROBANTEBANCARIO", "TJ_OBSERVACIONES", "IDBANCO", "VENCIMIENTO", "TJ_NROCUPON",
                             "TJ_NROSOCIO", "TJ_CUOTAS", "CODIGO", "MEDIODEPAGO", "TIPOVISTA", "DESCRIPCION", "BANCO"},
                            "nvarchar", QJsonArray{linea}));
    } else {
        // The peer answers every read naming it with these columns, the
        // ledger's of the applied vouchers (seven) among them.
        tablas.insert("MV_APLICACION", tabla({"CUENTA", "TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN",
                                              "IMPORTE", "FECHASUBDIARIO"},
                                             "nvarchar",
                                             QJsonArray{QJsonArray{"C1", "FC", "0001", "00000001", "A", "100",
                                                                   QJsonValue::Null}}));
    }
    tablas.insert("V_MV_CPTE", tabla({"RetGan_Importe", "RetIVA_importe", "RETIBR_Importe", "ImpDescuento1",
                                      "retsuss_importe"},
                                     "int", QJsonArray{QJsonArray{0, 0, 0, 0, suss}}));
    return tablas;
}

// The receipt's print staging (what a receipt's automatic mail runs) reads
// the header's retentions from its first row only, inside the transaction
// that clears and writes the station's rows, and reads the header again
// when it found no SUSS retention: each result is read to its end before
// it is run again or let go, so no cancel travels and the commit lands.
TEST_F(CaminoTds, TheReceiptsPrintStagingSendsNoCancelInsideItsTransaction) {
    struct Caso {
        const char* recibo;
        bool conLinea;
        int suss;
        const char* formula;
    } casos[] = {
        {"una línea en efectivo, con SUSS", true, 25, "Prm_RetSUSS = '25,00'"},
        {"sólo aplicaciones, sin SUSS: la cabecera se lee dos veces", false, 0, "Prm_RetSUSS = '0,00'"},
    };
    struct AlTerminar {
        ~AlTerminar() { ReiniciarEstado(); }
    } alTerminar;
    for (const Caso& c : casos) {
        servidor.Control({{"tablas", tablasRecibo(c.conLinea, c.suss)}});
        ReiniciarEstado();
        Estado().gIdPuesto = QStringLiteral("PC-CAJA1|CAJERO1");
        abrir(gConexion());
        const auto n = marca();
        QStringList formulas{QStringLiteral("previa")};
        QString motivo;
        EXPECT_TRUE(GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), QStringLiteral("0001"),
                                                      QStringLiteral("00000050"), QStringLiteral("X"), {}, formulas, 1,
                                                      -1, &motivo))
            << c.recibo << ": " << motivo.toStdString();
        EXPECT_TRUE(formulas.contains(QLatin1String(c.formula))) << c.recibo << ": " << formulas.join(" | ").toStdString();
        gConexion().Cerrar();

        const QList<Pedido> lista = pedidos(n);
        EXPECT_EQ(atenciones(lista), 0) << c.recibo << "\n" << describir(lista);
        // The header's reads and a staged row run inside the transaction,
        // which is committed after them (the statements' releases follow).
        const qsizetype inicio = textos(lista).indexOf(QStringLiteral("BEGIN TRANSACTION"));
        const qsizetype fin = textos(lista).indexOf(QStringLiteral("COMMIT TRANSACTION"));
        ASSERT_GE(inicio, 0) << c.recibo << "\n" << describir(lista);
        ASSERT_GT(fin, inicio) << c.recibo << "\n" << describir(lista);
        auto corridas = [&](const char* comienzo) {
            static const QStringList ejecutan = {"batch", "sp_executesql", "sp_execute", "sp_prepexec"};
            return std::count_if(lista.cbegin() + inicio, lista.cbegin() + fin, [&](const Pedido& p) {
                return ejecutan.contains(p.tipo) && p.texto.startsWith(QLatin1String(comienzo));
            });
        };
        EXPECT_EQ(corridas("SELECT RetGan_Importe"), c.suss == 0 ? 2 : 1) << c.recibo << "\n" << describir(lista);
        EXPECT_GE(corridas("INSERT INTO AUX_MV_CPTE"), 1) << c.recibo << "\n" << describir(lista);
        comprobarCamino();
    }
}

// A command a person started meets the server's lock time-out (1222) at a
// statement, alone or inside a held transaction: what the command would
// still send (a read, a lookup, a write in a transaction) never reaches the
// server, nothing is dropped half read, and the command ends with one
// message naming the lock and the command.
TEST_F(CaminoTds, ACommandThatMeetsTheServersLockSendsNothingMoreAndSaysItOnce) {
    servidor.Control({{"tablas", tablaNotas()},
                      {"errores", QJsonArray{QJsonObject{{"contiene", "BLOQUEADA"},
                                                         {"numero", 1222},
                                                         {"mensaje", "Lock request time out period exceeded."}}}}});
    const struct {
        const char* nombre;
        bool enTransaccion;  // the lock is met by a write of a held transaction
    } casos[] = {{"a read", false}, {"a write in a held transaction", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        GuionDialogos dialogos;
        const auto n = marca();
        {
            const ComandoBD comando(cn, QStringLiteral("Cierre X"));
            if (c.enTransaccion) {
                clsConexionBD::Transaccion tx(cn);
                EXPECT_FALSE(cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'BLOQUEADA' WHERE ID = 1")));
                EXPECT_FALSE(tx.Confirmar());
            } else {
                clsRecordset rs;
                EXPECT_FALSE(cn.AbrirRecordset(QStringLiteral("SELECT ID FROM T_NOTAS WHERE NOTA = 'BLOQUEADA'"), rs));
            }
            EXPECT_EQ(cn.UltimoError().numero, 1222);
            EXPECT_TRUE(comando.Detenido());
            // What the command would still send.
            clsRecordset rs;
            EXPECT_FALSE(cn.AbrirRecordset(QStringLiteral("SELECT ID, NOTA FROM T_NOTAS"), rs));
            cn.BuscarCampo(QStringLiteral("T_NOTAS"), 1, QStringLiteral("NOTA"), QStringLiteral("ID"), 3);
            EXPECT_EQ(cn.UltimoError().numero, 1222);
            clsConexionBD::Transaccion tx(cn);
            EXPECT_FALSE(cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'otra' WHERE ID = 1")));
            EXPECT_FALSE(tx.Confirmar());
        }
        const QList<Pedido> lista = pedidos(n);
        const QStringList enviados = textos(lista);
        const qsizetype bloqueada = std::find_if(enviados.cbegin(), enviados.cend(), [](const QString& t) {
                                        return t.contains(QLatin1String("BLOQUEADA"));
                                    }) - enviados.cbegin();
        ASSERT_LT(bloqueada, enviados.size()) << describir(lista);
        // After the lock only the transaction's state and its undoing.
        for (const QString& t : enviados.mid(bloqueada + 1))
            EXPECT_TRUE(t == QLatin1String("SELECT @@TRANCOUNT") || t == QLatin1String("ROLLBACK TRANSACTION"))
                << describir(lista);
        EXPECT_EQ(atenciones(lista), 0) << describir(lista);
        ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('\n').toStdString();
        EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Cierre X"));
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("\"Cierre X\" se detuvo")))
            << dialogos->mensajes[0].texto.toStdString();
        EXPECT_FALSE(ComandoDetenido(cn));
        comprobarCamino();
    }
}

// A typed or pasted text holding a NUL, or half of a UTF-16 pair with no
// other half, would be cut or changed on its way: the statement or the set's
// write is refused in Spanish, and nothing of it travels. A whole pair goes.
TEST_F(CaminoTds, ATextHoldingANulOrALoneHalfOfAPairIsRefusedBeforeTheWire) {
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset(QStringLiteral("SELECT ID, NOTA FROM T_NOTAS WHERE ID = 1"), rs,
                                  clsRecordset::adOpenDynamic, clsRecordset::adLockOptimistic));
    const QString largo(10000, QLatin1Char('x'));
    const struct Texto {
        const char* que;
        QString texto;
        QString dicho;
    } textos[] = {
        {"a NUL", QStringLiteral("antes") + QChar(u'\0') + largo, QStringLiteral("el carácter nulo, de código 0")},
        {"a lone high half", QStringLiteral("antes") + QChar(0xD83D) + largo, QStringLiteral("de código D83D")},
        {"a lone low half", QStringLiteral("antes") + QChar(0xDE00) + largo, QStringLiteral("de código DE00")},
        {"a high half at the end", QStringLiteral("antes") + QChar(0xD83D), QStringLiteral("de código D83D")},
        {"two high halves", QStringLiteral("a") + QChar(0xD83D) + QChar(0xD83D) + QChar(0xDE00),
         QStringLiteral("de código D83D")},
    };
    for (const Texto& t : textos) {
        const auto n = marca();
        struct Caso {
            const char* camino;
            std::function<bool()> escribir;
        } casos[] = {
            {"literal", [&] {
                 return cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = ") + cn.FormatoSQL(t.texto) +
                                       QStringLiteral(" WHERE ID = 1"));
             }},
            {"lectura", [&] {
                 clsRecordset otro;
                 return cn.AbrirRecordset(QStringLiteral("SELECT ID FROM T_NOTAS WHERE NOTA = ") + cn.FormatoSQL(t.texto),
                                          otro);
             }},
            {"conjunto", [&] {
                 rs.Fijar(QStringLiteral("NOTA"), t.texto);
                 return rs.Update();
             }},
        };
        for (const Caso& c : casos) {
            EXPECT_FALSE(c.escribir()) << t.que << ", " << c.camino;
            const QString dicho = cn.UltimoError().descripcion;
            EXPECT_TRUE(dicho.contains(QStringLiteral("contiene un carácter que la base de datos no puede guardar")))
                << t.que << ", " << c.camino << ": " << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(t.dicho)) << t.que << ", " << c.camino << ": " << dicho.toStdString();
        }
        EXPECT_TRUE(pedidos(n).isEmpty()) << t.que << "\n" << describir(pedidos(n));
    }
    // A character outside the first plane, whole, travels as it is.
    const QString cara = QStringLiteral("cara ") + QChar(0xD83D) + QChar(0xDE00);
    const auto n = marca();
    EXPECT_TRUE(cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = ") + cn.FormatoSQL(cara) +
                               QStringLiteral(" WHERE ID = 1")))
        << cn.UltimoError().descripcion.toStdString();
    ASSERT_FALSE(pedidos(n).isEmpty());
    EXPECT_TRUE(pedidos(n).first().texto.contains(cara)) << describir(pedidos(n));
    comprobarCamino();
}

// The server's connection cut under a statement (the peer closes it without
// an answer): the statement says the cut in Spanish, so does every later
// statement of a scope it broke, and the next command opens the connection
// again, pinned as the first open was (the session's statements and the one
// the program keeps), and works.
TEST_F(CaminoTds, ACutConnectionIsSaidInSpanishAndOpenedAgainAtTheNextCommand) {
    servidor.Control({{"tablas", tablaNotas()}, {"cortes", QJsonArray{"CORTAR_AQUI"}}});
    ASSERT_TRUE(cn.EjecutarDeSesion(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED")));
    struct Caso {
        const char* nombre;
        std::function<bool()> cortar;
    } casos[] = {
        {"a read", [&] {
             clsRecordset rs;
             const bool ok = cn.AbrirRecordset(QStringLiteral("SELECT ID FROM T_NOTAS WHERE NOTA = 'CORTAR_AQUI'"), rs);
             EXPECT_EQ(cn.UltimoError().numero, DialectoSQL::kErrorConexionCortada);
             return ok;
         }},
        {"a write", [&] {
             const bool ok = cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'CORTAR_AQUI' WHERE ID = 1"));
             EXPECT_EQ(cn.UltimoError().numero, DialectoSQL::kErrorConexionCortada);
             return ok;
         }},
        {"a held transaction", [&] {
             clsConexionBD::Transaccion tx(cn);
             const bool escrita = cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'CORTAR_AQUI' WHERE ID = 1"));
             EXPECT_FALSE(escrita);
             EXPECT_EQ(cn.Errores().value(0).numero, DialectoSQL::kErrorConexionCortada);
             EXPECT_EQ(cn.Errores().value(0).descripcion, DialectoSQL::TextoConexionCortada());
             // The rest of the scope is refused, naming the cut.
             EXPECT_FALSE(cn.EjecutarSQL(QStringLiteral("UPDATE T_NOTAS SET NOTA = 'dos' WHERE ID = 1")));
             EXPECT_TRUE(cn.UltimoError().descripcion.contains(DialectoSQL::TextoConexionCortada()))
                 << cn.UltimoError().descripcion.toStdString();
             EXPECT_FALSE(tx.Confirmar());
             return escrita;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QList<Pedido> previos = servidor.Registro();
        const qsizetype logins = std::count_if(previos.cbegin(), previos.cend(),
                                               [](const Pedido& p) { return p.tipo == QLatin1String("login"); });
        cn.LimpiarErrores();
        EXPECT_FALSE(c.cortar());
        EXPECT_TRUE(cn.UltimoError().descripcion.contains(DialectoSQL::TextoConexionCortada()))
            << cn.UltimoError().descripcion.toStdString();
        EXPECT_TRUE(cn.ConexionCortada());

        // The next command opens it again and is served.
        clsRecordset rs;
        ASSERT_TRUE(cn.AbrirRecordset(QStringLiteral("SELECT ID, NOTA FROM T_NOTAS"), rs))
            << cn.UltimoError().descripcion.toStdString();
        EXPECT_EQ(rs.Campo(QStringLiteral("NOTA")).toString(), QStringLiteral("uno"));
        EXPECT_FALSE(cn.ConexionCortada());
        EXPECT_TRUE(cn.EstaConectado());
        const QList<Pedido> todos = servidor.Registro();
        EXPECT_EQ(std::count_if(todos.cbegin(), todos.cend(),
                                [](const Pedido& p) { return p.tipo == QLatin1String("login"); }),
                  logins + 1);
        EXPECT_EQ(textos(pedidos()).mid(0, 6),
                  (QStringList{"SET NOCOUNT ON", "SET XACT_ABORT ON", "SET DATEFORMAT dmy", "SET LOCK_TIMEOUT 7000",
                               "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "SELECT ID, NOTA FROM T_NOTAS"}))
            << describir(pedidos());
        comprobarCamino();
    }
    // An opening the server cuts too is said, and tried again at the next
    // command, which works once the server answers.
    servidor.Control({{"tablas", tablaNotas()}, {"cortes", QJsonArray{"CORTAR_AQUI", "SET DATEFORMAT"}}});
    clsRecordset rs;
    EXPECT_FALSE(cn.AbrirRecordset(QStringLiteral("SELECT ID FROM T_NOTAS WHERE NOTA = 'CORTAR_AQUI'"), rs));
    EXPECT_FALSE(cn.AbrirRecordset(QStringLiteral("SELECT ID, NOTA FROM T_NOTAS"), rs));
    EXPECT_TRUE(cn.UltimoError().descripcion.startsWith(
        QStringLiteral("Se cortó la conexión con el servidor de base de datos y no se pudo volver a abrir.")))
        << cn.UltimoError().descripcion.toStdString();
    EXPECT_TRUE(cn.ConexionCortada());
    EXPECT_TRUE(cn.EstaConectado());
    servidor.Control({{"tablas", tablaNotas()}});
    ASSERT_TRUE(cn.AbrirRecordset(QStringLiteral("SELECT ID, NOTA FROM T_NOTAS"), rs))
        << cn.UltimoError().descripcion.toStdString();
    EXPECT_FALSE(cn.ConexionCortada());
}

}  // namespace
