// A dollar receipt that pays a dollar invoice, printed to PDF: the
// application is stored in the invoice's currency, and the receipt's totals
// set it against its means of payment in pesos at the invoice's rate.
#include <QFileInfo>
#include <QSqlQuery>
#include <tuple>

#include "DatosDemo.h"
#include "ModConfiguracion.h"
#include "CentavosEnPesos.h"
#include "PagosEnPartes.h"
#include "ReportePrueba.h"
#include "SeleccionReporte.h"
#include "StagingRecibos.h"
#include "clsFunciones.h"

using prueba::CentavosEnPesos;
using prueba::EntornoReporte;
using prueba::TextoCentavos;

namespace {

constexpr const char* kCliente = "1130107";  // the demo receipts' customer
constexpr const char* kDolares = "1110104";  // EFECTIVO DOLARES
constexpr const char* kFactura = "000700000901B";
constexpr const char* kNota = "000700000902B";
constexpr const char* kRecibo = "000700000903X";

struct CasoMoneda {
    const char* que;
    double cotizacionFactura, cotizacionRecibo;
    double efectivo;  // dollars paid in cash; the rest of the 121 by a dollar credit note
    QStringList muestra, noMuestra;
};

QString clave4(const char* tc) { return QString::fromLatin1(tc).leftJustified(4); }

// One dollar sale header and its customer line in pesos.
void cabecera(EntornoReporte& e, const char* tc, const char* id, double importe, double cotizacion) {
    const QString i = QString::fromLatin1(id);
    e.ejecutar(QString("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, "
                       "FECHA, MONEDA, COTIZACION, IMPORTE) VALUES ('%1', '%2', '%3', '%4', '%5', 0, '%6', "
                       "'DISTRIBUIDORA DEL SUR S.A.', '2026-10-12 00:00:00', '   2', %7, %8)")
                   .arg(clave4(tc), i.left(4), i.mid(4, 8), i.mid(12), i, QString::fromLatin1(kCliente))
                   .arg(cotizacion)
                   .arg(importe));
}

void asiento(EntornoReporte& e, const char* tc, const char* id, int secuencia, const char* cuenta, const char* lado,
             double pesos, double cabecera, double cotizacion) {
    const QString i = QString::fromLatin1(id);
    e.ejecutar(QString("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, "
                       "CabImporte, MONEDA, COTIZACION, FECHA, Detalle) VALUES ('%1', '%2', '%3', '%4', %5, '%6', '%7', "
                       "%8, %9, '   2', %10, '2026-10-12 00:00:00', 'Cobranza en dolares')")
                   .arg(clave4(tc), i.left(4), i.mid(4, 8), i.mid(12))
                   .arg(secuencia)
                   .arg(QString::fromLatin1(cuenta), QString::fromLatin1(lado))
                   .arg(pesos, 0, 'f', 2)
                   .arg(cabecera, 0, 'f', 2)
                   .arg(cotizacion));
}

// An application as the suite stores it: the amount in the settled
// invoice's currency, printed within the receipt.
void aplicacion(EntornoReporte& e, const char* tc, const char* id, double dolares) {
    const QString i = QString::fromLatin1(id), f = QString::fromLatin1(kFactura);
    e.ejecutar(QString("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, "
                       "TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                       "IDCOMPLEMENTO_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('%1', '%2', '%3', '%4', "
                       "'%5', '%6', 0, 'FC  ', '%7', '%8', '%9', '%10', 0, %11, 'CB  ', '%12')")
                   .arg(QString::fromLatin1(kCliente), clave4(tc), i.left(4), i.mid(4, 8), i.mid(12), i, f.left(4),
                        f.mid(4, 8), f.mid(12))
                   .arg(f)
                   .arg(dolares)
                   .arg(QString::fromLatin1(kRecibo)));
}

// The receipt `id` printed to PDF as a cashier prints it, its text.
QString imprimir(EntornoReporte& e, const QString& id = QString::fromLatin1(kRecibo)) {
    QStringList formulas{QString()};
    QString motivo;
    EXPECT_TRUE(GeneraAuxiliarRecibo_PagoCobranza(
        "CB", id.left(4), id.mid(4, 8), id.mid(12), {}, formulas,
        clsFunciones::TextoAEntero(Cfg("CobranzasCopiasPorPagina")), clsFunciones::TextoAEntero(Cfg("CobranzasItems")),
        &motivo))
        << motivo.toStdString();
    QStringList copias;
    const QString reporte = NombreReporte("CB-X", {}, copias, id).value_or(QString());
    const QString archivo = e.archivo("recibo.pdf");
    e.reporte.setDestinoReporte(e.reporte.DestinoArchivo());
    e.reporte.OpcionExportar("PrintFileName", archivo);
    e.reporte.OpcionExportar("PrintFileType", clsReporte::kFormatoPDF);
    e.reporte.CargarFormulas(formulas);
    const QString seleccion = QString("{AUX_MV_CPTE.TC} = 'CB  ' AND {AUX_MV_CPTE.IDCOMPROBANTE} = '%1' AND "
                                      "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND {AUX_MV_CPTE.USUARIO} = '%2'")
                                  .arg(id, ClaveReciboPuesto());
    EXPECT_TRUE(e.reporte.ImprimirReporte(reporte, {""}, seleccion, {})) << e.reporte.UltimoError().toStdString();
    EXPECT_TRUE(QFileInfo(archivo).size() > 0);
    return EntornoReporte::textoPdf(archivo);
}

// The print's totals of a receipt that applied `aplicado` of an invoice of
// `factura` leaving `saldo` (cents): its means add up to what it applied.
void totalesImpresos(const QString& texto, qint64 aplicado, qint64 factura, qint64 saldo) {
    for (const QString& s : {QStringLiteral("TOTAL: 0,00"),
                             QStringLiteral("Total aplicado: ") + TextoCentavos(aplicado, QLatin1Char('.')),
                             QStringLiteral("Medios de pago: ") + TextoCentavos(aplicado),
                             QStringLiteral("Total comprobantes: ") + TextoCentavos(factura),
                             QStringLiteral("Saldo: ") + TextoCentavos(saldo)})
        EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
}

// The balance view's figure for voucher `tc` `id` (13 characters) on the
// customer's account, to the cent ("0.00").
std::string saldoEnVista(EntornoReporte& e, const QString& tc, const QString& id) {
    QSqlQuery q(e.estado.base.cn().BaseDatos());
    EXPECT_TRUE(q.exec(QString("SELECT SUM(SALDO) FROM VE_CPTES_SALDOS WHERE TC = '%1' AND SUCURSAL = '%2' AND "
                               "NUMERO = '%3' AND LETRA = '%4' AND CUENTA = '%5'")
                           .arg(tc, id.left(4), id.mid(4, 8), id.mid(12), QString::fromLatin1(kCliente))));
    return q.next() ? QString::number(q.value(0).toDouble(), 'f', 2).toStdString() : std::string("sin fila");
}

TEST(ReciboEnMoneda, ADollarReceiptPayingADollarInvoiceReadsInPesosAtTheInvoicesRate) {
    const QList<CasoMoneda> casos = {
        {"USD 121 pagados a la misma cotización", 1050, 1050, 121,
         {"TOTAL: 0,00", "Total aplicado: 127.050.00", "Medios de pago: 127.050,00", "Total comprobantes: 127.050,00",
          "Saldo: 0,00", "Son: Ciento Veintisiete Mil Cincuenta Pesos", "-000700000901B", "121,00"},
         {"126.929", "Total aplicado: 121.00"}},
        {"USD 100 en efectivo y una nota de crédito de USD 21", 1050, 1050, 100,
         {"TOTAL: 0,00", "Total aplicado: 127.050.00", "Medios de pago: 127.050,00", "22.050,00",
          "Son: Ciento Veintisiete Mil Cincuenta Pesos"},
         {"105.021", "104.9"}},
        // The invoice was booked at 1.000; the dollars came in at 1.050: the
        // receipt keeps the exchange difference, the invoice is settled.
        {"factura a otra cotización", 1000, 1050, 121,
         {"TOTAL: 6.050,00", "Total aplicado: 121.000.00", "Medios de pago: 127.050,00", "Saldo: 0,00"},
         {"126.929"}},
    };
    for (const CasoMoneda& c : casos) {
        SCOPED_TRACE(c.que);
        EntornoReporte e;
        Estado().gCantidadDecimales = "2";
        Estado().gIdPuesto = "PC-CAJA1|CAJERO1";
        ASSERT_TRUE(DatosDemo::Cargar(e.estado.base.cn(), DatosDemo::Opciones()))
            << e.estado.base.cn().UltimoError().descripcion.toStdString();
        const double nota = 121 - c.efectivo;
        const double pesos = c.efectivo * c.cotizacionRecibo;
        cabecera(e, "FC", kFactura, 121, c.cotizacionFactura);
        asiento(e, "FC", kFactura, 1, kCliente, "D", 121 * c.cotizacionFactura, 121, c.cotizacionFactura);
        cabecera(e, "CB", kRecibo, c.efectivo, c.cotizacionRecibo);
        asiento(e, "CB", kRecibo, 1, kCliente, "H", pesos, c.efectivo, c.cotizacionRecibo);
        asiento(e, "CB", kRecibo, 2, kDolares, "D", pesos, c.efectivo, c.cotizacionRecibo);
        aplicacion(e, "CB", kRecibo, c.efectivo);
        if (nota > 0) {
            cabecera(e, "NC", kNota, nota, c.cotizacionRecibo);
            aplicacion(e, "NC", kNota, nota);
        }

        const QString texto = imprimir(e);
        for (const QString& s : c.muestra) EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
        for (const QString& s : c.noMuestra) EXPECT_FALSE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();

        // The invoice's open balance, in its own currency: settled.
        QSqlQuery q(e.estado.base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(QString("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = 'FC  ' AND SUCURSAL_ORIGEN = "
                                   "'0007' AND NUMERO_ORIGEN = '00000901' AND LETRA_ORIGEN = 'B'")));
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 0.0);
    }
}

TEST(ReciboEnMoneda, ADollarAmountEndingInHalfACentPrintsTheAppliedPesosAsTheLedgerAndTheBalancesHoldThem) {
    struct Caso {
        qint64 factura, pagado;  // US cents
        qint64 cotizacion;       // hundredths of a peso
    };
    // Exactly half a cent in pesos (the first six), then whole cents.
    const Caso casos[] = {
        {12103, 12103, 101550}, {1001, 1001, 105050}, {25001, 25001, 98050}, {3333, 3333, 101550},
        {7, 7, 101550},         {12103, 10001, 101550}, {115, 115, 100030}, {9999, 9999, 101525},
        {1234, 1234, 101550},   {12100, 12100, 105000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("USD %1 pagados %2 a %3").arg(c.factura).arg(c.pagado).arg(c.cotizacion).toStdString());
        EntornoReporte e;
        Estado().gCantidadDecimales = "2";
        Estado().gIdPuesto = "PC-CAJA1|CAJERO1";
        ASSERT_TRUE(DatosDemo::Cargar(e.estado.base.cn(), DatosDemo::Opciones()))
            << e.estado.base.cn().UltimoError().descripcion.toStdString();
        const double cotizacion = c.cotizacion / 100.0;
        const qint64 facturaPesos = CentavosEnPesos(c.factura, c.cotizacion);
        const qint64 pagadoPesos = CentavosEnPesos(c.pagado, c.cotizacion);
        const qint64 saldoPesos = CentavosEnPesos(c.factura - c.pagado, c.cotizacion);
        cabecera(e, "FC", kFactura, c.factura / 100.0, cotizacion);
        asiento(e, "FC", kFactura, 1, kCliente, "D", facturaPesos / 100.0, c.factura / 100.0, cotizacion);
        cabecera(e, "CB", kRecibo, c.pagado / 100.0, cotizacion);
        asiento(e, "CB", kRecibo, 1, kCliente, "H", pagadoPesos / 100.0, c.pagado / 100.0, cotizacion);
        asiento(e, "CB", kRecibo, 2, kDolares, "D", pagadoPesos / 100.0, c.pagado / 100.0, cotizacion);
        aplicacion(e, "CB", kRecibo, c.pagado / 100.0);

        // What the cash came to less what it settled: nothing when it
        // settled it whole or in part at the rate it was booked at.
        totalesImpresos(imprimir(e), pagadoPesos, facturaPesos, saldoPesos);

        // The open balances: the invoice owes what the print's "Saldo" says,
        // the receipt nothing.
        for (const auto& [tc, id, saldo] : {std::tuple{"FC  ", kFactura, saldoPesos}, std::tuple{"CB  ", kRecibo, qint64(0)}})
            EXPECT_EQ(saldoEnVista(e, QString::fromLatin1(tc), QString::fromLatin1(id)),
                      QString::number(saldo / 100.0, 'f', 2).toStdString())
                << tc;
    }
}

// A dollar invoice settled in one, two or three parts, at a rate with two
// and with four decimals, each part's pesos ending in half a cent: every
// receipt prints what it applied converted once, its means adding up to it
// and TOTAL 0,00; the invoice, its receipts and its credit notes owe nothing
// in the balances (a sale paid in part, its unpaid dollars converted once).
TEST(ReciboEnMoneda, AnInvoiceSettledInPartsPrintsEachReceiptsPesosOnceAndOwesNothing) {
    EntornoReporte e;
    Estado().gCantidadDecimales = "2";
    Estado().gIdPuesto = "PC-CAJA1|CAJERO1";
    ASSERT_TRUE(DatosDemo::Cargar(e.estado.base.cn(), DatosDemo::Opciones()))
        << e.estado.base.cn().UltimoError().descripcion.toStdString();
    const prueba::LugarEnPartes lugar{QString::fromLatin1(kCliente), QString::fromLatin1(kDolares),
                                      QStringLiteral("2026-10-12 00:00:00"), QStringLiteral("   1"), 90000000};
    const auto& casos = prueba::CasosEnPartes();
    for (int n = 0; n < casos.size(); ++n)
        prueba::EscribirEnPartes([&](const QString& sql) { e.ejecutar(sql); }, lugar, n, casos[n]);
    for (int n = 0; n < casos.size(); ++n) {
        const prueba::CasoEnPartes& c = casos[n];
        SCOPED_TRACE(c.que);
        const qint64 factura = prueba::CentavosAlDiezmil(prueba::FacturaEnPartes(c), c.cotizacion);
        const qint64 pendiente = prueba::CentavosAlDiezmil(c.pendiente, c.cotizacion);
        for (int r = 0; r < prueba::RecibosEnPartes(c); ++r) {
            SCOPED_TRACE(r);
            const qint64 aplicado = prueba::CentavosAlDiezmil(prueba::AplicadoPorRecibo(c, r), c.cotizacion);
            totalesImpresos(imprimir(e, QStringLiteral("0001") + prueba::NumeroRecibo(lugar, n, r) + QStringLiteral("B")),
                            aplicado, factura, pendiente);
        }
        for (const auto& [voucher, saldo] : prueba::SaldosEnPartes(lugar, n, c))
            EXPECT_EQ(saldoEnVista(e, voucher.section(u'|', 0, 0), QStringLiteral("0001") + voucher.section(u'|', 1) +
                                                                      QStringLiteral("B")),
                      QString::number(saldo / 100.0, 'f', 2).toStdString())
                << voucher.toStdString();
    }
}

// One dollar invoice paid in full by two dollar means of one rate, as the
// shop takes it: FC USD 250,02 at 1.022,50 (255.645,45) paid with USD
// 150,01 in cash and USD 100,01 on a Visa in dollars, each line booked in
// pesos on its own (153.385,23 and 102.260,23, the customer's line their
// sum, 255.645,46). The dollars paid are the dollars applied: the print
// adds the two lines in dollars and converts them once, so its lines add
// up to 255.645,45 and TOTAL is 0,00, and the receipt owes nothing in the
// open balances; with its header in dollars and in pesos alike.
TEST(ReciboEnMoneda, TwoDollarMeansOfOneRatePayTheDollarsAppliedAndSettleTheReceipt) {
    constexpr const char* kVisa = "1110301";
    for (const bool cabeceraEnDolares : {true, false}) {
        SCOPED_TRACE(cabeceraEnDolares ? "cabecera en dolares" : "cabecera en pesos");
        EntornoReporte e;
        Estado().gCantidadDecimales = "2";
        Estado().gIdPuesto = "PC-CAJA1|CAJERO1";
        ASSERT_TRUE(DatosDemo::Cargar(e.estado.base.cn(), DatosDemo::Opciones()))
            << e.estado.base.cn().UltimoError().descripcion.toStdString();
        cabecera(e, "FC", kFactura, 250.02, 1022.5);
        asiento(e, "FC", kFactura, 1, kCliente, "D", 255645.45, 250.02, 1022.5);
        if (cabeceraEnDolares) {
            cabecera(e, "CB", kRecibo, 250.02, 1022.5);
        } else {
            const QString i = QString::fromLatin1(kRecibo);
            e.ejecutar(QString("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, "
                               "NOMBRE, FECHA, MONEDA, COTIZACION, IMPORTE) VALUES ('CB  ', '%1', '%2', '%3', '%4', 0, "
                               "'%5', 'DISTRIBUIDORA DEL SUR S.A.', '2026-10-12 00:00:00', '   1', 1, 255645.46)")
                           .arg(i.left(4), i.mid(4, 8), i.mid(12), i, QString::fromLatin1(kCliente)));
        }
        asiento(e, "CB", kRecibo, 1, kCliente, "H", 255645.46, cabeceraEnDolares ? 250.02 : 255645.46,
                cabeceraEnDolares ? 1022.5 : 1);
        if (!cabeceraEnDolares)
            e.ejecutar(QString("UPDATE MV_ASIENTOS SET MONEDA = '   1' WHERE TC = 'CB  ' AND NUMERO = '%1' AND CUENTA = '%2'")
                           .arg(QString::fromLatin1(kRecibo).mid(4, 8), QString::fromLatin1(kCliente)));
        asiento(e, "CB", kRecibo, 2, kDolares, "D", 153385.23, 150.01, 1022.5);
        asiento(e, "CB", kRecibo, 3, kVisa, "D", 102260.23, 100.01, 1022.5);
        e.ejecutar(QString("UPDATE MV_ASIENTOS SET TJ_NroCupon = '4471', TJ_Cuotas = 1 WHERE TC = 'CB  ' AND NUMERO = '%1' "
                           "AND CUENTA = '%2'")
                       .arg(QString::fromLatin1(kRecibo).mid(4, 8), QString::fromLatin1(kVisa)));
        aplicacion(e, "CB", kRecibo, 250.02);

        const QString texto = imprimir(e);
        for (const char* s : {"Total aplicado: 255.645.45", "Medios de pago: 255.645,45", "TOTAL: 0,00", "Con 45/100",
                              "Cotiz: 1022,5 Cant: 150,01", "153.385,23", "102.260,22", "Saldo: 0,00"})
            EXPECT_TRUE(texto.contains(QString::fromLatin1(s))) << s << "\n" << texto.toStdString();
        for (const char* s : {"255.645,46", "TOTAL: 0,01", "Con 46/100", "102.260,23"})
            EXPECT_FALSE(texto.contains(QString::fromLatin1(s))) << s << "\n" << texto.toStdString();

        // Settled on both sides: the invoice and the receipt owe nothing.
        EXPECT_EQ(saldoEnVista(e, "FC  ", QString::fromLatin1(kFactura)), "0.00");
        EXPECT_EQ(saldoEnVista(e, "CB  ", QString::fromLatin1(kRecibo)), "0.00");
    }
}

}  // namespace
