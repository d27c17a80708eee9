// The varied day (two dollar rates, a dollar invoice, dollar cash, a partial
// credit note, a sale paid twice, withdrawals, a transfer, a receipt with a
// discount) through the console as a cashier works it: the dollar withdrawal
// typed in "Ajuste de Caja", the report of "Aceptar  >>>" read from its page,
// "Cierre X " with its questions answered, then "Cierre Z" read from the
// printed ticket. Every pair of figures that must agree does, against sums
// taken straight from the rows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <optional>

#include "FrmDetalleCaja.h"
#include "FrmSalidaCaja.h"
#include "InformePrueba.h"
#include "MovimientoTecleado.h"
#include "ParesDiaVariado.h"
#include "ResumenTicket.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "clsReporte.h"

namespace {

using namespace prueba;

const QString kFecha = QStringLiteral("13/12/2026");
const QString kRegistro = QStringLiteral(" FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = '2026-12-13 00:00:00'");

// The amount that follows `etiqueta` in a ticket's text ("1.234,56",
// "-2.500,00"); nullopt when the label or its amount is missing.
std::optional<double> importeTras(const QString& texto, const QString& etiqueta) {
    const QRegularExpression re(QRegularExpression::escape(etiqueta) + QStringLiteral(" \\$? ?(-?[\\d.]+,\\d\\d)"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    return double(centavos(m.captured(1))) / 100;
}

class DiaVariadoConsola : public InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        CargarDiaVariado([this](const QString& sql) { ejecutar(sql); }, false);
        // The day's two rates of the dollar; the cashier sees every box.
        ejecutar(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   1', 'PESOS'), ('   2', 'DOLARES')"));
        ejecutar(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('2026-12-13 09:00:00', %1), "
                                "('2026-12-13 12:00:00', %2)")
                     .arg(DiaVariado::kDolarManana)
                     .arg(DiaVariado::kDolarTarde));
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('VERTODASCAJAS_CAJERO1', "
                                "'DATOS', 'SI')"));
        // The movement window's settings: the operating dates it takes, its
        // voucher type and book, numbered on from the day's movements, and
        // the expense account.
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('FECHAOPERDESDE', 'DATOS', "
                                "'01/11/2026'), ('FECHAOPERHASTA', 'DATOS', '31/12/2027'), ('TPV_TCEGRESO', 'DATOS', 'CC'), "
                                "('EQU_DOZ_CREDITOCAJA', 'DATOS', 'CC'), ('TPV_CUENTAEGRESO', 'DATOS', '5110101')"));
        EjecutarTodas([this](const QString& sql) { ejecutar(sql); },
                      {"INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('CJ', 'Caja')",
                       "INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA) VALUES ('CC  ', 'Movimiento de "
                       "Caja', 'Contable')",
                       "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('CC  ', 'CJ')",
                       "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, Letras, Modificanumeracion, "
                       "EXTERNO, Sistema, X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO, "
                       "FechaHora_Modificacion) VALUES ('CC  ', 15, 'Talonario 0001 X', 'X', 'SI', 'NO', "
                       "'Contable', 1, 1, 99999999, 4, '13/12/26 08:00')",
                       "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) SELECT DISTINCT TC, SUCURSAL, "
                       "NUMERO, LETRA FROM MV_ASIENTOS WHERE TC = 'CC'"});
        ejecutar(QStringLiteral("INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES "
                                "(1, 'Ejercicio 2026', '2026-01-01 00:00:00', '2026-12-31 00:00:00')"));
        abrirPrincipal();
        EstablecerSalidaReporte(&salida);
        gReporte().setDestinoReporte(clsReporte::kPantalla);
    }
    void TearDown() override {
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        EstablecerSalidaReporte(nullptr);
        InformeBase::TearDown();
    }

    double suma(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toDouble() : 0;
    }
    double registro(const char* columnas) { return suma(QStringLiteral("SELECT ") + QLatin1String(columnas) + kRegistro); }

    // The day and box typed, every section ticked, "Aceptar  >>>": the page.
    QString aceptar(FrmDetalleCaja& consola) {
        consola.TxtFields(0)->setText(kFecha);
        consola.CargarUsuarios();
        for (int i = 0; i < consola.CmbUsuarios->count(); ++i)
            if (consola.CmbUsuarios->itemText(i).left(4).trimmed() == QLatin1String("1")) consola.CmbUsuarios->setCurrentIndex(i);
        for (const char* casilla : {"ChkbandaHoraria", "ChkPorRubro", "ChkDetalleVentas", "ChkDetalle", "chkDetalleCobranzas",
                                    "chkDetalleDiario", "ChkDetalleMensual"})
            consola.Panel().Casilla(QLatin1String(casilla))->setChecked(true);
        consola.CmdAceptar->click();
        EXPECT_FALSE(consola.PaginaMostrada.isEmpty()) << dialogos->textosMostrados().join('\n').toStdString();
        return leer(consola.ArchTemp);
    }

    SalidaPdf salida;
};

TEST_F(DiaVariadoConsola, EveryPairOfFiguresAgreesThroughTheConsoleAndTheZTicket) {
    FrmDetalleCaja consola;
    consola.Cargar();
    aceptar(consola);

    // "Ajuste de Caja": USD 50 out of the dollar cash, typed in dollars.
    MovimientoTecleado visto;
    FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja& v) { TeclearMovimiento(v, "1110104", "50", visto); });
    consola.CmdGastos->click();
    FrmSalidaCaja::EstablecerMostrador(nullptr);
    EXPECT_EQ(visto.rotulo, QStringLiteral("Importe en DOLARES (cotización 1.022,75)"));
    EXPECT_EQ(centavos(suma(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS WHERE TRIM(TC) = 'CC' AND CUENTA = "
                                           "'1110104' AND [DEBE-HABER] = 'H' AND MONEDA = '   2' AND COTIZACION = 1022.75"))),
              centavos(50 * DiaVariado::kDolarTarde))
        << dialogos->textosMostrados().join('\n').toStdString();

    // "Aceptar  >>>": every pair on the page of the open box.
    const QString pagina = aceptar(consola);
    ASSERT_FALSE(pagina.isEmpty());
    CifrasDiaVariado cifras;
    ParesDiaVariado(pagina, [this](const QString& sql) { return suma(sql); }, cifras);
    if (HasFatalFailure()) return;

    // "Cierre X ": the counted notes are there; Yes to the close, No to
    // anything after it. The record stores what the page stated.
    const int tickets = int(salida.pdfs.size());
    dialogos->respuestas = {vb::vbYes, vb::vbNo, vb::vbNo};
    consola.CmdTurno->click();
    ASSERT_FALSE(valor(QStringLiteral("SELECT FechaCierre") + kRegistro).isNull())
        << dialogos->textosMostrados().join('\n').toStdString();
    ASSERT_EQ(int(salida.pdfs.size()), tickets + 1);
    EXPECT_EQ(centavos(registro("TotalVenta + TotalProforma")), centavos(cifras.totalVenta));
    EXPECT_EQ(centavos(registro("TotalEfectivo")), centavos(cifras.movimientoEfectivo));
    EXPECT_EQ(centavos(registro("TotalEfectivo")), centavos(cifras.delDetalle));
    EXPECT_EQ(centavos(registro("TotalTarjetas")), centavos(cifras.visaCobrada));
    EXPECT_EQ(centavos(registro("DifCaja")), 0);
    const QString ticketX = salida.texto(tickets).simplified();

    // "Cierre Z" of the closed box: every line is the record's, and the X's.
    dialogos->respuestas = {vb::vbYes};
    consola.CmdUtlFiscal->click();
    ASSERT_EQ(int(salida.pdfs.size()), tickets + 2) << dialogos->textosMostrados().join('\n').toStdString();
    const QString ticketZ = salida.texto(tickets + 1).simplified();
    SCOPED_TRACE(ticketZ.toStdString());
    const qsizetype inicioResumen = ticketZ.indexOf(QStringLiteral("RESUMEN FINAL"));
    ASSERT_GE(inicioResumen, 0);
    const QString textoResumen = ticketZ.mid(inicioResumen);
    for (const FilaResumen& r : kFilasResumen) {
        SCOPED_TRACE(r.etiqueta);
        const auto impreso = importeTras(textoResumen, QLatin1String(r.etiqueta));
        ASSERT_TRUE(impreso.has_value());
        EXPECT_EQ(centavos(*impreso), centavos(registro(r.columna)));
        EXPECT_EQ(centavos(importeTras(ticketX.mid(ticketX.indexOf(QStringLiteral("RESUMEN FINAL"))),
                                       QLatin1String(r.etiqueta))
                               .value_or(-1)),
                  centavos(*impreso));
    }
    EXPECT_EQ(centavos(*importeTras(textoResumen, QStringLiteral("EFECTIVO COBRADO"))), centavos(cifras.movimientoEfectivo));

    // Its balances: the cash line is the stored cash, the card line the card
    // collected.
    const QString saldos = ticketZ.mid(0, inicioResumen);
    EXPECT_EQ(centavos(importeTras(saldos, QStringLiteral("TARJETA VISA")).value_or(-1)), centavos(cifras.visaCobrada));
    const auto efectivo = importeTras(saldos, QStringLiteral("Mov. EFECTIVO"));
    ASSERT_TRUE(efectivo.has_value());
    EXPECT_EQ(centavos(*efectivo), centavos(registro("TotalEfectivo")));

    // Its sales totals: the credit note takes off, and the lines add up to
    // the stored sales.
    const QString ventas = ticketZ.mid(ticketZ.indexOf(QStringLiteral("TOTALES DE VENTAS")));
    const auto acumulado = importeTras(ventas, QStringLiteral("01 ACUMULADO VENTAS"));
    const auto notas = importeTras(ventas, QStringLiteral("02 ACUM NOTA DE CREDITO"));
    ASSERT_TRUE(acumulado && notas);
    EXPECT_EQ(centavos(*acumulado), centavos(cifras.ventasSinNotas));
    const double notasLibro = suma(QStringLiteral("SELECT SUM(LIVA_TOTAL) FROM MV_ASIENTOS WHERE LIVA_TIPO = 'V' AND "
                                                  "TRIM(TC) = 'NC' AND IdCajas = '   1' AND FECHA = '2026-12-13 00:00:00'"));
    EXPECT_EQ(centavos(*notas), -centavos(notasLibro));
    const double proformas = importeTras(ventas, QStringLiteral("03 ACUM PROFORMAS")).value_or(0) +
                             importeTras(ventas, QStringLiteral("04 ACUM NC PROFORMA")).value_or(0);
    EXPECT_EQ(centavos(*acumulado + *notas + proformas), centavos(registro("TotalVenta + TotalProforma")));
}

}  // namespace
