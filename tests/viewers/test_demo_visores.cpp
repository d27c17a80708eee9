// What the demo database shows in the viewers by itself: the business name
// of its own settings, the unreconciled NCPE entries and a receipt's cheque.
#include <gtest/gtest.h>

#include "DatosDemoConciliacion.h"
#include "ImportesAjenos.h"
#include "DatosDemoRecibos.h"
#include "PaginasCtrlDiff.h"
#include "VisorPrueba.h"
#include "clsConsCptesVtas.h"
#include "clsCtrlDiff_HTM.h"

namespace {

// Adds nothing to its base, but the tests depend on the SetUp there: it loads the demo day and
// opens the main connection, which gConexion() then hands to the page writers.
class DemoVisores : public prueba::DiaDemoVisor {};

TEST_F(DemoVisores, EveryPageShowsTheBusinessNameOfTheDemosOwnSettings) {
    // Checks the stored name first, so that a failure further down points to the pages and not to
    // the data.
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE' AND GRUPO = 'DATOS'")).toString(),
              QStringLiteral("Almacén La Esquina"));
    const QString fc = facturaConTarea();
    // One file serves all three pages. Each writer replaces it, so it has to be read before the
    // next one runs.
    const QString archivo = temp.ruta(QStringLiteral("pagina.htm"));
    clsConsCptesVtas documentador{gConexion()};
    // clave cuts the identifier by position into 4, 8 and the remaining characters:
    // "000100000003B" becomes "0001", "00000003" and "B".
    ASSERT_TRUE(documentador.GenerarDetalleComprobante(archivo, clave(QStringLiteral("FC"), fc), true));
    // The name is compared in two pieces around its accented letter, so the check does not depend
    // on how the page writes that character.
    EXPECT_TRUE(leer(archivo).contains(QStringLiteral("<B><I>Almac"))) << leer(archivo).toStdString();
    EXPECT_TRUE(leer(archivo).contains(QStringLiteral("La Esquina</I></B>")));
    PaginasCtrlDiff paginas{gConexion()};
    ASSERT_TRUE(paginas.PaginaComprobante(archivo, clave(QStringLiteral("FC"), fc), true));
    EXPECT_TRUE(leer(archivo).contains(QStringLiteral("La Esquina")));
    ASSERT_TRUE(paginas.PaginaAsiento(archivo, clave(QStringLiteral("FC"), fc)));
    EXPECT_TRUE(leer(archivo).contains(QStringLiteral("La Esquina")));
}

TEST_F(DemoVisores, TheUnreconciledEntryListShowsTheTwoOpenNcpeEntries) {
    const QString archivo = temp.ruta(QStringLiteral("ncpe.htm"));
    clsCtrlDiff_HTM lista{gConexion()};
    ASSERT_TRUE(lista.writeHTML(archivo, QStringLiteral("Pendientes"), {}));
    const QString p = leer(archivo);
    QStringList filas;
    // Each entry is expected on one line of the page, recognised by the link that opens it; the
    // headings and the rest of the layout drop out.
    for (const QString& l : p.split(QStringLiteral("\r\n")))
        if (l.contains(QStringLiteral("_VER_ASIENTOTC_"))) filas << l;
    // Stops here on another count, since the checks below index both rows.
    ASSERT_EQ(filas.size(), 2) << p.toStdString();
    // Newest first, each on its invoice and its customer, with its state.
    const QString pendiente = QString::fromLatin1(DatosDemoConciliacion::kPendiente);
    const QString revision = QString::fromLatin1(DatosDemoConciliacion::kEnRevision);
    // Characters 4 to 11 of an identifier are its number, "00000801" in "000100000801B". The entry
    // under review comes first and the pending one second.
    EXPECT_TRUE(filas[0].contains(QStringLiteral("_NUMERO_") + revision.mid(4, 8))) << filas[0].toStdString();
    EXPECT_TRUE(filas[1].contains(QStringLiteral("_NUMERO_") + pendiente.mid(4, 8))) << filas[1].toStdString();
    EXPECT_TRUE(filas[1].contains(QStringLiteral("_TCorigen_FC_CpteOrigen_000100000801B")));
    EXPECT_TRUE(filas[1].contains(QStringLiteral("DISTRIBUIDORA DEL SUR S.A.")));
    EXPECT_TRUE(filas[0].contains(QStringLiteral("_CambioEstado_1")));
    // Searched in the whole page and not just in the rows found above, so the reconciled entry may
    // not appear anywhere.
    EXPECT_FALSE(p.contains(QString::fromLatin1(DatosDemoConciliacion::kConciliada).mid(4, 8)));
    // Each entry balances.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM (SELECT NUMERO FROM MV_ASIENTOS WHERE TC = 'NCPE' GROUP BY NUMERO "
                                   "HAVING abs(sum(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END)) > 0.001)"))
                  .toInt(),
              0);
}

TEST_F(DemoVisores, TheCollectionReceiptShowsItsCheque) {
    const QString archivo = temp.ruta(QStringLiteral("recibo.htm"));
    PaginasCtrlDiff paginas{gConexion()};
    // The receipt is found by its type, CB, and its identifier, cut by clave like that of an
    // invoice.
    ASSERT_TRUE(paginas.PaginaRecibo(archivo, clave(QStringLiteral("CB"), QString::fromLatin1(DatosDemoRecibos::kCobranza)), true));
    const QString p = leer(archivo);
    EXPECT_TRUE(p.contains(QStringLiteral("DETALLES DEL PAGO")));
    // The number and the bank of the cheque must both be there; the heading alone would not prove
    // that its row was written.
    EXPECT_TRUE(p.contains(QStringLiteral("00123456")));
    EXPECT_TRUE(p.contains(QStringLiteral("BANCO DE LA NACION ARGENTINA")));
}

// The voucher pages write amounts as their layout gives them: the stored
// value in its plain form ("4976,8", "510") where the page shows a stored
// amount as it stands, the money format where the page formats it; never a
// third form.
TEST_F(DemoVisores, EveryAmountOfTheVoucherPagesIsInTheMoneyFormatOrTheStoredPlainForm) {
    QSqlQuery q(base->cn().BaseDatos());
    // Every voucher with an entry on the demo day, once each. The three columns are joined into
    // the identifier that clave takes apart again.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT DISTINCT TC, SUCURSAL || NUMERO || LETRA FROM MV_ASIENTOS WHERE FECHA = "
                                      "'2026-12-12 00:00:00' ORDER BY 1, 2")));
    clsConsCptesVtas documentador{gConexion()};
    PaginasCtrlDiff paginas{gConexion()};
    // n counts the vouchers and numbers their files; llanos counts the amounts found in the stored
    // form.
    int n = 0, llanos = 0;
    while (q.next()) {
        // The type is trimmed because it is compared and passed on as a key. The identifier stays
        // as it is, since clave cuts it by position and a lost leading character would shift every
        // part.
        const QString tc = q.value(0).toString().trimmed(), id = q.value(1).toString();
        SCOPED_TRACE((tc + QLatin1Char(' ') + id).toStdString());
        const auto k = clave(tc, id);
        QStringList textos;
        const QString archivo = temp.ruta(QStringLiteral("p%1.htm").arg(++n));
        // A writer that returns false adds no text. The file may still hold the page of the writer
        // before it, so reading it anyway would check that page twice.
        if (documentador.GenerarDetalleComprobante(archivo, k, true)) textos << leer(archivo);
        if (paginas.PaginaComprobante(archivo, k, true)) textos << leer(archivo);
        if (paginas.PaginaAsiento(archivo, k)) textos << leer(archivo);
        if (tc.startsWith(QStringLiteral("CB")) && paginas.PaginaRecibo(archivo, k, true)) textos << leer(archivo);
        for (const QString& t : textos) {
            // Both helpers return the amounts that break the rule, so a failure prints them by
            // name.
            EXPECT_EQ(prueba::CeldasNumericasAjenas(t), QStringList());
            EXPECT_EQ(prueba::ImportesConSignoAjenos(t), QStringList());
            // Matches a cell with at least four digits in a row, a comma and decimals that do not
            // end in 0. "4976,8" counts; "4.976,80" does not, for its point and its final zero.
            static const QRegularExpression llano(QStringLiteral(R"(>\s*\d{4,},\d*[1-9]\s*<)"));
            llanos += int(t.count(llano));
        }
    }
    // Without vouchers the loop would pass without having checked a single page.
    EXPECT_GT(n, 10);
    EXPECT_GT(llanos, 0);  // the stored forms the pages keep are there, and read
}

}  // namespace
