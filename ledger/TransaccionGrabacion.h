#pragma once
#include <QString>

#include "clsConexionBD.h"

// The one transaction of a voucher save: the connection's transaction scope
// (it joins one the caller holds), opened with a write (`bloqueo`), so on
// SQLite the transaction holds the database's write lock from its first
// statement and another workstation's save waits (busy timeout) instead of
// reading numbers that are about to be taken; on SQL Server that write locks
// the rows it touches until the end.
class TransaccionGrabacion {
public:
    TransaccionGrabacion(clsConexionBD& cn, const QString& bloqueo);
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
