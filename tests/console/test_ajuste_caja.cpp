#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <functional>
#include <optional>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QTimer>

#include "../cashbox/DiaDemoPrueba.h"
#include "../cashbox/ImportesTecleados.h"
#include "../entries/EditorAsientosPrueba.h"
#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ComunCaja.h"
#include "ImporteTecleado.h"
#include "ConsolaDemo.h"
#include "CuadreEfectivo.h"
#include "ImprimeCierre.h"
#include "InformePrueba.h"
#include "SalidaReporte.h"
#include "clsReporte.h"
#include "BusquedaCodigo.h"
#include "FrmSalidaCaja.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmModificaAsientos.h"
#include <QTableView>
#include <QPushButton>
#include <QTableWidget>
#include "MovimientoTecleado.h"
#include "ModFormato.h"
#include "clsFunciones.h"
#include "ProgramadorInmediato.h"
#include "TextosSqlServer.h"
#include "TiendaPelada.h"

namespace {

using Consola = prueba::ConsolaDemo;
using prueba::ProgramadorInmediato;

class AjusteCaja : public DiaDemoPrueba {
protected:
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        // The server's clock is a week on: the console's date must win.
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 19), QTime(9, 0)); });
        // The demo's own allowed operating dates: it saves a movement out of the box.
    }
    void TearDown() override {
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }

    // "Ajuste de Caja" from the console as a cashier works it: the account
    // and the amount typed, F2, Esc.
    prueba::MovimientoTecleado ajusteTecleado(const char* cuenta, const char* importe) {
        Consola consola;
        ComandosCaja comandos(consola);
        prueba::MovimientoTecleado visto;
        FrmSalidaCaja::EstablecerMostrador(
            [&](FrmSalidaCaja& v) { prueba::TeclearMovimiento(v, cuenta, importe, visto); });
        comandos.AjusteCaja();
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        return visto;
    }

    // "Control Tarjetas" of box 1's day, the collection's row, "Corregir
    // cobranza", the new account typed into the line's account cell, Enter.
    void corregir(const QString& cobranza, const QString& desde, const QString& hacia) {
        int editores = 0;
        FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& e) {
            ++editores;
            e.show();
            const ModeloAsientos& m = e.Logica().Modelo();
            int fila = -1;
            for (int r = 1; r < m.Filas() && fila < 0; ++r)
                if (m.Fila(r).tipo == FilaAsiento::Tipo::Linea && m.Texto(r, ModeloAsientos::cCuenta) == desde) fila = r;
            ASSERT_GT(fila, 0) << desde.toStdString();
            prueba::TeclearEnCelda(e, fila, ModeloAsientos::cCuenta, hacia);
            QTest::keyClick(e.TxtEdit, Qt::Key_Return);
            EXPECT_EQ(m.Texto(fila, ModeloAsientos::cCuenta), hacia);
        });
        FrmDatosTarjetaCierre::EstablecerMostrarRevision([&](FrmDatosTarjetaCierre& v) {
            v.show();
            int fila = -1;
            for (int r = 0; r < v.MSFlexGrid2->rowCount() && fila < 0; ++r)
                if (v.MSFlexGrid2->item(r, 2)->text() == cobranza) fila = r;
            ASSERT_GE(fila, 0) << cobranza.toStdString();
            v.MSFlexGrid2->setCurrentCell(fila, 2);
            QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
        });
        MostrarDatosTarjeta(nullptr, kFecha, QStringLiteral("   1"), {}, {});
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
        EXPECT_EQ(editores, 1);
    }
};

TEST_F(AjusteCaja, OpensTheCashMovementWindowWithTheConsolesDefaultsAndSaves) {
    Consola consola;
    ComandosCaja comandos(consola);
    ProgramadorInmediato reloj;
    const int siguiente = valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC'").toInt();
    QString numero;
    int vistas = 0;
    FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja& v) {
        ++vistas;
        SalidaCaja& s = v.Logica();
        auto texto = [&](const char* campo) { return SalidaCaja::Texto(s.Campo(campo)); };
        EXPECT_EQ(texto("TC").trimmed(), "CC");
        EXPECT_NE(v.lblTC->text(), "...");
        EXPECT_EQ(texto("Cuenta"), "1110101");
        EXPECT_NE(v.lblcuenta->text(), "...");
        EXPECT_EQ(texto("CuentaContra"), "511");
        EXPECT_EQ(texto("Fecha"), "12/12/2026");
        EXPECT_EQ(texto("NUMERO").toInt(), siguiente);
        numero = texto("NUMERO");
        SalidaCaja::FijarTexto(s.Campo("Importe"), "-150");
        s.EjecutarComando("GRABAR");
        EXPECT_FALSE(s.HayError) << dialogos->textosMostrados().join('|').toStdString();
        s.EjecutarComando("SALIR");
    });
    comandos.AjusteCaja();
    EXPECT_EQ(vistas, 1);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    const QString donde = "TC = 'CC' AND NUMERO = '" + numero + "'";
    EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE IMPORTE = 150 AND CabImporte = -150 AND " + donde).toInt(), 2);
    EXPECT_EQ(valor("SELECT CUENTA || [DEBE-HABER] FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND " + donde).toString(),
              "1110101H");
    EXPECT_EQ(valor("SELECT substr(FECHA, 1, 10) FROM MV_ASIENTOS WHERE " + donde).toString(), "2026-12-12");
    EXPECT_EQ(valor("SELECT count(*) FROM V_MV_CTROL_CPTE WHERE " + donde).toInt(), 1);
    EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC'").toInt(), siguiente + 1);
    // The unload kept the window's values for the user.
    EXPECT_GT(valor("SELECT count(*) FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE 'FrmSalidaCaja%'").toInt(), 0);
}

// "Ajuste de Caja" and "Corregir cobranza" on the demo's day (true) or on a
// bare shop made without the demo (false): box 1 open on 12/12/2026, a
// second cash drawer with no line (1110106) and the customer account
// collections are written on. The bare shop's operating dates end on the
// console's day, with the server's clock a week on.
class AjusteCajaEnTienda : public AjusteCaja, public ::testing::WithParamInterface<bool> {
protected:
    bool ConDemo() const override { return GetParam(); }
    void SetUp() override {
        AjusteCaja::SetUp();
        ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago, TITULO, Dada_De_Baja, CAJAYBANCO) VALUES "
                 "('1110106', 'CAJA 2', 'EF', 0, 0, 1)");
        if (ConDemo()) return;
        ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1130107', 'DEUDORES POR VENTAS')");
        ejecutar("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('FECHAOPERDESDE', 'DATOS', '10/12/2026'), "
                 "('FECHAOPERHASTA', 'DATOS', '12/12/2026')");
        qint32 id = 0;
        ASSERT_TRUE(CierreAperturaCaja::VerificaApertura(QStringLiteral("1"), kFecha, id));
        dialogos->mensajes.clear();
    }
};

INSTANTIATE_TEST_SUITE_P(DemoYPelada, AjusteCajaEnTienda, ::testing::Values(true, false), prueba::NombreTienda);

// In a shop that keeps no foreign currency (TA_MONEDAS with pesos only, or
// with no row), a cash drawer with no line takes a movement typed in "Ajuste
// de Caja" and a collection's cash moved onto it by "Corregir cobranza" in
// pesos: nothing asked, nothing kept, the window saying "Importe en PESOS"
// (and nothing said of the server's date, which is not the one written);
// on the demo's database and on a bare shop's.
TEST_P(AjusteCajaEnTienda, ADrawerWithNoLineInAShopWithoutForeignCurrencyTakesMovementsAndCorrectionsInPesos) {
    int n = 9920;
    for (const prueba::SinMonedaExtranjera& monedas : prueba::kSinMonedaExtranjera) {
        SCOPED_TRACE(monedas.nombre);
        for (const QString& sql : monedas.sentencias) ejecutar(sql);

        ejecutar("DELETE FROM MV_ASIENTOS WHERE CUENTA = '1110106'");
        dialogos->mensajes.clear();
        const prueba::MovimientoTecleado visto = ajusteTecleado("1110106", "30");
        EXPECT_EQ(visto.rotulo, "Importe en PESOS");
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_EQ(valor("SELECT group_concat(CUENTA || '|' || [DEBE-HABER] || '|' || IMPORTE || '|' || trim(MONEDA) || "
                        "'|' || COTIZACION, ';') FROM (SELECT * FROM MV_ASIENTOS WHERE TC = 'CC' AND NUMERO = '" +
                        visto.numero + "' ORDER BY SECUENCIA)")
                      .toString(),
                  "1110106|H|30.0|1|1.0;511|D|30.0|1|1.0");

        // A collection of 500 in the configured cash that the cashier took into the drawer.
        ejecutar("DELETE FROM MV_ASIENTOS WHERE CUENTA = '1110106'");
        const QString numero = QString::number(++n).rightJustified(8, QLatin1Char('0'));
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, PERIODO, MES_OPERATIVO, "
                                "TIPO_REG, [NUMERO ASIENTO]) VALUES "
                                "('CB  ', '0001', '%1', 'X', 1, '1130107', 'H', 500, 500, '   1', 1, '   1', "
                                "'2026-12-12 00:00:00', '1', 12, 'CB', 1), "
                                "('CB  ', '0001', '%1', 'X', 2, '1110101', 'D', 500, 500, '   1', 1, '   1', "
                                "'2026-12-12 00:00:00', '1', 12, 'CB', 1)")
                     .arg(numero));
        dialogos->mensajes.clear();
        corregir(QStringLiteral("CB  _0001%1X").arg(numero), QStringLiteral("1110101"), QStringLiteral("1110106"));
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_EQ(valor("SELECT CUENTA || '|' || IMPORTE || '|' || trim(MONEDA) || '|' || COTIZACION FROM MV_ASIENTOS "
                        "WHERE TC = 'CB  ' AND NUMERO = '" + numero + "' AND SECUENCIA = 2")
                      .toString(),
                  "1110106|500.0|1|1.0");
        EXPECT_EQ(valor("SELECT count(*) FROM TA_CONFIGURACION WHERE GRUPO = 'CIERRECAJA'").toInt(), 0);
    }
}

// Stands in for the ticket's preview: nothing is shown.
struct SinPantalla : ISalidaReporte {
    bool Mostrar(QTextDocument&, const QPageLayout&, const QString&, QString*) override { return true; }
    bool Imprimir(QTextDocument&, const QPageLayout&, const QString&, const QString&, QString*) override { return true; }
};

class CuadreDemo : public AjusteCaja {
protected:
    void SetUp() override {
        AjusteCaja::SetUp();
        EstablecerSalidaReporte(&pantalla);
        qint32 id = 0;
        CierreAperturaCaja::VerificaApertura(QStringLiteral("1"), kFecha, id);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(CierreAperturaCaja::GrabaCambioInicial(QStringLiteral("1"), kFecha, 5000));
        ASSERT_TRUE(CierreAperturaCaja::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, 58120));
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        AjusteCaja::TearDown();
    }

    // A movement saved through "Ajuste de Caja" as a cashier would: the
    // amount typed, the kind chosen, "Grabar".
    void movimiento(const QString& tipo, const QString& importe) {
        Consola consola;
        ComandosCaja comandos(consola);
        FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja& v) {
            SalidaCaja& s = v.Logica();
            v.CmbTipo->setCurrentText(tipo);
            SalidaCaja::FijarTexto(s.Campo("Importe"), importe);
            s.EjecutarComando("GRABAR");
            EXPECT_FALSE(s.HayError) << dialogos->textosMostrados().join('|').toStdString();
            s.EjecutarComando("SALIR");
        });
        comandos.AjusteCaja();
        FrmSalidaCaja::EstablecerMostrador(nullptr);
    }

    // The report's cash detail of box 1: the shortage (above 0) or surplus
    // (below 0), and its rows.
    prueba::DetalleEfectivo informe() {
        EntradaInforme e;
        e.TextoFecha = e.FhRangoDesde = e.FhRangoHasta = kFecha;
        e.TextoCaja = QStringLiteral("1    CAJA 1");
        e.ArchTemp = temp.ruta(QStringLiteral("CRM_1.html"));
        EstadoInforme estado;
        EXPECT_EQ(reporte.verDetalleCaja(e, estado), ResultadoInforme::Completo);
        QFile f(e.ArchTemp);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return prueba::detalleEfectivo(QString::fromLatin1(f.readAll()));
    }
    static double faltante(const prueba::DetalleEfectivo& d) {
        return d.diferencia.contains(QStringLiteral("SOBRANTE")) ? -d.importeDiferencia : d.importeDiferencia;
    }

    // The ticket's "RESUMEN FINAL" row of that label, as a number.
    double ticket(const char* etiqueta) {
        const QString t = valor(QStringLiteral("SELECT COLUMNA6 FROM AUX_MV_CPTE WHERE TIPO = 'XO' AND COLUMNA2 = '%1'")
                                    .arg(QLatin1String(etiqueta)))
                              .toString();
        return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    double registro(const char* columna) {
        return valor(QStringLiteral("SELECT %1 FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                    "FechaOperativa = '2026-12-12 00:00:00'")
                         .arg(QLatin1String(columna)))
            .toDouble();
    }

    prueba::TempPropio temp;
    prueba::ProgresoPrueba progreso;
    SeleccionComprobantes seleccion;
    InformeCaja reporte{progreso, seleccion};
    SinPantalla pantalla;
    ProgramadorInmediato reloj;
};

// One over/short: the report's cash detail, the X ticket, the closing record
// and the Z ticket after it state the same figures, and a withdrawal moves
// them by its amount once.
TEST_F(CuadreDemo, TheReportTheTicketsAndTheClosingRecordStateTheSameOverShort) {
    CuadreEfectivo::Cuadre antes;
    ASSERT_TRUE(CuadreEfectivo::CalcularDia(QStringLiteral("1"), kFecha, antes));
    movimiento(QStringLiteral("Egresos"), QStringLiteral("50"));
    movimiento(QStringLiteral("INGRESOS"), QStringLiteral("300"));
    ASSERT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();

    const prueba::DetalleEfectivo d = informe();
    ASSERT_TRUE(d.hayDiferencia);
    const double difCaja = -faltante(d);
    // Less cash expected by the withdrawal, more by the income, each once.
    EXPECT_NEAR(difCaja, antes.DifCaja() + 50 - 300, 0.005);
    EXPECT_DOUBLE_EQ(d.importes.value(QStringLiteral("Fondo Fijo Inicial")), 5000);
    EXPECT_DOUBLE_EQ(d.importes.value(QStringLiteral("Total Billetes Rendidos")), 58120);

    // The X ticket of the open box: the totals a close would store now.
    // Only its over/short is the report's; the other rows are the record's
    // columns, which keep the suite's meaning (the cash movement is not the
    // receipts' cash).
    CierreAperturaCaja::ImprimeCierre(false, QStringLiteral("1"), kFecha, true);
    EXPECT_NEAR(ticket("SALDO FINAL"), difCaja, 0.005);
    EXPECT_NEAR(ticket("OTROS INGRESOS"), d.importes.value(QStringLiteral("Total Ingresos")), 0.005);
    // The expenses are the lines of the expense account, the withdrawal's included.
    EXPECT_NEAR(ticket("EGRESOS"),
                valor("SELECT sum(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) FROM MV_ASIENTOS "
                      "WHERE CUENTA = '511' AND IdCajas = '   1' AND FECHA = '2026-12-12 00:00:00'")
                    .toDouble(),
                0.005);
    EXPECT_NEAR(ticket("EFECTIVO INICIAL"), 5000, 0.005);
    EXPECT_NEAR(ticket("EFECTIVO INFORMADO"), 58120, 0.005);

    // The closing record, stamped by the signed-on cashier.
    QString caja = QStringLiteral("1");
    qint32 id = 0;
    ASSERT_TRUE(CierreAperturaCaja::CerrarCaja(caja, kFecha, id));
    EXPECT_NEAR(registro("DifCaja"), difCaja, 0.005);
    EXPECT_NEAR(registro("TotalEfectivo"), ticket("EFECTIVO COBRADO"), 0.005);
    EXPECT_NEAR(registro("TotalGastos"), ticket("EGRESOS"), 0.005);
    EXPECT_EQ(valor("SELECT Usuario FROM V_MV_CIERRECAJA WHERE IdCierre = " + QString::number(id)).toString(),
              QStringLiteral("CAJERO1"));

    // The Z ticket reads the closed record, and the report of the closed box agrees.
    CierreAperturaCaja::ImprimeCierre(true, QStringLiteral("1"), kFecha, true);
    EXPECT_NEAR(ticket("SALDO FINAL"), difCaja, 0.005);
    EXPECT_NEAR(-faltante(informe()), difCaja, 0.005);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
}

// The "Detalle Efectivo otro" row of an account: Cobrado, Rendido, Diferencia.
struct FilaOtro {
    double cobrado = 0, rendido = 0, diferencia = 0;
    bool hay = false;
};
FilaOtro filaOtro(const QString& pagina, const QString& descripcion) {
    FilaOtro f;
    const qsizetype desde = pagina.indexOf(QStringLiteral("Detalle Efectivo otro"));
    if (desde < 0) return f;
    const QString tramo = pagina.mid(desde, pagina.indexOf(QStringLiteral("</table>"), desde) - desde);
    static const QRegularExpression celda(QStringLiteral("<td[^>]*>([^<]*)</td>"));
    QStringList celdas;
    for (auto m = celda.globalMatch(tramo); m.hasNext();) celdas << m.next().captured(1).trimmed();
    const qsizetype i = celdas.indexOf(descripcion);
    if (i < 0 || i + 3 >= celdas.size()) return f;
    auto numero = [](QString t) { return t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
    f = {numero(celdas[i + 1]), numero(celdas[i + 2]), numero(celdas[i + 3]), true};
    return f;
}

// The dollar cash's row of the page written to `archivo`: `dolares` held,
// the same counted, no over/short.
void dolaresCuadran(const QString& archivo, double dolares) {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const FilaOtro otro = filaOtro(QString::fromLatin1(f.readAll()), QStringLiteral("EFECTIVO DOLARES"));
    ASSERT_TRUE(otro.hay);
    EXPECT_NEAR(otro.cobrado, dolares, 0.005);
    EXPECT_NEAR(otro.rendido, dolares, 0.005);
    EXPECT_NEAR(otro.diferencia, 0, 0.005);
}

// A withdrawal from the dollar cash typed in dollars through "Ajuste de
// Caja": the window names the currency and the day's rate, the ledger keeps
// pesos with the currency and the rate on the cash line (as a dollar receipt
// is kept), and the report's over/short of the dollar cash counts it. A day
// without a rate saves nothing and says why.
TEST_F(CuadreDemo, ADollarWithdrawalIsStoredInDollarsAtTheDaysRateAndTheOverShortCountsIt) {
    // A dollar receipt of the day at the day's last rate: USD 200.
    ejecutar("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, "
             "CabImporte, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('CB  ', '0001', '00009901', 'X', 1, '1130107', "
             "'H', 204550, 204550, '   1', 1, '   1', '2026-12-12 00:00:00'), ('CB  ', '0001', '00009901', 'X', 2, "
             "'1110104', 'D', 204550, 204550, '   2', 1022.75, '   1', '2026-12-12 00:00:00')");
    // One note of 100 and one of 50 counted: what is left once USD 50 go.
    const int idCierre = valor("SELECT IdCierre FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = "
                               "'2026-12-12 00:00:00'").toInt();
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad, Valor, "
                            "Cotizacion) VALUES (%1, '1110104', 100, 1, 100, 1), (%1, '1110104', 50, 1, 50, 1)")
                 .arg(idCierre));

    // The cashier's road: the account typed, the amount typed, F2, Esc.
    QString rotulo, numero;
    auto retiro = [&] {
        const prueba::MovimientoTecleado visto = ajusteTecleado("1110104", "50");
        rotulo = visto.rotulo;
        numero = visto.numero;
    };

    // No rate for the day: refused with its reason, nothing written.
    ejecutar("UPDATE TA_COTIZACION SET FECHA_HORA = '2026-12-11 10:00:00'");
    const int lineas = valor("SELECT count(*) FROM MV_ASIENTOS").toInt();
    retiro();
    EXPECT_EQ(rotulo, "La cuenta 1110104 es en DOLARES y no hay cotización de DOLARES para el 12/12/2026: cárguela "
                      "antes de registrar el movimiento.");
    EXPECT_EQ(dialogos->textosMostrados(),
              QStringList{"La cuenta 1110104 es en DOLARES y no hay cotización de DOLARES para el 12/12/2026: "
                          "cárguela antes de registrar el movimiento.\nNo se grabó el movimiento."});
    EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS").toInt(), lineas);

    // The day's two rates: the later one rules.
    ejecutar("UPDATE TA_COTIZACION SET FECHA_HORA = '2026-12-12 ' || substr(FECHA_HORA, 12)");
    dialogos->mensajes.clear();
    retiro();
    EXPECT_EQ(rotulo, "Importe en DOLARES (cotización 1.022,75)");
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    const QString donde = "TC = 'CC' AND NUMERO = '" + numero + "'";
    EXPECT_EQ(valor("SELECT group_concat(CUENTA || '|' || [DEBE-HABER] || '|' || IMPORTE || '|' || CabImporte || '|' || "
                    "trim(MONEDA) || '|' || COTIZACION, ';') FROM (SELECT * FROM MV_ASIENTOS WHERE " + donde +
                    " ORDER BY SECUENCIA)")
                  .toString(),
              "1110104|H|51137.5|51137.5|2|1022.75;511|D|51137.5|51137.5|1|1.0");

    // The dollars the box should hold: 200 received, 50 withdrawn; 150 counted.
    informe();
    dolaresCuadran(temp.ruta(QStringLiteral("CRM_1.html")), 150);
}

// "Corregir cobranza" from the card review moves a collection's line to the
// cash account the cashier really took, and the line takes that account's
// currency: a dollar line moved to the peso cash keeps its pesos in pesos; a
// peso line moved to the dollar cash keeps its pesos, in dollars at the rate
// of its date. Afterwards every line of each account is in that account's
// currency, a movement on the peso cash stores pesos without a question, and
// an exact count of the dollar cash has no over/short.
TEST_F(CuadreDemo, ACorrectedCollectionTakesTheCurrencyOfItsNewCashAccount) {
    // The day's last rate, and three receipts of the box: USD 121 and USD 200
    // on the dollar cash, 10.500 pesos on the peso cash.
    ejecutar("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('2026-12-12 18:00:00', 1050)");
    for (const auto& [numero, cuenta, pesos, moneda, cotizacion] :
         {std::tuple{"00009911", "1110104", 127050, "   2", 1050}, std::tuple{"00009912", "1110101", 10500, "   1", 1},
          std::tuple{"00009913", "1110104", 210000, "   2", 1050}})
        ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                                "IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, PERIODO, MES_OPERATIVO, "
                                "TIPO_REG, [NUMERO ASIENTO]) VALUES "
                                "('CB  ', '0001', '%1', 'X', 1, '1130107', 'H', %3, %3, '   1', 1, '   1', "
                                "'2026-12-12 00:00:00', '1', 12, 'CB', 1), "
                                "('CB  ', '0001', '%1', 'X', 2, '%2', 'D', %3, %3, '%4', %5, '   1', "
                                "'2026-12-12 00:00:00', '1', 12, 'CB', 1)")
                     .arg(QLatin1String(numero), QLatin1String(cuenta))
                     .arg(pesos)
                     .arg(QLatin1String(moneda))
                     .arg(cotizacion));

    auto linea = [&](const char* numero) {
        return valor(QStringLiteral("SELECT CUENTA || '|' || IMPORTE || '|' || trim(MONEDA) || '|' || COTIZACION FROM "
                                    "MV_ASIENTOS WHERE TC = 'CB  ' AND NUMERO = '%1' AND SECUENCIA = 2")
                         .arg(QLatin1String(numero)))
            .toString();
    };
    // Lines of the account in another currency than `moneda`.
    auto ajenas = [&](const char* cuenta, const char* moneda) {
        return valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE CUENTA = '%1' AND CASE WHEN "
                                    "trim(ifnull(MONEDA, '')) IN ('', '0') THEN '1' ELSE trim(MONEDA) END <> '%2'")
                         .arg(QLatin1String(cuenta), QLatin1String(moneda)))
            .toInt();
    };
    ASSERT_EQ(ajenas("1110101", "1"), 0);
    ASSERT_EQ(ajenas("1110104", "2"), 0);

    // The cashier took pesos for the USD 121: 127.050 pesos on the peso cash.
    corregir(QStringLiteral("CB  _000100009911X"), QStringLiteral("1110104"), QStringLiteral("1110101"));
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(linea("00009911"), "1110101|127050.0|1|1.0");
    // The other way: the 10.500 pesos were dollars, USD 10 at the day's 1.050.
    corregir(QStringLiteral("CB  _000100009912X"), QStringLiteral("1110101"), QStringLiteral("1110104"));
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(linea("00009912"), "1110104|10500.0|2|1050.0");
    EXPECT_EQ(ajenas("1110101", "1"), 0);
    EXPECT_EQ(ajenas("1110104", "2"), 0);

    // A later withdrawal from the peso cash is pesos, asked nothing.
    const prueba::MovimientoTecleado visto = ajusteTecleado("1110101", "100");
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(visto.rotulo, "Importe en PESOS");
    EXPECT_EQ(valor("SELECT CUENTA || '|' || IMPORTE || '|' || trim(MONEDA) FROM MV_ASIENTOS WHERE TC = 'CC' AND "
                    "SECUENCIA = 1 AND NUMERO = '" + visto.numero + "'")
                  .toString(),
              "1110101|100.0|1");

    // The dollar cash holds USD 200 + USD 10; two notes of 100 and one of 10
    // counted: no over/short.
    const int idCierre = valor("SELECT IdCierre FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = "
                               "'2026-12-12 00:00:00'").toInt();
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad, Valor, "
                            "Cotizacion) VALUES (%1, '1110104', 100, 2, 200, 1), (%1, '1110104', 10, 1, 10, 1)")
                 .arg(idCierre));
    informe();
    dolaresCuadran(temp.ruta(QStringLiteral("CRM_1.html")), 210);
}

// The account's currency on SQL Server's dialect: "Ajuste de Caja" on the
// dollar cash (its lines leave only dollars, the day's rate is read) and on
// an account with no line yet (the cashier is asked, the answer checked
// again and kept where the save writes). Every text is one statement a T-SQL parser reads,
// with the server's dates.
TEST_F(CuadreDemo, OnSqlServerTheAccountsCurrencyIsReadAskedAndCheckedOneStatementPerText) {
    ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago, TITULO, Dada_De_Baja, CAJAYBANCO) VALUES "
             "('1110109', 'CAJA DOLARES 2', 'EF', 0, 0, 1)");
    prueba::RegistrandoSqlServer registrando;
    clsConexionBD& cn = gConexion();
    cn.Cerrar();
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = base->ruta();
    ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();

    const prueba::MovimientoTecleado dolares = ajusteTecleado("1110104", "50");
    EXPECT_EQ(dolares.rotulo, "Importe en DOLARES (cotización 1.022,75)");
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    dialogos->respuestas = {vb::vbYes};
    const prueba::MovimientoTecleado preguntado = ajusteTecleado("1110109", "71");
    ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("¿La cuenta está en DOLARES (cotización "
                                                                    "1.022,75 del 12/12/2026)? El importe 71,00")))
        << dialogos->mensajes[0].texto.toStdString();
    for (const auto& [numero, cuenta] : {std::pair{dolares.numero, "1110104"}, std::pair{preguntado.numero, "1110109"}})
        EXPECT_EQ(valor("SELECT CUENTA || '|' || trim(MONEDA) || '|' || COTIZACION FROM MV_ASIENTOS WHERE TC = 'CC' "
                        "AND SECUENCIA = 1 AND NUMERO = '" + numero + "'")
                      .toString(),
                  QLatin1String(cuenta) + QStringLiteral("|2|1022.75"));

    // The currency's reads were sent: the account's lines, the shop's
    // currencies, the day's rate between the server's dates.
    prueba::ComprobarComoSqlServer(
        registrando.registro.Todos(),
        {QStringLiteral("SELECT DISTINCT MONEDA FROM MV_ASIENTOS WHERE CUENTA = '1110109'"),
          QStringLiteral("SELECT Codigo, Descripcion FROM TA_MONEDAS"),
          QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE GRUPO = 'CIERRECAJA' AND CLAVE = "
                         "'MONEDA_CUENTA_1110109'"),
          QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MONEDA_CUENTA_1110109', "
                         "'CIERRECAJA', '2')"),
          QStringLiteral("SELECT TOP 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE FECHA_HORA >= '12/12/2026' AND "
                         "FECHA_HORA < '13/12/2026' ORDER BY ID DESC")});
}

// A closed box takes no movement and no second closing: the console refuses
// before any window or ticket, and the record keeps its stamp and totals.
TEST_F(CuadreDemo, AClosedBoxRefusesMovementsAndASecondClosing) {
    QString caja = QStringLiteral("1");
    qint32 id = 0;
    ASSERT_TRUE(CierreAperturaCaja::CerrarCaja(caja, kFecha, id));
    const QString antes = valor("SELECT FechaCierre || '|' || DifCaja || '|' || TotalEfectivo FROM V_MV_CIERRECAJA "
                                "WHERE IdCierre = " + QString::number(id))
                              .toString();
    const int asientos = valor("SELECT count(*) FROM MV_ASIENTOS").toInt();
    EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(23, 0)); });

    Consola consola;
    ComandosCaja comandos(consola);
    int ventanas = 0;
    FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja&) { ++ventanas; });
    // The closing is named with its user and time.
    const QString aviso = QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (Cierre X de CAJERO1, "
                                         "19/12/2026 09:00): %1; use \"Abrir caja cerrada\" si necesita corregirla.");
    const struct {
        const char* nombre;
        std::function<void()> comando;
        const char* consecuencia;
    } casos[] = {
        {"Ajuste de Caja", [&] { comandos.AjusteCaja(); }, "no se pueden ingresar movimientos"},
        {"Cierre X", [&] { comandos.CierreX(); }, "no se puede volver a cerrar"},
        {"Cierre Diario", [&] { comandos.CierreDiario(); }, "no se puede volver a cerrar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->mensajes.clear();
        dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbYes, vb::vbYes};
        c.comando();
        EXPECT_EQ(dialogos->textosMostrados(), QStringList{aviso.arg(QString::fromUtf8(c.consecuencia))});
    }
    EXPECT_EQ(ventanas, 0);
    EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS").toInt(), asientos);
    EXPECT_EQ(valor("SELECT FechaCierre || '|' || DifCaja || '|' || TotalEfectivo FROM V_MV_CIERRECAJA WHERE IdCierre = " +
                    QString::number(id))
                  .toString(),
              antes);
    EXPECT_EQ(valor("SELECT count(*) FROM AUX_MV_CPTE WHERE TC = 'CZ'").toInt(), 0);  // no ticket staged
}

}  // namespace

namespace {

// What a cashier types as the amount of a withdrawal through "Ajuste de
// Caja" (Egresos, the amount, "Guardar"): an amount typed twice, commas
// grouping thousands or groups that are not of three are refused with the
// box's words and nothing is stored (no ledger row, no number taken, the
// over/short as it was); every other text is stored as the one amount it
// reads as, and the over/short moves by that amount.
TEST_F(CuadreDemo, ATypedWithdrawalIsRefusedOrStoredAsTheOneAmountItReadsAs) {
    for (const prueba::ImporteTecleadoCaso& c : prueba::ImportesTecleados()) {
        SCOPED_TRACE("[" + c.tecleado.left(40).toStdString() + "]");
        dialogos->mensajes.clear();
        CuadreEfectivo::Cuadre antes;
        ASSERT_TRUE(CuadreEfectivo::CalcularDia(QStringLiteral("1"), kFecha, antes));
        const int filas = valor("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'CC'").toInt();
        const int libro = valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC'").toInt();
        QString numero;
        Consola consola;
        ComandosCaja comandos(consola);
        FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja& v) {
            SalidaCaja& s = v.Logica();
            v.show();
            QApplication::setActiveWindow(&v);
            v.CmbTipo->setCurrentText(QStringLiteral("Egresos"));
            numero = SalidaCaja::Texto(s.Campo("NUMERO"));
            auto* importe = qobject_cast<QLineEdit*>(s.Campo("Importe"));
            importe->setFocus();
            importe->selectAll();
            QTest::keyClicks(importe, c.tecleado);
            QTest::mouseClick(v.CmdGuardar, Qt::LeftButton);
            // A refused amount stays as typed, the focus on it.
            if (!c.guardado) {
                EXPECT_EQ(importe->text(), c.tecleado);
                EXPECT_EQ(QApplication::focusWidget(), importe);
            }
            s.EjecutarComando("SALIR");
        });
        comandos.AjusteCaja();
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        CuadreEfectivo::Cuadre despues;
        ASSERT_TRUE(CuadreEfectivo::CalcularDia(QStringLiteral("1"), kFecha, despues));
        if (!c.guardado) {
            EXPECT_EQ(dialogos->textosMostrados(),
                      QStringList{c.excedido ? ComunCaja::TextoImporteExcedido()
                                             : QStringLiteral("Debe ingresar un valor numerico")});
            EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'CC'").toInt(), filas);
            EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC'").toInt(), libro);
            EXPECT_NEAR(despues.DifCaja(), antes.DifCaja(), 0.005);
            continue;
        }
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        const QString donde = "TC = 'CC' AND NUMERO = '" + numero + "'";
        EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE " + donde).toInt(), 2);
        EXPECT_EQ(valor("SELECT CUENTA || [DEBE-HABER] FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND " + donde).toString(),
                  "1110101H");
        EXPECT_DOUBLE_EQ(valor("SELECT IMPORTE FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND " + donde).toDouble(),
                         std::fabs(*c.guardado));
        EXPECT_DOUBLE_EQ(valor("SELECT CabImporte FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND " + donde).toDouble(),
                         *c.guardado);
        // The rows carry the amount without its sign and the sides follow the
        // type: a negative withdrawal takes cash out as a positive one does.
        EXPECT_NEAR(despues.DifCaja(), antes.DifCaja() + std::fabs(*c.guardado), 0.005);
    }
}

}  // namespace

namespace {

// "Control Tarjetas", a collection's row, "Corregir cobranza", an amount
// typed into the line's amount cell, Enter, F2: the cell reads as every typed
// amount. A text that is no amount stays in the cell as typed, GRABAR
// refuses it, the editor stays open and nothing is written; the amount the
// line holds typed in the program's own grouping balances as it is and the
// editor closes with the ledger as it was.
TEST_F(CuadreDemo, AnAmountTypedInTheCardReviewsCorrectionIsReadAsEveryTypedAmount) {
    const auto ledger = [&] {
        return valor("SELECT group_concat(ID || ':' || IMPORTE, ';') FROM (SELECT ID, IMPORTE FROM MV_ASIENTOS "
                     "ORDER BY ID)")
            .toString();
    };
    const QString antes = ledger();
    struct Visto {
        QString celda;
        bool abierto = false;
        QStringList dichos;
    };
    // `tecleado` from the amount the line holds.
    const auto corregir = [&](const std::function<QString(double)>& tecleado) {
        Visto visto;
        int editores = 0;
        dialogos->mensajes.clear();
        FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& e) {
            ++editores;
            e.show();
            QApplication::setActiveWindow(&e);
            const ModeloAsientos& m = e.Logica().Modelo();
            int fila = -1, col = -1;
            for (int r = 1; r < m.Filas() && fila < 0; ++r) {
                if (m.Fila(r).tipo != FilaAsiento::Tipo::Linea) continue;
                for (int c : {ModeloAsientos::cDebe, ModeloAsientos::cHaber})
                    if (fila < 0 && m.Editable(r, c)) fila = r, col = c;
            }
            ASSERT_GT(fila, 0);
            const double importe = clsFunciones::TextoAMoneda(m.Texto(fila, col));
            ASSERT_GT(importe, 0);
            prueba::TeclearEnCelda(e, fila, col, tecleado(importe));
            QTest::keyClick(e.TxtEdit, Qt::Key_Return);
            visto.celda = m.Texto(fila, col);
            QTest::keyClick(e.MSFlexGrid1, Qt::Key_F2);
            visto.abierto = e.isVisible();
            visto.dichos = dialogos->textosMostrados();
            if (e.isVisible()) e.close();
        });
        FrmDatosTarjetaCierre::EstablecerMostrarRevision([&](FrmDatosTarjetaCierre& v) {
            v.show();
            ASSERT_GT(v.MSFlexGrid2->rowCount(), 0);
            v.MSFlexGrid2->setCurrentCell(0, 2);
            QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
        });
        MostrarDatosTarjeta(nullptr, kFecha, QStringLiteral("   1"), {}, {});
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
        EXPECT_EQ(editores, 1);
        return visto;
    };

    // Every text of the table, typed over the line's amount: what is no
    // amount, negative or past the bound is refused naming the line; an
    // amount other than the line's leaves the entry unbalanced, refused so.
    // Nothing is written either way.
    for (const prueba::ImporteTecleadoCaso& c : prueba::ImportesTecleados()) {
        SCOPED_TRACE("[" + c.tecleado.left(40).toStdString() + "]");
        // A blank does not open a grid's cell: the text goes in from its first character.
        const Visto v = corregir([&](double) { return c.tecleado.trimmed(); });
        const std::optional<QString> leido = ImporteTecleado(c.tecleado);
        EXPECT_EQ(v.celda, leido ? FmtMoneda(*leido) : c.tecleado.trimmed());
        EXPECT_TRUE(v.abierto);
        ASSERT_EQ(v.dichos.size(), 1) << v.dichos.join('|').toStdString();
        const bool importe = c.guardado && *c.guardado >= 0;
        EXPECT_TRUE(v.dichos.first().contains(importe ? QStringLiteral("El asiento no balancea.")
                                                      : QStringLiteral("no es válido")))
            << v.dichos.first().toStdString();
        EXPECT_EQ(ledger(), antes);
    }
    // "1.500,00" for fifteen hundred: the entry still balances and closes.
    const Visto v = corregir([](double importe) { return FmtMoneda(QString::number(importe, 'f', 2)); });
    EXPECT_FALSE(v.abierto);
    EXPECT_TRUE(v.dichos.isEmpty()) << v.dichos.join('|').toStdString();
    EXPECT_EQ(ledger(), antes);
}

}  // namespace
