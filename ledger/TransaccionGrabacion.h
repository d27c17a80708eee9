#pragma once
#include <QString>

#include "clsConexionBD.h"

// The one transaction of a voucher save: the connection's transaction scope
// (it joins one the caller holds), opened by locking the rows of the voucher
// book (`tabla`, one of its columns in `columna`, the rows `condicion`
// selects) until it ends. On SQLite that is a write that leaves them as they
// are, so the transaction holds the database's write lock from its first
// statement and another workstation's save waits (busy timeout) instead of
// reading numbers that are about to be taken; on SQL Server a read of them
// held to the end, which makes another save of the same book wait without
// running the book's update triggers.
class TransaccionGrabacion {
public:
    TransaccionGrabacion(clsConexionBD& cn, const QString& tabla, const QString& columna, const QString& condicion);
    TransaccionGrabacion(const TransaccionGrabacion&) = delete;
    TransaccionGrabacion& operator=(const TransaccionGrabacion&) = delete;

    bool Iniciada() const { return m_tx.Vigente(); }
    // One statement inside the transaction; false with the error in the
    // connection's list.
    bool Ejecutar(const QString& sentencia);
    bool Confirmar() { return m_tx.Confirmar(); }
    // Undoes the whole transaction, keeping the connection's error list.
    void Deshacer() { m_tx.Deshacer(); }

private:
    clsConexionBD& m_cn;
    clsConexionBD::Transaccion m_tx;  // rolls back at the end unless confirmed
};
