#pragma once
#include <QString>

class clsConexionBD;

// The one transaction of a voucher save, held here so the saver has one
// place that opens, runs inside, commits and rolls back. It opens with a
// write (`bloqueo`), so on SQLite the transaction holds the database's write
// lock from its first statement and another workstation's save waits (busy
// timeout) instead of reading numbers that are about to be taken; on SQL
// Server that write locks the rows it touches until the end.
class TransaccionGrabacion {
public:
    TransaccionGrabacion(clsConexionBD& cn, const QString& bloqueo);
    ~TransaccionGrabacion();  // rolls back what was not committed
    TransaccionGrabacion(const TransaccionGrabacion&) = delete;
    TransaccionGrabacion& operator=(const TransaccionGrabacion&) = delete;

    bool Iniciada() const { return m_iniciada; }
    // One statement inside the transaction; false with the error in the
    // connection's list.
    bool Ejecutar(const QString& sentencia);
    bool Confirmar();
    // Rolls back, keeping the connection's error list as it was.
    void Deshacer();

private:
    clsConexionBD& m_cn;
    bool m_iniciada = false;
};
