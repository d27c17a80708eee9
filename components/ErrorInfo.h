#pragma once
#include <QString>

// A trapped run-time or database error: what the error dialogs show and log.
struct ErrorInfo {
    long numero = 0;        // native number (SQL Server numbering for database errors)
    QString descripcion;
    QString origen;         // component that raised it
    QString estadoSQL;      // SQLSTATE when the driver gives one

    bool hayError() const { return numero != 0; }
};
