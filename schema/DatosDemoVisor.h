#pragma once
#include "DatosDemo.h"

class clsConexionBD;

// What the voucher pages show of the demo day: voucher types, salespeople
// and terms, articles, a task and an observation on the day's largest
// invoice (whose article lines DatosDemoLineasVenta writes afterwards, with
// every other sale's), a supplier invoice with its lines, and a customer
// order (NP) with its preparation; a card receipt in three instalments, a
// budget with its work order, a purchase order with two receptions, action
// history rows and a purchase request. Reads the sales the day generator wrote,
// so it follows however those are booked. Runs inside the caller's
// transaction.
namespace DatosDemoVisor {

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

// A sales invoice of `lineas` item lines, settled by two receipts, with
// history rows: the large voucher the page benchmark reads. Its key is
// "FC", branch 0099, number = lineas, letter "A". Not part of the demo day.
bool CargarComprobanteGrande(clsConexionBD& conexion, const DatosDemo::Opciones& opciones, int lineas);

// The keys of the rows it adds, for whoever needs to name them.
inline constexpr const char* kCompra = "000100000457A";  // FCC
inline constexpr const char* kPedido = "000100000001X";  // NP
inline constexpr const char* kPresupuesto = "000100000001X";   // PR, with its work order
inline constexpr const char* kOrdenTrabajo = "000100000003X";  // OT
inline constexpr const char* kOrdenCompra = "000100000012A";   // OC, received twice (IR 101 and 102)
inline constexpr const char* kSolicitud = "000100000005X";     // purchase request
inline constexpr int kMinutosTarea = 90;

}  // namespace DatosDemoVisor
