// The request page, written in place of the voucher page when the window's
// EsSPNL is set.
#include <gtest/gtest.h>

#include "DatosDemoVisor.h"
#include "FrmConsCpteVtasDetalle.h"
#include "VisorPrueba.h"
#include "clsConsCptesVtas.h"

namespace {

// Does for the request page what its sibling fixture does for the voucher page: writes it to a
// temporary file and returns the text. The type is fixed to SP, so tests pass only the id.
class PaginaSolicitud : public prueba::DiaDemoVisor {
protected:
    QString generar(const QString& id) {
        const QString archivo = temp.ruta(QStringLiteral("solicitud.htm"));
        EXPECT_TRUE(documentador.GenerarDetalleSolicitud(archivo, clave(QStringLiteral("SP"), id)));
        return leer(archivo);
    }
    clsConsCptesVtas documentador{gConexion()};
};

TEST_F(PaginaSolicitud, TheDemoRequestShowsItsSupplierDatesAndLines) {
    const QString id = QString::fromLatin1(DatosDemoVisor::kSolicitud);
    const QString pagina = generar(id);
    EXPECT_TRUE(pagina.contains(QStringLiteral("SOLICITUD DE COMPRA - 000100000005 X")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("COLSPAN=10 NOWRAP>DISTRIBUIDORA NORTE S.A.</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B>SP 000100000005X</B>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("COLSPAN=5 NOWRAP>12/12/2026</TD></TR>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("COLSPAN=10 NOWRAP>19/12/2026</FONT></TD></TR>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B>Reponer antes del fin de semana</B>")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("FINALIZADO")));
    const QStringList items = prueba::tramo(pagina, QStringLiteral("<B>INSUMOS</B>"), QStringLiteral("</TABLE>"));
    // Four lines make up the section, and the first item is at index 1, not 0.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(prueba::celdas(items[1]),
              (QStringList{"<font color=BLACK>A003", "<font color=BLACK>ACEITE GIRASOL 1,5L", "UN", "24", "2100"}));
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("</TABLE>\r\n</body></html>\r\n")));
}

TEST_F(PaginaSolicitud, AFinishedRequestSaysSoAndAMissingOneShowsTheFrameOnly) {
    const QString id = QString::fromLatin1(DatosDemoVisor::kSolicitud);
    // Without a WHERE the change reaches every request in the table, including the one shown.
    ejecutar(QStringLiteral("UPDATE SOLICITUDPNL SET Finalizada = 1"));
    EXPECT_TRUE(generar(id).contains(QStringLiteral("NOWRAP>Comprobante FINALIZADO</TD></TR>")));
    // A null flag must read as not finished, the same as an unset one.
    ejecutar(QStringLiteral("UPDATE SOLICITUDPNL SET Finalizada = NULL"));
    EXPECT_FALSE(generar(id).contains(QStringLiteral("FINALIZADO")));

    // Gives the missing request a detail line but no header row. The items section must stay out
    // even so, because it depends on the header being found.
    ejecutar(QStringLiteral("INSERT INTO SOLICITUDPNLDET (NroSolicitud, IDARTICULO) VALUES ('000100000009X', 'A001')"));
    const QString pagina = generar(QStringLiteral("000100000009X"));
    EXPECT_FALSE(pagina.contains(QStringLiteral("Sr/s.:")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("INSUMOS")));
    // The page closes right after two blank rows, which proves that nothing was written between
    // the title and the end.
    EXPECT_TRUE(pagina.endsWith(QStringLiteral("(Detallado)</FONT></TD><TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR "
                                               "VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR "
                                               "VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>\r\n</"
                                               "body></html>\r\n")));
}

// The window writes the request page when EsSPNL is set.
TEST_F(PaginaSolicitud, TheWindowWritesTheRequestPageWhenAsked) {
    FrmConsCpteVtasDetalle* v = FrmConsCpteVtasDetalle::Instancia();
    // Set before Mostrar, which picks the page to write. The file is read straight afterwards with
    // no wait, so it must be complete when Mostrar returns.
    v->EsSPNL = true;
    v->Mostrar(clave(QStringLiteral("SP"), QString::fromLatin1(DatosDemoVisor::kSolicitud)), true);
    EXPECT_TRUE(leer(v->ArchivoHTML()).contains(QStringLiteral("<I>Comprometido</I>")));
    // Deleted by hand so that a window with EsSPNL still set does not live on after this test.
    delete v;
}

}  // namespace
