#include <QPageLayout>
#include <atomic>
#include <thread>
#include <tuple>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include "EstadoEjecucion.h"
#include "GrabaComprobante.h"
#include "DialogosConBloqueo.h"
#include "ImprimeAsiento.h"
#include "LibrosPrueba.h"
#include "Numeracion.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "TextosSqlServer.h"
#include "clsConexionBD.h"
#include "clsRecordset.h"
#include "clsReporte.h"

namespace {

using GrabaComprobante::Comprobante;
using GrabaComprobante::Registracion;
using GrabaComprobante::Resultado;

// A cash withdrawal: the cash account credited, the expense debited.
GrabaComprobante::ArmarFilas filasDe(clsConexionBD& cn, const Comprobante& c, double importe) {
    return [&cn, &c, importe](const Registracion& r) {
        QStringList filas;
        int secuencia = 0;
        for (const auto& [cuenta, lado] : {std::pair{"1110101", "H"}, std::pair{"5110101", "D"}}) {
            filas << QString("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                             "IMPORTE, FECHA, MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO], Detalle) VALUES "
                             "(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, 'Pago de flete')")
                         .arg(cn.FormatoSQL(c.tc), cn.FormatoSQL(c.sucursal), cn.FormatoSQL(c.numero),
                              cn.FormatoSQL(c.letra.isEmpty() ? QString("X") : c.letra))
                         .arg(++secuencia)
                         .arg(cn.FormatoSQL(cuenta), cn.FormatoSQL(lado), cn.FormatoSQL(importe, "@"),
                              cn.LiteralFecha(c.fecha))
                         .arg(r.mesOperativo)
                         .arg(r.periodo)
                         .arg(cn.FormatoSQL(r.tipoReg))
                         .arg(r.numeroAsiento);
            filas << QString();  // the statement builder leaves a blank between rows
        }
        return filas;
    };
}

class Grabacion : public prueba::Libros {
public:
    void SetUp() override {
        tipo("CC");
        libro("CC", 1, "X", 1, 1, 1000, 5, "Sistema='Contable'; Modificanumeracion='SI'");
        sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('CJ', 'Caja')");
        sql("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('CC  ', 'CJ')");
        sql("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES "
            "(7, '2026', '2026-01-01 00:00:00', '2026-12-31 00:00:00')");
        sql("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('1110101', 'Caja efectivo', 'EF'), "
            "('5110101', 'Fletes y acarreos', NULL)");
    }
    void TearDown() override { GrabaComprobante::Pruebas::EstablecerTrasBloqueo({}); }

    // The proposal of the books for a new cash movement.
    static Comprobante propuesta(clsNumeracion& n) {
        Comprobante c;
        c.tc = "CC";
        c.fecha = "12/12/2026";
        bool modifica = false;
        n.Obtener_Nro_Comprobante(c.tc, c.sucursal, c.numero, c.letra, modifica, true, "");
        return c;
    }

    // Two desks on the same file, the main connection and the fixture's
    // own, each showing the books' proposal for a new cash movement.
    struct DosPuestos {
        explicit DosPuestos(clsConexionBD& segunda) : b(segunda) {}
        clsConexionBD& a = gConexion();
        clsConexionBD& b;
        clsNumeracion na{&a}, nb{&b};
        Comprobante ca = propuesta(na), cb = propuesta(nb);
        int bloqueos = 0;
        GrabaComprobante::Salida sa, sb;

        // The first desk saves 150, then the second 80, each retrying as the
        // window does; `bloqueos` counts the tries that took the lock.
        void grabar() {
            GrabaComprobante::Pruebas::EstablecerTrasBloqueo([this] { ++bloqueos; });
            sa = GrabaComprobante::GrabarConReintento(na, a, ca, "", filasDe(a, ca, 150));
            sb = GrabaComprobante::GrabarConReintento(nb, b, cb, "", filasDe(b, cb, 80));
        }
    };
};

TEST_F(Grabacion, TwoWorkstationsWithTheSameProposalBothSave) {
    DosPuestos p(estado.base.cn());
    auto [ca, cb, sa, sb] = std::tie(p.ca, p.cb, p.sa, p.sb);
    ASSERT_EQ(ca.sucursal + ca.numero + ca.letra, "000100000005X");
    ASSERT_EQ(cb.sucursal + cb.numero + cb.letra, ca.sucursal + ca.numero + ca.letra);

    p.grabar();
    ASSERT_EQ(sa.resultado, Resultado::Grabado) << sa.mensaje.toStdString();
    ASSERT_EQ(sb.resultado, Resultado::Grabado) << sb.mensaje.toStdString();
    EXPECT_EQ(p.bloqueos, 3);  // the second workstation's first try met 2627
    EXPECT_EQ(ca.numero, "00000005");
    EXPECT_EQ(cb.numero, "00000006");
    EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE").toInt(), 7);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE"), 2);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE", "NUMERO IN ('00000005', '00000006') AND TC = 'CC  '"), 2);
    EXPECT_EQ(sa.registracion.numeroAsiento, 1);
    EXPECT_EQ(sb.registracion.numeroAsiento, 2);
    EXPECT_EQ(sa.registracion.periodo, 7);
    EXPECT_EQ(sa.registracion.mesOperativo, 12);
    EXPECT_EQ(sa.registracion.tipoReg, "CJ");
    EXPECT_EQ(contar("MV_ASIENTOS", "NUMERO = '00000006' AND [NUMERO ASIENTO] = 2 AND IMPORTE = 80"), 2);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(Grabacion, TheWriteLockIsHeldBeforeTheEntryNumberIsRead) {
    // Another workstation that will not wait finds the database locked while
    // the save reads its numbers.
    QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", "otra_estacion");
    otra.setDatabaseName(estado.base.ruta());
    otra.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
    ASSERT_TRUE(otra.open());
    QString error;
    GrabaComprobante::Pruebas::EstablecerTrasBloqueo([&] {
        QSqlQuery q(otra);
        if (q.exec("BEGIN IMMEDIATE")) {
            q.exec("ROLLBACK");
            error = "sin bloqueo";
        } else {
            error = q.lastError().text();
        }
    });
    clsNumeracion n;
    Comprobante c = propuesta(n);
    const auto s = GrabaComprobante::Grabar(n, gConexion(), c, filasDe(gConexion(), c, 10));
    EXPECT_EQ(s.resultado, Resultado::Grabado);
    EXPECT_TRUE(error.contains("locked")) << error.toStdString();
    otra.close();
    otra = QSqlDatabase();
    QSqlDatabase::removeDatabase("otra_estacion");
}

TEST_F(Grabacion, ASecondWorkstationWaitsForTheSaveAndThenReadsItsEntry) {
    // While the save holds the lock, another workstation starts a save of its
    // own (its first statement writes): it waits for the first to commit and
    // then reads the first one's entry as the highest.
    std::atomic<bool> empezo{false};
    bool escribio = false;
    int leido = -1;
    std::thread otra;
    const QString ruta = estado.base.ruta();
    GrabaComprobante::Pruebas::EstablecerTrasBloqueo([&] {
        otra = std::thread([&] {
            clsConexionBD cn;
            cn.ServidorConexion = "SQLITE";
            cn.BaseConexion = ruta;
            empezo = true;
            if (!cn.OpenServerADODB(false, 1, {}, false)) return;
            escribio = cn.EjecutarSQL("BEGIN TRANSACTION") &&
                       cn.EjecutarSQL("UPDATE V_TA_CPTE SET TALONARIO = TALONARIO WHERE CODIGO = 'CC'");
            clsRecordset rs;
            if (escribio && cn.AbrirRecordset("SELECT MAX([NUMERO ASIENTO]) AS N FROM MV_ASIENTOS", rs) && !rs.Eof())
                leido = rs.Campo("N").toInt();
            cn.EjecutarSQL("ROLLBACK TRANSACTION");
            cn.Cerrar();
        });
        while (!empezo) std::this_thread::yield();
    });
    clsNumeracion n;
    Comprobante c = propuesta(n);
    const auto s = GrabaComprobante::Grabar(n, gConexion(), c, filasDe(gConexion(), c, 10));
    otra.join();
    ASSERT_EQ(s.resultado, Resultado::Grabado) << s.mensaje.toStdString();
    EXPECT_TRUE(escribio);
    EXPECT_EQ(leido, s.registracion.numeroAsiento);
}

TEST_F(Grabacion, AFailedCheckOrWriteLeavesNothingWritten) {
    struct Caso {
        const char* nombre;
        QString numero;
        bool filaMala;
        QString mensaje;
    };
    const QList<Caso> casos = {
        {"FueraDelRango", "00001500", false, "NRO HASTA del comprobante (1000)"},
        {"FilaRechazada", "00000005", true, "CUENTA_QUE_NO_EXISTE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->mensajes.clear();
        clsNumeracion n;
        Comprobante comp = propuesta(n);
        comp.numero = c.numero;
        clsConexionBD& cn = gConexion();
        auto filas = filasDe(cn, comp, 10);
        const GrabaComprobante::ArmarFilas armar = [&](const Registracion& r) {
            QStringList l = filas(r);
            if (c.filaMala) l << "INSERT INTO MV_ASIENTOS (TC, CUENTA_QUE_NO_EXISTE) VALUES ('CC', 'x')";
            return l;
        };
        const auto s = GrabaComprobante::Grabar(n, cn, comp, armar);
        EXPECT_EQ(s.resultado, Resultado::Fallido);
        ASSERT_EQ(dialogos->mensajes.size(), 1);
        EXPECT_EQ(dialogos->mensajes.first().titulo, "CV - Aviso al Usuario");
        EXPECT_TRUE(dialogos->mensajes.first().texto.contains(c.mensaje)) << dialogos->mensajes.first().texto.toStdString();
        EXPECT_EQ(contar("MV_ASIENTOS"), 0);
        EXPECT_EQ(contar("V_MV_CTROL_CPTE"), 0);
        EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE").toInt(), 5);
        EXPECT_EQ(gConexion().EjecutarSQL("BEGIN TRANSACTION") && gConexion().EjecutarSQL("ROLLBACK TRANSACTION"), true)
            << "the save left a transaction open";
    }
}

// The caller's control is asked under the write lock, inside the save: a
// refusal writes nothing, takes no number, shows nothing (the caller tells
// it) and leaves no transaction; a control that lets it pass saves.
TEST_F(Grabacion, TheCallersControlIsAskedUnderTheLockAndARefusalWritesNothing) {
    clsNumeracion n;
    Comprobante comp = propuesta(n);
    clsConexionBD& cn = gConexion();
    bool bajoBloqueo = false;
    comp.controlAlGrabar = [&]() -> std::optional<QString> {
        bajoBloqueo = cn.NivelTransaccion() > 0;
        return QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (Cierre X)");
    };
    dialogos->mensajes.clear();
    const auto s = GrabaComprobante::Grabar(n, cn, comp, filasDe(cn, comp, 10));
    EXPECT_EQ(s.resultado, Resultado::Fallido);
    EXPECT_TRUE(bajoBloqueo);
    EXPECT_EQ(s.mensaje, "La caja 1 está cerrada para la fecha 12/12/2026 (Cierre X)");
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    EXPECT_EQ(contar("MV_ASIENTOS"), 0);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE"), 0);
    EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE").toInt(), 5);
    EXPECT_EQ(cn.NivelTransaccion(), 0);

    comp.controlAlGrabar = [] { return std::optional<QString>(); };
    EXPECT_EQ(GrabaComprobante::Grabar(n, cn, comp, filasDe(cn, comp, 10)).resultado, Resultado::Grabado);
    EXPECT_GT(contar("MV_ASIENTOS"), 0);
}

// Leaving the database dialog of a read inside the save stops it: nothing
// is written and no further message is shown.
TEST_F(Grabacion, LeavingADialogInsideTheSaveStopsIt) {
    struct Caso {
        const char* nombre;
        const char* preparar;
        const char* rutina;
    };
    // In this order: each case keeps what the one before broke.
    const QList<Caso> casos = {
        {"NumeroDeAsiento", "DROP TABLE MV_ASIENTOSCCOSTO", "ValidaTCRegistraciones"},
        // An external book is accepted without a range; its book row is
        // then looked for in the voucher types, which cannot be read (the
        // types' view, which the save reads first, still answers).
        {"ConsultaComprobante",
         "UPDATE V_TA_CPTE SET EXTERNO = 'SI'; DROP VIEW VT_TA_CPTE; CREATE TABLE VT_TA_CPTE AS SELECT CODIGO, "
         "DESCRIPCION, SISTEMA, TALONARIO FROM TA_COMPROBANTES; DROP TABLE TA_COMPROBANTES",
         "ConsultaComprobante"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsNumeracion n;
        Comprobante comp = propuesta(n);
        for (const QString& sentencia : QString(c.preparar).split(';')) sql(sentencia);
        // The book of the external type is not the one of the proposal.
        n.gTalonario = 0;
        dialogos->mensajes.clear();
        dialogos->respuestas = {vb::vbCancel, vb::vbCancel, vb::vbCancel};
        const auto s = GrabaComprobante::Grabar(n, gConexion(), comp, filasDe(gConexion(), comp, 10));
        EXPECT_EQ(s.resultado, Resultado::Fallido);
        ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_TRUE(dialogos->mensajes.first().titulo.contains(c.rutina)) << dialogos->mensajes.first().titulo.toStdString();
        EXPECT_EQ(contar("MV_ASIENTOS"), 0);
        EXPECT_EQ(contar("V_MV_CTROL_CPTE"), 0);
    }
}

TEST_F(Grabacion, ASaveJoinsTheTransactionTheCallerHolds) {
    clsConexionBD& cn = gConexion();
    clsNumeracion n;
    for (bool confirmar : {false, true}) {
        SCOPED_TRACE(confirmar);
        Comprobante c = propuesta(n);
        clsConexionBD::Transaccion tx(cn);
        const auto s = GrabaComprobante::GrabarConReintento(n, cn, c, "", filasDe(cn, c, 10));
        ASSERT_EQ(s.resultado, Resultado::Grabado);
        if (confirmar) ASSERT_TRUE(tx.Confirmar());
        else tx.Deshacer();
        EXPECT_EQ(contar("V_MV_CTROL_CPTE"), confirmar ? 1 : 0);
        EXPECT_EQ(contar("MV_ASIENTOS"), confirmar ? 2 : 0);
        EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE").toInt(), confirmar ? 6 : 5);
    }
}

// The save as SQL Server receives it: the book is locked by a read held to
// the end of the transaction, its first statement, and no update that leaves
// the book as it was runs the book's update triggers; only the advance of the
// book does. On the file the lock stays a write (the tests above wait on it).
TEST_F(Grabacion, OnSqlServerTheSaveLocksTheBookByAReadThatRunsNoTrigger) {
    sql("CREATE TABLE DISPAROS (TALONARIO INTEGER)");
    sql("CREATE TRIGGER V_TA_CPTE_AU AFTER UPDATE ON V_TA_CPTE BEGIN INSERT INTO DISPAROS VALUES (NEW.TALONARIO); END");
    {
        prueba::RegistrandoSqlServer registrando;
        gConexion().Cerrar();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
        clsNumeracion n;
        Comprobante c = propuesta(n);
        c.numeroDelTalonario = true;
        const auto s = GrabaComprobante::Grabar(n, gConexion(), c, filasDe(gConexion(), c, 10));
        ASSERT_EQ(s.resultado, Resultado::Grabado) << dialogos->textosMostrados().join('|').toStdString();
        const QStringList enviados = *registrando.registro.conexiones.last();
        const auto inicio = enviados.indexOf(QStringLiteral("BEGIN TRANSACTION"));
        ASSERT_GE(inicio, 0) << enviados.join('\n').toStdString();
        const QStringList guardado = enviados.mid(inicio);
        EXPECT_EQ(guardado.value(1), "SELECT TALONARIO FROM V_TA_CPTE WITH(UPDLOCK, HOLDLOCK) WHERE CODIGO = 'CC  '")
            << guardado.join('\n').toStdString();
        EXPECT_FALSE(std::any_of(enviados.cbegin(), enviados.cend(), [](const QString& t) {
            return t.contains(QStringLiteral("TALONARIO = TALONARIO"), Qt::CaseInsensitive);
        })) << enviados.join('\n').toStdString();
        EXPECT_GT(guardado.indexOf(QStringLiteral("COMMIT TRANSACTION")), 1) << guardado.join('\n').toStdString();
        const prueba::LecturaTsql lectura = prueba::LeerComoTsql(guardado);
        EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
        gConexion().Cerrar();
    }
    EXPECT_EQ(contar("DISPAROS"), 1);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE"), 1);
    EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE").toInt(), 6);
}

// ---- Numbers taken under the lock, prompts after it --------------------------

TEST_F(Grabacion, TheBooksNumberIsTakenAgainUnderTheLock) {
    // Two desks show the same proposal; the second takes the next number
    // once it holds the lock, without meeting a duplicate.
    DosPuestos p(estado.base.cn());
    auto [ca, cb, sa, sb] = std::tie(p.ca, p.cb, p.sa, p.sb);
    ASSERT_EQ(ca.numero, cb.numero);
    ca.numeroDelTalonario = cb.numeroDelTalonario = true;
    p.grabar();
    ASSERT_EQ(sa.resultado, Resultado::Grabado) << sa.mensaje.toStdString();
    ASSERT_EQ(sb.resultado, Resultado::Grabado) << sb.mensaje.toStdString();
    EXPECT_EQ(p.bloqueos, 2);  // one try each
    EXPECT_EQ(ca.numero, "00000005");
    EXPECT_EQ(cb.numero, "00000006");
    EXPECT_EQ(contar("MV_ASIENTOS", "NUMERO = '00000006' AND IMPORTE = 80 AND [NUMERO ASIENTO] = 2"), 2);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE"), 2);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(Grabacion, SeveralDesksSavingAtOnceNeverGiveUp) {
    // Six processes, each a desk saving fifteen cash movements back to back
    // on the same database file: every save stored, none asking anything
    // (a notice that a desk waits for another is the machine's pace, not
    // a prompt).
    constexpr int kDesks = 6, kSaves = 15;
    QList<QProcess*> desks;
    for (int i = 0; i < kDesks; ++i) {
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(CIERRECAJA_GRABA_MOVIMIENTOS), {estado.base.ruta(), QString::number(kSaves)});
        desks << p;
    }
    for (QProcess* p : std::as_const(desks)) {
        ASSERT_TRUE(p->waitForFinished(180000));
        const QString salida = QString::fromLocal8Bit(p->readAll());
        EXPECT_EQ(p->exitCode(), 0) << salida.toStdString();
        EXPECT_TRUE(salida.startsWith(QString("grabados=%1 duplicados=0 fallidos=0 mensajes=0").arg(kSaves)))
            << salida.toStdString();
        delete p;
    }
    constexpr int kTotal = kDesks * kSaves;
    EXPECT_EQ(contar("MV_ASIENTOS"), 2 * kTotal);
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT NUMERO) FROM MV_ASIENTOS").toInt(), kTotal);
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT [NUMERO ASIENTO]) FROM MV_ASIENTOS").toInt(), kTotal);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM (SELECT NUMERO FROM MV_ASIENTOS GROUP BY NUMERO, [NUMERO ASIENTO])").toInt(),
              kTotal);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE"), kTotal);
    EXPECT_EQ(valor("SELECT MIN(NUMERO) FROM MV_ASIENTOS").toString(), "00000005");
    EXPECT_EQ(valor("SELECT MAX(NUMERO) FROM MV_ASIENTOS").toInt(), 4 + kTotal);
    EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE").toInt(), 5 + kTotal);
}

TEST_F(Grabacion, AnExpiredBookIsRefusedOnTheVouchersDate) {
    sql("UPDATE V_TA_CPTE SET VenceX = '2026-12-11 00:00:00'");
    clsNumeracion n;
    Comprobante c = propuesta(n);
    auto s = GrabaComprobante::Grabar(n, gConexion(), c, filasDe(gConexion(), c, 10));
    EXPECT_EQ(s.resultado, Resultado::Fallido);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith(
        "El rango de numeracion del comprobante CC Control nro: 1 se encuenta vencida...! Debe dar de alta un nuevo "
        "talonario para el comprobante CC"))
        << dialogos->mensajes[0].texto.toStdString();
    EXPECT_EQ(contar("MV_ASIENTOS"), 0);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE"), 0);
    // Its last day still numbers.
    dialogos->mensajes.clear();
    c.fecha = "11/12/2026";
    s = GrabaComprobante::Grabar(n, gConexion(), c, filasDe(gConexion(), c, 10));
    EXPECT_EQ(s.resultado, Resultado::Grabado) << dialogos->textosMostrados().join('|').toStdString();
}

// Every refused save tells why only once its transaction is undone: another
// desk can write while the message is on screen.
TEST_F(Grabacion, ARefusedSaveHoldsNoOtherDeskWhileItsMessageShows) {
    struct Caso {
        const char* nombre;
        QString preparar;  // SQLite text run first ("|" between statements)
        QString numero;    // empty: the books' proposal, taken under the lock
        int talonario;     // the current book before the save (0: the proposal's)
        QString mensaje;   // in the first message
    };
    // In this order: each case keeps what the one before broke.
    const QList<Caso> casos = {
        {"FueraDelRango", "", "00001500", 0, "NRO HASTA del comprobante (1000)"},
        {"SinTalonario", "", "00001500", 9, "Debe configurar la numeracioN de Comprobantes"},
        {"Vencido", "UPDATE V_TA_CPTE SET VenceX = '2026-01-01 00:00:00'", "", 0, "se encuenta vencida"},
        {"TalonarioAgotado", "UPDATE V_TA_CPTE SET VenceX = NULL, X_ULTIMO_NRO = 1000", "", 0,
         "Todos los talonarios del comprobante CC se encuentran utilizados"},
        {"FilaRechazada",
         "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 5| CREATE TRIGGER falla BEFORE INSERT ON V_MV_CTROL_CPTE BEGIN "
         "SELECT RAISE(ABORT, 'falla simulada'); END",
         "", 0, "falla simulada"},
        {"ErrorDelNumeroDeAsiento", "DROP TRIGGER falla| DROP TABLE MV_ASIENTOSCCOSTO", "", 0, "Error "},
        // The voucher type's system, read before the transaction, is never
        // taken as none.
        {"SistemaNoLeido", "DROP VIEW VT_TA_CPTE", "", 0,
         "No se pudo leer el tipo de comprobante CC: "},
        {"ErrorDelControlDelNumero",
         "UPDATE V_TA_CPTE SET EXTERNO = 'SI'| CREATE TABLE VT_TA_CPTE AS SELECT CODIGO, DESCRIPCION, SISTEMA, "
         "TALONARIO FROM TA_COMPROBANTES| DROP TABLE TA_COMPROBANTES",
         "", 9, "Error "},
        // Nor is the fiscal period of the voucher's date taken as period 1.
        {"EjercicioNoLeido", "DROP TABLE MV_EJERCICIOS", "", 9, "No se pudo leer el ejercicio contable del 12/12/2026: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const QString& sentencia : c.preparar.split('|', Qt::SkipEmptyParts)) sql(sentencia);
        clsNumeracion n;
        Comprobante comp;
        comp.tc = "CC";
        comp.fecha = "12/12/2026";
        comp.sucursal = "0001";
        comp.letra = "X";
        comp.numero = c.numero.isEmpty() ? QString("00000005") : c.numero;
        comp.numeroDelTalonario = c.numero.isEmpty();
        n.gTalonario = qint16(c.talonario ? c.talonario : 1);
        prueba::DialogosConBloqueo otraCaja(estado.base.ruta());
        EstablecerDialogos(&otraCaja);
        const auto s = GrabaComprobante::Grabar(n, gConexion(), comp, filasDe(gConexion(), comp, 10));
        EstablecerDialogos(&dialogos.guion);
        EXPECT_EQ(s.resultado, Resultado::Fallido);
        ASSERT_FALSE(otraCaja.mensajes.isEmpty());
        EXPECT_TRUE(otraCaja.mensajes.first().texto.contains(c.mensaje))
            << otraCaja.textosMostrados().join('|').toStdString();
        EXPECT_TRUE(otraCaja.todosLibres()) << otraCaja.textosMostrados().join('|').toStdString();
        EXPECT_EQ(contar("MV_ASIENTOS"), 0);
        EXPECT_EQ(contar("V_MV_CTROL_CPTE"), 0);
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    }
}

// Whoever calls the save, the ledger rows and the control row carry one key:
// branch and number padded as the control row writes them.
TEST_F(Grabacion, TheLedgerRowsAndTheControlRowCarryOneKey) {
    clsNumeracion n;
    n.gTalonario = 1;
    Comprobante comp;
    comp.tc = "CC";
    comp.fecha = "12/12/2026";
    comp.sucursal = "1";
    comp.numero = "7";
    comp.letra = "X";
    const auto s = GrabaComprobante::Grabar(n, gConexion(), comp, filasDe(gConexion(), comp, 10));
    ASSERT_EQ(s.resultado, Resultado::Grabado) << s.mensaje.toStdString();
    EXPECT_EQ(comp.sucursal + comp.numero + comp.letra, "000100000007X");
    EXPECT_EQ(contar("MV_ASIENTOS", "SUCURSAL = '0001' AND NUMERO = '00000007' AND LETRA = 'X'"), 2);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE", "SUCURSAL = '0001' AND NUMERO = '00000007' AND LETRA = 'X'"), 1);

    // A branch that is no number never reaches either table.
    comp.sucursal = "x'%_";
    comp.numero = "8";
    const auto r = GrabaComprobante::Grabar(n, gConexion(), comp, filasDe(gConexion(), comp, 10));
    EXPECT_EQ(r.resultado, Resultado::Fallido);
    EXPECT_EQ(r.mensaje, " La sucursal Informada no es Valida, la misma debe ser un número de hasta 4 cifras");
    EXPECT_EQ(contar("MV_ASIENTOS"), 2);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE"), 1);
}

// ---- Printing the entry -----------------------------------------------------

using prueba::SalidaPdf;

TEST_F(Grabacion, ASavedEntryPrintsOnTheSheetAndTheTicket) {
    cfg("NOMBRE", "Almacén O'Higgins");
    clsNumeracion n;
    Comprobante c = propuesta(n);
    ASSERT_EQ(GrabaComprobante::Grabar(n, gConexion(), c, filasDe(gConexion(), c, 1234.5)).resultado,
              Resultado::Grabado);
    // Another voucher's lines stay out.
    asiento("CC", "0001", "00000004", "X", 1, "CUENTA='9999999'; [DEBE-HABER]='D'; IMPORTE=77");

    SalidaPdf salida;
    EstablecerSalidaReporte(&salida);
    clsReporte reporte;
    for (bool ochenta : {false, true})
        ImprimeAsiento(c.tc, c.sucursal, c.numero, c.letra, "0", "0", 0, false, true, ochenta, &reporte);
    EstablecerSalidaReporte(nullptr);
    ASSERT_EQ(salida.pdfs.size(), 2) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_LT(salida.paginas[1].pageSize().size(QPageSize::Millimeter).width(), 81);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QString texto = salida.texto(i);
        const QString plano = texto.simplified();
        EXPECT_TRUE(plano.contains("Almacén O'Higgins")) << texto.toStdString();
        EXPECT_TRUE(plano.contains("1110101") && plano.contains("Caja efectivo")) << texto.toStdString();
        EXPECT_TRUE(plano.contains("5110101") && plano.contains("Fletes y acarreos")) << texto.toStdString();
        EXPECT_FALSE(plano.contains("9999999"));
        EXPECT_TRUE(plano.contains("Totales 1.234,50 1.234,50")) << texto.toStdString();
    }
}

TEST_F(Grabacion, SelectionFormulaByVoucherOrByEntry) {
    EXPECT_EQ(FormulaAsiento("CC  ", "0001", "00000012", "X", "0", "0", 0),
              "{MV_ASIENTOS.TC} = 'CC' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000012' AND "
              "{MV_ASIENTOS.LETRA} = 'X'");
    EXPECT_EQ(FormulaAsiento("CC", "0001", "00000012", "X", "3", " 125 ", 2024),
              "{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'CC' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
              "{MV_ASIENTOS.NUMERO} = '00000012' AND {MV_ASIENTOS.LETRA} = 'X' AND {MV_ASIENTOS.MES_OPERATIVO} = 3 AND "
              "{MV_ASIENTOS.NUMERO ASIENTO} = 125");
    // A period held as text selects by entry, even "0".
    EXPECT_TRUE(FormulaAsiento("CC", "0001", "1", "X", "0", "0", QString("0")).startsWith("{MV_ASIENTOS.PERIODO} = '0'"));
}

TEST_F(Grabacion, CostCentreEntryPrintsItsCentres) {
    cfg("NOMBRE", "Almacén");
    asiento("CC", "0001", "00000003", "X", 1,
            "CUENTA='5110101'; [DEBE-HABER]='D'; IMPORTE=100; PERIODO=7; MES_OPERATIVO=3; [NUMERO ASIENTO]=9");
    sql("INSERT INTO MV_ASIENTOSCCOSTO (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, CENTROCOSTO, [DEBE-HABER], "
        "IMPORTE, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO]) VALUES ('CC  ', '0001', '00000003', 'X', 1, '5110101', "
        "'VENTAS', 'D', 100, 7, 3, 9)");
    SalidaPdf salida;
    EstablecerSalidaReporte(&salida);
    clsReporte reporte;
    ImprimeAsiento("CC", "0001", "00000003", "X", "3", "9", 7, true, true, true, &reporte);
    EstablecerSalidaReporte(nullptr);
    ASSERT_EQ(salida.pdfs.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_TRUE(salida.texto(0).contains("VENTAS")) << salida.texto(0).toStdString();
}

}  // namespace
