#pragma once
// A shop on a database made without the demo: only the rows a cashier's
// first cash movement and a line's account change need, and nothing the
// demo would have put there — TA_MONEDAS as the schema makes it (no row) and
// no earlier line on any account.
#include <QStringList>
#include <string>

#include "BaseTemporal.h"
#include "ConexionPrincipal.h"

namespace prueba {

// Box 1; the peso cash account (the configured one, "EF") and the expense
// account; the cash movement's voucher type with its book and the settings
// that name them; the fiscal year; two notes of the cash account.
inline constexpr const char* kTiendaPelada[] = {
    "INSERT INTO V_TA_CAJAS VALUES ('   1', 'CAJA UNO')",
    "INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago) VALUES "
    "('1110101', 'EF', 'EFECTIVO', 'EF'), ('511', NULL, 'GASTOS DE CAJA', NULL)",
    "INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA) VALUES ('CC  ', 'Movimiento de Caja', 'Contable')",
    "INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('CJ', 'Caja')",
    "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('CC  ', 'CJ')",
    "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, Letras, Modificanumeracion, EXTERNO, Sistema, "
    "X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) VALUES ('CC  ', 10, 'Talonario 0001 X', 'X', 'SI', "
    "'NO', 'Contable', 1, 1, 99999999, 1)",
    "INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES (1, 'Ejercicio 2026', "
    "'2026-01-01 00:00:00', '2026-12-31 00:00:00')",
    "INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION) VALUES ('1110101', 1000), ('1110101', 100)",
    "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MEDIODEPAGOCONTADO', 'DATOS', 'EF'), "
    "('TPV_TCEGRESO', 'DATOS', 'CC'), ('TPV_CUENTAEGRESO', 'DATOS', '511'), ('EQU_DOZ_CREDITOCAJA', 'DATOS', 'CC')",
};

// The two ways a shop keeps no foreign currency, each the statements that
// leave TA_MONEDAS so on the demo's database or on the bare shop's: pesos
// alone, and no row at all (as the schema makes the table).
struct SinMonedaExtranjera {
    const char* nombre;
    QStringList sentencias;
};
inline const SinMonedaExtranjera kSinMonedaExtranjera[] = {
    {"TA_MONEDAS con pesos solos",
     {QStringLiteral("DELETE FROM TA_MONEDAS WHERE trim(Codigo) <> '1'"),
      QStringLiteral("INSERT OR IGNORE INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   1', 'PESOS')")}},
    {"TA_MONEDAS sin filas", {QStringLiteral("DELETE FROM TA_MONEDAS")}},
};

// The name of a test's run on the demo's day (true) or on the bare shop
// (false): "Demo", "Pelada".
inline std::string NombreTienda(const ::testing::TestParamInfo<bool>& i) { return i.param ? "Demo" : "Pelada"; }

// The bare shop's rows written into `base`, a database made without the demo.
inline void CargarTiendaPelada(BaseTemporal& base) {
    for (const char* sql : kTiendaPelada) Ejecutar(base, QString::fromLatin1(sql));
}

}  // namespace prueba
