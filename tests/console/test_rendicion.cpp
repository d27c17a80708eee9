#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>

#include "RendicionPrueba.h"
#include "RendicionCaja.h"
#include "clsReporte.h"

namespace {

// The small hand-over day, printed through the report printer.
class Rendicion : public prueba::InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        prueba::CargarDiaRendicion([this](const QString& s) { ejecutar(s); });
        abrirPrincipal();
    }
    // The station's staged rows, one text per row sorted: kind and columns.
    QStringList staged() {
        QStringList r;
        QSqlQuery q(base->cn().BaseDatos());
        q.exec(QStringLiteral("SELECT TIPO, SECCION, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, "
                              "IMPORTEENLETRAS, COLUMNA17, TC, IDCOMPROBANTE, IDCOMPLEMENTO FROM AUX_MV_CPTE WHERE USUARIO = ") +
               base->cn().FormatoSQL(RendicionCaja::ClaveEstacion()));
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < 13; ++i) {
                const QVariant v = q.value(i);
                c << (i == 6 || i == 9 ? (v.isNull() ? QString() : QString::number(v.toString().toDouble())) : v.toString());
            }
            r << c.join(QLatin1Char(';'));
        }
        std::sort(r.begin(), r.end());
        return r;
    }
};

TEST_F(Rendicion, TheHandOverStagesTheFiveKindsOfThePickedVouchersAndPrintsThem) {
    ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TIPO) VALUES ('") + RendicionCaja::ClaveEstacion() +
             QStringLiteral("', 'B')"));
    const QString lista = QStringLiteral("CB-000100000001X|CB-000100000002X|CJA-000100000002X");
    ASSERT_TRUE(RendicionCaja::GeneraAuxiliaresDetalleRecibido(QStringLiteral("1"), false, lista));
    const QString h = QStringLiteral("2026-12-13 00:00:00");
    QStringList esperado{
        "B;GOMEZ JUAN;" + h + ";CB 000100000002X;20-11222333-4;;12.5;CAJA UNO;;300;A;1;0",
        "B;GOMEZ JUAN;" + h + ";CB 000100000001X;20-11222333-4;;0;CAJA UNO;;500;A;1;0",
        "B;;" + h + ";CJA 000100000002X;;;0;CAJA UNO;;-40;A;1;0",
        "C;BANCO NACION;" + h + ";2027-01-10 00:00:00;;;;;12345678;280;A;1;0",
        "M;CAJA CENTRAL;;;;;;;;-55;A;1;0",
        "M;CHEQUES EN CARTERA;;;;;;;;280;A;1;0",
        "M;DEBITO BANCO;;;;;;;;15;A;1;0",
        "M;EFECTIVO;;;;;;;;500;A;1;0",
        "M;RET GANANCIAS;;;;;;;;20;A;1;0",
        "R;RET GANANCIAS;CB 000100000002X;;;;;;;20;A;1;0",
        "T;;CJA 000100000002X;DEBITO BANCO;" + h + ";;;;;15;A;1;0",
    };
    std::sort(esperado.begin(), esperado.end());
    // The B rows: the user column is the line's (only the cheque receipt's has one).
    QStringList real = staged();
    for (QString& r : real) r.replace(QStringLiteral(";CAJERO1;"), QStringLiteral(";;"));
    EXPECT_EQ(real, esperado);

    // Printed to a PDF: the company, the dates and every block.
    const QString pdf = temp.ruta(QStringLiteral("recibido.pdf"));
    clsReporte& r = gReporte();
    r.setDestinoReporte(clsReporte::kArchivo);
    r.OpcionExportar(QStringLiteral("PrintFileName"), pdf);
    r.OpcionExportar(QStringLiteral("PrintFileType"), clsReporte::kFormatoPDF);
    ASSERT_TRUE(RendicionCaja::imprimirDetalleRendicion(QStringLiteral("01/12/2026"), QStringLiteral("13/12/2026"),
                                                        QStringLiteral("1"), false, lista))
        << r.UltimoError().toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* t : {"KIOSCO EL SOL", "01/12/2026", "13/12/2026", "GOMEZ JUAN", "BANCO NACION", "12345678",
                          "RET GANANCIAS", "DEBITO BANCO", "CAJA CENTRAL", "500,00", "280,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    r.setDestinoReporte(clsReporte::kPantalla);
}

TEST_F(Rendicion, APastClosingReprintsItsVouchersUntilItIsReopened) {
    const auto cierres = RendicionCaja::cargarUltimasRendiciones(QStringLiteral("   1   CAJA UNO"), false);
    ASSERT_EQ(cierres.size(), 2);
    EXPECT_EQ(cierres[0].fecha, QStringLiteral("13/12/2026"));
    EXPECT_EQ(cierres[0].caja, QStringLiteral("1"));
    const QString pdf = temp.ruta(QStringLiteral("reimpreso.pdf"));
    clsReporte& r = gReporte();
    r.setDestinoReporte(clsReporte::kArchivo);
    r.OpcionExportar(QStringLiteral("PrintFileName"), pdf);
    r.OpcionExportar(QStringLiteral("PrintFileType"), clsReporte::kFormatoPDF);
    RendicionCaja::ReimprimirCierre(cierres[0], false);
    QStringList b;
    for (const QString& f : staged())
        if (f.startsWith(QLatin1String("B;"))) b << f;
    ASSERT_EQ(b.size(), 1);
    EXPECT_TRUE(b[0].contains(QStringLiteral(";100;"))) << b[0].toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());

    // Re-opening releases the vouchers.
    ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '' WHERE OrdenDeCompra = '7'"));
    RendicionCaja::ReimprimirCierre(cierres[0], false);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("No hay comprobantes asociados al cierre seleccionado"));
    EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Aviso"));
    r.setDestinoReporte(clsReporte::kPantalla);
}

TEST_F(Rendicion, AFailedStagingShowsItsErrorKeepsTheOldRowsAndPrintsNothing) {
    ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TIPO, SECCION) VALUES ('") + RendicionCaja::ClaveEstacion() +
             QStringLiteral("', 'B', 'ANTERIOR')"));
    ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.TIPO = 'R' "
                            "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    gConexion().Cerrar();
    abrirPrincipal();
    const QString pdf = temp.ruta(QStringLiteral("nada.pdf"));
    clsReporte& r = gReporte();
    r.setDestinoReporte(clsReporte::kArchivo);
    r.OpcionExportar(QStringLiteral("PrintFileName"), pdf);
    EXPECT_FALSE(RendicionCaja::imprimirDetalleRendicion(QStringLiteral("13/12/2026"), QStringLiteral("13/12/2026"),
                                                         QStringLiteral("1"), false, QString()));
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("disco lleno")));
    const QStringList filas = staged();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].contains(QStringLiteral("ANTERIOR")));
    r.setDestinoReporte(clsReporte::kPantalla);
}

}  // namespace
