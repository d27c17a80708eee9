#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class clsConexionBD;
class QWidget;

// The rows a search window lists: the statement's column names and values.
struct FilasBuscador {
    QStringList columnas;
    QList<QVariantList> filas;
};

// The search window of the component library: a modal list over a SELECT
// from which the user takes one row. The start-up gives every search window
// of the process the same three settings: the connection text, whether saved
// column sets are used, and the file they live in (consultas.cvq of the data
// folder).
class clsBuscador {
public:
    static QString CadenaConexionBuscador();
    static void setCadenaConexionBuscador(const QString& cadena);

    static bool ActivarConsultas();
    static void setActivarConsultas(bool activar);

    // Path of the saved column-set file; empty until the start-up sets it.
    static QString ArchivoConsultas();
    static void setArchivoConsultas(const QString& ruta);

    // The column whose value the window hands back.
    QString CampoClave;
    // Several rows may be taken; FilasElegidas then holds one CampoClave
    // value per chosen row, in the list's order.
    bool MultiSeleccion = false;
    // Columns the caller wants shown (all when empty); callers add names.
    QStringList ColumnasVisibles;

    // Lists the rows of `sql` on the connection and waits until the window
    // is closed. With `columnas` only those are shown and FilasElegidas
    // follows their order. False (and no window) when the statement fails;
    // the error stays in the connection's list.
    bool MostrarBuscador(clsConexionBD& conexion, const QString& sql, const QStringList* columnas = nullptr,
                         QWidget* padre = nullptr);

    // The chosen row's value of CampoClave; unchanged when the window was
    // closed without a choice.
    QString ValorElegido() const { return m_valorElegido; }
    // The chosen row's values, in the order of the shown columns; with
    // MultiSeleccion the key values of the chosen rows (empty when none).
    QStringList FilasElegidas() const { return m_filasElegidas; }

    // Tests choose instead of the window: the index of the row taken, or -1
    // to close without a choice. nullptr restores the window.
    using Elector = std::function<int(const FilasBuscador&)>;
    static void EstablecerElector(Elector elector);
    // The same for a multiple choice: the indexes of the rows taken (none to
    // close without a choice). Without one, a multiple choice takes the
    // single elector's row.
    using ElectorVarios = std::function<QList<int>(const FilasBuscador&)>;
    static void EstablecerElectorVarios(ElectorVarios elector);

private:
    QString m_valorElegido;
    QStringList m_filasElegidas;
};
