#pragma once
// A stand-in for the central server of "Enviar Información", installed with
// a suite INI file that holds this installation's licence.
#include <QTemporaryDir>
#include <functional>

#include "AjustesInstalacion.h"
#include "ArchivoIniSuite.h"
#include "clsArchivoIni.h"
#include "ComandosEnvioCentral.h"

namespace prueba {

struct ServidorCentralFalso : ComandosEnvio::IServidorCentral {
    struct Llamada {
        QString nombre;
        QList<ComandosEnvio::ParametroProcedimiento> parametros;
    };
    bool conecta = true;
    bool licenciaFalla = false;
    bool controlFalla = false;
    // What the licence call hands back: server, user, password, customer id.
    QStringList cuenta = {QStringLiteral(" ftp.central.test "), QStringLiteral("tienda"), QStringLiteral("s3creta"),
                          QStringLiteral("C-0042")};
    int conexiones = 0;
    QList<Llamada> llamadas;
    std::function<void(const QString&)> alLlamar;

    bool Conectar() override {
        ++conexiones;
        return conecta;
    }
    bool EjecutarProcedimiento(const QString& nombre, QList<ComandosEnvio::ParametroProcedimiento>& parametros,
                               QString* error) override {
        llamadas << Llamada{nombre, parametros};
        if (alLlamar) alLlamar(nombre);
        const bool licencia = nombre == QLatin1String("sp_ObtenerDatosLicencia");
        if (licencia ? licenciaFalla : controlFalla) {
            *error = QStringLiteral("Could not find stored procedure '%1'.").arg(nombre);
            return false;
        }
        if (licencia)
            for (int i = 1; i < parametros.size() && i <= cuenta.size(); ++i) parametros[i].valor = cuenta[i - 1];
        return true;
    }
};

// With `iniPropio` the licence goes into an INI file of its own, else into
// the one in force (a test that set its own INI keeps it).
class CentralPrueba {
public:
    explicit CentralPrueba(const QString& licencia = QStringLiteral("L-123"), bool iniPropio = true)
        : m_iniPropio(iniPropio) {
        if (m_iniPropio) EstablecerArchivoIniSuite(m_carpeta.filePath(QStringLiteral("vxcfg00.ini")));
        clsArchivoIni::GrabarIni(ArchivoIniSuite(), kSeccionAjustesInstalacion, QStringLiteral("LicenciaCliente"),
                                 licencia);
        ComandosEnvio::EstablecerServidorCentral(&servidor);
    }
    ~CentralPrueba() {
        ComandosEnvio::EstablecerServidorCentral(nullptr);
        if (m_iniPropio) EstablecerArchivoIniSuite({});
    }
    ServidorCentralFalso servidor;

private:
    QTemporaryDir m_carpeta;
    bool m_iniPropio;
};

}  // namespace prueba
