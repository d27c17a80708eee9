#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "ErrorInfo.h"
#include "SqliteFunciones.h"

// The engine-specific pieces of SQL, one subclass per engine. Callers write
// SQL in the SQL Server dialect; AdaptarSQL turns it into the text the
// connected engine runs. SQL Server text passes unchanged.
class DialectoSQL {
public:
    enum class Motor { SqlServer, Sqlite };

    virtual ~DialectoSQL() = default;
    virtual Motor motor() const = 0;
    virtual QString nombre() const = 0;

    // The text to run on this engine. Never changes what lies inside quoted
    // literals.
    virtual QString AdaptarSQL(const QString& sql) const = 0;

    // A date literal including its quotes: 'dd/mm/yyyy' (with the time when
    // it is not midnight) on SQL Server, 'yyyy-mm-dd hh:mm:ss' on SQLite.
    virtual QString LiteralFecha(const QDateTime& fecha) const = 0;

    // String concatenation inside SQL: a + b on SQL Server, a || b on SQLite.
    virtual QString Concatenar(const QStringList& partes) const = 0;

    // The database error as SQL Server numbers it (2627 duplicate key,
    // 547 foreign key, 208 unknown object, ...), with a Spanish description.
    virtual ErrorInfo TraducirError(const QSqlError& error) const = 0;

    // Splits a batch into the statements to run one by one (outside quotes:
    // on ";" and on line breaks that begin a new statement). Blank pieces are
    // dropped.
    // The same splitting on every engine: SQL Server receives one statement
    // per execution too, so each one's error is read.
    QStringList SepararLote(const QString& lote) const;

    // A text as this engine's string literal, including its quotes, read
    // back by the engine exactly as given (apostrophes doubled).
    virtual QString LiteralTexto(const QString& texto) const;

    // The statements every new connection runs first, one per execution,
    // before anything else is sent on it; `esperaMs` is how long a statement
    // may wait for another connection's lock. Empty: none.
    virtual QStringList SqlAbrirSesion(int esperaMs) const = 0;

    // The statement that bounds how long the connection's statements wait
    // for another connection's lock, in milliseconds.
    virtual QString SqlEsperaBloqueo(int milisegundos) const = 0;

    // The statement that reads how many rows the connection's last statement
    // changed, where the engine's own count is not sent (SQL Server with
    // NOCOUNT on). Empty: the driver's count is the answer.
    virtual QString SqlFilasAfectadas() const = 0;

    // The text of the lock time-out (1222), the same on every engine.
    static QString TextoEsperaBloqueo();

    // The error a statement gets when the connection to the server was cut
    // under it (TraducirError gives it); the manager opens the connection
    // again at its next command.
    static constexpr long kErrorConexionCortada = 50103;
    static QString TextoConexionCortada();

    // The table hint of a read that must hold what it read until the
    // transaction ends (the maximum a new number is taken from): UPDLOCK and
    // HOLDLOCK on SQL Server; none on SQLite, where a transaction that began
    // with a write already holds the database's write lock.
    virtual QString BloqueoLecturaHastaFin() const = 0;

    // A query whose rows are (column, width in characters) for the text
    // columns of the table bound to its one parameter that declare a width:
    // INFORMATION_SCHEMA on SQL Server (-1 is varchar(max), no width); the
    // declared type "VARCHAR(n)" on SQLite, which keeps it without enforcing it.
    virtual QString SqlLargosColumnas() const = 0;

    // The statement that takes the database's write lock as the first of a
    // transaction that reads before it writes, changing no row of `tabla`
    // (one of its columns given in `columna`): a write of no row on SQLite,
    // whose reads take no lock that would keep another connection's write
    // out; nothing on SQL Server, where an update of no row still runs the
    // table's AFTER UPDATE triggers and the reads held to the end
    // (BloqueoLecturaHastaFin) are the lock. Empty: run nothing.
    virtual QString SqlTomarBloqueoEscritura(const QString& tabla, const QString& columna) const = 0;

    // The statement that takes the lock on the rows of `tabla` that
    // `condicion` selects, held to the end of the transaction, before they are
    // read and written (one of the table's columns given in `columna`): on
    // SQLite a write that leaves them as they are (the database's write lock);
    // on SQL Server a read of them with UPDLOCK, HOLDLOCK, which fires none of
    // the table's update triggers. Run with a record set for its rows: on SQL
    // Server it answers them.
    virtual QString SqlBloquearFilas(const QString& tabla, const QString& columna, const QString& condicion) const = 0;

    // The table where a connection stages the vouchers a cashier chose, and
    // the statement that makes it where the session lacks it (empty: nothing
    // to run). The embedded file has its own table from its upgrade; the
    // suite's SQL Server database is left as it is, so there it is a
    // temporary table of the connection's session.
    virtual QString TablaComprobantesElegidos() const = 0;
    virtual QString SqlCrearComprobantesElegidos() const = 0;

    // Called on every newly opened connection of this engine (collations,
    // functions, pragmas). Returns false with a message when it cannot.
    virtual bool PrepararConexion(QSqlDatabase& db, QString* error) const = 0;

    // Transaction control in this engine's words. Level 1 is the outermost
    // transaction; a deeper level joins it (a savepoint on SQLite, the
    // server's own nesting on SQL Server). Undoing always undoes the whole.
    virtual QString SqlIniciarTransaccion(int nivel) const = 0;
    virtual QString SqlConfirmarTransaccion(int nivel) const = 0;
    virtual QString SqlDeshacerTransaccion() const = 0;
    // A mark inside an open transaction that a batch can go back to without
    // undoing the rest: set it, go back to it, let it go.
    virtual QStringList SqlMarca(const QString& nombre) const = 0;
    virtual QStringList SqlVolverAMarca(const QString& nombre) const = 0;
    virtual QStringList SqlSoltarMarca(const QString& nombre) const = 0;
    // Whether the engine still has a transaction open on db; nullopt when it
    // cannot tell. SQLite undoes the whole on some errors (disk full, I/O).
    virtual std::optional<bool> TransaccionAbierta(QSqlDatabase& db) const = 0;

    static std::unique_ptr<DialectoSQL> Crear(Motor motor);

    // "EXEC name arg, 'arg'" / "EXECUTE ...": the procedure name (without
    // dbo.) and its arguments as SQL literals, so the manager can serve the
    // suite's stored procedures in code on engines that have none.
    static bool ParsearExec(const QString& sql, QString* procedimiento, QStringList* argumentos);
};

class DialectoSqlServer : public DialectoSQL {
public:
    Motor motor() const override { return Motor::SqlServer; }
    QString nombre() const override { return QStringLiteral("SQLSERVER"); }
    // A backslash right before a line break would join the lines (T-SQL's
    // line continuation): the literal is closed after it and the rest
    // concatenated, so both arrive as typed; the first piece is made
    // varchar(max), so a text past 8 000 characters arrives whole.
    QString LiteralTexto(const QString& texto) const override;
    QString AdaptarSQL(const QString& sql) const override;
    QString LiteralFecha(const QDateTime& fecha) const override;
    QString Concatenar(const QStringList& partes) const override;
    ErrorInfo TraducirError(const QSqlError& error) const override;
    QStringList SqlAbrirSesion(int esperaMs) const override;
    QString SqlEsperaBloqueo(int milisegundos) const override;
    QString SqlFilasAfectadas() const override;
    QString BloqueoLecturaHastaFin() const override;
    QString SqlLargosColumnas() const override;
    QString SqlTomarBloqueoEscritura(const QString& tabla, const QString& columna) const override;
    QString SqlBloquearFilas(const QString& tabla, const QString& columna, const QString& condicion) const override;
    QString TablaComprobantesElegidos() const override;
    QString SqlCrearComprobantesElegidos() const override;
    bool PrepararConexion(QSqlDatabase& db, QString* error) const override;
    QString SqlIniciarTransaccion(int nivel) const override;
    QString SqlConfirmarTransaccion(int nivel) const override;
    QString SqlDeshacerTransaccion() const override;
    QStringList SqlMarca(const QString& nombre) const override;
    QStringList SqlVolverAMarca(const QString& nombre) const override;
    QStringList SqlSoltarMarca(const QString& nombre) const override;
    std::optional<bool> TransaccionAbierta(QSqlDatabase& db) const override;
};

class DialectoSqlite : public DialectoSQL {
public:
    Motor motor() const override { return Motor::Sqlite; }
    QString nombre() const override { return QStringLiteral("SQLITE"); }
    QString AdaptarSQL(const QString& sql) const override;
    QString LiteralFecha(const QDateTime& fecha) const override;
    QString Concatenar(const QStringList& partes) const override;
    ErrorInfo TraducirError(const QSqlError& error) const override;
    QStringList SqlAbrirSesion(int esperaMs) const override;
    QString SqlEsperaBloqueo(int milisegundos) const override;
    QString SqlFilasAfectadas() const override;
    QString BloqueoLecturaHastaFin() const override;
    QString SqlLargosColumnas() const override;
    QString SqlTomarBloqueoEscritura(const QString& tabla, const QString& columna) const override;
    QString SqlBloquearFilas(const QString& tabla, const QString& columna, const QString& condicion) const override;
    QString TablaComprobantesElegidos() const override;
    QString SqlCrearComprobantesElegidos() const override;
    bool PrepararConexion(QSqlDatabase& db, QString* error) const override;
    QString SqlIniciarTransaccion(int nivel) const override;
    QString SqlConfirmarTransaccion(int nivel) const override;
    QString SqlDeshacerTransaccion() const override;
    QStringList SqlMarca(const QString& nombre) const override;
    QStringList SqlVolverAMarca(const QString& nombre) const override;
    QStringList SqlSoltarMarca(const QString& nombre) const override;
    std::optional<bool> TransaccionAbierta(QSqlDatabase& db) const override;

    // The SQL Server constructs of sql that have no SQLite translation
    // (CHARINDEX, MERGE, + between texts, ...). AdaptarSQL turns a statement
    // holding any of them into text SQLite refuses at once, naming them, so
    // nothing runs with a different meaning; TraducirError reports it.
    static QStringList ConstruccionesNoSoportadas(const QString& sql);

    // Deepest parenthesis nesting AdaptarSQL translates; deeper text is
    // refused (named among the unsupported constructs).
    static constexpr int kProfundidadMaximaSql = 200;

    // Name of the collation of every text column of the embedded schema:
    // compares ignoring letter case and trailing blanks, as SQL Server does.
    static constexpr const char* kCollation = SqliteFunciones::kColacion;
};
