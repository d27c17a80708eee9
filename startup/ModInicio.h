#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "LineaComando.h"

// The start-up sequence: from nothing to a signed-on user on the main
// database.

// The program's status when a start ends before the console was ever
// shown (nobody signed on, the console's load given up), so that whoever
// started it (a launcher, a script) tells it from a day's normal end.
inline constexpr int kFinSinIniciar = 1;

// Takes the connection parameters (the parameter string, or the command
// line when it is empty; with `UltimoValor` and no parameters at all, the
// workstation's database section of the suite INI file), sets the
// workstation key, opens the main and the statistics connections, sets up
// the search windows and the most-used settings, signs the user on (the
// connection dialog gets up to three attempts) and writes the access record.
// With the main connection already open the parameters are not read and
// nothing is reconnected; the later steps, sign-on and access record
// included, run again.
//
// A file named for the main connection that is not one of the program's
// databases is said, left as it was, and the connection dialog asks for
// another database.
//
// Ends the program (TerminarPrograma) when the main connection cannot be
// opened (an Oracle server, which this system cannot reach, is told first),
// when the connection dialog is cancelled, after the third failed attempt
// ("Demasiados intentos para iniciar sesion!") and on any failure of the
// sign-on itself.
//
// `CadenaApertura`: a connection text for the open, empty for one built
// from the parameters. `OpcionApertura`: the number of opening attempts.
void VerificaConexion(bool UltimoValor, const QString& Parametros, QString& CadenaApertura, int OpcionApertura);
void VerificaConexion(bool UltimoValor = false, const QString& Parametros = {}, int OpcionApertura = 3);

// The parameter string for a start with no database given: the embedded
// database "cierrecaja.db" of the data folder, created with the demo data
// the first time and registered in BASES.TXT when it is not yet. No user is
// named, so the connection dialog asks for one. Empty, with the reason in
// *error, when the database cannot be created.
QString ParametrosBaseEmbebida(QString* error = nullptr);
// A start with no parameters (as from the README): the parameter string of
// ParametrosBaseEmbebida becomes the command line the start reads. False,
// the reason said in a box, when that database cannot be made or opened
// (another program held it past the wait): the start goes no further.
bool UsarBaseEmbebida();

// ---- The connection dialog, as the sequence uses it ---------------------------

struct PedidoAcceso {
    QString base;      // TxtDbName: the main connection's database
    QString servidor;  // TxtServidor: its server
    QString usuario;   // TxtUserId: gUsuario
    QString password;  // TxtUserPassword: gPassword
};
struct RespuestaAcceso {
    bool aceptar = false;
    QString base;
    QString servidor;
    QString usuario;   // becomes gUsuario
    QString password;  // becomes gPassword
    bool llaveAvisada = false;  // the dialog already said why the key file cannot be used
};
// Shows the dialog modally for one attempt. The default shows frmAcceso
// (loaded once per run of the sequence); tests answer instead. nullptr
// restores the default.
using DialogoAcceso = std::function<RespuestaAcceso(const PedidoAcceso&)>;
void EstablecerDialogoAcceso(DialogoAcceso dialogo);

// ---- The default saved column sets ----------------------------------------------

// Writes the search windows' default column sets when the start-up finds no
// column-set file. The saved column sets live in a library above this one,
// so the program registers the writer here at start.
void EstablecerGrabaConsultasPorDefecto(std::function<void()> grabador);
