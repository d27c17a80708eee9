#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// Every statement the program runs is created here: one that reads its rows
// once, forward. Any other kind makes Qt's ODBC driver ask for a static
// cursor, and FreeTDS then sends the text inside sp_cursoropen, where SQL
// Server runs it as a procedure call: a transaction begun or ended there is
// refused (266), a SET is undone when the call returns, and a request more
// travels between a write and its count. The embedded engine reads the same
// rows either way.
inline QSqlQuery ConsultaSql(const QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    return q;
}

// Lets a statement go once what it still holds is read: the rest of its
// rows and every result after them. A result let go half read (finished,
// destroyed, or run again) is dropped on SQL Server with a cancel of its
// own, and a cancel that meets a request still running undoes the caller's
// transaction (the session has XACT_ABORT on): every statement is let go
// through here. The error the statement ended with, if any (a row or a
// later result the server refused).
inline QSqlError SoltarConsulta(QSqlQuery& q) {
    QSqlError error = q.lastError();
    while (q.isActive()) {
        while (q.next()) {}
        if (!error.isValid()) error = q.lastError();
        if (!q.nextResult()) break;
    }
    if (!error.isValid()) error = q.lastError();
    q.finish();
    return error;
}
