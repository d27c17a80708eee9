#pragma once
#include <QString>

// The catalogue of code-lookup kinds: which table or view a kind name reads,
// its shown column (listed, searched, sorted on) and its code column. Names
// compare without regard to case and untrimmed.
struct TipoBusqueda {
    bool encontrado = false;
    bool cambiaColumnas = false;  // false: the kind keeps the previous kind's columns
    QString tabla;
    QString campoMostrado;
    QString campoCodigo;
    bool esFecha = false;       // "FECHA": the calendar
    bool esArticulos = false;   // "V_MA_ARTICULOS": off with the article switch
    bool esTelefonos = false;   // "VT_CLIENTES_TEL": the phone sub-query
};
TipoBusqueda TipoDeBusqueda(const QString& nombre);

// The fixed condition placed after the LIKE of the kinds whose table needs
// one (it may also change the table read); empty for the others. `tabla` is
// the table as the kind left it.
struct FiltroBusqueda {
    QString tabla;
    QString filtro;
    bool vendedor = false;    // customers and suppliers: narrowed to the user's seller
    bool disponible = false;  // the kind is available whatever the catalogue said
    QString campoMostrado;    // when not empty, replaces the catalogue's columns
    QString campoCodigo;
};
FiltroBusqueda FiltroDeTipo(const QString& tabla);

// "ID" + the name without its prefix of `largoPrefijo` characters, and
// without a closing "S" when `quitarS`.
QString CampoCodigoDerivado(const QString& nombre, int largoPrefijo, bool quitarS = true);
