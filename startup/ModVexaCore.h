#pragma once
#include <QString>
#include <functional>

// Opens a module of the suite's web back end (VexaCore) in Microsoft Edge's
// application mode, signed on without a login page: the main connection and
// the signed-on user are posted over HTTPS to the back end's ticket service,
// and Edge opens the ticket-consuming address. Installed as the launcher's
// web-module hook (EstablecerAbrirModuloVexaCore) at program start.
//
// The request carries the SQL and system passwords: it goes only to https
// addresses whose certificate verifies (ClienteHttps), and neither the
// passwords nor the ticket are ever logged or shown.
//
// Installation settings (suite INI file, section "CierreCaja"):
//   ArchivoCertificadosCA=<PEM file>   CA trusted besides the system's store
//   WhatsAppSoporte=<number>           support number the base-id prompts give;
//                                       blank leaves those sentences out

// For an Edge command "msedge --app=<address>" whose address holds
// "directo=1": signs on and opens the module, asking once for the base id
// (setting VEXACORE_IDBASE) when the back end says it is missing. False when
// the command is not for this route; True otherwise, also when it failed
// (with mostrarErrores its message was shown).
bool AbrirModuloVexaCore(const QString& comando, bool mostrarErrores);

// What the ticket request sends.
struct DatosTicketVexaCore {
    QString urlBase;
    QString modulo;
    QString servidorSql;
    QString baseDatos;
    QString usuarioSql;
    QString passwordSql;
    QString usuarioSistema;
    QString passwordSistema;
    QString nombreSesion;  // left out of the request when blank
    QString idBase;        // left out of the request when blank
};

// Asks for a ticket and opens Edge on it. True when Edge opened; otherwise
// `mensaje` says why and `faltaIdBase` whether the back end asked for the
// base id (status 428).
bool AbrirVexaCoreConTicket(const DatosTicketVexaCore& datos, bool& faltaIdBase, QString& mensaje);
// The ticket, or an empty text with `mensaje` (and `faltaIdBase`) set.
QString SolicitarTicketVexaCore(const DatosTicketVexaCore& datos, bool& faltaIdBase, QString& mensaje);
QString MensajeErrorTicket(int estado, const QString& urlLlamada, const QString& urlBase, const QString& modulo,
                           const QString& servidorSql, const QString& baseDatos, const QString& usuarioSistema,
                           const QString& respuesta);
// Asks for the base id and stores it (VEXACORE_IDBASE, group DATOS). True
// when an id was stored.
bool PedirIdBaseVexaCore();

// Opens the address in Edge's application mode (AbrirEdge), else in the
// desktop's browser. Above 32 when opened, as the classic shell-execute
// result.
int AbrirEdgeModoApp(const QString& direccion);
// Tests replace the opener; nullptr restores it.
using AbridorEdgeVexaCore = std::function<int(const QString& direccion)>;
void EstablecerAbridorEdgeVexaCore(AbridorEdgeVexaCore abridor);

// Percent-encoding of the text's UTF-8 bytes: letters, digits, "-", ".",
// "_" and "~" stay, everything else is "%" and two upper-case hex digits.
QString CodificarURLUtf8(const QString& texto);
// The address after "--app=" (quoted or up to the first blank).
QString ObtenerParametroApp(const QString& comando);
// Scheme, "://" and host (with port); empty without "://".
QString ObtenerUrlBase(const QString& direccion);
// The path after the base, without its leading "/", query and fragment.
QString ObtenerModulo(const QString& direccion);
