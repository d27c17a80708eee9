// A file posted as multipart/form-data to an HTTPS server on loopback whose
// per-run certificate the installation trusts through its CA-file setting.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ArchivoIniSuite.h"
#include "Dialogos.h"
#include "Reloj.h"
#include "ServidorFTP.h"
#include "ServidorHttpsPrueba.h"
#include "SubidaHttps.h"

namespace {

// Clock and ini path are process-wide settings, so the fixture installs its own in SetUp and
// resets both in TearDown; otherwise later tests would inherit a frozen time and a path into a
// deleted folder.
class SubidaHttpsTest : public ::testing::Test {
protected:
    // The default argument lets TEST_F build the fixture with no arguments, while a derived
    // fixture can pass scripted replies that reach the server at construction.
    explicit SubidaHttpsTest(const QList<ServidorHttpsPrueba::Respuesta>& respuestas = {}) : https(respuestas) {}

    void SetUp() override {
        confiar(true);
        // The boundary is derived from the time of day, so the clock must stand still for the body
        // to be predictable: 09:05:07.250 is 32707250 ms after midnight, 1F312B2 in hexadecimal.
        EstablecerReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7, 250)); });
        // Every byte value a text file may carry, and accented letters.
        for (int b = 1; b < 128; ++b) datos.append(static_cast<char>(b));
        datos += QStringLiteral("Canción ÁRBOL").toUtf8();
        archivo = carpeta_.filePath(QStringLiteral("recibo 7.pdf"));
        prueba::EscribirArchivo(archivo, datos);
    }
    void TearDown() override {
        EstablecerReloj({});
        EstablecerArchivoIniSuite({});
    }
    // Rewrites the whole ini and installs its path again. Passing false leaves the section without
    // the CA key, so a test can call this after SetUp to withdraw the server's certificate.
    void confiar(bool siOno) {
        const QString ini = carpeta_.filePath(QStringLiteral("vxcfg00.ini"));
        prueba::EscribirArchivo(ini, siOno ? "[CierreCaja]\r\nArchivoCertificadosCA=" + https.certificado().toLocal8Bit() + "\r\n"
                                           : QByteArray("[CierreCaja]\r\n"));
        EstablecerArchivoIniSuite(ini);
    }

    ServidorHttpsPrueba https;
    GuionDialogos dialogos;
    QByteArray datos;
    QString archivo;

private:
    // Holds both the upload and the ini; the directory and its contents are removed when the
    // fixture is destroyed, after TearDown has dropped the ini path.
    QTemporaryDir carpeta_;
};

TEST_F(SubidaHttpsTest, TheServerReadsThePartAndTheEncodedDestination) {
    // Starts with old text so that the check below proves a successful upload clears the message.
    QString mensaje = QStringLiteral("anterior");
    EXPECT_TRUE(SubirArchivoHTTPS(https.direccion() + QStringLiteral("/subir"), archivo, QStringLiteral("a b/c\\d"), false,
                                  &mensaje));
    EXPECT_TRUE(mensaje.isEmpty());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    const QList<QJsonObject> solicitudes = https.solicitudes();
    // Must be an ASSERT: indexing the list below is valid only if a request arrived.
    ASSERT_EQ(solicitudes.size(), 1);
    const QJsonObject s = solicitudes[0];
    EXPECT_EQ(s.value("method").toString(), "POST");
    // In the query a space becomes a plus, while slash and backslash become %2F and %5C, so the
    // destination stays a single value.
    EXPECT_EQ(s.value("path").toString(), "/subir?ruta_destino=a+b%2Fc%5Cd");
    const QJsonObject cabeceras = s.value("headers").toObject();
    const QString limite = QString(27, QLatin1Char('-')) + QStringLiteral("1F312B2");
    EXPECT_EQ(cabeceras.value("content-type").toString(), "multipart/form-data; boundary=" + limite);
    EXPECT_EQ(cabeceras.value("cache-control").toString(), "no-cache");
    // The space in the file name stays literal here, unlike in the query. The closing delimiter
    // carries two extra dashes, and the CRLF before it belongs to the delimiter, not to the file.
    const QString esperado = "--" + limite +
                             "\r\nContent-Disposition: form-data; name=\"archivo\"; filename=\"recibo 7.pdf\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\n" +
                             QString::fromUtf8(datos) + "\r\n--" + limite + "--\r\n";
    EXPECT_EQ(s.value("body").toString(), esperado);
}

// Scripts a 201 reply, a success by HTTP's own classes, to show that the upload accepts 200 alone.
class SubidaHttps201Test : public SubidaHttpsTest {
protected:
    SubidaHttps201Test() : SubidaHttpsTest({{201, "creado"}}) {}
};

TEST_F(SubidaHttps201Test, AnythingButTwoHundredIsAFailureWithItsMessage) {
    QString mensaje;
    EXPECT_FALSE(SubirArchivoHTTPS(https.direccion() + QStringLiteral("/subir"), archivo, QStringLiteral("x"), false,
                                   &mensaje));
    EXPECT_EQ(mensaje, QStringLiteral("Error en la subida: 201 - creado"));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    // With the fourth argument false, the failure is both returned in the message and shown once
    // in a dialog with the same text.
    EXPECT_EQ(dialogos->mensajes[0].texto, mensaje);
    EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);
}

TEST_F(SubidaHttpsTest, AnUntrustedCertificateIsRefusedBeforeAnythingIsSent) {
    confiar(false);
    QString mensaje;
    // The fourth argument is true here: the failure still fills the message, but no dialog
    // appears.
    EXPECT_FALSE(SubirArchivoHTTPS(https.direccion() + QStringLiteral("/subir"), archivo, QStringLiteral("x"), true,
                                   &mensaje));
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("Se produjo un error: El certificado del servidor no es de confianza.")))
        << mensaje.toStdString();
    // The refusal comes during the TLS handshake, so the server has no HTTP request to record.
    EXPECT_TRUE(https.solicitudes().isEmpty());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(SubidaHttpsTest, AMissingOrEmptyFileSendsNothing) {
    const QString vacio = archivo + QStringLiteral(".vacio");
    prueba::EscribirArchivo(vacio, {});
    // The two failures carry different prefixes: a missing path gives "Error: ", an empty file "Se
    // produjo un error: ".
    const QList<QPair<QString, QString>> casos = {
        {archivo + QStringLiteral(".no"), QStringLiteral("Error: El archivo especificado no existe: ") + archivo + ".no"},
        {vacio, QStringLiteral("Se produjo un error: El archivo está vacío: ") + vacio},
    };
    for (const auto& [ruta, esperado] : casos) {
        QString mensaje;
        EXPECT_FALSE(SubirArchivoHTTPS(https.direccion() + QStringLiteral("/subir"), ruta, QStringLiteral("x"), false,
                                       &mensaje));
        EXPECT_EQ(mensaje, esperado);
        // Dialog texts accumulate over both rounds of the loop, so the newest one belongs to the
        // current case.
        EXPECT_EQ(dialogos->textosMostrados().last(), esperado);
    }
    EXPECT_TRUE(https.solicitudes().isEmpty());
}

}  // namespace
