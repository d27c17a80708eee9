#pragma once
#include <QList>
#include <QString>
#include <utility>

class ContextoInforme;

// "Detalle Diario": every article line of the period's sales and credit
// notes, with how each voucher was settled (cash, card, debit card), its open
// balance and a payment-form label. A fixed number of queries whatever the
// number of rows: the lines, then the applications, credit notes, balances
// and payment lines of the period read once each and matched in memory.
namespace SeccionDetalleDiario {

// What differs between the daily and the monthly detail.
struct Variante {
    QString titulo;
    int columnasTitulo = 11;
    bool saltoAntes = false;  // "</br>" before the table
    // The window covers the whole months the period touches.
    bool mesesCompletos = false;
    // A credit note with no amount counts too, and a balance it takes below
    // zero stays negative (the daily detail raises it to zero).
    bool notaSinImporte = false;
    bool saldoNegativo = false;
    QString celdaCliente = QStringLiteral(" <TD class=TableRowCpte > ");
    QString cierreTotalSaldo = QStringLiteral("</TD>");
};

Variante Diario();
Variante Mensual();

// The first day of the start's month and the last of the end's, as
// "dd/mm/yyyy" texts.
std::pair<QString, QString> VentanaMensual(const QString& desde, const QString& hasta);

// A voucher by its key parts, as the applications name it.
struct Comprobante {
    QString tc, sucursal, numero, letra;
};

// Days of the period whose vouchers were read already (the daily detail's,
// within the monthly's window): left out of a read, as "dd/mm/yyyy" texts.
struct DiasLeidos {
    QString desde, hasta;
};

QString Sql(const ContextoInforme& ctx, const QString& desde, const QString& hasta, const DiasLeidos* salvo = nullptr);
// The lookups below start from the period's sales and credit notes (one
// box's: those whose first ledger line is the box's) or, given `listados`,
// from those vouchers alone: the section passes one box's the lines
// statement listed, the only vouchers it looks up.
//
// The open balance per voucher and account of those vouchers (TC, SUCURSAL,
// NUMERO, LETRA, CUENTA, SALDO), as VE_CPTES_SALDOS holds it.
QString SqlSaldos(const ContextoInforme& ctx, const QString& desde, const QString& hasta,
                  const QList<Comprobante>* listados = nullptr, const DiasLeidos* salvo = nullptr);
// The applications touching those vouchers: on either side, sharing an
// origin with one of theirs, or from the origin a credit note of theirs
// names; in recording order.
QString SqlAplicaciones(const ContextoInforme& ctx, const QString& desde, const QString& hasta,
                        const QList<Comprobante>* listados = nullptr, const DiasLeidos* salvo = nullptr);
// The credit notes of the period and those pointing at one of those vouchers
// (with an amount above 0 unless notaSinImporte), in recording order.
QString SqlNotas(const ContextoInforme& ctx, const QString& desde, const QString& hasta, bool notaSinImporte,
                 const QList<Comprobante>* listados = nullptr);
// The same notes as TcOrigen, ComprobanteOrigen, IMPORTE and their ID,
// without those of the days `salvo` (by date, or pointing at a voucher of
// theirs): what the section runs, so the month adds the daily's notes to its
// own in recording order.
QString SqlNotasLeidas(const ContextoInforme& ctx, const QString& desde, const QString& hasta, bool notaSinImporte,
                       const QList<Comprobante>* listados, const DiasLeidos* salvo);
// The payment lines of the given vouchers (TC, SUCURSAL, NUMERO, LETRA,
// MedioDePago, Cuenta, DescCuenta, Importe signed), found by their key;
// without the handed-over lines when excluirRendidos.
QString SqlPagos(const ContextoInforme& ctx, const QList<Comprobante>& comprobantes, bool excluirRendidos);
// What each of the given vouchers applied in all (TC, SUCURSAL, NUMERO,
// LETRA, IMPORTE), in pesos, each application at the rate of the voucher it
// settles: a receipt's share of a sale is its application to it, in pesos,
// over this.
QString SqlAplicado(const ContextoInforme& ctx, const QList<Comprobante>& comprobantes);

// The statements the section runs: the report's own, unless a test gives others.
struct Consultas {
    QString (*lineas)(const ContextoInforme&, const QString&, const QString&, const DiasLeidos*) = &Sql;
    QString (*saldos)(const ContextoInforme&, const QString&, const QString&, const QList<Comprobante>*,
                      const DiasLeidos*) = &SqlSaldos;
    QString (*aplicaciones)(const ContextoInforme&, const QString&, const QString&, const QList<Comprobante>*,
                            const DiasLeidos*) = &SqlAplicaciones;
    QString (*notas)(const ContextoInforme&, const QString&, const QString&, bool, const QList<Comprobante>*) = &SqlNotas;
    QString (*pagos)(const ContextoInforme&, const QList<Comprobante>&, bool) = &SqlPagos;
    QString (*aplicado)(const ContextoInforme&, const QList<Comprobante>&) = &SqlAplicado;
};

// When the monthly detail follows in the same run (its option ticked), the
// daily detail keeps its lines, applications and balances in the context and
// the monthly one reads only the rest of its month.
void Escribir(ContextoInforme& ctx, const Variante& variante, const Consultas& consultas = {});

// What the daily detail keeps for the monthly one.
struct LeidoDiario;
inline void EscribirDiario(ContextoInforme& ctx) { Escribir(ctx, Diario()); }
inline void EscribirMensual(ContextoInforme& ctx) { Escribir(ctx, Mensual()); }

}  // namespace SeccionDetalleDiario
