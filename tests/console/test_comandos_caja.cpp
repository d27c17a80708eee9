// The console's commands on the cash box, driven through a stand-in of the
// window on scratch databases: re-open, the daily closing with the transfer
// of the balance, the X and Z closings and "Transferencias".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <iostream>

#include "BaseComandos.h"
#include "BaseTemporal.h"
#include "BaseTomada.h"
#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ConsolaFalsa.h"
#include "DialectoSQL.h"
#include "DialectoSQLPruebas.h"
#include "Dialogos.h"
#include "EsperaInicio.h"
#include "EstadoEjecucion.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ProgramaSustituto.h"
#include "RendicionCaja.h"
#include "ResumenTicket.h"
#include "SalidaReporte.h"
#include "TextosSqlServer.h"
#include "clsFunciones.h"
#include "clsReporte.h"
#include "clsEstacion.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using prueba::ConsolaFalsa;
using prueba::GuionConPausa;

using prueba::SalidaFalsa;

class Comandos : public ::testing::Test {
protected:
    explicit Comandos(bool demo) : base(demo) {}
    void SetUp() override {
        ReiniciarEstado();
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
        Estado().gUsuario = QStringLiteral("CAJERO1");
        Estado().gUNegocio = QStringLiteral("   1");
        Estado().gCantidadDecimales = QStringLiteral("2");
        EstablecerDialogos(&guion);
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 13), QTime(22, 15, 0)); });
        EstablecerSalidaReporte(&salida);
        clsReporte::EstablecerCarpetaPlantillas({});
    }
    void abrir() {
        clsConexionBD& cn = gConexion();
        cn.ServidorConexion = QStringLiteral("SQLITE");
        cn.BaseConexion = base.ruta();
        ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        EstablecerFechaServidor(nullptr);
        EstablecerDialogos(nullptr);
        gConexion().Cerrar();
        ReiniciarEstado();
    }
    void ejecutar(const QString& sql) { prueba::EjecutarEn(base, sql); }
    void clave(const QString& nombre, const QString& valor) { prueba::FijarClave(base, nombre, valor); }
    // Balances the database refuses at their INSERT, so a closing fails
    // halfway; the tables such a closing writes.
    QStringList rechazarSaldos() {
        ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON V_MV_CIERRECAJA02 BEGIN "
                                "SELECT RAISE(ABORT, 'saldo rechazado'); END"));
        return {QStringLiteral("V_MV_CIERRECAJA"), QStringLiteral("V_MV_COMANDACAB"), QStringLiteral("V_MV_CIERRECAJA02")};
    }
    QList<QStringList> volcados(const QStringList& tablas) {
        QList<QStringList> r;
        for (const QString& t : tablas) r << volcado(t);
        return r;
    }
    // Every row of a table, one text per row, for "left as it was".
    QStringList volcado(const QString& tabla) {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabla)));
        QStringList filas;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << (q.value(i).isNull() ? QStringLiteral("~") : q.value(i).toString());
            filas << campos.join(QLatin1Char('|'));
        }
        return filas;
    }
    QMap<QString, double> saldosCierre(int id) {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CUENTA, IMPORTE FROM V_MV_CIERRECAJA02 WHERE IDCIERRE = %1").arg(id)));
        QMap<QString, double> r;
        while (q.next()) {
            EXPECT_FALSE(r.contains(q.value(0).toString())) << "two rows for " << q.value(0).toString().toStdString();
            r.insert(q.value(0).toString(), q.value(1).toDouble());
        }
        return r;
    }
    QStringList mostrados() const { return guion.textosMostrados(); }

    prueba::TempPropio temp;
    BaseTemporal base;
    GuionConPausa guion;
    SalidaFalsa salida;
    ConsolaFalsa consola;
    ComandosCaja comandos{consola};
};

// ---- The small day worked out by hand (13/12/2026, closing 5 of box 1) -------------

// Box 1 up to and including 13/12: cash 1000 + 500 + 150 - 80 - 50 + 70 - 100
// + 40 and 999 of the day before = 2529; cheques 300 + 30 = 330; Visa 200.
const QMap<QString, double> kSaldosCaja1{{QStringLiteral("1110101"), 2529},
                                         {QStringLiteral("1110201"), 330},
                                         {QStringLiteral("1110301"), 200}};

class ComandosDiaChico : public Comandos {
protected:
    ComandosDiaChico() : Comandos(false) {}
    void SetUp() override {
        Comandos::SetUp();
        prueba::CargarDiaChico([this](const QString& sql) { ejecutar(sql); });
        abrir();
        consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = QStringLiteral("13/12/2026");
        consola.caja = QStringLiteral("1    CAJA UNO");
        consola.cajaReporte = QStringLiteral("   1");
    }
    QVariant valor(const QString& sql) { return base.valor(sql); }
    // The page of box 1 (or of every box) for 12/12 to 13/12, every section
    // shown, written whole.
    void paginaEntera(bool todasCajas, bool rango) {
        prueba::ProgresoPrueba progreso;
        SeleccionComprobantes seleccion;
        InformeCaja informe{progreso, seleccion};
        EstadoInforme estado;
        EntradaInforme e;
        e.TextoFecha = e.FhRangoHasta = QStringLiteral("13/12/2026");
        e.FhRangoDesde = QStringLiteral("12/12/2026");
        e.TextoCaja = QStringLiteral("1    CAJA UNO");
        e.TodasCajas = todasCajas;
        e.CierreCajaRango = rango;
        e.ArchTemp = temp.ruta(todasCajas ? QStringLiteral("CRM_todas.html") : QStringLiteral("CRM_1.html"));
        prueba::MostrarTodasLasSecciones(e);
        EXPECT_EQ(informe.verDetalleCaja(e, estado), ResultadoInforme::Completo) << mostrados().join('\n').toStdString();
    }
    QString estadoDia() {
        return volcado(QStringLiteral("V_MV_COMANDACAB")).join(QLatin1Char('\n'));
    }
};

TEST(ParametroTransferencia, FieldsJoinedWithoutBlanks) {
    struct Caso {
        const char *unegocio, *caja, *desde, *hasta, *comprobantes;
        bool desdeInicio;
        const char* esperado;
    } casos[] = {
        {"   1", "   1", "13/12/2026", "13/12/2026", "", false, "@DESDECOMANDA1|1|13/12/2026|13/12/2026|"},
        {"   1", "   1", "10/12/2026", "13/12/2026", "", true, "@DESDECOMANDA1|1|01/01/1900|13/12/2026|"},
        {"2", "  12", "", "13/12/2026", "CB-000100000001X|TK-000200000009B", false,
         "@DESDECOMANDA2|12||13/12/2026|CB-000100000001X@TK-000200000009B"},
        {" 1 ", "   3", " 01/12/2026 ", "02/12/2026 ", " CB-1 | CB-2 ", false, "@DESDECOMANDA1|3|01/12/2026|02/12/2026|CB-1@CB-2"},
        {"   1", "   1", "13/12/2026", "13/12/2026", "   ", false, "@DESDECOMANDA1|1|13/12/2026|13/12/2026|"},
    };
    for (const Caso& c : casos) {
        const QString p = ComandosCaja::ParametroTransferencia(c.unegocio, c.caja, c.desde, c.hasta, c.comprobantes,
                                                               c.desdeInicio);
        EXPECT_EQ(p, QString::fromLatin1(c.esperado));
        EXPECT_FALSE(p.contains(QLatin1Char(' '))) << p.toStdString();
    }
}

TEST_F(ComandosDiaChico, DailyClosingInRangeModeTransfersClosesAndStoresTheBalances) {
    PendarSustituto pendar;
    clave(QStringLiteral("TPV_CAJADESTINO"), QStringLiteral("2"));
    consola.rango = true;
    std::optional<QString> parametro;
    QString diaDuranteAviso;
    guion.alMostrar = [&](const QString& texto) {
        if (!texto.startsWith(QStringLiteral("Cierre de Caja y Transferencia"))) return;
        // The program was started once the closing had committed, before the notice.
        parametro = pendar.parametro();
        diaDuranteAviso = valor(QStringLiteral("SELECT CERRADA || '|' || USUARIO FROM V_MV_COMANDACAB WHERE FECHA = "
                                               "'2026-12-13 00:00:00'"))
                              .toString();
    };
    for (int vez = 1; vez <= 1; ++vez) {
        guion.mensajes.clear();
        guion.respuestas = {vb::vbYes, vb::vbYes, vb::vbOK};
        consola.llamadas.clear();
        consola.desde = QStringLiteral("13/12/2026");
        comandos.CierreDiario();

        ASSERT_EQ(guion.mensajes.size(), 3) << mostrados().join('\n').toStdString();
        EXPECT_EQ(guion.mensajes[0].texto,
                  QStringLiteral("Se cerrará la caja en el rango informado: desde el 13/12/2026 hasta el 13/12/2026"));
        EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Desea realizar una transferencia ") + kCrLf +
                                               QStringLiteral(" desde la caja 1 hacia la caja 2: CAJA DOS, fecha operativa 13/12/2026") + kCrLf +
                                               QStringLiteral(" -Desea realizar la transferencia?"));
        EXPECT_EQ(guion.mensajes[1].titulo, QStringLiteral("TRANSFERENCIA ENTRE CAJAS"));
        EXPECT_EQ(guion.mensajes[1].estilo, vb::vbYesNo | vb::vbExclamation);
        EXPECT_EQ(guion.mensajes[2].titulo, QStringLiteral("Atención"));
        ASSERT_TRUE(parametro.has_value()) << "the transfer program did not run";
        EXPECT_EQ(*parametro, QStringLiteral("@DESDECOMANDA1|1|13/12/2026|13/12/2026|"));
        if (vez == 1) {
            EXPECT_EQ(diaDuranteAviso, QStringLiteral("1|CAJERO1"));
        }

        EXPECT_FALSE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).isNull());
        // The signed cash movement of the box and date, as the suite reads the column.
        EXPECT_EQ(valor(QStringLiteral("SELECT TotalEfectivo FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).toDouble(), 1530);
        EXPECT_EQ(valor(QStringLiteral("SELECT TotalCob FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).toDouble(), 840);
        EXPECT_EQ(valor(QStringLiteral("SELECT TotalEfectivoInformado FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).toDouble(),
                  2000);
        EXPECT_EQ(valor(QStringLiteral("SELECT CERRADA || '|' || USUARIO FROM V_MV_COMANDACAB WHERE FECHA = "
                                       "'2026-12-13 00:00:00'"))
                      .toString(),
                  QStringLiteral("1|CAJERO1"));
        EXPECT_EQ(saldosCierre(5), kSaldosCaja1) << "closing " << vez;
        EXPECT_EQ(consola.llamadas, (QStringList{"Imprimir", "Mensaje", "Aceptar", "Enviar"}));
        EXPECT_EQ(consola.desde, QStringLiteral("13/12/2026"));
        EXPECT_EQ(consola.cajaReporte, QStringLiteral("   1"));
    }
    // A second closing of the closed box is refused before any question,
    // transfer or write.
    const QStringList cierre = volcado(QStringLiteral("V_MV_CIERRECAJA"));
    guion.mensajes.clear();
    consola.llamadas.clear();
    parametro.reset();
    comandos.CierreDiario();
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("La caja 1 está cerrada para la fecha 13/12/2026 (Cierre Diario o "
                                                      "Z de CAJERO1, 13/12/2026 22:15): no se puede volver a cerrar; use "
                                                      "\"Abrir caja cerrada\" si necesita corregirla.")});
    EXPECT_FALSE(parametro.has_value());
    EXPECT_TRUE(consola.llamadas.isEmpty());
    EXPECT_EQ(volcado(QStringLiteral("V_MV_CIERRECAJA")), cierre);
    EXPECT_EQ(saldosCierre(5), kSaldosCaja1);
}

// A closing that fails halfway starts no transfer: the program only starts
// once the close has committed.
TEST_F(ComandosDiaChico, AWriteRefusedHalfwayLeavesEveryRowAsItWasAndStartsNoTransfer) {
    PendarConRegistro pendar(base.ruta(), QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA"));
    clave(QStringLiteral("TPV_CAJADESTINO"), QStringLiteral("2"));
    consola.rango = true;
    const QStringList tablas = rechazarSaldos();
    const QList<QStringList> antes = volcados(tablas);

    guion.respuestas = {vb::vbYes, vb::vbYes, vb::vbOK};
    comandos.CierreDiario();
    EXPECT_TRUE(pendar.Inicios().isEmpty());

    // The range and transfer questions, then the failure; no notice.
    ASSERT_EQ(guion.mensajes.size(), 3) << mostrados().join('\n').toStdString();
    EXPECT_TRUE(guion.mensajes[2].texto.contains(QStringLiteral("saldo rechazado"))) << guion.mensajes[2].texto.toStdString();
    EXPECT_EQ(guion.mensajes[2].estilo, vb::vbOKOnly);
    for (int i = 0; i < tablas.size(); ++i) EXPECT_EQ(volcado(tablas[i]), antes[i]) << tablas[i].toStdString();
    EXPECT_TRUE(consola.llamadas.isEmpty()) << consola.llamadas.join(',').toStdString();
    EXPECT_EQ(gConexion().NivelTransaccion(), 0);
}

// A dialect whose check of the transaction after a refused statement gets no
// answer, as when SQL Server's @@TRANCOUNT cannot be read.
class DialectoSinEstado : public DialectoSqlite {
public:
    std::optional<bool> TransaccionAbierta(QSqlDatabase&) const override { return std::nullopt; }
};

// A range closing whose statement is refused while the transaction's state
// cannot be read afterwards: the connection takes the transaction as undone,
// and the cashier reads that with the database's complaint, whichever of the
// closing's writes was refused. Nothing of the closing stays and no transfer
// starts. Where the state can be read the complaint is said alone.
TEST_F(ComandosDiaChico, ARefusalWhoseTransactionStateCannotBeReadIsSaidAsTakenUndone) {
    const auto reabrir = [this](bool sinEstado) {
        if (sinEstado)
            DialectoSQLPruebas::EstablecerFabrica([](DialectoSQL::Motor motor) -> std::unique_ptr<DialectoSQL> {
                if (motor != DialectoSQL::Motor::Sqlite) return nullptr;
                return std::make_unique<DialectoSinEstado>();
            });
        gConexion().Cerrar();
        abrir();
        DialectoSQLPruebas::EstablecerFabrica({});
    };
    PendarConRegistro pendar(base.ruta(), QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA"));
    clave(QStringLiteral("TPV_CAJADESTINO"), QStringLiteral("2"));
    consola.rango = true;
    const QStringList tablas{QStringLiteral("V_MV_CIERRECAJA"), QStringLiteral("V_MV_COMANDACAB"),
                             QStringLiteral("V_MV_CIERRECAJA02")};
    const QString deshecha = QStringLiteral("se la dio por deshecha");
    const struct {
        const char* nombre;
        bool sinEstado;
        const char* rechazo;  // when and on what table the trigger refuses
        const char* queja;
    } casos[] = {
        {"the balances", true, "INSERT ON V_MV_CIERRECAJA02", "saldo rechazado"},
        {"the closing record", true, "UPDATE ON V_MV_CIERRECAJA", "cierre rechazado"},
        {"the day record", true, "UPDATE ON V_MV_COMANDACAB", "dia rechazado"},
        {"the balances, the state read", false, "INSERT ON V_MV_CIERRECAJA02", "saldo rechazado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        reabrir(c.sinEstado);
        ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
                     .arg(QLatin1String(c.rechazo), QLatin1String(c.queja)));
        const QList<QStringList> antes = volcados(tablas);
        guion.mensajes.clear();
        consola.llamadas.clear();
        guion.respuestas = {vb::vbYes, vb::vbYes, vb::vbOK};
        comandos.CierreDiario();
        ejecutar(QStringLiteral("DROP TRIGGER rechazo"));

        // The range and transfer questions, then the failure; no notice.
        ASSERT_EQ(guion.mensajes.size(), 3) << mostrados().join('\n').toStdString();
        const QString dicho = guion.mensajes[2].texto;
        EXPECT_TRUE(dicho.contains(QLatin1String(c.queja))) << dicho.toStdString();
        EXPECT_EQ(dicho.contains(deshecha), c.sinEstado) << dicho.toStdString();
        EXPECT_EQ(guion.mensajes[2].estilo, vb::vbOKOnly);
        for (int i = 0; i < tablas.size(); ++i) EXPECT_EQ(volcado(tablas[i]), antes[i]) << tablas[i].toStdString();
        EXPECT_TRUE(pendar.Inicios().isEmpty());
        EXPECT_TRUE(consola.llamadas.isEmpty()) << consola.llamadas.join(',').toStdString();
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    }
}

TEST_F(ComandosDiaChico, WithoutATransferTheDateIsClosedAndItsDayRecordCreated) {
    consola.rango = true;  // the single-date road runs whatever the mode
    guion.respuestas = {vb::vbYes, vb::vbYes};
    comandos.CierreDiario();
    ASSERT_EQ(guion.mensajes.size(), 2) << mostrados().join('\n').toStdString();
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("RECUERDE: Al realizar el cierre, ya no podrá ingresar ") +
                                           kCrLf + QStringLiteral("movimientos en esta fecha 13/12/2026 en la caja 1") + kCrLf +
                                           kCrLf + QStringLiteral("-Desea realizar el cierre?"));
    EXPECT_EQ(guion.mensajes[1].titulo, QStringLiteral("Atencion"));
    EXPECT_FALSE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT CERRADA FROM V_MV_COMANDACAB WHERE FECHA = '2026-12-13 00:00:00'")).toInt(), 1);
    EXPECT_TRUE(saldosCierre(5).isEmpty());
    EXPECT_EQ(consola.llamadas, (QStringList{"Imprimir", "Mensaje", "Aceptar"}));
}

TEST_F(ComandosDiaChico, NothingIsWrittenWhenTheUserStopsOrTheDateIsNoDate) {
    struct Caso {
        const char* nombre;
        const char* fecha;
        double contado;
        QList<int> respuestas;
        QString ultimo;
    } casos[] = {
        {"notes not counted, No", "13/12/2026", 0, {vb::vbNo},
         QStringLiteral("Aún no ha informado el conteo de billetes") + kCrLf +
             QStringLiteral("-Esta seguro de realizar el cierre?")},
        {"closing question, No", "13/12/2026", 2000, {vb::vbNo}, {}},
        {"date that is no date", "31/02/2026", 2000, {}, QStringLiteral("La Fecha Ingresada no es válida!!!")},
        {"no box in the list", "13/12/2026", 2000, {}, QStringLiteral("Seleccione la caja a cerrar.")},
    };
    for (const Caso& c : casos) {
        ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = %1").arg(c.contado));
        const QStringList antes = volcado(QStringLiteral("V_MV_CIERRECAJA"));
        guion.mensajes.clear();
        guion.respuestas = c.respuestas;
        consola.fecha = QString::fromLatin1(c.fecha);
        consola.caja = c.ultimo.startsWith(QStringLiteral("Seleccione")) ? QString() : QStringLiteral("1    CAJA UNO");
        comandos.CierreDiario();
        ASSERT_FALSE(guion.mensajes.isEmpty()) << c.nombre;
        if (!c.ultimo.isEmpty()) {
            EXPECT_EQ(guion.mensajes.last().texto, c.ultimo) << c.nombre;
        }
        EXPECT_EQ(volcado(QStringLiteral("V_MV_CIERRECAJA")), antes) << c.nombre;
        EXPECT_TRUE(volcado(QStringLiteral("V_MV_COMANDACAB")).isEmpty()) << c.nombre;
        EXPECT_TRUE(consola.llamadas.isEmpty()) << c.nombre;
    }
}

// The waits for a held database on a clock of the test's own: each pause
// between two looks at the lock moves it on, and the other program lets go
// at the moment given.
struct RelojDeEsperas {
    qint64 ahora = 0;
    qint64 soltarEn = -1;  // never
    prueba::BaseTomada* otro = nullptr;
    RelojDeEsperas() {
        EsperaInicioPruebas::EstablecerReloj([this] { return ahora; });
        EsperaInicioPruebas::EstablecerPausa([this](int ms) {
            ahora += ms;
            if (otro && soltarEn >= 0 && ahora >= soltarEn) otro->Soltar();
        });
    }
    ~RelojDeEsperas() {
        EsperaInicioPruebas::EstablecerReloj(nullptr);
        EsperaInicioPruebas::EstablecerPausa(nullptr);
    }
};

// A range closing while another program holds the database: the read that
// waits says so after two seconds; a read that fails (a setting, the count of
// the notes) is never taken as a value, so the closing neither asks whether
// to close without a count nor writes, and says the lock and the command
// once. Let go within the wait, the closing goes on as ever. Time runs on a clock of the
// test's own; the other program (python3) lets go when the test says.
TEST_F(ComandosDiaChico, ARangeClosingOnAHeldDatabaseNeverTakesAFailedReadAsAValue) {
    struct Caso {
        const char* nombre;
        bool ajustesEnMemoria;  // the settings served without a read, so the count's read is the one that fails
        qint64 soltarEn;        // -1: never
        QString ultimo;         // what the last box says
    };
    const QString kRango = QStringLiteral("Se cerrará la caja en el rango informado");
    const QString kDetenido = QStringLiteral("Otro programa tiene en uso la base de datos \"") +
                              QDir::toNativeSeparators(base.ruta()) +
                              QStringLiteral("\" y no la liberó dentro del tiempo de espera: \"Cierre Diario\" se detuvo.");
    const Caso casos[] = {
        {"the count's read fails", true, -1, kDetenido},
        {"the first setting's read fails", false, -1, kDetenido},
        {"let go at 3 s", false, 3000, kRango},
    };
    ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = 2000"));
    consola.rango = true;
    RelojDeEsperas reloj;
    qint64& ahora = reloj.ahora;
    const QStringList programas = ProgramasConCacheCfg();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gCacheCfg() = CacheConfiguracion{};
        ProgramasConCacheCfg() = programas;
        if (c.ajustesEnMemoria) {
            ProgramasConCacheCfg() = {NombreEjecutable().toUpper()};
            for (const QString& clave : {QStringLiteral("EFCierreCajaConSaldoanterior"),
                                         QStringLiteral("ESMOZO_CAJERO1"), QStringLiteral("TPV_CAJADESTINO")})
                CfgCacheGuardar(clave, QStringLiteral(" "), {});
        }
        const QStringList antes = volcado(QStringLiteral("V_MV_CIERRECAJA"));
        guion.mensajes.clear();
        guion.respuestas = {vb::vbNo};
        ahora = 0;
        reloj.soltarEn = c.soltarEn;
        {
            prueba::BaseTomada elOtro(base.ruta());
            ASSERT_TRUE(elOtro.tomada);
            reloj.otro = &elOtro;
            comandos.CierreDiario();
            reloj.otro = nullptr;
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(guion.avisoVisible);

        QStringList cajas, avisos;
        for (const DialogosGuion::Mensaje& m : std::as_const(guion.mensajes))
            (m.tipo == QLatin1String("Aviso") ? avisos : cajas) << m.texto;
        ASSERT_FALSE(avisos.isEmpty());
        EXPECT_TRUE(avisos.first().startsWith(QStringLiteral("Otro programa tiene en uso la base de datos \"") +
                                              QDir::toNativeSeparators(base.ruta()) + u'"'))
            << avisos.first().toStdString();
        ASSERT_FALSE(cajas.isEmpty());
        EXPECT_TRUE(cajas.last().startsWith(c.ultimo)) << cajas.join('\n').toStdString();
        for (const QString& t : std::as_const(cajas))
            EXPECT_FALSE(t.startsWith(QStringLiteral("Aún no ha informado el conteo"))) << t.toStdString();
        if (c.soltarEn < 0) {
            EXPECT_TRUE(cajas.last().contains(DialectoSQL::TextoEsperaBloqueo())) << cajas.last().toStdString();
            // One read waited, gave up at the connection's wait, and the
            // closing stopped there with one message.
            const qint64 espera = gConexion().EsperaBloqueoMs();
            EXPECT_GE(ahora, espera);
            EXPECT_LT(ahora, 2 * espera);
            EXPECT_EQ(cajas.size(), 1) << cajas.join('\n').toStdString();
            EXPECT_EQ(avisos.size(), 1) << avisos.join('\n').toStdString();
        }
        EXPECT_EQ(volcado(QStringLiteral("V_MV_CIERRECAJA")), antes);
        EXPECT_TRUE(volcado(QStringLiteral("V_MV_COMANDACAB")).isEmpty());
        EXPECT_TRUE(consola.llamadas.isEmpty()) << consola.llamadas.join(',').toStdString();
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    }
    ProgramasConCacheCfg() = programas;
    gCacheCfg() = CacheConfiguracion{};
}

// "Abrir caja cerrada" while another program holds the database: the reads
// it decides on (the balances, the closing, its vouchers) fail, and that is
// neither "already transferred" nor "no vouchers": it says the lock and the
// command once, asks nothing and releases nothing.
TEST_F(ComandosDiaChico, AReopenWhoseReadsFailSaysSoAndReleasesNothing) {
    ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET FechaCierre = '2026-12-13 22:00:00', Usuario = 'CAJERO1' "
                            "WHERE IdCierre = 5"));
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '5' WHERE TC = 'CB  ' AND NUMERO = '00000001'"));
    const QStringList tablas{QStringLiteral("V_MV_CIERRECAJA"), QStringLiteral("V_MV_CIERRECAJA02"),
                             QStringLiteral("MV_ASIENTOS")};
    const QList<QStringList> antes = volcados(tablas);
    RelojDeEsperas reloj;
    guion.respuestas = {vb::vbYes, vb::vbYes};
    {
        prueba::BaseTomada elOtro(base.ruta());
        ASSERT_TRUE(elOtro.tomada);
        comandos.AbrirCaja();
    }
    QStringList cajas;
    for (const DialogosGuion::Mensaje& m : std::as_const(guion.mensajes))
        if (m.tipo != QLatin1String("Aviso")) cajas << m.texto;
    ASSERT_EQ(cajas.size(), 1) << cajas.join('\n').toStdString();
    EXPECT_TRUE(cajas.first().startsWith(QStringLiteral("Otro programa tiene en uso la base de datos \"") +
                                         QDir::toNativeSeparators(base.ruta()) +
                                         QStringLiteral("\" y no la liberó dentro del tiempo de espera: \"Abrir caja "
                                                        "cerrada\" se detuvo. No se grabó nada.")))
        << cajas.first().toStdString();
    EXPECT_TRUE(cajas.first().contains(DialectoSQL::TextoEsperaBloqueo())) << cajas.first().toStdString();
    // One read waited, and gave up at the connection's wait.
    EXPECT_GE(reloj.ahora, gConexion().EsperaBloqueoMs());
    EXPECT_LT(reloj.ahora, 2 * gConexion().EsperaBloqueoMs());
    EXPECT_EQ(volcados(tablas), antes);
    EXPECT_TRUE(consola.llamadas.isEmpty()) << consola.llamadas.join(',').toStdString();
}

// A closed closing whose receipts CB 1 and CB 2 were handed over with it.
TEST_F(ComandosDiaChico, ReopenAsksBothQuestionsBeforeReleasingAnything) {
    struct Caso {
        const char* nombre;
        QList<int> respuestas;
        bool trabado;  // a write of the re-open is refused
        bool reabre;
    } casos[] = {
        {"No to the release", {vb::vbNo}, false, false},
        {"Yes then No", {vb::vbYes, vb::vbNo}, false, false},
        {"Yes, Yes but the day record refuses", {vb::vbYes, vb::vbYes}, true, false},
        {"Yes, Yes", {vb::vbYes, vb::vbYes}, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS trabado"));
        ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET FechaCierre = '2026-12-13 22:00:00', Usuario = 'CAJERO1', "
                                "TotalVenta = 1000 WHERE IdCierre = 5"));
        ejecutar(QStringLiteral("INSERT OR REPLACE INTO V_MV_COMANDACAB (FECHA, CERRADA, USUARIO) VALUES "
                                "('2026-12-13 00:00:00', 1, 'CAJERO1')"));
        ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '5' WHERE TC = 'CB  ' AND NUMERO IN "
                                "('00000001', '00000002')"));
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA02"));
        ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA02 (IDCIERRE, CUENTA, IMPORTE) VALUES (5, '1110101', 2529), "
                                "(5, '1110201', 330), (4, '1110101', 12)"));
        if (c.trabado)
            ejecutar(QStringLiteral("CREATE TRIGGER trabado BEFORE UPDATE ON V_MV_COMANDACAB BEGIN "
                                    "SELECT RAISE(ABORT, 'dia trabado'); END"));
        const QStringList tablas{QStringLiteral("V_MV_CIERRECAJA"), QStringLiteral("V_MV_COMANDACAB"),
                                 QStringLiteral("V_MV_CIERRECAJA02"), QStringLiteral("MV_ASIENTOS")};
        const QList<QStringList> antes = volcados(tablas);
        guion.mensajes.clear();
        guion.respuestas = c.respuestas;
        consola.llamadas.clear();

        comandos.AbrirCaja();

        ASSERT_FALSE(guion.mensajes.isEmpty());
        EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Aviso"));
        EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("Este cierre tiene comprobantes aplicados.")));
        if (c.respuestas.size() > 1) {
            EXPECT_EQ(guion.mensajes[1].texto,
                      QStringLiteral("Se procederá a abrir la fecha operativa 13/12/2026 de la caja 1") + kCrLf +
                          QStringLiteral("-Esta seguro?"));
        }
        if (!c.reabre) {
            for (int i = 0; i < tablas.size(); ++i) EXPECT_EQ(volcado(tablas[i]), antes[i]) << tablas[i].toStdString();
            EXPECT_TRUE(consola.llamadas.isEmpty());
            if (c.trabado) {
                EXPECT_TRUE(guion.mensajes.last().texto.contains(QStringLiteral("dia trabado")));
            }
            continue;
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE OrdenDeCompra = '5'")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE OrdenDeCompra = '7'")).toInt(), 2);
        EXPECT_EQ(volcado(QStringLiteral("V_MV_CIERRECAJA02")).size(), 1);  // only the other closing's row
        EXPECT_TRUE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).isNull());
        EXPECT_EQ(valor(QStringLiteral("SELECT TotalVenta FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).toDouble(), 0);
        EXPECT_TRUE(valor(QStringLiteral("SELECT CERRADA FROM V_MV_COMANDACAB")).isNull());
        EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("La caja    1 ha sido abierta con exito"));
        EXPECT_EQ(consola.llamadas, QStringList{QStringLiteral("Aceptar")});
    }
}

// A box whose balances are all used up by a transfer, closed without
// vouchers handed over: the reminder, one question, and the balance rows of
// the closing stay.
TEST_F(ComandosDiaChico, ReopenWithoutHandedOverVouchersKeepsTheBalancesAndRemindsOfATransfer) {
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = NULL"));
    ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET FechaCierre = '2026-12-13 22:00:00' WHERE IdCierre = 5"));
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA02 (IDCIERRE, CUENTA, IMPORTE) VALUES (5, '1110101', 2529)"));
    // Everything of the day left the box.
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET [DEBE-HABER] = 'H' WHERE IdCajas = '   1' AND FECHA = "
                            "'2026-12-13 00:00:00' AND CUENTA IN ('1110101', '1110201', '1110301')"));
    guion.respuestas = {vb::vbOK, vb::vbYes};
    comandos.AbrirCaja();
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("Esta caja ya tienen realizada la transferencia, se recomienda "
                                                       "anular la transferencia para abrir nuevamente la caja"),
                                        QStringLiteral("Se procederá a abrir la fecha operativa 13/12/2026 de la caja 1") + kCrLf +
                                            QStringLiteral("-Esta seguro?"),
                                        QStringLiteral("La caja    1 ha sido abierta con exito")}));
    EXPECT_TRUE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).isNull());
    EXPECT_EQ(saldosCierre(5).size(), 1);
    EXPECT_EQ(consola.llamadas, QStringList{QStringLiteral("Aceptar")});
}

// A waiter always transfers, without a question and, with no destination
// box, without a program; the closing still registers with the server.
TEST_F(ComandosDiaChico, AWaitersClosingTakesTheTransferRoadWithoutAProgram) {
    clave(QStringLiteral("ESMOZO_CAJERO1"), QStringLiteral(" si "));
    comandos.CierreDiario();
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Cierre de Caja y Transferencia") + kCrLf +
                                       QStringLiteral("Pulse Aceptar para continuar")});
    EXPECT_FALSE(valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT CERRADA FROM V_MV_COMANDACAB WHERE FECHA = '2026-12-13 00:00:00'")).toInt(), 1);
    EXPECT_EQ(consola.llamadas, (QStringList{"Imprimir", "Mensaje", "Aceptar", "Enviar"}));
    EXPECT_TRUE(consola.desde.isEmpty());
}

// A range of two dates: the program gets the whole range, but only its end
// is closed and only its balances are written.
TEST_F(ComandosDiaChico, InRangeModeOnlyTheRangeEndIsClosed) {
    PendarSustituto pendar;
    clave(QStringLiteral("TPV_CAJADESTINO"), QStringLiteral("2"));
    consola.rango = true;
    consola.desde = QStringLiteral("12/12/2026");
    guion.respuestas = {vb::vbYes, vb::vbYes, vb::vbOK};
    comandos.CierreDiario();
    const auto parametro = pendar.parametro();
    ASSERT_TRUE(parametro.has_value());
    EXPECT_EQ(*parametro, QStringLiteral("@DESDECOMANDA1|1|12/12/2026|13/12/2026|"));
    EXPECT_EQ(volcado(QStringLiteral("V_MV_COMANDACAB")).size(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA WHERE FechaOperativa = '2026-12-12 00:00:00'"))
                  .toInt(),
              0);
    EXPECT_EQ(saldosCierre(5), kSaldosCaja1);
    EXPECT_EQ(consola.desde, QStringLiteral("13/12/2026"));
}

TEST_F(ComandosDiaChico, TransferenciasStartsTheProgramAndThenGivesItsTwoNotices) {
    PendarSustituto pendar;
    clave(QStringLiteral("EFCierreCajaConSaldoanterior"), QStringLiteral("si"));
    consola.rango = true;
    consola.incluidos = QStringLiteral("CB-000100000001X|CB-000100000002X");
    comandos.Transferencias();
    const auto parametro = pendar.parametro();
    ASSERT_TRUE(parametro.has_value());
    EXPECT_EQ(*parametro, QStringLiteral("@DESDECOMANDA1|1|01/01/1900|13/12/2026|CB-000100000001X@CB-000100000002X"));
    EXPECT_EQ(mostrados(), (QStringList{QStringLiteral("Transferencia de Caja, pulse aceptar para continuar"),
                                        QStringLiteral("Transferencia de Caja, pulse aceptar")}));
    EXPECT_TRUE(consola.llamadas.isEmpty());
}

// A data folder and suite INI file of their own, where the transfer program
// is missing, present without the right to run, or present and runnable by
// its mode but failing to start (its interpreter does not exist).
class PendarQueNoArranca {
public:
    enum Tipo { Falta, SinPermiso, NoArranca };
    explicit PendarQueNoArranca(Tipo tipo) {
        m_homeAntes = qgetenv("CIERRECAJA_HOME");
        qputenv("CIERRECAJA_HOME", m_carpeta.path().toUtf8());
        EstablecerArchivoIniSuite(Ini());
        if (tipo == Falta) return;
        QFile f(Ruta());
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("script");
        f.write("#!/no/existe/interprete\n");
        f.close();
        f.setPermissions(tipo == SinPermiso ? QFile::ReadOwner | QFile::WriteOwner
                                            : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        clsArchivoIni::GrabarIni(Ini(), kSeccionProgramasSuite, QStringLiteral("Pendar"), Ruta());
    }
    ~PendarQueNoArranca() {
        EstablecerArchivoIniSuite({});
        qputenv("CIERRECAJA_HOME", m_homeAntes);
    }
    QString Ini() const { return m_carpeta.filePath(QStringLiteral("vxcfg00.ini")); }
    // Where the program is looked for (the data folder) or was put.
    QString Ruta() const { return m_carpeta.filePath(QStringLiteral("Pendar")); }

private:
    QTemporaryDir m_carpeta;
    QByteArray m_homeAntes;
};

// A daily closing whose transfer program does not start: the box is closed
// once (record, day, balances of the range) and one message says so, that
// the balance was not transferred, why, and that "Transferencias" sends it;
// no notice of a transfer. The closing goes on with print, mail, the report
// and the central server, and a second closing is refused.
TEST_F(ComandosDiaChico, ADailyClosingWhoseTransferDidNotStartSaysTheBoxIsClosedAndTheBalanceNotSent) {
    const struct {
        const char* nombre;
        PendarQueNoArranca::Tipo tipo;
        bool rango;
        const char* motivo;
    } casos[] = {
        {"missing", PendarQueNoArranca::Falta, false, "El programa de transferencias entre cajas no está instalado."},
        {"not executable", PendarQueNoArranca::SinPermiso, true,
         "El programa de transferencias entre cajas no se puede ejecutar: "},
        {"fails to start", PendarQueNoArranca::NoArranca, false,
         "El programa de transferencias entre cajas no se pudo iniciar: "},
    };
    clave(QStringLiteral("TPV_CAJADESTINO"), QStringLiteral("2"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case closes the box open again.
        ASSERT_TRUE(CierreAperturaCaja::ReabrirCaja(QStringLiteral("1"), QStringLiteral("13/12/2026")));
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA02"));
        PendarQueNoArranca pendar(c.tipo);
        consola.rango = c.rango;
        consola.desde = consola.hasta = QStringLiteral("13/12/2026");
        consola.llamadas.clear();
        guion.mensajes.clear();
        // The range question in range mode, the transfer question, the message.
        guion.respuestas = c.rango ? QList<int>{vb::vbYes, vb::vbYes, vb::vbOK} : QList<int>{vb::vbYes, vb::vbOK};
        comandos.CierreDiario();

        const QStringList dichos = mostrados();
        ASSERT_EQ(dichos.size(), c.rango ? 3 : 2) << dichos.join("\n|").toStdString();
        EXPECT_TRUE(dichos[dichos.size() - 2].startsWith(QStringLiteral("Desea realizar una transferencia")));
        const QString aviso = dichos.last();
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("La caja 1 quedó cerrada para la fecha 13/12/2026, pero su saldo no "
                                                    "se transfirió.")))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QString::fromUtf8(c.motivo))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(pendar.Ruta()))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("\"Transferencias\""))) << aviso.toStdString();
        EXPECT_EQ(guion.mensajes.last().estilo, vb::vbOKOnly | vb::vbExclamation);
        for (const QString& d : dichos) {
            EXPECT_FALSE(d.contains(QStringLiteral("Cierre de Caja y Transferencia"))) << d.toStdString();
            EXPECT_FALSE(d.contains(QStringLiteral("Opcion no Implementada"))) << d.toStdString();
            EXPECT_FALSE(d.contains(QStringLiteral("@Password"))) << d.toStdString();
        }

        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = "
                                       "'2026-12-13 00:00:00' AND FechaCierre IS NOT NULL"))
                      .toInt(),
                  1);
        EXPECT_EQ(valor(QStringLiteral("SELECT CERRADA FROM V_MV_COMANDACAB WHERE FECHA = '2026-12-13 00:00:00'")).toInt(), 1);
        if (c.rango) EXPECT_EQ(saldosCierre(5), kSaldosCaja1);
        EXPECT_EQ(consola.llamadas, (QStringList{"Imprimir", "Mensaje", "Aceptar", "Enviar"}));

        // The closed box takes no second closing and no second message.
        const QStringList cierre = volcado(QStringLiteral("V_MV_CIERRECAJA"));
        guion.mensajes.clear();
        consola.llamadas.clear();
        comandos.CierreDiario();
        ASSERT_EQ(mostrados().size(), 1);
        EXPECT_TRUE(mostrados()[0].contains(QStringLiteral("no se puede volver a cerrar"))) << mostrados()[0].toStdString();
        EXPECT_EQ(volcado(QStringLiteral("V_MV_CIERRECAJA")), cierre);
        EXPECT_TRUE(consola.llamadas.isEmpty());

        // "Transferencias" then says the same reason once, alone.
        guion.mensajes.clear();
        comandos.Transferencias();
        ASSERT_EQ(mostrados().size(), 1) << mostrados().join("\n|").toStdString();
        EXPECT_TRUE(mostrados()[0].startsWith(QString::fromUtf8(c.motivo))) << mostrados()[0].toStdString();
        EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Transferencias"));
    }
}

TEST_F(ComandosDiaChico, TransferenciasWithoutTheProgramGivesNoNotices) {
    QTemporaryDir vacia;
    const QByteArray homeAntes = qgetenv("CIERRECAJA_HOME");
    qputenv("CIERRECAJA_HOME", vacia.path().toUtf8());
    EstablecerArchivoIniSuite(vacia.filePath(QStringLiteral("vxcfg00.ini")));
    comandos.Transferencias();
    EstablecerArchivoIniSuite({});
    qputenv("CIERRECAJA_HOME", homeAntes);
    // One box that says the program is missing and where it was looked for.
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("El programa de transferencias entre cajas no está instalado.\r\n"
                                                      "Se lo buscó en: ") +
                                       QDir(vacia.path()).absoluteFilePath(QStringLiteral("Pendar")) +
                                       QStringLiteral("\r\nIndique su ubicación con la clave Pendar de la sección "
                                                      "[ProgramasSuite] de ") +
                                       vacia.filePath(QStringLiteral("vxcfg00.ini")) + QStringLiteral(".")});
}

// ---- The demo day (12/12/2026, boxes 1 to 3) -----------------------------------------

// ---- The same day as SQL Server receives it ------------------------------------------

// The day's commands recorded through the SQL Server dialect's answers over
// the SQLite file: the report in range mode, a new day's record made by an
// X, the float and the count, a range closing with transfer refused halfway and then done, and a
// re-open. Every text sent is one statement, every id is read by a
// statement of its own, each session's first statements pin what the server
// would otherwise take from the login, and a T-SQL parser reads every text.
TEST_F(ComandosDiaChico, OnSqlServerEveryTextIsOneStatementEveryIdIsReadAloneAndAFailedClosingIsUndoneAndSaid) {
    // Every connection the day opens is recorded, this test's only.
    prueba::RegistrandoSqlServer registrando;
    const DialectoSQLPruebas::RegistroSqlServer& registro = registrando.registro;
    gConexion().Cerrar();
    abrir();
    PendarSustituto pendar;
    clave(QStringLiteral("TPV_CAJADESTINO"), QStringLiteral("2"));
    auto caja = [&](const char* codigo, const char* nombre) {
        consola.caja = QString::fromLatin1(codigo) + QStringLiteral("    ") + QString::fromLatin1(nombre);
        consola.cajaReporte = clsFunciones::CompletarCodigo(QString::fromLatin1(codigo), 4);
    };
    // The report of box 1 in range mode, every section shown.
    paginaEntera(false, false);

    // An X on a box with no record for the day: the record is made, its id
    // read, and the box closed under that id.
    caja("2", "CAJA DOS");
    guion.respuestas = {vb::vbYes, vb::vbYes};
    comandos.CierreX();
    const QVariant idNuevo =
        base.valor(QStringLiteral("SELECT IdCierre FROM V_MV_CIERRECAJA WHERE IdCaja = '   2' AND FechaCierre IS NOT NULL"));
    EXPECT_EQ(idNuevo.toInt(), 6) << mostrados().join('\n').toStdString();

    // The float and the count of box 1.
    CierreAperturaCaja::GrabaCambioInicial(QStringLiteral("1"), QStringLiteral("13/12/2026"), 1000);
    CierreAperturaCaja::GrabaEfectivoInformado(QStringLiteral("1"), QStringLiteral("13/12/2026"), 2000);

    // A range closing with transfer whose balances the database refuses:
    // nothing of the closing stays and the refusal is said.
    caja("1", "CAJA UNO");
    consola.rango = true;
    const QStringList tablas = rechazarSaldos();
    const QList<QStringList> antes = volcados(tablas);
    guion.mensajes.clear();
    guion.respuestas = {vb::vbYes, vb::vbYes, vb::vbOK};
    const qsizetype inicioRechazo = registro.conexiones.last()->size();
    comandos.CierreDiario();
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_TRUE(guion.mensajes.last().texto.contains(QStringLiteral("saldo rechazado"))) << mostrados().join('\n').toStdString();
    for (int i = 0; i < tablas.size(); ++i) EXPECT_EQ(volcado(tablas[i]), antes[i]) << tablas[i].toStdString();
    const QStringList rechazo = registro.conexiones.last()->mid(inicioRechazo);
    const auto refusedAt = std::find_if(rechazo.cbegin(), rechazo.cend(), [](const QString& s) {
        return s.startsWith(QStringLiteral("INSERT INTO V_MV_CIERRECAJA02"));
    });
    ASSERT_NE(refusedAt, rechazo.cend()) << rechazo.join('\n').toStdString();
    // Nothing but the undoing follows the refused statement.
    EXPECT_TRUE(std::none_of(refusedAt + 1, rechazo.cend(), [](const QString& s) {
        return s.startsWith(QStringLiteral("INSERT")) || s.startsWith(QStringLiteral("UPDATE"));
    })) << rechazo.join('\n').toStdString();
    EXPECT_TRUE(rechazo.contains(QStringLiteral("ROLLBACK TRANSACTION"))) << rechazo.join('\n').toStdString();
    ejecutar(QStringLiteral("DROP TRIGGER rechazo"));

    // The same closing, now accepted.
    guion.mensajes.clear();
    guion.respuestas = {vb::vbYes, vb::vbYes, vb::vbOK};
    comandos.CierreDiario();
    EXPECT_FALSE(base.valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).isNull())
        << mostrados().join('\n').toStdString();
    EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA02 WHERE IDCIERRE = 5")).toInt(), 3);
    EXPECT_TRUE(pendar.parametro().has_value());

    // And the re-open of box 1, which asks for the box's later closings.
    guion.mensajes.clear();
    guion.respuestas = {};
    comandos.AbrirCaja();
    EXPECT_TRUE(base.valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).isNull())
        << mostrados().join('\n').toStdString();

    // ---- What was sent ----
    ASSERT_FALSE(registro.conexiones.isEmpty());
    const QStringList apertura{QStringLiteral("SET NOCOUNT ON"), QStringLiteral("SET XACT_ABORT ON"),
                               QStringLiteral("SET DATEFORMAT dmy"), QStringLiteral("SET LOCK_TIMEOUT %1").arg(
                                                                         gConexion().EsperaBloqueoMs())};
    for (const auto& c : registro.conexiones) EXPECT_EQ(c->mid(0, 4), apertura) << c->join('\n').toStdString();

    const QStringList todos = registro.Todos();
    EXPECT_EQ(prueba::TextosNoSueltos(todos), QStringList{}) << prueba::TextosNoSueltos(todos).join('\n').toStdString();
    // The dates and the joined texts as the server's dialect writes them.
    EXPECT_EQ(prueba::FormasDeSqlite(todos), QStringList{}) << prueba::FormasDeSqlite(todos).join('\n').toStdString();
    for (const QString& forma : {QStringLiteral("FechaOperativa = '13/12/2026'"), QStringLiteral("'12/12/2026'"),
                                 QStringLiteral("SUCURSAL + NUMERO + LETRA"),
                                 QStringLiteral("FechaOperativa > '13/12/2026' AND FechaCierre IS NOT NULL")})
        EXPECT_TRUE(std::any_of(todos.cbegin(), todos.cend(), [&](const QString& t) { return t.contains(forma); }))
            << forma.toStdString();
    // Every new closing record's id is read by the very next statement.
    int altas = 0;
    for (const auto& c : registro.conexiones) {
        for (qsizetype i = 0; i < c->size(); ++i) {
            if (!c->at(i).startsWith(QStringLiteral("INSERT INTO V_MV_CIERRECAJA ("))) continue;
            ++altas;
            ASSERT_LT(i + 1, c->size());
            EXPECT_TRUE(c->at(i + 1).startsWith(QStringLiteral("Select IdCierre from V_Mv_CierreCaja where idCaja = ")))
                << c->at(i + 1).toStdString();
        }
    }
    EXPECT_EQ(altas, 1);

    // A T-SQL parser reads every text as one statement. With them, the SQL
    // Server texts a day on the embedded database does not reach: the chosen
    // vouchers' session table, the re-open's held-back triggers, a concept
    // typed with a backslash at a line's end.
    const DialectoSqlServer servidor;
    const QStringList soloServidor{
        servidor.SqlCrearComprobantesElegidos(), QStringLiteral("ALTER TABLE MV_ASIENTOS DISABLE TRIGGER ALL"),
        QStringLiteral("UPDATE MV_ASIENTOS SET CONCEPTO = ") + servidor.LiteralTexto(QStringLiteral("Pago d'Angelo\\\r\nseña")) +
            QStringLiteral(" WHERE OrdenDeCompra=5")};
    const prueba::LecturaTsql lectura = prueba::LeerComoTsql(todos + soloServidor);
    EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
    std::cout << lectura.salida.toStdString();
}

// The page over every box and what follows it, as SQL Server receives them:
// box 2's float, box 1 closed by "Cierre X " in range mode, the page of every
// box (each box's float, closing and count, every drawer's previous balance)
// in normal and range mode with the previous balances, every command of one
// box refused while every box is on screen, and "Transferencias" on the
// closed box, which reads what its closing's transfer marked (no choice is
// kept there). Every text is one
// statement a T-SQL parser reads, with the server's dates and joins.
TEST_F(ComandosDiaChico, OnSqlServerThePageOverEveryBoxItsRefusalsAndAClosedBoxsTransferSendOneStatementPerText) {
    prueba::RegistrandoSqlServer registrando;
    const DialectoSQLPruebas::RegistroSqlServer& registro = registrando.registro;
    gConexion().Cerrar();
    abrir();
    PendarSustituto pendar;
    clave(QStringLiteral("EFCierreCajaConSaldoanterior"), QStringLiteral("si"));
    qint32 idCaja2 = 0;
    ASSERT_TRUE(CierreAperturaCaja::VerificaApertura(QStringLiteral("2"), QStringLiteral("13/12/2026"), idCaja2));
    ASSERT_EQ(idCaja2, 6);
    ASSERT_EQ(CierreAperturaCaja::GrabaCambioInicial(QStringLiteral("2"), QStringLiteral("13/12/2026"), 300).resultado,
              CierreAperturaCaja::Grabacion::Resultado::Grabada);
    consola.rango = true;
    guion.respuestas = {vb::vbYes, vb::vbYes};
    comandos.CierreX();
    ASSERT_FALSE(base.valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 5")).isNull())
        << mostrados().join('\n').toStdString();

    for (bool rango : {false, true}) {
        SCOPED_TRACE(rango ? "range" : "one day");
        paginaEntera(true, rango);
    }

    // Every box on screen: each command of one box is refused and writes
    // nothing.
    struct ConsolaTodas : ConsolaFalsa {
        bool TodasCajas() const override { return true; }
    } todas;
    todas.fecha = todas.fechaReporte = todas.desde = todas.hasta = consola.fecha;
    todas.caja = consola.caja;
    todas.cajaReporte = consola.cajaReporte;
    ComandosCaja deTodas(todas);
    const std::pair<const char*, void (ComandosCaja::*)()> ordenes[] = {
        {"Abrir caja cerrada", &ComandosCaja::AbrirCaja}, {"Cierre Diario", &ComandosCaja::CierreDiario},
        {"Cierre X", &ComandosCaja::CierreX},             {"Cierre Z", &ComandosCaja::CierreZ},
        {"Transferencias", &ComandosCaja::Transferencias}, {"Ajuste de Caja", &ComandosCaja::AjusteCaja}};
    for (const auto& [orden, correr] : ordenes) {
        SCOPED_TRACE(orden);
        guion.mensajes.clear();
        const qsizetype antes = registro.conexiones.last()->size();
        (deTodas.*correr)();
        EXPECT_EQ(mostrados(), QStringList{ComandosCaja::TextoTodasLasCajas(QString::fromLatin1(orden))});
        for (const QString& t : registro.conexiones.last()->mid(antes))
            EXPECT_FALSE(t.startsWith(QLatin1String("INSERT")) || t.startsWith(QLatin1String("UPDATE")) ||
                         t.startsWith(QLatin1String("DELETE")))
                << t.toStdString();
    }

    // The closed box's transfer: no choice is kept on the suite's tables,
    // so it hands over what the closing's transfer marked, as its Z reads
    // it, never what is ticked.
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '5' WHERE TC = 'CB  ' AND NUMERO = '00000001'"));
    guion.mensajes.clear();
    guion.respuestas = {vb::vbOK, vb::vbOK};
    comandos.Transferencias();
    const auto parametro = pendar.parametro();
    ASSERT_TRUE(parametro.has_value()) << mostrados().join('\n').toStdString();
    EXPECT_TRUE(parametro->endsWith(QStringLiteral("|13/12/2026|CB-000100000001X"))) << parametro->toStdString();

    // ---- What was sent ----
    // The roads this test is for were taken: every box's records, their
    // counts and handed-over lines, the drawers' previous balances less what
    // earlier hand-overs took (a closed box's too: its own closing's stored
    // balances are no opening).
    prueba::ComprobarComoSqlServer(
        registro.Todos(),
        {QStringLiteral("Select IdCaja, CambioInicial, IdCierre, FechaCierre, DifCaja, TotalEfectivoInformado from "
                         "V_Mv_CierreCaja where FechaOperativa = '13/12/2026' order by IdCierre"),
          QStringLiteral("FROM V_MV_CIERRECAJA00 WHERE IDCIERRE IN (5,6) AND"), QStringLiteral("in ('5','6')"),
          QStringLiteral("cpteRendido IN (SELECT CAST(IdCierre AS VARCHAR(20)) FROM V_MV_CIERRECAJA WHERE "
                         "FechaOperativa >= '12/12/2026')"),
          QStringLiteral("FROM MV_ASIENTOS WHERE OrdenDeCompra = '5'")},
        {DialectoSqlServer().SqlCrearComprobantesElegidos()});
}

class ComandosDemo : public Comandos {
protected:
    ComandosDemo() : Comandos(true) {}
    void SetUp() override {
        Comandos::SetUp();
        ejecutar(QStringLiteral("DELETE FROM V_MV_CIERRECAJA WHERE FechaOperativa = '2026-12-12 00:00:00'"));
        ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, TotalEfectivoInformado) "
                                "VALUES (901, '   1', '2026-12-12 00:00:00', 100), (902, '   2', '2026-12-12 00:00:00', 100)"));
        // The demo sends the balance to box 1; these tests choose their own.
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TPV_CAJADESTINO'"));
        abrir();
        // The run-time box is another: the commands act on the box on screen.
        Estado().gCaja = QStringLiteral("   2");
        consola.fecha = consola.fechaReporte = consola.desde = consola.hasta = QStringLiteral("12/12/2026");
        consola.caja = QStringLiteral("1    CAJA 1");
        consola.cajaReporte = QStringLiteral("   1");
    }
};

TEST_F(ComandosDemo, TheDemoOrdersArePaidTicketsAndOneEmptyTable) {
    EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM V_MV_COMANDA WHERE ESTADO = 'L' AND COBRADO = 1")).toInt(),
              base.valor(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE TC = 'TK' AND FECHA = '2026-12-12 00:00:00'"))
                  .toInt());
    EXPECT_NEAR(base.valor(QStringLiteral("SELECT sum(TOTAL) FROM V_MV_COMANDA")).toDouble(),
                base.valor(QStringLiteral("SELECT sum(IMPORTE) FROM V_MV_CPTE WHERE TC = 'TK' AND FECHA = "
                                          "'2026-12-12 00:00:00'"))
                    .toDouble(),
                0.001);
    EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM V_MV_COMANDA WHERE ESTADO = 'A' AND TOTAL = 0")).toInt(), 1);
}

TEST_F(ComandosDemo, CierreXPrintsAndClosesTheBoxItsQuestionNamesAndLeavesTheDateOpen) {
    const QStringList diaAntes = volcado(QStringLiteral("V_MV_COMANDACAB"));
    const QStringList cierresAntes = volcado(QStringLiteral("V_MV_CIERRECAJA"));
    // Another box chosen in the list and not applied: nothing is closed.
    consola.cajaReporte = QStringLiteral("   2");
    comandos.CierreX();
    ASSERT_EQ(guion.mensajes.size(), 1) << mostrados().join('\n').toStdString();
    EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("El informe en pantalla es de la caja 2 y la fecha "
                                                                  "12/12/2026, pero arriba figuran la caja 1 y la "
                                                                  "fecha 12/12/2026")))
        << guion.mensajes[0].texto.toStdString();
    EXPECT_EQ(volcado(QStringLiteral("V_MV_CIERRECAJA")), cierresAntes);
    EXPECT_TRUE(salida.mostrados.isEmpty());
    consola.cajaReporte = QStringLiteral("   1");
    guion.mensajes.clear();

    guion.respuestas = {vb::vbYes};
    comandos.CierreX();
    ASSERT_EQ(guion.mensajes.size(), 1) << mostrados().join('\n').toStdString();
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Se procedera al cierre de caja 1    CAJA 1, fecha operativa "
                                                      "12/12/2026") +
                                           kCrLf + QStringLiteral("-Confirma?"));
    ASSERT_EQ(salida.mostrados.size(), 1);
    EXPECT_TRUE(salida.mostrados[0].contains(QStringLiteral("CAJA 1"))) << salida.mostrados[0].toStdString();
    EXPECT_FALSE(salida.mostrados[0].contains(QStringLiteral("CAJA 2"))) << salida.mostrados[0].toStdString();
    EXPECT_EQ(Estado().gCaja, QStringLiteral("   2"));

    EXPECT_FALSE(base.valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 901")).isNull());
    const double ventas = base.valor(QStringLiteral("SELECT sum(CASE WHEN [DEBE-HABER] = 'D' THEN Importe ELSE -Importe "
                                                    "END) FROM LibroIvaVentas WHERE FECHA = '2026-12-12 00:00:00' AND "
                                                    "IdCajas = '   1'"))
                              .toDouble();
    EXPECT_GT(ventas, 0);
    EXPECT_NEAR(base.valor(QStringLiteral("SELECT TotalVenta FROM V_MV_CIERRECAJA WHERE IdCierre = 901")).toDouble(),
                ventas, 0.001);
    EXPECT_TRUE(base.valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 902")).isNull());
    EXPECT_EQ(volcado(QStringLiteral("V_MV_COMANDACAB")), diaAntes);
    EXPECT_EQ(consola.llamadas, QStringList{QStringLiteral("Aceptar")});
}

// "Cierre X " closes the record first and prints it after: the ticket's
// final summary is the stored record. A blind user's ticket takes the X's
// close as its own (it also closes the day) and the X ends without a word;
// for a user who is not blind the day stays open and the balances show.
TEST_F(ComandosDemo, CierreXPrintsTheStoredRecordAndABlindUsersXEndsWithoutARefusal) {
    clave(QStringLiteral("TPV_CAJADESTINO"), QStringLiteral("3"));
    const QStringList diaAntes = volcado(QStringLiteral("V_MV_COMANDACAB"));
    for (const bool ciego : {false, true}) {
        SCOPED_TRACE(ciego ? "blind" : "not blind");
        ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET cierreciego = '%1' WHERE NOMBRE = 'CAJERO1'")
                     .arg(ciego ? QStringLiteral("SI") : QStringLiteral("NO")));
        guion.mensajes.clear();
        salida.mostrados.clear();
        consola.llamadas.clear();
        // "Sí" to the closing, "No" to the transfer.
        guion.respuestas = {vb::vbYes, vb::vbNo};
        comandos.CierreX();

        ASSERT_EQ(guion.mensajes.size(), 2) << mostrados().join('\n').toStdString();
        EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("Se procedera al cierre de caja")));
        EXPECT_TRUE(guion.mensajes[1].texto.startsWith(QStringLiteral("Desea realizar una transferencia")));
        ASSERT_EQ(salida.mostrados.size(), 1);
        EXPECT_EQ(salida.mostrados[0].contains(QStringLiteral("No autorizado")), ciego);
        EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                            "FechaOperativa = '2026-12-12 00:00:00'"))
                      .toInt(),
                  1);
        EXPECT_EQ(base.valor(QStringLiteral("SELECT FechaCierre || '|' || Usuario FROM V_MV_CIERRECAJA WHERE IdCierre = "
                                            "901"))
                      .toString(),
                  QStringLiteral("2026-12-13 22:15:00|CAJERO1"));
        EXPECT_EQ(prueba::DiferenciasResumen(base, QStringLiteral("FROM V_MV_CIERRECAJA WHERE IdCierre = 901")),
                  QStringList{});
        if (ciego) {
            EXPECT_EQ(base.valor(QStringLiteral("SELECT CERRADA || '|' || USUARIO FROM V_MV_COMANDACAB WHERE FECHA = "
                                                "'2026-12-12 00:00:00'"))
                          .toString(),
                      QStringLiteral("1|CAJERO1"));
        } else {
            EXPECT_EQ(volcado(QStringLiteral("V_MV_COMANDACAB")), diaAntes);
        }
        EXPECT_EQ(consola.llamadas, QStringList{QStringLiteral("Aceptar")});
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
        ASSERT_TRUE(CierreAperturaCaja::ReabrirCaja(QStringLiteral("1"), QStringLiteral("12/12/2026")));
    }
}

TEST_F(ComandosDemo, CierreXWithATransferHandsTheRangeToTheProgram) {
    PendarSustituto pendar;
    clave(QStringLiteral("TPV_CAJADESTINO"), QStringLiteral("3"));
    clave(QStringLiteral("EFCierreCajaConSaldoanterior"), QStringLiteral("SI"));
    consola.rango = true;
    guion.respuestas = {vb::vbYes, vb::vbYes};
    comandos.CierreX();
    ASSERT_EQ(guion.mensajes.size(), 2) << mostrados().join('\n').toStdString();
    EXPECT_TRUE(guion.mensajes[1].texto.contains(QStringLiteral(" hacia la caja 3: CAJA 3")))
        << guion.mensajes[1].texto.toStdString();
    const auto parametro = pendar.parametro();
    ASSERT_TRUE(parametro.has_value());
    // The X closing always sends the range's own first date.
    EXPECT_EQ(*parametro, QStringLiteral("@DESDECOMANDA1|1|12/12/2026|12/12/2026|"));
    EXPECT_FALSE(base.valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 901")).isNull());
}

// The destination box's own closing asks nothing about a transfer to
// itself and runs no transfer, written as stored ("   1") or not ("1").
TEST_F(ComandosDemo, TheDestinationBoxsOwnClosingHasNoTransfer) {
    for (const char* destino : {"1", "   1"}) {
        PendarConRegistro pendar(base.ruta(), QStringLiteral("SELECT 0"));
        ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET FechaCierre = NULL WHERE IdCierre = 901"));
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TPV_CAJADESTINO'"));
        clave(QStringLiteral("TPV_CAJADESTINO"), QString::fromLatin1(destino));
        guion.mensajes.clear();
        guion.respuestas = {vb::vbYes};
        comandos.CierreX();
        ASSERT_EQ(guion.mensajes.size(), 1) << mostrados().join('\n').toStdString();
        EXPECT_TRUE(pendar.Inicios().isEmpty()) << destino;
        EXPECT_FALSE(base.valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 901")).isNull());
    }
}

TEST_F(ComandosDemo, CierreZIsRefusedWhileATableWithAnAmountIsUnpaid) {
    const QString rechazo = QStringLiteral("Todavía hay mesas que se encuentran sin cobrar.") + kCrLf +
                            QStringLiteral("No se puede realizar el cierre") + kCrLf + kCrLf +
                            QStringLiteral("Compruebe que todas las mesas esten cobradas y vuelva a intentarlo");
    struct Caso {
        const char* nombre;
        const char* comanda;  // an order added to the demo's (paid ones and an empty open table)
        bool rechazado;
    } casos[] = {
        {"the demo day as it is", nullptr, false},
        {"open table of total 0, unpaid", "(900, '2026-12-12 00:00:00', 'A', NULL, 0)", false},
        {"served, paid", "(901, '2026-12-12 00:00:00', 'S', 1, 80)", false},
        {"let go, unpaid", "(902, '2026-12-12 00:00:00', 'L', 0, 80)", false},
        {"open table with an amount", "(903, '2026-12-12 00:00:00', 'A', 0, 80)", true},
        {"served, unpaid, paid null", "(904, '2026-12-12 00:00:00', 'S', NULL, 15.5)", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.comanda)
            ejecutar(QStringLiteral("INSERT INTO V_MV_COMANDA (IDCOMANDA, FHOPERATIVA, ESTADO, COBRADO, TOTAL) VALUES ") +
                     QString::fromLatin1(c.comanda));
        guion.mensajes.clear();
        guion.respuestas = {vb::vbYes};
        salida.mostrados.clear();
        comandos.CierreZ();
        ASSERT_FALSE(guion.mensajes.isEmpty());
        EXPECT_EQ(guion.mensajes[0].texto,
                  kCrLf + QStringLiteral("Al emitir un cierre Z, no podrá ingresar más movimientos para la fecha "
                                         "operativa: 12/12/2026 en la caja 1") +
                      kCrLf + QStringLiteral("¿Confirma?") + kCrLf.repeated(5));
        if (c.rechazado) {
            ASSERT_EQ(guion.mensajes.size(), 2);
            EXPECT_EQ(guion.mensajes[1].texto, rechazo);
            EXPECT_EQ(guion.mensajes[1].titulo, QStringLiteral("Aviso al Usuario"));
            EXPECT_TRUE(salida.mostrados.isEmpty());
            ejecutar(QStringLiteral("DELETE FROM V_MV_COMANDA WHERE IDCOMANDA >= 900"));
        } else {
            EXPECT_EQ(guion.mensajes.size(), 1) << mostrados().join('\n').toStdString();
            EXPECT_EQ(salida.mostrados.size(), 1);
        }
        EXPECT_TRUE(consola.llamadas.isEmpty());
    }
}

// The demo's earlier closing of box 1 (10/12/2026): listed among the past
// closings, its three handed-over vouchers reprinted, and released by its
// re-open, after which the reprint finds nothing.
TEST_F(ComandosDemo, TheDemosEarlierClosingIsListedReprintedAndReleasedByItsReopen) {
    const auto cierres = RendicionCaja::cargarUltimasRendiciones(QStringLiteral("1    CAJA 1"), false);
    const auto it = std::find_if(cierres.begin(), cierres.end(),
                                 [](const RendicionCaja::CierreAnterior& c) { return c.fecha == "10/12/2026"; });
    ASSERT_NE(it, cierres.end());
    EXPECT_EQ(it->caja, QStringLiteral("1"));
    const RendicionCaja::CierreAnterior anterior = *it;

    gReporte().setDestinoReporte(clsReporte::kPantalla);
    salida.mostrados.clear();
    RendicionCaja::ReimprimirCierre(anterior, false);
    EXPECT_TRUE(guion.mensajes.isEmpty()) << mostrados().join('\n').toStdString();
    const QString clave = base.cn().FormatoSQL(clsEstacion::ClavePrograma());
    EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM AUX_MV_CPTE WHERE TIPO = 'B' AND USUARIO = ") + clave).toInt(), 3);
    // The two receipts and their delivery to the central cash.
    EXPECT_DOUBLE_EQ(base.valor(QStringLiteral("SELECT sum(COLUMNA17) FROM AUX_MV_CPTE WHERE TIPO = 'B' AND USUARIO = ") + clave)
                         .toDouble(),
                     0);
    ASSERT_EQ(salida.mostrados.size(), 1);
    for (const char* t : {"GOMEZ, JUAN CARLOS", "ALMACEN EL SOL S.R.L.", "BANCO DE LA NACION ARGENTINA"})
        EXPECT_TRUE(salida.mostrados[0].contains(QString::fromUtf8(t))) << t;

    consola.fecha = consola.fechaReporte = anterior.fecha;
    consola.cajaReporte = QStringLiteral("   1");
    // Its balances went to the central cash: the reminder, then both questions.
    guion.respuestas = {vb::vbOK, vb::vbYes, vb::vbYes};
    comandos.AbrirCaja();
    ASSERT_EQ(guion.mensajes.size(), 4) << mostrados().join('\n').toStdString();
    EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("Esta caja ya tienen realizada la transferencia")));
    EXPECT_TRUE(guion.mensajes[1].texto.startsWith(QStringLiteral("Este cierre tiene comprobantes aplicados.")));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("La caja    1 ha sido abierta con exito"))
        << mostrados().join('\n').toStdString();
    EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE OrdenDeCompra = '1'")).toInt(), 0);
    EXPECT_TRUE(base.valor(QStringLiteral("SELECT FechaCierre FROM V_MV_CIERRECAJA WHERE IdCierre = 1")).isNull());
    EXPECT_TRUE(base.valor(QStringLiteral("SELECT CERRADA FROM V_MV_COMANDACAB WHERE FECHA = '2026-12-10 00:00:00'")).isNull());

    guion.mensajes.clear();
    RendicionCaja::ReimprimirCierre(anterior, false);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No hay comprobantes asociados al cierre seleccionado"));
}

}  // namespace
