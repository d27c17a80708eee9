#pragma once
#include <QString>

// The search window of the component library. The start-up gives every
// search window of the process the same three settings: the connection
// text, whether saved column sets are used, and the file they live in
// (consultas.cvq of the data folder).
class clsBuscador {
public:
    static QString CadenaConexionBuscador();
    static void setCadenaConexionBuscador(const QString& cadena);

    static bool ActivarConsultas();
    static void setActivarConsultas(bool activar);

    // Path of the saved column-set file; empty until the start-up sets it.
    static QString ArchivoConsultas();
    static void setArchivoConsultas(const QString& ruta);
};
