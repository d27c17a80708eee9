#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "DialectoSQL.h"
#include "ErrorInfo.h"
#include "clsRecordset.h"

// The database connection manager. Every statement of the system goes
// through one of its instances (main, remote, statistics). SQL is written in
// SQL Server's dialect and adapted to the connected engine: SQLite for the
// embedded database, SQL Server through ODBC otherwise.
//
// Engine choice: a server named "SQLITE" (any case), or no server and a
// database that names a ".db" file, opens that file with SQLite (a relative
// name is taken from the data folder); anything else goes to SQL Server
// through ODBC (FreeTDS). A connection text that starts with "SQLITE:" names
// a file; any other connection text is an ODBC connection string.
class clsConexionBD {
public:
    clsConexionBD();
    ~clsConexionBD();
    clsConexionBD(const clsConexionBD&) = delete;
    clsConexionBD& operator=(const clsConexionBD&) = delete;

    // What the next open uses.
    QString ServidorConexion;
    QString BaseConexion;
    QString UsuarioConexion;
    QString PasswordConexion;
    QString TipoServidor;
    bool EsAdministrador = false;
    int CommandTimeout = 30;  // seconds
    // How long a statement waits for another connection's lock, in seconds,
    // when it is not the command time-out: a connection whose commands may
    // run for minutes still gives up on a held database at the configured
    // wait. 0: the command time-out.
    int EsperaBloqueoSegundos = 0;
    // How long a statement waits for another connection's lock, on every
    // engine.
    int EsperaBloqueoMs() const { return qMax(1, EsperaBloqueoSegundos > 0 ? EsperaBloqueoSegundos : CommandTimeout) * 1000; }
    // Sets the command time-out and, on an open connection, pins the lock
    // wait that follows from it at once, as a statement of its own (a
    // connection opens with the wait of the time-out it had then). False,
    // with the error in the list, when the engine refused it.
    bool FijarCommandTimeout(int segundos);
    // How long the open connection's statements wait for another
    // connection's lock from now on; a negative wait gives back its own
    // (EsperaBloqueoMs). On SQLite the wait keeps the program's handler,
    // which says a held file and gives up at that wait. The list of errors
    // is left as it was; false when the engine refused it.
    bool FijarEsperaBloqueo(int milisegundos);
    bool CrearArchivoSiFalta = false;  // SQLite: create the file (only when making a new database)
    // SQLite: open the file as it is, without the preparation below (the
    // connections that make or upgrade a database file themselves).
    bool SinPreparacion = false;
    // SQLite: only read the file as it lies on disk, without the preparation,
    // writing and making nothing beside it (a WAL file's -wal and -shm are
    // neither read nor made) and taking no lock: for a first look at a file
    // that may not be the program's. Another program's writes meanwhile may
    // not be seen.
    bool SoloLecturaTalCual = false;

    bool EstaConectado() const { return m_conectado; }
    void setEstaConectado(bool valor) { m_conectado = valor && m_db.isOpen(); }
    QString CadenaConexion() const { return m_cadena; }
    // The file an open SQLite connection works on; empty on any other.
    QString ArchivoSqlite() const {
        return m_cadena.startsWith(QLatin1String("SQLITE:"), Qt::CaseInsensitive) ? m_cadena.mid(7) : QString();
    }
    // The file OpenServerADODB(…, cadena, …) would open, absolute; empty when
    // it would open another engine.
    QString ArchivoSqliteAAbrir(const QString& cadena) const;
    bool EsSqlite() const { return m_dialecto->motor() == DialectoSQL::Motor::Sqlite; }
    const DialectoSQL& Dialecto() const { return *m_dialecto; }
    QSqlDatabase& BaseDatos() { return m_db; }

    // What every opening of an existing SQLite file passes first, on every
    // road that opens one (the program brings the file to the last step of
    // its schema there). False with the refusal in *error: its number,
    // kErrorArchivoAjeno for a file that is not one of the program's
    // databases or kErrorPreparacion for any other, and its reason in
    // Spanish. The open then fails with that error, is never retried, and
    // with mostrarError the reason is shown as it stands. nullptr: none.
    using PreparacionArchivo = std::function<bool(const QString& ruta, ErrorInfo* error)>;
    static void EstablecerPreparacionArchivo(PreparacionArchivo preparacion);
    static constexpr long kErrorPreparacion = 50100;
    static constexpr long kErrorArchivoAjeno = 50101;
    static bool EsRechazoPreparacion(const ErrorInfo& error) {
        return error.numero == kErrorPreparacion || error.numero == kErrorArchivoAjeno;
    }
    // Shows the preparation's refusal as it stands; false (nothing shown)
    // for any other error, which its caller says in its own words.
    static bool DecirErrorPreparacion(const ErrorInfo& error);

    // Opens with the four connection properties, or with the connection text
    // when it is not empty. With mostrarError a failure is shown through
    // MensajeErrorBD (retry repeats, up to `intentos` times). The error stays
    // in the error list either way.
    bool OpenServerADODB(bool preguntar = false, int intentos = 3, const QString& cadena = {},
                         bool mostrarError = true, bool reservado = false);
    void Cerrar();
    // Runs a statement that sets the session (a SET) and keeps it: a
    // connection opened again after a cut runs it again first. An open
    // forgets those kept before it. False with the error in the list.
    bool EjecutarDeSesion(const QString& sql);
    // True after a statement met the connection cut, until the next command
    // opens it again (outside a transaction: one that was held is undone
    // by the cut and its scope is refused to its end).
    bool ConexionCortada() const { return m_cortada; }
    // Closes every connection of the process (at the program's end).
    static void CerrarTodas();

    // Opens rs on the rows of sql. Cursor 2 or 3 with a lock other than 1
    // gives an updatable set. False with the error in the list.
    bool AbrirRecordset(const QString& sql, clsRecordset& rs, int cursor = clsRecordset::adOpenForwardOnly,
                        int bloqueo = clsRecordset::adLockReadOnly);
    void CerrarRecordset(clsRecordset& rs);

    // Runs one statement or a batch. The list of errors is cleared first and
    // then holds what failed. A batch without its own BEGIN TRANSACTION runs
    // in one transaction and leaves nothing written when a statement fails;
    // one that opens its own leaves the ending to the caller, as on SQL Server.
    bool EjecutarSQL(const QString& sql, long* registrosAfectados = nullptr, clsRecordset* rs = nullptr);

    // The declared widths, in characters, of the table's text columns that
    // have one (upper-case column name -> width); a column of unbounded text
    // is absent. nullopt, with the error in the list, when it cannot be read.
    std::optional<QHash<QString, int>> LargosColumnas(const QString& tabla);

    const QList<ErrorInfo>& Errores() const { return m_errores; }
    void LimpiarErrores() { m_errores.clear(); }
    ErrorInfo UltimoError() const { return m_errores.isEmpty() ? ErrorInfo{} : m_errores.last(); }

    // The value as an SQL literal. marca "'" for texts and dates (apostrophes
    // doubled; a date value gives the engine's date literal), "@" for numbers
    // and amounts (point decimal; empty or non-numeric gives 0).
    QString FormatoSQL(const QVariant& valor, const QString& marca = QStringLiteral("'")) const;
    QString LiteralFecha(const QDateTime& fecha) const { return m_dialecto->LiteralFecha(fecha); }
    // A date typed as the system writes it ("dd/mm/yyyy", see
    // clsFunciones::TextoAFecha) as this engine's date literal. A text that
    // is no date stays a quoted text literal, so it matches no date and never
    // changes the statement.
    QString LiteralFecha(const QString& fecha) const;
    QString Concatenar(const QStringList& partes) const { return m_dialecto->Concatenar(partes); }
    QString AdaptarSQL(const QString& sql) const;

    // Lookups by one key column. tipoClave 8 (text) quotes the key; other
    // types write it as a number. condicion, when given, is ANDed.
    bool ExisteRegistro(const QString& tabla, const QVariant& valorClave, const QString& columnaClave,
                        clsRecordset* rs = nullptr, int tipoClave = 8, const QString& condicion = {});
    bool BuscarRegistro(const QString& tabla, const QVariant& valorClave, const QString& columnaClave,
                        clsRecordset* rs = nullptr, int tipoClave = 8, const QString& condicion = {});
    // The column of the first matching row; a null QVariant when none matches.
    QVariant BuscarCampo(const QString& tabla, const QVariant& valorClave, const QString& columna,
                         const QString& columnaClave, int tipoClave = 8, const QString& condicion = {});

    static bool EsCampoFecha(QMetaType tipo);

    // The library's database error box. 4 means retry; anything else leave.
    int MensajeErrorBD(const ErrorInfo& error, int botones = -1, const QString& rutina = {});

    // Stored procedures the suite's SQL Server databases have, served in code
    // where the engine has none. Arguments arrive as their SQL literals.
    using Procedimiento = std::function<bool(clsConexionBD&, const QStringList& argumentos, clsRecordset* rs)>;
    static void RegistrarProcedimiento(const QString& nombre, Procedimiento procedimiento);

    void AgregarError(const ErrorInfo& error) { m_errores.append(error); }

    // A transaction the caller holds while it calls routines that write.
    // The outermost scope begins the transaction and its Confirmar commits
    // it; a scope opened while another is held joins it. A failure anywhere
    // (a scope ended without Confirmar: an early return, an exception, or
    // Deshacer) undoes the whole at once, every statement after it is
    // refused (3930) and every scope's Confirmar answers false, so each
    // caller learns of it. A batch run while a scope is held joins it: when
    // one of its statements fails, only the batch is undone and EjecutarSQL
    // answers false; the scope decides. BEGIN / COMMIT / ROLLBACK TRANSACTION
    // texts of a batch open and end a level the same way.
    class Transaccion {
    public:
        explicit Transaccion(clsConexionBD& cn);
        ~Transaccion();
        Transaccion(const Transaccion&) = delete;
        Transaccion& operator=(const Transaccion&) = delete;
        // Commits (the outermost) or lets the level go (an inner one). False
        // when the transaction was undone, now or before; the error is then
        // in the connection's list and in Error().
        bool Confirmar();
        // Undoes the whole transaction.
        void Deshacer();
        // False once the transaction this scope belongs to was undone.
        bool Vigente() const;
        ErrorInfo Error() const;

    private:
        void terminar(bool confirmar, bool* resultado);
        clsConexionBD& m_cn;
        int m_nivel = 0;
        quint64 m_generacion = 0;
        bool m_terminada = false;
        ErrorInfo m_error;
    };

    // Levels held now (caller scopes and BEGIN texts); 0 outside any.
    int NivelTransaccion() const { return int(m_tx.niveles.size()); }

private:
    struct EstadoTransaccion {
        QList<bool> niveles;  // true: a caller's scope; false: a BEGIN text of a batch
        bool fallida = false;
        ErrorInfo error;       // why the whole was undone
        quint64 generacion = 1;  // changes whenever a transaction ends or the connection closes
        int marcas = 0;
    };
    enum class Control { Ninguno, Iniciar, Confirmar, Deshacer };
    static Control controlDe(const QString& sentencia);
    bool controlar(Control control);
    bool ejecutarMotor(const QString& sqlMotor);
    bool abrirNivel(bool deLlamador);
    bool confirmarNivel(int nivel);
    void deshacerTodo(const ErrorInfo& causa);
    void reiniciarTransaccion();
    bool transaccionUtil();
    void vigilarTransaccion();
    bool ejecutarSentencia(const QString& sentencia, long* afectados, clsRecordset* rs);

    bool abrirSesion();
    long filasAfectadas(QSqlQuery& q);
    bool abrirSqlite(const QString& archivo);
    bool abrirOdbc(const QString& cadenaOdbc);
    bool ejecutarUno(const QString& sqlAdaptado, long* afectados, clsRecordset* rs);
    bool ejecutarProcedimiento(const QString& sql, clsRecordset* rs, bool* servido);
    bool cargarFilas(QSqlQuery& q, clsRecordset& rs);
    void registrarErrorSql(const QSqlError& e);
    void registrarErrorTexto(long numero, const QString& texto);
    bool necesitaConexion();
    bool reabrirTrasCorte();

    QSqlDatabase m_db;
    QString m_nombreConexion;
    QString m_cadena;
    // The connection text of the last ODBC open as it was used, for opening
    // again after a cut; never shown (m_cadena hides the password).
    QString m_odbc;
    QStringList m_sesion;
    bool m_cortada = false;
    bool m_conectado = false;
    std::unique_ptr<DialectoSQL> m_dialecto;
    QList<ErrorInfo> m_errores;
    EstadoTransaccion m_tx;

    friend class clsRecordset;
};
