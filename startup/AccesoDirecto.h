#pragma once
#include <QString>

// The desktop launcher of the connection dialog: a freedesktop ".desktop"
// file that starts the program with a parameter string naming a connection.
// It never carries a password (the string leaves "@Password=" empty, so the
// user types it at sign-on), and the file is the owner's alone (mode 0700,
// executable so that desktops run it) since it names the server, the
// database and the user.

// " ; @server=S; @dbname=D; @usuario=U; @Password=; @ParametroAdicional=; "
// + access code + " ; @UsuarioLogeado = ; @Caja=;"
QString ParametrosAccesoDirecto(const QString& servidor, const QString& base, const QString& usuario,
                                const QString& codigoAcceso);

// One argument of an Exec line, quoted and escaped as the desktop-entry
// rules ask (reserved characters quoted; '"', '`', '$', '\' escaped; "%"
// doubled), then escaped as a desktop-entry string value.
QString ArgumentoExec(const QString& argumento);

// The launcher's text: name, comment, the Exec line (executable and the
// parameter string as one argument). A `carpetaDatos` given is set as
// $CIERRECAJA_HOME by the Exec line ("env CIERRECAJA_HOME=..."), so the
// launcher starts on that data folder.
QString TextoAccesoDirecto(const QString& nombre, const QString& comentario, const QString& ejecutable,
                           const QString& parametros, const QString& carpetaDatos = {});

// The launcher's file name: the title, trimmed, with "/" replaced, followed
// by ".desktop"; the executable's name when the title is blank.
QString NombreArchivoAccesoDirecto(const QString& titulo, const QString& ejecutable);

enum class ResultadoAccesoDirecto { Creado, YaExiste, Error };

// Writes the launcher into `carpeta`, never over an existing file. *error
// receives the reason of a failure.
ResultadoAccesoDirecto CrearArchivoAccesoDirecto(const QString& carpeta, const QString& nombreArchivo,
                                                 const QString& texto, QString* ruta = nullptr,
                                                 QString* error = nullptr);
