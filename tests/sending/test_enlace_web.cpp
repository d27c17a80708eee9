/*
 * Uploads files through SubirAdjuntoWeb to an FTP server on loopback, then checks the link it
 * hands back, which the program itself probes over HTTPS before accepting it. The fixture points
 * the program's global ini path, its two clocks and TMPDIR at test values and undoes that
 * afterwards, while SinRestos checks that an upload left nothing on disk. Derived fixtures change
 * only the HTTPS answers or the FTP password. The remaining tests cover the pieces around an
 * upload: the list file written by crearArchivo, the HTTPS probe and the reading of the account
 * from the ini.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>
#include <QTemporaryDir>

#include "ArchivoIniSuite.h"
#include "CarpetaDatosPrueba.h"
#include "Dialogos.h"
#include "EnlaceWeb.h"
#include "LimiteArchivo.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "Reloj.h"
#include "Rutas.h"
#include "clsFunciones.h"
#include "ServidorFTP.h"
#include "ServidorHttpsPrueba.h"

using prueba::ServidorFTP;

namespace {

// The content of the uploaded file, compared byte for byte with what the FTP server holds and with
// the source after the upload.
const QByteArray kPdf = prueba::Bytes(5000, 3);

// An FTP server and an HTTPS server whose certificate the installation trusts;
// the server's clock, the local date and the temporary folder are the test's.
class EnlaceWebTest : public ::testing::Test {
protected:
    // Both servers are members, so their answers and password have to be fixed at construction;
    // derived fixtures pass them here. With no answers given, the HTTPS server accepts the probe
    // of whatever path is asked for.
    explicit EnlaceWebTest(const QList<ServidorHttpsPrueba::Respuesta>& respuestas = {},
                           const QString& clave = ServidorFTP::kPassword)
        : ftp(clave), https(respuestas) {}

    void SetUp() override {
        const QString ini = carpetaIni_.filePath(QStringLiteral("vxcfg00.ini"));
        // The HTTPS server's certificate is one the program trusts only through this ini entry;
        // without it the probe fails and no upload yields a link.
        prueba::EscribirArchivo(ini, "[CierreCaja]\r\nArchivoCertificadosCA=" + https.certificado().toLocal8Bit() + "\r\n");
        EstablecerArchivoIniSuite(ini);
        // The two clocks differ on purpose, to show which date goes where: the server's gives the
        // 20240111090503 in file names, the local one gives the 202403 folder.
        EstablecerFechaServidor([] { return QDateTime(QDate(2024, 1, 11), QTime(9, 5, 3)); });
        EstablecerReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
        tmpAnterior_ = qgetenv("TMPDIR");
        // The fixture's own temporary folders were made at construction, before this change, so
        // they lie outside temporal_. A QTemporaryDir made inside a test lands in it and must be
        // gone before SinRestos runs.
        qputenv("TMPDIR", temporal_.path().toLocal8Bit());
        origen = fuentes_.filePath(QStringLiteral("factura.pdf"));
        prueba::EscribirArchivo(origen, kPdf);
        cuenta.servidor = QStringLiteral("127.0.0.1");
        cuenta.puerto = ftp.puerto();
        cuenta.usuario = ServidorFTP::kUsuario;
        cuenta.password = ftp.password();
        cuenta.sitio = https.direccion();
    }
    void TearDown() override {
        qputenv("TMPDIR", tmpAnterior_);
        // Empty values drop the test's clocks and ini path. They are global to the process, and
        // the ini's folder is deleted with the fixture.
        EstablecerReloj({});
        EstablecerFechaServidor({});
        EstablecerArchivoIniSuite({});
    }

    // Nothing of an upload stays behind: no staging folder, no list file, the
    // source alone in its folder with its bytes.
    void SinRestos() {
        // The program's own temporary folder may stay, empty.
        QStringList restos = QDir(temporal_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QString propia = QStringLiteral("cierrecaja-") + QString::number(geteuid());
        // The folder is taken off the list only when empty; a file left inside it makes the check
        // below fail.
        if (QDir(temporal_.filePath(propia)).isEmpty()) restos.removeAll(propia);
        EXPECT_TRUE(restos.isEmpty()) << restos.join(QLatin1Char(' ')).toStdString();
        // The list file is looked for in both the data and the installation folder, so it may not
        // be left in either.
        EXPECT_FALSE(QFile::exists(CarpetaDatos() + QStringLiteral("/ComandosI.txt")));
        EXPECT_FALSE(QFile::exists(CarpetaInstalacion() + QStringLiteral("/ComandosI.txt")));
        // An exact list: a copy made beside the source fails here, just as a missing source does.
        EXPECT_EQ(QDir(fuentes_.path()).entryList(QDir::Files), QStringList{QStringLiteral("factura.pdf")});
        EXPECT_EQ(prueba::LeerArchivo(origen), kPdf);
    }

    ServidorFTP ftp;
    ServidorHttpsPrueba https;
    GuionDialogos dialogos;
    CuentaArchivosWeb cuenta;
    QString origen;

private:
    QTemporaryDir carpetaIni_, temporal_, fuentes_;
    QByteArray tmpAnterior_;
};

// One upload and what it should lead to. mantenerQueda is the value of MantenerNombre after the
// call, which can differ from the mantener passed in: a contract goes in with false and comes back
// with true.
struct CasoSubida {
    const char* nombre;
    const char* ext;
    bool mantener, contrato, presupuesto;
    const char* remoto;  // path under the FTP root and the site (a pattern: "{R}" stands for the random part)
    bool mantenerQueda;
};

// The random part of an uploaded name: 64 bits as 16 hexadecimal digits.
QRegularExpression PatronRemoto(const char* remoto) {
    // The literal parts are escaped one by one before joining, so dots and asterisks match
    // themselves while the inserted digit class stays a pattern. For instance "a_{R}.pdf" becomes
    // ^a_[0-9a-f]{16}\.pdf$, anchored at both ends so that extra text fails.
    QStringList partes = QString::fromUtf8(remoto).split(QStringLiteral("{R}"));
    for (QString& p : partes) p = QRegularExpression::escape(p);
    return QRegularExpression(QLatin1Char('^') + partes.join(QStringLiteral("[0-9a-f]{16}")) + QLatin1Char('$'));
}

TEST_F(EnlaceWebTest, SubeYDejaElLinkQueRespondeSinCopiasNiTocarElOrigen) {
    // An empty name becomes DOCUMENTO_TMP, and leading dots of the extension are dropped.
    // Contracts and budgets go to folders of their own with neither month, timestamp nor random
    // part, so their links are stable. The third case sets both flags and shows that the contract
    // wins. The upper-case PDF of the last is kept as given.
    const CasoSubida casos[] = {
        {"", ".pdf", false, false, false, "Clientes/C1/202403/DOCUMENTO_TMP_20240111090503_{R}.pdf", false},
        {"ticket", "..pdf", false, false, false, "Clientes/C1/202403/ticket_20240111090503_{R}.pdf", false},
        {"contrato", "pdf", false, true, true, "Clientes/C1/CONTRATOS/contrato.pdf", true},
        {"0001A00000123", "PDF", true, false, true, "Clientes/C1/PRESUPUESTOS/0001A00000123.PDF", true},
    };
    for (const CasoSubida& c : casos) {
        SCOPED_TRACE(c.remoto);
        SubidaWeb s{origen, QString::fromUtf8(c.nombre), QString::fromUtf8(c.ext), c.mantener, c.contrato, c.presupuesto};
        // Starts with an old value, to show that a finished attempt overwrites it.
        QString link = QStringLiteral("anterior");
        EXPECT_TRUE(SubirAdjuntoWeb(s, QStringLiteral(" C1 "), cuenta, false, link));
        ASSERT_TRUE(link.startsWith(https.direccion() + QLatin1Char('/'))) << link.toStdString();
        // Skips the site's address and the slash after it, leaving the path as the FTP server
        // knows it.
        const QString remoto = link.mid(https.direccion().size() + 1);
        EXPECT_TRUE(PatronRemoto(c.remoto).match(remoto).hasMatch()) << remoto.toStdString();
        EXPECT_TRUE(EsLinkWeb(link));
        EXPECT_EQ(ftp.leer(remoto), kPdf);
        // The call also writes back into s: the name it settled on, the extension without dots and
        // the final MantenerNombre.
        EXPECT_FALSE(s.nombreArchivo.isEmpty());
        EXPECT_FALSE(s.Ext.contains(QLatin1Char('.')));
        EXPECT_EQ(s.MantenerNombre, c.mantenerQueda);
        // The probe asks for the headers only and comes last, for the very path that was uploaded.
        const QJsonObject ultima = https.solicitudes().last();
        EXPECT_EQ(ultima.value("method").toString(), "HEAD");
        EXPECT_EQ(ultima.value("path").toString(), QLatin1Char('/') + remoto);
        SinRestos();
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Two uploads of one name in the same second get different unguessable
// names; a page gets the random part too, its style sheet keeps its own name.
TEST_F(EnlaceWebTest, CadaNombreSubidoLlevaUnaParteAlAzar) {
    QStringList remotos;
    for (int i = 0; i < 2; ++i) {
        SubidaWeb s{origen, QStringLiteral("cierre"), QStringLiteral("pdf")};
        QString link;
        ASSERT_TRUE(SubirAdjuntoWeb(s, QStringLiteral("C1"), cuenta, true, link));
        ASSERT_TRUE(EsLinkWeb(link)) << link.toStdString();
        remotos << link.mid(https.direccion().size() + 1);
        // The clock stands still, so both names share the timestamp and only the random part can
        // tell them apart.
        EXPECT_TRUE(PatronRemoto("Clientes/C1/202403/cierre_20240111090503_{R}.pdf").match(remotos.last()).hasMatch())
            << remotos.last().toStdString();
    }
    EXPECT_NE(remotos[0], remotos[1]);

    const QString pagina = QFileInfo(origen).absolutePath() + QStringLiteral("/InformeCaja.html");
    const QString hoja = QFileInfo(origen).absolutePath() + QStringLiteral("/Style.css");
    prueba::EscribirArchivo(pagina, "<html></html>");
    prueba::EscribirArchivo(hoja, "p{}");
    // The name "x" is ignored for both files: the page is named after its own file and gets a
    // random part but no timestamp, and the style sheet, marked to keep its name, goes up as plain
    // Style.css.
    SubidaWeb sp{pagina, QStringLiteral("x"), QStringLiteral("html")};
    SubidaWeb sh{hoja, QStringLiteral("x"), QStringLiteral("css"), true};
    QString linkPagina, linkHoja;
    ASSERT_TRUE(SubirAdjuntoWeb(sp, QStringLiteral("C1"), cuenta, true, linkPagina));
    ASSERT_TRUE(SubirAdjuntoWeb(sh, QStringLiteral("C1"), cuenta, true, linkHoja));
    EXPECT_TRUE(PatronRemoto("Clientes/C1/202403/InformeCaja_{R}.html").match(linkPagina.mid(https.direccion().size() + 1)).hasMatch())
        << linkPagina.toStdString();
    EXPECT_EQ(linkHoja, https.direccion() + QStringLiteral("/Clientes/C1/202403/Style.css"));
    QFile::remove(pagina);
    QFile::remove(hoja);
}

class EnlaceWeb404Test : public EnlaceWebTest {
protected:
    // The upload itself works here; only the probe of the link is answered with 404.
    EnlaceWeb404Test() : EnlaceWebTest({{404, "no"}}) {}
};

TEST_F(EnlaceWeb404Test, LinkQueNoRespondeDejaElTextoDeError) {
    SubidaWeb s{origen, {}, QStringLiteral("pdf")};
    QString link;
    // True means that the upload was tried, not that it worked: the failure is in link, which
    // holds an error text instead of an address. Callers tell them apart with EsLinkWeb.
    EXPECT_TRUE(SubirAdjuntoWeb(s, QStringLiteral("C1"), cuenta, false, link));
    EXPECT_TRUE(PatronRemoto("** Error al subir el archivo DOCUMENTO_TMP_20240111090503_{R}.pdf").match(link).hasMatch())
        << link.toStdString();
    EXPECT_FALSE(EsLinkWeb(link));
    SinRestos();
}

TEST_F(EnlaceWebTest, SubidaRechazadaNoPasaAunqueUnArchivoViejoResponda) {
    // The FTP server refuses this password while the HTTPS server would still answer the probe, so
    // only the result of the upload itself can keep a link from being returned.
    cuenta.password = QStringLiteral("Mala-Clave-7781");
    SubidaWeb s{origen, QStringLiteral("viejo"), QStringLiteral("pdf")};
    QString link;
    EXPECT_TRUE(SubirAdjuntoWeb(s, QStringLiteral("C1"), cuenta, true, link));
    EXPECT_TRUE(PatronRemoto("** Error al subir el archivo viejo_20240111090503_{R}.pdf").match(link).hasMatch())
        << link.toStdString();
    // An absent folder lists as empty too, so this holds whether or not the folder was created.
    EXPECT_TRUE(QDir(ftp.raiz() + QStringLiteral("/Clientes/C1/202403")).entryList({QStringLiteral("viejo*")}).isEmpty());
    SinRestos();
}

TEST_F(EnlaceWebTest, SinCodigoOSinCuentaAvisaYNoSubeNada) {
    // Cases that stop before any upload. A null aviso means that no dialog may appear, which is
    // what silencioso asks for.
    struct Caso {
        QString codigo;
        bool conCuenta;
        bool silencioso;
        const char* aviso;
    } casos[] = {
        {QStringLiteral(" "), true, false, "Debe configurar el codigo de cliente!\r\nComuniquese con Vexa Vur Plus."},
        {QString(), true, true, nullptr},
        {QStringLiteral("C1"), false, false,
         "No se encuentra el cliente FTP ZuRUR, comuniquelo a su proveedor de sistemas."},
    };
    for (const Caso& c : casos) {
        dialogos->mensajes.clear();
        // A default-built account counts as no account.
        CuentaArchivosWeb cu = c.conCuenta ? cuenta : CuentaArchivosWeb{};
        SubidaWeb s{origen, {}, QStringLiteral("pdf")};
        // When the call returns false the previous link must survive untouched, unlike a failed
        // upload, which returns true and replaces it with the error text.
        QString link = QStringLiteral("https://previo/x.pdf");
        EXPECT_FALSE(SubirAdjuntoWeb(s, c.codigo, cu, c.silencioso, link));
        EXPECT_EQ(link, "https://previo/x.pdf");
        if (c.aviso) {
            ASSERT_EQ(dialogos->mensajes.size(), 1);
            EXPECT_EQ(dialogos->mensajes[0].texto, QString::fromUtf8(c.aviso));
            EXPECT_EQ(dialogos->mensajes[0].titulo, "Aviso");
        } else {
            EXPECT_TRUE(dialogos->mensajes.isEmpty());
        }
    }
    EXPECT_TRUE(https.solicitudes().isEmpty());
    EXPECT_TRUE(QDir(ftp.raiz()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    SinRestos();
}

TEST_F(EnlaceWebTest, UnaListaQueNoCabeEnElDiscoNoSubeNada) {
    const QString nombre = QStringLiteral("nombre_de_un_archivo_con_un_nombre_bastante_largo");
    {
        // This folder is made under the test's TMPDIR, so the block ends before SinRestos, which
        // would otherwise count it as a leftover.
        QTemporaryDir fuentes;
        const QString chico = fuentes.filePath(QStringLiteral("chico.pdf"));
        prueba::EscribirArchivo(chico, "%PDF-1.4\n");
        SubidaWeb s{chico, nombre, QStringLiteral("pdf")};
        QString link;
        bool respondio = false;
        {
            // The copy (10 bytes) fits; the list's line does not.
            LimiteArchivo limite(40);
            // Without the limit in force the upload would simply work and the test would prove
            // nothing.
            ASSERT_TRUE(limite.activo());
            // The name alone is 49 characters, over the limit of 40. The result is kept in a
            // variable so that it is checked after the limit is lifted.
            respondio = SubirAdjuntoWeb(s, QStringLiteral("C1"), cuenta, true, link);
        }
        EXPECT_TRUE(respondio);
        // The placeholder passes through TextoErrorSubida unchanged, so the error text's wording
        // comes from the program and PatronRemoto fills in the random part.
        const QString esperado = TextoErrorSubida(nombre + QStringLiteral("_20240111090503_{R}.pdf"));
        EXPECT_TRUE(PatronRemoto(esperado.toUtf8().constData()).match(link).hasMatch()) << link.toStdString();
    }
    // An incomplete list must stop the upload before anything reaches the FTP server, and then
    // there is no link to probe either.
    EXPECT_TRUE(QDir(ftp.raiz()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(https.solicitudes().isEmpty());
    SinRestos();
}

// The account's password reaches the server whole, whatever it holds.
class EnlaceWebClaveTest : public EnlaceWebTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The parameter is already set when the fixture is constructed, so the FTP server can start
    // with this password, and SetUp copies it from there into cuenta.
    EnlaceWebClaveTest() : EnlaceWebTest({}, QString::fromUtf8(GetParam())) {}
};

TEST_P(EnlaceWebClaveTest, LaPasswordLlegaEnteraYNoCambiaOtraClave) {
    // Shows that the spaces at either end survive on the way into the account.
    ASSERT_EQ(cuenta.password, QString::fromUtf8(GetParam()));
    SubidaWeb s{origen, QStringLiteral("ticket"), QStringLiteral("pdf")};
    QString link;
    EXPECT_TRUE(SubirAdjuntoWeb(s, QStringLiteral("C1"), cuenta, true, link));
    ASSERT_TRUE(link.startsWith(https.direccion() + QLatin1Char('/'))) << link.toStdString();
    const QString remoto = link.mid(https.direccion().size() + 1);
    EXPECT_TRUE(PatronRemoto("Clientes/C1/202403/ticket_20240111090503_{R}.pdf").match(remoto).hasMatch())
        << remoto.toStdString();
    EXPECT_EQ(ftp.leer(remoto), kPdf);
    // A password cut at its semicolon could turn its rest into settings, such as another target
    // folder. Only the expected top folder may exist.
    EXPECT_EQ(QDir(ftp.raiz()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Clientes"});
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    SinRestos();
}

// Passwords with semicolons, equals signs, text shaped like further settings and spaces at both
// ends: whatever could be cut or misread where settings are joined as key=value pairs.
INSTANTIATE_TEST_SUITE_P(Claves, EnlaceWebClaveTest,
                         ::testing::Values("cla;ve=ftp", "x;DIRWEB=/otra/;ARCHIVO=TODOS", "  con espacios = y ; fin  ",
                                           "=;;=", "clave con espacios"));

// The third argument chooses between starting the file anew (true) and adding a line (false).
// Lines end in CR LF, and text is written in a single-byte encoding, so the ñ comes out as the one
// byte F1.
TEST(CrearArchivo, UnaLineaEntera) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("ComandosI.txt"));
    ASSERT_TRUE(crearArchivo(ruta, QStringLiteral("a.pdf"), true));
    ASSERT_TRUE(crearArchivo(ruta, QStringLiteral("b\u00f1.pdf"), false));
    EXPECT_EQ(prueba::LeerArchivo(ruta), QByteArray("a.pdf\r\nb\xf1.pdf\r\n"));
    ASSERT_TRUE(crearArchivo(ruta, QStringLiteral("c.pdf"), true));
    EXPECT_EQ(prueba::LeerArchivo(ruta), QByteArray("c.pdf\r\n"));
    // The 21-character name doesn't fit in 12 bytes, whether it replaces the file or is added to
    // its 7 bytes. Both ways must report failure, leave the old content whole and drop no partial
    // file beside it.
    for (const bool noAgrega : {true, false}) {
        SCOPED_TRACE(noAgrega);
        bool escrito = true;
        {
            LimiteArchivo limite(12);
            ASSERT_TRUE(limite.activo());
            escrito = crearArchivo(ruta, QStringLiteral("nombre_de_archivo.pdf"), noAgrega);
        }
        EXPECT_FALSE(escrito);
        EXPECT_EQ(prueba::LeerArchivo(ruta), QByteArray("c.pdf\r\n"));
        EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{QStringLiteral("ComandosI.txt")});
    }
}

TEST_F(EnlaceWebTest, LaPruebaDelLinkPideHttpsConCertificadoVerificado) {
    EXPECT_TRUE(ExisteArchivoHTTPS(https.direccion() + QStringLiteral("/a.pdf")));
    // The same server and port, but plain http: refused by its scheme.
    EXPECT_FALSE(ExisteArchivoHTTPS(QStringLiteral("http://127.0.0.1:%1/a.pdf").arg(https.puerto())));
    EXPECT_FALSE(ExisteArchivoHTTPS(QStringLiteral("** Error al subir el archivo a.pdf")));
    // With the ini gone its certificate entry is gone too, so the address that worked above now
    // fails verification.
    EstablecerArchivoIniSuite({});
    EXPECT_FALSE(ExisteArchivoHTTPS(https.direccion() + QStringLiteral("/a.pdf")));
    // Only the first probe got as far as a request; the other three were stopped before one.
    EXPECT_EQ(https.solicitudes().size(), 1);
}

// The upload password of [CierreCaja]: the suite's clear text works; one
// enciphered under another installation's key says why nothing went up.
TEST_F(EnlaceWebTest, LaClaveDeSubidaEnClaroSirveYLaDeOtraLlaveDiceElMotivo) {
    // The account keys are added after this text, whose only section is [CierreCaja], so they fall
    // into that section. conClave starts from it each time, so no key from an earlier call
    // remains.
    const QString ini = ArchivoIniSuite();
    const QByteArray base = prueba::LeerArchivo(ini);
    auto conClave = [&](const QString& clave) {
        prueba::EscribirArchivo(ini, base + "ServidorArchivosWeb=127.0.0.1\r\nPuertoArchivosWeb=" + ftp.puerto().toLatin1() +
                                         "\r\nUsuarioArchivosWeb=" + ServidorFTP::kUsuario.toLatin1() +
                                         "\r\nPasswordArchivosWeb=" + clave.toLatin1() + "\r\nSitioArchivosWeb=" +
                                         https.direccion().toLatin1() + "\r\n");
        return LeerCuentaArchivosWeb();
    };
    CuentaArchivosWeb enClaro = conClave(ServidorFTP::kPassword);
    EXPECT_FALSE(enClaro.claveInvalida);
    EXPECT_EQ(enClaro.password, ServidorFTP::kPassword);
    SubidaWeb s{origen, QStringLiteral("claro"), QStringLiteral("pdf")};
    QString link;
    EXPECT_TRUE(SubirAdjuntoWeb(s, QStringLiteral("C1"), enClaro, false, link));
    EXPECT_TRUE(EsLinkWeb(link)) << link.toStdString();
    // The log says it is stored in clear, never what it is.
    const QString rutaRegistro = CarpetaRegistroErrores() + QStringLiteral("CVERR.LOG");
    // Reads the log and deletes it, so each call returns only what was written since the last one.
    auto registro = [&] {
        const QString texto = QString::fromLatin1(prueba::LeerArchivo(rutaRegistro));
        QFile::remove(rutaRegistro);
        return texto;
    };
    QString lineas = registro();
    EXPECT_TRUE(lineas.contains(QStringLiteral("PasswordArchivosWeb de [CierreCaja]) est"))) << lineas.toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral("guardada en claro"))) << lineas.toStdString();
    EXPECT_FALSE(lineas.contains(ServidorFTP::kPassword));

    // Enciphered under another installation's key.
    QString ajena;
    {
        // Its own folder goes before the check that nothing is left behind.
        QTemporaryDir otra;
        // Declared after otra, so it is undone first: the data folder is switched back before the
        // temporary one is deleted.
        prueba::OtraCarpetaDatos datos(otra.path());
        ASSERT_TRUE(clsFunciones::CrearArchivoClave());  // that installation's own key
        ajena = *clsFunciones::Encriptar(ServidorFTP::kPassword);
    }
    // This installation has a key of its own, which does not open that text.
    ASSERT_TRUE(clsFunciones::Encriptar(QStringLiteral("propia")).has_value());
    // An undecipherable password gives an empty one and raises claveInvalida; the enciphered text
    // is not passed on as if it were the password.
    CuentaArchivosWeb mala = conClave(ajena);
    EXPECT_TRUE(mala.claveInvalida);
    EXPECT_TRUE(mala.password.isEmpty());
    // The clear-text upload has already been probed, so the count is taken here and must stay the
    // same through both failures that follow.
    const qsizetype subidos = https.solicitudes().size();
    SubidaWeb s2{origen, QStringLiteral("ajena"), QStringLiteral("pdf")};
    link.clear();
    // An unusable password is treated like a failed upload, returning true with the error text in
    // link, and the one dialog shown gives the reason.
    EXPECT_TRUE(SubirAdjuntoWeb(s2, QStringLiteral("C1"), mala, false, link));
    EXPECT_TRUE(link.startsWith(QStringLiteral("** Error al subir el archivo ajena_"))) << link.toStdString();
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(
        QStringLiteral("la clave guardada de la cuenta de archivos web (PasswordArchivosWeb de [CierreCaja]) no corresponde "
                       "a la llave de esta instalación")))
        << dialogos->mensajes[0].texto.toStdString();
    EXPECT_FALSE(dialogos->mensajes[0].texto.contains(ServidorFTP::kPassword));
    EXPECT_EQ(https.solicitudes().size(), subidos);
    EXPECT_TRUE(QDir(ftp.raiz() + QStringLiteral("/Clientes/C1/202403")).entryList({QStringLiteral("ajena*")}).isEmpty());
    lineas = registro();
    // The log is read as Latin-1, so the fragment stops before the accented letter of the last
    // word and matches whatever the log's encoding.
    EXPECT_TRUE(lineas.contains(QStringLiteral("no corresponde a la llave de esta instal"))) << lineas.toStdString();
    EXPECT_FALSE(lineas.contains(ServidorFTP::kPassword));

    // This installation's key file lost: said as such, naming where it was
    // looked for, never as another installation's key.
    const QString propia = *clsFunciones::Encriptar(ServidorFTP::kPassword);
    const QString llave = clsFunciones::ArchivoClave();
    // Renamed rather than deleted, so that the same key can be put back.
    ASSERT_TRUE(QFile::rename(llave, llave + QStringLiteral(".aparte")));
    CuentaArchivosWeb sinLlave = conClave(propia);
    EXPECT_TRUE(sinLlave.claveInvalida);
    dialogos->mensajes.clear();
    SubidaWeb s3{origen, QStringLiteral("sinllave"), QStringLiteral("pdf")};
    link.clear();
    EXPECT_TRUE(SubirAdjuntoWeb(s3, QStringLiteral("C1"), sinLlave, false, link));
    // Restored before the ASSERT on the dialogs, which would leave the test early and the key file
    // missing for later ones.
    ASSERT_TRUE(QFile::rename(llave + QStringLiteral(".aparte"), llave));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("No se encuentra el archivo de llave")))
        << dialogos->mensajes[0].texto.toStdString();
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(llave)) << dialogos->mensajes[0].texto.toStdString();
    EXPECT_FALSE(dialogos->mensajes[0].texto.contains(QStringLiteral("no corresponde")));
    EXPECT_EQ(https.solicitudes().size(), subidos);
    lineas = registro();
    EXPECT_TRUE(lineas.contains(QStringLiteral("No se encuentra el archivo de llave"))) << lineas.toStdString();
    EXPECT_TRUE(lineas.contains(llave)) << lineas.toStdString();
    EXPECT_FALSE(lineas.contains(ServidorFTP::kPassword));
    SinRestos();
}

TEST(CuentaArchivosWeb, SinAjustesNoHayCuentaYElUsuarioEsFtpvexa) {
    QTemporaryDir carpeta;
    const QString ini = carpeta.filePath(QStringLiteral("vxcfg00.ini"));
    prueba::EscribirArchivo(ini, "[CierreCaja]\r\n");
    EstablecerArchivoIniSuite(ini);
    CuentaArchivosWeb c = LeerCuentaArchivosWeb();
    EXPECT_FALSE(c.configurada());
    EXPECT_EQ(c.usuario, "ftpvexa");
    EXPECT_EQ(c.puerto, "21");
    prueba::EscribirArchivo(ini, "[CierreCaja]\r\nServidorArchivosWeb=files.example.com\r\n");
    c = LeerCuentaArchivosWeb();
    EXPECT_TRUE(c.configurada());
    EXPECT_EQ(c.sitio, "https://files.example.com");
    // The ini path is global and this folder is about to be deleted, so the path is cleared by
    // hand, as there is no fixture here to do it.
    EstablecerArchivoIniSuite({});
}

}  // namespace
