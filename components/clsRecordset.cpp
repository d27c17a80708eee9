/*
 * Walks a cursor over rows already held in memory and sends edits back through the connection.
 * Position, cells and pending changes sit in one Datos object that the methods share. AddNew and
 * Fijar touch only that memory; the write happens when Update calls Datos::escribir, while Delete
 * goes to the database at once.
 */
#include "clsRecordset.h"

#include <QSqlQuery>

#include "clsConexionBD.h"
#include "clsRecordsetDatos.h"

clsRecordset::clsRecordset() : d(std::make_unique<Datos>()) {}
// Defined here because unique_ptr needs the complete Datos type to destroy it, and the class
// header only declares it.
clsRecordset::~clsRecordset() = default;

bool clsRecordset::EstaAbierto() const { return d->abierto; }
bool clsRecordset::Eof() const { return !d->abierto || d->fila >= d->filas; }
bool clsRecordset::Bof() const { return !d->abierto || d->filas == 0 || d->fila < 0; }
int clsRecordset::RecordCount() const { return d->abierto ? int(d->filas) : -1; }
int clsRecordset::CantidadCampos() const { return int(d->nombres.size()); }
QString clsRecordset::NombreCampo(int indice) const { return d->nombres.value(indice); }
QMetaType clsRecordset::TipoCampo(int indice) const { return d->tipos.value(indice); }

int clsRecordset::IndiceCampo(const QString& nombre) const {
    const auto exacto = d->exactos.constFind(nombre);
    if (exacto != d->exactos.cend()) return *exacto;
    // The fallback ignores case and outer blanks: " Codigo " is looked up as "CODIGO".
    return d->indices.value(nombre.trimmed().toUpper(), -1);
}

QVariant clsRecordset::Campo(int indice) const {
    if (Eof() || d->fila < 0 || indice < 0 || indice >= d->nombres.size()) return {};
    return d->celda(d->fila, indice);
}

QVariant clsRecordset::Campo(const QString& nombre) const { return Campo(IndiceCampo(nombre)); }

const QVariant& clsRecordset::Valor(int indice) const {
    // Static, so the reference returned for a missing value outlives the call.
    static const QVariant nulo;
    if (Eof() || d->fila < 0 || indice < 0 || indice >= d->nombres.size()) return nulo;
    return d->celda(d->fila, indice);
}

void clsRecordset::MoveNext() {
    // Stops at filas, one past the last row, so further calls leave Eof true.
    if (d->fila < d->filas) ++d->fila;
    d->agregando = false;
}

void clsRecordset::MoveFirst() {
    d->fila = 0;
    d->agregando = false;
}

void clsRecordset::AddNew() {
    if (!d->actualizable) return;
    d->agregando = true;
    d->cambios.clear();
    d->agregarFila();
    // The new row becomes current, so Fijar fills it.
    d->fila = int(d->filas) - 1;
}

void clsRecordset::Fijar(const QString& campo, const QVariant& valor) {
    const int i = IndiceCampo(campo);
    if (i < 0 || Eof()) {
        if (d->conexion)
            d->conexion->AgregarError(
                {3265, QStringLiteral("No se encontró el campo '%1' en el conjunto de registros.").arg(campo),
                 QStringLiteral("clsRecordset"), {}});
        return;
    }
    // Only the first change saves the old value: setting 5 to 7 and then 9 keeps 5 in originales
    // and 9 in cambios.
    if (!d->cambios.contains(i)) d->originales.insert(i, d->celda(d->fila, i));
    d->cambios.insert(i, valor);
    d->celda(d->fila, i) = valor;
}

bool clsRecordset::Update() {
    if (!d->conexion || !d->actualizable) return false;
    const bool ok = d->conexion->BaseDatos().isOpen() && Datos::escribir(*this);
    // Pending changes are dropped even when the write fails, yet the cells keep the new values;
    // another attempt needs Fijar again.
    d->cambios.clear();
    d->originales.clear();
    d->agregando = false;
    return ok;
}

bool clsRecordset::Delete() {
    if (!d->conexion || !d->actualizable || Eof()) return false;
    if (!Datos::borrar(*this)) return false;
    // Later rows shift up while fila stays, so the next row is already current: deleting row 1 of
    // 0..2 leaves old row 2 at 1. Calling MoveNext after it would skip a row.
    d->quitarFila(d->fila);
    return true;
}

// Fresh state has no connection, so Update and Delete then return false.
void clsRecordset::Cerrar() { d = std::make_unique<Datos>(); }
