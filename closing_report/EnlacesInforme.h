#pragma once
#include <QString>
#include <optional>

class EscritorInforme;

// The links of the system's HTML pages. A link does not point at a file: its
// target carries the key of a voucher (or of its accounting entry) as text,
// and the window that shows the page reads the key back when the browser is
// about to navigate. Pure text work, no database.
namespace EnlacesInforme {

// A voucher key: type code, branch (4), number (8) and letter (1).
struct ClaveComprobante {
    QString tc;
    QString sucursal;
    QString numero;
    QString letra;
    QString cuenta;  // only the drill-down links carry an account

    // SUCURSAL + NUMERO + LETRA, the 13-character voucher id.
    QString IdComprobante() const { return sucursal + numero + letra; }
    bool operator==(const ClaveComprobante&) const = default;
};

enum class TipoEnlace {
    Origen,       // "_TCorigen_" TC "_CpteOrigen_" id: the closing report's voucher links
    Comprobante,  // "_TC_" TC "_SUCURSAL_" ... "_NUMERO_" ... "_LETRA_" ...: the voucher pages
    Asiento,      // "_VER_ASIENTOTC_" ...: the accounting entry of a voucher
};

struct Enlace {
    TipoEnlace tipo = TipoEnlace::Origen;
    ClaveComprobante clave;
};

// The target of the closing report's voucher link: "_TCorigen_" + trimmed TC
// + "_CpteOrigen_" + trimmed 13-character id.
QString EnlaceOrigen(const QString& tc, const QString& idComprobante);
// "<A HREF=" + the target + ">" around a cell text, as the report's cells
// write it (the text is escaped; the target is made of the key's own
// characters, which the report takes from the database and escapes too).
QString AnclaOrigen(const QString& tc, const QString& idComprobante, const QString& texto);
// The same anchor written straight into the page, for tables with a link or
// two on every row.
void EscribirAnclaOrigen(EscritorInforme& arc, QStringView tc, QStringView idComprobante, QStringView texto);

// "_TC_" + TC + "_SUCURSAL_" + branch + "_NUMERO_" + number + "_LETRA_" +
// letter, followed by "_CUENTA_" + account when one is given.
QString EnlaceComprobante(const ClaveComprobante& clave);
// "_VER_ASIENTOTC_" + the same fields, followed by "_CABCUENTA_" + account
// when one is given.
QString EnlaceAsiento(const ClaveComprobante& clave);

// Reads a navigation address back. The address may be the bare target or the
// absolute address the browser makes of it ("file:///tmp/_TCorigen_..."), in
// percent-encoded form or not; markers are matched without regard to case.
// Nothing when the address carries no known marker (the page itself,
// "about:blank"): the navigation then goes its way.
std::optional<Enlace> LeerEnlace(const QString& direccion);

// The console's rule: a voucher is a purchase when its type is FCC, FPC, NCC,
// NDC, OC or RMC (compared trimmed, without regard to case).
bool EsCompra(const QString& tc);

}  // namespace EnlacesInforme
