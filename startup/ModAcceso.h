#pragma once
#include <QString>

#include "ErrorInfo.h"

// Sign-on of the application user, the access record, and the settings every
// start-up run loads into the run-time state.

// Checks a user and password against TA_USUARIOS of the main connection
// (rows of the system codes "vxcfg00" and "VEXA"; "VOLTEK" alone when the
// program runs under that name). The stored password is deciphered and
// compared without regard to case; a stored text that cannot be deciphered
// (or none at all) matches no password.
//
// The user named like the main connection's database is the database's own
// login: it is valid only with the database password (PasswordBaseDatos,
// compared exactly), and no row is read for it.
//
// When a row (or the database login) is found, gUsuario becomes the user
// text as given, also when the password is wrong; when the table has a row,
// the main connection's EsAdministrador follows its Administrador column.
//
// A lookup that fails answers false and leaves its error in *error (number
// 0 otherwise), so that a caller can tell a database failure from a wrong
// password. *llaveAjena (when given) tells that the row's stored password is
// one of ours that this installation's key file does not open (another
// installation's key, or the key file missing or unreadable), so no typed
// password can match it here.
bool UsuarioValido(const QString& usuario, const QString& password, ErrorInfo* error = nullptr,
                   bool* llaveAjena = nullptr);

// What sign-on says when the stored password was enciphered under another
// installation's key.
inline constexpr const char* kClaveDeOtraLlave = "La clave guardada no corresponde a la llave de esta instalación";

// Adds the access record of the signed-on user to Control_Acceso: computer,
// user, form (empty: the executable's name), the task the user reaches it
// by, the local time "dd/mm/yy hh:mm" and the user as typed. An empty
// gUsuario becomes the connection's login first.
//
// A task lookup that fails is not "no task": nothing is written and the
// answer is false, with the reason in *error, for the caller to say (on a
// held database the insert would only wait again). A failed insert is shown
// by the batch runner and does not stop the caller.
bool RegistraIngresoTarea(const QString& formulario = {}, ErrorInfo* error = nullptr);

// Records a failed sign-on attempt of gUsuario in the voucher audit rows.
void RegistraIntentoFallido();

// The host part of a server text: what follows the first "/", then what
// precedes the first ":" ("tcp/srv:1433" -> "srv").
QString ObtieneIP(const QString& servidor);

// Loads the configuration values the windows share into the run-time state
// (gTablaConfiguracion, gMostrarStockEnConsultas, gTituloClientes,
// gTituloProveedores, gExigeClaveConsultaLike, gCantidadDecimales,
// gUNegocio, gCFondo, gCLetra, gMaderera, gUtilizarFechaDia) and stores the
// default focus colours when the configuration has none.
//
// The keys are read in one read, then the user's business unit. A read that
// fails is not a key that is missing: the answer is false, with the reason
// in *error, and neither the run-time state nor the configuration is touched
// (no default is written over colours nobody could read). With the main
// connection closed there is nothing to read: the defaults are taken.
bool CfgMasUsadas(ErrorInfo* error = nullptr);

// The focus colours written when the configuration has none, and the
// replacements of two colours that make the focused text unreadable.
inline constexpr qint32 kCFondoCelesteClaro = 16774118;   // red 230, green 243, blue 255
inline constexpr qint32 kCFondoAmarilloClaro = 15072511;  // red 255, green 252, blue 229
inline constexpr qint32 kCFondoCian = 16776960;           // hexadecimal FFFF00
