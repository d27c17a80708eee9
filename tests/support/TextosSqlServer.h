#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "DialectoSQLPruebas.h"

// What a road sends to SQL Server, recorded over the SQLite file and read
// back the ways the server would read it.
namespace prueba {

// Every connection opened while it lives is recorded in `registro`; the
// engines' own dialects come back when it goes.
struct RegistrandoSqlServer {
    RegistrandoSqlServer() { DialectoSQLPruebas::RegistrarSqlServer(&registro); }
    ~RegistrandoSqlServer() { DialectoSQLPruebas::RegistrarSqlServer(nullptr); }
    RegistrandoSqlServer(const RegistrandoSqlServer&) = delete;
    RegistrandoSqlServer& operator=(const RegistrandoSqlServer&) = delete;
    DialectoSQLPruebas::RegistroSqlServer registro;
};

// The texts that hold more than one statement or read an id in the batch
// (@@IDENTITY, SCOPE_IDENTITY), each with why.
QStringList TextosNoSueltos(const QStringList& textos);

// The writes of one connection that `escritura` matches and that are not
// followed by their own "SELECT @@ROWCOUNT"; `vistas` counts those it
// matches.
QStringList EscriturasSinCuenta(const QStringList& conexion, const QRegularExpression& escritura, int* vistas = nullptr);

// The texts that hold what only SQLite takes, each with why: a date literal
// written year first ('2026-12-13 ...', which the server reads year, day,
// month under DATEFORMAT dmy), "||" outside literals, SQLite's staging table,
// SQLite's own functions (ifnull, group_concat, substr, strftime, julianday,
// instr), "LIMIT n", a trim of other characters than blanks.
QStringList FormasDeSqlite(const QStringList& textos);

// scripts/comprobar_tsql.py over `textos`: its exit code (-1 when it could
// not run) and what it printed.
struct LecturaTsql {
    int codigo = -1;
    QString salida;
};
LecturaTsql LeerComoTsql(const QStringList& textos);

// What every road recorded on SQL Server's dialect holds (a failed check is
// the test's): each text one statement with no id read in its batch, none in
// a form only SQLite takes, each of `enviadas` part of some text sent (the
// roads the test is for were taken), and the T-SQL parser reads them all,
// with `masTextos` (server texts the embedded file never sends).
void ComprobarComoSqlServer(const QStringList& textos, const QStringList& enviadas,
                            const QStringList& masTextos = {});

}  // namespace prueba
