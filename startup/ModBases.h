#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "ErrorInfo.h"

// BASES.TXT: the databases registered on this workstation, one per line in
// the data folder, Windows-1252, lines ended by CR LF. Each line holds five
// fields separated by commas, with no quoting:
//
//   name, database, login, password (enciphered), server text
//
// The name is "DATABASE / SERVER" upper-cased (the server cut before its
// port); the server text may carry ":" and a port. The file is only ever
// appended to.

struct EntradaBase {
    QString nombre;
    QString base;
    QString login;
    QString password;  // as stored: enciphered
    QString servidor;  // server text, port included
    int linea = 0;     // 1-based line of the file
};

struct LecturaBases {
    bool existe = false;
    QList<EntradaBase> entradas;   // in file order
    QList<int> lineasDescartadas;  // lines that are not five fields
    QString error;                 // the file exists but could not be read
};

// The file of this installation: "BASES.TXT" in the data folder (an
// existing file is found whatever the case of its name).
QString ArchivoBases();
// Points the module at another file (tests); the empty text restores it.
void EstablecerArchivoBases(const QString& ruta);

// Reads every entry. A line ends with CR LF, a lone CR or a lone LF; blank
// lines are passed over; a line that does not split into exactly five
// fields is left out and its number listed, so that one damaged line never
// shifts the entries after it. Fields come back trimmed.
LecturaBases LeerBases(const QString& ruta = {});

// The notice for the lines LeerBases left out (empty when none), and the
// routine that shows it (exclamation icon, title "Atencion") once in a
// sign-on. The notice names the lines by number only: their text carries a
// password.
QString AvisoLineasDescartadas(const LecturaBases& lectura);
void AvisarLineasDescartadas(const LecturaBases& lectura);

// Whether two entry names are one: trimmed, compared as the database
// compares texts (letter case and trailing blanks aside, every other
// character for itself: "STRAßE" is not "STRASSE", "Á" is "á" but not "A").
bool MismoNombreBase(const QString& a, const QString& b);

// Names written on more than one line (MismoNombreBase, as BuscaBase
// compares them; blank names aside), each with its lines in file order. A
// list opens the line picked, but a look-up by name only ever finds the
// first of them.
struct NombreRepetido {
    QString nombre;      // as the first of its lines writes it
    QList<int> lineas;   // 1-based lines of the file
};
QList<NombreRepetido> NombresRepetidos(const LecturaBases& lectura);
// The notice naming every repeated name and its lines (empty when none),
// and the routine that shows it (exclamation icon, title "Atencion") once in
// a sign-on: the same notice is not said again until the next sign-on
// begins (VerificaConexion).
QString AvisoNombresRepetidos(const LecturaBases& lectura);
void AvisarNombresRepetidos(const LecturaBases& lectura);

// The name a connection is registered under: the trimmed, upper-cased
// database, " / ", and the trimmed, upper-cased server cut before its first
// ":".
QString NombreConexion(const QString& base, const QString& servidor);
// The server text before its first ":" (the whole text when there is none).
QString ServidorSinPuerto(const QString& servidor);

// Appends one entry. The password is enciphered here. With `oracle` the
// server text gets "#" in front; a non-empty `sufijo` adds "/", the suffix
// and ":" after it. A file whose last line has no line end gets a lone CR
// first, so that the old line and the new one stay two entries.
// False, with the reason in *error, when a field holds a comma, a line break
// or a character Windows-1252 cannot write (it would break the file for
// every reader), when the password cannot be enciphered, or when the file
// cannot be written; nothing is written then.
bool AgregaBase(const QString& nombre, const QString& base, const QString& login, const QString& password,
                const QString& servidor, const QString& sufijo = {}, bool oracle = false, ErrorInfo* error = nullptr);

// The first entry whose name is `nombre` (MismoNombreBase). `ruta` (in-out): empty means the module's file, and then receives
// its path. No entry, or no file: empty.
std::optional<EntradaBase> BuscaBase(const QString& nombre, QString* ruta = nullptr);

// The entry's password in plain text; empty when it cannot be deciphered
// (a text that is not ours, or enciphered under another installation's key).
std::optional<QString> DescifrarPassword(const EntradaBase& entrada);

// Keeps a text and the database server's current date (dd/mm/yyyy) for the
// point-of-sale test. The first argument is not used. Never fails.
void FijaUsuarioSesion(const QString& reservado, const QString& texto);
QString UsuarioSesion();
QString FechaSesion();
