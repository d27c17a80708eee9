#pragma once
// A suite INI file of the test's own, so that the installation settings read
// by the sign-on and the remote connections come from the test.
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "ArchivoIniSuite.h"
#include "AjustesInstalacion.h"
#include "clsArchivoIni.h"
#include "clsFunciones.h"

namespace prueba {

class IniTemporal {
public:
    IniTemporal() : m_ruta(m_carpeta.filePath("vxcfg00.ini")) { EstablecerArchivoIniSuite(m_ruta); }
    ~IniTemporal() { EstablecerArchivoIniSuite({}); }
    IniTemporal(const IniTemporal&) = delete;
    IniTemporal& operator=(const IniTemporal&) = delete;

    void fijar(const QString& clave, const QString& valor) {
        if (!clsArchivoIni::GrabarIni(m_ruta, kSeccionAjustesInstalacion, clave, valor))
            throw std::runtime_error("no se pudo escribir el INI de prueba");
    }
    void fijarSecreto(const QString& clave, const QString& valor) {
        const auto cifrado = clsFunciones::Encriptar(valor);
        if (!cifrado) throw std::runtime_error("no se pudo cifrar");
        fijar(clave, *cifrado);
    }
    void borrar() { QFile::remove(m_ruta); }

private:
    QTemporaryDir m_carpeta;
    QString m_ruta;
};

}  // namespace prueba
