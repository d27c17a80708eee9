#pragma once
#include <QString>

class clsConexionBD;

// The console's two lists of the vouchers of a hand-over: the ticked ones
// (ComprobantesIncluidos) and the unticked ones (ComprobantesExcluidos), each
// "TC-IDCOMPROBANTE" keys joined by "|". The hand-over selection fills them;
// the report and the closing commands read them through the two routines
// below. Both start empty, and empty lists restrict nothing.
class SeleccionComprobantes {
public:
    QString ComprobantesIncluidos;
    QString ComprobantesExcluidos;

    // The restriction the report's queries append: empty when no voucher is
    // ticked, else " AND ( (<tc>-'-'-<id>=<key>)  OR  ... ) ". The type column
    // is compared without its fill (types are stored padded, "CB  ", while the
    // keys carry them trimmed), the parts are joined with the connection's
    // own concatenation and every key reaches SQL as a quoted literal.
    // An empty entry (a leading or trailing "|") matches no voucher.
    QString ArmaWhereCptesExcluidos(const QString& campoTC, const QString& campoIdCpte,
                                    const clsConexionBD& conexion) const;
    // The same on the main connection.
    QString ArmaWhereCptesExcluidos(const QString& campoTC, const QString& campoIdCpte) const;

    // False when TC + "-" + id is one of the unticked keys (whole entries,
    // compared without regard to case); true otherwise, and always true while
    // nothing is unticked. The caller passes the parts as it wants them
    // compared.
    bool EstaElComprobanteSeleccionado(const QString& tc, const QString& idComprobante) const;
};
