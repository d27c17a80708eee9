#pragma once
#include "DatosDemo.h"

class clsConexionBD;

// The article lines of every sale and credit note of the demo, made once and
// written to both tables that hold them: the voucher's items
// (V_MV_CPTEINSUMOS, what the voucher viewer shows) and its stock lines
// (V_MV_STOCK, what the report's product, daily and monthly sections read).
// Each voucher gets a line of three units and one of a single unit of two of
// the shop's articles, at the voucher's VAT rate; their values without VAT
// add up to its net and their totals to its total, less the tasks already
// booked on it. As in the suite's stock, a sale's stock lines go out
// (negative quantities) and a credit note's come back (positive). Then the
// voucher list's detail table gets the same items.
//
// Reads the vouchers the day generator wrote and the tasks the viewer
// generator added, so it runs after both and after the lookup data (the
// articles). Inside the caller's transaction; false with the error in the
// connection's list.
namespace DatosDemoLineasVenta {

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoLineasVenta
