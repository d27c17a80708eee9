#include <gtest/gtest.h>

#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "CarpetaDatosPrueba.h"
#include "Dialogos.h"
#include "FrmMsg.h"
#include "Reloj.h"
#include "ServidorFTP.h"
#include "clsFunciones.h"
#include "frmMainFTP.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>

using prueba::ServidorFTP;

namespace {

class VentanaFTPTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes_.path());
        EstablecerReloj([] { return QDateTime(QDate(2024, 3, 10), QTime(18, 30, 5)); });
    }
    void TearDown() override { EstablecerReloj({}); }

    void Conectar(frmMainFTP& w) {
        auto& l = w.logica();
        l.txtServer = QStringLiteral("127.0.0.1");
        l.txtUser = ServidorFTP::kUsuario;
        l.txtPassword = ServidorFTP::kPassword;
        l.Puerto = servidor.puerto();
        l.Conectar();
    }
    // Server, user and password an earlier connection left stored.
    const QStringList kAnteriores = {QStringLiteral("ftp.anterior.test"), QStringLiteral("usuario.anterior"),
                                     QStringLiteral("cx1.anterior")};
    void GuardarAnteriores() const {
        QSettings s(QStringLiteral("QDFTPCliente"), QStringLiteral("QDFTPCliente"));
        s.beginGroup(QStringLiteral("Settings"));
        for (int i = 0; i < kClaves.size(); ++i) s.setValue(kClaves[i], kAnteriores[i]);
    }
    // The server, user and password stored now.
    QStringList Guardados() const {
        QSettings s(QStringLiteral("QDFTPCliente"), QStringLiteral("QDFTPCliente"));
        s.beginGroup(QStringLiteral("Settings"));
        QStringList valores;
        for (const QString& clave : kClaves) valores << s.value(clave).toString();
        return valores;
    }
    const QStringList kClaves = {QStringLiteral("Server"), QStringLiteral("User"), QStringLiteral("Password")};

    // As a person does it: the three boxes typed over, then "Conectar" clicked.
    void ConectarConTeclado(frmMainFTP& w) {
        w.logica().Puerto = servidor.puerto();
        w.show();
        const std::pair<QLineEdit*, QString> cajas[] = {{w.txtServer, QStringLiteral("127.0.0.1")},
                                                        {w.txtUser, ServidorFTP::kUsuario},
                                                        {w.txtPassword, ServidorFTP::kPassword}};
        for (const auto& [caja, texto] : cajas) {
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(caja, texto);
        }
        QTest::mouseClick(w.cmdConnect, Qt::LeftButton);
    }
    QStringList Nombres(const frmMainFTP& w) const {
        QStringList n;
        for (int i = 0; i < w.lv->topLevelItemCount(); ++i) n.append(w.lv->topLevelItem(i)->text(0));
        return n;
    }

    QTemporaryDir ajustes_, local_;
    ServidorFTP servidor;
    GuionDialogos dialogos;
};

}  // namespace

TEST_F(VentanaFTPTest, ConectaYMuestraLaRaizConSusEntradas) {
    servidor.escribir(QStringLiteral("caja/z.txt"), "12345");
    frmMainFTP w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("No Conectado."));
    EXPECT_TRUE(w.txtServer->text().isEmpty());
    // The options show the modes in effect: passive, binary.
    EXPECT_TRUE(w.optPassive->isChecked());
    EXPECT_TRUE(w.optBin->isChecked());
    Conectar(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Conectado a 127.0.0.1 como cajero a la hora: 10/03/2024 18:30:05"));
    EXPECT_EQ(w.TxtDir->text(), QStringLiteral("/"));
    EXPECT_EQ(Nombres(w), (QStringList{QStringLiteral(".."), QStringLiteral("caja")}));
    EXPECT_EQ(w.lv->topLevelItem(1)->text(1), QStringLiteral("< DIRECTORIO >"));

    // Into the folder with a double click, and back with "..".
    ASSERT_TRUE(w.logica().Seleccionar(QStringLiteral("caja")));
    w.logica().DobleClic();
    EXPECT_EQ(w.TxtDir->text(), QStringLiteral("/caja"));
    ASSERT_EQ(Nombres(w), (QStringList{QStringLiteral(".."), QStringLiteral("z.txt")}));
    EXPECT_EQ(w.lv->topLevelItem(1)->text(1), QStringLiteral("5"));
    EXPECT_EQ(w.lv->topLevelItem(1)->text(3).size(), 27);
    w.logica().Seleccionar(QStringLiteral(".."));
    w.logica().DobleClic();
    EXPECT_EQ(w.TxtDir->text(), QStringLiteral("/"));
    // Enter in the folder box; a folder that does not exist leaves the list as it was.
    w.TxtDir->setText(QStringLiteral("/caja"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w.TxtDir, &enter);
    EXPECT_EQ(Nombres(w), (QStringList{QStringLiteral(".."), QStringLiteral("z.txt")}));
    w.TxtDir->setText(QStringLiteral("no-existe"));
    QCoreApplication::sendEvent(w.TxtDir, &enter);
    EXPECT_EQ(w.TxtDir->text(), QStringLiteral("no-existe"));
    EXPECT_EQ(Nombres(w), (QStringList{QStringLiteral(".."), QStringLiteral("z.txt")}));
    w.logica().CambiarCarpeta(QStringLiteral("/"));

    // The next window shows what was used; the password is not stored in clear.
    frmMainFTP otra;
    EXPECT_EQ(otra.txtServer->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(otra.txtUser->text(), ServidorFTP::kUsuario);
    EXPECT_EQ(otra.txtPassword->text(), ServidorFTP::kPassword);
    QSettings s(QStringLiteral("QDFTPCliente"), QStringLiteral("QDFTPCliente"));
    QFile archivo(s.fileName());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_FALSE(archivo.readAll().contains(ServidorFTP::kPassword.toUtf8()));
}

// A desk without its key file still connects, but the password is not
// stored without the user's word, no key is made for it, and the window says
// where the key was looked for.
// Sin archivo de llave el cliente pregunta si ésta es la primera estación
// de la instalación antes de guardar su clave: "Sí" crea la llave y guarda
// servidor, usuario y clave (cifrada con ella); "No" no crea nada, deja los
// tres como estaban (nunca un servidor nuevo junto a la clave del anterior)
// y dice dónde buscar la llave y cómo crearla.
TEST_F(VentanaFTPTest, SinArchivoDeLlavePreguntaSiEsLaPrimeraEstacion) {
    struct Caso {
        const char* nombre;
        int respuesta;
    };
    for (const Caso& c : {Caso{"Sí", vb::vbYes}, Caso{"No", vb::vbNo}}) {
        SCOPED_TRACE(c.nombre);
        GuardarAnteriores();
        QTemporaryDir otra;
        prueba::OtraCarpetaDatos datos(otra.path());
        dialogos->mensajes.clear();
        dialogos->respuestas = {c.respuesta};
        frmMainFTP w;
        ConectarConTeclado(w);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Conectado a 127.0.0.1 como cajero a la hora: 10/03/2024 18:30:05"));
        ASSERT_GE(dialogos->mensajes.size(), 1);
        EXPECT_EQ(dialogos->mensajes[0].botones(), vb::vbYesNo);
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("primera estación")));
        const QStringList guardados = Guardados();
        if (c.respuesta == vb::vbYes) {
            EXPECT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('\n').toStdString();
            EXPECT_TRUE(QFile::exists(clsFunciones::ArchivoClave()));
            EXPECT_EQ(QFile::permissions(clsFunciones::ArchivoClave()) & 0x0077, QFile::Permissions{});
            EXPECT_EQ(guardados[0], QStringLiteral("127.0.0.1"));
            EXPECT_EQ(guardados[1], ServidorFTP::kUsuario);
            EXPECT_EQ(clsFunciones::Desencriptar(guardados[2]), std::optional<QString>(ServidorFTP::kPassword));
        } else {
            ASSERT_EQ(dialogos->mensajes.size(), 2);
            const QString dicho = dialogos->mensajes[1].texto;
            EXPECT_TRUE(dicho.startsWith(QStringLiteral("No se guardaron el servidor, el usuario ni la clave FTP. ")))
                << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(clsFunciones::ArchivoClave())) << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(QStringLiteral("Copie allí el archivo cierrecaja.key"))) << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(QStringLiteral("cierrecaja --cifrar-clave --nueva-llave"))) << dicho.toStdString();
            EXPECT_EQ(dialogos->mensajes[1].icono(), vb::vbExclamation);
            EXPECT_FALSE(QFile::exists(clsFunciones::ArchivoClave()));
            // The three as they were stored before.
            EXPECT_EQ(guardados, kAnteriores);
            // The next window opens on them.
            frmMainFTP siguiente;
            EXPECT_EQ(siguiente.txtServer->text(), QStringLiteral("ftp.anterior.test"));
            EXPECT_EQ(siguiente.txtUser->text(), QStringLiteral("usuario.anterior"));
        }
    }
}

// "Sí" while another desk copies its key in, and the file that came is
// damaged: the key is kept as it came, nothing of the three is stored, and
// the window says the file's own fault and what to do about it (not the
// folder's permission, which is fine).
TEST_F(VentanaFTPTest, SiContraUnaLlaveDanadaQueLlegaDiceSuFallaYLaConserva) {
    class CopiaMientrasPregunta : public DialogosGuion {
    public:
        int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
            if (texto.contains(QStringLiteral("primera estación"))) {
                QFile f(clsFunciones::ArchivoClave());
                if (f.open(QIODevice::WriteOnly)) f.write("media llave");
            }
            return DialogosGuion::MsgBox(texto, estilo, titulo);
        }
    };
    GuardarAnteriores();
    QTemporaryDir otra;
    prueba::OtraCarpetaDatos datos(otra.path());
    CopiaMientrasPregunta guion;
    guion.respuestas = {vb::vbYes};
    EstablecerDialogos(&guion);
    {
        frmMainFTP w;
        ConectarConTeclado(w);
        EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Conectado a 127.0.0.1")));
    }
    EstablecerDialogos(&dialogos.guion);
    ASSERT_EQ(guion.mensajes.size(), 2) << guion.textosMostrados().join('\n').toStdString();
    const QString dicho = guion.mensajes[1].texto;
    EXPECT_TRUE(dicho.startsWith(QStringLiteral("No se guardaron el servidor, el usuario ni la clave FTP. ")))
        << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(QStringLiteral("\"%1\" está dañado").arg(clsFunciones::ArchivoClave())))
        << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(QStringLiteral("Reemplácelo por el cierrecaja.key de otra estación"))) << dicho.toStdString();
    EXPECT_FALSE(dicho.contains(QStringLiteral("permiso de escritura"))) << dicho.toStdString();
    QFile llave(clsFunciones::ArchivoClave());
    ASSERT_TRUE(llave.open(QIODevice::ReadOnly));
    EXPECT_EQ(llave.readAll(), QByteArray("media llave"));
    EXPECT_EQ(Guardados(), kAnteriores);
}

TEST_F(VentanaFTPTest, SubeBajaRenombraYBorraArchivos) {
    prueba::EscribirArchivo(local_.filePath(QStringLiteral("subir.bin")), prueba::Bytes(800));
    frmMainFTP w;
    Conectar(w);
    auto& l = w.logica();

    dialogos->archivos = {local_.filePath(QStringLiteral("subir.bin"))};
    w.cmdUpload->click();
    EXPECT_EQ(servidor.leer(QStringLiteral("subir.bin")), prueba::Bytes(800));
    ASSERT_EQ(dialogos->mensajes.size(), 2);
    EXPECT_TRUE(dialogos->mensajes[1].texto.startsWith(QStringLiteral("Subida de archivos completa en ")));
    EXPECT_EQ(l.pbMax, 800);
    EXPECT_FALSE(w.pb->isVisibleTo(&w));
    EXPECT_TRUE(Nombres(w).contains(QStringLiteral("subir.bin")));

    ASSERT_TRUE(l.Seleccionar(QStringLiteral("subir.bin")));
    dialogos->archivos = {local_.filePath(QStringLiteral("bajado.bin"))};
    w.cmdDownload->click();
    EXPECT_EQ(prueba::LeerArchivo(local_.filePath(QStringLiteral("bajado.bin"))), prueba::Bytes(800));
    EXPECT_TRUE(dialogos->mensajes.last().texto.startsWith(QStringLiteral("Bajada completada en ")));
    EXPECT_TRUE(dialogos->mensajes.last().texto.endsWith(QStringLiteral(" Segundos.")));

    ASSERT_TRUE(l.Seleccionar(QStringLiteral("subir.bin")));
    dialogos->textos = {QStringLiteral("  nuevo.bin ")};
    w.cmdRename->click();
    EXPECT_EQ(dialogos->mensajes.last().texto, QStringLiteral("Se ha renombrado al archivo correctamente"));
    EXPECT_EQ(servidor.leer(QStringLiteral("nuevo.bin")), prueba::Bytes(800));

    dialogos->textos = {QStringLiteral("carpeta")};
    w.cmdCreateDir->click();
    EXPECT_EQ(dialogos->mensajes.last().texto, QStringLiteral("El Directorio carpeta fue creado correctamente"));
    QStringList nombres = Nombres(w);
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (QStringList{QStringLiteral(".."), QStringLiteral("carpeta"), QStringLiteral("nuevo.bin")}));

    // Delete asks first; No keeps the file.
    ASSERT_TRUE(l.Seleccionar(QStringLiteral("nuevo.bin")));
    dialogos->respuestas = {vb::vbNo};
    w.cmdDelete->click();
    EXPECT_EQ(dialogos->mensajes.last().texto, QStringLiteral("Esta usted seguro que desea eliminarnuevo.bin?"));
    EXPECT_EQ(dialogos->mensajes.last().titulo, QStringLiteral("Delete?"));
    EXPECT_FALSE(servidor.leer(QStringLiteral("nuevo.bin")).isEmpty());
    dialogos->respuestas = {vb::vbYes, vb::vbOK};
    w.cmdDelete->click();
    EXPECT_EQ(dialogos->mensajes.last().texto, QStringLiteral("El Archivo nuevo.bin fue eliminado correctamente."));
    ASSERT_TRUE(l.Seleccionar(QStringLiteral("carpeta")));
    dialogos->respuestas = {vb::vbYes, vb::vbOK};
    w.cmdDelete->click();
    EXPECT_EQ(dialogos->mensajes.last().texto, QStringLiteral("El directorio carpeta fue eliminado correctamente"));
    EXPECT_EQ(Nombres(w), QStringList{QStringLiteral("..")});

    // A failed command shows the client's error text.
    l.filas.append({QStringLiteral("fantasma.txt"), QStringLiteral("1"), {}, {}, false, false});
    l.seleccion = static_cast<int>(l.filas.size()) - 1;
    dialogos->respuestas = {vb::vbYes, vb::vbOK};
    l.Eliminar();
    EXPECT_TRUE(dialogos->mensajes.last().texto.startsWith(QStringLiteral("550"))) << dialogos->mensajes.last().texto.toStdString();
}

// A name near the 255 bytes a name may have on disk (accented, two bytes a
// letter) comes down whole under that name: the disk takes it, so must the client.
TEST_F(VentanaFTPTest, BajaUnArchivoDeNombreLargoAcentuado) {
    QString nombre = QStringLiteral("Liquidación ");
    while (nombre.toUtf8().size() + 2 <= 246) nombre += QStringLiteral("ñ");
    if (nombre.toUtf8().size() < 246) nombre += QLatin1Char('x');
    nombre += QStringLiteral(".pdf");
    ASSERT_EQ(nombre.toUtf8().size(), 250);
    servidor.escribir(nombre, prueba::Bytes(1500));
    frmMainFTP w;
    Conectar(w);
    ASSERT_TRUE(w.logica().Seleccionar(nombre)) << Nombres(w).join("|").toStdString();
    const QString destino = local_.filePath(nombre);
    dialogos->archivos = {destino};
    w.cmdDownload->click();
    EXPECT_EQ(prueba::LeerArchivo(destino), prueba::Bytes(1500));
    ASSERT_FALSE(dialogos->mensajes.isEmpty());
    EXPECT_TRUE(dialogos->mensajes.last().texto.startsWith(QStringLiteral("Bajada completada en ")))
        << dialogos->mensajes.last().texto.toStdString();
    EXPECT_EQ(QDir(local_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nombre});
}

TEST_F(VentanaFTPTest, SinConexionYConTransferenciaEnCurso) {
    frmMainFTP w;
    auto& l = w.logica();
    l.txtServer = QStringLiteral("127.0.0.1");
    l.txtUser = ServidorFTP::kUsuario;
    l.txtPassword = QStringLiteral("mala");
    l.Puerto = servidor.puerto();
    l.Conectar();
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("No se pudo conectar"));
    EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("No Conectado."));
    // Not quiet: the server's reply went to the progress window.
    EXPECT_TRUE(w.frmMsg->lblArchivo->text().startsWith(QStringLiteral("530"))) << w.frmMsg->lblArchivo->text().toStdString();

    // During a transfer the commands are disabled and refused.
    Conectar(w);
    prueba::EscribirArchivo(local_.filePath(QStringLiteral("grande.bin")), prueba::Bytes(3000));
    bool deshabilitados = false;
    QObject::connect(&l.mFTP, &cFTP::FileTransferProgress, &w, [&](qint64 actual, qint64) {
        if (actual != 255) return;
        deshabilitados = !w.cmdConnect->isEnabled() && !w.cmdDelete->isEnabled() && !w.lv->isEnabled();
        l.Desconectar();
    });
    dialogos->archivos = {local_.filePath(QStringLiteral("grande.bin"))};
    l.Subir();
    EXPECT_TRUE(deshabilitados);
    EXPECT_TRUE(l.mFTP.Conectado());
    EXPECT_EQ(servidor.leer(QStringLiteral("grande.bin")), prueba::Bytes(3000));
    EXPECT_TRUE(w.cmdConnect->isEnabled());
    w.logica().ModoActivo();
    EXPECT_TRUE(w.optActive->isChecked());
    EXPECT_FALSE(l.mFTP.ModoPasivoPedido());
    w.optAscii->click();
    EXPECT_TRUE(l.mFTP.TransferenciaASCII());
    w.cmdDisconnect->click();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("No Conectado"));
    EXPECT_EQ(w.lv->topLevelItemCount(), 0);
}
