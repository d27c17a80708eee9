/*
 * Checks the text links that tie a report page to its vouchers, in both directions. Builders turn
 * a voucher's type and id, or a ClaveComprobante, into a marker string, and LeerEnlace takes an
 * address apart again into a link type and a key. The first test fixes the exact spelling of each
 * link, which the later round trip alone would not catch if writer and reader changed together.
 * The rest cover the anchor written straight to the output, addresses that are damaged or are no
 * link, and the voucher types that count as purchases.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "EnlacesInforme.h"
#include "EscritorInforme.h"

namespace {

using namespace EnlacesInforme;

TEST(EnlacesInforme, TheReportsVoucherLinksAreWrittenTrimmed) {
    EXPECT_EQ(EnlaceOrigen(QStringLiteral("CB  "), QStringLiteral("000100000012X")),
              QStringLiteral("_TCorigen_CB_CpteOrigen_000100000012X"));
    // The expected anchor has no quotes around its address and no closing tag, so the text
    // compared ends at the visible word.
    EXPECT_EQ(AnclaOrigen(QStringLiteral("FC  "), QStringLiteral("000100000012A"), QStringLiteral("FC")),
              QStringLiteral("<A HREF=_TCorigen_FC_CpteOrigen_000100000012A>FC"));
    ClaveComprobante k{QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000012"), QStringLiteral("A"), {}};
    EXPECT_EQ(EnlaceComprobante(k), QStringLiteral("_TC_FC_SUCURSAL_0001_NUMERO_00000012_LETRA_A"));
    // The account part appears only once cuenta is filled: the same key gave no _CUENTA_ marker
    // while it was empty.
    k.cuenta = QStringLiteral("1130102");
    EXPECT_EQ(EnlaceComprobante(k), QStringLiteral("_TC_FC_SUCURSAL_0001_NUMERO_00000012_LETRA_A_CUENTA_1130102"));
    // The ledger link runs VER_ASIENTO and TC together and names the account with _CABCUENTA_, not
    // the _CUENTA_ of the voucher link.
    EXPECT_EQ(EnlaceAsiento(k), QStringLiteral("_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000012_LETRA_A_CABCUENTA_1130102"));
}

// The anchor written straight into the page is the anchor's text, blanks,
// escapes and other characters alike.
TEST(EnlacesInforme, AWrittenAnchorIsTheAnchorsText) {
    const struct {
        const char *tc, *id, *texto;
    } casos[] = {
        {"FC  ", "000100000012A", "FC"},
        {" CB", " 000100000012X ", "000100000012X"},
        {"T&K", "0001<0000012>", "O'BRIEN \"Ñ\""},
        {"", "", ""},
        {"NC", "0001000000€1A", "€ 😀"},
    };
    for (const auto& c : casos) {
        // The cases hold characters outside Latin-1, so they are read as UTF-8; the emoji takes
        // two QChars, which a writer going unit by unit could split.
        const QString tc = QString::fromUtf8(c.tc), id = QString::fromUtf8(c.id), texto = QString::fromUtf8(c.texto);
        QBuffer esperado, escrito;
        esperado.open(QIODevice::WriteOnly);
        escrito.open(QIODevice::WriteOnly);
        EscritorInforme a(&esperado), b(&escrito);
        a.Texto(AnclaOrigen(tc, id, texto));
        EscribirAnclaOrigen(b, tc, id, texto);
        // Both writers are closed before their buffers are compared, and a failed close ends the
        // test.
        ASSERT_TRUE(a.Cerrar() && b.Cerrar());
        EXPECT_EQ(escrito.data(), esperado.data()) << c.tc << c.id << c.texto;
    }
}

// Every written link reads back to the key it was written from.
TEST(EnlacesInforme, AWrittenLinkReadsBackToItsKey) {
    const QList<ClaveComprobante> claves = {
        {QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000012"), QStringLiteral("A"), {}},
        {QStringLiteral("CB"), QStringLiteral("0003"), QStringLiteral("00000001"), QStringLiteral("X"), {}},
        {QStringLiteral("TKFC"), QStringLiteral("0020"), QStringLiteral("00012345"), QStringLiteral("B"), {}},
        {QStringLiteral("NCFP"), QStringLiteral("0002"), QStringLiteral("99999999"), QStringLiteral("X"), {}},
    };
    for (const ClaveComprobante& k : claves) {
        for (const QString& prefijo : {QString(), QStringLiteral("file:///tmp/informe/"), QStringLiteral("about:blank")}) {
            // The two blanks added to the type must be gone from the key read back, or it would
            // not equal k. The id joins branch, number and letter, as 0001, 00000012 and A give
            // 000100000012A, and is cut up again by position.
            const auto e = LeerEnlace(prefijo + EnlaceOrigen(k.tc + QStringLiteral("  "), k.IdComprobante()));
            ASSERT_TRUE(e) << k.tc.toStdString();
            EXPECT_EQ(e->tipo, TipoEnlace::Origen);
            EXPECT_EQ(e->clave, k) << (prefijo + k.tc).toStdString();
        }
        const auto v = LeerEnlace(QStringLiteral("file:///tmp/") + EnlaceComprobante(k));
        ASSERT_TRUE(v);
        EXPECT_EQ(v->tipo, TipoEnlace::Comprobante);
        EXPECT_EQ(v->clave, k);
        // The account goes into a copy, so k itself stays without one.
        ClaveComprobante conCuenta = k;
        conCuenta.cuenta = QStringLiteral("1110101");
        const auto a = LeerEnlace(EnlaceAsiento(conCuenta));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->tipo, TipoEnlace::Asiento);
        EXPECT_EQ(a->clave, conCuenta);
    }
}

TEST(EnlacesInforme, AddressesAreCutBackByTheirMarkers) {
    struct Caso {
        const char* direccion;
        bool hayEnlace;
        // Where hayEnlace is false the type is only a filler, never compared.
        TipoEnlace tipo;
        const char *tc, *sucursal, *numero, *letra, *cuenta;
    };
    // Markers match in any case, but values keep theirs: fc stays fc. In a short id the branch is
    // the first four characters and the letter the last one, so 0001 gives branch 0001, an empty
    // number and letter 1.
    const Caso casos[] = {
        // Markers in any case, and the browser's percent-encoded form.
        {"file:///C:/temp/_tcorigen_fc_cpteorigen_000100000012A", true, TipoEnlace::Origen, "fc", "0001", "00000012", "A", ""},
        {"file:///tmp/a%20b/_TCorigen_CB_CpteOrigen_000300000001X", true, TipoEnlace::Origen, "CB", "0003", "00000001", "X", ""},
        // No "_CpteOrigen_": no type; the id is what follows the first marker.
        {"_TCorigen_000100000012A", true, TipoEnlace::Origen, "", "0001", "00000012", "A", ""},
        // A short id gives short parts, never a crash.
        {"_TCorigen_FC_CpteOrigen_0001", true, TipoEnlace::Origen, "FC", "0001", "", "1", ""},
        {"_TCorigen_FC_CpteOrigen_", true, TipoEnlace::Origen, "FC", "", "", "", ""},
        // A work order is a voucher link like any other.
        {"_TC_OT_SUCURSAL_0001_NUMERO_00000005_LETRA_X", true, TipoEnlace::Comprobante, "OT", "0001", "00000005", "X", ""},
        {"_VER_ASIENTOTC_CC_SUCURSAL_0001_NUMERO_00000009_LETRA_X", true, TipoEnlace::Asiento, "CC", "0001", "00000009",
         "X", ""},
        // The page itself and a blank page are not links.
        {"file:///tmp/CRM_905.html", false, TipoEnlace::Origen, "", "", "", "", ""},
        {"about:blank", false, TipoEnlace::Origen, "", "", "", "", ""},
    };
    for (const Caso& c : casos) {
        const auto e = LeerEnlace(QString::fromLatin1(c.direccion));
        // Stops the test on a mismatch, so e is read below only when it holds a link.
        ASSERT_EQ(bool(e), c.hayEnlace) << c.direccion;
        if (!e) continue;
        EXPECT_EQ(e->tipo, c.tipo) << c.direccion;
        EXPECT_EQ(e->clave.tc, QString::fromLatin1(c.tc)) << c.direccion;
        EXPECT_EQ(e->clave.sucursal, QString::fromLatin1(c.sucursal)) << c.direccion;
        EXPECT_EQ(e->clave.numero, QString::fromLatin1(c.numero)) << c.direccion;
        EXPECT_EQ(e->clave.letra, QString::fromLatin1(c.letra)) << c.direccion;
        EXPECT_EQ(e->clave.cuenta, QString::fromLatin1(c.cuenta)) << c.direccion;
    }
}

TEST(EnlacesInforme, PurchaseTypesOpenThePurchaseSide) {
    // The whole code decides, not its beginning: NCC is a purchase and NCCP is not. Case and
    // trailing blanks make no difference, and an empty type is no purchase.
    const struct {
        const char* tc;
        bool compra;
    } casos[] = {{"FCC", true}, {"fcc", true}, {"FPC ", true}, {"NCC", true}, {"NDC", true}, {"OC", true},
                 {"RMC", true}, {"NCCP", false}, {"FC", false}, {"CB", false}, {"PG", false}, {"", false}};
    for (const auto& c : casos) EXPECT_EQ(EsCompra(QString::fromLatin1(c.tc)), c.compra) << c.tc;
}

}  // namespace
