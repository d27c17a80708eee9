#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "ComprobantesElegidos.h"
#include "ErrorInfo.h"
#include "clsConexionBD.h"

class clsRecordset;

// The closing record of one cash box and operating date (V_MV_CIERRECAJA)
// and the day record of an operating date (V_MV_COMANDACAB): get or create,
// state, float, counted cash, previous balances, close with its totals and
// re-open. Every statement runs on the main connection gConexion(). The
// routines that write join a transaction the caller holds on it
// (clsConexionBD::Transaccion): one that fails leaves its scope unconfirmed,
// which undoes the whole.
//
// A cash box is given as the console holds it ("1", "   1", ...) and is
// brought to four characters where the key needs it; an operating date is a
// "dd/mm/yyyy" text, written into SQL as the connection's date literal.
// Database errors of the writes are shown as the first error's description
// in a plain message box.

namespace CierreAperturaCaja {

inline constexpr const char* kAbierto = "Abierto";
inline constexpr const char* kCerrado = "Cerrado";

// ---- Closing record ---------------------------------------------------------

// The closing id of the box and date in `idCierre`, creating the record when
// it is missing (with the signed-on user, the business unit and the server's
// time). The new id is the highest id plus one, taken and inserted in one
// statement inside one transaction, and retried when another workstation
// takes the same id first (or created the same record), so two workstations
// never share an id. A failed read goes to the common error dialog: retry
// repeats it, ignore goes on, anything else leaves without touching
// `idCierre`. When the record cannot be created the error is shown and
// `idCierre` is left as it was. False only when the record could not be
// read and the dialog was answered with leave: the caller stops there. A
// blank box (every box, or none) has no record: nothing is read or made and
// `idCierre` becomes 0.
bool VerificaApertura(const QString& caja, const QString& fecha, qint32& idCierre);

// The closing id of the box and date; 0 when there is no record.
qint32 ObtieneIdCierre(const QString& caja, const QString& fecha);
// The same, told apart from a read that failed: nullopt then, with the error
// in the main connection's list; 0 when there is no record.
std::optional<qint32> LeerIdCierre(const QString& caja, const QString& fecha);

// "Abierto" or "Cerrado": closed when the box's record (any record of the
// date, for an empty box) has a closing time, or when the day record of the
// date has CERRADA 1.
QString EstadoCaja(const QString& caja, const QString& fecha);

// ---- The state where the write is ---------------------------------------------

// The state of a box on a date, with the closing that closed it.
struct EstadoCierre {
    enum class Estado { Abierta, Cerrada, Fallida };
    Estado estado = Estado::Fallida;
    qint32 idCierre = 0;  // the box's closing record; 0 without one
    // Closed by the day record (a daily closing, or a Z closing that closes
    // the date); otherwise by the box's own record (an X closing).
    bool porDia = false;
    QString usuario;   // who closed it, when the record says
    QDateTime cuando;  // when, when the record says
    ErrorInfo error;   // why the state could not be read (Fallida)
    bool Abierta() const { return estado == Estado::Abierta; }
    bool Cerrada() const { return estado == Estado::Cerrada; }
};

// Reads the state of the box (for an empty box, every box: closed when
// every record of the date is, as of the last closing) and of the day record.
EstadoCierre LeerEstadoCierre(const QString& caja, const QString& fecha);

// The check every write to a box's day makes, as the first statement of the
// transaction it writes in (a clsConexionBD::Transaccion the caller holds):
// the engine's write lock is taken first (DialectoSQL::SqlTomarBloqueoEscritura:
// a write of no row on SQLite, nothing on SQL Server) and the record and day
// record are read held to the end (UPDLOCK, HOLDLOCK on SQL Server), so a
// closing on another desk either came first and is seen here, or waits for
// the caller's commit. A read before it would keep the transaction from waiting
// for that lock. The caller writes only when the answer is Abierta, and
// tells the user only once its transaction ended.
EstadoCierre ComprobarCajaAbierta(const QString& caja, const QString& fecha);

// "La caja 3 está cerrada para la fecha 12/12/2026 (Cierre X de CAJERO1,
// 12/12/2026 21:00): " + consecuencia + ".", naming what the record tells.
QString TextoCajaCerrada(const QString& caja, const QString& fecha, const EstadoCierre& estado,
                         const QString& consecuencia);

// What a write refused by `estado` has to say: the closed box, as above, or
// the database's own complaint; nothing for an open box.
std::optional<QString> TextoRechazo(const QString& caja, const QString& fecha, const EstadoCierre& estado,
                                    const QString& consecuencia);

// What a refused write says once its transaction ended: the closed box, as
// above, or the database's own complaint (another desk's lock) in a plain box.
void AvisarRechazo(const QString& caja, const QString& fecha, const EstadoCierre& estado,
                   const QString& consecuencia);
// The same once the transaction the check ran in (`tx`) was undone: a state
// that could not be read is said as ComunCaja::TextoErrorBD says a failure.
void AvisarRechazo(const QString& caja, const QString& fecha, const EstadoCierre& estado, const QString& consecuencia,
                   const clsConexionBD::Transaccion& tx);

// How a write to a box's record ended; true when it was stored.
struct Grabacion {
    enum class Resultado { Grabada, SinRegistro, Rechazada };
    Resultado resultado = Resultado::Rechazada;
    explicit operator bool() const { return resultado == Resultado::Grabada; }
};

// The float of the box (of the first record of the date, for an empty box);
// 0 when none.
double ObtieneCambioInicial(const QString& caja, const QString& fecha);
// The same, told apart from a read that failed: nullopt then, with the error
// in the main connection's list.
std::optional<double> LeerCambioInicial(const QString& caja, const QString& fecha);

// Stores the float of the box's record, in one transaction with the check of
// ComprobarCajaAbierta. Without a record nothing is stored and nothing is
// shown (SinRegistro); a closed box or a database that refuses (another
// desk's lock) is told and nothing is stored (Rechazada).
Grabacion GrabaCambioInicial(const QString& caja, const QString& fecha, double importe);

// The counted cash of the box (summed over every box of the date, for an
// empty box); 0 when none.
double ObtieneEfectivoInformado(const QString& caja, const QString& fecha);
// The same, told apart from a read that failed: nullopt then, with the error
// in the main connection's list.
std::optional<double> LeerEfectivoInformado(const QString& caja, const QString& fecha);

// Stores the counted cash of the box's record, as the float is stored;
// without a record shows "La caja no esta abierta, ..." and stores nothing.
Grabacion GrabaEfectivoInformado(const QString& caja, const QString& fecha, double importe);

// One line "description balance" (CR LF ended) per account of the box whose
// consolidated balance on the date is above 0, in account order; empty when
// there is none. The box is used as given.
QString CuentasConSaldo(const QString& caja, const QString& fecha);
// The same, told apart from a read that failed (nullopt, the error in the
// main connection's list).
std::optional<QString> LeerCuentasConSaldo(const QString& caja, const QString& fecha);

// What the drawers of a box held before the date: every earlier line of
// each means-of-payment account of the box (of every box for an empty box;
// of one account when `cuenta` is given), less the lines an earlier
// closing's hand-over took (marked with a closing of an earlier operating
// date, or with a mark no closing of the date or after it carries), unless
// `incluirRendidos`. A hand-over choice does not narrow it: an earlier
// withdrawal, income or refund is in the drawer whatever receipts are
// ticked, and a closing's own hand-over (marked with a closing of the date
// or later) is still in the drawer before the date. One row per box,
// account, description, currency and rate (IDCAJAS, CUENTA, DESCRIPCION,
// MONEDA, COTIZACION, Saldo in pesos), by box and account: a line's amount
// in its own currency is its pesos over its own rate. The date is a
// "dd/mm/yyyy" text.
QString SqlSaldosAnteriores(const clsConexionBD& cn, const QString& fecha, const QString& caja, const QString& cuenta,
                            bool incluirRendidos);

// The pesos the account held before the date (of the box, or of every box
// for an empty box), as SqlSaldosAnteriores states them, with the user's key
// CIERRECAJA_<user>_INCLUIRRENDIDOS (1: handed-over lines kept). Nullopt,
// with the error in the main connection's list, when it cannot be read.
std::optional<double> SaldoAnteriorCuenta(const QString& cuenta, const QString& caja, const QString& fecha);
// The same for the configured cash account (nullopt also when the account
// cannot be read).
std::optional<double> SaldoAnteriorEfectivo(const QString& caja, const QString& fecha);

// The balance of every account of the box up to and including the date
// over the vouchers of the hand-over (every voucher without a choice, none
// for a choice of none), one row per account with "Saldo" and "CUENTA": what
// a closing that hands over stores (V_MV_CIERRECAJA02). The chosen keys must
// be staged (PrepararComprobantes) before it runs.
QString SqlSaldosCierre(const clsConexionBD& cn, const QString& caja, const QString& fecha,
                        const ComprobantesElegidos& elegidos);

// Whether the closing `idCierre` handed vouchers over: a ledger line carries
// its hand-over mark (MV_ASIENTOS.OrdenDeCompra, which the suite's transfer
// program writes). Nullopt, with the error in the main connection's list,
// when it cannot be read.
std::optional<bool> TieneComprobantesRendidos(qint32 idCierre);

// The configured cash account: the account whose CodigoOpcional is the
// setting MedioDePagoContado; empty when there is none. Nullopt, with the
// error in the main connection's list, when the setting or the account
// cannot be read: a cash account nobody read is no "none", and figures
// taken over it would leave the cash out.
std::optional<QString> LeerCuentaEfectivo();

// The SQL of the record of the box and date ("Select * from V_Mv_CierreCaja
// where idCaja = ... and FechaOperativa = ..."), with the date as the main
// connection's date literal.
QString SqlRegistro(const QString& caja, const QString& fecha);
// Whether the record at the current row of such a read (Eof: none) stored
// its closing, its closing time set: only then does it keep an over/short
// and totals of its own. A record the day left open when another box's
// "Cierre Diario" closed it keeps none; its box states what it computes now.
bool RegistroCerrado(const clsRecordset& registro);

// ---- The choice a closing keeps ---------------------------------------------

// The vouchers a closing was made over, as it stored them with its record:
// `guardada` false for a closing that kept none (an older one, or one on an
// engine that keeps none), else its choice (every voucher, or the keys it
// chose, which may be none).
struct EleccionCierre {
    bool guardada = false;
    ComprobantesElegidos elegidos;
};

// Whether the connection's database keeps a closing's choice: the embedded
// file has the program's own tables; the suite's SQL Server database is left
// as it is, so there a closed record's tickets fall back on the hand-over
// marks.
bool GuardaEleccion(const clsConexionBD& cn);

// The choice the closing `idCierre` stored. Nullopt, with the error in the
// main connection's list, when it cannot be read.
std::optional<EleccionCierre> LeerEleccionCierre(qint32 idCierre);

// ---- Close and re-open ------------------------------------------------------

// The thirteen totals of a closing, each rounded to the currency's four
// decimals, and the opening cash of its over/short.
struct TotalesCierre {
    double TotalVenta = 0;
    double TotalProforma = 0;
    double TotalCob = 0;
    double TotalCobP = 0;
    double TotalGastos = 0;
    double TotalTarjetas = 0;
    double TotalEfectivo = 0;
    double DifCaja = 0;  // over (+) or short (-)
    double TotalEfectivoInformado = 0;
    double TotalOtros = 0;
    double CambioInicial = 0;
    double CambioFinal = 0;
    double TotalOtrosIngresos = 0;
    // Not stored (the record keeps the float alone): the cash the over/short
    // starts from, the float plus the previous cash balance when the shop
    // carries it (CuadreEfectivo::EfectivoInicial).
    double EfectivoInicial = 0;
};

// What a closed record was made over, as the record itself tells it: the
// choice its closing stored; else, where it kept none (closed before choices
// were kept, or on an engine that keeps none), the vouchers the transfer
// program marked with its id (MV_ASIENTOS.OrdenDeCompra); else only the
// totals it stored, since the day may hold more vouchers than it was made
// over. Every road that states a closed record (its tickets, the console's
// page of the closed box, "Imprimir recibido", "Cierres anteriores") reads
// it here.
struct AlcanceCierre {
    enum class Origen {
        SinCerrar,  // no record, or its own closing time is empty (open, or closed by its day only)
        Eleccion,   // the stored choice, in `elegidos`
        Marcas,     // the vouchers the transfer marked, their keys in `elegidos`
        Totales,    // neither: only `totales` speaks for it
    };
    Origen origen = Origen::SinCerrar;
    ComprobantesElegidos elegidos;
    TotalesCierre totales;  // what the record stored, for a closed record
    bool Cerrado() const { return origen != Origen::SinCerrar; }
    bool SoloTotales() const { return origen == Origen::Totales; }
};
// The same for the record `idCierre`. Nullopt, with the error in the main
// connection's list, when something of it cannot be read.
std::optional<AlcanceCierre> LeerAlcanceCierre(qint32 idCierre);
// The vouchers the transfer program marked with the closing `idCierre`, as
// a choice of their keys (none when it marked none). Nullopt, with the
// error in the main connection's list, when they cannot be read.
std::optional<ComprobantesElegidos> LeerMarcasCierre(qint32 idCierre);
// The line a closed record that speaks only through its totals prints
// beside them (its ticket, its page).
QString TextoSinDetalle();
// What a command that needs a closing's vouchers says of a record that
// speaks only through its totals ("El cierre de la caja 1 del 12/12/2026
// no guardó ..."); the caller adds what it did not do.
QString TextoCierreSinComprobantes(const QString& caja, const QString& fecha);

// The operating dates ("dd/mm/yyyy", in order) after `fecha` on which the
// box's record is closed: the closings a correction of `fecha` may leave
// behind. Nullopt, with the error in the main connection's list, when they
// cannot be read.
std::optional<QStringList> LeerCierresPosteriores(const QString& caja, const QString& fecha);

// Computes the totals of the box and date from the ledger, the VAT sales
// book and the collection lines, with sums run by the database: each column
// what the suite's other programs read in it (TotalEfectivo the signed cash
// movement, TotalGastos the lines of the expense account BIST_CUENTAEGRESO,
// TotalOtrosIngresos the other cash debits), but DifCaja, which is the
// closing report's over/short (CuadreEfectivo), counted less expected. With
// a hand-over choice the receipts (CB, CBCT, CBFP) count only when chosen,
// in every total as in the report's cash detail. `caja` comes back brought
// to four characters. False when a sum or the cash account could not be
// read (the error stays in the main connection's list); the totals read so
// far are kept and the rest are 0.
bool CalculaTotalesCierre(QString& caja, const QString& fecha, TotalesCierre& totales,
                          const ComprobantesElegidos& elegidos = ComprobantesElegidos::Todos());

// Closes the record of the box and date: the closing time, the closing user
// (the signed-on cashier) and the thirteen totals over the vouchers of the
// hand-over (`elegidos`), written together in one transaction with the check
// of ComprobarCajaAbierta; the balances an earlier closing of the record
// stored (V_MV_CIERRECAJA02) go in it, as they no longer describe the
// record's last closing (a closing that hands over writes its own after
// this). The choice it was made over (`elegidos`) is stored with it, in the
// same transaction (LeerEleccionCierre). A close that fails leaves the record as it was (the error is
// shown). A box already closed, by its record or its day, is not closed
// again: that is said and nothing is written, as the record must keep the
// figures its tickets printed. Without a record nothing happens. `idCierre` gets the record's id and
// `caja` comes back brought to four characters when there is a record. True
// when the record was closed.
bool CerrarCaja(QString& caja, const QString& fecha, qint32& idCierre,
                const ComprobantesElegidos& elegidos = ComprobantesElegidos::Todos());

// Re-opens the record (closing time and user emptied, ten totals set to 0,
// the stored choice dropped; float, counted cash and final change kept) and the operating date in the
// day record (CERRADA and FECHAHORA emptied), the latter also when the box
// has no record. All in one transaction (the caller's, when held): a write
// that fails leaves the record and the day as they were, shows the error and
// gives false.
bool ReabrirCaja(const QString& caja, const QString& fecha);

}  // namespace CierreAperturaCaja
