#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "EnlacesInforme.h"

// What a voucher link of a page opens. The link is read back to its key
// (EnlacesInforme), the key is checked, and one routing table by voucher type
// says which viewer shows it, as a sale or a purchase, modal or not. The
// viewers themselves live above this folder: they register a factory per
// kind, and whoever opens a link (the console, the voucher detail window, the
// drill-down viewers) goes through the opener, which tests replace to record
// what would open.
namespace VisoresComprobante {

enum class TipoVisor {
    DetalleComprobante,  // the voucher detail window (the closing report's links)
    Stock,               // the stock-voucher viewer
    VentaCompra,         // the sales or purchase voucher viewer
    ReciboPago,          // the receipt and payment viewer
    Asiento,             // the accounting-entry viewer (one shared window)
};

// One row of the routing table.
struct Ruta {
    QStringList tipos;  // voucher types of the row
    TipoVisor visor;
    bool esVenta;
    bool modal;  // the opener waits until the viewer closes
};

// The routing table of the voucher links of a page ("_TC_" links).
const QList<Ruta>& TablaRutas();

// What to open: a viewer kind on a key, as a sale or a purchase, modal or not.
struct Apertura {
    TipoVisor visor = TipoVisor::DetalleComprobante;
    EnlacesInforme::ClaveComprobante clave;
    bool esVenta = true;
    bool modal = false;
    bool operator==(const Apertura&) const = default;
};

// A link key is outside input: type of 1 to 4 letters, branch of 4 digits,
// number of 8 digits and one letter (an account, when there is one, of
// letters, digits, blanks, dots and dashes). Anything else opens nothing.
bool ClaveValida(const EnlacesInforme::ClaveComprobante& clave);

// The route of a link read from a page: the closing report's voucher links
// open the voucher detail window modally (a purchase by its type); "_TC_"
// links go by the routing table (types compared without regard to case);
// entry links open the entry viewer modeless. Nothing for a bad key or a
// type in no row.
std::optional<Apertura> RutaDe(const EnlacesInforme::Enlace& enlace);

// A viewer window. Mostrar builds its page on the key without showing it;
// MostrarVentana shows it, waiting until it closes when modal. A viewer owns
// itself: its window is released when it closes.
class IVisorComprobante {
public:
    virtual ~IVisorComprobante() = default;
    virtual void Mostrar(const EnlacesInforme::ClaveComprobante& clave, bool esVenta) = 0;
    virtual void MostrarVentana(bool modal) = 0;
    // Its page could not be read: the window is let go without showing
    // (one already on screen stays as it is).
    virtual void Descartar() {}
};

// Gives the viewer of a kind: a new window, or the kind's shared one.
using FabricaVisor = std::function<IVisorComprobante*()>;
void RegistrarVisor(TipoVisor tipo, FabricaVisor fabrica);
bool HayVisor(TipoVisor tipo);

// Opens what a route says. The program's opener takes the registered viewer
// of the kind, calls Mostrar, then shows it; a kind without a viewer shows
// kNoDisponible. Mostrar is one command, named by the voucher: a database
// another program holds is waited for once and said once, and the viewer is
// not shown.
class IAbridorVisores {
public:
    virtual ~IAbridorVisores() = default;
    virtual void Abrir(const Apertura& apertura) = 0;
};
IAbridorVisores& Abridor();
// Replaces the opener (tests); nullptr restores the program's.
void EstablecerAbridor(IAbridorVisores* abridor);

// An opener that only records (tests).
class AbridorRegistro : public IAbridorVisores {
public:
    void Abrir(const Apertura& apertura) override { aperturas << apertura; }
    QList<Apertura> aperturas;
};

// Reads a navigation address, routes it and opens the viewer. False when the
// address holds no link, its key is bad or its type has no route: nothing
// opens and the page stays.
bool AbrirEnlace(const QString& direccion);
bool AbrirEnlace(const EnlacesInforme::Enlace& enlace);

// The name a viewer's opening goes by when it stops ("Comprobante FC
// 0001-00000003 B").
QString NombreComando(const EnlacesInforme::ClaveComprobante& clave);

inline constexpr const char* kNoDisponible = "Esta función todavía no está disponible.";

// A command whose window has not landed yet says so.
void AvisarNoDisponible();

}  // namespace VisoresComprobante
