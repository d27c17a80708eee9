// A collection's line moved into another currency and back, as a cashier
// corrects it: "Control Tarjetas", the line chosen, "Corregir cobranza", the
// account typed into the editor's cell. The line keeps the pesos that were
// paid, so the entry, the receipt's TOTAL and the box's cash on its Z are
// what they were once the line is back, however many times it travels.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHash>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

#include "CaminosLinea.h"
#include "CierreAperturaCaja.h"
#include "EditorAsientosPrueba.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmModificaAsientos.h"
#include "ImprimeCierre.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "PagosGenerados.h"
#include "ParesDiaVariado.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "SeleccionReporte.h"
#include "StagingRecibos.h"
#include "TextoPdf.h"
#include "clsFunciones.h"
#include "clsReporte.h"

namespace {

using prueba::Cpte;

const QString kFecha = QStringLiteral("12/12/2026");

class LineaIdaYVuelta : public prueba::VentanaAsientos {
protected:
    explicit LineaIdaYVuelta(bool conDemo = true) : VentanaAsientos(conDemo) {}
    void SetUp() override {
        VentanaAsientos::SetUp();
        prueba::PuestoDeCaja1();
        Estado().gUsuario = QStringLiteral("CAJERO1");
        impresos.emplace(QDateTime(QDate(2026, 12, 12), QTime(21, 30)));
    }
    void TearDown() override {
        impresos.reset();
        VentanaAsientos::TearDown();
    }
    QVariant valor(const QString& sql) { return base.valor(sql); }

    QString asiento(const Cpte& c) { return prueba::AsientoGuardado(base, c); }

    // The line on `cuenta` of the voucher, in its own currency as every
    // reader takes it: its pesos over its rate, to the cent.
    QString enSuMoneda(const Cpte& c, const QString& cuenta) {
        return valor("SELECT printf('%.2f|%.2f', IMPORTE, round(IMPORTE / COTIZACION, 2)) FROM MV_ASIENTOS WHERE TC = '" +
                     c.tc + "' AND SUCURSAL || NUMERO || LETRA = '" + c.id + "' AND CUENTA = '" + cuenta + "'")
            .toString();
    }

    // "Control Tarjetas" of box 1 on the demo day, the voucher's line on
    // `desde` chosen, "Corregir cobranza", `hacia` typed into the line's
    // account cell and Enter; the editor closed. What the user was told
    // is `avisos`.
    void corregir(const Cpte& c, const QString& desde, const QString& hacia, const QStringList& avisos = {}) {
        dialogos->mensajes.clear();
        prueba::CorregirCobranza(kFecha, QStringLiteral("   1"), c, desde, hacia);
        EXPECT_EQ(dialogos->textosMostrados(), avisos);
        dialogos->mensajes.clear();
    }

    // The receipt printed as the shop prints it (its layout, to PDF): its text.
    QString recibo(const Cpte& c) { return prueba::TextoRecibo(c, carpeta.filePath(QStringLiteral("recibo.pdf"))); }

    // Box 1's Z of the demo day, shown on screen: its text.
    QString z() { return prueba::TextoZeta(impresos->salida, QStringLiteral("1"), kFecha); }

    // The console's page of box 1 on the demo day: the consolidated table's
    // row of the dollar cash (box, account, description, the day's columns,
    // currency, rate, the balance in dollars); empty when it has none.
    QStringList filaDolares() {
        prueba::ProgresoPrueba progreso;
        SeleccionComprobantes seleccion;
        InformeCaja informe{progreso, seleccion};
        EstadoInforme estado;
        EntradaInforme e;
        e.TextoFecha = e.FhRangoDesde = e.FhRangoHasta = kFecha;
        e.TextoCaja = QStringLiteral("1    CAJA 1");
        e.ArchTemp = carpeta.filePath(QStringLiteral("CRM_1.html"));
        EXPECT_EQ(informe.verDetalleCaja(e, estado), ResultadoInforme::Completo);
        QFile f(e.ArchTemp);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QStringList& fila : prueba::filasConsolidado(QString::fromLatin1(f.readAll())))
            if (fila.value(1) == QLatin1String("1110104")) return fila;
        return {};
    }

    // A collection CB 0009-`numero` X of box 1 on the demo day, of `pesos`
    // (SQL text): the customer's line and the cash on `caja`, in dollars at
    // `cotizacion` when one is given; its header and its customer's line in
    // dollars at `cotizacionCabecera` when one is given, else in pesos.
    Cpte cobranza(const QString& numero, const QString& pesos, const QString& caja, const QString& cotizacion,
                  const QString& cotizacionCabecera = {}) {
        const auto moneda = [](const QString& c) {
            return c.isEmpty() ? QStringLiteral("'   1', 1") : QStringLiteral("'   2', ") + c;
        };
        const QString importeCabecera =
            cotizacionCabecera.isEmpty()
                ? pesos
                : QString::number(double(prueba::MonedaDe(qRound64(pesos.toDouble() * 100),
                                                          qRound64(cotizacionCabecera.toDouble() * 10000))) / 100, 'f', 2);
        prueba::Ejecutar(base, QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                                              "IDCOMPLEMENTO, CUENTA, NOMBRE, FECHA, MONEDA, COTIZACION, IMPORTE) VALUES "
                                              "('CB  ', '0009', '%1', 'X', '0009%1X', 0, '1130107', 'PEREZ', "
                                              "'2026-12-12 00:00:00', %2, %3)")
                                   .arg(numero, moneda(cotizacionCabecera), importeCabecera));
        for (const auto& [secuencia, cuenta, lado, cotizacionLinea] :
             {std::tuple{1, QStringLiteral("1130107"), "H", cotizacionCabecera}, std::tuple{2, caja, "D", cotizacion}})
            prueba::Ejecutar(base, QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                                  "[DEBE-HABER], IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA, Detalle) "
                                                  "VALUES ('CB  ', '0009', '%1', 'X', %2, '%3', '%4', %5, %6, '   1', "
                                                  "'2026-12-12 00:00:00', 'Cobranza en dolares')")
                                       .arg(numero)
                                       .arg(secuencia)
                                       .arg(cuenta, QLatin1String(lado), pesos, moneda(cotizacionLinea)));
        return {QStringLiteral("CB  "), QStringLiteral("0009") + numero + QStringLiteral("X")};
    }

    // What a move there and back must give back.
    struct Foto {
        std::string asiento, recibo, z;
    };
    Foto foto(const Cpte& c) { return {asiento(c).toStdString(), recibo(c).toStdString(), z().toStdString()}; }
    void comoAntes(const Cpte& c, const Foto& antes) {
        const Foto ahora = foto(c);
        EXPECT_EQ(ahora.asiento, antes.asiento);
        EXPECT_EQ(ahora.recibo, antes.recibo);
        EXPECT_EQ(ahora.z, antes.z);
    }

    // The same move on the entry editor's own road: the editor opened on the
    // voucher and the day, `hacia` typed into the line's account cell, Enter.
    void editar(const Cpte& c, const QString& desde, const QString& hacia, const QStringList& avisos = {}) {
        dialogos->mensajes.clear();
        prueba::EditarCuenta(kFecha, c, desde, hacia);
        EXPECT_EQ(dialogos->textosMostrados(), avisos);
        dialogos->mensajes.clear();
    }

    std::optional<prueba::ImpresosEnPdf> impresos;
    QTemporaryDir carpeta;
};

// Pesos → dollars → pesos, twice, on the demo's counter collection of a
// ticket paid in cash (CBCT 0001-00000002 X, 19.786,04): moved to the dollar
// drawer the line holds USD 19,35, the 19.786,04 kept at the rate they imply
// (1.022,5344, where the day's 1.022,75 would make 19.790,21), and the
// cashier is told so the first time; the second time the line takes that
// rate again. The receipt reads TOTAL 0,00 throughout, no line is added, and
// back on the peso cash the entry, the receipt and box 1's Z are what they
// were.
TEST_F(LineaIdaYVuelta, PesosToDollarsAndBackTwiceLeaveEntryReceiptAndZAsTheyWere) {
    const Cpte cbct{QStringLiteral("CBCT"), QStringLiteral("000100000002X")};
    const Foto antes = foto(cbct);
    ASSERT_NE(antes.asiento.find("|1110101|D|19786.0400|1|1.000000"), std::string::npos) << antes.asiento;
    ASSERT_NE(antes.recibo.find("TOTAL: 0,00"), std::string::npos) << antes.recibo;
    ASSERT_NE(antes.z.find("58.126,61"), std::string::npos) << antes.z;  // box 1's cash
    const auto lineas = std::count(antes.asiento.begin(), antes.asiento.end(), ';') + 1;
    for (int vuelta = 1; vuelta <= 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        corregir(cbct, "1110101", "1110104",
                 vuelta == 1 ? QStringList{"La línea de 19.786,04 pesos quedó en la cuenta 1110104 como 19,35 DOLARES a "
                                           "la cotización 1.022,5344, la que da esos pesos: ninguna cotización de "
                                           "DOLARES guardada para el 12/12/2026 los da."}
                             : QStringList{});
        const QString enDolares = asiento(cbct);
        EXPECT_EQ(enDolares.count(';') + 1, lineas) << enDolares.toStdString();
        EXPECT_TRUE(enDolares.contains("|1110104|D|19786.0400|2|1022.534400")) << enDolares.toStdString();
        EXPECT_EQ(enSuMoneda(cbct, "1110104").toStdString(), "19786.04|19.35");
        const QString reciboDolares = recibo(cbct);
        EXPECT_TRUE(reciboDolares.contains("TOTAL: 0,00")) << reciboDolares.toStdString();
        EXPECT_TRUE(reciboDolares.contains("Cant: 19,35")) << reciboDolares.toStdString();
        // Meanwhile the peso cash on the Z lacks the 19.786,04 the dollar drawer holds.
        const QString zDolares = z();
        EXPECT_TRUE(zDolares.contains("38.340,57")) << zDolares.toStdString();

        corregir(cbct, "1110104", "1110101");
        comoAntes(cbct, antes);
    }
}

// Dollars → pesos → dollars, twice: the same collection taken in dollars at
// the day's rate (a later rate of the day, 1.022,0062, at which its
// 19.786,04 are USD 19,36 to the cent). Moved to the peso cash the line
// keeps its pesos at rate 1; moved back it takes the day's rate again,
// which states it exactly: the entry, the receipt and the Z are as before.
TEST_F(LineaIdaYVuelta, DollarsToPesosAndBackTwiceLeaveEntryReceiptAndZAsTheyWere) {
    const Cpte cbct{QStringLiteral("CBCT"), QStringLiteral("000100000002X")};
    prueba::Ejecutar(base, "INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('2026-12-12 18:00:00', 1022.0062)");
    prueba::Ejecutar(base, "UPDATE MV_ASIENTOS SET CUENTA = '1110104', MONEDA = '   2', COTIZACION = 1022.0062 WHERE TC = "
                  "'CBCT' AND SUCURSAL || NUMERO || LETRA = '000100000002X' AND CUENTA = '1110101'");
    ASSERT_EQ(enSuMoneda(cbct, "1110104").toStdString(), "19786.04|19.36");
    const Foto antes = foto(cbct);
    ASSERT_NE(antes.asiento.find("|1110104|D|19786.0400|2|1022.006200"), std::string::npos) << antes.asiento;
    ASSERT_NE(antes.recibo.find("TOTAL: 0,00"), std::string::npos) << antes.recibo;
    ASSERT_NE(antes.recibo.find("Cant: 19,36"), std::string::npos) << antes.recibo;
    const auto lineas = std::count(antes.asiento.begin(), antes.asiento.end(), ';') + 1;
    for (int vuelta = 1; vuelta <= 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        corregir(cbct, "1110104", "1110101");
        const QString enPesos = asiento(cbct);
        EXPECT_EQ(enPesos.count(';') + 1, lineas) << enPesos.toStdString();
        EXPECT_TRUE(enPesos.contains("|1110101|D|19786.0400|1|1.000000")) << enPesos.toStdString();
        const QString reciboPesos = recibo(cbct);
        EXPECT_TRUE(reciboPesos.contains("TOTAL: 0,00")) << reciboPesos.toStdString();

        corregir(cbct, "1110101", "1110104");
        comoAntes(cbct, antes);
    }
}

// The lines of generated payments (tests/support/PagosGenerados.h; another
// seed through CIERRECAJA_SEMILLA_PAGOS): dollar cash taken to the peso
// cash and back, peso cash taken to the dollar drawer and back (a card line
// moved off its card gives up its coupon, as the editor's rule for card
// columns says, so it is not among them),
// twice on each road ("Corregir cobranza" in the card review, the entry
// editor's account cell). The dollars were taken at a rate of the day;
// after each return the entry (account, side, pesos, currency, rate), the
// receipt's printed text and box 1's Z are what they were before the first.
TEST_F(LineaIdaYVuelta, GeneratedPaymentLinesMovedThereAndBackOnBothRoadsAreWhatTheyWere) {
    const prueba::LugarGenerado lugar{QStringLiteral("1130107"), QStringLiteral("1110101"), QStringLiteral("1110104"),
                                      QStringLiteral("1110301"), QStringLiteral("2026-12-12 00:00:00"),
                                      QStringLiteral("   1"), 80000000};
    const QList<prueba::PagoGenerado> pagos = prueba::PagosGenerados(130, 520);
    struct Elegida {
        int caso, recibo;
        prueba::Medio medio;
    };
    // Three lines of each cash, of at least 100 pesos, from different cases,
    // each of a receipt with no line on the account it is moved to (the
    // editor's cell and the review's row name a line by its account).
    QList<Elegida> elegidas;
    QHash<int, int> porMedio;
    for (int n = 0; n < pagos.size() && elegidas.size() < 6; ++n) {
        bool tomada = false;
        for (int r = 0; r < pagos[n].recibos.size() && !tomada; ++r) {
            const auto& lineas = pagos[n].recibos[r].lineas;
            const auto hay = [&](prueba::Medio m) {
                return std::any_of(lineas.cbegin(), lineas.cend(), [&](const prueba::LineaGenerada& l) { return l.medio == m; });
            };
            for (const prueba::LineaGenerada& l : lineas)
                if (!tomada && (l.medio == prueba::Medio::Pesos || l.medio == prueba::Medio::Dolares) &&
                    !hay(l.medio == prueba::Medio::Pesos ? prueba::Medio::Dolares : prueba::Medio::Pesos) &&
                    l.pesos >= 10000 && porMedio.value(int(l.medio)) < 3) {
                    ++porMedio[int(l.medio)];
                    elegidas << Elegida{n, r, l.medio};
                    tomada = true;
                }
        }
    }
    ASSERT_EQ(elegidas.size(), 6);
    for (const Elegida& e : elegidas) {
        prueba::EscribirPago([&](const QString& sql) { prueba::Ejecutar(base, sql); }, lugar, e.caso, pagos[e.caso]);
        prueba::Ejecutar(base, QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('2026-12-12 "
                                              "09:00:00', %1)")
                                   .arg(prueba::TextoCotizacion(pagos[e.caso].cotizacion)));
    }
    for (const Elegida& e : elegidas) {
        const Cpte cb{QStringLiteral("CB  "), QStringLiteral("0001") + lugar.recibo(e.caso, e.recibo) + QStringLiteral("B")};
        SCOPED_TRACE(pagos[e.caso].que().toStdString() + ", " + cb.clave().toStdString());
        const QString desde = e.medio == prueba::Medio::Dolares ? lugar.dolares : lugar.pesos;
        const QString hacia = e.medio == prueba::Medio::Dolares ? lugar.pesos : lugar.dolares;
        const Foto antes = foto(cb);
        // A peso line that no rate it could have been booked at gives in
        // whole dollars is taken at one made for it, and the cashier told,
        // the first time only: after that the line takes that rate again.
        const qint64 pesos = qRound64(valor("SELECT IMPORTE FROM MV_ASIENTOS WHERE TC = '" + cb.tc +
                                            "' AND SUCURSAL || NUMERO || LETRA = '" + cb.id + "' AND CUENTA = '" +
                                            desde + "'").toDouble() * 100);
        const bool hecha = e.medio == prueba::Medio::Pesos &&
                           prueba::CotizacionQueLosDa(prueba::CotizacionesDolar(base, cb, "2026-12-12", desde), pesos) == 0;
        bool primera = true;
        for (const bool revision : {true, false})
            for (int vuelta = 1; vuelta <= 2; ++vuelta) {
                SCOPED_TRACE(std::string(revision ? "Corregir cobranza" : "editor") + ", vuelta " + std::to_string(vuelta));
                dialogos->mensajes.clear();
                if (revision) prueba::CorregirCobranza(kFecha, QStringLiteral("   1"), cb, desde, hacia);
                else prueba::EditarCuenta(kFecha, cb, desde, hacia);
                EXPECT_EQ(dialogos->textosMostrados(),
                          hecha && primera ? QStringList{prueba::AvisoCotizacionHecha(base, cb, hacia, kFecha)}
                                           : QStringList{});
                primera = false;
                if (revision) corregir(cb, hacia, desde);
                else editar(cb, hacia, desde);
                comoAntes(cb, antes);
            }
    }
}

// A line the previous release moved into dollars: it kept whole cents at the
// day's rate (19.786,04 became USD 19,35 = 19.790,21) and a rounding line
// of 4,17 on the balancing-differences account. Moved back on either road,
// the line takes its pesos back and the rounding line goes with it: the
// entry, the receipt and box 1's Z are as before that release's move.
TEST_F(LineaIdaYVuelta, AMoveBackTakesAwayTheRoundingLineOfAnEarlierReleasesMove) {
    const Cpte cbct{QStringLiteral("CBCT"), QStringLiteral("000100000002X")};
    const Foto antes = foto(cbct);
    ASSERT_NE(antes.asiento.find("|1110101|D|19786.0400|1|1.000000"), std::string::npos) << antes.asiento;
    for (const bool revision : {true, false}) {
        SCOPED_TRACE(revision ? "Corregir cobranza" : "editor");
        prueba::Ejecutar(base, "UPDATE MV_ASIENTOS SET CUENTA = '1110104', MONEDA = '   2', COTIZACION = 1022.75, "
                               "IMPORTE = 19790.21 WHERE TC = 'CBCT' AND SUCURSAL || NUMERO || LETRA = "
                               "'000100000002X' AND CUENTA = '1110101'");
        prueba::Ejecutar(base, "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                               "IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA, Detalle) SELECT TC, SUCURSAL, NUMERO, LETRA, "
                               "(SELECT MAX(SECUENCIA) + 1 FROM MV_ASIENTOS WHERE TC = 'CBCT' AND SUCURSAL || NUMERO || "
                               "LETRA = '000100000002X'), (SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = "
                               "'TPV_CUENTADIF'), 'H', 4.17, '   1', 1, IdCajas, FECHA, 'Redondeo a centavos de la "
                               "línea pasada a la cuenta 1110104' FROM MV_ASIENTOS WHERE TC = 'CBCT' AND SUCURSAL || "
                               "NUMERO || LETRA = '000100000002X' AND CUENTA = '1110104'");
        ASSERT_NE(z().toStdString(), antes.z);
        if (revision) corregir(cbct, "1110104", "1110101");
        else editar(cbct, "1110104", "1110101");
        comoAntes(cbct, antes);
    }
}

// A collection taken in dollars at a rate other than the day's last: USD
// 19,48 at the day's earlier 1.015,50 (19.781,94), or at 1.019,50, a rate
// no table of the day holds but its entry remembers (its header and its
// customer's line in dollars at it). Taken to the peso cash and back, twice
// on each road, it comes back as USD 19,48 at its own rate, never as other
// dollars at a rate made up from the day's last (USD 19,34 at 1.022,8511).
TEST_F(LineaIdaYVuelta, ADollarLineBookedAtAnotherRateComesBackAtIt) {
    const struct {
        const char* numero;
        const char* pesos;
        const char* cotizacion;
        bool recordada;  // the header and the customer's line in dollars
        const char* cotizacionImpresa;
    } casos[] = {
        {"77000006", "19781.94", "1015.5", false, "Cotiz: 1015,5 Cant: 19,48"},
        {"77000007", "19859.86", "1019.5", true, "Cotiz: 1019,5 Cant: 19,48"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const Cpte cb = cobranza(QLatin1String(c.numero), QLatin1String(c.pesos), "1110104", QLatin1String(c.cotizacion),
                                 c.recordada ? QLatin1String(c.cotizacion) : QString());
        const Foto antes = foto(cb);
        ASSERT_NE(antes.recibo.find(c.cotizacionImpresa), std::string::npos) << antes.recibo;
        for (const bool revision : {true, false})
            for (int vuelta = 1; vuelta <= 2; ++vuelta) {
                SCOPED_TRACE(std::string(revision ? "Corregir cobranza" : "editor") + ", vuelta " + std::to_string(vuelta));
                if (revision) {
                    corregir(cb, "1110104", "1110101");
                    corregir(cb, "1110101", "1110104");
                } else {
                    editar(cb, "1110104", "1110101");
                    editar(cb, "1110101", "1110104");
                }
                comoAntes(cb, antes);
            }
    }
}

// A dollar line whose pesos another rate of its day also states: USD 19,75
// at the day's earlier 1.015,50 are 20.056,13 pesos, and so are USD 19,61
// at its later 1.022,75 (20.056,1275). In a collection whose header and
// customer's line are in pesos, taken by "Corregir cobranza" to the peso
// cash and back, twice, and then on the editor's own road, it comes back as
// the USD 19,75 at 1.015,50 it was booked with: the receipt prints "Cant:
// 19,75", the console's EFECTIVO DOLARES row of box 1 and box 1's Z are what
// they were; nobody is told of a rate, since none is made up.
TEST_F(LineaIdaYVuelta, ADollarLineWhosePesosAnotherRateStatesComesBackAsTheDollarsItWasBookedWith) {
    ASSERT_EQ(prueba::CentavosAlDiezmil(1975, 10155000), 2005613);
    ASSERT_EQ(prueba::CentavosAlDiezmil(1961, 10227500), 2005613);
    const QStringList sinLinea = filaDolares();
    const Cpte cb = cobranza("77000008", "20056.13", "1110104", "1015.5");
    const Foto antes = foto(cb);
    ASSERT_NE(antes.asiento.find("2|1110104|D|20056.1300|2|1015.500000"), std::string::npos) << antes.asiento;
    ASSERT_NE(antes.recibo.find("Cotiz: 1015,5 Cant: 19,75"), std::string::npos) << antes.recibo;
    // Box 1 had no dollars: the console's row of its dollar cash is the line's USD 19,75 at 1.015,50.
    ASSERT_TRUE(sinLinea.isEmpty()) << sinLinea.join('|').toStdString();
    const QStringList conLinea = filaDolares();
    ASSERT_EQ(conLinea.size(), 12) << conLinea.join('|').toStdString();
    EXPECT_EQ(conLinea[2], "EFECTIVO DOLARES");
    EXPECT_EQ(conLinea.mid(8).join('|'), "20.056,13|2|1015.5|19,75");
    for (const bool revision : {true, true, false}) {
        SCOPED_TRACE(revision ? "Corregir cobranza" : "editor");
        if (revision) corregir(cb, "1110104", "1110101");
        else editar(cb, "1110104", "1110101");
        EXPECT_NE(asiento(cb).indexOf("2|1110101|D|20056.1300|1|1.000000"), -1) << asiento(cb).toStdString();
        EXPECT_EQ(filaDolares(), sinLinea);
        if (revision) corregir(cb, "1110101", "1110104");
        else editar(cb, "1110101", "1110104");
        EXPECT_EQ(enSuMoneda(cb, "1110104").toStdString(), "20056.13|19.75");
        EXPECT_EQ(filaDolares(), conLinea);
        const Foto despues = foto(cb);
        EXPECT_NE(despues.recibo.find("Cant: 19,75"), std::string::npos) << despues.recibo;
        EXPECT_EQ(despues.recibo.find("19,61"), std::string::npos) << despues.recibo;
        comoAntes(cb, antes);
    }
    // Back where it was booked, nothing is kept of it any more.
    EXPECT_EQ(valor("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'MONEDA_LINEA_%'").toInt(), 0);
}

// Where no rate of its day (1.015,50, 1.022,75) states a line's pesos, the
// line taken into dollars keeps its pesos at a rate made for them, and the
// cashier is told the dollars and the rate: 2.345.678,91 pesos become USD
// 2.293,50 at 1.022,7508 (at 1.022,75 they would be 2.345.677,13). The
// receipt prints them. Taken back to pesos and into dollars again, the line
// takes the same rate, and nobody is told again.
TEST_F(LineaIdaYVuelta, ARateMadeUpForALineIsToldWithTheDollarsAndTheRate) {
    ASSERT_EQ(prueba::CotizacionQueLosDa({10227500, 10155000}, 234567891), 0);
    const Cpte cb = cobranza("77000009", "2345678.91", "1110101", {});
    corregir(cb, "1110101", "1110104",
             {"La línea de 2.345.678,91 pesos quedó en la cuenta 1110104 como 2.293,50 DOLARES a la cotización "
              "1.022,7508, la que da esos pesos: ninguna cotización de DOLARES guardada para el 12/12/2026 los da."});
    EXPECT_NE(asiento(cb).indexOf("2|1110104|D|2345678.9100|2|1022.750800"), -1) << asiento(cb).toStdString();
    const Foto enDolares = foto(cb);
    EXPECT_NE(enDolares.recibo.find("Cotiz: 1022,7508 Cant: 2293,50"), std::string::npos) << enDolares.recibo;
    corregir(cb, "1110104", "1110101");
    EXPECT_NE(asiento(cb).indexOf("2|1110101|D|2345678.9100|1|1.000000"), -1) << asiento(cb).toStdString();
    editar(cb, "1110101", "1110104");
    comoAntes(cb, enDolares);
}

}  // namespace
