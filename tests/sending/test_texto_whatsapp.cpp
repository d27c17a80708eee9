// The WhatsApp text composed when the pane opens, the file name read back
// from a web address, and the pieces of the HTTPS multipart upload.
#include <gtest/gtest.h>

#include "SubidaHttps.h"
#include "TextoWhatsapp.h"

namespace {

// Each row pins exact line breaks. The subject is trimmed and set between CRLFs, a non-empty
// message puts a line holding one space before it, and the links come last under one shared label,
// in the order given, without their leading CRLF and with one trailing CRLF.
TEST(TextoWhatsapp, MessageSubjectAndLinksInOrder) {
    struct Caso {
        const char* mensaje;
        const char* asunto;
        const char* links;
        const char* esperado;
    } casos[] = {
        // Nothing but the subject.
        {"", " Factura ", "", "\r\nFactura\r\n"},
        {"Hola", "Asunto", "", "Hola\r\n \r\n\r\nAsunto\r\n"},
        // The closing report's page leaves only the subject and the links.
        {"<b>saldo consolidado de caja </b>", "Cierre", "\r\nL0\r\n\r\n",
         "\r\nCierre\r\n\r\nLink del documento : L0\r\n"},
        // Anchor marks go; the budget caption starts a line of its own.
        {"A<a href='x'> 'C' </a>.B", "S", "", "AxCB\r\n \r\n\r\nS\r\n"},
        {"Ver LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI<a href='u'>", "S", "",
         "Ver \r\nLINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUIu\r\n \r\n\r\nS\r\n"},
        {"Hola", "S", "\r\nL2\r\nL1\r\nL0\r\n\r\n",
         "Hola\r\n \r\n\r\nS\r\n\r\nLink del documento : L2\r\nL1\r\nL0\r\n"},
    };
    // In the anchor row the address survives its markup: from A<a href='x'> 'C' </a>.B the pieces
    // A, x, C and B remain, giving AxCB.
    for (const Caso& c : casos)
        EXPECT_EQ(ComponerTextoWhatsapp(QString::fromUtf8(c.mensaje), QString::fromUtf8(c.asunto),
                                        QString::fromUtf8(c.links)),
                  QString::fromUtf8(c.esperado))
            << c.mensaje;
}

// The first argument is rewritten in place with the decoded text, whereas the returned name also
// has its spaces turned into underscores. Slashes become backslashes in both.
TEST(TextoWhatsapp, FileNameFromTheEscapesOfAnAddress) {
    struct Caso {
        const char* valor;
        // When true, a plus counts as a space: a+b gives a_b; when false it stays a plus.
        bool forzar;
        const char* resultado;
        const char* queda;  // Value afterwards
    } casos[] = {
        {"a+b%20c/d.pdf", true, "a_b_c\\d.pdf", "a b c\\d.pdf"},
        {"a+b%20c/d.pdf", false, "a+b_c\\d.pdf", "a+b c\\d.pdf"},
        {"100%25%20off", false, "100%_off", "100% off"},
        {"%4a%4A", false, "JJ", "JJ"},
        {"%00x", false, "%x", "%x"},
        {"ni%F1o", false, "niño", "niño"},
    };
    // Decoding is a single pass: in 100%25%20off the percent sign produced by %25 does not start
    // another escape. Hexadecimal digits may be in either case, %00 yields a percent sign instead
    // of a NUL, and %F1 is one single-byte character, not part of a UTF-8 sequence.
    for (const Caso& c : casos) {
        QString valor = QString::fromUtf8(c.valor);
        bool valido = false;
        EXPECT_EQ(GetStringFile(valor, c.forzar, &valido), QString::fromUtf8(c.resultado)) << c.valor;
        EXPECT_EQ(valor, QString::fromUtf8(c.queda)) << c.valor;
        EXPECT_TRUE(valido);
    }
    // An escape without hexadecimal digits is refused and changes nothing.
    for (const char* malo : {"a%zz", "fin%", "a%+1"}) {
        // The inputs cover wrong digits, an escape cut off by the end of the text, and a sign that
        // a lenient number parser would accept as part of +1.
        QString valor = QString::fromUtf8(malo);
        // Starts true, so the check below passes only if the call writes false.
        bool valido = true;
        EXPECT_TRUE(GetStringFile(valor, false, &valido).isEmpty()) << malo;
        EXPECT_FALSE(valido) << malo;
        EXPECT_EQ(valor, QString::fromUtf8(malo));
    }
    // The name is what follows the last slash, with plus signs read as spaces.
    EXPECT_EQ(GetFileNameFromURL(QStringLiteral("https://x.test/Clientes/C1/mi+recibo%201.pdf")),
              QStringLiteral("mi_recibo_1.pdf"));
    // An address ending in a slash gives an empty name, which differs from the no-value result for
    // text without a slash.
    EXPECT_EQ(GetFileNameFromURL(QStringLiteral("https://x.test/carpeta/")), QString());
    EXPECT_FALSE(GetFileNameFromURL(QStringLiteral("sin-barra.pdf")).has_value());
}

// Escapes use the single-byte Windows code page, not UTF-8: ñ is %F1 and the euro sign %80. Values
// below 16 keep two digits, so a tab is %09.
TEST(SubidaHttps, QueryValueEncoding) {
    const QList<QPair<QString, QString>> casos = {
        {QStringLiteral("a b/c\\d"), QStringLiteral("a+b%2Fc%5Cd")},
        {QStringLiteral("Az09-_.!"), QStringLiteral("Az09-_.!")},
        {QStringLiteral("x&y=z?#%"), QStringLiteral("x%26y%3Dz%3F%23%25")},
        {QStringLiteral("\t\n"), QStringLiteral("%09%0A")},
        {QStringLiteral("año€"), QStringLiteral("a%F1o%80")},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(URLEncode(texto), esperado) << texto.toStdString();
}

TEST(SubidaHttps, MultipartBodyEscapesTheFileName) {
    // Milliseconds since midnight, 32707250 in all, are written in uppercase hexadecimal after 27
    // dashes.
    const QString limite = LimiteMultipart(9 * 3600 * 1000 + 5 * 60 * 1000 + 7 * 1000 + 250);
    EXPECT_EQ(limite, QString(27, QLatin1Char('-')) + QStringLiteral("1F312B2"));
    // The explicit length is needed because the data begins with a NUL, where a length taken from
    // the C string would stop at zero.
    const QByteArray datos("\x00\x01\r\nfin", 7);
    const QByteArray cuerpo = CuerpoMultipart(limite, QStringLiteral("re\"ci\r\nbo.pdf"), datos);
    // A raw quote would end the file name early and a CRLF would split the header line, so they
    // become %22, %0D and %0A. The CRLF inside the data is copied unchanged.
    EXPECT_EQ(cuerpo, "--" + limite.toLatin1() +
                          "\r\nContent-Disposition: form-data; name=\"archivo\"; filename=\"re%22ci%0D%0Abo.pdf\"\r\n"
                          "Content-Type: application/octet-stream\r\n\r\n" +
                          datos + "\r\n--" + limite.toLatin1() + "--\r\n");
}

}  // namespace
