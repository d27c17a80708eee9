// Payments in every shape, generated from a seed (tests/support/
// PagosGenerados.h; CIERRECAJA_SEMILLA_PAGOS runs another): the receipt's
// drill-down page a link opens lists its means as their pesos and the
// vouchers it settles with their amount and what it applied, in their own
// currency, as the oracle's integer cents say.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "PaginasCtrlDiff.h"
#include "PagosGenerados.h"
#include "VisorPrueba.h"

namespace {

using EnlacesInforme::ClaveComprobante;

// An amount as the page writes a number: its shortest form, decimal comma.
QString comoPagina(qint64 centavos) {
    QString t = QString::number(centavos / 100) + QLatin1Char(',') +
                QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    return t;
}

// The right-aligned cells of the page's table under `titulo`, row by row.
QStringList celdasBajo(const QString& pagina, const QString& titulo) {
    const qsizetype desde = pagina.indexOf(titulo);
    if (desde < 0) return {};
    const qsizetype hasta = pagina.indexOf(QStringLiteral("</TABLE>"), desde);
    static const QRegularExpression celda(QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>([^<]*)</TD>"));
    QStringList r;
    for (auto m = celda.globalMatch(pagina.mid(desde, hasta - desde)); m.hasNext();) r << m.next().captured(1);
    return r;
}

class VisorPagosGenerados : public prueba::DiaDemoVisor {};

TEST_F(VisorPagosGenerados, AReceiptsPageListsItsMeansInPesosAndWhatItSettledInItsCurrency) {
    const prueba::LugarGenerado lugar{QStringLiteral("1130102"), QStringLiteral("1110101"), QStringLiteral("1110104"),
                                      QStringLiteral("1110301"), QStringLiteral("2026-12-12 00:00:00"),
                                      QStringLiteral("   1"), 90000000};
    const QList<prueba::PagoGenerado> pagos = prueba::PagosGenerados(130, 520);
    ejecutar(QStringLiteral("BEGIN"));
    for (int n = 0; n < pagos.size(); ++n)
        prueba::EscribirPago([&](const QString& sql) { ejecutar(sql); }, lugar, n, pagos[n]);
    ejecutar(QStringLiteral("COMMIT"));
    PaginasCtrlDiff paginas{gConexion()};
    const QString archivo = temp.ruta(QStringLiteral("recibo.htm"));
    int vistos = 0;
    // One case in four, every receipt of it.
    for (int n = 0; n < pagos.size(); n += 4) {
        const prueba::PagoGenerado& p = pagos[n];
        SCOPED_TRACE(p.que().toStdString());
        for (int r = 0; r < p.recibos.size(); ++r) {
            SCOPED_TRACE(r);
            ++vistos;
            const QString id = QStringLiteral("0001") + lugar.recibo(n, r) + QStringLiteral("B");
            ASSERT_TRUE(paginas.PaginaRecibo(archivo, ClaveComprobante{QStringLiteral("CB"), id.left(4), id.mid(4, 8),
                                                                       id.mid(12), {}},
                                             true));
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString pagina = QString::fromLatin1(f.readAll());
            QStringList medios, afectados;
            for (const prueba::LineaGenerada& l : p.recibos[r].lineas) medios << comoPagina(l.pesos);
            for (const prueba::AplicacionGenerada& a : p.recibos[r].aplicaciones)
                if (!a.nota) afectados << comoPagina(p.facturas[a.factura].centavos) + QLatin1Char('|') + comoPagina(a.centavos);
            QStringList enMedios = celdasBajo(pagina, QStringLiteral("DETALLES DEL PAGO"));
            const QStringList celdas = celdasBajo(pagina, QStringLiteral("COMPROBANTES AFECTADOS"));
            QStringList enAfectados;
            for (int i = 0; i + 1 < celdas.size(); i += 2) enAfectados << celdas[i] + QLatin1Char('|') + celdas[i + 1];
            for (QStringList* l : {&medios, &afectados, &enMedios, &enAfectados}) std::sort(l->begin(), l->end());
            // The customer's own line is no means: the page leaves it out.
            EXPECT_EQ(enMedios.join(' ').toStdString(), medios.join(' ').toStdString());
            EXPECT_EQ(enAfectados.join(' ').toStdString(), afectados.join(' ').toStdString());
        }
    }
    EXPECT_GT(vistos, 150);
}

}  // namespace
