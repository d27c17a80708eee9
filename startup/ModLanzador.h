#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "ErrorInfo.h"

// Starting the suite's other programs (the cash-transfer program, the
// entry-consultation program, the article master) and opening the web
// service of the database server's host, from a menu command text.
//
// The suite's programs are not in this program's folder on this system:
// where each one lives is a setting of the suite INI file (ArchivoIniSuite),
// section "ProgramasSuite", one key per program name (without ".exe", any
// case) whose value is the executable's path, e.g.
//
//   [ProgramasSuite]
//   Pendar=/opt/suite/pendar
//   Ledvor=/opt/suite/ledvor
//   fimbra=/opt/suite/fimbra
//
// A relative path is taken from the data folder. A program without an entry
// is looked for where the command names it: a full path as given, anything
// else in the data folder (the suite's program folder).

inline const QString kSeccionProgramasSuite = QStringLiteral("ProgramasSuite");

// The additional parameter of a started program (or the argument on its
// command), built field by field with every value trimmed. Codes come
// padded to their column's width (a voucher type "CB  ", a box "   1", an
// article code brought to 25), and MenuExes takes the parameter's first
// blank for the end of a leading command word: a padded field would take
// every field before it, and itself, away from the started program. Keys
// and separators go in as the caller gives them, so the layout the suite's
// programs read stays the same.
//   CamposParametro().Campo("@TC=", "CB  ").Campo("@Sucursal=", "0001").Cerrar().Texto()
//   -> "@TC=CB|@Sucursal=0001|"
class CamposParametro {
public:
    explicit CamposParametro(QChar separador = QLatin1Char('|')) : m_separador(separador) {}
    // `clave` and then `valor` trimmed; a separator before every field but the first.
    CamposParametro& Campo(const QString& clave, const QString& valor);
    CamposParametro& Campo(const QString& valor) { return Campo(QString(), valor); }
    // One field holding a list: each entry trimmed, joined by `union`; an
    // empty field when every entry is blank.
    CamposParametro& Lista(const QStringList& valores, QChar union_);
    // A separator after the last field.
    CamposParametro& Cerrar();
    const QString& Texto() const { return m_texto; }

private:
    void separar();

    QChar m_separador;
    QString m_texto;
    bool m_vacio = true;
};

// The parameter string every started program receives, built from the main
// connection, the signed-on user (and password, in plain text: it is how the
// suite's programs receive it) and the cash box:
//   " ; @server=S; @dbname=D; @usuario=U; @Password=P; @ParametroAdicional=A;
//    vexa@ ; @UsuarioLogeado = U; @Caja=C;"
// (one line; "vexa@" is the suite's access code setting, CodigoAccesoSuite).
// Values go in trimmed (the box as "1", not as stored, "   1"), but the
// password, which goes as the user typed it. The string carries a password:
// never log or show it.
QString ParametrosProgramaSuite(const QString& parametroAdicional);

// The executable a command's program token names (see above); the path
// whether or not a file is there.
QString RutaProgramaSuite(const QString& programa, bool rutaCompleta);

// Starts a program or opens an address from a menu command:
//  - "msedge ..." (after an optional "shell:") goes to the web-module
//    launcher, then to Microsoft Edge; a failure says "No se pudo abrir
//    Microsoft Edge." and the command;
//  - "shell:" and a full path starts that program;
//  - a command holding "http://localhost:5055/" opens that address on the
//    main connection's host, in the desktop's browser (result 1);
//  - "shell:Name ..." or "Name ..." starts the named program.
// A program is started with the rest of its command and the parameter
// string as its one argument, without waiting.
//
// `parametroAdicional` (in-out) loses everything up to its first blank when
// it holds one, the room for a leading command word: callers build their
// fields with CamposParametro, so no field holds a blank. `resultado`: the
// started program's process id, 1 for an address or an Edge page, 0 when
// nothing was started ("Opcion no Implementada!" is shown then, unless the
// user left the error dialog).
// A program that is missing or cannot be started goes to the error dialog
// (ManejaError, routine "MenuExes"): retry tries again, ignore goes on.
void MenuExes(QString& Comando, QString& ParametroAdicional, qint64& Resultado);

// One start of a suite program by its name (as "shell:Name" names it), with
// the parameter string built as MenuExes builds it, and no dialog: the
// caller says what happened in its own words. The process id, or 0 with
// `error` set (53: no executable file there; 75: it did not start). The
// error names the program's path, never the parameter string.
qint64 IniciarProgramaSuite(const QString& programa, const QString& parametroAdicional, ErrorInfo& error);

// Starts Microsoft Edge with the arguments of a command "msedge ..." (none
// for "msedge" alone): "msedge" on the search path, else RutaEdge. True when
// it was started.
bool AbrirEdge(const QString& comando);
// Where Microsoft Edge is installed on this system: "microsoft-edge" or
// "microsoft-edge-stable" on the search path, else its install folder
// /opt/microsoft/msedge; empty when none is found.
QString RutaEdge();

// The web-module launcher that takes Edge commands first (answers whether it
// opened the module). Until one is installed no command is taken.
using AbridorModuloWeb = std::function<bool(const QString& comando, bool mostrarErrores)>;
void EstablecerAbrirModuloVexaCore(AbridorModuloWeb abridor);
