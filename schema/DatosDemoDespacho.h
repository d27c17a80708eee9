#pragma once
#include "DatosDemo.h"

class clsConexionBD;

// How the demo shop prints its vouchers: the company's fiscal identity
// (address, IVA condition, gross-income number, start of activities; the
// business unit carries its name and CUIT),
// the IVA conditions by code, the business unit's electronic point of sale
// with its report folder, the date of the electronic invoice's
// authorisation, the report rows that send the delivery note to the layout
// without prices and the tickets to the 80 mm one, the printer, copies and
// default destination of each voucher type the day prints, and the books of
// the order, delivery-note and budget types. Touches no ledger row: the
// day's figures stay as they are. Runs inside the caller's transaction.
namespace DatosDemoDespacho {

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

inline constexpr const char* kCarpetaUnidad = "Reportes/CasaCentral";

}  // namespace DatosDemoDespacho
