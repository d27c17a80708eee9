#pragma once
#include <QString>

#include "EnlacesInforme.h"

class clsConexionBD;

// The pages of the four drill-down viewers, each written whole into the file
// it is given: head, business name and title, the voucher's own sections,
// the shared lower sections (applications both ways, reception reports,
// action history, business unit), then the closing lines and the entry
// link. Every database text is escaped and every key part and account
// reaches SQL through the connection's formatter; a key that fails the key
// check reaches no query. Each section runs one query whatever its size.
// Failures go to the library's error dialog with the routine "Generar":
// retry repeats the query, go on skips the section, anything else ends the
// page, which still gets its closing lines.
class PaginasCtrlDiff {
public:
    explicit PaginasCtrlDiff(clsConexionBD& conexion);
    PaginasCtrlDiff();  // on the main connection

    // The stock voucher (V_MV_STOCK): date, warehouse, cancelled banner and
    // article lines of its lowest-sequence line first. With esVenta the
    // history keeps the header's complement only.
    bool PaginaStock(const QString& archivo, const EnlacesInforme::ClaveComprobante& clave, bool esVenta);
    // The sales (esVenta) or purchase voucher; `clave.cuenta` narrows its
    // applications (empty: the header's own account).
    bool PaginaComprobante(const QString& archivo, const EnlacesInforme::ClaveComprobante& clave, bool esVenta);
    // The receipt or payment.
    bool PaginaRecibo(const QString& archivo, const EnlacesInforme::ClaveComprobante& clave, bool esVenta);
    // The accounting entry of a voucher; with `clave.cuenta`, the entry of the
    // lowest-id line booking that account.
    bool PaginaAsiento(const QString& archivo, const EnlacesInforme::ClaveComprobante& clave);

    // Queries the last page ran, and the time it spent inside them.
    int Consultas() const { return m_consultas; }
    qint64 NanosegundosConsultas() const { return m_nanos; }

private:
    clsConexionBD& m_cn;
    int m_consultas = 0;
    qint64 m_nanos = 0;
};
