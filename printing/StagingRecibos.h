#pragma once
#include <QString>
#include <QStringList>

#include "StagingComprobantes.h"

// The print data of a collection (CB, CBCT, CBFP) or payment receipt (PG,
// PGFP, OPG, and IBR, IVA, GAN staged the same way): its printed rows in
// AUX_MV_CPTE under this workstation's key (ClaveReciboPuesto), the vouchers
// it settles on the left beside its means of payment on the right.

// Running totals of one run, for the receipt's formulas.
struct TotalesRecibo {
    double comprobantes = 0;  // voucher amounts (COLUMNA9)
    double aplicado = 0;      // amounts applied (COLUMNA3)
    double saldo = 0;         // open balances (COLUMNA11)
    double mediosDePago = 0;
    double retIva = 0, retOtras = 0, retIibb = 0, retGanancias = 0, retSuss = 0, descuentos = 0;
};

// The key the receipt rows carry in USUARIO and the receipt reports select
// (a voucher's staging keeps it as its desk's key too):
// gIdPuesto (upper case), or, before sign-on, the same text made from the
// station names, bounded as every staging key (clsEstacion::ClaveAcotada).
QString ClaveReciboPuesto();

// Stages one receipt in one transaction: the workstation's earlier rows are
// deleted and the receipt's rows written. A statement the database refuses
// (or a foreign-currency payment line at rate 0) undoes the whole run and
// `motivo` tells why in Spanish; a transient failure (a lock, a lost
// connection) asks through the error dialog: retry repeats the statement,
// ignore goes on without it, anything else undoes the run. On failure the
// earlier rows and `Formulas` stay as they were. A receipt with neither
// applications nor ledger lines clears the rows, stages nothing, leaves
// `Formulas` as it was and answers true. `Cuenta` blank means no account
// filter on the voucher look-ups.
bool GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                       int CopiasPorPagina, int ItemsPorCopia, QString* motivo = nullptr,
                                       TotalesRecibo* totales = nullptr);

// What the last receipt run sent to the database, for the benchmark: the
// row inserts and every other statement.
EstadisticaStaging UltimaEstadisticaRecibo();

// The retention tests of a receipt's ledger accounts: the code itself when
// MA_CUENTAS holds it with that class (RI, RG, RB, RO), else empty text; an
// empty code gives empty text.
QString EsCuentaRetencionIVA(const QString& cuenta);
QString EsCuentaRetencionGanancias(const QString& cuenta);
QString EsCuentaRetencionIIBB(const QString& cuenta);
QString EsCuentaRetencionOtra(const QString& cuenta);
