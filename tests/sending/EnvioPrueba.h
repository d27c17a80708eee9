#pragma once
// The send window's tests: the demo database as the main connection, ADMIN
// signed on, a suite INI file of their own and scripted prompts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "ArchivoIniSuite.h"
#include "BaseTemporal.h"
#include "CarpetaDatosPrueba.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "Relojes.h"
#include "clsFunciones.h"

namespace prueba {

// The title bar's × on a window, once `cuando` holds (watched from the event
// loop, every 5 ms): a real QCloseEvent. Notes whether the window stayed,
// visible and the modal one; `despues` looks at it right after the close.
struct CierreVigilado {
    bool cerrada = false, seguiaVisible = false, seguiaModal = false;
    qint64 momento = -1;  // when it was closed (AhoraMonotono)
};
inline void CerrarCuando(QWidget* ventana, std::function<bool()> cuando, CierreVigilado& cierre,
                         std::function<void()> despues = {}) {
    auto* reloj = new QTimer(ventana);
    reloj->setInterval(5);
    QObject::connect(reloj, &QTimer::timeout, [=, &cierre] {
        if (cierre.cerrada || !cuando()) return;
        cierre.cerrada = true;
        reloj->stop();
        cierre.momento = AhoraMonotono();
        ventana->close();
        cierre.seguiaVisible = ventana->isVisible();
        cierre.seguiaModal = QApplication::activeModalWidget() == ventana;
        if (despues) despues();
    });
    reloj->start();
}

// Looks at the world each time a box shows, then lets the test's scripted
// prompts answer it, for as long as it lives.
class AlMostrarCaja : public DialogosGuion {
public:
    AlMostrarCaja(DialogosGuion& guion, std::function<void()> mirar) : m_guion(guion), m_mirar(std::move(mirar)) {
        EstablecerDialogos(this);
    }
    ~AlMostrarCaja() override { EstablecerDialogos(&m_guion); }
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        m_mirar();
        return m_guion.MsgBox(texto, estilo, titulo);
    }

private:
    DialogosGuion& m_guion;
    std::function<void()> m_mirar;
};

class EnvioBase : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        base = std::make_unique<BaseTemporal>(true);
        clsConexionBD& cn = gConexion();
        cn.ServidorConexion = QStringLiteral("SQLITE");
        cn.BaseConexion = base->ruta();
        ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();
        Estado().gUsuario = QStringLiteral("ADMIN");
        ini = carpeta.filePath(QStringLiteral("vxcfg00.ini"));
        EstablecerArchivoIniSuite(ini);
    }
    void TearDown() override {
        EstablecerArchivoIniSuite({});
        gConexion().Cerrar();
        ReiniciarEstado();
    }
    void ejecutar(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    void clave(const QString& nombre, const QString& valor) {
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(nombre));
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                     .arg(nombre.toUpper(), valor));
    }
    // Takes away the demo shop's own mail account (settings only).
    void sinCuentaDeLaTienda() {
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('email_server', 'eMail_OtroServer', "
                                "'email_puerto', 'eMail_SSL', 'email_usuario', 'email_password')"));
    }
    static QString cifrar(const QString& texto) { return *clsFunciones::Encriptar(texto); }
    // Enciphered with the key of another installation (its own data folder).
    static QString cifrarConOtraLlave(const QString& texto) {
        QTemporaryDir otra;
        prueba::OtraCarpetaDatos datos(otra.path());
        clsFunciones::CrearArchivoClave();  // that installation's own key
        return clsFunciones::Encriptar(texto).value_or(QString());
    }
    // ADMIN's mail account on a loopback server: its login, the server and
    // port; with `ca`, the installation's CA file that trusts it.
    void cuentaCorreo(const QString& usuario, const QString& password, int puerto, const QString& ca = {}) {
        ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = '%1', eMail_Server = 'OTRO', "
                                "email_Password = '%2' WHERE NOMBRE = 'ADMIN'")
                     .arg(usuario, cifrar(password)));
        clave(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
        clave(QStringLiteral("email_puerto"), QString::number(puerto));
        if (!ca.isEmpty()) escribirIni("[CierreCaja]\r\nArchivoCertificadosCA=" + ca + "\r\n");
    }
    void escribirIni(const QString& texto) {
        QFile f(ini);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto.toLatin1());
    }

    std::unique_ptr<BaseTemporal> base;
    QTemporaryDir carpeta;
    QString ini;
    GuionDialogos dialogos;
};

}  // namespace prueba
