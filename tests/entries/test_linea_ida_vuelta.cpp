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
#include <string>
#include <tuple>

#include "CierreAperturaCaja.h"
#include "EditorAsientosPrueba.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmModificaAsientos.h"
#include "ImprimeCierre.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "PagosGenerados.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "SeleccionReporte.h"
#include "StagingRecibos.h"
#include "TextoPdf.h"
#include "clsFunciones.h"
#include "clsReporte.h"

namespace {

const QString kFecha = QStringLiteral("12/12/2026");

// A voucher by its ledger key.
struct Cpte {
    QString tc;  // as stored: "CBCT", "CB  "
    QString id;  // sucursal, number and letter: "000100000002X"
    QString clave() const { return tc + QLatin1Char('_') + id; }
};

class LineaIdaYVuelta : public prueba::VentanaAsientos {
protected:
    explicit LineaIdaYVuelta(bool conDemo = true) : VentanaAsientos(conDemo) {}
    void SetUp() override {
        VentanaAsientos::SetUp();
        prueba::PuestoDeCaja1();
        Estado().gUsuario = QStringLiteral("CAJERO1");
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(21, 30)); });
        EstablecerSalidaReporte(&salida);
        clsReporte::EstablecerCarpetaPlantillas({});
    }
    void TearDown() override {
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        EstablecerSalidaReporte(nullptr);
        EstablecerFechaServidor(nullptr);
        VentanaAsientos::TearDown();
    }
    QVariant valor(const QString& sql) { return base.valor(sql); }

    // The stored entry of the voucher, line by line in sequence: account,
    // side, pesos, currency and rate.
    QString asiento(const Cpte& c) {
        return valor("SELECT group_concat(l, ';') FROM (SELECT SECUENCIA || '|' || trim(CUENTA) || '|' || [DEBE-HABER] "
                     "|| '|' || printf('%.4f', IMPORTE) || '|' || trim(ifnull(MONEDA, '')) || '|' || "
                     "printf('%.6f', ifnull(COTIZACION, 0)) AS l FROM MV_ASIENTOS WHERE TC = '" + c.tc +
                     "' AND SUCURSAL || NUMERO || LETRA = '" + c.id + "' ORDER BY SECUENCIA)")
            .toString();
    }

    // The line on `cuenta` of the voucher, in its own currency as every
    // reader takes it: its pesos over its rate, to the cent.
    QString enSuMoneda(const Cpte& c, const QString& cuenta) {
        return valor("SELECT printf('%.2f|%.2f', IMPORTE, round(IMPORTE / COTIZACION, 2)) FROM MV_ASIENTOS WHERE TC = '" +
                     c.tc + "' AND SUCURSAL || NUMERO || LETRA = '" + c.id + "' AND CUENTA = '" + cuenta + "'")
            .toString();
    }

    // "Control Tarjetas" of box 1 on the demo day, the voucher's line on
    // `desde` chosen, "Corregir cobranza", `hacia` typed into the line's
    // account cell and Enter; the editor closed.
    void corregir(const Cpte& c, const QString& desde, const QString& hacia) {
        FrmDatosTarjetaCierre v;
        v.Cargar(kFecha, QStringLiteral("   1"));
        int fila = -1;
        for (int r = 0; r < v.Datos().Detalle.size() && fila < 0; ++r)
            if (v.Datos().Detalle[r][2] == c.clave() && v.Datos().Detalle[r][3].startsWith(desde)) fila = r;
        ASSERT_GE(fila, 0) << "the review lists " << c.clave().toStdString() << " on " << desde.toStdString();
        int vistas = 0;
        FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& e) {
            ++vistas;
            e.show();
            const ModeloAsientos& m = e.Logica().Modelo();
            int linea = -1;
            for (int r = 1; r < m.Filas() && linea < 0; ++r)
                if (m.Fila(r).tipo == FilaAsiento::Tipo::Linea && m.Texto(r, ModeloAsientos::cCuenta) == desde)
                    linea = r;
            ASSERT_GT(linea, 0) << desde.toStdString();
            prueba::TeclearEnCelda(e, linea, ModeloAsientos::cCuenta, hacia);
            QTest::keyClick(e.TxtEdit, Qt::Key_Return);
            e.close();
        });
        v.show();
        v.MSFlexGrid2->setCurrentCell(fila, 0);
        QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        EXPECT_EQ(vistas, 1);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    }

    // The receipt printed as the shop prints it (its layout, to PDF): its text.
    QString recibo(const Cpte& c) {
        QStringList formulas{QString()};
        QString motivo;
        EXPECT_TRUE(GeneraAuxiliarRecibo_PagoCobranza(
            c.tc.trimmed(), c.id.left(4), c.id.mid(4, 8), c.id.mid(12), {}, formulas,
            clsFunciones::TextoAEntero(Cfg("CobranzasCopiasPorPagina")), clsFunciones::TextoAEntero(Cfg("CobranzasItems")),
            &motivo))
            << motivo.toStdString();
        QStringList copias;
        const QString reporte = NombreReporte(c.tc.trimmed() + QStringLiteral("-X"), {}, copias, c.id).value_or(QString());
        const QString archivo = carpeta.filePath(QStringLiteral("recibo.pdf"));
        QFile::remove(archivo);
        clsReporte r;
        r.setDestinoReporte(r.DestinoArchivo());
        r.OpcionExportar("PrintFileName", archivo);
        r.OpcionExportar("PrintFileType", clsReporte::kFormatoPDF);
        r.CargarFormulas(formulas);
        const QString seleccion = QString("{AUX_MV_CPTE.TC} = '%1' AND {AUX_MV_CPTE.IDCOMPROBANTE} = '%2' AND "
                                          "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND {AUX_MV_CPTE.USUARIO} = '%3'")
                                      .arg(c.tc, c.id, ClaveReciboPuesto());
        EXPECT_TRUE(r.ImprimirReporte(reporte, {""}, seleccion, {})) << r.UltimoError().toStdString();
        EXPECT_GT(QFileInfo(archivo).size(), 0);
        return prueba::TextoPdf(archivo).simplified();
    }

    // Box 1's Z of the demo day, shown on screen: its text.
    QString z() {
        const int antes = salida.pdfs.size();
        CierreAperturaCaja::ImprimeCierre(true, QStringLiteral("1"), kFecha, true);
        EXPECT_EQ(salida.pdfs.size(), antes + 1);
        return salida.pdfs.size() > antes ? salida.texto(salida.pdfs.size() - 1) : QString();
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
    void editar(const Cpte& c, const QString& desde, const QString& hacia) {
        FrmModificaAsientos e;
        prueba::AbrirEditor(e, {{ModificaAsientos::Tc, c.tc.trimmed()},
                                {ModificaAsientos::Sucursal, c.id.left(4)},
                                {ModificaAsientos::Numero, c.id.mid(4, 8)},
                                {ModificaAsientos::Letra, c.id.mid(12)},
                                {ModificaAsientos::FechaDesde, kFecha},
                                {ModificaAsientos::FechaHasta, kFecha}});
        const ModeloAsientos& m = e.Logica().Modelo();
        int linea = -1;
        for (int r = 1; r < m.Filas() && linea < 0; ++r)
            if (m.Fila(r).tipo == FilaAsiento::Tipo::Linea && m.Texto(r, ModeloAsientos::cCuenta) == desde) linea = r;
        ASSERT_GT(linea, 0) << desde.toStdString();
        prueba::TeclearEnCelda(e, linea, ModeloAsientos::cCuenta, hacia);
        QTest::keyClick(e.TxtEdit, Qt::Key_Return);
        e.close();
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    }

    prueba::SalidaPdf salida;
    QTemporaryDir carpeta;
};

// Pesos → dollars → pesos, twice, on the demo's counter collection of a
// ticket paid in cash (CBCT 0001-00000002 X, 19.786,04): moved to the dollar
// drawer the line holds USD 19,35, the 19.786,04 kept at the rate they imply
// (1.022,5344, where the day's 1.022,75 would make 19.790,21); the receipt
// reads TOTAL 0,00 throughout, no line is added, and back on the peso cash
// the entry, the receipt and box 1's Z are what they were.
TEST_F(LineaIdaYVuelta, PesosToDollarsAndBackTwiceLeaveEntryReceiptAndZAsTheyWere) {
    const Cpte cbct{QStringLiteral("CBCT"), QStringLiteral("000100000002X")};
    const Foto antes = foto(cbct);
    ASSERT_NE(antes.asiento.find("|1110101|D|19786.0400|1|1.000000"), std::string::npos) << antes.asiento;
    ASSERT_NE(antes.recibo.find("TOTAL: 0,00"), std::string::npos) << antes.recibo;
    ASSERT_NE(antes.z.find("58.126,61"), std::string::npos) << antes.z;  // box 1's cash
    const auto lineas = std::count(antes.asiento.begin(), antes.asiento.end(), ';') + 1;
    for (int vuelta = 1; vuelta <= 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        corregir(cbct, "1110101", "1110104");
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
        for (const bool revision : {true, false})
            for (int vuelta = 1; vuelta <= 2; ++vuelta) {
                SCOPED_TRACE(std::string(revision ? "Corregir cobranza" : "editor") + ", vuelta " + std::to_string(vuelta));
                if (revision) {
                    corregir(cb, desde, hacia);
                    corregir(cb, hacia, desde);
                } else {
                    editar(cb, desde, hacia);
                    editar(cb, hacia, desde);
                }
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
        const Cpte cb{QStringLiteral("CB  "), QStringLiteral("0009") + QLatin1String(c.numero) + QStringLiteral("X")};
        const QString moneda = c.recordada ? QStringLiteral("'   2', ") + c.cotizacion : QStringLiteral("'   1', 1");
        prueba::Ejecutar(base, QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                                              "IDCOMPLEMENTO, CUENTA, NOMBRE, FECHA, MONEDA, COTIZACION, IMPORTE) VALUES "
                                              "('CB  ', '0009', '%1', 'X', '0009%1X', 0, '1130107', 'PEREZ', "
                                              "'2026-12-12 00:00:00', %2, %3)")
                                   .arg(QLatin1String(c.numero), moneda, c.recordada ? QStringLiteral("19.48")
                                                                                     : QLatin1String(c.pesos)));
        for (const auto& [secuencia, cuenta, lado, enDolares] :
             {std::tuple{1, "1130107", "H", c.recordada}, std::tuple{2, "1110104", "D", true}})
            prueba::Ejecutar(base, QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                                  "[DEBE-HABER], IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA, Detalle) "
                                                  "VALUES ('CB  ', '0009', '%1', 'X', %2, '%3', '%4', %5, %6, '   1', "
                                                  "'2026-12-12 00:00:00', 'Cobranza en dolares')")
                                       .arg(QLatin1String(c.numero))
                                       .arg(secuencia)
                                       .arg(QLatin1String(cuenta), QLatin1String(lado), QLatin1String(c.pesos),
                                            enDolares ? QStringLiteral("'   2', ") + c.cotizacion
                                                      : QStringLiteral("'   1', 1")));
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

}  // namespace
