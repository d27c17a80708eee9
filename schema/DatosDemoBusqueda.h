#pragma once

class clsConexionBD;

// What the lookups of the demo shop find: voucher types, cash-and-bank
// accounts, customers, suppliers, contacts, articles with prices and stock.
namespace DatosDemoBusqueda {

// Inside the transaction the caller has open. False with the error in the
// connection's list.
bool Cargar(clsConexionBD& conexion);

// Adds `filas` generated accounts, articles and customers (benchmarks),
// from a fixed seed, in one transaction of its own.
bool CargarVolumen(clsConexionBD& conexion, int filas);

}  // namespace DatosDemoBusqueda
