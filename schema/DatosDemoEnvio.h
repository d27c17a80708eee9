#pragma once

class clsConexionBD;

// What the send window finds on the demo database: the two search contacts
// with their addresses, positions and mobiles, a third one linked to a
// customer, and the shop's mail account (sender, server on this machine,
// the closing reports' recipient). Runs inside the caller's
// transaction, after the search data.
namespace DatosDemoEnvio {

bool Cargar(clsConexionBD& conexion);

}  // namespace DatosDemoEnvio
