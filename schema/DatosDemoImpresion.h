#pragma once
#include "DatosDemo.h"

class clsConexionBD;

// What a printed voucher of the demo day carries: the day's first invoice
// that no other generator gave tasks or observations is electronic (its
// CAE, header, footer and other-concept observations, item lines with
// batches and series found in the dispatch table), the articles have
// supplier codes, the first credit note's batch text holds character 255,
// a work order with two tasks (one in rich text), a budget in dollars with
// two rates on its day, and a delivery note made the day before from a
// customer order with supplies still pending. The company CUIT (with
// dashes), the business unit's payment terms and RETAIL are set. Reads the
// vouchers the day generator wrote; lines another generator already wrote
// for them are completed, not doubled. Runs inside the caller's
// transaction.
namespace DatosDemoImpresion {

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

// An invoice (FC, branch 0098, number = lineas, letter B) of `lineas` item
// lines, each with a batch and series, a tenth of the batches in the
// dispatch table: the large voucher the staging benchmark stages. Not part
// of the demo day.
bool CargarComprobanteGrande(clsConexionBD& conexion, const DatosDemo::Opciones& opciones, int lineas);

inline constexpr const char* kOrdenTrabajo = "000100000021X";  // OT with two tasks
inline constexpr const char* kPresupuestoDolares = "000100000022X";  // PR in currency 2
inline constexpr const char* kPedido = "000100000023X";  // NP
inline constexpr const char* kRemito = "000100000024X";  // RM of the NP

}  // namespace DatosDemoImpresion
