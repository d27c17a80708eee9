// Payments in every shape, generated from a seed (tests/support/
// PagosGenerados.h): every receipt printed as the shop prints it states the
// vouchers it settles, what it applied, its means and TOTAL as the oracle's
// integer cents say (each rate's sum converted once, TOTAL 0,00, "Con
// NN/100" the means' cents), and the balance view reads each voucher's
// balance as the oracle's. CIERRECAJA_SEMILLA_PAGOS=<n> runs another seed.
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QTextDocument>
#include <cmath>

#include "DatosDemo.h"
#include "ModConfiguracion.h"
#include "PagosGenerados.h"
#include "ReportePrueba.h"
#include "SeleccionReporte.h"
#include "StagingRecibos.h"
#include "clsFunciones.h"

using prueba::EntornoReporte;
using prueba::TextoCentavos;

namespace {

constexpr int kCasos = 520;
constexpr quint64 kSemilla = 130;

enum class Salida { Formulas, Html, Pdf };

// Receipt `numero` (0001-numero-B) staged as a cashier prints it, and
// printed to a file, to PDF or to HTML (the same page, much quicker to read
// back): what its page shows, on one line; staged only, the formulas its
// page is filled from ("Total aplicado: 926.139.60", "TOTAL: 0,00", "Son:
// ... Con 60/100"), named as the page names them.
QString imprimirRecibo(EntornoReporte& e, const QString& numero, Salida salida) {
    QStringList formulas{QString()};
    QString motivo;
    EXPECT_TRUE(GeneraAuxiliarRecibo_PagoCobranza(
        "CB", "0001", numero, "B", {}, formulas, clsFunciones::TextoAEntero(Cfg("CobranzasCopiasPorPagina")),
        clsFunciones::TextoAEntero(Cfg("CobranzasItems")), &motivo))
        << motivo.toStdString();
    if (salida == Salida::Formulas) {
        static const QHash<QString, QString> rotulos = {
            {"Prm_ImporteCpte", "Total comprobantes: "}, {"Prm_ImporteAplicado", "Total aplicado: "},
            {"Prm_ImporteSaldo", "Saldo: "},             {"Prm_ImporteMP", "Medios de pago: "},
            {"TOTAL", "TOTAL: "},                        {"Prm_ImporteEnLetras", "Son: "}};
        QStringList texto;
        for (const QString& f : std::as_const(formulas)) {
            const qsizetype igual = f.indexOf(QLatin1Char('='));
            const QString nombre = f.left(igual).trimmed();
            if (igual > 0 && rotulos.contains(nombre))
                texto << rotulos.value(nombre) + f.mid(igual + 1).trimmed().chopped(1).mid(1);
        }
        return texto.join(QLatin1Char(' '));
    }
    const QString id = QStringLiteral("0001") + numero + QStringLiteral("B");
    QStringList copias;
    const QString reporte = NombreReporte("CB-X", {}, copias, id).value_or(QString());
    const bool pdf = salida == Salida::Pdf;
    const QString archivo = e.archivo(pdf ? "generado.pdf" : "generado.html");
    QFile::remove(archivo);
    e.reporte.setDestinoReporte(e.reporte.DestinoArchivo());
    e.reporte.OpcionExportar("PrintFileName", archivo);
    e.reporte.OpcionExportar("PrintFileType", pdf ? clsReporte::kFormatoPDF : clsReporte::kFormatoHTML);
    e.reporte.CargarFormulas(formulas);
    const QString seleccion = QString("{AUX_MV_CPTE.TC} = 'CB  ' AND {AUX_MV_CPTE.IDCOMPROBANTE} = '%1' AND "
                                      "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND {AUX_MV_CPTE.USUARIO} = '%2'")
                                  .arg(id, ClaveReciboPuesto());
    EXPECT_TRUE(e.reporte.ImprimirReporte(reporte, {""}, seleccion, {})) << e.reporte.UltimoError().toStdString();
    if (pdf) return EntornoReporte::textoPdf(archivo).simplified();
    QTextDocument pagina;
    pagina.setHtml(EntornoReporte::leer(archivo));
    return pagina.toPlainText().simplified();
}

TEST(PagosGenerados, EveryReceiptPrintsWhatItAppliedAndEveryVoucherOwesWhatIsLeftConvertedOnce) {
    EntornoReporte e;
    Estado().gCantidadDecimales = "2";
    Estado().gIdPuesto = "PC-CAJA1|CAJERO1";
    ASSERT_TRUE(DatosDemo::Cargar(e.estado.base.cn(), DatosDemo::Opciones()))
        << e.estado.base.cn().UltimoError().descripcion.toStdString();
    const prueba::LugarGenerado lugar{"1130107", "1110101", "1110104", "1110301", "2026-10-12 00:00:00", "   1", 60000000};
    const QList<prueba::PagoGenerado> pagos = prueba::PagosGenerados(kSemilla, kCasos);
    ASSERT_GE(pagos.size(), 500);
    {
        clsConexionBD::Transaccion t(gConexion());
        for (int n = 0; n < pagos.size(); ++n)
            prueba::EscribirPago([&](const QString& sql) { e.ejecutar(sql); }, lugar, n, pagos[n]);
        ASSERT_TRUE(t.Confirmar());
    }

    // What the shapes covered, so a generator that drifted says so.
    QHash<QString, int> formas;
    int recibos = 0;
    for (int n = 0; n < pagos.size(); ++n) {
        const prueba::PagoGenerado& p = pagos[n];
        SCOPED_TRACE(p.que().toStdString());
        for (int r = 0; r < p.recibos.size(); ++r) {
            ++recibos;
            SCOPED_TRACE(r);
            for (const prueba::LineaGenerada& l : p.recibos[r].lineas) ++formas[QStringLiteral("medio %1").arg(int(l.medio))];
            for (const prueba::AplicacionGenerada& a : p.recibos[r].aplicaciones)
                if (a.nota) ++formas[QStringLiteral("nota")];
            if (p.recibos.size() > 1) ++formas[QStringLiteral("varios recibos")];
            const prueba::ReciboEsperado x = prueba::EsperadoDelRecibo(p, r);
            // Every receipt staged and its page's figures read; one in ten
            // printed to HTML, one in fifty to PDF, each read back whole.
            const Salida salida = recibos % 50 == 1 ? Salida::Pdf : recibos % 10 == 1 ? Salida::Html : Salida::Formulas;
            const QString texto = imprimirRecibo(e, lugar.recibo(n, r), salida);
            const QString letras = QStringLiteral("Con %1/100").arg(x.medios % 100, 2, 10, QLatin1Char('0'));
            for (const QString& s : {QStringLiteral("Total comprobantes: ") + TextoCentavos(x.comprobantes),
                                     QStringLiteral("Total aplicado: ") + TextoCentavos(x.aplicado, QLatin1Char('.')),
                                     QStringLiteral("Saldo: ") + TextoCentavos(x.saldo),
                                     QStringLiteral("Medios de pago: ") + TextoCentavos(x.medios),
                                     QStringLiteral("TOTAL: ") + TextoCentavos(x.medios - x.aplicado), letras})
                EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
            EXPECT_EQ(x.medios, x.aplicado) << "the oracle's receipt pays what it applies";
            // Each dollar line states its dollars, to the cent.
            for (const prueba::LineaGenerada& l : p.recibos[r].lineas)
                if (salida != Salida::Formulas && l.medio == prueba::Medio::Dolares) {
                    const QString cantidad = QStringLiteral("Cant: ") + prueba::TextoDolares(l.dolares).replace('.', ',');
                    EXPECT_TRUE(texto.contains(cantidad)) << cantidad.toStdString() << "\n" << texto.toStdString();
                }
        }
    }
    for (const QString& forma : {QStringLiteral("medio 0"), QStringLiteral("medio 1"), QStringLiteral("medio 2"),
                                 QStringLiteral("nota"), QStringLiteral("varios recibos")})
        EXPECT_GT(formas.value(forma), 10) << forma.toStdString();

    // The balance view, every voucher of every case in one read.
    // A receipt paid by credit notes alone has no line of its own there: it owes nothing.
    QHash<QString, qint64> vista;
    QSqlQuery q(e.estado.base.cn().BaseDatos());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT TC, NUMERO, SUM(SALDO) FROM VE_CPTES_SALDOS WHERE CUENTA = '1130107' AND "
                                      "SUCURSAL = '0001' AND LETRA = 'B' AND NUMERO >= '60000000' GROUP BY TC, NUMERO")));
    while (q.next())
        vista.insert(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString(),
                     std::llround(q.value(2).toDouble() * 100.0));
    for (int n = 0; n < pagos.size(); ++n) {
        SCOPED_TRACE(pagos[n].que().toStdString());
        for (const auto& [voucher, saldo] : prueba::SaldosGenerados(lugar, n, pagos[n]))
            EXPECT_EQ(vista.value(voucher, 0), saldo) << voucher.toStdString();
    }
    RecordProperty("recibos", recibos);
}

}  // namespace
