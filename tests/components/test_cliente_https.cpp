/*
 * Sends requests through EnviarHttps to a test server on this machine and checks the reply it
 * hands back and, in the first two tests, what the server received. Each test starts the server,
 * points the suite's INI file at a CA file or at none, fills a SolicitudHttps and reads the
 * RespuestaHttps. The INI path is state shared by the whole process, so an IniConCA must be built
 * before the send and outlive it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ArchivoIniSuite.h"
#include "ClienteHttps.h"
#include "ServidorHttpsPrueba.h"

namespace {

// A suite INI file of its own whose installation section names the CA file.
class IniConCA {
public:
    explicit IniConCA(const QString& archivoCA) {
        const QString ruta = m_carpeta.filePath(QStringLiteral("vxcfg00.ini"));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        // With an empty name the file is created but stays empty, so no CA is configured.
        if (!archivoCA.isEmpty()) f.write(("[CierreCaja]\r\nArchivoCertificadosCA=" + archivoCA + "\r\n").toLocal8Bit());
        f.close();
        EstablecerArchivoIniSuite(ruta);
    }
    // The path is dropped here, before m_carpeta, destroyed after this body, removes the folder it
    // points into.
    ~IniConCA() { EstablecerArchivoIniSuite({}); }

private:
    QTemporaryDir m_carpeta;
};

TEST(ClienteHttps, PostsTheBodyAndHeadersAndReadsTheStatus) {
    ServidorHttpsPrueba servidor({{201, "creado"}, {404, "no"}});
    ASSERT_GT(servidor.puerto(), 0);
    IniConCA ini(servidor.certificado());
    SolicitudHttps s;
    s.direccion = servidor.direccion() + "/api/x";
    s.cabeceras = {{"Content-Type", "text/plain"}, {"Accept", "text/plain"}};
    s.cuerpo = "a=1&b=%C3%B1";
    RespuestaHttps r = EnviarHttps(s);
    EXPECT_TRUE(r.completa) << r.error.toStdString();
    EXPECT_EQ(r.estado, 201);
    EXPECT_EQ(r.cuerpo, "creado");

    // Address, headers and body carry over from the POST. A reply to HEAD has no body, so the "no"
    // scripted with the 404 must not appear.
    s.metodo = SolicitudHttps::Metodo::Head;
    r = EnviarHttps(s);
    EXPECT_EQ(r.estado, 404);
    EXPECT_EQ(r.cuerpo, "");

    const QList<QJsonObject> pedidos = servidor.solicitudes();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0]["method"].toString(), "POST");
    EXPECT_EQ(pedidos[0]["path"].toString(), "/api/x");
    EXPECT_EQ(pedidos[0]["body"].toString(), "a=1&b=%C3%B1");
    EXPECT_EQ(pedidos[0]["headers"].toObject()["content-type"].toString(), "text/plain");
    EXPECT_EQ(pedidos[1]["method"].toString(), "HEAD");
}

TEST(ClienteHttps, RefusesAnUntrustedCertificateAndPlainHttp) {
    ServidorHttpsPrueba servidor;
    ASSERT_GT(servidor.puerto(), 0);
    IniConCA ini({});
    SolicitudHttps s;
    s.direccion = servidor.direccion() + "/";
    s.cuerpo = "secreto=1";
    RespuestaHttps r = EnviarHttps(s);
    EXPECT_FALSE(r.completa);
    EXPECT_TRUE(r.error.startsWith("El certificado del servidor no es de confianza.")) << r.error.toStdString();

    // Same port as the running server, so the refusal has to come from the scheme and not from a
    // failed connection.
    s.direccion = QStringLiteral("http://127.0.0.1:%1/").arg(servidor.puerto());
    r = EnviarHttps(s);
    EXPECT_FALSE(r.completa);
    EXPECT_TRUE(r.error.startsWith("Solo se aceptan direcciones https://")) << r.error.toStdString();
    EXPECT_TRUE(servidor.solicitudes().isEmpty());
}

TEST(ClienteHttps, EndsAtTheTotalLimitWhenThePeerNeverAnswers) {
    ServidorHttpsPrueba servidor({{0, ""}});
    IniConCA ini(servidor.certificado());
    SolicitudHttps s;
    s.direccion = servidor.direccion() + "/lento";
    s.msTotal = 500;
    const RespuestaHttps r = EnviarHttps(s);
    EXPECT_FALSE(r.completa);
    EXPECT_TRUE(r.error.startsWith("Se agoto el tiempo de espera.")) << r.error.toStdString();
}

}  // namespace
