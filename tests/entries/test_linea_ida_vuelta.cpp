// A collection's line moved into another currency and back, as a cashier
// corrects it: "Control Tarjetas", the line chosen, "Corregir cobranza", the
// account typed into the editor's cell. The line keeps the pesos that were
// paid, so the entry, the receipt's TOTAL and the box's cash on its Z are
// what they were once the line is back, however many times it travels.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>

#include "CierreAperturaCaja.h"
#include "EditorAsientosPrueba.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmModificaAsientos.h"
#include "ImprimeCierre.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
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

}  // namespace
