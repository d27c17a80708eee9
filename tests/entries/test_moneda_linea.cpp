// A ledger line moved to another account takes that account's currency: its
// pesos kept, the new account's currency at the rate of the line's date;
// where the new account's lines settle no currency the user is asked first;
// a line that cannot be converted is refused with words and left as it was.
#include <gtest/gtest.h>

#include <cmath>

#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "Dialogos.h"
#include "EditorAsientosPrueba.h"
#include "FrmModificaAsientos.h"
#include "TextosSqlServer.h"
#include "TiendaPelada.h"

namespace {

class MonedaLinea : public prueba::VentanaAsientos {
protected:
    explicit MonedaLinea(bool conDemo = true) : VentanaAsientos(conDemo) {}
    void SetUp() override {
        VentanaAsientos::SetUp();
        ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago, TITULO, Dada_De_Baja, CAJAYBANCO) VALUES "
                 "('1110109', 'CAJA DOLARES 2', 'EF', 0, 0, 1)");
    }
    void ejecutar(const QString& sql) {
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
    }
    QVariant valor(const QString& sql) { return base.valor(sql); }

    // A collection of `pesos` on `cuenta` in `moneda` at `cotizacion`, dated `fecha` (ISO day).
    void recibo(const QString& numero, const QString& cuenta, double pesos, const QString& moneda, double cotizacion,
                const QString& fecha) {
        for (int secuencia : {1, 2})
            ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                    "[DEBE-HABER], IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, PERIODO, "
                                    "MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO]) VALUES ('CB  ', '0009', '%1', 'X', %2, "
                                    "'%3', '%4', %5, %5, '%6', %7, '   1', '%8 00:00:00', '1', 12, 'CB', 1)")
                         .arg(numero)
                         .arg(secuencia)
                         .arg(secuencia == 1 ? QStringLiteral("1130107") : cuenta,
                              secuencia == 1 ? QStringLiteral("H") : QStringLiteral("D"))
                         .arg(pesos, 0, 'f', 2)
                         .arg(secuencia == 1 ? QStringLiteral("   1") : moneda)
                         .arg(secuencia == 1 ? 1.0 : cotizacion)
                         .arg(fecha));
    }
    // The stored second line of a collection.
    QString linea(const QString& numero) {
        return valor("SELECT CUENTA || '|' || IMPORTE || '|' || trim(MONEDA) || '|' || COTIZACION FROM MV_ASIENTOS "
                     "WHERE TC = 'CB  ' AND SUCURSAL = '0009' AND NUMERO = '" + numero + "' AND SECUENCIA = 2")
            .toString();
    }
};

// The editor on one collection; the line on `desde` gets `hacia` typed into
// its account cell, then Enter.
void moverLinea(const QString& fecha, const QString& numero, const QString& desde, const QString& hacia) {
    FrmModificaAsientos v;
    using M = ModificaAsientos;
    prueba::AbrirEditor(v, {{M::FechaDesde, fecha}, {M::FechaHasta, fecha}, {M::Tc, QStringLiteral("CB")},
                            {M::Sucursal, QStringLiteral("0009")}, {M::Numero, numero}, {M::Letra, QStringLiteral("X")}});
    const ModeloAsientos& m = v.Logica().Modelo();
    int fila = -1;
    for (int r = 1; r < m.Filas() && fila < 0; ++r)
        if (m.Fila(r).tipo == FilaAsiento::Tipo::Linea && m.Texto(r, ModeloAsientos::cCuenta) == desde) fila = r;
    ASSERT_GT(fila, 0) << desde.toStdString();
    ASSERT_TRUE(m.Editable(fila, ModeloAsientos::cCuenta));
    prueba::TeclearEnCelda(v, fila, ModeloAsientos::cCuenta, hacia);
    QTest::keyClick(v.TxtEdit, Qt::Key_Return);
    v.close();
}

// The editor shown, its replacement of `origen` by `destino` over the
// shop's last quarter filled in.
void abrirReemplazo(FrmModificaAsientos& v, const QString& origen, const QString& destino) {
    v.Logica().gLlamadoInterno = true;
    v.Cargar();
    v.show();
    ModificaAsientos& l = v.Logica();
    l.setTexto(ModificaAsientos::FechaDesde, QStringLiteral("01/10/2026"));
    l.setTexto(ModificaAsientos::FechaHasta, QStringLiteral("31/12/2026"));
    l.setTexto(ModificaAsientos::CtaOrigen, origen);
    l.setTexto(ModificaAsientos::CtaDestino, destino);
}

TEST_F(MonedaLinea, AMovedLineTakesItsNewAccountsCurrencyOrIsRefusedWithWords) {
    // The dollar cash's lines are all in dollars, the peso cash's in pesos.
    ASSERT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE CUENTA = '1110104' AND trim(MONEDA) <> '2'").toInt(), 0);
    ASSERT_GT(valor("SELECT count(*) FROM MV_ASIENTOS WHERE CUENTA = '1110104'").toInt(), 0);
    ASSERT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE CUENTA = '1110101' AND trim(ifnull(MONEDA, '')) NOT IN "
                    "('', '0', '1')")
                  .toInt(),
              0);
    const QString duda = "La cuenta 1110109 todavía no tiene declarada su moneda: se pregunta una sola vez y la "
                         "respuesta queda guardada. Monedas: DOLARES o PESOS.\n\n¿La cuenta está en DOLARES (%1)? La "
                         "línea de 10.227,50 pesos pasa a esa moneda.\n\nSí: en DOLARES.\nNo: en PESOS.\nCancelar: "
                         "no se graba nada.";
    const QString pregunta = duda.arg("cotización 1.022,75 del 12/12/2026");
    const struct {
        const char* nombre;
        const char* numero;
        const char* desde;
        const char* moneda;  // of the line before
        double cotizacion;
        const char* fecha;   // ISO day of the line
        const char* hacia;
        QList<int> respuestas;
        QStringList mensajes;
        const char* despues;  // the line afterwards
    } casos[] = {
        {"a dollar line to the peso cash", "00000001", "1110104", "   2", 1022.75, "2026-12-12", "1110101", {}, {},
         "1110101|10227.5|1|1.0"},
        {"a peso line to the dollar cash, at the rate of its date", "00000002", "1110101", "   1", 1, "2026-12-12",
         "1110104", {}, {}, "1110104|10227.5|2|1022.75"},
        {"a dollar line kept in dollars on another dollar account", "00000003", "1110104", "   2", 1000, "2026-12-12",
         "1110109", {vb::vbYes},
         {duda.arg("la moneda en que ya está")},
         "1110109|10227.5|2|1000.0"},
        {"a peso line to the dollar cash on a day without a rate", "00000004", "1110101", "   1", 1, "2026-12-13",
         "1110104", {},
         {QStringLiteral("No se cambió la cuenta: La cuenta 1110104 es en DOLARES y no hay cotización de DOLARES para "
                         "el 13/12/2026: cárguela antes de cambiar la cuenta de la línea.")},
         "1110101|10227.5|1|1.0"},
        {"to an account with no line, answered dollars", "00000005", "1110101", "   1", 1, "2026-12-12", "1110109",
         {vb::vbYes}, {pregunta}, "1110109|10227.5|2|1022.75"},
        {"to an account with no line, answered pesos", "00000006", "1110101", "   1", 1, "2026-12-12", "1110109",
         {vb::vbNo}, {pregunta}, "1110109|10227.5|1|1.0"},
        {"to an account with no line, cancelled", "00000007", "1110101", "   1", 1, "2026-12-12", "1110109",
         {vb::vbCancel}, {pregunta}, "1110101|10227.5|1|1.0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar("DELETE FROM MV_ASIENTOS WHERE CUENTA = '1110109'");
        ejecutar("DELETE FROM TA_CONFIGURACION WHERE GRUPO = 'CIERRECAJA' AND CLAVE = 'MONEDA_CUENTA_1110109'");
        recibo(c.numero, c.desde, 10227.5, c.moneda, c.cotizacion, c.fecha);
        dialogos->mensajes.clear();
        dialogos->respuestas = c.respuestas;
        const QString fecha = QDate::fromString(c.fecha, Qt::ISODate).toString("dd/MM/yyyy");
        moverLinea(fecha, c.numero, c.desde, c.hacia);
        EXPECT_EQ(dialogos->textosMostrados(), c.mensajes);
        EXPECT_EQ(linea(c.numero), QString::fromUtf8(c.despues));
    }
}

// A line moved into the dollar drawer keeps the pesos that were paid and
// holds whole cents of dollars: at the day's 1.022,75 the nearest cents,
// at the rate they imply to the ten-thousandth where the day's rate would
// make other pesos (USD 19,35 are 19.790,21 at 1.022,75; 19.786,00 keep
// 1.022,5323), and the user is told the dollars and the rate made for them.
// No line is added, the entry stays balanced, and every reader's quotient
// gives the cents back. A line too small for one cent is refused with words
// and nothing changes.
TEST_F(MonedaLinea, ALineMovedIntoDollarsKeepsItsPesosAndHoldsWholeCents) {
    const auto lineas = [&](const QString& numero) {
        return valor("SELECT group_concat(CUENTA || '|' || [DEBE-HABER] || '|' || IMPORTE || '|' || trim(MONEDA) || "
                     "'|' || COTIZACION, ';') FROM (SELECT * FROM MV_ASIENTOS WHERE TC = 'CB  ' AND SUCURSAL = '0009' "
                     "AND NUMERO = '" + numero + "' ORDER BY SECUENCIA)")
            .toString();
    };
    // Its pesos over its rate, as every reader of a dollar line takes its dollars.
    const auto dolares = [&](const QString& numero) {
        return valor("SELECT printf('%.2f', round(IMPORTE / COTIZACION, 2)) FROM MV_ASIENTOS WHERE TC = 'CB  ' AND "
                     "SUCURSAL = '0009' AND NUMERO = '" + numero + "' AND CUENTA = '1110104'")
            .toString();
    };
    // The balancing-differences account plays no part.
    ejecutar("UPDATE TA_CONFIGURACION SET VALOR = '' WHERE CLAVE = 'TPV_CUENTADIF'");
    const struct {
        const char* numero;
        double pesos;
        const char* pesosTexto;
        const char* cotizacion;  // stored
        const char* dolares;
        const char* hecha;  // the pesos, dollars and rate told when no stored rate gives the pesos
    } casos[] = {
        {"00000011", 19786.00, "19786.0", "1022.5323", "19.35", "19.786,00 pesos quedó en la cuenta 1110104 como 19,35 "
                                                              "DOLARES a la cotización 1.022,5323"},
        {"00000012", 10227.49, "10227.49", "1022.749", "10.00", "10.227,49 pesos quedó en la cuenta 1110104 como 10,00 "
                                                              "DOLARES a la cotización 1.022,749"},
        {"00000013", 10227.50, "10227.5", "1022.75", "10.00", nullptr},  // the day's rate states it
        // Another rate of the day states it (USD 121,03 at 1.015,50): taken
        // before one made up (1.022,7675 for USD 120,17).
        {"00000014", 122905.97, "122905.97", "1015.5", "121.03", nullptr},
        // No rate makes them exactly: read back.
        {"00000015", 987654.32, "987654.32", "1022.7553", "965.68", "987.654,32 pesos quedó en la cuenta 1110104 como "
                                                                   "965,68 DOLARES a la cotización 1.022,7553"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        recibo(c.numero, "1110101", c.pesos, "   1", 1, "2026-12-12");
        dialogos->mensajes.clear();
        moverLinea("12/12/2026", c.numero, "1110101", "1110104");
        EXPECT_EQ(dialogos->textosMostrados(),
                  c.hecha ? QStringList{QStringLiteral("La línea de ") + QString::fromUtf8(c.hecha) +
                                        QStringLiteral(", la que da esos pesos: ninguna cotización de DOLARES guardada "
                                                       "para el 12/12/2026 los da.")}
                          : QStringList{});
        if (c.hecha && !dialogos->mensajes.isEmpty()) EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbInformation);
        EXPECT_EQ(lineas(c.numero), QStringLiteral("1130107|H|%1|1|1.0;1110104|D|%1|2|%2")
                                        .arg(QLatin1String(c.pesosTexto), QLatin1String(c.cotizacion)));
        EXPECT_EQ(dolares(c.numero), QLatin1String(c.dolares));
    }

    recibo("00000016", "1110101", 3, "   1", 1, "2026-12-12");
    dialogos->mensajes.clear();
    moverLinea("12/12/2026", "00000016", "1110101", "1110104");
    ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(dialogos->mensajes[0].texto,
              "No se cambió la cuenta: la línea de 3,00 pesos no queda en centavos enteros de DOLARES a la cotización "
              "1.022,75.");
    EXPECT_EQ(lineas("00000016"), "1130107|H|3.0|1|1.0;1110101|D|3.0|1|1.0");
}

// The editor on the demo's database (true) or on a bare shop made without
// the demo (false), with the customer account the collections are written
// on.
class MonedaLineaEnTienda : public ::testing::WithParamInterface<bool>, public MonedaLinea {
protected:
    MonedaLineaEnTienda() : MonedaLinea(GetParam()) {}
    void SetUp() override {
        if (!GetParam()) {
            prueba::CargarTiendaPelada(base);
            ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1130107', 'DEUDORES POR VENTAS')");
        }
        MonedaLinea::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(DemoYPelada, MonedaLineaEnTienda, ::testing::Values(true, false), prueba::NombreTienda);

// A shop that keeps no foreign currency (TA_MONEDAS with pesos only, or with
// no row, as a database made without the demo) has every account in pesos:
// a line moved to a cash account with no line is stored in pesos, nothing
// asked, nothing kept, and moved back is as it was; on the demo's database
// and on a bare shop's.
TEST_P(MonedaLineaEnTienda, InAShopWithoutForeignCurrencyAMovedLineStaysInPesosAskingNothing) {
    int n = 30;
    for (const prueba::SinMonedaExtranjera& monedas : prueba::kSinMonedaExtranjera) {
        SCOPED_TRACE(monedas.nombre);
        for (const QString& sql : monedas.sentencias) ejecutar(sql);
        ejecutar("DELETE FROM MV_ASIENTOS WHERE CUENTA = '1110109'");
        const QString numero = QString::number(++n).rightJustified(8, '0');
        recibo(numero, "1110101", 500, "   1", 1, "2026-12-12");
        dialogos->mensajes.clear();
        moverLinea("12/12/2026", numero, "1110101", "1110109");
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_EQ(linea(numero), "1110109|500.0|1|1.0");
        EXPECT_EQ(valor("SELECT count(*) FROM TA_CONFIGURACION WHERE GRUPO = 'CIERRECAJA'").toInt(), 0);
        // Moved back, it is the line it was.
        moverLinea("12/12/2026", numero, "1110109", "1110101");
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_EQ(linea(numero), "1110101|500.0|1|1.0");
    }
}

// A line's account change that the database refuses (a full disk) is said
// in the command's words, and the line keeps its account.
TEST_F(MonedaLinea, AnAccountChangeTheDatabaseRefusesIsSaidInTheCommandsWords) {
    recibo("00000021", "1110101", 500, "   1", 1, "2026-12-12");
    ejecutar("CREATE TRIGGER disco_lleno BEFORE UPDATE OF CUENTA ON MV_ASIENTOS BEGIN SELECT RAISE(ABORT, 'database or "
             "disk is full'); END");
    moverLinea("12/12/2026", "00000021", "1110101", "511");
    ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(dialogos->mensajes[0].texto,
              "No se cambió la cuenta: No se pudo asignar espacio en la base de datos porque el disco está lleno.");
    EXPECT_EQ(linea("00000021"), "1110101|500.0|1|1.0");
}

// "Reemplazar" moves every line of one account to another over the dates:
// lines in another currency than the destination's are refused with words
// and nothing is replaced; lines of the destination's currency go.
TEST_F(MonedaLinea, AReplacementNeverLeavesALineInAnotherCurrencyThanItsAccount) {
    FrmModificaAsientos v;
    abrirReemplazo(v, "1110104", "1110101");
    ModificaAsientos& l = v.Logica();
    const QString dolares = "SELECT count(*) FROM MV_ASIENTOS WHERE CUENTA = '1110104'";
    const int antes = valor(dolares).toInt();
    ASSERT_GT(antes, 0);
    dialogos->respuestas = {vb::vbYes};
    QTest::mouseClick(v.CmdReemplazar, Qt::LeftButton);
    ASSERT_EQ(dialogos->mensajes.size(), 2) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(dialogos->mensajes[1].texto,
              "No se reemplazó la cuenta: las líneas que pasarían a la cuenta 1110101 están en DOLARES y la cuenta "
              "1110101 está en PESOS; una línea no queda en otra moneda que la de su cuenta. Cámbielas de a una en la "
              "grilla, donde cada una toma la moneda de su nueva cuenta. No se modificó nada.");
    EXPECT_EQ(valor(dolares).toInt(), antes);
    // To an account with no line yet, the dollar lines go whole: it becomes a dollar account.
    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbYes};
    l.setTexto(ModificaAsientos::CtaDestino, "1110109");
    QTest::mouseClick(v.CmdReemplazar, Qt::LeftButton);
    EXPECT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(valor(dolares).toInt(), 0);
    EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE CUENTA = '1110109' AND trim(MONEDA) = '2'").toInt(), antes);
    v.close();
}

// The same roads on SQL Server's dialect: a line moved to the dollar cash
// (its rate read for its date), one moved to an account with no line (the
// user asked, the answer checked again in the transaction), and a
// replacement across currencies refused. Every text is one statement a
// T-SQL parser reads, with the server's dates.
TEST_F(MonedaLinea, OnSqlServerAMovedLineAndARefusedReplacementSendOneStatementPerText) {
    recibo("00000002", "1110101", 10227.5, "   1", 1, "2026-12-12");
    recibo("00000005", "1110101", 10227.5, "   1", 1, "2026-12-12");
    recibo("00000011", "1110101", 19786, "   1", 1, "2026-12-12");
    prueba::RegistrandoSqlServer registrando;
    gConexion().Cerrar();
    ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false)) << gConexion().UltimoError().descripcion.toStdString();

    moverLinea("12/12/2026", "00000002", "1110101", "1110104");
    EXPECT_EQ(linea("00000002"), "1110104|10227.5|2|1022.75");
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    moverLinea("12/12/2026", "00000011", "1110101", "1110104");
    EXPECT_EQ(linea("00000011"), "1110104|19786.0|2|1022.5323");
    // The rate made for its pesos is told.
    ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains("como 19,35 DOLARES a la cotización 1.022,5323"))
        << dialogos->mensajes[0].texto.toStdString();
    dialogos->mensajes.clear();
    // Back to pesos and into dollars again: the rate it was in is kept, and taken back.
    moverLinea("12/12/2026", "00000011", "1110104", "1110101");
    EXPECT_EQ(linea("00000011"), "1110101|19786.0|1|1.0");
    moverLinea("12/12/2026", "00000011", "1110101", "1110104");
    EXPECT_EQ(linea("00000011"), "1110104|19786.0|2|1022.5323");
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    dialogos->respuestas = {vb::vbYes};
    moverLinea("12/12/2026", "00000005", "1110101", "1110109");
    EXPECT_EQ(linea("00000005"), "1110109|10227.5|2|1022.75");
    EXPECT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();

    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbYes};
    {
        FrmModificaAsientos v;
        abrirReemplazo(v, "1110104", "1110101");
        QTest::mouseClick(v.CmdReemplazar, Qt::LeftButton);
        v.close();
    }
    ASSERT_EQ(dialogos->mensajes.size(), 2) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_TRUE(dialogos->mensajes[1].texto.startsWith(QStringLiteral("No se reemplazó la cuenta: ")))
        << dialogos->mensajes[1].texto.toStdString();

    prueba::ComprobarComoSqlServer(
        registrando.registro.Todos(),
        {QStringLiteral("SELECT MONEDA, COTIZACION, FECHA, IMPORTE FROM MV_ASIENTOS WHERE "),
          QStringLiteral("SELECT DISTINCT MONEDA FROM MV_ASIENTOS WHERE CUENTA = '1110109'"),
          QStringLiteral("SELECT DISTINCT MONEDA FROM MV_ASIENTOS WHERE (CUENTA = '1110104') "),
          QStringLiteral(", MONEDA = '   2', COTIZACION = 1022.75"),
          QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MONEDA_CUENTA_1110109', "
                         "'CIERRECAJA', '2')"),
          QStringLiteral(", MONEDA = '   2', COTIZACION = 1022.5323"),
          QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MONEDA_LINEA_"),
          QStringLiteral("', 'CIERRECAJA', '2|1022.5323|19786.0000')"),
          QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE GRUPO = 'CIERRECAJA' AND CLAVE = 'MONEDA_LINEA_"),
          QStringLiteral("FECHA_HORA >= '12/12/2026' AND FECHA_HORA < '13/12/2026'")});
}

}  // namespace
