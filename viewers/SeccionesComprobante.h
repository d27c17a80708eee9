#pragma once
#include "EnlacesInforme.h"
#include "EscrituraPagina.h"

class clsRecordset;

// The sections of a sale's or purchase's page that the voucher detail window
// and the drill-down sales viewer share: the header read, the customer or
// supplier block, the item, task and observation lists and the totals.
// Internal to viewers/.
namespace SeccionesComprobante {

struct Variante {
    bool esVenta = true;
    // The drill-down page: no rate and net per item, no second remarks cell,
    // internal taxes alone under IMPUESTOS, "TOTAL $:" and the lowest id first.
    bool desglose = false;
    // A purchase (header and lists) narrowed by this account.
    bool conCuenta = false;
    QString cuenta;
};

// Opens the header row; false when there is none.
bool leerCabecera(EscrituraPagina& e, const EnlacesInforme::ClaveComprobante& c, const Variante& va, clsRecordset& rs);
void bloqueCabecera(EscrituraPagina& e, const EnlacesInforme::ClaveComprobante& c, const Variante& va,
                    const clsRecordset& rs);
void insumos(EscrituraPagina& e, const EnlacesInforme::ClaveComprobante& c, const Variante& va, const clsRecordset& cab);
void tareas(EscrituraPagina& e, const EnlacesInforme::ClaveComprobante& c, const Variante& va, const clsRecordset& cab);
void observaciones(EscrituraPagina& e, const EnlacesInforme::ClaveComprobante& c, const Variante& va,
                   const clsRecordset& cab);
void totales(EscrituraPagina& e, const Variante& va, const clsRecordset& cab);

}  // namespace SeccionesComprobante
