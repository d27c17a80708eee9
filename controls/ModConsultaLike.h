#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

class clsConexionBD;

// The LIKE search of the search windows: for a lookup table, one SELECT of
// the rows whose search column contains (or begins with) the typed text, in
// the user's saved columns of that table, narrowed by the caller's and the
// saved condition; the search window shows it and the chosen key comes back.

// The settings the search reads on each call.
struct AjustesConsultaLike {
    bool conImagen = false;        // ConsultaArticuloConImagen "SI"
    int top = 1000;                // TopConsArt, 1000 when 0 or missing
    bool usaLike = false;          // UsaConsultaLIKE "SI": articles match anywhere
    bool exigeClave = false;       // gExigeClaveConsultaLike
    QString tituloClientes;
    QString tituloProveedores;
};
// From the configuration and the run-time state.
AjustesConsultaLike AjustesConsultaLikeActuales();

// What one call does: the statement for the window, or a message and no
// window.
struct PlanConsultaLike {
    QString sql;                // empty: no window
    QString campoClave;
    bool conColumnas = false;   // the window gets the collection of visible columns
    QStringList columnasVisibles;
    QString mensaje;            // shown before (or instead of) the window
    int estiloMensaje = 0;
    bool tomarEleccion = true;  // false: the window is shown but its choice not taken
    bool destinatarios = false; // the chosen id splits into client, code and branch
    bool tropa = false;         // Dato1 gets the second chosen value
    bool opcionesVistaIndexada = false;  // the stock view's SET options run first
    QString texto;              // Texto as the call leaves it
};

// Builds the call's statement (SQL Server's dialect). Reads the saved column
// sets (ObtieneCamposConsulta) and the saved condition; typed text reaches
// the statement as a literal of the connection.
PlanConsultaLike ArmaConsultaLike(const clsConexionBD& cn, const QString& Tabla, const QString& Texto,
                                  bool SoloActivos, const QString& Filtro, const AjustesConsultaLike& ajustes);

// The whole search: builds, shows the search window over the main
// connection, and hands back the chosen key (Resultado) and the recipients'
// and troops' extra values.
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, const QVariant& Reservado,
                     bool SoloActivos, const QString& Filtro, QString& Dato1, QString& Dato2, QString& Dato3);

// ---- The stock variant ---------------------------------------------------------
QString ArmaConsultaStock(const clsConexionBD& cn, int top, const QString& columnas, const QString& join,
                          const QString& campoBusqueda, const QString& texto, const QString& filtro, bool contiene);
bool UsaConsultaStock(const QString& tabla, const QString& columnas);
QString ColumnasConsultaStock(const QString& columnas);
QString FiltroSinDeposito(const QString& filtro);
QString CondicionDeposito(const QString& filtro);
QString CambiaPrefijoArticulos(const QString& texto);
QString OpcionesVistaIndexada();
QString DuplicaComillas(const QString& texto);
