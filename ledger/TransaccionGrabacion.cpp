#include "TransaccionGrabacion.h"

#include "clsRecordset.h"

TransaccionGrabacion::TransaccionGrabacion(clsConexionBD& cn, const QString& tabla, const QString& columna,
                                           const QString& condicion)
    : m_cn(cn), m_tx(cn) {
    if (!m_tx.Vigente()) return;
    // On SQL Server the lock is a read: its rows are read whole.
    clsRecordset bloqueadas;
    if (!m_cn.EjecutarSQL(m_cn.Dialecto().SqlBloquearFilas(tabla, columna, condicion), nullptr, &bloqueadas))
        m_tx.Deshacer();
}

bool TransaccionGrabacion::Ejecutar(const QString& sentencia) { return m_tx.Vigente() && m_cn.EjecutarSQL(sentencia); }
