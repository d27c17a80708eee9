// The demo payment order's automatic e-mail on the installed layouts: the
// order and its withholding certificates reach a real SMTP server on
// loopback as PDF attachments.
#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>

#include "TextoPdf.h"
#include "DatosDemoRecibos.h"
#include "DatosDemoSuPago.h"
#include "EnvioPrueba.h"
#include "FrmEnviar.h"
#include "ServidorSMTP.h"
#include "clsReporte.h"

namespace {

using prueba::ServidorSMTP;

// Attachments come from the server as JSON with base64 data. The bytes go to a PDF in the given
// folder, closed before the text is extracted so the reader finds all of them on disk.
// simplified() turns line breaks and runs of spaces into single spaces, so a phrase matches even
// where the extracted text breaks it.
QString textoAdjunto(const QJsonObject& adjunto, const QString& carpeta) {
    const QString ruta = QDir(carpeta).filePath(adjunto["name"].toString() + ".recibido.pdf");
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromBase64(adjunto["data"].toString().toLatin1()));
    f.close();
    return prueba::TextoPdf(ruta, false).simplified();
}

class EmailCertificadosTest : public prueba::EnvioBase {
protected:
    void SetUp() override {
        prueba::EnvioBase::SetUp();
        // The old TEMP is kept before it is replaced, since TearDown puts it back for the tests
        // that follow in the same process.
        temporal = qgetenv("TEMP");
        qputenv("TEMP", QDir(carpeta.path()).filePath(QStringLiteral("tmp")).toLocal8Bit());
        QDir().mkpath(carpeta.filePath(QStringLiteral("tmp")));
        Estado().gIdPuesto = QStringLiteral("PC-CAJA1|CAJERO1");
        Estado().gCantidadDecimales = QStringLiteral("2");
        clsReporte::EstablecerCarpetaPlantillas({});
    }
    void TearDown() override {
        FrmEnviar::gEnvioAutomatico = 0;
        // The window goes before the base TearDown, so it is destroyed while the base fixture is
        // still standing.
        ventana.reset();
        qputenv("TEMP", temporal);
        prueba::EnvioBase::TearDown();
    }

    QByteArray temporal;
    std::unique_ptr<FrmEnviar> ventana;
};

TEST_F(EmailCertificadosTest, TheDemoPaymentOrderIsMailedWithItsCertificates) {
    ServidorSMTP servidor;
    cuentaCorreo(ServidorSMTP::kUsuario, ServidorSMTP::kPassword, servidor.puerto(), servidor.certificado());

    // The demo rule for payment orders sends at once.
    ventana = std::make_unique<FrmEnviar>();
    QString id = QString::fromLatin1(DatosDemoRecibos::kOrdenDePago);
    QString cuenta = QStringLiteral("2110101"), tc = QStringLiteral("OPG");
    bool porPantalla = false, forzar = false;
    QString fijo;
    ventana->VerificaeMail(cuenta, tc, id, porPantalla, forzar, fijo);

    const QList<QJsonObject> recibidos = servidor.mensajes();
    // An ASSERT, because recibidos[0] is read next; on failure it prints the dialogs' texts, which
    // may say why.
    ASSERT_EQ(recibidos.size(), 1) << dialogos->textosMostrados().join("|").toStdString();
    const QJsonObject m = recibidos[0];
    EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({"cobranzas@papeleraplata.test"}));
    const QJsonArray adjuntos = m["attachments"].toArray();
    QStringList nombres;
    for (const auto& a : adjuntos) nombres << a.toObject()["name"].toString();
    // Order counts as well as names: the checks below take attachment 0 as the order and 1 and 2
    // as the certificates.
    ASSERT_EQ(nombres, QStringList({"2110101_OPG1.PDF", "2110101_GAN1.PDF", "2110101_IVA1.PDF"}));

    EXPECT_TRUE(textoAdjunto(adjuntos[0].toObject(), carpeta.path()).contains("ORDEN DE PAGO"));
    const struct {
        const char* titulo;
        const char* retenido;
    } certificados[] = {{"IMPUESTO A LAS GANANCIAS", "4.000,00"}, {"IMPUESTO AL VALOR AGREGADO", "6.000,00"}};
    // Row i describes attachment i + 1, as the order takes place 0: row 0, with 4.000,00 withheld,
    // is checked against 2110101_GAN1.PDF and row 1, with 6.000,00, against 2110101_IVA1.PDF.
    for (int i = 0; i < 2; ++i) {
        const QString texto = textoAdjunto(adjuntos[i + 1].toObject(), carpeta.path());
        for (const QString& e : {"CERTIFICADO DE RETENCIÓN - " + QString::fromUtf8(certificados[i].titulo),
                                 QStringLiteral("PAPELERA DEL PLATA S.A."),
                                 QString::fromLatin1(DatosDemoSuPago::kCuitProveedor),
                                 QString::fromLatin1(certificados[i].retenido)})
            EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
    }
    EXPECT_EQ(base->valor(QStringLiteral("SELECT status FROM V_MA_EMAILMOV")).toString(), QStringLiteral("OK"));
}

}  // namespace
