#pragma once
#include <QString>

class clsConexionBD;
class ContextoInforme;

// The movement sections of the closing report: card collections, sales
// totals per kind of voucher, transfers between boxes, the cash expenses and
// incomes of the box and the vouchers cancelled in the period. One query
// each, drawn by the report's table step.
namespace SeccionesMovimientos {

// The statements, for the period (dd/mm/yyyy texts) of the context.
QString SqlTarjetas(const ContextoInforme& ctx);
QString SqlAcumuladoVentas(const ContextoInforme& ctx);
QString SqlTransferencias(const ContextoInforme& ctx);
// Cash-account lines of the box on one side ('H' expenses, 'D' incomes);
// with every box reported, of every box.
QString SqlMovimientosEfectivo(const ContextoInforme& ctx, bool ingresos);
QString SqlCancelados(const ContextoInforme& ctx);

void SaldoTarjetas(ContextoInforme& ctx);
void AcumuladoVentas(ContextoInforme& ctx);
void Transferencias(ContextoInforme& ctx);
void Egresos(ContextoInforme& ctx);
void Ingresos(ContextoInforme& ctx);
void Cancelados(ContextoInforme& ctx);

}  // namespace SeccionesMovimientos
