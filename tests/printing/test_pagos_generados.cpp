// Payments in every shape, generated from a seed (tests/support/
// PagosGenerados.h): every receipt printed as the shop prints it states the
// vouchers it settles, what it applied, its means and TOTAL as the oracle's
// integer cents say (each rate's sum converted once, TOTAL 0,00, "Con
// NN/100" the means' cents; at a later rate, what the dollars gained), and
// the balance view reads each voucher's balance as the oracle's, in the
// plain form and in the wide one. CIERRECAJA_SEMILLA_PAGOS=<n> runs another
// seed.
#include <QFileInfo>
#include <QHash>
#include <QSet>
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
constexpr quint64 kSemillaAmplia = 135;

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

// Every receipt of the cases printed (its figures against the oracle's) and
// every voucher's open balance read; what shapes the cases made, counted.
QHash<QString, int> imprimirYLeer(EntornoReporte& e, const prueba::LugarGenerado& lugar,
                                  const QList<prueba::PagoGenerado>& pagos, int* recibos) {
    Estado().gCantidadDecimales = "2";
    Estado().gIdPuesto = "PC-CAJA1|CAJERO1";
    EXPECT_TRUE(DatosDemo::Cargar(e.estado.base.cn(), DatosDemo::Opciones()))
        << e.estado.base.cn().UltimoError().descripcion.toStdString();
    {
        clsConexionBD::Transaccion t(gConexion());
        for (int n = 0; n < pagos.size(); ++n) {
            prueba::EscribirPago([&](const QString& sql) { e.ejecutar(sql); }, lugar, n, pagos[n]);
            prueba::EscribirCotizaciones([&](const QString& sql) { e.ejecutar(sql); }, lugar, pagos[n]);
        }
        EXPECT_TRUE(t.Confirmar());
    }

    QHash<QString, int> formas;
    *recibos = 0;
    for (int n = 0; n < pagos.size(); ++n) {
        const prueba::PagoGenerado& p = pagos[n];
        SCOPED_TRACE(p.que().toStdString());
        formas[QStringLiteral("facturas %1").arg(qMin(int(p.facturas.size()), 4))] += 1;
        for (int f = 0; f < p.facturas.size(); ++f) {
            if (prueba::CentavosAlDiezmil(p.facturas[f].centavos, p.cotizacionDe(f)) >= 990000000) ++formas["diez millones"];
            QSet<int> recibosDe, diasDe;
            for (int r = 0; r < p.recibos.size(); ++r)
                for (const prueba::AplicacionGenerada& a : p.recibos[r].aplicaciones)
                    if (a.factura == f) recibosDe.insert(r), diasDe.insert(p.recibos[r].dia);
            if (recibosDe.size() > 1 && prueba::PendienteGenerado(p, f) == 0) ++formas["parte y luego el resto"];
            if (diasDe.size() > 1) ++formas["partes en dias distintos"];
        }
        for (int r = 0; r < p.recibos.size(); ++r) {
            ++*recibos;
            SCOPED_TRACE(r);
            const prueba::ReciboGenerado& re = p.recibos[r];
            int enDolares = 0;
            for (const prueba::LineaGenerada& l : re.lineas) {
                ++formas[QStringLiteral("medio %1").arg(int(l.medio))];
                if (prueba::EnDolares(l.medio)) ++enDolares;
                if (l.empata) ++formas["otra cotizacion del dia lo dice"];
            }
            if (enDolares > 1) ++formas[re.enDolares ? "dos medios en dolares, cabecera en dolares"
                                                     : "dos medios en dolares, cabecera en pesos"];
            // Dollar lines whose pesos, each booked on its own, are not their dollars converted once.
            qint64 dolares = 0, pesos = 0;
            for (const prueba::LineaGenerada& l : re.lineas)
                if (prueba::EnDolares(l.medio)) dolares += l.dolares, pesos += l.pesos;
            if (pesos != prueba::CentavosAlDiezmil(dolares, p.cotizacionRecibo(r))) ++formas["un centavo entre las lineas"];
            for (const prueba::AplicacionGenerada& a : re.aplicaciones) {
                if (a.nota) ++formas[QStringLiteral("nota")];
                if (a.cruzada) ++formas[QStringLiteral("nota en la otra moneda")];
            }
            if (p.recibos.size() > 1) ++formas[QStringLiteral("varios recibos")];
            const prueba::ReciboEsperado x = prueba::EsperadoDelRecibo(p, r);
            if (x.diferencia != 0) ++formas["recibo a una cotizacion posterior"];
            // Every receipt staged and its page's figures read; one in ten
            // printed to HTML, one in fifty to PDF, each read back whole.
            const Salida salida = *recibos % 50 == 1 ? Salida::Pdf : *recibos % 10 == 1 ? Salida::Html : Salida::Formulas;
            const QString texto = imprimirRecibo(e, lugar.recibo(n, r), salida);
            const QString letras = QStringLiteral("Con %1/100").arg(x.medios % 100, 2, 10, QLatin1Char('0'));
            for (const QString& s : {QStringLiteral("Total comprobantes: ") + TextoCentavos(x.comprobantes),
                                     QStringLiteral("Total aplicado: ") + TextoCentavos(x.aplicado, QLatin1Char('.')),
                                     QStringLiteral("Saldo: ") + TextoCentavos(x.saldo),
                                     QStringLiteral("Medios de pago: ") + TextoCentavos(x.medios),
                                     QStringLiteral("TOTAL: ") + TextoCentavos(x.medios - x.aplicado), letras})
                EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
            // The oracle's receipt pays what it applies, but for what its
            // dollars gained from their invoices' rate to its day's.
            EXPECT_EQ(x.medios - x.aplicado, x.diferencia);
            // Each dollar cash line states its dollars, to the cent.
            for (const prueba::LineaGenerada& l : re.lineas)
                if (salida != Salida::Formulas && l.medio == prueba::Medio::Dolares) {
                    const QString cantidad = QStringLiteral("Cant: ") + prueba::TextoDolares(l.dolares).replace('.', ',');
                    EXPECT_TRUE(texto.contains(cantidad)) << cantidad.toStdString() << "\n" << texto.toStdString();
                }
        }
    }

    // The balance view, every voucher of every case in one read.
    // A receipt paid by credit notes alone has no line of its own there: it owes nothing.
    QHash<QString, qint64> vista;
    QSqlQuery q(e.estado.base.cn().BaseDatos());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT TC, NUMERO, SUM(SALDO) FROM VE_CPTES_SALDOS WHERE CUENTA = '%1' AND "
                                      "SUCURSAL = '0001' AND LETRA = 'B' AND NUMERO >= '%2' GROUP BY TC, NUMERO")
                           .arg(lugar.cliente, lugar.numero(0, 0))));
    while (q.next())
        vista.insert(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString(),
                     std::llround(q.value(2).toDouble() * 100.0));
    for (int n = 0; n < pagos.size(); ++n) {
        SCOPED_TRACE(pagos[n].que().toStdString());
        for (const auto& [voucher, saldo] : prueba::SaldosGenerados(lugar, n, pagos[n]))
            EXPECT_EQ(vista.value(voucher, 0), saldo) << voucher.toStdString();
    }
    return formas;
}

TEST(PagosGenerados, EveryReceiptPrintsWhatItAppliedAndEveryVoucherOwesWhatIsLeftConvertedOnce) {
    EntornoReporte e;
    const prueba::LugarGenerado lugar{"1130107", "1110101", "1110104", "1110301", "2026-10-12 00:00:00", "   1", 60000000};
    const QList<prueba::PagoGenerado> pagos = prueba::PagosGenerados(kSemilla, kCasos);
    ASSERT_GE(pagos.size(), 500);
    int recibos = 0;
    const QHash<QString, int> formas = imprimirYLeer(e, lugar, pagos, &recibos);
    // What the shapes covered, so a generator that drifted says so.
    for (const QString& forma : {QStringLiteral("medio 0"), QStringLiteral("medio 1"), QStringLiteral("medio 2"),
                                 QStringLiteral("nota"), QStringLiteral("varios recibos")})
        EXPECT_GT(formas.value(forma), 10) << forma.toStdString();
    RecordProperty("recibos", recibos);
}

// The wide form: up to five invoices, amounts near ten million, dollar cash
// and a dollar card in one receipt (header in dollars or in pesos), parts
// paid on later days and at a later rate, credit notes in the other
// currency, dollar lines whose pesos another rate of their day also states.
TEST(PagosGenerados, EveryShapeOfTheWideFormPrintsItsFiguresAndOwesWhatIsLeft) {
    EntornoReporte e;
    prueba::LugarGenerado lugar{"1130107", "1110101", "1110104", "1110301", "2026-10-12 00:00:00", "   1", 50000000};
    lugar.facturasPorCaso = 8;
    const QList<prueba::PagoGenerado> pagos = prueba::PagosGenerados(kSemillaAmplia, kCasos, true);
    ASSERT_GE(pagos.size(), 500);
    int recibos = 0;
    const QHash<QString, int> formas = imprimirYLeer(e, lugar, pagos, &recibos);
    QStringList contadas;
    for (auto i = formas.cbegin(); i != formas.cend(); ++i) contadas << i.key() + QStringLiteral(": ") + QString::number(i.value());
    contadas.sort();
    for (const char* forma :
         {"medio 0", "medio 1", "medio 2", "medio 4", "nota", "nota en la otra moneda", "varios recibos", "facturas 4",
          "diez millones", "parte y luego el resto", "partes en dias distintos", "recibo a una cotizacion posterior",
          "dos medios en dolares, cabecera en dolares", "dos medios en dolares, cabecera en pesos",
          "otra cotizacion del dia lo dice", "un centavo entre las lineas"})
        EXPECT_GE(formas.value(QString::fromLatin1(forma)), 5) << forma << "\n" << contadas.join('\n').toStdString();
    RecordProperty("recibos", recibos);
    RecordProperty("formas", contadas.join(QStringLiteral("; ")).toStdString());
}

}  // namespace
