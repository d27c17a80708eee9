#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class clsConexionBD;
class clsNumeracion;

// Saving a numbered voucher with its accounting entry: in one transaction
// (the connection's scope, joining one the caller holds)
// the caller's ledger rows, the row that marks the number as taken and the
// advance of its voucher book, the entry number read inside it once the
// book's lock is held. A number another workstation saved first comes back as
// a duplicate (2627, from the unique keys of V_MV_CTROL_CPTE and
// MV_ASIENTOS) with everything rolled back; GrabarConReintento then asks the
// books for a new number and tries again.
namespace GrabaComprobante {

struct Comprobante {
    QString tc;
    QString sucursal;  // "0001"
    QString numero;    // "00000123"
    QString letra;     // empty means "X"
    QString fecha;     // "dd/mm/yyyy"
    QString unidadNegocio;
    // The number shown is the books' proposal: the save takes the books'
    // number again once it holds the book's lock, so desks saving at once
    // wait for each other instead of meeting a duplicate. Off: the number
    // was typed and is saved as it stands.
    bool numeroDelTalonario = false;
    // Asked inside the save's transaction once it holds the book's lock (the
    // state of what the voucher belongs to, which another desk may change):
    // a text refuses the save, nothing is written and the text is returned as
    // the failure's message, for the caller to tell.
    std::function<std::optional<QString>()> controlAlGrabar;
    // What a failed write says was not stored ("No se grabó el movimiento.").
    QString nombre = QStringLiteral("el comprobante");
};

// What the ledger rows of the voucher carry besides their own values.
struct Registracion {
    int mesOperativo = 0;
    qint16 periodo = 1;
    QString tipoReg;  // as ObtieneTipoRegCont gives it
    qint32 numeroAsiento = 0;
};

enum class Resultado { Grabado, NumeroDuplicado, Fallido };

struct Salida {
    Resultado resultado = Resultado::Fallido;
    Registracion registracion;
    QString mensaje;  // why it failed (already shown to the user)
};

// The caller's statements (SQL Server dialect, blank elements allowed),
// built once the entry number is known.
using ArmarFilas = std::function<QStringList(const Registracion&)>;

// One attempt. A failure other than a duplicate is shown in a message box
// ("CV - Aviso al Usuario"); a duplicate is only reported. Every message is
// shown once the transaction has ended (undone or committed), never while it
// holds the database. `comprobante` ends with the number saved.
Salida Grabar(clsNumeracion& numeracion, clsConexionBD& cn, Comprobante& comprobante, const ArmarFilas& filas);

// Up to `intentos` attempts; after a duplicate the voucher takes the next
// proposal of its books (the caller's `comprobante` ends with the number
// saved). Inside a transaction the caller holds, one attempt: a duplicate
// undoes the caller's transaction and comes back as NumeroDuplicado.
Salida GrabarConReintento(clsNumeracion& numeracion, clsConexionBD& cn, Comprobante& comprobante,
                          const QString& unidadNegocio, const ArmarFilas& filas, int intentos = 5);

namespace Pruebas {
// Called inside the transaction right after the book's lock is taken.
void EstablecerTrasBloqueo(std::function<void()> hook);
}

}  // namespace GrabaComprobante
