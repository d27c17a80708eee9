#pragma once

class clsConexionBD;

// The accounts' contacts the WhatsApp pane offers: the shop's customers with
// a mobile (or only a telephone) to send to. Runs inside the caller's
// transaction, after the send window's contacts.
namespace DatosDemoContactos {

bool Cargar(clsConexionBD& conexion);

}  // namespace DatosDemoContactos
