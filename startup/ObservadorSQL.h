#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The statements the start-up routines hand to a connection, as written (in
// SQL Server's dialect, before the connection adapts them), for whoever
// watches: tests check the texts here, and a diagnosis can log them.
using ObservadorSQL = std::function<void(const QString& sql)>;
void EstablecerObservadorSQL(ObservadorSQL observador);  // nullptr: nobody watches
void NotificarSQL(const QString& sql);

// Collects the statements for the life of a scope.
class CapturaSQL {
public:
    CapturaSQL() {
        EstablecerObservadorSQL([this](const QString& sql) { sentencias << sql; });
    }
    ~CapturaSQL() { EstablecerObservadorSQL(nullptr); }
    CapturaSQL(const CapturaSQL&) = delete;
    CapturaSQL& operator=(const CapturaSQL&) = delete;
    QStringList sentencias;
};
