#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "clsConexionBD.h"

// A scratch SQLite database made from the embedded schema (with or without
// the demo data), opened on a connection of its own.
class BaseTemporal {
public:
    explicit BaseTemporal(bool conDatosDemo = true);
    clsConexionBD& cn() { return *m_cn; }
    QString ruta() const { return m_ruta; }
    QString carpeta() const { return m_carpeta.path(); }
    // Runs a query and returns the first column of the first row (tests).
    QVariant valor(const QString& sqlSqlite);
    int contar(const QString& tabla, const QString& condicion = {});

private:
    QTemporaryDir m_carpeta;
    QString m_ruta;
    std::unique_ptr<clsConexionBD> m_cn;
};
