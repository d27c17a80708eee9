/*
 * Finds an account's level by comparing its code length with the level ends, which must be in
 * ascending order.
 */
#include "NivelesCuenta.h"

#include "PlanCuentas.h"

NivelCuenta NivelDeCuenta(int n, const std::array<qint16, 6>& e) {
    if (n == 0) return {QStringLiteral("#f9aba9"), e[0], 0};
    if (n == e[0]) return {QStringLiteral("#f9aba9"), e[1], 0};
    if (n <= e[1]) return {QStringLiteral("#f0aaa8"), e[2], e[0]};
    // With ends 1, 2, 4, 6, 8, 10, a three-character code stops here: next length 6, previous 2.
    if (n <= e[2]) return {QStringLiteral("#f0bab7"), e[3], e[1]};
    if (n <= e[3]) return {QStringLiteral("#f0cac6"), e[4], e[2]};
    if (n <= e[4]) return {QStringLiteral("#ffcac4"), e[5], e[3]};
    if (n <= e[5]) return {QStringLiteral("#ffcac3"), e[5], e[4]};
    return {QStringLiteral("#f0cac0"), e[5], e[5]};
}

NivelCuenta NivelDeCuenta(const QString& cuenta) {
    PlanCuentas::CargaDigitosNiveles();
    PlanCuentas::CargaDigitosAcumulados();
    return NivelDeCuenta(static_cast<int>(cuenta.size()), PlanCuentas::gNiveles().gFinNivel);
}
