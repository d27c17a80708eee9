#pragma once

#include "DatosDemo.h"

class clsConexionBD;

// An earlier closing of box 1, two days before the operating date, with the
// vouchers it handed over: a cash receipt, a cheque receipt and the delivery
// of both to the central cash (CJA), all marked with the closing's id. The
// closing is closed and so is its day. The box's means of payment end that
// day where they began, so the operating date's balances stay as they were.
namespace DatosDemoCierreAnterior {

// The closing's id, its box and how many days before the operating date.
inline constexpr int kIdCierre = 1;
inline constexpr const char* kCaja = "   1";
inline constexpr int kDiasAntes = 2;

// Inside the transaction the caller has open. False with the error in the
// connection's list.
bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

}  // namespace DatosDemoCierreAnterior
