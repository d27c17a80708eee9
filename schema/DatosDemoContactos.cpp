#include "DatosDemoContactos.h"

#include "InsercionDemo.h"

namespace DatosDemoContactos {

bool Cargar(clsConexionBD& conexion) {
    // A second person at the grocery, so its account lists two mobiles.
    InsercionDemo contactos(conexion, QStringLiteral("MA_CONTACTOS"),
                            {"IdContacto", "Nombre_y_Apellido", "Telefono", "Cargo", "CELULAR", "email"});
    if (!contactos.fila({41, QStringLiteral("LUCIA BENITEZ"), QStringLiteral("011 4666-9877"),
                         QStringLiteral("CAJERA"), QStringLiteral("11 3333-7788"), QString()}))
        return false;
    // Marta and Lucía work at the grocery, Raúl (telephone only) at Lopez Hnos.
    InsercionDemo enlaces(conexion, QStringLiteral("MA_CONTACTOS_CUENTAS"), {"IDCONTACTO", "CUENTA"});
    for (const auto& [id, cuenta] : {std::pair{1, "1130103"}, {41, "1130103"}, {2, "1130105"}})
        if (!enlaces.fila({id, QString::fromLatin1(cuenta)})) return false;
    return true;
}

}  // namespace DatosDemoContactos
