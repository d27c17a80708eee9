#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ErrorInfo.h"
#include "ModBases.h"

// The logic of the connection dialog "Control de Acceso" (frmAcceso): the
// user types the application user and password and may change the
// database and the server, picks a connection registered in BASES.TXT,
// registers the typed connection after testing it, or puts a launcher on
// the desktop. The dialog signs nobody on: "Conectar" hands the typed values
// back (Aceptar, the boxes, gUsuario and gPassword) and the caller validates
// them. The window only moves texts between its controls and this class.
class ControlAcceso {
public:
    ControlAcceso();

    // The boxes, as the window shows them.
    QString TxtUserId = QStringLiteral(" ");
    QString TxtUserPassword;
    QString TxtDbName;
    QString TxtServidor;
    QString TxtPuerto = QStringLiteral("1433");
    int CboPlataformaDB = 0;  // index in Plataformas()
    QStringList lstBases;     // registered connection names
    int lstBasesIndice = -1;  // selected line, -1 none

    // True when the dialog was left with "Conectar", false with "Cancelar".
    bool Aceptar = false;
    // True when the last "Conectar" already told the user why the key file
    // cannot be used (its registration needed the key), so that the sign-on
    // after it does not say it again.
    bool LlaveAvisada = false;
    // True when the last registration found the typed database to be a file
    // that is not one of the program's, and said so.
    bool ArchivoAjeno = false;
    // True when the last registration's test gave up waiting for the
    // database another program holds, and said so.
    bool BaseEnUso = false;

    static QStringList Plataformas();  // "SQL Server", "ORACLE", "SQLite"
    // The line of Plataformas() of the engine a server and database open.
    static int PlataformaDe(const QString& servidor, const QString& base);

    enum class Caja { Usuario, Password, Base, Servidor };
    // The hint an empty box shows: "Ingrese el usuario", nothing for the
    // password, "ingrese el nombre de la base de datos", "ingrese el nombre
    // del servidor e instancia".
    static QString Marcador(Caja caja);
    QString& TextoDe(Caja caja);
    // A box that holds its hint or only blanks is emptied, so that the
    // window shows the hint and the hint is never handed on as a value.
    void MensajeInicial(Caja caja);

    // The load: the list of registered connections, the boxes' hints.
    void Cargar();
    // Fills lstBases with every registered name that is not blank and
    // selects the first line. Lines of BASES.TXT that are not a connection,
    // and names written on more than one line, are reported once per reading.
    void llenarlist();
    // Looks the name up (trimmed, same case) and keeps the entry's server
    // text, database, login and deciphered password. False when none is found.
    bool DatosBase(const QString& Nombre);
    // The selected registration (the entry of that line, even when another
    // line carries the same name) into the boxes: server (a port after ":"
    // goes to TxtPuerto, the server is upper-cased), database; user and
    // password emptied.
    void AsignarDatosBase();

    // "Conectar": gUsuario and gPassword take the typed user and password
    // (untrimmed), Aceptar becomes true, and on a workstation without
    // BASES.TXT the typed connection is registered. False (Aceptar false)
    // when that registration refused the typed file as not one of the
    // program's, or met it held by another program past the wait: the
    // dialog stays for another choice.
    bool Conectar();
    // "Cancelar".
    void Cancelar() { Aceptar = false; }

    // "Registrar": refuses a connection already registered; otherwise tests
    // it (login and password the database's), or, failing that, with the
    // typed user and password; a connection that opens is appended to
    // BASES.TXT, the registration helper program (if configured) is started
    // and the list filled again. The main connection is never touched: the
    // tests run on a connection of their own. The password is stored
    // enciphered: without the installation's key file the user is asked
    // whether this is its first desk (clsFunciones::PedirArchivoClave), and
    // nothing is registered unless a key is there. A database another
    // program holds past the wait stops it with one message naming the lock
    // and `orden`, the command the user gave.
    void RegistrarConexion(const QString& orden = QStringLiteral("Registrar"));
    // Registers the typed connection when BASES.TXT does not exist yet.
    void RegistrarBases();

    // "Crear Acceso Directo": a launcher on the desktop that starts the
    // program on the typed server, database and user (never the password).
    void CrearAccesoDirecto();

    // True when a connection with the given data opens; the connection used
    // is a scratch one, closed again at once. *error: why it did not open.
    static bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& Password, const QString& Proveedor = QStringLiteral("SQLOLEDB"),
                                  ErrorInfo* error = nullptr);

    // What the last DatosBase found.
    QString servidorEncontrado() const { return m_servidor; }
    QString baseEncontrada() const { return m_base; }
    QString loginEncontrado() const { return m_login; }
    std::optional<QString> passwordEncontrada() const { return m_password; }

    // ---- Collaborators that tests replace ------------------------------------

    // Starts a program without waiting; the default is QProcess::startDetached.
    std::function<bool(const QString& programa, const QStringList& argumentos)> IniciarPrograma;
    // The desktop folder; empty for the user's own (XDG desktop folder).
    QString CarpetaEscritorio;
    // Title and executable the launcher is made for; empty for the running
    // program's.
    QString TituloAplicacion;
    QString Ejecutable;

private:
    void tomar(const EntradaBase& entrada);
    QList<EntradaBase> m_entradas;  // the entry of each line of lstBases
    QString m_servidor;
    QString m_base;
    QString m_login;
    std::optional<QString> m_password;
    QString m_puerto;
};
