#pragma once
#include <QString>
#include <array>

// The chart-of-accounts routines: the level structure of account codes
// (settings Digitos_*), the classifiers of an account by its means of
// payment (MedioDePago of MA_CUENTAS: EF cash, TJ card, CH cheque, DB, DC,
// RI RG RB RO retentions) and the retention and discount accounts of
// receipts (TA_CUENTASIVA). They read only, on the main connection.
namespace PlanCuentas {

inline constexpr int kNiveles = 6;  // Capitulo, SubCapitulo, Rubro, SubRubro, Cuenta, SubCuenta

struct Niveles {
    std::array<qint16, kNiveles> gDigitosNivel{};  // digits of each level
    qint16 gDigitosTotal = 0;                      // length of a full code
    std::array<qint16, kNiveles> gFinNivel{};      // length of a code that ends at each level
};
// The structure as last loaded.
Niveles& gNiveles();

void CargaDigitosNiveles();
void CargaDigitosAcumulados();

// Account classifiers. The account is looked up by its code, or by the
// optional code when the code is empty (see each one for the order).
bool EsCuentaEfectivoORetencion(QString& codigoOpcional, QString& descripcion, QString& cuenta);
bool EsCuentaCheque(QString& codigoOpcional, QString& descripcion, QString& cuenta);
bool EsCuentaTarjeta(QString& codigoOpcional, QString& descripcion, QString& cuenta);
// These look the optional code up first and, on success, give back the
// account's own code in `cuenta`.
bool EsCuentaBancaria(QString& codigoOpcional, QString& cuenta, QString& descripcion);
bool EsCuentaMedioDC(QString& codigoOpcional, QString& cuenta, QString& descripcion);
bool EsCuentaMedioDB(QString& codigoOpcional, QString& cuenta, QString& descripcion);

// The IVA, Ingresos Brutos, Ganancias and discount accounts of a collection
// (cobranza true) or a payment receipt.
void CuentaIVADF(QString& cuentaIva, QString& cuentaIngresosBrutos, QString& cuentaGanancias, QString& cuentaDescuento,
                 bool cobranza);

}  // namespace PlanCuentas
