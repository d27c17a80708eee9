#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

class clsConexionBD;

// Reads every row of a statement whose values go bound ("?" marks, in
// order; SQL Server dialect, adapted to the engine), so no value can change
// what the statement does. False with the error in the connection's list.
bool LeerConValores(clsConexionBD& cn, const QString& sql, const QVariantList& valores, QList<QSqlRecord>* filas);
