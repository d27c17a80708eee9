#pragma once
#include <QString>
#include <QStringList>

// The print data of a collection (CB, CBCT, CBFP) or payment receipt (PG,
// PGFP, OPG, and IBR, IVA, GAN staged the same way): its printed rows in
// AUX_MV_CPTE under this workstation's station key, the vouchers it settles
// on the left beside its means of payment on the right.

// Running totals of one run, for the receipt's formulas.
struct TotalesRecibo {
    double comprobantes = 0;  // voucher amounts (COLUMNA9)
    double aplicado = 0;      // amounts applied (COLUMNA3)
    double saldo = 0;         // open balances (COLUMNA11)
    double mediosDePago = 0;
    double retIva = 0, retOtras = 0, retIibb = 0, retGanancias = 0, retSuss = 0, descuentos = 0;
};

// Stages one receipt in one transaction: the workstation's earlier rows are
// deleted and the receipt's rows written, or, when a statement fails,
// nothing changes and `motivo` tells why in Spanish. A receipt with neither
// applications nor ledger lines clears the rows, stages nothing, leaves
// `Formulas` as it was and answers true. `Cuenta` blank means no account
// filter on the voucher look-ups.
bool GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                       int CopiasPorPagina, int ItemsPorCopia, QString* motivo = nullptr,
                                       TotalesRecibo* totales = nullptr);
