#pragma once
// A desk as a shop may name it: a 62-character computer name and a
// 40-character login, for as long as the object lives; then the system's
// name and the login the test ran under.
#include <QByteArray>
#include <QString>

#include "clsEstacion.h"

namespace prueba {

class PuestoLargo {
public:
    static constexpr const char* kNombrePC = "caja-mostrador-planta-baja-sucursal-centro-avenida-libertador2";
    static constexpr const char* kLogin = "cajero.turno.noche.sucursal.centro.12345";

    PuestoLargo() : m_usuario(qgetenv("USER")) {
        clsEstacion::EstablecerNombrePC(QString::fromLatin1(kNombrePC));
        Login(kLogin);
    }
    ~PuestoLargo() {
        clsEstacion::EstablecerNombrePC({});
        qputenv("USER", m_usuario);
    }
    PuestoLargo(const PuestoLargo&) = delete;
    PuestoLargo& operator=(const PuestoLargo&) = delete;

    // Another login on the same computer (UTF-8).
    static void Login(const char* login) { qputenv("USER", QByteArray(login)); }

private:
    QByteArray m_usuario;
};

}  // namespace prueba
