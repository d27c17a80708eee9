#pragma once

#include <QList>
#include <QTime>
#include <QVariant>

#include "DatosDemo.h"

class clsConexionBD;

// What the hand-over of collected vouchers finds in the demo shop, all on the
// day before the operating date and still to be handed over: a cheque
// receipt with a retention line, a receipt paid by transfer (a debit line), a
// receipt paid by debit card, and a CJA voucher that hands a cheque from box
// 2 to box 1 (the cash of the demo day stays as it was).
// Every entry balances; the banks the cheques name. The demo keeps no closing
// record, so nothing in it is marked as handed over.
namespace DatosDemoRendicion {

// Inside the transaction the caller has open. False with the error in the
// connection's list.
bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones);

// A collection voucher (or a CJA voucher, without a customer) of branch 0001,
// letter X, and its ledger lines.
struct Linea {
    int caja;  // 1-based
    const char* cuenta;
    char lado;
    double importe;
    const char* detalle = nullptr;  // the customer's name when missing
    const char* cheque = nullptr;   // a cheque of the demo's bank, due 30 days later
};
struct Comprobante {
    const char* tc;
    const char* numero;
    const char* cliente;  // nullptr for a CJA voucher
    const char* nombre;
    QList<Linea> lineas;
    QTime grabacion = QTime(18, 30);
};
// Writes the vouchers dated `dia` by CAJERO1, the customers' ones with their
// header. Their lines carry `ordenDeCompra` (the closing that handed them
// over, or null) and, on vouchers without a customer, `origenCaja` as
// CPTE_ORIGEN.
bool EscribirComprobantes(clsConexionBD& conexion, const QDate& dia, const QList<Comprobante>& comprobantes,
                          const QVariant& ordenDeCompra, const QVariant& origenCaja);

}  // namespace DatosDemoRendicion
