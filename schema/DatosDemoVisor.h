#pragma once
#include "DatosDemo.h"

class clsConexionBD;

// What the voucher pages show of the demo day: voucher types, salespeople
// and terms, articles, the item lines of every sale already written (they
// add up to the voucher's net and total), a task and an observation on the
// day's largest invoice, a supplier invoice with its lines, and a customer
// order (NP) with its preparation. Reads the sales the day generator wrote,
// so it follows however those are booked. Runs inside the caller's
// transaction.
namespace DatosDemoVisor {

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

// The keys of the rows it adds, for whoever needs to name them.
inline constexpr const char* kCompra = "000100000457A";  // FCC
inline constexpr const char* kPedido = "000100000001X";  // NP
inline constexpr int kMinutosTarea = 90;

}  // namespace DatosDemoVisor
