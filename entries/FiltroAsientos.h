#pragma once
#include <QString>
#include <optional>

class clsConexionBD;

// The selection of ledger lines the entry editor loads: its filter boxes as
// a condition over MV_ASIENTOS joined with MA_CUENTAS, and the voucher a
// start parameter asks it to open.

// What the filter boxes hold (trimmed texts; empty: no condition).
struct FiltrosAsientos {
    QString fechaDesde, fechaHasta;
    QString cuentaDesde, cuentaHasta;
    QString usuario;
    QString tc, sucursal, numero, letra;
    QString unegocio;
};

// The condition fragments of the filters, each beginning with " And ", in
// SQL Server's dialect. Typed values reach it only as literals of the
// connection; dates as its date literal; in the user text "%", "_" and "["
// match themselves.
QString ArmarFiltroAsientos(const clsConexionBD& cn, const FiltrosAsientos& f);

// The editor's query over the filter text: every ledger line with a known
// account, voucher by voucher in entry and sequence order.
QString ConsultaAsientos(const QString& filtro);

// The lines of the filter joined with their accounts, as a FROM clause a
// sub-query can correlate with (its columns belong to MV_ASIENTOS).
QString DesdeAsientosFiltrados(const QString& filtro);

// The debit and credit totals (DEBE, HABER; NULL when the side has no line)
// of the ledger lines of a condition that begins with " and ", in one read.
QString SumasDebeHaber(const QString& where);

// The sales (ORIGEN 'V', V_MV_CPTE) and purchase (ORIGEN 'C', C_MV_CPTE)
// headers of the vouchers of the filter text, in one read that finds those
// vouchers once: TC, IDCOMPROBANTE, CUENTA, IDprovincia, DOCUMENTONUMERO,
// by origin and ID.
QString CabecerasAsientos(const QString& filtro);

// The voucher of a start parameter: "@DESDECOMANDA" (any case), 1 to 4
// letters of voucher type, "|", then branch (4 digits), number (8 digits)
// and letter.
struct ComprobanteInicio {
    QString tc, sucursal, numero, letra;
};

// Looks for the marker in the parameter. With the marker, every occurrence
// of it is removed from the parameter (it is used once per run) and so is
// the voucher type with its "|"; the voucher comes back only when what
// follows the marker has the exact form above.
std::optional<ComprobanteInicio> TomarComprobanteInicio(QString& parametro, bool* habiaMarca = nullptr);
