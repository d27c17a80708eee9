#pragma once
#include <QString>

// Settings of the start-up and the connection dialog that the suite kept as
// fixed values. Section "CierreCaja" of the suite INI file, beside the other
// installation settings (AjustesInstalacion.h); the two credentials are
// stored enciphered (clsFunciones::Encriptar), the rest as plain text.
//
//   [CierreCaja]
//   UsuarioPorDefecto=<enciphered>    user of the INI fallback when the workstation has none; default "Corvane"
//   PasswordPorDefecto=<enciphered>   its password; default "prunelo"
//   CodigoAcceso=vexa@                the suite's access code in parameter strings; default "vexa@"
//   ProgramaODBC=/usr/local/bin/registrar-dsn   started after a connection is registered; default none
//   SitioWeb=https://...              address the connection dialog shows; default none (not shown)

// The default user and password of the workstation's database section. A
// stored value that cannot be deciphered gives the empty text.
QString UsuarioIniPorDefecto();
QString PasswordIniPorDefecto();

QString CodigoAccesoSuite();

// The helper program started after a registration; empty when none is set.
QString ProgramaRegistroODBC();

QString SitioWebFabricante();
