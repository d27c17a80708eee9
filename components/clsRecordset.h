#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class clsConexionBD;

// A record set over one statement's rows. Rows are read at open, so a record
// set never holds the connection busy (no MARS needed on SQL Server) and
// several can be open at once. Read sets move forward; updatable sets (opened
// with cursor 2) can also go back to the first row, add, change and delete
// rows of their table, written with bound values.
class clsRecordset {
public:
    enum Cursor { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
    enum Bloqueo { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3 };

    clsRecordset();
    ~clsRecordset();
    clsRecordset(const clsRecordset&) = delete;
    clsRecordset& operator=(const clsRecordset&) = delete;

    bool EstaAbierto() const;
    bool Eof() const;
    bool Bof() const;  // no row at all, as callers test it right after open
    int RecordCount() const;

    int CantidadCampos() const;
    QString NombreCampo(int indice) const;
    int IndiceCampo(const QString& nombre) const;  // -1 when missing; without regard to case
    bool ExisteCampo(const QString& nombre) const { return IndiceCampo(nombre) >= 0; }
    QMetaType TipoCampo(int indice) const;

    // The current row's value; a null QVariant for NULL, for a missing column
    // or with no current row.
    QVariant Campo(const QString& nombre) const;
    QVariant Campo(int indice) const;
    QVariant operator[](const QString& nombre) const { return Campo(nombre); }
    // The same value without a copy, for loops over large sets; it stays
    // valid until the set moves, changes or closes.
    const QVariant& Valor(int indice) const;

    void MoveNext();
    void MoveFirst();

    // Changing rows: only on sets opened with cursor 2 or 3 and a lock other
    // than read-only, over one table.
    void AddNew();
    void Fijar(const QString& campo, const QVariant& valor);
    bool Update();  // false with the error in the connection's list
    bool Delete();  // deletes the current row

    void Cerrar();

private:
    friend class clsConexionBD;
    struct Datos;
    std::unique_ptr<Datos> d;
};
