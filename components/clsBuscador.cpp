/*
 * Runs a SELECT, copies its rows into memory and lets the user, or an installed chooser function,
 * pick one or several. MostrarBuscador drives it all: it reads the rows, works out which columns
 * to show, undoes open transactions, gets the choice as row indexes and turns those into the texts
 * that ValorElegido and FilasElegidas return. The settings are one set for the whole process,
 * while the choice belongs to each clsBuscador; CampoClave and MultiSeleccion must be set before
 * the call.
 */
#include "clsBuscador.h"

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "TransaccionesAbiertas.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {
// The search reads only the two choosers from here; the first three values are just kept for their
// getters. With both choosers empty the window is shown.
struct AjustesBuscador {
    QString cadenaConexion;
    bool activarConsultas = false;
    QString archivoConsultas;
    clsBuscador::Elector elector;
    clsBuscador::ElectorVarios electorVarios;
};

AjustesBuscador& ajustes() {
    static AjustesBuscador a;
    return a;
}

// A column named with its table ("V_MA_ARTICULOS.IDARTICULO") comes back
// from the database as its bare name.
QString nombreDesnudo(QString columna) {
    columna = columna.trimmed();
    // The table prefix goes first, then the alias: "T.PRECIO AS IMPORTE" becomes "PRECIO AS
    // IMPORTE" and then "IMPORTE".
    const qsizetype punto = columna.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0) columna = columna.mid(punto + 1);
    const qsizetype alias = columna.lastIndexOf(QLatin1String(" AS "), -1, Qt::CaseInsensitive);
    if (alias >= 0) columna = columna.mid(alias + 4);
    return columna.trimmed();
}

// Only the searched name is stripped; the result's own names are compared whole. With repeated
// names the first one wins, and -1 means not found.
int indiceColumna(const QStringList& columnas, const QString& nombre) {
    const QString buscado = nombreDesnudo(nombre);
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].compare(buscado, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The modal list the program shows: double-click or Enter takes the row; with
// `varios` Ctrl and Shift add rows to the choice and OK takes them all.
QList<int> elegirEnVentana(const FilasBuscador& datos, const QList<int>& visibles, QWidget* padre, bool varios) {
    QDialog ventana(padre);
    ventana.setWindowTitle(QStringLiteral("Buscar"));
    ventana.resize(720, 420);
    QStandardItemModel modelo(int(datos.filas.size()), int(visibles.size()));
    for (int c = 0; c < visibles.size(); ++c) modelo.setHeaderData(c, Qt::Horizontal, datos.columnas[visibles[c]]);
    for (int f = 0; f < datos.filas.size(); ++f)
        for (int c = 0; c < visibles.size(); ++c)
            modelo.setItem(f, c, new QStandardItem(clsFunciones::NoNulo(datos.filas[f].value(visibles[c]))));
    auto* tabla = new QTableView(&ventana);
    tabla->setModel(&modelo);
    tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla->setSelectionMode(varios ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->horizontalHeader()->setStretchLastSection(true);
    // Makes the first row current as well as selected, so accepting at once takes it.
    if (modelo.rowCount() > 0) tabla->selectRow(0);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ventana);
    auto* capa = new QVBoxLayout(&ventana);
    capa->addWidget(tabla);
    capa->addWidget(botones);
    QObject::connect(botones, &QDialogButtonBox::accepted, &ventana, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &ventana, &QDialog::reject);
    QObject::connect(tabla, &QTableView::doubleClicked, &ventana, &QDialog::accept);
    if (ventana.exec() != QDialog::Accepted) return {};
    if (varios) {
        QList<int> filas;
        for (const QModelIndex& i : tabla->selectionModel()->selectedRows()) filas << i.row();
        // The selection promises no row order, so sorting restores the list's. A view row is also
        // its index in datos.filas because the table is never sorted.
        std::sort(filas.begin(), filas.end());
        return filas;
    }
    const QModelIndex actual = tabla->currentIndex();
    return actual.isValid() ? QList<int>{actual.row()} : QList<int>{};
}
}  // namespace

QString clsBuscador::CadenaConexionBuscador() { return ajustes().cadenaConexion; }
void clsBuscador::setCadenaConexionBuscador(const QString& cadena) { ajustes().cadenaConexion = cadena; }

bool clsBuscador::ActivarConsultas() { return ajustes().activarConsultas; }
void clsBuscador::setActivarConsultas(bool activar) { ajustes().activarConsultas = activar; }

QString clsBuscador::ArchivoConsultas() { return ajustes().archivoConsultas; }
void clsBuscador::setArchivoConsultas(const QString& ruta) { ajustes().archivoConsultas = ruta; }

void clsBuscador::EstablecerElector(Elector elector) { ajustes().elector = std::move(elector); }
void clsBuscador::EstablecerElectorVarios(ElectorVarios elector) { ajustes().electorVarios = std::move(elector); }

bool clsBuscador::MostrarBuscador(clsConexionBD& conexion, const QString& sql, const QStringList* columnas,
                                  QWidget* padre) {
    clsRecordset rs;
    if (!conexion.AbrirRecordset(sql, rs)) return false;
    FilasBuscador datos;
    for (int c = 0; c < rs.CantidadCampos(); ++c) datos.columnas << rs.NombreCampo(c);
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList fila;
        fila.reserve(datos.columnas.size());
        for (int c = 0; c < datos.columnas.size(); ++c) fila << rs.Campo(c);
        datos.filas << fila;
    }
    // All rows are in memory by now, so the rollback and the wait below do not touch the record
    // set.
    rs.Cerrar();

    QList<int> visibles;
    if (columnas)
        for (const QString& nombre : *columnas) {
            const int i = indiceColumna(datos.columnas, nombre);
            // Unknown and repeated names are dropped and the caller's order is kept: over ID,
            // NOMBRE, PRECIO, the request "T.PRECIO", "ID", "precio" gives 2, 0.
            if (i >= 0 && !visibles.contains(i)) visibles << i;
        }
    if (visibles.isEmpty())
        for (int c = 0; c < datos.columnas.size(); ++c) visibles << c;

    // Looked up among all the columns, so the key need not be a visible one; -1 makes the key
    // value an empty text.
    const int clave = indiceColumna(datos.columnas, CampoClave);
    // The list waits for a person: no transaction stays open meanwhile.
    DeshacerTransaccionesAbiertas();
    if (MultiSeleccion) {
        QList<int> elegidas;
        // The single chooser's -1 travels on as a one-item list and is dropped by the range check
        // below.
        if (ajustes().electorVarios) elegidas = ajustes().electorVarios(datos);
        else if (ajustes().elector) elegidas = {ajustes().elector(datos)};
        else elegidas = elegirEnVentana(datos, visibles, padre, true);
        m_filasElegidas.clear();
        for (int f : elegidas) {
            if (f < 0 || f >= datos.filas.size()) continue;
            m_filasElegidas << (clave >= 0 ? clsFunciones::NoNulo(datos.filas[f][clave]) : QString());
        }
        // With nothing chosen the list is left empty but m_valorElegido keeps its earlier value.
        if (!m_filasElegidas.isEmpty()) m_valorElegido = m_filasElegidas.first();
        return true;
    }
    const QList<int> una = ajustes().elector ? QList<int>{ajustes().elector(datos)}
                                             : elegirEnVentana(datos, visibles, padre, false);
    const int elegida = una.value(0, -1);
    // True only says that the statement ran: closing without a choice also ends here, with both
    // results still holding the previous search's values.
    if (elegida < 0 || elegida >= datos.filas.size()) return true;
    const QVariantList& fila = datos.filas[elegida];
    m_valorElegido = clave >= 0 ? clsFunciones::NoNulo(fila[clave]) : QString();
    m_filasElegidas.clear();
    // Follows visibles, not the SELECT: with 2, 0 the third column's text comes first.
    for (int c : visibles) m_filasElegidas << clsFunciones::NoNulo(fila[c]);
    return true;
}
